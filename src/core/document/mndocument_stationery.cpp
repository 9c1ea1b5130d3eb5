// The plan document: the substitution fields of place cards, invitations and
// labels, the cache of substituted texts per card, and the status bar's
// numbers.
#include "mndocument.h"

#include "mncontact.h"
#include "mncustomfieldnames.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnpartialgroup.h"
#include "mntable.h"
#include "mntexthelpers.h"
#include "mnusersettings.h"

#include <QCoreApplication>
#include <QDate>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QTime>

#include <algorithm>
#include <optional>

namespace {

// The steps a substitution runs.
enum StationeryFieldKind {
    // Each step is a bit of its own, so a caller can or several together into the kinds argument
    // and each test is a plain &. The collapsing set works out as 0x01 | 0x04 | 0x08 | 0x10 =
    // 0x1D, which leaves custom, event and date fields out.
    GuestFieldKind = 0x01,
    CustomFieldKind = 0x02,
    MemberFieldKind = 0x04,
    GroupFieldKind = 0x08,
    TableFieldKind = 0x10,
    EventFieldKind = 0x20,
    DateTimeFieldKind = 0x40,
    // The steps after which runs of blanks are collapsed.
    CollapsingKinds = GuestFieldKind | MemberFieldKind | GroupFieldKind | TableFieldKind
};

// A new value needs two more places to work: a row in builtInFields() that gives it a name, and a
// case in the switch of substituteStationeryFields(), which otherwise yields an empty text for it.
enum Field {
    GuestDisplayName,
    GuestBarcodeId,
    GuestTitle,
    GuestFirstName,
    GuestFirstNameInitials,
    GuestLastName,
    GuestLastNameInitials,
    GuestSuffix,
    GuestGender,
    GuestAge,
    GuestMeal,
    GuestMealMultiLine,
    GuestSpecialReq,
    GuestWorkPhone,
    GuestHomePhone,
    GuestMobile,
    GuestEmail,
    GuestNotes,
    GuestVip,
    GuestRsvp,
    GuestTable,
    GuestTableSection,
    GuestSeat,

    GroupMembersBarcodeIdsMultiLine,
    GroupMembers,
    GroupMembersMultiLine,
    GroupMembersFirst,
    GroupMeals,
    GroupSpecialReqs,
    GroupTables,
    GroupTableSections,

    GroupName,
    GroupNotes,
    GroupContact,
    GroupAddress,
    GroupAddress1,
    GroupAddress2,
    GroupTownCity,
    GroupStateCounty,
    GroupZipPostcode,
    GroupCountry,
    GroupWorkPhone,
    GroupHomePhone,
    GroupMobile,
    GroupEmail,
    GroupNumMembers,

    TableName,
    TableNotes,
    TableGuests,
    TableGuestsAlpha,
    TableGuestsMultiLine,
    TableGuestsAlphaMultiLine,
    TableGroups,
    TableGroupsMultiLine,
    TableMeals,
    TableMealsMultiLine,
    TableGuestMealsMultiLine,
    TableNumSeats,
    TableShape,

    EventName,
    EventVenue,
    EventDate,
    EventNotes,

