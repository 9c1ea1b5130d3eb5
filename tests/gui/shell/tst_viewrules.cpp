// The rules every pane that shows the plan keeps, written once and checked on
// each pane the main window builds: names, the selection as the queries and
// getSelection report it, commands that do not apply doing nothing, the
// refresh and drawing marks, and clearing.
#include "mndocument.h"
#include "mntestsupport.h"
#include "mnguest.h"
#include "mnmainwinimpl.h"
#include "mnplanfixture.h"
#include "mnshellfixture.h"
#include "mnsignallog.h"
#include "mntable.h"
#include "mnview.h"
#include "mntestmain.h"

#include <QRegularExpression>
#include <QStackedWidget>
#include <QtTest>

#include <memory>

namespace {

// The proximity grid shows a selection but is no place for Edit > Guest
// Property.
bool answersGuestProperty(const MNView *view)
{
    return view->viewName() != QLatin1String("proximity_table");
}

// The four lists getSelection fills, kept together so a test can ask a pane once and check each
// list. A seated guest is expected in guests as well as in seatedGuests.
struct Selection
{
    QList<MNGuest *> guests;
    QList<MNGuest *> seatedGuests;
    QList<MNTable *> tables;
    QList<TableSeat> seats;
    bool isEmpty() const
    {
        return guests.isEmpty() && seatedGuests.isEmpty() && tables.isEmpty() && seats.isEmpty();
    }
};

Selection selectionOf(const MNView *view)
{
    Selection s;
    view->getSelection(s.guests, s.seatedGuests, s.tables, s.seats);
    return s;
}

template<class T> bool eachOnce(const QList<T> &list)
{
    // indexOf gives the first equal entry, so a repeat finds the earlier one: in a, b, a the entry
    // at 2 is found at 0 and the list fails. An empty list passes.
    for (int i = 0; i < list.size(); ++i) {
        if (list.indexOf(list.at(i)) != i)
            return false;
    }
    return true;
}

// Makes the page that holds the widget the current one of every tab or stack
// above it, so the pane is shown and builds itself.
void bringForward(QWidget *widget)
{
    // The pages of a QTabWidget lie in a QStackedWidget inside it, so this one cast serves tabs
    // and stacks alike, however deeply they are nested.
    for (QWidget *child = widget; child && child->parentWidget(); child = child->parentWidget()) {
        if (auto *stack = qobject_cast<QStackedWidget *>(child->parentWidget()))
            stack->setCurrentWidget(child);
    }
    QCoreApplication::processEvents();
}

} // namespace

// One window and one plan serve the whole run, so what a test leaves in a pane is there for the
// next. QtTest calls the slots in the order they are declared.
class tst_ViewRules : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void everyPaneIsChecked();
    void namesAndWidget_data() { paneRows(); }
    void namesAndWidget();
    void nothingSelected_data() { paneRows(); }
    void nothingSelected();
    void selectAllListsEachOnce_data() { paneRows(); }
    void selectAllListsEachOnce();
    void selectObjectsKeepsToWhatIsAsked_data() { paneRows(); }
    void selectObjectsKeepsToWhatIsAsked();
    void commandsThatDoNotApplyLeaveThePlan_data() { paneRows(); }
    void commandsThatDoNotApplyLeaveThePlan();
    void refreshMark_data() { paneRows(); }
    void refreshMark();
    void drawingPausesNest_data() { paneRows(); }
    void drawingPausesNest();
    // Last: the panes show nothing afterwards.
    void clearViewDropsTheSelection_data() { paneRows(); }
    void clearViewDropsTheSelection();

private:
    void paneRows();
    MNView *pane();

    std::unique_ptr<MNShellFixture> m_shell;
    MNPlanFixture m_plan;
    // Borrowed pointers to panes found among the window's child widgets; they hold only as long as
    // the window does.
    QList<MNView *> m_views;
};

void tst_ViewRules::initTestCase()
{
    m_shell = std::make_unique<MNShellFixture>();
    MNMainWinImpl *window = m_shell->window();
    window->show();
    // A failed check here makes QtTest skip the tests, so none of them runs on a window that is
    // not on screen.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    m_plan = buildSmallPlan(*m_shell->document());
    emit m_shell->document()->eventRefresh();
    markPlanSaved(m_shell->document());
    // findChildren goes through the whole widget tree; a widget that is no pane gives null and is
    // passed over.
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (MNView *view = viewOf(widget))
            m_views << view;
    }
}

