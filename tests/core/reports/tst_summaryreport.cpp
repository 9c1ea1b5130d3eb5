/*
 * Builds small seating plans in memory, runs the summary report over them and checks the resulting
 * HTML page cell by cell. Most tests follow one path: fill a document, let build() write the page,
 * then compare the tables that readTables() parses back from the page's text. Tables are looked up
 * by their first header cell, so a test does not depend on where a table stands unless it checks
 * line breaks. Each test makes its own document and page; the report clock is the one piece of
 * state outside them, and the test that replaces it puts it back.
 */
#include "mndocument.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnhtmldocument.h"
#include "mnplanbuilder.h"
#include "mnreportframe.h"
#include "mnsummaryreport.h"
#include "mntestmain.h"
#include "mnusersettings.h"

#include <QDateTime>
#include <QDomDocument>
#include <QDomElement>
#include <QLocale>
#include <QScopeGuard>
#include <QtTest>

namespace {

// The two colours must differ so that bandingOfDataRows can tell them apart: the first shows up as
// #010101 on a banded data row, the second as #020202 on the header row.
const MNReportColours kColours { QColor(1, 1, 1), QColor(2, 2, 2) };

// The page's tables, each as rows of cell texts, and the line breaks
// standing before each table.
struct PageTables
{
    // Indexed by table, then row, then cell. Row 0 is the header, so data starts at row 1.
    QList<QList<QStringList>> tables;
    // Holds one entry more than tables after a successful parse: the last one counts the breaks
    // after the final table, which is how tests check what ends the page.
    QList<int> breaksBefore;
    // Runs parallel to tables and gives access to attributes such as width and bgcolor that the
    // cell texts lose. The handles keep their nodes alive after the parsed document in readTables
    // has gone out of scope.
    QList<QDomElement> elements;

    // The table whose first header cell reads first; empty when none does.
    QList<QStringList> find(const QString &first) const
    {
        for (const auto &table : tables) {
            if (!table.isEmpty() && table.first().value(0) == first)
                return table;
        }
        return {};
    }
    // Callers that pass the result to at() rely on the table being present; headerWidth uses
    // value() and so copes with -1.
    int indexOf(const QString &first) const
    {
        for (int i = 0; i < tables.size(); ++i) {
            if (!tables.at(i).isEmpty() && tables.at(i).first().value(0) == first)
                return i;
        }
        return -1;
    }
};

// As the page is written: large tables are held as rows until then.
PageTables readTables(const MNHTMLDocument &page)
{
    PageTables result;
    QDomDocument written;
    if (!written.setContent(page.toString()))
        return result;
    const QDomElement body = written.documentElement().firstChildElement(QStringLiteral("body"));
    int breaks = 0;
    // Looks at the direct children of body. Whatever is not a br gets an entry, even without any
    // tr, which is why the lookups test for an empty table before reading its first row.
    for (QDomElement child = body.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("br")) {
            ++breaks;
            continue;
        }
        QList<QStringList> rows;
        const QDomNodeList trs = child.elementsByTagName(QStringLiteral("tr"));
        for (int r = 0; r < trs.count(); ++r) {
            QStringList cells;
            // Header cells are read the same way as data cells, so they have to be td elements to
            // be found.
            const QDomNodeList tds = trs.item(r).toElement().elementsByTagName(QStringLiteral("td"));
            for (int c = 0; c < tds.count(); ++c)
                cells << tds.item(c).toElement().text();
            rows << cells;
        }
        result.tables << rows;
        result.breaksBefore << breaks;
        result.elements << child;
        // Starting again from zero makes each count cover just the gap since the previous table.
        breaks = 0;
    }
    // Breaks left over after the last table become the extra closing entry, 0 when the page ends
    // with a table.
    result.breaksBefore << breaks;
    return result;
}

// The page belongs to the caller, who can inspect its raw text afterwards or hand it in again for
// a second build.
PageTables build(const MNDocument &doc, MNHTMLDocument &page)
{
    buildSummaryReport(page, doc, kColours);
    return readTables(page);
}

// Fills in the constructor arguments that these tests do not vary. The tests pass the field's
// position in the document's list as index, matching the order of the values given to
// customValues().
MNCustomGuestField field(int type, const QString &name, int index, const QStringList &allowed = {})
{
    return MNCustomGuestField(type, name, allowed, QVariant(), QString(), 1.0, index);
}

