// The main window's reactions: the backup offered at start, the modified
// mark, document errors and the deferred update of the actions.
#include "mnballoontips.h"
#include "mnbackups.h"
#include "mnconfigurablewarningdlgimpl.h"
#include "mndocument.h"
#include "mngradient.h"
#include "mnguestslistview.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnpanetabs.h"
#include "mnplanbuilder.h"
#include "mnplanfixture.h"
#include "mnschematicitems.h"
#include "mnschematiclistview.h"
#include "mnseatingsolution.h"
#include "mnshellfixture.h"
#include "mntable.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mnweblinks.h"
#include "mntestmain.h"

#include <QDateTime>
#include <QDialog>
#include <QFile>
#include <QGraphicsScene>
#include <QScreen>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Writes the lines and dates the file.
void writeFile(const QString &path, const QStringList &lines, const QDateTime &modified)
{
    // The file is written and closed before it is dated, since a write after the dating would set
    // its time to now again. A QVERIFY that fails in here marks the running test as failed but
    // leaves only this helper, so the caller carries on with its next line.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(lines.join(QLatin1Char('\n')).toUtf8());
    file.close();
    // ReadWrite opens the file again with its contents kept, where WriteOnly would empty it. The
    // file has to be open at this point because setFileTime works on an open handle.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

// Every row of the tree with the texts of all its columns, by position.
QStringList eventRowTexts(const QTreeWidget *tree)
{
    // The tree is walked depth first, each parent before its children, so two trees give equal
    // lists just when they have the same rows in the same places with the same texts. The second
    // child of the first top row, for example, starts with "0/1:".
    QStringList rows;
    // The lambda calls itself, so it needs a named std::function that it can capture by reference.
    // It also refers to rows and tree, which is fine as it does not outlive this call.
    std::function<void(const QTreeWidgetItem *, const QString &)> add =
            [&](const QTreeWidgetItem *item, const QString &path) {
                // The tree's column count is used for each row, so an empty cell still leaves its
                // bar and a text that slips into another column shows up as a difference.
                QStringList cells;
                for (int c = 0; c < tree->columnCount(); ++c)
                    cells << item->text(c);
                rows << path + QLatin1Char(':') + cells.join(QLatin1Char('|'));
                for (int i = 0; i < item->childCount(); ++i)
                    add(item->child(i), path + QLatin1Char('/') + QString::number(i));
            };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        add(tree->topLevelItem(i), QString::number(i));
    return rows;
}

} // namespace

// Each test starts from a fresh shell fixture made in init(), sets what the start-up is to find,
// and only then calls startWindow(). From there on it drives the window through its document's
// signals or public calls and reads the result from the widgets, the settings or the messages that
// the fixture recorded. Qt Test runs init() and cleanup() around each data row too, so rows share
// no window or settings.
class tst_MainWinEvents : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void backupAge_data();
    void backupAge();
    void newerBackupOffered_data();
    void newerBackupOffered();
    void noBackupCheckStillClearsTheRecord();
    void backupOfTheUnchangedPlanIsNotOffered();
    void modifiedMarkAndErrors();
    void refreshUpdatesTheActionsLater();
    void liveAssignmentRebuildsWhatCanBeSeen();
    void liveAssignmentRebuildsEveryTopPage_data();
    void liveAssignmentRebuildsEveryTopPage();
    void liveAssignmentRewritesWhatMoved();
    void helpShowsInsetTheFirstTime();
    void helpPageThatCannotBeShownIsReported();
    void helpFromAModalDialogIsNotBlocked();
    void gettingStartedTipsComeInTurn();

private:
    void startWindow();

    // Declared before the window, so that the window is also destroyed first when the members go
    // without cleanup().
    std::unique_ptr<MNShellFixture> m_shell;
    // Null until startWindow() is called, which leaves each test room to prepare settings and
    // files first.
    std::unique_ptr<MNMainWinImpl> m_window;
};

void tst_MainWinEvents::init()
{
    m_shell = std::make_unique<MNShellFixture>();
    // The start-up here looks for backups unless a check says otherwise.
    m_shell->settings()->setBackupCheckAtStartup(true);
}

