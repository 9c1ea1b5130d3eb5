// The main window's File commands that bring a plan in: New, Open, Open
// Recent, Find and Backups, the one open procedure every load goes through,
// the lock on the open plan and the watch on a plan opened read-only.
#include "mnmainwinimpl.h"

#include "mnappinfo.h"
#include "mnbusylock.h"
#include "mncursors.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnfiles.h"
#include "mnfindplansdlgimpl.h"
#include "mnmessages.h"
#include "mnpanetabs.h"
#include "mnplanlock.h"
#include "mnplanreader.h"
#include "mnrecentlyopeneddlgimpl.h"
#include "mnstatusbar.h"
#include "mnusersettings.h"
#include "mnviewsettings.h"
#include "mnwidgethelpers.h"
#include "ui_mnmainwin.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace {

const int kLoadingMessageMilliseconds = 2000;
const int kExternalChangeMilliseconds = 20000;
// The plan format version whose release could damage seats and proximities.
const int kDamagingVersion = 21;

// The runner is a function-local static, so it is built on first use and shared by every main
// window. While it is empty, fileOpen() shows Qt's own file dialog.
MNMainWinImpl::OpenFileDialogRunner &openFileDialogRunner()
{
    static MNMainWinImpl::OpenFileDialogRunner runner;
    return runner;
}

QString folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

// Recent-plan entries of portable settings are relative to the program's folder.
QString cleanAbsolutePath(const QString &path)
{
    // Brings different spellings of one file to the same text so that paths can be compared with
    // ==: "/plans/old/../a.mn" becomes "/plans/a.mn". Letter case is kept and symbolic links are
    // not followed.
    return QDir::cleanPath(QFileInfo(absolutePathFromAppFolder(path)).absoluteFilePath());
}

} // namespace

// MNPlanLock is a complete type here, through mnplanlock.h, so the delete runs its destructor;
// with only a forward declaration in sight it might not.
void MNMainWinImpl::PlanLockDeleter::operator()(MNPlanLock *lock) const
{
    delete lock;
}

void MNMainWinImpl::setOpenFileDialogRunner(OpenFileDialogRunner runner)
{
    openFileDialogRunner() = std::move(runner);
}

// True does not prove that a lock is held: with file locking turned off in the settings, nothing
// is locked and the answer is still true. Ask lockedPlanFile() for the real state. Missing
// settings count as locking turned on, as they do in openPlanFile().
bool MNMainWinImpl::lockPlanFile(const QString &path, bool planMustExist)
{
    const MNUserSettings *settings = userSettings();
    if (settings && !settings->fileLocking())
        return true;
    // The lock object is made on first need and kept from then on; releasePlanFile() only unlocks
    // it, so a non-null pointer does not mean a locked plan.
    if (!m_planLock)
        m_planLock.reset(new MNPlanLock);
    return m_planLock->lock(path, planMustExist);
}

void MNMainWinImpl::releasePlanFile()
{
    if (m_planLock)
        m_planLock->unlock();
}

QString MNMainWinImpl::lockedPlanFile() const
{
    // Empty when nothing is locked, so callers that compare the result with a path have to test
    // for empty first, as openPlanFile() does.
    return m_planLock && m_planLock->isLocked() ? m_planLock->planPath() : QString();
}

void MNMainWinImpl::startExternalChangeWatch()
{
    // A watch that already runs is left as it is: a second call neither makes another timer nor
    // restarts the interval of the running one.
    if (m_externalChangeTimer)
        return;
    m_externalChangeTimer = new QTimer(this);
    connect(m_externalChangeTimer, &QTimer::timeout, this,
            &MNMainWinImpl::onCheckForExternalUpdatesToPlan);
    m_externalChangeTimer->start(kExternalChangeMilliseconds);
}

void MNMainWinImpl::stopExternalChangeWatch()
{
    if (!m_externalChangeTimer)
        return;
    m_externalChangeTimer->disconnect();
    delete m_externalChangeTimer;
    // The pointer has to be cleared, because startExternalChangeWatch() takes a non-null one for a
    // running watch and would never start another.
    m_externalChangeTimer = nullptr;
}

// The leading :: in the body picks the free function of the same name; without it this method
// would call itself without end.
void MNMainWinImpl::finishTypingInProgress()
{
    ::finishTypingInProgress();
}

