/*
 * Checks the seating queries: which seats to offer, how many are free or locked, which guests and
 * tables are listed and in what order, and which seated pairs share a proximity level. Most tests
 * build a small plan in an MNFakeSeating, seat guests with setOccupant and compare the answers
 * with lists worked out by hand; the tests whose names start with "document" put their questions
 * to a real MNDocument instead. Data-driven tests take their rows from the slot with the same name
 * plus "_data". Settings are set up anew around each run, so the tests share no plan and can run
 * in any order.
 */
#include "mndocument.h"
#include "mnfakeseating.h"
#include "mnfloorplanobjects.h"
#include "mnplanbuilder.h"
#include "mnplanfixture.h"
#include "mnseating.h"
#include "mnsystem.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QtTest>

#include <memory>

namespace {

// Tables whose location plays no part in a test are all stacked on this one point. Tests about
// distance pass their own positions instead.
const QPointF HereSeat(1000, 1000);

// Looks up the seat of each guest, in the order of the guests passed in, so a comparison shows who
// sits where and not just which seats are taken. A guest who has no seat, or sits at another
// table, gives -1.
QList<int> seatsOf(const MNSeating &seating, MNTable *table, const QList<MNGuest *> &guests)
{
    QList<int> seats;
    for (MNGuest *guest : guests) {
        // Both results start afresh for each guest, so a lookup that finds nothing can't reuse the
        // seat of the guest before. The table is compared only after findGuest has succeeded.
        int seat = -1;
        MNTable *at = nullptr;
        seats.append(seating.findGuest(guest, &at, &seat) && at == table ? seat : -1);
    }
    return seats;
}

// Keeps the order of the list, so comparing the names also checks the order. The one caller passes
// unassigned guests.
QStringList seatedFirstNames(const QList<MNGuest *> &guests)
{
    QStringList names;
    for (const MNGuest *guest : guests)
        names.append(guest->firstName());
    return names;
}

QStringList tableNames(const QList<MNTable *> &tables)
{
    QStringList names;
    for (const MNTable *table : tables)
        names.append(table->name());
    return names;
}

// Adds a table with six seats to a real document. Callers rely on the returned pointer to compare
// results by identity, since names may differ only in case or spaces.
MNTable *addDocTable(MNDocument &doc, const QString &name, const QPointF &position,
                     int shape = MNTable::Circular)
{
    return MNPlanBuilder(doc).table(name, 6).shape(shape).at(position).add();
}

} // namespace

// Qt Test runs each private slot as a test, except init, cleanup and the "_data" slots. For a
// data-driven test, init and cleanup run around every row, not once for the whole slot.
class tst_SeatingQueries : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_settings = std::make_unique<MNTestSettings>(); }
    // Destroys the settings before the next init creates new ones. Without this the assignment in
    // init would build the new object while the old one was still alive.
    void cleanup() { m_settings.reset(); }

    void seatsForPlacing_data();
    void seatsForPlacing();
    void packGuestsIntoSeats_data();
    void packGuestsIntoSeats();
    void seatCounts();
    void sectionCounts();
    void lockedSeats();
    void guestLists();
    void unassignedGuests_data();
    void unassignedGuests();
    void guestsAtTable();
    void filteredTablesAndNeighbours();
    void shuffledAndFillOrder();
    void walkOrder_data();
    void walkOrder();
    void seatedPairsWithProximity();
    void customFieldPairsMatchEveryPair();
    void indexLookups();
    void documentNearbyTables();
    void documentFindTableByName_data();
    void documentFindTableByName();
    void documentTableLookups();
    void documentCustomFieldProximityFlag();
    void documentQueries();

private:
    std::unique_ptr<MNTestSettings> m_settings;
};

// Rows for a round table with eight seats, numbered 0 to 7. A start of -1 leaves the choice of the
// first seat to the function. The expected lists are in the order in which the seats are handed
// out, which isn't always ascending.
void tst_SeatingQueries::seatsForPlacing_data()
{
    QTest::addColumn<QList<int>>("occupied");
    QTest::addColumn<QList<int>>("locked");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("expected");
    // With 1, 2 and 6 taken the free runs are 3-4-5 and 7-0. Only the first holds three guests.
    QTest::newRow("longest gap") << QList<int> { 1, 2, 6 } << QList<int> {} << 3 << -1
                                 << QList<int> { 3, 4, 5 };
    // The free run goes 6, 7, 0, 1, 2 because seat 7 is followed by seat 0. Four guests take the
    // first four of it, so the result wraps past the end.
    QTest::newRow("gap round the end")
            << QList<int> { 3, 4, 5 } << QList<int> {} << 4 << -1 << QList<int> { 6, 7, 0, 1 };
    // Seats 1-3 and 5-7 are equally long runs. The tie goes to the one with the lower seat number.
    QTest::newRow("equal gaps: the lower")
            << QList<int> { 0, 4 } << QList<int> {} << 2 << -1 << QList<int> { 1, 2 };
    // An occupied seat may still be offered as long as its guest isn't locked, so a full table
    // gives seats from 0 upwards and not an empty list.
    QTest::newRow("all taken, none locked") << QList<int> { 0, 1, 2, 3, 4, 5, 6, 7 }
                                            << QList<int> {} << 3 << -1 << QList<int> { 0, 1, 2 };
    // With an explicit start, seat 0 is passed over because its guest is locked, while seat 1 is
    // used although somebody unlocked sits there.
    QTest::newRow("locked seat skipped")
            << QList<int> { 0, 1 } << QList<int> { 0 } << 3 << 0 << QList<int> { 1, 2, 3 };
    // Only seat 7 (free) and seat 6 (taken, not locked) can be used, so four requested seats give
    // two. The free seat comes before the taken one, and callers must cope with a list shorter
    // than the count.
    QTest::newRow("more than there are")
            << QList<int> { 0, 1, 2, 3, 4, 5, 6 } << QList<int> { 0, 1, 2, 3, 4, 5 } << 4 << -1
            << QList<int> { 7, 6 };
    // Eight seats end at index 7, so a start of 8 gives no seats at all instead of wrapping to 0.
    QTest::newRow("start beyond the table")
            << QList<int> {} << QList<int> {} << 2 << 8 << QList<int> {};
    QTest::newRow("nothing asked") << QList<int> {} << QList<int> {} << 0 << -1 << QList<int> {};
}

