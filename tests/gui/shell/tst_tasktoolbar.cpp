// The task steps' tool bars, panes and View menu, the tool bars' look, the
// shortcuts in tool tips, the pane buttons' size, and the refresh and title
// full-stop commands.
#include "mnbusylock.h"
#include "mncontact.h"
#include "mndocument.h"
#include "mndrag.h"
#include "mnguest.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnpanetabs.h"
#include "mnpixmap.h"
#include "mnplanbuilder.h"
#include "mnshellfixture.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mnview.h"
#include "mntestmain.h"
#include "mnviewsettings.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

QAction *action(const QWidget &window, const char *name)
{
    auto *found = window.findChild<QAction *>(QLatin1String(name));
    Q_ASSERT(found);
    return found;
}

QToolBar *toolBar(const QWidget &window, const char *name)
{
    auto *found = window.findChild<QToolBar *>(QLatin1String(name));
    Q_ASSERT(found);
    return found;
}

// The object names of a bar's or menu's entries; "-" for a separator.
QStringList taskEntryNames(const QWidget *widget)
{
    QStringList names;
    const QList<QAction *> actions = widget->actions();
    for (const QAction *entry : actions) {
        if (entry->isSeparator())
            names << QStringLiteral("-");
        else if (entry->menu())
            names << entry->menu()->objectName();
        else
            names << entry->objectName();
    }
    return names;
}

// Counts the events of one type that reach an object.
class TaskEventCounter : public QObject
{
public:
    explicit TaskEventCounter(QEvent::Type type) : m_type(type) { }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_type)
            ++count;
        return false;
    }

private:
    QEvent::Type m_type;
};

} // namespace

class tst_TaskToolBar : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void toolBarStyle_data();
    void toolBarStyle();
    void shortcutsInToolTips();

    void taskRows_data();
    void taskRows();
    void viewMenuFollowsTheTasks();
    void hiddenActiveViewIsReplaced();
    void choosingATaskMarksAPlanWithContents_data();
    void choosingATaskMarksAPlanWithContents();
    void lookingLeavesThePlanUnchanged_data();
    void lookingLeavesThePlanUnchanged();
    void taskHintsAreRecorded();
    void insertButtonsCarryTheDragFilterOnce();

    void paneButtonIconSizes_data();
    void paneButtonIconSizes();

    void refreshAll();
    void toggleTitleDot();
    void busyRefusesRefreshAndTitleDots();

private:
    static MNGuest *addGuest(MNDocument *document, const QString &title);

    std::unique_ptr<MNShellFixture> m_shell;
};

void tst_TaskToolBar::init()
{
    m_shell = std::make_unique<MNShellFixture>();
}

void tst_TaskToolBar::cleanup()
{
    m_shell.reset();
}

MNGuest *tst_TaskToolBar::addGuest(MNDocument *document, const QString &title)
{
    return MNPlanBuilder(document)
            .guest(QStringLiteral("Ann"), QStringLiteral("Smith"))
            .displayName(title + QStringLiteral(" Ann Smith"))
            .title(title)
            .gender(2)
            .add();
}

void tst_TaskToolBar::toolBarStyle_data()
{
    QTest::addColumn<int>("iconSetting");
    QTest::addColumn<bool>("text");
    QTest::addColumn<int>("pixels");

    QTest::newRow("small, with text") << 0 << true << 24;
    QTest::newRow("medium, icons only") << 1 << false << 32;
    QTest::newRow("large") << 2 << true << 48;
    QTest::newRow("unknown value is medium") << 5 << true << 32;
}

void tst_TaskToolBar::toolBarStyle()
{
    QFETCH(int, iconSetting);
    QFETCH(bool, text);
    QFETCH(int, pixels);

    m_shell->settings()->setToolbarIconSize(iconSetting);
    m_shell->settings()->setToolbarText(text);
    MNMainWinImpl window;

    QCOMPARE(window.iconSize(), QSize(pixels, pixels));
    const Qt::ToolButtonStyle style = text ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly;
    for (const char *name : { "m_taskToolBar", "m_mainToolBar", "m_insertToolBar" }) {
        QToolBar *bar = toolBar(window, name);
        QCOMPARE(bar->iconSize(), QSize(pixels, pixels));
        QCOMPARE(bar->toolButtonStyle(), style);
    }
}

