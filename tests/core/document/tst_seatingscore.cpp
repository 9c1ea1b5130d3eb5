/*
 * Checks the scoring of seating plans, from the rounding of one value up to the total of a whole
 * plan. The small tests build an MNFakeSeating with a handful of guests, call rescore() after
 * changing seats or wishes, and read single score components of a seat. Wishes are given as level
 * numbers, and the components they feed add up to a raw sum that is turned into the seat score.
 * The larger tests make hundreds of random changes, rescore just the touched tables and compare
 * the outcome with a full rescore, first on the fake seating and then on an MNDocument, whose
 * score signals are checked as well.
 */
#include "mndocument.h"
#include "mnfakeseating.h"
#include "mnobject.h"
#include "mnpixmap.h"
#include "mnplanbuilder.h"
#include "mnplanfixture.h"
#include "mnseating.h"
#include "mnsystem.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Table positions decide whether guests at different tables affect each other. Far is 4000 units
// away from Here on both axes, about 5657 in a straight line, so tables placed there stay out of
// the nearby ring.
const QPointF Here(1000, 1000);
const QPointF Near(1600, 1000); // 600 units away: a nearby table
const QPointF Far(5000, 5000);

int component(const MNSeating &seating, MNTable *table, int seat, int c)
{
    return seating.seatScoreComponent(table, seat, c);
}

// Everything a rescore leaves behind.
struct ScoreState
{
    // The three members are held by value, so a state taken before another rescore keeps the old
    // numbers. The document test depends on this, because it rescores the same object between its
    // two snapshots.
    int total = 0;
    MNSeatScoreVectors vectors;
    QHash<MNTable *, int> tableScores;
};

ScoreState stateOf(const MNSeating &seating)
{
    return { seating.score(), seating.seatScoreVectors(), seating.tableScores() };
}

// Returns an empty string when both states agree, otherwise a text for the first difference found.
// Tables are looked up by pointer, so both states must come from seatings that share the same
// MNTable objects. Table scores come first because they give the most useful message, with the
// table's name and both numbers.
QString describeDifference(const ScoreState &incremental, const ScoreState &full)
{
    for (auto it = full.tableScores.cbegin(); it != full.tableScores.cend(); ++it) {
        // INT_MIN stands in for a table that is absent from the incremental state. The default of
        // 0 would hide the gap whenever the full score of that table is 0, as it is for a table
        // without seats.
        if (incremental.tableScores.value(it.key(), INT_MIN) != it.value())
            return QStringLiteral("table %1: %2, full rescore %3")
                    .arg(it.key()->name())
                    .arg(incremental.tableScores.value(it.key(), INT_MIN))
                    .arg(it.value());
    }
    for (auto it = full.vectors.cbegin(); it != full.vectors.cend(); ++it) {
        if (incremental.vectors.value(it.key()) != it.value())
            return QStringLiteral("seat vectors of %1 differ").arg(it.key()->name());
    }
    // The loops walk the tables of the full state, so a table found only in the incremental state
    // gets past them. So does a missing seat vector when the full one is empty, since value() then
    // returns an equal empty vector. Comparing the sizes catches both cases.
    if (incremental.vectors.size() != full.vectors.size()
        || incremental.tableScores.size() != full.tableScores.size())
        return QStringLiteral("different tables scored");
    // The total is compared separately because it is more than the sum of the tables: guests
    // without a seat add penalties that belong to no table.
    if (incremental.total != full.total)
        return QStringLiteral("total %1, full rescore %2").arg(incremental.total).arg(full.total);
    return QString();
}

