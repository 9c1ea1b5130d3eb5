// The mutation operators and the crossover of the seat search. Each changes a
// child only through assignGuest and never moves a locked guest.
#include "mngeneticsolver.h"

#include "mndocument.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnseatingsolution.h"
#include "mnsystem.h"
#include "mntable.h"

#include <algorithm>

namespace {

// The occupied tables (with seats) that have at least minimum movable guests.
QList<MNTable *> tablesWithMovableGuests(const MNSeatingSolution *child, int minimum)
{
    QList<MNTable *> result;
    const QList<MNTable *> occupied = child->filteredTables(true, true);
    for (MNTable *table : occupied) {
        if (child->movableGuestCountAtTable(table, false) >= minimum)
            result.append(table);
    }
    return result;
}

// Offsets of the walk round the worst seat, by pattern, for step i >= 1.
int gatherOffset(int pattern, int i)
{
    switch (pattern) {
    case 0:
        return i % 2 == 1 ? -(i + 1) / 2 : i / 2;
    case 1:
        return i % 2 == 1 ? (i + 1) / 2 : -i / 2;
    case 2:
        return i;
    default:
        return -i;
    }
}

} // namespace

bool MNGeneticSolver::runOperator(int number, MNSeatingSolution *child)
{
    switch (number) {
    case 0:
        return swapWithRandomGuest(child);
    case 1:
        return swapSeatRunsBetweenTables(child);
    case 2:
        return exchangeGroupMates(child);
    case 3:
        return moveGuestToEmptySeat(child);
    case 4:
        return movePairTogether(child, 0, true);
    case 5:
        return movePairTogether(child, 1, true);
    case 6:
        return movePairTogether(child, 5, false);
    case 7:
        return separatePair(child, 3);
    case 8:
        return separatePair(child, 4);
    case 9:
        return moveVipToVipTable(child);
    case 10:
        return swapGuestsAtTable(child);
    case 11:
        return swapRunsWithinTable(child);
    case 12:
        return exchangeTableGuests(child);
    case 13:
        return swapRunsAtWorstSeats(child);
    case 14:
        return gatherAroundWorstSeat(child);
    default:
        return false;
    }
}

bool MNGeneticSolver::swapWithRandomGuest(MNSeatingSolution *child)
{
    const QList<MNGuest *> guests = child->guestList();
    const int n = int(guests.size());
    if (n < 2)
        return false;
    const int first = randomIndex(n);
    MNGuest *seated = guests.at(first);
    MNTable *table = nullptr;
    int seat = -1;
    if (seated->isLocked() || !child->findGuest(seated, &table, &seat))
        return false;
    MNGuest *other = guests.at(randomIndexExcept(n, first));
    if (!isMovableGuest(other))
        return false;
    child->assignGuest(other, table, seat, false);
    return true;
}

bool MNGeneticSolver::swapSeatRunsBetweenTables(MNSeatingSolution *child)
{
    const QList<MNGuest *> guests = child->guestList();
    if (guests.isEmpty())
        return false;
    MNGuest *guest = guests.at(randomIndex(int(guests.size())));
    MNTable *table1 = nullptr;
    int seat1 = -1;
    if (!isMovableGuest(guest) || !child->findGuest(guest, &table1, &seat1))
        return false;
    const QList<MNTable *> tables = child->tableList();
    const int tableCount = int(tables.size());
    if (tableCount < 2)
        return false;
    MNTable *table2 = tables.at(randomIndexExcept(tableCount, int(tables.indexOf(table1))));
    const int c = qMin(child->occupiedSeatCount(table1), child->occupiedSeatCount(table2));
    if (c <= 1)
        return false;
    const int length = randomIndex(c - 1) + 2;
    const int seats1 = table1->seatCount();
    const int seats2 = table2->seatCount();
    const int start2 = randomIndex(seats2);
    bool moved = false;
    for (int i = 0; i < length; ++i) {
        MNGuest *mover = nullptr;
        if (!child->guestAtSeat(table1, (seat1 + i) % seats1, &mover) || !isMovableGuest(mover))
            continue;
        const int target = (start2 + i) % seats2;
        MNGuest *occupant = nullptr;
        if (child->guestAtSeat(table2, target, &occupant) && !isMovableGuest(occupant))
            continue;
        child->assignGuest(mover, table2, target, false);
        moved = true;
    }
    return moved;
}

