// The plan document: the numbers of the summary report, in one pass.
#include "mndocument.h"

#include "mnfixedpoint.h"
#include "mnguest.h"
#include "mnsummarystatistics.h"
#include "mntable.h"
#include "mnusersettings.h"

#include <QCoreApplication>

namespace {

// The guest's flags: accepted, arrived, seated.
struct GuestState
{
    // Accepted and arrived come from comparing one RSVP code with two constants, so an arrived
    // guest is not counted as accepted as well; seated is independent of both.
    bool accepted;
    bool arrived;
    bool seated;
};

void count(MNCountBreakdown &breakdown, const GuestState &state)
{
    ++breakdown.all;
    if (state.accepted)
        ++breakdown.accepted;
    if (state.arrived)
        ++breakdown.arrived;
    if (state.seated)
        ++breakdown.seated;
}

void add(QMap<QString, int> &map, const QString &key, qint64 weight)
{
    map[key] += int(weight);
}

// Each value is an int, so even millions of guests stay far inside 64 bits.
void add(QMap<QString, qint64> &map, const QString &key, qint64 weight)
{
    map[key] += weight;
}

// A key enters a flag's map only when a guest with that flag brings it, so a key in all may be
// absent from the other maps.
void add(MNMapBreakdown &breakdown, const QString &key, const GuestState &state)
{
    add(breakdown.all, key, 1);
    if (state.accepted)
        add(breakdown.accepted, key, 1);
    if (state.arrived)
        add(breakdown.arrived, key, 1);
    if (state.seated)
        add(breakdown.seated, key, 1);
}

void add(MNFieldMapBreakdown &breakdown, int field, const QString &key, qint64 weight,
         const GuestState &state)
{
    // The field number must be a valid index in all four lists, which summaryStatistics sizes
    // before its first guest. A weight of 0 still creates the key.
    add(breakdown.all[field], key, weight);
    if (state.accepted)
        add(breakdown.accepted[field], key, weight);
    if (state.arrived)
        add(breakdown.arrived[field], key, weight);
    if (state.seated)
        add(breakdown.seated[field], key, weight);
}

QString statisticsTerm(const QString &word)
{
    const MNUserSettings *settings = userSettings();
    return settings ? settings->term(word) : word;
}

} // namespace

void MNDocument::summaryStatistics(MNSummaryStatistics &statistics) const
{
    // The totals below are built by adding, so an earlier result in the caller's object has to go
    // first.
    statistics = MNSummaryStatistics();
    statistics.tables = int(m_tables.size());
    const int fieldCount = int(m_customFields.size());
    // One empty map per custom field, so that a field without a single value keeps its place and
    // the lists can be indexed by field number.
    const QList<QMap<QString, qint64>> emptyMaps(fieldCount);
    statistics.customFields.all = emptyMaps;
    statistics.customFields.accepted = emptyMaps;
    statistics.customFields.arrived = emptyMaps;
    statistics.customFields.seated = emptyMaps;
    // Number and Currency fields have no keys of their own; each collects its total under this one
    // word.
    const QString sum = statisticsTerm(QCoreApplication::translate("MNDocument", "Sum"));

    for (const MNGuest *guest : std::as_const(m_guests)) {
        const int rsvp = guest->rsvp();
        const GuestState state { rsvp == MNGuest::RsvpAccepted, rsvp == MNGuest::RsvpArrived,
                                 findGuest(guest) };

        ++statistics.guests;
        if (state.accepted)
            ++statistics.accepted;
        if (state.arrived)
            ++statistics.arrived;
        if (state.seated)
            ++statistics.seated;

        // A value outside the three cases joins no group, so the groups can add up to less than
        // guests.
        switch (guest->gender()) {
        case MNGuest::Male:
            count(statistics.male, state);
            break;
        case MNGuest::Female:
            count(statistics.female, state);
            break;
        case MNGuest::GenderUndefined:
            count(statistics.undefinedGender, state);
            break;
        default:
            break;
        }
        switch (guest->age()) {
        case MNGuest::Adult:
            count(statistics.adults, state);
            break;
        case MNGuest::Child:
            count(statistics.children, state);
            break;
        default:
            break;
        }
        count(guest->isVip() ? statistics.vip : statistics.notVip, state);

        // A code from a damaged file must not index past the tables.
        if (rsvp >= 0 && rsvp < 6) {
            // Another code still counts in guests above. For each code the seated and unseated
            // numbers add up to this one.
            ++statistics.rsvp[rsvp];
            ++(state.seated ? statistics.rsvpSeated : statistics.rsvpUnseated)[rsvp];
        }

        const QStringList courses = guest->mealCourses();
        for (const QString &course : courses) {
            // "Fish" and " Fish" become one key; a course listed twice for a guest counts twice.
            const QString trimmed = course.trimmed();
            if (!trimmed.isEmpty())
                add(statistics.meals, trimmed, state);
        }
        // As the report has always counted them: a part of blanks only counts
        // under the empty text.
        const QStringList specials =
                guest->special().trimmed().split(QLatin1Char(','), Qt::SkipEmptyParts);
        // "nuts, ,fish" gives the keys nuts, the empty text and fish, while "nuts,,fish" gives
        // just nuts and fish, since parts of no length are skipped.
        for (const QString &special : specials)
            add(statistics.specials, special.trimmed(), state);

        for (int j = 0; j < fieldCount; ++j) {
            const MNCustomGuestField &field = m_customFields.at(j);
            QString key;
            qint64 weight = 1;
            switch (field.type()) {
            case MNGuestProperty::Tags: {
                const QStringList tags = customValueText(guest, field, false)
                                                 .split(QLatin1Char(','), Qt::KeepEmptyParts);
                for (const QString &tag : tags) {
                    const QString trimmed = tag.trimmed();
                    if (!trimmed.isEmpty())
                        add(statistics.customFields, j, trimmed, 1, state);
                }
                // The tags have added their own keys, one each, so the shared add after the switch
                // is passed over.
                continue;
            }
            case MNGuestProperty::YesNo:
                key = customValueText(guest, field, true);
                break;
            case MNGuestProperty::Number:
                key = sum;
                // A value that cannot be converted gives 0, which leaves the sum unchanged but
                // still creates its key.
                weight = guest->customValue(field).toInt();
                break;
            case MNGuestProperty::Currency:
                key = sum;
                // Amounts are summed as whole hundredths, so 12.50 adds 1250 and no rounding error
                // builds up.
                weight = MNFixedPoint::fromVariant(guest->customValue(field)).hundredths();
                break;
            case MNGuestProperty::Selection:
                key = customValueText(guest, field, false);
                break;
            default:
                break;
            }
            // The key is still empty for field types the switch does not name and for answers
            // without text; such a guest adds nothing here.
            if (!key.isEmpty())
                add(statistics.customFields, j, key, weight, state);
        }
    }

    for (const MNTable *table : std::as_const(m_tables)) {
        ++statistics.tableKinds[tableDescription(table)];
        statistics.seats += table->seatCount();
    }

    for (auto it = proximityTable().cbegin(); it != proximityTable().cend(); ++it) {
        const int level = it.value();
        // The level is an array index below, so it must lie within 0 to 5. Skipped entries are in
        // neither count, so proximities equals the sum over the levels.
        if (level == MNGuest::Neutral || level < 0 || level > 5)
            continue;
        ++statistics.proximities;
        ++statistics.proximitiesByLevel[level];
    }
}
