/*
 * Translates between the numbers of import fields, their labels and their keys, checks a choice of
 * fields, and fits a mapping to the headings of a data file. Number 0 means ignore, numbers below
 * MNImportField::Count are built in, and those from there on are custom fields, told by their
 * position in the list importFieldLabels builds; fieldNumberForKey and fieldKeyForNumber need that
 * same list. matchExportHeadings uses the heading table twice, to recognise an export mapping and
 * to find a key for each heading. The tables do not change once made.
 */
#include "mnimportfields.h"

#include "mnguest.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>

namespace {

// The context must be the one in the QT_TRANSLATE_NOOP marks below; under another, no translation
// is found and the English text comes back.
QString tr(const char *text)
{
    return QCoreApplication::translate("MNImportFields", text);
}

// One built-in field, whose position in fieldTexts is its number: "meal" at index 6 is field 6.
// The text is the untranslated source, only marked for the translation tools; importFieldLabel
// translates it when asked.
struct FieldText
{
    const char *key;
    const char *text;
};

// 36 to 40 take the proximity names.
const std::array<FieldText, 36> fieldTexts { {
        { "", QT_TRANSLATE_NOOP("MNImportFields", "<ignore>") },
        { "title", QT_TRANSLATE_NOOP("MNImportFields", "Title(s)") },
        { "first_name", QT_TRANSLATE_NOOP("MNImportFields", "First name(s)") },
        { "last_name", QT_TRANSLATE_NOOP("MNImportFields", "Last name(s)") },
        { "suffix", QT_TRANSLATE_NOOP("MNImportFields", "Suffix(es)") },
        { "display_name", QT_TRANSLATE_NOOP("MNImportFields", "Full name(s)") },
        { "meal", QT_TRANSLATE_NOOP("MNImportFields", "Meal") },
        { "gender", QT_TRANSLATE_NOOP("MNImportFields", "Gender") },
        { "age", QT_TRANSLATE_NOOP("MNImportFields", "Age") },
        { "special", QT_TRANSLATE_NOOP("MNImportFields", "Special req.") },
        { "guest_work_phone", QT_TRANSLATE_NOOP("MNImportFields", "Work phone") },
        { "guest_home_phone", QT_TRANSLATE_NOOP("MNImportFields", "Home phone") },
        { "guest_mobile_phone", QT_TRANSLATE_NOOP("MNImportFields", "Mobile phone") },
        { "guest_email", QT_TRANSLATE_NOOP("MNImportFields", "Email") },
        { "notes", QT_TRANSLATE_NOOP("MNImportFields", "Notes") },
        { "vip", QT_TRANSLATE_NOOP("MNImportFields", "VIP") },
        { "accepted", QT_TRANSLATE_NOOP("MNImportFields", "RSVP") },
        { "icon", QT_TRANSLATE_NOOP("MNImportFields", "Guest image") },
        { "num_guests", QT_TRANSLATE_NOOP("MNImportFields", "Num. guests") },
        { "num_in_group", QT_TRANSLATE_NOOP("MNImportFields", "Num. in group") },
        { "group_name", QT_TRANSLATE_NOOP("MNImportFields", "Group") },
        { "group_notes", QT_TRANSLATE_NOOP("MNImportFields", "Group notes") },
        { "address1", QT_TRANSLATE_NOOP("MNImportFields", "Group address1") },
        { "address2", QT_TRANSLATE_NOOP("MNImportFields", "Group address2") },
        { "city", QT_TRANSLATE_NOOP("MNImportFields", "Group town/city") },
        { "state", QT_TRANSLATE_NOOP("MNImportFields", "Group county/state") },
        { "zip", QT_TRANSLATE_NOOP("MNImportFields", "Group postcode/ZIP") },
        { "country", QT_TRANSLATE_NOOP("MNImportFields", "Group country") },
        { "work_phone", QT_TRANSLATE_NOOP("MNImportFields", "Group work phone") },
        { "home_phone", QT_TRANSLATE_NOOP("MNImportFields", "Group home phone") },
        { "mobile_phone", QT_TRANSLATE_NOOP("MNImportFields", "Group mobile") },
        { "email", QT_TRANSLATE_NOOP("MNImportFields", "Group email") },
        { "import_this_row", QT_TRANSLATE_NOOP("MNImportFields", "Import this row Y/N?") },
        { "id", QT_TRANSLATE_NOOP("MNImportFields", "ID") },
        { "table", QT_TRANSLATE_NOOP("MNImportFields", "Table/Row name") },
        { "seat", QT_TRANSLATE_NOOP("MNImportFields", "Seat number") },
} };

// Parallel to proximityLevels and in field order: field 38 is index 2, the key "nearnotnextto"
// with level 5. A change of order must be made in both.
const std::array<const char *, 5> proximityKeys { "nextto", "nearto", "nearnotnextto", "notnextto",
                                                  "notnearto" };
// The proximity levels of fields 36 to 40.
const std::array<int, 5> proximityLevels { 0, 1, 5, 3, 4 };

// Both ranges include their ends and follow the numbering, so a field numbered in between falls
// under the rule by itself. In the order of fieldTexts, group notes lies between the two ranges
// and is not covered.
bool isSingleColumnField(int field)
{
    return (field >= MNImportField::GuestImage && field <= MNImportField::Group)
            || (field >= MNImportField::GroupAddress1 && field <= MNImportField::ImportThisRow)
            || field == MNImportField::Unnamed;
}

} // namespace

