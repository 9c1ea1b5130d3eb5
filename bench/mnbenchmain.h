// The shared start of every benchmark program: offscreen, with a settings
// store of the run's own so a run never touches the user's.
#pragma once

#include "mnusersettings.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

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
