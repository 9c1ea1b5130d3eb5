/*
 * Checks how an MNTable numbers, groups, compares, adds and removes its seats, using expected
 * values worked out by hand for small tables. A TableCounts describes a table by shape and seat
 * counts; helpers turn it into a real MNTable, so a data row can carry a description instead of a
 * live object. Qt Test runs a slot once for each row of its matching _data slot, and the slot
 * builds a fresh table every time. The geometry tests pass in a chair width, since an
 * automatically sized table grows with its chairs. Seat indexes start at 0 and run side after
 * side.
 */
#include "mncontact.h"
#include "mnguest.h"
#include "mnseats.h"
#include "mntable.h"
#include "mntestmain.h"

#include <QtTest>

#include <memory>
#include <vector>

namespace {

// Written as a float widened to double, so it is close to but not exactly the double 0.87.
// Distances expected below are multiples of it: 2 seats give about 1.74, 3 seats about 2.61.
const double SeatChair = double(0.87f);

// Plain values that can be copied into a test row. What the four counts mean depends on the shape:
// a circular table takes its total from across, while an E-shaped one takes its seats from the
// sections.
struct TableCounts
{
    int shape = 0;
    int across = 0;
    int down = 0;
    int across2 = 0;
    int down2 = 0;
    QList<MNSection> sections;
};

// The caller owns the table. As built here it numbers from 1 clockwise, leaves a gap between last
// and first seat of a round table and sizes itself automatically; tests set just the properties
// they want to differ.
std::unique_ptr<MNTable> newSeatsTable(const TableCounts &spec)
{
    return std::make_unique<MNTable>(
            QStringLiteral("T"), spec.shape, QStringLiteral("Table"), spec.across, spec.down,
            spec.across2, spec.down2, spec.sections, QPointF(), 0.0, QString(), false, true, 0.0,
            0.0, 0, false, QStringList(), 1, true, false, false, MNGradient(), 0, 0);
}

// Shorthand for tables without sections. An E-shaped table built this way would have no seats, so
// it needs the TableCounts overload or newETable().
std::unique_ptr<MNTable> newSeatsTable(int shape, int across, int down = 0, int across2 = 0,
                                       int down2 = 0)
{
    TableCounts spec;
    spec.shape = shape;
    spec.across = across;
    spec.down = down;
    spec.across2 = across2;
    spec.down2 = down2;
    return newSeatsTable(spec);
}

// Top: 1 + 5 + 1 seats (0..6); three prongs of 2 + 1 + 2 seats, the last one
// first in the seat list: section 3 holds 7..11, section 2 12..16, section 1
// 17..21.
QList<MNSection> seatsESections(int prongAcross = 1)
{
    // The three numbers are across, down and down 2. The extra trailing arguments on "Top" and "2"
    // go with their being VIP sections; vip() rebuilds both without them and the VIP status is
    // gone.
    return { MNSection(QStringLiteral("Top"), 5, 1, 1, true, 0.0, 0.0, true),
             MNSection(QStringLiteral("1"), prongAcross, 2, 2),
             MNSection(QStringLiteral("2"), prongAcross, 2, 2, true, 0.0, 0.0, true),
             MNSection(QStringLiteral("3"), prongAcross, 2, 2) };
}

// With prongAcross 1 the table has 7 + 3 * 5 = 22 seats; with 3 it has 7 + 3 * 7 = 28, and the
// prongs become too wide for their sides to face each other.
std::unique_ptr<MNTable> newETable(int prongAcross = 1)
{
    TableCounts spec;
    spec.shape = MNTable::EShaped;
    spec.sections = seatsESections(prongAcross);
    return newSeatsTable(spec);
}

// Adds up what the sections claim to hold, to be compared with the table's own seatCount() after
// seats are added or removed; the two must stay equal.
int sectionSeatSum(const MNTable &table)
{
    int sum = 0;
    for (const MNSection &section : table.sections())
        sum += section.seatCount();
    return sum;
}

// Copies the neighbours into a QList so that QCOMPARE can match them, order included, against a
// literal list.
QList<int> toList(const MNSeatNeighbours &seats)
{
    return QList<int>(seats.cbegin(), seats.cend());
}

// Guests seated on every seat of the table, in seat order.
std::vector<std::unique_ptr<MNGuest>> seatEveryone(MNTable &table)
{
    // The returned vector owns the guests while the table is handed raw pointers, so the caller
    // must keep the vector for as long as it asks the table about its guests.
    std::vector<std::unique_ptr<MNGuest>> guests;
    for (int seat = 0; seat < table.seatCount(); ++seat) {
        // The seat number serves as the guest's name, which ties each guest to the seat it started
        // on.
        const QString name = QString::number(seat);
        guests.push_back(std::make_unique<MNGuest>(QString(), false, name, QString(), name,
                                                   QString(), QString(), QString(), 0, 0, false,
                                                   QString(), nullptr, false, 0, QString(),
                                                   MNGuestContact(), MNCustomValues()));
        table.setGuest(guests.back().get(), seat);
    }
    return guests;
}

} // namespace

// Lets QTest::addColumn and QFETCH carry the struct through QVariant. It has to stand outside the
// anonymous namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(TableCounts)

class tst_Seats : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the slots by name: X_data() fills the rows for X(), so renaming one of a pair
    // without the other cuts the test off from its rows.
    void sides_data();
    void sides();
    void sectionsOfAnEShapedTable();

    void seatNames_data();
    void seatNames();
    void customSeatNames();
    void sortedSeatNames();
    void fitSeatNumberList();
    void numberToLetters_data();
    void numberToLetters();

    void vip();

    void adjacency_data();
    void adjacency();
    void oppositeSeats_data();
    void oppositeSeats();
    void oppositeSeatsFollowTheChairSize();
    void hasFacingSeats_data();
    void hasFacingSeats();
    void seatsNextTo();
    void seatsNextToAndNear();
    void seatsNotNextTo();

    void seatsOnCurvesAndOpenSides();
    void middleSeatOfLongestSide_data();
    void middleSeatOfLongestSide();
    void wrapSeatIndex();

    void insertSeat();
    void insertSeatGrowsTheRightSide_data();
    void insertSeatGrowsTheRightSide();
    void deleteSeat();
    void deleteSeatShrinksTheRightSide();
    void seatsOutsideTheTableChangeNothing();
};

