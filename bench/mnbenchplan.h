// Builds plans for the benchmarks: round tables of 10 on a grid 600 plan units
// apart (the tables beside each other are near, diagonal ones are not), nine
// in ten guests seated, a proximity or two per guest, groups of four and two
// Selection fields whose values have proximities.
#pragma once

#include "mncontact.h"
#include "mndocument.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnobject.h"
#include "mnpixmap.h"
#include "mnsystem.h"
#include "mntable.h"

#include <QPointF>
#include <QVariant>

#include <cmath>

inline void buildBenchPlan(MNDocument &doc, int guestCount)
{
    seedRandom(quint32(guestCount));
    doc.beginSignalBlock();

    const QStringList values = { QStringLiteral("North"), QStringLiteral("South"),
                                 QStringLiteral("East"), QStringLiteral("West") };
    QList<MNCustomGuestField> fields;
    for (int f = 0; f < 2; ++f) {
        MNCustomGuestField field(MNGuestProperty::Selection, QStringLiteral("Field %1").arg(f),
                                 values, QVariant(), QString(), 1.0, f);
        for (int v = 0; v < values.size(); ++v)
            field.setAffinity(v, v, 1);
        field.setAffinity(0, 1, 4);
        field.setAffinity(2, 3, 3);
        fields.append(field);
    }
    doc.setCustomFields(fields, {}, false);

    const int tableCount = (guestCount + 9) / 10;
    const int columns = int(std::ceil(std::sqrt(double(tableCount))));
    QList<MNTable *> tables;
    for (int t = 0; t < tableCount; ++t) {
        const QPointF position(1000 + 600 * (t % columns), 1000 + 600 * (t / columns));
        tables.append(doc.addTable(newObjectId(), MNTable::Circular,
                                   QStringLiteral("Table %1").arg(t + 1), 10, 0, 0, 0, {}, position,
                                   1.0, QString(), false, true, 0.0, 0.0, 0, false, QStringList(),
                                   1, true, false, true, MNGradient(), 0, 0));
    }

    MNGroup *group = nullptr;
    QList<MNGuest *> guests;
    for (int i = 0; i < guestCount; ++i) {
        if (i % 4 == 0)
            group = doc.addGroup(newObjectId(), MNGroupContact(),
                                 QStringLiteral("Group %1").arg(i / 4), QString());
        const QString first = QStringLiteral("Guest%1").arg(i);
        const QString last = QStringLiteral("Family%1").arg(i / 4);
        MNCustomValues values;
        values.setValue(fields.at(0), randomIndex(4));
        values.setValue(fields.at(1), randomIndex(4));
        guests.append(doc.addGuest(newObjectId(), false, first + QLatin1Char(' ') + last, QString(),
                                   first, last, QString(), QString(), 1 + randomIndex(2), 0, false,
                                   QString(), MNPixmap(), randomIndex(50) == 0,
                                   MNGuest::RsvpAccepted, QString(), MNGuestContact(), values,
                                   group, false));
    }

    // Wishes mostly between guests who sit at the same or a close table.
    const QList<int> levels = { 0, 1, 3, 4, 5 };
    for (int i = 0; i < guestCount; ++i) {
        const int wishes = 1 + randomIndex(2);
        for (int w = 0; w < wishes; ++w) {
            const int other = qBound(0, i - 30 + randomIndex(61), guestCount - 1);
            if (other != i)
                doc.setProximity(guests.at(i), guests.at(other),
                                 levels.at(randomIndex(int(levels.size()))), false, false);
        }
    }

    QList<GuestTableSeat> requests;
    for (int i = 0; i < guestCount; ++i) {
        if (i % 10 != 9)
            requests.append(GuestTableSeat { guests.at(i), tables.at(i / 10), i % 10 });
    }
    doc.seatGuests(requests, false, false);
    doc.endSignalBlock();
    doc.rescore();
}

// The last guest of the list who holds a seat; null when none does.
inline MNGuest *lastSeatedGuest(const MNDocument &doc)
{
    const QList<MNGuest *> &guests = doc.guests();
    for (auto it = guests.crbegin(); it != guests.crend(); ++it) {
        if ((*it)->table())
            return *it;
    }
    return nullptr;
}