void tst_SeatingQueries::seatsForPlacing()
{
    QFETCH(QList<int>, occupied);
    QFETCH(QList<int>, locked);
    QFETCH(int, count);
    QFETCH(int, start);
    QFETCH(QList<int>, expected);

    MNFakeSeating seating;
    MNTable *table = seating.addTable(MNTable::Circular, 8, HereSeat);
    for (int seat : occupied) {
        MNGuest *guest = seating.addGuest(QString::number(seat));
        // The lock belongs to the guest, not the seat. A seat number in the locked column
        // therefore has an effect only if it is in the occupied column too.
        guest->setLocked(locked.contains(seat));
        seating.setOccupant(table, seat, guest);
    }
    QCOMPARE(seating.seatsForPlacing(table, count, start), expected);
    QVERIFY(seating.seatsForPlacing(nullptr, count, start).isEmpty());
}

// Rows for a table with six seats. The seats column lists the guests' starting seats, and expected
// lists the same guests' seats afterwards, position by position. The moved column is the return
// value.
void tst_SeatingQueries::packGuestsIntoSeats_data()
{
    QTest::addColumn<QList<int>>("seats");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QList<int>>("expected");
    QTest::addColumn<bool>("moved");
    // The guests on 0, 3 and 5 must fit into seats 0 to 2, which leaves no gaps.
    QTest::newRow("limit 3") << QList<int> { 0, 3, 5 } << 3 << QList<int> { 0, 1, 2 } << true;
    // Seats 0 to 3 are allowed, one more than needed. The guest on 3 goes to 1 and the guest on 5
    // goes to 3, so seat 2 stays empty and the order round the table is kept.
    QTest::newRow("limit 4") << QList<int> { 0, 3, 5 } << 4 << QList<int> { 0, 1, 3 } << true;
    // Everybody is already within the limit, so nothing moves and the result is false.
    QTest::newRow("packed") << QList<int> { 0, 1, 2 } << 3 << QList<int> { 0, 1, 2 } << false;
    // Four guests can't fit into one seat. They are packed into the first four seats, so nobody
    // loses a seat through a limit that is too low.
    QTest::newRow("limit below the guests")
            << QList<int> { 0, 2, 4, 5 } << 1 << QList<int> { 0, 1, 2, 3 } << true;
    QTest::newRow("nobody") << QList<int> {} << 2 << QList<int> {} << false;
}

void tst_SeatingQueries::packGuestsIntoSeats()
{
    QFETCH(QList<int>, seats);
    QFETCH(int, limit);
    QFETCH(QList<int>, expected);
    QFETCH(bool, moved);

    MNFakeSeating seating;
    MNTable *table = seating.addTable(MNTable::Circular, 6, HereSeat);
    QList<MNGuest *> guests;
    for (int seat : seats) {
        guests.append(seating.addGuest(QString::number(seat)));
        seating.setOccupant(table, seat, guests.constLast());
    }
    // This call changes the seating, so it has to come before the seats are read back below.
    QCOMPARE(seating.packGuestsIntoSeats(table, limit), moved);
    // Same guests, same order round the table.
    QCOMPARE(seatsOf(seating, table, guests), expected);
}

// Guests on seats 0, 2 and 4 of eight give three taken and five free seats, with seat 1 the first
// gap. The second table has no seats, which checks that such a table adds nothing to the totals
// and has no first empty seat.
void tst_SeatingQueries::seatCounts()
{
    MNFakeSeating seating;
    MNTable *table = seating.addTable(MNTable::Circular, 8, HereSeat);
    MNTable *empty = seating.addTable(MNTable::Circular, 0, HereSeat);
    const QList<int> rsvps = { MNGuest::RsvpArrived, MNGuest::RsvpAccepted, MNGuest::RsvpArrived };
    for (int i = 0; i < rsvps.size(); ++i) {
        // Every second seat is used, so that the first empty seat lies between guests and not
        // after the last one.
        seating.setOccupant(table, i * 2,
                            seating.addGuest(QString::number(i), QStringLiteral("G"), 0, false,
                                             false, rsvps.at(i)));
    }
    QCOMPARE(seating.occupiedSeatCount(table), 3);
    QCOMPARE(seating.freeSeatCount(table), 5);
    QCOMPARE(seating.arrivedGuestCount(table), 2);
    QCOMPARE(seating.notArrivedGuestCount(table), 1);
    QCOMPARE(seating.firstEmptySeat(table), 1);
    QCOMPARE(seating.totalFreeSeatCount(), 5);
    QCOMPARE(seating.occupiedSeatCount(empty), 0);
    QCOMPARE(seating.freeSeatCount(empty), 0);
    QCOMPARE(seating.firstEmptySeat(empty), -1);
    QCOMPARE(seating.occupiedSeatCount(nullptr), 0);

    // Fills only the gaps, leaving the three guests where they are. A full table then answers -1,
    // just like a table without seats.
    for (int seat = 0; seat < 8; ++seat) {
        if (!seating.guestAtSeat(table, seat))
            seating.setOccupant(table, seat, seating.addGuest(QStringLiteral("Filler")));
    }
    QCOMPARE(seating.firstEmptySeat(table), -1);
    QCOMPARE(seating.totalFreeSeatCount(), 0);
}

