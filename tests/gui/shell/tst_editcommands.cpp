// The Edit menu's commands on the active pane, the table sub-menus, Remove
// Empty Seats, Copy and Preferences, driven with a scripted pane; Add Seat also
// on the real table plan, many times over, before the window closes.
#include "mnbusylock.h"
#include "mndocument.h"
#include "mnguest.h"
#include "mnguestslistview.h"
#include "mnkorvelgraphicsscene.h"
#include "mnkorvelgraphicsview.h"
#include "mnmainwinimpl.h"
#include "mnmodaldialog.h"
#include "mnmultieditguestpropertiesdlgimpl.h"
#include "mnmessages.h"
#include "mnpanetabs.h"
#include "mnplanfixture.h"
#include "mnseatgraphicsitem.h"
#include "mnshellfixture.h"
#include "mntable.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mnview.h"
#include "mntestmain.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QApplication>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The value a Guest Property entry sets, read back by its key.
int guestPropertyValue(const MNGuest *guest, const QString &key)
{
    // The keys are the ones guestPropertyEntries_data writes into its rows. A key that matches
    // none of the comparisons is read as the RSVP state, so a new property needs its own branch
    // here and in the setter.
    if (key == QLatin1String("anon"))
        return guest->isAnon() ? 1 : 0;
    if (key == QLatin1String("vip"))
        return guest->isVip() ? 1 : 0;
    if (key == QLatin1String("locked"))
        return guest->isLocked() ? 1 : 0;
    if (key == QLatin1String("gender"))
        return guest->gender();
    if (key == QLatin1String("age"))
        return guest->age();
    return guest->rsvp();
}

// Writes straight to the guest, past the window and its undo history, so that a test can prepare a
// starting value. It has to know the same keys as guestPropertyValue, with the same fall-through
// to the RSVP state.
void setGuestPropertyValue(MNGuest *guest, const QString &key, int value)
{
    if (key == QLatin1String("anon"))
        guest->setAnon(value != 0);
    else if (key == QLatin1String("vip"))
        guest->setVip(value != 0);
    else if (key == QLatin1String("locked"))
        guest->setLocked(value != 0);
    else if (key == QLatin1String("gender"))
        guest->setGender(value);
    else if (key == QLatin1String("age"))
        guest->setAge(value);
    else
        guest->setRsvp(value);
}


// The class names of the modal windows the command opens; each is closed as
// soon as it shows.
QStringList modalWindowsOf(const std::function<void()> &command)
{
    // Declared before the timer so that it is destroyed after it; the timer's lambda holds a
    // reference to it.
    QStringList seen;
    QTimer closer;
    // A modal dialog runs its own event loop inside command(), and the timer fires in that loop. A
    // window still open at the next tick would be listed a second time.
    QObject::connect(&closer, &QTimer::timeout, [&seen] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            // The meta-object gives the class of the actual object and not of the QWidget pointer,
            // so callers can compare with the exact dialog class.
            seen << QString::fromLatin1(modal->metaObject()->className());
            modal->close();
        }
    });
    // Has to run before the command, which does not return while a modal window is open. A command
    // that opens nothing and runs no event loop gives the timer no chance to fire, and the list
    // stays empty.
    closer.start(20);
    command();
    return seen;
}

// A pane that records what it was asked to do, changes the plan for each
// command unless told not to, and reports the selection the test gives it.
class ScriptedEditView : public QWidget, public MNView
{
public:
    // The document goes to the MNView base, from where run() fetches it again to make its change.
    // The widget has no parent; the test class owns it through m_view.
    explicit ScriptedEditView(MNDocument *document) : MNView(document) { }

    // The editing commands go through run(), which notes the call and, if changes is set, alters
    // the plan. The shell then has a real difference to record as an undo step.
    void deleteSelection() override { run("delete"); }
    void editProperties() override { run("properties"); }
    void unassignSelection() override { run("unassign"); }
    void insertSeat() override { run("insertSeat"); }
    void print() override { }
    // Noted without run(), because copying must not alter the plan even while changes is true.
    void copyToClipboard() override { calls << "copy"; }
    void rotateClockwise() override { run("rotateClockwise"); }
    void rotateAntiClockwise() override { run("rotateAntiClockwise"); }
    void setSelectionProximity(int kind) override { run(QStringLiteral("proximity %1").arg(kind)); }
    void changeGroup() override { run("changeGroup"); }
    void moveToBack() override
    {
        // The pane counts as already at the back afterwards, so canMoveToBack turns false.
        // moveToBackFollowsThePane relies on this to see the menu entry go grey after one use.
        run("moveToBack");
        movable = false;
    }
    // The abilities that the tested commands depend on are granted throughout, so a disabled
    // action points at the shell and not at this pane. Only moving to the back varies, by way of
    // movable.
    bool canDelete() const override { return true; }
    bool canEditProperties() const override { return true; }
    bool canUnassign() const override { return true; }
    bool canInsertSeat() const override { return true; }
    bool canShuffleGuests() const override { return false; }
    bool hasSelectedGuests() const override { return false; }
    bool canPrint() const override { return false; }
    bool canCopy() const override { return true; }
    bool canSetProximity() const override { return true; }
    bool canRotate() const override { return true; }
    bool canChangeGroup() const override { return true; }
    bool canMoveToBack() const override { return movable; }
    void selectAll() override { calls << "selectAll"; }
    void getSelection(QList<MNGuest *> &, QList<MNGuest *> &, QList<MNTable *> &tableList,
                      QList<TableSeat> &) const override
    {
        // Appends to the caller's list and leaves the guest and seat lists untouched: to the shell
        // this selection consists of tables alone.
        tableList += tables;
    }
    // Selection requests from the shell are ignored; a test chooses the selection by assigning
    // tables directly.
    void selectObjects(const QList<MNGuest *> &, const QList<MNGuest *> &, const QList<MNTable *> &,
                       bool) override
    {
    }
    bool canSelectAll() const override { return true; }
    QString viewName() const override { return QStringLiteral("scripted"); }
    void clearView() override { }