void tst_MainWinEvents::cleanup()
{
    // The tip is taken down while its window still exists, and the window goes before the fixture
    // that holds the settings and messages it was run with.
    hideBalloonTip();
    m_window.reset();
    m_shell.reset();
}

void tst_MainWinEvents::startWindow()
{
    // The settings must be complete before this call, because the start-up acts on them at once. A
    // test that starts a second window resets m_window itself first: the assignment here would
    // otherwise build the new window while the old one is still alive.
    m_window = std::make_unique<MNMainWinImpl>();
    m_window->initialise();
}

void tst_MainWinEvents::backupAge_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");

    // The two largest units are shown and the rest is dropped: 90001 seconds are 1 day, 1 hour and
    // 1 second, and the second is left out. In the next row the smaller of the two units is 0 and
    // is still written.
    QTest::newRow("day, hour, second") << qint64(86400 + 3600 + 1) << "1 day(s) 1 hour(s)";
    QTest::newRow("hour and a second") << qint64(3601) << "1 hour(s) 0 minute(s)";
    QTest::newRow("61 seconds") << qint64(61) << "1 minute(s) 1 second(s)";
    QTest::newRow("45 seconds") << qint64(45) << "45 seconds(s)";
}

void tst_MainWinEvents::backupAge()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    // Called on the class itself, so these rows need no window.
    QCOMPARE(MNMainWinImpl::backupAgeText(seconds), text);
}

void tst_MainWinEvents::newerBackupOffered_data()
{
    // newerBy is the age of the backup relative to the plan in seconds, negative for an older
    // backup. The two string columns become the second and third line of the backup, to be set
    // against the plan's "Al" line and "<a/>".
    QTest::addColumn<int>("newerBy");
    QTest::addColumn<QString>("backupSavedBy");
    QTest::addColumn<QString>("backupBody");
    QTest::addColumn<bool>("offered");

    // This row and the next fix the limit: the contents differ in both, and 30 seconds are not
    // enough while 31 are.
    QTest::newRow("30 s newer") << 30 << "<last_saved_by>Bo</last_saved_by>"
                                << "<b/>" << false;
    QTest::newRow("31 s newer") << 31 << "<last_saved_by>Bo</last_saved_by>"
                                << "<b/>" << true;
    // Far beyond the limit in time, but the body is the plan's own "<a/>". Who saved last does not
    // count as a difference.
    QTest::newRow("only saved by differs") << 300 << "<last_saved_by>Bo</last_saved_by>"
                                           << "<a/>" << false;
    QTest::newRow("only the pane shown differs")
            << 300 << "<last_saved_by>Al</last_saved_by><front_top_tab value=\"report\"/>"
            << "<a/>" << false;
    // The saver is the same and the element too, so the added value alone makes the backup worth
    // offering.
    QTest::newRow("a value differs") << 31 << "<last_saved_by>Al</last_saved_by>"
                                     << "<a value=\"1\"/>" << true;
    // The contents differ here, so it is the time alone that holds the offer back.
    QTest::newRow("older") << -100 << "<last_saved_by>Al</last_saved_by>"
                           << "<b/>" << false;
}

