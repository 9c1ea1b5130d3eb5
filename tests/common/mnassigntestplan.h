// Small plans for the seat-assignment tests: round tables whose seats are
// written as one letter per seat ("AB-D": A on 0, B on 1, 2 empty, D on 3),
// each letter a guest with that first name.
#pragma once

#include "mncontact.h"
#include "mndocument.h"
#include "mngradient.h"
#include "mnguest.h"
#include "mnobject.h"
#include "mnpixmap.h"
#include "mnplanbuilder.h"
#include "mntable.h"

#include <QPointF>
#include <QString>

inline MNTable *addRoundTable(MNDocument &doc, int seats, const QPointF &position, bool vip = false)
{
    return MNPlanBuilder(doc)
            .table(QStringLiteral("T%1").arg(doc.tableCount() + 1), seats)
            .id(newObjectId())
            .at(position)
            .z(1.0)
            .vip(vip)
            .add();
}

inline MNGuest *addNamedGuest(MNDocument &doc, const QString &name, bool vip = false,
                              int rsvp = MNGuest::RsvpAccepted, bool locked = false)
{
    return MNPlanBuilder(doc)
            .guest(name, QStringLiteral("X"))
            .id(newObjectId())
            .displayName(name)
            .gender(1)
            .locked(locked)
            .vip(vip)
            .rsvp(rsvp)
            .add();
}

// Seats the letters of layout on the table, adding the guests they name.
inline void seatLayout(MNDocument &doc, MNTable *table, const QString &layout)
{
    for (int seat = 0; seat < layout.size(); ++seat) {
        if (layout.at(seat) == QLatin1Char('-'))
            continue;
        MNGuest *guest = addNamedGuest(doc, QString(layout.at(seat)));
        doc.assignGuest(guest, table, seat, false, false);
    }
}

inline MNGuest *guestNamed(const MNDocument &doc, const QString &first)
{
    for (MNGuest *guest : doc.guests()) {
        if (guest->firstName() == first)
            return guest;
    }
    return nullptr;
}

inline QString layoutOf(const MNTable *table)
{
    QString text;
    for (int seat = 0; seat < table->seatCount(); ++seat) {
        const MNGuest *guest = table->guest(seat);
        text += guest ? guest->firstName() : QStringLiteral("-");
    }
    return text;
}