void tst_Seats::sides_data()
{
    QTest::addColumn<TableCounts>("spec");
    QTest::addColumn<QList<int>>("perSide");

    auto spec = [](int shape, int a, int b = 0, int c = 0, int d = 0) {
        TableCounts s;
        s.shape = shape;
        s.across = a;
        s.down = b;
        s.across2 = c;
        s.down2 = d;
        return s;
    };
    // The shape numbers are written out instead of using the enum, which also pins down their
    // values.
    QTest::newRow("circular") << spec(0, 8) << QList<int> { 8 };
    QTest::newRow("oval") << spec(10, 5) << QList<int> { 5 };
    QTest::newRow("rectangular") << spec(1, 3, 2) << QList<int> { 3, 2, 3, 2 };
    QTest::newRow("custom") << spec(6, 3, 2, 4, 1) << QList<int> { 3, 2, 4, 1 };
    QTest::newRow("serpentine") << spec(13, 6, 1, 3, 1) << QList<int> { 6, 1, 3, 1 };
    // A head table has seats on its first side, yet still reports four sides, three of them empty.
    QTest::newRow("head") << spec(7, 6) << QList<int> { 6, 0, 0, 0 };
    QTest::newRow("seat row") << spec(11, 6) << QList<int> { 6, 0, 0, 0 };
    QTest::newRow("banquet") << spec(8, 4) << QList<int> { 4, 0, 4, 0 };
    // The curve comes first and takes the down count; the straight side follows with the across
    // count. That is why 4 and 5 appear here as 5, 4.
    QTest::newRow("semi-circular") << spec(9, 4, 5) << QList<int> { 5, 4 };
    // A shape that has no sides gives its table no seats either: sides() then expects a
    // seatCount() of 0 although across is 4.
    QTest::newRow("old head") << spec(2, 4) << QList<int> {};
    QTest::newRow("unknown") << spec(20, 4) << QList<int> {};

    TableCounts e;
    e.shape = 12;
    e.sections = seatsESections();
    // Top as down, across, down 2, then sections 3, 2 and 1 with three sides each. The two zeros
    // are the gaps between neighbouring prongs, which count as empty sides.
    QTest::newRow("E-shaped") << e << QList<int> { 1, 5, 1, 2, 1, 2, 0, 2, 1, 2, 0, 2, 1, 2 };
    // Unequal down counts show the order of the top's sides: down 1, across 3, down 2 with 2.
    e.sections = { MNSection(QStringLiteral("Top"), 3, 1, 2) };
    QTest::newRow("E-shaped top only") << e << QList<int> { 1, 3, 2 };
    e.sections.clear();
    QTest::newRow("E-shaped without sections") << e << QList<int> {};
}

void tst_Seats::sides()
{
    QFETCH(TableCounts, spec);
    QFETCH(QList<int>, perSide);

    const auto table = newSeatsTable(spec);
    QCOMPARE(table->seatsPerSide(), perSide);
    QCOMPARE(table->sideCount(), perSide.size());

    // The counter runs on over all sides, so an empty side uses up no index. For the banquet row
    // 4, 0, 4, 0 the seats 4 to 7 must report side 2, not side 1.
    int seat = 0;
    for (int side = 0; side < perSide.size(); ++side) {
        for (int i = 0; i < perSide.at(side); ++i, ++seat)
            QCOMPARE(table->sideOfSeat(seat), side);
    }
    // The counter now equals the number of seats, which makes it the first index past the end;
    // that index and -1 both belong to no side.
    QCOMPARE(seat, table->seatCount());
    QCOMPARE(table->sideOfSeat(seat), -1);
    QCOMPARE(table->sideOfSeat(-1), -1);
}

void tst_Seats::sectionsOfAnEShapedTable()
{
    const auto table = newETable();
    QCOMPARE(table->seatCount(), 22);
    // With n sections there are 3n sides plus n - 2 gaps between the n - 1 prongs, which makes 4n
    // - 2, here 14.
    QCOMPARE(table->sideCount(), 4 * 4 - 2);

    // Indexed by section. The prongs' ranges fall as the section number rises, because the seat
    // list goes round the table and reaches the last prong first.
    const QList<QPair<int, int>> ranges { { 0, 6 }, { 17, 21 }, { 12, 16 }, { 7, 11 } };
    for (int section = 0; section < 4; ++section) {
        int first = -1;
        int last = -1;
        table->seatRange(section, first, last);
        QCOMPARE(qMakePair(first, last), ranges.at(section));
        QCOMPARE(table->seatCount(section), last - first + 1);
        for (int seat = first; seat <= last; ++seat)
            QCOMPARE(table->sectionOfSeat(seat), section);
    }
    int first = -1;
    int last = -1;
    // Section -1 stands for the whole table.
    table->seatRange(-1, first, last);
    QCOMPARE(qMakePair(first, last), qMakePair(0, 21));
    // A seat past the end is reported as section 0, the same answer as for a seat at the top, so
    // callers can't use the result to detect a bad index. An unknown section simply has no seats.
    QCOMPARE(table->sectionOfSeat(22), 0);
    QCOMPARE(table->seatCount(7), 0);
}