// Counts can be asked for one section of a table or for the whole table. One guest in section 1
// must lower the free seats of that section and of the table by one, but leave section 0
// untouched.
void tst_SeatingQueries::sectionCounts()
{
    // The value is rounded to float and then widened, so it differs slightly from the double
    // literal 0.87.
    const double chair = double(0.87f);
    QList<MNSection> sections;
    sections.append(MNSection(QStringLiteral("Top"), 4, 0, 0, true, 4 * chair, chair, false));
    sections.append(MNSection(QStringLiteral("1"), 1, 2, 2, true, chair, 2 * chair, false));
    sections.append(MNSection(QStringLiteral("2"), 1, 3, 3, true, chair, 3 * chair, false));
    MNFakeSeating seating;
    // The seat count passed in is 0; the seats come from the sections.
    MNTable *table = seating.addTable(MNTable::EShaped, 0, HereSeat, 0, 0, 0, false, sections);
    QVERIFY(table->hasSections());

    int first = 0;
    int last = 0;
    // Gives the first and last seat of section 1 as numbers within the whole table. Both ends
    // belong to the section, which is why the size below is last - first + 1.
    table->seatRange(1, first, last);
    // At least two seats are needed, so that the section still has a free one after Ann sits down.
    QVERIFY(last > first);
    seating.setOccupant(table, first, seating.addGuest(QStringLiteral("Ann")));
    const int sectionSeats = last - first + 1;
    QCOMPARE(seating.occupiedSeatCount(table, 1), 1);
    QCOMPARE(seating.freeSeatCount(table, 1), sectionSeats - 1);
    QCOMPARE(seating.occupiedSeatCount(table, 0), 0);
    QCOMPARE(seating.freeSeatCount(table, 0), sections.first().seatCount());
    QCOMPARE(seating.freeSeatCount(table), table->seatCount() - 1);
}

// Follows one table with four seats from empty, to one locked guest, to one locked and one
// unlocked guest.
void tst_SeatingQueries::lockedSeats()
{
    MNFakeSeating seating;
    MNTable *table = seating.addTable(MNTable::Circular, 4, HereSeat);
    // A table without guests doesn't count as fully locked, although no unlocked guest sits there.
    QVERIFY(!seating.allGuestsAtTableLocked(table));
    QVERIFY(!seating.tableHasLockedGuest(table));
    // Empty seats count as unlocked, so an empty table gives all four.
    QCOMPARE(seating.unlockedSeatCount(table), 4);

    MNGuest *locked = seating.addGuest(QStringLiteral("Locked"));
    locked->setLocked(true);
    seating.setOccupant(table, 1, locked);
    QVERIFY(seating.isSeatLocked(table, 1));
    QVERIFY(!seating.isSeatLocked(table, 0));
    QVERIFY(seating.tableHasLockedGuest(table));
    // Only guests are looked at, not seats: one locked guest is enough here even though three
    // seats are empty.
    QVERIFY(seating.allGuestsAtTableLocked(table));
    QCOMPARE(seating.unlockedSeatCount(table), 3);

    seating.setOccupant(table, 2, seating.addGuest(QStringLiteral("Free")));
    QVERIFY(!seating.allGuestsAtTableLocked(table));
    // The unlocked guest on seat 2 changes nothing in this count. It is four seats less the one
    // held by a locked guest, not the number of free seats, which is now two.
    QCOMPARE(seating.unlockedSeatCount(table), 3);
    QCOMPARE(seating.totalUnlockedSeatCount(), 3);
}

// The guests are seated out of order (5, 1, 3) so that lists in plan order and lists in seat order
// come out different.
void tst_SeatingQueries::guestLists()
{
    MNFakeSeating seating;
    MNTable *table = seating.addTable(MNTable::Circular, 8, HereSeat);
    MNGuest *ann = seating.addGuest(QStringLiteral("Ann"));
    MNGuest *bob = seating.addGuest(QStringLiteral("Bob"), QStringLiteral("G"), 0, true);
    // Carl is locked, so he is missing from the movable lists but still counts as assigned.
    MNGuest *carl = seating.addGuest(QStringLiteral("Carl"), QStringLiteral("G"), 0, false, true);
    // Dora is a VIP who declined. She must stay out of the movable lists even when only VIPs are
    // asked for.
    MNGuest *dora = seating.addGuest(QStringLiteral("Dora"), QStringLiteral("G"), 0, true, false,
                                     MNGuest::RsvpDeclined);
    MNGuest *eve = seating.addGuest(QStringLiteral("Eve"), QStringLiteral("G"), 0, true);
    seating.setOccupant(table, 5, bob);
    seating.setOccupant(table, 1, eve);
    seating.setOccupant(table, 3, carl);

    // Movable guests needn't have a seat: Ann is unassigned and still listed. The order is that in
    // which the guests were added.
    QCOMPARE(seating.movableGuests(false), (QList<MNGuest *> { ann, bob, eve }));
    QCOMPARE(seating.movableGuests(true), (QList<MNGuest *> { bob, eve }));
    QCOMPARE(seating.movableGuestCount(false), 3);
    // For a single table the order is by seat, so Eve on seat 1 comes before Bob on seat 5.
    QCOMPARE(seating.movableGuestsAtTable(table, false), (QList<MNGuest *> { eve, bob }));
    QCOMPARE(seating.movableGuestCountAtTable(table, true), 2);
    // Here the order is that of the guest list again, not that of the seats.
    QCOMPARE(seating.assignedGuests(), (QList<MNGuest *> { bob, carl, eve }));
    QCOMPARE(seating.assignedGuestCount(), 3);
    QCOMPARE(seating.unlockedAssignedGuestCount(), 2);
    Q_UNUSED(dora);

    MNGroup *group = seating.addGroup(QStringLiteral("Family"));
    seating.setGroup(ann, group);
    seating.setGroup(bob, group);
    // Members are counted from 0, so Bob is the second. An index past the end, a negative index
    // and a null group all give null.
    QCOMPARE(seating.memberOfGroup(group, 1), bob);
    QCOMPARE(seating.memberOfGroup(group, 2), nullptr);
    QCOMPARE(seating.memberOfGroup(group, -1), nullptr);
    QCOMPARE(seating.memberOfGroup(nullptr, 0), nullptr);
}

