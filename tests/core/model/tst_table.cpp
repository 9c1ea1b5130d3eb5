/*
 * Checks the seat, size and shape rules of MNTable, MNSection and the free functions for table
 * sizes. A table is built from a shape code with up to four seat counts, or from a list of
 * sections; its number of seats, its automatic size and the counts it gets in another shape follow
 * from these. Sizes are worked out for a chair size that the caller passes in. The last tests
 * cover the oval layout, which places seats one chair apart round an oval. Its result cache and
 * the value behind chairSizeMetres() belong to the whole process, so they carry over between
 * tests.
 */
#include "mncontact.h"
#include "mnguest.h"
#include "mnovalseatlayout.h"
#include "mntable.h"
#include "mntablesizes.h"
#include "mntestmain.h"

#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// The chair size of a plan that never changed it.
const double TableChair = double(0.87f);

// The caller owns the result, and the tests wrap it in a unique_ptr. Auto size is on, so the
// stored 1.5 by 1.0 has no effect until a test switches it off. What the counts mean depends on
// the shape: for a round table "across" is the number of seats, for a rectangular one it counts
// one of two equal sides.
MNTable *newTable(int shape, int across, int down = 0, int across2 = 0, int down2 = 0,
                  const QList<MNSection> &sections = {}, const QString &name = QString())
{
    return new MNTable(QStringLiteral("T1"), shape, name, across, down, across2, down2, sections,
                       QPointF(10, 20), 3.0, QStringLiteral("notes"), false, true, 1.5, 1.0, 45,
                       false, QStringList(), 1, true, false, false, MNGradient(), 0, 0);
}

std::unique_ptr<MNGuest> newGuest(const QString &name)
{
    return std::make_unique<MNGuest>(QString(), false, name, QString(), name, QString(), QString(),
                                     QString(), 0, 0, false, QString(), nullptr, false, 0,
                                     QString(), MNGuestContact(), MNCustomValues());
}

// Builds an E-shaped table: a top with seats across and none down its sides, then prongs with one
// seat across and prongSide seats down both sides. The arguments 4, 3, 2 give 4 + 7 + 7 = 18
// seats. Section 0 has to be the top, and the names are those of MNSection::defaultName().
QList<MNSection> tableESections(int topAcross, int prongSide, int prongs, double chairSize)
{
    QList<MNSection> sections;
    sections.append(MNSection(QStringLiteral("Top"), topAcross, 0, 0, true, topAcross * chairSize,
                              chairSize, true));
    for (int i = 1; i <= prongs; ++i)
        sections.append(MNSection(QString::number(i), 1, prongSide, prongSide, true, chairSize,
                                  prongSide * chairSize, false));
    return sections;
}

} // namespace

class tst_Table : public QObject
{
    Q_OBJECT

private slots:
    void construction_data();
    void construction();
    void copyKeepsEverythingButTheGuests();
    void setGuestMovesTheTableLink();
    void nameWithSection_data();
    void nameWithSection();
    void shapeNamesAndIcons();
    void tablesSortByNaturalName();

    void sectionRecord();
    void circularTableSize_data();
    void circularTableSize();
    void automaticSizes_data();
    void automaticSizes();
    void effectiveSizes();
    void sizesFollowTheGivenChairSize();
    void sectionedSizes();
    void sectionGapNeedsThreeSections();

    void convertSeatCounts_data();
    void convertSeatCounts();
    void convertToEShaped_data();
    void convertToEShaped();

    void ovalWithoutSeats();
    void ovalSmallTable_data();
    void ovalSmallTable();
    void ovalSeatsStandOneChairApart_data();
    void ovalSeatsStandOneChairApart();
    void ovalAlwaysFinite();
    void ovalCacheReusesAndEvicts();
    void ovalTableSizes();
};

void tst_Table::construction_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<int>("seats");
    QTest::addColumn<QList<int>>("stored");

    // Shapes with a single seat count use the first number as the total and keep 0 in the four
    // separate counts.
    const QList<int> none { 0, 0, 0, 0 };
    QTest::newRow("circular") << 0 << QList<int> { 8, 2, 3, 4 } << 8 << none;
    QTest::newRow("head") << 7 << QList<int> { 8, 2, 3, 4 } << 8 << none;
    QTest::newRow("oval") << 10 << QList<int> { 8, 2, 3, 4 } << 8 << none;
    QTest::newRow("seat row") << 11 << QList<int> { 8, 2, 3, 4 } << 8 << none;
    // A rectangular table has its counts on two sides, 2 * (3 + 2) = 10. A banquet table doubles
    // the first count alone, 2 * 5 = 10, and drops the second. The second pair is stored as 0 for
    // both shapes.
    QTest::newRow("rectangular") << 1 << QList<int> { 3, 2, 7, 7 } << 10
                                 << QList<int> { 3, 2, 0, 0 };
    QTest::newRow("banquet") << 8 << QList<int> { 5, 3, 7, 7 } << 10 << QList<int> { 5, 0, 0, 0 };
    // A custom table adds up its four sides, which may differ: 3 + 2 + 4 + 1 = 10.
    QTest::newRow("custom") << 6 << QList<int> { 3, 2, 4, 1 } << 10 << QList<int> { 3, 2, 4, 1 };
    QTest::newRow("semi-circular")
            << 9 << QList<int> { 4, 5, 7, 7 } << 9 << QList<int> { 4, 5, 0, 0 };
    QTest::newRow("serpentine") << 13 << QList<int> { 6, 1, 3, 1 } << 11
                                << QList<int> { 6, 1, 3, 1 };
    QTest::newRow("half serpentine")
            << 14 << QList<int> { 2, 1, 1, 1 } << 5 << QList<int> { 2, 1, 1, 1 };
    // Codes without a seat rule give a table with no seats and no stored counts, whatever numbers
    // come with them.
    QTest::newRow("old head") << 3 << QList<int> { 8, 2, 3, 4 } << 0 << none;
    QTest::newRow("unknown shape") << 15 << QList<int> { 8, 2, 3, 4 } << 0 << none;
    // A negative count becomes 0 before the sum, so 2 * (0 + 2) = 4 seats remain.
    QTest::newRow("negative counts")
            << 1 << QList<int> { -3, 2, 0, 0 } << 4 << QList<int> { 0, 2, 0, 0 };
}

