// The main window's active view and the enablement, texts and title that
// follow it and the plan, driven offscreen with a scripted view.
#include "mncontact.h"
#include "mndocument.h"
#include "mnfloorplanobjects.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnmissingcommands.h"
#include "mnpanetabs.h"
#include "mnpixmap.h"
#include "mnplanbuilder.h"
#include "mnplanfixture.h"
#include "mnplanwriter.h"
#include "mnstatsview.h"
#include "mnstatsviewfilterimpl.h"
#include "mnstatusbar.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mnvduchartview.h"
#include "mnview.h"
#include "mntestmain.h"
#include "mntextview.h"
#include "mnviewsettings.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QtTest>

#include <memory>

namespace {

// A view whose answers and selection the test sets.
class ScriptedView : public QWidget, public MNView
{
public:
    // The widget base gets no parent, so a test owns the view itself, on the stack or in a
    // unique_ptr. The document may be null: two tests pass nullptr because they need only the
    // view's place as active view or its table list.
    explicit ScriptedView(MNDocument *document) : MNView(document) { }

    void deleteSelection() override { }
    void editProperties() override { }
    void unassignSelection() override { }
    void insertSeat() override { }
    void print() override { }
    void copyToClipboard() override { }
    void rotateClockwise() override { }
    void rotateAntiClockwise() override { }
    void setSelectionProximity(int) override { }
    void changeGroup() override { }
    void moveToBack() override { }
    // Each query holds just when its own name is in answers, so a fresh view refuses everything. A
    // name misspelt in a test counts as a refusal too.
    bool canDelete() const override { return answers.contains("canDelete"); }
    bool canEditProperties() const override { return answers.contains("canEditProperties"); }
    bool canUnassign() const override { return answers.contains("canUnassign"); }
    bool canInsertSeat() const override { return answers.contains("canInsertSeat"); }
    bool canShuffleGuests() const override { return answers.contains("canShuffleGuests"); }
    bool hasSelectedGuests() const override { return answers.contains("hasSelectedGuests"); }
    bool canPrint() const override { return answers.contains("canPrint"); }
    bool canCopy() const override { return answers.contains("canCopy"); }
    bool canSetProximity() const override { return answers.contains("canSetProximity"); }
    bool canRotate() const override { return answers.contains("canRotate"); }
    bool canChangeGroup() const override { return answers.contains("canChangeGroup"); }
    bool canMoveToBack() const override { return answers.contains("canMoveToBack"); }
    void selectAll() override { }
    // Appends to the caller's lists instead of replacing them, and leaves the list of table seats
    // as it came. The guest and seated lists are handed out as the test set them: nothing makes
    // the second a part of the first.
    void getSelection(QList<MNGuest *> &guestList, QList<MNGuest *> &seatedList,
                      QList<MNTable *> &tableList, QList<TableSeat> &) const override
    {
        guestList += guests;
        seatedList += seated;
        tableList += tables;
    }
    // Nothing is selected; the arguments are kept for the test to compare. The counter tells a
    // call with empty lists apart from no call at all.
    void selectObjects(const QList<MNGuest *> &guestList, const QList<MNGuest *> &seatedList,
                       const QList<MNTable *> &tableList, bool scrollTo) override
    {
        ++selectCalls;
        selectedGuests = guestList;
        selectedSeated = seatedList;
        selectedTables = tableList;
        scrolled = scrollTo;
    }
    bool canSelectAll() const override { return answers.contains("canSelectAll"); }
    QString viewName() const override { return QStringLiteral("scripted"); }
    void clearView() override { }

    // Names of the queries to answer with true. Changing the set or the lists below sends no
    // signal, so a test has to make the window ask again.
    QSet<QString> answers;
    // These lists point at objects of the document and own nothing; a seated guest is put in both
    // guests and seated by the tests here.
    QList<MNGuest *> guests;
    QList<MNGuest *> seated;
    QList<MNTable *> tables;

    // What the last selectObjects() call passed on, and how many calls there were.
    int selectCalls = 0;
    QList<MNGuest *> selectedGuests;
    QList<MNGuest *> selectedSeated;
    QList<MNTable *> selectedTables;
    bool scrolled = false;
};

// Adds one guest with the document's signals live, unlike buildSmallPlan(), so the window hears of
// it without a signal sent by hand. The modified mark test depends on that.
MNGuest *addGuest(MNDocument *document, const QString &first, int rsvp = 0)
{
    return MNPlanBuilder(document).guest(first, QStringLiteral("Test")).gender(2).rsvp(rsvp).add();
}

} // namespace

// Each test, and each data row, gets fresh settings from init() and builds its own window in
// m_window; cleanup() tears both down. Tests make a ScriptedView active, change what it answers
// and look at the actions, menus, status bar or title, which they find by object name.
class tst_Enablement : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void selectionMessage_data();
    void selectionMessage();
    void selectionCommandsFollowTheActiveView_data();
    void selectionCommandsFollowTheActiveView();
    void preferencesAlwaysOffered();
    void exportFollowsAReportOnOtherPlans();
    void tableDialogCommandsNeedSelectedTables_data();
    void tableDialogCommandsNeedSelectedTables();
    void statusBarOpensPreferences();
    void submenusFollowTheSelection();
    void showSelectedIn_data();
    void showSelectedIn();
    void customFieldPageLeavesNoActiveView();
    void printAndCopyFollowTheTopPage_data();
    void printAndCopyFollowTheTopPage();
    void planCommands_data();
    void planCommands();
    void caption();
    void statusNumbers();
    void activePaneLeavesThePlanUnchanged();
    void modifiedMarkFollowsThePlan();
    void mostRecentPlan_data();
    void mostRecentPlan();
    void incompatibleRsvp_data();
    void incompatibleRsvp();
    void showSelectedInPane();
    void showSelectedInSwitchesThePage();
    void destroyedViewIsNoLongerActive();
    void vduChartClickLeavingFullScreenMakesItActive();

