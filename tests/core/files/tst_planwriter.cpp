/*
 * Checks the plan writer from two sides: the text it makes of a document built in memory, and what
 * writePlanFile() does to the file on disk, the document's state and its signals when a save
 * succeeds, is refused or fails. Tests of the text go through writeText() and mostly look at the
 * result as XML through parseRoot(). Tests of saving work in a temporary folder and compare the
 * file's bytes before and after. The limits tried are those of the reader, so some tests also read
 * the written file back. One settings object, made in initTestCase(), is shared by the tests; the
 * documents are built afresh in each.
 */
#include "mncontact.h"
#include "mncustomvalues.h"
#include "mndocument.h"
#include "mnfloorplanobjects.h"
#include "mngradient.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnplanreader.h"
#include "mnguestproperty.h"
#include "mnpixmap.h"
#include "mnplanbuilder.h"
#include "mnplanfixture.h"
#include "mnplanprescan.h"
#include "mnplanwriter.h"
#include "mntable.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mnviewsettings.h"
#include "mnxmldocument.h"
#include "mnxmlscan.h"
#include "mntestmain.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QHashSeed>
#include <QImage>
#include <QLocale>
#include <QMap>
#include <QPainter>
#include <QReadWriteLock>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// fileLayout() looks for this text in its percent-encoded form, so the two have to change
// together.
const QString savedBy = QStringLiteral("Tester with Mensaro on Linux");

// The document is not const because writing may change it: guest pictures no longer used are
// dropped and textures of table fills are stored, as picturesAndTextures() checks. Default view
// settings keep the result comparable between calls.
QByteArray writeText(MNDocument &doc)
{
    return planFileText(doc, MNViewSettings(), savedBy);
}

// A text that does not parse is only warned of here; it is the caller's checks on the returned
// element that have to fail.
QDomElement parseRoot(const QByteArray &text)
{
    static QDomDocument dom; // keeps the returned element alive
    // The one document is shared by all calls, and this drops the tree of the previous text.
    // Finish with one root and its elements before parsing another text.
    dom = QDomDocument();
    QString error;
    int line = 0;
    int column = 0;
    // The false turns namespace processing off, so elements are found by the plain tag names in
    // the text.
    if (!dom.setContent(text, false, &error, &line, &column))
        qWarning("parse error %s at %d:%d", qPrintable(error), line, column);
    return dom.documentElement();
}

// Direct children only, in the order of the text. An empty tag matches elements of any name, which
// is how tests count all entries of a container. A null parent gives an empty list, so a missing
// container looks like an empty one here.
QList<QDomElement> writtenChildElements(const QDomElement &parent, const QString &tag = QString())
{
    QList<QDomElement> list;
    for (QDomElement e = parent.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag))
        list.append(e);
    return list;
}

// Gives a null element when root has no such child. Where the difference between missing and empty
// matters, test isNull() before counting children.
QDomElement container(const QDomElement &root, const QString &tag)
{
    return root.firstChildElement(tag);
}

// A missing or unreadable file and an empty one both give an empty array. Tests that compare bytes
// before and after therefore first check that the earlier bytes are not empty.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A small plan saved at path before a refused write, and its bytes; empty
// if it could not be written.
QByteArray writeEarlierPlan(const QString &path)
{
    // A document of its own, so that the one under test keeps its path and its changed flag until
    // the write being tested.
    MNDocument earlier;
    buildSmallPlan(earlier);
    if (writePlanFile(earlier, path, MNViewSettings(), true, savedBy) != PlanWriteOk)
        return QByteArray();
    // Read back from disk instead of taken from planFileText(), so the later comparison is with
    // what the file really held.
    return fileBytes(path);
}

// Replaces what the file held. The data is flushed when the QFile is destroyed on return, so the
// caller may read the file straight afterwards.
bool writeRawBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A white square with its top left quarter in the given colour: at size 8 the coloured part is
// pixels 0 to 3 each way. Different colours give different pixel data, so the pictures in a test
// are told apart by content as well as by name.
MNPixmap writerPicture(const QColor &colour, const QString &name, int size = 8)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(0, 0, size / 2, size / 2, colour);
    // The painter must have finished with the image before its pixels are read for the pixmap.
    painter.end();
    return pixmapFromImage(image, name, QStringLiteral("PNG"));
}

// Tests rely on the order of these calls: seats, proximities and filters in the file name a guest
// by the index in the document's list, so the first guest added is written as 0. Without a group
// the guest stays outside all groups.
MNGuest *addGuest(MNDocument &doc, const QString &first, MNGroup *group = nullptr,
                  const MNPixmap &pic = MNPixmap(), const QString &notes = QString())
{
    return MNPlanBuilder(doc)
            .guest(first, QStringLiteral("Test"))
            .gender(MNGuest::Male)
            .notes(notes)
            .picture(pic)
            .rsvp(MNGuest::RsvpAccepted)
            .group(group)
            .add();
}

// The position is fixed because the tests know what it becomes: 167 and 334 are written as 1 and 2
// metres. Custom seat numbers are switched on just by passing a list that is not empty.
MNTable *addTable(MNDocument &doc, int shape, const QString &name, int across, int down,
                  const QList<MNSection> &sections = {}, const MNGradient &fill = MNGradient(),
                  const QStringList &customNumbers = {})
{
    return MNPlanBuilder(doc)
            .table(name, across)
            .shape(shape)
            .seats(across, down)
            .sections(sections)
            .at(167, 334)
            .z(1.0)
            .customSeatNumbers(customNumbers, !customNumbers.isEmpty())
            .spaceSeatsEvenly(false)
            .colour(fill)
            .add();
}

// Keeps the process's file-size limit low for its lifetime, so writes past
// it fail as on a full disk.
class FileSizeLimit
{
public:
    // The limit holds for each file the whole process writes, not just the plan, so keep the
    // object's scope down to the write being tested. Check ok() before trusting the outcome.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        // By default the system ends a process with SIGXFSZ when it writes past the limit.
        // Ignored, the signal does nothing and the write call fails with an error, which is what
        // the writer is meant to meet.
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        // Only the soft limit is lowered. The hard limit stays, since a process without special
        // rights could not raise that again in the destructor.
        limit.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // The limit goes back before the handler. In the other order a write in between could meet the
    // low limit with the default action restored and end the process.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    // False when the limit could not be lowered. A test that went on regardless would see an
    // ordinary successful save.
    bool ok() const { return m_ok; }

private:
    rlimit m_previous {};
    // What std::signal() returned, kept so that a handler set by someone else comes back
    // afterwards.
    void (*m_previousHandler)(int) = nullptr;
    bool m_ok = false;
};

// What the reader's limits count in the file written for doc.
struct WrittenCounts
{
    // Start tags, the root's own included.
    qsizetype elements = 0;
    qsizetype attributes = 0;
    // Of each guest element, in the order written.
    QList<qsizetype> guestAttributes;
};

// Writes the whole plan to memory and counts with a stream reader, so no tree is built for plans
// of hundreds of thousands of elements. Each call costs a full write, so it is not something to
// call per guest in a loop.
WrittenCounts countWritten(MNDocument &doc)
{
    WrittenCounts counts;
    QXmlStreamReader reader(writeText(doc));
    while (!reader.atEnd()) {
        // The document type, line breaks and end tags carry nothing the limits count.
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        ++counts.elements;
        // The attributes belong to the current start tag, so they must be taken before the next
        // readNext().
        const qsizetype own = reader.attributes().size();
        counts.attributes += own;
        if (reader.name() == QLatin1String("guest"))
            counts.guestAttributes << own;
    }
    return counts;
}

// The slot says which entry of a guest's value list belongs to the field. It is independent of the
// field's place in the list of fields, which the "custom value" plan makes use of.
MNCustomGuestField textField(const QString &name, int slot)
{
    return MNCustomGuestField(MNGuestProperty::Text, name, {}, QString(), QString(), 1.0, slot);
}

// Added last, so tests find this guest with guests().constLast(). The full name also appears in
// the refusals that planTheReaderWouldRefuseIsNotWritten() expects. The values are given in slot
// order.
MNGuest *addVera(MNDocument &doc, const QString &special = QString(),
                 const QList<QVariant> &values = {}, MNGroup *group = nullptr)
{
    return MNPlanBuilder(doc)
            .guest(QStringLiteral("Vera"), QStringLiteral("Long"))
            .special(special)
            .customValues(values)
            .group(group)
            .add();
}