void tst_MainWinEvents::newerBackupOffered()
{
    QFETCH(int, newerBy);
    QFETCH(QString, backupSavedBy);
    QFETCH(QString, backupBody);
    QFETCH(bool, offered);

    const QString plan = m_shell->settingsDir() + QStringLiteral("/Smith.mn");
    const QString backup =
            m_shell->settingsDir() + QStringLiteral("/Smith_2026-01-01T10-00-00.mnb");
    // A day back, so that the backup's time, at most 300 seconds later, still lies in the past.
    const QDateTime saved = QDateTime::currentDateTime().addDays(-1);
    writeFile(plan,
              { QStringLiteral("<plan>"), QStringLiteral("<last_saved_by>Al</last_saved_by>"),
                QStringLiteral("<a/>"), QStringLiteral("</plan>") },
              saved);
    writeFile(backup, { QStringLiteral("<plan>"), backupSavedBy, backupBody, QStringLiteral("</plan>") },
              saved.addSecs(newerBy));
    MNUserSettings *settings = m_shell->settings();
    // The start-up learns of the backup through this recorded pair of plan and backup, so it has
    // to be in the settings before the window starts.
    settings->setLastUnsavedBackup(plan, backup);
    settings->setBackupCheckAtStartup(true);

    // The answer is laid ready beforehand because the question comes up inside startWindow().
    m_shell->messages().answerWith(QStringLiteral("Ignore backup"));
    startWindow();
    // The expected text has 31 seconds written into it, which fits as both offered rows use 31. A
    // new offered row with another age needs the number taken from newerBy.
    if (offered) {
        QCOMPARE(m_shell->messages().withButtons(),
                 QStringList() << QStringLiteral("There is an automatic backup of '%1' that is 31 "
                                                 "seconds(s) more recent "
                                                 "than the last save you made. Would you like to "
                                                 "open it?|Open backup|"
                                                 "Ignore backup")
                                          .arg(plan));
    } else {
        QVERIFY2(m_shell->messages().withButtons().isEmpty(),
                 qPrintable(m_shell->messages().withButtons().join(QLatin1Char('\n'))));
    }
    // Asked or not, the same backup is never offered twice.
    QCOMPARE(settings->lastUnsavedBackup(), std::make_pair(QString(), QString()));
}

void tst_MainWinEvents::backupOfTheUnchangedPlanIsNotOffered()
{
    // The plan is opened, saved and exported in one window, which leaves a backup and its record
    // behind. A second window then starts with a plan file made to look much older than that
    // backup, and must still ask nothing.
    const QString plan = m_shell->settingsDir() + QStringLiteral("/Wedding.mn");
    QVERIFY(QFile::copy(testDataPath(QStringLiteral("../../samples/wedding-120.mn")), plan));
    // QFile::copy carries the permissions over, so a read-only sample would give a copy that can
    // be neither saved below nor opened again for dating.
    QFile::setPermissions(plan, QFile::ReadOwner | QFile::WriteOwner);
    MNUserSettings *settings = m_shell->settings();
    settings->setBackupOnExport(true);
    startWindow();
    QVERIFY(m_window->openPlanFile(plan, false, true));
    // After this save the file that the backup is compared with is one the window wrote itself,
    // not the sample as it was supplied.
    QVERIFY(m_window->saveToFile(plan));
    // Looked at in another pane, then exported: the export backs the plan up
    // first, with nothing changed in it.
    MNTopTab *top = m_window->getTopPane();
    top->setCurrentWidget(top->getStatsPane());
    // Announces a change by hand without making one, so the window is told of a modification while
    // the plan's contents stay the same.
    emit m_window->getDocument()->eventModified();
    // The hook answers the configurable warnings with 1 in place of a user. It is cleared right
    // after the export, since it is set outside the fixture and would otherwise last into later
    // tests.
    setConfigurableWarningTestHook([](MNConfigurableWarningDlgImpl &) { return 1; });
    m_window->fileExportToWeb(false);
    setConfigurableWarningTestHook(nullptr);
    const QStringList backups = findBackupsOfPlan(plan, backupFolder());
    // Checked before first() is used below, which must not be called on an empty list.
    QVERIFY(!backups.isEmpty());
    QCOMPARE(settings->lastUnsavedBackup(), std::make_pair(plan, backups.first()));
    // The first window has to be gone before the plan is dated anew and the second start begins.
    // The record outlives it because it is kept in the settings.
    m_window.reset();
    // The plan's file is older than its backup, but says the same.
    QFile file(plan);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // An hour is far more than the 30 seconds that newerBackupOffered allows, so time alone would
    // lead to an offer and only the equal contents can prevent it.
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                             QFileDevice::FileModificationTime));
    file.close();

    startWindow();
    QVERIFY2(m_shell->messages().withButtons().isEmpty(),
             qPrintable(m_shell->messages().withButtons().join(QLatin1Char('\n'))));
}

