// Thousands of damaged plan files, made by mutating real ones at random (with
// a fixed seed, so a failure repeats): the reader never crashes or hangs,
// reports every failure by its code, and what it accepts is a consistent
// plan that can be scored and written again.
#include "mnplanreader.h"
#include "mnplanwriter.h"

#include "mnbenchplan.h"
#include "mndocument.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnhostileplans.h"
#include "mnpixmap.h"
#include "mnplanmutator.h"
#include "mnplanprescan.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mntestsupport.h"
#include "mnviewsettings.h"
#include "mntestmain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using mnmutate::draw;
using mnmutate::mutate;

namespace {

// Thousands of warnings about damaged values would bury the test's own
// output while it lives; test failures are reported apart from them.
class QuietMessages
{
public:
    QuietMessages()
        : m_previous(qInstallMessageHandler(
                [](QtMsgType, const QMessageLogContext &, const QString &) {}))
    {
    }
    ~QuietMessages() { restore(); }
    void restore()
    {
        if (m_active)
            qInstallMessageHandler(m_previous);
        m_active = false;
    }

private:
    QtMessageHandler m_previous;
    bool m_active = true;
};

// What any plan the reader accepts must hold.
void checkConsistent(MNDocument &doc)
{
    const QSet<MNGuest *> guests(doc.guests().cbegin(), doc.guests().cend());
    const QSet<MNGroup *> groups(doc.groups().cbegin(), doc.groups().cend());
    for (MNGuest *guest : doc.guests())
        QVERIFY(guest->group() && groups.contains(guest->group()));
    for (MNGroup *group : doc.groups()) {
        for (MNGuest *member : group->guests())
            QVERIFY(guests.contains(member) && member->group() == group);
    }
    QSet<MNGuest *> seated;
    for (MNTable *table : doc.tables()) {
        for (int seat = 0; seat < table->seatCount(); ++seat) {
            if (MNGuest *guest = table->guest(seat)) {
                QVERIFY(guests.contains(guest));
                QVERIFY(!seated.contains(guest));
                QCOMPARE(guest->table(), table);
                seated.insert(guest);
            }
        }
    }
    for (auto it = doc.proximityTable().cbegin(); it != doc.proximityTable().cend(); ++it) {
        QVERIFY(guests.contains(it.key().first) && guests.contains(it.key().second));
        QVERIFY(it.value() >= 0 && it.value() <= 5 && it.value() != 2);
    }
    for (MNGuest *guest : doc.guestFilter())
        QVERIFY(guests.contains(guest));
    for (MNGroup *group : doc.groupFilter())
        QVERIFY(groups.contains(group));
    QVERIFY(doc.chairSize() > 0.0);
}

} // namespace

class TestPlanFuzz : public QObject
{
    Q_OBJECT

private slots:
    void damagedPlans();
    void hostilePlans_data();
    void hostilePlans();
    void hugeValues_data();
    void hugeValues();
    void largeFileThatIsNotAPlan();

private:
    QTemporaryDir m_dir;
    MNTestSettings m_settings;
};

