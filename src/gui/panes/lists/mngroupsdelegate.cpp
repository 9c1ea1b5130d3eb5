/*
 * Renames groups in place in a tree that mixes group and guest rows. Creating, filling and
 * committing an editor each look up the row behind the index first: rows of other types go to the
 * guest delegate, while group rows pass through editableGroupRow again at each step. The commit
 * hands the typed text to the document and leaves the row's own text alone.
 */
#include "mngroupsdelegate.h"

#include "mnbusylock.h"
#include "mndocument.h"
#include "mneditablelistview.h"
#include "mngroup.h"
#include "mngroupslistview.h"

#include <QLineEdit>

MNGroupsListViewDelegate::MNGroupsListViewDelegate(MNEditableListView *view)
    : MNGuestsListViewDelegate(view)
{
}

// The type is tested before the static_cast, which is valid for group rows only. A row without a
// group gives null too, so callers can use row->group() unchecked.
MNGroupListViewItem *MNGroupsListViewDelegate::editableGroupRow(const QModelIndex &index) const
{
    QTreeWidgetItem *item = view() ? view()->itemFromIndex(index) : nullptr;
    if (!item || item->type() != MNListViewItem::GroupItem || index.column() != 0
        || !view()->isColumnEditable(0, item))
        return nullptr;
    auto *row = static_cast<MNGroupListViewItem *>(item);
    return row->group() ? row : nullptr;
}

QWidget *MNGroupsListViewDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                                const QModelIndex &index) const
{
    QTreeWidgetItem *item = view() ? view()->itemFromIndex(index) : nullptr;
    if (!item || item->type() != MNListViewItem::GroupItem)
        return MNGuestsListViewDelegate::createEditor(parent, option, index);
    if (!editableGroupRow(index))
        return nullptr;
    QLineEdit *edit = createLineEditor(parent);
    // The view sees the editor's events first, as it does for the editors of guest rows.
    edit->installEventFilter(view());
    return edit;
}

void MNGroupsListViewDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    QTreeWidgetItem *item = view() ? view()->itemFromIndex(index) : nullptr;
    if (!item || item->type() != MNListViewItem::GroupItem) {
        MNGuestsListViewDelegate::setEditorData(editor, index);
        return;
    }
    MNGroupListViewItem *row = editableGroupRow(index);
    auto *edit = qobject_cast<QLineEdit *>(editor);
    if (!row || !edit)
        return;
    // The bare name, not the caption: a row that reads "Family (4)" is edited as "Family".
    edit->setText(row->group()->name());
    edit->selectAll();
}

void MNGroupsListViewDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                            const QModelIndex &index) const
{
    QTreeWidgetItem *item = view() ? view()->itemFromIndex(index) : nullptr;
    if (!item || item->type() != MNListViewItem::GroupItem) {
        MNGuestsListViewDelegate::setModelData(editor, model, index);
        return;
    }
    MNGroupListViewItem *row = editableGroupRow(index);
    auto *edit = qobject_cast<QLineEdit *>(editor);
    if (!row || !edit)
        return;
    // An in-place edit holds no command lock: its end is the command's, so a
    // name left as shown is no step.
    const MNPlanCommandScope command;
    checkpoint(tr("Edit group name"));
    view()->document()->renameGroup(row->group(), edit->text());
}
