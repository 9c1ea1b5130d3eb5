// The custom fields dialog and its grid: deleting renumbers every guest's
// values as one undo step, new indexes never reuse a deleted one, the checks
// run before anything is applied or accepted, and weightings and wide Number
// defaults survive an OK.
#include "mncheckindetailsdlgimpl.h"
#include "mncustomfieldsdlgimpl.h"
#include "mntestsupport.h"
#include "mncustomfieldstable.h"
#include "mndocument.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnmainwinimpl.h"
#include "mnmodaldialog.h"
#include "mnplanbuilder.h"
#include "mnshellfixture.h"
#include "mnstationerydocument.h"
#include "mntextlistedit.h"
#include "mnundostack.h"
#include "mntestmain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QToolButton>
#include <QLineEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {

// Puts the index first and fills in the common defaults. The allowed values stay empty, so the
// tests build Selection fields with the constructor instead.
MNCustomGuestField field(int index, const QString &name, int type = MNGuestProperty::Text,
                         const QVariant &defaultValue = QVariant(), double weighting = 1.0)
{
    return MNCustomGuestField(type, name, {}, defaultValue, QString(), weighting, index);
}

// Clearing first leaves one row selected even in a selection mode where rows add up, so a delete
// that follows acts on that row alone.
void selectRow(QTableWidget *table, int row)
{
    table->clearSelection();
    table->selectRow(row);
}

} // namespace

// The tests set fields and guests straight on the plan, open the dialog on it, edit cells and
// compare the plan after accept(). Grid columns used here: 1 name, 2 type, 3 allowed values, 4
// default value, 5 notes. Rows count from 0 in the code but from 1 in messages.
class tst_CustomFieldsDlg : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void deletingRenumbersAsOneUndoStep();
    void newIndexesNeverReuseDeletedOnes();
    void refusedListChangesNothing_data();
    void refusedListChangesNothing();
    void failedImportValuesAreNotAccepted();
    void longNameIsCut();
    void unchangedOkTakesNoStep();
    void weightingAndWideDefaultsSurvive();
    void typeAndSelectionEditors();
    void cutSelectionListKeepsValuesInside_data();
    void cutSelectionListKeepsValuesInside();
    void stationeryNameCollisionWarned();
    void colourSpotsFollowTheEditInOneUndoStep_data();
    void colourSpotsFollowTheEditInOneUndoStep();
    void longListsLeaveNotesInSight();
    void namesFollowTheFieldInOneUndoStep_data();
    void namesFollowTheFieldInOneUndoStep();

private:
    QString undoText() const;

    // Supplies the main window, the plan and the recorded messages, whose answers a test sets
    // before the dialog asks.
    std::unique_ptr<MNShellFixture> m_shell;
    // Borrowed from the fixture and valid only as long as it is; cleanup() clears it before the
    // fixture goes.
    MNDocument *m_doc = nullptr;
};

void tst_CustomFieldsDlg::init()
{
    m_shell = std::make_unique<MNShellFixture>();
    m_doc = m_shell->document();
}

void tst_CustomFieldsDlg::cleanup()
{
    m_doc = nullptr;
    m_shell.reset();
}

// The Undo action's text names the step it would take back. Comparing it before and after an edit
// shows whether a step was added.
QString tst_CustomFieldsDlg::undoText() const
{
    return m_shell->window()->findChild<QAction *>(QStringLiteral("m_editUndoAction"))->text();
}

// Deleting B from A, B, C moves C from index 2 to 1, and Ann's values a, b, c have to become a, c.
// If the values were not moved along, C would read "b".
void tst_CustomFieldsDlg::deletingRenumbersAsOneUndoStep()
{
    m_doc->setCustomFields({ field(0, "A"), field(1, "B"), field(2, "C") }, {}, false);
    MNGuest *ann =
            MNPlanBuilder(*m_doc).guest("Ann", "Smith").customValues({ "a", "b", "c" }).add();
    markPlanSaved(m_doc);

    MNCustomFieldsDlgImpl dialog(m_shell->window(), m_doc, true);
    MNCustomFieldsTable *table = dialog.table();
    // The middle row is deleted on purpose: with the last one gone no field would need a new
    // index.
    selectRow(table, 1);
    table->del();
    dialog.accept();

    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(m_doc->customFields().size(), 2);
    // Ids match positions again after accepting, with no gap where B was.
    QCOMPARE(m_doc->customField(0).id(), 0);
    QCOMPARE(m_doc->customField(1).id(), 1);
    QCOMPARE(m_doc->customField(1).name(), QString("C"));
    QCOMPARE(MNCustomValueSlots::of(*ann), (QList<QVariant> { "a", "c" }));
    QCOMPARE(undoText(), QString("&Undo Edit custom fields"));

    m_shell->window()->editUndo();
    // The guest is fetched again after the undo, so the test does not depend on the old pointer
    // outliving it.
    ann = m_doc->guestList().first();
    QCOMPARE(m_doc->customFields().size(), 3);
    QCOMPARE(m_doc->customField(1).name(), QString("B"));
    QCOMPARE(MNCustomValueSlots::of(*ann), (QList<QVariant> { "a", "b", "c" }));
}

