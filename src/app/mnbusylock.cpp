/*
 * Counts nested busy periods: each lock object raises the count and its destructor lowers it, so
 * the application stays busy until the outermost lock ends, and a refused action can show the
 * message.
 */
#include "mnbusylock.h"

#include "mnmessages.h"

#include <QCoreApplication>

namespace {
int busyDepth = 0;
}

bool isApplicationBusy()
{
    return busyDepth > 0;
}

void showApplicationBusyMessage()
{
    showWarningMessage(QCoreApplication::translate("MNBusyLock",
                                                   "The application is currently busy with another task.")
                       + QLatin1Char('\n')
                       + QCoreApplication::translate("MNBusyLock", "Try again when the task has completed."));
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