private:
    // Not for tests that must prepare the document before the window starts up; mostRecentPlan()
    // takes the two steps itself.
    std::unique_ptr<MNMainWinImpl> makeWindow();
    // Whatever the checked task hides.
    void showAllPanes();
    // Null when the window has no action of that name. Needs m_window to be set.
    QAction *action(const char *name) const;

    // Stands in for the home folder during the whole run and is removed with the test object.
    // Files that one test writes there are still there for the next, so tests use their own names.
    QTemporaryDir m_home;
    // Declared ahead of m_window: members are destroyed in reverse order, so the window goes first
    // while its settings still exist.
    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<MNMainWinImpl> m_window;
    // One entry for each message box, as the text followed by the button labels, parted by '|'.
    QStringList m_questions;
    // Label of the button Escape would press in the last box that had one; empty if there was
    // none.
    QString m_escapeText;
    // Label of the button the hook presses next. A test sets it before the step that asks.
    QString m_answerText;
};

void tst_Enablement::initTestCase()
{
    // The set-up creates the product folders in the user's documents.
    QVERIFY(m_home.isValid());
    // Set before the first window is built, because paths for settings and data are worked out
    // from these variables. With all three inside the temporary folder a run leaves the real home
    // alone.
    qputenv("HOME", m_home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (m_home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (m_home.path() + QStringLiteral("/data")).toLocal8Bit());
}

// Qt Test calls this before every row of a data-driven test too, so no row sees the settings,
// questions or answers of the row before.
void tst_Enablement::init()
{
    // Has to come before any window is built, so that the start-up reads these values and not the
    // user's own.
    m_settings = std::make_unique<MNTestSettings>();
    MNUserSettings *settings = m_settings->store();
    settings->setShowGettingStarted(false);
    settings->setRecentShowAtStart(0);
    settings->setValue(QStringLiteral("backup/check_at_startup"), false);

    m_questions.clear();
    m_escapeText.clear();
    m_answerText.clear();
    // Message boxes are answered here without waiting for a user. The hook captures this and
    // writes to the members above, so cleanup() takes it away again.
    setMessageBoxTestHook([this](const MNMessageBoxRequest &request) {
        QStringList buttons;
        for (const QString &button : request.buttons) {
            // Unused button slots come as empty labels and are left out of the record. The answer
            // below is still looked up in the full list, because the returned number counts all
            // slots.
            if (!button.isEmpty())
                buttons << button;
        }
        // A question "Sure?" with buttons Yes and No is kept as "Sure?|Yes|No".
        m_questions << request.text + QLatin1Char('|') + buttons.join(QLatin1Char('|'));
        // The request may come without a box, and a box may have no escape button; m_escapeText
        // then keeps its value.
        if (request.box && request.box->escapeButton())
            m_escapeText = request.box->escapeButton()->text();
        // A label that is not among the buttons gives -1 and so the first button, 0. With buttons
        // "Leave assigned" and "Unassign" in that order, the answer "Unassign" gives 1.
        const int answer = request.buttons.indexOf(m_answerText);
        return answer >= 0 ? answer : 0;
    });
}

// Runs after a failed test as well. The window goes first, while the hooks and settings it may use
// on the way down are still in place. The three runners are static, so one left set would reach
// into the next test.
void tst_Enablement::cleanup()
{
    m_window.reset();
    MNMainWinImpl::setPreferencesDialogRunner(nullptr);
    MNMainWinImpl::setTableSeatsDialogRunner(nullptr);
    MNMainWinImpl::setTableSizeDialogRunner(nullptr);
    setMessageBoxTestHook(nullptr);
    m_settings.reset();
}

// Building and initialise() are separate steps; what initialise() works out from the document or
// the settings has to be set before this call.
std::unique_ptr<MNMainWinImpl> tst_Enablement::makeWindow()
{
    auto window = std::make_unique<MNMainWinImpl>();
    window->initialise();
    return window;
}

// Commands that lead to a pane are off while the pane is hidden, so tests about the other
// conditions show all panes first. A failed QVERIFY here marks the test as failed but leaves only
// this helper, not its caller.
void tst_Enablement::showAllPanes()
{
    for (const char *name : { "leftPane", "rightSplitter", "topPane", "bottomPane" }) {
        auto *pane = m_window->findChild<QWidget *>(QLatin1String(name));
        QVERIFY(pane);
        pane->show();
    }
}

QAction *tst_Enablement::action(const char *name) const
{
    return m_window->findChild<QAction *>(QLatin1String(name));
}

// Covers singular and plural of both nouns, a part left out when its count is 0, and the empty
// message when both are 0.
void tst_Enablement::selectionMessage_data()
{
    QTest::addColumn<int>("tables");
    QTest::addColumn<int>("guests");
    QTest::addColumn<QString>("message");

    QTest::newRow("two tables seating nine") << 2 << 9 << "2 tables and 9 guests selected";
    QTest::newRow("one table, one guest") << 1 << 1 << "1 table and 1 guest selected";
    QTest::newRow("guests only") << 0 << 3 << "3 guests selected";
    QTest::newRow("empty table") << 1 << 0 << "1 table selected";
    QTest::newRow("nothing") << 0 << 0 << "";
}

void tst_Enablement::selectionMessage()
{
    QFETCH(int, tables);
    QFETCH(int, guests);
    QFETCH(QString, message);

    m_window = makeWindow();
    MNDocument *document = m_window->getDocument();
    const MNPlanFixture plan = buildSmallPlan(*document);
    // The small plan has eight guests; the first row needs nine.
    addGuest(document, QStringLiteral("Ida"));
    QCOMPARE(document->guests().size(), 9);

    ScriptedView view(document);
    // mid(0, n) takes the first n entries, so a count of 0 gives an empty list and the last row
    // selects nothing at all.
    view.tables = document->tables().mid(0, tables);
    view.guests = document->guests().mid(0, guests);
    // Without a message already standing, the row with nothing selected would pass even if the bar
    // were never touched. The old text proves that it is cleared.
    m_window->getStatusBar()->showMessage(QStringLiteral("stale"));
    m_window->setActiveView(&view);
    // The cast brings both sides to one type for QCOMPARE. It also moves the pointer to the MNView
    // part, which does not start at the address of the widget part.
    QCOMPARE(m_window->getActiveView(), static_cast<MNView *>(&view));
    QCOMPARE(m_window->getStatusBar()->currentMessage(), message);

    // Without an active view there is nothing to count.
    m_window->setActiveView(nullptr);
    QVERIFY(m_window->getStatusBar()->currentMessage().isEmpty());
}

// One row for each command, with the query it depends on. The two rotations share canRotate, and
// the two affinity commands share canSetProximity.
void tst_Enablement::selectionCommandsFollowTheActiveView_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("query");
    // Whether the command can run now; one whose dialog has not landed
    // stays disabled whatever the view says.
    QTest::addColumn<bool>("available");

    QTest::newRow("rotate") << "m_editRotateClockwiseAction"
                            << "canRotate" << true;
    QTest::newRow("rotate back") << "m_editRotateAntiClockwiseAction"
                                 << "canRotate" << true;
    QTest::newRow("to back") << "m_editMoveToBackAction"
                             << "canMoveToBack" << true;
    QTest::newRow("delete") << "m_editDeleteAction"
                            << "canDelete" << true;
    QTest::newRow("properties") << "m_editPropertiesAction"
                                << "canEditProperties" << true;
    QTest::newRow("unassign") << "m_editUnassignSeatAction"
                              << "canUnassign" << true;
    QTest::newRow("add seat") << "m_editInsertSeatAction"
                              << "canInsertSeat" << true;
    QTest::newRow("shuffle") << "m_editShuffleSeatsAction"
                             << "canShuffleGuests" << true;
    QTest::newRow("change group") << "m_editChangeGroupAction"
                                  << "canChangeGroup" << true;
    QTest::newRow("next to") << "m_editSetAffinityLovesAction"
                             << "canSetProximity" << true;
    QTest::newRow("not near") << "m_editSetAffinityHatesAction"
                              << "canSetProximity" << true;
    QTest::newRow("select all") << "m_editSelectAllAction"
                                << "canSelectAll" << true;
}

