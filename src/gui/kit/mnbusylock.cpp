#include "mnbusylock.h"

#include "mnmessages.h"
#include "mnshellservices.h"

#include <QCoreApplication>

namespace {
// A count, not a flag: some entry points take a lock inside a running command.
int busyDepth = 0;
} // namespace

bool isApplicationBusy()
{
    return busyDepth > 0;
}

void showApplicationBusyMessage()
{
    showWarningMessage(QCoreApplication::translate(
                               "MNBusyLock", "The application is currently busy with another task.")
                               + QLatin1Char('\n')
                               + QCoreApplication::translate(
                                       "MNBusyLock", "Try again when the task has completed."),
                       QCoreApplication::translate("MNBusyLock", "OK"));
}

bool refuseIfBusy()
{
    if (!isApplicationBusy())
        return false;
    showApplicationBusyMessage();
    return true;
}

MNBusyLock::MNBusyLock()
{
    ++busyDepth;
}

MNBusyLock::~MNBusyLock()
{
    if (busyDepth > 0)
        --busyDepth;
}

MNCommandLock::MNCommandLock()
{
    if (!refuseIfBusy())
        m_lock.emplace();
}

MNCommandLock::~MNCommandLock()
{
    if (!m_lock)
        return;
    m_lock.reset();
    if (isApplicationBusy())
        return;
    if (MNShellServices *shell = shellServices())
        shell->dropUnchangedUndoCheckpoint();
}