// While the dialog is open an index identifies a field, so it must not pass from a deleted row to
// a new one. Fields 0 and 1 gain 2 and 3; row 2 is deleted, and the next row gets 4 although 2 is
// free.
void tst_CustomFieldsDlg::newIndexesNeverReuseDeletedOnes()
{
    m_doc->setCustomFields({ field(0, "A"), field(1, "B") }, {}, false);
    MNCustomFieldsDlgImpl dialog(m_shell->window(), m_doc, true);
    MNCustomFieldsTable *table = dialog.table();
    dialog.add();
    dialog.add();
    QCOMPARE(table->fieldIndex(2), 2);
    QCOMPARE(table->fieldIndex(3), 3);
    selectRow(table, 2);
    table->del();
    dialog.add();
    QCOMPARE(table->fieldIndex(table->rowCount() - 1), 4);

    // Only the remaining new fields reach the guests, each with its default.
    MNGuest *ann = MNPlanBuilder(*m_doc).guest("Ann", "Smith").customValues({ "a", "b" }).add();
    // OK refuses empty and clashing names, so both new rows are given names of their own.
    table->item(2, 1)->setText("C");
    table->item(3, 1)->setText("D");
    dialog.accept();
    QCOMPARE(m_doc->customFields().size(), 4);
    QCOMPARE(MNCustomValueSlots::of(*ann).size(), 4);
    // The rows hold indexes 0, 1, 3 and 4 in the grid; accepting closes the gap, and the last one
    // becomes id 3 in the plan.
    QCOMPARE(m_doc->customField(3).id(), 3);
}

// Each row changes one name of the list Diet, Drink. Row 1 in the grid is reported as row 2, and
// the clash is quoted as 'Diet', the first field's spelling, not as the typed "DIET".
void tst_CustomFieldsDlg::refusedListChangesNothing_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("no name") << 1 << ""
                             << "The custom field in row 2 must have a name.";
    QTest::newRow("built-in") << 0 << "gender"
                              << "The custom field 'gender' in row 1 has the same name as a "
                                 "built-in property.";
    QTest::newRow("clash") << 1 << "DIET"
                           << "Two or more custom fields have the same name 'Diet' (custom field "
                              "names are not case sensitive).";
}

void tst_CustomFieldsDlg::refusedListChangesNothing()
{
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(QString, message);
    m_doc->setCustomFields({ field(0, "Diet"), field(1, "Drink") }, {}, false);
    const QString undoBefore = undoText();

    MNCustomFieldsDlgImpl dialog(m_shell->window(), m_doc, true);
    dialog.table()->item(row, 1)->setText(name);
    dialog.accept();

    // The whole list is compared, so a second message for the same mistake would fail too.
    QCOMPARE(m_shell->messages().texts(), QStringList { message });
    QVERIFY(dialog.result() != QDialog::Accepted);
    QCOMPARE(m_doc->customField(0).name(), QString("Diet"));
    QCOMPARE(m_doc->customField(1).name(), QString("Drink"));
    // The same undo text as before the dialog shows that the refused edit left no step behind.
    QCOMPARE(undoText(), undoBefore);
}

