// In-place editing of guest rows in the guests and groups lists: the editor
// of each column, filled from the guest, and the commit through the plan with
// one undo step named after the column.
#pragma once

#include "mndelegate.h"

class MNCustomGuestField;
class MNEditableListView;
class MNGuest;
class MNGuestListViewItem;

class MNGuestsListViewDelegate : public MNDelegate
{
    Q_OBJECT
public:
    explicit MNGuestsListViewDelegate(MNEditableListView *view);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

protected:
    // The guest row of the index when the list lets the cell be edited.
    MNGuestListViewItem *editableGuestRow(const QModelIndex &index) const;
    // Takes the undo step when the list shows the main window's plan.
    void checkpoint(const QString &label) const;
    MNEditableListView *view() const { return m_view; }

private:
    // field is a copy: adding a choice changes the plan's own.
    void commitCustomField(QWidget *editor, MNGuest *guest, MNCustomGuestField field) const;

    MNEditableListView *m_view;
};
