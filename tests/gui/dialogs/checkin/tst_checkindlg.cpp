/*
 * Drives the check-in dialog the way a user would: an ID is entered, Return is pressed, and the
 * guest, the details table and the statistics are compared. init() builds a plan with two guests,
 * a recording shell and a message box hook that replies with m_answer, so no question waits for a
 * user. Most tests open the check-in page with startButton() and then call scan(), which needs a
 * shown and active dialog. Effects outside the dialog are read from the shell's recorded calls.
 * cleanup() removes the hook before it deletes the objects.
 */
#include "mncheckindlgimpl.h"
#include "mndocument.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnmessages.h"
#include "mnplanbuilder.h"
#include "mnstubshell.h"
#include "mntable.h"
#include "mntestmain.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "ui_mncheckindlg.h"

#include <QPushButton>
#include <QtTest>

namespace {

// Stands in for the main window. The dialog isn't handed this object by the tests; they read from
// its members what the dialog asked for.
class CheckInTestShell : public MNStubShell
{
public:
    MNDocument *getDocument() const override { return document; }
    // Appended, so the length of the list is the number of undo steps.
    void addUndoCheckpoint(const QString &label) override { undoLabels << label; }
    void highlightGuestsOnFloorPlan(const QList<MNGuest *> &guests) override
    {
        // Replaced on each call, so only the last highlight is kept.
        highlighted = guests;
    }
    bool editGuest(MNGuest *guest) override
    {
        // An empty newId plays a cancelled edit: the guest is untouched and false is returned.
        // Otherwise the guest gets the new ID, as if the user had typed it and pressed OK.
        if (newId.isEmpty())
            return false;
        guest->setId(newId);
        return true;
    }

    // Not owned; init() sets it and cleanup() deletes the document separately.
    MNDocument *document = nullptr;
    QStringList undoLabels;
    QList<MNGuest *> highlighted;
    QString newId;
};

// Gives one string per row with the cells joined by a bar, such as "ID|ABC123". A cell without an
// item counts as empty, so the number of bars still shows the number of columns.
QStringList tableTexts(const QTableWidget *table)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table->columnCount(); ++column)
            cells << (table->item(row, column) ? table->item(row, column)->text() : QString());
        texts << cells.join(QLatin1Char('|'));
    }
    return texts;
}

} // namespace

class TestCheckInDlg : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startWithNothingToDoAsksFirst();
    void scanChecksInWithOneUndoStep();
    void unknownIdChangesNothing();
    void secondScanAsksBeforeRepeating();
    void confirmationRefusedChangesNothing();
    void detailsWithoutGroupAndHidden();
    void settingsStoredOnlyByClose();
    void idChangedByEditGuestIsFound();

private:
    void scan(MNCheckInDlgImpl &dialog, const QString &text);

    MNTestSettings *m_settings = nullptr;
    CheckInTestShell *m_shell = nullptr;
    MNDocument *m_doc = nullptr;
    // Both guests are set again by init() for each test and are not deleted by cleanup().
    MNGuest *m_ann = nullptr;
    MNGuest *m_bo = nullptr;
    QStringList m_messages;
    // The number the hook returns for the pressed button: 0 goes on, 1 refuses. A test may change
    // it between two scans.
    int m_answer = 0;
};

void TestCheckInDlg::init()
{
    m_settings = new MNTestSettings;
    m_doc = new MNDocument;
    m_shell = new CheckInTestShell;
    m_shell->document = m_doc;
    MNPlanBuilder plan(*m_doc);
    MNTable *table = plan.table(QStringLiteral("Top"), 8).add();
    MNGroup *lees = plan.group(QStringLiteral("Lee"));
    // The two guests differ on purpose: Ann has a group, a seat and an accepted RSVP, while Bo has
    // none of these. The expected statistics and detail rows depend on it.
    m_ann = plan.guest(QStringLiteral("Ann"), QStringLiteral("Lee"))
                    .id(QStringLiteral("ABC123"))
                    .group(lees)
                    .add();
    m_bo = plan.guest(QStringLiteral("Bo"), QStringLiteral("Park")).id(QStringLiteral("B2")).add();
    m_ann->setRsvp(MNGuest::RsvpAccepted);
    m_doc->assignGuest(m_ann, table, 0, false, false);
    m_messages.clear();
    m_answer = 0;
    // The hook reads m_answer when a box is asked for, not when it's installed, so later changes
    // of the member take effect.
    setMessageBoxTestHook([this](const MNMessageBoxRequest &request) {
        m_messages << request.text;
        return m_answer;
    });
}