// The first two flags let in guests who are otherwise left out; the third narrows the list. The
// guest named "Seated" appears in no row, since no flag brings back somebody who has a seat.
void tst_SeatingQueries::unassignedGuests_data()
{
    QTest::addColumn<bool>("includeLocked");
    QTest::addColumn<bool>("includeRsvpBarred");
    QTest::addColumn<bool>("vipOnly");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("free only") << false << false << false << QStringList { "Ann", "Vip" };
    QTest::newRow("with locked") << true << false << false
                                 << QStringList { "Ann", "Locked", "Vip" };
    QTest::newRow("with declined")
            << false << true << false << QStringList { "Ann", "Declined", "Vip" };
    QTest::newRow("everybody") << true << true << false
                               << QStringList { "Ann", "Locked", "Declined", "Vip" };
    // The VIP filter applies on top of the other two flags, so letting everybody in still leaves
    // one guest.
    QTest::newRow("VIPs") << true << true << true << QStringList { "Vip" };
}

void tst_SeatingQueries::unassignedGuests()
{
    QFETCH(bool, includeLocked);
    QFETCH(bool, includeRsvpBarred);
    QFETCH(bool, vipOnly);
    QFETCH(QStringList, expected);

    MNFakeSeating seating;
    MNTable *table = seating.addTable(MNTable::Circular, 8, HereSeat);
    seating.addGuest(QStringLiteral("Ann"));
    seating.addGuest(QStringLiteral("Locked"), QStringLiteral("G"), 0, false, true);
    seating.setOccupant(table, 0, seating.addGuest(QStringLiteral("Seated")));
    seating.addGuest(QStringLiteral("Declined"), QStringLiteral("G"), 0, false, false,
                     MNGuest::RsvpDeclined);
    seating.addGuest(QStringLiteral("Vip"), QStringLiteral("G"), 0, true);
    QCOMPARE(seatedFirstNames(seating.unassignedGuests(includeLocked, includeRsvpBarred, vipOnly)),
             expected);
}

// The second argument picks the sort order, from 0 to 3. The seats, seat labels and last names are
// chosen so that sorting by label or by name gives a different result from sorting by seat number.
void tst_SeatingQueries::guestsAtTable()
{
    MNFakeSeating seating;
    MNTable *table = seating.addTable(MNTable::Circular, 4, HereSeat);
    table->setUsesCustomSeatNumbers(true);
    // The labels belong to seats 0 to 3 in turn. Seat 2, labelled D, stays empty.
    table->setCustomSeatNumbers(
            { QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("D"), QStringLiteral("B") });
    MNGuest *zed = seating.addGuest(QStringLiteral("Zed"), QStringLiteral("Adams"));
    MNGuest *amy = seating.addGuest(QStringLiteral("Amy"), QStringLiteral("Young"), 0, true);
    MNGuest *bea = seating.addGuest(QStringLiteral("Bea"), QStringLiteral("Brown"));
    seating.setOccupant(table, 0, amy);
    seating.setOccupant(table, 1, zed);
    seating.setOccupant(table, 3, bea);

    // Order 3 goes by seat number: 0, 1, 3.
    QCOMPARE(seating.guestsAtTable(table, 3), (QList<MNGuest *> { amy, zed, bea }));
    // Seat labels A (1), B (3), C (0).
    QCOMPARE(seating.guestsAtTable(table, 0), (QList<MNGuest *> { zed, bea, amy }));
    // "Last, First".
    QCOMPARE(seating.guestsAtTable(table, 1), (QList<MNGuest *> { zed, bea, amy }));
    // For these guests the result is the same as by seat number. It also puts Amy, the only VIP,
    // first.
    QCOMPARE(seating.guestsAtTable(table, 2), (QList<MNGuest *> { amy, zed, bea }));
    // An unknown sort order gives an empty list, not an unsorted one.
    QVERIFY(seating.guestsAtTable(table, 4).isEmpty());
    QVERIFY(seating.guestsAtTable(table, -1).isEmpty());
    QVERIFY(seating.guestsAtTable(nullptr, 3).isEmpty());
}

