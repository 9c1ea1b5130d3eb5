/*
 * Shows the plan's groups as a tree with their members beneath them and keeps it in step with the
 * document. m_groupRows maps a group to its row: createGroupRow fills it, forgetRow and
 * removeAllRows take entries out, and the update slots find rows and parents through it. Rebuilds
 * raise m_bulkRows so that spanning and expanding wait for finishBulkRows. The commands turn
 * selected rows into lists of guests and groups without duplicates and change the document, not
 * the rows.
 */
#include "mngroupslistview.h"

#include "mnbusylock.h"
#include "mncursors.h"
#include "mndocument.h"
#include "mndrag.h"
#include "mngroup.h"
#include "mngroupsdelegate.h"
#include "mnguest.h"
#include "mnmessages.h"
#include "mnpixmap.h"
#include "mnshellservices.h"
#include "mnsignalblocker.h"
#include "mnsortkeys.h"
#include "mnusersettings.h"
#include "mnviewcommands.h"

#include <QAction>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QIcon>
#include <QMimeData>
#include <QTreeWidgetItemIterator>

namespace {

const int kGroupNameWidth = 200;

// Null gives false, so results of itemAt() or parent() can be passed unchecked. The casts to
// MNGroupListViewItem depend on this test.
bool isGroupRow(const QTreeWidgetItem *item)
{
    return item && item->type() == MNListViewItem::GroupItem;
}

bool isGroupGuestRow(const QTreeWidgetItem *item)
{
    return item && item->type() == MNListViewItem::GuestItem;
}

// Null for a guest row, for no row and for a group row without a group, so callers can branch on
// the result instead of testing the type first.
MNGroup *groupOfRow(const QTreeWidgetItem *item)
{
    return isGroupRow(item) ? static_cast<const MNGroupListViewItem *>(item)->group() : nullptr;
}

MNGuest *guestOfRow(const QTreeWidgetItem *item)
{
    return isGroupGuestRow(item) ? static_cast<const MNGuestListViewItem *>(item)->guest()
                                 : nullptr;
}

// Drops null and keeps the order in which guests were first seen. The search is linear, so the
// cost grows with the list.
void appendGuestOnce(QList<MNGuest *> &guests, MNGuest *guest)
{
    if (guest && !guests.contains(guest))
        guests.append(guest);
}

} // namespace

// ---- MNGroupListViewItem ----

MNGroupListViewItem::MNGroupListViewItem(QTreeWidget *parent, MNDocument *document, MNGroup *group,
                                         bool spanAndExpand)
    : MNListViewItem(GroupItem), m_document(document), m_group(group)
{
    // The text is set before the row joins the tree, so a tree that sorts on insertion compares
    // the finished caption.
    fill();
    if (parent) {
        // The row has to be in the tree before it is spanned or expanded: Qt keeps both states in
        // the widget, and the calls do nothing for an item outside one.
        parent->addTopLevelItem(this);
        if (spanAndExpand) {
            setFirstColumnSpanned(true);
            setExpanded(true);
        }
    }
}

MNGroupListViewItem::~MNGroupListViewItem()
{
    m_document = nullptr;
    m_group = nullptr;
}

void MNGroupListViewItem::fill()
{
    if (!m_group)
        return;
    setIcon(0, pictureIcon(m_group->icon()));
    // The count is fixed in the text: "Family" with 4 members reads "Family (4)" until fill runs
    // again, so a change of name or membership needs updateContent.
    setText(0, QStringLiteral("%1 (%2)").arg(m_group->name()).arg(m_group->guestCount()));
}

void MNGroupListViewItem::updateContent()
{
    fill();
}

// Column 0 is keyed by the whole caption, count included, first through naturalSortKey and then,
// if the setting asks for it, through lastNameSortKey. Lower-casing comes last, so both steps
// still see the original case. Other columns use their plain text.
QString MNGroupListViewItem::sortKey(int column) const
{
    if (column != 0)
        return text(column).toLower();
    QString key = naturalSortKey(text(0));
    MNUserSettings *settings = userSettings();
    if (settings && settings->particlesIgnoredInSorting())
        key = settings->lastNameSortKey(key);
    return key.toLower();
}

// Two group rows compare by sortKey in the sorted column, and the cast is valid only behind
// isGroupRow. Against another type of row the raw texts decide. A row outside a tree compares by
// column 0.
bool MNGroupListViewItem::operator<(const QTreeWidgetItem &other) const
{
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    if (isGroupRow(&other)) {
        const auto &otherRow = static_cast<const MNGroupListViewItem &>(other);
        return QString::localeAwareCompare(sortKey(column), otherRow.sortKey(column)) < 0;
    }
    return QString::localeAwareCompare(text(column), other.text(column)) < 0;
}

