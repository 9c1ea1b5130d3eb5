/*
 * Keeps a square grid of guests by guests in step with the plan, where a cell shows and sets the
 * proximity of its row's and column's guests. m_guests is the shared index: entry i stands for
 * both row i and column i, so the two counts and the list change together. Document signals lead
 * either to a full rebuild or to inserting or removing one guest, and handlers for single guests
 * leave the work to a later refresh while the view is hidden. Searches and the column mode only
 * hide sections; the group and assignable filters decide who is in m_guests at all.
 */
#include "mnaffinityview.h"

#include "mnballoontips.h"
#include "mncursors.h"
#include "mndocument.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnseating.h"
#include "mnshellservices.h"
#include "mnsignalblocker.h"
#include "mnsortedguestlist.h"
#include "mnwidgethelpers.h"

#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QTimer>

namespace {

// Counted in milliseconds from each showing of the pane, so the tip is tried 11 seconds later.
const int kAffinityViewTipDelay = 11000;
const int kAffinityViewTipTime = 10000;
// The add-tables tip comes after this many levels set in the grid.
const int kAffinityViewLevelsBeforeTablesTip = 10;
// Shared by the code that shows the tip and the code that marks it done, so both must use the same
// key.
const char kAffinityViewTipKey[] = "set_proximity";

} // namespace

// The diagonal is passed as not editable, because there a guest would be paired with himself. The
// document may be null: the signals are then left unconnected, and the other methods test for it
// before use.
MNAffinityView::MNAffinityView(QWidget *parent, MNDocument *document)
    : MNAffinityTable(parent, false), MNView(document)
{
    if (document) {
        connect(document, &MNDocument::eventNewGuest, this, &MNAffinityView::updateOnNewGuest);
        // A deletion is handled in two steps: before it, a hidden grid drops its guest pointers;
        // after it, the refresh rebuilds from a list that no longer holds the guest.
        connect(document, &MNDocument::eventBeforeDeleteGuest, this,
                &MNAffinityView::updateOnDeleteGuest);
        connect(document, &MNDocument::eventAfterDeleteGuest, this,
                &MNAffinityView::updateOnRefresh);
        connect(document, &MNDocument::eventEditGuests, this, &MNAffinityView::updateOnEditGuests);
        connect(document, &MNDocument::eventGuestsChangeGroup, this,
                &MNAffinityView::updateOnChangeGroup);
        connect(document, &MNDocument::eventEditAffinity, this,
                &MNAffinityView::updateOnEditAffinity);
        connect(document, &MNDocument::eventBulkEditAffinities, this,
                &MNAffinityView::updateOnRefresh);
        connect(document, &MNDocument::eventRefresh, this, &MNAffinityView::updateOnRefresh);
        connect(document, &MNDocument::eventClear, this, &MNAffinityView::updateOnClear);
        connect(document, &MNDocument::eventAssignmentAllowedForRSVPChanged, this,
                &MNAffinityView::updateOnAssignmentAllowedForRSVPChanged);
    }
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            &MNAffinityView::setActiveView);
    connect(verticalHeader(), &QHeaderView::sectionClicked, this, &MNAffinityView::setActiveView);
    setToolTip(tr("<b>Proximity pane</b><br/>Displays proximity. Click on a cell and choose the "
                  "appropriate proximity for the two guests from the drop-down list. Note that "
                  "the table is symmetric, so whatever you set for column A and row B will "
                  "automatically be set for column B and row A. You don't have to set all the "
                  "proximities."));
}

// Codes 0 to 10 pass unchanged and others become 1, so 11 or -1 from a stored plan gives order 1.
int MNAffinityView::validNameOrder(int code)
{
    return code >= 0 && code <= 10 ? code : 1;
}

// Needs a full rebuild, since the order code decides both the header texts and the sorting of the
// guests.
void MNAffinityView::setNameOrder(int code)
{
    m_nameOrder = validNameOrder(code);
    updateOnRefresh();
    if (document())
        emit document()->eventModified();
}

// The guests stay the same, so hiding or showing columns is enough and no rebuild is made. A mode
// outside the enum's range falls back to ShowAllColumns.
void MNAffinityView::setShowColumns(int mode)
{
    m_showColumns = mode >= ShowAllColumns && mode <= HideEmptyColumns ? mode : ShowAllColumns;
    applyColumnFilterToAll();
    if (document())
        emit document()->eventModified();
}