bool MNGeneticSolver::exchangeGroupMates(MNSeatingSolution *child)
{
    const QList<MNGroup *> groups = child->groupList();
    if (groups.isEmpty())
        return false;
    const MNGroup *group = groups.at(randomIndex(int(groups.size())));
    const QList<MNGuest *> members = group->guests();
    const int count = int(members.size());
    if (count < 2)
        return false;
    const int first = randomIndex(count);
    MNGuest *seated = members.at(first);
    MNTable *table = nullptr;
    int seat = -1;
    if (!isMovableGuest(seated) || !child->findGuest(seated, &table, &seat))
        return false;
    MNGuest *mate = members.at(randomIndexExcept(count, first));
    if (!isMovableGuest(mate))
        return false;
    child->assignGuest(mate, table, seat, false);
    return true;
}

bool MNGeneticSolver::moveGuestToEmptySeat(MNSeatingSolution *child)
{
    const QList<MNTable *> tables = child->filteredTables(true, false);
    const int k = int(tables.size());
    if (k == 0)
        return false;
    const int start = randomIndex(k);
    MNTable *table = nullptr;
    for (int i = 0; i < k; ++i) {
        MNTable *candidate = tables.at((start + i) % k);
        if (child->freeSeatCount(candidate) > 0) {
            table = candidate;
            break;
        }
    }
    if (!table)
        return false;
    const int n = table->seatCount();
    const int firstSeat = randomIndex(n);
    int seat = -1;
    for (int i = 0; i < n; ++i) {
        if (!child->guestAtSeat(table, (firstSeat + i) % n)) {
            seat = (firstSeat + i) % n;
            break;
        }
    }
    const QList<MNGuest *> movable = child->movableGuests(false);
    if (seat < 0 || movable.isEmpty())
        return false;
    child->assignGuest(movable.at(randomIndex(int(movable.size()))), table, seat, false);
    return true;
}

bool MNGeneticSolver::movePairTogether(MNSeatingSolution *child, int level, bool adjacent)
{
    const QList<MNGuestPair> &pairs = pairList(level);
    const int n = int(pairs.size());
    if (n == 0)
        return false;
    const int start = randomIndex(n);
    const double chairSize = child->chairSize();
    for (int i = 0; i < n; ++i) {
        const MNGuestPair &pair = pairs.at((start + i) % n);
        MNGuest *mover = pair.first;
        MNGuest *anchor = pair.second;
        if (randomIndex(2) == 1)
            std::swap(mover, anchor);
        if (mover->isLocked() || !child->findGuest(anchor))
            std::swap(mover, anchor);
        MNTable *table = nullptr;
        int seat = -1;
        if (!isMovableGuest(mover) || !child->findGuest(anchor, &table, &seat)
            || child->unlockedSeatCount(table) < 2)
            continue;
        QList<int> targets;
        if (adjacent) {
            const MNSeatNeighbours nextTo = table->seatsNextTo(seat, chairSize);
            targets = QList<int>(nextTo.cbegin(), nextTo.cend());
        } else {
            targets = table->seatsNotNextTo(seat, chairSize, true);
        }
        if (targets.isEmpty())
            continue;
        const int target = targets.at(randomIndex(int(targets.size())));
        MNGuest *occupant = nullptr;
        if (child->guestAtSeat(table, target, &occupant) && isMovableGuest(occupant)
            && occupant != mover) {
            child->assignGuest(mover, table, target, false);
            return true;
        }
    }
    return false;
}

