// The floor plan's pointer and keyboard tools on a 2,500-guest plan (250
// tables): the magnifier's work for one mouse move over the view, and a burst
// of 20 arrow-key nudges of 50 selected tables.
#include "mnbenchmain.h"
#include "mnbenchplan.h"
#include "mndocument.h"
#include "mnfloorplangraphicsscene.h"
#include "mnfloorplangraphicsview.h"
#include "mngraphicsitem.h"
#include "mntable.h"
#include "mntablegraphicsitem.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct ToolsPlan
{
    ToolsPlan()
    {
        doc = std::make_unique<MNDocument>();
        buildBenchPlan(*doc, 2500);
        view = std::make_unique<MNFloorPlanGraphicsView>(nullptr, doc.get());
        view->resize(1600, 1000);
        view->show();
        view->floorPlanScene()->updateOnRefresh();
        view->zoomToFit();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<MNDocument> doc;
    std::unique_ptr<MNFloorPlanGraphicsView> view;
};

std::unique_ptr<ToolsPlan> g_plan;

ToolsPlan &plan()
{
    if (!g_plan)
        g_plan = std::make_unique<ToolsPlan>();
    return *g_plan;
}

void moveMouse(QWidget *viewport, const QPoint &pos)
{
    QMouseEvent event(QEvent::MouseMove, QPointF(pos), QPointF(viewport->mapToGlobal(pos)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &event);
}

// One pointer move with the magnifier on: the event, then the repaint of the
// old and new circles, which renders the enlarged neighbourhood. Arg: circle
// size in pixels (level 3).
void magnifierFrame(benchmark::State &state)
{
    MNFloorPlanGraphicsView &view = *plan().view;
    view.setMagnification(int(state.range(0)), 3.0);
    view.setMagnifierOn(true);
    QWidget *viewport = view.viewport();
    QCoreApplication::processEvents();
    int step = 0;
    for (auto _ : state) {
        const QPoint pos(300 + (step * 7) % 1000, 200 + (step * 5) % 600);
        ++step;
        moveMouse(viewport, pos);
        // Paint what the move asked for, as the next frame would.
        QCoreApplication::processEvents();
    }
    view.setMagnifierOn(false);
    QCoreApplication::processEvents();
}

// The same frame with the magnifier off, for comparison.
void plainFrame(benchmark::State &state)
{
    MNFloorPlanGraphicsView &view = *plan().view;
    QWidget *viewport = view.viewport();
    int step = 0;
    for (auto _ : state) {
        const QPoint pos(300 + (step * 7) % 1000, 200 + (step * 5) % 600);
        ++step;
        moveMouse(viewport, pos);
        viewport->update(QRect(pos - QPoint(101, 101), QSize(202, 202)));
        QCoreApplication::processEvents();
    }
}

// Twenty Right presses on 50 selected tables: one undo step, every position
// stored through the plan.
void nudgeBurst(benchmark::State &state)
{
    MNFloorPlanGraphicsView &view = *plan().view;
    MNFloorPlanGraphicsScene *scene = view.floorPlanScene();
    scene->clearSelection();
    const QList<MNTable *> tables = plan().doc->tableList();
    for (int i = 0; i < 50 && i < tables.size(); ++i) {
        if (QGraphicsItem *item = scene->findTableItem(tables.at(i)))
            item->setSelected(true);
    }
    int direction = 0;
    for (auto _ : state) {
        // Back and forth, so the tables stay in the room.
        const int key = (direction++ % 2) ? Qt::Key_Left : Qt::Key_Right;
        for (int press = 0; press < 20; ++press) {
            QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(&view, &event);
        }
    }
    state.counters["selected"] = double(scene->selectedItems().size());
    scene->clearSelection();
}

} // namespace

BENCHMARK(magnifierFrame)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(plainFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(nudgeBurst)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks<QApplication>(argc, argv, [] { g_plan.reset(); });
}
