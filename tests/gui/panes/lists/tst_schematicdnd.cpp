// Drag and drop in the Schematic pane: judging guest and table drags, seating
// dropped guests, re-ordering tables by drop and by the Up and Down commands,
// and which drags start from the selection.
#include "mnbusylock.h"
#include "mncontact.h"
#include "mndocument.h"
#include "mndrag.h"
#include "mngradient.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnguestslistview.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnpixmap.h"
#include "mnplanbuilder.h"
#include "mnschematicitems.h"
#include "mnschematiclistview.h"
#include "mnshellfixture.h"
#include "mntable.h"
#include "mntestsupport.h"
#include "mnundostack.h"
#include "mnwidgethelpers.h"
#include "mntestmain.h"

#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Lives at file scope because the handler below is a plain function with no test object to write
// to. It keeps its value between tests, so filesAreHandedToImport() sets it to 0 before counting.
int schematicHandedOver = 0;
// Stands in for the import: it counts the call and leaves the data unread, so a test needs no real
// contact file behind the URL it drops.
bool countSchematicHandedOver(const QMimeData *)
{
    ++schematicHandedOver;
    return true;
}

// Shared by guestDropRefusals_data() and dragStart_data(), which pins the same wording for
// dropping a locked guest and for trying to drag one away. The %1 takes the guest's full display
// name.
const QString lockedText = QStringLiteral("Guest '%1' is locked.\nUnlock before (re)assigning.");

} // namespace

// Checks the pane from outside: drags are encoded through MNDrag, sent as synthetic Qt events to
// the view's viewport, and judged by the resulting seats, table order, undo steps and recorded
// messages. QtTest runs init() and cleanup() around each test function and each data row, so a
// test starts from a fresh shell, window, plan and view and may change them freely.
class tst_SchematicDnd : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void guestHover_data();
    void guestHover();
    void tableHover_data();
    void tableHover();
    void guestDropRefusals_data();
    void guestDropRefusals();
    void dropOnSeatGoesRoundPastLockedSeat();
    void dropOnTableRowStartsAtLongestEmptyRun();
    void dropOnOwnSeatLeavesNoStep();
    void dropsThatChangeNothing();
    void filesAreHandedToImport();
    void tableDropReordersAndDrawsLine();
    void moveTableUpAndDown();
    void dragStart_data();
    void dragStart();
    void rowMenusOfferTheEditCommands();

private:
    // Tables "Two" (2 seats), "Six" (6, seat 5 held by locked Sal) and
    // "Eight" (8, seats 0-6 held by locked guests); unseated Ann, Bob and
    // Cid of group "Free", and Dan, who declined.
    void buildPlan();
    MNTable *addTable(const QString &name, int seats);
    // The default status lets a guest be seated by a drop; Dan is the one guest built with
    // another.
    MNGuest *addGuest(const QString &name, MNGroup *group, int rsvp = MNGuest::RsvpAccepted);
    // Seats straight through the plan, past the checks a drop makes, so even declined Dan can be
    // given a seat. It does not rescore the plan.
    void seat(MNGuest *guest, MNTable *table, int seat, bool locked);
    QTreeWidgetItem *tableRow(MNTable *table) const;
    QTreeWidgetItem *seatRow(MNTable *table, int seat) const;
    QPoint rowPoint(QTreeWidgetItem *row) const;
    QPoint belowRows() const;
    // The caller owns the returned data. Hand it to drop(), which deletes it, or keep it in a
    // smart pointer when only dragOver() is used. A null plan means m_plan.
    QMimeData *guestData(const QList<MNGuest *> &guests, MNDocument *plan = nullptr) const;
    QMimeData *tableData(MNTable *table, MNDocument *plan = nullptr) const;
    // Enters and moves over the point; whether the move was accepted.
    bool dragOver(QMimeData *data, const QPoint &at);
    // Takes ownership of the data and deletes it, so it must be on the heap and must not be used
    // afterwards.
    void drop(QMimeData *data, const QPoint &at);
    QStringList tableOrder() const;
    // Seat of each guest of the plan, -1 when unseated.
    QList<int> seats() const;
    int undoCount() const;
    QString undoLabel() const;
    // Presses on the first row with the rows selected and moves beyond the
    // drag distance; the drag that starts, if any, is read into m_dragged*.
    void pressAndDrag(const QList<QTreeWidgetItem *> &rows, Qt::KeyboardModifiers modifiers);

    // Shell, window and view are declared in the order they are created, so that implicit
    // destruction runs in the same order as cleanup(): view, window, shell.
    std::unique_ptr<MNShellFixture> m_shell;
    std::unique_ptr<MNMainWinImpl> m_window;
    std::unique_ptr<MNSchematicListView> m_view;
    // Borrowed from the window through getDocument(); it must not be deleted here.
    MNDocument *m_plan = nullptr;
    MNTable *m_two = nullptr;
    MNTable *m_six = nullptr;
    MNTable *m_eight = nullptr;
    MNGroup *m_free = nullptr;
    QList<MNGuest *> m_guests;
    // The guest pointers refer to the plan as buildPlan() made it. After editUndo() a test has to
    // fetch guests from m_plan again, by index.
    MNGuest *m_ann = nullptr;
    MNGuest *m_bob = nullptr;
    MNGuest *m_cid = nullptr;
    MNGuest *m_dan = nullptr;
    MNGuest *m_sal = nullptr;
    QList<MNGuest *> m_draggedGuests;
    MNTable *m_draggedTable = nullptr;
    // Set once a drag has been read, so that the second call of the reader in pressAndDrag()
    // leaves the first result alone.
    bool m_dragSeen = false;
};