void tst_ViewRules::cleanupTestCase()
{
    // The pointers go before the window they point into.
    m_views.clear();
    m_shell.reset();
}

void tst_ViewRules::init()
{
    m_shell->messages().clear();
}

void tst_ViewRules::paneRows()
{
    // The row carries the name rather than the pointer, so a failure report names the pane; pane()
    // turns it back into the view. initTestCase has run before the data slots, so m_views is
    // filled.
    QTest::addColumn<QString>("pane");
    for (const MNView *view : std::as_const(m_views))
        QTest::newRow(qPrintable(view->viewName())) << view->viewName();
}

MNView *tst_ViewRules::pane()
{
    // Reads the current row of the calling test, so this works only inside a data-driven test. No
    // match gives null, which the callers check first.
    QFETCH(QString, pane);
    for (MNView *view : std::as_const(m_views)) {
        if (view->viewName() == pane) {
            if (QWidget *widget = viewWidget(view))
                bringForward(widget);
            return view;
        }
    }
    return nullptr;
}

void tst_ViewRules::everyPaneIsChecked()
{
    QStringList names;
    for (const MNView *view : std::as_const(m_views))
        names << view->viewName();
    // The lists and the stand-ins of the panes still to come, each once.
    for (const char *name : { "guests", "groups", "schematic" })
        QVERIFY2(names.contains(QLatin1String(name)), name);
    // A pane that viewOf did not find would have no row in the other tests and go unnoticed; this
    // floor catches a shortfall.
    QVERIFY(names.size() >= 12);
    // pane() stops at the first view with the name, so a second one of the same name would go
    // unchecked.
    QVERIFY(eachOnce(names));
}

void tst_ViewRules::namesAndWidget()
{
    MNView *view = pane();
    QVERIFY(view);
    // Lower-case words joined by single underscores: "proximity_table" passes, while a digit, a
    // capital or a double underscore fails.
    static const QRegularExpression words(QStringLiteral("^[a-z]+(_[a-z]+)*$"));
    QVERIFY(words.match(view->viewName()).hasMatch());
    QCOMPARE(view->viewTitle(),
             QString(view->viewName()).replace(QLatin1Char('_'), QLatin1Char(' ')));
    QCOMPARE(view->document(), m_shell->document());
    QWidget *widget = viewWidget(view);
    QVERIFY(widget);
    QCOMPARE(viewOf(widget), view);
}

void tst_ViewRules::nothingSelected()
{
    MNView *view = pane();
    QVERIFY(view);
    // An empty request drops whatever an earlier row or test selected in this shared pane.
    view->selectObjects({}, {}, {}, false);
    QVERIFY(selectionOf(view).isEmpty());
    // The commands on the selection have nothing to act on.
    QVERIFY(!view->hasSelectedGuests());
    QVERIFY(!view->canDelete());
    QVERIFY(!view->canEditProperties());
    QVERIFY(!view->canUnassign());
    QVERIFY(!view->canSetProximity());
    QVERIFY(!view->canChangeGroup());
    QVERIFY(!view->canRotate());
    QVERIFY(!view->canMoveToBack());
}

void tst_ViewRules::selectAllListsEachOnce()
{
    MNView *view = pane();
    QVERIFY(view);
    view->selectAll();
    const Selection s = selectionOf(view);
    if (view->canSelectAll())
        QVERIFY(!s.isEmpty());
    QVERIFY(eachOnce(s.guests));
    QVERIFY(eachOnce(s.seatedGuests));
    QVERIFY(eachOnce(s.tables));
    QVERIFY(eachOnce(s.seats));
    // The answer follows the guest list except on the proximity grid, where it has to be false
    // even with guests selected.
    QCOMPARE(view->hasSelectedGuests(), !s.guests.isEmpty() && answersGuestProperty(view));
    for (MNGuest *guest : s.seatedGuests) {
        QVERIFY(s.guests.contains(guest));
        QVERIFY(m_shell->document()->findGuest(guest));
    }
    view->selectObjects({}, {}, {}, false);
}

