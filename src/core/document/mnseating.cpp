/*
 * Scores a seating. scoreVector gives one seated guest's components from the neighbours, the rest
 * of the table and the nearby tables, and rescoreTable keeps these per seat with their total per
 * table. rescore does this for the whole plan, while rescoreTables redoes only the tables a change
 * can reach; both add the score of unseated guests. The stored scores are only as new as the last
 * rescoring, so a change of seats or settings needs one before m_score, seatScoreComponent or
 * isWorseThan is relied on.
 */
#include "mnseating.h"

#include "mnguest.h"
#include "mnguestproperty.h"
#include "mntable.h"
#include "mntablesizes.h"
#include "mnusersettings.h"

#include <cmath>
#include <vector>

namespace {

// Shared by all seatings. The starting value is the one updateGenderAlternationValue gives when
// there is no settings store.
int g_genderAlternationValue = 2;

// The settings the seat score reads, taken once per vector; the defaults
// when there is no settings store.
struct ScoreSettings
{
    int scoreOpposite = 0;
    int couplePlacement = 0;
    bool socialDistancing = false;

    ScoreSettings()
    {
        if (const MNUserSettings *settings = userSettings()) {
            scoreOpposite = settings->solverScoreOpposite();
            couplePlacement = settings->solverCouplePlacement();
            socialDistancing = settings->solverSocialDistancing();
        }
    }
};

int rsvpAllowSetting()
{
    const MNUserSettings *settings = userSettings();
    // Without a settings store rule 0 applies, which also lets guests with no RSVP set be seated.
    return settings ? settings->assignmentRsvpAllow() : 0;
}

bool rsvpAllowsSeat(int rsvp, int allow)
{
    // Rules 0 to 2 each drop one more state: first unset, then sent. Rule 3 lets everyone in, and
    // an unknown rule lets in nobody.
    switch (allow) {
    case 0:
        return rsvp == MNGuest::RsvpUnset || rsvp == MNGuest::RsvpAccepted
                || rsvp == MNGuest::RsvpSent || rsvp == MNGuest::RsvpArrived;
    case 1:
        return rsvp == MNGuest::RsvpAccepted || rsvp == MNGuest::RsvpSent
                || rsvp == MNGuest::RsvpArrived;
    case 2:
        return rsvp == MNGuest::RsvpAccepted || rsvp == MNGuest::RsvpArrived;
    case 3:
        return true;
    default:
        return false;
    }
}

// Adds the level's value for the ring to its component, multiplied value
// first: the factors multiplied first can round the other way (0.35 x 3.0 is a
// shade under 1.05, so -10 x 1.05 gives -10.4999... instead of -10.5).
inline void addLevel(MNSeatScoreVector &vector, int level, MNSeating::Ring ring, double weighting,
                     double weight, double factor)
{
    // A level without a component of its own has a negative one and adds nothing. Each
    // contribution is rounded before it is added, so the components are sums of whole numbers and
    // do not depend on the order in which guests are visited.
    const int component = MNSeating::componentOfLevel(level);
    if (component >= 0)
        vector[component] += MNSeating::roundScore(MNSeating::ringValue(level, ring) * weighting
                                                   * weight * factor);
}

int seatScoreByPower(int sum)
{
    // The sign is taken off first because std::pow gives no number for a negative base with a
    // fractional exponent. The curve flattens as sums grow: 16 gives 5 x 8 = 40, 81 gives 5 x 27 =
    // 135, and -16 gives -40.
    const double sign = sum < 0 ? -1.0 : 1.0;
    return MNSeating::roundScore(sign * 5.0 * std::pow(std::abs(double(sum)), 0.75));
}

// Seat scores of the common sums, worked out once: scoring asks for one per
// occupied seat.
constexpr int TabledSum = 2048;

} // namespace

int MNSeating::seatScoreFromSum(int sum)
{
    // Filled at the first call and then only read; the language makes this initialisation happen
    // once even with several threads. It holds 4097 scores, and the one of sum 0 is at index 2048.
    static const std::vector<int> table = [] {
        std::vector<int> scores(2 * TabledSum + 1);
        for (int s = -TabledSum; s <= TabledSum; ++s)
            scores[size_t(s + TabledSum)] = seatScoreByPower(s);
        return scores;
    }();
    // Sums beyond the table are worked out by the same formula, so the limit affects speed and not
    // the result.
    if (sum >= -TabledSum && sum <= TabledSum)
        return table[size_t(sum + TabledSum)];
    return seatScoreByPower(sum);
}

