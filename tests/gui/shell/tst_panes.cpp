// The pane interface, the view-and-filter pages and the three pane tab widgets.
#include "mnballoontips.h"
#include "mndocument.h"
#include "mnfloorplangraphicsscene.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnkorvelgraphicsscene.h"
#include "mnpanetabs.h"
#include "mnstandinview.h"
#include "mnstubshell.h"
#include "mnplanbuilder.h"
#include "mnsharedwidgets.h"
#include "mntable.h"
#include "mnundostack.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mnvduchartview.h"
#include "mnview.h"
#include "mntestmain.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QTimeLine>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// A pane interface that is no widget.
class BareView : public MNView
{
public:
    explicit BareView(MNDocument *document) : MNView(document) { }

    // The overrides down to clearView() do nothing or answer no, which is enough here because the
    // tests use this class just for what MNView does itself. A pure virtual added to MNView needs
    // a stub here too.
    void deleteSelection() override { }
    void editProperties() override { }
    void unassignSelection() override { }
    void insertSeat() override { }
    void print() override { }
    void copyToClipboard() override { }
    void rotateClockwise() override { }
    void rotateAntiClockwise() override { }
    void setSelectionProximity(int) override { }
    void changeGroup() override { }
    void moveToBack() override { }
    bool canDelete() const override { return false; }
    bool canEditProperties() const override { return false; }
    bool canUnassign() const override { return false; }
    bool canInsertSeat() const override { return false; }
    bool canShuffleGuests() const override { return false; }
    bool hasSelectedGuests() const override { return false; }
    bool canPrint() const override { return false; }
    bool canCopy() const override { return false; }
    bool canSetProximity() const override { return false; }
    bool canRotate() const override { return false; }
    bool canChangeGroup() const override { return false; }
    bool canMoveToBack() const override { return false; }
    void selectAll() override { }
    void getSelection(QList<MNGuest *> &, QList<MNGuest *> &, QList<MNTable *> &,
                      QList<TableSeat> &) const override
    {
    }
    void selectObjects(const QList<MNGuest *> &, const QList<MNGuest *> &, const QList<MNTable *> &,
                       bool) override
    {
    }
    bool canSelectAll() const override { return false; }
    // Hands back whatever a test put in m_name, so a title can be checked for any view name.
    QString viewName() const override { return m_name; }
    void clearView() override { }

    QString m_name;
};

// Builds a field with no default value. A Selection field also gets two choices, Red and Blue; the
// other types have none. The index should equal the field's place in the list, as setFields()
// makes it.
MNCustomGuestField field(int type, const QString &name, int index)
{
    QStringList values;
    if (type == MNGuestProperty::Selection)
        values = QStringList { QStringLiteral("Red"), QStringLiteral("Blue") };
    return MNCustomGuestField(type, name, values, QVariant(), QString(), 1.0, index);
}

// Replaces all custom fields of the plan. Names count from 1 while positions count from 0, so the
// type at position 1 becomes "Field 2"; the expected tab names below follow from this.
void setFields(MNDocument &document, const QList<int> &types)
{
    QList<MNCustomGuestField> fields;
    for (int i = 0; i < types.size(); ++i)
        fields << field(types.at(i), QStringLiteral("Field %1").arg(i + 1), i);
    document.setCustomFields(fields, {}, true);
}

QStringList tabTexts(const QTabWidget &tabs)
{
    QStringList texts;
    for (int i = 0; i < tabs.count(); ++i)
        texts << tabs.tabText(i);
    return texts;
}

} // namespace

// Each test builds its own document and just the panes it needs, without a main window. The
// document is declared before the panes that point to it, so it is destroyed after them; keep that
// order in new tests.
class tst_Panes : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void viewTitle_data();
    void viewTitle();
    void suspendDepth_data();
    void suspendDepth();
    void markNeedsSavingFollowsThePlan();
    void refreshPendingMark();
    void crossCastBetweenViewAndWidget();
    void pageLayout_data();
    void pageLayout();

    void topPagesInTabOrder_data();
    void topPagesInTabOrder();
    void topCurrentView();
    void clearViewsReachesEveryView();
    void vduPictureSeatNumbersFollowTheFloorPlanBar();
    void vduChartScrollsTheFirstGuestSeated();
    void leftPane();
    void videoTipIsAskedOnShowAndShownOnce();
    void hiddenVideoLinkGetsNoTip();
    void bottomPagesFollowCustomFields_data();
    void bottomPagesFollowCustomFields();
    void bottomKeepsCurrentPageWhenItCan_data();
    void bottomKeepsCurrentPageWhenItCan();
    void bottomCurrentView();
    void bottomPagesFollowAClearedPlan();

