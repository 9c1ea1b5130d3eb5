// The window built as the program builds it and the plan it leaves open:
// named on the command line, the last plan opened again (from whatever folder
// the program is started in), a start offer taken or declined. Then what the
// window offers for that plan: the Guest Property menu's Custom entries, which
// must survive the commands that remake them and act on the selected guests,
// Open Recent, and Copy of the page in front of a hidden pane.
#include "mncustomfieldsdlgimpl.h"
#include "mncustomfieldstable.h"
#include "mndocument.h"
#include "mnfiles.h"
#include "mnfindplansdlgimpl.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnguestslistview.h"
#include "mnimportdatadlgimpl.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnmodaldialog.h"
#include "mnpanetabs.h"
#include "mnplanbuilder.h"
#include "mnplanfixture.h"
#include "mnplanlock.h"
#include "mnplanwriter.h"
#include "mnrecentlyopeneddlgimpl.h"
#include "mnshellfixture.h"
#include "mnusersettings.h"
#include "mnviewsettings.h"
#include "mntestsupport.h"
#include "mntestmain.h"

#include <QAction>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLockFile>
#include <QMenu>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

MNCustomGuestField selectionField(int slot, const QString &name, const QStringList &values)
{
    return MNCustomGuestField(MNGuestProperty::Selection, name, values, 0, QString(), 1.0, slot);
}

MNCustomGuestField yesNoField(int slot, const QString &name)
{
    return MNCustomGuestField(MNGuestProperty::YesNo, name, {}, false, QString(), 1.0, slot);
}

// A small plan with the custom fields given, written to path.
void writePlan(const QString &path, const QList<MNCustomGuestField> &fields)
{
    MNDocument doc;
    buildSmallPlan(doc);
    doc.setCustomFields(fields, {}, false);
    QCOMPARE(writePlanFile(doc, path, MNViewSettings(), true, QStringLiteral("test")), 0);
}

// Selects the guests in the Guests pane and makes it the active view.
void selectInGuestsPane(MNMainWinImpl *window, const QList<MNGuest *> &guests)
{
    MNLeftTab *left = window->getLeftPane();
    left->setCurrentPage(left->getGuestsPane());
    MNGuestsListView *list = left->getGuestsView();
    window->setActiveView(nullptr);
    list->selectObjects(guests, {}, {}, true);
    window->setActiveView(list);
}

// The entry of Edit > Guest Property > Custom > field > text.
QAction *customEntry(MNMainWinImpl *window, const QString &field, const QString &text)
{
    auto *custom = window->findChild<QMenu *>(QStringLiteral("m_customMenu"));
    if (!custom)
        return nullptr;
    const auto plain = [](QString s) { return s.remove(QLatin1Char('&')); };
    for (QAction *entry : custom->actions()) {
        if (!entry->menu() || plain(entry->text()) != field)
            continue;
        for (QAction *value : entry->menu()->actions()) {
            if (plain(value->text()) == text)
                return value;
        }
    }
    return nullptr;
}

// Leaves the lock of plan as a run that died leaves it: written by this
// program, naming a process that has ended.
void leaveLockOfEndedProcess(const QString &plan)
{
    QProcess ended;
    ended.start(QStringLiteral("true"), QStringList());
    QVERIFY(ended.waitForFinished(30000));
    const qint64 endedPid = ended.processId() > 0 ? ended.processId() : 0;
    QByteArray content;
    {
        QLockFile lock(MNPlanLock::lockFilePath(plan));
        QVERIFY(lock.tryLock(0));
        QFile file(MNPlanLock::lockFilePath(plan));
        QVERIFY(file.open(QIODevice::ReadOnly));
        content = file.readAll();
        lock.unlock();
    }
    QList<QByteArray> lines = content.split('\n');
    QVERIFY(lines.size() >= 3);
    // processId() is 0 once the process is gone; a pid far past the
    // system's limit names no process either.
    lines[0] = QByteArray::number(endedPid > 0 ? endedPid : 4194304 * 4);
    QFile file(MNPlanLock::lockFilePath(plan));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(lines.join('\n'));
    file.close();
    QVERIFY(isPlanLockLeftByEndedProcess(plan));
}

// The program started from another folder than the tests run in; the folder
// the tests run in comes back after.
class CurrentFolder
{
public:
    explicit CurrentFolder(const QString &folder) : m_previous(QDir::currentPath())
    {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QDir::setCurrent(folder));
    }
    ~CurrentFolder() { QDir::setCurrent(m_previous); }
    CurrentFolder(const CurrentFolder &) = delete;
    CurrentFolder &operator=(const CurrentFolder &) = delete;

