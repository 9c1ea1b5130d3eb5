// The main window's active view and the enablement of its commands, its title
// and the status bar's numbers.
#include "mnmainwinimpl.h"

#include "mnappinfo.h"
#include "mnbusylock.h"
#include "mncursors.h"
#include "mndocument.h"
#include "mnfloorplangraphicsview.h"
#include "mngroupslistview.h"
#include "mnguestslistview.h"
#include "mnkorvelgraphicsview.h"
#include "mnmessages.h"
#include "mnmultieditguestproperties.h"
#include "mnpanetabs.h"
#include "mnqueuedrefresh.h"
#include "mnrecentplans.h"
#include "mnschematiclistview.h"
#include "mnsignalblocker.h"
#include "mnstatusbar.h"
#include "mnusersettings.h"
#include "mnview.h"
#include "ui_mnmainwin.h"

#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QScopedValueRollback>

#include <algorithm>

namespace {

// "3 guests", "1 table".
QString countText(qsizetype count, const QString &one, const QString &many)
{
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? one : many);
}

QString absoluteNativePath(const QString &path)
{
    if (path.isEmpty())
        return QString();
    return QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

} // namespace

bool MNMainWinImpl::isCommandAvailable(QAction *action) const
{
    if (!m_commandActions.contains(action))
        return false;
    const QList<MNShellDialog> dialogs = m_commandDialogs.value(action);
    return std::all_of(dialogs.cbegin(), dialogs.cend(),
                       [this](MNShellDialog dialog) { return isDialogAvailable(dialog); });
}

bool MNMainWinImpl::isPropertiesEditorAvailable(const MNView *view) const
{
    // Properties opens the editor of the selection: a selection of tables
    // alone needs the table editor; anything else may reach the guest or the
    // group editor too.
    QList<MNGuest *> guests;
    QList<MNGuest *> seated;
    QList<MNTable *> tables;
    QList<TableSeat> seats;
    if (view)
        view->getSelection(guests, seated, tables, seats);
    if (!tables.isEmpty() && seats.isEmpty())
        return isDialogAvailable(MNShellDialog::TableProperties);
    return isDialogAvailable(MNShellDialog::GuestProperties)
            && isDialogAvailable(MNShellDialog::GroupProperties)
            && isDialogAvailable(MNShellDialog::TableProperties);
}

void MNMainWinImpl::enableCommand(QAction *action, bool enabled)
{
    action->setEnabled(enabled && isCommandAvailable(action));
}

void MNMainWinImpl::updateDialogCommands()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *widget : windows) {
        if (auto *window = qobject_cast<MNMainWinImpl *>(widget)) {
            window->updateActions();
            window->updateActionsOnViewChange();
        }
    }
}

QList<MNView *> MNMainWinImpl::selectingViews() const
{
    QList<MNView *> views;
    if (m_leftPane)
        views << m_leftPane->getGuestsView() << m_leftPane->getGroupsView();
    if (m_topPane)
        views << m_topPane->getSchematicView() << m_topPane->getFloorPlanView()
              << m_topPane->getKorvelView();
    return views;
}

MNMainWinImpl::KeptSelections MNMainWinImpl::keepSelections() const
{
    KeptSelections kept;
    for (MNView *view : selectingViews()) {
        if (QWidget *widget = viewWidget(view))
            kept.append({ QPointer<QWidget>(widget), view->keptSelection() });
    }
    return kept;
}

void MNMainWinImpl::restoreSelections(const KeptSelections &kept)
{
    for (const auto &pane : kept) {
        if (MNView *view = viewOf(pane.first.data()))
            view->restoreSelection(pane.second);
    }
    updateActionsOnViewChange();
}

