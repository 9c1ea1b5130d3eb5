// In-place editing: the editors of each column, what a commit writes and
// which undo step it takes, the new-value prompt of Selection fields, the
// wheel rule of open editors, and one edit seen by every pane.
#include "mncontact.h"
#include "mndelegate.h"
#include "mndocument.h"
#include "mngroup.h"
#include "mngroupsdelegate.h"
#include "mngroupslistview.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnguestsdelegate.h"
#include "mngetstringdlgimpl.h"
#include "mnguestslistview.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnmodaldialog.h"
#include "mnpanetabs.h"
#include "mnpixmap.h"
#include "mnplanbuilder.h"
#include "mnplanfixture.h"
#include "mnshellfixture.h"
#include "mntestsupport.h"
#include "mnundostack.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QWheelEvent>
#include <QtTest>

#include <climits>
#include <memory>

// Drives the list delegates of a real main window and checks what each edit leaves in the plan,
// the lists and the undo history. init() builds a fresh window, plan and four custom fields for
// each test, and buildWindow() stores the pointers the tests share. Most tests then go through
// commit(), which runs one delegate editor from creation to write-back, and compare undoCount()
// and newestUndoLabel() before and after. Tests that meet the new-value prompt must call
// answerPrompt() before the commit. The wheel and open-editor tests use editors the view itself
// opened.
class tst_Delegates : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void editorKinds_data();
    void editorKinds();
    void textCommitTakesNamedUndoStep_data();
    void textCommitTakesNamedUndoStep();
    void unchangedComboWritesNothing();
    void displayNameFollowsDefault();
    void anonymousGuestGetsName();
    void groupComboMovesGuest();
    void newSelectionValueIsAppended();
    void existingSelectionValueIsReused();
    void cancelledPromptLeavesNoStep();
    void numberAndCurrencyRanges();
    void wheelCommitsShownValueAndCloses();
    void groupRowIsRenamed();
    void editInGuestsPaneUpdatesGroupsPane();
    void scratchPlanTakesNoUndoStep();
    void openEditorWritesNothingWhenUndone();

private:
    void buildWindow();
    QModelIndex indexOf(MNGuestsListView *list, MNGuest *guest, int column) const;
    // Creates, fills, lets change and commits an editor like the view does.
    void commit(MNGuestsListView *list, MNGuest *guest, int column,
                const std::function<void(QWidget *)> &change);
    int undoCount() const;
    QString newestUndoLabel() const;

    // Declared before the window and released after it in cleanup(), so the window lives wholly
    // inside the shell's lifetime.
    std::unique_ptr<MNShellFixture> m_shell;
    std::unique_ptr<MNMainWinImpl> m_window;
    // Borrowed from the window, as is m_guests. Both are set again by buildWindow() for each test
    // and must not be used once cleanup() has run.
    MNDocument *m_doc = nullptr;
    MNGuestsListView *m_guests = nullptr;
    // Holds the guests and groups of the window's document by position, so guests.at(0) is Ann. An
    // undo puts copies in the document, so after one a guest has to be looked up again there.
    MNPlanFixture m_plan;
    // Answers the new-value prompt once it runs, as the user would.
    void answerPrompt();
    // What the prompt showed, copied out because the dialog is already closed when the test
    // compares it. A maxLength of 0 means the line edit was not found.
    struct SeenPrompt
    {
        QString title;
        QString label;
        QString initialText;
        int maxLength = 0;
    };
    QList<SeenPrompt> m_prompts;
    QString m_promptAnswer;
    bool m_promptAccepts = true;
};

// The same test object serves every test function, so the recorded prompts and the accept flag are
// put back here. Otherwise the refusal set by cancelledPromptLeavesNoStep() would carry over into
// later tests.
void tst_Delegates::init()
{
    m_shell = std::make_unique<MNShellFixture>();
    m_prompts.clear();
    m_promptAccepts = true;
    buildWindow();
}