bool MNGeneticSolver::separatePair(MNSeatingSolution *child, int level)
{
    const QList<MNGuestPair> &pairs = pairList(level);
    const int n = int(pairs.size());
    if (n == 0)
        return false;
    const QList<MNTable *> tables = child->tableList();
    const int tableCount = int(tables.size());
    if (tableCount == 0)
        return false;
    const int start = randomIndex(n);
    for (int i = 0; i < n; ++i) {
        const MNGuestPair &pair = pairs.at((start + i) % n);
        MNGuest *mover = pair.first;
        MNGuest *other = pair.second;
        if (randomIndex(2) == 1)
            std::swap(mover, other);
        if (!isMovableGuest(mover) || !child->findGuest(other))
            std::swap(mover, other);
        MNTable *table = nullptr;
        MNTable *otherTable = nullptr;
        if (!isMovableGuest(mover) || !child->findGuest(mover, &table)
            || !child->findGuest(other, &otherTable) || table != otherTable)
            continue;
        MNTable *target = tableCount >= 2
                ? tables.at(randomIndexExcept(tableCount, int(tables.indexOf(table))))
                : tables.constFirst();
        const int seats = target->seatCount();
        if (seats == 0)
            continue;
        const int seat = randomIndex(seats);
        if (!child->isSeatLocked(target, seat)) {
            child->assignGuest(mover, target, seat, false);
            return true;
        }
    }
    return false;
}

bool MNGeneticSolver::moveVipToVipTable(MNSeatingSolution *child)
{
    const QList<MNGuest *> vips = child->movableGuests(true);
    if (vips.isEmpty())
        return false;
    MNGuest *vip = vips.at(randomIndex(int(vips.size())));
    const QList<MNTable *> tables = child->unlockedTables(true);
    if (tables.isEmpty())
        return false;
    MNTable *table = tables.at(randomIndex(int(tables.size())));
    const int seats = table->seatCount();
    if (seats == 0)
        return false;
    int seat = -1;
    if (table->hasSections()) {
        const QList<int> sections = table->vipSections();
        if (sections.isEmpty())
            return false;
        int first = 0;
        int last = 0;
        table->seatRange(sections.at(randomIndex(int(sections.size()))), first, last);
        seat = first == last ? first : first + randomIndex(last - first + 1);
    } else {
        seat = randomIndex(seats);
    }
    if (seat < 0 || seat >= seats || child->isSeatLocked(table, seat))
        return false;
    child->assignGuest(vip, table, seat, false);
    return true;
}

bool MNGeneticSolver::swapGuestsAtTable(MNSeatingSolution *child)
{
    const QList<MNTable *> tables = child->filteredTables(true, false);
    const int k = int(tables.size());
    if (k == 0)
        return false;
    const int start = randomIndex(k);
    for (int i = 0; i < k; ++i) {
        MNTable *table = tables.at((start + i) % k);
        const QList<MNGuest *> movable = child->movableGuestsAtTable(table, false);
        const int count = int(movable.size());
        if (count < 2)
            continue;
        const int first = randomIndex(count);
        MNGuest *guest2 = movable.at(randomIndexExcept(count, first));
        int seat = -1;
        child->findGuest(movable.at(first), nullptr, &seat);
        child->assignGuest(guest2, table, seat, false);
        return true;
    }
    return false;
}

bool MNGeneticSolver::swapRunsWithinTable(MNSeatingSolution *child)
{
    const QList<MNTable *> tables = child->filteredTables(true, false);
    const int k = int(tables.size());
    if (k == 0)
        return false;
    const int start = randomIndex(k);
    for (int t = 0; t < k; ++t) {
        MNTable *table = tables.at((start + t) % k);
        const QList<MNGuest *> movable = child->movableGuestsAtTable(table, false);
        const int c = int(movable.size());
        if (c < 5)
            continue;
        const int d = randomIndex((c - 1) / 2 - 1);
        const int e = d + 2;
        const int f = randomIndex(c);
        const int g = randomIndex(c - 2 * d - 3);
        const bool reversed = randomIndex(2) == 0;
        for (int i = 0; i < e; ++i) {
            MNGuest *x = movable.at((f + (reversed ? e - 1 - i : i)) % c);
            MNGuest *y = movable.at((f + e + g + i) % c);
            int seat = -1;
            child->findGuest(y, nullptr, &seat);
            child->assignGuest(x, table, seat, false);
        }
        return true;
    }
    return false;
}

