// Counting, listing and picking over any seating: the live plan and the
// assignment's candidates answer alike.
#include "mnseating.h"

#include "mngroup.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnseats.h"
#include "mnsortedguestlist.h"
#include "mnsystem.h"
#include "mntable.h"

#include <QVariant>

namespace {

// The seats of the table or section, clamped to the table's seats; false when
// there are none.
bool seatRangeOf(const MNTable *table, int section, int &first, int &last)
{
    // A null table or one without seats leaves first and last as the caller set them, which is why
    // callers start them at 0 and -1, an empty range.
    if (!table || table->seatCount() <= 0)
        return false;
    table->seatRange(section, first, last);
    // The section's range is cut to seats the table has: on a table of 10 seats, 8 to 12 becomes 8
    // to 9. A section wholly beyond the table, say 12 to 15, becomes 12 to 9 and counts as having
    // no seats.
    first = qMax(first, 0);
    last = qMin(last, table->seatCount() - 1);
    return first <= last;
}

} // namespace

QList<MNTable *> MNSeating::filteredTables(bool withSeatsOnly, bool occupiedOnly) const
{
    const QList<MNTable *> tables = tableList();
    // With neither flag set, tables without seats stay in the list.
    if (!withSeatsOnly && !occupiedOnly)
        return tables;
    QList<MNTable *> result;
    for (MNTable *table : tables) {
        if (withSeatsOnly && table->seatCount() == 0)
            continue;
        // A table without seats has no occupied seat either, so occupiedOnly alone also drops it.
        if (occupiedOnly && occupiedSeatCount(table) == 0)
            continue;
        result.append(table);
    }
    return result;
}

// Works from the guest list and never asks for a seat, so seated and unseated guests both qualify.
QList<MNGuest *> MNSeating::movableGuests(bool vipOnly) const
{
    QList<MNGuest *> result;
    const QList<MNGuest *> guests = guestList();
    for (MNGuest *guest : guests) {
        if (isMovableGuest(guest) && (!vipOnly || guest->isVip()))
            result.append(guest);
    }
    return result;
}

int MNSeating::movableGuestCount(bool vipOnly) const
{
    int count = 0;
    const QList<MNGuest *> guests = guestList();
    for (const MNGuest *guest : guests) {
        if (isMovableGuest(guest) && (!vipOnly || guest->isVip()))
            ++count;
    }
    return count;
}

QList<MNGuest *> MNSeating::movableGuestsAtTable(MNTable *table, bool vipOnly) const
{
    QList<MNGuest *> result;
    const int seats = table ? table->seatCount() : 0;
    for (int seat = 0; seat < seats; ++seat) {
        MNGuest *guest = nullptr;
        if (guestAtSeat(table, seat, &guest) && isMovableGuest(guest)
            && (!vipOnly || guest->isVip()))
            result.append(guest);
    }
    return result;
}

// Counts the list itself, so the number and the list cannot disagree about who is movable.
int MNSeating::movableGuestCountAtTable(MNTable *table, bool vipOnly) const
{
    return int(movableGuestsAtTable(table, vipOnly).size());
}

QList<MNGuest *> MNSeating::assignedGuests() const
{
    QList<MNGuest *> result;
    const QList<MNGuest *> guests = guestList();
    for (MNGuest *guest : guests) {
        if (findGuest(guest))
            result.append(guest);
    }
    return result;
}

int MNSeating::assignedGuestCount() const
{
    int count = 0;
    const QList<MNGuest *> guests = guestList();
    for (const MNGuest *guest : guests) {
        if (findGuest(guest))
            ++count;
    }
    return count;
}

// Only the lock is tested here. A seated guest whose RSVP state no longer allows a seat still
// counts, although isMovableGuest would refuse that guest.
int MNSeating::unlockedAssignedGuestCount() const
{
    int count = 0;
    const QList<MNGuest *> guests = guestList();
    for (const MNGuest *guest : guests) {
        if (guest && !guest->isLocked() && findGuest(guest))
            ++count;
    }
    return count;
}

QList<MNGuest *> MNSeating::unassignedGuests(bool includeLocked, bool includeRsvpBarred,
                                             bool vipOnly) const
{
    QList<MNGuest *> result;
    const QList<MNGuest *> guests = guestList();
    for (MNGuest *guest : guests) {
        if (!guest || findGuest(guest))
            continue;
        // The two include flags each lift one bar and vipOnly adds one. A guest who is both locked
        // and barred by RSVP is listed only when both include flags are set.
        if ((!includeLocked && guest->isLocked())
            || (!includeRsvpBarred && !isAssignableByRsvp(guest)) || (vipOnly && !guest->isVip()))
            continue;
        result.append(guest);
    }
    return result;
}

