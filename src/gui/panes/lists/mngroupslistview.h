// The Groups pane: one row per group, captioned "Name (members)", with its
// members' guest rows under it. Guests are moved between groups by dropping
// them on another group's rows.
#pragma once

#include "mnguestslistview.h"

class MNGroupListViewItem : public MNListViewItem
{
public:
    // A rebuild of the whole list spans and expands its rows once at the end
    // (spanAndExpand false): row by row that work grows with the list.
    MNGroupListViewItem(QTreeWidget *parent, MNDocument *document, MNGroup *group,
                        bool spanAndExpand = true);
    ~MNGroupListViewItem() override;

    MNGroup *group() const { return m_group; }
    // Rewrites caption and picture.
    void updateContent();
    // The lower-case sort text of a column.
    QString sortKey(int column) const;

    bool operator<(const QTreeWidgetItem &other) const override;
    void showContextMenu(const QPoint &globalPos) override;

private:
    void fill();

    MNDocument *m_document;
    MNGroup *m_group;
};

class MNGroupsListView : public MNGuestsListView
{
    Q_OBJECT
public:
    MNGroupsListView(QWidget *parent, MNDocument *document);

    virtual MNGroupListViewItem *findGroupItem(MNGroup *group) const;

    // MNGuestsListView
    QList<MNGuest *> selectedGuests() const override;
    bool hasGroupRows() const override { return true; }
    bool hasSearchColumnsChoice() const override { return false; }
    bool hasStatusFilters() const override { return false; }
    bool showsGroupColumn() const override { return false; }
    QString searchHintText() const override;
    QString searchToolTipText() const override;
    void reportHoverItem(QTreeWidgetItem *item) override;
    int defaultSortColumn() const override { return 0; }
    Qt::SortOrder defaultSortOrder() const override { return Qt::AscendingOrder; }

    // MNEditableListView
    bool isColumnEditable(int column, QTreeWidgetItem *item) const override;
    int firstSearchColumn() const override { return 0; }
    int lastSearchColumn() const override { return 0; }

    // MNView
    void deleteSelection() override;
    void unassignSelection() override;
    void setSelectionProximity(int level) override;
    bool canDelete() const override;
    bool canUnassign() const override;
    bool hasSelectedGuests() const override;
    void getSelection(QList<MNGuest *> &guests, QList<MNGuest *> &seatedGuests,
                      QList<MNTable *> &tables, QList<TableSeat> &seats) const override;
    QString viewName() const override { return QStringLiteral("groups"); }

public slots:
    virtual void updateOnNewGroup(MNGroup *group);
    virtual void updateOnDeleteGroup(MNGroup *group);
    void insertGuestIntoGroup();

    void updateOnNewGuest(MNGuest *guest) override;
    void updateOnEditGroups(const QList<MNGroup *> &groups) override;
    void updateOnGuestsChangeGroup(const QList<MNGuest *> &guests) override;
    void populate() override;
    void onItemDoubleClick(QTreeWidgetItem *item) override;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                 const QModelIndex &index) const override;
    void forgetRow(QTreeWidgetItem *row) override;
    bool rowIdentity(QTreeWidgetItem *row, MNSelectionIds::Entry &entry) const override;
    QTreeWidgetItem *rowOfIdentity(const MNSelectionIds::Entry &entry,
                                   MNElementsById &elements) const override;
    void removeAllRows() override;
    // Its rows are groups with their guests: made anew.
    void updateOnClear() override;
    void rebuildRows() override;

private:
    MNGroupListViewItem *createGroupRow(MNGroup *group);
    // Rebuilds add rows in bulk and finish them together.
    void finishBulkRows();
    // The group a drop on the row lands in: the row's own, or its parent's.
    MNGroup *dropGroup(QTreeWidgetItem *row) const;
    QList<MNGroup *> selectedGroups() const;

    QHash<MNGroup *, MNGroupListViewItem *> m_groupRows;
    bool m_bulkRows = false;
};
