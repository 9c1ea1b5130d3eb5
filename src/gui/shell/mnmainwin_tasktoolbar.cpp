// The task steps: the tool bars, panes and View menu each task shows, and the
// look of the tool bars and the panes' buttons.
#include "mnmainwinimpl.h"

#include "mnballoontips.h"
#include "mnbusylock.h"
#include "mncursors.h"
#include "mndialog.h"
#include "mndocument.h"
#include "mndrag.h"
#include "mnhowdoibutton.h"
#include "mnpanetabs.h"
#include "mnusersettings.h"
#include "mnview.h"
#include "ui_mnmainwin.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

namespace {

// Tool-bar icons in pixels for misc/toolbar_icon_size.
int toolBarIconPixels(int setting)
{
    // 0 gives 24 pixels and 2 gives 48; 1 and any value outside the range give 32, so an odd
    // number in the settings still yields a usable size.
    switch (setting) {
    case 0:
        return 24;
    case 2:
        return 48;
    default:
        return 32;
    }
}

} // namespace

// Choosing the task already built rebuilds the bars but does not mark the plan. The comparison is
// made before the call, which sets m_builtTask anew.
void MNMainWinImpl::taskSelected(QAction *task)
{
    updateTaskToolBar(task != m_builtTask);
}

// Rebuilds the tool bars and the View menu for the checked task and shows the
// panes it works on. The task is part of the view state saved with the plan:
// a task the user chooses for a plan with guests or tables is a change to
// save, so it is not lost at close.
void MNMainWinImpl::updateTaskToolBar(bool markModified)
{
    MNBusyCursor busy;
    // The tip may point at a button that is about to be taken away.
    hideBalloonTip();

    Ui::MNMainWin &ui = *m_ui;
    // Painting stops on the three bars and the panes while they are emptied and refilled, which
    // would otherwise flicker. It is switched on again further down, so a return added in between
    // would leave them frozen.
    ui.m_mainToolBar->setUpdatesEnabled(false);
    ui.m_insertToolBar->setUpdatesEnabled(false);
    ui.m_taskToolBar->setUpdatesEnabled(false);
    suspendPaneUpdates();

    // Clearing a QMenu deletes the actions it owns that no other widget shows, so the separator
    // added below does not pile up from one rebuild to the next. The form's own actions are only
    // taken out.
    ui.m_viewMenu->clear();
    ui.m_taskToolBar->show();
    const QList<QAction *> tasks { ui.m_addGuestsTaskAction, ui.m_setProximityTaskAction,
                                   ui.m_addTablesTaskAction, ui.m_assignSeatsTaskAction,
                                   ui.m_printTaskAction };
    ui.m_viewMenu->addActions(tasks);

    ui.m_mainToolBar->clear();
    // Without settings the common icons are shown.
    const bool common = !(userSettings() && userSettings()->hideCommonToolbarIcons());
    // The arguments run right, left, top, bottom. Each task below that shows the top or bottom
    // pane also shows the right splitter. Panes may not exist yet, hence the tests.
    const auto showPanes = [this](bool right, bool left, bool top, bool bottom) {
        if (m_rightSplitter)
            m_rightSplitter->setVisible(right);
        if (m_leftPane)
            m_leftPane->setVisible(left);
        if (m_topPane)
            m_topPane->setVisible(top);
        if (m_bottomPane)
            m_bottomPane->setVisible(bottom);
    };
    // Shows the bar as well as filling it, because the tasks with nothing to insert hide it.
    const auto setInsertActions = [&ui](const QList<QAction *> &actions) {
        ui.m_insertToolBar->clear();
        ui.m_insertToolBar->addActions(actions);
        ui.m_insertToolBar->show();
    };

    // The checked action decides what is built. If no task is checked, the panes and the insert
    // bar stay as they were and the main bar gets none of the task's actions.
    if (ui.m_addGuestsTaskAction->isChecked()) {
        showPanes(false, true, false, false);
        if (m_leftPane)
            m_leftPane->setVideoLinkVisible(false);
        if (common)
            ui.m_mainToolBar->addActions(
                    { ui.m_fileOpenAction, ui.m_fileOpenRecentAction, ui.m_fileSaveAction });
        ui.m_mainToolBar->addActions({ ui.m_fileInfoAction, ui.m_fileBudgetAndNumbersAction,
                                       ui.m_editPropertiesAction, ui.m_editDeleteAction });
        setInsertActions({ ui.m_fileImportAction, ui.m_insertQuickGuestsAction,
                           ui.m_insertGuestAction, ui.m_insertGuestCoupleAction,
                           ui.m_insertFamilyGuestAction, ui.m_insertFriendsAction });
    } else if (ui.m_setProximityTaskAction->isChecked()) {
        showPanes(true, false, false, true);
        if (common)
            ui.m_mainToolBar->addAction(ui.m_fileSaveAction);
        ui.m_insertToolBar->hide();
    } else if (ui.m_addTablesTaskAction->isChecked()) {
        showPanes(true, false, true, false);
        if (m_topPane)
            m_topPane->setFloorPlanVideoLinkVisible(true);
        if (common)
            ui.m_mainToolBar->addAction(ui.m_fileSaveAction);
        ui.m_mainToolBar->addActions({ ui.m_editPropertiesAction, ui.m_editDeleteAction });
        setInsertActions({ ui.m_insertEShapedTableAction, ui.m_insertRectTableAction,
                           ui.m_insertBanquetTableAction, ui.m_insertHeadTableAction,
                           ui.m_insertCustomTableAction, ui.m_insertCircularTableAction,
                           ui.m_insertSemiCircularTableAction, ui.m_insertOvalTableAction,
                           ui.m_insertSerpentineTableAction, ui.m_insertHalfSerpentineTableAction,
                           ui.m_insertSeatsRowAction });
    } else if (ui.m_assignSeatsTaskAction->isChecked()) {
        showPanes(true, true, true, false);
        if (m_leftPane)
            m_leftPane->setVideoLinkVisible(true);
        if (m_topPane)
            m_topPane->setFloorPlanVideoLinkVisible(false);
        if (common)
            ui.m_mainToolBar->addAction(ui.m_fileSaveAction);
        ui.m_mainToolBar->addAction(ui.m_fileAutoLayoutAction);
        ui.m_insertToolBar->hide();
    } else if (ui.m_printTaskAction->isChecked()) {
        showPanes(true, false, true, false);
        if (common)
            ui.m_mainToolBar->addAction(ui.m_fileSaveAction);
        ui.m_mainToolBar->addActions({ ui.m_editCopyAction, ui.m_fileOrderPrintAction,
                                       ui.m_filePrintAction, ui.m_fileEmailPlanAction,
                                       ui.m_fileExportAction });
        ui.m_insertToolBar->hide();
    }

    // The How Do I? button ends the main tool bar in every task; made once,
    // its action is taken out with the others and put back here.
    if (!m_howDoIAction && m_leftPane && m_topPane && m_bottomPane) {
        // Made only once all three panes exist; a rebuild before that leaves the button out, and a
        // later one adds it.
        m_howDoIButton = new MNHowDoIButton(ui.m_mainToolBar, this);
        // Owned by the tool bar: no command of the window, never disabled as one.
        auto *action = new QWidgetAction(ui.m_mainToolBar);
        action->setObjectName(QStringLiteral("m_howDoIAction"));
        // The widget action takes ownership of the button, so it lives as long as the action and
        // not just as long as its place on the bar.
        action->setDefaultWidget(m_howDoIButton);
        m_howDoIAction = action;
    }
    if (m_howDoIAction)
        ui.m_mainToolBar->addAction(m_howDoIAction);

    ui.m_viewMenu->addSeparator();
    ui.m_viewMenu->addMenu(ui.m_viewShowSelectedInMenu);

    // A hidden pane cannot be the one the user works in.
    const QWidget *activeWidget = viewWidget(m_activeView);
    // isVisibleTo asks whether the widget would show if the window did, so this works while the
    // window itself is still hidden.
    if (!activeWidget || !activeWidget->isVisibleTo(this)) {
        // Looks for a visible pane in the order left, top, bottom. In the assign seats task, which
        // shows left and top, the left list becomes active.
        bool found = false;
        MNView *view = nullptr;
        if (m_leftPane && m_leftPane->isVisibleTo(this)) {
            view = viewOf(m_leftPane->currentListView());
            found = true;
        } else if (m_topPane && m_topPane->isVisibleTo(this)) {
            view = m_topPane->currentView();
            found = true;
        } else if (m_bottomPane && m_bottomPane->isVisibleTo(this)) {
            view = m_bottomPane->currentView();
            found = true;
        }
        // The flag decides, not the view: a visible pane without a current view sets the active
        // view to null instead of leaving it in a hidden pane.
        if (found)
            setActiveView(view);
    }
    // Both come after the panes and the active view are settled, so they judge the new state.
    updatePrintAction();
    updateCopyAction();

    resumePaneUpdates();
    ui.m_mainToolBar->setUpdatesEnabled(true);
    ui.m_insertToolBar->setUpdatesEnabled(true);
    ui.m_taskToolBar->setUpdatesEnabled(true);
    ui.m_mainToolBar->update();
    ui.m_insertToolBar->update();
    ui.m_taskToolBar->update();

    // Remembered for the comparison in taskSelected; null when there is no action group.
    m_builtTask = m_taskActions ? m_taskActions->checkedAction() : nullptr;
    // The task is kept with the plan's view: the mark compares it.
    if (markModified)
        viewChoiceChanged();

    // The buttons were made anew: each must carry the filter exactly once.
    if (m_dragWarningFilter) {
        const QList<QToolButton *> buttons = ui.m_insertToolBar->findChildren<QToolButton *>();
        for (QToolButton *button : buttons) {
            // Removing a filter the button does not carry does nothing, so old and new buttons can
            // be treated alike.
            button->removeEventFilter(m_dragWarningFilter);
            button->installEventFilter(m_dragWarningFilter);
        }
    }

    MNUserSettings *settings = userSettings();
    // The add guests task has no entry, so it records and shows no tip.
    const struct
    {
        QAction *task;
        const char *tip;
    } taskTips[] = {
        { ui.m_setProximityTaskAction, "proximity_task" },
        { ui.m_addTablesTaskAction, "tables_task" },
        { ui.m_assignSeatsTaskAction, "assign_task" },
        { ui.m_printTaskAction, "print_task" },
    };
    for (const auto &taskTip : taskTips) {
        if (!taskTip.task->isChecked())
            continue;
        if (settings)
            settings->balloonTipShown(QLatin1String(taskTip.tip), true);
        if (taskTip.task == ui.m_assignSeatsTaskAction) {
            // widgetForAction finds a button only for an action that is on the bar, so the tips
            // have to wait until the bar is filled. The assign seats branch has added
            // m_fileAutoLayoutAction by now, as the print branch has m_fileOrderPrintAction.
            showBalloonTip(ui.m_mainToolBar->widgetForAction(ui.m_fileAutoLayoutAction),
                        QStringLiteral("auto_assign"), tr("Auto assign seats"),
                        tr("Click this button to automatically assign seats") + QLatin1Char('\n')
                                + tr("or you can drag guests to the floor plan."));
        } else if (taskTip.task == ui.m_printTaskAction) {
            showBalloonTip(ui.m_mainToolBar->widgetForAction(ui.m_fileOrderPrintAction),
                        QStringLiteral("order_prints"), tr("Buy place cards and poster prints"),
                        tr("Click this button to order place cards and poster prints online."));
        }
        // One task is handled at most; the rest of the table is not looked at.
        break;
    }
}

