// The plan document: moving guests between groups, changing many proximities
// at once, and the values in use that editing dialogs, imports and reports
// offer.
#include "mndocument.h"

#include "mngroup.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mntable.h"
#include "mntexthelpers.h"
#include "mnusersettings.h"

#include <algorithm>

namespace {

// A range test, so it relies on the enumerators of MNGuest for the levels lying between these two.
// The bulk edits use it on the target level and change no pair or cell when it fails.
bool isProximityLevel(int level)
{
    return level >= MNGuest::NextTo && level <= MNGuest::NearNotNextTo;
}

// Each text once, sorted by character codes.
QStringList sortedDistinct(const QSet<QString> &texts)
{
    // A QSet has no dependable order, so the sort is what gives callers the same list each time.
    // Capitals come before small letters: "Zander" precedes "apple".
    QStringList list(texts.cbegin(), texts.cend());
    list.sort(Qt::CaseSensitive);
    return list;
}

// The number of pairs among n guests.
qint64 pairsAmong(qint64 n)
{
    // Five guests make 10 pairs. The product is formed in 64 bits because in a 32-bit int it would
    // overflow from 46342 guests on.
    return n < 2 ? 0 : n * (n - 1) / 2;
}

// Adds to what the counter already holds, so the caller must set it to a start value first. The
// sum is formed in 64 bits and then held within the int range; a null counter is ignored.
void addClamped(int *counter, qint64 amount)
{
    if (counter)
        *counter = int(qBound(qint64(INT_MIN), qint64(*counter) + amount, qint64(INT_MAX)));
}

} // namespace

// Membership is kept twice, as the guest's group pointer and as the group's guest list, and both
// must agree before the signals go out. Null guests, guests of another plan and repeats in the
// list are dropped first; if none remain, or the group is not of this plan, nothing changes and
// nothing is emitted.
void MNDocument::moveGuestsToGroup(MNGroup *group, const QList<MNGuest *> &guests)
{
    if (!group || !m_groups.contains(group))
        return;
    const QSet<MNGuest *> own(m_guests.cbegin(), m_guests.cend());
    QList<MNGuest *> moving;
    QSet<MNGuest *> movingSet;
    for (MNGuest *guest : guests) {
        if (guest && own.contains(guest) && !movingSet.contains(guest)) {
            movingSet.insert(guest);
            moving << guest;
        }
    }
    if (moving.isEmpty())
        return;

    // Every old group is filtered once, so moving a large group stays linear;
    // guests already in the target leave it too and are appended again.
    QList<MNGroup *> changedGroups;
    QSet<MNGroup *> oldGroups;
    // The old group has to be noted before the pointer is cleared, since the pointer is the only
    // record here of where the guest came from.
    for (MNGuest *guest : std::as_const(moving)) {
        if (MNGroup *old = guest->group()) {
            if (!oldGroups.contains(old)) {
                oldGroups.insert(old);
                changedGroups << old;
            }
            guest->setGroup(nullptr);
        }
    }
    for (MNGroup *old : std::as_const(changedGroups)) {
        QList<MNGuest *> members = old->guests();
        members.removeIf([&](MNGuest *member) { return movingSet.contains(member); });
        old->setGuests(members);
    }
    // The moved guests end up last, in the order given. Moving B and D into a group of A, B and C
    // first leaves A and C, then gives A, C, B, D.
    for (MNGuest *guest : std::as_const(moving)) {
        group->appendGuest(guest);
        guest->setGroup(group);
    }
    changedGroups << group;

    emit eventGuestsChangeGroup(moving);
    emit eventEditGroups(changedGroups);
    emit eventModified();
}

void MNDocument::moveGuestToGroup(MNGroup *group, MNGuest *guest)
{
    if (!group || !guest || !m_groups.contains(group) || !m_guests.contains(guest))
        return;
    // Must run before the guest's group pointer is set to the new group, as the old membership
    // could no longer be found from the guest afterwards.
    removeGuestFromGroup(guest, true);
    group->appendGuest(guest);
    guest->setGroup(group);
    emit eventGuestsChangeGroup({ guest });
    emit eventEditGroups({ group });
    emit eventModified();
}

