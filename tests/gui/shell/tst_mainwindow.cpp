// The program's start-up pieces and the main window's set-up, closing and
// status bar, driven offscreen.
#include "mnapplication.h"
#include "mnbusylock.h"
#include "mncontact.h"
#include "mndocument.h"
#include "mnimportdatadlgimpl.h"
#include "mnimportgridmodel.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnmissingcommands.h"
#include "mnpixmap.h"
#include "mnplanbuilder.h"
#include "mnguest.h"
#include "mnplanfixture.h"
#include "mnseating.h"
#include "mntable.h"
#include "mnshellfixture.h"
#include "mnsplashscreen.h"
#include "mnstatusbar.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QtTest>
#include <QLabel>

#include <memory>
#include <vector>

// Qt Test suite that checks a desktop program from its command line to its closing window. The
// early tests call static or free functions with plain values and need no window; the later ones
// build a real window or a lone status bar and inspect it through findChild() and its getters. A
// shared fixture, made anew for every row, supplies the settings store and the record of message
// boxes, so a test prepares settings or answers first, then acts on the window, then reads both
// back. Each _data() slot feeds the slot of the same name, once per row.
class tst_MainWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void platformPluginPathIsRemoved_data();
    void platformPluginPathIsRemoved();
    void commandLine_data();
    void commandLine();
    void importOptionOpensTheWizard();
    void splashSwitch_data();
    void splashSwitch();
    void splashMessageFillsTheWidth();
    void splashClosesAfterSetUp();

    void defaultGeometry_data();
    void defaultGeometry();
    void updateCheckDue_data();
    void updateCheckDue();

    void setUpBuildsTheWindow();
    void screenshotIsNotBlank();
    void exitClosesAnUnchangedPlan();
    void missingCommandsAreDisabled_data();
    void missingCommandsAreDisabled();
    void closeAsksAboutChanges_data();
    void closeAsksAboutChanges();
    void closeIsRefusedWhileBusy();
    void runIsCountedOnlyAfterSetUp();
    void storedAlternationAppliesAtStart_data();
    void storedAlternationAppliesAtStart();
    void storedToolBarLayoutIsRestored();

    void statusBarProgress_data();
    void statusBarProgress();
    void statusBarViewIcon();

private:
    // Gives the document an unsaved change, which closeAsksAboutChanges() needs before it closes
    // the window.
    static void addGuest(MNDocument *document);

    // Lives from init() to cleanup(), so settings and recorded messages do not carry over from one
    // row to the next.
    std::unique_ptr<MNShellFixture> m_shell;
};

// Qt Test calls this before every test slot, and again for each data row of a slot.
void tst_MainWindow::init()
{
    m_shell = std::make_unique<MNShellFixture>();
    // Save As answers as if the user cancelled its file prompt.
    MNMainWinImpl::setSaveFileDialogRunner(
            [](QWidget *, const QString &, const QString &) { return QString(); });
}

// Qt Test calls this after a failed check too. A window declared inside the test slot is already
// destroyed by then, so it can still reach the fixture while it goes down.
void tst_MainWindow::cleanup()
{
    m_shell.reset();
}

void tst_MainWindow::addGuest(MNDocument *document)
{
    MNPlanBuilder(document).guest(QStringLiteral("Ann"), QStringLiteral("Smith")).gender(2).add();
}

// The rows pin four rules: the option matches in any letter case, it takes the argument after it
// along, the remaining order is kept, and the program name is left alone.
void tst_MainWindow::platformPluginPathIsRemoved_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expected");

    // The option and its value "x" go, so five arguments become three.
    QTest::newRow("option and value in mixed case")
            << QStringList { "prog", "-PLATFORMPLUGINPATH", "x", "a.mn", "b.mn" }
            << QStringList { "prog", "a.mn", "b.mn" };
    // No value follows the option here, so three arguments become two and nothing past the end is
    // touched.
    QTest::newRow("last argument removes only itself")
            << QStringList { "prog", "a.mn", "-platformPluginPath" }
            << QStringList { "prog", "a.mn" };
    // Two pairs are removed, which takes eight arguments down to four. "-a" is another option and
    // stays in front of "b".
    QTest::newRow("twice, order kept")
            << QStringList { "prog", "-a", "-platformpluginpath", "x", "b", "-platformpluginpath",
                             "y",    "c" }
            << QStringList { "prog", "-a", "b", "c" };
    // The option's text sits at index 0, where the program name belongs, so neither it nor the
    // argument after it is removed.
    QTest::newRow("program name is never taken") << QStringList { "-platformpluginpath", "a.mn" }
                                                 << QStringList { "-platformpluginpath", "a.mn" };
    QTest::newRow("nothing to remove")
            << QStringList { "prog", "-nosplash" } << QStringList { "prog", "-nosplash" };
}

