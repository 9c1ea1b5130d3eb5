/*
 * Tests the guest chart page by building a small plan, calling buildGuestChartPage() and reading
 * the result back. The page is serialised and parsed again, then chartColumns() flattens the
 * nested tables into lists of strings such as "A|Ann Adams", so a test can compare whole rows at
 * once. The first cell of a row is the letter heading, empty when no new letter starts. The tests
 * cover empty results, the split into columns, letter headings, the optional cells, and rows per
 * group instead of per guest.
 */
#include "mnchartoptions.h"
#include "mndocument.h"
#include "mnguest.h"
#include "mnguestchartpage.h"
#include "mnheaderfooter.h"
#include "mnhtmldocument.h"
#include "mnplanbuilder.h"
#include "mntable.h"
#include "mntestmain.h"

#include <QDomDocument>
#include <QDomElement>
#include <QtTest>

namespace {

// Looks at direct children only. elementsByTagName() would also return the rows and cells of the
// tables nested inside, mixing the chart's layout with its content.
QList<QDomElement> childElementsNamed(const QDomElement &parent, const QString &name)
{
    QList<QDomElement> list;
    for (QDomElement e = parent.firstChildElement(name); !e.isNull();
         e = e.nextSiblingElement(name))
        list << e;
    return list;
}

// The page as written: the charts hold their lines as rows until then.
QDomElement writtenGuestChart(const MNHTMLDocument &page)
{
    QDomDocument written;
    written.setContent(page.toString());
    return written.documentElement().firstChildElement(QStringLiteral("body"));
}

// Serves both the body and a column's cell. If the table or its tbody is missing the result is a
// null element, which chartColumns() uses to recognise cells that hold no column.
QDomElement innerBody(const QDomElement &parent)
{
    return parent.firstChildElement(QStringLiteral("table"))
            .firstChildElement(QStringLiteral("tbody"));
}

// The chart's columns, each a list of rows (cell texts joined by "|").
// Title and footer rows are left out.
QList<QStringList> chartColumns(const MNHTMLDocument &page)
{
    QList<QStringList> columns;
    const QList<QDomElement> outer = childElementsNamed(innerBody(writtenGuestChart(page)), QStringLiteral("tr"));
    for (const QDomElement &row : outer) {
        for (const QDomElement &cell : childElementsNamed(row, QStringLiteral("td"))) {
            const QDomElement inner = innerBody(cell);
            if (inner.isNull())
                continue;
            QStringList lines;
            for (const QDomElement &line : childElementsNamed(inner, QStringLiteral("tr"))) {
                QStringList cells;
                // Empty cells are kept as empty strings, so positions stay fixed: a row without a
                // letter begins with "|".
                for (const QDomElement &td : childElementsNamed(line, QStringLiteral("td")))
                    cells << td.text();
                lines << cells.join(QLatin1Char('|'));
            }
            columns << lines;
        }
    }
    return columns;
}

// Tables are switched off so that rows hold just letter and name unless a test asks for more;
// fields not set here keep their defaults.
MNChartOptions guestChartOptions(int columns = 1, bool headers = false)
{
    MNChartOptions options;
    options.columns = columns;
    options.showColumnHeaders = headers;
    options.showTables = false;
    return options;
}

} // namespace

class TestGuestChartPage : public QObject
{
    Q_OBJECT

private slots:
    void noListedGuestGivesEmptyPage();
    void columnSplit_data();
    void columnSplit();
    void letterHeadings();
    void headingsAndCellsPerOption();
    void groupRowsListTablesInPlanOrder();
    void selectedGroupsOnly();
};

void TestGuestChartPage::noListedGuestGivesEmptyPage()
{
    // Two ways to have nothing to list: no guests at all, then a guest who has no seat while the
    // filter asks for seated ones. Both return 0 and leave the body without children.
    MNDocument doc;
    MNPlanBuilder plan(doc);
    MNHTMLDocument page;
    QCOMPARE(buildGuestChartPage(page, doc, MNChartOptions()), 0);
    QVERIFY(page.body().firstChild().isNull());
    plan.guest(QStringLiteral("Ann"), QStringLiteral("Adams")).add();
    MNChartOptions seatedOnly;
    seatedOnly.guestFilter = MNGuest::FilterAssigned;
    QCOMPARE(buildGuestChartPage(page, doc, seatedOnly), 0);
    QVERIFY(page.body().firstChild().isNull());
    // The title is set even when the body stays empty.
    QCOMPARE(page.elementsByTagName(QStringLiteral("title")).item(0).toElement().text(),
             QStringLiteral("Mensaro guest chart"));
}

