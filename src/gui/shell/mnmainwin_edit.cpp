// The Edit menu's commands: those on the active pane's selection, the
// proximity and table-shape sub-menus, the dialogs for the selected tables,
// removing empty seats, copy, expand and collapse, and the preferences.
#include "mnmainwinimpl.h"

#include "mnbusylock.h"
#include "mncursors.h"
#include "mndocument.h"
#include "mncoloursandfontsdlgimpl.h"
#include "mndimensionsdlgimpl.h"
#include "mnfloorplangraphicsscene.h"
#include "mnfloorplangraphicsview.h"
#include "mnheaderfooterdlgimpl.h"
#include "mnselectmultipleplansdlgimpl.h"
#include "mnkorvelgraphicsscene.h"
#include "mnkorvelgraphicsview.h"
#include "mnmessages.h"
#include "mnpanetabs.h"
#include "mnselectionbatch.h"
#include "mnstationerylayoutdlgimpl.h"
#include "mnvisualizationdlgimpl.h"
#include "mntable.h"
#include "mnview.h"
#include "ui_mnmainwin.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QTreeView>

#include <utility>

namespace {

// Carries out the Edit menu's commands on the active pane or its selected tables. Most pass
// through runOnActiveView, which takes the command lock, sets an undo checkpoint when given a
// label, calls the view and then settles the step so that a command without effect leaves none.
// The table shape, seat and size commands instead refuse while busy, collect the selected tables
// and hold a busy lock. Dialog helpers for the panes' bars fall back to this window as parent, and
// those that return values write them to the caller after OK.
const int kEShapedTable = 12;

// These three belong to the file, not to a window, so a runner set once serves all main windows.
// While one is empty, the window's own dialog is used.
MNMainWinImpl::TablesDialogRunner g_tableSeatsDialogRunner;
MNMainWinImpl::TablesDialogRunner g_tableSizeDialogRunner;
MNMainWinImpl::TableOrderDialogRunner g_tableOrderDialogRunner;

// The commands that make floor-plan items anew leave them as the freeze
// button says.
void applyFloorPlanFreeze(MNTopTab *top)
{
    // A missing top pane gives a null view, and nothing is done.
    if (MNFloorPlanGraphicsView *view = top ? top->getFloorPlanView() : nullptr)
        view->applyFreeze();
}

// The tree a list pane shows, or null for a pane that is no tree.
QTreeView *treeOf(MNView *view)
{
    // The cast gives null for a null widget as well as for one of another class.
    return qobject_cast<QTreeView *>(viewWidget(view));
}

} // namespace

void MNMainWinImpl::setTableSeatsDialogRunner(TablesDialogRunner runner)
{
    // Passing an empty runner brings the built-in dialog back. The commands are updated after the
    // runner is stored, so that they see the new one.
    g_tableSeatsDialogRunner = std::move(runner);
    updateDialogCommands();
}

void MNMainWinImpl::setTableSizeDialogRunner(TablesDialogRunner runner)
{
    g_tableSizeDialogRunner = std::move(runner);
    updateDialogCommands();
}

void MNMainWinImpl::setTableOrderDialogRunner(TableOrderDialogRunner runner)
{
    g_tableOrderDialogRunner = std::move(runner);
    updateDialogCommands();
}

bool MNMainWinImpl::runTableOrderDialog()
{
    if (g_tableOrderDialogRunner)
        g_tableOrderDialogRunner(this, m_document.get());
    else
        runTableOrderDialogItself();
    // The result is true even when the user cancels, so a caller cannot read from it whether the
    // order changed.
    return true;
}

