// The mutation operators and the crossover of the seat search. Each changes a
// child only through assignGuest and never moves a locked guest.
#include "mngeneticsolver.h"

#include "mndocument.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnseatingsolution.h"
#include "mnsolutionlayout.h"
#include "mnsystem.h"
#include "mntable.h"

#include <QVarLengthArray>

#include <algorithm>

namespace {

// Offsets of the walk round the worst seat, by pattern, for step i >= 1.
int gatherOffset(int pattern, int i)
{
    // Patterns 0 and 1 alternate between the two sides while moving outwards: steps 1 to 4 give
    // -1, 1, -2, 2 for pattern 0 and 1, -1, 2, -2 for pattern 1. The other two walk in one
    // direction.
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

// A true result means the operator found what it needed and went through its assignments;
// exchangeTableGuests and swapRunsAtWorstSeats return true even when they passed over all their
// seats. The operators call assignGuest without rescoring, so the scores are stale afterwards.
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
    // Levels 0 (next to) and 1 (near) both aim for a seat beside the anchor; level 5 (near but not
    // next to) aims for a seat at his table that is not beside him.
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

// Draws a seated guest and a second guest and gives the second the first one's seat. Through
// assignGuest the first takes over the second's old seat, or loses his place altogether if the
// second had none.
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

// Exchanges two runs of consecutive seats, starting at a drawn guest's seat on one table and at a
// random seat on another. Each seat pair is decided on its own, so a guest who may not move stays
// while those around him are exchanged.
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
    MNTable *table2 = tables.at(randomIndexExcept(tableCount, child->indexOfTable(table1)));
    const int c = qMin(child->seatedAt(table1), child->seatedAt(table2));
    if (c <= 1)
        return false;
    // The run covers 2 to c seats, c being the smaller number of seated guests: with c = 4 the
    // draw of 0, 1 or 2 gives 2, 3 or 4. It counts seats, not guests, so empty seats use up part
    // of it.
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

// Draws two members of one group and gives the second the first one's seat. The mate may be
// unseated, in which case the first member is left without a seat, so this also changes who of a
// group is seated.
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

// Walks the tables from a random start to the first with a free seat, then that table's seats in
// the same way. The guest is drawn from the movable guests, seated or not; his former seat, if he
// had one, becomes empty.
bool MNGeneticSolver::moveGuestToEmptySeat(MNSeatingSolution *child)
{
    const QList<MNTable *> &tables = child->tablesWithSeats();
    const int k = int(tables.size());
    if (k == 0)
        return false;
    const int start = randomIndex(k);
    MNTable *table = nullptr;
    for (int i = 0; i < k; ++i) {
        MNTable *candidate = tables.at((start + i) % k);
        if (candidate->seatCount() - child->seatedAt(candidate) > 0) {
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
    const QList<MNGuest *> &movable = child->movableGuestList(false);
    if (seat < 0 || movable.isEmpty())
        return false;
    child->assignGuest(movable.at(randomIndex(int(movable.size()))), table, seat, false);
    return true;
}

// Seats one guest of a pair of the given level beside the other (adjacent) or elsewhere at his
// table, by exchanging him with a movable occupant there. The walk starts at a random pair and
// ends at the first that works. The draws of pairs ruled out by canMove are skipped in the random
// sequence, so the quick check does not alter the draws of later pairs.
bool MNGeneticSolver::movePairTogether(MNSeatingSolution *child, int level, bool adjacent)
{
    const std::vector<GuestPairIndex> &pairs = pairList(level);
    const int n = int(pairs.size());
    if (n == 0)
        return false;
    const int start = randomIndex(n);
    const double chairSize = child->chairSize();
    const MNSolutionLayout &layout = child->layout();
    // Whether a pair can get as far as drawing a target with this mover and
    // anchor, after they exchange roles as below.
    auto canMove = [&](int mover, int anchor) {
        // Has to mirror the exchange of roles made after the coin is drawn: a locked mover or an
        // unseated anchor turns the pair round.
        if (layout.isLocked(mover) || child->seatPositionOf(anchor) < 0)
            std::swap(mover, anchor);
        const int position = child->seatPositionOf(anchor);
        if (!layout.isMovable(mover) || position < 0)
            return false;
        const int table = layout.tableOfPosition[size_t(position)];
        const int seats = layout.tableSeatCount(table);
        if (seats - child->lockedAtTable(table) < 2)
            return false;
        const int nextTo = layout.seats[size_t(position)].nextCount;
        return adjacent ? nextTo > 0 : seats - 1 - nextTo > 0;
    };
    // A pair that cannot get there whichever role the draw gives each guest
    // is passed over: its draw is skipped, not made.
    qint64 passed = 0;
    for (int i = 0; i < n; ++i) {
        const GuestPairIndex &pair = pairs[size_t((start + i) % n)];
        // Both orders must fail before a pair is passed over, because the coin has not been drawn
        // yet. Such a pair would have used exactly one draw, the coin, which is why passed counts
        // pairs and draws alike.
        if (!canMove(pair.first, pair.second) && !canMove(pair.second, pair.first)) {
            ++passed;
            continue;
        }
        skipRandomDraws(passed);
        passed = 0;
        MNGuest *mover = m_guests.at(pair.first);
        MNGuest *anchor = m_guests.at(pair.second);
        if (randomIndex(2) == 1)
            std::swap(mover, anchor);
        if (mover->isLocked() || !child->findGuest(anchor))
            std::swap(mover, anchor);
        MNTable *table = nullptr;
        int seat = -1;
        if (!isMovableGuest(mover) || !child->findGuest(anchor, &table, &seat)
            || table->seatCount() - child->lockedAt(table) < 2)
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
        // Only a seat with a movable occupant is taken. An empty seat, a locked occupant or the
        // mover already sitting there sends the walk on to the next pair, with the target draw
        // used up.
        if (child->guestAtSeat(table, target, &occupant) && isMovableGuest(occupant)
            && occupant != mover) {
            child->assignGuest(mover, table, target, false);
            return true;
        }
    }
    // Draws of pairs passed over at the end of the walk still have to be skipped, so that whatever
    // draws next starts at the same point of the random sequence.
    skipRandomDraws(passed);
    return false;
}

// Moves one guest of a pair that shares a table to a random seat, on another table when there is
// one. The pairs worth trying are collected first as steps from the random start, then visited in
// that order, skipping the draws of the others. The list stays valid because the child changes
// only just before the return.
bool MNGeneticSolver::separatePair(MNSeatingSolution *child, int level)
{
    const std::vector<GuestPairIndex> &pairs = pairList(level);
    const int n = int(pairs.size());
    if (n == 0)
        return false;
    const QList<MNTable *> tables = child->tableList();
    const int tableCount = int(tables.size());
    if (tableCount == 0)
        return false;
    const int start = randomIndex(n);

    // A pair goes on past its first draw only when both sit at one table and
    // one of them may move, whichever role the draw gives each; each pair
    // passed over on the way round still takes its draw, skipped rather than
    // made. A short list is walked; a long one, as custom-field proximities
    // make them, is not: the pairs that can go on are found at the tables.
    const MNSolutionLayout &layout = child->layout();
    auto canGoOn = [&](const GuestPairIndex &pair) {
        const int first = child->seatPositionOf(pair.first);
        const int second = child->seatPositionOf(pair.second);
        return first >= 0 && second >= 0
                && layout.tableOfPosition[size_t(first)] == layout.tableOfPosition[size_t(second)]
                && (layout.isMovable(pair.first) || layout.isMovable(pair.second));
    };
    std::vector<int> reachable;
    if (qint64(n) <= m_pairsAtTables) {
        for (int step = 0; step < n; ++step) {
            if (canGoOn(pairs[size_t((start + step) % n)]))
                reachable.push_back(step);
        }
    } else {
        QVarLengthArray<int, 16> seated;
        for (int table = 0; table < int(layout.tables.size()); ++table) {
            seated.clear();
            for (int position = layout.tableStart[size_t(table)];
                 position < layout.tableStart[size_t(table) + 1]; ++position) {
                const int guest = child->occupantAt(position);
                if (guest >= 0)
                    seated.append(guest);
            }
            for (int i = 0; i < seated.size(); ++i) {
                for (int j = i + 1; j < seated.size(); ++j) {
                    const int a = qMin(seated.at(i), seated.at(j));
                    const int b = qMax(seated.at(i), seated.at(j));
                    if (a == b || (!layout.isMovable(a) && !layout.isMovable(b))
                        || !isPairOfLevel(level, a, b))
                        continue;
                    const int index = pairIndex(level, a, b);
                    // Turns the pair's place in the list into its step from the start: with n = 10
                    // and start = 7, index 2 becomes step 5, and (7 + 5) % 10 leads back to 2.
                    if (index >= 0)
                        reachable.push_back((index - start + n) % n);
                }
            }
        }
        // The tables yield the steps in seating order, while the skipping below needs them
        // ascending and distinct.
        std::sort(reachable.begin(), reachable.end());
        reachable.erase(std::unique(reachable.begin(), reachable.end()), reachable.end());
    }

    qint64 visited = 0;
    for (const int step : reachable) {
        // With steps 3 and 7 reachable, 3 draws are skipped and visited becomes 4, then 7 - 4 = 3
        // more are skipped. The pair itself makes its draw with the coin below.
        skipRandomDraws(step - visited);
        visited = qint64(step) + 1;
        const GuestPairIndex &pair = pairs[size_t((start + step) % n)];
        MNGuest *mover = m_guests.at(pair.first);
        MNGuest *other = m_guests.at(pair.second);
        if (randomIndex(2) == 1)
            std::swap(mover, other);
        if (!isMovableGuest(mover) || !child->findGuest(other))
            std::swap(mover, other);
        MNTable *table = nullptr;
        MNTable *otherTable = nullptr;
        if (!isMovableGuest(mover) || !child->findGuest(mover, &table)
            || !child->findGuest(other, &otherTable) || table != otherTable)
            continue;
        // With a single table the guest is sent to a random seat of that same table instead.
        MNTable *target = tableCount >= 2
                ? tables.at(randomIndexExcept(tableCount, child->indexOfTable(table)))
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
    skipRandomDraws(n - visited);
    return false;
}

// Gives a random movable VIP a random seat at a VIP table whose seated guests are not all locked.
// If the table has sections, the seat comes from one of its VIP sections. There is no second try:
// a locked seat ends the operator without a change.
bool MNGeneticSolver::moveVipToVipTable(MNSeatingSolution *child)
{
    const QList<MNGuest *> &vips = child->movableGuestList(true);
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
    const QList<MNTable *> &tables = child->tablesWithSeats();
    const int k = int(tables.size());
    if (k == 0)
        return false;
    const int start = randomIndex(k);
    for (int i = 0; i < k; ++i) {
        MNTable *table = tables.at((start + i) % k);
        if (child->movableAt(table) < 2)
            continue;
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

// Exchanges two runs of movable guests at one table, the first table from a random start with at
// least five of them. The runs are taken from the list of movable guests, so empty seats and
// guests who may not move are stepped over.
bool MNGeneticSolver::swapRunsWithinTable(MNSeatingSolution *child)
{
    const QList<MNTable *> &tables = child->tablesWithSeats();
    const int k = int(tables.size());
    if (k == 0)
        return false;
    const int start = randomIndex(k);
    for (int t = 0; t < k; ++t) {
        MNTable *table = tables.at((start + t) % k);
        if (child->movableAt(table) < 5)
            continue;
        const QList<MNGuest *> movable = child->movableGuestsAtTable(table, false);
        const int c = int(movable.size());
        if (c < 5)
            continue;
        // Both runs have e guests and cannot overlap: the second starts g guests after the first
        // ends, and the ranges keep 2e + g at most c. With c = 5, d is 0, e is 2 and g is 0 or 1,
        // so four or five places of the list are spanned.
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

// Takes two different tables with at least two movable guests each and exchanges guests one for
// one, starting at a random place in each list, until the shorter list is used up. With 3 and 5
// movable guests, three exchanges are tried.
bool MNGeneticSolver::exchangeTableGuests(MNSeatingSolution *child)
{
    QList<MNTable *> candidates = child->tablesWithMovableGuests(2);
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

// Exchanges one to three seats around the worst unlocked seat of two tables. The worst seats come
// from the stored scores, so they reflect the seating as it was when the child was last rescored.
bool MNGeneticSolver::swapRunsAtWorstSeats(MNSeatingSolution *child)
{
    QList<MNTable *> candidates = child->tablesWithMovableGuests(3);
    if (candidates.size() < 2)
        return false;
    MNTable *table1 = candidates.takeAt(randomIndex(int(candidates.size())));
    MNTable *table2 = candidates.at(randomIndex(int(candidates.size())));
    const int most = std::min({ 3, child->movableAt(table1), child->movableAt(table2) });
    const int count = randomIndex(most) + 1;
    int seat1 = child->worstSeat(table1, false);
    int seat2 = child->worstSeat(table2, false);
    // A run of three is centred on the worst seat; a run of two begins one seat before it half the
    // time. Stepping back from seat 0 gives -1, which is wrapped to the last seat below.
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
        // An empty seat in the second table is fine, the guest just moves there; an empty seat in
        // the first has nobody to send.
        if (child->isSeatLocked(table1, a) || child->isSeatLocked(table2, b)
            || !child->guestAtSeat(table1, a, &guest))
            continue;
        child->assignGuest(guest, table2, b, false);
    }
    return true;
}

// Keeps the guest of the worst seat, locked or not, and fills the seats round him with seated
// guests linked to those already gathered. Each chosen guest joins the group, so later choices may
// be linked to him rather than to the first guest.
bool MNGeneticSolver::gatherAroundWorstSeat(MNSeatingSolution *child)
{
    const QList<MNTable *> candidates = child->tablesWithMovableGuests(2);
    if (candidates.isEmpty())
        return false;
    MNTable *table = candidates.at(randomIndex(int(candidates.size())));
    const int worst = child->worstSeat(table, true);
    MNGuest *first = nullptr;
    child->guestAtSeat(table, worst, &first);
    QList<MNGuest *> gathered;
    if (first)
        gathered.append(first);
    const bool withFields = randomIndex(2) == 0;
    const int pattern = randomIndex(4);
    const int n = table->seatCount();
    if (n < 2 || worst < 0)
        return false;

    bool changed = false;
    for (int i = 1; i < n; ++i) {
        const int seat = table->wrapSeatIndex(worst + gatherOffset(pattern, i));
        MNGuest *occupant = nullptr;
        if (child->guestAtSeat(table, seat, &occupant) && occupant->isLocked()) {
            if (!gathered.contains(occupant))
                gathered.append(occupant);
            continue;
        }
        // The seated guests a next-to pair links with the gathered ones, or
        // failing those a near pair; locked guests stay where they are.
        QList<MNGuest *> linked = child->linkedSeatedGuests(gathered, 0, withFields);
        if (linked.isEmpty())
            linked = child->linkedSeatedGuests(gathered, 1, withFields);
        if (linked.isEmpty())
            break;
        MNGuest *chosen = linked.at(randomIndex(int(linked.size())));
        child->assignGuest(chosen, table, seat, false);
        if (!gathered.contains(chosen))
            gathered.append(chosen);
        changed = true;
    }
    return changed;
}

// Copies part of one table from parentA into the child: the whole table if that is switched on,
// otherwise a run of seats. Guests displaced in the child go to the seats the incoming guests
// leave, or lose their place if those had none. Seats empty in the parent are not emptied in the
// child.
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
            // The copy below makes no lock check of its own, so tables with a locked guest are
            // left out here.
            if (parentA->seatedAt(table) < 1 || parentA->lockedAt(table) > 0)
                continue;
            for (int seat = 0; seat < seats; ++seat) {
                MNGuest *guest = nullptr;
                if (parentA->guestAtSeat(table, seat, &guest))
                    child->assignGuest(guest, table, seat, false);
            }
            return true;
        }
        if (parentA->seatedAt(table) < 5)
            continue;
        // Five seated guests mean at least five seats, so the range is not empty. With 10 seats,
        // (10 - 1) / 2 - 1 = 3 gives lengths 2 to 4, less than half the table.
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
