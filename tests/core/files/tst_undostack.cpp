// The plan's history and its mark, decided by content, without a window.
#include "mndocument.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnplanbuilder.h"
#include "mnplanwriter.h"
#include "mntable.h"
#include "mnviewsettings.h"
#include "mnstationerydocument.h"
#include "mnstationeryitems.h"
#include "mntestsupport.h"
#include "mnundostack.h"
#include "mnvisualizationcolours.h"
#include "mntestmain.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

// Each test builds a plan, puts an MNUndoStack on it and then changes it, mostly through
// command(), which brackets a change as one user command. The stack keeps snapshots of the plan
// and decides by comparing contents whether a change is a step and whether the plan needs saving.
// Guests added before the stack is made belong to its starting state and are no steps. The tests
// look at the stack's list, at the live plan after Undo and Redo, and at the signals the plan
// sends.
class tst_UndoStack : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void oneCommandIsOneStep();
    void commandsThatChangeNothingTakeNoStep_data();
    void commandsThatChangeNothingTakeNoStep();
    void elevenChangesKeepTenSnapshots();
    void changeAfterUndoDropsTheStatesUndone();
    void restoreSignalsInOrder_data();
    void restoreSignalsInOrder();
    void restoreKeepsPathAndIdentity();
    void markFollowsTheSavedState_data();
    void markFollowsTheSavedState();
    void revertedCommandLeavesNothing();
    void changesJoinTheStepTheyContinue();
    void recoveredPlanStaysMarked();
    void contentOfDesignAndColours_data();
    void contentOfDesignAndColours();
    void guestValuesComeBackInPlace_data();
    void guestValuesComeBackInPlace();

private:
    static void addGuest(MNDocument &document, const QString &firstName);
    static void command(MNUndoStack &stack, const QString &label,
                        const std::function<void()> &change);

    // QtTest calls init and cleanup around each test and each data row, so the settings of one
    // never reach the next.
    std::unique_ptr<MNTestSettings> m_settings;
};

void tst_UndoStack::init()
{
    m_settings = std::make_unique<MNTestSettings>();
}

void tst_UndoStack::cleanup()
{
    m_settings.reset();
}

// The surname and the gender are the same for all guests added here, so tests tell them apart by
// first name or by their number.
void tst_UndoStack::addGuest(MNDocument &document, const QString &firstName)
{
    MNPlanBuilder(document).guest(firstName, QStringLiteral("Smith")).gender(2).add();
}

// The order matters: the name is given before the change, and endCommand closes the bracket so
// that whatever happened inside counts as one step. If the plan's content is the same at the end
// as at the start, no step is taken.
void tst_UndoStack::command(MNUndoStack &stack, const QString &label,
                            const std::function<void()> &change)
{
    stack.beginCommand();
    stack.addCheckpoint(label);
    change();
    stack.endCommand();
}

void tst_UndoStack::oneCommandIsOneStep()
{
    MNDocument doc;
    addGuest(doc, QStringLiteral("Ann"));
    MNUndoStack stack(&doc);
    QSignalSpy history(&stack, &MNUndoStack::historyChanged);

    // Two changes and a second name inside one command: one step, the first
    // name.
    command(stack, QStringLiteral("Insert guest"), [&] {
        addGuest(doc, QStringLiteral("Bob"));
        // A command keeps the name it was given first, so code called from within a larger command
        // may add its own checkpoint without renaming the step.
        stack.addCheckpoint(QStringLiteral("Edit guest"));
        doc.guests().constFirst()->setFirstName(QStringLiteral("Anna"));
    });
    QCOMPARE(stack.count(), 1);
    QCOMPARE(stack.label(0), QStringLiteral("Insert guest"));
    // One signal for the whole command, although two guests were touched: listeners hear of the
    // finished step and not of its parts.
    QCOMPARE(history.count(), 1);
    QVERIFY(stack.currentStep() != 0);

    QVERIFY(stack.undo());
    QCOMPARE(doc.guestCount(), 1);
    QCOMPARE(doc.guests().constFirst()->firstName(), QStringLiteral("Ann"));
    QVERIFY(!stack.canUndo());
    QVERIFY(stack.canRedo());
    // Zero means that no step lies behind the current state, so it can never be the number of a
    // real step.
    QCOMPARE(stack.currentStep(), quint64(0));
    QVERIFY(stack.redo());
    QCOMPARE(doc.guestCount(), 2);
    QCOMPARE(doc.guests().constFirst()->firstName(), QStringLiteral("Anna"));
    QVERIFY(!stack.canRedo());

    // A change outside every command is a step of its own; the snapshots
    // stay as they were whatever happens to the live plan.
    addGuest(doc, QStringLiteral("Carl"));
    // No command and no call to settle came before this: asking for the count already finds the
    // change, under the general name "Change".
    QCOMPARE(stack.count(), 2);
    QCOMPARE(stack.label(0), QStringLiteral("Change"));
    QCOMPARE(stack.label(1), QStringLiteral("Insert guest"));
    // A snapshot holds the plan as it was before the step that carries its label. The live plan
    // now has three guests, and the newest snapshot still has the two from before Carl.
    QCOMPARE(stack.snapshot(0)->guestCount(), 2);
}