void MNMainWinImpl::setToolBarStyle()
{
    const MNUserSettings *settings = userSettings();
    // Without settings the size setting counts as 1, which gives 32 pixels, and the text is shown
    // under the icons.
    const int pixels = toolBarIconPixels(settings ? settings->toolbarIconSize() : 1);
    // The size belongs to the whole main window and the button style to each bar. Both are set
    // only when they differ, which spares a new layout when nothing has changed.
    if (iconSize() != QSize(pixels, pixels))
        setIconSize(QSize(pixels, pixels));

    const Qt::ToolButtonStyle style = !settings || settings->toolbarText()
            ? Qt::ToolButtonTextUnderIcon
            : Qt::ToolButtonIconOnly;
    for (QToolBar *bar : { m_ui->m_insertToolBar, m_ui->m_taskToolBar, m_ui->m_mainToolBar }) {
        if (bar->toolButtonStyle() != style)
            bar->setToolButtonStyle(style);
    }
    m_ui->m_fileImportAction->setToolTip(tr("Import guests from Excel, CSV, text or vCard files"));
}

void MNMainWinImpl::setPaneIconSizes(int size)
{
    // All or nothing: the list below calls into all three panes, so none is resized until they all
    // exist.
    if (!m_leftPane || !m_topPane || !m_bottomPane)
        return;
    setPushButtonIconSizes({ m_leftPane->getGuestsFilter(), m_leftPane->getGroupsFilter(),
                             m_topPane->getFloorPlanFilter(), m_topPane->getKorvelFilter(),
                             m_topPane->getSchematicFilter(), m_topPane->getGuestChartFilter(),
                             m_topPane->getTableChartFilter(), m_topPane->getVduChartFilter(),
                             m_topPane->getStationeryFilter(), m_topPane->getStationeryView(),
                             m_topPane->getStatsFilter(), m_bottomPane->getAffinityFilter() },
                           size);
}