private:
    QString m_previous;
};

// Makes the plan's file older than its backup by an hour and records the
// backup as the last one written of unsaved changes, for the start to offer.
void leaveNewerBackup(MNUserSettings *settings, const QString &plan, const QString &backup)
{
    writePlan(backup, { yesNoField(0, QStringLiteral("Shuttle")),
                        yesNoField(1, QStringLiteral("Parking")) });
    QFile planFile(plan);
    QVERIFY(planFile.open(QIODevice::ReadWrite));
    QVERIFY(planFile.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                 QFileDevice::FileModificationTime));
    planFile.close();
    settings->setBackupCheckAtStartup(true);
    settings->setLastUnsavedBackup(plan, backup);
}

} // namespace

class tst_StartPath : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void customEntriesSurviveTheNextCommand_data();
    void customEntriesSurviveTheNextCommand();
    void namedPlanAfterARunThatDied_data();
    void namedPlanAfterARunThatDied();
    void crashedRunsPlanDeclined_data();
    void crashedRunsPlanDeclined();
    void testFunctionNameIsNoPlan();
    void lockOfEndedProcessIsTakenOver();
    void lastPlanFromAnotherFolder_data();
    void lastPlanFromAnotherFolder();
    void openRecentOffersOtherPlans_data();
    void openRecentOffersOtherPlans();
    void planAskedForIsNotReplaced_data();
    void planAskedForIsNotReplaced();
    void copyOfAHiddenPage_data();
    void copyOfAHiddenPage();
    void copyFollowsAHiddenChart();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }

    std::unique_ptr<MNShellFixture> m_shell;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MNMainWinImpl> m_window;
};

void tst_StartPath::init()
{
    m_shell = std::make_unique<MNShellFixture>();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void tst_StartPath::cleanup()
{
    MNMainWinImpl::setOpenFileDialogRunner(nullptr);
    m_shell->messages().answerBy(nullptr);
    m_shell->messages().answerWith(QStringLiteral("Don't save"));
    m_window.reset();
    m_dir.reset();
    m_shell.reset();
}

void tst_StartPath::customEntriesSurviveTheNextCommand_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("command");

    // "after a run that died": the plan named on the command line, with the
    // lock of another plan left by a run that ended without closing it.
    for (const char *start : { "command line", "last plan", "command line after a run that died" }) {
        for (const char *command :
             { "undo", "redo", "new", "open", "backups", "custom fields ok" }) {
            QTest::addRow("%s, %s", start, command)
                    << QString::fromLatin1(start) << QString::fromLatin1(command);
        }
    }
}