// The three tables are one with guests, one without seats and one with seats but no guests, so
// each filter flag removes a different set.
void tst_SeatingQueries::filteredTablesAndNeighbours()
{
    MNFakeSeating seating;
    MNTable *round = seating.addTable(MNTable::Circular, 8, HereSeat);
    MNTable *noSeats = seating.addTable(MNTable::Circular, 0, HereSeat);
    MNTable *empty = seating.addTable(MNTable::Circular, 6, HereSeat);
    MNGuest *ann = seating.addGuest(QStringLiteral("Ann"));
    MNGuest *bob = seating.addGuest(QStringLiteral("Bob"));
    MNGuest *carl = seating.addGuest(QStringLiteral("Carl"));
    MNGuest *dora = seating.addGuest(QStringLiteral("Dora"));
    seating.setOccupant(round, 0, ann);
    seating.setOccupant(round, 7, bob);
    seating.setOccupant(round, 4, carl);

    QCOMPARE(seating.filteredTables(false, false), (QList<MNTable *> { round, noSeats, empty }));
    // The first flag drops the table that has no seats; the empty table with six seats stays.
    QCOMPARE(seating.filteredTables(true, false), (QList<MNTable *> { round, empty }));
    // The second flag keeps only tables where somebody sits.
    QCOMPARE(seating.filteredTables(false, true), (QList<MNTable *> { round }));
    QVERIFY(!seating.hasVipTable());
    empty->setVipTable(true);
    QVERIFY(seating.hasVipTable());

    // Seats 0 and 7 touch because the table is round and has eight seats. The reverse call checks
    // that the order of the guests doesn't matter.
    QVERIFY(seating.areNextToEachOther(ann, bob));
    QVERIFY(seating.areNextToEachOther(bob, ann));
    QVERIFY(!seating.areNextToEachOther(ann, carl));
    QVERIFY(!seating.areNextToEachOther(ann, dora));
    seating.setOccupant(empty, 1, dora);
    // Dora now has seat 1 and Ann seat 0, but at different tables, so adjacent seat numbers alone
    // aren't enough.
    QVERIFY(!seating.areNextToEachOther(ann, dora));
}

void tst_SeatingQueries::shuffledAndFillOrder()
{
    MNFakeSeating seating;
    QList<MNTable *> tables;
    for (int i = 0; i < 6; ++i)
        tables.append(seating.addTable(MNTable::Circular, 4, HereSeat));

    seedRandom(7);
    // Passes eight entries of which two are repeats. Seeding again with the same number before the
    // second call must give the same order.
    const QList<MNTable *> once = seating.shuffled(tables + tables.mid(0, 2));
    seedRandom(7);
    const QList<MNTable *> again = seating.shuffled(tables + tables.mid(0, 2));
    QCOMPARE(once, again);
    // Each table once, duplicates dropped.
    QCOMPARE(QSet<MNTable *>(once.cbegin(), once.cend()),
             QSet<MNTable *>(tables.cbegin(), tables.cend()));
    // The sets above would hide a repeated table, so the size has to be checked separately.
    QCOMPARE(once.size(), tables.size());
    QVERIFY(seating.shuffled({}).isEmpty());

    // Ranks: VIP and locked first, then VIP, then locked, then the rest.
    tables.at(4)->setVipTable(true);
    tables.at(2)->setVipTable(true);
    MNGuest *locked = seating.addGuest(QStringLiteral("Locked"));
    locked->setLocked(true);
    seating.setOccupant(tables.at(2), 0, locked);
    MNGuest *locked2 = seating.addGuest(QStringLiteral("Locked2"));
    locked2->setLocked(true);
    seating.setOccupant(tables.at(5), 0, locked2);

    // Table 2 is VIP and has a locked guest, table 4 is only VIP and table 5 only has a locked
    // guest. Each has a rank of its own, so their places are certain; the order of the other three
    // isn't checked.
    const QList<MNTable *> order = seating.tablesInFillOrder(true, true);
    QCOMPARE(order.size(), 6);
    QCOMPARE(order.at(0), tables.at(2));
    QCOMPARE(order.at(1), tables.at(4));
    QCOMPARE(order.at(2), tables.at(5));
    // Without the locked flag tables 2 and 4 rank equally. Which of them comes first isn't fixed,
    // so the first two are compared as a set.
    const QList<MNTable *> vipOnly = seating.tablesInFillOrder(true, false);
    QCOMPARE(QSet<MNTable *>(vipOnly.cbegin(), vipOnly.cbegin() + 2),
             (QSet<MNTable *> { tables.at(2), tables.at(4) }));
    QCOMPARE(seating.tablesInFillOrder(false, false).size(), 6);
}

// The flag decides which of tables 2 and 3 is VIP and which has the locked guest. As both are 300
// from table 1, the one that ranks higher in the fill order is expected next.
void tst_SeatingQueries::walkOrder_data()
{
    QTest::addColumn<bool>("lockedOnSecond");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("B met first") << false
                                 << QStringList { "Table 1", "Table 2", "Table 3", "Table 4" };
    QTest::newRow("C met first") << true
                                 << QStringList { "Table 1", "Table 3", "Table 2", "Table 4" };
}

void tst_SeatingQueries::walkOrder()
{
    QFETCH(bool, lockedOnSecond);
    QFETCH(QStringList, expected);

    // Table 1 is VIP with a locked guest and comes first; tables 2 and 3 are
    // at the same distance from it, and table 4 lies next to table 2.
    MNFakeSeating seating;
    MNTable *a = seating.addTable(MNTable::Circular, 4, QPointF(0, 0), 0, 0, 0, true);
    MNTable *b = seating.addTable(MNTable::Circular, 4, QPointF(300, 0));
    MNTable *c = seating.addTable(MNTable::Circular, 4, QPointF(0, 300));
    // This table is at least 2700 from each of the others, while tables 2 and 3 are only about 424
    // apart. It therefore comes last in both rows.
    seating.addTable(MNTable::Circular, 4, QPointF(300, 3000));
    MNGuest *lockedA = seating.addGuest(QStringLiteral("A"));
    lockedA->setLocked(true);
    seating.setOccupant(a, 0, lockedA);
    // Rank 2 (VIP) for one and 1 (locked) for the other fixes which is met first.
    MNTable *vip = lockedOnSecond ? c : b;
    MNTable *withLocked = lockedOnSecond ? b : c;
    vip->setVipTable(true);
    MNGuest *lockedOther = seating.addGuest(QStringLiteral("L"));
    lockedOther->setLocked(true);
    seating.setOccupant(withLocked, 0, lockedOther);

    QCOMPARE(tableNames(seating.tablesInWalkOrder()), expected);
    QVERIFY(MNFakeSeating().tablesInWalkOrder().isEmpty());
}