bool MNMainWinImpl::askToSaveChanges()
{
    // Done before the test below, as text still being typed may be the only change, and the plan
    // would otherwise look as if it needed no saving.
    finishTypingInProgress();
    if (!m_document->needsSaving())
        return true;
    // The answer is the index of the button, counted from 0. Save passes on the result of
    // savePlan(), so a save that returns false stops the caller just as Cancel does. Any value
    // other than 0 or 1 also counts as Cancel, which keeps the open plan.
    switch (showWarningMessage(tr("Save changes to this plan?"), tr("Save"), tr("Don't save"),
                               tr("Cancel"))) {
    case 0: {
        MNBusyCursor busy;
        return savePlan();
    }
    case 1:
        return true;
    default:
        return false;
    }
}

void MNMainWinImpl::fileNew()
{
    // Held until the function returns, so it also covers the save question and the clearing. If it
    // cannot be acquired, the command ends without a message.
    MNCommandLock lock;
    if (!lock.acquired())
        return;
    if (!askToSaveChanges())
        return;
    // Stopped only after the save question, so that a cancelled New leaves the watch on the open
    // plan running.
    stopExternalChangeWatch();

    {
        MNBusyCursor busy;
        m_backupPending = false;
        clearAllViews();
        if (MNUserSettings *settings = userSettings()) {
            settings->clearLastNameSortKeys();
            m_document->clear(false, true);
            m_document->setUnits(settings->defaultUnits());
        } else {
            m_document->clear(false, true);
        }
        m_document->updateVisualizationColours(false);
        keepViewState(MNViewSettings());
        setActiveView(nullptr);
        zoomFloorPlanToFit();
    }

    // The plan before may have been opened read-only, which disabled Save; a new plan can always
    // be saved, so both are put back together.
    m_readOnly = false;
    enableCommand(m_ui->m_fileSaveAction, true);
    // The old plan's file is given up only here, after its content has left the window. A
    // cancelled New returned much earlier and still holds the lock.
    releasePlanFile();

    updateMostRecentAction();
    updateCaption(QString());
    clearUnsavedBackupRecord();
    // Tested first because triggering an action that is already checked could toggle it off.
    if (!m_ui->m_addGuestsTaskAction->isChecked())
        m_ui->m_addGuestsTaskAction->trigger();
    // The new plan, as its panes show it, is the one to compare with.
    resetHistory();
}

void MNMainWinImpl::fileOpen()
{
    MNCommandLock lock;
    if (!lock.acquired())
        return;
    if (!askToSaveChanges())
        return;

    const QString product = productName();
    QStringList filters;
    filters << tr("%1 (*.%2 *.%3)").arg(product, QStringLiteral("mn"), QStringLiteral("mnt"));
    const bool locking = userSettings()->fileLocking();
    // Kept in a variable because the dialog reports the choice as the whole filter text, which is
    // compared with this one below. It lists the same *.mn files as the first filter; only the way
    // they are opened differs.
    const QString readOnlyFilter = tr("%1 READ-ONLY (*.%2)").arg(product, QStringLiteral("mn"));
    if (locking)
        filters << readOnlyFilter;
    const QString backupFilter =
            tr("%1 (*.%2)").arg(tr("%1 backup").arg(product), QStringLiteral("mnb"));
    filters << backupFilter;
    // Qt's file dialog expects its filters in one string, separated by two semicolons.
    const QString filterText = filters.join(QStringLiteral(";;"));

    QString chosenFilter;
    QString path;
    // A runner stands in for Qt's dialog and gets the same folder and filters. It has to fill in
    // the chosen filter as well, or a read-only choice goes unnoticed below.
    if (const OpenFileDialogRunner &runner = openFileDialogRunner()) {
        path = runner(this, getPlansFolder(), filterText, &chosenFilter);
    } else {
        MNArrowCursor arrow;
        path = QFileDialog::getOpenFileName(this, QString(), getPlansFolder(), filterText,
                                            &chosenFilter, fileDialogOptions());
    }
    path = QDir::toNativeSeparators(path);
    // The chosen filter decides, not the suffix of the file. The backup filter means read-only
    // whether locking is on or off, while the read-only filter counts only with locking on, as it
    // is not offered otherwise.
    const bool readOnly =
            (locking && chosenFilter == readOnlyFilter) || chosenFilter == backupFilter;

    // Lets pending events, such as repaints of the area the dialog covered, run before the load
    // keeps the event loop busy.
    QCoreApplication::processEvents();
    if (path.isEmpty())
        return;
    // Set before the open, so the folder is remembered even if the plan then cannot be read.
    setPlansFolder(folderOf(path));
    openPlanFile(path, readOnly, true);
}