    CurrentDate,
    CurrentTime
};

// The kind decides which calls answer the field at all: a call whose kinds lack this bit leaves
// the field's braces in the text.
struct FieldInfo
{
    Field field;
    int kind;
};

// The built-in fields by their lower-case names.
const QHash<QString, FieldInfo> &builtInFields()
{
    // Built on the first call and only read afterwards. The lookups lower-case the token but not
    // the key, so a name entered here with a capital letter would never be found.
    static const QHash<QString, FieldInfo> fields = [] {
        struct Entry
        {
            const char *name;
            Field field;
            int kind;
        };
        static const Entry entries[] = {
            { "guest_display_name", GuestDisplayName, GuestFieldKind },
            { "guest_barcode_id", GuestBarcodeId, GuestFieldKind },
            { "guest_title", GuestTitle, GuestFieldKind },
            { "guest_first_name", GuestFirstName, GuestFieldKind },
            { "guest_first_name_initials", GuestFirstNameInitials, GuestFieldKind },
            { "guest_last_name", GuestLastName, GuestFieldKind },
            { "guest_last_name_initials", GuestLastNameInitials, GuestFieldKind },
            { "guest_suffix", GuestSuffix, GuestFieldKind },
            { "guest_gender", GuestGender, GuestFieldKind },
            { "guest_age", GuestAge, GuestFieldKind },
            { "guest_meal", GuestMeal, GuestFieldKind },
            { "guest_meal_multi_line", GuestMealMultiLine, GuestFieldKind },
            { "guest_special_req", GuestSpecialReq, GuestFieldKind },
            { "guest_work_phone", GuestWorkPhone, GuestFieldKind },
            { "guest_home_phone", GuestHomePhone, GuestFieldKind },
            { "guest_mobile", GuestMobile, GuestFieldKind },
            { "guest_email", GuestEmail, GuestFieldKind },
            { "guest_notes", GuestNotes, GuestFieldKind },
            { "guest_vip", GuestVip, GuestFieldKind },
            { "guest_rsvp", GuestRsvp, GuestFieldKind },
            { "guest_table", GuestTable, GuestFieldKind },
            { "guest_table_section", GuestTableSection, GuestFieldKind },
            { "guest_seat", GuestSeat, GuestFieldKind },
            { "group_members_barcode_ids_multi_line", GroupMembersBarcodeIdsMultiLine,
              MemberFieldKind },
            { "group_members", GroupMembers, MemberFieldKind },
            { "group_members_multi_line", GroupMembersMultiLine, MemberFieldKind },
            { "group_members_first", GroupMembersFirst, MemberFieldKind },
            { "group_meals", GroupMeals, MemberFieldKind },
            { "group_special_reqs", GroupSpecialReqs, MemberFieldKind },
            { "group_tables", GroupTables, MemberFieldKind },
            { "group_table_sections", GroupTableSections, MemberFieldKind },
            { "group_name", GroupName, GroupFieldKind },
            { "group_notes", GroupNotes, GroupFieldKind },
            { "group_contact", GroupContact, GroupFieldKind },
            { "group_address", GroupAddress, GroupFieldKind },
            { "group_address1", GroupAddress1, GroupFieldKind },
            { "group_address2", GroupAddress2, GroupFieldKind },
            { "group_town_city", GroupTownCity, GroupFieldKind },
            { "group_state_county", GroupStateCounty, GroupFieldKind },
            { "group_zip_postcode", GroupZipPostcode, GroupFieldKind },
            { "group_country", GroupCountry, GroupFieldKind },
            { "group_work_phone", GroupWorkPhone, GroupFieldKind },
            { "group_home_phone", GroupHomePhone, GroupFieldKind },
            { "group_mobile", GroupMobile, GroupFieldKind },
            { "group_email", GroupEmail, GroupFieldKind },
            { "group_num_members", GroupNumMembers, GroupFieldKind },
            { "table_name", TableName, TableFieldKind },
            { "table_notes", TableNotes, TableFieldKind },
            { "table_guests", TableGuests, TableFieldKind },
            { "table_guests_alpha", TableGuestsAlpha, TableFieldKind },
            { "table_guests_multi_line", TableGuestsMultiLine, TableFieldKind },
            { "table_guests_alpha_multi_line", TableGuestsAlphaMultiLine, TableFieldKind },
            { "table_groups", TableGroups, TableFieldKind },
            { "table_groups_multi_line", TableGroupsMultiLine, TableFieldKind },
            { "table_meals", TableMeals, TableFieldKind },
            { "table_meals_multi_line", TableMealsMultiLine, TableFieldKind },
            { "table_guest_meals_multi_line", TableGuestMealsMultiLine, TableFieldKind },
            { "table_num_seats", TableNumSeats, TableFieldKind },
            { "table_shape", TableShape, TableFieldKind },
            { "event_name", EventName, EventFieldKind },
            { "event_venue", EventVenue, EventFieldKind },
            { "event_date", EventDate, EventFieldKind },
            { "event_notes", EventNotes, EventFieldKind },
            { "current_date", CurrentDate, DateTimeFieldKind },
            { "current_time", CurrentTime, DateTimeFieldKind },
        };
        QHash<QString, FieldInfo> hash;
        for (const Entry &entry : entries)
            hash.insert(QString::fromLatin1(entry.name), FieldInfo { entry.field, entry.kind });
        return hash;
    }();
    return fields;
}

// Runs a word through the user's own terms; without settings the word is used as it is.
QString stationeryTerm(const QString &word)
{
    const MNUserSettings *settings = userSettings();
    return settings ? settings->term(word) : word;
}

// The text is taken by value, so the caller's copy keeps its commas. Only the comma is replaced:
// "Fish, Soup" becomes "Fish", a line break and " Soup", with the blank still in front.
QString withLineBreaks(QString text)
{
    return text.replace(QLatin1Char(','), QLatin1Char('\n'));
}

// An event without a valid date prints nothing. The format is that of the default locale, so the
// same plan can print differently on another system.
QString shortDate(const QDate &date)
{
    return date.isValid() ? QLocale().toString(date, QLocale::ShortFormat) : QString();
}

// Trimming serves the test only; a part that is kept goes in with its own blanks. An address
// without a second line thus leaves no gap between the first line and the city.
QString nonBlankLines(const QStringList &parts)
{
    QStringList lines;
    for (const QString &part : parts) {
        if (!part.trimmed().isEmpty())
            lines << part;
    }
    return lines.join(QLatin1Char('\n'));
}

// The order here is the order of the printed lines. Empty parts stay in the list, and
// nonBlankLines() drops them.
QStringList addressParts(const MNGroupContact &contact)
{
    return { contact.address1(), contact.address2(), contact.city(),
             contact.state(),    contact.zip(),      contact.country() };
}

// A guest with an empty display name still takes up a line, so the lines match the guests one to
// one.
QString displayNameLines(const QList<MNGuest *> &guests)
{
    QStringList names;
    for (const MNGuest *guest : guests)
        names << guest->displayName();
    return names.join(QLatin1Char('\n'));
}

// A value found for a field: collapsing values go in before runs of blanks
// are collapsed, the others afterwards, as they are. A field of the guest or
// custom steps is early: only a "{" left after those steps makes the later
// steps collapse the text again, and with it a conditional value.
struct FieldValue
{
    QString text;
    // Matters only when the whole call collapses; otherwise the value is written straight into the
    // result whatever this says.
    bool collapsing = true;
    bool early = false;
    // Set for custom field values. It is looked at before collapsing: such a value waits behind a
    // marker, and a "{" that is left later decides whether it is collapsed after all.
    bool conditional = false;
};

// Replaces the fields that resolve knows in one pass, so no value is ever
// searched for fields again. With collapse, runs of blanks in the text and in
// the collapsing values become one and the ends are trimmed.
template<typename Resolve>
QString replaceFieldsOnce(const QString &text, bool collapse, Resolve resolve)
{
    // The values put in after collapsing wait behind a marker; markers that
    // the text or a value already holds wait as themselves.
    const QChar marker(0xFFFC);
    // One entry per marker in the result: the text that finally takes the marker's place, and
    // whether a left-over "{" may pull it in before collapsing.
    struct Later
    {
        QString text;
        bool conditional = false;
    };
    // The n-th marker in result belongs to the n-th entry here. Every place that writes a marker
    // must add its entry in the same order, or all values after it would land in the wrong spot.
    QList<Later> later;
    bool braceLeft = false;
    QString result;
    result.reserve(text.size());
    // Ordinary text and collapsing values go through here character by character, so that a marker
    // character of their own gets an entry too and the pairing of markers and entries holds.
    const auto appendChar = [&](QChar c) {
        if (c == marker)
            later << Later { QString(marker) };
        else if (c == QLatin1Char('{'))
            braceLeft = true;
        result += c;
    };
    const auto append = [&](const QString &value) {
        for (const QChar c : value)
            appendChar(c);
    };

    qsizetype i = 0;
    // When a token is unknown only its "{" is copied and the scan goes on with the next character.
    // In "{x {guest_title}" the first token read is "x {guest_title", which nobody knows; the scan
    // then reaches the second "{" and replaces {guest_title} as usual.
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('{')) {
            const qsizetype close = text.indexOf(QLatin1Char('}'), i + 1);
            // Without a closing brace indexOf gives -1, the test fails and the "{" is kept as
            // text.
            if (close > i) {
                const std::optional<FieldValue> value =
                        resolve(QStringView(text).mid(i + 1, close - i - 1));
                if (value) {
                    // The "{" of a field from a later step still stands in the text when the guest
                    // and custom steps are done, so it counts as left even though this single pass
                    // replaces it right now.
                    if (!value->early)
                        braceLeft = true;
                    // The marker is added directly and not through appendChar, because the entry
                    // with the real value follows by hand; appendChar would add a second entry.
                    if (value->conditional && collapse) {
                        result += marker;
                        later << Later { value->text, true };
                        // A "{" inside the waiting value counts as well, since appendChar never
                        // sees this text here.
                        if (value->text.contains(QLatin1Char('{')))
                            braceLeft = true;
                    } else if (value->collapsing || !collapse) {
                        // Without collapse every value comes this way and the result is complete
                        // at the end of the loop.
                        append(value->text);
                    } else {
                        result += marker;
                        later << Later { value->text };
                    }
                    // The scan goes on behind the closing brace, and i only ever walks over the
                    // original text. A guest whose notes read "{event_name}" therefore gets these
                    // characters printed, not the event's name.
                    i = close + 1;
                    continue;
                }
            }
        }
        appendChar(c);
        ++i;
    }
    // Without collapse, later can hold only markers that stand for themselves and are already in
    // the result, so nothing has to be put back.
    if (!collapse || later.isEmpty()) {
        if (collapse)
            collapseWhitespace(result);
        return result;
    }

    // With a "{" left the conditional values are collapsed with the text.
    if (braceLeft && std::any_of(later.cbegin(), later.cend(),
                                 [](const Later &value) { return value.conditional; })) {
        // Writes the conditional values into the text before it is collapsed and keeps the other
        // markers. Say {x} has the value "1  2" and {y} is unknown: "A {x} {y}" becomes "A 1  2
        // {y}" and is then collapsed to "A 1 2 {y}". With "A {x}" alone no brace is left, this
        // block is skipped and the value keeps both blanks.
        QString merged;
        merged.reserve(result.size());
        // The entries for the markers that stay, rebuilt in the order in which they are written to
        // merged.
        QList<Later> remaining;
        qsizetype next = 0;
        for (const QChar c : std::as_const(result)) {
            if (c != marker || next >= later.size()) {
                merged += c;
                continue;
            }
            const Later &value = later.at(next++);
            if (!value.conditional) {
                merged += marker;
                remaining << value;
                continue;
            }
            for (const QChar v : value.text) {
                // A marker character inside a conditional value was covered by that value's single
                // entry so far. Now that the value becomes text, it needs an entry of its own.
                if (v == marker)
                    remaining << Later { QString(marker) };
                merged += v;
            }
        }
        // The text and its entries have to be exchanged together, as the pairing holds only
        // between the two new ones.
        result = merged;
        later = remaining;
    }

    // Collapsing must come before the markers are replaced, as that is what shields the waiting
    // values. It also means that an empty value leaves the blanks on both sides of it: "a {x} b"
    // ends up with two blanks between a and b.
    collapseWhitespace(result);
    QString final;
    final.reserve(result.size());
    qsizetype next = 0;
    // Walks the text once and takes the entries in order. The inserted values are not looked at
    // again, so a marker character inside one of them does not use up the next entry.
    for (const QChar c : std::as_const(result)) {
        if (c == marker && next < later.size())
            final += later.at(next++).text;
        else
            final += c;
    }
    return final;
}

