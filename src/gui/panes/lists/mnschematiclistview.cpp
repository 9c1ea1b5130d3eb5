/*
 * Shows the seating plan as a tree of table rows, with seat rows directly beneath them or grouped
 * under section rows, and keeps that tree in step with the document. Document signals connected in
 * the constructor reach the updateOn slots, which refresh, move, add or remove single rows, or
 * rebuild the tree from the document's table list. Commands run the other way: they read the
 * selected rows as tables, seats and guests, then change the document. Two raw pointers to target
 * rows are shared state, and they must be dropped before the rows they point to are deleted.
 */
#include "mnschematiclistview.h"
#include "mnshellservices.h"

#include "mncursors.h"
#include "mnmessages.h"
#include "mnschematicitems.h"
#include "mnschematiclistviewdelegate.h"
#include "mnsignalblocker.h"
#include "mnusersettings.h"
#include "mnviewcommands.h"

#include <QHeaderView>
#include <QIcon>
#include <QScrollBar>
#include <QSet>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <functional>

namespace {

bool isTableRow(const QTreeWidgetItem *item)
{
    // Null answers false, so results of child() or topLevelItem(), which are null for an index out
    // of range, can be passed in unchecked.
    return item && item->type() == MNListViewItem::TableItem;
}

bool isSeatRow(const QTreeWidgetItem *item)
{
    return item && item->type() == MNListViewItem::SeatItem;
}

MNTableListViewItem *asTableRow(QTreeWidgetItem *item)
{
    // The type tag is what makes the static_cast valid, so no other row class may use TableItem as
    // its type.
    return isTableRow(item) ? static_cast<MNTableListViewItem *>(item) : nullptr;
}

MNSeatListViewItem *asSeatRow(QTreeWidgetItem *item)
{
    return isSeatRow(item) ? static_cast<MNSeatListViewItem *>(item) : nullptr;
}

// Appends each value not yet in the list.
template<typename T> void appendOnce(QList<T *> &list, QSet<T *> &seen, T *value)
{
    // Null is dropped here, so callers can pass the guest of an empty seat directly. The set makes
    // the duplicate test cheap while the list keeps first-seen order. A value put into the set
    // beforehand is kept out of the list, which getSelection relies on.
    if (value && !seen.contains(value)) {
        seen.insert(value);
        list.append(value);
    }
}

// Every seat row under a table row, inside its sections too.
template<typename Fn> void forEachSeatRow(QTreeWidgetItem *tableRow, Fn fn)
{
    // The loops index the live children, so fn must not add or remove rows. A child that is no
    // seat row is taken for a section and searched one level down, no deeper.
    for (int i = 0; i < tableRow->childCount(); ++i) {
        QTreeWidgetItem *row = tableRow->child(i);
        if (MNSeatListViewItem *seat = asSeatRow(row)) {
            fn(seat);
            continue;
        }
        for (int j = 0; j < row->childCount(); ++j) {
            if (MNSeatListViewItem *seat = asSeatRow(row->child(j)))
                fn(seat);
        }
    }
}

bool isWithin(const QTreeWidgetItem *item, const QTreeWidgetItem *ancestor)
{
    // A row counts as within itself. A null item or a null ancestor gives false, because the walk
    // ends before null is compared.
    for (; item; item = item->parent()) {
        if (item == ancestor)
            return true;
    }
    return false;
}

} // namespace