void tst_MainWindow::platformPluginPathIsRemoved()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expected);

    // Owns the bytes that the argv pointers refer to, so it has to outlive argv and stay unchanged
    // once the pointers are taken.
    std::vector<QByteArray> storage;
    for (const QString &argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &argument : storage)
        argv.push_back(argument.data());
    // By C convention argv ends in a null pointer that argc does not count, so the vector is one
    // entry longer than argc.
    argv.push_back(nullptr);
    // The call below shrinks this variable in place, and the loops after it use the new value.
    int argc = int(arguments.size());

    MNApplication::removePlatformPluginPath(argc, argv.data());

    QStringList result;
    for (int i = 0; i < argc; ++i)
        result << QString::fromLocal8Bit(argv[i]);
    QCOMPARE(result, expected);
    // Every slot behind the kept arguments has to be null, up to and including the old terminator.
    // With five arguments cut to three, slots 3, 4 and 5 are checked.
    for (int i = argc; i < int(argv.size()); ++i)
        QVERIFY(argv[i] == nullptr);
}

void tst_MainWindow::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("plan");
    QTest::addColumn<QString>("importFile");
    QTest::addColumn<QString>("importType");
    QTest::addColumn<QString>("warning");

    // Columns: arguments, plan, import file, import type, expected warning.
    QTest::newRow("last plan wins") << QStringList { "prog", "a.mn", "b.mn" } << "b.mn"
                                    << ""
                                    << ""
                                    << "";
    // The unknown option swallows "bar" as its value, which is why the plan stays empty.
    QTest::newRow("unknown option with a value") << QStringList { "prog", "-foo", "bar" } << ""
                                                 << ""
                                                 << ""
                                                 << "unknown command line argument: -foo";
    // With nothing after it the unknown option passes without a warning, and the plan found before
    // it is kept.
    QTest::newRow("unknown option last") << QStringList { "prog", "a.mn", "-foo" } << "a.mn"
                                         << ""
                                         << ""
                                         << "";
    QTest::newRow("import with type")
            << QStringList { "prog", "-import", "guests.xlsx", "-import_type", "Excel" } << ""
            << "guests.xlsx"
            << "Excel"
            << "";
    // The switch takes no value, so the argument after it is still read as the plan.
    QTest::newRow("plan after a switch") << QStringList { "prog", "-nosplash", "a.mn" } << "a.mn"
                                         << ""
                                         << ""
                                         << "";
    // In capitals the switch counts as an unknown option, so it is reported and "a.mn" is consumed
    // as its value instead of becoming the plan.
    QTest::newRow("options compare exactly") << QStringList { "prog", "-NOSPLASH", "a.mn" } << ""
                                             << ""
                                             << ""
                                             << "unknown command line argument: -NOSPLASH";
    // "-import" takes one value, so the second bare argument is the plan.
    QTest::newRow("bare after bare") << QStringList { "prog", "-import", "g.csv", "a.mn" } << "a.mn"
                                     << "g.csv"
                                     << ""
                                     << "";
}

void tst_MainWindow::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, warning);

    // Both branches are strict. Without an expected text a matching warning fails the row; with
    // one, ignoreMessage() fails the row if that exact warning does not arrive. Either has to be
    // set up before the parser runs.
    if (warning.isEmpty())
        QTest::failOnWarning(QRegularExpression(QStringLiteral("unknown command line")));
    else
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));

    const MNCommandLine line = MNMainWinImpl::parseCommandLine(arguments);
    QTEST(line.plan, "plan");
    QTEST(line.importFile, "importFile");
    QTEST(line.importType, "importType");
}

