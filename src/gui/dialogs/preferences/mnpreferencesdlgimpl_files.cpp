// Preference files, the settings location and the backup folder of the
// preferences dialog.
#include "mnpreferencesdlgimpl.h"

#include "mnappinfo.h"
#include "mncursors.h"
#include "mnfiles.h"
#include "mndialoghelpers.h"
#include "mnmessages.h"
#include "mnpreferencesform.h"
#include "mnsettingsstore.h"
#include "mnsignalblocker.h"
#include "mnusersettings.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTemporaryDir>

namespace {

// Carries preferences between the dialog and .mnp files, switches where the settings are kept, and
// picks and checks the backup folder. Export and import hand saveSettings and loadSettings a store
// that stands on a file instead of the application's own. An import goes in stages: check and read
// the bytes, copy the wanted groups to a temporary file, ask, settle the backup folder, then load
// the controls. The file and folder windows share the runner held here, which outlives any single
// dialog.
MNPreferencesDlgImpl::FileDialogRunner g_prefsFileDialogRunner;

QString prefsFileFilter()
{
    // Gives "Preferences export (*.mnp)" when untranslated. The pattern stays outside tr(), so a
    // translation cannot change which files are listed.
    return QStringLiteral("%1 (%2)").arg(MNPreferencesDlgImpl::tr("Preferences export"),
                                         QStringLiteral("*.mnp"));
}

} // namespace

void MNPreferencesDlgImpl::setFileDialogRunner(FileDialogRunner runner)
{
    g_prefsFileDialogRunner = std::move(runner);
}

// Returns an empty string on Cancel, which toNativeSeparators leaves empty, so callers need only
// test isEmpty(). The runner's answer gets the same separator conversion as that of the real
// windows.
QString MNPreferencesDlgImpl::askForFile(bool save, const QString &caption,
                                         const QString &proposal)
{
    QString path;
    if (g_prefsFileDialogRunner)
        path = g_prefsFileDialogRunner(save, caption, proposal);
    else if (save)
        path = QFileDialog::getSaveFileName(this, caption, proposal, prefsFileFilter(), nullptr,
                                            fileDialogOptions());
    else
        path = QFileDialog::getOpenFileName(this, caption, proposal, prefsFileFilter(), nullptr,
                                            fileDialogOptions());
    return QDir::toNativeSeparators(path);
}

QString MNPreferencesDlgImpl::preferenceFileProposal() const
{
    // The folder the window exports to now, not the one stored when the
    // program last closed.
    QString folder = m_exportFolder;
    // Falls back in steps: the window's folder, then the stored one with the documents folder as
    // its default, then the documents folder alone when there is no settings store.
    if (folder.isEmpty())
        folder = userSettings() ? userSettings()->lastExportFolder(getDocumentsFolder())
                                : getDocumentsFolder();
    return QDir(folder).filePath(QStringLiteral("MNX_Preferences.mnp"));
}

void MNPreferencesDlgImpl::onExportPrefs()
{
    const QString path = askForFile(true, tr("Export Preferences"), preferenceFileProposal());
    if (path.isEmpty())
        return;
    // Filled by writePreferenceFile. The error text is added to the message only when refused is
    // set; other failures show just the path.
    QString error;
    bool written = false;
    bool refused = false;
    {
        // The inner block ends the busy state before a message can open.
        MNBusyCursor busy;
        written = writePreferenceFile(
                path, [this](MNUserSettings &file) { saveSettings(&file); }, &error, &refused);
    }
    if (!written)
        showCriticalMessage(tr("Unable to write to '%1'.").arg(path)
                                    + (refused ? QLatin1Char('\n') + error : QString()),
                            tr("OK"));
}