// Reads the width of the first header cell, which shows how the columns share the table: 25% for
// four, 20% for five, 50% for two. A missing table gives an empty string, because a null element
// passes through the whole chain.
QString headerWidth(const PageTables &tables, const QString &first)
{
    const int index = tables.indexOf(first);
    return tables.elements.value(index)
            .elementsByTagName(QStringLiteral("td"))
            .item(0)
            .toElement()
            .attribute(QStringLiteral("width"));
}

} // namespace

// Qt Test runs the private slots as test functions, apart from the one ending in _data, which
// supplies rows to the slot of the same name.
class TestSummaryReport : public QObject
{
    Q_OBJECT

private slots:
    void emptyPlanHasTitleOnly();
    void headingAndSummary();
    void tablesWithoutGuests();
    void arrivedGuestAddsColumn();
    void mealsAndSpecials();
    void countColumnsStayApart();
    void customFieldSums();
    void tablesLabel_data();
    void tablesLabel();
    void sizeOfSectionedTable();
    void guestProximities();
    void customFieldProximitiesCountEveryPairOnce();
    void customFieldProximityTableWithOneGuest();
    void userTextStaysText();
    void bandingOfDataRows();
    void frameHelpers();
};

void TestSummaryReport::emptyPlanHasTitleOnly()
{
    MNDocument doc;
    MNHTMLDocument page;
    // Calls the report directly because the page's own DOM is checked here: the title is set, yet
    // body must not have a single child, not even a line break.
    buildSummaryReport(page, doc, kColours);
    QCOMPARE(page.elementsByTagName(QStringLiteral("title")).item(0).toElement().text(),
             QStringLiteral("Mensaro Summary Report"));
    QVERIFY(page.body().firstChild().isNull());
}

void TestSummaryReport::headingAndSummary()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    MNGroup *smiths = plan.group(QStringLiteral("Smith"));
    // Ann and Bob are in the group and Cy is not, so the Summary counts 3 guests while the Smith
    // row totals 2.
    MNGuest *ann = plan.guest(QStringLiteral("Ann")).group(smiths).add();
    plan.guest(QStringLiteral("Bob")).group(smiths).add();
    MNGuest *cy = plan.guest(QStringLiteral("Cy")).add();
    plan.table(QStringLiteral("T1"), 6).add();
    doc.setProximity(ann, cy, MNGuest::NextTo, false, false);

    // The page shows the moment it was built, however long building takes.
    const QDateTime built(QDate(2026, 12, 15), QTime(12, 41, 39));
    setReportClockForTesting([built] { return built; });
    // A failing QCOMPARE returns from the test at once, so the clock is reset by a guard;
    // otherwise later tests would build their pages with this fixed time.
    const auto restoreClock = qScopeGuard([] { setReportClockForTesting(nullptr); });
    MNHTMLDocument page;
    PageTables tables = build(doc, page);
    setReportClockForTesting([built] { return built.addSecs(1); });
    // The title row has a single cell spanning both columns, and the Plan cell is empty while the
    // document has no path.
    QCOMPARE(tables.tables.first(),
             (QList<QStringList> { { "Mensaro Summary Report" },
                                   { "Plan", "" },
                                   { "Date/time",
                                     built.toString(MNUserSettings::dateFormat()) + QLatin1Char(' ')
                                             + built.toString(MNUserSettings::timeFormat()) } }));
    QCOMPARE(tables.elements.first().elementsByTagName(QStringLiteral("td")).item(0).toElement()
                     .attribute(QStringLiteral("colspan")),
             QStringLiteral("2"));
    QCOMPARE(tables.find(QStringLiteral("Summary")),
             (QList<QStringList> { { "Summary" },
                                   { "Guests", "3" },
                                   { "Groups", "1" },
                                   { "Tables", "1" },
                                   { "Seats", "6" },
                                   { "Proximities", "1" } }));
    QCOMPARE(tables.find(QStringLiteral("Groups")),
             (QList<QStringList> { { "Groups", "Accepted", "Assigned", "Total" },
                                   { "Smith", "0", "0", "2" } }));

    doc.setPath(QStringLiteral("/tmp/some folder/Wedding.mn"));
    // Builds into the same page again. The first table must now be the new heading, so content
    // from the earlier build may not remain in front of it. Of the path, just the file name is
    // shown.
    tables = build(doc, page);
    QCOMPARE(tables.tables.first().at(1), (QStringList { "Plan", "Wedding.mn" }));
}

