// The plan document: proximities among many guests, the default proximities
// of couples, families and parties, custom values and seating together.
#include "mndocument.h"
#include "mngroupproximitydefaults.h"

#include "mngroup.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mntable.h"
#include "mnusersettings.h"

#include <QCoreApplication>
#include <QSet>

// Sets one level for each pair in the list. A level outside NextTo to NearNotNextTo leaves the
// plan untouched, without any signal.
void MNDocument::setProximityAmongGuests(const QList<MNGuest *> &guests, int level, bool rescore)
{
    if (level < MNGuest::NextTo || level > MNGuest::NearNotNextTo)
        return;
    // Guests that are not in this plan are dropped before pairing. The set keeps that check quick
    // for a large selection.
    const QSet<const MNGuest *> own(m_guests.cbegin(), m_guests.cend());
    QList<MNGuest *> listed;
    listed.reserve(guests.size());
    for (MNGuest *guest : guests) {
        if (own.contains(guest))
            listed.append(guest);
    }

    bool changed = false;
    for (qsizetype i = 0; i < listed.size(); ++i) {
        // Starting at i + 1 visits each pair of places once: four guests make six pairs, not
        // twelve.
        for (qsizetype k = i + 1; k < listed.size(); ++k) {
            MNGuest *first = listed.at(i);
            MNGuest *second = listed.at(k);
            // A guest listed twice is not paired with itself, and a pair that already has the
            // level is left alone. So changed stays false, and no signal goes out, when there is
            // nothing to do.
            if (first == second || proximity(first, second) == level)
                continue;
            // Neither rescoring nor the change signal is left to each pair; both follow once after
            // the loops. eventEditAffinity does go out per pair.
            setProximity(first, second, level, false, false);
            changed = true;
            emit eventEditAffinity(first, second);
        }
    }
    if (!changed)
        return;
    if (rescore)
        this->rescore();
    // Once for the whole list: every listener of eventModified recounts the
    // plan, which per pair would make a large selection crawl.
    emit eventModified();
}

void MNDocument::applyGroupProximityDefaults(const QList<MNGuest *> &guests)
{
    applyGroupProximityDefaultsWithinLimit(*this, guests);
}

// Gives default levels to pairs with at least one of the given guests, and returns the groups
// passed over because of MNMaxDefaultProximities. Callers can turn that list into text with
// groupWithoutDefaultsLine and groupsWithoutDefaultsMessage.
QList<MNGroup *> applyGroupProximityDefaultsWithinLimit(MNDocument &plan,
                                                        const QList<MNGuest *> &guests)
{
    const QList<MNGroup *> &planGroups = plan.groups();
    const QSet<const MNGroup *> ownGroups(planGroups.cbegin(), planGroups.cend());
    QSet<MNGuest *> given;
    QList<MNGroup *> groups;
    QSet<MNGroup *> seenGroups;
    for (MNGuest *guest : guests) {
        MNGroup *group = guest ? guest->group() : nullptr;
        // Guests without a group, or with one that is not in this plan, are ignored. The list
        // keeps groups in the order first met; the set beside it only prevents repeats.
        if (!group || !ownGroups.contains(group))
            continue;
        given.insert(guest);
        if (!seenGroups.contains(group)) {
            seenGroups.insert(group);
            groups.append(group);
        }
    }
    QList<MNGroup *> passedOver;
    if (groups.isEmpty())
        return passedOver;

    const MNUserSettings *settings = userSettings();
    const int couple = settings ? settings->coupleProximity() : MNGuest::NextTo;
    const int adultAdult = settings ? settings->familyAdultAdultProximity() : MNGuest::NextTo;
    const int adultChild = settings ? settings->familyAdultChildProximity() : MNGuest::NearTo;
    const int childChild = settings ? settings->familyChildChildProximity() : MNGuest::NearTo;
    const int party = settings ? settings->groupProximity() : MNGuest::NearTo;

    bool changed = false;
    for (MNGroup *group : std::as_const(groups)) {
        const int kind = group->kind();
        const QList<MNGuest *> members = group->guests();
        qint64 givenMembers = 0;
        for (MNGuest *member : members)
            givenMembers += given.contains(member) ? 1 : 0;
        // Every pair with a given member, at most: counted before any is
        // set, so a group gets all its defaults or none.
        const qint64 others = qint64(members.size()) - givenMembers;
        // In a group of five with two given guests this is 1 pair between those two plus 2 * 3
        // with the others, 7 in all. Pairs that already have a level are counted too, so the
        // estimate can be too high but never too low.
        const qint64 pairs = givenMembers * (givenMembers - 1) / 2 + givenMembers * others;
        if (plan.proximityCount() + pairs > MNMaxDefaultProximities) {
            passedOver << group;
            continue;
        }
        for (MNGuest *m1 : members) {
            if (!given.contains(m1))
                continue;
            for (MNGuest *m2 : members) {
                // Only neutral pairs get a default, so levels set earlier survive. It also skips a
                // pair of two given guests when it comes round the second time with the roles
                // swapped.
                if (!m2 || m2 == m1 || plan.proximity(m1, m2) != MNGuest::Neutral)
                    continue;
                int level = MNGuest::Neutral;
                switch (kind) {
                case MNGroup::KindCouple:
                    level = couple;
                    break;
                case MNGroup::KindFamily: {
                    const bool adult1 = m1->age() == MNGuest::Adult;
                    const bool adult2 = m2->age() == MNGuest::Adult;
                    // Whoever is not an Adult counts as a child here. One adult and one child get
                    // adultChild, whichever of them comes first.
                    level = adult1 && adult2     ? adultAdult
                            : !adult1 && !adult2 ? childChild
                                                 : adultChild;
                    break;
                }
                case MNGroup::KindGroup:
                    level = party;
                    break;
                default:
                    break;
                }
                // The levels come from the settings and may be neutral or out of range; such a
                // default sets nothing.
                if (level == MNGuest::Neutral || level < MNGuest::NextTo
                    || level > MNGuest::NearNotNextTo)
                    continue;
                plan.setProximity(m1, m2, level, false, false);
                changed = true;
            }
        }
    }
    // A new wish between seated members changes their score.
    if (changed)
        plan.rescore();
    return passedOver;
}