void MNMainWinImpl::setActiveView(MNView *view)
{
    if (view != m_activeView) {
        if (m_activeView)
            m_activeView->onDeactivate(view);
        m_activeView = view;

        // A view that goes away takes its place as the active view with it.
        disconnect(m_activeViewGuard);
        QWidget *widget = viewWidget(view);
        if (widget) {
            m_activeViewGuard = connect(widget, &QObject::destroyed, this, [this, view] {
                if (m_activeView == view)
                    m_activeView = nullptr;
            });
        }

        if (m_statusBar) {
            QPixmap icon;
            if (widget && !widget->windowIcon().isNull())
                icon = widget->windowIcon().pixmap(16, 16, QIcon::Normal, QIcon::Off);
            m_statusBar->setViewIcon(icon);
        }
        // The active pane is written with the plan's view state when the
        // plan is saved; looking at another pane changes nothing to save.
    }
    updateActionsOnViewChange();
}

bool MNMainWinImpl::focusNextPrevChild(bool next)
{
    const bool moved = QMainWindow::focusNextPrevChild(next);
    if (MNView *view = viewOf(QApplication::focusWidget()))
        setActiveView(view);
    return moved;
}

// The view on a pane's page, or none for a page that has no view.
void MNMainWinImpl::activatePage(QTabWidget *pane, int index)
{
    auto *page = dynamic_cast<MNViewAndFilterBase *>(pane->widget(index));
    setActiveView(page ? page->pageView() : nullptr);
    updatePrintAction();
    updateCopyAction();
}

void MNMainWinImpl::updateActionsOnLeftPaneViewChange(int index)
{
    activatePage(m_leftPane, index);
}

void MNMainWinImpl::updateActionsOnTopPaneViewChange(int index)
{
    activatePage(m_topPane, index);
}

void MNMainWinImpl::updateActionsOnBottomPaneViewChange(int index)
{
    activatePage(m_bottomPane, index);
}