void tst_SchematicDnd::init()
{
    m_shell = std::make_unique<MNShellFixture>();
    buildPlan();
}

// Takes things down in the reverse order of init(): the view shows the window's plan, so it has to
// go before the window, and the shell that was there first goes last.
void tst_SchematicDnd::cleanup()
{
    // rowMenusOfferTheEditCommands() makes the view the active one. Without this the window would
    // still refer to it after the reset below. The check covers an init() that stopped before
    // there was a window.
    if (m_window)
        m_window->setActiveView(nullptr);
    m_view.reset();
    m_window.reset();
    m_plan = nullptr;
    m_guests.clear();
    m_shell.reset();
}

MNTable *tst_SchematicDnd::addTable(const QString &name, int seats)
{
    // The table count is read before the new table is added, so tables stand 400 apart in a row:
    // Two at x 300, Six at 700, Eight at 1100.
    return MNPlanBuilder(m_plan)
            .table(name, seats)
            .seats(seats, 0, seats, 0)
            .at(300 + 400 * m_plan->tableCount(), 400)
            .add();
}

MNGuest *tst_SchematicDnd::addGuest(const QString &name, MNGroup *group, int rsvp)
{
    // The first and last words become the first and last name: "Ann Free" gives "Ann" and "Free",
    // "Lock 3" gives "Lock" and "3". A name of one word would be used for both.
    const QStringList parts = name.split(QLatin1Char(' '));
    MNGuest *guest = MNPlanBuilder(m_plan)
                             .guest(parts.first(), parts.last())
                             .displayName(name)
                             .gender(MNGuest::Male)
                             .rsvp(rsvp)
                             .group(group)
                             .add();
    m_guests.append(guest);
    return guest;
}

void tst_SchematicDnd::seat(MNGuest *guest, MNTable *table, int seat, bool locked)
{
    m_plan->seatGuests({ { guest, table, seat } }, false, false);
    if (locked)
        m_plan->setGuestLocked(guest, true, false);
}

// Creation order is part of the fixture. Tables get the indexes 0 to 2 that tableHover_data()
// uses, and guests are Ann 0, Bob 1, Cid 2, Dan 3, Sal 4, then the seven locked ones.
void tst_SchematicDnd::buildPlan()
{
    m_window = std::make_unique<MNMainWinImpl>();
    m_window->initialise();
    m_plan = m_window->getDocument();
    // Must be paired with endSignalBlock() below, before the view is created and the tests begin
    // to count steps.
    m_plan->beginSignalBlock();
    m_two = addTable(QStringLiteral("Two"), 2);
    m_six = addTable(QStringLiteral("Six"), 6);
    m_eight = addTable(QStringLiteral("Eight"), 8);
    m_free = m_plan->addGroup(QString(), MNGroupContact(), QStringLiteral("Free"), QString());
    m_ann = addGuest(QStringLiteral("Ann Free"), m_free);
    m_bob = addGuest(QStringLiteral("Bob Free"), m_free);
    m_cid = addGuest(QStringLiteral("Cid Free"), m_free);
    m_dan = addGuest(QStringLiteral("Dan Declined"), nullptr, MNGuest::RsvpDeclined);
    m_sal = addGuest(QStringLiteral("Sal Locked"), nullptr);
    // Seat 5 is the last one of Six, so two guests dropped from seat 4 on have to pass a locked
    // seat and wrap round to seat 0.
    seat(m_sal, m_six, 5, true);
    // Fills seats 0 to 6 and leaves only seat 7 free. Two guests then fit the table's 8 seats but
    // not its single unlocked one, which separates the two "too many guests" messages.
    for (int i = 0; i < 7; ++i)
        seat(addGuest(QStringLiteral("Lock %1").arg(i), nullptr), m_eight, i, true);
    m_plan->endSignalBlock();
    // Seating above did not rescore; tests that compare scores before and after a drop need this
    // as their baseline.
    m_plan->rescore();
    // The plan built with signals blocked is where the history starts.
    markPlanSaved(m_plan);

    m_view = std::make_unique<MNSchematicListView>(nullptr, m_plan);
    // Tall enough that blank space remains under the three table rows once they are collapsed,
    // which belowRows() relies on.
    m_view->resize(700, 900);
    m_view->show();
    // On failure this returns from buildPlan() only. QtTest then skips the test function, because
    // a check failed during init().
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    m_view->updateOnRefresh();
}

QTreeWidgetItem *tst_SchematicDnd::tableRow(MNTable *table) const
{
    return m_view->findTableItem(table);
}

QTreeWidgetItem *tst_SchematicDnd::seatRow(MNTable *table, int seat) const
{
    return m_view->findSeatItem(table, seat);
}

// The point is in viewport coordinates and holds only until the tree scrolls, expands or
// collapses, so take it right before use.
QPoint tst_SchematicDnd::rowPoint(QTreeWidgetItem *row) const
{
    // Has to come before the rectangle is read, as scrolling moves the row. It also expands a
    // collapsed parent, so a seat row can be reached again after belowRows() has closed all
    // tables.
    m_view->scrollToItem(row);
    return QPoint(40, m_view->visualItemRect(row).center().y());
}

QPoint tst_SchematicDnd::belowRows() const
{
    // Leaves the tree collapsed for the rest of the test. With only the table rows showing, a
    // point 3 pixels above the lower edge lies on no row.
    m_view->collapseAll();
    return QPoint(40, m_view->viewport()->height() - 3);
}

