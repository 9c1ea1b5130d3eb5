/*
 * Turns the edited rows of the custom field list into new fields and new guest values, then writes
 * them to the plan. checkRows reports the first problem as a text for the user, rebuild works out
 * the outcome without changing the document, and apply writes it. A row's index is the old slot
 * its values come from, and this ties rows, fields and values together. Values are matched to
 * guests by position, so the guest list must stay the same between rebuild and apply.
 */
#include "mncustomfieldsedit.h"

#include "mncustomfieldnames.h"
#include "mncustomvalues.h"
#include "mndocument.h"
#include "mnguest.h"
#include "mnvisualizationcolours.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

QString fieldsTr(const char *text)
{
    return QCoreApplication::translate("MNCustomFieldsDlgImpl", text);
}

QString checkSelectionValues(const MNCustomFieldRow &row, int rowNumber)
{
    // An empty list passes this loop and is caught by the count below.
    for (const QString &value : row.allowedValues) {
        if (value.trimmed().isEmpty())
            return fieldsTr("Allowed selection values must not be empty at row %1.").arg(rowNumber);
        if (value.size() > MNCustomFieldsEdit::MaxSelectionValueLength)
            return fieldsTr("Allowed selection values must not be longer than %1 characters at row "
                            "%2.")
                    .arg(MNCustomFieldsEdit::MaxSelectionValueLength)
                    .arg(rowNumber);
    }
    if (row.allowedValues.size() < 2)
        return fieldsTr("The custom field in row %1 must have at least 2 allowed selection values "
                        "separated by commas.")
                       .arg(rowNumber)
                + QLatin1Char('\n') + fieldsTr("e.g. option1,option2.");
    // A copy is sorted because guests store positions in the row's own order. Sorting puts equal
    // values side by side, so comparing neighbours finds each duplicate. The comparison is exact:
    // "Red" and "red" may both stand.
    QStringList sorted = row.allowedValues;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i + 1 < sorted.size(); ++i) {
        if (sorted.at(i) == sorted.at(i + 1))
            return fieldsTr("The custom field in row %1 has duplicate allowed value '%2'.")
                    .arg(rowNumber)
                    .arg(sorted.at(i));
    }
    return QString();
}

// Everything the list edits, defaults of every type included.
bool sameDefinition(const MNCustomGuestField &a, const MNCustomGuestField &b)
{
    // Defaults are compared by their text, so a number 1 and a string "1" count as the same
    // default.
    return a == b && a.id() == b.id() && a.allowedValues() == b.allowedValues()
            && a.defaultValue().toString() == b.defaultValue().toString();
}

} // namespace