void tst_Seats::seatNames_data()
{
    QTest::addColumn<TableCounts>("spec");
    QTest::addColumn<bool>("clockwise");
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("bySection");
    QTest::addColumn<QList<int>>("seats");
    QTest::addColumn<QStringList>("names");

    TableCounts rect;
    rect.shape = 1;
    rect.across = 3;
    rect.down = 2;
    TableCounts round;
    round.shape = 0;
    round.across = 8;
    TableCounts e;
    e.shape = 12;
    e.sections = seatsESections();

    QTest::newRow("rectangular clockwise") << rect << true << 1 << false << QList<int> { 0, 1, 9 }
                                           << QStringList { "1", "2", "10" };
    QTest::newRow("rectangular from 0")
            << rect << true << 0 << false << QList<int> { 0, 9 } << QStringList { "0", "9" };
    // On a rectangular table the whole order is reversed: with 10 seats from 1, seat 0 gets 1 + 9
    // - 0 = 10 and seat 9 gets 1.
    QTest::newRow("rectangular anticlockwise")
            << rect << false << 1 << false << QList<int> { 0, 1, 9 }
            << QStringList { "10", "9", "1" };
    // On a round table seat 0 keeps the first number and the others count backwards from it: seat
    // 7 gets 2 and seat 1 gets 8.
    QTest::newRow("round anticlockwise") << round << false << 1 << false << QList<int> { 0, 1, 7 }
                                         << QStringList { "1", "8", "2" };
    // There are no sections to restart in, so the numbers run on from the start value: seat 7 gets
    // 3 + 7 = 10.
    QTest::newRow("round by section has no effect")
            << round << true << 3 << true << QList<int> { 0, 7 } << QStringList { "3", "10" };
    // Each section starts again at 1 and the start value 5 is ignored. Seats 7, 12 and 17 are the
    // first seats of their prongs.
    QTest::newRow("E clockwise by section")
            << e << true << 5 << true << QList<int> { 0, 6, 7, 8, 12, 17 }
            << QStringList { "1", "7", "1", "2", "1", "1" };
    // The reversal stays within each section: the top's 7 seats run from 7 down to 1, and the
    // prong 7..11 from 5 down to 1.
    QTest::newRow("E anticlockwise by section")
            << e << false << 5 << true << QList<int> { 0, 6, 7, 11, 21 }
            << QStringList { "7", "1", "5", "1", "1" };
    QTest::newRow("E clockwise") << e << true << 1 << false << QList<int> { 0, 7, 21 }
                                 << QStringList { "1", "8", "22" };
    // The top and the prongs are reversed as two separate blocks. Seats 6 to 0 get 1 to 7, then
    // seats 21 to 7 get 8 to 22, so the top keeps the low numbers.
    QTest::newRow("E anticlockwise") << e << false << 1 << false << QList<int> { 6, 5, 0, 7, 21 }
                                     << QStringList { "1", "2", "7", "22", "8" };
}

void tst_Seats::seatNames()
{
    QFETCH(TableCounts, spec);
    QFETCH(bool, clockwise);
    QFETCH(int, from);
    QFETCH(bool, bySection);
    QFETCH(QList<int>, seats);
    QFETCH(QStringList, names);

    const auto table = newSeatsTable(spec);
    table->setSeatsNumberedClockwise(clockwise);
    table->setSeatsNumberedFrom(from);
    table->setNumberSeatsBySection(bySection);
    // Names are looked up by position in the seats list, so a row needs as many names as seats;
    // surplus names would go unchecked.
    for (int i = 0; i < seats.size(); ++i)
        QCOMPARE(table->seatName(seats.at(i)), names.at(i));
}

void tst_Seats::customSeatNames()
{
    const auto table = newSeatsTable(0, 4);
    // Start value and direction are set to show that they play no part once custom labels are in
    // use: otherwise seat 3 would be 11, yet "4" is expected.
    table->setSeatsNumberedFrom(10);
    table->setSeatsNumberedClockwise(false);
    table->setUsesCustomSeatNumbers(true);
    table->setCustomSeatNumbers({ QStringLiteral("North"), QString() });
    QCOMPARE(table->seatName(0), QStringLiteral("North"));
    // An empty custom label is a label too and is returned as it is; the fallback number applies
    // past the end of the list.
    QCOMPARE(table->seatName(1), QString());
    // Beyond the list: the seat's place counted from 1.
    QCOMPARE(table->seatName(2), QStringLiteral("3"));
    QCOMPARE(table->seatName(3), QStringLiteral("4"));
}

void tst_Seats::sortedSeatNames()
{
    const auto table = newSeatsTable(0, 4);
    table->setUsesCustomSeatNumbers(true);
    // The list mixes a number that sorts wrongly as text, a plain word and a duplicate with a
    // leading space.
    table->setCustomSeatNumbers({ QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("A"),
                                  QStringLiteral(" 9") });

    auto indexes = [](const QList<MNSeatIndexAndName> &entries) {
        QList<int> result;
        for (const MNSeatIndexAndName &entry : entries)
            result.append(entry.seatIndex());
        return result;
    };
    // 9 before 10 by value, text after numbers, equal keys by seat index.
    const QList<MNSeatIndexAndName> sorted = table->seatIndexesAndNames(true);
    QCOMPARE(indexes(sorted), (QList<int> { 1, 3, 0, 2 }));
    // Blanks are dropped from the sort key but kept in the label that is shown.
    QCOMPARE(sorted.at(1).label(), QStringLiteral(" 9"));
    // Padding to ten digits makes text order agree with number order: "0000000009" sorts before
    // "0000000010", while "9" would sort after "10".
    QCOMPARE(sorted.at(0).sortKey(), QStringLiteral("0000000009"));
    QCOMPARE(MNSeatIndexAndName(0, QStringLiteral(" Bar ")).sortKey(), QStringLiteral("Bar"));
    QCOMPARE(indexes(table->seatIndexesAndNames(false)), (QList<int> { 0, 1, 2, 3 }));

    // Numbers that follow the seats stay in seat order.
    table->setUsesCustomSeatNumbers(false);
    QCOMPARE(indexes(table->seatIndexesAndNames(true)), (QList<int> { 0, 1, 2, 3 }));
    table->setSeatsNumberedClockwise(false);
    // Anticlockwise labels for seats 0 to 3 are 1, 4, 3, 2, so sorting by label visits the seats
    // as 0, 3, 2, 1.
    QCOMPARE(indexes(table->seatIndexesAndNames(true)), (QList<int> { 0, 3, 2, 1 }));

    const auto e = newETable();
    const QList<MNSeatIndexAndName> section = e->seatIndexesAndNames(false, 2);
    QCOMPARE(indexes(section), (QList<int> { 12, 13, 14, 15, 16 }));
    // Asking for one section limits the entries, not the numbering: seat 12 is still the table's
    // 13th seat.
    QCOMPARE(section.at(0).label(), QStringLiteral("13"));

    QVERIFY(newSeatsTable(0, 0)->seatIndexesAndNames(true).isEmpty());
}

void tst_Seats::fitSeatNumberList()
{
    QStringList labels;
    // The list is changed in place: missing entries are filled with their position counted from 1,
    // and extra ones are cut from the end.
    MNTable::fitSeatNumberList(3, labels);
    QCOMPARE(labels, (QStringList { "1", "2", "3" }));
    MNTable::fitSeatNumberList(1, labels);
    QCOMPARE(labels, QStringList { "1" });
    labels = QStringList { "A", "B" };
    MNTable::fitSeatNumberList(4, labels);
    // Existing labels are kept, and the new ones take their number from their place, not from the
    // labels before them.
    QCOMPARE(labels, (QStringList { "A", "B", "3", "4" }));
    // A negative count is treated as 0 and empties the list.
    MNTable::fitSeatNumberList(-2, labels);
    QVERIFY(labels.isEmpty());
}