QMimeData *tst_SchematicDnd::guestData(const QList<MNGuest *> &guests, MNDocument *plan) const
{
    // Built only for its encoding and never run as a drag; it is destroyed on return. Giving
    // another plan here is how the tests make drags of foreign guests.
    MNDrag drag(plan ? plan : m_plan, guests, m_view->viewport());
    // Carries the guest format alone, so no other format can influence the result.
    // filesAreHandedToImport() adds URLs itself when it wants both.
    auto *data = new QMimeData;
    data->setData(MNDrag::guestMimeType(), drag.encodedData());
    return data;
}

QMimeData *tst_SchematicDnd::tableData(MNTable *table, MNDocument *plan) const
{
    // Encoded and copied like the guests in guestData(), but under the table format, by which the
    // view tells a table drag from a guest drag.
    MNDrag drag(plan ? plan : m_plan, table, m_view->viewport());
    auto *data = new QMimeData;
    data->setData(MNDrag::tableMimeType(), drag.encodedData());
    return data;
}

// sendEvent() returns after the event was handled, so the accepted flag is final when it is read.
// The data stays with the caller, and repeated calls with the same data imitate one drag moving
// on.
bool tst_SchematicDnd::dragOver(QMimeData *data, const QPoint &at)
{
    // Qt delivers moves and drops only to the widget that accepted the entry.
    QDragEnterEvent enter(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_view->viewport(), &enter);
    // A refused entry counts as a refused move, and no move event is sent.
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_view->viewport(), &move);
    return move.isAccepted();
}

// The hover result is ignored on purpose of the tests: the drop event is sent even after a
// refusal, so what the drop itself does is exercised too.
void tst_SchematicDnd::drop(QMimeData *data, const QPoint &at)
{
    dragOver(data, at);
    QDropEvent event(QPointF(at), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_view->viewport(), &event);
    delete data;
}

QStringList tst_SchematicDnd::tableOrder() const
{
    QStringList names;
    for (int i = 0; i < m_plan->tableCount(); ++i)
        names.append(m_plan->tableAt(i)->name());
    return names;
}

// The list is in plan order and holds seat numbers without their tables. For the plan of
// buildPlan() it is -1 four times, then 5 for Sal, then 0 to 6.
QList<int> tst_SchematicDnd::seats() const
{
    QList<int> result;
    for (int i = 0; i < m_plan->guestCount(); ++i) {
        int seat = -1;
        // Sets -1 again when the guest has no seat, so the result does not depend on what a failed
        // lookup leaves in the variable.
        if (!m_plan->findGuest(m_plan->guestAt(i), nullptr, &seat))
            seat = -1;
        result.append(seat);
    }
    return result;
}

// Looks the stack up as a child of the window at each call and gives 0 when there is none. Tests
// compare against a count taken earlier rather than against a fixed number.
int tst_SchematicDnd::undoCount() const
{
    auto *undo = m_window->findChild<MNUndoStack *>();
    return undo ? undo->count() : 0;
}

QString tst_SchematicDnd::undoLabel() const
{
    // Index 0 is where the tests expect the newest step; the text is empty when there is no stack.
    auto *undo = m_window->findChild<MNUndoStack *>();
    return undo ? undo->label(0) : QString();
}

// The rows are selected in the order given, and that order matters: dragStart() expects a guest
// followed by a table to behave differently from a table followed by its guest.
void tst_SchematicDnd::pressAndDrag(const QList<QTreeWidgetItem *> &rows,
                                    Qt::KeyboardModifiers modifiers)
{
    m_draggedGuests.clear();
    m_draggedTable = nullptr;
    m_dragSeen = false;
    const QPoint at = rowPoint(rows.first());
    QWidget *viewport = m_view->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, modifiers, at);
    // The press may change the selection; the test's own selection counts.
    m_view->clearSelection();
    for (QTreeWidgetItem *row : rows)
        row->setSelected(true);

    // Read the drag the move starts, whether the platform runs it in a loop
    // of its own (then it is cancelled from inside) or returns at once.
    auto readDrag = [this, viewport] {
        // The view's drags are children of the viewport, which is how they are found without a
        // handle on them. The last child is taken as the current one.
        const QList<MNDrag *> drags = viewport->findChildren<MNDrag *>();
        if (drags.isEmpty() || m_dragSeen)
            return;
        m_dragSeen = true;
        const QMimeData *data = drags.last()->mimeData();
        // Decoded to plan pointers at once, because the drag and its mime data may be gone by the
        // time the test makes its comparisons.
        m_draggedGuests = MNDrag::draggedGuests(m_plan, data);
        m_draggedTable = MNDrag::draggedTables(m_plan, data);
        QDrag::cancel();
    };
    QTimer inside;
    inside.setSingleShot(true);
    connect(&inside, &QTimer::timeout, this, readDrag);
    // Fires only if an event loop runs while the move is handled, that is, inside a blocking drag.
    // If the move returns at once, the direct call of readDrag() below does the reading instead.
    // The timer is local, so it cannot fire after this function.
    inside.start(0);
    // Moves sideways by 10 pixels, Qt's usual drag distance, so the pointer stays on the row that
    // was pressed.
    const QPoint to = at + QPoint(10, 0);
    // A move has no button that caused it, so the first argument is NoButton and the held left
    // button is passed in the button state, where a view looks for a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(viewport->mapToGlobal(to)),
                     Qt::NoButton, Qt::LeftButton, modifiers);
    QApplication::sendEvent(viewport, &move);
    readDrag();
    QTest::mouseRelease(viewport, Qt::LeftButton, modifiers, to);
}

