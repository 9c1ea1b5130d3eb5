// The seating over which scores are computed: who sits where, which tables lie
// near each other and which proximities are wished. Implemented by the plan
// document and by the assignment's candidate seatings; the score, the table
// and total scores and the queries are written once here over the virtuals.
#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>

#include <array>

class MNCustomGuestField;
class MNGroup;
class MNGuest;
class MNTable;

// A pair of guests in canonical order (the lesser pointer first).
using MNGuestPair = QPair<MNGuest *, MNGuest *>;
using MNProximityTable = QHash<MNGuestPair, int>;

// The score components of one seat; see MNSeating::ScoreComponent.
using MNSeatScoreVector = std::array<int, 11>;
// Per table, one vector per seat in seat order (zeros for an empty seat).
using MNSeatScoreVectors = QHash<MNTable *, QList<MNSeatScoreVector>>;

class MNSeating
{
public:
    enum ScoreComponent {
        NextToComponent = 0,
        NearToComponent = 1,
        NearNotNextToComponent = 2,
        NotNextToComponent = 3,
        NotNearToComponent = 4,
        GenderAndCoupleComponent = 5,
        IsolationComponent = 6,
        VipComponent = 7,
        DistancingComponent = 8,
        RawSumComponent = 9,
        SeatScoreComponent = 10,
        ComponentCount = 11
    };

    // Fixed values of the score.
    static constexpr int UnseatedGuestScore = -100;
    static constexpr int NoNeighbourScore = -9;
    static constexpr int SomeNeighboursMissingScore = -3;
    static constexpr int UnmetNeighbourWishScore = -10;
    static constexpr int NoWishMetAtTableScore = -20;
    static constexpr int CouplePlacementScore = 3;
    static constexpr int DistancingScore = -30;
    static constexpr double VipFactor = 3.0;
    static constexpr int VipSeatScore = 10;

    // The value a proximity level adds for a guest in a ring: a neighbour, the
    // rest of the table (or section), a guest at a nearby table. Neutral and
    // unknown levels add nothing.
    enum Ring { NeighbourRing = 0, SameTableRing = 1, NearbyTableRing = 2 };
    static int ringValue(int level, Ring ring)
    {
        constexpr int values[6][3] = {
            { 20, 10, 2 }, // 0 'Next to'
            { 5, 2, 1 }, // 1 'Near to'
            { 0, 0, 0 }, // 2 neutral
            { -10, -5, -2 }, // 3 'Not next to'
            { -40, -20, -4 }, // 4 'Not near to'
            { -5, 4, 1 }, // 5 'Near not next to'
        };
        if (level < 0 || level > 5 || ring < NeighbourRing || ring > NearbyTableRing)
            return 0;
        return values[level][ring];
    }
    // The component a proximity level counts in, -1 for neutral and unknown.
    static int componentOfLevel(int level)
    {
        constexpr int components[6] = {
            NextToComponent,    NearToComponent,    -1,
            NotNextToComponent, NotNearToComponent, NearNotNextToComponent
        };
        return level >= 0 && level <= 5 ? components[level] : -1;
    }
    // value rounded half away from zero, as every contribution is.
    static int roundScore(double value)
    {
        // The cast truncates towards zero.
        return int(value >= 0.0 ? value + 0.5 : value - 0.5);
    }
    // A seat's score from the raw sum of its components: 5 × |sum|^0.75,
    // with the sum's sign.
    static int seatScoreFromSum(int sum);

    // The process-wide value for neighbours of different gender: 2 when
    // solver/alternate_gender is on, else 0; 2 until first set.
    static int genderAlternationValue();
    static void setGenderAlternationValue(int value);
    // Sets it from the settings store; for the main window's set-up and after
    // the preferences change, before the plan is rescored.
    static void updateGenderAlternationValue();

    MNSeating() = default;
    MNSeating(const MNSeating &) = default;
    MNSeating &operator=(const MNSeating &) = default;
    virtual ~MNSeating();

    // The seating operations. findGuest and tableList make the seating; the
    // others answer as an empty seating (no seats, guests, groups or wishes)
    // until an implementer overrides them.