void tst_TaskToolBar::shortcutsInToolTips()
{
    MNMainWinImpl window;
    QCOMPARE(action(window, "m_fileNewAction")->toolTip(),
             QStringLiteral("New plan file. (Ctrl+N)"));
    QCOMPARE(action(window, "m_fileNewAction")->statusTip(),
             QStringLiteral("New plan file. (Ctrl+N)"));
    QCOMPARE(action(window, "m_addGuestsTaskAction")->toolTip(),
             QStringLiteral("Step 1: Add guests to plan. (Ctrl+1)"));
    QCOMPARE(action(window, "m_fileImportAction")->toolTip(),
             QStringLiteral("Import guests from Excel, CSV, text or vCard files (Ctrl+I)"));

    // Once only, however often the bars are rebuilt.
    window.initialise();
    action(window, "m_addTablesTaskAction")->trigger();
    action(window, "m_addGuestsTaskAction")->trigger();
    QCOMPARE(action(window, "m_fileNewAction")->toolTip(),
             QStringLiteral("New plan file. (Ctrl+N)"));
}

void tst_TaskToolBar::taskRows_data()
{
    QTest::addColumn<QString>("task");
    QTest::addColumn<bool>("hideCommon");
    QTest::addColumn<QStringList>("main");
    QTest::addColumn<QStringList>("insert");
    QTest::addColumn<QStringList>("panes");

    const QStringList guestInserts { "m_fileImportAction",        "m_insertQuickGuestsAction",
                                     "m_insertGuestAction",       "m_insertGuestCoupleAction",
                                     "m_insertFamilyGuestAction", "m_insertFriendsAction" };
    const QStringList tableInserts {
        "m_insertEShapedTableAction",      "m_insertRectTableAction",
        "m_insertBanquetTableAction",      "m_insertHeadTableAction",
        "m_insertCustomTableAction",       "m_insertCircularTableAction",
        "m_insertSemiCircularTableAction", "m_insertOvalTableAction",
        "m_insertSerpentineTableAction",   "m_insertHalfSerpentineTableAction",
        "m_insertSeatsRowAction"
    };
    const QStringList guestMain { "m_fileInfoAction", "m_fileBudgetAndNumbersAction",
                                  "m_editPropertiesAction", "m_editDeleteAction" };
    const QStringList save { "m_fileSaveAction" };
    const QStringList output { "m_editCopyAction", "m_fileOrderPrintAction", "m_filePrintAction",
                               "m_fileEmailPlanAction", "m_fileExportAction" };

    // An empty insert list means the insert tool bar is hidden. Panes lists
    // the visible ones.
    QTest::newRow("guests") << "m_addGuestsTaskAction" << false
                            << QStringList { "m_fileOpenAction", "m_fileOpenRecentAction",
                                             "m_fileSaveAction" }
                    + guestMain
                            << guestInserts << QStringList { "leftPane" };
    QTest::newRow("guests, common hidden") << "m_addGuestsTaskAction" << true << guestMain
                                           << guestInserts << QStringList { "leftPane" };
    QTest::newRow("proximity") << "m_setProximityTaskAction" << false << save << QStringList()
                               << QStringList { "rightSplitter", "bottomPane" };
    QTest::newRow("proximity, common hidden")
            << "m_setProximityTaskAction" << true << QStringList() << QStringList()
            << QStringList { "rightSplitter", "bottomPane" };
    QTest::newRow("tables") << "m_addTablesTaskAction" << false
                            << save + QStringList { "m_editPropertiesAction", "m_editDeleteAction" }
                            << tableInserts << QStringList { "rightSplitter", "topPane" };
    QTest::newRow("assign") << "m_assignSeatsTaskAction" << false
                            << save + QStringList { "m_fileAutoLayoutAction" } << QStringList()
                            << QStringList { "rightSplitter", "leftPane", "topPane" };
    QTest::newRow("assign, common hidden")
            << "m_assignSeatsTaskAction" << true << QStringList { "m_fileAutoLayoutAction" }
            << QStringList() << QStringList { "rightSplitter", "leftPane", "topPane" };
    QTest::newRow("output") << "m_printTaskAction" << false << save + output << QStringList()
                            << QStringList { "rightSplitter", "topPane" };
}

