// The find plans dialog: the walk over a folder tree, stopping it, opening a
// file (never while the walk is still running), the backups mode and the
// folders a walk from the root leaves out.
#include "mnappinfo.h"
#include "mndocument.h"
#include "mnfindplansdlgimpl.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnplanfixture.h"
#include "mnshellfixture.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// Writes a small file and returns its native path, ready to compare with what the dialog shows.
// Missing parent folders are made first, so a name such as sub/deep/c.mn works. If the file can't
// be opened the result is an empty string. Without a valid time the file keeps the time of
// writing.
QString makeFile(const QDir &dir, const QString &name, const QDateTime &modified = QDateTime())
{
    const QString path = dir.filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write("<root/>\n");
    // Bytes still in the buffer would be written on closing and change the modification time
    // again, so they go out before the time is set.
    file.flush();
    if (modified.isValid())
        file.setFileTime(modified, QFileDevice::FileModificationTime);
    return QDir::toNativeSeparators(path);
}

// Reads one column from the top row down, in the order shown, so a comparison with the result
// checks the sorting as well as the matches.
QStringList foundColumn(const QTreeWidget *list, int foundColumn)
{
    QStringList texts;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        texts << list->topLevelItem(row)->text(foundColumn);
    return texts;
}

// Looks a widget up by object name and type. Callers use the result without a null test, so name
// and T must both fit a widget of the dialog.
template<typename T> T *child(const QObject &dialog, const char *name)
{
    return dialog.findChild<T *>(QLatin1String(name));
}

// Fills in the search fields and clicks the find button. The type is an index into the combo box:
// 0 for plans, 1 for templates, 2 for backups. The walk runs inside click(), so callers can read
// the results as soon as this returns, and handlers that must act during the walk have to be
// connected before the call.
void startSearch(MNFindPlansDlgImpl &dialog, const QString &folder, int type, bool subFolders)
{
    child<QComboBox>(dialog, "m_typeCombo")->setCurrentIndex(type);
    // Set as edit text, because a temporary folder is not among the combo box's items.
    child<QComboBox>(dialog, "m_rootComboBox")->setEditText(QDir::toNativeSeparators(folder));
    child<QCheckBox>(dialog, "m_includeSubFoldersCheckBox")->setChecked(subFolders);
    child<QPushButton>(dialog, "m_findPushButton")->click();
}

// True only if every sign of the resting state is there. A negated call would not prove that a
// search is on, since one differing part is enough to make it false; stopKeepsWhatWasFound
// therefore checks the parts one by one.
bool isIdle(const MNFindPlansDlgImpl &dialog)
{
    return !dialog.isSearching()
            && child<QPushButton>(dialog, "m_findPushButton")->text() == QLatin1String("Start")
            && child<QComboBox>(dialog, "m_typeCombo")->isEnabled()
            && child<QComboBox>(dialog, "m_rootComboBox")->isEnabled()
            && child<QPushButton>(dialog, "m_browseButton")->isEnabled()
            && child<QCheckBox>(dialog, "m_includeSubFoldersCheckBox")->isEnabled();
}

QPushButton *okButton(const MNFindPlansDlgImpl &dialog)
{
    return child<QDialogButtonBox>(dialog, "m_buttonBox")->button(QDialogButtonBox::Ok);
}

} // namespace

// Drives the find plans dialog through its widgets, against files made in a temporary folder, and
// compares the list, the labels and the recorded messages. Each test builds its files and settings
// first, then the dialog, then starts a search, except in backups mode, where the dialog searches
// by itself. Tests that act in the middle of a walk hook the list model's rowsInserted signal and
// queue their action, which the walk delivers when it lets events through. Fixture and folder are
// shared members, renewed around every test.
class tst_FindPlansDlg : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startState();
    void search_data();
    void search();
    void missingFolder();
    void stopKeepsWhatWasFound();
    void openDuringSearchWaitsForTheWalk();
    void openChecks();
    void saveQuestion_data();
    void saveQuestion();
    void readOnlyBox_data();
    void readOnlyBox();
    void backupsMode();
    void longBackupNamesStayReadable();
    void pseudoFileSystems();

