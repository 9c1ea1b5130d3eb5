/*
 * Turns a document's guests or groups into rows of strings for the fields ticked in an
 * MNExportDataChoice, and those rows into CSV or delimited text. setChoice() comes first;
 * tableRecords() then picks the guests or groups, builds a row for each and puts the headings on
 * top, and textRecords() formats the result line by line. Headings and values are produced by
 * separate walks over the same field enum, so both must keep the same order and the same number of
 * columns per field. Free functions at the end work out file names and settings keys.
 */
#include "mnexportdata.h"

#include "mndelimitedtext.h"
#include "mndocument.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mntable.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace {

// The five proximity columns, in their output order.
const int exportDataProximityLevels[] = {0, 1, 5, 3, 4};

} // namespace

// Relies on the enum's order: everything declared before GroupName counts as a guest field, so a
// new guest field must be placed above it.
bool isGuestExportField(MNExportField field)
{
    return int(field) < int(MNExportField::GroupName);
}

// The length of the returned list is also the field's column count: groupValueCount() adds these
// up to pad guests without a group. A field that yields several values must therefore list as many
// headings here.
QStringList exportFieldHeadings(MNExportField field)
{
    const auto tr = [](const char *text) { return QObject::tr(text); };
    switch (field) {
    case MNExportField::Title:
        return {tr("title")};
    case MNExportField::FirstName:
        return {tr("first name")};
    case MNExportField::LastName:
        return {tr("last name")};
    case MNExportField::Suffix:
        return {tr("suffix")};
    case MNExportField::DisplayName:
        return {tr("display name")};
    case MNExportField::UnnamedGuest:
        return {tr("unnamed guest")};
    case MNExportField::Gender:
        return {tr("gender")};
    case MNExportField::Age:
        return {tr("age")};
    case MNExportField::Meal:
        return {tr("meal")};
    case MNExportField::Special:
        return {tr("special req.")};
    case MNExportField::GuestContact:
        return {tr("work phone"), tr("home phone"), tr("mobile"), tr("email")};
    case MNExportField::Notes:
        return {tr("guest notes")};
    case MNExportField::Vip:
        return {tr("VIP")};
    case MNExportField::Rsvp:
        return {tr("RSVP")};
    case MNExportField::Table:
        return {tr("table")};
    case MNExportField::TableSection:
        return {tr("table section")};
    case MNExportField::Seat:
        return {tr("seat")};
    case MNExportField::TableNotes:
        return {tr("table notes")};
    case MNExportField::Id:
        return {tr("ID")};
    case MNExportField::Proximity: {
        QStringList headings;
        // guestRecord() loops over the same array for the values, which keeps each level's names
        // under its own heading.
        for (int level : exportDataProximityLevels)
            headings << MNGuest::proximityName(level);
        return headings;
    }
    case MNExportField::GroupName:
        return {tr("group name")};
    case MNExportField::NumMembers:
        return {tr("number of members")};
    case MNExportField::MembersInformal:
        return {tr("informal names")};
    case MNExportField::MembersFormal:
        return {tr("formal names")};
    case MNExportField::MembersDisplay:
        return {tr("display names")};
    case MNExportField::GroupContact:
        return {tr("group address1"),   tr("group address2"),   tr("group town/city"),
                tr("group county/state"), tr("group postcode/zip"), tr("group country"),
                tr("group work phone"), tr("group home phone"), tr("group mobile"),
                tr("group email")};
    case MNExportField::GroupNotes:
        return {tr("group notes")};
    case MNExportField::GroupTables:
        return {tr("group table(s)")};
    case MNExportField::GroupTableSections:
        return {tr("group table section(s)")};
    case MNExportField::Count:
        break;
    }
    return {};
}

MNExportDataRecords::MNExportDataRecords(const MNDocument *document) : m_document(document) {}

void MNExportDataRecords::setChoice(const MNExportDataChoice &choice)
{
    m_choice = choice;
    // Pads a shorter list with false, so that each built-in field has an entry. What has been
    // cached so far is kept, since it depends on the document and not on the choice.
    m_choice.fields.resize(int(MNExportField::Count));
}