void tst_Table::construction()
{
    QFETCH(int, shape);
    QFETCH(QList<int>, counts);
    QFETCH(int, seats);
    QFETCH(QList<int>, stored);

    // Sections are passed in for every row, although no row has the sectioned shape 12. The
    // constructor has to drop them, and they must not add seats.
    const std::unique_ptr<MNTable> table(newTable(shape, counts[0], counts[1], counts[2], counts[3],
                                                  tableESections(3, 2, 2, TableChair)));
    QCOMPARE(table->seatCount(), seats);
    QCOMPARE((QList<int> { table->seatsAcross(), table->seatsDown(), table->seatsAcross2(),
                           table->seatsDown2() }),
             stored);
    QVERIFY(table->sections().isEmpty());
    QVERIFY(!table->hasGuests());
    for (int i = 0; i < seats; ++i)
        QVERIFY(!table->guest(i));
}

void tst_Table::copyKeepsEverythingButTheGuests()
{
    QList<MNSection> sections = tableESections(4, 3, 2, TableChair);
    MNGradient fill(QColor(10, 20, 30));
    // The flags, sizes and curves differ from those newTable() passes, so a field that the copy
    // constructor left out would most likely show as a mismatch below.
    MNTable table(QStringLiteral("ABC"), 12, QStringLiteral("Main"), 0, 0, 0, 0, sections,
                  QPointF(5, 6), 2.0, QStringLiteral("by the window"), true, false, 4.5, 3.5, 90,
                  true, QStringList { QStringLiteral("x") }, 7, false, true, true, fill, 30, 40);
    QCOMPARE(table.seatCount(), 4 + 7 + 7);
    auto anna = newGuest(QStringLiteral("Anna"));
    auto ben = newGuest(QStringLiteral("Ben"));
    table.setGuest(anna.get(), 0);
    table.setGuest(ben.get(), 17);

    // A guest points back to one table. If the copy took the guests along, two tables would claim
    // them while guest->table() could name just one. So the copy gets the same number of seats,
    // but empty, and the links to the original stay.
    const MNTable copy(table);
    QCOMPARE(copy.seatCount(), table.seatCount());
    QVERIFY(!copy.hasGuests());
    QCOMPARE(anna->table(), &table);
    QCOMPARE(ben->table(), &table);

    QCOMPARE(copy.id(), QStringLiteral("ABC"));
    QCOMPARE(copy.name(), QStringLiteral("Main"));
    QCOMPARE(copy.notes(), QStringLiteral("by the window"));
    QCOMPARE(copy.position(), QPointF(5, 6));
    QCOMPARE(copy.z(), 2.0);
    QCOMPARE(copy.angle(), 90);
    QCOMPARE(copy.shape(), 12);
    QCOMPARE(copy.sections(), sections);
    QCOMPARE(copy.isVipTable(-1), table.isVipTable(-1));
    QVERIFY(!copy.isAutoSize());
    QCOMPARE(copy.storedSizeAcross(), 4.5);
    QCOMPARE(copy.storedSizeDown(), 3.5);
    QVERIFY(copy.gradient() == fill);
    QVERIFY(copy.usesCustomSeatNumbers());
    QCOMPARE(copy.customSeatNumbers(), QStringList { QStringLiteral("x") });
    QCOMPARE(copy.seatsNumberedFrom(), 7);
    QVERIFY(!copy.seatsNumberedClockwise());
    QVERIFY(copy.numberSeatsBySection());
    QVERIFY(copy.spaceSeatsEvenly());
    QCOMPARE(copy.end1Curve(), 30);
    QCOMPARE(copy.end2Curve(), 40);
}

void tst_Table::setGuestMovesTheTableLink()
{
    const std::unique_ptr<MNTable> table(newTable(0, 4));
    auto anna = newGuest(QStringLiteral("Anna"));
    auto ben = newGuest(QStringLiteral("Ben"));

    // setGuest() keeps two links in step, from the seat to the guest and from the guest to the
    // table. The test looks at both ends, since updating one alone would leave a guest pointing to
    // a table that no longer seats them.
    table->setGuest(anna.get(), 2);
    QCOMPARE(table->guest(2), anna.get());
    QCOMPARE(anna->table(), table.get());
    QVERIFY(table->hasGuests());

    // The previous occupant loses its table.
    table->setGuest(ben.get(), 2);
    QCOMPARE(table->guest(2), ben.get());
    QVERIFY(!anna->table());
    QCOMPARE(ben->table(), table.get());

    table->setGuest(nullptr, 2);
    QVERIFY(!ben->table());
    QVERIFY(!table->hasGuests());

    // Indexes that are no seat change nothing.
    table->setGuest(anna.get(), 4);
    table->setGuest(anna.get(), -1);
    QVERIFY(!anna->table());
    QVERIFY(!table->guest(4));
    QVERIFY(!table->guest(-1));

    // Shrinking the seat list unseats the guests on the seats that go.
    table->setGuest(anna.get(), 3);
    // Seats 0 to 2 remain, so seat 3 goes and Anna's link to the table with it. Growing to 5
    // afterwards adds empty seats and doesn't bring her back.
    table->setSeatCount(3);
    QCOMPARE(table->seatCount(), 3);
    QVERIFY(!anna->table());
    table->setSeatCount(5);
    QCOMPARE(table->seatCount(), 5);
    QVERIFY(!table->hasGuests());
}

