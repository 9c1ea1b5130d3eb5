// Undo and redo by whole-plan snapshots, without a window.
#include "mncontact.h"
#include "mndocument.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnpixmap.h"
#include "mnplanbuilder.h"
#include "mntestsupport.h"
#include "mnundostack.h"
#include "mnvisualizationcolours.h"
#include "mnstationeryitems.h"
#include "mnstationerydocument.h"
#include "mntestmain.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

// Checks that a plan can be stepped back and forth through stored copies of its whole content. A
// checkpoint is taken before a change and labelled with it, so the snapshot holds the state that
// the change started from. Position 0 is the newest snapshot, and index -1 means that the live
// plan is ahead of them all. The first undo from there stores the live state in front under an
// empty label, which redo later returns to. The data-driven tests spell their steps as letters or
// names, replay them on a fresh document and stack, and compare content, labels, position and the
// needs-saving mark.
class tst_UndoStack : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() before and cleanup() after each test function, and for data-driven
    // tests around each row, so no row sees the settings of another.
    void init();
    void cleanup();

    void oneChangeIsUndoneAndRedone();
    void elevenChangesKeepTenSnapshots();
    void changeAfterUndoDropsTheNewerStates();
    // A slot ending in _data is not run as a test; Qt Test calls it to fill the table from which
    // the slot of the same name fetches its rows.
    void restoreSignalsInOrder_data();
    void restoreSignalsInOrder();
    void restoreKeepsPathAndIdentity();
    void needsSavingFollowsTheSavedState_data();
    void needsSavingFollowsTheSavedState();
    void historyOfAReplacedPlanIsDropped();
    void dropUnchangedCheckpoint_data();
    void dropUnchangedCheckpoint();
    void tentativeStepsGoBackWhole_data();
    void tentativeStepsGoBackWhole();
    void contentOfDesignAndColours_data();
    void contentOfDesignAndColours();

private:
    // Changes the plan and leaves it marked as needing saving, but takes no checkpoint. A test
    // that wants the change undoable has to call addCheckpoint() first.
    static void addGuest(MNDocument &document, const QString &firstName);

    std::unique_ptr<MNTestSettings> m_settings;
};

void tst_UndoStack::init()
{
    m_settings = std::make_unique<MNTestSettings>();
}

void tst_UndoStack::cleanup()
{
    // Released here rather than by the assignment in the next init(), which would construct the
    // new object while the old one still existed.
    m_settings.reset();
}

void tst_UndoStack::addGuest(MNDocument &document, const QString &firstName)
{
    MNPlanBuilder(document).guest(firstName, QStringLiteral("Smith")).gender(2).add();
}

void tst_UndoStack::oneChangeIsUndoneAndRedone()
{
    MNDocument doc;
    addGuest(doc, QStringLiteral("Ann"));
    // The stack works on the document through this pointer, so it is declared after it and
    // destroyed before it. Ann is added before the stack exists and so belongs to the oldest state
    // that undo can reach.
    MNUndoStack stack(&doc);

    stack.addCheckpoint(QStringLiteral("Insert guest"));
    addGuest(doc, QStringLiteral("Bob"));
    QCOMPARE(stack.count(), 1);
    // Taking a checkpoint does not move into the list: the live plan with Bob is not stored yet,
    // hence one snapshot and index -1.
    QCOMPARE(stack.index(), -1);

    QVERIFY(stack.undo());
    QCOMPARE(doc.guestCount(), 1);
    QCOMPARE(doc.guests().constFirst()->firstName(), QStringLiteral("Ann"));
    // Undo has stored the two-guest state at position 0 so that redo can find it. The checkpoint
    // moved to position 1, which is now the index, and its label is still the one that was given.
    QCOMPARE(stack.count(), 2);
    QVERIFY(!stack.canUndo());
    // A refused undo returns false, and the redo below still has to work after it.
    QVERIFY(!stack.undo());
    QVERIFY(stack.canRedo());
    QCOMPARE(stack.label(stack.index()), QStringLiteral("Insert guest"));

    QVERIFY(stack.redo());
    QCOMPARE(doc.guestCount(), 2);
    QCOMPARE(doc.guests().constLast()->firstName(), QStringLiteral("Bob"));
    QVERIFY(!stack.canRedo());
    QVERIFY(!stack.redo());
    QVERIFY(stack.canUndo());
    // The snapshots stay untouched by what happens to the live plan.
    addGuest(doc, QStringLiteral("Carl"));
    // Position 0 holds Ann and Bob, position 1 only Ann. Carl makes three guests in the live plan
    // but must show up in neither.
    QCOMPARE(stack.snapshot(0)->guestCount(), 2);
    QCOMPARE(stack.snapshot(1)->guestCount(), 1);
}

