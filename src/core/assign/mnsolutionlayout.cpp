/*
 * Flattens the document into arrays indexed by table, seat and guest position, all in the
 * constructor. The order of its steps matters: the pointer indexes come first because nearby
 * tables and proximity pairs are translated through them, and guest flags and field value numbers
 * come before the keys built from both. Lists of varying length lie end to end, with a start array
 * that has one extra entry, so list i runs from start[i] up to start[i + 1]. Afterwards level()
 * reads those lists, while the marks and the value cache empty themselves by raising a stamp
 * instead of clearing memory.
 */
#include "mnsolutionlayout.h"

#include "mndocument.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnseatingsolution.h"
#include "mntable.h"

#include <QHash>

#include <algorithm>
#include <climits>
#include <map>

// The tables below are filled through this same function, so a looked-up contribution equals one
// computed directly from the same arguments.
int mnContribution(int level, MNSeating::Ring ring, double weighting, double weight, double factor)
{
    return MNSeating::roundScore(MNSeating::ringValue(level, ring) * weighting * weight * factor);
}

namespace {

// The last two subscripts of a contribution table are positions in these two arrays, so reordering
// either one changes what the stored entries mean.
constexpr double Weights[2] = { 1.0, 0.75 };
constexpr double Factors[2] = { 1.0, MNSeating::VipFactor };

// Works out all 72 combinations (3 rings, 6 levels, 2 weights, 2 factors) in advance. The ring
// number is cast straight to MNSeating::Ring, so the first subscript has to follow that enum's
// values.
void fillContributions(int (&table)[3][6][2][2], double weighting)
{
    for (int ring = 0; ring < 3; ++ring) {
        for (int level = 0; level < 6; ++level) {
            for (int w = 0; w < 2; ++w) {
                for (int f = 0; f < 2; ++f)
                    table[ring][level][w][f] = mnContribution(level, MNSeating::Ring(ring),
                                                              weighting, Weights[w], Factors[f]);
            }
        }
    }
}

} // namespace