int MNSeating::genderAlternationValue()
{
    return g_genderAlternationValue;
}

void MNSeating::setGenderAlternationValue(int value)
{
    // Scores already stored keep the old value until they are worked out again.
    g_genderAlternationValue = value;
}

void MNSeating::updateGenderAlternationValue()
{
    const MNUserSettings *settings = userSettings();
    // With alternation switched off the value is 0, so scoreVector still goes through its gender
    // test but adds nothing.
    setGenderAlternationValue(!settings || settings->solverAlternateGender() ? 2 : 0);
}

MNSeating::~MNSeating() = default;

// This and the following defaults answer for a seating that holds nothing: no occupants, no nearby
// tables and no wishes. Scoring with them finds no occupied seat.
bool MNSeating::guestAtSeat(const MNTable *, int, MNGuest **) const
{
    return false;
}

void MNSeating::assignGuest(MNGuest *, MNTable *, int, bool, bool) { }

QList<MNTable *> MNSeating::nearbyTables(MNTable *) const
{
    return {};
}

bool MNSeating::hasPositiveProximity(MNGuest *) const
{
    return false;
}

bool MNSeating::hasAnyProximity(MNGuest *) const
{
    return false;
}

bool MNSeating::hasCustomProximities() const
{
    return false;
}

bool MNSeating::hasCustomFieldProximities() const
{
    return false;
}

QList<MNGuest *> MNSeating::guestList() const
{
    return {};
}

QList<MNGroup *> MNSeating::groupList() const
{
    return {};
}

int MNSeating::proximity(MNGuest *, MNGuest *) const
{
    // Every pair gets the same level, as in customFieldProximity below. It is not level 0, the one
    // scoreVector takes for a couple.
    return 2;
}

MNProximityTable MNSeating::proximities() const
{
    return {};
}

const QList<MNCustomGuestField> &MNSeating::customFields() const
{
    // Static because a reference to it is returned.
    static const QList<MNCustomGuestField> none;
    return none;
}

int MNSeating::customFieldProximity(int, MNGuest *, MNGuest *) const
{
    return 2;
}

void MNSeating::setOccupant(MNTable *, int, MNGuest *) { }

double MNSeating::chairSize() const
{
    return chairSizeMetres();
}

QList<MNGuest *> MNSeating::occupantsOf(const QList<MNTable *> &tables) const
{
    QList<MNGuest *> occupants;
    for (MNTable *table : tables) {
        // A null table counts as one without seats. Guests come out in the order of the tables
        // given and then by seat, and empty seats are passed over.
        const int seats = table ? table->seatCount() : 0;
        for (int s = 0; s < seats; ++s) {
            MNGuest *other = nullptr;
            if (guestAtSeat(table, s, &other) && other)
                occupants.append(other);
        }
    }
    return occupants;
}

MNSeatScoreVector MNSeating::guestScoreVector(MNTable *table, int seat, MNGuest *guest,
                                              bool penaliseVipOffVipSeat, bool narrowTable,
                                              const QList<MNTable *> &nearby,
                                              bool noEmptySeatPenalty,
                                              bool noUnmetWishPenalty) const
{
    if (!guest)
        return MNSeatScoreVector {};
    // Collects the nearby guests on every call. rescoreTable collects them once per table and
    // calls scoreVector directly.
    return scoreVector(table, seat, guest, penaliseVipOffVipSeat, narrowTable, occupantsOf(nearby),
                       noEmptySeatPenalty, noUnmetWishPenalty);
}

