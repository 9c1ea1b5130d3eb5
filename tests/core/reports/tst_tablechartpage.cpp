/*
 * Builds small documents, renders them with buildTableChartPage and compares the rows and lines
 * that come out with the expected ones. The page is written to text and parsed again before its
 * content is read, so outerRows works on the finished markup and flattens the nested tables into
 * lists of strings. Most tests go from document and plan builder through assignGuest and the chart
 * options to the page, while the last one calls addHeaderFooterRow on a table of its own and looks
 * at the live elements. Seats are counted from 0 in assignGuest but printed from 1 on the page.
 */
#include "mnchartoptions.h"
#include "mnchartpage.h"
#include "mndocument.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnheaderfooter.h"
#include "mnhtmldocument.h"
#include "mnplanbuilder.h"
#include "mntestmain.h"

#include <QDomDocument>
#include <QDomElement>
#include <QtTest>

namespace {

// Takes direct children only. A chart block is a table inside a table cell, so elementsByTagName,
// which walks the whole subtree, would mix the inner rows with the outer ones. A null parent gives
// an empty list.
QList<QDomElement> childElements(const QDomElement &parent, const QString &name)
{
    QList<QDomElement> list;
    for (QDomElement e = parent.firstChildElement(name); !e.isNull();
         e = e.nextSiblingElement(name))
        list << e;
    return list;
}

// The page as written: the charts hold their lines as rows until then.
QDomElement writtenBody(const MNHTMLDocument &page)
{
    // QDom nodes are shared by reference count, so the returned body and its subtree stay usable
    // after this local document is gone.
    QDomDocument written;
    written.setContent(page.toString());
    return written.documentElement().firstChildElement(QStringLiteral("body"));
}

// When the table or its tbody is absent the chained calls give a null element instead of failing.
// outerRows depends on that to tell a plain cell from one that holds a block.
QDomElement tbodyOf(const QDomElement &parent)
{
    return parent.firstChildElement(QStringLiteral("table")).firstChildElement(QStringLiteral("tbody"));
}

// The outer rows of the chart: each a list of blocks, each block its lines
// (a line being its cells' texts joined by "|"). A title or footer row is a
// block of its text alone.
using Block = QStringList;
// Walks two levels of tables: the outer tr and td give rows and blocks, the inner tr and td give
// lines and cells. A body without a chart table gives an empty list, so a caller that uses first()
// needs a page with at least one row.
QList<QList<Block>> outerRows(const MNHTMLDocument &page)
{
    QList<QList<Block>> rows;
    for (const QDomElement &tr : childElements(tbodyOf(writtenBody(page)), QStringLiteral("tr"))) {
        QList<Block> blocks;
        for (const QDomElement &td : childElements(tr, QStringLiteral("td"))) {
            const QDomElement inner = tbodyOf(td);
            Block lines;
            if (inner.isNull()) {
                // text() gathers the text of the whole cell, so a title wrapped in font and b
                // elements still compares as its bare words.
                lines << td.text();
            } else {
                for (const QDomElement &line : childElements(inner, QStringLiteral("tr"))) {
                    QStringList cells;
                    for (const QDomElement &cell : childElements(line, QStringLiteral("td")))
                        cells << cell.text();
                    // A line of one cell comes out without a bar. A bar in an expected string
                    // therefore means that the page wrote a second cell, as it does for seat
                    // numbers.
                    lines << cells.join(QLatin1Char('|'));
                }
            }
            blocks << lines;
        }
        rows << blocks;
    }
    return rows;
}

// Fills in the arguments that the plain fields here share. The empty list stands where
// guestLineDetails passes the choices of its Selection field, and index counts the fields from 0.
MNCustomGuestField chartField(int type, const QString &name, int index)
{
    return MNCustomGuestField(type, name, {}, QVariant(), QString(), 1.0, index);
}

} // namespace

// Qt Test runs the private slots in the order declared here and calls columns once for each row
// that columns_data adds. Each test makes its own page, so none relies on what another left
// behind.
class TestTableChartPage : public QObject
{
    Q_OBJECT

private slots:
    void nobodySeatedGivesEmptyPage();
    void blocksTitleAndFooter();
    void columns_data();
    void columns();
    void sectionsOfAnEShapedTable();
    void guestLineDetails();
    void groupLinesWithUngroupedGuest();
    void numberInGroupAndSeatLabels();
    void titleRowMarkup();
};

