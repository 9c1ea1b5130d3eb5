/*
 * Gives the list panes their shared behaviour on top of a Qt tree widget: when a list becomes the
 * shell's active view, which row a drag outlines, how row menus open and how a selection outlives
 * a change of content. Presses, navigation keys and selection changes lead to setThisViewActive(),
 * and a SelectionBatch folds many selection changes into one such call. Drag moves store the
 * hovered row for drawRow() to outline. selectionIds() and selectByIds() leave the translation
 * between rows and element ids to the derived list.
 */
#include "mnlistview.h"

#include "mncursors.h"
#include "mnlistviewitem.h"
#include "mnmessages.h"
#include "mnshellservices.h"
#include "mnsignalblocker.h"
#include "mnwidgethelpers.h"

#include <QApplication>
#include <QDialog>
#include <QDragMoveEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <utility>
#include <vector>

MNListView::MNListView(QWidget *parent, MNDocument *document)
    : QTreeWidget(parent), MNView(document)
{
    setAlternatingRowColors(true);
    setUniformRowHeights(true);
    header()->setMinimumSectionSize(30);
    header()->setSectionsMovable(false);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &MNListView::onItemSelectionChanged);

    // Selected rows of a list without focus keep a faint tint of the selection.
    const QColor tint =
            QApplication::palette().color(QPalette::Inactive, QPalette::Highlight).darker(200);
    setStyleSheet(QStringLiteral("QTreeWidget::item:selected:!active {background-color:rgba( "
                                 "%1, %2, %3, 20% );}")
                          .arg(tint.red())
                          .arg(tint.green())
                          .arg(tint.blue()));
}

MNShellServices *MNListView::shell() const
{
    MNShellServices *services = shellServices();
    return services && services->getDocument() == document() ? services : nullptr;
}

bool MNListView::isMainWindowDocument() const
{
    return shell() != nullptr;
}

void MNListView::editProperties()
{
    for (QTreeWidgetItemIterator it(const_cast<MNListView *>(this)); *it; ++it) {
        // The first visible selected row in tree order is opened and the loop ends at once, so the
        // iterator is not advanced after a handler that may have changed the tree.
        if ((*it)->isSelected() && !(*it)->isHidden()) {
            onItemDoubleClick(*it);
            return;
        }
    }
}

void MNListView::selectAll()
{
    MNBusyCursor busy;
    QTreeWidget::selectAll();
}

bool MNListView::canSelectAll() const
{
    return firstTopLevelItem() != nullptr;
}

QList<MNListViewItem *> MNListView::selectedListItems() const
{
    QList<MNListViewItem *> items;
    for (QTreeWidgetItemIterator it(const_cast<MNListView *>(this),
                                    QTreeWidgetItemIterator::Selected);
         *it; ++it) {
        if ((*it)->isHidden())
            continue;
        if (auto *item = dynamic_cast<MNListViewItem *>(*it))
            items.append(item);
    }
    return items;
}

void MNListView::updateRow(QTreeWidgetItem *item)
{
    if (!item || item->treeWidget() != this)
        return;
    // visualItemRect() leaves out the indentation of child rows, so the rectangle is stretched
    // over the viewport's width; otherwise the strips beside the cells would keep their old paint.
    QRect rect = visualItemRect(item);
    rect.setLeft(0);
    rect.setRight(viewport()->width());
    viewport()->update(rect);
}

void MNListView::paintEmptyHint(QAbstractScrollArea *view, const QString &text)
{
    paintViewportHint(view, text);
}

QTreeWidgetItem *MNListView::nextSibling(QTreeWidgetItem *item) const
{
    if (!item)
        return nullptr;
    if (QTreeWidgetItem *parent = item->parent()) {
        const int index = parent->indexOfChild(item);
        return parent->child(index + 1);
    }
    const int index = indexOfTopLevelItem(item);
    // A row outside this tree has index -1; without the test, -1 + 1 would return the first
    // top-level row as its sibling.
    return index < 0 ? nullptr : topLevelItem(index + 1);
}

QTreeWidgetItem *MNListView::topLevelAncestor(QTreeWidgetItem *item)
{
    while (item && item->parent())
        item = item->parent();
    return item;
}

QTreeWidgetItem *MNListView::firstTopLevelItem() const
{
    return topLevelItem(0);
}

QTreeWidgetItem *MNListView::firstChild(QTreeWidgetItem *item)
{
    return item ? item->child(0) : nullptr;
}

void MNListView::showAllColumns()
{
    for (int column = 0; column < columnCount(); ++column)
        setColumnHidden(column, false);
}