void TestCheckInDlg::cleanup()
{
    // Removed first, because the hook captured this test object and must not be called for a later
    // one.
    setMessageBoxTestHook(nullptr);
    // The shell goes before the document it points to, and the settings go last.
    delete m_shell;
    delete m_doc;
    delete m_settings;
    m_shell = nullptr;
    m_doc = nullptr;
    m_settings = nullptr;
}

// Puts the text in the ID field and presses Return. hasFocus() is true only in an active window,
// so callers must show the dialog and wait for it to become active first.
void TestCheckInDlg::scan(MNCheckInDlgImpl &dialog, const QString &text)
{
    QLineEdit *edit = dialog.form()->m_guestIDEdit;
    edit->setFocus();
    QVERIFY(edit->hasFocus());
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Return);
}

void TestCheckInDlg::startWithNothingToDoAsksFirst()
{
    MNCheckInDlgImpl dialog(nullptr, m_doc);
    Ui::MNCheckInDlg *ui = dialog.form();
    QCOMPARE(dialog.startButton()->text(), QStringLiteral("Start Checking-In>>"));
    QVERIFY(!dialog.isCheckInPageShown());
    // With all three effects off, a check-in would do nothing visible, which is what triggers the
    // question.
    ui->m_rsvpCheckBox->setChecked(false);
    ui->m_appendToNotesCheckBox->setChecked(false);
    ui->m_showDetailsCheckBox->setChecked(false);
    m_answer = 1; // Cancel
    dialog.startButton()->click();
    QCOMPARE(m_messages, QStringList { "Check-in with these settings isn't going to change RSVP "
                                       "status, update notes or show guest details. Are you "
                                       "sure?" });
    QVERIFY(!dialog.isCheckInPageShown());
    m_answer = 0; // Continue
    dialog.startButton()->click();
    QVERIFY(dialog.isCheckInPageShown());
}

void TestCheckInDlg::scanChecksInWithOneUndoStep()
{
    MNCheckInDlgImpl dialog(nullptr, m_doc);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.startButton()->click();
    // Only Ann counts as accepted and assigned; Bo's unset RSVP appears in none of the numbers.
    // The 8 seats are those of the one table.
    QCOMPARE(dialog.form()->m_statsLabel->text(),
             QStringLiteral("Accepted: 1, Arrived: 0, Assigned: 1, Seats: 8"));
    // Blanks around the ID and its case must not matter: " abc123 " has to find "ABC123".
    scan(dialog, QStringLiteral(" abc123 "));
    QCOMPARE(dialog.currentGuest(), m_ann);
    QCOMPARE(m_ann->rsvp(), int(MNGuest::RsvpArrived));
    QCOMPARE(m_shell->undoLabels, QStringList { "Check-in guest" });
    QCOMPARE(m_shell->highlighted, QList<MNGuest *> { m_ann });
    // Ann moves from accepted to arrived, so one number drops as the other rises; seats and
    // assignments stay.
    QCOMPARE(dialog.form()->m_statsLabel->text(),
             QStringLiteral("Accepted: 0, Arrived: 1, Assigned: 1, Seats: 8"));
    // Emptied after a hit, ready for the next ID.
    QVERIFY(dialog.form()->m_guestIDEdit->text().isEmpty());
    QVERIFY(dialog.form()->m_editGuestButton->isEnabled());
    QVERIFY(tableTexts(dialog.form()->m_detailsTable).contains(QStringLiteral("ID|ABC123")));
    QVERIFY(m_messages.isEmpty());
}

void TestCheckInDlg::unknownIdChangesNothing()
{
    MNCheckInDlgImpl dialog(nullptr, m_doc);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.startButton()->click();
    scan(dialog, QStringLiteral("xyz"));
    // The message shows the ID in capitals and fills a table of one row and one column, hence no
    // bar in the text.
    QCOMPARE(tableTexts(dialog.form()->m_detailsTable),
             QStringList { "ID 'XYZ' not recognized" });
    QVERIFY(m_shell->undoLabels.isEmpty());
    QVERIFY(!dialog.form()->m_editGuestButton->isEnabled());
    // Blanks alone do nothing at all.
    dialog.form()->m_guestIDEdit->setFocus();
    dialog.form()->m_guestIDEdit->setText(QStringLiteral("   "));
    QTest::keyClick(dialog.form()->m_guestIDEdit, Qt::Key_Return);
    // The field keeps its blanks, unlike after a successful scan, which empties it.
    QCOMPARE(dialog.form()->m_guestIDEdit->text(), QStringLiteral("   "));
}

