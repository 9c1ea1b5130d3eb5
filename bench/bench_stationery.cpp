// Stationery: every page of place cards for 1,000 guests at 10 a page
// painted at printer size, with and without a "you are here" map (the
// floor-plan scenes built per page are counted), and the undo snapshot of a
// design holding 10 pictures.
#include "mnbenchmain.h"
#include "mnbenchplan.h"
#include "mndocument.h"
#include "mnpixmap.h"
#include "mnstationerydocument.h"
#include "mnstationerylabel.h"
#include "mnstationeryviewimpl.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<MNDocument> g_doc;

MNDocument &cardPlan(bool map)
{
    if (!g_doc) {
        g_doc = std::make_unique<MNDocument>();
        buildBenchPlan(*g_doc, 1000);
    }
    MNStationeryDocument &d = g_doc->stationeryDocument();
    d.clear();
    d.setFilter(4);
    MNStationeryLayout layout;
    layout.itemWidth = 105;
    layout.itemHeight = 59.4;
    layout.itemsAcross = 2;
    layout.itemsDown = 5;
    d.setLayout(layout);
    d.addText(52.5, 20, QStringLiteral("{guest_display_name}"));
    d.addText(52.5, 40, QStringLiteral("Table {guest_table}"));
    d.addGuestImage(15, 30);
    if (map)
        d.addYouAreHere(90, 30);
    g_doc->setStationeryTextsStale(true);
    return *g_doc;
}

void printAllPages(benchmark::State &state, bool map)
{
    MNDocument &doc = cardPlan(map);
    MNStationeryViewImpl pane(nullptr, &doc);
    const int pages = pane.pagesForScale(0, 0, 1.0, nullptr, nullptr);
    // A4 at 150 dots per inch.
    QImage page(1240, 1754, QImage::Format_RGB32);
    int builds = 0;
    for (auto _ : state) {
        const int before = MNStationeryLabel::sceneBuilds();
        for (int n = 1; n <= pages; ++n) {
            QPainter painter(&page);
            pane.render(page.width(), page.height(), 1.0, false, 0, 0, n, &painter);
        }
        builds = MNStationeryLabel::sceneBuilds() - before;
    }
    state.counters["pages"] = pages;
    state.counters["scene builds per page"] = pages > 0 ? double(builds) / pages : 0.0;
}

void BM_CardsFor1000Guests(benchmark::State &state)
{
    printAllPages(state, false);
}
BENCHMARK(BM_CardsFor1000Guests)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_CardsWithMapFor1000Guests(benchmark::State &state)
{
    printAllPages(state, true);
}
BENCHMARK(BM_CardsWithMapFor1000Guests)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_UndoSnapshotOfTenPictures(benchmark::State &state)
{
    MNDocument doc;
    MNStationeryDocument &d = doc.stationeryDocument();
    for (int i = 0; i < 10; ++i) {
        QImage image(800, 600, QImage::Format_RGB32);
        image.fill(QColor(i * 20, 100, 200 - i * 10));
        auto *item = d.addUserImage(10 + i, 10);
        item->setImage(d.addImage(pixmapFromImage(image, QStringLiteral("p%1").arg(i),
                                                  QStringLiteral("PNG"))));
    }
    for (auto _ : state) {
        MNDocument snapshot(doc);
        benchmark::DoNotOptimize(snapshot.stationeryDocument().imageCount());
    }
}
BENCHMARK(BM_UndoSnapshotOfTenPictures)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QApplication>(argc, argv, [] { g_doc.reset(); });
}
