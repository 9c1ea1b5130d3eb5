// The Report and chart pages at the sizes of a large event: the Summary
// built from the plan with none, one or two custom fields whose values have
// proximities; the Summary, Troubleshooting, Catering, Table Chart and Guest
// Chart built and shown; how many page builds a guest edit, an opened plan
// and a run of column steps cost; and a 20-page Guest Chart rendered page by
// page as printing does; the multi-plan pairs and matrix over 100 and 300
// guests in 2, 5 and 10 seatings, built, and over 100 to 1,000 guests in 2
// to 10 seatings, built and shown, with the peak memory.
#include "mnbenchmain.h"
#include "mnbenchplan.h"
#include "mnchartoptions.h"
#include "mnchartpage.h"
#include "mnchartviewfilterimpl.h"
#include "mnguest.h"
#include "mnguestchartview.h"
#include "mnhtmldocument.h"
#include "mnmultiplanreport.h"
#include "mnpagegrid.h"
#include "mnmainwinimpl.h"
#include "mnpanetabs.h"
#include "mnplanwriter.h"
#include "mnreportframe.h"
#include "mnstatsview.h"
#include "mnsummaryreport.h"
#include "mntablechartview.h"
#include "mnviewandfilter.h"
#include "mnviewsettings.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QSpinBox>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <memory>
#include <random>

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

// The plan with three-course meals, a few options per course, as the
// kitchen's sheet and the meal checks see them.
MNDocument &benchPlanWithMeals(int guestCount)
{
    std::shared_ptr<MNDocument> &plan = g_plans[guestCount * 4 + 3];
    if (!plan) {
        plan = std::make_shared<MNDocument>();
        buildBenchPlan(*plan, guestCount);
        const QStringList starters = { "Soup", "Melon", "Salad" };
        const QStringList mains = { "Beef", "Fish", "Vegetable tart", "Chicken" };
        const QStringList desserts = { "Cake", "Fruit" };
        const QList<MNGuest *> guests = plan->guestList();
        for (int i = 0; i < guests.size(); ++i)
            guests.at(i)->setMeal(QStringLiteral("%1, %2, %3")
                                          .arg(starters.at(i % 3), mains.at(i % 4),
                                               desserts.at(i % 2)));
    }
    return *plan;
}

void setPeakMemory(benchmark::State &state)
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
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

void guestChartBuildAndShow(benchmark::State &state)
{
    buildAndShow<MNGuestChartView>(state);
}

void reportBuildAndShow(benchmark::State &state, int code)
{
    MNDocument &plan = benchPlanWithMeals(int(state.range(0)));
    MNStatsView view(nullptr, &plan);
    view.resize(1200, 800);
    view.show();
    view.setReport(code, QStringLiteral("Meal"), 4, QStringLiteral("Table"));
    for (auto _ : state) {
        view.refresh();
        benchmark::DoNotOptimize(view.textDocument()->blockCount());
    }
    state.counters["chars"] = double(view.toPlainText().size());
}

void troubleshootingBuildAndShow(benchmark::State &state)
{
    reportBuildAndShow(state, MNStatsView::Troubleshooting);
}

// As the user waits for it: built, shown, laid out to the end (the pane
// lays the rest out in the background, and the scroll bar is right only
// then) and the first screen painted.
void cateringBuildAndShow(benchmark::State &state)
{
    MNDocument &plan = benchPlanWithMeals(int(state.range(0)));
    MNStatsView view(nullptr, &plan);
    view.resize(1200, 800);
    view.show();
    view.setReport(MNStatsView::Catering, QStringLiteral("Meal"), 4, QStringLiteral("Table"));
    for (auto _ : state) {
        view.refresh();
        benchmark::DoNotOptimize(view.textDocument()->documentLayout()->documentSize());
        benchmark::DoNotOptimize(view.viewport()->grab());
    }
    // The texts shown, its rows drawn by the pane counted as their cells.
    state.counters["chars"] = double(view.shownText().size());
    state.counters["blocks"] = double(view.textDocument()->blockCount());
    setPeakMemory(state);
}

