// Reads any number of mutated plans, each in a child process with a time and
// memory limit, and reports crashes, reads over the limits and the slowest and
// largest reads. Run by hand:
//   QT_QPA_PLATFORM=offscreen mnplanfuzz [count] [seed] [seconds] [megabytes] [plans folder]
// Inputs that fail are kept in the current folder as fuzz-failure-<n>.mn.
#include "mnplanreader.h"
#include "mnplanwriter.h"

#include "mnbenchplan.h"
#include "mndocument.h"
#include "mnhostileplans.h"
#include "mnplanmutator.h"
#include "mnsystem.h"
#include "mnviewsettings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QList<QByteArray> seedPlans(const QString &folder)
{
    QList<QByteArray> seeds;
    if (!folder.isEmpty()) {
        const QDir plans(folder);
        for (const QString &name : plans.entryList({ QStringLiteral("*.mn") }, QDir::Files)) {
            QFile file(plans.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                seeds << file.readAll();
        }
    }
    MNDocument generated;
    buildBenchPlan(generated, 60);
    seeds << planFileText(generated, MNViewSettings(), QStringLiteral("fuzz"));
    // Hostile shapes, small enough to mutate quickly.
    seeds << mnhostile::selectionValues(3000) << mnhostile::deepNesting(2000)
          << mnhostile::entityExpansion(200) << mnhostile::manyPictures(40, 4)
          << mnhostile::svgWithReference("file:///etc/hostname") << mnhostile::stackedTables(300)
          << mnhostile::oneLargeGroup(300, 2, 18);
    return seeds;
}

// The child: one read under the limits; the exit code is the read's result.
[[noreturn]] void readInChild(const QString &path, int seconds, qint64 megabytes)
{
    rlimit memory { rlim_t(megabytes) << 20, rlim_t(megabytes) << 20 };
    setrlimit(RLIMIT_AS, &memory);
    alarm(unsigned(seconds));
    MNDocument doc;
    MNViewSettings viewSettings;
    bool differentVersion = false;
    bool alignment = false;
    const int result = readPlanFile(doc, path, viewSettings, differentVersion, alignment);
    _exit(result);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int count = args.value(1, QStringLiteral("20000")).toInt();
    const quint32 seed = args.value(2, QStringLiteral("1")).toUInt();
    const int seconds = args.value(3, QStringLiteral("2")).toInt();
    const qint64 megabytes = args.value(4, QStringLiteral("1024")).toLongLong();
    const QString folder = args.value(5);

    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    const QList<QByteArray> seeds = seedPlans(folder);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.mn"));
    seedRandom(seed);

    int results[8] = {};
    int crashes = 0;
    int timeouts = 0;
    int overMemory = 0;
    qint64 slowestMs = 0;
    long largestKb = 0;
    qint64 totalMs = 0;
    QElapsedTimer run;
    run.start();
    for (int i = 0; i < count; ++i) {
        QByteArray bytes = seeds.at(mnmutate::draw(int(seeds.size())));
        const int changes = 1 + mnmutate::draw(4);
        for (int c = 0; c < changes; ++c)
            mnmutate::mutate(bytes);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 2;
        file.write(bytes);
        file.close();

        QElapsedTimer clock;
        clock.start();
        const pid_t child = fork();
        if (child == 0)
            readInChild(path, seconds, megabytes);
        int status = 0;
        rusage usage {};
        wait4(child, &status, 0, &usage);
        const qint64 ms = clock.elapsed();
        totalMs += ms;
        slowestMs = std::max(slowestMs, ms);
        largestKb = std::max(largestKb, usage.ru_maxrss);

        bool failed = false;
        if (WIFEXITED(status) && WEXITSTATUS(status) < 8) {
            ++results[WEXITSTATUS(status)];
            failed = ms > qint64(seconds) * 1000;
            if (failed)
                ++timeouts;
        } else if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) {
            ++timeouts;
            failed = true;
        } else {
            // An allocation over the limit ends in std::bad_alloc and abort.
            if (WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT)
                ++overMemory;
            else
                ++crashes;
            failed = true;
        }
        if (failed) {
            QFile keep(QStringLiteral("fuzz-failure-%1.mn").arg(i));
            if (keep.open(QIODevice::WriteOnly))
                keep.write(bytes);
        }
        if ((i + 1) % 1000 == 0)
            std::fprintf(stderr, "%d inputs, %lld s\n", i + 1,
                         static_cast<long long>(run.elapsed() / 1000));
    }

    std::printf("inputs %d (seed %u, limits %d s, %lld MB)\n", count, seed, seconds,
                static_cast<long long>(megabytes));
    std::printf("read %d, bad format %d, cannot open %d, empty %d\n", results[PlanReadOk],
                results[PlanReadBadFormat], results[PlanReadCannotOpen],
                results[PlanReadEmptyFile]);
    std::printf("crashes %d, over time %d, over memory %d\n", crashes, timeouts, overMemory);
    std::printf("slowest read %lld ms, mean %.1f ms, largest resident %ld MB, total %lld s\n",
                static_cast<long long>(slowestMs), count > 0 ? double(totalMs) / count : 0.0,
                largestKb / 1024, static_cast<long long>(run.elapsed() / 1000));
    return crashes + timeouts + overMemory > 0 ? 1 : 0;
}