private:
    // Made anew around every test and every data row, so a tip marked as shown in one test does
    // not keep it from appearing in the next.
    std::unique_ptr<MNTestSettings> m_settings;
};

void tst_Panes::init()
{
    m_settings = std::make_unique<MNTestSettings>();
}

void tst_Panes::cleanup()
{
    m_settings.reset();
}

void tst_Panes::viewTitle_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");

    QTest::newRow("one underscore") << "proximity_table"
                                    << "proximity table";
    QTest::newRow("none") << "report"
                          << "report";
    // Each underscore turns into one space and neighbours are not merged, so the double underscore
    // gives two spaces.
    QTest::newRow("several") << "a_b__c"
                             << "a b  c";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_Panes::viewTitle()
{
    QFETCH(QString, name);
    QFETCH(QString, title);

    // A view that is no widget will do, since the title comes from the view name alone.
    MNDocument document;
    BareView view(&document);
    view.m_name = name;
    QCOMPARE(view.viewTitle(), title);
}

void tst_Panes::suspendDepth_data()
{
    // s = suspendUpdates, r = resumeUpdates; then whether drawing is on after each.
    QTest::addColumn<QString>("calls");
    // One digit for each call, 1 while drawing is on.
    QTest::addColumn<QString>("drawing");

    QTest::newRow("one pair") << "sr"
                              << "01";
    // Drawing comes back with the last resume, not the first: off, off, off, on.
    QTest::newRow("nested pairs") << "ssrr"
                                  << "0001";
    // The behaviour matches a count that may fall below zero. A resume with nothing suspended
    // takes it to -1, the suspend brings it back to 0, and drawing stays on throughout.
    QTest::newRow("resume first") << "rs"
                                  << "11";
    // The count goes -1, 0, 1, 0. The early resume uses up the first suspend, so just the second
    // one turns drawing off.
    QTest::newRow("resume first, then a pair") << "rssr"
                                               << "1101";
}

void tst_Panes::suspendDepth()
{
    QFETCH(QString, calls);
    QFETCH(QString, drawing);

    MNDocument document;
    MNStandInView view(nullptr, &document);
    QVERIFY(view.updatesEnabled());
    QString seen;
    for (const QChar call : calls) {
        if (call == QLatin1Char('s'))
            view.suspendUpdates();
        else
            view.resumeUpdates();
        // Taken after each call, not just at the end, so a state that is wrong halfway cannot be
        // hidden by a later call that puts it right.
        seen += view.updatesEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    }
    QCOMPARE(seen, drawing);
}

void tst_Panes::markNeedsSavingFollowsThePlan()
{
    // The window derives the mark from what would be written; the pane only
    // tells it that a choice kept with the plan may have changed.
    MNDocument document;
    // A shell that counts how often a pane reports a changed choice. The view is not handed this
    // shell, but the count checked below shows that its calls arrive here.
    struct CountingShell : MNStubShell
    {
        MNDocument *plan = nullptr;
        MNDocument *getDocument() const override { return plan; }
        void addUndoCheckpoint(const QString &) override { }
        void viewChoiceChanged() override { ++choices; }
        int choices = 0;
    } shell;
    shell.plan = &document;
    MNStandInView view(nullptr, &document);
    QCOMPARE(view.document(), &document);

    // A plan without guests and tables has nothing to save.
    view.markNeedsSaving();
    QVERIFY(!document.needsSaving());

    // With a table the plan has something worth saving, so the second call tests the other case: a
    // plan that has content but is marked as saved.
    MNPlanBuilder(document)
            .table(QStringLiteral("Top"), 8)
            .at(100, 100)
            .z(1.0)
            .spaceSeatsEvenly(false)
            .add();
    markPlanSaved(&document);
    view.markNeedsSaving();
    // One report for the empty plan and one for the plan with a table. The pane tells the shell
    // each time and leaves the decision to it.
    QCOMPARE(shell.choices, 2);
    // A choice is no change to the plan's content.
    QVERIFY(!document.needsSaving());
}

void tst_Panes::refreshPendingMark()
{
    MNDocument document;
    MNStandInView view(nullptr, &document);
    QVERIFY(!view.isRefreshPending());
    view.setRefreshPending(true);
    QVERIFY(view.isRefreshPending());
    view.setRefreshPending(false);
    QVERIFY(!view.isRefreshPending());
}

