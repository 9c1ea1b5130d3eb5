// Guests dropped on the floor plan: which seats they fill, the checks that
// refuse a drop without an undo step, and unseating by a drop on the floor.
#include "mndocument.h"
#include "mntestsupport.h"
#include "mnfloorplangraphicsscene.h"
#include "mnfloorplangraphicsview.h"
#include "mnguest.h"
#include "mnplanbuilder.h"
#include "mnrecordingshell.h"
#include "mnseatgraphicsitem.h"
#include "mnshellfixture.h"
#include "mntable.h"
#include "mntablegraphicsitem.h"
#include "mntestmain.h"

#include <QtTest>

#include <memory>

// Each test gets one empty eight-seat table in a fresh document and sends scene points to a real
// view. Results are read from three places: the seats in m_doc, the undo names the recording shell
// collects, and the messages in the log. Setup seats guests through assignGuest directly, which
// must leave no checkpoint, or the checkpoint comparisons would count it.
class tst_GuestDrop : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dropFillsSeats_data();
    void dropFillsSeats();
    void refusedDropsTakeNoUndoStep_data();
    void refusedDropsTakeNoUndoStep();
    void dropOnFloorUnseatsEvenDeclinedGuests();
    void dropOnOwnSeatChangesNothing();
    void dragListStartsAtThePressedSeat();
    void previewSelectsTheSeatsToFill();

private:
    // Middle of the seat in scene coordinates, the form dropGuests expects. The seat's item is
    // used unchecked, so it must already be in the scene.
    QPointF seatPoint(MNTable *table, int seat) const
    {
        return m_view->graphicsScene()->seatItem(table, seat)->sceneBoundingRect().center();
    }
    QList<MNGuest *> newGuests(int count, int rsvp = 0);

    // The shell and the view hold a plain pointer to this document, so it has to outlive them.
    // Being declared first, it is also destroyed last.
    std::unique_ptr<MNDocument> m_doc;
    std::unique_ptr<MNRecordingShell> m_shell;
    std::unique_ptr<MNFloorPlanGraphicsView> m_view;
    std::unique_ptr<MNMessageLog> m_messages;
    // Not owned here. init() sets it for each run, and it must not be used after cleanup().
    MNTable *m_table = nullptr;
};

// Qt Test runs this before every test function and again for each data row, so no row sees the
// seating of another.
void tst_GuestDrop::init()
{
    m_doc = std::make_unique<MNDocument>();
    m_shell = std::make_unique<MNRecordingShell>(m_doc.get());
    m_messages = std::make_unique<MNMessageLog>();
    // The table goes in before the view is built, because the tests look up its seat items without
    // calling updateOnRefresh().
    m_table = MNPlanBuilder(*m_doc).table(QStringLiteral("Round"), 8).at(600, 600).add();
    m_view = std::make_unique<MNFloorPlanGraphicsView>(nullptr, m_doc.get());
}

void tst_GuestDrop::cleanup()
{
    // The view goes first and the document last, since the others were built on it.
    m_view.reset();
    m_messages.reset();
    m_shell.reset();
    m_doc.reset();
}

// The guest count, read before each add, goes into the name and keeps names distinct: three guests
// in an empty document become G0, G1 and G2. The refusal text checked for a declined guest relies
// on the first being "G0 Test".
QList<MNGuest *> tst_GuestDrop::newGuests(int count, int rsvp)
{
    QList<MNGuest *> guests;
    for (int i = 0; i < count; ++i)
        guests << MNPlanBuilder(*m_doc)
                          .guest(QStringLiteral("G%1").arg(m_doc->guestCount()),
                                 QStringLiteral("Test"))
                          .rsvp(rsvp)
                          .add();
    return guests;
}

void tst_GuestDrop::dropFillsSeats_data()
{
    QTest::addColumn<QList<int>>("occupied");
    // -1 means that no locked guest is seated.
    QTest::addColumn<int>("lockedSeat");
    QTest::addColumn<int>("guests");
    // -1 drops on the middle of the table instead of on a seat.
    QTest::addColumn<int>("onSeat");
    // In the order of the dropped guests: entry i is the seat that guest i must get.
    QTest::addColumn<QList<int>>("filled");

    // Filling starts at the seat under the drop and goes upwards: 5 is free, 6 is locked and
    // skipped, 7 is free, then the count wraps to 0.
    QTest::newRow("seat 5 around a locked seat 6")
            << QList<int>() << 6 << 3 << 5 << QList<int>({ 5, 7, 0 });
    // Seats 1-2 and 5-7 are free. The run of three wins over the run of two, and the guests take
    // its first two seats.
    QTest::newRow("table: longest free run")
            << QList<int>({ 0, 3, 4 }) << -1 << 2 << -1 << QList<int>({ 5, 6 });
    // Seats 7, 0 and 1 form one run across the end of the numbering, so filling starts at 7.
    // Without the wrap the run would be 0-1 and the guests would land there.
    QTest::newRow("table: run wraps past the last seat")
            << QList<int>({ 2, 3, 4, 5, 6 }) << -1 << 2 << -1 << QList<int>({ 7, 0 });
}

