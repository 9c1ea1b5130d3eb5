// The couple, family and friends dialog: start values, the family's last
// name and group name following the first member, the proximities among the
// new guests, the checks on Add, and the member count acted on at Add.
#include "mnconfigurablewarningdlgimpl.h"
#include "mndocument.h"
#include "mngetstringdlgimpl.h"
#include "mngroup.h"
#include "mngroupwidgetimpl.h"
#include "mnguest.h"
#include "mnguestfamilydlgimpl.h"
#include "mnguestproperty.h"
#include "mnguestsscrollview.h"
#include "mnguestwidgetimpl.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnmodaldialog.h"
#include "mnnewvaluetyping.h"
#include "mnnotimerspinbox.h"
#include "mnobject.h"
#include "mnshellfixture.h"
#include "mnsignallog.h"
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
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// The index counts from 0 down the column and must be below the dialog's current guest count.
// Resize the column before asking for a member the larger count would add.
MNGuestWidgetImpl *member(const MNGuestFamilyDlgImpl &dialog, int i)
{
    return dialog.column()->members().at(i);
}

// setText() sends textChanged but not textEdited, and it clears the field's modified flag. Tests
// about what the user types therefore send key clicks to the field instead of calling this helper.
void name(const MNGuestFamilyDlgImpl &dialog, int i, const QString &first, const QString &last)
{
    member(dialog, i)->m_firstNameLineEdit->setText(first);
    member(dialog, i)->m_lastNameLineEdit->setText(last);
}

// The button is found by its exact visible text among the buttons of the dialog's button box, so a
// changed caption stops the tests here.
QPushButton *addButton(const MNGuestFamilyDlgImpl &dialog)
{
    const auto *box = dialog.findChild<QDialogButtonBox *>(QStringLiteral("m_buttonBox"));
    for (QAbstractButton *button : box->buttons()) {
        if (button->text() == QStringLiteral("Add"))
            return qobject_cast<QPushButton *>(button);
    }
    // qFatal() ends the run, so callers may click the result without a null check.
    qFatal("no Add button");
    return nullptr;
}

// The match is exact and case-sensitive, and the first guest that fits is returned. The result is
// null when there is none, so callers check it before use.
MNGuest *guestNamed(const MNDocument &doc, const QString &first)
{
    for (MNGuest *guest : doc.guests()) {
        if (guest->firstName() == first)
            return guest;
    }
    return nullptr;
}

} // namespace

// init() and cleanup() run around each test row, so every row starts with its own fixture, an
// empty warning list and the answer 0. Tests call apply() when only the outcome of Add matters,
// and go through exec(), the button or the window's action when the surrounding behaviour counts.
class tst_GuestFamilyDlg : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void coupleStartsAndFollowsLastName();
    void filledLastNameTypedOver_data();
    void filledLastNameTypedOver();
    void coupleGroupNameUnique();
    void familyProximities();
    void friendsProximities_data();
    void friendsProximities();
    void memberWithoutNameRefused();
    void duplicatesAskedOnce();
    void countChangedJustBeforeAdd();
    void anonCascades();
    void anonymousMembersFollowTheGroupName_data();
    void anonymousMembersFollowTheGroupName();
    void newSelectionValuesOfSeveralMembers_data();
    void newSelectionValuesOfSeveralMembers();
    void pageKeysStepBetweenMembers();
    void commandsOpenTheDialog_data();
    void commandsOpenTheDialog();

private:
    QString undoText() const;
    // This owns the fixture. m_doc is only borrowed from it and is for use between init() and
    // cleanup().
    std::unique_ptr<MNShellFixture> m_shell;
    MNDocument *m_doc = nullptr;
    // Texts of the configurable warnings raised during the test, in order, so both their wording
    // and their number can be compared.
    QStringList m_warnings;
    // The value the hook returns for each warning. A test sets it before the step that raises the
    // warning.
    int m_warningAnswer = 0;
};

