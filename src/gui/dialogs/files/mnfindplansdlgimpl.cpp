/*
 * Walks a folder tree for files of one suffix, lists them and opens the one picked in the main
 * window. find() prepares the skipped and visited folders and starts the recursive searchFolder(),
 * which handles pending events at each folder. Stop, accept() and reject() can therefore run in
 * the middle of a walk; they end it by clearing m_searching through findFinished(), and each level
 * of the walk tests that flag on its way back. An accept() during the walk only sets
 * m_acceptPending, and find() calls it again once the recursion has returned.
 */
#include "mnfindplansdlgimpl.h"

#include "mnappinfo.h"
#include "mncursors.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnmessages.h"
#include "mnshellservices.h"
#include "mnusersettings.h"
#include "ui_mnfindplansdlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// The order is that of the list's columns. The location text is also the stored path:
// selectedPath() reads it back from there.
enum FoundColumn { FoundNameColumn, FoundLocationColumn, FoundModifiedColumn };

// Kernel and memory file systems: nothing the user saved lives there, and
// some of them are endless or slow to list.
bool isPseudoFileSystemType(const QByteArray &type)
{
    // Only whole names match: "tmpfs" is skipped, while "nfs" or "fuse.sshfs" is walked like a
    // disk.
    static const QSet<QByteArray> types = { "proc",      "sysfs",    "devtmpfs",    "devpts",
                                            "tmpfs",     "ramfs",    "cgroup",      "cgroup2",
                                            "debugfs",   "tracefs",  "configfs",    "securityfs",
                                            "fusectl",   "mqueue",   "pstore",      "bpf",
                                            "autofs",    "efivarfs", "binfmt_misc", "rpc_pipefs",
                                            "hugetlbfs", "nsfs",     "devfs",       "selinuxfs" };
    return types.contains(type);
}

// Mount points escape blanks, tabs, new lines and back slashes as three octal
// digits.
QString decodeMountPoint(const QByteArray &field)
{
    QByteArray decoded;
    decoded.reserve(field.size());
    for (int i = 0; i < field.size(); ++i) {
        // For "/mnt/my\040disk" the digits 040 are octal for 32, a blank, giving "/mnt/my disk".
        // Three characters must follow the back slash, and their value must fit a byte; otherwise
        // the back slash is kept as it stands.
        if (field.at(i) == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok && code < 256) {
                decoded.append(char(code));
                // Skips the three digits; the loop's own step passes the back slash.
                i += 3;
                continue;
            }
        }
        decoded.append(field.at(i));
    }
    // Converted only after all bytes are decoded, so a character of several bytes is whole again
    // by then.
    return QString::fromLocal8Bit(decoded);
}

QString absoluteFolder(const QString &text)
{
    // A relative text counts from the working folder: "../plans" in /home/u/docs becomes
    // /home/u/plans. The walk compares its paths with the skipped folders as plain strings, so it
    // has to start from a clean absolute one.
    return QDir::cleanPath(QDir(QDir::fromNativeSeparators(text)).absolutePath());
}

} // namespace