// There is a table and a guest, but no seat is taken, so the body must not hold even an empty
// chart table. The page title is expected all the same.
void TestTableChartPage::nobodySeatedGivesEmptyPage()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    plan.table(QStringLiteral("T"), 4).add();
    plan.guest(QStringLiteral("Ann")).add();
    MNHTMLDocument page;
    buildTableChartPage(page, doc, MNChartOptions());
    QVERIFY(page.body().firstChild().isNull());
    QCOMPARE(page.elementsByTagName(QStringLiteral("title")).item(0).toElement().text(),
             QStringLiteral("Mensaro table chart"));
}

void TestTableChartPage::blocksTitleAndFooter()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    MNTable *one = plan.table(QStringLiteral("One"), 4).add();
    plan.table(QStringLiteral("Empty"), 4).add();
    // If the name were written unescaped, parsing would turn it into a b element and the line
    // would read "x". The search in the raw text at the end checks the same rule on the markup
    // itself.
    MNGuest *x = plan.guest(QStringLiteral("<b>x</b>")).displayName(QStringLiteral("<b>x</b>")).add();
    MNGuest *ann = plan.guest(QStringLiteral("Ann")).add();
    // Seat 1 is filled before seat 0, so the expected lines, x before Ann, follow the seats and
    // not the order of assignment.
    doc.assignGuest(ann, one, 1, false, false);
    doc.assignGuest(x, one, 0, false, false);
    MNHeaderFooter title;
    title.setText(QStringLiteral("Seating"));
    doc.setTableChartHeader(title);
    MNHeaderFooter footer;
    footer.setText(QStringLiteral("Thanks"));
    doc.setTableChartFooter(footer);

    MNHTMLDocument page;
    buildTableChartPage(page, doc, MNChartOptions());
    const QList<QList<Block>> rows = outerRows(page);
    // The four rows are the title, the block for "One", the empty row and the footer. The table
    // "Empty" has nobody seated and adds no block.
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows.at(0), (QList<Block> { { "Seating" } }));
    QCOMPARE(rows.at(1), (QList<Block> { { "One", "<b>x</b>", "Ann" } }));
    // One column: every block closes its row, leaving an empty row.
    QVERIFY(rows.at(2).isEmpty());
    QCOMPARE(rows.at(3), (QList<Block> { { "Thanks" } }));
    QVERIFY(!page.toString().contains(QStringLiteral("<b>x")));
}

void TestTableChartPage::columns_data()
{
    // The column names must equal the variable names that columns() gives to QFETCH, and the types
    // must match too.
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<int>>("blocksPerRow");
    // Three tables give three blocks. With 2 columns the second block closes the first row and the
    // third stands in the next, giving 2, 1. With 3 columns the third block closes its row and
    // leaves an empty one, giving 3, 0.
    QTest::newRow("two columns") << 2 << QList<int> { 2, 1 };
    QTest::newRow("three columns") << 3 << QList<int> { 3, 0 };
    QTest::newRow("zero taken as one") << 0 << QList<int> { 1, 1, 1, 0 };
}

void TestTableChartPage::columns()
{
    QFETCH(int, columns);
    QFETCH(QList<int>, blocksPerRow);
    MNDocument doc;
    MNPlanBuilder plan(doc);
    for (int i = 0; i < 3; ++i) {
        MNTable *table = plan.table(QStringLiteral("T%1").arg(i), 2).add();
        // Each table needs a seated guest, since a table without one gets no block and the counts
        // would shrink.
        doc.assignGuest(plan.guest(QStringLiteral("G%1").arg(i)).add(), table, 0, false, false);
    }
    MNChartOptions options;
    options.columns = columns;
    MNHTMLDocument page;
    buildTableChartPage(page, doc, options);
    // No header or footer is set here, so an outer row either holds chart blocks or is the empty
    // one left after a full row.
    QList<int> counts;
    for (const QList<Block> &row : outerRows(page))
        counts << row.size();
    QCOMPARE(counts, blocksPerRow);
}