bool MNMainWinImpl::isDialogAvailable(MNShellDialog dialog) const
{
    switch (dialog) {
    case MNShellDialog::Preferences:
    case MNShellDialog::TableSeats:
    case MNShellDialog::TableSize:
    case MNShellDialog::TableOrder:
    case MNShellDialog::TableColour:
    case MNShellDialog::RenameTables:
    case MNShellDialog::TableProperties:
    case MNShellDialog::GuestProperties:
    case MNShellDialog::GroupProperties:
    case MNShellDialog::InsertGuestIntoGroup:
        return true;
    case MNShellDialog::ChangeGroup:
        return true;
    // The view's background picture scaling asks for its windows.
    case MNShellDialog::BackgroundSizing:
        return true;
    case MNShellDialog::Dimensions:
    case MNShellDialog::ColoursAndFonts:
        return true;
    case MNShellDialog::Print:
    case MNShellDialog::Help:
    case MNShellDialog::StationeryLayout:
    case MNShellDialog::VisualizationColours:
    case MNShellDialog::MultiPlanReports:
        return true;
    case MNShellDialog::BulkEditProximities:
    case MNShellDialog::VduTitleFooter:
        return true;
    }
    // Values not listed above fall through to the base class, so a new dialog has to be added to
    // the switch to count as available here.
    return MNShellServices::isDialogAvailable(dialog);
}

// An empty label means no undo step, so a command that changes the plan itself must pass one. The
// command is not called without an active view, and so may use its argument unchecked.
void MNMainWinImpl::runOnActiveView(const QString &undoLabel, bool busyCursor,
                                    const std::function<void(MNView *)> &command)
{
    MNCommandLock lock;
    if (!lock.acquired())
        return;
    if (busyCursor)
        beginBusyCursor();
    if (MNView *view = m_activeView) {
        // The checkpoint has to come before the command, or the step would start from the changed
        // plan.
        if (!undoLabel.isEmpty())
            addUndoCheckpoint(undoLabel);
        command(view);
        // Refused, cancelled or nothing to do: no step to undo.
        if (!undoLabel.isEmpty())
            settlePlanChanges();
    }
    // Matches the call above under the same condition; a return added between the two would leave
    // the busy cursor on.
    if (busyCursor)
        endBusyCursor();
}

void MNMainWinImpl::holdingPlanChanges(const std::function<void()> &work)
{
    // Holds may nest, so this is a count and not a flag.
    ++m_changedDocHold;
    const auto release = qScopeGuard([this] {
        // The flag is tested and cleared by the outermost release alone. With two nested holds the
        // count goes from 2 to 1 and nothing happens, then from 1 to 0 and a held change is passed
        // on once. Clearing it in the same step lets the next hold start fresh. As a scope guard,
        // this also runs if the work throws.
        if (--m_changedDocHold == 0 && std::exchange(m_changedDocHeld, false))
            updateChangedDoc();
    });
    work();
}

void MNMainWinImpl::editDelete()
{
    // The hold ends inside this call, so the held change is passed on before the actions are
    // updated and the freeze is applied.
    runOnActiveView(tr("Delete"), true, [this](MNView *view) {
        // Each table, seat or object deleted is a change of the plan.
        holdingPlanChanges([view] { view->deleteSelection(); });
        updateActionsOnViewChange();
        applyFloorPlanFreeze(m_topPane);
    });
}

void MNMainWinImpl::editProperties()
{
    // With no label, no undo step is made at this level.
    runOnActiveView(QString(), false, [](MNView *view) { view->editProperties(); });
}

void MNMainWinImpl::editUnassignSeat()
{
    MNCommandLock lock;
    if (!lock.acquired())
        return;
    // Waiting events are handled before the active view is read below, so the command uses the
    // view that is active after them.
    QCoreApplication::processEvents();
    MNBusyCursor busy;
    if (MNView *view = m_activeView) {
        addUndoCheckpoint(tr("Unassign"));
        view->unassignSelection();
        settlePlanChanges();
    }
}

void MNMainWinImpl::editInsertSeat()
{
    runOnActiveView(tr("Add seat"), true, [this](MNView *view) {
        view->insertSeat();
        applyFloorPlanFreeze(m_topPane);
    });
}

void MNMainWinImpl::editRotateClockwise()
{
    runOnActiveView(tr("Rotate clockwise"), true, [](MNView *view) { view->rotateClockwise(); });
}

void MNMainWinImpl::editRotateAntiClockwise()
{
    runOnActiveView(tr("Rotate anti-clockwise"), true,
                    [](MNView *view) { view->rotateAntiClockwise(); });
}

void MNMainWinImpl::editMoveToBack()
{
    runOnActiveView(tr("Move to back"), true, [this](MNView *view) {
        view->moveToBack();
        // The move may leave nothing further back to go to, so the action's state is asked for
        // again.
        enableCommand(m_ui->m_editMoveToBackAction, view->canMoveToBack());
    });
}