// Takes a command through on, off, on and off again, so that each change is seen to come from the
// view and not from a state left over.
void tst_Enablement::selectionCommandsFollowTheActiveView()
{
    QFETCH(QString, action);
    QFETCH(QString, query);
    QFETCH(bool, available);

    m_window = makeWindow();
    // The fetched column named action hides the member function of that name, hence the direct
    // search.
    QAction *found = m_window->findChild<QAction *>(action);
    QVERIFY(found);

    ScriptedView view(m_window->getDocument());
    view.answers << query;
    m_window->setActiveView(&view);
    // No update is asked for: making a view active is enough to bring the commands in step.
    QCOMPARE(found->isEnabled(), available);

    // The view does not announce a changed answer, so the window is told to ask again.
    view.answers.clear();
    m_window->updateActionsOnViewChange();
    QVERIFY(!found->isEnabled());

    // Turned on once more, so that the last check shows the command going off with the view and
    // not merely staying off.
    view.answers << query;
    m_window->updateActionsOnViewChange();
    QCOMPARE(found->isEnabled(), available);
    m_window->setActiveView(nullptr);
    QVERIFY(!found->isEnabled());
}

void tst_Enablement::preferencesAlwaysOffered()
{
    // The dialog is always there: the command is enabled with or without a
    // test hook in its place, and a plan change does not take it back.
    ScriptedView view(nullptr);
    m_window = makeWindow();
    buildSmallPlan(*m_window->getDocument());
    m_window->setActiveView(&view);
    QAction *command = m_window->findChild<QAction *>(QStringLiteral("m_editPreferencesAction"));
    QVERIFY(command);
    QVERIFY(command->isEnabled());
    // The runner takes the place of the real dialog. It is not called here, as the command is not
    // triggered; only its being set and removed matters.
    MNMainWinImpl::setPreferencesDialogRunner(
            [](QWidget *, MNMainWinImpl::PreferencesPage, bool *) { return false; });
    QVERIFY(command->isEnabled());
    // Sent by hand because buildSmallPlan() works with signals blocked. It makes the window check
    // its commands again, which must leave this one on.
    emit m_window->getDocument()->eventModified();
    QVERIFY(command->isEnabled());
    MNMainWinImpl::setPreferencesDialogRunner(nullptr);
    QVERIFY(command->isEnabled());
    QVERIFY(m_window->isDialogAvailable(MNShellDialog::Preferences));
    m_window->setActiveView(nullptr);
}

void tst_Enablement::tableDialogCommandsNeedSelectedTables_data()
{
    QTest::addColumn<QString>("action");

    QTest::newRow("table colour") << "m_editTableInsideColourAction";
    QTest::newRow("table seats") << "m_editTableSeatsAction";
    QTest::newRow("table size") << "m_editTableSizeAction";
}

// Covers both ends of the rule: an active view without tables is not enough, and a selected table
// counts only as long as its view is active.
void tst_Enablement::tableDialogCommandsNeedSelectedTables()
{
    QFETCH(QString, action);

    // Their dialogs are always there; what they need is a table to act on.
    m_window = makeWindow();
    const MNPlanFixture plan = buildSmallPlan(*m_window->getDocument());
    // The view hands out a table of the fixture, so it needs no document of its own.
    ScriptedView view(nullptr);
    m_window->setActiveView(&view);
    QAction *command = m_window->findChild<QAction *>(action);
    QVERIFY(command);
    QVERIFY(!command->isEnabled());
    // A single table will do. The scripted answers stay empty, so none of the view's queries is
    // what enables the command.
    view.tables = { plan.roundTable };
    m_window->updateActionsOnViewChange();
    QVERIFY(command->isEnabled());
    m_window->setActiveView(nullptr);
    QVERIFY(!command->isEnabled());
}

