// Hand-offs to the desktop's helpers (xdg-open, xdg-email) that report how
// they ended. A helper that starts is not yet a success: with no program set
// up for the address or file it exits with a failure code, which the caller
// must tell the user about. The window never waits for a helper.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// Runs the program with its arguments (no shell line) and calls `done` with
// its exit code once it ends, or -1 when it could not be started. `done` is
// not called when `context` is gone by then. A helper still running when the
// program quits is left to run.
void runDesktopHelper(const QString &program, const QStringList &arguments, QObject *context,
                      std::function<void(int exitCode)> done);

// Helpers started and not yet answered.
int runningDesktopHelpers();

// Opens a web or mailto address with the desktop (xdg-open when installed);
// `done` gets whether it was opened. The address hook of mnweblinks.h stands
// in for the desktop in tests.
void openUrlThen(const QString &address, QObject *context, std::function<void(bool opened)> done);

// Opens a local file or folder with its application; `done` gets whether it
// was opened.
void openLocalFileThen(const QString &path, QObject *context,
                       std::function<void(bool opened)> done);
// Tests see the paths instead of the desktop; null restores it. The hook's
// result stands for whether the file was opened.
void setOpenLocalFileTestHook(std::function<bool(const QString &path)> hook);