void TestSummaryReport::tablesWithoutGuests()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    // B is added before A, yet the Seats table must list A first, so its rows are sorted by name
    // and not by insertion.
    plan.table(QStringLiteral("B"), 4).add();
    plan.table(QStringLiteral("A"), 6).add();
    MNHTMLDocument page;
    const PageTables tables = build(doc, page);

    // Tables with fixed categories appear with zeros even when there are no guests, whereas those
    // whose rows come from the guests' own data (meals, specials, groups) are left out.
    QCOMPARE(tables.find(QStringLiteral("Gender")),
             (QList<QStringList> { { "Gender", "Accepted", "Assigned", "Total" },
                                   { "Male", "0", "0", "0" },
                                   { "Female", "0", "0", "0" },
                                   { "Undefined", "0", "0", "0" } }));
    QCOMPARE(headerWidth(tables, QStringLiteral("Gender")), QStringLiteral("25%"));
    QVERIFY(tables.find(QStringLiteral("Meal")).isEmpty());
    QVERIFY(tables.find(QStringLiteral("Special")).isEmpty());
    QVERIFY(tables.find(QStringLiteral("Groups")).isEmpty());
    const QList<QStringList> rsvp = tables.find(QStringLiteral("RSVP"));
    // One header row and six reply states, listed even though nobody has any of them.
    QCOMPARE(rsvp.size(), 7);
    QCOMPARE(rsvp.at(1), (QStringList { "Unset", "0", "0", "0" }));
    QCOMPARE(tables.find(QStringLiteral("Seats")),
             (QList<QStringList> { { "Seats", "Assigned", "Unassigned", "Total" },
                                   { "A", "0", "6", "6" },
                                   { "B", "0", "4", "4" },
                                   { "Total", "0", "10", "10" } }));
    // Nothing follows the Seats table but its two line breaks.
    QCOMPARE(tables.indexOf(QStringLiteral("Seats")), tables.tables.size() - 1);
    QCOMPARE(tables.breaksBefore.last(), 2);
}

void TestSummaryReport::arrivedGuestAddsColumn()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    // A single arrived guest is enough to add the Arrived column to the tables. She is not counted
    // as accepted as well, so her row reads 0, 0, 1, 1.
    plan.guest(QStringLiteral("Ann")).rsvp(MNGuest::RsvpArrived).gender(MNGuest::Female).add();
    MNHTMLDocument page;
    const PageTables tables = build(doc, page);
    QCOMPARE(tables.find(QStringLiteral("Gender")).value(2),
             (QStringList { "Female", "0", "0", "1", "1" }));
    QCOMPARE(tables.find(QStringLiteral("Guests")).first(),
             (QStringList { "Guests", "Accepted", "Assigned", "Arrived", "Total" }));
    QCOMPARE(headerWidth(tables, QStringLiteral("Gender")), QStringLiteral("20%"));
}

void TestSummaryReport::mealsAndSpecials()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    // Meals and specials are comma-separated lists counted per entry, not per guest: A gets 1 from
    // Ann and 2 from Bob, 3 in all. Empty entries and those of blanks alone are dropped, so Ann's
    // special list yields just N, and Cy adds no row.
    plan.guest(QStringLiteral("Ann")).meal(QStringLiteral("A,B")).special(QStringLiteral(", ,N")).add();
    plan.guest(QStringLiteral("Bob")).meal(QStringLiteral("A,,A")).add();
    plan.guest(QStringLiteral("Cy")).add();
    MNHTMLDocument page;
    const PageTables tables = build(doc, page);
    QCOMPARE(tables.find(QStringLiteral("Meal")),
             (QList<QStringList> { { "Meal", "Accepted", "Assigned", "Total" },
                                   { "A", "0", "0", "3" },
                                   { "B", "0", "0", "1" } }));
    QCOMPARE(tables.find(QStringLiteral("Special")),
             (QList<QStringList> { { "Special", "Accepted", "Assigned", "Total" },
                                   { "N", "0", "0", "1" } }));
}

