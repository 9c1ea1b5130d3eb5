// The Schematic pane on a plan of 500 tables of 10 seats: rebuilding the
// tree, following one table's score change, following a rescore of every
// table, and re-sorting the table rows after a table moves.
#include "mnbenchmain.h"
#include "mnbenchplan.h"
#include "mnschematiclistview.h"
#include "mnusersettings.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct SchematicBench
{
    std::unique_ptr<MNDocument> doc;
    std::unique_ptr<MNSchematicListView> view;
};

// One plan and one shown pane per size, kept for every benchmark.
QHash<int, std::shared_ptr<SchematicBench>> g_views;

SchematicBench &benchView(int guestCount)
{
    std::shared_ptr<SchematicBench> &bench = g_views[guestCount];
    if (!bench) {
        bench = std::make_shared<SchematicBench>();
        bench->doc = std::make_unique<MNDocument>();
        buildBenchPlan(*bench->doc, guestCount);
        bench->view = std::make_unique<MNSchematicListView>(nullptr, bench->doc.get());
        bench->view->resize(1200, 800);
        bench->view->show();
        bench->view->showScoreColumns(true);
        bench->view->updateOnRefresh();
    }
    return *bench;
}

void rebuild(benchmark::State &state)
{
    SchematicBench &bench = benchView(int(state.range(0)));
    for (auto _ : state) {
        bench.view->updateOnRefresh();
        benchmark::DoNotOptimize(bench.view->topLevelItemCount());
    }
}

// What one assignment or drop costs the pane: a table's seat rows rewritten.
void scoreChangeOneTable(benchmark::State &state)
{
    SchematicBench &bench = benchView(int(state.range(0)));
    MNTable *table = bench.doc->tables().at(bench.doc->tableCount() / 2);
    for (auto _ : state)
        bench.view->updateOnScoreChange(table);
}

// A rescore of the whole plan announces every table.
void scoreChangeEveryTable(benchmark::State &state)
{
    SchematicBench &bench = benchView(int(state.range(0)));
    const QList<MNTable *> tables = bench.doc->tables();
    for (auto _ : state) {
        for (MNTable *table : tables)
            bench.view->updateOnScoreChange(table);
    }
}

// Two guests swap seats through the document, with every signal it sends.
void swapTwoGuests(benchmark::State &state)
{
    SchematicBench &bench = benchView(int(state.range(0)));
    MNTable *first = bench.doc->tables().first();
    MNTable *last = bench.doc->tables().last();
    for (auto _ : state) {
        MNGuest *a = nullptr;
        MNGuest *b = nullptr;
        bench.doc->guestAtSeat(first, 0, &a);
        bench.doc->guestAtSeat(last, 0, &b);
        bench.doc->seatGuests({ GuestTableSeat { a, last, 0 }, GuestTableSeat { b, first, 0 } },
                              true, true);
    }
}

void moveLastTableToFront(benchmark::State &state)
{
    SchematicBench &bench = benchView(int(state.range(0)));
    for (auto _ : state) {
        const QList<MNTable *> tables = bench.doc->tables();
        bench.doc->moveTable(tables.last(), tables.first());
    }
}

} // namespace

BENCHMARK(rebuild)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(scoreChangeOneTable)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(scoreChangeEveryTable)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(swapTwoGuests)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(moveLastTableToFront)->Arg(5000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks<QApplication>(argc, argv, [] { g_views.clear(); });
}