QStringList MNExportDataRecords::headerRecord() const
{
    QStringList headings;
    const QList<MNCustomGuestField> &custom = m_document->customFields();
    for (int i = 0; i < int(MNExportField::Count); ++i) {
        const auto field = MNExportField(i);
        // This test stands before the check for a ticked field, so the custom headings appear even
        // when the group name itself is not exported.
        if (field == MNExportField::GroupName && m_choice.recordKind == MNExportDataChoice::PerGuest) {
            // Custom fields sit between the guest and the group fields.
            for (int c = 0; c < custom.size(); ++c)
                if (m_choice.customFields.value(c))
                    headings << custom.at(c).name();
        }
        if (!m_choice.has(field))
            continue;
        // Ticked guest fields are passed over here rather than cleared in the choice, matching
        // groupRecord(), which starts at GroupName.
        if (m_choice.recordKind == MNExportDataChoice::PerGroup && isGuestExportField(field))
            continue;
        headings << exportFieldHeadings(field);
    }
    return headings;
}

// Gives the partners this guest has at one level, joined by commas. Partners are named by ID when
// the ID column is exported and the IDs can identify guests, otherwise by display name. The ID
// check and the index are built on the first call and reused for later guests and levels.
QString MNExportDataRecords::proximityValue(const MNGuest *guest, int level) const
{
    if (m_uniqueIds < 0) {
        QSet<QString> ids;
        bool unique = true;
        for (const MNGuest *other : m_document->guestList()) {
            // One blank or repeated ID rules out IDs for the whole export. They are compared
            // trimmed, so "7" and " 7 " count as the same.
            const QString id = other->id().trimmed();
            if (id.isEmpty() || ids.contains(id)) {
                unique = false;
                break;
            }
            ids.insert(id);
        }
        m_uniqueIds = unique ? 1 : 0;
    }
    // Without the ID column a reader could not match an ID to a row, so this part is worked out
    // from the current choice and not cached.
    const bool byId = m_uniqueIds == 1 && m_choice.has(MNExportField::Id);
    QStringList names;
    if (!m_proximityIndexBuilt) {
        const MNProximityTable table = m_document->proximities();
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            // The table holds a pair once under a two-guest key. Filing it under both guests lets
            // either one's row list the other without another walk of the table.
            m_proximityIndex[it.key().first].append(qMakePair(it.key().second, it.value()));
            m_proximityIndex[it.key().second].append(qMakePair(it.key().first, it.value()));
        }
        // The table is a hash: partners in guest-list order, so two exports
        // of one plan read the same.
        QHash<const MNGuest *, int> order;
        const QList<MNGuest *> guests = m_document->guestList();
        // Positions are looked up from a hash so that the sort need not search the guest list at
        // each comparison. A partner missing from the list gets -1 and sorts first.
        for (int i = 0; i < guests.size(); ++i)
            order.insert(guests.at(i), i);
        for (auto &partners : m_proximityIndex)
            std::sort(partners.begin(), partners.end(), [&order](const auto &a, const auto &b) {
                return order.value(a.first, -1) < order.value(b.first, -1);
            });
        m_proximityIndexBuilt = true;
    }
    const auto pairs = m_proximityIndex.value(guest);
    // A guest without proximities gets an empty list from value(), and so an empty string: the
    // column is still filled.
    for (const auto &pair : pairs)
        if (pair.second == level && pair.first)
            names << (byId ? pair.first->id() : pair.first->displayName());
    return names.join(QLatin1Char(','));
}