void tst_UndoStack::elevenChangesKeepTenSnapshots()
{
    MNDocument doc;
    MNUndoStack stack(&doc);
    for (int change = 1; change <= 11; ++change) {
        stack.addCheckpoint(QStringLiteral("Change %1").arg(change));
        // The checkpoint labelled "Change n" is taken before guest n is added, so its snapshot
        // holds n - 1 guests.
        addGuest(doc, QStringLiteral("Guest%1").arg(change));
    }
    QCOMPARE(stack.count(), MNUndoStack::kMaxSnapshots);
    QCOMPARE(stack.label(0), QStringLiteral("Change 11"));
    // The state before the first change is gone.
    QCOMPARE(stack.label(9), QStringLiteral("Change 2"));
    // "Change 2" was taken when only Guest1 was there. With the snapshot of the empty plan pushed
    // out, one guest is the furthest that undo can go back.
    QCOMPARE(stack.snapshot(9)->guestCount(), 1);

    // Undo keeps the live state as well, for redo; it pushes none of the ten
    // steps out.
    int undone = 0;
    while (stack.undo())
        ++undone;
    QCOMPARE(undone, MNUndoStack::kMaxSnapshots);
    // The extra entry is the live state with all 11 guests, stored by the first undo. The limit
    // counts steps to undo, not this entry.
    QCOMPARE(stack.count(), MNUndoStack::kMaxSnapshots + 1);
    QCOMPARE(doc.guestCount(), 1);
    int redone = 0;
    while (stack.redo())
        ++redone;
    QCOMPARE(redone, MNUndoStack::kMaxSnapshots);
    QCOMPARE(doc.guestCount(), 11);

    // A change after undoing keeps ten steps again.
    QVERIFY(stack.undo());
    // The list holds 11 entries with the index at 1. The checkpoint removes the redo state at
    // position 0, leaving 10, adds itself to make 11, and the oldest is then dropped to get back
    // to 10.
    stack.addCheckpoint(QStringLiteral("Change 12"));
    addGuest(doc, QStringLiteral("Guest12"));
    QCOMPARE(stack.count(), MNUndoStack::kMaxSnapshots);
}

void tst_UndoStack::changeAfterUndoDropsTheNewerStates()
{
    MNDocument doc;
    MNUndoStack stack(&doc);
    stack.addCheckpoint(QStringLiteral("A"));
    addGuest(doc, QStringLiteral("Ann"));
    stack.addCheckpoint(QStringLiteral("B"));
    addGuest(doc, QStringLiteral("Bob"));
    // The list is now the live state with two guests, B with one and A with none, and the plan
    // stands at B.
    QVERIFY(stack.undo());

    stack.addCheckpoint(QStringLiteral("C"));
    addGuest(doc, QStringLiteral("Carl"));
    // Only the state newer than the index was dropped. B stays although the plan was standing on
    // it, and C is put in front with the same content, which is why there are three entries and
    // not two.
    QCOMPARE(stack.count(), 3);
    QCOMPARE(stack.index(), -1);
    QCOMPARE(stack.label(0), QStringLiteral("C"));
    QCOMPARE(stack.label(1), QStringLiteral("B"));
    QCOMPARE(stack.label(2), QStringLiteral("A"));

    // C and B both lead back to the state after A; then A is undone.
    QVERIFY(stack.undo());
    QCOMPARE(doc.guestCount(), 1);
    QVERIFY(stack.undo());
    QCOMPARE(doc.guestCount(), 1);
    QVERIFY(stack.undo());
    QCOMPARE(doc.guestCount(), 0);
    QVERIFY(!stack.undo());
}

void tst_UndoStack::restoreSignalsInOrder_data()
{
    QTest::addColumn<bool>("redo");
    QTest::newRow("undo") << false;
    QTest::newRow("redo") << true;
}