MNFindPlansDlgImpl::MNFindPlansDlgImpl(QWidget *parent, bool backupsMode,
                                       const QString &plansFolder)
    : MNDialog(parent), m_ui(new Ui::MNFindPlansDlg), m_plansFolder(plansFolder)
{
    m_ui->setupUi(this);
    setupDialog(true);

    QComboBox *types = m_ui->m_typeCombo;
    // The item data is the suffix that find() searches for. Backups must stay the last entry,
    // since backups mode picks it by position.
    types->addItem(tr("Plans (*.%1)").arg(QStringLiteral("mn")), QStringLiteral("mn"));
    types->addItem(tr("Templates (*.%1)").arg(QStringLiteral("mnt")), QStringLiteral("mnt"));
    types->addItem(tr("Backups (*.%1)").arg(QStringLiteral("mnb")), QStringLiteral("mnb"));
    // Puts the buttons and boxes in their idle state before any signal is connected.
    findFinished();
    selectionChanged();

    connect(m_ui->m_buttonBox, &QDialogButtonBox::accepted, this, &MNFindPlansDlgImpl::accept);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::rejected, this, &MNFindPlansDlgImpl::reject);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNDialog::help);
    connect(m_ui->m_findPushButton, &QPushButton::clicked, this, &MNFindPlansDlgImpl::find);
    connect(m_ui->m_browseButton, &QPushButton::clicked, this, &MNFindPlansDlgImpl::browseDirs);
    connect(m_ui->m_list, &QTreeWidget::itemSelectionChanged, this,
            &MNFindPlansDlgImpl::selectionChanged);
    connect(m_ui->m_list, &QTreeWidget::itemDoubleClicked, this, &MNFindPlansDlgImpl::accept);

    MNUserSettings *settings = userSettings();
    if (settings && !settings->fileLocking())
        m_ui->m_readOnlyCheckBox->hide();

    QComboBox *roots = m_ui->m_rootComboBox;
    if (!m_plansFolder.isEmpty())
        roots->addItem(QDir::toNativeSeparators(m_plansFolder));
    const QString documents = getDocumentsFolder();
    // Keeps the documents folder from appearing twice when plans were last opened from it. The
    // match takes the whole text and ignores case.
    if (roots->findText(documents, Qt::MatchFixedString) < 0)
        roots->addItem(documents);
    const QFileInfoList drives = QDir::drives();
    for (const QFileInfo &drive : drives)
        roots->addItem(QDir::toNativeSeparators(drive.absoluteFilePath()));
    m_ui->m_list->setColumnWidth(FoundNameColumn, 185);
    m_ui->m_list->setColumnWidth(FoundLocationColumn, 370);
    // Long names and paths keep both ends in sight; the whole is the tip.
    m_ui->m_list->setTextElideMode(Qt::ElideMiddle);
    // The folder box cannot cut in the middle: its tip holds the whole path.
    const auto showWholeRoot = [roots](const QString &text) { roots->setToolTip(text); };
    connect(roots, &QComboBox::currentTextChanged, this, showWholeRoot);
    connect(roots, &QComboBox::editTextChanged, this, showWholeRoot);

    if (backupsMode) {
        selectComboText(roots, settings ? settings->backupDir() : getBackupsFolder());
        types->setCurrentIndex(types->count() - 1);
        // Runs the whole search inside the constructor. find() sorts by name at its end, so the
        // sort by time has to come after it.
        find();
        m_ui->m_list->sortItems(FoundModifiedColumn, Qt::DescendingOrder);
    }

    // The box was filled before its signals were connected, so the tip for the first text is set
    // by hand.
    showWholeRoot(roots->currentText());
    adjustWidthToScreen();
    restoreDialogGeometry(this);
}

// The geometry is saved however the dialog was closed, while the widgets still exist.
MNFindPlansDlgImpl::~MNFindPlansDlgImpl()
{
    saveWidgetGeometry(this);
}

QString MNFindPlansDlgImpl::helpPage() const
{
    return QStringLiteral("Find_plan_files_window.htm");
}

QString MNFindPlansDlgImpl::selectedPath() const
{
    const QList<QTreeWidgetItem *> selected = m_ui->m_list->selectedItems();
    return selected.isEmpty() ? QString() : selected.constFirst()->text(FoundLocationColumn);
}

bool MNFindPlansDlgImpl::openReadOnly() const
{
    // A hidden box (file locking off) never asks for read-only.
    const QCheckBox *box = m_ui->m_readOnlyCheckBox;
    return !box->isHidden() && box->isChecked();
}

// Each line holds device, mount point and type, in that order: "tmpfs /run/user/1000 tmpfs rw 0 0"
// adds /run/user/1000. Lines with fewer than three fields are passed over, and an empty table
// still yields the four usual folders.
QStringList MNFindPlansDlgImpl::pseudoFileSystemFolders(const QByteArray &mountTable)
{
    QStringList folders = { QStringLiteral("/proc"), QStringLiteral("/sys"), QStringLiteral("/dev"),
                            QStringLiteral("/run") };
    const QList<QByteArray> lines = mountTable.split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 3 || !isPseudoFileSystemType(fields.at(2)))
            continue;
        const QString folder = QDir::cleanPath(decodeMountPoint(fields.at(1)));
        // The root is never skipped, whatever is mounted there.
        if (folder != QLatin1String("/") && !folders.contains(folder))
            folders.append(folder);
    }
    return folders;
}

