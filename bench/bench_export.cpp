// Exports at the sizes of a large event: 5,000 guests to CSV and .xlsx and
// the data preview's rebuild; every table of a 50-, 200- and 500-table plan into one PDF;
// the web export's XML and floor-plan PNG for 250 tables and 2,500 guests;
// File > Export of all tables to one PDF in the main window for 2,000 guests.
#include "mnbenchmain.h"
#include "mnundostack.h"
#include "mnbenchplan.h"
#include "mnexportdata.h"
#include "mnfiles.h"
#include "mnfloorplangraphicsscene.h"
#include "mnkorvelgraphicsscene.h"
#include "mnkorvelgraphicsview.h"
#include "mnmainwinimpl.h"
#include "mnmodaldialog.h"
#include "mnpanetabs.h"
#include "mnexportpdfdlgimpl.h"
#include "mnusersettings.h"
#include "mnspreadsheet.h"
#include "mnwebexport.h"

#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// One plan per guest count, built on first use and shared: the CSV, .xlsx and preview runs use the
// same 5,000 guests, as does the 500-table PDF. The benchmarks must therefore leave these plans
// unchanged.
std::map<int, std::unique_ptr<MNDocument>> g_exportPlans;
// Not owned. It is null until the set-up function in main points it at the environment's
// directory, so the benchmarks that write files depend on that having run.
QTemporaryDir *g_exportDir = nullptr;

MNDocument &exportPlan(int guests)
{
    // The subscript inserts an empty pointer for a new size, and the reference lets the code below
    // fill that same entry.
    std::unique_ptr<MNDocument> &plan = g_exportPlans[guests];
    if (!plan) {
        plan = std::make_unique<MNDocument>();
        buildBenchPlan(*plan, guests);
    }
    return *plan;
}

// Every guest field, the custom fields and the group's name and tables.
MNExportDataChoice exportBenchChoice(MNDocument &plan, int format)
{
    MNExportDataChoice choice;
    choice.format = format;
    // Switches on everything from 0 up to and including Proximity; the group fields are then set
    // by name.
    for (int i = 0; i <= int(MNExportField::Proximity); ++i)
        choice.fields[i] = true;
    choice.set(MNExportField::GroupName, true);
    choice.set(MNExportField::GroupTables, true);
    choice.set(MNExportField::MembersInformal, true);
    // One flag for each custom field of this plan, so a choice made for one plan does not fit
    // another with a different number of fields.
    choice.customFields = QVector<bool>(plan.customFields().size(), true);
    return choice;
}

void dataToCsv(benchmark::State &state)
{
    MNDocument &plan = exportPlan(int(state.range(0)));
    const QString path = g_exportDir->filePath(QStringLiteral("guests.csv"));
    for (auto _ : state) {
        // Made anew in each iteration, so an export cannot reuse records collected by the last
        // one. The -1 asks for all records, where the preview asks for 20.
        MNExportDataRecords records(&plan);
        records.setChoice(exportBenchChoice(plan, MNExportDataChoice::Csv));
        const QByteArray bytes = records.textRecords(-1).toUtf8();
        if (!writeFileAtomically(path, bytes))
            state.SkipWithError("not written");
    }
}

void dataToXlsx(benchmark::State &state)
{
    MNDocument &plan = exportPlan(int(state.range(0)));
    const QString path = g_exportDir->filePath(QStringLiteral("guests.xlsx"));
    for (auto _ : state) {
        MNExportDataRecords records(&plan);
        records.setChoice(exportBenchChoice(plan, MNExportDataChoice::Excel));
        QString error;
        if (!writeSpreadsheetFile(path, QStringLiteral("Mensaro"), records.tableRecords(-1), true,
                                  &error))
            state.SkipWithError("not written");
    }
}

// What each tick of a field box costs: a fresh set of records, 20 of them.
void dataPreview(benchmark::State &state)
{
    MNDocument &plan = exportPlan(int(state.range(0)));
    // Unlike in the two exports, one object serves all iterations; setting the choice again is
    // what brings about the rebuild.
    MNExportDataRecords records(&plan);
    for (auto _ : state) {
        records.setChoice(exportBenchChoice(plan, MNExportDataChoice::Csv));
        benchmark::DoNotOptimize(records.textRecords(20));
    }
}

void allTablesToPdf(benchmark::State &state)
{
    // The argument counts tables while exportPlan takes guests, at ten a table: 50 becomes a plan
    // of 500 guests.
    MNDocument &plan = exportPlan(int(state.range(0)) * 10);
    MNKorvelGraphicsView view(nullptr, &plan);
    MNKorvelGraphicsScene *scene = view.korvelScene();
    // The scene's items are built here once, so the loop measures only paging and drawing.
    scene->updateOnRefresh();
    const QString path = g_exportDir->filePath(QStringLiteral("tables.pdf"));
    int pages = 0;
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        const int width = printer.width();
        const int height = printer.height();
        const double scale = scene->fitScale(width, height);
        // The scale comes from the printer's own page size in pixels, and the same three values
        // must go to render, or the page count would not fit what is drawn. The null pointers
        // decline the counts across and down.
        pages = scene->pagesForScale(width, height, scale, nullptr, nullptr);
        QPainter painter(&printer);
        for (int page = 1; page <= pages; ++page) {
            // Starting the painter already opens the first page, so three pages need only two
            // newPage calls; one more would leave a blank sheet.
            if (page > 1)
                printer.newPage();
            scene->render(width, height, scale, true, 0, 0, page, &painter);
        }
        // Ending the painter completes the PDF, so that the writing counts as part of the run.
        painter.end();
    }
    state.counters["pages"] = pages;
}