void tst_Table::nameWithSection_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<QString>("tableName");
    QTest::addColumn<QString>("sectionName");
    QTest::addColumn<QString>("expected");

    // Both names are trimmed, and the slash appears when something is left of both. In the last
    // row the table is rectangular, so its section name is ignored.
    QTest::newRow("both") << 12 << " Long table "
                          << " Top "
                          << "Long table/Top";
    QTest::newRow("no table name") << 12 << "  "
                                   << " Top "
                                   << "Top";
    QTest::newRow("no section name") << 12 << "Long"
                                     << " "
                                     << "Long";
    QTest::newRow("not sectioned") << 1 << " Long "
                                   << "Top"
                                   << "Long";
}

void tst_Table::nameWithSection()
{
    QFETCH(int, shape);
    QFETCH(QString, tableName);
    QFETCH(QString, sectionName);
    QFETCH(QString, expected);

    const QList<MNSection> sections { MNSection(sectionName, 2) };
    const std::unique_ptr<MNTable> table(newTable(shape, 2, 1, 0, 0, sections, tableName));
    QCOMPARE(table->nameWithSection(0), expected);
}

void tst_Table::shapeNamesAndIcons()
{
    // The flag asks for a capital first letter. "E-shaped" keeps its capital even without it, so
    // the second form isn't simply the first one in lower case.
    QCOMPARE(MNTable::shapeName(9, true), QStringLiteral("Semi-circular"));
    QCOMPARE(MNTable::shapeName(9, false), QStringLiteral("semi-circular"));
    QCOMPARE(MNTable::shapeName(12, false), QStringLiteral("E-shaped"));
    QCOMPARE(MNTable::shapeName(2, false), QStringLiteral("head"));
    QCOMPARE(MNTable::shapeName(14, true), QStringLiteral("Half serpentine"));
    QVERIFY(MNTable::shapeName(15, true).isEmpty());
    QVERIFY(MNTable::shapeName(-1, false).isEmpty());

    for (int shape : { 0, 1, 6, 7, 8, 9, 10, 11, 12, 13, 14 }) {
        const QPixmap icon = MNTable::shapeIcon(shape);
        QVERIFY2(!icon.isNull(), qPrintable(MNTable::shapeName(shape, false)));
        QCOMPARE(icon.size(), QSize(32, 32));
    }
    // Code 2 has a name, as checked above, but no icon. Callers that have a name for a shape can
    // still get a null pixmap.
    for (int shape : { -1, 2, 3, 4, 5, 15 })
        QVERIFY(MNTable::shapeIcon(shape).isNull());

    const std::unique_ptr<MNTable> table(newTable(10, 6));
    // Copies of one QPixmap share a cache key, while pixmaps painted separately have different
    // keys. Equal keys show that the table hands out the shared icon of its shape and doesn't
    // paint another.
    QCOMPARE(table->icon().cacheKey(), MNTable::shapeIcon(10).cacheKey());
}

void tst_Table::tablesSortByNaturalName()
{
    std::unique_ptr<MNTable> ten(newTable(0, 2, 0, 0, 0, {}, QStringLiteral("Table 10")));
    std::unique_ptr<MNTable> nine(newTable(0, 2, 0, 0, 0, {}, QStringLiteral("table 9")));
    std::unique_ptr<MNTable> alpha(newTable(0, 2, 0, 0, 0, {}, QStringLiteral("Alpha")));

    // As plain text, "Table 10" would come first because 1 is less than 9. The natural order
    // ignores case and goes by the number.
    QVERIFY(tableNameLessThan(nine.get(), ten.get()));
    QVERIFY(!tableNameLessThan(ten.get(), nine.get()));
    // A table must not be less than itself; the standard sort functions require this of a
    // comparison.
    QVERIFY(!tableNameLessThan(ten.get(), ten.get()));

    QList<MNTable *> tables { ten.get(), nine.get(), alpha.get() };
    sortTablesByName(tables);
    QCOMPARE(tables, (QList<MNTable *> { alpha.get(), nine.get(), ten.get() }));
}

void tst_Table::sectionRecord()
{
    // Auto size is on, so the stored 9.0 by 9.0 is passed over. A section without seats still
    // measures one chair both ways and doesn't shrink to nothing.
    const MNSection empty(QStringLiteral("1"), 0, 0, 0, true, 9.0, 9.0, false);
    QCOMPARE(empty.sizeAcross(TableChair), TableChair);
    QCOMPARE(empty.sizeDown(TableChair), TableChair);
    QCOMPARE(empty.seatCount(), 0);

    // The seats are 2 + 5 + 3 = 10. The width follows the 2 seats across, the depth follows the
    // longer of the two sides, here 5 chairs.
    const MNSection prong(QStringLiteral("2"), 2, 5, 3, true, 9.0, 8.0, true);
    QCOMPARE(prong.seatCount(), 10);
    QCOMPARE(prong.sizeAcross(TableChair), 2 * TableChair);
    QCOMPARE(prong.sizeDown(TableChair), 5 * TableChair);
    QCOMPARE(MNSection::autoSizeAcross(0, TableChair), TableChair);
    QCOMPARE(MNSection::autoSizeDown(2, 4, TableChair), 4 * TableChair);

    // The same counts with auto size off: now the stored 9.0 by 8.0 is the size and the seats have
    // no say.
    const MNSection fixed(QStringLiteral("2"), 2, 5, 3, false, 9.0, 8.0, true);
    QCOMPARE(fixed.sizeAcross(TableChair), 9.0);
    QCOMPARE(fixed.sizeDown(TableChair), 8.0);

    QVERIFY(prong == MNSection(prong));
    QVERIFY(prong != fixed);
    // The stored sizes take part in the comparison even while auto size leaves them unused, so 8.0
    // against 8.5 makes two sections different.
    QVERIFY(prong != MNSection(QStringLiteral("2"), 2, 5, 3, true, 9.0, 8.5, true));
    QVERIFY(prong != MNSection(QStringLiteral("2"), 2, 5, 3, true, 9.0, 8.0, false));
    QVERIFY(prong != MNSection(QStringLiteral("3"), 2, 5, 3, true, 9.0, 8.0, true));

    QCOMPARE(MNSection::defaultName(0), QStringLiteral("Top"));
    QCOMPARE(MNSection::defaultName(3), QStringLiteral("3"));
}