QList<MNGuest *> MNSeating::guestsAtTable(MNTable *table, int order, int section) const
{
    QList<MNGuest *> result;
    int first = 0;
    int last = -1;
    // An unknown order is refused before any seat is read, so the default branch of the switch
    // below is reached by order 3 alone.
    if (order < 0 || order > 3 || !seatRangeOf(table, section, first, last))
        return result;
    switch (order) {
    case 0: {
        // The table supplies the seats in label order for the section; this seating supplies only
        // the occupants. The same table can therefore list different guests for the plan and for a
        // candidate.
        const QList<MNSeatIndexAndName> seats = table->seatIndexesAndNames(true, section);
        for (const MNSeatIndexAndName &seat : seats) {
            MNGuest *guest = nullptr;
            if (guestAtSeat(table, seat.seatIndex(), &guest) && guest)
                result.append(guest);
        }
        break;
    }
    case 1:
    case 2: {
        // Both name orders share one sorted list; the second argument is what puts VIPs first for
        // order 2. Each guest goes to its place on insertion, so the order in which the seats are
        // walked is not the order of the result.
        MNSortedGuestList sorted(1, order == 2);
        for (int seat = first; seat <= last; ++seat) {
            MNGuest *guest = nullptr;
            if (guestAtSeat(table, seat, &guest) && guest)
                sorted.insertSorted(guest);
        }
        result = sorted.guests;
        break;
    }
    default:
        for (int seat = first; seat <= last; ++seat) {
            MNGuest *guest = nullptr;
            if (guestAtSeat(table, seat, &guest) && guest)
                result.append(guest);
        }
        break;
    }
    return result;
}

MNGuest *MNSeating::memberOfGroup(MNGroup *group, int index) const
{
    if (!group)
        return nullptr;
    // value() gives the null default for a negative index as well as for one past the end.
    return group->guests().value(index, nullptr);
}

int MNSeating::occupiedSeatCount(MNTable *table, int section) const
{
    int first = 0;
    int last = -1;
    if (!seatRangeOf(table, section, first, last))
        return 0;
    int count = 0;
    for (int seat = first; seat <= last; ++seat) {
        if (guestAtSeat(table, seat))
            ++count;
    }
    return count;
}

int MNSeating::freeSeatCount(MNTable *table, int section) const
{
    int first = 0;
    int last = -1;
    if (!seatRangeOf(table, section, first, last))
        return 0;
    // Both ends of the range belong to it, hence the + 1: seats 4 to 7 with three guests leave 7 -
    // 4 + 1 - 3 = 1 free. occupiedSeatCount clamps the section in the same way, so the result
    // cannot fall below zero.
    return last - first + 1 - occupiedSeatCount(table, section);
}

int MNSeating::totalFreeSeatCount() const
{
    int count = 0;
    const QList<MNTable *> tables = tableList();
    for (MNTable *table : tables)
        count += freeSeatCount(table);
    return count;
}

int MNSeating::unlockedSeatCount(MNTable *table) const
{
    const int seats = table ? table->seatCount() : 0;
    int count = 0;
    for (int seat = 0; seat < seats; ++seat) {
        // Empty seats pass this test too. A table of 10 seats with six guests, two of them locked,
        // gives 8.
        if (!isSeatLocked(table, seat))
            ++count;
    }
    return count;
}

int MNSeating::totalUnlockedSeatCount() const
{
    int count = 0;
    const QList<MNTable *> tables = tableList();
    for (MNTable *table : tables)
        count += unlockedSeatCount(table);
    return count;
}

int MNSeating::arrivedGuestCount(MNTable *table, int section) const
{
    int first = 0;
    int last = -1;
    if (!seatRangeOf(table, section, first, last))
        return 0;
    int count = 0;
    for (int seat = first; seat <= last; ++seat) {
        MNGuest *guest = nullptr;
        if (guestAtSeat(table, seat, &guest) && guest && guest->rsvp() == MNGuest::RsvpArrived)
            ++count;
    }
    return count;
}

int MNSeating::notArrivedGuestCount(MNTable *table, int section) const
{
    // Every occupant not in the RsvpArrived state falls in this count, whatever the state is. Both
    // terms cover the same seats, so the two counts add up to the occupied seats.
    return occupiedSeatCount(table, section) - arrivedGuestCount(table, section);
}