void MNPreferencesDlgImpl::onImportPrefs()
{
    // The message functions return the index of the button, so 0 is the first label, here OK; any
    // other answer leaves without a change.
    if (showInformationMessage(
                tr("Importing 'Preferences' from a .mnp file will overwrite current "
                   "'Preferences'. This cannot be undone. You may wish to export the current "
                   "'Preferences' to a different file first. Do you wish to continue?"),
                tr("OK"), tr("Cancel"))
        != 0)
        return;
    const QString path = askForFile(false, tr("Import Preferences"), preferenceFileProposal());
    if (path.isEmpty())
        return;
    // A device or pipe named as the file would feed or block the read.
    QString problem = regularFileProblem(path);
    // The checks run in order and stop at the first problem: kind of file, reading, then
    // structure. The bytes are looked at only after a successful read.
    QByteArray bytes;
    // Values nested without end would exhaust the reader's stack.
    if (problem.isEmpty() && readRegularFile(path, &bytes, &problem)
        && !preferenceFileProblem(bytes).isEmpty())
        problem = tr("Unable to read '%1': %2").arg(path, preferenceFileProblem(bytes));
    if (!problem.isEmpty()) {
        showCriticalMessage(problem, tr("OK"));
        return;
    }
    std::unique_ptr<MNUserSettings> file;
    // Declared outside the busy block because the copy in this folder is read until loadSettings
    // is done, and QTemporaryDir deletes the folder when it goes out of scope.
    QTemporaryDir readFrom;
    // Counts the keys of the whole file, before the groups are filtered, so the number in the
    // question can be higher than the number of values imported.
    qsizetype keyCount = 0;
    {
        MNBusyCursor busy;
        // Lets waiting events, repaints among them, run before the long work holds up the event
        // loop.
        QCoreApplication::processEvents();
        // Counted from the bytes: listing a million keys through the store
        // takes as long as reading them.
        keyCount = preferenceFileKeyCount(bytes);
        // The store reads only the groups the dialog shows: the others are
        // never imported, and a file of a million of them is read at once.
        const QString kept = readFrom.filePath(QStringLiteral("import.mnp"));
        if (!readFrom.isValid()
            || !writeFileAtomically(kept, preferenceFileGroups(bytes, preferenceGroups()))) {
            showCriticalMessage(tr("Unable to read '%1'.").arg(path), tr("OK"));
            return;
        }
        // The count and the copy are both made by now, so the raw content can be released; nothing
        // below may use it.
        bytes.clear();
        // Read through a private copy: the file itself is never written.
        file = std::make_unique<MNUserSettings>(kept, MNUserSettings::ReadOnly);
    }
    const QString version = file->prefsVersion();
    const QString question = version.isEmpty()
            ? tr("'%1' does not appear to be 'Preferences' file exported from Mensaro. Do you "
                 "wish to import it?")
                      .arg(path)
            : tr("'%1' appears to be a 'Preferences' file exported from Mensaro %2. It has %3 "
                 "values. Do you wish to import it?")
                      .arg(path, version)
                      .arg(keyCount);
    if (showWarningMessage(question, tr("OK"), tr("Cancel")) != 0)
        return;
    QStringList warnings;
    // Read ahead of loadSettings so that the folder can be judged before any control changes.
    const QString backupFolder = file->value(QStringLiteral("backup/dir")).toString();
    // Must be taken before loadSettings refills the field. It is the text now in the dialog, which
    // may include an edit not yet confirmed with OK.
    const QString currentBackupFolder = m_ui->m_backupFolderLineEdit->text();
    // A file from another account or computer may name a folder that is not
    // there, or not this account's to write: backups sent there would be
    // lost, so this account's folder stays.
    const QFileInfo backupInfo(backupFolder);
    // Decided here but applied after loading. A missing or unwritable folder is refused with a
    // warning, while a system folder is left to the user, with "Keep Current Folder" as button 0.
    bool keepBackupFolder = false;
    if (!backupFolder.isEmpty() && !backupInfo.isDir()) {
        keepBackupFolder = true;
        warnings << tr("'Backups>In folder' is not imported: the folder '%1' does not exist "
                       "here. Backups stay in '%2'.")
                            .arg(backupFolder, currentBackupFolder);
    } else if (!backupFolder.isEmpty() && !backupInfo.isWritable()) {
        keepBackupFolder = true;
        warnings << tr("'Backups>In folder' is not imported: the folder '%1' cannot be "
                       "written here. Backups stay in '%2'.")
                            .arg(backupFolder, currentBackupFolder);
    } else {
        // A file from elsewhere must not quietly send every backup into the system.
        keepBackupFolder = isSystemFolder(backupFolder)
                && showWarningMessage(
                           tr("'Backups>In folder' in this file is '%1', a system folder. "
                              "Backups written there could harm the computer or fail. Do you "
                              "wish to import this folder? Otherwise the current folder is "
                              "kept.")
                                   .arg(backupFolder),
                           tr("Keep Current Folder"), tr("Import Folder"))
                        == 0;
    }
    if (!warnings.isEmpty())
        showWarningMessage(warnings.join(QLatin1Char('\n')), tr("OK"));
    {
        MNBusyCursor busy;
        loadSettings(file.get());
    }
    // Has to follow loadSettings, since a text set earlier would be replaced by the folder from
    // the file.
    if (keepBackupFolder)
        m_ui->m_backupFolderLineEdit->setText(currentBackupFolder);
    setModified(true);
}