// The command as the window runs it on its own plan, the Table Plan in
// front and drawn: the file asked for, the page dialog accepted as it
// opens, every table drawn into the file, nothing opened afterwards.
void allTablesToPdfInWindow(benchmark::State &state)
{
    const QString path = g_exportDir->filePath(QStringLiteral("window tables.pdf"));
    userSettings()->setExportDisplay(false);
    // The runner takes the place of the file dialog and returns the path straight away. It is
    // static, so it applies to every window until it is reset below.
    MNMainWinImpl::setExportFileDialogRunner(
            [path](QWidget *, const QString &, const QString &, const QString &, QString *) {
                return path;
            });
    {
        MNMainWinImpl window;
        window.initialise(nullptr, { QCoreApplication::applicationFilePath() });
        buildBenchPlan(*window.getDocument(), int(state.range(0)));
        // The plan was built directly in the window's document, so the window is told to refresh
        // before the pane is brought forward.
        emit window.getDocument()->eventRefresh();
        MNTopTab *top = window.getTopPane();
        top->setCurrentPage(top->getKorvelPane());
        // Waits for the window's update request, so the first drawing of the Table Plan is not
        // charged to the export.
        handleEventsUntil(&window, QEvent::UpdateRequest);
        for (auto _ : state) {
            QObject context;
            // Arranged before the command, because the export opens its dialog modally and would
            // otherwise wait for a user. It is set up again for each export with a new context
            // object.
            onModalDialog<MNExportPDFDlgImpl>(&context,
                                              [](MNExportPDFDlgImpl *dialog) { dialog->accept(); });
            window.fileExportKorvelAll();
            state.PauseTiming();
            if (!QFile::exists(path))
                state.SkipWithError("no file written");
            // Removed after each run, so that the existence check above can only be met by a file
            // the current export wrote.
            QFile::remove(path);
            state.ResumeTiming();
        }
        // Marks the generated plan as saved before the window is destroyed, leaving no unsaved
        // changes to ask about.
        MNUndoStack::of(window.getDocument())->markSaved();
    }
    MNMainWinImpl::setExportFileDialogRunner({});
}

void webXml(benchmark::State &state)
{
    MNDocument &plan = exportPlan(int(state.range(0)));
    MNWebExportImage image;
    // The picture's measurements are given without drawing one, and they agree with each other:
    // 10,000 units at a scale of 0.192 make 1,920 pixels each way.
    image.source = QRectF(0, 0, 10000, 10000);
    image.scale = 0.192;
    image.width = 1920;
    image.height = 1920;
    qint64 bytes = 0;
    for (auto _ : state) {
        // Both texts are constants, so the size reported as bytes does not vary with the time of
        // the run.
        const QByteArray xml = webExportXml(plan, true, QStringLiteral("0123456789ABCDEF"),
                                            QStringLiteral("now"), image, MNWebSeatLocator());
        bytes = xml.size();
    }
    state.counters["bytes"] = double(bytes);
}

void webPng(benchmark::State &state)
{
    MNDocument &plan = exportPlan(int(state.range(0)));
    QObject parent;
    auto *owner = new QObject(&parent);
    const QString path = g_exportDir->filePath(QStringLiteral("upload.png"));
    for (auto _ : state) {
        // The scene is built, drawn and deleted in every iteration, so its construction is part of
        // the cost and scenes do not pile up.
        std::unique_ptr<MNFloorPlanGraphicsScene> scene(
                MNFloorPlanGraphicsScene::createFloorPlanScene(owner, true, &plan));
        // The margin of 0.05 must be the same here and in renderToPixmap, since the scale is
        // worked out from this rectangle.
        const QRectF source = scene->itemsRect(0.05);
        QPixmap pixmap;
        scene->renderToPixmap(0.05, pixmap, webExportImageScale(source));
        // The null test comes first, so an empty picture is reported without trying to save it.
        // The PNG encoding is timed too.
        if (pixmap.isNull() || !pixmap.toImage().save(path, "PNG"))
            state.SkipWithError("no picture");
    }
}

} // namespace

BENCHMARK(dataToCsv)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(dataToXlsx)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(dataPreview)->Arg(5000)->Unit(benchmark::kMillisecond);
// These arguments are tables; the other registrations here give guests.
BENCHMARK(allTablesToPdf)
        ->Arg(50)
        ->Arg(200)
        ->Arg(500)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
BENCHMARK(allTablesToPdfInWindow)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(webXml)->Arg(2500)->Unit(benchmark::kMillisecond);
BENCHMARK(webPng)->Arg(2500)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks<QApplication>(
            argc, argv, [] { g_exportPlans.clear(); },
            [](MNBenchEnvironment &environment) {
                // Only the address is kept, so the environment has to outlive the benchmarks. The
                // clean-up function drops the plans and leaves the directory to its owner.
                g_exportDir = &environment.dir;
                environment.settings.setShowGettingStarted(false);
                environment.settings.setRecentShowAtStart(0);
                environment.settings.setBackupCheckAtStartup(false);
            });
}
