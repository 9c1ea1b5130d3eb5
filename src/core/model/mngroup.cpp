/*
 * Works out from a group's members what the group is (single, couple, family or other), which icon
 * stands for it and how its guests are named in one line, and provides the orderings for members
 * and groups. The name and contact sit in shared data that copies have in common until one is
 * written to, while the member list holds plain pointers. Several results depend on list order:
 * joint entries for couples are found only among neighbours, and the family test works on a sorted
 * copy.
 */
#include "mngroup.h"

#include "mnfiles.h"
#include "mnguest.h"
#include "mnguestnames.h"
#include "mnpixmap.h"
#include "mnsortkeys.h"
#include "mntexthelpers.h"
#include "mnusersettings.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The context has to match the QT_TRANSLATE_NOOP marks, or the lookup falls back to the English
// source text.
QString groupTranslated(const char *text)
{
    return QCoreApplication::translate("MNGroup", text);
}

// Two neighbours written as one entry: "Mr & Mrs John Smith".
bool isCouple(const MNGuest *a, const MNGuest *b)
{
    // The joint entry prints both titles but one last name, so the titles must be present and the
    // last names equal and not empty. Gender 0 on either side rules a pair out.
    return !a->isAnon() && !b->isAnon() && a->age() == MNGuest::Adult && b->age() == MNGuest::Adult
            && !a->title().isEmpty() && !b->title().isEmpty() && !a->lastName().isEmpty()
            && a->lastName() == b->lastName() && a->gender() != 0 && b->gender() != 0
            && a->gender() != b->gender();
}

QString firstNameAs(const MNGuest *guest, bool initials)
{
    return initials ? guest->firstInitials() : guest->firstName();
}

void appendIfAny(QStringList &parts, const QString &text)
{
    if (!text.isEmpty())
        parts.append(text);
}

QString anonymousCountSuffix(int count)
{
    return QStringLiteral(" +%1").arg(count);
}

} // namespace

MNGroup::MNGroup(const QString &id, const MNGroupContact &contact, const QString &name,
                 const QString &notes)
    : MNObject(id, notes), d(new Values)
{
    d->contact = contact;
    d->name = name;
}

MNGroup::MNGroup(const MNGroup &other) : MNObject(other), d(other.d) { }

MNGroup::~MNGroup() = default;

QString MNGroup::sortName(bool withoutParticles) const
{
    if (withoutParticles && userSettings())
        return userSettings()->lastNameSortKey(d->name);
    return d->name;
}

int MNGroup::kind() const
{
    const int count = int(m_members.size());
    if (count <= 1)
        return KindSingle;
    if (count == 2) {
        const MNGuest *a = m_members.at(0);
        const MNGuest *b = m_members.at(1);
        if (a->gender() != b->gender() && a->age() == MNGuest::Adult && b->age() == MNGuest::Adult)
            return KindCouple;
        return KindGroup;
    }
    // Sorts a copy, so the group's own order stays. Apart from VIPs, the standard order brings
    // adults ahead of children, so a man, a woman and a child give Family, while three adults give
    // Group because the last one is no child.
    QList<MNGuest *> ordered = m_members;
    sortGroupMembers(ordered);
    if (ordered.at(0)->gender() != ordered.at(1)->gender()
        && ordered.first()->age() == MNGuest::Adult && ordered.last()->age() == MNGuest::Child)
        return KindFamily;
    return KindGroup;
}

MNPixmap MNGroup::icon() const
{
    switch (kind()) {
    case KindCouple:
        return MNPixmap(cachedPixmap(QStringLiteral(":/pngs/couple_32.png")),
                        groupTranslated(QT_TRANSLATE_NOOP("MNGroup", "Couple")), QString());
    case KindFamily:
        return MNPixmap(cachedPixmap(QStringLiteral(":/pngs/family_32.png")),
                        groupTranslated(QT_TRANSLATE_NOOP("MNGroup", "Family")), QString());
    case KindGroup:
        return MNPixmap(cachedPixmap(QStringLiteral(":/pngs/group_32.png")),
                        groupTranslated(QT_TRANSLATE_NOOP("MNGroup", "Group")), QString());
    default:
        break;
    }
    const QString single = groupTranslated(QT_TRANSLATE_NOOP("MNGroup", "Single"));
    // An empty group is also KindSingle, so the list has to be checked before first() is called.
    if (m_members.isEmpty())
        return MNPixmap(cachedPixmap(QStringLiteral(":/pngs/unknown_adult_32.png")), single,
                        QString());
    return MNPixmap(m_members.first()->genderAgePicture(), single, QString());
}

QString MNGroup::combinedMemberNames() const
{
    const QString names = combinedGuestNames(d->name, m_members);
    return names.isEmpty() ? d->name : names;
}

QString MNGroup::memberFirstNames() const
{
    QStringList names;
    int anonymous = 0;
    // A member with a blank first name is neither listed nor counted; only anonymous members add
    // to the number.
    for (const MNGuest *member : m_members) {
        if (member->isAnon())
            ++anonymous;
        else
            appendIfAny(names, member->firstName());
    }
    QString text = joinWithFinalSeparator(names, QStringLiteral(", "), QStringLiteral(" & "));
    if (anonymous > 0)
        text += anonymousCountSuffix(anonymous);
    return text;
}

