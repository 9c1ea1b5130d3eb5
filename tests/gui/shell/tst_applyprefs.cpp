// What the main window does after the preferences are closed with OK:
// renaming tables, seat rows and display names that follow the old patterns,
// scoring, tool bars and style; and nothing at all after Cancel.
#include "mndocument.h"
#include "mnchartviewfilterimpl.h"
#include "mndashboardview.h"
#include "mndashboardviewfilterimpl.h"
#include "mnkorvelgraphicsviewfilterimpl.h"
#include "mnstatsviewfilterimpl.h"
#include "mnvduchartpane.h"
#include "mnvduchartviewfilterimpl.h"
#include "mngradient.h"
#include "mnguest.h"
#include "mnfloorplangraphicsview.h"
#include "mnguestslistview.h"
#include "mnkorvelgraphicsscene.h"
#include "mnkorvelgraphicsview.h"
#include "mnmainwinimpl.h"
#include "mnmodaldialog.h"
#include "mnpanetabs.h"
#include "mnmessages.h"
#include "mnplanbuilder.h"
#include "mnplanfixture.h"
#include "mnpreferencesdlgimpl.h"
#include "mnpreferencesform.h"
#include "mnshellfixture.h"
#include "mnstatusbar.h"
#include "mntable.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QSet>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// The shape is handed on as the plan's integer code. The tests below pass 11 for a row of seats,
// which the table pattern must leave alone and the seat row pattern must pick up.
MNTable *addNamedTable(MNDocument *document, int shape, const QString &name)
{
    return MNPlanBuilder(document)
            .table(name, 4)
            .shape(shape)
            .at(100, 100)
            .storedSize(1.0, 1.0)
            .add();
}

// Gives the names in document order, seat rows included, so the expected lists are compared
// position by position. Inside the class the plain name finds the test slot, which is why the
// callers write ::tableNames.
QStringList tableNames(const MNDocument *document)
{
    QStringList names;
    for (const MNTable *table : document->tables())
        names << table->name();
    return names;
}

} // namespace

class tst_ApplyPrefs : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() before and cleanup() after every test function and every data row, so
    // no row sees the plan or window of the one before.
    void init();
    void cleanup();

    void tableNames_data();
    void tableNames();
    void seatRowNames();
    void patternsWithoutTheNumber_data();
    void patternsWithoutTheNumber();
    void cancelAppliesNothing();
    void displayNames_data();
    void displayNames();
    void noGuestsNoDisplayNameQuestion();
    void rsvpRuleChecksTheSeating();
    void styleCaseAlone();
    void dialogOpensOnTheOpenersPage_data();
    void dialogOpensOnTheOpenersPage();
    void termsButtonShowsItsPanesTerms_data();
    void termsButtonShowsItsPanesTerms();
    void preferenceFilesProposeTheWindowsExportFolder();
    void okKeepsTheListsAndTheFloorPlan();
    void okRefreshesThePanesThatShowPreferences_data();
    void okRefreshesThePanesThatShowPreferences();

private:
    // The dialog stand-in: applies the change, then answers OK or Cancel.
    void runPreferences(const std::function<void(MNUserSettings *)> &change, bool ok = true);
    QString undoText() const;
    // Edit > Preferences in the real dialog: the image margin one larger,
    // then OK. Whether the dialog was shown.
    bool widenImageMarginInPreferences();

    // Declared before the window so that, even without cleanup(), the members are destroyed in the
    // right order: the window first, then the shell it runs in.
    std::unique_ptr<MNShellFixture> m_shell;
    std::unique_ptr<MNMainWinImpl> m_window;
    // Fetched from the window in init() and not deleted here. cleanup() leaves the pointer as it
    // is, so it may be used only while m_window lives.
    MNDocument *m_document = nullptr;
};

// The shell has to stand before the window is made, and the document can be asked for only once
// there is a window. cleanup() undoes this in the opposite order.
void tst_ApplyPrefs::init()
{
    m_shell = std::make_unique<MNShellFixture>();
    m_window = MNShellFixture::newWindow();
    m_document = m_window->getDocument();
}

void tst_ApplyPrefs::cleanup()
{
    m_window.reset();
    m_shell.reset();
}

