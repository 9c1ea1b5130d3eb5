// Writing and reading plan files of generated plans: 500 to 5,000 guests
// with 500 guest pictures, and a small plan for comparison; a plan read and
// written again, as opening and saving it does; reading plans of 30 to 150
// distinct 5000 x 5000 pictures, far past the picture budget; a save refused
// because the guests' notes would make the file larger than a plan is read
// to (about 86 MB written), over a plan file that stays as it was; the plan
// of 150 such pictures opened with File > Open in the main window, its floor
// plan in front.
#include "mnbenchmain.h"
#include "mnhostileplans.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnplangenerator.h"
#include "mnplanreader.h"
#include "mnplanwriter.h"
#include "mnusersettings.h"
#include "mnviewsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <map>
#include <memory>
#include <thread>
#include <vector>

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

// Opening a plan and saving it again.
void readWritePlan(benchmark::State &state)
{
    BenchFile &file = benchFile(int(state.range(0)), int(state.range(1)));
    const QString path = g_dir->filePath(QStringLiteral("rewritten.mn"));
    for (auto _ : state) {
        // Read into a new plan, as opening a file does.
        MNDocument doc;
        MNViewSettings view;
        bool differentVersion = false;
        bool alignment = false;
        if (readPlanFile(doc, file.path, view, differentVersion, alignment) != PlanReadOk
            || writePlanFile(doc, path, view, true, QString()) != PlanWriteOk)
            state.SkipWithError("read or write failed");
    }
    setCounters(state, file);
}

// The floor-plan pictures of each size's plan: 5000 x 5000 of one colour
// each, small files that would take 100 MB each decoded. Encoding one takes
// a second, so they are made once, three at a time, for the largest plan
// and kept in the temporary folder for later runs; smaller plans take the
// first of them.
std::map<int, QString> g_picturePlans;

QString largePicturePlan(int count)
{
    QString &path = g_picturePlans[count];
    if (!path.isEmpty())
        return path;
    path = QDir::temp().filePath(QStringLiteral("mensaro-bench-floor-pictures-%1.mn").arg(count));
    if (QFileInfo::exists(path))
        return path;
    QList<QByteArray> pictures(count);
    std::atomic<int> next { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([&] {
            for (int i = next++; i < count; i = next++) {
                QImage image(5000, 5000, QImage::Format_RGB32);
                image.fill(QColor::fromRgb(QRgb(0xff000000u | quint32(i * 2654435761u >> 8))));
                pictures[i] = mnhostile::pngData(image).toHex();
            }
        });
    for (std::thread &thread : threads)
        thread.join();
    QByteArray images = " <images>\n";
    QByteArray objects = " <floorplan_images>\n";
    for (int i = 0; i < count; ++i) {
        images += "  <image name=\"p" + QByteArray::number(i) + "\" format=\"PNG\" data=\""
                + pictures.at(i) + "\"/>\n";
        objects += "  <floorplan_image image=\"" + QByteArray::number(i)
                + "\" X_metres=\"1\" Y_metres=\"1\" size_across=\"2\" size_down=\"1\"/>\n";
    }
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        // Saved with its floor plan in front, as a plan of pictures on the floor
        // plan would be.
        file.write(mnhostile::plan(" <task value=\"2\"/>\n <front_top_tab value=\"floor_plan\"/>\n"
                                   + images + " </images>\n" + objects
                                   + " </floorplan_images>\n"));
        file.commit();
    }
    return path;
}

void readLargePictures(benchmark::State &state)
{
    const QString path = largePicturePlan(int(state.range(0)));
    MNDocument doc;
    int dropped = 0;
    for (auto _ : state) {
        MNViewSettings view;
        bool differentVersion = false;
        bool alignment = false;
        if (readPlanFile(doc, path, view, differentVersion, alignment, nullptr, nullptr, {},
                         &dropped)
            != PlanReadOk)
            state.SkipWithError("read failed");
    }
    state.counters["MB"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    state.counters["left out"] = dropped;
}

// The plan opened as a user opens it: File > Open in the main window as main
// builds it, the message about the pictures shown as placeholders answered,
// the window's events handled until the plan shows.
void openLargePictures(benchmark::State &state)
{
    const QString path = largePicturePlan(int(state.range(0)));
    int messages = 0;
    setMessageBoxTestHook([&messages](const MNMessageBoxRequest &) {
        ++messages;
        return 0;
    });
    MNMainWinImpl::setOpenFileDialogRunner(
            [path](QWidget *, const QString &, const QString &, QString *) { return path; });
    {
        MNMainWinImpl window;
        window.initialise(nullptr, { QCoreApplication::applicationFilePath() });
        handleEventsUntil(&window, QEvent::UpdateRequest);
        for (auto _ : state) {
            window.fileOpen();
            if (!handleEventsUntil(&window, QEvent::UpdateRequest))
                state.SkipWithError("the plan was never shown");
        }
        state.counters["MB"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
        state.counters["messages"] = messages;
    }
    MNMainWinImpl::setOpenFileDialogRunner({});
    setMessageBoxTestHook({});
}

// A plan of 2,000 guests whose notes, as written (their blanks and
// punctuation percent-encoded), come to about 86 MB: more than a plan file
// holds.
std::unique_ptr<MNDocument> g_notesPlan;

MNDocument &notesPlan()
{
    if (!g_notesPlan) {
        g_notesPlan = std::make_unique<MNDocument>();
        MNPlanGeneratorOptions options;
        options.guestCount = 2000;
        options.pictureCount = 0;
        options.seed = 7;
        buildGeneratedPlan(*g_notesPlan, options);
        // 63 bytes written for its 43 characters: blanks and punctuation encoded.
        const QString sentence = QStringLiteral("Arrives late, sits near the door; no nuts. ");
        const QString note = sentence.repeated(715);
        g_notesPlan->beginSignalBlock();
        for (MNGuest *guest : g_notesPlan->guests())
            g_notesPlan->setGuestNotes(guest, note);
        g_notesPlan->endSignalBlock();
    }
    return *g_notesPlan;
}

void refusedSave(benchmark::State &state)
{
    MNDocument &doc = notesPlan();
    const QString path = g_dir->filePath(QStringLiteral("kept.mn"));
    BenchFile &small = benchFile(100, 20);
    QFile::remove(path);
    QFile::copy(small.path, path);
    const MNViewSettings view;
    QString error;
    for (auto _ : state) {
        if (writePlanFile(doc, path, view, false, QString(), &error) != PlanWriteTooLarge)
            state.SkipWithError("the save was not refused");
    }
    state.counters["kept MB"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
}

void sizes(benchmark::internal::Benchmark *b)
{
    b->Args({ 100, 20 })
            ->Args({ 500, 500 })
            ->Args({ 1000, 500 })
            ->Args({ 2000, 500 })
            ->Args({ 5000, 500 })
            ->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(planText)->Apply(sizes);
BENCHMARK(writePlan)->Apply(sizes);
BENCHMARK(readPlan)->Apply(sizes);
BENCHMARK(readWritePlan)->Apply(sizes);
BENCHMARK(readLargePictures)->Arg(30)->Arg(75)->Arg(150)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(openLargePictures)->Arg(150)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(refusedSave)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    return runBenchmarks<QApplication>(
            argc, argv, [] { g_files.clear(); g_picturePlans.clear(); g_notesPlan.reset(); },
            [](MNBenchEnvironment &environment) {
                g_dir = &environment.dir;
                environment.settings.setShowGettingStarted(false);
                environment.settings.setRecentShowAtStart(0);
                environment.settings.setBackupCheckAtStartup(false);
            });
}