bool MNGeneticSolver::exchangeTableGuests(MNSeatingSolution *child)
{
    QList<MNTable *> candidates = tablesWithMovableGuests(child, 2);
    if (candidates.size() < 2)
        return false;
    MNTable *table1 = candidates.takeAt(randomIndex(int(candidates.size())));
    MNTable *table2 = candidates.at(randomIndex(int(candidates.size())));
    const QList<MNGuest *> list1 = child->movableGuestsAtTable(table1, false);
    const QList<MNGuest *> list2 = child->movableGuestsAtTable(table2, false);
    const int n1 = int(list1.size());
    const int n2 = int(list2.size());
    const int d = randomIndex(n1);
    const int e = randomIndex(n2);
    for (int k = 0; k < qMin(n1, n2); ++k) {
        MNGuest *x = list1.at((d + k) % n1);
        MNGuest *y = list2.at((e + k) % n2);
        MNTable *tableX = nullptr;
        MNTable *tableY = nullptr;
        int seatX = -1;
        int seatY = -1;
        if (x == y || !child->findGuest(x, &tableX, &seatX) || !child->findGuest(y, &tableY, &seatY)
            || child->isSeatLocked(tableX, seatX) || child->isSeatLocked(tableY, seatY))
            continue;
        child->assignGuest(x, tableY, seatY, false);
    }
    return true;
}

bool MNGeneticSolver::swapRunsAtWorstSeats(MNSeatingSolution *child)
{
    QList<MNTable *> candidates = tablesWithMovableGuests(child, 3);
    if (candidates.size() < 2)
        return false;
    MNTable *table1 = candidates.takeAt(randomIndex(int(candidates.size())));
    MNTable *table2 = candidates.at(randomIndex(int(candidates.size())));
    const int most = std::min({3, child->movableGuestCountAtTable(table1, false),
                               child->movableGuestCountAtTable(table2, false)});
    const int count = randomIndex(most) + 1;
    int seat1 = child->worstSeat(table1, false);
    int seat2 = child->worstSeat(table2, false);
    if (count == 3 || (count == 2 && randomIndex(2) == 0)) {
        --seat1;
        --seat2;
    }
    const int seats1 = table1->seatCount();
    const int seats2 = table2->seatCount();
    if (seat1 < 0)
        seat1 = seats1 - 1;
    if (seat2 < 0)
        seat2 = seats2 - 1;
    for (int i = 0; i < count; ++i) {
        const int a = (seat1 + i) % seats1;
        const int b = (seat2 + i) % seats2;
        MNGuest *guest = nullptr;
        if (child->isSeatLocked(table1, a) || child->isSeatLocked(table2, b)
            || !child->guestAtSeat(table1, a, &guest))
            continue;
        child->assignGuest(guest, table2, b, false);
    }
    return true;
}