// The custom field that "{token}" stands for on a guest's card: the first
// field whose substitution field it is in any letter case or, for a Tags
// field, whose multi-line field it is exactly; -1 for none. multiLine tells
// which of the two.
int customFieldOfToken(QStringView token, const QList<MNCustomGuestField> &fields,
                       bool *multiLine)
{
    // Only the token is lower-cased. The comparison below relies on substitutionField() giving
    // lower-case text between its two enclosing characters, which mid(1, size - 2) cuts off.
    const QString key = token.toString().toLower();
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const MNCustomGuestField &field = fields.at(i);
        const QString placeholder = field.substitutionField();
        if (placeholder.mid(1, placeholder.size() - 2) == key) {
            *multiLine = false;
            return int(i);
        }
        if (field.type() == MNGuestProperty::Tags) {
            const QString multi = field.multiLineSubstitutionField();
            // The multi-line form is compared with the token as typed, unlike the plain form
            // above, so a difference in letter case means no match here.
            if (token == QStringView(multi).mid(1, multi.size() - 2)) {
                *multiLine = true;
                return int(i);
            }
        }
    }
    // On this path *multiLine has not been written; callers should set it beforehand or read it
    // only for an index of 0 or more.
    return -1;
}

} // namespace

// The common engine of the substitute functions below. The kinds and the pointers have to fit
// together: GuestFieldKind needs a guest and TableFieldKind a table, as both are used without a
// null test. The group and the members may be null and then give empty texts, or 0 for the member
// count. The resolve lambda chooses the field, builtIn fetches its value and replaceFieldsOnce()
// puts it in.
QString MNDocument::substituteStationeryFields(const QString &text, int kinds, const MNGuest *guest,
                                               const MNPartialGroup *members, const MNGroup *group,
                                               MNTable *table) const
{
    // Besides saving work this keeps plain text exactly as typed: without a "{" even runs of
    // blanks stay.
    if (!text.contains(QLatin1Char('{')))
        return text;

    // The table's guests, worked out only when a field asks for them.
    std::optional<MNPartialGroup> bySeat;
    std::optional<MNPartialGroup> byName;
    // Seat order and name order are kept apart, as one text may ask for both. Each list is built
    // at most once per call, so {table_guests} and {table_meals} in one text share the same list.
    const auto tableGuests = [&](bool alphabetical) -> const MNPartialGroup & {
        std::optional<MNPartialGroup> &guests = alphabetical ? byName : bySeat;
        if (!guests)
            guests.emplace(guestsAtTable(table, alphabetical ? 1 : 0));
        return *guests;
    };
    // Stands in for missing members, so that the member fields need no null test. It has to live
    // as long as the reference below.
    const MNPartialGroup noMembers { QList<MNGuest *>() };
    const MNPartialGroup &partialGroup = members ? *members : noMembers;

    // Called only after resolve has checked the field's kind against kinds; that check keeps the
    // guest and table cases away from null pointers.
    const auto builtIn = [&](Field field) -> QString {
        // Filled by findGuest() for the three seat fields. A guest without a seat leaves them
        // printing nothing.
        MNTable *seatTable = nullptr;
        int seat = -1;
        switch (field) {
        case GuestDisplayName:
            return guest->displayName();
        case GuestBarcodeId:
            return guest->barcodeId(true);
        case GuestTitle:
            return guest->title();
        case GuestFirstName:
            return guest->firstName();
        case GuestFirstNameInitials:
            return guest->firstInitials();
        case GuestLastName:
            return guest->lastName(false);
        case GuestLastNameInitials:
            return guest->lastInitials(false);
        case GuestSuffix:
            return guest->suffix();
        case GuestGender:
            return stationeryTerm(MNGuest::genderName(guest->gender()));
        case GuestAge:
            return stationeryTerm(MNGuest::ageName(guest->age()));
        case GuestMeal:
            return guest->meal();
        case GuestMealMultiLine:
            return withLineBreaks(guest->meal());
        case GuestSpecialReq:
            return guest->special();
        case GuestWorkPhone:
            return guest->contact().workPhone();
        case GuestHomePhone:
            return guest->contact().homePhone();
        case GuestMobile:
            return guest->contact().mobilePhone();
        case GuestEmail:
            return guest->contact().email();
        case GuestNotes:
            return guest->notes(false);
        case GuestVip:
            return guest->isVip() ? stationeryTerm(QCoreApplication::translate("MNDocument", "VIP"))
                                  : QString();
        // A state without a name prints nothing and is not passed on to the user's terms.
        case GuestRsvp: {
            const QString name = MNGuest::rsvpName(guest->rsvp(), true);
            return name.isEmpty() ? QString() : stationeryTerm(name);
        }
        case GuestTable:
            return findGuest(guest, &seatTable) && seatTable ? seatTable->name() : QString();
        case GuestTableSection:
            // The tests build on each other: only a guest that was found has a table to ask, and
            // only a table with sections gives the seat a section name.
            if (!findGuest(guest, &seatTable, &seat) || !seatTable || !seatTable->hasSections())
                return QString();
            return seatTable->section(seatTable->sectionOfSeat(seat)).name();
        case GuestSeat:
            return findGuest(guest, &seatTable, &seat) && seatTable ? seatTable->seatName(seat)
                                                                    : QString();

        case GroupMembersBarcodeIdsMultiLine:
            return partialGroup.barcodeIdsText(true);
        case GroupMembers:
            return partialGroup.memberNames(true);
        case GroupMembersMultiLine:
            return partialGroup.memberNames(false);
        case GroupMembersFirst:
            return partialGroup.firstGuestDisplayName();
        case GroupMeals:
            return partialGroup.mealsText(true);
        case GroupSpecialReqs:
            return partialGroup.specialRequirementsText();
        case GroupTables:
            return partialGroupTableNames(partialGroup, QStringLiteral(" & "));
        case GroupTableSections:
            return partialGroupSectionNames(partialGroup, QStringLiteral(" & "));

        case GroupNumMembers:
            // Stands apart from the other group fields because without a group it prints "0" and
            // not an empty text. It counts the whole group, even when the card lists only the
            // members that pass the filter.
            return QString::number(group ? group->guestCount() : 0);
        case GroupName:
        case GroupNotes:
        case GroupContact:
        case GroupAddress:
        case GroupAddress1:
        case GroupAddress2:
        case GroupTownCity:
        case GroupStateCounty:
        case GroupZipPostcode:
        case GroupCountry:
        case GroupWorkPhone:
        case GroupHomePhone:
        case GroupMobile:
        case GroupEmail: {
            if (!group)
                return QString();
            // Fetched once for all the cases below. The outer switch has already narrowed the
            // field down, so the inner default can only be GroupEmail.
            const MNGroupContact contact = group->contact();
            switch (field) {
            case GroupName:
                return group->name();
            case GroupNotes:
                return group->notes(false);
            case GroupContact:
                // Appends the phone numbers and the e-mail to the temporary list, so they follow
                // the address, and blank ones drop out together with blank address lines.
                return nonBlankLines(addressParts(contact)
                                     << contact.workPhone() << contact.homePhone()
                                     << contact.mobilePhone() << contact.email());
            case GroupAddress:
                return nonBlankLines(addressParts(contact));
            case GroupAddress1:
                return contact.address1();
            case GroupAddress2:
                return contact.address2();
            case GroupTownCity:
                return contact.city();
            case GroupStateCounty:
                return contact.state();
            case GroupZipPostcode:
                return contact.zip();
            case GroupCountry:
                return contact.country();
            case GroupWorkPhone:
                return contact.workPhone();
            case GroupHomePhone:
                return contact.homePhone();
            case GroupMobile:
                return contact.mobilePhone();
            default:
                return contact.email();
            }
        }

        case TableName:
            return table->name();
        case TableNotes:
            return table->notes(false);
        case TableGuests:
            return tableGuests(false).memberNames(true);
        case TableGuestsAlpha:
            return tableGuests(true).memberNames(true);
        case TableGuestsMultiLine:
            return displayNameLines(tableGuests(false).guests());
        case TableGuestsAlphaMultiLine:
            return displayNameLines(tableGuests(true).guests());
        case TableGroups:
            return tableGuests(false).groupNamesText(true);
        case TableGroupsMultiLine:
            return tableGuests(false).groupNamesText(false);
        case TableMeals:
            return tableGuests(false).mealsText(true);
        case TableMealsMultiLine:
            return tableGuests(false).mealsText(false);
        case TableGuestMealsMultiLine: {
            QStringList lines;
            const QList<MNGuest *> guests = tableGuests(false).guests();
            // Both values go into a single arg() call, which fills the two places in one go; with
            // two calls a "%2" inside a guest's name would be taken for the place of the meal. A
            // guest without a meal still gets a line, ending after the colon.
            for (const MNGuest *seated : guests)
                lines << QStringLiteral("%1: %2").arg(seated->displayName(), seated->meal());
            return lines.join(QLatin1Char('\n'));
        }
        case TableNumSeats:
            return QString::number(table->seatCount());
        case TableShape:
            return MNTable::shapeName(table->shape(), true);

        case EventName:
            return m_eventName;
        case EventVenue:
            return m_venue;
        case EventDate:
            return shortDate(m_eventDate);
        case EventNotes:
            return m_eventNotes;
        case CurrentDate:
            return shortDate(QDate::currentDate());
        case CurrentTime:
            return QTime::currentTime().toString(Qt::TextDate);
        }
        // Reached only by a field that has no case above.
        return QString();
    };

    // Guest fields come before custom fields, which come before the rest:
    // a custom field named like a later field hides it.
    const QHash<QString, FieldInfo> &fields = builtInFields();
    // Called for each "{...}" with the text between the braces. An empty optional tells
    // replaceFieldsOnce() to leave the braces as they are.
    const auto resolve = [&](QStringView token) -> std::optional<FieldValue> {
        const QString key = token.toString().toLower();
        const auto it = fields.constFind(key);
        // The two flags make the value collapsing and early, so a guest field alone does not count
        // as a brace left.
        if (it != fields.constEnd() && it->kind == GuestFieldKind && (kinds & GuestFieldKind))
            return FieldValue { builtIn(it->field), true, true };
        if (kinds & CustomFieldKind) {
            bool multiLine = false;
            const int at = customFieldOfToken(token, m_customFields, &multiLine);
            if (at >= 0) {
                // A custom value is marked as not collapsing, early and conditional: its own
                // blanks survive unless a "{" is left after the guest and custom steps.
                const QString value = customValueText(guest, m_customFields.at(at), false);
                return FieldValue { multiLine ? withLineBreaks(value) : value, false, true, true };
            }
        }
        // A known field of a kind that was not asked for is treated like an unknown one.
        // {table_name} on a guest's card, for instance, stays visible as typed.
        if (it == fields.constEnd() || !(kinds & it->kind))
            return std::nullopt;
        // Event and date values are 0x20 and 0x40, which share no bit with 0x1D, so an event's
        // notes keep their runs of blanks even on a card whose text is collapsed.
        return FieldValue { builtIn(it->field), (it->kind & CollapsingKinds) != 0 };
    };

    // Collapsing depends on the kinds asked for, not on the fields found: on a guest's card a text
    // whose only "{" is unknown is collapsed too.
    return replaceFieldsOnce(text, (kinds & CollapsingKinds) != 0, resolve);
}

