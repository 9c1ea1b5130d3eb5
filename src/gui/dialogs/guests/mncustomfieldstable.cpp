/*
 * Shows custom fields as rows of editors and reads the rows back as plain MNCustomFieldRow values.
 * The type of a row decides the rest: setField() writes the type cell first, resetValueCells()
 * places editors to suit it, setDefaultValueCell() fills in the default, and the readers branch on
 * the same type. A combo box in the type cell marks a new row, whose type can still change;
 * existing rows show fixed text. For a Selection row the default is a position in the allowed
 * values, so its combo is rebuilt whenever that list is edited.
 */
#include "mncustomfieldstable.h"

#include "mnguestproperty.h"
#include "mnmessages.h"
#include "mnsignalblocker.h"
#include "mntextlistedit.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QSpinBox>

#include <algorithm>
#include <limits>

namespace {

// Counted in hundredths, the limits are -2147483648 and 2147483647, the range of a signed 32-bit
// integer.
constexpr double MinCurrency = -21474836.48;
constexpr double MaxCurrency = 21474836.47;

// The pair "\r\n" is replaced first so that one line break gives one space: "a\r\nb" becomes "a
// b", where single replacements would leave two. Trimming comes last and also removes spaces made
// from breaks at the ends.
QString singleLineTrimmed(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text.trimmed();
}

// Reverses the join in placeAllowedValuesEditor(): "Red, Green,,Blue" gives Red, Green and Blue.
// As the comma separates, a value cannot contain one.
QStringList splitAllowedValues(const QString &text)
{
    QStringList values;
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &part : parts)
        values << singleLineTrimmed(part);
    return values;
}

} // namespace

MNCustomFieldsTable::MNCustomFieldsTable(QWidget *parent)
    : MNTableWidget(parent, 6, MNCustomFieldsEdit::MaxFields),
      m_newSelectionValues { QStringLiteral("Option1"), QStringLiteral("Option2") }
{
    // The names are listed in type order because fieldType() returns the combo position as the
    // type. That holds only while YesNo is 0 and the types up to Tags have no gaps.
    for (int type = MNGuestProperty::YesNo; type <= MNGuestProperty::Tags; ++type)
        m_typeNames << guestPropertyTypeName(type);
    setHorizontalHeaderLabels({ QString(), tr("Name"), tr("Type"), tr("Allowed values"),
                                tr("Default value"), tr("Notes") });
    // The hidden column carries the field's id as text, which fieldIndex() reads back.
    hideColumn(IndexColumn);
    // This call covers all columns, so it must come before the exceptions below or it would
    // override them.
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // A long list of values or defaults must not push Notes out of sight:
    // those two columns start at a set width the user can drag, and Notes
    // takes what is left.
    horizontalHeader()->setSectionResizeMode(AllowedColumn, QHeaderView::Interactive);
    horizontalHeader()->setSectionResizeMode(DefaultColumn, QHeaderView::Interactive);
    horizontalHeader()->setSectionResizeMode(NotesColumn, QHeaderView::Stretch);
    horizontalHeader()->setMinimumSectionSize(100);
    setColumnWidth(AllowedColumn, 200);
    setColumnWidth(DefaultColumn, 130);
    verticalHeader()->show();
    // Reports changes to cell items only. Editors placed as cell widgets have connections of their
    // own.
    connect(this, &QTableWidget::cellChanged, this, &MNCustomFieldsTable::onValueChanged);
}

MNCustomFieldsTable::~MNCustomFieldsTable() = default;

// The type cell must be written before the value cells, as setDefaultValueCell() asks fieldType()
// for the row. Signals stay blocked so that filling a row is not taken for an edit.
void MNCustomFieldsTable::setField(int row, const MNCustomGuestField &field, bool isNew)
{
    MNSignalBlocker blocker(this);
    setCellText(this, row, IndexColumn, QString::number(field.id()), false);
    setCellText(this, row, NameColumn, field.name(), true);
    // The combo is connected after its starting type is set, so that setting it does not reset the
    // value cells.
    if (isNew) {
        QComboBox *combo = setCellCombo(this, row, TypeColumn, m_typeNames, field.type());
        connect(combo, &QComboBox::currentIndexChanged, this,
                &MNCustomFieldsTable::onTypeComboChanged);
    } else {
        setCellText(this, row, TypeColumn, guestPropertyTypeName(field.type()), false);
    }
    resetValueCells(row, field.type());
    // resetValueCells() has just put in the values meant for new Selection rows; the field's own
    // list replaces them before the default is chosen.
    if (field.type() == MNGuestProperty::Selection)
        placeAllowedValuesEditor(row, field.allowedValues());
    setDefaultValueCell(row, field.defaultValue());
    setCellText(this, row, NotesColumn, field.notes(), true);
}