void tst_GuestFamilyDlg::init()
{
    m_shell = std::make_unique<MNShellFixture>();
    m_doc = m_shell->document();
    m_warnings.clear();
    m_warningAnswer = 0;
    // The hook records the warning's text and replies with m_warningAnswer. The answer is read
    // when the warning comes up, so a test may still change it after init().
    setConfigurableWarningTestHook([this](MNConfigurableWarningDlgImpl &warning) {
        m_warnings << warning.messageLabel()->text();
        return m_warningAnswer;
    });
}

// The hook captured this object, so it must not stay installed once the test is over. Resetting
// the fixture then gives the next row a new start.
void tst_GuestFamilyDlg::cleanup()
{
    setConfigurableWarningTestHook(nullptr);
    m_shell.reset();
}

// The text contains the mnemonic's ampersand. With nothing to take back it is the bare "&Undo",
// otherwise the command's name follows.
QString tst_GuestFamilyDlg::undoText() const
{
    return m_shell->window()->findChild<QAction *>(QStringLiteral("m_editUndoAction"))->text();
}

void tst_GuestFamilyDlg::coupleStartsAndFollowsLastName()
{
    MNGuestFamilyDlgImpl dialog(m_shell->window(), m_doc, MNGuestFamilyDlgImpl::Couple);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Insert Couple[*]"));
    QCOMPARE(dialog.column()->numGuests(), 2);
    // focusWidget() on the dialog names the child that will get the focus once the window is
    // active, so this can be checked before show().
    QCOMPARE(dialog.focusWidget(), member(dialog, 0)->m_firstNameLineEdit);
    QCOMPARE(member(dialog, 0)->m_titleCombo->currentText(), QStringLiteral("Mr"));
    // Gender index 1 goes with Mr and 2 with Mrs; index 0 is what a family's third member starts
    // with.
    QCOMPARE(member(dialog, 0)->m_genderComboBox->currentIndex(), 1);
    QCOMPARE(member(dialog, 1)->m_titleCombo->currentText(), QStringLiteral("Mrs"));
    QCOMPARE(member(dialog, 1)->m_genderComboBox->currentIndex(), 2);
    QCOMPARE(member(dialog, 1)->m_ageComboBox->currentIndex(), 0);
    // The titles and genders filled in at the start do not count as changes.
    QVERIFY(!dialog.isModified());

    dialog.show();
    QApplication::setActiveWindow(&dialog);
    member(dialog, 0)->m_lastNameLineEdit->setFocus();
    // Typed key by key, so the second partner's last name and the group name have to keep up with
    // each letter.
    QTest::keyClicks(member(dialog, 0)->m_lastNameLineEdit, QStringLiteral("Smith"));
    QCOMPARE(member(dialog, 1)->m_lastNameLineEdit->text(), QStringLiteral("Smith"));
    QCOMPARE(dialog.groupWidget()->m_groupNameEdit->text(), QStringLiteral("Smith couple"));
    // First names set after the last name must leave the group name alone: it is still "Smith
    // couple" when the group is read back from the document.
    member(dialog, 0)->m_firstNameLineEdit->setText(QStringLiteral("Tom"));
    member(dialog, 1)->m_firstNameLineEdit->setText(QStringLiteral("Ann"));

    // Run as the window runs it: one command of the plan's history.
    onModalDialog<MNGuestFamilyDlgImpl>(
            this, [](MNGuestFamilyDlgImpl *shown) { addButton(*shown)->click(); });
    // exec() returns only when the dialog closes, so the click on Add has to be arranged before
    // this call.
    dialog.exec();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(m_doc->guestCount(), 2);
    QCOMPARE(m_doc->groupCount(), 1);
    QCOMPARE(m_doc->groupList().first()->name(), QStringLiteral("Smith couple"));
    // Two members make one pair, and partners get NextTo.
    QCOMPARE(m_doc->proximityCount(), 1);
    QCOMPARE(m_doc->proximity(m_doc->guests().at(0), m_doc->guests().at(1)), int(MNGuest::NextTo));
    QCOMPARE(undoText(), QStringLiteral("&Undo Insert couple"));
}

