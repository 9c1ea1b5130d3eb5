/*
 * Starts desktop programs without waiting for them and turns their end into one answer for the
 * caller. Both open functions answer through a direct call, before they return, when a test hook
 * is set or xdg-open is not found; otherwise runDesktopHelper answers later from the event loop. A
 * caller must therefore cope with `done` running either way.
 */
#include "mndesktopopen.h"

#include "mnweblinks.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <memory>

namespace {

std::function<bool(const QString &)> s_openLocalFileHook;
// Raised just before a start and lowered once in report(), also when the asking object is gone by
// then.
int s_runningHelpers = 0;

QString xdgOpenProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
}

} // namespace

void runDesktopHelper(const QString &program, const QStringList &arguments, QObject *context,
                      std::function<void(int exitCode)> done)
{
    // No parent: the helper may outlive the window that asked for it (a
    // viewer opened by xdg-open runs until the user closes it), and a
    // QProcess destroyed at exit would kill it.
    auto *process = new QProcess;
    process->setProgram(program);
    process->setArguments(arguments);
    // With the null device on all three channels the helper shares no pipe with us that could fill
    // up or break once this program has quit.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QPointer<QObject> guard(context);
    // Both connections below hold their own copy of report, so the flag is shared on the heap:
    // whichever signal comes first answers, and a second one changes nothing.
    auto reported = std::make_shared<bool>(false);
    // The count and the process are settled even without a live context; only `done` depends on
    // it. A null context counts as gone. deleteLater() is needed because this runs inside a signal
    // of the process itself.
    const auto report = [guard, reported, done, process](int exitCode) {
        if (*reported)
            return;
        *reported = true;
        --s_runningHelpers;
        process->deleteLater();
        if (guard && done)
            done(exitCode);
    };
    QObject::connect(process, &QProcess::finished, process,
                     [process, report](int exitCode, QProcess::ExitStatus status) {
                         Q_UNUSED(process)
                         report(status == QProcess::NormalExit ? exitCode : -1);
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [report](QProcess::ProcessError error) {
                         // A crash is followed by finished(); the rest end here.
                         if (error == QProcess::FailedToStart)
                             report(-1);
                     });
    // Counted, and the signals connected, before start(), which may report a failure while it is
    // still running.
    ++s_runningHelpers;
    process->start(QIODevice::NotOpen);
}

int runningDesktopHelpers()
{
    return s_runningHelpers;
}

void openUrlThen(const QString &address, QObject *context, std::function<void(bool opened)> done)
{
    const QString program = xdgOpenProgram();
    if (isOpenUrlTestHookSet() || program.isEmpty()) {
        const bool opened = openUrl(address);
        if (done)
            done(opened);
        return;
    }
    // Spaces and non-ASCII letters become percent escapes (a space turns into %20), while escapes
    // already in the address stay as they are.
    const QString encoded = QUrl(address, QUrl::TolerantMode).toString(QUrl::FullyEncoded);
    runDesktopHelper(program, { encoded }, context,
                     [done](int exitCode) {
                         if (done)
                             done(exitCode == 0);
                     });
}

void openLocalFileThen(const QString &path, QObject *context,
                       std::function<void(bool opened)> done)
{
    if (s_openLocalFileHook) {
        const bool opened = s_openLocalFileHook(path);
        if (done)
            done(opened);
        return;
    }
    const QString program = xdgOpenProgram();
    if (program.isEmpty()) {
        // fromLocalFile() keeps a "#" or "?" in a file name as part of the path, where parsing the
        // text as an address would cut it there.
        const bool opened = QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        if (done)
            done(opened);
        return;
    }
    // An absolute path starts with "/", so a file named like an option, such as "-x", is not taken
    // for one.
    runDesktopHelper(program, { QFileInfo(path).absoluteFilePath() }, context,
                     [done](int exitCode) {
                         if (done)
                             done(exitCode == 0);
                     });
}

void setOpenLocalFileTestHook(std::function<bool(const QString &path)> hook)
{
    s_openLocalFileHook = std::move(hook);
}