// Installs a runner in place of the dialog and then takes the same path as the program,
// editPreferences(). The runner is kept by the main window class after this call returns, so it
// captures the change by value; a test that needs the real dialog sets the runner back to nullptr
// first.
void tst_ApplyPrefs::runPreferences(const std::function<void(MNUserSettings *)> &change, bool ok)
{
    MNUserSettings *settings = m_shell->settings();
    MNMainWinImpl::setPreferencesDialogRunner(
            [settings, change, ok](QWidget *, MNMainWinImpl::PreferencesPage page, bool *modified) {
                // Only the General page is answered. A request for another page counts as Cancel
                // and leaves the settings untouched, so a wrong page shows up as a change that
                // never took effect.
                if (page != MNMainWinImpl::PreferencesPage::General)
                    return false;
                // The settings are written before the answer is given, also when that answer is
                // Cancel. The window therefore has to go by the returned value and not by the
                // settings having changed, which is what cancelAppliesNothing() depends on.
                change(settings);
                *modified = true;
                return ok;
            });
    m_window->editPreferences();
}

// Goes through the real dialog, for tests that need a change unrelated to names, scoring or style.
// The result must be checked by the caller: false means that no dialog came up and nothing was
// changed.
bool tst_ApplyPrefs::widenImageMarginInPreferences()
{
    MNMainWinImpl::setPreferencesDialogRunner(nullptr);
    bool sawDialog = false;
    // The handler has to be in place before the action is triggered, because the trigger does not
    // return until the dialog is closed.
    onModalDialog<MNPreferencesDlgImpl>(this, [&sawDialog](MNPreferencesDlgImpl *dialog) {
        sawDialog = true;
        QSpinBox *margin = dialog->form()->m_imageMarginSpinBox;
        // A spin box clamps to its range, so this is a real change only while the margin is below
        // its maximum.
        margin->setValue(margin->value() + 1);
        dialog->form()->m_buttonBox->button(QDialogButtonBox::Ok)->click();
    });
    m_window->findChild<QAction *>(QStringLiteral("m_editPreferencesAction"))->trigger();
    return sawDialog;
}

// The action's text carries the name of the step that would be undone, as in "&Undo Update table
// names". A bare "&Undo" means that there is nothing to undo, so the tests use it to show that no
// step was recorded.
QString tst_ApplyPrefs::undoText() const
{
    return m_window->findChild<QAction *>(QStringLiteral("m_editUndoAction"))->text();
}

// Both rows expect six names: two tables from the small plan, "Top table", the seat row "Table 3"
// and two tables named "Table 5". With "update", "Table 1" becomes "Tbl 1" and both "Table 5"
// become "Tbl 5", while "Top table" and the seat row keep their names.
void tst_ApplyPrefs::tableNames_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("undo");

    QTest::newRow("update") << "Update 4 matching" << QStringList { "Tbl 1",   "Tbl 2", "Top table",
                                                                    "Table 3", "Tbl 5", "Tbl 5" }
                            << "&Undo Update table names";
    QTest::newRow("keep") << "Don't update existing table names"
                          << QStringList { "Table 1", "Table 2", "Top table",
                                           "Table 3", "Table 5", "Table 5" }
                          << "&Undo";
}

void tst_ApplyPrefs::tableNames()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, names);
    QFETCH(QString, undo);

    buildSmallPlan(*m_document);
    addNamedTable(m_document, 1, QStringLiteral("Top table"));
    // A row of seats is no table, whatever its name.
    addNamedTable(m_document, 11, QStringLiteral("Table 3"));
    // Two tables of one name both follow the pattern.
    addNamedTable(m_document, 0, QStringLiteral("Table 5"));
    addNamedTable(m_document, 0, QStringLiteral("Table 5"));
    // The plan as built is where the history starts.
    m_window->resetHistory();

    // The reply must be set before the preferences run, since the question is asked and answered
    // inside that call.
    m_shell->messages().answerWith(answer);
    runPreferences([](MNUserSettings *settings) {
        settings->setNewTableName(QStringLiteral("Tbl {next_table_num}"));
    });
    // Five tables are counted, as the seat row is not one of them. "Table 1", "Table 2" and the
    // two "Table 5" match, "Top table" does not, which gives 4 out of 5. The example in the text
    // uses the first match.
    QCOMPARE(m_shell->messages().withButtons(),
             QStringList() << QStringLiteral(
                     "4 out of 5 tables have names that match 'Table {next_table_num}'.\n"
                     "Do you want to update table names to the new format 'Tbl "
                     "{next_table_num}'?\nE.g 'Table 1'->'Tbl 1'.\nYou can 'Undo' the change.|"
                     "Update 4 matching|Don't update existing table names"));
    QCOMPARE(::tableNames(m_document), names);
    QCOMPARE(undoText(), undo);
}