bool MNGeneticSolver::gatherAroundWorstSeat(MNSeatingSolution *child)
{
    const QList<MNTable *> candidates = tablesWithMovableGuests(child, 2);
    if (candidates.isEmpty())
        return false;
    MNTable *table = candidates.at(randomIndex(int(candidates.size())));
    const int worst = child->worstSeat(table, true);
    MNGuest *first = nullptr;
    child->guestAtSeat(table, worst, &first);
    QSet<MNGuest *> gathered;
    if (first)
        gathered.insert(first);
    const bool withFields = randomIndex(2) == 0;
    const int pattern = randomIndex(4);
    const int n = table->seatCount();
    if (n < 2 || worst < 0)
        return false;

    const QList<MNGuest *> guests = child->guestList();
    const MNProximityTable stored = child->proximities();
    const bool fieldPairs = withFields && child->hasCustomFieldProximities();
    const int fieldCount = fieldPairs ? int(child->customFields().size()) : 0;

    // The guests outside gathered that a pair of this level links with a
    // gathered guest, both seated; locked guests are left out.
    auto linkedGuests = [&](int level) {
        QList<MNGuest *> found;
        QSet<MNGuest *> listed;
        auto consider = [&](MNGuest *a, MNGuest *b) {
            const bool inA = gathered.contains(a);
            const bool inB = gathered.contains(b);
            if (inA == inB)
                return;
            MNGuest *other = inA ? b : a;
            if (other->isLocked() || listed.contains(other) || !child->findGuest(a)
                || !child->findGuest(b))
                return;
            listed.insert(other);
            found.append(other);
        };
        for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
            if (it.value() == level)
                consider(it.key().first, it.key().second);
        }
        if (fieldCount > 0) {
            for (MNGuest *other : guests) {
                if (gathered.contains(other) || listed.contains(other) || other->isLocked()
                    || !child->findGuest(other))
                    continue;
                bool linked = false;
                for (MNGuest *member : std::as_const(gathered)) {
                    for (int field = 0; field < fieldCount && !linked; ++field)
                        linked = child->customFieldProximity(field, member, other) == level;
                    if (linked)
                        break;
                }
                if (linked) {
                    listed.insert(other);
                    found.append(other);
                }
            }
        }
        // A fixed order, so that a seeded run repeats itself.
        std::sort(found.begin(), found.end(), [&](MNGuest *a, MNGuest *b) {
            return child->indexOfGuest(a) < child->indexOfGuest(b);
        });
        return found;
    };

    bool changed = false;
    for (int i = 1; i < n; ++i) {
        const int seat = table->wrapSeatIndex(worst + gatherOffset(pattern, i));
        MNGuest *occupant = nullptr;
        if (child->guestAtSeat(table, seat, &occupant) && occupant->isLocked()) {
            gathered.insert(occupant);
            continue;
        }
        QList<MNGuest *> linked = linkedGuests(0);
        if (linked.isEmpty())
            linked = linkedGuests(1);
        if (linked.isEmpty())
            break;
        MNGuest *chosen = linked.at(randomIndex(int(linked.size())));
        child->assignGuest(chosen, table, seat, false);
        gathered.insert(chosen);
        changed = true;
    }
    return changed;
}

bool MNGeneticSolver::crossover(MNSeatingSolution *parentA, MNSeatingSolution *child)
{
    const QList<MNTable *> tables = child->tableList();
    const int k = int(tables.size());
    if (k == 0 || (!m_crossWholeTable && !m_crossSeatRun))
        return false;
    const int start = randomIndex(k);
    for (int i = 0; i < k; ++i) {
        MNTable *table = tables.at((start + i) % k);
        const int seats = table->seatCount();
        if (m_crossWholeTable) {
            if (parentA->occupiedSeatCount(table) < 1 || parentA->tableHasLockedGuest(table))
                continue;
            for (int seat = 0; seat < seats; ++seat) {
                MNGuest *guest = nullptr;
                if (parentA->guestAtSeat(table, seat, &guest))
                    child->assignGuest(guest, table, seat, false);
            }
            return true;
        }
        if (parentA->occupiedSeatCount(table) < 5)
            continue;
        const int length = randomIndex((seats - 1) / 2 - 1) + 2;
        const int first = randomIndex(seats);
        for (int j = 0; j < length; ++j) {
            const int seat = (first + j) % seats;
            MNGuest *guest = nullptr;
            if (parentA->guestAtSeat(table, seat, &guest) && !guest->isLocked())
                child->assignGuest(guest, table, seat, false);
        }
        return true;
    }
    return false;
}