// The first dialog gets a value over the length limit and must leave Red and Blue alone; the
// second gets a valid one, which lands after the existing values.
void tst_CustomFieldsDlg::failedImportValuesAreNotAccepted()
{
    // The import appends values without marking the grid modified: the
    // checks still run before the dialog may count as accepted.
    MNCustomGuestField team(MNGuestProperty::Selection, "Team", { "Red", "Blue" }, 0, QString(),
                            1.0, 0);
    m_doc->setCustomFields({ team }, {}, false);
    MNCustomFieldsDlgImpl dialog(m_shell->window(), m_doc, false);
    // One character over the limit of 30.
    dialog.appendAllowedValues("Team", { QString(31, 'x') });
    // Guards the premise: if appending marked the grid as modified, the test would no longer reach
    // the case it is meant for.
    QVERIFY(!dialog.table()->isModified());
    dialog.accept();

    QCOMPARE(m_shell->messages().texts(),
             QStringList { "Allowed selection values must not be longer than 30 characters at row "
                           "1." });
    QVERIFY(dialog.result() != QDialog::Accepted);
    QCOMPARE(m_doc->customField(0).allowedValues(), (QStringList { "Red", "Blue" }));

    // A second dialog is needed because the first one's grid still holds the refused value.
    MNCustomFieldsDlgImpl accepted(m_shell->window(), m_doc, false);
    accepted.appendAllowedValues("Team", { "Green" });
    accepted.accept();
    QCOMPARE(accepted.result(), int(QDialog::Accepted));
    QCOMPARE(m_doc->customField(0).allowedValues(), (QStringList { "Red", "Blue", "Green" }));
}

// The typed text has 28 characters: two leading spaces, 25 letters and digits, one trailing space.
// Trimming comes first and leaves 25, of which 20 are kept. Cutting first would spend two of the
// 20 on spaces. The check runs when the cell changes, so the message appears without an OK.
void tst_CustomFieldsDlg::longNameIsCut()
{
    MNCustomFieldsDlgImpl dialog(m_shell->window(), m_doc, true);
    dialog.add();
    dialog.table()->item(0, 1)->setText("  " + QString("abcdefghij").repeated(2) + "12345 ");
    QCOMPARE(dialog.table()->item(0, 1)->text(), QString("abcdefghij").repeated(2));
    QCOMPARE(m_shell->messages().texts(),
             QStringList { "The maximum length of custom field name is 20 characters." });
}

// Accepting an untouched grid must count as accepted and still leave the plan alone. The Number
// field with default 7 is there so that a value read back from its editor also compares as
// unchanged.
void tst_CustomFieldsDlg::unchangedOkTakesNoStep()
{
    m_doc->setCustomFields({ field(0, "Diet"), field(1, "Points", MNGuestProperty::Number, 7) }, {},
                           false);
    // With the set-up marked as saved, needsSaving() can turn true only through the dialog.
    markPlanSaved(m_doc);
    const QString undoBefore = undoText();
    MNCustomFieldsDlgImpl dialog(m_shell->window(), m_doc, true);
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(undoText(), undoBefore);
    QVERIFY(!m_doc->needsSaving());
}

// The test leaves the weighting and the Number defaults untouched, and they have to come through
// the grid unharmed. A QSpinBox with its standard range of 0 to 99 would turn 500 into 99 and -3
// into 0.
void tst_CustomFieldsDlg::weightingAndWideDefaultsSurvive()
{
    MNCustomGuestField vegan = field(0, "Vegan", MNGuestProperty::YesNo, false, 2.5);
    m_doc->setCustomFields({ vegan, field(1, "Big", MNGuestProperty::Number, 500),
                             field(2, "Low", MNGuestProperty::Number, -3) },
                           {}, false);
    MNCustomFieldsDlgImpl dialog(m_shell->window(), m_doc, true);
    QCOMPARE(dialog.table()->defaultValue(1).toInt(), 500);
    QCOMPARE(dialog.table()->defaultValue(2).toInt(), -3);
    // A real change, so that accepting applies the whole list to the plan; an unchanged one would
    // prove nothing about what the grid writes back.
    dialog.table()->item(0, 1)->setText("Vegetarian");
    dialog.accept();

    QCOMPARE(m_doc->customField(0).name(), QString("Vegetarian"));
    QCOMPARE(m_doc->customField(0).weighting(), 2.5);
    QCOMPARE(m_doc->customField(1).defaultValue().toInt(), 500);
    QCOMPARE(m_doc->customField(2).defaultValue().toInt(), -3);
}

