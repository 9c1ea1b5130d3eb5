// The editing rules of the custom-field list: the checks of an edited list
// and the rebuild of the plan's fields and every guest's values from it.
// Fields are matched with the plan's by their index (the slot of their value
// in every guest), never by their place in the list.
#pragma once

#include "mnguestproperty.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class MNDocument;

// One row of the edited list, as the user left it.
struct MNCustomFieldRow
{
    int type = MNGuestProperty::YesNo;
    QString name;
    QStringList allowedValues;
    QVariant defaultValue;
    QString notes;
    int index = 0;
};

namespace MNCustomFieldsEdit {

constexpr int MaxNameLength = 20;
constexpr int MaxSelectionValueLength = 30;
constexpr int MaxFields = 100;

// The first problem of the rows, as the message to show; empty when the rows
// can be applied. builtInNames are the names of the built-in properties.
QString checkRows(const QList<MNCustomFieldRow> &rows, const QStringList &builtInNames);

// The plan's fields and values rebuilt from the rows; nothing is applied.
struct Result
{
    QList<MNCustomGuestField> fields;
    // One list per guest of the plan, in plan order.
    QList<QList<QVariant>> values;
    // Old and new names of the fields that were renamed.
    QList<QPair<QString, QString>> renames;
    // Nothing would change in the plan.
    bool unchanged = false;
};
Result rebuild(const MNDocument &document, const QList<MNCustomFieldRow> &rows);

// A guest's values after the rebuild: values of deleted indexes dropped,
// missing ones filled with the row defaults, Selection positions kept within
// their lists. heldIndexes are the rows' indexes in row order.
QList<QVariant> rebuildValues(const QList<QVariant> &oldValues, int oldFieldCount,
                              const QList<MNCustomFieldRow> &rows);

// Writes the result into the plan: values, fields (the guests that showed
// their default display name get the new one), visualisation colours of
// renamed fields and the stationery colour spots of renamed or deleted fields,
// the fields named in stationery texts, seat-label formats and the hidden
// check-in details (followCustomFieldEdit),
// the score (through the fields' proximities) and the
// needs-saving flag.
void apply(MNDocument &document, const Result &result);

} // namespace MNCustomFieldsEdit
