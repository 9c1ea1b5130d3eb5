// The guest dialog: inserting a guest (names required, duplicates asked,
// groups named uniquely), inserting into a group, editing a guest and a group
// with navigation, and the main window's commands that open it.
#include "mnconfigurablewarningdlgimpl.h"
#include "mndocument.h"
#include "mngetstringdlgimpl.h"
#include "mngroup.h"
#include "mngroupwidgetimpl.h"
#include "mnguest.h"
#include "mnguestdlgimpl.h"
#include "mnguestproperty.h"
#include "mnguestwidgetimpl.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnmodaldialog.h"
#include "mnnewvaluetyping.h"
#include "mnobject.h"
#include "mnshellfixture.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Exercises the guest dialog in its modes: inserting a guest, inserting into a given group,
// editing a guest and editing a group. Helpers put groups and guests straight into the document,
// type names, and press a dialog button by its text. Some tests call apply() on a dialog that is
// not running; others set up a handler and then run the dialog, because the modal call blocks
// until the handler closes it. A hook installed by init() and removed by cleanup() answers the
// configurable warnings, and the shell records and answers plain messages. Results are read from
// the document and the Undo action's text.
MNGroup *addGroup(MNDocument &doc, const QString &name)
{
    return doc.addGroup(newObjectId(), MNGroupContact(), name, QString());
}

// Without a group the guest gets a new one named after the last name, so callers that want two
// guests together must pass the group. The display name is given outright as "first last".
MNGuest *addGuest(MNDocument &doc, const QString &title, const QString &first, const QString &last,
                  MNGroup *group = nullptr)
{
    if (!group)
        group = addGroup(doc, last);
    return doc.addGuest(newObjectId(), false, first + QLatin1Char(' ') + last, title, first, last,
                        QString(), QString(), 1, 0, false, QString(), MNPixmap(), false,
                        MNGuest::RsvpAccepted, QString(), MNGuestContact(), {}, group, false);
}

// Finds a button by the text the user sees. The "&" is taken out first because it only marks the
// shortcut letter. A text that matches nothing ends the test program, so callers can use the
// result unchecked.
QPushButton *button(const QDialog *dialog, const QString &text)
{
    const auto *box = dialog->findChild<QDialogButtonBox *>(QStringLiteral("m_buttonBox"));
    for (QAbstractButton *candidate : box->buttons()) {
        if (candidate->text().remove(QLatin1Char('&')) == text)
            return qobject_cast<QPushButton *>(candidate);
    }
    qFatal("no button %s", qPrintable(text));
    return nullptr;
}

// setText() replaces what is there. On an insert the proposed group name follows these fields, so
// tests read it after this call.
void typeNames(MNGuestDlgImpl &dialog, const QString &first, const QString &last)
{
    MNGuestWidgetImpl *w = dialog.guestWidget();
    w->m_firstNameLineEdit->setText(first);
    w->m_lastNameLineEdit->setText(last);
}

// Runs the dialog as the window does, its run one command of the plan's
// history, and presses the button once it shows.
void runAndPress(QObject *context, MNGuestDlgImpl &dialog, const QString &text)
{
    // The handler has to be in place before exec(), which returns once the pressed button has
    // closed the dialog.
    onModalDialog<MNGuestDlgImpl>(context,
                                  [text](MNGuestDlgImpl *shown) { button(shown, text)->click(); });
    dialog.exec();
}

} // namespace

class tst_GuestDlg : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void insertNeedsAName();
    void insertFirstNameOnly();
    void duplicateName_data();
    void duplicateName();
    void newGroupNamesAreUnique();
    void anonymousGuestNamedAfterGroup();
    void insertIntoGroup();
    void missingExistingGroupRefused();
    void editKeepsNotesAsTyped();
    void editDisplayNameFollowsOnlyWhenDefault();
    void newSelectionValueJoinsTheUndoStep();
    void selectionValueOfANavigatedAwayGuest_data();
    void selectionValueOfANavigatedAwayGuest();
    void editGroupRenames();
    void navigationButtons();
    void insertGuestCommand();
    void insertStartsInTheFirstName_data();
    void insertStartsInTheFirstName();
    void editCommandsReachTheDialog();

