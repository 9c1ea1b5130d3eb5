// The update check against a slow service on this machine: how long the wait
// keeps the window from repainting. A widget asks for a repaint every 16 ms
// while the check waits; the longest gap between two paints is reported.
#include "mnbenchmain.h"
#include "mnupdatecheck.h"

#include "../tests/common/mnloopbackhttp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QTimer>
#include <QWidget>

namespace {

class PaintClock : public QWidget
{
public:
    QElapsedTimer clock;
    qint64 last = -1;
    qint64 longestGap = 0;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        const qint64 now = clock.elapsed();
        if (last >= 0)
            longestGap = qMax(longestGap, now - last);
        last = now;
        ++paints;
    }
};

void BM_UpdateCheckSlowService(benchmark::State &state)
{
    const int delayMs = int(state.range(0));
    MNLoopbackHttp server;
    server.setReply("<root><windows><stable version=\"7.3.1\" "
                    "url=\"https://www.mensaro.app/download.html\"/></windows></root>",
                    delayMs);
    PaintClock widget;
    widget.resize(200, 100);
    widget.show();
    QTimer repaint;
    QObject::connect(&repaint, &QTimer::timeout, &widget, [&widget] { widget.update(); });
    qint64 longestGap = 0;
    int paints = 0;
    for (auto _ : state) {
        widget.clock.start();
        widget.last = -1;
        widget.longestGap = 0;
        widget.paints = 0;
        repaint.start(16);
        const QString text = httpGetText(server.address(), {}, 10);
        repaint.stop();
        benchmark::DoNotOptimize(text);
        if (text.isEmpty())
            state.SkipWithError("no reply");
        longestGap = qMax(longestGap, widget.longestGap);
        paints += widget.paints;
    }
    state.counters["longest_paint_gap_ms"] = double(longestGap);
    state.counters["paints_per_check"] = double(paints) / double(state.iterations());
}
BENCHMARK(BM_UpdateCheckSlowService)->Arg(500)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QApplication>(argc, argv, [] { });
}