void tst_StartPath::customEntriesSurviveTheNextCommand()
{
    QFETCH(QString, start);
    QFETCH(QString, command);
    const bool lastPlan = start == QLatin1String("last plan");
    const bool afterDeadRun = start.endsWith(QLatin1String("died"));

    const QString plan = path(QStringLiteral("event.mn"));
    writePlan(plan,
              { selectionField(0, QStringLiteral("Team"), { "Red", "Blue", "Green" }),
                yesNoField(1, QStringLiteral("Vegan")) });
    const QString other = path(QStringLiteral("other.mn"));
    writePlan(other,
              { yesNoField(0, QStringLiteral("Shuttle")),
                selectionField(1, QStringLiteral("Team"), { "North", "South" }) });
    const QString backups = path(QStringLiteral("backups"));
    QVERIFY(QDir().mkpath(backups));
    m_shell->settings()->setBackupDir(backups);
    writePlan(backups + QStringLiteral("/event_2026-12-13T03-10-05.mnb"),
              { selectionField(0, QStringLiteral("Team"), { "Red", "Blue" }) });

    // As main builds it.
    QStringList arguments { QStringLiteral("mensaro") };
    if (lastPlan) {
        m_shell->settings()->setRecentFiles({ plan });
        m_shell->settings()->setRecentShowAtStart(2);
    } else {
        arguments << plan;
    }
    if (afterDeadRun) {
        m_shell->settings()->setRecentFiles({ other });
        leaveLockOfEndedProcess(other);
        if (QTest::currentTestFailed())
            return;
        // The offer to open the dead run's plan is declined.
        m_shell->messages().answerBy([](const MNMessageBoxRequest &request) {
            return std::max(0, int(request.buttons.indexOf(QStringLiteral("Cancel"))));
        });
    }
    m_window = std::make_unique<MNMainWinImpl>();
    m_window->initialise(nullptr, arguments);
    m_shell->messages().answerBy(nullptr);
    MNMainWinImpl *window = m_window.get();
    MNDocument *doc = window->getDocument();
    QCOMPARE(doc->path(), plan);
    if (afterDeadRun) {
        // The offer said which plan its answer would replace.
        QCOMPARE(m_shell->messages().texts().size(), 1);
        const QString offer = m_shell->messages().texts().constFirst();
        QVERIFY2(offer.startsWith(QStringLiteral("Mensaro closed unexpectedly while '%1' was open.")
                                          .arg(other))
                         && offer.endsWith(
                                 QStringLiteral("\nOpening it replaces '%1', the plan you asked "
                                                "to open.")
                                         .arg(plan)),
                 qPrintable(offer));
    }
    QVERIFY(customEntry(window, "Team", "Blue"));

    if (command == "undo" || command == "redo") {
        selectInGuestsPane(window, { doc->guestList().first() });
        windowAction(window, "m_editVIPYesAction")->trigger();
        QVERIFY(doc->guestList().first()->isVip());
        windowAction(window, "m_editUndoAction")->trigger();
        QVERIFY(!doc->guestList().first()->isVip());
        if (command == "redo") {
            windowAction(window, "m_editRedoAction")->trigger();
            QVERIFY(doc->guestList().first()->isVip());
        }
    } else if (command == "new") {
        windowAction(window, "m_fileNewAction")->trigger();
        QVERIFY(doc->path().isEmpty());
        QVERIFY(doc->customFields().isEmpty());
        // A plan of its own fields and a guest, for the entries to act on.
        doc->setCustomFields({ selectionField(0, QStringLiteral("Team"), { "Red", "Blue" }) }, {},
                             true);
        MNPlanBuilder(*doc).guest(QStringLiteral("Ann"), QStringLiteral("Smith")).add();
        emit doc->eventRefresh();
    } else if (command == "open") {
        MNMainWinImpl::setOpenFileDialogRunner(
                [&other](QWidget *, const QString &, const QString &filters, QString *selected) {
                    *selected = filters.split(QStringLiteral(";;")).value(0);
                    return other;
                });
        windowAction(window, "m_fileOpenAction")->trigger();
        QCOMPARE(doc->path(), other);
    } else if (command == "backups") {
        onModalDialog<MNFindPlansDlgImpl>(this, [](MNFindPlansDlgImpl *dialog) {
            auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("m_list"));
            list->setCurrentItem(list->topLevelItem(0));
            dialog->accept();
        });
        windowAction(window, "m_fileBackupsAction")->trigger();
        QVERIFY(doc->path().isEmpty());
        QCOMPARE(doc->customFields().size(), 1);
    } else if (command == "custom fields ok") {
        bool shown = false;
        onModalDialog<MNCustomFieldsDlgImpl>(this, [&shown](MNCustomFieldsDlgImpl *dialog) {
            shown = true;
            dialog->add();
            MNCustomFieldsTable *table = dialog->table();
            table->item(table->rowCount() - 1, 1)->setText(QStringLiteral("Seat"));
            dialog->accept();
        });
        m_shell->messages().answerWith(QStringLiteral("Continue"));
        windowAction(window, "m_editCustomFieldsAction")->trigger();
        QVERIFY(shown);
        QCOMPARE(doc->customFields().size(), 3);
    }

    // The window lives on, and the Custom entries shown now act on the
    // selected guests.
    QVERIFY(window->isVisible());
    int teamSlot = -1;
    for (int i = 0; i < doc->customFields().size(); ++i) {
        if (doc->customFields().at(i).name() == QLatin1String("Team"))
            teamSlot = i;
    }
    QVERIFY(teamSlot >= 0);
    const QStringList values = doc->customFields().at(teamSlot).allowedValues();
    MNGuest *guest = doc->guestList().first();
    selectInGuestsPane(window, { guest });
    QAction *entry = customEntry(window, "Team", values.at(1));
    QVERIFY(entry);
    QVERIFY(entry->isEnabled());
    entry->trigger();
    const MNCustomGuestField team = doc->customFields().at(teamSlot);
    QCOMPARE(guest->customValue(team).toInt(), 1);
    // And a second command that remakes the entries still finds a live menu.
    windowAction(window, "m_editUndoAction")->trigger();
    QCOMPARE(doc->guestList().first()->customValue(team).toInt(), 0);
    QVERIFY(customEntry(window, "Team", values.at(1)));
}