void tst_MainWinEvents::noBackupCheckStillClearsTheRecord()
{
    const QString plan = m_shell->settingsDir() + QStringLiteral("/Smith.mn");
    const QString backup = m_shell->settingsDir() + QStringLiteral("/Smith_x.mnb");
    const QDateTime saved = QDateTime::currentDateTime().addDays(-1);
    // Different contents and 3600 seconds between the files: with the check turned on this pair
    // would be offered.
    writeFile(plan, { QStringLiteral("a") }, saved);
    writeFile(backup, { QStringLiteral("b") }, saved.addSecs(3600));
    MNUserSettings *settings = m_shell->settings();
    settings->setLastUnsavedBackup(plan, backup);
    settings->setBackupCheckAtStartup(false);

    startWindow();
    QVERIFY(m_shell->messages().withButtons().isEmpty());
    QCOMPARE(settings->lastUnsavedBackup(), std::make_pair(QString(), QString()));
}

void tst_MainWinEvents::modifiedMarkAndErrors()
{
    // With the check off, no question from the start-up can get into the message list compared at
    // the end.
    m_shell->settings()->setBackupCheckAtStartup(false);
    startWindow();
    MNDocument *document = m_window->getDocument();
    buildSmallPlan(*document);
    // No events are processed between the calls and the checks, so the mark has to follow the
    // document at once.
    markPlanChanged(document);
    QVERIFY(m_window->isWindowModified());
    markPlanSaved(document);
    QVERIFY(!m_window->isWindowModified());

    // The signal alone must bring up the message, with OK as its one button. The recorder writes
    // the text and the buttons as one string with bars between them.
    emit document->error(QStringLiteral("Automatic seat assignment cancelled by user."));
    QCOMPARE(m_shell->messages().withButtons(),
             QStringList() << QStringLiteral("Automatic seat assignment cancelled by user.|OK"));
}

void tst_MainWinEvents::refreshUpdatesTheActionsLater()
{
    m_shell->settings()->setBackupCheckAtStartup(false);
    startWindow();
    QAction *select = m_window->findChild<QAction *>(QStringLiteral("m_editSelectAllAction"));
    QVERIFY(select);
    QVERIFY(!select->isEnabled());
    // Enabled by hand, as if stale: the deferred update puts it right.
    select->setEnabled(true);
    emit m_window->getDocument()->eventRefresh();
    // Still enabled straight after the signal: the update has been put off, not run inside the
    // emit.
    QVERIFY(select->isEnabled());
    // Delivers just the events posted to the window itself. An update posted to another object
    // would not run here and the next check would fail.
    QCoreApplication::sendPostedEvents(m_window.get());
    QVERIFY(!select->isEnabled());
}

void tst_MainWinEvents::liveAssignmentRebuildsWhatCanBeSeen()
{
    m_shell->settings()->setBackupCheckAtStartup(false);
    startWindow();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // The containers are found by object name and shown explicitly, because what is rebuilt during
    // a search depends on what is visible.
    for (const char *name : { "leftPane", "rightSplitter", "topPane" })
        m_window->findChild<QWidget *>(QLatin1String(name))->show();
    MNTopTab *top = m_window->getTopPane();
    MNLeftTab *left = m_window->getLeftPane();
    top->setCurrentPage(top->getSchematicPane());
    left->setCurrentPage(left->getGuestsPane());

    // A plan the panes have not heard of, and no record of what moved.
    MNDocument *doc = m_window->getDocument();
    // The block keeps the document's signals from the panes while the plan is built. The two
    // counts of 0 below show that ending the block does not make up for them.
    doc->beginSignalBlock();
    buildSmallPlan(*doc);
    doc->endSignalBlock();
    QCOMPARE(top->getSchematicView()->topLevelItemCount(), 0);
    QCOMPARE(left->getGuestsView()->topLevelItemCount(), 0);

    // The slots run inside the emit, so the lists can be read on the next line. The schematic has
    // one top row for each table, the guest list one for each guest.
    emit doc->eventAutoAssignUpdate();
    QCOMPARE(top->getSchematicView()->topLevelItemCount(), doc->tableCount());
    QCOMPARE(left->getGuestsView()->topLevelItemCount(), doc->guestCount());
    // The hidden groups list waits until it is shown.
    QCOMPARE(left->getGroupsView()->topLevelItemCount(), 0);
}

