#include "mnimportfields.h"

#include "mnguest.h"

#include <QCoreApplication>

#include <array>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("MNImportFields", text);
}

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

const std::array<const char *, 5> proximityKeys { "nextto", "nearto", "nearnotnextto", "notnextto",
                                                  "notnearto" };
// The proximity levels of fields 36 to 40.
const std::array<int, 5> proximityLevels { 0, 1, 5, 3, 4 };

bool isSingleColumnField(int field)
{
    return (field >= MNImportField::GuestImage && field <= MNImportField::Group)
            || (field >= MNImportField::GroupAddress1 && field <= MNImportField::ImportThisRow)
            || field == MNImportField::Unnamed;
}

} // namespace

QString importFieldLabel(int field)
{
    if (field < 0 || field >= MNImportField::Count)
        return QString();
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
    for (int field = 1; field < MNImportField::Count; ++field)
        keys.insert(importFieldKey(field), field);
    return keys;
}

QString customFieldKey(const QString &fieldName)
{
    return QStringLiteral("custom_") + fieldName;
}

QString newCustomFieldLabel()
{
    return tr("<custom field>");
}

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
    return field < labels.size() ? customFieldKey(labels.at(field)) : QString();
}

QString importMappingProblem(const QList<int> &columnFields)
{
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
