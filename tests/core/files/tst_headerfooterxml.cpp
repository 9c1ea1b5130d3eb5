// Chart titles and footers and the stationery design as XML elements of a
// plan: what is written, what a missing value reads as, and round trips.
#include "mnheaderfooter.h"
#include "mnpixmap.h"
#include "mnstationerydocument.h"
#include "mnxmldocument.h"
#include "mntestmain.h"

#include <QImage>
#include <QPainter>
#include <QTest>

Q_DECLARE_METATYPE(MNHeaderFooter)

namespace {

MNHeaderFooter headerFooter(const QString &text, const QString &size, bool bold, bool italic,
                            bool underline, const QColor &colour)
{
    MNHeaderFooter h;
    h.setText(text);
    h.setSize(size);
    h.setBold(bold);
    h.setItalic(italic);
    h.setUnderline(underline);
    h.setColour(colour);
    return h;
}

QString attributes(const QDomElement &element)
{
    QStringList list;
    const QDomNamedNodeMap map = element.attributes();
    for (int i = 0; i < map.count(); ++i)
        list.append(map.item(i).nodeName() + QLatin1Char('=') + map.item(i).nodeValue());
    list.sort();
    return list.join(QLatin1Char(' '));
}

QImage stationeryPicture(int w, int h, const QColor &colour)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(1, 1, w - 2, h / 2, colour);
    return image;
}

QString stationeryText(const MNStationeryDocument &design)
{
    MNXMLDocument xml(QStringLiteral("korvel"));
    QDomElement root = xml.createElement(QStringLiteral("root"));
    xml.appendChild(root);
    QDomElement element = xml.createElement(QStringLiteral("stationery"));
    root.appendChild(element);
    design.writeXml(xml, element);
    return xml.toString(1);
}

QDomElement headerFooterElement(MNXMLDocument &xml, const QString &text)
{
    xml.setContent(text);
    return MNXMLDocument::childElement(xml.documentElement(), QStringLiteral("stationery"));
}

} // namespace

class TestHeaderFooterXml : public QObject
{
    Q_OBJECT

private slots:
    void headerFooterAttributes_data();
    void headerFooterAttributes();
    void headerFooterDefaults();
    void stationeryRoundTrip();
    void stationeryDefaultsAndOptions();
};

void TestHeaderFooterXml::headerFooterAttributes_data()
{
    QTest::addColumn<MNHeaderFooter>("record");
    QTest::addColumn<QString>("written");
    QTest::addColumn<MNHeaderFooter>("readBack");

    const MNHeaderFooter full =
            headerFooter(QStringLiteral("Table plan, Ann & Bob's day"), QStringLiteral("14"), true,
                         true, true, QColor(10, 20, 30, 128));
    QTest::newRow("everything set")
            << full
            << QStringLiteral("bold=1 colour=10%2C20%2C30%2C128 italic=1 size=14 "
                              "text=Table%20plan%2C%20Ann%20%26%20Bob%27s%20day underline=1")
            << full;
    QTest::newRow("only underline")
            << headerFooter(QStringLiteral("Footer"), QStringLiteral("9"), false, false, true,
                            Qt::black)
            << QStringLiteral("colour=0%2C0%2C0%2C255 size=9 text=Footer underline=1")
            << headerFooter(QStringLiteral("Footer"), QStringLiteral("9"), false, false, true,
                            Qt::black);
    // An empty size is left out and reads back as "0".
    QTest::newRow("nothing set") << headerFooter(QString(), QString(), false, false, false,
                                                 QColor())
                                 << QString()
                                 << headerFooter(QString(), QStringLiteral("0"), false, false,
                                                 false, Qt::black);
}

void TestHeaderFooterXml::headerFooterAttributes()
{
    QFETCH(MNHeaderFooter, record);
    QFETCH(QString, written);
    QFETCH(MNHeaderFooter, readBack);

    MNXMLDocument xml(QStringLiteral("korvel"));
    QDomElement element = xml.createElement(QStringLiteral("table_chart_header"));
    xml.appendChild(element);
    record.writeXml(element);
    QCOMPARE(attributes(element), written);

    MNHeaderFooter read =
            headerFooter(QStringLiteral("old"), QStringLiteral("30"), true, true, true, Qt::red);
    read.readXml(element);
    QVERIFY(read == readBack);
}

void TestHeaderFooterXml::headerFooterDefaults()
{
    const MNHeaderFooter defaults =
            headerFooter(QString(), QStringLiteral("0"), false, false, false, Qt::black);

    // A plan without the element resets the title.
    MNHeaderFooter h = headerFooter(QStringLiteral("Title"), QStringLiteral("12"), true, false,
                                    true, Qt::blue);
    h.readXml(QDomElement());
    QVERIFY(h == defaults);

    // Any non-zero number is set; a colour of two parts is black.
    MNXMLDocument xml;
    QVERIFY(xml.setContent(QStringLiteral(
            "<root><h bold=\"2\" italic=\"yes\" underline=\"0\" colour=\"10%2C20\"/></root>")));
    h.readXml(xml.documentElement().firstChildElement());
    QVERIFY(h.bold());
    QVERIFY(!h.italic());
    QVERIFY(!h.underline());
    QCOMPARE(h.colour(), QColor(Qt::black));
}

