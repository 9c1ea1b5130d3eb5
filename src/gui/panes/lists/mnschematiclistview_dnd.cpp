// Drag and drop in the Schematic pane: guests dragged out of seat rows and
// dropped onto seat and table rows, tables dragged to a new place in the plan's
// order, files handed on to the import, and the Up and Down re-order commands.
#include "mnschematiclistview.h"

#include "mnbusylock.h"
#include "mndrag.h"
#include "mnguestslistview.h"
#include "mnmessages.h"
#include "mnschematicitems.h"
#include "mnshellservices.h"
#include "mnwidgethelpers.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace {

const int kSchematicDragDistance = 3;

bool isDropTableRow(const QTreeWidgetItem *item)
{
    return item && item->type() == MNListViewItem::TableItem;
}

bool isDropSeatRow(const QTreeWidgetItem *item)
{
    return item && item->type() == MNListViewItem::SeatItem;
}

// Undo steps belong to the main window's plan only; a pane over a scratch
// plan changes it without one.
void addUndoStep(const MNListView *view, const QString &label)
{
    if (MNShellServices *shell = view->shell())
        shell->addUndoCheckpoint(label);
}

QString lockedGuestMessage(const QString &name)
{
    return QCoreApplication::translate("MNSchematicListView",
                                       "Guest '%1' is locked.\nUnlock before (re)assigning.")
            .arg(name);
}

void showRefusal(const QString &text)
{
    showCriticalMessage(text, QCoreApplication::translate("MNSchematicListView", "OK"));
}

} // namespace

// ---- re-ordering by the filter bar's buttons ----

void MNSchematicListView::moveTableUp()
{
    moveCurrentTable(true);
}

void MNSchematicListView::moveTableDown()
{
    moveCurrentTable(false);
}

void MNSchematicListView::moveCurrentTable(bool up)
{
    MNCommandLock lock;
    if (!lock.acquired())
        return;
    QTreeWidgetItem *current = currentItem();
    MNTableListViewItem *neighbour = nullptr;
    if (isDropTableRow(current))
        neighbour = up ? previousTableItem(current) : nextTableItem(current);
    if (neighbour) {
        addUndoStep(this, tr("Re-order tables"));
        MNTable *table = MNTableListViewItem::tableOf(current);
        // Putting the next table before this one moves this one down.
        if (up)
            document()->moveTable(table, neighbour->table());
        else
            document()->moveTable(neighbour->table(), table);
    }
    updateUpDownStatus();
}

// ---- keys and starting a drag ----

void MNSchematicListView::keyPressEvent(QKeyEvent *event)
{
    MNEditableListView::keyPressEvent(event);
    if (event->key() == Qt::Key_Escape)
        setReorderTargetItem(nullptr);
}

void MNSchematicListView::mouseMoveEvent(QMouseEvent *event)
{
    // Replaces the tree's handling: moving the mouse never extends the selection.
    if (allowEdits() || !m_leftButtonPressed)
        return;
    if ((event->position().toPoint() - m_pressPosition).manhattanLength() <= kSchematicDragDistance)
        return;
    startDrag(m_pressModifiers);
    m_leftButtonPressed = false;
}

void MNSchematicListView::startDrag(Qt::KeyboardModifiers modifiers)
{
    // A table is dragged only when no seated guest comes before it in the
    // selection; a mixed selection drags the guests met before the first table.
    MNTable *table = nullptr;
    QList<MNGuest *> guests;
    const QList<MNListViewItem *> items = selectedListItems();
    for (MNListViewItem *item : items) {
        if (isDropTableRow(item)) {
            if (table)
                break;
            if (!guests.isEmpty()) {
                guests.clear();
                break;
            }
            table = MNTableListViewItem::tableOf(item);
        } else if (isDropSeatRow(item)) {
            if (table)
                break;
            MNGuest *guest = static_cast<MNSeatListViewItem *>(item)->guest();
            if (!guest)
                continue;
            QList<MNGuest *> adding { guest };
            if (modifiers & Qt::ShiftModifier) {
                // A guest without a group still goes along on their own.
                if (MNGroup *group = document()->groupOf(guest))
                    adding = document()->groupMembers(group);
            }
            for (MNGuest *member : std::as_const(adding)) {
                if (!guests.contains(member))
                    guests.append(member);
            }
        }
    }

    if (table) {
        auto *drag = new MNDrag(document(), table, viewport());
        drag->exec(Qt::MoveAction);
        return;
    }
    for (MNGuest *guest : std::as_const(guests)) {
        if (guest->isLocked()) {
            showRefusal(lockedGuestMessage(guest->nameInOrder(m_nameOrder)));
            return;
        }
    }
    if (guests.isEmpty())
        return;
    auto *drag = new MNDrag(document(), guests, viewport());
    drag->exec(Qt::MoveAction);
}

// ---- judging a drag over the pane ----