void tst_UndoStack::commandsThatChangeNothingTakeNoStep_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("nothing") << "none";
    QTest::newRow("renamed and back") << "back";
    QTest::newRow("an amount written again as it stands") << "amount";
    QTest::newRow("the same group name") << "samename";
}

void tst_UndoStack::commandsThatChangeNothingTakeNoStep()
{
    QFETCH(QString, change);

    MNDocument doc;
    // The currency field serves the "amount" row: Ann's value is given as the text "60" and later
    // written again as the number 60, which has to count as the same value.
    doc.setCustomFields({ MNCustomGuestField(MNGuestProperty::Currency, QStringLiteral("Gift"), {},
                                             QVariant(), QString(), 1.0, 0) },
                        {}, false);
    MNGroup *group = doc.addGroup(QString(), MNGroupContact(), QStringLiteral("Smiths"), QString());
    MNGuest *ann = MNPlanBuilder(doc)
                           .guest(QStringLiteral("Ann"), QStringLiteral("Smith"))
                           .customValues({ QStringLiteral("60") })
                           .add();
    // A real step first: the checks must look past the newest one.
    MNUndoStack stack(&doc);
    command(stack, QStringLiteral("Insert guest"), [&] { addGuest(doc, QStringLiteral("Bob")); });
    // Undo and Redo leave the plan as it was but change the stack: the live state now has an entry
    // of its own, so the list has two entries and the index is 0. The checks at the end expect
    // exactly this.
    QVERIFY(stack.undo());
    QVERIFY(stack.redo());
    QVERIFY(doc.needsSaving());
    // Undo and Redo put copies in place: the guest and group are found again.
    ann = doc.guests().constFirst();
    group = doc.groups().constFirst();

    command(stack, QStringLiteral("Edit"), [&] {
        if (change == "back") {
            ann->setFirstName(QStringLiteral("Anna"));
            ann->setFirstName(QStringLiteral("Ann"));
        } else if (change == "amount") {
            ann->setCustomValue(doc.customField(0), 60);
        } else if (change == "samename") {
            group->setName(QStringLiteral("Smiths"));
        }
        // The setters above work on the guest or group directly. This call makes the stack look at
        // the plan in each row, so the absence of a step is the result of a comparison and not of
        // a change gone unnoticed.
        doc.noteOutsideChange();
    });
    QCOMPARE(stack.count(), 2);
    QCOMPARE(stack.index(), 0);
    // The redo list is the one it was: nothing was dropped.
    QVERIFY(!stack.canRedo());
    QCOMPARE(stack.label(1), QStringLiteral("Insert guest"));
    QVERIFY(stack.canUndo());
}

// Eleven steps against room for ten. The labels run from "Change 11" at 0 to "Change 2" at 9, and
// snapshot 9 holds the plan before change 2, which is one guest.
void tst_UndoStack::elevenChangesKeepTenSnapshots()
{
    MNDocument doc;
    MNUndoStack stack(&doc);
    for (int change = 1; change <= 11; ++change) {
        command(stack, QStringLiteral("Change %1").arg(change),
                [&] { addGuest(doc, QStringLiteral("Guest%1").arg(change)); });
    }
    QCOMPARE(stack.count(), MNUndoStack::kMaxSnapshots);
    QCOMPARE(stack.label(0), QStringLiteral("Change 11"));
    // The state before the first change is gone.
    QCOMPARE(stack.label(9), QStringLiteral("Change 2"));
    QCOMPARE(stack.snapshot(9)->guestCount(), 1);

    int undone = 0;
    // The loop ends when undo answers false. Ten steps back from eleven guests leave one, the
    // oldest state still kept.
    while (stack.undo())
        ++undone;
    QCOMPARE(undone, MNUndoStack::kMaxSnapshots);
    QCOMPARE(doc.guestCount(), 1);
    int redone = 0;
    while (stack.redo())
        ++redone;
    QCOMPARE(redone, MNUndoStack::kMaxSnapshots);
    // Coming back to eleven guests shows that the live state was kept at the first Undo and that
    // keeping it did not push out the oldest snapshot.
    QCOMPARE(doc.guestCount(), 11);
}

