// The editable grid of the dialogs and preference pages that keep lists of
// rows by hand (titles, suffixes, sort keys, custom fields), with its row
// operations, the queries that enable the owner's buttons, and free
// functions that put a typed editor into one cell.
#pragma once

#include <QStringList>
#include <QTableWidget>

class MNTextListEdit;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;

class MNTableWidget : public QTableWidget
{
    Q_OBJECT
public:
    // maxRows < 0: no limit. The limit holds only through the owner, which
    // asks canAdd() before calling add().
    MNTableWidget(QWidget *parent, int columns, int maxRows);
    ~MNTableWidget() override;

    virtual bool canAdd() const;
    virtual bool canDelete() const;
    virtual bool canMoveUp() const;
    virtual bool canMoveDown() const;
    // Two rows are not worth sorting.
    virtual bool canSort() const;
    // Changed at all since the grid was built; nothing clears it.
    virtual bool isModified() const;
    virtual int sortColumn() const;

    // -1 for an empty grid; the row add() has just appended otherwise.
    int lastRow() const;

signals:
    // Whenever the content may have changed: row operations, item edits and
    // the cell editors' own change signals.
    void contentChanged();

public slots:
    virtual void add();
    virtual void del();
    virtual void up();
    virtual void down();
    virtual void sortByCol();
    virtual void removeAllRows();
    virtual void setModified();

private:
    void finishRowOperation();
    void selectWholeRow(int row);

    int m_maxRows;
    bool m_modified = false;
};

bool isRowSelected(const QTableWidget *table, int row);
// Swaps the row with the one above it, items and cell widgets alike, without
// any cellChanged.
void moveRowUp(QTableWidget *table, int row);
// Empty for a cell without an item.
QString cellText(const QTableWidget *table, int row, int column);
bool isCellEditable(const QTableWidget *table, int row, int column);
// Each text once, in order of first appearance; case matters.
QStringList columnTexts(const QTableWidget *table, int column);

// Cell editors. Each replaces what the cell held and returns what it
// installed; on an MNTableWidget the editor's change signal reaches
// contentChanged, connected only once the editor holds its first value.
QTableWidgetItem *setCellText(QTableWidget *table, int row, int column, const QString &text,
                              bool editable);
QTableWidgetItem *setCellCheckItem(QTableWidget *table, int row, int column, bool ticked,
                                   const QString &text, bool editable);
// An index outside the items leaves no entry current.
QComboBox *setCellCombo(QTableWidget *table, int row, int column, const QStringList &items,
                        int currentIndex);
// The range is the caller's: a value outside it shows clamped, so pass one
// that holds every value the cell may take.
QSpinBox *setCellSpin(QTableWidget *table, int row, int column, int value, int minimum,
                      int maximum);
QDoubleSpinBox *setCellDoubleSpin(QTableWidget *table, int row, int column, double value,
                                  double minimum, double maximum, int decimals);
// A comma-separated list; read-only (without its "..." button) unless editable.
MNTextListEdit *setCellLineEdit(QTableWidget *table, int row, int column, const QString &text,
                                bool editable);