// Only stores the code: the plan is not marked as modified, and the grid keeps its present order
// until the next rebuild.
void MNAffinityView::restoreNameOrder(int code)
{
    m_nameOrder = validNameOrder(code);
}

// Like restoreNameOrder, leaves the grid and the modified state alone; the mode takes effect when
// the column filter is next applied.
void MNAffinityView::restoreShowColumns(int mode)
{
    m_showColumns = mode >= ShowAllColumns && mode <= HideEmptyColumns ? mode : ShowAllColumns;
}

// The filter is kept as an id and looked up on each call, so no group pointer can outlive its
// group here.
MNGroup *MNAffinityView::groupFilter() const
{
    return document() && !m_groupFilterId.isEmpty() ? document()->groupWithId(m_groupFilterId)
                                                    : nullptr;
}

// Returns false when the three settings equal the present ones, and then skips the rebuild; true
// means the grid was asked to refresh.
bool MNAffinityView::setGroupFilter(MNGroup *group, bool withProximity, bool assignableOnly)
{
    const QString id = group ? group->id() : QString();
    if (id == m_groupFilterId && withProximity == m_withProximity
        && assignableOnly == m_assignableOnly)
        return false;
    m_groupFilterId = id;
    m_withProximity = withProximity;
    m_assignableOnly = assignableOnly;
    updateOnRefresh();
    return true;
}

void MNAffinityView::setRowSearch(const QString &text)
{
    m_rowSearch = text;
    applyRowFilterToAll();
}

void MNAffinityView::setColumnSearch(const QString &text)
{
    m_columnSearch = text;
    applyColumnFilterToAll();
}

// For a single guest. A loop over many guests looks the group up once and calls isShownGuestOf
// itself, as rebuild does.
bool MNAffinityView::isShownGuest(MNGuest *guest) const
{
    return isShownGuestOf(guest, groupFilter());
}

// The assignable test comes first and applies with or without a group. After it, a guest passes by
// belonging to the group or, with m_withProximity, by having a proximity with it.
bool MNAffinityView::isShownGuestOf(MNGuest *guest, const MNGroup *group) const
{
    if (!guest || !document())
        return false;
    if (m_assignableOnly && !isMovableGuest(guest))
        return false;
    // A group the plan no longer holds filters nothing until the bar
    // chooses again.
    if (!group)
        return true;
    if (document()->groupOf(guest) == group)
        return true;
    return m_withProximity && document()->hasProximityWithGroup(guest, group);
}

QString MNAffinityView::nameOf(const MNGuest *guest) const
{
    return guest ? guest->nameInOrder(m_nameOrder) : QString();
}

// The order matters: the sections must exist before the labels are set, as labels beyond the count
// are dropped, and the filters come last because they read both the header texts and m_guests.
void MNAffinityView::rebuild()
{
    MNUpdatesDisabler noUpdates(this);
    setRowCount(0);
    setColumnCount(0);
    m_guests.clear();
    if (document()) {
        MNSortedGuestList sorted(m_nameOrder, false);
        const MNGroup *group = groupFilter();
        for (MNGuest *guest : document()->guests()) {
            if (isShownGuestOf(guest, group))
                sorted.insertSorted(guest);
        }
        m_guests = sorted.guests;
    }
    const int count = int(m_guests.size());
    QStringList names;
    names.reserve(count);
    for (MNGuest *guest : std::as_const(m_guests))
        names.append(nameOf(guest));
    setColumnCount(count);
    setRowCount(count);
    setHorizontalHeaderLabels(names);
    setVerticalHeaderLabels(names);
    applyColumnFilterToAll();
    applyRowFilterToAll();
    updateCells(-1, -1);
}

void MNAffinityView::updateOnRefresh()
{
    rebuildView([this] { rebuild(); });
}

bool MNAffinityView::rebuildNow()
{
    rebuild();
    return true;
}

// Clearing alone would leave an empty grid, so a refresh is marked as pending for showEvent to
// carry out.
void MNAffinityView::updateOnDeleteGuest(MNGuest *guest)
{
    // A shown grid is rebuilt as soon as the deletion is done, before the
    // guest is freed. A hidden one owes a rebuild anyway: it lets go of all
    // its guests now rather than keep one the plan no longer has.
    if (isVisible() || !m_guests.contains(guest))
        return;
    MNUpdatesDisabler noUpdates(this);
    clearView();
    setRefreshPending(true);
}

