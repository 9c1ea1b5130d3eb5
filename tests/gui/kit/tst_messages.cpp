/*
 * Checks the message boxes, the switchable warning dialog, the override cursors, the status bar
 * progress and the shortcut helpers. The box tests install a hook that receives the box or dialog,
 * reads or operates it as a user would, and returns a value from which the caller's answer is
 * made. Results are copied into locals of the test and compared after the call. Hooks, cursor
 * counts and the override cursor stack are shared by the whole process, so settings are made anew
 * before each test and everything else is unwound after it.
 */
#include "mnconfigurablewarningdlgimpl.h"
#include "mncursors.h"
#include "mndialog.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTest>

#include <memory>

namespace {

// Ways a test answers a message box or the warning dialog.
enum Action {
    // Values from zero up are button positions, which the message box hook returns as they are.
    // Negative values name a gesture that the hook performs on the window. -1 is kept out because
    // that hook returns it once a gesture is done.
    ClickFirst = 0,
    ClickSecond = 1,
    PressReturn = -2,
    PressEscape = -3,
    CloseWindow = -4
};

// Window shortcuts fire only in the active window, so tests that send keys wait for activation.
// The result is false when the wait times out.
bool showActive(QWidget *window)
{
    window->show();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

// -1 stands for no override cursor. It cannot be mistaken for a shape, since the cursor shapes
// start at 0 with the arrow.
int overrideShape()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor ? int(cursor->shape()) : -1;
}

} // namespace

class tst_Messages : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void messageBoxAnswers_data();
    void messageBoxAnswers();
    void messageBoxShowsTextAsTyped();
    void wrappersHoldArrowCursor_data();
    void wrappersHoldArrowCursor();

    void configurableWarningSwitchedOff();
    void configurableWarningAnswers_data();
    void configurableWarningAnswers();
    void discardChangesQuestion_data();
    void discardChangesQuestion();

    void mainWindowAndProgress();

    void cursorCountsClampAtZero();
    void waitCursorOutlastsBusyCountWhileHandHeld();
    void foreignOverrideCursorIsNeverPopped();
    void arrowCursorOverBusyCursorStaysBalanced();
    void handCursorUsesPicture();

    void shortcutsReachTheirSlots();
    void shortcutsShownInNestedMenus();

public slots:
    void onShortcut() { ++m_shortcutHits; }

private:
    std::unique_ptr<MNTestSettings> m_settings;
    int m_shortcutHits = 0;
};

void tst_Messages::init()
{
    m_settings = std::make_unique<MNTestSettings>();
    m_shortcutHits = 0;
}

// Runs even when a test failed half-way. Hooks are removed first because they refer to locals of
// the finished test. The counts are brought to zero before the stack is popped directly, since
// popping first would remove cursors that the counts still stand for.
void tst_Messages::cleanup()
{
    setMessageBoxTestHook({});
    setConfigurableWarningTestHook({});
    while (busyCursorCount() > 0)
        endBusyCursor();
    while (handCursorCount() > 0)
        endHandCursor();
    // A test that fails half-way must not leave its cursors to the next one.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    m_settings.reset();
}

void tst_Messages::messageBoxAnswers_data()
{
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("answer");

    const QStringList three { "Save", "Don't Save", "Cancel" };
    QTest::newRow("three, middle clicked") << three << int(ClickSecond) << 1;
    QTest::newRow("three, Return") << three << int(PressReturn) << 0;
    QTest::newRow("three, Escape") << three << int(PressEscape) << 2;
    QTest::newRow("three, window closed") << three << int(CloseWindow) << 2;
    QTest::newRow("one OK, Escape") << QStringList { "OK", "", "" } << int(PressEscape) << 0;
    // The answer is the position among the three texts passed in, not among the buttons shown:
    // "No" is the second button on screen but answers 2.
    QTest::newRow("gap, Escape gives the last given")
            << QStringList { "Yes", "", "No" } << int(PressEscape) << 2;
    // The hook reports position 1, yet the caller gets 0, because two buttons with equal text
    // count as the first of them.
    QTest::newRow("same texts answer as the first")
            << QStringList { "Same", "Same", "" } << int(ClickSecond) << 0;
    QTest::newRow("no texts") << QStringList { "", "", "" } << int(CloseWindow) << 0;
}