QString MNDocument::substituteGuestFields(const QString &text, const MNGuest *guest) const
{
    // Without a guest the fields stay in the text unreplaced.
    if (!guest)
        return text;
    MNGroup *group = guest->group();
    // A guest without a group gets an empty member list, so its group fields come out empty and
    // the card is still produced. The object must outlive the call below, which takes its address.
    const MNPartialGroup members(group ? group->guests() : QList<MNGuest *>());
    return substituteStationeryFields(text,
                                      GuestFieldKind | CustomFieldKind | MemberFieldKind
                                              | GroupFieldKind | EventFieldKind | DateTimeFieldKind,
                                      guest, &members, group, nullptr);
}

QString MNDocument::substituteGroupMemberFields(const QString &text,
                                                const MNPartialGroup &partialGroup) const
{
    // The guest and custom kinds are left out because there is no single guest to pass. A custom
    // field named like a group field therefore has no effect here, whereas on a guest's card it
    // would win.
    return substituteStationeryFields(
            text, MemberFieldKind | GroupFieldKind | EventFieldKind | DateTimeFieldKind, nullptr,
            &partialGroup, partialGroup.group(), nullptr);
}

QString MNDocument::substituteTableFields(const QString &text, MNTable *table) const
{
    if (!table)
        return text;
    // The only caller that asks for table fields; the null test above is what the table cases of
    // the switch rely on.
    return substituteStationeryFields(text, TableFieldKind | EventFieldKind | DateTimeFieldKind,
                                      nullptr, nullptr, nullptr, table);
}

