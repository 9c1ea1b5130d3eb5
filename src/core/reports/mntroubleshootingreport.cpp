/*
 * Checks a plan for likely mistakes and writes one table for each kind of issue found. A pass over
 * the tables notes names, empty seats and the largest seat count; a pass over the guests then
 * fills lists indexed by Kind, comparing stored proximities with the seating. The lists are
 * written only after that pass, because several are dropped when they grow past a quarter of the
 * guests, seated guests, groups or tables. Group checks follow, and the sum of listed issues
 * decides last whether the heading gets its "No issues found" row.
 */
#include "mntroubleshootingreport.h"

#include "mndocument.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnhtmldocument.h"
#include "mnreportframe.h"
#include "mntable.h"
#include "mnusersettings.h"

#include <QCoreApplication>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <cmath>

namespace {

QString troubleTr(const char *text)
{
    return QCoreApplication::translate("MNTroubleshootingReport", text);
}

// A quarter of the count, halves away from zero: longer lists of that kind
// are dropped as noise.
int quarterLimit(int count)
{
    // 9 gives 2 (from 2.25) and 10 gives 3 (from 2.5). A count of 1 gives 0, and with a limit of 0
    // the list is dropped as soon as it has one entry.
    return int(std::lround(float(count) * 0.25f));
}

// The words of a name: between blanks and hyphens.
QStringList nameWords(const QString &text)
{
    // Static, so the pattern is compiled once and not for each name. "Anne-Marie de Vries" gives
    // four words; skipping empty parts keeps blanks at either end from adding one.
    static const QRegularExpression separators(QStringLiteral("[\\s-]+"));
    return text.split(separators, Qt::SkipEmptyParts);
}

bool startsLower(const QString &word)
{
    // Digits and letters of scripts without case are not lower case, so words that begin with them
    // pass.
    return !word.isEmpty() && word.at(0).isLower();
}

// With settings given, the user's particles may be lower case: if "van" is one, "van Dyke" passes
// while "van dyke" is caught by its second word. With null each word is tested.
bool anyWordStartsLower(const QString &text, const MNUserSettings *skipParticles)
{
    const QStringList words = nameWords(text);
    for (const QString &word : words) {
        if (skipParticles && skipParticles->isParticle(word))
            continue;
        if (startsLower(word))
            return true;
    }
    return false;
}

// Names counted without regard to case, each shown as first entered.
struct SpellingCount
{
    int count = 0;
    QString spelling;
};
using SpellingCounts = QMap<QString, SpellingCount>;

void countSpelling(SpellingCounts &counts, const QString &name)
{
    // Looking up a new key creates an entry with count 0, which the next line relies on to spot
    // the first use.
    SpellingCount &entry = counts[name.toLower()];
    // The old count is compared, so the spelling is set once: "Ann Lee" followed by "ANN LEE" is
    // later listed as "Ann Lee (2)".
    if (entry.count++ == 0)
        entry.spelling = name;
}

// Gives one entry per repeated name, not per guest: three guests of one name add a single "(3)"
// entry. The map is sorted by the lower-case name, and so is the result.
QStringList duplicates(const SpellingCounts &counts)
{
    QStringList entries;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it->count > 1)
            entries << QStringLiteral("%1 (%2)").arg(it->spelling).arg(it->count);
    }
    return entries;
}

QString numbered(const QString &name, qint64 number)
{
    return QStringLiteral("%1 (%2)").arg(name).arg(number);
}

