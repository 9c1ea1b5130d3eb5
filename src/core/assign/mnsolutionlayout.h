// What the candidate seatings of one search share and nobody changes while it
// runs: the plan's tables and guests by position, each seat's neighbourhood,
// the stored proximities per guest, the custom fields' value levels and the
// score contributions they lead to. Built once from the document; every
// question the search asks many times is an array look-up here.
#pragma once

#include "mnseating.h"

#include <QList>

#include <array>
#include <cstdint>
#include <vector>

class MNDocument;
class MNGroup;

// Positions of pointers by an open-addressed table: the search asks for
// guest and table positions millions of times a run.
template<typename T> class MNPointerIndex
{
public:
    void build(const QList<T *> &items)
    {
        int size = 16;
        while (size < 2 * items.size())
            size *= 2;
        m_shift = 64;
        for (int s = size; s > 1; s /= 2)
            --m_shift;
        m_mask = size - 1;
        m_keys.assign(size_t(size), nullptr);
        m_values.assign(size_t(size), -1);
        for (int i = 0; i < items.size(); ++i) {
            int slot = slotOf(items.at(i));
            while (m_keys[size_t(slot)] && m_keys[size_t(slot)] != items.at(i))
                slot = (slot + 1) & m_mask;
            if (!m_keys[size_t(slot)]) {
                m_keys[size_t(slot)] = items.at(i);
                m_values[size_t(slot)] = i;
            }
        }
    }
    // -1 for null and for a pointer not in the list.
    int value(const T *item) const
    {
        if (!item || m_keys.empty())
            return -1;
        for (int slot = slotOf(item);; slot = (slot + 1) & m_mask) {
            const T *key = m_keys[size_t(slot)];
            if (key == item)
                return m_values[size_t(slot)];
            if (!key)
                return -1;
        }
    }

private:
    int slotOf(const T *item) const
    {
        return int((quint64(quintptr(item)) * 0x9E3779B97F4A7C15ull) >> m_shift);
    }
    std::vector<const T *> m_keys;
    std::vector<int> m_values;
    int m_shift = 60;
    int m_mask = 15;
};

struct MNSolutionLayout
{
    // Builds everything from the document as it is now.
    explicit MNSolutionLayout(MNDocument *document);

    // Per seat position (tables in plan order, seats in order).
    struct Seat
    {
        // The seats next to this one, as MNTable::seatsNextTo gives them.
        int nextTo[3] = { -1, -1, -1 };
        int nextCount = 0;
        int previous = -1;
        int next = -1;
        int opposite = -1;
        // The seats of its section (or table) that the same-table ring runs over.
        int first = 0;
        int last = -1;
        bool vip = false;

        bool isNextTo(int seat) const
        {
            for (int i = 0; i < nextCount; ++i) {
                if (nextTo[i] == seat)
                    return true;
            }
            return false;
        }
    };

    enum GuestFlag : quint8 {
        Locked = 1,
        Vip = 2,
        RsvpAllowed = 4,
        PositiveWish = 8,
        AnyWish = 16,
    };

    // A custom field with value proximities: each guest's value as a number
    // below valueCount and the level of every pair of values.
    struct Field
    {
        int index = 0;
        int valueCount = 0;
        double weighting = 1.0;
        std::vector<int> guestValue;
        std::vector<quint8> levels;
        // Rounded contributions by ring, level, weight (1.0, 0.75) and
        // factor (1.0, VIP).
        int contribution[3][6][2][2] = {};

        int level(int a, int b) const { return levels[size_t(a) * size_t(valueCount) + size_t(b)]; }
    };