// A plan of twelve tables on a grid, guests with wishes, groups, genders,
// VIPs, locked and declined guests, and two custom fields with proximities.
void buildRandomPlan(MNDocument &doc)
{
    // The whole plan is built inside one signal block, which must be closed by the
    // endSignalBlock() at the end. The plan is not rescored here; the caller does that before
    // taking any state.
    doc.beginSignalBlock();
    const QStringList values = { QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z") };
    QList<MNCustomGuestField> fields;
    for (int f = 0; f < 2; ++f) {
        MNCustomGuestField field(MNGuestProperty::Selection, QStringLiteral("F%1").arg(f), values,
                                 QVariant(), QString(), f == 0 ? 1.0 : 0.5, f);
        for (int a = 0; a < values.size(); ++a) {
            // Starting b at a draws each unordered pair of values once, equal values included.
            // Three values give six pairs: xx, xy, xz, yy, yz and zz. A change in the number or
            // order of random draws gives a different plan for the same seed.
            for (int b = a; b < values.size(); ++b)
                field.setAffinity(a, b, randomIndex(6));
        }
        fields.append(field);
    }
    // The fields have to be in the document before the guests are added, because
    // customValuesById() below matches the guests' values to the fields of the document.
    doc.setCustomFields(fields, {}, false);

    QList<MNTable *> tables;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Round and rectangular tables alternate like a chessboard, so a table's direct grid
            // neighbours have the other shape. A change at one table therefore also tests the
            // nearby ring across both kinds of seat layout.
            const bool round = (x + y) % 2 == 0;
            tables.append(doc.addTable(
                    newObjectId(), round ? MNTable::Circular : MNTable::Rectangular,
                    QStringLiteral("Table %1").arg(tables.size() + 1), round ? 8 : 3, round ? 0 : 1,
                    round ? 0 : 3, round ? 0 : 1, {}, QPointF(1000 + 700 * x, 1000 + 700 * y), 1.0,
                    QString(), x == 1 && y == 1, true, 0.0, 0.0, 0, false, QStringList(), 1, true,
                    false, true, MNGradient(), 0, 0));
        }
    }
    QList<MNGroup *> groups;
    for (int g = 0; g < 8; ++g)
        groups.append(doc.addGroup(newObjectId(), MNGroupContact(),
                                   QStringLiteral("Group %1").arg(g), QString()));
    QList<MNGuest *> guests;
    for (int i = 0; i < 90; ++i) {
        const QString first = QStringLiteral("G%1").arg(i);
        guests.append(doc.addGuest(
                newObjectId(), false, first, QString(), first, QStringLiteral("Guest"), QString(),
                QString(), randomIndex(3), 0, randomIndex(20) == 0, QString(), MNPixmap(),
                randomIndex(10) == 0, randomIndex(6), QString(), MNGuestContact(),
                customValuesById(doc, { QVariant(randomIndex(3)), QVariant(randomIndex(3)) }),
                randomIndex(4) == 0 ? nullptr : groups.at(randomIndex(8)), false));
    }
    // Level 2 is left out because it means no wish, so each pair drawn gets a level that can
    // affect the score. A guest drawn against himself is skipped.
    const QList<int> levels = { 0, 1, 3, 4, 5 };
    for (int i = 0; i < 150; ++i) {
        MNGuest *a = guests.at(randomIndex(int(guests.size())));
        MNGuest *b = guests.at(randomIndex(int(guests.size())));
        if (a != b)
            doc.setProximity(a, b, levels.at(randomIndex(int(levels.size()))), false, false);
    }
    // About two thirds of the guests ask for a seat. The seats are drawn independently, so two
    // requests may name the same one, and seatGuests() gets the whole list in one call to sort
    // that out.
    QList<GuestTableSeat> requests;
    for (MNGuest *guest : guests) {
        if (randomIndex(3) != 0) {
            MNTable *table = tables.at(randomIndex(int(tables.size())));
            requests.append(GuestTableSeat { guest, table, randomIndex(table->seatCount()) });
        }
    }
    doc.seatGuests(requests, false, false);
    doc.endSignalBlock();
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data supplies
// the rows for the test of the same name, and init() and cleanup() run around each row, so no row
// sees the settings of the one before.
class tst_SeatingScore : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_settings = std::make_unique<MNTestSettings>();
        // The gender alternation value is static in MNSeating and so outlives the settings object.
        // It is set to 2 here because the expected numbers, such as the 2 + bonus in
        // couplePlacement(), are built on it.
        MNSeating::setGenderAlternationValue(2);
    }
    void cleanup()
    {
        // The settings are destroyed here and not left to the next init(), where make_unique would
        // construct the new object before the assignment destroyed the old one.
        m_settings.reset();
        MNSeating::setGenderAlternationValue(2);
    }

    void roundsHalfAwayFromZero_data();
    void roundsHalfAwayFromZero();
    void seatScoreFromSum_data();
    void seatScoreFromSum();
    void loneGuest();
    void neighbourRingAndEmptySeats();
    void narrowTableWeighsNeighbours_data();
    void narrowTableWeighsNeighbours();
    void vipSeat();
    void vipOffVipSeatOnlyWithVipTables_data();
    void vipOffVipSeatOnlyWithVipTables();
    void unseatedGuestPenalty_data();
    void unseatedGuestPenalty();
    void rsvpRule_data();
    void rsvpRule();
    void candidateOrder();
    void genderAlternation_data();
    void genderAlternation();
    void couplePlacement_data();
    void couplePlacement();
    void socialDistancing();
    void unmetWishPenalties();
    void nearbyTableRing();
    void customFieldProximities();
    void weightedValuesRoundAfterMultiplying_data();
    void weightedValuesRoundAfterMultiplying();
    void tableWithoutSeats();
    void incrementalEqualsFullRescore();
    void documentRescoreSignals();
    void documentNearbyTablesRing();
    void documentIncrementalEqualsFullRescore();

private:
    std::unique_ptr<MNTestSettings> m_settings;
};

// The halves tell this rounding apart from similar ones. Rounding half to even would turn 2.5 into
// 2, and adding 0.5 and taking the floor would turn -7.5 into -7 and -2.5 into -2, while 3 and -8
// and -3 are expected. Bonuses and penalties of the same size therefore round alike.
void tst_SeatingScore::roundsHalfAwayFromZero_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("rounded");
    QTest::newRow("-7.5") << -7.5 << -8;
    QTest::newRow("3.75") << 3.75 << 4;
    QTest::newRow("2.5") << 2.5 << 3;
    QTest::newRow("-0.4") << -0.4 << 0;
    QTest::newRow("-2.5") << -2.5 << -3;
}

void tst_SeatingScore::roundsHalfAwayFromZero()
{
    QFETCH(double, value);
    QFETCH(int, rounded);
    QCOMPARE(MNSeating::roundScore(value), rounded);
}

// All five rows fit 5 x |sum|^0.75 with the sign of the sum, rounded: 20 gives 47.3 and so 47, and
// -9 gives -25.98 and so -26. The curve flattens, so -100 costs -158 and not eleven times what -9
// does. Other tests reuse these pairs for their seat scores.
void tst_SeatingScore::seatScoreFromSum_data()
{
    QTest::addColumn<int>("sum");
    QTest::addColumn<int>("score");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("-9") << -9 << -26;
    QTest::newRow("20") << 20 << 47;
    QTest::newRow("30") << 30 << 64;
    QTest::newRow("-100") << -100 << -158;
}

void tst_SeatingScore::seatScoreFromSum()
{
    QFETCH(int, sum);
    QFETCH(int, score);
    QCOMPARE(MNSeating::seatScoreFromSum(sum), score);
}

// Follows one number from the component to the total. With both seats beside Ann empty the
// isolation value is -9, which is also the raw sum as nothing else applies, and the seat score for
// -9 is -26. She is the only guest, so the table and the whole plan score the same -26.
void tst_SeatingScore::loneGuest()
{
    MNFakeSeating seating;
    MNTable *round = seating.addTable(MNTable::Circular, 8, Here);
    MNGuest *ann = seating.addGuest(QStringLiteral("Ann"));
    seating.setOccupant(round, 2, ann);
    seating.rescore();

    QCOMPARE(component(seating, round, 2, MNSeating::IsolationComponent), -9);
    QCOMPARE(component(seating, round, 2, MNSeating::RawSumComponent), -9);
    QCOMPARE(component(seating, round, 2, MNSeating::SeatScoreComponent), -26);
    QCOMPARE(seating.tableScore(round), -26);
    QCOMPARE(seating.score(), -26);
    // Empty seats keep an all-zero vector.
    QCOMPARE(seating.seatScoreVectors().value(round).size(), 8);
    // The vector has an entry for each seat, taken or not, so a seat number can be used directly
    // as an index.
    QCOMPARE(seating.seatScoreVectors().value(round).at(0), MNSeatScoreVector {});
}