void MNGroupListViewItem::showContextMenu(const QPoint &globalPos)
{
    // Null when the row is in no tree or in a tree of another class; there is no slot to connect
    // to then.
    auto *list = qobject_cast<MNGroupsListView *>(treeWidget());
    if (!list)
        return;
    // The action lives on the stack, so the pointer given to execContextMenu is valid only until
    // this method returns.
    QAction insert(QCoreApplication::translate("MNGroupsListView", "&Insert guest into group"));
    // Offered once the main window can insert a guest for this plan.
    MNShellServices *shell = list->shell();
    insert.setEnabled(shell && shell->isDialogAvailable(MNShellDialog::InsertGuestIntoGroup));
    QObject::connect(&insert, &QAction::triggered, list, &MNGroupsListView::insertGuestIntoGroup);
    MNGuestsListView::execContextMenu(globalPos, { &insert });
}

// ---- MNGroupsListView ----

MNGroupsListView::MNGroupsListView(QWidget *parent, MNDocument *document)
    : MNGuestsListView(parent, document)
{
    setSingleSortKey(0, Qt::AscendingOrder);
    setRootIsDecorated(true);
    {
        // With the header's signals blocked, its listeners aren't told of this setup as if the
        // user had resized a column.
        MNSignalBlocker quiet(header());
        setColumnWidth(0, kGroupNameWidth);
        headerItem()->setText(0, tr("Group name"));
    }
    connect(document, &MNDocument::eventNewGroup, this, &MNGroupsListView::updateOnNewGroup);
    connect(document, &MNDocument::eventBeforeDeleteGroup, this,
            &MNGroupsListView::updateOnDeleteGroup);

    setToolTip(tr("<b>Groups pane</b><br/>Displays guests in groups. Click on a column header to "
                  "sort rows. Drag a column header to re-order columns. Drag Excel, CSV, text or "
                  "vCard files here to import guest information. Guests can be dragged from one "
                  "group to another within this pane. Guests or groups can be dragged from this "
                  "pane to seats or tables in the <b>Schematic</b>, <b>Floor Plan</b> or "
                  "<b>Table Plan</b> panes to re-assign them. Guests shown in bold have not been "
                  "assigned a seat."));
    // setItemDelegate doesn't delete the delegate it replaces. The old one is fetched first and
    // deleted after the swap, so the view at no time points to a deleted delegate.
    QAbstractItemDelegate *previous = itemDelegate();
    setItemDelegate(new MNGroupsListViewDelegate(this));
    delete previous;
}

// Makes the row and enters it in the map in one go, since findGroupItem knows only mapped rows. A
// second call for the same group would replace the entry and leave the first row in the tree
// unmapped. Outside a bulk rebuild the row spans and expands itself.
MNGroupListViewItem *MNGroupsListView::createGroupRow(MNGroup *group)
{
    auto *row = new MNGroupListViewItem(this, document(), group, !m_bulkRows);
    m_groupRows.insert(group, row);
    return row;
}

void MNGroupsListView::finishBulkRows()
{
    // Top-level rows are the group rows; guest rows sit below them and keep their separate
    // columns.
    for (int i = 0; i < topLevelItemCount(); ++i)
        topLevelItem(i)->setFirstColumnSpanned(true);
    // Every group row starts expanded; one pass instead of one per row.
    expandAll();
}

void MNGroupsListView::forgetRow(QTreeWidgetItem *row)
{
    if (MNGroup *group = groupOfRow(row)) {
        auto it = m_groupRows.find(group);
        // The entry goes only if it still points to this row. If the group has been given another
        // row in the meantime, that newer mapping stays.
        if (it != m_groupRows.end() && it.value() == row)
            m_groupRows.erase(it);
    }
    MNGuestsListView::forgetRow(row);
}

void MNGroupsListView::updateOnClear()
{
    MNBusyCursor busy;
    removeAllRows();
}

void MNGroupsListView::removeAllRows()
{
    // The map holds plain pointers. Emptying it before the base removes the rows means that no
    // lookup during the removal can return a deleted row.
    m_groupRows.clear();
    MNGuestsListView::removeAllRows();
}