    // The calls in the order they arrived. Tests compare the whole list, so a command passed on
    // twice fails just like one that is lost.
    QStringList calls;
    // Borrowed pointers into the document's plan, not owned here. Assigning them announces
    // nothing, so a test calls updateActionsOnViewChange afterwards to have the actions follow.
    QList<MNTable *> tables;
    bool movable = true;
    // Whether a command changes the plan, or finds nothing to do.
    bool changes = true;

private:
    // The adult cost serves as a counter that has nothing to do with the command itself: each
    // changing call adds 1. That is enough to make the plan differ, and a test can read from it
    // whether undo and redo took effect.
    void run(const QString &call)
    {
        calls << call;
        if (changes)
            document()->setCostPerAdult(document()->costPerAdult() + 1);
    }
};

} // namespace

// Each test gets a new window with a small plan, and a scripted pane as its active view. Most
// tests trigger a menu action or call the window's slot, then check three things: what reached the
// pane, which message or dialog appeared, and what the Undo entry says. Some replace the scripted
// pane with a real one.
class tst_EditCommands : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void paneCommands_data();
    void paneCommands();
    void unchangedPlanLeavesNoStep_data();
    void unchangedPlanLeavesNoStep();
    void changeGroupStepOnlyForAChange();
    void nothingWithoutAnActiveView();
    void busyRefusesCommands_data();
    void busyRefusesCommands();
    void moveToBackFollowsThePane();
    void selectAllActivatesThePane();
    void expandAndCollapseReachTheTreesOnly();
    void tableDialogsCheckTheShapes_data();
    void tableDialogsCheckTheShapes();
    void tableDialogsRunOnTheSelection();
    void shapeChange();
    void removeEmptySeats();
    void addSeatOnTheTablePlanManyTimesThenClose();
    void copyUsesTheTopPage();
    void preferencesOpenAtGeneral();
    void guestPropertyEntries_data();
    void guestPropertyEntries();

private:
    QString undoText() const;
    QString redoText() const;

    std::unique_ptr<MNShellFixture> m_shell;
    std::unique_ptr<MNMainWinImpl> m_window;
    std::unique_ptr<ScriptedEditView> m_view;
    // Borrowed from m_window and valid only as long as that window lives; init fetches it anew for
    // each test.
    MNDocument *m_document = nullptr;
    MNPlanFixture m_plan;
    // One entry per table dialog asked for, as the runner's name and the number of tables, such as
    // "seats 2".
    QStringList m_dialogs;
};

// The order matters: the recorders are in place before the window exists, the plan is built before
// the pane is attached, and the history is reset last so that building the plan is no step to
// undo.
void tst_EditCommands::init()
{
    m_shell = std::make_unique<MNShellFixture>();
    m_dialogs.clear();
    // Makes a runner that stands in for a dialog and only notes the request. The name is captured
    // by value because the runner outlives this function.
    const auto recorder = [this](const QString &name) {
        return [this, name](QWidget *, MNDocument *, const QList<MNTable *> &tables) {
            m_dialogs << QStringLiteral("%1 %2").arg(name).arg(tables.size());
        };
    };
    // The runners are set on the class and not on one window, so a test that replaces them affects
    // later windows too. Setting them again for each test undoes what
    // tableDialogsRunOnTheSelection does.
    MNMainWinImpl::setTableSeatsDialogRunner(recorder(QStringLiteral("seats")));
    MNMainWinImpl::setTableSizeDialogRunner(recorder(QStringLiteral("size")));

    m_window = MNShellFixture::newWindow();
    m_document = m_window->getDocument();
    m_plan = buildSmallPlan(*m_document);
    m_view = std::make_unique<ScriptedEditView>(m_document);
    m_window->setActiveView(m_view.get());
    // The plan as built is where the history starts.
    m_window->resetHistory();
}

