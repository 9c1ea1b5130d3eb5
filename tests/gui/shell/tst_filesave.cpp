// Save, Save As and Save As Template from the main window, the backups that
// go with them and the view state written with the plan.
#include "mnbackups.h"
#include "mnbugprecrashdlgimpl.h"
#include "mnconfigurablewarningdlgimpl.h"
#include "mndocument.h"
#include "mnguest.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnpanetabs.h"
#include "mnplanfixture.h"
#include "mnplanlock.h"
#include "mnplanreader.h"
#include "mnshellfixture.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mnviewsettings.h"
#include "mntestmain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QLockFile>
#include <QRegularExpression>
#include <QSettings>
#include <QtTest>

#include <memory>

namespace {

// A file that cannot be opened reads as empty bytes, just like a file of length zero. Comparisons
// of a plan before and after a refused save rest on the plan having been written first.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads the plan into a throwaway document and keeps just the view settings that come with it. The
// two flags are outputs readPlanFile asks for and are ignored here. A non-zero result is a
// failure: it is logged and the settings are returned as they stand, so the caller's comparisons
// are left to fail.
MNViewSettings readViewState(const QString &path)
{
    MNDocument doc;
    MNViewSettings vs;
    bool differentVersion = false;
    bool alignment = false;
    if (readPlanFile(doc, path, vs, differentVersion, alignment) != 0)
        qWarning("cannot read %s", qPrintable(path));
    return vs;
}

} // namespace

// Qt Test runs init() and cleanup() around each test, and around each row of a test with a _data
// function. A test sets its settings, calls startWindow(), puts the name the save dialog shall
// return in m_answerName and saves. It then reads m_proposals, m_warnings and the fixture's
// messages to see what the user would have been asked or told.
class tst_FileSave : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void neverSavedPlanProposesPlanInPlansFolder_data();
    void neverSavedPlanProposesPlanInPlansFolder();
    void templateProposedBesideThePlan();
    void cancelledOrRefusedSaveAs_data();
    void cancelledOrRefusedSaveAs();
    void readOnlyPlanSavedElsewhereTakesTheLock();
    void planLockedElsewhereIsNotSavedOver();
    void writerFailureMessage_data();
    void writerFailureMessage();
    void planPastTheReadersLimitsIsNotWritten();
    void halfOfACharacterPairIsSaidAfterSave();
    void reminderOnTenthSave_data();
    void reminderOnTenthSave();

    void backupAfterEverySave();
    void noBackupWhenSwitchedOff();
    void autoSaveBacksUpOnlyChanges();
    void failingBackupReportedOnce();

    void viewStateRestoredAndKept();
    void saveAfterAFailedCommandAsksFirst();
    void saveAsListsThePlanOnDiskAtOnce();

    void undoAfterSaveAs_data();
    void undoAfterSaveAs();

private:
    // Left to the tests rather than called from init(), so that a test can change settings such as
    // file locking or the backup folder before the window exists.
    void startWindow();
    QString path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }

    // One folder serves the whole run; cleanup() empties it between tests. Declared first, so it
    // is destroyed last, after the window and the fixture.
    QTemporaryDir m_dir;
    // Declared before the window, so that the window is destroyed first here too, in the same
    // order as in cleanup().
    std::unique_ptr<MNShellFixture> m_shell;
    std::unique_ptr<MNMainWinImpl> m_window;
    // One entry for each save dialog asked for, as proposed path, a bar and the filter. Comparing
    // the whole list therefore also checks how many dialogs there were.
    QStringList m_proposals;
    // What the save dialog returns, until a test changes it. An empty name stands for a cancelled
    // dialog.
    QString m_answerName;
    QStringList m_warnings;
};

void tst_FileSave::init()
{
    m_shell = std::make_unique<MNShellFixture>();
    // None of the three folder levels exists yet, so a backup can only succeed if the missing
    // folders are made on the way.
    m_shell->settings()->setBackupDir(path(QStringLiteral("backups/of/plans")));
    m_proposals.clear();
    m_warnings.clear();
    m_answerName.clear();
    // The hook and the dialog runner below capture this object and write to its lists. They are
    // set again for each test, after the lists and the answer are cleared, so nothing recorded by
    // one test counts in the next.
    setConfigurableWarningTestHook([this](MNConfigurableWarningDlgImpl &warning) {
        m_warnings << warning.messageLabel()->text();
        return 0;
    });
    MNMainWinImpl::setSaveFileDialogRunner(
            [this](QWidget *, const QString &proposal, const QString &filter) {
                m_proposals << proposal + QLatin1Char('|') + filter;
                return m_answerName;
            });
}