void tst_Panes::crossCastBetweenViewAndWidget()
{
    MNDocument document;
    MNStandInView view(nullptr, &document);
    // The view is both a QWidget and an MNView, and with two bases the two pointers need not hold
    // the same address. The casts bring both sides to one type before they are compared.
    QCOMPARE(viewWidget(&view), static_cast<QWidget *>(&view));
    QCOMPARE(viewOf(&view), static_cast<MNView *>(&view));

    QWidget plain;
    // The casts give null for a widget that is no view and for null itself, so a caller can pass
    // on a focus widget or parent unchecked and test just the result.
    QVERIFY(!viewOf(&plain));
    QVERIFY(!viewOf(nullptr));
    QVERIFY(!viewWidget(nullptr));

    // A view that is no widget has none, and freezing it touches nothing.
    BareView bare(&document);
    QVERIFY(!viewWidget(&bare));
    // There is no widget whose updates could be switched off, so the calls must get by without
    // one. Reaching the end is the test.
    bare.suspendUpdates();
    bare.resumeUpdates();
}

void tst_Panes::pageLayout_data()
{
    QTest::addColumn<bool>("viewFirst");
    QTest::newRow("bar above the view") << false;
    QTest::newRow("bar below the view") << true;
}

void tst_Panes::pageLayout()
{
    QFETCH(bool, viewFirst);

    MNDocument document;
    // The page creates its view and its filter bar itself, and viewFirst decides which of the two
    // is on top.
    MNViewAndFilter<MNStandInView, MNStandInFilter> page(nullptr, &document, viewFirst);
    MNStandInView *view = page.view();
    MNStandInFilter *filter = page.filter();
    QVERIFY(view && filter);
    // As children of the page, both are deleted along with it.
    QCOMPARE(view->parentWidget(), &page);
    QCOMPARE(filter->parentWidget(), &page);
    QCOMPARE(filter->view(), static_cast<MNView *>(view));
    QCOMPARE(view->document(), &document);
    QCOMPARE(page.pageView(), static_cast<MNView *>(view));
    QCOMPARE(page.pageFilter(), static_cast<QWidget *>(filter));

    QCOMPARE(page.contentsMargins(), QMargins(6, 0, 6, 6));
    // The page has two sets of margins, its own and the layout's, and they add up.
    auto *layout = qobject_cast<QVBoxLayout *>(page.layout());
    QVERIFY(layout);
    QCOMPARE(layout->contentsMargins(), QMargins(1, 1, 1, 1));
    QCOMPARE(layout->indexOf(filter), viewFirst ? 1 : 0);
    QCOMPARE(layout->indexOf(view), viewFirst ? 0 : 1);
    QCOMPARE(filter->minimumHeight(), 35);

    page.resize(400, 500);
    // The page is not shown, so the layout is made to place its children now. Without this the
    // geometries below could still be the ones from before the resize.
    layout->activate();
    if (viewFirst)
        QVERIFY(view->geometry().bottom() < filter->geometry().top());
    else
        QVERIFY(filter->geometry().bottom() < view->geometry().top());
    // The bar keeps its minimum; the view takes all the extra height.
    QCOMPARE(filter->height(), 35);
    // Of 500 the page's bottom margin takes 6, the layout's margins 2 and the bar 35, which leaves
    // 457 less the spacing between the two. The limit of 400 leaves room for the spacing of
    // different styles.
    QVERIFY(view->height() > 400);
}

void tst_Panes::topPagesInTabOrder_data()
{
    // The index is the tab's place, so moving a page to another tab fails its row. The view name
    // is checked on the view and as the page's object name. The last column is the object name of
    // the view's own widget, a separate string.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("viewName");
    QTest::addColumn<QString>("objectName");

    QTest::newRow("floor plan") << 0 << "Floor Plan"
                                << "Floor plan of all tables"
                                << "floor_plan"
                                << "Floor Plan";
    QTest::newRow("table plan") << 1 << "Table Plan"
                                << "Floor plan of a single table"
                                << "table_plan"
                                << "Table Plan";
    // The schematic's widget is expected to have no object name, and so are those of the VDU chart
    // and the dashboard.
    QTest::newRow("schematic") << 2 << "Schematic"
                               << "Schematic of all tables"
                               << "schematic"
                               << "";
    // The capitals differ between tab and object name, "Table Chart" against "Table chart", and
    // the comparison is exact.
    QTest::newRow("table chart") << 3 << "Table Chart"
                                 << "Chart of guests by table"
                                 << "table_chart"
                                 << "Table chart";
    QTest::newRow("guest chart") << 4 << "Guest Chart"
                                 << "Alphabetical chart of guests"
                                 << "guest_chart"
                                 << "Guest chart";
    QTest::newRow("vdu chart") << 5 << "VDU Chart"
                               << "Scrolling chart for VDU display"
                               << "vdu_chart"
                               << "";
    QTest::newRow("stationery") << 6 << "Stationery"
                                << "Design stationery (place cards, invites, labels etc)"
                                << "stationery"
                                << "Stationery";
    QTest::newRow("report") << 7 << "Report"
                            << "Summary of event statistics"
                            << "report"
                            << "Report";
    QTest::newRow("dashboard") << 8 << "Dashboard"
                               << "Visual overview"
                               << "dashboard"
                               << "";
}

