/*
 * Exercises the Help menu of the main window and what belongs to it: topics chosen by pane or tool
 * window, update checks against a loopback server, the How do I? button, problem reports, offers
 * after a crash or a killed run, support mail and the about window. init() gives a test row a new
 * shell fixture; the test prepares settings, files and answers, then acts on window(). Order
 * matters where the start is tested, because the first window() call runs it. Modal dialogs hold
 * their caller, so answers are scheduled beforehand on timers owned by m_polls. A hook collects
 * mails in m_mails.
 */
#include "mnaboutdlgimpl.h"
#include "mnappinfo.h"
#include "mnbackups.h"
#include "mnballoontips.h"
#include "mnbugprecrashdlgimpl.h"
#include "mnfloorplangraphicsview.h"
#include "mngettingstarteddlgimpl.h"
#include "mnhelpwindow.h"
#include "mnhowdoibutton.h"
#include "mninstallation.h"
#include "mnloopbackhttp.h"
#include "mnemail.h"
#include "mnfakedesktop.h"
#include "mnbusylock.h"
#include "mndocument.h"
#include "mntestsupport.h"
#include "mnmainwinimpl.h"
#include "mnpanetabs.h"
#include "mnplanlock.h"
#include "mnproblemreport.h"
#include "mnshellfixture.h"
#include "mnsystem.h"
#include "mnupdatecheck.h"
#include "mnusersettings.h"
#include "mnweblinks.h"
#include "mntestmain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QMenu>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Runs `answer` on the next modal dialog once it is up; the owner ends the
// wait if none comes.
void answerNextDialog(QObject *owner, std::function<void(QWidget *)> answer)
{
    // A timer is needed because the caller goes on to open the dialog and is then held in its
    // nested event loop, where only events such as this timeout still run.
    auto *poll = new QTimer(owner);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            // Stopped before the answer runs: the answer may open a further dialog with its own
            // event loop, and a timer still active would then answer that one too. deleteLater
            // keeps the timer and its connection, which holds the answer, until this slot has
            // returned.
            poll->stop();
            poll->deleteLater();
            answer(modal);
        }
    });
    poll->start();
}

// As answerNextDialog, for the next modal dialog other than `current`.
void answerNextDialogAfter(QObject *owner, QWidget *current, std::function<void(QWidget *)> answer)
{
    auto *poll = new QTimer(owner);
    poll->setInterval(10);
    // Turns null when the dialog is destroyed. The address alone is not enough to know it by, as a
    // later dialog may be allocated at the same place.
    const QPointer<QWidget> shown(current);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, shown, current, answer] {
        QWidget *modal = QApplication::activeModalWidget();
        // While the old dialog lives, it is passed over however long it stays the active modal
        // one. Once it has been destroyed any modal dialog is the next one, even one that got the
        // same address.
        if (modal && (modal != current || !shown)) {
            poll->stop();
            poll->deleteLater();
            answer(modal);
        }
    });
    poll->start();
}

// The texts come in menu order, so comparing them checks the sorting as well. A separator would
// appear as an empty text.
QStringList helpMenuTexts(QMenu &menu)
{
    QStringList texts;
    for (QAction *action : menu.actions())
        texts << action->text();
    return texts;
}

} // namespace

// Qt Test runs init() before and cleanup() after each test function, and for a function with a
// _data partner around each of its rows. One object serves them all, so a member not reset in
// init() would carry over from row to row.
class tst_HelpMenu : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void helpCommandsAreAvailable();
    void contextTopicByPane_data();
    void contextTopicByPane();
    void floorPlanToolWindowChoosesTheTopic_data();
    void floorPlanToolWindowChoosesTheTopic();
    void f1ShowsTheTopicOfTheActivePane();
    void updateCheck_data();
    void updateCheck();
    void updateCheckWaitsInTheBackground();
    void upgradeWithoutBrowserIsTold();
    void replyOverTheCapIsNoReply_data();
    void replyOverTheCapIsNoReply();
    void automaticCheckComesFromTheEvent_data();
    void automaticCheckComesFromTheEvent();
    void gettingStartedAtStart_data();
    void gettingStartedAtStart();
    void howDoIQuestions_data();
    void howDoIQuestions();
    void howDoIFileDecodedAsEveryTextFile_data();
    void howDoIFileDecodedAsEveryTextFile();
    void howDoIMenuFollowsPaneAndStep();
    void howDoIEntryOpensItsPage_data();
    void howDoIEntryOpensItsPage();
    void problemReport_data();
    void problemReport();
    void unsentProblemReportIsKept_data();
    void unsentProblemReportIsKept();
    void crashRecordIsOfferedAtTheNextStart();
    void killedRunOffersItsPlan_data();
    void killedRunOffersItsPlan();
    void crashedPlanIsOfferedWithItsBackup_data();
    void crashedPlanIsOfferedWithItsBackup();
    void supportRequest_data();
    void supportRequest();
    void supportRequestWithoutMailProgram();
    void gettingStartedKeepsTheChoice_data();
    void gettingStartedKeepsTheChoice();
    void aboutShowsVersionBuildAndLibraries();

private:
    MNMainWinImpl *window() { return m_shell->window(); }
    MNView *paneView(const QString &key);

    // The program under test. Its window comes with the first window() call, so a test can still
    // change settings and files before the start; closeWindow() followed by window() plays the
    // next start.
    std::unique_ptr<MNShellFixture> m_shell;
    // Parent of the polling timers. It is separate from the shell so that waits can be ended on
    // their own, before the window closes.
    std::unique_ptr<QObject> m_polls;
    // The mails the program tried to hand over, also those the hook then refused.
    QList<MNMailMessage> m_mails;
    // The hook's answer to the program: false plays a computer on which the mail could not be
    // handed to a mail program.
    bool m_mailAccepted = true;
};

void tst_HelpMenu::init()
{
    m_shell = std::make_unique<MNShellFixture>();
    m_polls = std::make_unique<QObject>();
    m_mails.clear();
    m_mailAccepted = true;
    // Takes the place of the mail program. m_mailAccepted is read when a mail comes, not now, so a
    // test can still change it after init().
    setOpenMailTestHook([this](const MNMailMessage &message) {
        m_mails << message;
        return m_mailAccepted;
    });
}

void tst_HelpMenu::cleanup()
{
    // The timers go first: their answers may refer to local variables of the test that has just
    // returned, and closing the shell could run events. The hook and the wait unit are global
    // settings and would otherwise reach into the next test; the hook also points at m_mails.
    m_polls.reset();
    m_shell.reset();
    setOpenMailTestHook(nullptr);
    setHttpWaitUnitForTests(0);
}

// Asks for the window, so a first call here runs the start. The whole table is built on each call,
// hence all twelve panes must exist whichever one is wanted. An unknown key gives null.
MNView *tst_HelpMenu::paneView(const QString &key)
{
    MNMainWinImpl *w = window();
    const QHash<QString, MNView *> views = {
        { "guests", w->getLeftPane()->getGuestsPane()->pageView() },
        { "groups", w->getLeftPane()->getGroupsPane()->pageView() },
        { "proximity", w->getBottomPane()->getAffinityPane()->pageView() },
        { "floorplan", w->getTopPane()->getFloorPlanPane()->pageView() },
        { "korvel", w->getTopPane()->getKorvelPane()->pageView() },
        { "schematic", w->getTopPane()->getSchematicPane()->pageView() },
        { "guestchart", w->getTopPane()->getGuestChartPane()->pageView() },
        { "tablechart", w->getTopPane()->getTableChartPane()->pageView() },
        { "vduchart", w->getTopPane()->getVduChartPane()->pageView() },
        { "stationery", w->getTopPane()->getStationeryPane()->pageView() },
        { "stats", w->getTopPane()->getStatsPane()->pageView() },
        { "dashboard", w->getTopPane()->getDashboardPane()->pageView() },
    };
    return views.value(key);
}

