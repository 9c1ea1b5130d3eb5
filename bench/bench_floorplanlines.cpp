// The floor plan's proximity, issue and social distancing lines on a plan of
// 250 round tables with 2,500 seated guests in groups of four: one display
// at the 2,000-line limit, the issue displays stopping past it, the
// distancing check at 2 m and 10 m (time, pairs found and lines drawn), and
// the filter bar's search, one keystroke at a time.
#include "mnbenchmain.h"
#include "mncontact.h"
#include "mndocument.h"
#include "mnfloorplangraphicsscene.h"
#include "mnfloorplangraphicsview.h"
#include "mnfloorplangraphicsviewfilterimpl.h"
#include "mnguest.h"
#include "mnmessages.h"
#include "mnpixmap.h"
#include "mnproximitylines.h"
#include "mnseatgraphicsitem.h"
#include "mnsharedwidgets.h"
#include "mnsystem.h"
#include "mntable.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

const int kTables = 250;
const double kPitch = 600.0;

struct LinesBench
{
    std::unique_ptr<MNDocument> doc;
    std::unique_ptr<MNFloorPlanGraphicsView> view;
    std::unique_ptr<MNFloorPlanGraphicsViewFilterImpl> filter;
    MNFloorPlanGraphicsScene *scene = nullptr;
};

// pairs random pairs of guests wish to sit next to each other.
std::unique_ptr<LinesBench> buildLinesBench(int pairs)
{
    auto bench = std::make_unique<LinesBench>();
    bench->doc = std::make_unique<MNDocument>();
    MNDocument &doc = *bench->doc;
    seedRandom(quint32(pairs));
    doc.beginSignalBlock();
    const int columns = int(std::ceil(std::sqrt(double(kTables))));
    doc.setDimensions(MNUnitPlan, (columns + 1) * kPitch, (columns + 1) * kPitch,
                      doc.chairSize(MNUnitPlan), false, false, false, 1, 0.1);
    for (int t = 0; t < kTables; ++t)
        doc.addTable(newObjectId(), MNTable::Circular, QStringLiteral("Table %1").arg(t + 1), 10, 0,
                     0, 0, {}, QPointF(kPitch * (1 + t % columns), kPitch * (1 + t / columns)), 1.0,
                     QString(), false, true, 0.0, 0.0, 0, false, QStringList(), 1, true, false,
                     true, MNGradient(), 0, 0);
    QList<GuestTableSeat> requests;
    QList<MNGuest *> guests;
    MNGroup *group = nullptr;
    for (int i = 0; i < kTables * 10; ++i) {
        if (i % 4 == 0)
            group = doc.addGroup(newObjectId(), MNGroupContact(),
                                 QStringLiteral("Family %1").arg(i / 4), QString());
        const QString first = QStringLiteral("Guest%1").arg(i);
        const QString last = QStringLiteral("Family%1").arg(i / 4);
        MNGuest *guest =
                doc.addGuest(newObjectId(), false, first + QLatin1Char(' ') + last, QString(),
                             first, last, QString(), QString(), 1, 0, false, QString(), MNPixmap(),
                             false, 1, QString(), MNGuestContact(), {}, group, false);
        guests.append(guest);
        requests.append(GuestTableSeat { guest, doc.tables().at(i / 10), i % 10 });
    }
    doc.seatGuests(requests, false, false);
    int made = 0;
    while (made < pairs) {
        MNGuest *a = guests.at(randomIndex(int(guests.size())));
        MNGuest *b = guests.at(randomIndex(int(guests.size())));
        if (a == b || doc.proximity(a, b) != 2)
            continue;
        doc.setProximity(a, b, 0, false, false);
        ++made;
    }
    doc.endSignalBlock();
    doc.rescore();
    bench->view = std::make_unique<MNFloorPlanGraphicsView>(nullptr, bench->doc.get());
    bench->filter = std::make_unique<MNFloorPlanGraphicsViewFilterImpl>(nullptr, nullptr);
    bench->filter->setView(bench->view.get());
    bench->scene = bench->view->floorPlanScene();
    return bench;
}