void tst_Seats::numberToLetters_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("letters");

    QTest::newRow("1") << 1 << "A";
    QTest::newRow("26") << 26 << "Z";
    // The letters work like digits from 1 to 26 with no zero: 27 = 1 * 26 + 1 gives AA, 702 = 26 *
    // 26 + 26 gives ZZ, and 703 needs a third letter. Zero and negative numbers have no such form
    // and give an empty string.
    QTest::newRow("27") << 27 << "AA";
    QTest::newRow("28") << 28 << "AB";
    QTest::newRow("702") << 702 << "ZZ";
    QTest::newRow("703") << 703 << "AAA";
    QTest::newRow("0") << 0 << "";
    QTest::newRow("negative") << -4 << "";
}

void tst_Seats::numberToLetters()
{
    QFETCH(int, number);
    QFETCH(QString, letters);
    // The leading :: is required, because the test slot of the same name hides the free function
    // inside this class.
    QCOMPARE(::numberToLetters(number), letters);
}

void tst_Seats::vip()
{
    // Sections 0 and 2 are VIP; the table's own flag does not count once
    // there are sections.
    const auto e = newETable();
    e->setVipTable(true);
    QCOMPARE(e->vipSections(), (QList<int> { 0, 2 }));
    QVERIFY(e->isVipSeat(0));
    QVERIFY(e->isVipSeat(12));
    QVERIFY(!e->isVipSeat(7));
    QVERIFY(!e->isVipSeat(17));
    // For -1, one VIP section is enough to make the whole table count as VIP. A section number
    // that doesn't exist is not VIP.
    QVERIFY(e->isVipTable(-1));
    QVERIFY(e->isVipTable(2));
    QVERIFY(!e->isVipTable(1));
    QVERIFY(!e->isVipTable(9));

    QList<MNSection> plain = seatsESections();
    plain[0] = MNSection(QStringLiteral("Top"), 5, 1, 1);
    plain[2] = MNSection(QStringLiteral("2"), 1, 2, 2);
    e->setSections(plain);
    // The table's own flag is still set from above, yet without a VIP section it has no effect.
    QVERIFY(!e->isVipTable(-1));
    QVERIFY(e->vipSections().isEmpty());

    // Without sections it is the table's flag that decides for all seats.
    const auto round = newSeatsTable(0, 6);
    QVERIFY(!round->isVipSeat(2));
    round->setVipTable(true);
    QVERIFY(round->isVipSeat(2));
    QVERIFY(round->isVipTable(-1));
}

void tst_Seats::adjacency_data()
{
    QTest::addColumn<TableCounts>("spec");
    QTest::addColumn<bool>("evenly");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<bool>("adjacent");

    TableCounts rect;
    rect.shape = 1;
    rect.across = 3;
    rect.down = 2;
    TableCounts banquet;
    banquet.shape = 8;
    banquet.across = 4;
    TableCounts round;
    round.shape = 0;
    round.across = 8;
    TableCounts head;
    head.shape = 7;
    head.across = 4;
    TableCounts e;
    e.shape = 12;
    e.sections = seatsESections();

    QTest::newRow("rect along a side") << rect << false << 0 << 1 << true;
    QTest::newRow("rect round a corner") << rect << false << 2 << 3 << true;
    QTest::newRow("rect last and first") << rect << false << 9 << 0 << true;
    QTest::newRow("rect either order") << rect << false << 0 << 9 << true;
    QTest::newRow("rect two apart") << rect << false << 0 << 2 << false;
    QTest::newRow("rect itself") << rect << false << 4 << 4 << false;
    // Both ends of a banquet table are empty sides, and an empty side separates its neighbours
    // although the indexes 3 and 4 follow each other.
    QTest::newRow("banquet across the end") << banquet << false << 3 << 4 << false;
    QTest::newRow("banquet last and first") << banquet << false << 7 << 0 << false;
    QTest::newRow("banquet along a side") << banquet << false << 5 << 6 << true;
    // The round table's last and first seat have a gap between them unless seats are spaced
    // evenly, as in the next row.
    QTest::newRow("round gap") << round << false << 7 << 0 << false;
    QTest::newRow("round spaced evenly") << round << true << 7 << 0 << true;
    QTest::newRow("round neighbours") << round << false << 3 << 4 << true;
    QTest::newRow("head ends") << head << false << 3 << 0 << false;
    QTest::newRow("E top to first prong") << e << false << 6 << 7 << true;
    // Seats 11 and 12 sit on different prongs with an empty gap side between them, whereas 6 and 7
    // above meet in the corner of top and prong.
    QTest::newRow("E across the gap") << e << false << 11 << 12 << false;
    QTest::newRow("E prong corner") << e << false << 8 << 9 << true;
    QTest::newRow("E last prong to top") << e << false << 21 << 0 << true;
    // Index 8 would wrap round to seat 0, which is next to 7 when seats are spaced evenly; an
    // index outside the table must not be wrapped here.
    QTest::newRow("seat outside") << round << true << 7 << 8 << false;
}

void tst_Seats::adjacency()
{
    QFETCH(TableCounts, spec);
    QFETCH(bool, evenly);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(bool, adjacent);

    const auto table = newSeatsTable(spec);
    table->setSpaceSeatsEvenly(evenly);
    QCOMPARE(table->seatsAreAdjacent(a, b), adjacent);
    // Asking in the opposite order has to give the same answer.
    QCOMPARE(table->seatsAreAdjacent(b, a), adjacent);
}