void tst_TaskToolBar::taskRows()
{
    QFETCH(QString, task);
    QFETCH(bool, hideCommon);
    QFETCH(QStringList, main);
    QFETCH(QStringList, insert);
    QFETCH(QStringList, panes);

    m_shell->settings()->setHideCommonToolbarIcons(hideCommon);
    MNMainWinImpl window;
    window.initialise();
    // Start from another task, so every row is a change of task.
    const char *other = task == QLatin1String("m_addTablesTaskAction") ? "m_printTaskAction"
                                                                       : "m_addTablesTaskAction";
    action(window, other)->trigger();
    action(window, task.toLatin1().constData())->trigger();

    // The How Do I? button ends the main tool bar in every task.
    QCOMPARE(taskEntryNames(toolBar(window, "m_mainToolBar")),
             main + QStringList { QStringLiteral("m_howDoIAction") });
    QToolBar *insertBar = toolBar(window, "m_insertToolBar");
    QCOMPARE(insertBar->isHidden(), insert.isEmpty());
    if (!insert.isEmpty())
        QCOMPARE(taskEntryNames(insertBar), insert);
    QVERIFY(!toolBar(window, "m_taskToolBar")->isHidden());

    for (const char *name : { "rightSplitter", "leftPane", "topPane", "bottomPane" }) {
        auto *pane = window.findChild<QWidget *>(QLatin1String(name));
        QVERIFY(pane);
        QVERIFY2(pane->isHidden() != panes.contains(QLatin1String(name)), name);
    }

    auto *videoLink = window.findChild<QWidget *>(QStringLiteral("videoLink"));
    QVERIFY(videoLink);
    if (task == QLatin1String("m_addGuestsTaskAction"))
        QVERIFY(videoLink->isHidden());
    if (task == QLatin1String("m_assignSeatsTaskAction"))
        QVERIFY(!videoLink->isHidden());
}

void tst_TaskToolBar::viewMenuFollowsTheTasks()
{
    MNMainWinImpl window;
    window.initialise();
    action(window, "m_setProximityTaskAction")->trigger();
    action(window, "m_addGuestsTaskAction")->trigger();

    auto *viewMenu = window.findChild<QMenu *>(QStringLiteral("m_viewMenu"));
    QVERIFY(viewMenu);
    const QStringList expected { "m_addGuestsTaskAction",   "m_setProximityTaskAction",
                                 "m_addTablesTaskAction",   "m_assignSeatsTaskAction",
                                 "m_printTaskAction",       "-",
                                 "m_viewShowSelectedInMenu" };
    QCOMPARE(taskEntryNames(viewMenu), expected);
}

void tst_TaskToolBar::hiddenActiveViewIsReplaced()
{
    MNMainWinImpl window;
    window.initialise();
    auto *left = window.findChild<MNLeftTab *>();
    auto *top = window.findChild<MNTopTab *>();
    auto *bottom = window.findChild<MNBottomTab *>();

    action(window, "m_setProximityTaskAction")->trigger();
    QVERIFY(window.getActiveView());
    QCOMPARE(window.getActiveView(), bottom->currentView());

    action(window, "m_addTablesTaskAction")->trigger();
    QCOMPARE(window.getActiveView(), top->currentView());

    // Still visible under the next task: it stays.
    action(window, "m_printTaskAction")->trigger();
    QCOMPARE(window.getActiveView(), top->currentView());

    action(window, "m_addGuestsTaskAction")->trigger();
    QCOMPARE(window.getActiveView(), viewOf(left->currentListView()));
}

