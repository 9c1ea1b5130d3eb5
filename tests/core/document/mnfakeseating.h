// A small stand-alone seating for the score and query tests: tables, guests
// and wishes held here, seats kept on the tables themselves, tables near each
// other closer than 835 plan units like in a plan.
#pragma once

#include "mncontact.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnseating.h"
#include "mntable.h"

#include <QPointF>
#include <QVariant>

#include <memory>
#include <vector>

// The seats are kept on the tables, and a copy shares the tables. Moving a guest in one copy
// therefore moves the guest in the other, while wishes, fields and lists belong to each copy.
class MNFakeSeating : public MNSeating
{
public:
    bool findGuest(const MNGuest *guest, MNTable **table = nullptr,
                   int *seat = nullptr) const override
    {
        // The search starts from the table the guest itself names and then looks for the seat
        // there. A guest who names a table but sits on none of its seats counts as not seated, and
        // the outputs are left untouched whenever the result is false.
        if (!guest || !guest->table())
            return false;
        MNTable *home = guest->table();
        for (int s = 0; s < home->seatCount(); ++s) {
            if (home->guest(s) == guest) {
                if (table)
                    *table = home;
                if (seat)
                    *seat = s;
                return true;
            }
        }
        return false;
    }
    bool guestAtSeat(const MNTable *table, int seat, MNGuest **guest = nullptr) const override
    {
        MNGuest *occupant = table ? table->guest(seat) : nullptr;
        // An empty seat or a null table also writes null to the output, unlike findGuest, which
        // leaves its outputs alone.
        if (guest)
            *guest = occupant;
        return occupant != nullptr;
    }
    // Seats the guest and lets a displaced occupant take the seat the guest came from. If Ann
    // moves from A0 to B3, where Bob sits, A0 is emptied, B3 gets Ann and A0 gets Bob. If Ann had
    // no seat, Bob is given none. The table must not be null.
    void assignGuest(MNGuest *guest, MNTable *table, int seat, bool rescore, bool notify) override
    {
        MNTable *fromTable = nullptr;
        int fromSeat = -1;
        const bool wasSeated = findGuest(guest, &fromTable, &fromSeat);
        MNGuest *displaced = table->guest(seat);
        // A guest already on this seat ends the call here, without a new score.
        if (displaced == guest)
            return;
        if (wasSeated)
            fromTable->setGuest(nullptr, fromSeat);
        table->setGuest(guest, seat);
        if (displaced && wasSeated)
            fromTable->setGuest(displaced, fromSeat);
        // The parameter hides the method of the same name, hence this->.
        if (rescore)
            this->rescore();
    }
    QList<MNTable *> nearbyTables(MNTable *table) const override
    {
        QList<MNTable *> result;
        for (MNTable *other : m_tableList) {
            if (other == table)
                continue;
            const QPointF d = other->position() - table->position();
            // Squares are compared to avoid the root, with 835 * 835 = 697225 as the bound. An
            // offset of (500, 600) gives 610000 and is near, (600, 600) gives 720000 and is not.
            // Exactly 835 is not near.
            if (d.x() * d.x() + d.y() * d.y() < 835.0 * 835.0)
                result.append(other);
        }
        return result;
    }
    bool hasPositiveProximity(MNGuest *guest) const override
    {
        return hasLevel(guest, 0) || hasLevel(guest, 1);
    }
    bool hasAnyProximity(MNGuest *guest) const override
    {
        return hasPositiveProximity(guest) || hasLevel(guest, 5);
    }
    bool hasCustomProximities() const override
    {
        for (int level : m_proximities) {
            if (level == 5)
                return true;
        }
        return false;
    }
    bool hasCustomFieldProximities() const override
    {
        for (const MNCustomGuestField &field : m_fields) {
            if (field.hasAffinities())
                return true;
        }
        return false;
    }
    QList<MNTable *> tableList() const override { return m_tableList; }
    QList<MNGuest *> guestList() const override { return m_guestList; }
    QList<MNGroup *> groupList() const override { return m_groupList; }
    int proximity(MNGuest *a, MNGuest *b) const override
    {
        if (a == b)
            return 2;
        // A pair without an entry has level 2, the same neutral answer as for a guest paired with
        // himself. Because of pair(), the order of the two does not matter.
        return m_proximities.value(pair(a, b), 2);
    }
    MNProximityTable proximities() const override { return m_proximities; }
    const QList<MNCustomGuestField> &customFields() const override { return m_fields; }
    int customFieldProximity(int field, MNGuest *a, MNGuest *b) const override
    {
        if (field < 0 || field >= m_fields.size())
            return 2;
        const MNCustomGuestField &f = m_fields.at(field);
        // A value that is not among the allowed ones gives the index -1, which is handed on to
        // affinity() as it is.
        const int ia = f.allowedValues().indexOf(a->customValue(f).toString());
        const int ib = f.allowedValues().indexOf(b->customValue(f).toString());
        return f.affinity(ia, ib);
    }
    void setOccupant(MNTable *table, int seat, MNGuest *guest) override
    {
        MNTable *fromTable = nullptr;
        int fromSeat = -1;
        // The old seat is emptied before the new one is filled. In the other order, a guest set on
        // the seat he already has would be removed from it. Unlike assignGuest, nobody is moved in
        // exchange and no score is made; a null guest empties the seat.
        if (guest && findGuest(guest, &fromTable, &fromSeat))
            fromTable->setGuest(nullptr, fromSeat);
        table->setGuest(guest, seat);
    }
    // The float is widened on purpose of type: the result is about 0.87000000477, not the double
    // 0.87, which matters to exact comparisons.
    double chairSize() const override { return double(0.87f); }