void tst_Enablement::statusBarOpensPreferences()
{
    m_window = makeWindow();
    MNStatusBar *bar = m_window->getStatusBar();
    auto *numbers = bar->findChild<QLabel *>(QStringLiteral("numbersLabel"));
    QVERIFY(numbers);

    // Captured by reference in the runner, so it is good only until this test returns; cleanup()
    // takes the runner away before the next one.
    QList<MNMainWinImpl::PreferencesPage> pages;
    MNMainWinImpl::setPreferencesDialogRunner(
            [&pages](QWidget *, MNMainWinImpl::PreferencesPage page, bool *) {
                pages << page;
                return false;
            });
    QVERIFY(bar->isPreferencesAvailable());
    QCOMPARE(numbers->toolTip(),
             QStringLiteral("Click this label to customize it in the Preferences window."));
    // A simulated click needs the label on the screen and laid out, so the window is shown and
    // exposed first.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QTest::mouseClick(numbers, Qt::LeftButton);
    // Comparing the whole list proves two things: the dialog was asked for exactly once, and on
    // the page for the status bar and not the default one.
    QCOMPARE(pages,
             QList<MNMainWinImpl::PreferencesPage>() << MNMainWinImpl::PreferencesPage::StatusBar);
}

void tst_Enablement::submenusFollowTheSelection()
{
    m_window = makeWindow();
    MNDocument *document = m_window->getDocument();
    const MNPlanFixture plan = buildSmallPlan(*document);
    auto *guestMenu = m_window->findChild<QMenu *>(QStringLiteral("m_editGuestPropertyMenu"));
    auto *tableMenu = m_window->findChild<QMenu *>(QStringLiteral("m_editTablePropertyMenu"));
    auto *proximityMenu = m_window->findChild<QMenu *>(QStringLiteral("m_editAffinity"));
    QVERIFY(guestMenu && tableMenu && proximityMenu);
    // The shapes act on the selected tables, reached through the menu or not.
    QAction *oval = action("m_editTableShapeToOval");
    // Off before any view is active, so the start-up state is right without an earlier update.
    QVERIFY(!oval->isEnabled());

    // An active view with no answers and no selection has to leave everything off, just like no
    // view.
    ScriptedView view(document);
    m_window->setActiveView(&view);
    QVERIFY(!guestMenu->isEnabled());
    QVERIFY(!tableMenu->isEnabled());
    QVERIFY(!proximityMenu->isEnabled());
    QVERIFY(!oval->isEnabled());

    // Guests and proximity are answered by name, while the table comes in through the selection.
    // One update then has to turn on all three menus and the shape.
    view.answers << QStringLiteral("hasSelectedGuests") << QStringLiteral("canSetProximity");
    view.tables << plan.roundTable;
    m_window->updateActionsOnViewChange();
    QVERIFY(guestMenu->isEnabled());
    // The entry in the parent menu is a separate action, and it is the one the user meets, so it
    // must follow the menu's own state.
    QVERIFY(guestMenu->menuAction()->isEnabled());
    QVERIFY(tableMenu->isEnabled());
    QVERIFY(proximityMenu->isEnabled());
    QVERIFY(oval->isEnabled());

    // Both answers and the table are still set in the view: losing its place as active view is
    // what turns everything off.
    m_window->setActiveView(nullptr);
    QVERIFY(!guestMenu->isEnabled());
    QVERIFY(!tableMenu->isEnabled());
    QVERIFY(!proximityMenu->isEnabled());
    QVERIFY(!oval->isEnabled());
}

void tst_Enablement::showSelectedIn_data()
{
    QTest::addColumn<bool>("withGuest");
    QTest::addColumn<bool>("withSeatedGuest");
    QTest::addColumn<bool>("withTable");
    QTest::addColumn<bool>("hideLeftPane");
    QTest::addColumn<QString>("enabled"); // guests, groups, proximity, floor, table, schematic

    // The proximity grid shows guests, seated or not; a table has no row.
    QTest::newRow("nothing") << false << false << false << false << "000000";
    // The first three digits are on. The floor plan, table and schematic have nothing to show for
    // a guest without a seat.
    QTest::newRow("unseated guest") << true << false << false << false << "111000";
    // The same guest goes into both lists, as a seated guest is selected as a guest and as someone
    // at a table.
    QTest::newRow("seated guest") << true << true << false << false << "111111";
    // The mirror image of the unseated guest: only the three panes that draw tables can show it.
    QTest::newRow("empty table") << false << false << true << false << "000111";
    // The left pane holds the guests and groups pages, so 111111 loses its first two digits. The
    // other panes are still visible and keep theirs.
    QTest::newRow("left pane hidden") << true << true << false << true << "001111";
}

void tst_Enablement::showSelectedIn()
{
    QFETCH(bool, withGuest);
    QFETCH(bool, withSeatedGuest);
    QFETCH(bool, withTable);
    QFETCH(bool, hideLeftPane);
    QFETCH(QString, enabled);

    m_window = makeWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    MNDocument *document = m_window->getDocument();
    const MNPlanFixture plan = buildSmallPlan(*document);
    // Comes before the hiding below, which it would otherwise undo.
    showAllPanes();
    if (hideLeftPane)
        m_window->findChild<QWidget *>(QStringLiteral("leftPane"))->hide();

    ScriptedView view(document);
    if (withGuest)
        view.guests << plan.guests.at(0);
    if (withSeatedGuest)
        view.seated << plan.guests.at(0);
    if (withTable)
        view.tables << plan.roundTable;
    // Last on purpose: this call works out the commands from the selection and the visible panes,
    // and no update follows it.
    m_window->setActiveView(&view);

    // In the order of the digits in the enabled column. A new command needs its name here and a
    // digit in each row.
    const char *names[] = { "m_viewShowInGuestsPaneAction",    "m_viewShowInGroupsPaneAction",
                            "m_viewShowInProximityPaneAction", "m_viewShowInFloorPlanPaneAction",
                            "m_viewShowInKorvelPaneAction",    "m_viewShowInSchematicPaneAction" };
    // Collected into one string, so that a failure shows all six states at once and not just the
    // first wrong one.
    QString seen;
    for (const char *name : names)
        seen += action(name)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    QCOMPARE(seen, enabled);
    auto *menu = m_window->findChild<QMenu *>(QStringLiteral("m_viewShowSelectedInMenu"));
    QVERIFY(menu);
    // The menu itself is on as soon as one of its commands is, and off for 000000.
    QCOMPARE(menu->isEnabled(), enabled.contains(QLatin1Char('1')));
}