void tst_StartPath::namedPlanAfterARunThatDied_data()
{
    QTest::addColumn<QString>("death"); // "lock": killed; "backup": a newer backup
    QTest::addColumn<bool>("namedIsDeadPlan");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("opened"); // "named", "dead", "backup" or "none"

    QTest::newRow("killed, its plan opened") << "lock" << false << "Open plan" << "dead";
    QTest::newRow("killed, declined") << "lock" << false << "Cancel" << "named";
    QTest::newRow("killed while the named plan was open")
            << "lock" << true << "Open plan" << "named";
    // Declined, the plan stays closed: the command line does not open it.
    QTest::newRow("killed while the named plan was open, declined")
            << "lock" << true << "Cancel" << "none";
    QTest::newRow("newer backup opened") << "backup" << false << "Open backup" << "backup";
    QTest::newRow("newer backup ignored") << "backup" << false << "Ignore backup" << "named";
    QTest::newRow("newer backup of the named plan opened")
            << "backup" << true << "Open backup" << "backup";
}

// A plan named on the command line after a run that died with another plan
// open: the plan left open is the one named, unless the start's offer, which
// then says so, is taken.
void tst_StartPath::namedPlanAfterARunThatDied()
{
    QFETCH(QString, death);
    QFETCH(bool, namedIsDeadPlan);
    QFETCH(QString, answer);
    QFETCH(QString, opened);

    const QString named = path(QStringLiteral("named.mn"));
    writePlan(named, { yesNoField(0, QStringLiteral("Vegan")) });
    const QString dead = namedIsDeadPlan ? named : path(QStringLiteral("dead.mn"));
    if (!namedIsDeadPlan)
        writePlan(dead, { yesNoField(0, QStringLiteral("Shuttle")) });
    m_shell->settings()->setRecentFiles({ dead });
    const QString backups = path(QStringLiteral("backups"));
    QVERIFY(QDir().mkpath(backups));
    m_shell->settings()->setBackupDir(backups);
    if (death == QLatin1String("lock")) {
        leaveLockOfEndedProcess(dead);
        if (QTest::currentTestFailed())
            return;
    } else {
        // Its changes were backed up an hour after the last save.
        const QString backup = backups + QStringLiteral("/backup.mnb");
        writePlan(backup, { yesNoField(0, QStringLiteral("Shuttle")),
                            yesNoField(1, QStringLiteral("Parking")) });
        QFile planFile(dead);
        QVERIFY(planFile.open(QIODevice::ReadWrite));
        QVERIFY(planFile.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                     QFileDevice::FileModificationTime));
        planFile.close();
        m_shell->settings()->setBackupCheckAtStartup(true);
        m_shell->settings()->setLastUnsavedBackup(dead, backup);
    }
    m_shell->messages().answerWith(answer);

    m_window = std::make_unique<MNMainWinImpl>();
    m_window->initialise(nullptr, { QStringLiteral("mensaro"), named });
    MNDocument *doc = m_window->getDocument();

    const QStringList offers = m_shell->messages().texts();
    QCOMPARE(offers.size(), 1);
    const QString note =
            QStringLiteral("\nOpening it replaces '%1', the plan you asked to open.").arg(named);
    QCOMPARE(offers.constFirst().endsWith(note), !namedIsDeadPlan);
    const bool none = opened == QLatin1String("none");
    QCOMPARE(doc->path(), none ? QString() : opened == QLatin1String("named") ? named : dead);
    // The backup comes in with its second field, in place of the plan.
    QCOMPARE(doc->customFields().size(), none ? 0 : opened == QLatin1String("backup") ? 2 : 1);
    QCOMPARE(doc->needsSaving(), opened == QLatin1String("backup"));
}

void tst_StartPath::crashedRunsPlanDeclined_data()
{
    QTest::addColumn<bool>("import");   // started with -import FILE
    QTest::addColumn<bool>("openLast"); // "Open last plan at start"
    QTest::addColumn<QString>("answer");

    for (const bool import : { false, true }) {
        for (const bool openLast : { true, false }) {
            for (const char *answer : { "Cancel", "Open plan" }) {
                QTest::addRow("%s, open last %s, %s", import ? "-import" : "no arguments",
                              openLast ? "on" : "off", answer)
                        << import << openLast << QString::fromLatin1(answer);
            }
        }
    }
}