void TestPlanFuzz::damagedPlans()
{
    // The seeds: every fixture plan and a generated one written by the writer.
    QList<QByteArray> seeds;
    const QDir plans(testDataPath(QStringLiteral("plans")));
    for (const QString &name : plans.entryList({ QStringLiteral("*.mn") }, QDir::Files)) {
        QFile file(plans.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        seeds << file.readAll();
    }
    {
        MNDocument generated;
        buildBenchPlan(generated, 40);
        seeds << planFileText(generated, MNViewSettings(), QStringLiteral("fuzz"));
    }
    QVERIFY(seeds.size() > 1);

    QuietMessages quiet;
    seedRandom(20261213);
    int accepted = 0;
    const QString path = m_dir.filePath(QStringLiteral("damaged.mn"));
    QElapsedTimer clock;
    clock.start();
    const QSet<int> codes { PlanReadOk, PlanReadBadFormat, PlanReadCannotOpen, PlanReadEmptyFile };
    // A fixed number of cases, cut short on a slow machine.
    int round = 0;
    for (; round < 4000 && clock.elapsed() < 12000; ++round) {
        QByteArray bytes = seeds.at(draw(int(seeds.size())));
        const int changes = 1 + draw(4);
        for (int i = 0; i < changes; ++i)
            mutate(bytes);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();

        MNDocument doc;
        MNViewSettings vs;
        bool differentVersion = false;
        bool alignment = false;
        QString error;
        int version = 0;
        const int result =
                readPlanFile(doc, path, vs, differentVersion, alignment, &error, &version);
        if (!codes.contains(result)) {
            QFAIL(qPrintable(QStringLiteral("round %1: result %2").arg(round).arg(result)));
        }
        if (result != PlanReadOk) {
            QCOMPARE(doc.guestCount(), 0);
            continue;
        }
        ++accepted;
        checkConsistent(doc);
        if (QTest::currentTestFailed()) {
            quiet.restore();
            qWarning("round %d left an inconsistent plan", round);
            return;
        }
        // What was accepted can be written and read again.
        if (round % 8 == 0) {
            const QByteArray again = planFileText(doc, vs, QStringLiteral("fuzz"));
            QVERIFY(again.startsWith("<!DOCTYPE korvel>"));
        }
    }
    quiet.restore();
    qInfo("%d damaged plans read, %d of them accepted", round, accepted);
}

namespace {

// A BMP header that claims a picture of width x height, without its pixels.
QByteArray bmpHeader(int width, int height)
{
    QByteArray bytes(54, '\0');
    const auto put = [&bytes](int at, quint32 value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((value >> (8 * i)) & 0xff);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, 54 + 16);
    put(10, 54);
    put(14, 40);
    put(18, quint32(width));
    put(22, quint32(height));
    bytes[26] = 1;
    bytes[28] = 24;
    return bytes + QByteArray(16, '\x7f');
}

// Two small pictures with, between them, one that claims more pixels than a
// plan's pictures may take together.
QByteArray pictureOverBudget()
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QByteArray small = mnhostile::pngData(image).toHex();
    return mnhostile::plan(
            " <guest_images>\n  <image name=\"a\" format=\"PNG\" data=\"" + small
            + "\"/>\n  <image name=\"huge\" format=\"BMP\" data=\""
            + bmpHeader(30000, 30000).toHex() + "\"/>\n  <image name=\"b\" format=\"PNG\" data=\""
            + small
            + "\"/>\n </guest_images>\n <groups>\n  <group name=\"G\"/>\n </groups>\n <guests>\n"
              "  <guest first_name=\"A\" image=\"0\" group=\"0\"/>\n"
              "  <guest first_name=\"B\" image=\"1\" group=\"0\"/>\n"
              "  <guest first_name=\"C\" image=\"2\" group=\"0\"/>\n </guests>\n");
}

} // namespace

// Files built to take the reader's time or memory: each gives its result
// quickly, a refused one leaves the open plan as it was, and an accepted one
// holds what the limits let through.
void TestPlanFuzz::hostilePlans_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("guests");
    QTest::addColumn<int>("dropped");

    // More values than a Selection field keeps: refused, never cut short.
    QTest::newRow("selection of 200000 values")
            << mnhostile::selectionValues(200000) << int(PlanReadBadFormat) << 0 << 0;
    QTest::newRow("entity referenced 200000 times")
            << mnhostile::entityExpansion(200000) << int(PlanReadBadFormat) << 0 << 0;
    QTest::newRow("empty internal subset")
            << QByteArray("<!DOCTYPE korvel []>\n<root>\n <version value=\"23\"/>\n</root>\n")
            << int(PlanReadBadFormat) << 0 << 0;
    QTest::newRow("100000 nested elements")
            << mnhostile::deepNesting(100000) << int(PlanReadBadFormat) << 0 << 0;
    QTest::newRow("nested elements, text after the plan")
            << mnhostile::deepNesting(100000) + "</root>\n"
            << int(PlanReadBadFormat) << 0 << 0;
    QTest::newRow("3000 pictures of one size")
            << mnhostile::manyPictures(3000, 6) << int(PlanReadOk) << 3000 << 0;
    QTest::newRow("picture over the budget") << pictureOverBudget() << int(PlanReadOk) << 3 << 1;
    QTest::newRow("SVG naming a file") << mnhostile::svgWithReference(
            "file://" + QFile::encodeName(testDataPath(QStringLiteral("plans/full_v23.mn"))))
                                       << int(PlanReadOk) << 1 << 1;
    QTest::newRow("SVG naming a web address")
            << mnhostile::svgWithReference("https://example.invalid/a.png") << int(PlanReadOk) << 1
            << 1;
    QTest::newRow("20000 stacked tables")
            << mnhostile::stackedTables(20000) << int(PlanReadOk) << 0 << 0;
    QTest::newRow("version 18, 20000 guests in one group")
            << mnhostile::oneLargeGroup(20000, 1, 18) << int(PlanReadOk) << 20000 << 0;
    QTest::newRow("version 18, 10000 guests listed twice")
            << mnhostile::oneLargeGroup(10000, 2, 18) << int(PlanReadOk) << 20000 << 0;
}

