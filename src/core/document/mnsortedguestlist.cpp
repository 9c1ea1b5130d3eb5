#include "mnsortedguestlist.h"

#include "mngroup.h"
#include "mnguest.h"
#include "mnseating.h"
#include "mnsortkeys.h"
#include "mntable.h"
#include "mnusersettings.h"

// Both lists are kept in order, and whether a new guest goes before a listed
// one changes only once along the list, so the place is found by halving:
// the same place a walk from the front would find, with log n comparisons.

MNSortedGuestList::MNSortedGuestList(int nameFormat, bool vipFirst)
    : nameFormat(nameFormat), vipFirst(vipFirst)
{
}

MNSortedGuestList::MNSortedGuestList(const MNSortedGuestList &other)
    : guests(other.guests), nameFormat(other.nameFormat), vipFirst(other.vipFirst)
{
}

MNSortedGuestList &MNSortedGuestList::operator=(const MNSortedGuestList &other)
{
    if (this != &other) {
        guests = other.guests;
        nameFormat = other.nameFormat;
        vipFirst = other.vipFirst;
        keyCache.clear();
    }
    return *this;
}

void MNSortedGuestList::insertSorted(MNGuest *guest)
{
    qsizetype low = 0;
    qsizetype high = guests.size();
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        if (compare(guest, guests.at(middle)) > 0)
            low = middle + 1;
        else
            high = middle;
    }
    guests.insert(low, guest);
}

int MNSortedGuestList::compare(const MNGuest *a, const MNGuest *b)
{
    if (vipFirst && a->isVip() != b->isVip())
        return a->isVip() ? -1 : 1;
    const auto keyOf = [this](const MNGuest *guest) {
        auto it = keyCache.constFind(guest);
        if (it == keyCache.constEnd())
            it = keyCache.insert(guest, sortKey(guest));
        return *it;
    };
    const QString keyA = keyOf(a);
    const QString keyB = keyOf(b);
    return QString::localeAwareCompare(keyA, keyB);
}

QString MNSortedGuestList::sortKey(const MNGuest *guest) const
{
    const MNUserSettings *settings = userSettings();
    const bool withoutParticles = settings && settings->particlesIgnoredInSorting();
    if (!guest->isAnon())
        return naturalSortKey(guest->nameInOrder(nameFormat, withoutParticles));

    // Anonymous guests sort under their group's name ("~" for the blanks, so
    // the name stays whole); one without a group under the empty name.
    const MNGroup *group = guest->group();
    QString text = group ? group->sortName(withoutParticles) : QString();
    text.replace(QLatin1Char(' '), QLatin1Char('~'));
    text.append(QLatin1Char('~'));
    return naturalSortKey(text);
}

MNSeatOrderGuestList::MNSeatOrderGuestList(const MNSeating *seating) : seating(seating) { }

void MNSeatOrderGuestList::insertBySeat(MNGuest *guest)
{
    const Place place = placeOf(guest);
    qsizetype low = 0;
    qsizetype high = guests.size();
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        if (goesBefore(place, placeOf(guests.at(middle))))
            high = middle;
        else
            low = middle + 1;
    }
    guests.insert(low, guest);
}

MNSeatOrderGuestList::Place MNSeatOrderGuestList::placeOf(const MNGuest *guest)
{
    Place place;
    MNTable *table = nullptr;
    int seat = -1;
    if (!seating || !seating->findGuest(guest, &table, &seat) || !table)
        return place;
    place.table = table;
    place.seat = seat;
    auto it = m_tableIndexes.constFind(table);
    if (it == m_tableIndexes.constEnd())
        it = m_tableIndexes.insert(table, seating->tableIndex(table));
    place.tableIndex = *it;
    return place;
}

bool MNSeatOrderGuestList::goesBefore(const Place &place, const Place &other) const
{
    if (!place.table)
        return !other.table;
    if (!other.table)
        return true;
    if (place.table == other.table) {
        // Follow the seat numbers, which run against the seat list on tables
        // numbered anticlockwise.
        return place.table->seatsNumberedClockwise() ? place.seat <= other.seat
                                                     : place.seat > other.seat;
    }
    return place.tableIndex <= other.tableIndex;
}
