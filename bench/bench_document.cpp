// The plan's costs that run on every change: the full rescore, seating one
// guest with its incremental rescore, and copying the plan for undo.
#include "mnbenchmain.h"
#include "mnbenchplan.h"
#include "mnusersettings.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// One plan per size, built on first use and kept for every benchmark.
QHash<int, std::shared_ptr<MNDocument>> g_plans;

MNDocument &benchPlan(int guestCount)
{
    std::shared_ptr<MNDocument> &plan = g_plans[guestCount];
    if (!plan) {
        plan = std::make_shared<MNDocument>();
        buildBenchPlan(*plan, guestCount);
    }
    return *plan;
}

void fullRescore(benchmark::State &state)
{
    MNDocument &doc = benchPlan(int(state.range(0)));
    for (auto _ : state) {
        doc.rescore();
        benchmark::DoNotOptimize(doc.score());
    }
    state.counters["tables"] = double(doc.tableList().size());
}

void seatOneGuest(benchmark::State &state)
{
    MNDocument &doc = benchPlan(int(state.range(0)));
    doc.rescore();
    const QList<MNGuest *> guests = doc.guestList();
    const QList<MNTable *> tables = doc.tableList();
    seedRandom(1);
    for (auto _ : state) {
        MNGuest *guest = guests.at(randomIndex(int(guests.size())));
        MNTable *table = tables.at(randomIndex(int(tables.size())));
        doc.assignGuest(guest, table, randomIndex(table->seatCount()), true, false);
        benchmark::DoNotOptimize(doc.score());
    }
}

void copyDocument(benchmark::State &state)
{
    MNDocument &doc = benchPlan(int(state.range(0)));
    for (auto _ : state) {
        MNDocument copy(doc);
        benchmark::DoNotOptimize(copy.guestList().size());
    }
}

} // namespace

BENCHMARK(fullRescore)->Arg(200)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(seatOneGuest)->Arg(200)->Arg(2000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(copyDocument)->Arg(200)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks<QGuiApplication>(argc, argv, [] { g_plans.clear(); });
}
