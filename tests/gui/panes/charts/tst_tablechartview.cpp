#include "mndocument.h"
#include "mnheaderfooter.h"
#include "mnstandinview.h"
#include "mnplanbuilder.h"
#include "mntablechartview.h"
#include "mntestmain.h"
#include "mnviewandfilter.h"

#include <QtTest>

#include <memory>

namespace {
using ChartPage = MNViewAndFilter<MNTableChartView, MNStandInFilter>;
}

class TestTableChartView : public QObject
{
    Q_OBJECT

private slots:
    void hints();
    void titleComesFromThePlan();
    void refreshTakesTheChartLook();
    void optionsRebuildAndMarkModified();
};

void TestTableChartView::hints()
{
    MNDocument doc;
    ChartPage page(nullptr, &doc, false);
    MNTableChartView *view = page.view();
    QCOMPARE(view->viewName(), QStringLiteral("table_chart"));
    QCOMPARE(view->objectName(), QStringLiteral("Table chart"));
    page.show();
    QCOMPARE(view->emptyHint(), QStringLiteral("Insert tables"));
    MNPlanBuilder plan(doc);
    MNTable *table = plan.table(QStringLiteral("T"), 4).add();
    MNGuest *ann = plan.guest(QStringLiteral("Ann")).add();
    QCOMPARE(view->emptyHint(), QStringLiteral("Assign guests to seats"));
    QVERIFY(view->isEmptyText());
    doc.assignGuest(ann, table, 0, false, true);
    QVERIFY(view->emptyHint().isEmpty());
    QVERIFY(view->toPlainText().contains(QStringLiteral("Ann")));
    QVERIFY(view->canPrint());
}

void TestTableChartView::titleComesFromThePlan()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    doc.assignGuest(plan.guest(QStringLiteral("Ann")).add(), plan.table(QStringLiteral("T"), 4).add(),
                    0, false, false);
    ChartPage page(nullptr, &doc, false);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    MNHeaderFooter title;
    title.setText(QStringLiteral("Seating <plan>"));
    page.view()->setHeader(title);
    QCOMPARE(doc.tableChartHeader(), title);
    QCOMPARE(page.view()->header(), title);
    QVERIFY(doc.needsSaving());
    QVERIFY(page.view()->toPlainText().trimmed().startsWith(QStringLiteral("Seating <plan>")));
    MNHeaderFooter footer;
    footer.setText(QStringLiteral("The end"));
    page.view()->setFooter(footer);
    QVERIFY(page.view()->toPlainText().trimmed().endsWith(QStringLiteral("The end")));
}

void TestTableChartView::refreshTakesTheChartLook()
{
    MNDocument doc;
    QFont font(QStringLiteral("Serif"), 17);
    doc.setTableChartFont(font);
    doc.setTableChartBackground(MNGradient(QColor(10, 20, 30)));
    ChartPage page(nullptr, &doc, false);
    page.show();
    page.view()->refresh();
    QCOMPARE(page.view()->font().pointSize(), 17);
    QCOMPARE(page.view()->backgroundBrush().color(), QColor(10, 20, 30));
}

void TestTableChartView::optionsRebuildAndMarkModified()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    MNTable *table = plan.table(QStringLiteral("T"), 4).add();
    for (int i = 0; i < 3; ++i)
        doc.assignGuest(plan.guest(QStringLiteral("G%1").arg(i)).add(), table, i, false, false);
    ChartPage page(nullptr, &doc, false);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const int builds = page.view()->buildCount();
    page.view()->setShowSeatNumbers(true);
    QCOMPARE(page.view()->buildCount(), builds + 1);
    QVERIFY(page.view()->toPlainText().contains(QStringLiteral("1. ")));
}

MN_TEST_MAIN(TestTableChartView)
#include "tst_tablechartview.moc"
