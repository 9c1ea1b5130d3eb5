#include "mnsortgueststable.h"

#include "mnsignalblocker.h"
#include "mnsortlevelrules.h"

#include <QComboBox>
#include <QHeaderView>

MNSortGuestsTable::MNSortGuestsTable(QWidget *parent)
    : MNTableWidget(parent, 2, MNSortLevels::MaxLevels),
      m_orderNames { tr("Ascending"), tr("Descending") }
{
    setHorizontalHeaderLabels({ tr("Column"), tr("Order") });
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    verticalHeader()->show();
    setSortingEnabled(false);
}

MNSortGuestsTable::~MNSortGuestsTable() = default;

void MNSortGuestsTable::setColumnNames(const QStringList &names)
{
    m_columnNames = names;
    if (!m_columnNames.isEmpty() && m_columnNames.first().isEmpty())
        m_columnNames.first() = tr("Icon");
}

void MNSortGuestsTable::setSortLevels(const QList<QPair<int, int>> &levels)
{
    const QList<QPair<int, int>> valid =
            MNSortLevels::validLevels(levels, int(m_columnNames.size()));
    for (const auto &level : valid) {
        MNTableWidget::add();
        setLevelRow(lastRow(), level.first, level.second);
    }
    if (rowCount() > 0) {
        scrollToTop();
        setFocus(Qt::OtherFocusReason);
        setCurrentCell(0, 0);
    }
}

void MNSortGuestsTable::setLevelRow(int row, int column, int order)
{
    setCellCombo(this, row, 0, m_columnNames, column);
    setCellCombo(this, row, 1, m_orderNames, order == 0 ? 0 : 1);
}

QList<QPair<int, int>> MNSortGuestsTable::sortLevels() const
{
    QList<QPair<int, int>> levels;
    for (int row = 0; row < rowCount(); ++row) {
        auto *column = qobject_cast<QComboBox *>(cellWidget(row, 0));
        auto *order = qobject_cast<QComboBox *>(cellWidget(row, 1));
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
    emit contentChanged();
    emit itemSelectionChanged();
}
