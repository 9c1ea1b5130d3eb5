/*
 * Shows each sort level as a row of two combo boxes, column first and order second, the top row
 * being the first level. The combos are the only store of the levels: setLevelRow() fills them and
 * sortLevels() reads them back. A column is kept as its index in m_columnNames, so
 * setColumnNames() has to run before levels are set or added. add() and del() change the rows with
 * signals blocked and announce the finished change afterwards.
 */
#include "mnsortgueststable.h"

#include "mnsignalblocker.h"
#include "mnsortlevelrules.h"

#include <QComboBox>
#include <QHeaderView>
#include <QStyle>

MNSortGuestsTable::MNSortGuestsTable(QWidget *parent)
    : MNTableWidget(parent, 2, MNSortLevels::MaxLevels),
      m_orderNames { tr("Ascending"), tr("Descending") }
{
    setHorizontalHeaderLabels({ tr("Column"), tr("Order") });
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    verticalHeader()->show();
    setSortingEnabled(false);
    fitColumns();
}

MNSortGuestsTable::~MNSortGuestsTable() = default;

void MNSortGuestsTable::setColumnNames(const QStringList &names)
{
    m_columnNames = names;
    // Only a blank first name is replaced, so that its entry in the combo can be read: "", "First"
    // becomes "Icon", "First".
    if (!m_columnNames.isEmpty() && m_columnNames.first().isEmpty())
        m_columnNames.first() = tr("Icon");
    fitColumns();
}

void MNSortGuestsTable::fitColumns()
{
    // The stretched columns would squeeze their combos with the dialog: the
    // grid is never narrower than both combos need side by side.
    const auto needed = [this](const QStringList &items) {
        // A combo keeps the size it measured first, so each list gets its own.
        QComboBox probe(this);
        probe.hide();
        probe.addItems(items);
        return probe.minimumSizeHint().width();
    };
    const int column = needed(m_columnNames);
    const int order = needed(m_orderNames);
    // A cell widget leaves the grid line of its cell free.
    const int section = qMax(column, order) + (showGrid() ? 1 : 0);
    // The minimum holds for both sections, so the wider combo decides. With needs of 140 and 90
    // and the grid shown, each section gets 141, and the two take 282 of the minimum width set
    // below.
    horizontalHeader()->setMinimumSectionSize(section);
    const int rowNumbers = fontMetrics().horizontalAdvance(QStringLiteral("99"))
            + 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    setMinimumWidth(2 * section + rowNumbers + 2 * frameWidth()
                    + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
}

void MNSortGuestsTable::setSortLevels(const QList<QPair<int, int>> &levels)
{
    const QList<QPair<int, int>> valid =
            MNSortLevels::validLevels(levels, int(m_columnNames.size()));
    for (const auto &level : valid) {
        // The base version appends a bare row. The override would fill in the default column and
        // emit its signals for each level.
        MNTableWidget::add();
        setLevelRow(lastRow(), level.first, level.second);
    }
    // Without rows there is no cell to select, and the focus stays where it is.
    if (rowCount() > 0) {
        scrollToTop();
        setFocus(Qt::OtherFocusReason);
        setCurrentCell(0, 0);
    }
}

void MNSortGuestsTable::setLevelRow(int row, int column, int order)
{
    setCellCombo(this, row, 0, m_columnNames, column);
    // Zero means ascending; any other value, such as 5 or -1, selects Descending.
    setCellCombo(this, row, 1, m_orderNames, order == 0 ? 0 : 1);
}

QList<QPair<int, int>> MNSortGuestsTable::sortLevels() const
{
    QList<QPair<int, int>> levels;
    for (int row = 0; row < rowCount(); ++row) {
        auto *column = qobject_cast<QComboBox *>(cellWidget(row, 0));
        auto *order = qobject_cast<QComboBox *>(cellWidget(row, 1));
        // Rows without both combos or without a chosen column are left out, so the list can be
        // shorter than the table.
        if (!column || !order || column->currentIndex() < 0)
            continue;
        levels.append({ column->currentIndex(), order->currentIndex() == 0 ? 0 : 1 });
    }
    return levels;
}

QString MNSortGuestsTable::columnNameOfRow(int row) const
{
    auto *column = qobject_cast<QComboBox *>(cellWidget(row, 0));
    return column ? column->currentText() : QString();
}

// Unlike sortLevels() this keeps one entry for each row, empty where there is no combo, so an
// index here is also a row number.
QStringList MNSortGuestsTable::levelColumnNames() const
{
    QStringList names;
    for (int row = 0; row < rowCount(); ++row)
        names << columnNameOfRow(row);
    return names;
}

void MNSortGuestsTable::add()
{
    {
        // The blocker has to end with this block: signals emitted while it lives would be lost. It
        // also hides the half-built row from listeners.
        MNSignalBlocker blocker(this);
        MNTableWidget::add();
        // The fifth name ("Last" in the guests list), or the last one there is.
        setLevelRow(lastRow(), MNSortLevels::newLevelColumn(int(m_columnNames.size())), 0);
        scrollToBottom();
        setFocus(Qt::OtherFocusReason);
        setCurrentCell(lastRow(), 0);
    }
    emit contentChanged();
    emit itemSelectionChanged();
}

void MNSortGuestsTable::del()
{
    {
        MNSignalBlocker blocker(this);
        MNTableWidget::del();
    }
    // Both signals follow by hand, since those of the base class were held back during the
    // removal.
    emit contentChanged();
    emit itemSelectionChanged();
}