void tst_SeatingScore::neighbourRingAndEmptySeats()
{
    MNFakeSeating seating;
    MNTable *round = seating.addTable(MNTable::Circular, 8, Here);
    MNGuest *ann = seating.addGuest(QStringLiteral("Ann"));
    MNGuest *bob = seating.addGuest(QStringLiteral("Bob"));
    MNGuest *carl = seating.addGuest(QStringLiteral("Carl"));
    seating.setOccupant(round, 0, ann);
    seating.setOccupant(round, 1, bob);
    seating.setProximity(ann, bob, 0);
    seating.rescore();

    // One neighbour of two: the 'Next to' is met and one seat beside is empty.
    QCOMPARE(component(seating, round, 0, MNSeating::NextToComponent), 20);
    QCOMPARE(component(seating, round, 0, MNSeating::IsolationComponent), -3);

    // Seats on a round table wrap around, so seat 7 is beside seat 0 and Carl fills Ann's second
    // side. Her penalty for one empty neighbour, -3, goes away and the raw sum is just the 20 for
    // Bob, which gives a seat score of 47.
    seating.setOccupant(round, 7, carl);
    seating.rescore();
    QCOMPARE(component(seating, round, 0, MNSeating::NextToComponent), 20);
    QCOMPARE(component(seating, round, 0, MNSeating::IsolationComponent), 0);
    QCOMPARE(component(seating, round, 0, MNSeating::RawSumComponent), 20);
    QCOMPARE(component(seating, round, 0, MNSeating::SeatScoreComponent), 47);
    // Carl is two seats from Bob: the rest of the table, no wish.
    QCOMPARE(component(seating, round, 7, MNSeating::IsolationComponent), -3);
}

// At a table with facing seats the setting decides whether the guest beside or the one opposite
// counts less. A met 'Next to' is worth 20 at full weight and 20 x 0.75 = 15 at the lower one.
// Setting 0 lowers the seats beside, 1 lowers the seat opposite, and with 2 the seat beside keeps
// its full 20.
void tst_SeatingScore::narrowTableWeighsNeighbours_data()
{
    QTest::addColumn<int>("scoreOpposite");
    QTest::addColumn<bool>("wishedOpposite");
    QTest::addColumn<int>("nextTo");
    QTest::newRow("0, beside") << 0 << false << 15;
    QTest::newRow("0, opposite") << 0 << true << 20;
    QTest::newRow("1, beside") << 1 << false << 20;
    QTest::newRow("1, opposite") << 1 << true << 15;
    QTest::newRow("2, beside") << 2 << false << 20;
}

void tst_SeatingScore::narrowTableWeighsNeighbours()
{
    QFETCH(int, scoreOpposite);
    QFETCH(bool, wishedOpposite);
    QFETCH(int, nextTo);
    userSettings()->setSolverScoreOpposite(scoreOpposite);

    MNFakeSeating seating;
    MNTable *table = seating.addTable(MNTable::Rectangular, 3, Here, 0, 3, 0);
    // Checks the layout first: without facing seats the lower weight would not come into play and
    // the rows would be testing something else. The opposite seat is asked from the table, as its
    // number depends on how the seats are counted around it.
    QVERIFY(table->hasFacingSeats(-1, seating.chairSize()));
    const int across = table->oppositeSeat(1, seating.chairSize());
    QVERIFY(across >= 0);
    MNGuest *ann = seating.addGuest(QStringLiteral("Ann"));
    MNGuest *wished = seating.addGuest(QStringLiteral("Wished"));
    MNGuest *other1 = seating.addGuest(QStringLiteral("Other1"));
    MNGuest *other2 = seating.addGuest(QStringLiteral("Other2"));
    seating.setOccupant(table, 1, ann);
    // Ann sits in the middle of one side with both seats beside her and the one opposite taken.
    // The two arrangements differ only in which of two seats the wished guest has, so a change in
    // the result comes from the weighting.
    seating.setOccupant(table, 0, wishedOpposite ? other1 : wished);
    seating.setOccupant(table, across, wishedOpposite ? wished : other1);
    seating.setOccupant(table, 2, other2);
    seating.setProximity(ann, wished, 0);
    seating.rescore();

    QCOMPARE(component(seating, table, 1, MNSeating::NextToComponent), nextTo);
}

// Both neighbours are seated so that no isolation penalty mixes in. The raw sum is then the 30 for
// a VIP at a VIP table, and its seat score is 64, as in the row for 30 in seatScoreFromSum_data().
void tst_SeatingScore::vipSeat()
{
    MNFakeSeating seating;
    MNTable *round = seating.addTable(MNTable::Circular, 8, Here, 0, 0, 0, true);
    MNGuest *vip = seating.addGuest(QStringLiteral("Vip"), QStringLiteral("Guest"), 0, true);
    seating.setOccupant(round, 3, vip);
    seating.setOccupant(round, 2, seating.addGuest(QStringLiteral("Left")));
    seating.setOccupant(round, 4, seating.addGuest(QStringLiteral("Right")));
    seating.rescore();

    QCOMPARE(component(seating, round, 3, MNSeating::VipComponent), 30);
    QCOMPARE(component(seating, round, 3, MNSeating::IsolationComponent), 0);
    QCOMPARE(component(seating, round, 3, MNSeating::SeatScoreComponent), 64);
}

void tst_SeatingScore::vipOffVipSeatOnlyWithVipTables_data()
{
    QTest::addColumn<bool>("otherTableVip");
    QTest::addColumn<int>("vipComponent");
    QTest::newRow("a VIP table elsewhere") << true << -30;
    QTest::newRow("no VIP table") << false << 0;
}

// The VIP sits at a plain table in both rows. The penalty of -30 applies only if the plan has a
// VIP table somewhere, even an empty one far away, since otherwise there is no better seat to
// miss.
void tst_SeatingScore::vipOffVipSeatOnlyWithVipTables()
{
    QFETCH(bool, otherTableVip);
    QFETCH(int, vipComponent);
    MNFakeSeating seating;
    MNTable *plain = seating.addTable(MNTable::Circular, 8, Here);
    seating.addTable(MNTable::Circular, 8, Far, 0, 0, 0, otherTableVip);
    MNGuest *vip = seating.addGuest(QStringLiteral("Vip"), QStringLiteral("Guest"), 0, true);
    seating.setOccupant(plain, 0, vip);
    seating.rescore();

    QCOMPARE(component(seating, plain, 0, MNSeating::VipComponent), vipComponent);
    // The lone-seat penalty counts three times for a VIP.
    QCOMPARE(component(seating, plain, 0, MNSeating::IsolationComponent), -27);
}