// Registers a handler ahead of time, because a modal prompt blocks the commit that opens it and
// the test cannot act until it closes. The handler reads m_promptAnswer and m_promptAccepts when
// the dialog runs, so both only have to be set before the commit.
void tst_Delegates::answerPrompt()
{
    onModalDialog<MNGetStringDlgImpl>(this, [this](MNGetStringDlgImpl *dialog) {
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("m_stringEdit"));
        auto *label = dialog->findChild<QLabel *>(QStringLiteral("m_stringLabel"));
        // Recorded before the answer is given, so the initial text is the dialog's own and a
        // refused prompt is recorded too. "[*]" is Qt's window-modified placeholder, which
        // windowTitle() returns literally.
        m_prompts.append({ dialog->windowTitle().remove(QStringLiteral("[*]")),
                           label ? label->text() : QString(), edit ? edit->text() : QString(),
                           edit ? edit->maxLength() : 0 });
        if (!m_promptAccepts) {
            dialog->reject();
            return;
        }
        if (edit)
            edit->setText(m_promptAnswer);
        dialog->accept();
    });
}

// Tears down in the reverse order of init(): the window first, then the shell it was created
// under.
void tst_Delegates::cleanup()
{
    m_window.reset();
    m_shell.reset();
}

// Runs as the last step of init(), so a failed check here makes QtTest skip the test function
// instead of running it on half-set pointers.
void tst_Delegates::buildWindow()
{
    m_window = std::make_unique<MNMainWinImpl>();
    m_window->initialise();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_doc = m_window->getDocument();
    m_plan = buildSmallPlan(*m_doc, true);
    // The position in this list fixes both the index given to customField() and the list column:
    // fields 0 to 3 appear in columns 18 to 21. A Selection value is stored as an index into the
    // allowed values, so 0 means Bride.
    m_doc->setCustomFields(
            { MNCustomGuestField(MNGuestProperty::Selection, "Side", { "Bride", "Groom" },
                                 QVariant(0), QString(), 1.0, 0),
              MNCustomGuestField(MNGuestProperty::Number, "Count", {}, QVariant(0), QString(), 1.0,
                                 1),
              MNCustomGuestField(MNGuestProperty::Currency, "Gift", {}, QVariant(0), QString(), 1.0,
                                 2),
              MNCustomGuestField(MNGuestProperty::YesNo, "Vegan", {}, QVariant(false), QString(),
                                 1.0, 3) },
            {}, false);
    // A value slot per field, as guests read from a plan have them.
    for (MNGuest *guest : m_doc->guestList())
        setGuestCustomValues(guest, m_doc->customFields(),
                             { QVariant(0), QVariant(0), QVariant(0), QVariant(false) });
    // The plan built here is where the history starts.
    markPlanSaved(m_doc);
    auto *left = m_window->findChild<MNLeftTab *>(QStringLiteral("leftPane"));
    QVERIFY(left);
    left->show();
    // Tab 0 holds the guests list and tab 1 the groups list. The visibility check below confirms
    // that the right one is in front.
    left->setCurrentIndex(0);
    m_guests = m_window->getGuestsView();
    QVERIFY(m_guests && m_guests->isVisible());
    m_guests->updateOnRefresh();
    // Needed before any test edits a cell. The groups list and the scratch list are separate
    // views, so their tests switch editing on themselves.
    m_guests->setAllowEdits(true);
}

// Turns a guest into a model index whether its row is at top level or under a parent row.
// indexOfTopLevelItem() gives -1 for a nested row, and then the position comes from its parent,
// whose own index in column 0 becomes the model parent. A guest with no row gives an invalid
// index, which commit() rejects.
QModelIndex tst_Delegates::indexOf(MNGuestsListView *list, MNGuest *guest, int column) const
{
    MNGuestListViewItem *row = list->findGuestItem(guest);
    if (!row)
        return QModelIndex();
    return list->model()->index(
            list->indexOfTopLevelItem(row) >= 0 ? list->indexOfTopLevelItem(row)
                                                : row->parent()->indexOfChild(row),
            column,
            row->parent() ? list->model()->index(list->indexOfTopLevelItem(row->parent()), 0)
                          : QModelIndex());
}