private:
    QString undoText() const;

    std::unique_ptr<MNShellFixture> m_shell;
    MNDocument *m_doc = nullptr;
    // Counts the calls of the hook, and so how often a configurable warning was raised.
    int m_warnings = 0;
    // The hook returns this as the user's answer. For the duplicate name question 0 allows the
    // guest, 1 refuses, and -1 stands for a closed box.
    int m_warningAnswer = 0;
    QString m_warningText;
};

void tst_GuestDlg::init()
{
    m_shell = std::make_unique<MNShellFixture>();
    m_doc = m_shell->document();
    m_warnings = 0;
    m_warningAnswer = 0;
    m_warningText.clear();
    // The hook answers in place of the user, so a warning cannot hold up the test. The lambda
    // refers to this object and reads m_warningAnswer at the time of the call, so a test may set
    // the answer later.
    setConfigurableWarningTestHook([this](MNConfigurableWarningDlgImpl &) {
        ++m_warnings;
        return m_warningAnswer;
    });
}

void tst_GuestDlg::cleanup()
{
    // The hook is set through a free function and not held by the fixture, so it must be taken out
    // here, or it would outlast this test.
    setConfigurableWarningTestHook(nullptr);
    m_shell.reset();
}

// A bare "&Undo" means that there is no step to take back; otherwise the name of the newest step
// follows it.
QString tst_GuestDlg::undoText() const
{
    return m_shell->window()->findChild<QAction *>(QStringLiteral("m_editUndoAction"))->text();
}

void tst_GuestDlg::insertNeedsAName()
{
    MNGuestDlgImpl dialog(m_shell->window(), m_doc);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Insert Guest[*]"));
    // Blanks alone do not count as a name. The refusal must leave no trace: no guest, no group
    // made ahead of the guest, no undo step, and a dialog that is not accepted.
    typeNames(dialog, QStringLiteral("  "), QString());
    button(&dialog, QStringLiteral("Add"))->click();
    QCOMPARE(m_shell->messages().withButtons(),
             QStringList { QStringLiteral("No first name or last name supplied.|OK") });
    QCOMPARE(m_doc->guestCount(), 0);
    QCOMPARE(m_doc->groupCount(), 0);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(undoText(), QStringLiteral("&Undo"));

    // An anonymous guest needs no name.
    dialog.guestWidget()->m_anonCheckBox->setChecked(true);
    QVERIFY(dialog.apply());
    QCOMPARE(m_doc->guestCount(), 1);
    QVERIFY(m_doc->guests().first()->isAnon());
}

void tst_GuestDlg::insertFirstNameOnly()
{
    MNGuestDlgImpl dialog(m_shell->window(), m_doc);
    typeNames(dialog, QStringLiteral("Ann"), QString());
    // The group is normally named after the last name. With that missing, the first name takes its
    // place, here "Ann".
    QCOMPARE(dialog.groupWidget()->m_groupNameEdit->text(), QStringLiteral("Ann"));
    runAndPress(this, dialog, QStringLiteral("Add"));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(m_doc->guestCount(), 1);
    MNGuest *guest = m_doc->guests().first();
    QCOMPARE(guest->firstName(), QStringLiteral("Ann"));
    MNGroup *group = m_doc->groupOf(guest);
    QVERIFY(group);
    QCOMPARE(group->name(), QStringLiteral("Ann"));
    QCOMPARE(m_doc->groupMembers(group), QList<MNGuest *> { guest });
    QCOMPARE(undoText(), QStringLiteral("&Undo Insert guest"));
    QVERIFY(m_shell->messages().entries.isEmpty());
}

void tst_GuestDlg::duplicateName_data()
{
    QTest::addColumn<QString>("existingTitle");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("added");

    QTest::newRow("no") << QString() << QString() << 1 << true << false;
    QTest::newRow("yes") << QString() << QString() << 0 << true << true;
    // Closing the question without choosing counts as yes: -1 adds the guest just as 0 does.
    QTest::newRow("closed") << QString() << QString() << -1 << true << true;
    // Different titles make different people, so "Dr john smith" is added beside "Mr John Smith"
    // without a question.
    QTest::newRow("titles differ")
            << QStringLiteral("Mr") << QStringLiteral("Dr") << 1 << false << true;
    // Titles are compared without regard to case, as the names are, so "mr" matches "Mr" and the
    // question comes.
    QTest::newRow("same title") << QStringLiteral("Mr") << QStringLiteral("mr") << 1 << true
                                << false;
}

