// The main window's File commands that write the plan: Save, Save As, Save As
// Template, and the automatic backups written before bulk changes, after each
// save and by the auto-save timer.
#include "mnmainwinimpl.h"

#include "mnappinfo.h"
#include "mnbackups.h"
#include "mnbackupwriter.h"
#include "mnbusylock.h"
#include "mncursors.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnmessages.h"
#include "mnplanlock.h"
#include "mnplanwriter.h"
#include "mnstatusbar.h"
#include "mnundostack.h"
#include "mnusersettings.h"
#include "mnviewsettings.h"
#include "ui_mnmainwin.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSysInfo>

namespace {

// Writes the plan to disk for Save, Save As, Save As Template and the automatic backups. The menu
// commands take the command lock and go through savePlan or saveAs, which settle the path and end
// in saveToFile; that calls writePlanWithViewState and turns its code into a message and a true or
// false. The backup path, writeBackup, is separate and has its own pending and reported flags. The
// external change watch, the plan lock and the read-only state are shared between these steps, so
// their order matters: questions and refusals first, then the new lock, then the write, then the
// exchange of locks.
const int kStatusMilliseconds = 2000;
const char kPlanSuffix[] = "mn";
const char kTemplateSuffix[] = "mnt";

// Returns a reference, so setSaveFileDialogRunner can assign through it and askForSaveName sees
// the new runner at its next call.
MNMainWinImpl::SaveFileDialogRunner &saveFileDialogRunner()
{
    static MNMainWinImpl::SaveFileDialogRunner runner;
    return runner;
}

QString askForSaveName(QWidget *parent, const QString &proposal, const QString &filter)
{
    // A runner that is set takes the place of the Qt dialog altogether; its answer is used just as
    // the dialog's would be, an empty string meaning cancelled.
    if (const auto &runner = saveFileDialogRunner())
        return runner(parent, proposal, filter);
    return QFileDialog::getSaveFileName(parent, QString(), proposal, filter, nullptr,
                                        fileDialogOptions());
}

// After an exception stopped a command the plan may be half changed: the
// user says once whether to save it all the same.
bool saveConfirmDamagedPlan(bool &damaged, const QString &path)
{
    // The flag is a reference to the window's own, so an undamaged plan passes without a question
    // and a consent given below is remembered by the caller.
    if (!damaged)
        return true;
    // The caller may be showing a busy cursor; the question needs the ordinary one while it waits.
    // Answer 0 is the first button, Save, and any other answer refuses the save.
    MNArrowCursor arrow;
    if (showWarningMessage(MNMainWinImpl::tr("An internal error happened earlier in this "
                                             "session, so the plan may be only partly "
                                             "changed.\nSave it to '%1' all the same?")
                                   .arg(path),
                           MNMainWinImpl::tr("Save"), MNMainWinImpl::tr("Cancel"))
        != 0)
        return false;
    // Cleared at the consent, before anything is written, so a later Save or Save As does not ask
    // again even if this write fails.
    damaged = false;
    return true;
}

} // namespace

void MNMainWinImpl::setSaveFileDialogRunner(SaveFileDialogRunner runner)
{
    saveFileDialogRunner() = std::move(runner);
}

// Text still being typed is finished before the plan is written, and only once the lock is held,
// so a refused command leaves the typing alone.
void MNMainWinImpl::fileSave()
{
    MNCommandLock lock;
    if (!lock.acquired())
        return;
    finishTypingInProgress();
    savePlan();
}

void MNMainWinImpl::fileSaveAs()
{
    MNCommandLock lock;
    if (!lock.acquired())
        return;
    finishTypingInProgress();
    saveAs(false);
}

void MNMainWinImpl::fileSaveAsTemplate()
{
    MNCommandLock lock;
    if (!lock.acquired())
        return;
    saveAs(true);
}

// Returns true only when the plan was written. A plan without a path goes to saveAs, which asks
// about a damaged plan itself; asking here first would name an empty path.
bool MNMainWinImpl::savePlan()
{
    if (m_document->path().isEmpty())
        return saveAs(false);
    if (!saveConfirmDamagedPlan(m_planMayBeDamaged, m_document->path()))
        return false;
    return saveToFile(m_document->path());
}

