// Guest lists built one guest at a time in display order: by name (natural
// key, optionally VIPs first) or by table and seat. Made for one query each.
#pragma once

#include <QHash>
#include <QList>
#include <QString>

class MNGuest;
class MNSeating;
class MNTable;

class MNSortedGuestList
{
public:
    // nameFormat is a name order of MNGuest::nameInOrder.
    MNSortedGuestList(int nameFormat, bool vipFirst);
    // The copy recomputes keys on demand.
    MNSortedGuestList(const MNSortedGuestList &other);
    MNSortedGuestList &operator=(const MNSortedGuestList &other);

    // Before the first guest that does not sort before it, so among equal
    // keys the guest inserted last comes first.
    void insertSorted(MNGuest *guest);
    // Negative when a sorts before b, positive after, 0 when equal.
    int compare(const MNGuest *a, const MNGuest *b);
    QString sortKey(const MNGuest *guest) const;

    QList<MNGuest *> guests; // ascending; not owned
    int nameFormat;
    bool vipFirst;

private:
    QHash<const MNGuest *, QString> keyCache;
};

class MNSeatOrderGuestList
{
public:
    // The seating is not owned and must outlive the list.
    explicit MNSeatOrderGuestList(const MNSeating *seating);

    // Seated guests by table in plan order and then in seat-number order;
    // each unseated guest goes before the unseated guests already listed.
    void insertBySeat(MNGuest *guest);

    QList<MNGuest *> guests; // not owned
    const MNSeating *seating;

private:
    struct Place
    {
        MNTable *table = nullptr; // null when unseated
        int seat = -1;
        int tableIndex = -1;
    };
    Place placeOf(const MNGuest *guest);
    bool goesBefore(const Place &place, const Place &other) const;

    // Table order does not change while a list is built for one query.
    QHash<const MNTable *, int> m_tableIndexes;
};