MNSchematicListView::MNSchematicListView(QWidget *parent, MNDocument *document)
    : MNEditableListView(parent, document, false)
{
    setColumnCount(ColumnCount);
    setHeaderLabels({ tr("Table"), QString(), QString(), QString(), QString(), QString(),
                      tr("Gender"), tr("Alone"), tr("VIP table"), tr("Distancing"), tr("Total"),
                      tr("Locked") });
    // Proximity levels in the order of the score components they head.
    const int headerLevels[] = { MNGuest::NextTo, MNGuest::NearTo, MNGuest::NearNotNextTo,
                                 MNGuest::NotNextTo, MNGuest::NotNearTo };
    // The five icons fill the columns from FirstScoreColumn to FirstScoreColumn + 4, whose labels
    // above are left empty.
    for (int i = 0; i < 5; ++i)
        headerItem()->setIcon(FirstScoreColumn + i, QIcon(MNGuest::proximityIcon(headerLevels[i])));
    // There are eleven widths, so LockedColumn must not exceed 11 or the loop below reads past the
    // array. The locked column itself gets no width here.
    const int widths[] = { 300, 50, 50, 50, 50, 90, 90, 90, 110, 90, 90 };
    for (int column = 0; column < LockedColumn; ++column)
        setColumnWidth(column, widths[column]);
    for (int column = FirstScoreColumn; column <= LastScoreColumn; ++column)
        setColumnHidden(column, true);
    // Row order carries meaning: it is the document's table order, which updateOnReorderTables
    // restores by position. Sorting by a column would break that.
    setSortingEnabled(false);
    setRootIsDecorated(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setToolTip(tr("<b>Schematic pane</b><br/>Displays table, seats, guests and scoring in a "
                  "simple form. Change the table order by dragging tables or using the up/down "
                  "arrows. Guests can be dragged to seats or tables from the <b>Guest</b> or "
                  "<b>Groups</b> panes if you select <b>View&gt;Assign Seats</b>. The higher the "
                  "score the better the plan. "));
    // A view does not take ownership of its delegate, so the parent passed here is what gets it
    // deleted.
    m_delegate = new MNSchematicListViewDelegate(this);
    setItemDelegate(m_delegate);

    connect(document, &MNDocument::eventNewTable, this, &MNSchematicListView::updateOnNewTable);
    connect(document, &MNDocument::eventEditTables, this, &MNSchematicListView::updateOnEditTables);
    connect(document, &MNDocument::eventBeforeDeleteTable, this,
            &MNSchematicListView::updateOnDeleteTable);
    connect(document, &MNDocument::eventEditSeats, this, &MNSchematicListView::updateOnEditSeats);
    connect(document, &MNDocument::eventEditGuests, this, &MNSchematicListView::updateOnEditGuests);
    connect(document, &MNDocument::eventBeforeDeleteGuest, this,
            &MNSchematicListView::updateOnDeleteGuest);
    connect(document, &MNDocument::eventClear, this, &MNSchematicListView::updateOnClear);
    connect(document, &MNDocument::eventRefresh, this, &MNSchematicListView::updateOnRefresh);
    connect(document, &MNDocument::eventSimpleAutoLayout, this,
            &MNSchematicListView::updateOnRefresh);
    // This signal takes the path that moves existing rows, while eventReorderTables below goes
    // through a full rebuild.
    connect(document, &MNDocument::eventReorder2Tables, this,
            &MNSchematicListView::updateOnReorderTables);
    connect(document, &MNDocument::eventReorderTables, this, &MNSchematicListView::updateOnRefresh);
    connect(document, &MNDocument::eventScoreChangeTable, this,
            &MNSchematicListView::updateOnScoreChange);
    connect(this, &QTreeWidget::itemClicked, this, &MNSchematicListView::onItemClicked);
    connect(this, &QTreeWidget::itemDoubleClicked, this, &MNSchematicListView::onItemDoubleClick);
    // Code that blocks this view's signals while it changes the selection gets no call through
    // this connection and has to call updateUpDownStatus itself if the buttons must follow.
    connect(this, &QTreeWidget::itemSelectionChanged, this,
            &MNSchematicListView::updateUpDownStatus);
}

MNSchematicListView::~MNSchematicListView()
{
    // The setter calls updateRow on the old target, so it runs here while the rows still exist;
    // the QTreeWidget destructor deletes them later.
    setReorderTargetItem(nullptr);
    m_dropTargetItem = nullptr;
}

int MNSchematicListView::nameOrderOfTree(const QTreeWidget *tree)
{
    // A null tree or one of another class fails the cast and yields 0.
    auto *view = qobject_cast<const MNSchematicListView *>(tree);
    return view ? view->nameOrder() : 0;
}

// Finds the name order for a row whether or not it has joined a tree. Rows are built before
// insertion, when they have no view to ask, so the table row at the top of the detached branch
// carries the value instead.
int MNSchematicListView::nameOrderOf(const QTreeWidgetItem *item)
{
    if (!item)
        return 0;
    if (QTreeWidget *tree = item->treeWidget())
        return nameOrderOfTree(tree);
    // Still detached: climb to the topmost row. If that is no table row, the order falls back to
    // 0.
    while (item->parent())
        item = item->parent();
    return isTableRow(item) ? static_cast<const MNTableListViewItem *>(item)->detachedNameOrder()
                            : 0;
}

void MNSchematicListView::setNameOrder(int nameOrder)
{
    if (nameOrder == m_nameOrder)
        return;
    // Stored before the seat rows refresh, so that a row asking through nameOrderOf gets the new
    // value.
    m_nameOrder = nameOrder;
    MNUpdatesSuspender frozen(this);
    for (int i = 0; i < topLevelItemCount(); ++i) {
        // Seat rows alone are refreshed; table and section rows stay as they are.
        if (QTreeWidgetItem *row = asTableRow(topLevelItem(i)))
            forEachSeatRow(row, [](MNSeatListViewItem *seat) { seat->refresh(); });
    }
}

void MNSchematicListView::showScoreColumns(bool show)
{
    for (int column = FirstScoreColumn; column <= LastScoreColumn; ++column)
        showColumn(column, show);
}

// ---- finding rows ----

MNTableListViewItem *MNSchematicListView::findTableItem(MNTable *table) const
{
    if (!table)
        return nullptr;
    // The position cache is only a hint, checked against the row found there.
    const auto hint = m_tablePositions.constFind(table);
    if (hint != m_tablePositions.constEnd()) {
        // A stale position may lie past the end, where topLevelItem() gives null, or hold another
        // table's row, which the comparison catches. If A, B, C were cached as 0, 1, 2 and A's row
        // is gone, the hint 1 for B finds C, and the scan below then finds B at 0.
        MNTableListViewItem *row = asTableRow(topLevelItem(hint.value()));
        if (row && row->table() == table)
            return row;
    }
    for (int i = 0; i < topLevelItemCount(); ++i) {
        MNTableListViewItem *row = asTableRow(topLevelItem(i));
        if (row && row->table() == table) {
            // One miss renews the positions of all tables, so a run of lookups after a change pays
            // for one scan. This invalidates hint, which is not used again.
            rememberTablePositions();
            return row;
        }
    }
    return nullptr;
}

void MNSchematicListView::rememberTablePositions() const
{
    // Called from const lookups, so the cache has to be a mutable member. Clearing first drops
    // tables that no longer have a row.
    m_tablePositions.clear();
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (MNTableListViewItem *row = asTableRow(topLevelItem(i)))
            m_tablePositions.insert(row->table(), i);
    }
}