// The small plan grown to a limit of the reader (over 0) or one past it
// (over 1): the length of a value, the elements, the attributes, or the
// attributes of one guest.
void buildPlanAtLimit(MNDocument &doc, const QString &kind, int over)
{
    buildSmallPlan(doc);
    if (kind == QLatin1String("value")) {
        // The letter is written as it stands, one byte each, so the number of characters is also
        // the stored length that the limit is on. With over at 1 the value is a single byte too
        // long.
        addVera(doc, QString(MNPlanPrescan::MaxValueBytes + over, QLatin1Char('s')));
    } else if (kind == QLatin1String("custom value")) {
        // The fields stand in the opposite order to their slots: the long text is entry 0 of the
        // values and so belongs to "Speech", the second field. A refusal that took the field's
        // place in the list for its slot would blame "Town".
        doc.setCustomFields({ textField(QStringLiteral("Town"), 1),
                              textField(QStringLiteral("Speech"), 0) },
                            {}, false);
        addVera(doc, QString(),
                { QString(MNPlanPrescan::MaxValueBytes + over, QLatin1Char('s')),
                  QStringLiteral("Leeds") });
    } else if (kind == QLatin1String("elements")) {
        // Each entry of the guest filter is an element of one attribute.
        const qsizetype entries = MNPlanPrescan::MaxElements + over - countWritten(doc).elements;
        // The same guest is listed again and again, and the sum relies on each repeat being
        // written as an element. The filter's own container is written even when empty, so it is
        // already in the count taken before and does not push the total one too far.
        doc.setGuestFilter(QList<MNGuest *>(entries, doc.guests().constFirst()));
    } else if (kind == QLatin1String("attributes")) {
        // Guests of 200 custom values come near; filter entries (one
        // attribute each) make up the rest.
        constexpr int Fields = 200;
        QList<MNCustomGuestField> fields;
        // Field n has slot n, so the values need no particular order.
        for (int slot = 0; slot < Fields; ++slot)
            fields << textField(QStringLiteral("Field %1").arg(slot), slot);
        doc.setCustomFields(fields, {}, false);
        // Empty values are still written as attributes, so they raise the count while adding few
        // bytes. Long ones would bring the plan near the size limit of the file instead.
        const QList<QVariant> values(Fields, QString());
        // Every guest in a group, as the program makes them (the reader
        // puts one without into a group, which it is then written with).
        MNGroup *longs = MNPlanBuilder(doc).group(QStringLiteral("Longs"));
        for (MNGuest *guest : doc.guests()) {
            if (!guest->group())
                doc.moveGuestToGroup(longs, guest);
        }
        const qsizetype before = countWritten(doc).attributes;
        // One guest is added as a sample, and the difference between the two counts is what a
        // guest costs. Counting the real text keeps this right when the writer gains or loses a
        // guest attribute.
        addVera(doc, QString(), values, longs);
        const qsizetype perGuest = countWritten(doc).attributes - before;
        // The total the plan must reach exactly, so that one more or less decides between written
        // and refused.
        const qsizetype target = MNPlanPrescan::MaxAttributes + over;
        doc.beginSignalBlock();
        // Two guests fewer than would fit, the sample already being one of the plan, so that the
        // filter has room to make up the rest. If a guest cost 230 attributes and 999,000 were to
        // be filled, 4,343 would fit, the loop would add 4,341, and with the sample 340 attributes
        // would be left for the filter.
        for (qsizetype n = (target - before) / perGuest - 2; n > 0; --n)
            addVera(doc, QString(), values, longs);
        doc.endSignalBlock();
        // Counted afresh, not worked out from perGuest, so the number of entries is exact even if
        // guests should differ in their attributes.
        const qsizetype entries = target - countWritten(doc).attributes;
        QVERIFY(entries >= 0);
        doc.setGuestFilter(QList<MNGuest *>(entries, doc.guests().constFirst()));
    } else if (kind == QLatin1String("guest values")) {
        // One guest takes one value for each field, so the number of fields is what brings a
        // single guest element to its limit of attributes.
        const qsizetype values = MNPlanMaxCustomFields + over;
        QList<MNCustomGuestField> fields;
        for (int slot = 0; slot < values; ++slot)
            fields << textField(QStringLiteral("Field %1").arg(slot), slot);
        doc.setCustomFields(fields, {}, false);
        addVera(doc, QString(), QList<QVariant>(values, QString()));
    }
}

} // namespace

// Qt Test runs the private slots as tests in the order declared here. A slot ending in _data
// supplies the rows for the test of the same name, and initTestCase() runs once before them all.
class tst_PlanWriter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fileLayout();
    void rootChildrenInFormatOrder();
    void tablesSeatsAndProximities();
    void guestsAndGroups();
    void customFieldsAndCommaLists();
    void picturesAndTextures();
    void emptyPlanWritesEveryContainer();
    void samePlanSameBytes();
    void saveMarksPlanSaved();
    void copyLeavesPathAndFlag();
    void failedWriteKeepsEarlierFile_data();
    void failedWriteKeepsEarlierFile();
    void planTheReaderWouldRefuseIsNotWritten_data();
    void planTheReaderWouldRefuseIsNotWritten();
    void planPastTheFileSizeIsRefusedWithItsSize_data();
    void planPastTheFileSizeIsRefusedWithItsSize();
    void unpairedSurrogatesAreWrittenAsReplacementAndSaid_data();
    void unpairedSurrogatesAreWrittenAsReplacementAndSaid();
    void unwritableTargets();
    void replacedPlanKeepsGroupAndMode();
    void concurrentWriteRefused();

private:
    // Lives as long as the test object. fileLayout() asks its store for the installation id that
    // the plan's muid must equal.
    std::unique_ptr<MNTestSettings> m_settings;
};

void tst_PlanWriter::initTestCase()
{
    m_settings = std::make_unique<MNTestSettings>();
}

// Works on the raw text first, because a parser would hide what is checked here: line ends,
// indentation, encoding and the missing XML declaration.
void tst_PlanWriter::fileLayout()
{
    MNDocument doc;
    buildSmallPlan(doc);
    // The name holds a blank, an ampersand and an apostrophe, which must come out as %20, %26 and
    // %27.
    doc.setEventInfo(QStringLiteral("Ann & Bob's wedding"), QStringLiteral("Hall"),
                     QDate(2026, 12, 13), QString());
    const QByteArray text = writeText(doc);

    // The document type, the root and the version have to stand at the very start, in this order.
    QVERIFY(text.startsWith("<!DOCTYPE korvel>\n<root>\n <version value=\"23\"/>\n"));
    QVERIFY(!text.contains("<?xml"));

    // One element per line, every attribute value percent-encoded (so the file is ASCII).
    static const QRegularExpression line(
            QStringLiteral("^ *</?[A-Za-z0-9_]+( [A-Za-z0-9_]+=\"[A-Za-z0-9._~%-]*\")*/?>$"));
    // Splitting a text that ends in a line break leaves an empty last piece, "a\\n" giving "a" and
    // "". The next check thus proves that the last line is ended, and the loop stops short of that
    // piece.
    const QList<QByteArray> lines = text.split('\n');
    QCOMPARE(lines.last(), QByteArray());
    for (int i = 0; i + 1 < lines.size(); ++i) {
        const QString l = QString::fromLatin1(lines.at(i));
        if (i == 0)
            continue; // the document type
        QVERIFY2(line.match(l).hasMatch(), qPrintable(l));
    }
    // This also covers the document type line, which the pattern skipped. The cast matters: where
    // char is signed, a byte such as 0xC3 would be negative and pass the comparison.
    for (char c : text)
        QVERIFY(uchar(c) < 0x80);

    // One space per level.
    QVERIFY(text.contains("\n <guests>\n  <guest "));
    QVERIFY(text.contains("\n <last_saved_by value=\"Tester%20with%20Mensaro%20on%20Linux\"/>\n"));
    QVERIFY(text.contains("\n <event value=\"Ann%20%26%20Bob%27s%20wedding\"/>\n"));
    QVERIFY(text.contains("\n <date value=\"Sun%20Dec%2013%202026\"/>\n"));
    QVERIFY(text.contains("\n <chair_size value=\"0.87\"/>\n"));
    // An empty value is an element without attributes.
    QVERIFY(text.contains("\n <notes/>\n"));

    // The id is this installation's, never the machine's.
    const QDomElement root = parseRoot(text);
    // childValue() reads the value attribute of a child of the root, the form in which the plain
    // settings are written.
    const QString muid = MNXMLDocument::childValue(root, QStringLiteral("muid"));
    QVERIFY(!muid.isEmpty());
    QCOMPARE(muid, m_settings->store()->installationId());
    QCOMPARE(MNXMLDocument::childValue(root, QStringLiteral("doc_id")), doc.id());
    QCOMPARE(doc.id().size(), 11);
}

