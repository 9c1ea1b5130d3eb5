// The automatic seat assignment on generated plans of 100 to 5,000 guests,
// with and without two custom fields whose values carry proximities: the
// first population (the seeded members), one generation after it, and a
// full run to the default stop rule (criterion 5) with the score it reaches,
// over fixed seeds.
//
// The figures that matter on large plans:
//   firstpopulation/2000/fields       the 30 members of the first population
//   generation/{500,2000,5000}/fields one generation (children, ranking, cull)
//   stoprule/{2000,5000}/fields/seed1 a whole default run
//   stopmode/N/{decided,seconds10,generations100}/{animated,still}
//                                     a whole run under each stopping rule the
//                                     preferences offer (decided by the
//                                     program, 10 seconds, 100 generations
//                                     without improvement), on plans of 100,
//                                     500 and 2,000 guests with fields, with
//                                     the plan following each improvement
//                                     (animated) or only the end (still)
#include "mnbenchmain.h"
#include "mnbenchplan.h"
#include "mngaevent.h"
#include "mngeneticsolver.h"
#include "mnusersettings.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <utility>

namespace {

using PlanCache = std::map<std::pair<int, bool>, std::unique_ptr<MNDocument>>;

// Emptied before the application goes: plans hold pictures.
PlanCache &planCache()
{
    static PlanCache plans;
    return plans;
}

// Built once per size and field choice; every run works on a copy.
const MNDocument &benchPlan(int guests, bool withFields)
{
    auto &plan = planCache()[{ guests, withFields }];
    if (!plan) {
        plan = std::make_unique<MNDocument>();
        buildBenchPlan(*plan, guests);
        if (!withFields) {
            plan->setCustomFields({}, {}, false);
            plan->rescore();
        }
    }
    return *plan;
}

// Counts the generations of a run from its progress events.
class GenerationCounter : public QObject
{
public:
    int events = 0;

protected:
    void customEvent(QEvent *event) override
    {
        if (event->type() == MNGAEvent::EventType)
            ++events;
    }
};

double secondsSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

void fillFirstPopulation(MNGeneticSolver &solver)
{
    while (solver.populationCount() < solver.initialPopulationSize()) {
        solver.addSeededSolution();
        solver.sortPopulation();
    }
}

// The solver's construction and its first population, as the driver makes
// them before the first generation.
void firstPopulation(benchmark::State &state, int guests, bool withFields)
{
    double seconds = 0.0;
    double construction = 0.0;
    int best = 0;
    for (auto _ : state) {
        MNDocument doc(benchPlan(guests, withFields));
        seedRandom(1);
        QElapsedTimer timer;
        timer.start();
        MNGeneticSolver solver(&doc, 5, 600, 100, 20, 0.5f, 1.0f, 1.5f);
        construction = secondsSince(timer);
        fillFirstPopulation(solver);
        seconds = secondsSince(timer);
        best = solver.bestScore();
    }
    state.counters["seconds"] = seconds;
    state.counters["construction s"] = construction;
    state.counters["per member ms"] = (seconds - construction) * 1000.0 / 29.0;
    state.counters["best"] = best;
}

// One generation (children, ranking and cull) after the first population.
void generation(benchmark::State &state, int guests, bool withFields)
{
    MNDocument doc(benchPlan(guests, withFields));
    seedRandom(1);
    QElapsedTimer seeding;
    seeding.start();
    MNGeneticSolver solver(&doc, 5, 600, 100, 20, 0.5f, 1.0f, 1.5f);
    fillFirstPopulation(solver);
    const double seedingSeconds = secondsSince(seeding);
    int children = 0;
    for (auto _ : state) {
        children += solver.nextGeneration(false);
        solver.rankAndCull();
    }
    state.counters["gen/s"] =
            benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["children/gen"] = double(children) / double(state.iterations());
    state.counters["best"] = solver.bestScore();
    // The solver's lookups and the first population of seeded members.
    state.counters["first population s"] = seedingSeconds;
}

// The whole run, to the stop rule the settings give by default.
void runToStopRule(benchmark::State &state, int guests, bool withFields, quint32 seed)
{
    int startScore = 0;
    int finalScore = 0;
    int generations = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        MNDocument doc(benchPlan(guests, withFields));
        startScore = doc.totalScore();
        GenerationCounter counter;
        seedRandom(seed);
        QElapsedTimer timer;
        timer.start();
        doc.assignSeatsAutomatically(&counter, 5, 600, 100);
        seconds = secondsSince(timer);
        QCoreApplication::processEvents();
        finalScore = doc.totalScore();
        // The events of the first population come before the generations'.
        generations = qMax(0, counter.events - 30);
    }
    state.counters["seconds"] = seconds;
    state.counters["generations"] = generations;
    state.counters["gen/s"] = seconds > 0.0 ? generations / seconds : 0.0;
    state.counters["start"] = startScore;
    state.counters["score"] = finalScore;
}

