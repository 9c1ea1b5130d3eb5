// What undo costs on every change: inserting a guest together with the
// snapshot taken before it, the check at a command's end that it changed
// something, restoring a snapshot, and the memory that ten snapshots hold. Argument 1 adds the rescore that each of them may run.
#include "mnbenchmain.h"
#include "mnbenchplan.h"
#include "mnguest.h"
#include "mnundostack.h"
#include "mnusersettings.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

const int kGuests = 5000;

// Built on first use and kept for every benchmark.
std::unique_ptr<MNDocument> g_plan;

MNDocument &benchPlan()
{
    if (!g_plan) {
        g_plan = std::make_unique<MNDocument>();
        buildBenchPlan(*g_plan, kGuests);
    }
    return *g_plan;
}

void insertGuest(MNDocument &doc, int n, bool rescore)
{
    const QString first = QStringLiteral("New%1").arg(n);
    MNCustomValues values;
    values.setValue(doc.customField(0), 0);
    values.setValue(doc.customField(1), 1);
    doc.addGuest(newObjectId(), false, first + QStringLiteral(" Guest"), QString(), first,
                 QStringLiteral("Guest"), QString(), QString(), 1, 0, false, QString(), MNPixmap(),
                 false, MNGuest::RsvpAccepted, QString(), MNGuestContact(), values, nullptr,
                 rescore);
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

// The snapshot (copy constructor) and the insertion, on a plan kept at 5,000
// guests; the snapshot is dropped at the end of each round, as the oldest of
// a full list is.
void insertGuestWithSnapshot(benchmark::State &state)
{
    const MNDocument &base = benchPlan();
    MNDocument doc(base);
    const bool rescore = state.range(0) != 0;
    int n = 0;
    for (auto _ : state) {
        auto snapshot = std::make_unique<MNDocument>(doc);
        insertGuest(doc, ++n, rescore);
        benchmark::DoNotOptimize(snapshot.get());
        state.PauseTiming();
        snapshot.reset();
        doc = base;
        state.ResumeTiming();
    }
    state.counters["guests"] = double(base.guestCount());
}

// One undo: the snapshot assigned back to the live plan.
void undoOneChange(benchmark::State &state)
{
    MNDocument &base = benchPlan();
    const MNDocument snapshot(base);
    MNDocument live(base);
    insertGuest(live, 1, false);
    const bool rescore = state.range(0) != 0;
    for (auto _ : state) {
        live = snapshot;
        if (rescore)
            live.rescore();
        benchmark::DoNotOptimize(live.score());
    }
}

// Ten snapshots of the plan held at once, as a full undo list holds them.
void holdTenSnapshots(benchmark::State &state)
{
    const MNDocument &base = benchPlan();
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

// Where every command ends: the check that the plan still holds what the
// newest snapshot holds. Argument 0: a command that changed nothing (a
// guest's notes changed and changed back), so every element is compared; 1:
// the last guest's notes really changed, found only at the end of the list.
void checkStepAtCommandEnd(benchmark::State &state)
{
    MNDocument live(benchPlan());
    MNUndoStack stack(&live);
    MNGuest *last = live.guests().constLast();
    const QString notes = last->notes();
    const bool change = state.range(0) != 0;
    bool dropped = false;
    for (auto _ : state) {
        state.PauseTiming();
        stack.addCheckpoint(QStringLiteral("Guest notes"));
        live.setGuestNotes(last, notes + QStringLiteral("x"));
        if (!change)
            live.setGuestNotes(last, notes);
        state.ResumeTiming();
        dropped = stack.dropCheckpointIfUnchanged();
        state.PauseTiming();
        if (change) {
            live.setGuestNotes(last, notes);
            stack.clear();
        }
        state.ResumeTiming();
    }
    if (dropped == change)
        state.SkipWithError("the check gave the wrong answer");
    state.counters["guests"] = double(live.guestCount());
}

} // namespace

BENCHMARK(checkStepAtCommandEnd)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(insertGuestWithSnapshot)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(undoOneChange)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(holdTenSnapshots)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks<QGuiApplication>(argc, argv, [] { g_plan.reset(); });
}
