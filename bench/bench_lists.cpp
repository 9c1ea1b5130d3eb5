// The guests list at plan sizes a large event reaches: rebuilding every row,
// sorting by group then last name, typing a search, and an edit of every
// guest at once.
#include "mnbenchmain.h"
#include "mnbenchplan.h"
#include "mngroupslistview.h"
#include "mnguestslistview.h"
#include "mnusersettings.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct ListBench
{
    // Members are destroyed in reverse order, so the list goes while the plan it was given still
    // exists.
    std::unique_ptr<MNDocument> doc;
    std::unique_ptr<MNGuestsListView> list;
};

// One plan and one shown list per size and kind, kept for every benchmark.
QHash<int, std::shared_ptr<ListBench>> g_lists;

// Guest and group lists of one size have separate entries: 5,000 guests give key 10000 for the
// guests list and 10001 for the groups list. Benchmarks with the same key share a list, so sort
// keys or a filter left by one are still set in the next.
ListBench &benchList(int guestCount, bool groups = false)
{
    std::shared_ptr<ListBench> &bench = g_lists[guestCount * 2 + (groups ? 1 : 0)];
    if (!bench) {
        bench = std::make_shared<ListBench>();
        bench->doc = std::make_unique<MNDocument>();
        buildBenchPlan(*bench->doc, guestCount);
        bench->list = groups ? std::make_unique<MNGroupsListView>(nullptr, bench->doc.get())
                             : std::make_unique<MNGuestsListView>(nullptr, bench->doc.get());
        bench->list->resize(1200, 800);
        bench->list->show();
        // The first build happens here, outside the timed loops, so rebuildGuests and
        // rebuildGroups time only rebuilds.
        bench->list->updateOnRefresh();
    }
    return *bench;
}

void rebuildGuests(benchmark::State &state)
{
    ListBench &bench = benchList(int(state.range(0)));
    for (auto _ : state) {
        bench.list->updateOnRefresh();
        benchmark::DoNotOptimize(bench.list->topLevelItemCount());
    }
}

void rebuildGroups(benchmark::State &state)
{
    ListBench &bench = benchList(int(state.range(0)), true);
    for (auto _ : state) {
        bench.list->updateOnRefresh();
        benchmark::DoNotOptimize(bench.list->topLevelItemCount());
    }
}

void sortByGroupThenLast(benchmark::State &state)
{
    ListBench &bench = benchList(int(state.range(0)));
    const QList<MNSortKey> byGroup = { { MNGuestsListView::GroupColumn, Qt::AscendingOrder },
                                       { MNGuestsListView::LastColumn, Qt::AscendingOrder } };
    const QList<MNSortKey> byFirst = { { MNGuestsListView::FirstColumn, Qt::DescendingOrder } };
    for (auto _ : state) {
        state.PauseTiming();
        // Puts the rows in another order, untimed. Without it, every pass after the first would
        // set keys the list already has.
        bench.list->setSortKeys(byFirst);
        state.ResumeTiming();
        bench.list->setSortKeys(byGroup);
    }
}

// The first sort of freshly built rows, which makes every row's keys.
void sortFreshRowsByGroupThenLast(benchmark::State &state)
{
    ListBench &bench = benchList(int(state.range(0)));
    const QList<MNSortKey> byGroup = { { MNGuestsListView::GroupColumn, Qt::AscendingOrder },
                                       { MNGuestsListView::LastColumn, Qt::AscendingOrder } };
    const QList<MNSortKey> byFirst = { { MNGuestsListView::FirstColumn, Qt::DescendingOrder } };
    for (auto _ : state) {
        state.PauseTiming();
        // The keys change before the rebuild. The other way round, this untimed sort would already
        // have worked on the fresh rows, and the timed one would not be their first.
        bench.list->setSortKeys(byFirst);
        bench.list->updateOnRefresh();
        state.ResumeTiming();
        bench.list->setSortKeys(byGroup);
    }
}

// One keystroke after another through "guest12", then the field cleared.
void typeSearch(benchmark::State &state)
{
    ListBench &bench = benchList(int(state.range(0)));
    const QStringList typed = { "g", "gu", "gue", "gues", "guest", "guest1", "guest12", "" };
    for (auto _ : state) {
        // One iteration is all eight filter changes, so divide its time by the "keystrokes"
        // counter for one. Ending on the cleared field leaves the shared list unfiltered for the
        // next pass.
        for (const QString &text : typed)
            bench.list->setFilterText(text);
    }
    state.counters["keystrokes"] = double(typed.size());
}

void editEveryGuest(benchmark::State &state)
{
    // No guest is changed: the signal is emitted directly, so the time is that of the slots
    // connected to it.
    ListBench &bench = benchList(int(state.range(0)));
    const QList<MNGuest *> guests = bench.doc->guestList();
    for (auto _ : state)
        emit bench.doc->eventEditGuests(guests);
}

} // namespace

BENCHMARK(rebuildGuests)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(rebuildGroups)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(sortByGroupThenLast)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(sortFreshRowsByGroupThenLast)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(typeSearch)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(editEveryGuest)->Arg(5000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // The map holds the last references, so clearing it destroys the lists and their plans.
    // Widgets need a live QApplication and can't be left to static destruction.
    return runBenchmarks<QApplication>(argc, argv, [] { g_lists.clear(); });
}
