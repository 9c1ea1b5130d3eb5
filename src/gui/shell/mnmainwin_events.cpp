// The main window's reactions to its own deferred events, to the plan's
// signals and to its timers: caption mark, errors, auto-save, backups offered
// at start, changes made to a read-only plan elsewhere and the window's
// getting-started tips.
#include "mnmainwinimpl.h"

#include "mnballoontips.h"
#include "mnbackups.h"
#include "mnbusylock.h"
#include "mncursors.h"
#include "mndocument.h"
#include "mndropevents.h"
#include "mnfiles.h"
#include "mngroupslistview.h"
#include "mnguestslistview.h"
#include "mnkorvelgraphicsscene.h"
#include "mnmessages.h"
#include "mnpanetabs.h"
#include "mnplanlock.h"
#include "mnschematiclistview.h"
#include "mnstatusbar.h"
#include "mnundostack.h"
#include "mnusersettings.h"
#include "ui_mnmainwin.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHideEvent>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QToolBar>

#ifdef Q_OS_WIN
#include <QSettings>
#endif

namespace {

// A backup must be this much newer than its plan to be worth offering.
const qint64 kBackupMarginSeconds = 30;

// The tool bar's button for the action, when the bar shows one.
QWidget *shownButton(QToolBar *bar, QAction *action)
{
    if (!bar || !bar->isVisible() || !bar->actions().contains(action))
        return nullptr;
    QWidget *button = bar->widgetForAction(action);
    return button && button->isVisible() ? button : nullptr;
}

qint64 fileTime(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() ? info.lastModified().toMSecsSinceEpoch() : -1;
}

} // namespace

void MNMainWinImpl::customEvent(QEvent *event)
{
    MNArrowCursor arrow;
    const QEvent::Type type = event->type();
    if (type == kUpdateCheckEvent) {
        checkForUpdates(true);
    } else if (type == kZoomToFitEvent) {
        zoomFloorPlanToFit();
    } else if (type == kToolBarDragEvent) {
        showWarningMessage(tr("You can't drag from this toolbar icon. Just click and release on "
                              "the icon."),
                           tr("OK"));
    } else if (type == kHideBalloonTipEvent) {
        hideBalloonTip();
    } else if (type == kCheckPlanFileEvent) {
        onCheckForExternalUpdatesToPlan();
    } else if (type == kUpdateActionsEvent) {
        updateActionsOnViewChange();
    } else if (type == MNDropFilesEvent::EventType) {
        openDroppedFiles(static_cast<MNDropFilesEvent *>(event)->urls());
    } else if (type == MNDropDataEvent::EventType) {
        const auto *drop = static_cast<MNDropDataEvent *>(event);
        const QString format = drop->format();
        if (format == QLatin1String("text/x-vcard") || format == QLatin1String("text/plain")) {
            MNCommandLock lock;
            if (!lock.acquired())
                return;
            addUndoCheckpoint(tr("Import vCard(s)"));
            importVCardData(drop->data());
            // Dropped text that held no cards leaves no undo step.
            settlePlanChanges();
        }
    }
}

void MNMainWinImpl::hideEvent(QHideEvent *event)
{
    hideBalloonTip();
    QMainWindow::hideEvent(event);
}

void MNMainWinImpl::handleDocError(const QString &err)
{
    showCriticalMessage(err, tr("OK"));
}

void MNMainWinImpl::onNeedsSavingChange()
{
    setWindowModified(m_document->needsSaving());
}

void MNMainWinImpl::onRefresh()
{
    // After every pane has handled the refresh.
    QCoreApplication::postEvent(this, new QEvent(kUpdateActionsEvent));
}