void tst_UndoStack::changeAfterUndoDropsTheStatesUndone()
{
    MNDocument doc;
    MNUndoStack stack(&doc);
    command(stack, QStringLiteral("A"), [&] { addGuest(doc, QStringLiteral("Ann")); });
    command(stack, QStringLiteral("B"), [&] { addGuest(doc, QStringLiteral("Bob")); });
    QVERIFY(stack.undo());

    command(stack, QStringLiteral("C"), [&] { addGuest(doc, QStringLiteral("Carl")); });
    // An index of -1 means that the live plan is ahead of the whole list. After an Undo the index
    // points at the entry that the plan matches instead.
    QCOMPARE(stack.index(), -1);
    // B's result is dropped. What remains is the state with Ann, now labelled C because C started
    // from it, and the empty plan labelled A.
    QCOMPARE(stack.count(), 2);
    QCOMPARE(stack.label(0), QStringLiteral("C"));
    QCOMPARE(stack.label(1), QStringLiteral("A"));
    QVERIFY(!stack.canRedo());

    // C goes back to the state after A, then A to the empty plan: no step
    // between takes nothing back.
    QVERIFY(stack.undo());
    QCOMPARE(doc.guestCount(), 1);
    QVERIFY(stack.undo());
    QCOMPARE(doc.guestCount(), 0);
    QVERIFY(!stack.undo());
}

void tst_UndoStack::restoreSignalsInOrder_data()
{
    QTest::addColumn<bool>("redo");
    QTest::addColumn<bool>("fieldStep");
    QTest::newRow("undo") << false << false;
    QTest::newRow("redo") << true << false;
    QTest::newRow("undo of a new field") << false << true;
    QTest::newRow("redo of a new field") << true << true;
}

// The fields are announced only when the step changed them: whatever follows
// them rebuilds on it.
void tst_UndoStack::restoreSignalsInOrder()
{
    QFETCH(bool, redo);
    QFETCH(bool, fieldStep);

    MNDocument doc;
    addGuest(doc, QStringLiteral("Ann"));
    MNUndoStack stack(&doc);
    if (fieldStep) {
        command(stack, QStringLiteral("Custom fields"), [&] {
            doc.setCustomFields({ MNCustomGuestField(MNGuestProperty::Text, QStringLiteral("Room"),
                                                     {}, QString(), QString(), 1.0, 0) },
                                {}, true);
        });
    } else {
        command(stack, QStringLiteral("Insert guest"),
                [&] { addGuest(doc, QStringLiteral("Bob")); });
    }
    // Redo needs an undone step, and that Undo is done before the slots are connected, so its own
    // signals do not end up in the list.
    if (redo)
        QVERIFY(stack.undo());

    QStringList heard;
    // Gives each signal a slot that writes down its name. All of them append to one list, so the
    // order between different signals can be compared and not just how often each was sent.
    const auto record = [&heard](const char *name) {
        return [&heard, name] { heard << QLatin1String(name); };
    };
    connect(&doc, &MNDocument::eventClear, this, record("eventClear"));
    connect(&doc, &MNDocument::eventModified, this, record("eventModified"));
    connect(&doc, &MNDocument::eventRefresh, this, record("eventRefresh"));
    connect(&doc, &MNDocument::eventEditCustomFields, this, record("eventEditCustomFields"));
    connect(&doc, &MNDocument::eventScoreChange, this, record("eventScoreChange"));
    // Connected although it is never expected: a restored plan keeps its file, so hearing this
    // signal would fail the comparison.
    connect(&doc, &MNDocument::eventDocumentNameChange, this, record("eventDocumentNameChange"));

    QVERIFY(redo ? stack.redo() : stack.undo());
    QStringList expected { "eventClear", "eventModified", "eventRefresh" };
    if (fieldStep)
        expected << "eventEditCustomFields";
    expected << "eventScoreChange";
    QCOMPARE(heard, expected);
    // The field exists after its step is done again; after the Undo, and in the rows that add a
    // guest, there is none.
    QCOMPARE(doc.customFields().size(), redo && fieldStep ? 1 : 0);
    // Restoring took no step of its own.
    QCOMPARE(stack.count(), 2);
}

