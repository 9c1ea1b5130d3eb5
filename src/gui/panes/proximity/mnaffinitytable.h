// The square, symmetric proximity grid under the guest grid and the grids of
// custom-field values. It holds no cell items: subclasses report and store the
// level of each cell, the delegate paints and edits it, and this base walks
// from cell to cell while an editor is open.
#pragma once

#include <QStringList>
#include <QTableView>

class MNAffinityGridModel;
class QEvent;
class QKeyEvent;
class QMouseEvent;
class QObject;

// A table view over a model of its own that keeps only the header texts, so
// neither memory nor inserting a row and a column grows with the number of
// cells, the square of the guests.
class MNAffinityTable : public QTableView
{
    Q_OBJECT
public:
    MNAffinityTable(QWidget *parent, bool diagonalEditable);
    ~MNAffinityTable() override;

    int rowCount() const;
    int columnCount() const;
    // New rows and columns come without texts.
    void setRowCount(int rows);
    void setColumnCount(int columns);
    void insertRow(int row);
    void insertColumn(int column);
    void removeRow(int row);
    void removeColumn(int column);
    void setHorizontalHeaderLabels(const QStringList &labels);
    void setVerticalHeaderLabels(const QStringList &labels);
    QString headerText(Qt::Orientation orientation, int section) const;
    void setHeaderText(Qt::Orientation orientation, int section, const QString &text);
    // -1 without a current cell.
    int currentRow() const;
    int currentColumn() const;

    // False when a row's own column pairs an element with itself.
    bool diagonalEditable() const { return m_diagonalEditable; }

    // Repaints one cell; a negative row or column stands for all of them.
    void updateCells(int row, int column);
    // One column to the right; with wrap, past the last column to the start
    // of the next row, and from the last row back to the first.
    void moveToNextCell(bool wrap);

    // The level of the cell's pair, neutral when none is recorded.
    virtual int proximityAt(int row, int column) const = 0;
    // Records a level chosen in the cell's editor.
    virtual void setProximityAt(int row, int column, int level) = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    // Installed on cell editors, so arrow and Return keys move between cells.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void makeCurrent(int row, int column);

    MNAffinityGridModel *m_cells;
    const bool m_diagonalEditable;
};