// ---- judging drags ----

void tst_SchematicDnd::guestHover_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("accepted");
    // 0 empty seat, 1 seat of a locked guest, 2 table row, 3 fully locked
    // table, 4 below the rows.
    QTest::newRow("empty seat") << 0 << true;
    QTest::newRow("seat of a locked guest") << 1 << false;
    QTest::newRow("table with a free seat") << 2 << true;
    QTest::newRow("table of locked guests only") << 3 << false;
    QTest::newRow("below the rows") << 4 << false;
}

void tst_SchematicDnd::guestHover()
{
    QFETCH(int, target);
    QFETCH(bool, accepted);
    QPoint at;
    switch (target) {
    case 0:
        at = rowPoint(seatRow(m_six, 4));
        break;
    case 1:
        at = rowPoint(seatRow(m_six, 5));
        break;
    case 2:
        at = rowPoint(tableRow(m_eight));
        break;
    case 3:
        // Takes the one free seat of Eight with a locked guest. The pointer is then on the same
        // row as in the case before, and only the missing free seat turns acceptance into refusal.
        seat(m_bob, m_eight, 7, true);
        at = rowPoint(tableRow(m_eight));
        break;
    default:
        at = belowRows();
        break;
    }
    // Owned here because dragOver() does not delete the data.
    std::unique_ptr<QMimeData> data(guestData({ m_ann }));
    QCOMPARE(dragOver(data.get(), at), accepted);
    // Guest drags must leave the table re-ordering state alone: no active table drag and no line
    // on any row.
    QVERIFY(!m_view->tableDragActive());
    QVERIFY(!m_view->reorderTargetItem());
}

// The rows spell out one rule: a table row means the place before that table, a seat row the place
// after the table it belongs to. Places that would leave the order as it is are refused.
void tst_SchematicDnd::tableHover_data()
{
    QTest::addColumn<int>("dragged");
    QTest::addColumn<int>("overTable");
    QTest::addColumn<int>("overSeat");
    QTest::addColumn<int>("target");

    // Tables 0 Two, 1 Six, 2 Eight; overSeat -1 is the table row; target
    // is the table whose row gets the line, -1 for a refusal.
    QTest::newRow("own row") << 1 << 1 << -1 << -1;
    // Placing Six before Eight is where Six already is, so there is nothing to move.
    QTest::newRow("next table's row") << 1 << 2 << -1 << -1;
    QTest::newRow("own seats") << 1 << 1 << 3 << -1;
    // The place after Eight has no following table whose row could carry the line, so it is
    // refused, while the row of Eight itself is accepted below.
    QTest::newRow("seats of the last table") << 0 << 2 << 0 << -1;
    QTest::newRow("previous table's row") << 2 << 0 << -1 << 0;
    // Seat 1 of Two stands for the place after Two, so the line goes to the next table, Six, which
    // is index 1.
    QTest::newRow("seats of an earlier table") << 2 << 0 << 1 << 1;
    QTest::newRow("last table's row") << 0 << 2 << -1 << 2;
}

void tst_SchematicDnd::tableHover()
{
    QFETCH(int, dragged);
    QFETCH(int, overTable);
    QFETCH(int, overSeat);
    QFETCH(int, target);
    MNTable *over = m_plan->tableAt(overTable);
    QTreeWidgetItem *row = overSeat < 0 ? tableRow(over) : seatRow(over, overSeat);
    QVERIFY(row);
    std::unique_ptr<QMimeData> data(tableData(m_plan->tableAt(dragged)));
    QCOMPARE(dragOver(data.get(), rowPoint(row)), target >= 0);
    // Holds for refused targets as well: the view knows that a table is being dragged even where
    // it cannot be dropped.
    QVERIFY(m_view->tableDragActive());
    if (target < 0)
        QVERIFY(!m_view->reorderTargetItem());
    else
        QCOMPARE(m_view->reorderTargetItem(), tableRow(m_plan->tableAt(target)));

    // A later refused move takes the line away again.
    QVERIFY(!dragOver(data.get(), belowRows()));
    QVERIFY(!m_view->reorderTargetItem());

    // A table of another plan is never placed here.
    MNDocument other;
    MNTable *foreign = MNPlanBuilder(other).table(QStringLiteral("X"), 4).seats(4, 0, 4, 0).add();
    // The table is encoded together with its own plan. The row of Two would be a valid target for
    // Six or Eight, so only the origin can cause the refusal.
    std::unique_ptr<QMimeData> foreignData(tableData(foreign, &other));
    QVERIFY(!dragOver(foreignData.get(), rowPoint(tableRow(m_two))));
}

// ---- dropping guests ----

void tst_SchematicDnd::guestDropRefusals_data()
{
    QTest::addColumn<int>("scenario");
    QTest::addColumn<QString>("message");
    QTest::newRow("more guests than seats") << 0 << QStringLiteral("Too many guests for table");
    QTest::newRow("more guests than unlocked seats")
            << 1 << QStringLiteral("Too many guests for number of unlocked seats");
    QTest::newRow("a locked guest") << 2 << lockedText.arg(QStringLiteral("Sal Locked"));
    QTest::newRow("an RSVP without a seat")
            << 3
            << QStringLiteral("Cannot assign guest 'Dan Declined' as their RSVP status is "
                              "'Declined'.\nChange their RSVP status or your preferences to "
                              "allow them to be assigned.");
}