private:
    std::unique_ptr<MNShellFixture> m_shell;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Qt Test runs this before each test function and each data row, so settings, messages and files
// from one row can't reach the next.
void tst_FindPlansDlg::init()
{
    m_shell = std::make_unique<MNShellFixture>();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Takes things down in the reverse order of init(). The dialogs are locals of the tests and are
// already gone by now.
void tst_FindPlansDlg::cleanup()
{
    m_dir.reset();
    m_shell.reset();
}

void tst_FindPlansDlg::startState()
{
    const QString plans = QDir::toNativeSeparators(m_dir->path() + QStringLiteral("/plans/"));
    MNFindPlansDlgImpl dialog(nullptr, false, plans);

    auto *types = child<QComboBox>(dialog, "m_typeCombo");
    QCOMPARE(types->count(), 3);
    QCOMPARE(types->itemText(0), QStringLiteral("Plans (*.mn)"));
    QCOMPARE(types->itemData(2).toString(), QStringLiteral("mnb"));

    // The plans folder, the product folder in the documents, then the root.
    auto *roots = child<QComboBox>(dialog, "m_rootComboBox");
    QCOMPARE(roots->count(), 3);
    QCOMPARE(roots->itemText(0), plans);
    QCOMPARE(roots->itemText(1), getDocumentsFolder());
    QCOMPARE(roots->itemText(2), QStringLiteral("/"));

    QVERIFY(isIdle(dialog));
    QVERIFY(!okButton(dialog)->isEnabled());
    QVERIFY(child<QPushButton>(dialog, "m_findPushButton")->isDefault());
    QVERIFY(child<QCheckBox>(dialog, "m_includeSubFoldersCheckBox")->isChecked());
    QCOMPARE(dialog.helpTopic(), QStringLiteral("Find_plan_files_window.htm"));

    // A plans folder naming the documents folder, in any case, is listed once.
    MNFindPlansDlgImpl plain(nullptr, false, getDocumentsFolder().toUpper());
    // Only two entries are left, that one folder and the root, against three above.
    QCOMPARE(child<QComboBox>(plain, "m_rootComboBox")->count(), 2);
}

void tst_FindPlansDlg::search_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("subFolders");
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<int>("folders");

    // The four folders are the root, sub, sub/deep and other. Folders count whether or not they
    // hold a match, so the templates row also expects 4 although its one file lies in the root.
    QTest::newRow("plans, all folders")
            << 0 << true << QStringList { "a.mn", "b.mn", "c.mn", "d.mn" } << 4;
    // Without subfolders a.mn in sub and c.mn in sub/deep drop out, and only the root is counted.
    QTest::newRow("plans, one folder") << 0 << false << QStringList { "b.mn", "d.mn" } << 1;
    QTest::newRow("templates") << 1 << true << QStringList { "t.mnt" } << 4;
    QTest::newRow("backups") << 2 << true << QStringList { "x.mnb", "y.mnb" } << 4;
}

void tst_FindPlansDlg::search()
{
    QFETCH(int, type);
    QFETCH(bool, subFolders);
    QFETCH(QStringList, found);
    QFETCH(int, folders);

    const QDir root(m_dir->path());
    // Made out of alphabetical order, d before b, so that the sorted list expected can't come from
    // the order of creation.
    makeFile(root, QStringLiteral("d.mn"));
    makeFile(root, QStringLiteral("b.mn"));
    makeFile(root, QStringLiteral("t.mnt"));
    makeFile(root, QStringLiteral("x.mnb"));
    makeFile(root, QStringLiteral("notes.txt"));
    makeFile(root, QStringLiteral("sub/a.mn"));
    makeFile(root, QStringLiteral("sub/deep/c.mn"));
    makeFile(root, QStringLiteral("other/y.mnb"));
    // Links are never followed: neither a folder linking back up the tree
    // nor a link to a plan adds anything.
    QVERIFY(QFile::link(root.path(), root.filePath(QStringLiteral("sub/loop"))));
    // The name link.mn fits the plans filter, so only its being a link can keep it out.
    QVERIFY(QFile::link(root.filePath(QStringLiteral("b.mn")),
                        root.filePath(QStringLiteral("link.mn"))));

    MNFindPlansDlgImpl dialog(nullptr, false);
    startSearch(dialog, root.path(), type, subFolders);

    QVERIFY(isIdle(dialog));
    auto *list = child<QTreeWidget>(dialog, "m_list");
    QCOMPARE(foundColumn(list, 0), found);
    // Column 0 holds the file name, column 1 the absolute path and column 2 the modification time
    // to the second.
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = list->topLevelItem(row);
        const QFileInfo info(item->text(1));
        QVERIFY2(info.isFile() && info.isAbsolute(), qPrintable(item->text(1)));
        QCOMPARE(info.fileName(), item->text(0));
        QVERIFY(!item->text(1).contains(QLatin1String("loop")));
        QCOMPARE(item->text(2),
                 info.lastModified().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    }
    QCOMPARE(child<QLabel>(dialog, "m_feedbackLabel")->text(),
             QStringLiteral("%1 folder(s) searched, %2 match(es) found.")
                     .arg(folders)
                     .arg(found.size()));
    QVERIFY(m_shell->messages().withButtons().isEmpty());
}