void tst_Panes::topPagesInTabOrder()
{
    QFETCH(int, index);
    QFETCH(QString, tab);
    QFETCH(QString, toolTip);
    QFETCH(QString, viewName);
    QFETCH(QString, objectName);

    MNDocument document;
    MNTopTab top(nullptr, &document);
    // The rows cover tabs 0 to 8, so a tenth page would go untested if the count were not checked.
    QCOMPARE(top.count(), 9);
    QCOMPARE(top.tabText(index), tab);
    QCOMPARE(top.tabToolTip(index), toolTip);
    QVERIFY(!top.tabIcon(index).isNull());

    // The tab widget knows its pages as plain widgets. The cast fails for anything that is not a
    // view with its filter bar.
    auto *page = dynamic_cast<MNViewAndFilterBase *>(top.widget(index));
    QVERIFY(page);
    QCOMPARE(page->objectName(), viewName);
    MNView *view = page->pageView();
    QVERIFY(view);
    QCOMPARE(view->viewName(), viewName);
    QCOMPARE(view->document(), &document);
    QWidget *widget = viewWidget(view);
    QVERIFY(widget);
    QCOMPARE(widget->objectName(), objectName);
    // The status bar shows this icon while the view is active.
    QVERIFY(!widget->windowIcon().isNull());
}

void tst_Panes::topCurrentView()
{
    MNDocument document;
    MNTopTab top(nullptr, &document);
    QCOMPARE(top.currentIndex(), 0);
    QCOMPARE(top.currentView(), static_cast<MNView *>(top.getFloorPlanView()));

    top.setCurrentPage(top.getStatsPane());
    QCOMPARE(top.currentIndex(), 7);
    // A page of another tab widget, or none, leaves the current tab alone.
    MNLeftTab left(nullptr, &document);
    // The page belongs to the left pane, so this tab widget has no tab for it. Both calls must be
    // ignored, not fall back to the first tab.
    top.setCurrentPage(left.getGroupsPane());
    top.setCurrentPage(nullptr);
    QCOMPARE(top.currentIndex(), 7);
    QVERIFY(top.currentView());
    QCOMPARE(top.currentView(), static_cast<MNView *>(top.getStatsView()));
    QCOMPARE(top.currentView()->viewTitle(), QStringLiteral("report"));

    // Every accessor hands out the page it names.
    const QList<QPair<MNViewAndFilterBase *, QString>> pages {
        { top.getFloorPlanPane(), "floor_plan" },   { top.getKorvelPane(), "table_plan" },
        { top.getSchematicPane(), "schematic" },    { top.getTableChartPane(), "table_chart" },
        { top.getGuestChartPane(), "guest_chart" }, { top.getVduChartPane(), "vdu_chart" },
        { top.getStationeryPane(), "stationery" },  { top.getStatsPane(), "report" },
        { top.getDashboardPane(), "dashboard" },
    };
    for (const auto &entry : pages)
        QCOMPARE(entry.first->pageView()->viewName(), entry.second);
}