void tst_GuestDlg::duplicateName()
{
    QFETCH(QString, existingTitle);
    QFETCH(QString, title);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, added);

    addGuest(*m_doc, existingTitle, QStringLiteral("John"), QStringLiteral("Smith"));
    m_warningAnswer = answer;
    MNGuestDlgImpl dialog(m_shell->window(), m_doc);
    dialog.guestWidget()->m_titleCombo->setEditText(title);
    typeNames(dialog, QStringLiteral("john"), QStringLiteral("smith"));
    // This replaces the hook from init() to keep the text of the question as well. cleanup()
    // removes whichever hook is in place.
    setConfigurableWarningTestHook([this](MNConfigurableWarningDlgImpl &warning) {
        ++m_warnings;
        m_warningText = warning.messageLabel()->text();
        return m_warningAnswer;
    });
    QCOMPARE(dialog.apply(), added);
    QCOMPARE(m_warnings, asked ? 1 : 0);
    // The question shows the name as typed, not as stored: "mr john smith", although the plan has
    // "Mr" and "John Smith". trimmed() drops the leading blank left when there is no title.
    if (asked)
        QCOMPARE(m_warningText,
                 QStringLiteral("Allow guest with duplicate name '%1'?")
                         .arg(QStringLiteral("%1 john smith").arg(title).trimmed()));
    // A refused guest must not leave the new group behind either, so both counts stay at 1.
    QCOMPARE(m_doc->guestCount(), added ? 2 : 1);
    QCOMPARE(m_doc->groupCount(), added ? 2 : 1);
}

void tst_GuestDlg::newGroupNamesAreUnique()
{
    addGroup(*m_doc, QStringLiteral("Smith"));
    MNGuestDlgImpl dialog(m_shell->window(), m_doc);
    // The plan already has a group, so the choice between a new and an existing one is offered and
    // the label reads "Group:" from the start.
    QCOMPARE(dialog.groupWidget()->m_groupNewAddLabel->text(), QStringLiteral("Group:"));
    typeNames(dialog, QStringLiteral("Jo"), QStringLiteral("Smith"));
    // "Smith" is taken, so the proposal gets a number, starting from 2. The guest's own name is
    // not affected by it.
    QCOMPARE(dialog.groupWidget()->m_groupNameEdit->text(), QStringLiteral("Smith 2"));
    QVERIFY(dialog.apply());
    QCOMPARE(m_doc->groupOf(m_doc->guests().first())->name(), QStringLiteral("Smith 2"));
    QCOMPARE(m_doc->guests().first()->displayName(), QStringLiteral("Jo Smith"));
}

void tst_GuestDlg::anonymousGuestNamedAfterGroup()
{
    addGroup(*m_doc, QStringLiteral("Unnamed"));
    MNGuestDlgImpl dialog(m_shell->window(), m_doc);
    // A name is typed first so that ticking the box has something to clear.
    typeNames(dialog, QStringLiteral("Jo"), QString());
    dialog.guestWidget()->m_anonCheckBox->setChecked(true);
    // The names are cleared and locked.
    QVERIFY(dialog.guestWidget()->m_firstNameLineEdit->text().isEmpty());
    QVERIFY(!dialog.guestWidget()->m_firstNameLineEdit->isEnabled());
    // Without names the proposal is "Unnamed", and as that is taken it becomes "Unnamed 2". The
    // display name is built from the group name that results, not from the bare word.
    QCOMPARE(dialog.groupWidget()->m_groupNameEdit->text(), QStringLiteral("Unnamed 2"));
    QCOMPARE(dialog.guestWidget()->m_displayNameLineEdit->text(),
             QStringLiteral("Unnamed 2 guest"));
    QVERIFY(dialog.apply());
    QCOMPARE(m_doc->guests().first()->displayName(), QStringLiteral("Unnamed 2 guest"));
}