// The import dialog blocks until it is closed, so a timer running inside its event loop reads what
// it shows and then cancels it. The checks follow once the call has returned.
void tst_MainWindow::importOptionOpensTheWizard()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("guests.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Two lines, of which the first is a heading. The grid counts both, hence the two rows
    // expected below.
    file.write("First name,Last name\nAnn,Smith\n");
    // Closing flushes the buffered text to disk before the wizard reads the file.
    file.close();
    MNMainWinImpl *window = m_shell->window();
    QString shownSource;
    int gridRows = 0;
    QTimer *poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [&, poll] {
        // An interval of zero fires on each pass of the event loop, so early calls may find no
        // wizard yet and simply wait for the next one.
        auto *wizard = qobject_cast<MNImportDataDlgImpl *>(QApplication::activeModalWidget());
        if (!wizard)
            return;
        // Stopped first, so that the steps below run once.
        poll->stop();
        // Copied into local variables while the wizard is certain to exist; the checks after the
        // call do not touch it.
        shownSource = wizard->findChild<QLineEdit *>(QStringLiteral("m_sourceLineEdit"))->text();
        gridRows = wizard->gridModel()->rowCount();
        // Ends the modal loop, which lets showImportDialog() return.
        wizard->reject();
    });
    // Has to start before the blocking call, as nothing else here would close the wizard.
    poll->start(0);
    window->showImportDialog(path, QString());
    // The lambda refers to local variables, so the timer goes before they do.
    delete poll;
    QCOMPARE(shownSource, path);
    QCOMPARE(gridRows, 2);
    // Cancelled: the plan is as it was, and no undo step is left behind.
    QCOMPARE(m_shell->document()->guestCount(), 0);
    QVERIFY(!window->findChild<QAction *>(QStringLiteral("m_editUndoAction"))->isEnabled());
}

void tst_MainWindow::splashSwitch_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("wanted");

    QTest::newRow("none") << QStringList { "prog" } << true;
    QTest::newRow("plan only") << QStringList { "prog", "a.mn" } << true;
    QTest::newRow("switch") << QStringList { "prog", "a.mn", "-nosplash" } << false;
    // This check ignores letter case, whereas parseCommandLine() treats "-NOSPLASH" as an unknown
    // option.
    QTest::newRow("any case") << QStringList { "prog", "-NoSplash" } << false;
    // The text stands at index 0, the program name's place, so it does not count as the switch.
    QTest::newRow("program name is no switch") << QStringList { "-nosplash" } << true;
}

void tst_MainWindow::splashSwitch()
{
    QFETCH(QStringList, arguments);
    QTEST(isSplashWanted(arguments), "wanted");
}