// Compares the tag names below the root in three runs: the header from the start, the appearance
// from print_orientation on, and the containers up to the end. A new root element therefore needs
// its place in one of the lists, unless it belongs to the view state between header and
// appearance, of which only the presence is checked.
void tst_PlanWriter::rootChildrenInFormatOrder()
{
    MNDocument doc;
    buildSmallPlan(doc);
    // Shown once, the colour keys have their place among the containers.
    doc.floorPlanColourKey();
    doc.korvelColourKey();
    const QDomElement root = parseRoot(writeText(doc));
    QStringList names;
    for (const QDomElement &e : writtenChildElements(root))
        names << e.tagName();

    const QStringList header { "version",
                               "doc_id",
                               "last_saved_by",
                               "muid",
                               "event",
                               "venue",
                               "date",
                               "fixed_cost",
                               "adult_cost",
                               "child_cost",
                               "notes",
                               "room_x_size",
                               "room_y_size",
                               "chair_size",
                               "units",
                               "draw_grid_on",
                               "print_grid_on",
                               "snap_grid_on",
                               "draw_grid_size",
                               "snap_grid_size",
                               "floor_plan_custom_name_format",
                               "table_plan_custom_name_format" };
    QCOMPARE(names.mid(0, header.size()), header);

    // The selection colours follow the palette here, so they are left out.
    const QStringList appearance { "print_orientation",
                                   "floorplan_colour_seats",
                                   "floorplan_colour_seats_edge",
                                   "floorplan_colour_tables",
                                   "floorplan_colour_tables_edge",
                                   "floorplan_colour_inside",
                                   "floorplan_colour_outside",
                                   "floorplan_colour_seats_text",
                                   "floorplan_colour_table_text",
                                   "floor_plan_table_font",
                                   "floor_plan_seat_font",
                                   "floorplan_next_z_order",
                                   "korvel_colour_seats",
                                   "korvel_colour_seats_edge",
                                   "korvel_colour_tables",
                                   "korvel_colour_tables_edge",
                                   "korvel_colour_inside",
                                   "korvel_colour_seats_text",
                                   "korvel_colour_table_text",
                                   "table_plan_table_font",
                                   "table_plan_seat_font",
                                   "korvel_legend_colour",
                                   "korvel_legend_font",
                                   "table_chart_font",
                                   "table_chart_colour_text",
                                   "table_chart_colour_background",
                                   "table_chart_header",
                                   "table_chart_footer",
                                   "guest_chart_font",
                                   "guest_chart_colour_text",
                                   "guest_chart_colour_background",
                                   "guest_chart_header",
                                   "guest_chart_footer",
                                   "vdu_chart_title_text",
                                   "vdu_chart_title_font",
                                   "vdu_chart_title_colour",
                                   "vdu_chart_footer_text",
                                   "vdu_chart_footer_font",
                                   "vdu_chart_footer_colour" };
    // indexOf() gives -1 when the element is missing, and the check below then fails before the
    // index is used.
    const int start = int(names.indexOf(QStringLiteral("print_orientation")));
    QVERIFY(start > header.size()); // the view state lies between
    QCOMPARE(names.mid(start, appearance.size()), appearance);

    const QStringList containers { "guest_custom_fields",
                                   "images",
                                   "guest_images",
                                   "textures",
                                   "guests",
                                   "groups",
                                   "tables",
                                   "floorplan_shapes",
                                   "floorplan_text",
                                   "floorplan_walls",
                                   "floorplan_images",
                                   "floorplan_colour_key",
                                   "korvel_colour_key",
                                   "affinities",
                                   "stationery",
                                   "selection_filters",
                                   "viz_colours" };
    // The slice runs to the last child, so an extra element after the containers fails here just
    // as a missing one does.
    QCOMPARE(names.mid(start + appearance.size()), containers);
}

// Four kinds of table and three proximities, each chosen for a rule of its own. The guests are
// numbered 0 to 9 in the order added, and these numbers are what the file shows.
void tst_PlanWriter::tablesSeatsAndProximities()
{
    MNDocument doc;
    QList<MNGuest *> g;
    for (int i = 0; i < 10; ++i)
        g << addGuest(doc, QStringLiteral("G%1").arg(i));
    MNTable *round = addTable(doc, MNTable::Circular, QStringLiteral("Round"), 8, 0);
    // Seats 0 and 1 get guests 4 and 7, so the eight entries begin with 4 and 7 and the six free
    // seats are written as -1. The commas between them appear as %2C in the raw text.
    doc.setOccupant(round, 0, g.at(4));
    doc.setOccupant(round, 1, g.at(7));
    MNTable *rect = addTable(doc, MNTable::Rectangular, QStringLiteral("Rect"), 3, 1);
    addTable(doc, MNTable::Oval, QStringLiteral("Oval"), 10, 0);
    // The seat counts of the table itself are 0 here: its seats come from the sections, 1 + 2 + 2
    // in A and 1 + 3 + 3 in B, which makes the 12 entries expected in "assigned".
    addTable(doc, MNTable::EShaped, QStringLiteral("E"), 0, 0,
             { MNSection(QStringLiteral("A"), 1, 2, 2, true, 0, 0, true),
               MNSection(QStringLiteral("B"), 1, 3, 3) });
    // Set in neither the order of the guests nor that of the file, and with the larger guest first
    // each time. The file must turn them round and sort them: 0-1, then 1-5, then 2-9. The last
    // number of each expected entry is the proximity's enum value, with NextTo as 0.
    doc.setProximity(g.at(9), g.at(2), MNGuest::NextTo, false, false);
    doc.setProximity(g.at(5), g.at(1), MNGuest::NotNearTo, false, false);
    doc.setProximity(g.at(1), g.at(0), MNGuest::NearTo, false, false);

    const QByteArray text = writeText(doc);
    QVERIFY(text.contains("assigned=\"4%2C7%2C-1%2C-1%2C-1%2C-1%2C-1%2C-1\""));
    const QDomElement root = parseRoot(text);
    const QList<QDomElement> tables =
            writtenChildElements(container(root, QStringLiteral("tables")));
    QCOMPARE(tables.size(), 4);

    const QDomElement r = tables.at(0);
    QCOMPARE(r.attribute(QStringLiteral("shape")), QStringLiteral("0"));
    // A round table has no sides, so the side counts are left out altogether, not written as 0.
    QVERIFY(!r.hasAttribute(QStringLiteral("seats_across")));
    QVERIFY(!r.hasAttribute(QStringLiteral("seats_down")));
    QVERIFY(r.hasAttribute(QStringLiteral("space_seats_evenly")));
    QCOMPARE(r.attribute(QStringLiteral("X")), QStringLiteral("167"));
    // The position is written in both units: 167 drawing units are one metre, so 334 gives 2 for
    // Y.
    QCOMPARE(r.attribute(QStringLiteral("X_metres")), QStringLiteral("1"));
    QCOMPARE(r.attribute(QStringLiteral("Y_metres")), QStringLiteral("2"));

    // Rectangular: both side counts, and as many entries as seats (2 x (3 + 1)).
    const QDomElement t = tables.at(1);
    QCOMPARE(t.attribute(QStringLiteral("seats_across")), QStringLiteral("3"));
    QCOMPARE(t.attribute(QStringLiteral("seats_down")), QStringLiteral("1"));
    QCOMPARE(MNXMLDocument::attributeStringList(t, QStringLiteral("assigned")).size(),
             rect->seatCount());
    QCOMPARE(rect->seatCount(), 8);

    const QDomElement oval = tables.at(2);
    // An oval's depth follows from its width, divided by 1.6. The sizes have gone through decimal
    // text, so the comparison allows an error of a hundred-thousandth of the width: for a width of
    // 3.2 the depth must be within 0.000032 of 2.
    const double across = MNXMLDocument::attributeDouble(oval, QStringLiteral("size_across"));
    QVERIFY(across > 0);
    QVERIFY(qAbs(MNXMLDocument::attributeDouble(oval, QStringLiteral("size_down")) - across / 1.6)
            < across * 1e-5);

    const QDomElement e = tables.at(3);
    // With sections the VIP mark belongs to each section, so the table element carries none and
    // section A has its own.
    QVERIFY(!e.hasAttribute(QStringLiteral("vip_table")));
    QVERIFY(e.hasAttribute(QStringLiteral("number_seats_by_section")));
    const QList<QDomElement> sections = writtenChildElements(e, QStringLiteral("section"));
    QCOMPARE(sections.size(), 2);
    QCOMPARE(sections.at(0).attribute(QStringLiteral("section")), QStringLiteral("A"));
    QCOMPARE(sections.at(0).attribute(QStringLiteral("vip_table")), QStringLiteral("1"));
    QCOMPARE(sections.at(1).attribute(QStringLiteral("seats_down_2")), QStringLiteral("3"));
    QCOMPARE(MNXMLDocument::attributeStringList(e, QStringLiteral("assigned")).size(), 12);

    // Sorted by the smaller guest, then the larger; the smaller always first.
    QStringList pairs;
    for (const QDomElement &a : writtenChildElements(container(root, QStringLiteral("affinities"))))
        pairs << a.attribute(QStringLiteral("guest1")) + QLatin1Char('-')
                        + a.attribute(QStringLiteral("guest2")) + QLatin1Char(':')
                        + a.attribute(QStringLiteral("value"));
    QCOMPARE(pairs, QStringList({ "0-1:1", "1-5:4", "2-9:0" }));
}

