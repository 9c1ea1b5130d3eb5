/*
 * Checks the wording, layout and counts of three plan reports: troubleshooting, catering and
 * detailed. A typical test fills an MNDocument through MNPlanBuilder, lets a build function write
 * its report into an MNHTMLDocument, then reads the page back as nested lists of cell texts and
 * compares them with literal expectations. Catering pages hold their main table as a grid apart
 * from the markup, so tests that read its cells call expandGrids first. Catering pages are also
 * compared, in their written forms, with stored text files. Tests share no plan or page; they
 * share only the helper functions and one colour pair.
 */
#include "mncateringreport.h"
#include "mndetailedreport.h"
#include "mndocument.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnhtmldocument.h"
#include "mnplanbuilder.h"
#include "mnreportframe.h"
#include "mntable.h"
#include "mntestmain.h"
#include "mntestsupport.h"
#include "mntroubleshootingreport.h"
#include "mnvisualizationcolours.h"

#include <QDir>
#include <QDomElement>
#include <QFile>
#include <QLocale>
#include <QTextDocument>
#include <QtTest>

namespace {

// The catering pages compared with stored files are built with this pair, so another choice here
// can change markup that those files fix.
const MNReportColours kPlanReportColours { QColor(1, 1, 1), QColor(2, 2, 2) };

// The body's tables, each as rows of cell texts.
QList<QList<QStringList>> planReportTables(const MNHTMLDocument &page)
{
    QList<QList<QStringList>> tables;
    for (QDomElement child = page.body().firstChildElement(QStringLiteral("table"));
         !child.isNull(); child = child.nextSiblingElement(QStringLiteral("table"))) {
        QList<QStringList> rows;
        const QDomNodeList trs = child.elementsByTagName(QStringLiteral("tr"));
        for (int r = 0; r < trs.count(); ++r) {
            QStringList cells;
            const QDomNodeList tds =
                    trs.item(r).toElement().elementsByTagName(QStringLiteral("td"));
            for (int c = 0; c < tds.count(); ++c)
                cells << tds.item(c).toElement().text();
            rows << cells;
        }
        tables << rows;
    }
    return tables;
}

// Each issue list as its heading followed by its entries.
QList<QStringList> issueLists(const MNHTMLDocument &page)
{
    QList<QStringList> lists;
    const QList<QList<QStringList>> tables = planReportTables(page);
    // Starts at 1 because a report's first table carries its title and summary. A page with one
    // table or none gives an empty result, so callers that use first() or last() need a list to be
    // there.
    for (qsizetype i = 1; i < tables.size(); ++i) {
        QStringList list;
        for (const QStringList &row : tables.at(i))
            list << row.join(QLatin1Char('|'));
        lists << list;
    }
    return lists;
}

// Shortens the field constructor to the three values the tests vary. The index is the field's
// place in the list given to setCustomFields; the tests here define one field at a time and pass
// 0.
MNCustomGuestField planReportField(int type, const QString &name, int index)
{
    return MNCustomGuestField(type, name, {}, QVariant(), QString(), 1.0, index);
}

// A Catering plan of one kind, for the page's written form.
void cateringGoldenPlan(MNDocument &doc, const QString &kind)
{
    MNPlanBuilder plan(doc);
    if (kind == QLatin1String("nobody seated")) {
        plan.table(QStringLiteral("T"), 2).add();
        plan.guest(QStringLiteral("Ann")).meal(QStringLiteral("Soup")).add();
        return;
    }
    if (kind == QLatin1String("no meals")) {
        MNTable *table = plan.table(QStringLiteral("T"), 3).add();
        // Seats 0 and 2 of three are taken, which leaves an empty seat between two guests. Bob has
        // a special request but no meal, so the page has something to show for him without any
        // meal option.
        doc.assignGuest(plan.guest(QStringLiteral("Ann")).add(), table, 0, false, false);
        doc.assignGuest(plan.guest(QStringLiteral("Bob"))
                                .special(QStringLiteral("Nothing with nuts, nor with sesame"))
                                .add(),
                        table, 2, false, false);
        return;
    }
    if (kind == QLatin1String("forty-seven options")) {
        MNTable *table = plan.table(QStringLiteral("T"), 2).add();
        QList<MNGuest *> guests;
        for (int i = 0; i < 47; ++i)
            guests << plan.guest(QStringLiteral("G%1").arg(i))
                              .meal(QStringLiteral("M%1").arg(i, 2, 10, QLatin1Char('0')))
                              .add();
        // Only G5 gets a seat, and it is seat 1, so the page has an empty first seat and one
        // option in use out of 47.
        doc.assignGuest(guests.at(5), table, 1, false, false);
        return;
    }
    const QList<MNSection> sections = { MNSection(QStringLiteral("North"), 3, 1),
                                        MNSection(QStringLiteral("South"), 3, 1) };
    MNTable *sectioned = plan.table(QStringLiteral("E"), 12)
                                 .shape(MNTable::EShaped)
                                 .sections(sections)
                                 .add();
    // The ampersand and angle brackets have to be escaped in the markup but stay plain in the
    // delimited texts. The meal is "soup" in small letters while Ed's is "Soup", so the stored
    // page also fixes how options that differ only in case are treated.
    MNGuest *cy = plan.guest(QStringLiteral("Cy & <Co>")).meal(QStringLiteral("soup")).add();
    MNGuest *ed = plan.guest(QStringLiteral("Ed")).meal(QStringLiteral("Soup, Beef, Cake")).add();
    doc.assignGuest(cy, sectioned, 0, false, false);
    doc.assignGuest(ed, sectioned, 7, false, false);
    if (kind == QLatin1String("one sectioned table"))
        return;
    MNTable *top = plan.table(QStringLiteral("Top table"), 3).add();
    // A table without guests, to fix how the page treats one beside tables that are in use.
    plan.table(QStringLiteral("Nobody here"), 2).add();
    MNGuest *ann = plan.guest(QStringLiteral("Ann")).meal(QStringLiteral("Soup , Beef")).add();
    MNGuest *bob = plan.guest(QStringLiteral("Bob"))
                           .meal(QStringLiteral("Melon, Vegetable tart with chestnuts and sage"))
                           .special(QStringLiteral("  no  nuts\tat all, and no dairy or eggs \"please\""))
                           .add();
    // Di and Flo have meals but no seats, so the full plan has guests for the closing note about
    // meals without a seat.
    plan.guest(QStringLiteral("Di")).meal(QStringLiteral("Melon")).add();
    plan.guest(QStringLiteral("Flo")).meal(QStringLiteral("Salad")).add();
    doc.assignGuest(ann, top, 0, false, false);
    doc.assignGuest(bob, top, 2, false, false);
    // The colours are changed in a local object and reach the document only through
    // setVisualizationColours; without that call the page would be built with no set colours for
    // these two meals.
    MNVisualizationColours colours = doc.visualizationColours();
    colours.setColours(QStringLiteral("Meal"), QStringLiteral("Soup"),
                       MNColourPair { QColor(0x12, 0x34, 0x56), QColor(0x65, 0x43, 0x21) });
    // Both colours of this pair are the same, unlike the pair for Soup.
    colours.setColours(QStringLiteral("Meal"), QStringLiteral("Vegetable tart with chestnuts and sage"),
                       MNColourPair { QColor(0xab, 0xcd, 0xef), QColor(0xab, 0xcd, 0xef) });
    doc.setVisualizationColours(colours);
}

// A page in every written form: its markup, its delimited texts and its rows,
// the font family put as a placeholder so the form holds on any desktop.
QString cateringWrittenForms(const MNHTMLDocument &page)
{
    QString forms = page.toString();
    forms += QStringLiteral("\n=== comma\n") + page.plainText(QStringLiteral(","));
    forms += QStringLiteral("\n=== tab\n") + page.plainText(QStringLiteral("\t"));
    forms += QStringLiteral("\n=== rows\n");
    const QList<QStringList> rows = page.textRows();
    for (const QStringList &row : rows)
        forms += row.join(QLatin1Char('|')) + QLatin1Char('\n');
    // Done last, on the joined text, so that one pass covers each form. The stored files carry the
    // same placeholder where the family name would stand.
    forms.replace(QFont().family(), QStringLiteral("@FONT@"));
    return forms;
}

} // namespace

