// The plan document: taking guests, groups, tables, seats and floor-plan
// objects out of the plan.
//
// Elements are announced one by one while they are still whole, and each
// deleted guest leaves its seat, its pairs and its group before it is
// announced and the guest list right after, so a view reacting to a signal
// sees the plan as it is at that step. They are freed after the closing
// signals, when no view holds them any more.
#include "mndocument.h"

#include "mnfloorplanobjects.h"
#include "mngroup.h"
#include "mngroupnameindex.h"
#include "mnguest.h"
#include "mntable.h"

#include <algorithm>

namespace {

// Whether the element is one of this plan's.
template<typename T> bool isListed(const QList<T *> &list, const T *element)
{
    return element && list.contains(element);
}

// Removes the element, looking from hint on first: elements deleted in list
// order are then found at once, and the list drops its first element without
// moving the others. hint becomes where the element was.
template<typename T> void removeNearHint(QList<T *> &list, const T *element, qsizetype &hint)
{
    hint = qBound(qsizetype(0), hint, list.size());
    const auto from = list.cbegin() + hint;
    auto found = std::find(from, list.cend(), element);
    if (found == list.cend()) {
        found = std::find(list.cbegin(), from, element);
        if (found == from)
            return;
    }
    hint = found - list.cbegin();
    list.removeAt(hint);
}

} // namespace

template<typename Announce>
void MNDocument::finishRemoval(bool rescore, const QList<TableSeat> &emptiedSeats,
                               const QList<MNGuest *> &unseated, Announce announce)
{
    if (rescore)
        this->rescore();
    if (!emptiedSeats.isEmpty())
        emit eventEditSeats(emptiedSeats);
    if (!unseated.isEmpty())
        emit eventEditGuests(unseated);
    announce();
    emit eventModified();
}

QHash<MNGuest *, QList<MNGuestPair>>
MNDocument::proximityPairsOf(const QSet<MNGuest *> &guests) const
{
    // Pairs are stored in one order only, but both guests are tested, so no
    // pair is left whichever guest of it goes.
    QHash<MNGuest *, QList<MNGuestPair>> pairs;
    if (guests.isEmpty())
        return pairs;
    for (auto it = proximityTable().cbegin(); it != proximityTable().cend(); ++it) {
        if (guests.contains(it.key().first))
            pairs[it.key().first].append(it.key());
        if (it.key().second != it.key().first && guests.contains(it.key().second))
            pairs[it.key().second].append(it.key());
    }
    return pairs;
}

void MNDocument::takeOutGuest(MNGuest *guest, const QList<MNGuestPair> &pairs,
                              QList<TableSeat> &emptiedSeats, qsizetype &listHint,
                              qsizetype &filterHint)
{
    MNTable *table = nullptr;
    int seat = -1;
    if (findGuest(guest, &table, &seat)) {
        table->setGuest(nullptr, seat);
        emptiedSeats << TableSeat { table, seat };
        invalidateSeatedGuestCount();
    }
    if (!pairs.isEmpty()) {
        // A pair of two deleted guests went with the first of them.
        for (const MNGuestPair &pair : pairs)
            proximityTableForChange().remove(pair);
        m_proximityRevision = MNObject::newRevision();
        clearProximityCaches();
    }
    if (MNGroup *group = guest->group())
        group->removeGuest(guest);
    guest->setGroup(nullptr);

    emit eventBeforeDeleteGuest(guest);

    removeNearHint(m_guestFilter, guest, filterHint);
    removeNearHint(m_guests, guest, listHint);
}

void MNDocument::forgetRemovedElements(const QSet<MNGuest *> &guests, const QSet<MNTable *> &tables)
{
    if (guests.isEmpty() && tables.isEmpty())
        return;
    invalidateSeatedGuestCount();
    clearProximityCaches();
    clearTableCache();
    if (!guests.isEmpty())
        clearAssignmentLookups();
    for (MNTable *table : tables) {
        m_seatScoreVectors.remove(table);
        m_tableScores.remove(table);
    }
    m_assignmentChanges.removeIf([&](const AssignmentChange &change) {
        return guests.contains(change.guest) || tables.contains(change.from.table)
                || tables.contains(change.to.table);
    });
}

