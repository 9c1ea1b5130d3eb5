/*
 * Drives the two bulk edit dialogs: one changes the proximity of guest pairs, the other the cells
 * of a custom field's affinity grid. The tests build a small document, open a dialog on it, set
 * its combo boxes and read the feedback text; some then press OK or Cancel and check the document,
 * the undo labels and the stored settings. Settings and shell are made anew for each test, so a
 * choice stored by OK reaches only later dialogs of the same test. Tests that press a button first
 * point the shell at their document.
 */
#include "mnbulkeditcustomproximitydialogimpl.h"
#include "mnbulkeditproximitydialogimpl.h"
#include "mndocument.h"
#include "mnguest.h"
#include "mnplanbuilder.h"
#include "mnstubshell.h"
#include "mntable.h"
#include "mntestmain.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "ui_mnbulkeditcustomproximitydialog.h"
#include "ui_mnbulkeditproximitydialog.h"

#include <QPushButton>
#include <QtTest>

namespace {

// Stands in for the main window: it hands out the test's document and notes each undo checkpoint,
// so a test can count the undo steps of one OK.
class BulkEditTestShell : public MNStubShell
{
public:
    MNDocument *getDocument() const override { return document; }
    void addUndoCheckpoint(const QString &label) override { undoLabels << label; }

    // Not owned: it points to a document on the test's own stack and stays null in the tests that
    // press no button.
    MNDocument *document = nullptr;
    QStringList undoLabels;
};

// Two tables of four, each full, and nobody linked yet.
void seatEight(MNDocument &doc, QList<MNGuest *> *guests)
{
    MNPlanBuilder plan(doc);
    MNTable *one = plan.table(QStringLiteral("One"), 4).at(200, 200).add();
    MNTable *two = plan.table(QStringLiteral("Two"), 4).at(600, 200).add();
    for (int i = 0; i < 8; ++i) {
        MNGuest *guest = plan.guest(QStringLiteral("G%1").arg(i), QStringLiteral("L")).add();
        // Guests 0 to 3 take seats 0 to 3 of the first table, 4 to 7 those of the second; guest 5
        // gets seat 5 % 4 = 1 there.
        doc.assignGuest(guest, i < 4 ? one : two, i % 4, false, false);
        guests->append(guest);
    }
}

QList<MNCustomGuestField> selectionField(int values)
{
    QStringList allowed;
    for (int i = 0; i < values; ++i)
        allowed << QStringLiteral("V%1").arg(i);
    // The values are named V0, V1 and so on. Each value meets each other and itself, so n values
    // make a grid of n x n cells.
    return { MNCustomGuestField(MNGuestProperty::Selection, QStringLiteral("Room"), allowed,
                                QVariant(), QString(), 1.0, 0) };
}

} // namespace

class TestBulkEditProximity : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstUseChoicesAndCount();
    void sameLevelsDisableOk();
    void sectionScopeOnlyWithAnEShapedTable();
    void okChangesPairsWithOneUndoStepAndRemembers();
    void cancelStoresNothing();
    void customCellsCounted_data();
    void customCellsCounted();
    void customOkAppliesOnceAndRemembers();

private:
    MNTestSettings *m_settings = nullptr;
    BulkEditTestShell *m_shell = nullptr;
};

void TestBulkEditProximity::init()
{
    // Made before any dialog, since the dialogs take their first choices from these settings when
    // they are built.
    m_settings = new MNTestSettings;
    m_shell = new BulkEditTestShell;
}

void TestBulkEditProximity::cleanup()
{
    // Deleted in the reverse order of init(), and set to null so that no test starts with a stale
    // pointer.
    delete m_shell;
    m_shell = nullptr;
    delete m_settings;
    m_settings = nullptr;
}

void TestBulkEditProximity::firstUseChoicesAndCount()
{
    MNDocument doc;
    QList<MNGuest *> guests;
    seatEight(doc, &guests);
    // Guests 0 and 1 share a table, as do 2 and 3, so these two links fall within the scope the
    // dialog opens with.
    doc.setProximity(guests.at(0), guests.at(1), MNGuest::NextTo, false, false);
    doc.setProximity(guests.at(2), guests.at(3), MNGuest::NextTo, false, false);
    // Not at the same table: outside the first-use scope.
    doc.setProximity(guests.at(0), guests.at(4), MNGuest::NextTo, false, false);

    MNBulkEditProximityDialogImpl dialog(nullptr, &doc);
    Ui::MNBulkEditProximityDialog *ui = dialog.form();
    QCOMPARE(ui->m_forCombo->currentText(), QStringLiteral("Guests seated at same table"));
    QCOMPARE(ui->m_withCombo->currentText(), MNGuest::proximityName(MNGuest::NextTo));
    QCOMPARE(ui->m_toCombo->currentText(), MNGuest::proximityName(MNGuest::NotNextTo));
    QCOMPARE(ui->m_forCombo->count(), 4);
    // Six levels and "Any" to change from, but only the six levels to change to, as "Any" cannot
    // be a target.
    QCOMPARE(ui->m_withCombo->count(), 7);
    QCOMPARE(ui->m_withCombo->itemText(6), QStringLiteral("Any"));
    QCOMPARE(ui->m_toCombo->count(), 6);
    // Two pairs with no guest in common make four guests; the link from guest 0 to guest 4 adds
    // neither a pair nor a guest.
    QCOMPARE(ui->m_feedbackLabel->text(),
             QStringLiteral("2 proximities will be changed for 4 guests"));
    QVERIFY(ui->m_buttonBox->button(QDialogButtonBox::Ok)->isEnabled());

    // Every pair of the plan, whatever its level.
    ui->m_forCombo->setCurrentIndex(0);
    ui->m_withCombo->setCurrentIndex(6);
    // Each pair counts once, whichever guest comes first: 8 * 7 / 2 = 28. Pairs without a link
    // count as well.
    QCOMPARE(ui->m_feedbackLabel->text(),
             QStringLiteral("28 proximities will be changed for 8 guests"));
    QCOMPARE(dialog.helpPage(), QStringLiteral("Bulk_edit_proximity_window.htm"));
}

