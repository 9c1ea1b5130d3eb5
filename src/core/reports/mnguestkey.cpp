/*
 * Builds the comparison keys that let guests of different plans be counted as one person, and
 * tallies such keys. A key takes its texts from a guest once, trimmed and lower-cased, and keeps
 * no pointer to it. Equality follows the id or the names, while operator< follows the displayed
 * row order, and the count maps are ordered by operator<. Callers that count should therefore pass
 * one chosen key per identity, or the counts of one guest can split over two entries.
 */
#include "mnguestkey.h"

#include "mnguest.h"
#include "mnusersettings.h"

#include <algorithm>

namespace {

// -1, 0 or 1: the locale's order, then the plain text order, so that two
// texts the locale calls equal still have an order.
int guestKeyCompare(const QString &a, const QString &b)
{
    const int locale = QString::localeAwareCompare(a, b);
    if (locale != 0)
        return locale < 0 ? -1 : 1;
    return a == b ? 0 : (a < b ? -1 : 1);
}

// Shared by the counts of single keys and of pairs. The map hands its entries over in key order,
// which the sort below relies on for ties.
template<typename Key>
QList<QPair<Key, int>> guestKeyEntriesByCount(const QMap<Key, int> &counts)
{
    QList<QPair<Key, int>> entries;
    entries.reserve(counts.size());
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        entries.append(qMakePair(it.key(), it.value()));
    // Stable: equal counts keep the map's order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const QPair<Key, int> &a, const QPair<Key, int> &b) {
                         return a.second > b.second;
                     });
    return entries;
}

} // namespace

MNGuestKey::MNGuestKey(const MNGuest *guest, bool matchByName)
{
    if (!guest)
        return;
    if (!matchByName)
        id = guest->id();
    title = guest->title().trimmed().toLower();
    firstName = guest->firstName().trimmed().toLower();
    lastName = guest->lastName().trimmed().toLower();
    sortName = lastName;
    const MNUserSettings *settings = userSettings();
    if (settings && settings->particlesIgnoredInSorting())
        sortName = settings->lastNameSortKey(lastName);
}

QString MNGuestKey::identity() const
{
    // The prefixes keep an id from ever matching a name text, and the separator keeps "ab" + "c"
    // apart from "a" + "bc".
    if (!id.isEmpty())
        return QLatin1Char('i') + id;
    const QChar separator(0x1f);
    return QLatin1Char('n') + title + separator + firstName + separator + lastName;
}

bool MNGuestKey::operator==(const MNGuestKey &other) const
{
    if (id.isEmpty() != other.id.isEmpty())
        return false;
    if (!id.isEmpty())
        return id == other.id;
    return lastName == other.lastName && firstName == other.firstName && title == other.title;
}

bool MNGuestKey::operator<(const MNGuestKey &other) const
{
    for (const auto &[mine, theirs] :
         { qMakePair(&sortName, &other.sortName), qMakePair(&firstName, &other.firstName),
           qMakePair(&title, &other.title) }) {
        const int c = guestKeyCompare(*mine, *theirs);
        if (c != 0)
            return c < 0;
    }
    // Reached when the sort names agree, as for two last names that differ only in an ignored
    // particle.
    if (lastName != other.lastName)
        return lastName < other.lastName;
    // An empty id sorts first.
    return id < other.id;
}

MNGuestKeyPair::MNGuestKeyPair(const MNGuestKey &a, const MNGuestKey &b)
{
    // Two keys that order equally go to the else branch, where either place will do.
    if (a < b) {
        first = a;
        second = b;
    } else {
        first = b;
        second = a;
    }
}

bool MNGuestKeyPair::operator<(const MNGuestKeyPair &other) const
{
    if (first < other.first)
        return true;
    if (other.first < first)
        return false;
    return second < other.second;
}

bool MNGuestKeyPair::operator==(const MNGuestKeyPair &other) const
{
    return first == other.first && second == other.second;
}

void countGuestKey(MNGuestKeyCounts &counts, const MNGuestKey &key)
{
    // operator[] puts in 0 for a key not met before, so the first call leaves 1.
    ++counts[key];
}

void countGuestKeyPair(MNGuestKeyPairCounts &counts, const MNGuestKey &a, const MNGuestKey &b)
{
    ++counts[MNGuestKeyPair(a, b)];
}

QList<QPair<MNGuestKey, int>> guestKeysByCount(const MNGuestKeyCounts &counts)
{
    return guestKeyEntriesByCount(counts);
}

QList<QPair<MNGuestKeyPair, int>> guestKeyPairsByCount(const MNGuestKeyPairCounts &counts)
{
    return guestKeyEntriesByCount(counts);
}