// A pair is stored under one key with the guest on either side, so both sides are compared and the
// whole table is walked. Pairs without a stored level are neutral and do not appear in the result.
QList<QPair<MNGuest *, int>> MNDocument::proximitiesOfGuest(MNGuest *guest) const
{
    QList<QPair<MNGuest *, int>> result;
    if (!guest)
        return result;
    for (auto it = proximityTable().cbegin(); it != proximityTable().cend(); ++it) {
        if (it.key().first == guest)
            result << qMakePair(it.key().second, it.value());
        else if (it.key().second == guest)
            result << qMakePair(it.key().first, it.value());
    }
    return result;
}

// First the scope is turned into guest lists: all guests, each group, each two neighbours, each
// table, or each table section. Then the pairs within each list are counted or changed. With
// countOnly no level changes and no signal is sent, though a requested rescore still runs.
// pairCount is added to, so the caller must initialise it, while guestCount is overwritten.
void MNDocument::bulkEditProximities(int scope, bool anyLevel, int fromLevel, int toLevel,
                                     bool rescore, bool countOnly, int *guestCount, int *pairCount)
{
    // The guest lists of the scope; a guest listed twice in one list pairs
    // with nobody the second time.
    QList<QList<MNGuest *>> lists;
    const auto addList = [&lists](const QList<MNGuest *> &guests) {
        QList<MNGuest *> distinct;
        QSet<MNGuest *> seen;
        for (MNGuest *guest : guests) {
            if (guest && !seen.contains(guest)) {
                seen.insert(guest);
                distinct << guest;
            }
        }
        // A list of one guest or none contains no pair.
        if (distinct.size() > 1)
            lists << distinct;
    };
    if (isProximityLevel(toLevel)) {
        switch (scope) {
        case 0:
            addList(m_guests);
            break;
        case 1:
            for (const MNGroup *group : std::as_const(m_groups))
                addList(group->guests());
            break;
        case 2:
            for (MNTable *table : std::as_const(m_tables)) {
                const int seats = table->seatCount();
                for (int i = 0; i < seats; ++i) {
                    // The last seat is compared with the first: with 8 seats, seat 7 is tried
                    // against seat 0. Whether the two really adjoin is left to seatsAreNextTo. At
                    // a table with one seat i equals j, and nothing is added.
                    const int j = (i + 1) % seats;
                    MNGuest *a = table->guest(i);
                    MNGuest *b = table->guest(j);
                    if (i != j && a && b && table->seatsAreNextTo(i, j, chairSize()))
                        addList({ a, b });
                }
            }
            break;
        case 3:
            for (MNTable *table : std::as_const(m_tables))
                addList(guestsAtTable(table, 3, -1));
            break;
        case 4:
            for (MNTable *table : std::as_const(m_tables)) {
                if (!table->hasSections())
                    continue;
                for (int section = 0; section < table->sections().size(); ++section)
                    addList(guestsAtTable(table, 3, section));
            }
            break;
        default:
            break;
        }
    }

    // Pairs without a stored level are neutral; only when those can be
    // selected must every pair of a list be visited.
    const bool neutralSelected =
            toLevel != MNGuest::Neutral && (anyLevel || fromLevel == MNGuest::Neutral);
    // Pairs already at the target level are left out, so they are neither counted nor set again.
    // With anyLevel the starting level is ignored.
    const auto selected = [&](int level) {
        return level != toLevel && (anyLevel || level == fromLevel);
    };

    // A pass over the stored pairs replaces visiting every pair of a list
    // where it is the cheaper of the two (all guests, a very large group).
    const qint64 stored = proximityTable().size();
    QSet<MNGuest *> affected;
    for (const QList<MNGuest *> &list : std::as_const(lists)) {
        const qsizetype n = list.size();
        // With 500 stored pairs, a list of 200 guests has 19900 pairs against a cost of 700, so
        // the stored pairs are scanned; a list of 10 has 45 against 510, so its pairs are visited.
        // This picks the cheaper way only and does not affect which pairs are selected.
        const bool scanStored = pairsAmong(n) > stored + n;
        if (!neutralSelected && scanStored) {
            // Only stored pairs can change.
            const QSet<MNGuest *> members(list.cbegin(), list.cend());
            // The matching keys are gathered first because setProximity changes the table, which
            // must not happen while it is being iterated.
            QList<MNGuestPair> pairs;
            for (auto it = proximityTable().cbegin(); it != proximityTable().cend(); ++it) {
                if (selected(it.value()) && members.contains(it.key().first)
                    && members.contains(it.key().second))
                    pairs << it.key();
            }
            if (countOnly) {
                addClamped(pairCount, pairs.size());
                for (const MNGuestPair &pair : std::as_const(pairs)) {
                    affected.insert(pair.first);
                    affected.insert(pair.second);
                }
            } else {
                for (const MNGuestPair &pair : std::as_const(pairs))
                    setProximity(pair.first, pair.second, toLevel, false, false);
            }
        } else if (countOnly && scanStored) {
            // Every pair is selected but those whose stored level excludes it,
            // so the count comes from the stored pairs alone.
            QHash<MNGuest *, qint64> excludedPartners;
            const QSet<MNGuest *> members(list.cbegin(), list.cend());
            // Example with 4 guests and one stored pair that is not selected: 6 pairs less 1 gives
            // 5. The two guests of that pair each have 1 excluded partner out of 3 and still count
            // as affected; a guest is left out only when all n - 1 partners are excluded.
            qint64 excluded = 0;
            for (auto it = proximityTable().cbegin(); it != proximityTable().cend(); ++it) {
                if (selected(it.value()) || !members.contains(it.key().first)
                    || !members.contains(it.key().second))
                    continue;
                ++excluded;
                ++excludedPartners[it.key().first];
                ++excludedPartners[it.key().second];
            }
            addClamped(pairCount, pairsAmong(n) - excluded);
            if (guestCount) {
                for (MNGuest *guest : list) {
                    if (excludedPartners.value(guest) < n - 1)
                        affected.insert(guest);
                }
            }
        } else {
            // Pairs that were neutral are about to gain an entry, so room for the largest possible
            // number is made at once instead of the table growing repeatedly during the loop.
            if (!countOnly && neutralSelected)
                proximityTableForChange().reserve(proximityTable().size() + pairsAmong(n));
            for (qsizetype i = 0; i < n; ++i) {
                MNGuest *a = list.at(i);
                // Starting after i visits each pair once and never pairs a guest with itself.
                for (qsizetype j = i + 1; j < n; ++j) {
                    MNGuest *b = list.at(j);
                    if (!selected(proximity(a, b)))
                        continue;
                    if (countOnly) {
                        addClamped(pairCount, 1);
                        affected.insert(a);
                        affected.insert(b);
                    } else {
                        setProximity(a, b, toLevel, false, false);
                    }
                }
            }
        }
    }

    // The set holds a guest once however many lists or pairs it occurs in.
    if (countOnly && guestCount)
        *guestCount = int(affected.size());
    // The score is worked out once, after the last pair. The parameter hides the method of the
    // same name, hence the explicit this.
    if (rescore)
        this->rescore();
    if (!countOnly) {
        emit eventBulkEditAffinities();
        emit eventModified();
    }
}

