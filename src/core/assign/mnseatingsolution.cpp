/*
 * Keeps one candidate seating as arrays of indexes: the guest on each seat, the seat of each
 * guest, a score vector per seat, and counts and a score per table, over a layout that related
 * seatings share. Seat changes go through setOccupant and removeGuest, which note the table as
 * changed; the scores stay stale until a rescore method runs the Scorer over the tables concerned.
 * The search's queries read these arrays. For seeding, bestGuestForSeat shortlists candidates for
 * one seat and scores them there with the same Scorer, or through the general guestScoreVector
 * where the quick way does not apply.
 */
#include "mnseatingsolution.h"

#include "mndocument.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnsolutionlayout.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mnusersettings.h"

#include <QSet>

#include <algorithm>
#include <climits>

namespace {

// A pair's value by its level: next to, near, neutral, not next to, not
// near, near but not next to.
constexpr int PairValues[6] = { 20, 5, 0, -10, -40, -5 };

// The level components a contribution can go to (0 to 4).
using LevelSums = std::array<int, 5>;

// Kinds of guest per field-value key, as the seeding tells them apart: VIP
// or not, three genders, two kinds of wishes, three neighbours' groups.
constexpr size_t KindsPerKey = 2 * 3 * 4 * 8;
// Largest table of kinds that bestCandidateForSeat will use. With 192 kinds per key the limit is
// reached at 5461 keys; beyond that each guest is scored by himself.
constexpr size_t MaxKinds = size_t(1) << 20;

} // namespace

// Scores guests on the seats of one table at a time from the plan lookups.
// A guest's stored wishes are looked up where his partners sit; the custom
// fields count the neighbours, the rest of the table and the nearby tables by
// field value, so that every guest with the same values (the same "key")
// shares one sum per ring. The vectors are those of
// MNSeating::guestScoreVector, for a guest who sits on the seat or has no
// seat, with the table's own answer for narrowTable.
class MNSeatingSolution::Scorer
{
public:
    explicit Scorer(const MNSeatingSolution &solution)
        : m_solution(solution), m_layout(*solution.m_layout)
    {
        // Without settings the defaults of the members stand: no couple placement and no
        // distancing.
        if (const MNUserSettings *settings = userSettings()) {
            m_scoreOpposite = settings->solverScoreOpposite();
            m_couplePlacement = settings->solverCouplePlacement();
            m_distancing = settings->solverSocialDistancing();
        }
        m_genderValue = MNSeating::genderAlternationValue();
        for (int f = 0; f < 2; ++f)
            m_distancingScore[f] = roundScore(DistancingScore * Factors[f]);
        m_withFields = !m_layout.activeFields.empty();
        if (!m_withFields)
            return;
        const size_t fields = m_layout.activeFields.size();
        m_fieldStart.resize(fields + 1, 0);
        for (size_t k = 0; k < fields; ++k) {
            // Running start of each active field's slots in the ring counters: fields with 3 and 4
            // values start at 0 and 3, and the last entry, 7, is the total.
            m_fieldStart[k + 1] =
                    m_fieldStart[k] + m_layout.fields[size_t(m_layout.activeFields[k])].valueCount;
        }
        const size_t values = size_t(m_fieldStart[fields]);
        const size_t keys = m_layout.keyValues.size() * 2;
        for (Ring &ring : m_rings) {
            ring.count.assign(values, 0);
            ring.sums.resize(keys);
            // Rings start at version 1, so a stored version of 0 marks every sum as not yet made.
            ring.sumsVersion.assign(keys, 0);
        }
    }

    // The table whose seats are scored next: its nearby tables' guests.
    void setTable(int table)
    {
        // Has to come before setSeat, which uses the table's start and narrowness. The ring counts
        // are a snapshot: after a seat change, setTable and setSeat must be called again before
        // the next vector.
        m_table = table;
        m_tableStart = m_layout.tableStart[size_t(table)];
        m_narrow = m_layout.narrow[size_t(table)];
        if (!m_withFields)
            return;
        Ring &ring = m_rings[NearbyRing];
        clear(ring);
        for (int i = m_layout.nearbyStart[size_t(table)];
             i < m_layout.nearbyStart[size_t(table) + 1]; ++i) {
            const int other = m_layout.nearby[size_t(i)];
            if (other < 0)
                continue;
            const int start = m_layout.tableStart[size_t(other)];
            const int end = m_layout.tableStart[size_t(other) + 1];
            for (int position = start; position < end; ++position) {
                const int guest = m_solution.occupantAt(position);
                if (guest >= 0)
                    count(ring, guest);
            }
        }
    }

    // The seat on the table: its neighbours and the rest of its table.
    void setSeat(int seat)
    {
        m_seat = seat;
        m_geometry = &m_layout.seats[size_t(m_tableStart + seat)];
        m_occupiedNextTo = 0;
        for (int k = 0; k < m_geometry->nextCount; ++k) {
            const int neighbour = m_solution.occupantAt(m_tableStart + m_geometry->nextTo[k]);
            m_neighbours[k] = neighbour;
            if (neighbour >= 0)
                ++m_occupiedNextTo;
            // Index into the weighted contributions: 0 counts a neighbour in full, 1 at three
            // quarters. At a narrow table, setting 0 favours the guest opposite, setting 1 favours
            // those beside, and any other value treats both alike; at other tables all neighbours
            // count in full.
            int w = 0;
            if (m_narrow) {
                const bool across = m_geometry->nextTo[k] == m_geometry->opposite;
                if (m_scoreOpposite == 0)
                    w = across ? 0 : 1;
                else if (m_scoreOpposite == 1)
                    w = across ? 1 : 0;
            }
            m_weight[k] = w;
            for (int f = 0; f < 2; ++f) {
                const double weight = w == 0 ? 1.0 : 0.75;
                m_genderScore[k][f] = roundScore(m_genderValue * weight * Factors[f]);
                m_coupleScore[k][f] = roundScore(CouplePlacementScore * weight * Factors[f]);
            }
        }
        if (!m_withFields)
            return;
        Ring &ring = m_rings[SameRing];
        clear(ring);
        for (int s = m_geometry->first; s <= m_geometry->last; ++s) {
            // Neighbours are scored in their own ring with their weights, so counting them here as
            // well would score them twice.
            if (s == seat || m_geometry->isNextTo(s))
                continue;
            const int guest = m_solution.occupantAt(m_tableStart + s);
            if (guest >= 0)
                count(ring, guest);
        }
        // This ring has no counts of its own, since fieldSums reads m_neighbours directly. The new
        // version alone makes the sums kept for the previous seat invalid.
        ++m_rings[NeighbourFields].version;
    }

