// Undo through the window (Edit > Undo) on a large plan, with each pane of the
// top tab in front and the guests list beside it, of guest edits and seat
// changes in turn: one
// step up to the repainted window, and a burst of ten presses that came while
// the window was busy (a held Ctrl+Z), each step's share reported as
// per_step (real time). Arguments: guests, then the pane (0 Floor Plan, 1 Table Chart,
// 2 Guest Chart, 3 scrolling chart, 4 Stationery, 5 Report).
#include "mnbenchmain.h"
#include "mnbenchwindow.h"
#include "mnbenchplan.h"
#include "mndocument.h"
#include "mnguest.h"
#include "mnmainwinimpl.h"
#include "mnpanetabs.h"
#include "mnplanwriter.h"
#include "mnstationerydocument.h"
#include "mnstationerylayout.h"
#include "mnundostack.h"
#include "mnviewsettings.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const int kSteps = 10;

std::unique_ptr<MNBenchPlanFiles> g_plans = std::make_unique<MNBenchPlanFiles>();
std::unique_ptr<MNMainWinImpl> g_window;

MNMainWinImpl &benchWindow()
{
    return shownBenchWindow(g_window);
}

// A plan of the size with place cards of ten a sheet, saved in the Assign
// Seats task (the guests list beside the top tab).
QString planFile(int guestCount)
{
    return g_plans->path(QString::number(guestCount), guestCount,
                         [](MNDocument &plan, MNViewSettings &view) {
                             MNStationeryDocument &cards = plan.stationeryDocument();
                             MNStationeryLayout layout;
                             layout.itemWidth = 105;
                             layout.itemHeight = 59.4;
                             layout.itemsAcross = 2;
                             layout.itemsDown = 5;
                             cards.setLayout(layout);
                             cards.addText(52.5, 20, QStringLiteral("{guest_display_name}"));
                             cards.addText(52.5, 40, QStringLiteral("Table {guest_table}"));
                             view.task = 3;
                             view.frontTopTab = QStringLiteral("floor_plan");
                         });
}

QWidget *paneOf(MNTopTab *top, int pane)
{
    switch (pane) {
    case 1:
        return top->getTableChartPane();
    case 2:
        return top->getGuestChartPane();
    case 3:
        return top->getVduChartPane();
    case 4:
        return top->getStationeryPane();
    case 5:
        return top->getStatsPane();
    default:
        return top->getFloorPlanPane();
    }
}

const char *paneLabel(int pane)
{
    static const char *const labels[] = { "floor plan",  "table chart", "guest chart",
                                          "scrolling chart", "stationery", "report" };
    return labels[pane >= 0 && pane < 6 ? pane : 0];
}

QAction *windowAction(MNMainWinImpl &window, const char *name)
{
    return window.findChild<QAction *>(QString::fromLatin1(name));
}

// The plan opened, the pane in front and painted, and ten steps to undo:
// in turn a guest's notes changed, as the guest dialog's OK does, and a
// seated guest unassigned.
void prepare(MNMainWinImpl &window, int guests, int pane)
{
    window.openPlanFile(planFile(guests), false, true);
    MNTopTab *top = window.getTopPane();
    top->setCurrentPage(paneOf(top, pane));
    handleEventsUntil(&window, QEvent::UpdateRequest);
    MNDocument *plan = window.getDocument();
    const QList<MNGuest *> &list = plan->guests();
    qsizetype seated = list.size();
    for (int i = 0; i < kSteps; ++i) {
        if (i % 2 == 0) {
            window.addUndoCheckpoint(QStringLiteral("Edit guest"));
            plan->setGuestNotes(list.at(i * 7 % list.size()), QStringLiteral("Step %1").arg(i));
        } else {
            do
                --seated;
            while (seated > 0 && !list.at(seated)->table());
            window.addUndoCheckpoint(QStringLiteral("Unassign"));
            plan->unassignGuest(list.at(seated), true, true);
        }
        window.settlePlanChanges();
    }
    handleEventsUntil(&window, QEvent::UpdateRequest);
}

// Presses the action count times as keys that waited while the window was
// busy, then handles events until the window has painted.
void press(MNMainWinImpl &window, QAction *action, int count)
{
    for (int i = 0; i < count; ++i)
        QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
    handleEventsUntil(&window, QEvent::UpdateRequest);
}

// One Undo up to the repainted window; the steps are redone untimed when
// none is left to undo.
void undoOneStep(benchmark::State &state)
{
    MNMainWinImpl &window = benchWindow();
    const int pane = int(state.range(1));
    prepare(window, int(state.range(0)), pane);
    QAction *undo = windowAction(window, "m_editUndoAction");
    QAction *redo = windowAction(window, "m_editRedoAction");
    qint64 steps = 0;
    for (auto _ : state) {
        if (!undo->isEnabled()) {
            state.PauseTiming();
            press(window, redo, kSteps);
            state.ResumeTiming();
        }
        undo->trigger();
        handleEventsUntil(&window, QEvent::UpdateRequest);
        ++steps;
    }
    state.SetLabel(paneLabel(pane));
    state.counters["per_step"] = benchmark::Counter(double(steps), benchmark::Counter::kIsRate
                                                            | benchmark::Counter::kInvert);
}

// Ten Undo presses in a row, then the ten redone untimed.
void undoBurst(benchmark::State &state)
{
    MNMainWinImpl &window = benchWindow();
    const int pane = int(state.range(1));
    prepare(window, int(state.range(0)), pane);
    QAction *undo = windowAction(window, "m_editUndoAction");
    QAction *redo = windowAction(window, "m_editRedoAction");
    MNDocument *plan = window.getDocument();
    qint64 steps = 0;
    for (auto _ : state) {
        press(window, undo, kSteps);
        steps += kSteps;
        state.PauseTiming();
        if (undo->isEnabled())
            state.SkipWithError("the burst left steps to undo");
        press(window, redo, kSteps);
        state.ResumeTiming();
    }
    if (plan->guests().first()->notes() != QStringLiteral("Step 0"))
        state.SkipWithError("the steps were not redone");
    state.SetLabel(paneLabel(pane));
    state.counters["per_step"] = benchmark::Counter(double(steps), benchmark::Counter::kIsRate
                                                            | benchmark::Counter::kInvert);
}

// The change that Undo takes back, for comparison: one guest's notes
// changed up to the repainted window.
void editOneGuest(benchmark::State &state)
{
    MNMainWinImpl &window = benchWindow();
    const int pane = int(state.range(1));
    prepare(window, int(state.range(0)), pane);
    MNDocument *plan = window.getDocument();
    int i = 0;
    for (auto _ : state) {
        window.addUndoCheckpoint(QStringLiteral("Edit guest"));
        plan->setGuestNotes(plan->guests().at(3), QStringLiteral("Edit %1").arg(++i));
        window.settlePlanChanges();
        handleEventsUntil(&window, QEvent::UpdateRequest);
    }
    state.SetLabel(paneLabel(pane));
}

} // namespace

BENCHMARK(undoOneStep)
        ->ArgsProduct({ { 2000, 5000 }, { 0, 1, 2, 3, 4, 5 } })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
BENCHMARK(undoBurst)
        ->ArgsProduct({ { 2000, 5000 }, { 0, 1, 2, 3, 4, 5 } })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
BENCHMARK(editOneGuest)
        ->ArgsProduct({ { 2000, 5000 }, { 0, 1, 2, 3, 4, 5 } })
        ->UseRealTime()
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