void tst_TaskToolBar::choosingATaskMarksAPlanWithContents_data()
{
    QTest::addColumn<bool>("withGuest");
    QTest::newRow("empty plan") << false;
    QTest::newRow("plan with a guest") << true;
}

// The task is saved with the plan's view state: the user's choice is a change
// to save, with guests or without, so it is not lost at close; choosing the
// saved task again takes the mark away.
void tst_TaskToolBar::choosingATaskMarksAPlanWithContents()
{
    QFETCH(bool, withGuest);

    MNMainWinImpl window;
    window.initialise();
    MNDocument *document = window.getDocument();
    if (withGuest)
        addGuest(document, QStringLiteral("Mrs"));
    QCOMPARE(document->guestCount(), withGuest ? 1 : 0);
    markPlanSaved(document);

    action(window, "m_addTablesTaskAction")->trigger();
    QVERIFY(document->needsSaving());
    QVERIFY(window.isWindowModified());
    QCOMPARE(window.gatherViewState().task, 2);
    markPlanSaved(document);
    action(window, "m_printTaskAction")->trigger();
    QVERIFY(document->needsSaving());
    QCOMPARE(window.gatherViewState().task, 4);
    action(window, "m_addTablesTaskAction")->trigger();
    QVERIFY(!document->needsSaving());
    QVERIFY(!window.isWindowModified());
}

// What the user does, one step at a time: "task:<action>", "top", "left" or
// "bottom" (every tab of that pane in turn), "zoom" (the zoom buttons of
// every picture pane), "scroll" (the floor plan) or "save".
void tst_TaskToolBar::lookingLeavesThePlanUnchanged_data()
{
    QTest::addColumn<QStringList>("steps");

    const char *const tasks[] = { "m_addGuestsTaskAction", "m_setProximityTaskAction",
                                  "m_addTablesTaskAction", "m_assignSeatsTaskAction",
                                  "m_printTaskAction" };
    for (const char *task : tasks)
        QTest::newRow(task) << QStringList { QStringLiteral("task:") + QLatin1String(task) };
    QTest::newRow("every step in turn")
            << QStringList { "task:m_assignSeatsTaskAction", "task:m_addGuestsTaskAction",
                             "task:m_setProximityTaskAction", "task:m_addTablesTaskAction",
                             "task:m_printTaskAction" };
    QTest::newRow("every tab of the top pane")
            << QStringList { "task:m_addTablesTaskAction", "top", "task:m_assignSeatsTaskAction",
                             "top" };
    QTest::newRow("every tab of the left pane")
            << QStringList { "task:m_addGuestsTaskAction", "left" };
    QTest::newRow("every tab of the bottom pane")
            << QStringList { "task:m_setProximityTaskAction", "bottom" };
    QTest::newRow("zoom and scroll")
            << QStringList { "task:m_addTablesTaskAction", "zoom", "scroll" };
    QTest::newRow("saved, then a step")
            << QStringList { "save", "task:m_addTablesTaskAction", "task:m_addGuestsTaskAction" };
}