// A guest who could be seated but is not costs 100, and a VIP three times that. Locked guests and
// guests whose reply rules out a seat cost nothing, because leaving them unseated is not a failure
// of the plan. With the setting at 3 a declined guest may sit, so the penalty returns.
void tst_SeatingScore::unseatedGuestPenalty_data()
{
    QTest::addColumn<bool>("vip");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<int>("rsvp");
    QTest::addColumn<int>("rsvpAllow");
    QTest::addColumn<int>("penalty");
    QTest::newRow("VIP") << true << false << int(MNGuest::RsvpAccepted) << 0 << -300;
    QTest::newRow("guest") << false << false << int(MNGuest::RsvpUnset) << 0 << -100;
    QTest::newRow("locked") << false << true << int(MNGuest::RsvpAccepted) << 0 << 0;
    QTest::newRow("declined") << true << false << int(MNGuest::RsvpDeclined) << 0 << 0;
    QTest::newRow("declined, any may sit")
            << false << false << int(MNGuest::RsvpDeclined) << 3 << -100;
}

void tst_SeatingScore::unseatedGuestPenalty()
{
    QFETCH(bool, vip);
    QFETCH(bool, locked);
    QFETCH(int, rsvp);
    QFETCH(int, rsvpAllow);
    QFETCH(int, penalty);
    userSettings()->setAssignmentRsvpAllow(rsvpAllow);

    MNFakeSeating seating;
    MNTable *round = seating.addTable(MNTable::Circular, 8, Here);
    MNGuest *seated = seating.addGuest(QStringLiteral("Seated"));
    seating.setOccupant(round, 0, seated);
    seating.rescore();
    // The seated guest has a score of his own, so the test measures the change that the second
    // guest brings instead of comparing the total.
    const int before = seating.score();

    seating.addGuest(QStringLiteral("Unseated"), QStringLiteral("Guest"), 0, vip, locked, rsvp);
    seating.rescore();
    QCOMPARE(seating.score() - before, penalty);
}

// Each setting is listed with the replies that allow a seat. Setting 3 allows all six replies, and
// a value outside the known range, such as 7, allows none.
void tst_SeatingScore::rsvpRule_data()
{
    QTest::addColumn<int>("setting");
    QTest::addColumn<QList<int>>("allowed");
    QTest::newRow("0") << 0 << QList<int> { 0, 1, 2, 5 };
    QTest::newRow("1") << 1 << QList<int> { 1, 2, 5 };
    QTest::newRow("2") << 2 << QList<int> { 1, 5 };
    QTest::newRow("3") << 3 << QList<int> { 0, 1, 2, 3, 4, 5 };
    QTest::newRow("other") << 7 << QList<int> {};
}

void tst_SeatingScore::rsvpRule()
{
    QFETCH(int, setting);
    QFETCH(QList<int>, allowed);
    userSettings()->setAssignmentRsvpAllow(setting);
    MNFakeSeating seating;
    for (int rsvp = 0; rsvp <= 5; ++rsvp) {
        MNGuest *guest =
                seating.addGuest(QString::number(rsvp), QStringLiteral("G"), 0, false, false, rsvp);
        QCOMPARE(isAssignableByRsvp(guest), allowed.contains(rsvp));
        QCOMPARE(isMovableGuest(guest), allowed.contains(rsvp));
        // A guest is movable when his reply allows a seat and he is not locked. Locking is tried
        // after the reply check for the same guest, so it has to win even where the reply alone
        // would allow a move.
        guest->setLocked(true);
        QVERIFY(!isMovableGuest(guest));
    }
    QVERIFY(!isAssignableByRsvp(nullptr));
}

// isWorseThan() compares the number of seated guests first and the score only if those numbers are
// equal. It is a strict order: a seating is not worse than itself, and of two equal ones neither
// is worse than the other.
void tst_SeatingScore::candidateOrder()
{
    // Two seated neighbours who do not want to be near each other.
    MNFakeSeating one;
    MNTable *table1 = one.addTable(MNTable::Circular, 8, Here);
    MNGuest *ann1 = one.addGuest(QStringLiteral("Ann"));
    MNGuest *bob1 = one.addGuest(QStringLiteral("Bob"));
    one.setOccupant(table1, 0, ann1);
    one.setOccupant(table1, 1, bob1);
    one.setProximity(ann1, bob1, 4);
    one.rescore();

    // One of two seated, scoring higher.
    MNFakeSeating two;
    MNTable *table2 = two.addTable(MNTable::Circular, 8, Here);
    MNGuest *ann2 = two.addGuest(QStringLiteral("Ann"));
    MNGuest *bob2 = two.addGuest(QStringLiteral("Bob"));
    two.setOccupant(table2, 0, ann2);
    two.rescore();
    QVERIFY(two.score() > one.score());

    // Fewer seated is worse whatever the score.
    QVERIFY(two.isWorseThan(one));
    QVERIFY(!one.isWorseThan(two));
    QVERIFY(!one.isWorseThan(one));

    // The seated count follows the seats after they change: now equal counts
    // and equal scores, so neither is worse.
    two.setOccupant(table2, 1, bob2);
    two.setProximity(ann2, bob2, 4);
    two.rescore();
    QCOMPARE(two.score(), one.score());
    QVERIFY(!two.isWorseThan(one));
    QVERIFY(!one.isWorseThan(two));

    // Equal counts: the lower score is worse.
    two.setProximity(ann2, bob2, 0);
    two.rescore();
    QVERIFY(one.isWorseThan(two));
    QVERIFY(!two.isWorseThan(one));
}

void tst_SeatingScore::genderAlternation_data()
{
    QTest::addColumn<bool>("alternate");
    QTest::addColumn<int>("genderComponent");
    QTest::newRow("on") << true << 2;
    QTest::newRow("off") << false << 0;
}

