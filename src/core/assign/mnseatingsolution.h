// A compact candidate seating of a plan: who sits on which seat, nothing else.
// Copies share their containers until one of them changes a seat, so the
// search can keep many of them and change a child for the price of its seats.
#pragma once

#include "mnseating.h"

#include <QList>
#include <QVarLengthArray>

#include <memory>
#include <vector>

class MNDocument;
class MNCustomGuestField;

class MNSeatingSolution : public MNSeating
{
public:
    // With copyAll every seated guest keeps his seat, else only locked
    // guests do. The score is 0 until rescore().
    MNSeatingSolution(MNDocument *document, bool copyAll);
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
    void rescoreTables(const QList<MNTable *> &changed) override;
    QList<MNTable *> nearbyTables(MNTable *table) const override;
    bool hasPositiveProximity(MNGuest *guest) const override;
    bool hasAnyProximity(MNGuest *guest) const override;
    bool hasCustomProximities() const override;
    bool hasCustomFieldProximities() const override;
    QList<MNTable *> tableList() const override;
    QList<MNGuest *> guestList() const override;
    QList<MNGroup *> groupList() const override;
    // From the document's dense matrices, which exist while a search runs.
    int proximity(MNGuest *guest1, MNGuest *guest2) const override;
    MNProximityTable proximities() const override;
    const QList<MNCustomGuestField> &customFields() const override;
    int customFieldProximity(int fieldIndex, MNGuest *guest1, MNGuest *guest2) const override;
    // Writes the seat only: the previous occupant keeps his recorded seat.
    void setOccupant(MNTable *table, int seat, MNGuest *guest) override;
    double chairSize() const override;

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
    QList<MNGuest *> positiveProximityCandidates(const QList<MNGuest *> &candidates,
                                                 MNGuest *guest, bool includeLocked,
                                                 bool ignoreRsvp) const;
    // The same for 'Near not next to'.
    QList<MNGuest *> nearNotNextCandidates(const QList<MNGuest *> &candidates, MNGuest *guest,
                                           bool includeLocked, bool ignoreRsvp) const;
    // The highest pair value between guest and any of others; the lowest
    // int plus one when there is no other.
    int strongestProximityValue(MNGuest *guest, const QList<MNGuest *> &others) const;

    // Where the table's seat 0 lies in the seat array (0 for an unknown table).
    int tableOffset(const MNTable *table) const;
    // The guest's position in the plan's guest list by one look-up; -1 for a
    // guest of another plan.
    int indexOfGuest(const MNGuest *guest) const;

    // The value index a field's proximities are looked up by; -1 when the
    // field has none.
    static int affinityValueIndex(const MNCustomGuestField &field, const MNGuest *guest);

private:
    struct Layout;
    void noteChangedTable(MNTable *table);
    int levelByIndex(int a, int b) const;
    int fieldLevelByIndex(int field, int a, int b) const;
    // strongestProximityValue over others whose guests are counted per
    // position in counts (others has total members).
    int strongestValueCounted(MNGuest *guest, int index, const QList<MNGuest *> &others,
                              const std::vector<int> &counts) const;
    QList<MNGuest *> candidatesAtLevel(const QList<MNGuest *> &candidates, MNGuest *guest,
                                       bool includeLocked, bool ignoreRsvp, int level1,
                                       int level2) const;

    MNDocument *m_document = nullptr;
    // What never changes during a search: tables, guests, seat offsets.
    std::shared_ptr<const Layout> m_layout;
    // One slot per seat of every table, tables in plan order.
    QList<MNGuest *> m_seats;
    // Per guest (by position in the guest list) the position of his seat in
    // m_seats, -1 without a seat.
    QList<int> m_guestSeats;
    // Tables changed since the last scoring.
    QVarLengthArray<MNTable *, 8> m_changedTables;
};