// Each drop is all or nothing: Ann could be seated in these cases, yet one unsuitable guest or one
// guest too many must leave seats, score and undo history untouched and give exactly one message.
void tst_SchematicDnd::guestDropRefusals()
{
    QFETCH(int, scenario);
    QFETCH(QString, message);
    QList<MNGuest *> guests;
    MNTable *table = nullptr;
    switch (scenario) {
    case 0:
        guests = { m_ann, m_bob, m_cid };
        table = m_two;
        break;
    case 1:
        guests = { m_ann, m_bob };
        table = m_eight;
        break;
    case 2:
        // Two guests for the two free seats of Two, so the number of seats cannot be the reason
        // for the refusal. The default case is built the same way.
        guests = { m_ann, m_sal };
        table = m_two;
        break;
    default:
        guests = { m_ann, m_dan };
        table = m_two;
        break;
    }
    const QList<int> before = seats();
    const int score = m_plan->score();
    const int steps = undoCount();
    drop(guestData(guests), rowPoint(tableRow(table)));
    QCOMPARE(m_shell->messages().texts(), QStringList { message });
    QCOMPARE(seats(), before);
    QCOMPARE(m_plan->score(), score);
    QCOMPARE(undoCount(), steps);
}

// The first guest takes the seat dropped on and the next ones follow upwards. Ann gets 4; Bob
// would get 5, but Sal is locked there, so he goes round to 0.
void tst_SchematicDnd::dropOnSeatGoesRoundPastLockedSeat()
{
    const int score = m_plan->score();
    const int steps = undoCount();
    drop(guestData({ m_ann, m_bob }), rowPoint(seatRow(m_six, 4)));
    QVERIFY(m_shell->messages().texts().isEmpty());
    int seatNumber = -1;
    MNTable *table = nullptr;
    QVERIFY(m_plan->findGuest(m_ann, &table, &seatNumber));
    QCOMPARE(table, m_six);
    QCOMPARE(seatNumber, 4);
    QVERIFY(m_plan->findGuest(m_bob, &table, &seatNumber));
    QCOMPARE(table, m_six);
    QCOMPARE(seatNumber, 0);
    QVERIFY(m_plan->score() != score);
    // Both guests are seated in a single step, so one undo takes the whole drop back.
    QCOMPARE(undoCount(), steps + 1);
    QCOMPARE(undoLabel(), QStringLiteral("Drag guest(s)"));
    QCOMPARE(seatRow(m_six, 4)->text(0), QStringLiteral("Ann Free"));

    // Undo restores a copy of the plan: look the guests up again.
    m_window->editUndo();
    QCOMPARE(m_plan->score(), score);
    // Indexes 0 and 1 are Ann and Bob in creation order; neither may have a seat after the undo.
    QVERIFY(!m_plan->findGuest(m_plan->guestAt(0)));
    QVERIFY(!m_plan->findGuest(m_plan->guestAt(1)));
}

void tst_SchematicDnd::dropOnTableRowStartsAtLongestEmptyRun()
{
    // Six: Cid on seat 1, locked Sal on 5; the empty runs are seat 0 and 2-4.
    seat(m_cid, m_six, 1, false);
    m_plan->rescore();
    // The run 2-4 has three seats against one for seat 0, so Ann gets 2 and Bob 3. Cid is not
    // locked but still keeps seat 1, as the free seats are enough.
    drop(guestData({ m_ann, m_bob }), rowPoint(tableRow(m_six)));
    QVERIFY(m_shell->messages().texts().isEmpty());
    int seatNumber = -1;
    QVERIFY(m_plan->findGuest(m_ann, nullptr, &seatNumber));
    QCOMPARE(seatNumber, 2);
    QVERIFY(m_plan->findGuest(m_bob, nullptr, &seatNumber));
    QCOMPARE(seatNumber, 3);
    QVERIFY(m_plan->findGuest(m_cid, nullptr, &seatNumber));
    QCOMPARE(seatNumber, 1);
}

void tst_SchematicDnd::dropOnOwnSeatLeavesNoStep()
{
    seat(m_ann, m_six, 2, false);
    m_plan->rescore();
    // Clears the changed state left by the seating above, so that needsSaving() below reports on
    // the drop alone.
    markPlanSaved(m_plan);
    const QList<int> before = seats();
    const int steps = undoCount();
    drop(guestData({ m_ann }), rowPoint(seatRow(m_six, 2)));
    QCOMPARE(seats(), before);
    QCOMPARE(undoCount(), steps);
    QVERIFY(!m_plan->needsSaving());

    // Dropped on an occupied seat, a seated guest changes places with its occupant.
    seat(m_bob, m_two, 0, false);
    drop(guestData({ m_bob }), rowPoint(seatRow(m_six, 2)));
    int seatNumber = -1;
    MNTable *table = nullptr;
    QVERIFY(m_plan->findGuest(m_bob, &table, &seatNumber));
    QCOMPARE(table, m_six);
    QCOMPARE(seatNumber, 2);
    QVERIFY(m_plan->findGuest(m_ann, &table, &seatNumber));
    QCOMPARE(table, m_two);
    QCOMPARE(seatNumber, 0);
    QCOMPARE(undoCount(), steps + 1);
    QCOMPARE(undoLabel(), QStringLiteral("Drag guest(s)"));
}

