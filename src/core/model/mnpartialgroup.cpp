/*
 * Turns a set of guests into texts for printing and keeps such sets in sorted order. The guest
 * list is fixed at construction and read afresh on each call, except for the VIP count, which is
 * kept once taken. The group is that of the first guest, so guest order decides the group's name,
 * notes and sort place. The list type owns its partial groups, but guests are only pointed to and
 * must stay alive while texts are asked for.
 */
#include "mnpartialgroup.h"

#include "mngroup.h"
#include "mnguest.h"
#include "mnsortkeys.h"
#include "mntexthelpers.h"
#include "mnusersettings.h"

#include <QStringList>

#include <algorithm>

namespace {

// Trimming comes first, so a text of blanks alone gives the null character, which initial() takes
// as a sign to try the next name.
QChar firstCharacter(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QChar() : trimmed.at(0);
}

} // namespace

MNPartialGroup::MNPartialGroup(const QList<MNGuest *> &guests) : m_guests(guests) { }

MNPartialGroup::~MNPartialGroup() = default;

MNGuest *MNPartialGroup::firstGuest(bool skipAnonymous) const
{
    if (m_guests.isEmpty())
        return nullptr;
    if (skipAnonymous) {
        for (MNGuest *guest : m_guests) {
            if (!guest->isAnon())
                return guest;
        }
    }
    return m_guests.first();
}

QString MNPartialGroup::firstGuestDisplayName() const
{
    return m_guests.isEmpty() ? QString() : m_guests.first()->displayName();
}

MNGroup *MNPartialGroup::group() const
{
    return m_guests.isEmpty() ? nullptr : m_guests.first()->group();
}

QString MNPartialGroup::groupNotes() const
{
    const MNGroup *owner = group();
    return owner ? owner->notes() : QString();
}

int MNPartialGroup::vipCount()
{
    // Counted on the first call and then kept: a guest whose VIP flag changes later does not alter
    // the result of this object.
    if (!m_vipCountKnown) {
        m_vipCount = int(std::count_if(m_guests.cbegin(), m_guests.cend(),
                                       [](const MNGuest *guest) { return guest->isVip(); }));
        m_vipCountKnown = true;
    }
    return m_vipCount;
}

QString MNPartialGroup::name(bool combined) const
{
    if (combined)
        return memberNames(true);
    const MNGroup *owner = group();
    return owner ? owner->name() : QString();
}

QChar MNPartialGroup::initial(bool fromMember) const
{
    if (!fromMember) {
        const MNGroup *owner = group();
        return owner ? firstCharacter(owner->name()) : QChar();
    }
    const MNGuest *guest = firstGuest(true);
    if (!guest)
        return QChar();
    // Tried in turn until one is not blank: with an empty last name and the first name "Ada" the
    // result is 'A'.
    for (const QString &text : { guest->lastName(), guest->firstName(), guest->displayName() }) {
        const QChar initial = firstCharacter(text);
        if (!initial.isNull())
            return initial;
    }
    return QChar();
}

QString MNPartialGroup::memberNames(bool combined) const
{
    if (m_guests.isEmpty())
        return QString();
    if (combined) {
        const MNGroup *owner = group();
        return combinedGuestNames(owner ? owner->name() : QString(), m_guests);
    }
    QStringList names;
    for (const MNGuest *guest : m_guests)
        names.append(guest->displayName());
    return names.join(QLatin1Char('\n'));
}

QString MNPartialGroup::groupNamesText(bool oneLine) const
{
    QList<MNGroup *> groups;
    for (const MNGuest *guest : m_guests) {
        MNGroup *owner = guest->group();
        // Groups are told apart by pointer, so two groups that share a name are both listed;
        // guests without a group add nothing.
        if (owner && !groups.contains(owner))
            groups.append(owner);
    }
    sortGroupsByName(groups);
    QStringList names;
    for (const MNGroup *owner : qAsConst(groups))
        names.append(owner->name());
    if (oneLine)
        return joinWithFinalSeparator(names, QStringLiteral(", "), QStringLiteral(" & "));
    return names.join(QLatin1Char('\n'));
}

QString MNPartialGroup::mealsText(bool oneLine) const
{
    QStringList meals;
    for (const MNGuest *guest : m_guests) {
        if (!guest->meal().isEmpty())
            meals.append(guest->meal());
    }
    QString text = countedSummary(meals);
    // Works on the finished summary, so this string has to match the separator that countedSummary
    // writes.
    if (!oneLine)
        text.replace(QStringLiteral(" + "), QStringLiteral("\n"));
    return text;
}

QString MNPartialGroup::rsvpText() const
{
    QStringList states;
    for (const MNGuest *guest : m_guests) {
        const QString state = guest->rsvpAsString(true);
        if (!state.isEmpty())
            states.append(state);
    }
    return countedSummary(states);
}

QString MNPartialGroup::specialRequirementsText() const
{
    QStringList specials;
    for (const MNGuest *guest : m_guests) {
        if (!guest->special().isEmpty())
            specials.append(guest->special());
    }
    return countedSummary(specials);
}

QString MNPartialGroup::barcodeIdsText(bool withStartStop) const
{
    QStringList ids;
    for (const MNGuest *guest : m_guests)
        ids.append(guest->barcodeId(withStartStop));
    return ids.join(QStringLiteral("\n\n"));
}

MNPartialGroupList::MNPartialGroupList(bool sortByFirstMember)
    : m_sortByFirstMember(sortByFirstMember)
{
}

MNPartialGroupList::~MNPartialGroupList()
{
    deleteAll();
}

// Worked out anew for every comparison and never stored. Entries are not moved after insertion, so
// the order holds only while the names and the particles setting stay as they were.
QString MNPartialGroupList::sortKey(const MNPartialGroup *group) const
{
    if (m_sortByFirstMember) {
        const MNGuest *guest = group->firstGuest(true);
        return guest ? naturalSortKey(guest->nameInOrder(MNGuest::LastFirst, false)) : QString();
    }
    const MNGroup *owner = group->group();
    if (!owner)
        return QString();
    const bool withoutParticles = userSettings() && userSettings()->particlesIgnoredInSorting();
    return naturalSortKey(owner->sortName(withoutParticles));
}

int MNPartialGroupList::compare(const MNPartialGroup *a, const MNPartialGroup *b) const
{
    return QString::localeAwareCompare(sortKey(a), sortKey(b));
}

void MNPartialGroupList::insertSorted(MNPartialGroup *group)
{
    const QString key = sortKey(group);
    // Finds the first entry whose key is not below the new one: key "b" among "a", "b", "c" goes
    // to index 1. With no such entry the end iterator makes the insert an append. The group must
    // not be null, since sortKey reads it at once.
    const auto before = std::find_if(m_groups.begin(), m_groups.end(), [&](MNPartialGroup *e) {
        return QString::localeAwareCompare(key, sortKey(e)) <= 0;
    });
    m_groups.insert(before, group);
}

void MNPartialGroupList::deleteAll()
{
    // Deletes the partial groups but not their guests. Clearing the list keeps the destructor from
    // deleting them again after an explicit call.
    qDeleteAll(m_groups);
    m_groups.clear();
}