// The next start after a run that was killed with a plan open offers that
// plan; Cancel keeps it closed, even where the last plan would open at start.
void tst_StartPath::crashedRunsPlanDeclined()
{
    QFETCH(bool, import);
    QFETCH(bool, openLast);
    QFETCH(QString, answer);

    const QString dead = path(QStringLiteral("dead.mn"));
    writePlan(dead, { yesNoField(0, QStringLiteral("Shuttle")) });
    m_shell->settings()->setRecentFiles({ dead });
    m_shell->settings()->setRecentShowAtStart(openLast ? 2 : 0);
    leaveLockOfEndedProcess(dead);
    if (QTest::currentTestFailed())
        return;
    QStringList arguments { QStringLiteral("mensaro") };
    const QString guests = path(QStringLiteral("guests.csv"));
    if (import) {
        QFile csv(guests);
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write("First,Last\nAnn,Lee\n");
        csv.close();
        arguments << QStringLiteral("-import") << guests;
    }
    bool importShown = false;
    // The watch for the import dialog ends with this test.
    QObject watch;
    onModalDialog<MNImportDataDlgImpl>(&watch, [&importShown](MNImportDataDlgImpl *dialog) {
        importShown = true;
        dialog->reject();
    });
    m_shell->messages().answerWith(answer);

    m_window = std::make_unique<MNMainWinImpl>();
    m_window->initialise(nullptr, arguments);

    const QStringList asked = m_shell->messages().texts();
    QVERIFY(!asked.isEmpty());
    QVERIFY2(asked.constFirst().startsWith(
                     QStringLiteral("Mensaro closed unexpectedly while '%1' was open.").arg(dead)),
             qPrintable(asked.constFirst()));
    const bool opened = answer == QLatin1String("Open plan");
    QCOMPARE(m_window->getDocument()->path(), opened ? dead : QString());
    QCOMPARE(m_window->getDocument()->isEmpty(), !opened);
    // The import asked for runs into the empty plan; an opened plan stands
    // in for it.
    QCOMPARE(importShown, import && !opened);
}

// A test function's name on the test's command line is no plan: the window
// takes its arguments from main, never from the process.
void tst_StartPath::testFunctionNameIsNoPlan()
{
    m_window = std::make_unique<MNMainWinImpl>();
    m_window->initialise(nullptr, { QStringLiteral("mensaro") });
    QVERIFY(m_shell->messages().texts().isEmpty());
    QVERIFY(m_window->getDocument()->path().isEmpty());
}

// A lock left by a process that no longer runs on this machine never stands in
// the way: the plan named on the command line opens and is locked anew.
void tst_StartPath::lockOfEndedProcessIsTakenOver()
{
    const QString plan = path(QStringLiteral("left.mn"));
    writePlan(plan, { yesNoField(0, QStringLiteral("Vegan")) });
    leaveLockOfEndedProcess(plan);
    if (QTest::currentTestFailed())
        return;

    m_window = std::make_unique<MNMainWinImpl>();
    m_window->initialise(nullptr, { QStringLiteral("mensaro"), plan });
    QCOMPARE(m_window->getDocument()->path(), plan);
    QCOMPARE(m_window->lockedPlanFile(), plan);
    QVERIFY(!isPlanLockLeftByEndedProcess(plan));
}

void tst_StartPath::lastPlanFromAnotherFolder_data()
{
    QTest::addColumn<int>("showAtStart"); // 2: "Open last plan"; 1: the recent plans dialog
    QTest::newRow("open last plan") << 2;
    QTest::newRow("recent plans dialog") << 1;
}