// Qt Test runs the private slots as tests and pairs a slot with its data by name:
// troubleshootingEmptyIds runs once for each row that troubleshootingEmptyIds_data adds. Renaming
// one of a pair therefore means renaming the other. The object has no fields, so nothing passes
// from one test to the next.
class TestPlanReports : public QObject
{
    Q_OBJECT

private slots:
    void troubleshootingEmptyPlanHasTitleOnly();
    void troubleshootingEmptyIds_data();
    void troubleshootingEmptyIds();
    void troubleshootingDuplicatesAsEntered();
    void troubleshootingQuarterLimit_data();
    void troubleshootingQuarterLimit();
    void troubleshootingPairReportedOnceByListOrder_data();
    void troubleshootingPairReportedOnceByListOrder();
    void troubleshootingCustomProximitiesNote();
    void troubleshootingMealCourses();
    void issueListCapsRows();
    void cateringNobodySeated();
    void cateringColumnsTicksAndNote();
    void cateringLeavesThePlanAlone();
    void cateringCellBorders_data();
    void cateringCellBorders();
    void cateringSeatWidth_data();
    void cateringSeatWidth();
    void cateringWrittenAsBefore_data();
    void cateringWrittenAsBefore();
    void detailedNoDataWithDefaultTerms();
    void detailedCurrencyBeyond32Bits();
    void detailedGuestsByGroup_data();
    void detailedGuestsByGroup();
};