void TestBulkEditProximity::sameLevelsDisableOk()
{
    MNDocument doc;
    QList<MNGuest *> guests;
    seatEight(doc, &guests);
    MNBulkEditProximityDialogImpl dialog(nullptr, &doc);
    Ui::MNBulkEditProximityDialog *ui = dialog.form();
    // Both lists hold the levels in the same order, so the same row means the same level. A change
    // from a level to itself touches no pair, and OK goes off.
    ui->m_toCombo->setCurrentIndex(ui->m_withCombo->currentIndex());
    QCOMPARE(ui->m_feedbackLabel->text(),
             QStringLiteral("0 proximities will be changed for 0 guests"));
    QVERIFY(!ui->m_buttonBox->button(QDialogButtonBox::Ok)->isEnabled());
}

void TestBulkEditProximity::sectionScopeOnlyWithAnEShapedTable()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    plan.table(QStringLiteral("Round"), 8).add();
    // Row 4 is the fifth scope, which the list offers only when the plan has an E-shaped table.
    userSettings()->setBulkEditFor(4);
    {
        MNBulkEditProximityDialogImpl dialog(nullptr, &doc);
        QCOMPARE(dialog.form()->m_forCombo->count(), 4);
        // A stored scope past the list takes its last row.
        QCOMPARE(dialog.form()->m_forCombo->currentIndex(), 3);
    }
    // The scopes are listed when a dialog is built, so the new table needs a new dialog to show
    // its effect.
    plan.table(QStringLiteral("E"), 12).shape(MNTable::EShaped).add();
    MNBulkEditProximityDialogImpl dialog(nullptr, &doc);
    QCOMPARE(dialog.form()->m_forCombo->count(), 5);
    QCOMPARE(dialog.form()->m_forCombo->itemText(4),
             QStringLiteral("Guests seated at same table section"));
    // The first dialog fell back to row 3 but was never accepted, so the stored 4 is still there
    // and now fits the list.
    QCOMPARE(dialog.form()->m_forCombo->currentIndex(), 4);
}

void TestBulkEditProximity::okChangesPairsWithOneUndoStepAndRemembers()
{
    MNDocument doc;
    m_shell->document = &doc;
    QList<MNGuest *> guests;
    seatEight(doc, &guests);
    // One linked pair at each table, so the scope must take in pairs at every table, not only the
    // first.
    doc.setProximity(guests.at(0), guests.at(1), MNGuest::NextTo, false, false);
    doc.setProximity(guests.at(5), guests.at(6), MNGuest::NextTo, false, false);

    MNBulkEditProximityDialogImpl dialog(nullptr, &doc);
    Ui::MNBulkEditProximityDialog *ui = dialog.form();
    ui->m_toCombo->setCurrentIndex(MNGuest::proximityToIndex(MNGuest::NearTo));
    ui->m_buttonBox->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Two pairs were changed, yet there is a single label: one undo takes back the whole edit.
    QCOMPARE(m_shell->undoLabels, QStringList { "Bulk edit proximity" });
    QCOMPARE(doc.proximity(guests.at(0), guests.at(1)), int(MNGuest::NearTo));
    QCOMPARE(doc.proximity(guests.at(5), guests.at(6)), int(MNGuest::NearTo));
    // The scope is stored as its row in the list, the two proximities as levels and not as rows.
    QCOMPARE(userSettings()->bulkEditFor(), 3);
    QCOMPARE(userSettings()->bulkEditWith(), int(MNGuest::NextTo));
    QCOMPARE(userSettings()->bulkEditTo(), int(MNGuest::NearTo));

    // "Any" is stored as -1; "Neutral" as the target removes the pairs.
    MNBulkEditProximityDialogImpl again(nullptr, &doc);
    // Row 6 follows the six levels and has no level of its own, hence the special value in the
    // settings.
    again.form()->m_withCombo->setCurrentIndex(6);
    again.form()->m_toCombo->setCurrentIndex(MNGuest::proximityToIndex(MNGuest::Neutral));
    again.form()->m_buttonBox->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(doc.proximity(guests.at(0), guests.at(1)), int(MNGuest::Neutral));
    // A neutral pair is not kept as a link, so the guest's list must be empty and not hold a
    // neutral entry.
    QVERIFY(doc.proximitiesOfGuest(guests.at(0)).isEmpty());
    QCOMPARE(userSettings()->bulkEditWith(), -1);
}