void tst_EditCommands::cleanup()
{
    // The window goes before the pane, since setActiveView gave it a bare pointer to m_view. The
    // fixture, which was there before both, goes last.
    m_window.reset();
    m_view.reset();
    m_shell.reset();
}

// The entry's text shows the top of the history: plain "&Undo" when there is no step, otherwise
// "&Undo " and the name of the step. The ampersand marks the menu's shortcut letter.
QString tst_EditCommands::undoText() const
{
    return m_window->findChild<QAction *>(QStringLiteral("m_editUndoAction"))->text();
}

QString tst_EditCommands::redoText() const
{
    return m_window->findChild<QAction *>(QStringLiteral("m_editRedoAction"))->text();
}

// Each row ties a menu action to the one call the pane must receive and to the name of the step it
// leaves. The six proximity actions differ only in the kind they pass, 0 to 5, and share one step
// name.
void tst_EditCommands::paneCommands_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("undo");

    QTest::newRow("next to") << "m_editSetAffinityLovesAction"
                             << "proximity 0"
                             << "&Undo Edit proximity";
    QTest::newRow("near") << "m_editSetAffinityLikesAction"
                          << "proximity 1"
                          << "&Undo Edit proximity";
    QTest::newRow("neutral") << "m_editSetAffinityNeutralAction"
                             << "proximity 2"
                             << "&Undo Edit proximity";
    QTest::newRow("not next to") << "m_editSetAffinityDislikesAction"
                                 << "proximity 3"
                                 << "&Undo Edit proximity";
    QTest::newRow("not near") << "m_editSetAffinityHatesAction"
                              << "proximity 4"
                              << "&Undo Edit proximity";
    QTest::newRow("near not next to") << "m_editSetAffinityCouplesAction"
                                      << "proximity 5"
                                      << "&Undo Edit proximity";
    QTest::newRow("delete") << "m_editDeleteAction"
                            << "delete"
                            << "&Undo Delete";
    QTest::newRow("unassign") << "m_editUnassignSeatAction"
                              << "unassign"
                              << "&Undo Unassign";
    // The step is called "Add seat" although the action and the pane's method speak of inserting;
    // the text is what the user reads in the menu.
    QTest::newRow("insert seat") << "m_editInsertSeatAction"
                                 << "insertSeat"
                                 << "&Undo Add seat";
    QTest::newRow("rotate") << "m_editRotateClockwiseAction"
                            << "rotateClockwise"
                            << "&Undo Rotate clockwise";
    QTest::newRow("rotate back") << "m_editRotateAntiClockwiseAction"
                                 << "rotateAntiClockwise"
                                 << "&Undo Rotate anti-clockwise";
}

void tst_EditCommands::paneCommands()
{
    QFETCH(QString, action);
    QFETCH(QString, call);
    QFETCH(QString, undo);

    QAction *command = m_window->findChild<QAction *>(action);
    QVERIFY(command);
    // Checked first because triggering a disabled action does nothing, and the failure would then
    // show up only as a missing call.
    QVERIFY(command->isEnabled());
    command->trigger();
    // Exactly one call, and the right one: a neighbouring command wired to the same slot would
    // show here.
    QCOMPARE(m_view->calls, QStringList() << call);
    QCOMPARE(undoText(), undo);
    QVERIFY(m_shell->messages().texts().isEmpty());
}

// The pane commands again, now with a pane that finds nothing to do. One proximity row and one
// rotation stand for their kinds; the group command has a test of its own.
void tst_EditCommands::unchangedPlanLeavesNoStep_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("call");

    QTest::newRow("next to") << "m_editSetAffinityLovesAction"
                             << "proximity 0";
    QTest::newRow("delete") << "m_editDeleteAction"
                            << "delete";
    QTest::newRow("unassign") << "m_editUnassignSeatAction"
                              << "unassign";
    QTest::newRow("insert seat") << "m_editInsertSeatAction"
                                 << "insertSeat";
    QTest::newRow("rotate") << "m_editRotateClockwiseAction"
                            << "rotateClockwise";
    QTest::newRow("move to back") << "m_editMoveToBackAction"
                                  << "moveToBack";
}