void TestTableChartPage::sectionsOfAnEShapedTable()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    // The table is asked for with 0 and its three sections with 2 each, which gives the seats 0 to
    // 5 used below. The blanks around "Left" must not reach the page.
    MNTable *e = plan.table(QStringLiteral("Top table"), 0)
                         .shape(MNTable::EShaped)
                         .sections({ MNSection(QStringLiteral("Head"), 2),
                                     MNSection(QStringLiteral(" Left "), 0, 2),
                                     MNSection(QStringLiteral("Right"), 0, 2) })
                         .add();
    // Seats 0-1 are the head, 2-3 the left arm, 4-5 the right arm.
    doc.assignGuest(plan.guest(QStringLiteral("Ann")).add(), e, 0, false, false);
    doc.assignGuest(plan.guest(QStringLiteral("Bob")).add(), e, 5, false, false);

    MNChartOptions options;
    MNHTMLDocument page;
    buildTableChartPage(page, doc, options);
    // With sections off, the head and both arms share a single block under the table's name.
    QCOMPARE(outerRows(page).first(), (QList<Block> { { "Top table", "Ann", "Bob" } }));

    options.showTableSections = true;
    options.columns = 3;
    // The same page object is filled a second time. The checks read the first chart in the body,
    // so a new build has to replace the old content and not add to it.
    buildTableChartPage(page, doc, options);
    // Bob's arm gets a block, the empty one none.
    const QString arm = doc.occupiedSeatCount(e, 1) > 0 ? QStringLiteral("Left") : QStringLiteral("Right");
    QCOMPARE(doc.occupiedSeatCount(e, 1) + doc.occupiedSeatCount(e, 2), 1);
    // Three columns leave room for both section blocks in one outer row, and each block repeats
    // the table's name above that of its section.
    QCOMPARE(outerRows(page).first(),
             (QList<Block> { { "Top table", "Head", "Ann" }, { "Top table", arm, "Bob" } }));
}

void TestTableChartPage::guestLineDetails()
{
    MNDocument doc;
    // The field has the single choice "Left", so the value 9 given to Ann below points past its
    // list.
    MNCustomGuestField side(MNGuestProperty::Selection, QStringLiteral("C"),
                            { QStringLiteral("Left") }, QVariant(), QString(), 1.0, 2);
    doc.setCustomFields({ chartField(MNGuestProperty::Text, QStringLiteral("A"), 0),
                          chartField(MNGuestProperty::Number, QStringLiteral("B"), 1), side },
                        {}, false);
    MNPlanBuilder plan(doc);
    MNGroup *smiths = plan.group(QStringLiteral("Smiths"));
    MNTable *table = plan.table(QStringLiteral("T"), 4).notes(QStringLiteral("by\nthe door ")).add();
    MNGuest *ann = plan.guest(QStringLiteral("Ann"), QStringLiteral("Smith"))
                           .meal(QStringLiteral("Fish"))
                           .notes(QStringLiteral("tall\nguest"))
                           .special(QStringLiteral("nuts"))
                           .group(smiths)
                           // A choice no longer among the field's values.
                           .customValues({ QVariant(), 42, 9 })
                           .add();
    doc.assignGuest(ann, table, 2, false, false);
    MNChartOptions options;
    options.showMeal = options.showNotes = options.showSpecial = options.showGroup = true;
    options.showSeatNumbers = true;
    options.nameOrder = MNGuest::LastFirst;
    options.customFields = { true, true, true };
    MNHTMLDocument page;
    buildTableChartPage(page, doc, options);
    const Block block = outerRows(page).first().first();
    // Table notes are trimmed and brought onto one line: "by\nthe door " becomes "by the door".
    // The guest's own notes in the next line keep their line break.
    QCOMPARE(block.value(0), QStringLiteral("T \" by the door \""));
    // Seat 2 prints as "3. " in a cell of its own. The custom fields follow in index order: no
    // value gives an empty pair of brackets, 42 gives its number, and the choice 9 again gives an
    // empty pair, so a field without text still keeps its place.
    QCOMPARE(block.value(1), QStringLiteral("3. |Smith, Ann [ Fish ] \" tall\nguest \" ! nuts "
                                            "{ Smiths } (  ) ( 42 ) (  )"));
    // The heading spans the seat column.
    const QDomElement firstBlock = tbodyOf(writtenBody(page))
                                           .firstChildElement(QStringLiteral("tr"))
                                           .firstChildElement(QStringLiteral("td"));
    const QDomElement heading = tbodyOf(firstBlock)
                                        .firstChildElement(QStringLiteral("tr"))
                                        .firstChildElement(QStringLiteral("td"));
    QCOMPARE(heading.attribute(QStringLiteral("colspan")), QStringLiteral("2"));

    options.showTables = false;
    buildTableChartPage(page, doc, options);
    QCOMPARE(outerRows(page).first().first().value(0), QString());
}