void tst_MainWindow::splashMessageFillsTheWidth()
{
    QPixmap picture(400, 200);
    picture.fill(Qt::white);
    // The pointer turns null when the widget is deleted, which is how the end of the test sees
    // that closing also destroyed it.
    QPointer<MNSplashScreen> splash = new MNSplashScreen(picture);
    // No show() is called here; the constructor has already put the splash on screen.
    QVERIFY(splash->isVisible());
    QVERIFY(splash->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(splash->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(splash->font().bold());

    const QString longer = QStringLiteral("A much longer second line");
    showSplashMessage(splash, QStringLiteral("Short\n") + longer,
                      Qt::AlignBottom | Qt::AlignHCenter, QColor(100, 62, 149));
    QCOMPARE(splash->message(), QStringLiteral("Short\n") + longer);
    // Font sizes do not scale perfectly linearly; the longer line rules.
    const qreal width = QFontMetricsF(splash->font()).horizontalAdvance(longer);
    // The yardstick is 90% of the 400 pixel picture, which is 360. The longer line may measure
    // between 288 and 396 pixels.
    QVERIFY2(width > 0.8 * 0.9 * 400 && width < 1.1 * 0.9 * 400,
             qPrintable(QString::number(width)));

    splash->close();
    // A widget with WA_DeleteOnClose is deleted later by the event loop, so the check has to keep
    // that loop running.
    QTRY_VERIFY(splash.isNull());
}

void tst_MainWindow::splashClosesAfterSetUp()
{
    QPixmap picture(200, 100);
    picture.fill(Qt::white);
    QPointer<MNSplashScreen> splash = new MNSplashScreen(picture);
    MNMainWinImpl window;
    window.initialise(splash);
    // The splash is still there when set-up returns; it goes away later, from the event loop.
    QVERIFY(splash);
    // Waits longer than the five seconds QTRY_VERIFY allows by default.
    QTRY_VERIFY_WITH_TIMEOUT(splash.isNull(), 6000);
    QVERIFY(window.isVisible());
}

void tst_MainWindow::defaultGeometry_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("expected");

    // The spare space is 520 by 140, and half of each gives the offsets 260 and 70.
    QTest::newRow("1920 x 1040") << QRect(0, 0, 1920, 1040) << QRect(260, 70, 1400, 900);
    QTest::newRow("small screen") << QRect(0, 0, 1366, 768) << QRect();
    // A screen of just this size yields the empty rectangle too: the available area has to be
    // larger than the window.
    QTest::newRow("exactly the size") << QRect(0, 0, 1400, 900) << QRect();
    // Height to spare does not help when the width has none; both directions have to be larger.
    QTest::newRow("too narrow") << QRect(0, 0, 1400, 1200) << QRect();
    // The spare 3 and 5 pixels are halved as whole numbers, giving 1 and 2.
    QTest::newRow("odd margins") << QRect(0, 0, 1403, 905) << QRect(1, 2, 1400, 900);
    // The offsets are added to the screen's own origin: 1920 + 260 = 2180 across, and 28 + 76 =
    // 104 down.
    QTest::newRow("second screen with a top panel")
            << QRect(1920, 28, 1920, 1052) << QRect(2180, 104, 1400, 900);
}

void tst_MainWindow::defaultGeometry()
{
    QFETCH(QRect, available);
    QTEST(MNMainWinImpl::defaultGeometry(available), "expected");
}

// Interval 0 means seven days, 1 means thirty and 2 turns the check off. The rows on either side
// of each limit show that the limit day itself counts as due.
void tst_MainWindow::updateCheckDue_data()
{
    QTest::addColumn<int>("session");
    QTest::addColumn<int>("daysAgo"); // -1: no valid date
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("due");

    QTest::newRow("weekly, 6 days") << 3 << 6 << 0 << false;
    QTest::newRow("weekly, 7 days") << 3 << 7 << 0 << true;
    QTest::newRow("monthly, 29 days") << 3 << 29 << 1 << false;
    QTest::newRow("monthly, 30 days") << 3 << 30 << 1 << true;
    QTest::newRow("never") << 3 << 400 << 2 << false;
    // Session 0 suppresses the check, however old the last date is.
    QTest::newRow("first start") << 0 << 400 << 0 << false;
    // Without a valid last date the check is due at once, unless the interval is 2, as the next
    // row shows.
    QTest::newRow("invalid date") << 1 << -1 << 0 << true;
    QTest::newRow("invalid date, never") << 1 << -1 << 2 << false;
}

void tst_MainWindow::updateCheckDue()
{
    QFETCH(int, session);
    QFETCH(int, daysAgo);
    QFETCH(int, interval);
    // A fixed day is passed in, so the result does not depend on the clock. Seven days ago is then
    // 7 March 2026.
    const QDate today(2026, 3, 14);
    const QDate last = daysAgo < 0 ? QDate() : today.addDays(-daysAgo);
    QTEST(MNMainWinImpl::automaticUpdateCheckDue(session, last, interval, today), "due");
}

void tst_MainWindow::setUpBuildsTheWindow()
{
    MNMainWinImpl window;
    window.initialise();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.objectName(), QStringLiteral("MNMainWin"));

    // The offscreen screen is smaller than 1400 x 900.
    QVERIFY(window.isMaximized());

    QStringList menus;
    const QList<QAction *> menuActions = window.menuBar()->actions();
    for (QAction *action : menuActions) {
        // Menu bar entries that open no menu are left out of the comparison.
        if (action->menu())
            menus << action->menu()->objectName();
    }
    QCOMPARE(menus,
             (QStringList { "m_fileMenu", "m_editMenu", "m_viewMenu", "m_insertMenu",
                            "m_helpMenu" }));

    for (const char *name : { "m_taskToolBar", "m_mainToolBar", "m_insertToolBar" }) {
        auto *toolBar = window.findChild<QToolBar *>(QLatin1String(name));
        QVERIFY2(toolBar, name);
        QVERIFY2(toolBar->isVisible(), name);
        QVERIFY2(!toolBar->isMovable(), name);
    }
    // QMainWindow asks this method for its right-click menu of tool bars and docks; a null result
    // means no such menu appears, so tool bars cannot be hidden that way.
    QVERIFY(!window.createPopupMenu());

    auto *main = qobject_cast<QSplitter *>(window.centralWidget());
    QVERIFY(main);
    QCOMPARE(main->orientation(), Qt::Horizontal);
    QVERIFY(!main->childrenCollapsible());
    auto *left = window.findChild<QTabWidget *>(QStringLiteral("leftPane"));
    auto *right = window.findChild<QSplitter *>(QStringLiteral("rightSplitter"));
    auto *top = window.findChild<QTabWidget *>(QStringLiteral("topPane"));
    auto *bottom = window.findChild<QTabWidget *>(QStringLiteral("bottomPane"));
    // Checked together before the comparisons below use the pointers.
    QVERIFY(left && right && top && bottom);
    QCOMPARE(main->widget(0), left);
    QCOMPARE(main->widget(1), right);
    QCOMPARE(right->orientation(), Qt::Vertical);
    QCOMPARE(right->widget(0), top);
    QCOMPARE(right->widget(1), bottom);

    // Joins each tab's label and its page's object name, so one comparison covers the order, the
    // label and the page behind it.
    const auto tabs = [](QTabWidget *pane) {
        QStringList texts;
        for (int i = 0; i < pane->count(); ++i)
            texts << pane->tabText(i) + QLatin1Char('/') + pane->widget(i)->objectName();
        return texts;
    };
    QCOMPARE(tabs(left), (QStringList { "Guests/guests", "Groups/groups" }));
    QCOMPARE(tabs(top),
             (QStringList { "Floor Plan/floor_plan", "Table Plan/table_plan", "Schematic/schematic",
                            "Table Chart/table_chart", "Guest Chart/guest_chart",
                            "VDU Chart/vdu_chart", "Stationery/stationery", "Report/report",
                            "Dashboard/dashboard" }));
    QCOMPARE(top->tabToolTip(0), QStringLiteral("Floor plan of all tables"));
    QCOMPARE(tabs(bottom), QStringList { "Proximity/proximity_table" });

    QVERIFY(qobject_cast<MNStatusBar *>(window.statusBar()));
    QCOMPARE(window.getStatusBar(), window.statusBar());

    auto *help = window.findChild<QAction *>(QStringLiteral("m_helpContextSensitiveAction"));
    QVERIFY(help);
    QCOMPARE(help->shortcut(), QKeySequence(QStringLiteral("F1")));
    auto *redo = window.findChild<QAction *>(QStringLiteral("m_editRedoAction"));
    QVERIFY(redo);
    QCOMPARE(redo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Y")));

    // A freshly set-up plan has nothing to save.
    QVERIFY(!window.getDocument()->needsSaving());
}

void tst_MainWindow::screenshotIsNotBlank()
{
    MNMainWinImpl window;
    window.initialise();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage shot = window.grab().toImage();
    QVERIFY(!shot.isNull());
    const QRgb first = shot.pixel(0, 0);
    bool varied = false;
    // Looks at every third pixel in both directions and stops at the first that differs from the
    // top left corner. One such pixel is enough to show that something was painted.
    for (int y = 0; y < shot.height() && !varied; y += 3) {
        for (int x = 0; x < shot.width() && !varied; x += 3)
            varied = shot.pixel(x, y) != first;
    }
    QVERIFY(varied);
}

void tst_MainWindow::exitClosesAnUnchangedPlan()
{
    MNMainWinImpl window;
    window.initialise();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *exit = window.findChild<QAction *>(QStringLiteral("m_fileExitAction"));
    QVERIFY(exit);
    QVERIFY(exit->isEnabled());
    // Triggering runs the connected slots before it returns, so the window's state can be checked
    // straight away.
    exit->trigger();
    QVERIFY(!window.isVisible());
    // With nothing to save, the window closes without a question.
    QVERIFY(m_shell->messages().withButtons().isEmpty());
    QVERIFY(!m_shell->settings()->windowPosition().isEmpty());
}

void tst_MainWindow::missingCommandsAreDisabled_data()
{
    QTest::addColumn<QString>("action");

    // A few commands that have landed, and every one still to come.
    QStringList actions = { "m_fileNewAction",
                            "m_editUndoAction",
                            "m_editSetAffinityLovesAction",
                            "m_editTableShapeToOval",
                            "m_editInsertSeatAction",
                            "m_addTablesTaskAction",
                            "m_viewShowInGroupsPaneAction" };
    actions += missingCommands();
    // The action's object name also names the row, so a failure report tells which command broke.
    for (const QString &action : std::as_const(actions))
        QTest::newRow(qPrintable(action)) << action;
}

void tst_MainWindow::missingCommandsAreDisabled()
{
    QFETCH(QString, action);

    MNMainWinImpl window;
    window.initialise();
    auto *found = window.findChild<QAction *>(action);
    QVERIFY(found);
    QVERIFY(found->isVisible());
    if (!isMissingCommand(action))
        return; // its enablement is no longer only the set-up's
    QVERIFY(!found->isEnabled());
    found->trigger(); // nothing happens, nothing breaks
    QVERIFY(window.isVisible());
}

// The answer is an index into the buttons Save, Don't save and Cancel, in that order.
void tst_MainWindow::closeAsksAboutChanges_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");

    // Save leads to the file prompt, which init() answers with an empty name. Nothing is saved, so
    // the window has to stay open and keep the changes.
    QTest::newRow("save, but nothing saved") << 0 << false;
    QTest::newRow("don't save") << 1 << true;
    QTest::newRow("cancel") << 2 << false;
}