// The first two rows type the whole name again over the filled one. If the fill were not replaced,
// the field would hold the name twice.
void tst_GuestFamilyDlg::filledLastNameTypedOver_data()
{
    QTest::addColumn<bool>("byClick"); // else by Tab
    QTest::addColumn<bool>("end");     // End pressed before typing
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    QTest::newRow("clicked into, the name typed again")
            << true << false << "Vantongeren" << "Vantongeren";
    QTest::newRow("tabbed into, the name typed again")
            << false << false << "Vantongeren" << "Vantongeren";
    // End drops the selection and puts the cursor behind the text, so "-Smith" is added to
    // "Vantongeren" instead of replacing it.
    QTest::newRow("clicked into, End, added to")
            << true << true << "-Smith" << "Vantongeren-Smith";
}

// The second partner's last name, filled in as the first's is typed: what the
// user types into it replaces the fill unless they move into it first, and
// from then on the first partner's name no longer reaches it.
void tst_GuestFamilyDlg::filledLastNameTypedOver()
{
    QFETCH(bool, byClick);
    QFETCH(bool, end);
    QFETCH(QString, typed);
    QFETCH(QString, expected);

    MNGuestFamilyDlgImpl dialog(m_shell->window(), m_doc, MNGuestFamilyDlgImpl::Couple);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // Focus changes and their selection handling need an active window, so the test waits for it
    // before moving between fields.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QLineEdit *first = member(dialog, 0)->m_lastNameLineEdit;
    QLineEdit *second = member(dialog, 1)->m_lastNameLineEdit;
    first->setFocus();
    QTest::keyClicks(first, QStringLiteral("Vantongeren"));
    QCOMPARE(second->text(), QStringLiteral("Vantongeren"));

    if (byClick) {
        // The click lands 4 pixels from the right edge, halfway down. A plain click in a line edit
        // only places the cursor, so replacing the text afterwards depends on the dialog having
        // selected it.
        QTest::mouseClick(second, Qt::LeftButton, {},
                          QPoint(second->width() - 4, second->height() / 2));
        // Runs whatever the click has posted before the first key arrives.
        QCoreApplication::processEvents();
    } else {
        // The focus reason matters: QLineEdit selects its whole text when focus comes by Tab, but
        // not for a plain setFocus().
        second->setFocus(Qt::TabFocusReason);
    }
    QVERIFY(second->hasFocus());
    if (end)
        QTest::keyClick(second, Qt::Key_End);
    QTest::keyClicks(second, typed);
    QCOMPARE(second->text(), expected);

    first->setFocus();
    // The first name changes wherever the letter lands, and the second field must keep its own
    // text.
    QTest::keyClicks(first, QStringLiteral("s"));
    QCOMPARE(second->text(), expected);
}

void tst_GuestFamilyDlg::coupleGroupNameUnique()
{
    // An existing group already has the name the dialog would give, which forces the number 2 onto
    // the new one.
    m_doc->addGroup(newObjectId(), MNGroupContact(), QStringLiteral("Smith couple"), QString());
    MNGuestFamilyDlgImpl dialog(m_shell->window(), m_doc, MNGuestFamilyDlgImpl::Couple);
    name(dialog, 0, QStringLiteral("Tom"), QStringLiteral("Smith"));
    QCOMPARE(dialog.groupWidget()->m_groupNameEdit->text(), QStringLiteral("Smith couple 2"));
    // Once typed by the user, the group name stays.
    dialog.groupWidget()->m_groupNameEdit->setModified(true);
    name(dialog, 0, QStringLiteral("Tom"), QStringLiteral("Jones"));
    QCOMPARE(dialog.groupWidget()->m_groupNameEdit->text(), QStringLiteral("Smith couple 2"));
}