// Columns 1 to 5 with the spin box's arrows: the page builds once, after
// the last step.
void guestChartColumnSteps(benchmark::State &state)
{
    MNDocument &plan = benchPlan(int(state.range(0)), 2);
    MNViewAndFilter<MNGuestChartView, MNGuestChartViewFilterImpl> page(nullptr, &plan, false);
    page.resize(1200, 800);
    page.show();
    MNGuestChartView *view = page.view();
    QSpinBox *columns = page.filter()->columnsSpinBox();
    double builds = 0;
    int rounds = 0;
    for (auto _ : state) {
        columns->setValue(1);
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 3 * MNChartViewFilterImpl::ColumnsDelayMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const int before = view->buildCount();
        for (int i = 0; i < 4; ++i)
            columns->stepUp();
        QElapsedTimer wait;
        wait.start();
        while (wait.elapsed() < 3 * MNChartViewFilterImpl::ColumnsDelayMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        builds += view->buildCount() - before;
        ++rounds;
    }
    state.counters["builds_1_to_5"] = builds / rounds;
}

// Every page of a Guest Chart cut into 20 pages, drawn as the printer does.
void guestChartPrint20Pages(benchmark::State &state)
{
    MNDocument &plan = benchPlan(int(state.range(0)), 2);
    MNGuestChartView view(nullptr, &plan);
    view.resize(1200, 800);
    view.show();
    view.setShowSeatNumbers(true);
    view.setShowMeal(true);
    view.refresh();
    const QRectF rect = view.printRect();
    const int pageWidth = int(rect.width()) + 1;
    const int pageHeight = int(rect.height() / 20.0) + 1;
    QImage sheet(pageWidth, pageHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        for (int page = 1; page <= 20; ++page) {
            QPainter painter(&sheet);
            view.render(pageWidth, pageHeight, 1.0, false, 0, 0, page, &painter);
        }
        benchmark::DoNotOptimize(sheet.bits());
    }
    state.counters["pages"] = 20;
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

// Seatings of one guest list: the same plan saved once per seating, each
// time with its guests moved round the seats by another step.
struct MultiPlanBenchFiles
{
    QTemporaryDir dir;
    QStringList paths;
};

std::shared_ptr<MultiPlanBenchFiles> multiPlanBenchFiles(int guestCount, int planCount)
{
    static QHash<int, std::shared_ptr<MultiPlanBenchFiles>> files;
    std::shared_ptr<MultiPlanBenchFiles> &entry = files[guestCount * 100 + planCount];
    if (entry)
        return entry;
    entry = std::make_shared<MultiPlanBenchFiles>();
    MNDocument plan;
    buildBenchPlan(plan, guestCount);
    const QList<MNGuest *> guests = plan.guestList();
    const QList<MNTable *> tables = plan.allTables();
    for (int p = 0; p < planCount; ++p) {
        plan.unassignGuests(guests, false, false);
        QList<MNGuest *> order = guests;
        std::mt19937 random(quint32(p + 1));
        std::shuffle(order.begin(), order.end(), random);
        QList<GuestTableSeat> requests;
        int place = 0;
        for (MNTable *table : tables) {
            for (int seat = 0; seat < table->seatCount() && place < order.size(); ++seat, ++place)
                requests.append(GuestTableSeat { order.at(place), table, seat });
        }
        plan.seatGuests(requests, true, false);
        entry->paths << entry->dir.filePath(QStringLiteral("seating%1.mn").arg(p + 1));
        writePlanFile(plan, entry->paths.last(), MNViewSettings(), true, QStringLiteral("bench"));
    }
    return entry;
}

// The plans read and the page built, not shown.
void multiPlanBuild(benchmark::State &state, int code)
{
    const auto files = multiPlanBenchFiles(int(state.range(0)), int(state.range(1)));
    MNMultiPlanRequest request;
    request.planPaths = files->paths;
    request.reportCode = code;
    MNHTMLDocument page;
    for (auto _ : state) {
        buildMultiPlanReport(page, kColours, request, nullptr);
        benchmark::DoNotOptimize(page.body());
    }
    qint64 cells = page.body().elementsByTagName(QStringLiteral("td")).count();
    for (int g = 0; g < page.gridCount(); ++g) {
        for (int r = 0; r < page.grid(g)->rowCount(); ++r)
            cells += page.grid(g)->cellCount(r);
    }
    state.counters["cells"] = double(cells);
    setPeakMemory(state);
}

// "Go": read, built and shown in the Report pane.
void multiPlanBuildAndShow(benchmark::State &state, int code)
{
    const auto files = multiPlanBenchFiles(int(state.range(0)), int(state.range(1)));
    MNDocument open;
    MNStatsView view(nullptr, &open);
    view.resize(1200, 800);
    view.show();
    view.setReport(code, QString(), 4, QString());
    for (auto _ : state) {
        view.buildMultiPlanReport(files->paths, code, 0, false, false, 1, true);
        // Laid out to the end, as scrolling to the last row would.
        benchmark::DoNotOptimize(view.textDocument()->size());
        QCoreApplication::processEvents();
    }
    state.counters["chars"] = double(view.shownText().size());
    setPeakMemory(state);
}

// Edit > Copy and the text exports of a built report: the page written as
// HTML, as delimited text and as rows.
void multiPlanWritten(benchmark::State &state, int code)
{
    const auto files = multiPlanBenchFiles(int(state.range(0)), int(state.range(1)));
    MNMultiPlanRequest request;
    request.planPaths = files->paths;
    request.reportCode = code;
    MNHTMLDocument page;
    buildMultiPlanReport(page, kColours, request, nullptr);
    qsizetype size = 0;
    for (auto _ : state) {
        size = page.toString().size() + page.plainText(QStringLiteral("\t")).size()
                + page.textRows().size();
        benchmark::DoNotOptimize(size);
    }
    state.counters["chars"] = double(size);
    setPeakMemory(state);
}

void multiPlanPairsWritten(benchmark::State &state)
{
    multiPlanWritten(state, MNStatsView::MultiPlanPairs);
}

void multiPlanMatrixWritten(benchmark::State &state)
{
    multiPlanWritten(state, MNStatsView::MultiPlanMatrix);
}

void multiPlanPairsBuild(benchmark::State &state)
{
    multiPlanBuild(state, MNStatsView::MultiPlanPairs);
}

void multiPlanMatrixBuild(benchmark::State &state)
{
    multiPlanBuild(state, MNStatsView::MultiPlanMatrix);
}

void multiPlanPairsBuildAndShow(benchmark::State &state)
{
    multiPlanBuildAndShow(state, MNStatsView::MultiPlanPairs);
}

void multiPlanMatrixBuildAndShow(benchmark::State &state)
{
    multiPlanBuildAndShow(state, MNStatsView::MultiPlanMatrix);
}

} // namespace

BENCHMARK(summaryBuild)
        ->ArgsProduct({ { 500, 1000, 3000 }, { 0, 1, 2 } })
        ->Unit(benchmark::kMillisecond);
BENCHMARK(tableChartBuild)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(summaryBuildAndShow)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(tableChartBuildAndShow)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(guestChartBuildAndShow)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(troubleshootingBuildAndShow)
        ->Arg(1000)
        ->Arg(2000)
        ->Arg(4000)
        ->Arg(5000)
        ->Unit(benchmark::kMillisecond);
BENCHMARK(cateringBuildAndShow)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(guestChartColumnSteps)->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(guestChartPrint20Pages)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(buildsPerEditAndOpen)->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond);
// Peak memory is the process's: run one case at a time to read it per case.
BENCHMARK(multiPlanPairsBuild)
        ->ArgsProduct({ { 100, 300 }, { 2, 5, 10 } })
        ->Unit(benchmark::kMillisecond);
BENCHMARK(multiPlanMatrixBuild)
        ->ArgsProduct({ { 100, 300 }, { 2, 5, 10 } })
        ->Unit(benchmark::kMillisecond);
BENCHMARK(multiPlanPairsWritten)
        ->ArgsProduct({ { 300, 1000 }, { 10 } })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
BENCHMARK(multiPlanMatrixWritten)
        ->ArgsProduct({ { 300, 1000 }, { 3 } })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
BENCHMARK(multiPlanPairsBuildAndShow)
        ->ArgsProduct({ { 100, 300, 1000 }, { 2, 10 } })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
BENCHMARK(multiPlanMatrixBuildAndShow)
        ->ArgsProduct({ { 100, 300, 1000 }, { 3, 10 } })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);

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