void tst_FileSave::cleanup()
{
    // The window goes before the shell fixture it was started under, and both go before the folder
    // that holds their files.
    m_window.reset();
    m_shell.reset();
    // Each test starts in an empty folder.
    QDir dir(m_dir.path());
    // This removes the folder itself, not just what is in it. The next test uses the same path
    // through m_dir, so the folder has to be made again.
    dir.removeRecursively();
    QVERIFY(QDir().mkpath(m_dir.path()));
}

void tst_FileSave::startWindow()
{
    m_window = std::make_unique<MNMainWinImpl>();
    m_window->initialise();
    // A plan without a path has no folder of its own, so this is where the first save proposes to
    // put it.
    m_window->setPlansFolder(m_dir.path());
    // The document is filled directly, behind the window's back, so the history has to be reset
    // afterwards and the plan marked as changed. Without the mark, the checks that a refused save
    // leaves needsSaving() true would have nothing to show.
    buildSmallPlan(*m_window->getDocument());
    // The plan as built is where the history starts; it was never saved.
    m_window->resetHistory();
    markPlanChanged(m_window->getDocument());
}

void tst_FileSave::neverSavedPlanProposesPlanInPlansFolder_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");

    // The suffix is added only when the typed name has none: "party" becomes "party.mn", while
    // "party.xml" is written under that very name.
    QTest::newRow("without suffix") << "party"
                                    << "party.mn";
    QTest::newRow("with suffix") << "party.mn"
                                 << "party.mn";
    QTest::newRow("other suffix kept") << "party.xml"
                                       << "party.xml";
}

void tst_FileSave::neverSavedPlanProposesPlanInPlansFolder()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);

    startWindow();
    m_answerName = path(typed);
    m_window->fileSave();

    // One entry is expected, so this checks the proposed name, the filter and that the dialog was
    // asked for just once.
    QCOMPARE(m_proposals,
             QStringList(QDir::toNativeSeparators(path(QStringLiteral("plan.mn")))
                         + QStringLiteral("|Mensaro (*.mn)")));
    QVERIFY2(m_shell->messages().texts().isEmpty(),
             qPrintable(m_shell->messages().texts().join(QLatin1Char('\n'))));
    MNDocument *doc = m_window->getDocument();
    QCOMPARE(doc->path(), path(written));
    QVERIFY(!doc->needsSaving());
    QVERIFY(QFileInfo(path(written)).size() > 0);
    // Saving under a new name also takes the lock for that file, so the lock has to follow the
    // path of the document.
    QCOMPARE(m_window->lockedPlanFile(), path(written));
    // value(0) gives an empty string for an empty list, so a missing entry fails the comparison
    // instead of stopping the program.
    QCOMPARE(QFileInfo(m_shell->settings()->recentFiles().value(0)).fileName(), written);
    QVERIFY(m_window->windowTitle().contains(written));

    // The next save needs no name.
    m_proposals.clear();
    QVERIFY(m_window->savePlan());
    QVERIFY(m_proposals.isEmpty());
}

void tst_FileSave::templateProposedBesideThePlan()
{
    startWindow();
    // The first save gives the plan a path. The template proposal is built from that path:
    // "party.mn" becomes "party.mnt" in the same folder.
    m_answerName = path(QStringLiteral("party.mn"));
    QVERIFY(m_window->savePlan());

    m_proposals.clear();
    // Typed without a suffix, so the template save has to add its own, .mnt rather than .mn.
    m_answerName = path(QStringLiteral("party"));
    m_window->fileSaveAsTemplate();
    QCOMPARE(m_proposals,
             QStringList(path(QStringLiteral("party.mnt"))
                         + QStringLiteral("|Mensaro template (*.mnt)")));
    QVERIFY(QFile::exists(path(QStringLiteral("party.mnt"))));
    // The open plan is now the template.
    QCOMPARE(m_window->getDocument()->path(), path(QStringLiteral("party.mnt")));
    QCOMPARE(m_window->lockedPlanFile(), path(QStringLiteral("party.mnt")));
}

