// Reads any number of mutated plans, each in a child process with a time and
// memory limit, and reports crashes, reads over the limits and the slowest and
// largest reads. Run by hand:
//   QT_QPA_PLATFORM=offscreen mnplanfuzz [count] [seed] [seconds] [megabytes] [plans folder]
// Inputs that fail are kept in the current folder as fuzz-failure-<n>.mn.
//   QT_QPA_PLATFORM=offscreen mnplanfuzz hostile [megabytes of a huge value]
// reads each generated plan with one huge value (and the other hostile
// shapes) once and prints its result, time, largest resident size and the
// reader's message;
//   mnplanfuzz write-hostile FOLDER [megabytes]   writes those plans;
//   mnplanfuzz read PLAN...   reads plans in this process (for a profiler
// or /usr/bin/time -v) and prints each one's result and time.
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
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Builds the list of starting plans that main draws from. The generated and hostile plans are
// added whatever the folder holds, so the list is never empty and drawing an index from it is
// valid even without a folder. Because the draw picks by position, a run repeats only with the
// same seed and the same folder contents.
QList<QByteArray> seedPlans(const QString &folder)
{
    QList<QByteArray> seeds;
    if (!folder.isEmpty()) {
        const QDir plans(folder);
        for (const QString &name : plans.entryList({ QStringLiteral("*.mn") }, QDir::Files)) {
            QFile file(plans.filePath(name));
            // A plan that cannot be opened is skipped, which shortens the list and so shifts which
            // plan each later draw picks.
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
// The reader's message goes to messagePath when one is given.
[[noreturn]] void readInChild(const QString &path, int seconds, qint64 megabytes,
                              const QString &messagePath = QString())
{
    // Megabytes become bytes by the shift: 1024 << 20 is 1073741824. The soft and the hard limit
    // are equal, so the child cannot raise its own limit. The limit covers the whole address
    // space, including what the child inherited at the fork.
    rlimit memory { rlim_t(megabytes) << 20, rlim_t(megabytes) << 20 };
    setrlimit(RLIMIT_AS, &memory);
    // The signal's default action ends the child, and the parent tells this case apart by SIGALRM.
    // The time is wall-clock time in whole seconds.
    alarm(unsigned(seconds));
    MNDocument doc;
    MNViewSettings viewSettings;
    bool differentVersion = false;
    bool alignment = false;
    QString message;
    int dropped = 0;
    const int result = readPlanFile(doc, path, viewSettings, differentVersion, alignment,
                                    &message, nullptr, {}, &dropped);
    // Reached only when the read returns, so a child that crashes or runs out of time leaves no
    // message file.
    if (!messagePath.isEmpty()) {
        QFile file(messagePath);
        if (file.open(QIODevice::WriteOnly)) {
            if (dropped > 0)
                message += QStringLiteral(" (%1 pictures left out)").arg(dropped);
            file.write(message.toUtf8());
        }
    }
    // Ends the child without running exit handlers, destructors of the caller's objects or a flush
    // of inherited stdio buffers. Returning would carry on the parent's loop in a second process,
    // and the caller's QTemporaryDir would then delete the folder the parent still uses. The
    // message file is already closed by the end of its block.
    _exit(result);
}

// A label and the function that makes the plan for it. The label is the first column of the
// hostile report and the base of the file name in write-hostile mode.
struct HostileCase
{
    QByteArray name;
    std::function<QByteArray()> make;
};

// Made one at a time, so the children do not carry the other cases.
QList<HostileCase> hostileCases(qint64 hugeBytes)
{
    QList<HostileCase> cases;
    const qint64 mb = hugeBytes >> 20;
    for (mnhostile::HugeValue kind : mnhostile::hugeValueKinds()) {
        const QByteArray name = mnhostile::hugeValueName(kind);
        // The lambdas capture by value because they run after this function has returned, when
        // kind and hugeBytes are gone.
        cases << HostileCase { name + ", " + QByteArray::number(mb) + " MB",
                               [=] { return mnhostile::hugeValue(kind, hugeBytes); } };
        cases << HostileCase { name + ", 4 MB",
                               [=] { return mnhostile::hugeValue(kind, qint64(4) << 20); } };
        // As many values as fit in a file, each just within the limit.
        cases << HostileCase { name + ", 31 x 2 MB", [=] {
                                  // Each value is 64 bytes short of 2 MB: 2097152 - 64 = 2097088
                                  // bytes, and 31 of them make 65009728 bytes.
                                  return mnhostile::hugeValue(kind, (qint64(2) << 20) - 64, 31);
                              } };
    }
    cases << HostileCase { "10000 repeated tables", [] { return mnhostile::repeatedTables(10000); } };
    cases << HostileCase { "20000 stacked tables", [] { return mnhostile::stackedTables(20000); } };
    cases << HostileCase { "selection of 200000 values",
                           [] { return mnhostile::selectionValues(200000); } };
    cases << HostileCase { "3000 pictures", [] { return mnhostile::manyPictures(3000, 6); } };
    cases << HostileCase { "picture of noise, 3000 x 2600",
                           [] { return mnhostile::noisePicture(3000, 2600); } };
    cases << HostileCase { "9 pictures of 4000 x 2000 (budget)",
                           [] { return mnhostile::largeFlatPictures(9, 4000, 2000); } };
    return cases;
}

// One read of each hostile case in a child; the largest resident size is the
// child's own.
int runHostile(qint64 hugeBytes, int seconds, qint64 megabytes)
{
    // The folder and both files in it go when this function returns, also on the early returns.
    // One plan file is reused for every case.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hostile.mn"));
    const QString messagePath = dir.filePath(QStringLiteral("message.txt"));
    int failures = 0;
    const auto run = [&](const QByteArray &name, qint64 fileBytes) {
        // Without this, a child that dies before writing its message would be reported with the
        // message of the case before.
        QFile::remove(messagePath);
        QElapsedTimer clock;
        clock.start();
        const pid_t child = fork();
        if (child == 0)
            readInChild(path, seconds, megabytes, messagePath);
        int status = 0;
        // wait4 fills in the usage of this one child. getrusage with RUSAGE_CHILDREN would give
        // the largest size among all children so far.
        rusage usage {};
        wait4(child, &status, 0, &usage);
        const qint64 ms = clock.elapsed();
        QByteArray outcome;
        // Exit codes 0 to 7 count as results of the reader, so a refused plan is a normal outcome
        // here and only a timeout or a crash adds to failures.
        if (WIFEXITED(status) && WEXITSTATUS(status) < 8)
            outcome = WEXITSTATUS(status) == PlanReadOk ? "read" : "refused";
        else
            outcome = WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM ? "over time" : "crashed";
        if (outcome != "read" && outcome != "refused")
            ++failures;
        QFile message(messagePath);
        const QByteArray text = message.open(QIODevice::ReadOnly) ? message.readAll() : QByteArray();
        // Linux gives ru_maxrss in kilobytes, hence the division by 1024, while the file size is
        // in bytes and is divided by 1 << 20.
        std::printf("%-32s %6.1f MB  %-9s %6lld ms %6ld MB  %s\n", name.constData(),
                    double(fileBytes) / (1 << 20), outcome.constData(),
                    static_cast<long long>(ms), usage.ru_maxrss / 1024, text.constData());
        std::fflush(stdout);
    };
    for (const HostileCase &hostile : hostileCases(hugeBytes)) {
        qint64 size = 0;
        {
            // The inner block closes the file, which writes out its buffer, and frees the bytes
            // before run forks the child that reads the path.
            const QByteArray bytes = hostile.make();
            size = bytes.size();
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return 2;
            file.write(bytes);
        }
        run(hostile.name, size);
    }
    // A file over the size any plan may have, sparse so it takes no disk.
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 2;
        file.write(mnhostile::plan(" <notes value=\"n\"/>\n"));
        file.resize(qint64(65) << 20);
        // Closed by hand because run is called inside this block, before the destructor would do
        // it.
        file.close();
        run("file of 65 MB", qint64(65) << 20);
    }
    return failures > 0 ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Must exist before any document is made, since Qt needs a GUI application for pixmaps and
    // fonts. Forked children inherit it and build none of their own.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("write-hostile") && args.size() > 2) {
        const QDir folder(args.at(2));
        const qint64 hugeMb = args.value(3, QStringLiteral("50")).toLongLong();
        for (const HostileCase &hostile : hostileCases(hugeMb << 20)) {
            QString name = QString::fromLatin1(hostile.name);
            // Turns each run of other characters into one hyphen, so "9 pictures of 4000 x 2000
            // (budget)" becomes "9-pictures-of-4000-x-2000-budget-.mn".
            name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
            QFile file(folder.filePath(name + QStringLiteral(".mn")));
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return 2;
            file.write(hostile.make());
        }
        return 0;
    }
    if (args.value(1) == QLatin1String("read")) {
        for (const QString &plan : args.mid(2)) {
            QElapsedTimer clock;
            // Started before the document is made, so the printed time includes setting up an
            // empty document. Each plan gets a new one and nothing carries over from the plan
            // before.
            clock.start();
            MNDocument doc;
            MNViewSettings viewSettings;
            bool differentVersion = false;
            bool alignment = false;
            QString message;
            const int result =
                    readPlanFile(doc, plan, viewSettings, differentVersion, alignment, &message);
            std::printf("%s: result %d, %lld ms, %d guests, %d tables %s\n", qPrintable(plan),
                        result, static_cast<long long>(clock.elapsed()), doc.guestCount(),
                        doc.tableCount(), qPrintable(message));
        }
        return 0;
    }
    if (args.value(1) == QLatin1String("hostile")) {
        // Drops Qt's own messages, in the children too since they inherit the handler, so warnings
        // about broken input do not mix with the report.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        const qint64 hugeMb = args.value(2, QStringLiteral("50")).toLongLong();
        return runHostile(hugeMb << 20, 120, 8192);
    }
    const int count = args.value(1, QStringLiteral("20000")).toInt();
    const quint32 seed = args.value(2, QStringLiteral("1")).toUInt();
    const int seconds = args.value(3, QStringLiteral("2")).toInt();
    const qint64 megabytes = args.value(4, QStringLiteral("1024")).toLongLong();
    const QString folder = args.value(5);

    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    const QList<QByteArray> seeds = seedPlans(folder);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.mn"));
    // Seeded after seedPlans, so random numbers used while building the seed plans have no
    // influence on the mutations.
    seedRandom(seed);

    // Indexed by the child's exit code; the size must match the test for codes below 8 in the
    // loop.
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
        // A copy, which detaches on the first change, so mutations never build up in the seed
        // plans from one input to the next.
        QByteArray bytes = seeds.at(mnmutate::draw(int(seeds.size())));
        const int changes = 1 + mnmutate::draw(4);
        for (int c = 0; c < changes; ++c)
            mnmutate::mutate(bytes);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 2;
        file.write(bytes);
        // Writes the buffered bytes to disk before the fork; the child opens the path itself.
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
        // A read can finish and still count as over time: with a limit of 2 s, one that took 2100
        // ms adds to both its result and timeouts. The totals can therefore exceed the number of
        // inputs. An exit code of 8 or more ends up under crashes.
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
            // Numbered by the loop index from 0 and written to the current folder, because the
            // temporary folder is deleted at the end. A later run overwrites files with the same
            // numbers.
            QFile keep(QStringLiteral("fuzz-failure-%1.mn").arg(i));
            if (keep.open(QIODevice::WriteOnly))
                keep.write(bytes);
        }
        // Progress goes to stderr, so stdout holds only the summary.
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
    // The exit status is 1 after any crash, timeout or memory failure, so a script can test it;
    // refused plans do not count.
    return crashes + timeouts + overMemory > 0 ? 1 : 0;
}