QString MNDocument::substituteGroupFields(const QString &text, const MNGroup *group) const
{
    // A null group is allowed: the fields become empty, and {group_num_members} becomes 0.
    return substituteStationeryFields(text, GroupFieldKind, nullptr, nullptr, group, nullptr);
}

QString MNDocument::substituteEventFields(const QString &text) const
{
    // Event fields alone do not collapse anything, so the text around them keeps its blanks.
    return substituteStationeryFields(text, EventFieldKind, nullptr, nullptr, nullptr, nullptr);
}

QString MNDocument::substituteDateTimeFields(const QString &text)
{
    if (!text.contains(QLatin1Char('{')))
        return text;
    // Uses nothing from the document, only the table of names and the clock. The fields are picked
    // by their Field value, so every other built-in name stays in the text.
    const QHash<QString, FieldInfo> &fields = builtInFields();
    return replaceFieldsOnce(text, false, [&fields](QStringView token) {
        std::optional<FieldValue> value;
        const auto it = fields.constFind(token.toString().toLower());
        if (it != fields.constEnd() && it->field == CurrentDate)
            value = FieldValue { shortDate(QDate::currentDate()), false };
        else if (it != fields.constEnd() && it->field == CurrentTime)
            value = FieldValue { QTime::currentTime().toString(Qt::TextDate), false };
        return value;
    });
}

