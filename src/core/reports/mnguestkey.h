// How one guest is recognised across several plans of one event: by its id,
// or by its title and names, ignoring case and surrounding blanks.
#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

class MNGuest;

// The identity of a key decides equality: the id when there is one, else
// the title, first and last names. A guest without an id never matches one
// with an id, so equality, lookups and the duplicate check of a plan agree.
// The order is total and used only for rows: sort name, first name and
// title as the locale sorts them, the plain texts and the id breaking ties.
// Two keys of one identity may still carry different names (one id, names
// that differ between plans); a collection of keys therefore keeps one key
// per identity, the first one met, and orders only those.
struct MNGuestKey
{
    QString id;
    QString title;
    QString firstName;
    QString lastName;
    // The last name the rows sort by: without its leading particles when the
    // user's settings ask so.
    QString sortName;

    MNGuestKey() = default;
    // With matchByName the id is left out. A null guest gives the empty key.
    MNGuestKey(const MNGuest *guest, bool matchByName);

    // One text per identity.
    QString identity() const;
    bool operator==(const MNGuestKey &other) const;
    bool operator!=(const MNGuestKey &other) const { return !(*this == other); }
    bool operator<(const MNGuestKey &other) const;
};

// Two keys, the lesser first, so that (a, b) and (b, a) are one pair.
struct MNGuestKeyPair
{
    MNGuestKey first;
    MNGuestKey second;

    MNGuestKeyPair() = default;
    MNGuestKeyPair(const MNGuestKey &a, const MNGuestKey &b);
    bool operator<(const MNGuestKeyPair &other) const;
    bool operator==(const MNGuestKeyPair &other) const;
};

using MNGuestKeyCounts = QMap<MNGuestKey, int>;
using MNGuestKeyPairCounts = QMap<MNGuestKeyPair, int>;

void countGuestKey(MNGuestKeyCounts &counts, const MNGuestKey &key);
void countGuestKeyPair(MNGuestKeyPairCounts &counts, const MNGuestKey &a, const MNGuestKey &b);
// Highest count first; equal counts in key (pair) order.
QList<QPair<MNGuestKey, int>> guestKeysByCount(const MNGuestKeyCounts &counts);
QList<QPair<MNGuestKeyPair, int>> guestKeyPairsByCount(const MNGuestKeyPairCounts &counts);
