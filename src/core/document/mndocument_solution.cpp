// The plan document: changes of many seats at once, below the per-guest seat
// operations: taking over a candidate seating and resizing a table's seats.
#include "mndocument.h"

#include "mnguest.h"
#include "mntable.h"

void MNDocument::applySeatingSolution(MNSeating *solution, bool recordChanges)
{
    if (!solution || solution == this)
        return;

    // Take every movable guest off its seat; locked guests stay.
    QHash<MNGuest *, TableSeat> oldSeats;
    oldSeats.reserve(m_guests.size());
    for (MNTable *table : std::as_const(m_tables)) {
        const int seats = table->seatCount();
        for (int seat = 0; seat < seats; ++seat) {
            MNGuest *guest = table->guest(seat);
            if (guest && !guest->isLocked()) {
                oldSeats.insert(guest, TableSeat { table, seat });
                table->setGuest(nullptr, seat);
            }
        }
    }

    // Seat the candidate's guests on the seats left empty. When the candidate
    // disagrees with a locked guest's seat, or names a guest that is seated
    // already (a locked guest, or one it names twice), its scores no longer
    // describe the plan.
    const QSet<const MNGuest *> ownGuests(m_guests.cbegin(), m_guests.cend());
    QHash<MNGuest *, TableSeat> newSeats;
    newSeats.reserve(m_guests.size());
    bool conflict = false;
    for (MNTable *table : std::as_const(m_tables)) {
        const int seats = table->seatCount();
        for (int seat = 0; seat < seats; ++seat) {
            MNGuest *wanted = nullptr;
            if (!solution->guestAtSeat(table, seat, &wanted))
                wanted = nullptr;
            if (MNGuest *locked = table->guest(seat)) {
                if (wanted != locked)
                    conflict = true;
                continue;
            }
            if (!wanted)
                continue;
            if (wanted->table() || !ownGuests.contains(wanted)) {
                conflict = true;
                continue;
            }
            newSeats.insert(wanted, TableSeat { table, seat });
            table->setGuest(wanted, seat);
        }
    }

    if (recordChanges) {
        m_assignmentChanges.clear();
        for (MNGuest *guest : std::as_const(m_guests)) {
            const TableSeat from = oldSeats.value(guest);
            const TableSeat to = newSeats.value(guest);
            if (!(from == to))
                m_assignmentChanges << AssignmentChange { guest, from, to };
        }
    }

    invalidateSeatedGuestCount();
    // The candidate's scores describe the seating just copied, unless a locked
    // seat conflicted. An application without recording is the last one of a
    // search, so the score shown afterwards is rescored, as the candidate may
    // have been scored under the search's own switches.
    if (conflict || !recordChanges) {
        rescore();
    } else {
        const MNSeating &source = *solution;
        m_score = source.score();
        m_seatScoreVectors = source.seatScoreVectors();
        m_tableScores = source.tableScores();
    }
}

void MNDocument::resizeTableSeats(MNTable *table, int newCount, bool rescore, bool notify)
{
    if (!table || newCount < 0 || !m_tables.contains(table))
        return;

    QList<MNGuest *> changedGuests;
    const int oldCount = table->seatCount();
    if (newCount < oldCount) {
        if (packGuestsIntoSeats(table, newCount) && newCount > 0) {
            for (int seat = 0; seat < newCount; ++seat) {
                if (MNGuest *guest = table->guest(seat))
                    changedGuests << guest;
            }
        }
        // Guests on the seats that go lose them.
        for (int seat = oldCount - 1; seat >= newCount; --seat) {
            MNGuest *guest = table->guest(seat);
            if (guest && !changedGuests.contains(guest))
                changedGuests << guest;
        }
    }
    table->setSeatCount(newCount);
    if (newCount != oldCount)
        invalidateSeatedGuestCount();

    auto vectors = m_seatScoreVectors.find(table);
    if (vectors == m_seatScoreVectors.end())
        m_seatScoreVectors.insert(table, QList<MNSeatScoreVector>(newCount, MNSeatScoreVector {}));
    else
        vectors->resize(newCount, MNSeatScoreVector {});

    if (rescore)
        rescoreSeatChanges({ table });
    if (notify) {
        emit eventEditTables({ table });
        if (!changedGuests.isEmpty())
            emit eventEditGuests(changedGuests);
        emit eventModified();
    }
}