void tst_SeatingScore::genderAlternation()
{
    QFETCH(bool, alternate);
    QFETCH(int, genderComponent);
    userSettings()->setSolverAlternateGender(alternate);
    // Changing the setting alone has no effect on the scores. The value MNSeating uses is static
    // and has to be refreshed from the settings before the rescore.
    MNSeating::updateGenderAlternationValue();

    MNFakeSeating seating;
    MNTable *round = seating.addTable(MNTable::Circular, 8, Here);
    MNGuest *man = seating.addGuest(QStringLiteral("Man"), QStringLiteral("G"), 1);
    MNGuest *woman = seating.addGuest(QStringLiteral("Woman"), QStringLiteral("G"), 2);
    MNGuest *unknown = seating.addGuest(QStringLiteral("Unknown"), QStringLiteral("G"), 0);
    // The man sits at seat 0 between the woman at 1 and the guest of unknown gender at 7. Only the
    // woman's side brings the 2, and the unknown guest gets nothing although he sits beside a man.
    seating.setOccupant(round, 0, man);
    seating.setOccupant(round, 1, woman);
    seating.setOccupant(round, 7, unknown);
    seating.rescore();

    QCOMPARE(component(seating, round, 0, MNSeating::GenderAndCoupleComponent), genderComponent);
    QCOMPARE(component(seating, round, 7, MNSeating::GenderAndCoupleComponent), 0);
}

// Placement 1 gives the couple its bonus of 3 when the woman has the seat number below the man's,
// placement 2 when she has the one above, and 0 gives none. With the man at seat 4 that means seat
// 3 or 5.
void tst_SeatingScore::couplePlacement_data()
{
    QTest::addColumn<int>("placement");
    QTest::addColumn<int>("womanSeat");
    QTest::addColumn<int>("bonus");
    QTest::newRow("1, woman below") << 1 << 3 << 3;
    QTest::newRow("1, woman above") << 1 << 5 << 0;
    QTest::newRow("2, woman above") << 2 << 5 << 3;
    QTest::newRow("2, woman below") << 2 << 3 << 0;
    QTest::newRow("0") << 0 << 3 << 0;
}

void tst_SeatingScore::couplePlacement()
{
    QFETCH(int, placement);
    QFETCH(int, womanSeat);
    QFETCH(int, bonus);
    userSettings()->setSolverCouplePlacement(placement);

    MNFakeSeating seating;
    MNTable *round = seating.addTable(MNTable::Circular, 8, Here);
    MNGuest *man = seating.addGuest(QStringLiteral("Man"), QStringLiteral("G"), 1);
    MNGuest *woman = seating.addGuest(QStringLiteral("Woman"), QStringLiteral("G"), 2);
    seating.setOccupant(round, 4, man);
    seating.setOccupant(round, womanSeat, woman);
    seating.setProximity(man, woman, 0);
    seating.rescore();

    // 2 for the alternating genders, and the bonus for each of the two.
    QCOMPARE(component(seating, round, 4, MNSeating::GenderAndCoupleComponent), 2 + bonus);
    QCOMPARE(component(seating, round, womanSeat, MNSeating::GenderAndCoupleComponent), 2 + bonus);
}

void tst_SeatingScore::socialDistancing()
{
    userSettings()->setSolverSocialDistancing(true);
    MNFakeSeating seating;
    MNTable *round = seating.addTable(MNTable::Circular, 8, Here);
    MNGuest *ann = seating.addGuest(QStringLiteral("Ann"));
    MNGuest *bob = seating.addGuest(QStringLiteral("Bob"));
    MNGuest *vip = seating.addGuest(QStringLiteral("Vip"), QStringLiteral("G"), 0, true);
    seating.setOccupant(round, 0, ann);
    seating.setOccupant(round, 1, bob);
    seating.setOccupant(round, 2, vip);
    seating.rescore();
    // Nobody has a group: all the same group.
    QCOMPARE(component(seating, round, 0, MNSeating::DistancingComponent), 0);
    QCOMPARE(component(seating, round, 1, MNSeating::DistancingComponent), 0);

    // Now the VIP's group differs from that of Bob, who has none, and they sit side by side. Bob
    // gets -30 and the VIP three times that, -90. Ann stays at 0 because the one guest beside her,
    // Bob, has no group either.
    seating.setGroup(vip, seating.addGroup(QStringLiteral("Vips")));
    seating.rescore();
    QCOMPARE(component(seating, round, 0, MNSeating::DistancingComponent), 0);
    QCOMPARE(component(seating, round, 1, MNSeating::DistancingComponent), -30);
    QCOMPARE(component(seating, round, 2, MNSeating::DistancingComponent), -90);
}

void tst_SeatingScore::unmetWishPenalties()
{
    MNFakeSeating seating;
    MNTable *round = seating.addTable(MNTable::Circular, 8, Here);
    MNTable *far = seating.addTable(MNTable::Circular, 8, Far);
    MNGuest *ann = seating.addGuest(QStringLiteral("Ann"));
    MNGuest *bob = seating.addGuest(QStringLiteral("Bob"));
    MNGuest *carl = seating.addGuest(QStringLiteral("Carl"));
    MNGuest *dora = seating.addGuest(QStringLiteral("Dora"));
    MNGuest *eve = seating.addGuest(QStringLiteral("Eve"));
    // Bob and Carl fill both sides of Ann, so any isolation value of hers comes from unmet wishes
    // and not from empty seats. Eve is at the same table but not beside Ann, and Dora is alone at
    // a table too far away to count as near.
    seating.setOccupant(round, 0, ann);
    seating.setOccupant(round, 1, bob);
    seating.setOccupant(round, 7, carl);
    seating.setOccupant(far, 0, dora);
    seating.setOccupant(round, 4, eve);

    // No wish met anywhere: -20 on top of the lone seat's -9.
    seating.setProximity(dora, ann, 0);
    seating.rescore();
    QCOMPARE(component(seating, far, 0, MNSeating::IsolationComponent), -29);
    QCOMPARE(component(seating, round, 0, MNSeating::IsolationComponent), -20);

    // 'Near to' met at the table but not beside: the neighbour wish is unmet.
    seating.setProximity(dora, ann, 2);
    seating.setProximity(ann, eve, 1);
    seating.rescore();
    QCOMPARE(component(seating, round, 0, MNSeating::NearToComponent), 2);
    QCOMPARE(component(seating, round, 0, MNSeating::IsolationComponent), -10);

    // Only 'Near not next to', met at the table: nothing.
    seating.setProximity(ann, eve, 5);
    seating.rescore();
    QCOMPARE(component(seating, round, 0, MNSeating::NearNotNextToComponent), 4);
    QCOMPARE(component(seating, round, 0, MNSeating::IsolationComponent), 0);

    // ... and beside instead: -5 and the wish counts as unmet at the table.
    seating.setProximity(ann, eve, 2);
    seating.setProximity(ann, bob, 5);
    seating.rescore();
    QCOMPARE(component(seating, round, 0, MNSeating::NearNotNextToComponent), -5);
    QCOMPARE(component(seating, round, 0, MNSeating::IsolationComponent), -20);
}