// Ann, Bob, Carl and Dora sit on seats 0 to 3. The arguments are the level, whether custom fields
// count, whether to restrict the result, and the guests to restrict it to.
void tst_SeatingQueries::seatedPairsWithProximity()
{
    MNFakeSeating seating;
    MNTable *table = seating.addTable(MNTable::Circular, 8, HereSeat);
    MNGuest *ann = seating.addGuest(QStringLiteral("Ann"));
    MNGuest *bob = seating.addGuest(QStringLiteral("Bob"));
    MNGuest *carl = seating.addGuest(QStringLiteral("Carl"));
    MNGuest *dora = seating.addGuest(QStringLiteral("Dora"));
    MNGuest *eve = seating.addGuest(QStringLiteral("Eve"));
    seating.setOccupant(table, 0, ann);
    seating.setOccupant(table, 1, bob);
    seating.setOccupant(table, 2, carl);
    seating.setOccupant(table, 3, dora);
    seating.setProximity(ann, bob, 0);
    seating.setProximity(carl, dora, 0);
    // This pair has the level asked for below, but must be left out because only pairs where both
    // have a seat count.
    seating.setProximity(ann, eve, 0); // Eve has no seat
    seating.setProximity(bob, carl, 4);

    const QSet<MNGuestPair> nextTo = seating.seatedPairsWithProximity(0, false, false, {});
    QCOMPARE(
            nextTo,
            (QSet<MNGuestPair> { MNFakeSeating::pair(ann, bob), MNFakeSeating::pair(carl, dora) }));
    // A pair is kept when at least one of its guests is in the set: Carl isn't, but his pair with
    // Dora is.
    QCOMPARE(seating.seatedPairsWithProximity(0, false, true, { dora }),
             (QSet<MNGuestPair> { MNFakeSeating::pair(carl, dora) }));
    // Asks for another level, so only Bob and Carl match. There are no custom fields here, so
    // counting them adds nothing.
    QCOMPARE(seating.seatedPairsWithProximity(4, true, false, {}),
             (QSet<MNGuestPair> { MNFakeSeating::pair(bob, carl) }));
}