// Finds a seat row by its seat number, trying the child at that position first and then searching
// the table's sections. The result is null if the table has no row or no seat row carries the
// number.
MNSeatListViewItem *MNSchematicListView::findSeatItem(MNTable *table, int seat) const
{
    MNTableListViewItem *tableRow = findTableItem(table);
    if (!tableRow)
        return nullptr;
    // Seat rows of a table without sections stand in seat order.
    MNSeatListViewItem *direct = asSeatRow(tableRow->child(seat));
    // Under a table with sections, child(seat) is a section row or null, so asSeatRow gives null
    // and the search below decides. The index is compared as well, so a seat row standing
    // elsewhere is not mistaken for the wanted one.
    if (direct && direct->seatIndex() == seat)
        return direct;
    MNSeatListViewItem *found = nullptr;
    // forEachSeatRow cannot stop early, so the test on found keeps the first match.
    forEachSeatRow(tableRow, [&found, seat](MNSeatListViewItem *row) {
        if (!found && row->seatIndex() == seat)
            found = row;
    });
    return found;
}

// For a seat or section row this is the table row it belongs to; for a table row it is the nearest
// table row above, or null for the first.
MNTableListViewItem *MNSchematicListView::previousTableItem(QTreeWidgetItem *item) const
{
    QTreeWidgetItem *top = topLevelAncestor(item);
    if (!top)
        return nullptr;
    // The row's own table row comes before every row beneath it.
    if (top != item && isTableRow(top))
        return asTableRow(top);
    // Top-level rows that are not table rows are stepped over.
    for (int i = indexOfTopLevelItem(top) - 1; i >= 0; --i) {
        if (MNTableListViewItem *row = asTableRow(topLevelItem(i)))
            return row;
    }
    return nullptr;
}

// Starts below the row's own table in all cases, so a seat row at the second table gives the third
// table. Null means there is no table further down.
MNTableListViewItem *MNSchematicListView::nextTableItem(QTreeWidgetItem *item) const
{
    QTreeWidgetItem *top = topLevelAncestor(item);
    if (!top)
        return nullptr;
    const int count = topLevelItemCount();
    for (int i = indexOfTopLevelItem(top) + 1; i < count; ++i) {
        if (MNTableListViewItem *row = asTableRow(topLevelItem(i)))
            return row;
    }
    return nullptr;
}

// Collects the selected rows in display order, leaving out those hidden or lying under a collapsed
// row. Commands built on it therefore do not act on a selection the user cannot unfold to see at
// that moment.
QList<QTreeWidgetItem *> MNSchematicListView::displayedSelectedItems() const
{
    QList<QTreeWidgetItem *> items;
    if (selectionModel() && !selectionModel()->hasSelection())
        return items;
    // The lambda calls itself through the std::function it captures by reference, which works
    // because walk outlives the calls made below.
    std::function<void(QTreeWidgetItem *)> walk = [&items, &walk](QTreeWidgetItem *row) {
        // A hidden row takes its whole branch with it. A collapsed row still counts itself, but
        // its children do not: a collapsed, selected table with seat 2 also selected yields just
        // the table.
        if (row->isHidden())
            return;
        if (row->isSelected())
            items.append(row);
        if (!row->isExpanded())
            return;
        for (int i = 0; i < row->childCount(); ++i)
            walk(row->child(i));
    };
    for (int i = 0; i < topLevelItemCount(); ++i)
        walk(topLevelItem(i));
    return items;
}

// ---- rows ----

MNTableListViewItem *MNSchematicListView::addTableItem(MNTable *table)
{
    return addTableItem(table, document()->tableIndex(table));
}

MNTableListViewItem *MNSchematicListView::addTableItem(MNTable *table, int position)
{
    // The row has no tree yet, so the name order is handed over for nameOrderOf to find.
    auto *row = new MNTableListViewItem(document(), table, m_nameOrder);
    const int count = topLevelItemCount();
    // A position out of range means the end: with 4 rows, both -1 and 7 insert at index 4.
    insertTopLevelItem(position < 0 || position > count ? count : position, row);
    // Expansion is kept by the view, so it can be set only once the row is in the tree.
    row->expandRow();
    applyFilterToItem(row);
    return row;
}

// Forgets the target pointers that lead to this row or to a row beneath it; the row itself is not
// deleted. Call it before the row goes, because isWithin follows parent pointers and needs the
// branch intact.
void MNSchematicListView::releaseRow(QTreeWidgetItem *row)
{
    if (!row)
        return;
    if (m_dropTargetItem && isWithin(m_dropTargetItem, row))
        m_dropTargetItem = nullptr;
    // Assigned directly, not through setReorderTargetItem, which would call updateRow on a row
    // about to go.
    if (m_reorderTargetItem && isWithin(m_reorderTargetItem, row))
        m_reorderTargetItem = nullptr;
}