// Portable settings list a plan in the program's folder as "plans-.../event.mn",
// relative to that folder: started from any other folder, the start still
// finds the plan and opens it.
void tst_StartPath::lastPlanFromAnotherFolder()
{
    QFETCH(int, showAtStart);
    const QTemporaryDir plans(QCoreApplication::applicationDirPath() + QStringLiteral("/plans-XXXXXX"));
    QVERIFY(plans.isValid());
    const QString plan = plans.filePath(QStringLiteral("event.mn"));
    writePlan(plan, { yesNoField(0, QStringLiteral("Vegan")) });

    // Listed as the program lists it: opened with File > Open.
    m_window = std::make_unique<MNMainWinImpl>();
    m_window->initialise(nullptr, { QStringLiteral("mensaro") });
    MNMainWinImpl::setOpenFileDialogRunner(
            [&plan](QWidget *, const QString &, const QString &filters, QString *selected) {
                *selected = filters.split(QStringLiteral(";;")).value(0);
                return plan;
            });
    windowAction(m_window.get(), "m_fileOpenAction")->trigger();
    QCOMPARE(m_window->getDocument()->path(), plan);
    m_window.reset();
    const QStringList listed = m_shell->settings()->recentFiles();
    QCOMPARE(listed.size(), 1);
    QVERIFY2(QDir::isRelativePath(QDir::fromNativeSeparators(listed.constFirst())),
             qPrintable(listed.constFirst()));

    CurrentFolder elsewhere(path(QStringLiteral("elsewhere")));
    m_shell->settings()->setRecentShowAtStart(showAtStart);
    QStringList offered;
    QObject watch;
    onModalDialog<MNRecentlyOpenedDlgImpl>(&watch, [&offered](MNRecentlyOpenedDlgImpl *dialog) {
        auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("m_listView"));
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            offered << list->topLevelItem(i)->text(1);
        list->setCurrentItem(list->topLevelItem(0));
        dialog->accept();
    });
    m_window = std::make_unique<MNMainWinImpl>();
    m_window->initialise(nullptr, { QStringLiteral("mensaro") });

    QCOMPARE(offered, showAtStart == 1 ? QStringList { plan } : QStringList());
    QVERIFY2(m_shell->messages().texts().isEmpty(),
             qPrintable(m_shell->messages().texts().join(QLatin1Char('\n'))));
    QCOMPARE(m_window->getDocument()->path(), plan);
    QCOMPARE(m_window->getDocument()->customFields().size(), 1);
    QCOMPARE(m_window->lockedPlanFile(), plan);
    QCOMPARE(m_shell->settings()->recentFiles(), listed);
}

void tst_StartPath::openRecentOffersOtherPlans_data()
{
    QTest::addColumn<QString>("listed"); // besides the open plan
    QTest::addColumn<bool>("enabled");

    QTest::newRow("empty list") << "nothing, and no plan open" << false;
    QTest::newRow("the open plan alone") << "nothing" << false;
    QTest::newRow("another plan") << "another" << true;
}

// File > Open Recent is there exactly when the list holds a plan other than
// the open one. Entries are relative to the program's folder and the program
// runs from another.
void tst_StartPath::openRecentOffersOtherPlans()
{
    QFETCH(QString, listed);
    QFETCH(bool, enabled);

    const QTemporaryDir plans(QCoreApplication::applicationDirPath() + QStringLiteral("/plans-XXXXXX"));
    QVERIFY(plans.isValid());
    const QString plan = plans.filePath(QStringLiteral("event.mn"));
    const QString other = plans.filePath(QStringLiteral("other.mn"));
    writePlan(plan, { yesNoField(0, QStringLiteral("Vegan")) });
    if (listed == QLatin1String("another"))
        writePlan(other, { yesNoField(0, QStringLiteral("Shuttle")) });
    QStringList entries;
    if (!listed.endsWith(QLatin1String("no plan open")))
        entries << relativePathToAppFolder(plan);
    if (listed == QLatin1String("another"))
        entries << relativePathToAppFolder(other);
    m_shell->settings()->setRecentFiles(entries);
    m_shell->settings()->setRecentShowAtStart(2);

    CurrentFolder elsewhere(path(QStringLiteral("elsewhere")));
    m_window = std::make_unique<MNMainWinImpl>();
    m_window->initialise(nullptr, { QStringLiteral("mensaro") });
    QCOMPARE(m_window->getDocument()->path(), entries.isEmpty() ? QString() : plan);

    QAction *openRecent = windowAction(m_window.get(), "m_fileOpenRecentAction");
    QCOMPARE(openRecent->isEnabled(), enabled);
    QStringList offered;
    QObject watch;
    onModalDialog<MNRecentlyOpenedDlgImpl>(&watch, [&offered](MNRecentlyOpenedDlgImpl *dialog) {
        auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("m_listView"));
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            offered << list->topLevelItem(i)->text(1);
        dialog->reject();
    });
    openRecent->trigger();
    QCOMPARE(offered, enabled ? QStringList { other } : QStringList());
}