void TestTableChartPage::groupLinesWithUngroupedGuest()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    MNGroup *couple = plan.group(QStringLiteral("Couple"));
    MNTable *table = plan.table(QStringLiteral("T"), 4).add();
    MNGuest *a = plan.guest(QStringLiteral("A")).group(couple).add();
    MNGuest *b = plan.guest(QStringLiteral("B")).group(couple).add();
    MNGuest *loner = plan.guest(QStringLiteral("Loner")).add();
    // B gets seat 0, the loner seat 1 and A seat 2, so the loner sits between the couple and the
    // member order A, B differs from the seat order.
    doc.assignGuest(b, table, 0, false, false);
    doc.assignGuest(loner, table, 1, false, false);
    doc.assignGuest(a, table, 2, false, false);
    MNChartOptions options;
    options.byGuest = false;
    options.nameOrder = 1;
    options.showSeatNumbers = true;
    MNHTMLDocument page;
    // A seated guest without a group is a line of its own, not an endless loop.
    buildTableChartPage(page, doc, options);
    const Block block = outerRows(page).first().first();
    // The three lines are the heading, one shared by A and B, and one for the loner.
    QCOMPARE(block.size(), 3);
    // The couple comes first (B sits at seat 1); its seats in member order.
    QCOMPARE(block.at(1), QStringLiteral("3,1|Couple"));
    QCOMPARE(block.at(2), QStringLiteral("2|") + loner->displayName());

    // For these sort orders only the number of lines is checked: heading, couple and loner must
    // still appear once each.
    for (int sort : { 1, 2 }) {
        options.sortOrder = sort;
        buildTableChartPage(page, doc, options);
        QCOMPARE(outerRows(page).first().first().size(), 3);
    }
}

void TestTableChartPage::numberInGroupAndSeatLabels()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    MNGroup *family = plan.group(QStringLiteral("Family"));
    MNTable *table = plan.table(QStringLiteral("T"), 6).add();
    for (int i = 0; i < 4; ++i) {
        MNGuest *member = plan.guest(QStringLiteral("M%1").arg(i)).group(family).add();
        // M3 joins the group but gets no seat. Counting members would print 4, counting seated
        // ones prints the expected 3.
        if (i < 3)
            doc.assignGuest(member, table, i, false, false);
    }
    MNChartOptions options;
    options.byGuest = false;
    options.nameOrder = 1;
    options.showNumberInGroup = true;
    MNHTMLDocument page;
    buildTableChartPage(page, doc, options);
    QCOMPARE(outerRows(page).first().first().value(1), QStringLiteral("Family 3"));
}

void TestTableChartPage::titleRowMarkup()
{
    MNHTMLDocument page;
    page.startPage(QString(), QColor(), QString());
    // addHeaderFooterRow appends to a table that its caller supplies, so an empty one is made here
    // first.
    const QDomElement outer = page.addTable(page.body(), QString(), 0, 10, 2, QString(), QColor(),
                                            QColor(), QFont());
    MNHeaderFooter title;
    title.setText(QStringLiteral("Seating"));
    title.setBold(true);
    title.setSize(QStringLiteral("+2"));
    title.setColour(QColor(139, 0, 0));
    QFont font(QStringLiteral("Serif"));
    addHeaderFooterRow(page, outer, title, font, 3, true);
    // Rows sit directly under the element that addTable returned, so two steps down lead to the
    // title's cell.
    const QDomElement td = outer.firstChildElement().firstChildElement();
    QCOMPARE(td.attribute(QStringLiteral("colspan")), QStringLiteral("3"));
    QCOMPARE(td.attribute(QStringLiteral("align")), QStringLiteral("center"));
    QCOMPARE(td.attribute(QStringLiteral("style")),
             QStringLiteral("font-family: %1;vertical-align: top").arg(font.family()));
    const QDomElement fontElement = td.firstChildElement();
    QCOMPARE(fontElement.tagName(), QStringLiteral("font"));
    // The colour is written as hex digits: 139 is 8 * 16 + 11, hence 8b, followed by two zero
    // channels.
    QCOMPARE(fontElement.attribute(QStringLiteral("color")), QStringLiteral("#8b0000"));
    QCOMPARE(fontElement.attribute(QStringLiteral("size")), QStringLiteral("+2"));
    QCOMPARE(fontElement.firstChildElement().tagName(), QStringLiteral("b"));
    // The break follows the font element as a sibling inside the cell, outside the title's size
    // and colour.
    QCOMPARE(fontElement.nextSiblingElement().tagName(), QStringLiteral("br"));

    // A footer has no break; an empty text has no row, whatever its look.
    MNHeaderFooter footer = title;
    addHeaderFooterRow(page, outer, footer, font, 3, false);
    QVERIFY(outer.lastChildElement().firstChildElement().lastChildElement(QStringLiteral("br")).isNull());
    // Only the text is cleared, so bold, size and colour are still set and must not be enough to
    // produce a row. The count of 2 stands for the title and the first footer.
    footer.setText(QString());
    addHeaderFooterRow(page, outer, footer, font, 3, false);
    QCOMPARE(childElements(outer, QStringLiteral("tr")).size(), 2);
}

// The test class is defined in a .cpp, so the moc output has to be included after it for its slots
// and meta-object to be compiled in.
MN_TEST_MAIN(TestTableChartPage)
#include "tst_tablechartpage.moc"
