// Placing new tables and drawing the grid on the floor plan: 50 new tables
// spread into a room already crowded with 250 round tables, many tables
// inserted at once through the main window's table dialog, and the room
// painted at zoom-to-fit with and without its grid.
#include "mnbenchmain.h"
#include "mnbenchwindow.h"
#include "mndocument.h"
#include "mnfloorplangraphicsscene.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnobject.h"
#include "mnpanetabs.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mntabledlgimpl.h"
#include "mntablegraphicsitem.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSpinBox>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

MNTable *addRoundTable(MNDocument &doc, int index, const QPointF &position)
{
    return doc.addTable(newObjectId(), MNTable::Circular, QStringLiteral("T%1").arg(index + 1), 10,
                        0, 10, 0, {}, position, doc.takeNextZOrder(), QString(), false, true, 0.0,
                        0.0, 0, false, {}, 1, true, false, true, MNGradient(), 0, 0);
}

// tables round tables in rows and columns a little more than a table apart,
// in a room with a free border of one pitch.
struct CrowdedRoom
{
    explicit CrowdedRoom(int tables, double pitch)
    {
        doc = std::make_unique<MNDocument>();
        doc->setUnits(MNUnitMetres);
        const int columns = int(std::ceil(std::sqrt(double(tables))));
        const int rows = (tables + columns - 1) / columns;
        doc->setDimensions(MNUnitPlan, (columns + 1) * pitch, (rows + 1) * pitch,
                           doc->chairSize(MNUnitPlan), true, true, false, 1, 0.5);
        doc->beginSignalBlock();
        for (int t = 0; t < tables; ++t)
            addRoundTable(*doc, t, QPointF(pitch * (1 + t % columns), pitch * (1 + t / columns)));
        doc->endSignalBlock();
        scene = std::make_unique<MNFloorPlanGraphicsScene>(nullptr, doc.get());
        scene->updateOnRefresh();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<MNDocument> doc;
    std::unique_ptr<MNFloorPlanGraphicsScene> scene;
};

// Fifty tables inserted at the room's centre, as the table dialog does, and
// spread to free places a chair apart, among 250 tables 450 units (2.7 m,
// about a table and its chairs) or 700 units apart. The free places lie in
// the border and the gaps, so most tables walk a long spiral; where the
// spiral gives up the table stays overlapping.
void placeFiftyNewTables(benchmark::State &state)
{
    CrowdedRoom room(int(state.range(0)), double(state.range(1)));
    MNDocument &doc = *room.doc;
    MNFloorPlanGraphicsScene &scene = *room.scene;
    int warnings = 0;
    setMessageBoxTestHook([&warnings](const MNMessageBoxRequest &) {
        ++warnings;
        return 0;
    });
    const QPointF centre = scene.sceneRect().center();
    int overlapping = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QList<MNTable *> added;
        for (int i = 0; i < 50; ++i)
            added.append(addRoundTable(doc, 1000 + i, centre));
        QCoreApplication::processEvents();
        scene.clearSelection();
        QList<QGraphicsItem *> items;
        for (MNTable *table : added) {
            MNGraphicsItem *item = scene.findTableItem(table);
            item->setSelected(true);
            items.append(item);
        }
        state.ResumeTiming();

        scene.placeNewItems(items, doc.chairSize(MNUnitPlan), centre);

        state.PauseTiming();
        overlapping = 0;
        for (QGraphicsItem *item : items)
            overlapping += dynamic_cast<MNGraphicsItem *>(item)->overlapsOtherItem() ? 1 : 0;
        for (MNTable *table : added)
            doc.deleteTable(table, false);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    setMessageBoxTestHook({});
    state.counters["stillOverlapping"] = double(overlapping);
    state.counters["warnings"] = double(warnings) / double(state.iterations());
}

std::unique_ptr<MNMainWinImpl> g_window;

// Insert > Circular Table on a new plan, as a new user meets it: the
// dialog's Add with range(0) tables of range(1) seats, until every pane has
// taken the new tables in and the window has painted them, with the guests
// step showing (range(2) 0) or the floor plan (1). Undo takes them out again
// between runs.
void insertTablesThroughWindow(benchmark::State &state)
{
    const int tables = int(state.range(0));
    const int seats = int(state.range(1));
    const bool floorPlan = state.range(2) != 0;
    setMessageBoxTestHook([](const MNMessageBoxRequest &) { return 0; });
    MNMainWinImpl &window = shownBenchWindow(g_window, QSize(1600, 1000));
    window.findChild<QAction *>(floorPlan ? QStringLiteral("m_addTablesTaskAction")
                                          : QStringLiteral("m_addGuestsTaskAction"))
            ->trigger();
    if (floorPlan)
        window.getTopPane()->setCurrentPage(window.getTopPane()->getFloorPlanPane());
    QCoreApplication::processEvents();
    MNDocument *doc = window.getDocument();
    auto *undo = window.findChild<QAction *>(QStringLiteral("m_editUndoAction"));
    int added = 0;
    for (auto _ : state) {
        MNTableDlgImpl dialog(&window, doc, MNTable::Circular, doc->floorPlanTablesColour());
        dialog.findChild<QSpinBox *>(QStringLiteral("m_seatsTotalSpinBox"))->setValue(seats);
        dialog.findChild<QSpinBox *>(QStringLiteral("m_numTablesSpinBox"))->setValue(tables);
        dialog.apply();
        // Until the panes have taken the tables in and painted them.
        QCoreApplication::processEvents();
        state.PauseTiming();
        added = doc->tableCount();
        undo->trigger();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    setMessageBoxTestHook({});
    state.counters["tables"] = double(added);
}

std::unique_ptr<CrowdedRoom> g_gridRoom;

// The whole room in a 1600 x 1000 picture (zoom-to-fit of a 250-table plan,
// about 102 x 102 m): the room and tables alone, then with a 1 m grid (about
// 200 lines, 10 pixels apart) and a 0.5 m grid (about 400 lines, 5 pixels
// apart), as a printout draws them.
void paintGridAtZoomToFit(benchmark::State &state)
{
    if (!g_gridRoom)
        g_gridRoom = std::make_unique<CrowdedRoom>(250, 1000.0);
    CrowdedRoom &room = *g_gridRoom;
    MNDocument &doc = *room.doc;
    const double grid = double(state.range(0)) / 100.0;
    double width = 0;
    double length = 0;
    double chair = 0;
    bool draw = false;
    bool print = false;
    bool snap = false;
    int gridSize = 0;
    double snapSize = 0;
    doc.dimensionsInUnits(MNUnitMetres, width, length, chair, draw, print, snap, gridSize,
                          snapSize);
    // The grid size is kept in whole units of the plan: plan units here.
    doc.setUnits(MNUnitPlan);
    doc.setDimensions(MNUnitMetres, width, length, chair, grid > 0.0, true, false,
                      int(std::lround(convertLength(grid, MNUnitMetres, MNUnitPlan))), 0.5);
    QImage image(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    const QRectF source = room.scene->sceneRect();
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        room.scene->render(&painter, QRectF(image.rect()), source);
    }
    state.counters["gridLines"] =
            grid > 0.0 ? std::floor(width / grid) + std::floor(length / grid) + 2.0 : 0.0;
}

} // namespace

BENCHMARK(placeFiftyNewTables)
        ->Args({ 250, 450 })
        ->Args({ 250, 700 })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
BENCHMARK(insertTablesThroughWindow)
        ->Args({ 999, 99, 0 })
        ->Args({ 999, 99, 1 })
        ->Args({ 999, 8, 1 })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
BENCHMARK(paintGridAtZoomToFit)->Arg(0)->Arg(100)->Arg(50)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks<QApplication>(argc, argv, [] {
        g_window.reset();
        g_gridRoom.reset();
    });
}