void tst_MainWindow::closeAsksAboutChanges()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);

    MNUserSettings *settings = m_shell->settings();

    MNMainWinImpl window;
    window.initialise();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The start clears the record; this is the backup of the changes below.
    settings->setLastUnsavedBackup(QStringLiteral("/plans/a.mn"), QStringLiteral("/b/a.mnb"));
    addGuest(window.getDocument());
    QVERIFY(window.getDocument()->needsSaving());

    // Set before close(), because the question is asked and answered inside that call.
    m_shell->messages().answerWithButton(answer);
    QCOMPARE(window.close(), closed);
    // The record joins the message text and its button labels with bars. Comparing the whole list
    // also proves that the question came up once.
    QCOMPARE(m_shell->messages().withButtons(),
             QStringList { QStringLiteral("Save changes to this plan?|Save|Don't save|Cancel") });
    QCOMPARE(window.isVisible(), !closed);
    // The geometry is written only when the window really closes.
    QCOMPARE(settings->windowPosition().isEmpty(), !closed);
    // Throwing the changes away forgets the backup made of them.
    QCOMPARE(settings->lastUnsavedBackup().first.isEmpty(), closed);
}

void tst_MainWindow::closeIsRefusedWhileBusy()
{
    MNMainWinImpl window;
    window.initialise();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    {
        // The lock lasts to the end of this block, so the same window can be closed further down.
        MNBusyLock busy;
        QVERIFY(!window.close());
    }
    QVERIFY(window.isVisible());
    QCOMPARE(m_shell->messages().withButtons().size(), 1);
    QVERIFY(m_shell->messages().withButtons().constFirst().startsWith(
            QStringLiteral("The application is currently busy with another task.")));
    // Once the lock is gone the unchanged plan closes without trouble.
    QVERIFY(window.close());
}