void TestGuestChartPage::columnSplit_data()
{
    QTest::addColumn<int>("guests");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<int>>("rowsPerColumn");
    // Rows per column are guests divided by columns, rounded up: 10 in 3 gives 4, 4 and the
    // remaining 2.
    QTest::newRow("10 in 3") << 10 << 3 << QList<int> { 4, 4, 2 };
    QTest::newRow("9 in 3") << 9 << 3 << QList<int> { 3, 3, 3 };
    // One row per column uses up both guests, so no third column is found.
    QTest::newRow("2 in 3") << 2 << 3 << QList<int> { 1, 1 };
    QTest::newRow("3 in 1") << 3 << 1 << QList<int> { 3 };
}

void TestGuestChartPage::columnSplit()
{
    QFETCH(int, guests);
    QFETCH(int, columns);
    QFETCH(QList<int>, rowsPerColumn);
    MNDocument doc;
    MNPlanBuilder plan(doc);
    for (int i = 0; i < guests; ++i)
        plan.guest(QStringLiteral("G"), QStringLiteral("Name%1").arg(QChar('a' + i))).add();
    MNHTMLDocument page;
    // Each column starts with its own heading row.
    QCOMPARE(buildGuestChartPage(page, doc, guestChartOptions(columns, true)), guests);
    QList<int> sizes;
    const QList<QStringList> found = chartColumns(page);
    for (const QStringList &column : found) {
        // The heading row has an empty letter cell in front, hence the leading bar. It is not a
        // guest, so the size below is reduced by one.
        QVERIFY(column.first().startsWith(QStringLiteral("|Guests")));
        sizes << int(column.size()) - 1;
    }
    QCOMPARE(sizes, rowsPerColumn);
}

void TestGuestChartPage::letterHeadings()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    // The case of the last name does not matter for the letter: Adams and adams share one A.
    plan.guest(QStringLiteral("Ann"), QStringLiteral("Adams")).add();
    plan.guest(QStringLiteral("Al"), QStringLiteral("adams")).add();
    plan.guest(QStringLiteral("Bo"), QStringLiteral("Baker")).add();
    plan.guest(QStringLiteral("Nine"), QStringLiteral("9th")).add();
    plan.guest(QStringLiteral("Cy"), QStringLiteral("Cole")).add();
    MNHTMLDocument page;
    MNChartOptions options = guestChartOptions(2);
    options.nameOrder = 3; // First Last
    buildGuestChartPage(page, doc, options);
    const QList<QStringList> columns = chartColumns(page);
    // QCOMPARE leaves the test on failure, which protects the at(0) and at(1) below.
    QCOMPARE(columns.size(), 2);
    // A digit starts no heading and leaves the current letter as it was;
    // a letter that carries on into a new column is not repeated.
    const QStringList all = columns.at(0) + columns.at(1);
    QCOMPARE(all.size(), 5);
    QStringList letters;
    for (const QString &row : all)
        letters << row.section(QLatin1Char('|'), 0, 0);
    // Of five rows, the second of the two Adams rows and the 9th row have no letter. Counting,
    // rather than comparing the list in order, leaves open where the digit is sorted.
    QCOMPARE(letters.count(QString()), 2);
    QCOMPARE(letters.count(QStringLiteral("A")), 1);
    QCOMPARE(letters.count(QStringLiteral("B")), 1);
    QCOMPARE(letters.count(QStringLiteral("C")), 1);
    // Matches the complete row, so it proves both the empty letter cell and the name written first
    // name first.
    const qsizetype nine = all.indexOf(QStringLiteral("|Nine 9th"));
    QVERIFY(nine >= 0);
}