// Every table that counts guests in several columns, over guests whose
// accepted, assigned, arrived and total counts all differ, so that no two
// columns can be swapped unseen.
void TestSummaryReport::countColumnsStayApart()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    MNTable *t1 = plan.table(QStringLiteral("T1"), 3).add();
    MNTable *t2 = plan.table(QStringLiteral("T2"), 4).add();
    MNGroup *lee = plan.group(QStringLiteral("Lee"));
    const int F = MNGuest::Female, M = MNGuest::Male, U = MNGuest::GenderUndefined;
    const int A = MNGuest::Adult, C = MNGuest::Child;
    const int acc = MNGuest::RsvpAccepted, arr = MNGuest::RsvpArrived,
              dec = MNGuest::RsvpDeclined, unset = MNGuest::RsvpUnset;
    // One guest per entry. A null table with seat -1 leaves the guest unassigned, and empty meal
    // or special texts add nothing to those tables.
    struct Spec
    {
        const char *name;
        int gender, age;
        bool vip;
        int rsvp;
        MNTable *table;
        int seat;
        const char *meal, *special;
        bool inLee;
    };
    // The overall counts follow from this list: accepted are Ann, Bea, Gus and Jim (4), assigned
    // are Ann, Cat, Dot, Hal and Ian (5), arrived are Cat and Ian (2), out of 10. When a guest is
    // changed, the expected rows below must be worked out again.
    const Spec specs[] = {
        { "Ann", F, A, true, acc, t1, 0, "Fish", "Nuts", true },
        { "Bea", F, A, false, acc, nullptr, -1, "Fish", "", true },
        { "Cat", F, C, true, arr, t1, 1, "Beef", "", false },
        { "Dot", F, C, true, unset, t1, 2, "Beef", "Nuts", false },
        { "Eve", F, A, false, dec, nullptr, -1, "", "", false },
        { "Fay", F, A, false, dec, nullptr, -1, "", "", false },
        { "Gus", M, A, false, acc, nullptr, -1, "Beef", "", true },
        { "Hal", M, C, false, unset, t2, 0, "", "Nuts", false },
        { "Ian", U, A, false, arr, t2, 1, "", "", false },
        { "Jim", M, A, false, acc, nullptr, -1, "", "", false },
    };
    for (const Spec &spec : specs) {
        MNGuest *guest = plan.guest(QLatin1String(spec.name))
                                 .gender(spec.gender)
                                 .age(spec.age)
                                 .vip(spec.vip)
                                 .rsvp(spec.rsvp)
                                 .meal(QLatin1String(spec.meal))
                                 .special(QLatin1String(spec.special))
                                 .group(spec.inLee ? lee : nullptr)
                                 .add();
        if (spec.table)
            doc.assignGuest(guest, spec.table, spec.seat, false, false);
    }
    MNHTMLDocument page;
    const PageTables tables = build(doc, page);
    using Rows = QList<QStringList>;
    const QStringList columns { "Accepted", "Assigned", "Arrived", "Total" };
    QCOMPARE(tables.find(QStringLiteral("Guests")),
             (Rows { QStringList { "Guests" } + columns, { "Total", "4", "5", "2", "10" } }));
    QCOMPARE(tables.find(QStringLiteral("Gender")),
             (Rows { QStringList { "Gender" } + columns,
                     { "Male", "2", "1", "0", "3" },
                     { "Female", "2", "3", "1", "6" },
                     { "Undefined", "0", "1", "1", "1" } }));
    QCOMPARE(tables.find(QStringLiteral("Age")),
             (Rows { QStringList { "Age" } + columns,
                     { "Adult", "4", "2", "1", "7" },
                     { "Child", "0", "3", "1", "3" } }));
    QCOMPARE(tables.find(QStringLiteral("VIP")),
             (Rows { QStringList { "VIP" } + columns,
                     { "Yes", "1", "3", "1", "3" },
                     { "No", "3", "2", "1", "7" } }));
    QCOMPARE(tables.find(QStringLiteral("Meal")),
             (Rows { QStringList { "Meal" } + columns,
                     { "Beef", "1", "2", "1", "3" },
                     { "Fish", "2", "1", "0", "2" } }));
    QCOMPARE(tables.find(QStringLiteral("Special")),
             (Rows { QStringList { "Special" } + columns, { "Nuts", "1", "3", "0", "3" } }));
    QCOMPARE(tables.find(QStringLiteral("Groups")),
             (Rows { QStringList { "Groups" } + columns, { "Lee", "3", "1", "0", "3" } }));
    const Rows rsvp = tables.find(QStringLiteral("RSVP"));
    QCOMPARE(rsvp.first(), (QStringList { "RSVP", "Assigned", "Unassigned", "Total" }));
    // Checks four of the rows by content, leaving their order and the other states open. Accepted,
    // for example, has Ann seated and Bea, Gus and Jim not, hence 1, 3, 4.
    for (const QStringList &row : { QStringList { "Unset", "2", "0", "2" },
                                    QStringList { "Accepted", "1", "3", "4" },
                                    QStringList { "Declined", "0", "2", "2" },
                                    QStringList { "Arrived", "2", "0", "2" } })
        QVERIFY2(rsvp.contains(row), qPrintable(row.join(QLatin1Char('|'))));
    // Here the counts are seats, not guests: T2 has 4 seats with Hal and Ian on two of them, so 2
    // stay free.
    QCOMPARE(tables.find(QStringLiteral("Seats")),
             (Rows { { "Seats", "Assigned", "Unassigned", "Total" },
                     { "T1", "3", "0", "3" },
                     { "T2", "2", "2", "4" },
                     { "Total", "5", "2", "7" } }));
}