// Follows the small plan's known guests and groups into the file, with one guest more who has
// custom values and no group.
void tst_PlanWriter::guestsAndGroups()
{
    MNDocument doc;
    const MNPlanFixture plan = buildSmallPlan(doc);
    // Only some of the contact lines are filled in, so the group must be written with those and
    // without address2.
    doc.setGroupContact(plan.groups.at(1),
                        MNGroupContact(QStringLiteral("1 Main St"), QString(), QStringLiteral("Y"),
                                       QString(), QString(), QString(), QString(), QString(),
                                       QString(), QStringLiteral("j@x.org")));
    // The slots 0 to 2 become custom_value_1 to custom_value_3 in the file: attribute numbers
    // start at 1.
    doc.setCustomFields({ MNCustomGuestField(MNGuestProperty::Text, QStringLiteral("Room"), {},
                                             QVariant(), QString(), 1.0, 0),
                          MNCustomGuestField(MNGuestProperty::YesNo, QStringLiteral("Vegan"), {},
                                             QVariant(false), QString(), 1.0, 1),
                          MNCustomGuestField(MNGuestProperty::Number, QStringLiteral("Age"), {},
                                             QVariant(), QString(), 1.0, 2) },
                        {}, false);
    MNCustomValues ivyValues;
    // The comma is there on purpose: a custom value is plain text and must not be split as a list.
    ivyValues.setValue(doc.customField(0), QStringLiteral("12, east"));
    ivyValues.setValue(doc.customField(1), true);
    // An invalid QVariant still takes its slot, so the guest holds three values, as the check of
    // the size below makes sure. Without it the empty attribute later on would prove less.
    ivyValues.setValue(doc.customField(2), QVariant());
    MNGuest *ivy = doc.addGuest(
            QString(), false, QStringLiteral("Ivy"), QString(), QStringLiteral("Ivy"), QString(),
            QString(), QString(), MNGuest::Female, MNGuest::Adult, false, QString(), MNPixmap(),
            false, MNGuest::RsvpSent, QString(), MNGuestContact(), ivyValues, nullptr, false);
    QCOMPARE(MNCustomValueSlots::of(*ivy).size(), 3);

    const QDomElement root = parseRoot(writeText(doc));
    const QList<QDomElement> guests =
            writtenChildElements(container(root, QStringLiteral("guests")));
    QCOMPARE(guests.size(), plan.guests.size() + 1);

    // The small plan's guests come in the order they were added. Group and group_member are
    // positions, the group's among the groups and the guest's within it, and an image of -1 means
    // no picture.
    const QDomElement ann = guests.at(0);
    QCOMPARE(MNXMLDocument::attributeString(ann, QStringLiteral("display_name")),
             QStringLiteral("Ann Smith"));
    QCOMPARE(ann.attribute(QStringLiteral("gender")), QStringLiteral("Female"));
    QCOMPARE(ann.attribute(QStringLiteral("age")), QStringLiteral("Adult"));
    QCOMPARE(ann.attribute(QStringLiteral("group")), QStringLiteral("0"));
    QCOMPARE(ann.attribute(QStringLiteral("group_member")), QStringLiteral("0"));
    QCOMPARE(ann.attribute(QStringLiteral("image")), QStringLiteral("-1"));
    QCOMPARE(ann.attribute(QStringLiteral("accepted")), QStringLiteral("1"));
    const QDomElement ivyElement = guests.last();
    QCOMPARE(MNXMLDocument::attributeString(ivyElement, QStringLiteral("custom_value_1")),
             QStringLiteral("12, east"));
    QCOMPARE(ivyElement.attribute(QStringLiteral("custom_value_2")), QStringLiteral("true"));
    // Written although empty.
    QVERIFY(ivyElement.hasAttribute(QStringLiteral("custom_value_3")));
    // attribute() gives an empty string for a missing attribute as well, so only together with the
    // check above does this show a value that is written and empty.
    QCOMPARE(ivyElement.attribute(QStringLiteral("custom_value_3")), QString());
    QVERIFY(!ivyElement.hasAttribute(QStringLiteral("custom_value_4")));

    const QDomElement eve = guests.at(4);
    // The third member of the second group, so both indices differ from the first guest's and from
    // each other.
    QCOMPARE(eve.attribute(QStringLiteral("age")), QStringLiteral("Child"));
    QCOMPARE(eve.attribute(QStringLiteral("group")), QStringLiteral("1"));
    QCOMPARE(eve.attribute(QStringLiteral("group_member")), QStringLiteral("2"));
    QCOMPARE(eve.attribute(QStringLiteral("accepted")), QStringLiteral("3"));

    // Without a group: neither attribute.
    const QDomElement gina = guests.at(6);
    QVERIFY(!gina.hasAttribute(QStringLiteral("group")));
    QVERIFY(!gina.hasAttribute(QStringLiteral("group_member")));
    QCOMPARE(gina.attribute(QStringLiteral("locked")), QStringLiteral("1"));

    // Every value a guest holds is written, also when empty, and an empty
    // one for each field it holds none of yet (as the reader gives it).
    for (int i = 0; i < guests.size(); ++i) {
        // Elements and document guests are matched by position. With three fields and a guest who
        // holds no values yet, count is 3: custom_value_1 to custom_value_3 must be there and
        // custom_value_4 must not.
        const int count = int(std::max(MNCustomValueSlots::of(*doc.guests().at(i)).size(),
                                       doc.customFields().size()));
        for (int k = 1; k <= count; ++k)
            QVERIFY(guests.at(i).hasAttribute(QStringLiteral("custom_value_%1").arg(k)));
        QVERIFY(!guests.at(i).hasAttribute(QStringLiteral("custom_value_%1").arg(count + 1)));
    }

    const QList<QDomElement> groups =
            writtenChildElements(container(root, QStringLiteral("groups")));
    QCOMPARE(groups.size(), 3);
    QCOMPARE(groups.at(1).attribute(QStringLiteral("name")), QStringLiteral("Jones"));
    QCOMPARE(MNXMLDocument::attributeString(groups.at(1), QStringLiteral("address1")),
             QStringLiteral("1 Main St"));
    QCOMPARE(MNXMLDocument::attributeString(groups.at(1), QStringLiteral("email")),
             QStringLiteral("j@x.org"));
    // Unlike custom values, empty contact lines are left out.
    QVERIFY(!groups.at(1).hasAttribute(QStringLiteral("address2")));
}

// Covers two kinds of fields and the lists that are written into one attribute, where a comma
// inside an entry must not look like the end of that entry.
void tst_PlanWriter::customFieldsAndCommaLists()
{
    MNDocument doc;
    addGuest(doc, QStringLiteral("A"));
    MNCustomGuestField meal(
            MNGuestProperty::Selection, QStringLiteral("Dish"),
            { QStringLiteral("Fish, chips"), QStringLiteral("Beef"), QStringLiteral("50% veg") },
            QVariant(1), QStringLiteral("note"), 2.5, 0);
    // Expected below as 0-1:3 and 2-2:0: the indices are places in the list of allowed values, and
    // a value may also be paired with itself.
    meal.setAffinity(0, 1, MNGuest::NotNextTo);
    meal.setAffinity(2, 2, MNGuest::NextTo);
    // The counterpart to the selection field: no choices, no default and no pairs.
    const MNCustomGuestField plain(MNGuestProperty::YesNo, QStringLiteral("Dancer"), {}, QVariant(),
                                   QString(), 1.0, 1);
    doc.setCustomFields({ meal, plain }, {}, false);
    // One label for each of the table's four seats. Passing the list is what makes addTable()
    // switch custom numbering on.
    const QStringList labels { QStringLiteral("Top, left"), QStringLiteral("2"),
                               QStringLiteral("3"), QStringLiteral("4") };
    addTable(doc, MNTable::Circular, QStringLiteral("T"), 4, 0, {}, MNGradient(), labels);

    const QDomElement root = parseRoot(writeText(doc));
    const QList<QDomElement> fields =
            writtenChildElements(container(root, QStringLiteral("guest_custom_fields")));
    QCOMPARE(fields.size(), 2);

    const QDomElement dish = fields.at(0);
    // The kind of field is written as its number, and the default of a selection as the index of
    // the allowed value, here 1 for the second.
    QCOMPARE(dish.attribute(QStringLiteral("type")), QStringLiteral("4"));
    QCOMPARE(dish.attribute(QStringLiteral("index")), QStringLiteral("0"));
    QCOMPARE(dish.attribute(QStringLiteral("default_value")), QStringLiteral("1"));
    QCOMPARE(dish.attribute(QStringLiteral("weighting")), QStringLiteral("2.5"));
    // A value with a comma stays one value.
    QCOMPARE(MNXMLDocument::attributeStringList(dish, QStringLiteral("selections")),
             meal.allowedValues());
    QStringList pairs;
    for (const QDomElement &a : writtenChildElements(dish, QStringLiteral("custom_affinity")))
        pairs << a.attribute(QStringLiteral("index1")) + QLatin1Char('-')
                        + a.attribute(QStringLiteral("index2")) + QLatin1Char(':')
                        + a.attribute(QStringLiteral("value"));
    QCOMPARE(pairs, QStringList({ "0-1:3", "2-2:0" }));

    const QDomElement dancer = fields.at(1);
    // For this yes/no field neither weighting nor selections is written, but default_value is
    // there although the field has no default.
    QVERIFY(!dancer.hasAttribute(QStringLiteral("weighting")));
    QVERIFY(!dancer.hasAttribute(QStringLiteral("selections")));
    QVERIFY(dancer.hasAttribute(QStringLiteral("default_value")));
    QVERIFY(writtenChildElements(dancer).isEmpty());

    const QDomElement table = writtenChildElements(container(root, QStringLiteral("tables"))).at(0);
    QCOMPARE(table.attribute(QStringLiteral("uses_custom_seat_numbers")), QStringLiteral("1"));
    QCOMPARE(MNXMLDocument::attributeStringList(table, QStringLiteral("custom_seat_numbers")),
             labels);
}

