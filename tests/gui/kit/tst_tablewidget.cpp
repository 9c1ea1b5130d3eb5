// The editable grid: its row operations with the selection they leave, the
// queries behind the owner's buttons, the change signal and the cell editors.
#include "mntablewidget.h"
#include "mntestsupport.h"
#include "mntextlistedit.h"
#include "mntestmain.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

namespace {

// A grid of one text column with the rows given.
void fill(MNTableWidget &grid, const QStringList &texts)
{
    // The rows have to exist before their cells can be set. Only column 0 gets text, even when the
    // grid has more columns.
    grid.setRowCount(texts.size());
    for (int row = 0; row < texts.size(); ++row)
        setCellText(&grid, row, 0, texts.at(row), true);
}

QStringList texts(const MNTableWidget &grid, int column = 0)
{
    QStringList result;
    for (int row = 0; row < grid.rowCount(); ++row)
        result << cellText(&grid, row, column);
    return result;
}

// Each range is added to the selection, which allows rows that do not touch, such as 0 and 3. That
// is why the old selection is cleared first. The ranges span all columns, so whole rows are
// selected.
void selectRows(MNTableWidget &grid, const QList<int> &rows)
{
    grid.clearSelection();
    for (int row : rows) {
        grid.setRangeSelected(QTableWidgetSelectionRange(row, 0, row, grid.columnCount() - 1),
                              true);
    }
}

// Goes from the top down, so the result is in ascending order and can be compared with a plain
// list.
QList<int> selectedRows(const MNTableWidget &grid)
{
    QList<int> rows;
    for (int row = 0; row < grid.rowCount(); ++row) {
        if (isRowSelected(&grid, row))
            rows << row;
    }
    return rows;
}

} // namespace

// Most tests fill a small grid, select rows, call one operation and then compare the texts, the
// selection and the number of contentChanged signals. The signal spies are created after the grid
// is filled, so that setting up does not count. The later tests cover the functions that put
// editors into cells, where the rule is that creating an editor is silent and changing it is
// reported.
class tst_TableWidget : public QObject
{
    Q_OBJECT
private slots:
    void newGrid();
    void addLimit_data();
    void addLimit();
    void addSelectsNewRow();
    void moveRows_data();
    void moveRows();
    void moveKeepsCellWidgets();
    void deleteKeepsCurrentColumn();
    void sortCapitalsFirst();
    void canSortNeedsThreeRows();
    void emptyGridOperationsStillSignal();
    void columnTextsOnce();
    void cellEditorsReplaceEachOther();
    void comboSignalsOnlyUserChanges();
    void spinKeepsCallerRange();
    void doubleSpinRange();
    void lineEditCell();

private:
    // A member, so it exists for as long as the test object and spans all the tests.
    MNTestSettings m_settings;
};

