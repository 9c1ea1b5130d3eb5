/*
 * A grid whose rows can be added, deleted, moved and sorted, and free functions that fill its
 * cells with items or editor widgets. Edits arrive two ways: items raise cellChanged, while editor
 * widgets are connected one by one by the setCell functions; both lead to contentChanged, which
 * sets the modified flag. Row commands change the rows, then rebuild or clear the selection, and
 * end in finishRowOperation(). The setCell functions leave a cell with either an item or a widget,
 * which moveRowUp(), cellText() and isCellEditable() build on.
 */
#include "mntablewidget.h"

#include "mndialoghelpers.h"
#include "mnsignalblocker.h"
#include "mntextlistedit.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QItemSelection>
#include <QSpinBox>

#include <algorithm>

MNTableWidget::MNTableWidget(QWidget *parent, int columns, int maxRows)
    : QTableWidget(parent), m_maxRows(maxRows)
{
    setShowGrid(true);
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setColumnCount(columns);
    // cellChanged also comes from items set by code, so filling the grid marks it modified unless
    // the table's signals are blocked meanwhile.
    connect(this, &QTableWidget::cellChanged, this, &MNTableWidget::contentChanged);
    connect(this, &MNTableWidget::contentChanged, this, &MNTableWidget::setModified);
    m_modified = false;
}

MNTableWidget::~MNTableWidget() = default;

bool MNTableWidget::canAdd() const
{
    // A negative maximum means no limit. With a maximum of 5, a fourth row still allows adding and
    // a fifth does not.
    return m_maxRows < 0 || rowCount() < m_maxRows;
}

bool MNTableWidget::canDelete() const
{
    return rowCount() > 0 && !fullySelectedRows(this).isEmpty();
}

bool MNTableWidget::canMoveUp() const
{
    const QList<int> rows = fullySelectedRows(this);
    // One selected row at the top rules out the whole move; otherwise a block reaching row 0 would
    // be torn apart, since up() leaves row 0 out of its list.
    return rowCount() > 0 && !rows.isEmpty() && !rows.contains(0);
}

bool MNTableWidget::canMoveDown() const
{
    const QList<int> rows = fullySelectedRows(this);
    return rowCount() > 0 && !rows.isEmpty() && !rows.contains(rowCount() - 1);
}

bool MNTableWidget::canSort() const
{
    return rowCount() > 2;
}

bool MNTableWidget::isModified() const
{
    return m_modified;
}

int MNTableWidget::sortColumn() const
{
    return 0;
}

int MNTableWidget::lastRow() const
{
    return rowCount() - 1;
}

void MNTableWidget::setModified()
{
    m_modified = true;
}

void MNTableWidget::finishRowOperation()
{
    // Set directly as well, so the flag holds even while blocked signals keep contentChanged from
    // reaching setModified().
    m_modified = true;
    emit contentChanged();
}

void MNTableWidget::selectWholeRow(int row)
{
    // Adds to the selection instead of replacing it, so up() and down() can reselect several rows
    // in turn. Out-of-range rows are ignored, which del() needs when it has emptied the table and
    // passes -1.
    if (row < 0 || row >= rowCount() || columnCount() == 0)
        return;
    const QItemSelection range(model()->index(row, 0), model()->index(row, columnCount() - 1));
    selectionModel()->select(range, QItemSelectionModel::Select);
}

void MNTableWidget::add()
{
    insertRow(rowCount());
    setFocus(Qt::OtherFocusReason);
    clearSelection();
    selectRow(lastRow());
    finishRowOperation();
}

void MNTableWidget::del()
{
    // Current cell and selection are read first, because removing rows changes both.
    int row = currentRow();
    const int column = currentColumn();
    const QList<int> selected = fullySelectedRows(this);
    // Bottom-up keeps the numbers of the rows still to go valid.
    for (int r = lastRow(); r >= 0; --r) {
        if (selected.contains(r))
            removeRow(r);
    }
    setFocus(Qt::OtherFocusReason);
    clearSelection();
    // The current row stays at its number if that still exists. With 5 rows, current row 4 and
    // rows 3 and 4 deleted, the last row is 2, so row 2 is selected; an emptied table gives -1.
    if (row > lastRow())
        row = lastRow();
    setCurrentCell(row, column);
    selectWholeRow(row);
    finishRowOperation();
}

void MNTableWidget::up()
{
    // Taken before moving, as each move inserts and removes rows and so disturbs the live
    // selection. With B and C selected in A, B, C, moving row 1 gives B, A, C and moving row 2
    // then gives B, C, A.
    const QList<int> selected = fullySelectedRows(this);
    QList<int> rows;
    for (int r = 1; r <= lastRow(); ++r) {
        if (selected.contains(r))
            rows.append(r);
    }
    // Top-down, so a block of selected rows moves as a block.
    for (int r : std::as_const(rows))
        moveRowUp(this, r);
    setFocus(Qt::OtherFocusReason);
    clearSelection();
    for (int r : std::as_const(rows))
        selectWholeRow(r - 1);
    if (!rows.isEmpty())
        scrollTo(model()->index(rows.last(), 0));
    finishRowOperation();
}

