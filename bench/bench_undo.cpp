// What the plan's history costs at every command's end: the content compared
// with the state settled in, the copy a step keeps and the mark derived
// again, at 5,000 and 20,000 guests; restoring a snapshot; and the memory
// ten snapshots hold.
#include "mnbenchmain.h"
#include "mnbenchplan.h"
#include "mnguest.h"
#include "mntable.h"
#include "mnundostack.h"

#include <QFile>
#include <QCoreApplication>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// Built on first use and kept for every benchmark.
std::map<int, std::unique_ptr<MNDocument>> g_plans;

MNDocument &benchPlan(int guests)
{
    std::unique_ptr<MNDocument> &plan = g_plans[guests];
    if (!plan) {
        plan = std::make_unique<MNDocument>();
        buildBenchPlan(*plan, guests);
    }
    return *plan;
}

// Resident memory in bytes.
double residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0.0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) : 0.0;
}

// A command's end. Argument 1: the plan's size; argument 2: 0 a command that
// changed nothing (the last guest's notes changed and back, so every element
// is compared), 1 the last seated guest unseated (a step: the compare, the
// copy the step keeps and the mark against the saved plan), 2 the same after
// an earlier unsaved step (the mark compares with the saved plan too).
void settleAtCommandEnd(benchmark::State &state)
{
    MNDocument live(benchPlan(int(state.range(0))));
    MNUndoStack stack(&live);
    const int kind = int(state.range(1));
    MNGuest *last = live.guests().constLast();
    const QString notes = last->notes();
    if (kind == 2) {
        stack.beginCommand();
        live.setGuestNotes(live.guests().constFirst(), QStringLiteral("earlier"));
        stack.endCommand();
    }
    bool stepped = false;
    for (auto _ : state) {
        state.PauseTiming();
        // Undo copies the plan back: its guests are new objects each round.
        MNGuest *seated = lastSeatedGuest(live);
        stack.beginCommand();
        stack.addCheckpoint(QStringLiteral("Unassign"));
        if (kind == 0) {
            live.setGuestNotes(last, notes + QStringLiteral("x"));
            live.setGuestNotes(last, notes);
        } else {
            live.unassignGuest(seated, true, true);
        }
        state.ResumeTiming();
        stack.endCommand();
        state.PauseTiming();
        stepped = stack.currentStep() != 0 && stack.count() > (kind == 2 ? 1 : 0);
        if (kind != 0)
            stack.undo();
        // The window's event loop frees what the history let go.
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    if (stepped != (kind != 0))
        state.SkipWithError("the check gave the wrong answer");
    state.counters["guests"] = double(live.guestCount());
}

// One undo: the snapshot copied back into the live plan.
void undoOneStep(benchmark::State &state)
{
    MNDocument live(benchPlan(int(state.range(0))));
    MNUndoStack stack(&live);
    stack.beginCommand();
    live.unassignGuest(lastSeatedGuest(live), true, true);
    stack.endCommand();
    bool back = true;
    for (auto _ : state) {
        back ? stack.undo() : stack.redo();
        back = !back;
        benchmark::DoNotOptimize(live.score());
    }
}

// Ten snapshots of the plan held at once, as a full undo list holds them.
void holdTenSnapshots(benchmark::State &state)
{
    const MNDocument &base = benchPlan(5000);
    double bytes = 0.0;
    for (auto _ : state) {
        const double before = residentBytes();
        std::vector<std::unique_ptr<MNDocument>> snapshots;
        for (int i = 0; i < 10; ++i)
            snapshots.push_back(std::make_unique<MNDocument>(base));
        // Freed memory may stay with the process: the first round counts.
        bytes = std::max(bytes, residentBytes() - before);
        benchmark::DoNotOptimize(snapshots.data());
    }
    state.counters["MiB"] = bytes / (1024.0 * 1024.0);
}

// The two parts of a step alone: the compare of a plan with its copy that
// no change reached, and the copy a step keeps.
void compareWithCopy(benchmark::State &state)
{
    MNDocument live(benchPlan(int(state.range(0))));
    const MNDocument copy(live);
    for (auto _ : state)
        benchmark::DoNotOptimize(live.sameContent(copy));
}

void copyPlan(benchmark::State &state)
{
    const MNDocument live(benchPlan(int(state.range(0))));
    for (auto _ : state) {
        auto copy = std::make_shared<MNDocument>(live);
        benchmark::DoNotOptimize(copy.get());
        state.PauseTiming();
        copy.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(settleAtCommandEnd)
        ->ArgsProduct({ { 5000, 20000 }, { 0, 1, 2 } })
        ->Unit(benchmark::kMillisecond);
BENCHMARK(compareWithCopy)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(copyPlan)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(undoOneStep)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(holdTenSnapshots)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks<QGuiApplication>(argc, argv, [] { g_plans.clear(); });
}