void TestBulkEditProximity::cancelStoresNothing()
{
    MNDocument doc;
    m_shell->document = &doc;
    QList<MNGuest *> guests;
    seatEight(doc, &guests);
    MNBulkEditProximityDialogImpl dialog(nullptr, &doc);
    // Moved away from the opening row 3, so that a dialog storing its choice on Cancel would be
    // noticed.
    dialog.form()->m_forCombo->setCurrentIndex(0);
    dialog.form()->m_buttonBox->button(QDialogButtonBox::Cancel)->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(m_shell->undoLabels.isEmpty());
    QCOMPARE(userSettings()->bulkEditFor(), 3);
}

void TestBulkEditProximity::customCellsCounted_data()
{
    QTest::addColumn<int>("values");
    QTest::addColumn<int>("cells");
    QTest::addColumn<QString>("expected");
    // Three values make 3 x 3 = 9 cells: 3 where a value meets itself and 6 where two differ. The
    // second column is the row chosen in the cells list.
    QTest::newRow("diagonal") << 3 << 0 << "3 cells will be changed";
    QTest::newRow("off-diagonal") << 3 << 1 << "6 cells will be changed";
    QTest::newRow("all") << 3 << 2 << "9 cells will be changed";
    // A single value has just one cell, which also tries the singular wording.
    QTest::newRow("one cell") << 1 << 0 << "1 cell will be changed";
}

void TestBulkEditProximity::customCellsCounted()
{
    QFETCH(int, values);
    QFETCH(int, cells);
    QFETCH(QString, expected);
    MNDocument doc;
    doc.setCustomFields(selectionField(values), {}, false);
    MNBulkEditCustomProximityDialogImpl dialog(nullptr, &doc, 0);
    Ui::MNBulkEditCustomProximityDialog *ui = dialog.form();
    // First use: "Diagonal", "Neutral", "Near to".
    QCOMPARE(ui->m_cellsCombo->currentIndex(), 0);
    QCOMPARE(ui->m_withCombo->currentText(), MNGuest::proximityName(MNGuest::Neutral));
    QCOMPARE(ui->m_toCombo->currentText(), MNGuest::proximityName(MNGuest::NearTo));
    // "Any" takes each cell of the chosen part that is not at the target yet; in this new field
    // none is, so the full part is counted.
    ui->m_withCombo->setCurrentIndex(6);
    ui->m_toCombo->setCurrentIndex(MNGuest::proximityToIndex(MNGuest::NextTo));
    ui->m_cellsCombo->setCurrentIndex(cells);
    QCOMPARE(ui->m_feedbackLabel->text(), expected);
    QVERIFY(ui->m_buttonBox->button(QDialogButtonBox::Ok)->isEnabled());
}

void TestBulkEditProximity::customOkAppliesOnceAndRemembers()
{
    MNDocument doc;
    m_shell->document = &doc;
    doc.setCustomFields(selectionField(3), {}, false);
    // Set up before OK, to count how often the document tells of the changed affinities.
    QSignalSpy rescored(&doc, &MNDocument::eventEditCustomAffinity);
    MNBulkEditCustomProximityDialogImpl dialog(nullptr, &doc, 0);
    Ui::MNBulkEditCustomProximityDialog *ui = dialog.form();
    ui->m_cellsCombo->setCurrentIndex(2);
    ui->m_withCombo->setCurrentIndex(6);
    ui->m_toCombo->setCurrentIndex(MNGuest::proximityToIndex(MNGuest::NextTo));
    ui->m_buttonBox->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(m_shell->undoLabels, QStringList { "Bulk edit custom proximity" });
    // One cell off the diagonal and one on it, as "all" has to reach both parts.
    QCOMPARE(doc.customField(0).affinity(0, 2), int(MNGuest::NextTo));
    QCOMPARE(doc.customField(0).affinity(1, 1), int(MNGuest::NextTo));
    // Nine cells change but the signal comes once, so listeners do their work once for the whole
    // edit.
    QCOMPARE(rescored.count(), 1);
    QCOMPARE(userSettings()->bulkCustomEditCells(), 2);
    QCOMPARE(userSettings()->bulkCustomEditWith(), -1);
    QCOMPARE(userSettings()->bulkCustomEditTo(), int(MNGuest::NextTo));

    // Done: the same choice has nothing left to change.
    MNBulkEditCustomProximityDialogImpl again(nullptr, &doc, 0);
    // The dialog opens with the stored choice of all cells, "Any" and "Next to". The nine cells
    // are at that level already, so none is counted and OK stays off.
    QCOMPARE(again.form()->m_feedbackLabel->text(), QStringLiteral("0 cells will be changed"));
    QVERIFY(!again.form()->m_buttonBox->button(QDialogButtonBox::Ok)->isEnabled());
}

MN_TEST_MAIN(TestBulkEditProximity)
#include "tst_bulkeditproximity.moc"
