// The guest properties a source column can be mapped to: numbers (the index
// in every column's combo), keys (as saved mappings store them) and texts.
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace MNImportField {
enum : int {
    Ignore = 0,
    Title = 1,
    FirstName = 2,
    LastName = 3,
    Suffix = 4,
    FullName = 5,
    Meal = 6,
    GuestImage = 17,
    NumGuests = 18,
    NumInGroup = 19,
    Group = 20,
    GroupNotes = 21,
    GroupAddress1 = 22,
    GroupEmail = 31,
    ImportThisRow = 32,
    Id = 33,
    Table = 34,
    Seat = 35,
    NextTo = 36,
    NotNearTo = 40,
    // A guest known only by a display name, as a party's unnamed extra
    // guests are ("Tanaka guest"): the data export writes it.
    Unnamed = 41,
    // The number of built-in fields; custom fields follow.
    Count = 42
};
}

// The combo text of a built-in field; empty outside 0 to 41.
QString importFieldLabel(int field);
// The saved-mapping key of a built-in field; empty for "<ignore>" and
// outside 1 to 41.
QString importFieldKey(int field);
// Key to number for fields 1 to 41.
QMap<QString, int> importFieldKeys();
// "custom_" and the field's name.
QString customFieldKey(const QString &fieldName);
// The texts every combo offers: the built-in fields, the custom fields
// named, then "<custom field>".
QStringList importFieldLabels(const QStringList &customFieldNames);
QString newCustomFieldLabel();

// The fields that choosing field in one column takes away from every other
// column: itself when only one column may carry it, and its counterpart
// among "Num. guests" and "Num. in group".
QList<int> fieldsClearedByChoice(int field);

// Key lookups over the offered texts (custom fields by "custom_" + name);
// unknown keys give 0, numbers without a key an empty text.
int fieldNumberForKey(const QString &key, const QStringList &labels);
QString fieldKeyForNumber(int field, const QStringList &labels);

// Next's check of the chosen fields, one per column: the message that
// refuses them, or empty when they can be imported.
QString importMappingProblem(const QList<int> &columnFields);

// The data export's heading of an import key ("first_name": "first name",
// "address1": "group address1", "custom_Side": "Side"); empty for a key the
// export has no column for.
QString exportHeadingOfImportKey(const QString &key);

// Whether a mapping is one of a data export: it reads every column the
// export can write ("Data export, all fields").
bool isDataExportMapping(const QStringList &mappingColumns);

// A source whose header row differs from the data export's layout a
// mapping of a data export expects (other fields ticked, custom fields
// between): the columns matched by their headings instead.
struct MNExportHeadingMatch
{
    // False when the mapping is not one of a data export, there are no
    // headers, or they are where it expects them: then it applies by
    // position.
    bool byHeading = false;
    // A key per source column, empty for none.
    QStringList columns;
    // The headings of the columns left for the user to map: neither a
    // heading the mapping reads, a custom field of the plan nor one of a
    // field the export derives.
    QStringList leftOver;
};
MNExportHeadingMatch matchExportHeadings(const QStringList &mappingColumns,
                                         const QStringList &headers,
                                         const QStringList &customFieldNames);
