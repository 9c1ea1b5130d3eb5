// Guest and group data export: the field catalogue, the records of the
// ticked fields and their CSV, delimited-text and spreadsheet forms.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class MNDocument;
class MNGroup;
class MNGuest;

// The built-in fields, in output order (the custom fields follow Proximity).
enum class MNExportField {
    Title,
    FirstName,
    LastName,
    Suffix,
    DisplayName,
    // Whether the guest is one of a party's unnamed extra guests, known only
    // by the display name: an import needs it to make the same guest.
    UnnamedGuest,
    Gender,
    Age,
    Meal,
    Special,
    GuestContact,
    Notes,
    Vip,
    Rsvp,
    Table,
    TableSection,
    Seat,
    TableNotes,
    Id,
    Proximity,
    GroupName,
    NumMembers,
    MembersInformal,
    MembersFormal,
    MembersDisplay,
    GroupContact,
    GroupNotes,
    GroupTables,
    GroupTableSections,
    Count
};

// Whether the field belongs to the guest (else to the group).
bool isGuestExportField(MNExportField field);
// The field's heading or headings.
QStringList exportFieldHeadings(MNExportField field);

struct MNExportDataChoice
{
    enum RecordKind { PerGuest = 0, PerGroup = 1 };
    enum Format { Excel = 0, Excel97 = 1, Csv = 2, Delimited = 3 };

    int recordKind = PerGuest;
    // A guest filter code (MNGuest::Filter).
    int filter = 4;
    bool header = true;
    int format = Excel;
    // Delimited text; also what CSV's separators stand for when hidden.
    QString fieldSeparator = QStringLiteral(",");
    QString recordSeparator = QStringLiteral("\r\n");
    QVector<bool> fields = QVector<bool>(int(MNExportField::Count), false);
    // By custom-field index.
    QVector<bool> customFields;

    bool has(MNExportField field) const { return fields.value(int(field)); }
    void set(MNExportField field, bool on) { fields[int(field)] = on; }
};

// Builds the records of a choice. Group texts that take a walk over the
// members are kept per group for the builder's life: the plan must not
// change meanwhile.
class MNExportDataRecords
{
public:
    explicit MNExportDataRecords(const MNDocument *document);

    void setChoice(const MNExportDataChoice &choice);
    const MNExportDataChoice &choice() const { return m_choice; }

    QStringList headerRecord() const;
    // A guest without a group still gives one (empty) value per group
    // heading, so the columns stay aligned.
    QStringList guestRecord(const MNGuest *guest);
    QStringList groupRecord(const MNGroup *group);
    // A negative limit means none; more (optional) tells whether records
    // were left out. The header comes first when on and does not count.
    QList<QStringList> tableRecords(int limit, bool *more = nullptr);
    QString textRecords(int limit, bool *more = nullptr);

    // One line each, its record separator included. CSV quotes every value,
    // headings too.
    QString headerLine() const;
    QString recordLine(const QStringList &values) const;
    // Delimited text: separators removed from, or turned into blanks in,
    // each value.
    void cleanDelimitedValues(QStringList &values) const;

    // The guests or groups of the choice, in output order.
    QList<const MNGuest *> exportedGuests() const;
    QList<const MNGroup *> exportedGroups() const;

private:
    int groupValueCount() const;
    QString proximityValue(const MNGuest *guest, int level) const;

    const MNDocument *m_document;
    MNExportDataChoice m_choice;
    // -1 not yet known.
    mutable int m_uniqueIds = -1;
    // Every guest's proximities, gathered in one walk of the plan's table.
    mutable QHash<const MNGuest *, QList<QPair<const MNGuest *, int>>> m_proximityIndex;
    mutable bool m_proximityIndexBuilt = false;
    QHash<const MNGroup *, QString> m_informalNamesCache;
    QHash<const MNGroup *, QString> m_formalNamesCache;
    QHash<const MNGroup *, QString> m_displayNamesCache;
    QHash<const MNGroup *, QStringList> m_groupContactCache;
};

// "xlsx", "xls", "csv", "txt"; empty for another code.
QString exportFormatExtension(int format);
// The destination with its file name's suffix made the format's; folders in
// the path are never touched.
QString matchDestinationExtension(const QString &destination, int format);
// The folder (ending in a separator), the plan file's complete base name
// ("plan" for none), " data." and the format's extension.
QString defaultExportDataDestination(const QString &folder, const QString &planPath, int format);
// The settings key of a field check box by its object name: "export/" and
// the name without "m_" and "CheckBox". A custom field's box is keyed by its
// field name percent-encoded, so names differing only in blanks, underscores
// or slashes keep keys of their own.
QString exportCheckBoxSettingsKey(const QString &objectName);
QString exportCustomFieldSettingsKey(const QString &fieldName);
