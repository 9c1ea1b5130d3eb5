// Editing one property of many guests: the Edit Guest Property dialog with
// its "<<varies>>" start that is never stored, the Guest Property menu's
// entries and Custom submenu, and the Change Group dialog.
#include "mnchangegroupdlgimpl.h"
#include "mndocument.h"
#include "mnfixedpoint.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnmainwinimpl.h"
#include "mnmultieditguestproperties.h"
#include "mnmultieditguestpropertiesdlgimpl.h"
#include "mnpanetabs.h"
#include "mnpixmap.h"
#include "mnplanbuilder.h"
#include "mnshellfixture.h"
#include "mnundostack.h"
#include "mntestmain.h"

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QHash>
#include <QPointer>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>
#include <QPlainTextEdit>

#include <memory>
#include <utility>

// Drives the editing of one property for several guests through the real dialogs and menus, then
// reads the outcome from the guests, the undo text and the messages the shell collected. Each test
// gets its own shell and document, and fills the plan through guests() or MNPlanBuilder. Dialog
// tests construct the dialog for a property, change one of its controls and call accept directly,
// without running the dialog. Menu tests go through MNMultiEditGuestProperties, where an action
// maps to a property and a value, and applying that pair to guests makes the edit.
class tst_MultiEdit : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void rsvpVariesUntilChosen();
    void mixedFlagsMustBeDecided();
    void markerIsNeverStored();
    void numberVariesStartsFromMostCommon();
    void spinBoxStartsFromFirstOfEquals_data();
    void spinBoxStartsFromFirstOfEquals();
    void labelOfManyGuests();
    void fixedEntriesRecorded_data();
    void fixedEntriesRecorded();
    void menuEntries();
    void emptyMealEntryClearsInOneStep();
    void customSubmenuFollowsFields();
    void imageEntryKeepsItsPictureThroughABackup_data();
    void imageEntryKeepsItsPictureThroughABackup();
    void changeGroupOffers();

private:
    QString undoText() const;
    QList<MNGuest *> guests(int n);

    std::unique_ptr<MNShellFixture> m_shell;
    // Borrowed from m_shell and valid only while the shell lives.
    MNDocument *m_doc = nullptr;
};

void tst_MultiEdit::init()
{
    m_shell = std::make_unique<MNShellFixture>();
    m_doc = m_shell->document();
}

void tst_MultiEdit::cleanup()
{
    // Cleared before the shell goes, so the pointer never outlives the document it names.
    m_doc = nullptr;
    m_shell.reset();
}

// The action's text names the step that undo would take back, so the tests read from it which
// command was recorded last.
QString tst_MultiEdit::undoText() const
{
    return m_shell->window()->findChild<QAction *>(QStringLiteral("m_editUndoAction"))->text();
}

// Names run from "G1 X" upwards in the order of the returned list, so at(0) is G1. The checks on
// names and labels rely on this.
QList<MNGuest *> tst_MultiEdit::guests(int n)
{
    QList<MNGuest *> list;
    for (int i = 0; i < n; ++i)
        list << MNPlanBuilder(*m_doc).guest(QStringLiteral("G%1").arg(i + 1), "X").add();
    return list;
}

void tst_MultiEdit::rsvpVariesUntilChosen()
{
    const QList<MNGuest *> three = guests(3);
    // Two accept and one declines, so there is no shared value for the dialog to start from.
    three.at(0)->setRsvp(MNGuest::RsvpAccepted);
    three.at(1)->setRsvp(MNGuest::RsvpAccepted);
    three.at(2)->setRsvp(MNGuest::RsvpDeclined);
    MNMultiEditGuestPropertiesDlgImpl dialog(m_shell->window(), m_doc, three,
                                             MNGuestProperty::RsvpId);
    QVERIFY(!dialog.m_comboBox->isHidden());
    QCOMPARE(dialog.m_comboBox->currentText(), QString("<<varies>>"));
    QCOMPARE(dialog.m_comboBox->count(), 7);

    // Accepting with the marker still shown gives a message and leaves the dialog unaccepted.
    dialog.accept();
    QCOMPARE(m_shell->messages().texts(), QStringList { "This is not an acceptable value." });
    QVERIFY(dialog.result() != QDialog::Accepted);

    // Looked up by the stored RSVP value, not by row, so the test does not depend on the order of
    // the entries.
    dialog.m_comboBox->setCurrentIndex(dialog.m_comboBox->findData(5));
    QCOMPARE(dialog.m_comboBox->currentText(), MNGuest::rsvpName(5));
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    for (const MNGuest *guest : three)
        QCOMPARE(guest->rsvp(), 5);
    QCOMPARE(undoText(), QString("&Undo Edit guest property"));

    // The same value again changes nothing and leaves no step.
    m_shell->window()->editUndo();
    m_shell->window()->editRedo();
    const QString before = undoText();
    // The guests are taken from the plan again instead of from three, so the test does not rely on
    // the old pointers still being current after undo and redo.
    MNMultiEditGuestPropertiesDlgImpl again(m_shell->window(), m_doc, m_doc->guestList(),
                                            MNGuestProperty::RsvpId);
    again.accept();
    QCOMPARE(again.result(), int(QDialog::Accepted));
    QCOMPARE(undoText(), before);
}