void tst_FileSave::cancelledOrRefusedSaveAs_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("message");

    QTest::newRow("cancelled") << QString() << QString();
    // The %1 is filled in by the test, because the path of the temporary folder differs from run
    // to run.
    QTest::newRow("missing folder") << "nowhere/party.mn"
                                    << "Folder '%1' does not exist.";
}

void tst_FileSave::cancelledOrRefusedSaveAs()
{
    QFETCH(QString, answer);
    QFETCH(QString, message);

    startWindow();
    // path() of an empty name would give the folder itself, which is not a cancelled dialog, so
    // the empty answer is passed on as it is.
    m_answerName = answer.isEmpty() ? QString() : path(answer);
    QVERIFY(!m_window->savePlan());

    const QStringList expected = message.isEmpty()
            ? QStringList()
            : QStringList(message.arg(path(QStringLiteral("nowhere"))));
    QCOMPARE(m_shell->messages().texts(), expected);
    QVERIFY(m_window->getDocument()->path().isEmpty());
    QVERIFY(m_window->getDocument()->needsSaving());
    // Counts plain files only. An empty list shows that the refused save left no half-written plan
    // behind.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList());
}

void tst_FileSave::readOnlyPlanSavedElsewhereTakesTheLock()
{
    startWindow();
    m_answerName = path(QStringLiteral("party.mn"));
    QVERIFY(m_window->savePlan());
    const QByteArray saved = contents(path(QStringLiteral("party.mn")));

    // Opened again in the same window, this time read-only. That gives up the lock taken by the
    // save above, as the next two checks show.
    QVERIFY(m_window->openPlanFile(path(QStringLiteral("party.mn")), true, true));
    QVERIFY(m_window->isReadOnly());
    QVERIFY(m_window->lockedPlanFile().isEmpty());

    m_shell->messages().clear();
    // The answer is still "party.mn" from the first save, so Save As is pointed at the very file
    // that is open read-only and has to refuse it.
    QVERIFY(!m_window->saveAs(false));
    QCOMPARE(m_shell->messages().texts(),
             QStringList(QStringLiteral("You have opened this file as read-only.\n"
                                        "Save to a different file.")));
    QCOMPARE(contents(path(QStringLiteral("party.mn"))), saved);
    QVERIFY(m_window->isReadOnly());

    m_shell->messages().clear();
    // Under a different name the save is allowed. It ends the read-only state, and the window now
    // holds the lock on the copy.
    m_answerName = path(QStringLiteral("copy.mn"));
    QVERIFY(m_window->saveAs(false));
    QVERIFY(m_shell->messages().texts().isEmpty());
    QVERIFY(!m_window->isReadOnly());
    QCOMPARE(m_window->getDocument()->path(), path(QStringLiteral("copy.mn")));
    QCOMPARE(m_window->lockedPlanFile(), path(QStringLiteral("copy.mn")));
    QVERIFY(!m_window->windowTitle().contains(QStringLiteral("read-only")));
}

void tst_FileSave::planLockedElsewhereIsNotSavedOver()
{
    startWindow();
    m_answerName = path(QStringLiteral("mine.mn"));
    QVERIFY(m_window->savePlan());

    // Another instance holds the plan the user wants to save over.
    QFile::copy(path(QStringLiteral("mine.mn")), path(QStringLiteral("theirs.mn")));
    const QByteArray theirs = contents(path(QStringLiteral("theirs.mn")));
    // A lock on the path MNPlanLock itself uses plays the other instance. tryLock(0) does not
    // wait. The lock is held until this object goes out of scope at the end of the test, so it
    // covers the save below.
    QLockFile other(MNPlanLock::lockFilePath(path(QStringLiteral("theirs.mn"))));
    QVERIFY(other.tryLock(0));

    m_shell->messages().clear();
    m_answerName = path(QStringLiteral("theirs.mn"));
    // The save above left the plan without changes. Marked again, it lets the last check show that
    // the refused save did not count as a save.
    markPlanChanged(m_window->getDocument());
    QVERIFY(!m_window->saveAs(false));
    QCOMPARE(m_shell->messages().texts(),
             QStringList(QStringLiteral("Cannot open '%1' to write.\nYou may have insufficient "
                                        "access, it may be read-only or it may be open in "
                                        "another application.")
                                 .arg(path(QStringLiteral("theirs.mn")))));
    QCOMPARE(contents(path(QStringLiteral("theirs.mn"))), theirs);
    // The open plan keeps its name and its lock.
    QCOMPARE(m_window->getDocument()->path(), path(QStringLiteral("mine.mn")));
    QCOMPARE(m_window->lockedPlanFile(), path(QStringLiteral("mine.mn")));
    QVERIFY(m_window->getDocument()->needsSaving());
}