    // The vector of the guest on the seat; he sits there or has no seat.
    // Without seatScore the seat's score (component 10) is left 0.
    MNSeatScoreVector vector(int guest, bool penaliseVipOffVipSeat, bool noEmptySeatPenalty,
                             bool noUnmetWishPenalty, bool seatScore = true)
    {
        // Adds up the components ring by ring: neighbours, then the rest of the table, then nearby
        // tables. The order matters, because the unmet-wish tests read the running components
        // between the rings. Requires setTable and setSeat for the seat in question. The index f
        // picks the contributions already multiplied for a VIP or an ordinary guest.
        MNSeatScoreVector v {};
        const quint8 flags = m_layout.guestFlags[size_t(guest)];
        const bool vip = flags & MNSolutionLayout::Vip;
        const int f = vip ? 1 : 0;
        const double factor = vip ? VipFactor : 1.0;
        if (vip) {
            if (m_geometry->vip)
                v[VipComponent] = roundScore(VipSeatScore * VipFactor);
            else if (penaliseVipOffVipSeat)
                v[VipComponent] = roundScore(-VipSeatScore * VipFactor);
        }

        // The stored wishes by where the partner sits: next to the seat, at
        // the rest of the table, at a nearby table.
        LevelSums neighbourPairs {};
        LevelSums samePairs {};
        LevelSums nearbyPairs {};
        const int gender = m_layout.gender[size_t(guest)];
        const bool couples = m_couplePlacement == 1 || m_couplePlacement == 2;
        const int end = m_layout.partnerStart[size_t(guest) + 1];
        for (int i = m_layout.partnerStart[size_t(guest)]; i < end; ++i) {
            const int level = m_layout.partnerLevel[size_t(i)];
            const int component = componentOfLevel(level);
            if (component < 0)
                continue;
            const int partner = m_layout.partnerIndex[size_t(i)];
            const int position = m_solution.m_guestSeats.at(partner);
            if (position < 0)
                continue;
            const int table = m_layout.tableOfPosition[size_t(position)];
            if (table == m_table) {
                const int seat = m_layout.seatOfPosition[size_t(position)];
                // Looks for the partner's seat among the seats next to this one; k equal to
                // nextCount afterwards means he sits elsewhere at the table.
                int k = 0;
                while (k < m_geometry->nextCount && m_geometry->nextTo[k] != seat)
                    ++k;
                if (k < m_geometry->nextCount) {
                    const int w = m_weight[k];
                    neighbourPairs[size_t(component)] +=
                            m_layout.pairContribution[NeighbourRing][level][w][f];
                    if (level == 0 && couples) {
                        // Placement 1 puts the woman on the seat numbered one
                        // below the man's, placement 2 one above.
                        const int womanBelow =
                                m_couplePlacement == 1 ? m_geometry->previous : m_geometry->next;
                        const int womanAbove =
                                m_couplePlacement == 1 ? m_geometry->next : m_geometry->previous;
                        // Here seat is the partner's. With placement 1, a man on seat 5 gets the
                        // bonus for his partner on seat 4, and she, scored on seat 4, gets it for
                        // him on seat 5, so a well-placed couple is rewarded on both seats.
                        const int otherGender = m_layout.gender[size_t(partner)];
                        if ((seat == womanBelow && gender == 1 && otherGender == 2)
                            || (seat == womanAbove && gender == 2 && otherGender == 1))
                            v[GenderAndCoupleComponent] += m_coupleScore[k][f];
                    }
                } else if (seat >= m_geometry->first && seat <= m_geometry->last
                           && seat != m_seat) {
                    samePairs[size_t(component)] +=
                            m_layout.pairContribution[SameTableRing][level][0][f];
                }
            } else if (m_layout.isNearby(m_table, table)) {
                nearbyPairs[size_t(component)] +=
                        m_layout.pairContribution[NearbyTableRing][level][0][f];
            }
        }

        // Neighbours
        const MNGroup *group = m_layout.group[size_t(guest)];
        for (int k = 0; k < m_geometry->nextCount; ++k) {
            const int neighbour = m_neighbours[k];
            if (neighbour < 0)
                continue;
            const int otherGender = m_layout.gender[size_t(neighbour)];
            // A gender of 0 on either side earns nothing, so only two known and different genders
            // count as alternating.
            if (gender != 0 && otherGender != 0 && gender != otherGender)
                v[GenderAndCoupleComponent] += m_genderScore[k][f];
            // Groups are compared by pointer, so two guests with no group at all count as being of
            // the same one.
            if (m_distancing && m_layout.group[size_t(neighbour)] != group)
                v[DistancingComponent] += m_distancingScore[f];
        }
        const int key = m_layout.guestKey[size_t(guest)];
        add(v, neighbourPairs);
        if (m_withFields && m_occupiedNextTo > 0)
            add(v, fieldSums(NeighbourFields, key, f));
        // Must be taken before the rest of the table is added: from then on the same components
        // also hold wishes met further away, and an unmet neighbour wish would no longer show.
        const bool neighbourWishUnmet =
                !noUnmetWishPenalty && v[NextToComponent] <= 0 && v[NearToComponent] <= 0;

        // The rest of the table, or of the seat's section
        add(v, samePairs);
        if (m_withFields)
            add(v, fieldSums(SameRing, key, f));
        // Taken before the nearby tables are added, so a wish met only at another table still
        // counts as unmet here.
        const bool tableWishUnmet = !noUnmetWishPenalty && v[NextToComponent] <= 0
                && v[NearToComponent] <= 0 && v[NearNotNextToComponent] <= 0;

        // Nearby tables
        add(v, nearbyPairs);
        if (m_withFields)
            add(v, fieldSums(NearbyRing, key, f));

        if (!noEmptySeatPenalty) {
            if (m_occupiedNextTo == 0)
                v[IsolationComponent] = roundScore(NoNeighbourScore * factor);
            else if (m_occupiedNextTo < m_geometry->nextCount)
                v[IsolationComponent] = roundScore(SomeNeighboursMissingScore * factor);
        }
        // At most one of the two penalties applies, and the one for the whole table goes first. A
        // guest without such a wish gets neither.
        if (tableWishUnmet && (flags & MNSolutionLayout::AnyWish))
            v[IsolationComponent] += roundScore(NoWishMetAtTableScore * factor);
        else if (neighbourWishUnmet && (flags & MNSolutionLayout::PositiveWish))
            v[IsolationComponent] += roundScore(UnmetNeighbourWishScore * factor);

        int sum = 0;
        for (int i = 0; i < RawSumComponent; ++i)
            sum += v[i];
        v[RawSumComponent] = sum;
        // Comparisons between guests for one seat use the raw sum alone, so the seeding leaves out
        // this conversion.
        if (seatScore)
            v[SeatScoreComponent] = seatScoreFromSum(sum);
        return v;
    }

    // With distancing, a bit for each neighbour of another group than the
    // guest's.
    int distancingMask(int guest) const
    {
        if (!m_distancing)
            return 0;
        // Bit k stands for neighbour k. There are at most three neighbours, so the mask is 0 to 7
        // and fits the factor 8 in KindsPerKey; neighbours 0 and 2 of other groups give 5.
        int mask = 0;
        for (int k = 0; k < m_geometry->nextCount; ++k) {
            const int neighbour = m_neighbours[k];
            if (neighbour >= 0
                && m_layout.group[size_t(neighbour)] != m_layout.group[size_t(guest)])
                mask |= 1 << k;
        }
        return mask;
    }

private:
    static constexpr double Factors[2] = { 1.0, VipFactor };
    enum { SameRing = 0, NearbyRing = 1, NeighbourFields = 2 };
    // The guests of a ring counted by value, per active field; the sums of a
    // key against them, made when first asked.
    struct Ring
    {
        // One counter per field value, addressed through m_fieldStart. The slots in use are listed
        // in present, so that clearing and summing touch only those and not every value of every
        // field.
        std::vector<int> count;
        std::vector<int> present;
        int version = 1;
        std::vector<int> sumsVersion;
        // One entry per key and VIP flag, valid only while its sumsVersion equals the ring's
        // version.
        std::vector<LevelSums> sums;
    };

    static void add(MNSeatScoreVector &v, const LevelSums &sums)
    {
        for (int c = 0; c < 5; ++c)
            v[size_t(c)] += sums[size_t(c)];
    }

    void clear(Ring &ring)
    {
        // Resets just the counters in use. Raising the version drops all cached sums at once
        // without touching them.
        for (int slot : ring.present)
            ring.count[size_t(slot)] = 0;
        ring.present.clear();
        ++ring.version;
    }

    void count(Ring &ring, int guest)
    {
        for (size_t k = 0; k < m_layout.activeFields.size(); ++k) {
            const MNSolutionLayout::Field &field =
                    m_layout.fields[size_t(m_layout.activeFields[k])];
            const int slot = m_fieldStart[k] + field.guestValue[size_t(guest)];
            if (ring.count[size_t(slot)]++ == 0)
                ring.present.push_back(slot);
        }
    }

    const LevelSums &fieldSums(int which, int key, int f)
    {
        Ring &ring = m_rings[which];
        const size_t cache = size_t(key) * 2 + size_t(f);
        // Guests with the same field values and VIP flag get the same sums, so the work is done
        // once per key until the ring changes. The reference returned points into the cache and
        // holds until the entry is made again.
        if (ring.sumsVersion[cache] == ring.version)
            return ring.sums[cache];
        LevelSums sums {};
        const std::vector<int> &values = m_layout.keyValues[size_t(key)];
        if (which == NeighbourFields) {
            // Neighbours are gone through one by one rather than by counted value, because each
            // may have a different weight.
            for (int k = 0; k < m_geometry->nextCount; ++k) {
                const int neighbour = m_neighbours[k];
                if (neighbour < 0)
                    continue;
                for (size_t i = 0; i < m_layout.activeFields.size(); ++i) {
                    const MNSolutionLayout::Field &field =
                            m_layout.fields[size_t(m_layout.activeFields[i])];
                    const int level = field.level(values[i], field.guestValue[size_t(neighbour)]);
                    const int component = componentOfLevel(level);
                    if (component >= 0)
                        sums[size_t(component)] +=
                                field.contribution[NeighbourRing][level][m_weight[k]][f];
                }
            }
        } else {
            const MNSeating::Ring scoreRing = which == SameRing ? SameTableRing : NearbyTableRing;
            for (int slot : ring.present) {
                size_t i = 0;
                // Finds the field a slot belongs to: with starts 0, 3 and 7, slot 4 lies in field
                // 1, and taking off the start leaves value 1.
                while (slot >= m_fieldStart[i + 1])
                    ++i;
                const MNSolutionLayout::Field &field =
                        m_layout.fields[size_t(m_layout.activeFields[i])];
                const int level = field.level(values[i], slot - m_fieldStart[i]);
                const int component = componentOfLevel(level);
                // One lookup serves all the ring's guests with this value: three of them add three
                // times the contribution.
                if (component >= 0)
                    sums[size_t(component)] +=
                            ring.count[size_t(slot)] * field.contribution[scoreRing][level][0][f];
            }
        }
        ring.sums[cache] = sums;
        ring.sumsVersion[cache] = ring.version;
        return ring.sums[cache];
    }