void tst_Table::circularTableSize_data()
{
    QTest::addColumn<int>("seats");
    QTest::addColumn<double>("size");

    // Small tables share a smallest diameter of 1.5 chairs, 1.5 * 0.87 = 1.305, which still holds
    // for six seats. At eight the size has begun to grow with the seats.
    QTest::newRow("none") << 0 << 1.305;
    QTest::newRow("one") << 1 << 1.305;
    QTest::newRow("six") << 6 << 1.305;
    QTest::newRow("eight") << 8 << 1.4031;
    QTest::newRow("ten") << 10 << 1.9450;
}

void tst_Table::circularTableSize()
{
    QFETCH(int, seats);
    QFETCH(double, size);
    // The leading :: is needed because this test has the name of the free function and would hide
    // it inside the class. The tolerance is half a unit of the fourth decimal, the precision of
    // the expected values.
    QVERIFY2(std::fabs(::circularTableSize(seats, TableChair) - size) < 5e-5,
             qPrintable(QString::number(::circularTableSize(seats, TableChair), 'f', 6)));
}

void tst_Table::automaticSizes_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<int>("end1");
    QTest::addColumn<int>("end2");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("depth");

    // Straight shapes measure whole chairs. The rectangle is 3 by 2, and the custom table takes
    // the larger of two opposite counts, max(3, 4) = 4 by max(2, 1) = 2. A side without seats
    // still measures one chair.
    const double s = TableChair;
    QTest::newRow("rectangular") << 1 << QList<int> { 3, 2, 0, 0 } << 0 << 0 << 3 * s << 2 * s;
    QTest::newRow("rectangular without seats")
            << 1 << QList<int> { 0, 0, 0, 0 } << 0 << 0 << s << s;
    QTest::newRow("circular") << 0 << QList<int> { 8, 0, 0, 0 } << 0 << 0 << 1.40311 << 1.40311;
    QTest::newRow("head") << 7 << QList<int> { 8, 0, 0, 0 } << 0 << 0 << 8 * s << s;
    QTest::newRow("banquet") << 8 << QList<int> { 4, 0, 0, 0 } << 0 << 0 << 4 * s << s;
    // The width of 3.48 is 4 chairs of 0.87, and the depth is half of it.
    QTest::newRow("semi-circular") << 9 << QList<int> { 4, 5, 0, 0 } << 0 << 0 << 3.48 << 1.74;
    // Ten seats in a straight row take 11 chairs, 11 * 0.87 = 9.57. With a curve of 90 the same
    // row gets narrower, while its depth stays one chair.
    QTest::newRow("straight seat row") << 11 << QList<int> { 10, 0, 0, 0 } << 0 << 0 << 9.57 << s;
    QTest::newRow("curved seat row") << 11 << QList<int> { 10, 0, 0, 0 } << 90 << 0 << 9.21638 << s;
    QTest::newRow("custom straight") << 6 << QList<int> { 3, 2, 4, 1 } << 0 << 0 << 4 * s << 2 * s;
    QTest::newRow("custom curved end")
            << 6 << QList<int> { 3, 2, 3, 2 } << 90 << 0 << 2.97489 << 1.76158;
    QTest::newRow("serpentine") << 13 << QList<int> { 13, 0, 7, 0 } << 0 << 0 << 6.51925 << s;
    QTest::newRow("half serpentine") << 14 << QList<int> { 13, 0, 7, 0 } << 0 << 0 << 13.53724 << s;
    QTest::newRow("serpentine deep") << 13 << QList<int> { 0, 3, 0, 2 } << 0 << 0 << 9 * s << 3 * s;
    // Code 4 ignores its counts and falls back to one chair each way.
    QTest::newRow("old head") << 4 << QList<int> { 8, 0, 0, 0 } << 0 << 0 << s << s;
}

void tst_Table::automaticSizes()
{
    QFETCH(int, shape);
    QFETCH(QList<int>, counts);
    QFETCH(int, end1);
    QFETCH(int, end2);
    QFETCH(double, width);
    QFETCH(double, depth);

    const double across = MNTable::autoSizeAcrossFor(shape, counts[0], counts[1], counts[2],
                                                     counts[3], {}, end1, end2, TableChair);
    const double down = MNTable::autoSizeDownFor(shape, counts[0], counts[1], counts[2], counts[3],
                                                 {}, end1, end2, TableChair);
    // The expected values are rounded literals and get a tolerance. The comparison with a real
    // table further down uses QCOMPARE, because both ways should reach the same number.
    QVERIFY2(std::fabs(across - width) < 1e-4, qPrintable(QString::number(across, 'f', 6)));
    QVERIFY2(std::fabs(down - depth) < 1e-4, qPrintable(QString::number(down, 'f', 6)));

    // A table built with those counts has the same automatic size.
    std::unique_ptr<MNTable> table(newTable(shape, counts[0], counts[1], counts[2], counts[3]));
    // newTable() passes 0 for both curves, so they have to be set before the sizes are compared.
    // Otherwise the curved seat row would be measured as a straight one, 9.57 instead of 9.21638.
    table->setEnd1Curve(end1);
    table->setEnd2Curve(end2);
    QCOMPARE(table->autoSizeAcross(TableChair), across);
    QCOMPARE(table->autoSizeDown(TableChair), down);
}