// The folder is never created, so the search has to end with one message and an empty list, and
// the dialog must be ready for another try. The recorded text is the message followed by its
// button labels, separated by bars.
void tst_FindPlansDlg::missingFolder()
{
    MNFindPlansDlgImpl dialog(nullptr, false);
    const QString missing = QDir::toNativeSeparators(m_dir->path() + QStringLiteral("/missing"));
    startSearch(dialog, missing, 0, true);

    QCOMPARE(m_shell->messages().withButtons(),
             QStringList { QStringLiteral("Cannot find folder: %1|OK").arg(missing) });
    QVERIFY(isIdle(dialog));
    QCOMPARE(child<QTreeWidget>(dialog, "m_list")->topLevelItemCount(), 0);
}

void tst_FindPlansDlg::stopKeepsWhatWasFound()
{
    const QDir root(m_dir->path());
    makeFile(root, QStringLiteral("top2.mn"));
    makeFile(root, QStringLiteral("top1.mn"));
    // These folders leave the walk something to do after the first match. An inner.mn in the list
    // would show that the walk went on past the stop.
    for (const char *folder : { "f1", "f2", "f3" })
        makeFile(root, QStringLiteral("%1/inner.mn").arg(QLatin1String(folder)));

    MNFindPlansDlgImpl dialog(nullptr, false);
    auto *list = child<QTreeWidget>(dialog, "m_list");
    auto *findButton = child<QPushButton>(dialog, "m_findPushButton");

    // At the first match, look at the searching state and click Stop; the
    // click is handled when the walk lets events through at its next folder.
    bool checked = false;
    // Runs inside the walk, during the insertion of a row. A failing QVERIFY leaves only this
    // lambda, though the test is still marked as failed.
    connect(list->model(), &QAbstractItemModel::rowsInserted, this, [&] {
        // Two files match in the root, so this runs at least twice. A second queued click could
        // find the button back at Start and begin a new search.
        if (checked)
            return;
        checked = true;
        QVERIFY(dialog.isSearching());
        QCOMPARE(findButton->text(), QStringLiteral("Stop"));
        QVERIFY(!child<QComboBox>(dialog, "m_typeCombo")->isEnabled());
        QVERIFY(!child<QComboBox>(dialog, "m_rootComboBox")->isEnabled());
        QVERIFY(!child<QPushButton>(dialog, "m_browseButton")->isEnabled());
        QVERIFY(!child<QCheckBox>(dialog, "m_includeSubFoldersCheckBox")->isEnabled());
        // A selection made during the walk does not enable OK.
        list->setCurrentItem(list->topLevelItem(0));
        QVERIFY(!okButton(dialog)->isEnabled());
        QMetaObject::invokeMethod(
                findButton, [findButton] { findButton->click(); }, Qt::QueuedConnection);
    });
    startSearch(dialog, root.path(), 0, true);

    // Without this the test could pass with the handler never called and none of its checks made.
    QVERIFY(checked);
    QVERIFY(isIdle(dialog));
    // The files of the first folder were listed before the walk went deeper.
    QCOMPARE(foundColumn(list, 0), (QStringList { "top1.mn", "top2.mn" }));
    list->setCurrentItem(list->topLevelItem(0));
    QVERIFY(okButton(dialog)->isEnabled());
}

