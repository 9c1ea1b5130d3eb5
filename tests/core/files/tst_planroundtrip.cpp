// Plans written, read back and written again give the same bytes, with every
// element kind and the view state, in this process and in another; a copy write leaves the plan's path and
// needs-saving flag alone; a stationery design and the colour keys come back
// as the plan had them.
#include "mnplanbuilder.h"
#include "mnplanreader.h"
#include "mnplanwriter.h"

#include "mnbenchplan.h"
#include "mndocument.h"
#include "mnfloorplanobjects.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnheaderfooter.h"
#include "mnobject.h"
#include "mnpixmap.h"
#include "mnplanfixture.h"
#include "mnstationerydocument.h"
#include "mnstationeryitems.h"
#include "mntable.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mnviewsettings.h"
#include "mnxmlcompare.h"
#include "mnxmldocument.h"
#include "mntestmain.h"

#include <QBuffer>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QTest>

#include <memory>

namespace {

const QString SavedBy = QStringLiteral("Tester, Mensaro, Linux, Sat Dec 13 2026");

// View state as the panes hand it over: one entry per custom field in each
// per-field list, and a spacing colour that is a colour.
MNViewSettings panesViewSettings(const MNDocument &doc)
{
    MNViewSettings vs;
    const int fields = int(doc.customFields().size());
    const QList<bool> off(fields, false);
    const QList<bool> on(fields, true);
    vs.tableChart.customFields = off;
    vs.guestChart.customFields = off;
    vs.floorPlan.customFields = off;
    vs.tablePlan.customFields = off;
    vs.tablePlan.legendCustomFields = off;
    vs.guests.customFields = on;
    vs.groups.customFields = on;
    vs.floorPlan.tableSpacingColour = QColor(48, 140, 198);
    return vs;
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Empty when the texts are the same, else the first line that differs in both.
QString firstDifference(const QByteArray &expected, const QByteArray &actual)
{
    if (expected == actual)
        return QString();
    const QList<QByteArray> a = expected.split('\n');
    const QList<QByteArray> b = actual.split('\n');
    for (int i = 0; i < qMin(a.size(), b.size()); ++i) {
        if (a.at(i) == b.at(i))
            continue;
        int at = 0;
        while (at < a.at(i).size() && at < b.at(i).size() && a.at(i).at(at) == b.at(i).at(at))
            ++at;
        const int from = qMax(0, at - 60);
        return QStringLiteral("line %1 differs:\n%2\n%3")
                .arg(i + 1)
                .arg(QString::fromLatin1(a.at(i).mid(from, 160)),
                     QString::fromLatin1(b.at(i).mid(from, 160)));
    }
    return QStringLiteral("the texts differ in length");
}

QDomDocument parsed(const QByteArray &text)
{
    QDomDocument xml;
    if (!xml.setContent(text))
        qFatal("a plan text does not parse");
    return xml;
}

QDomElement stationeryElement(const QDomDocument &xml)
{
    return xml.documentElement().firstChildElement(QStringLiteral("stationery"));
}

// The elements a plan keeps pictures in, each referred to by what shows it.
enum PictureKind { GuestPicture, FloorPlanPicture, Texture, Background, StationeryPicture };

// A solid picture of that size as PNG hex digits.
QByteArray pngHex(const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toHex();
}

// Bytes no picture reader takes.
QByteArray damagedHex(int n)
{
    return QByteArray("not a picture, number " + QByteArray::number(n)).toHex();
}

QByteArray pictureElement(const char *tag, int n, const QByteArray &hex)
{
    return "  <" + QByteArray(tag) + " name=\"p" + QByteArray::number(n)
            + "\" format=\"PNG\" data=\"" + hex + "\"/>\n";
}

// A plan holding the pictures as elements of the kind, the n-th shown by the
// n-th guest, floor-plan object, table fill or stationery picture item (a
// background holds one).
QByteArray planWithPictures(PictureKind kind, const QList<QByteArray> &hexes)
{
    QByteArray body;
    switch (kind) {
    case GuestPicture: {
        QByteArray guests;
        body = " <guest_images>\n";
        for (int i = 0; i < hexes.size(); ++i) {
            body += pictureElement("image", i, hexes.at(i));
            guests += "  <guest first_name=\"g" + QByteArray::number(i) + "\" image=\""
                    + QByteArray::number(i) + "\" group=\"0\"/>\n";
        }
        body += " </guest_images>\n <groups>\n  <group name=\"G\"/>\n </groups>\n <guests>\n"
                + guests + " </guests>\n";
        break;
    }
    case FloorPlanPicture: {
        QByteArray objects;
        body = " <images>\n";
        for (int i = 0; i < hexes.size(); ++i) {
            body += pictureElement("image", i, hexes.at(i));
            objects += "  <floorplan_image image=\"" + QByteArray::number(i) + "\" X_metres=\""
                    + QByteArray::number(1 + 2 * i)
                    + "\" Y_metres=\"1\" size_across=\"1.5\" size_down=\"1\"/>\n";
        }
        body += " </images>\n <floorplan_images>\n" + objects + " </floorplan_images>\n";
        break;
    }
    case Texture: {
        QByteArray tables;
        body = " <textures>\n";
        for (int i = 0; i < hexes.size(); ++i) {
            body += pictureElement("texture", i, hexes.at(i));
            tables += "  <table table=\"T" + QByteArray::number(i)
                    + "\" shape=\"0\" assigned=\"-1%2C-1\" "
                      "colour=\"255%2C255%2C255%2C255%2C255%2C255%2C0%2C"
                    + QByteArray::number(i) + "%2C1%2C0\"/>\n";
        }
        body += " </textures>\n <tables>\n" + tables + " </tables>\n";
        break;
    }
    case Background:
        body = " <floor_plan_background_image name=\"room\" format=\"PNG\" width=\"15\" "
               "height=\"10\" data=\""
                + hexes.value(0) + "\"/>\n";
        break;
    case StationeryPicture: {
        QByteArray items;
        body = " <stationery>\n  <images>\n";
        for (int i = 0; i < hexes.size(); ++i) {
            body += " " + pictureElement("image", i, hexes.at(i));
            items += "   <image_item image_index=\"" + QByteArray::number(i) + "\" zorder=\""
                    + QByteArray::number(i) + "\" xpos=\"20\" ypos=\"20\" width=\"10\" "
                    "height=\"10\"/>\n";
        }
        body += "  </images>\n  <image_items>\n" + items + "  </image_items>\n </stationery>\n";
        break;
    }
    }
    return "<!DOCTYPE korvel>\n<root>\n <version value=\"23\"/>\n" + body + "</root>\n";
}

// The picture elements of the kind in a plan's text, in file order.
QList<QDomElement> pictureElements(const QDomDocument &xml, PictureKind kind)
{
    const QDomElement root = xml.documentElement();
    QDomElement store;
    QString tag = QStringLiteral("image");
    switch (kind) {
    case GuestPicture:
        store = root.firstChildElement(QStringLiteral("guest_images"));
        break;
    case FloorPlanPicture:
        store = root.firstChildElement(QStringLiteral("images"));
        break;
    case Texture:
        store = root.firstChildElement(QStringLiteral("textures"));
        tag = QStringLiteral("texture");
        break;
    case Background:
        store = root;
        tag = QStringLiteral("floor_plan_background_image");
        break;
    case StationeryPicture:
        store = root.firstChildElement(QStringLiteral("stationery"))
                        .firstChildElement(QStringLiteral("images"));
        break;
    }
    QList<QDomElement> elements;
    for (QDomElement e = store.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag))
        elements << e;
    return elements;
}

// A picture as the plan shows it, and whether it stands in for bytes kept
// as read.
struct ShownPicture
{
    QPixmap picture;
    bool standIn = false;
};

// The pictures of the kind in the order of what shows them.
QList<ShownPicture> shownPictures(const MNDocument &doc, PictureKind kind)
{
    QList<ShownPicture> shown;
    const auto add = [&shown](const MNPixmap *picture) {
        if (picture)
            shown.append(ShownPicture { *picture, picture->keptSource() != nullptr });
        else
            shown.append(ShownPicture());
    };
    switch (kind) {
    case GuestPicture:
        for (const MNGuest *guest : doc.guests())
            add(guest->picture());
        break;
    case FloorPlanPicture:
        for (const MNFloorPlanImage *image : doc.floorPlanImages())
            add(image->pixmap());
        break;
    case Texture:
        for (const MNTable *table : doc.tables()) {
            const MNPixmap texture = table->gradient().texture();
            add(&texture);
        }
        break;
    case Background: {
        const MNFloorPlanBackgroundImage &background = doc.floorPlanBackgroundImage();
        shown.append(ShownPicture { background.picture,
                                    background.source.standsFor(background.picture) });
        break;
    }
    case StationeryPicture:
        for (const MNPixmap *image : doc.stationeryDocument().images())
            add(image);
        break;
    }
    return shown;
}

// Reads a plan with that picture budget (-1: the default one).
int readWithBudget(MNDocument &doc, const QString &path, qint64 budget, int &dropped)
{
    setPlanPictureBudget(budget);
    MNViewSettings vs;
    bool differentVersion = false;
    bool alignment = false;
    dropped = -1;
    const int result = readPlanFile(doc, path, vs, differentVersion, alignment, nullptr, nullptr,
                                    {}, &dropped);
    setPlanPictureBudget(-1);
    return result;
}

// What the in-memory design is given before the plan is written again.
enum StationeryEdit { AsRead, CopiedForUndo, OptionsEdited, OptionAdded, PictureAdded, Emptied };

// The image saved in format, at quality (-1 for the format's default).
QByteArray encodedPicture(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

// A plan of one guest per picture (format and bytes), each showing its own.
QByteArray guestPicturesPlan(const QList<QPair<QByteArray, QByteArray>> &pictures)
{
    QByteArray images = " <guest_images>\n";
    QByteArray guests = " <guests>\n";
    for (int i = 0; i < pictures.size(); ++i) {
        images += "  <image name=\"p" + QByteArray::number(i) + "\" format=\""
                + pictures.at(i).first + "\" data=\"" + pictures.at(i).second.toHex() + "\"/>\n";
        guests += "  <guest first_name=\"g" + QByteArray::number(i) + "\" image=\""
                + QByteArray::number(i) + "\" group=\"0\"/>\n";
    }
    return "<!DOCTYPE korvel>\n<root>\n <version value=\"23\"/>\n" + images
            + " </guest_images>\n <groups>\n  <group name=\"G\"/>\n </groups>\n" + guests
            + " </guests>\n</root>\n";
}

} // namespace

Q_DECLARE_METATYPE(StationeryEdit)
Q_DECLARE_METATYPE(PictureKind)

class TestPlanRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void sameBytes_data();
    void sameBytes();
    void sameBytesInAnotherProcess();
    void writesAsEarlierBuildsWrote_data();
    void writesAsEarlierBuildsWrote();
    void viewStateSurvives();
    void webExportCodeSurvives();
    void copyWriteLeavesThePlan();
    void stationeryDesignSurvives_data();
    void stationeryDesignSurvives();
    void colourKeysOnlyWhenThePlanHasThem_data();
    void colourKeysOnlyWhenThePlanHasThem();
    void picturesOfEveryFormatSurvive();
    void unchangedPicturesKeepTheirBytes();
    void unshownStationeryPicturesLeaveTheFile();
    void largePicturesWithinTheBudgetSurvive();
    void picturesPastTheBudgetAreKept_data();
    void picturesPastTheBudgetAreKept();
    void sameContentSeesWhatTheFileHolds_data();
    void sameContentSeesWhatTheFileHolds();

private:
    QTemporaryDir m_dir;
    MNTestSettings m_settings;
};