void tst_UndoStack::restoreSignalsInOrder()
{
    QFETCH(bool, redo);

    MNDocument doc;
    addGuest(doc, QStringLiteral("Ann"));
    MNUndoStack stack(&doc);
    stack.addCheckpoint(QStringLiteral("Insert guest"));
    addGuest(doc, QStringLiteral("Bob"));
    // The redo row needs something to redo. This preparing undo runs before the connections are
    // made, so that its signals are not recorded.
    if (redo)
        QVERIFY(stack.undo());

    QStringList heard;
    const auto record = [&heard](const char *name) {
        // The name is captured as a pointer, which is fine for the string literals passed below
        // because they last as long as the program. The list is captured by reference so that all
        // the slots append to the same one.
        return [&heard, name] { heard << QLatin1String(name); };
    };
    connect(&doc, &MNDocument::eventClear, this, record("eventClear"));
    connect(&doc, &MNDocument::eventModified, this, record("eventModified"));
    connect(&doc, &MNDocument::eventRefresh, this, record("eventRefresh"));
    connect(&doc, &MNDocument::eventEditCustomFields, this, record("eventEditCustomFields"));
    connect(&doc, &MNDocument::eventScoreChange, this, record("eventScoreChange"));
    connect(&doc, &MNDocument::eventNeedsSavingChange, this, record("eventNeedsSavingChange"));
    connect(&doc, &MNDocument::eventDocumentNameChange, this, record("eventDocumentNameChange"));

    QVERIFY(redo ? stack.redo() : stack.undo());
    // The comparison covers the order and also what stays silent. The plan needed saving before
    // and after the step and keeps its name, so eventNeedsSavingChange and eventDocumentNameChange
    // are connected but must not be heard.
    QCOMPARE(heard,
             QStringList({ "eventClear", "eventModified", "eventRefresh", "eventEditCustomFields",
                           "eventScoreChange" }));
}

void tst_UndoStack::restoreKeepsPathAndIdentity()
{
    MNDocument doc;
    doc.setPath(QStringLiteral("/plans/first.msp"));
    addGuest(doc, QStringLiteral("Ann"));
    MNUndoStack stack(&doc);

    stack.addCheckpoint(QStringLiteral("Insert guest"));
    addGuest(doc, QStringLiteral("Bob"));
    // Save As: the plan now belongs to another file, under a new identity.
    const QString id = QStringLiteral("0123456789A");
    // Makes sure that the new identity really differs; otherwise the comparisons after undo and
    // redo would prove nothing.
    QVERIFY(doc.id() != id);
    doc.setId(id);
    // Called after setId() and before the next undo. It lets the history outlive the change of
    // identity, whereas a plan that is replaced loses its history.
    stack.followNewIdentity();
    doc.setPath(QStringLiteral("/plans/second.msp"));
    doc.setNeedsSaving(false);

    QVERIFY(stack.undo());
    QCOMPARE(doc.guestCount(), 1);
    // The snapshot was taken while the plan still had the first path and the old identity. A
    // restore brings back the guests but must leave both of these as they are now.
    QCOMPARE(doc.path(), QStringLiteral("/plans/second.msp"));
    QCOMPARE(doc.id(), id);
    QVERIFY(stack.redo());
    QCOMPARE(doc.path(), QStringLiteral("/plans/second.msp"));
    QCOMPARE(doc.id(), id);
}

void tst_UndoStack::needsSavingFollowsTheSavedState_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("needsSaving");

    // Steps: c a change with its snapshot, e a change without one, s save,
    // u undo, r redo. needsSaving: the flag after each step.
    QTest::newRow("back to the opened plan") << "cu"
                                             << "10";
    // Saving clears the flag with the guest present. Undo leaves that saved state and sets the
    // flag, and redo returns to it and clears the flag again.
    QTest::newRow("change, save, undo, redo") << "csur"
                                              << "1010";
    // The saved state has both guests. The flag stays set through two undos and the first redo,
    // and clears only when the second redo brings both back.
    QTest::newRow("two changes, save, all the way back and forth") << "ccsuurr"
                                                                   << "1101110";
    // The save happens in a state reached by undo, with one of the two guests. The next undo
    // leaves it, and the redo comes back to it with the flag clear.
    QTest::newRow("saved between undo steps") << "ccusur"
                                              << "111010";
    // The redo returns to the state after the extra change, not to the saved one before it, so the
    // flag stays set at the end.
    QTest::newRow("change without snapshot after the save") << "cseur"
                                                            << "10111";
    QTest::newRow("two undos to the opened plan") << "ccuu"
                                                  << "1110";
}

