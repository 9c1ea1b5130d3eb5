// Spacing areas on a 250-table floor plan: switching the shading of tables
// (one area per table) or of seats (one per seat, 2500) on, and repainting
// the room at zoom-to-fit with the areas shown.
#include "mnbenchmain.h"
#include "mndocument.h"
#include "mnfloorplangraphicsscene.h"
#include "mnobject.h"
#include "mnseatdisplay.h"
#include "mnsystem.h"
#include "mntable.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

// 250 round tables of ten seats, 4 m apart.
struct SpacedRoom
{
    SpacedRoom()
    {
        doc = std::make_unique<MNDocument>();
        doc->setUnits(MNUnitMetres);
        const int tables = 250;
        const double pitch = 668.0;
        const int columns = int(std::ceil(std::sqrt(double(tables))));
        const int rows = (tables + columns - 1) / columns;
        doc->setDimensions(MNUnitPlan, (columns + 1) * pitch, (rows + 1) * pitch,
                           doc->chairSize(MNUnitPlan), false, false, false, 1, 0.5);
        doc->beginSignalBlock();
        for (int t = 0; t < tables; ++t) {
            doc->addTable(newObjectId(), MNTable::Circular, QStringLiteral("T%1").arg(t + 1), 10, 0,
                          10, 0, {}, QPointF(pitch * (1 + t % columns), pitch * (1 + t / columns)),
                          doc->takeNextZOrder(), QString(), false, true, 0.0, 0.0, 0, false, {}, 1,
                          true, false, true, MNGradient(), 0, 0);
        }
        doc->endSignalBlock();
        scene = std::make_unique<MNFloorPlanGraphicsScene>(nullptr, doc.get());
        scene->updateOnRefresh();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<MNDocument> doc;
    std::unique_ptr<MNFloorPlanGraphicsScene> scene;
};

std::unique_ptr<SpacedRoom> g_room;

SpacedRoom &room()
{
    if (!g_room)
        g_room = std::make_unique<SpacedRoom>();
    return *g_room;
}

// Switching the shading on: every table (1) or every seat (2) makes its area.
void showSpacingAreas(benchmark::State &state)
{
    MNFloorPlanGraphicsScene &scene = *room().scene;
    const int mode = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        scene.setTableSpacing(MNShowSpacing::Nothing);
        state.ResumeTiming();
        scene.setTableSpacing(mode);
    }
    state.counters["areas"] = double(scene.spacingItems().size());
    scene.setTableSpacing(MNShowSpacing::Nothing);
}

// The room in a 1600 x 1000 picture with the areas shown.
void paintWithSpacingAreas(benchmark::State &state)
{
    MNFloorPlanGraphicsScene &scene = *room().scene;
    scene.setTableSpacing(int(state.range(0)));
    QImage image(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    const QRectF source = scene.sceneRect();
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        scene.render(&painter, QRectF(image.rect()), source);
    }
    scene.setTableSpacing(MNShowSpacing::Nothing);
}

// A distance changed in the spacing window: every area recomputed.
void recomputeSpacingAreas(benchmark::State &state)
{
    MNFloorPlanGraphicsScene &scene = *room().scene;
    scene.setTableSpacing(int(state.range(0)));
    for (auto _ : state)
        scene.updateSpacingGeometry();
    scene.setTableSpacing(MNShowSpacing::Nothing);
}

} // namespace

BENCHMARK(showSpacingAreas)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(paintWithSpacingAreas)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(recomputeSpacingAreas)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks<QApplication>(argc, argv, [] { g_room.reset(); });
}
