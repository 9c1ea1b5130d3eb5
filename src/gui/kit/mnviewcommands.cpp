#include "mnviewcommands.h"

#include "mndocument.h"
#include "mnmessages.h"

#include <QObject>

void unassignGuestsTellingLocked(MNDocument *document, const QList<MNGuest *> &guests, int locked)
{
    if (!guests.isEmpty())
        document->unassignGuests(guests, true, true);
    if (locked > 0)
        showWarningMessage(QObject::tr("%1 locked guest(s) not unassigned. You must unlock "
                                       "guests before unassigning.")
                                   .arg(locked),
                           QObject::tr("OK"));
}

void refuseProximityOfOneGuest()
{
    showCriticalMessage(QObject::tr("You must select at least 2 guests to set their proximity."),
                        QObject::tr("OK"));
}