    // The stored proximity level of two guests by position (neutral for
    // unknown guests); the first stored entry counts.
    int level(int a, int b) const;
    bool isMovable(int guest) const
    {
        const quint8 f = guestFlags[size_t(guest)];
        return !(f & Locked) && (f & RsvpAllowed);
    }
    bool isLocked(int guest) const { return guestFlags[size_t(guest)] & Locked; }
    bool isVip(int guest) const { return guestFlags[size_t(guest)] & Vip; }
    int tableSeatCount(int table) const
    {
        return tableStart[size_t(table) + 1] - tableStart[size_t(table)];
    }
    // The table's nearby tables by position: nearby[nearbyStart[t]] up to
    // nearby[nearbyStart[t + 1]].
    bool isNearby(int table, int other) const
    {
        for (int i = nearbyStart[size_t(table)]; i < nearbyStart[size_t(table) + 1]; ++i) {
            if (nearby[size_t(i)] == other)
                return true;
        }
        return false;
    }

    MNDocument *document = nullptr;
    double chairSize = 0.87;
    QList<MNTable *> tables;
    QList<MNGuest *> guests;
    QList<MNTable *> tablesWithSeats;
    QList<MNGuest *> movableGuests;
    QList<MNGuest *> movableVips;
    MNPointerIndex<MNTable> tableIndexes;
    MNPointerIndex<MNGuest> guestIndexes;
    bool anyVipTable = false;
    // Custom-field proximities count in the score.
    bool withFields = false;
    // Some stored pair is 'Near not next to'.
    bool customPairs = false;
    // Nearby lists without the table itself and without repeats; otherwise
    // the scores take the general way.
    bool regular = true;

    int seatTotal = 0;
    std::vector<int> tableStart;
    std::vector<int> tableOfPosition;
    std::vector<int> seatOfPosition;
    std::vector<Seat> seats;
    std::vector<quint8> narrow;
    std::vector<int> nearbyStart;
    std::vector<int> nearby;

    std::vector<quint8> guestFlags;
    std::vector<int> gender;
    std::vector<const MNGroup *> group;
    std::vector<int> unseatedPenalty;
    // Stored proximities by position: partnerStart[g] up to
    // partnerStart[g + 1] in partnerIndex and partnerLevel, one entry per
    // other guest; a pair of a guest with himself in selfLevel.
    std::vector<int> partnerStart;
    std::vector<int> partnerIndex;
    std::vector<quint8> partnerLevel;
    std::vector<quint8> selfLevel;
    // Every custom field in field order (valueCount 0 for one without value
    // proximities) and the positions of those with them, when they count.
    std::vector<Field> fields;
    std::vector<int> activeFields;
    // Guests by their combination of values of the active fields ("key"),
    // each key's values and its guests who are not locked, in plan order.
    std::vector<int> guestKey;
    std::vector<std::vector<int>> keyValues;
    std::vector<std::vector<int>> keyUnlockedGuests;
    // Stored-pair contributions by ring, level, weight and factor.
    int pairContribution[3][6][2][2] = {};

    // Work space of the queries, so they need not clear a list of the plan's
    // size: marks per guest that a new stamp clears all at once, and one bit
    // per guest.
    struct Marks
    {
        std::vector<int> stamps;
        int current = 0;
        // Clears every mark.
        void reset();
        void set(int guest) { stamps[size_t(guest)] = current; }
        bool has(int guest) const { return stamps[size_t(guest)] == current; }
    };
    mutable Marks matchMarks;
    mutable Marks listMarks;
    mutable Marks ringMarks;
    // Values by a small number, valid until the next reset.
    struct ValueCache
    {
        std::vector<int> stamps;
        std::vector<int> values;
        int current = 0;
        void reset(size_t size);
        bool find(size_t slot, int &value) const
        {
            if (stamps[slot] != current)
                return false;
            value = values[slot];
            return true;
        }
        void store(size_t slot, int value)
        {
            stamps[slot] = current;
            values[slot] = value;
        }
    };
    mutable ValueCache kindValues;
    mutable std::vector<quint64> guestBits;
};

// A contribution as the score computes it: the value multiplied in the same
// order, then rounded.
int mnContribution(int level, MNSeating::Ring ring, double weighting, double weight, double factor);