void tst_UndoStack::needsSavingFollowsTheSavedState()
{
    QFETCH(QString, steps);
    QFETCH(QString, needsSaving);

    // A plan as opened: one guest, nothing to save.
    MNDocument doc;
    addGuest(doc, QStringLiteral("Ann"));
    doc.setNeedsSaving(false);
    // Created after the mark is cleared, so the plan as opened counts as the state that needs no
    // saving.
    MNUndoStack stack(&doc);

    QString flags;
    int added = 0;
    for (const QChar step : steps) {
        switch (step.toLatin1()) {
        case 'c':
            stack.addCheckpoint(QStringLiteral("Insert guest"));
            addGuest(doc, QStringLiteral("Guest%1").arg(++added));
            break;
        case 'e':
            addGuest(doc, QStringLiteral("Guest%1").arg(++added));
            break;
        case 's':
            doc.setNeedsSaving(false);
            break;
        case 'u':
            QVERIFY(stack.undo());
            break;
        case 'r':
            QVERIFY(stack.redo());
            break;
        }
        // One character is added for each step, so both columns of a row must have the same
        // length.
        flags += doc.needsSaving() ? QLatin1Char('1') : QLatin1Char('0');
    }
    QCOMPARE(flags, needsSaving);
}

void tst_UndoStack::historyOfAReplacedPlanIsDropped()
{
    MNDocument doc;
    MNUndoStack stack(&doc);
    stack.addCheckpoint(QStringLiteral("Insert guest"));
    addGuest(doc, QStringLiteral("Ann"));

    // A new plan replaces this one without the history being cleared.
    doc.clear(false, true);
    // The test tells the stack nothing about the replacement, yet the count must already be 0
    // before any undo is tried.
    QCOMPARE(stack.count(), 0);
    QVERIFY(!stack.undo());
    QCOMPARE(doc.guestCount(), 0);
}

void tst_UndoStack::dropUnchangedCheckpoint_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("drops");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("marked");

    // Steps: c a snapshot and a change, k a snapshot alone, q a change that
    // only marks the plan as needing saving, a the group renamed and named
    // back (x and y: the two halves), n the guest's amount "60" written
    // again as "60.00", s save, v the newest step kept whatever the content,
    // u undo, r redo, d take the newest snapshot back if the content is the
    // same. drops: the answer of each d. labels, index and marked: the stack
    // and the plan's mark afterwards.
    QTest::newRow("nothing changed") << "kd"
                                     << "1" << QStringList() << -1 << false;
    QTest::newRow("after a change") << "ckd"
                                    << "1" << QStringList { "C1" } << -1 << true;
    // The newest snapshot is C1, taken just before its guest was added. The check compares with
    // that one and does not look past it to K.
    QTest::newRow("changed after the snapshot") << "kcd"
                                                << "0" << QStringList { "C1", "K" } << -1 << true;
    // Setting the notes does alter the content, so K has to stay even though no rename or new
    // guest announces it.
    QTest::newRow("change without a signal") << "kqd"
                                             << "0" << QStringList { "K" } << -1 << true;
    // The second check finds an empty list and answers 0.
    QTest::newRow("only once") << "kdd"
                               << "10" << QStringList() << -1 << false;
    // After the undo the plan has the same content as K, but the index is no longer -1. There is
    // no fresh checkpoint to take back, so the answer is 0 and the list stays.
    QTest::newRow("undo in between") << "ckud"
                                     << "0" << QStringList { "", "K", "C1" } << 1 << true;
    // The states undone before keep their redo.
    QTest::newRow("redo history comes back") << "ccukd"
                                             << "1" << QStringList { "", "C2", "C1" } << 1 << true;
    // After the drop the plan stands at position 1 again, and redo moves it to position 0, the
    // state with both guests.
    QTest::newRow("redo after the drop") << "ccukdr"
                                         << "1" << QStringList { "", "C2", "C1" } << 0 << true;
    // The oldest state pushed out by the limit of ten comes back.
    QTest::newRow("full list") << "cccccccccckd"
                               << "1"
                               << QStringList { "C10", "C9", "C8", "C7", "C6",
                                                "C5",  "C4", "C3", "C2", "C1" }
                               << -1 << true;
    // The content decides: changes that end where they began are none, and
    // the plan takes back the mark it had.
    QTest::newRow("renamed and back") << "kad"
                                      << "1" << QStringList() << -1 << false;
    // The plan needed saving when K was taken, so dropping K leaves the mark set, unlike in the
    // row before.
    QTest::newRow("renamed and back after a change") << "ckad"
                                                     << "1" << QStringList { "C1" } << -1 << true;
    QTest::newRow("amount in another form") << "knd"
                                            << "1" << QStringList() << -1 << false;
    QTest::newRow("saved before the check") << "kasd"
                                            << "1" << QStringList() << -1 << false;
    // A check that answers 0 alters neither the list nor the mark, and asking again gives the same
    // answer.
    QTest::newRow("checked twice over a change") << "kcdd"
                                                 << "00" << QStringList { "C1", "K" } << -1
                                                 << true;
    // A check in the middle of a drag finds a change; the one at its end
    // finds it undone.
    QTest::newRow("checked before the change is undone") << "kxdyd"
                                                         << "01" << QStringList() << -1 << false;
    // Nothing has changed here, so without the v the check would have dropped K.
    QTest::newRow("a step kept") << "kvd"
                                 << "0" << QStringList { "K" } << -1 << false;
    QTest::newRow("redo history after a rename and back") << "ccukad"
                                                          << "1" << QStringList { "", "C2", "C1" }
                                                          << 1 << true;
}