// Follows one dialog through a new row's type changes, an edit of an existing Selection, a
// cancelled OK and a confirmed one.
void tst_CustomFieldsDlg::typeAndSelectionEditors()
{
    MNCustomGuestField team(MNGuestProperty::Selection, "Team", { "Red", "Blue", "Green" }, 1,
                            QString(), 1.0, 0);
    m_doc->setCustomFields({ team }, {}, false);
    // A Selection value is a position in the allowed values: 2 stands for Green here, and the
    // field's default 1 for Blue.
    MNPlanBuilder(*m_doc).guest("Ann", "Smith").customValues({ 2 }).add();
    MNCustomFieldsDlgImpl dialog(m_shell->window(), m_doc, true);
    MNCustomFieldsTable *table = dialog.table();
    // An existing field has no type editor, so its type cannot be switched under the guests'
    // values.
    QVERIFY(!table->cellWidget(0, 2));

    // A new row turned into a Selection gets the stock values; its own edits
    // never count as changed selections.
    dialog.add();
    auto *type = qobject_cast<QComboBox *>(table->cellWidget(1, 2));
    QVERIFY(type);
    // The combo's entries are in the order of the type constants, so the constant serves as index.
    type->setCurrentIndex(MNGuestProperty::Selection);
    QCOMPARE(table->allowedValues(1), (QStringList { "Option1", "Option2" }));
    QCOMPARE(table->defaultValue(1).toInt(), 0);
    auto *newList = qobject_cast<MNTextListEdit *>(table->cellWidget(1, 3));
    newList->setText("Option1,Option2,Option3");
    // The signal is sent by hand to tell the grid about the new text the way an edit by the user
    // would.
    emit newList->textEdited(newList->text());
    QVERIFY(!table->selectionsChanged());
    // Leaving Selection swaps the default's editor for a spin box starting at 0; the three options
    // typed before must not linger as a default.
    type->setCurrentIndex(MNGuestProperty::Number);
    auto *spin = qobject_cast<QSpinBox *>(table->cellWidget(1, 4));
    QVERIFY(spin);
    QCOMPARE(spin->value(), 0);

    // An existing field's values appended to: the default stays, the change counts.
    auto *list = qobject_cast<MNTextListEdit *>(table->cellWidget(0, 3));
    list->setText("Red,Blue,Green,Pink");
    emit list->textEdited(list->text());
    // Appending moves no position, so 1 still means Blue.
    QCOMPARE(table->defaultValue(0).toInt(), 1);
    QVERIFY(table->selectionsChanged());

    // The plan has guests, so OK asks first; Cancel leaves everything as it was.
    table->item(1, 1)->setText("Score");
    // Set before accept(), because the question is asked and answered inside that call.
    m_shell->messages().answerWith("Cancel");
    dialog.accept();
    QVERIFY(dialog.result() != QDialog::Accepted);
    QCOMPARE(m_shell->messages().texts().size(), 1);
    QVERIFY(m_shell->messages().texts().first().startsWith(
            "You have changed the allowed selections for one or more selection properties."));
    // The new row has not reached the plan either, not just the changed selection.
    QCOMPARE(m_doc->customFields().size(), 1);

    // The same dialog is accepted again with its edits still in the grid, so Cancel must not have
    // discarded them.
    m_shell->messages().answerWith("Continue");
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(m_doc->customField(0).allowedValues(),
             (QStringList { "Red", "Blue", "Green", "Pink" }));
    QCOMPARE(m_doc->customField(1).name(), QString("Score"));
    // Ann keeps 2, still Green, and the new Number field gives her its default of 0.
    QCOMPARE(MNCustomValueSlots::of(*m_doc->guestList().first()), (QList<QVariant> { 2, 0 }));
}

void tst_CustomFieldsDlg::cutSelectionListKeepsValuesInside_data()
{
    QTest::addColumn<int>("held");
    QTest::addColumn<QString>("values");
    QTest::addColumn<int>("guestAfter");
    QTest::addColumn<int>("defaultAfter");

    // Four values; the guest's value and the default both on position held.
    // A guest past the end takes the last value, a default past it the first.
    QTest::newRow("cut to 2, on the 3rd") << 2 << "Red,Blue" << 1 << 0;
    // Position 1 is the last one left after a cut to two, so guest and default both stay. This is
    // the edge where nothing may move; in the row before, position 2 is gone and they part ways,
    // the guest to Blue and the default to Red.
    QTest::newRow("cut to 2, on the 2nd") << 1 << "Red,Blue" << 1 << 1;
    QTest::newRow("cut to 3, on the 4th") << 3 << "Red,Blue,Green" << 2 << 0;
    // The same edge for a cut to three: position 2 is the last one left.
    QTest::newRow("cut to 3, on the 3rd") << 2 << "Red,Blue,Green" << 2 << 2;
}