void MNMainWinImpl::setPushButtonIconSizes(const QList<QWidget *> &containers, int size)
{
    // A single missing container stops the whole call, before findChildren could be called on a
    // null pointer.
    if (containers.contains(nullptr))
        return;
    QList<QPushButton *> buttons;
    for (QWidget *container : containers)
        buttons += container->findChildren<QPushButton *>();
    for (QPushButton *button : std::as_const(buttons)) {
        if (button->icon().isNull())
            continue;
        // The button is a square 10 pixels larger than its icon: size 24 gives a 34 by 34 button.
        // Buttons without an icon were skipped above and keep their own size.
        button->setIconSize(QSize(size, size));
        button->setFixedSize(size + 10, size + 10);
    }
}

// Runs once on the tool bars as the form built them; whichever bar or menu
// shows these actions later, they keep the suffix.
void MNMainWinImpl::addShortcutsToToolTips()
{
    // An action that sits on two of the bars gets its suffix once. The set lasts for this call
    // only, so a second run would add the suffix again.
    QSet<QAction *> done;
    for (QToolBar *bar : { m_ui->m_taskToolBar, m_ui->m_mainToolBar, m_ui->m_insertToolBar }) {
        const QList<QAction *> actions = bar->actions();
        for (QAction *action : actions) {
            if (done.contains(action))
                continue;
            done.insert(action);
            // The portable form spells the keys the same way on each platform, for example
            // "Ctrl+S", which gives the suffix " (Ctrl+S)".
            const QString keys = action->shortcut().toString(QKeySequence::PortableText);
            if (keys.isEmpty())
                continue;
            const QString suffix = QStringLiteral(" (%1)").arg(keys);
            // With no tool tip set, Qt returns one made from the action's text, so the suffix
            // still follows some words. A status tip has no such fallback and may consist of the
            // suffix alone.
            action->setToolTip(action->toolTip() + suffix);
            action->setStatusTip(action->statusTip() + suffix);
        }
    }
}

// Only makes the filter, with the window as its parent; updateTaskToolBar puts it on the insert
// bar's buttons at its next run.
void MNMainWinImpl::createDragWarningFilter()
{
    if (!m_dragWarningFilter)
        m_dragWarningFilter = new MNWarnOnDragEventFilter(this);
}

void MNMainWinImpl::refreshAll()
{
    // Views rebuilding in the middle of a file read would show half a plan.
    MNCommandLock lock;
    // A refresh asked for while the lock is taken is dropped, not kept for later.
    if (!lock.acquired())
        return;
    emit m_document->eventRefresh();
}

void MNMainWinImpl::toggleTitleDot()
{
    MNCommandLock lock;
    if (!lock.acquired())
        return;
    // The checkpoint comes before the change, so undo returns to the titles as they were. With the
    // lock refused, neither is made.
    addUndoCheckpoint(tr("Toggle title ."));
    m_document->toggleTitleFullStops();
    // No guest has a title to change.
    settlePlanChanges();
}
