// The Dashboard at the sizes of a large event: File > Open of a plan while
// the Dashboard is behind another pane (its four charts checked, as a plan
// saves them), and the Dashboard's refresh in front after an edit of one
// guest, with the four charts of a new plan or all of them in four columns.
#include "mnbenchmain.h"
#include "mnbenchwindow.h"
#include "mnbenchplan.h"
#include "mndashboardview.h"
#include "mndocument.h"
#include "mnguest.h"
#include "mnmainwinimpl.h"
#include "mnpanetabs.h"
#include "mnplanwriter.h"
#include "mnviewsettings.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<MNBenchPlanFiles> g_plans = std::make_unique<MNBenchPlanFiles>();
std::unique_ptr<MNMainWinImpl> g_window;

// The window at a desktop's size, shown, Floor Plan in front.
MNMainWinImpl &dashboardWindow()
{
    return shownBenchWindow(g_window);
}

// A plan file of the size, saved with the Floor Plan in front and the
// Dashboard's choices; each charts flag as given, the others left off.
QString dashboardPlanFile(int guestCount, const QList<bool> &charts, int columns)
{
    const QString key = QStringLiteral("%1 %2 %3").arg(guestCount).arg(charts.size()).arg(columns);
    return g_plans->path(key, guestCount, [&](MNDocument &, MNViewSettings &view) {
        view.task = 4;
        view.frontTopTab = QStringLiteral("floor_plan");
        view.dashboard.charts = charts;
        view.dashboard.numCols = columns;
    });
}

const QList<bool> kFirstFour = { true, true, true, true, false, false, false, false, false, false };
const QList<bool> kEveryChart(10, true);

// File > Open while the Dashboard is not the pane in front.
void openPlanDashboardBehind(benchmark::State &state)
{
    MNMainWinImpl &window = dashboardWindow();
    const QString path = dashboardPlanFile(int(state.range(0)), kFirstFour, 2);
    for (auto _ : state) {
        window.openPlanFile(path, false, true);
        QCoreApplication::processEvents();
    }
    MNDashboardView *view = window.getTopPane()->getDashboardView();
    state.counters["dashboard_shown"] = view->isVisible();
}

// One guest's reply changed with the Dashboard in front: the edit, the
// charts' rebuild and their legends' layout.
void dashboardRefreshAfterEdit(benchmark::State &state)
{
    MNMainWinImpl &window = dashboardWindow();
    const bool every = state.range(1) != 0;
    const QString path = dashboardPlanFile(int(state.range(0)), every ? kEveryChart : kFirstFour,
                                           every ? 4 : 2);
    window.openPlanFile(path, false, true);
    MNTopTab *top = window.getTopPane();
    top->setCurrentPage(top->getDashboardPane());
    QCoreApplication::processEvents();
    MNDashboardView *view = top->getDashboardView();
    MNDocument *plan = window.getDocument();
    MNGuest *guest = plan->guestList().first();
    int builds = 0;
    bool declined = false;
    for (auto _ : state) {
        const int before = view->buildCount();
        declined = !declined;
        plan->setGuestRsvp(guest, declined ? MNGuest::RsvpDeclined : MNGuest::RsvpAccepted);
        builds += view->buildCount() - before;
    }
    state.counters["builds_per_edit"] =
            benchmark::Counter(builds, benchmark::Counter::kAvgIterations);
    top->setCurrentPage(top->getFloorPlanPane());
}

// The Dashboard's own refresh in front, counts unchanged.
void dashboardRefresh(benchmark::State &state)
{
    MNMainWinImpl &window = dashboardWindow();
    const bool every = state.range(1) != 0;
    const QString path = dashboardPlanFile(int(state.range(0)), every ? kEveryChart : kFirstFour,
                                           every ? 4 : 2);
    window.openPlanFile(path, false, true);
    MNTopTab *top = window.getTopPane();
    top->setCurrentPage(top->getDashboardPane());
    QCoreApplication::processEvents();
    MNDashboardView *view = top->getDashboardView();
    for (auto _ : state)
        view->refresh();
    top->setCurrentPage(top->getFloorPlanPane());
}

} // namespace

BENCHMARK(openPlanDashboardBehind)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(dashboardRefreshAfterEdit)
        ->ArgsProduct({ { 2000 }, { 0, 1 } })
        ->Unit(benchmark::kMillisecond);
BENCHMARK(dashboardRefresh)->ArgsProduct({ { 2000 }, { 0, 1 } })->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks<QApplication>(
            argc, argv,
            [] {
                g_window.reset();
                g_plans.reset();
            },
            quietWindowStart);
}