void MNListView::setThisViewActive()
{
    // A list inside a dialog works on its own and never takes the Edit menu.
    if (qobject_cast<QDialog *>(parentWidget()))
        return;
    if (selectionMode() == QAbstractItemView::NoSelection)
        return;
    // A hidden list cannot be the one the user works in: a row its plan
    // deleted moves its selection, which must not hand it the Edit menu.
    if (!isVisible())
        return;
    // Asks shellServices(), not shell(): a list need not show the main window's plan to become the
    // active view.
    if (MNShellServices *services = shellServices())
        services->setActiveView(this);
}

int MNListView::selectedItemCount() const
{
    int count = 0;
    for (QTreeWidgetItem *item : selectedItems()) {
        if (!item->isHidden())
            ++count;
    }
    return count;
}

void MNListView::onItemSelectionChanged()
{
    if (m_selectionBatchDepth > 0) {
        m_selectionChangedInBatch = true;
        return;
    }
    setThisViewActive();
}

// Batches may nest, since the view counts them: two nested ones take the depth through 1, 2, 1, 0,
// and only the return to 0 can activate the view.
MNListView::SelectionBatch::SelectionBatch(MNListView *view) : m_view(view)
{
    if (m_view)
        ++m_view->m_selectionBatchDepth;
}

MNListView::SelectionBatch::~SelectionBatch()
{
    // The order of the tests matters. The QPointer is null if the view died before the batch, so
    // it comes first; the depth is lowered next, change or no change, or later selection changes
    // would stay held back.
    if (!m_view || --m_view->m_selectionBatchDepth > 0 || !m_view->m_selectionChangedInBatch)
        return;
    // Cleared so that a later batch without any selection change does not activate the view.
    m_view->m_selectionChangedInBatch = false;
    m_view->setThisViewActive();
}

bool MNListView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QPoint position = viewport()->mapFromGlobal(help->globalPos());
        if (QTreeWidgetItem *item = itemAt(position)) {
            const int column = columnAt(position.x());
            if (item->toolTip(column).isEmpty()) {
                // Takes down a tip left from another cell. Accepting the event keeps it from
                // moving on to the parent widget, whose own tooltip could then appear.
                QToolTip::hideText();
                event->accept();
                return true;
            }
        }
    }
    return QTreeWidget::event(event);
}

void MNListView::mousePressEvent(QMouseEvent *event)
{
    // Qt handles the press first, so the selection is up to date when the view becomes active. The
    // explicit call is still needed: pressing a row that is already selected may send no selection
    // change.
    QTreeWidget::mousePressEvent(event);
    setThisViewActive();
    if (event->button() == Qt::LeftButton) {
        m_leftButtonPressed = true;
        m_pressModifiers = event->modifiers();
        m_pressPosition = event->position().toPoint();
    } else {
        m_leftButtonPressed = false;
    }
}

void MNListView::mouseReleaseEvent(QMouseEvent *event)
{
    QTreeWidget::mouseReleaseEvent(event);
    clearDropTarget();
    m_leftButtonPressed = false;
    // Any button but the left opens the menu. It belongs to the first visible selected row in tree
    // order, which need not be the one under the pointer.
    if (event->button() == Qt::LeftButton)
        return;
    MNShellServices *services = shellServices();
    if (!services || services->getActiveView() != this)
        return;
    const QList<MNListViewItem *> items = selectedListItems();
    if (!items.isEmpty())
        items.first()->showContextMenu(QCursor::pos());
}

void MNListView::mouseMoveEvent(QMouseEvent *event)
{
    QTreeWidget::mouseMoveEvent(event);
    // During a drag Qt sends drag events instead of mouse moves, so a mouse move means the drag is
    // over and a leftover outline can go.
    clearDropTarget();
}

void MNListView::keyPressEvent(QKeyEvent *event)
{
    QTreeWidget::keyPressEvent(event);
    if (event->key() == Qt::Key_Escape)
        clearDropTarget();
}

void MNListView::keyReleaseEvent(QKeyEvent *event)
{
    QTreeWidget::keyReleaseEvent(event);
    switch (event->key()) {
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        setThisViewActive();
        return;
    case Qt::Key_Menu: {
        const QList<MNListViewItem *> items = selectedListItems();
        if (!items.isEmpty()) {
            const QRect rect = visualItemRect(items.first());
            items.first()->showContextMenu(viewport()->mapToGlobal(rect.topLeft()));
        }
        return;
    }
    default:
        break;
    }
    if (event->modifiers() & Qt::ControlModifier)
        setThisViewActive();
}

void MNListView::dragMoveEvent(QDragMoveEvent *event)
{
    QTreeWidget::dragMoveEvent(event);
    trackDropTarget(event->position().toPoint());
}

void MNListView::dragLeaveEvent(QDragLeaveEvent *event)
{
    QTreeWidget::dragLeaveEvent(event);
    clearDropTarget();
}