void tst_EditCommands::unchangedPlanLeavesNoStep()
{
    QFETCH(QString, action);
    QFETCH(QString, call);

    // A change undone, so that there is something to redo as well.
    m_window->findChild<QAction *>(QStringLiteral("m_editRotateAntiClockwiseAction"))->trigger();
    // Takes the cost back to where it was and leaves one step to redo. A command that wrongly
    // recorded a step would discard that redo, which is what the checks below look for.
    m_window->editUndo();
    // Drops the rotation used for the preparation, so that the later comparison sees the tested
    // command alone.
    m_view->calls.clear();
    const QString undo = undoText();
    QCOMPARE(redoText(), QStringLiteral("&Redo Rotate anti-clockwise"));
    // Read after the undo. With a cost of c, the rotation made it c + 1, the undo c again, the
    // idle command leaves c, and the final redo must reach c + 1.
    const int cost = m_document->costPerAdult();

    // Refused, cancelled or nothing to do: the history stays as it was.
    m_view->changes = false;
    m_window->findChild<QAction *>(action)->trigger();
    // The command did reach the pane, so the unchanged history comes from the missing change and
    // not from a command that was never passed on.
    QCOMPARE(m_view->calls, QStringList() << call);
    QCOMPARE(m_document->costPerAdult(), cost);
    QCOMPARE(undoText(), undo);
    QCOMPARE(redoText(), QStringLiteral("&Redo Rotate anti-clockwise"));
    // The menu text alone could be stale; carrying out the redo shows that the stored step is
    // still there.
    m_window->editRedo();
    QCOMPARE(m_document->costPerAdult(), cost + 1);
}

void tst_EditCommands::changeGroupStepOnlyForAChange()
{
    // The pane opens the dialog, which the shell provides.
    QVERIFY(m_window->isDialogAvailable(MNShellDialog::ChangeGroup));
    // First the case of a dialog that is cancelled: the pane is asked, the plan stays the same,
    // and no step may appear.
    m_view->changes = false;
    m_window->editChangeGroup();
    QCOMPARE(undoText(), QStringLiteral("&Undo"));

    // The dialog's OK moved the guests.
    m_view->changes = true;
    m_window->editChangeGroup();
    QCOMPARE(m_view->calls,
             QStringList() << "changeGroup"
                           << "changeGroup");
    QCOMPARE(undoText(), QStringLiteral("&Undo Change group"));
}

void tst_EditCommands::nothingWithoutAnActiveView()
{
    // The slots are called directly because a disabled action would swallow the trigger. Both
    // kinds are covered: commands for the pane, and table commands that take their tables from the
    // pane's selection.
    m_window->setActiveView(nullptr);
    m_window->editSetAffinityLoves();
    m_window->editDelete();
    m_window->editTableSeats();
    m_window->editTableShapeToOval();
    QVERIFY(m_view->calls.isEmpty());
    QVERIFY(m_dialogs.isEmpty());
    QCOMPARE(undoText(), QStringLiteral("&Undo"));
}

void tst_EditCommands::busyRefusesCommands_data()
{
    // The rows hold slot names as text, since the test calls them through the meta-object system.
    QTest::addColumn<QString>("slot");

    // Including the table commands, which would otherwise change a plan in
    // the middle of a read or write.
    for (const char *slot : { "editSetAffinityLoves", "editDelete", "editUnassignSeat",
                              "editTableSeats", "editTableSizes", "editTableShapeToOval",
                              "editRemoveEmptySeats", "editCopyToClipboard", "editPreferences" })
        QTest::newRow(slot) << QString::fromLatin1(slot);
}

void tst_EditCommands::busyRefusesCommands()
{
    QFETCH(QString, slot);
    // Two tables are selected, so that the table commands would have something to act on if they
    // were not refused.
    m_view->tables = { m_plan.roundTable, m_plan.rectTable };
    const int shape = m_plan.roundTable->shape();
    {
        // The lock lasts to the end of this block, so the window is busy during the call and free
        // again before the checks.
        MNBusyLock lock;
        // Returns false when the window has no slot of that name, so a renamed slot fails here and
        // does not pass for a refusal.
        QVERIFY(QMetaObject::invokeMethod(m_window.get(), slot.toLatin1().constData()));
    }
    // One message for each refused command; a second one would make the list differ.
    QCOMPARE(
            m_shell->messages().texts(),
            QStringList() << QStringLiteral("The application is currently busy with another task.\n"
                                            "Try again when the task has completed."));
    QVERIFY(m_view->calls.isEmpty());
    QVERIFY(m_dialogs.isEmpty());
    QCOMPARE(m_plan.roundTable->shape(), shape);
    QCOMPARE(undoText(), QStringLiteral("&Undo"));
}

void tst_EditCommands::moveToBackFollowsThePane()
{
    QAction *moveToBack = m_window->findChild<QAction *>(QStringLiteral("m_editMoveToBackAction"));
    QVERIFY(moveToBack->isEnabled());
    // The pane sets movable to false inside this call. No test code refreshes the actions
    // afterwards, so the entry's new state comes from the window itself.
    moveToBack->trigger();
    QCOMPARE(m_view->calls, QStringList() << QStringLiteral("moveToBack"));
    QCOMPARE(undoText(), QStringLiteral("&Undo Move to back"));
    QVERIFY(!moveToBack->isEnabled());
}

void tst_EditCommands::selectAllActivatesThePane()
{
    m_window->editSelectAll();
    // Selecting is no change of the plan: the pane is called once and the history stays empty.
    QCOMPARE(m_view->calls, QStringList() << QStringLiteral("selectAll"));
    QCOMPARE(m_window->getActiveView(), m_view.get());
    QCOMPARE(undoText(), QStringLiteral("&Undo"));
}