void tst_GuestDrop::dropFillsSeats()
{
    QFETCH(QList<int>, occupied);
    QFETCH(int, lockedSeat);
    QFETCH(int, guests);
    QFETCH(int, onSeat);
    QFETCH(QList<int>, filled);

    for (int seat : occupied)
        m_doc->assignGuest(newGuests(1).first(), m_table, seat, false, true);
    if (lockedSeat >= 0) {
        MNGuest *locked = MNPlanBuilder(*m_doc)
                                  .guest(QStringLiteral("L"), QStringLiteral("X"))
                                  .locked()
                                  .add();
        m_doc->assignGuest(locked, m_table, lockedSeat, false, true);
    }
    const QList<MNGuest *> dropped = newGuests(guests);
    const QPointF target = onSeat >= 0
            ? seatPoint(m_table, onSeat)
            : m_view->graphicsScene()->findTableItem(m_table)->sceneBoundingRect().center();

    QVERIFY(m_view->dropGuests(dropped, target));
    for (int i = 0; i < dropped.size(); ++i) {
        MNTable *table = nullptr;
        int seat = -1;
        QVERIFY(m_doc->findGuest(dropped.at(i), &table, &seat));
        QCOMPARE(table, m_table);
        QCOMPARE(seat, filled.at(i));
    }
    // One undo step covers the whole drop, however many guests it moves.
    QCOMPARE(m_shell->checkpoints, QStringList { QStringLiteral("Drag guest(s)") });
    QVERIFY(m_messages->entries.isEmpty());
}

void tst_GuestDrop::refusedDropsTakeNoUndoStep_data()
{
    QTest::addColumn<int>("guests");
    QTest::addColumn<int>("lockedOnTable");
    QTest::addColumn<bool>("lockedDragged");
    QTest::addColumn<QString>("message");

    // More guests than the table has seats, so this fails even with every seat free.
    QTest::newRow("nine on eight seats") << 9 << 0 << false << "Too many guests for table";
    // Six guests would fit eight seats, but 8 - 3 leaves five unlocked ones, which gives the
    // second message.
    QTest::newRow("six with three locked")
            << 6 << 3 << false << "Too many guests for number of unlocked seats";
    // The guest count is not used in this row: the test builds a single locked guest, whose two
    // names appear in the message.
    QTest::newRow("a locked guest")
            << 1 << 0 << true << "Guest 'L Dragged' is locked.\nUnlock before (re)assigning.";
}

void tst_GuestDrop::refusedDropsTakeNoUndoStep()
{
    QFETCH(int, guests);
    QFETCH(int, lockedOnTable);
    QFETCH(bool, lockedDragged);
    QFETCH(QString, message);

    // The locked guests take seats from 0 upwards, at most 0 to 2, so seat 4, where the drop
    // lands, is itself free and the refusal comes from the count.
    for (int i = 0; i < lockedOnTable; ++i) {
        MNGuest *locked = MNPlanBuilder(*m_doc)
                                  .guest(QStringLiteral("L%1").arg(i), QStringLiteral("X"))
                                  .locked()
                                  .add();
        m_doc->assignGuest(locked, m_table, i, false, true);
    }
    QList<MNGuest *> dropped = lockedDragged
            ? QList<MNGuest *> { MNPlanBuilder(*m_doc)
                                         .guest(QStringLiteral("L"), QStringLiteral("Dragged"))
                                         .locked()
                                         .add() }
            : newGuests(guests);
    markPlanSaved(m_doc);

    QVERIFY(!m_view->dropGuests(dropped, seatPoint(m_table, 4)));
    // Exactly one message, no checkpoint and a first guest still without a seat: the refusal has
    // to come before anything is changed.
    QCOMPARE(m_messages->texts(), QStringList { message });
    QVERIFY(m_shell->checkpoints.isEmpty());
    QVERIFY(!m_doc->findGuest(dropped.first()));
}