void tst_Enablement::customFieldPageLeavesNoActiveView()
{
    m_window = makeWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    MNDocument *document = m_window->getDocument();
    const MNPlanFixture plan = buildSmallPlan(*document);
    // Adding a yes/no field gives the bottom pane a second page, which is the one opened below.
    // The count of 2 confirms it.
    document->setCustomFields({ MNCustomGuestField(MNGuestProperty::YesNo, QStringLiteral("Vegan"),
                                                   {}, QVariant(), QString(), 1.0, 0) },
                              {}, true);
    auto *top = m_window->findChild<MNTopTab *>(QStringLiteral("topPane"));
    auto *bottom = m_window->findChild<MNBottomTab *>(QStringLiteral("bottomPane"));
    QVERIFY(top && bottom);
    QCOMPARE(bottom->count(), 2);

    // A pane with an icon shows it in the status bar while active.
    top->setCurrentIndex(1);
    // Turning to a page makes its view the active one with no call to setActiveView().
    QCOMPARE(m_window->getActiveView(), static_cast<MNView *>(top->getKorvelView()));
    auto *icon = m_window->getStatusBar()->findChild<QLabel *>(QStringLiteral("viewIconLabel"));
    QVERIFY(icon);
    QVERIFY(icon->isVisible());

    ScriptedView view(document);
    // Chosen to speak for the commands checked below: while this view is active it allows
    // deleting, selecting all and setting proximity, and it has a seated guest selected.
    view.answers = { "canDelete", "canSelectAll", "canSetProximity", "hasSelectedGuests" };
    view.guests << plan.guests.at(0);
    view.seated << plan.guests.at(0);
    m_window->setActiveView(&view);
    // Makes sure there is a message to lose; otherwise the empty message further down would prove
    // nothing.
    QVERIFY(!m_window->getStatusBar()->currentMessage().isEmpty());

    // The page has no view to make active. The window must drop the previous one and not keep
    // acting on a selection the user has turned away from.
    bottom->setCurrentIndex(1);
    QVERIFY(!m_window->getActiveView());
    QVERIFY(m_window->getStatusBar()->currentMessage().isEmpty());
    QVERIFY(!icon->isVisible());
    for (const char *name :
         { "m_editDeleteAction", "m_editSelectAllAction", "m_editSetAffinityLovesAction",
           "m_viewShowInGuestsPaneAction", "m_viewShowInFloorPlanPaneAction" })
        QVERIFY2(!action(name)->isEnabled(), name);
    QVERIFY(!m_window->findChild<QMenu *>(QStringLiteral("m_viewShowSelectedInMenu"))->isEnabled());
    QVERIFY(!m_window->findChild<QMenu *>(QStringLiteral("m_editGuestPropertyMenu"))->isEnabled());
}

// The page is an index into the top pane. Where printing is supported the name of the page goes
// into both texts; elsewhere the plain texts stand and both commands are off.
void tst_Enablement::printAndCopyFollowTheTopPage_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("supported");
    QTest::addColumn<bool>("emptyPlan");
    QTest::addColumn<QString>("printText");
    QTest::addColumn<QString>("copyText");
    QTest::addColumn<bool>("copyAllowed");

    QTest::newRow("floor plan") << 0 << true << false << "&Print Floor Plan..."
                                << "&Copy Floor Plan" << true;
    QTest::newRow("floor plan of an empty plan") << 0 << false << true << "&Print..."
                                                 << "&Copy" << false;
    QTest::newRow("table chart") << 3 << true << false << "&Print Table chart..."
                                 << "&Copy Table chart" << true;
    QTest::newRow("report") << 7 << true << false << "&Print Report..."
                            << "&Copy Report" << true;
    // An empty page offers neither.
    QTest::newRow("report of an empty plan") << 7 << false << true << "&Print..."
                                             << "&Copy" << false;
    // An empty name still goes into the pattern, so the space before it stays: "&Print ..." here,
    // against "&Print..." where nothing can be printed.
    QTest::newRow("dashboard has no name") << 8 << true << false << "&Print ..."
                                           << "&Copy " << true;
    // Its charts show no data: nothing to print or copy.
    QTest::newRow("dashboard of an empty plan") << 8 << false << true << "&Print..."
                                                << "&Copy" << false;
    // Off although the plan has tables and guests, so it is the page that does not support
    // printing, not a lack of content.
    QTest::newRow("schematic") << 2 << false << false << "&Print..."
                               << "&Copy" << false;
}

void tst_Enablement::printAndCopyFollowTheTopPage()
{
    QFETCH(int, page);
    QFETCH(bool, supported);
    QFETCH(bool, emptyPlan);
    QFETCH(QString, printText);
    QFETCH(QString, copyText);
    QFETCH(bool, copyAllowed);

    m_window = makeWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    MNDocument *document = m_window->getDocument();
    if (!emptyPlan) {
        buildSmallPlan(*document);
        // Built with its signals blocked: the panes hear of it as of an
        // opened plan.
        emit document->eventRefresh();
    }
    showAllPanes();
    auto *top = m_window->findChild<MNTopTab *>(QStringLiteral("topPane"));
    QVERIFY(top);
    // The page is known to the tab widget only as a QWidget; its view is reached through the
    // MNViewAndFilterBase side of the same object.
    MNView *view = dynamic_cast<MNViewAndFilterBase *>(top->widget(page))->pageView();
    QVERIFY(view);
    // Text views and the dashboard build once shown.
    if (supported && !dynamic_cast<MNTextView *>(view) && !dynamic_cast<MNDashboardView *>(view))
        QVERIFY(view->canPrint());

    // Whatever the active view says, Print and Copy follow the top page.
    ScriptedView active(document);
    active.answers = { "canPrint", "canCopy" };
    m_window->setActiveView(&active);
    // Setting the current index again sends no change signal, so the test leaves the page first.
    // Page 0 goes by way of 1, and page 7 by way of 0.
    top->setCurrentIndex(page == 0 ? 1 : 0);
    top->setCurrentIndex(page);

    QAction *print = action("m_filePrintAction");
    QAction *copy = action("m_editCopyAction");
    QCOMPARE(print->text(), printText);
    QCOMPARE(copy->text(), copyText);
    // The short texts stay the same on every page. Qt would derive an unset icon text from the
    // menu text, giving "Print Floor Plan", so it has to be set on its own.
    QCOMPARE(print->iconText(), QStringLiteral("Print"));
    QCOMPARE(copy->iconText(), QStringLiteral("Copy"));
    // A command on the missing list stays off whatever the page supports, so the expectation is
    // masked with it.
    QCOMPARE(print->isEnabled(),
             supported && !isMissingCommand(QStringLiteral("m_filePrintAction")));
    QCOMPARE(copy->isEnabled(),
             copyAllowed && !isMissingCommand(QStringLiteral("m_editCopyAction")));

    // A page that cannot be seen cannot be printed.
    m_window->findChild<QWidget *>(QStringLiteral("topPane"))->hide();
    // Asked for directly, so that the check does not depend on what else the hiding sets off. The
    // page is still the current one, but its name must leave the text.
    m_window->updatePrintAction();
    QCOMPARE(print->text(), QStringLiteral("&Print..."));
    QVERIFY(!print->isEnabled());
}