void tst_HelpMenu::helpCommandsAreAvailable()
{
    // The actions are found by object name, so renaming one in the window breaks the lookup. A
    // missing or disabled action is reported by that name.
    for (const char *name : { "m_helpContextSensitiveAction", "m_helpQuickStartAction",
                              "m_helpTutorialAction", "m_helpExpertTipsAction", "m_helpWebPage",
                              "m_helpFaqPageAction", "m_helpCheckUpdatesAction",
                              "m_helpSupportAction", "m_helpAboutAction" }) {
        auto *action = window()->findChild<QAction *>(QLatin1String(name));
        QVERIFY2(action && action->isEnabled(), name);
    }
    QCOMPARE(window()->findChild<QAction *>(QStringLiteral("m_helpContextSensitiveAction"))
                     ->shortcut(),
             QKeySequence(Qt::Key_F1));
}

void tst_HelpMenu::contextTopicByPane_data()
{
    QTest::addColumn<QString>("pane");
    QTest::addColumn<QString>("topic");
    // An empty key stands for no active pane, where the help falls back to its introduction.
    QTest::newRow("none") << "" << "Introduction.htm";
    QTest::newRow("guests") << "guests" << "Guests_pane.htm";
    QTest::newRow("groups") << "groups" << "Groups_pane.htm";
    QTest::newRow("proximity") << "proximity" << "Proximity_pane.htm";
    QTest::newRow("floor plan") << "floorplan" << "Floor_plan_pane.htm";
    QTest::newRow("table plan") << "korvel" << "Table_plan_pane.htm";
    QTest::newRow("schematic") << "schematic" << "Schematic_pane.htm";
    QTest::newRow("guest chart") << "guestchart" << "Guest_chart_pane.htm";
    QTest::newRow("table chart") << "tablechart" << "Table_chart_pane.htm";
    QTest::newRow("large screen") << "vduchart" << "VDU_Chart_pane.htm";
    QTest::newRow("stationery") << "stationery" << "Stationery_pane.htm";
    QTest::newRow("report") << "stats" << "Report_pane.htm";
    QTest::newRow("dashboard") << "dashboard" << "Dashboard_pane.htm";
}

void tst_HelpMenu::contextTopicByPane()
{
    QFETCH(QString, pane);
    QFETCH(QString, topic);
    MNView *view = pane.isEmpty() ? nullptr : paneView(pane);
    // A mistyped key must fail here. Its null view would otherwise be taken for the case without
    // an active pane.
    QVERIFY(pane.isEmpty() || view);
    window()->setActiveView(view);
    QCOMPARE(window()->contextHelpTopic(), topic);
    // Every pane topic is a page of the compiled help.
    QVERIFY(window()->showHelpTopic(topic));
    QVERIFY(m_shell->messages().entries.isEmpty());
}

void tst_HelpMenu::floorPlanToolWindowChoosesTheTopic_data()
{
    using Tool = MNFloorPlanGraphicsView::ToolWindow;
    QTest::addColumn<QList<int>>("tools");
    QTest::addColumn<QString>("topic");
    // The rows fix a precedence that does not hang on the order of opening. Spacing wins over
    // walls and renumbering over spacing although opened last, while picture sizing wins over
    // walls although opened first. So neither "first opened" nor "last opened" would pass all
    // three.
    QTest::newRow("spacing and walls")
            << QList<int> { int(Tool::Wall), int(Tool::TableSpacing) }
            << "Space_tables_correctly.htm";
    QTest::newRow("renumber first") << QList<int> { int(Tool::TableSpacing), int(Tool::RenameTables) }
                                    << "Renumber_tables_window.htm";
    QTest::newRow("picture sizing") << QList<int> { int(Tool::BackgroundSizing), int(Tool::Wall) }
                                    << "Use_an_image_of_the_venue.htm";
    QTest::newRow("walls") << QList<int> { int(Tool::Wall) } << "Add_walls_to_the_floor_plan.htm";
    // The magnifier brings no topic of its own, so the pane's topic stays.
    QTest::newRow("magnifier only") << QList<int> { int(Tool::Magnification) }
                                    << "Floor_plan_pane.htm";
}

void tst_HelpMenu::floorPlanToolWindowChoosesTheTopic()
{
    QFETCH(QList<int>, tools);
    QFETCH(QString, topic);
    MNFloorPlanGraphicsView *floorPlan = window()->getTopPane()->getFloorPlanView();
    // A plain empty widget is enough to make a tool window count as open. The floor plan view is
    // its parent and deletes it.
    for (int tool : tools)
        floorPlan->setToolWindow(MNFloorPlanGraphicsView::ToolWindow(tool), new QWidget(floorPlan));
    // The tool windows belong to the floor plan, so that pane has to be the active one when the
    // topic is asked for.
    window()->setActiveView(paneView(QStringLiteral("floorplan")));
    QCOMPARE(window()->contextHelpTopic(), topic);
}

void tst_HelpMenu::f1ShowsTheTopicOfTheActivePane()
{
    window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    window()->setActiveView(paneView(QStringLiteral("groups")));
    window()->findChild<QAction *>(QStringLiteral("m_helpContextSensitiveAction"))->trigger();
    // Fetched after the trigger, since it is the request that must bring the help window up. The
    // cast gives null if there is none, and the next check then fails instead of crashing.
    auto *help = qobject_cast<MNHelpWindow *>(window()->helpWindow());
    QVERIFY(help && help->isVisible());
    QCOMPARE(help->currentTopic(), QStringLiteral("Groups_pane.htm"));
    // A custom field's proximity grid has no page of its own.
    window()->setActiveView(nullptr);
    // Called directly this time, not through the action. The pointer from the first request is
    // used again below, so the same help window must change its topic; a second window would leave
    // this one at the groups page.
    window()->helpContextSensitive();
    QCOMPARE(help->currentTopic(), QStringLiteral("Introduction.htm"));
}