// Works on the square of affinities between the allowed values of one selection field. An index
// out of range or a field of another type returns at once, without signals. cellCount is added to,
// so the caller must initialise it.
void MNDocument::bulkEditCustomProximities(int fieldIndex, int cells, bool anyLevel, int fromLevel,
                                           int toLevel, bool rescore, bool countOnly,
                                           int *cellCount)
{
    if (fieldIndex < 0 || fieldIndex >= m_customFields.size()
        || m_customFields.at(fieldIndex).type() != MNGuestProperty::Selection)
        return;
    const int n = int(m_customFields.at(fieldIndex).allowedValues().size());
    bool changed = false;
    if (isProximityLevel(toLevel)) {
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                // For cells 0 only equal values are taken, for 1 only differing ones, otherwise
                // all. With three values that is 3, 6 or 9 cells.
                if ((cells == 0 && i != j) || (cells == 1 && i == j))
                    continue;
                // Read afresh: setting (i, j) also sets (j, i).
                const int level = m_customFields.at(fieldIndex).affinity(i, j);
                if (level == toLevel || (!anyLevel && level != fromLevel))
                    continue;
                // Counting sees both (i, j) and (j, i), whereas changing finds the second one
                // already at the target level and skips it. Three values whose differing cells are
                // all selected count as 6 but need 3 calls of setAffinity.
                if (countOnly) {
                    addClamped(cellCount, 1);
                } else {
                    // Detached from any snapshot's copy first.
                    modifiableCustomField(fieldIndex).setAffinity(i, j, toLevel);
                    changed = true;
                }
            }
        }
    }
    // What was derived from the old affinities is dropped before the rescore below, so that the
    // new score cannot rest on it.
    if (changed) {
        m_customFieldProximityFlag.reset();
        clearAssignmentLookups();
    }
    if (rescore)
        this->rescore();
    if (!countOnly) {
        emit eventBulkEditAffinities();
        emit eventModified();
    }
}