bool MNSeating::isSeatLocked(MNTable *table, int seat) const
{
    MNGuest *guest = nullptr;
    // An empty seat is not locked, and neither is a seat of a null table.
    return table && guestAtSeat(table, seat, &guest) && guest && guest->isLocked();
}

bool MNSeating::tableHasLockedGuest(MNTable *table) const
{
    const int seats = table ? table->seatCount() : 0;
    for (int seat = 0; seat < seats; ++seat) {
        if (isSeatLocked(table, seat))
            return true;
    }
    return false;
}

bool MNSeating::allGuestsAtTableLocked(MNTable *table) const
{
    const int seats = table ? table->seatCount() : 0;
    bool anyGuest = false;
    for (int seat = 0; seat < seats; ++seat) {
        MNGuest *guest = nullptr;
        if (!guestAtSeat(table, seat, &guest) || !guest)
            continue;
        if (!guest->isLocked())
            return false;
        // Remembers that a locked guest was seen. Without it a table with nobody seated would pass
        // the loop and be reported as fully locked.
        anyGuest = true;
    }
    return anyGuest;
}

int MNSeating::firstEmptySeat(MNTable *table) const
{
    const int seats = table ? table->seatCount() : 0;
    for (int seat = 0; seat < seats; ++seat) {
        if (!guestAtSeat(table, seat))
            return seat;
    }
    return -1;
}

bool MNSeating::hasVipTable() const
{
    const QList<MNTable *> tables = tableList();
    for (const MNTable *table : tables) {
        // The table's own flag decides; whether a VIP, or anyone at all, sits there plays no part.
        if (table->isVipTable())
            return true;
    }
    return false;
}

bool MNSeating::areNextToEachOther(MNGuest *guest1, MNGuest *guest2) const
{
    MNTable *table1 = nullptr;
    MNTable *table2 = nullptr;
    int seat1 = -1;
    int seat2 = -1;
    if (!findGuest(guest1, &table1, &seat1) || !findGuest(guest2, &table2, &seat2))
        return false;
    // The tables are compared first because seat numbers from two different tables cannot be
    // related. Within one table the geometry decides, using the chair size of this seating.
    return table1 && table1 == table2 && table1->seatsAreNextTo(seat1, seat2, chairSize());
}

QList<MNTable *> MNSeating::shuffled(const QList<MNTable *> &tables) const
{
    QList<MNTable *> remaining = tables;
    QList<MNTable *> result;
    result.reserve(remaining.size());
    while (!remaining.isEmpty()) {
        // Draws one of the tables still left, so each pass shortens the list. randomIndex has to
        // stay within 0 to size - 1, since at() needs a valid index.
        MNTable *table = remaining.at(randomIndex(int(remaining.size())));
        result.append(table);
        // Removes every occurrence, so a table given twice comes out once and the result can be
        // shorter than the input.
        remaining.removeAll(table);
    }
    return result;
}

QList<MNTable *> MNSeating::tablesInFillOrder(bool vipFirst, bool lockedFirst) const
{
    const QList<MNTable *> order = shuffled(tableList());
    if (!vipFirst && !lockedFirst)
        return order;
    QList<MNTable *> ranks[4];
    for (MNTable *table : order) {
        // The VIP flag weighs 2 and a locked guest 1, so a VIP table without locked guests (2)
        // goes before an ordinary table with one (1), and a table with both (3) leads. A wish that
        // was not asked for adds nothing.
        int rank = vipFirst && table->isVipTable() ? 2 : 0;
        if (lockedFirst && tableHasLockedGuest(table))
            rank += 1;
        ranks[rank].append(table);
    }
    // Tables were appended in shuffled order, so the order within each rank stays random.
    return ranks[3] + ranks[2] + ranks[1] + ranks[0];
}

QList<MNTable *> MNSeating::tablesInWalkOrder() const
{
    // The walk starts at the first table in fill order, so a VIP table with a locked guest is the
    // start when there is one. After that only distance counts, and the fill order merely settles
    // near ties.
    QList<MNTable *> remaining = tablesInFillOrder(true, true);
    QList<MNTable *> result;
    if (remaining.isEmpty())
        return result;
    result.reserve(remaining.size());
    int current = 0;
    for (;;) {
        // Taking the table out shifts the later ones down, so current is valid only for this call
        // and is searched afresh below.
        MNTable *table = remaining.takeAt(current);
        result.append(table);
        if (remaining.isEmpty())
            break;
        const QPointF from = table->position();
        current = 0;
        double best = -1.0;
        for (int i = 0; i < remaining.size(); ++i) {
            const QPointF d = remaining.at(i)->position() - from;
            // Squared distance is enough for comparing. The margin below is therefore in squared
            // units too: with 100 as the best so far, 99.995 does not replace it but 99.98 does.
            const double distance = d.x() * d.x() + d.y() * d.y();
            // A later table must be clearly nearer to replace an earlier one.
            if (best < 0.0 || distance < best - 0.01) {
                best = distance;
                current = i;
            }
        }
    }
    return result;
}