void MNMainWinImpl::updateActionsOnViewChange()
{
    MNView *view = m_activeView;
    const auto answers = [view](bool (MNView::*query)() const) { return view && (view->*query)(); };

    enableCommand(m_ui->m_editRotateClockwiseAction, answers(&MNView::canRotate));
    enableCommand(m_ui->m_editRotateAntiClockwiseAction, answers(&MNView::canRotate));
    enableCommand(m_ui->m_editMoveToBackAction, answers(&MNView::canMoveToBack));
    enableCommand(m_ui->m_editDeleteAction, answers(&MNView::canDelete));
    enableCommand(m_ui->m_editPropertiesAction,
                  answers(&MNView::canEditProperties) && isPropertiesEditorAvailable(view));
    enableCommand(m_ui->m_editUnassignSeatAction, answers(&MNView::canUnassign));
    enableCommand(m_ui->m_editInsertSeatAction, answers(&MNView::canInsertSeat));
    enableCommand(m_ui->m_editShuffleSeatsAction, answers(&MNView::canShuffleGuests));
    enableCommand(m_ui->m_editChangeGroupAction, answers(&MNView::canChangeGroup));
    const bool proximity = answers(&MNView::canSetProximity);
    const QList<QAction *> proximityActions = m_proximityActions->actions();
    for (QAction *action : proximityActions)
        enableCommand(action, proximity);
    enableCommand(m_ui->m_editSelectAllAction, answers(&MNView::canSelectAll));

    QList<MNGuest *> guests;
    QList<MNGuest *> seatedGuests;
    QList<MNTable *> tables;
    QList<TableSeat> seats;
    if (view)
        view->getSelection(guests, seatedGuests, tables, seats);
    if (m_statusBar) {
        QStringList parts;
        if (!tables.isEmpty())
            parts << countText(tables.size(), tr("table"), tr("tables"));
        if (!guests.isEmpty())
            parts << countText(guests.size(), tr("guest"), tr("guests"));
        if (view && !parts.isEmpty())
            m_statusBar->showMessage(tr("%1 selected").arg(parts.join(tr(" and "))));
        else
            m_statusBar->clearMessage();
    }

    const bool hasGuests = !guests.isEmpty();
    const bool hasSeatedOrTables = !seatedGuests.isEmpty() || !tables.isEmpty();
    const auto showable = [view](QWidget *pane, MNView *target, bool selection) {
        return view && pane && pane->isVisible() && view != target && selection;
    };
    const struct
    {
        QAction *action;
        QWidget *pane;
        MNView *target;
        bool selection;
    } showIn[] = {
        { m_ui->m_viewShowInGuestsPaneAction, m_leftPane,
          m_leftPane ? m_leftPane->getGuestsPane()->pageView() : nullptr, hasGuests },
        { m_ui->m_viewShowInGroupsPaneAction, m_leftPane,
          m_leftPane ? m_leftPane->getGroupsPane()->pageView() : nullptr, hasGuests },
        { m_ui->m_viewShowInProximityPaneAction, m_bottomPane,
          m_bottomPane ? m_bottomPane->getAffinityPane()->pageView() : nullptr, hasGuests },
        { m_ui->m_viewShowInFloorPlanPaneAction, m_topPane,
          m_topPane ? m_topPane->getFloorPlanPane()->pageView() : nullptr, hasSeatedOrTables },
        { m_ui->m_viewShowInKorvelPaneAction, m_topPane,
          m_topPane ? m_topPane->getKorvelPane()->pageView() : nullptr, hasSeatedOrTables },
        { m_ui->m_viewShowInSchematicPaneAction, m_topPane,
          m_topPane ? m_topPane->getSchematicPane()->pageView() : nullptr, hasSeatedOrTables },
    };
    bool anyShowIn = false;
    for (const auto &entry : showIn) {
        enableCommand(entry.action, showable(entry.pane, entry.target, entry.selection));
        anyShowIn = anyShowIn || entry.action->isEnabled();
    }
    m_ui->m_viewShowSelectedInMenu->setEnabled(anyShowIn);

    // The proximity actions are commands, never states that stay on.
    {
        MNSignalBlocker blocker(m_proximityActions);
        for (QAction *action : proximityActions) {
            if (action->isChecked()) {
                blocker.add(action);
                action->setChecked(false);
            }
        }
    }

    // The table commands act on the selected tables, through their menu or
    // a pane's context menu alike.
    const bool hasTables = view && !tables.isEmpty();
    const QList<QAction *> shapeActions = m_ui->m_editTableShapeMenu->actions();
    for (QAction *action : shapeActions)
        enableCommand(action, hasTables);
    enableCommand(m_ui->m_editTableSeatsAction, hasTables);
    enableCommand(m_ui->m_editTableSizeAction, hasTables);
    enableCommand(m_ui->m_editTableInsideColourAction, hasTables);

    const bool guestsSelected = answers(&MNView::hasSelectedGuests);
    m_ui->m_editGuestPropertyMenu->setEnabled(guestsSelected);
    for (QAction *entry : std::as_const(m_guestPropertyEntries)) {
        if (entry)
            enableCommand(entry, guestsSelected);
    }
    // The Custom submenu's entries as the menu holds them now.
    if (m_multiEdit) {
        if (QMenu *custom = m_multiEdit->customMenu()) {
            QList<QMenu *> menus { custom };
            while (!menus.isEmpty()) {
                const QList<QAction *> actions = menus.takeFirst()->actions();
                for (QAction *action : actions) {
                    if (QMenu *sub = action->menu())
                        menus << sub;
                    else
                        action->setEnabled(guestsSelected);
                }
            }
        }
    }
    m_ui->m_editTablePropertyMenu->setEnabled(hasTables);
    m_ui->m_editAffinity->setEnabled(proximity);
}

// Keeps every action whose command does not exist yet disabled, then enables
// what the plan's contents allow.
void MNMainWinImpl::updateActions()
{
    QList<QAction *> actions = findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly);
    // Grouped actions may belong to their group rather than to the window.
    actions += m_taskActions->actions();
    actions += m_proximityActions->actions();
    for (QAction *action : std::as_const(actions)) {
        if (action->isSeparator() || action->menu() || action->objectName().isEmpty())
            continue;
        if (!isCommandAvailable(action))
            action->setEnabled(false);
    }
    enableCommand(m_ui->m_editPreferencesAction, true);
    if (m_statusBar)
        m_statusBar->setPreferencesAvailable(isDialogAvailable(MNShellDialog::Preferences));

    const MNDocument *document = m_document.get();
    updateExportAction();
    enableCommand(m_ui->m_fileCheckInGuestsAction, document->guestCount() > 0);
    updateAutoAssignActions();
    enableCommand(m_ui->m_editReplaceTextAction,
                  document->guestCount() > 0 || document->groupCount() > 0
                          || document->tableCount() > 0);
    enableCommand(m_ui->m_editRemoveEmptySeatsAction, document->totalFreeSeatCount() > 0);
    enableCommand(m_ui->m_fileEmailPlanAction, !isPlanEmpty());
    updatePrintAction();
    updateCopyAction();
}