void tst_HelpMenu::updateCheck_data()
{
    QTest::addColumn<QByteArray>("reply"); // "silent" never answers
    // Position of the button pressed in the message. With a newer version 0 is Upgrade and 1 is
    // Close; the other messages have OK alone.
    QTest::addColumn<int>("answer");
    // A message is written as its text followed by its buttons, joined by "|", which is the form
    // withButtons() returns.
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("opened");

    // Only the version varies between the well-formed replies. The running program is 7.3.0, so
    // 7.2.9 is older, 7.3.0 the same and 7.3.1 newer.
    const auto stable = [](const char *version) {
        return QByteArray("<root><windows><stable version=\"") + version
                + "\" url=\"https://www.mensaro.app/download.html\"/></windows></root>";
    };
    QTest::newRow("latest") << stable("7.3.0") << 0
                            << QStringList { "You are using v7.3.0. This is the latest production "
                                             "version.|OK" }
                            << QStringList();
    QTest::newRow("older") << stable("7.2.9") << 0
                           << QStringList { "You are using v7.3.0. The latest production version "
                                            "is v7.2.9.|OK" }
                           << QStringList();
    const QString newer = QStringLiteral(
            "New version available!\nYou are using v7.3.0. The latest production version is "
            "v7.3.1.\nClick \"Upgrade\" to go to the download page and find out more.|Upgrade|"
            "Close");
    // The address opened carries the running version, not the one on offer, with its dots turned
    // into underscores: 7.3.0 gives v=7_3_0.
    QTest::newRow("newer, upgrade") << stable("7.3.1") << 0 << QStringList { newer }
                                    << QStringList { "https://www.mensaro.app/download.html?v=7_3_0" };
    QTest::newRow("newer, close") << stable("7.3.1") << 1 << QStringList { newer }
                                  << QStringList();
    // An empty part is passed over when versions are compared: 7..4.0 counts as 7.4.0 and is newer
    // than 7.3.0. Counted as zero it would begin 7.0.4 and be older. The message still shows the
    // text as the server sent it.
    QTest::newRow("empty part") << stable("7..4.0") << 1
                                << QStringList { QString(newer).replace("v7.3.1", "v7..4.0") }
                                << QStringList();
    // Three failures have three messages that differ by a few words. Well-formed XML with an
    // unusable version speaks of "latest version information", broken XML of "update information",
    // and no reply at all of "updates information" with the manual address.
    QTest::newRow("two parts") << stable("7.4") << 0
                               << QStringList { "Unable to retrieve latest version information.|OK" }
                               << QStringList();
    QTest::newRow("malformed") << QByteArray("<root><windows>") << 0
                               << QStringList { "Unable to retrieve update information.|OK" }
                               << QStringList();
    QTest::newRow("silent")
            << QByteArray("silent") << 0
            << QStringList { "Unable to retrieve updates information. Please ensure you have a "
                             "working Internet connection and your firewall is not blocking "
                             "Mensaro. You can check for updates manually at:\n"
                             "https://www.mensaro.app/download.html\nPlease note that updating "
                             "is optional. You can continue to use the current version.|OK" }
            << QStringList();
}

void tst_HelpMenu::updateCheck()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, answer);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, opened);
    MNLoopbackHttp server;
    // A server that stays silent leaves only the program's own waiting time to end the check, so
    // the unit of that time is cut down for this row. cleanup() puts it back.
    if (reply == "silent") {
        server.setSilent();
        setHttpWaitUnitForTests(20);
    } else {
        server.setReply(reply, 20);
    }
    MNUserSettings *settings = m_shell->settings();
    settings->setUpdateServiceAddress(server.address());
    // A date long past, so that today's date at the end can only come from this check. The session
    // number returns in the request as s=3.
    settings->setCheckUpdatesLast(QDate(2020, 1, 1));
    settings->setSession(3);
    m_shell->messages().answerWithButton(answer);

    const QDate dayBefore = QDate::currentDate();
    window()->findChild<QAction *>(QStringLiteral("m_helpCheckUpdatesAction"))->trigger();

    QTRY_COMPARE_WITH_TIMEOUT(m_shell->messages().withButtons(), messages, 60000);
    QCOMPARE(m_shell->openedAddresses(), opened);
    // The whole request is compared, so a parameter added, dropped or moved fails here, as does a
    // second request. A check from the menu sends f=m, where the automatic one sends its interval.
    // The system text is percent-encoded because it may hold blanks.
    QCOMPARE(server.requests(),
             QStringList { QStringLiteral("/check?f=m&m=%1&p=%2&s=3&v=7.3.0")
                                   .arg(hashedInstallationId(machineUniqueId()),
                                        QString::fromLatin1(QUrl::toPercentEncoding(osVersionText()))) });
    // The day the check ran, also when it ran over midnight.
    QVERIFY(settings->checkUpdatesLast() == dayBefore
            || settings->checkUpdatesLast() == QDate::currentDate());
    // Whatever the outcome, the silent server included, the check must leave neither a busy
    // program nor its waiting window behind.
    QVERIFY(!isApplicationBusy());
    QVERIFY(!window()->findChild<QDialog *>(QStringLiteral("MNCheckUpdatesDlg")));
}

void tst_HelpMenu::updateCheckWaitsInTheBackground()
{
    MNLoopbackHttp server;
    // The waiting time is not shortened here, unlike in updateCheck: the check has to be still
    // running while the steps below are tried.
    server.setSilent();
    MNUserSettings *settings = m_shell->settings();
    settings->setUpdateServiceAddress(server.address());
    window()->show();
    window()->findChild<QAction *>(QStringLiteral("m_helpCheckUpdatesAction"))->trigger();
    // trigger() returns with the check still under way, so the waiting window can be looked at
    // straight away.
    auto *waiting = window()->findChild<QDialog *>(QStringLiteral("MNCheckUpdatesDlg"));
    QVERIFY(waiting && waiting->isVisible());
    // Nothing is locked while the service is silent, and the small window
    // keeps no other window or message under it.
    QVERIFY(!isApplicationBusy());
    QVERIFY(!(waiting->windowFlags() & Qt::WindowStaysOnTopHint));
    // Waits until the request has reached the server. From here on the count of one is a firm
    // starting point for the second check below.
    QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), 1, 60000);
    // Another Help command has to work while the check waits; the mail hook shows that it went
    // through.
    window()->helpEmailSupport();
    QCOMPARE(m_mails.size(), 1);
    // A second check asked for meanwhile is the same check.
    window()->findChild<QAction *>(QStringLiteral("m_helpCheckUpdatesAction"))->trigger();
    QCOMPARE(window()->findChildren<QDialog *>(QStringLiteral("MNCheckUpdatesDlg")).size(), 1);
    QVERIFY(m_shell->messages().texts().isEmpty());
    QCOMPARE(server.requests().size(), 1);
    // Closing the main window ends the check without a word.
    m_shell->closeWindow();
    QCOMPARE(m_shell->messages().texts(), QStringList());
}

void tst_HelpMenu::upgradeWithoutBrowserIsTold()
{
    MNLoopbackHttp server;
    server.setReply("<root><windows><stable version=\"7.4.0\" "
                    "url=\"https://www.mensaro.app/download.html\"/></windows></root>");
    m_shell->settings()->setUpdateServiceAddress(server.address());
    MNFakeDesktop desktop;
    // The fake helper takes the place of xdg-open and ends with exit code 3, by which the xdg
    // tools say that a required program could not be found.
    desktop.setHelper(QStringLiteral("xdg-open"), 3);
    // With a hook in place the address would only be recorded. Without one it takes the real way
    // out through xdg-open, and the helper's failure can come back.
    setOpenUrlTestHook(nullptr);
    m_shell->messages().answerWithButton(0);
    window()->helpCheckForUpdates();
    // Two messages are due: the offer of 7.4.0, answered with Upgrade, and then the notice that no
    // browser could be reached. The helper's exit arrives later, hence the wait.
    QTRY_COMPARE_WITH_TIMEOUT(m_shell->messages().texts().size(), 2, 60000);
    QCOMPARE(m_shell->messages().texts().last(),
             QStringLiteral("Unable to access via web browser\n'https://www.mensaro.app/"
                            "download.html?v=7_3_0'"));
    QCOMPARE(desktop.arguments(QStringLiteral("xdg-open")),
             QStringList { "https://www.mensaro.app/download.html?v=7_3_0" });
}

void tst_HelpMenu::replyOverTheCapIsNoReply_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::newRow("Help > Check for Updates") << false;
    QTest::newRow("automatic check at start") << true;
}

