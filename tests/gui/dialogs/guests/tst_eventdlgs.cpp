// The plan's event data and the guest sort: numbers and budget (the worked
// example, steps only for real changes), event information (days remaining,
// notes kept as typed) and the multi-level sort's hint, duplicate check and
// limits.
#include "mndocument.h"
#include "mntestsupport.h"
#include "mnguest.h"
#include "mninfodlgimpl.h"
#include "mnmainwinimpl.h"
#include "mnmodaldialog.h"
#include "mnnumbersandbudgetdlgimpl.h"
#include "mnplanbuilder.h"
#include "mnsharedwidgets.h"
#include "mnshellfixture.h"
#include "mnsortguestsdlgimpl.h"
#include "mnsortgueststable.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

#include <memory>

// Drives the dialogs for costs and reply probabilities, event information and guest sorting, over
// a fresh shell window and plan. Each test fills the plan through the document, builds a dialog on
// it or triggers the window's action, sets the dialog's own widgets, and reads back labels, the
// document, the settings or the text of the Undo action. init() must have run first, since m_doc
// is a plain pointer borrowed from the fixture in m_shell. The undo text is the evidence of
// whether accepting a dialog left a step.
class tst_EventDlgs : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void budgetWorkedExample();
    void budgetStepsOnlyForChanges();
    void daysRemaining_data();
    void daysRemaining();
    void informationStepsOnlyForChanges();
    void notesKeepMarkup();
    void namesKeptAsTyped();
    void stampGoesOnTop();
    void sortHintAndDuplicates();
    void sortLimits();
    void sortButtonIsOffered();

private:
    QString undoText() const;

    std::unique_ptr<MNShellFixture> m_shell;
    MNDocument *m_doc = nullptr;
};

// Qt Test runs init() and cleanup() around each test function and each data row, so a row starts
// with its own window and plan.
void tst_EventDlgs::init()
{
    m_shell = std::make_unique<MNShellFixture>();
    m_doc = m_shell->document();
}

void tst_EventDlgs::cleanup()
{
    // The pointer came from the fixture, so it is cleared before the fixture goes.
    m_doc = nullptr;
    m_shell.reset();
}

// The action's text names the step that Undo would take back, such as "&Undo Edit costs".
// Comparing it before and after an accept shows whether a step with a new name arrived.
QString tst_EventDlgs::undoText() const
{
    return m_shell->window()->findChild<QAction *>(QStringLiteral("m_editUndoAction"))->text();
}

// Guests count by their chance of coming: 10 accepted in full, 6 sent at 75% give 4.5 and 3 unset
// at 50% give 1.5, together 16. Adults are 10 + 3 + 1.5 = 14.5 and children 2 at 75% = 1.5.
void tst_EventDlgs::budgetWorkedExample()
{
    MNPlanBuilder plan(*m_doc);
    for (int i = 0; i < 10; ++i)
        plan.guest("A", QString::number(i)).rsvp(MNGuest::RsvpAccepted).add();
    for (int i = 0; i < 4; ++i)
        plan.guest("S", QString::number(i)).rsvp(MNGuest::RsvpSent).add();
    for (int i = 0; i < 2; ++i)
        plan.guest("C", QString::number(i)).rsvp(MNGuest::RsvpSent).age(MNGuest::Child).add();
    for (int i = 0; i < 3; ++i)
        plan.guest("U", QString::number(i)).add();
    m_doc->setFixedCost(1000);
    m_doc->setCostPerAdult(50);
    m_doc->setCostPerChild(25);

    MNNumbersAndBudgetDlgImpl dialog(m_shell->window(), m_doc);
    // The expected texts need the C locale's decimal point, so the labels are worked out again
    // once it is set.
    dialog.setLocale(QLocale::c());
    dialog.updateProb();
    QCOMPARE(dialog.m_acceptedGuestsLabel->text(), QString("x 10"));
    QCOMPARE(dialog.m_sentGuestsLabel->text(), QString("x 6"));
    QCOMPARE(dialog.m_acceptedGuestsSubTotalLabel->text(), QString("= 10.0"));
    QCOMPARE(dialog.m_unsetGuestsSubTotalLabel->text(), QString("= 1.5"));
    QCOMPARE(dialog.m_arrivedGuestsSubTotalLabel->text(), QString("= 0"));
    // The parts add up to the total: 14.5 adults and 1.5 children of 16.
    QCOMPARE(dialog.m_totalAvLabel->text(), QString("16 ( 15 adults, 1 children )"));
    // The cost is taken from the whole heads shown, not from the fractions: 1000 + 15 x 50 + 1 x
    // 25 = 1775, where 14.5 and 1.5 would give 1762.5.
    QCOMPARE(dialog.m_costAvLabel->text(), QString("1775"));

    // Without the unset guests, 10 + 4.5 = 14.5 heads show as 15. Adults are exactly 13 and
    // children take the rest, 15 - 13 = 2, just as they were 16 - 15 = 1 before.
    dialog.m_unsetSpinBox->setValue(0);
    QCOMPARE(dialog.m_totalAvLabel->text(), QString("15 ( 13 adults, 2 children )"));

    // Costs at their limits: no 32-bit wrap, no grouping.
    dialog.m_costPerAdultSpinBox->setValue(999999999);
    // The sum is 12999999987 for the adults and 13000001037 in all, far beyond 32 bits. The LL
    // suffix keeps the expected value in 64 bits as well.
    QCOMPARE(dialog.m_costAvLabel->text(), QString::number(1000 + 999999999LL * 13 + 25 * 2));
}