void tst_Messages::messageBoxAnswers()
{
    QFETCH(QStringList, buttons);
    QFETCH(int, action);
    QFETCH(int, answer);

    int shownButtons = -1;
    QMessageBox::ButtonRole escapeRole = QMessageBox::InvalidRole;
    // The button count and the escape role are read before anything is clicked or closed, while
    // the box is as the user would first see it.
    setMessageBoxTestHook([&](const MNMessageBoxRequest &request) {
        QMessageBox *box = request.box;
        shownButtons = box->buttons().size();
        escapeRole = box->escapeButton() ? box->buttonRole(box->escapeButton())
                                         : QMessageBox::InvalidRole;
        // A click is stood in for by returning the position, so the box is never shown in these
        // rows.
        if (action >= 0)
            return action;
        box->show();
        if (action == PressReturn)
            QTest::keyClick(box, Qt::Key_Return);
        else if (action == PressEscape)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->close();
        // After a gesture the hook gives no position of its own. The same -1 leads to 0 for Return
        // and to 2 for Escape, so the answer comes from what the gesture did to the box.
        return -1;
    });

    QCOMPARE(messageBox(QMessageBox::Warning, "Question?", buttons.at(0), buttons.at(1),
                        buttons.at(2)),
             answer);
    // Counts the texts that are not empty: "Yes", "", "No" gives 3 - 1 = 2. The row without texts
    // gives 0 and skips both checks on the buttons.
    const int given = int(buttons.size() - buttons.count(QString()));
    if (given > 0)
        QCOMPARE(shownButtons, given);
    // Escape must pick a cancelling answer, never one that acts.
    if (given > 1) {
        QCOMPARE(escapeRole, QMessageBox::RejectRole);
    }
}

void tst_Messages::messageBoxShowsTextAsTyped()
{
    MNMessageBoxRequest seen;
    Qt::TextFormat format = Qt::AutoText;
    setMessageBoxTestHook([&](const MNMessageBoxRequest &request) {
        seen = request;
        // Read inside the hook because the copied request holds only a pointer to the box. As
        // plain text, the tags in a guest's name appear as typed instead of turning the name bold.
        format = request.box->textFormat();
        return 0;
    });
    QCOMPARE(messageBox(QMessageBox::Information, "Guest <b>Ann</b>", "OK"), 0);
    QCOMPARE(seen.title, QString("Mensaro"));
    QCOMPARE(seen.text, QString("Guest <b>Ann</b>"));
    QCOMPARE(format, Qt::PlainText);
}

void tst_Messages::wrappersHoldArrowCursor_data()
{
    QTest::addColumn<int>("icon");
    QTest::newRow("information") << int(QMessageBox::Information);
    QTest::newRow("warning") << int(QMessageBox::Warning);
    QTest::newRow("critical") << int(QMessageBox::Critical);
}

void tst_Messages::wrappersHoldArrowCursor()
{
    QFETCH(int, icon);

    int seenIcon = 0;
    int shapeDuringBox = -1;
    setMessageBoxTestHook([&](const MNMessageBoxRequest &request) {
        seenIcon = request.icon;
        shapeDuringBox = overrideShape();
        return 1;
    });

    // The wait cursor is up before the box opens, so the test sees both the arrow laid over it and
    // its return afterwards.
    beginBusyCursor();
    int answer = -1;
    if (icon == QMessageBox::Information)
        answer = showInformationMessage("Text", "A", "B");
    else if (icon == QMessageBox::Warning)
        answer = showWarningMessage("Text", "A", "B");
    else
        answer = showCriticalMessage("Text", "A", "B");

    QCOMPARE(answer, 1);
    QCOMPARE(seenIcon, icon);
    QCOMPARE(shapeDuringBox, int(Qt::ArrowCursor));
    // The busy operation gets its wait cursor back after the box.
    QCOMPARE(overrideShape(), int(Qt::WaitCursor));
    endBusyCursor();
    QCOMPARE(overrideShape(), -1);
}