void tst_MultiEdit::mixedFlagsMustBeDecided()
{
    const QList<MNGuest *> two = guests(2);
    // Only the first guest becomes VIP, which makes the flags differ; the third state of the box
    // stands for that mix.
    m_doc->setGuestsProperty({ two.at(0) }, MNGuestProperty::VipId, true);
    MNMultiEditGuestPropertiesDlgImpl dialog(m_shell->window(), m_doc, two, MNGuestProperty::VipId);
    QCOMPARE(dialog.m_checkBox->checkState(), Qt::PartiallyChecked);
    // The undecided box has a message of its own, unlike the marker texts of the other controls.
    dialog.accept();
    QCOMPARE(m_shell->messages().texts(),
             QStringList { "The checkbox must either be checked or unchecked." });
    dialog.m_checkBox->setCheckState(Qt::Checked);
    // The same dialog is accepted again: a refusal leaves it usable once the value is decided.
    dialog.accept();
    QVERIFY(two.at(1)->isVip());

    // Shared flags start decided.
    MNMultiEditGuestPropertiesDlgImpl same(m_shell->window(), m_doc, two, MNGuestProperty::VipId);
    QCOMPARE(same.m_checkBox->checkState(), Qt::Checked);
}

void tst_MultiEdit::markerIsNeverStored()
{
    const QList<MNGuest *> two = guests(2);
    two.at(0)->setMeal("Fish");
    two.at(1)->setMeal("Beef");

    // An editable combo: edited, then the marker chosen back.
    MNMultiEditGuestPropertiesDlgImpl meal(m_shell->window(), m_doc, two, MNGuestProperty::MealId);
    QVERIFY(meal.m_comboBox->isEditable());
    // The edit makes the dialog count as modified. The refusal further down therefore has to come
    // from the marker itself and not from a lack of changes.
    meal.m_comboBox->setEditText("Vegan");
    QVERIFY(meal.isModified());
    // The marker is the last entry of this combo.
    meal.m_comboBox->setCurrentIndex(meal.m_comboBox->count() - 1);
    QCOMPARE(meal.m_comboBox->currentText(), QString("<<varies>>"));
    meal.accept();
    QVERIFY(meal.result() != QDialog::Accepted);
    QCOMPARE(two.at(0)->meal(), QString("Fish"));

    // A line edit: the marker typed back after an edit.
    MNMultiEditGuestPropertiesDlgImpl first(m_shell->window(), m_doc, two,
                                            MNGuestProperty::FirstNameId);
    QCOMPARE(first.m_lineEdit->text(), QString("<<varies>>"));
    // Sends key events, as a user does. setText on the next line emits textChanged but not
    // textEdited, so alone it would not pass for typing.
    QTest::keyClicks(first.m_lineEdit, "x");
    first.m_lineEdit->setText("<<varies>>");
    QVERIFY(first.isModified());
    first.accept();
    QVERIFY(first.result() != QDialog::Accepted);
    QCOMPARE(two.at(0)->firstName(), QString("G1"));
    // One message from each of the two dialogs; neither refusal is silent.
    QCOMPARE(m_shell->messages().texts(),
             (QStringList { "This is not an acceptable value.",
                            "This is not an acceptable value." }));
}