void tst_SchematicDnd::dropsThatChangeNothing()
{
    const QList<int> before = seats();
    const int steps = undoCount();

    // Guests of another plan are no guests of this one.
    MNDocument other;
    MNGuest *stranger = MNPlanBuilder(other)
                                .guest(QStringLiteral("Zed"), QStringLiteral("Other"))
                                .gender(MNGuest::Male)
                                .rsvp(MNGuest::RsvpAccepted)
                                .add();
    // Seat 0 of Six is free and would take a guest of this plan, so only the foreign origin keeps
    // the drop from doing anything.
    drop(guestData({ stranger }, &other), rowPoint(seatRow(m_six, 0)));
    QCOMPARE(seats(), before);
    QCOMPARE(undoCount(), steps);

    // While another command runs a drop gets the busy message.
    {
        // The lock lasts until the end of this block; the drop has to happen inside it.
        MNBusyLock busy;
        drop(guestData({ m_ann }), rowPoint(seatRow(m_six, 0)));
    }
    QCOMPARE(m_shell->messages().texts().size(), 1);
    QVERIFY(m_shell->messages().texts().first().startsWith(
            QStringLiteral("The application is currently busy with another task.")));
    QCOMPARE(seats(), before);

    // Below the last row there is nothing to drop on.
    m_shell->messages().clear();
    drop(guestData({ m_ann }), belowRows());
    QVERIFY(m_shell->messages().texts().isEmpty());
    QCOMPARE(seats(), before);
    QCOMPARE(undoCount(), steps);

    // A pane over a plan that is not the main window's takes no drop.
    MNDocument scratch;
    MNTable *table = scratch.addTable(QString(), MNTable::Circular, QStringLiteral("S"), 4, 0, 4, 0,
                                      {}, QPointF(0, 0), 0.0, QString(), false, true, 0.0, 0.0, 0,
                                      false, {}, 1, true, false, true, MNGradient(), 0, 0);
    MNGuest *guest = scratch.addGuest(QString(), false, QStringLiteral("Sam S"), QString(),
                                      QStringLiteral("Sam"), QStringLiteral("S"), QString(),
                                      QString(), MNGuest::Male, MNGuest::Adult, false, QString(),
                                      MNPixmap(), false, MNGuest::RsvpAccepted, QString(),
                                      MNGuestContact(), {}, nullptr, false);
    MNSchematicListView list(nullptr, &scratch);
    list.resize(500, 400);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.updateOnRefresh();
    QTreeWidgetItem *row = list.findTableItem(table);
    QVERIFY(row);
    MNDrag drag(&scratch, { guest }, list.viewport());
    QMimeData data;
    data.setData(MNDrag::guestMimeType(), drag.encodedData());
    const QPoint at(40, list.visualItemRect(row).center().y());
    QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &enter);
    QDragMoveEvent move(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &move);
    // The hover is accepted, since the seats are free and the guest belongs to the plan shown. It
    // is the drop that then has no effect, so both have to be checked separately.
    QVERIFY(move.isAccepted());
    QDropEvent dropEvent(QPointF(at), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &dropEvent);
    QVERIFY(!scratch.findGuest(guest));
    // Counts the main window's steps: a drop in the other pane must not reach its history either.
    QCOMPARE(undoCount(), steps);
}

void tst_SchematicDnd::filesAreHandedToImport()
{
    // The handler is set through a static function of the guest list, yet the Schematic pane's
    // drops arrive there too.
    MNGuestsListView::setDroppedDataHandler(&countSchematicHandedOver);
    schematicHandedOver = 0;
    auto *file = new QMimeData;
    file->setUrls({ QUrl::fromLocalFile(QStringLiteral("/tmp/guests.vcf")) });
    // The empty space under the rows, where a guest drag is refused, is a valid target for files.
    QVERIFY(dragOver(file, belowRows()));
    drop(file, belowRows());
    QCOMPARE(schematicHandedOver, 1);

    // A guest drag of this plan also offers its contact file: it seats the
    // guests and is no import.
    QMimeData *guests = guestData({ m_ann });
    guests->setUrls({ QUrl::fromLocalFile(QStringLiteral("/tmp/ann.vcf")) });
    drop(guests, rowPoint(seatRow(m_two, 1)));
    QCOMPARE(schematicHandedOver, 1);
    int seatNumber = -1;
    QVERIFY(m_plan->findGuest(m_ann, nullptr, &seatNumber));
    QCOMPARE(seatNumber, 1);

    // Plain text is not taken at all.
    QMimeData text;
    text.setText(QStringLiteral("hello"));
    QVERIFY(!dragOver(&text, rowPoint(tableRow(m_two))));
}

// ---- re-ordering tables ----

