#include "mnaffinitytable.h"

#include "mnaffinityviewdelegate.h"
#include "mnsignalblocker.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

// The grid's cells exist only as indexes: the model holds the texts of the
// row and column headers and nothing per cell.
class MNAffinityGridModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_columns.size());
    }
    QVariant data(const QModelIndex &, int) const override { return QVariant(); }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        const QStringList &labels = orientation == Qt::Horizontal ? m_columns : m_rows;
        if (role != Qt::DisplayRole || section < 0 || section >= labels.size())
            return QVariant();
        return labels.at(section);
    }
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role) override
    {
        QStringList &labels = orientation == Qt::Horizontal ? m_columns : m_rows;
        if (role != Qt::DisplayRole || section < 0 || section >= labels.size())
            return false;
        labels[section] = value.toString();
        emit headerDataChanged(orientation, section, section);
        return true;
    }
    bool insertRows(int row, int count, const QModelIndex &parent) override
    {
        return insertSections(m_rows, row, count, parent, true);
    }
    bool insertColumns(int column, int count, const QModelIndex &parent) override
    {
        return insertSections(m_columns, column, count, parent, false);
    }
    bool removeRows(int row, int count, const QModelIndex &parent) override
    {
        return removeSections(m_rows, row, count, parent, true);
    }
    bool removeColumns(int column, int count, const QModelIndex &parent) override
    {
        return removeSections(m_columns, column, count, parent, false);
    }

private:
    bool insertSections(QStringList &labels, int first, int count, const QModelIndex &parent,
                        bool rows)
    {
        if (parent.isValid() || count <= 0 || first < 0 || first > labels.size())
            return false;
        if (rows)
            beginInsertRows(QModelIndex(), first, first + count - 1);
        else
            beginInsertColumns(QModelIndex(), first, first + count - 1);
        labels.insert(first, count, QString());
        if (rows)
            endInsertRows();
        else
            endInsertColumns();
        return true;
    }
    bool removeSections(QStringList &labels, int first, int count, const QModelIndex &parent,
                        bool rows)
    {
        if (parent.isValid() || count <= 0 || first < 0 || first + count > labels.size())
            return false;
        if (rows)
            beginRemoveRows(QModelIndex(), first, first + count - 1);
        else
            beginRemoveColumns(QModelIndex(), first, first + count - 1);
        labels.remove(first, count);
        if (rows)
            endRemoveRows();
        else
            endRemoveColumns();
        return true;
    }

    QStringList m_rows;
    QStringList m_columns;
};

MNAffinityTable::MNAffinityTable(QWidget *parent, bool diagonalEditable)
    : QTableView(parent),
      m_cells(new MNAffinityGridModel(this)),
      m_diagonalEditable(diagonalEditable)
{
    setModel(m_cells);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // The editor opens as soon as a cell becomes current.
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    horizontalHeader()->setDefaultSectionSize(150);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft);
    // A cell brought into view moves by the pixels it lacks, not by whole
    // columns, so it stays under the pointer that clicked it.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSortingEnabled(false);
    setItemDelegate(new MNAffinityViewDelegate(this));
    setCurrentIndex(QModelIndex());
}

MNAffinityTable::~MNAffinityTable() = default;

int MNAffinityTable::rowCount() const
{
    return m_cells->rowCount();
}

int MNAffinityTable::columnCount() const
{
    return m_cells->columnCount();
}

void MNAffinityTable::setRowCount(int rows)
{
    const int now = rowCount();
    if (rows < now)
        m_cells->removeRows(std::max(rows, 0), now - std::max(rows, 0), QModelIndex());
    else if (rows > now)
        m_cells->insertRows(now, rows - now, QModelIndex());
}

void MNAffinityTable::setColumnCount(int columns)
{
    const int now = columnCount();
    if (columns < now)
        m_cells->removeColumns(std::max(columns, 0), now - std::max(columns, 0), QModelIndex());
    else if (columns > now)
        m_cells->insertColumns(now, columns - now, QModelIndex());
}

void MNAffinityTable::insertRow(int row)
{
    m_cells->insertRows(row, 1, QModelIndex());
}