void tst_EditCommands::expandAndCollapseReachTheTreesOnly()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Shown by hand because the task a new window starts with need not show the top pane.
    for (const char *name : { "rightSplitter", "topPane" })
        m_window->findChild<QWidget *>(QLatin1String(name))->show();
    MNTopTab *top = m_window->getTopPane();
    top->setCurrentPage(top->getSchematicPane());
    MNSchematicListView *schematic = top->getSchematicView();
    // Fills the tree from the plan, so that there is a first row to look at.
    schematic->updateOnRefresh();
    QVERIFY(schematic->topLevelItemCount() > 0);
    // The pointer is used to the end of the test, so nothing in between may rebuild the tree,
    // which would delete the row.
    QTreeWidgetItem *first = schematic->topLevelItem(0);
    QVERIFY(first->isExpanded());

    // Another pane active: the schematic is left alone.
    m_window->setActiveView(m_view.get());
    m_window->editCollapseAll();
    QVERIFY(first->isExpanded());

    // With the schematic active the same two commands do reach it, which shows that the earlier
    // silence was due to the active pane.
    m_window->setActiveView(schematic);
    m_window->editCollapseAll();
    QVERIFY(!first->isExpanded());
    m_window->editExpandAll();
    QVERIFY(first->isExpanded());

    // The guests list is a tree without rows to open.
    MNGuestsListView *guests = m_window->getLeftPane()->getGuestsView();
    m_window->setActiveView(guests);
    m_window->editCollapseAll();
    QVERIFY(first->isExpanded());
}

// The first table is given shape 1 in each row and secondShape is the shape of the other. Matching
// shapes expect the two dialogs, for two tables each; the other rows expect a message from either
// command.
void tst_EditCommands::tableDialogsCheckTheShapes_data()
{
    QTest::addColumn<int>("secondShape");
    QTest::addColumn<QString>("seatsResult");
    QTest::addColumn<QString>("sizeResult");

    // The %1 takes the words that differ between the seats command and the size command.
    const QString eShaped = QStringLiteral(
            "You can only change the %1 through the 'Table Section Properties' window. To "
            "access this window double-click on the table then click on the 'Sections' button.");
    QTest::newRow("same shape") << 1 << "seats 2"
                                << "size 2";
    QTest::newRow("different shapes")
            << 10 << "All the tables selected must be the same shape to edit seats."
            << "All the tables selected must be the same shape to edit the size.";
    // Shapes 1 and 12 differ as well, yet the E-shaped message is expected: that check comes
    // before the one for equal shapes.
    QTest::newRow("E-shaped") << 12 << eShaped.arg("seats on an E-shaped table")
                              << eShaped.arg("size of an E-shaped table");
}

void tst_EditCommands::tableDialogsCheckTheShapes()
{
    QFETCH(int, secondShape);
    QFETCH(QString, seatsResult);
    QFETCH(QString, sizeResult);

    m_document->setTablesShape({ m_plan.roundTable }, 1);
    m_document->setTablesShape({ m_plan.rectTable }, secondShape);
    m_view->tables = { m_plan.roundTable, m_plan.rectTable };
    // The pane's selection was changed behind the window's back; without this the table actions
    // could still be disabled and the triggers would do nothing.
    m_window->updateActionsOnViewChange();

    m_window->findChild<QAction *>(QStringLiteral("m_editTableSeatsAction"))->trigger();
    m_window->findChild<QAction *>(QStringLiteral("m_editTableSizeAction"))->trigger();
    // Joins the noted dialogs and the messages into one list. This keeps the order of the triggers
    // because within a row both results are of the same kind.
    QCOMPARE(m_dialogs + m_shell->messages().texts(), QStringList() << seatsResult << sizeResult);
}