void tst_FileSave::writerFailureMessage_data()
{
    QTest::addColumn<bool>("locking");
    QTest::addColumn<QString>("inside");

    // The advice depends on the setting: with locking off, the message also names a lock by
    // another program as a possible cause.
    QTest::newRow("locking on") << true << "may be read-only. Or";
    QTest::newRow("locking off") << false << "may be read-only or locked by another program. Or";
}

void tst_FileSave::writerFailureMessage()
{
    QFETCH(bool, locking);
    QFETCH(QString, inside);

    // Set before the window is started, so the window runs with this choice from the beginning.
    m_shell->settings()->setFileLocking(locking);
    startWindow();
    // A folder stands where the plan should be written.
    const QString target = path(QStringLiteral("taken.mn"));
    // A folder of that name makes the write fail with locking on as well as off, so both rows
    // reach the same message.
    QVERIFY(QDir().mkpath(target));
    QVERIFY(!m_window->saveToFile(target));

    QCOMPARE(m_shell->messages().texts().size(), 1);
    // The start, one inner part and the end are compared separately, which leaves the rest of the
    // wording free.
    QVERIFY(m_shell->messages().texts().at(0).startsWith(
            QStringLiteral("Unable to save plan to '%1'\nThe file ").arg(target)));
    QVERIFY2(m_shell->messages().texts().at(0).contains(inside),
             qPrintable(m_shell->messages().texts().at(0)));
    QVERIFY(m_shell->messages().texts().at(0).endsWith(
            QStringLiteral("\nTry 'File'>'Save As...' to create a new copy of the plan.")));
    QVERIFY(m_window->getDocument()->path().isEmpty());
    QVERIFY(m_window->getDocument()->needsSaving());
}

// A plan holding more than a plan file may (a value of 3 MB, where the
// reader takes 2 MB) is not written: File > Save names the guest, the field
// and the limit, and the file there stays as it was.
void tst_FileSave::planPastTheReadersLimitsIsNotWritten()
{
    startWindow();
    const QString target = path(QStringLiteral("big.mn"));
    // A good save first: it gives the plan its path, so that File > Save asks for no name, and
    // leaves a file whose bytes can be compared later.
    QVERIFY(m_window->saveToFile(target));
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    m_shell->messages().clear();
    // 3 << 20 is 3145728 characters, against the limit of 2 << 20, which is 2097152.
    const qint64 size = 3 << 20;
    // The message counts characters as stored. An "s" is stored as itself, while a space would
    // become "%20", so the count in the message equals the length set here.
    m_window->getDocument()->guests().constFirst()->setSpecial(QString(size, QLatin1Char('s')));
    markPlanChanged(m_window->getDocument());
    // Goes through the menu action rather than savePlan(), so the path from the menu to the
    // message is tested too.
    m_window->findChild<QAction *>(QStringLiteral("m_fileSaveAction"))->trigger();
    const QLocale locale;
    QCOMPARE(m_shell->messages().texts(),
             QStringList { QStringLiteral("Unable to save plan to '%1'\nThe plan holds more than a "
                                          "plan file can hold and open again, so nothing was "
                                          "written and the file there is as it was.\nGuest \"Ann "
                                          "Smith\": the value of \"Special\" is too long for a "
                                          "plan file: %2 characters as stored, at most %3.")
                                   .arg(target, locale.toString(size),
                                        locale.toString(qint64(2) << 20)) });
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    QVERIFY(m_window->getDocument()->needsSaving());
}

