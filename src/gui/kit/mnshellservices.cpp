#include "mnshellservices.h"

#include <QApplication>
#include <QWidget>

void MNShellServices::addUndoCheckpointFor(const MNDocument *document, const QString &label)
{
    if (document && document == getDocument())
        addUndoCheckpoint(label);
}

QList<QAction *> MNShellServices::proximityActions() const
{
    QList<QAction *> actions;
    for (MNCommand command : { MNCommand::ProximityLoves, MNCommand::ProximityLikes,
                               MNCommand::ProximityCouples, MNCommand::ProximityNeutral,
                               MNCommand::ProximityDislikes, MNCommand::ProximityHates }) {
        if (QAction *action = commandAction(command))
            actions.append(action);
    }
    return actions;
}

bool MNShellServices::isDialogAvailable(MNShellDialog) const
{
    return false;
}

bool MNShellServices::editGuest(MNGuest *)
{
    return false;
}

bool MNShellServices::editGroup(MNGroup *)
{
    return false;
}

bool MNShellServices::editTable(MNTable *)
{
    return false;
}

bool MNShellServices::insertNewGuestIntoGroup(MNGroup *)
{
    return false;
}

bool MNShellServices::changeGroupOfGuests(const QList<MNGuest *> &)
{
    return false;
}

bool MNShellServices::runTableOrderDialog()
{
    return false;
}

bool MNShellServices::postDroppedData(const QMimeData *)
{
    return false;
}

MNShellServices *shellServices()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (auto *shell = dynamic_cast<MNShellServices *>(window))
            return shell;
    }
    return nullptr;
}