// The default is corrected in the grid as soon as the list is edited; the guest's value changes in
// the plan on accepting. Both are checked, the default twice.
void tst_CustomFieldsDlg::cutSelectionListKeepsValuesInside()
{
    QFETCH(int, held);
    QFETCH(QString, values);
    QFETCH(int, guestAfter);
    QFETCH(int, defaultAfter);
    MNCustomGuestField team(MNGuestProperty::Selection, "Team", { "Red", "Blue", "Green", "Pink" },
                            held, QString(), 1.0, 0);
    m_doc->setCustomFields({ team }, {}, false);
    MNGuest *ann = MNPlanBuilder(*m_doc).guest("Ann", "Smith").customValues({ held }).add();

    MNCustomFieldsDlgImpl dialog(m_shell->window(), m_doc, true);
    MNCustomFieldsTable *table = dialog.table();
    QCOMPARE(table->defaultValue(0).toInt(), held);
    auto *list = qobject_cast<MNTextListEdit *>(table->cellWidget(0, 3));
    list->setText(values);
    emit list->textEdited(list->text());
    QCOMPARE(table->defaultValue(0).toInt(), defaultAfter);
    // Shortening the list of a plan with guests raises the question about changed selections,
    // which has to be answered for the dialog to be accepted.
    m_shell->messages().answerWith("Continue");
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    const QStringList allowed = values.split(',');
    QCOMPARE(m_doc->customField(0).allowedValues(), allowed);
    QCOMPARE(m_doc->customField(0).defaultValue().toInt(), defaultAfter);
    ann = m_doc->guestList().first();
    QCOMPARE(ann->customValue(m_doc->customField(0)).toInt(), guestAfter);
    // Read as text as well, which would go wrong if the position pointed past the shortened list.
    QCOMPARE(m_doc->customValueText(ann, m_doc->customField(0), false), allowed.at(guestAfter));
}


// A name whose stationery field is a built-in one is pointed out once, when
// it is given; Cancel keeps the dialog open and the plan as it was.
void tst_CustomFieldsDlg::stationeryNameCollisionWarned()
{
    m_doc->setCustomFields({ field(0, "Diet"), field(1, "Drink") }, {}, false);
    const QString warning = "The custom field 'Table X' cannot be used on stationery: its field "
                            "name is taken by the built-in fields. Rename it to use it on "
                            "stationery.\nDo you wish to continue?";
    {
        m_shell->messages().answerWith("Cancel");
        MNCustomFieldsDlgImpl dialog(m_shell->window(), m_doc, true);
        dialog.table()->item(1, 1)->setText("Table X");
        dialog.accept();
        QCOMPARE(m_shell->messages().texts(), QStringList { warning });
        QVERIFY(dialog.result() != QDialog::Accepted);
        QCOMPARE(m_doc->customField(1).name(), QString("Drink"));
    }
    // Forgets the first warning, so the exact comparison in the next block counts only its own.
    m_shell->messages().clear();
    {
        m_shell->messages().answerWith("Continue");
        MNCustomFieldsDlgImpl dialog(m_shell->window(), m_doc, true);
        dialog.table()->item(1, 1)->setText("Table X");
        dialog.accept();
        QCOMPARE(m_shell->messages().texts(), QStringList { warning });
        QCOMPARE(m_doc->customField(1).name(), QString("Table X"));
    }
    m_shell->messages().clear();
    {
        // The plan now holds a field called Table X. Renaming the other field must not bring its
        // warning back, since that name was not given in this dialog.
        MNCustomFieldsDlgImpl dialog(m_shell->window(), m_doc, true);
        dialog.table()->item(0, 1)->setText("Meals");
        dialog.accept();
        QVERIFY(m_shell->messages().texts().isEmpty());
    }
}

namespace {

// The field names of the design's colour spots, frontmost first.
QStringList colourSpotFields(const MNDocument &document)
{
    QStringList names;
    // Keeps the order of items(). The type is checked before the static_cast, since other kinds of
    // item have no field name to read.
    for (const MNStationeryDrawingItem *item : document.stationeryDocument().items()) {
        if (item->type() == MNStationeryDrawingItem::ColourSpot)
            names << static_cast<const MNStationeryColourSpotDrawingItem *>(item)->fieldName();
    }
    return names;
}

} // namespace

