#include "mnshuffle.h"

#include "mndocument.h"
#include "mnguest.h"
#include "mntable.h"

#include <QCoreApplication>

#include <algorithm>

int shuffleTargetSeat(const MNDocument &doc, MNTable *table, int seat, int steps, bool clockwise)
{
    if (!table || steps <= 0)
        return seat;
    const int seats = table->seatCount();
    if (seat < 0 || seat >= seats)
        return seat;

    int unlocked = 0;
    for (int s = 0; s < seats; ++s) {
        if (!doc.isSeatLocked(table, s))
            ++unlocked;
    }
    // A full round over the open seats comes back to the start, so only the
    // remainder counts; without open seats there is nowhere to go.
    if (unlocked == 0)
        return seat;
    int remaining = steps % unlocked;
    if (remaining == 0 && doc.isSeatLocked(table, seat))
        remaining = unlocked;
    int target = seat;
    while (remaining > 0) {
        target = table->wrapSeatIndex(clockwise ? target + 1 : target - 1);
        if (!doc.isSeatLocked(table, target))
            --remaining;
    }
    return target;
}

QList<GuestTableSeat> shuffleMoves(const MNDocument &doc, const QList<MNGuest *> &guests, int steps,
                                   bool clockwise)
{
    struct Place
    {
        MNGuest *guest;
        MNTable *table;
        int seat;
        int target;
    };

    // Every target comes from the seating before any move.
    QList<Place> ordered;
    for (MNGuest *guest : guests) {
        MNTable *table = nullptr;
        int seat = -1;
        if (!doc.findGuest(guest, &table, &seat))
            continue;
        const Place place { guest, table, seat,
                            shuffleTargetSeat(doc, table, seat, steps, clockwise) };
        // In seat order along the direction, so that each swap hands the
        // displaced guest on towards the place left behind; at an equal index
        // (another table) the later guest goes first.
        auto at = std::find_if(ordered.begin(), ordered.end(), [&](const Place &other) {
            return clockwise ? other.seat >= seat : other.seat <= seat;
        });
        ordered.insert(at, place);
    }

    QList<GuestTableSeat> moves;
    for (const Place &place : std::as_const(ordered)) {
        if (place.target != place.seat)
            moves << GuestTableSeat { place.guest, place.table, place.target };
    }
    return moves;
}

int lockedGuestCount(const QList<MNGuest *> &guests)
{
    return int(std::count_if(guests.cbegin(), guests.cend(),
                             [](const MNGuest *guest) { return guest && guest->isLocked(); }));
}

QString lockedGuestsRefusal(int count)
{
    const QString first = count == 1
            ? QCoreApplication::translate("MNMainWinImpl", "1 selected guest is locked.")
            : QCoreApplication::translate("MNMainWinImpl", "%1 selected guests are locked.")
                      .arg(count);
    return first
            + QCoreApplication::translate("MNMainWinImpl", " Locked guests cannot be shuffled.");
}