// A whole run under one of the preferences' stopping rules.
void runToStopMode(benchmark::State &state, int guests, int criterion, bool animated)
{
    MNUserSettings *settings = userSettings();
    settings->setAutoAssignAnimation(animated);
    int improvements = 0;
    int finalScore = 0;
    int generations = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        MNDocument doc(benchPlan(guests, true));
        improvements = 0;
        QObject::connect(&doc, &MNDocument::eventAutoAssignUpdate, &doc,
                         [&improvements] { ++improvements; });
        GenerationCounter counter;
        seedRandom(1);
        QElapsedTimer timer;
        timer.start();
        doc.assignSeatsAutomatically(&counter, criterion, 10, 100);
        seconds = secondsSince(timer);
        QCoreApplication::processEvents();
        finalScore = doc.totalScore();
        generations = qMax(0, counter.events - 30);
    }
    settings->setAutoAssignAnimation(false);
    state.counters["seconds"] = seconds;
    state.counters["generations"] = generations;
    state.counters["score"] = finalScore;
    state.counters["improvements shown"] = improvements;
}

void registerBenchmarks()
{
    struct Size
    {
        int guests;
        int generations;
        QList<quint32> seeds;
    };
    // The same number of generations at every large size, as a generation's
    // cost changes as the search goes on; the large plans run once.
    const QList<Size> sizes = {
        { 100, 200, { 1, 2, 3 } },
        { 500, 40, { 1, 2, 3 } },
        { 2000, 40, { 1 } },
        { 5000, 40, { 1 } },
    };
    for (const Size &size : sizes) {
        for (const bool fields : { false, true }) {
            const std::string tag =
                    std::to_string(size.guests) + (fields ? "/fields" : "/nofields");
            if (size.guests >= 2000) {
                benchmark::RegisterBenchmark(("firstpopulation/" + tag).c_str(), firstPopulation,
                                             size.guests, fields)
                        ->Iterations(1)
                        ->Unit(benchmark::kMillisecond);
            }
            benchmark::RegisterBenchmark(("generation/" + tag).c_str(), generation, size.guests,
                                         fields)
                    ->Iterations(size.generations)
                    ->Unit(benchmark::kMillisecond);
            if (fields && size.guests <= 2000) {
                const std::pair<const char *, int> modes[] = {
                    { "decided", 5 }, { "seconds10", 1 }, { "generations100", 2 }
                };
                for (const auto &mode : modes) {
                    for (const bool animated : { true, false }) {
                        benchmark::RegisterBenchmark(
                                ("stopmode/" + std::to_string(size.guests) + "/" + mode.first
                                 + (animated ? "/animated" : "/still"))
                                        .c_str(),
                                runToStopMode, size.guests, mode.second, animated)
                                ->Iterations(1)
                                ->Unit(benchmark::kMillisecond);
                    }
                }
            }
            for (const quint32 seed : size.seeds) {
                benchmark::RegisterBenchmark(
                        ("stoprule/" + tag + "/seed" + std::to_string(seed)).c_str(), runToStopRule,
                        size.guests, fields, seed)
                        ->Iterations(1)
                        ->Unit(benchmark::kMillisecond);
            }
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QGuiApplication>(
            argc, argv, [] { planCache().clear(); },
            [](MNBenchEnvironment &environment) {
                // The plan is not shown while the search runs: the best seating is
                // applied once.
                environment.settings.setAutoAssignAnimation(false);
                registerBenchmarks();
            });
}