MNSolutionLayout::MNSolutionLayout(MNDocument *doc) : document(doc)
{
    chairSize = doc->chairSize();
    tables = doc->filteredTables(false, false);
    guests = doc->guestList();
    tableIndexes.build(tables);
    guestIndexes.build(guests);
    const int tableTotal = int(tables.size());
    const int guestTotal = int(guests.size());

    // Seats and their neighbourhoods.
    tableStart.reserve(size_t(tableTotal) + 1);
    narrow.reserve(size_t(tableTotal));
    for (MNTable *table : std::as_const(tables)) {
        // A running total turns a table and seat into one position: tables of 4, 0 and 6 seats
        // give the starts 0, 4, 4 and 10, so seat 1 of the third table is position 5. A table
        // without seats still gets its entry, which keeps the array in step with the table
        // positions.
        tableStart.push_back(seatTotal);
        const int count = table->seatCount();
        seatTotal += count;
        narrow.push_back(count > 0 && table->hasFacingSeats(-1, chairSize) ? 1 : 0);
        if (count > 0)
            tablesWithSeats.append(table);
        anyVipTable = anyVipTable || table->isVipTable();
    }
    tableStart.push_back(seatTotal);
    tableOfPosition.reserve(size_t(seatTotal));
    seatOfPosition.reserve(size_t(seatTotal));
    seats.reserve(size_t(seatTotal));
    for (int t = 0; t < tableTotal; ++t) {
        const MNTable *table = tables.at(t);
        const int count = table->seatCount();
        for (int s = 0; s < count; ++s) {
            tableOfPosition.push_back(t);
            seatOfPosition.push_back(s);
            Seat seat;
            const MNSeatNeighbours nextTo =
                    table->seatsNextTo(s, chairSize, &seat.next, &seat.previous, &seat.opposite);
            // Only three neighbours fit into the array; a further one is dropped here, and the
            // size check at the end of this loop body then clears regular.
            for (int n : nextTo) {
                if (seat.nextCount < 3)
                    seat.nextTo[seat.nextCount++] = n;
            }
            // Section -1 is passed for a table without sections. The end of the range is an
            // inclusive seat number, hence the limit of count - 1 below.
            table->seatRange(table->hasSections() ? table->sectionOfSeat(s) : -1, seat.first,
                             seat.last);
            seat.last = qMin(seat.last, count - 1);
            seat.vip = table->isVipSeat(s);
            seats.push_back(seat);
            // More than three neighbours would need the general way.
            if (nextTo.size() > 3)
                regular = false;
        }
    }

    // Nearby tables by position.
    nearbyStart.reserve(size_t(tableTotal) + 1);
    for (int t = 0; t < tableTotal; ++t) {
        nearbyStart.push_back(int(nearby.size()));
        const int first = int(nearby.size());
        const QList<MNTable *> near = doc->nearbyTables(tables.at(t));
        for (MNTable *other : near) {
            // The index is -1 for a table that is not in the filtered list. Such an entry, the
            // table itself or a repeat is stored all the same, so the cleared flag is the only
            // sign of it. The search for repeats starts at first, because the same table may well
            // appear in another table's list.
            const int index = tableIndexes.value(other);
            if (index < 0 || index == t
                || std::find(nearby.begin() + first, nearby.end(), index) != nearby.end())
                regular = false;
            nearby.push_back(index);
        }
    }
    nearbyStart.push_back(int(nearby.size()));

    // Guests.
    guestFlags.assign(size_t(guestTotal), 0);
    gender.assign(size_t(guestTotal), 0);
    group.assign(size_t(guestTotal), nullptr);
    unseatedPenalty.assign(size_t(guestTotal), 0);
    for (int i = 0; i < guestTotal; ++i) {
        MNGuest *guest = guests.at(i);
        quint8 flags = 0;
        if (guest->isLocked())
            flags |= Locked;
        if (guest->isVip())
            flags |= Vip;
        if (isAssignableByRsvp(guest))
            flags |= RsvpAllowed;
        if (doc->hasPositiveProximity(guest))
            flags |= PositiveWish;
        if (doc->hasAnyProximity(guest))
            flags |= AnyWish;
        guestFlags[size_t(i)] = flags;
        gender[size_t(i)] = guest->gender();
        group[size_t(i)] = guest->group();
        // The penalty stays 0 for locked guests and for those whose RSVP state bars a seat, so it
        // counts only for guests the search could have seated.
        if (!(flags & Locked) && (flags & RsvpAllowed)) {
            unseatedPenalty[size_t(i)] = guest->isVip()
                    ? MNSeating::roundScore(MNSeating::UnseatedGuestScore * MNSeating::VipFactor)
                    : MNSeating::UnseatedGuestScore;
        }
        if (isMovableGuest(guest)) {
            movableGuests.append(guest);
            if (guest->isVip())
                movableVips.append(guest);
        }
    }

    // Stored proximities by position, each other guest once.
    selfLevel.assign(size_t(guestTotal), quint8(MNGuest::Neutral));
    // The extra parentheses are needed: without them the line would declare a function with a
    // parameter named guestTotal.
    std::vector<std::vector<std::pair<int, quint8>>> partners((size_t(guestTotal)));
    const MNProximityTable &stored = doc->proximityTable();
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        const int a = guestIndexes.value(it.key().first);
        const int b = guestIndexes.value(it.key().second);
        // Pairs naming a guest outside the guest list have no position and are left out.
        if (a < 0 || b < 0)
            continue;
        const quint8 level = quint8(it.value());
        if (a == b) {
            selfLevel[size_t(a)] = level;
            continue;
        }
        // Each pair is entered under both guests, so level() finds it whichever of the two is
        // asked about first.
        partners[size_t(a)].push_back({ b, level });
        partners[size_t(b)].push_back({ a, level });
    }
    partnerStart.reserve(size_t(guestTotal) + 1);
    for (int i = 0; i < guestTotal; ++i) {
        partnerStart.push_back(int(partnerIndex.size()));
        const int first = int(partnerIndex.size());
        for (const auto &partner : partners[size_t(i)]) {
            // A pair stored both as (2, 5) and as (5, 2) puts guest 5 into guest 2's list twice,
            // and the first one met wins. Both guests' lists were filled in the same order, so
            // level(2, 5) and level(5, 2) still agree.
            bool seen = false;
            for (size_t k = size_t(first); k < partnerIndex.size() && !seen; ++k)
                seen = partnerIndex[k] == partner.first;
            if (seen)
                continue;
            partnerIndex.push_back(partner.first);
            partnerLevel.push_back(partner.second);
        }
    }
    partnerStart.push_back(int(partnerIndex.size()));
    customPairs = doc->hasCustomProximities();
    withFields = doc->hasCustomFieldProximities();

    // A field's level depends only on the two guests' values, so a small
    // table of value pairs replaces a table of guest pairs.
    const QList<MNCustomGuestField> &customFields = doc->customFields();
    fields.resize(size_t(customFields.size()));
    for (int f = 0; f < customFields.size(); ++f) {
        const MNCustomGuestField &field = customFields.at(f);
        Field &lookup = fields[size_t(f)];
        lookup.index = f;
        lookup.weighting = field.weighting();
        // A field skipped here keeps valueCount 0 and an empty guestValue, and it never reaches
        // activeFields. Its entry remains, so positions in fields match those of the document's
        // custom fields.
        if (!field.hasAffinities())
            continue;
        QList<int> values;
        QHash<int, int> numbers;
        lookup.guestValue.resize(size_t(guestTotal));
        for (int i = 0; i < guestTotal; ++i) {
            // Value indexes are renumbered in order of first appearance to keep the level table
            // small: guests with the indexes 7, 2, 7 get the numbers 0, 1, 0, and values holds 7
            // and 2 for the way back.
            const int value = MNSeatingSolution::affinityValueIndex(field, guests.at(i));
            auto it = numbers.constFind(value);
            if (it == numbers.constEnd()) {
                it = numbers.insert(value, int(values.size()));
                values.append(value);
            }
            lookup.guestValue[size_t(i)] = *it;
        }
        lookup.valueCount = int(values.size());
        // One row per first value: with 3 values, the level of the pair (2, 1) is at 2 * 3 + 1 =
        // 7.
        lookup.levels.resize(size_t(lookup.valueCount) * size_t(lookup.valueCount));
        for (int a = 0; a < lookup.valueCount; ++a) {
            for (int b = 0; b < lookup.valueCount; ++b)
                lookup.levels[size_t(a) * size_t(lookup.valueCount) + size_t(b)] =
                        quint8(field.affinity(values.at(a), values.at(b)));
        }
        fillContributions(lookup.contribution, lookup.weighting);
        if (withFields && lookup.valueCount > 0)
            activeFields.push_back(f);
    }
    fillContributions(pairContribution, 1.0);

    // Guests by their combination of active field values.
    guestKey.assign(size_t(guestTotal), 0);
    // An ordered map serves here because a vector of int can be compared but has no standard hash.
    // Without active fields every guest has the same empty combination and shares key 0.
    std::map<std::vector<int>, int> keys;
    std::vector<int> values(activeFields.size());
    for (int i = 0; i < guestTotal; ++i) {
        for (size_t f = 0; f < activeFields.size(); ++f)
            values[f] = fields[size_t(activeFields[f])].guestValue[size_t(i)];
        auto it = keys.find(values);
        if (it == keys.end()) {
            // The new key is the size of keyValues before it grows; both lists grow together so
            // that the key indexes either one. A key found only on locked guests keeps an empty
            // guest list.
            it = keys.emplace(values, int(keyValues.size())).first;
            keyValues.push_back(values);
            keyUnlockedGuests.emplace_back();
        }
        guestKey[size_t(i)] = it->second;
        if (!(guestFlags[size_t(i)] & Locked))
            keyUnlockedGuests[size_t(it->second)].push_back(i);
    }

    // Stamps and current both start at 0, so a set of marks needs a reset() before its first use;
    // until then has() is true for every guest.
    matchMarks.stamps.assign(size_t(guestTotal), 0);
    listMarks.stamps.assign(size_t(guestTotal), 0);
    ringMarks.stamps.assign(size_t(guestTotal), 0);
    // Rounded up to whole 64-bit words: 130 guests need (130 + 63) / 64 = 3.
    guestBits.assign((size_t(guestTotal) + 63) / 64, 0);
}