// Calls the delegate directly instead of opening the editor through the view, so the write is
// finished when this returns and no event loop is needed. An empty change function commits exactly
// what setEditorData() loaded, which is how the tests check that an untouched editor writes
// nothing.
void tst_Delegates::commit(MNGuestsListView *list, MNGuest *guest, int column,
                           const std::function<void(QWidget *)> &change)
{
    const QModelIndex index = indexOf(list, guest, column);
    QVERIFY(index.isValid());
    auto *delegate = qobject_cast<MNGuestsListViewDelegate *>(list->itemDelegate());
    QVERIFY(delegate);
    // The delegate gets a default option, so the editor has no real cell geometry. These tests
    // look at its type and value only.
    QStyleOptionViewItem option;
    QWidget *editor = delegate->createEditor(list->viewport(), option, index);
    QVERIFY(editor);
    delegate->setEditorData(editor, index);
    change(editor);
    delegate->setModelData(editor, list->model(), index);
    delete editor;
}

// Counts the entries of the main window's history, whichever document was edited.
// scratchPlanTakesNoUndoStep() relies on this. Without a stack the count is 0.
int tst_Delegates::undoCount() const
{
    auto *undo = m_window->findChild<MNUndoStack *>();
    return undo ? undo->count() : 0;
}

// Label 0 is the latest step as long as nothing has been undone. After an undo,
// openEditorWritesNothingWhenUndone() reads the label at the stack's index() instead.
QString tst_Delegates::newestUndoLabel() const
{
    auto *undo = m_window->findChild<MNUndoStack *>();
    return undo ? undo->label(0) : QString();
}

void tst_Delegates::editorKinds_data()
{
    // A position in m_plan.guests, not an identifier. An empty kind in the rows below means the
    // delegate must refuse to create an editor.
    QTest::addColumn<int>("guest");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("kind");
    QTest::newRow("display name") << 0 << 1 << "QLineEdit";
    QTest::newRow("assigned") << 0 << 6 << "";
    QTest::newRow("picture") << 0 << 0 << "";
    QTest::newRow("locked") << 0 << 7 << "QComboBox";
    QTest::newRow("rsvp") << 0 << 9 << "QComboBox";
    QTest::newRow("group") << 0 << 16 << "QComboBox";
    QTest::newRow("selection field") << 0 << 18 << "QComboBox";
    QTest::newRow("number field") << 0 << 19 << "QSpinBox";
    QTest::newRow("currency field") << 0 << 20 << "QDoubleSpinBox";
    QTest::newRow("yes/no field") << 0 << 21 << "QComboBox";
    QTest::newRow("hidden email") << 0 << 15 << "";
}

void tst_Delegates::editorKinds()
{
    QFETCH(int, guest);
    QFETCH(int, column);
    QFETCH(QString, kind);
    const QModelIndex index = indexOf(m_guests, m_plan.guests.at(guest), column);
    QStyleOptionViewItem option;
    QWidget *editor = m_guests->itemDelegate()->createEditor(m_guests->viewport(), option, index);
    // className() names the actual class, so a subclass with its own Q_OBJECT would not match its
    // base here. A refused editor gives a null string, which compares equal to the empty kind.
    QCOMPARE(editor ? QString::fromLatin1(editor->metaObject()->className()) : QString(), kind);
    delete editor;
}

void tst_Delegates::textCommitTakesNamedUndoStep_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("label");
    QTest::newRow("meal") << 10 << "Edit guest meal";
    QTest::newRow("special") << 11 << "Edit guest special requirements";
    QTest::newRow("notes") << 17 << "Edit guest notes";
    QTest::newRow("first") << 3 << "Edit guest first name";
}

void tst_Delegates::textCommitTakesNamedUndoStep()
{
    QFETCH(int, column);
    QFETCH(QString, label);
    MNGuest *ann = m_plan.guests.at(0);
    // The tests compare against a count taken at the start rather than a fixed number, so they do
    // not depend on how many entries the stack holds after setup.
    const int before = undoCount();
    commit(m_guests, ann, column, [](QWidget *editor) {
        qobject_cast<QLineEdit *>(editor)->setText(QStringLiteral("Zebra"));
    });
    QCOMPARE(undoCount(), before + 1);
    QCOMPARE(newestUndoLabel(), label);
    QCOMPARE(m_guests->findGuestItem(ann)->text(column), QStringLiteral("Zebra"));
    // Committing the same text again changes nothing and takes no step.
    commit(m_guests, ann, column, [](QWidget *) {});
    QCOMPARE(undoCount(), before + 1);
    // The guest has no picture of its own and still has none.
    QVERIFY(!ann->picture());
}