void MNSchematicListView::releaseChildRows(QTreeWidgetItem *row)
{
    // The row itself is left out: it survives a refresh, so a target pointing at it stays valid.
    for (int i = 0; i < row->childCount(); ++i)
        releaseRow(row->child(i));
}

void MNSchematicListView::removeAllRows()
{
    // Both targets are dropped before clear() deletes the rows they point to.
    m_dropTargetItem = nullptr;
    m_reorderTargetItem = nullptr;
    m_tablePositions.clear();
    clear();
}

void MNSchematicListView::setReorderTargetItem(MNTableListViewItem *item)
{
    if (item == m_reorderTargetItem)
        return;
    MNTableListViewItem *old = m_reorderTargetItem;
    // The member changes before either row is updated, so that a repaint sees the new target and
    // the old row loses its mark. Either pointer may be null here.
    m_reorderTargetItem = item;
    updateRow(old);
    updateRow(item);
}

// Moves a top-level row with its whole branch, keeping the same row objects. The position is
// counted after the row has been taken out. Signals are held back throughout, so the caller must
// bring the up/down buttons up to date afterwards.
void MNSchematicListView::moveTopLevelRow(QTreeWidgetItem *row, int position)
{
    // Taking a row out of the tree loses its expansion, spanning, selection
    // and current cell; they are put back as they were.
    QList<QTreeWidgetItem *> expanded;
    QList<QTreeWidgetItem *> selected;
    QTreeWidgetItemIterator it(row);
    // The iterator runs on into the rows below the branch, so isWithin ends the loop at the first
    // row outside it.
    for (; *it && isWithin(*it, row); ++it) {
        if ((*it)->isExpanded())
            expanded.append(*it);
        if ((*it)->isSelected())
            selected.append(*it);
    }
    QTreeWidgetItem *current = currentItem();
    // Noted before the removal, since the view picks another current row once the branch is gone.
    const bool currentMoves = current && isWithin(current, row);
    const int column = qMax(0, currentColumn());

    MNSignalBlocker quiet(this);
    takeTopLevelItem(indexOfTopLevelItem(row));
    insertTopLevelItem(position, row);
    row->setFirstColumnSpanned(true);
    for (int i = 0; i < row->childCount(); ++i) {
        if (row->child(i)->type() == MNListViewItem::SectionItem)
            row->child(i)->setFirstColumnSpanned(true);
    }
    for (QTreeWidgetItem *item : std::as_const(expanded))
        item->setExpanded(true);
    for (QTreeWidgetItem *item : std::as_const(selected))
        item->setSelected(true);
    // NoUpdate moves the current cell without disturbing the selection restored just above.
    if (currentMoves)
        setCurrentItem(current, column, QItemSelectionModel::NoUpdate);
}

// ---- following the plan ----

void MNSchematicListView::updateOnNewTable(MNTable *table)
{
    // While the pane is hidden the rows are left alone; showEvent later calls refreshIfPending
    // with the full rebuild.
    if (deferRefreshWhileHidden())
        return;
    // A table that already has a row does not get a second one.
    if (!table || findTableItem(table))
        return;
    addTableItem(table);
    // The insertion may have shifted the rows below it. The next lookup scans and fills the cache
    // again.
    m_tablePositions.clear();
}

void MNSchematicListView::updateOnEditTables(const QList<MNTable *> &tables)
{
    if (deferRefreshWhileHidden())
        return;
    for (MNTable *table : tables) {
        MNTableListViewItem *row = findTableItem(table);
        if (!row)
            continue;
        // The refresh may replace the section and seat rows.
        releaseChildRows(row);
        row->refresh();
        // New contents may change whether the row matches the filter.
        applyFilterToItem(row);
    }
}

void MNSchematicListView::updateOnDeleteTable(MNTable *table)
{
    MNTableListViewItem *row = findTableItem(table);
    // The row goes even while the pane is hidden: it must not outlive its table.
    const bool hidden = deferRefreshWhileHidden();
    if (row) {
        if (row->isSelected()) {
            // The selection passes to the next table, or to the previous one if there is none:
            // deleting C from A, B, C selects B.
            QTreeWidgetItem *neighbour = nextTableItem(row);
            if (!neighbour)
                neighbour = previousTableItem(row);
            if (neighbour) {
                neighbour->setSelected(true);
                // The neighbour is already selected, so the current cell moves there without a
                // further selection change.
                setCurrentItem(neighbour, 0, QItemSelectionModel::NoUpdate);
            }
        }
        // Must come before the delete, or the target pointers could dangle.
        releaseRow(row);
        m_tablePositions.clear();
        // Out of the tree first: the selection and current-row changes its
        // removal sets off are told while the row is still whole.
        takeTopLevelItem(indexOfTopLevelItem(row));
        // takeTopLevelItem hands ownership to this method. Deleting the row deletes its section
        // and seat rows too.
        delete row;
    }
    if (!hidden)
        updateUpDownStatus();
}

void MNSchematicListView::updateOnEditSeats(const QList<TableSeat> &seats)
{
    if (deferRefreshWhileHidden())
        return;
    for (const TableSeat &seat : seats) {
        if (MNSeatListViewItem *row = findSeatItem(seat.table, seat.seat))
            row->refresh();
    }
}