void MNMainWinImpl::onAutoAssignUpdate()
{
    // Only the panes in sight follow the search as it goes; the others are
    // rebuilt when the run ends or when they are next shown. They follow the
    // guests the applied seating moved, and the seats of the tables they
    // left and joined and of the tables near those, whose scores move with
    // them: an improvement costs what it changed, not the whole plan. Without
    // a record of the moves the panes in sight are rebuilt.
    const QList<AssignmentChange> &changes = m_document->assignmentChanges();
    MNGuestsListView *guestsView = nullptr;
    if (m_leftPane) {
        if (m_leftPane->getGuestsView()->isVisible())
            guestsView = m_leftPane->getGuestsView();
        else if (m_leftPane->getGroupsView()->isVisible())
            guestsView = m_leftPane->getGroupsView();
    }
    MNSchematicListView *schematic = m_topPane && m_topPane->getSchematicView()->isVisible()
            ? m_topPane->getSchematicView()
            : nullptr;
    // The other pages of the top pane have no finer update: the one in sight
    // is rebuilt. The floor plan's scene follows the run by itself.
    if (m_topPane && !schematic) {
        MNTopTab *top = m_topPane;
        if (top->getKorvelView()->isVisible())
            top->getKorvelView()->korvelScene()->updateOnRefresh();
        else if (top->getTableChartView()->isVisible())
            top->getTableChartView()->updateOnRefresh();
        else if (top->getGuestChartView()->isVisible())
            top->getGuestChartView()->updateOnRefresh();
        else if (top->getVduChartView()->isVisible())
            top->getVduChartView()->updateOnRefresh();
        else if (top->getStationeryView()->isVisible())
            top->getStationeryView()->updateOnRefresh();
        else if (top->getStatsView()->isVisible())
            top->getStatsView()->updateOnRefresh();
        else if (top->getDashboardView()->isVisible())
            top->getDashboardView()->updateOnRefresh();
    }
    if (changes.isEmpty()) {
        if (guestsView)
            guestsView->updateOnRefresh();
        if (schematic)
            schematic->updateOnRefresh();
        updateStatusBarNumbers();
        return;
    }

    QList<MNGuest *> guests;
    QList<MNTable *> tables;
    QSet<MNTable *> listed;
    auto addTable = [&tables, &listed](MNTable *table) {
        if (table && !listed.contains(table)) {
            listed.insert(table);
            tables << table;
        }
    };
    guests.reserve(changes.size());
    for (const AssignmentChange &change : changes) {
        guests << change.guest;
        addTable(change.from.table);
        addTable(change.to.table);
    }
    const qsizetype moved = tables.size();
    for (qsizetype i = 0; i < moved; ++i) {
        const QList<MNTable *> nearby = m_document->nearbyTables(tables.at(i));
        for (MNTable *table : nearby)
            addTable(table);
    }
    if (guestsView)
        guestsView->updateOnEditGuests(guests);
    if (schematic) {
        for (MNTable *table : std::as_const(tables))
            schematic->updateOnScoreChange(table);
    }
    updateStatusBarNumbers();
}

void MNMainWinImpl::onStatusMessage(const QString &message)
{
    if (m_statusBar)
        m_statusBar->showMessage(message);
}

void MNMainWinImpl::autoSave()
{
    if (isApplicationBusy())
        return;
    MNBusyLock lock;
    if (!isPlanEmpty())
        writeBackup(m_document->path(), 0);
}

QString MNMainWinImpl::documentPath() const
{
    return m_document->path();
}

QString MNMainWinImpl::backupAgeText(qint64 seconds)
{
    const qint64 days = seconds / 86400;
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds / 60;
    if (days > 0)
        return tr("%1 day(s) %2 hour(s)").arg(days).arg(hours % 24);
    if (hours > 0)
        return tr("%1 hour(s) %2 minute(s)").arg(hours).arg(minutes % 60);
    if (minutes > 0)
        return tr("%1 minute(s) %2 second(s)").arg(minutes).arg(seconds % 60);
    return tr("%1 seconds(s)").arg(seconds);
}

void MNMainWinImpl::checkForNewerBackup()
{
    MNUserSettings *settings = userSettings();
    if (settings->backupCheckAtStartup()) {
        const auto [planPath, backupPath] = settings->lastUnsavedBackup();
        const QFileInfo plan(planPath);
        const QFileInfo backup(backupPath);
        if (!planPath.isEmpty() && !backupPath.isEmpty() && plan.exists() && backup.exists()) {
            const qint64 seconds = plan.lastModified().secsTo(backup.lastModified());
            if (seconds > kBackupMarginSeconds
                && !samePlanContent(planPath, backupPath)) {
                const int answer = showWarningMessage(
                        tr("There is an automatic backup of '%1' that is %2 more recent than the "
                           "last save you made. Would you like to open it?")
                                        .arg(planPath, backupAgeText(seconds))
                                + namedPlanReplacedNote(planPath),
                        tr("Open backup"), tr("Ignore backup"));
                if (answer == 0) {
                    // Taken, the offer stands for its plan even when the
                    // open is cancelled: the start does not ask again.
                    m_startAskedPlans << planPath;
                    m_startPlanChosen = true;
                    if (openBackupOf(planPath, backupPath))
                        m_startOfferOpened = true;
                }
            }
        }
    }
    clearUnsavedBackupRecord();
}

bool MNMainWinImpl::openBackupOf(const QString &planPath, const QString &backupPath)
{
    // The backup stands in for the plan: Save goes to the plan's own file,
    // never into the backups folder, so the plan is the file locked. Its
    // file may be gone, and a lock left by the ended run is taken over.
    const MNUserSettings *settings = userSettings();
    const bool locking = !settings || settings->fileLocking();
    MNPlanLock planLock;
    bool readOnly = false;
    if (locking && !planLock.lock(planPath, false)) {
        if (!askOpenReadOnly(planPath))
            return false;
        readOnly = true;
    }
    if (!openPlanFile(backupPath, readOnly, true))
        return false;
    m_document->setPath(QDir::toNativeSeparators(planPath));
    if (planLock.isLocked()) {
        if (!m_planLock)
            m_planLock.reset(new MNPlanLock);
        *m_planLock = std::move(planLock);
    }
    // The recovered changes still need saving to the plan.
    m_undoStack->forgetSaved();
    updateCaption(m_document->path());
    return true;
}