void tst_Messages::configurableWarningSwitchedOff()
{
    const QString key = "warning/delete_guest";
    m_settings->store()->setValue(key, false);
    bool shown = false;
    // The hook would answer 1, while a warning that is switched off must answer 0, the first
    // button, without opening. A dialog shown by mistake would therefore fail both checks.
    setConfigurableWarningTestHook([&](MNConfigurableWarningDlgImpl &) {
        shown = true;
        return 1;
    });
    QCOMPARE(showConfigurableWarning(m_settings->store(), key, "Delete 2 guest(s)?", "Yes", "No"),
             0);
    QVERIFY(!shown);
    QCOMPARE(m_settings->store()->value(key).toBool(), false);
}

void tst_Messages::configurableWarningAnswers_data()
{
    QTest::addColumn<QString>("button2");
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("uncheck");
    QTest::addColumn<int>("answer");

    QTest::newRow("first button") << "No" << int(ClickFirst) << false << 0;
    QTest::newRow("second button, switched off") << "No" << int(ClickSecond) << true << 1;
    QTest::newRow("Return") << "No" << int(PressReturn) << false << 0;
    // Escape and closing the window are different answers here: Escape gives 1 like the second
    // button, closing gives -1. With a single button Escape still gives 1, although no second
    // button is visible.
    QTest::newRow("Escape is the second answer") << "No" << int(PressEscape) << false << 1;
    QTest::newRow("window closed, switched off") << "No" << int(CloseWindow) << true << -1;
    QTest::newRow("one button, Escape") << "" << int(PressEscape) << false << 1;
}

void tst_Messages::configurableWarningAnswers()
{
    QFETCH(QString, button2);
    QFETCH(int, action);
    QFETCH(bool, uncheck);
    QFETCH(int, answer);

    const QString key = "warning/delete_guest";
    bool active = false;
    bool checkedAtOpen = false;
    bool button2Shown = false;
    QString title, message, button1Text;
    // QVERIFY and QCOMPARE return from the enclosing function without a value, so they cannot be
    // used in this lambda. What the dialog shows is copied out and compared later.
    setConfigurableWarningTestHook([&](MNConfigurableWarningDlgImpl &dialog) {
        active = showActive(&dialog);
        title = dialog.windowTitle();
        message = dialog.messageLabel()->text();
        button1Text = dialog.button1()->text();
        // isVisible() is true only once the dialog itself is shown, so this has to follow
        // showActive().
        button2Shown = dialog.button2()->isVisible();
        checkedAtOpen = dialog.showWarningCheckBox()->isChecked();
        // Done before the gesture that ends the dialog, because the state of the box is what gets
        // stored afterwards.
        if (uncheck)
            dialog.showWarningCheckBox()->setChecked(false);
        if (action == ClickFirst)
            dialog.button1()->click();
        else if (action == ClickSecond)
            dialog.button2()->click();
        else if (action == PressReturn)
            QTest::keyClick(&dialog, Qt::Key_Return);
        else if (action == PressEscape)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.close();
        return dialog.result();
    });

    QCOMPARE(showConfigurableWarning(m_settings->store(), key, "Delete <2> guest(s)?", "Yes",
                                     button2),
             answer);
    QVERIFY(active);
    QCOMPARE(title, QString("Mensaro"));
    QCOMPARE(message, QString("Delete <2> guest(s)?"));
    QCOMPARE(button1Text, QString("Yes"));
    QCOMPARE(button2Shown, !button2.isEmpty());
    QVERIFY(checkedAtOpen);
    // The choice is stored whatever the answer was. In the row "window closed, switched off" the
    // answer is -1 and the key still becomes false.
    QCOMPARE(m_settings->store()->value(key).toBool(), !uncheck);
}

void tst_Messages::discardChangesQuestion_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closed");

    // The choice of 1 would keep the dialog open if the question were put, so closing in this row
    // also shows that the answer was never used.
    QTest::newRow("unmodified closes at once") << false << 1 << false << true;
    QTest::newRow("Discard closes") << true << 0 << true << true;
    QTest::newRow("Cancel stays") << true << 1 << true << false;
    QTest::newRow("question closed, stays") << true << -1 << true << false;
}