// Kinds 5-36 by number, so the lists are emitted in the table's order.
enum Kind {
    // Starts at 1 to match kKindTexts, whose slot 0 is empty. The value indexes both the texts and
    // the lists, and the report's loops run over ranges of kinds, so a new kind needs its text at
    // the same position and a place inside the right range.
    EmptyId = 1,
    DuplicateId,
    DuplicateName,
    DuplicateDisplayName,
    NoTitle,
    NoFirstName,
    NoLastName,
    LowerTitle,
    LowerFirstName,
    LowerLastName,
    GenderNotDefault,
    AgeNotDefault,
    UndefinedGender,
    NoPhone,
    NoEmail,
    UnsetRsvp,
    DeclinedSeated,
    AcceptedUnseated,
    VipNotAtVipTable,
    NoMeal,
    MealCourses,
    UnseatedWithMeal,
    NextToNotNear,
    NextToNearNotNext,
    NearToNotNear,
    NearNotNextNotNear,
    NearNotNextNextTo,
    NotNearNextTo,
    NotNearNear,
    NotNextNextTo,
    NotNextNear,
    AllPositiveUnmet,
    AllNextToUnmet,
    NoProximity,
    ManyNextTo,
    ManyNextOrNear,
    // Must stay last, since it sizes the arrays.
    KindCount
};

// The macro only marks a text for the translators and leaves it as it is; troubleTr looks it up
// when the list is written, so the context named here must be the one used there. The array has a
// fixed size, so a forgotten text would compile and leave a null pointer at the end.
const char *const kKindTexts[KindCount] = {
    "",
    QT_TRANSLATE_NOOP("MNTroubleshootingReport", "empty guest ID(s)"),
    QT_TRANSLATE_NOOP("MNTroubleshootingReport", "duplicate guest ID(s)"),
    QT_TRANSLATE_NOOP("MNTroubleshootingReport", "duplicate guest Title+First+Last name(s)"),
    QT_TRANSLATE_NOOP("MNTroubleshootingReport", "duplicate guest display name(s)"),
    QT_TRANSLATE_NOOP("MNTroubleshootingReport", "guest(s) without a title"),
    QT_TRANSLATE_NOOP("MNTroubleshootingReport", "guest(s) without a first name"),
    QT_TRANSLATE_NOOP("MNTroubleshootingReport", "guest(s) without a last name"),
    QT_TRANSLATE_NOOP("MNTroubleshootingReport", "guest(s) title starts with lower case letter"),
    QT_TRANSLATE_NOOP("MNTroubleshootingReport",
                      "guest(s) first name starts with lower case letter"),
    QT_TRANSLATE_NOOP("MNTroubleshootingReport",
                      "guest(s) last name starts with lower case letter"),
    QT_TRANSLATE_NOOP("MNTroubleshootingReport", "guest(s) with gender different to title default"),
    QT_TRANSLATE_NOOP("MNTroubleshootingReport", "guest(s) with age different to title default"),
    QT_TRANSLATE_NOOP("MNTroubleshootingReport", "guest(s) with undefined gender"),
    QT_TRANSLATE_NOOP("MNTroubleshootingReport",
                      "guest(s) without a guest or group phone number"),
    QT_TRANSLATE_NOOP("MNTroubleshootingReport", "guest(s) without a guest or group email"),
    QT_TRANSLATE_NOOP("MNTroubleshootingReport", "guest(s) with unset RSVP"),
    QT_TRANSLATE_NOOP("MNTroubleshootingReport",
                      "RSVP Declined/Cancelled guest(s) assigned to seat"),
    QT_TRANSLATE_NOOP("MNTroubleshootingReport",
                      "RSVP Accepted/Arrived guest(s) not assigned to seat"),
    QT_TRANSLATE_NOOP("MNTroubleshootingReport", "assigned VIP guest(s) not at a VIP table"),
    QT_TRANSLATE_NOOP("MNTroubleshootingReport", "assigned guest(s) without a meal"),
    QT_TRANSLATE_NOOP("MNTroubleshootingReport",
                      "assigned guest(s) with a different number of meal courses"),
    QT_TRANSLATE_NOOP("MNTroubleshootingReport", "unassigned guest(s) with a meal"),
    QT_TRANSLATE_NOOP("MNTroubleshootingReport",
                      "proximity 'Next to' guest pair(s) not seated near to each other"),
    QT_TRANSLATE_NOOP("MNTroubleshootingReport",
                      "proximity 'Next to' guest pair(s) seated near but not next to each other"),
    QT_TRANSLATE_NOOP("MNTroubleshootingReport",
                      "proximity 'Near to' guest pair(s) not seated near to each other"),
    QT_TRANSLATE_NOOP("MNTroubleshootingReport",
                      "proximity 'Near not next to' guest pair(s) not seated near to each other"),
    QT_TRANSLATE_NOOP("MNTroubleshootingReport",
                      "proximity 'Near not next to' guest pair(s) seated next to each other"),
    QT_TRANSLATE_NOOP("MNTroubleshootingReport",
                      "proximity 'Not near to' guest pair(s) seated next to each other"),
    QT_TRANSLATE_NOOP("MNTroubleshootingReport",
                      "proximity 'Not near to' guest pair(s) seated near but not next to each "
                      "other"),
    QT_TRANSLATE_NOOP("MNTroubleshootingReport",
                      "proximity 'Not next to' guest pair(s) seated next to each other"),
    QT_TRANSLATE_NOOP("MNTroubleshootingReport",
                      "proximity 'Not next to' guest pair(s) seated near but not next to each "
                      "other"),
    QT_TRANSLATE_NOOP("MNTroubleshootingReport",
                      "guest(s) with all 'Next to', 'Near to' and 'Near not next to' proximities "
                      "unfulfilled"),
    QT_TRANSLATE_NOOP("MNTroubleshootingReport",
                      "guest(s) with all 'Next to' proximities unfulfilled"),
    QT_TRANSLATE_NOOP("MNTroubleshootingReport", "guest(s) with no proximity"),
    QT_TRANSLATE_NOOP("MNTroubleshootingReport", "guest(s) with >2 'Next to' proximities"),
    QT_TRANSLATE_NOOP("MNTroubleshootingReport",
                      "guest(s) with >%1 'Next to' and 'Near to' proximities"),
};

} // namespace