void MNMainWinImpl::editChangeGroup()
{
    // The lock and undo step taken here are the ones changeGroupOfGuests counts on when the view
    // asks for its dialog. No busy cursor is set, since the user has to work in that dialog.
    runOnActiveView(tr("Change group"), false, [](MNView *view) { view->changeGroup(); });
}

void MNMainWinImpl::editSelectAll()
{
    // Selecting changes no plan data, hence the empty label.
    runOnActiveView(QString(), true, [this](MNView *view) {
        view->selectAll();
        setActiveView(view);
    });
}

// The kind goes to the view unchanged: 0 for loves down to 4 for hates, with 5 for couples. The
// slots below must keep to these numbers.
void MNMainWinImpl::setProximityOfSelection(int kind)
{
    MNCommandLock lock;
    if (!lock.acquired())
        return;
    MNBusyCursor busy;
    QCoreApplication::processEvents();
    if (MNView *view = m_activeView) {
        addUndoCheckpoint(tr("Edit proximity"));
        view->setSelectionProximity(kind);
        settlePlanChanges();
    }
}

void MNMainWinImpl::editSetAffinityLoves()
{
    setProximityOfSelection(0);
}

void MNMainWinImpl::editSetAffinityLikes()
{
    setProximityOfSelection(1);
}

void MNMainWinImpl::editSetAffinityNeutral()
{
    setProximityOfSelection(2);
}

void MNMainWinImpl::editSetAffinityDislikes()
{
    setProximityOfSelection(3);
}

void MNMainWinImpl::editSetAffinityHates()
{
    setProximityOfSelection(4);
}

void MNMainWinImpl::editSetAffinityCouples()
{
    setProximityOfSelection(5);
}

// Without an active view the list is empty, which callers take as nothing to do. The view fills
// all four lists, and the guests and seats are dropped.
QList<MNTable *> MNMainWinImpl::selectedTables() const
{
    QList<MNGuest *> guests;
    QList<MNGuest *> seatedGuests;
    QList<MNTable *> tables;
    QList<TableSeat> seats;
    if (m_activeView)
        m_activeView->getSelection(guests, seatedGuests, tables, seats);
    return tables;
}

void MNMainWinImpl::setShapeOfSelectedTables(int shape)
{
    // Changing tables while a plan is read or written would corrupt it.
    if (refuseIfBusy())
        return;
    const QList<MNTable *> tables = selectedTables();
    if (tables.isEmpty())
        return;
    // Taken after both early returns, so a refused or empty command leaves no lock and no undo
    // step.
    MNBusyLock lock;
    addUndoCheckpoint(tr("Edit table shape(s)"));
    m_document->setTablesShape(tables, shape);
    // Every table already had the shape.
    settlePlanChanges();
}

void MNMainWinImpl::editTableShapeToCircular()
{
    setShapeOfSelectedTables(0);
}

void MNMainWinImpl::editTableShapeToRectangular()
{
    setShapeOfSelectedTables(1);
}

void MNMainWinImpl::editTableShapeToCustom()
{
    // Shape numbers jump from 1 to 6; no command here sets 2 to 5.
    setShapeOfSelectedTables(6);
}

void MNMainWinImpl::editTableShapeToHead()
{
    setShapeOfSelectedTables(7);
}

void MNMainWinImpl::editTableShapeToBanquet()
{
    setShapeOfSelectedTables(8);
}

void MNMainWinImpl::editTableShapeToSemiCircular()
{
    setShapeOfSelectedTables(9);
}

void MNMainWinImpl::editTableShapeToOval()
{
    setShapeOfSelectedTables(10);
}

void MNMainWinImpl::editTableShapeToRow()
{
    setShapeOfSelectedTables(11);
}

void MNMainWinImpl::editTableShapeToEShaped()
{
    // The same number as kEShapedTable, which editSelectedTables tests; the two must change
    // together.
    setShapeOfSelectedTables(12);
}

void MNMainWinImpl::editTableShapeToSerpentine()
{
    setShapeOfSelectedTables(13);
}

void MNMainWinImpl::editTableShapeToHalfSerpentine()
{
    setShapeOfSelectedTables(14);
}