// Follows each sort of picture to its own container and checks that guests, floor plan images and
// table fills refer to the right one.
void tst_PlanWriter::picturesAndTextures()
{
    MNDocument doc;
    MNGuest *ann = addGuest(doc, QStringLiteral("Ann"), nullptr, writerPicture(Qt::red, "ann"));
    addGuest(doc, QStringLiteral("Bob"));
    MNGuest *cat = addGuest(doc, QStringLiteral("Cat"), nullptr, writerPicture(Qt::blue, "cat"));
    // Cat's picture goes: it is no longer used and must be dropped.
    doc.editGuest(cat, false, cat->displayName(), QString(), cat->firstName(), cat->lastName(),
                  QString(), QString(), cat->gender(), cat->age(), false, QString(), MNPixmap(),
                  false, cat->rsvp(), QString(), MNGuestContact(), cat->customValues());
    // Taking the picture from the guest leaves it in the document's list. It is the write below
    // that drops it, so the count is 1 afterwards.
    QCOMPARE(doc.guestPictures().size(), 2);
    // The position of 334 across is expected back as 2 metres. Unlike a table, an image is written
    // in metres only.
    doc.addFloorPlanImage(QString(), writerPicture(Qt::green, "plan"), QPointF(334, 167), 5.0,
                          QString(), false, 2.0, 1.0, 90);
    const MNPixmap wood = writerPicture(Qt::darkYellow, "wood", 6);
    // The 0.25 and the true end up as the last two numbers of the table's colour, as 0.25 and 1.
    addTable(doc, MNTable::Circular, QStringLiteral("T"), 4, 0, {}, MNGradient(wood, 0.25, true));
    MNFloorPlanBackgroundImage background;
    background.name = QStringLiteral("room");
    background.picture = writerPicture(Qt::gray, "room", 10);
    background.width = 20;
    background.height = 10;
    doc.setFloorPlanBackgroundImage(background);

    // Everything below depends on this write having happened, the document's own picture list
    // included.
    const QDomElement root = parseRoot(writeText(doc));
    QCOMPARE(doc.guestPictures().size(), 1);
    QVERIFY(ann->picture() == doc.guestPictures().at(0));

    const QList<QDomElement> guestImages =
            writtenChildElements(container(root, QStringLiteral("guest_images")));
    QCOMPARE(guestImages.size(), 1);
    QCOMPARE(guestImages.at(0).attribute(QStringLiteral("name")), QStringLiteral("ann"));
    QCOMPARE(guestImages.at(0).attribute(QStringLiteral("format")), QStringLiteral("PNG"));
    // Compares pixels, not the encoded data. Both sides are brought to one format first, because
    // an image decoded from PNG may use another pixel format than the one it was made with.
    const QImage back = MNXMLDocument::attributeImage(guestImages.at(0), QStringLiteral("data"),
                                                      QStringLiteral("PNG"), QImage());
    QCOMPARE(back.convertToFormat(QImage::Format_ARGB32),
             ann->picture()->toImage().convertToFormat(QImage::Format_ARGB32));
    const QList<QDomElement> guests =
            writtenChildElements(container(root, QStringLiteral("guests")));
    // The index counts the pictures that are left after the unused one has gone. The third guest,
    // whose picture was taken away, is written like one who never had any.
    QCOMPARE(guests.at(0).attribute(QStringLiteral("image")), QStringLiteral("0"));
    QCOMPARE(guests.at(1).attribute(QStringLiteral("image")), QStringLiteral("-1"));
    QCOMPARE(guests.at(2).attribute(QStringLiteral("image")), QStringLiteral("-1"));

    // Floor plan pictures have a list apart from the guests' pictures, so both may have an index 0
    // without meaning the same picture.
    QCOMPARE(writtenChildElements(container(root, QStringLiteral("images"))).size(), 1);
    const QList<QDomElement> images =
            writtenChildElements(container(root, QStringLiteral("floorplan_images")));
    QCOMPARE(images.size(), 1);
    QCOMPARE(images.at(0).attribute(QStringLiteral("image")), QStringLiteral("0"));
    QCOMPARE(images.at(0).attribute(QStringLiteral("X_metres")), QStringLiteral("2"));
    QCOMPARE(images.at(0).attribute(QStringLiteral("angle")), QStringLiteral("90"));
    QVERIFY(!images.at(0).hasAttribute(QStringLiteral("X")));

    // The table's texture was not stored: writing its fill stores it, and
    // the texture list written holds it.
    const QList<QDomElement> textures =
            writtenChildElements(container(root, QStringLiteral("textures")));
    QCOMPARE(textures.size(), 1);
    QCOMPARE(textures.at(0).attribute(QStringLiteral("name")), QStringLiteral("wood"));
    const QDomElement table = writtenChildElements(container(root, QStringLiteral("tables"))).at(0);
    QCOMPARE(MNXMLDocument::attributeString(table, QStringLiteral("colour")),
             QStringLiteral("255,255,255,255,255,255,0,0,0.25,1"));

    // The background is one element directly below the root, right after the two custom name
    // formats, and not an entry of the images container.
    const QDomElement bg = container(root, QStringLiteral("floor_plan_background_image"));
    QVERIFY(!bg.isNull());
    QCOMPARE(bg.attribute(QStringLiteral("format")), QStringLiteral("PNG"));
    QCOMPARE(bg.attribute(QStringLiteral("name")), QStringLiteral("room"));
    QCOMPARE(bg.attribute(QStringLiteral("width")), QStringLiteral("20"));
    QVERIFY(bg.previousSiblingElement().tagName()
            == QStringLiteral("table_plan_custom_name_format"));
}

// A reader of the file finds these containers even when there is nothing in them. The background
// image is the exception and is left out when none is set.
void tst_PlanWriter::emptyPlanWritesEveryContainer()
{
    MNDocument doc;
    const QDomElement root = parseRoot(writeText(doc));
    QVERIFY(container(root, QStringLiteral("floor_plan_background_image")).isNull());
    for (const char *tag : { "guest_custom_fields", "images", "guest_images", "textures", "guests",
                             "groups", "tables", "floorplan_shapes", "floorplan_text",
                             "floorplan_walls", "floorplan_images", "affinities" }) {
        const QDomElement e = container(root, QLatin1String(tag));
        // Tested before the children, since a missing container would also seem to have none. The
        // tag goes along as the message so that a failure says which one it was.
        QVERIFY2(!e.isNull(), tag);
        QVERIFY2(writtenChildElements(e).isEmpty(), tag);
    }
    const QDomElement filters = container(root, QStringLiteral("selection_filters"));
    // The three filters are there in an empty plan too, just without entries or attributes.
    QCOMPARE(writtenChildElements(filters).size(), 3);
    QVERIFY(writtenChildElements(
                    filters.firstChildElement(QStringLiteral("guest_selection_filter")))
                    .isEmpty());
    QVERIFY(filters.firstChildElement(QStringLiteral("hidden_checkin_fields"))
                    .attributes()
                    .isEmpty());
}