void tst_UndoStack::restoreKeepsPathAndIdentity()
{
    MNDocument doc;
    doc.setPath(QStringLiteral("/plans/first.msp"));
    addGuest(doc, QStringLiteral("Ann"));
    MNUndoStack stack(&doc);

    command(stack, QStringLiteral("Insert guest"), [&] { addGuest(doc, QStringLiteral("Bob")); });
    // Save As: the plan now belongs to another file, under a new identity.
    const QString id = QStringLiteral("0123456789A");
    // Makes sure that the identity really changes below; otherwise the later checks would hold
    // without proving anything.
    QVERIFY(doc.id() != id);
    doc.setId(id);
    doc.setPath(QStringLiteral("/plans/second.msp"));
    stack.markSaved();
    QVERIFY(!doc.needsSaving());

    // This snapshot dates from when the plan was first.msp with its earlier identity. Undo takes
    // the content from it and leaves path and identity alone, or the next save would go to the
    // wrong file.
    QVERIFY(stack.undo());
    QCOMPARE(doc.guestCount(), 1);
    QCOMPARE(doc.path(), QStringLiteral("/plans/second.msp"));
    QCOMPARE(doc.id(), id);
    QVERIFY(doc.needsSaving());
    QVERIFY(stack.redo());
    QCOMPARE(doc.path(), QStringLiteral("/plans/second.msp"));
    QCOMPARE(doc.id(), id);
    // The mark goes away with no new save, because Redo brings back the content that was saved.
    QVERIFY(!doc.needsSaving());
}

void tst_UndoStack::markFollowsTheSavedState_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("marks");

    // Steps: c a command that changes the plan, n one that changes nothing,
    // e a change outside every command, a a rename and the rename back in two
    // commands (a mark after each), v a view choice, w the view choice back, s save, u undo,
    // r redo. marks: the plan's mark after each step.
    QTest::newRow("back to the opened plan") << "cu"
                                             << "10";
    QTest::newRow("nothing changed") << "nn"
                                     << "00";
    QTest::newRow("change, save, undo, redo") << "csur"
                                              << "1010";
    // The save is made with two guests added. Two undos move away from it and stay marked; the
    // first redo reaches one guest, still marked, and the second reaches the saved content and
    // clears the mark.
    QTest::newRow("two changes, save, all the way back and forth") << "ccsuurr"
                                                                   << "1101110";
    // The save is made in the middle of the list, after one undo, so there are unsaved states on
    // both sides of it: the next undo marks the plan and the redo clears it.
    QTest::newRow("saved between undo steps") << "ccusur"
                                              << "111010";
    QTest::newRow("change outside a command after the save") << "cseur"
                                                             << "10101";
    QTest::newRow("renamed and named back by hand") << "a"
                                                    << "10";
    QTest::newRow("a view choice and back") << "vw"
                                            << "10";
    // Undo does not bring the view back. After "u" the content is the saved one but the view is
    // still the new one, so the mark stays until "w" returns the view as well.
    QTest::newRow("a view choice, then undo to the saved content") << "csvcuw"
                                                                    << "101110";
    // Here the view returns to the saved one while the undo has gone behind the saved content, so
    // the mark must stay. Both the content and the view have to match before it goes.
    QTest::newRow("the view choice taken back after undo past the save") << "csvuw"
                                                                         << "10111";
    // Saving takes in the view of that moment, so going back to the first view is then a change.
    QTest::newRow("a view choice saved") << "vsw"
                                         << "101";
}