// Checks the start values of a child, index 2, and the pairs made for two parents and two
// children.
void tst_GuestFamilyDlg::familyProximities()
{
    MNGuestFamilyDlgImpl dialog(m_shell->window(), m_doc, MNGuestFamilyDlgImpl::Family);
    QCOMPARE(dialog.column()->numGuests(), 4);
    QCOMPARE(member(dialog, 2)->m_ageComboBox->currentIndex(), 1);
    QCOMPARE(member(dialog, 2)->m_genderComboBox->currentIndex(), 0);
    QVERIFY(member(dialog, 2)->m_titleCombo->currentText().isEmpty());
    const QStringList firsts = { QStringLiteral("Tom"), QStringLiteral("Ann"), QStringLiteral("Cy"),
                                 QStringLiteral("Di") };
    for (int i = 0; i < 4; ++i)
        name(dialog, i, firsts.at(i), QStringLiteral("Lee"));
    // apply() does the work of Add without running the dialog, and returns true when the members
    // were added.
    QVERIFY(dialog.apply());
    const QList<MNGuest *> g = m_doc->guests();
    QCOMPARE(g.size(), 4);
    // The partners, 0 and 1, sit next to each other; parent to child and child to child are only
    // near.
    QCOMPARE(m_doc->proximity(g[0], g[1]), int(MNGuest::NextTo));
    QCOMPARE(m_doc->proximity(g[0], g[2]), int(MNGuest::NearTo));
    QCOMPARE(m_doc->proximity(g[1], g[3]), int(MNGuest::NearTo));
    QCOMPARE(m_doc->proximity(g[2], g[3]), int(MNGuest::NearTo));
    // Each member is paired with each other one: 4 * 3 / 2 = 6.
    QCOMPARE(m_doc->proximityCount(), 6);
    QCOMPARE(m_doc->groupList().first()->name(), QStringLiteral("Lee family"));
}

// Five friends make 5 * 4 / 2 = 10 pairs. At the neutral level no proximity is stored, so the
// count is 0.
void tst_GuestFamilyDlg::friendsProximities_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("pairs");
    QTest::newRow("near") << int(MNGuest::NearTo) << 10;
    QTest::newRow("neutral") << int(MNGuest::Neutral) << 0;
}

void tst_GuestFamilyDlg::friendsProximities()
{
    QFETCH(int, level);
    QFETCH(int, pairs);
    // The level is set before the dialog is made, so the test holds whether it is read on opening
    // or at Add.
    m_shell->settings()->setGroupProximity(level);
    MNGuestFamilyDlgImpl dialog(m_shell->window(), m_doc, MNGuestFamilyDlgImpl::Friends);
    dialog.countBox()->setValue(5);
    // Called directly to skip the short wait after a count change. The new members must exist
    // before the loop below names them.
    dialog.numGuestsChanged();
    QCOMPARE(dialog.column()->numGuests(), 5);
    for (int i = 0; i < 5; ++i)
        name(dialog, i, QStringLiteral("F%1").arg(i), QString());
    // The log is made after the dialog is filled in, so it holds only what Add sends.
    MNSignalLog log(m_doc);
    QVERIFY(dialog.apply());
    QCOMPARE(m_doc->guestCount(), 5);
    QCOMPARE(m_doc->proximityCount(), pairs);
    // The panes hear of the pairs once, not once per pair.
    QCOMPARE(log.count("eventEditAffinity"), 0);
    QCOMPARE(log.count("eventBulkEditAffinities"), pairs ? 1 : 0);
}

void tst_GuestFamilyDlg::memberWithoutNameRefused()
{
    MNGuestFamilyDlgImpl dialog(m_shell->window(), m_doc, MNGuestFamilyDlgImpl::Family);
    dialog.countBox()->setValue(3);
    dialog.numGuestsChanged();
    name(dialog, 0, QStringLiteral("Tom"), QStringLiteral("Lee"));
    // The second member has no name either but is anonymous, so the refusal must pass over it and
    // report the third.
    member(dialog, 1)->m_anonCheckBox->setChecked(true);
    // Anon runs down the column; the third member gets only a title.
    member(dialog, 2)->m_anonCheckBox->setChecked(false);
    // A title alone does not count as a name.
    member(dialog, 2)->m_titleCombo->setEditText(QStringLiteral("Dr"));
    QVERIFY(!dialog.apply());
    // The message counts guests from 1, so index 2 is guest 3. The button's caption follows the
    // bar.
    QCOMPARE(m_shell->messages().withButtons(),
             QStringList { QStringLiteral("No first name or last name supplied for guest 3.|OK") });
    // The refusal comes before anything is stored: no guest, no group and no step to undo.
    QCOMPARE(m_doc->guestCount(), 0);
    QCOMPARE(m_doc->groupCount(), 0);
    QCOMPARE(undoText(), QStringLiteral("&Undo"));
}