void tst_GuestDlg::insertIntoGroup()
{
    MNGroup *group = addGroup(*m_doc, QStringLiteral("Browns"));
    MNGuest *first =
            addGuest(*m_doc, QString(), QStringLiteral("Al"), QStringLiteral("Brown"), group);
    // The order of the arguments picks the mode: the group before the document inserts a guest
    // into it, while the group after the document opens Group Properties.
    MNGuestDlgImpl dialog(m_shell->window(), group, m_doc);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Insert Guest into Group[*]"));
    // Index 1 is the existing group. Its address is locked here because the insert adds a guest
    // and does not edit the group.
    QCOMPARE(dialog.groupWidget()->m_newAddGroupComboBox->currentIndex(), 1);
    QCOMPARE(dialog.groupWidget()->m_groupNameCombo->currentText(), QStringLiteral("Browns"));
    QVERIFY(!dialog.groupWidget()->m_address1Edit->isEnabled());
    typeNames(dialog, QStringLiteral("Bo"), QStringLiteral("Brown"));
    QVERIFY(dialog.apply());
    QCOMPARE(m_doc->groupCount(), 1);
    const QList<MNGuest *> members = m_doc->groupMembers(group);
    QCOMPARE(members.size(), 2);
    // The new guest goes to the end of the group, and the members already there keep their places.
    QCOMPARE(members.first(), first);
    QCOMPARE(members.last()->firstName(), QStringLiteral("Bo"));
}

// A chosen group that the plan no longer holds is refused, never a guest
// without a group.
void tst_GuestDlg::missingExistingGroupRefused()
{
    MNGroup *group = addGroup(*m_doc, QStringLiteral("Browns"));
    MNGuestDlgImpl dialog(m_shell->window(), m_doc);
    // setCurrentIndex() does not emit activated(), so the switch to an existing group is announced
    // by hand.
    dialog.groupWidget()->m_newAddGroupComboBox->setCurrentIndex(1);
    emit dialog.groupWidget()->m_newAddGroupComboBox->activated(1);
    typeNames(dialog, QStringLiteral("Bo"), QStringLiteral("Brown"));
    // The dialog took its list of names before this, so "Browns" is still chosen while the plan
    // now knows the group as "Greens". The group is looked up by its name on apply, and that
    // lookup fails.
    m_doc->renameGroup(group, QStringLiteral("Greens"));
    const QString undoBefore = undoText();
    // It starts as true so that the check below also fails if the handler does not run.
    bool applied = true;
    onModalDialog<MNGuestDlgImpl>(this, [&applied](MNGuestDlgImpl *shown) {
        applied = shown->apply();
        // A failed apply() leaves the dialog open, and without reject() the exec() below would not
        // return.
        shown->reject();
    });
    dialog.exec();
    QVERIFY(!applied);
    QCOMPARE(m_shell->messages().texts(),
             QStringList { QStringLiteral("Group 'Browns' not found.") });
    QCOMPARE(m_doc->guestCount(), 0);
    QCOMPARE(undoText(), undoBefore);
}

// Notes that look like markup are loaded as text, so OK gives them back
// unchanged.
void tst_GuestDlg::editKeepsNotesAsTyped()
{
    MNGuest *guest = addGuest(*m_doc, QString(), QStringLiteral("Al"), QStringLiteral("Brown"));
    const QString notes = QStringLiteral("<b>gate</b> a<br>b x < y > z");
    m_doc->setGuestNotes(guest, notes);
    MNGuestDlgImpl dialog(m_shell->window(), m_doc, guest);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Guest Properties[*]"));
    QVERIFY(!dialog.isModified());
    // Changing the meal gives OK something to store, so the notes have to make the trip through
    // the editor and back.
    dialog.guestWidget()->m_mealCombo->setEditText(QStringLiteral("fish"));
    QVERIFY(dialog.isModified());
    runAndPress(this, dialog, QStringLiteral("OK"));
    QCOMPARE(guest->notes(false), notes);
    QCOMPARE(guest->meal(), QStringLiteral("fish"));
    QCOMPARE(undoText(), QStringLiteral("&Undo Edit guest"));
}