void tst_ViewRules::selectObjectsKeepsToWhatIsAsked()
{
    MNView *view = pane();
    QVERIFY(view);
    // Ann sits at the round table; Eve has no seat.
    MNGuest *ann = m_plan.guests.at(0);
    MNGuest *eve = m_plan.guests.at(4);
    view->selectObjects({ ann, eve }, { ann }, {}, true);
    const Selection s = selectionOf(view);
    // A pane may show fewer guests than asked for, even none, but not a guest nobody asked for;
    // hence loops and not a comparison of lists.
    for (MNGuest *guest : s.guests)
        QVERIFY(guest == ann || guest == eve);
    for (MNGuest *guest : s.seatedGuests)
        QCOMPARE(guest, ann);
    // No table was asked for, so Ann's own table must not come along with her.
    QVERIFY(s.tables.isEmpty());
    QCOMPARE(view->hasSelectedGuests(), !s.guests.isEmpty() && answersGuestProperty(view));
    view->selectObjects({}, {}, {}, false);
}

void tst_ViewRules::commandsThatDoNotApplyLeaveThePlan()
{
    MNView *view = pane();
    QVERIFY(view);
    view->selectObjects({}, {}, {}, false);
    MNDocument *document = m_shell->document();
    const int guests = int(document->guests().size());
    const int tables = int(document->tables().size());
    const bool needsSaving = document->needsSaving();
    // Started after the selection is cleared, so that signals from the clearing are not counted
    // against the commands.
    MNSignalLog log(document);

    // The flags are read while the list is built, before a command has run, so one command cannot
    // change whether a later one is tried.
    const QList<std::pair<bool, std::function<void()>>> commands = {
        { view->canDelete(), [view] { view->deleteSelection(); } },
        { view->canEditProperties(), [view] { view->editProperties(); } },
        { view->canUnassign(), [view] { view->unassignSelection(); } },
        { view->canInsertSeat(), [view] { view->insertSeat(); } },
        { view->canSetProximity(), [view] { view->setSelectionProximity(0); } },
        { view->canChangeGroup(), [view] { view->changeGroup(); } },
        { view->canRotate(), [view] { view->rotateClockwise(); } },
        { view->canRotate(), [view] { view->rotateAntiClockwise(); } },
        { view->canMoveToBack(), [view] { view->moveToBack(); } },
    };
    // A pane may say why (select two guests first), but the plan stays as
    // it was.
    for (const auto &command : commands) {
        // A command the pane says does apply is left alone, since it could rightly change the
        // plan.
        if (!command.first)
            command.second();
    }
    QCOMPARE(log.names, QStringList());
    QCOMPARE(document->needsSaving(), needsSaving);
    QCOMPARE(int(document->guests().size()), guests);
    QCOMPARE(int(document->tables().size()), tables);
}

void tst_ViewRules::refreshMark()
{
    MNView *view = pane();
    QVERIFY(view);
    // The mark is put back at the end, so a refresh the pane still owes is not lost to later
    // tests.
    const bool before = view->isRefreshPending();
    view->setRefreshPending(true);
    QVERIFY(view->isRefreshPending());
    view->setRefreshPending(false);
    QVERIFY(!view->isRefreshPending());
    view->setRefreshPending(before);
}

void tst_ViewRules::drawingPausesNest()
{
    MNView *view = pane();
    QVERIFY(view);
    QWidget *widget = viewWidget(view);
    QVERIFY(widget->updatesEnabled());
    view->suspendUpdates();
    view->suspendUpdates();
    QVERIFY(!widget->updatesEnabled());
    // Two pauses need two resumes: after this first one a pause is still open, so drawing has to
    // stay off.
    view->resumeUpdates();
    QVERIFY(!widget->updatesEnabled());
    view->resumeUpdates();
    QVERIFY(widget->updatesEnabled());
}

void tst_ViewRules::clearViewDropsTheSelection()
{
    MNView *view = pane();
    QVERIFY(view);
    view->selectAll();
    view->clearView();
    QVERIFY(selectionOf(view).isEmpty());
    QVERIFY(!view->hasSelectedGuests());
}

MN_TEST_MAIN(tst_ViewRules)
#include "tst_viewrules.moc"