void tst_Enablement::planCommands_data()
{
    QTest::addColumn<QString>("plan");
    QTest::addColumn<QString>("enabled");
    // export, check in, auto assign, several plans, replace, remove empty seats,
    // e-mail, order prints

    QTest::newRow("empty") << "empty"
                           << "00000000";
    // Only the fifth digit is on, for replace: the group's name is text that can be replaced, but
    // there are no guests, tables or seats for the other commands.
    QTest::newRow("one group only") << "group"
                                    << "00001000";
    // Only the first digit is on. A text on the floor plan is enough for export, yet it does not
    // count for replace.
    QTest::newRow("a floor-plan text only") << "text"
                                            << "10000000";
    QTest::newRow("seated plan") << "small"
                                 << "11111111";
}

void tst_Enablement::planCommands()
{
    QFETCH(QString, plan);
    QFETCH(QString, enabled);

    m_window = makeWindow();
    MNDocument *document = m_window->getDocument();
    // The row with the empty plan matches none of the branches and leaves the document as it is.
    if (plan == QLatin1String("small")) {
        buildSmallPlan(*document);
    } else if (plan == QLatin1String("group")) {
        document->addGroup(QString(), MNGroupContact(), QStringLiteral("Smith"), QString());
    } else if (plan == QLatin1String("text")) {
        document->addText(QString(), QStringLiteral("Stage"), QPointF(10, 10), 1.0, 0, QFont(),
                          QColor(Qt::black));
    }
    // The plan's change signal brings the commands in step.
    emit document->eventModified();

    // In the order of the digits in the enabled column; the loop pairs them by position, so array,
    // digits and the count of 8 change together.
    const char *const commands[] = {
        "m_fileExportAction",       "m_fileCheckInGuestsAction", "m_fileAutoLayoutAction",
        "m_fileMultiSeatingAction", "m_editReplaceTextAction",   "m_editRemoveEmptySeatsAction",
        "m_fileEmailPlanAction",    "m_fileOrderPrintAction",
    };
    for (int i = 0; i < 8; ++i) {
        // A command on the missing list is expected off even where the digit is 1.
        const bool expected = enabled.at(i) == QLatin1Char('1') && !isMissingCommand(commands[i]);
        QVERIFY2(action(commands[i])->isEnabled() == expected, commands[i]);
    }
}

// An empty plan has nothing to export until the Report pane shows a report on
// other plans (Choose plans... and Go).
void tst_Enablement::exportFollowsAReportOnOtherPlans()
{
    QStringList plans;
    for (const char *name : { "first.mn", "second.mn" }) {
        // A document of its own, gone at the end of each round. Only the saved file is left for
        // the report to read.
        MNDocument other;
        buildSmallPlan(other);
        plans << QDir(m_home.path()).filePath(QLatin1String(name));
        // A result of 0 means the file was written.
        QCOMPARE(writePlanFile(other, plans.constLast(), MNViewSettings(), false, QString()), 0);
    }
    m_window = makeWindow();
    showAllPanes();
    MNTopTab *top = m_window->getTopPane();
    // Brings the report page to the front before the first check, so that the page alone is shown
    // not to enable export.
    top->setCurrentWidget(top->getStatsPane());
    QAction *exportAction = action("m_fileExportAction");
    QVERIFY(!exportAction->isEnabled());

    MNStatsViewFilterImpl *bar = top->getStatsFilter();
    auto *type = bar->findChild<QComboBox *>(QStringLiteral("m_reportTypeCombo"));
    auto *go = bar->findChild<QPushButton *>(QStringLiteral("m_multiPlanGoButton"));
    QVERIFY(type && go);
    // Looked up by code, so the test does not depend on the order of the entries in the list.
    const int summary = MNStatsViewFilterImpl::positionOfCode(3);
    type->setCurrentIndex(summary);
    // Qt sends activated only when a user picks an entry, not for setCurrentIndex(), so the test
    // sends it.
    emit type->activated(summary);
    // Takes the place of picking files in a dialog; the report is made only with the click that
    // follows.
    bar->setChosenPlans(plans);
    go->click();
    // The report has content while the open plan is still empty, so export can only have been
    // enabled by the report.
    QVERIFY(!top->getStatsView()->isEmptyText());
    QVERIFY(m_window->getDocument()->isEmpty());
    QVERIFY(exportAction->isEnabled());
    // Any later re-check of the commands keeps it so.
    emit m_window->getDocument()->eventModified();
    QVERIFY(exportAction->isEnabled());
}

void tst_Enablement::caption()
{
    // Qt puts the modified mark where [*] stands and keeps the placeholder in windowTitle(), so
    // the expected texts contain it. A plan without a path is shown as <unsaved>.
    m_window = makeWindow();
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Mensaro v7.3.0 - <unsaved>[*]"));

    // Only the path is set, no file is written. The title takes the file name and drops the
    // folders.
    const QString path = QDir(m_home.path()).filePath(QStringLiteral("plans/wedding.mn"));
    m_window->getDocument()->setPath(path);
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Mensaro v7.3.0 - wedding.mn[*]"));
}

