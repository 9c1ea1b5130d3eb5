// The import run without widgets: 10,000 rows x 15 columns into a plan of
// 2,000 guests and 250 tables as updates, phase by phase, with the peak
// resident memory; matching 5,000 imported guests with 5,000 existing ones;
// name splitting of couples with the plan's title list; one whole-plan copy
// (the wizard makes one when it opens, one on Next and one on OK, and one
// more for each change of a merge choice).
#include "mnbenchmain.h"
#include "mnbenchplan.h"
#include "mndocument.h"
#include "mnimportfields.h"
#include "mnimportrun.h"
#include "mnnamesplitter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>

#include <memory>

namespace {

namespace F = MNImportField;

// Stays empty until importPlan() first needs it, so a run of benchmarks that don't use it builds
// no plan. The function main passes to runBenchmarks empties it again.
std::unique_ptr<MNDocument> g_importPlan;

// Callers share the one plan through a const reference. A benchmark that changes a plan has to
// work on its own copy, or later benchmarks would start from different data.
const MNDocument &importPlan()
{
    if (!g_importPlan) {
        g_importPlan = std::make_unique<MNDocument>();
        buildBenchPlan(*g_importPlan, 2000);
        // Counting starts at the tables buildBenchPlan already made, so the plan ends with at
        // least 250 whatever that number was. The last one added is t = 249, named "Table 250".
        for (int t = g_importPlan->tables().size(); t < 250; ++t) {
            g_importPlan->addTable(newObjectId(), MNTable::Circular,
                                   QStringLiteral("Table %1").arg(t + 1), 10, 0, 0, 0, {},
                                   QPointF(500, 500 + 600 * t), 1.0, QString(), false, true, 0.0,
                                   0.0, 0, false, QStringList(), 1, true, false, true,
                                   MNGradient(), 0, 0);
        }
    }
    return *g_importPlan;
}

// Existing guests are "GuestI FamilyJ" (J = I / 4): the first 2,000 rows
// update them, the others are new, a fifth of them couples or "+ 2" rows.
MNImportRunSettings importRows(int rows)
{
    MNImportRunSettings settings;
    // Entry i is the field of cell i in each row below, so the fifteen entries and the fifteen
    // cells must stay in step.
    settings.columnFields = {F::FullName, 16, F::Meal, F::Table, F::NextTo, 9, 14, 13, 12, 7, 8,
                             15, 0, 0, 0};
    for (int r = 0; r < rows; ++r) {
        QString name;
        // With 10,000 rows, 8,000 are new: 800 couples (row 2000 is "Mr & Mrs New2000
        // Person2000"), 800 "+ 2" rows (row 2005 is "New2005 Person2005 + 2") and 6,400 single
        // names. One arg(r) fills both %1 marks.
        if (r < 2000)
            name = QStringLiteral("Guest%1 Family%2").arg(r).arg(r / 4);
        else if (r % 10 == 0)
            name = QStringLiteral("Mr & Mrs New%1 Person%1").arg(r);
        else if (r % 10 == 5)
            name = QStringLiteral("New%1 Person%1 + 2").arg(r);
        else
            name = QStringLiteral("New%1 Person%1").arg(r);
        QString nextTo;
        // One row in ten gets one to three references. Row 3 names "Guest10 Family2"; row 13 names
        // "Guest20 Family5, Guest27 Family6". The modulo 2000 keeps each reference within the
        // names of the existing guests, and steps of 7 to 21 keep a row from naming itself.
        if (r % 10 == 3) {
            QStringList references;
            for (int k = 1; k <= 1 + r % 3; ++k)
                references << QStringLiteral("Guest%1 Family%2").arg((r + k * 7) % 2000).arg(
                        ((r + k * 7) % 2000) / 4);
            nextTo = references.join(QStringLiteral(", "));
        }
        // Even rows leave meal and table empty. Odd rows name only even tables, since 250 is even:
        // row 1 gives "Table 2", row 249 "Table 250", and row 251 "Table 2" again.
        settings.rows.appendRow(QStringList{name,
                                     r % 3 ? QStringLiteral("Accepted") : QStringLiteral("Sent"),
                                     r % 2 ? QStringLiteral("Fish") : QString(),
                                     r % 2 ? QStringLiteral("Table %1").arg(1 + r % 250) : QString(),
                                     nextTo,
                                     QString(),
                                     QStringLiteral("note %1").arg(r),
                                     QStringLiteral("p%1@example.org").arg(r),
                                     QStringLiteral("0700 %1").arg(r),
                                     r % 2 ? QStringLiteral("F") : QStringLiteral("M"),
                                     QStringLiteral("Adult"),
                                     QStringLiteral("No"),
                                     QStringLiteral("x"),
                                     QStringLiteral("y"),
                                     QStringLiteral("z")});
    }
    settings.reimportedMerge = MNImportMerge::Update;
    settings.mergingShown = true;
    return settings;
}

// Calls the phases one by one instead of run(), so that each gets its own time. They share the
// state of one MNImportRun and build on each other, so their order matters: rows are read before
// proximities are set, and matching comes before the search for duplicates.
void BM_ImportRunPhases(benchmark::State &state)
{
    const MNImportRunSettings settings = importRows(10000);
    double rows = 0, proximities = 0, merge = 0, duplicates = 0, copy = 0;
    int imported = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // The run changes the plan it is given, so each iteration needs a new copy; otherwise the
        // second would import into the result of the first.
        MNDocument scratch(importPlan());
        copy += timer.nsecsElapsed() / 1e6;
        MNImportRun run(scratch, scratch.guests(), settings);
        // Restarting here leaves the construction of the run out of both copy_ms and rows_ms.
        timer.restart();
        run.readRows();
        rows += timer.nsecsElapsed() / 1e6;
        timer.restart();
        run.setProximities();
        proximities += timer.nsecsElapsed() / 1e6;
        timer.restart();
        run.matchAndMerge();
        merge += timer.nsecsElapsed() / 1e6;
        // Two steps share this counter: duplicates_ms also holds the time for giving fresh ids.
        timer.restart();
        run.findAllDuplicates();
        run.giveFreshIds();
        duplicates += timer.nsecsElapsed() / 1e6;
        imported = int(run.importedGuests.size());
    }
    // The sums cover all iterations and plain counters are reported as they stand, so the division
    // gives the mean per iteration. The imported count is that of the last iteration and is not
    // divided.
    const double n = double(state.iterations());
    state.counters["copy_ms"] = copy / n;
    state.counters["rows_ms"] = rows / n;
    state.counters["proximities_ms"] = proximities / n;
    state.counters["match_merge_ms"] = merge / n;
    state.counters["duplicates_ms"] = duplicates / n;
    state.counters["imported"] = imported;
    state.counters["peak_rss_MB"] = peakMemoryMb();
}
BENCHMARK(BM_ImportRunPhases)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Match5000x5000(benchmark::State &state)
{
    MNDocument existing;
    buildBenchPlan(existing, 5000);
    MNImportRunSettings settings;
    // The row for r = 4999 is "guest4999" and " family1249 ". Lower case and outer blanks make the
    // match depend on names being compared without regard to either.
    settings.columnFields = {F::FirstName, F::LastName};
    // The same people in reverse order, so a scan would walk far each time.
    for (int r = 4999; r >= 0; --r)
        settings.rows.appendRow(QStringList{QStringLiteral("guest%1").arg(r),
                                     QStringLiteral(" family%1 ").arg(r / 4)});
    settings.reimportedMerge = MNImportMerge::SkipReimported;
    MNDocument scratch(existing);
    MNImportRun rowsRun(scratch, scratch.guests(), settings);
    rowsRun.readRows();
    for (auto _ : state) {
        // Each iteration starts from a copy whose rows are read but not yet matched, so reading is
        // not timed. The copying itself is.
        MNImportRun run = rowsRun;
        run.matchAndMerge();
        benchmark::DoNotOptimize(run.matchedImportedGuests.size());
        // A match that misses guests could look fast, so any count but 5,000 turns the result into
        // an error.
        if (run.matchedImportedGuests.size() != 5000)
            state.SkipWithError("not every guest matched");
    }
}
BENCHMARK(BM_Match5000x5000)->Unit(benchmark::kMillisecond);