// Builds one row in the order headerRecord() uses: guest fields, custom fields, then group fields.
// A value that does not apply is added as an empty string, never skipped, because a missing one
// would shift the columns after it.
QStringList MNExportDataRecords::guestRecord(const MNGuest *guest)
{
    QStringList values;
    MNTable *table = nullptr;
    int seat = -1;
    // The table and seat are looked up once for the four seating columns below. They are used only
    // when seated is true, as the pointer may still be null otherwise.
    const bool seated = m_document->findGuest(guest, &table, &seat) && table;
    for (int i = 0; i <= int(MNExportField::Proximity); ++i) {
        const auto field = MNExportField(i);
        if (!m_choice.has(field))
            continue;
        switch (field) {
        case MNExportField::Title:
            values << guest->title();
            break;
        case MNExportField::FirstName:
            values << guest->firstName();
            break;
        case MNExportField::LastName:
            values << guest->lastName();
            break;
        case MNExportField::Suffix:
            values << guest->suffix();
            break;
        case MNExportField::DisplayName:
            values << guest->displayName();
            break;
        case MNExportField::UnnamedGuest:
            values << (guest->isAnon() ? QObject::tr("Yes") : QObject::tr("No"));
            break;
        case MNExportField::Gender:
            values << guest->genderAsString();
            break;
        case MNExportField::Age:
            values << guest->ageAsString();
            break;
        case MNExportField::Meal:
            values << guest->meal();
            break;
        case MNExportField::Special:
            values << guest->special();
            break;
        case MNExportField::GuestContact:
            // Adds several values at once; their number and order must match the four GuestContact
            // headings.
            values << guest->contact().fields(true);
            break;
        case MNExportField::Notes:
            values << guest->notes();
            break;
        case MNExportField::Vip:
            values << (guest->isVip() ? QObject::tr("Yes") : QObject::tr("No"));
            break;
        case MNExportField::Rsvp:
            values << guest->rsvpAsString(false);
            break;
        case MNExportField::Table:
            values << (seated ? table->name() : QString());
            break;
        case MNExportField::TableSection:
            // The checks run from left to right, so section() is not asked for a negative index
            // when the seat lies in no section.
            values << (seated && table->hasSections() && table->sectionOfSeat(seat) >= 0
                               ? table->section(table->sectionOfSeat(seat)).name()
                               : QString());
            break;
        case MNExportField::Seat:
            values << (seated ? table->seatName(seat) : QString());
            break;
        case MNExportField::TableNotes:
            values << (seated ? table->notes() : QString());
            break;
        case MNExportField::Id:
            values << guest->id();
            break;
        case MNExportField::Proximity:
            for (int level : exportDataProximityLevels)
                values << proximityValue(guest, level);
            break;
        default:
            break;
        }
    }
    const QList<MNCustomGuestField> &fields = m_document->customFields();
    for (int c = 0; c < fields.size(); ++c)
        if (m_choice.customFields.value(c))
            values << m_document->customValueText(guest, fields.at(c), false);
    if (const MNGroup *group = guest->group()) {
        values << groupRecord(group);
    } else {
        // With the group name and group contact ticked, for example, this adds 1 + 10 = 11 empty
        // values.
        for (int n = groupValueCount(); n > 0; --n)
            values << QString();
    }
    return values;
}

int MNExportDataRecords::groupValueCount() const
{
    int count = 0;
    for (int i = int(MNExportField::GroupName); i < int(MNExportField::Count); ++i)
        if (m_choice.has(MNExportField(i)))
            count += exportFieldHeadings(MNExportField(i)).size();
    return count;
}