void TestPlanRoundTrip::sameBytes_data()
{
    QTest::addColumn<int>("guests");
    QTest::addColumn<bool>("untaggedGuests");
    QTest::newRow("every element kind") << 0 << false;
    QTest::newRow("generated 300 guests") << 300 << false;
    // Guests without tags give a tag without a text a colour, which the file
    // does not keep.
    QTest::newRow("tags some guests lack") << 0 << true;
}

void TestPlanRoundTrip::sameBytes()
{
    QFETCH(int, guests);
    QFETCH(bool, untaggedGuests);

    MNDocument original;
    if (guests > 0) {
        buildBenchPlan(original, guests);
        // What a new plan lacks and a read plan is given: a chart title
        // without a size reads back with size "0", an empty large-screen
        // footer as the credit line.
        original.setVduChartFooter(QStringLiteral("Credits"), original.vduChartFooterFont(),
                                   original.vduChartFooterColour());
        MNHeaderFooter title = original.tableChartHeader();
        title.setSize(QStringLiteral("0"));
        original.setTableChartHeader(title);
        original.setTableChartFooter(title);
        original.setGuestChartHeader(title);
        original.setGuestChartFooter(title);
    } else {
        buildFullPlan(original);
    }
    if (untaggedGuests) {
        QList<MNCustomGuestField> fields = original.customFields();
        fields << MNCustomGuestField(MNGuestProperty::Tags, QStringLiteral("Hobbies"), {},
                                     QVariant(), QString(), 1.0, int(fields.size()));
        original.setCustomFields(fields, {}, false);
        for (MNGuest *guest : original.guests())
            original.setGuestCustomValue(guest, fields.constLast(), QString(), false);
        original.setGuestCustomValue(original.guests().constFirst(), fields.constLast(),
                                     QStringLiteral("chess, golf"), false);
    }
    // As the views keep it: every value in use has its colours.
    original.updateVisualizationColours(false);
    MNViewSettings vs = panesViewSettings(original);
    vs.task = 1;
    vs.guests.columnWidths = { 80, 0, 120 };
    vs.report.plans = { QStringLiteral("/a/one.mn"), QStringLiteral("/b/two, three.mn") };

    const QString first = m_dir.filePath(QStringLiteral("first.mn"));
    QCOMPARE(writePlanFile(original, first, vs, true, SavedBy), int(PlanWriteOk));
    const QByteArray written = readBytes(first);
    QVERIFY(written.startsWith("<!DOCTYPE korvel>\n<root>\n <version value=\"23\"/>\n"));

    // A copy keeps the plan's identifier; the reader empties it first.
    MNDocument reread(original);
    MNViewSettings readVs;
    bool differentVersion = true;
    bool alignment = true;
    QString error;
    QCOMPARE(readPlanFile(reread, first, readVs, differentVersion, alignment, &error),
             int(PlanReadOk));
    QVERIFY(!differentVersion);
    QVERIFY(error.isEmpty());
    QCOMPARE(reread.guestCount(), original.guestCount());
    QCOMPARE(reread.tableCount(), original.tableCount());
    QCOMPARE(reread.assignedGuestCount(), original.assignedGuestCount());
    QCOMPARE(reread.totalScore(), original.totalScore());

    const QString second = m_dir.filePath(QStringLiteral("second.mn"));
    QCOMPARE(writePlanFile(reread, second, readVs, true, SavedBy), int(PlanWriteOk));
    const QString difference = firstDifference(written, readBytes(second));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// Plans written by an earlier build of the program (with this installation id
// and saver), read and written again: not a byte may change. A generated plan
// with tables of every shape, pictures, textures, walls and custom fields;
// one with every element kind and filters; kept stationery blocks, one with
// values the design does not read, one with what only a tree keeps (a comment, text, character data, an instruction,
// a namespace).
void TestPlanRoundTrip::writesAsEarlierBuildsWrote_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("generated, 150 guests") << QStringLiteral("generated_150.mn");
    QTest::newRow("every element kind") << QStringLiteral("full.mn");
    QTest::newRow("stationery block") << QStringLiteral("stationery.mn");
    QTest::newRow("stationery block with more than elements")
            << QStringLiteral("stationery_more_than_elements.mn");
    // Values the design does not read go back in their places.
    QTest::newRow("stationery block with values the design does not read")
            << QStringLiteral("stationery_unread_values.mn");
}