void TestPlanReports::troubleshootingEmptyPlanHasTitleOnly()
{
    MNDocument doc;
    MNHTMLDocument page;
    buildTroubleshootingReport(page, doc, kPlanReportColours);
    // A plan with nothing in it leaves the body bare, without even the "No issues found" line,
    // since nothing was examined. The title is then found only in the page's title element.
    QVERIFY(page.body().firstChild().isNull());
    QVERIFY(!page.toString().contains(QStringLiteral("No issues found")));
    QCOMPARE(page.elementsByTagName(QStringLiteral("title")).item(0).toElement().text(),
             QStringLiteral("Mensaro Troubleshooting Report"));
}

void TestPlanReports::troubleshootingEmptyIds_data()
{
    QTest::addColumn<int>("guests");
    QTest::addColumn<QString>("heading");
    QTest::newRow("one") << 1 << QStringLiteral("1 empty guest ID");
    QTest::newRow("two") << 2 << QStringLiteral("2 empty guest IDs");
}

void TestPlanReports::troubleshootingEmptyIds()
{
    QFETCH(int, guests);
    QFETCH(QString, heading);
    MNDocument doc;
    MNPlanBuilder plan(doc);
    // The surnames Lee0, Lee1 and so on differ, so the guests do not also count as duplicate
    // names. Only the first list is checked, so empty IDs have to be reported ahead of other
    // issues such as missing titles.
    for (int i = 0; i < guests; ++i)
        plan.guest(QStringLiteral("Ann"), QStringLiteral("Lee%1").arg(i)).id(QString()).add();
    MNHTMLDocument page;
    buildTroubleshootingReport(page, doc, kPlanReportColours);
    const QList<QStringList> lists = issueLists(page);
    QVERIFY(!lists.isEmpty());
    QCOMPARE(lists.first().first(), heading);
    // One row for the heading and one for each guest: with two guests the list has three rows.
    QCOMPARE(lists.first().size(), guests + 1);
}

// Duplicates are found whatever their case and listed as first entered.
void TestPlanReports::troubleshootingDuplicatesAsEntered()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    plan.guest(QStringLiteral("Ann"), QStringLiteral("McLee")).id(QStringLiteral("Id-7")).add();
    plan.guest(QStringLiteral("ann"), QStringLiteral("MCLEE")).id(QStringLiteral("ID-7")).add();
    MNHTMLDocument page;
    buildTroubleshootingReport(page, doc, kPlanReportColours);
    // Entries from all lists go into one, with mid(1) dropping each heading. The test thus does
    // not depend on which list holds the names and which the IDs, or on the order of the lists.
    QStringList entries;
    for (const QStringList &list : issueLists(page))
        entries += list.mid(1);
    // One of the spellings entered, never one made up.
    QVERIFY2(entries.contains(QStringLiteral("Ann McLee (2)"))
                     || entries.contains(QStringLiteral("ann MCLEE (2)")),
             qPrintable(entries.join('|')));
    QVERIFY2(entries.contains(QStringLiteral("Id-7 (2)"))
                     || entries.contains(QStringLiteral("ID-7 (2)")),
             qPrintable(entries.join('|')));
    // A search that folds case to compare keys could easily print the folded key. These two checks
    // fail if the lower-case form, which nobody entered, reaches the page.
    QVERIFY(!entries.contains(QStringLiteral("ann mclee (2)")));
    QVERIFY(!entries.contains(QStringLiteral("id-7 (2)")));
}

void TestPlanReports::troubleshootingQuarterLimit_data()
{
    QTest::addColumn<int>("untitled");
    QTest::addColumn<bool>("listed");
    // With ten guests the limit falls between three and four: three without a title are worth
    // listing, while four are taken as too many to be an oversight worth reporting one by one.
    QTest::newRow("three of ten") << 3 << true;
    QTest::newRow("four of ten") << 4 << false;
}

void TestPlanReports::troubleshootingQuarterLimit()
{
    QFETCH(int, untitled);
    QFETCH(bool, listed);
    MNDocument doc;
    MNPlanBuilder plan(doc);
    // The first guests lack a title and the rest are "Dr": with untitled at 3, guests 0 to 2 have
    // none and 3 to 9 do. Distinct surnames and IDs keep duplicate reports out of the page.
    for (int i = 0; i < 10; ++i)
        plan.guest(QStringLiteral("Ann"), QStringLiteral("Lee%1").arg(i))
                .id(QString::number(i))
                .title(i < untitled ? QString() : QStringLiteral("Dr"))
                .add();
    MNHTMLDocument page;
    buildTroubleshootingReport(page, doc, kPlanReportColours);
    bool found = false;
    for (const QStringList &list : issueLists(page))
        found = found || list.first() == QStringLiteral("%1 guests without a title").arg(untitled);
    QCOMPARE(found, listed);
}

void TestPlanReports::troubleshootingPairReportedOnceByListOrder_data()
{
    QTest::addColumn<bool>("zoeFirst");
    QTest::newRow("Ann added first") << false;
    QTest::newRow("Zoe added first") << true;
}

