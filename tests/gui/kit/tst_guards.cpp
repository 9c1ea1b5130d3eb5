// The guards every command runs under: the busy lock and its message, the
// cursors, and the signal and painting guards used while filling widgets.
#include "mnbusylock.h"
#include "mncursors.h"
#include "mnmessages.h"
#include "mnsignalblocker.h"
#include "mntestmain.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <stdexcept>

// A test that runs a command or shows a box installs its own message box hook first. The guards
// change state that belongs to the whole application, so each test has to end with the lock free
// and the cursor stack empty.
class tst_Guards : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void commandRefusedWhileAnotherRuns();
    void nestedLocksKeepTheStateUntilTheOutermostEnds();
    void nestedBusyCursorsShowOneWaitCursor();
    void messageBoxDuringBusyWorkShowsTheArrow();

    void signalBlocker_data();
    void signalBlocker();
    void signalBlockerSkipsDestroyedObjects();

    void updatesDisabler_data();
    void updatesDisabler();
    void updatesDisablerSurvivesItsWidget();

private:
    // A command slot as the main window writes it; counts the runs that did
    // their work.
    void guardedCommand();

    int m_commandRuns = 0;
};

// Qt Test calls this after every test function and every data row, so a lock or cursor that was
// left behind is reported beside the test that left it. The hook goes first, because the lambdas
// installed by the tests capture locals by reference and those locals are gone by now.
void tst_Guards::cleanup()
{
    setMessageBoxTestHook(nullptr);
    QVERIFY(!isApplicationBusy());
    QCOMPARE(busyCursorCount(), 0);
    QVERIFY(!QGuiApplication::overrideCursor());
}

// The counter moves only when the lock was acquired. A refused run returns before it, so
// m_commandRuns tells a command that worked from one that was merely called.
void tst_Guards::guardedCommand()
{
    MNCommandLock lock;
    if (!lock.acquired())
        return;
    ++m_commandRuns;
}

void tst_Guards::commandRefusedWhileAnotherRuns()
{
    QStringList texts;
    QList<QStringList> buttons;
    // The hook answers in place of the user, so the refusal cannot stall the test. Unused button
    // texts arrive empty and are dropped, which leaves just "OK" to compare.
    setMessageBoxTestHook([&](const MNMessageBoxRequest &request) {
        texts.append(request.text);
        QStringList given = request.buttons;
        given.removeAll(QString());
        buttons.append(given);
        return 0;
    });
    m_commandRuns = 0;

    // A long command that lets events run, and a menu command arriving
    // meanwhile.
    bool longCommandFinished = false;
    {
        MNBusyLock lock;
        // The timer cannot fire before loop.exec() runs, so the command arrives while this block
        // still holds its lock. The second timer ends the loop after 50 ms.
        QTimer::singleShot(0, this, [this] { guardedCommand(); });
        QEventLoop loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
        QVERIFY(isApplicationBusy());
        longCommandFinished = true;
    }
    QVERIFY(longCommandFinished);
    QCOMPARE(m_commandRuns, 0);
    QCOMPARE(texts,
             QStringList { "The application is currently busy with another task.\n"
                           "Try again when the task has completed." });
    QCOMPARE(buttons, QList<QStringList> { QStringList { "OK" } });

    // Once the first command is over the next one runs.
    guardedCommand();
    // The message count is still 1 here, so the run that got the lock showed no box of its own.
    QCOMPARE(m_commandRuns, 1);
    QCOMPARE(texts.size(), 1);
}

void tst_Guards::nestedLocksKeepTheStateUntilTheOutermostEnds()
{
    QVERIFY(!isApplicationBusy());
    {
        MNBusyLock outer;
        {
            // A posted event or a dropped file takes a lock inside the command.
            MNBusyLock inner;
            QVERIFY(isApplicationBusy());
        }
        QVERIFY(isApplicationBusy());
    }
    QVERIFY(!isApplicationBusy());

    // A lock left through an exception frees the state as well.
    try {
        // Stack unwinding destroys the lock before the handler is entered, so the state is already
        // free at the check below.
        MNBusyLock lock;
        throw std::runtime_error("failed");
    } catch (const std::runtime_error &) {
    }
    QVERIFY(!isApplicationBusy());
}