// Opening the sample plan and only looking at it never asks to save it; a
// task chosen on the way is saved at once.
void tst_TaskToolBar::lookingLeavesThePlanUnchanged()
{
    QFETCH(QStringList, steps);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("wedding-120.mn"));
    QVERIFY(QFile::copy(testDataPath(QStringLiteral("../../samples/wedding-120.mn")), path));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));

    // The window lets go of the plan's lock before its folder goes.
    const auto closeFirst = qScopeGuard([this] { m_shell->closeWindow(); });
    MNMainWinImpl *window = m_shell->window();
    window->resize(1400, 900);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(window->openPlanFile(path, false, true));
    QTest::qWait(20);
    MNDocument *document = window->getDocument();
    QVERIFY(document->guestCount() > 0);
    QAction *undo = action(*window, "m_editUndoAction");

    const auto unchanged = [&](const QString &after) {
        QCoreApplication::processEvents();
        QVERIFY2(!document->needsSaving(), qPrintable(after));
        QVERIFY2(!window->isWindowModified(), qPrintable(after));
        QVERIFY2(!undo->isEnabled(), qPrintable(after));
    };
    const auto everyTab = [&](QTabWidget *pane, const QString &name) {
        QVERIFY(pane->isVisible());
        for (int i = pane->count() - 1; i >= 0; --i) {
            if (!pane->isTabEnabled(i))
                continue;
            pane->setCurrentIndex(i);
            unchanged(name + QStringLiteral(" tab ") + pane->tabText(i));
            if (QTest::currentTestFailed())
                return;
        }
    };

    unchanged(QStringLiteral("opening"));
    for (const QString &step : std::as_const(steps)) {
        if (step.startsWith(QLatin1String("task:"))) {
            // A task chosen is the one change: saved, the plan is clean again.
            // The task chosen already is no change.
            QAction *task = action(*window, step.mid(5).toLatin1().constData());
            if (task->isChecked()) {
                task->trigger();
                unchanged(step + QStringLiteral(" again"));
                continue;
            }
            task->trigger();
            QVERIFY2(document->needsSaving(), qPrintable(step));
            QVERIFY(window->savePlan());
        } else if (step == QLatin1String("top")) {
            everyTab(window->getTopPane(), step);
        } else if (step == QLatin1String("left")) {
            everyTab(window->getLeftPane(), step);
        } else if (step == QLatin1String("bottom")) {
            everyTab(window->getBottomPane(), step);
        } else if (step == QLatin1String("zoom")) {
            MNTopTab *top = window->getTopPane();
            for (QWidget *page : { static_cast<QWidget *>(top->getFloorPlanPane()),
                                   static_cast<QWidget *>(top->getKorvelPane()) }) {
                top->setCurrentWidget(page);
                for (const char *name :
                     { "m_zoomInButton", "m_zoomOutButton", "m_zoomCentreButton" }) {
                    if (auto *zoom = page->findChild<QPushButton *>(QLatin1String(name)))
                        zoom->click();
                }
            }
        } else if (step == QLatin1String("scroll")) {
            MNTopTab *top = window->getTopPane();
            top->setCurrentWidget(top->getFloorPlanPane());
            MNGraphicsView *view = top->getFloorPlanView();
            view->zoomIn();
            view->zoomIn();
            view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
            view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        } else if (step == QLatin1String("save")) {
            QVERIFY(window->savePlan());
        }
        unchanged(step);
        if (QTest::currentTestFailed())
            return;
    }
}

void tst_TaskToolBar::taskHintsAreRecorded()
{
    MNMainWinImpl window;
    window.initialise();
    MNUserSettings *settings = m_shell->settings();
    const QStringList keys { "proximity_task", "tables_task", "assign_task", "print_task" };

    action(window, "m_addTablesTaskAction")->trigger();
    action(window, "m_addGuestsTaskAction")->trigger();
    QCOMPARE(settings->balloonTipShown(QStringLiteral("tables_task"), false), true);
    QCOMPARE(settings->balloonTipShown(QStringLiteral("proximity_task"), false), false);

    action(window, "m_setProximityTaskAction")->trigger();
    action(window, "m_assignSeatsTaskAction")->trigger();
    action(window, "m_printTaskAction")->trigger();
    for (const QString &key : keys)
        QVERIFY2(settings->balloonTipShown(key, false), qPrintable(key));
}

void tst_TaskToolBar::insertButtonsCarryTheDragFilterOnce()
{
    MNMainWinImpl window;
    window.initialise();
    TaskEventCounter attempts(QEvent::Type(MNWarnOnDragEventFilter::DragAttemptEvent));
    window.installEventFilter(&attempts);

    // Rebuilt several times; the guests' buttons come back each time.
    for (const char *task : { "m_addGuestsTaskAction", "m_addTablesTaskAction",
                              "m_addGuestsTaskAction", "m_addGuestsTaskAction" })
        action(window, task)->trigger();

    QToolBar *insertBar = toolBar(window, "m_insertToolBar");
    auto *button = qobject_cast<QToolButton *>(
            insertBar->widgetForAction(action(window, "m_insertGuestAction")));
    QVERIFY(button);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(button->width() + 30, 2));
    QCoreApplication::sendPostedEvents(&window);
    QCOMPARE(attempts.count, 1);
}