void TestPlanReports::troubleshootingPairReportedOnceByListOrder()
{
    QFETCH(bool, zoeFirst);
    MNDocument doc;
    MNPlanBuilder plan(doc);
    MNTable *table = plan.table(QStringLiteral("T"), 10).add();
    MNGuest *first = plan.guest(zoeFirst ? QStringLiteral("Zoe") : QStringLiteral("Ann"),
                                QStringLiteral("Lee")).add();
    MNGuest *second = plan.guest(zoeFirst ? QStringLiteral("Ann") : QStringLiteral("Zoe"),
                                 QStringLiteral("Lee")).add();
    doc.assignGuest(first, table, 0, false, false);
    // Seat 0 is taken by the first guest, so the search starts at 1 and moves the second guest
    // along until the two are no longer neighbours. Asking the document avoids fixing in the test
    // which seats of this table count as adjacent. The first seat that qualifies is kept, as the
    // issue is about pairs that are near but not next to each other.
    int seat = 1;
    for (; seat < 10; ++seat) {
        doc.assignGuest(second, table, seat, false, false);
        if (!doc.areNextToEachOther(first, second))
            break;
    }
    // If no seat qualified, the loop ends with seat at 10 and the plan cannot show the issue, so
    // the test stops here and not at a puzzling mismatch later.
    QVERIFY(seat < 10);
    // Set after the seating search, so the wish is already broken when the report is built.
    doc.setProximity(first, second, MNGuest::NextTo, false, false);
    MNHTMLDocument page;
    buildTroubleshootingReport(page, doc, kPlanReportColours);
    const QString kind = QStringLiteral(
            "1 proximity 'Next to' guest pair seated near but not next to each other");
    // Stays empty if the heading is absent, which then fails the comparison. Comparing the whole
    // list also catches the pair being reported a second time with its names swapped.
    QStringList found;
    for (const QStringList &list : issueLists(page)) {
        if (list.first() == kind)
            found = list.mid(1);
    }
    // The guest first in the plan's list names the pair.
    QCOMPARE(found, QStringList { QStringLiteral("%1 & %2").arg(
                            first->nameInOrder(MNGuest::TitleFirstLast),
                            second->nameInOrder(MNGuest::TitleFirstLast)) });
}

void TestPlanReports::troubleshootingCustomProximitiesNote()
{
    MNDocument doc;
    MNCustomGuestField vegan = planReportField(MNGuestProperty::YesNo, QStringLiteral("Vegan"), 0);
    // One affinity between two values of the field is enough to make the document report custom
    // proximities. The check of hasCustomFieldProximities below confirms this before the page is
    // judged.
    vegan.setAffinity(0, 1, MNGuest::NotNextTo);
    doc.setCustomFields({ vegan }, {}, false);
    MNPlanBuilder plan(doc);
    plan.table(QStringLiteral("T"), 4).add();
    QVERIFY(doc.hasCustomFieldProximities());
    MNHTMLDocument page;
    buildTroubleshootingReport(page, doc, kPlanReportColours);
    const QList<QList<QStringList>> tables = planReportTables(page);
    // The summary still says that no issues were found although a list follows: the note about
    // custom proximities tells what the report leaves out and is not counted as an issue.
    QCOMPARE(tables.first(),
             (QList<QStringList> { { "Mensaro Troubleshooting Report" }, { "No issues found" } }));
    QCOMPARE(issueLists(page).last(),
             (QStringList { "1 custom proximities",
                            "Custom proximities are not included in this report" }));
}

void TestPlanReports::troubleshootingMealCourses()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    MNTable *table = plan.table(QStringLiteral("T"), 4).add();
    // Ann has two courses and is added and seated first, Bob has one. Listing Bob first can
    // therefore come only from sorting by number of courses, not from list or seat order.
    MNGuest *two = plan.guest(QStringLiteral("Ann"), QStringLiteral("Adams"))
                           .id(QStringLiteral("1")).meal(QStringLiteral("Soup, Beef")).add();
    MNGuest *one = plan.guest(QStringLiteral("Bob"), QStringLiteral("Baker"))
                           .id(QStringLiteral("2")).meal(QStringLiteral("Fish")).add();
    doc.assignGuest(two, table, 0, false, false);
    doc.assignGuest(one, table, 2, false, false);
    MNHTMLDocument page;
    buildTroubleshootingReport(page, doc, kPlanReportColours);
    QStringList found;
    for (const QStringList &list : issueLists(page)) {
        if (list.first() == QStringLiteral(
                    "2 assigned guests with a different number of meal courses"))
            found = list.mid(1);
    }
    // Fewest courses first.
    QCOMPARE(found, (QStringList { "Bob Baker (1)", "Ann Adams (2)" }));

    // The same number of courses for everyone seated: nothing to say.
    one->setMeal(QStringLiteral("Fish, Cake"));
    buildTroubleshootingReport(page, doc, kPlanReportColours);
    for (const QStringList &list : issueLists(page))
        QVERIFY(!list.first().contains(QStringLiteral("meal courses")));
}