// A null group gives null as well, because the callers of createGroupRow filter null out. The
// result of groupOf() can therefore be passed straight in.
MNGroupListViewItem *MNGroupsListView::findGroupItem(MNGroup *group) const
{
    return m_groupRows.value(group, nullptr);
}

bool MNGroupsListView::rowIdentity(QTreeWidgetItem *row, MNSelectionIds::Entry &entry) const
{
    if (!row || row->type() != MNListViewItem::GroupItem)
        return MNGuestsListView::rowIdentity(row, entry);
    const MNGroup *group = static_cast<MNGroupListViewItem *>(row)->group();
    if (!group)
        return false;
    // The id outlasts the row: after a rebuild rowOfIdentity leads from it to the group and on to
    // the row the group has by then.
    entry = MNSelectionIds::Entry { MNSelectionIds::Group, group->id(), -1 };
    return true;
}

QTreeWidgetItem *MNGroupsListView::rowOfIdentity(const MNSelectionIds::Entry &entry,
                                                 MNElementsById &elements) const
{
    if (entry.kind != MNSelectionIds::Group)
        return MNGuestsListView::rowOfIdentity(entry, elements);
    // Either lookup can come up empty: the id may lead to no group, and the group may have no row.
    // Both end in null.
    MNGroup *group = elements.group(entry.id);
    return group ? findGroupItem(group) : nullptr;
}

QList<MNGroup *> MNGroupsListView::selectedGroups() const
{
    QList<MNGroup *> groups;
    for (MNListViewItem *item : selectedListItems()) {
        if (MNGroup *group = groupOfRow(item)) {
            if (!groups.contains(group))
                groups.append(group);
        }
    }
    return groups;
}

// Guests of selected guest rows come first, then the members of selected groups, each guest once.
// With guest A selected along with the group of A and B, the result is A, B. The set keeps the
// duplicate test cheap when groups are large.
QList<MNGuest *> MNGroupsListView::selectedGuests() const
{
    QList<MNGuest *> guests = MNGuestsListView::selectedGuests();
    QSet<MNGuest *> seen(guests.cbegin(), guests.cend());
    for (MNGroup *group : selectedGroups()) {
        for (MNGuest *member : group->guests()) {
            if (member && !seen.contains(member)) {
                seen.insert(member);
                guests.append(member);
            }
        }
    }
    return guests;
}

QString MNGroupsListView::searchHintText() const
{
    return tr("Search group names");
}

QString MNGroupsListView::searchToolTipText() const
{
    return tr("Type the group name you wish to find (Ctrl+F).");
}

void MNGroupsListView::reportHoverItem(QTreeWidgetItem *item)
{
    if (MNGroup *group = groupOfRow(item)) {
        emit hoveringOver(group->guests());
        return;
    }
    MNGuestsListView::reportHoverItem(item);
}

// A group row can be edited in column 0 only. The delegate's editableGroupRow asks this both
// before it opens an editor and before it commits one.
bool MNGroupsListView::isColumnEditable(int column, QTreeWidgetItem *item) const
{
    if (isGroupGuestRow(item))
        return MNGuestsListView::isColumnEditable(column, item);
    if (isGroupRow(item))
        return column == 0;
    return false;
}

// ---- view commands ----

bool MNGroupsListView::canDelete() const
{
    const QList<MNListViewItem *> items = selectedListItems();
    if (items.isEmpty())
        return false;
    // One row of another type rules the command out, because deleteSelection would pass over it
    // without a word.
    for (MNListViewItem *item : items) {
        if (!isGroupRow(item) && !isGroupGuestRow(item))
            return false;
    }
    return true;
}

// One seated, unlocked guest is enough, whether selected itself or through its group. findGuest
// tells whether the guest has a seat; drawRow uses the same test to show unseated guests in bold.
bool MNGroupsListView::canUnassign() const
{
    for (MNListViewItem *item : selectedListItems()) {
        QList<MNGuest *> guests;
        if (MNGroup *group = groupOfRow(item))
            guests = group->guests();
        else if (MNGuest *guest = guestOfRow(item))
            guests.append(guest);
        for (MNGuest *guest : guests) {
            if (guest && document()->findGuest(guest) && !guest->isLocked())
                return true;
        }
    }
    return false;
}

// Each selected row has to contribute guests: a single empty group among them makes the answer
// false, and so does an empty selection.
bool MNGroupsListView::hasSelectedGuests() const
{
    const QList<MNListViewItem *> items = selectedListItems();
    if (items.isEmpty())
        return false;
    for (MNListViewItem *item : items) {
        if (isGroupGuestRow(item))
            continue;
        MNGroup *group = groupOfRow(item);
        if (!group || group->guestCount() == 0)
            return false;
    }
    return true;
}

