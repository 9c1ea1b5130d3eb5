// The plan document: the two simple seat fillings, which seat the free guests
// in list order or at random without weighing candidate seatings.
#include "mndocument.h"

#include "mngaevent.h"
#include "mnguest.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mnusersettings.h"

#include <QCoreApplication>
#include <QSet>

void MNDocument::assignSeatsInListOrder(QObject *progressReceiver, const QList<MNGuest *> &guests)
{
    fillFreeSeats(progressReceiver, &guests);
}

void MNDocument::assignSeatsRandomly(QObject *progressReceiver)
{
    fillFreeSeats(progressReceiver, nullptr);
}

MNGuest *MNDocument::randomUnassignedGuest(bool vipFirst) const
{
    QList<MNGuest *> candidates;
    if (vipFirst)
        candidates = unassignedGuests(false, false, true);
    if (candidates.isEmpty())
        candidates = unassignedGuests(false, false, false);
    if (candidates.isEmpty())
        return nullptr;
    return candidates.at(randomIndex(int(candidates.size())));
}

void MNDocument::fillFreeSeats(QObject *progressReceiver, const QList<MNGuest *> *ordered)
{
    emit eventPrepareAutoLayout();
    beginSignalBlock();
    // Seeds only the first time: runs within the same second must not repeat
    // each other's seatings.
    seedRandom();

    // Only the locked guests keep their seats, so every seat not locked is free.
    for (MNTable *table : std::as_const(m_tables)) {
        const int seats = table->seatCount();
        for (int seat = 0; seat < seats; ++seat) {
            if (!isSeatLocked(table, seat))
                table->setGuest(nullptr, seat);
        }
    }
    invalidateSeatedGuestCount();

    const bool forceOrder = userSettings() && userSettings()->solverForceTableOrder();
    const QList<MNTable *> tableOrder =
            forceOrder ? filteredTables(true, false) : shuffled(m_tables);

    // The free guests in guest-list order; drawn ones leave both containers,
    // so a guest is never placed twice and each draw costs no rescan.
    QList<MNGuest *> freeGuests = unassignedGuests(false, false, false);
    QSet<MNGuest *> stillFree(freeGuests.cbegin(), freeGuests.cend());
    int remaining = int(freeGuests.size());
    qsizetype nextListed = 0;

    // The next guest for a free seat; null when no guest is left to place.
    const auto takeGuest = [&]() -> MNGuest * {
        if (ordered) {
            // Entries already placed, locked, barred by their RSVP state or
            // of another plan are passed over.
            while (nextListed < ordered->size()) {
                MNGuest *guest = ordered->at(nextListed++);
                if (stillFree.remove(guest))
                    return guest;
            }
            return nullptr;
        }
        if (freeGuests.isEmpty())
            return nullptr;
        MNGuest *guest = freeGuests.takeAt(randomIndex(int(freeGuests.size())));
        stillFree.remove(guest);
        return guest;
    };

    QList<GuestTableSeat> placements;
    bool guestsLeft = true;
    for (MNTable *table : tableOrder) {
        if (!guestsLeft || remaining <= 0)
            break;
        const int seatCount = table->seatCount();
        const int limit = qMin(seatCount, remaining);
        int placed = 0;
        QSet<int> taken;
        // Visits one seat: a seat not locked takes the next guest.
        const auto visit = [&](int seat) {
            if (seat < 0 || seat >= seatCount || taken.contains(seat) || isSeatLocked(table, seat))
                return;
            MNGuest *guest = takeGuest();
            if (!guest) {
                guestsLeft = false;
                return;
            }
            taken.insert(seat);
            placements.append(GuestTableSeat { guest, table, seat });
            ++placed;
            --remaining;
        };

        if (limit <= 0)
            continue;
        if (!ordered) {
            for (int seat = 0; seat < seatCount && placed < limit && guestsLeft; ++seat)
                visit(seat);
        } else if (table->hasSections()) {
            const bool clockwise = table->seatsNumberedClockwise();
            const int sections = int(table->sections().size());
            for (int section = 0; section < sections && placed < limit && guestsLeft; ++section) {
                int first = 0;
                int last = -1;
                table->seatRange(section, first, last);
                first = qMax(first, 0);
                last = qMin(last, seatCount - 1);
                const int count = last - first + 1;
                for (int l = 0; l < count && placed < limit && guestsLeft; ++l)
                    visit(clockwise ? first + l : last - l);
            }
        } else {
            const bool clockwise = table->seatsNumberedClockwise();
            for (int j = 0; j < seatCount && placed < limit && guestsLeft; ++j)
                visit(clockwise ? j : seatCount - 1 - j);
        }
    }

    // Every placement is on an empty seat, so one batch seats them all.
    if (!placements.isEmpty())
        seatGuests(placements, false, false);
    rescore();

    if (progressReceiver)
        QCoreApplication::postEvent(progressReceiver, new MNGAEvent(1, totalScore()));

    endSignalBlock();
    emit eventRefresh();
    emit eventModified();
}