void tst_Guards::nestedBusyCursorsShowOneWaitCursor()
{
    // Held by pointer so that the test can end the outer cursor at a chosen line and still check
    // the state afterwards in the same scope.
    auto outer = std::make_unique<MNBusyCursor>();
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    {
        MNBusyCursor inner;
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    outer.reset();
    QVERIFY(!QGuiApplication::overrideCursor());
}

void tst_Guards::messageBoxDuringBusyWorkShowsTheArrow()
{
    // The start value is a shape that no check expects. If the hook never ran, or found no
    // override cursor, the comparison with the arrow would fail.
    Qt::CursorShape shapeOverBox = Qt::BlankCursor;
    setMessageBoxTestHook([&](const MNMessageBoxRequest &) {
        if (const QCursor *cursor = QGuiApplication::overrideCursor())
            shapeOverBox = cursor->shape();
        return 0;
    });
    {
        MNBusyLock lock;
        MNBusyCursor wait;
        showApplicationBusyMessage();
        QCOMPARE(shapeOverBox, Qt::ArrowCursor);
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    QVERIFY(!QGuiApplication::overrideCursor());
}

void tst_Guards::signalBlocker_data()
{
    QTest::addColumn<bool>("blockedBefore");
    QTest::addColumn<bool>("nested");

    QTest::newRow("free object") << false << false;
    QTest::newRow("already blocked by someone else") << true << false;
    QTest::newRow("nested blockers") << false << true;
}

void tst_Guards::signalBlocker()
{
    QFETCH(bool, blockedBefore);
    QFETCH(bool, nested);

    QLineEdit edit;
    QSignalSpy spy(&edit, &QLineEdit::textChanged);
    // Set before the blocker exists, so the row "already blocked by someone else" shows that the
    // blocker puts the earlier state back instead of simply unblocking.
    edit.blockSignals(blockedBefore);
    {
        MNSignalBlocker outer(&edit);
        QVERIFY(edit.signalsBlocked());
        if (nested) {
            MNSignalBlocker inner(&edit);
            edit.setText("filled");
        }
        // An inner blocker ending must not let signals through.
        QVERIFY(edit.signalsBlocked());
        edit.setText("filled again");
    }
    QCOMPARE(spy.count(), 0);
    QCOMPARE(edit.signalsBlocked(), blockedBefore);
    // The text differs from "filled again", so the line edit has a change to report: one signal
    // for a free object, none for one that was blocked beforehand.
    edit.setText("typed");
    QCOMPARE(spy.count(), blockedBefore ? 0 : 1);
}

void tst_Guards::signalBlockerSkipsDestroyedObjects()
{
    QLineEdit kept;
    auto *gone = new QLineEdit;
    {
        MNSignalBlocker blocker;
        blocker.add(gone).add(nullptr).add(&kept);
        QVERIFY(gone->signalsBlocked());
        QVERIFY(kept.signalsBlocked());
        // The blocker still lists this object. Leaving the block ends the blocker with one deleted
        // entry, one null that was added and one live widget, and the live one must still be
        // released.
        delete gone;
    }
    QVERIFY(!kept.signalsBlocked());
}

void tst_Guards::updatesDisabler_data()
{
    QTest::addColumn<bool>("withWidget");
    QTest::addColumn<bool>("offBefore");

    QTest::newRow("widget painting") << true << false;
    QTest::newRow("widget already off") << true << true;
    QTest::newRow("no widget") << false << false;
}

void tst_Guards::updatesDisabler()
{
    QFETCH(bool, withWidget);
    QFETCH(bool, offBefore);

    QWidget widget;
    widget.setUpdatesEnabled(!offBefore);
    {
        MNUpdatesDisabler outer(withWidget ? &widget : nullptr);
        // With a widget, both rows expect false here. In the row "no widget" the expression is
        // true, since a disabler given null must leave this widget painting.
        QCOMPARE(widget.updatesEnabled(), !withWidget && !offBefore);
        {
            MNUpdatesDisabler inner(withWidget ? &widget : nullptr);
        }
        // Only the outermost disabler restores painting.
        QCOMPARE(widget.updatesEnabled(), !withWidget && !offBefore);
    }
    QCOMPARE(widget.updatesEnabled(), !offBefore);
}

void tst_Guards::updatesDisablerSurvivesItsWidget()
{
    // The widget goes first, as when a pane is rebuilt during the bulk change.
    auto *widget = new QWidget;
    // There is no check after the delete. What is exercised is the end of the disabler at the
    // closing brace, when its widget no longer exists.
    MNUpdatesDisabler disabler(widget);
    QVERIFY(!widget->updatesEnabled());
    delete widget;
}

MN_TEST_MAIN(tst_Guards)
#include "tst_guards.moc"