void MNSchematicListView::updateOnEditGuests(const QList<MNGuest *> &guests)
{
    if (deferRefreshWhileHidden())
        return;
    for (MNGuest *guest : guests) {
        MNTable *table = nullptr;
        int seat = -1;
        // A guest without a seat has no row in this pane.
        if (!document()->findGuest(guest, &table, &seat))
            continue;
        if (MNSeatListViewItem *row = findSeatItem(table, seat))
            row->refresh();
    }
    setRefreshPending(false);
}

void MNSchematicListView::updateOnDeleteGuest(MNGuest *) { }

void MNSchematicListView::updateOnClear()
{
    // There is no test for a hidden pane here: the rows go at once, so none is left holding a
    // table of the cleared plan.
    removeAllRows();
    updateUpDownStatus();
}

void MNSchematicListView::updateOnRefresh()
{
    rebuildView([this] { rebuildRows(); });
}

bool MNSchematicListView::rebuildNow()
{
    rebuildRows();
    return true;
}

// Names a row by kind, table id and index, so that a selection can be found again after a rebuild
// has deleted the row objects. Seat 3 of the table with id 7 becomes Seat, 7, 3; a table row has
// no index and stores -1. On false the entry is left untouched.
bool MNSchematicListView::rowIdentity(QTreeWidgetItem *row, MNSelectionIds::Entry &entry) const
{
    if (MNTableListViewItem *tableRow = asTableRow(row)) {
        if (!tableRow->table())
            return false;
        entry = MNSelectionIds::Entry { MNSelectionIds::Table, tableRow->table()->id(), -1 };
        return true;
    }
    if (MNSeatListViewItem *seat = asSeatRow(row)) {
        if (!seat->table())
            return false;
        entry = MNSelectionIds::Entry { MNSelectionIds::Seat, seat->table()->id(),
                                        seat->seatIndex() };
        return true;
    }
    if (row && row->type() == MNListViewItem::SectionItem) {
        const auto *section = static_cast<MNSectionListViewItem *>(row);
        if (!section->table())
            return false;
        entry = MNSelectionIds::Entry { MNSelectionIds::Section, section->table()->id(),
                                        section->sectionIndex() };
        return true;
    }
    return false;
}

// The reverse of rowIdentity. It gives null when the table, seat or section no longer has a row.
QTreeWidgetItem *MNSchematicListView::rowOfIdentity(const MNSelectionIds::Entry &entry,
                                                    MNElementsById &elements) const
{
    // All three kinds store the id of their table, so one lookup serves them all.
    MNTable *table = elements.table(entry.id);
    if (!table)
        return nullptr;
    switch (entry.kind) {
    case MNSelectionIds::Table:
        return findTableItem(table);
    case MNSelectionIds::Seat:
        return findSeatItem(table, entry.index);
    case MNSelectionIds::Section:
        if (MNTableListViewItem *tableRow = findTableItem(table)) {
            for (int i = 0; i < tableRow->childCount(); ++i) {
                QTreeWidgetItem *child = tableRow->child(i);
                // Matched by section index and not by child position, so the place of the section
                // among its siblings does not matter.
                if (child->type() == MNListViewItem::SectionItem
                    && static_cast<MNSectionListViewItem *>(child)->sectionIndex() == entry.index)
                    return child;
            }
        }
        return nullptr;
    default:
        return nullptr;
    }
}

void MNSchematicListView::selectByIds(const MNSelectionIds &ids)
{
    MNEditableListView::selectByIds(ids);
    // The selection signal was held back.
    updateUpDownStatus();
}

void MNSchematicListView::rebuildRows()
{
    // Read before the rows go, as emptying the tree resets the scroll bar.
    const int scroll = verticalScrollBar()->value();
    {
        // The inner block ends the suspension before the button signals are sent below.
        MNUpdatesSuspender frozen(this);
        removeAllRows();
        const QList<MNTable *> tables = document()->tableList();
        QList<QTreeWidgetItem *> rows;
        rows.reserve(tables.size());
        // Rows are made outside the tree and join it in one insertion.
        for (MNTable *table : tables)
            rows.append(new MNTableListViewItem(document(), table, m_nameOrder));
        addTopLevelItems(rows);
        for (QTreeWidgetItem *row : std::as_const(rows)) {
            // Spanning is kept by the view and not by the row, so it has to wait until the rows
            // are in the tree.
            row->setFirstColumnSpanned(true);
            for (int i = 0; i < row->childCount(); ++i) {
                if (row->child(i)->type() == MNListViewItem::SectionItem)
                    row->child(i)->setFirstColumnSpanned(true);
            }
        }
        // Only tables and sections have children, so this expands just
        // them, in one layout instead of one per row.
        expandAll();
        // Hiding a row also needs the view, which is why the filter follows the insertion.
        for (QTreeWidgetItem *row : std::as_const(rows))
            applyFilterToItem(row);
        rememberTablePositions();
        // Comes after expanding and filtering, since both change the height of the tree and so the
        // maximum. A saved value of 400 with a new maximum of 250 ends at 250.
        verticalScrollBar()->setValue(qMin(scroll, verticalScrollBar()->maximum()));
    }
    updateUpDownStatus();
}