void TestPlanRoundTrip::writesAsEarlierBuildsWrote()
{
    QFETCH(QString, name);
    m_settings.store()->setInstallationId(QStringLiteral("00000000-0000-4000-8000-000000000036"));
    const QString path = testDataPath(QStringLiteral("plans_written/") + name);
    MNDocument doc;
    MNViewSettings vs;
    bool differentVersion = true;
    bool alignment = true;
    QCOMPARE(readPlanFile(doc, path, vs, differentVersion, alignment), int(PlanReadOk));
    QVERIFY(!differentVersion);
    const QString copy = m_dir.filePath(name);
    QCOMPARE(writePlanFile(doc, copy, vs, true, SavedBy), int(PlanWriteOk));
    const QString difference = firstDifference(readBytes(path), readBytes(copy));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// Every fixture plan, once written: read and written again it gives the same
// bytes, in this process and in another one, where hashes are seeded
// differently and the kept stationery block is read into another layout.
void TestPlanRoundTrip::sameBytesInAnotherProcess()
{
    const QString installation = QStringLiteral("00000000-0000-4000-8000-000000000036");
    m_settings.store()->setInstallationId(installation);
    const QDir plans(testDataPath(QStringLiteral("plans")));
    QStringList paths;
    for (const QString &name : plans.entryList({ QStringLiteral("*.mn") }, QDir::Files))
        paths << plans.filePath(name);
    QVERIFY(paths.contains(plans.filePath(QStringLiteral("stationery_v23.mn"))));
    // And values long enough to be read apart from the parser, in the kept
    // stationery block too.
    {
        QImage noise(40, 40, QImage::Format_RGB32);
        for (int y = 0; y < noise.height(); ++y) {
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, qRgb(x * 6, y * 6, (x * y) % 256));
        }
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        noise.save(&buffer, "PNG");
        const QByteArray text = QByteArray(300, 'w') + "%20%26%3C &amp; &#10; \xc3\xa9";
        QFile file(m_dir.filePath(QStringLiteral("long_values.mn")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<!DOCTYPE korvel>\n<root>\n <version value=\"23\"/>\n <notes value=\"" + text
                   + "\"/>\n <stationery>\n  <images>\n   <image name=\"noise\" format=\"PNG\" "
                     "data=\""
                   + png.toHex()
                   + "\"/>\n  </images>\n  <image_items>\n   <image_item zorder=\"0\" "
                     "image_index=\"0\" xpos=\"10\" ypos=\"10\" width=\"5\" height=\"5\"/>\n"
                     "  </image_items>\n  <text_items>\n   <text_item zorder=\"1\" text=\""
                   + text + "\" wrap=\"1\" hAlign=\"4\"/>\n  </text_items>\n </stationery>\n"
                     "</root>\n");
        paths << file.fileName();
    }

    QStringList helperArguments { QStringLiteral("rewrite"), installation, SavedBy };
    for (const QString &path : paths) {
        const QString name = QFileInfo(path).fileName();
        MNDocument doc;
        MNViewSettings vs;
        bool differentVersion = false;
        bool alignment = false;
        QCOMPARE(readPlanFile(doc, path, vs, differentVersion, alignment), int(PlanReadOk));
        const QString first = m_dir.filePath(name + QStringLiteral(".first"));
        QCOMPARE(writePlanFile(doc, first, vs, true, SavedBy), int(PlanWriteOk));

        MNDocument reread;
        MNViewSettings readVs;
        QCOMPARE(readPlanFile(reread, first, readVs, differentVersion, alignment),
                 int(PlanReadOk));
        const QString second = m_dir.filePath(name + QStringLiteral(".second"));
        QCOMPARE(writePlanFile(reread, second, readVs, true, SavedBy), int(PlanWriteOk));
        const QString difference = firstDifference(readBytes(first), readBytes(second));
        QVERIFY2(difference.isEmpty(), qPrintable(name + QStringLiteral(": ") + difference));
        helperArguments << first << m_dir.filePath(name + QStringLiteral(".other"));
    }

    QProcess helper;
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.start(QStringLiteral(MN_PLANLOCK_HELPER), helperArguments);
    QVERIFY(helper.waitForFinished(60000));
    QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
    QCOMPARE(helper.exitCode(), 0);
    for (const QString &path : paths) {
        const QString name = QFileInfo(path).fileName();
        const QString difference =
                firstDifference(readBytes(m_dir.filePath(name + QStringLiteral(".first"))),
                                readBytes(m_dir.filePath(name + QStringLiteral(".other"))));
        QVERIFY2(difference.isEmpty(),
                 qPrintable(name + QStringLiteral(" in another process: ") + difference));
    }
}

void TestPlanRoundTrip::viewStateSurvives()
{
    MNDocument doc;
    buildBenchPlan(doc, 20);
    MNViewSettings vs;
    vs.frontTopTab = QStringLiteral("table_plan");
    vs.floorPlan.nameOrder = 9;
    vs.floorPlan.tableSpacingColour = QColor(1, 2, 3);
    vs.guests.sortLevels = { { 3, 1 }, { 0, 0 } };
    vs.dashboard.charts = { true, false, true };
    const QString path = m_dir.filePath(QStringLiteral("view.mn"));
    QCOMPARE(writePlanFile(doc, path, vs, true, SavedBy), int(PlanWriteOk));

    MNDocument reread;
    MNViewSettings readVs;
    bool differentVersion = false;
    bool alignment = false;
    QCOMPARE(readPlanFile(reread, path, readVs, differentVersion, alignment), int(PlanReadOk));
    QCOMPARE(readVs.frontTopTab, vs.frontTopTab);
    QCOMPARE(readVs.floorPlan.nameOrder, 9);
    QCOMPARE(readVs.floorPlan.tableSpacingColour, QColor(1, 2, 3));
    QCOMPARE(readVs.guests.sortLevels, vs.guests.sortLevels);
    QCOMPARE(readVs.dashboard.charts, vs.dashboard.charts);
}

void TestPlanRoundTrip::webExportCodeSurvives()
{
    MNDocument doc;
    buildBenchPlan(doc, 5);
    const QString plain = m_dir.filePath(QStringLiteral("plain.mn"));
    MNViewSettings vs;
    QCOMPARE(writePlanFile(doc, plain, vs, true, SavedBy), int(PlanWriteOk));
    QFile plainFile(plain);
    QVERIFY(plainFile.open(QIODevice::ReadOnly));
    // A plan never exported to the web carries no code.
    QVERIFY(!plainFile.readAll().contains("web_export_code"));

    const QString code = doc.ensureWebExportCode();
    const QString path = m_dir.filePath(QStringLiteral("web.mn"));
    QCOMPARE(writePlanFile(doc, path, vs, true, SavedBy), int(PlanWriteOk));
    MNDocument reread;
    MNViewSettings readVs;
    bool differentVersion = false;
    bool alignment = false;
    QCOMPARE(readPlanFile(reread, path, readVs, differentVersion, alignment), int(PlanReadOk));
    QCOMPARE(reread.webExportCode(), code);
    QCOMPARE(reread.ensureWebExportCode(), code);
}

void TestPlanRoundTrip::copyWriteLeavesThePlan()
{
    MNDocument doc;
    buildBenchPlan(doc, 20);
    doc.setPath(QStringLiteral("/plans/own.mn"));
    markPlanChanged(&doc);
    QSignalSpy name(&doc, &MNDocument::eventDocumentNameChange);
    const QString copy = m_dir.filePath(QStringLiteral("copy.mnb"));
    QCOMPARE(writePlanFile(doc, copy, MNViewSettings(), true, SavedBy), int(PlanWriteOk));
    QCOMPARE(doc.path(), QStringLiteral("/plans/own.mn"));
    QVERIFY(doc.needsSaving());
    QCOMPARE(name.count(), 0);

    // A backup opens as a plan without a file.
    MNDocument reread;
    MNViewSettings vs;
    bool differentVersion = false;
    bool alignment = false;
    QCOMPARE(readPlanFile(reread, copy, vs, differentVersion, alignment), int(PlanReadOk));
    QVERIFY(reread.path().isEmpty());
    QVERIFY(!reread.needsSaving());
    QCOMPARE(reread.guestCount(), 20);
}

void TestPlanRoundTrip::stationeryDesignSurvives_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<StationeryEdit>("edit");

    // Text items of every kind, a layout and every option.
    const QString full = QStringLiteral("plans/stationery_v23.mn");
    QTest::newRow("as read") << full << AsRead;
    QTest::newRow("undo copy") << full << CopiedForUndo;
    QTest::newRow("options edited") << full << OptionsEdited;
    QTest::newRow("picture no item shows") << full << PictureAdded;
    QTest::newRow("plan emptied") << full << Emptied;
    // A design of an older file that lacks most options.
    QTest::newRow("older design as read") << QStringLiteral("plans/plan_v9.mn") << AsRead;
    QTest::newRow("option the file lacks") << QStringLiteral("plans/plan_v9.mn") << OptionAdded;
}

