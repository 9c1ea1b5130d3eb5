// The floor plan's items on generated plans of 10, 60 and 250 tables (100,
// 600 and 2,500 guests; round, oval, rectangular and E-shaped tables mixed):
// building every item, a full repaint at zoom-to-fit with names, a colouring
// and every marker on, finding seats by guest, the oval seat placement
// without its cache, the pane's rebuild, a guest drop, the picture copy,
// hovering down the guests list and the edit of one guest. And the print
// preview's page of a 500-table plan at 100 % and at 1000 %. And File >
// Export > Floor plan to a PNG file for 500, 2,000 and 5,000 guests, and
// Edit > Copy of the drawn floor plan in the main window at 2,000 guests.
#include "mnbenchmain.h"
#include "mnundostack.h"
#include "mncontact.h"
#include "mndocument.h"
#include "mnfloorplangraphicsscene.h"
#include "mnfloorplangraphicsview.h"
#include "mnguest.h"
#include "mnguestslistview.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnovalseatlayout.h"
#include "mnpixmap.h"
#include "mnpreviewpage.h"
#include "mnprintpages.h"
#include "mnseatgraphicsitem.h"
#include "mnseating.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mntestgraphicsscene.h"
#include "mnpanetabs.h"
#include "mnusersettings.h"

#include <QApplication>
#include <QAction>
#include <QClipboard>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTreeWidgetItem>

#include <benchmark/benchmark.h>

#include <memory>

#include <sys/resource.h>