void MNTableWidget::down()
{
    const QList<int> selected = fullySelectedRows(this);
    QList<int> rows;
    // Collected from the bottom and without the last row, which has no row below it to change
    // places with. For selected rows 1 and 2 of four, row 3 is moved up first, then row 2.
    for (int r = lastRow() - 1; r >= 0; --r) {
        if (selected.contains(r))
            rows.append(r);
    }
    // Bottom-up: the row below each comes up, so a block moves as a block.
    for (int r : std::as_const(rows))
        moveRowUp(this, r + 1);
    setFocus(Qt::OtherFocusReason);
    clearSelection();
    for (int r : std::as_const(rows))
        selectWholeRow(r + 1);
    if (!rows.isEmpty())
        scrollTo(model()->index(rows.first(), 0));
    finishRowOperation();
}

void MNTableWidget::sortByCol()
{
    sortByColumn(sortColumn(), Qt::AscendingOrder);
    setFocus(Qt::OtherFocusReason);
    clearSelection();
    finishRowOperation();
}

void MNTableWidget::removeAllRows()
{
    {
        // The inner scope turns painting back on before contentChanged is emitted, so listeners
        // meet a table that updates normally.
        MNUpdatesDisabler noUpdates(this);
        setRowCount(0);
    }
    clearSelection();
    finishRowOperation();
}

// ---- row functions ----

bool isRowSelected(const QTableWidget *table, int row)
{
    return fullySelectedRows(table).contains(row);
}

void moveRowUp(QTableWidget *table, int row)
{
    if (!table || row < 1 || row >= table->rowCount())
        return;
    // Only the widget's own signals are silenced; the view still follows its model. The
    // cellChanged signals of the shuffled items are held back, and up() and down() report the
    // whole move once at their end.
    MNSignalBlocker blocker(table);
    // For row 3, the empty row goes in at 2, the neighbour slides from 2 to 3 and the row to move
    // from 3 to 4. Its cells are carried to 2 and the emptied row 4 is removed, so the row count
    // ends unchanged.
    table->insertRow(row - 1);
    // The row to move is now at row + 1.
    for (int column = 0; column < table->columnCount(); ++column) {
        // takeItem() gives up ownership and setItem() hands it back to the table, so the item
        // keeps its data and flags.
        if (QTableWidgetItem *item = table->takeItem(row + 1, column))
            table->setItem(row - 1, column, item);
        else if (QWidget *widget = table->cellWidget(row + 1, column))
            table->setCellWidget(row - 1, column, widget);
    }
    table->removeRow(row + 1);
}

QString cellText(const QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table ? table->item(row, column) : nullptr;
    // Only items are read: a cell holding an editor widget gives an empty string, as does a null
    // table.
    return item ? item->text() : QString();
}

bool isCellEditable(const QTableWidget *table, int row, int column)
{
    if (!table)
        return false;
    if (const QTableWidgetItem *item = table->item(row, column))
        return item->flags().testFlag(Qt::ItemIsEditable);
    // A widget cell counts as editable while its widget is enabled; a cell with neither item nor
    // widget is not editable.
    if (const QWidget *widget = table->cellWidget(row, column))
        return widget->isEnabled();
    return false;
}

QStringList columnTexts(const QTableWidget *table, int column)
{
    QStringList texts;
    if (!table)
        return texts;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QString text = cellText(table, row, column);
        // Keeps the first occurrence in row order: A, B, A gives A, B. Cells without an item
        // together add one empty string.
        if (!texts.contains(text))
            texts.append(text);
    }
    return texts;
}

// ---- cell editors ----

namespace {

void removeCellWidget(QTableWidget *table, int row, int column)
{
    if (QWidget *widget = table->cellWidget(row, column)) {
        // Deletion waits for the event loop, so without hiding, the old editor could still show
        // over the cell's new content.
        widget->hide();
        // The view schedules the widget for deletion.
        table->removeCellWidget(row, column);
    }
}

void removeCellItem(QTableWidget *table, int row, int column)
{
    // takeItem() passes ownership to the caller, hence the delete; for an empty cell it returns
    // null, which delete accepts.
    delete table->takeItem(row, column);
}

void clearCell(QTableWidget *table, int row, int column)
{
    removeCellWidget(table, row, column);
    removeCellItem(table, row, column);
}

template<typename Widget>
Widget *installCellWidget(QTableWidget *table, int row, int column, Widget *widget)
{
    widget->setAttribute(Qt::WA_MacSmallSize);
    table->setCellWidget(row, column, widget);
    return widget;
}

void setEditableFlag(QTableWidgetItem *item, bool editable)
{
    item->setFlags(editable ? item->flags() | Qt::ItemIsEditable
                            : item->flags() & ~Qt::ItemIsEditable);
}

} // namespace