QString importFieldLabel(int field)
{
    // Number 0 passes and gives "<ignore>"; a number outside the built-in range, such as a custom
    // field's, gives an empty text.
    if (field < 0 || field >= MNImportField::Count)
        return QString();
    // Must be tested before the proximity range, for Unnamed has no entry to index in either
    // table.
    if (field == MNImportField::Unnamed)
        return tr("Unnamed guest Y/N?");
    if (field >= MNImportField::NextTo)
        return MNGuest::proximityName(proximityLevels[size_t(field - MNImportField::NextTo)]);
    return tr(fieldTexts[size_t(field)].text);
}

QString importFieldKey(int field)
{
    if (field <= 0 || field >= MNImportField::Count)
        return QString();
    if (field == MNImportField::Unnamed)
        return QStringLiteral("unnamed_guest");
    if (field >= MNImportField::NextTo)
        return QString::fromLatin1(proximityKeys[size_t(field - MNImportField::NextTo)]);
    return QString::fromLatin1(fieldTexts[size_t(field)].key);
}

QMap<QString, int> importFieldKeys()
{
    QMap<QString, int> keys;
    // Starts at 1 so that ignore gets no entry. The keys must differ from one another, for insert
    // would replace the earlier number.
    for (int field = 1; field < MNImportField::Count; ++field)
        keys.insert(importFieldKey(field), field);
    return keys;
}

// The prefix keeps a custom field named "meal" apart from the built-in one: "custom_meal" against
// "meal".
QString customFieldKey(const QString &fieldName)
{
    return QStringLiteral("custom_") + fieldName;
}

QString newCustomFieldLabel()
{
    return tr("<custom field>");
}

// A label's position is its field number, so the order is fixed: built-in labels, then custom
// names from Count on. Two custom names stand at Count and Count + 1, and the entry for a new
// field at Count + 2.
QStringList importFieldLabels(const QStringList &customFieldNames)
{
    QStringList labels;
    labels.reserve(MNImportField::Count + customFieldNames.size() + 1);
    for (int field = 0; field < MNImportField::Count; ++field)
        labels.append(importFieldLabel(field));
    labels.append(customFieldNames);
    labels.append(newCustomFieldLabel());
    return labels;
}

QList<int> fieldsClearedByChoice(int field)
{
    // Holds the field itself if it is a single-column one, and for either of the two guest counts
    // the other as well. NumGuests gives NumGuests and NumInGroup, Group only itself, and
    // FirstName nothing.
    QList<int> cleared;
    if (isSingleColumnField(field))
        cleared.append(field);
    if (field == MNImportField::NumGuests)
        cleared.append(MNImportField::NumInGroup);
    else if (field == MNImportField::NumInGroup)
        cleared.append(MNImportField::NumGuests);
    return cleared;
}