    const MNSeatingSolution &m_solution;
    const MNSolutionLayout &m_layout;
    int m_scoreOpposite = 0;
    int m_couplePlacement = 0;
    bool m_distancing = false;
    int m_genderValue = 2;
    int m_distancingScore[2] = {};
    bool m_withFields = false;
    std::vector<int> m_fieldStart;
    // The same-table and nearby rings, and the neighbours' field sums.
    Ring m_rings[3];
    int m_table = -1;
    int m_tableStart = 0;
    bool m_narrow = false;
    int m_seat = -1;
    // Points into the layout for the current seat and is null until setSeat has run.
    const MNSolutionLayout::Seat *m_geometry = nullptr;
    int m_occupiedNextTo = 0;
    int m_neighbours[3] = { -1, -1, -1 };
    int m_weight[3] = {};
    int m_genderScore[3][2] = {};
    int m_coupleScore[3][2] = {};
};

int MNSeatingSolution::affinityValueIndex(const MNCustomGuestField &field, const MNGuest *guest)
{
    return field.valueIndexOf(guest);
}

// Builds a seating from the plan's present state, with every guest or only the locked ones. It
// fills seats, counts and the unseated score but scores no table, so a rescore is needed before
// the scores are read.
MNSeatingSolution::MNSeatingSolution(MNDocument *document, bool copyAll,
                                     const MNSeatingSolution *sameRun)
    : m_document(document)
{
    // A seating of the same document lends its layout, which saves building the lookups again.
    // Seatings that share a layout also share its scratch marks, so their queries must not run at
    // the same time.
    if (sameRun && sameRun->m_document == document)
        m_layout = sameRun->m_layout;
    else
        m_layout = std::make_shared<const MNSolutionLayout>(document);
    const MNSolutionLayout &layout = *m_layout;
    // If the layout is not regular, the Scorer is not used and every seat goes through the general
    // guestScoreVector.
    m_scoresDirectly = layout.regular;
    const int guestTotal = int(layout.guests.size());
    const int tableTotal = int(layout.tables.size());
    m_seats = MNCowBlocks<int, 6>(layout.seatTotal, -1);
    m_guestSeats = MNCowBlocks<int, 6>(guestTotal, -1);
    m_vectors = MNCowBlocks<MNSeatScoreVector, 6>(layout.seatTotal, MNSeatScoreVector {});
    m_scoreOfTable = MNCowBlocks<int, 6>(tableTotal, 0);
    m_counts = MNCowBlocks<TableCounts, 6>(tableTotal, TableCounts {});
    // Starts as if nobody were seated; moveGuestTo then takes each seated guest's penalty back out
    // in the loop below.
    for (int i = 0; i < guestTotal; ++i)
        m_unseatedScore += layout.unseatedPenalty[size_t(i)];

    for (int t = 0; t < tableTotal; ++t) {
        const MNTable *table = layout.tables.at(t);
        const int start = layout.tableStart[size_t(t)];
        for (int s = 0; s < layout.tableSeatCount(t); ++s) {
            MNGuest *guest = table->guest(s);
            // Without copyAll only locked guests are taken over, which leaves the other seats free
            // for seeding.
            if (!guest || !(copyAll || guest->isLocked()))
                continue;
            const int index = layout.guestIndexes.value(guest);
            if (index < 0)
                continue;
            writeSeat(start + s, index);
            moveGuestTo(index, start + s);
        }
    }
    m_seatedGuestCount = m_seatedCount;
}

// Takes over the scores together with the seats, so a copy of a rescored seating needs no scoring
// of its own. The list of changed tables comes along too, so a copy made between a change and its
// rescoring still knows what is stale. The two lookup caches are left out, as they are rebuilt on
// every request.
MNSeatingSolution::MNSeatingSolution(const MNSeatingSolution &other)
    : MNSeating(other),
      m_document(other.m_document),
      m_layout(other.m_layout),
      m_scoresDirectly(other.m_scoresDirectly),
      m_seats(other.m_seats),
      m_guestSeats(other.m_guestSeats),
      m_vectors(other.m_vectors),
      m_scoreOfTable(other.m_scoreOfTable),
      m_counts(other.m_counts),
      m_tableScoreSum(other.m_tableScoreSum),
      m_unseatedScore(other.m_unseatedScore),
      m_seatedCount(other.m_seatedCount),
      m_unlockedSeatedCount(other.m_unlockedSeatedCount),
      m_changedTables(other.m_changedTables)
{
    // The base shares its score hashes, which a candidate leaves empty.
}

MNSeatingSolution::~MNSeatingSolution() = default;

int MNSeatingSolution::indexOfGuest(const MNGuest *guest) const
{
    return m_layout->guestIndexes.value(guest);
}

int MNSeatingSolution::indexOfTable(const MNTable *table) const
{
    return m_layout->tableIndexes.value(table);
}

int MNSeatingSolution::tableOffset(const MNTable *table) const
{
    const int index = indexOfTable(table);
    return index < 0 ? 0 : m_layout->tableStart[size_t(index)];
}

void MNSeatingSolution::noteChangedTable(int table)
{
    if (!m_changedTables.contains(table))
        m_changedTables.append(table);
}

// Changes one seat and keeps the table's counts in step. It does not touch the guests' own
// positions, so a caller must also use moveGuestTo for whoever comes or goes, or the two
// directions disagree.
void MNSeatingSolution::writeSeat(int position, int guest)
{
    const int old = m_seats.at(position);
    if (old == guest)
        return;
    const MNSolutionLayout &layout = *m_layout;
    const int table = layout.tableOfPosition[size_t(position)];
    TableCounts counts = m_counts.at(table);
    if (old >= 0) {
        --counts.seated;
        counts.locked -= layout.isLocked(old) ? 1 : 0;
        counts.movable -= layout.isMovable(old) ? 1 : 0;
    }
    if (guest >= 0) {
        ++counts.seated;
        counts.locked += layout.isLocked(guest) ? 1 : 0;
        counts.movable += layout.isMovable(guest) ? 1 : 0;
    }
    m_counts.set(table, counts);
    m_seats.write(position) = guest;
}

void MNSeatingSolution::moveGuestTo(int guest, int position)
{
    const int old = m_guestSeats.at(guest);
    if (old == position)
        return;
    m_guestSeats.write(guest) = position;
    // A move from one seat to another changes no totals; only gaining or losing a seat does.
    if ((old < 0) == (position < 0))
        return;
    const int change = position < 0 ? -1 : 1;
    m_seatedCount += change;
    if (!m_layout->isLocked(guest))
        m_unlockedSeatedCount += change;
    // Seating a guest takes his penalty out of the total, unseating him puts it back. The total is
    // thus kept current without going through all the guests.
    m_unseatedScore -= change * m_layout->unseatedPenalty[size_t(guest)];
    m_seatedGuestCount = m_seatedCount;
}

bool MNSeatingSolution::findGuest(const MNGuest *guest, MNTable **table, int *seat) const
{
    const int index = indexOfGuest(guest);
    const int position = index >= 0 ? m_guestSeats.at(index) : -1;
    // Both results are reset when the guest is unknown or unseated, so a caller who ignores the
    // return value does not read old ones. Either pointer may be null.
    if (position < 0) {
        if (table)
            *table = nullptr;
        if (seat)
            *seat = -1;
        return false;
    }
    if (table)
        *table = m_layout->tables.at(m_layout->tableOfPosition[size_t(position)]);
    if (seat)
        *seat = m_layout->seatOfPosition[size_t(position)];
    return true;
}

