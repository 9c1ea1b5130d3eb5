// In-place editing in the groups list: group rows are renamed in their
// first column; member rows are edited as guest rows.
#pragma once

#include "mnguestsdelegate.h"

class MNGroupListViewItem;

class MNGroupsListViewDelegate : public MNGuestsListViewDelegate
{
    Q_OBJECT
public:
    explicit MNGroupsListViewDelegate(MNEditableListView *view);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

private:
    // The group row of the index when its name may be edited; null otherwise.
    MNGroupListViewItem *editableGroupRow(const QModelIndex &index) const;
};