// Finds the groups by saving the dialog into a throwaway store and listing what appears there, so
// a group newly written by saveSettings is picked up without a change here. Anything saveSettings
// did beyond the store it is given would therefore happen during an import too.
QSet<QString> MNPreferencesDlgImpl::preferenceGroups()
{
    // The groups the dialog writes, those of lists it may write empty, the
    // older terms and the version; and those of this program's own store.
    QSet<QString> groups { QStringLiteral("MNX_Prefs"), QStringLiteral("titles"),
                           QStringLiteral("suffixes"), QStringLiteral("terms2"),
                           QStringLiteral("terms") };
    QTemporaryDir dir;
    if (dir.isValid()) {
        // Declared after dir, so the store is closed before its folder is deleted.
        MNUserSettings written(dir.filePath(QStringLiteral("groups.ini")));
        saveSettings(&written);
        const QStringList names = written.childGroups();
        groups.unite(QSet<QString>(names.cbegin(), names.cend()));
    }
    if (MNUserSettings *own = userSettings()) {
        const QStringList names = own->childGroups();
        groups.unite(QSet<QString>(names.cbegin(), names.cend()));
    }
    return groups;
}

// Index 1 of the combo box is the portable location and index 0 the native one; the order of its
// entries must stay that way.
void MNPreferencesDlgImpl::onPrefsLocationChanged()
{
    QComboBox *combo = m_ui->m_prefsLocationComboBox;
    const bool portable = combo->currentIndex() == 1;
    // Names the path that could not be written. If it stays empty, the messages fall back to the
    // usual path of the chosen location.
    QString failed;
    if (switchSettingsLocation(portable, &failed))
        return;
    if (portable)
        showCriticalMessage(tr("Cannot write to '%1'.\nSet the file and folder have write "
                               "permission or move the executable to a folder with write "
                               "permission.")
                                    .arg(failed.isEmpty() ? iniFilePath() : failed),
                            tr("OK"));
    else
        showCriticalMessage(tr("Cannot write to '%1'.\nThe preferences stay in '%2'.")
                                    .arg(failed.isEmpty() ? nativeStoreLocation() : failed,
                                         iniFilePath()),
                            tr("OK"));
    // Going back to the previous entry must not run this slot again, or it would start a second
    // switch. Example: a failed change to 1 returns the combo box to 0.
    MNSignalBlocker blocker(combo);
    combo->setCurrentIndex(portable ? 0 : 1);
}

// Tests answer this window through the file runner too, with save set to false. An empty answer
// keeps the present folder.
void MNPreferencesDlgImpl::onBackupFolderBrowse()
{
    QLineEdit *edit = m_ui->m_backupFolderLineEdit;
    QString folder;
    if (g_prefsFileDialogRunner)
        folder = g_prefsFileDialogRunner(false, tr("Choose folder"), edit->text());
    else
        folder = QFileDialog::getExistingDirectory(this, tr("Choose folder"), edit->text(),
                                                   fileDialogOptions(QFileDialog::ShowDirsOnly));
    if (!folder.isEmpty())
        edit->setText(QDir::toNativeSeparators(folder));
}

void MNPreferencesDlgImpl::onCheckBackupFolderExists()
{
    QLabel *warning = m_ui->m_backupFolderWarningLabel;
    const QString folder = m_ui->m_backupFolderLineEdit->text();
    // An empty field gives no warning. A path that names a file does, because isDir() is false for
    // it as well.
    if (folder.isEmpty() || QFileInfo(folder).isDir()) {
        warning->hide();
        return;
    }
    warning->setText(QStringLiteral("<span style=\"color:#ff0000;\">%1</span>")
                             .arg(tr("Folder does not exist. So cannot be backed up to.")));
    warning->show();
}