// The counterpart for seat rows: only shape 11 is counted here, so "Row 1" matches, "Gallery" does
// not, and the two tables of the small plan are not part of the "1 out of 2".
void tst_ApplyPrefs::seatRowNames()
{
    buildSmallPlan(*m_document);
    addNamedTable(m_document, 11, QStringLiteral("Row 1"));
    addNamedTable(m_document, 11, QStringLiteral("Gallery"));

    m_shell->messages().answerWith(QStringLiteral("Update 1 matching"));
    runPreferences([](MNUserSettings *settings) {
        // The placeholder is in capitals on purpose: it must still be recognised, so that "Row 1"
        // becomes "Seats 1" and not a name with the braces left in.
        settings->setNewRowName(QStringLiteral("Seats {NEXT_ROW_NUM}"));
    });
    QCOMPARE(m_shell->messages().withButtons(),
             QStringList() << QStringLiteral(
                     "1 out of 2 seat rows have names that match 'Row {next_row_num}'.\n"
                     "Do you want to update seat row names to the new format 'Seats "
                     "{NEXT_ROW_NUM}'?\nE.g 'Row 1'->'Seats 1'.\nYou can 'Undo' the change.|"
                     "Update 1 matching|Don't update existing seat row names"));
    // The row pattern alone was changed, so the table names must come through untouched.
    QCOMPARE(::tableNames(m_document), QStringList({ "Table 1", "Table 2", "Seats 1", "Gallery" }));
    QCOMPARE(undoText(), QStringLiteral("&Undo Update seat row names"));
}

// Renaming carries the number of the old name over into the new one, so both patterns need a place
// for it. The rows leave it out on one side or the other and expect no question.
void tst_ApplyPrefs::patternsWithoutTheNumber_data()
{
    QTest::addColumn<QString>("oldPattern");
    QTest::addColumn<QString>("newPattern");
    QTest::addColumn<QString>("tableName");
    QTest::addColumn<bool>("asked");

    // "Table 1" matches the old pattern, but the new one has no place for the 1, so nothing is
    // offered.
    QTest::newRow("letters instead") << "Table {next_table_num}"
                                     << "Table {next_table_letter}"
                                     << "Table 1" << false;
    // The name equals the old pattern exactly, yet it holds no number that could be put into the
    // new one.
    QTest::newRow("old without number") << "Top"
                                        << "Tbl {next_table_num}"
                                        << "Top" << false;
    // Both patterns have the number here, and an empty number still counts as a match: "Table"
    // fits "Table{next_table_num}" with nothing after the word, so the question does come.
    QTest::newRow("no digits, empty number") << "Table{next_table_num}"
                                             << "Tbl {next_table_num}"
                                             << "Table" << true;
}

void tst_ApplyPrefs::patternsWithoutTheNumber()
{
    QFETCH(QString, oldPattern);
    QFETCH(QString, newPattern);
    QFETCH(QString, tableName);
    QFETCH(bool, asked);

    // Written straight to the settings, outside the preferences, so that it is the old pattern by
    // the time the change is made. The table is added with a fixed name and does not depend on it.
    m_shell->settings()->setNewTableName(oldPattern);
    addNamedTable(m_document, 0, tableName);
    runPreferences(
            [newPattern](MNUserSettings *settings) { settings->setNewTableName(newPattern); });
    // No reply was set, so only the number of questions is checked here and not what becomes of
    // the name.
    QCOMPARE(m_shell->messages().withButtons().size(), asked ? 1 : 0);
}

