// A row of any list pane: selectable and editable, never dragged or dropped
// on by Qt itself (the lists start their own drags), with a context menu.
#pragma once

#include <QIcon>
#include <QTreeWidgetItem>

class QPixmap;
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

    // A picture as a row's icon: square and at least as large as the panes'
    // own 32-pixel icons, so that the view draws every picture at the icon size
    // and the names of all rows start in line.
    static QIcon pictureIcon(const QPixmap &picture);
};