// A 'Not near to' wish also reaches guests at nearby tables, with a much smaller value than beside
// each other: -4 against -40. The table 600 units away is within reach and the penalty lands on
// both guests of the pair, while Carl's distant table gets nothing.
void tst_SeatingScore::nearbyTableRing()
{
    MNFakeSeating seating;
    MNTable *table = seating.addTable(MNTable::Circular, 8, Here);
    MNTable *near = seating.addTable(MNTable::Circular, 8, Near);
    MNTable *far = seating.addTable(MNTable::Circular, 8, Far);
    MNGuest *ann = seating.addGuest(QStringLiteral("Ann"));
    MNGuest *bob = seating.addGuest(QStringLiteral("Bob"));
    MNGuest *carl = seating.addGuest(QStringLiteral("Carl"));
    seating.setOccupant(table, 0, ann);
    seating.setOccupant(near, 0, bob);
    seating.setOccupant(far, 0, carl);
    seating.setProximity(ann, bob, 4);
    seating.setProximity(ann, carl, 4);
    seating.rescore();

    QCOMPARE(component(seating, table, 0, MNSeating::NotNearToComponent), -4);
    QCOMPARE(component(seating, near, 0, MNSeating::NotNearToComponent), -4);
    QCOMPARE(component(seating, far, 0, MNSeating::NotNearToComponent), 0);
}

// Guests with matching or clashing field values are scored as if they had a wish of that level,
// multiplied by the weighting of the field. Guest 0 has team A, with an A beside him at seat 1, a
// B beside him at seat 7 and another A across at seat 4.
void tst_SeatingScore::customFieldProximities()
{
    MNFakeSeating seating;
    const int field = seating.addSelectionField(QStringLiteral("Team"),
                                                { QStringLiteral("A"), QStringLiteral("B") }, 1.5);
    MNTable *round = seating.addTable(MNTable::Circular, 8, Here);
    const QStringList teams = { QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("B"),
                                QStringLiteral("A") };
    const QList<int> seats = { 0, 1, 7, 4 };
    for (int i = 0; i < teams.size(); ++i) {
        MNGuest *guest = seating.addGuest(QString::number(i));
        setGuestCustomValues(guest, seating.customFields(), { teams.at(i) });
        seating.setOccupant(round, seats.at(i), guest);
    }
    seating.rescore();
    // The field exists and the guests have values, but no levels are set yet. Sharing a team must
    // not count by itself.
    const int withoutLevels = component(seating, round, 0, MNSeating::NextToComponent);
    QCOMPARE(withoutLevels, 0);

    seating.field(field).setAffinity(0, 0, 0);
    seating.field(field).setAffinity(0, 1, 4);
    seating.rescore();
    // Neighbour A: round(20 x 1.5); the other A at the table: round(10 x 1.5).
    QCOMPARE(component(seating, round, 0, MNSeating::NextToComponent), 30 + 15);
    // Neighbour B: round(-40 x 1.5).
    QCOMPARE(component(seating, round, 0, MNSeating::NotNearToComponent), -60);
}

void tst_SeatingScore::weightedValuesRoundAfterMultiplying_data()
{
    // The value is multiplied by the weighting, the seat weight and the VIP
    // factor in that order and rounded once at the end.
    QTest::addColumn<double>("weighting");
    QTest::addColumn<bool>("vip");
    QTest::addColumn<bool>("narrow");
    QTest::addColumn<bool>("neighbour");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("expected");
    // -10 x 0.35 x 3.0 = -10.5
    QTest::newRow("VIP, 'Not next to' neighbour") << 0.35 << true << false << true << 3 << -11;
    // 10 x 0.35 x 3.0 = 10.5
    QTest::newRow("VIP, 'Next to' at the table") << 0.35 << true << false << false << 0 << 11;
    // -40 x 0.35 x 0.75 = -10.5
    QTest::newRow("narrow table, 'Not near to' beside")
            << 0.35 << false << true << true << 4 << -11;
    // 5 x 1.2 x 0.75 x 3.0 = 13.5
    QTest::newRow("VIP on a narrow table, 'Near to' beside")
            << 1.2 << true << true << true << 1 << 14;
}

void tst_SeatingScore::weightedValuesRoundAfterMultiplying()
{
    QFETCH(double, weighting);
    QFETCH(bool, vip);
    QFETCH(bool, narrow);
    QFETCH(bool, neighbour);
    QFETCH(int, level);
    QFETCH(int, expected);
    // With this setting the seats beside each other on the narrow table get the weight of 0.75
    // that the narrow rows are calculated with.
    userSettings()->setSolverScoreOpposite(0);

    MNFakeSeating seating;
    const int field = seating.addSelectionField(
            QStringLiteral("Side"), { QStringLiteral("A"), QStringLiteral("B") }, weighting);
    seating.field(field).setAffinity(0, 1, level);
    MNTable *table = narrow ? seating.addTable(MNTable::Rectangular, 3, Here, 0, 3, 0, true)
                            : seating.addTable(MNTable::Circular, 8, Here, 0, 0, 0, true);
    // Makes sure that the table really has facing seats in the narrow rows and none in the round
    // ones, as the expected values depend on it.
    QCOMPARE(table->hasFacingSeats(-1, seating.chairSize()), narrow);
    MNGuest *scored = seating.addGuest(QStringLiteral("Scored"), QStringLiteral("Guest"), 0, vip);
    MNGuest *other = seating.addGuest(QStringLiteral("Other"));
    setGuestCustomValues(scored, seating.customFields(), { QStringLiteral("A") });
    setGuestCustomValues(other, seating.customFields(), { QStringLiteral("B") });
    // On the narrow table seat 0 is beside seat 1; on the round one seat 4
    // is across the table, not next to seat 0.
    seating.setOccupant(table, narrow ? 1 : 0, scored);
    seating.setOccupant(table, narrow ? 0 : (neighbour ? 1 : 4), other);
    seating.rescore();

    const int seat = narrow ? 1 : 0;
    // The wish level decides which component takes the value, so the test asks for the component
    // of the row's level and does not name one.
    QCOMPARE(component(seating, table, seat, MNSeating::componentOfLevel(level)), expected);
}