QStringList MNExportDataRecords::groupRecord(const MNGroup *group)
{
    QStringList values;
    // Calls make() only when the group is not in the given cache yet. In a per-guest export the
    // same group comes up once for each exported member, so its names need not be put together
    // again for every row.
    const auto cached = [group](QHash<const MNGroup *, QString> &cache, auto make) {
        auto it = cache.find(group);
        if (it == cache.end())
            it = cache.insert(group, make());
        return it.value();
    };
    for (int i = int(MNExportField::GroupName); i < int(MNExportField::Count); ++i) {
        const auto field = MNExportField(i);
        if (!m_choice.has(field))
            continue;
        switch (field) {
        case MNExportField::GroupName:
            values << group->name();
            break;
        case MNExportField::NumMembers:
            values << QString::number(group->guestCount());
            break;
        case MNExportField::MembersInformal:
            values << cached(m_informalNamesCache, [group] { return group->memberFirstNames(); });
            break;
        case MNExportField::MembersFormal:
            values << cached(m_formalNamesCache, [group] { return group->combinedMemberNames(); });
            break;
        case MNExportField::MembersDisplay:
            values << cached(m_displayNamesCache,
                             [group] { return group->memberDisplayNames(QStringLiteral(",")); });
            break;
        // Has a lookup of its own because the cache holds a list of values, one for each of the
        // ten contact headings, where the helper above handles single strings.
        case MNExportField::GroupContact: {
            auto it = m_groupContactCache.find(group);
            if (it == m_groupContactCache.end())
                it = m_groupContactCache.insert(group, group->contact().fields(true));
            values << it.value();
            break;
        }
        case MNExportField::GroupNotes:
            values << group->notes();
            break;
        case MNExportField::GroupTables:
            values << m_document->groupTableNames(group, QStringLiteral(" & "));
            break;
        case MNExportField::GroupTableSections:
            values << m_document->groupSectionNames(group, QStringLiteral(" & "));
            break;
        default:
            break;
        }
    }
    return values;
}

// Returns an empty list when the choice is per group, so a caller can ask for both guests and
// groups and get just the kind being exported.
QList<const MNGuest *> MNExportDataRecords::exportedGuests() const
{
    QList<const MNGuest *> guests;
    if (m_choice.recordKind != MNExportDataChoice::PerGuest)
        return guests;
    const QList<MNGuest *> found = m_document->guestsByFilter(MNGuest::LastFirst, m_choice.filter,
                                                              true, nullptr, false, false);
    guests.reserve(found.size());
    for (const MNGuest *guest : found)
        guests << guest;
    return guests;
}

QList<const MNGroup *> MNExportDataRecords::exportedGroups() const
{
    QList<const MNGroup *> groups;
    if (m_choice.recordKind != MNExportDataChoice::PerGroup)
        return groups;
    for (const MNGroup *group : m_document->sortedGroups())
        groups << group;
    return groups;
}

QList<QStringList> MNExportDataRecords::tableRecords(int limit, bool *more)
{
    QList<QStringList> rows;
    bool left = false;
    if (m_choice.recordKind == MNExportDataChoice::PerGuest) {
        for (const MNGuest *guest : exportedGuests()) {
            // The limit is tested when a further guest is at hand, so left becomes true only if
            // something really is omitted: with a limit of 2, three guests set it and two do not.
            // A limit of 0 gives no guest rows.
            if (limit >= 0 && rows.size() >= limit) {
                left = true;
                break;
            }
            rows << guestRecord(guest);
        }
    } else if (m_choice.recordKind == MNExportDataChoice::PerGroup) {
        for (const MNGroup *group : exportedGroups()) {
            if (limit >= 0 && rows.size() >= limit) {
                left = true;
                break;
            }
            rows << groupRecord(group);
        }
    }
    // Added after the loops so that the heading row does not use up the limit. It is present even
    // when there are no records.
    if (m_choice.header)
        rows.prepend(headerRecord());
    if (more)
        *more = left;
    return rows;
}

QString MNExportDataRecords::textRecords(int limit, bool *more)
{
    const QList<QStringList> rows = tableRecords(limit, more);
    QString text;
    for (int i = 0; i < rows.size(); ++i)
        text += (i == 0 && m_choice.header) ? headerLine() : recordLine(rows.at(i));
    return text;
}

QString MNExportDataRecords::headerLine() const
{
    // Headings are values like any other: CSV quotes them, delimited text
    // cleans them.
    return recordLine(headerRecord());
}

QString MNExportDataRecords::recordLine(const QStringList &values) const
{
    // CSV has a fixed comma and line ending here, whatever separators the choice holds. Its values
    // are not cleaned, since quoting lets them contain separators.
    if (m_choice.format == MNExportDataChoice::Csv)
        return joinFields(true, values, QStringLiteral(",")) + QStringLiteral("\r\n");
    // Cleaning edits the strings in place, so it works on a copy and leaves the caller's values as
    // they were.
    QStringList cleaned = values;
    cleanDelimitedValues(cleaned);
    return cleaned.join(m_choice.fieldSeparator) + m_choice.recordSeparator;
}