void tst_Delegates::unchangedComboWritesNothing()
{
    MNGuest *ann = m_plan.guests.at(0);
    const int before = undoCount();
    // Locked, RSVP, group and column 8 are each committed as loaded. One needless write among the
    // four would already raise the count.
    for (int column : { 7, 8, 9, 16 })
        commit(m_guests, ann, column, [](QWidget *) {});
    QCOMPARE(undoCount(), before);

    commit(m_guests, ann, 9, [](QWidget *editor) {
        qobject_cast<QComboBox *>(editor)->setCurrentIndex(3); // Declined
    });
    QCOMPARE(ann->rsvp(), int(MNGuest::RsvpDeclined));
    QCOMPARE(newestUndoLabel(), QStringLiteral("Set guest RSVP status"));
    commit(m_guests, ann, 7,
           [](QWidget *editor) { qobject_cast<QComboBox *>(editor)->setCurrentIndex(1); });
    QVERIFY(ann->isLocked());
    QCOMPARE(newestUndoLabel(), QStringLiteral("Lock guest"));
}

// A display name still equal to the default is recomputed when a name part changes, while one that
// differs from it is kept. So the title "Dr" alters the display name, but after "Annie" is typed
// the suffix "Jr" no longer does.
void tst_Delegates::displayNameFollowsDefault()
{
    MNGuest *ann = m_plan.guests.at(0);
    // Make Ann's display name the default one first.
    m_doc->resetDisplayName(ann);
    const QString oldDefault = m_doc->defaultDisplayName(ann);
    QCOMPARE(ann->displayName(), oldDefault);
    commit(m_guests, ann, 2, [](QWidget *editor) {
        qobject_cast<QLineEdit *>(editor)->setText(QStringLiteral("Dr"));
    });
    QCOMPARE(ann->title(), QStringLiteral("Dr"));
    QCOMPARE(ann->displayName(), m_doc->defaultDisplayName(ann));
    // The recomputed display name adds no label of its own on top: the newest step is still the
    // title edit.
    QCOMPARE(newestUndoLabel(), QStringLiteral("Edit guest title"));

    // A name typed by hand stays.
    commit(m_guests, ann, 1, [](QWidget *editor) {
        qobject_cast<QLineEdit *>(editor)->setText(QStringLiteral("Annie"));
    });
    commit(m_guests, ann, 5, [](QWidget *editor) {
        qobject_cast<QLineEdit *>(editor)->setText(QStringLiteral("Jr"));
    });
    QCOMPARE(ann->displayName(), QStringLiteral("Annie"));
    QCOMPARE(ann->suffix(), QStringLiteral("Jr"));
}

// An anonymous guest offers no editor for display name, title or suffix. The first name is the way
// in: a blank one leaves the guest anonymous, a real one ends that and gives the default display
// name.
void tst_Delegates::anonymousGuestGetsName()
{
    MNGuest *guest =
            m_doc->addGuest(QString(), true, QString(), QString(), QString(), QString(), QString(),
                            QString(), 0, 0, false, QString(), MNPixmap(), false, 0, QString(),
                            MNGuestContact(), {}, m_plan.groups.at(0), false);
    QVERIFY(m_guests->findGuestItem(guest));
    QStyleOptionViewItem option;
    for (int column : { 1, 2, 5 }) {
        QWidget *editor = m_guests->itemDelegate()->createEditor(m_guests->viewport(), option,
                                                                 indexOf(m_guests, guest, column));
        QVERIFY(!editor);
    }
    // Only spaces, which count as no name. This has to come before "Olga", since after that the
    // guest is no longer anonymous.
    commit(m_guests, guest, 3, [](QWidget *editor) {
        qobject_cast<QLineEdit *>(editor)->setText(QStringLiteral("   "));
    });
    QVERIFY(guest->isAnon());
    commit(m_guests, guest, 3, [](QWidget *editor) {
        qobject_cast<QLineEdit *>(editor)->setText(QStringLiteral("Olga"));
    });
    QVERIFY(!guest->isAnon());
    QCOMPARE(guest->firstName(), QStringLiteral("Olga"));
    QCOMPARE(guest->displayName(), m_doc->defaultDisplayName(guest));
}

