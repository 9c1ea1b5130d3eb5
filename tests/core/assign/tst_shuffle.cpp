// Shuffling guests round their own tables: targets, the order of the moves
// and the refusal of locked guests.
#include "mnassigntestplan.h"
#include "mnshuffle.h"
#include "mntestsupport.h"
#include "mntestmain.h"

#include <QTest>

// Works out shuffle moves for chosen guests, applies them to a small plan and compares the seats
// that result. shuffleMoves() returns a list of target seats, which seatGuests() then carries out
// in one call, so the tests can look at the moves before the plan changes. Most cases are rows of
// one table-driven test; the others cover two tables at once, guests without a seat, and the count
// and message for locked guests.
class TestShuffle : public QObject
{
    Q_OBJECT
private slots:
    void shuffleOneTable_data();
    void shuffleOneTable();
    void guestsStayOnTheirOwnTables();
    void unseatedGuestsAreIgnored();
    void lockedGuestsRefusal();

private:
    MNTestSettings m_settings;
};

void TestShuffle::shuffleOneTable_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("locked");
    QTest::addColumn<int>("steps");
    QTest::addColumn<bool>("clockwise");
    QTest::addColumn<QString>("expected");

    // Clockwise means towards higher seat numbers, wrapping at the end: H goes from seat 7 to seat
    // 0.
    QTest::newRow("all one clockwise") << "ABCDEFGH"
                                       << "ABCDEFGH"
                                       << "" << 1 << true << "HABCDEFG";
    QTest::newRow("all one anti-clockwise") << "ABCDEFGH"
                                            << "ABCDEFGH"
                                            << "" << 1 << false << "BCDEFGHA";
    // A takes seat 1 and B takes seat 2, which displaces C; the one seat left empty is 0, so C
    // goes there although not selected.
    QTest::newRow("two, the displaced fills in") << "ABCDEFGH"
                                                 << "AB"
                                                 << "" << 1 << true << "CABDEFGH";
    QTest::newRow("listed in reverse order") << "ABCDEFGH"
                                             << "BA"
                                             << "" << 1 << true << "CABDEFGH";
    // Seat 3 is locked and not counted as a step, so one step takes C from seat 2 to seat 4, and E
    // moves into seat 2.
    QTest::newRow("past a locked seat") << "ABCDEFGH"
                                        << "C"
                                        << "D" << 1 << true << "ABEDCFGH";
    QTest::newRow("anti-clockwise past a locked seat") << "ABCDEFGH"
                                                       << "E"
                                                       << "D" << 1 << false << "ABEDCFGH";
    // Counting back wraps below zero: 1 - 3 = -2, which is seat 4 of six.
    QTest::newRow("empty table, three back") << "-A----"
                                             << "A"
                                             << "" << 3 << false << "----A-";
    QTest::newRow("a whole round") << "ABCDEFGH"
                                   << "ABCDEFGH"
                                   << "" << 8 << true << "ABCDEFGH";
    // Nine steps on eight seats come to one step: A moves to seat 1 and B fills seat 0.
    QTest::newRow("a round and one more") << "ABCDEFGH"
                                          << "A"
                                          << "" << 9 << true << "BACDEFGH";
    // Locked seats do not count towards a round. With C and E locked, seats 0, 1, 3 and 5 remain,
    // so four steps bring A back to seat 0.
    QTest::newRow("whole round past locked seats") << "ABCDEF"
                                                   << "A"
                                                   << "CE" << 4 << true << "ABCDEF";
    QTest::newRow("no steps") << "ABCD"
                              << "AB"
                              << "" << 0 << true << "ABCD";
}