namespace MNCustomFieldsEdit {

// Returns at the first problem, with rows counted from 1 in the message, and an empty text when
// there is none. The duplicate check runs last, once each row has passed on its own.
QString checkRows(const QList<MNCustomFieldRow> &rows, const QStringList &builtInNames)
{
    QSet<QString> builtIn;
    // Lower case on both sides, so "meal" is refused where "Meal" is built in.
    for (const QString &name : builtInNames)
        builtIn.insert(name.toLower());

    QStringList names;
    for (int i = 0; i < rows.size(); ++i) {
        const MNCustomFieldRow &row = rows.at(i);
        const QString name = row.name.trimmed();
        if (name.isEmpty())
            return fieldsTr("The custom field in row %1 must have a name.").arg(i + 1);
        if (builtIn.contains(name.toLower()))
            return fieldsTr("The custom field '%1' in row %2 has the same name as a built-in "
                            "property.")
                    .arg(name)
                    .arg(i + 1);
        if (row.type == MNGuestProperty::Selection) {
            const QString problem = checkSelectionValues(row, i + 1);
            if (!problem.isEmpty())
                return problem;
        }
        names.append(name);
    }

    // Names that differ only in case end up next to each other. The sort is stable, so for "Diet"
    // and then "diet" the message names "Diet", the one in the earlier row.
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    for (int i = 0; i + 1 < names.size(); ++i) {
        if (names.at(i).compare(names.at(i + 1), Qt::CaseInsensitive) == 0)
            return fieldsTr("Two or more custom fields have the same name '%1' (custom field names "
                            "are "
                            "not case sensitive).")
                    .arg(names.at(i));
    }
    return QString();
}

QList<QVariant> rebuildValues(const QList<QVariant> &oldValues, int oldFieldCount,
                              const QList<MNCustomFieldRow> &rows)
{
    // With no field left all values go, including those past the old fields.
    if (rows.isEmpty())
        return {};
    QHash<int, const MNCustomFieldRow *> rowOfIndex;
    int highest = -1;
    for (const MNCustomFieldRow &row : rows) {
        rowOfIndex.insert(row.index, &row);
        highest = std::max(highest, row.index);
    }
    // The old field count matters when the last field was deleted: with 3 old fields and rows for
    // 0 and 1, the highest index alone would give 2 and slot 2 would pass for a value beyond the
    // fields. With 3 slots it is dropped, and only values from slot 3 on are kept.
    const int slotCount = std::max(highest + 1, oldFieldCount);

    QList<QVariant> values;
    values.reserve(std::max<qsizetype>(slotCount, oldValues.size()));
    // Surviving slots in index order; a missing value takes its row's default.
    QHash<int, int> newSlot;
    // For values a, b, c and rows with the indexes 0, 2 and a new 3, the result is a, c and the
    // new row's default, and newSlot maps 0 to 0, 2 to 1 and 3 to 2.
    for (int i = 0; i < slotCount; ++i) {
        const MNCustomFieldRow *row = rowOfIndex.value(i);
        if (!row)
            continue;
        newSlot.insert(i, int(values.size()));
        values.append(i < oldValues.size() ? oldValues.at(i) : row->defaultValue);
    }
    // Values past every field belong to none; they are kept as they were.
    for (qsizetype i = slotCount; i < oldValues.size(); ++i)
        values.append(oldValues.at(i));

    // Selection values are positions: one past a shortened list takes the last.
    for (const MNCustomFieldRow &row : rows) {
        if (row.type != MNGuestProperty::Selection || row.allowedValues.isEmpty())
            continue;
        // The row's index is the slot before the edit, so the value is reached through newSlot;
        // after a deletion the two differ.
        QVariant &value = values[newSlot.value(row.index)];
        if (!value.isValid() || value.toString().isEmpty())
            continue;
        const int count = int(row.allowedValues.size());
        // Only the range is looked at: with two choices left, a stored 3 becomes 1, and a stored 1
        // stays 1 whatever that choice now reads.
        if (value.toInt() >= count)
            value = QVariant(count - 1);
    }
    return values;
}

// The rows are taken as they come, without a call to checkRows. Fields are returned in row order,
// while each field's id tells which value slot is its own.
Result rebuild(const MNDocument &document, const QList<MNCustomFieldRow> &rows)
{
    Result result;
    const QList<MNCustomGuestField> &old = document.customFields();
    const int oldCount = int(old.size());
    QHash<int, const MNCustomGuestField *> oldOfIndex;
    for (const MNCustomGuestField &field : old)
        oldOfIndex.insert(field.id(), &field);

    // New indexes are the ranks of the surviving ones, so they stay contiguous.
    QList<int> held;
    for (const MNCustomFieldRow &row : rows)
        held.append(row.index);
    std::sort(held.begin(), held.end());

    for (const MNCustomFieldRow &row : rows) {
        const QStringList allowed =
                row.type == MNGuestProperty::Selection ? row.allowedValues : QStringList();
        // The rank is the number of held indexes below this one: of 0, 2 and 5, the row with 5
        // gets 2. rebuildValues closes the gaps in the same order, so the id matches the slot of
        // the field's values. This needs the indexes to be distinct.
        const int rank =
                int(std::lower_bound(held.cbegin(), held.cend(), row.index) - held.cbegin());
        MNCustomGuestField field(row.type, row.name, allowed, row.defaultValue, row.notes, 1.0,
                                 rank);
        // A row whose index matches an old field's id is that field edited. It takes over what the
        // row does not carry; above all the identity, without which followCustomFieldEdit would
        // treat the field as deleted. A new field keeps the weighting 1.0 given above.
        if (const MNCustomGuestField *before = oldOfIndex.value(row.index)) {
            field.setIdentity(before->identity());
            field.setWeighting(before->weighting());
            if (field.supportsAffinities())
                field.copyAffinities(*before);
            // The comparison minds letter case, so a change from "diet" to "Diet" is a rename too.
            if (before->name() != field.name())
                result.renames.append({ before->name(), field.name() });
        }
        result.fields.append(field);
    }

    bool unchanged = result.fields.size() == old.size();
    // Fields are compared place by place, so reordered rows count as a change. Testing unchanged
    // first also keeps at(i) in range when the two lists differ in length.
    for (qsizetype i = 0; unchanged && i < old.size(); ++i)
        unchanged = sameDefinition(result.fields.at(i), old.at(i));

    const QList<MNGuest *> guests = document.guestList();
    result.values.reserve(guests.size());
    for (const MNGuest *guest : guests) {
        const QList<QVariant> oldValues = MNCustomValueSlots::of(*guest);
        QList<QVariant> values = rebuildValues(oldValues, oldCount, rows);
        // Equal definitions are not enough: filling in a missing value with its default, or
        // pulling a selection back into range, changes the plan as well.
        if (unchanged && values != oldValues)
            unchanged = false;
        result.values.append(std::move(values));
    }
    result.unchanged = unchanged;
    return result;
}

void apply(MNDocument &document, const Result &result)
{
    const QList<MNGuest *> guests = document.guestList();
    // Asked before anything is written, so these are the guests whose display name is the default
    // under the old fields and values.
    const QList<MNGuest *> renameGuests = document.guestsWithDefaultDisplayName();
    // Stops at the shorter of the two lists; a guest without an entry in the result keeps their
    // values.
    for (qsizetype i = 0; i < guests.size() && i < result.values.size(); ++i)
        MNCustomValueSlots::set(*guests.at(i), result.values.at(i));

    if (!result.renames.isEmpty()) {
        // The colours are edited in a local copy, which takes effect only when it is set back
        // below.
        MNVisualizationColours colours = document.visualizationColours();
        for (const auto &rename : result.renames)
            colours.copyEntry(rename.first, rename.second);
        document.setVisualizationColours(colours);
        document.renameStationeryFields(result.renames);
    }
    // While the plan still holds the old fields, so each is known by identity.
    followCustomFieldEdit(document, result.fields);
    // Rescores itself when the old or new fields carry proximities, the only
    // way custom values reach the score.
    document.setCustomFields(result.fields, renameGuests, true);
    // These follow setCustomFields so that they work on the plan with its new fields.
    document.removeStaleStationeryColourSpots();
    document.updateVisualizationColours(false);
    document.noteOutsideChange();
}

} // namespace MNCustomFieldsEdit