void tst_EditCommands::tableDialogsRunOnTheSelection()
{
    // Without a runner the window opens its own dialogs, whose class names are compared below. The
    // next init puts the recorders back.
    MNMainWinImpl::setTableSeatsDialogRunner(nullptr);
    MNMainWinImpl::setTableSizeDialogRunner(nullptr);
    // Gives both tables one shape, as the seats and size dialogs require.
    m_document->setTablesShape({ m_plan.rectTable }, 0);
    // Starts the history after the shape was set, so the plain undo text at the end speaks for the
    // dialogs alone.
    m_window->resetHistory();
    m_view->tables = { m_plan.roundTable, m_plan.rectTable };
    m_window->updateActionsOnViewChange();
    // Wraps an action name in a function that modalWindowsOf can call once its timer is running.
    // The name must be a string literal, as only the pointer is captured.
    const auto trigger = [this](const char *action) {
        return [this, action] { m_window->findChild<QAction *>(QLatin1String(action))->trigger(); };
    };
    QCOMPARE(modalWindowsOf(trigger("m_editTableInsideColourAction")),
             QStringList { "MNEditTableColourDlgImpl" });
    QCOMPARE(modalWindowsOf(trigger("m_editTableSeatsAction")),
             QStringList { "MNEditTableSeatsDlgImpl" });
    QCOMPARE(modalWindowsOf(trigger("m_editTableSizeAction")),
             QStringList { "MNEditTableSizeDlgImpl" });
    // A QVERIFY inside a lambda returns from the lambda only, so the comparison around it still
    // runs after a failure.
    QCOMPARE(modalWindowsOf([this] { QVERIFY(m_window->runTableOrderDialog()); }),
             QStringList { "MNTableOrderImpl" });
    // The flag chooses the dialog: true opens the one for guests, false the one for groups.
    QCOMPARE(modalWindowsOf([this] { m_window->updateSelectionFromDlg(true); }),
             QStringList { "MNGuestSelectionDlgImpl" });
    QCOMPARE(modalWindowsOf([this] { m_window->updateSelectionFromDlg(false); }),
             QStringList { "MNGroupSelectionDlgImpl" });
    // Closed unchanged: no step to undo.
    QCOMPARE(undoText(), QStringLiteral("&Undo"));

    // Without a selected table the colour command does nothing.
    m_view->tables.clear();
    // The slot is called directly so that the check does not depend on whether the action is
    // enabled.
    QVERIFY(modalWindowsOf([this] { m_window->editTableColour(); }).isEmpty());
}

void tst_EditCommands::shapeChange()
{
    // Shape 10 is the oval one, so the first trigger below asks for the shape the table has
    // already. The reset afterwards keeps this preparation out of the history.
    m_document->setTablesShape({ m_plan.roundTable }, 10);
    m_window->resetHistory();
    // Counts from here on, after the preparation, so that the signals belong to the menu command.
    QSignalSpy edits(m_document, &MNDocument::eventEditTables);
    QAction *oval = m_window->findChild<QAction *>(QStringLiteral("m_editTableShapeToOval"));

    // Already oval: nothing changes, and there is no step to undo.
    QVERIFY(!oval->isEnabled());
    m_view->tables = { m_plan.roundTable };
    m_window->updateActionsOnViewChange();
    QVERIFY(oval->isEnabled());
    oval->trigger();
    QCOMPARE(edits.size(), 0);
    QCOMPARE(undoText(), QStringLiteral("&Undo"));

    // A mixed selection: one table is oval already and the other is not. The command still runs
    // for the pair, with one signal and one undo step for both.
    m_view->tables = { m_plan.roundTable, m_plan.rectTable };
    m_window->updateActionsOnViewChange();
    oval->trigger();
    QCOMPARE(m_plan.roundTable->shape(), 10);
    QCOMPARE(m_plan.rectTable->shape(), 10);
    QCOMPARE(edits.size(), 1);
    QCOMPARE(undoText(), QStringLiteral("&Undo Edit table shape(s)"));
    // A single undo empties the history again, so the two tables did not get a step each.
    m_window->editUndo();
    QCOMPARE(undoText(), QStringLiteral("&Undo"));
}

void tst_EditCommands::removeEmptySeats()
{
    // Counts the seats of the tables, taken or free, to tell a removal from seats that merely
    // became occupied.
    const auto seatCount = [this] {
        int seats = 0;
        for (const MNTable *table : m_document->tables())
            seats += table->seatCount();
        return seats;
    };
    const int before = seatCount();
    // The plan must have free seats to begin with, or the second half would pass without removing
    // anything.
    QVERIFY(m_document->totalFreeSeatCount() > 0);
    // Frozen while the floor plan shows: refused.
    MNTopTab *top = m_window->getTopPane();
    // Freezes the plan through the real check box of the floor plan's bar, as a user would; the
    // next line confirms that the view took it over.
    top->getFloorPlanFilter()
            ->findChild<QCheckBox *>(QStringLiteral("m_freezeFloorPlanCheckBox"))
            ->click();
    QVERIFY(top->getFloorPlanView()->isFrozen());
    // Drops messages from the preparation, so that the comparison below sees the refusal alone.
    m_shell->messages().clear();
    // A task that shows the top pane; a new plan starts at adding guests.
    m_window->findChild<QAction *>(QStringLiteral("m_assignSeatsTaskAction"))->trigger();
    top->setCurrentWidget(top->getFloorPlanPane());
    m_window->show();
    // The refusal needs the floor plan to be visible as well as frozen, so this makes sure the
    // first condition holds.
    QVERIFY(top->getFloorPlanView()->isVisible());
    m_window->editRemoveEmptySeats();
    QCOMPARE(m_shell->messages().texts(),
             QStringList() << QStringLiteral(
                     "You cannot delete floor plan items with 'Freeze floor plan' "
                     "checked."));
    QCOMPARE(seatCount(), before);
    QCOMPARE(undoText(), QStringLiteral("&Undo"));

    // With the schematic showing instead it runs.
    m_shell->messages().clear();
    // The freeze is still on; only the visible page has changed. The command succeeding now shows
    // that the freeze counts only while the floor plan is on view.
    top->setCurrentWidget(top->getSchematicPane());
    m_window->editRemoveEmptySeats();
    QVERIFY(m_shell->messages().texts().isEmpty());
    QCOMPARE(m_document->totalFreeSeatCount(), 0);
    // Free seats could also reach zero by being filled; the smaller total shows that they were
    // taken away.
    QVERIFY(seatCount() < before);
    QCOMPARE(undoText(), QStringLiteral("&Undo Remove empty seats"));
}

