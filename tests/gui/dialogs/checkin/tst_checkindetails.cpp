/*
 * Checks a dialog of check boxes that decides which guest details are shown at check-in. The
 * document holds the names of the hidden fields; the dialog sets its boxes from that list, and
 * hiddenFields() turns the unticked boxes back into names. The tests hand lists to the document
 * themselves, so no dialog has to be accepted. Custom fields are put on the document before the
 * dialog is built, because their boxes are made from it.
 */
#include "mncheckin.h"
#include "mncheckindetailsdlgimpl.h"
#include "mndocument.h"
#include "mnguestproperty.h"
#include "mntestmain.h"
#include "mntestsupport.h"
#include "ui_mncheckindetailsdlg.h"

#include <QCheckBox>
#include <QPushButton>
#include <QtTest>

namespace {

void addFields(MNDocument &doc, const QStringList &names)
{
    QList<MNCustomGuestField> fields;
    // The list's size before each append is passed as the last argument, so the fields are
    // numbered 0, 1 and so on in the order of the names.
    for (const QString &name : names)
        fields.append(MNCustomGuestField(MNGuestProperty::Text, name, {}, QVariant(), QString(),
                                         1.0, int(fields.size())));
    doc.setCustomFields(fields, {}, false);
}

} // namespace

class TestCheckInDetails : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_settings = new MNTestSettings; }
    void cleanup()
    {
        delete m_settings;
        m_settings = nullptr;
    }

    void allCheckedAndNothingHidden();
    void groupContactHasItsOwnName();
    void customBoxesFollowTheGrid();
    void storedListApplied();
    void customFieldNamedLikeABuiltInRow();
    void bulkButtonsSkipDisabledAndSendNoSignals();

private:
    MNTestSettings *m_settings = nullptr;
};

void TestCheckInDetails::allCheckedAndNothingHidden()
{
    MNDocument doc;
    MNCheckInDetailsDlgImpl dialog(nullptr, &doc);
    // The plan has no custom fields, so these 19 are the built-in boxes; each custom field adds
    // one more.
    QCOMPARE(dialog.checkBoxes().size(), 19);
    for (QCheckBox *box : dialog.checkBoxes())
        QVERIFY(box->isChecked());
    QVERIFY(dialog.hiddenFields().isEmpty());
    QVERIFY(!dialog.isModified());
    QCOMPARE(dialog.helpPage(), QStringLiteral("Show_guest_details_window.htm"));

    // OK without changes stores the list the plan had: nothing to save.
    markPlanSaved(&doc);
    // The plan was marked as saved just before, so needsSaving() can only react to this call,
    // which sets an empty list over an empty list.
    doc.setHiddenCheckInFields(dialog.hiddenFields());
    QVERIFY(!doc.needsSaving());
}

void TestCheckInDetails::groupContactHasItsOwnName()
{
    MNDocument doc;
    MNCheckInDetailsDlgImpl dialog(nullptr, &doc);
    dialog.form()->m_groupContactCheckBox->setChecked(false);
    QCOMPARE(dialog.hiddenFields(), QStringList { "Group contact" });
    // The boxes are unticked in the order group contact, group notes, title. The list comes out
    // the other way round, so it's built by walking the boxes and not by recording clicks.
    dialog.form()->m_groupNotesCheckBox->setChecked(false);
    dialog.form()->m_titleCheckBox->setChecked(false);
    // Box order, not grid order.
    QCOMPARE(dialog.hiddenFields(), (QStringList { "Title", "Group notes", "Group contact" }));
}

void TestCheckInDetails::customBoxesFollowTheGrid()
{
    MNDocument doc;
    addFields(doc, { QStringLiteral("Room number"), QStringLiteral("Dietary") });
    MNCheckInDetailsDlgImpl dialog(nullptr, &doc);
    // The 19 built-in boxes plus one for each of the two custom fields.
    QCOMPARE(dialog.checkBoxes().size(), 21);
    // The space in the field name becomes an underscore in the object name only; label and tool
    // tip keep the name as typed.
    auto *room = dialog.findChild<QCheckBox *>(QStringLiteral("m_custom_Room_number"));
    QVERIFY(room);
    QCOMPARE(room->text(), QStringLiteral("Room number"));
    QCOMPARE(room->toolTip(), QStringLiteral("Show guest custom field Room number."));
    int row = -1;
    int column = -1;
    int rowSpan = 0;
    int columnSpan = 0;
    QGridLayout *grid = dialog.form()->m_guestCheckBoxLayout;
    grid->getItemPosition(grid->indexOf(room), &row, &column, &rowSpan, &columnSpan);
    // Grid positions count from 0, so the first custom box sits in the seventh row, second column.
    QCOMPARE(row, 6);
    QCOMPARE(column, 1);
    room->setChecked(false);
    QCOMPARE(dialog.hiddenFields(), QStringList { "Room number" });
}

