// A compact candidate seating of a plan: who sits on which seat, nothing else.
// Copies share their seats, guest locations and scores block by block until
// one of them writes, so the search can keep many of them and change a child
// for the price of the seats and tables it touches.
#pragma once

#include "mncowblocks.h"
#include "mnseating.h"

#include <QList>
#include <QVarLengthArray>

#include <memory>
#include <vector>

class MNDocument;
class MNCustomGuestField;
struct MNSolutionLayout;

class MNSeatingSolution : public MNSeating
{
public:
    // With copyAll every seated guest keeps his seat, else only locked
    // guests do. The score is 0 until rescore(). A candidate of the same run
    // given as sameRun lends its plan lookups instead of building them again.
    MNSeatingSolution(MNDocument *document, bool copyAll,
                      const MNSeatingSolution *sameRun = nullptr);
    // Shares every container; the cost does not depend on the plan's size.
    MNSeatingSolution(const MNSeatingSolution &other);
    MNSeatingSolution &operator=(const MNSeatingSolution &) = delete;
    ~MNSeatingSolution() override;

    MNDocument *document() const { return m_document; }

    bool findGuest(const MNGuest *guest, MNTable **table = nullptr,
                   int *seat = nullptr) const override;
    // seat must be one of the table's seats.
    bool guestAtSeat(const MNTable *table, int seat, MNGuest **guest = nullptr) const override;
    // Exchanges places with the occupant, who loses his seat when the guest
    // had none. Only rescore of the flags is used.
    void assignGuest(MNGuest *guest, MNTable *table, int seat, bool rescore,
                     bool notify = false) override;
    void rescore() override;
    void rescoreTable(MNTable *table, bool penaliseVipOffVipSeat) override;
    void rescoreTables(const QList<MNTable *> &changed) override;
    QList<MNTable *> nearbyTables(MNTable *table) const override;
    bool hasPositiveProximity(MNGuest *guest) const override;
    bool hasAnyProximity(MNGuest *guest) const override;
    bool hasCustomProximities() const override;
    bool hasCustomFieldProximities() const override;
    QList<MNTable *> tableList() const override;
    QList<MNGuest *> guestList() const override;
    QList<MNGroup *> groupList() const override;
    // From the plan lookups made at construction.
    int proximity(MNGuest *guest1, MNGuest *guest2) const override;
    MNProximityTable proximities() const override;
    const QList<MNCustomGuestField> &customFields() const override;
    int customFieldProximity(int fieldIndex, MNGuest *guest1, MNGuest *guest2) const override;
    // Writes the seat only: the previous occupant keeps his recorded seat.
    void setOccupant(MNTable *table, int seat, MNGuest *guest) override;
    double chairSize() const override;

    // The scores of the last scoring of each table.
    int seatScoreComponent(MNTable *table, int seat, int component) const override;
    int tableScore(MNTable *table) const override;
    const MNSeatScoreVectors &seatScoreVectors() const override;
    const QHash<MNTable *, int> &tableScores() const override;

    // Takes a seated guest off his seat; nothing for an unseated one.
    void removeGuest(MNGuest *guest);
    // Rescores the tables whose seats changed since the last scoring (and
    // the tables near them): the same result as rescore().
    void rescoreChanges();
    bool hasUnscoredChanges() const { return !m_changedTables.isEmpty(); }

    // The occupied seat with the lowest raw sum (component 9) of the last
    // scoring, ties broken at random; -1 when none.
    int worstSeat(MNTable *table, bool includeLocked) const;
    // The tables in plan order (VIP tables only when asked) without those
    // whose seated guests are all locked.
    QList<MNTable *> unlockedTables(bool vipOnly) const;
    // The candidate (unseated, movable guests) to put on the empty seat.
    MNGuest *bestGuestForSeat(MNTable *table, int seat, const QList<MNGuest *> &candidates,
                              bool hasVipTable, const QList<MNTable *> &nearby) const;
    // Members of candidates other than guest wished 'Next to' or 'Near to'
    // him, directly or through a custom field.
    QList<MNGuest *> positiveProximityCandidates(const QList<MNGuest *> &candidates, MNGuest *guest,
                                                 bool includeLocked, bool ignoreRsvp) const;
    // The same for 'Near not next to'.
    QList<MNGuest *> nearNotNextCandidates(const QList<MNGuest *> &candidates, MNGuest *guest,
                                           bool includeLocked, bool ignoreRsvp) const;
    // The highest pair value between guest and any of others; the lowest
    // int plus one when there is no other.
    int strongestProximityValue(MNGuest *guest, const QList<MNGuest *> &others) const;
    // Component 9 of guestScoreVector for the guest on the seat with the
    // switches the seeding uses: no empty-seat penalty, and the unmet-wish
    // penalties only when wishUnmetPenalty.
    int seedingValue(MNTable *table, int seat, MNGuest *guest, bool hasVipTable,
                     bool wishUnmetPenalty) const;

