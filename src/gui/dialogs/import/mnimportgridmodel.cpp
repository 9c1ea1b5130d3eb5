/*
 * Presents the import's cells as one flat table with a row of column fields on top of the data.
 * That top row isn't kept in m_cells: m_fields supplies its numbers and m_fieldLabels their texts,
 * so grid row r reads data row r - 1 throughout. Edits from a view enter through setData, which
 * passes row 0 to setField and the rest to setText. Both report the change with dataChanged and
 * then with a signal of their own for the wizard. Size changes run between Qt's begin and end
 * calls, so attached views stay in step.
 */
#include "mnimportgridmodel.h"

#include <QBrush>
#include <QColor>

#include <algorithm>

MNImportGridModel::MNImportGridModel(QObject *parent) : QAbstractTableModel(parent) { }

int MNImportGridModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent means a cell, and cells have no children in a table, hence 0. With the combo
    // row and 3 data rows the answer is 4.
    return parent.isValid() ? 0 : (m_comboRow ? 1 : 0) + m_cells.rowCount();
}

int MNImportGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_cells.columnCount();
}

QStringView MNImportGridModel::textView(int row, int column) const
{
    // Row 0 and negative rows give an empty view here; for row 1 and up the lookup is left to
    // m_cells, one row lower.
    return row >= 1 ? m_cells.view(row - 1, column) : QStringView();
}

QString MNImportGridModel::text(int row, int column) const
{
    return textView(row, column).toString();
}

QVariant MNImportGridModel::data(const QModelIndex &index, int role) const
{
    if (index.isValid() && index.row() == 0) {
        // A number without a label is shown as an empty text, since value() returns an empty
        // string outside the list.
        const int number = field(index.column());
        switch (role) {
        case Qt::DisplayRole:
            return m_fieldLabels.value(number);
        case Qt::EditRole:
            return number;
        case Qt::ForegroundRole:
            // Red while the column is left out, green once it is mapped.
            return QBrush(number == 0 ? QColor(127, 0, 0) : QColor(0, 127, 0));
        default:
            return QVariant();
        }
    }
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    // A cell is never wider than the window: a text of millions of
    // characters is shown by its start, not laid out whole for each paint.
    constexpr qsizetype shownChars = 2000;
    const QStringView view = textView(index.row(), index.column());
    // The cut applies to the display alone: 2500 characters show as 2000 and an ellipsis, while
    // the edit role returns all 2500, so opening and closing an editor doesn't lose the tail.
    if (role == Qt::DisplayRole && view.size() > shownChars)
        return view.left(shownChars).toString() + QChar(0x2026);
    return view.toString();
}

bool MNImportGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (index.isValid() && index.row() == 0 && role == Qt::EditRole) {
        // A value that isn't a number becomes 0, which leaves the column out. The answer is true
        // even if the field stays the same.
        setField(index.column(), value.toInt(), true);
        return true;
    }
    if (!index.isValid() || index.row() < 1 || role != Qt::EditRole)
        return false;
    setText(index.row(), index.column(), value.toString());
    return true;
}

Qt::ItemFlags MNImportGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Row 0 isn't marked editable, so a view opens no editor there by itself; its field still
    // changes through setData.
    return index.row() >= 1 ? flags | Qt::ItemIsEditable : flags;
}

QString MNImportGridModel::columnHeading(int column) const
{
    // Headers may be fewer than the columns: value() then gives an empty string, and column 0 is
    // shown as "column 1". A header of blanks alone counts as empty too.
    const QString header = m_headers.value(column).trimmed();
    return header.isEmpty() ? tr("column %1").arg(column + 1) : header;
}

QVariant MNImportGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The column heading doubles as its tooltip, which helps when the header is too narrow to show
    // it; row headers have no tooltip.
    if (role != Qt::DisplayRole && !(role == Qt::ToolTipRole && orientation == Qt::Horizontal))
        return QVariant();
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < columnCount() ? columnHeading(section) : QVariant();
    if (section < 0 || section >= rowCount())
        return QVariant();
    // The section is used without + 1 because row 0 is taken: "row 1" is the first data row.
    return section == 0 ? tr("property") : tr("row %1").arg(section);
}

void MNImportGridModel::setText(int row, int column, const QString &text)
{
    if (row < 1 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    // An unchanged text ends here, so neither signal is sent and a slot that writes the same text
    // back doesn't loop.
    if (m_cells.view(row - 1, column) == text)
        return;
    m_cells.setText(row - 1, column, text);
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed, { Qt::DisplayRole, Qt::EditRole });
    emit cellEdited(row, column);
}

void MNImportGridModel::setColumnTexts(int column, const QStringList &texts)
{
    if (column < 0 || column >= columnCount() || m_cells.rowCount() == 0)
        return;
    // The shorter side wins: with 5 data rows and 3 texts the last two rows keep their text, and
    // surplus texts are dropped.
    const int rows = std::min<int>(m_cells.rowCount(), int(texts.size()));
    for (int row = 0; row < rows; ++row)
        m_cells.setText(row, column, texts.at(row));
    // Data row counts become grid rows here: with 5 data rows the grid rows are 1 to 5, so the
    // count itself is the last row.
    emit dataChanged(index(1, column), index(m_cells.rowCount(), column),
                     { Qt::DisplayRole, Qt::EditRole });
}