// Returns the new index, or -1 when the filters leave the guest out or he is already in the grid.
// He goes before the first greater name: with rows Adams and Clark, Baker gets index 1. An equal
// name is not greater, so he lands after his namesakes.
int MNAffinityView::insertGuest(MNGuest *guest)
{
    if (!isShownGuest(guest) || m_guests.contains(guest))
        return -1;
    const QString name = nameOf(guest);
    // Code-unit order until the next rebuild sorts by the locale.
    int index = rowCount();
    for (int row = 0; row < rowCount(); ++row) {
        if (headerText(Qt::Vertical, row) > name) {
            index = row;
            break;
        }
    }
    MNUpdatesDisabler noUpdates(this);
    insertColumn(index);
    insertRow(index);
    setHeaderText(Qt::Horizontal, index, name);
    setHeaderText(Qt::Vertical, index, name);
    m_guests.insert(index, guest);
    // Comes after the insertion into m_guests, because isColumnEmpty finds the guest of the column
    // there.
    applyColumnFilter(index, !isColumnEmpty(index));
    applyRowFilter(index);
    return index;
}

// The index must be a valid position in m_guests. Column, row and list entry go together, or later
// indexes would point at the wrong guest.
void MNAffinityView::removeGuestAt(int index)
{
    MNBusyCursor busy;
    MNUpdatesDisabler noUpdates(this);
    removeColumn(index);
    removeRow(index);
    m_guests.removeAt(index);
}

// Compares whether the guest is in the grid with whether he should be, and acts only on a
// difference: he is removed, or inserted with a full repaint. His header texts are not touched
// here.
void MNAffinityView::updateGuest(MNGuest *guest)
{
    const int index = int(m_guests.indexOf(guest));
    const bool shown = isShownGuest(guest);
    if (index >= 0) {
        if (shown)
            return;
        if (deferRefreshWhileHidden())
            return;
        removeGuestAt(index);
        return;
    }
    if (!shown || deferRefreshWhileHidden())
        return;
    MNBusyCursor busy;
    insertGuest(guest);
    updateCells(-1, -1);
}

// Gives one flag per column, true when its guest has a level other than neutral with another guest
// of the grid. A stored pair marks both ends, as the grid is symmetric: with guests A, B, C and
// one level between A and C, the result is true, false, true.
QList<bool> MNAffinityView::columnsWithLevels() const
{
    QList<bool> withLevels(m_guests.size(), false);
    if (!document() || m_guests.isEmpty())
        return withLevels;
    QHash<const MNGuest *, int> position;
    position.reserve(m_guests.size());
    for (int i = 0; i < m_guests.size(); ++i)
        position.insert(m_guests.at(i), i);
    // One pass over the stored pairs instead of a look-up per cell.
    const MNProximityTable &pairs = document()->proximityTable();
    for (auto it = pairs.cbegin(); it != pairs.cend(); ++it) {
        if (it.value() == MNGuest::Neutral || it.key().first == it.key().second)
            continue;
        const int first = position.value(it.key().first, -1);
        const int second = position.value(it.key().second, -1);
        // A partner filtered out of the grid has no cell here, so that pair must not make a column
        // count as filled.
        if (first < 0 || second < 0)
            continue;
        withLevels[first] = true;
        withLevels[second] = true;
    }
    return withLevels;
}

// The same rule as columnsWithLevels for a single column, walking just that guest's levels. A
// column outside m_guests counts as empty.
bool MNAffinityView::isColumnEmpty(int column) const
{
    if (!document() || column < 0 || column >= m_guests.size())
        return true;
    MNGuest *guest = m_guests.at(column);
    const QList<QPair<MNGuest *, int>> levels = document()->proximitiesOfGuest(guest);
    for (const auto &level : levels) {
        if (level.second != MNGuest::Neutral && level.first != guest
            && m_guests.contains(level.first))
            return false;
    }
    return true;
}

// A column whose name misses the search is hidden whatever the mode; one that matches must still
// pass the mode. A search of blanks alone filters nothing.
void MNAffinityView::applyColumnFilter(int column, bool hasLevels)
{
    bool hide = false;
    if (!m_columnSearch.trimmed().isEmpty()
        && !headerText(Qt::Horizontal, column).contains(m_columnSearch, Qt::CaseInsensitive))
        hide = true;
    else if (m_showColumns == HideNonEmptyColumns)
        hide = hasLevels;
    else if (m_showColumns == HideEmptyColumns)
        hide = !hasLevels;
    if (isColumnHidden(column) != hide)
        setColumnHidden(column, hide);
}