// Ignores which two tables are named and compares all rows with the document's order, so the
// result does not depend on the arguments.
void MNSchematicListView::updateOnReorderTables(MNTable *, MNTable *)
{
    if (deferRefreshWhileHidden())
        return;
    // Collected once up front: the positions change with each move, so cached positions would keep
    // going stale.
    QHash<MNTable *, MNTableListViewItem *> rows;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (MNTableListViewItem *row = asTableRow(topLevelItem(i)))
            rows.insert(row->table(), row);
    }
    // Rows move one by one into plan order; a single moved table moves one row.
    int position = 0;
    const QList<MNTable *> tables = document()->tableList();
    for (MNTable *table : tables) {
        MNTableListViewItem *row = rows.value(table);
        // Without a row the position does not advance, so the next table's row takes the place and
        // no gap is counted.
        if (!row)
            continue;
        // Rows above position are already in order, so a misplaced row can only lie further down.
        // With rows A, B, C, D and the plan D, A, B, C, D moves to 0 and the rest then match. The
        // plan B, C, D, A instead moves B, C and D in turn.
        if (topLevelItem(position) != row)
            moveTopLevelRow(row, position);
        ++position;
    }
    rememberTablePositions();
    // moveTopLevelRow held the selection signals back, and a table that moved to either end
    // changes which button applies.
    updateUpDownStatus();
    setRefreshPending(false);
}

void MNSchematicListView::updateOnScoreChange(MNTable *table)
{
    if (deferRefreshWhileHidden())
        return;
    // The seat rows show the change; the table row itself is not refreshed.
    if (MNTableListViewItem *row = findTableItem(table))
        forEachSeatRow(row, [](MNSeatListViewItem *seat) { seat->refresh(); });
    setRefreshPending(false);
}

void MNSchematicListView::updateUpDownStatus()
{
    bool up = false;
    bool down = false;
    QTreeWidgetItem *current = currentItem();
    // Both buttons stay off unless exactly one row is selected and the current row is a table.
    // With three tables, the first gives up false and down true.
    if (selectedItemCount() == 1 && isTableRow(current)) {
        up = previousTableItem(current) != nullptr;
        down = nextTableItem(current) != nullptr;
    }
    emit moveTableUpEnabled(up);
    emit moveTableDownEnabled(down);
}

void MNSchematicListView::clearView()
{
    removeAllRows();
}

// ---- commands ----

bool MNSchematicListView::isColumnEditable(int column, QTreeWidgetItem *item) const
{
    // Two kinds of cell can be edited in place: the first column of a table row and the locked
    // column of a seat row. Section rows have none.
    return (column == TableColumn && isTableRow(item))
            || (column == LockedColumn && isSeatRow(item));
}

void MNSchematicListView::onItemDoubleClick(QTreeWidgetItem *item)
{
    if (!isMainWindowDocument())
        return;
    if (MNTableListViewItem *row = asTableRow(item)) {
        // Taken before the dialog runs, as row may no longer exist once it returns.
        MNTable *table = row->table();
        shell()->editTable(table);
        // The dialog may have replaced the row; its name may have changed.
        applyFilterToItem(findTableItem(table));
        return;
    }
    if (MNSeatListViewItem *seat = asSeatRow(item)) {
        // An empty seat has no guest to edit, so the double click does nothing.
        if (MNGuest *guest = seat->guest())
            shell()->editGuest(guest);
    }
}

void MNSchematicListView::onItemClicked(QTreeWidgetItem *)
{
    setThisViewActive();
}

// Section rows alone do not enable deletion. Locked guests are not looked at here; deleteSelection
// refuses them with a message.
bool MNSchematicListView::canDelete() const
{
    const QList<QTreeWidgetItem *> items = displayedSelectedItems();
    return std::any_of(items.cbegin(), items.cend(),
                       [](QTreeWidgetItem *item) { return isTableRow(item) || isSeatRow(item); });
}

bool MNSchematicListView::canEditProperties() const
{
    if (selectedItemCount() != 1)
        return false;
    QTreeWidgetItem *current = currentItem();
    // A table row qualifies by itself, a seat row only with a guest on it.
    if (isTableRow(current))
        return true;
    MNSeatListViewItem *seat = asSeatRow(current);
    return seat && seat->guest();
}

bool MNSchematicListView::canUnassign() const
{
    for (QTreeWidgetItem *item : displayedSelectedItems()) {
        if (MNSeatListViewItem *seat = asSeatRow(item)) {
            MNGuest *guest = seat->guest();
            // One unlocked guest anywhere in the selection is enough; locked ones merely do not
            // count.
            if (guest && !guest->isLocked())
                return true;
        } else if (MNTableListViewItem *row = asTableRow(item)) {
            MNTable *table = row->table();
            const int seats = table ? table->seatCount() : 0;
            for (int i = 0; i < seats; ++i) {
                MNGuest *guest = table->guest(i);
                if (guest && !guest->isLocked())
                    return true;
            }
        }
    }
    return false;
}

bool MNSchematicListView::canInsertSeat() const
{
    const QList<QTreeWidgetItem *> items = displayedSelectedItems();
    return std::any_of(items.cbegin(), items.cend(), isSeatRow);
}