// The report pane may show other plans (a multi-plan report) while this one
// has nothing of its own.
void MNMainWinImpl::updateExportAction()
{
    const MNDocument *document = m_document.get();
    const MNStatsView *report = m_topPane ? m_topPane->getStatsView() : nullptr;
    const bool exportable = document->guestCount() > 0 || document->tableCount() > 0
            || document->shapeCount() > 0 || document->textCount() > 0
            || document->imageCount() > 0 || (report && !report->isEmptyText());
    enableCommand(m_ui->m_fileExportAction, exportable);
}

void MNMainWinImpl::updateAutoAssignActions()
{
    const bool assignable =
            m_document->totalUnlockedSeatCount() > 0 && m_document->movableGuestCount(false) > 0;
    enableCommand(m_ui->m_fileAutoLayoutAction, assignable);
    enableCommand(m_ui->m_fileMultiSeatingAction, assignable);
}

// Print and Copy say what the top pane's page holds: a page that is behind
// the plan (hidden since it changed, or never shown) is brought up to date
// before it is asked. A bulk change that holds the page (an open) builds it
// once at its end and asks again then; so does a burst of Undo or Redo,
// whose rebuild waits for the event loop.
MNView *MNMainWinImpl::currentTopViewUpToDate()
{
    MNView *view = m_topPane ? m_topPane->currentView() : nullptr;
    // The rebuild tells the shell of its new page, which asks again.
    if (view && view->printsWhatItBuilt() && view->isRefreshPending()
        && !view->areUpdatesSuspended() && !m_bringingTopViewUpToDate
        && !MNQueuedRefreshes::isWaiting(view)) {
        const QScopedValueRollback<bool> bringing(m_bringingTopViewUpToDate, true);
        view->bringUpToDate();
    }
    return view;
}

void MNMainWinImpl::updatePrintAction()
{
    MNView *view = currentTopViewUpToDate();
    QWidget *widget = viewWidget(view);
    const QString name = widget ? widget->objectName() : QString();
    QAction *print = m_ui->m_filePrintAction;
    if (widget && widget->isVisible() && view->canPrint()) {
        print->setText(tr("&Print %1%2").arg(name, QStringLiteral("...")));
        enableCommand(print, true);
    } else {
        print->setText(tr("&Print%1").arg(QStringLiteral("...")));
        enableCommand(print, false);
    }
    print->setIconText(tr("Print"));
    enableCommand(m_ui->m_fileOrderPrintAction, !isPlanEmpty());
}

void MNMainWinImpl::updateCopyAction()
{
    MNView *view = currentTopViewUpToDate();
    QWidget *widget = viewWidget(view);
    const QString name = widget ? widget->objectName() : QString();
    QAction *copy = m_ui->m_editCopyAction;
    if (view && view->canCopy()) {
        copy->setText(tr("&Copy %1").arg(name));
        enableCommand(copy, !isPlanEmpty());
    } else {
        copy->setText(tr("&Copy"));
        enableCommand(copy, false);
    }
    copy->setIconText(tr("Copy"));
}

// Reacts to any change of the plan: backup pending, numbers, actions, modified mark.
void MNMainWinImpl::updateChangedDoc()
{
    m_backupPending = true;
    if (m_changedDocHold > 0) {
        m_changedDocHeld = true;
        return;
    }
    updateStatusBarNumbers();
    updateActions();
    setWindowModified(m_document->needsSaving());
}