void tst_UndoStack::markFollowsTheSavedState()
{
    QFETCH(QString, steps);
    QFETCH(QString, marks);

    MNDocument doc;
    addGuest(doc, QStringLiteral("Ann"));
    QByteArray view = "<view task=\"1\"/>";
    MNUndoStack stack(&doc);
    // The source hands over the view when the stack asks for it and captures the variable by
    // reference, so the steps below change the view by assigning to it and calling
    // viewStateChanged.
    stack.setViewStateSource([&view] { return view; });
    // Done after the source is set, so that the plan together with this first view is the saved
    // state from which the marks are counted.
    stack.reset();
    QVERIFY(!doc.needsSaving());
    QSignalSpy markChanges(&doc, &MNDocument::eventNeedsSavingChange);

    QString flags;
    // Numbers the guests so that no two additions give the same content by accident.
    int added = 0;
    for (const QChar step : steps) {
        switch (step.toLatin1()) {
        case 'c':
            command(stack, QStringLiteral("Insert guest"),
                    [&] { addGuest(doc, QStringLiteral("Guest%1").arg(++added)); });
            break;
        case 'n':
            // Reports a change where there is none, so the stack has to find out by comparison
            // that neither a step nor a mark is due.
            command(stack, QStringLiteral("Nothing"), [&] { doc.noteOutsideChange(); });
            break;
        case 'e':
            // There is no command here and nothing is settled: reading the mark below must already
            // take the change into account.
            addGuest(doc, QStringLiteral("Guest%1").arg(++added));
            break;
        case 'a': {
            MNGuest *ann = doc.guests().constFirst();
            command(stack, QStringLiteral("Rename"), [&] { ann->setFirstName(QStringLiteral("X")); });
            // This step writes two marks, one here between its commands and one at the end of the
            // loop, so the single letter "a" gives "10".
            flags += doc.needsSaving() ? QLatin1Char('1') : QLatin1Char('0');
            command(stack, QStringLiteral("Rename"), [&] { ann->setFirstName(QStringLiteral("Ann")); });
            break;
        }
        case 'v':
            view = "<view task=\"3\"/>";
            stack.viewStateChanged();
            break;
        case 'w':
            view = "<view task=\"1\"/>";
            stack.viewStateChanged();
            break;
        case 's':
            stack.markSaved();
            break;
        case 'u':
            QVERIFY(stack.undo());
            break;
        case 'r':
            QVERIFY(stack.redo());
            break;
        }
        flags += doc.needsSaving() ? QLatin1Char('1') : QLatin1Char('0');
    }
    QCOMPARE(flags, marks);
    // The signal tells each change of the mark once.
    int flips = 0;
    // The count starts from the unmarked plan checked above. For "1101110" the mark changes at the
    // first, third, fourth and seventh place, so four signals are expected although there were
    // seven steps.
    QChar before = QLatin1Char('0');
    for (const QChar flag : std::as_const(flags)) {
        flips += flag != before;
        before = flag;
    }
    QCOMPARE(markChanges.count(), flips);
}

// Names given one by one while a tool window stays open join the step the
// first one took, as long as the plan goes on from it.
void tst_UndoStack::changesJoinTheStepTheyContinue()
{
    MNDocument doc;
    addGuest(doc, QStringLiteral("Ann"));
    MNGuest *ann = doc.guests().constFirst();
    MNUndoStack stack(&doc);
    // Names the step without opening a command, as code does that has no clear end to its change;
    // settle below takes the step at once, so its number can be asked for.
    stack.addCheckpoint(QStringLiteral("Rename"));
    ann->setFirstName(QStringLiteral("B"));
    doc.noteOutsideChange();
    stack.settle();
    const quint64 step = stack.currentStep();
    QVERIFY(step != 0);

    // Says that what follows belongs to the step with this number. It holds while that step is the
    // current one, so the second name adds no entry and the number stays.
    stack.continueStep(step);
    ann->setFirstName(QStringLiteral("C"));
    doc.noteOutsideChange();
    stack.settle();
    QCOMPARE(stack.count(), 1);
    QCOMPARE(stack.currentStep(), step);
    QVERIFY(doc.needsSaving());

    // Undo takes both back; once undone, the step is no longer continued.
    QVERIFY(stack.undo());
    QCOMPARE(doc.guests().constFirst()->firstName(), QStringLiteral("Ann"));
    QVERIFY(!doc.needsSaving());
    // The step was undone and is no longer the current one, so its number is not accepted: the new
    // name becomes a step of its own, with the general label and another number.
    stack.continueStep(step);
    doc.guests().constFirst()->setFirstName(QStringLiteral("D"));
    doc.noteOutsideChange();
    stack.settle();
    QCOMPARE(stack.label(0), QStringLiteral("Change"));
    QVERIFY(stack.currentStep() != step);
}

void tst_UndoStack::revertedCommandLeavesNothing()
{
    MNDocument doc;
    addGuest(doc, QStringLiteral("Ann"));
    MNUndoStack stack(&doc);
    command(stack, QStringLiteral("A"), [&] { addGuest(doc, QStringLiteral("Bob")); });

    stack.beginCommand();
    stack.addCheckpoint(QStringLiteral("Layout tables"));
    doc.guests().constFirst()->setFirstName(QStringLiteral("Zed"));
    // Puts the plan back to the start of the command while the command is still open. The
    // endCommand after it is still needed to match beginCommand, and finds nothing to keep.
    QVERIFY(stack.revertCommand());
    stack.endCommand();

    QCOMPARE(doc.guests().constFirst()->firstName(), QStringLiteral("Ann"));
    QCOMPARE(doc.guestCount(), 2);
    // The step taken before stays in the list: reverting touches the open command and not the
    // history.
    QCOMPARE(stack.count(), 1);
    QCOMPARE(stack.label(0), QStringLiteral("A"));
    // With no command open there is nothing to take back, and the call answers false without
    // touching step A.
    QVERIFY(!stack.revertCommand());
}

