#include "mnlistviewitem.h"

namespace {

const Qt::ItemFlags kRowFlags = Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;

} // namespace

MNListViewItem::MNListViewItem(int type) : QTreeWidgetItem(type)
{
    setFlags(kRowFlags);
}

MNListViewItem::MNListViewItem(QTreeWidget *parent, int type) : QTreeWidgetItem(parent, type)
{
    setFlags(kRowFlags);
}

MNListViewItem::MNListViewItem(QTreeWidgetItem *parent, int type) : QTreeWidgetItem(parent, type)
{
    setFlags(kRowFlags);
}