QStringList MNDocument::usedMealValues() const
{
    QSet<QString> meals;
    for (const MNGuest *guest : m_guests) {
        const QString meal = guest->meal().trimmed();
        if (!meal.isEmpty())
            meals.insert(meal);
    }
    return sortedDistinct(meals);
}

// Takes each course on its own, where usedMealValues takes a guest's meal text as a whole.
QStringList MNDocument::usedMealCourses() const
{
    QSet<QString> courses;
    for (const MNGuest *guest : m_guests) {
        const QStringList parts = guest->mealCourses();
        for (const QString &part : parts) {
            const QString course = part.trimmed();
            if (!course.isEmpty())
                courses.insert(course);
        }
    }
    return sortedDistinct(courses);
}

// The key is the course's place in the meal, counted from 0. An empty course keeps its place, so
// "Soup", "", "Cake" fills positions 0 and 2. A position for which no guest has a text is missing
// from the map.
QMap<int, QStringList> MNDocument::mealCourseValues() const
{
    QMap<int, QSet<QString>> byPosition;
    for (const MNGuest *guest : m_guests) {
        const QStringList parts = guest->mealCourses();
        for (int position = 0; position < parts.size(); ++position) {
            const QString course = parts.at(position).trimmed();
            if (!course.isEmpty())
                byPosition[position].insert(course);
        }
    }
    QMap<int, QStringList> result;
    for (auto it = byPosition.cbegin(); it != byPosition.cend(); ++it)
        result.insert(it.key(), sortedDistinct(it.value()));
    return result;
}

QStringList MNDocument::usedSpecialValues() const
{
    QSet<QString> specials;
    for (const MNGuest *guest : m_guests) {
        if (!guest->special().isEmpty())
            specials.insert(guest->special());
    }
    return sortedDistinct(specials);
}

