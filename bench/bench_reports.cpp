// The Report and Table Chart pages at the sizes of a large event: the Summary
// built from the plan with none, one or two custom fields whose values have
// proximities; the Summary and the Table Chart built and shown; and how many
// page builds a guest edit and an opened plan cost.
#include "mnbenchmain.h"
#include "mnbenchplan.h"
#include "mnchartoptions.h"
#include "mnchartpage.h"
#include "mnhtmldocument.h"
#include "mnmainwinimpl.h"
#include "mnpanetabs.h"
#include "mnplanwriter.h"
#include "mnreportframe.h"
#include "mnstatsview.h"
#include "mnsummaryreport.h"
#include "mntablechartview.h"
#include "mnviewsettings.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// One plan per size and number of custom fields, kept for every benchmark.
QHash<int, std::shared_ptr<MNDocument>> g_plans;

MNDocument &benchPlan(int guestCount, int fieldCount)
{
    std::shared_ptr<MNDocument> &plan = g_plans[guestCount * 4 + fieldCount];
    if (!plan) {
        plan = std::make_shared<MNDocument>();
        buildBenchPlan(*plan, guestCount);
        QList<MNCustomGuestField> fields = plan->customFields();
        plan->setCustomFields(fields.mid(0, fieldCount), {}, false);
    }
    return *plan;
}

const MNReportColours kColours { QColor(245, 245, 245), QColor(220, 220, 220) };

void summaryBuild(benchmark::State &state)
{
    MNDocument &plan = benchPlan(int(state.range(0)), int(state.range(1)));
    MNHTMLDocument page;
    for (auto _ : state) {
        buildSummaryReport(page, plan, kColours);
        benchmark::DoNotOptimize(page.body());
    }
}

void tableChartBuild(benchmark::State &state)
{
    MNDocument &plan = benchPlan(int(state.range(0)), 2);
    MNHTMLDocument page;
    MNChartOptions options;
    options.columns = 3;
    options.showSeatNumbers = true;
    for (auto _ : state) {
        buildTableChartPage(page, plan, options);
        benchmark::DoNotOptimize(page.body());
    }
}

template<class View> void buildAndShow(benchmark::State &state)
{
    // 1,000 guests at 100 tables.
    MNDocument &plan = benchPlan(int(state.range(0)), 2);
    View view(nullptr, &plan);
    view.resize(1200, 800);
    view.show();
    for (auto _ : state) {
        view.refresh();
        benchmark::DoNotOptimize(view.textDocument()->blockCount());
    }
    state.counters["chars"] = double(view.toPlainText().size());
}

void summaryBuildAndShow(benchmark::State &state)
{
    buildAndShow<MNStatsView>(state);
}

void tableChartBuildAndShow(benchmark::State &state)
{
    buildAndShow<MNTableChartView>(state);
}

// Page builds of the shown Report per guest edit, and per plan opened with
// the Report tab in front.
void buildsPerEditAndOpen(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.mn"));
    MNDocument &source = benchPlan(int(state.range(0)), 2);
    MNViewSettings viewSettings;
    viewSettings.task = 4;
    viewSettings.frontTopTab = QStringLiteral("report");
    writePlanFile(source, path, viewSettings, true, QStringLiteral("bench"));

    auto window = std::make_unique<MNMainWinImpl>();
    window->initialise();
    window->show();
    window->findChild<QAction *>(QStringLiteral("m_printTaskAction"))->trigger();
    MNTopTab *top = window->getTopPane();
    top->setCurrentPage(top->getStatsPane());
    MNStatsView *report = top->getStatsView();
    double edits = 0;
    double opens = 0;
    int rounds = 0;
    for (auto _ : state) {
        int before = report->buildCount();
        window->openPlanFile(path, false, true);
        opens += report->buildCount() - before;
        MNDocument *plan = window->getDocument();
        const QList<MNGuest *> guests = plan->guestList().mid(0, 1);
        before = report->buildCount();
        emit plan->eventEditGuests(guests);
        edits += report->buildCount() - before;
        ++rounds;
    }
    state.counters["builds_per_open"] = opens / rounds;
    state.counters["builds_per_edit"] = edits / rounds;
}

} // namespace

BENCHMARK(summaryBuild)
        ->ArgsProduct({ { 500, 1000, 3000 }, { 0, 1, 2 } })
        ->Unit(benchmark::kMillisecond);
BENCHMARK(tableChartBuild)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(summaryBuildAndShow)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(tableChartBuildAndShow)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(buildsPerEditAndOpen)->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks<QApplication>(
            argc, argv, [] { g_plans.clear(); },
            [](MNBenchEnvironment &environment) {
                environment.settings.setShowGettingStarted(false);
                environment.settings.setRecentShowAtStart(0);
                environment.settings.setBackupCheckAtStartup(false);
            });
}