void tst_Table::effectiveSizes()
{
    // Stored sizes count only with auto size off; round, oval and
    // semi-circular tables take their depth from their width.
    std::unique_ptr<MNTable> rect(newTable(1, 3, 2));
    QCOMPARE(rect->sizeAcross(TableChair), 3 * TableChair);
    QCOMPARE(rect->sizeDown(TableChair), 2 * TableChair);
    rect->setAutoSize(false);
    rect->setSizeAcross(5.0);
    rect->setSizeDown(1.25);
    QCOMPARE(rect->sizeAcross(TableChair), 5.0);
    QCOMPARE(rect->sizeDown(TableChair), 1.25);

    std::unique_ptr<MNTable> round(newTable(0, 8));
    round->setAutoSize(false);
    round->setSizeAcross(3.0);
    round->setSizeDown(1.0);
    // The width of 3.0 counts in both directions, and the stored depth of 1.0 is ignored.
    QCOMPARE(round->sizeDown(TableChair), 3.0);

    std::unique_ptr<MNTable> oval(newTable(10, 8));
    oval->setAutoSize(false);
    oval->setSizeAcross(3.2);
    oval->setSizeDown(1.0);
    // An oval is 1.6 times as wide as it is deep, so 3.2 / 1.6 = 2.0.
    QCOMPARE(oval->sizeDown(TableChair), 2.0);

    std::unique_ptr<MNTable> semi(newTable(9, 4, 5));
    QCOMPARE(semi->sizeDown(TableChair), semi->sizeAcross(TableChair) * 0.5);
    semi->setAutoSize(false);
    semi->setSizeAcross(3.0);
    semi->setSizeDown(9.0);
    QCOMPARE(semi->sizeDown(TableChair), 1.5);
}

void tst_Table::sizesFollowTheGivenChairSize()
{
    // 0.87f widened to double is about 0.8700000048. QCOMPARE tolerates far less than the gap to
    // 0.87, so the plain literal would fail here.
    QCOMPARE(chairSizeMetres(), double(0.87f));
    const std::unique_ptr<MNTable> rect(newTable(1, 3, 2));
    const std::unique_ptr<MNTable> oval(newTable(10, 12));
    const double ovalAcross = oval->sizeAcross(TableChair);

    // The process-wide value is only what callers without a plan pass in:
    // changing it leaves sizes worked out for a given chair size alone.
    setChairSizeMetres(0.5);
    QCOMPARE(rect->sizeAcross(TableChair), 3 * TableChair);
    QCOMPARE(oval->sizeAcross(TableChair), ovalAcross);
    // Three seats of 0.5 make 1.5, because this time the changed value is what gets passed in.
    QCOMPARE(rect->sizeAcross(chairSizeMetres()), 1.5);
    QVERIFY(oval->sizeAcross(0.5) < ovalAcross);
    // Put back for the tests that run later in the same process.
    setChairSizeMetres(double(0.87f));
}

void tst_Table::sectionedSizes()
{
    QList<MNSection> sections = tableESections(13, 14, 3, TableChair);
    std::unique_ptr<MNTable> table(newTable(12, 0, 0, 0, 0, sections));
    // Three prongs one chair wide with 3.5 chairs between neighbours: 10
    // chairs, less than the top's 13.
    QCOMPARE(table->autoSizeAcross(TableChair), 13 * TableChair);
    // The depth of the top, one chair, is added to the 14 chairs of the prongs.
    QCOMPARE(table->autoSizeDown(TableChair), TableChair + 14 * TableChair);

    // A narrow top: the prongs decide.
    sections[0] = MNSection(QStringLiteral("Top"), 2, 0, 0, true, 0.0, 0.0, true);
    table->setSections(sections);
    QVERIFY(std::fabs(table->autoSizeAcross(TableChair) - (3 + 2 * 3.5) * TableChair) < 1e-9);

    // A top with a fixed size decides alone, however wide the prongs are.
    sections[0] = MNSection(QStringLiteral("Top"), 2, 0, 0, false, 2.5, 1.0, true);
    sections[1] = MNSection(QStringLiteral("1"), 20, 2, 2);
    table->setSections(sections);
    QCOMPARE(table->autoSizeAcross(TableChair), 2.5);
    // An empty list of sections has size 0, unlike a section without seats, which still takes one
    // chair.
    QCOMPARE(::sectionedTableSizeAcross({}, TableChair), 0.0);
    QCOMPARE(::sectionedTableSizeDown({}, TableChair), 0.0);
}

void tst_Table::sectionGapNeedsThreeSections()
{
    const std::unique_ptr<MNTable> fourSections(
            newTable(12, 0, 0, 0, 0, tableESections(13, 14, 3, TableChair)));
    // The top is 13 chairs wide and the three prongs take one chair each. The remaining 10 chairs
    // are shared by the two gaps between neighbours, which makes 5 chairs a gap.
    QVERIFY(std::fabs(fourSections->sectionGap(TableChair) - (13 - 3) * TableChair / 2) < 1e-9);

    // With no prong or a single one there are no neighbours to measure between, and dividing by
    // the number of gaps would mean dividing by 0 for one prong. The result is a plain 0 instead.
    for (int prongs : { 0, 1 }) {
        const std::unique_ptr<MNTable> table(
                newTable(12, 0, 0, 0, 0, tableESections(4, 2, prongs, TableChair)));
        QCOMPARE(table->sectionGap(TableChair), 0.0);
    }
    const std::unique_ptr<MNTable> round(newTable(0, 6));
    QCOMPARE(round->sectionGap(TableChair), 0.0);
}

