/*
 * Filters the rows of a tree list and steers its editing cursor. Each filter setter stores its
 * value and runs applyFilter over the whole tree, where applyFilterToItem decides row by row from
 * all three filters together. Cursor movement, whether it comes through moveCursor, the event
 * filter or moveToNextEditableCell, asks the subclass's isColumnEditable which cells to stop at.
 * While edits are allowed, a change of the current cell opens its editor, so choosing the current
 * cell is also what moves the editing on.
 */
#include "mneditablelistview.h"

#include "mncursors.h"
#include "mnguest.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidgetItemIterator>

MNEditableListView::MNEditableListView(QWidget *parent, MNDocument *document, bool allowEdits)
    : MNListView(parent, document)
{
    // With the sections fixed, the column numbers the cursor methods step through match the order
    // on screen.
    header()->setSectionsMovable(false);
    // During construction a virtual call reaches this class's own version, so a subclass's
    // override of setAllowEdits does not run here.
    setAllowEdits(allowEdits);
}

void MNEditableListView::setAllowEdits(bool allow)
{
    m_editsAllowed = allow;
    if (allow) {
        setSelectionMode(QAbstractItemView::SingleSelection);
        // CurrentChanged makes setCurrentItem enough to start editing; the cursor methods here
        // never open an editor themselves.
        setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked);
    } else {
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
}

void MNEditableListView::setFilterText(const QString &text)
{
    m_filterText = text;
    applyFilter();
}

void MNEditableListView::setAssignedFilter(int filter)
{
    m_assignedFilter = filter;
    applyFilter();
}

void MNEditableListView::setRsvpFilter(int filter)
{
    m_rsvpFilter = filter;
    applyFilter();
}

int MNEditableListView::firstEditableColumn(QTreeWidgetItem *item) const
{
    for (int column = 0; column < columnCount(); ++column) {
        if (isColumnEditable(column, item))
            return column;
    }
    return -1;
}

void MNEditableListView::applyFilter()
{
    MNBusyCursor busy;
    // Must be paired with resumeUpdates below, so no early return belongs between the two.
    suspendUpdates();
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        applyFilterToItem(*it);
    resumeUpdates();
    setThisViewActive();
}

// The tests run in the order RSVP, assigned, text, and the first that fails hides the row. With
// the assigned filter at 2, an unassigned row is hidden without its text being read. A row must
// pass all of them to show.
void MNEditableListView::applyFilterToItem(QTreeWidgetItem *item)
{
    if (!item)
        return;
    MNBusyCursor busy;
    bool hide = false;
    // A child row is never hidden by itself; it goes out of sight with its parent.
    if (item->parent()) {
        // Filter 0 is off, so the positions are shifted by one: filter 1 asks for
        // rsvpFromIndex(0).
        hide = false;
    } else if (m_rsvpFilter > 0 && MNGuest::rsvpFromIndex(m_rsvpFilter - 1) != itemRsvp(item)) {
        hide = true;
    } else if ((m_assignedFilter == 2 && !isItemAssigned(item))
               || (m_assignedFilter == 1 && isItemAssigned(item))) {
        hide = true;
    } else if (!m_filterText.isEmpty()) {
        // With a search text the row counts as hidden until some column contains it.
        hide = true;
        for (int column = lastSearchColumn(); column >= firstSearchColumn(); --column) {
            // A hidden or collapsed column has width 0 and is passed over, so a row does not stay
            // because of text the user cannot see.
            if (columnWidth(column) <= 0)
                continue;
            if (item->text(column).contains(m_filterText, Qt::CaseInsensitive)) {
                hide = false;
                break;
            }
        }
    }
    if (item->isHidden() != hide)
        item->setHidden(hide);
    // Commands act on the selection: a filtered-out row must not be in it.
    if (hide && item->isSelected())
        item->setSelected(false);
}

bool MNEditableListView::isItemAssigned(QTreeWidgetItem *) const
{
    // Unless a subclass overrides this, filter 2 hides every top-level row and filter 1 hides
    // none.
    return false;
}

int MNEditableListView::itemRsvp(QTreeWidgetItem *) const
{
    return 6;
}

void MNEditableListView::showColumn(int column, bool show)
{
    if (!show) {
        setColumnHidden(column, true);
        return;
    }
    // The column is shown before it is measured, because a hidden one reports width 0 and would
    // lose its own width to the default. A width of 12 becomes 30, and 45 stays.
    setColumnHidden(column, false);
    const int width = columnWidth(column);
    if (width == 0)
        setColumnWidth(column, 60);
    else if (width < 30)
        setColumnWidth(column, 30);
}

int MNEditableListView::visibleItemCount(bool topLevelOnly) const
{
    int count = 0;
    if (topLevelOnly) {
        for (int i = 0; i < topLevelItemCount(); ++i) {
            if (!topLevelItem(i)->isHidden())
                ++count;
        }
        return count;
    }
    // The iterator takes a non-const tree, hence the cast; nothing is changed through it.
    for (QTreeWidgetItemIterator it(const_cast<MNEditableListView *>(this)); *it; ++it) {
        if (!(*it)->isHidden())
            ++count;
    }
    return count;
}