void MNAffinityTable::insertColumn(int column)
{
    m_cells->insertColumns(column, 1, QModelIndex());
}

void MNAffinityTable::removeRow(int row)
{
    m_cells->removeRows(row, 1, QModelIndex());
}

void MNAffinityTable::removeColumn(int column)
{
    m_cells->removeColumns(column, 1, QModelIndex());
}

void MNAffinityTable::setHorizontalHeaderLabels(const QStringList &labels)
{
    for (int i = 0; i < labels.size() && i < columnCount(); ++i)
        setHeaderText(Qt::Horizontal, i, labels.at(i));
}

void MNAffinityTable::setVerticalHeaderLabels(const QStringList &labels)
{
    for (int i = 0; i < labels.size() && i < rowCount(); ++i)
        setHeaderText(Qt::Vertical, i, labels.at(i));
}

QString MNAffinityTable::headerText(Qt::Orientation orientation, int section) const
{
    return m_cells->headerData(section, orientation, Qt::DisplayRole).toString();
}

void MNAffinityTable::setHeaderText(Qt::Orientation orientation, int section, const QString &text)
{
    m_cells->setHeaderData(section, orientation, text, Qt::DisplayRole);
}

int MNAffinityTable::currentRow() const
{
    return currentIndex().row();
}

int MNAffinityTable::currentColumn() const
{
    return currentIndex().column();
}

void MNAffinityTable::updateCells(int row, int column)
{
    const int rows = rowCount();
    const int columns = columnCount();
    if (columns == 0 || rows == 0 || row >= rows || column >= columns)
        return;

    // Only what lies in the viewport is painted, so a whole row, column or
    // grid is one region, not a request per cell of a grid that grows with
    // the square of its guests. Updates stay on: switching them back on
    // would repaint the whole grid for one cell.
    QWidget *port = viewport();
    if (row >= 0 && column >= 0) {
        update(model()->index(row, column));
    } else if (row < 0 && column < 0) {
        port->update();
    } else if (row < 0) {
        port->update(QRect(columnViewportPosition(column), 0, columnWidth(column),
                           port->height()));
    } else {
        port->update(QRect(0, rowViewportPosition(row), port->width(), rowHeight(row)));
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

namespace {

// F4 on the grid opens the current cell's list, as in a combo box. Alt
// with an arrow moves through the cells like the plain arrow.
bool affinityOpensList(const QKeyEvent *event)
{
    return event->key() == Qt::Key_F4;
}

} // namespace

void MNAffinityTable::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // A level picked from the open list leaves the focus with the list, which
    // goes away with the editor: the grid keeps it, so the arrows go on
    // moving through the cells.
    const bool keep = isVisible() && isActiveWindow();
    QTableView::closeEditor(editor, hint);
    if (keep)
        setFocus(Qt::OtherFocusReason);
}

void MNAffinityTable::mousePressEvent(QMouseEvent *event)
{
    QTableView::mousePressEvent(event);
    // The clicked cell comes fully into view at once. Left to the view's own
    // delayed scroll, it would move half a second later, under a pointer on
    // its way to the cell's list, and the next click would open another
    // pair's list.
    const QModelIndex current = currentIndex();
    if (current.isValid() && current == indexAt(event->position().toPoint()))
        scrollTo(current);
}

void MNAffinityTable::keyPressEvent(QKeyEvent *event)
{
    if (affinityOpensList(event) && currentIndex().isValid()) {
        edit(currentIndex());
        // The cell's editor: the only one open, a child of the viewport.
        const QList<QComboBox *> editors =
                viewport()->findChildren<QComboBox *>(Qt::FindDirectChildrenOnly);
        for (QComboBox *combo : editors) {
            if (combo->isVisible())
                combo->showPopup();
        }
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return) {
        moveToNextCell(true);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

bool MNAffinityTable::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this || event->type() != QEvent::KeyPress)
        return QTableView::eventFilter(watched, event);

    const auto *keyEvent = static_cast<QKeyEvent *>(event);
    // The arrows move through the cells with or without Alt; F4 reaches the
    // editor, whose list it opens.
    const int key = keyEvent->key();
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
        return QTableView::eventFilter(watched, event);
    }
}