void tst_Seats::oppositeSeats_data()
{
    QTest::addColumn<TableCounts>("spec");
    QTest::addColumn<QList<int>>("opposites"); // one per seat, -1 for none

    TableCounts rect;
    rect.shape = 1;
    rect.across = 3;
    rect.down = 2;
    // Facing sides run in opposite directions, so partners on the long sides add up to 7: 0 and 7,
    // 1 and 6, 2 and 5. The ends are 3 chairs or 2.61 m apart, too far, so seats 3, 4, 8 and 9
    // have no partner.
    QTest::newRow("rectangular 3 x 2") << rect << QList<int> { 7, 6, 5, -1, -1, 2, 1, 0, -1, -1 };

    TableCounts narrow = rect;
    narrow.across = 2;
    // At 2 chairs or 1.74 m both ways, the ends face each other as well: 2 with 7 and 3 with 6.
    QTest::newRow("rectangular 2 x 2") << narrow << QList<int> { 5, 4, 7, 6, 1, 0, 3, 2 };

    TableCounts banquet;
    banquet.shape = 8;
    banquet.across = 4;
    QTest::newRow("banquet") << banquet << QList<int> { 7, 6, 5, 4, 3, 2, 1, 0 };

    TableCounts custom;
    custom.shape = 6;
    custom.across = 2;
    custom.down = 1;
    custom.across2 = 1;
    custom.down2 = 1;
    // Sides of 2 and 1 seats can't be paired, so seats 0, 1 and 3 face nobody. The ends hold one
    // seat each and lie 1.74 m apart, which pairs 2 with 4.
    QTest::newRow("custom uneven sides") << custom << QList<int> { -1, -1, 4, -1, 2 };

    TableCounts round;
    round.shape = 0;
    round.across = 8;
    QTest::newRow("circular") << round << QList<int>(8, -1);

    TableCounts e;
    e.shape = 12;
    e.sections = seatsESections();
    QList<int> eOpposites(22, -1);
    // A prong's five seats are two on one side, one at the end and two on the other side. The
    // outer four pair up across the prong; the end seat and the whole top keep -1.
    for (const int first : { 7, 12, 17 }) {
        eOpposites[first] = first + 4;
        eOpposites[first + 1] = first + 3;
        eOpposites[first + 3] = first + 1;
        eOpposites[first + 4] = first;
    }
    QTest::newRow("E-shaped") << e << eOpposites;
    e.sections = seatsESections(3); // prong ends 2.61 wide
    QTest::newRow("E-shaped wide prongs") << e << QList<int>(28, -1);
}

void tst_Seats::oppositeSeats()
{
    QFETCH(TableCounts, spec);
    QFETCH(QList<int>, opposites);

    const auto table = newSeatsTable(spec);
    QCOMPARE(table->seatCount(), opposites.size());
    for (int seat = 0; seat < opposites.size(); ++seat) {
        const int opposite = opposites.at(seat);
        QCOMPARE(table->oppositeSeat(seat, SeatChair), opposite);
        if (opposite >= 0) {
            // A facing seat also counts as next to, although it shares no side with the seat.
            QVERIFY(table->isOppositeSeat(seat, opposite, SeatChair));
            QVERIFY(table->seatsAreNextTo(seat, opposite, SeatChair));
        }
    }
    // For a seat without a partner oppositeSeat() returns -1, so merely comparing the results
    // would make -1 "opposite". It must be refused for every table.
    QVERIFY(!table->isOppositeSeat(3, -1, SeatChair));
    QCOMPARE(table->oppositeSeat(-1, SeatChair), -1);
    QCOMPARE(table->oppositeSeat(opposites.size(), SeatChair), -1);
}

void tst_Seats::oppositeSeatsFollowTheChairSize()
{
    // 3 x 3 seats: 2.61 m across each way with the usual chair, so nobody
    // faces anybody; with 0.6 m chairs the table is 1.8 m and they do.
    const auto table = newSeatsTable(1, 3, 3);
    QCOMPARE(table->oppositeSeat(0, SeatChair), -1);
    QVERIFY(!table->hasFacingSeats(-1, SeatChair));
    // The distance shrinks with the chair: 3 * 0.6 = 1.8. Sides hold 0..2, 3..5, 6..8 and 9..11,
    // so 0 pairs with 8 and 3 with 11.
    QCOMPARE(table->oppositeSeat(0, 0.6), 8);
    QCOMPARE(table->oppositeSeat(3, 0.6), 11);
    QVERIFY(table->hasFacingSeats(-1, 0.6));

    // Stored sizes count when auto size is off.
    table->setAutoSize(false);
    // The size across separates the two down sides and the size down separates the two across
    // sides. So 1.9 lets seat 0 face 8, while 3.0 is too far for seat 3. The chair width no longer
    // sets the distance.
    table->setSizeAcross(3.0);
    table->setSizeDown(1.9);
    QCOMPARE(table->oppositeSeat(0, SeatChair), 8);
    QCOMPARE(table->oppositeSeat(3, SeatChair), -1);
}

void tst_Seats::hasFacingSeats_data()
{
    QTest::addColumn<TableCounts>("spec");
    QTest::addColumn<int>("end1");
    QTest::addColumn<int>("section");
    QTest::addColumn<bool>("facing");

    auto spec = [](int shape, int a, int b = 0, int c = 0, int d = 0) {
        TableCounts s;
        s.shape = shape;
        s.across = a;
        s.down = b;
        s.across2 = c;
        s.down2 = d;
        return s;
    };
    QTest::newRow("rectangular 3 x 2") << spec(1, 3, 2) << 0 << -1 << true;
    QTest::newRow("rectangular 3 x 3") << spec(1, 3, 3) << 0 << -1 << false;
    // Empty long sides don't stop the ends from facing each other.
    QTest::newRow("rectangular ends only") << spec(1, 0, 3) << 0 << -1 << true;
    QTest::newRow("banquet") << spec(8, 6) << 0 << -1 << true;
    QTest::newRow("custom long sides") << spec(6, 3, 1, 3, 1) << 0 << -1 << true;
    // Both pairs fail for different reasons: the long sides hold 3 and 2 seats, and the equal ends
    // are 3 chairs or 2.61 m apart.
    QTest::newRow("custom uneven") << spec(6, 3, 1, 2, 1) << 0 << -1 << false;
    // The long sides are uneven, but the ends match at 2 seats each and are 1.74 m apart. The next
    // row differs just in the curve of one end, which is enough to end the facing.
    QTest::newRow("custom ends") << spec(6, 2, 2, 1, 2) << 0 << -1 << true;
    QTest::newRow("custom curved end") << spec(6, 2, 2, 1, 2) << 30 << -1 << false;
    QTest::newRow("circular") << spec(0, 8) << 0 << -1 << false;

    TableCounts e;
    e.shape = 12;
    e.sections = seatsESections();
    QTest::newRow("E-shaped") << e << 0 << -1 << true;
    // Limited to a section, the answer covers that section's seats: a prong has facing sides, the
    // top has none.
    QTest::newRow("E-shaped prong") << e << 0 << 2 << true;
    QTest::newRow("E-shaped top") << e << 0 << 0 << false;
    e.sections = seatsESections(3);
    QTest::newRow("E-shaped wide prongs") << e << 0 << -1 << false;
}