void tst_UndoStack::dropUnchangedCheckpoint()
{
    QFETCH(QString, steps);
    QFETCH(QString, drops);
    QFETCH(QStringList, labels);
    QFETCH(int, index);
    QFETCH(bool, marked);

    // A plan as opened: one group, a guest with an amount, nothing to save.
    MNDocument doc;
    // The currency field must exist before Ann is added with a value for it. Step n needs it too,
    // since its two spellings are equal only as amounts, not as text.
    doc.setCustomFields({ MNCustomGuestField(MNGuestProperty::Currency, QStringLiteral("Gift"), {},
                                             QVariant(), QString(), 1.0, 0) },
                        {}, false);
    MNGroup *group = doc.addGroup(QString(), MNGroupContact(), QStringLiteral("Smiths"), QString());
    MNGuest *ann = MNPlanBuilder(doc)
                           .guest(QStringLiteral("Ann"), QStringLiteral("Smith"))
                           .customValues({ QStringLiteral("60") })
                           .add();
    // Gives the rows a clear mark to start from, so that a row expecting false at the end shows
    // that the mark was taken back.
    doc.setNeedsSaving(false);
    MNUndoStack stack(&doc);

    int changes = 0;
    QString answers;
    for (const QChar step : steps) {
        switch (step.toLatin1()) {
        case 'c':
            // The counter is raised here and used again for the guest below, so label C2 always
            // belongs to the change that adds Guest 2.
            stack.addCheckpoint(QStringLiteral("C%1").arg(++changes));
            doc.addGuest(QString(), false, QStringLiteral("Guest %1").arg(changes), QString(),
                         QStringLiteral("Guest"), QString::number(changes), QString(), QString(), 2,
                         0, false, QString(), MNPixmap(), false, 0, QString(), MNGuestContact(), {},
                         nullptr, false);
            break;
        case 'k':
            stack.addCheckpoint(QStringLiteral("K"));
            break;
        case 'q':
            doc.setGroupNotes(group, QStringLiteral("quiet"));
            break;
        case 'a':
            doc.renameGroup(group, QStringLiteral("Joneses"));
            doc.renameGroup(group, QStringLiteral("Smiths"));
            break;
        case 'x':
            doc.renameGroup(group, QStringLiteral("Joneses"));
            break;
        case 'y':
            doc.renameGroup(group, QStringLiteral("Smiths"));
            break;
        case 'n':
            doc.setGuestCustomValue(ann, doc.customField(0), QStringLiteral("60.00"), true);
            // Proves that the plan took the new spelling as a change. The drop must then come from
            // comparing the content and not from the mark.
            QVERIFY(doc.needsSaving());
            break;
        case 's':
            doc.setNeedsSaving(false);
            break;
        case 'v':
            stack.keepNewestStep();
            break;
        case 'u':
            QVERIFY(stack.undo());
            break;
        case 'r':
            QVERIFY(stack.redo());
            break;
        case 'd':
            answers += stack.dropCheckpointIfUnchanged() ? QLatin1Char('1') : QLatin1Char('0');
            break;
        }
    }
    QCOMPARE(answers, drops);
    QStringList stored;
    // Labels are read from the newest to the oldest, the order in which the rows list them.
    for (int position = 0; position < stack.count(); ++position)
        stored << stack.label(position);
    QCOMPARE(stored, labels);
    QCOMPARE(stack.index(), index);
    QCOMPARE(doc.needsSaving(), marked);
}