void tst_EventDlgs::budgetStepsOnlyForChanges()
{
    const QString before = undoText();
    {
        // An untouched dialog is accepted in a block of its own, so it is gone before the second
        // one opens.
        MNNumbersAndBudgetDlgImpl dialog(m_shell->window(), m_doc);
        dialog.accept();
    }
    QCOMPARE(undoText(), before);

    MNNumbersAndBudgetDlgImpl dialog(m_shell->window(), m_doc);
    dialog.m_costPerAdultSpinBox->setValue(40);
    dialog.m_sentSpinBox->setValue(60);
    dialog.accept();
    QCOMPARE(m_doc->costPerAdult(), 40);
    // One accept writes to two places: the cost to the plan and the probability to the user's
    // settings. Undo covers the plan alone, so the cost returns to 0 while the 60 stays.
    QCOMPARE(m_shell->settings()->rsvpProbability(MNGuest::RsvpSent), 60);
    QCOMPARE(undoText(), QString("&Undo Edit costs"));
    m_shell->window()->editUndo();
    QCOMPARE(m_doc->costPerAdult(), 0);
    QCOMPARE(m_shell->settings()->rsvpProbability(MNGuest::RsvpSent), 60);
}

void tst_EventDlgs::daysRemaining_data()
{
    QTest::addColumn<int>("offset");
    QTest::newRow("today") << 0;
    QTest::newRow("three days ahead") << 3;
    QTest::newRow("yesterday") << -1;
}

// The label is the event date minus today with its sign, so yesterday reads -1. It follows the
// date editor at once, before any accept. Loading the plan's values must not count as a
// modification.
void tst_EventDlgs::daysRemaining()
{
    QFETCH(int, offset);
    m_doc->setEventInfo("Wedding", "Hall", QDate::currentDate().addDays(offset), QString());
    MNInfoDlgImpl dialog(m_shell->window(), m_doc);
    QCOMPARE(dialog.m_daysRemainingLabel->text(), QString::number(offset));
    QVERIFY(!dialog.isModified());
    dialog.m_dateEdit->setDate(QDate::currentDate().addDays(offset + 10));
    QCOMPARE(dialog.m_daysRemainingLabel->text(), QString::number(offset + 10));
    QVERIFY(dialog.isModified());
}