// A table with no seats still gets an entry when scored, with a score of 0 and an empty vector.
// Code that goes through the scored tables can therefore count on finding it.
void tst_SeatingScore::tableWithoutSeats()
{
    MNFakeSeating seating;
    MNTable *empty = seating.addTable(MNTable::Circular, 0, Here);
    seating.rescore();
    QCOMPARE(seating.tableScore(empty), 0);
    QVERIFY(seating.seatScoreVectors().contains(empty));
    QVERIFY(seating.seatScoreVectors().value(empty).isEmpty());
    // Outside the preconditions: 0.
    QCOMPARE(seating.seatScoreComponent(empty, 0, 10), 0);
    QCOMPARE(seating.seatScoreComponent(nullptr, 0, 10), 0);
}

// Rescoring only the touched tables has to give the same numbers as rescoring everything. The
// seating itself is fully rescored once, before the loop, and after that only in parts, so an
// error left by one step stays in the state and is carried into the later ones.
void tst_SeatingScore::incrementalEqualsFullRescore()
{
    userSettings()->setSolverCouplePlacement(1);
    userSettings()->setSolverSocialDistancing(true);
    // The fixed seed repeats the same plan and moves on the next run, so a step number in a
    // failure message can be reached again.
    seedRandom(20240611);

    MNFakeSeating seating;
    // A 4 x 3 grid 700 units apart: each table has the ones beside it near.
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            const QPointF position(1000 + 700 * x, 1000 + 700 * y);
            if ((x + y) % 2 == 0)
                seating.addTable(MNTable::Circular, 8, position, 0, 0, 0, x == 1 && y == 1);
            else
                seating.addTable(MNTable::Rectangular, 3, position, 1, 3, 1);
        }
    }
    const QStringList values = { QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z") };
    for (int f = 0; f < 2; ++f) {
        const int field =
                seating.addSelectionField(QStringLiteral("F%1").arg(f), values, f == 0 ? 1.0 : 0.5);
        for (int a = 0; a < values.size(); ++a) {
            for (int b = a; b < values.size(); ++b)
                seating.field(field).setAffinity(a, b, randomIndex(6));
        }
    }
    QList<MNGroup *> groups;
    for (int g = 0; g < 8; ++g)
        groups.append(seating.addGroup(QStringLiteral("Group %1").arg(g)));
    for (int i = 0; i < 90; ++i) {
        MNGuest *guest = seating.addGuest(QStringLiteral("G%1").arg(i), QStringLiteral("Guest"),
                                          randomIndex(3), randomIndex(10) == 0,
                                          randomIndex(20) == 0, randomIndex(6));
        setGuestCustomValues(guest, seating.customFields(),
                             { values.at(randomIndex(3)), values.at(randomIndex(3)) });
        if (randomIndex(4) != 0)
            seating.setGroup(guest, groups.at(randomIndex(int(groups.size()))));
    }
    const QList<MNGuest *> guests = seating.guestList();
    const QList<MNTable *> tables = seating.tableList();
    const QList<int> levels = { 0, 1, 3, 4, 5 };
    for (int i = 0; i < 150; ++i) {
        MNGuest *a = guests.at(randomIndex(int(guests.size())));
        MNGuest *b = guests.at(randomIndex(int(guests.size())));
        if (a != b)
            seating.setProximity(a, b, levels.at(randomIndex(int(levels.size()))));
    }
    for (MNGuest *guest : guests) {
        if (randomIndex(3) != 0) {
            MNTable *table = tables.at(randomIndex(int(tables.size())));
            const int seat = randomIndex(table->seatCount());
            // A seat that is already taken is left alone, and the guest who drew it starts without
            // a seat. This helps to leave unseated guests for the steps below.
            if (!seating.guestAtSeat(table, seat))
                seating.setOccupant(table, seat, guest);
        }
    }
    seating.rescore();

    for (int step = 0; step < 500; ++step) {
        QList<MNTable *> changed;
        MNGuest *guest = guests.at(randomIndex(int(guests.size())));
        // An unseated guest leaves from null, and the cases below use that to tell whether the
        // guest has a seat.
        MNTable *from = nullptr;
        int fromSeat = -1;
        seating.findGuest(guest, &from, &fromSeat);
        MNTable *to = tables.at(randomIndex(int(tables.size())));
        const int toSeat = randomIndex(to->seatCount());
        switch (randomIndex(4)) {
        case 0: // move or swap onto any seat
            seating.assignGuest(guest, to, toSeat, false, false);
            changed = { from, to };
            break;
        case 1: { // swap with a seated guest
            MNGuest *other = to->guest(toSeat);
            // The continue goes on with the next step of the loop, not just past the switch. If
            // there is no one to swap with, nothing has changed and there is nothing to compare.
            if (!other || !from)
                continue;
            seating.assignGuest(guest, to, toSeat, false, false);
            changed = { to, from };
            break;
        }
        case 2: // unseat
            if (!from)
                continue;
            seating.setOccupant(from, fromSeat, nullptr);
            changed = { from };
            break;
        default: // take a seat, its occupant losing it
            seating.setOccupant(to, toSeat, guest);
            // The guest's former table is listed along with the new one, as its score can change
            // when he leaves it. The list must name each table whose seats changed; the nearby
            // ones are for rescoreTables() to find.
            changed = { to, from };
            break;
        }
        // Removes the null entry of a guest who had no seat before. If the guest moved within one
        // table, that table stays in the list twice.
        changed.removeAll(nullptr);
        seating.rescoreTables(changed);
        const ScoreState incremental = stateOf(seating);

        // The full rescore runs on a copy, so it cannot repair the partly rescored seating. The
        // copy has to refer to the same MNTable objects, since describeDifference() looks the
        // tables up by pointer.
        MNFakeSeating full(seating);
        full.rescore();
        const QString difference = describeDifference(incremental, stateOf(full));
        if (!difference.isEmpty())
            QFAIL(qPrintable(QStringLiteral("step %1: %2").arg(step).arg(difference)));
    }
    // The plan kept a real mix of seated and unseated guests throughout.
    QVERIFY(seating.assignedGuestCount() > 20);
    QVERIFY(seating.assignedGuestCount() < 90);
}