void MNImportGridModel::setColumnHeaders(const QStringList &headers)
{
    // The headers are stored even while there are no columns; only the signal needs a column range
    // that exists.
    m_headers = headers;
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void MNImportGridModel::setField(int column, int field, bool chosen)
{
    if (column < 0 || column >= columnCount())
        return;
    // The list must cover the column before at() below, which doesn't check its index in a release
    // build. New entries are 0.
    if (m_fields.size() < columnCount())
        m_fields.resize(columnCount());
    if (m_fields.at(column) == field)
        return;
    m_fields[column] = field;
    // Without the combo row there is no cell to repaint, but the field is kept all the same.
    if (m_comboRow) {
        const QModelIndex changed = index(0, column);
        emit dataChanged(changed, changed);
    }
    if (chosen)
        emit fieldChosen(column);
}

void MNImportGridModel::setFieldLabels(const QStringList &labels)
{
    if (labels == m_fieldLabels)
        return;
    m_fieldLabels = labels;
    // The numbers stay as they are, but any of their texts may differ, so the whole of row 0 is
    // repainted.
    if (m_comboRow && columnCount() > 0)
        emit dataChanged(index(0, 0), index(0, columnCount() - 1));
}

bool MNImportGridModel::insertRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || count <= 0 || row < 0 || row > rowCount())
        return false;
    beginInsertRows(QModelIndex(), row, row + count - 1);
    // The first insertion into an empty model also creates the combo row, which uses up one of the
    // count: inserting 5 rows gives the combo row and 4 data rows. With a count of 1 no data row
    // is added.
    int dataRows = count;
    if (!m_comboRow) {
        m_comboRow = true;
        --dataRows;
    }
    // The grid row is shifted to a data row; max() keeps an insertion at grid row 0 from becoming
    // -1.
    m_cells.insertRows(std::max(0, row - 1), dataRows);
    endInsertRows();
    return true;
}

bool MNImportGridModel::removeRows(int row, int count, const QModelIndex &parent)
{
    // The combo row goes only with every other row.
    if (parent.isValid() || count <= 0 || row < 0 || row + count > rowCount()
        || (row == 0 && count < rowCount()))
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    if (row == 0) {
        m_cells.removeRows(0, m_cells.rowCount());
        m_comboRow = false;
    } else {
        // Removing 2 rows from grid row 3 on takes out data rows 2 and 3.
        m_cells.removeRows(row - 1, count);
    }
    endRemoveRows();
    return true;
}

bool MNImportGridModel::insertColumns(int column, int count, const QModelIndex &parent)
{
    if (parent.isValid() || count <= 0 || column < 0 || column > columnCount())
        return false;
    beginInsertColumns(QModelIndex(), column, column + count - 1);
    m_cells.insertColumns(column, count);
    // Pads with 0 up to the insertion point, as insert() needs a position inside the list. With no
    // fields yet, 2 columns inserted at 3 give five zeros.
    m_fields.resize(std::max<qsizetype>(m_fields.size(), column));
    m_fields.insert(column, count, 0);
    endInsertColumns();
    return true;
}

bool MNImportGridModel::removeColumns(int column, int count, const QModelIndex &parent)
{
    if (parent.isValid() || count <= 0 || column < 0 || column + count > columnCount())
        return false;
    beginRemoveColumns(QModelIndex(), column, column + count - 1);
    m_cells.removeColumns(column, count);
    // The range is clipped to the fields there are: with 4 fields, removing 2 columns from column
    // 3 on removes one field.
    if (column < m_fields.size())
        m_fields.remove(column, std::min<qsizetype>(count, m_fields.size() - column));
    endRemoveColumns();
    return true;
}

void MNImportGridModel::clear()
{
    beginResetModel();
    m_cells = MNImportCells();
    // The field labels survive, as they describe the fields and not the cells just dropped.
    m_headers.clear();
    m_fields.clear();
    m_comboRow = false;
    endResetModel();
}

void MNImportGridModel::setCells(MNImportCells cells)
{
    beginResetModel();
    m_cells = std::move(cells);
    // The width is read from m_cells, since the parameter has been moved from. Every column starts
    // at field 0, while headers set earlier stay.
    m_fields = QVector<int>(m_cells.columnCount(), 0);
    m_comboRow = true;
    endResetModel();
}

void MNImportGridModel::growTo(int rows, int columns)
{
    // Both steps use the insert methods, so views are told. On an empty model growTo(4, 3) adds 3
    // columns, then the combo row with 3 data rows.
    if (columns > columnCount())
        insertColumns(columnCount(), columns - columnCount());
    if (rows > rowCount())
        insertRows(rowCount(), rows - rowCount());
}