void tst_Delegates::groupComboMovesGuest()
{
    MNGuest *fred = m_plan.guests.at(5);
    const QList<MNGroup *> sorted = m_doc->sortedGroups();
    // The combo lists the groups in sortedGroups() order, which need not be the order of
    // m_plan.groups, so the entry is looked up rather than assumed to be 1.
    const int jones = sorted.indexOf(m_plan.groups.at(1));
    commit(m_guests, fred, 16,
           [jones](QWidget *editor) { qobject_cast<QComboBox *>(editor)->setCurrentIndex(jones); });
    QCOMPARE(m_doc->groupOf(fred), m_plan.groups.at(1));
    QCOMPARE(newestUndoLabel(), QStringLiteral("Edit guest group"));
}

void tst_Delegates::newSelectionValueIsAppended()
{
    MNGuest *ann = m_plan.guests.at(0);
    // The padding checks trimming: the value must arrive as "Both" in the allowed values and in
    // the cell.
    m_promptAnswer = QStringLiteral("  Both  ");
    answerPrompt();
    const int before = undoCount();
    QComboBox *shown = nullptr;
    commit(m_guests, ann, 18, [&shown](QWidget *editor) {
        auto *combo = qobject_cast<QComboBox *>(editor);
        // Two allowed values plus the prompt entry make three, so the prompt entry is at index 2.
        // Once "Both" is appended, index 2 is the new value, which is why the guest ends up with
        // 2.
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->itemText(2), QStringLiteral("<new value>"));
        combo->setCurrentIndex(2);
        shown = combo;
    });
    QCOMPARE(m_prompts.size(), 1);
    QCOMPARE(m_prompts.first().title, QStringLiteral("New selection value"));
    QCOMPARE(m_prompts.first().label, QStringLiteral("Value:"));
    QCOMPARE(m_prompts.first().maxLength, 30);
    QVERIFY(m_prompts.first().initialText.isEmpty());
    QCOMPARE(m_doc->customField(0).allowedValues(), (QStringList { "Bride", "Groom", "Both" }));
    QCOMPARE(ann->customValue(m_doc->customField(0)).toInt(), 2);
    QCOMPARE(m_guests->findGuestItem(ann)->text(18), QStringLiteral("Both"));
    // The value added and the guest's value are one step.
    QCOMPARE(undoCount(), before + 1);
    QCOMPARE(newestUndoLabel(), QStringLiteral("Edit custom field Side"));
}

// Typing a value the field already has must not add a duplicate. "Groom" is at index 1, so the
// guest gets 1 and the list stays at two values.
void tst_Delegates::existingSelectionValueIsReused()
{
    MNGuest *ann = m_plan.guests.at(0);
    m_promptAnswer = QStringLiteral("Groom");
    answerPrompt();
    commit(m_guests, ann, 18,
           [](QWidget *editor) { qobject_cast<QComboBox *>(editor)->setCurrentIndex(2); });
    QCOMPARE(m_doc->customField(0).allowedValues(), (QStringList { "Bride", "Groom" }));
    QCOMPARE(ann->customValue(m_doc->customField(0)).toInt(), 1);
}