// Seats and sizes share these checks; the flag picks the wording of the messages and the dialog.
void MNMainWinImpl::editSelectedTables(bool seats)
{
    if (refuseIfBusy())
        return;
    const QList<MNTable *> tables = selectedTables();
    if (tables.isEmpty())
        return;
    const QList<int> shapes = MNDocument::distinctTableKinds(tables);
    // Tested before the mixed-shape check, so a rectangular table with an E-shaped one, kinds 1
    // and 12, gets the advice about sections and not the one about equal shapes.
    if (shapes.contains(kEShapedTable)) {
        showCriticalMessage(
                seats ? tr("You can only change the seats on an E-shaped table through the "
                           "'Table Section Properties' window. To access this window "
                           "double-click on the table then click on the 'Sections' button.")
                      : tr("You can only change the size of an E-shaped table through the "
                           "'Table Section Properties' window. To access this window "
                           "double-click on the table then click on the 'Sections' button."),
                tr("OK"));
        return;
    }
    // One entry for each different kind is expected here: three circular tables give one and pass,
    // while a circular and an oval one give 0 and 10 and are refused.
    if (shapes.size() > 1) {
        showCriticalMessage(seats ? tr("All the tables selected must be the same shape to edit "
                                       "seats.")
                                  : tr("All the tables selected must be the same shape to edit "
                                       "the size."),
                            tr("OK"));
        return;
    }
    // Held until the dialog returns. No undo checkpoint is set here, so the step is left to the
    // dialog that runs.
    MNBusyLock lock;
    const TablesDialogRunner &dialog = seats ? g_tableSeatsDialogRunner : g_tableSizeDialogRunner;
    if (dialog)
        dialog(this, m_document.get(), tables);
    else
        runTablesDialog(seats, tables);
}

void MNMainWinImpl::editTableSeats()
{
    editSelectedTables(true);
}

void MNMainWinImpl::editTableSizes()
{
    editSelectedTables(false);
}

void MNMainWinImpl::editRemoveEmptySeats()
{
    // Said before the busy message: it tells the user what to change.
    if (isFloorPlanFrozenAndShowing()) {
        showCriticalMessage(tr("You cannot delete floor plan items with '%1' checked.")
                                    .arg(tr("Freeze floor plan")),
                            tr("OK"));
        return;
    }
    MNCommandLock lock;
    if (!lock.acquired())
        return;
    MNBusyCursor busy;
    addUndoCheckpoint(tr("Remove empty seats"));
    {
        // Each emptied table goes, or is made anew: the picture panes tell
        // of their selection once.
        MNFloorPlanGraphicsView *floorPlanView = m_topPane ? m_topPane->getFloorPlanView() : nullptr;
        MNKorvelGraphicsView *tablePlanView = m_topPane ? m_topPane->getKorvelView() : nullptr;
        // A missing pane gives a null scene. Both batches end with this block, so the scenes have
        // finished with the selection before the step is settled.
        const MNSelectionBatch floorPlan(floorPlanView ? floorPlanView->scene() : nullptr);
        const MNSelectionBatch tablePlan(tablePlanView ? tablePlanView->scene() : nullptr);
        m_document->removeEmptySeats(true);
    }
    settlePlanChanges();
    // Tables made anew have fresh floor-plan items, so the freeze is applied once the removal is
    // over.
    applyFloorPlanFreeze(m_topPane);
}

void MNMainWinImpl::editCopyToClipboard()
{
    MNCommandLock lock;
    if (!lock.acquired())
        return;
    MNBusyCursor busy;
    // Takes the top pane's current page and not the active view, so the copy comes from there even
    // when a list on the left is active.
    if (MNView *view = m_topPane ? m_topPane->currentView() : nullptr) {
        // The pane may be hidden behind another task, its page older than the plan.
        view->bringUpToDate();
        view->copyToClipboard();
    }
}

// The chart title and footer dialog, for the chart panes' bars.
bool MNMainWinImpl::editHeaderFooter(QWidget *parent, MNHeaderFooter &value,
                                     const QString &windowTitle)
{
    MNHeaderFooterDlgImpl dialog(parent ? parent : this, value, windowTitle);
    // On Cancel the caller's value stays as it was; the same holds for the layout, units and plan
    // paths in the helpers below.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = dialog.headerFooter();
    return true;
}