// Half of a character pair without its other half has no form in a file:
// File > Save writes U+FFFD in its place and says so, naming the guest and
// the field.
void tst_FileSave::halfOfACharacterPairIsSaidAfterSave()
{
    startWindow();
    const QString target = path(QStringLiteral("halves.mn"));
    QVERIFY(m_window->saveToFile(target));
    m_shell->messages().clear();
    // 0xD83D is the first half of a surrogate pair, and nothing follows it. The rest of the value
    // is ordinary text and must come through unharmed.
    m_window->getDocument()->guests().constFirst()->setSpecial(QStringLiteral("Nuts ")
                                                               + QChar(0xD83D));
    markPlanChanged(m_window->getDocument());
    m_window->findChild<QAction *>(QStringLiteral("m_fileSaveAction"))->trigger();
    QCOMPARE(m_shell->messages().texts(),
             QStringList { QStringLiteral("Saved '%1'.\n1 value(s) of the plan held half of a "
                                          "two-part character without its other half, which no "
                                          "plan file can hold: each such half was written as "
                                          "\"\uFFFD\".\nGuest \"Ann Smith\": \"Special\"")
                                   .arg(target) });
    // Unlike a plan past the limits, this one was written, so it counts as saved although a
    // message was shown.
    QVERIFY(!m_window->getDocument()->needsSaving());
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Values are percent-encoded as UTF-8: the space after "Nuts" becomes "%20", and U+FFFD, three
    // bytes long, becomes "%EF%BF%BD".
    QVERIFY(file.readAll().contains("special=\"Nuts%20%EF%BF%BD\""));
}

void tst_FileSave::reminderOnTenthSave_data()
{
    QTest::addColumn<int>("savesBefore");
    QTest::addColumn<bool>("warningOn");
    QTest::addColumn<bool>("shown");

    // The save in the test adds one to the count before it: 9 gives the tenth save and the
    // reminder, 10 gives the eleventh and none.
    QTest::newRow("10th") << 9 << true << true;
    QTest::newRow("11th") << 10 << true << false;
    QTest::newRow("10th, switched off") << 9 << false << false;
}

void tst_FileSave::reminderOnTenthSave()
{
    QFETCH(int, savesBefore);
    QFETCH(bool, warningOn);
    QFETCH(bool, shown);

    MNUserSettings *settings = m_shell->settings();
    settings->setValue(QStringLiteral("misc/save_count"), savesBefore);
    settings->setWarningBackupHdd(warningOn);
    startWindow();
    QVERIFY(m_window->saveToFile(path(QStringLiteral("party.mn"))));

    QCOMPARE(m_warnings.size(), shown ? 1 : 0);
    if (shown)
        QVERIFY(m_warnings.at(0).startsWith(
                QStringLiteral("Computer harddisks have a nasty habit of dying")));
    // The count goes up whether or not the reminder was shown, so switching the reminder off does
    // not stop the counting.
    QCOMPARE(settings->value(QStringLiteral("misc/save_count")).toInt(), savesBefore + 1);
}

void tst_FileSave::backupAfterEverySave()
{
    startWindow();
    // The dot inside the name matters: only the last suffix may be dropped, so the backups start
    // with "Smith.Jones" and not with "Smith".
    const QString plan = path(QStringLiteral("Smith.Jones.mn"));
    QVERIFY(m_window->saveToFile(plan));
    // Saved again without a change: the save itself asks for the next backup.
    QVERIFY(m_window->saveToFile(plan));

    const QString folder = backupFolder();
    QVERIFY(QFileInfo(folder).isDir());
    const QStringList backups = findBackupsOfPlan(plan, folder);
    QCOMPARE(backups.size(), 2);
    // The time in the name goes down to the second. Two saves within the same second would give
    // the same name, so the second backup may end in "_2".
    const QRegularExpression name(
            QStringLiteral("^Smith\\.Jones_\\d{4}-\\d\\d-\\d\\dT\\d\\d-\\d\\d-\\d\\d(_2)?\\.mnb$"));
    for (const QString &backup : backups) {
        QVERIFY2(name.match(QFileInfo(backup).fileName()).hasMatch(), qPrintable(backup));
        // Both backups equal the plan as it is now, because nothing changed between the two saves.
        QCOMPARE(contents(backup), contents(plan));
    }
    // A saved plan leaves no backup of unsaved changes to offer.
    QCOMPARE(m_shell->settings()->lastUnsavedBackup().first, QString());
}

void tst_FileSave::noBackupWhenSwitchedOff()
{
    m_shell->settings()->setBackupOnSave(false);
    startWindow();
    QVERIFY(m_window->saveToFile(path(QStringLiteral("party.mn"))));
    // With backups off, not even the backup folder is made.
    QVERIFY(!QFileInfo::exists(backupFolder()));
}