// The scrolling chart's floor-plan picture, by table and seat, draws seat
// numbers at the size the floor plan's bar shows them (medium when it shows
// none): chosen through the two bars, as the user does.
void tst_Panes::vduPictureSeatNumbersFollowTheFloorPlanBar()
{
    MNDocument document;
    MNPlanBuilder plan(document);
    // Two tables of ten, their positions 600 apart, with a guest on every seat. That gives 20
    // seats in the picture, enough for the size of the numbers to show in the count of dark
    // pixels.
    for (int t = 0; t < 2; ++t) {
        MNTable *table = plan.table(QStringLiteral("T%1").arg(t), 10).at(300 + 600 * t, 300).add();
        for (int s = 0; s < 10; ++s)
            document.assignGuest(plan.guest(QStringLiteral("G%1x%2").arg(t).arg(s)).add(), table,
                                 s, false, false);
    }
    MNTopTab top(nullptr, &document);
    top.resize(1200, 800);
    top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&top));
    auto *places = top.getFloorPlanPane()->findChild<QComboBox *>(QStringLiteral("m_placesComboBox"));
    auto *by = top.getVduChartPane()->findChild<QComboBox *>(QStringLiteral("m_byComboBox"));
    QVERIFY(places && by);
    // Picks a seat number size in the floor plan's bar, goes to the VDU chart and gives the
    // chart's picture with its count of dark pixels. The floor plan comes to the front first, so
    // each choice is made on the page where the user would make it.
    const auto pictureInk = [&](int place) {
        top.setCurrentPage(top.getFloorPlanPane());
        places->setCurrentIndex(place);
        // setCurrentIndex() alone does not send activated(), the signal Qt sends for a choice by
        // the user, so the test sends it.
        emit places->activated(place);
        top.setCurrentPage(top.getVduChartPane());
        // Needed on the first call; after that the box keeps its entry from one call to the next.
        if (by->currentIndex() != 1) {
            by->setCurrentIndex(1);
            emit by->activated(1);
        }
        // Lets updates that are still waiting in the event loop run before the picture is taken.
        QApplication::processEvents();
        const QImage picture = top.getVduChartView()->floorPlanPixmap().toImage();
        int ink = 0;
        for (int y = 0; y < picture.height(); ++y) {
            // Lightness runs from 0 to 255, so a pixel below 90 counts as dark. Larger numbers
            // cover more pixels, which makes the count a measure of their size that needs no
            // knowledge of fonts.
            for (int x = 0; x < picture.width(); ++x)
                ink += picture.pixelColor(x, y).lightness() < 90 ? 1 : 0;
        }
        return std::make_pair(ink, picture);
    };
    const auto small = pictureInk(2);
    const auto medium = pictureInk(3);
    const auto large = pictureInk(4);
    // Taken straight after the large one, so a picture that merely kept the last size would come
    // out large and fail the comparison with medium below.
    const auto none = pictureInk(0);
    // A null picture has no pixels and would give a count of 0, which could pass for a very small
    // size.
    QVERIFY(!small.second.isNull());
    // The sizes must rise strictly, so two sizes drawn alike fail. The counts are printed to show
    // which pair it was.
    QVERIFY2(small.first < medium.first && medium.first < large.first,
             qPrintable(QStringLiteral("%1 %2 %3").arg(small.first).arg(medium.first).arg(large.first)));
    // A floor plan without seat numbers: the picture shows them medium.
    QCOMPARE(none.second, medium.second);
}

// A plan whose guests have no seats yet: the chart starts scrolling when its
// tab is first shown, and the first guest seated while it shows scrolls.
void tst_Panes::vduChartScrollsTheFirstGuestSeated()
{
    MNDocument document;
    MNPlanBuilder plan(document);
    MNTable *table = plan.table(QStringLiteral("Top"), 8).add();
    MNGuest *ann = plan.guest(QStringLiteral("Ann"), QStringLiteral("Lee")).add();
    // Bo stays without a seat to the end, so the chart must list seated guests and not all guests:
    // one row after Ann sits down, not two.
    plan.guest(QStringLiteral("Bo"), QStringLiteral("Ray")).add();
    MNTopTab top(nullptr, &document);
    top.resize(1000, 700);
    top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&top));
    const int vdu = top.indexOf(top.getVduChartPane());
    QCOMPARE(top.tabText(vdu), QStringLiteral("VDU Chart"));
    // Clicked like a user would, so the chart becomes visible through the tab change itself.
    QTest::mouseClick(top.tabBar(), Qt::LeftButton, {}, top.tabBar()->tabRect(vdu).center());
    MNVduChartView *chart = top.getVduChartView();
    QTRY_VERIFY(chart->isVisible());
    QCOMPARE(chart->rowCount(), 0);
    QCOMPARE(chart->emptyHint(), QStringLiteral("Assign guests to seats"));
    // The animation must already run with no rows to move, because nothing starts it again when
    // the first guest sits down.
    QCOMPARE(chart->animationState(), int(QTimeLine::Running));

    // The test makes no call on the chart here. The new row has to come from the chart following
    // the document.
    document.assignGuest(ann, table, 0, false, true);
    QCOMPARE(chart->rowCount(), 1);
    QCOMPARE(chart->animationState(), int(QTimeLine::Running));
}