void tst_GuestDlg::editDisplayNameFollowsOnlyWhenDefault()
{
    MNGuest *plain = addGuest(*m_doc, QString(), QStringLiteral("Al"), QStringLiteral("Brown"));
    // addGuest() sets the display name outright, so this puts the guest back on the default that
    // is meant to follow the names.
    m_doc->resetDisplayName(plain);
    MNGuest *own = addGuest(*m_doc, QString(), QStringLiteral("Bo"), QStringLiteral("Brown"));
    m_doc->editGuest(own, false, QStringLiteral("Uncle Bo"), QString(), QStringLiteral("Bo"),
                     QStringLiteral("Brown"), QString(), QString(), 1, 0, false, QString(),
                     MNPixmap(), false, MNGuest::RsvpAccepted, QString(), MNGuestContact(), {});
    {
        MNGuestDlgImpl dialog(m_shell->window(), m_doc, plain);
        dialog.guestWidget()->m_firstNameLineEdit->setText(QStringLiteral("Alan"));
        QVERIFY(dialog.apply());
        // The group keeps its name.
        QCOMPARE(m_doc->groupOf(plain)->name(), QStringLiteral("Brown"));
    }
    // A display name equal to the default is worked out anew when a name changes. "Uncle Bo"
    // differs from the default and counts as the user's own, so it stays although Bo becomes Bob.
    QCOMPARE(plain->displayName(), m_doc->defaultDisplayName(plain));
    QVERIFY(plain->displayName().contains(QStringLiteral("Alan")));
    {
        MNGuestDlgImpl dialog(m_shell->window(), m_doc, own);
        dialog.guestWidget()->m_firstNameLineEdit->setText(QStringLiteral("Bob"));
        QVERIFY(dialog.apply());
    }
    QCOMPARE(own->displayName(), QStringLiteral("Uncle Bo"));
    QCOMPARE(own->firstName(), QStringLiteral("Bob"));
}

// A choice typed through "<new value>" reaches the field only on apply, after
// the undo snapshot, so Undo takes it away again.
void tst_GuestDlg::newSelectionValueJoinsTheUndoStep()
{
    m_doc->setCustomFields(
            { MNCustomGuestField(MNGuestProperty::Selection, QStringLiteral("Side"),
                                 { QStringLiteral("Bride") }, QVariant(), QString(), 1.0, 0) },
            {}, false);
    MNGuest *guest = addGuest(*m_doc, QString(), QStringLiteral("Al"), QStringLiteral("Brown"));
    MNGuestDlgImpl dialog(m_shell->window(), m_doc, guest);
    auto *combo = qobject_cast<QComboBox *>(
            dialog.guestWidget()->customFieldEditor(m_doc->customField(0)));
    QVERIFY(combo);
    // The two rows are "Bride" and the "<new value>" entry after it. The guest has no choice yet,
    // hence the index -1.
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->currentIndex(), -1);

    auto *timer = new QTimer(this);
    // activated(1) below opens a modal prompt and blocks until it closes. The timer keeps ticking
    // in the prompt's own event loop, finds it there and answers it, and then stops itself. It
    // must be started before the signal is emitted.
    connect(timer, &QTimer::timeout, this, [timer] {
        auto *ask = qobject_cast<MNGetStringDlgImpl *>(QApplication::activeModalWidget());
        if (!ask)
            return;
        timer->stop();
        timer->deleteLater();
        ask->findChild<QLineEdit *>(QStringLiteral("m_stringEdit"))
                ->setText(QStringLiteral("  Groom "));
        ask->accept();
    });
    timer->start(20);
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    // The typed text is trimmed and takes the row where "<new value>" stood. So far it lives in
    // the combo box alone, and the field still has one allowed value.
    QCOMPARE(combo->itemText(1), QStringLiteral("Groom"));
    QCOMPARE(combo->currentIndex(), 1);
    QCOMPARE(m_doc->customField(0).allowedValues().size(), 1);

    QVERIFY(dialog.apply());
    QCOMPARE(m_doc->customField(0).allowedValues(),
             (QStringList { QStringLiteral("Bride"), QStringLiteral("Groom") }));
    // The guest's value is the position of the choice, not its text: 1 is "Groom" in { "Bride",
    // "Groom" }.
    QCOMPARE(guest->customValue(m_doc->customField(0)).toInt(), 1);
    m_shell->window()->findChild<QAction *>(QStringLiteral("m_editUndoAction"))->trigger();
    // The document is asked for again through the window, so the check does not lean on the
    // pointer or the guest held from before Undo.
    QCOMPARE(m_shell->window()->getDocument()->customField(0).allowedValues(),
             QStringList { QStringLiteral("Bride") });
}