void tst_GuestFamilyDlg::duplicatesAskedOnce()
{
    m_doc->addGuest(newObjectId(), false, QStringLiteral("x"), QString(), QStringLiteral("Tom"),
                    QStringLiteral("Lee"), QString(), QString(), 1, 0, false, QString(), MNPixmap(),
                    false, MNGuest::RsvpAccepted, QString(), MNGuestContact(), {}, nullptr, false);
    m_doc->addGuest(newObjectId(), false, QStringLiteral("y"), QString(), QStringLiteral("Ann"),
                    QStringLiteral("Lee"), QString(), QString(), 2, 0, false, QString(), MNPixmap(),
                    false, MNGuest::RsvpAccepted, QString(), MNGuestContact(), {}, nullptr, false);
    // With this answer to the duplicate question, apply() returns false and adds nobody.
    m_warningAnswer = 1;
    MNGuestFamilyDlgImpl dialog(m_shell->window(), m_doc, MNGuestFamilyDlgImpl::Friends);
    name(dialog, 0, QStringLiteral("Tom"), QStringLiteral("Lee"));
    // Lower case on purpose: "ann lee" still matches the stored "Ann Lee", while the question
    // quotes the name as it was typed here.
    name(dialog, 1, QStringLiteral("ann"), QStringLiteral("lee"));
    QVERIFY(!dialog.apply());
    // The list has a single entry, so both duplicates were put into one question.
    QCOMPARE(m_warnings,
             QStringList {
                     QStringLiteral("Add guest(s) with duplicate name(s): Tom Lee,ann lee?") });
    QCOMPARE(m_doc->guestCount(), 2);
}

// Add pressed before the count's short wait is over acts on the new count.
void tst_GuestFamilyDlg::countChangedJustBeforeAdd()
{
    MNGuestFamilyDlgImpl dialog(m_shell->window(), m_doc, MNGuestFamilyDlgImpl::Friends);
    name(dialog, 0, QStringLiteral("A"), QString());
    name(dialog, 1, QStringLiteral("B"), QString());
    dialog.countBox()->setValue(1);
    // The column still has both members because the wait is running and numGuestsChanged() has not
    // been called. apply() must take up the 1 itself, which leaves B out.
    QCOMPARE(dialog.column()->numGuests(), 2);
    QVERIFY(dialog.apply());
    QCOMPARE(m_doc->guestCount(), 1);
}

void tst_GuestFamilyDlg::anonCascades()
{
    MNGuestFamilyDlgImpl dialog(m_shell->window(), m_doc, MNGuestFamilyDlgImpl::Family);
    name(dialog, 0, QStringLiteral("Tom"), QStringLiteral("Lee"));
    // The last member is named too, so the loop can show that ticking Anon clears names already
    // entered further down.
    name(dialog, 3, QStringLiteral("Di"), QStringLiteral("Lee"));
    member(dialog, 0)->m_anonCheckBox->setChecked(true);
    for (int i = 0; i < 4; ++i) {
        QVERIFY(member(dialog, i)->m_anonCheckBox->isChecked());
        QVERIFY(member(dialog, i)->m_firstNameLineEdit->text().isEmpty());
        QCOMPARE(member(dialog, i)->m_displayNameLineEdit->text(),
                 QStringLiteral("Unnamed family guest"));
    }
    // With the first member's name gone, the group falls back to its unnamed form.
    QCOMPARE(dialog.groupWidget()->m_groupNameEdit->text(), QStringLiteral("Unnamed family"));
    QVERIFY(dialog.apply());
    QCOMPARE(m_doc->guestCount(), 4);
}

