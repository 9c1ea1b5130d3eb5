// The shared start of every benchmark program: offscreen, with a settings
// store of the run's own so a run never touches the user's.
#pragma once

#include "mnusersettings.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEventLoop>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <functional>

// The process's resident peak in MB, and its reset, so each case can report
// its own peak.
inline void resetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

inline double peakMemoryMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// Handles the events a user's window would until the target receives an
// event of the type (a window's UpdateRequest: it has painted what changed),
// at most for the milliseconds given; false when it never came. The wait
// between events takes no processor time.
inline bool handleEventsUntil(QObject *target, QEvent::Type type, int milliseconds = 5000)
{
    struct Watch : QObject
    {
        QObject *target = nullptr;
        QEvent::Type type = QEvent::None;
        bool seen = false;
        bool eventFilter(QObject *object, QEvent *event) override
        {
            if (object == target && event->type() == type)
                seen = true;
            return false;
        }
    } watch;
    watch.target = target;
    watch.type = type;
    target->installEventFilter(&watch);
    QTimer limit;
    limit.setSingleShot(true);
    limit.start(milliseconds);
    while (!watch.seen && limit.isActive())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    // What the event set off in turn.
    QCoreApplication::processEvents();
    target->removeEventFilter(&watch);
    return watch.seen;
}

// What a run may adjust before its benchmarks start.
struct MNBenchEnvironment
{
    QTemporaryDir &dir;
    MNUserSettings &settings;
};

// App is QGuiApplication, or QApplication for benchmarks that build widgets.
// cleanUp drops the plans and views the benchmarks kept, while the
// application and the settings still exist.
template<class App>
int runBenchmarks(int argc, char **argv, const std::function<void()> &cleanUp,
                  const std::function<void(MNBenchEnvironment &)> &setUp = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);

    QTemporaryDir dir;
    MNUserSettings settings(dir.filePath(QStringLiteral("mensaro.ini")));
    setUserSettings(&settings);
    MNBenchEnvironment environment { dir, settings };
    if (setUp)
        setUp(environment);

    benchmark::Initialize(&argc, argv);
    int result = 0;
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        result = 1;
    else
        benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (cleanUp)
        cleanUp();
    setUserSettings(nullptr);
    return result;
}