// Asks for a name, refuses what cannot work, takes the new lock, writes, and only then exchanges
// the locks. Each return of false before saveToFile leaves the file on disk and the lock of the
// open plan untouched.
bool MNMainWinImpl::saveAs(bool asTemplate)
{
    // The suffix serves the proposal, the dialog's filter and the name typed without one: a
    // template gives a filter ending in "(*.mnt)", a plan one ending in "(*.mn)".
    const QString suffix = QLatin1String(asTemplate ? kTemplateSuffix : kPlanSuffix);
    const QString typeName = asTemplate ? tr("Mensaro template") : tr("Mensaro");
    const QString proposal = proposedSaveName(m_document->path(), getPlansFolder(), suffix);

    QString name;
    {
        MNArrowCursor arrow;
        name = askForSaveName(this, proposal, QStringLiteral("%1 (*.%2)").arg(typeName, suffix));
    }
    name = QDir::toNativeSeparators(name);
    // Lets waiting events run, such as the repaint of what the dialog covered, before the thread
    // is busy with writing.
    QCoreApplication::processEvents();
    if (name.isEmpty())
        return false;
    // Comes after the test for an empty name, so a cancelled dialog never reaches the suffix step.
    // The checks below must see the final name, since that is the file written.
    name = withDefaultSuffix(name, suffix);

    const QFileInfo info(name);
    if (!info.absoluteDir().exists()) {
        showCriticalMessage(tr("Folder '%1' does not exist.")
                                    .arg(QDir::toNativeSeparators(info.absolutePath())),
                            tr("OK"));
        return false;
    }
    // A plan opened read-only may be saved anywhere but over itself. The test has to stand before
    // m_readOnly is cleared further down.
    if (m_readOnly && name == m_document->path()) {
        showCriticalMessage(tr("You have opened this file as read-only.\nSave to a different "
                               "file."),
                            tr("OK"));
        return false;
    }

    if (!saveConfirmDamagedPlan(m_planMayBeDamaged, name))
        return false;

    // The new name is locked before anything is written, but the lock of the
    // open plan is given up only once the plan is saved under the new name:
    // a refused lock or a failed write leaves the plan as it was, lock and
    // read-only state included, and makes no file at the new name.
    MNUserSettings *settings = userSettings();
    // Without settings, locking counts as on; saveToFile uses the same rule for its message.
    const bool locking = !settings || settings->fileLocking();
    // True when the user picks the file already open and locked. No second lock is asked for then,
    // and the one held is kept.
    const bool lockedAlready = lockedPlanFile() == info.absoluteFilePath();
    MNPlanLock newLock;
    if (locking && !lockedAlready && !newLock.lock(name, false)) {
        showCriticalMessage(tr("Cannot open '%1' to write.\nYou may have insufficient access, it "
                               "may be read-only or it may be open in another application.")
                                    .arg(name),
                            tr("OK"));
        return false;
    }

    // Under its new name it is still the same plan, and its changes can
    // still be undone.
    m_document->assignNewDocId();
    // Remembered before the write, so the folder stays the chosen one even when the write fails.
    setPlansFolder(info.absolutePath());
    const bool wasReadOnly = m_readOnly;
    // saveToFile stops the watch as its first step, so whether it was running has to be read
    // before the call for a failure to restore it.
    const bool watching = isExternalChangeWatchRunning();
    // Cleared before writing, so the caption the new name brings is right.
    m_readOnly = false;
    if (!saveToFile(name)) {
        m_readOnly = wasReadOnly;
        if (watching)
            startExternalChangeWatch();
        return false;
    }

    // With locking switched off, a lock still held from earlier is given up. With it on, the lock
    // moves over only if the file is a different one from that already locked.
    if (!locking) {
        releasePlanFile();
    } else if (!lockedAlready) {
        if (!m_planLock)
            m_planLock.reset(new MNPlanLock);
        // Gives up the old lock and keeps the new one.
        *m_planLock = std::move(newLock);
    }
    // The plan now has a writable file of its own, so Save applies to it whatever the state was
    // before.
    enableCommand(m_ui->m_fileSaveAction, true);
    updateCaption(m_document->path());
    return true;
}