QString MNDocument::substituteSummaryFields(const QString &text) const
{
    // Each count is taken only when the text asks for it.
    std::optional<QPair<int, int>> acceptedAndArrived;
    // Has its own small set of names and never asks builtInFields(), so card fields stay
    // unreplaced in the status bar.
    const auto resolve = [&](QStringView token) -> std::optional<FieldValue> {
        const QString key = token.toString().toLower();
        if (key == QLatin1String("accepted") || key == QLatin1String("arrived")) {
            // One walk over the guests yields both numbers, and the second of the two fields
            // reuses them.
            if (!acceptedAndArrived) {
                int accepted = 0;
                int arrived = 0;
                for (const MNGuest *guest : std::as_const(m_guests)) {
                    // A guest has a single state, so one that has arrived no longer counts as
                    // accepted: with 3 accepted and 2 arrived guests the fields give 3 and 2, not
                    // 5 and 2.
                    if (guest->rsvp() == MNGuest::RsvpAccepted)
                        ++accepted;
                    else if (guest->rsvp() == MNGuest::RsvpArrived)
                        ++arrived;
                }
                acceptedAndArrived = qMakePair(accepted, arrived);
            }
            const bool accepted = key == QLatin1String("accepted");
            return FieldValue { QString::number(accepted ? acceptedAndArrived->first
                                                         : acceptedAndArrived->second) };
        }
        if (key == QLatin1String("guests"))
            return FieldValue { QString::number(m_guests.size()) };
        if (key == QLatin1String("assigned"))
            return FieldValue { QString::number(assignedGuestCount()) };
        if (key == QLatin1String("unassigned"))
            return FieldValue { QString::number(unassignedGuests(false, false, false).size()) };
        if (key == QLatin1String("seats"))
            return FieldValue { QString::number(totalSeatCount()) };
        if (key == QLatin1String("score"))
            return FieldValue { QString::number(score()) };
        return std::nullopt;
    };
    // No collapsing here, so the spacing between the numbers stays as the text has it.
    return replaceFieldsOnce(text, false, resolve);
}