void tst_HelpMenu::replyOverTheCapIsNoReply()
{
    QFETCH(bool, automatic);
    // A valid reply padded past the cap: it must not be read as one.
    QByteArray reply = "<root><windows><stable version=\"7.3.1\" "
                       "url=\"https://www.mensaro.app/download.html\"/></windows></root>";
    // The blanks alone are as long as the cap, so the reply exceeds it whatever its value. Blanks
    // after the root element leave the XML well-formed, so size is the only ground for refusal; a
    // reply that was read would offer 7.3.1.
    reply += QByteArray(int(kUpdateReplyMaxBytes), ' ');
    MNLoopbackHttp server;
    server.setReply(reply);
    m_shell->settings()->setUpdateServiceAddress(server.address());
    // The automatic check is started by an event of type 1003 sent to the main window. postEvent
    // takes ownership of the event and delivers it once the event loop runs, which happens in the
    // wait below.
    if (automatic)
        QCoreApplication::postEvent(window(), new QEvent(QEvent::Type(1003)));
    else
        window()->findChild<QAction *>(QStringLiteral("m_helpCheckUpdatesAction"))->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(
            m_shell->messages().texts(),
            QStringList { "Unable to retrieve updates information. Please ensure you have a "
                          "working Internet connection and your firewall is not blocking "
                          "Mensaro. You can check for updates manually at:\n"
                          "https://www.mensaro.app/download.html\nPlease note that updating "
                          "is optional. You can continue to use the current version." },
            60000);
    // Neither way of asking tries again after the refused reply.
    QCOMPARE(server.requests().size(), 1);
    QVERIFY(m_shell->openedAddresses().isEmpty());
}

void tst_HelpMenu::automaticCheckComesFromTheEvent_data()
{
    // The setting is a choice and not a number of days: 0 is sent as f=7, 1 as f=30 and 5 as f=u.
    QTest::addColumn<int>("interval");
    QTest::addColumn<QString>("kind");
    QTest::newRow("weekly") << 0 << "7";
    QTest::newRow("monthly") << 1 << "30";
    QTest::newRow("changed since") << 5 << "u";
}

void tst_HelpMenu::automaticCheckComesFromTheEvent()
{
    QFETCH(int, interval);
    QFETCH(QString, kind);
    MNLoopbackHttp server;
    server.setReply("<root><windows><stable version=\"7.3.0\" "
                    "url=\"https://www.mensaro.app/download.html\"/></windows></root>");
    m_shell->settings()->setUpdateServiceAddress(server.address());
    m_shell->settings()->setCheckUpdatesInterval(interval);
    QString label;
    QTimer probe;
    // The waiting window is gone once the reply has been dealt with, so its label is caught by a
    // quick probe while it is up. label is declared before probe and therefore outlives the timer
    // that writes to it.
    connect(&probe, &QTimer::timeout, this, [this, &label] {
        if (auto *waiting = window()->findChild<QDialog *>(QStringLiteral("MNCheckUpdatesDlg")))
            label = waiting->findChild<QLabel *>(QStringLiteral("m_label"))->text();
    });
    probe.start(1);
    QCoreApplication::postEvent(window(), new QEvent(QEvent::Type(1003)));
    QTRY_COMPARE_WITH_TIMEOUT(
            m_shell->messages().texts(),
            QStringList { "You are using v7.3.0. This is the latest production version." }, 60000);
    QCOMPARE(server.requests().size(), 1);
    // Only the kind of check is compared here; updateCheck covers the rest of the request.
    QVERIFY(server.requests().first().startsWith(QStringLiteral("/check?f=%1&").arg(kind)));
    QCOMPARE(label, QStringLiteral("Automatically checking for Mensaro software updates\n(you "
                                   "can change this in the Preferences window)"));
}

void tst_HelpMenu::gettingStartedAtStart_data()
{
    QTest::addColumn<bool>("show");
    QTest::addColumn<int>("session");
    QTest::addColumn<bool>("shown");
    // The session number counts from 0, so 5 is the sixth run and the last to show the window, and
    // 6 is the first without it.
    QTest::newRow("sixth run") << true << 5 << true;
    QTest::newRow("seventh run") << true << 6 << false;
    QTest::newRow("turned off") << false << 0 << false;
}

void tst_HelpMenu::gettingStartedAtStart()
{
    QFETCH(bool, show);
    QFETCH(int, session);
    QFETCH(bool, shown);
    // Both settings have to be in place before the first window() call below, because the start is
    // what decides on the dialog.
    m_shell->settings()->setShowGettingStarted(show);
    m_shell->settings()->setSession(session);
    bool seen = false;
    // seen stays false when no dialog comes and also when a different one does, so only the
    // getting started window can satisfy the first row.
    answerNextDialog(m_polls.get(), [&seen](QWidget *modal) {
        seen = modal->objectName() == QLatin1String("MNGettingStartedDlg");
        modal->close();
    });
    window();
    // For the rows that expect nothing: 50 ms leave the 10 ms poll several chances to notice a
    // dialog that opens after window() has returned.
    QTest::qWait(50);
    QCOMPARE(seen, shown);
}

void tst_HelpMenu::howDoIQuestions_data()
{
    // A line has five fields parted by "^": panes, steps, platform, question and page. Panes and
    // steps are lists parted by commas.
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("expected"); // "pane:question:page:step|step;..."

    // One line naming two panes gives an entry under each. Blanks around pane, question and page
    // are dropped, and pane and platform are read without regard to case.
    QTest::newRow("panes trimmed and lower-cased, steps kept")
            << QStringList { "floorplan, Guests^3,4^ALL^ How do I add a table? ^Insert_table_window.htm" }
            << "floorplan:How do I add a table?:Insert_table_window.htm:3|4;"
               "guests:How do I add a table?:Insert_table_window.htm:3|4";
    // Steps are not trimmed: "3, 4" gives "3" and " 4", and the second matches no step.
    // howDoIMenuFollowsPaneAndStep shows the effect, where "Spaced" appears at step 3 but not at
    // step 4.
    QTest::newRow("blank beside a comma stays")
            << QStringList { "guests^3, 4^all^Q^P.htm" } << "guests:Q:P.htm:3| 4";
    // Five fields need exactly four carets. Lines with fewer or more, and empty lines, are left
    // out whole instead of being read in part.
    QTest::newRow("three or five carets")
            << QStringList { "guests^1^all^Q", "guests^1^all^Q^P^x", "" } << "";
    // Where these tests run, lines for "win" and "mac" are both left out and only those for all
    // platforms remain.
    QTest::newRow("platforms")
            << QStringList { "guests^1^win^Windows only^W.htm", "guests^1^mac^Mac^M.htm",
                             "guests^1^All^Everywhere^E.htm" }
            << "guests:Everywhere:E.htm:1";
    // An empty question or page drops the line. An empty pane name drops only itself, so
    // ",groups," still gives the entry for groups.
    QTest::newRow("empty question, page or pane")
            << QStringList { "guests^1^all^^P.htm", "guests^1^all^Q^", ",groups,^1^all^Q^P.htm" }
            << "groups:Q:P.htm:1";
}

namespace {
// The parsed questions as "pane:question:page:steps", joined by ";".
template<typename Parsed>
QString questionsText(const Parsed &parsed)
{
    // The texts follow the container's own order. The expected strings have floorplan and groups
    // before guests, so they count on iteration by sorted pane name. Steps are joined by "|" to
    // make a stray blank visible, as in "3| 4".
    QStringList got;
    for (auto it = parsed.constBegin(); it != parsed.constEnd(); ++it) {
        for (const MNHowDoIQuestion &q : it.value())
            got << QStringLiteral("%1:%2:%3:%4").arg(it.key(), q.question, q.page,
                                                     q.steps.join(QLatin1Char('|')));
    }
    return got.join(QLatin1Char(';'));
}
} // namespace

