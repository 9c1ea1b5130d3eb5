// The automatic assignment as a user gets it: the main window shown with the
// Guests and Schematic panes in sight and the live display on, on generated
// plans of 2,000 and 5,000 guests with two custom fields whose values carry
// proximities.
//
//   liveupdate/N/child     one improvement applied to the plan and shown: the
//                          document takes the seating over and the panes and
//                          the status bar follow; the seating differs from the
//                          plan's as a child from its parent (compare with
//                          generation/N/fields of bench_assign, the search
//                          between two improvements)
//   liveupdate/N/everyone  the same when every guest moves
//   liverun/N      a whole default run with the live display on, and the
//                  same run with it off: the difference is what showing the
//                  improvements cost; and the longest the progress dialog,
//                  and the status bar while the first population is made,
//                  go without news
#include "mnbenchmain.h"
#include "mnbenchplan.h"
#include "mngaevent.h"
#include "mngeneticsolver.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnpanetabs.h"
#include "mnseatingsolution.h"
#include "mnusersettings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

MNUserSettings *g_settings = nullptr;

// A main window showing a generated plan, kept per size.
struct LiveWindow
{
    std::unique_ptr<MNMainWinImpl> window;
    MNDocument *doc = nullptr;
    std::unique_ptr<MNDocument> plan;
};

std::map<int, std::unique_ptr<LiveWindow>> &windows()
{
    static std::map<int, std::unique_ptr<LiveWindow>> all;
    return all;
}

LiveWindow &liveWindow(int guests)
{
    std::unique_ptr<LiveWindow> &live = windows()[guests];
    if (!live) {
        live = std::make_unique<LiveWindow>();
        live->window = std::make_unique<MNMainWinImpl>();
        live->window->initialise();
        live->window->show();
        for (const char *name : { "leftPane", "rightSplitter", "topPane" })
            live->window->findChild<QWidget *>(QLatin1String(name))->show();
        MNTopTab *top = live->window->getTopPane();
        MNLeftTab *left = live->window->getLeftPane();
        top->setCurrentPage(top->getSchematicPane());
        left->setCurrentPage(left->getGuestsPane());
        live->plan = std::make_unique<MNDocument>();
        buildBenchPlan(*live->plan, guests);
        live->doc = live->window->getDocument();
    }
    // Every run starts from the generated plan.
    live->doc->beginSignalBlock();
    *live->doc = *live->plan;
    live->doc->endSignalBlock();
    live->doc->rescore();
    emit live->doc->eventRefresh();
    QCoreApplication::processEvents();
    return *live;
}

// Counts the improvements shown and times the waits between the progress
// the dialog gets.
class RunWatcher : public QObject
{
public:
    RunWatcher() { m_clock.start(); }
    int updates = 0;
    double longestDialogWait = 0.0;
    double longestSeedingWait = 0.0;

    void seedingStep()
    {
        const double now = seconds();
        longestSeedingWait = qMax(longestSeedingWait, now - m_lastSeeding);
        m_lastSeeding = now;
    }

protected:
    void customEvent(QEvent *event) override
    {
        if (event->type() != MNGAEvent::EventType)
            return;
        const double now = seconds();
        longestDialogWait = qMax(longestDialogWait, now - m_lastDialog);
        m_lastDialog = now;
    }

private:
    double seconds() const { return double(m_clock.nsecsElapsed()) / 1e9; }
    QElapsedTimer m_clock;
    double m_lastDialog = 0.0;
    double m_lastSeeding = 0.0;
};