void tst_FileSave::autoSaveBacksUpOnlyChanges()
{
    startWindow();
    MNDocument *doc = m_window->getDocument();
    // This signal tells the window that there is something new to back up. The plan still needing
    // a save is not enough, as the second autoSave() below shows.
    emit doc->eventModified();

    m_window->autoSave();
    // An empty plan path asks for the backups of a plan without a file, whose names start with
    // "unsaved_".
    QStringList backups = findBackupsOfPlan(QString(), backupFolder());
    QCOMPARE(backups.size(), 1);
    QVERIFY(QFileInfo(backups.at(0)).fileName().startsWith(QStringLiteral("unsaved_")));
    // A plan without a file names no backup to offer at the next start.
    QCOMPARE(m_shell->settings()->lastUnsavedBackup().second, QString());
    // The backup is a copy: the plan keeps no name and still needs saving.
    QVERIFY(doc->path().isEmpty());
    QVERIFY(doc->needsSaving());

    m_window->autoSave();
    QCOMPARE(findBackupsOfPlan(QString(), backupFolder()).size(), 1);

    // Saved with backups after saving off, then changed: the next backup
    // names the plan and is remembered.
    m_shell->settings()->setBackupOnSave(false);
    const QString plan = path(QStringLiteral("party.mn"));
    QVERIFY(m_window->saveToFile(plan));
    markPlanChanged(doc);
    emit doc->eventModified();
    m_window->autoSave();
    backups = findBackupsOfPlan(plan, backupFolder());
    QCOMPARE(backups.size(), 1);
    // The pair holds the path of the plan first and the path of its backup second.
    QCOMPARE(m_shell->settings()->lastUnsavedBackup(), std::make_pair(plan, backups.at(0)));
}

void tst_FileSave::failingBackupReportedOnce()
{
    // A file stands where the backup folder should be made.
    QFile blocker(path(QStringLiteral("blocked")));
    // No folder can be made below a plain file, so each attempt at a backup fails.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    m_shell->settings()->setBackupDir(path(QStringLiteral("blocked/backups")));
    startWindow();
    MNDocument *doc = m_window->getDocument();

    // Each round signals a new change, so autoSave() has a reason to try again, yet the failure is
    // reported once and not three times.
    for (int i = 0; i < 3; ++i) {
        emit doc->eventModified();
        m_window->autoSave();
    }
    QCOMPARE(m_shell->messages().texts().size(), 1);
    QVERIFY(m_shell->messages().texts().at(0).startsWith(
            QStringLiteral("The automatic backup could not be")));

    // A save still succeeds, its failing backup reported no more.
    QVERIFY(m_window->saveToFile(path(QStringLiteral("party.mn"))));
    QCOMPARE(m_shell->messages().texts().size(), 1);
}