QTableWidgetItem *setCellText(QTableWidget *table, int row, int column, const QString &text,
                              bool editable)
{
    removeCellWidget(table, row, column);
    QTableWidgetItem *item = table->item(row, column);
    // A new item comes with Qt's default flags, which make it checkable.
    if (item && item->flags().testFlag(Qt::ItemIsUserCheckable)) {
        // The item is replaced because its stored check state would keep the box drawn even with
        // the flag cleared. Pointers to the old item are invalid from here on.
        removeCellItem(table, row, column);
        item = nullptr;
    }
    if (!item) {
        item = new QTableWidgetItem(text);
        // Flags are set before the item joins the table, so these changes raise no cellChanged of
        // their own.
        item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
        setEditableFlag(item, editable);
        table->setItem(row, column, item);
        return item;
    }
    // An existing item is changed in place, which keeps its other data, such as font or user
    // roles.
    item->setText(text);
    setEditableFlag(item, editable);
    return item;
}

QTableWidgetItem *setCellCheckItem(QTableWidget *table, int row, int column, bool ticked,
                                   const QString &text, bool editable)
{
    removeCellWidget(table, row, column);
    QTableWidgetItem *item = table->item(row, column);
    const bool isNew = !item;
    if (isNew)
        item = new QTableWidgetItem;
    item->setText(text);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    setEditableFlag(item, editable);
    // A new item joins the table only once complete; an existing one already belongs to it and
    // must not be set again.
    if (isNew)
        table->setItem(row, column, item);
    return item;
}

QComboBox *setCellCombo(QTableWidget *table, int row, int column, const QStringList &items,
                        int currentIndex)
{
    clearCell(table, row, column);
    auto *combo = new QComboBox(table);
    combo->addItems(items);
    combo->setCurrentIndex(currentIndex);
    installCellWidget(table, row, column, combo);
    // Connected after the initial index is set, so only later changes count as edits. The
    // connection carries no row number and so stays right when rows move. A plain QTableWidget
    // gets the combo without this notice.
    if (auto *grid = qobject_cast<MNTableWidget *>(table))
        QObject::connect(combo, &QComboBox::currentIndexChanged, grid,
                         &MNTableWidget::contentChanged);
    return combo;
}

QSpinBox *setCellSpin(QTableWidget *table, int row, int column, int value, int minimum, int maximum)
{
    clearCell(table, row, column);
    auto *spin = new QSpinBox(table);
    // The range comes before the value, which is clamped to it: under Qt's default maximum of 99,
    // a value of 150 would be cut to 99.
    spin->setRange(minimum, maximum);
    spin->setValue(value);
    installCellWidget(table, row, column, spin);
    if (auto *grid = qobject_cast<MNTableWidget *>(table))
        QObject::connect(spin, &QSpinBox::valueChanged, grid, &MNTableWidget::contentChanged);
    return spin;
}

QDoubleSpinBox *setCellDoubleSpin(QTableWidget *table, int row, int column, double value,
                                  double minimum, double maximum, int decimals)
{
    clearCell(table, row, column);
    auto *spin = new QDoubleSpinBox(table);
    spin->setMinimum(minimum);
    spin->setMaximum(maximum);
    // Decimals come before the value, which is rounded to them: with Qt's default of 2, 1.234
    // would be stored as 1.23 even if 3 were set later.
    spin->setDecimals(decimals);
    spin->setValue(value);
    installCellWidget(table, row, column, spin);
    if (auto *grid = qobject_cast<MNTableWidget *>(table))
        QObject::connect(spin, &QDoubleSpinBox::valueChanged, grid, &MNTableWidget::contentChanged);
    return spin;
}

MNTextListEdit *setCellLineEdit(QTableWidget *table, int row, int column, const QString &text,
                                bool editable)
{
    clearCell(table, row, column);
    auto *edit = new MNTextListEdit(table, QString());
    edit->setText(text);
    installCellWidget(table, row, column, edit);
    // A read-only edit is not connected to the grid; an editable one is connected after its
    // initial text is set.
    if (!editable) {
        edit->setEditable(false);
    } else if (auto *grid = qobject_cast<MNTableWidget *>(table)) {
        QObject::connect(edit, &MNTextListEdit::textEdited, grid, &MNTableWidget::contentChanged);
    }
    return edit;
}