void TestPlanReports::issueListCapsRows()
{
    QStringList entries;
    for (int i = 0; i < 130; ++i)
        entries << QString::number(i);
    MNHTMLDocument page;
    // Starts a page by hand because addIssueList is called without a report around it. No title
    // table is written, so the list is table 0 and is read with planReportTables; issueLists would
    // skip it.
    page.startPage(QString(), QColor(), QString());
    // The return value is the full number of entries, not the number of rows shown. An empty list
    // returns 0 and adds no table, which the table count of 1 below confirms.
    QCOMPARE(addIssueList(page, kPlanReportColours, QStringLiteral("thing(s)"), entries), 130);
    QCOMPARE(addIssueList(page, kPlanReportColours, QStringLiteral("thing(s)"), {}), 0);
    const QList<QList<QStringList>> tables = planReportTables(page);
    QCOMPARE(tables.size(), 1);
    // 102 rows are one heading, 100 entries and one closing row. Entry "99" is therefore at index
    // 100, and the closing row gives the rest: 130 - 100 = 30. The "(s)" in the heading is
    // resolved to match the count.
    QCOMPARE(tables.first().size(), 102);
    QCOMPARE(tables.first().first(), QStringList { "130 things" });
    QCOMPARE(tables.first().value(100), QStringList { "99" });
    QCOMPARE(tables.first().last(), QStringList { "(+30 further issues not displayed)" });
}

void TestPlanReports::cateringNobodySeated()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    plan.guest(QStringLiteral("Ann")).meal(QStringLiteral("Soup")).add();
    MNHTMLDocument page;
    buildCateringReport(page, doc, kPlanReportColours, Qt::white);
    page.expandGrids();
    const QList<QList<QStringList>> tables = planReportTables(page);
    QCOMPARE(tables.size(), 2);
    // The first row has no td cells and so reads as an empty list. Ann has a meal but there is no
    // table to seat her at, so the message takes the place of the seat rows.
    QCOMPARE(tables.at(1), (QList<QStringList> { {}, { "Assign guests to seats" } }));
}

void TestPlanReports::cateringColumnsTicksAndNote()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    MNTable *table = plan.table(QStringLiteral("T"), 2).add();
    // The space before the comma must not become part of the option: Ann's meal has to count as
    // "Soup", the same column as Bob's.
    MNGuest *ann = plan.guest(QStringLiteral("Ann")).meal(QStringLiteral("Soup , Beef")).add();
    plan.guest(QStringLiteral("Bob")).meal(QStringLiteral("Soup, apple")).add();
    plan.guest(QStringLiteral("Cy")).meal(QStringLiteral("Melon")).add();
    doc.assignGuest(ann, table, 0, false, false);
    MNHTMLDocument page;
    buildCateringReport(page, doc, kPlanReportColours, Qt::white);
    page.expandGrids();
    const QList<QList<QStringList>> tables = planReportTables(page);
    QCOMPARE(tables.size(), 2);
    const QList<QStringList> &main = tables.at(1);
    const QString tick(QChar(0x2713));
    // The columns come from the meals of all guests, seated or not: Melon and apple are there only
    // because of Cy and Bob. Within a course the options are in text order, in which the capital
    // of Beef comes before the small letter of apple.
    QCOMPARE(main.at(0), (QStringList { "Table", "Seat", "Guest", "Special", "Course 1Melon",
                                        "Course 1Soup", "Course 2Beef", "Course 2apple" }));
    QCOMPARE(main.at(1), (QStringList { "T", table->seatName(0), ann->displayName(), "", "", tick,
                                        tick, "" }));
    // Row 2 is the empty seat, so the table's total is row 3. Totals count seated guests only:
    // Soup shows 1 although Bob chose it too, and an option nobody seated has is left blank
    // instead of showing 0.
    QCOMPARE(main.at(3), (QStringList { "", "", "", "Total", "", "1", "1", "" }));
    QCOMPARE(main.at(5), (QStringList { "", "", "", "Grand Total", "", "1", "1", "" }));
    // The two guests are Bob and Cy. Neither has a seat, so their choices appear in this note and
    // not in the totals.
    QCOMPARE(main.last(),
             QStringList { "2 guest(s) with a meal, but not assigned a seat. See the "
                           "'Troubleshooting' report for details." });
}

void TestPlanReports::cateringLeavesThePlanAlone()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    MNTable *table = plan.table(QStringLiteral("T"), 2).add();
    doc.assignGuest(plan.guest(QStringLiteral("Ann")).meal(QStringLiteral("Quail")).add(), table,
                    0, false, false);
    // Comes after the seating, which is itself a change to the plan. From here on, only the report
    // could make the document need saving.
    markPlanSaved(&doc);
    // Confirms that Quail has no colour yet; otherwise the same check after the build would say
    // nothing about the report.
    QVERIFY(!doc.visualizationColours().knownColours(QStringLiteral("Meal"),
                                                      QStringLiteral("Quail")).colour1.isValid());
    MNHTMLDocument page;
    buildCateringReport(page, doc, kPlanReportColours, Qt::white);
    QVERIFY(!doc.visualizationColours().knownColours(QStringLiteral("Meal"),
                                                      QStringLiteral("Quail")).colour1.isValid());
    QVERIFY(!doc.needsSaving());
}