    // True when the guest has a seat; the table and seat index go to the
    // outputs that are given.
    virtual bool findGuest(const MNGuest *guest, MNTable **table = nullptr,
                           int *seat = nullptr) const = 0;
    // True and the occupant when the seat holds a guest.
    virtual bool guestAtSeat(const MNTable *table, int seat, MNGuest **guest = nullptr) const;
    // Puts the guest on the seat; its occupant moves to the seat the guest
    // left, or loses its seat when the guest had none.
    virtual void assignGuest(MNGuest *guest, MNTable *table, int seat, bool rescore, bool notify);
    // Recomputes the total, the table scores and the seat vectors.
    virtual void rescore();
    // The other tables whose guests count as seated near this table.
    virtual QList<MNTable *> nearbyTables(MNTable *table) const;
    // A stored 'Next to' or 'Near to' links the guest with anyone.
    virtual bool hasPositiveProximity(MNGuest *guest) const;
    // hasPositiveProximity, or a stored 'Near not next to'.
    virtual bool hasAnyProximity(MNGuest *guest) const;
    // Some stored pair is 'Near not next to'.
    virtual bool hasCustomProximities() const;
    // Some custom field has a non-neutral proximity between two of its values.
    virtual bool hasCustomFieldProximities() const;
    virtual QList<MNTable *> tableList() const = 0;
    virtual QList<MNGuest *> guestList() const;
    virtual QList<MNGroup *> groupList() const;
    // The stored level of the pair in either order; neutral (2) when none.
    virtual int proximity(MNGuest *guest1, MNGuest *guest2) const;
    virtual MNProximityTable proximities() const;
    // A field's position in this list is its index for customFieldProximity.
    virtual const QList<MNCustomGuestField> &customFields() const;
    virtual int customFieldProximity(int fieldIndex, MNGuest *guest1, MNGuest *guest2) const;
    // The tables in plan order, only those with seats, or with an occupied seat.
    virtual QList<MNTable *> filteredTables(bool withSeatsOnly, bool occupiedOnly) const;
    // Puts the guest (or nobody) on the seat and does nothing else.
    virtual void setOccupant(MNTable *table, int seat, MNGuest *guest);
    // Recomputes one table's seat vectors and score.
    virtual void rescoreTable(MNTable *table, bool penaliseVipOffVipSeat);
    // Rescores what a seat change of these tables can affect (the tables and
    // their nearby tables) and brings the total up to date: the same result
    // as rescore while nothing else that enters the score has changed.
    virtual void rescoreTables(const QList<MNTable *> &changed);
    // The chair size for the table neighbourhood questions; a plan has its
    // own, other seatings take the process-wide one.
    virtual double chairSize() const;

    // Scores

    // The 11 components for the guest (or nobody) on the seat.
    MNSeatScoreVector guestScoreVector(MNTable *table, int seat, MNGuest *guest,
                                       bool penaliseVipOffVipSeat, bool narrowTable,
                                       const QList<MNTable *> &nearby, bool noEmptySeatPenalty,
                                       bool noUnmetWishPenalty) const;
    // The total of the last rescore.
    int score() const { return m_score; }
    int totalScore() const { return m_score; }
    // A component of the seat's vector from the last scoring of its table; 0
    // for a table never scored, a seat beyond it or a component beyond 10.
    // An implementer may keep its scores in its own form: these four read
    // them.
    virtual int seatScoreComponent(MNTable *table, int seat, int component) const;
    // The table's score from its last scoring, 0 when never scored.
    virtual int tableScore(MNTable *table) const { return m_tableScores.value(table); }
    virtual const MNSeatScoreVectors &seatScoreVectors() const { return m_seatScoreVectors; }
    MNSeatScoreVectors &seatScoreVectors() { return m_seatScoreVectors; }
    virtual const QHash<MNTable *, int> &tableScores() const { return m_tableScores; }
    // The order of candidate seatings: fewer seated guests, or as many with a
    // lower score. Equal seatings are not worse than each other.
    bool isWorseThan(const MNSeating &other) const;
    // Drops the seated-guest count isWorseThan keeps; every seat change calls it.
    void invalidateSeatedGuestCount() { m_seatedGuestCount = -1; }

    // Queries