void BM_SplitCoupleNames(benchmark::State &state)
{
    const MNDocument &plan = importPlan();
    const QStringList titles = plan.titleChoices(true, true, false, false, true);
    const QStringList suffixes = plan.suffixChoices(true, true, false, false, true);
    int names = 0;
    for (auto _ : state) {
        for (int r = 0; r < 1000; ++r) {
            // The constructor does the splitting, so building the object is the work measured. The
            // number in the name makes each of the 1,000 inputs different.
            const MNNameSplitter splitter(titles, suffixes, {}, {}, {}, {},
                                          {QStringLiteral("Mr & Mrs John%1 Smith").arg(r)}, 0, -1,
                                          false);
            names += int(splitter.names.size());
        }
    }
    // One iteration splits 1,000 names, so the rate is in names per second, and a time of 3 ms
    // means 3 microseconds a name.
    state.SetItemsProcessed(state.iterations() * 1000);
    benchmark::DoNotOptimize(names);
}
BENCHMARK(BM_SplitCoupleNames)->Unit(benchmark::kMillisecond);

// A list whose every row but a party's first names the guest before it in a
// "Next to" cell, parties of four, into an empty plan: the whole run.
void BM_ImportNextToColumn(benchmark::State &state)
{
    const int rows = int(state.range(0));
    MNImportRunSettings settings;
    settings.columnFields = {F::FirstName, F::LastName, F::Group, F::NextTo};
    for (int r = 0; r < rows; ++r) {
        // Row 4 starts "Party 1" with an empty cell, row 5 names "Ann4 Lee4" and row 6 "Ann5
        // Lee5", so each party forms a chain.
        settings.rows.appendRow(QStringList{QStringLiteral("Ann%1").arg(r), QStringLiteral("Lee%1").arg(r),
                                     QStringLiteral("Party %1").arg(r / 4),
                                     r % 4 ? QStringLiteral("Ann%1 Lee%1").arg(r - 1) : QString()});
    }
    // Events handled as the wizard handles them.
    settings.progress = [](int, int) { QCoreApplication::processEvents(); };
    qsizetype proximities = 0;
    for (auto _ : state) {
        MNDocument scratch;
        MNImportRun run(scratch, scratch.guests(), settings);
        run.run();
        // Read from the plan, not the run, and before scratch goes out of scope at the end of the
        // iteration.
        proximities = scratch.proximityCount();
        if (run.importedGuests.size() != rows)
            state.SkipWithError("not every row imported");
    }
    state.counters["rows"] = rows;
    state.counters["proximities"] = double(proximities);
    state.counters["peak_rss_MB"] = peakMemoryMb();
}
// Sizes double, so linear work doubles the time at each step and quadratic work quadruples it.
BENCHMARK(BM_ImportNextToColumn)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)
        ->Iterations(1);