void tst_MultiEdit::numberVariesStartsFromMostCommon()
{
    m_doc->setCustomFields(
            { MNCustomGuestField(MNGuestProperty::Number, "Points", {}, 0, QString(), 1.0, 0) }, {},
            false);
    const QList<MNGuest *> three = guests(3);
    setGuestCustomValues(three.at(0), m_doc->customFields(), { 3 });
    setGuestCustomValues(three.at(1), m_doc->customFields(), { 3 });
    setGuestCustomValues(three.at(2), m_doc->customFields(), { 5 });
    // The 0 is the index of the custom field: the constructor takes it in the place where the
    // other tests pass a built-in property's id.
    MNMultiEditGuestPropertiesDlgImpl dialog(m_shell->window(), m_doc, three, 0);
    QCOMPARE(dialog.m_intSpinBox->text(), QString("<<varies>>"));
    // The step leaves the marker and lands on 3, held by two guests against one with 5. It does
    // not add one to it, so the value is neither 4 nor 6.
    dialog.m_intSpinBox->stepUp();
    QCOMPARE(dialog.m_intSpinBox->value(), 3);
    dialog.accept();
    // This guest held 5 before, so the 3 shows that the accepted value reaches guests that
    // differed.
    QCOMPARE(three.at(2)->customValue(m_doc->customField(0)).toInt(), 3);
}

// In each row at least two values are equally frequent, so the count alone cannot settle the
// start. The tie goes to the value whose text sorts first, whatever the order of the guests.
void tst_MultiEdit::spinBoxStartsFromFirstOfEquals_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<double>("start");

    const int number = MNGuestProperty::Number;
    const int currency = MNGuestProperty::Currency;
    QTest::newRow("number, the later first") << number << QList<double> { 5, 3 } << 3.0;
    // Text order, not number order: "10" sorts before "9".
    QTest::newRow("number, text order") << number << QList<double> { 9, 10 } << 10.0;
    // 7 and 4 occur twice each and 4 sorts first. The 1 would sort before both but occurs only
    // once, so frequency is weighed before text.
    QTest::newRow("number, two pairs") << number << QList<double> { 7, 4, 7, 4, 1 } << 4.0;
    QTest::newRow("currency, the later first") << currency << QList<double> { 2.5, 1.25 } << 1.25;
}

void tst_MultiEdit::spinBoxStartsFromFirstOfEquals()
{
    QFETCH(int, type);
    QFETCH(QList<double>, values);
    QFETCH(double, start);
    m_doc->setCustomFields({ MNCustomGuestField(type, "Points", {}, 0, QString(), 1.0, 0) }, {},
                           false);
    const QList<MNGuest *> all = guests(int(values.size()));
    for (int i = 0; i < values.size(); ++i) {
        const double value = values.at(i);
        // Guest i gets value i, in the form its type uses: a plain int for Number and a
        // MNFixedPoint variant for Currency.
        setGuestCustomValues(all.at(i), m_doc->customFields(),
                             { type == MNGuestProperty::Number
                                       ? QVariant(int(value))
                                       : MNFixedPoint::fromDouble(value).toVariant() });
    }
    MNMultiEditGuestPropertiesDlgImpl dialog(m_shell->window(), m_doc, all, 0);
    // The first step of the arrows leaves the marker for the most common value.
    if (type == MNGuestProperty::Number) {
        QCOMPARE(dialog.m_intSpinBox->text(), QString("<<varies>>"));
        dialog.m_intSpinBox->stepUp();
        QCOMPARE(dialog.m_intSpinBox->value(), int(start));
    } else {
        QCOMPARE(dialog.m_doubleSpinBox->text(), QString("<<varies>>"));
        dialog.m_doubleSpinBox->stepUp();
        // QCOMPARE allows for tiny rounding differences between doubles, so the amount need not
        // match to the last bit.
        QCOMPARE(dialog.m_doubleSpinBox->value(), start);
    }
}

void tst_MultiEdit::labelOfManyGuests()
{
    const QList<MNGuest *> twelve = guests(12);
    MNMultiEditGuestPropertiesDlgImpl dialog(m_shell->window(), m_doc, twelve,
                                             MNGuestProperty::NotesId);
    const QStringList lines = dialog.m_guestsLabel->text().split('\n');
    QCOMPARE(lines.first(), QString("12 guests selected:"));
    // Twelve guests give only eleven lines, the heading and ten more, so a long selection does not
    // stretch the dialog.
    QCOMPARE(lines.size(), 11);
    QCOMPARE(lines.at(9), QString("G9 X"));
    QVERIFY(!dialog.m_textEdit->isHidden());
}