// Adds to what the base puts in the lists: members of selected groups join guests, and those with
// a seat join seatedGuests too. Tables and seats stay as the base leaves them.
void MNGroupsListView::getSelection(QList<MNGuest *> &guests, QList<MNGuest *> &seatedGuests,
                                    QList<MNTable *> &tables, QList<TableSeat> &seats) const
{
    MNGuestsListView::getSelection(guests, seatedGuests, tables, seats);
    for (MNGroup *group : selectedGroups()) {
        for (MNGuest *member : group->guests()) {
            appendGuestOnce(guests, member);
            if (member && document()->findGuest(member))
                appendGuestOnce(seatedGuests, member);
        }
    }
}

void MNGroupsListView::deleteSelection()
{
    QList<MNGuest *> guests;
    QList<MNGroup *> groups;
    for (MNListViewItem *item : selectedListItems()) {
        if (MNGuest *guest = guestOfRow(item))
            appendGuestOnce(guests, guest);
        else if (MNGroup *group = groupOfRow(item)) {
            if (!groups.contains(group))
                groups.append(group);
        }
    }
    // Deleting a group deletes its members.
    for (MNGroup *group : groups) {
        // Otherwise a member selected along with its group would be counted twice in the question
        // and handed to deleteGuests after its group had taken it along. With the group of A and B
        // selected together with A and C, the question names 1 group and 1 guest, C.
        for (MNGuest *member : group->guests())
            guests.removeAll(member);
    }
    if (groups.isEmpty() && guests.isEmpty())
        return;
    QString question;
    if (guests.isEmpty())
        question = tr("Delete %1 group(s)?").arg(groups.size());
    else if (groups.isEmpty())
        question = tr("Delete %1 guest(s)?").arg(guests.size());
    else
        question = tr("Delete %1 group(s) + %2 guest(s)?").arg(groups.size()).arg(guests.size());
    // Up to here only local lists have changed. An answer other than 0, the first button, leaves
    // the plan as it is.
    if (showConfigurableWarning(userSettings(), QStringLiteral("warning/delete_guest"), question,
                                tr("Yes"), tr("No"))
        != 0)
        return;
    {
        // Groups go first; the guests still listed belong to none of them, so their pointers
        // outlive that step. The scope closes before rescore, which therefore runs with updates
        // switched on again.
        MNUpdatesDisabler noUpdates(this);
        if (!groups.isEmpty())
            document()->deleteGroups(groups, false);
        if (!guests.isEmpty())
            document()->deleteGuests(guests, false, true);
    }
    document()->rescore();
}

void MNGroupsListView::unassignSelection()
{
    QList<MNGuest *> contributed;
    for (MNListViewItem *item : selectedListItems()) {
        if (MNGroup *group = groupOfRow(item)) {
            for (MNGuest *member : group->guests())
                appendGuestOnce(contributed, member);
        } else if (MNGuest *guest = guestOfRow(item)) {
            // A member of a selected group row is taken with its group.
            if (!(item->parent() && item->parent()->isSelected()))
                appendGuestOnce(contributed, guest);
        }
    }
    unassignUnlocked(contributed);
}

void MNGroupsListView::setSelectionProximity(int level)
{
    // The base version gives the guests of selected guest rows only; the members of selected
    // groups are added below.
    QList<MNGuest *> guests = MNGuestsListView::selectedGuests();
    for (MNGroup *group : selectedGroups()) {
        for (MNGuest *member : group->guests())
            appendGuestOnce(guests, member);
    }
    // Proximity is set among guests, so two different ones are needed. A group with one member,
    // selected together with that member, still counts as one guest.
    if (guests.size() < 2) {
        refuseProximityOfOneGuest();
        return;
    }
    document()->setProximityAmongGuests(guests, level, false);
    document()->rescore();
}

void MNGroupsListView::insertGuestIntoGroup()
{
    const QList<MNGroup *> groups = selectedGroups();
    int groupRows = 0;
    for (MNListViewItem *item : selectedListItems())
        groupRows += isGroupRow(item) ? 1 : 0;
    // Both counts are needed: groups leaves out duplicates and rows without a group, so the rows
    // are counted on their own. Selected guest rows don't matter here.
    if (groupRows != 1 || groups.size() != 1) {
        showCriticalMessage(tr("Select a single group to insert into."), tr("OK"));
        return;
    }
    if (MNShellServices *services = shell())
        services->insertNewGuestIntoGroup(groups.first());
}