bool MNSchematicListView::hasSelectedGuests() const
{
    // Empty seats are passed over as long as another row supplies a guest, unlike an empty table,
    // which ends the search with false.
    bool found = false;
    for (QTreeWidgetItem *item : displayedSelectedItems()) {
        if (MNSeatListViewItem *seat = asSeatRow(item)) {
            if (seat->guest())
                found = true;
        } else if (MNTableListViewItem *row = asTableRow(item)) {
            // An empty table among the selection answers no.
            if (document()->occupiedSeatCount(row->table()) == 0)
                return false;
            found = true;
        }
    }
    return found;
}

bool MNSchematicListView::canSetProximity() const
{
    int count = 0;
    for (QTreeWidgetItem *item : displayedSelectedItems()) {
        if (MNSeatListViewItem *seat = asSeatRow(item)) {
            // An empty seat refuses the whole selection, provided it is reached before the count
            // passes 1.
            if (!seat->guest())
                return false;
            ++count;
        } else if (MNTableListViewItem *row = asTableRow(item)) {
            count += document()->occupiedSeatCount(row->table());
        }
        if (count > 1)
            break;
    }
    // A single guest is enough to enable the command. setSelectionProximity then refuses it, since
    // it needs two different guests.
    return count > 0;
}

// Gathers tables and seats first and changes nothing until the checks and the question are
// through, so a locked guest anywhere in the selection leaves the plan as it was.
void MNSchematicListView::deleteSelection()
{
    QList<MNTable *> tables;
    QList<TableSeat> seats;
    for (MNListViewItem *item : selectedListItems()) {
        if (MNTableListViewItem *row = asTableRow(item)) {
            MNTable *table = row->table();
            if (document()->tableHasLockedGuest(table)) {
                showCriticalMessage(tr("You must unlock all the locked guests on table '%1' "
                                       "before you can delete it.")
                                            .arg(table->name()),
                                    tr("OK"));
                return;
            }
            if (!tables.contains(table))
                tables.append(table);
        } else if (MNSeatListViewItem *seat = asSeatRow(item)) {
            // The seats of a selected table go with the table, whose own check covers their locked
            // guests. Counting them here would also inflate the number in the question.
            if (topLevelAncestor(seat)->isSelected())
                continue;
            MNGuest *guest = seat->guest();
            if (guest && guest->isLocked()) {
                showCriticalMessage(tr("You must unlock guests before you delete their seats."),
                                    tr("OK"));
                return;
            }
            seats.append(TableSeat { seat->table(), seat->seatIndex() });
        }
    }
    if (tables.isEmpty() && seats.isEmpty())
        return;
    QStringList parts;
    if (!tables.isEmpty())
        parts.append(tr("%1 table(s)").arg(tables.size()));
    if (!seats.isEmpty())
        parts.append(tr("%1 seats(s)").arg(seats.size()));
    // Two tables and three seats give "Delete 2 table(s) and 3 seats(s)?"; with one list empty,
    // the joining word falls away.
    const QString question = tr("Delete %1?").arg(parts.join(tr(" and ")));
    // 0 stands for the first button, Yes. Other answers leave the plan alone.
    if (showConfigurableWarning(userSettings(), QStringLiteral("warning/delete_table"), question,
                                tr("Yes"), tr("No"))
        != 0)
        return;
    {
        MNBusyCursor busy;
        // From here on just tables and seat numbers are used. Deleting a table makes
        // updateOnDeleteTable delete its row, so row pointers from the selection must not be
        // touched again.
        if (!seats.isEmpty())
            document()->deleteSeats(seats, false);
        for (MNTable *table : std::as_const(tables))
            document()->deleteTable(table, false);
        document()->rescore();
    }
}

// Splits the selected guests into those to unassign and a count of locked ones, so that the user
// can be told about the latter. A selected table with six free and two locked guests gives a list
// of six and a count of 2.
void MNSchematicListView::unassignSelection()
{
    QList<MNGuest *> guests;
    QSet<MNGuest *> seen;
    int locked = 0;
    for (MNListViewItem *item : selectedListItems()) {
        if (MNSeatListViewItem *seat = asSeatRow(item)) {
            // A selected table answers for its seats.
            if (topLevelAncestor(seat)->isSelected())
                continue;
            MNGuest *guest = seat->guest();
            if (!guest)
                continue;
            if (guest->isLocked())
                ++locked;
            else
                appendOnce(guests, seen, guest);
        } else if (MNTableListViewItem *row = asTableRow(item)) {
            locked += document()->lockedSeatCount(row->table());
            for (MNGuest *guest : document()->unlockedGuestsAtTable(row->table()))
                appendOnce(guests, seen, guest);
        }
    }
    unassignGuestsTellingLocked(document(), guests, locked);
}

