/*
 * Turns two kinds of tree cell into editors: a table's name into a line edit, and the lock state
 * of a seated guest into a two-entry combo box. createEditor, setEditorData and setModelData each
 * look the row up again from the index and sort it with the same two helpers, so a cell is built,
 * filled and read back by one rule. A real change takes an undo step first and then goes to the
 * document. No tree row is written here.
 */
#include "mnschematiclistviewdelegate.h"

#include "mndocument.h"
#include "mnfiles.h"
#include "mnguest.h"
#include "mnmessages.h"
#include "mnschematicitems.h"
#include "mnschematiclistview.h"
#include "mnshellservices.h"
#include "mntable.h"

#include <QComboBox>
#include <QIcon>
#include <QLineEdit>
#include <QScopeGuard>

namespace {

using SchematicColumn = MNSchematicListView::Column;

QIcon schematicPngIcon(const char *path)
{
    return QIcon(cachedPixmap(QLatin1String(path)));
}

// The table row of a name cell, or null when the cell is another one or the
// row has lost its table.
MNTableListViewItem *tableRow(QTreeWidgetItem *item, int column)
{
    if (!item || column != SchematicColumn::TableColumn || item->type() != MNListViewItem::TableItem)
        return nullptr;
    // The item type tested above is what makes this static cast valid. The table is then checked
    // as well, so callers may use table() without a test of their own.
    auto *row = static_cast<MNTableListViewItem *>(item);
    return row->table() ? row : nullptr;
}

// The seat row of a Locked cell whose seat holds a guest; null otherwise.
MNSeatListViewItem *occupiedSeatRow(QTreeWidgetItem *item, int column)
{
    if (!item || column != SchematicColumn::LockedColumn || item->type() != MNListViewItem::SeatItem)
        return nullptr;
    auto *row = static_cast<MNSeatListViewItem *>(item);
    return row->guest() ? row : nullptr;
}

} // namespace

MNSchematicListViewDelegate::MNSchematicListViewDelegate(MNSchematicListView *view)
    : MNDelegate(view), m_view(view)
{
}

void MNSchematicListViewDelegate::checkpoint(const QString &label) const
{
    if (MNShellServices *shell = shellServices(); shell && m_view)
        shell->addUndoCheckpointFor(m_view->document(), label);
}

QWidget *MNSchematicListViewDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                                   const QModelIndex &index) const
{
    if (!m_view)
        return nullptr;
    QTreeWidgetItem *item = m_view->itemFromIndex(index);
    const int column = index.column();
    // The view decides first whether the cell may be edited at all. A cell it allows but neither
    // helper recognises gets a null editor, and then no editing starts.
    if (!item || !m_view->isColumnEditable(column, item))
        return nullptr;
    QWidget *editor = nullptr;
    if (tableRow(item, column))
        editor = createLineEditor(parent);
    else if (occupiedSeatRow(item, column))
        editor = createComboEditor(parent);
    // Keyboard moves between editable cells.
    if (editor)
        editor->installEventFilter(m_view);
    return editor;
}

void MNSchematicListViewDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (!m_view || !editor)
        return;
    QTreeWidgetItem *item = m_view->itemFromIndex(index);
    const int column = index.column();
    if (MNTableListViewItem *row = tableRow(item, column)) {
        if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
            edit->setText(row->table()->name());
            edit->selectAll();
        }
    } else if (MNSeatListViewItem *row = occupiedSeatRow(item, column)) {
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            // Filling the box must not count as the user's choice.
            const bool wasBlocked = combo->blockSignals(true);
            // The order of the two entries is a contract with setModelData: position 0 means
            // unlocked and 1 means locked. Adding the first entry to an empty box also makes it
            // current, so the signals are held back from the clearing onwards.
            combo->clear();
            combo->addItem(schematicPngIcon(":/pngs/blank_32.png"), QString());
            combo->addItem(schematicPngIcon(":/pngs/lock_32.png"), tr("locked"));
            combo->setCurrentIndex(row->guest()->isLocked() ? 1 : 0);
            // Puts back the state found earlier, so a box that was already blocked stays blocked.
            combo->blockSignals(wasBlocked);
        }
    }
}

void MNSchematicListViewDelegate::setModelData(QWidget *editor, QAbstractItemModel *,
                                               const QModelIndex &index) const
{
    if (!m_view || !editor)
        return;
    QTreeWidgetItem *item = m_view->itemFromIndex(index);
    const int column = index.column();
    MNDocument *document = m_view->document();
    // An in-place edit holds no command lock: it ends through the check
    // itself (a name given again, trimmed, is no change).
    const auto endOfEdit = qScopeGuard([document] {
        if (MNShellServices *shell = shellServices())
            shell->settlePlanChangesFor(document);
    });
    // Each return from here on runs the guard above, including those that leave the plan as it
    // was.
    if (MNTableListViewItem *row = tableRow(item, column)) {
        if (!qobject_cast<QLineEdit *>(editor))
            return;
        const QString text = editorValue(editor).toString();
        MNTable *table = row->table();
        // An identical name leaves before an undo step is taken.
        if (text == table->name())
            return;
        checkpoint(tr("Edit table name"));
        document->renameTable(table, text);
    } else if (MNSeatListViewItem *row = occupiedSeatRow(item, column)) {
        if (!qobject_cast<QComboBox *>(editor))
            return;
        MNGuest *guest = row->guest();
        const int position = editorValue(editor).toInt();
        // Only a real change of state acts: a locked guest with position 0 is unlocked, and an
        // unlocked one with position 1 is locked. A locked guest with position 1 takes no undo
        // step.
        if (guest->isLocked() && position == 0) {
            checkpoint(tr("Unlock guest"));
            document->setGuestLocked(guest, false, true);
        } else if (!guest->isLocked() && position == 1) {
            checkpoint(tr("Lock guest"));
            document->setGuestLocked(guest, true, true);
        }
    }
}