void tst_StartPath::planAskedForIsNotReplaced_data()
{
    QTest::addColumn<bool>("named");         // a plan named on the command line
    QTest::addColumn<bool>("namedIsLast");   // and it is the last plan
    QTest::addColumn<bool>("namedLocked");   // open in another copy of the program
    QTest::addColumn<bool>("namedEmpty");    // a plan of no guests and no tables
    QTest::addColumn<bool>("newerBackup");   // of the last plan, whose file is locked
    QTest::addColumn<QStringList>("asked");  // how the questions begin
    QTest::addColumn<QString>("opened");     // "named" or nothing

    const QString lock = QStringLiteral("Cannot open '{named}' to write.");
    const QString lastLocked = QStringLiteral("Cannot open '{last}' to write.");
    const QString backup = QStringLiteral("There is an automatic backup of '{last}'");
    QTest::newRow("named plan locked, cancelled")
            << true << false << true << false << false << QStringList { lock } << QString();
    QTest::newRow("named plan locked, cancelled, it is the last plan")
            << true << true << true << false << false << QStringList { lock } << QString();
    QTest::newRow("named plan of no guests and no tables")
            << true << false << false << true << false << QStringList() << "named";
    QTest::newRow("newer backup taken, its plan locked, cancelled")
            << false << false << false << false << true
            << QStringList { backup, lastLocked } << QString();
    QTest::newRow("newer backup of the named plan taken, its plan locked, cancelled")
            << true << true << false << false << true << QStringList { backup, lastLocked }
            << QString();
    QTest::newRow("newer backup taken, its plan locked, cancelled, a plan named")
            << true << false << false << false << true
            << QStringList { backup, lastLocked } << "named";
}

// "Open last plan" is the start's default: it opens no plan in place of one
// asked for at this start (named on the command line, or a newer backup
// taken), even when that one was cancelled at its lock question, and no
// question is asked twice.
void tst_StartPath::planAskedForIsNotReplaced()
{
    QFETCH(bool, named);
    QFETCH(bool, namedIsLast);
    QFETCH(bool, namedLocked);
    QFETCH(bool, namedEmpty);
    QFETCH(bool, newerBackup);
    QFETCH(QStringList, asked);
    QFETCH(QString, opened);

    const QString namedPlan = path(QStringLiteral("named.mn"));
    if (namedEmpty) {
        MNDocument empty;
        QCOMPARE(writePlanFile(empty, namedPlan, MNViewSettings(), true, QStringLiteral("test")),
                 0);
    } else {
        writePlan(namedPlan, { yesNoField(0, QStringLiteral("Vegan")) });
    }
    const QString last = namedIsLast ? namedPlan : path(QStringLiteral("last.mn"));
    if (!namedIsLast)
        writePlan(last, { yesNoField(0, QStringLiteral("Shuttle")) });
    MNUserSettings *settings = m_shell->settings();
    settings->setRecentFiles({ relativePathToAppFolder(last) });
    settings->setRecentShowAtStart(2);
    // Another copy of the program has the plan open.
    QLockFile held(MNPlanLock::lockFilePath(newerBackup ? last : namedPlan));
    if (namedLocked || newerBackup)
        QVERIFY(held.tryLock(0));
    if (newerBackup) {
        const QString backups = path(QStringLiteral("backups"));
        QVERIFY(QDir().mkpath(backups));
        settings->setBackupDir(backups);
        leaveNewerBackup(settings, last, backups + QStringLiteral("/last.mnb"));
        if (QTest::currentTestFailed())
            return;
    }
    // The backup is taken; the lock question is cancelled.
    m_shell->messages().answerBy([](const MNMessageBoxRequest &request) {
        const qsizetype take = request.buttons.indexOf(QStringLiteral("Open backup"));
        return int(take >= 0 ? take : request.buttons.indexOf(QStringLiteral("Cancel")));
    });

    QStringList arguments { QStringLiteral("mensaro") };
    if (named)
        arguments << namedPlan;
    m_window = std::make_unique<MNMainWinImpl>();
    m_window->initialise(nullptr, arguments);

    const QStringList texts = m_shell->messages().texts();
    QVERIFY2(texts.size() == asked.size(), qPrintable(texts.join(QLatin1Char('\n'))));
    for (int i = 0; i < asked.size(); ++i) {
        QString begins = asked.at(i);
        begins.replace(QStringLiteral("{named}"), namedPlan).replace(QStringLiteral("{last}"), last);
        QVERIFY2(texts.at(i).startsWith(begins), qPrintable(texts.at(i)));
    }
    MNDocument *doc = m_window->getDocument();
    QCOMPARE(doc->path(), opened.isEmpty() ? QString() : namedPlan);
    QCOMPARE(m_window->lockedPlanFile(), opened.isEmpty() ? QString() : namedPlan);
    QVERIFY(!doc->needsSaving());
}

void tst_StartPath::copyOfAHiddenPage_data()
{
    QTest::addColumn<QString>("page");     // the top pane's page, as the plan keeps it
    QTest::addColumn<QString>("copyText"); // Edit > Copy
    QTest::addColumn<QString>("printText"); // File > Print, once the pane is shown
    QTest::addColumn<QString>("copied");   // a text of what Copy puts on the clipboard

    QTest::newRow("table chart") << "table_chart" << "&Copy Table chart"
                                 << "&Print Table chart..." << "Table 1";
    QTest::newRow("guest chart") << "guest_chart" << "&Copy Guest chart"
                                 << "&Print Guest chart..." << "Smith";
    QTest::newRow("report") << "report" << "&Copy Report" << "&Print Report..." << "8";
}