void tst_CustomFieldsDlg::colourSpotsFollowTheEditInOneUndoStep_data()
{
    // The names are typed into the rows first, then deleteRow is deleted; -1 deletes nothing. The
    // Meal spot belongs to no field and must come through each edit unchanged.
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("deleteRow");
    QTest::addColumn<QStringList>("spots");
    // Spots frontmost first: Meal, Drink, Diet.
    QTest::newRow("renamed") << QStringList { "Food", "Drink" } << -1
                             << QStringList { "Meal", "Drink", "Food" };
    QTest::newRow("deleted") << QStringList { "Diet", "Drink" } << 1
                             << QStringList { "Meal", "Diet" };
    // Swapping shows whether the renames are applied together. One after the other, Diet to Drink
    // and then Drink to Diet would leave both spots on Diet.
    QTest::newRow("swapped") << QStringList { "Drink", "Diet" } << -1
                             << QStringList { "Meal", "Diet", "Drink" };
    QTest::newRow("renamed and other deleted") << QStringList { "Food", "Drink" } << 1
                                               << QStringList { "Meal", "Food" };
}

// Accepting the dialog renames the colour spots of renamed fields and
// deletes those of deleted fields; one undo brings fields and spots back.
void tst_CustomFieldsDlg::colourSpotsFollowTheEditInOneUndoStep()
{
    QFETCH(QStringList, names);
    QFETCH(int, deleteRow);
    QFETCH(QStringList, spots);

    m_doc->setCustomFields({ field(0, "Diet"), field(1, "Drink") }, {}, false);
    MNPlanBuilder(*m_doc).guest("Ann", "Smith").customValues({ "veg", "tea" }).add();
    MNStationeryDocument &design = m_doc->stationeryDocument();
    // Each new spot lies in front of the earlier ones, so adding Diet, Drink, Meal gives Meal,
    // Drink, Diet from the front.
    design.addColourSpot(1, 1)->setFieldName("Diet");
    design.addColourSpot(2, 2)->setFieldName("Drink");
    design.addColourSpot(3, 3)->setFieldName("Meal");
    // The plan as built stands for one just opened: the spots are in it.
    MNUndoStack::of(m_doc)->reset();
    const QStringList before { "Meal", "Drink", "Diet" };
    QCOMPARE(colourSpotFields(*m_doc), before);
    // Taken after the history is reset, so it is the text a single undo has to bring back.
    const QString undoBefore = undoText();

    MNCustomFieldsDlgImpl dialog(m_shell->window(), m_doc, true);
    MNCustomFieldsTable *table = dialog.table();
    // A swap passes through two rows with the same name. That is allowed while typing; names are
    // compared when the dialog is accepted.
    for (int row = 0; row < names.size(); ++row)
        table->item(row, 1)->setText(names.at(row));
    if (deleteRow >= 0) {
        selectRow(table, deleteRow);
        table->del();
    }
    // Run as the window runs it: one command of the plan's history.
    onModalDialog<MNCustomFieldsDlgImpl>(this,
                                         [](MNCustomFieldsDlgImpl *shown) { shown->accept(); });
    // Blocks until the dialog closes, so the callback that accepts it has to be set up beforehand.
    dialog.exec();

    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(colourSpotFields(*m_doc), spots);
    QCOMPARE(undoText(), QString("&Undo Edit custom fields"));

    m_shell->window()->editUndo();
    QCOMPARE(colourSpotFields(*m_doc), before);
    QCOMPARE(m_doc->customField(1).name(), QString("Drink"));
    // Back at the earlier text after one undo: fields and spots shared a step. With two steps,
    // another would still be waiting here.
    QCOMPARE(undoText(), undoBefore);
}

// Forty long values make a text far wider than the dialog. It must neither push the Notes column
// out of view nor show its tail end.
void tst_CustomFieldsDlg::longListsLeaveNotesInSight()
{
    QStringList values;
    // Each value holds a comma, the character that separates values typed into the list.
    for (int i = 0; i < 40; ++i)
        values << QStringLiteral("Work, old friends %1").arg(i);
    MNCustomGuestField list(MNGuestProperty::Selection, "Circle", values, 0, QString(), 1.0, 0);
    m_doc->setCustomFields({ list }, {}, false);
    MNCustomFieldsDlgImpl dialog(m_shell->window(), m_doc, true);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTableWidget *table = dialog.table();
    // The list shows its first values.
    auto *edit = qobject_cast<MNTextListEdit *>(table->cellWidget(0, 3));
    QVERIFY(edit);
    // A QLineEdit scrolls to its cursor, which setText() leaves at the end; position 0 keeps the
    // start of the list in view.
    QCOMPARE(edit->findChild<QLineEdit *>()->cursorPosition(), 0);
    // Notes keeps a column of its own inside the view: no scroll bar across.
    QTRY_VERIFY(table->columnWidth(5) >= 100);
    QVERIFY(!table->horizontalScrollBar()->isVisible());
}