void tst_SchematicDnd::tableDropReordersAndDrawsLine()
{
    QTreeWidgetItem *twoRow = tableRow(m_two);
    QMimeData *data = tableData(m_eight);
    QVERIFY(dragOver(data, rowPoint(twoRow)));
    QCOMPARE(m_view->reorderTargetItem(), twoRow);

    // The line sits along the top of the target row in the highlight colour.
    const QImage image = m_view->viewport()->grab().toImage();
    const QRect rect = m_view->visualItemRect(twoRow);
    const int x = m_view->viewport()->width() / 2;
    bool lineFound = false;
    // Looks at three pixel rows just under the top edge, in the middle of the viewport's width;
    // one in the exact highlight colour is enough.
    for (int y = rect.top() + 1; y <= rect.top() + 3; ++y)
        lineFound = lineFound || image.pixelColor(x, y) == highlightColour();
    QVERIFY(lineFound);

    const int steps = undoCount();
    // Sent directly rather than through drop(), which would hover again first. This way the drop
    // ends the very hover that drew the line, but the data must be deleted by hand.
    QDropEvent event(QPointF(rowPoint(twoRow)), Qt::MoveAction, data, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(m_view->viewport(), &event);
    delete data;
    QCOMPARE(tableOrder(), (QStringList { "Eight", "Two", "Six" }));
    QCOMPARE(undoCount(), steps + 1);
    QCOMPARE(undoLabel(), QStringLiteral("Re-order tables"));
    QVERIFY(!m_view->reorderTargetItem());
    // The dropped table becomes the current row. Rows are looked up anew after the re-ordering
    // instead of reusing an earlier row pointer.
    QCOMPARE(m_view->currentItem(), tableRow(m_eight));
    QCOMPARE(m_view->topLevelItem(0), tableRow(m_eight));

    m_window->editUndo();
    QCOMPARE(tableOrder(), (QStringList { "Two", "Six", "Eight" }));
}

void tst_SchematicDnd::moveTableUpAndDown()
{
    // The spies have to exist before the first change. Only their last entry is compared, because
    // how often the view reports the state does not matter.
    QSignalSpy up(m_view.get(), &MNSchematicListView::moveTableUpEnabled);
    QSignalSpy down(m_view.get(), &MNSchematicListView::moveTableDownEnabled);
    m_view->setCurrentItem(tableRow(m_six));
    const int steps = undoCount();

    m_view->moveTableUp();
    QCOMPARE(tableOrder(), (QStringList { "Six", "Two", "Eight" }));
    QCOMPARE(undoCount(), steps + 1);
    QCOMPARE(undoLabel(), QStringLiteral("Re-order tables"));
    QVERIFY(!up.isEmpty() && !down.isEmpty());
    // Six is now first, so Up is off and Down is on. After the two moves down it is last and the
    // states are swapped.
    QCOMPARE(up.last().first().toBool(), false);
    QCOMPARE(down.last().first().toBool(), true);

    // At the top Up does nothing and takes no undo step.
    m_view->moveTableUp();
    QCOMPARE(tableOrder(), (QStringList { "Six", "Two", "Eight" }));
    QCOMPARE(undoCount(), steps + 1);

    // From Six, Two, Eight the first call gives Two, Six, Eight and the second Two, Eight, Six.
    // The moved table stays current, so the same call can be repeated.
    m_view->moveTableDown();
    m_view->moveTableDown();
    QCOMPARE(tableOrder(), (QStringList { "Two", "Eight", "Six" }));
    QCOMPARE(up.last().first().toBool(), true);
    QCOMPARE(down.last().first().toBool(), false);

    // While another command runs the buttons only give the busy message.
    {
        MNBusyLock busy;
        m_view->moveTableUp();
    }
    QCOMPARE(tableOrder(), (QStringList { "Two", "Eight", "Six" }));
    QCOMPARE(m_shell->messages().texts().size(), 1);

    // A seat row is no table to move.
    m_view->setCurrentItem(seatRow(m_two, 0));
    // No new message is checked here; the order alone shows that a current seat row moves neither
    // itself nor its table.
    m_view->moveTableDown();
    QCOMPARE(tableOrder(), (QStringList { "Two", "Eight", "Six" }));
}

// ---- starting drags ----

void tst_SchematicDnd::dragStart_data()
{
    QTest::addColumn<int>("selection");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QStringList>("guests");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("message");

    // 0 Ann's seat, 1 Sal's seat (locked), 2 the table Six, 3 Ann's seat and
    // then the table Six, 4 the table Two and then Ann's seat, 5 Dan's seat
    // (no group), 6 an empty seat, 7 Ann's seat while editing in place.
    QTest::newRow("seated guest") << 0 << false << QStringList { "Ann Free" } << QString()
                                  << QString();
    // The whole group comes along, including Bob and Cid, who have no seat, with the pressed guest
    // Ann first.
    QTest::newRow("shift takes the group")
            << 0 << true << QStringList { "Ann Free", "Bob Free", "Cid Free" } << QString()
            << QString();
    QTest::newRow("locked guest") << 1 << false << QStringList() << QString()
                                  << lockedText.arg(QStringLiteral("Sal Locked"));
    QTest::newRow("table") << 2 << false << QStringList() << QStringLiteral("Six") << QString();
    // Neither a drag nor a message is expected when a guest was selected first and a table after
    // it.
    QTest::newRow("guest before a table") << 3 << false << QStringList() << QString() << QString();
    // The first row decides: the table is dragged and the guest's row, selected after it, adds
    // nothing.
    QTest::newRow("table before its guest")
            << 4 << false << QStringList() << QStringLiteral("Two") << QString();
    QTest::newRow("shift without a group")
            << 5 << true << QStringList { "Dan Declined" } << QString() << QString();
    QTest::newRow("empty seat") << 6 << false << QStringList() << QString() << QString();
    QTest::newRow("editing in place") << 7 << false << QStringList() << QString() << QString();
}

void tst_SchematicDnd::dragStart()
{
    QFETCH(int, selection);
    QFETCH(bool, shift);
    QFETCH(QStringList, guests);
    QFETCH(QString, table);
    QFETCH(QString, message);

    // Gives the selections their rows: Ann on seat 0 of Two and Dan on seat 0 of Six, where a drop
    // would have refused him for his RSVP.
    seat(m_ann, m_two, 0, false);
    seat(m_dan, m_six, 0, false);
    m_plan->rescore();
    // Refreshes the rows before they are looked up below, so that they show the new occupants.
    m_view->updateOnRefresh();

    QList<QTreeWidgetItem *> rows;
    switch (selection) {
    case 0:
        rows = { seatRow(m_two, 0) };
        break;
    case 1:
        rows = { seatRow(m_six, 5) };
        break;
    case 2:
        rows = { tableRow(m_six) };
        break;
    case 3:
        rows = { seatRow(m_two, 0), tableRow(m_six) };
        break;
    case 4:
        rows = { tableRow(m_two), seatRow(m_two, 0) };
        break;
    case 5:
        rows = { seatRow(m_six, 0) };
        break;
    case 6:
        rows = { seatRow(m_six, 1) };
        break;
    default:
        // Turns editing in place on. The row is the same as in case 0, so only this setting can be
        // what stops the drag.
        m_view->setAllowEdits(true);
        rows = { seatRow(m_two, 0) };
        break;
    }
    for (QTreeWidgetItem *row : rows)
        QVERIFY(row);
    pressAndDrag(rows, shift ? Qt::ShiftModifier : Qt::NoModifier);
    QStringList names;
    for (MNGuest *guest : std::as_const(m_draggedGuests))
        names.append(guest->name());
    QCOMPARE(names, guests);
    QCOMPARE(m_draggedTable ? m_draggedTable->name() : QString(), table);
    QCOMPARE(m_shell->messages().texts(),
             message.isEmpty() ? QStringList() : QStringList { message });
    // A drag may be started exactly when guests or a table are expected in it. This catches a drag
    // that starts with nothing in it, which the comparisons above would let pass.
    QCOMPARE(m_dragSeen, !guests.isEmpty() || !table.isEmpty());
}

namespace {

// The texts of a menu's entries, "-" for separators, submenus followed by
// their entries in brackets.
QStringList menuEntries(const QMenu *menu)
{
    QStringList entries;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator()) {
            entries << QStringLiteral("-");
        } else if (action->menu() && action->text() == QStringLiteral("Pro&ximity")) {
            // Only this submenu is written out with its entries; any other shows up as its own
            // text alone, which is why the guest suggestions are collected separately in the test.
            entries << action->text() + QStringLiteral(" [")
                            + menuEntries(action->menu()).join(QLatin1Char('|'))
                            + QStringLiteral("]");
        } else {
            entries << action->text();
        }
    }
    return entries;
}

} // namespace