bool MNSeatingSolution::guestAtSeat(const MNTable *table, int seat, MNGuest **guest) const
{
    const int index = indexOfTable(table);
    int occupant = -1;
    // An unknown table or a seat out of range is treated as an empty seat.
    if (index >= 0 && seat >= 0 && seat < m_layout->tableSeatCount(index))
        occupant = occupantAt(m_layout->tableStart[size_t(index)] + seat);
    if (guest)
        *guest = occupant >= 0 ? m_layout->guests.at(occupant) : nullptr;
    return occupant >= 0;
}

// Puts a guest on a seat, or empties it for a null guest. It neither clears the guest's former
// seat nor updates the position of the one he displaces; assignGuest calls it so that both are
// dealt with.
void MNSeatingSolution::setOccupant(MNTable *table, int seat, MNGuest *guest)
{
    const int index = indexOfTable(table);
    if (index < 0 || seat < 0 || seat >= m_layout->tableSeatCount(index))
        return;
    const int guestIndex = indexOfGuest(guest);
    // A guest of another plan cannot sit in this seating.
    if (guest && guestIndex < 0)
        return;
    const int position = m_layout->tableStart[size_t(index)] + seat;
    writeSeat(position, guestIndex);
    if (guestIndex >= 0)
        moveGuestTo(guestIndex, position);
    noteChangedTable(index);
}

void MNSeatingSolution::removeGuest(MNGuest *guest)
{
    const int index = indexOfGuest(guest);
    if (index < 0)
        return;
    const int position = m_guestSeats.at(index);
    if (position < 0)
        return;
    // The position was read first because moveGuestTo erases it, and the table is still needed for
    // the note below.
    writeSeat(position, -1);
    moveGuestTo(index, -1);
    noteChangedTable(m_layout->tableOfPosition[size_t(position)]);
}

// Seats a guest, with three outcomes: a free seat is simply taken, an occupied one is exchanged if
// the guest already has a seat, and otherwise the occupant becomes unseated. Invalid arguments,
// and a guest who already sits there, leave the seating as it was.
void MNSeatingSolution::assignGuest(MNGuest *guest, MNTable *table, int seat, bool rescore, bool)
{
    const int tableIndex = indexOfTable(table);
    if (!guest || tableIndex < 0 || seat < 0 || seat >= m_layout->tableSeatCount(tableIndex)
        || indexOfGuest(guest) < 0)
        return;
    MNGuest *occupant = nullptr;
    guestAtSeat(table, seat, &occupant);
    if (!occupant) {
        removeGuest(guest);
        setOccupant(table, seat, guest);
    } else if (occupant != guest) {
        MNTable *fromTable = nullptr;
        int fromSeat = -1;
        if (findGuest(guest, &fromTable, &fromSeat)) {
            // The first call leaves the guest's old seat still naming him, and the occupant still
            // recorded on the seat he lost; the second call overwrites both. Neither guest passes
            // through being unseated, so the totals stay untouched.
            setOccupant(table, seat, guest);
            setOccupant(fromTable, fromSeat, occupant);
        } else {
            // The occupant has to go first: setOccupant alone would leave him recorded on a seat
            // that is no longer his and still counted as seated.
            removeGuest(occupant);
            setOccupant(table, seat, guest);
        }
    }
    if (rescore)
        this->rescore();
}

// Scoring

void MNSeatingSolution::scoreTable(Scorer &scorer, int table, bool penaliseVipOffVipSeat)
{
    // Scores every seat of one table and stores the vectors; empty seats get a zero vector, so old
    // scores do not linger. The direct and the general way differ only in how a guest's vector is
    // made.
    const MNSolutionLayout &layout = *m_layout;
    const int start = layout.tableStart[size_t(table)];
    const int seats = layout.tableSeatCount(table);
    const bool narrowTable = layout.narrow[size_t(table)];
    int score = 0;
    if (scoresDirectly()) {
        scorer.setTable(table);
        for (int seat = 0; seat < seats; ++seat) {
            const int guest = occupantAt(start + seat);
            MNSeatScoreVector vector {};
            if (guest >= 0) {
                scorer.setSeat(seat);
                vector = scorer.vector(guest, penaliseVipOffVipSeat, false, false);
            }
            m_vectors.set(start + seat, vector);
            score += vector[SeatScoreComponent];
        }
    } else {
        MNTable *tableObject = layout.tables.at(table);
        const QList<MNTable *> nearby = nearbyTables(tableObject);
        for (int seat = 0; seat < seats; ++seat) {
            const int guest = occupantAt(start + seat);
            const MNSeatScoreVector vector = guest < 0
                    ? MNSeatScoreVector {}
                    : guestScoreVector(tableObject, seat, layout.guests.at(guest),
                                       penaliseVipOffVipSeat, narrowTable, nearby, false, false);
            m_vectors.set(start + seat, vector);
            score += vector[SeatScoreComponent];
        }
    }
    // Only the difference goes into the sum: a table that falls from 120 to 90 lowers it by 30,
    // and the other tables need not be added up again.
    m_tableScoreSum += score - m_scoreOfTable.at(table);
    m_scoreOfTable.set(table, score);
}

// Updates this table's vectors and score and the sum over the tables, but neither m_score nor the
// scores of nearby tables. The table also stays on the list of changed ones.
void MNSeatingSolution::rescoreTable(MNTable *table, bool penaliseVipOffVipSeat)
{
    const int index = indexOfTable(table);
    if (index >= 0) {
        Scorer scorer(*this);
        scoreTable(scorer, index, penaliseVipOffVipSeat);
    }
}

// Scores all tables and counts the unseated penalties afresh, whatever was changed before. This is
// the full pass; rescoreChanges reaches the same kind of result from the changed tables alone.
void MNSeatingSolution::rescore()
{
    const MNSolutionLayout &layout = *m_layout;
    Scorer scorer(*this);
    for (int t = 0; t < layout.tables.size(); ++t)
        scoreTable(scorer, t, layout.anyVipTable);
    int unseated = 0;
    for (int g = 0; g < layout.guests.size(); ++g) {
        if (m_guestSeats.at(g) < 0)
            unseated += layout.unseatedPenalty[size_t(g)];
    }
    m_unseatedScore = unseated;
    m_score = m_tableScoreSum + m_unseatedScore;
    m_seatedGuestCount = m_seatedCount;
    m_changedTables.clear();
}

void MNSeatingSolution::rescoreTableIndexes(const QVarLengthArray<int, 8> &changed)
{
    // A seat change alters the scores of its own table and of the tables that
    // count it as nearby; nearness goes both ways, so those are its nearby
    // tables.
    const MNSolutionLayout &layout = *m_layout;
    QVarLengthArray<int, 32> affected;
    for (int table : changed) {
        if (!affected.contains(table))
            affected.append(table);
        for (int i = layout.nearbyStart[size_t(table)]; i < layout.nearbyStart[size_t(table) + 1];
             ++i) {
            const int near = layout.nearby[size_t(i)];
            if (near >= 0 && !affected.contains(near))
                affected.append(near);
        }
    }
    // The seats do not change during the loop, so one scorer serves all the tables; its buffers
    // are made once.
    Scorer scorer(*this);
    for (int table : affected)
        scoreTable(scorer, table, layout.anyVipTable);
    m_score = m_tableScoreSum + m_unseatedScore;
}

void MNSeatingSolution::rescoreTables(const QList<MNTable *> &changed)
{
    QVarLengthArray<int, 8> indexes;
    for (MNTable *table : changed) {
        const int index = indexOfTable(table);
        if (index >= 0 && !indexes.contains(index))
            indexes.append(index);
    }
    rescoreTableIndexes(indexes);
    // Only the tables named by the caller are settled; others changed meanwhile stay listed for
    // rescoreChanges.
    for (int index : indexes)
        m_changedTables.removeAll(index);
}

// Brings the scores up to date after a series of assignGuest calls without rescoring. The list is
// copied before it is cleared. With nothing changed, only the total is put together again.
void MNSeatingSolution::rescoreChanges()
{
    const QVarLengthArray<int, 8> changed = m_changedTables;
    m_changedTables.clear();
    rescoreTableIndexes(changed);
}

int MNSeatingSolution::seatScoreComponent(MNTable *table, int seat, int component) const
{
    const int index = indexOfTable(table);
    // Invalid tables, seats and components answer 0, the same as an empty seat.
    if (index < 0 || seat < 0 || seat >= m_layout->tableSeatCount(index) || component < 0
        || component >= ComponentCount)
        return 0;
    return m_vectors.at(m_layout->tableStart[size_t(index)] + seat)[size_t(component)];
}