// The same plan must give the same bytes, whether written to memory or to different files, so that
// two saves can be compared byte for byte.
void tst_PlanWriter::samePlanSameBytes()
{
    MNDocument doc;
    const MNPlanFixture plan = buildSmallPlan(doc);
    // Given out of guest order: the filter must be written as 2, 0 and not sorted.
    doc.setGuestFilter({ plan.guests.at(2), plan.guests.at(0) });
    doc.setHiddenCheckInFields({ QStringLiteral("Meal"), QStringLiteral("Notes, long") });
    const QByteArray first = writeText(doc);
    // A new seed changes the order in which a QHash made from now on is walked through. Output
    // that followed such an order would differ between the two texts.
    QHashSeed::resetRandomGlobalSeed();
    const QByteArray second = writeText(doc);
    QCOMPARE(second, first);

    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.mn"));
    const QString b = dir.filePath(QStringLiteral("b.mn"));
    // Written as copies, so the first save changes neither path nor changed flag before the
    // second.
    QCOMPARE(writePlanFile(doc, a, MNViewSettings(), true, savedBy), int(PlanWriteOk));
    QCOMPARE(writePlanFile(doc, b, MNViewSettings(), true, savedBy), int(PlanWriteOk));
    QCOMPARE(fileBytes(a), first);
    QCOMPARE(fileBytes(b), first);

    const QDomElement root = parseRoot(first);
    const QDomElement filters = container(root, QStringLiteral("selection_filters"));
    QStringList selected;
    for (const QDomElement &e :
         writtenChildElements(filters.firstChildElement(QStringLiteral("guest_selection_filter"))))
        selected << e.attribute(QStringLiteral("index"));
    QCOMPARE(selected, QStringList({ "2", "0" }));
    QCOMPARE(MNXMLDocument::attributeStringList(
                     filters.firstChildElement(QStringLiteral("hidden_checkin_fields")),
                     QStringLiteral("value")),
             QStringList({ "Meal", "Notes, long" }));
}

void tst_PlanWriter::saveMarksPlanSaved()
{
    MNDocument doc;
    buildSmallPlan(doc);
    // Done before the spies are set up, so that its own signals are not counted below.
    markPlanChanged(&doc);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wedding.mn"));
    QSignalSpy needsSaving(&doc, &MNDocument::eventNeedsSavingChange);
    QSignalSpy name(&doc, &MNDocument::eventDocumentNameChange);
    QSignalSpy modified(&doc, &MNDocument::eventModified);
    int lastDone = -1;
    int lastTotal = 0;
    // The false makes this a real save: it takes over the path as the document's name and clears
    // the changed flag, where a copy would do neither.
    QCOMPARE(writePlanFile(doc, path, MNViewSettings(), false, savedBy, nullptr,
                           [&](int done, int total) {
                               // Starting from -1, even a first report of 0 counts as progress.
                               // Equal steps are allowed, a step back is not.
                               QVERIFY(done >= lastDone);
                               lastDone = done;
                               lastTotal = total;
                           }),
             int(PlanWriteOk));

    QVERIFY(!doc.needsSaving());
    QCOMPARE(doc.path(), QDir::toNativeSeparators(path));
    QCOMPARE(needsSaving.count(), 1);
    QCOMPARE(name.count(), 1);
    QCOMPARE(name.at(0).at(0).toString(), QDir::toNativeSeparators(path));
    QCOMPARE(modified.count(), 1);
    QVERIFY(lastTotal > 231);
    QCOMPARE(lastDone, lastTotal); // the write ends shown as complete
    QVERIFY(fileBytes(path).startsWith("<!DOCTYPE korvel>\n"));
}

// The same write with the copy flag set. The document must not take the copy for its own file:
// path and changed flag stay, and eventModified is the one signal of the three that is still sent.
void tst_PlanWriter::copyLeavesPathAndFlag()
{
    MNDocument doc;
    buildSmallPlan(doc);
    markPlanChanged(&doc);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("backup.mnb"));
    QSignalSpy needsSaving(&doc, &MNDocument::eventNeedsSavingChange);
    QSignalSpy name(&doc, &MNDocument::eventDocumentNameChange);
    QSignalSpy modified(&doc, &MNDocument::eventModified);

    QCOMPARE(writePlanFile(doc, path, MNViewSettings(), true, savedBy), int(PlanWriteOk));
    QVERIFY(doc.needsSaving());
    // The plan was never saved, so an empty path shows that the backup's name was not taken over.
    QVERIFY(doc.path().isEmpty());
    QCOMPARE(needsSaving.count(), 0);
    QCOMPARE(name.count(), 0);
    QCOMPARE(modified.count(), 1);
    QVERIFY(QFile::exists(path));
}

// The kind picks the branch of buildPlanAtLimit(). The reasons are pieces of text that must all
// occur in the error; for the plans just within a limit the list is empty, since these are
// written.
void tst_PlanWriter::planTheReaderWouldRefuseIsNotWritten_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("over"); // 0: just within the limit, 1: one past it
    QTest::addColumn<QStringList>("reason");

    const QLocale locale;
    // The messages show numbers with the locale's digit grouping, so the expected ones have to be
    // formatted the same way.
    const auto number = [&locale](qint64 n) { return locale.toString(n); };
    const qint64 valueBytes = MNPlanPrescan::MaxValueBytes;
    QTest::newRow("a value just within") << "value" << 0 << QStringList();
    QTest::newRow("a value past 2 MB")
            << "value" << 1
            << QStringList { QStringLiteral("Guest \"Vera Long\": the value of \"Special\" is too "
                                            "long for a plan file: %1 characters as stored, at "
                                            "most %2.")
                                     .arg(number(valueBytes + 1), number(valueBytes)) };
    // The fields stand in another order than their slots.
    QTest::newRow("a custom value past 2 MB")
            << "custom value" << 1
            << QStringList { QStringLiteral("Guest \"Vera Long\": the value of \"Speech\"") };
    QTest::newRow("elements just within") << "elements" << 0 << QStringList();
    QTest::newRow("more than 500,000 elements")
            << "elements" << 1
            << QStringList { QStringLiteral("elements than a plan file holds: %1, at most %2.")
                                     .arg(number(MNPlanPrescan::MaxElements + 1),
                                          number(MNPlanPrescan::MaxElements)),
                             QStringLiteral("Most of them are <selected> elements") };
    QTest::newRow("attributes just within") << "attributes" << 0 << QStringList();
    QTest::newRow("more than 1,000,000 attributes")
            << "attributes" << 1
            << QStringList { QStringLiteral("values than a plan file holds: %1 attributes, at "
                                            "most %2.")
                                     .arg(number(MNPlanPrescan::MaxAttributes + 1),
                                          number(MNPlanPrescan::MaxAttributes)),
                             QStringLiteral("Most of them are in <guest> elements") };
    // A guest holds a value of every field beside its own attributes.
    QTest::newRow("custom fields just within") << "guest values" << 0 << QStringList();
    QTest::newRow("more custom fields than a guest holds")
            << "guest values" << 1
            << QStringList { QStringLiteral("The plan has %1 custom fields, more than a plan file "
                                            "keeps for every guest: at most %2.")
                                     .arg(number(MNPlanMaxCustomFields + 1),
                                          number(MNPlanMaxCustomFields)) };
}