// The prompt entry is chosen but the prompt is refused, so index 2 must not reach the guest, whose
// field has only the values 0 and 1.
void tst_Delegates::cancelledPromptLeavesNoStep()
{
    MNGuest *ann = m_plan.guests.at(0);
    const QVariant old = ann->customValue(m_doc->customField(0));
    m_promptAccepts = false;
    answerPrompt();
    const int before = undoCount();
    commit(m_guests, ann, 18,
           [](QWidget *editor) { qobject_cast<QComboBox *>(editor)->setCurrentIndex(2); });
    // The value stays as it was: no step.
    QCOMPARE(undoCount(), before);
    QCOMPARE(ann->customValue(m_doc->customField(0)), old);
    QCOMPARE(m_doc->customField(0).allowedValues().size(), 2);
}

void tst_Delegates::numberAndCurrencyRanges()
{
    MNGuest *ann = m_plan.guests.at(0);
    commit(m_guests, ann, 19, [](QWidget *editor) {
        auto *spin = qobject_cast<QSpinBox *>(editor);
        // The spin box has to span the whole int range, as Qt's default of 0 to 99 would clamp
        // stored values. Committing INT_MAX shows that the top end survives the trip.
        QCOMPARE(spin->minimum(), INT_MIN);
        QCOMPARE(spin->maximum(), INT_MAX);
        spin->setValue(INT_MAX);
    });
    QCOMPARE(ann->customValue(m_doc->customField(1)).toInt(), INT_MAX);
    commit(m_guests, ann, 20, [](QWidget *editor) {
        auto *spin = qobject_cast<QDoubleSpinBox *>(editor);
        QCOMPARE(spin->decimals(), 2);
        // These are INT_MIN and INT_MAX divided by 100, the range of an int that counts
        // hundredths: 2147483647 / 100 = 21474836.47.
        QCOMPARE(spin->minimum(), -21474836.48);
        QCOMPARE(spin->maximum(), 21474836.47);
        spin->setValue(12.5);
    });
    QCOMPARE(m_guests->findGuestItem(ann)->text(20).isEmpty(), false);
    commit(m_guests, ann, 21,
           [](QWidget *editor) { qobject_cast<QComboBox *>(editor)->setCurrentIndex(1); });
    QCOMPARE(ann->customValue(m_doc->customField(3)).toBool(), true);
    QVERIFY(!m_guests->findGuestItem(ann)->icon(21).isNull());
}