void tst_ApplyPrefs::cancelAppliesNothing()
{
    buildSmallPlan(*m_document);
    // Clears the steps left by building the plan; otherwise the bare "&Undo" expected at the end
    // would prove nothing.
    m_window->resetHistory();
    const QStringList names = ::tableNames(m_document);
    runPreferences(
            [](MNUserSettings *settings) {
                // This pattern would bring up the question if it were applied, as the small plan
                // holds "Table 1" and "Table 2". An empty list of questions therefore shows that
                // Cancel was respected.
                settings->setNewTableName(QStringLiteral("Tbl {next_table_num}"));
                settings->setAutoBackupOn(true);
            },
            false);
    QVERIFY(m_shell->messages().withButtons().isEmpty());
    QCOMPARE(::tableNames(m_document), names);
    QCOMPARE(undoText(), QStringLiteral("&Undo"));
}

// The first column says how many guests, counted from the end of the list, get a name set by hand.
// With 3 of 8 the other 5 still match the old pattern; Ann is the first guest and Hugo the last,
// so between them they show what happens to a matching and to a custom name.
void tst_ApplyPrefs::displayNames_data()
{
    QTest::addColumn<int>("custom");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("annName");
    QTest::addColumn<QString>("hugoName");
    QTest::addColumn<bool>("changed");

    // The old pattern as the question quotes it, with its quotation marks; it fills the last open
    // place in each text.
    const QString patterns = QStringLiteral("'{title} {first} {last} {suffix}'");
    // The question when all guests match or none do: "Update matching" would then do the same as
    // "Update all" or nothing, so only two buttons are offered. Each arg() fills the lowest place
    // still open, so the count has to be given before the pattern.
    const QString twoButtons =
            QStringLiteral("%1 guests have display names that match %2.\nDo you want to update "
                           "all display names to the new format '{last}, {first}'?\nYou can "
                           "'Undo' the change.|Update all 8|Don't update existing display names");
    QTest::newRow("some match, update matching")
            << 3 << "Update matching 5"
            << QStringLiteral("5 out of 8 guests have display names that match %1.\nDo you want "
                              "to update their display names to the new format '{last}, "
                              "{first}'?\nYou can 'Undo' the change.|Update all 8|Update "
                              "matching 5|Don't update existing display names")
                       .arg(patterns)
            << "Smith, Ann"
            << "Custom" << true;
    // An empty question means that the wording is not compared, as the row above already covers it
    // for the same three custom names.
    QTest::newRow("some match, update all") << 3 << "Update all 8" << QString() << "Smith, Ann"
                                            << "Hill, Hugo" << true;
    QTest::newRow("some match, keep")
            << 3 << "Don't update existing display names" << QString() << "Ann Smith"
            << "Custom" << false;
    QTest::newRow("all match") << 0 << "Update all 8" << twoButtons.arg(8).arg(patterns)
                               << "Smith, Ann"
                               << "Hill, Hugo" << true;
    // With 8 custom names even Ann's is replaced. The question still comes with a count of 0, and
    // updating all overwrites every name set by hand.
    QTest::newRow("none match") << 8 << "Update all 8" << twoButtons.arg(0).arg(patterns)
                                << "Smith, Ann"
                                << "Hill, Hugo" << true;
}

void tst_ApplyPrefs::displayNames()
{
    QFETCH(int, custom);
    QFETCH(QString, answer);
    QFETCH(QString, question);
    QFETCH(QString, annName);
    QFETCH(QString, hugoName);
    QFETCH(bool, changed);

    buildSmallPlan(*m_document);
    const QList<MNGuest *> &guests = m_document->guests();
    // The expected texts and counts are written out for eight guests, so a change to the small
    // plan should fail here first.
    QCOMPARE(guests.size(), 8);
    for (MNGuest *guest : guests)
        m_document->resetDisplayName(guest);
    // Title and suffix are part of the old pattern too, but they add nothing to this name, not
    // even a stray space.
    QCOMPARE(guests.first()->displayName(), QStringLiteral("Ann Smith"));
    // The last guests were renamed by hand.
    for (int i = 0; i < custom; ++i)
        guests.at(guests.size() - 1 - i)->setDisplayName(QStringLiteral("Custom"));
    // The plan as built is where the history starts.
    m_window->resetHistory();

    m_shell->messages().answerWith(answer);
    runPreferences([](MNUserSettings *settings) {
        settings->setDefaultDisplayName(QStringLiteral("{last}, {first}"));
    });
    QCOMPARE(m_shell->messages().withButtons().size(), 1);
    if (!question.isEmpty())
        QCOMPARE(m_shell->messages().withButtons().first(), question);
    // Ann keeps a matching name unless all eight are custom; Hugo has a custom one as soon as a
    // single guest does. "Update matching 5" must therefore change the first and spare the second.
    QCOMPARE(guests.first()->displayName(), annName);
    QCOMPARE(guests.last()->displayName(), hugoName);
    QCOMPARE(undoText(),
             changed ? QStringLiteral("&Undo Update guest display names")
                     : QStringLiteral("&Undo"));
}