void tst_TaskToolBar::paneButtonIconSizes_data()
{
    QTest::addColumn<bool>("oneMissing");
    QTest::addColumn<int>("size");

    QTest::newRow("24") << false << 24;
    QTest::newRow("16") << false << 16;
    QTest::newRow("a filter bar missing") << true << 24;
}

void tst_TaskToolBar::paneButtonIconSizes()
{
    QFETCH(bool, oneMissing);
    QFETCH(int, size);

    QWidget first;
    QWidget second;
    auto *inner = new QWidget(&second);
    QPixmap icon(8, 8);
    icon.fill(Qt::red);
    auto *withIcon = new QPushButton(QIcon(icon), QString(), &first);
    auto *nested = new QPushButton(QIcon(icon), QString(), inner);
    auto *textOnly = new QPushButton(QStringLiteral("Go"), &second);
    const QSize textSize = textOnly->size();
    const QSize iconSize = withIcon->iconSize();

    QList<QWidget *> containers { &first, &second };
    if (oneMissing)
        containers << nullptr;
    MNMainWinImpl::setPushButtonIconSizes(containers, size);

    if (oneMissing) {
        QCOMPARE(withIcon->iconSize(), iconSize);
        QVERIFY(withIcon->maximumSize() != QSize(size + 10, size + 10));
        return;
    }
    for (QPushButton *button : { withIcon, nested }) {
        QCOMPARE(button->iconSize(), QSize(size, size));
        QCOMPARE(button->minimumSize(), QSize(size + 10, size + 10));
        QCOMPARE(button->maximumSize(), QSize(size + 10, size + 10));
    }
    QCOMPARE(textOnly->size(), textSize);
    QCOMPARE(textOnly->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

void tst_TaskToolBar::refreshAll()
{
    MNMainWinImpl window;
    QSignalSpy refreshed(window.getDocument(), &MNDocument::eventRefresh);
    window.refreshAll();
    QCOMPARE(refreshed.count(), 1);
    QVERIFY(m_shell->messages().texts().isEmpty());
}

void tst_TaskToolBar::toggleTitleDot()
{
    MNMainWinImpl window;
    window.initialise();
    MNDocument *document = window.getDocument();
    MNGuest *guest = addGuest(document, QStringLiteral("Mrs"));
    markPlanSaved(document);

    window.toggleTitleDot();
    QCOMPARE(guest->title(), QStringLiteral("Mrs."));
    QVERIFY(document->needsSaving());
    // The change can be taken back.
    QVERIFY(action(window, "m_editUndoAction")->isEnabled());
    QCOMPARE(action(window, "m_editUndoAction")->text(), QStringLiteral("&Undo Toggle title ."));

    window.toggleTitleDot();
    QCOMPARE(guest->title(), QStringLiteral("Mrs"));
}

void tst_TaskToolBar::busyRefusesRefreshAndTitleDots()
{
    MNMainWinImpl window;
    MNDocument *document = window.getDocument();
    MNGuest *guest = addGuest(document, QStringLiteral("Mr"));
    QSignalSpy refreshed(document, &MNDocument::eventRefresh);
    {
        MNBusyLock busy;
        window.refreshAll();
        window.toggleTitleDot();
    }
    QCOMPARE(refreshed.count(), 0);
    QCOMPARE(guest->title(), QStringLiteral("Mr"));
    QCOMPARE(m_shell->messages().texts().size(), 2);
    QVERIFY(m_shell->messages().texts().constFirst().startsWith(
            QStringLiteral("The application is currently busy with another task.")));
}

MN_TEST_MAIN(tst_TaskToolBar)
#include "tst_tasktoolbar.moc"