// Returns true only for PlanWriteOk. It does not ask about a damaged plan or touch the plan lock;
// savePlan and saveAs have settled that before they call it.
bool MNMainWinImpl::saveToFile(const QString &path)
{
    MNUserSettings *settings = userSettings();
    if (settings)
        settings->balloonTipShown(QStringLiteral("save_file"), true);
    // Stopped before the write, or the window's own saving would look like a change made by
    // another program.
    stopExternalChangeWatch();

    int code = PlanWriteCannotOpen;
    QString reason;
    QString notice;
    {
        // The block ends the busy cursor before the result is reported, so no message box opens
        // under it.
        MNBusyCursor busy;
        if (m_statusBar)
            m_statusBar->showMessage(tr("Saving %1").arg(path), kStatusMilliseconds);
        code = writePlanWithViewState(path, false, &reason, &notice);
    }

    MNArrowCursor arrow;
    switch (code) {
    case PlanWriteOk: {
        if (m_statusBar)
            m_statusBar->showMessage(tr("Saved %1").arg(path), kStatusMilliseconds);
        // Nothing is changed in the file without a word.
        if (!notice.isEmpty())
            showWarningMessage(tr("Saved '%1'.\n%2").arg(path, notice), tr("OK"));
        addRecentPlan(path);
        // writeBackup returns at once unless a backup is pending, so this setting adds no copy
        // when nothing has changed since the last one.
        if (settings && settings->backupOnSave())
            writeBackup(path, BackupCopySavedFile);
        // Has to follow the write, so the time taken is that of the file just written.
        recordPlanFileTime();
        clearUnsavedBackupRecord();
        // The count goes up inside the condition, once for each successful save, whether or not a
        // reminder is due. Failed saves do not count.
        if (settings && isBackupReminderDue(settings->incrementSaveCount())) {
            showConfigurableWarning(
                    settings, QStringLiteral("warning/backup_hdd"),
                    tr("Computer harddisks have a nasty habit of dying at the worst possible "
                       "time.\nPlease ensure you backup a copy of your precious plan files "
                       "somewhere other than your local harddisk.\nE.g. to another computer, CD, "
                       "memory stick or DropBox account. You can even email them to yourself."),
                    tr("OK"));
        }
        return true;
    }
    case PlanWriteCannotOpen: {
        const bool locking = !settings || settings->fileLocking();
        // Both places are filled by one arg call, so a "%2" inside the path stays as it is. The
        // words about another program appear only when locking is off.
        showCriticalMessage(
                tr("Unable to save plan to '%1'\nThe file may be read-only%2. Or you may have "
                   "insufficient access to save to this folder.\nTry 'File'>'Save As...' to "
                   "create a new copy of the plan.")
                        .arg(path, locking ? QString() : tr(" or locked by another program")),
                tr("OK"));
        return false;
    }
    case PlanWriteFailed:
        showCriticalMessage(tr("Failed writing plan to '%1'\nThe destination may be full or "
                               "there may have been a network error.")
                                    .arg(path),
                            tr("OK"));
        return false;
    case PlanWriteTooLarge:
        // The reason names what is too large and the limit.
        showCriticalMessage(tr("Unable to save plan to '%1'\nThe plan holds more than a plan file "
                               "can hold and open again, so nothing was written and the file "
                               "there is as it was.")
                                            .arg(path)
                                    + (reason.isEmpty() ? QString()
                                                        : QStringLiteral("\n") + reason),
                            tr("OK"));
        return false;
    case PlanWriteCannotCommit:
        showCriticalMessage(tr("Failed comitting plan to '%1'\nThe destination may be full or "
                               "there may have been a network error.")
                                    .arg(path),
                            tr("OK"));
        return false;
    default:
        return false;
    }
}

QString MNMainWinImpl::lastSavedString() const
{
    const MNUserSettings *settings = userSettings();
    return lastSavedByText(settings ? settings->userName() : QString(), QSysInfo::kernelType(),
                           versionString(), QSysInfo::prettyProductName(),
                           QSysInfo::currentCpuArchitecture(), QDate::currentDate());
}

// Shared by the writers that need the view state with the plan: it is gathered here, at the moment
// of writing. The bar is set to 100 whatever the code, so a failed write does not leave it
// standing halfway.
int MNMainWinImpl::writePlanWithViewState(const QString &path, bool isCopy, QString *errorText,
                                          QString *notice)
{
    const MNViewSettings viewSettings = gatherViewState();
    const int code =
            writePlanFile(*m_document, path, viewSettings, isCopy, lastSavedString(), errorText,
                          [this](int done, int total) { setProgress(done, total); }, notice);
    if (m_statusBar)
        m_statusBar->setProgress(100);
    return code;
}

// Returns true only if a backup was written; false means either nothing was pending or the write
// failed. After a failure m_backupPending stays set, so the next call tries again.
bool MNMainWinImpl::writeBackup(const QString &path, int mode)
{
    if (!m_backupPending)
        return false;

    MNBusyCursor busy;
    if (m_statusBar)
        m_statusBar->showMessage(tr("Auto-save %1").arg(QFileInfo(m_document->path()).fileName()),
                                 kStatusMilliseconds);
    const QString backupPath = backupFileName(path);
    QString error;
    const bool written = writeBackupFile(*m_document, path, mode, backupPath, gatherViewState(),
                                         lastSavedString(), &error);
    if (m_statusBar)
        m_statusBar->setProgress(100);
    if (written) {
        if (MNUserSettings *settings = userSettings())
            settings->setLastUnsavedBackup(path, backupPath);
        // After the write, whose modified signal asked for the next backup.
        m_backupPending = false;
        // A success allows the next failure to be reported again.
        m_backupFailureReported = false;
        return true;
    }

    // The log gets a line for each failure, while the message box below comes once until a backup
    // succeeds.
    qWarning("backup to %s failed: %s", qPrintable(backupPath), qPrintable(error));
    // Once, not at every auto-save: the command that asked goes on regardless.
    if (!m_backupFailureReported) {
        // Set before the box opens: the box runs an event loop, in which the auto-save timer could
        // fail again and open a second one.
        m_backupFailureReported = true;
        MNArrowCursor arrow;
        showWarningMessage(tr("The automatic backup could not be written to '%1'.\nCheck the "
                              "backup folder in the 'Preferences' window.")
                                   .arg(backupPath),
                           tr("OK"));
    }
    return false;
}