void tst_GuestDlg::selectionValueOfANavigatedAwayGuest_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("typedForB");
    // The field's choices at the end, in order. A choice that was discarded must be missing, and
    // one that was saved comes before any typed for the next guest.
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<QString>("valueOfA");
    QTest::addColumn<QString>("valueOfB");
    QTest::newRow("discard, then OK")
            << "Discard" << "" << QStringList { "Bride" } << "" << "";
    QTest::newRow("discard, then another new value")
            << "Discard" << "Friend" << QStringList { "Bride", "Friend" } << "" << "Friend";
    // A value discarded for one guest can be typed again for the next, and is then stored once
    // like any new one.
    QTest::newRow("discard, then the same value")
            << "Discard" << "Groom" << QStringList { "Bride", "Groom" } << "" << "Groom";
    // "Groom" joins the field when Next saves guest A and "Friend" when OK saves guest B, so the
    // list grows in that order.
    QTest::newRow("save, then another new value")
            << "Save" << "Friend" << QStringList { "Bride", "Groom", "Friend" } << "Groom"
            << "Friend";
}

// Guest Properties: a new choice typed for one guest and left by Next with
// "Discard" is gone; with "Save" it is the field's and offered for the next.
void tst_GuestDlg::selectionValueOfANavigatedAwayGuest()
{
    QFETCH(QString, answer);
    QFETCH(QString, typedForB);
    QFETCH(QStringList, choices);
    QFETCH(QString, valueOfA);
    QFETCH(QString, valueOfB);
    // Listed away from their slots.
    m_doc->setCustomFields(
            { MNCustomGuestField(MNGuestProperty::Text, QStringLiteral("Town"), {}, QVariant(),
                                 QString(), 1.0, 1),
              MNCustomGuestField(MNGuestProperty::Selection, QStringLiteral("Side"),
                                 { QStringLiteral("Bride") }, QVariant(), QString(), 1.0, 0) },
            {}, false);
    const MNCustomGuestField side = m_doc->customField(1);
    MNGuest *b = addGuest(*m_doc, QString(), QStringLiteral("Bo"), QStringLiteral("B"));
    MNGuest *a = addGuest(*m_doc, QString(), QStringLiteral("Al"), QStringLiteral("A"));
    MNGuestDlgImpl dialog(m_shell->window(), m_doc, a);
    // The editor is looked up on each call, so the test does not hold on to a combo box from
    // before the move to another guest.
    const auto sideCombo = [&] {
        return qobject_cast<QComboBox *>(dialog.guestWidget()->customFieldEditor(side));
    };
    typeNewValue(sideCombo(), QStringLiteral("Groom"));
    // The answer has to be ready before the click, since the question about unsaved changes is
    // asked while the click is handled.
    m_shell->messages().answerWith(answer);
    dialog.findChild<QToolButton *>(QStringLiteral("m_nextButton"))->click();
    QCOMPARE(dialog.guest(), b);
    QStringList offered;
    for (int row = 0; row < sideCombo()->count(); ++row)
        offered << sideCombo()->itemText(row);
    // After "Save" the next guest is offered the first two choices, "Bride" and "Groom"; after
    // "Discard" just "Bride". The "<new value>" entry comes last in both cases.
    QCOMPARE(offered, QStringList(choices.mid(0, answer == QStringLiteral("Save") ? 2 : 1))
                              << QStringLiteral("<new value>"));
    QCOMPARE(sideCombo()->currentIndex(), -1);

    if (!typedForB.isEmpty())
        typeNewValue(sideCombo(), typedForB);
    button(&dialog, QStringLiteral("OK"))->click();
    // The field is fetched again by its id, because the copy in side still has the choices from
    // before the dialog.
    const MNCustomGuestField *stored = m_doc->customFieldById(side.id());
    QCOMPARE(stored->allowedValues(), choices);
    const auto valueText = [&](const MNGuest *guest) {
        const QVariant value = guest->customValue(*stored);
        // An unset value must be caught first: toInt() would turn it into 0, and the guest would
        // seem to have chosen "Bride".
        return value.toString().isEmpty() ? QString() : stored->allowedValues().value(value.toInt());
    };
    QCOMPARE(valueText(a), valueOfA);
    QCOMPARE(valueText(b), valueOfB);
}