// Each row names an action by its object name and gives the property and value it must stand for.
// The e-mail row expects the text "..." where the others have a value to set.
void tst_MultiEdit::fixedEntriesRecorded_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("property");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("arrived") << "m_editRSVPArrivedAction" << int(MNGuestProperty::RsvpId)
                             << QVariant(5);
    QTest::newRow("sent") << "m_editRSVPSentAction" << int(MNGuestProperty::RsvpId) << QVariant(2);
    QTest::newRow("child") << "m_editAgeChildAction" << int(MNGuestProperty::AgeId) << QVariant(1);
    QTest::newRow("not VIP") << "m_editVIPNoAction" << int(MNGuestProperty::VipId)
                             << QVariant(false);
    QTest::newRow("e-mail") << "m_editGuestEmailAction" << int(MNGuestProperty::EmailId)
                            << QVariant("...");
}

void tst_MultiEdit::fixedEntriesRecorded()
{
    QFETCH(QString, action);
    QFETCH(int, property);
    QFETCH(QVariant, value);
    MNMultiEditGuestProperties *menus = m_shell->window()->multiEditGuestProperties();
    // No menu is opened or rebuilt first, so these entries must already be known once the window
    // exists. The action is only looked up, not triggered.
    const auto recorded = menus->actionValue(m_shell->window()->findChild<QAction *>(action));
    QCOMPARE(recorded.first, property);
    QCOMPARE(recorded.second, value);
}

void tst_MultiEdit::menuEntries()
{
    MNMultiEditGuestProperties *menus = m_shell->window()->multiEditGuestProperties();
    QVERIFY(menus);
    auto *title = m_shell->window()->findChild<QMenu *>("m_editTitleMenu");
    QStringList twelve;
    for (const char *t :
         { "Mr", "Mrs", "Dr", "...", "", "Ms", "Prof", "Sir", "Dame", "Rev", "Lord", "Lady" })
        twelve << t;
    menus->updateMenu(title, MNGuestProperty::TitleId, twelve);
    QStringList shown;
    for (QAction *action : title->actions())
        shown << action->text();
    QCOMPARE(shown,
             (QStringList { "&Dame", "&Dr", "&Mr", "&Mrs", "&Ms", "&Prof", "&Rev", "&Sir",
                            "<none>", "..." }));
    // The entry that clears the title says so, and clears it.
    QCOMPARE(menus->actionValue(title->actions().at(8)).second.toString(), QString());
    // The shown text is "&Mr", with a mnemonic; the value behind it must be free of the ampersand.
    QCOMPARE(menus->actionValue(title->actions().at(2)).second.toString(), QString("Mr"));
    // Rebuilding forgets the old entries. A new entry may take a freed one's
    // address, so the old one is watched, not looked for by address.
    QPointer<QAction> old = title->actions().first();
    menus->updateMenu(title, MNGuestProperty::TitleId, { "Mr" });
    QCOMPARE(title->actions().size(), 3);
    // QPointer turns null when its object is destroyed, so this also requires the old action to be
    // deleted at once and not at some later turn of the event loop.
    QVERIFY(old.isNull());
}

void tst_MultiEdit::emptyMealEntryClearsInOneStep()
{
    const QList<MNGuest *> three = guests(3);
    three.at(0)->setMeal("Fish");
    three.at(1)->setMeal("Beef");
    // The plan as built stands for one just opened: the meals are in it.
    MNUndoStack::of(m_doc)->reset();
    MNMultiEditGuestProperties *menus = m_shell->window()->multiEditGuestProperties();
    auto *meal = m_shell->window()->findChild<QMenu *>("m_editMealMenu");
    // The menu is never opened here, so it is filled by hand before its entries are searched.
    menus->updateMealMenu();
    QAction *empty = nullptr;
    // Found by its text, as its position depends on how many meals come before it.
    for (QAction *action : meal->actions()) {
        if (action->text() == "<none>")
            empty = action;
    }
    QVERIFY(empty);
    const auto recorded = menus->actionValue(empty);
    // Applies the recorded pair directly to the three guests, without a selection or a click on
    // the entry.
    menus->applyValue(three, recorded.first, recorded.second);
    for (const MNGuest *guest : three)
        QVERIFY(guest->meal().isEmpty());
    QCOMPARE(undoText(), QString("&Undo Edit guest property"));
    m_shell->window()->editUndo();
    // A single undo brings back both meals, so the edit of all three guests was one step. The
    // guests are read from the plan again, not through the earlier pointers.
    QCOMPARE(m_doc->guestList().at(0)->meal(), QString("Fish"));
    QCOMPARE(m_doc->guestList().at(1)->meal(), QString("Beef"));
}