// The stationery layout dialog, for the stationery pane.
bool MNMainWinImpl::runStationeryLayoutDialog(QWidget *parent, MNDocument *document,
                                              MNStationeryLayout &layout, int &units)
{
    MNStationeryLayoutDlgImpl dialog(parent ? parent : this, document);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    layout = dialog.layout();
    units = dialog.units();
    return true;
}

// The visualization colours dialog, for the report bar and the stationery
// colour spots.
bool MNMainWinImpl::runVisualizationColoursDialog(QWidget *parent, MNDocument *document,
                                                  const QString &property)
{
    bool accepted = false;
    {
        // The block destroys the dialog before the plan is settled, so the answer is kept in a
        // variable outside it.
        MNVisualizationDlgImpl dialog(parent ? parent : this, document, property);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    // A bar button holds no command lock: the dialog ends through the check.
    settlePlanChangesFor(document);
    return accepted;
}

// The reports bar's plan chooser.
bool MNMainWinImpl::choosePlans(QWidget *parent, const QString &currentPlanPath,
                                QStringList &paths)
{
    // The caller's paths go in as the starting choice and are replaced as a whole on OK.
    MNSelectMultiplePlansDlgImpl dialog(parent ? parent : this, currentPlanPath, paths);
    dialog.setPlansFolder(getPlansFolder());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    paths = dialog.planFiles();
    return true;
}

// The floor plan bar's dimensions dialog; its own undo step on OK.
bool MNMainWinImpl::runDimensionsDialog(QWidget *parent, MNDocument *document,
                                        bool *snapRequested)
{
    if (!document)
        return false;
    bool accepted = false;
    {
        MNDimensionsDlgImpl dialog(parent ? parent : this, document, snapRequested);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    // Runs after Cancel as well as OK, so a step that changed nothing is cleared either way.
    settlePlanChangesFor(document);
    return accepted;
}

// The picture panes' and charts' colours and fonts; Apply takes the undo step.
bool MNMainWinImpl::runColoursAndFontsDialog(QWidget *parent, MNDocument *document, int mode,
                                             const QString &visualization)
{
    // Modes run from 0 to 3; others are refused before a dialog is made.
    if (!document || mode < 0 || mode > 3)
        return false;
    // Just the floor plan (mode 0) and the picture pane of mode 3 have a scene to pass on. Modes 1
    // and 2, or a missing pane, leave it null.
    MNGraphicsScene *scene = nullptr;
    if (m_topPane && mode == 0 && m_topPane->getFloorPlanView())
        scene = m_topPane->getFloorPlanView()->floorPlanScene();
    else if (m_topPane && mode == 3 && m_topPane->getKorvelView())
        scene = m_topPane->getKorvelView()->korvelScene();
    bool accepted = false;
    {
        MNColoursAndFontsDlgImpl dialog(parent ? parent : this, document, mode, visualization,
                                        scene);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    settlePlanChangesFor(document);
    return accepted;
}

void MNMainWinImpl::editExpandAll()
{
    // Null for panes without rows to open, and then the command does nothing.
    if (QTreeView *tree = expandableTreeOf(m_activeView))
        tree->expandAll();
}

void MNMainWinImpl::editCollapseAll()
{
    if (QTreeView *tree = expandableTreeOf(m_activeView))
        tree->collapseAll();
}

// Only the schematic and the groups list have rows to open and close.
QTreeView *MNMainWinImpl::expandableTreeOf(MNView *view) const
{
    // Needed before the comparisons: a null view would otherwise match a pane whose page has no
    // view.
    if (!view)
        return nullptr;
    // Compares the view itself and not its class, as other panes may show trees too.
    if ((m_topPane && view == m_topPane->getSchematicPane()->pageView())
        || (m_leftPane && view == m_leftPane->getGroupsPane()->pageView()))
        return treeOf(view);
    return nullptr;
}

void MNMainWinImpl::editPreferences()
{
    // Held until the preferences have been dealt with, so that no other locked command runs in
    // between.
    MNCommandLock lock;
    if (!lock.acquired())
        return;
    applyChangedPreferences(this, PreferencesPage::General);
}