// Queues a double-click at the first match and expects the dialog to end the walk, and only then
// accept. The root holds one plan, so a list of one row at the end shows that the walk stopped
// before it listed a file from f1, f2 or f3.
void tst_FindPlansDlg::openDuringSearchWaitsForTheWalk()
{
    const QDir root(m_dir->path());
    const QString plan = makeFile(root, QStringLiteral("top.mn"));
    for (const char *folder : { "f1", "f2", "f3" })
        makeFile(root, QStringLiteral("%1/inner.mn").arg(QLatin1String(folder)));

    MNFindPlansDlgImpl dialog(nullptr, false);
    auto *list = child<QTreeWidget>(dialog, "m_list");
    bool walkRunning = true;
    bool acceptedAfterWalk = false;
    // The state has to be caught at the moment of the signal: once startSearch() has returned the
    // dialog is idle in any case, and a too early accept could no longer be seen.
    connect(&dialog, &QDialog::accepted, this, [&] {
        // Sorting is switched back on only once the walk has returned.
        acceptedAfterWalk = !dialog.isSearching() && list->isSortingEnabled();
    });
    connect(list->model(), &QAbstractItemModel::rowsInserted, this, [&] {
        if (!walkRunning)
            return;
        // Set at the first match, while the walk still goes on; the flag just keeps the handler
        // from queuing a second double-click.
        walkRunning = false;
        list->setCurrentItem(list->topLevelItem(0));
        // A double-click on the row, delivered while the walk lets events
        // through.
        QMetaObject::invokeMethod(
                list, [list] { emit list->itemDoubleClicked(list->topLevelItem(0), 0); },
                Qt::QueuedConnection);
    });
    startSearch(dialog, root.path(), 0, true);

    QVERIFY(!walkRunning);
    QVERIFY(acceptedAfterWalk);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.selectedPath(), plan);
    QCOMPARE(list->topLevelItemCount(), 1);
    QVERIFY(isIdle(dialog));
    QVERIFY(m_shell->messages().withButtons().isEmpty());
}

// Tries to open three times on one dialog: with nothing selected, with a file deleted since the
// search, and with a file that exists. Only the last may accept. The messages are cleared in
// between, so each comparison sees just its own step.
void tst_FindPlansDlg::openChecks()
{
    const QDir root(m_dir->path());
    const QString plan = makeFile(root, QStringLiteral("plan.mn"));
    const QString gone = makeFile(root, QStringLiteral("gone.mn"));
    MNFindPlansDlgImpl dialog(nullptr, false);
    bool accepted = false;
    connect(&dialog, &QDialog::accepted, this, [&accepted] { accepted = true; });
    startSearch(dialog, root.path(), 0, false);
    auto *list = child<QTreeWidget>(dialog, "m_list");
    QCOMPARE(list->topLevelItemCount(), 2);

    // Called directly, because OK starts out disabled and a click on a disabled button does
    // nothing.
    dialog.accept();
    QCOMPARE(m_shell->messages().withButtons(),
             QStringList { QStringLiteral("Please select a plan.|OK") });
    QVERIFY(!accepted);

    m_shell->messages().clear();
    // Deleted after the walk, so its row is still in the list and the missing file can only be
    // noticed on opening.
    QVERIFY(QFile::remove(gone));
    // The rows are sorted by name: gone.mn is row 0 and plan.mn row 1.
    list->setCurrentItem(list->topLevelItem(0));
    QCOMPARE(dialog.selectedPath(), gone);
    QVERIFY(okButton(dialog)->isDefault());
    okButton(dialog)->click();
    QCOMPARE(m_shell->messages().withButtons(),
             QStringList { QStringLiteral("Can't open file: %1|OK").arg(gone) });
    QVERIFY(!accepted);

    m_shell->messages().clear();
    list->setCurrentItem(list->topLevelItem(1));
    okButton(dialog)->click();
    QVERIFY(m_shell->messages().withButtons().isEmpty());
    QVERIFY(accepted);
    QCOMPARE(dialog.selectedPath(), plan);
    // The search was started without a closing separator; the folder reported back has one.
    QCOMPARE(dialog.plansFolder(), QDir::toNativeSeparators(root.path() + QLatin1Char('/')));
}