void MNGroupsListView::onItemDoubleClick(QTreeWidgetItem *item)
{
    if (!isMainWindowDocument() || !item)
        return;
    if (MNGroup *group = groupOfRow(item)) {
        shell()->editGroup(group);
        return;
    }
    MNGuestsListView::onItemDoubleClick(item);
}

// ---- following the plan ----

void MNGroupsListView::updateOnNewGroup(MNGroup *group)
{
    // A hidden pane leaves this to a later refresh, unlike the removal of a group, which is
    // applied at once.
    if (deferRefreshWhileHidden())
        return;
    // A repeated event for a group that has its row adds no second one.
    if (!group || findGroupItem(group))
        return;
    applyFilterToItem(createGroupRow(group));
}

void MNGroupsListView::updateOnDeleteGroup(MNGroup *group)
{
    // Never deferred: the group's rows, its members' too, go with it.
    MNGroupListViewItem *row = group ? findGroupItem(group) : nullptr;
    if (!row)
        return;
    // Both neighbours are worked out as arguments, while the row is still in the tree, so the
    // selection has somewhere to go once it is gone.
    deleteRowKeepingSelection(row, nextSibling(row), itemAbove(row));
}

void MNGroupsListView::updateOnNewGuest(MNGuest *guest)
{
    if (deferRefreshWhileHidden())
        return;
    if (!guest || findGuestItem(guest))
        return;
    // The group's row has to exist first, as it becomes the parent. A guest whose group has no row
    // here gets none either.
    if (MNGroupListViewItem *groupRow = findGroupItem(document()->groupOf(guest)))
        createGuestRow(guest, groupRow);
}

void MNGroupsListView::updateOnEditGroups(const QList<MNGroup *> &groups)
{
    // The base runs first, and also while the pane is hidden; only the update of the group rows
    // can be deferred.
    MNGuestsListView::updateOnEditGroups(groups);
    if (deferRefreshWhileHidden())
        return;
    for (MNGroup *group : groups) {
        if (MNGroupListViewItem *row = findGroupItem(group)) {
            // The text changes before the filter is applied again, since a new name can decide
            // whether the row matches.
            row->updateContent();
            applyFilterToItem(row);
        }
    }
}

void MNGroupsListView::updateOnGuestsChangeGroup(const QList<MNGuest *> &guests)
{
    // A move is a removal followed by an insertion under the group the document now names. The old
    // row has to go first: updateOnNewGuest returns early when it finds a row for the guest, which
    // would leave it under its former group.
    for (MNGuest *guest : guests) {
        if (findGuestItem(guest))
            updateOnDeleteGuest(guest);
        updateOnNewGuest(guest);
    }
}

void MNGroupsListView::rebuildRows()
{
    // Two passes, because a guest row needs its group's row as parent. Guests are taken in plan
    // order and placed by groupOf, whereas populate walks the member list of each group. Sorting
    // waits until the whole block has run instead of following each insertion.
    withSortingDeferred([this] {
        MNUpdatesSuspender frozen(this);
        removeAllRows();
        // Raised only while rows are being made and lowered before finishBulkRows, so a group
        // added later spans and expands itself.
        m_bulkRows = true;
        for (int i = 0; i < document()->groupCount(); ++i) {
            if (MNGroup *group = document()->groupAt(i); group && !findGroupItem(group))
                applyFilterToItem(createGroupRow(group));
        }
        for (int i = 0; i < document()->guestCount(); ++i) {
            MNGuest *guest = document()->guestAt(i);
            if (!guest || findGuestItem(guest))
                continue;
            if (MNGroupListViewItem *groupRow = findGroupItem(document()->groupOf(guest)))
                createGuestRow(guest, groupRow);
        }
        m_bulkRows = false;
        finishBulkRows();
    });
}

void MNGroupsListView::populate()
{
    MNBusyCursor busy;
    withSortingDeferred([this] {
        removeAllRows();
        m_bulkRows = true;
        // removeAllRows has just emptied the map, so groups are added without looking for an
        // existing row. Each group's members follow directly after its own row.
        for (MNGroup *group : document()->groupList()) {
            if (!group)
                continue;
            MNGroupListViewItem *row = createGroupRow(group);
            applyFilterToItem(row);
            for (MNGuest *member : group->guests()) {
                if (member)
                    createGuestRow(member, row);
            }
        }
        m_bulkRows = false;
        finishBulkRows();
    });
}

