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
//   window/2000/{floorplan,schematic}
//                  the search alone (a plan no window shows, live display
//                  off) and File > Auto Assign Seats in the main window (live
//                  display on, the Guests pane and the floor plan or the
//                  Schematic pane in sight), same plan, same seed, one after
//                  the other, five rounds: both times, both scores, the
//                  ratio of the fastest of each, whether the seatings are the
//                  same, how often the window was repainted and the longest
//                  it went without handling events.
//                  The plan: 2,000 generated guests, half of those who accept
//                  seated, proximities through the fields Side, Circle and
//                  Dancer.
#include "mnbenchmain.h"
#include "mnbenchplan.h"
#include "mnconfigurablewarningdlgimpl.h"
#include "mngaevent.h"
#include "mngeneticsolver.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnpanetabs.h"
#include "mnplangenerator.h"
#include "mnseatingsolution.h"
#include "mnusersettings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <time.h>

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

// Every run starts from the given plan.
void showPlan(LiveWindow &live, const MNDocument &plan)
{
    live.doc->beginSignalBlock();
    *live.doc = plan;
    live.doc->endSignalBlock();
    live.doc->rescore();
    emit live.doc->eventRefresh();
    QCoreApplication::processEvents();
}

// The window of a size of bench plan; 0 for one without a plan of its own.
LiveWindow &liveWindow(int guests)
{
    std::unique_ptr<LiveWindow> &live = windows()[guests];
    if (!live) {
        live = std::make_unique<LiveWindow>();
        live->window = std::make_unique<MNMainWinImpl>();
        live->window->initialise();
        live->window->resize(1600, 1000);
        live->window->show();
        for (const char *name : { "leftPane", "rightSplitter", "topPane" })
            live->window->findChild<QWidget *>(QLatin1String(name))->show();
        MNTopTab *top = live->window->getTopPane();
        MNLeftTab *left = live->window->getLeftPane();
        top->setCurrentPage(top->getSchematicPane());
        left->setCurrentPage(left->getGuestsPane());
        live->doc = live->window->getDocument();
        if (guests > 0) {
            live->plan = std::make_unique<MNDocument>();
            buildBenchPlan(*live->plan, guests);
        }
    }
    if (live->plan)
        showPlan(*live, *live->plan);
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

std::map<int, std::unique_ptr<MNDocument>> &windowPlans()
{
    static std::map<int, std::unique_ptr<MNDocument>> plans;
    return plans;
}

// The plan of the window benchmark, built once per size.
const MNDocument &windowPlan(int guests)
{
    std::unique_ptr<MNDocument> &plan = windowPlans()[guests];
    if (!plan) {
        plan = std::make_unique<MNDocument>();
        MNPlanGeneratorOptions options;
        options.guestCount = guests;
        options.pictureCount = 0;
        options.seatedPercent = 50;
        buildGeneratedPlan(*plan, options);
        QList<MNCustomGuestField> fields = plan->customFields();
        MNCustomGuestField dancer(MNGuestProperty::YesNo, QStringLiteral("Dancer"), {},
                                  QVariant(false), QString(), 1.0, int(fields.size()));
        dancer.setAffinity(1, 1, MNGuest::NearTo);
        fields.append(dancer);
        plan->setCustomFields(fields, {}, false);
        seedRandom(7);
        for (MNGuest *guest : plan->guestList())
            guest->setCustomValue(dancer, QVariant(randomIndex(3) == 0));
        plan->rescore();
    }
    return *plan;
}

// Every guest's table (by position) and seat.
std::vector<std::pair<int, int>> seatingOf(const MNDocument &doc)
{
    const QList<MNTable *> tables = doc.tableList();
    std::vector<std::pair<int, int>> seating;
    for (MNGuest *guest : doc.guestList()) {
        MNTable *table = nullptr;
        int seat = -1;
        doc.findGuest(guest, &table, &seat);
        seating.emplace_back(table ? int(tables.indexOf(table)) : -1, seat);
    }
    return seating;
}

// Counts the window's repaints (one per update request of a window) and the
// longest gap between the ticks of a timer that asks to run every 10 ms.
class WindowWatcher : public QObject
{
public:
    WindowWatcher()
    {
        m_clock.start();
        m_ticker.setInterval(10);
        QObject::connect(&m_ticker, &QTimer::timeout, &m_ticker, [this] {
            const double now = seconds();
            longestGap = qMax(longestGap, now - m_lastTick);
            m_lastTick = now;
        });
        m_ticker.start();
        qApp->installEventFilter(this);
    }
    ~WindowWatcher() override { qApp->removeEventFilter(this); }
    int repaints = 0;
    double longestGap = 0.0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::UpdateRequest && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->isWindow())
            ++repaints;
        return false;
    }

private:
    double seconds() const { return double(m_clock.nsecsElapsed()) / 1e9; }
    QElapsedTimer m_clock;
    QTimer m_ticker;
    double m_lastTick = 0.0;
};

// The processor time of this thread, in seconds.
double threadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// One round: the search alone, then the window's run. The times are wall
// clock; cpu is this thread's processor time, which suffers less from other
// work on the machine.
struct Round
{
    double alone = 0.0;
    double aloneCpu = 0.0;
    int aloneScore = 0;
    double windowed = 0.0;
    double windowCpu = 0.0;
    int windowScore = 0;
    bool same = false;
    int updates = 0;
    int repaints = 0;
    double longestGap = 0.0;
};