void tst_GuestDlg::editGroupRenames()
{
    MNGuest *guest = addGuest(*m_doc, QString(), QStringLiteral("Al"), QStringLiteral("Brown"));
    MNGroup *group = m_doc->groupOf(guest);
    MNGuestDlgImpl dialog(m_shell->window(), m_doc, group);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Group Properties[*]"));
    // In group mode there is no guest widget, so code that uses guestWidget() has to allow for
    // null.
    QVERIFY(!dialog.guestWidget());
    dialog.groupWidget()->m_groupNameEdit->setText(QStringLiteral("The Browns"));
    dialog.groupWidget()->m_cityEdit->setText(QStringLiteral("Leeds"));
    runAndPress(this, dialog, QStringLiteral("OK"));
    QCOMPARE(group->name(), QStringLiteral("The Browns"));
    QCOMPARE(group->contact().city(), QStringLiteral("Leeds"));
    // Renaming edits the group in place, so the pointer stays good and the member is still in it.
    QCOMPARE(m_doc->groupMembers(group), QList<MNGuest *> { guest });
    QCOMPARE(undoText(), QStringLiteral("&Undo Edit group"));
}

void tst_GuestDlg::navigationButtons()
{
    MNGuest *b = addGuest(*m_doc, QString(), QStringLiteral("Bo"), QStringLiteral("B"));
    MNGuest *a = addGuest(*m_doc, QString(), QStringLiteral("Al"), QStringLiteral("A"));
    MNGuestDlgImpl dialog(m_shell->window(), m_doc, a);
    auto *first = dialog.findChild<QToolButton *>(QStringLiteral("m_firstButton"));
    auto *next = dialog.findChild<QToolButton *>(QStringLiteral("m_nextButton"));
    auto *last = dialog.findChild<QToolButton *>(QStringLiteral("m_lastButton"));
    // Guest a was added last and yet comes first, so the buttons do not follow the order of
    // adding.
    QVERIFY(!first->isEnabled());
    QVERIFY(next->isEnabled());

    // Unsaved changes: "Save" with both names emptied stays put.
    dialog.guestWidget()->m_firstNameLineEdit->clear();
    dialog.guestWidget()->m_lastNameLineEdit->clear();
    // "Save" goes through the same name check as OK. It fails here, so the dialog reports it and
    // stays on the guest instead of moving on and losing the edits.
    m_shell->messages().answerWith(QStringLiteral("Save"));
    next->click();
    QCOMPARE(dialog.guest(), a);
    QCOMPARE(m_shell->messages().texts(),
             (QStringList { QStringLiteral("Save changes?"),
                            QStringLiteral("No first name or last name supplied.") }));

    m_shell->messages().answerWith(QStringLiteral("Discard"));
    next->click();
    QCOMPARE(dialog.guest(), b);
    // Discarding drops the emptied names, and the plan keeps "Al". The next guest is loaded
    // unmodified.
    QCOMPARE(a->firstName(), QStringLiteral("Al"));
    QVERIFY(!last->isEnabled());
    QVERIFY(first->isEnabled());
    QVERIFY(!dialog.isModified());
    // Next at the last guest does nothing; it does not wrap round to the first.
    next->click();
    QCOMPARE(dialog.guest(), b);
}

void tst_GuestDlg::insertGuestCommand()
{
    QAction *insert =
            m_shell->window()->findChild<QAction *>(QStringLiteral("m_insertGuestAction"));
    QVERIFY(insert->isEnabled());
    // This text differs from anything the dialog could report, so a dialog that failed to open is
    // not taken for an empty group name.
    QString groupAtOpening = QStringLiteral("not opened");
    onModalDialog<MNGuestDlgImpl>(this, [&groupAtOpening](MNGuestDlgImpl *dialog) {
        groupAtOpening = dialog->groupWidget()->m_groupNameEdit->text();
        typeNames(*dialog, QStringLiteral("Cy"), QStringLiteral("Dunn"));
        button(dialog, QStringLiteral("Add"))->click();
    });
    insert->trigger();
    // No group name before a name is typed.
    QCOMPARE(groupAtOpening, QString());
    QCOMPARE(m_doc->guestCount(), 1);
    QCOMPARE(m_doc->guests().first()->lastName(), QStringLiteral("Dunn"));
    QCOMPARE(m_doc->groupOf(m_doc->guests().first())->name(), QStringLiteral("Dunn"));
    QCOMPARE(undoText(), QStringLiteral("&Undo Insert guest"));
}