void tst_Messages::discardChangesQuestion()
{
    QFETCH(bool, modified);
    QFETCH(int, choice);
    QFETCH(bool, asked);
    QFETCH(bool, closed);

    QString question;
    bool wasAsked = false;
    setConfigurableWarningTestHook([&](MNConfigurableWarningDlgImpl &dialog) {
        wasAsked = true;
        question = dialog.messageLabel()->text() + '|' + dialog.button1()->text() + '|'
                + dialog.button2()->text();
        return choice;
    });

    MNDialog dialog;
    dialog.setModified(modified);
    // The dialog must be visible before reject(), or the last check could not tell a refused close
    // from one that went through.
    dialog.show();
    dialog.reject();
    QCOMPARE(wasAsked, asked);
    if (asked)
        QCOMPARE(question, QString("Discard changes?|Discard|Cancel"));
    QCOMPARE(dialog.isVisible(), !closed);
}

void tst_Messages::mainWindowAndProgress()
{
    // Comes before any main window is created, so that the two progress calls below run without
    // one.
    QVERIFY(!mainWindow());
    // Without a main window the progress calls do nothing, even with nothing to do.
    setStatusProgress(50);
    setStatusProgressRatio(1, 0);

    // A second top-level window, shown first, makes sure that mainWindow() finds the real one and
    // not just the first on screen.
    QWidget other;
    other.show();
    MNMainWinImpl window;
    window.show();
    QCOMPARE(mainWindow(), &window);

    auto *bar = window.findChild<QProgressBar *>();
    QVERIFY(bar);
    // One of four gives 25 percent. The calls that follow have a total of zero or less, for which
    // there is no ratio, so the bar stays at 25.
    setStatusProgressRatio(1, 4);
    QCOMPARE(bar->value(), 25);
    setStatusProgressRatio(3, 0);
    QCOMPARE(bar->value(), 25);
    setStatusProgressRatio(5, -2);
    QCOMPARE(bar->value(), 25);
    setStatusProgress(40);
    QCOMPARE(bar->value(), 40);

    // Message boxes belong to the main window while no modal window is up.
    QWidget *parent = nullptr;
    setMessageBoxTestHook([&](const MNMessageBoxRequest &request) {
        parent = request.box->parentWidget();
        return 0;
    });
    showInformationMessage("Text", "OK");
    QCOMPARE(parent, &window);
}

void tst_Messages::cursorCountsClampAtZero()
{
    // Surplus ends must not be remembered. If the two calls took the count to -2, the first
    // MNBusyCursor below would bring it only to -1 and no wait cursor would appear.
    endBusyCursor();
    endBusyCursor();
    endHandCursor();
    QCOMPARE(busyCursorCount(), 0);
    QCOMPARE(handCursorCount(), 0);
    QCOMPARE(overrideShape(), -1);

    {
        MNBusyCursor busy;
        QCOMPARE(busyCursorCount(), 1);
        QCOMPARE(overrideShape(), int(Qt::WaitCursor));
        {
            MNBusyCursor nested;
            QCOMPARE(overrideShape(), int(Qt::WaitCursor));
        }
        QCOMPARE(overrideShape(), int(Qt::WaitCursor));
    }
    QCOMPARE(busyCursorCount(), 0);
    QCOMPARE(overrideShape(), -1);
}

void tst_Messages::waitCursorOutlastsBusyCountWhileHandHeld()
{
    beginBusyCursor();
    beginHandCursor();
    // The busy count is zero from here on, but the hand is still held, so the wait cursor stays.
    // It comes down when the hand count reaches zero as well.
    endBusyCursor();
    QCOMPARE(overrideShape(), int(Qt::WaitCursor));
    endHandCursor();
    QCOMPARE(overrideShape(), -1);
}