// Returns the number of entries, including those past the display limit, for the caller's issue
// count. An empty list adds nothing to the page and returns 0.
qint64 addIssueList(MNHTMLDocument &page, const MNReportColours &colours, const QString &kind,
                    const QStringList &entries)
{
    if (entries.isEmpty())
        return 0;
    page.addBreaks(page.body(), 1);
    // The style is held by the page and used by the addCell below, so it must be set before the
    // header cell is added.
    MNReportFrame::setHeaderStyle(page, colours, QStringLiteral("100%"), 0);
    const QDomElement table = MNReportFrame::addTable(page);
    QString text = kind;
    // "empty guest ID(s)" becomes "1 empty guest ID" or "3 empty guest IDs". The mark is replaced
    // after translation, so a translated text has to keep "(s)" to get the plural.
    text.replace(QStringLiteral("(s)"), entries.size() > 1 ? QStringLiteral("s") : QString());
    page.addCell(page.addRow(table, true), QStringLiteral("%1 %2").arg(entries.size()).arg(text));
    // A list of 130 entries shows 100 rows and then "(+30 further issues not displayed)".
    const qsizetype shown = std::min<qsizetype>(entries.size(), 100);
    for (qsizetype i = 0; i < shown; ++i)
        MNReportFrame::addDataCell(page, page.addRow(table, true), entries.at(i));
    if (entries.size() > 100)
        MNReportFrame::addDataCell(page, page.addRow(table, true),
                                   troubleTr("(+%1 further issues not displayed)")
                                           .arg(entries.size() - 100));
    return entries.size();
}