void MNListView::dropEvent(QDropEvent *event)
{
    QTreeWidget::dropEvent(event);
    clearDropTarget();
}

void MNListView::drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const
{
    QTreeWidget::drawRow(painter, option, index);
    if (!m_dropTargetItem || itemFromIndex(index) != m_dropTargetItem)
        return;
    painter->save();
    QPen pen(highlightColour(), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // A 2-pixel pen reaches 1 pixel to either side of its line. Pulled in by 1, the outline of a
    // row from y = 0 to 20 runs from 1 to 19 and covers 0 to 20, so it stays inside the area
    // updateRow() repaints.
    painter->drawRect(visualItemRect(m_dropTargetItem).adjusted(1, 1, -1, -1));
    painter->restore();
}

void MNListView::clearDropTarget()
{
    if (!m_dropTargetItem)
        return;
    QTreeWidgetItem *old = m_dropTargetItem;
    m_dropTargetItem = nullptr;
    updateRow(old);
}

void MNListView::trackDropTarget(const QPoint &position)
{
    QTreeWidgetItem *item = itemAt(position);
    // Many drag moves fall within one row and need no repaint. Over empty space item is null,
    // which takes the outline off the old row.
    if (item == m_dropTargetItem)
        return;
    QTreeWidgetItem *old = m_dropTargetItem;
    m_dropTargetItem = item;
    updateRow(old);
    updateRow(item);
}

bool MNListView::rowIdentity(QTreeWidgetItem *, MNSelectionIds::Entry &) const
{
    return false;
}

QTreeWidgetItem *MNListView::rowOfIdentity(const MNSelectionIds::Entry &, MNElementsById &) const
{
    return nullptr;
}

MNSelectionIds MNListView::selectionIds() const
{
    MNSelectionIds ids;
    // Rows the filters hide keep their selection as well.
    const QList<QTreeWidgetItem *> rows = selectedItems();
    for (QTreeWidgetItem *row : rows) {
        MNSelectionIds::Entry entry;
        if (rowIdentity(row, entry))
            ids.add(entry.kind, entry.id, entry.index);
    }
    if (QTreeWidgetItem *current = currentItem())
        ids.hasCurrent = rowIdentity(current, ids.current);
    return ids;
}

void MNListView::selectByIds(const MNSelectionIds &ids)
{
    MNUpdatesSuspender frozen(this);
    // With the view's own signals held back, restoring a selection does not reach
    // onItemSelectionChanged() and cannot make this list the active view.
    MNSignalBlocker quiet(this);
    MNElementsById elements(document());
    QTreeWidgetItem *current =
            ids.hasCurrent ? rowOfIdentity(ids.current, elements) : nullptr;
    // NoUpdate moves the current row without selecting it, and clearSelection() below leaves the
    // current row in place.
    if (current)
        setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    clearSelection();
    const bool severalRows = selectionMode() == QAbstractItemView::MultiSelection
            || selectionMode() == QAbstractItemView::ExtendedSelection;
    // Several rows are selected at once, runs of neighbouring rows as one
    // range: rows selected one by one merge into the selection one by one,
    // and a selection of a range per row makes every paint of the header
    // ask each range about each row (every row of a large list selected,
    // then Undo, took minutes).
    std::vector<std::pair<QModelIndex, int>> rows;
    for (const MNSelectionIds::Entry &entry : ids.entries) {
        QTreeWidgetItem *row = rowOfIdentity(entry, elements);
        if (!row)
            continue;
        if (!severalRows) {
            row->setSelected(true);
            continue;
        }
        const QModelIndex at = indexFromItem(row);
        rows.emplace_back(at.parent(), at.row());
    }
    // Sorting groups the rows by parent in ascending order, as the search for runs needs.
    // Duplicates must go: 3, 4, 4, 5 would break at the second 4 into the overlapping ranges 3-4
    // and 4-5.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QItemSelection selection;
    // Rows 2, 3, 4 and 7 of one parent give the ranges 2-4 and 7-7. A change of parent also ends a
    // run, since a selection range lies under a single parent.
    for (size_t first = 0; first < rows.size();) {
        size_t last = first;
        while (last + 1 < rows.size() && rows[last + 1].first == rows[first].first
               && rows[last + 1].second == rows[last].second + 1)
            ++last;
        const QModelIndex &parent = rows[first].first;
        // Column 0 is enough here: the Rows flag below widens each range to whole rows.
        selection.select(model()->index(rows[first].second, 0, parent),
                         model()->index(rows[last].second, 0, parent));
        first = last + 1;
    }
    if (!selection.isEmpty())
        selectionModel()->select(selection,
                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
}