void tst_GuestDrop::dropOnFloorUnseatsEvenDeclinedGuests()
{
    // Declined guests may not take a seat, but can always leave one.
    MNGuest *declined = newGuests(1, MNGuest::RsvpDeclined).first();
    m_doc->assignGuest(declined, m_table, 2, false, true);
    // This point lies far from the table at (600, 600), so the drop hits bare floor. It counts as
    // accepted and takes an undo step like a drop on a seat.
    QVERIFY(m_view->dropGuests({ declined }, QPointF(5, 5)));
    QVERIFY(!m_doc->findGuest(declined));
    QCOMPARE(m_shell->checkpoints, QStringList { QStringLiteral("Drag guest(s)") });

    // A declined guest dropped on a seat is refused.
    m_shell->checkpoints.clear();
    QVERIFY(!m_view->dropGuests({ declined }, seatPoint(m_table, 1)));
    // The log is not cleared after the floor drop, so a single entry also proves that unseating
    // gave no message.
    QCOMPARE(m_messages->entries.size(), 1);
    QVERIFY(m_messages->texts().first().startsWith(
            QStringLiteral("Cannot assign guest 'G0 Test' as their RSVP status is ")));
    QVERIFY(m_shell->checkpoints.isEmpty());
}

void tst_GuestDrop::dropOnOwnSeatChangesNothing()
{
    MNGuest *guest = newGuests(1).first();
    m_doc->assignGuest(guest, m_table, 3, false, true);
    // Marked as saved after the seating, so that needsSaving() below can only report a change made
    // by the drop.
    markPlanSaved(m_doc);
    // The drop is accepted although nothing moves, so a true result does not imply an undo step.
    QVERIFY(m_view->dropGuests({ guest }, seatPoint(m_table, 3)));
    QVERIFY(m_shell->checkpoints.isEmpty());
    QVERIFY(!m_doc->needsSaving());
    QVERIFY(m_view->graphicsScene()->seatItem(m_table, 3)->isSelected());
}

void tst_GuestDrop::dragListStartsAtThePressedSeat()
{
    const QList<MNGuest *> guests = newGuests(3);
    m_doc->assignGuest(guests.at(0), m_table, 1, false, true);
    m_doc->assignGuest(guests.at(1), m_table, 5, false, true);
    m_doc->assignGuest(guests.at(2), m_table, 6, false, true);
    MNGraphicsScene *scene = m_view->graphicsScene();
    for (int seat : { 1, 5, 6 })
        scene->seatItem(m_table, seat)->setSelected(true);
    // The order runs upwards from the pressed seat and wraps: 5, 6, then 1. As dropGuests fills
    // seats in list order, the guest under the mouse lands on the target seat.
    QCOMPARE(m_view->guestsToDrag(seatPoint(m_table, 5), Qt::NoModifier),
             QList<MNGuest *>({ guests.at(1), guests.at(2), guests.at(0) }));
}

void tst_GuestDrop::previewSelectsTheSeatsToFill()
{
    MNGuest *locked =
            MNPlanBuilder(*m_doc).guest(QStringLiteral("L"), QStringLiteral("X")).locked().add();
    m_doc->assignGuest(locked, m_table, 6, false, true);
    MNGraphicsScene *scene = m_view->graphicsScene();
    // Same layout as the drop row with a locked seat 6. Preview and drop must agree on the seats,
    // though the preview gets only a number of guests.
    QVERIFY(m_view->previewGuestDrop(3, seatPoint(m_table, 5)));
    QList<int> selected;
    for (MNSeatGraphicsItem *seat : scene->seatItems()) {
        if (seat->isSelected())
            selected << seat->seatIndex();
    }
    // Sorted so that the check does not depend on the order of seatItems(); the seats would be
    // filled as 5, 7, 0.
    std::sort(selected.begin(), selected.end());
    QCOMPARE(selected, QList<int>({ 0, 5, 7 }));
    // The locked guest's seat refuses, shown selected on its own.
    QVERIFY(!m_view->previewGuestDrop(1, seatPoint(m_table, 6)));
    // A count of one also shows that the three seats of the earlier preview were deselected.
    QCOMPARE(scene->selectedItems().size(), 1);
}

MN_TEST_MAIN(tst_GuestDrop)
#include "tst_guestdrop.moc"