void tst_MainWindow::runIsCountedOnlyAfterSetUp()
{
    MNUserSettings *settings = m_shell->settings();
    settings->setSession(3);
    settings->setLastImportFolder(QStringLiteral("/somewhere/imports"));
    // Read back through the getter, so the later comparisons use the same form of the path.
    const QString imports = settings->lastImportFolder(QString());
    QVERIFY(!imports.isEmpty());

    // A window that was never set up writes nothing back.
    delete new MNMainWinImpl;
    QCOMPARE(settings->session(), 3);
    QCOMPARE(settings->lastImportFolder(QString()), imports);

    {
        // The block destroys the window before the settings are read, so whatever it writes on its
        // way out is included. The session goes from 3 to 4.
        MNMainWinImpl window;
        window.initialise();
    }
    QCOMPARE(settings->session(), 4);
    QCOMPARE(settings->lastImportFolder(QString()), imports);
    QVERIFY(!settings->lastPlanFolder(QString()).isEmpty());
}

// A value of 100 hides the bar, while 0 and 99 show it.
void tst_MainWindow::statusBarProgress_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("shown");

    QTest::newRow("empty") << 0 << true;
    QTest::newRow("nearly full") << 99 << true;
    QTest::newRow("done") << 100 << false;
}

void tst_MainWindow::statusBarProgress()
{
    QFETCH(int, value);
    QFETCH(bool, shown);

    MNStatusBar bar;
    // A child widget does not count as visible while its parent is hidden, so the status bar has
    // to be shown first.
    bar.show();
    auto *progress = bar.findChild<QProgressBar *>();
    QVERIFY(progress);
    QVERIFY(!progress->isVisible());
    QVERIFY(!progress->isTextVisible());
    QCOMPARE(progress->maximumWidth(), 200);

    bar.setProgress(value);
    // The value is kept even at 100, when the bar itself is hidden.
    QCOMPARE(bar.progress(), value);
    QCOMPARE(progress->isVisible(), shown);
}