// firstAnon is the 0-based index of the first member marked Anon. The family starts at 2, which
// leaves the second parent as a named guest.
void tst_GuestFamilyDlg::anonymousMembersFollowTheGroupName_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("firstAnon");
    QTest::addColumn<QString>("group");
    QTest::newRow("couple") << int(MNGuestFamilyDlgImpl::Couple) << 1 << "Smith couple";
    QTest::newRow("family") << int(MNGuestFamilyDlgImpl::Family) << 2 << "Smith family";
    QTest::newRow("friends") << int(MNGuestFamilyDlgImpl::Friends) << 1 << "Smith group";
}

// Members marked Anon before the first member is named take the group name
// that name gives, as typed.
void tst_GuestFamilyDlg::anonymousMembersFollowTheGroupName()
{
    QFETCH(int, kind);
    QFETCH(int, firstAnon);
    QFETCH(QString, group);
    MNGuestFamilyDlgImpl dialog(m_shell->window(), m_doc, kind);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    const int count = dialog.column()->numGuests();
    member(dialog, firstAnon)->m_anonCheckBox->click();
    // One click is enough for the rest: the tick runs down to the last member.
    QVERIFY(member(dialog, count - 1)->m_anonCheckBox->isChecked());

    member(dialog, 0)->m_lastNameLineEdit->setFocus();
    QTest::keyClicks(member(dialog, 0)->m_lastNameLineEdit, QStringLiteral("Smith"));
    QCOMPARE(dialog.groupWidget()->m_groupNameEdit->text(), group);
    const QString anonName = MNGuest::anonymousNameForGroup(group);
    // The expected text comes from the same function the program offers, so this makes sure it
    // really depends on the group name.
    QVERIFY(anonName.contains(group));
    for (int i = firstAnon; i < count; ++i)
        QCOMPARE(member(dialog, i)->m_displayNameLineEdit->text(), anonName);

    // The first member's first name alone, then the last name again.
    QTest::keyClick(member(dialog, 0)->m_lastNameLineEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(member(dialog, 0)->m_lastNameLineEdit, Qt::Key_Delete);
    member(dialog, 0)->m_firstNameLineEdit->setFocus();
    QTest::keyClicks(member(dialog, 0)->m_firstNameLineEdit, QStringLiteral("Jo"));
    // For the couple, "Smith couple" becomes "Jo couple": the first name stands in while the last
    // name is empty.
    const QString byFirst = QString(group).replace(QStringLiteral("Smith"), QStringLiteral("Jo"));
    QCOMPARE(dialog.groupWidget()->m_groupNameEdit->text(), byFirst);
    for (int i = firstAnon; i < count; ++i)
        QCOMPARE(member(dialog, i)->m_displayNameLineEdit->text(),
                 MNGuest::anonymousNameForGroup(byFirst));

    // Only the family row enters this loop, for index 1. That member is not anonymous, so without
    // a name Add would be refused.
    for (int i = 1; i < firstAnon; ++i)
        member(dialog, i)->m_firstNameLineEdit->setText(QStringLiteral("Di"));
    addButton(dialog)->click();
    QCOMPARE(m_doc->guestCount(), count);
    int anonymous = 0;
    for (const MNGuest *guest : m_doc->guests()) {
        if (guest->isAnon()) {
            ++anonymous;
            QCOMPARE(guest->displayName(), MNGuest::anonymousNameForGroup(byFirst));
        }
    }
    // For example, the family has 4 - 2 = 2 anonymous guests, and the couple 2 - 1 = 1.
    QCOMPARE(anonymous, count - firstAnon);
}

// The choices start with the existing "None"; new values follow in the order the members first
// typed them. An empty string means the member is given no value.
void tst_GuestFamilyDlg::newSelectionValuesOfSeveralMembers_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("choices");
    QTest::newRow("two different") << QStringList { "Vegan", "Halal" }
                                   << QStringList { "None", "Vegan", "Halal" };
    QTest::newRow("the same twice") << QStringList { "Vegan", "Vegan" }
                                    << QStringList { "None", "Vegan" };
    QTest::newRow("an existing one typed") << QStringList { "Vegan", "None" }
                                           << QStringList { "None", "Vegan" };
    QTest::newRow("three, one repeated") << QStringList { "Vegan", "Halal", "Vegan" }
                                         << QStringList { "None", "Vegan", "Halal" };
    QTest::newRow("second member only") << QStringList { "", "Halal", "Kosher" }
                                        << QStringList { "None", "Halal", "Kosher" };
}

