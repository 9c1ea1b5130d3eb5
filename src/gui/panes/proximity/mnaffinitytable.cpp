#include "mnaffinitytable.h"

#include "mnaffinityviewdelegate.h"
#include "mnsignalblocker.h"

#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>

MNAffinityTable::MNAffinityTable(QWidget *parent, bool diagonalEditable)
    : QTableWidget(parent), m_diagonalEditable(diagonalEditable)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // The editor opens as soon as a cell becomes current.
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    horizontalHeader()->setDefaultSectionSize(150);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft);
    setSortingEnabled(false);
    setItemDelegate(new MNAffinityViewDelegate(this));
    setCurrentIndex(QModelIndex());
}

void MNAffinityTable::updateCells(int row, int column)
{
    const int rows = rowCount();
    const int columns = columnCount();
    if (columns == 0 || rows == 0 || row >= rows || column >= columns)
        return;
    const int firstRow = row < 0 ? 0 : row;
    const int lastRow = row < 0 ? rows - 1 : row;
    const int firstColumn = column < 0 ? 0 : column;
    const int lastColumn = column < 0 ? columns - 1 : column;

    MNUpdatesDisabler disabler(this);
    QAbstractItemModel *cells = model();
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = firstColumn; c <= lastColumn; ++c)
            update(cells->index(r, c));
    }
}

void MNAffinityTable::makeCurrent(int row, int column)
{
    // Through the model index, so the current-cell trigger commits the editor
    // left behind and opens the next one.
    setCurrentIndex(model()->index(row, column));
}

void MNAffinityTable::moveToNextCell(bool wrap)
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    const int row = current.row();
    const int column = current.column();
    const int lastRow = rowCount() - 1;
    const int lastColumn = columnCount() - 1;
    if (!wrap)
        makeCurrent(row, std::min(column + 1, lastColumn));
    else if (column < lastColumn)
        makeCurrent(row, column + 1);
    else
        makeCurrent(row < lastRow ? row + 1 : 0, 0);
}

void MNAffinityTable::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return) {
        moveToNextCell(true);
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

bool MNAffinityTable::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this || event->type() != QEvent::KeyPress)
        return QTableWidget::eventFilter(watched, event);

    const int key = static_cast<QKeyEvent *>(event)->key();
    const QModelIndex current = currentIndex();
    const int row = current.row();
    const int column = current.column();
    const int lastRow = rowCount() - 1;
    const int lastColumn = columnCount() - 1;
    switch (key) {
    case Qt::Key_Right:
        if (current.isValid())
            makeCurrent(row, std::min(column + 1, lastColumn));
        return true;
    case Qt::Key_Left:
        if (current.isValid())
            makeCurrent(row, std::max(column - 1, 0));
        return true;
    case Qt::Key_Down:
        if (current.isValid())
            makeCurrent(std::min(row + 1, lastRow), column);
        return true;
    case Qt::Key_Up:
        if (current.isValid())
            makeCurrent(std::max(row - 1, 0), column);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        moveToNextCell(true);
        return true;
    default:
        return QTableWidget::eventFilter(watched, event);
    }
}