void MNCustomFieldsTable::setDefaultValueCell(int row, const QVariant &value)
{
    MNSignalBlocker blocker(this);
    switch (fieldType(row)) {
    case MNGuestProperty::YesNo:
        setCellCheckItem(this, row, DefaultColumn, value.toBool(), QString(), true);
        break;
    case MNGuestProperty::Number:
        // The whole int range: a stored default is never clamped.
        setCellSpin(this, row, DefaultColumn, value.toInt(), std::numeric_limits<int>::min(),
                    std::numeric_limits<int>::max());
        break;
    case MNGuestProperty::Currency:
        setCellDoubleSpin(this, row, DefaultColumn, value.toDouble(), MinCurrency, MaxCurrency, 2);
        break;
    case MNGuestProperty::Selection:
        // The stored default is a position, and a missing, empty or out-of-range one falls back to
        // the first choice: with three choices, 2 picks the third, while 5 and -1 pick the first.
        if (auto *combo = qobject_cast<QComboBox *>(cellWidget(row, DefaultColumn))) {
            MNSignalBlocker comboBlocker(combo);
            const int position = value.isValid() && !value.toString().isEmpty() ? value.toInt() : 0;
            combo->setCurrentIndex(position >= 0 && position < combo->count() ? position : 0);
        }
        break;
    default:
        setCellText(this, row, DefaultColumn, value.toString(), true);
        break;
    }
}

// Discards what the two value cells held and starts them afresh for the type. Except for
// Selection, the allowed values cell is a fixed hint that allowedValues() does not read.
void MNCustomFieldsTable::resetValueCells(int row, int type)
{
    MNSignalBlocker blocker(this);
    switch (type) {
    case MNGuestProperty::YesNo:
        setCellText(this, row, AllowedColumn, QStringLiteral("Yes,No"), false);
        setCellCheckItem(this, row, DefaultColumn, false, QString(), true);
        break;
    case MNGuestProperty::Number:
        setCellText(this, row, AllowedColumn, tr("<whole number>"), false);
        setCellSpin(this, row, DefaultColumn, 0, std::numeric_limits<int>::min(),
                    std::numeric_limits<int>::max());
        break;
    case MNGuestProperty::Currency:
        setCellText(this, row, AllowedColumn, tr("<decimal (2dp)>"), false);
        setCellDoubleSpin(this, row, DefaultColumn, 0.0, MinCurrency, MaxCurrency, 2);
        break;
    case MNGuestProperty::Selection:
        placeAllowedValuesEditor(row, m_newSelectionValues);
        break;
    case MNGuestProperty::Tags:
        setCellText(this, row, AllowedColumn, tr("<comma separated list>"), false);
        setCellText(this, row, DefaultColumn, QString(), true);
        break;
    default:
        setCellText(this, row, AllowedColumn, tr("<text>"), false);
        setCellText(this, row, DefaultColumn, QString(), true);
        break;
    }
}

// The editor and the default combo are filled from the same list, so their positions agree. The
// combo starts at the first value, or at -1 when the list is empty; a stored default has to be set
// afterwards.
void MNCustomFieldsTable::placeAllowedValuesEditor(int row, const QStringList &values)
{
    MNSignalBlocker blocker(this);
    MNTextListEdit *edit =
            setCellLineEdit(this, row, AllowedColumn, values.join(QLatin1Char(',')), true);
    connect(edit, &MNTextListEdit::textEdited, this, &MNCustomFieldsTable::onAllowedChanged);
    setCellCombo(this, row, DefaultColumn, values, values.isEmpty() ? -1 : 0);
}

// With ids 0, 1 and 2 loaded and the first new index 3, deleting the last row leaves 1 as the
// highest. The result is max(2, 3) = 3, so the new field is not mistaken for the deleted one.
int MNCustomFieldsTable::newIndex() const
{
    return std::max(highestIndex() + 1, m_firstNewIndex);
}