void TestSummaryReport::customFieldSums()
{
    MNDocument doc;
    // One field of each kind the report treats differently: numbers and currencies get a Sum row,
    // a yes/no field gets one row per answer, and free text gets no table.
    doc.setCustomFields({ field(MNGuestProperty::Number, QStringLiteral("Gift"), 0),
                          field(MNGuestProperty::Currency, QStringLiteral("Paid"), 1),
                          field(MNGuestProperty::YesNo, QStringLiteral("Vegan"), 2),
                          field(MNGuestProperty::Text, QStringLiteral("Note"), 3) },
                        {}, false);
    MNPlanBuilder plan(doc);
    plan.guest(QStringLiteral("Ann")).customValues({ 2, QStringLiteral("20000000.00"), true, QStringLiteral("x") }).add();
    plan.guest(QStringLiteral("Bob")).customValues({ 5, QStringLiteral("1500000.25"), false, QVariant() }).add();
    MNHTMLDocument page;
    const PageTables tables = build(doc, page);
    QCOMPARE(tables.find(QStringLiteral("Gift")).value(1), (QStringList { "Sum", "0", "0", "7" }));
    // Beyond what 32 bits of hundredths hold.
    QCOMPARE(tables.find(QStringLiteral("Paid")).value(1).value(3),
             QLocale().toString(21500000.25, 'f', 2));
    QCOMPARE(tables.find(QStringLiteral("Vegan")).mid(1),
             (QList<QStringList> { { "No", "0", "0", "1" }, { "Yes", "0", "0", "1" } }));
    QVERIFY(tables.find(QStringLiteral("Note")).isEmpty());
}

void TestSummaryReport::tablesLabel_data()
{
    // The column names must match the QFETCH names in tablesLabel(), which runs once for each row
    // with a fresh document.
    QTest::addColumn<QList<int>>("shapes");
    QTest::addColumn<QString>("label");
    QTest::newRow("tables") << QList<int> { MNTable::Circular } << "Tables";
    QTest::newRow("rows") << QList<int> { MNTable::SeatRow, MNTable::SeatRow } << "Rows";
    QTest::newRow("mixed") << QList<int> { MNTable::SeatRow, MNTable::Circular } << "Tables/rows";
}

void TestSummaryReport::tablesLabel()
{
    QFETCH(QList<int>, shapes);
    QFETCH(QString, label);
    MNDocument doc;
    MNPlanBuilder plan(doc);
    for (int shape : shapes)
        plan.table(QStringLiteral("T"), 4).shape(shape).seats(4).add();
    MNHTMLDocument page;
    const PageTables tables = build(doc, page);
    // Row 3 of the Summary is the table count, after the header, Guests and Groups. The same label
    // also heads the detailed list, recognised by its Size column.
    QCOMPARE(tables.find(QStringLiteral("Summary")).value(3).value(0), label);
    QCOMPARE(tables.find(label).value(0).value(1), QStringLiteral("Size"));
}

void TestSummaryReport::sizeOfSectionedTable()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    plan.table(QStringLiteral("E"), 0)
            .shape(MNTable::EShaped)
            .sections({ MNSection(QStringLiteral("Top"), 6), MNSection(QStringLiteral("L"), 0, 3),
                        MNSection(QStringLiteral("R"), 0, 3) })
            .add();
    MNHTMLDocument page;
    const PageTables tables = build(doc, page);
    const QStringList row = tables.find(QStringLiteral("Tables")).value(1);
    // Only the ending is compared, so the wording of the size itself is left open. The 3 comes
    // from the three sections given above.
    QVERIFY2(row.value(1).endsWith(QStringLiteral(" (3 sections)")), qPrintable(row.join('|')));
}