// Inserts a seat at each selected one, then selects the original seats again under their new
// numbers. Rows are noted as table and seat number, because an insertion may replace the row
// objects.
void MNSchematicListView::insertSeat()
{
    QList<TableSeat> selected;
    for (QTreeWidgetItem *item : displayedSelectedItems()) {
        if (MNSeatListViewItem *seat = asSeatRow(item))
            selected.append(TableSeat { seat->table(), seat->seatIndex() });
    }
    if (selected.isEmpty())
        return;
    // Highest seat first, so the numbers still to insert at stay valid.
    QList<TableSeat> order = selected;
    // The order matters only within a table; seats of different tables may mix, as their numbers
    // do not affect each other.
    std::stable_sort(order.begin(), order.end(),
                     [](const TableSeat &a, const TableSeat &b) { return a.seat > b.seat; });
    QList<TableSeat> moved = selected;
    for (const TableSeat &at : std::as_const(order)) {
        // A refused insertion shifts no seats, so the tracked numbers stay as they are.
        if (!document()->insertSeat(at.table, at.seat, false))
            continue;
        for (TableSeat &entry : moved) {
            // Follows the original seats as they move up. With 2 and 5 selected, inserting at 5
            // turns 5 into 6, then inserting at 2 turns 2 into 3 and 6 into 7. Seats 3 and 7 are
            // selected at the end, and the new ones are 2 and 6.
            if (entry.table == at.table && entry.seat >= at.seat)
                ++entry.seat;
        }
    }
    document()->rescore();
    for (const TableSeat &entry : std::as_const(moved)) {
        if (MNSeatListViewItem *row = findSeatItem(entry.table, entry.seat))
            row->setSelected(true);
    }
}

void MNSchematicListView::setSelectionProximity(int level)
{
    QList<MNGuest *> guests;
    QSet<MNGuest *> seen;
    for (QTreeWidgetItem *item : displayedSelectedItems()) {
        if (MNSeatListViewItem *seat = asSeatRow(item)) {
            // A guest reached both through a seat and through its selected table is added once,
            // and an empty seat adds nothing.
            appendOnce(guests, seen, seat->guest());
        } else if (MNTableListViewItem *row = asTableRow(item)) {
            for (MNGuest *guest : document()->guestsAtTable(row->table(), 3))
                appendOnce(guests, seen, guest);
        }
    }
    // Counted after duplicates are gone, so a table with one guest selected together with that
    // guest's seat is still refused.
    if (guests.size() < 2) {
        refuseProximityOfOneGuest();
        return;
    }
    document()->setProximityAmongGuests(guests, level, false);
    document()->rescore();
}

// Appends to the caller's lists and does not clear them. Tables and guests are kept free of
// duplicates, and a selected table contributes its guests but not its seats.
void MNSchematicListView::getSelection(QList<MNGuest *> &guests, QList<MNGuest *> &seatedGuests,
                                       QList<MNTable *> &tables, QList<TableSeat> &seats) const
{
    QList<MNGuest *> found;
    // Seeded with what the caller already holds, so a guest already in guests is added to neither
    // guest list.
    QSet<MNGuest *> seen(guests.cbegin(), guests.cend());
    QSet<MNTable *> seenTables(tables.cbegin(), tables.cend());
    for (MNListViewItem *item : selectedListItems()) {
        if (MNSeatListViewItem *seat = asSeatRow(item)) {
            seats.append(TableSeat { seat->table(), seat->seatIndex() });
            appendOnce(found, seen, seat->guest());
        } else if (MNTableListViewItem *row = asTableRow(item)) {
            appendOnce(tables, seenTables, row->table());
            for (MNGuest *guest : document()->guestsAtTable(row->table(), 3))
                appendOnce(found, seen, guest);
        }
    }
    // Every guest this pane shows has a seat.
    guests += found;
    seatedGuests += found;
}

// Replaces the selection with the rows of the given guests and tables. The first list is ignored,
// because guests without a seat have no row here.
void MNSchematicListView::selectObjects(const QList<MNGuest *> &,
                                        const QList<MNGuest *> &seatedGuests,
                                        const QList<MNTable *> &tables, bool scroll)
{
    MNUpdatesSuspender frozen(this);
    // Clearing and reselecting row by row would otherwise send a selection signal for each step.
    MNSignalBlocker quiet(this);
    clearSelection();
    for (MNGuest *guest : seatedGuests) {
        MNTable *table = nullptr;
        int seat = -1;
        if (!document()->findGuest(guest, &table, &seat))
            continue;
        if (MNSeatListViewItem *row = findSeatItem(table, seat)) {
            row->setSelected(true);
            scrollToItem(row);
        }
    }
    for (MNTable *table : tables) {
        if (MNTableListViewItem *row = findTableItem(table))
            row->setSelected(true);
    }
    if (scroll) {
        // The first table is preferred to the first seated guest. As the last scroll made, this
        // one decides where the view comes to rest.
        QTreeWidgetItem *target = nullptr;
        if (!tables.isEmpty()) {
            target = findTableItem(tables.first());
        } else if (!seatedGuests.isEmpty()) {
            MNTable *table = nullptr;
            int seat = -1;
            if (document()->findGuest(seatedGuests.first(), &table, &seat))
                target = findSeatItem(table, seat);
        }
        if (target)
            scrollToItem(target);
    }
}

// ---- events ----

void MNSchematicListView::showEvent(QShowEvent *event)
{
    // The base class handles the event first; a refresh held over from the hidden time then runs
    // as a full rebuild.
    MNEditableListView::showEvent(event);
    refreshIfPending([this] { updateOnRefresh(); });
}

void MNSchematicListView::paintEvent(QPaintEvent *event)
{
    MNEditableListView::paintEvent(event);
    // Painted after the base class, which would otherwise cover the hint. Rows hidden by the
    // filter still count, so the hint means that the tree holds no rows and not that nothing
    // matches.
    if (topLevelItemCount() == 0)
        paintEmptyHint(this, tr("Insert tables"));
}