QStringList MNDocument::usedTagValues(const MNCustomGuestField &fieldGiven) const
{
    // The field is looked up by its id so that the plan's own definition decides, not the caller's
    // copy. An unknown id or a field that does not hold tags gives an empty list.
    const MNCustomGuestField *own = customFieldById(fieldGiven.id());
    if (!own || own->type() != MNGuestProperty::Tags)
        return QStringList();
    const MNCustomGuestField &field = *own;
    QSet<QString> tags;
    for (const MNGuest *guest : m_guests) {
        const QStringList parts =
                customValueText(guest, field, false).split(QLatin1Char(','), Qt::KeepEmptyParts);
        for (const QString &part : parts) {
            const QString tag = part.trimmed();
            if (!tag.isEmpty())
                tags.insert(tag);
        }
    }
    return sortedDistinct(tags);
}

// The steps build on each other: presets, then texts in use, then lower case, removal of blanks,
// the empty choice and finally the sort by length. Without longestFirst the presets keep the order
// of the settings and come before the sorted texts in use.
QStringList MNDocument::titleOrSuffixChoices(bool suffixes, bool presets, bool used, bool lowerCase,
                                             bool withEmpty, bool longestFirst) const
{
    QStringList choices;
    if (presets) {
        if (const MNUserSettings *settings = userSettings())
            choices = suffixes ? settings->suffixNames() : settings->titleNames();
    }
    if (used) {
        // Starts with the presets, so a title that is both preset and in use is listed once.
        QSet<QString> known(choices.cbegin(), choices.cend());
        QStringList collected;
        for (const MNGuest *guest : m_guests) {
            const QString text = suffixes ? guest->suffix() : guest->title();
            if (known.contains(text))
                continue;
            known.insert(text);
            collected << text;
        }
        collected.sort(Qt::CaseSensitive);
        choices << collected;
    }
    if (lowerCase) {
        for (QString &choice : choices)
            choice = choice.toLower();
    }
    // Has to come before the empty choice is added, or it would remove that one again.
    choices.removeIf([](const QString &choice) { return choice.trimmed().isEmpty(); });
    if (withEmpty)
        choices << QString();
    if (longestFirst) {
        // A caller trying the choices in turn meets "Prof. Dr." before "Prof.". The stable sort
        // keeps texts of equal length in their earlier order, and the empty choice ends up last.
        std::stable_sort(choices.begin(), choices.end(),
                         [](const QString &a, const QString &b) { return a.size() > b.size(); });
    }
    return choices;
}

QStringList MNDocument::titleChoices(bool presets, bool used, bool lowerCase, bool withEmpty,
                                     bool longestFirst) const
{
    return titleOrSuffixChoices(false, presets, used, lowerCase, withEmpty, longestFirst);
}

QStringList MNDocument::suffixChoices(bool presets, bool used, bool lowerCase, bool withEmpty,
                                      bool longestFirst) const
{
    return titleOrSuffixChoices(true, presets, used, lowerCase, withEmpty, longestFirst);
}

// A blank id counts as a failure even if only one guest has it. The ids are compared exactly, with
// case and outer spaces. A plan without guests passes.
bool MNDocument::guestIdsAreUnique() const
{
    QSet<QString> ids;
    ids.reserve(m_guests.size());
    for (const MNGuest *guest : m_guests) {
        const QString id = guest->id();
        if (id.trimmed().isEmpty() || ids.contains(id))
            return false;
        ids.insert(id);
    }
    return true;
}

// A null table is not locked, but a table without seats is, since no seat is found open.
bool MNDocument::isTableFullyLocked(MNTable *table) const
{
    if (!table)
        return false;
    const int seats = table->seatCount();
    for (int seat = 0; seat < seats; ++seat) {
        if (!isSeatLocked(table, seat))
            return false;
    }
    return true;
}

// A key not yet in the map starts at 0, so three equal replacements leave one entry such as "Meal
// : 'beef' -> 'Beef'" with the value 3. Long texts that look alike once shortened share an entry.
void MNDocument::countReplacement(QMap<QString, int> &tally, const QString &propertyName,
                                  const QString &oldText, const QString &newText)
{
    ++tally[QStringLiteral("%1 : '%2' -> '%3'")
                    .arg(propertyName, elideText(oldText, 30), elideText(newText, 30))];
}
