// Writing and reading plan files of generated plans: 1,000 and 5,000 guests
// with 500 guest pictures, and a small plan for comparison.
#include "mnbenchmain.h"
#include "mnplangenerator.h"
#include "mnplanreader.h"
#include "mnplanwriter.h"
#include "mnusersettings.h"
#include "mnviewsettings.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

QTemporaryDir *g_dir = nullptr;

struct BenchFile
{
    std::unique_ptr<MNDocument> doc;
    QString path;
};
std::map<std::pair<int, int>, BenchFile> g_files;

// One plan per size, generated and written once.
BenchFile &benchFile(int guests, int pictures)
{
    BenchFile &file = g_files[{ guests, pictures }];
    if (!file.doc) {
        file.doc = std::make_unique<MNDocument>();
        MNPlanGeneratorOptions options;
        options.guestCount = guests;
        options.pictureCount = pictures;
        options.seed = quint32(guests);
        buildGeneratedPlan(*file.doc, options);
        file.path = g_dir->filePath(QStringLiteral("plan-%1-%2.mn").arg(guests).arg(pictures));
        writePlanFile(*file.doc, file.path, MNViewSettings(), true, QString());
    }
    return file;
}

void setCounters(benchmark::State &state, const BenchFile &file)
{
    state.counters["MB"] = double(QFileInfo(file.path).size()) / (1024.0 * 1024.0);
    state.counters["tables"] = double(file.doc->tableList().size());
}

void planText(benchmark::State &state)
{
    BenchFile &file = benchFile(int(state.range(0)), int(state.range(1)));
    const MNViewSettings view;
    for (auto _ : state)
        benchmark::DoNotOptimize(planFileText(*file.doc, view, QString()).size());
    setCounters(state, file);
}

void writePlan(benchmark::State &state)
{
    BenchFile &file = benchFile(int(state.range(0)), int(state.range(1)));
    const MNViewSettings view;
    const QString path = g_dir->filePath(QStringLiteral("written.mn"));
    for (auto _ : state) {
        if (writePlanFile(*file.doc, path, view, true, QString()) != PlanWriteOk)
            state.SkipWithError("write failed");
    }
    setCounters(state, file);
}

void readPlan(benchmark::State &state)
{
    BenchFile &file = benchFile(int(state.range(0)), int(state.range(1)));
    MNDocument doc;
    for (auto _ : state) {
        MNViewSettings view;
        bool differentVersion = false;
        bool alignment = false;
        if (readPlanFile(doc, file.path, view, differentVersion, alignment) != PlanReadOk)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(doc.guestList().size());
    }
    setCounters(state, file);
}

void sizes(benchmark::internal::Benchmark *b)
{
    b->Args({ 100, 20 })->Args({ 1000, 500 })->Args({ 5000, 500 })->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(planText)->Apply(sizes);
BENCHMARK(writePlan)->Apply(sizes);
BENCHMARK(readPlan)->Apply(sizes);

int main(int argc, char **argv)
{
    return runBenchmarks<QGuiApplication>(
            argc, argv, [] { g_files.clear(); },
            [](MNBenchEnvironment &environment) { g_dir = &environment.dir; });
}