void tst_MultiEdit::customSubmenuFollowsFields()
{
    MNMultiEditGuestProperties *menus = m_shell->window()->multiEditGuestProperties();
    auto *property = m_shell->window()->findChild<QMenu *>("m_editGuestPropertyMenu");
    QVERIFY(!menus->customMenu());
    MNCustomGuestField team(MNGuestProperty::Selection, "Team", { "Red", "Blue", "Green" }, 0,
                            QString(), 1.0, 0);
    MNCustomGuestField amount(MNGuestProperty::Currency, "Gift", {}, 0.0, QString(), 1.0, 1);
    // Setting the fields is enough to build the submenu; no update call is made in between.
    m_doc->setCustomFields({ team, amount }, {}, false);
    QVERIFY(menus->customMenu());
    QCOMPARE(property->actions().last(), menus->customMenu()->menuAction());
    const QList<QAction *> entries = menus->customMenu()->actions();
    QCOMPARE(entries.size(), 2);
    QStringList teamEntries;
    // A Selection field opens a submenu with one entry per choice, in the field's own order and
    // not sorted, then "...".
    for (QAction *action : entries.at(0)->menu()->actions())
        teamEntries << action->text();
    QCOMPARE(teamEntries, (QStringList { "Red", "Blue", "Green", "..." }));
    // The entry holds the position of the choice, not its text: "Blue" is second, hence 1.
    QCOMPARE(menus->actionValue(entries.at(0)->menu()->actions().at(1)).second.toInt(), 1);
    // A Currency field has no choices to list, so it gets a plain entry.
    QCOMPARE(entries.at(1)->text(), QString("&Gift..."));

    // Without fields the submenu goes away, and the actions held in entries must not be used after
    // this call.
    m_doc->setCustomFields({}, {}, false);
    QVERIFY(!menus->customMenu());
}

void tst_MultiEdit::imageEntryKeepsItsPictureThroughABackup_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("annGets"); // "" for no picture of her own
    QTest::addColumn<QString>("bobGets");

    QTest::newRow("a default picture") << "Adult" << "Adult" << "Adult";
    QTest::newRow("the picture the backup dropped") << "Zebra" << "Zebra" << "Zebra";
    // "Woman" is what Ann, a female adult, shows without a picture of her own, so none is stored
    // for her. For Bob it is not the default, so he does get it.
    QTest::newRow("one guest's own default") << "Woman" << "" << "Woman";
}