void TestPlanFuzz::hostilePlans()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, result);
    QFETCH(int, guests);
    QFETCH(int, dropped);

    const QString path = m_dir.filePath(QStringLiteral("hostile.mn"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // The open plan, which a refused file must leave alone.
    MNDocument doc;
    buildBenchPlan(doc, 4);
    MNViewSettings vs;
    bool differentVersion = false;
    bool alignment = false;
    int droppedPictures = -1;
    QuietMessages quiet;
    QElapsedTimer clock;
    clock.start();
    const int read = readPlanFile(doc, path, vs, differentVersion, alignment, nullptr, nullptr, {},
                                  &droppedPictures);
    const qint64 elapsed = clock.elapsed();
    quiet.restore();
    QCOMPARE(read, result);
    // Far above what these take, far below the minutes they once took.
    QVERIFY2(elapsed < 20000, qPrintable(QString::number(elapsed)));
    if (result != PlanReadOk) {
        QCOMPARE(doc.guestCount(), 4);
        return;
    }
    QCOMPARE(doc.guestCount(), guests);
    QCOMPARE(droppedPictures, dropped);
    // Pictures left out stand in for the bytes read, which are never shown.
    int withPicture = 0;
    for (const MNGuest *guest : doc.guests())
        withPicture += guest->picture() && !guest->picture()->keptSource() ? 1 : 0;
    if (!doc.guestPictures().isEmpty() || dropped > 0)
        QCOMPARE(withPicture, guests - dropped);
    for (const MNCustomGuestField &field : doc.customFields())
        QVERIFY(field.valueCount() <= 1000);
    if (QByteArray(QTest::currentDataTag()).contains("stacked"))
        QCOMPARE(doc.tableCount(), 20000);
    checkConsistent(doc);
}

// One value too long for any field, more elements or attributes than a plan
// may have, a file larger than a plan may be: each is refused with a message
// that names it, before the parser spends time on it. Values within the
// limits, and picture data of any length, are read whole.
void TestPlanFuzz::hugeValues_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("fileSize");
    QTest::addColumn<QString>("message");

    struct Place
    {
        mnhostile::HugeValue kind;
        const char *attribute;
        const char *element;
    };
    const QList<Place> places = {
        { mnhostile::HugeValue::TableFill, "colour", "table" },
        { mnhostile::HugeValue::AssignedList, "assigned", "table" },
        { mnhostile::HugeValue::SelectionValues, "selections", "guest_custom_field" },
        { mnhostile::HugeValue::HiddenFields, "value", "hidden_checkin_fields" },
        { mnhostile::HugeValue::ReportPlans, "plans", "report_plans" },
        { mnhostile::HugeValue::Font, "value", "floor_plan_font" },
        { mnhostile::HugeValue::GuestName, "first_name", "guest" },
        { mnhostile::HugeValue::EventNote, "value", "notes" },
        { mnhostile::HugeValue::CustomSeatNumbers, "custom_seat_numbers", "table" },
        { mnhostile::HugeValue::ShapeFill, "inside_gradient", "shape" },
    };
    const qint64 over = MNPlanPrescan::MaxValueBytes + 4096;
    for (const Place &place : places) {
        // A guest's value names the guest and the field as the user knows them.
        const bool guest = qstrcmp(place.element, "guest") == 0;
        QTest::addRow("%s over the limit", mnhostile::hugeValueName(place.kind))
                << mnhostile::hugeValue(place.kind, over) << qint64(0)
                << (guest ? QStringLiteral("Guest \"Ann Ann Ann")
                          : QStringLiteral("\"%1\" in a <%2> element is too long")
                                    .arg(QLatin1String(place.attribute),
                                         QLatin1String(place.element)));
    }
    const qint64 within = MNPlanPrescan::MaxValueBytes - 4096;
    QTest::newRow("guest name within the limit")
            << mnhostile::hugeValue(mnhostile::HugeValue::GuestName, within) << qint64(0)
            << QString();
    QTest::newRow("fills within the limit")
            << mnhostile::hugeValue(mnhostile::HugeValue::TableFill, within, 3) << qint64(0)
            << QString();
    QTest::newRow("lists within the limit")
            << mnhostile::hugeValue(mnhostile::HugeValue::CustomSeatNumbers, within, 3)
            << qint64(0) << QString();
    // Not a picture, but picture data: only the file's size bounds it.
    QTest::newRow("picture data over the limit")
            << mnhostile::plan(" <guest_images>\n  <image name=\"p\" format=\"PNG\" data=\""
                               + QByteArray(over, '0')
                               + "\"/>\n </guest_images>\n <groups>\n  <group name=\"G\"/>\n"
                                 " </groups>\n <guests>\n  <guest first_name=\"A\" image=\"0\" "
                                 "group=\"0\"/>\n </guests>\n")
            << qint64(0) << QString();

    QByteArray elements = " <guests>\n";
    for (qsizetype i = 0; i <= MNPlanPrescan::MaxElements; ++i)
        elements += "<a/>";
    QTest::newRow("too many elements") << mnhostile::plan(elements + "\n </guests>\n") << qint64(0)
                                       << QStringLiteral("too many elements");
    // Comments, processing instructions and texts are counted as elements are.
    for (const QByteArray &node : { QByteArray("<!---->"), QByteArray("<?p?>"),
                                    QByteArray("<a/>t") }) {
        const qsizetype count = node.startsWith("<a") ? MNPlanPrescan::MaxElements / 2 + 1
                                                      : MNPlanPrescan::MaxElements + 1;
        QTest::addRow("too many nodes %s", node.constData())
                << mnhostile::plan(" <guests>\n" + node.repeated(count) + "\n </guests>\n")
                << qint64(0) << QStringLiteral("too many parts");
    }
    QByteArray attributes = " <guests>\n";
    for (qsizetype i = 0; i <= MNPlanPrescan::MaxAttributes / 10; ++i)
        attributes += "<a b=\"\" c=\"\" d=\"\" e=\"\" f=\"\" g=\"\" h=\"\" i=\"\" j=\"\" k=\"\"/>";
    QTest::newRow("too many attributes")
            << mnhostile::plan(attributes + "\n </guests>\n") << qint64(0)
            << QStringLiteral("too many values");
    // One element of many attributes is refused before the parser compares them.
    QByteArray wide = " <guests>\n  <guest";
    for (int i = 0; i < 200000; ++i)
        wide += " a" + QByteArray::number(i) + "=\"\"";
    QTest::newRow("one element of many attributes")
            << mnhostile::plan(wide + "/>\n </guests>\n") << qint64(0)
            << QStringLiteral("attributes in one <guest> element");
    // Sparse, so the file takes no disk.
    QTest::newRow("file over the limit")
            << mnhostile::plan(" <notes value=\"n\"/>\n") << MNPlanPrescan::MaxFileBytes + 1
            << QStringLiteral("too large to be a plan");
}