// Compares the query with a plain loop over every field and every pair of seated guests. The loop
// is slow but simple, so it serves as the reference whatever way the query finds its pairs.
void tst_SeatingQueries::customFieldPairsMatchEveryPair()
{
    // A fixed seed gives the guests the same values on each run, so a failure can be repeated.
    seedRandom(99);
    MNFakeSeating seating;
    const QStringList values = { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") };
    const int field0 = seating.addSelectionField(QStringLiteral("F0"), values, 1.0);
    // Placed between the two fields with levels, so that a mix-up of field indexes shows up in the
    // result.
    seating.addSelectionField(QStringLiteral("Plain"), values, 1.0); // no levels
    const int field2 = seating.addSelectionField(QStringLiteral("F2"), values, 1.0);
    // The first two arguments are indexes into the values and the third is the level: here two
    // guests with "a" get level 0. Level 4 is set only once, for two guests with "c" in this
    // field.
    seating.field(field0).setAffinity(0, 0, 0);
    seating.field(field0).setAffinity(1, 2, 0);
    seating.field(field0).setAffinity(2, 2, 4);
    seating.field(field2).setAffinity(0, 1, 0);
    seating.field(field2).setAffinity(2, 2, 0);
    QList<MNTable *> tables;
    for (int t = 0; t < 4; ++t)
        tables.append(seating.addTable(MNTable::Circular, 8, QPointF(1000 * t, 0)));
    for (int i = 0; i < 40; ++i) {
        MNGuest *guest = seating.addGuest(QStringLiteral("G%1").arg(i));
        setGuestCustomValues(guest, seating.customFields(),
                             { values.at(randomIndex(3)), values.at(randomIndex(3)),
                               values.at(randomIndex(3)) });
        // Every fourth guest stays without a seat, and so table 0 stays empty. For the others i /
        // 4 runs from 0 to 9 and wraps at 8, so the last two guests of each table are put on seats
        // 0 and 1 again. The reference loop reads the assigned guests afterwards, so it works with
        // whoever is seated in the end.
        if (i % 4 != 0)
            seating.setOccupant(tables.at(i % 4), (i / 4) % 8, guest);
    }
    const QList<MNGuest *> guests = seating.guestList();
    const QSet<MNGuest *> restriction = { guests.at(1), guests.at(6), guests.at(7), guests.at(8) };

    for (int level : { 0, 4 }) {
        for (bool restrict : { false, true }) {
            // One set collects the pairs of all fields. A pair that matches in two fields is
            // therefore counted once, as the query is expected to do.
            QSet<MNGuestPair> expected;
            const QList<MNGuest *> seated = seating.assignedGuests();
            for (int f = 0; f < seating.customFields().size(); ++f) {
                for (int i = 0; i < seated.size(); ++i) {
                    // Starting at i + 1 visits each pair once and never pairs a guest with
                    // himself.
                    for (int j = i + 1; j < seated.size(); ++j) {
                        MNGuest *a = seated.at(i);
                        MNGuest *b = seated.at(j);
                        // Skips a pair only if neither guest is in the restriction; one of them is
                        // enough to keep it.
                        if (restrict && !restriction.contains(a) && !restriction.contains(b))
                            continue;
                        if (seating.customFieldProximity(f, a, b) == level)
                            expected.insert(MNFakeSeating::pair(a, b));
                    }
                }
            }
            // Makes sure that the full comparison doesn't merely match two empty sets. With a
            // restriction an empty result is allowed.
            QVERIFY(restrict || !expected.isEmpty());
            QCOMPARE(seating.seatedPairsWithProximity(level, true, restrict, restriction),
                     expected);
            // No proximity is set directly between guests here, so leaving out the custom fields
            // must leave nothing.
            QVERIFY(seating.seatedPairsWithProximity(level, false, restrict, restriction)
                            .isEmpty());
        }
    }
}

// Index and pointer lookups undo each other. A null guest or a table of another seating gives -1,
// and an index out of range gives null, so callers have to check both.
void tst_SeatingQueries::indexLookups()
{
    MNFakeSeating seating;
    MNFakeSeating other;
    MNTable *first = seating.addTable(MNTable::Circular, 4, HereSeat);
    MNTable *second = seating.addTable(MNTable::Circular, 4, HereSeat);
    // Would be number 0 in its own seating, so an answer of 0 here would mean that the owner
    // wasn't considered.
    MNTable *foreign = other.addTable(MNTable::Circular, 4, HereSeat);
    MNGuest *ann = seating.addGuest(QStringLiteral("Ann"));
    MNGroup *group = seating.addGroup(QStringLiteral("Family"));

    QCOMPARE(seating.tableIndex(second), 1);
    QCOMPARE(seating.tableIndex(foreign), -1);
    QCOMPARE(seating.tableAt(0), first);
    QCOMPARE(seating.tableAt(2), nullptr);
    QCOMPARE(seating.guestIndex(ann), 0);
    QCOMPARE(seating.guestIndex(nullptr), -1);
    QCOMPARE(seating.guestAt(0), ann);
    QCOMPARE(seating.guestAt(-1), nullptr);
    QCOMPARE(seating.groupIndex(group), 0);
    QCOMPARE(seating.groupAt(0), group);
    QCOMPARE(seating.groupAt(1), nullptr);
}

// Two tables are near when their positions are less than 835 apart. A table is never listed as its
// own neighbour.
void tst_SeatingQueries::documentNearbyTables()
{
    MNDocument doc;
    MNTable *origin = addDocTable(doc, QStringLiteral("Origin"), QPointF(0, 0));
    QVERIFY(doc.nearbyTables(origin).isEmpty());

    // Exactly 835 away is already too far, while 834.99 below is still near. Keep these numbers in
    // step with the limit.
    MNTable *atLimit = addDocTable(doc, QStringLiteral("At the limit"), QPointF(835, 0));
    MNTable *within = addDocTable(doc, QStringLiteral("Within"), QPointF(0, 834.99));
    MNTable *far = addDocTable(doc, QStringLiteral("Far"), QPointF(5000, 5000));
    QCOMPARE(doc.nearbyTables(origin), (QList<MNTable *> { within }));
    QCOMPARE(doc.nearbyTables(within), (QList<MNTable *> { origin }));
    QVERIFY(doc.nearbyTables(atLimit).isEmpty());
    QVERIFY(doc.nearbyTables(far).isEmpty());

    // A new table is seen at once, and the lists keep plan order.
    MNTable *close = addDocTable(doc, QStringLiteral("Close"), QPointF(100, 100));
    QCOMPARE(doc.nearbyTables(origin), (QList<MNTable *> { within, close }));
    // The new table is about 141 from the origin and about 742 from the other two, so all three
    // are near it, although the table at the limit had no neighbours before.
    QCOMPARE(doc.nearbyTables(close), (QList<MNTable *> { origin, atLimit, within }));

    MNDocument other;
    // Lies on the same point as the origin table but belongs to another document, so distance
    // alone would wrongly find neighbours.
    MNTable *foreign = addDocTable(other, QStringLiteral("Foreign"), QPointF(0, 0));
    QVERIFY(doc.nearbyTables(foreign).isEmpty());
    QVERIFY(doc.nearbyTables(nullptr).isEmpty());
}

// The found column is an index into the list of tables built by the test, with -1 for no match.
// The tables are " Table A ", "table a" and the seat row "Row 1".
void tst_SeatingQueries::documentFindTableByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exactOnly");
    QTest::addColumn<bool>("skipSeatRows");
    QTest::addColumn<int>("found");
    QTest::addColumn<bool>("moreThanOne");
    // Spaces round the name and upper or lower case are ignored, so the first two tables match.
    // The first one is returned and the flag reports that there are more.
    QTest::newRow("any case, two match")
            << QStringLiteral("  TABLE a ") << false << false << 0 << true;
    // Case counts in an exact search, which rules out the first table and leaves a single match.
    QTest::newRow("exact") << QStringLiteral("table a") << true << false << 1 << false;
    QTest::newRow("exact, case differs")
            << QStringLiteral("TABLE A") << true << false << -1 << false;
    QTest::newRow("row, exact") << QStringLiteral("Row 1") << true << false << 2 << false;
    // The same name as in the row above, but skipping seat rows now leaves nothing to find.
    QTest::newRow("row skipped when exact")
            << QStringLiteral("Row 1") << true << true << -1 << false;
    // Skipping seat rows only takes effect in an exact search. Here case is ignored, so the row is
    // found despite the flag.
    QTest::newRow("row found ignoring case")
            << QStringLiteral("Row 1") << false << true << 2 << false;
    QTest::newRow("no such table") << QStringLiteral("Table B") << false << false << -1 << false;
}