void tst_FileSave::viewStateRestoredAndKept()
{
    startWindow();
    MNLeftTab *left = m_window->getLeftPane();
    MNTopTab *top = m_window->getTopPane();
    MNGuestsListView *guests = left->getGuestsView();
    QHeaderView *header = guests->header();

    // What the file held for panes this window does not show yet.
    MNViewSettings held;
    held.report.type = 5;
    // The comma in the second name checks that the list comes back as two names, not three.
    held.report.plans = QStringList { QStringLiteral("a.mn"), QStringLiteral("b,c.mn") };
    held.floorPlan.showGender = true;
    held.vduChart.speed = 33;
    held.frontLeftTab = QStringLiteral("groups");
    held.frontTopTab = QStringLiteral("floor_plan");
    // The order lists columns by position, the widths go by column number. With { 2, 0, 1 } column
    // 2 stands first and column 0 second, and column 0 still gets the width 140.
    held.guests.columnOrder = { 2, 0, 1 };
    held.guests.columnWidths = { 140, 90, 70 };
    held.schematic.nameOrder = MNGuest::nameOrderFromIndex(2);
    held.schematic.showScore = true;
    m_window->restorePaneViewState(held);
    // As an open does: the plan with the view state it brought is the saved one.
    markPlanSaved(m_window->getDocument());

    // QCOMPARE needs both sides to be of the same type, hence the cast to QWidget.
    QCOMPARE(left->currentWidget(), static_cast<QWidget *>(left->getGroupsPane()));
    QCOMPARE(top->currentWidget(), static_cast<QWidget *>(top->getFloorPlanPane()));
    QCOMPARE(header->logicalIndex(0), 2);
    QCOMPARE(guests->columnWidth(0), 140);
    MNSchematicListView *schematic = top->getSchematicView();
    QCOMPARE(schematic->nameOrder(), held.schematic.nameOrder);
    QVERIFY(!schematic->isColumnHidden(MNSchematicListView::FirstScoreColumn));
    // Restoring the view is no change of the plan.
    QVERIFY(!m_window->getDocument()->needsSaving());

    // The user changes what the panes show.
    left->setCurrentWidget(left->getGuestsPane());
    top->setCurrentWidget(top->getSchematicPane());
    guests->setColumnWidth(1, 123);
    auto *showScores = top->getSchematicFilter()->findChild<QCheckBox *>(
            QStringLiteral("m_showScoresCheckBox"));
    QVERIFY(showScores);
    showScores->setChecked(false);
    schematic->setNameOrder(MNGuest::nameOrderFromIndex(3));

    const QString plan = path(QStringLiteral("party.mn"));
    QVERIFY(m_window->saveToFile(plan));
    const MNViewSettings written = readViewState(plan);
    QCOMPARE(written.frontLeftTab, QStringLiteral("guests"));
    QCOMPARE(written.frontTopTab, QStringLiteral("schematic"));
    QCOMPARE(written.guests.columnWidths.value(1), 123);
    QCOMPARE(written.guests.columnOrder.value(0), 2);
    QCOMPARE(written.schematic.nameOrder, MNGuest::nameOrderFromIndex(3));
    QVERIFY(!written.schematic.showScore);
    // Written back as read.
    QCOMPARE(written.report.type, 5);
    QCOMPARE(written.report.plans, held.report.plans);
    QVERIFY(written.floorPlan.showGender);
    QCOMPARE(written.vduChart.speed, 33);
}

void tst_FileSave::undoAfterSaveAs_data()
{
    QTest::addColumn<bool>("savedBefore");
    QTest::addColumn<bool>("asTemplate");

    QTest::newRow("save as") << true << false;
    QTest::newRow("save as template") << true << true;
    // A plan without a path is saved through savePlan(), which asks for the name itself.
    QTest::newRow("first save of a new plan") << false << false;
}

// The plan under its new name is the same plan: what was done before can
// still be undone, and the undo leaves it under the new name.
void tst_FileSave::undoAfterSaveAs()
{
    QFETCH(bool, savedBefore);
    QFETCH(bool, asTemplate);

    startWindow();
    MNDocument *doc = m_window->getDocument();
    if (savedBefore) {
        m_answerName = path(QStringLiteral("party.mn"));
        QVERIFY(m_window->savePlan());
    }
    const int seatedBefore = doc->assignedGuestCount();
    QVERIFY(seatedBefore > 0);
    // The checkpoint has to come before the change, since undo goes back to the state it recorded.
    // Its text then appears in the names of the undo and redo actions.
    m_window->addUndoCheckpoint(QStringLiteral("Auto seat assign"));
    doc->unassignGuests(doc->guests(), true, true);
    QCOMPARE(doc->assignedGuestCount(), 0);

    // Identities are made from the clock: let it move on.
    QTest::qWait(5);
    const QString idBefore = doc->id();
    m_answerName = path(QStringLiteral("copy"));
    QVERIFY(savedBefore ? m_window->saveAs(asTemplate) : m_window->savePlan());
    const QString saved = path(asTemplate ? QStringLiteral("copy.mnt") : QStringLiteral("copy.mn"));
    QCOMPARE(doc->path(), saved);
    // A save under a new name gives the plan a new identity.
    QVERIFY(doc->id() != idBefore);
    const QString id = doc->id();

    auto *undo = m_window->findChild<QAction *>(QStringLiteral("m_editUndoAction"));
    auto *redo = m_window->findChild<QAction *>(QStringLiteral("m_editRedoAction"));
    QVERIFY(undo->isEnabled());
    QCOMPARE(undo->text(), QStringLiteral("&Undo Auto seat assign"));
    // Undo brings the seats back but not the path and identity the plan had at the checkpoint.
    // Otherwise the next save would go to the old file.
    undo->trigger();
    QCOMPARE(doc->assignedGuestCount(), seatedBefore);
    QCOMPARE(doc->path(), saved);
    QCOMPARE(doc->id(), id);
    QVERIFY(doc->needsSaving());
    QVERIFY(redo->isEnabled());
    QCOMPARE(redo->text(), QStringLiteral("&Redo Auto seat assign"));

    redo->trigger();
    QCOMPARE(doc->assignedGuestCount(), 0);
    // The plan was saved with the guests unassigned. Undo moves away from that state and needs a
    // save, and redo comes back to it and needs none.
    QVERIFY(!doc->needsSaving());
    QVERIFY(undo->isEnabled());
    QVERIFY2(m_shell->messages().texts().isEmpty(),
             qPrintable(m_shell->messages().texts().join(QLatin1Char('\n'))));
}