void tst_Enablement::statusNumbers()
{
    // Stored before the window is built, so that the first text already uses it.
    m_settings->store()->setStatusBarText(
            QStringLiteral("{guests} guests, {assigned} seated, {unassigned} waiting, "
                           "{seats} seats, score {score}"));
    m_window = makeWindow();
    MNDocument *document = m_window->getDocument();
    const MNPlanFixture plan = buildSmallPlan(*document);
    // The plan was built with its signals blocked. Scoring it gives a current total and brings the
    // numbers in the status bar up to date, as no signal is sent by hand before the check.
    document->rescore();

    // Guests, seated guests and seats are fixed by the small plan. The waiting guests and the
    // score are asked of the document, so the test does not depend on who counts as waiting or on
    // the scoring rules.
    const QString expected = QStringLiteral("8 guests, 6 seated, %1 waiting, 14 seats, score %2")
                                     .arg(document->unassignedGuests(false, false, false).size())
                                     .arg(document->totalScore());
    QCOMPARE(m_window->getStatusBar()->numbersText(), expected);

    // The text is read afresh each time.
    m_settings->store()->setStatusBarText(QStringLiteral("Guests: {GUESTS}"));
    emit document->eventScoreChange();
    QCOMPARE(m_window->getStatusBar()->numbersText(), QStringLiteral("Guests: 8"));
}

// The active pane is part of the view state, written whenever the plan is
// saved; choosing one is no change to save.
void tst_Enablement::activePaneLeavesThePlanUnchanged()
{
    m_window = makeWindow();
    MNDocument *document = m_window->getDocument();
    auto *top = m_window->findChild<MNTopTab *>(QStringLiteral("topPane"));
    QVERIFY(top);

    // Tried first on a plan that is still empty, then below on one that was filled and marked as
    // saved.
    top->setCurrentIndex(3);
    QVERIFY(!document->needsSaving());

    buildSmallPlan(*document);
    // Building the plan is itself a change; without this mark the checks below would fail before a
    // page is turned.
    markPlanSaved(document);
    // Each index differs from the one before it, starting from 3, so every round really turns the
    // page.
    for (int index : { 4, 5, 0 }) {
        top->setCurrentIndex(index);
        QVERIFY(!document->needsSaving());
        QVERIFY(!m_window->isWindowModified());
        // The choice is not lost, though: the view state names the page in front, ready for the
        // next save.
        QCOMPARE(m_window->gatherViewState().frontTopTab, top->currentView()->viewName());
    }
}

void tst_Enablement::modifiedMarkFollowsThePlan()
{
    m_window = makeWindow();
    QVERIFY(!m_window->isWindowModified());
    MNDocument *document = m_window->getDocument();
    // No signal is sent by hand here: adding the guest has to reach the window on its own.
    addGuest(document, QStringLiteral("Ann"));
    QVERIFY(document->needsSaving());
    QVERIFY(m_window->isWindowModified());
    // Marking the plan as saved is followed by the change signal, on which the window reads the
    // state again and drops its mark.
    markPlanSaved(document);
    emit document->eventModified();
    QVERIFY(!m_window->isWindowModified());
}

// Paths are relative to the temporary home. An empty open column stands for a plan that has no
// path yet.
void tst_Enablement::mostRecentPlan_data()
{
    QTest::addColumn<QStringList>("recent");
    QTest::addColumn<QString>("open");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("no recent plans") << QStringList() << "" << false;
    // The open plan does not count as a recent one to go back to, so a list with nothing else
    // leaves the command off.
    QTest::newRow("only the open plan") << QStringList { "plans/a.mn" } << "plans/a.mn" << false;
    QTest::newRow("another plan") << QStringList { "plans/a.mn" } << "" << true;
    // The first entry is passed over as the open plan and the second one is left to open.
    QTest::newRow("open plan, then another")
            << QStringList { "plans/a.mn", "plans/b.mn" } << "plans/a.mn" << true;
    // Paths are compared with their case, so A.mn is another plan than a.mn.
    QTest::newRow("names differ in case") << QStringList { "plans/A.mn" } << "plans/a.mn" << true;
}

void tst_Enablement::mostRecentPlan()
{
    QFETCH(QStringList, recent);
    QFETCH(QString, open);
    QFETCH(bool, enabled);

    const QDir home(m_home.path());
    QStringList paths;
    // Plans that are there to open.
    QVERIFY(home.mkpath(QStringLiteral("plans")));
    for (const QString &path : recent) {
        paths << home.filePath(path);
        // Opening for writing creates an empty file, which closes when the object goes out of
        // scope. The contents do not matter, as no plan is opened here.
        QFile file(paths.last());
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    m_settings->store()->setRecentFiles(paths);

    // Built without makeWindow() because the path of the open plan has to be there before
    // initialise() works out whether the command is on.
    m_window = std::make_unique<MNMainWinImpl>();
    if (!open.isEmpty())
        m_window->getDocument()->setPath(home.filePath(open));
    m_window->initialise();
    QCOMPARE(action("m_fileOpenRecentAction")->isEnabled(),
             enabled && !isMissingCommand(QStringLiteral("m_fileOpenRecentAction")));
}

void tst_Enablement::incompatibleRsvp_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("unseated");

    QTest::newRow("leave assigned") << "Leave assigned" << false;
    QTest::newRow("unassign") << "Unassign" << true;
}