void MNFindPlansDlgImpl::find()
{
    // The same button starts and stops, so a click during the walk comes back in here from inside
    // searchFolder().
    if (m_searching) {
        // The walk notices at its next folder.
        findFinished();
        return;
    }

    const QString text = m_ui->m_rootComboBox->currentText();
    const QFileInfo root(QDir::fromNativeSeparators(text));
    if (text.trimmed().isEmpty() || !root.isDir()) {
        showCriticalMessage(tr("Cannot find folder: %1").arg(text), tr("OK"));
        findFinished();
        return;
    }

    // Must be set before the walk starts, since searchFolder() returns at once when it is false.
    m_searching = true;
    m_acceptPending = false;
    m_folderCount = 0;
    m_visited.clear();
    QByteArray mounts;
    QFile mountFile(QStringLiteral("/proc/self/mounts"));
    // Where this file cannot be opened the table stays empty and only the usual folders are
    // skipped.
    if (mountFile.open(QIODevice::ReadOnly))
        mounts = mountFile.readAll();
    const QStringList skipped = pseudoFileSystemFolders(mounts);
    m_skippedFolders = QSet<QString>(skipped.cbegin(), skipped.cend());

    m_ui->m_findPushButton->setText(tr("Stop"));
    m_ui->m_list->clear();
    selectionChanged();
    // The walk lets events through, so these boxes are locked to keep showing what is being
    // searched. findFinished() unlocks them.
    m_ui->m_typeCombo->setEnabled(false);
    m_ui->m_rootComboBox->setEnabled(false);
    m_ui->m_browseButton->setEnabled(false);
    m_ui->m_includeSubFoldersCheckBox->setEnabled(false);

    // Events handled during the walk may delete the dialog. After searchFolder() returns, no
    // member may be touched until this pointer has been tested.
    const QPointer<MNFindPlansDlgImpl> self(this);
    {
        MNBusyCursor busy;
        // With sorting on, the list would be put in order again for each file added.
        m_ui->m_list->setSortingEnabled(false);
        const QString suffix = m_ui->m_typeCombo->currentData().toString();
        searchFolder(absoluteFolder(text), suffix, m_ui->m_includeSubFoldersCheckBox->isChecked());
        if (!self)
            return;
        // Reached after Stop as well, so a partial result is sorted too.
        m_ui->m_list->setSortingEnabled(true);
        m_ui->m_list->sortItems(FoundNameColumn, Qt::AscendingOrder);
    }
    findFinished();

    // reject() clears this flag, so a cancelled dialog does not go on to open a plan here.
    if (m_acceptPending) {
        m_acceptPending = false;
        accept();
    }
}

// Ends a search and restores the idle state. Clearing m_searching is what stops a running walk;
// calling this again, as find() does after a stop, only sets the same state once more.
void MNFindPlansDlgImpl::findFinished()
{
    m_searching = false;
    m_folderCount = 0;
    m_ui->m_findPushButton->setText(tr("Start"));
    m_ui->m_typeCombo->setEnabled(true);
    m_ui->m_rootComboBox->setEnabled(true);
    m_ui->m_browseButton->setEnabled(true);
    m_ui->m_includeSubFoldersCheckBox->setEnabled(true);
    // Names as wide as they are, up to 420 pixels; longer ones are cut in the
    // middle.
    QTreeWidget *list = m_ui->m_list;
    if (list->topLevelItemCount() > 0) {
        // sizeHintForColumn() is protected in QTreeView but public in QAbstractItemView, hence the
        // cast. A widest name of 100 pixels still gives 185, and one of 600 gives 420.
        const int widest =
                static_cast<const QAbstractItemView *>(list)->sizeHintForColumn(FoundNameColumn);
        list->setColumnWidth(FoundNameColumn, qBound(185, widest, 420));
    }
    selectionChanged();
}

// Goes depth first: the matches of a folder are listed before its subfolders are entered. It needs
// m_searching, m_visited and m_skippedFolders as find() sets them up.
void MNFindPlansDlgImpl::searchFolder(const QString &folder, const QString &suffix,
                                      bool includeSubFolders)
{
    // Clicks on Stop, Cancel or the close button arrive here.
    const QPointer<MNFindPlansDlgImpl> self(this);
    QCoreApplication::processEvents();
    // The pointer is tested first, because m_searching is gone with the dialog.
    if (!self || !m_searching)
        return;
    if (!markVisited(folder))
        return;

    const QDir dir(folder);
    // AllDirs lists folders whatever their names, so the pattern filters files only. It must fit
    // the whole name, so "*.mn" does not find "a.mnt", but it ignores case. Links are left out,
    // which keeps the walk from following one back up the tree.
    const QFileInfoList entries =
            dir.entryInfoList({ QStringLiteral("*.%1").arg(suffix) },
                              QDir::Files | QDir::AllDirs | QDir::NoSymLinks | QDir::NoDotAndDotDot,
                              QDir::Name | QDir::DirsLast);
    for (const QFileInfo &entry : entries) {
        // A folder named like a plan, such as "old.mn", is walked and not listed.
        if (!entry.isDir()) {
            addResult(entry.absoluteFilePath());
            continue;
        }
        if (!includeSubFolders || m_skippedFolders.contains(entry.absoluteFilePath()))
            continue;
        searchFolder(entry.absoluteFilePath(), suffix, true);
        // The nested call may have ended because of a stop or a deleted dialog, so each level
        // tests both before it goes on.
        if (!self || !m_searching)
            return;
    }

    // Counted only once a folder is finished with all below it, so the starting folder comes last
    // and a walk cut short leaves the open ones out.
    ++m_folderCount;
    m_ui->m_feedbackLabel->setText(tr("%1 folder(s) searched, %2 match(es) found.")
                                           .arg(m_folderCount)
                                           .arg(m_ui->m_list->topLevelItemCount()));
}