void MNMainWinImpl::fileOpenRecent()
{
    MNCommandLock lock;
    if (!lock.acquired())
        return;
    showRecentlyOpenedDialog();
}

// The command lock is not taken here: fileOpenRecent() already holds it when it calls, and the
// start-up call through showRecentPlans() goes without it.
void MNMainWinImpl::showRecentlyOpenedDialog()
{
    QString path;
    bool readOnly = false;
    {
        // The block ends the dialog and its arrow cursor before the save question and the load.
        // The path and the read-only choice are carried out of it in the variables above.
        MNArrowCursor arrow;
        MNRecentlyOpenedDlgImpl dialog(this, m_recentPlans, m_document->path());
        if (dialog.exec() != QDialog::Accepted)
            return;
        path = dialog.selectedPath();
        readOnly = dialog.openReadOnly();
    }
    // Unlike in fileOpen(), the save question comes after the choice, so a user who only looks at
    // the list is not asked. The order in the condition matters: with an empty path nothing is
    // asked either.
    if (path.isEmpty() || !askToSaveChanges())
        return;
    setPlansFolder(folderOf(path));
    openPlanFile(path, readOnly, true);
}

// At start-up, when the settings ask for the recently opened plans.
void MNMainWinImpl::showRecentPlans()
{
    showRecentlyOpenedDialog();
}

void MNMainWinImpl::fileFindPlans()
{
    runFindPlansDialog(false);
}

void MNMainWinImpl::fileBackups()
{
    runFindPlansDialog(true);
}

void MNMainWinImpl::runFindPlansDialog(bool backupsMode)
{
    MNCommandLock lock;
    if (!lock.acquired())
        return;
    // The dialog asks the save question, sets the plans folder to the chosen
    // file's and opens it itself.
    MNFindPlansDlgImpl dialog(this, backupsMode, getPlansFolder());
    dialog.exec();
}