namespace {

// What names the plan's custom fields outside the list: the details hidden at
// check-in, a stationery text, both seat-label formats, and what a guest's
// card and labels read through them.
struct FieldNames
{
    // May hold names that no field has, such as "Drink" in the test below.
    QStringList hidden;
    // This and the two label formats are kept raw, with their names in braces, so that a rewritten
    // name shows.
    QString text;
    QString floorPlanLabel;
    QString tablePlanLabel;
    // This and the two seats are the same three texts with Ann's values filled in. They show that
    // a rewritten name still finds its field.
    QString card;
    QString floorPlanSeat;
    QString tablePlanSeat;
};

// Needs a plan with at least one guest and one stationery item, as it reads the first of each. The
// values are listed in the order of the struct's members.
FieldNames fieldNames(MNDocument &document)
{
    const MNGuest *ann = document.guestList().first();
    const QString text = document.stationeryDocument().items().first()->text();
    return { document.hiddenCheckInFields(),
             text,
             document.floorPlanCustomNameFormat(),
             document.korvelCustomNameFormat(),
             document.substituteGuestFields(text, ann),
             document.floorPlanSeatLabel(ann),
             document.korvelSeatLabel(ann) };
}

// Compares member by member, so a failure names the part that differs. A failing QCOMPARE leaves
// just this helper; the calling test is marked as failed but runs on.
void compareNames(const FieldNames &actual, const FieldNames &expected)
{
    QCOMPARE(actual.hidden, expected.hidden);
    QCOMPARE(actual.text, expected.text);
    QCOMPARE(actual.floorPlanLabel, expected.floorPlanLabel);
    QCOMPARE(actual.tablePlanLabel, expected.tablePlanLabel);
    QCOMPARE(actual.card, expected.card);
    QCOMPARE(actual.floorPlanSeat, expected.floorPlanSeat);
    QCOMPARE(actual.tablePlanSeat, expected.tablePlanSeat);
}

} // namespace

void tst_CustomFieldsDlg::namesFollowTheFieldInOneUndoStep_data()
{
    // The texts mix {Side}, {side}, {diet} and {Diet}, so names have to match whatever their case.
    // A renamed field is written in lower case with underscores, "Family side" as {family_side},
    // while a name that did not change keeps its spelling.
    QTest::addColumn<QStringList>("names"); // typed into the rows, before any delete
    QTest::addColumn<int>("deleteRow");
    QTest::addColumn<QString>("added"); // a new field's name, empty for none
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("floorPlanLabel");
    QTest::addColumn<QString>("tablePlanLabel");
    QTest::addColumn<QStringList>("read"); // Ann's card, floor-plan and table-plan labels

    const QStringList unchanged { "left / veg", "Ann (left)", "Smith, veg" };
    // Fields Side (Ann: "left") and Diet (Ann: "veg"); Side is hidden at
    // check-in, and so is "Drink", which no field has.
    QTest::newRow("renamed")
            << QStringList { "Family side", "Diet" } << -1 << ""
            << QStringList { "ID", "Family side", "Drink" } << "{family_side} / {diet}"
            << "{first} ({family_side})"
            << "{last}, {Diet}" << unchanged;
    // Each name must be replaced once. Turning Side into Diet first and then Diet into Side would
    // leave {side} / {side}. Ann's card still reads left / veg, because her values belong to the
    // fields and not to their names.
    QTest::newRow("swapped") << QStringList { "Diet", "Side" } << -1 << ""
                             << QStringList { "ID", "Diet", "Drink" } << "{diet} / {side}"
                             << "{first} ({diet})"
                             << "{last}, {side}" << unchanged;
    // A new field of a deleted one's name is another field: not hidden, and
    // named where the text names its name (a new field is Yes/No, "No").
    QTest::newRow("deleted and added again")
            << QStringList { "Side", "Diet" } << 0 << "Side" << QStringList { "ID", "Drink" }
            << "{Side} / {diet}"
            << "{first} ({side})"
            << "{last}, {Diet}" << QStringList { "No / veg", "Ann (No)", "Smith, veg" };
    // Nor does a name hidden with no field take a new field of that name.
    QTest::newRow("added under a name hidden before")
            << QStringList { "Side", "Diet" } << -1 << "Drink" << QStringList { "ID", "Side" }
            << "{Side} / {diet}"
            << "{first} ({side})"
            << "{last}, {Diet}" << unchanged;
}