void MNCustomFieldsTable::add()
{
    // Taken before the row is appended, while the table holds only rows with an index.
    const int index = newIndex();
    MNTableWidget::add();
    setField(lastRow(),
             MNCustomGuestField(MNGuestProperty::YesNo, QString(), {}, QVariant(), QString(), 1.0,
                                index),
             true);
    scrollToItem(item(lastRow(), NameColumn));
    setFocus(Qt::OtherFocusReason);
    setCurrentCell(lastRow(), NameColumn);
    // setField() worked with signals blocked, so the change is announced here; the dialog then
    // updates its buttons and its modified state.
    emit contentChanged();
}

void MNCustomFieldsTable::appendField(int type, const QString &name, const QStringList &values,
                                      const QString &defaultText)
{
    // Also changes what comes later: a new row switched to Selection now starts with these values
    // instead of Option1 and Option2.
    m_newSelectionValues = values;
    const int index = newIndex();
    QVariant defaultValue;
    // defaultText counts for Selection only, where it becomes a position: "M" in S, M, L gives 1.
    // A text not in the list gives -1, which setDefaultValueCell() turns into the first choice.
    if (type == MNGuestProperty::Number)
        defaultValue = 0;
    else if (type == MNGuestProperty::Currency)
        defaultValue = 0.0;
    else if (type == MNGuestProperty::Selection)
        defaultValue = int(values.indexOf(defaultText));
    MNTableWidget::add();
    setField(lastRow(),
             MNCustomGuestField(type, name,
                                type == MNGuestProperty::Selection ? values : QStringList(),
                                defaultValue, QString(), 1.0, index),
             true);
    scrollToItem(item(lastRow(), NameColumn));
    setCurrentCell(lastRow(), NameColumn);
}

void MNCustomFieldsTable::appendAllowedValues(int row, const QStringList &values)
{
    if (fieldType(row) != MNGuestProperty::Selection || values.isEmpty())
        return;
    // Values go on the end, so existing ones keep their positions: A, B plus C leaves A at 0 and B
    // at 1. This bypasses refreshDefaultChoices(), so selectionsChanged() is not affected.
    placeAllowedValuesEditor(row, allowedValues(row) + values);
}

// Rows can be moved and deleted, so the row of an editor is looked up when its signal arrives
// instead of being stored with the connection. The result is -1 when no row holds the widget.
int MNCustomFieldsTable::rowOfCellWidget(const QObject *widget, int column) const
{
    for (int row = 0; row < rowCount(); ++row) {
        if (cellWidget(row, column) == widget)
            return row;
    }
    return -1;
}

bool MNCustomFieldsTable::isNewRow(int row) const
{
    return qobject_cast<QComboBox *>(cellWidget(row, TypeColumn)) != nullptr;
}

void MNCustomFieldsTable::onValueChanged(int row, int col)
{
    if (col == NameColumn) {
        const QString name = cellText(this, row, NameColumn).trimmed();
        if (name.size() > MNCustomFieldsEdit::MaxNameLength) {
            {
                // Without the blocker, setting the shortened name would call this slot again.
                MNSignalBlocker blocker(this);
                item(row, NameColumn)->setText(name.left(MNCustomFieldsEdit::MaxNameLength));
            }
            showWarningMessage(tr("The maximum length of custom field name is %1 characters.")
                                       .arg(MNCustomFieldsEdit::MaxNameLength),
                               tr("OK"));
        }
    } else if (col == TypeColumn) {
        resetValueCells(row, fieldType(row));
    } else if (col == AllowedColumn && fieldType(row) == MNGuestProperty::Selection) {
        refreshDefaultChoices(row);
    }
}

// sender() is valid only in a slot run by a signal, so this cannot be called directly.
void MNCustomFieldsTable::onTypeComboChanged()
{
    const int row = rowOfCellWidget(sender(), TypeColumn);
    if (row >= 0)
        resetValueCells(row, fieldType(row));
}

void MNCustomFieldsTable::onAllowedChanged()
{
    const int row = rowOfCellWidget(sender(), AllowedColumn);
    if (row >= 0)
        refreshDefaultChoices(row);
}