    // Building

    MNTable *addTable(int shape, int across, const QPointF &position, int down = 0, int across2 = 0,
                      int down2 = 0, bool vip = false, const QList<MNSection> &sections = {})
    {
        // The size is read before the table is added, so the first one gets the id T0 and the name
        // "Table 1". The returned pointer stays valid when the vector grows, because only the
        // owning pointers move.
        m_tables.push_back(std::make_unique<MNTable>(
                QStringLiteral("T%1").arg(m_tables.size()), shape,
                QStringLiteral("Table %1").arg(m_tables.size() + 1), across, down, across2, down2,
                sections, position, 1.0, QString(), vip, true, 1.5, 1.0, 0, false, QStringList(), 1,
                true, false, true, MNGradient(), 0, 0));
        m_tableList.append(m_tables.back().get());
        return m_tables.back().get();
    }
    MNGuest *addGuest(const QString &first, const QString &last = QStringLiteral("Guest"),
                      int gender = 0, bool vip = false, bool locked = false, int rsvp = 0)
    {
        m_guests.push_back(std::make_unique<MNGuest>(
                QString(), false, first + QLatin1Char(' ') + last, QString(), first, last,
                QString(), QString(), gender, 0, locked, QString(), nullptr, vip, rsvp, QString(),
                MNGuestContact(), MNCustomValues()));
        m_guestList.append(m_guests.back().get());
        return m_guests.back().get();
    }
    MNGroup *addGroup(const QString &name)
    {
        m_groups.push_back(std::make_unique<MNGroup>(QString(), MNGroupContact(), name, QString()));
        m_groupList.append(m_groups.back().get());
        return m_groups.back().get();
    }
    void setGroup(MNGuest *guest, MNGroup *group)
    {
        // The link is kept on both sides, so both calls belong together.
        guest->setGroup(group);
        group->appendGuest(guest);
    }
    void setProximity(MNGuest *a, MNGuest *b, int level)
    {
        // Level 2 is expressed by having no entry, so setting it removes the wish and the loops
        // over the table meet only levels that differ from it.
        if (level == 2)
            m_proximities.remove(pair(a, b));
        else
            m_proximities.insert(pair(a, b), level);
    }
    // A Selection field of these values; levels are set on the returned index.
    int addSelectionField(const QString &name, const QStringList &values, double weighting)
    {
        // The size before the append is the new field's index; it is given to the field and
        // returned below as the new size less one.
        m_fields.append(MNCustomGuestField(MNGuestProperty::Selection, name, values, QVariant(),
                                           QString(), weighting, int(m_fields.size())));
        return int(m_fields.size()) - 1;
    }
    // The reference points into the list and may dangle once addSelectionField has added another
    // field, so add the fields first or fetch it again.
    MNCustomGuestField &field(int index) { return m_fields[index]; }

    static MNGuestPair pair(MNGuest *a, MNGuest *b)
    {
        // Ordering by address gives (a, b) and (b, a) one key. Every access to the wishes by pair
        // must go through here, or an entry could be missed.
        return a < b ? MNGuestPair(a, b) : MNGuestPair(b, a);
    }

private:
    bool hasLevel(MNGuest *guest, int level) const
    {
        for (auto it = m_proximities.cbegin(); it != m_proximities.cend(); ++it) {
            // The guest may be on either side of the key, since the addresses decide the order and
            // not who has the wish.
            if (it.value() == level && (it.key().first == guest || it.key().second == guest))
                return true;
        }
        return false;
    }

    // Shared, so that a copy scores the same tables and guests.
    std::vector<std::shared_ptr<MNTable>> m_tables;
    std::vector<std::shared_ptr<MNGuest>> m_guests;
    std::vector<std::shared_ptr<MNGroup>> m_groups;
    // These lists hold plain pointers to what the vectors above own, in the order of adding.
    QList<MNTable *> m_tableList;
    QList<MNGuest *> m_guestList;
    QList<MNGroup *> m_groupList;
    MNProximityTable m_proximities;
    QList<MNCustomGuestField> m_fields;
};