void tst_MainWinEvents::liveAssignmentRebuildsEveryTopPage_data()
{
    // The strings serve as row names and as the values that the test compares, so they must match
    // its branches letter for letter. A name that matches none ends up in the last branch, the
    // dashboard.
    QTest::addColumn<QString>("page");
    for (const char *page :
         { "table plan", "table chart", "guest chart", "vdu", "report", "dashboard" })
        QTest::newRow(page) << QString::fromLatin1(page);
}

// Whatever page of the top pane is in sight follows the seating as the search
// goes, not only at its end.
void tst_MainWinEvents::liveAssignmentRebuildsEveryTopPage()
{
    // Each branch brings one page to the front and sets built to a number that changes when this
    // page is built again. The test then compares that number before and after a single update.
    QFETCH(QString, page);
    m_shell->settings()->setBackupCheckAtStartup(false);
    startWindow();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    for (const char *name : { "leftPane", "rightSplitter", "topPane" })
        m_window->findChild<QWidget *>(QLatin1String(name))->show();
    MNTopTab *top = m_window->getTopPane();
    // What shows that the page was built again.
    std::function<int()> built;
    if (page == QLatin1String("table plan")) {
        top->setCurrentPage(top->getKorvelPane());
        // This page is judged by the items in its scene and the "vdu" page by its rows. Both work
        // because the plan goes from empty to filled; the other pages count their builds.
        built = [top] { return int(top->getKorvelView()->scene()->items().size()); };
    } else if (page == QLatin1String("table chart")) {
        top->setCurrentPage(top->getTableChartPane());
        built = [top] { return top->getTableChartView()->buildCount(); };
    } else if (page == QLatin1String("guest chart")) {
        top->setCurrentPage(top->getGuestChartPane());
        built = [top] { return top->getGuestChartView()->buildCount(); };
    } else if (page == QLatin1String("vdu")) {
        top->setCurrentPage(top->getVduChartPane());
        built = [top] { return top->getVduChartView()->rowCount(); };
    } else if (page == QLatin1String("report")) {
        top->setCurrentPage(top->getStatsPane());
        built = [top] { return top->getStatsView()->buildCount(); };
    } else {
        top->setCurrentPage(top->getDashboardPane());
        built = [top] { return top->getDashboardView()->buildCount(); };
    }
    // Work left over from the page change is finished before the starting number is taken, or a
    // late first build could pass for the one under test.
    QCoreApplication::processEvents();
    const int before = built();

    // A seating the panes have not heard of, as the search applies one.
    MNDocument *doc = m_window->getDocument();
    doc->beginSignalBlock();
    buildSmallPlan(*doc);
    doc->endSignalBlock();
    // Filling the plan inside the block must not reach the page, so that the change seen below can
    // come only from the update.
    QCOMPARE(built(), before);
    emit doc->eventAutoAssignUpdate();
    QVERIFY2(built() != before, qPrintable(QString::number(before)));
}