void tst_HelpMenu::howDoIQuestions()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, expected);
    const auto parsed = MNHowDoIButton::parseQuestions(lines);
    QCOMPARE(questionsText(parsed), expected);
}

void tst_HelpMenu::howDoIFileDecodedAsEveryTextFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("problem");
    // Each line of an even number of bytes: a UTF-16 mark before them pairs
    // their CR LF into a character Unicode leaves unassigned.
    const QByteArray lines = "guests^1^all^How do I add a guest?^Add_guest.htm\r\n"
                             "groups^1^all^How do I add a group?^Add_group.htm\r\n";
    const QString both = QStringLiteral("groups:How do I add a group?:Add_group.htm:1;"
                                        "guests:How do I add a guest?:Add_guest.htm:1");
    QTest::newRow("UTF-8") << lines << both << QString();
    QTest::newRow("UTF-8 with its mark") << "\xef\xbb\xbf" + lines << both << QString();
    QTest::newRow("UTF-8 after a UTF-16 mark")
            << "\xff\xfe" + lines << QString() << QStringLiteral("Line 1 is not valid UTF-16LE text.");
}

// The questions file is decoded as every text file is: what cannot be read
// gives no questions in the place of its own and is told with its line.
void tst_HelpMenu::howDoIFileDecodedAsEveryTextFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("howdoi.txt"));
    {
        // The file lives in a block of its own so that it is closed, and its contents written out,
        // before questionLines() reads it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QString said;
    const auto parsed = MNHowDoIButton::parseQuestions(MNHowDoIButton::questionLines(path, &said));
    QCOMPARE(questionsText(parsed), expected);
    // Good text must leave the message empty. Otherwise only its end is compared, as what stands
    // before the problem is not fixed by this test.
    QVERIFY2(problem.isEmpty() ? said.isEmpty() : said.endsWith(problem), qPrintable(said));
}

void tst_HelpMenu::howDoIMenuFollowsPaneAndStep()
{
    MNHowDoIButton *button = window()->howDoIButton();
    QVERIFY(button);
    QCOMPARE(button->parentWidget()->objectName(), QStringLiteral("m_mainToolBar"));
    // Own questions replace those the button came with, so that each menu below can be worked out
    // from these five lines.
    button->setQuestions(MNHowDoIButton::parseQuestions(
            { "guests^1,4^all^b guests^G.htm", "floorplan^3^all^A floor^F.htm",
              "floorplan,guests^1^all^Shared^S.htm", "guests^3, 4^all^Spaced^X.htm",
              "floorplan^3,4^all^c floor^F2.htm" }));
    // A new menu for each call, so no entries are left over from the step before.
    const auto menuFor = [button](const QList<MNView *> &views) {
        QMenu menu;
        button->buildMenu(&menu, views);
        return helpMenuTexts(menu);
    };
    // The three task actions set the current step: adding guests is step 1, adding tables step 3
    // and assigning seats step 4.
    QAction *step1 = window()->findChild<QAction *>(QStringLiteral("m_addGuestsTaskAction"));
    QAction *step3 = window()->findChild<QAction *>(QStringLiteral("m_addTablesTaskAction"));
    QAction *step4 = window()->findChild<QAction *>(QStringLiteral("m_assignSeatsTaskAction"));
    MNView *guests = paneView(QStringLiteral("guests"));
    MNView *floor = paneView(QStringLiteral("floorplan"));

    step1->trigger();
    // Step 1 matches "b guests" by its 1 of "1,4" and "Shared", which is listed under both panes
    // but appears once. The order ignores case; by character code "Shared" would come first.
    QCOMPARE(menuFor({ guests, floor }), (QStringList { "b guests", "Shared", "More..." }));
    step3->trigger();
    // Step 3 matches one question for guests and two for the floor plan, merged into a single
    // sorted list.
    QCOMPARE(menuFor({ guests, floor }),
             (QStringList { "A floor", "c floor", "Spaced", "More..." }));
    step4->trigger();
    // "Spaced" is absent here because its second step was kept as " 4" with the blank.
    QCOMPARE(menuFor({ guests }), (QStringList { "b guests", "More..." }));
    QCOMPARE(menuFor({ floor }), (QStringList { "c floor", "More..." }));
    // The closing "More..." entry does not depend on any pane, so the menu is not empty even
    // without views.
    QCOMPARE(menuFor({}), QStringList { "More..." });

    // With no active view every visible pane's questions merge.
    window()->setActiveView(nullptr);
    step4->trigger();
    // Cleared once more after the step was triggered, so that chosenViews() is asked without an
    // active view whatever the step did to it.
    window()->setActiveView(nullptr);
    const QList<MNView *> chosen = button->chosenViews();
    QVERIFY(chosen.contains(guests));
    QVERIFY(chosen.contains(floor));
    window()->setActiveView(guests);
    QCOMPARE(button->chosenViews(), QList<MNView *> { guests });

    // A click pops the menu up under the button.
    QStringList shown;
    // Has to be set up before the click: click() holds until the popup menu has closed, and this
    // timer is what closes it. That is also why shown can be compared right after the click.
    QTimer::singleShot(50, this, [&shown] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            shown = helpMenuTexts(*menu);
            menu->close();
        }
    });
    button->click();
    QCOMPARE(shown, (QStringList { "b guests", "More..." }));
}

void tst_HelpMenu::howDoIEntryOpensItsPage_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QStringList>("opened");
    QTest::newRow("topic") << "Tutorial.htm" << "Tutorial.htm" << QStringList();
    // An empty topic here means that the help window is not opened for a web page, or shows
    // nothing.
    QTest::newRow("secure web page") << "https://www.mensaro.app/x.html" << ""
                                     << QStringList { "https://www.mensaro.app/x.html" };
    // An entry without a page falls back to the topic of the active pane, and the test makes
    // guests the active one.
    QTest::newRow("no page: the pane's topic") << "" << "Guests_pane.htm" << QStringList();
    QTest::newRow("more") << "How_to.htm" << "How_to.htm" << QStringList();
}

void tst_HelpMenu::howDoIEntryOpensItsPage()
{
    QFETCH(QString, page);
    QFETCH(QString, topic);
    QFETCH(QStringList, opened);
    window()->setActiveView(paneView(QStringLiteral("guests")));
    // The action works on its own, without the button or a menu around it.
    MNHowDoIAction action(nullptr, QStringLiteral("Q"), page);
    action.trigger();
    QCOMPARE(m_shell->openedAddresses(), opened);
    auto *help = qobject_cast<MNHelpWindow *>(window()->helpWindow());
    // helpWindow() may have nothing to give when a web page was opened, so a missing window counts
    // as an empty topic.
    QCOMPARE(help ? help->currentTopic() : QString(), topic);
    // Using an entry also marks the balloon tip about the button as done.
    QVERIFY(isBalloonTipDone(QStringLiteral("how_do_i")));
    QVERIFY(m_shell->messages().entries.isEmpty());
}

void tst_HelpMenu::problemReport_data()
{
    QTest::addColumn<bool>("send");
    QTest::addColumn<QString>("description");
    QTest::newRow("sent") << true << "Printing & saving #2";
    QTest::newRow("sent, no description") << true << "";
    QTest::newRow("cancelled") << false << "ignored";
}