void TestPlanRoundTrip::stationeryDesignSurvives()
{
    QFETCH(QString, file);
    QFETCH(StationeryEdit, edit);

    MNDocument doc;
    MNViewSettings vs;
    bool differentVersion = false;
    bool alignment = false;
    QCOMPARE(readPlanFile(doc, testDataPath(file), vs, differentVersion, alignment),
             int(PlanReadOk));
    const QDomDocument source = parsed(readBytes(testDataPath(file)));
    QDomElement expected = stationeryElement(source).cloneNode(true).toElement();
    QVERIFY(!expected.firstChildElement(QStringLiteral("text_items")).firstChildElement().isNull());

    MNStationeryDocument &design = doc.stationeryDocument();
    MNDocument *written = &doc;
    std::unique_ptr<MNDocument> copy;
    QImage seal(3, 2, QImage::Format_ARGB32);
    seal.fill(QColor(0, 0, 255));
    switch (edit) {
    case AsRead:
        break;
    case CopiedForUndo:
        copy = std::make_unique<MNDocument>(doc);
        written = copy.get();
        break;
    case OptionsEdited:
        design.setItemPer(2);
        design.setFilter(6);
        design.setBorderColour(QColor(1, 2, 3));
        expected.firstChildElement(QStringLiteral("per"))
                .setAttribute(QStringLiteral("value"), QStringLiteral("2"));
        expected.firstChildElement(QStringLiteral("filter"))
                .setAttribute(QStringLiteral("value"), QStringLiteral("6"));
        expected.firstChildElement(QStringLiteral("border_colour"))
                .setAttribute(QStringLiteral("value"), QStringLiteral("1%2C2%2C3%2C255"));
        break;
    case OptionAdded: {
        design.setSortBy(1);
        QDomElement sortBy = expected.ownerDocument().createElement(QStringLiteral("sort_by"));
        sortBy.setAttribute(QStringLiteral("value"), QStringLiteral("1"));
        expected.insertAfter(sortBy, expected.firstChildElement(QStringLiteral("per")));
        break;
    }
    case PictureAdded:
        // A picture no item shows is not saved: the block goes back as read.
        design.addImage(pixmapFromImage(seal, QStringLiteral("seal"), QStringLiteral("PNG")));
        break;
    case Emptied:
        doc.clear(false, true);
        break;
    }

    const QDomDocument text = parsed(planFileText(*written, vs, SavedBy));
    QDomElement actual = stationeryElement(text);
    if (edit == Emptied) {
        // A new plan starts without the old plan's items and pictures.
        for (const char *container : { "text_items", "image_items", "images" })
            QVERIFY(actual.firstChildElement(QLatin1String(container))
                            .firstChildElement()
                            .isNull());
        // Its label sheet and options are the old plan's.
        const QString difference =
                firstXmlDifference(expected.firstChildElement(QStringLiteral("layout")),
                                   actual.firstChildElement(QStringLiteral("layout")));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        for (const char *option : { "per", "guides", "cut_marks", "border_colour" })
            QCOMPARE(actual.firstChildElement(QLatin1String(option))
                             .attribute(QStringLiteral("value")),
                     expected.firstChildElement(QLatin1String(option))
                             .attribute(QStringLiteral("value")));
        return;
    }
    const QString difference = firstXmlDifference(expected, actual);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));

    // What the design holds reads back from what was written.
    MNDocument reread;
    const QString path = m_dir.filePath(QStringLiteral("stationery.mn"));
    QCOMPARE(writePlanFile(*written, path, vs, true, SavedBy), int(PlanWriteOk));
    QCOMPARE(readPlanFile(reread, path, vs, differentVersion, alignment), int(PlanReadOk));
    const MNStationeryDocument &back = reread.stationeryDocument();
    QCOMPARE(back.itemPer(), written->stationeryDocument().itemPer());
    QCOMPARE(back.filter(), written->stationeryDocument().filter());
    QCOMPARE(back.sortBy(), written->stationeryDocument().sortBy());
    QCOMPARE(back.borderColour(), written->stationeryDocument().borderColour());
    QCOMPARE(back.images().size(), written->stationeryDocument().images().size());
}