// ---- drawing, drag and drop ----

void MNGroupsListView::drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    MNGroup *group = groupOfRow(itemFromIndex(index));
    if (!group) {
        MNGuestsListView::drawRow(painter, option, index);
        return;
    }
    // A copy, as the option passed in is const. Font changes add up over the members: one unseated
    // member turns the caption bold, one locked member underlines it, one who declined or
    // cancelled strikes it out. An empty group keeps the font it came with.
    QStyleOptionViewItem rowOption(option);
    for (MNGuest *member : group->guests()) {
        if (!member)
            continue;
        if (!document()->findGuest(member))
            rowOption.font.setWeight(QFont::Bold);
        if (member->isLocked())
            rowOption.font.setUnderline(true);
        if (member->rsvp() == MNGuest::RsvpDeclined || member->rsvp() == MNGuest::RsvpCancelled)
            rowOption.font.setStrikeOut(true);
    }
    MNGuestsListView::drawRow(painter, rowOption, index);
}

// Null for empty space and for rows of other types; dropEvent refuses guests dropped there.
MNGroup *MNGroupsListView::dropGroup(QTreeWidgetItem *row) const
{
    if (MNGroup *group = groupOfRow(row))
        return group;
    if (isGroupGuestRow(row))
        return groupOfRow(row->parent());
    return nullptr;
}

// Decides by format alone. Whether the place under the pointer will do is left to dragMoveEvent.
void MNGroupsListView::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (data->hasFormat(MNDrag::guestMimeType()) || data->hasFormat(QStringLiteral("text/plain"))
        || data->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void MNGroupsListView::dragMoveEvent(QDragMoveEvent *event)
{
    // The base goes first, so that the accept or ignore set below has the last word.
    MNEditableListView::dragMoveEvent(event);
    const QMimeData *data = event->mimeData();
    // Guests of this plan change group when dropped, so they need a group or guest row under the
    // pointer. Other data is accepted anywhere in the pane, because it is imported and needs no
    // target row.
    if (data->hasFormat(MNDrag::guestMimeType()) && MNDrag::isFromPlan(document(), data)) {
        QTreeWidgetItem *row = itemAt(event->position().toPoint());
        if (!isGroupRow(row) && !isGroupGuestRow(row)) {
            event->ignore();
            return;
        }
    }
    event->acceptProposedAction();
}

void MNGroupsListView::dropEvent(QDropEvent *event)
{
    MNEditableListView::dropEvent(event);
    if (!isMainWindowDocument())
        return;
    // Held until the method returns, so it covers the checkpoint, the warning and the move.
    // Without the lock the drop ends here and changes nothing.
    MNCommandLock lock;
    if (!lock.acquired())
        return;
    const QMimeData *data = event->mimeData();
    const QList<MNGuest *> dragged = MNDrag::draggedGuests(document(), data);
    if (dragged.isEmpty()) {
        // A drag of this plan whose guests are gone is refused, never taken
        // in as contact cards.
        if (!MNDrag::isFromPlan(document(), data) && handOverDroppedData(data))
            event->acceptProposedAction();
        else
            event->ignore();
        setThisViewActive();
        return;
    }
    MNGroup *target = dropGroup(itemAt(event->position().toPoint()));
    if (!target) {
        event->ignore();
        setThisViewActive();
        return;
    }
    // Set before the move, so that undo returns to the groups as they were before the drop.
    shell()->addUndoCheckpoint(tr("Drag guest to group(s)"));
    QList<MNGuest *> movers;
    // Guests already in the target group stay out of the move. Dropping A from group 1 and B from
    // group 2 on group 1 moves only B.
    for (MNGuest *guest : dragged) {
        if (document()->groupOf(guest) != target)
            movers.append(guest);
    }
    if (!movers.isEmpty()) {
        MNUserSettings *settings = userSettings();
        if (settings && settings->takeWarningAddLastInGroup())
            showWarningMessage(tr("The guest is added as the last member in the group.\nYou can "
                                  "change the member order in the 'Group Properties' window."),
                               tr("OK"));
        document()->moveGuestsToGroup(target, movers);
    }
    event->acceptProposedAction();
    if (MNUserSettings *settings = userSettings())
        settings->balloonTipShown(QStringLiteral("change_group_by_drag"), true);
    setThisViewActive();
}