void tst_MainWinEvents::liveAssignmentRewritesWhatMoved()
{
    m_shell->settings()->setBackupCheckAtStartup(false);
    startWindow();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    for (const char *name : { "leftPane", "rightSplitter", "topPane" })
        m_window->findChild<QWidget *>(QLatin1String(name))->show();
    MNTopTab *top = m_window->getTopPane();
    MNLeftTab *left = m_window->getLeftPane();
    top->setCurrentPage(top->getSchematicPane());
    left->setCurrentPage(left->getGuestsPane());
    MNSchematicListView *schematic = top->getSchematicView();
    MNGuestsListView *guests = left->getGuestsView();

    // The small plan, a table near its rectangular table (not the round one)
    // where Hugo sits, who wishes not to be near Ann, and far from them a
    // table no move reaches.
    MNDocument *doc = m_window->getDocument();
    doc->beginSignalBlock();
    const MNPlanFixture plan = buildSmallPlan(*doc);
    // The two extra tables differ in name and position alone. The name goes in twice, as the first
    // and the third argument.
    auto addTable = [doc](const QString &name, const QPointF &position) {
        return doc->addTable(name, MNTable::Circular, name, 4, 0, 0, 0, {}, position, 1.0,
                             QString(), false, true, 0.0, 0.0, 0, false, QStringList(), 1, true,
                             false, true, MNGradient(), 0, 0);
    };
    MNTable *near = addTable(QStringLiteral("Near"), QPointF(1600, 500));
    MNTable *far = addTable(QStringLiteral("Far"), QPointF(9000, 9000));
    // Hugo is the guest at index 7 and Eve the one at index 4. Both get seat 0, which the lookups
    // below rely on.
    doc->assignGuest(plan.guests.at(7), near, 0, false, false);
    doc->assignGuest(plan.guests.at(4), far, 0, false, false);
    doc->endSignalBlock();
    // The block swallowed the signals, so scores and panes are brought up to date by hand, scores
    // first because the rows show them.
    doc->rescore();
    emit doc->eventRefresh();
    // Kept as addresses to compare with after the update: the same address means the row was
    // rewritten or left alone, not replaced.
    MNGuest *ann = plan.guests.at(0);
    MNGuest *carl = plan.guests.at(2);
    QTreeWidgetItem *annRow = guests->findGuestItem(ann);
    QTreeWidgetItem *fredRow = guests->findGuestItem(plan.guests.at(5));
    QTreeWidgetItem *farSeat = schematic->findSeatItem(far, 0);
    // Eve's name must occur in exactly one row, so that this text stands for the far table's seat.
    const QStringList farBefore = eventRowTexts(schematic).filter(QStringLiteral("Eve"));
    QCOMPARE(farBefore.size(), 1);
    const int hugoBefore = doc->seatScoreComponent(near, 0, MNSeating::NotNearToComponent);

    // Ann and Carl change places and Ann moves on to the other table, applied
    // as the search applies an improvement: the panes hear nothing until the
    // update.
    MNSeatingSolution seating(doc, true);
    // Ann sits on seat 0 of the round table and Carl on seat 2. This step swaps them, and the next
    // takes Ann from seat 2 to the rectangular table, so Carl ends on seat 0 and seat 2 is left
    // empty.
    seating.assignGuest(ann, plan.roundTable, 2, false);
    seating.assignGuest(ann, plan.rectTable, 2, false);
    seating.rescore();
    doc->applySeatingSolution(&seating, true);
    // Ann was moved twice and Carl once, yet two changes are recorded. The update rewrites rows
    // from this record.
    QCOMPARE(doc->assignmentChanges().size(), 2);
    emit doc->eventAutoAssignUpdate();

    // The same rows, rewritten where the seating moved...
    QCOMPARE(guests->findGuestItem(ann), annRow);
    // Fred did not move, and his row must have survived the update like Ann's.
    QCOMPARE(guests->findGuestItem(plan.guests.at(5)), fredRow);
    QCOMPARE(schematic->findSeatItem(far, 0), farSeat);
    QCOMPARE(eventRowTexts(schematic).filter(QStringLiteral("Eve")), farBefore);
    // Taken before the full refresh at the end, which would hide anything the partial update had
    // left out.
    const QStringList guestRows = eventRowTexts(guests);
    const QStringList seatRows = eventRowTexts(schematic);
    QVERIFY(schematic->findSeatItem(plan.roundTable, 0)->text(0).contains(carl->firstName()));
    QVERIFY(schematic->findSeatItem(plan.rectTable, 2)->text(0).contains(ann->firstName()));
    // An emptied seat keeps its row and loses its text.
    QVERIFY(schematic->findSeatItem(plan.roundTable, 2)->text(0).isEmpty());
    // Ann is now near Hugo, whose score shows it.
    QVERIFY(doc->seatScoreComponent(near, 0, MNSeating::NotNearToComponent) < hugoBefore);
    // The score columns follow the order of the components, so a component's index is added to the
    // first score column.
    QCOMPARE(schematic->findSeatItem(near, 0)->text(MNSchematicListView::FirstScoreColumn
                                                    + MNSeating::NotNearToComponent),
             MNSeatListViewItem::scoreText(
                     doc->seatScoreComponent(near, 0, MNSeating::NotNearToComponent)));
    // ...reading as a rebuild of both panes does.
    emit doc->eventRefresh();
    QCOMPARE(eventRowTexts(guests), guestRows);
    QCOMPARE(eventRowTexts(schematic), seatRows);
}