void TestCheckInDlg::secondScanAsksBeforeRepeating()
{
    // Stored before the dialog is built; no box is touched afterwards, so the notes option must
    // come from the settings.
    userSettings()->setCheckInAppendNotes(true);
    userSettings()->setCheckInAppendNotesText(QStringLiteral("in"));
    MNCheckInDlgImpl dialog(nullptr, m_doc);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.startButton()->click();
    scan(dialog, QStringLiteral("B2"));
    QCOMPARE(m_bo->notes(), QStringLiteral("in"));
    m_answer = 1; // Cancel the repeat
    scan(dialog, QStringLiteral("B2"));
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(m_messages.first().contains(QStringLiteral("already checked in")));
    // The refusal must stop both the note and the undo step, so neither grows.
    QCOMPARE(m_bo->notes(), QStringLiteral("in"));
    QCOMPARE(m_shell->undoLabels.size(), 1);
    m_answer = 0; // Check in again after all
    scan(dialog, QStringLiteral("B2"));
    // The first note went into empty notes without a separator; a further one is set off by a
    // blank line.
    QCOMPARE(m_bo->notes(), QStringLiteral("in\n\nin"));
    QCOMPARE(m_shell->undoLabels.size(), 2);
}

void TestCheckInDlg::confirmationRefusedChangesNothing()
{
    userSettings()->setCheckInRequiresConfirmation(true);
    MNCheckInDlgImpl dialog(nullptr, m_doc);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.startButton()->click();
    m_answer = 1;
    scan(dialog, QStringLiteral("B2"));
    // The question comes before anything is changed, so refusing it leaves nothing to undo.
    QCOMPARE(m_messages, QStringList { "Check-in guest 'Bo Park' (ID=B2)?" });
    QCOMPARE(m_bo->rsvp(), int(MNGuest::RsvpUnset));
    QVERIFY(m_shell->undoLabels.isEmpty());
    // Still the current guest, for Edit Guest.
    QCOMPARE(dialog.currentGuest(), m_bo);
    QVERIFY(dialog.form()->m_editGuestButton->isEnabled());
}

void TestCheckInDlg::detailsWithoutGroupAndHidden()
{
    userSettings()->setCheckInShowDetailsSelected(1);
    // Hides the field in the plan, not in the dialog, so the table must look at the document's
    // list.
    m_doc->setHiddenCheckInFields({ QStringLiteral("RSVP") });
    MNCheckInDlgImpl dialog(nullptr, m_doc);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.startButton()->click();
    scan(dialog, QStringLiteral("B2"));
    const QStringList rows = tableTexts(dialog.form()->m_detailsTable);
    // A row that must be there. Without this check an empty table would pass the loop below.
    QVERIFY(rows.contains(QStringLiteral("Display name|Bo Park")));
    for (const QString &row : rows) {
        // Matching the start of the row covers all fields whose label begins with Group; Bo has no
        // group, so none may appear.
        QVERIFY2(!row.startsWith(QLatin1String("Group")), qPrintable(row));
        QVERIFY2(!row.startsWith(QLatin1String("RSVP")), qPrintable(row));
    }
}

void TestCheckInDlg::settingsStoredOnlyByClose()
{
    {
        // The inner block destroys this dialog before the settings are read, so neither reject()
        // nor the destructor may store them.
        MNCheckInDlgImpl dialog(nullptr, m_doc);
        dialog.form()->m_audibleFeedbackCheckBox->setChecked(true);
        dialog.reject();
    }
    QVERIFY(!userSettings()->checkInAudible());
    MNCheckInDlgImpl dialog(nullptr, m_doc);
    dialog.form()->m_audibleFeedbackCheckBox->setChecked(true);
    // The combo works with an index while the settings hold the RSVP value itself, hence the
    // conversion here and the plain value in the last check.
    dialog.form()->m_rsvpComboBox->setCurrentIndex(MNGuest::rsvpToIndex(MNGuest::RsvpAccepted));
    dialog.form()->m_buttonBox->button(QDialogButtonBox::Close)->click();
    QVERIFY(userSettings()->checkInAudible());
    QCOMPARE(userSettings()->checkInChangeRsvpStatus(), int(MNGuest::RsvpAccepted));
}

void TestCheckInDlg::idChangedByEditGuestIsFound()
{
    MNCheckInDlgImpl dialog(nullptr, m_doc);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.startButton()->click();
    scan(dialog, QStringLiteral("B2"));
    // Set only now, so the first scan still finds Bo under B2 and Edit Guest then changes the ID.
    m_shell->newId = QStringLiteral("NEW9");
    dialog.form()->m_editGuestButton->click();
    // Bo was already checked in by the first scan; 0 lets a question about repeating go on.
    m_answer = 0;
    scan(dialog, QStringLiteral("new9"));
    QCOMPARE(dialog.currentGuest(), m_bo);
}

MN_TEST_MAIN(TestCheckInDlg)
#include "tst_checkindlg.moc"