void MNExportDataRecords::cleanDelimitedValues(QStringList &values) const
{
    const QString &field = m_choice.fieldSeparator;
    const QString &record = m_choice.recordSeparator;
    const QString blank = QStringLiteral(" ");
    for (QString &value : values) {
        if (!field.isEmpty())
            value.remove(field, Qt::CaseSensitive);
        // The field separator is already gone at this point. With a comma and "\r\n", "Smith,
        // Jo\r\nVIP" first becomes "Smith Jo\r\nVIP" and then "Smith Jo VIP".
        if (!record.isEmpty() && record != blank)
            value.replace(record, blank);
        // Runs after the replacement above, so a "\r\n" pair gives one blank and only line feeds
        // standing alone are left for this step.
        if (record == QLatin1String("\r\n"))
            value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
}

QString exportFormatExtension(int format)
{
    switch (format) {
    case MNExportDataChoice::Excel:
        return QStringLiteral("xlsx");
    case MNExportDataChoice::Excel97:
        return QStringLiteral("xls");
    case MNExportDataChoice::Csv:
        return QStringLiteral("csv");
    case MNExportDataChoice::Delimited:
        return QStringLiteral("txt");
    default:
        return QString();
    }
}

QString matchDestinationExtension(const QString &destination, int format)
{
    const QString extension = exportFormatExtension(format);
    // An unknown format has no extension, and the destination is then returned as it came.
    if (destination.isEmpty() || extension.isEmpty())
        return destination;
    // Only the file name: a full stop in a folder's name is no suffix.
    const QString separators = QStringLiteral("/\\");
    int nameStart = 0;
    // Searches backwards for the last separator of either kind. In "/a.b/plan" the name starts at
    // 5, so the dot in the folder is ignored and the csv result is "/a.b/plan.csv".
    for (int i = destination.size() - 1; i >= 0; --i) {
        if (separators.contains(destination.at(i))) {
            nameStart = i + 1;
            break;
        }
    }
    const QString name = destination.mid(nameStart);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // The comparison is case-sensitive: "plan.CSV" does not match and becomes "plan.csv".
    if (dot >= 0 && name.mid(dot + 1) == extension)
        return destination;
    // Only the text after the last dot is dropped, so "plan.v2.csv" becomes "plan.v2.xlsx" for
    // Excel.
    const QString stem = dot >= 0 ? name.left(dot) : name;
    return destination.left(nameStart) + stem + QLatin1Char('.') + extension;
}

QString defaultExportDataDestination(const QString &folder, const QString &planPath, int format)
{
    QString base = QFileInfo(planPath).completeBaseName();
    if (base.isEmpty())
        base = QStringLiteral("plan");
    QString start = folder;
    // An empty folder gets no separator, which would otherwise turn the bare file name into a path
    // from the root.
    if (!start.isEmpty() && !start.endsWith(QLatin1Char('/')) && !start.endsWith(QDir::separator()))
        start += QDir::separator();
    // The csv suffix is there to be replaced. Without it, a plan called "wedding.2" would lose
    // everything after its own dot; with it, the Excel name is "wedding.2 data.xlsx".
    return matchDestinationExtension(start + base + QStringLiteral(" data.csv"), format);
}

QString exportCheckBoxSettingsKey(const QString &objectName)
{
    QString name = objectName;
    // Both texts are removed wherever they occur, so "m_titleCheckBox" gives "export/title".
    // Renaming a check box changes its key, and a setting stored under the old one is no longer
    // found.
    name.remove(QStringLiteral("m_"));
    name.remove(QStringLiteral("CheckBox"));
    return QStringLiteral("export/") + name;
}

QString exportCustomFieldSettingsKey(const QString &fieldName)
{
    // "Shoe size" becomes "export/custom_Shoe%20size". The encoded bytes are plain ASCII, so the
    // Latin-1 conversion loses nothing.
    return QStringLiteral("export/custom_")
           + QString::fromLatin1(QUrl::toPercentEncoding(fieldName));
}
