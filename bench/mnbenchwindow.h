// The main window the GUI benchmarks drive, and the settings it starts
// under: no start-up page, question or backup check in the way.
#pragma once

#include "mnbenchmain.h"
#include "mnbenchplan.h"
#include "mndocument.h"
#include "mnmainwinimpl.h"
#include "mnplanwriter.h"
#include "mnviewsettings.h"

#include <QCoreApplication>
#include <QHash>
#include <QSize>
#include <QTemporaryDir>

#include <functional>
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

// Plan files a benchmark opens, each written once per key: a bench plan of
// the size, shaped by the caller, saved with the view state the caller
// gives. The run's clean-up resets the holder before the settings go.
class MNBenchPlanFiles
{
public:
    using Shape = std::function<void(MNDocument &, MNViewSettings &)>;

    QString path(const QString &key, int guestCount, const Shape &shape)
    {
        const auto found = m_files.constFind(key);
        if (found != m_files.cend())
            return *found;
        if (!m_dir)
            m_dir = std::make_unique<QTemporaryDir>();
        MNDocument plan;
        buildBenchPlan(plan, guestCount);
        MNViewSettings view;
        shape(plan, view);
        const QString file = m_dir->filePath(QStringLiteral("plan %1.mn").arg(m_files.size()));
        writePlanFile(plan, file, view, true, QStringLiteral("bench"));
        m_files.insert(key, file);
        return file;
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QHash<QString, QString> m_files;
};