void tst_GuestDlg::insertStartsInTheFirstName_data()
{
    QTest::addColumn<bool>("intoGroup");
    QTest::newRow("Insert > Guest") << false;
    QTest::newRow("insert into a group") << true;
}

// What the user types first, before touching the mouse, is the first name.
void tst_GuestDlg::insertStartsInTheFirstName()
{
    QFETCH(bool, intoGroup);

    MNMainWinImpl *window = m_shell->window();
    MNGroup *group = addGroup(*m_doc, QStringLiteral("Browns"));
    QString focused;
    QString typed;
    onModalDialog<MNGuestDlgImpl>(this, [&](MNGuestDlgImpl *dialog) {
        // The dialog's own focusWidget() is asked rather than the application's, which would be
        // null while the window is not active. Typing into that widget shows where the user's
        // first keys would go.
        QWidget *focus = dialog->focusWidget();
        focused = focus ? focus->objectName() : QString();
        if (focus)
            QTest::keyClicks(focus, QStringLiteral("Cy"));
        typed = dialog->guestWidget()->m_firstNameLineEdit->text();
        button(dialog, QStringLiteral("Cancel"))->click();
    });
    // Both ways of opening the dialog must start in the same field, though the second one already
    // has its group chosen.
    if (intoGroup)
        window->insertNewGuestIntoGroup(group);
    else
        window->findChild<QAction *>(QStringLiteral("m_insertGuestAction"))->trigger();
    QCOMPARE(focused, QStringLiteral("m_firstNameLineEdit"));
    QCOMPARE(typed, QStringLiteral("Cy"));
}

void tst_GuestDlg::editCommandsReachTheDialog()
{
    MNMainWinImpl *window = m_shell->window();
    MNGuest *guest = addGuest(*m_doc, QString(), QStringLiteral("Al"), QStringLiteral("Brown"));
    QVERIFY(window->isDialogAvailable(MNShellDialog::GuestProperties));
    QVERIFY(window->isDialogAvailable(MNShellDialog::GroupProperties));
    QVERIFY(window->isDialogAvailable(MNShellDialog::InsertGuestIntoGroup));

    // The handler notes which guest the dialog opened on, which proves that the window passed on
    // the right one.
    MNGuest *seen = nullptr;
    onModalDialog<MNGuestDlgImpl>(this, [&seen](MNGuestDlgImpl *dialog) {
        seen = dialog->guest();
        dialog->guestWidget()->m_lastNameLineEdit->setText(QStringLiteral("Black"));
        button(dialog, QStringLiteral("OK"))->click();
    });
    QVERIFY(window->editGuest(guest));
    QCOMPARE(seen, guest);
    QCOMPARE(guest->lastName(), QStringLiteral("Black"));

    MNGroup *group = m_doc->groupOf(guest);
    MNGroup *seenGroup = nullptr;
    onModalDialog<MNGuestDlgImpl>(this, [&seenGroup](MNGuestDlgImpl *dialog) {
        seenGroup = dialog->group();
        button(dialog, QStringLiteral("Cancel"))->click();
    });
    // The command returns true although the dialog is cancelled, so the result does not tell
    // whether anything changed.
    QVERIFY(window->editGroup(group));
    QCOMPARE(seenGroup, group);

    onModalDialog<MNGuestDlgImpl>(this, [](MNGuestDlgImpl *dialog) {
        typeNames(*dialog, QStringLiteral("Di"), QStringLiteral("Black"));
        button(dialog, QStringLiteral("Add"))->click();
    });
    QVERIFY(window->insertNewGuestIntoGroup(group));
    QCOMPARE(m_doc->groupMembers(group).size(), 2);

    // Elements of another plan are not edited.
    MNDocument other;
    MNGuest *stranger = addGuest(other, QString(), QStringLiteral("X"), QStringLiteral("Y"));
    QVERIFY(!window->editGuest(stranger));
    QVERIFY(!window->editGroup(other.groupOf(stranger)));
}

MN_TEST_MAIN(tst_GuestDlg)
#include "tst_guestdlg.moc"