// Keeps the default by position, not by text. With A, B, C and C chosen, shortening the list to A,
// B leaves position 2 out of range, and A becomes the default.
void MNCustomFieldsTable::refreshDefaultChoices(int row)
{
    QStringList oldEntries;
    int position = -1;
    // The old entries and position must be read before setCellCombo() below puts in the new list.
    if (auto *combo = qobject_cast<QComboBox *>(cellWidget(row, DefaultColumn))) {
        for (int i = 0; i < combo->count(); ++i)
            oldEntries << combo->itemText(i);
        position = combo->currentIndex();
    }
    const QStringList values = allowedValues(row);
    {
        MNSignalBlocker blocker(this);
        setCellCombo(this, row, DefaultColumn, values,
                     position >= 0 && position < values.size() ? position
                                                               : (values.isEmpty() ? -1 : 0));
    }
    // A new field has no guest values yet, so only existing rows count. Lists are compared after
    // splitting: typing a comma after "A,B" changes nothing.
    if (!isNewRow(row) && values != oldEntries)
        m_selectionsChanged = true;
}

// An existing row is read back from its displayed type name, so guestPropertyTypeFromName() must
// undo guestPropertyTypeName().
int MNCustomFieldsTable::fieldType(int row) const
{
    if (auto *combo = qobject_cast<QComboBox *>(cellWidget(row, TypeColumn)))
        return combo->currentIndex();
    return guestPropertyTypeFromName(cellText(this, row, TypeColumn));
}

QString MNCustomFieldsTable::fieldName(int row) const
{
    return singleLineTrimmed(cellText(this, row, NameColumn));
}

QStringList MNCustomFieldsTable::allowedValues(int row) const
{
    // Keeps the hint texts of other types, such as "Yes,No", from being read as values.
    if (fieldType(row) != MNGuestProperty::Selection)
        return {};
    if (auto *edit = qobject_cast<MNTextListEdit *>(cellWidget(row, AllowedColumn)))
        return splitAllowedValues(edit->text());
    return splitAllowedValues(cellText(this, row, AllowedColumn));
}

// The kind of value follows the type: bool, int, double, a position for Selection (-1 when nothing
// is chosen), otherwise one line of trimmed text. A missing cell or editor gives a plain default.
QVariant MNCustomFieldsTable::defaultValue(int row) const
{
    QWidget *widget = cellWidget(row, DefaultColumn);
    switch (fieldType(row)) {
    case MNGuestProperty::YesNo: {
        const QTableWidgetItem *check = item(row, DefaultColumn);
        return check && check->checkState() == Qt::Checked;
    }
    case MNGuestProperty::Number:
        if (auto *spin = qobject_cast<QSpinBox *>(widget))
            return spin->value();
        return 0;
    case MNGuestProperty::Currency:
        if (auto *spin = qobject_cast<QDoubleSpinBox *>(widget))
            return spin->value();
        return 0.0;
    case MNGuestProperty::Selection:
        if (auto *combo = qobject_cast<QComboBox *>(widget))
            return combo->currentIndex();
        return -1;
    default:
        return singleLineTrimmed(cellText(this, row, DefaultColumn));
    }
}

QString MNCustomFieldsTable::fieldNotes(int row) const
{
    return cellText(this, row, NotesColumn);
}

int MNCustomFieldsTable::fieldIndex(int row) const
{
    return cellText(this, row, IndexColumn).toInt();
}

MNCustomFieldRow MNCustomFieldsTable::fieldRow(int row) const
{
    MNCustomFieldRow r;
    r.type = fieldType(row);
    r.name = fieldName(row);
    r.allowedValues = allowedValues(row);
    r.defaultValue = defaultValue(row);
    r.notes = fieldNotes(row);
    r.index = fieldIndex(row);
    return r;
}

// Rows are returned from top to bottom, so moving a row changes its place in the result while its
// index stays the same.
QList<MNCustomFieldRow> MNCustomFieldsTable::fieldRows() const
{
    QList<MNCustomFieldRow> rows;
    for (int row = 0; row < rowCount(); ++row)
        rows << fieldRow(row);
    return rows;
}

int MNCustomFieldsTable::highestIndex() const
{
    // Starting from -1 makes newIndex() begin at 0 in an empty table whose first new index is 0.
    int highest = -1;
    for (int row = 0; row < rowCount(); ++row)
        highest = std::max(highest, fieldIndex(row));
    return highest;
}