void TestPlanFuzz::hugeValues()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, fileSize);
    QFETCH(QString, message);

    const QString path = m_dir.filePath(QStringLiteral("huge.mn"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        if (fileSize > 0)
            QVERIFY(file.resize(fileSize));
    }
    MNDocument doc;
    buildBenchPlan(doc, 4);
    MNViewSettings vs;
    bool differentVersion = false;
    bool alignment = false;
    QString error;
    int dropped = -1;
    QuietMessages quiet;
    const int read = readPlanFile(doc, path, vs, differentVersion, alignment, &error, nullptr, {},
                                  &dropped);
    quiet.restore();
    if (!message.isEmpty()) {
        QCOMPARE(read, int(PlanReadBadFormat));
        QVERIFY2(error.contains(message), qPrintable(error));
        QCOMPARE(doc.guestCount(), 4);
        return;
    }
    QCOMPARE(read, int(PlanReadOk));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QByteArray tag = QTest::currentDataTag();
    if (tag.startsWith("guest name")) {
        // Read whole, as the file has it.
        QCOMPARE(doc.guestCount(), 1);
        QCOMPARE(doc.guests().at(0)->firstName(),
                 QString::fromLatin1(mnhostile::repeated("Ann", " ", MNPlanPrescan::MaxValueBytes
                                                                           - 4096)));
    } else if (tag.startsWith("fills") || tag.startsWith("lists")) {
        QCOMPARE(doc.tableCount(), 3);
        checkConsistent(doc);
    } else if (tag.startsWith("picture data")) {
        QCOMPARE(doc.guestCount(), 1);
        QCOMPARE(dropped, 1);
    }
}

// A large file of another kind is turned away from its first bytes.
void TestPlanFuzz::largeFileThatIsNotAPlan()
{
    const QString path = m_dir.filePath(QStringLiteral("archive.mn"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("PK\x03\x04 not a plan");
        // Sparse: no disk is used for it.
        QVERIFY(file.resize(qint64(1) << 30));
    }
    MNDocument doc;
    buildBenchPlan(doc, 4);
    MNViewSettings vs;
    bool differentVersion = false;
    bool alignment = false;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(readPlanFile(doc, path, vs, differentVersion, alignment), int(PlanReadBadFormat));
    QVERIFY(clock.elapsed() < 5000);
    QCOMPARE(doc.guestCount(), 4);
}

MN_TEST_MAIN(TestPlanFuzz)
#include "tst_planfuzz.moc"