void tst_Seats::hasFacingSeats()
{
    QFETCH(TableCounts, spec);
    QFETCH(int, end1);
    QFETCH(int, section);
    QFETCH(bool, facing);

    const auto table = newSeatsTable(spec);
    table->setEnd1Curve(end1);
    QCOMPARE(table->hasFacingSeats(section, SeatChair), facing);
}

void tst_Seats::seatsNextTo()
{
    const auto rect = newSeatsTable(1, 3, 2);
    // The value -5 can be neither a seat nor the usual -1, so it shows whether the call wrote to
    // the variable.
    int next = -5;
    int previous = -5;
    int opposite = -5;
    // The list comes in the order previous, next, opposite, and previous wraps from seat 0 to the
    // last seat, 9.
    QCOMPARE(toList(rect->seatsNextTo(0, SeatChair, &next, &previous, &opposite)),
             (QList<int> { 9, 1, 7 }));
    QCOMPARE(next, 1);
    QCOMPARE(previous, 9);
    QCOMPARE(opposite, 7);

    // Places for seats not found keep what they held.
    next = previous = opposite = -5;
    QCOMPARE(toList(rect->seatsNextTo(3, SeatChair, &next, &previous, &opposite)),
             (QList<int> { 2, 4 }));
    QCOMPARE(opposite, -5);

    const auto round = newSeatsTable(0, 8);
    // The gap in an unevenly spaced round table leaves its first and last seat with a single
    // neighbour each.
    QCOMPARE(toList(round->seatsNextTo(0, SeatChair)), QList<int> { 1 });
    QCOMPARE(toList(round->seatsNextTo(7, SeatChair)), QList<int> { 6 });
    round->setSpaceSeatsEvenly(true);
    QCOMPARE(toList(round->seatsNextTo(0, SeatChair)), (QList<int> { 7, 1 }));

    // Two seats: the other one once.
    const auto pair = newSeatsTable(0, 2);
    QCOMPARE(toList(pair->seatsNextTo(0, SeatChair)), QList<int> { 1 });
    // Spaced evenly, the previous and the next seat are the same one here, which must not be
    // listed twice.
    pair->setSpaceSeatsEvenly(true);
    QCOMPARE(toList(pair->seatsNextTo(1, SeatChair)), QList<int> { 0 });

    // One seat across from one: listed once although it is on neither side.
    const auto twoFacing = newSeatsTable(8, 1);
    QCOMPARE(toList(twoFacing->seatsNextTo(0, SeatChair)), QList<int> { 1 });

    // A lone seat is not its own neighbour, and a table without seats gives an empty list instead
    // of failing.
    QVERIFY(newSeatsTable(0, 1)->seatsNextTo(0, SeatChair).isEmpty());
    QVERIFY(newSeatsTable(0, 0)->seatsNextTo(0, SeatChair).isEmpty());
}

void tst_Seats::seatsNextToAndNear()
{
    const auto round = newSeatsTable(0, 8);
    // The marker values show how the two lists are treated: nextTo is replaced, so 42 disappears,
    // while near is added to, so 99 stays. Callers who reuse near have to clear it first.
    QList<int> nextTo { 42 };
    QList<int> near { 99 };
    round->seatsNextToAndNear(0, SeatChair, nextTo, near);
    QCOMPARE(nextTo, QList<int> { 1 });
    QCOMPARE(near, (QList<int> { 99, 2, 3, 4, 5, 6, 7 }));

    // Near is the rest of the seat's own section.
    const auto e = newETable();
    int opposite = -1;
    nextTo.clear();
    near.clear();
    // Seat 7 opens section 3, which holds 7..11. Its neighbour 6 belongs to the top, so next-to
    // crosses the section border; near does not, and leaves 9 and 10.
    e->seatsNextToAndNear(7, SeatChair, nextTo, near, nullptr, nullptr, &opposite);
    QCOMPARE(nextTo, (QList<int> { 6, 8, 11 }));
    QCOMPARE(near, (QList<int> { 9, 10 }));
    QCOMPARE(opposite, 11);
}

void tst_Seats::seatsNotNextTo()
{
    const auto rect = newSeatsTable(1, 3, 2);
    // The last argument decides whether the seat itself is left out; with false, seat 0 appears in
    // its own result. Its neighbours 1, 7 and 9 are missing either way.
    QCOMPARE(rect->seatsNotNextTo(0, SeatChair, true), (QList<int> { 2, 3, 4, 5, 6, 8 }));
    QCOMPARE(rect->seatsNotNextTo(0, SeatChair, false), (QList<int> { 0, 2, 3, 4, 5, 6, 8 }));
    const auto e = newETable();
    // The whole table counts here, not just the section. Seat 9 at the prong's end faces nobody,
    // so what drops out is the seat itself with 8 and 10.
    QCOMPARE(e->seatsNotNextTo(9, SeatChair, true).size(), 22 - 3);
}

void tst_Seats::seatsOnCurvesAndOpenSides()
{
    const auto custom = newSeatsTable(6, 2, 2, 2, 2);
    custom->setEnd1Curve(30);
    QList<bool> onCurve;
    for (int seat = 0; seat < 8; ++seat)
        onCurve.append(custom->isSeatOnCurve(seat));
    // The first end curve bends the second side, which holds seats 2 and 3. The second end curve
    // does the same for the fourth side, seats 6 and 7.
    QCOMPARE(onCurve, (QList<bool> { false, false, true, true, false, false, false, false }));
    custom->setEnd2Curve(45);
    QVERIFY(custom->isSeatOnCurve(7));

    const auto semi = newSeatsTable(9, 4, 5);
    // Seats 0 to 4 lie on the curve and the straight side starts at 5.
    QVERIFY(semi->isSeatOnCurve(4));
    QVERIFY(!semi->isSeatOnCurve(5));
    QVERIFY(newSeatsTable(10, 6)->isSeatOnCurve(3));
    QVERIFY(!newSeatsTable(1, 3, 2)->isSeatOnCurve(0));
    const auto row = newSeatsTable(11, 6);
    QVERIFY(!row->isSeatOnCurve(2));
    // A seat row has no ends to bend: the first end curve applies to the row itself, and a
    // negative value counts as curved too.
    row->setEnd1Curve(-20);
    QVERIFY(row->isSeatOnCurve(2));

    const auto serpentine = newSeatsTable(13, 3, 1, 2, 1);
    QList<bool> open;
    QList<bool> curved;
    for (int seat = 0; seat < 7; ++seat) {
        open.append(serpentine->isSeatOnOpenSide(seat));
        curved.append(serpentine->isSeatOnCurve(seat));
    }
    // The sides hold seats 0..2, 3, 4..5 and 6. Both long sides are curved, but just the second of
    // them is open.
    QCOMPARE(open, (QList<bool> { false, false, false, false, true, true, false }));
    QCOMPARE(curved, (QList<bool> { true, true, true, false, true, true, false }));

    // Prong sides facing a neighbouring prong are confined; the top, the
    // prong ends and the outer sides of the outer prongs are open.
    const auto e = newETable();
    QList<int> confined;
    for (int seat = 0; seat < e->seatCount(); ++seat) {
        if (!e->isSeatOnOpenSide(seat))
            confined.append(seat);
    }
    // Seats 10 and 11 of section 3 look at 12 and 13 of section 2, and 15 and 16 look at 17 and 18
    // of section 1. The prong ends 9, 14 and 19 stay open.
    QCOMPARE(confined, (QList<int> { 10, 11, 12, 13, 15, 16, 17, 18 }));
    QVERIFY(newSeatsTable(1, 3, 2)->isSeatOnOpenSide(4));
}