// Edit > Guest Property > Image: an automatic backup written while the
// submenu is open drops the plan's unused picture; the entry chosen next still
// gives the picture it shows.
void tst_MultiEdit::imageEntryKeepsItsPictureThroughABackup()
{
    QFETCH(QString, entry);
    QFETCH(QString, annGets);
    QFETCH(QString, bobGets);

    MNMainWinImpl *window = m_shell->window();
    MNPlanBuilder plan(*m_doc);
    MNGuest *ann = plan.guest("Ann", "Lee").gender(MNGuest::Female).add();
    MNGuest *bob = plan.guest("Bob", "Ray").gender(MNGuest::Male).add();
    QPixmap blue(8, 8);
    blue.fill(Qt::blue);
    const MNPixmap zebra(blue, QStringLiteral("Zebra"), QString());
    // The picture joins the plan's collection but no guest holds it, which is the state in which a
    // backup drops it.
    m_doc->addGuestPicture(zebra);
    // Sent by hand so that whatever listens to the document takes up the guests and the picture
    // before the views are used.
    emit m_doc->eventRefresh();
    emit m_doc->eventModified();

    MNLeftTab *left = window->getLeftPane();
    left->setCurrentPage(left->getGuestsPane());
    MNGuestsListView *list = left->getGuestsView();
    // The menu entry acts on a selection, so both guests are selected and their list is made the
    // active view before the menu opens.
    list->selectObjects({ ann, bob }, {}, {}, true);
    window->setActiveView(list);

    auto *images = window->findChild<QMenu *>(QStringLiteral("m_editGuestImageMenu"));
    QVERIFY(images);
    // popup shows the menu and returns at once, unlike exec, so the test can go on while the menu
    // is open.
    images->popup(QPoint(0, 0));
    QAction *chosen = nullptr;
    for (QAction *action : images->actions()) {
        if (action->text() == entry)
            chosen = action;
    }
    QVERIFY(chosen);
    // The backup runs between finding the entry and choosing it, so the action has to carry on
    // with a picture the plan no longer keeps.
    window->autoSave();
    // The backup dropped the picture no guest shows.
    QVERIFY(m_doc->guestPictures().isEmpty());
    chosen->trigger();
    images->close();

    // Turns the labels of the data rows into pictures. "Adult" is the default for an undefined
    // gender, so it is neither Ann's nor Bob's own default.
    const QHash<QString, MNPixmap> pictures {
        { "Adult", MNGuest::defaultPicture(MNGuest::GenderUndefined, MNGuest::Adult) },
        { "Woman", MNGuest::defaultPicture(MNGuest::Female, MNGuest::Adult) },
        { "Zebra", zebra },
    };
    using Expected = std::pair<MNGuest *, QString>;
    // Naming the pair type lets the braced list have one element type, which the loop needs.
    for (const auto &[guest, expected] : { Expected(ann, annGets), Expected(bob, bobGets) }) {
        if (expected.isEmpty()) {
            QCOMPARE(guest->picture(), nullptr);
        } else {
            // Checked first because a failed QVERIFY2 returns from the test, so the lines below
            // never dereference a null picture.
            QVERIFY2(guest->picture(), qPrintable(guest->firstName()));
            QVERIFY2(pixmapsMatch(*guest->picture(), pictures.value(expected), false),
                     qPrintable(guest->firstName() + QLatin1Char(' ')
                                + guest->picture()->name()));
        }
    }
    QCOMPARE(undoText(), QString("&Undo Edit guest property"));
}

void tst_MultiEdit::changeGroupOffers()
{
    MNPlanBuilder plan(*m_doc);
    MNGroup *g10 = plan.group("Group 10");
    MNGroup *alpha = plan.group("Alpha");
    MNGroup *g2 = plan.group("Group 2");
    MNGroup *beta = plan.group("Beta");
    MNGuest *ann = plan.guest("Ann", "A").group(alpha).add();
    MNGuest *bob = plan.guest("Bob", "B").group(beta).add();

    MNChangeGroupDlgImpl dialog(m_shell->window(), m_doc, { ann, bob });
    // Four groups exist, but Alpha and Beta each hold one of the chosen guests, so only the other
    // two are offered.
    QCOMPARE(dialog.m_groupBox->count(), 2);
    // The numbers in the names are ordered by value: 2 comes before 10, although "Group 10" was
    // made first and would also win a plain text sort.
    QCOMPARE(dialog.m_groupBox->item(0)->text(), QString("Group 2"));
    QCOMPARE(dialog.m_groupBox->item(1)->text(), QString("Group 10"));
    dialog.m_groupBox->setCurrentRow(1);
    dialog.accept();
    QCOMPARE(m_doc->groupOf(ann), g10);
    QCOMPARE(m_doc->groupOf(bob), g10);

    MNGuest *cy = plan.guest("Cy", "C").group(g2).add();
    MNGuest *di = plan.guest("Di", "D").group(alpha).add();
    MNGuest *ed = plan.guest("Ed", "E").group(beta).add();
    // Ann is now in Group 10, Cy in Group 2, Di in Alpha and Ed in Beta. Each group holds one of
    // the chosen guests, so none is left to offer.
    MNChangeGroupDlgImpl none(m_shell->window(), m_doc, { ann, cy, di, ed });
    // The one row is the notice, not a group. The list and the OK button are disabled so that it
    // cannot be picked or accepted as a target.
    QCOMPARE(none.m_groupBox->count(), 1);
    QCOMPARE(none.m_groupBox->item(0)->text(),
             QString("No group available to move the guest(s) to"));
    QVERIFY(!none.m_groupBox->isEnabled());
    QVERIFY(!none.m_buttonBox->button(QDialogButtonBox::Ok)->isEnabled());
}

// The class with Q_OBJECT is defined in this source file and not in a header, so its moc output
// has to be included at the end.
MN_TEST_MAIN(tst_MultiEdit)
#include "tst_multiedit.moc"