void tst_Messages::foreignOverrideCursorIsNeverPopped()
{
    QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    beginBusyCursor();
    QCOMPARE(overrideShape(), int(Qt::CrossCursor));
    endBusyCursor();
    QCOMPARE(overrideShape(), int(Qt::CrossCursor));
    // One restore empties the stack, so the busy pair before it left no cursor of its own
    // underneath.
    QGuiApplication::restoreOverrideCursor();
    QCOMPARE(overrideShape(), -1);

    // Pushed over our wait cursor: ours waits underneath rather than taking the
    // foreign one down.
    beginBusyCursor();
    QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    // Qt can only pop the topmost cursor, which is now the foreign one. The wait cursor therefore
    // stays in the stack although its count is zero.
    endBusyCursor();
    QCOMPARE(overrideShape(), int(Qt::CrossCursor));
    QGuiApplication::restoreOverrideCursor();
    // With the foreign cursor gone, the leftover wait cursor is on top and can be removed. Nothing
    // else triggers that here, so the update is called by hand.
    updateOverrideCursor();
    QCOMPARE(overrideShape(), -1);
}

void tst_Messages::arrowCursorOverBusyCursorStaysBalanced()
{
    beginBusyCursor();
    {
        MNArrowCursor arrow;
        QCOMPARE(overrideShape(), int(Qt::ArrowCursor));
        // The busy count falls to zero while the arrow lies on top. When the arrow ends at the
        // closing brace, both it and the wait cursor below must go, or the final check would still
        // find a shape.
        endBusyCursor();
        // The arrow belongs to the open box and stays up.
        QCOMPARE(overrideShape(), int(Qt::ArrowCursor));
    }
    QCOMPARE(overrideShape(), -1);
}

void tst_Messages::handCursorUsesPicture()
{
    beginHandCursor();
    const QCursor *cursor = QGuiApplication::overrideCursor();
    QVERIFY(cursor);
    // Qt reports this shape for a cursor made from a picture. The pointer refers to the entry in
    // Qt's cursor stack, so all checks on it come before endHandCursor().
    QCOMPARE(cursor->shape(), Qt::BitmapCursor);
    QVERIFY(!cursor->pixmap().isNull());
    QCOMPARE(cursor->hotSpot(),
             QPoint(cursor->pixmap().width() / 2, cursor->pixmap().height() / 2));
    endHandCursor();
    QCOMPARE(overrideShape(), -1);
}

void tst_Messages::shortcutsReachTheirSlots()
{
    QWidget window;
    QShortcut *shortcut = addShortcut(&window, QKeySequence(Qt::CTRL | Qt::Key_K), this,
                                      &tst_Messages::onShortcut);
    QCOMPARE(shortcut->parent(), &window);
    QCOMPARE(shortcut->context(), Qt::WindowShortcut);
    QVERIFY(showActive(&window));
    QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(m_shortcutHits, 1);

    // The dialog base closes on Ctrl+W.
    MNDialog dialog;
    QVERIFY(showActive(&dialog));
    QTest::keyClick(&dialog, Qt::Key_W, Qt::ControlModifier);
    QVERIFY(!dialog.isVisible());
}

void tst_Messages::shortcutsShownInNestedMenus()
{
    // With this attribute set, an action without a setting of its own reports its shortcut as
    // hidden. Only the actions that the call below really reached can then report it as visible.
    QCoreApplication::setAttribute(Qt::AA_DontShowShortcutsInContextMenus, true);
    QMenuBar bar;
    QMenu *file = bar.addMenu("File");
    QAction *open = file->addAction("Open");
    QAction *separator = file->addSeparator();
    QMenu *recent = file->addMenu("Recent");
    QMenu *deeper = recent->addMenu("Deeper");
    QAction *deep = deeper->addAction("Deep");

    // Goes down through every level, from the menu bar to "Deep" two submenus below "File".
    // Separators and the entries that open a submenu keep their default.
    showShortcutsInContextMenus(&bar);

    QVERIFY(open->isShortcutVisibleInContextMenu());
    QVERIFY(deep->isShortcutVisibleInContextMenu());
    QVERIFY(!separator->isShortcutVisibleInContextMenu());
    QVERIFY(!file->menuAction()->isShortcutVisibleInContextMenu());
    QVERIFY(!recent->menuAction()->isShortcutVisibleInContextMenu());
    // The attribute belongs to the application, not to this menu bar, so it is put back for
    // whatever runs next.
    QCoreApplication::setAttribute(Qt::AA_DontShowShortcutsInContextMenus, false);
}

MN_TEST_MAIN(tst_Messages)
#include "tst_messages.moc"
