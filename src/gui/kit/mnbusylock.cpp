#include "mnbusylock.h"

#include "mnmessages.h"
#include "mnshellservices.h"
#include "mnwidgethelpers.h"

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
    // Typing left in a box or a list cell is a change of its own, before
    // the command (and before it is refused as busy).
    if (busyDepth == 0)
        finishTypingInProgress();
    if (busyDepth++ == 0) {
        if (MNShellServices *shell = shellServices()) {
            shell->beginPlanCommand();
            m_command = true;
        }
    }
}

MNBusyLock::~MNBusyLock()
{
    if (busyDepth > 0)
        --busyDepth;
    // Asked again: the window may have gone meanwhile.
    if (m_command) {
        if (MNShellServices *shell = shellServices())
            shell->endPlanCommand();
    }
}

MNPlanCommandScope::MNPlanCommandScope()
{
    if (MNShellServices *shell = shellServices()) {
        shell->beginPlanCommand();
        m_begun = true;
    }
}

MNPlanCommandScope::~MNPlanCommandScope()
{
    if (!m_begun)
        return;
    if (MNShellServices *shell = shellServices())
        shell->endPlanCommand();
}

MNCommandLock::MNCommandLock()
{
    if (!refuseIfBusy())
        m_lock.emplace();
}

MNCommandLock::~MNCommandLock() = default;