// Open Recent offers the recent plans other than the open one. Entries are
// read as the list means them: relative ones from the program's folder,
// never from the folder the program was started in.
void MNMainWinImpl::updateMostRecentAction()
{
    const QString open = absoluteNativePath(m_document->path());
    const bool other = std::any_of(m_recentPlans.cbegin(), m_recentPlans.cend(),
                                   [&open](const QString &entry) {
                                       const QString path = recentPlanFilePath(entry);
                                       return !path.isEmpty() && path != open;
                                   });
    enableCommand(m_ui->m_fileOpenRecentAction, other);
}

// The window title for the plan at path.
void MNMainWinImpl::updateCaption(const QString &path)
{
    const QString name = path.isEmpty() ? tr("<unsaved>") : QFileInfo(path).fileName();
    QString title = QStringLiteral("%1 v%2 - %3[*]").arg(productName(), versionString(), name);
    if (m_readOnly)
        title += tr(" (read-only)");
    setWindowTitle(title);
}

void MNMainWinImpl::updateOnChangedDocPath(const QString &path)
{
    updateCaption(path);
}

void MNMainWinImpl::updateStatusBarNumbers()
{
    if (!m_statusBar)
        return;
    MNBusyCursor busy;
    m_statusBar->setNumbersText(
            m_document->substituteSummaryFields(userSettings()->statusBarText()));
}

void MNMainWinImpl::checkIncompatibleRsvp()
{
    const int count = m_document->incompatibleRsvpSeatedCount();
    if (count <= 0)
        return;
    // Return, Escape and the close button all leave the seating alone:
    // unseating must be chosen on purpose.
    const int answer = showWarningMessage(
            tr("%1 guests have an RSVP status incompatible with being assigned a seat.\n"
               "Do you wish to unassign them?")
                    .arg(count),
            tr("Leave assigned"), tr("Unassign"), QString(), 0);
    if (answer != 1)
        return;
    // Asked on its own (after an open) as well as within a command: the
    // unassigning is a step as soon as it is done.
    const MNPlanCommandScope command;
    addUndoCheckpoint(tr("Unassign guests with incompatible RSVP status"));
    m_document->unassignGuestsWithIncompatibleRsvp();
}

void MNMainWinImpl::showSelectedInPage(QTabWidget *pane, QWidget *page)
{
    MNView *source = m_activeView;
    static_cast<MNTabWidget *>(pane)->setCurrentPage(page);
    auto *viewPage = dynamic_cast<MNViewAndFilterBase *>(page);
    showSelectedInPane(source, viewPage ? viewPage->pageView() : nullptr);
}

void MNMainWinImpl::viewShowSelectedInGuestsPane()
{
    showSelectedInPage(m_leftPane, m_leftPane->getGuestsPane());
}

void MNMainWinImpl::viewShowSelectedInGroupsPane()
{
    showSelectedInPage(m_leftPane, m_leftPane->getGroupsPane());
}

void MNMainWinImpl::viewShowSelectedInProximityPane()
{
    showSelectedInPage(m_bottomPane, m_bottomPane->getAffinityPane());
}

void MNMainWinImpl::viewShowSelectedInFloorPlanPane()
{
    showSelectedInPage(m_topPane, m_topPane->getFloorPlanPane());
}

void MNMainWinImpl::viewShowSelectedInKorvelPane()
{
    showSelectedInPage(m_topPane, m_topPane->getKorvelPane());
}

void MNMainWinImpl::viewShowSelectedInSchematicPane()
{
    showSelectedInPage(m_topPane, m_topPane->getSchematicPane());
}

void MNMainWinImpl::showSelectedInPane(MNView *source, MNView *target)
{
    if (!source || !target)
        return;
    MNBusyCursor busy;
    QList<MNGuest *> guests;
    QList<MNGuest *> seatedGuests;
    QList<MNTable *> tables;
    QList<TableSeat> seats;
    source->getSelection(guests, seatedGuests, tables, seats);
    target->selectObjects(guests, seatedGuests, tables, true);
}

void MNMainWinImpl::zoomToFit()
{
    zoomFloorPlanToFit();
}

// Fits the floor plan to its tables.
void MNMainWinImpl::zoomFloorPlanToFit()
{
    MNBusyCursor busy;
    if (m_topPane)
        m_topPane->getFloorPlanView()->zoomToFit();
}