// Gathers first and writes afterwards, apart from the heading. Both the limits and the comparison
// of meal courses need complete lists.
void buildTroubleshootingReport(MNHTMLDocument &page, const MNDocument &document,
                                const MNReportColours &colours)
{
    const QString title = MNReportFrame::pageTitle(QStringLiteral("Troubleshooting Report"));
    MNReportFrame::startPage(page, title);
    if (document.guestCount() == 0 && document.tableCount() == 0)
        return;
    MNReportFrame::setHeaderStyle(page, colours, QStringLiteral("100%"), 0);
    page.setAlternateRowColour(colours.alternate);
    // The table is kept in a variable because the "No issues found" row may be added to it at the
    // very end.
    const QDomElement heading = MNReportFrame::addTable(page);
    page.addCell(page.addRow(heading, true), title);

    // With 40 guests a limited guest list may hold 10 entries; an eleventh drops the whole list.
    // Checks that concern only seated guests use the seated limit.
    const int guestLimit = quarterLimit(document.guestCount());
    const int seatedCount = document.assignedGuestCount();
    const int seatedLimit = quarterLimit(seatedCount);
    const int groupLimit = quarterLimit(document.groupCount());
    const int tableLimit = quarterLimit(document.tableCount());
    const bool vipTable = document.hasVipTable();

    QStringList lists[KindCount];
    SpellingCounts ids, names, displayNames, groupNames, tableNames;

    // Tables, in plan order.
    int largestSeatCount = 0;
    const QList<MNTable *> tables = document.filteredTables(false, false);
    QStringList emptySeats;
    for (MNTable *table : tables) {
        countSpelling(tableNames, table->name());
        const int free = document.freeSeatCount(table, -1);
        if (free > 0)
            emptySeats << numbered(table->name(), free);
        // With sections, the largest section counts and not the whole table: sections of 6 and 8
        // seats give 8. The result is the yardstick for guests with too many proximities.
        if (table->hasSections()) {
            for (int s = 0; s < table->sections().size(); ++s)
                largestSeatCount = std::max(largestSeatCount, table->seatCount(s));
        } else {
            largestSeatCount = std::max(largestSeatCount, table->seatCount(-1));
        }
    }

    const MNUserSettings *settings = userSettings();
    // Without settings the set stays empty and the title defaults are not checked.
    const QStringList titleNames = settings ? settings->titleNames() : QStringList();
    const QSet<QString> knownTitles(titleNames.cbegin(), titleNames.cend());
    // Each pair is reported by the guest that comes first in the plan's
    // guest list, so the entries read the same on every run.
    QHash<const MNGuest *, int> listIndex;
    {
        const QList<MNGuest *> all = document.guestList();
        for (int i = 0; i < all.size(); ++i)
            listIndex.insert(all.at(i), i);
    }
    QMap<int, QStringList> byCourseCount;
    // Every guest's proximities from one pass over the table, each guest's
    // in the table's order; asking the plan guest by guest scans the whole
    // table each time.
    QHash<const MNGuest *, QList<QPair<MNGuest *, int>>> proximitiesByGuest;
    {
        const MNProximityTable &table = document.proximityTable();
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            MNGuest *first = it.key().first;
            MNGuest *second = it.key().second;
            // The pair is stored under both guests, so each one's wishes can be judged on their
            // own. A pair of a guest with itself is stored once.
            proximitiesByGuest[first] << qMakePair(second, it.value());
            if (second != first)
                proximitiesByGuest[second] << qMakePair(first, it.value());
        }
    }

    // Which guest reports a pair depends on listIndex and not on the order of this loop.
    const QList<MNGuest *> guests =
            document.guestsByFilter(MNGuest::TitleFirstLast, MNGuest::FilterAll, false, nullptr,
                                    false, false);
    for (MNGuest *guest : guests) {
        const QString name = guest->nameInOrder(MNGuest::TitleFirstLast);
        // Empty IDs have a kind of their own and stay out of the count; otherwise guests without
        // an ID would appear as duplicates of each other.
        if (guest->id().isEmpty())
            lists[EmptyId] << name;
        else
            countSpelling(ids, guest->id());
        // Anonymous guests skip the name, title, age and gender checks but still go through those
        // for ID, contact, RSVP, meal and seating.
        if (!guest->isAnon()) {
            countSpelling(names, name);
            countSpelling(displayNames, guest->displayName());
            if (guest->firstName().isEmpty())
                lists[NoFirstName] << name;
            else if (anyWordStartsLower(guest->firstName(), nullptr))
                lists[LowerFirstName] << name;
            const QString last = guest->lastName(false);
            if (last.isEmpty())
                lists[NoLastName] << name;
            else if (anyWordStartsLower(last, settings))
                lists[LowerLastName] << name;
            const QString titleText = guest->title();
            if (titleText.isEmpty()) {
                lists[NoTitle] << name;
            } else {
                // A title missing from the user's list has no defaults to compare with, so it is
                // passed over.
                if (settings && knownTitles.contains(titleText)) {
                    int gender = 0, age = 0;
                    bool vip = false;
                    settings->titleDefaults(titleText, gender, age, vip);
                    // A default gender of 0 is not compared, whereas a differing age is listed
                    // whatever the default is.
                    if (gender != 0 && gender != guest->gender())
                        lists[GenderNotDefault]
                                << troubleTr("%1 (gender=%2, default for %3 is %4)")
                                           .arg(name, guest->genderAsString(), titleText,
                                                MNGuest::genderName(gender));
                    if (age != guest->age())
                        lists[AgeNotDefault] << troubleTr("%1 (age=%2, default for %3 is %4)")
                                                        .arg(name, guest->ageAsString(), titleText,
                                                             MNGuest::ageName(age));
                }
                if (anyWordStartsLower(titleText, nullptr))
                    lists[LowerTitle] << name;
            }
            if (guest->gender() == MNGuest::GenderUndefined)
                lists[UndefinedGender] << name;
        }
        if (!guest->hasPhone())
            lists[NoPhone] << name;
        if (!guest->hasEmail())
            lists[NoEmail] << name;
        if (guest->rsvp() == MNGuest::RsvpUnset)
            lists[UnsetRsvp] << name;

        MNTable *table = nullptr;
        int seat = -1;
        const bool seated = document.findGuest(guest, &table, &seat) && table;
        // Trimmed, so a meal of blanks alone counts as no meal.
        const QString meal = guest->meal().trimmed();
        if (seated) {
            // Without a VIP table in the plan this check is off, or all seated VIPs would be
            // listed. It asks about the guest's own seat, not just the table.
            if (vipTable && guest->isVip() && !table->isVipSeat(seat))
                lists[VipNotAtVipTable] << name;
            // Courses are separated by commas: "Soup, Beef, Cake" is filed under 3. The groups are
            // compared after the loop, once the numbers for the whole plan are known.
            if (meal.isEmpty())
                lists[NoMeal] << name;
            else
                byCourseCount[int(meal.split(QLatin1Char(',')).size())] << name;
            if (guest->rsvp() == MNGuest::RsvpDeclined || guest->rsvp() == MNGuest::RsvpCancelled)
                lists[DeclinedSeated] << name;
        } else {
            if (!meal.isEmpty())
                lists[UnseatedWithMeal] << name;
            if (guest->rsvp() == MNGuest::RsvpAccepted || guest->rsvp() == MNGuest::RsvpArrived)
                lists[AcceptedUnseated] << name;
        }
        // Everything below concerns seated guests, which is why NoProximity is held to the seated
        // limit further down.
        if (!seated)
            continue;

        // The guest's stored proximities against where everyone sits.
        const QList<QPair<MNGuest *, int>> proximities = proximitiesByGuest.value(guest);
        // levelCounts takes in stored proximities with unseated partners too, while the totals
        // below cover only partners who have a seat.
        int levelCounts[6] = { 0, 0, 0, 0, 0, 0 };
        int positiveTotal = 0, positiveMet = 0, nextToTotal = 0, nextToMet = 0;
        const int ownIndex = listIndex.value(guest, -1);
        for (const auto &entry : proximities) {
            MNGuest *partner = entry.first;
            const int level = entry.second;
            if (level >= 0 && level < 6)
                ++levelCounts[level];
            // Without a seat for the partner there is no distance to judge, so the wish counts as
            // neither met nor unmet.
            if (!partner || !document.findGuest(partner))
                continue;
            // Both guests of a pair come through here, and the one with the lower index adds the
            // entry: of guests 3 and 7, guest 3 does. The met counts are still kept for both. A
            // guest paired with itself has equal indexes and is not reported.
            const bool reporter = ownIndex < listIndex.value(partner, -1);
            const bool together = document.seatedTogether(guest, partner);
            const bool nextTo = document.areNextToEachOther(guest, partner);
            const QString pair = reporter
                    ? QStringLiteral("%1 & %2").arg(name,
                                                     partner->nameInOrder(MNGuest::TitleFirstLast))
                    : QString();
            switch (level) {
            case MNGuest::NextTo:
                ++positiveTotal;
                ++nextToTotal;
                // Met only when seated together and side by side. A pair that is together but not
                // side by side goes to NextToNearNotNext, one seated apart to NextToNotNear.
                if (together && nextTo) {
                    ++positiveMet;
                    ++nextToMet;
                } else if (reporter) {
                    lists[together ? NextToNearNotNext : NextToNotNear] << pair;
                }
                break;
            case MNGuest::NearTo:
                ++positiveTotal;
                if (together)
                    ++positiveMet;
                else if (reporter)
                    lists[NearToNotNear] << pair;
                break;
            case MNGuest::NearNotNextTo:
                ++positiveTotal;
                // This can fail in two ways: side by side goes to NearNotNextNextTo, seated apart
                // to NearNotNextNotNear.
                if (together && !nextTo)
                    ++positiveMet;
                else if (reporter)
                    lists[nextTo ? NearNotNextNextTo : NearNotNextNotNear] << pair;
                break;
            case MNGuest::NotNearTo:
                // The negative wishes do not enter the positive totals. A pair seated apart
                // satisfies this one; a pair seated together is listed by how close it sits.
                if (reporter && together)
                    lists[nextTo ? NotNearNextTo : NotNearNear] << pair;
                break;
            case MNGuest::NotNextTo:
                // Near but not side by side is listed as well, under a kind of its own.
                if (reporter && together)
                    lists[nextTo ? NotNextNextTo : NotNextNear] << pair;
                break;
            default:
                break;
            }
        }
        // The else keeps a guest out of the second list when the first already has the guest. With
        // two "Next to" and one "Near to" wish, none met gives "(3)" in the first list; if only
        // the "Near to" is met, the guest goes to the second with "(2)".
        if (positiveTotal > 0 && positiveMet == 0)
            lists[AllPositiveUnmet] << numbered(name, positiveTotal);
        else if (nextToTotal > 0 && nextToMet == 0)
            lists[AllNextToUnmet] << numbered(name, nextToTotal);
        // Looks at the stored proximities, so a guest whose partners are all unseated is not
        // listed here.
        if (proximities.isEmpty())
            lists[NoProximity] << name;
        if (levelCounts[MNGuest::NextTo] > 2)
            lists[ManyNextTo] << numbered(name, levelCounts[MNGuest::NextTo]);
        const int nearOrNext = levelCounts[MNGuest::NextTo] + levelCounts[MNGuest::NearTo];
        // A table of 8 leaves 7 places for others, so a guest with 8 such proximities cannot have
        // them all there and is listed. The check is off when the largest table or section has
        // fewer than 4 seats.
        if (largestSeatCount >= 4 && nearOrNext > largestSeatCount - 1)
            lists[ManyNextOrNear] << numbered(name, nearOrNext);
    }
    // These can be built only now, when all the guests have been counted.
    lists[DuplicateId] = duplicates(ids);
    lists[DuplicateName] = duplicates(names);
    lists[DuplicateDisplayName] = duplicates(displayNames);

    qint64 issues = 0;
    // A negative limit means none. A dropped list adds nothing to the issue count either.
    const auto emitKind = [&](int kind, int limit = -1) {
        if (limit >= 0 && lists[kind].size() > limit)
            return;
        issues += addIssueList(page, colours, troubleTr(kKindTexts[kind]), lists[kind]);
    };
    // Kinds that are not named here get -1 from the lookups below and are written at any length.
    const QHash<int, int> guestLimited = { { NoTitle, guestLimit },        { NoFirstName, guestLimit },
                                          { NoLastName, guestLimit },     { LowerTitle, guestLimit },
                                          { LowerFirstName, guestLimit }, { LowerLastName, guestLimit },
                                          { UndefinedGender, guestLimit }, { NoPhone, guestLimit },
                                          { NoEmail, guestLimit },        { UnsetRsvp, guestLimit },
                                          { NoMeal, seatedLimit },        { NoProximity, seatedLimit } };
    // Stops before MealCourses, whose list is not filled until the next step.
    for (int kind = EmptyId; kind <= NoMeal; ++kind)
        emitKind(kind, guestLimited.value(kind, -1));

    // Meal courses: listed only when the seated guests with a meal differ.
    const qsizetype withMeal = seatedCount - lists[NoMeal].size();
    // Suppose 10 guests are seated and 2 have no meal, so withMeal is 8. If all 8 have 3 courses,
    // that group equals withMeal and nothing is listed. If 6 have 3 courses and 2 have 2, neither
    // group is 8 and all 8 guests are listed, each with their number of courses.
    for (auto it = byCourseCount.cbegin(); it != byCourseCount.cend(); ++it) {
        if (it.value().size() == withMeal)
            continue;
        for (const QString &name : it.value())
            lists[MealCourses] << numbered(name, it.key());
    }
    emitKind(MealCourses);
    // The last kind is left out because its text has a number to fill in, which emitKind does not
    // do.
    for (int kind = UnseatedWithMeal; kind < ManyNextOrNear; ++kind)
        emitKind(kind, guestLimited.value(kind, -1));
    issues += addIssueList(page, colours,
                           troubleTr(kKindTexts[ManyNextOrNear]).arg(largestSeatCount - 1),
                           lists[ManyNextOrNear]);

    // Groups, in plan order.
    QStringList noMembers, anonymousMembers, severalTables, incompleteContact;
    const QList<MNGroup *> groups = document.groups();
    for (const MNGroup *group : groups) {
        countSpelling(groupNames, group->name());
        if (group->guestCount() == 0)
            noMembers << group->name();
        // Either one missing, the first address line or the city, is enough for an entry.
        if (group->contact().address1().isEmpty() || group->contact().city().isEmpty())
            incompleteContact << group->name();
        QSet<MNTable *> at;
        QStringList atNames;
        int anonymous = 0;
        const QList<MNGuest *> members = group->guests();
        for (const MNGuest *member : members) {
            if (member->isAnon())
                ++anonymous;
            MNTable *table = nullptr;
            // Members without a seat are passed over, and the set keeps two members at one table
            // from naming it twice.
            if (document.findGuest(member, &table) && table && !at.contains(table)) {
                at.insert(table);
                atNames << table->name();
            }
        }
        if (at.size() >= 2) {
            // The names were gathered in member order; sorting makes the entry independent of it.
            atNames.sort();
            severalTables << QStringLiteral("%1 (%2)").arg(group->name(),
                                                           atNames.join(QStringLiteral(", ")));
        }
        if (anonymous > 0)
            anonymousMembers << numbered(group->name(), anonymous);
    }
    issues += addIssueList(page, colours, troubleTr("duplicate group name(s)"),
                           duplicates(groupNames));
    issues += addIssueList(page, colours, troubleTr("group(s) with no members"), noMembers);
    issues += addIssueList(page, colours, troubleTr("group(s) with anonymous members"),
                           anonymousMembers);
    issues += addIssueList(page, colours, troubleTr("group(s) on more than one table"),
                           severalTables);
    // This list has no Kind, so the limit is checked here: with 9 groups, more than 2 incomplete
    // ones drop the list.
    if (incompleteContact.size() <= groupLimit)
        issues += addIssueList(page, colours, troubleTr("group(s) with incomplete contact details"),
                               incompleteContact);
    issues += addIssueList(page, colours, troubleTr("duplicate table name(s)"),
                           duplicates(tableNames));
    if (emptySeats.size() <= tableLimit)
        issues += addIssueList(page, colours, troubleTr("table(s) with empty seats"), emptySeats);

    // Decided last but shown at the top, because the row goes into the heading table.
    if (issues == 0)
        MNReportFrame::addDataCell(page, page.addRow(heading, true), troubleTr("No issues found"));
    // The returned count is left unused on purpose of the total: this is a note and not an issue,
    // so it can stand below "No issues found".
    if (document.hasCustomFieldProximities())
        addIssueList(page, colours, troubleTr("custom proximities"),
                     { troubleTr("Custom proximities are not included in this report") });
}