void TestPlanReports::cateringCellBorders_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("borders");
    // Columns: Table, Seat, Guest, Special, Course 1 Melon, Course 1 Soup,
    // Course 2 Beef.
    QTest::newRow("header table") << 0 << 0 << "top";
    QTest::newRow("header seat") << 0 << 1 << "left top";
    QTest::newRow("header special") << 0 << 3 << "left top";
    QTest::newRow("header first of course 1") << 0 << 4 << "left top";
    QTest::newRow("header second of course 1") << 0 << 5 << "top";
    QTest::newRow("header first of course 2") << 0 << 6 << "left top";
    QTest::newRow("seated label") << 1 << 0 << "";
    QTest::newRow("seated seat") << 1 << 1 << "left";
    QTest::newRow("seated guest") << 1 << 2 << "left";
    QTest::newRow("seated first of course 1") << 1 << 4 << "left";
    QTest::newRow("seated second of course 1") << 1 << 5 << "";
    QTest::newRow("empty seat special") << 2 << 3 << "left";
    QTest::newRow("empty seat first of course 2") << 2 << 6 << "left";
    QTest::newRow("total first cell") << 3 << 0 << "top";
    QTest::newRow("total label") << 3 << 3 << "top";
    QTest::newRow("total option") << 3 << 5 << "top";
    QTest::newRow("grand total label") << 5 << 3 << "";
    QTest::newRow("grand total option") << 5 << 5 << "";
}

void TestPlanReports::cateringCellBorders()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, borders);
    MNDocument doc;
    MNPlanBuilder plan(doc);
    MNTable *table = plan.table(QStringLiteral("T"), 2).add();
    // Ann's meal and Bob's together give the three option columns: Melon from Bob, who stays
    // unseated, and Soup and Beef from Ann. Changing either meal shifts the column numbers in the
    // data.
    MNGuest *ann = plan.guest(QStringLiteral("Ann")).meal(QStringLiteral("Soup, Beef")).add();
    plan.guest(QStringLiteral("Bob")).meal(QStringLiteral("Melon")).add();
    doc.assignGuest(ann, table, 0, false, false);
    MNHTMLDocument page;
    buildCateringReport(page, doc, kPlanReportColours, Qt::white);
    page.expandGrids();
    const QDomElement main =
            page.body().elementsByTagName(QStringLiteral("table")).item(1).toElement();
    const QDomElement cell = main.elementsByTagName(QStringLiteral("tr"))
                                     .item(row)
                                     .toElement()
                                     .elementsByTagName(QStringLiteral("td"))
                                     .item(column)
                                     .toElement();
    QVERIFY(!cell.isNull());
    // The style is compared as one exact string, so the parts have to be joined in the order the
    // report writes them: left, top, font, alignment. The order of the words in the data does not
    // matter, since they are only searched for.
    QString expected;
    if (borders.contains(QStringLiteral("left")))
        expected += QStringLiteral("border-left: 2px solid DarkGray;");
    if (borders.contains(QStringLiteral("top")))
        expected += QStringLiteral("border-top: 2px solid DarkGray;");
    expected += QStringLiteral("font-family: %1;vertical-align: top").arg(QFont().family());
    QCOMPARE(cell.attribute(QStringLiteral("style")), expected);
}

void TestPlanReports::cateringSeatWidth_data()
{
    QTest::addColumn<int>("options");
    QTest::addColumn<QString>("width");
    // The seat column gives up width as options are added, from 14% with none to 7% with three.
    // With 47 options the cell has no width at all, which the empty string stands for.
    QTest::newRow("none") << 0 << QStringLiteral("14%");
    QTest::newRow("three") << 3 << QStringLiteral("7%");
    QTest::newRow("forty-seven") << 47 << QString();
}

void TestPlanReports::cateringSeatWidth()
{
    QFETCH(int, options);
    QFETCH(QString, width);
    MNDocument doc;
    MNPlanBuilder plan(doc);
    MNTable *table = plan.table(QStringLiteral("T"), 2).add();
    // Ann has a seat but no meal, so the number of option columns comes only from the unseated
    // guests added below.
    MNGuest *seated = plan.guest(QStringLiteral("Ann")).add();
    for (int i = 0; i < options; ++i)
        plan.guest(QStringLiteral("G%1").arg(i)).meal(QStringLiteral("M%1").arg(i, 2, 10, QLatin1Char('0'))).add();
    doc.assignGuest(seated, table, 0, false, false);
    MNHTMLDocument page;
    buildCateringReport(page, doc, kPlanReportColours, Qt::white);
    page.expandGrids();
    const QDomElement main = page.body().elementsByTagName(QStringLiteral("table")).item(1).toElement();
    const QDomElement seatCell = main.elementsByTagName(QStringLiteral("tr")).item(1).toElement()
                                         .elementsByTagName(QStringLiteral("td")).item(1).toElement();
    // Makes sure that row 1, cell 1 really is the seat cell before its width is judged.
    QCOMPARE(seatCell.text(), table->seatName(0));
    QCOMPARE(seatCell.attribute(QStringLiteral("width")), width);
    // attribute() gives an empty string both for a missing attribute and for one that is empty.
    // This check tells them apart, so a cell written with width="" fails.
    QCOMPARE(seatCell.hasAttribute(QStringLiteral("width")), !width.isEmpty());
}