void tst_SeatingQueries::documentFindTableByName()
{
    QFETCH(QString, name);
    QFETCH(bool, exactOnly);
    QFETCH(bool, skipSeatRows);
    QFETCH(int, found);
    QFETCH(bool, moreThanOne);

    MNDocument doc;
    const QList<MNTable *> tables = {
        addDocTable(doc, QStringLiteral(" Table A "), QPointF(0, 0)),
        addDocTable(doc, QStringLiteral("table a"), QPointF(0, 0)),
        addDocTable(doc, QStringLiteral("Row 1"), QPointF(0, 0), MNTable::SeatRow),
    };
    // Starts with the opposite of the expected value, so the test fails if the function doesn't
    // write to it.
    bool more = !moreThanOne;
    QCOMPARE(doc.findTableByName(name, exactOnly, skipSeatRows, &more),
             found < 0 ? nullptr : tables.at(found));
    QCOMPARE(more, moreThanOne);
    // Without the flag the first match is the answer all the same.
    QCOMPARE(doc.findTableByName(name, exactOnly, skipSeatRows),
             found < 0 ? nullptr : tables.at(found));
}

// Tables of mixed shapes are added in turn, so filtering by shape must keep the plan order and
// leave a gap where the seat row was. A shape nobody uses gives an empty list.
void tst_SeatingQueries::documentTableLookups()
{
    MNDocument doc;
    MNTable *round = addDocTable(doc, QStringLiteral("Round"), QPointF(0, 0));
    MNTable *row = addDocTable(doc, QStringLiteral("Row"), QPointF(0, 0), MNTable::SeatRow);
    MNTable *round2 = addDocTable(doc, QStringLiteral("Round 2"), QPointF(0, 0));
    QCOMPARE(doc.allTables(), (QList<MNTable *> { round, row, round2 }));
    QCOMPARE(doc.tablesOfShape(MNTable::Circular), (QList<MNTable *> { round, round2 }));
    QCOMPARE(doc.tablesOfShape(MNTable::SeatRow), (QList<MNTable *> { row }));
    QVERIFY(doc.tablesOfShape(MNTable::EShaped).isEmpty());

    // Asked before anything is added, so even index 0 has to give null.
    QCOMPARE(doc.textAt(0), nullptr);
    QCOMPARE(doc.wallAt(-1), nullptr);
    MNText *text = doc.addText(QString(), QStringLiteral("Stage"), QPointF(0, 0), 0.0, 0, QFont(),
                               Qt::black);
    QCOMPARE(doc.textAt(0), text);
    QCOMPARE(doc.textAt(1), nullptr);
    MNWall *wall = doc.addWall(QString(), QPointF(0, 0), { QPointF(0, 0), QPointF(100, 0) }, 10.0,
                               Qt::black, 0.0);
    QCOMPARE(doc.wallAt(0), wall);
}

// The flag depends on whether a field has levels, not on whether fields exist: a selection field
// alone leaves it off.
void tst_SeatingQueries::documentCustomFieldProximityFlag()
{
    MNDocument doc;
    QVERIFY(!doc.hasCustomFieldProximities());
    const QStringList values = { QStringLiteral("a"), QStringLiteral("b") };
    MNCustomGuestField plain(MNGuestProperty::Selection, QStringLiteral("Plain"), values,
                             QVariant(), QString(), 1.0, 0);
    doc.setCustomFields({ plain }, {}, false);
    QVERIFY(!doc.scanCustomFieldProximities());
    QVERIFY(!doc.hasCustomFieldProximities());

    // A copy of the same field, differing only in one level between "a" and "b", so that level
    // alone is what turns the flag on.
    MNCustomGuestField withLevels = plain;
    withLevels.setAffinity(0, 1, MNGuest::NotNearTo);
    doc.setCustomFields({ withLevels }, {}, false);
    // The result of the scan and the flag read afterwards have to agree, here as in the case
    // without levels.
    QVERIFY(doc.scanCustomFieldProximities());
    QVERIFY(doc.hasCustomFieldProximities());
}

// Puts some of the questions asked of the fake seating to a real document with the shared small
// plan. Changes to that plan's guests or seats will affect the numbers here.
void tst_SeatingQueries::documentQueries()
{
    MNDocument doc;
    const MNPlanFixture plan = buildSmallPlan(doc);
    // Ann, Bob, Carl and Dora on seats 0-3 of the round table.
    QCOMPARE(doc.seatsForPlacing(plan.roundTable, 3), (QList<int> { 4, 5, 6 }));
    QCOMPARE(doc.occupiedSeatCount(plan.roundTable), 4);
    QCOMPARE(doc.guestsAtTable(plan.roundTable, 3), plan.guests.mid(0, 4));
    QVERIFY(doc.isSeatLocked(plan.rectTable, 1)); // Gina
    QVERIFY(doc.areNextToEachOther(plan.guests.at(0), plan.guests.at(1)));
    // Custom fields are counted too, and Ann and Bob must still be the only pair. This fails if
    // the plan gains another seated pair with this level.
    QCOMPARE(doc.seatedPairsWithProximity(MNGuest::NextTo, true, false, {}),
             (QSet<MNGuestPair> { MNDocument::guestPair(plan.guests.at(0), plan.guests.at(1)) }));
    QCOMPARE(doc.tableIndex(plan.rectTable), 1);
    QCOMPARE(doc.guestIndex(plan.guests.at(7)), 7);
}

// The moc file included below is needed because a class with Q_OBJECT is defined in this source
// file and not in a header.
MN_TEST_MAIN(tst_SeatingQueries)
#include "tst_seatingqueries.moc"