void TestGuestChartPage::headingsAndCellsPerOption()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    MNTable *top = plan.table(QStringLiteral("Top"), 4).add();
    MNGroup *smiths = plan.group(QStringLiteral("Smiths"));
    MNGuest *ann = plan.guest(QStringLiteral("Ann"), QStringLiteral("Smith"))
                           .group(smiths)
                           .meal(QStringLiteral("Fish"))
                           .notes(QStringLiteral("<i>late</i>"))
                           .rsvp(MNGuest::RsvpAccepted)
                           .add();
    plan.guest(QStringLiteral("Bo"), QStringLiteral("Young")).add();
    // Only Ann is seated. Bo has no table, notes, meal, reply or group, so his row shows how
    // missing values are written.
    doc.assignGuest(ann, top, 2, false, false);
    MNChartOptions options = guestChartOptions(1, true);
    options.nameOrder = 3;
    options.showTables = true;
    options.showSeatNumbers = true;
    options.showNotes = true;
    options.showMeal = true;
    options.showRsvp = true;
    options.showGroup = true;
    MNHTMLDocument page;
    buildGuestChartPage(page, doc, options);
    const QList<QStringList> columns = chartColumns(page);
    QCOMPARE(columns.size(), 1);
    // The cells stand in a fixed order whatever the order of setting the options. The letter comes
    // from the last name even though the first name is shown first, and Bo's six empty cells keep
    // his row aligned with the headings.
    QCOMPARE(columns.at(0),
             (QStringList { "|Guests|Table|Seat|Notes|Meal|RSVP|Group",
                            "S|Ann Smith|Top|" + top->seatName(2) + "|<i>late</i>|Fish|Accepted|Smiths",
                            "Y|Bo Young||||||" }));
    // Notes are text, not markup. Parsed back, the cell reads <i>late</i> again because the page
    // holds it escaped; inserted as an element, its text would be just "late".
    QVERIFY(!page.toString().contains(QStringLiteral("<i>late")));
}

void TestGuestChartPage::groupRowsListTablesInPlanOrder()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    MNTable *first = plan.table(QStringLiteral("First"), 4).add();
    MNTable *second = plan.table(QStringLiteral("Second"), 4).add();
    MNGroup *family = plan.group(QStringLiteral("Family"));
    MNGuest *a = plan.guest(QStringLiteral("A"), QStringLiteral("Zed")).group(family).add();
    MNGuest *b = plan.guest(QStringLiteral("B"), QStringLiteral("Zed")).group(family).add();
    MNGuest *c = plan.guest(QStringLiteral("C"), QStringLiteral("Zed")).group(family).add();
    // D stays without a seat, yet counts towards the group's number, 4.
    plan.guest(QStringLiteral("D"), QStringLiteral("Zed")).group(family).add();
    // Member order a, b, c; the first met member sits at the second table.
    doc.assignGuest(a, second, 1, false, false);
    doc.assignGuest(b, first, 3, false, false);
    doc.assignGuest(c, second, 0, false, false);
    MNChartOptions options = guestChartOptions();
    options.byGuest = false;
    options.nameOrder = 4; // the group's name
    options.showTables = true;
    options.showSeatNumbers = true;
    options.showNumberInGroup = true;
    MNHTMLDocument page;
    buildGuestChartPage(page, doc, options);
    // Seats follow the tables' order, then the member order within a table: B's seat at First,
    // then A's and C's at Second, although C has the lower seat index.
    const QStringList seats = { first->seatName(3), second->seatName(1), second->seatName(0) };
    // Second holds two members but is named once.
    QCOMPARE(chartColumns(page),
             (QList<QStringList> { { "F|Family|First,Second|" + seats.join(',') + "|4" } }));
}

void TestGuestChartPage::selectedGroupsOnly()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    MNGroup *kept = plan.group(QStringLiteral("Kept"));
    MNGroup *other = plan.group(QStringLiteral("Other"));
    plan.guest(QStringLiteral("A"), QStringLiteral("One")).group(kept).add();
    plan.guest(QStringLiteral("B"), QStringLiteral("Two")).group(other).add();
    // The document holds which groups are selected; the FilterSelected option below makes the
    // chart go by them.
    doc.setGroupFilter({ kept });
    MNChartOptions options = guestChartOptions();
    options.byGuest = false;
    options.nameOrder = 4;
    options.guestFilter = MNGuest::FilterSelected;
    MNHTMLDocument page;
    // With rows per group the return value counts groups, here the one selected, not guests.
    QCOMPARE(buildGuestChartPage(page, doc, options), 1);
    QCOMPARE(chartColumns(page), (QList<QStringList> { { "K|Kept" } }));
}

MN_TEST_MAIN(TestGuestChartPage)
#include "tst_guestchartpage.moc"