void tst_UndoStack::tentativeStepsGoBackWhole_data()
{
    QTest::addColumn<int>("before"); // steps taken before the run
    QTest::addColumn<int>("undone"); // of them undone before the run
    QTest::addColumn<int>("inside"); // steps taken in the run
    QTest::addColumn<bool>("keep");
    // Ten steps fill the history, so the two inside push out the two oldest, and cancelling has to
    // bring those back.
    QTest::newRow("cancelled, history full") << 10 << 0 << 2 << false;
    // Three steps with one undone leave four entries and the index at 1. The step inside drops the
    // redo state, which cancelling has to restore.
    QTest::newRow("cancelled after an undo") << 3 << 1 << 1 << false;
    QTest::newRow("cancelled, nothing taken") << 4 << 0 << 0 << false;
    QTest::newRow("kept, history full") << 10 << 0 << 2 << true;
}

// Steps taken while a command's dialog runs go back whole when it is
// cancelled: the plan as before, and the history as before, the steps
// they pushed out (the oldest, those to redo) included. Kept, they stay,
// down to the ten.
void tst_UndoStack::tentativeStepsGoBackWhole()
{
    QFETCH(int, before);
    QFETCH(int, undone);
    QFETCH(int, inside);
    QFETCH(bool, keep);
    MNDocument doc;
    MNUndoStack stack(&doc);
    for (int i = 0; i < before; ++i) {
        stack.addCheckpoint(QStringLiteral("Step %1").arg(i));
        addGuest(doc, QStringLiteral("G%1").arg(i));
    }
    for (int i = 0; i < undone; ++i)
        QVERIFY(stack.undo());
    const int guests = doc.guestCount();
    const int count = stack.count();
    const int index = stack.index();
    QStringList labels;
    for (int i = 0; i < count; ++i)
        labels << stack.label(i);
    const quint64 step = stack.currentStep();
    // The current step is 0 while the plan stands on an undone state and nonzero when the newest
    // step is in effect.
    QCOMPARE(step != 0, undone == 0);

    stack.beginTentativeSteps();
    for (int i = 0; i < inside; ++i) {
        stack.addCheckpoint(QStringLiteral("Inside"));
        addGuest(doc, QStringLiteral("In%1").arg(i));
        QVERIFY(stack.currentStep() != step);
    }
    // The answer is true only if steps were really taken back: false when the run is kept, and
    // false when it was cancelled with nothing taken.
    QCOMPARE(stack.endTentativeSteps(keep), !keep && inside > 0);
    if (keep) {
        QCOMPARE(doc.guestCount(), guests + inside);
        // This holds because the kept row starts with a full history. A row with keep set and
        // fewer steps before would have a smaller count.
        QCOMPARE(stack.count(), MNUndoStack::kMaxSnapshots);
        QCOMPARE(stack.label(0), QStringLiteral("Inside"));
        // The steps inside occupy the positions in front, so with two of them the former newest,
        // "Step 9", is now at position 2.
        QCOMPARE(stack.label(inside), labels.first());
        QVERIFY(stack.undo());
        // Ten guests and two from the run make 12, and one undo leaves 11: kept steps are undone
        // one at a time, not as a whole.
        QCOMPARE(doc.guestCount(), guests + inside - 1);
        return;
    }
    QCOMPARE(doc.guestCount(), guests);
    QCOMPARE(stack.count(), count);
    QCOMPARE(stack.index(), index);
    QStringList after;
    for (int i = 0; i < stack.count(); ++i)
        after << stack.label(i);
    QCOMPARE(after, labels);
    QCOMPARE(stack.currentStep(), step);
    // Asked before the loop below, since undoing would itself create something to redo.
    QCOMPARE(stack.canRedo(), undone > 0);
    // The oldest step still takes the plan back to its start.
    while (stack.canUndo())
        QVERIFY(stack.undo());
    // Reaching zero relies on at most ten steps before the run; with more, the snapshot of the
    // empty plan would have been pushed out already.
    QCOMPARE(doc.guestCount(), 0);
}