    QList<MNGuest *> movableGuests(bool vipOnly) const;
    int movableGuestCount(bool vipOnly) const;
    // In seat order.
    QList<MNGuest *> movableGuestsAtTable(MNTable *table, bool vipOnly) const;
    int movableGuestCountAtTable(MNTable *table, bool vipOnly) const;
    QList<MNGuest *> assignedGuests() const;
    int assignedGuestCount() const;
    int unlockedAssignedGuestCount() const;
    QList<MNGuest *> unassignedGuests(bool includeLocked, bool includeRsvpBarred,
                                      bool vipOnly) const;
    // order: 0 by seat label, 1 by name, 2 by name with VIPs first, 3 by seat
    // index; any other order gives nothing. section -1 is the whole table.
    QList<MNGuest *> guestsAtTable(MNTable *table, int order, int section = -1) const;
    // Null for an index outside the group's members.
    MNGuest *memberOfGroup(MNGroup *group, int index) const;

    // section -1 is the whole table.
    int occupiedSeatCount(MNTable *table, int section = -1) const;
    int freeSeatCount(MNTable *table, int section = -1) const;
    int totalFreeSeatCount() const;
    // Seats that are empty or hold a guest who is not locked.
    int unlockedSeatCount(MNTable *table) const;
    int totalUnlockedSeatCount() const;
    int arrivedGuestCount(MNTable *table, int section = -1) const;
    int notArrivedGuestCount(MNTable *table, int section = -1) const;
    bool isSeatLocked(MNTable *table, int seat) const;
    bool tableHasLockedGuest(MNTable *table) const;
    // False for a table without occupants.
    bool allGuestsAtTableLocked(MNTable *table) const;
    // -1 when every seat is occupied.
    int firstEmptySeat(MNTable *table) const;
    bool hasVipTable() const;
    bool areNextToEachOther(MNGuest *guest1, MNGuest *guest2) const;

    // All tables in a random order, VIP tables and tables with locked guests
    // first as asked.
    QList<MNTable *> tablesInFillOrder(bool vipFirst, bool lockedFirst) const;
    // All tables, each followed by the nearest one left.
    QList<MNTable *> tablesInWalkOrder() const;
    QList<MNTable *> shuffled(const QList<MNTable *> &tables) const;
    // Up to count seats for guests dropped on the table, from start or from the
    // longest run of empty seats: empty seats and those of unlocked guests.
    QList<int> seatsForPlacing(MNTable *table, int count, int start = -1) const;
    // Closes the guests up towards seat 0 so that none sits at or beyond
    // seatLimit (or the occupied count, when larger); true when any moved.
    bool packGuestsIntoSeats(MNTable *table, int seatLimit);
    // The seated pairs with this proximity level; with restrictToGuests only
    // pairs with one of the guests.
    QSet<MNGuestPair> seatedPairsWithProximity(int level, bool withCustomFields,
                                               bool restrictToGuests,
                                               const QSet<MNGuest *> &guests) const;

    // The index must be valid.
    MNTable *tableAt(int index) const;
    MNGuest *guestAt(int index) const;
    MNGroup *groupAt(int index) const;
    // -1 when absent.
    int tableIndex(const MNTable *table) const;
    int guestIndex(const MNGuest *guest) const;
    int groupIndex(const MNGroup *group) const;

protected:
    // The unseated-guest penalties over the whole guest list.
    int unseatedGuestsScore() const;
    void dropScoresOfOtherTables(const QList<MNTable *> &tables);

    int m_score = 0;
    MNSeatScoreVectors m_seatScoreVectors;
    QHash<MNTable *, int> m_tableScores;
    mutable int m_seatedGuestCount = -1;

private:
    QList<MNGuest *> occupantsOf(const QList<MNTable *> &tables) const;
    MNSeatScoreVector scoreVector(MNTable *table, int seat, MNGuest *guest,
                                  bool penaliseVipOffVipSeat, bool narrowTable,
                                  const QList<MNGuest *> &nearbyGuests, bool noEmptySeatPenalty,
                                  bool noUnmetWishPenalty) const;
};

// Whether the guest's RSVP state may hold a seat, by misc/assignment_rsvp_allow.
bool isAssignableByRsvp(const MNGuest *guest);
// Not locked and allowed a seat by its RSVP state.
bool isMovableGuest(const MNGuest *guest);