QList<int> MNSeating::seatsForPlacing(MNTable *table, int count, int start) const
{
    QList<int> result;
    const int seats = table ? table->seatCount() : 0;
    // A start beyond the last seat gives nothing rather than wrapping; a negative start asks for
    // the search below.
    if (seats <= 0 || count <= 0 || start >= seats)
        return result;

    if (start < 0) {
        // The seat that opens the longest run of empty seats round the table.
        QList<bool> empty(seats);
        int occupied = -1;
        for (int seat = 0; seat < seats; ++seat) {
            empty[seat] = !guestAtSeat(table, seat);
            if (!empty.at(seat))
                occupied = seat;
        }
        // Stays at seat 0 when the table is entirely empty, or when it is full and no run exists.
        start = 0;
        if (occupied >= 0) {
            // The occupied seat where the walk begins keeps its 0, the base from which the first
            // step counts.
            QList<int> run(seats, 0);
            // Walk backwards round the table from an occupied seat, so each
            // run is one more than the run of the seat after it.
            for (int step = 1; step < seats; ++step) {
                // Adding seats keeps the left side positive, as % would otherwise give a negative
                // index. With 8 seats and guests on 2 and 5 the walk starts from 5: seats 4 and 3
                // get runs 1 and 2, seat 2 gets 0, then seats 1, 0, 7 and 6 get 1, 2, 3 and 4.
                // Seat 6 opens the longest run, which passes over the end of the numbering.
                const int seat = (occupied - step + seats) % seats;
                run[seat] = empty.at(seat) ? run.at((seat + 1) % seats) + 1 : 0;
            }
            int longest = 0;
            for (int seat = 0; seat < seats; ++seat) {
                // The strict comparison leaves equal runs to the lowest seat number.
                if (run.at(seat) > longest) {
                    longest = run.at(seat);
                    start = seat;
                }
            }
        }
    }

    // One turn round the table at most, so no seat is offered twice and fewer than count may come
    // back. Starting at 6 of 8 with count 5 gives 6, 7, 0, 1 and then 2, if the guest on 2 is not
    // locked.
    for (int step = 0; step < seats && result.size() < count; ++step) {
        const int seat = (start + step) % seats;
        if (!isSeatLocked(table, seat))
            result.append(seat);
    }
    return result;
}

bool MNSeating::packGuestsIntoSeats(MNTable *table, int seatLimit)
{
    const int seats = table ? table->seatCount() : 0;
    if (seats <= 0)
        return false;
    // The limit cannot be less than the number of guests, or they could never all fit below it.
    const int limit = qMax(seatLimit, occupiedSeatCount(table));
    bool moved = false;
    for (;;) {
        int first = -1;
        int last = -1;
        for (int seat = 0; seat < seats; ++seat) {
            if (guestAtSeat(table, seat))
                last = seat;
            else if (first < 0)
                first = seat;
        }
        // Stops as soon as the last guest sits below the limit, so gaps may remain. With guests on
        // 0, 3 and 6 and limit 4 the rounds give 0, 2, 5, then 0, 1, 4, then 0, 1, 3, where seat 2
        // stays empty.
        if (first < 0 || last < 0 || first >= limit || last < limit)
            break;
        // Moves every guest beyond the first gap down by one seat. Going upwards matters: each
        // target is either the gap or a seat just vacated or already empty, so nobody is
        // overwritten. Each round brings the last occupied seat down by one, which ends the outer
        // loop.
        for (int seat = first; seat < last; ++seat) {
            MNGuest *guest = nullptr;
            if (guestAtSeat(table, seat + 1, &guest) && guest) {
                // The old seat is cleared before the new one is filled, so the guest is never on
                // two seats at once. setOccupant does no scoring, so the table's scores are out of
                // date until the caller rescores.
                setOccupant(table, seat + 1, nullptr);
                setOccupant(table, seat, guest);
                moved = true;
            }
        }
    }
    return moved;
}