void tst_HelpMenu::problemReport()
{
    QFETCH(bool, send);
    QFETCH(QString, description);
    // A change since the last backup, so there is something to back up.
    window();
    emit m_shell->document()->eventModified();
    // Starts from no backups, so that the one found at the end must come from this report. The
    // plan has not been saved and has no path, hence the empty name.
    QVERIFY(findBackupsOfPlan(QString(), getBackupsFolder()).isEmpty());
    QString shownReport;
    // The locals are captured by reference, which holds because reportProblem() does not return
    // before the dialog has been answered.
    answerNextDialog(m_polls.get(), [&](QWidget *modal) {
        auto *dialog = dynamic_cast<MNBugPreCrashDlgImpl *>(modal);
        QVERIFY(dialog);
        shownReport = dialog->m_reportEdit->toPlainText();
        QVERIFY(dialog->m_reportEdit->isReadOnly());
        dialog->m_whatEdit->setPlainText(description);
        send ? dialog->accept() : dialog->reject();
    });
    window()->reportProblem(QStringLiteral("exception"), QStringLiteral("std::bad_alloc"));

    const QStringList head =
            problemReportHead(QStringLiteral("exception"), QStringLiteral("std::bad_alloc"));
    // The dialog shows only the head of the report. The tail with the user's description is put
    // together after the dialog and appears in the mail alone.
    QCOMPARE(shownReport, head.join(QLatin1Char('\n')));
    QCOMPARE(m_mails.size(), send ? 1 : 0);
    if (send) {
        const MNMailMessage &mail = m_mails.first();
        QCOMPARE(mail.to, supportEmailAddress());
        QCOMPARE(mail.subject, QStringLiteral("Mensaro problem report"));
        QCOMPARE(mail.bodyLines, head + problemReportTail(description));
        QCOMPARE(mail.encodedLineBreak, QStringLiteral("%3cbr%3e"));
        // The line break is already percent-encoded and must go into the address unchanged.
        // Encoding it a second time would turn %3e into %253e.
        QVERIFY(mailtoAddress(mail).contains(QLatin1String("%3e")));
    }
    // Sent or not, the plan was backed up.
    QCOMPARE(findBackupsOfPlan(QString(), getBackupsFolder()).size(), 1);
    // No arrow may be left behind as the override cursor once the dialog has gone. Having none, or
    // one of another shape, is accepted.
    QVERIFY(QApplication::overrideCursor() == nullptr
            || QApplication::overrideCursor()->shape() != Qt::ArrowCursor);
}

void tst_HelpMenu::unsentProblemReportIsKept_data()
{
    QTest::addColumn<int>("choice"); // 0 save to a file, 1 copy, 2 discard
    QTest::addColumn<bool>("cancelFirst"); // the first file window is cancelled
    QTest::newRow("saved to a file") << 0 << false;
    QTest::newRow("saved after a cancelled file window") << 0 << true;
    QTest::newRow("copied") << 1 << false;
    QTest::newRow("discarded") << 2 << false;
}

void tst_HelpMenu::unsentProblemReportIsKept()
{
    QFETCH(int, choice);
    QFETCH(bool, cancelFirst);
    // The hook refuses the mail but still records it, so the report can be compared below with
    // what was saved or copied.
    m_mailAccepted = false;
    // The clipboard outlasts a test row. Without clearing it, text from the row before could pass
    // for a copied report.
    QApplication::clipboard()->clear();
    const QString description = QStringLiteral("Printed the seating chart & it closed");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("report.txt"));
    int fileDialogsShown = 0;
    // Declared as std::function because the answer hands itself on for the second file window,
    // which a lambda held in auto could not do by its own name.
    std::function<void(QWidget *)> answerFileDialog = [&](QWidget *next) {
        auto *files = qobject_cast<QFileDialog *>(next);
        QVERIFY(files);
        ++fileDialogsShown;
        // The rejected file window may still be the active modal one for a moment, so the next
        // wait is told to pass over it. It is set up before reject(), ahead of the question and
        // the window that follow.
        if (cancelFirst && fileDialogsShown == 1) {
            // The question comes back, and with it the next file window.
            answerNextDialogAfter(m_polls.get(), files, answerFileDialog);
            static_cast<QDialog *>(files)->reject();
            return;
        }
        // Typed as a user types it: selectFile waits on the folder's model,
        // which a busy machine may not have filled yet.
        if (auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            name->setText(file);
        else
            files->selectFile(file);
        // accept() is protected in QFileDialog but public in QDialog. The call through the base
        // class still runs the file dialog's own version.
        static_cast<QDialog *>(files)->accept();
    };
    answerNextDialog(m_polls.get(), [&](QWidget *modal) {
        auto *dialog = dynamic_cast<MNBugPreCrashDlgImpl *>(modal);
        QVERIFY(dialog);
        dialog->m_whatEdit->setPlainText(description);
        dialog->accept();
        // Set up only after accept(), because an earlier poll would take the report dialog itself
        // for the next one. When copying or discarding, no file window comes and cleanup() ends
        // this wait.
        answerNextDialog(m_polls.get(), answerFileDialog);
    });
    m_shell->messages().answerWithButton(choice);
    window()->reportProblem(QStringLiteral("exception"), QStringLiteral("std::bad_alloc"));

    QCOMPARE(m_mails.size(), 1);
    const QString report = m_mails.first().bodyLines.join(QLatin1Char('\n'));
    QVERIFY(report.contains(description));
    const QString question = QStringLiteral("The problem report could not be handed to your email "
                                          "program, so it has not been sent.\nPlease save it to "
                                          "a file or copy it to the clipboard, and email it to "
                                          "'%1' using your standard email software.|Save to "
                                          "file...|Copy to clipboard|Discard")
                                   .arg(supportEmailAddress());
    // A cancelled file window brings the same question back, so it is expected twice in that row
    // and once in the others. The prepared answer serves both times.
    QCOMPARE(m_shell->messages().withButtons(), QStringList(cancelFirst ? 2 : 1, question));
    // Saving shows one file window, or two when the first is cancelled; copying and discarding
    // show none.
    QCOMPARE(fileDialogsShown, choice != 0 ? 0 : (cancelFirst ? 2 : 1));
    QFile saved(file);
    QCOMPARE(saved.exists(), choice == 0);
    if (choice == 0) {
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The saved file ends with a line break, while the clipboard gets the report without one.
        QCOMPARE(QString::fromUtf8(saved.readAll()), report + QLatin1Char('\n'));
    }
    QCOMPARE(QApplication::clipboard()->text(), choice == 1 ? report : QString());
}

void tst_HelpMenu::crashRecordIsOfferedAtTheNextStart()
{
    // A record as the crash handler writes it.
    QFile record(crashRecordPath());
    QVERIFY(record.open(QIODevice::WriteOnly));
    // The lines hold what happened, a detail to it and the version. There is no fourth line naming
    // an open plan, so this start has only the report to offer.
    record.write("signal 11\n7f00dead\n7.3.0\n");
    record.close();
    QString shownReport;
    answerNextDialog(m_polls.get(), [&](QWidget *modal) {
        auto *dialog = dynamic_cast<MNBugPreCrashDlgImpl *>(modal);
        QVERIFY(dialog);
        shownReport = dialog->m_reportEdit->toPlainText();
        dialog->accept();
    });
    window();
    // The Id line puts the version first and then the other two lines of the record: "7.3.0",
    // "signal 11" and "7f00dead" give "V7.3.0;signal 11;7f00dead".
    QVERIFY(shownReport.startsWith(QStringLiteral("Id: V7.3.0;signal 11;7f00dead\n")));
    QCOMPARE(m_mails.size(), 1);
    // Removing the record is what keeps the next start quiet, as the second window() call then
    // confirms.
    QVERIFY(!QFile::exists(crashRecordPath()));
    // The next start has nothing to offer.
    m_shell->closeWindow();
    window();
    QCOMPARE(m_mails.size(), 1);
}