// A field renamed in the dialog keeps its place in the texts and formats that
// name it and stays hidden at check-in, all in the one undo step of the edit.
void tst_CustomFieldsDlg::namesFollowTheFieldInOneUndoStep()
{
    QFETCH(QStringList, names);
    QFETCH(int, deleteRow);
    QFETCH(QString, added);
    QFETCH(QStringList, hidden);
    QFETCH(QString, text);
    QFETCH(QString, floorPlanLabel);
    QFETCH(QString, tablePlanLabel);
    QFETCH(QStringList, read);

    m_doc->setCustomFields({ field(0, "Side"), field(1, "Diet") }, {}, false);
    MNPlanBuilder(*m_doc).guest("Ann", "Smith").customValues({ "left", "veg" }).add();
    m_doc->stationeryDocument().addText(10, 10, QStringLiteral("{Side} / {diet}"));
    m_doc->setFloorPlanCustomNameFormat(QStringLiteral("{first} ({side})"));
    m_doc->setKorvelCustomNameFormat(QStringLiteral("{last}, {Diet}"));
    m_doc->setHiddenCheckInFields({ "ID", "Side", "Drink" });
    const FieldNames before = fieldNames(*m_doc);
    // Confirms that the texts find their fields before the edit; otherwise two equally wrong
    // readings could match later.
    QCOMPARE(before.card, QString("left / veg"));
    QCOMPARE(before.floorPlanSeat, QString("Ann (left)"));
    QCOMPARE(before.tablePlanSeat, QString("Smith, veg"));

    MNCustomFieldsDlgImpl dialog(m_shell->window(), m_doc, true);
    MNCustomFieldsTable *table = dialog.table();
    for (int row = 0; row < names.size(); ++row)
        table->item(row, 1)->setText(names.at(row));
    if (deleteRow >= 0) {
        selectRow(table, deleteRow);
        // The dialog's own buttons are used here rather than the grid's del(), so their
        // connections are covered too.
        dialog.findChild<QToolButton *>("m_deleteButton")->click();
    }
    if (!added.isEmpty()) {
        dialog.findChild<QToolButton *>("m_addButton")->click();
        // A new field is appended, so after the delete and the add it is the last row.
        table->item(table->rowCount() - 1, 1)->setText(added);
    }
    onModalDialog<MNCustomFieldsDlgImpl>(this, [](MNCustomFieldsDlgImpl *shown) {
        shown->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    dialog.exec();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // None of these edits may ask or warn, although the plan has a guest.
    QVERIFY(m_shell->messages().texts().isEmpty());

    // A card and the labels read each field's values wherever it went.
    compareNames(fieldNames(*m_doc), { hidden, text, floorPlanLabel, tablePlanLabel, read.at(0),
                                       read.at(1), read.at(2) });

    // The check-in details offer the field's box unticked under its new name.
    {
        // Built after the edit, so it shows the plan's new field list and hidden names.
        MNCheckInDetailsDlgImpl details(m_shell->window(), m_doc);
        for (const MNCustomGuestField &field : m_doc->customFields()) {
            // The box's object name is the field's name with spaces turned into underscores:
            // "Family side" gives m_custom_Family_side. The name is copied first because replace()
            // changes the string in place.
            const QString objectName =
                    QStringLiteral("m_custom_") + QString(field.name()).replace(' ', '_');
            auto *box = details.findChild<QCheckBox *>(objectName);
            QVERIFY2(box, qPrintable(objectName));
            // A ticked box means the detail is shown, so a hidden field's box is unticked.
            QCOMPARE(box->isChecked(), !hidden.contains(field.name()));
        }
    }

    QCOMPARE(undoText(), QString("&Undo Edit custom fields"));
    m_shell->window()->editUndo();
    // One undo restores the original spelling as well, {Side} with its capital, and the hidden
    // names.
    compareNames(fieldNames(*m_doc), before);
}

MN_TEST_MAIN(tst_CustomFieldsDlg)
#include "tst_customfieldsdlg.moc"