void tst_FileSave::saveAfterAFailedCommandAsksFirst()
{
    startWindow();
    // The problem report is closed unsent.
    auto *poll = new QTimer(m_window.get());
    poll->setInterval(10);
    connect(poll, &QTimer::timeout, poll, [poll] {
        if (auto *report = dynamic_cast<MNBugPreCrashDlgImpl *>(QApplication::activeModalWidget())) {
            // Stopped before the dialog is closed, so the timer does not fire again.
            poll->stop();
            report->reject();
        }
    });
    poll->start();
    m_shell->messages().clear();
    m_window->reportCommandException(QStringLiteral("exception"), QStringLiteral("std::bad_alloc"));
    QCOMPARE(m_shell->messages().texts().size(), 1);
    QVERIFY(m_shell->messages().texts().first().contains(QLatin1String("restart Mensaro")));

    // Declined: nothing written, the plan keeps its changes.
    m_shell->messages().clear();
    m_shell->messages().answerWith(QStringLiteral("Cancel"));
    m_answerName = path(QStringLiteral("party.mn"));
    QVERIFY(!m_window->savePlan());
    // The question names the file, so it comes after the name has been chosen. Each entry holds
    // the text followed by the buttons, parted by bars.
    QCOMPARE(m_shell->messages().withButtons(),
             QStringList(QStringLiteral("An internal error happened earlier in this session, so "
                                        "the plan may be only partly changed.\nSave it to '%1' "
                                        "all the same?|Save|Cancel")
                                 .arg(path(QStringLiteral("party.mn")))));
    QVERIFY(!QFile::exists(path(QStringLiteral("party.mn"))));
    QVERIFY(m_window->getDocument()->needsSaving());

    // Saved all the same: asked once, then saves go through.
    m_shell->messages().clear();
    m_shell->messages().answerWith(QStringLiteral("Save"));
    QVERIFY(m_window->savePlan());
    QCOMPARE(m_shell->messages().texts().size(), 1);
    QVERIFY(QFile::exists(path(QStringLiteral("party.mn"))));
    // Emptied so that the last check shows the question was not asked a second time.
    m_shell->messages().clear();
    markPlanChanged(m_window->getDocument());
    QVERIFY(m_window->savePlan());
    QVERIFY(m_shell->messages().texts().isEmpty());
}

// A run killed right after Save As must leave the new name first in the
// recent plans the next start reads, not only in this run's memory.
void tst_FileSave::saveAsListsThePlanOnDiskAtOnce()
{
    startWindow();
    m_answerName = path(QStringLiteral("first.mn"));
    QVERIFY(m_window->saveAs(false));
    m_answerName = path(QStringLiteral("second.mn"));
    m_window->fileSaveAs();
    QCOMPARE(m_window->getDocument()->path(), path(QStringLiteral("second.mn")));

    const QString key = QStringLiteral("most_recent/files");
    const QSettings onDisk(m_shell->settings()->fileName(), QSettings::IniFormat);
    QCOMPARE(onDisk.value(key), m_shell->settings()->value(key));
    // The recent plans are stored as one string with "^e" between the names, the latest first.
    const QStringList listed = onDisk.value(key).toString().split(QStringLiteral("^e"));
    QVERIFY2(listed.value(0).endsWith(QLatin1String("second.mn")), qPrintable(listed.join('|')));
    QVERIFY2(listed.value(1).endsWith(QLatin1String("first.mn")), qPrintable(listed.join('|')));
}

// The class uses Q_OBJECT in a .cpp file, so the moc output has to be included at the end, after
// the class is declared.
MN_TEST_MAIN(tst_FileSave)
#include "tst_filesave.moc"