void TestSummaryReport::guestProximities()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    QList<MNGuest *> guests;
    for (int i = 0; i < 4; ++i)
        guests << plan.guest(QStringLiteral("G%1").arg(i)).add();
    // NotNearTo is set first but its row is expected after NextTo, so rows follow the kind and not
    // the order of setting. Kinds that no pair uses get no row, and G3, who has no proximity, does
    // not show up in the total.
    doc.setProximity(guests[0], guests[1], MNGuest::NotNearTo, false, false);
    doc.setProximity(guests[0], guests[2], MNGuest::NextTo, false, false);
    doc.setProximity(guests[1], guests[2], MNGuest::NextTo, false, false);
    MNHTMLDocument page;
    const PageTables tables = build(doc, page);
    QCOMPARE(tables.find(QStringLiteral("Guest Proximities")),
             (QList<QStringList> { { "Guest Proximities", "Total" },
                                   { MNGuest::proximityName(MNGuest::NextTo), "2" },
                                   { MNGuest::proximityName(MNGuest::NotNearTo), "1" },
                                   { "Total", "3" } }));
    QCOMPARE(headerWidth(tables, QStringLiteral("Guest Proximities")), QStringLiteral("50%"));
    // The page ends with the proximity table.
    QCOMPARE(tables.breaksBefore.last(), 0);
}

void TestSummaryReport::customFieldProximitiesCountEveryPairOnce()
{
    // Affinities are set between positions in the list of allowed values: 0 is Red, 1 is Blue and
    // 2 is Green.
    MNCustomGuestField colour = field(MNGuestProperty::Selection, QStringLiteral("Colour"), 0,
                                      { QStringLiteral("Red"), QStringLiteral("Blue"),
                                        QStringLiteral("Green") });
    colour.setAffinity(0, 0, MNGuest::NextTo);
    // Set in one direction but valid in both: the guest without a value counts as 0 and is added
    // after the guests with 1, and those pairs must be counted too.
    colour.setAffinity(0, 1, MNGuest::NotNearTo);
    colour.setAffinity(2, 2, MNGuest::NearNotNextTo);
    MNDocument doc;
    doc.setCustomFields({ colour }, {}, false);
    MNPlanBuilder plan(doc);
    // Values 0,0,0,1,1,2,2, one out of range and one without a value.
    const QList<QVariant> values { 0, 0, 0, 1, 1, 2, 2, 7, QVariant() };
    for (int i = 0; i < values.size(); ++i)
        plan.guest(QStringLiteral("G%1").arg(i)).customValues({ values.at(i) }).add();

    // The slow reference count: it asks the document about each pair once, with j starting after i
    // so that no pair is taken twice and nobody is paired with themselves.
    qint64 expected[6] = {};
    const QList<MNGuest *> guests = doc.guestList();
    for (int i = 0; i < guests.size(); ++i)
        for (int j = i + 1; j < guests.size(); ++j)
            ++expected[doc.customFieldProximity(0, guests[i], guests[j])];
    // Left uninitialised on purpose of the comparison below: the function has to write all six
    // entries, including those that are zero.
    qint64 counts[6];
    countCustomFieldProximities(doc, 0, counts);
    for (int kind = 0; kind < 6; ++kind)
        QCOMPARE(counts[kind], expected[kind]);
    // A guest without a value counts as the first value.
    QCOMPARE(counts[MNGuest::NextTo], qint64(6));
    QCOMPARE(counts[MNGuest::NotNearTo], qint64(8));

    MNHTMLDocument page;
    const PageTables tables = build(doc, page);
    // The Total of 15 is 6 + 8 + 1. Nine guests form 36 pairs, so the 21 without an affinity,
    // among them those of the out-of-range value 7, are not part of it.
    QCOMPARE(tables.find(QStringLiteral("Colour Proximities")),
             (QList<QStringList> { { "Colour Proximities", "Total" },
                                   { MNGuest::proximityName(MNGuest::NextTo), "6" },
                                   { MNGuest::proximityName(MNGuest::NotNearTo), "8" },
                                   { MNGuest::proximityName(MNGuest::NearNotNextTo), "1" },
                                   { "Total", "15" } }));
    // No guest proximity: two breaks after the Seats table, two before this one.
    QCOMPARE(tables.breaksBefore.at(tables.indexOf(QStringLiteral("Colour Proximities"))), 4);
}