// Runs through both answers to the question and checks the plan, the count and undo after each.
void tst_Enablement::incompatibleRsvp()
{
    QFETCH(QString, answer);
    QFETCH(bool, unseated);

    m_window = makeWindow();
    MNDocument *document = m_window->getDocument();
    const MNPlanFixture plan = buildSmallPlan(*document);

    // Nothing to ask while every seated guest may sit.
    m_window->checkIncompatibleRsvp();
    QVERIFY(m_questions.isEmpty());

    MNGuest *eve = plan.guests.at(4); // declined
    // Puts a guest who declined on a seat, which makes the count 1. That number opens the question
    // below.
    document->assignGuest(eve, plan.roundTable, 5, false, false);
    QCOMPARE(document->incompatibleRsvpSeatedCount(), 1);

    m_answerText = answer;
    m_window->checkIncompatibleRsvp();
    QCOMPARE(m_questions.size(), 1);
    // The hook adds the '|' after the text, so matching it as well proves that the question ends
    // there and no further sentence follows.
    QVERIFY(m_questions.first().startsWith(
            QStringLiteral("1 guests have an RSVP status incompatible with being assigned a "
                           "seat.\nDo you wish to unassign them?|")));
    QVERIFY(m_questions.first().contains(QStringLiteral("Leave assigned")));
    // The match minds the case: the question has "unassign" in small letters, so only the button
    // can match.
    QVERIFY(m_questions.first().contains(QStringLiteral("Unassign")));
    // Escape must never unseat anyone.
    QCOMPARE(m_escapeText, QStringLiteral("Leave assigned"));

    // With "Leave assigned" the guest is still found at a table and the count stays 1; with
    // "Unassign" the guest is not found and the count is 0.
    QCOMPARE(document->findGuest(eve), !unseated);
    QCOMPARE(document->incompatibleRsvpSeatedCount(), unseated ? 0 : 1);
    // Unseating is a step the user can take back. Leaving everyone seated makes none, and neither
    // did the seating done by this test.
    if (!isMissingCommand(QStringLiteral("m_editUndoAction")))
        QCOMPARE(action("m_editUndoAction")->isEnabled(), unseated);
}

void tst_Enablement::showSelectedInPane()
{
    m_window = makeWindow();
    MNDocument *document = m_window->getDocument();
    const MNPlanFixture plan = buildSmallPlan(*document);

    ScriptedView source(document);
    ScriptedView target(document);
    // Three guests of whom two are seated: lists of different length, so a mix-up of the two on
    // the way would show.
    source.guests = plan.guests.mid(0, 3);
    source.seated = plan.guests.mid(0, 2);
    source.tables << plan.roundTable;
    m_window->showSelectedInPane(&source, &target);
    QCOMPARE(target.selectCalls, 1);
    QCOMPARE(target.selectedGuests, source.guests);
    QCOMPARE(target.selectedSeated, source.seated);
    QCOMPARE(target.selectedTables, source.tables);
    // The target is asked to scroll as well, since a selection outside the visible part would look
    // like nothing had happened.
    QVERIFY(target.scrolled);

    // With either side missing nothing is passed on, so the count stays at 1. A null source must
    // not clear the target's selection.
    m_window->showSelectedInPane(nullptr, &target);
    m_window->showSelectedInPane(&source, nullptr);
    QCOMPARE(target.selectCalls, 1);
}

void tst_Enablement::showSelectedInSwitchesThePage()
{
    m_window = makeWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    MNDocument *document = m_window->getDocument();
    const MNPlanFixture plan = buildSmallPlan(*document);
    showAllPanes();
    auto *left = m_window->findChild<MNLeftTab *>(QStringLiteral("leftPane"));
    QVERIFY(left);
    // The starting page is checked, so that the move to page 1 can only come from the command.
    QCOMPARE(left->currentIndex(), 0);

    ScriptedView view(document);
    // A guest is all the groups pane needs; no seat or table is selected.
    view.guests << plan.guests.at(0);
    m_window->setActiveView(&view);
    QAction *groups = action("m_viewShowInGroupsPaneAction");
    QVERIFY(groups->isEnabled());
    groups->trigger();
    QCOMPARE(left->currentIndex(), 1);
    // The command not only turns the page but hands over the active view, so later commands act on
    // the pane the user was taken to.
    QCOMPARE(m_window->getActiveView(), static_cast<MNView *>(left->getGroupsView()));
}

void tst_Enablement::destroyedViewIsNoLongerActive()
{
    m_window = makeWindow();
    // Held by a pointer so that it can be destroyed in the middle of the test, while the window
    // lives on.
    auto view = std::make_unique<ScriptedView>(m_window->getDocument());
    view->answers << QStringLiteral("canSelectAll");
    m_window->setActiveView(view.get());
    // No setActiveView(nullptr) before this: the window has to notice by itself, or it would keep
    // a dangling pointer.
    view.reset();
    QVERIFY(!m_window->getActiveView());
    // Would call into the destroyed view if the window still held it; instead the command goes off
    // as it does without a view.
    m_window->updateActionsOnViewChange();
    QVERIFY(!action("m_editSelectAllAction")->isEnabled());
}

// A click on the full-screen chart ends full screen and, as any click on the
// pane does, makes it the active pane.
void tst_Enablement::vduChartClickLeavingFullScreenMakesItActive()
{
    m_window = makeWindow();
    // A fixed size gives the chart room in the pane whatever size the window would start with.
    m_window->resize(1000, 700);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    showAllPanes();
    buildSmallPlan(*m_window->getDocument());
    MNTopTab *top = m_window->getTopPane();
    top->setCurrentPage(top->getVduChartPane());
    MNVduChartView *chart = top->getVduChartView();
    QVERIFY(chart->isVisible());
    // Another pane is active when the chart goes full screen.
    auto *left = m_window->findChild<MNLeftTab *>(QStringLiteral("leftPane"));
    QVERIFY(left);
    m_window->setActiveView(left->getGuestsView());
    // The button belongs to the pane around the chart and not to the chart, so it is searched for
    // there.
    auto *fullScreen = top->getVduChartPane()->findChild<QAbstractButton *>(
            QStringLiteral("m_fullScreenButton"));
    QVERIFY(fullScreen);
    fullScreen->click();
    QVERIFY(chart->isFullScreen());
    // Going full screen does not by itself change the active view. So the change checked at the
    // end is the work of the click.
    QCOMPARE(m_window->getActiveView(), static_cast<MNView *>(left->getGuestsView()));

    QTest::mouseClick(chart, Qt::LeftButton, {}, chart->rect().center());
    QVERIFY(!chart->isFullScreen());
    // Leaving full screen must put the chart back on view in its pane, not close or hide it.
    QVERIFY(chart->isVisible());
    QCOMPARE(m_window->getActiveView(), static_cast<MNView *>(chart));
}

// The class is declared in a source file and has Q_OBJECT, so the moc output is included below,
// after the full declaration.
MN_TEST_MAIN(tst_Enablement)
#include "tst_enablement.moc"