// Each member keeps the value it was given, however many members typed a new
// one before it; a value typed twice is one choice.
void tst_GuestFamilyDlg::newSelectionValuesOfSeveralMembers()
{
    QFETCH(QStringList, typed);
    QFETCH(QStringList, choices);
    // Listed away from their slots.
    m_doc->setCustomFields(
            { MNCustomGuestField(MNGuestProperty::Text, QStringLiteral("Town"), {}, QVariant(),
                                 QString(), 1.0, 1),
              MNCustomGuestField(MNGuestProperty::Selection, QStringLiteral("Diet"),
                                 { QStringLiteral("None") }, QVariant(), QString(), 1.0, 0) },
            {}, false);
    MNGuestFamilyDlgImpl dialog(m_shell->window(), m_doc, MNGuestFamilyDlgImpl::Friends);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.countBox()->setValue(int(typed.size()));
    // Here the count's wait is left to run out, so the check is repeated until the column has the
    // new size.
    QTRY_COMPARE(dialog.column()->numGuests(), int(typed.size()));
    // customField() goes by place in the list, so 1 is Diet although its slot is 0. Using a slot
    // as a list place would swap the two fields. These are copies from before Add, so later
    // lookups go by id.
    const MNCustomGuestField diet = m_doc->customField(1);
    const MNCustomGuestField town = m_doc->customField(0);
    for (int i = 0; i < typed.size(); ++i) {
        name(dialog, i, QStringLiteral("G%1").arg(i), QStringLiteral("Ray"));
        auto *edit = qobject_cast<QLineEdit *>(member(dialog, i)->customFieldEditor(town));
        QTest::keyClicks(edit, QStringLiteral("Town%1").arg(i));
        if (!typed.at(i).isEmpty())
            typeNewValue(qobject_cast<QComboBox *>(member(dialog, i)->customFieldEditor(diet)),
                         typed.at(i));
    }
    addButton(dialog)->click();
    QCOMPARE(m_doc->guestCount(), typed.size());
    // Looked up again after Add, because the copy taken earlier still has only "None".
    const MNCustomGuestField *stored = m_doc->customFieldById(diet.id());
    QCOMPARE(stored->allowedValues(), choices);
    for (int i = 0; i < typed.size(); ++i) {
        const MNGuest *guest = guestNamed(*m_doc, QStringLiteral("G%1").arg(i));
        QVERIFY(guest);
        // A selection is stored as an index into the allowed values. With Vegan typed twice both
        // guests hold 1; with Vegan and Halal they hold 1 and 2.
        const QVariant value = guest->customValue(*stored);
        if (typed.at(i).isEmpty())
            QVERIFY2(value.toString().isEmpty(), qPrintable(value.toString()));
        else
            QCOMPARE(stored->allowedValues().value(value.toInt()), typed.at(i));
        // Shows that the text went to its own field and was not mixed up with the diet.
        QCOMPARE(guest->customValue(*m_doc->customFieldById(town.id())).toString(),
                 QStringLiteral("Town%1").arg(i));
    }
    // One step takes the guests and the new choices back.
    m_shell->window()->findChild<QAction *>(QStringLiteral("m_editUndoAction"))->trigger();
    // The document is asked from the window again after the undo; m_doc and stored are not used
    // past this point.
    MNDocument *doc = m_shell->window()->getDocument();
    QCOMPARE(doc->guestCount(), 0);
    QCOMPARE(doc->customFieldById(diet.id())->allowedValues(), QStringList { "None" });
}