void MNDocument::customFieldProximitiesChanged()
{
    // Both caches go before the rescore, which would otherwise risk working with levels from
    // before the change. The signals come last, so listeners find the new score.
    m_customFieldProximityFlag.reset();
    // The assignment's value matrices hold the old levels.
    clearAssignmentLookups();
    rescore();
    emit eventEditCustomAffinity();
    emit eventModified();
}

// Only the id of the field passed in is used; the plan's own field supplies the rest, so an
// outdated copy does no harm. Unknown guests or fields and an unchanged value end the call without
// a signal.
void MNDocument::setGuestCustomValue(MNGuest *guest, const MNCustomGuestField &fieldGiven,
                                     const QVariant &value, bool notify)
{
    const MNCustomGuestField *own = customFieldById(fieldGiven.id());
    if (!guest || !own || !m_guests.contains(guest))
        return;
    const MNCustomGuestField &field = *own;
    if (guest->customValue(field) == value)
        return;
    guest->setCustomValue(field, value);
    // Custom values are saved with the plan, whoever announces the change.

    const bool scored = field.supportsAffinities();
    // With notify the whole plan is rescored if the field's type can carry affinities. Without it,
    // only the guest's table is rescored, and only if the field really has affinities; an unseated
    // guest needs none.
    if (notify) {
        if (scored)
            rescore();
        emit eventEditGuests({ guest });
        emit eventModified();
    } else if (scored && field.hasAffinities()) {
        // The caller announces the change; the score must still follow it.
        MNTable *table = nullptr;
        if (findGuest(guest, &table))
            rescoreSeatChanges({ table });
    }
}

bool MNDocument::seatedTogether(const MNGuest *guest1, const MNGuest *guest2) const
{
    MNTable *table1 = nullptr;
    MNTable *table2 = nullptr;
    int seat1 = -1;
    int seat2 = -1;
    // An unseated guest sits together with nobody, so both lookups must succeed before the tables
    // are compared.
    if (!findGuest(guest1, &table1, &seat1) || !findGuest(guest2, &table2, &seat2)
        || table1 != table2)
        return false;
    if (!table1->hasSections())
        return true;
    // At a table with sections, sharing the table is not enough: the seats must lie in the same
    // section.
    return table1->sectionOfSeat(seat1) == table1->sectionOfSeat(seat2);
}

QString groupWithoutDefaultsLine(const MNGroup &group)
{
    return QCoreApplication::translate("MNGroupProximityDefaults", "'%1' (%L2 members)")
            .arg(group.name())
            .arg(group.guestCount());
}

QString groupsWithoutDefaultsMessage(const QStringList &lines)
{
    if (lines.isEmpty())
        return QString();
    constexpr int MaxListed = 20;
    // With 23 lines the first 20 are listed, followed by "and 3 more". Up to 20 lines are shown in
    // full.
    QStringList listed = lines.mid(0, MaxListed);
    if (lines.size() > MaxListed)
        listed << QCoreApplication::translate("MNGroupProximityDefaults", "and %L1 more")
                          .arg(lines.size() - MaxListed);
    // The limit is filled in before the list, so a group name that contains a percent marker is
    // not taken for a placeholder.
    return QCoreApplication::translate("MNGroupProximityDefaults",
                                       "These groups are given no default proximities: the plan "
                                       "would hold more than %L1 proximities.\n%2")
            .arg(qint64(MNMaxDefaultProximities))
            .arg(listed.join(QLatin1Char('\n')));
}
