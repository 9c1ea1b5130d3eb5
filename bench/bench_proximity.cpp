// The Proximity page's grid at 1,000 guests with "Hide non-empty" columns:
// switching the column mode, a level set until the grid has repainted, a
// keystroke in each search field, a full rebuild and a guest added in place.
#include "mnaffinityview.h"
#include "mnbenchmain.h"
#include "mnbenchplan.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct GridBench
{
    std::unique_ptr<MNDocument> doc;
    std::unique_ptr<MNAffinityView> grid;
};

QHash<int, std::shared_ptr<GridBench>> g_grids;

GridBench &benchGrid(int guestCount)
{
    std::shared_ptr<GridBench> &bench = g_grids[guestCount];
    if (!bench) {
        bench = std::make_shared<GridBench>();
        bench->doc = std::make_unique<MNDocument>();
        buildBenchPlan(*bench->doc, guestCount);
        bench->grid = std::make_unique<MNAffinityView>(nullptr, bench->doc.get());
        bench->grid->resize(1400, 800);
        bench->grid->show();
        bench->grid->updateOnRefresh();
        QApplication::processEvents();
    }
    bench->grid->setRowSearch(QString());
    bench->grid->setColumnSearch(QString());
    bench->grid->setShowColumns(MNAffinityView::ShowAllColumns);
    return *bench;
}

// Paints what changed, as the event loop would next.
void flushPaint(MNAffinityView &grid)
{
    grid.viewport()->repaint();
}

void rebuild(benchmark::State &state)
{
    GridBench &bench = benchGrid(int(state.range(0)));
    for (auto _ : state) {
        bench.grid->updateOnRefresh();
        flushPaint(*bench.grid);
    }
}

void setShowColumnsHideNonEmpty(benchmark::State &state)
{
    GridBench &bench = benchGrid(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        bench.grid->setShowColumns(MNAffinityView::ShowAllColumns);
        flushPaint(*bench.grid);
        state.ResumeTiming();
        bench.grid->setShowColumns(MNAffinityView::HideNonEmptyColumns);
        flushPaint(*bench.grid);
    }
}

// A level set on a pair and taken off again, with the column filter pass
// that "Hide non-empty" runs after each.
void levelSetToRepaint(benchmark::State &state)
{
    GridBench &bench = benchGrid(int(state.range(0)));
    bench.grid->setShowColumns(MNAffinityView::HideNonEmptyColumns);
    // Two guests without a level between them, near the top left.
    const int row = 0;
    int column = -1;
    for (int c = 1; c < bench.grid->columnCount() && column < 0; ++c) {
        if (bench.grid->proximityAt(row, c) == MNGuest::Neutral)
            column = c;
    }
    if (column < 0) {
        state.SkipWithError("no pair without a level");
        return;
    }
    bool set = false;
    for (auto _ : state) {
        set = !set;
        bench.grid->setProximityAt(row, column, set ? MNGuest::NearTo : MNGuest::Neutral);
        flushPaint(*bench.grid);
    }
    if (set)
        bench.grid->setProximityAt(row, column, MNGuest::Neutral);
}

// One keystroke of "guest12" in the row or the column field.
void searchKeystroke(benchmark::State &state)
{
    GridBench &bench = benchGrid(int(state.range(0)));
    bench.grid->setShowColumns(MNAffinityView::HideNonEmptyColumns);
    const bool rows = state.range(1) == 0;
    const QString typed = QStringLiteral("guest12");
    int length = 0;
    for (auto _ : state) {
        length = length % int(typed.size()) + 1;
        const QString text = typed.left(length);
        if (rows)
            bench.grid->setRowSearch(text);
        else
            bench.grid->setColumnSearch(text);
        flushPaint(*bench.grid);
    }
}

// A guest added while the grid is shown goes in place, not by a rebuild.
void newGuestInPlace(benchmark::State &state)
{
    GridBench &bench = benchGrid(int(state.range(0)));
    bench.grid->setShowColumns(MNAffinityView::HideNonEmptyColumns);
    for (auto _ : state) {
        MNGuest *guest = bench.doc->addGuest(
                QString(), false, QStringLiteral("Newcomer"), QString(), QStringLiteral("New"),
                QStringLiteral("Comer"), QString(), QString(), 0, 0, false, QString(), MNPixmap(),
                false, MNGuest::RsvpAccepted, QString(), MNGuestContact(), {}, nullptr, false);
        flushPaint(*bench.grid);
        state.PauseTiming();
        bench.doc->deleteGuests({ guest }, false, false);
        bench.grid->updateOnRefresh();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(rebuild)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(setShowColumnsHideNonEmpty)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(levelSetToRepaint)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(searchKeystroke)->Args({ 1000, 0 })->Args({ 1000, 1 })->Unit(benchmark::kMillisecond);
BENCHMARK(newGuestInPlace)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks<QApplication>(argc, argv, [] { g_grids.clear(); });
}