QHash<int, std::shared_ptr<LinesBench>> g_benches;

LinesBench &linesBench(int pairs)
{
    std::shared_ptr<LinesBench> &bench = g_benches[pairs];
    if (!bench)
        bench = buildLinesBench(pairs);
    return *bench;
}

// 2,000 next-to pairs: every pair drawn, then hidden again.
void oneLevelAtTheLimit(benchmark::State &state)
{
    LinesBench &bench = linesBench(2000);
    int lines = 0;
    for (auto _ : state) {
        bench.scene->displayProximities(0, QColor(Qt::red), false, false);
        lines = bench.scene->linkCount();
        bench.scene->hideAffinity();
    }
    state.counters["lines"] = lines;
}

void allLevelsAtTheLimit(benchmark::State &state)
{
    LinesBench &bench = linesBench(2000);
    int lines = 0;
    for (auto _ : state) {
        bench.scene->showAllAffinity(false, false);
        lines = bench.scene->linkCount();
        bench.scene->hideAffinity();
    }
    state.counters["lines"] = lines;
}

// 3,000 pairs, nearly all at different tables: the display stops at 2,001.
void issuesPastTheLimit(benchmark::State &state)
{
    LinesBench &bench = linesBench(3000);
    const bool critical = state.range(0) != 0;
    int lines = 0;
    for (auto _ : state) {
        if (critical)
            bench.scene->showCriticalConflicts(false, false);
        else
            bench.scene->showConflicts(false, false);
        lines = bench.scene->linkCount();
        bench.scene->hideAffinity();
    }
    state.counters["lines"] = lines;
}

// The check at d metres over all 2,500 seated guests.
void socialDistancing(benchmark::State &state)
{
    LinesBench &bench = linesBench(2000);
    const double d = convertLength(double(state.range(0)), MNUnitMetres, MNUnitPlan);
    int lines = 0;
    for (auto _ : state) {
        bench.scene->onShowSocialSpacing(d);
        lines = bench.scene->linkCount();
        bench.scene->onHideSocialSpacing();
    }
    QList<MNSeatedGuest> seats;
    for (MNSeatGraphicsItem *seat : bench.scene->seatItems()) {
        if (MNGuest *guest = seat->guest())
            seats.append({ guest, seat->mapToScene(seat->anchor()) });
    }
    QList<MNGuestLine> kept;
    state.counters["pairs"] =
            MNProximityLines::socialDistancingLines(seats, d, MNProximityLines::kMaxLines, kept);
    state.counters["lines"] = lines;
    state.counters["guests"] = double(seats.size());
}

// "Table 123" typed into the search field a keystroke at a time, then
// cleared: the time divided by the keystrokes counted.
void searchPerKeystroke(benchmark::State &state)
{
    LinesBench &bench = linesBench(2000);
    MNFindEdit *field = bench.filter->findLineEdit();
    const QString text = QStringLiteral("Table 123");
    for (auto _ : state) {
        for (int n = 1; n <= text.size(); ++n)
            field->setText(text.left(n));
        field->clear();
    }
    state.counters["keystrokes"] = double(text.size() + 1);
}

} // namespace

BENCHMARK(oneLevelAtTheLimit)->Unit(benchmark::kMillisecond);
BENCHMARK(allLevelsAtTheLimit)->Unit(benchmark::kMillisecond);
BENCHMARK(issuesPastTheLimit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(socialDistancing)->Arg(1)->Arg(2)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(searchPerKeystroke)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // The distancing check past its limit asks nothing of a benchmark run.
    setMessageBoxTestHook([](const MNMessageBoxRequest &) { return 0; });
    return runBenchmarks<QApplication>(argc, argv, [] { g_benches.clear(); });
}