// One improvement applied and shown, alternating between two seatings so
// that every application moves guests: the best member of a population and
// a mutation child of it (mostly), or the member that differs from it most.
void liveUpdate(benchmark::State &state, int guests, bool child)
{
    LiveWindow &live = liveWindow(guests);
    seedRandom(1);
    MNGeneticSolver solver(live.doc, 5, 600, 100, 20, 0.5f, 1.0f, 1.5f);
    while (solver.populationCount() < solver.initialPopulationSize()) {
        solver.addSeededSolution();
        solver.sortPopulation();
    }
    for (int g = 0; g < 20; ++g) {
        solver.nextGeneration(true);
        solver.rankAndCull();
    }
    const QList<MNSeatingSolution *> &population = solver.population();
    MNSeatingSolution *best = population.at(0);
    std::unique_ptr<MNSeatingSolution> mutated;
    MNSeatingSolution *other = population.at(1);
    if (child) {
        mutated = std::make_unique<MNSeatingSolution>(*best);
        while (!mutated->hasUnscoredChanges())
            solver.runOperator(solver.operators().at(randomIndex(int(solver.operators().size()))),
                               mutated.get());
        mutated->rescoreChanges();
        other = mutated.get();
    } else {
        int mostMoved = -1;
        for (MNSeatingSolution *member : population) {
            int differing = 0;
            for (MNGuest *guest : live.doc->guestList()) {
                MNTable *table = nullptr;
                MNTable *otherTable = nullptr;
                int seat = -1;
                int otherSeat = -1;
                best->findGuest(guest, &table, &seat);
                member->findGuest(guest, &otherTable, &otherSeat);
                differing += table != otherTable || seat != otherSeat ? 1 : 0;
            }
            if (differing > mostMoved) {
                mostMoved = differing;
                other = member;
            }
        }
    }
    MNSeatingSolution *seatings[2] = { best, other };
    live.doc->applySeatingSolution(best, true);
    int moved = 0;
    int i = 1;
    for (auto _ : state) {
        live.doc->applySeatingSolution(seatings[i % 2], true);
        moved += int(live.doc->assignmentChanges().size());
        emit live.doc->eventAutoAssignUpdate();
        QCoreApplication::processEvents();
        ++i;
    }
    state.counters["guests moved"] = double(moved) / double(state.iterations());
}

double timedRun(LiveWindow &live, bool animation, RunWatcher &watcher)
{
    g_settings->setAutoAssignAnimation(animation);
    QObject::connect(live.doc, &MNDocument::eventAutoAssignUpdate, &watcher,
                     [&watcher] { ++watcher.updates; });
    seedRandom(1);
    QElapsedTimer timer;
    timer.start();
    live.doc->assignSeatsAutomatically(&watcher, 5, 600, 100,
                                       [&watcher](int, int) { watcher.seedingStep(); });
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    QObject::disconnect(live.doc, nullptr, &watcher, nullptr);
    return seconds;
}

void liveRun(benchmark::State &state, int guests)
{
    double shown = 0.0;
    double hidden = 0.0;
    auto watcher = std::make_unique<RunWatcher>();
    for (auto _ : state) {
        watcher = std::make_unique<RunWatcher>();
        shown = timedRun(liveWindow(guests), true, *watcher);
        RunWatcher unused;
        hidden = timedRun(liveWindow(guests), false, unused);
    }
    state.counters["seconds shown"] = shown;
    state.counters["seconds hidden"] = hidden;
    state.counters["improvements shown"] = watcher->updates;
    state.counters["ms per improvement"] =
            watcher->updates > 0 ? (shown - hidden) * 1000.0 / watcher->updates : 0.0;
    // The longest the dialog, and while the first population is made the
    // status bar, went without news.
    state.counters["longest dialog wait s"] = watcher->longestDialogWait;
    state.counters["longest seeding wait s"] = watcher->longestSeedingWait;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("MENSARO_OFFLINE", "1");
    return runBenchmarks<QApplication>(
            argc, argv, [] { windows().clear(); },
            [](MNBenchEnvironment &environment) {
                g_settings = &environment.settings;
                environment.settings.setShowGettingStarted(false);
                environment.settings.setRecentShowAtStart(0);
                setMessageBoxTestHook([](const MNMessageBoxRequest &) { return 0; });
                for (const int guests : { 2000, 5000 }) {
                    const std::string size = std::to_string(guests);
                    benchmark::RegisterBenchmark(("liveupdate/" + size + "/child").c_str(),
                                                 liveUpdate, guests, true)
                            ->Iterations(20)
                            ->Unit(benchmark::kMillisecond);
                    benchmark::RegisterBenchmark(("liveupdate/" + size + "/everyone").c_str(),
                                                 liveUpdate, guests, false)
                            ->Iterations(20)
                            ->Unit(benchmark::kMillisecond);
                    benchmark::RegisterBenchmark(("liverun/" + std::to_string(guests)).c_str(),
                                                 liveRun, guests)
                            ->Iterations(1)
                            ->Unit(benchmark::kMillisecond);
                }
            });
}