// Every row in one group (a category of contacts): its pairs would pass what
// a plan may hold, so it gets no default proximities, in linear time.
void BM_ImportOneLargeGroup(benchmark::State &state)
{
    const int rows = int(state.range(0));
    MNImportRunSettings settings;
    settings.columnFields = {F::FirstName, F::LastName, F::Group};
    for (int r = 0; r < rows; ++r) {
        // A group of n guests has n(n-1)/2 pairs: 7,998,000 for 4,000 rows and 799,980,000 for
        // 40,000.
        settings.rows.appendRow(QStringList{QStringLiteral("Ann%1").arg(r), QStringLiteral("Lee%1").arg(r),
                                     QStringLiteral("Work")});
    }
    // The callback runs inside the timed loop, so event handling counts in the result.
    settings.progress = [](int, int) { QCoreApplication::processEvents(); };
    for (auto _ : state) {
        MNDocument scratch;
        MNImportRun run(scratch, scratch.guests(), settings);
        run.run();
        if (run.importedGuests.size() != rows)
            state.SkipWithError("not every row imported");
    }
    state.counters["rows"] = rows;
    state.counters["peak_rss_MB"] = peakMemoryMb();
}
BENCHMARK(BM_ImportOneLargeGroup)->Arg(4000)->Arg(10000)->Arg(40000)
        ->Unit(benchmark::kMillisecond)->Iterations(1);

// Every row names a table the plan lacks (ten guests to a table): one issue
// a row, the result lines and the issues file included.
void BM_ImportUnknownTables(benchmark::State &state)
{
    const int rows = int(state.range(0));
    MNImportRunSettings settings;
    settings.columnFields = {F::FirstName, F::LastName, F::Group, F::Table};
    for (int r = 0; r < rows; ++r) {
        settings.rows.appendRow(QStringList{QStringLiteral("First%1").arg(r),
                                            QStringLiteral("Last%1").arg(r / 3),
                                            QStringLiteral("Party %1").arg(r / 3),
                                            QStringLiteral("Table %1").arg(r / 10)});
    }
    settings.progress = [](int, int) { QCoreApplication::processEvents(); };
    // Set before the run is constructed, as the run takes its settings then. The name is fixed, so
    // two processes running this benchmark at once would use the same file.
    settings.issuesFile = QDir::temp().filePath(QStringLiteral("bench_import_issues.txt"));
    for (auto _ : state) {
        MNDocument scratch;
        MNImportRun run(scratch, scratch.guests(), settings);
        run.run();
        // Called inside the loop so that building the result lines is timed too.
        benchmark::DoNotOptimize(run.resultLines().size());
        // The guest count must be exact, while the issue count is only a lower bound, as a row may
        // raise more than one.
        if (run.importedGuests.size() != rows || run.issueCount < rows)
            state.SkipWithError("not every row imported with its issue");
    }
    // Removed after the loop, so deleting the file is not timed.
    QFile::remove(settings.issuesFile);
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ImportUnknownTables)->Arg(10000)->Arg(25000)->Arg(50000)
        ->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WholePlanCopy(benchmark::State &state)
{
    // Fetched before the loop, so building the plan is not part of the time. Destroying each copy
    // is, as it ends with its iteration.
    const MNDocument &plan = importPlan();
    for (auto _ : state) {
        MNDocument copy(plan);
        benchmark::DoNotOptimize(copy.guests().size());
    }
}
BENCHMARK(BM_WholePlanCopy)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // No setup function is passed, because importPlan() builds the shared plan on demand.
    return runBenchmarks<QGuiApplication>(argc, argv, [] { g_importPlan.reset(); });
}