int fieldNumberForKey(const QString &key, const QStringList &labels)
{
    static const QMap<QString, int> keys = importFieldKeys();
    const int field = keys.value(key, 0);
    if (field > 0)
        return field;
    // Built-in keys have been tried by now. The index is the field number, so the walk covers the
    // whole list; the first match counts, and a key found nowhere becomes 0, ignore.
    for (int i = 0; i < labels.size(); ++i) {
        if (customFieldKey(labels.at(i)) == key)
            return i;
    }
    return 0;
}

QString fieldKeyForNumber(int field, const QStringList &labels)
{
    if (field <= 0)
        return QString();
    if (field < MNImportField::Count)
        return importFieldKey(field);
    // labels must be the list the number was chosen from; a number past its end gives an empty
    // key.
    return field < labels.size() ? customFieldKey(labels.at(field)) : QString();
}

QString importMappingProblem(const QList<int> &columnFields)
{
    // One name column is enough. Only the first problem is told, a missing name before a seat
    // without a table, and an empty answer means there is none.
    const bool name = columnFields.contains(MNImportField::FirstName)
            || columnFields.contains(MNImportField::LastName)
            || columnFields.contains(MNImportField::FullName);
    if (!name)
        return tr("You must import at least a full name, first name or last name.\n"
                  "Choose the appropriate guest property for each column using the drop-down "
                  "boxes with red text.");
    if (columnFields.contains(MNImportField::Seat) && !columnFields.contains(MNImportField::Table))
        return tr("If you want to import the seat number, you must also import the table name.");
    return QString();
}

namespace {

// The data export's headings, by import key; its derived columns (table
// section, member names...) have no key: the import makes them itself.
const QMap<QString, QString> &exportHeadingsByImportKey()
{
    // Made on the first call and then shared by reference. Fields without a heading here, such as
    // "icon", "num_guests" and "import_this_row", are not asked for by isDataExportMapping.
    static const QMap<QString, QString> headings = [] {
        QMap<QString, QString> map{
                {QStringLiteral("title"), QStringLiteral("title")},
                {QStringLiteral("first_name"), QStringLiteral("first name")},
                {QStringLiteral("last_name"), QStringLiteral("last name")},
                {QStringLiteral("suffix"), QStringLiteral("suffix")},
                {QStringLiteral("display_name"), QStringLiteral("display name")},
                {QStringLiteral("unnamed_guest"), QStringLiteral("unnamed guest")},
                {QStringLiteral("gender"), QStringLiteral("gender")},
                {QStringLiteral("age"), QStringLiteral("age")},
                {QStringLiteral("meal"), QStringLiteral("meal")},
                {QStringLiteral("special"), QStringLiteral("special req.")},
                {QStringLiteral("guest_work_phone"), QStringLiteral("work phone")},
                {QStringLiteral("guest_home_phone"), QStringLiteral("home phone")},
                {QStringLiteral("guest_mobile_phone"), QStringLiteral("mobile")},
                {QStringLiteral("guest_email"), QStringLiteral("email")},
                {QStringLiteral("notes"), QStringLiteral("guest notes")},
                {QStringLiteral("vip"), QStringLiteral("VIP")},
                {QStringLiteral("accepted"), QStringLiteral("RSVP")},
                {QStringLiteral("table"), QStringLiteral("table")},
                {QStringLiteral("seat"), QStringLiteral("seat")},
                {QStringLiteral("id"), QStringLiteral("ID")},
                {QStringLiteral("group_name"), QStringLiteral("group name")},
                {QStringLiteral("address1"), QStringLiteral("group address1")},
                {QStringLiteral("address2"), QStringLiteral("group address2")},
                {QStringLiteral("city"), QStringLiteral("group town/city")},
                {QStringLiteral("state"), QStringLiteral("group county/state")},
                {QStringLiteral("zip"), QStringLiteral("group postcode/zip")},
                {QStringLiteral("country"), QStringLiteral("group country")},
                {QStringLiteral("work_phone"), QStringLiteral("group work phone")},
                {QStringLiteral("home_phone"), QStringLiteral("group home phone")},
                {QStringLiteral("mobile_phone"), QStringLiteral("group mobile")},
                {QStringLiteral("email"), QStringLiteral("group email")},
                {QStringLiteral("group_notes"), QStringLiteral("group notes")}};
        // Uses the same levels and the same call as importFieldLabel, so a proximity column is
        // headed by the field's label.
        for (size_t i = 0; i < proximityKeys.size(); ++i)
            map.insert(QString::fromLatin1(proximityKeys[i]),
                       MNGuest::proximityName(proximityLevels[i]));
        return map;
    }();
    return headings;
}

// Columns the export writes that no import field reads.
bool isDerivedExportHeading(const QString &heading)
{
    static const QStringList derived{
            QStringLiteral("table section"), QStringLiteral("table notes"),
            QStringLiteral("number of members"), QStringLiteral("informal names"),
            QStringLiteral("formal names"), QStringLiteral("display names"),
            QStringLiteral("group table(s)"), QStringLiteral("group table section(s)")};
    // matchExportHeadings drops these columns quietly instead of listing them as left over.
    return derived.contains(heading, Qt::CaseInsensitive);
}

} // namespace

