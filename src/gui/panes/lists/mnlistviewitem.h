// A row of any list pane: selectable and editable, never dragged or dropped
// on by Qt itself (the lists start their own drags), with a context menu.
#pragma once

#include <QTreeWidgetItem>

class QPoint;

class MNListViewItem : public QTreeWidgetItem
{
public:
    // Item types of the list rows.
    enum ItemType { GuestItem = 1, GroupItem = 2, TableItem = 3, SectionItem = 4, SeatItem = 5 };

    explicit MNListViewItem(int type);
    MNListViewItem(QTreeWidget *parent, int type);
    MNListViewItem(QTreeWidgetItem *parent, int type);

    virtual void showContextMenu(const QPoint &globalPos) = 0;
};