void tst_HelpMenu::killedRunOffersItsPlan_data()
{
    QTest::addColumn<bool>("ownerRuns");
    QTest::addColumn<QString>("host"); // the lock's machine; empty for this one
    QTest::addColumn<QString>("choice"); // the button clicked
    QTest::addColumn<QString>("opened"); // "plan", "backup" or ""
    QTest::newRow("killed, plan") << false << "" << "Open plan" << "plan";
    QTest::newRow("killed, backup") << false << "" << "Open backup" << "backup";
    QTest::newRow("killed, cancel") << false << "" << "Cancel" << "";
    // An empty choice means that no question is expected, so the test prepares no answer either.
    QTest::newRow("the other run still holds it") << true << "" << "" << "";
    // A process id says nothing about another machine, so the lock must be respected although no
    // such process runs here. Names under .invalid are reserved and belong to no real host.
    QTest::newRow("held on another machine") << false << "elsewhere.invalid" << "" << "";
}

// A run killed with its plan open leaves no crash record, only the plan's lock
// file with the id of a process that has gone: the next start offers the plan
// and its newest backup as after a crash, once.
void tst_HelpMenu::killedRunOffersItsPlan()
{
    QFETCH(bool, ownerRuns);
    QFETCH(QString, host);
    QFETCH(QString, choice);
    QFETCH(QString, opened);
    QTemporaryDir dir;
    const QString plan = dir.filePath(QStringLiteral("Party.mn"));
    const QString sample = testDataPath(QStringLiteral("../../samples/wedding-120.mn"));
    QVERIFY(QFile::copy(sample, plan));
    // QFile::copy does not create folders, so the backup folder has to exist first. Plan and
    // backup are copies of one sample, so both have guests to show.
    QDir().mkpath(backupFolder());
    QVERIFY(QFile::copy(sample, backupFileName(plan)));

    // The lock file as a run leaves it, naming a process that has ended (or
    // this one, which runs).
    qint64 owner = QCoreApplication::applicationPid();
    if (!ownerRuns) {
        QProcess ended;
        // The id is taken when the process starts, because QProcess gives 0 once it has ended.
        connect(&ended, &QProcess::started, this, [&] { owner = ended.processId(); });
        ended.start(QStringLiteral("true"), QStringList());
        // Waiting for the end makes sure that the id no longer names a running process when the
        // lock is examined.
        QVERIFY(ended.waitForFinished(30000));
        // If the process had not started, owner would still be this program's id and the row would
        // test the wrong case.
        QVERIFY(owner != QCoreApplication::applicationPid());
    }
    const QString lockPath = MNPlanLock::lockFilePath(plan);
    QByteArray contents;
    {
        // A real lock is taken so that QLockFile writes the contents in its own format. They are
        // read while the lock is held, since unlock() removes the file.
        QLockFile lock(lockPath);
        QVERIFY(lock.tryLock(0));
        QFile file(lockPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        contents = file.readAll();
        lock.unlock();
    }
    // Only the first line, the process id, is exchanged. mid() starts at the line break and so
    // keeps it together with the lines after it.
    contents = QByteArray::number(owner) + contents.mid(contents.indexOf('\n'));
    if (!host.isEmpty()) {
        // The lines are the process, the program and the machine.
        QList<QByteArray> lines = contents.split('\n');
        QVERIFY(lines.size() > 3);
        lines[2] = host.toUtf8();
        contents = lines.join('\n');
    }
    {
        QFile file(lockPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    // No crash record names the plan, so the list of recent files is what the start is given to
    // find it by.
    m_shell->settings()->setRecentFiles({ QDir::toNativeSeparators(plan) });
    if (!choice.isEmpty())
        m_shell->messages().answerWith(choice);

    window();
    MNDocument *document = m_shell->document();
    // Only the offer counts: a test function's name on the command line is
    // taken for a plan to open as well.
    const QString offer = QStringLiteral("closed unexpectedly");
    if (ownerRuns || !host.isEmpty()) {
        QVERIFY(m_shell->messages().texts().filter(offer).isEmpty());
        QVERIFY(document->path().isEmpty());
        // The lock stays as its owner wrote it.
        QFile file(lockPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), contents);
        return;
    }
    // Filtered by the words of the offer, so other messages of the start do not disturb the count.
    const QStringList shown = m_shell->messages().withButtons().filter(offer);
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().startsWith(
                     QStringLiteral("Mensaro closed unexpectedly while '%1' was open.").arg(plan)),
             qPrintable(shown.first()));
    QVERIFY2(shown.first().endsWith(QStringLiteral("|Open plan|Open backup|Cancel")),
             qPrintable(shown.first()));
    if (opened.isEmpty()) {
        QVERIFY(document->path().isEmpty());
    } else {
        QCOMPARE(document->path(), plan);
        QVERIFY(!document->guests().isEmpty());
        // A backup is loaded under the plan's own path, so it differs from the file there and has
        // to be saved. The plan opened from its own file has nothing to save.
        QCOMPARE(document->needsSaving(), opened == QLatin1String("backup"));
        // The plan shown is the plan locked, a backup or not.
        QCOMPARE(window()->lockedPlanFile(), plan);
        // The backup that was read must not leave a lock in the backup folder.
        QCOMPARE(QDir(backupFolder()).entryList({ QStringLiteral("*.lock") }), QStringList());
    }
    // Asked once: the next start is quiet.
    m_shell->closeWindow();
    // Cleared so that the check after the second start sees only that start's messages. It covers
    // the cancelled offer too, which is not made again.
    m_shell->messages().clear();
    window();
    QVERIFY(m_shell->messages().texts().filter(offer).isEmpty());
}

void tst_HelpMenu::crashedPlanIsOfferedWithItsBackup_data()
{
    QTest::addColumn<bool>("planThere");
    QTest::addColumn<bool>("withBackup");
    QTest::addColumn<QString>("choice"); // the button clicked
    QTest::addColumn<QString>("opened"); // "plan", "backup" or ""
    QTest::newRow("plan and backup, backup") << true << true << "Open backup" << "backup";
    QTest::newRow("plan and backup, plan") << true << true << "Open plan" << "plan";
    QTest::newRow("plan only, cancel") << true << false << "Cancel" << "";
    // The plan's file is missing here, so the offer has no "Open plan" button, and the backup
    // still opens under the plan's path.
    QTest::newRow("backup only") << false << true << "Open backup" << "backup";
}

void tst_HelpMenu::crashedPlanIsOfferedWithItsBackup()
{
    QFETCH(bool, planThere);
    QFETCH(bool, withBackup);
    QFETCH(QString, choice);
    QFETCH(QString, opened);
    QTemporaryDir dir;
    // The ampersand in the name must come through the record and the message unchanged.
    const QString plan = dir.filePath(QStringLiteral("Wedding & party.mn"));
    const QString sample = testDataPath(QStringLiteral("../../samples/wedding-120.mn"));
    if (planThere)
        QVERIFY(QFile::copy(sample, plan));
    QString backup;
    if (withBackup) {
        QDir().mkpath(backupFolder());
        // The backup's name is worked out from the plan's path alone, so it can be made even in
        // the row where the plan does not exist.
        backup = backupFileName(plan);
        QVERIFY(QFile::copy(sample, backup));
    }
    // The record as the crash handler writes it, with the open plan.
    QFile record(crashRecordPath());
    QVERIFY(record.open(QIODevice::WriteOnly));
    // The fourth line names the plan that was open. encodeName() gives the path as the bytes the
    // file system uses, not as text in some other encoding.
    record.write("signal 11\n7f00dead\n7.3.0\n" + QFile::encodeName(plan) + "\n");
    record.close();
    QString crashText;
    answerNextDialog(m_polls.get(), [&](QWidget *modal) {
        auto *dialog = dynamic_cast<MNBugPreCrashDlgImpl *>(modal);
        QVERIFY(dialog);
        crashText = dialog->m_textLabel->text();
        // Declining to send the report must not suppress the offer of the plan, which comes as a
        // separate question afterwards.
        dialog->reject();
    });
    QStringList buttons;
    if (planThere)
        buttons << QStringLiteral("Open plan");
    if (withBackup)
        buttons << QStringLiteral("Open backup");
    buttons << QStringLiteral("Cancel");
    // The position depends on which buttons are there: "Open backup" is 1 when the plan exists and
    // 0 when only the backup does.
    m_shell->messages().answerWithButton(int(buttons.indexOf(choice)));
    window();
    // What happened, in words true at this start.
    QVERIFY(!crashText.contains(QLatin1String("3. exit")));
    QVERIFY(crashText.contains(QLatin1String("closed unexpectedly the last time")));
    const QStringList shown = m_shell->messages().withButtons();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().startsWith(
                     QStringLiteral("Mensaro closed unexpectedly while '%1' was open.").arg(plan)),
             qPrintable(shown.first()));
    QVERIFY2(shown.first().endsWith(QLatin1Char('|') + buttons.join(QLatin1Char('|'))),
             qPrintable(shown.first()));
    MNDocument *document = m_shell->document();
    if (opened.isEmpty()) {
        QVERIFY(document->path().isEmpty());
    } else {
        // A backup stands in for the plan: saving goes to the plan's file.
        QCOMPARE(document->path(), plan);
        QVERIFY(!document->guests().isEmpty());
        QCOMPARE(document->needsSaving(), opened == QLatin1String("backup"));
    }
    // The record is used up whichever button was chosen, also after Cancel.
    QVERIFY(!QFile::exists(crashRecordPath()));
}