QString exportHeadingOfImportKey(const QString &key)
{
    // The bare prefix comes from customFieldKey itself, so the two stay in step: "custom_Diet"
    // gives "Diet". A key the table does not know gives an empty heading.
    const QString prefix = customFieldKey(QString());
    if (key.startsWith(prefix))
        return key.mid(prefix.size());
    return exportHeadingsByImportKey().value(key);
}

bool isDataExportMapping(const QStringList &mappingColumns)
{
    // It reads every column the export can write.
    const QMap<QString, QString> &headings = exportHeadingsByImportKey();
    // The order of the columns and any further ones do not matter, but a single missing key is
    // enough to say no.
    for (auto it = headings.cbegin(); it != headings.cend(); ++it) {
        if (!mappingColumns.contains(it.key()))
            return false;
    }
    return true;
}

MNExportHeadingMatch matchExportHeadings(const QStringList &mappingColumns,
                                         const QStringList &headers,
                                         const QStringList &customFieldNames)
{
    // Goes back with no keys filled in when there are no headers, when the mapping does not read
    // the whole export, or when each mapped heading is already in its place.
    MNExportHeadingMatch match;
    if (headers.isEmpty() || !isDataExportMapping(mappingColumns))
        return match;
    bool same = true;
    for (int column = 0; column < mappingColumns.size() && same; ++column) {
        const QString &key = mappingColumns.at(column);
        if (key.isEmpty())
            continue;
        // Fewer headers than mapped columns count as a difference, while headers beyond the
        // mapping are not looked at. Columns without a key were skipped above, so their headings
        // may be anything.
        if (column >= headers.size()
            || headers.at(column).trimmed().compare(exportHeadingOfImportKey(key),
                                                    Qt::CaseInsensitive)
                    != 0)
            same = false;
    }
    if (same)
        return match;
    // Each column by its heading: one the mapping reads, a custom field of
    // the plan, or one left for the user (none left to position).
    match.byHeading = true;
    // The keys still free. Each entry is handed out once: with "table" mapped once and two columns
    // headed "Table", the first gets the key and the second goes to leftOver, unless a custom
    // field has that name.
    QStringList unused = mappingColumns;
    unused.removeAll(QString());
    for (const QString &header : headers) {
        const QString heading = header.trimmed();
        QString key;
        for (const QString &candidate : std::as_const(unused)) {
            if (exportHeadingOfImportKey(candidate).compare(heading, Qt::CaseInsensitive) == 0) {
                key = candidate;
                break;
            }
        }
        // Custom fields by their names, as the export heads them.
        if (key.isEmpty() && customFieldNames.contains(heading))
            key = customFieldKey(heading);
        if (!key.isEmpty()) {
            unused.removeOne(key);
        } else if (!heading.isEmpty() && !isDerivedExportHeading(heading)) {
            match.leftOver << heading;
        }
        // One entry per header, empty when nothing matched, so columns keeps the positions of the
        // file: the headings "first name", "title" give "first_name", "title".
        match.columns << key;
    }
    return match;
}