MNSeatScoreVector MNSeating::scoreVector(MNTable *table, int seat, MNGuest *guest,
                                         bool penaliseVipOffVipSeat, bool narrowTable,
                                         const QList<MNGuest *> &nearbyGuests,
                                         bool noEmptySeatPenalty, bool noUnmetWishPenalty) const
{
    // All components start at zero, and a missing guest or table, or a seat out of range, returns
    // them so.
    MNSeatScoreVector vector {};
    if (!guest || !table || seat < 0 || seat >= table->seatCount())
        return vector;

    const ScoreSettings settings;
    const double factor = guest->isVip() ? VipFactor : 1.0;
    // A VIP on a VIP seat gains, and one elsewhere loses the same amount, but only if the caller
    // asks for it. rescore and rescoreTables ask when the plan has a VIP table, since otherwise no
    // seat could avoid the loss.
    if (guest->isVip()) {
        if (table->isVipSeat(seat))
            vector[VipComponent] = roundScore(VipSeatScore * VipFactor);
        else if (penaliseVipOffVipSeat)
            vector[VipComponent] = roundScore(-VipSeatScore * VipFactor);
    }

    const bool withFields = hasCustomFieldProximities();
    const QList<MNCustomGuestField> &fields = customFields();
    // With a count of 0 the field loops below are skipped for every pair of guests.
    const int fieldCount = withFields ? int(fields.size()) : 0;
    const double size = chairSize();

    // Start at -1, which is no seat number, so a position that seatsNextTo leaves unset matches no
    // neighbour.
    int next = -1;
    int previous = -1;
    int opposite = -1;
    const MNSeatNeighbours nextTo = table->seatsNextTo(seat, size, &next, &previous, &opposite);

    // Neighbours
    int occupiedNextTo = 0;
    for (int neighbourSeat : nextTo) {
        MNGuest *neighbour = nullptr;
        if (!guestAtSeat(table, neighbourSeat, &neighbour) || !neighbour)
            continue;
        ++occupiedNextTo;
        double weight = 1.0;
        // At a narrow table setting 0 favours the guest across, who counts 1.0 against 0.75 for
        // those beside. Setting 1 turns this round, and any other setting leaves all at 1.0.
        if (narrowTable) {
            const bool across = neighbourSeat == opposite;
            if (settings.scoreOpposite == 0)
                weight = across ? 1.0 : 0.75;
            else if (settings.scoreOpposite == 1)
                weight = across ? 0.75 : 1.0;
        }
        const int level = proximity(guest, neighbour);
        addLevel(vector, level, NeighbourRing, 1.0, weight, factor);

        const int gender = guest->gender();
        const int otherGender = neighbour->gender();
        // A guest or neighbour with gender 0 takes no part. At weight and factor 1 a mixed pair
        // adds 2 to this guest, and the neighbour gets its own share when its seat is scored.
        if (gender != 0 && otherGender != 0 && gender != otherGender)
            vector[GenderAndCoupleComponent] +=
                    roundScore(genderAlternationValue() * weight * factor);

        if (level == 0 && (settings.couplePlacement == 1 || settings.couplePlacement == 2)) {
            // Placement 1 puts the woman on the seat numbered one below the
            // man's, placement 2 one above.
            const int womanBelow = settings.couplePlacement == 1 ? previous : next;
            const int womanAbove = settings.couplePlacement == 1 ? next : previous;
            // The two cases are the same pair seen from either side, so both partners score. With
            // placement 1, the man on seat 5 and the woman on seat 4, he finds her on his previous
            // seat (first case) and she finds him on her next (second case).
            if ((neighbourSeat == womanBelow && gender == 1 && otherGender == 2)
                || (neighbourSeat == womanAbove && gender == 2 && otherGender == 1))
                vector[GenderAndCoupleComponent] +=
                        roundScore(CouplePlacementScore * weight * factor);
        }

        for (int i = 0; i < fieldCount; ++i) {
            addLevel(vector, customFieldProximity(i, guest, neighbour), NeighbourRing,
                     fields.at(i).weighting(), weight, factor);
        }

        // The weight is left out, so a neighbour from another group counts the same beside as
        // across.
        if (settings.socialDistancing && neighbour->group() != guest->group())
            vector[DistancingComponent] += roundScore(DistancingScore * factor);
    }

    // Must be taken here, before the rest of the table adds to the components, so that it tells of
    // the neighbours alone. A balance of zero counts as unmet, so a liked and a disliked neighbour
    // can cancel out.
    const bool neighbourWishUnmet =
            !noUnmetWishPenalty && vector[NextToComponent] <= 0 && vector[NearToComponent] <= 0;

    // The rest of the table, or of the seat's section
    int first = 0;
    int last = 0;
    // Section -1 asks for the whole table. The range includes its last seat, which is held below
    // the seat count.
    table->seatRange(table->hasSections() ? table->sectionOfSeat(seat) : -1, first, last);
    last = qMin(last, table->seatCount() - 1);
    for (int s = first; s <= last; ++s) {
        // Neighbours were scored in the loop above and would otherwise count twice.
        if (s == seat || nextTo.contains(s))
            continue;
        MNGuest *other = nullptr;
        if (!guestAtSeat(table, s, &other) || !other)
            continue;
        addLevel(vector, proximity(guest, other), SameTableRing, 1.0, 1.0, factor);
        for (int i = 0; i < fieldCount; ++i) {
            addLevel(vector, customFieldProximity(i, guest, other), SameTableRing,
                     fields.at(i).weighting(), 1.0, factor);
        }
    }

    // Taken before the nearby tables are added, as guests there do not meet a wish for the same
    // table.
    const bool tableWishUnmet = !noUnmetWishPenalty && vector[NextToComponent] <= 0
            && vector[NearToComponent] <= 0 && vector[NearNotNextToComponent] <= 0;

    // Nearby tables
    for (MNGuest *other : nearbyGuests) {
        addLevel(vector, proximity(guest, other), NearbyTableRing, 1.0, 1.0, factor);
        for (int i = 0; i < fieldCount; ++i) {
            addLevel(vector, customFieldProximity(i, guest, other), NearbyTableRing,
                     fields.at(i).weighting(), 1.0, factor);
        }
    }

    // Assigned here and only added to below, so this block has to come first. A seat with no seat
    // next to it has no occupied one either and counts as having no neighbour. With two seats next
    // to it and one taken, the milder case applies.
    if (!noEmptySeatPenalty) {
        if (occupiedNextTo == 0)
            vector[IsolationComponent] = roundScore(NoNeighbourScore * factor);
        else if (occupiedNextTo < nextTo.size())
            vector[IsolationComponent] = roundScore(SomeNeighboursMissingScore * factor);
    }

    // At most one of the two is added, and the one for the whole table is tried first.
    if (tableWishUnmet && hasAnyProximity(guest))
        vector[IsolationComponent] += roundScore(NoWishMetAtTableScore * factor);
    else if (neighbourWishUnmet && hasPositiveProximity(guest))
        vector[IsolationComponent] += roundScore(UnmetNeighbourWishScore * factor);

    int sum = 0;
    // Relies on the order of the components: those before RawSumComponent are summed, and the raw
    // sum and the seat score must not be among them. A new component that should count has to
    // stand before it.
    for (int i = 0; i < RawSumComponent; ++i)
        sum += vector[i];
    vector[RawSumComponent] = sum;
    vector[SeatScoreComponent] = seatScoreFromSum(sum);
    return vector;
}