// Callers must have settled the save question, as a successful read replaces the plan in
// m_document without asking. The result is true only if the plan was read. A declined read-only
// offer returns false early, before the panes, the watch or the held lock are touched.
bool MNMainWinImpl::openPlanFile(const QString &pathToOpen, bool readOnly, bool restoreViewState)
{
    // A copy: the caller may pass an entry of the recent list, which the
    // open rewrites.
    const QString path = pathToOpen;
    if (m_statusBar)
        m_statusBar->showMessage(tr("Loading %1").arg(path), kLoadingMessageMilliseconds);
    MNUserSettings *settings = userSettings();
    const bool locking = !settings || settings->fileLocking();

    // The new plan's lock is taken first and the old one given up only once
    // the new plan is in: a refused lock or a failed read leaves the open
    // plan as it was, lock included.
    // A backup or a template opens without a name, so its file is not the
    // plan's and is never locked.
    const bool unnamed = planFileOpensUnnamed(path);
    MNPlanLock newLock;
    // Reading the locked plan again keeps the lock that is already held: newLock is not tried for
    // it, and m_planLock is left alone after the read.
    const bool ownPlan =
            !lockedPlanFile().isEmpty() && lockedPlanFile() == QFileInfo(path).absoluteFilePath();
    // The tests before newLock.lock() keep it from being tried when no lock is wanted. A NoPlan
    // error raises no read-only question: the read goes ahead and its own result produces the
    // message. Other lock errors lead to the offer, and accepting it turns this into a read-only
    // open.
    if (!readOnly && locking && !unnamed && !ownPlan && !newLock.lock(path, true)
        && newLock.error() != MNPlanLock::NoPlan) {
        if (!askOpenReadOnly(path))
            return false;
        readOnly = true;
    }

    // Remembered because the watch is stopped for the load. A failed read starts it again for the
    // plan that stays open; a successful one decides afresh from how the new plan was opened.
    const bool watching = isExternalChangeWatchRunning();
    stopExternalChangeWatch();

    // Paired with resumePaneUpdates() below. There is no return between the two, and one added
    // there would leave the panes suspended.
    suspendPaneUpdates();
    // The plan read again keeps what the user searched and filtered for.
    const QString openPath = m_document->path();
    // Both paths are cleaned first, so a relative entry and the absolute path of one file count as
    // the same plan. A plan without a path never matches.
    clearAllViews(!openPath.isEmpty() && cleanAbsolutePath(openPath) == cleanAbsolutePath(path));
    if (settings)
        settings->clearLastNameSortKeys();
    setActiveView(nullptr);
    MNViewSettings viewSettings;

    if (settings) {
        // Switched on again straight after the read, whatever its result, so both calls have to
        // stay outside the success and failure branches.
        settings->setObjectNumberPersistence(false);
        if (settings->recentShowAtStart() == 2) {
            // A plan that cannot be read must not be opened again at every start.
            const QString wanted = cleanAbsolutePath(path);
            reloadRecentPlans();
            // The sizes before and after tell whether an entry was dropped; without a change the
            // settings are not written. Every entry that cleans to the wanted path goes, for
            // instance a relative and an absolute one for the same file.
            const qsizetype before = m_recentPlans.size();
            m_recentPlans.erase(std::remove_if(m_recentPlans.begin(), m_recentPlans.end(),
                                               [&wanted](const QString &plan) {
                                                   return cleanAbsolutePath(plan) == wanted;
                                               }),
                                m_recentPlans.end());
            if (m_recentPlans.size() != before) {
                settings->setRecentFiles(m_recentPlans);
                settings->sync();
                updateMostRecentAction();
            }
        }
    }

    // The report and chart pages are built once, after the plan and its view
    // state are in, not at each signal of the read.
    std::optional<MNUpdatesSuspender> reportHold;
    // Optionals, so that the holds can be ended by the reset() calls below, at a chosen point
    // before the function returns.
    std::optional<MNUpdatesSuspender> chartHold;
    std::optional<MNUpdatesSuspender> guestChartHold;
    reportHold.emplace(m_topPane ? m_topPane->getStatsView() : nullptr);
    chartHold.emplace(m_topPane ? m_topPane->getTableChartView() : nullptr);
    guestChartHold.emplace(m_topPane ? m_topPane->getGuestChartView() : nullptr);

    bool differentVersion = false;
    bool stationeryAlignmentChanged = false;
    QString errorText;
    int fileVersion = 0;
    int droppedPictures = 0;
    int result = PlanReadCannotOpen;
    {
        MNBusyCursor busy;
        result = readPlanFile(
                *m_document, path, viewSettings, differentVersion, stationeryAlignmentChanged,
                &errorText, &fileVersion, [this](int done, int total) { setProgress(done, total); },
                &droppedPictures);
        // Brings the progress to its end whatever the callback reported last, also after a read
        // that stopped half-way.
        if (m_statusBar)
            m_statusBar->setProgress(100);
    }
    if (settings)
        settings->setObjectNumberPersistence(true);

    const bool read = result == PlanReadOk;
    if (read) {
        // The warning needs something that could have been damaged: a version 21 plan with guests
        // but no assigned seats and no proximities opens without it.
        if (fileVersion == kDamagingVersion
            && (m_document->assignedGuestCount() > 0 || m_document->proximityCount() > 0)) {
            MNArrowCursor arrow;
            showWarningMessage(
                    tr("This plan was last saved in Mensaro v7.2.0.\n\nThere is a bug in v7.2.0 "
                       "that can change seat assignments and guest proximities in some "
                       "situations in the saved file. Please check that seat assignments and "
                       "proximities have not been changed.")
                            + QStringLiteral("\n\n")
                            + tr("Contact %1 if you need help.").arg(supportEmailAddress()),
                    tr("OK"));
        }
        if (droppedPictures > 0) {
            MNArrowCursor arrow;
            showWarningMessage(tr("%n picture(s) of this plan could not be shown in full and "
                                  "appear as placeholders; the plan keeps them unchanged.",
                                  nullptr, droppedPictures),
                               tr("OK"));
        }
        {
            MNBusyCursor busy;
            if (restoreViewState) {
                restorePaneViewState(viewSettings);
            } else {
                keepViewState(viewSettings);
                emit m_document->eventRefresh();
            }
            if (m_topPane)
                m_topPane->getStationeryFilter()->loadFromDesign(
                        m_document->stationeryDocument());
        }

        // Read-only, unlocked and unnamed opens leave the window holding no lock. The plan already
        // locked keeps its lock. Otherwise newLock moves into m_planLock and takes the place of
        // the previous plan's lock.
        if (readOnly || !locking || unnamed)
            releasePlanFile();
        else if (!ownPlan) {
            if (!m_planLock)
                m_planLock.reset(new MNPlanLock);
            *m_planLock = std::move(newLock);
        }
        // Changed only after a successful read, so a failed one leaves the read-only state, the
        // Save command and the caption of the open plan as they were.
        m_readOnly = readOnly;
        enableCommand(m_ui->m_fileSaveAction, !readOnly);
        updateCaption(m_document->path());

        m_backupPending = false;
        resetHistory();
        addRecentPlan(path);
        recordPlanFileTime();
        // Only a plan opened read-only gets the watch here, and only if the setting is not 0;
        // without settings there is none.
        if (readOnly && settings && settings->checkUpdatesToPlan() != 0)
            startExternalChangeWatch();
    } else {
        MNArrowCursor arrow;
        if (result == PlanReadBadFormat) {
            QString text = tr("File '%1' incorrectly formatted and cannot be read.\n%2\n\n")
                                   .arg(path, errorText);
            // The hint follows the last suffix in lower case, so "Guests.CSV" gets the import hint
            // for text files. An unlisted suffix gets the support address.
            const QString suffix = QFileInfo(path).suffix().toLower();
            if (suffix == QLatin1String("mns"))
                text += tr("Load stationery template (.%1) files in the 'Stationery' pane.")
                                .arg(QStringLiteral("mns"));
            else if (suffix == QLatin1String("csv") || suffix == QLatin1String("txt"))
                text += tr("Use File>Import%1 to import .%2 or .%3 files.")
                                .arg(QStringLiteral("..."), QStringLiteral("csv"),
                                     QStringLiteral("txt"));
            else if (isSpreadsheetSuffix(suffix))
                text += tr("Use File>Import%1 to import Excel files.").arg(QStringLiteral("..."));
            else
                text += tr("Contact %1.").arg(supportEmailAddress());
            showCriticalMessage(text, tr("OK"));
        } else if (result == PlanReadCannotOpen) {
            showCriticalMessage(tr("Unable to open file '%1'").arg(path), tr("OK"));
        } else if (result == PlanReadEmptyFile) {
            showCriticalMessage(tr("File '%1' is empty (size=0)").arg(path), tr("OK"));
        }
        // The plan that was open is still whole: the panes show it again.
        emit m_document->eventRefresh();
        if (watching)
            startExternalChangeWatch();
    }

    // Released before the plan tells of its change, so that the commands
    // asking these pages find them built (a hidden one when asked).
    reportHold.reset();
    chartHold.reset();
    guestChartHold.reset();
    resumePaneUpdates();
    // Runs what the resumed panes have queued before the commands are updated and message boxes
    // may open.
    QCoreApplication::processEvents();
    // Asked here too, as a failed open tells of no change.
    updatePrintAction();
    updateCopyAction();

    // Apart from the block above because these steps send signals and may open dialogs, which has
    // to wait until the holds are released and the panes are live again.
    if (read) {
        // The plan as read, with the view state it brought, is the saved one.
        resetHistory();
        emit m_document->eventModified();
        checkIncompatibleRsvp();

        if (differentVersion) {
            MNArrowCursor arrow;
            const int answer = showWarningMessage(
                    tr("This plan was created with a different version of the software.\nSome "
                       "information may not be readable and information may be lost if you "
                       "overwrite the existing plan.\nIt is recommended that you save it to a "
                       "new plan file before continuing."),
                    tr("Save as"), tr("Continue"));
            // Whatever comes of this save, the function still returns true, as the plan has been
            // read.
            if (answer == 0)
                saveAs(false);
        }
        if (stationeryAlignmentChanged) {
            MNArrowCursor arrow;
            showWarningMessage(tr("The way Mensaro handles left and right text alignment in the "
                                  "Stationery pane has changed since this plan was created. You "
                                  "will need to reposition any left or right aligned text in "
                                  "the Stationery pane."),
                               tr("OK"));
        }
    }

    // Posted, not sent, so the zoom is handled once control is back in the event loop and not in
    // the middle of the open. The event queue owns and deletes the event. A failed read posts it
    // too.
    QCoreApplication::postEvent(this, new QEvent(kZoomToFitEvent));
    return read;
}

bool MNMainWinImpl::askOpenReadOnly(const QString &path)
{
    MNArrowCursor arrow;
    // Only the first button, index 0, gives true; any other answer makes openPlanFile() give up.
    return showCriticalMessage(
                   tr("Cannot open '%1' to write.\nYou may have insufficient access, it may be "
                      "read-only or it may be open in another application.\nOpen it read-only and "
                      "select 'File'>Save as...' to save it to a different filename/folder.")
                           .arg(path),
                   tr("Open read-only"), tr("Cancel"))
            == 0;
}