QString MNDocument::partialGroupTableNames(const MNPartialGroup &partialGroup,
                                           const QString &lastSeparator) const
{
    // Table names and section names share one helper; the flag alone chooses between them.
    return seatedPlaceNames(partialGroup.guests(), false, lastSeparator);
}

QString MNDocument::partialGroupSectionNames(const MNPartialGroup &partialGroup,
                                             const QString &lastSeparator) const
{
    return seatedPlaceNames(partialGroup.guests(), true, lastSeparator);
}

void MNDocument::stationeryGroups(MNPartialGroupList &groups) const
{
    const QList<MNGuest *> passing =
            guestsByFilter(MNGuest::LastFirst, m_stationery.filter(), false, nullptr, false, false);
    // A set, so that testing each member of each group does not search the whole filtered list
    // again.
    const QSet<const MNGuest *> passes(passing.cbegin(), passing.cend());
    // A copy is sorted, so the document's own order of groups stays as it is.
    QList<MNGroup *> sorted = m_groups;
    sortGroupsByName(sorted);
    // From the last group to the first, so that each insertion finds its
    // place at the front of the list at once.
    for (auto it = sorted.crbegin(); it != sorted.crend(); ++it) {
        QList<MNGuest *> members;
        const QList<MNGuest *> all = (*it)->guests();
        for (MNGuest *member : all) {
            if (passes.contains(member))
                members << member;
        }
        // A group none of whose members pass the filter gets no card. A group of four with one
        // passing member gives a partial group of one.
        if (!members.isEmpty())
            groups.insertSorted(new MNPartialGroup(members));
    }
}