void TestHeaderFooterXml::stationeryRoundTrip()
{
    MNStationeryDocument design;
    design.setItemsPer(2);
    design.setFilter(7);
    design.setSortBy(1);
    design.setBorderColour(QColor(1, 2, 3, 4));
    design.setBackgroundColour(QColor(250, 240, 230));
    design.addImage(
            new MNPixmap(pixmapFromImage(stationeryPicture(12, 8, Qt::red),
                                         QStringLiteral("Rose, red"), QStringLiteral("PNG"))));
    // The same picture twice keeps both entries, so pool indexes stay right.
    design.addImage(new MNPixmap(
            pixmapFromImage(stationeryPicture(12, 8, Qt::red), QString(), QStringLiteral("PNG"))));
    design.addImage(new MNPixmap(pixmapFromImage(stationeryPicture(5, 9, Qt::green),
                                                 QStringLiteral("leaf"), QStringLiteral("PNG"))));
    const QString text = stationeryText(design);

    MNXMLDocument xml;
    const QDomElement element = headerFooterElement(xml, text);
    QStringList tags;
    for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        tags.append(e.tagName());
    QCOMPARE(tags,
             QStringList({ QStringLiteral("per"), QStringLiteral("filter"),
                           QStringLiteral("sort_by"), QStringLiteral("border_colour"),
                           QStringLiteral("background_colour"), QStringLiteral("images"),
                           QStringLiteral("text_items"), QStringLiteral("image_items"),
                           QStringLiteral("guest_image_items"), QStringLiteral("yah_items"),
                           QStringLiteral("cs_items") }));

    MNStationeryDocument read;
    bool aligned = true;
    read.readXml(xml, element, true, aligned);
    QVERIFY(!aligned);
    QCOMPARE(read.itemsPer(), 2);
    QCOMPARE(read.filter(), 7);
    QCOMPARE(read.sortBy(), 1);
    QCOMPARE(read.borderColour(), QColor(1, 2, 3, 4));
    QCOMPARE(read.backgroundColour(), QColor(250, 240, 230));
    QCOMPARE(read.images().size(), 3);
    for (int i = 0; i < 3; ++i) {
        QVERIFY(pixmapsMatch(*read.images().at(i), *design.images().at(i), true));
        QCOMPARE(read.images().at(i)->format(), QStringLiteral("PNG"));
    }
    QCOMPARE(stationeryText(read), text);

    // Without the picture pool the options are still read.
    MNStationeryDocument noImages;
    noImages.readXml(xml, element, false, aligned);
    QVERIFY(noImages.images().isEmpty());
    QCOMPARE(noImages.filter(), 7);
}

void TestHeaderFooterXml::stationeryDefaultsAndOptions()
{
    // A plan without a design.
    MNXMLDocument xml;
    MNStationeryDocument design;
    design.setFilter(4);
    design.setBorderColour(Qt::red);
    bool aligned = true;
    design.readXml(xml, QDomElement(), true, aligned);
    QVERIFY(!aligned);
    QCOMPARE(design.itemsPer(), 0);
    QCOMPARE(design.filter(), 0);
    QCOMPARE(design.sortBy(), 0);
    QCOMPARE(design.borderColour(), QColor(Qt::black));
    QCOMPARE(design.backgroundColour(), QColor(Qt::white));

    // Damaged values: not a number reads 0, a colour of two parts is invalid,
    // a picture that does not decode keeps its place in the pool.
    QVERIFY(xml.setContent(
            QStringLiteral("<root><stationery><per value=\"x\"/><filter value=\"3\"/>"
                           "<border_colour value=\"1%2C2\"/><images><image name=\"a\" data=\"zz\"/>"
                           "<image data=\"00\" format=\"JPG\"/></images></stationery></root>")));
    design.readXml(xml,
                   MNXMLDocument::childElement(xml.documentElement(), QStringLiteral("stationery")),
                   true, aligned);
    QCOMPARE(design.itemsPer(), 0);
    QCOMPARE(design.filter(), 3);
    QVERIFY(!design.borderColour().isValid());
    QCOMPARE(design.images().size(), 2);
    QVERIFY(design.images().at(0)->isNull());
    QCOMPARE(design.images().at(0)->name(), QStringLiteral("a"));
    QCOMPARE(design.images().at(1)->format(), QStringLiteral("JPG"));
}

MN_TEST_MAIN(TestHeaderFooterXml)
#include "tst_headerfooterxml.moc"