void tst_TableWidget::newGrid()
{
    // The numbers are the column count and the largest number of rows that add() may reach.
    MNTableWidget grid(nullptr, 4, 200);
    QCOMPARE(grid.rowCount(), 0);
    QCOMPARE(grid.columnCount(), 4);
    // An empty grid has no last row, and -1 stands for that.
    QCOMPARE(grid.lastRow(), -1);
    QVERIFY(!grid.isModified());
    QVERIFY(grid.canAdd());
    QVERIFY(!grid.canDelete());
    QVERIFY(!grid.canMoveUp());
    QVERIFY(!grid.canMoveDown());
    QVERIFY(!grid.canSort());
    QCOMPARE(grid.selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(grid.selectionMode(), QAbstractItemView::ExtendedSelection);
}

void tst_TableWidget::addLimit_data()
{
    QTest::addColumn<int>("maxRows");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("canAdd");
    QTest::newRow("below the limit") << 5 << 4 << true;
    QTest::newRow("at the limit") << 5 << 5 << false;
    // -1 means no limit, while 0 in the next row is a real limit that allows no rows at all.
    QTest::newRow("no limit") << -1 << 500 << true;
    QTest::newRow("limit 0") << 0 << 0 << false;
}

void tst_TableWidget::addLimit()
{
    QFETCH(int, maxRows);
    QFETCH(int, rows);
    QFETCH(bool, canAdd);
    MNTableWidget grid(nullptr, 2, maxRows);
    // Sets the rows directly and not through add(), so canAdd() is judged by the row count alone.
    grid.setRowCount(rows);
    QCOMPARE(grid.canAdd(), canAdd);
}

void tst_TableWidget::addSelectsNewRow()
{
    MNTableWidget grid(nullptr, 2, 5);
    QSignalSpy changes(&grid, &MNTableWidget::contentChanged);
    grid.add();
    QCOMPARE(grid.rowCount(), 1);
    // Adding a row counts as one change, reported once.
    QCOMPARE(changes.count(), 1);
    QVERIFY(grid.isModified());
    QCOMPARE(selectedRows(grid), QList<int>({ 0 }));
    grid.add();
    // The selection moves to the new row and does not grow: the list is 1 alone, not 0 and 1.
    QCOMPARE(selectedRows(grid), QList<int>({ 1 }));
    QCOMPARE(grid.lastRow(), 1);
}

void tst_TableWidget::moveRows_data()
{
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<bool>("upwards");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QList<int>>("selectedAfter");
    // Rows 1 and 2 move above row 0 as a block: 0, 1, 2, 3, 4 becomes 1, 2, 0, 3, 4, and the
    // selection follows to 0 and 1.
    QTest::newRow("rows 1 and 2 of 5 up")
            << 5 << QList<int> { 1, 2 } << true << QStringList { "1", "2", "0", "3", "4" }
            << QList<int> { 0, 1 };
    // Moving down has to start with the lowest selected row. Swapping from the top would carry row
    // 0 down twice and give 1, 2, 0.
    QTest::newRow("rows 0 and 1 of 3 down") << 3 << QList<int> { 0, 1 } << false
                                            << QStringList { "2", "0", "1" } << QList<int> { 1, 2 };
    // Row 0 cannot go higher, so it stays and loses its selection. Row 3 changes places with row 2
    // and is the only one still selected.
    QTest::newRow("rows 0 and 3 of 4 up: the top stays")
            << 4 << QList<int> { 0, 3 } << true << QStringList { "0", "1", "3", "2" }
            << QList<int> { 2 };
    // The mirror case: row 3 is already last and is deselected, while row 1 changes places with
    // row 2.
    QTest::newRow("rows 1 and 3 of 4 down: the last stays")
            << 4 << QList<int> { 1, 3 } << false << QStringList { "0", "2", "1", "3" }
            << QList<int> { 2 };
}

void tst_TableWidget::moveRows()
{
    QFETCH(int, rowCount);
    QFETCH(QList<int>, selected);
    QFETCH(bool, upwards);
    QFETCH(QStringList, order);
    QFETCH(QList<int>, selectedAfter);
    MNTableWidget grid(nullptr, 2, -1);
    QStringList initial;
    for (int row = 0; row < rowCount; ++row)
        initial << QString::number(row);
    // Filled and selected before the spy exists, so the spy sees the signals of the move alone.
    fill(grid, initial);
    selectRows(grid, selected);
    QSignalSpy changes(&grid, &MNTableWidget::contentChanged);
    if (upwards)
        grid.up();
    else
        grid.down();
    QCOMPARE(texts(grid), order);
    QCOMPARE(selectedRows(grid), selectedAfter);
    // The move itself raises no cellChanged.
    QCOMPARE(changes.count(), 1);
    // A block that has reached the top cannot move further, so the owner's button for moving up
    // should be disabled.
    if (upwards && selectedAfter.contains(0))
        QVERIFY(!grid.canMoveUp());
}

void tst_TableWidget::moveKeepsCellWidgets()
{
    MNTableWidget grid(nullptr, 2, -1);
    fill(grid, { "a", "b", "c" });
    // Row n starts with entry n chosen, so a, b and c pair with x, y and z, and a combo that lost
    // its row would show.
    for (int row = 0; row < 3; ++row)
        setCellCombo(&grid, row, 1, { "x", "y", "z" }, row);
    selectRows(grid, { 2 });
    // The second call relies on the selection having followed the row: "c" goes from row 2 to row
    // 1 and then to row 0.
    grid.up();
    grid.up();
    QCOMPARE(texts(grid), QStringList({ "c", "a", "b" }));
    // Carries out pending deleteLater() calls now, so a combo wrongly marked for deletion would be
    // missing below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList combos;
    for (int row = 0; row < 3; ++row) {
        auto *combo = qobject_cast<QComboBox *>(grid.cellWidget(row, 1));
        QVERIFY(combo);
        combos << combo->currentText();
    }
    // The same order as the texts c, a, b, so each combo stayed with its row.
    QCOMPARE(combos, QStringList({ "z", "x", "y" }));
    // The moved combo still reports its changes.
    QSignalSpy changes(&grid, &MNTableWidget::contentChanged);
    // Row 0 now holds the combo showing "z", entry 2, so choosing entry 0 is a real change.
    qobject_cast<QComboBox *>(grid.cellWidget(0, 1))->setCurrentIndex(0);
    QCOMPARE(changes.count(), 1);
    grid.removeAllRows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(grid.rowCount(), 0);
}

void tst_TableWidget::deleteKeepsCurrentColumn()
{
    MNTableWidget grid(nullptr, 3, -1);
    fill(grid, { "0", "1", "2", "3", "4" });
    // NoUpdate sets the current cell without touching the selection, so the current row 4 is not
    // among the rows deleted.
    grid.setCurrentCell(4, 2, QItemSelectionModel::NoUpdate);
    selectRows(grid, { 1, 3 });
    QVERIFY(grid.canDelete());
    grid.del();
    QCOMPARE(texts(grid), QStringList({ "0", "2", "4" }));
    // Two rows above the current one went, so row 4 became row 2. The column stays at 2 and does
    // not jump back to 0.
    QCOMPARE(grid.currentRow(), 2);
    QCOMPARE(grid.currentColumn(), 2);
    QCOMPARE(selectedRows(grid), QList<int>({ 2 }));
}

void tst_TableWidget::sortCapitalsFirst()
{
    MNTableWidget grid(nullptr, 2, -1);
    fill(grid, { "b", "A", "a" });
    // Only the row with "b" gets a spin box. That row sorts to the end, from row 0 to row 2.
    setCellSpin(&grid, 0, 1, 7, 0, 10);
    grid.sortByCol();
    QCOMPARE(texts(grid), QStringList({ "A", "a", "b" }));
    // Cell widgets travel with their rows.
    auto *spin = qobject_cast<QSpinBox *>(grid.cellWidget(2, 1));
    QVERIFY(spin);
    QCOMPARE(spin->value(), 7);
    QVERIFY(grid.isModified());
}

void tst_TableWidget::canSortNeedsThreeRows()
{
    MNTableWidget grid(nullptr, 1, -1);
    // The rows have no items at all here, so canSort() goes by the number of rows and not by their
    // content.
    grid.setRowCount(2);
    QVERIFY(!grid.canSort());
    grid.setRowCount(3);
    QVERIFY(grid.canSort());
}

void tst_TableWidget::emptyGridOperationsStillSignal()
{
    MNTableWidget grid(nullptr, 1, -1);
    QSignalSpy changes(&grid, &MNTableWidget::contentChanged);
    grid.removeAllRows();
    QCOMPARE(changes.count(), 1);
    grid.up();
    grid.down();
    grid.del();
    // One signal came from removeAllRows() and one each from up(), down() and del(), although
    // there was no row to work on. Listeners must expect a signal without a real change.
    QCOMPARE(changes.count(), 4);
    QCOMPARE(grid.rowCount(), 0);
    QVERIFY(grid.isModified());
}

void tst_TableWidget::columnTextsOnce()
{
    MNTableWidget grid(nullptr, 2, -1);
    fill(grid, { "Mr", "Mrs", "Mr", "mr" });
    // This row has no item in column 0. It reads as an empty text and takes part in the result
    // like any other.
    grid.insertRow(4);
    // Each text appears once, in the order first met. Case matters, so "Mr" and "mr" are two
    // entries.
    QCOMPARE(columnTexts(&grid, 0), QStringList({ "Mr", "Mrs", "mr", "" }));
}

void tst_TableWidget::cellEditorsReplaceEachOther()
{
    MNTableWidget grid(nullptr, 1, -1);
    grid.setRowCount(1);
    QTableWidgetItem *check = setCellCheckItem(&grid, 0, 0, true, "VIP", false);
    QCOMPARE(check->checkState(), Qt::Checked);
    QVERIFY(!isCellEditable(&grid, 0, 0));

    // Turning a check cell into a text cell has to clear the tick state as well as the flag, since
    // a view draws a box wherever the check state role holds a value.
    QTableWidgetItem *text = setCellText(&grid, 0, 0, "Mr", true);
    QVERIFY(!text->flags().testFlag(Qt::ItemIsUserCheckable));
    QVERIFY(!text->data(Qt::CheckStateRole).isValid());
    QVERIFY(isCellEditable(&grid, 0, 0));
    // A plain text item is reused.
    QCOMPARE(setCellText(&grid, 0, 0, "Dr", false), text);
    QVERIFY(!isCellEditable(&grid, 0, 0));

    // Entry 5 does not exist in a list of two, so the combo starts with nothing chosen.
    QComboBox *combo = setCellCombo(&grid, 0, 0, { "a", "b" }, 5);
    QCOMPARE(combo->currentIndex(), -1);
    // The combo takes over the cell and the old item is removed, so pointers to that item must not
    // be used any more.
    QVERIFY(!grid.item(0, 0));
    QCOMPARE(cellText(&grid, 0, 0), QString());

    QTableWidgetItem *ticked = setCellCheckItem(&grid, 0, 0, false, "Child", true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A check item in turn removes the combo. A widget left in the cell would cover the item.
    QVERIFY(!grid.cellWidget(0, 0));
    QCOMPARE(ticked->checkState(), Qt::Unchecked);
    QCOMPARE(cellText(&grid, 0, 0), QStringLiteral("Child"));
}

void tst_TableWidget::comboSignalsOnlyUserChanges()
{
    MNTableWidget grid(nullptr, 1, -1);
    grid.setRowCount(1);
    // Created before the combo, to show that setting its starting entry raises no signal and
    // leaves the grid unmodified.
    QSignalSpy changes(&grid, &MNTableWidget::contentChanged);
    QComboBox *combo = setCellCombo(&grid, 0, 0, { "Yes/No", "Text", "Number" }, 1);
    QCOMPARE(changes.count(), 0);
    QVERIFY(!grid.isModified());
    combo->setCurrentIndex(2);
    QCOMPARE(changes.count(), 1);
    QVERIFY(grid.isModified());
}

void tst_TableWidget::spinKeepsCallerRange()
{
    MNTableWidget grid(nullptr, 1, -1);
    grid.setRowCount(1);
    QSignalSpy changes(&grid, &MNTableWidget::contentChanged);
    // A QSpinBox goes up to 99 by default, so the range has to be set before the value or 150
    // would be cut to 99.
    QSpinBox *spin = setCellSpin(&grid, 0, 0, 150, 0, 999);
    QCOMPARE(spin->value(), 150);
    QCOMPARE(changes.count(), 0);
    // Below the range, so the box stops at 0. Going from 150 to 0 is one change and gives one
    // signal.
    spin->setValue(-3);
    QCOMPARE(spin->value(), 0);
    QCOMPARE(changes.count(), 1);
    // The default minimum of 0 would turn -20 into 0 if the value were set first. This box
    // replaces the earlier one in the same cell.
    QSpinBox *negative = setCellSpin(&grid, 0, 0, -20, -100, 100);
    QCOMPARE(negative->value(), -20);
}

void tst_TableWidget::doubleSpinRange()
{
    MNTableWidget grid(nullptr, 1, -1);
    grid.setRowCount(1);
    QDoubleSpinBox *spin = setCellDoubleSpin(&grid, 0, 0, 12.345, 0.0, 10.0, 2);
    QCOMPARE(spin->decimals(), 2);
    // 12.345 lies above the maximum and is cut to 10, whereas 1.234 below is inside the range and
    // is rounded to two decimals.
    QCOMPARE(spin->value(), 10.0);
    spin = setCellDoubleSpin(&grid, 0, 0, 1.234, 0.0, 10.0, 2);
    QCOMPARE(spin->value(), 1.23);
}

void tst_TableWidget::lineEditCell()
{
    MNTableWidget grid(nullptr, 1, -1);
    grid.setRowCount(2);
    QSignalSpy changes(&grid, &MNTableWidget::contentChanged);
    MNTextListEdit *edit = setCellLineEdit(&grid, 0, 0, "a,b", true);
    QCOMPARE(edit->text(), QStringLiteral("a,b"));
    QCOMPARE(changes.count(), 0);
    // The editor is a composite widget; the typing has to go to the line edit inside it.
    auto *line = edit->findChild<QLineEdit *>();
    QTest::keyClicks(line, ",c");
    // The test asks for at least one signal and leaves open whether each of the two keys sends its
    // own.
    QVERIFY(changes.count() > 0);

    MNTextListEdit *fixed = setCellLineEdit(&grid, 1, 0, "x", false);
    // In a cell that is not editable the text can still be read, but the field refuses typing and
    // the tool button is hidden, so neither way of editing is left.
    QVERIFY(fixed->findChild<QLineEdit *>()->isReadOnly());
    QVERIFY(fixed->findChild<QToolButton *>()->isHidden());
}

MN_TEST_MAIN(tst_TableWidget)
#include "tst_tablewidget.moc"