// The writer never leaves a file its reader refuses: a plan past one of the
// limits is refused, naming what is too large and the limit, and an earlier
// file stays as it was; a plan just within is written and reads again.
void tst_PlanWriter::planTheReaderWouldRefuseIsNotWritten()
{
    QFETCH(QString, kind);
    QFETCH(int, over);
    QFETCH(QStringList, reason);

    MNDocument doc;
    buildPlanAtLimit(doc, kind, over);
    // A failed QVERIFY in buildPlanAtLimit() leaves only that function, so without this the test
    // would go on with a half-built plan.
    if (QTest::currentTestFailed())
        return;
    // The flag has to be set before the save, or the check that a refused save leaves it set would
    // show nothing.
    markPlanChanged(&doc);
    // The counts the reader's limits are on, as the file has them.
    const WrittenCounts counts = countWritten(doc);
    if (kind == QLatin1String("elements"))
        QCOMPARE(counts.elements, MNPlanPrescan::MaxElements + over);
    else if (kind == QLatin1String("attributes"))
        QCOMPARE(counts.attributes, MNPlanPrescan::MaxAttributes + over);
    else if (kind == QLatin1String("guest values"))
        QCOMPARE(doc.customFields().size(), MNPlanMaxCustomFields + over);
    // No guest is written with more values than one element holds.
    QVERIFY(*std::max_element(counts.guestAttributes.cbegin(), counts.guestAttributes.cend())
            <= MNXmlLimits().maxElementAttributes);
    // Only the limit the row is about may be passed. Otherwise a plan could be refused for another
    // reason than the one being tested.
    QVERIFY(counts.elements <= MNPlanPrescan::MaxElements || kind == QLatin1String("elements"));
    QVERIFY(counts.attributes <= MNPlanPrescan::MaxAttributes
            || kind == QLatin1String("attributes"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.mn"));
    const QByteArray before = writeEarlierPlan(path);
    QVERIFY(!before.isEmpty());

    QString error;
    const int result = writePlanFile(doc, path, MNViewSettings(), false, savedBy, &error);
    if (over) {
        QCOMPARE(result, int(PlanWriteTooLarge));
        for (const QString &words : std::as_const(reason))
            QVERIFY2(error.contains(words), qPrintable(error));
        // The refusal must come before the file at path is touched: no byte of the earlier plan
        // may change.
        QCOMPARE(fileBytes(path), before);
        QVERIFY(doc.needsSaving());
        return;
    }
    QCOMPARE(result, int(PlanWriteOk));
    MNDocument read;
    MNViewSettings view;
    bool differentVersion = false;
    bool alignmentChanged = false;
    QCOMPARE(readPlanFile(read, path, view, differentVersion, alignmentChanged, &error),
             int(PlanReadOk));
    QCOMPARE(read.guestCount(), doc.guestCount());
    QCOMPARE(read.guestFilter().size(), doc.guestFilter().size());
    QCOMPARE(read.customFields().size(), doc.customFields().size());
    // In the rows that grow the plan by guests this is one of those, so the values compared are
    // the ones that brought the plan to its limit.
    const MNGuest *last = read.guests().constLast();
    QCOMPARE(last->special(), doc.guests().constLast()->special());
    QCOMPARE(last->customValues(), doc.guests().constLast()->customValues());

    // Opened, the plan at the limit saves again: the writer adds nothing
    // of its own past the limits to what it read (a colour for a value the
    // file had none for, a value for a field).
    const QString again = dir.filePath(QStringLiteral("again.mn"));
    // This holds for the next check only, and only in the row of this name. Should that save
    // succeed, Qt Test reports the unexpected pass as a failure.
    QEXPECT_FAIL("attributes just within",
                 "read, the plan gains the view state and settings the reader fills in",
                 Abort);
    QCOMPARE(writePlanFile(read, again, view, false, savedBy, &error), int(PlanWriteOk));
}

// The plain note has 34 characters, of which six blanks and a comma take three each when stored,
// so 48 bytes. Repeated 39,000 times that is 1,872,000 bytes, and forty such notes make
// 74,880,000, past the 67,108,864 bytes of 64 MB.
void tst_PlanWriter::planPastTheFileSizeIsRefusedWithItsSize_data()
{
    QTest::addColumn<QString>("note");
    // Times the note is repeated: about 1.9 MB written, within what a value
    // may hold; forty such notes pass the size of a file.
    QTest::addColumn<int>("repeats");
    // Written percent-encoded: a blank as three characters, an accent as
    // six, a Chinese letter as nine, a face beyond the BMP as twelve.
    QTest::newRow("plain notes") << QStringLiteral("Arrives late, sits near the door. ") << 39000;
    // Stored, one such note takes 62 bytes: six for the accent, nine for the Chinese letter,
    // twelve for the face, one each for the two plain letters and three for each of the eleven
    // others. That gives 1,860,000 bytes a value and 74,400,000 for forty.
    QTest::newRow("notes of accents, letters and faces")
            << QString::fromUtf8("Zo\xc3\xab & \xe5\xb1\xb1 <\"\xf0\x9f\x98\x80\">\t\r\n") << 30000;
    // A half of a pair alone is written as U+FFFD, nine characters: the
    // quick pass sizes it as the writer writes it.
    QTest::newRow("notes of halves of pairs alone")
            << QString(QChar(0xD83D)) + QStringLiteral("a ") + QChar(0xDE00) << 90000;
}

// A plan whose guests' notes take the file past the size a plan is read to
// is refused with the size the file would have had, and the file there stays
// byte for byte.
void tst_PlanWriter::planPastTheFileSizeIsRefusedWithItsSize()
{
    QFETCH(QString, note);
    QFETCH(int, repeats);
    MNDocument doc;
    buildSmallPlan(doc);
    // Repeating joins the end of a note to its start. In the row of halves a low half then stands
    // before a high one, which makes no pair, so each half stays alone: 9 + 1 + 3 + 9 = 22 bytes a
    // time, 1,980,000 in all.
    const QString longNote = note.repeated(repeats);
    doc.beginSignalBlock();
    for (int i = 0; i < 40; ++i) {
        MNGuest *added = MNPlanBuilder(doc).guest(QStringLiteral("Guest"), QString::number(i)).add();
        doc.setGuestNotes(added, longNote);
    }
    doc.endSignalBlock();
    markPlanChanged(&doc);
    // Sized on a copy, since making the text may change a document, and the save below should meet
    // the plan as it was built.
    MNDocument copy(doc);
    // planFileText() gives the text even when it is past the limit, so its length is the size the
    // refusal has to name.
    const qint64 size = planFileText(copy, MNViewSettings(), savedBy).size();
    QVERIFY(size > MNPlanPrescan::MaxFileBytes);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.mn"));
    const QByteArray before = writeEarlierPlan(path);
    QVERIFY(!before.isEmpty());
    QString error;
    QCOMPARE(writePlanFile(doc, path, MNViewSettings(), false, savedBy, &error),
             int(PlanWriteTooLarge));
    // The size is shown in units of 1 << 20 bytes with one decimal: 75,000,000 bytes would be 71.5
    // MB. A writer that only estimated the size would soon differ from this text.
    QCOMPARE(error, QStringLiteral("The file is too large to be a plan: %1 MB, at most 64 MB.")
                            .arg(QLocale().toString(double(size) / (1 << 20), 'f', 1)));
    QCOMPARE(fileBytes(path), before);
    QVERIFY(doc.needsSaving());
}

void tst_PlanWriter::unpairedSurrogatesAreWrittenAsReplacementAndSaid_data()
{
    QTest::addColumn<int>("halves"); // in the guest's custom value
    QTest::addColumn<bool>("refused");
    // Each is written "%EF%BF%BD".
    const int most = int(MNPlanPrescan::MaxValueBytes / 9);
    QTest::newRow("one") << 1 << false;
    QTest::newRow("as many as a value holds") << most << false;
    QTest::newRow("one more than a value holds") << most + 1 << true;
}

// No UTF-8 file holds half of a surrogate pair alone: it is written as
// U+FFFD, sized as written, and the save says which values held one.
void tst_PlanWriter::unpairedSurrogatesAreWrittenAsReplacementAndSaid()
{
    QFETCH(int, halves);
    QFETCH(bool, refused);
    MNDocument doc;
    const MNCustomGuestField speech(MNGuestProperty::Text, QStringLiteral("Speech"), {},
                                    QString(), QString(), 1.0, 0);
    doc.setCustomFields({ speech }, {}, false);
    // The half stands in the middle of the name, followed by a letter, so the text after it must
    // survive as well.
    MNGroup *group = MNPlanBuilder(doc).group(QStringLiteral("Smith") + QChar(0xD800)
                                              + QStringLiteral("s"));
    // A note that ends in a high half, and a value of nothing but low halves. A low half never
    // begins a pair, so however many follow each other they all count as alone.
    MNPlanBuilder(doc)
            .guest(QStringLiteral("Ann"), QStringLiteral("Smith"))
            .notes(QStringLiteral("Hi ") + QChar(0xD83D))
            .customValues({ QString(halves, QChar(0xDC00)) })
            .group(group)
            .add();
    // A whole pair for comparison: it must come back unchanged and not be named in the notice.
    MNPlanBuilder(doc)
            .guest(QStringLiteral("Bo"), QStringLiteral("Lee"))
            .notes(QString::fromUtf8("\xf0\x9f\x98\x80 whole"))
            .group(group)
            .add();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.mn"));
    QString error;
    // Filled beforehand, so that the check in the refused case shows the writer cleared it.
    QString notice = QStringLiteral("-");
    const int result = writePlanFile(doc, path, MNViewSettings(), false, savedBy, &error,
                                     MNPlanWriteProgress(), &notice);
    if (refused) {
        QCOMPARE(result, int(PlanWriteTooLarge));
        // The length named is that of the stored text, nine characters for each half, and not the
        // number of characters in the document.
        QCOMPARE(error, QStringLiteral("Guest \"Ann Smith\": the value of \"Speech\" is too long "
                                       "for a plan file: %1 characters as stored, at most %2.")
                                .arg(QLocale().toString(qint64(halves) * 9),
                                     QLocale().toString(qint64(MNPlanPrescan::MaxValueBytes))));
        QVERIFY(notice.isEmpty());
        // There was no file at this name before, and a refusal must not create one.
        QVERIFY(!QFile::exists(path));
        return;
    }
    QCOMPARE(result, int(PlanWriteOk));
    QCOMPARE(notice,
             QStringLiteral("4 value(s) of the plan held half of a two-part character without "
                            "its other half, which no plan file can hold: each such half was "
                            "written as \"\uFFFD\".\nGuest \"Ann Smith\": \"Notes\"\n"
                            "Guest \"Ann Smith\": \"Speech\""));
    // One replacement for each half, in an unbroken run, not one for the run as a whole.
    QVERIFY(fileBytes(path).contains(QByteArray("%EF%BF%BD").repeated(halves)));

    MNDocument read;
    MNViewSettings view;
    bool differentVersion = false;
    bool alignmentChanged = false;
    QCOMPARE(readPlanFile(read, path, view, differentVersion, alignmentChanged, &error),
             int(PlanReadOk));
    // Keyed by last name, so the checks do not depend on the order of the guests read.
    QMap<QString, QString> notes;
    for (const MNGuest *guest : read.guests())
        notes.insert(guest->lastName(), guest->notes());
    // Reading gives the replacement character. The half itself is gone from the file, which is why
    // the save has to say so.
    QCOMPARE(notes.value(QStringLiteral("Smith")), QStringLiteral("Hi \uFFFD"));
    QCOMPARE(notes.value(QStringLiteral("Lee")), QString::fromUtf8("\xf0\x9f\x98\x80 whole"));
    QVERIFY(read.findGroupByName(QStringLiteral("Smith\uFFFDs")));
    const MNCustomGuestField *field = read.customFieldById(0);
    QVERIFY(field);
    for (const MNGuest *guest : read.guests()) {
        if (guest->lastName() == QLatin1String("Smith"))
            QCOMPARE(guest->customValues().value(*field).toString(),
                     QString(halves, QChar(QChar::ReplacementCharacter)));
    }
}

// A save and a backup must leave things alike when they fail, so the same test covers both;
// without an earlier file it checks that none appears.
void tst_PlanWriter::failedWriteKeepsEarlierFile_data()
{
    QTest::addColumn<bool>("earlierFile");
    QTest::addColumn<bool>("isCopy");
    QTest::newRow("save over a plan") << true << false;
    QTest::newRow("save as a new name") << false << false;
    QTest::newRow("backup over a backup") << true << true;
}

void tst_PlanWriter::failedWriteKeepsEarlierFile()
{
    QFETCH(bool, earlierFile);
    QFETCH(bool, isCopy);

    MNDocument doc;
    buildSmallPlan(doc);
    // A hundred notes of 200 characters make over 20,000 bytes, so the write is sure to run past
    // the limit of 4,096.
    for (int i = 0; i < 100; ++i)
        addGuest(doc, QStringLiteral("Extra%1").arg(i), nullptr, MNPixmap(),
                 QString(200, QLatin1Char('n')));
    markPlanChanged(&doc);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.mn"));
    // 33 bytes repeated 40 times, 1,320 in all: enough to notice a file cut short or partly
    // written over.
    const QByteArray earlier = QByteArray("<!DOCTYPE korvel>\n<root>\n</root>\n").repeated(40);
    if (earlierFile)
        QVERIFY(writeRawBytes(path, earlier));
    const QString pathBefore = doc.path();

    int result = PlanWriteOk;
    QString error;
    {
        // The disk "fills up" after 4 KB: the plan is far larger.
        const FileSizeLimit limit(4096);
        QVERIFY(limit.ok());
        // Only this write runs under the limit. The checks follow after the block, because the
        // limit would also hit other files the process writes, such as a test log.
        result = writePlanFile(doc, path, MNViewSettings(), isCopy, savedBy, &error);
    }
    // Either result is right: the shortage may show while the data is written, or only when the
    // finished file is put in its place.
    QVERIFY2(result == PlanWriteFailed || result == PlanWriteCannotCommit,
             qPrintable(QString::number(result)));
    // The system gives no reason for a write cut short; the likely one is named.
    QCOMPARE(error, QStringLiteral("Disk full?"));
    if (earlierFile)
        QCOMPARE(fileBytes(path), earlier);
    else
        QVERIFY(!QFile::exists(path)); // no empty or partial file at the new name
    // Nothing left behind beside it.
    const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    // Hidden files were listed too, so a temporary file left behind under a name with a leading
    // dot would be found.
    QCOMPARE(left, earlierFile ? QStringList { QStringLiteral("plan.mn") } : QStringList());
    QCOMPARE(doc.path(), pathBefore);
    QVERIFY(doc.needsSaving());

    // Once there is room again the same save succeeds.
    QCOMPARE(writePlanFile(doc, path, MNViewSettings(), isCopy, savedBy), int(PlanWriteOk));
    // More than the limit allowed, so it was indeed the limit that stopped the first attempt.
    QVERIFY(fileBytes(path).size() > 4096);
}

void tst_PlanWriter::unwritableTargets()
{
    MNDocument doc;
    buildSmallPlan(doc);
    markPlanChanged(&doc);
    QTemporaryDir dir;

    QString error;
    // The writer does not create folders: a path through missing ones is an error, and the
    // document keeps its empty path and its changed flag.
    const QString missing = dir.filePath(QStringLiteral("no/such/folder/plan.mn"));
    QCOMPARE(writePlanFile(doc, missing, MNViewSettings(), false, savedBy, &error),
             int(PlanWriteCannotOpen));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(missing));
    QVERIFY(doc.path().isEmpty());
    QVERIFY(doc.needsSaving());

    // A read-only folder refuses the save file; the plan in it stays as it was.
    if (geteuid() == 0)
        QSKIP("root may write into read-only folders");
    const QString folder = dir.filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/plan.mn");
    QVERIFY(writeRawBytes(path, "earlier plan"));
    // The folder loses its write permission while the plan in it stays writable. What must fail is
    // creating the new file beside it; a writer that opened the plan itself would succeed and
    // change it.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    const int result = writePlanFile(doc, path, MNViewSettings(), false, savedBy);
    // Given back before the checks, because a failed check leaves the function at once and the
    // temporary folder could then not be cleared away.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(result, int(PlanWriteCannotOpen));
    QCOMPARE(fileBytes(path), QByteArray("earlier plan"));
    QVERIFY(doc.needsSaving());
}

// Saving over a plan puts a new file in place of the old one, which by itself would have the
// saver's own group and default mode. A plan shared by a group has to stay usable for that group.
void tst_PlanWriter::replacedPlanKeepsGroupAndMode()
{
    MNDocument doc;
    buildSmallPlan(doc);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shared.mn"));
    QVERIFY(writeRawBytes(path, "<!DOCTYPE korvel>\n<root>\n</root>\n"));
    // The system calls below take the path in the file system's encoding. Kept in a variable
    // because constData() points into it.
    const QByteArray native = QFile::encodeName(path);

    // A group other than the saver's own, where the system lets the file
    // have one: a supplementary group, or any group for an administrator.
    gid_t groups[64];
    // This is -1 on failure, for instance with more than 64 groups. The loop then does not run and
    // other stays the process's own group, which stands for none found.
    const int count = getgroups(64, groups);
    gid_t other = getegid();
    for (int i = 0; i < count; ++i) {
        if (groups[i] != getegid())
            other = groups[i];
    }
    // An administrator may give a file to any group number, so the next one will do, whether or
    // not a group has it.
    if (other == getegid() && geteuid() == 0)
        other = getegid() + 1;
    // An owner of -1 leaves the file's owner as it is and changes just the group.
    if (other == getegid() || chown(native.constData(), uid_t(-1), other) != 0)
        QSKIP("no second group to share the plan with");
    // Write permission for the group is not something a new file gets under the common umask of
    // 022, so finding it after the save shows that the mode was carried over.
    QVERIFY(chmod(native.constData(), 0660) == 0);

    QCOMPARE(writePlanFile(doc, path, MNViewSettings(), false, savedBy), int(PlanWriteOk));
    struct stat after;
    QVERIFY(stat(native.constData(), &after) == 0);
    QCOMPARE(after.st_gid, other);
    // The mask leaves the permission bits and drops the file type, which st_mode also holds.
    QCOMPARE(after.st_mode & 0777, mode_t(0660));
    // The file put there by hand has 33 bytes, so a larger one shows that the plan really was
    // written and not just left alone with its old group.
    QVERIFY(fileBytes(path).size() > 100);
}

void tst_PlanWriter::concurrentWriteRefused()
{
    MNDocument doc;
    buildSmallPlan(doc);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.mn"));

    // A write started while another holds the lock (say from the events the
    // progress display lets run) is refused rather than dead-locking.
    planFileLock().lockForRead();
    const int result = writePlanFile(doc, path, MNViewSettings(), false, savedBy);
    // Released before the checks, since a failed check returns at once and would leave the lock
    // held.
    planFileLock().unlock();
    QCOMPARE(result, int(PlanWriteCannotOpen));
    QVERIFY(!QFile::exists(path));

    // The same save now succeeds, so the lock was the only obstacle and the refused attempt did
    // not leave it taken.
    QCOMPARE(writePlanFile(doc, path, MNViewSettings(), false, savedBy), int(PlanWriteOk));
}

// The moc output is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
MN_TEST_MAIN(tst_PlanWriter)
#include "tst_planwriter.moc"