void tst_HelpMenu::supportRequest_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("mail program") << true << QStringList();
    QTest::newRow("none") << false
                          << QStringList { QStringLiteral(
                                     "We are unable to integrate with the email on your "
                                     "computer.\nPlease email '%1' using your standard email "
                                     "software.")
                                                   .arg(supportEmailAddress()) };
}

void tst_HelpMenu::supportRequest()
{
    QFETCH(bool, accepted);
    QFETCH(QStringList, messages);
    m_mailAccepted = accepted;
    window()->helpEmailSupport();
    // The mail is attempted in both rows; only a refusal leads to the message.
    QCOMPARE(m_mails.size(), 1);
    QCOMPARE(m_mails.first().to, supportEmailAddress());
    QCOMPARE(m_mails.first().subject,
             QStringLiteral("support request: Mensaro v7.3.0 on ") + osVersionText());
    QVERIFY(m_mails.first().bodyLines.isEmpty());
    QCOMPARE(m_shell->messages().texts(), messages);
}

void tst_HelpMenu::supportRequestWithoutMailProgram()
{
    // xdg-email starts, finds no mail program and says so by its exit code.
    MNFakeDesktop desktop;
    desktop.setHelper(QStringLiteral("xdg-email"), 3);
    // Without the hook the mail goes the real way through xdg-email, which here is the fake
    // helper. It is called with the address as its last argument.
    setOpenMailTestHook(nullptr);
    window()->helpEmailSupport();
    // The refusal is known only when the helper has ended, so the message is waited for, unlike in
    // supportRequest, where the hook answers at once.
    QTRY_COMPARE_WITH_TIMEOUT(
            m_shell->messages().texts(),
            QStringList { QStringLiteral("We are unable to integrate with the email on your "
                                         "computer.\nPlease email '%1' using your standard "
                                         "email software.")
                                  .arg(supportEmailAddress()) },
            60000);
    QCOMPARE(desktop.arguments(QStringLiteral("xdg-email")).last(), supportEmailAddress());
}

void tst_HelpMenu::gettingStartedKeepsTheChoice_data()
{
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("withSample");
    QTest::newRow("cleared, no samples") << false << false;
    QTest::newRow("kept, samples") << true << true;
}

void tst_HelpMenu::gettingStartedKeepsTheChoice()
{
    QFETCH(bool, checked);
    QFETCH(bool, withSample);
    QTemporaryDir samples;
    if (withSample) {
        QFile plan(samples.filePath(QStringLiteral("Wedding.mn")));
        QVERIFY(plan.open(QIODevice::WriteOnly));
        // A stub will do, as the test looks only at the button and the text that depend on a plan
        // being in the folder.
        plan.write("<x/>");
    }
    // The setting starts as the opposite of the choice, so the comparison at the end can only hold
    // if the dialog stored it.
    m_shell->settings()->setShowGettingStarted(!checked);
    MNGettingStartedDlgImpl dialog(nullptr, samples.path());
    // The dialog has not been shown yet, so isVisible() would be false in both rows. isVisibleTo()
    // tells whether the button would appear with it.
    QCOMPARE(dialog.m_samplesButton->isVisibleTo(&dialog), withSample);
    QCOMPARE(dialog.m_textLabel2->text().contains(samples.path()), withSample);
    QVERIFY(dialog.m_textLabel2->text().contains(QLatin1String("How do I?")));
    // The box starts ticked whatever the setting says: in the second row the setting is off at
    // this point.
    QVERIFY(dialog.m_showNextTimeCheckBox->isChecked());
    dialog.m_showNextTimeCheckBox->setChecked(checked);
    dialog.show();
    dialog.m_closeButton->click();
    QCOMPARE(m_shell->settings()->showGettingStarted(), checked);
}

void tst_HelpMenu::aboutShowsVersionBuildAndLibraries()
{
    MNAboutDlgImpl dialog(window());
    QCOMPARE(dialog.m_versionLineEdit->text(), QStringLiteral("7.3.0"));
    QCOMPARE(dialog.m_builfLineEdit->text(), buildDateTime());
    QVERIFY(dialog.m_versionLineEdit->isReadOnly() && dialog.m_builfLineEdit->isReadOnly());
    QCOMPARE(dialog.m_productLineEdit->focusPolicy(), Qt::NoFocus);
    // qVersion() gives the version of the Qt library in use at run time, so the label has to be
    // put together then.
    QVERIFY(dialog.m_qtLabel->text().contains(QStringLiteral("Qt ") + QLatin1String(qVersion())));
    QVERIFY(!dialog.m_qtLabel->text().contains(QLatin1String("6.7.3")));
    QVERIFY(dialog.helpTopic().isEmpty());
}

// The moc output is included below because the class with Q_OBJECT is defined in this source file
// and not in a header. Without it the class would lack its meta-object and its list of test slots.
MN_TEST_MAIN(tst_HelpMenu)
#include "tst_helpmenu.moc"