void TestPlanRoundTrip::colourKeysOnlyWhenThePlanHasThem_data()
{
    QTest::addColumn<bool>("floorPlanKey");
    QTest::addColumn<bool>("tablePlanKey");

    QTest::newRow("none") << false << false;
    QTest::newRow("floor plan") << true << false;
    QTest::newRow("table plan") << false << true;
    QTest::newRow("both") << true << true;
}

void TestPlanRoundTrip::colourKeysOnlyWhenThePlanHasThem()
{
    QFETCH(bool, floorPlanKey);
    QFETCH(bool, tablePlanKey);

    MNDocument doc;
    buildSmallPlan(doc);
    if (floorPlanKey)
        doc.floorPlanColourKey()->setPosition(QPointF(167, 334));
    if (tablePlanKey)
        doc.korvelColourKey()->setPosition(QPointF(334, 167));
    const double nextZ = doc.nextZOrder();

    const QString path = m_dir.filePath(QStringLiteral("keys.mn"));
    QCOMPARE(writePlanFile(doc, path, MNViewSettings(), false, SavedBy), int(PlanWriteOk));
    QCOMPARE(doc.hasFloorPlanColourKey(), floorPlanKey);
    QCOMPARE(doc.hasKorvelColourKey(), tablePlanKey);
    QCOMPARE(doc.nextZOrder(), nextZ);
    const QDomElement root = parsed(readBytes(path)).documentElement();
    QCOMPARE(!root.firstChildElement(QStringLiteral("floorplan_colour_key")).isNull(),
             floorPlanKey);
    QCOMPARE(!root.firstChildElement(QStringLiteral("korvel_colour_key")).isNull(), tablePlanKey);
    QCOMPARE(MNXMLDocument::childValue(root, QStringLiteral("floorplan_next_z_order")).toDouble(),
             nextZ);

    MNDocument reread;
    MNViewSettings vs;
    bool differentVersion = false;
    bool alignment = false;
    QCOMPARE(readPlanFile(reread, path, vs, differentVersion, alignment), int(PlanReadOk));
    QCOMPARE(reread.hasFloorPlanColourKey(), floorPlanKey);
    QCOMPARE(reread.hasKorvelColourKey(), tablePlanKey);
    QCOMPARE(reread.nextZOrder(), nextZ);
    if (floorPlanKey)
        QCOMPARE(reread.floorPlanColourKey()->position(), QPointF(167, 334));
    if (tablePlanKey)
        QCOMPARE(reread.korvelColourKey()->position(), QPointF(334, 167));
}