// The same change of pattern as in displayNames(), where it brings up a question in every row.
// Here the plan is left empty, so there is nobody whose name could be updated.
void tst_ApplyPrefs::noGuestsNoDisplayNameQuestion()
{
    runPreferences([](MNUserSettings *settings) {
        settings->setDefaultDisplayName(QStringLiteral("{last}, {first}"));
    });
    QVERIFY(m_shell->messages().withButtons().isEmpty());
}

void tst_ApplyPrefs::rsvpRuleChecksTheSeating()
{
    // Declined Eve may sit while every RSVP state may.
    m_shell->settings()->setAssignmentRsvpAllow(3);
    buildSmallPlan(*m_document);
    MNGuest *eve = m_document->guests().at(4);
    m_document->assignGuest(eve, m_document->tables().first(), 5, true, true);
    // Nothing is out of order before the change, so the question that follows can come only from
    // the stricter rule.
    QCOMPARE(m_document->incompatibleRsvpSeatedCount(), 0);

    // Changed together with a solver setting, the RSVP rule wins: its
    // question comes, and the score follows both.
    m_shell->messages().answerWith(QStringLiteral("Unassign"));
    // Both settings change in a single run. Going from 3 to 0 makes Eve's seat incompatible, and
    // the solver setting is toggled, not set, so that it differs whatever its default is.
    runPreferences([](MNUserSettings *settings) {
        settings->setAssignmentRsvpAllow(0);
        settings->setSolverSocialDistancing(!settings->solverSocialDistancing());
    });
    QCOMPARE(m_shell->messages().withButtons().size(), 1);
    // Only the beginning is compared, up to the two buttons that must be offered.
    QVERIFY(m_shell->messages().withButtons().first().startsWith(
            QStringLiteral("1 guests have an RSVP status incompatible with being assigned a "
                           "seat.\nDo you wish to unassign them?|Leave assigned|Unassign")));
    // She no longer has a place in the plan, and the next check shows that this was recorded as a
    // step that can be undone.
    QVERIFY(!m_document->findGuest(eve));
    QCOMPARE(undoText(), QStringLiteral("&Undo Unassign guests with incompatible RSVP status"));
    // The score left behind by the preferences is compared with one worked out afresh. If either
    // change had not been taken into the score, rescore() would move it.
    const int score = m_document->totalScore();
    m_document->rescore();
    QCOMPARE(m_document->totalScore(), score);
}

