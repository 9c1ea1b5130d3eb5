// In-place editing in the Schematic pane's edit mode: renaming a table in its
// row and locking or unlocking a seated guest in the "Locked" column.
#pragma once

#include "mndelegate.h"

class MNSchematicListView;

class MNSchematicListViewDelegate : public MNDelegate
{
    Q_OBJECT
public:
    explicit MNSchematicListViewDelegate(MNSchematicListView *view);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

private:
    // Takes the undo step when the view shows the main window's plan.
    void checkpoint(const QString &label) const;

    MNSchematicListView *m_view;
};