void tst_SeatingScore::documentRescoreSignals()
{
    MNDocument doc;
    const MNPlanFixture plan = buildSmallPlan(doc);
    QSignalSpy tableSpy(&doc, &MNDocument::eventScoreChangeTable);
    QSignalSpy totalSpy(&doc, &MNDocument::eventScoreChange);
    QList<MNTable *> order;
    // Both signals write into one list, with a null pointer for the total, so the list shows their
    // order as well as their number. The total must come last, after the tables it is made of.
    connect(&doc, &MNDocument::eventScoreChangeTable, this,
            [&](MNTable *table) { order.append(table); });
    connect(&doc, &MNDocument::eventScoreChange, this, [&] { order.append(nullptr); });

    doc.rescore();
    QCOMPARE(order, (QList<MNTable *> { plan.roundTable, plan.rectTable, nullptr }));
    const int total = doc.score();
    int sum = 0;
    for (MNTable *table : doc.tableList())
        sum += doc.tableScore(table);
    // Eve (declined) and Hugo (cancelled) are unseated but may not sit.
    QCOMPARE(total, sum);

    // The two tables are near each other: a change at one rescores both.
    order.clear();
    doc.rescoreTables({ plan.rectTable });
    QCOMPARE(order, (QList<MNTable *> { plan.roundTable, plan.rectTable, nullptr }));
    // No seat or wish was changed before this partial rescore, so it has to arrive at the same
    // total as the full one.
    QCOMPARE(doc.score(), total);
}

void tst_SeatingScore::documentNearbyTablesRing()
{
    MNDocument doc;
    const MNPlanFixture plan = buildSmallPlan(doc);
    MNGuest *ann = plan.guests.at(0);
    MNGuest *fred = plan.guests.at(5);
    // No rescore follows, so setProximity() has to bring the scores up to date itself when called
    // this way. In buildRandomPlan() its fourth argument is false and the caller rescores later.
    doc.setProximity(ann, fred, MNGuest::NotNearTo, true, false);
    const int annSeat = 0;
    // Ann on the round table, Fred at the rectangular one 500 units away.
    QCOMPARE(doc.seatScoreComponent(plan.roundTable, annSeat, MNSeating::NotNearToComponent), -4);
    // The same wish costs Fred three times what it costs Ann, so the value is worked out for each
    // guest and not once for the pair.
    QCOMPARE(doc.seatScoreComponent(plan.rectTable, 0, MNSeating::NotNearToComponent), -12);
}

// The same comparison for MNDocument, through the calls that move guests in a real plan.
// assignGuest(), seatGuests() and unassignGuest() are not followed by a rescore here, so they have
// to keep the scores current themselves.
void tst_SeatingScore::documentIncrementalEqualsFullRescore()
{
    userSettings()->setSolverCouplePlacement(2);
    userSettings()->setSolverSocialDistancing(true);
    seedRandom(4711);
    MNDocument doc;
    buildRandomPlan(doc);
    doc.rescore();
    const QList<MNGuest *> guests = doc.guestList();
    const QList<MNTable *> tables = doc.tableList();

    for (int step = 0; step < 400; ++step) {
        MNGuest *guest = guests.at(randomIndex(int(guests.size())));
        MNTable *from = nullptr;
        int fromSeat = -1;
        doc.findGuest(guest, &from, &fromSeat);
        MNTable *to = tables.at(randomIndex(int(tables.size())));
        const int toSeat = randomIndex(to->seatCount());
        switch (randomIndex(4)) {
        case 0: // move, swap or displace
            doc.assignGuest(guest, to, toSeat, true, false);
            break;
        case 1: { // two guests at once
            // The second guest, table and seat are drawn without looking at the first, so both
            // requests can name the same guest or the same seat. Such a batch has to leave the
            // scores as correct as an ordinary one.
            MNGuest *other = guests.at(randomIndex(int(guests.size())));
            MNTable *to2 = tables.at(randomIndex(int(tables.size())));
            doc.seatGuests({ GuestTableSeat { guest, to, toSeat },
                             GuestTableSeat { other, to2, randomIndex(to2->seatCount()) } },
                           true, false);
            break;
        }
        case 2:
            doc.unassignGuest(guest, true, false);
            break;
        default: // the raw seat change and the rescore of what it touched
            // The old seat is emptied before the new one is filled. If both are the same seat, the
            // other order would remove the guest who had just been put there.
            if (from)
                doc.setOccupant(from, fromSeat, nullptr);
            doc.setOccupant(to, toSeat, guest);
            // For a guest who had no seat, from is null and is passed on as it is, so
            // rescoreTables() has to cope with a null table in its list. The plain setOccupant()
            // calls are why the rescore is asked for here.
            doc.rescoreTables({ from, to });
            break;
        }
        // The state must be taken before the full rescore, which overwrites the scores in the same
        // document. Each step then starts from fully rescored values, so unlike in the fake
        // seating test a difference points to the step that reports it.
        const ScoreState incremental = stateOf(doc);
        doc.rescore();
        const QString difference = describeDifference(incremental, stateOf(doc));
        if (!difference.isEmpty())
            QFAIL(qPrintable(QStringLiteral("step %1: %2").arg(step).arg(difference)));
    }
    // Guards against a run in which nearly everyone ended up without a seat, where the comparisons
    // would pass with little to compare.
    QVERIFY(doc.assignedGuestCount() > 20);
}

// The moc include below has to stay, because the Q_OBJECT class is defined in this source file and
// not in a header.
MN_TEST_MAIN(tst_SeatingScore)
#include "tst_seatingscore.moc"
