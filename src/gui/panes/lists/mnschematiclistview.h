// The Schematic pane: the plan's tables as a tree, each with its seats (and
// the sections of E-shaped tables), the guest on each seat and the scores the
// seating gives them. Guests are seated by dragging them onto seat and table
// rows; tables are re-ordered by dragging their rows or with Up and Down.
#pragma once

// Whole plan types: signals and slots carry them, and their meta-types need them.
#include "mndocument.h"
#include "mneditablelistview.h"
#include "mnguest.h"
#include "mntable.h"

#include <QHash>
#include <QList>

class MNSchematicListViewDelegate;
class MNSeatListViewItem;
class MNTableListViewItem;

class MNSchematicListView : public MNEditableListView
{
    Q_OBJECT
public:
    enum Column {
        TableColumn = 0,
        // Score components 0 to 9 of the seat, one column each.
        FirstScoreColumn = 1,
        LastScoreColumn = 10,
        LockedColumn = 11,
        ColumnCount = 12
    };

    MNSchematicListView(QWidget *parent, MNDocument *document);
    ~MNSchematicListView() override;

    int nameOrder() const { return m_nameOrder; }
    void setNameOrder(int nameOrder);
    void showScoreColumns(bool show);
    // The name order seat rows write names in: the schematic tree's, else
    // that given to a row made outside a tree, else 0 (display name).
    static int nameOrderOf(const QTreeWidgetItem *item);
    static int nameOrderOfTree(const QTreeWidget *tree);

    MNTableListViewItem *findTableItem(MNTable *table) const;
    MNSeatListViewItem *findSeatItem(MNTable *table, int seat) const;
    // The nearest table row before or after the row in tree order, hidden
    // rows included; null when there is none.
    MNTableListViewItem *previousTableItem(QTreeWidgetItem *item) const;
    MNTableListViewItem *nextTableItem(QTreeWidgetItem *item) const;
    MNTableListViewItem *reorderTargetItem() const { return m_reorderTargetItem; }
    bool tableDragActive() const { return m_tableDragActive; }

    // MNView
    void deleteSelection() override;
    void unassignSelection() override;
    void insertSeat() override;
    void print() override { }
    void copyToClipboard() override { }
    void rotateClockwise() override { }
    void rotateAntiClockwise() override { }
    void setSelectionProximity(int level) override;
    void changeGroup() override { }
    bool canDelete() const override;
    bool canEditProperties() const override;
    bool canUnassign() const override;
    bool canInsertSeat() const override;
    bool canShuffleGuests() const override { return canUnassign(); }
    bool hasSelectedGuests() const override;
    bool canSetProximity() const override;
    bool canPrint() const override { return false; }
    bool canCopy() const override { return false; }
    bool canRotate() const override { return false; }
    bool canChangeGroup() const override { return false; }
    void getSelection(QList<MNGuest *> &guests, QList<MNGuest *> &seatedGuests,
                      QList<MNTable *> &tables, QList<TableSeat> &seats) const override;
    void selectObjects(const QList<MNGuest *> &guests, const QList<MNGuest *> &seatedGuests,
                       const QList<MNTable *> &tables, bool scrollTo) override;
    QString viewName() const override { return QStringLiteral("schematic"); }
    void clearView() override;

    // MNEditableListView
    bool isColumnEditable(int column, QTreeWidgetItem *item) const override;
    int firstSearchColumn() const override { return TableColumn; }
    int lastSearchColumn() const override { return TableColumn; }

    // The selected rows met walking the rows as displayed: none inside a
    // collapsed table or section.
    QList<QTreeWidgetItem *> displayedSelectedItems() const;

signals:
    void moveTableUpEnabled(bool enabled);
    void moveTableDownEnabled(bool enabled);

public slots:
    void updateOnNewTable(MNTable *table);
    void updateOnEditTables(const QList<MNTable *> &tables);
    void updateOnDeleteTable(MNTable *table);
    void updateOnEditSeats(const QList<TableSeat> &seats);
    void updateOnEditGuests(const QList<MNGuest *> &guests);
    void updateOnDeleteGuest(MNGuest *guest);
    void updateOnClear();
    void updateOnRefresh();
    void updateOnReorderTables(MNTable *table1, MNTable *table2);
    void updateOnScoreChange(MNTable *table);
    void updateUpDownStatus();
    // The filter bar's Up and Down buttons.
    void moveTableUp();
    void moveTableDown();
    void onItemDoubleClick(QTreeWidgetItem *item) override;

protected slots:
    virtual void onItemClicked(QTreeWidgetItem *item);

protected:
    bool rebuildNow() override;
    bool rowIdentity(QTreeWidgetItem *row, MNSelectionIds::Entry &entry) const override;
    QTreeWidgetItem *rowOfIdentity(const MNSelectionIds::Entry &entry,
                                   MNElementsById &elements) const override;
    void selectByIds(const MNSelectionIds &ids) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                 const QModelIndex &index) const override;

private:
    // Every row made anew from the plan, whether the pane is shown or not.
    void rebuildRows();
    // Clears the re-order line, repainting the row that had it.
    void setReorderTargetItem(MNTableListViewItem *item);
    // Creates a table's row at its plan position, expanded with its sections.
    MNTableListViewItem *addTableItem(MNTable *table);
    MNTableListViewItem *addTableItem(MNTable *table, int position);
    // Forgets the drop and re-order targets when they lie in or under the row,
    // before the row or its children go.
    void releaseRow(QTreeWidgetItem *row);
    void releaseChildRows(QTreeWidgetItem *row);
    void removeAllRows();
    // Moves a table row, keeping its expansion, selection and current cell.
    void moveTopLevelRow(QTreeWidgetItem *row, int position);
    void rememberTablePositions() const;
    // Whether a guest drag over the row may drop there.
    bool acceptsGuestDropAt(QTreeWidgetItem *item) const;
    // The table row a dragged table would land above, or null when the
    // place is refused.
    MNTableListViewItem *tableDropTarget(QTreeWidgetItem *item, MNTable *dragged) const;
    // Seats the dropped guests; false when the drop is refused.
    bool dropGuests(QDropEvent *event);
    // One place up or down for the current table row.
    void moveCurrentTable(bool up);
    void startDrag(Qt::KeyboardModifiers modifiers);

    MNTableListViewItem *m_reorderTargetItem = nullptr;
    int m_nameOrder = 0;
    bool m_tableDragActive = false;
    MNSchematicListViewDelegate *m_delegate = nullptr;
    // Where each table's row stood at the last look; only a hint for
    // findTableItem, checked against the row found there.
    mutable QHash<MNTable *, int> m_tablePositions;
};