void MNDocument::rebuildStationeryTexts()
{
    // Has to come before the records are made: addRecord below only appends, so records of an
    // earlier build would shift every index.
    invalidateStationeryRecords();

    QStringList rawTexts;
    const QList<MNStationeryDrawingItem *> &items = m_stationery.items();
    for (const MNStationeryDrawingItem *item : items) {
        const QString raw = item ? item->text() : QString();
        // Texts without a "{" are left out because substitutedStationeryText() returns them before
        // it looks at the cache. A text used by several items is worked out once per card.
        if (raw.contains(QLatin1Char('{')) && !rawTexts.contains(raw))
            rawTexts << raw;
    }

    // Makes one card's record, with every collected text substituted and stored under its raw
    // form. The substitution is run at once, so the lambdas passed in may refer to the loop
    // variables of the caller.
    const auto addRecord = [&](const QString &objectId, const auto &substitute) {
        auto *record = new MNStationeryRecord;
        record->objectId = objectId;
        for (const QString &raw : std::as_const(rawTexts))
            record->texts.insert(raw, substitute(raw));
        m_stationeryRecords << record;
    };

    // Decides what one card stands for: a guest, a group or a table. The order in which the
    // records are added is the index that the functions below take. Any other value leaves the
    // plan without records.
    switch (m_stationery.itemPer()) {
    case 0: {
        const QList<MNGuest *> guests = stationeryGuests();
        m_stationeryRecords.reserve(guests.size());
        for (const MNGuest *guest : guests)
            addRecord(guest->id(),
                      [&](const QString &raw) { return substituteGuestFields(raw, guest); });
        break;
    }
    case 1: {
        MNPartialGroupList groups(false);
        stationeryGroups(groups);
        m_stationeryRecords.reserve(groups.count());
        for (int i = 0; i < groups.count(); ++i) {
            const MNPartialGroup *members = groups.at(i);
            const MNGroup *group = members->group();
            // A partial group without a group gets an empty id. It still has a card, but
            // stationeryRecordOfId() cannot find it.
            addRecord(group ? group->id() : QString(), [&](const QString &raw) {
                return substituteGroupMemberFields(raw, *members);
            });
        }
        break;
    }
    case 2: {
        const QList<MNTable *> tables = filteredTables(false, false);
        m_stationeryRecords.reserve(tables.size());
        for (MNTable *table : tables)
            addRecord(table->id(),
                      [&](const QString &raw) { return substituteTableFields(raw, table); });
        break;
    }
    default:
        break;
    }
    // From here on the functions below read the records without building them again. The current
    // date and time in the texts are those of this build until the next one.
    m_stationeryTextsStale = false;
}

void MNDocument::renameStationeryField(const QString &oldName, const QString &newName)
{
    m_stationery.renameColourSpotField(oldName, newName);
}

void MNDocument::renameStationeryFields(const QList<QPair<QString, QString>> &renames)
{
    m_stationery.renameColourSpotFields(renames);
}

// Answers which custom field a token means on a guest's card, by the same order as the
// substitution itself. Only built-in guest fields hide a custom one; a custom field named like a
// group or event field is still found.
int stationeryCustomField(QStringView token, const QList<MNCustomGuestField> &fields,
                          bool *multiLine)
{
    // A built-in guest field of the name comes first on a guest's card.
    const auto it = builtInFields().constFind(token.toString().toLower());
    if (it != builtInFields().constEnd() && it->kind == GuestFieldKind)
        return -1;
    return customFieldOfToken(token, fields, multiLine);
}

int MNDocument::removeStaleStationeryColourSpots()
{
    const int removed = m_stationery.removeColourSpots(
            [this](const QString &name) { return isGuestPropertyName(name); });
    // Listeners are told only when something has gone; the count is returned either way.
    if (removed > 0)
        emit eventRefresh();
    return removed;
}

int MNDocument::stationeryItemCount()
{
    // The records are built on first use after a change. That is why the readers here are not
    // const, and why each of them makes this test before touching the records.
    if (m_stationeryTextsStale)
        rebuildStationeryTexts();
    return int(m_stationeryRecords.size());
}

QString MNDocument::stationeryRecordId(int index)
{
    if (m_stationeryTextsStale)
        rebuildStationeryTexts();
    // An index outside the records gives an empty id, the same answer as for a card that has no
    // group.
    return index >= 0 && index < m_stationeryRecords.size()
            ? m_stationeryRecords.at(index)->objectId
            : QString();
}

int MNDocument::stationeryRecordOfId(const QString &id)
{
    if (m_stationeryTextsStale)
        rebuildStationeryTexts();
    // Group cards can carry an empty id, so searching for one would hit an unrelated card.
    if (id.isEmpty())
        return -1;
    for (qsizetype i = 0; i < m_stationeryRecords.size(); ++i) {
        if (m_stationeryRecords.at(i)->objectId == id)
            return int(i);
    }
    return -1;
}

QString MNDocument::substitutedStationeryText(int index, const QString &rawText)
{
    if (m_stationeryTextsStale)
        rebuildStationeryTexts();
    if (index < 0 || index >= m_stationeryRecords.size() || !rawText.contains(QLatin1Char('{')))
        return rawText;
    // The lookup needs the item's text exactly as it was at the build. A text that was not
    // collected then comes back with its fields unreplaced.
    return m_stationeryRecords.at(index)->texts.value(rawText, rawText);
}