void tst_MainWindow::statusBarViewIcon()
{
    MNStatusBar bar;
    bar.show();
    auto *icon = bar.findChild<QLabel *>(QStringLiteral("viewIconLabel"));
    QVERIFY(icon);
    QVERIFY(!icon->isVisible());

    QPixmap pane(16, 16);
    pane.fill(Qt::red);
    bar.setViewIcon(pane);
    QVERIFY(icon->isVisible());
    // A null pixmap hides the label; setting a real one afterwards brings it back.
    bar.setViewIcon(QPixmap());
    QVERIFY(!icon->isVisible());
    bar.setViewIcon(pane);
    QVERIFY(icon->isVisible());

    bar.setNumbersText(QStringLiteral("Guests: 3, Assigned: 1"));
    QCOMPARE(bar.numbersText(), QStringLiteral("Guests: 3, Assigned: 1"));
}

void tst_MainWindow::storedAlternationAppliesAtStart_data()
{
    QTest::addColumn<bool>("alternate");
    QTest::addColumn<int>("component");
    QTest::newRow("off") << false << 0;
    QTest::newRow("on") << true << 2;
}

// The seating score takes "alternate male and female" from the store when the
// window is built, not only once the preferences are confirmed.
void tst_MainWindow::storedAlternationAppliesAtStart()
{
    QFETCH(bool, alternate);
    QFETCH(int, component);
    // Stored before the window is built, since this test checks what start-up reads.
    m_shell->settings()->setSolverAlternateGender(alternate);
    // What the last run left in the process, the opposite of the store.
    MNSeating::setGenderAlternationValue(alternate ? 0 : 2);

    const auto window = MNShellFixture::newWindow();
    MNDocument *doc = window->getDocument();
    const MNPlanFixture plan = buildSmallPlan(*doc);
    for (MNGuest *guest : plan.guests)
        guest->setGender(MNGuest::Male);
    // Dora (seat 3) between Carl and an empty seat.
    plan.guests.at(3)->setGender(MNGuest::Female);
    // The genders were changed directly on the guests, so the scores are worked out again before
    // they are read.
    doc->rescore();
    QCOMPARE(doc->seatScoreComponent(plan.roundTable, 3, MNSeating::GenderAndCoupleComponent),
             component);
    // Seat 1 scores nothing in either row, so the setting does not simply add points to every
    // seat.
    QCOMPARE(doc->seatScoreComponent(plan.roundTable, 1, MNSeating::GenderAndCoupleComponent), 0);
}

// A tool-bar layout in the store ("window_state") is put back at start-up.
void tst_MainWindow::storedToolBarLayoutIsRestored()
{
    QByteArray layout;
    // Bottom is the target unless the tool bar starts there, in which case top is used. The
    // restored place therefore differs from the default one.
    Qt::ToolBarArea moved = Qt::BottomToolBarArea;
    {
        const auto first = MNShellFixture::newWindow();
        auto *insert = first->findChild<QToolBar *>(QStringLiteral("m_insertToolBar"));
        QVERIFY(insert);
        if (first->toolBarArea(insert) == moved)
            moved = Qt::TopToolBarArea;
        QVERIFY(first->toolBarArea(insert) != moved);
        // Adding a tool bar the window already has moves it to the given area.
        first->addToolBar(moved, insert);
        layout = first->saveState();
    }
    // Written after the first window is destroyed, so nothing it does while closing down can
    // replace the value, and before the second window starts.
    m_shell->settings()->setValue(QStringLiteral("window_state"), layout);

    const auto window = MNShellFixture::newWindow();
    auto *insert = window->findChild<QToolBar *>(QStringLiteral("m_insertToolBar"));
    QCOMPARE(window->toolBarArea(insert), moved);
    QVERIFY(insert->isVisible());
}

MN_TEST_MAIN(tst_MainWindow)
#include "tst_mainwindow.moc"