void MNDocument::deleteGuests(const QList<MNGuest *> &guests, bool rescore, bool deleteEmptyGroups)
{
    // A copy: the list may be a group's member list or the guest filter.
    const QList<MNGuest *> given = guests;
    const QSet<MNGuest *> own(m_guests.cbegin(), m_guests.cend());
    QList<MNGuest *> victims;
    QSet<MNGuest *> victimSet;
    for (MNGuest *guest : given) {
        if (guest && own.contains(guest) && !victimSet.contains(guest)) {
            victimSet.insert(guest);
            victims << guest;
        }
    }
    const QHash<MNGuest *, QList<MNGuestPair>> pairs = proximityPairsOf(victimSet);
    forgetRemovedElements(victimSet, {});

    QList<TableSeat> emptiedSeats;
    QList<MNGroup *> touchedGroups;
    QSet<MNGroup *> seenGroups;
    QList<MNGroup *> deletedGroups;
    QSet<MNGroup *> deletedGroupSet;
    qsizetype listHint = 0;
    qsizetype filterHint = 0;
    for (MNGuest *guest : std::as_const(victims)) {
        MNGroup *group = guest->group();
        if (group && !seenGroups.contains(group)) {
            seenGroups.insert(group);
            touchedGroups << group;
        }
        takeOutGuest(guest, pairs.value(guest), emptiedSeats, listHint, filterHint);

        if (deleteEmptyGroups && group && group->guestCount() == 0
            && !deletedGroupSet.contains(group)) {
            emit eventBeforeDeleteGroup(group);
            m_groupFilter.removeAll(group);
            m_groups.removeOne(group);
            groupNameIndexChanged(*this);
            touchedGroups.removeOne(group);
            deletedGroupSet.insert(group);
            deletedGroups << group;
        }
    }

    finishRemoval(rescore, emptiedSeats, {}, [&] {
        emit eventAfterDeleteGuest();
        // Groups that only lost members are not announced when groups went.
        if (!deletedGroups.isEmpty())
            emit eventAfterDeleteGroup();
        else
            emit eventEditGroups(touchedGroups);
    });

    qDeleteAll(victims);
    qDeleteAll(deletedGroups);
}

void MNDocument::deleteGroup(MNGroup *group, bool rescore)
{
    if (!isListed(m_groups, group))
        return;
    emit eventBeforeDeleteGroup(group);
    deleteGuests(group->guests(), false, false);
    // Members of no plan are not freed above; they must not keep the group.
    const QList<MNGuest *> strays = group->guests();
    for (MNGuest *guest : strays) {
        if (guest && guest->group() == group)
            guest->setGroup(nullptr);
    }
    group->setGuests({});
    m_groupFilter.removeAll(group);
    m_groups.removeOne(group);
    groupNameIndexChanged(*this);

    finishRemoval(rescore, {}, {}, [this] { emit eventAfterDeleteGroup(); });
    delete group;
}

void MNDocument::deleteGroups(const QList<MNGroup *> &groups, bool rescore)
{
    const QList<MNGroup *> given = groups;
    const QSet<MNGroup *> ownGroups(m_groups.cbegin(), m_groups.cend());
    const QSet<MNGuest *> ownGuests(m_guests.cbegin(), m_guests.cend());
    QList<MNGroup *> victimGroups;
    QSet<MNGroup *> victimGroupSet;
    QList<MNGuest *> victims;
    QSet<MNGuest *> victimSet;
    for (MNGroup *group : given) {
        if (!group || !ownGroups.contains(group) || victimGroupSet.contains(group))
            continue;
        victimGroupSet.insert(group);
        victimGroups << group;
        const QList<MNGuest *> members = group->guests();
        for (MNGuest *member : members) {
            if (member && ownGuests.contains(member) && !victimSet.contains(member)) {
                victimSet.insert(member);
                victims << member;
            }
        }
    }
    const QHash<MNGuest *, QList<MNGuestPair>> pairs = proximityPairsOf(victimSet);
    forgetRemovedElements(victimSet, {});

    QList<TableSeat> emptiedSeats;
    bool hadMembers = false;
    QSet<MNGuest *> announced;
    qsizetype listHint = 0;
    qsizetype filterHint = 0;
    for (MNGroup *group : std::as_const(victimGroups)) {
        emit eventBeforeDeleteGroup(group);
        const QList<MNGuest *> members = group->guests();
        for (MNGuest *member : members) {
            group->removeGuest(member);
            if (!victimSet.contains(member) || announced.contains(member)) {
                // Not one of the plan's guests, or gone with an earlier group.
                if (member && member->group() == group)
                    member->setGroup(nullptr);
                continue;
            }
            announced.insert(member);
            hadMembers = true;
            takeOutGuest(member, pairs.value(member), emptiedSeats, listHint, filterHint);
        }
        m_groupFilter.removeAll(group);
        m_groups.removeOne(group);
        groupNameIndexChanged(*this);
    }

    finishRemoval(rescore, emptiedSeats, {}, [&] {
        if (hadMembers)
            emit eventAfterDeleteGuest();
        emit eventAfterDeleteGroup();
    });

    qDeleteAll(victims);
    qDeleteAll(victimGroups);
}