void tst_UndoStack::recoveredPlanStaysMarked()
{
    MNDocument doc;
    addGuest(doc, QStringLiteral("Ann"));
    MNUndoStack stack(&doc);
    command(stack, QStringLiteral("A"), [&] { addGuest(doc, QStringLiteral("Bob")); });
    // The state after reset would count as saved. forgetSaved takes that away, so from then on no
    // state in the history is the saved one.
    stack.reset();
    // A backup opened for its plan: the plan's file holds something else.
    stack.forgetSaved();
    QVERIFY(doc.needsSaving());
    command(stack, QStringLiteral("B"), [&] { addGuest(doc, QStringLiteral("Carl")); });
    QVERIFY(stack.undo());
    // Undo returns to exactly the plan that was opened, which would clear the mark in an ordinary
    // plan. Here it stays until markSaved names a saved state again.
    QVERIFY(doc.needsSaving());
    stack.markSaved();
    QVERIFY(!doc.needsSaving());
}

// The stationery design and the colours of values are part of the plan, but
// not the record the design shows nor what is selected in it.
void tst_UndoStack::contentOfDesignAndColours_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("step");
    QTest::newRow("design: border") << "border" << true;
    QTest::newRow("design: text moved") << "move" << true;
    QTest::newRow("design: text font") << "font" << true;
    QTest::newRow("design: spot's field") << "spot" << true;
    QTest::newRow("design: filter") << "filter" << true;
    QTest::newRow("design: sort") << "sort" << true;
    QTest::newRow("design: units") << "units" << true;
    QTest::newRow("design: text moved and back") << "moveBack" << false;
    QTest::newRow("design: text selected") << "select" << false;
    QTest::newRow("design: record shown") << "record" << false;
    QTest::newRow("design: start position, not kept") << "start" << false;
    QTest::newRow("colours: a value's colour") << "colour" << true;
    QTest::newRow("colours: one colour more") << "numColours" << true;
    QTest::newRow("colours: the same colours again") << "sameColours" << false;
}

void tst_UndoStack::contentOfDesignAndColours()
{
    QFETCH(QString, change);
    QFETCH(bool, step);

    MNDocument doc;
    addGuest(doc, QStringLiteral("Ann"));
    // The design and its items are set up before the stack exists, so none of this is a step. The
    // references stay good during the test because it neither undoes nor redoes.
    MNStationeryDocument &design = doc.stationeryDocument();
    MNStationeryTextDrawingItem *text = design.addText(10.0, 20.0, QStringLiteral("{first_name}"));
    MNStationeryColourSpotDrawingItem *spot = design.addColourSpot(30.0, 40.0);
    spot->setFieldName(QStringLiteral("Meal"));
    // Two across and three down make six places on a sheet, so the start position 4 used below is
    // one of them.
    design.setItemsAcross(2);
    design.setItemsDown(3);
    // The colours are worked on as a copy, and the plan learns of the change when they are handed
    // back. The rows below that change colours go the same way.
    MNVisualizationColours colours = doc.visualizationColours();
    colours.setColours(QStringLiteral("Gender"), QStringLiteral("Female"),
                       MNColourPair { QColor(Qt::red), QColor(Qt::blue) });
    doc.setVisualizationColours(colours);
    MNUndoStack stack(&doc);
    QVERIFY(!doc.needsSaving());

    command(stack, QStringLiteral("Change"), [&] {
        if (change == "start") {
            design.setStartPosition(4);
        } else if (change == "border") {
            design.setBorderThickness(2);
        } else if (change == "move") {
            text->moveBy(1.0, 0.0);
        } else if (change == "font") {
            text->setBold(true);
        } else if (change == "spot") {
            spot->setFieldName(QStringLiteral("Gender"));
        } else if (change == "filter") {
            design.setFilter(1);
        } else if (change == "sort") {
            design.setSortBy(2);
        } else if (change == "units") {
            // Switches to the other value whatever the default is, so this row is a real change in
            // each case.
            design.setUnits(design.units() == 0 ? 1 : 0);
        } else if (change == "moveBack") {
            // Both offsets are exact in binary, so for coordinates such as 10 and 20 adding them
            // and taking them off again leaves no rounding remainder that would count as a move.
            text->moveBy(1.5, -2.0);
            text->moveBy(-1.5, 2.0);
        } else if (change == "select") {
            text->setSelected(true);
        } else if (change == "record") {
            design.setDisplayedRecord(2);
        } else if (change == "colour") {
            MNVisualizationColours changed = doc.visualizationColours();
            changed.setColours(QStringLiteral("Gender"), QStringLiteral("Female"),
                               MNColourPair { QColor(Qt::green), QColor(Qt::blue) });
            doc.setVisualizationColours(changed);
        } else if (change == "numColours") {
            MNVisualizationColours changed = doc.visualizationColours();
            changed.setNumColours(QStringLiteral("Gender"), 2);
            doc.setVisualizationColours(changed);
        } else if (change == "sameColours") {
            // Another object with equal contents: what decides is the comparison of the colours
            // and not the fact that they were set.
            doc.setVisualizationColours(MNVisualizationColours(doc.visualizationColours()));
        }
        doc.noteOutsideChange();
    });

    QCOMPARE(stack.count(), step ? 1 : 0);
    // The step and the mark have to agree: what takes no step must not ask the user to save
    // either.
    QCOMPARE(doc.needsSaving(), step);
}