void tst_ApplyPrefs::styleCaseAlone()
{
    // The setting and the running style are put in step first, so that the only difference in the
    // next run is the capital F.
    m_shell->settings()->setWindowsStyle(QStringLiteral("Fusion"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    // Kept only to compare addresses. QApplication::setStyle() deletes the style it replaces, so
    // this pointer must not be followed after the style has changed.
    const QStyle *style = QApplication::style();
    runPreferences(
            [](MNUserSettings *settings) { settings->setWindowsStyle(QStringLiteral("fusion")); });
    // The same object means that the style was not set again, which would have restyled every
    // window for nothing.
    QCOMPARE(QApplication::style(), style);

    runPreferences(
            [](MNUserSettings *settings) { settings->setWindowsStyle(QStringLiteral("Windows")); });
    QVERIFY(QApplication::style() != style);
    QCOMPARE(QApplication::style()->name().toLower(), QStringLiteral("windows"));
}

// The page number is also the index of the tab that must be in front, so a page added or moved in
// the enum has to keep the same place in the dialog. The rows with OK go on to save a change, the
// others reject the dialog.
void tst_ApplyPrefs::dialogOpensOnTheOpenersPage_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("ok");

    QTest::newRow("general, OK") << int(MNMainWinImpl::PreferencesPage::General) << true;
    QTest::newRow("auto assign") << int(MNMainWinImpl::PreferencesPage::AutoAssign) << false;
    QTest::newRow("titles") << int(MNMainWinImpl::PreferencesPage::Titles) << false;
    QTest::newRow("suffixes") << int(MNMainWinImpl::PreferencesPage::Suffixes) << false;
    QTest::newRow("status bar, OK") << int(MNMainWinImpl::PreferencesPage::StatusBar) << true;
    QTest::newRow("terms") << int(MNMainWinImpl::PreferencesPage::Terms) << false;
}

void tst_ApplyPrefs::dialogOpensOnTheOpenersPage()
{
    QFETCH(int, page);
    QFETCH(bool, ok);
    // One guest is enough to tell the filled-in template, "1 invited", from the template itself.
    MNPlanBuilder(m_document).guest(QStringLiteral("Ann")).add();
    MNMainWinImpl::setPreferencesDialogRunner(nullptr);
    int shownTab = -1;
    bool sawDialog = false;
    // Queued before the dialog is opened and run by the dialog's own event loop, as the call that
    // opens it blocks. The locals captured by reference are still alive then, because that call
    // returns only after the dialog is closed.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<MNPreferencesDlgImpl *>(QApplication::activeModalWidget());
        // Without a dialog the handler just leaves; sawDialog stays false and the test fails
        // below.
        if (!dialog)
            return;
        sawDialog = true;
        shownTab = dialog->form()->m_tabWidget->currentIndex();
        if (!ok) {
            dialog->reject();
            return;
        }
        dialog->form()->m_statusBarLineEdit->setText(QStringLiteral("{guests} invited"));
        dialog->form()->m_buttonBox->button(QDialogButtonBox::Ok)->click();
    });
    const auto opener = MNMainWinImpl::PreferencesPage(page);
    // The General page is reached through the menu action, the others through the call that takes
    // the page to open, with the window as the dialog's parent.
    if (opener == MNMainWinImpl::PreferencesPage::General)
        m_window->findChild<QAction *>(QStringLiteral("m_editPreferencesAction"))->trigger();
    else
        m_window->applyChangedPreferences(m_window.get(), opener);
    QVERIFY(sawDialog);
    QCOMPARE(shownTab, page);
    auto *numbers = m_window->getStatusBar()->findChild<QLabel *>(QStringLiteral("numbersLabel"));
    QVERIFY(numbers);
    // The status bar follows the template at once after OK.
    QCOMPARE(numbers->text().contains(QStringLiteral("1 invited")), ok);
    // After a rejected dialog the template must not have reached the settings either, just as it
    // must not show in the status bar.
    QCOMPARE(m_shell->settings()->statusBarText() == QStringLiteral("{guests} invited"), ok);
}

void tst_ApplyPrefs::preferenceFilesProposeTheWindowsExportFolder()
{
    // The folder stored when the program last closed, and the one exported
    // to since.
    QTemporaryDir stored;
    QTemporaryDir current;
    // Two different folders, so that the proposal shows which one was used: the window's current
    // folder has to win over the stored one.
    m_shell->settings()->setLastExportFolder(stored.path());
    m_window->setExportFolder(current.path());
    QStringList proposals;
    // Records the proposed path and returns an empty one, as a file dialog does when it is
    // cancelled, so the test needs no preference file.
    MNPreferencesDlgImpl::setFileDialogRunner([&](bool, const QString &, const QString &proposal) {
        proposals << proposal;
        return QString();
    });
    MNMainWinImpl::setPreferencesDialogRunner(nullptr);
    m_shell->messages().answerWithButton(0);
    bool sawDialog = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<MNPreferencesDlgImpl *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        sawDialog = true;
        // Export comes first, then import, so two proposals are recorded and both must name the
        // same file.
        dialog->form()->m_exportPrefsButton->click();
        dialog->form()->m_importPrefsButton->click();
        dialog->reject();
    });
    m_window->findChild<QAction *>(QStringLiteral("m_editPreferencesAction"))->trigger();
    // The runner refers to the local list of proposals, so it has to go before the test returns.
    // It is removed ahead of the checks because a failing check leaves the function at once.
    MNPreferencesDlgImpl::setFileDialogRunner(nullptr);
    QVERIFY(sawDialog);
    const QString expected =
            QDir::toNativeSeparators(QDir(current.path()).filePath("MNX_Preferences.mnp"));
    QCOMPARE(proposals, (QStringList { expected, expected }));
}

