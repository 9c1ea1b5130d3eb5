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

// Builds chart title records and stationery designs in memory or from literal XML, passes them
// through their writers and readers, and compares the outcome with fixed values. Title records go
// straight onto one DOM element, while designs are turned into text by stationeryText() and parsed
// again by headerFooterElement(), so escaping and parsing take part. The test functions share no
// state and can run in any order. Several readers start from values that differ from the expected
// ones, so that a field left untouched shows up. The metatype lets a title record be a column of a
// test table.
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

// Lists the attributes as sorted "name=value" pairs, because a DOM attribute map promises no
// order. Values appear as stored, still percent-encoded: a comma shows as %2C. An element without
// attributes gives an empty string, which compares equal to the QString() of the "nothing set"
// row.
QString attributes(const QDomElement &element)
{
    QStringList list;
    const QDomNamedNodeMap map = element.attributes();
    for (int i = 0; i < map.count(); ++i)
        list.append(map.item(i).nodeName() + QLatin1Char('=') + map.item(i).nodeValue());
    list.sort();
    return list.join(QLatin1Char(' '));
}

// Draws a solid block inside a transparent edge, so a round trip has to keep alpha as well as
// colour. For 12 x 8 the block covers x 1 to 10 and y 1 to 4.
QImage stationeryPicture(int w, int h, const QColor &colour)
{
    QImage image(w, h, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels; without this fill the edge would be random and two
    // pictures of the same size and colour might not be equal.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(1, 1, w - 2, h / 2, colour);
    return image;
}

// Gives the whole design as one string, which serves both as input for a reader and as a
// fingerprint: two designs that write the same text agree in everything the writer covers.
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

// Replaces the content of the caller's document and returns its stationery element. The document
// stays with the caller because the design's readXml() takes it along with the element.
QDomElement headerFooterElement(MNXMLDocument &xml, const QString &text)
{
    xml.setContent(text);
    return MNXMLDocument::childElement(xml.documentElement(), QStringLiteral("stationery"));
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is not a test itself but fills
// the table for the slot of the same name without the suffix, so such a pair must be renamed
// together.
class TestHeaderFooterXml : public QObject
{
    Q_OBJECT

private slots:
    void headerFooterAttributes_data();
    void headerFooterAttributes();
    void headerFooterDefaults();
    void stationeryRoundTrip();
    void stationeryDefaultsAndOptions();
    void stationeryNewDesignBlock();
    void stationeryItemsRoundTrip();
    void stationeryItemsReadAsWritten();
    void stationeryTextsKeepTheirFontsAndColours();
    void stationeryPicturesByFilePosition();
    void stationeryEditedDesignKeepsUnknownParts();
};

void TestHeaderFooterXml::headerFooterAttributes_data()
{
    QTest::addColumn<MNHeaderFooter>("record");
    QTest::addColumn<QString>("written");
    // Kept apart from the record because writing is not always reversible: a size or colour that
    // was never set comes back as a default.
    QTest::addColumn<MNHeaderFooter>("readBack");

    const MNHeaderFooter full =
            headerFooter(QStringLiteral("Table plan, Ann & Bob's day"), QStringLiteral("14"), true,
                         true, true, QColor(10, 20, 30, 128));
    // Fixes the encoded form: the comma becomes %2C, the space %20, the ampersand %26 and the
    // apostrophe %27. The colour is red, green, blue and alpha, so the 128 at its end must survive
    // the trip.
    QTest::newRow("everything set")
            << full
            << QStringLiteral("bold=1 colour=10%2C20%2C30%2C128 italic=1 size=14 "
                              "text=Table%20plan%2C%20Ann%20%26%20Bob%27s%20day underline=1")
            << full;
    // Flags that are off leave no attribute at all. Black is still written, with its alpha of 255,
    // because it is a valid colour; the invalid QColor() of the next row writes nothing, yet both
    // read back as black.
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

    // Each field starts at a value that neither the defaults nor the rows use in full. A reader
    // that skipped missing attributes would leave the old text or a set flag behind, and the row
    // "nothing set" would fail.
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
    // A null element has no attributes, so this takes the same path as an element with everything
    // missing: the text becomes empty, the size "0", the flags off and the colour black.
    h.readXml(QDomElement());
    QVERIFY(h == defaults);

    // Any non-zero number is set; a colour of two parts is black.
    MNXMLDocument xml;
    // Flags are read as numbers: "2" is non-zero and sets bold, while "yes" is no number, counts
    // as 0 and leaves italic off. The colour decodes to "10,20", too few parts to make a colour.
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
    design.setItemPer(2);
    design.setFilter(7);
    design.setSortBy(1);
    design.setBorderColour(QColor(1, 2, 3, 4));
    design.setBackgroundColour(QColor(250, 240, 230));
    // The name holds a comma and a space, so the pool entry's name is tested for escaping along
    // with the pixels.
    design.appendImage(new MNPixmap(pixmapFromImage(
            stationeryPicture(12, 8, Qt::red), QStringLiteral("Rose, red"), QStringLiteral("PNG"))));
    // The same picture twice keeps both entries, so pool indexes stay right.
    design.appendImage(new MNPixmap(
            pixmapFromImage(stationeryPicture(12, 8, Qt::red), QString(), QStringLiteral("PNG"))));
    design.appendImage(new MNPixmap(pixmapFromImage(stationeryPicture(5, 9, Qt::green),
                                                    QStringLiteral("leaf"), QStringLiteral("PNG"))));
    const QString text = stationeryText(design);

    MNXMLDocument xml;
    const QDomElement element = headerFooterElement(xml, text);
    QStringList tags;
    for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        tags.append(e.tagName());
    // Pins the order of the children as well as their presence. Eleven options come first, then
    // the picture pool, five item containers and the layout; the containers are written although
    // this design has no items.
    QCOMPARE(tags,
             QStringList({ QStringLiteral("per"), QStringLiteral("filter"),
                           QStringLiteral("sort_by"), QStringLiteral("vfold"),
                           QStringLiteral("hfold"), QStringLiteral("border_thickness"),
                           QStringLiteral("border_colour"), QStringLiteral("background_colour"),
                           QStringLiteral("guides"), QStringLiteral("cut_marks"),
                           QStringLiteral("units"), QStringLiteral("images"),
                           QStringLiteral("text_items"), QStringLiteral("image_items"),
                           QStringLiteral("guest_image_items"), QStringLiteral("yah_items"),
                           QStringLiteral("cs_items"), QStringLiteral("layout") }));

    MNStationeryDocument read;
    // Starts as true so that the false checked below must have been set by the reader; this design
    // has no text with an alignment.
    bool aligned = true;
    read.readXml(xml, element, true, aligned);
    QVERIFY(!aligned);
    QCOMPARE(read.itemPer(), 2);
    QCOMPARE(read.filter(), 7);
    QCOMPARE(read.sortBy(), 1);
    QCOMPARE(read.borderColour(), QColor(1, 2, 3, 4));
    QCOMPARE(read.backgroundColour(), QColor(250, 240, 230));
    QCOMPARE(read.images().size(), 3);
    for (int i = 0; i < 3; ++i) {
        // Compares by index, so a pool that came back complete but in another order fails here
        // too.
        QVERIFY(pixmapsMatch(*read.images().at(i), *design.images().at(i), true));
        QCOMPARE(read.images().at(i)->format(), QStringLiteral("PNG"));
    }
    // Writing the copy again must give the same text, character for character. This catches a loss
    // in parts the checks above do not ask for, such as folds, guides or the layout.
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
    // Values other than the defaults, so that reading a null element has to reset them: the filter
    // must go from 4 back to 0 and the border from red to black.
    design.setFilter(4);
    design.setBorderColour(Qt::red);
    bool aligned = true;
    design.readXml(xml, QDomElement(), true, aligned);
    QVERIFY(!aligned);
    QCOMPARE(design.itemPer(), 0);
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
    QCOMPARE(design.itemPer(), 0);
    QCOMPARE(design.filter(), 3);
    // A border colour with too few parts stays invalid, unlike the colour of a chart title or of a
    // stationery text, which falls back to black. Code that uses the border colour has to allow
    // for this.
    QVERIFY(!design.borderColour().isValid());
    // Items name their picture by its position in the pool. Dropping an undecodable entry would
    // shift the later ones, so it stays as a null picture that still has its name or format.
    QCOMPARE(design.images().size(), 2);
    QVERIFY(design.images().at(0)->isNull());
    QCOMPARE(design.images().at(0)->name(), QStringLiteral("a"));
    QCOMPARE(design.images().at(1)->format(), QStringLiteral("JPG"));
}

// A new design written out: every option, an empty pool, five empty item
// containers and the default layout.
void TestHeaderFooterXml::stationeryNewDesignBlock()
{
    MNXMLDocument xml;
    const QDomElement element = headerFooterElement(xml, stationeryText(MNStationeryDocument()));
    int options = 0;
    for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        // Options keep their setting in a "value" attribute, which the pool, the containers and
        // the layout do not have, so this counts the options alone.
        if (e.hasAttribute(QStringLiteral("value")))
            ++options;
    }
    QCOMPARE(options, 11);
    QVERIFY(element.firstChildElement(QStringLiteral("images")).firstChild().isNull());
    for (const char *tag : { "text_items", "image_items", "guest_image_items", "yah_items",
                             "cs_items" }) {
        const QDomElement container = element.firstChildElement(QString::fromLatin1(tag));
        QVERIFY2(!container.isNull() && container.firstChild().isNull(), tag);
    }
    const QDomElement layout = element.firstChildElement(QStringLiteral("layout"));
    // The default layout is one A4 page, 210 by 297, filled by a single item without margins or
    // gaps. It has no name, and no name attribute is written. The expected pairs stand in
    // alphabetical order because attributes() sorts them.
    QCOMPARE(attributes(layout),
             QStringLiteral("h_gap=0 item_height=297 item_width=210 items_across=1 items_down=1 "
                            "left_margin=0 page_height=297 page_width=210 top_margin=0 v_gap=0"));

    // An empty block reads as a new design.
    MNStationeryDocument read;
    // Changed beforehand so that an empty block has to bring both back: items per from 2 to 0 and
    // the page width from 100 to 210.
    read.setItemPer(2);
    read.setPageWidth(100);
    bool aligned = true;
    xml.setContent(QStringLiteral("<root><stationery/></root>"));
    read.readXml(xml, xml.documentElement().firstChildElement(), aligned);
    QVERIFY(!aligned);
    QCOMPARE(read.itemPer(), 0);
    QCOMPARE(read.pageWidth(), 210.0);
    QCOMPARE(read.itemsPerPage(), 1);
    QVERIFY(read.items().isEmpty());
}

void TestHeaderFooterXml::stationeryItemsRoundTrip()
{
    MNStationeryDocument design;
    MNStationeryLayout layout;
    layout.name = QStringLiteral("Tent card");
    layout.itemWidth = 99.1;
    layout.itemHeight = 38.1;
    layout.itemsAcross = 2;
    layout.itemsDown = 7;
    layout.leftMargin = 4.65;
    design.setLayout(layout);
    design.setFolds(true, false);
    design.setBorderThickness(3);
    design.setGuides(5);
    design.setCutMarks(true);
    design.setUnits(1);
    // A new item goes to the front of the item list, so the order of these calls is the reverse of
    // the order checked below: the text, added last, comes first and the colour spot last.
    auto *spot = design.addColourSpot(1, 2);
    spot->setFieldName(QStringLiteral("Diet & more"));
    auto *guests = design.addGuestImage(3, 4);
    guests->setCircular(true);
    design.addYouAreHere(5, 6)->setRotation(270);
    auto *image = design.addUserImage(7, 8);
    image->setImage(design.addImage(pixmapFromImage(stationeryPicture(6, 4, Qt::blue), QStringLiteral("logo"),
                                                    QStringLiteral("PNG"))));
    image->setConstrained(false);
    // Takes a place in the order without being written. With the text at 0, this item holds zorder
    // 1 and the image with the logo gets 2.
    design.addUserImage(9, 9)->setImage(nullptr); // no picture: not written
    // The x position has more digits than the file keeps: 12.3456789 comes back as 12.3457, six
    // significant digits. The text carries braces and a line break, both of which must survive
    // being stored in an attribute.
    auto *text = design.addText(12.3456789, 20, QStringLiteral("Dear {guest_first_name},\nwelcome"));
    text->setAlignment(Qt::AlignRight);
    text->setColour(QColor(10, 20, 30, 40));
    text->setWordWrap(true);
    text->setBold(true);

    MNXMLDocument xml;
    const QDomElement element = headerFooterElement(xml, stationeryText(design));
    MNStationeryDocument read;
    // Starts as false here, the opposite of the other tests, so the true below can only come from
    // the reader, which has met a right-aligned text.
    bool aligned = false;
    read.readXml(xml, element, aligned);
    QVERIFY(aligned);
    QCOMPARE(read.layout().name, QStringLiteral("Tent card"));
    QCOMPARE(read.itemWidth(), 99.1);
    QCOMPARE(read.itemsDown(), 7);
    QVERIFY(read.hFold() && !read.vFold() && read.cutMarks());
    QCOMPARE(read.borderThickness(), 3);
    QCOMPARE(read.guides(), 5);
    QCOMPARE(read.units(), 1);
    QCOMPARE(read.items().size(), 5);
    QList<int> kinds;
    for (const MNStationeryDrawingItem *item : read.items())
        kinds << item->type();
    // Guards the casts that follow: QCOMPARE leaves the function on a mismatch, so each
    // static_cast below meets the kind it expects. The list reads text, user image, you-are-here,
    // guest image, colour spot.
    QCOMPARE(kinds, QList<int>({ 0, 1, 2, 4, 3 }));
    const auto *readText = static_cast<const MNStationeryTextDrawingItem *>(read.items().at(0));
    QCOMPARE(readText->x(), 12.3457);
    QCOMPARE(readText->text(), text->text());
    QCOMPARE(readText->alignment(), int(Qt::AlignRight));
    QCOMPARE(readText->colour(), QColor(10, 20, 30, 40));
    // The placeholder {guest_first_name} leaves the text plain; {guest_display_name} in the next
    // test makes it HTML.
    QVERIFY(readText->wordWrap() && readText->isBold() && !readText->isHtml());
    const auto *readImage =
            static_cast<const MNStationeryUserImageDrawingItem *>(read.items().at(1));
    // Compares pointers, not pixels: the item must refer to the pool's own entry rather than to a
    // copy of it.
    QCOMPARE(readImage->image(), read.image(0));
    QVERIFY(!readImage->isConstrained());
    QCOMPARE(read.items().at(2)->rotation(), 270);
    QVERIFY(static_cast<const MNStationeryGuestImageDrawingItem *>(read.items().at(3))
                    ->isCircular());
    QCOMPARE(static_cast<const MNStationeryColourSpotDrawingItem *>(read.items().at(4))
                     ->fieldName(),
             QStringLiteral("Diet & more"));

    // The picture-less image left a gap in the written order.
    QList<int> zorders;
    // Items are grouped by kind in the file, so their zorder values are met as 0, 2, 4, 3, 5 and
    // have to be sorted before comparing. Elements without the attribute, such as the pictures in
    // the pool, are passed over.
    for (QDomElement c = element.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        for (QDomElement e = c.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            if (e.hasAttribute(QStringLiteral("zorder")))
                zorders << e.attribute(QStringLiteral("zorder")).toInt();
        }
    }
    std::sort(zorders.begin(), zorders.end());
    QCOMPARE(zorders, QList<int>({ 0, 2, 3, 4, 5 }));
}

// Hand-written blocks: the reader's defaults and order.
void TestHeaderFooterXml::stationeryItemsReadAsWritten()
{
    MNXMLDocument xml;
    // Five items go in and four come out, since the last text has no content. Zorder runs across
    // the containers: text 0, image 1, guest image 2, text 3.
    QVERIFY(xml.setContent(QStringLiteral(
            "<root><stationery><units value=\"2\"/>"
            "<text_items><text_item zorder=\"0\" text=\"%7Bguest_display_name%7D\"/>"
            "<text_item zorder=\"3\" text=\"%7BGuest_Display_Name%7D\"/>"
            "<text_item zorder=\"4\"/></text_items>"
            "<image_items><image_item zorder=\"1\" image_index=\"5\"/></image_items>"
            "<guest_image_items><guest_image_item zorder=\"2\"/></guest_image_items>"
            "</stationery></root>")));
    MNStationeryDocument read;
    bool aligned = true;
    read.readXml(xml, xml.documentElement().firstChildElement(), aligned);
    QVERIFY(!aligned);
    // The units value 2 is not accepted and reads as 0, while the round trip above keeps a 1.
    QCOMPARE(read.units(), 0);
    // Read image, guest, text, yet put back in zorder; the empty text is gone.
    QList<int> kinds;
    for (const MNStationeryDrawingItem *item : read.items())
        kinds << item->type();
    QCOMPARE(kinds, QList<int>({ 0, 1, 4, 0 }));
    QVERIFY(static_cast<const MNStationeryTextDrawingItem *>(read.items().at(0))->isHtml());
    // The placeholder's name is matched with its case: the capitals in {Guest_Display_Name} keep
    // this text from turning into HTML.
    QVERIFY(!static_cast<const MNStationeryTextDrawingItem *>(read.items().at(3))->isHtml());
    // An index past the pool gives no picture.
    QVERIFY(static_cast<const MNStationeryUserImageDrawingItem *>(read.items().at(1))->isEmpty());
}

// Texts that share a font or colour and texts that have their own, or an
// unreadable one, or none: each reads as its own attributes say.
void TestHeaderFooterXml::stationeryTextsKeepTheirFontsAndColours()
{
    MNXMLDocument xml;
    // A and B have identical font and colour strings, C has its own font and no colour, D has a
    // font and a colour that cannot be read, and E has a colour of three parts and no font.
    QVERIFY(xml.setContent(QStringLiteral(
            "<root><stationery><text_items>"
            "<text_item zorder=\"0\" text=\"A\" font=\"Serif%2C20%2C-1%2C5%2C700%2C0%2C0%2C0%2C0%2C0\" "
            "colour=\"255%2C0%2C0%2C255\"/>"
            "<text_item zorder=\"1\" text=\"B\" font=\"Serif%2C20%2C-1%2C5%2C700%2C0%2C0%2C0%2C0%2C0\" "
            "colour=\"255%2C0%2C0%2C255\"/>"
            "<text_item zorder=\"2\" text=\"C\" font=\"Sans%2C8%2C-1%2C5%2C400%2C0%2C0%2C0%2C0%2C0\"/>"
            "<text_item zorder=\"3\" text=\"D\" font=\"x%2C%2C%2C%2C%2C%2C%2C%2C%2C%2C%2C%2C%2C%2C%2C%2C%2C%2C\" "
            "colour=\"1%2C2\"/>"
            "<text_item zorder=\"4\" text=\"E\" colour=\"0%2C0%2C255\"/>"
            "</text_items></stationery></root>")));
    MNStationeryDocument read;
    bool aligned = false;
    read.readXml(xml, xml.documentElement().firstChildElement(), aligned);
    QCOMPARE(read.items().size(), 5);
    // Returns a pointer that can be changed, since the last check edits a font. The cast holds
    // because the block contains nothing but texts, and the size check above covers the indexes 0
    // to 4.
    const auto text = [&read](int i) {
        return static_cast<MNStationeryTextDrawingItem *>(read.items().at(i));
    };
    for (int i : { 0, 1 }) {
        QCOMPARE(text(i)->font().family(), QStringLiteral("Serif"));
        QCOMPARE(text(i)->pointSize(), 20);
        QVERIFY(text(i)->isBold());
        QCOMPARE(text(i)->colour(), QColor(255, 0, 0));
    }
    QCOMPARE(text(2)->font().family(), QStringLiteral("Sans"));
    QCOMPARE(text(2)->pointSize(), 8);
    QCOMPARE(text(2)->colour(), QColor(Qt::black));
    // An unreadable font gives the same result as a missing one, the application's default font,
    // and the two-part colour gives black.
    QCOMPARE(text(3)->font(), QFont());
    QCOMPARE(text(3)->colour(), QColor(Qt::black));
    QCOMPARE(text(4)->font(), QFont());
    // Three parts are enough for a colour; it then counts as opaque, since QColor(0, 0, 255) has
    // alpha 255.
    QCOMPARE(text(4)->colour(), QColor(0, 0, 255));
    // A change to one text's font leaves the text that read the same font.
    text(0)->setPointSize(30);
    // If texts with equal font strings shared one changeable font, this would read 30 instead of
    // 20.
    QCOMPARE(text(1)->pointSize(), 20);
}

// Two equal pictures in a file keep their places, so every item shows the
// picture its index named.
void TestHeaderFooterXml::stationeryPicturesByFilePosition()
{
    MNStationeryDocument design;
    const MNPixmap red = pixmapFromImage(stationeryPicture(5, 5, Qt::red), QStringLiteral("a"),
                                         QStringLiteral("PNG"));
    const MNPixmap green = pixmapFromImage(stationeryPicture(5, 5, Qt::green), QStringLiteral("c"),
                                           QStringLiteral("PNG"));
    design.appendImage(new MNPixmap(red));
    // The same pixels under another name, so that only the name tells pool entries 0 and 1 apart.
    design.appendImage(new MNPixmap(red, QStringLiteral("b"), QStringLiteral("PNG")));
    design.appendImage(new MNPixmap(green));
    // The two items use pool entries 2 and 1. Had the equal red pictures been merged on reading,
    // the pool would shrink to two, index 1 would show green and index 2 would point past the end.
    design.addUserImage(1, 1)->setImage(design.image(2));
    design.addUserImage(2, 2)->setImage(design.image(1));

    MNXMLDocument xml;
    const QDomElement element = headerFooterElement(xml, stationeryText(design));
    MNStationeryDocument read;
    bool aligned = false;
    read.readXml(xml, element, aligned);
    QCOMPARE(read.imageCount(), 3);
    // The item added last is first in the list, so position 0 holds the second item, with picture
    // "b", and position 1 the first, with picture "c".
    const auto *second = static_cast<const MNStationeryUserImageDrawingItem *>(read.items().at(0));
    const auto *first = static_cast<const MNStationeryUserImageDrawingItem *>(read.items().at(1));
    QCOMPARE(second->image()->name(), QStringLiteral("b"));
    QCOMPARE(first->image()->name(), QStringLiteral("c"));
    QVERIFY(pixmapsMatch(*first->image(), green, false));
}

// Once its items change, a design is written afresh; what the program does
// not know of the block it read goes along.
void TestHeaderFooterXml::stationeryEditedDesignKeepsUnknownParts()
{
    MNXMLDocument xml;
    QVERIFY(xml.setContent(QStringLiteral(
            "<root><stationery><per value=\"1\"/><future_option value=\"7\"/>"
            "<text_items><text_item zorder=\"0\" xpos=\"5\" text=\"Hi\"/></text_items>"
            "<layout page_width=\"100\"/></stationery></root>")));
    MNStationeryDocument design;
    bool aligned = false;
    design.readXml(xml, xml.documentElement().firstChildElement(), aligned);
    // Moves the text from 5 to 6, the change that makes the design write its items anew; the 6
    // checked below proves that the output is not the old block repeated.
    design.items().first()->moveBy(1, 0);

    MNXMLDocument written;
    const QDomElement element = headerFooterElement(written, stationeryText(design));
    // An element the reader has no use for must come out with its value, so saving an edited plan
    // does not strip it.
    QCOMPARE(element.firstChildElement(QStringLiteral("future_option"))
                     .attribute(QStringLiteral("value")),
             QStringLiteral("7"));
    QCOMPARE(element.firstChildElement(QStringLiteral("per")).attribute(QStringLiteral("value")),
             QStringLiteral("1"));
    QCOMPARE(element.firstChildElement(QStringLiteral("text_items"))
                     .firstChildElement()
                     .attribute(QStringLiteral("xpos")),
             QStringLiteral("6"));
    // The layout named one attribute only; its width of 100 must win over the default of 210 after
    // the rewrite.
    QCOMPARE(element.firstChildElement(QStringLiteral("layout"))
                     .attribute(QStringLiteral("page_width")),
             QStringLiteral("100"));
}

MN_TEST_MAIN(TestHeaderFooterXml)
#include "tst_headerfooterxml.moc"
