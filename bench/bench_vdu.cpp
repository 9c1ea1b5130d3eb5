// The scrolling chart and the proximity bulk edit at event sizes: rows set on
// the display, the font fitted, one scrolling frame painted at 1920x1080 in
// six columns, and the bulk edit's count per scope for 500 to 5,000 guests.
#include "mnbenchmain.h"
#include "mnbenchplan.h"
#include "mnmarqueewidget.h"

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

} // namespace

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