void tst_Panes::clearViewsReachesEveryView()
{
    MNDocument document;
    MNPlanBuilder(document).table(QStringLiteral("A")).add();
    MNTopTab top(nullptr, &document);
    MNLeftTab left(nullptr, &document);
    MNBottomTab bottom(nullptr, &document);
    QCOMPARE(top.getFloorPlanView()->floorPlanScene()->tableItems().size(), 1);
    // The table plan and the report are filled by hand, so there is something to clear. Otherwise
    // the checks after clearViews() would also pass for panes that had been empty all along.
    top.getKorvelView()->korvelScene()->updateOnRefresh();
    QCOMPARE(top.getKorvelView()->korvelScene()->tableItems().size(), 1);
    top.getStatsView()->refresh();
    QVERIFY(!top.getStatsView()->isEmptyText());
    MNAffinityView *grid = bottom.getAffinityView();
    // The plan has no guests, so the grid is given rows and columns directly, again to have
    // something that must disappear.
    grid->setRowCount(2);
    grid->setColumnCount(2);
    bottom.getAffinityFilter()->rowSearchField()->setText(QStringLiteral("Ann"));
    bottom.getAffinityFilter()->columnSearchField()->setText(QStringLiteral("Bob"));
    // The document is not cleared, so whatever is gone afterwards was removed by these three
    // calls. Each tab widget clears its own pages.
    top.clearViews();
    left.clearViews();
    bottom.clearViews();

    // Every pane is a real view now. The lists and the floor plan: cleared, they hold no rows
    // or tables.
    QVERIFY(top.getFloorPlanView()->floorPlanScene()->tableItems().isEmpty());
    QVERIFY(top.getKorvelView()->korvelScene()->tableItems().isEmpty());
    QVERIFY(top.getStatsView()->isEmptyText());
    QVERIFY(top.getTableChartView()->isEmptyText());
    QVERIFY(top.getGuestChartView()->isEmptyText());
    QCOMPARE(top.getVduChartView()->rowCount(), 0);
    // The dashboard keeps its charts, emptied.
    QVERIFY(!top.getDashboardView()->chartViews().isEmpty());
    for (const MNDashboardChartView *chart : top.getDashboardView()->chartViews())
        QVERIFY(!chart->dashboardChart()->hasSlices());
    QCOMPARE(top.getSchematicView()->topLevelItemCount(), 0);
    QCOMPARE(left.getGuestsView()->topLevelItemCount(), 0);
    QCOMPARE(left.getGroupsView()->topLevelItemCount(), 0);
    // The proximity grid and both its searches, which could hide the next
    // plan's guests.
    QCOMPARE(grid->rowCount(), 0);
    QCOMPARE(grid->columnCount(), 0);
    // The searches are checked in the grid and in the bar's fields, since a text left in one of
    // them would leave the two out of step.
    QVERIFY(grid->rowSearch().isEmpty());
    QVERIFY(grid->columnSearch().isEmpty());
    QVERIFY(bottom.getAffinityFilter()->rowSearchField()->text().isEmpty());
    QVERIFY(bottom.getAffinityFilter()->columnSearchField()->text().isEmpty());
    // The stationery pane, cleared, has nothing selected and nothing to save.
    QVERIFY(!top.getStationeryView()->canDelete());
    QVERIFY(!top.getStationeryView()->isModified());
}

void tst_Panes::leftPane()
{
    MNDocument document;
    MNLeftTab left(nullptr, &document);
    QCOMPARE(tabTexts(left), (QStringList { "Guests", "Groups" }));
    QCOMPARE(left.tabToolTip(0), QStringLiteral("Individual guests"));
    QCOMPARE(left.tabToolTip(1), QStringLiteral("Guests by group"));
    QCOMPARE(left.getGuestsView()->viewName(), QStringLiteral("guests"));
    QCOMPARE(left.getGroupsView()->viewName(), QStringLiteral("groups"));
    // The list follows the current tab, here and after the switch to Groups below.
    QCOMPARE(left.currentListView(), static_cast<QWidget *>(left.getGuestsView()));
    left.setCurrentIndex(1);
    QCOMPARE(left.currentListView(), static_cast<QWidget *>(left.getGroupsView()));

    auto *link = left.findChild<QLabel *>(QStringLiteral("videoLink"));
    QVERIFY(link);
    QCOMPARE(left.cornerWidget(Qt::TopRightCorner), static_cast<QWidget *>(link));
    // The caption reads as a link: underlined and blue.
    QCOMPARE(QTextDocumentFragment::fromHtml(link->text()).toPlainText(),
             QStringLiteral("Video"));
    QVERIFY(link->text().contains(QStringLiteral("text-decoration: underline")));
    QCOMPARE(link->toolTip(),
             QStringLiteral("Click here to view a video on how to assign guests to seats."));
    QCOMPARE(link->contentsMargins(), QMargins(0, 0, 0, 10));

    // isVisible() is false for any child of a hidden window, so the pane is shown before the link
    // is checked. Otherwise the first check would pass for the wrong reason.
    left.show();
    QVERIFY(QTest::qWaitForWindowExposed(&left));
    QVERIFY(!link->isVisible());
    left.setVideoLinkVisible(true);
    QVERIFY(link->isVisible());
    left.setVideoLinkVisible(false);
    QVERIFY(!link->isVisible());
}