// The .moc file is included below because a class with Q_OBJECT is defined in this source file and
// not in a header.
MN_TEST_GUILESS_MAIN(tst_UndoStack)
#include "tst_undostack.moc"

// The stationery design and the colours of values are part of the plan, but
// not the design's view choices nor the colours a value gets when it is first
// shown: a command that only changes those leaves no step.
void tst_UndoStack::contentOfDesignAndColours_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("dropped");
    QTest::newRow("design: start position") << "start" << false;
    QTest::newRow("design: border") << "border" << false;
    QTest::newRow("design: text moved") << "move" << false;
    QTest::newRow("design: text font") << "font" << false;
    QTest::newRow("design: spot's field") << "spot" << false;
    QTest::newRow("design: text moved and back") << "moveBack" << true;
    QTest::newRow("design: text selected") << "select" << true;
    QTest::newRow("design: filter, sort, units, record shown") << "view" << true;
    QTest::newRow("colours: a value's colour") << "colour" << false;
    QTest::newRow("colours: one colour more") << "numColours" << false;
    QTest::newRow("colours: a value shown the first time") << "firstShown" << true;
}

void tst_UndoStack::contentOfDesignAndColours()
{
    QFETCH(QString, change);
    QFETCH(bool, dropped);

    MNDocument doc;
    addGuest(doc, QStringLiteral("Ann"));
    MNStationeryDocument &design = doc.stationeryDocument();
    MNStationeryTextDrawingItem *text = design.addText(10.0, 20.0, QStringLiteral("{first_name}"));
    MNStationeryColourSpotDrawingItem *spot = design.addColourSpot(30.0, 40.0);
    spot->setFieldName(QStringLiteral("Meal"));
    design.setItemsAcross(2);
    // Two across and three down give six places, so the start position 4 set by one of the changes
    // lies within the sheet.
    design.setItemsDown(3);
    // The colours are changed in a local object and handed back with setVisualizationColours();
    // the changes below follow the same pattern.
    MNVisualizationColours colours = doc.visualizationColours();
    colours.setColours(QStringLiteral("Gender"), QStringLiteral("Female"),
                       MNColourPair { QColor(Qt::red), QColor(Qt::blue) });
    doc.setVisualizationColours(colours);
    doc.setNeedsSaving(false);
    MNUndoStack stack(&doc);
    // Everything above belongs to the snapshot, so the one change made below is the only
    // difference that the check can find.
    stack.addCheckpoint(QStringLiteral("Change"));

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
    } else if (change == "moveBack") {
        text->moveBy(1.5, -2.0);
        // The two moves add up to exactly zero, as 1.5 and 2.0 have no rounding error in binary
        // floating point. Offsets such as 0.1 could leave a tiny difference in the position.
        text->moveBy(-1.5, 2.0);
    } else if (change == "select") {
        text->setSelected(true);
    } else if (change == "view") {
        design.setFilter(1);
        design.setSortBy(2);
        design.setUnits(1);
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
    } else if (change == "firstShown") {
        // Both lookups are made for their effect, and their results are not used: one goes through
        // the document, the other through a copy that is then set back.
        doc.visualizationColoursForGuest(QStringLiteral("Meal"), doc.guests().constFirst());
        MNVisualizationColours changed = doc.visualizationColours();
        changed.colours(QStringLiteral("Gender"), QStringLiteral("Male"));
        doc.setVisualizationColours(changed);
    }
    // What a command that changed the design says of it.
    doc.setContentChanged();

    QCOMPARE(stack.dropCheckpointIfUnchanged(), dropped);
    QCOMPARE(stack.count(), dropped ? 0 : 1);
    // A dropped checkpoint also takes back the mark set just before, while a kept one leaves the
    // plan needing to be saved.
    QCOMPARE(doc.needsSaving(), !dropped);
}