QString MNGroup::memberDisplayNames(const QString &separator) const
{
    QStringList names;
    for (const MNGuest *member : m_members)
        names.append(member->displayName());
    return names.join(separator);
}

void sortGroupMembers(QList<MNGuest *> &members)
{
    // The member order ranks every age other than adult alike, then stops:
    // with more than one such age in the group it is not a strict order, and
    // only placing one member after another gives the order plans have had.
    // Otherwise a stable sort gives the same order in n log n.
    int otherAge = -1;
    bool oneOtherAge = true;
    for (const MNGuest *member : qAsConst(members)) {
        if (member->age() == MNGuest::Adult)
            continue;
        if (otherAge >= 0 && member->age() != otherAge)
            oneOtherAge = false;
        otherAge = member->age();
    }
    if (oneOtherAge) {
        std::stable_sort(members.begin(), members.end(), groupMemberLessThan);
        return;
    }
    QList<MNGuest *> sorted;
    sorted.reserve(members.size());
    for (MNGuest *member : qAsConst(members)) {
        // The search stops at the first placed member that the new one ranks ahead of, so a tie
        // puts it behind those already there, and without a match it is added at the end.
        const auto before = std::find_if(sorted.begin(), sorted.end(), [member](MNGuest *placed) {
            return groupMemberLessThan(member, placed);
        });
        sorted.insert(before, member);
    }
    members = sorted;
}

void sortMembersByStoredPosition(QList<MNGuest *> &members, const QHash<MNGuest *, int> &positions)
{
    const bool allStored = std::all_of(members.cbegin(), members.cend(),
                                       [&](MNGuest *member) { return positions.contains(member); });
    if (allStored) {
        std::stable_sort(members.begin(), members.end(), [&](MNGuest *a, MNGuest *b) {
            return positions.value(a) < positions.value(b);
        });
        return;
    }
    // Members without a position compare with no one, which is not an order a sort could use. Such
    // a member is appended at its turn, and the default of -1 below means that a member stored at
    // 0 or later is never inserted on its account. A at 2, B with none and C at 1 give C, A, B.
    QList<MNGuest *> sorted;
    sorted.reserve(members.size());
    for (MNGuest *member : qAsConst(members)) {
        const auto stored = positions.constFind(member);
        if (stored == positions.constEnd()) {
            sorted.append(member);
            continue;
        }
        const int position = stored.value();
        const auto before = std::find_if(sorted.begin(), sorted.end(), [&](MNGuest *placed) {
            return positions.value(placed, -1) > position;
        });
        sorted.insert(before, member);
    }
    members = sorted;
}

QString combinedGuestNames(const QString &groupName, const QList<MNGuest *> &guests)
{
    const bool initials = userSettings() && userSettings()->memberNameFormat() == 1;
    QStringList entries;
    int anonymous = 0;
    for (int i = 0; i < guests.size(); ++i) {
        const MNGuest *guest = guests.at(i);
        // The bound is tested first, as at() must not go past the end. A couple uses up two
        // guests, hence the extra step of i, and takes the first name of the one listed first.
        if (i + 1 < guests.size() && isCouple(guest, guests.at(i + 1))) {
            QStringList parts = { guest->title(), QStringLiteral("&"), guests.at(i + 1)->title() };
            appendIfAny(parts, firstNameAs(guest, initials));
            parts.append(guest->lastName());
            entries.append(parts.join(QLatin1Char(' ')));
            ++i;
            continue;
        }
        if (guest->isAnon()) {
            ++anonymous;
            continue;
        }
        QStringList parts;
        appendIfAny(parts, guest->title());
        if (!guest->lastName().isEmpty()) {
            appendIfAny(parts, firstNameAs(guest, initials));
            parts.append(guest->lastName());
        } else {
            // An initial alone would hardly name the guest, so without a last name the full first
            // name is used whatever the setting.
            appendIfAny(parts, guest->firstName());
        }
        entries.append(parts.join(QLatin1Char(' ')));
    }
    // Reached when no guest is named: three anonymous guests of Jones give "Jones x3".
    if (entries.isEmpty())
        return QStringLiteral("%1 x%2").arg(groupName).arg(anonymous);
    QString text = joinWithFinalSeparator(entries, QStringLiteral(", "), QStringLiteral(" & "));
    if (anonymous > 0)
        text += anonymousCountSuffix(anonymous);
    return text;
}

void sortGroupsByName(QList<MNGroup *> &groups)
{
    const bool withoutParticles = userSettings() && userSettings()->particlesIgnoredInSorting();
    // Each key is worked out once here instead of at every comparison. std::sort does not promise
    // to keep the order of groups with equal keys, so that order is not to be relied on.
    std::vector<std::pair<QString, MNGroup *>> keyed;
    keyed.reserve(groups.size());
    for (MNGroup *group : qAsConst(groups))
        keyed.emplace_back(naturalSortKey(group->sortName(withoutParticles)), group);
    std::sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
        return QString::localeAwareCompare(a.first, b.first) < 0;
    });
    for (int i = 0; i < int(keyed.size()); ++i)
        groups[i] = keyed[size_t(i)].second;
}