void tst_EventDlgs::informationStepsOnlyForChanges()
{
    m_doc->setEventInfo("Wedding", "Hall", QDate(2030, 6, 1), "notes");
    // setEventInfo() has just changed the plan, so it is marked as saved here. Otherwise
    // needsSaving() could not tell whether the untouched dialog had written anything.
    markPlanSaved(m_doc);
    const QString before = undoText();
    {
        MNInfoDlgImpl dialog(m_shell->window(), m_doc);
        dialog.accept();
    }
    QCOMPARE(undoText(), before);
    QVERIFY(!m_doc->needsSaving());

    MNInfoDlgImpl dialog(m_shell->window(), m_doc);
    dialog.m_venueLineEdit->setText("Barn");
    dialog.accept();
    QCOMPARE(m_doc->venue(), QString("Barn"));
    QCOMPARE(undoText(), QString("&Undo Edit Information"));
}

void tst_EventDlgs::notesKeepMarkup()
{
    const QString notes = "Bring <b>cake</b>\nx < y > z";
    m_doc->setEventInfo("Wedding", "Hall", QDate(2030, 6, 1), notes);
    MNInfoDlgImpl dialog(m_shell->window(), m_doc);
    QCOMPARE(dialog.m_notesTextEdit->toPlainText(), notes);
    // Another field is changed so that accept() has something to store. The notes then have to
    // survive the way through the editor and back.
    dialog.m_eventLineEdit->setText("Party");
    dialog.accept();
    QCOMPARE(m_doc->eventNotes(), notes);
}

// File > Event Information stores the event and venue as typed, blanks at
// either end too, and shows them so next time.
void tst_EventDlgs::namesKeptAsTyped()
{
    QAction *command = m_shell->window()->findChild<QAction *>(QStringLiteral("m_fileInfoAction"));
    QVERIFY(command);
    bool ran = false;
    // The handler is set up before trigger(), which does not return until the modal dialog closes.
    // The ran flag catches the case where no dialog opened.
    onModalDialog<MNInfoDlgImpl>(this, [&ran](MNInfoDlgImpl *dialog) {
        ran = true;
        dialog->m_eventLineEdit->selectAll();
        QTest::keyClicks(dialog->m_eventLineEdit, QStringLiteral("  Summer ball "));
        dialog->m_venueLineEdit->selectAll();
        QTest::keyClicks(dialog->m_venueLineEdit, QStringLiteral(" Old Hall  "));
        dialog->m_buttonBox->button(QDialogButtonBox::Ok)->click();
    });
    command->trigger();
    QVERIFY(ran);
    QCOMPARE(m_doc->eventName(), QString("  Summer ball "));
    QCOMPARE(m_doc->venue(), QString(" Old Hall  "));
    QCOMPARE(undoText(), QString("&Undo Edit Information"));

    QString shownEvent;
    QString shownVenue;
    onModalDialog<MNInfoDlgImpl>(this, [&](MNInfoDlgImpl *dialog) {
        shownEvent = dialog->m_eventLineEdit->text();
        shownVenue = dialog->m_venueLineEdit->text();
        dialog->reject();
    });
    command->trigger();
    QCOMPARE(shownEvent, QString("  Summer ball "));
    QCOMPARE(shownVenue, QString(" Old Hall  "));
}

void tst_EventDlgs::stampGoesOnTop()
{
    // The user name as stored, blanks and all: the stamp trims it.
    m_shell->settings()->setUserName(QStringLiteral("  Kim  "));
    m_doc->setEventInfo("Wedding", "Hall", QDate(2030, 6, 1), "old");
    MNInfoDlgImpl dialog(m_shell->window(), m_doc);
    // Each click puts three lines on top: stamp, blank line, "---". Two clicks over the one line
    // "old" make 2 x 3 + 1 = 7 lines, with stamps at 0 and 3.
    dialog.m_stampButton->click();
    dialog.m_stampButton->click();
    const QStringList lines = dialog.m_notesTextEdit->toPlainText().split('\n');
    QCOMPARE(lines.size(), 7);
    // The time with its seconds, one blank, the name trimmed.
    static const QRegularExpression stampLine(
            QStringLiteral("^\\S.* \\d\\d:\\d\\d:\\d\\d Kim$"));
    for (int i : { 0, 3 }) {
        QVERIFY2(stampLine.match(lines.at(i)).hasMatch(), qPrintable(lines.at(i)));
        // The ".*" in the pattern would let a double blank through, so that is checked separately.
        QVERIFY2(!lines.at(i).contains(QStringLiteral("  ")), qPrintable(lines.at(i)));
    }
    QCOMPARE(lines.at(1), QString());
    QCOMPARE(lines.at(2), QString("---"));
    QCOMPARE(lines.at(5), QString("---"));
    QCOMPARE(lines.at(6), QString("old"));
    // The cursor waits on the blank line under the newest stamp.
    QCOMPARE(dialog.m_notesTextEdit->textCursor().blockNumber(), 1);
    QVERIFY(dialog.isModified());
}