void MNDocument::deleteTable(MNTable *table, bool rescore)
{
    if (!isListed(m_tables, table))
        return;
    emit eventBeforeDeleteTable(table);
    QList<MNGuest *> unseated;
    const int seats = table->seatCount();
    for (int seat = 0; seat < seats; ++seat) {
        if (MNGuest *guest = table->guest(seat)) {
            table->setGuest(nullptr, seat);
            unseated << guest;
        }
    }
    m_tables.removeOne(table);
    forgetRemovedElements({}, { table });

    finishRemoval(rescore, {}, unseated, [this] { emit eventAfterDeleteTable(); });
    delete table;
}

void MNDocument::deleteSeats(const QList<TableSeat> &seats, bool rescore)
{
    // Valid entries only, each once; the indexes are those before any seat goes.
    QList<TableSeat> ordered;
    QSet<QPair<MNTable *, int>> listed;
    QHash<MNTable *, int> tableOrder;
    for (int i = 0; i < m_tables.size(); ++i)
        tableOrder.insert(m_tables.at(i), i);
    for (const TableSeat &entry : seats) {
        if (!entry.table || !tableOrder.contains(entry.table) || entry.seat < 0
            || entry.seat >= entry.table->seatCount()
            || listed.contains({ entry.table, entry.seat }))
            continue;
        listed.insert({ entry.table, entry.seat });
        ordered << entry;
    }
    // From the highest seat down, so the indexes still to go stay valid.
    std::sort(ordered.begin(), ordered.end(), [&](const TableSeat &a, const TableSeat &b) {
        const int ta = tableOrder.value(a.table);
        const int tb = tableOrder.value(b.table);
        return ta != tb ? ta < tb : a.seat > b.seat;
    });

    // The tables stay: each is announced as changed once its seats are gone,
    // never as deleted and new, so whatever follows a table keeps it.
    QList<MNTable *> affected;
    QList<MNGuest *> unseated;
    QSet<MNGuest *> unseatedSet;
    for (const TableSeat &entry : std::as_const(ordered)) {
        MNTable *table = entry.table;
        if (affected.isEmpty() || affected.constLast() != table)
            affected << table;
        if (MNGuest *guest = table->guest(entry.seat)) {
            if (!unseatedSet.contains(guest)) {
                unseatedSet.insert(guest);
                unseated << guest;
            }
        }
        table->deleteSeat(entry.seat);
        m_seatScoreVectors[table].resize(table->seatCount(), MNSeatScoreVector {});
    }
    if (!affected.isEmpty()) {
        invalidateSeatedGuestCount();
        clearTableCache();
    }

    finishRemoval(rescore, {}, unseated, [&] {
        if (!affected.isEmpty())
            emit eventEditTables(affected);
    });
}

template<typename T>
void MNDocument::deleteListedObject(QList<T *> &list, T *object, void (MNDocument::*announce)(T *))
{
    if (!isListed(list, object))
        return;
    emit(this->*announce)(object);
    list.removeOne(object);
    emit eventModified();
    delete object;
}

void MNDocument::deleteShape(MNShape *shape)
{
    deleteListedObject(m_shapes, shape, &MNDocument::eventBeforeDeleteShape);
}

void MNDocument::deleteFloorPlanImage(MNFloorPlanImage *image)
{
    deleteListedObject(m_floorPlanImages, image, &MNDocument::eventBeforeDeleteImage);
}

void MNDocument::deleteText(MNText *text)
{
    deleteListedObject(m_texts, text, &MNDocument::eventBeforeDeleteText);
}

void MNDocument::deleteWall(MNWall *wall)
{
    deleteListedObject(m_walls, wall, &MNDocument::eventBeforeDeleteWall);
}