int MNSeatingSolution::tableScore(MNTable *table) const
{
    const int index = indexOfTable(table);
    return index < 0 ? 0 : m_scoreOfTable.at(index);
}

const MNSeatScoreVectors &MNSeatingSolution::seatScoreVectors() const
{
    const MNSolutionLayout &layout = *m_layout;
    // Rebuilt from the flat array on every call and returned by reference, so the next call
    // overwrites what an earlier caller still refers to. Take a copy to compare two states.
    m_vectorCache.clear();
    m_vectorCache.reserve(layout.tables.size());
    for (int t = 0; t < layout.tables.size(); ++t) {
        QList<MNSeatScoreVector> vectors;
        const int start = layout.tableStart[size_t(t)];
        vectors.reserve(layout.tableSeatCount(t));
        for (int s = 0; s < layout.tableSeatCount(t); ++s)
            vectors.append(m_vectors.at(start + s));
        m_vectorCache.insert(layout.tables.at(t), vectors);
    }
    return m_vectorCache;
}

const QHash<MNTable *, int> &MNSeatingSolution::tableScores() const
{
    const MNSolutionLayout &layout = *m_layout;
    // Refilled on every call like the vectors above, so the reference shows the scores of the
    // latest request.
    m_tableScoreCache.clear();
    m_tableScoreCache.reserve(layout.tables.size());
    for (int t = 0; t < layout.tables.size(); ++t)
        m_tableScoreCache.insert(layout.tables.at(t), m_scoreOfTable.at(t));
    return m_tableScoreCache;
}

// The plan's answers

QList<MNTable *> MNSeatingSolution::nearbyTables(MNTable *table) const
{
    return m_document->nearbyTables(table);
}

bool MNSeatingSolution::hasPositiveProximity(MNGuest *guest) const
{
    return m_document->hasPositiveProximity(guest);
}

bool MNSeatingSolution::hasAnyProximity(MNGuest *guest) const
{
    return m_document->hasAnyProximity(guest);
}

bool MNSeatingSolution::hasCustomProximities() const
{
    return m_document->hasCustomProximities();
}

bool MNSeatingSolution::hasCustomFieldProximities() const
{
    return m_document->hasCustomFieldProximities();
}

QList<MNTable *> MNSeatingSolution::tableList() const
{
    return m_layout->tables;
}

QList<MNGuest *> MNSeatingSolution::guestList() const
{
    return m_layout->guests;
}

QList<MNGroup *> MNSeatingSolution::groupList() const
{
    return m_document->groupList();
}

int MNSeatingSolution::proximity(MNGuest *guest1, MNGuest *guest2) const
{
    return m_layout->level(indexOfGuest(guest1), indexOfGuest(guest2));
}

MNProximityTable MNSeatingSolution::proximities() const
{
    return m_document->proximities();
}

const QList<MNCustomGuestField> &MNSeatingSolution::customFields() const
{
    return m_document->customFields();
}

int MNSeatingSolution::customFieldProximity(int fieldIndex, MNGuest *guest1, MNGuest *guest2) const
{
    const int a = indexOfGuest(guest1);
    const int b = indexOfGuest(guest2);
    // A guest against himself, an unknown guest or an unknown field counts as neutral.
    if (fieldIndex < 0 || size_t(fieldIndex) >= m_layout->fields.size() || a < 0 || b < 0 || a == b)
        return MNGuest::Neutral;
    const MNSolutionLayout::Field &field = m_layout->fields[size_t(fieldIndex)];
    if (field.valueCount == 0)
        return MNGuest::Neutral;
    return field.level(field.guestValue[size_t(a)], field.guestValue[size_t(b)]);
}

double MNSeatingSolution::chairSize() const
{
    return m_document->chairSize();
}

// Queries of the search

int MNSeatingSolution::seatedAt(const MNTable *table) const
{
    const int index = indexOfTable(table);
    return index < 0 ? 0 : m_counts.at(index).seated;
}

int MNSeatingSolution::lockedAt(const MNTable *table) const
{
    const int index = indexOfTable(table);
    return index < 0 ? 0 : m_counts.at(index).locked;
}

int MNSeatingSolution::movableAt(const MNTable *table) const
{
    const int index = indexOfTable(table);
    return index < 0 ? 0 : m_counts.at(index).movable;
}

const QList<MNTable *> &MNSeatingSolution::tablesWithSeats() const
{
    return m_layout->tablesWithSeats;
}

QList<MNTable *> MNSeatingSolution::tablesWithMovableGuests(int minimum) const
{
    QList<MNTable *> result;
    const MNSolutionLayout &layout = *m_layout;
    for (int t = 0; t < layout.tables.size(); ++t) {
        const TableCounts &counts = m_counts.at(t);
        // The test for seated guests matters only for a minimum of 0, where it keeps empty tables
        // out.
        if (counts.seated > 0 && counts.movable >= minimum)
            result.append(layout.tables.at(t));
    }
    return result;
}

const QList<MNGuest *> &MNSeatingSolution::movableGuestList(bool vipOnly) const
{
    return vipOnly ? m_layout->movableVips : m_layout->movableGuests;
}

// Returns the occupied seat with the lowest raw sum, or -1 if no seat qualifies. It reads the
// vectors of the last scoring, so moves made since are not reflected. Ties are settled by lot:
// with sums 5, -3 and -3 the second or third seat is drawn.
int MNSeatingSolution::worstSeat(MNTable *table, bool includeLocked) const
{
    const int index = indexOfTable(table);
    if (index < 0)
        return -1;
    const int start = m_layout->tableStart[size_t(index)];
    const int seats = m_layout->tableSeatCount(index);
    QVarLengthArray<int, 16> lowest;
    int lowestValue = INT_MAX;
    for (int seat = 0; seat < seats; ++seat) {
        const int guest = occupantAt(start + seat);
        if (guest < 0 || (!includeLocked && m_layout->isLocked(guest)))
            continue;
        const int value = m_vectors.at(start + seat)[RawSumComponent];
        // A new lowest value discards the seats collected so far; the test below then adds the
        // seat in either case.
        if (value < lowestValue) {
            lowestValue = value;
            lowest.clear();
        }
        if (value == lowestValue)
            lowest.append(seat);
    }
    if (lowest.isEmpty())
        return -1;
    return lowest.at(randomIndex(int(lowest.size())));
}

QList<MNTable *> MNSeatingSolution::unlockedTables(bool vipOnly) const
{
    QList<MNTable *> result;
    const MNSolutionLayout &layout = *m_layout;
    for (int t = 0; t < layout.tables.size(); ++t) {
        MNTable *table = layout.tables.at(t);
        if (vipOnly && !table->isVipTable())
            continue;
        const TableCounts &counts = m_counts.at(t);
        // Seated guests who are all locked.
        if (counts.seated > 0 && counts.locked == counts.seated)
            continue;
        // An empty table passes, since it has no locked guests to hold it.
        result.append(table);
    }
    return result;
}