// Pairs the class of each filter bar with the name of its pane in the terms page, the text that
// must be chosen there.
void tst_ApplyPrefs::termsButtonShowsItsPanesTerms_data()
{
    QTest::addColumn<QString>("bar");
    QTest::addColumn<QString>("expected");

    QTest::newRow("table plan") << "MNKorvelGraphicsViewFilterImpl" << "Table plan pane";
    QTest::newRow("report") << "MNStatsViewFilterImpl" << "Report pane";
    QTest::newRow("guest chart") << "MNGuestChartViewFilterImpl" << "Guest chart pane";
    QTest::newRow("scrolling chart") << "MNVduChartViewFilterImpl" << "VDU chart pane";
    QTest::newRow("dashboard") << "MNDashboardViewFilterImpl" << "Dashboard pane";
}

void tst_ApplyPrefs::termsButtonShowsItsPanesTerms()
{
    QFETCH(QString, bar);
    QFETCH(QString, expected);
    MNMainWinImpl::setPreferencesDialogRunner(nullptr);
    // Each bar found by its own type, so a bar the preferences do not know
    // fails here.
    QWidget *filter = nullptr;
    // findChild() needs the type when the program is built, so the name from the data row is
    // matched by hand. A new row needs a branch here too, or the filter stays null and the check
    // below fails.
    if (bar == QLatin1String("MNKorvelGraphicsViewFilterImpl"))
        filter = m_window->findChild<MNKorvelGraphicsViewFilterImpl *>();
    else if (bar == QLatin1String("MNStatsViewFilterImpl"))
        filter = m_window->findChild<MNStatsViewFilterImpl *>();
    else if (bar == QLatin1String("MNGuestChartViewFilterImpl"))
        filter = m_window->findChild<MNGuestChartViewFilterImpl *>();
    else if (bar == QLatin1String("MNVduChartViewFilterImpl"))
        filter = m_window->findChild<MNVduChartViewFilterImpl *>();
    else if (bar == QLatin1String("MNDashboardViewFilterImpl"))
        filter = m_window->findChild<MNDashboardViewFilterImpl *>();
    QVERIFY(filter);
    auto *button = filter->findChild<QAbstractButton *>(QStringLiteral("m_termsButton"));
    QVERIFY(button);
    // click() does nothing on a disabled button, so this tells that case apart from a button that
    // opens the wrong page.
    QVERIFY(button->isEnabled());
    QString pane;
    int tab = -1;
    // Counts the rows that the pane's filter hides. A visible term of another pane throws it far
    // below zero, and the few rows after it cannot bring it back up, so one check at the end
    // covers both rules.
    int hidden = 0;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<MNPreferencesDlgImpl *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        tab = dialog->form()->m_tabWidget->currentIndex();
        pane = dialog->form()->m_termPaneCombo->currentText();
        QTableWidget *terms = dialog->form()->m_termsTable;
        // The text in the first column is the key into the stored terms; each row still visible
        // must list the expected pane among its panes.
        for (int r = 0; r < terms->rowCount(); ++r) {
            if (terms->isRowHidden(r))
                ++hidden;
            else if (!m_shell->settings()->terms().value(terms->item(r, 0)->text()).panes.contains(
                             expected))
                hidden = -1000; // a term of another pane is shown
        }
        dialog->reject();
    });
    button->click();
    QCOMPARE(tab, int(MNMainWinImpl::PreferencesPage::Terms));
    QCOMPARE(pane, expected);
    // At least one hidden row shows that the table was really narrowed down; a table showing every
    // term would leave the count at 0.
    QVERIFY(hidden > 0);
}