void TestShuffle::shuffleOneTable()
{
    QFETCH(QString, layout);
    QFETCH(QString, selected);
    QFETCH(QString, locked);
    QFETCH(int, steps);
    QFETCH(bool, clockwise);
    QFETCH(QString, expected);

    MNDocument doc;
    // The table has as many seats as the layout has characters, dashes included, so the
    // wrap-around follows from the row's text.
    MNTable *table = addRoundTable(doc, int(layout.size()), QPointF(500, 500));
    seatLayout(doc, table, layout);
    for (const QChar c : locked)
        guestNamed(doc, QString(c))->setLocked(true);
    QList<MNGuest *> guests;
    for (const QChar c : selected)
        guests << guestNamed(doc, QString(c));

    const QList<GuestTableSeat> moves = shuffleMoves(doc, guests, steps, clockwise);
    // Displaced guests are in this list too, so the check covers guests who were not selected: no
    // locked guest is moved and nobody changes tables.
    for (const GuestTableSeat &move : moves) {
        QVERIFY(!move.guest->isLocked());
        QVERIFY(move.table == table);
    }
    doc.seatGuests(moves, true, false);
    QCOMPARE(layoutOf(table), expected);
    // A shuffle that ends where it began must return no moves at all, not moves of guests onto
    // their own seats.
    if (expected == layout)
        QVERIFY(moves.isEmpty());
}

void TestShuffle::guestsStayOnTheirOwnTables()
{
    MNDocument doc;
    MNTable *first = addRoundTable(doc, 4, QPointF(500, 500));
    MNTable *second = addRoundTable(doc, 4, QPointF(1500, 500));
    seatLayout(doc, first, QStringLiteral("AB--"));
    seatLayout(doc, second, QStringLiteral("C-D-"));
    const QList<MNGuest *> guests = { guestNamed(doc, QStringLiteral("A")),
                                      guestNamed(doc, QStringLiteral("C")),
                                      guestNamed(doc, QStringLiteral("D")) };
    // Steps are counted round each guest's own table. A goes from seat 0 to 3; at the second table
    // C goes from 0 to 3 and D from 2 to 5, which wraps to seat 1.
    doc.seatGuests(shuffleMoves(doc, guests, 3, true), true, false);
    QCOMPARE(layoutOf(first), QStringLiteral("-B-A"));
    QCOMPARE(layoutOf(second), QStringLiteral("-D-C"));
}

void TestShuffle::unseatedGuestsAreIgnored()
{
    MNDocument doc;
    MNTable *table = addRoundTable(doc, 4, QPointF(500, 500));
    seatLayout(doc, table, QStringLiteral("AB--"));
    MNGuest *unseated = addNamedGuest(doc, QStringLiteral("Z"));
    const QList<GuestTableSeat> moves =
            shuffleMoves(doc, { unseated, guestNamed(doc, QStringLiteral("B")) }, 1, true);
    // Z has no seat to start from and yields no move, but does not stop B from moving from seat 1
    // to seat 2.
    QCOMPARE(moves.size(), 1);
    QCOMPARE(moves.first().seat, 2);
}

void TestShuffle::lockedGuestsRefusal()
{
    MNDocument doc;
    MNGuest *a = addNamedGuest(doc, QStringLiteral("A"));
    MNGuest *b = addNamedGuest(doc, QStringLiteral("B"), false, MNGuest::RsvpAccepted, true);
    MNGuest *c = addNamedGuest(doc, QStringLiteral("C"), false, MNGuest::RsvpAccepted, true);
    QCOMPARE(lockedGuestCount({ a }), 0);
    // Counts the locked guests in the selection, not the whole selection.
    QCOMPARE(lockedGuestCount({ a, b }), 1);
    QCOMPARE(lockedGuestCount({ a, b, c }), 2);
    // The leading :: is needed because this test has the same name as the function it calls and
    // would hide it. Counts of 1 and 2 cover the singular and plural wording.
    QCOMPARE(::lockedGuestsRefusal(1),
             QStringLiteral("1 selected guest is locked. Locked guests cannot be shuffled."));
    QCOMPARE(::lockedGuestsRefusal(2),
             QStringLiteral("2 selected guests are locked. Locked guests cannot be shuffled."));
}

MN_TEST_GUILESS_MAIN(TestShuffle)
#include "tst_shuffle.moc"