void tst_Seats::middleSeatOfLongestSide_data()
{
    QTest::addColumn<TableCounts>("spec");
    QTest::addColumn<int>("middle");

    auto spec = [](int shape, int a, int b = 0, int c = 0, int d = 0) {
        TableCounts s;
        s.shape = shape;
        s.across = a;
        s.down = b;
        s.across2 = c;
        s.down2 = d;
        return s;
    };
    QTest::newRow("rectangular") << spec(1, 3, 2) << 1;
    // The longest side starts at seat 2 and has 5 seats, so the middle is 2 + 5 / 2 = 4 in whole
    // numbers.
    QTest::newRow("custom, longest second") << spec(6, 2, 5, 3, 1) << 4;
    // When sides are equally long the first one wins; the last one would give 5.
    QTest::newRow("custom, tie") << spec(6, 3, 1, 3, 1) << 1;
    QTest::newRow("semi-circular") << spec(9, 4, 5) << 2;
    QTest::newRow("head") << spec(7, 7) << 3;
    // With an even number of seats the later of the two middle ones is taken, 4 / 2 = 2.
    QTest::newRow("banquet") << spec(8, 4) << 2;
    // A round table has no middle of a side and answers 0, as does a shape without sides.
    QTest::newRow("circular") << spec(0, 8) << 0;
    QTest::newRow("old head") << spec(5, 8) << 0;
    TableCounts e;
    e.shape = 12;
    e.sections = seatsESections();
    // The longest side is the top's across with seats 1 to 5, hence 1 + 5 / 2 = 3.
    QTest::newRow("E-shaped") << e << 3;
}

void tst_Seats::middleSeatOfLongestSide()
{
    QFETCH(TableCounts, spec);
    QFETCH(int, middle);
    QCOMPARE(newSeatsTable(spec)->middleSeatOfLongestSide(), middle);
}

void tst_Seats::wrapSeatIndex()
{
    const auto eight = newSeatsTable(0, 8);
    QCOMPARE(eight->wrapSeatIndex(-1), 7);
    QCOMPARE(eight->wrapSeatIndex(9), 1);
    QCOMPARE(eight->wrapSeatIndex(8), 0);
    // More than one full turn below zero must still end in 0..7. A plain % would give -1 here,
    // since C++ keeps the sign of the dividend.
    QCOMPARE(eight->wrapSeatIndex(-9), 7);
    QCOMPARE(eight->wrapSeatIndex(3), 3);
    for (int index : { -3, 0, 5 })
        QCOMPARE(newSeatsTable(0, 1)->wrapSeatIndex(index), 0);
    // A table without seats has nothing to wrap round.
    QCOMPARE(newSeatsTable(0, 0)->wrapSeatIndex(4), 0);
}

void tst_Seats::insertSeat()
{
    const auto table = newSeatsTable(1, 3, 2);
    table->setCustomSeatNumbers(
            { "a", "b", "c", "d", "e", "f", "g", "h", "i", "j" }); // labels stay with indexes
    const auto guests = seatEveryone(*table);

    // Seat 4 is on the first end, seats 3 and 4. Growing that side alone makes the ends 3 and 2,
    // which a rectangular table can't express, so the shape becomes Custom with all four counts
    // spelled out.
    QVERIFY(table->insertSeat(4));
    QCOMPARE(table->shape(), int(MNTable::Custom));
    QCOMPARE((QList<int> { table->seatsAcross(), table->seatsDown(), table->seatsAcross2(),
                           table->seatsDown2() }),
             (QList<int> { 3, 3, 3, 2 }));
    QCOMPARE(table->seatCount(), 11);
    QVERIFY(!table->guest(4));
    for (int seat = 0; seat < 4; ++seat)
        QCOMPARE(table->guest(seat), guests.at(seat).get());
    // Guests from the insertion point on move up by one, leaving the new seat 4 empty.
    for (int seat = 5; seat <= 10; ++seat)
        QCOMPARE(table->guest(seat), guests.at(seat - 1).get());
    for (const auto &guest : guests)
        QCOMPARE(guest->table(), table.get());
    QCOMPARE(table->customSeatNumbers().size(), 11);
    // Labels don't move with the guests: "e" now names the new empty seat, and the added last seat
    // gets its position, 11, as its label.
    QCOMPARE(table->customSeatNumbers().at(4), QStringLiteral("e"));
    QCOMPARE(table->customSeatNumbers().constLast(), QStringLiteral("11"));
}