void MNEditableListView::moveToNextEditableCell(bool wrap)
{
    QTreeWidgetItem *item = currentItem();
    if (!item)
        return;
    const int columns = columnCount();
    if (columns <= 0)
        return;
    const int start = currentColumn();
    int column = start;
    // Walks right and, when wrapping, on into the row below, or the first row after the last.
    // Reaching the start column again ends the walk, even if that cell is not editable. With 4
    // columns, start 2 and only column 1 editable, it tries 3, then 0 and 1 of the next row, and
    // stops there. Without wrap the cursor stays put when the row has no further editable cell.
    for (;;) {
        ++column;
        if (column >= columns) {
            if (!wrap)
                return;
            column = 0;
            QTreeWidgetItem *below = itemBelow(item);
            item = below ? below : topLevelItem(0);
            if (!item)
                return;
        }
        if (isColumnEditable(column, item) || column == start)
            break;
    }
    setCurrentItem(item, column);
}

QModelIndex MNEditableListView::moveCursor(CursorAction cursorAction,
                                           Qt::KeyboardModifiers modifiers)
{
    // Only the next and previous moves, which Tab and Shift+Tab ask for, skip cells that cannot be
    // edited.
    if (cursorAction != MoveNext && cursorAction != MovePrevious)
        return QTreeWidget::moveCursor(cursorAction, modifiers);
    QAbstractItemModel *itemModel = model();
    if (!itemModel || itemModel->rowCount() < 1 || itemModel->columnCount() < 1)
        return QTreeWidget::moveCursor(cursorAction, modifiers);

    const QModelIndex current = currentIndex();
    // With no current cell the walk starts from column 0 of the first row; that cell is stepped
    // away from before any test.
    QTreeWidgetItem *item = current.isValid() ? itemFromIndex(current) : topLevelItem(0);
    if (!item)
        return QTreeWidget::moveCursor(cursorAction, modifiers);
    const int columns = columnCount();
    const int start = current.isValid() ? current.column() : 0;
    int column = start;
    const int lastTop = topLevelItemCount() - 1;
    for (;;) {
        if (cursorAction == MoveNext) {
            ++column;
            if (column >= columns) {
                column = 0;
                QTreeWidgetItem *below = itemBelow(item);
                item = below ? below : topLevelItem(0);
            }
        } else {
            --column;
            if (column < 0) {
                column = columns - 1;
                QTreeWidgetItem *above = itemAbove(item);
                // Going back from the first row leads to the last top-level row, not to a child it
                // may have open.
                item = above ? above : topLevelItem(lastTop);
            }
        }
        if (!item)
            return current;
        if (isColumnEditable(column, item) || column == start)
            break;
    }
    // Only names the target; the view that asked makes it current.
    return indexFromItem(item, column);
}

int MNEditableListView::nextEditableColumnInRow(QTreeWidgetItem *item, int start, int step) const
{
    // The start column itself is not tested. The step must be 1 or -1, since 0 would never leave
    // the start.
    for (int column = start + step; column >= 0 && column < columnCount(); column += step) {
        if (isColumnEditable(column, item))
            return column;
    }
    return -1;
}

bool MNEditableListView::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true keeps the event from the watched object; returning the base result leaves the
    // decision to QTreeWidget.
    if (!watched || !event)
        return true;
    if (event->type() != QEvent::KeyPress || watched == this)
        return QTreeWidget::eventFilter(watched, event);

    auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & Qt::ControlModifier) {
        const int code = key->key();
        if (code == Qt::Key_Right || code == Qt::Key_Left || code == Qt::Key_Down
            || code == Qt::Key_Up) {
            QTreeWidgetItem *item = currentItem();
            // Ctrl with an arrow is swallowed even when there is nowhere to go, so the watched
            // object never acts on it.
            if (!item)
                return true;
            const int column = currentColumn();
            if (code == Qt::Key_Right || code == Qt::Key_Left) {
                const int next =
                        nextEditableColumnInRow(item, column, code == Qt::Key_Right ? 1 : -1);
                if (next >= 0)
                    setCurrentItem(item, next);
                return true;
            }
            QTreeWidgetItem *other = code == Qt::Key_Down ? itemBelow(item) : itemAbove(item);
            if (!other)
                return true;
            if (isColumnEditable(column, other)) {
                setCurrentItem(other, column);
                return true;
            }
            // If the same column cannot be edited in the other row, only columns to its left are
            // tried. From column 3, a row editable at 1 and 4 gives 1; with none to the left the
            // cursor stays.
            const int left = nextEditableColumnInRow(other, column, -1);
            if (left >= 0)
                setCurrentItem(other, left);
            return true;
        }
    }
    // Ctrl+Enter arrives here as well, since the block above returns only for the arrows. Wrapping
    // takes the cursor from the end of the last row to the top.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        moveToNextEditableCell(true);
        return true;
    }
    return QTreeWidget::eventFilter(watched, event);
}