Round searchAndWindowRound(const MNDocument &plan, bool floorPlan)
{
    const quint32 seed = 1;
    const int criterion = g_settings->solverStopCriteria();
    const int maxSeconds = g_settings->solverMaxSeconds();
    const int limit = g_settings->solverMaxGenerationsUnimproved();
    Round round;

    // The search by itself.
    std::vector<std::pair<int, int>> aloneSeating;
    {
        MNDocument doc(plan);
        g_settings->setAutoAssignAnimation(false);
        seedRandom(seed);
        QElapsedTimer timer;
        timer.start();
        const double cpu = threadSeconds();
        doc.assignSeatsAutomatically(nullptr, criterion, maxSeconds, limit);
        round.alone = double(timer.nsecsElapsed()) / 1e9;
        round.aloneCpu = threadSeconds() - cpu;
        round.aloneScore = doc.totalScore();
        aloneSeating = seatingOf(doc);
    }

    // The same in the window, as the user starts it.
    LiveWindow &live = liveWindow(0);
    showPlan(live, plan);
    MNTopTab *top = live.window->getTopPane();
    top->setCurrentPage(floorPlan ? static_cast<QWidget *>(top->getFloorPlanPane())
                                  : static_cast<QWidget *>(top->getSchematicPane()));
    live.window->zoomFloorPlanToFit();
    QCoreApplication::processEvents();
    g_settings->setAutoAssignAnimation(true);
    int shown = 0;
    QObject::connect(live.doc, &MNDocument::eventAutoAssignUpdate, live.window.get(),
                     [&shown] { ++shown; });
    seedRandom(seed);
    {
        WindowWatcher watcher;
        QElapsedTimer timer;
        timer.start();
        const double cpu = threadSeconds();
        live.window->fileAutoLayout();
        round.windowed = double(timer.nsecsElapsed()) / 1e9;
        round.windowCpu = threadSeconds() - cpu;
        round.repaints = watcher.repaints;
        round.longestGap = watcher.longestGap;
    }
    QObject::disconnect(live.doc, &MNDocument::eventAutoAssignUpdate, live.window.get(), nullptr);
    round.updates = shown;
    round.windowScore = live.doc->totalScore();
    round.same = seatingOf(*live.doc) == aloneSeating;
    std::fprintf(stderr,
                 "  search alone %.2f s (cpu %.2f s), score %d; window %.2f s (cpu %.2f s), "
                 "score %d; %s seating; %d updates shown, %d repaints, longest gap %.3f s\n",
                 round.alone, round.aloneCpu, round.aloneScore, round.windowed, round.windowCpu,
                 round.windowScore, round.same ? "same" : "DIFFERENT", round.updates,
                 round.repaints, round.longestGap);
    return round;
}

// Rounds one after the other; on a busy machine the fastest of each kind
// tells best what the run itself costs.
void searchAndWindow(benchmark::State &state, int guests, bool floorPlan)
{
    const MNDocument &plan = windowPlan(guests);
    std::vector<Round> rounds;
    for (auto _ : state)
        rounds.push_back(searchAndWindowRound(plan, floorPlan));
    if (rounds.empty())
        return;
    Round best = rounds.front();
    bool same = true;
    for (const Round &round : rounds) {
        best.alone = qMin(best.alone, round.alone);
        best.aloneCpu = qMin(best.aloneCpu, round.aloneCpu);
        best.windowed = qMin(best.windowed, round.windowed);
        best.windowCpu = qMin(best.windowCpu, round.windowCpu);
        best.longestGap = qMax(best.longestGap, round.longestGap);
        same = same && round.same;
    }
    const double ratio = best.alone > 0.0 ? best.windowed / best.alone : 0.0;
    const double cpuRatio = best.aloneCpu > 0.0 ? best.windowCpu / best.aloneCpu : 0.0;
    state.counters["search s"] = best.alone;
    state.counters["window s"] = best.windowed;
    state.counters["ratio"] = ratio;
    state.counters["cpu ratio"] = cpuRatio;
    state.counters["search score"] = best.aloneScore;
    state.counters["window score"] = best.windowScore;
    state.counters["same seating"] = same ? 1 : 0;
    state.counters["longest gap s"] = best.longestGap;
    std::fprintf(stderr,
                 "fastest of %d: search alone %.2f s (cpu %.2f s), window %.2f s (cpu %.2f s), "
                 "ratio %.2f (cpu %.2f); seatings %s; longest gap %.3f s\n",
                 int(rounds.size()), best.alone, best.aloneCpu, best.windowed, best.windowCpu,
                 ratio, cpuRatio, same ? "the same" : "DIFFERENT", best.longestGap);
    if (!same)
        state.SkipWithError("the window's seating differs from the search's");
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
            argc, argv,
            [] {
                windows().clear();
                windowPlans().clear();
            },
            [](MNBenchEnvironment &environment) {
                g_settings = &environment.settings;
                environment.settings.setShowGettingStarted(false);
                environment.settings.setRecentShowAtStart(0);
                setMessageBoxTestHook([](const MNMessageBoxRequest &request) {
                    std::fprintf(stderr, "message: %s\n", qPrintable(request.text));
                    return 0;
                });
                // "Yes" to re-assigning the seated guests.
                setConfigurableWarningTestHook([](MNConfigurableWarningDlgImpl &) { return 0; });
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
                for (const bool floorPlan : { true, false })
                    benchmark::RegisterBenchmark(floorPlan ? "window/2000/floorplan"
                                                           : "window/2000/schematic",
                                                 searchAndWindow, 2000, floorPlan)
                            ->Iterations(5)
                            ->Unit(benchmark::kMillisecond);
            });
}