void TestPlanReports::cateringWrittenAsBefore_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("nobody seated") << QStringLiteral("nobody seated");
    QTest::newRow("no meals") << QStringLiteral("no meals");
    // The value, not the row's name, picks the plan and the file: this row reads
    // catering_courses.txt.
    QTest::newRow("courses, sections and note") << QStringLiteral("courses");
    QTest::newRow("one sectioned table") << QStringLiteral("one sectioned table");
    QTest::newRow("forty-seven options") << QStringLiteral("forty-seven options");
}

// The page is copied, exported and printed from its written forms: they stay
// exactly as the page's own calls wrote them (tests/data/reports), before and
// after the held rows are written into the page.
void TestPlanReports::cateringWrittenAsBefore()
{
    QFETCH(QString, kind);
    MNDocument doc;
    cateringGoldenPlan(doc, kind);
    MNHTMLDocument page;
    buildCateringReport(page, doc, kPlanReportColours, QColor(0xfa, 0xfb, 0xfc));
    // Spaces become underscores, so "one sectioned table" is looked up as
    // catering_one_sectioned_table.txt.
    const QString name = QStringLiteral("catering_%1.txt").arg(QString(kind).replace(QLatin1Char(' '), QLatin1Char('_')));
    QFile file(testDataPath(QStringLiteral("reports/") + name));
    // Opened without QIODevice::Text, so line endings are compared exactly as they are stored in
    // the file.
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QString expected = QString::fromUtf8(file.readAll());
    const QString written = cateringWrittenForms(page);
    // Saves the page's text under the same file name in the temporary directory, so it can be set
    // beside the expected file. It has to happen before QCOMPARE, which leaves the test on a
    // mismatch. Failing to write the copy does not affect the result.
    if (written != expected) {
        QFile actual(QDir::temp().filePath(name));
        if (actual.open(QIODevice::WriteOnly))
            actual.write(written.toUtf8());
    }
    QCOMPARE(written, expected);
    // Held as rows, not as a document of cells.
    QCOMPARE(page.gridCount(), 1);
    // Expanding alters the page, so it follows the first comparison and the grid count. The second
    // comparison shows that the forms read the same from held rows as from written cells.
    page.expandGrids();
    QCOMPARE(cateringWrittenForms(page), expected);
}

void TestPlanReports::detailedNoDataWithDefaultTerms()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    plan.guest(QStringLiteral("Ann")).add();
    MNHTMLDocument page;
    buildDetailedReport(page, doc, kPlanReportColours, MNDetailedReportRequest());
    const QList<QList<QStringList>> tables = planReportTables(page);
    QCOMPARE(tables.size(), 2);
    // The default request shows Meal by Table for All. value(3) gives an empty row if the summary
    // is shorter, so a missing row fails the comparison instead of reading past the end.
    QCOMPARE(tables.at(0).value(3),
             (QStringList { "Report type", "Displaying 'Meal' by 'Table' for 'All'" }));
    QCOMPARE(tables.at(1), (QList<QStringList> { { "(No data)" } }));

    // Neither guests nor tables: the title only.
    MNDocument empty;
    // Reuses the page that already has two tables, so an empty body here also shows that a build
    // clears what was there before.
    buildDetailedReport(page, empty, kPlanReportColours, MNDetailedReportRequest());
    QVERIFY(page.body().firstChild().isNull());
}

void TestPlanReports::detailedCurrencyBeyond32Bits()
{
    MNDocument doc;
    doc.setCustomFields({ planReportField(MNGuestProperty::Currency, QStringLiteral("Paid"), 0) },
                        {}, false);
    MNPlanBuilder plan(doc);
    // In hundredths, 20000000.00 is 2,000,000,000, which still fits a signed 32-bit number with
    // its limit of 2,147,483,647. Adding 150,000,025 for Bob gives 2,150,000,025, which does not.
    // The shared meal puts both amounts in one group, so it is the sum that crosses the limit.
    plan.guest(QStringLiteral("Ann")).meal(QStringLiteral("Fish"))
            .customValues({ QStringLiteral("20000000.00") }).add();
    plan.guest(QStringLiteral("Bob")).meal(QStringLiteral("Fish"))
            .customValues({ QStringLiteral("1500000.25") }).add();
    MNDetailedReportRequest request;
    request.displayProperty = QStringLiteral("Paid");
    request.groupBy = QStringLiteral("Meal");
    MNHTMLDocument page;
    buildDetailedReport(page, doc, kPlanReportColours, request);
    const QList<QList<QStringList>> tables = planReportTables(page);
    QCOMPARE(tables.size(), 2);
    // More hundredths than 32 bits hold, summed in one row of the group.
    QCOMPARE(tables.at(1),
             (QList<QStringList> { { "Meal = Fish" },
                                   { "Paid", QLocale().toString(21500000.25, 'f', 2) } }));
    // The amount is passed in hundredths, so -5 is -0.05. The whole part is zero and cannot carry
    // the sign, which therefore has to be written separately. The expected text uses the locale's
    // own sign and decimal point, so the test holds in any locale.
    QCOMPARE(detailedAmountText(-5), QLocale().negativeSign() + QLocale().toString(0.05, 'f', 2));
}