void TestPlanRoundTrip::picturesOfEveryFormatSurvive()
{
    // A 2 x 1 GIF (red, blue): no program here writes GIF, so it is built by hand.
    const QByteArray gif =
            QByteArray::fromHex("47494638396102000100800000ff00000000ff2c000000000200010000020244"
                                "0a003b");
    const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"3\" height=\"2\">"
                           "<rect width=\"3\" height=\"2\" fill=\"#00ff00\"/></svg>";
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    const auto encoded = [&image](const char *format) { return encodedPicture(image, format); };
    const QList<QPair<QByteArray, QByteArray>> pictures = {
        { "GIF", gif }, { "SVG", svg }, { "PNG", encoded("PNG") }, { "JPG", encoded("JPG") }
    };
    const QList<QSize> sizes = { QSize(2, 1), QSize(3, 2), QSize(4, 3), QSize(4, 3) };
    const QByteArray text = guestPicturesPlan(pictures);
    const QString first = m_dir.filePath(QStringLiteral("formats.mn"));
    {
        QFile file(first);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Opened, saved and opened again: every guest still has its picture.
    const QString second = m_dir.filePath(QStringLiteral("formats-saved.mn"));
    MNViewSettings vs;
    bool differentVersion = false;
    bool alignment = false;
    int dropped = -1;
    MNDocument doc;
    QCOMPARE(readPlanFile(doc, first, vs, differentVersion, alignment, nullptr, nullptr, {},
                          &dropped),
             int(PlanReadOk));
    QCOMPARE(dropped, 0);
    QCOMPARE(writePlanFile(doc, second, vs, false, SavedBy), int(PlanWriteOk));
    MNDocument reread;
    QCOMPARE(readPlanFile(reread, second, vs, differentVersion, alignment, nullptr, nullptr, {},
                          &dropped),
             int(PlanReadOk));
    QCOMPARE(dropped, 0);
    QCOMPARE(reread.guestCount(), int(pictures.size()));
    for (int i = 0; i < pictures.size(); ++i) {
        const MNGuest *guest = reread.guests().at(i);
        QVERIFY2(guest->picture() && !guest->picture()->isNull(), pictures.at(i).first);
        QCOMPARE(guest->picture()->size(), sizes.at(i));
        QCOMPARE(guest->picture()->toImage().pixelColor(0, 0),
                 doc.guests().at(i)->picture()->toImage().pixelColor(0, 0));
    }
    QCOMPARE(reread.guests().at(0)->picture()->toImage().pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(reread.guests().at(1)->picture()->toImage().pixelColor(0, 0), QColor(Qt::green));
}

// A picture saved unchanged goes back as the file held it (a JPEG is not
// compressed once more on every save); one changed since it was read, or of
// a kind that is written as PNG, is encoded anew.
void TestPlanRoundTrip::unchangedPicturesKeepTheirBytes()
{
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    image.setPixelColor(3, 3, Qt::yellow);
    const auto encoded = [&image](const char *format, int quality) {
        return encodedPicture(image, format, quality);
    };
    // Not what a save here would make of the pixels.
    const QByteArray jpeg = encoded("JPG", 35);
    const QByteArray png = encoded("PNG", 0);
    const QByteArray gif =
            QByteArray::fromHex("47494638396102000100800000ff00000000ff2c000000000200010000020244"
                                "0a003b");
    QVERIFY(jpeg != encoded("JPG", -1));
    QVERIFY(png != encoded("PNG", -1));
    image.fill(Qt::green);
    const QByteArray green = encoded("PNG", 0);
    const QList<QPair<QByteArray, QByteArray>> pictures = {
        { "JPG", jpeg }, { "PNG", png }, { "PNG", green }, { "GIF", gif }
    };
    const QString first = m_dir.filePath(QStringLiteral("kept.mn"));
    {
        QFile file(first);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(guestPicturesPlan(pictures));
    }
    MNViewSettings vs;
    bool differentVersion = false;
    bool alignment = false;
    MNDocument doc;
    QCOMPARE(readPlanFile(doc, first, vs, differentVersion, alignment), int(PlanReadOk));
    QCOMPARE(doc.guestCount(), 4);
    // The third guest's picture is drawn on after it was read.
    MNPixmap *changed = doc.guests().at(2)->picture();
    QVERIFY(changed);
    {
        QPainter painter(changed);
        painter.fillRect(QRect(0, 0, 2, 2), Qt::red);
    }
    const QString second = m_dir.filePath(QStringLiteral("kept-saved.mn"));
    QCOMPARE(writePlanFile(doc, second, vs, false, SavedBy), int(PlanWriteOk));
    QFile saved(second);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QList<QPair<QString, QByteArray>> written;
    QXmlStreamReader xml(&saved);
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("root") || xml.name() == QLatin1String("guest_images"))
            continue;
        if (xml.name() == QLatin1String("image"))
            written.append({ xml.attributes().value(QLatin1String("format")).toString(),
                             QByteArray::fromHex(
                                     xml.attributes().value(QLatin1String("data")).toLatin1()) });
        xml.skipCurrentElement();
    }
    QCOMPARE(written.size(), 4);
    QCOMPARE(written.at(0), (QPair<QString, QByteArray>(QStringLiteral("JPG"), jpeg)));
    QCOMPARE(written.at(1), (QPair<QString, QByteArray>(QStringLiteral("PNG"), png)));
    QCOMPARE(written.at(2).first, QStringLiteral("PNG"));
    QVERIFY(written.at(2).second != green);
    QCOMPARE(QImage::fromData(written.at(2).second, "PNG").pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(written.at(3).first, QStringLiteral("PNG"));
    QVERIFY(written.at(3).second.startsWith("\x89PNG"));
}

// Pictures past the image reader's own limit (128 MB decoded) but within the
// plan's picture budget, as a phone's photo of the venue can be: they open,
// and a save keeps them.
// Saving drops the design's pictures that no item shows; the item behind a
// dropped picture still shows its own after the plan is opened again.
void TestPlanRoundTrip::unshownStationeryPicturesLeaveTheFile()
{
    const QList<QColor> colours { Qt::red, Qt::green, Qt::blue };
    QByteArray images;
    for (int i = 0; i < colours.size(); ++i)
        images += " " + pictureElement("image", i, pngHex(QSize(4, 4), colours.at(i)));
    const QByteArray text = "<!DOCTYPE korvel>\n<root>\n <version value=\"23\"/>\n"
                            " <stationery>\n  <images>\n"
            + images
            + "  </images>\n  <image_items>\n   <image_item image_index=\"1\" zorder=\"0\" "
              "xpos=\"20\" ypos=\"20\" width=\"10\" height=\"10\"/>\n  </image_items>\n"
              " </stationery>\n</root>\n";
    const QString first = m_dir.filePath(QStringLiteral("unshown.mn"));
    {
        QFile file(first);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    MNViewSettings vs;
    bool differentVersion = false;
    bool alignment = false;
    MNDocument doc;
    QCOMPARE(readPlanFile(doc, first, vs, differentVersion, alignment), int(PlanReadOk));
    QCOMPARE(doc.stationeryDocument().imageCount(), 3);
    // And one the program pooled without showing it.
    QImage spare(5, 5, QImage::Format_RGB32);
    spare.fill(Qt::yellow);
    doc.stationeryDocument().addImage(
            pixmapFromImage(spare, QStringLiteral("spare"), QStringLiteral("PNG")));

    const QString saved = m_dir.filePath(QStringLiteral("unshown-saved.mn"));
    QCOMPARE(writePlanFile(doc, saved, vs, false, SavedBy), int(PlanWriteOk));
    QCOMPARE(pictureElements(parsed(readBytes(saved)), StationeryPicture).size(), 1);

    MNDocument reread;
    QCOMPARE(readPlanFile(reread, saved, vs, differentVersion, alignment), int(PlanReadOk));
    const MNStationeryDocument &design = reread.stationeryDocument();
    QCOMPARE(design.imageCount(), 1);
    QCOMPARE(design.items().size(), 1);
    const auto *item =
            static_cast<const MNStationeryUserImageDrawingItem *>(design.items().first());
    QCOMPARE(item->type(), MNStationeryDrawingItem::UserImage);
    QVERIFY(item->image());
    QCOMPARE(item->image()->toImage().pixelColor(0, 0), QColor(Qt::green));
}

void TestPlanRoundTrip::largePicturesWithinTheBudgetSurvive()
{
    const auto pngHex = [](int width, int height, const QColor &colour) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes.toHex();
    };
    // 5800 x 5800 decodes to 134.6 MB, 3000 x 2000 to 24 MB.
    const QSize venue(5800, 5800);
    const QSize stage(3000, 2000);
    const QByteArray text = "<!DOCTYPE korvel>\n<root>\n <version value=\"23\"/>\n"
                            " <floor_plan_background_image name=\"venue\" format=\"PNG\" "
                            "width=\"20\" height=\"20\" data=\""
            + pngHex(venue.width(), venue.height(), QColor(10, 120, 30))
            + "\"/>\n <images>\n  <image name=\"stage\" format=\"PNG\" data=\""
            + pngHex(stage.width(), stage.height(), QColor(200, 40, 40))
            + "\"/>\n </images>\n <floorplan_images>\n  <floorplan_image image=\"0\" "
              "X_metres=\"2\" Y_metres=\"2\" size_across=\"3\" size_down=\"2\"/>\n"
              " </floorplan_images>\n</root>\n";
    const QString first = m_dir.filePath(QStringLiteral("venue.mn"));
    {
        QFile file(first);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    const QString second = m_dir.filePath(QStringLiteral("venue-saved.mn"));
    for (const QString &path : { first, second }) {
        MNDocument doc;
        MNViewSettings vs;
        bool differentVersion = false;
        bool alignment = false;
        int dropped = -1;
        QCOMPARE(readPlanFile(doc, path, vs, differentVersion, alignment, nullptr, nullptr, {},
                              &dropped),
                 int(PlanReadOk));
        QCOMPARE(dropped, 0);
        const QPixmap &background = doc.floorPlanBackgroundImage().picture;
        QCOMPARE(background.size(), venue);
        QCOMPARE(background.toImage().pixelColor(venue.width() - 1, venue.height() - 1),
                 QColor(10, 120, 30));
        QCOMPARE(doc.imageCount(), 1);
        const MNPixmap *picture = doc.floorPlanImages().at(0)->pixmap();
        QVERIFY(picture);
        QCOMPARE(picture->size(), stage);
        QCOMPARE(picture->toImage().pixelColor(0, 0), QColor(200, 40, 40));
        if (path == first)
            QCOMPARE(writePlanFile(doc, second, vs, false, SavedBy), int(PlanWriteOk));
    }
}

// A picture past the plan's picture budget, or one that does not decode, is
// counted as left out and shown as a stand-in, but its element goes back
// into the next save as read, still shown by what showed it; with a budget
// large enough it opens at full size.
void TestPlanRoundTrip::picturesPastTheBudgetAreKept_data()
{
    QTest::addColumn<PictureKind>("kind");
    QTest::addColumn<QList<QByteArray>>("pictures");
    QTest::addColumn<qint64>("budget");
    // Left out on reading with the budget, the last ones of the file.
    QTest::addColumn<int>("dropped");
    QTest::addColumn<bool>("decodable");

    // 1500 x 1000 takes 6 MB decoded, its stand-in 1024 x 683 2.8 MB: a
    // budget of 10 MB takes one picture and one stand-in.
    const QSize large(1500, 1000);
    const QList<QByteArray> two { pngHex(large, QColor(200, 30, 30)),
                                  pngHex(large, QColor(30, 160, 60)) };
    const qint64 budget = qint64(10) << 20;
    QTest::newRow("guest pictures") << GuestPicture << two << budget << 1 << true;
    QTest::newRow("floor-plan pictures") << FloorPlanPicture << two << budget << 1 << true;
    QTest::newRow("textures") << Texture << two << budget << 1 << true;
    QTest::newRow("background") << Background << two.mid(0, 1) << (qint64(4) << 20) << 1 << true;
    QTest::newRow("stationery pictures") << StationeryPicture << two << budget << 1 << true;
    // The third finds no room for a scaled stand-in.
    QTest::newRow("no room left for a stand-in")
            << FloorPlanPicture << (two + QList<QByteArray> { pngHex(large, Qt::blue) }) << budget
            << 2 << true;
    // Alike as stand-ins, they are still two pictures.
    const QList<QByteArray> damaged { damagedHex(1), damagedHex(2) };
    QTest::newRow("damaged guest pictures") << GuestPicture << damaged << budget << 2 << false;
    QTest::newRow("damaged textures") << Texture << damaged << budget << 2 << false;
    QTest::newRow("damaged floor-plan pictures")
            << FloorPlanPicture << damaged << budget << 2 << false;
    QTest::newRow("damaged background") << Background << damaged.mid(0, 1) << budget << 1 << false;
}

void TestPlanRoundTrip::picturesPastTheBudgetAreKept()
{
    QFETCH(PictureKind, kind);
    QFETCH(QList<QByteArray>, pictures);
    QFETCH(qint64, budget);
    QFETCH(int, dropped);
    QFETCH(bool, decodable);

    const QByteArray text = planWithPictures(kind, pictures);
    const QString first = m_dir.filePath(QStringLiteral("pictures.mn"));
    {
        QFile file(first);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    const QString saved = m_dir.filePath(QStringLiteral("pictures-saved.mn"));
    const QString again = m_dir.filePath(QStringLiteral("pictures-again.mn"));

    MNDocument doc;
    int droppedPictures = -1;
    QCOMPARE(readWithBudget(doc, first, budget, droppedPictures), int(PlanReadOk));
    QCOMPARE(droppedPictures, dropped);
    const QList<ShownPicture> shown = shownPictures(doc, kind);
    QCOMPARE(shown.size(), pictures.size());
    for (int i = 0; i < shown.size(); ++i) {
        const bool left = i >= pictures.size() - dropped;
        QCOMPARE(shown.at(i).standIn, left);
        QVERIFY(!shown.at(i).picture.isNull());
        if (left)
            QVERIFY(qMax(shown.at(i).picture.width(), shown.at(i).picture.height()) <= 1024);
    }
    // Saved from a copy, as an undo snapshot holds the plan.
    MNDocument copy(doc);
    MNViewSettings vs;
    QCOMPARE(writePlanFile(copy, saved, vs, false, SavedBy), int(PlanWriteOk));

    // Each picture left out is back as the file had it.
    const QList<QDomElement> before = pictureElements(parsed(text), kind);
    const QList<QDomElement> after = pictureElements(parsed(readBytes(saved)), kind);
    QCOMPARE(after.size(), before.size());
    for (int i = pictures.size() - dropped; i < pictures.size(); ++i) {
        for (const char *name : { "name", "format", "data" })
            QCOMPARE(after.at(i).attribute(QLatin1String(name)),
                     before.at(i).attribute(QLatin1String(name)));
    }

    // Pictures shown at the size the file gives them, whatever the shape of
    // their stand-ins.
    if (kind == FloorPlanPicture) {
        const QString objects = QStringLiteral("floorplan_images");
        const QString object = QStringLiteral("floorplan_image");
        const QDomElement store =
                parsed(readBytes(saved)).documentElement().firstChildElement(objects);
        int count = 0;
        for (QDomElement e = store.firstChildElement(object); !e.isNull();
             e = e.nextSiblingElement(object), ++count) {
            QCOMPARE(e.attribute(QStringLiteral("size_across")), QStringLiteral("1.5"));
            QCOMPARE(e.attribute(QStringLiteral("size_down")), QStringLiteral("1"));
        }
        QCOMPARE(count, pictures.size());
    }

    // Read again with the same budget, the plan is written the same.
    {
        MNDocument reread;
        QCOMPARE(readWithBudget(reread, saved, budget, droppedPictures), int(PlanReadOk));
        QCOMPARE(droppedPictures, dropped);
        QCOMPARE(writePlanFile(reread, again, vs, false, SavedBy), int(PlanWriteOk));
        QCOMPARE(firstDifference(readBytes(saved), readBytes(again)), QString());
    }

    // With room enough, every picture shows at full size where it did.
    MNDocument full;
    QCOMPARE(readWithBudget(full, saved, -1, droppedPictures), int(PlanReadOk));
    QCOMPARE(droppedPictures, decodable ? 0 : dropped);
    const QList<ShownPicture> opened = shownPictures(full, kind);
    QCOMPARE(opened.size(), pictures.size());
    for (int i = 0; i < opened.size(); ++i) {
        QCOMPARE(opened.at(i).standIn, !decodable);
        if (!decodable)
            continue;
        const QImage expected = QImage::fromData(QByteArray::fromHex(pictures.at(i)), "PNG");
        QCOMPARE(opened.at(i).picture.size(), expected.size());
        QCOMPARE(opened.at(i).picture.toImage().pixelColor(expected.width() - 1, 0),
                 expected.pixelColor(expected.width() - 1, 0));
    }
}

MN_TEST_MAIN(TestPlanRoundTrip)
#include "tst_planroundtrip.moc"

void TestPlanRoundTrip::sameContentSeesWhatTheFileHolds_data()
{
    QTest::addColumn<QString>("plan");
    QTest::newRow("every element kind") << QString();
    QTest::newRow("stationery design") << QStringLiteral("plans/stationery_v23.mn");
}

// Whether an undo step changed the plan is decided by comparing contents.
// Every value the file holds is changed in turn: the plan read from it must
// differ from the original exactly when the file written from it does, so
// the comparison misses no value and sees no difference the file does not.
void TestPlanRoundTrip::sameContentSeesWhatTheFileHolds()
{
    QFETCH(QString, plan);

    MNDocument original;
    bool differentVersion = false;
    bool alignment = false;
    MNViewSettings vs;
    if (plan.isEmpty())
        buildFullPlan(original);
    else
        QCOMPARE(readPlanFile(original, testDataPath(plan), vs, differentVersion, alignment),
                 int(PlanReadOk));
    const QByteArray written = planFileText(original, MNViewSettings(), SavedBy);

    // Read from the text just written, the same plan compares equal.
    const QString path = m_dir.filePath(QStringLiteral("mutant.mn"));
    const auto readText = [&](const QByteArray &text, MNDocument &doc) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
            return false;
        file.close();
        MNViewSettings readVs;
        return readPlanFile(doc, path, readVs, differentVersion, alignment) == PlanReadOk;
    };
    MNDocument base;
    QVERIFY(readText(written, base));
    QVERIFY(original.sameContent(base));
    QVERIFY(base.sameContent(original));
    const QByteArray baseText = planFileText(base, MNViewSettings(), SavedBy);

    // Who wrote the plan and on which machine, and the plan's own identity,
    // are not its content, nor the stacking number the next new item takes
    // (undo leaves it as it is). The colours of values are handed out as
    // values are first shown, so they are compared where both plans have them
    // (rows of their own); the stationery design keeps the block it was read
    // from as it was (a value written another way stays so): rows of its
    // own. A fill's texture is its picture, whatever it is called.
    const QSet<QString> notContent { "version", "doc_id", "last_saved_by", "muid",
                                     "floorplan_next_z_order", "viz_colour", "texture" };
    static const QRegularExpression anyAttribute(QStringLiteral(R"re(\s(\w+)="([^"]*)")re"));
    const QString text = QString::fromUtf8(written);
    const qsizetype designStart = text.indexOf(QLatin1String("<stationery>"));
    const qsizetype designEnd = text.indexOf(QLatin1String("</stationery>"));
    QStringList missed;
    int changed = 0;
    QRegularExpressionMatchIterator it = anyAttribute.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const int lineStart = int(text.lastIndexOf(QLatin1Char('<'), match.capturedStart()));
        const QString element = text.mid(lineStart + 1).section(QLatin1Char(' '), 0, 0);
        // A position in plan units only sharpens the one in metres beside it.
        const bool twin = (match.captured(1) == QLatin1String("X")
                           || match.captured(1) == QLatin1String("Y"))
                && text.mid(lineStart, match.capturedStart() - lineStart + 200)
                           .contains(match.captured(1) + QLatin1String("_metres="));
        if (notContent.contains(element) || twin
            || (match.capturedStart() > designStart && match.capturedStart() < designEnd))
            continue;
        // Another value of the same kind: the first digit counted on, else a
        // letter added.
        QString value = match.captured(2);
        static const QRegularExpression digit(QStringLiteral("[0-9]"));
        const int at = int(value.indexOf(digit));
        if (at >= 0)
            value[at] = QChar(value.at(at) == QLatin1Char('9') ? '1' : value.at(at).unicode() + 1);
        else
            value += QLatin1Char('Z');
        QString mutantText = text;
        mutantText.replace(match.capturedStart(2), match.capturedLength(2), value);

        MNDocument mutant;
        if (!readText(mutantText.toUtf8(), mutant))
            continue;
        const bool fileDiffers = planFileText(mutant, MNViewSettings(), SavedBy) != baseText;
        changed += fileDiffers ? 1 : 0;
        if (fileDiffers == base.sameContent(mutant))
            missed << QStringLiteral("%1 %2=\"%3\" (file %4)")
                              .arg(element, match.captured(1), value,
                                   fileDiffers ? QStringLiteral("differs") : QStringLiteral("same"));
    }
    QVERIFY2(missed.isEmpty(), qPrintable(missed.join(QLatin1Char('\n'))));
    QVERIFY(changed > 0);
}