void TestCheckInDetails::storedListApplied()
{
    MNDocument doc;
    addFields(doc, { QStringLiteral("Room") });
    // A deleted field's name and a name differing in case uncheck nothing.
    doc.setHiddenCheckInFields({ "Meal", "Room", "Gone", "notes" });
    MNCheckInDetailsDlgImpl dialog(nullptr, &doc);
    QVERIFY(!dialog.form()->m_mealCheckBox->isChecked());
    QVERIFY(dialog.form()->m_notesCheckBox->isChecked());
    // Only names that match a box exactly survive: "Gone" and "notes" are dropped when the list is
    // read back from the boxes.
    QCOMPARE(dialog.hiddenFields(), (QStringList { "Meal", "Room" }));
}

void TestCheckInDetails::customFieldNamedLikeABuiltInRow()
{
    MNDocument doc;
    addFields(doc, { QStringLiteral("Notes") });
    MNCheckInDetailsDlgImpl dialog(nullptr, &doc);
    auto *custom = dialog.findChild<QCheckBox *>(QStringLiteral("m_custom_Notes"));
    QVERIFY(custom);
    custom->setChecked(false);
    // The plain name "Notes" already belongs to the built-in box, so the custom field is listed
    // with a prefix. Without it the two couldn't be told apart in the stored list.
    QCOMPARE(dialog.hiddenFields(), QStringList { "Custom field: Notes" });
    QVERIFY(dialog.form()->m_notesCheckBox->isChecked());

    // The other direction: a stored plain "Notes" must untick the built-in box and leave the
    // custom one of the same name alone.
    doc.setHiddenCheckInFields({ "Notes" });
    MNCheckInDetailsDlgImpl reopened(nullptr, &doc);
    QVERIFY(!reopened.form()->m_notesCheckBox->isChecked());
    QVERIFY(reopened.findChild<QCheckBox *>(QStringLiteral("m_custom_Notes"))->isChecked());
}

void TestCheckInDetails::bulkButtonsSkipDisabledAndSendNoSignals()
{
    MNDocument doc;
    MNCheckInDetailsDlgImpl dialog(nullptr, &doc);
    Ui::MNCheckInDetailsDlg *ui = dialog.form();
    // A disabled box must keep its state whichever bulk button is pressed, so this one stays
    // ticked to the end of the test.
    ui->m_vipCheckBox->setEnabled(false);
    QSignalSpy toggled(ui->m_idCheckBox, &QCheckBox::toggled);
    ui->m_unselectAllPushButton->click();
    // No signal although the box did change, as the next check shows. Code connected to toggled()
    // therefore doesn't hear of bulk changes.
    QCOMPARE(toggled.count(), 0);
    QVERIFY(!ui->m_idCheckBox->isChecked());
    QVERIFY(ui->m_vipCheckBox->isChecked());
    // 19 boxes less the disabled one.
    QCOMPARE(dialog.hiddenFields().size(), 18);

    // One box ticked again gives a mixed state, with 17 hidden. Two inversions must bring back
    // exactly this list, not just all or nothing.
    ui->m_idCheckBox->setChecked(true);
    const QStringList before = dialog.hiddenFields();
    ui->m_invertSelectionPushButton->click();
    ui->m_invertSelectionPushButton->click();
    QCOMPARE(dialog.hiddenFields(), before);
    ui->m_selectAllPushButton->click();
    QVERIFY(dialog.hiddenFields().isEmpty());
}

MN_TEST_MAIN(TestCheckInDetails)
#include "tst_checkindetails.moc"