void MNSeating::rescoreTable(MNTable *table, bool penaliseVipOffVipSeat)
{
    if (!table)
        return;
    const int seats = table->seatCount();
    // The guests at the nearby tables are the same for every seat.
    const QList<MNGuest *> nearbyGuests = occupantsOf(nearbyTables(table));
    // Asked once for the whole table, as the answer is the same for each seat.
    const bool narrowTable = seats > 0 && table->hasFacingSeats(-1, chairSize());

    // One entry per seat, so the index is the seat number; empty seats keep a vector of zeros.
    QList<MNSeatScoreVector> vectors(seats, MNSeatScoreVector {});
    int tableScore = 0;
    for (int seat = 0; seat < seats; ++seat) {
        MNGuest *guest = nullptr;
        if (!guestAtSeat(table, seat, &guest) || !guest)
            continue;
        vectors[seat] = scoreVector(table, seat, guest, penaliseVipOffVipSeat, narrowTable,
                                    nearbyGuests, false, false);
        tableScore += vectors.at(seat)[SeatScoreComponent];
    }
    m_seatScoreVectors.insert(table, vectors);
    m_tableScores.insert(table, tableScore);
}

void MNSeating::rescore()
{
    // -1 marks the count of seated guests as unknown; isWorseThan counts again when it next needs
    // it.
    m_seatedGuestCount = -1;
    m_score = 0;
    const QList<MNTable *> tables = tableList();
    const bool anyVipTable = hasVipTable();
    for (MNTable *table : tables) {
        rescoreTable(table, anyVipTable);
        m_score += m_tableScores.value(table);
    }
    m_score += unseatedGuestsScore();

    dropScoresOfOtherTables(tables);
}