void TestPlanReports::detailedGuestsByGroup_data()
{
    using Tables = QList<QList<QStringList>>;
    QTest::addColumn<QString>("groupBy");
    QTest::addColumn<Tables>("tables");
    // Unseated Ed has no table; Di has no meal: both are left out there.
    QTest::newRow("by table")
            << QStringLiteral("Table")
            << Tables { { { "Table = T1" }, { "Meal", "Guests" }, { "Beef", "Bo Ray" },
                          { "Fish", "Cy Fox" } },
                        { { "Table = T2" }, { "Meal", "Guests" }, { "Fish", "Ann Lee" } } };
    // A guest stands in the table of each of their tags; Cy has none.
    QTest::newRow("by a Tags field")
            << QStringLiteral("Circle")
            << Tables { { { "Circle = school" }, { "Meal", "Guests" }, { "Beef", "Bo Ray" },
                          { "Fish", "Ann Lee" } },
                        { { "Circle = work" }, { "Meal", "Guests" }, { "Beef", "Ed Yu" },
                          { "Fish", "Ann Lee" } } };
    // No grouping: a table per meal, names only, in Last, First order.
    QTest::newRow("N/A")
            << QStringLiteral("N/A")
            << Tables { { { "Meal = Beef" }, { "Bo Ray" }, { "Ed Yu" } },
                        { { "Meal = Fish" }, { "Cy Fox" }, { "Ann Lee" } } };
}

// The guests report lists each group's guests under the values they have,
// grouped by table, by the tags of a Tags field, or not at all.
void TestPlanReports::detailedGuestsByGroup()
{
    using Tables = QList<QList<QStringList>>;
    QFETCH(QString, groupBy);
    QFETCH(Tables, tables);
    MNDocument doc;
    // The Tags field has to be defined before guests are given custom values for it. Its single
    // entry is also the one that each customValues list fills.
    doc.setCustomFields({ planReportField(MNGuestProperty::Tags, QStringLiteral("Circle"), 0) },
                        {}, false);
    MNPlanBuilder plan(doc);
    MNTable *t1 = plan.table(QStringLiteral("T1"), 6).add();
    MNTable *t2 = plan.table(QStringLiteral("T2"), 6).add();
    MNGuest *ann = plan.guest(QStringLiteral("Ann"), QStringLiteral("Lee"))
                           .meal(QStringLiteral("Fish"))
                           .customValues({ QStringLiteral("work,school") })
                           .add();
    MNGuest *bo = plan.guest(QStringLiteral("Bo"), QStringLiteral("Ray"))
                          .meal(QStringLiteral("Beef"))
                          .customValues({ QStringLiteral("school") })
                          .add();
    MNGuest *cy = plan.guest(QStringLiteral("Cy"), QStringLiteral("Fox"))
                          .meal(QStringLiteral("Fish"))
                          .add();
    // Di is seated and has a tag but no meal, so she drops out whichever grouping is used, because
    // Meal is the property on display.
    MNGuest *di = plan.guest(QStringLiteral("Di"), QStringLiteral("Poe"))
                          .customValues({ QStringLiteral("work") })
                          .add();
    plan.guest(QStringLiteral("Ed"), QStringLiteral("Yu"))
            .meal(QStringLiteral("Beef"))
            .customValues({ QStringLiteral("work") })
            .add();
    // Seats the four guests in one call. Bo, Cy and Di share T1 while Ann is alone at T2, and Ed
    // is left without a seat.
    doc.seatGuests({ GuestTableSeat { ann, t2, 0 }, GuestTableSeat { bo, t1, 0 },
                     GuestTableSeat { cy, t1, 1 }, GuestTableSeat { di, t1, 2 } },
                   false, false);
    MNDetailedReportRequest request;
    // Turns off the summary form so that the report names the guests behind each meal.
    request.summary = false;
    request.displayProperty = QStringLiteral("Meal");
    request.groupBy = groupBy;
    MNHTMLDocument page;
    buildDetailedReport(page, doc, kPlanReportColours, request);
    const Tables shown = planReportTables(page);
    QVERIFY(!shown.isEmpty());
    // The first table holds the report's title and settings, so the groups start at index 1.
    // Comparing the complete remainder also catches an extra table, such as one for guests without
    // a tag.
    QCOMPARE(shown.mid(1), tables);
}

// The test class is declared in this .cpp and not in a header, so its generated meta-object code
// has to be included here, after the class, for the slots to be found.
MN_TEST_MAIN(TestPlanReports)
#include "tst_planreports.moc"