void tst_Table::convertSeatCounts_data()
{
    QTest::addColumn<int>("oldShape");
    QTest::addColumn<int>("seats");
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<int>("newShape");
    QTest::addColumn<QList<int>>("expected"); // total, across, down, across 2, down 2

    const QList<int> none { 0, 0, 0, 0 };
    // The total follows from the new counts and can exceed the old number of seats. Half of 7 is
    // rounded up to 4 and split into 2 across and 2 down, which makes 8. For 5 the half is 3,
    // split into 2 and 1, which makes 6.
    QTest::newRow("7 round to rectangular") << 0 << 7 << none << 1 << QList<int> { 8, 2, 2, 0, 0 };
    QTest::newRow("10 round to rectangular")
            << 0 << 10 << none << 1 << QList<int> { 10, 3, 2, 0, 0 };
    QTest::newRow("5 round to rectangular") << 0 << 5 << none << 1 << QList<int> { 6, 2, 1, 0, 0 };
    QTest::newRow("empty round to rectangular")
            << 0 << 0 << none << 1 << QList<int> { 0, 0, 0, 0, 0 };
    // The rectangle keeps the first pair, 3 and 2, and doubles it, so 12 seats become 10.
    QTest::newRow("custom to rectangular")
            << 6 << 12 << QList<int> { 3, 2, 4, 3 } << 1 << QList<int> { 10, 3, 2, 0, 0 };
    QTest::newRow("banquet to rectangular")
            << 8 << 8 << QList<int> { 4, 0, 0, 0 } << 1 << QList<int> { 8, 4, 0, 0, 0 };
    QTest::newRow("rectangular to custom")
            << 1 << 10 << QList<int> { 3, 2, 0, 0 } << 6 << QList<int> { 10, 3, 2, 3, 2 };
    QTest::newRow("oval to custom") << 10 << 7 << none << 6 << QList<int> { 8, 2, 2, 2, 2 };
    QTest::newRow("banquet to custom")
            << 8 << 8 << QList<int> { 4, 0, 0, 0 } << 6 << QList<int> { 8, 4, 0, 4, 0 };
    // The two counts change places: the second one, 5, becomes the first side across, and the
    // first one, 4, the side opposite.
    QTest::newRow("semi-circular to custom")
            << 9 << 9 << QList<int> { 4, 5, 0, 0 } << 6 << QList<int> { 9, 5, 0, 4, 0 };
    QTest::newRow("seat row to custom") << 11 << 9 << none << 6 << QList<int> { 9, 9, 0, 0, 0 };
    QTest::newRow("serpentine to custom")
            << 13 << 9 << QList<int> { 5, 1, 2, 1 } << 6 << QList<int> { 9, 5, 1, 2, 1 };
    QTest::newRow("round to banquet") << 0 << 7 << none << 8 << QList<int> { 8, 4, 0, 0, 0 };
    QTest::newRow("head to banquet") << 7 << 6 << none << 8 << QList<int> { 6, 3, 0, 0, 0 };
    QTest::newRow("semi to semi") << 9 << 9 << QList<int> { 4, 5, 0, 0 } << 9
                                  << QList<int> { 9, 4, 5, 0, 0 };
    // The seats go into one count here, the second for a round table and the first for a
    // rectangular one. A banquet table has two equal sides and passes them on as 4 and 4.
    QTest::newRow("round to semi") << 0 << 9 << none << 9 << QList<int> { 9, 0, 9, 0, 0 };
    QTest::newRow("rectangular to semi")
            << 1 << 10 << QList<int> { 3, 2, 0, 0 } << 9 << QList<int> { 10, 10, 0, 0, 0 };
    QTest::newRow("banquet to semi")
            << 8 << 8 << QList<int> { 4, 0, 0, 0 } << 9 << QList<int> { 8, 4, 4, 0, 0 };
    QTest::newRow("serpentine to semi")
            << 13 << 10 << QList<int> { 5, 1, 3, 1 } << 9 << QList<int> { 10, 5, 5, 0, 0 };
    QTest::newRow("20 round to serpentine")
            << 0 << 20 << none << 13 << QList<int> { 20, 13, 0, 7, 0 };
    QTest::newRow("6 round to serpentine") << 0 << 6 << none << 13 << QList<int> { 6, 6, 0, 0, 0 };
    QTest::newRow("rectangular to half serpentine")
            << 1 << 10 << QList<int> { 3, 2, 0, 0 } << 14 << QList<int> { 10, 3, 2, 3, 2 };
    QTest::newRow("semi to serpentine")
            << 9 << 9 << QList<int> { 4, 5, 0, 0 } << 13 << QList<int> { 9, 5, 0, 4, 0 };
    QTest::newRow("rectangular to round")
            << 1 << 10 << QList<int> { 3, 2, 0, 0 } << 0 << QList<int> { 10, 0, 0, 0, 0 };
    // An old head code still hands its total to a seat row. A rectangular or banquet table gets
    // nothing from it, and as a target the code yields no seats either.
    QTest::newRow("old head to seat row")
            << 3 << 5 << QList<int> { 5, 0, 0, 0 } << 11 << QList<int> { 5, 0, 0, 0, 0 };
    QTest::newRow("old head to rectangular")
            << 3 << 5 << QList<int> { 5, 0, 0, 0 } << 1 << QList<int> { 0, 0, 0, 0, 0 };
    QTest::newRow("old head to banquet")
            << 2 << 5 << QList<int> { 5, 0, 0, 0 } << 8 << QList<int> { 0, 0, 0, 0, 0 };
    QTest::newRow("to an old head code") << 0 << 5 << none << 4 << QList<int> { 0, 0, 0, 0, 0 };
}