// Scans only a's own partners, so the cost depends on how many wishes guest a has, not on the size
// of the plan. Negative positions, as the pointer index gives for unknown guests, are neutral.
int MNSolutionLayout::level(int a, int b) const
{
    if (a < 0 || b < 0)
        return MNGuest::Neutral;
    if (a == b)
        return selfLevel[size_t(a)];
    const int end = partnerStart[size_t(a) + 1];
    for (int i = partnerStart[size_t(a)]; i < end; ++i) {
        if (partnerIndex[size_t(i)] == b)
            return partnerLevel[size_t(i)];
    }
    return MNGuest::Neutral;
}

// Raising current makes all older stamps stale at once. Before it would overflow, the stamps are
// really cleared, or marks from long ago could match again.
void MNSolutionLayout::Marks::reset()
{
    if (current == INT_MAX) {
        std::fill(stamps.begin(), stamps.end(), 0);
        current = 0;
    }
    ++current;
}

// The arrays only grow: a reset to 10 after one to 40 keeps 40 slots. find() and store() do not
// check the slot, so it must lie below the size asked for here, and the first reset is what
// creates the arrays.
void MNSolutionLayout::ValueCache::reset(size_t size)
{
    if (stamps.size() < size) {
        stamps.assign(size, 0);
        values.assign(size, 0);
        current = 0;
    }
    if (current == INT_MAX) {
        std::fill(stamps.begin(), stamps.end(), 0);
        current = 0;
    }
    ++current;
}