void tst_FindPlansDlg::saveQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("accepted");

    // The answer is the button's position counted from 0 in Save, Don't save, Cancel, so 1 goes on
    // without saving and 2 keeps the dialog open.
    QTest::newRow("don't save") << 1 << true;
    QTest::newRow("cancel") << 2 << false;
}

// Here the dialog gets a main window whose plan has unsaved changes, so opening another plan must
// ask first. The other tests pass no window and expect no such question.
void tst_FindPlansDlg::saveQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, accepted);

    MNMainWinImpl window;
    buildSmallPlan(*window.getDocument(), false);
    markPlanChanged(window.getDocument());
    // Makes sure the plan really counts as changed; otherwise no question would be due.
    QVERIFY(window.getDocument()->needsSaving());
    const QDir root(m_dir->path());
    makeFile(root, QStringLiteral("plan.mn"));

    MNFindPlansDlgImpl dialog(&window, false);
    startSearch(dialog, root.path(), 0, false);
    auto *list = child<QTreeWidget>(dialog, "m_list");
    list->setCurrentItem(list->topLevelItem(0));
    m_shell->messages().answerWithButton(answer);
    // Empties the record of messages; the answer chosen above has to outlast this call for the two
    // rows to end differently.
    m_shell->messages().clear();
    dialog.accept();

    // With no message recorded value(0) gives an empty string, so the comparison fails cleanly
    // instead of reading past the end of the list.
    QCOMPARE(m_shell->messages().withButtons().value(0),
             QStringLiteral("Save changes to this plan?|Save|Don't save|Cancel"));
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
}

void tst_FindPlansDlg::readOnlyBox_data()
{
    QTest::addColumn<bool>("locking");
    QTest::addColumn<bool>("readOnly");

    QTest::newRow("locking on") << true << true;
    QTest::newRow("locking off") << false << false;
}

void tst_FindPlansDlg::readOnlyBox()
{
    QFETCH(bool, locking);
    QFETCH(bool, readOnly);

    // Set before the dialog is built, so that it is already in force when the box is first looked
    // at.
    m_shell->settings()->setFileLocking(locking);
    MNFindPlansDlgImpl dialog(nullptr, false);
    auto *box = child<QCheckBox>(dialog, "m_readOnlyCheckBox");
    QVERIFY(!box->isChecked());
    // The dialog is never shown, so isVisible() would be false in both rows; isHidden() tells
    // whether the box itself was hidden.
    QCOMPARE(box->isHidden(), !locking);
    // A hidden box can still be ticked from code. With locking off openReadOnly() must return
    // false all the same.
    box->setChecked(true);
    QCOMPARE(dialog.openReadOnly(), readOnly);
}

void tst_FindPlansDlg::backupsMode()
{
    const QDir backups(m_dir->path() + QStringLiteral("/my backups"));
    const QDateTime now = QDateTime::currentDateTime();
    // By name a_old would come first, by time it comes last. The ages of one minute, one day and
    // three days give the expected order b_new, c_mid, a_old.
    makeFile(backups, QStringLiteral("a_old.mnb"), now.addDays(-3));
    makeFile(backups, QStringLiteral("b_new.mnb"), now.addSecs(-60));
    makeFile(backups, QStringLiteral("c_mid.mnb"), now.addDays(-1));
    // The newest file of all, but a plan: it would head the list if the type were not limited to
    // backups.
    makeFile(backups, QStringLiteral("plan.mn"), now);
    const QString folder = QDir::toNativeSeparators(backups.path() + QLatin1Char('/'));
    m_shell->settings()->setBackupDir(folder);

    // No search is started from here on: the dialog fills its list while it is being built, so the
    // files and the backup folder must be in place by now.
    MNFindPlansDlgImpl dialog(nullptr, true);
    QCOMPARE(child<QComboBox>(dialog, "m_typeCombo")->currentIndex(), 2);
    // Not among the items, so shown as the edit text.
    QCOMPARE(child<QComboBox>(dialog, "m_rootComboBox")->currentText(), folder);
    QVERIFY(isIdle(dialog));
    QCOMPARE(foundColumn(child<QTreeWidget>(dialog, "m_list"), 0),
             (QStringList { "b_new.mnb", "c_mid.mnb", "a_old.mnb" }));
}