// Every Add Seat moves the seated guests' numbers, so the table plan lays
// its legend out afresh each time, well past what it keeps; the window then
// closes cleanly.
void tst_EditCommands::addSeatOnTheTablePlanManyTimesThenClose()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    for (const char *name : { "rightSplitter", "topPane" })
        m_window->findChild<QWidget *>(QLatin1String(name))->show();
    MNTopTab *top = m_window->getTopPane();
    top->setCurrentPage(top->getKorvelPane());
    MNKorvelGraphicsView *view = top->getKorvelView();
    MNKorvelGraphicsScene *scene = view->korvelScene();
    // The scene takes a table's index in the document and not the table itself.
    scene->setCurrentTable(m_document->tableIndex(m_plan.roundTable));
    QVERIFY(scene->showLegend());
    // Replaces the scripted pane, so Add Seat acts on the real scene and its selected seat.
    m_window->setActiveView(view);
    MNSeatGraphicsItem *first = scene->seatItem(m_plan.roundTable, 0);
    QVERIFY(first);
    // The new seat goes in at the selected one, so the command needs this selection to be enabled.
    first->setSelected(true);

    QAction *addSeat = m_window->findChild<QAction *>(QStringLiteral("m_editInsertSeatAction"));
    const int seats = m_plan.roundTable->seatCount();
    const int times = 30;
    for (int i = 0; i < times; ++i) {
        // Has the action follow the pane's present selection before each round. If an insertion
        // lost the selected seat, the check below would fail and name the round.
        m_window->updateActionsOnViewChange();
        QVERIFY2(addSeat->isEnabled(), qPrintable(QString::number(i)));
        addSeat->trigger();
    }
    QCOMPARE(m_plan.roundTable->seatCount(), seats + times);
    // Ann sat in the first seat; each new seat went in before hers.
    QCOMPARE(m_plan.roundTable->guest(times), m_plan.guests.at(0));
    QVERIFY(scene->legendItem());
    // The legend must still belong to the scene after the last layout, and not only be remembered
    // by it.
    QVERIFY(scene->items().contains(scene->legendItem()));

    // The plan has unsaved changes, so closing asks a question; the answer has to be ready before
    // close() is called.
    m_shell->messages().answerWith(QStringLiteral("Don't save"));
    QVERIFY(m_window->close());
    // Destroys the window inside the test, so trouble in taking down the scene is reported for
    // this test. The reset in cleanup then finds nothing left to do.
    m_window.reset();
}

void tst_EditCommands::copyUsesTheTopPage()
{
    // The active pane is not asked; the top pane's page is.
    m_window->editCopyToClipboard();
    // The scripted pane says that it can copy, so an empty list means the window did not turn to
    // it.
    QVERIFY(m_view->calls.isEmpty());
    QVERIFY(m_shell->messages().texts().isEmpty());
}

void tst_EditCommands::preferencesOpenAtGeneral()
{
    QList<MNMainWinImpl::PreferencesPage> pages;
    QList<QWidget *> parents;
    // Stands in for the dialog and notes which page was asked for and over which parent. It
    // returns false and leaves the last argument untouched.
    MNMainWinImpl::setPreferencesDialogRunner(
            [&](QWidget *parent, MNMainWinImpl::PreferencesPage page, bool *) {
                pages << page;
                parents << parent;
                return false;
            });
    m_window->findChild<QAction *>(QStringLiteral("m_editPreferencesAction"))->trigger();
    // Plays the part of an open dialog that asks for the titles or suffixes page. The preferences
    // must then open over it and not over the main window.
    QWidget dialog;
    m_window->showTitlesPreferences(&dialog);
    m_window->showSuffixesPreferences(&dialog);
    QCOMPARE(pages,
             QList<MNMainWinImpl::PreferencesPage>() << MNMainWinImpl::PreferencesPage::General
                                                     << MNMainWinImpl::PreferencesPage::Titles
                                                     << MNMainWinImpl::PreferencesPage::Suffixes);
    QCOMPARE(parents, QList<QWidget *>() << m_window.get() << &dialog << &dialog);
}