    // The unseated guests the seeding places, by position in the guest list,
    // in list order; rank keeps each one's place in that order.
    struct Candidates
    {
        std::vector<int> guests;
        std::vector<int> rank;
        int size() const { return int(guests.size()); }
        bool isEmpty() const { return guests.empty(); }
        void remove(int guest);
    };
    Candidates seedingCandidates() const;
    // bestGuestForSeat over seeding candidates; -1 when there are none.
    int bestCandidateForSeat(MNTable *table, int seat, const Candidates &candidates,
                             bool hasVipTable) const;

    // Counts kept as seats change.
    int seatedGuestCount() const { return m_seatedCount; }
    int unlockedSeatedGuestCount() const { return m_unlockedSeatedCount; }
    // Per table (whole table): seated guests, locked guests, seated movable
    // guests; 0 for a table of another plan.
    int seatedAt(const MNTable *table) const;
    int lockedAt(const MNTable *table) const;
    int movableAt(const MNTable *table) const;
    // The tables with seats, in plan order.
    const QList<MNTable *> &tablesWithSeats() const;
    // The tables with seats and at least minimum seated movable guests.
    QList<MNTable *> tablesWithMovableGuests(int minimum) const;
    // The movable guests (VIPs only when asked), seated or not, in plan order.
    const QList<MNGuest *> &movableGuestList(bool vipOnly) const;
    // The seated guests who are not locked and not in gathered whom a pair
    // of the level links with a gathered guest: a stored pair, or with
    // withFields a custom field's value pair. In guest-list order.
    QList<MNGuest *> linkedSeatedGuests(const QList<MNGuest *> &gathered, int level,
                                        bool withFields) const;

    // The plan lookups the candidates of a run share.
    const MNSolutionLayout &layout() const { return *m_layout; }
    // By positions in the plan's lists: where the guest sits in the seat
    // array (-1 without a seat), who sits on a seat of it (-1 for nobody) and
    // how many locked guests sit at the table.
    int seatPositionOf(int guest) const { return m_guestSeats.at(guest); }
    int occupantAt(int position) const { return m_seats.at(position); }
    int lockedAtTable(int table) const { return m_counts.at(table).locked; }

    // Where the table's seat 0 lies in the seat array (0 for an unknown table).
    int tableOffset(const MNTable *table) const;
    // The table's position in the plan's table list by one look-up; -1 for a
    // table of another plan.
    int indexOfTable(const MNTable *table) const;
    // The guest's position in the plan's guest list by one look-up; -1 for a
    // guest of another plan.
    int indexOfGuest(const MNGuest *guest) const;

    // The value index a field's proximities are looked up by; -1 when the
    // field has none.
    static int affinityValueIndex(const MNCustomGuestField &field, const MNGuest *guest);

private:
    struct TableCounts
    {
        int seated = 0;
        int locked = 0;
        int movable = 0;
        bool operator==(const TableCounts &o) const
        {
            return seated == o.seated && locked == o.locked && movable == o.movable;
        }
    };
    class Scorer;
    friend class Scorer;

    void noteChangedTable(int table);
    // Writes a seat and keeps the counts; the guest's location is not touched.
    void writeSeat(int position, int guest);
    void moveGuestTo(int guest, int position);
    void scoreTable(Scorer &scorer, int table, bool penaliseVipOffVipSeat);
    void rescoreTableIndexes(const QVarLengthArray<int, 8> &changed);
    // Whether the fast ways of scoring apply to this plan.
    bool scoresDirectly() const { return m_scoresDirectly; }
    int seedingValueAt(int table, int seat, int guest, bool hasVipTable,
                       bool wishUnmetPenalty) const;
    // The candidates with one of the levels to the guest, in their order;
    // the others to rest when given.
    void matchingCandidates(const Candidates &candidates, int guest, int level1, int level2,
                            std::vector<int> &out, std::vector<int> *rest = nullptr) const;
    int strongestValueCounted(int guest, const Candidates &candidates) const;
    QList<MNGuest *> candidatesAtLevel(const QList<MNGuest *> &candidates, MNGuest *guest,
                                       bool includeLocked, bool ignoreRsvp, int level1,
                                       int level2) const;

    MNDocument *m_document = nullptr;
    std::shared_ptr<const MNSolutionLayout> m_layout;
    bool m_scoresDirectly = false;
    // Per seat position (tables in plan order) its guest's position in the
    // guest list, -1 for an empty seat.
    MNCowBlocks<int, 6> m_seats;
    // Per guest the position of his seat, -1 without a seat.
    MNCowBlocks<int, 6> m_guestSeats;
    // Per seat position its score vector, per table its score and counts.
    MNCowBlocks<MNSeatScoreVector, 6> m_vectors;
    MNCowBlocks<int, 6> m_scoreOfTable;
    MNCowBlocks<TableCounts, 6> m_counts;
    int m_tableScoreSum = 0;
    int m_unseatedScore = 0;
    int m_seatedCount = 0;
    int m_unlockedSeatedCount = 0;
    // Tables (by position) changed since the last scoring.
    QVarLengthArray<int, 8> m_changedTables;
    // The scores in the document's form, made when asked for.
    mutable MNSeatScoreVectors m_vectorCache;
    mutable QHash<MNTable *, int> m_tableScoreCache;
};