void tst_Table::convertSeatCounts()
{
    QFETCH(int, oldShape);
    QFETCH(int, seats);
    QFETCH(QList<int>, counts);
    QFETCH(int, newShape);
    QFETCH(QList<int>, expected);

    const MNTable::SeatCounts result = MNTable::convertSeatCounts(
            oldShape, seats, counts[0], counts[1], counts[2], counts[3], newShape, TableChair);
    QCOMPARE(
            (QList<int> { result.total, result.across, result.down, result.across2, result.down2 }),
            expected);
    // The rows leave out shape 12, the one described by sections, which has its own test below.
    QVERIFY(result.sections.isEmpty());
}

void tst_Table::convertToEShaped_data()
{
    QTest::addColumn<int>("seats");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("prongSide");
    QTest::addColumn<int>("total");

    // 30 seats give the same table as 60: a top of 9 and three prongs with 8 seats on both sides,
    // 9 + 3 * (1 + 2 * 8) = 60. For 100 seats it is 13 + 3 * (1 + 2 * 14) = 100.
    QTest::newRow("30") << 30 << 9 << 8 << 60;
    QTest::newRow("60") << 60 << 9 << 8 << 60;
    QTest::newRow("100") << 100 << 13 << 14 << 100;
}

void tst_Table::convertToEShaped()
{
    QFETCH(int, seats);
    QFETCH(int, top);
    QFETCH(int, prongSide);
    QFETCH(int, total);

    const MNTable::SeatCounts result =
            MNTable::convertSeatCounts(0, seats, 0, 0, 0, 0, 12, TableChair);
    QCOMPARE(result.total, total);
    QCOMPARE(result.sections.size(), 4);
    const MNSection &spine = result.sections.at(0);
    QCOMPARE(spine,
             MNSection(QStringLiteral("Top"), top, 0, 0, true, top * TableChair, TableChair, true));
    // The stored depth of a prong isn't prongSide chairs but this quotient, in whole numbers: 51 /
    // 3 = 17 for 60 seats and 91 / 3 = 30 for 100. With auto size on it doesn't decide the size,
    // but the comparison of sections includes it.
    const int q = (total - 9) / 3;
    for (int i = 1; i <= 3; ++i) {
        QCOMPARE(result.sections.at(i),
                 MNSection(QString::number(i), 1, prongSide, prongSide, true, TableChair,
                           q * TableChair, false));
    }
    // The seat count of the table follows its sections.
    int sum = 0;
    for (const MNSection &section : result.sections)
        sum += section.seatCount();
    QCOMPARE(sum, total);
    const std::unique_ptr<MNTable> table(newTable(12, 0, 0, 0, 0, result.sections));
    QCOMPARE(table->seatCount(), total);
}

void tst_Table::ovalWithoutSeats()
{
    for (int seats : { 0, -3 }) {
        // Without seats the half depth is half a chair, 0.3, and the half width 1.6 times that,
        // 0.48. A negative count is treated like 0.
        const OvalSeatPlacement placement = placeOvalSeats(1.6, 0.6, seats, true);
        QCOMPARE(placement.halfAcross, 0.8 * 0.6);
        QCOMPARE(placement.halfDown, 0.3);
        QVERIFY(placement.seatAngles.isEmpty());
        QVERIFY(placement.seatFacings.isEmpty());
    }
    // Not kept.
    for (const OvalSeatKey &key : ovalSeatCacheKeys())
        QVERIFY(key.seatCount > 0);
}

void tst_Table::ovalSmallTable_data()
{
    QTest::addColumn<int>("seats");
    QTest::newRow("1") << 1;
    QTest::newRow("2") << 2;
    QTest::newRow("3") << 3;
}

void tst_Table::ovalSmallTable()
{
    QFETCH(int, seats);
    const double q = TableChair;
    const OvalSeatPlacement placement = placeOvalSeats(1.6, q, seats, false);
    // For one to three seats the oval stays at its smallest, half a chair of half depth. The
    // larger counts in the next test have to go beyond that.
    QCOMPARE(placement.halfDown, q / 2);
    QCOMPARE(placement.halfAcross, 1.6 * q / 2);
    QCOMPARE(placement.seatAngles.size(), seats);
    QCOMPARE(placement.seatFacings.size(), seats);
    // Angle 0 is the top, where the first seat stands. The angles then grow strictly, so two seats
    // can't share a place.
    QCOMPARE(placement.seatAngles.at(0), 0.0);
    QVERIFY(std::fabs(placement.seatFacings.at(0)) < 1e-3);
    for (int i = 1; i < seats; ++i)
        QVERIFY(placement.seatAngles.at(i) > placement.seatAngles.at(i - 1));
}

void tst_Table::ovalSeatsStandOneChairApart_data()
{
    QTest::addColumn<int>("seats");
    QTest::newRow("8") << 8;
    QTest::newRow("12") << 12;
    QTest::newRow("30") << 30;
}

