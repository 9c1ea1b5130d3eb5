// The main window the GUI benchmarks drive, and the settings it starts
// under: no start-up page, question or backup check in the way.
#pragma once

#include "mnbenchmain.h"
#include "mnmainwinimpl.h"

#include <QCoreApplication>
#include <QSize>

#include <memory>

// Made in holder on first use: initialised and shown at size. The run's
// clean-up resets holder before the settings go.
inline MNMainWinImpl &shownBenchWindow(std::unique_ptr<MNMainWinImpl> &holder,
                                       const QSize &size = QSize(1400, 900))
{
    if (!holder) {
        holder = std::make_unique<MNMainWinImpl>();
        holder->initialise();
        holder->resize(size);
        holder->show();
        QCoreApplication::processEvents();
    }
    return *holder;
}

inline void quietWindowStart(MNBenchEnvironment &environment)
{
    environment.settings.setShowGettingStarted(false);
    environment.settings.setRecentShowAtStart(0);
    environment.settings.setBackupCheckAtStartup(false);
}