QList<MNGuest *> MNSeatingSolution::linkedSeatedGuests(const QList<MNGuest *> &gathered, int level,
                                                       bool withFields) const
{
    const MNSolutionLayout &layout = *m_layout;
    // These marks are scratch space in the shared layout, and matchingCandidates resets the same
    // ones. Neither method may be called while the other is still using them.
    MNSolutionLayout::Marks &inGathered = layout.matchMarks;
    inGathered.reset();
    QVarLengthArray<int, 16> members;
    for (MNGuest *guest : gathered) {
        const int index = indexOfGuest(guest);
        if (index >= 0 && !inGathered.has(index)) {
            inGathered.set(index);
            members.append(index);
        }
    }
    // Also shared scratch, which must be all zero on entry; the collecting loop at the end clears
    // every word it reads. An early return after marking would leave guests behind for the next
    // call.
    std::vector<quint64> &bits = layout.guestBits;
    // One bit per guest: guest 70 is bit 6 of word 1. Marking a guest twice does no harm, so the
    // two searches below need not know of each other.
    auto mark = [&](int guest) { bits[size_t(guest) / 64] |= quint64(1) << (guest % 64); };

    // Stored pairs: the gathered guests' own wishes.
    for (int member : members) {
        // A gathered guest without a seat brings in nobody through his stored wishes.
        if (m_guestSeats.at(member) < 0)
            continue;
        for (int i = layout.partnerStart[size_t(member)];
             i < layout.partnerStart[size_t(member) + 1]; ++i) {
            const int other = layout.partnerIndex[size_t(i)];
            if (layout.partnerLevel[size_t(i)] != level || inGathered.has(other)
                || layout.isLocked(other) || m_guestSeats.at(other) < 0)
                continue;
            mark(other);
        }
    }

    // Custom fields: the value combinations a gathered guest has the level
    // with, and the seated guests who have them.
    if (withFields && layout.withFields && !layout.activeFields.empty()) {
        const size_t fieldCount = layout.activeFields.size();
        // First finds, per field, the values that any gathered guest has the level with. The keys
        // are then tested against these tables, so the cost depends on the number of value
        // combinations and not on pairs of guests.
        std::vector<std::vector<char>> valueMatches(fieldCount);
        for (size_t k = 0; k < fieldCount; ++k) {
            const MNSolutionLayout::Field &field = layout.fields[size_t(layout.activeFields[k])];
            valueMatches[k].assign(size_t(field.valueCount), 0);
            for (int member : members) {
                const int value = field.guestValue[size_t(member)];
                for (int v = 0; v < field.valueCount; ++v) {
                    if (field.level(value, v) == level)
                        valueMatches[k][size_t(v)] = 1;
                }
            }
        }
        for (size_t key = 0; key < layout.keyValues.size(); ++key) {
            bool matches = false;
            for (size_t k = 0; k < fieldCount && !matches; ++k)
                matches = valueMatches[k][size_t(layout.keyValues[key][k])] != 0;
            if (!matches)
                continue;
            // These lists hold no locked guests, which is why only the seat and the gathered marks
            // are tested here.
            for (int other : layout.keyUnlockedGuests[key]) {
                if (!inGathered.has(other) && m_guestSeats.at(other) >= 0)
                    mark(other);
            }
        }
    }

    // Reading the bits from the lowest up gives the guests in index order, each once, whichever
    // search marked them. A random draw from the result therefore does not depend on the order of
    // the marking.
    QList<MNGuest *> result;
    for (size_t word = 0; word < bits.size(); ++word) {
        quint64 value = bits[word];
        if (!value)
            continue;
        bits[word] = 0;
        while (value) {
            // Takes the lowest set bit and then removes it: a word of binary 1100 yields bits 2
            // and 3.
            const int bit = __builtin_ctzll(value);
            value &= value - 1;
            result.append(layout.guests.at(int(word * 64) + bit));
        }
    }
    return result;
}

// Seeding

void MNSeatingSolution::Candidates::remove(int guest)
{
    // A rank is a guest's place in the original list counted from 1, and 0 means he is not listed.
    // Removal leaves gaps but keeps the ranks ascending, so the binary search goes on working: of
    // ranks 1, 2, 3 without the second, 1 and 3 remain.
    if (guest < 0 || size_t(guest) >= rank.size() || rank[size_t(guest)] == 0)
        return;
    const int wanted = rank[size_t(guest)];
    const auto it = std::lower_bound(guests.begin(), guests.end(), wanted,
                                     [&](int g, int r) { return rank[size_t(g)] < r; });
    if (it != guests.end() && *it == guest)
        guests.erase(it);
    rank[size_t(guest)] = 0;
}

// Lists the unseated movable guests in plan order and gives them their ranks. The list does not
// follow later changes of the seating; a guest who has been seated must be taken out with remove.
MNSeatingSolution::Candidates MNSeatingSolution::seedingCandidates() const
{
    Candidates candidates;
    const MNSolutionLayout &layout = *m_layout;
    candidates.rank.assign(size_t(layout.guests.size()), 0);
    for (int g = 0; g < layout.guests.size(); ++g) {
        if (m_guestSeats.at(g) >= 0 || !layout.isMovable(g))
            continue;
        candidates.guests.push_back(g);
        candidates.rank[size_t(g)] = int(candidates.guests.size());
    }
    return candidates;
}

// Splits the candidates into those the guest has one of the two levels with, by stored wish or
// custom field, and, if asked, the rest. Both lists keep the candidates' order. The guest himself
// never matches and goes to the rest if he is a candidate. The caller passes the same level twice
// to ask for one.
void MNSeatingSolution::matchingCandidates(const Candidates &candidates, int guest, int level1,
                                           int level2, std::vector<int> &out,
                                           std::vector<int> *rest) const
{
    out.clear();
    if (rest)
        rest->clear();
    const MNSolutionLayout &layout = *m_layout;
    auto matches = [&](int level) { return level == level1 || level == level2; };

    // The value combinations the guest has one of the levels with.
    std::vector<char> keyMatches;
    bool anyKey = false;
    if (!layout.activeFields.empty()) {
        keyMatches.assign(layout.keyValues.size(), 0);
        const std::vector<int> &own = layout.keyValues[size_t(layout.guestKey[size_t(guest)])];
        for (size_t key = 0; key < layout.keyValues.size(); ++key) {
            for (size_t k = 0; k < layout.activeFields.size(); ++k) {
                const MNSolutionLayout::Field &field =
                        layout.fields[size_t(layout.activeFields[k])];
                // One field with a wanted level is enough, so the other fields of the combination
                // need no look.
                if (matches(field.level(own[k], layout.keyValues[key][k]))) {
                    keyMatches[key] = 1;
                    anyKey = true;
                    break;
                }
            }
        }
    }

    const int start = layout.partnerStart[size_t(guest)];
    const int end = layout.partnerStart[size_t(guest) + 1];
    if (!anyKey) {
        // Only the guest's stored wishes can match: a few candidates, put in
        // the candidates' order.
        for (int i = start; i < end; ++i) {
            const int other = layout.partnerIndex[size_t(i)];
            // A rank of 0 filters out partners who are seated already or were not offered as
            // candidates.
            if (matches(layout.partnerLevel[size_t(i)]) && candidates.rank[size_t(other)] > 0
                && layout.isMovable(other))
                out.push_back(other);
        }
        // Partners come in the order of the guest's wish list; sorting by rank gives the same
        // order as the full walk further down.
        std::sort(out.begin(), out.end(), [&](int a, int b) {
            return candidates.rank[size_t(a)] < candidates.rank[size_t(b)];
        });
        if (rest) {
            MNSolutionLayout::Marks &listed = layout.listMarks;
            // The caller bestCandidateForSeat uses the same marks for its shortlist. That works
            // because it asks for the rest only before it sets them, and its later calls, without
            // a rest, do not come this way.
            listed.reset();
            for (int other : out)
                listed.set(other);
            for (int other : candidates.guests) {
                if (!listed.has(other))
                    rest->push_back(other);
            }
        }
        return;
    }

    MNSolutionLayout::Marks &partner = layout.matchMarks;
    // The marks answer for most candidates that they are no partner, so the short list of levels
    // is searched only for real ones.
    partner.reset();
    QVarLengthArray<std::pair<int, int>, 8> levels;
    for (int i = start; i < end; ++i) {
        partner.set(layout.partnerIndex[size_t(i)]);
        levels.append({ layout.partnerIndex[size_t(i)], layout.partnerLevel[size_t(i)] });
    }
    for (int other : candidates.guests) {
        bool match = false;
        if (other != guest && layout.isMovable(other)) {
            match = keyMatches[size_t(layout.guestKey[size_t(other)])] != 0;
            if (!match && partner.has(other)) {
                for (const auto &entry : levels) {
                    if (entry.first == other) {
                        match = matches(entry.second);
                        break;
                    }
                }
            }
        }
        if (match)
            out.push_back(other);
        else if (rest)
            rest->push_back(other);
    }
}

int MNSeatingSolution::strongestValueCounted(int guest, const Candidates &candidates) const
{
    // Every other guest who is no partner counts as neutral (0), so only the
    // partners among the candidates need looking at.
    const MNSolutionLayout &layout = *m_layout;
    // Makes the same choice as strongestProximityValue, but from the guest's partner list instead
    // of by going through all the candidates.
    const double factor = layout.isVip(guest) ? VipFactor : 1.0;
    int partnersAmongOthers = 0;
    int best = INT_MIN + 1;
    for (int i = layout.partnerStart[size_t(guest)]; i < layout.partnerStart[size_t(guest) + 1];
         ++i) {
        if (candidates.rank[size_t(layout.partnerIndex[size_t(i)])] == 0)
            continue;
        ++partnersAmongOthers;
        const int level = layout.partnerLevel[size_t(i)];
        // Level 0 counts 20 and level 4 counts -40 before the VIP factor; levels above 5 count as
        // neutral.
        best = qMax(best, level <= 5 ? roundScore(PairValues[level] * factor) : 0);
    }
    const int self = candidates.rank[size_t(guest)] > 0 ? 1 : 0;
    // If there are more other candidates than partners among them, at least one is neutral, and
    // the result cannot be below 0. With four others, three of them partners at level 4, the
    // fourth lifts the result from -40 to 0.
    if (candidates.size() - self > partnersAmongOthers)
        best = qMax(best, 0);
    return best;
}