// Turning the wheel over an open combo must not step to another entry. It commits the entry on
// show and closes the editor.
void tst_Delegates::wheelCommitsShownValueAndCloses()
{
    MNGuest *ann = m_plan.guests.at(0);
    const QModelIndex index = indexOf(m_guests, ann, 9);
    m_guests->setCurrentIndex(index);
    // Opened through the view, unlike in commit(), because the test needs an editor the view
    // tracks and can close. indexWidget() then returns it.
    m_guests->edit(index);
    auto *combo = qobject_cast<QComboBox *>(m_guests->indexWidget(index));
    QVERIFY(combo);
    // The combo shows Arrived (position 5) without having committed it yet.
    {
        // With its signals blocked the combo moves to entry 5 without telling the delegate, so the
        // write checked below can only come from the wheel event.
        QSignalBlocker quiet(combo);
        combo->setCurrentIndex(5);
    }
    // An angle delta of -120 is one notch down. Had the combo handled it in the usual way, it
    // would have moved off entry 5.
    QWheelEvent wheel(QPointF(5, 5), combo->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(combo, &wheel);
    QCOMPARE(ann->rsvp(), int(MNGuest::RsvpArrived));
    // The closing is checked only after pending events have run, while the value has to be written
    // as soon as sendEvent() returns.
    QCoreApplication::processEvents();
    QVERIFY(!m_guests->indexWidget(index));
}

void tst_Delegates::groupRowIsRenamed()
{
    auto *left = m_window->findChild<MNLeftTab *>(QStringLiteral("leftPane"));
    left->setCurrentIndex(1);
    MNGroupsListView *groups = m_window->getGroupsView();
    QVERIFY(groups->isVisible());
    groups->setAllowEdits(true);
    MNGroupListViewItem *row = groups->findGroupItem(m_plan.groups.at(0));
    QVERIFY(row);
    const QModelIndex index = groups->model()->index(groups->indexOfTopLevelItem(row), 0);
    auto *delegate = qobject_cast<MNGroupsListViewDelegate *>(groups->itemDelegate());
    QVERIFY(delegate);
    QStyleOptionViewItem option;
    QWidget *editor = delegate->createEditor(groups->viewport(), option, index);
    auto *edit = qobject_cast<QLineEdit *>(editor);
    QVERIFY(edit);
    delegate->setEditorData(edit, index);
    // The editor holds the bare name, while the row shows it with the member count, as in "Smythe
    // (2)". Loading the row text would write the count into the name.
    QCOMPARE(edit->text(), QStringLiteral("Smith"));
    const int before = undoCount();
    delegate->setModelData(edit, groups->model(), index); // unchanged: no step
    QCOMPARE(undoCount(), before);
    edit->setText(QStringLiteral("Smythe"));
    delegate->setModelData(edit, groups->model(), index);
    QCOMPARE(undoCount(), before + 1);
    QCOMPARE(newestUndoLabel(), QStringLiteral("Edit group name"));
    QCOMPARE(m_plan.groups.at(0)->name(), QStringLiteral("Smythe"));
    QCOMPARE(row->text(0), QStringLiteral("Smythe (2)"));
    delete editor;
    // Member rows have no Group editor here.
    MNGuestListViewItem *member = groups->findGuestItem(m_plan.guests.at(0));
    // A member row is a child of its group row, so the group's index is passed as parent. Column
    // 16 has a group combo in the guests list but must have no editor here.
    const QModelIndex memberIndex = groups->model()->index(row->indexOfChild(member), 16, index);
    QVERIFY(!delegate->createEditor(groups->viewport(), option, memberIndex));
}

// Edits in one pane and reads in the other. The groups pane is brought to the front only after the
// edit, so it must show the new name although it was hidden when the name changed.
void tst_Delegates::editInGuestsPaneUpdatesGroupsPane()
{
    MNGuest *carl = m_plan.guests.at(2);
    const int before = undoCount();
    commit(m_guests, carl, 4, [](QWidget *editor) {
        qobject_cast<QLineEdit *>(editor)->setText(QStringLiteral("Johnson"));
    });
    QCOMPARE(undoCount(), before + 1);
    QCOMPARE(newestUndoLabel(), QStringLiteral("Edit guest last name"));

    auto *left = m_window->findChild<MNLeftTab *>(QStringLiteral("leftPane"));
    left->setCurrentIndex(1);
    MNGroupsListView *groups = m_window->getGroupsView();
    QVERIFY(groups->isVisible());
    MNGuestListViewItem *row = groups->findGuestItem(carl);
    QVERIFY(row);
    QCOMPARE(row->text(MNGuestsListView::LastColumn), QStringLiteral("Johnson"));

    // One undo step brings the old name back in both panes.
    m_window->editUndo();
    // The old pointer is not used after the undo, which replaces the guests with copies. The first
    // name identifies the right one because the edit changed only the last name.
    MNGuest *restored = nullptr;
    for (MNGuest *guest : m_doc->guestList()) {
        if (guest->firstName() == QLatin1String("Carl"))
            restored = guest;
    }
    QVERIFY(restored);
    QCOMPARE(restored->lastName(), QStringLiteral("Jones"));
    QVERIFY(groups->findGuestItem(restored));
    QCOMPARE(groups->findGuestItem(restored)->text(MNGuestsListView::LastColumn),
             QStringLiteral("Jones"));
    left->setCurrentIndex(0);
    QVERIFY(m_guests->findGuestItem(restored));
    QCOMPARE(m_guests->findGuestItem(restored)->text(MNGuestsListView::LastColumn),
             QStringLiteral("Jones"));
}

// An edit in a list bound to another document changes that document's guest but leaves the main
// window's history alone.
void tst_Delegates::scratchPlanTakesNoUndoStep()
{
    MNDocument scratch;
    MNPlanFixture plan = buildSmallPlan(scratch, false);
    // Declared after the document, so it is destroyed first and takes its child list along while
    // the document still exists.
    QDialog dialog;
    auto *list = new MNGuestsListView(&dialog, &scratch);
    list->populate();
    list->setAllowEdits(true);
    const int before = undoCount();
    commit(list, plan.guests.at(0), 10, [](QWidget *editor) {
        qobject_cast<QLineEdit *>(editor)->setText(QStringLiteral("Soup"));
    });
    QCOMPARE(plan.guests.at(0)->meal(), QStringLiteral("Soup"));
    QCOMPARE(undoCount(), before);
    // A list inside a dialog never takes over the Edit menu.
    MNView *active = m_window->getActiveView();
    list->topLevelItem(0)->setSelected(true);
    list->setThisViewActive();
    QCOMPARE(m_window->getActiveView(), active);
}

// A cell still being typed in when Undo runs is entered first, as a step of
// its own, and that step is the one Undo takes back: the editor writes
// nothing into the plan Undo puts in place, so each Redo finds its step.
void tst_Delegates::openEditorWritesNothingWhenUndone()
{
    MNGuest *ann = m_plan.guests.at(0);
    MNGuest *bob = m_plan.guests.at(1);
    const QString bobLast = bob->lastName();
    m_guests->setAllowEdits(true);
    commit(m_guests, ann, 10, [](QWidget *editor) {
        qobject_cast<QLineEdit *>(editor)->setText(QStringLiteral("Soup"));
    });
    QCOMPARE(newestUndoLabel(), QStringLiteral("Edit guest meal"));
    // Counted after the meal step and before the Last cell is opened, so the open editor's own
    // step shows up on top of it.
    const int steps = undoCount();

    // The Last cell of another guest opened by making it current, and typed in.
    m_guests->setCurrentIndex(indexOf(m_guests, bob, 4));
    auto *editor = qobject_cast<QLineEdit *>(m_guests->indexWidget(indexOf(m_guests, bob, 4)));
    QVERIFY(editor);
    editor->setText(QStringLiteral("Zed"));

    // Undo puts copies of the guests in place.
    const auto guestNamed = [this](const QString &first) -> MNGuest * {
        for (MNGuest *guest : m_doc->guestList()) {
            if (guest->firstName() == first)
                return guest;
        }
        return nullptr;
    };
    QAction *undo = m_window->findChild<QAction *>(QStringLiteral("m_editUndoAction"));
    QAction *redo = m_window->findChild<QAction *>(QStringLiteral("m_editRedoAction"));
    // Triggered through the actions, with the editor still open. Undo first enters "Zed" as a step
    // and then takes that step back, so the meal "Soup" stays and Bob has his old name.
    undo->trigger();
    QCOMPARE(guestNamed(QStringLiteral("Ann"))->meal(), QStringLiteral("Soup"));
    QCOMPARE(guestNamed(QStringLiteral("Bob"))->lastName(), bobLast);
    // The typed name's step, and the state left for Redo.
    QCOMPARE(undoCount(), steps + 2);
    auto *history = m_window->findChild<MNUndoStack *>();
    // After the undo the position is no longer at the newest entry, so the label is read at
    // index(). It must name the last-name edit, not the meal edit.
    QCOMPARE(history->label(history->index()), QStringLiteral("Edit guest last name"));

    // The second undo takes back the meal. The count stays at steps + 2, which shows that it only
    // moved through the history and nothing was written in between.
    undo->trigger();
    QCOMPARE(guestNamed(QStringLiteral("Ann"))->meal(), QString());
    QCOMPARE(guestNamed(QStringLiteral("Bob"))->lastName(), bobLast);
    QCOMPARE(undoCount(), steps + 2);
    // The two redos run the steps forward in their original order: first the meal returns with Bob
    // unchanged, then "Zed". Redo is then disabled, as no later state is left.
    redo->trigger();
    QCOMPARE(guestNamed(QStringLiteral("Ann"))->meal(), QStringLiteral("Soup"));
    QCOMPARE(guestNamed(QStringLiteral("Bob"))->lastName(), bobLast);
    redo->trigger();
    QCOMPARE(guestNamed(QStringLiteral("Bob"))->lastName(), QStringLiteral("Zed"));
    QVERIFY(!redo->isEnabled());
}

MN_TEST_MAIN(tst_Delegates)
#include "tst_delegates.moc"