void tst_Seats::insertSeatGrowsTheRightSide_data()
{
    QTest::addColumn<TableCounts>("spec");
    QTest::addColumn<int>("seat");
    QTest::addColumn<int>("shape");
    QTest::addColumn<QList<int>>("counts");

    auto spec = [](int shape, int a, int b = 0, int c = 0, int d = 0) {
        TableCounts s;
        s.shape = shape;
        s.across = a;
        s.down = b;
        s.across2 = c;
        s.down2 = d;
        return s;
    };
    // Seat 5 is on the second long side, seats 4 to 7. Uneven sides turn the banquet table into a
    // custom one; the shapes below that already store separate side counts keep their shape.
    QTest::newRow("banquet") << spec(8, 4) << 5 << 6 << QList<int> { 4, 0, 5, 0 };
    QTest::newRow("custom last side") << spec(6, 2, 1, 2, 1) << 5 << 6 << QList<int> { 2, 1, 2, 2 };
    QTest::newRow("serpentine first side")
            << spec(13, 3, 1, 2, 1) << 0 << 13 << QList<int> { 4, 1, 2, 1 };
    // Seat 2 is on the curve, so down grows from 5 to 6; seat 7 in the next row is on the straight
    // side, so across grows instead.
    QTest::newRow("semi-circular curve") << spec(9, 4, 5) << 2 << 9 << QList<int> { 4, 6, 0, 0 };
    QTest::newRow("semi-circular straight") << spec(9, 4, 5) << 7 << 9 << QList<int> { 5, 5, 0, 0 };
    // For circular and head tables these four counts read 0 after the insertion, so the growth
    // shows in seatCount() alone.
    QTest::newRow("circular") << spec(0, 8) << 3 << 0 << QList<int> { 0, 0, 0, 0 };
    QTest::newRow("head") << spec(7, 5) << 0 << 7 << QList<int> { 0, 0, 0, 0 };
}

void tst_Seats::insertSeatGrowsTheRightSide()
{
    QFETCH(TableCounts, spec);
    QFETCH(int, seat);
    QFETCH(int, shape);
    QFETCH(QList<int>, counts);

    const auto table = newSeatsTable(spec);
    const int before = table->seatCount();
    QVERIFY(table->insertSeat(seat));
    QCOMPARE(table->shape(), shape);
    QCOMPARE((QList<int> { table->seatsAcross(), table->seatsDown(), table->seatsAcross2(),
                           table->seatsDown2() }),
             counts);
    QCOMPARE(table->seatCount(), before + 1);
    // For the shapes with counts per side, the sides must still add up to the total after the
    // insertion.
    if (shape != 0 && shape != 7) {
        int sum = 0;
        for (int count : table->seatsPerSide())
            sum += count;
        QCOMPARE(sum, table->seatCount());
    }
}

void tst_Seats::deleteSeat()
{
    const auto round = newSeatsTable(0, 5);
    round->setUsesCustomSeatNumbers(true);
    round->setCustomSeatNumbers({ "a", "b", "c", "d", "e" });
    const auto guests = seatEveryone(*round);

    QVERIFY(round->deleteSeat(0));
    QCOMPARE(round->seatCount(), 4);
    // The removed seat's guest loses its table but the object lives on, still owned by the vector.
    // All the others move down one seat and keep their table.
    QVERIFY(!guests.at(0)->table());
    for (int seat = 0; seat < 4; ++seat) {
        QCOMPARE(round->guest(seat), guests.at(seat + 1).get());
        QCOMPARE(guests.at(seat + 1)->table(), round.get());
    }
    // Labels stay with their index, so it is the last one, "e", that goes, not the label of the
    // deleted seat.
    QCOMPARE(round->customSeatNumbers(), (QStringList { "a", "b", "c", "d" }));

    const auto rect = newSeatsTable(1, 3, 2);
    // Seat 9 is on the second end, so down 2 drops to 1 and the now uneven ends make the table
    // custom.
    QVERIFY(rect->deleteSeat(9));
    QCOMPARE(rect->shape(), int(MNTable::Custom));
    QCOMPARE((QList<int> { rect->seatsAcross(), rect->seatsDown(), rect->seatsAcross2(),
                           rect->seatsDown2() }),
             (QList<int> { 3, 2, 3, 1 }));
    QCOMPARE(rect->seatCount(), 9);
}

void tst_Seats::deleteSeatShrinksTheRightSide()
{
    // Within a section the sides run down, across, down 2 for the top and
    // down 2, across, down for a prong; the seat list always holds exactly
    // the seats of the sections.
    const auto e = newETable();
    // Section 3 holds 7, 8 on down 2, then 9 across, then 10, 11 on down.
    QVERIFY(e->deleteSeat(10)); // section 3, its "down" side
    QCOMPARE(e->section(3), MNSection(QStringLiteral("3"), 1, 1, 2));
    QCOMPARE(e->seatCount(), 21);
    QCOMPARE(sectionSeatSum(*e), e->seatCount());

    QVERIFY(e->insertSeat(0)); // the top's "down" side
    QCOMPARE(e->section(0), MNSection(QStringLiteral("Top"), 5, 2, 1, true, 0.0, 0.0, true));
    // The indexes have moved: after the insertion at 0 the top holds 0..7, with down on 0 and 1,
    // across on 2..6 and down 2 on 7.
    QVERIFY(e->insertSeat(7)); // the top's "down 2" side
    QCOMPARE(e->section(0).seatsDown2(), 2);
    // By now the top has 9 seats (0..8), section 3 has 4 (9..12) and section 2 has 5 (13..17).
    // Section 1 thus starts at 18, and its across seat follows the two of down 2, at 20.
    QVERIFY(e->insertSeat(20)); // section 1, its "across"
    QCOMPARE(e->section(1), MNSection(QStringLiteral("1"), 2, 2, 2));
    QCOMPARE(e->seatCount(), 24);
    QCOMPARE(sectionSeatSum(*e), e->seatCount());
    QCOMPARE(e->sideCount(), 14);
}

void tst_Seats::seatsOutsideTheTableChangeNothing()
{
    const auto rect = newSeatsTable(1, 3, 2);
    // Index 10 equals the seat count, so insertSeat() can't be used to append past the last seat.
    // A refused call must not turn the table into a custom one either.
    for (int seat : { -1, 10 }) {
        QVERIFY(!rect->insertSeat(seat));
        QVERIFY(!rect->deleteSeat(seat));
    }
    QCOMPARE(rect->shape(), int(MNTable::Rectangular));
    QCOMPARE(rect->seatCount(), 10);

    const auto empty = newSeatsTable(0, 0);
    // A table without seats has no valid index, so insertSeat() can't give it its first seat.
    QVERIFY(!empty->insertSeat(0));
    QVERIFY(!empty->deleteSeat(0));
    // Naming a seat does no range check: index 0 still gets the number it would have.
    QCOMPARE(empty->seatName(0), QStringLiteral("1"));
    QVERIFY(!empty->seatsAreAdjacent(0, 0));
    QVERIFY(!empty->hasGuests());
}

// Q_OBJECT in a .cpp file needs the generated .moc included after the class; without it the
// meta-object code for the slots is not compiled in.
MN_TEST_MAIN(tst_Seats)
#include "tst_seats.moc"