int MNSeatingSolution::seedingValueAt(int table, int seat, int guest, bool hasVipTable,
                                      bool wishUnmetPenalty) const
{
    const MNSolutionLayout &layout = *m_layout;
    const int position = m_guestSeats.at(guest);
    // The Scorer is right only for a guest who has no seat or sits on this very one. Anyone seated
    // elsewhere would be counted at his old place as well, so he takes the general way.
    if (scoresDirectly() && (position < 0 || position == layout.tableStart[size_t(table)] + seat)) {
        Scorer scorer(*this);
        scorer.setTable(table);
        scorer.setSeat(seat);
        return scorer.vector(guest, hasVipTable, true, !wishUnmetPenalty, false)[RawSumComponent];
    }
    MNTable *tableObject = layout.tables.at(table);
    return guestScoreVector(tableObject, seat, layout.guests.at(guest), hasVipTable,
                            layout.narrow[size_t(table)], nearbyTables(tableObject), true,
                            !wishUnmetPenalty)[RawSumComponent];
}

int MNSeatingSolution::seedingValue(MNTable *table, int seat, MNGuest *guest, bool hasVipTable,
                                    bool wishUnmetPenalty) const
{
    const int tableIndex = indexOfTable(table);
    const int guestIndex = indexOfGuest(guest);
    // Tables, guests or seats the layout does not know cannot be addressed by index and go to the
    // general scoring with their objects; a missing table gets no nearby ones.
    if (tableIndex < 0 || guestIndex < 0 || seat < 0
        || seat >= m_layout->tableSeatCount(tableIndex)) {
        return guestScoreVector(table, seat, guest, hasVipTable,
                                table && table->hasFacingSeats(-1, chairSize()),
                                table ? nearbyTables(table) : QList<MNTable *>(), true,
                                !wishUnmetPenalty)[RawSumComponent];
    }
    return seedingValueAt(tableIndex, seat, guestIndex, hasVipTable, wishUnmetPenalty);
}

// Picks the candidate with the highest seeding value for a seat, or -1 if there is none. Next to a
// seated neighbour it scores only a shortlist: those he wishes to sit with, the VIPs where VIPs
// matter, five of the rest by lot, and those wanted near but not next to by others at the table.
// The seat must be within the table's range, which is not checked here.
int MNSeatingSolution::bestCandidateForSeat(MNTable *tableObject, int seat,
                                            const Candidates &candidates, bool hasVipTable) const
{
    const int table = indexOfTable(tableObject);
    if (table < 0 || candidates.isEmpty())
        return -1;
    const MNSolutionLayout &layout = *m_layout;
    const int start = layout.tableStart[size_t(table)];
    const MNSolutionLayout::Seat &geometry = layout.seats[size_t(start + seat)];

    int neighbour = -1;
    // The first occupied seat beside this one decides the shortlist; further neighbours still
    // count in the scoring.
    for (int k = 0; k < geometry.nextCount && neighbour < 0; ++k)
        neighbour = occupantAt(start + geometry.nextTo[k]);

    std::vector<int> shortlist;
    if (neighbour < 0 || candidates.size() <= 5) {
        shortlist = candidates.guests;
    } else {
        // The rest are the candidates the neighbour has no such wish with.
        std::vector<int> rest;
        matchingCandidates(candidates, neighbour, 0, 1, shortlist, &rest);
        // Beside a VIP or on a VIP seat, every VIP candidate is considered and not just those
        // drawn by lot.
        if (layout.isVip(neighbour) || geometry.vip) {
            std::vector<int> others;
            others.reserve(rest.size());
            for (int guest : rest) {
                if (layout.isVip(guest))
                    shortlist.push_back(guest);
                else
                    others.push_back(guest);
            }
            rest.swap(others);
        }
        if (rest.size() > 5) {
            // Drawing without putting back gives five different guests. With five or fewer left,
            // all are taken and no draw is made.
            for (int i = 0; i < 5; ++i) {
                const int k = randomIndex(int(rest.size()));
                shortlist.push_back(rest[size_t(k)]);
                rest.erase(rest.begin() + k);
            }
        } else {
            shortlist.insert(shortlist.end(), rest.begin(), rest.end());
        }
    }

    // The neighbour's wishes have shaped the shortlist so far. This adds candidates wanted near
    // but not next to (level 5) by guests on the table's other seats; the marks keep anyone from
    // being listed, and thus drawn, twice.
    if (neighbour >= 0 && layout.customPairs) {
        MNSolutionLayout::Marks &listed = layout.listMarks;
        listed.reset();
        for (int guest : shortlist)
            listed.set(guest);
        std::vector<int> wished;
        const int seats = layout.tableSeatCount(table);
        for (int s = 0; s < seats; ++s) {
            if (s == seat || geometry.isNextTo(s))
                continue;
            const int seated = occupantAt(start + s);
            if (seated < 0)
                continue;
            matchingCandidates(candidates, seated, 5, 5, wished);
            for (int guest : wished) {
                if (!listed.has(guest)) {
                    listed.set(guest);
                    shortlist.push_back(guest);
                }
            }
        }
    }

    // The seat being filled is itself one of the free ones, so a count of 1 means that this guest
    // completes the table.
    const int freeSeats = layout.tableSeatCount(table) - m_counts.at(table).seated;
    const bool lastSeat = candidates.size() > 1 && freeSeats == 1;
    Scorer scorer(*this);
    scorer.setTable(table);
    scorer.setSeat(seat);

    // A guest none of whose stored wishes reaches this table or a nearby one
    // scores as every guest of his kind does: the same field values, VIP
    // flag, gender, kinds of wishes and (with distancing) the same group
    // relation to each neighbour. Such guests are scored once per kind.
    MNSolutionLayout::Marks &reached = layout.ringMarks;
    reached.reset();
    auto markPartnersAt = [&](int t) {
        for (int position = layout.tableStart[size_t(t)];
             position < layout.tableStart[size_t(t) + 1]; ++position) {
            const int seated = occupantAt(position);
            if (seated < 0)
                continue;
            // Goes from the seated guests to their partners, which finds the right candidates only
            // because a stored wish is listed with both guests.
            for (int i = layout.partnerStart[size_t(seated)];
                 i < layout.partnerStart[size_t(seated) + 1]; ++i)
                reached.set(layout.partnerIndex[size_t(i)]);
        }
    };
    markPartnersAt(table);
    for (int i = layout.nearbyStart[size_t(table)]; i < layout.nearbyStart[size_t(table) + 1];
         ++i) {
        if (layout.nearby[size_t(i)] >= 0)
            markPartnersAt(layout.nearby[size_t(i)]);
    }
    const size_t kinds = layout.keyValues.size() * KindsPerKey;
    // The values hold for one seat only, so the shared table is reset on each call. Too many
    // combinations, or general scoring, turn the short cut off.
    const bool byKind = scoresDirectly() && kinds <= MaxKinds;
    if (byKind)
        layout.kindValues.reset(kinds);

    int bestValue = INT_MIN + 1;
    QVarLengthArray<int, 16> best;
    for (int guest : shortlist) {
        int value = 0;
        if (!scoresDirectly() || m_guestSeats.at(guest) >= 0) {
            // Unmet wishes are held against a guest only when this is the last free seat; before
            // that, the guest he wants may still join the table.
            value = seedingValueAt(table, seat, guest, hasVipTable, !(freeSeats > 1));
        } else {
            const int gender = layout.gender[size_t(guest)];
            // Guests with a partner at or near the table have scores of their own. A gender
            // outside 0 to 2 has no place in the kind number and is scored singly too.
            if (!byKind || reached.has(guest) || gender < 0 || gender > 2) {
                value = scorer.vector(guest, hasVipTable, true, freeSeats > 1,
                                      false)[RawSumComponent];
            } else {
                const quint8 flags = layout.guestFlags[size_t(guest)];
                // Packs the properties into one number without overlap. Key 2, VIP, gender 1, a
                // positive wish only and mask 3 give ((2 * 2 + 1) * 3 + 1) * 32 + 8 + 3 = 523.
                const size_t kind = ((size_t(layout.guestKey[size_t(guest)]) * 2
                                      + ((flags & MNSolutionLayout::Vip) ? 1 : 0))
                                             * 3
                                     + size_t(gender))
                                * 4 * 8
                        + ((flags & MNSolutionLayout::PositiveWish) ? 8 : 0)
                        + ((flags & MNSolutionLayout::AnyWish) ? 16 : 0)
                        + size_t(scorer.distancingMask(guest));
                // On a hit, find fills in value, and the scoring is left out.
                if (!layout.kindValues.find(kind, value)) {
                    value = scorer.vector(guest, hasVipTable, true, freeSeats > 1,
                                          false)[RawSumComponent];
                    layout.kindValues.store(kind, value);
                }
            }
        }
        // For the last seat, half of the guest's strongest tie to the other candidates is taken
        // off, as he would be parted from them: a next-to wish of 20 costs 10. A guest whose
        // strongest value is -40 gains 20 instead.
        if (lastSeat)
            value -= strongestValueCounted(guest, candidates) / 2;
        if (value > bestValue) {
            bestValue = value;
            best.clear();
        }
        // Equal values are collected and one is drawn at the end, so the order of the shortlist
        // gives nobody an advantage.
        if (value == bestValue)
            best.append(guest);
    }
    if (best.isEmpty())
        return -1;
    return best.at(randomIndex(int(best.size())));
}