bool MNFindPlansDlgImpl::markVisited(const QString &folder)
{
#ifdef Q_OS_UNIX
    struct stat info;
    // A folder that cannot be examined is not held back; listing it then gives whatever it can.
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0)
        return true;
    // Inode numbers repeat between file systems, so only the pair with the device identifies a
    // folder.
    const std::pair<quint64, quint64> id(quint64(info.st_dev), quint64(info.st_ino));
    if (m_visited.contains(id))
        return false;
    m_visited.insert(id);
#else
    Q_UNUSED(folder);
#endif
    return true;
}

void MNFindPlansDlgImpl::addResult(const QString &path)
{
    const QFileInfo info(path);
    auto *item = new QTreeWidgetItem;
    item->setText(FoundNameColumn, info.fileName());
    item->setText(FoundLocationColumn, QDir::toNativeSeparators(path));
    item->setToolTip(FoundNameColumn, info.fileName());
    item->setToolTip(FoundLocationColumn, QDir::toNativeSeparators(path));
    // In this form the text sorts in time order.
    item->setText(FoundModifiedColumn,
                  info.lastModified().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    item->setIcon(FoundNameColumn, QIcon(QStringLiteral(":/pngs/app_logo_32.png")));
    // The list takes ownership of the item.
    m_ui->m_list->addTopLevelItem(item);
}

void MNFindPlansDlgImpl::selectionChanged()
{
    const bool selected = !m_ui->m_list->selectedItems().isEmpty();
    // No open while the walk is still on the stack; see accept().
    const bool canOpen = selected && !m_searching;
    QPushButton *ok = m_ui->m_buttonBox->button(QDialogButtonBox::Ok);
    ok->setEnabled(canOpen);
    // The default button takes Return: it opens the plan when one can be opened and works the
    // search button otherwise.
    if (canOpen) {
        ok->setDefault(true);
        ok->setFocus();
    } else {
        m_ui->m_findPushButton->setDefault(true);
        m_ui->m_findPushButton->setFocus();
    }
}

void MNFindPlansDlgImpl::browseDirs()
{
    const QString folder = QFileDialog::getExistingDirectory(
            this, tr("Select folder"), m_ui->m_rootComboBox->currentText(),
            fileDialogOptions(QFileDialog::ShowDirsOnly));
    // A cancelled dialog returns an empty string and leaves the box unchanged.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        selectComboText(m_ui->m_rootComboBox, QDir::toNativeSeparators(folder));
}

void MNFindPlansDlgImpl::accept()
{
    if (m_searching) {
        // A double-click or Return during the walk: opening now would replace
        // the plan and close the dialog under the walk. Stop it and open once
        // find() has unwound.
        m_acceptPending = true;
        findFinished();
        return;
    }

    const QString path = selectedPath();
    if (path.isEmpty()) {
        showCriticalMessage(tr("Please select a plan."), tr("OK"));
        return;
    }
    // The file may have been moved or deleted since the search listed it.
    if (!QFileInfo::exists(path)) {
        showCriticalMessage(tr("Can't open file: %1").arg(path), tr("OK"));
        return;
    }

    MNShellServices *main = shellServices();
    if (main && main->getDocument()->needsSaving()) {
        switch (showWarningMessage(tr("Save changes to this plan?"), tr("Save"), tr("Don't save"),
                                   tr("Cancel"))) {
        // The braces give the busy cursor a scope of its own, so the later labels do not jump over
        // its construction.
        case 0: {
            MNBusyCursor busy;
            // A save that fails or is given up keeps this dialog open, and the plan with its
            // changes is not replaced.
            if (!main->savePlan())
                return;
            break;
        }
        case 1:
            break;
        default:
            return;
        }
    }

    m_searching = false;
    // "/home/u/plans/a.mn" gives "/home/u/plans/"; a file in the root gives "/", which gets no
    // second separator.
    QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    m_plansFolder = folder;
    // Before the open, which may go on to save the plan under a new name.
    if (main) {
        main->setPlansFolder(folder);
        main->openPlanFile(path, openReadOnly(), true);
    }
    MNDialog::accept();
}

void MNFindPlansDlgImpl::reject()
{
    // Cleared along with the stop, because find() is still on the stack during a walk and looks at
    // this flag when it resumes.
    m_acceptPending = false;
    findFinished();
    MNDialog::reject();
}