// Two kinds of entry share one table. A row with an empty key only has to open the dialog; a row
// with a key must set that value without asking.
void tst_EditCommands::guestPropertyEntries_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("key"); // empty: the entry asks in the Edit Guest Property dialog
    QTest::addColumn<int>("value");

    const auto asks = [](const char *action) {
        QTest::newRow(action) << QString::fromLatin1(action) << QString() << 0;
    };
    // The action name doubles as the row name, so a failure names the menu entry directly.
    const auto sets = [](const char *action, const char *key, int value) {
        QTest::newRow(action) << QString::fromLatin1(action) << QString::fromLatin1(key) << value;
    };
    for (const char *action :
         { "m_editFirstNameAction", "m_editLastNameAction", "m_editDisplayNameAction",
           "m_editNotesAction", "m_editGuestWorkPhoneAction", "m_editGuestHomePhoneAction",
           "m_editGuestMobilePhoneAction", "m_editGuestEmailAction", "m_editAnonChooseAction",
           "m_editVIPChooseAction", "m_editLockedChooseAction", "m_editGenderChooseAction",
           "m_editAgeChooseAction", "m_editRSVPChooseAction" })
        asks(action);
    sets("m_editAnonYesAction", "anon", 1);
    sets("m_editAnonNoAction", "anon", 0);
    sets("m_editVIPYesAction", "vip", 1);
    sets("m_editVIPNoAction", "vip", 0);
    sets("m_editLockedYesAction", "locked", 1);
    sets("m_editLockedNoAction", "locked", 0);
    sets("m_editGenderUndefinedAction", "gender", 0);
    sets("m_editGenderMaleAction", "gender", 1);
    sets("m_editGenderFemaleAction", "gender", 2);
    sets("m_editAgeAdultAction", "age", 0);
    sets("m_editAgeChildAction", "age", 1);
    sets("m_editRSVPUnsetAction", "rsvp", MNGuest::RsvpUnset);
    sets("m_editRSVPSentAction", "rsvp", MNGuest::RsvpSent);
    sets("m_editRSVPAcceptedAction", "rsvp", MNGuest::RsvpAccepted);
    sets("m_editRSVPDeclinedAction", "rsvp", MNGuest::RsvpDeclined);
    sets("m_editRSVPCancelledAction", "rsvp", MNGuest::RsvpCancelled);
    sets("m_editRSVPArrivedAction", "rsvp", MNGuest::RsvpArrived);
}

// Each fixed entry of Edit > Guest Property acts on the guests selected in
// the Guests pane, and on them alone.
void tst_EditCommands::guestPropertyEntries()
{
    QFETCH(QString, action);
    QFETCH(QString, key);
    QFETCH(int, value);

    QList<MNGuest *> guests = m_document->guests();
    // Two guests are selected and a third stays out as the control.
    QVERIFY(guests.size() >= 3);
    const QList<MNGuest *> chosen = guests.mid(0, 2);
    MNGuest *other = guests.at(2);
    // A starting value that differs from the target: value 0 starts from 1, and other values start
    // from 0. For example, gender 2 starts from 0 and "anon" 0 from 1. Without a difference there
    // would be no change and no undo step.
    const int before = value == 0 ? 1 : 0;
    if (!key.isEmpty()) {
        for (MNGuest *guest : guests)
            setGuestPropertyValue(guest, key, before);
    }
    // The values were written straight to the guests, so the panes are told to read the plan again
    // before anything is selected.
    emit m_document->eventRefresh();
    // Detaches the scripted pane first, so that it cannot receive the command in place of the
    // guests list.
    m_window->setActiveView(nullptr);
    MNLeftTab *left = m_window->getLeftPane();
    left->setCurrentPage(left->getGuestsPane());
    MNGuestsListView *list = left->getGuestsView();
    list->selectObjects(chosen, {}, {}, true);
    m_window->setActiveView(list);

    auto *menu = m_window->findChild<QMenu *>(QStringLiteral("m_editGuestPropertyMenu"));
    QVERIFY(menu && menu->isEnabled());
    QAction *entry = m_window->findChild<QAction *>(action);
    QVERIFY(entry);
    QVERIFY(entry->isEnabled());

    bool asked = false;
    if (key.isEmpty()) {
        // Installed before the trigger, which does not return until the dialog is closed.
        // Rejecting it ends the dialog without applying anything.
        onModalDialog<MNMultiEditGuestPropertiesDlgImpl>(
                this, [&asked](MNMultiEditGuestPropertiesDlgImpl *dialog) {
                    asked = true;
                    dialog->reject();
                });
    }
    entry->trigger();
    QCOMPARE(asked, key.isEmpty());
    if (key.isEmpty())
        return;
    for (const MNGuest *guest : chosen)
        QCOMPARE(guestPropertyValue(guest, key), value);
    // The control guest keeps the starting value, so the command did not spread beyond the
    // selection.
    QCOMPARE(guestPropertyValue(other, key), before);
    QCOMPARE(undoText(), QStringLiteral("&Undo Edit guest property"));
}

// Supplies the program's entry point for this class. The .moc include after it is needed because a
// class with Q_OBJECT is defined in a .cpp file, where its meta-object code has no header to go
// with.
MN_TEST_MAIN(tst_EditCommands)
#include "tst_editcommands.moc"