void TestSummaryReport::customFieldProximityTableWithOneGuest()
{
    MNCustomGuestField vegan = field(MNGuestProperty::YesNo, QStringLiteral("Vegan"), 0);
    // An affinity on the field is enough for the table to appear. One guest forms no pair, so
    // there is no row per kind, just a Total of 0.
    vegan.setAffinity(1, 1, MNGuest::NextTo);
    MNDocument doc;
    doc.setCustomFields({ vegan }, {}, false);
    MNPlanBuilder(doc).guest(QStringLiteral("Ann")).customValues({ true }).add();
    MNHTMLDocument page;
    const PageTables tables = build(doc, page);
    QCOMPARE(tables.find(QStringLiteral("Vegan Proximities")),
             (QList<QStringList> { { "Vegan Proximities", "Total" }, { "Total", "0" } }));
}

void TestSummaryReport::userTextStaysText()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    MNGroup *group = plan.group(QStringLiteral("<b>x</b>"));
    plan.guest(QStringLiteral("Ann")).meal(QStringLiteral("</table><img src=a>")).group(group).add();
    MNHTMLDocument page;
    const PageTables tables = build(doc, page);
    // Parsing turns the escaped name back into the original text. Had it been written as markup,
    // text() would give just x.
    QCOMPARE(tables.find(QStringLiteral("Groups")).value(1).value(0), QStringLiteral("<b>x</b>"));
    const QString html = page.toString();
    // Also looks at the raw page, since the meal name would otherwise close its table and add an
    // element of its own.
    QVERIFY(!html.contains(QStringLiteral("<b>x")));
    QVERIFY(!html.contains(QStringLiteral("<img")));
}

void TestSummaryReport::bandingOfDataRows()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    MNHTMLDocument page;
    plan.table(QStringLiteral("A"), 2).add();
    const PageTables tables = build(doc, page);
    // The Gender table suits this check because it has three data rows whatever the plan contains.
    const QDomNodeList rows =
            tables.elements.at(tables.indexOf(QStringLiteral("Gender"))).elementsByTagName("tr");
    // The colour sits on the cells, not on the tr, so the first cell stands for its row.
    const auto bg = [&](int row) {
        return rows.item(row).firstChildElement().attribute(QStringLiteral("bgcolor"));
    };
    QCOMPARE(bg(0), QStringLiteral("#020202"));
    // Banding starts with a plain row: Male has no bgcolor attribute, Female has the band colour,
    // Undefined is plain again.
    QCOMPARE(bg(1), QString());
    QCOMPARE(bg(2), QStringLiteral("#010101"));
    QCOMPARE(bg(3), QString());
}

void TestSummaryReport::frameHelpers()
{
    QDomDocument dom;
    QDomElement element = dom.createElement(QStringLiteral("td"));
    addTopBorder(element);
    QCOMPARE(element.attribute(QStringLiteral("style")),
             QStringLiteral("border-top: 2px solid DarkGray;"));
    // The new rule goes in front of the style already there, so borders can be combined on one
    // cell without losing the earlier one.
    addLeftBorder(element);
    QCOMPARE(element.attribute(QStringLiteral("style")),
             QStringLiteral("border-left: 2px solid DarkGray;border-top: 2px solid DarkGray;"));

    MNDocument doc;
    MNGuest *ann = MNPlanBuilder(doc).guest(QStringLiteral("Ann")).add();
    GuestTally tally;
    // The flag selects one of two ways to tally: true adds the given number to count and leaves
    // names alone, false records the guest's display name and ignores the number, so count stays 3
    // after the call with 5.
    tally.add(true, ann, 3);
    QCOMPARE(tally.count, 3);
    QVERIFY(tally.names.isEmpty());
    tally.add(false, ann, 5);
    QCOMPARE(tally.count, 3);
    QCOMPARE(tally.names, QStringList { ann->displayName() });
}

// The moc output is included after this because the Q_OBJECT class is defined in a source file,
// and it has to come after the class definition.
MN_TEST_MAIN(TestSummaryReport)
#include "tst_summaryreport.moc"