void tst_EventDlgs::sortHintAndDuplicates()
{
    const QStringList columns { "", "Display name", "Title", "First", "Last", "Meal" };
    // The first number of a level is an index into columns, so 4 is "Last" and 3 is "First". The
    // rows of the column combo box use the same numbering.
    MNSortGuestsDlgImpl dialog(m_shell->window(), m_doc, columns, { { 4, 0 }, { 3, 1 } });
    QCOMPARE(dialog.m_hintLabel->text(), QString("<i>Sort by: 'Last' then 'First'.</i>"));
    auto *second = qobject_cast<QComboBox *>(dialog.m_table->cellWidget(1, 0));
    second->setCurrentIndex(4);
    dialog.accept();
    QCOMPARE(m_shell->messages().texts(),
             QStringList { "'Last' is being sorted more than once. Delete the duplicate sort "
                           "criteria and try again." });
    QVERIFY(dialog.result() != QDialog::Accepted);
    // A refused accept leaves the dialog usable. Changing the column keeps the level's second
    // number, so { 3, 1 } becomes { 4, 1 } and then { 0, 1 }. Column 0 goes by the name "Icon".
    second->setCurrentIndex(0);
    QCOMPARE(dialog.m_hintLabel->text(), QString("<i>Sort by: 'Last' then 'Icon'.</i>"));
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.sortLevels(), (QList<QPair<int, int>> { { 4, 0 }, { 0, 1 } }));
}

void tst_EventDlgs::sortLimits()
{
    // A level with column -1 is dropped on loading, which leaves the table empty and nothing to
    // delete.
    MNSortGuestsDlgImpl dialog(m_shell->window(), m_doc, { "", "Name", "Meal" }, { { -1, 0 } });
    QCOMPARE(dialog.m_table->rowCount(), 0);
    QCOMPARE(dialog.m_hintLabel->text(), QString("<i>No sorting.</i>"));
    QVERIFY(!dialog.m_deleteButton->isEnabled());
    // Fewer than five names: a new level takes the last one, never none.
    dialog.m_addButton->click();
    QCOMPARE(dialog.sortLevels(), (QList<QPair<int, int>> { { 2, 0 } }));
    // One level is there already, so four more reach the limit of five. Five levels over three
    // columns must repeat some column: adding permits that, and the duplicate check waits for
    // accept().
    for (int i = 1; i < 5; ++i) {
        QVERIFY(dialog.m_addButton->isEnabled());
        dialog.m_addButton->click();
    }
    QCOMPARE(dialog.m_table->rowCount(), 5);
    QVERIFY(!dialog.m_addButton->isEnabled());
    dialog.m_table->selectRow(4);
    dialog.m_deleteButton->click();
    QVERIFY(dialog.m_addButton->isEnabled());
}

void tst_EventDlgs::sortButtonIsOffered()
{
    auto *sort = m_shell->window()->findChild<QPushButton *>(QStringLiteral("m_sortButton"));
    QVERIFY(sort);
    QVERIFY(sort->isEnabled());
    // Replace needs something to search.
    MNPlanBuilder(*m_doc).guest("Ann", "Smith").add();
    for (const char *name : { "m_fileInfoAction", "m_fileBudgetAndNumbersAction",
                              "m_editCustomFieldsAction", "m_editReplaceTextAction" })
        QVERIFY2(m_shell->window()->findChild<QAction *>(name)->isEnabled(), name);
}

// Q_OBJECT is used in a source file here, so the moc output has to be included after the class.
MN_TEST_MAIN(tst_EventDlgs)
#include "tst_eventdlgs.moc"
