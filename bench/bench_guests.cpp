// Guest entry at sizes a large event reaches: Add in the friends dialog with
// 50 members (1,225 pairs) while the guests list listens, and opening the
// guest dialog on a plan of 5,000 guests.
#include "mnbenchmain.h"
#include "mnbenchplan.h"
#include "mnguestdlgimpl.h"
#include "mnguestfamilydlgimpl.h"
#include "mnguestslistview.h"
#include "mnguestsscrollview.h"
#include "mnguestwidgetimpl.h"
#include "mnnotimerspinbox.h"

#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Every round gets its own document, list and dialog, so apply() always starts from a plan without
// guests.
void friendsAdd(benchmark::State &state)
{
    const int members = int(state.range(0));
    double signalCount = 0;
    double pairs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        MNDocument doc;
        MNGuestsListView list(nullptr, &doc);
        list.resize(1200, 800);
        list.show();
        auto dialog = std::make_unique<MNGuestFamilyDlgImpl>(nullptr, &doc,
                                                             MNGuestFamilyDlgImpl::Friends);
        dialog->countBox()->setValue(members);
        // The loop below names the widgets found in the column, so the new count has to be taken
        // up before it runs.
        dialog->numGuestsChanged();
        int i = 0;
        for (MNGuestWidgetImpl *member : dialog->column()->members())
            member->m_firstNameLineEdit->setText(QStringLiteral("Friend %1").arg(++i));
        int emitted = 0;
        // The lambda takes no arguments, so it can be connected to signals of differing
        // signatures; each emission adds one.
        const auto count = [&emitted] { ++emitted; };
        QObject::connect(&doc, &MNDocument::eventEditAffinity, &list, count);
        QObject::connect(&doc, &MNDocument::eventBulkEditAffinities, &list, count);
        QObject::connect(&doc, &MNDocument::eventModified, &list, count);
        QObject::connect(&doc, &MNDocument::eventNewGuest, &list, count);
        state.ResumeTiming();

        // Events are processed inside the timed part so that work the list has queued in answer to
        // the signals counts too.
        dialog->apply();
        QCoreApplication::processEvents();

        state.PauseTiming();
        // Assigned, not added up: the counters show the last round's figures, not a sum over
        // rounds.
        signalCount = emitted;
        pairs = doc.proximityCount();
        // Destroyed while the clock is stopped, and before the document it was given.
        dialog.reset();
        state.ResumeTiming();
    }
    state.counters["document signals"] = signalCount;
    state.counters["pairs"] = pairs;
}

// Kept for every benchmark; dropped while the application still exists.
QHash<int, std::shared_ptr<MNDocument>> g_plans;

// The first request for a size inserts an empty pointer and fills it; later ones return the same
// document, so changes made to it stay for the benchmarks that follow.
MNDocument &benchPlan(int guests)
{
    std::shared_ptr<MNDocument> &plan = g_plans[guests];
    if (!plan) {
        plan = std::make_shared<MNDocument>();
        buildBenchPlan(*plan, guests);
    }
    return *plan;
}

void openEditGuest(benchmark::State &state)
{
    MNDocument &doc = benchPlan(int(state.range(0)));
    // Takes the guest halfway down the list, index 2500 of 5,000; the plan must not be empty.
    MNGuest *guest = doc.guests().at(doc.guestCount() / 2);
    for (auto _ : state) {
        // The dialog lives for one pass, so its construction and destruction are both timed.
        MNGuestDlgImpl dialog(nullptr, &doc, guest);
        benchmark::DoNotOptimize(dialog.guest());
    }
}

void openInsertGuest(benchmark::State &state)
{
    MNDocument &doc = benchPlan(int(state.range(0)));
    for (auto _ : state) {
        MNGuestDlgImpl dialog(nullptr, &doc);
        benchmark::DoNotOptimize(dialog.guestWidget());
    }
}

} // namespace

BENCHMARK(friendsAdd)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(openEditGuest)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(openInsertGuest)->Arg(5000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks<QApplication>(argc, argv, [] { g_plans.clear(); });
}