void tst_UndoStack::guestValuesComeBackInPlace_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<int>("guestsTold");
    QTest::newRow("first name") << "first" << true << 1;
    QTest::newRow("notes") << "notes" << true << 1;
    QTest::newRow("custom value") << "custom" << true << 1;
    QTest::newRow("VIP, rescored") << "vip" << true << 1;
    QTest::newRow("gender of a member") << "gender" << true << 1;
    QTest::newRow("two guests renamed") << "two" << true << 2;
    QTest::newRow("a second guest changed back") << "back" << true << 1;
    QTest::newRow("seated guest declines") << "decline" << true << 1;
    QTest::newRow("guest seated") << "seat" << true << 1;
    QTest::newRow("two guests swap seats") << "swap" << true << 2;
    QTest::newRow("guest moves to another table") << "move" << true << 1;
    // The seating alone could come back in place, but the new table name is no value of a guest,
    // so the whole step is restored by replacing the plan. The row with the event's name mixes its
    // changes in the same way.
    QTest::newRow("table renamed as a guest sits") << "table" << false << 0;
    QTest::newRow("guest added") << "add" << false << 0;
    QTest::newRow("group renamed") << "group" << false << 0;
    QTest::newRow("event renamed with a guest") << "event" << false << 0;
}

// A step that changed guests' own values or who sits where comes back in
// place, told as those edits; any other step replaces the plan. Either way
// Undo and Redo give back what the writer wrote before and after the step.
void tst_UndoStack::guestValuesComeBackInPlace()
{
    QFETCH(QString, change);
    QFETCH(bool, inPlace);
    QFETCH(int, guestsTold);

    MNDocument doc;
    const MNCustomGuestField room(MNGuestProperty::Text, QStringLiteral("Room"), {}, QString(),
                                  QString(), 1.0, 0);
    doc.setCustomFields({ room }, {}, true);
    MNPlanBuilder plan(doc);
    MNGroup *family = plan.group(QStringLiteral("Smiths"));
    MNTable *table = plan.table(QStringLiteral("Table 1"), 4).add();
    MNTable *second = plan.table(QStringLiteral("Table 2"), 4).add();
    for (const char *name : { "Ann", "Bob", "Cid", "Dee" })
        plan.guest(QLatin1String(name), QStringLiteral("Smith")).gender(2).group(family).add();
    // Ann gets seat 0 and Bob seat 1 of the first table; Cid and Dee stay unseated, so the rows
    // can seat a new guest, swap two or move one.
    doc.assignGuest(doc.guests().at(0), table, 0, true, false);
    doc.assignGuest(doc.guests().at(1), table, 1, true, false);
    MNUndoStack stack(&doc);
    // Comparing the plan file's text covers everything that is saved, including parts that no row
    // thinks of.
    const auto written = [&doc] {
        return planFileText(doc, MNViewSettings(), QStringLiteral("test"));
    };
    const QByteArray before = written();
    // These pointers are kept to check identity: after a restore in place the plan must hold the
    // very same objects, not equal copies.
    const QList<MNGuest *> guests = doc.guests();
    MNGuest *bob = guests.at(1);

    command(stack, QStringLiteral("Change"), [&] {
        if (change == "first") {
            bob->setFirstName(QStringLiteral("Robert"));
        } else if (change == "notes") {
            doc.setGuestNotes(bob, QStringLiteral("Vegan"));
        } else if (change == "custom") {
            doc.setGuestCustomValue(bob, doc.customFields().constFirst(), QStringLiteral("12"),
                                    true);
        } else if (change == "vip") {
            doc.setGuestVip(bob, true);
        } else if (change == "gender") {
            bob->setGender(1);
        } else if (change == "two") {
            guests.at(0)->setFirstName(QStringLiteral("Anna"));
            guests.at(3)->setFirstName(QStringLiteral("Dora"));
        } else if (change == "back") {
            // Ann's notes came back: only Bob changed.
            bob->setFirstName(QStringLiteral("Robert"));
            guests.at(0)->setNotes(QStringLiteral("Vegan"));
            guests.at(0)->setNotes(QString());
        } else if (change == "decline") {
            doc.setGuestRsvp(bob, MNGuest::RsvpDeclined);
        } else if (change == "seat") {
            doc.assignGuest(guests.at(2), table, 2, true, true);
        } else if (change == "swap") {
            // Bob already has seat 1, so putting Ann there moves both of them, and two guests have
            // to be told.
            doc.assignGuest(guests.at(0), table, 1, true, true);
        } else if (change == "move") {
            doc.assignGuest(bob, second, 3, true, true);
        } else if (change == "table") {
            doc.renameTable(table, QStringLiteral("Top"));
            doc.assignGuest(guests.at(2), table, 2, true, true);
        } else if (change == "add") {
            addGuest(doc, QStringLiteral("Eve"));
        } else if (change == "group") {
            doc.renameGroup(family, QStringLiteral("Jones"));
        } else if (change == "event") {
            bob->setFirstName(QStringLiteral("Robert"));
            // The other details are passed back as they are, so the name is the one thing about
            // the event that changes.
            doc.setEventInfo(QStringLiteral("Gala"), doc.venue(), doc.eventDate(),
                             doc.eventNotes());
        }
    });
    QCOMPARE(stack.count(), 1);
    const QByteArray after = written();
    // Guards the comparisons below: if the change did not show in the file, before and after would
    // be equal and the checks of Undo and Redo would prove nothing.
    QVERIFY(after != before);
    const int scoreAfter = doc.score();

    QList<QList<MNGuest *>> told;
    int groupsTold = 0;
    int cleared = 0;
    connect(&doc, &MNDocument::eventEditGuests, this,
            [&told](const QList<MNGuest *> &edited) { told << edited; });
    connect(&doc, &MNDocument::eventEditGroups, this, [&groupsTold] { ++groupsTold; });
    connect(&doc, &MNDocument::eventClear, this, [&cleared] { ++cleared; });

    // Undo runs first and Redo from where it left off. The counters start again each time, so each
    // direction has to send its own signals.
    for (const bool undo : { true, false }) {
        told.clear();
        groupsTold = 0;
        cleared = 0;
        QVERIFY(undo ? stack.undo() : stack.redo());
        QCOMPARE(written(), undo ? before : after);
        // The first Undo put the live state in the list as entry 0, which moved the state before
        // the step to entry 1.
        QVERIFY(doc.sameContent(*stack.snapshot(undo ? 1 : 0)));
        QCOMPARE(cleared, inPlace ? 0 : 1);
        // The old pointers may be used just here. In the other rows the guests were replaced by
        // copies, and bob and the list no longer point at anything in the plan.
        if (inPlace) {
            // Every element stays where it was; only the changed guests are told.
            QCOMPARE(doc.guests(), guests);
            // The changed guests come together in one signal and not in one signal each, so a swap
            // gives one list of two.
            QCOMPARE(told.size(), guestsTold > 0 ? 1 : 0);
            if (guestsTold > 0)
                QCOMPARE(told.constFirst().size(), guestsTold);
            // A member's gender is the one change here after which the group is told as well, and
            // once is enough.
            QCOMPARE(groupsTold, change == "gender" ? 1 : 0);
            QCOMPARE(bob->group(), family);
            QCOMPARE(doc.tables(), (QList<MNTable *> { table, second }));
            // Each guest's table is the one it sits at.
            QHash<const MNGuest *, MNTable *> sitsAt;
            for (MNTable *t : doc.tables()) {
                for (int seat = 0; seat < t->seatCount(); ++seat) {
                    if (t->guest(seat))
                        sitsAt.insert(t->guest(seat), t);
                }
            }
            // Seat and guest point at each other, and a restore in place has to set both sides.
            // The hash is built from the seats alone; a guest found at none gets a null pointer
            // from value(), which its own table() must match.
            for (MNGuest *guest : guests)
                QCOMPARE(guest->table(), sitsAt.value(guest));
        }
        // The score was noted after the change, so it can be compared after Redo, when the plan is
        // in that state again.
        if (!undo)
            QCOMPARE(doc.score(), scoreAfter);
    }
}

MN_TEST_GUILESS_MAIN(tst_UndoStack)
#include "tst_undostack.moc"