// Translates the request into indexes and hands it to bestCandidateForSeat when the arguments
// allow that. Otherwise it goes through the same steps with guest objects and guestScoreVector.
// The two ways follow the same rules for the shortlist and the last seat, so a change to one has
// to be made in the other.
MNGuest *MNSeatingSolution::bestGuestForSeat(MNTable *table, int seat,
                                             const QList<MNGuest *> &candidates, bool hasVipTable,
                                             const QList<MNTable *> &nearby) const
{
    if (!table || candidates.isEmpty())
        return nullptr;
    // The seeding's candidates: guests of this plan, each once, the plan's
    // own nearby tables. Others take the general way.
    const int tableIndex = indexOfTable(table);
    // The quick way takes nearby tables from the layout, so it can stand in only if the caller's
    // list is the plan's own, in the same order.
    bool direct = tableIndex >= 0 && seat >= 0 && seat < m_layout->tableSeatCount(tableIndex)
            && nearby == nearbyTables(table);
    Candidates list;
    if (direct) {
        list.rank.assign(size_t(m_layout->guests.size()), 0);
        for (MNGuest *guest : candidates) {
            const int index = indexOfGuest(guest);
            // A rank can hold only one place per guest, so a duplicate, like a guest of another
            // plan, rules out the quick way.
            if (index < 0 || list.rank[size_t(index)] != 0) {
                direct = false;
                break;
            }
            list.guests.push_back(index);
            list.rank[size_t(index)] = int(list.guests.size());
        }
    }
    if (direct) {
        const int best = bestCandidateForSeat(table, seat, list, hasVipTable);
        return best < 0 ? nullptr : m_layout->guests.at(best);
    }

    const double size = chairSize();
    MNGuest *neighbour = nullptr;
    const MNSeatNeighbours nextTo = table->seatsNextTo(seat, size);
    // An empty seat sets neighbour back to null, so after the loop it is null exactly when no seat
    // beside this one is occupied.
    for (int s : nextTo) {
        if (guestAtSeat(table, s, &neighbour))
            break;
    }

    QList<MNGuest *> shortlist;
    if (!neighbour || candidates.size() <= 5) {
        shortlist = candidates;
    } else {
        // Levels 0 and 1 of the neighbour's wishes, without locked guests and those ruled out by
        // their reply.
        shortlist = positiveProximityCandidates(candidates, neighbour, false, false);
        const QSet<MNGuest *> listed(shortlist.cbegin(), shortlist.cend());
        QList<MNGuest *> rest;
        for (MNGuest *guest : candidates) {
            if (!listed.contains(guest))
                rest.append(guest);
        }
        if (neighbour->isVip() || table->isVipSeat(seat)) {
            QList<MNGuest *> others;
            for (MNGuest *guest : std::as_const(rest)) {
                if (guest->isVip())
                    shortlist.append(guest);
                else
                    others.append(guest);
            }
            rest = others;
        }
        if (rest.size() > 5) {
            // Each draw takes the guest out of the rest, so five different guests are added.
            for (int i = 0; i < 5; ++i)
                shortlist.append(rest.takeAt(randomIndex(int(rest.size()))));
        } else {
            shortlist += rest;
        }
    }

    if (neighbour && hasCustomProximities()) {
        QSet<MNGuest *> listed(shortlist.cbegin(), shortlist.cend());
        const QList<int> farSeats = table->seatsNotNextTo(seat, size, true);
        for (int s : farSeats) {
            MNGuest *seated = nullptr;
            if (!guestAtSeat(table, s, &seated))
                continue;
            const QList<MNGuest *> wished = nearNotNextCandidates(candidates, seated, false, false);
            for (MNGuest *guest : wished) {
                if (!listed.contains(guest)) {
                    listed.insert(guest);
                    shortlist.append(guest);
                }
            }
        }
    }

    const int freeSeats = freeSeatCount(table);
    const bool facing = table->hasFacingSeats(-1, size);
    const bool lastSeat = candidates.size() > 1 && freeSeats == 1;
    int bestValue = INT_MIN + 1;
    QList<MNGuest *> best;
    for (MNGuest *guest : std::as_const(shortlist)) {
        // The last argument switches the unmet-wish penalties off as long as another seat at the
        // table stays free.
        int value = guestScoreVector(table, seat, guest, hasVipTable, facing, nearby, true,
                                     freeSeats > 1)[RawSumComponent];
        // With at least two candidates the list holds someone else to compare with, so the value
        // halved here is normally a real one and not the starting INT_MIN + 1.
        if (lastSeat)
            value -= strongestProximityValue(guest, candidates) / 2;
        if (value > bestValue) {
            bestValue = value;
            best.clear();
        }
        if (value == bestValue)
            best.append(guest);
    }
    if (best.isEmpty())
        return nullptr;
    return best.at(randomIndex(int(best.size())));
}

QList<MNGuest *> MNSeatingSolution::candidatesAtLevel(const QList<MNGuest *> &candidates,
                                                      MNGuest *guest, bool includeLocked,
                                                      bool ignoreRsvp, int level1, int level2) const
{
    auto matches = [&](int level) { return level == level1 || level == level2; };
    // With no custom-field wishes in the plan the count is 0, and the loop over the fields below
    // drops out for every candidate.
    const int fieldCount = hasCustomFieldProximities() ? int(customFields().size()) : 0;
    QList<MNGuest *> result;
    for (MNGuest *other : candidates) {
        if (!other || other == guest)
            continue;
        if ((!includeLocked && other->isLocked()) || (!ignoreRsvp && !isAssignableByRsvp(other)))
            continue;
        bool match = matches(proximity(guest, other));
        // Stored wishes are tested first, and the fields only until one of them matches, so a
        // guest is listed once however many levels fit.
        for (int field = 0; !match && field < fieldCount; ++field)
            match = matches(customFieldProximity(field, guest, other));
        if (match)
            result.append(other);
    }
    return result;
}

QList<MNGuest *> MNSeatingSolution::positiveProximityCandidates(const QList<MNGuest *> &candidates,
                                                                MNGuest *guest, bool includeLocked,
                                                                bool ignoreRsvp) const
{
    return candidatesAtLevel(candidates, guest, includeLocked, ignoreRsvp, 0, 1);
}

QList<MNGuest *> MNSeatingSolution::nearNotNextCandidates(const QList<MNGuest *> &candidates,
                                                          MNGuest *guest, bool includeLocked,
                                                          bool ignoreRsvp) const
{
    // Only level 5 is wanted, so it is passed for both levels.
    return candidatesAtLevel(candidates, guest, includeLocked, ignoreRsvp, 5, 5);
}

// Returns the highest pair value between the guest and the others, him excepted. Negative results
// are possible when all ties are bad, and INT_MIN + 1 comes back when there is nobody else. The
// index-based counterpart is strongestValueCounted.
int MNSeatingSolution::strongestProximityValue(MNGuest *guest, const QList<MNGuest *> &others) const
{
    const double factor = guest && guest->isVip() ? VipFactor : 1.0;
    int best = INT_MIN + 1;
    for (MNGuest *other : others) {
        if (other == guest)
            continue;
        const int level = proximity(guest, other);
        // Levels outside 0 to 5 have no entry in PairValues and count as neutral, so the range
        // test also guards the array.
        const int value = level >= 0 && level <= 5 ? roundScore(PairValues[level] * factor) : 0;
        best = qMax(best, value);
    }
    return best;
}