void tst_Panes::videoTipIsAskedOnShowAndShownOnce()
{
    const QString key = QStringLiteral("assign_video");
    MNDocument document;
    MNLeftTab left(nullptr, &document);
    // The link is hidden until asked for, and the tip depends on it, as hiddenVideoLinkGetsNoTip()
    // shows.
    left.setVideoLinkVisible(true);
    left.show();
    QVERIFY(QTest::qWaitForWindowExposed(&left));

    // Two seconds after being shown, the pane asks for the tip.
    QVERIFY(!m_settings->store()->balloonTipShown(key, false));
    // This check keeps the event loop running, so the pane's timer can fire. Five seconds leave
    // three to spare on a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(m_settings->store()->balloonTipShown(key, false), 5000);

    QVERIFY(MNBalloonTip::currentBalloon());
    QCOMPARE(MNBalloonTip::currentBalloon()->title(), QStringLiteral("Watch video"));

    // Asked again, it is not shown again.
    hideBalloonTip();
    left.showVideoBalloonTip();
    QVERIFY(!MNBalloonTip::isBalloonVisible());
}

void tst_Panes::hiddenVideoLinkGetsNoTip()
{
    MNDocument document;
    MNLeftTab left(nullptr, &document);
    left.show();
    QVERIFY(QTest::qWaitForWindowExposed(&left));
    // Asked for directly instead of waiting for the timer, and twice, so that a repeated request
    // is covered as well.
    left.showVideoBalloonTip();
    left.showVideoBalloonTip();
    // The tip must not be noted as shown when it was not. Otherwise the user would miss it once
    // the link does appear.
    QVERIFY(!m_settings->store()->balloonTipShown(QStringLiteral("assign_video"), false));
}

void tst_Panes::bottomPagesFollowCustomFields_data()
{
    QTest::addColumn<QList<int>>("types");
    QTest::addColumn<QStringList>("tabs");
    // Positions in the full list of custom fields, not among the pages. With text, yes/no and
    // selection the pages stand for fields 1 and 2, because the text field at 0 has none.
    QTest::addColumn<QList<int>>("fieldIndexes");

    using P = MNGuestProperty;
    QTest::newRow("no fields") << QList<int>() << QStringList { "Proximity" } << QList<int>();
    QTest::newRow("text, yes/no, selection")
            << QList<int> { P::Text, P::YesNo, P::Selection }
            << QStringList { "Proximity", "Field 2", "Field 3" } << QList<int> { 1, 2 };
    // None of these four types gets a page, so Proximity stays alone although the plan has fields.
    QTest::newRow("no field with proximities")
            << QList<int> { P::Text, P::Number, P::Currency, P::Tags }
            << QStringList { "Proximity" } << QList<int>();
    // The text field in the middle leaves a gap: the second page stands for field 2, not 1.
    QTest::newRow("selection first")
            << QList<int> { P::Selection, P::Text, P::YesNo }
            << QStringList { "Proximity", "Field 1", "Field 3" } << QList<int> { 0, 2 };
}

void tst_Panes::bottomPagesFollowCustomFields()
{
    QFETCH(QList<int>, types);
    QFETCH(QStringList, tabs);
    QFETCH(QList<int>, fieldIndexes);

    MNDocument document;
    // The tab widget exists before the fields do, so its pages have to come from following the
    // document, not from its constructor.
    MNBottomTab bottom(nullptr, &document);
    QCOMPARE(tabTexts(bottom), QStringList { "Proximity" });
    QCOMPARE(bottom.tabToolTip(0), QStringLiteral("Who sits near who"));
    QCOMPARE(bottom.getAffinityView()->viewName(), QStringLiteral("proximity_table"));

    setFields(document, types);
    QCOMPARE(tabTexts(bottom), tabs);
    const QList<MNCustomFieldPage *> pages = bottom.customFieldPages();
    // Must hold before the loop, which reads both lists by the same index.
    QCOMPARE(pages.size(), fieldIndexes.size());
    for (int i = 0; i < pages.size(); ++i) {
        // Tab 0 is Proximity, so page i sits at tab i + 1, and the expected tab names are shifted
        // in the same way.
        QCOMPARE(bottom.widget(i + 1), static_cast<QWidget *>(pages.at(i)));
        QCOMPARE(pages.at(i)->fieldIndex(), fieldIndexes.at(i));
        QCOMPARE(pages.at(i)->fieldName(), tabs.at(i + 1));
        QVERIFY(!bottom.tabIcon(i + 1).isNull());
        QVERIFY(bottom.tabToolTip(i + 1).isEmpty());
    }

    // Changing the fields again replaces the pages rather than adding to them,
    // and the Proximity page stays current throughout.
    QSignalSpy changes(&bottom, &QTabWidget::currentChanged);
    setFields(document, types);
    QCOMPARE(tabTexts(bottom), tabs);
    QCOMPARE(bottom.currentIndex(), 0);
    // With Proximity in front, rebuilding the other pages must not send a signal, since listeners
    // would take it for a switch of page.
    QVERIFY(changes.isEmpty());
}