// Comparing sizes is enough to spot leftovers because both callers have just made sure that every
// table of the plan has its scores: maps no larger than the plan then hold no other table. Call it
// only after that.
void MNSeating::dropScoresOfOtherTables(const QList<MNTable *> &tables)
{
    // Tables that left the plan keep no scores.
    if (m_tableScores.size() <= tables.size() && m_seatScoreVectors.size() <= tables.size())
        return;
    const QSet<MNTable *> inPlan(tables.cbegin(), tables.cend());
    m_tableScores.removeIf([&](const auto &it) { return !inPlan.contains(it.key()); });
    m_seatScoreVectors.removeIf([&](const auto &it) { return !inPlan.contains(it.key()); });
}

void MNSeating::rescoreTables(const QList<MNTable *> &changed)
{
    m_seatedGuestCount = -1;
    const QList<MNTable *> tables = tableList();

    // A seat change alters the scores of its own table and of the tables that
    // count it as nearby; nearness goes both ways, so those are its nearby
    // tables.
    QSet<MNTable *> affected;
    // Kept apart from affected because a changed table may already be there as another's neighbour
    // and still need its own neighbours added. If A and B are near each other and both changed, B
    // is in affected after A, but the tables near B are not.
    QSet<MNTable *> seen;
    for (MNTable *table : changed) {
        if (!table || seen.contains(table))
            continue;
        seen.insert(table);
        affected.insert(table);
        const QList<MNTable *> nearby = nearbyTables(table);
        for (MNTable *near : nearby)
            affected.insert(near);
    }

    const bool anyVipTable = hasVipTable();
    // Added up afresh from the stored score of every table, so unchanged tables cost one look-up
    // and the total cannot drift from its parts.
    int score = 0;
    for (MNTable *table : tables) {
        // A table never scored (new, or read without scoring) is scored now.
        if (affected.contains(table) || !m_tableScores.contains(table))
            rescoreTable(table, anyVipTable);
        score += m_tableScores.value(table);
    }
    dropScoresOfOtherTables(tables);
    m_score = score + unseatedGuestsScore();
}

int MNSeating::unseatedGuestsScore() const
{
    const int allow = rsvpAllowSetting();
    int score = 0;
    const QList<MNGuest *> guests = guestList();
    for (MNGuest *guest : guests) {
        // Locked guests, and those whose RSVP does not allow a seat, add nothing when unseated,
        // since an assignment could not seat them. A VIP's share is multiplied by VipFactor.
        if (!guest || guest->isLocked() || !rsvpAllowsSeat(guest->rsvp(), allow)
            || findGuest(guest))
            continue;
        score += guest->isVip() ? roundScore(UnseatedGuestScore * VipFactor) : UnseatedGuestScore;
    }
    return score;
}

// Reads the vectors of the last rescoring and works out nothing itself. An unknown component, a
// table never scored and a seat out of range all give 0, the same as an empty seat.
int MNSeating::seatScoreComponent(MNTable *table, int seat, int component) const
{
    if (component < 0 || component >= ComponentCount)
        return 0;
    const auto it = m_seatScoreVectors.constFind(table);
    if (it == m_seatScoreVectors.constEnd() || seat < 0 || seat >= it->size())
        return 0;
    return it->at(seat)[component];
}

bool MNSeating::isWorseThan(const MNSeating &other) const
{
    // The count is filled in on first use although the method is const, for both seatings, and
    // kept until the next rescoring.
    if (m_seatedGuestCount < 0)
        m_seatedGuestCount = assignedGuestCount();
    if (other.m_seatedGuestCount < 0)
        other.m_seatedGuestCount = other.assignedGuestCount();
    // The number of guests seated decides before the score: 40 seated with a score of 100 is worse
    // than 41 with -500. Two equal seatings are not worse than each other, which keeps this usable
    // as a strict order.
    if (m_seatedGuestCount != other.m_seatedGuestCount)
        return m_seatedGuestCount < other.m_seatedGuestCount;
    return m_score < other.m_score;
}

bool isAssignableByRsvp(const MNGuest *guest)
{
    // Reads the setting on every call, so a changed rule applies at once.
    return guest && rsvpAllowsSeat(guest->rsvp(), rsvpAllowSetting());
}

bool isMovableGuest(const MNGuest *guest)
{
    // The same two conditions under which unseatedGuestsScore counts a guest without a seat; the
    // two should change together.
    return guest && !guest->isLocked() && isAssignableByRsvp(guest);
}