void tst_SchematicDnd::rowMenusOfferTheEditCommands()
{
    // Makes the view under test the window's active one before its menus are opened; cleanup()
    // withdraws it again.
    m_window->setActiveView(m_view.get());
    const QString proximity = QStringLiteral(
            "Pro&ximity [&Next to|N&ear to|Near not next to|Ne&utral|N&ot Next to|No&t Near to]");

    // An empty seat of "Two": its suggestions are the unseated guests who
    // may sit, never Dan, who declined.
    QTreeWidgetItem *seatItem = seatRow(m_two, 0);
    m_view->setCurrentItem(seatItem);
    seatItem->setSelected(true);
    QStringList seatEntries;
    QStringList suggestions;
    // Queued before the menu is opened, so it runs inside the menu's own event loop, where the
    // menu is the active popup. If no menu appears, the lists stay empty and the checks below
    // fail.
    QTimer::singleShot(0, this, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        seatEntries = menuEntries(menu);
        for (QAction *action : menu->actions()) {
            if (action->menu() && action->text() == QStringLiteral("Guest suggestions")) {
                // The submenu is never really opened, so the signal is sent by hand to let it fill
                // itself before its entries are read.
                emit action->menu()->aboutToShow();
                for (QAction *entry : action->menu()->actions())
                    suggestions << entry->text();
            }
        }
        // Closing the menu ends its loop, which lets showContextMenu() return and the checks below
        // begin.
        menu->close();
    });
    static_cast<MNListViewItem *>(seatItem)->showContextMenu(QPoint(100, 100));
    QCOMPARE(seatEntries.mid(0, 5),
             (QStringList { QStringLiteral("&Properties..."), QStringLiteral("-"),
                            QStringLiteral("Guest suggestions"), QStringLiteral("-"),
                            QStringLiteral("Guest Propert&y") }));
    QVERIFY(seatEntries.contains(proximity));
    QVERIFY(seatEntries.contains(QStringLiteral("&Delete")));
    QVERIFY(!seatEntries.contains(QStringLiteral("Ta&ble Property")));
    // Needed before the loop, which would pass without checking anything if the list were empty.
    QVERIFY(!suggestions.isEmpty());
    for (const QString &text : std::as_const(suggestions))
        QVERIFY2(!text.contains(QStringLiteral("Dan")), qPrintable(text));

    // A table row: table properties and the commands of tables as well.
    m_view->clearSelection();
    QTreeWidgetItem *tableItem = tableRow(m_six);
    m_view->setCurrentItem(tableItem);
    tableItem->setSelected(true);
    QStringList tableEntries;
    QTimer::singleShot(0, this, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            tableEntries = menuEntries(menu);
            menu->close();
        }
    });
    static_cast<MNListViewItem *>(tableItem)->showContextMenu(QPoint(100, 100));
    QVERIFY(tableEntries.contains(QStringLiteral("Ta&ble Property")));
    QVERIFY(tableEntries.contains(proximity));
    QVERIFY(tableEntries.contains(QStringLiteral("Ro&tate Clockwise")));
    QVERIFY(!tableEntries.contains(QStringLiteral("Guest suggestions")));
}

// Supplies the main() that runs this class. The moc file has to be included after it because a
// class with Q_OBJECT is declared in this source file rather than in a header.
MN_TEST_MAIN(tst_SchematicDnd)
#include "tst_schematicdnd.moc"