// A change in the preferences redraws the panes that show terms and colours;
// the lists and the floor plan are not rebuilt and keep what is selected.
void tst_ApplyPrefs::okKeepsTheListsAndTheFloorPlan()
{
    const MNPlanFixture plan = buildSmallPlan(*m_document);
    // The plan was built directly in the document, so the signal is raised by hand before anything
    // is selected; the selection is then made in views that know the plan.
    emit m_document->eventRefresh();
    m_window->resize(1200, 800);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // The lists and the floor plan side by side.
    m_window->findChild<QAction *>(QStringLiteral("m_assignSeatsTaskAction"))->trigger();
    m_window->getTopPane()->setCurrentPage(m_window->getTopPane()->getFloorPlanPane());
    MNGuestsListView *guests = m_window->getLeftPane()->getGuestsView();
    // The guests are selected in one view and a table in the other, so each view has a selection
    // of its own to lose.
    const QList<MNGuest *> chosen = m_document->guests().mid(0, 2);
    guests->selectObjects(chosen, {}, {}, true);
    MNFloorPlanGraphicsView *floorPlan = m_window->getTopPane()->getFloorPlanView();
    floorPlan->selectObjects({}, {}, { plan.roundTable }, true);

    QVERIFY(widenImageMarginInPreferences());

    QList<MNGuest *> selected;
    QList<MNGuest *> seated;
    QList<MNTable *> tables;
    QList<TableSeat> seats;
    guests->getSelection(selected, seated, tables, seats);
    // Compared as sets, since the order in which the list reports its selection does not matter
    // here.
    QCOMPARE(QSet<MNGuest *>(selected.cbegin(), selected.cend()),
             QSet<MNGuest *>(chosen.cbegin(), chosen.cend()));
    selected.clear();
    seated.clear();
    floorPlan->getSelection(selected, seated, tables, seats);
    QCOMPARE(tables, QList<MNTable *> { plan.roundTable });
}

// The row's name doubles as its value, and the test picks the view by that same text. "table plan"
// has no view assigned and is checked by its rebuild.
void tst_ApplyPrefs::okRefreshesThePanesThatShowPreferences_data()
{
    QTest::addColumn<QString>("pane");
    for (const char *pane : { "table plan", "proximity grid", "guest chart", "table chart",
                              "stationery", "large-screen chart", "report", "dashboard" })
        QTest::newRow(pane) << QString::fromLatin1(pane);
}

// Edit > Preferences, a change and OK: each pane that reads terms and colours
// as it builds is asked to refresh. The window is hidden, so a pane shows
// that by keeping the refresh for when it is shown; the table plan rebuilds.
void tst_ApplyPrefs::okRefreshesThePanesThatShowPreferences()
{
    QFETCH(QString, pane);
    buildSmallPlan(*m_document);
    emit m_document->eventRefresh();
    MNTopTab *top = m_window->getTopPane();
    // Stays null for the table plan, and this is what selects the kind of check at the end.
    MNView *view = nullptr;
    if (pane == QLatin1String("proximity grid"))
        view = m_window->getBottomPane()->getAffinityView();
    else if (pane == QLatin1String("guest chart"))
        view = top->getGuestChartView();
    else if (pane == QLatin1String("table chart"))
        view = top->getTableChartView();
    else if (pane == QLatin1String("stationery"))
        view = top->getStationeryView();
    else if (pane == QLatin1String("large-screen chart"))
        view = top->getVduChartView();
    else if (pane == QLatin1String("report"))
        view = top->getStatsView();
    else if (pane == QLatin1String("dashboard"))
        view = top->getDashboardView();
    // As if the pane had been shown and built since the plan last changed.
    if (view)
        view->setRefreshPending(false);
    // Set up after the refresh above, so that only what OK causes is counted.
    QSignalSpy tablePlanBuilt(top->getKorvelView()->korvelScene(),
                              &MNKorvelGraphicsScene::updateTables);

    QVERIFY(widenImageMarginInPreferences());

    // A pane must have its refresh pending again, having been cleared above. The table plan must
    // have been rebuilt exactly once: neither skipped nor drawn twice for one OK.
    if (view)
        QVERIFY(view->isRefreshPending());
    else
        QCOMPARE(tablePlanBuilt.size(), 1);
}

MN_TEST_MAIN(tst_ApplyPrefs)
#include "tst_applyprefs.moc"