// The backup folder's path and the backups' names are long: none is cut off
// at its end, and each can be read whole.
void tst_FindPlansDlg::longBackupNamesStayReadable()
{
    const QDir backups(m_dir->path()
                       + QStringLiteral("/Wedding of Ann and Bob/Backups kept by Mensaro for the "
                                        "summer party"));
    const QString name =
            QStringLiteral("Wedding of Ann and Bob - seating plan, final version_2026-06-20.mnb");
    const QString file = makeFile(backups, name, QDateTime::currentDateTime());
    const QString folder = QDir::toNativeSeparators(backups.path() + QLatin1Char('/'));
    m_shell->settings()->setBackupDir(folder);

    MNFindPlansDlgImpl dialog(nullptr, true);
    // Shown for real, so that the column width comes from a finished layout.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(isIdle(dialog));
    auto *roots = child<QComboBox>(dialog, "m_rootComboBox");
    QCOMPARE(roots->currentText(), folder);
    QCOMPARE(roots->toolTip(), folder);
    auto *list = child<QTreeWidget>(dialog, "m_list");
    QCOMPARE(list->textElideMode(), Qt::ElideMiddle);
    QCOMPARE(list->topLevelItemCount(), 1);
    const QTreeWidgetItem *item = list->topLevelItem(0);
    QCOMPARE(item->toolTip(0), name);
    QCOMPARE(item->toolTip(1), QDir::toNativeSeparators(file));
    // Widened for the name, up to 420 pixels; beyond that cut in the middle.
    const int wanted = static_cast<const QAbstractItemView *>(list)->sizeHintForColumn(0);
    // A name needing 300 pixels must get at least 300, one needing 700 at least 420.
    QVERIFY2(list->columnWidth(0) >= qMin(wanted, 420),
             qPrintable(QString::number(list->columnWidth(0))));
    QVERIFY(list->columnWidth(0) > 185);
}

void tst_FindPlansDlg::pseudoFileSystems()
{
    // A mount table with device, folder and type at the start of each line. Such tables write a
    // space in a folder name as the octal code 040, so the result must hold the decoded /mnt/ram
    // disk. The last line has no folder field and must do no harm.
    const QByteArray mounts = "/dev/sda1 / ext4 rw,relatime 0 0\n"
                              "proc /proc proc rw,nosuid 0 0\n"
                              "tmpfs /run/user/1000 tmpfs rw 0 0\n"
                              "tmpfs /mnt/ram\\040disk tmpfs rw 0 0\n"
                              "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
                              "/dev/sdb1 /media/usb\\040stick vfat rw 0 0\n"
                              "server:/export /mnt/share nfs4 rw 0 0\n"
                              "garbage\n";
    const QStringList skipped = MNFindPlansDlgImpl::pseudoFileSystemFolders(mounts);
    // Neither /sys nor /dev nor /run is a mount point of its own in this table, so they have to
    // come from the fixed list. The other folders here, apart from /proc, can only come from the
    // table.
    for (const char *folder :
         { "/proc", "/sys", "/dev", "/run", "/run/user/1000", "/mnt/ram disk", "/sys/fs/cgroup" })
        QVERIFY2(skipped.contains(QLatin1String(folder)), folder);
    // Disks, sticks and network shares hold real files and must stay in the walk, even with a
    // space in the name.
    for (const char *folder : { "/", "/media/usb stick", "/mnt/share" })
        QVERIFY2(!skipped.contains(QLatin1String(folder)), folder);

    // Without a table the usual places are still left out.
    QCOMPARE(MNFindPlansDlgImpl::pseudoFileSystemFolders(QByteArray()),
             (QStringList { "/proc", "/sys", "/dev", "/run" }));
}

MN_TEST_MAIN(tst_FindPlansDlg)
#include "tst_findplansdlg.moc"