void tst_GuestFamilyDlg::pageKeysStepBetweenMembers()
{
    MNGuestFamilyDlgImpl dialog(m_shell->window(), m_doc, MNGuestFamilyDlgImpl::Family);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    member(dialog, 1)->m_mealCombo->setFocus();
    QTest::keyClick(&dialog, Qt::Key_PageDown);
    // Page Down leaves from any field and lands on the next member's Anon box.
    QCOMPARE(QApplication::focusWidget(), member(dialog, 2)->m_anonCheckBox);
    QTest::keyClick(&dialog, Qt::Key_PageUp);
    // Page Up goes to the previous member's e-mail field, not back to the meal field the test
    // started from.
    QCOMPARE(QApplication::focusWidget(), member(dialog, 1)->m_emailEdit);
    member(dialog, 0)->m_firstNameLineEdit->setFocus();
    QTest::keyClick(&dialog, Qt::Key_PageUp);
    // There is no member before the first, so the focus stays where it was.
    QCOMPARE(QApplication::focusWidget(), member(dialog, 0)->m_firstNameLineEdit);
}

void tst_GuestFamilyDlg::commandsOpenTheDialog_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("guests");
    QTest::addColumn<QString>("undo");
    QTest::newRow("couple") << "m_insertGuestCoupleAction" << 2 << "&Undo Insert couple";
    QTest::newRow("family") << "m_insertFamilyGuestAction" << 4 << "&Undo Insert family";
    QTest::newRow("friends") << "m_insertFriendsAction" << 2 << "&Undo Insert friends";
}

// Goes through the window's own actions. What the timer finds in the open dialog is kept in locals
// and compared only after the command has returned.
void tst_GuestFamilyDlg::commandsOpenTheDialog()
{
    QFETCH(QString, action);
    QFETCH(int, guests);
    QFETCH(QString, undo);
    QAction *command = m_shell->window()->findChild<QAction *>(action);
    QVERIFY(command->isEnabled());
    QString groupAtOpening = QStringLiteral("not opened");
    QStringList membersCut;
    QPoint firstMemberAt;
    // trigger() blocks while the modal dialog is open, so the timer has to be running before it.
    // It fires every 20 ms until the active modal widget is the expected dialog.
    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [&, timer] {
        auto *dialog = qobject_cast<MNGuestFamilyDlgImpl *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped first, so it cannot fire again while the dialog is being filled in.
        // deleteLater() is used because this runs inside the timer's own signal.
        timer->stop();
        timer->deleteLater();
        groupAtOpening = dialog->groupWidget()->m_groupNameEdit->text();
        // The first two members are shown whole, without scrolling.
        const QWidget *viewport = dialog->column()->viewport();
        // Cut-off members are noted as text rather than checked on the spot: a failing QCOMPARE in
        // here would leave only the lambda, with the dialog still open and trigger() waiting.
        for (int i = 0; i < 2; ++i) {
            // Mapped to the viewport, so the position takes scrolling into account and can be held
            // against the visible area.
            const QRect shown(member(*dialog, i)->mapTo(viewport, QPoint(0, 0)),
                              member(*dialog, i)->size());
            if (!viewport->rect().contains(shown))
                membersCut << QStringLiteral("member %1 at %2,%3 %4x%5 in %6 high")
                                      .arg(i)
                                      .arg(shown.x())
                                      .arg(shown.y())
                                      .arg(shown.width())
                                      .arg(shown.height())
                                      .arg(viewport->height());
        }
        firstMemberAt = member(*dialog, 0)->pos();
        // Every member needs a name, or accept() would be refused and the dialog would stay open.
        for (int i = 0; i < dialog->column()->numGuests(); ++i)
            name(*dialog, i, QStringLiteral("G%1").arg(i), QStringLiteral("Ray"));
        dialog->accept();
    });
    timer->start(20);
    command->trigger();
    QCOMPARE(m_doc->guestCount(), guests);
    QCOMPARE(undoText(), undo);
    // No group name before a name is typed.
    QCOMPARE(groupAtOpening, QString());
    QCOMPARE(membersCut, QStringList());
    // The first member starts 5 pixels in from the left and the top of its parent.
    QCOMPARE(firstMemberAt, QPoint(5, 5));
}

MN_TEST_MAIN(tst_GuestFamilyDlg)
#include "tst_guestfamilydlg.moc"