QSet<MNGuestPair> MNSeating::seatedPairsWithProximity(int level, bool withCustomFields,
                                                      bool restrictToGuests,
                                                      const QSet<MNGuest *> &guests) const
{
    QSet<MNGuestPair> result;
    // One member of the pair is enough. An empty set with restrictToGuests set admits no pair.
    auto admits = [&](MNGuest *a, MNGuest *b) {
        return !restrictToGuests || guests.contains(a) || guests.contains(b);
    };

    const MNProximityTable stored = proximities();
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        if (it.value() != level)
            continue;
        MNGuest *a = it.key().first;
        MNGuest *b = it.key().second;
        // Both guests need a seat, but not at the same table. The pair is put in pointer order so
        // that it equals the same pair found through a custom field below.
        if (admits(a, b) && findGuest(a) && findGuest(b))
            result.insert(a < b ? MNGuestPair(a, b) : MNGuestPair(b, a));
    }

    if (!withCustomFields || !hasCustomFieldProximities())
        return result;

    const QList<MNGuest *> seated = assignedGuests();
    const QList<MNCustomGuestField> &fields = customFields();
    for (int field = 0; field < fields.size(); ++field) {
        if (!fields.at(field).hasAffinities())
            continue;
        // Guests with the same value stand in the same proximity to anyone, so
        // the level is asked once per pair of values.
        QHash<QString, int> classOfValue;
        // classes[n] holds the seated guests sharing one value of this field, and classOfValue
        // maps a value's key to n.
        QList<QList<MNGuest *>> classes;
        for (MNGuest *guest : seated) {
            // The guest's values are kept by the field's own slot, which
            // moving fields up or down leaves as it was.
            const QVariant value = guest->customValue(fields.at(field));
            // The type is part of the key, so the number 1 and the text "1" stay separate values.
            const QString key =
                    QString::number(value.typeId()) + QLatin1Char(':') + value.toString();
            auto found = classOfValue.constFind(key);
            if (found == classOfValue.constEnd()) {
                // The size before the append is the index the new class is about to get, so insert
                // and append must stay in this order.
                found = classOfValue.insert(key, int(classes.size()));
                classes.append(QList<MNGuest *>());
            }
            classes[*found].append(guest);
        }
        for (int c1 = 0; c1 < classes.size(); ++c1) {
            const QList<MNGuest *> &one = classes.at(c1);
            // Starting at c1 visits each pair of classes once, and each class with itself. Classes
            // of 3, 1 and 2 guests need 5 level queries instead of 15 for the separate guest
            // pairs. This relies on the field's proximity being the same in both directions.
            for (int c2 = c1; c2 < classes.size(); ++c2) {
                const QList<MNGuest *> &other = classes.at(c2);
                // A value held by a single guest has no pair within its own class.
                if (c1 == c2 && one.size() < 2)
                    continue;
                MNGuest *a0 = one.constFirst();
                // Within one class the second member stands in, so that a guest is never compared
                // with itself.
                MNGuest *b0 = c1 == c2 ? one.at(1) : other.constFirst();
                if (customFieldProximity(field, a0, b0) != level)
                    continue;
                for (int i = 0; i < one.size(); ++i) {
                    // Within a class j starts after i, giving 3 pairs for 3 guests; between two
                    // classes every combination is taken, so 3 and 2 guests give 6.
                    for (int j = c1 == c2 ? i + 1 : 0; j < other.size(); ++j) {
                        MNGuest *a = one.at(i);
                        MNGuest *b = other.at(j);
                        // The set absorbs a pair already found in the stored table or through
                        // another field. One source with the wanted level is enough; levels from
                        // several sources are not combined.
                        if (admits(a, b))
                            result.insert(a < b ? MNGuestPair(a, b) : MNGuestPair(b, a));
                    }
                }
            }
        }
    }
    return result;
}

MNTable *MNSeating::tableAt(int index) const
{
    // Reads the current list on each call and gives null for an index outside it.
    return tableList().value(index, nullptr);
}

MNGuest *MNSeating::guestAt(int index) const
{
    return guestList().value(index, nullptr);
}

MNGroup *MNSeating::groupAt(int index) const
{
    return groupList().value(index, nullptr);
}

int MNSeating::tableIndex(const MNTable *table) const
{
    // The index is a position in the current list and the counterpart of tableAt, so it should not
    // be kept across a change to the list.
    return indexOfPointer(table, tableList());
}

int MNSeating::guestIndex(const MNGuest *guest) const
{
    return indexOfPointer(guest, guestList());
}

int MNSeating::groupIndex(const MNGroup *group) const
{
    return indexOfPointer(group, groupList());
}