void MNAffinityView::applyColumnFilterToAll()
{
    MNBusyCursor busy;
    MNUpdatesDisabler noUpdates(this);
    // Computed once for the whole grid, so the loop does not walk each guest's levels separately.
    const QList<bool> withLevels = columnsWithLevels();
    for (int column = 0; column < columnCount(); ++column)
        applyColumnFilter(column, withLevels.value(column));
}

// Rows obey their own search only; the column mode has no effect on them.
void MNAffinityView::applyRowFilter(int row)
{
    const bool hide = !m_rowSearch.trimmed().isEmpty()
            && !headerText(Qt::Vertical, row).contains(m_rowSearch, Qt::CaseInsensitive);
    if (isRowHidden(row) != hide)
        setRowHidden(row, hide);
}

void MNAffinityView::applyRowFilterToAll()
{
    MNBusyCursor busy;
    MNUpdatesDisabler noUpdates(this);
    for (int row = 0; row < rowCount(); ++row)
        applyRowFilter(row);
}

// The diagonal and cells outside m_guests read as neutral, so callers need not check the range
// first.
int MNAffinityView::proximityAt(int row, int column) const
{
    if (!document() || row == column || row < 0 || column < 0 || row >= m_guests.size()
        || column >= m_guests.size())
        return MNGuest::Neutral;
    return document()->proximity(m_guests.at(column), m_guests.at(row));
}

void MNAffinityView::setProximityAt(int row, int column, int level)
{
    // Walking the grid commits every editor it leaves: an unchanged level
    // must not cost an undo step or a rescore.
    if (!document() || row == column || row < 0 || column < 0 || row >= m_guests.size()
        || column >= m_guests.size() || level == proximityAt(row, column))
        return;
    MNBusyCursor busy;
    MNShellServices *shell = shellServices();
    // The checkpoint has to come before setProximity, so that undo returns to the state without
    // the new level.
    if (shell)
        shell->addUndoCheckpointFor(document(), tr("Edit proximity"));
    document()->setProximity(m_guests.at(column), m_guests.at(row), level, true, true);
    // No command lock ends this path: the edit ends through the check itself.
    if (shell)
        shell->settlePlanChangesFor(document());
    // Counts changed levels only, as unchanged ones returned above. The test is for equality, so
    // the tip is asked for at the tenth change and not again at the eleventh.
    ++m_levelsSet;
    if (m_levelsSet == kAffinityViewLevelsBeforeTablesTip && shell)
        shell->checkShowAddTablesBalloonTip();
    // Whoever has set a level no longer needs the tip that explains how.
    markBalloonTipDone(QLatin1String(kAffinityViewTipKey));
}

// The grid's current guest is shown elsewhere, but Edit > Guest Property
// acts on the lists and the plans only.
bool MNAffinityView::hasSelectedGuests() const
{
    return false;
}

// Adds the guest of the current row, not of the column, to what the lists already hold, without
// duplicates. He also joins seatedGuests if the document's findGuest finds him. The table and seat
// lists stay untouched.
void MNAffinityView::getSelection(QList<MNGuest *> &guests, QList<MNGuest *> &seatedGuests,
                                  QList<MNTable *> &, QList<TableSeat> &) const
{
    const int row = currentRow();
    if (rowCount() == 0 || row < 0 || row >= m_guests.size())
        return;
    MNGuest *guest = m_guests.at(row);
    if (!guests.contains(guest))
        guests.append(guest);
    if (document() && document()->findGuest(guest) && !seatedGuests.contains(guest))
        seatedGuests.append(guest);
}

// Only the first guest given is selected, as the grid allows a single selection. If he is not in
// the grid, the old selection is still cleared.
void MNAffinityView::selectObjects(const QList<MNGuest *> &guests, const QList<MNGuest *> &,
                                   const QList<MNTable *> &, bool scroll)
{
    clearSelection();
    const int row = guests.isEmpty() ? -1 : int(m_guests.indexOf(guests.first()));
    if (row >= 0) {
        const SelectionBehavior behaviour = selectionBehavior();
        // With single selection of items, selectRow does nothing in Qt, so the behaviour is
        // switched to rows for this one call and then put back.
        setSelectionBehavior(QAbstractItemView::SelectRows);
        selectRow(row);
        setSelectionBehavior(behaviour);
    }
    // No current cell, so no editor opens on the row.
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    if (row >= 0 && scroll)
        scrollTo(model()->index(row, 0));
}

void MNAffinityView::clearView()
{
    setRowCount(0);
    setColumnCount(0);
    m_guests.clear();
}