void MNSchematicListView::dragEnterEvent(QDragEnterEvent *event)
{
    MNEditableListView::dragEnterEvent(event);
    const QMimeData *data = event->mimeData();
    if (data->hasFormat(MNDrag::guestMimeType()) || data->hasFormat(MNDrag::tableMimeType())
        || data->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void MNSchematicListView::dragMoveEvent(QDragMoveEvent *event)
{
    MNEditableListView::dragMoveEvent(event);
    setReorderTargetItem(nullptr);
    const QMimeData *data = event->mimeData();
    m_tableDragActive = data->hasFormat(MNDrag::tableMimeType());
    QTreeWidgetItem *item = itemAt(event->position().toPoint());

    if (data->hasFormat(MNDrag::guestMimeType())) {
        if (acceptsGuestDropAt(item))
            event->acceptProposedAction();
        else
            event->ignore();
        return;
    }
    if (m_tableDragActive) {
        MNTableListViewItem *target =
                tableDropTarget(item, MNDrag::draggedTables(document(), data));
        if (target) {
            setReorderTargetItem(target);
            event->acceptProposedAction();
        } else {
            event->ignore();
        }
        return;
    }
    if (data->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void MNSchematicListView::dragLeaveEvent(QDragLeaveEvent *event)
{
    MNEditableListView::dragLeaveEvent(event);
    setReorderTargetItem(nullptr);
}

bool MNSchematicListView::acceptsGuestDropAt(QTreeWidgetItem *item) const
{
    if (isDropSeatRow(item)) {
        const MNGuest *guest = static_cast<MNSeatListViewItem *>(item)->guest();
        return !guest || !guest->isLocked();
    }
    if (isDropTableRow(item)) {
        MNTable *table = MNTableListViewItem::tableOf(item);
        return table && !document()->isTableFullyLocked(table);
    }
    return false;
}

MNTableListViewItem *MNSchematicListView::tableDropTarget(QTreeWidgetItem *item,
                                                          MNTable *dragged) const
{
    if (!dragged)
        return nullptr;
    QTreeWidgetItem *target = nullptr;
    if (isDropTableRow(item)) {
        target = item;
    } else if (isDropSeatRow(item)) {
        // Over a seat the table lands above the next table shown below it.
        for (QTreeWidgetItem *below = itemBelow(item); below; below = itemBelow(below)) {
            if (isDropTableRow(below)) {
                target = below;
                break;
            }
        }
    }
    if (!target)
        return nullptr;
    const int from = document()->tableIndex(dragged);
    const int to = document()->tableIndex(MNTableListViewItem::tableOf(target));
    // Above itself or above the table after it the order would not change.
    if (from < 0 || to < 0 || to == from || to == from + 1)
        return nullptr;
    return static_cast<MNTableListViewItem *>(target);
}

// ---- drawing the re-order line ----

void MNSchematicListView::drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    if (!m_tableDragActive) {
        MNEditableListView::drawRow(painter, option, index);
        return;
    }
    // A table drag shows where the table lands, not the row under the pointer.
    QTreeWidget::drawRow(painter, option, index);
    if (!m_reorderTargetItem || itemFromIndex(index) != m_reorderTargetItem)
        return;
    painter->save();
    painter->setPen(QPen(highlightColour(), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const QRect row = option.rect;
    const int y = row.top() + 2;
    painter->drawLine(row.left() + 2, y, row.right() - 2, y);
    painter->restore();
}

// ---- dropping ----

void MNSchematicListView::dropEvent(QDropEvent *event)
{
    MNEditableListView::dropEvent(event);
    if (!isMainWindowDocument())
        return;
    {
        // A drop that leaves every guest and table where it was is no step.
        MNCommandLock lock;
        if (!lock.acquired())
            return;
        const QMimeData *data = event->mimeData();
        if (m_reorderTargetItem) {
            MNTable *dragged = MNDrag::draggedTables(document(), data);
            MNTable *target = m_reorderTargetItem->table();
            setReorderTargetItem(nullptr);
            if (dragged && target && dragged != target) {
                addUndoStep(this, tr("Re-order tables"));
                document()->moveTable(dragged, target);
                if (MNTableListViewItem *row = findTableItem(dragged))
                    setCurrentItem(row);
                event->acceptProposedAction();
            } else {
                event->ignore();
            }
        } else if (!data->hasFormat(MNDrag::guestMimeType()) && data->hasUrls()) {
            if (MNGuestsListView::handOverDroppedData(data))
                event->acceptProposedAction();
            else
                event->ignore();
        } else if (dropGuests(event)) {
            event->acceptProposedAction();
        } else {
            event->ignore();
        }
    }
    setReorderTargetItem(nullptr);
    updateUpDownStatus();
    setThisViewActive();
}

bool MNSchematicListView::dropGuests(QDropEvent *event)
{
    QTreeWidgetItem *item = itemAt(event->position().toPoint());
    MNTable *table = nullptr;
    int start = -1;
    if (isDropSeatRow(item)) {
        table = MNTableListViewItem::tableOf(item);
        start = static_cast<MNSeatListViewItem *>(item)->seatIndex();
    } else if (isDropTableRow(item)) {
        table = MNTableListViewItem::tableOf(item);
    }
    if (!table)
        return false;

    const QList<MNGuest *> guests = MNDrag::draggedGuests(document(), event->mimeData());
    if (guests.isEmpty())
        return false;
    const QString refusal = MNDrag::seatingRefusal(guests);
    if (!refusal.isEmpty()) {
        showRefusal(refusal);
        return false;
    }
    const int count = guests.size();
    if (table->seatCount() < count) {
        showRefusal(tr("Too many guests for table"));
        return false;
    }
    if (document()->unlockedSeatCount(table) < count) {
        showRefusal(tr("Too many guests for number of unlocked seats"));
        return false;
    }

    addUndoStep(this, tr("Drag guest(s)"));
    const QList<int> seats = document()->seatsForPlacing(table, count, start);
    QList<GuestTableSeat> requests;
    for (int i = 0; i < count && i < seats.size(); ++i)
        requests.append({ guests.at(i), table, seats.at(i) });
    document()->seatGuests(requests, true, true);
    // Guests dropped onto the seats they have: no step and no mark.
    if (MNShellServices *shell = this->shell())
        shell->settlePlanChanges();
    return true;
}