void tst_Panes::bottomKeepsCurrentPageWhenItCan_data()
{
    QTest::addColumn<QList<int>>("after");
    QTest::addColumn<bool>("kept");

    using P = MNGuestProperty;
    // Two fields and Proximity make three tabs, so index 2 still exists. With the one field of the
    // last row there are two tabs and it does not.
    QTest::newRow("three tabs remain") << QList<int> { P::YesNo, P::YesNo } << true;
    QTest::newRow("four tabs remain") << QList<int> { P::YesNo, P::YesNo, P::Selection } << true;
    QTest::newRow("two tabs remain") << QList<int> { P::YesNo } << false;
}

void tst_Panes::bottomKeepsCurrentPageWhenItCan()
{
    QFETCH(QList<int>, after);
    QFETCH(bool, kept);

    using P = MNGuestProperty;
    MNDocument document;
    MNBottomTab bottom(nullptr, &document);
    setFields(document, { P::YesNo, P::Selection });
    // The page of Field 2, the last of three tabs.
    bottom.setCurrentIndex(2);

    // The current page is replaced: one change is told, not one per tab.
    QSignalSpy changes(&bottom, &QTabWidget::currentChanged);
    setFields(document, after);
    if (kept)
        QCOMPARE(bottom.currentIndex(), 2);
    else
        QVERIFY(bottom.currentIndex() >= 0 && bottom.currentIndex() < bottom.count());
    // A signal is due even where the index stays 2, because the page behind it is a new widget. It
    // must come once, after the rebuild, and carry the final index, so that no listener sees a
    // state halfway.
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.first().first().toInt(), bottom.currentIndex());
}

void tst_Panes::bottomCurrentView()
{
    MNDocument document;
    MNBottomTab bottom(nullptr, &document);
    QCOMPARE(bottom.currentView(), static_cast<MNView *>(bottom.getAffinityView()));

    setFields(document, { MNGuestProperty::YesNo });
    bottom.setCurrentIndex(1);
    // A custom field page has no MNView, so whoever calls currentView() on the bottom pane has to
    // be ready for null.
    QVERIFY(!bottom.currentView());
    bottom.setCurrentIndex(0);
    QCOMPARE(bottom.currentView(), static_cast<MNView *>(bottom.getAffinityView()));
}

void tst_Panes::bottomPagesFollowAClearedPlan()
{
    using P = MNGuestProperty;
    MNDocument document;
    MNBottomTab bottom(nullptr, &document);
    setFields(document, { P::YesNo, P::Selection });
    QCOMPARE(bottom.count(), 3);

    // The pages name fields by position only; clearing the plan rebuilds them
    // from what is left.
    document.clear(false, true);
    QCOMPARE(tabTexts(bottom), QStringList { "Proximity" });
    QVERIFY(bottom.customFieldPages().isEmpty());

    // Undo of a step that left the fields as they were keeps their pages and
    // the page shown; Undo of one that changed them makes them anew.
    setFields(document, { P::YesNo, P::Selection });
    // Created after the fields are set, so its starting state already has the two of them and an
    // undo cannot go back past them.
    MNUndoStack history(&document);
    bottom.setCurrentIndex(2);
    // QPointer turns null when its page is deleted. This tells pages that were kept from new ones
    // made in the same places, which comparing tab texts could not do.
    QList<QPointer<MNCustomFieldPage>> pages;
    for (MNCustomFieldPage *page : bottom.customFieldPages())
        pages << page;
    MNGuest *ann = MNPlanBuilder(document).guest(QStringLiteral("Ann")).add();
    document.setGuestNotes(ann, QStringLiteral("Vegan"));
    QVERIFY(history.undo());
    // Undo takes back the note and leaves Ann in the plan. She is fetched from the document again
    // and not through ann, so the check does not depend on the object having survived.
    QCOMPARE(document.guests().first()->notes(), QString());
    for (const QPointer<MNCustomFieldPage> &page : std::as_const(pages))
        QVERIFY(page);
    QCOMPARE(bottom.currentIndex(), 2);

    // The types change along with the number: the old fields were yes/no and selection, and now
    // selection comes first and a third is added.
    setFields(document, { P::Selection, P::YesNo, P::Selection });
    QCOMPARE(tabTexts(bottom), (QStringList { "Proximity", "Field 1", "Field 2", "Field 3" }));
    QVERIFY(history.undo());
    // Field 3 goes with the undo, and the tabs are back to those of the two fields.
    QCOMPARE(tabTexts(bottom), (QStringList { "Proximity", "Field 1", "Field 2" }));
}

MN_TEST_MAIN(tst_Panes)
#include "tst_panes.moc"