void MNMainWinImpl::recordPlanFileTime()
{
    m_planFileTime = fileTime(m_document->path());
}

void MNMainWinImpl::onCheckForExternalUpdatesToPlan()
{
    const MNUserSettings *settings = userSettings();
    if (!m_readOnly || isApplicationBusy() || !settings || settings->checkUpdatesToPlan() == 0)
        return;
    const QString path = m_document->path();
    if (QApplication::activeModalWidget() || m_planFileTime < 0 || path.isEmpty())
        return;
    const qint64 now = fileTime(path);
    if (now <= m_planFileTime)
        return;

    bool reopen = false;
    if (m_document->needsSaving()) {
        reopen = showWarningMessage(
                         tr("The plan has been updated by another application. Re-open updated "
                            "plan?\nAny changes you have made will be lost.\n(You can stop these "
                            "update checks in the 'Preferences' window.)"),
                         tr("Discard changes and re-open"), tr("Ignore"))
                == 0;
    } else if (settings->checkUpdatesToPlan() == 2) {
        reopen = true;
    } else {
        reopen = showInformationMessage(
                         tr("The plan has been updated by another application. Re-open updated "
                            "plan?\n(You can stop these update checks or update without prompts "
                            "in the 'Preferences' window.)"),
                         tr("Re-open"), tr("Ignore"))
                == 0;
    }
    if (!reopen) {
        m_planFileTime = now;
        return;
    }
    MNCommandLock lock;
    if (!lock.acquired())
        return;
    // An unattended entrance screen keeps scrolling through the re-open.
    MNVduChartView *vdu = m_topPane ? m_topPane->getVduChartView() : nullptr;
    const bool scrolling = vdu && vdu->isVisible() && vdu->animationState() == 2;
    // The panes stay as they are: what was selected, and the pane worked in,
    // follow the plan's elements into the re-read plan.
    const KeptSelections selections = keepSelections();
    const QPointer<QWidget> active = viewWidget(m_activeView);
    openPlanFile(path, true, false);
    restoreSelections(selections);
    if (MNView *view = viewOf(active.data()); view && active->isVisible())
        setActiveView(view);
    if (scrolling && vdu->rowCount() > 0 && vdu->animationState() != 2) {
        if (auto *start = m_topPane->getVduChartFilter()->findChild<QPushButton *>(
                    QStringLiteral("m_startStopButton")))
            start->click();
    }
}

void MNMainWinImpl::checkDarkModeStyle()
{
#ifdef Q_OS_WIN
    if (m_darkModeAdviceShown)
        return;
    const QSettings personalize(
            QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\"
                           "Themes\\Personalize"),
            QSettings::NativeFormat);
    const QVariant light = personalize.value(QStringLiteral("AppsUseLightTheme"));
    if (!light.isValid() || light.toInt() != 0)
        return;
    if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0)
        return;
    m_darkModeAdviceShown = true;
    showWarningMessage(tr("Only the 'Fusion' style works reliably with Windows Dark mode.You can "
                          "set this via the 'User interface style' field in the 'General' tab "
                          "of the 'Preferences' window."),
                       tr("OK"));
#endif
}

void MNMainWinImpl::checkForAddGuestBalloonTip()
{
    QWidget *button = shownButton(m_ui->m_insertToolBar, m_ui->m_insertGuestAction);
    if (button && m_document->guests().isEmpty())
        showBalloonTip(button, QStringLiteral("add_guest"), tr("Add guests"),
                       tr("Click these buttons to add guests."));
}

void MNMainWinImpl::checkForAddTableBalloonTip()
{
    QWidget *button = shownButton(m_ui->m_insertToolBar, m_ui->m_insertRectTableAction);
    if (button && m_document->tables().isEmpty())
        showBalloonTip(button, QStringLiteral("add_table"), tr("Add tables"),
                       tr("Click these buttons to add tables."));
}

void MNMainWinImpl::onCheckShowSaveTip()
{
    QWidget *target = shownButton(m_ui->m_mainToolBar, m_ui->m_fileSaveAction);
    if (!target)
        target = m_ui->m_menuBar;
    showBalloonTip(target, QStringLiteral("save_file"), tr("Save your plan"),
                   tr("Don't forget to 'File'>'Save' your plan from time to time."));
}

void MNMainWinImpl::clearAllViews(bool keepSearchAndFilters)
{
    MNBusyCursor busy;
    // A selection waiting for a hidden pane's rebuild belongs to the plan
    // going.
    for (MNView *view : selectingViews())
        view->forgetKeptSelection();
    if (m_leftPane) {
        m_leftPane->clearViews();
        // A search or filter left from the plan before could hide every
        // guest of the next one; the same plan read again keeps them.
        if (!keepSearchAndFilters) {
            m_leftPane->getGuestsFilter()->clearSearchAndFilters();
            m_leftPane->getGroupsFilter()->clearSearchAndFilters();
        }
    }
    if (m_topPane)
        m_topPane->clearViews();
    if (m_bottomPane)
        m_bottomPane->clearViews();
}