// The guest may be left out by the filters; insertGuest then changes nothing and the repaint is
// harmless.
void MNAffinityView::updateOnNewGuest(MNGuest *guest)
{
    if (deferRefreshWhileHidden())
        return;
    MNBusyCursor busy;
    insertGuest(guest);
    updateCells(-1, -1);
}

// Editing can move a guest into or out of the filters, so updateGuest runs first and the index is
// looked up after it. Guests still in the grid then get new header texts, each set before the
// filter that searches it.
void MNAffinityView::updateOnEditGuests(const QList<MNGuest *> &guests)
{
    if (deferRefreshWhileHidden())
        return;
    MNBusyCursor busy;
    for (MNGuest *guest : guests) {
        updateGuest(guest);
        const int index = int(m_guests.indexOf(guest));
        if (index < 0)
            continue;
        // The row keeps its place until the next rebuild sorts it.
        const QString name = nameOf(guest);
        setHeaderText(Qt::Horizontal, index, name);
        applyColumnFilter(index, !isColumnEmpty(index));
        setHeaderText(Qt::Vertical, index, name);
        applyRowFilter(index);
    }
}

void MNAffinityView::updateOnChangeGroup(const QList<MNGuest *> &guests)
{
    if (deferRefreshWhileHidden())
        return;
    MNBusyCursor busy;
    for (MNGuest *guest : guests)
        updateGuest(guest);
}

// Both updates come before the index look-ups, since inserting or removing one guest shifts the
// others. With indexes 2 and 5 the mirrored cells (5, 2) and (2, 5) are repainted. If one guest is
// not in the grid, his -1 makes updateCells repaint the other's whole column and row.
void MNAffinityView::updateOnEditAffinity(MNGuest *guest1, MNGuest *guest2)
{
    if (deferRefreshWhileHidden())
        return;
    MNBusyCursor busy;
    // A new level can bring a guest in under "By group+".
    updateGuest(guest1);
    updateGuest(guest2);
    const int index1 = int(m_guests.indexOf(guest1));
    const int index2 = int(m_guests.indexOf(guest2));
    if (index1 >= 0 || index2 >= 0) {
        updateCells(index2, index1);
        updateCells(index1, index2);
    }
    // The level may have filled or emptied a column. With all columns shown, hiding depends on the
    // names alone, so nothing needs recomputing.
    if (m_showColumns != ShowAllColumns)
        applyColumnFilterToAll();
}

// Runs for a hidden grid too, so that m_guests does not keep pointers to guests of the cleared
// plan.
void MNAffinityView::updateOnClear()
{
    MNBusyCursor busy;
    MNUpdatesDisabler noUpdates(this);
    clearView();
}

// Whether guests can be assigned affects who is listed only under the assignable filter; otherwise
// the grid stays as it is.
void MNAffinityView::updateOnAssignmentAllowedForRSVPChanged()
{
    if (m_assignableOnly)
        updateOnRefresh();
}

void MNAffinityView::setActiveView()
{
    if (MNShellServices *shell = shellServices())
        shell->setActiveView(this);
}

// Tested when the timer fires, not when the pane is shown, so guests added meanwhile count. With
// fewer than two guests there is no pair to set.
void MNAffinityView::checkForSetProximityBalloonTip()
{
    if (document() && document()->guests().size() > 1)
        showBalloonTip(this, QLatin1String(kAffinityViewTipKey), tr("Set proximity"),
                       tr("Click on cells and use the drop-down menus to set guest proximity. "
                          "You don't need to set them all."),
                       QString(), kAffinityViewTipTime);
}

void MNAffinityView::mousePressEvent(QMouseEvent *event)
{
    MNAffinityTable::mousePressEvent(event);
    setActiveView();
}

// The hint depends on the plan having no guests, so a grid emptied by its filters does not show
// it.
void MNAffinityView::paintEvent(QPaintEvent *event)
{
    MNAffinityTable::paintEvent(event);
    if (document() && document()->guests().isEmpty())
        paintViewportHint(this, tr("Insert/Import guests"));
}

// Catches up on changes put off while the pane was hidden. The timer is bound to this view, so it
// does not fire once the view is destroyed.
void MNAffinityView::showEvent(QShowEvent *event)
{
    MNAffinityTable::showEvent(event);
    refreshIfPending([this] { updateOnRefresh(); });
    QTimer::singleShot(kAffinityViewTipDelay, this,
                       &MNAffinityView::checkForSetProximityBalloonTip);
}