// A plan saved on Add Guests with a chart or the report in front of the top
// pane, which that task hides: the page was never shown, yet Copy offers it
// and copies it, as it does once the page was shown.
void tst_StartPath::copyOfAHiddenPage()
{
    QFETCH(QString, page);
    QFETCH(QString, copyText);
    QFETCH(QString, printText);
    QFETCH(QString, copied);

    const QString plan = path(QStringLiteral("event.mn"));
    {
        MNDocument doc;
        buildSmallPlan(doc);
        MNViewSettings view;
        view.task = 0;
        view.frontLeftTab = QStringLiteral("guests");
        view.frontTopTab = page;
        QCOMPARE(writePlanFile(doc, plan, view, true, QStringLiteral("test")), 0);
    }
    m_window = std::make_unique<MNMainWinImpl>();
    m_window->initialise(nullptr, { QStringLiteral("mensaro"), plan });
    MNMainWinImpl *window = m_window.get();
    QCOMPARE(window->getDocument()->path(), plan);
    QVERIFY(windowAction(window, "m_addGuestsTaskAction")->isChecked());
    QVERIFY(!window->getTopPane()->isVisible());

    QAction *copy = windowAction(window, "m_editCopyAction");
    QAction *print = windowAction(window, "m_filePrintAction");
    QCOMPARE(copy->text(), copyText);
    QVERIFY(copy->isEnabled());
    // Printing asks for the pane in sight.
    QCOMPARE(print->text(), QStringLiteral("&Print..."));
    QVERIFY(!print->isEnabled());
    QGuiApplication::clipboard()->clear();
    copy->trigger();
    QVERIFY2(QGuiApplication::clipboard()->text().contains(copied),
             qPrintable(QGuiApplication::clipboard()->text()));

    windowAction(window, "m_printTaskAction")->trigger();
    QVERIFY(window->getTopPane()->isVisible());
    QCOMPARE(copy->text(), copyText);
    QVERIFY(copy->isEnabled());
    QCOMPARE(print->text(), printText);
    QVERIFY(print->isEnabled());
}

// The Table Chart behind Add Guests follows the plan for Copy: with no guest
// seated it has nothing to copy; brought back by Undo, it has.
void tst_StartPath::copyFollowsAHiddenChart()
{
    const QString plan = path(QStringLiteral("event.mn"));
    {
        MNDocument doc;
        buildSmallPlan(doc);
        MNViewSettings view;
        view.task = 0;
        view.frontLeftTab = QStringLiteral("guests");
        view.frontTopTab = QStringLiteral("table_chart");
        QCOMPARE(writePlanFile(doc, plan, view, true, QStringLiteral("test")), 0);
    }
    m_window = std::make_unique<MNMainWinImpl>();
    m_window->initialise(nullptr, { QStringLiteral("mensaro"), plan });
    MNMainWinImpl *window = m_window.get();
    MNDocument *doc = window->getDocument();
    QVERIFY(!window->getTopPane()->isVisible());
    QAction *copy = windowAction(window, "m_editCopyAction");
    QCOMPARE(copy->text(), QStringLiteral("&Copy Table chart"));
    QVERIFY(copy->isEnabled());

    selectInGuestsPane(window, doc->guestList());
    // Deleting is confirmed.
    setConfigurableWarningTestHook([](MNConfigurableWarningDlgImpl &) { return 0; });
    windowAction(window, "m_editDeleteAction")->trigger();
    setConfigurableWarningTestHook(nullptr);
    QCOMPARE(doc->guestCount(), 0);
    QCOMPARE(copy->text(), QStringLiteral("&Copy"));
    QVERIFY(!copy->isEnabled());

    windowAction(window, "m_editUndoAction")->trigger();
    QCOMPARE(doc->guestCount(), 8);
    QCOMPARE(copy->text(), QStringLiteral("&Copy Table chart"));
    QVERIFY(copy->isEnabled());
    QGuiApplication::clipboard()->clear();
    copy->trigger();
    QVERIFY2(QGuiApplication::clipboard()->text().contains(QStringLiteral("Ann")),
             qPrintable(QGuiApplication::clipboard()->text()));
}

MN_TEST_MAIN(tst_StartPath)
#include "tst_startpath.moc"
