// The step and the mark a command's end costs through the window, at 5,000
// and 20,000 guests: Edit > Unassign of one guest selected in the Guests
// list, a guest edit that changes nothing, and every seat emptied at once as
// Auto Assign's end replaces every seat. The command runs inside an outer
// command, so its own end only counts; the outer end is timed: there the
// plan is compared, the step kept and the mark derived with the window's
// view state, exactly as at the command's own end. Undo between rounds is
// not timed. The end alone is timed by hand: pausing the benchmark's own
// clock around each round cost more than the end itself.
#include "mnbenchmain.h"
#include "mnbenchwindow.h"
#include "mnbenchplan.h"
#include "mndocument.h"
#include "mnguest.h"
#include "mnguestslistview.h"
#include "mnmainwinimpl.h"
#include "mnpanetabs.h"
#include "mnplanwriter.h"
#include "mnundostack.h"
#include "mnviewsettings.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QTemporaryDir>
#include <QTreeWidgetItem>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<MNBenchPlanFiles> g_plans = std::make_unique<MNBenchPlanFiles>();
std::unique_ptr<MNMainWinImpl> g_window;

MNMainWinImpl &benchWindow()
{
    return shownBenchWindow(g_window);
}

QString planFile(int guestCount)
{
    return g_plans->path(QString::number(guestCount), guestCount,
                         [](MNDocument &, MNViewSettings &view) {
                             view.task = 3;
                             view.frontTopTab = QStringLiteral("floor_plan");
                         });
}

// The guests list in front and active, with the guests given selected, or
// every row with all (selected row by row, a large plan's set-up took
// minutes a round).
MNGuestsListView *selectInGuestsList(MNMainWinImpl &window, const QList<MNGuest *> &guests,
                                     bool all = false)
{
    MNLeftTab *left = window.getLeftPane();
    left->setCurrentPage(left->getGuestsPane());
    auto *list = static_cast<MNGuestsListView *>(left->getGuestsView());
    QCoreApplication::processEvents();
    list->clearSelection();
    if (all) {
        list->selectAll();
    } else {
        for (MNGuest *guest : guests) {
            if (QTreeWidgetItem *row = list->findGuestItem(guest))
                row->setSelected(true);
        }
    }
    list->setFocus();
    QCoreApplication::processEvents();
    return list;
}

// Argument 1: guests; argument 2: 0 Edit > Unassign of one guest, 1 a
// guest edit that changes nothing, 2 every seated guest unassigned at once.
void commandEnd(benchmark::State &state)
{
    MNMainWinImpl &window = benchWindow();
    window.openPlanFile(planFile(int(state.range(0))), false, true);
    handleEventsUntil(&window, QEvent::UpdateRequest);
    MNDocument *plan = window.getDocument();
    MNUndoStack *history = MNUndoStack::of(plan);
    QAction *unassign = window.findChild<QAction *>(QStringLiteral("m_editUnassignSeatAction"));
    const int kind = int(state.range(1));
    bool stepped = true;
    for (auto _ : state) {
        QList<MNGuest *> chosen;
        if (kind != 2) {
            if (MNGuest *guest = lastSeatedGuest(*plan))
                chosen.append(guest);
        }
        // Every guest selected: the seated ones are unassigned.
        if (kind != 1)
            selectInGuestsList(window, chosen, kind == 2);
        const int stepsBefore = history->count();
        history->beginCommand();
        if (kind == 1) {
            window.addUndoCheckpoint(QStringLiteral("Edit guest"));
            MNGuest *guest = chosen.value(0);
            const QString notes = guest->notes();
            plan->setGuestNotes(guest, notes + QStringLiteral("!"));
            plan->setGuestNotes(guest, notes);
        } else {
            unassign->trigger();
        }
        QElapsedTimer timer;
        timer.start();
        history->endCommand();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        stepped = stepped && ((history->count() != stepsBefore || history->index() != -1) == (kind != 1));
        if (kind != 1)
            window.findChild<QAction *>(QStringLiteral("m_editUndoAction"))->trigger();
        QCoreApplication::processEvents();
    }
    if (!stepped)
        state.SkipWithError("the command's end gave the wrong answer");
    state.counters["guests"] = double(plan->guestCount());
}

// The view state as the writer writes it, which the mark compares at every
// command's end.
void viewStateAsWritten(benchmark::State &state)
{
    MNMainWinImpl &window = benchWindow();
    window.openPlanFile(planFile(int(state.range(0))), false, true);
    handleEventsUntil(&window, QEvent::UpdateRequest);
    for (auto _ : state)
        benchmark::DoNotOptimize(window.viewStateAsWritten());
}

// The window's plan compared with a copy of it, as at a command's end that
// changed nothing.
void compareInWindow(benchmark::State &state)
{
    MNMainWinImpl &window = benchWindow();
    window.openPlanFile(planFile(int(state.range(0))), false, true);
    handleEventsUntil(&window, QEvent::UpdateRequest);
    const MNDocument copy(*window.getDocument());
    for (auto _ : state)
        benchmark::DoNotOptimize(window.getDocument()->sameContent(copy));
}

} // namespace

BENCHMARK(compareInWindow)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(viewStateAsWritten)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(commandEnd)
        ->ArgsProduct({ { 5000, 20000 }, { 0, 1, 2 } })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks<QApplication>(
            argc, argv,
            [] {
                g_window.reset();
                g_plans.reset();
            },
            quietWindowStart);
}