namespace {

// Ten seats each: round, oval, rectangular 4 + 1 and E-shaped (a spine of
// two and two prongs of four).
void addBenchTable(MNDocument &doc, int index, const QPointF &position)
{
    const QString name = QStringLiteral("Table %1").arg(index + 1);
    const auto add = [&](int shape, int across, int down, const QList<MNSection> &sections) {
        doc.addTable(newObjectId(), shape, name, across, down, across, down, sections, position,
                     double(index), QString(), index % 7 == 0, true, 0.0, 0.0, (index % 4) * 15,
                     false, {}, 1, true, false, true, MNGradient(), 0, 0);
    };
    switch (index % 4) {
    case 0:
        add(MNTable::Circular, 10, 0, {});
        break;
    case 1:
        add(MNTable::Oval, 10, 0, {});
        break;
    case 2:
        add(MNTable::Rectangular, 4, 1, {});
        break;
    default:
        add(MNTable::EShaped, 0, 0,
            { MNSection(QStringLiteral("Top"), 2, 0, 0), MNSection(QStringLiteral("A"), 0, 2, 2),
              MNSection(QStringLiteral("B"), 0, 2, 2) });
        break;
    }
}

void buildFloorPlan(MNDocument &doc, int tableCount)
{
    seedRandom(quint32(tableCount));
    doc.beginSignalBlock();
    const int columns = int(std::ceil(std::sqrt(double(tableCount))));
    const double pitch = 1000.0;
    doc.setDimensions(MNUnitPlan, (columns + 1) * pitch, (columns + 1) * pitch,
                      doc.chairSize(MNUnitPlan), false, false, false, 1, 0.1);
    for (int t = 0; t < tableCount; ++t)
        addBenchTable(doc, t, QPointF(pitch * (1 + t % columns), pitch * (1 + t / columns)));
    const QStringList meals = { QStringLiteral("Beef"), QStringLiteral("Fish, Cake"),
                                QStringLiteral("Vegan"), QStringLiteral("Chicken, Cake") };
    QList<GuestTableSeat> requests;
    MNGroup *group = nullptr;
    for (int i = 0; i < tableCount * 10; ++i) {
        if (i % 4 == 0)
            group = doc.addGroup(newObjectId(), MNGroupContact(),
                                 QStringLiteral("Family %1").arg(i / 4), QString());
        const QString first = QStringLiteral("Guest%1").arg(i);
        const QString last = QStringLiteral("Family%1").arg(i / 4);
        MNGuest *guest =
                doc.addGuest(newObjectId(), false, first + QLatin1Char(' ') + last, QString(),
                             first, last, QString(), meals.at(randomIndex(int(meals.size()))),
                             1 + randomIndex(2), randomIndex(5) == 0 ? 1 : 0, randomIndex(10) == 0,
                             QString(), MNPixmap(), randomIndex(20) == 0, 1 + randomIndex(5),
                             randomIndex(8) == 0 ? QStringLiteral("Nuts") : QString(),
                             MNGuestContact(), {}, group, false);
        if (i % 10 != 9)
            requests.append(GuestTableSeat { guest, doc.tables().at(i / 10), i % 10 });
    }
    doc.seatGuests(requests, false, false);
    doc.endSignalBlock();
    doc.rescore();
}

struct FloorPlanBench
{
    std::unique_ptr<MNDocument> doc;
    std::unique_ptr<MNTestGraphicsScene> scene;
};

QHash<int, std::shared_ptr<FloorPlanBench>> g_plans;

FloorPlanBench &benchPlan(int tables)
{
    std::shared_ptr<FloorPlanBench> &bench = g_plans[tables];
    if (!bench) {
        bench = std::make_shared<FloorPlanBench>();
        bench->doc = std::make_unique<MNDocument>();
        buildFloorPlan(*bench->doc, tables);
        bench->scene = std::make_unique<MNTestGraphicsScene>(bench->doc.get());
        bench->scene->build();
    }
    return *bench;
}

void buildAllItems(benchmark::State &state)
{
    FloorPlanBench &bench = benchPlan(int(state.range(0)));
    for (auto _ : state) {
        bench.scene->updateOnRefresh();
        // The scene indexes its new items once control returns to the event
        // loop, as it does after every rebuild in the program.
        QCoreApplication::processEvents();
    }
    state.counters["items"] = double(bench.scene->items().size());
}

// Names on the seats, seats coloured by meal, the colour key and every
// guest marker on, or all of it off again.
void showEverything(MNTestGraphicsScene &scene, bool show)
{
    scene.setTableDisplay(show ? 1 : 0);
    scene.setShowMeal(show);
    scene.setShowAge(show);
    scene.setShowVip(show);
    scene.setShowLocked(show);
    scene.setShowRsvp(show);
    scene.setShowSpecial(show);
    scene.setShowColourKey(show);
}

// What the floor plan view paints at zoom-to-fit: the whole plan in a
// 1600 x 1000 window with everything shown.
void repaintAtZoomToFit(benchmark::State &state)
{
    FloorPlanBench &bench = benchPlan(int(state.range(0)));
    MNTestGraphicsScene &scene = *bench.scene;
    showEverything(scene, true);
    QImage image(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    const QRectF source = scene.itemsRect(0.05);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        scene.QGraphicsScene::render(&painter, QRectF(image.rect()), source);
    }
    showEverything(scene, false);
}

// The first repaint after a rebuild, when every label still has to find its
// font size.
void rebuildAndRepaint(benchmark::State &state)
{
    FloorPlanBench &bench = benchPlan(int(state.range(0)));
    MNTestGraphicsScene &scene = *bench.scene;
    showEverything(scene, true);
    QImage image(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    const QRectF source = scene.itemsRect(0.05);
    for (auto _ : state) {
        scene.updateOnRefresh();
        QCoreApplication::processEvents();
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        scene.QGraphicsScene::render(&painter, QRectF(image.rect()), source);
    }
    showEverything(scene, false);
}

// A guest's seat is found through the lookup table, whatever the plan's size.
void seatOfEveryGuest(benchmark::State &state)
{
    FloorPlanBench &bench = benchPlan(int(state.range(0)));
    const QList<MNGuest *> guests = bench.doc->guests();
    for (auto _ : state) {
        for (MNGuest *guest : guests)
            benchmark::DoNotOptimize(bench.scene->seatItemOfGuest(guest));
    }
    state.SetItemsProcessed(state.iterations() * guests.size());
}

// Hovering over four guests in a guest list.
void highlightFourGuests(benchmark::State &state)
{
    FloorPlanBench &bench = benchPlan(int(state.range(0)));
    const QList<MNGuest *> guests = bench.doc->guests();
    int start = 0;
    for (auto _ : state) {
        bench.scene->highlightGuests(guests.mid(start, 4));
        start = (start + 4) % int(guests.size() - 4);
    }
    bench.scene->clearHighlights();
}

void placeOvalSeatsUncached(benchmark::State &state)
{
    const int seats = int(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(placeOvalSeats(1.6, double(0.87f), seats, false));
}

// Every seat count from 2 to 60 once.
void placeOvalSeatsTwoToSixty(benchmark::State &state)
{
    for (auto _ : state) {
        for (int seats = 2; seats <= 60; ++seats)
            benchmark::DoNotOptimize(placeOvalSeats(1.6, double(0.87f), seats, false));
    }
}

} // namespace

// The Floor Plan pane's own scene and view over the same plans.
struct PaneBench
{
    std::unique_ptr<MNDocument> doc;
    std::unique_ptr<MNFloorPlanGraphicsView> view;
};

QHash<int, std::shared_ptr<PaneBench>> g_panes;

PaneBench &benchPane(int tables)
{
    std::shared_ptr<PaneBench> &bench = g_panes[tables];
    if (!bench) {
        bench = std::make_shared<PaneBench>();
        bench->doc = std::make_unique<MNDocument>();
        buildFloorPlan(*bench->doc, tables);
        bench->view = std::make_unique<MNFloorPlanGraphicsView>(nullptr, bench->doc.get());
        bench->view->resize(1200, 800);
    }
    return *bench;
}

void floorPlanSceneRebuild(benchmark::State &state)
{
    PaneBench &bench = benchPane(int(state.range(0)));
    for (auto _ : state) {
        bench.view->floorPlanScene()->updateOnRefresh();
        QCoreApplication::processEvents();
    }
    state.counters["items"] = double(bench.view->scene()->items().size());
}

// One guest dropped on the free seat of the first table and back off it:
// the seat change, the scene's update and a repaint of the view.
void guestDropEndToEnd(benchmark::State &state)
{
    PaneBench &bench = benchPane(int(state.range(0)));
    MNDocument &doc = *bench.doc;
    MNTable *table = doc.tables().first();
    MNGuest *guest = nullptr;
    for (MNGuest *candidate : doc.guests()) {
        if (isAssignableByRsvp(candidate) && !candidate->isLocked())
            guest = candidate;
    }
    doc.unassignGuests({ guest }, true, true);
    bench.view->floorPlanScene()->setShowColourKey(true);
    MNSeatGraphicsItem *seat = bench.view->graphicsScene()->seatItem(table, 9);
    const QPointF target = seat->sceneBoundingRect().center();
    QImage image(bench.view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        bench.view->dropGuests({ guest }, target);
        QPainter painter(&image);
        bench.view->render(&painter);
        painter.end();
        doc.unassignGuests({ guest }, true, true);
    }
    bench.view->floorPlanScene()->setShowColourKey(false);
}

void renderToPixmapAtScaleOne(benchmark::State &state)
{
    PaneBench &bench = benchPane(int(state.range(0)));
    QPixmap picture;
    for (auto _ : state) {
        bench.view->graphicsScene()->renderToPixmap(0.05, picture, 1.0);
        benchmark::DoNotOptimize(picture);
    }
    state.counters["megapixels"] = double(picture.width()) * picture.height() / 1e6;
    state.counters["pixmapMB"] = double(picture.width()) * picture.height() * 4 / 1e6;
}

// Moving the mouse down the guests list: each row hovered marks its guest's
// seat on the floor plan (the list's signal to the scene), then the scene's
// pending repaint is handled.
void hoverDownTheGuestsList(benchmark::State &state)
{
    PaneBench &bench = benchPane(int(state.range(0)));
    MNGuestsListView list(nullptr, bench.doc.get());
    list.populate();
    QObject::connect(&list, &MNGuestsListView::hoveringOver, bench.view->graphicsScene(),
                     &MNGraphicsScene::highlightGuests);
    QList<QTreeWidgetItem *> rows;
    for (MNGuest *guest : bench.doc->guests()) {
        if (QTreeWidgetItem *row = list.findGuestItem(guest))
            rows.append(row);
    }
    int next = 0;
    for (auto _ : state) {
        list.reportHoverItem(rows.at(next));
        QCoreApplication::processEvents();
        next = (next + 1) % int(rows.size());
    }
    list.reportHoverItem(nullptr);
    state.SetItemsProcessed(state.iterations());
}

// One guest edited: the scene updates that guest's seat and does not
// rebuild (the item count and the first item stay).
void editOneGuest(benchmark::State &state)
{
    PaneBench &bench = benchPane(int(state.range(0)));
    MNGuest *guest = nullptr;
    for (MNGuest *candidate : bench.doc->guests()) {
        if (bench.doc->findGuest(candidate))
            guest = candidate;
    }
    MNSeatGraphicsItem *seat = bench.view->graphicsScene()->seatItemOfGuest(guest);
    bool vip = guest->isVip();
    for (auto _ : state) {
        vip = !vip;
        bench.doc->setGuestVip(guest, vip);
        QCoreApplication::processEvents();
    }
    state.counters["rebuilt"] =
            bench.view->graphicsScene()->seatItemOfGuest(guest) == seat ? 0.0 : 1.0;
}

// The print dialog's preview of one page, as after each change of scale: an
// A4 landscape page in a label of the dialog's size; the page shown is the
// middle one of the printout. A percentage of 0 is the whole plan fitted to
// the page, as the dialog opens.
void printPreviewPage(benchmark::State &state)
{
    FloorPlanBench &bench = benchPlan(int(state.range(0)));
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    const double scale = state.range(1) > 0
            ? state.range(1) / 100.0
            : MNPrintPages::fitPercentage(bench.scene->fitScale(printer.width(), printer.height()))
                    / 100.0;
    MNPreviewPage preview;
    preview.setFixedSize(700, 495);
    preview.setPrintable(&printer, bench.scene.get(), true, 1);
    int across = 0;
    int down = 0;
    const int pages =
            bench.scene->pagesForScale(printer.width(), printer.height(), scale, &across, &down);
    preview.setPage((down / 2) * across + across / 2 + 1, false);
    for (auto _ : state)
        preview.setScale(scale, true);
    state.counters["pages"] = double(pages);
    state.counters["pixmap_px"] = double(preview.pagePixmap().width());
}

// File > Export > Floor plan to a PNG file, as a user exports it: the
// window's own floor plan of range(0) guests (ten a table), the file dialog
// answered, the file written, nothing opened afterwards.
void floorPlanToPng(benchmark::State &state)
{
    const int guests = int(state.range(0));
    setMessageBoxTestHook([](const MNMessageBoxRequest &) { return 0; });
    userSettings()->setExportDisplay(false);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("floor plan.png"));
    MNMainWinImpl::setExportFileDialogRunner(
            [path](QWidget *, const QString &, const QString &, const QString &, QString *) {
                return path;
            });
    {
        MNMainWinImpl window;
        window.initialise();
        window.resize(1600, 1000);
        window.show();
        buildFloorPlan(*window.getDocument(), guests / 10);
        emit window.getDocument()->eventRefresh();
        window.getTopPane()->setCurrentPage(window.getTopPane()->getFloorPlanPane());
        QCoreApplication::processEvents();
        for (auto _ : state) {
            window.fileExportFloorPlan();
            state.PauseTiming();
            if (!QFile::exists(path))
                state.SkipWithError("no file written");
            QFile::remove(path);
            state.ResumeTiming();
        }
        window.fileExportFloorPlan();
        const QImage image(path);
        state.counters["megapixels"] = double(image.width()) * image.height() / 1e6;
        state.counters["fileMB"] = double(QFileInfo(path).size()) / 1e6;
        if (qEnvironmentVariableIsSet("MN_BENCH_KEEP_PNG"))
            QFile::copy(path, qEnvironmentVariable("MN_BENCH_KEEP_PNG"));
        MNUndoStack::of(window.getDocument())->markSaved();
    }
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
    MNMainWinImpl::setExportFileDialogRunner({});
    setMessageBoxTestHook({});
}

// Edit > Copy with the floor plan in front, as a user copies it: the
// window's own floor plan of range(0) guests (ten a table), drawn, then the
// command, the picture put on the clipboard.
void editCopyFloorPlan(benchmark::State &state)
{
    const int guests = int(state.range(0));
    setMessageBoxTestHook([](const MNMessageBoxRequest &) { return 0; });
    {
        MNMainWinImpl window;
        window.initialise(nullptr, { QCoreApplication::applicationFilePath() });
        buildFloorPlan(*window.getDocument(), guests / 10);
        emit window.getDocument()->eventRefresh();
        MNTopTab *top = window.getTopPane();
        // The Tables task shows the floor plan.
        if (auto *tables = window.findChild<QAction *>(QStringLiteral("m_addTablesTaskAction")))
            tables->trigger();
        top->setCurrentPage(top->getFloorPlanPane());
        handleEventsUntil(&window, QEvent::UpdateRequest);
        for (auto _ : state) {
            window.editCopyToClipboard();
            QCoreApplication::processEvents();
        }
        const QImage image = QApplication::clipboard()->image();
        state.counters["megapixels"] = double(image.width()) * image.height() / 1e6;
        MNUndoStack::of(window.getDocument())->markSaved();
    }
    QApplication::clipboard()->clear();
    setMessageBoxTestHook({});
}

BENCHMARK(editCopyFloorPlan)->Arg(2000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(floorPlanToPng)->Arg(500)->Arg(2000)->Arg(5000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(printPreviewPage)
        ->Args({ 500, 0 })
        ->Args({ 500, 100 })
        ->Args({ 500, 1000 })
        ->Unit(benchmark::kMillisecond);
BENCHMARK(floorPlanSceneRebuild)->Arg(10)->Arg(250)->Unit(benchmark::kMillisecond);
BENCHMARK(guestDropEndToEnd)->Arg(10)->Arg(250)->Unit(benchmark::kMillisecond);
BENCHMARK(renderToPixmapAtScaleOne)->Arg(10)->Arg(250)->Unit(benchmark::kMillisecond);
BENCHMARK(hoverDownTheGuestsList)->Arg(10)->Arg(250)->Unit(benchmark::kMicrosecond);
BENCHMARK(editOneGuest)->Arg(10)->Arg(250)->Unit(benchmark::kMicrosecond);
BENCHMARK(buildAllItems)->Arg(10)->Arg(60)->Arg(250)->Unit(benchmark::kMillisecond);
BENCHMARK(repaintAtZoomToFit)->Arg(10)->Arg(60)->Arg(250)->Unit(benchmark::kMillisecond);
BENCHMARK(rebuildAndRepaint)->Arg(10)->Arg(60)->Arg(250)->Unit(benchmark::kMillisecond);
BENCHMARK(seatOfEveryGuest)->Arg(10)->Arg(250)->Unit(benchmark::kMicrosecond);
BENCHMARK(highlightFourGuests)->Arg(10)->Arg(250)->Unit(benchmark::kMicrosecond);
BENCHMARK(placeOvalSeatsUncached)->Arg(2)->Arg(10)->Arg(30)->Arg(60)->Unit(benchmark::kMicrosecond);
BENCHMARK(placeOvalSeatsTwoToSixty)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks<QApplication>(
            argc, argv,
            [] {
                g_plans.clear();
                g_panes.clear();
            },
            [](MNBenchEnvironment &environment) {
                environment.settings.setShowGettingStarted(false);
                environment.settings.setRecentShowAtStart(0);
                environment.settings.setBackupCheckAtStartup(false);
            });
}
