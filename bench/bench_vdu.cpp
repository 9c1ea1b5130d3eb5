// The scrolling chart and the proximity bulk edit at event sizes: rows set on
// the display, the font fitted, one scrolling frame painted at 1920x1080 in
// six columns, and the bulk edit's count per scope for 500 to 5,000 guests.
#include "mnbenchmain.h"
#include "mnbenchplan.h"
#include "mncheckin.h"
#include "mnguest.h"
#include "mnmarqueewidget.h"
#include "mnvduchartview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <map>
#include <memory>

namespace {

class BenchMarquee : public MNMarqueeWidget
{
public:
    QString titleText() const override { return QStringLiteral("Welcome to the wedding"); }
    QColor titleColour() const override { return Qt::yellow; }
    QFont titleFont() const override { return QFont(QStringLiteral("Sans"), 28); }
    QString footerText() const override { return QStringLiteral("Enjoy the evening"); }
    QColor footerColour() const override { return Qt::white; }
    QFont footerFont() const override { return QFont(QStringLiteral("Sans"), 16); }
    int sortField() const override { return 0; }
    int fieldCount() const override { return 3; }
    QStringList headerWords(bool placeholder) const override
    {
        return { placeholder ? QStringLiteral("Last (XX-XX)") : QStringLiteral("Last"),
                 QStringLiteral("First"), QStringLiteral("Table") };
    }
    void updateFloorPlanPixmap() override { }
    QString tableWord() const override { return QStringLiteral("Table"); }
};

QList<MNMarqueeRow> benchRows(int count)
{
    QList<MNMarqueeRow> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString last = QStringLiteral("Surname%1").arg((i * 7919) % count, 5, 10,
                                                             QLatin1Char('0'));
        rows.append({ { last, QStringLiteral("Firstname%1").arg(i % 97),
                        QStringLiteral("Table %1").arg(i / 10 + 1) },
                      { last } });
    }
    return rows;
}

void marqueeSetRows(benchmark::State &state)
{
    BenchMarquee widget;
    widget.resize(1920, 1080);
    const QList<MNMarqueeRow> rows = benchRows(int(state.range(0)));
    for (auto _ : state)
        widget.setRows(rows);
}

void marqueeAutoSize(benchmark::State &state)
{
    BenchMarquee widget;
    widget.resize(1920, 1080);
    widget.onSetNumCols(6);
    widget.show();
    widget.setRows(benchRows(int(state.range(0))));
    for (auto _ : state) {
        widget.setDisplayFont(QFont(QStringLiteral("Sans"), 14));
        widget.autoSizeFont();
    }
}

// One scrolling frame: only the rows area repaints. Reports the mean and
// the 99th percentile.
void marqueeFramePaint(benchmark::State &state)
{
    BenchMarquee widget;
    widget.resize(1920, 1080);
    widget.onSetNumCols(6);
    widget.show();
    widget.setRows(benchRows(int(state.range(0))));
    // Painted once whole, as on screen, before the frames.
    widget.repaint();
    QCoreApplication::processEvents();
    QList<qint64> times;
    int frame = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        frame = (frame + 3) % 2000;
        QMetaObject::invokeMethod(&widget, "onFrameChanged", Qt::DirectConnection,
                                  Q_ARG(int, frame));
        times.append(timer.nsecsElapsed());
    }
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (qint64 t : times)
        sum += double(t);
    state.counters["mean_ms"] = times.isEmpty() ? 0 : sum / times.size() / 1e6;
    state.counters["p99_ms"] =
            times.isEmpty() ? 0 : double(times.at(int(times.size() * 0.99))) / 1e6;
}

std::map<int, std::unique_ptr<MNDocument>> g_plans;

MNDocument *benchPlan(int guests)
{
    auto &plan = g_plans[guests];
    if (!plan) {
        plan = std::make_unique<MNDocument>();
        buildBenchPlan(*plan, guests);
    }
    return plan.get();
}

// Args: guests, scope (0 all, 1 group, 2 next to, 3 table); the first use's
// "Next to" to "Not next to", then "Any" as the dialog counts on each change.
void bulkEditCount(benchmark::State &state)
{
    MNDocument *doc = benchPlan(int(state.range(0)));
    const int scope = int(state.range(1));
    for (auto _ : state) {
        int guests = 0;
        int pairs = 0;
        doc->bulkEditProximities(scope, false, 0, 3, false, true, &guests, &pairs);
        int anyGuests = 0;
        int anyPairs = 0;
        doc->bulkEditProximities(scope, true, 2, 3, false, true, &anyGuests, &anyPairs);
        benchmark::DoNotOptimize(pairs + anyPairs);
    }
}

// One scan at the door on a 2,000-guest plan: the ID looked up, the RSVP set
// (a rescore), the detail rows and the statistics line built.
void checkInScan(benchmark::State &state)
{
    MNDocument *doc = benchPlan(int(state.range(0)));
    const QMap<QString, MNGuest *> map = checkInBarcodeMap(*doc);
    const QList<MNGuest *> guests = doc->guestList();
    int i = 0;
    for (auto _ : state) {
        MNGuest *guest = guests.at(i++ % guests.size());
        const QString id = normalisedCheckInId(QStringLiteral(" ") + guest->barcodeId(false));
        MNGuest *found = map.value(id);
        doc->setGuestRsvp(found, i % 2 ? MNGuest::RsvpArrived : MNGuest::RsvpAccepted);
        benchmark::DoNotOptimize(checkInDetails(*doc, found, {}).size());
        benchmark::DoNotOptimize(checkInStatistics(*doc).size());
    }
}

// The VDU Chart's floor-plan picture drawn again at each step of a resize
// drag, 100 tables.
void vduResizeDrag(benchmark::State &state)
{
    MNDocument *doc = benchPlan(1000);
    MNVduChartView view(nullptr, doc);
    view.resize(1200, 800);
    view.show();
    QCoreApplication::processEvents();
    int step = 0;
    for (auto _ : state) {
        ++step;
        view.resize(1200 + (step % 40) * 10, 800 + (step % 40) * 5);
        QCoreApplication::processEvents();
    }
}

} // namespace

BENCHMARK(checkInScan)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(vduResizeDrag)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(marqueeSetRows)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(marqueeAutoSize)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(marqueeFramePaint)->Arg(2000)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(bulkEditCount)
        ->ArgsProduct({ { 500, 2000, 5000 }, { 0, 1, 2, 3 } })
        ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks<QApplication>(argc, argv, [] { g_plans.clear(); });
}