void tst_MainWinEvents::helpShowsInsetTheFirstTime()
{
    startWindow();
    MNUserSettings *settings = m_shell->settings();
    QVERIFY(settings->firstHelpShow());
    m_window->show();
    // Moved and resized after showing, then read back below, as the expected help position is
    // worked out from the window's real geometry.
    m_window->move(100, 50);
    m_window->resize(1400, 900);
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // The screen here may hold the window smaller than asked.
    const QRect shell(m_window->pos(), m_window->size());

    QVERIFY(m_window->showHelpTopic(QStringLiteral("Guests_pane.htm")));
    QWidget *help = m_window->helpWindow();
    QVERIFY(help && help->isVisible());
    // Inset as asked where the screen holds it; kept on the screen else.
    const QRect first = firstHelpWindowGeometry(shell);
    const QRect available = m_window->screen()->availableGeometry();
    // The first branch compares pos() and size(), the same pair that shell was built from. The
    // second takes the frame, since the title bar has to be on the screen as well.
    if (available.contains(first))
        QCOMPARE(QRect(help->pos(), help->size()), first);
    else
        QVERIFY2(available.contains(help->frameGeometry()),
                 qPrintable(QStringLiteral("%1 %2 %3 %4").arg(help->frameGeometry().x()).arg(help->frameGeometry().y()).arg(help->frameGeometry().width()).arg(help->frameGeometry().height())));
    QVERIFY(!settings->firstHelpShow());

    // A window restored with its title bar above the screen comes back down.
    help->move(20, available.top() - 500);
    // The correction comes with the next topic shown, so the same page is asked for again.
    QVERIFY(m_window->showHelpTopic(QStringLiteral("Guests_pane.htm")));
    QVERIFY2(help->frameGeometry().top() >= available.top(),
             qPrintable(QString::number(help->frameGeometry().top())));

    // Later pages leave the window where the user put it; anchors are kept.
    help->resize(400, 300);
    help->move(300, 200);
    QVERIFY(m_window->showHelpTopic(QStringLiteral("Preferences_window.htm#GENERAL")));
    // The position is unchanged after another page, as this place is on the screen and the first
    // placement is used up.
    QCOMPARE(help->pos(), QPoint(300, 200));
    QCOMPARE(help->findChild<QTextBrowser *>()->source().fragment(), QStringLiteral("GENERAL"));
    QVERIFY(m_shell->messages().entries.isEmpty());
}

void tst_MainWinEvents::helpPageThatCannotBeShownIsReported()
{
    startWindow();
    QVERIFY(!m_window->showHelpTopic(QStringLiteral("No_such_page.htm")));
    // The message itself contains a lone "%". arg() leaves it as it is, because no digit follows,
    // and fills in just the "%1".
    QCOMPARE(m_shell->messages().texts(),
             QStringList { QStringLiteral("Unable to display topic 'No_such_page.htm' in Help "
                                          "file '%1'.\nThis can be due to unusual characters "
                                          "(such as '%') in the name of the folder where "
                                          "Mensaro is installed.")
                                   .arg(helpFilePath()) });
    // The first real page still gets the first placement.
    QVERIFY(m_shell->settings()->firstHelpShow());
}