void tst_Table::ovalSeatsStandOneChairApart()
{
    QFETCH(int, seats);
    const double q = TableChair;
    const OvalSeatPlacement placement = placeOvalSeats(1.6, q, seats, false);
    QVERIFY(placement.halfDown > q / 2);
    QVERIFY(std::fabs(placement.halfAcross - 1.6 * placement.halfDown) < 1e-12);
    QCOMPARE(placement.seatAngles.size(), seats);

    // The layout's own helpers measure the result. They take the oval from this record, so it has
    // to carry the ratio, chair size and seat count of the call above and the half depth it
    // returned.
    OvalSeatWork work;
    work.ratio = 1.6;
    work.chairSize = q;
    work.seatCount = seats;
    work.halfDown = placement.halfDown;
    // The gap back to the first seat closes at the half depth found.
    QVERIFY(std::fabs(ovalClosingGap(work, placement.halfDown)) < q / 50);
    const QList<double> &angles = placement.seatAngles;
    for (int i = 0; i < seats; ++i) {
        // The index wraps round, so the step from the last seat back to the first is measured too.
        // A step may be off by a fiftieth of a chair, 0.0174 for a chair of 0.87.
        const double step = ovalSeatDistance(work, angles.at(i), angles.at((i + 1) % seats));
        QVERIFY2(std::fabs(step - q) < q / 50, qPrintable(QString::number(step)));
        if (i > 0)
            QVERIFY(angles.at(i) > angles.at(i - 1));
        // Angles are in radians, and 6.284 lies just above a full turn, 2 * pi = 6.28319. A facing
        // therefore has to be brought into a single turn and must not be negative.
        QVERIFY(placement.seatFacings.at(i) >= 0.0 && placement.seatFacings.at(i) < 6.284);
    }
    QVERIFY(angles.constLast() < 6.284);
    // The seat at the top faces up, the one nearest the right end roughly right.
    QCOMPARE(angles.at(0), 0.0);
    QVERIFY(std::fabs(placement.seatFacings.at(0)) < 1e-3);
    // The right end is a quarter turn from the top, about 1.571, so the angles run clockwise. A
    // seat needn't stand exactly there, so the nearest one is looked up and its facing may be off
    // by up to 0.5.
    int right = 0;
    for (int i = 0; i < seats; ++i) {
        if (std::fabs(angles.at(i) - 1.571) < std::fabs(angles.at(right) - 1.571))
            right = i;
    }
    QVERIFY(std::fabs(placement.seatFacings.at(right) - 1.571) < 0.5);
}

void tst_Table::ovalAlwaysFinite()
{
    // Three chair sizes with 1 to 60 seats make 180 layouts, from the smallest oval to well grown
    // ones. A calculation that went wrong for some count would show as infinity, NaN or a wrong
    // number of seats.
    for (double q : { 0.5, TableChair, 1.2 }) {
        for (int seats = 1; seats <= 60; ++seats) {
            const OvalSeatPlacement placement = placeOvalSeats(1.6, q, seats, false);
            // The allowance of 1e-9 is for rounding when the half depth sits exactly on its
            // minimum of half a chair.
            QVERIFY2(std::isfinite(placement.halfDown) && placement.halfDown >= q / 2 - 1e-9,
                     qPrintable(QString::number(seats)));
            QCOMPARE(placement.seatAngles.size(), seats);
            for (int i = 0; i < seats; ++i) {
                QVERIFY(std::isfinite(placement.seatAngles.at(i)));
                QVERIFY(std::isfinite(placement.seatFacings.at(i)));
            }
        }
    }
}

void tst_Table::ovalCacheReusesAndEvicts()
{
    // No other test here uses this chair size, so the key looked up below must come from these two
    // calls.
    const double q = 0.61;
    const OvalSeatPlacement first = placeOvalSeats(1.6, q, 40, true);
    const OvalSeatPlacement again = placeOvalSeats(1.6, q, 40, true);
    QCOMPARE(again.halfDown, first.halfDown);
    QCOMPARE(again.seatAngles, first.seatAngles);
    QVERIFY(ovalSeatCacheKeys().contains(OvalSeatKey { 1.6, q, 40 }));

    // Eleven keys, for 200 to 210 seats, are as many as the cache holds. They have more seats than
    // the keys of the tests before, so those give way first and just these eleven remain.
    for (int seats = 200; seats < 211; ++seats)
        placeOvalSeats(1.6, q, seats, true);
    QList<OvalSeatKey> keys = ovalSeatCacheKeys();
    QCOMPARE(keys.size(), 11);
    QVERIFY(std::is_sorted(keys.cbegin(), keys.cend()));

    // A new key drops the one with the fewest seats.
    const OvalSeatKey fewest = keys.constFirst();
    placeOvalSeats(1.6, q, 211, true);
    keys = ovalSeatCacheKeys();
    QCOMPARE(keys.size(), 11);
    QVERIFY(!keys.contains(fewest));
    QVERIFY(keys.contains(OvalSeatKey { 1.6, q, 211 }));

    // Another chair size is another key.
    placeOvalSeats(1.6, q + 0.01, 211, true);
    QVERIFY(ovalSeatCacheKeys().contains(OvalSeatKey { 1.6, q + 0.01, 211 }));
}

void tst_Table::ovalTableSizes()
{
    for (int seats : { 0, 4, 10, 24 }) {
        const OvalSeatPlacement placement = placeOvalSeats(1.6, TableChair, seats, false);
        QCOMPARE(::ovalTableSizeAcross(seats, TableChair), 2 * placement.halfAcross);
        QCOMPARE(::ovalTableSizeDown(seats, TableChair), 2 * placement.halfDown);
        const std::unique_ptr<MNTable> table(newTable(10, seats));
        // A table measures at least one chair both ways. Without seats the oval is 2 * 0.8 * 0.87
        // = 1.392 wide and 0.87 deep, so it just reaches that limit in depth.
        QCOMPARE(table->autoSizeAcross(TableChair), qMax(TableChair, 2 * placement.halfAcross));
        QCOMPARE(table->autoSizeDown(TableChair), qMax(TableChair, 2 * placement.halfDown));
    }
    // More seats, a larger table.
    QVERIFY(::ovalTableSizeAcross(24, TableChair) > ::ovalTableSizeAcross(10, TableChair));
}

// shapeIcon() returns QPixmaps, for which Qt needs a QGuiApplication, so a main without a GUI
// wouldn't do for this test.
MN_TEST_MAIN(tst_Table)
#include "tst_table.moc"