void tst_MainWinEvents::helpFromAModalDialogIsNotBlocked()
{
    startWindow();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QDialog dialog(m_window.get());
    // Set inside the timer's lambda and read after exec() has returned, so both live outside it.
    QWidget *helpWhileOpen = nullptr;
    bool shown = false;
    // exec() blocks, so the help call is queued beforehand and runs as soon as the dialog's own
    // event loop turns. With the dialog as context the timer is dropped if the dialog is gone.
    QTimer::singleShot(0, &dialog, [&] {
        shown = m_window->showHelpTopic(QStringLiteral("Information_window.htm"));
        helpWhileOpen = m_window->helpWindow();
        // A child window of the modal dialog takes input while it is up.
        QCOMPARE(helpWhileOpen->parentWidget(), static_cast<QWidget *>(&dialog));
        // Ends exec(); the rest of the test waits for this.
        dialog.reject();
    });
    dialog.exec();
    QVERIFY(shown);
    // Once the dialog is gone, help stays open over the main window.
    QCOMPARE(m_window->helpWindow(), helpWhileOpen);
    // The dialog deletes its children when it goes out of scope, so the help window must have been
    // handed to the main window by now. In Qt a change of parent can hide a widget and make it an
    // embedded child, hence the next two checks.
    QCOMPARE(helpWhileOpen->parentWidget(), static_cast<QWidget *>(m_window.get()));
    QVERIFY(helpWhileOpen->isVisible());
    QVERIFY(helpWhileOpen->isWindow());
}

void tst_MainWinEvents::gettingStartedTipsComeInTurn()
{
    startWindow();
    MNPlanBuilder plan(m_window->getDocument());
    for (int i = 0; i < 25; ++i)
        plan.guest(QStringLiteral("G%1").arg(i + 1), QStringLiteral("Guest")).add();
    for (int i = 0; i < 12; ++i)
        plan.table(QStringLiteral("T%1").arg(i + 1)).add();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Lets the updates queued by filling the plan run before the tips are asked for.
    QCoreApplication::processEvents();

    // Gives the title of the tip on screen, or an empty string when there is none.
    const auto showing = [] {
        MNBalloonTip *tip = MNBalloonTip::currentBalloon();
        return tip ? tip->title() : QString();
    };
    // With tool tips off nothing shows and nothing is recorded.
    m_shell->settings()->setShowToolTips(false);
    m_window->checkShowGuestBalloonTips();
    QVERIFY(showing().isEmpty());
    m_shell->settings()->setShowToolTips(true);

    // The floor plan's first tip points at a button that cannot be used
    // while the dimensions dialog is not there: it waits, unrecorded.
    m_window->checkShowTableBalloonTips();
    QVERIFY(showing().isEmpty());
    QVERIFY(!isBalloonTipDone(QStringLiteral("dimensions")));

    // The guest tips wait for the "How do I" tip; once it has been shown the
    // next one in the chain comes.
    m_window->checkShowGuestBalloonTips();
    QVERIFY(showing().isEmpty());
    QVERIFY(!isBalloonTipDone(QStringLiteral("guests_reveal")));
    // Stands for the tip having been shown, which opens the way to the guest tips.
    markBalloonTipDone(QStringLiteral("how_do_i"));
    m_window->checkShowGuestBalloonTips();
    QCOMPARE(showing(), QStringLiteral("Reveal button"));
    // A tip is recorded when it appears, not when it is closed.
    QVERIFY(isBalloonTipDone(QStringLiteral("guests_reveal")));
    // A request while a tip shows is dropped.
    m_window->checkShowGuestBalloonTips();
    QCOMPARE(showing(), QStringLiteral("Reveal button"));
    QVERIFY(!isBalloonTipDone(QStringLiteral("proximity_task")));

    // Makes room for the next tip, which is then asked for by a new call as the dropped one was
    // not kept.
    hideBalloonTip();
    m_window->checkShowGuestBalloonTips();
    QCOMPARE(showing(), QStringLiteral("Set proximity"));
    QVERIFY(isBalloonTipDone(QStringLiteral("proximity_task")));
}

// The class is declared in this source file and not in a header, so the output of moc has to be
// included at its end.
MN_TEST_MAIN(tst_MainWinEvents)
#include "tst_mainwinevents.moc"
