/*
 * Checks the static helpers of MNMarqueeLayout against values worked out by hand: range labels,
 * row positions, the split between text and floor plan, column widths, picture fitting, cycle
 * texts and seat ranges. The tests pass plain values and compare what comes back, so they share no
 * state and need no order. Qt Test pairs a slot ending in _data with the slot of the same name and
 * runs that one once per row.
 */
#include "mnmarqueelayout.h"
#include "mntestmain.h"

#include <QtTest>

class TestMarqueeLayout : public QObject
{
    Q_OBJECT

private slots:
    void rangeLabels_data();
    void rangeLabels();
    void rowsPerColumnAndDealing();
    void areasBesideAndBelowTheFloorPlan();
    void columnSharesFromCharacterCounts();
    void pictureFittedAndCentred();
    void cycleTexts();
    void seatRanges_data();
    void seatRanges();
};

void TestMarqueeLayout::rangeLabels_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("neighbour");
    QTest::addColumn<QString>("expected");
    // A label grows letter by letter until it differs from the neighbour: S is enough against Ada,
    // but Smi and Sch share the S and need SM. Labels come out in capitals.
    QTest::newRow("differs at once") << "Smi" << "Ada" << "S";
    QTest::newRow("shares a letter") << "Smi" << "Sch" << "SM";
    QTest::newRow("equal") << "Smi" << "Smi" << "SM";
    QTest::newRow("no neighbour") << "Ab" << "" << "A";
    // An empty text takes its label from the neighbour, so the result is empty only when both are.
    QTest::newRow("no text") << "" << "Zo" << "Z";
    QTest::newRow("neither") << "" << "" << "";
    QTest::newRow("case ignored in comparing") << "smi" << "SMA" << "SM";
}

void TestMarqueeLayout::rangeLabels()
{
    QFETCH(QString, text);
    QFETCH(QString, neighbour);
    QFETCH(QString, expected);
    // The 2 caps the label length; without a cap, equal texts would have no point at which to
    // stop.
    QCOMPARE(MNMarqueeLayout::rangeLabel(text, neighbour, 2), expected);
}

void TestMarqueeLayout::rowsPerColumnAndDealing()
{
    // The division rounds up, so 10 rows in 3 columns need 4 each and the last column stays short.
    QCOMPARE(MNMarqueeLayout::rowsPerColumn(10, 3), 4);
    QCOMPARE(MNMarqueeLayout::rowsPerColumn(5, 4), 2);
    QCOMPARE(MNMarqueeLayout::rowsPerColumn(3, 4), 1);
    QCOMPARE(MNMarqueeLayout::rowsPerColumn(0, 3), 0);
    // Zero columns must not divide; all 10 rows are then given to one column.
    QCOMPARE(MNMarqueeLayout::rowsPerColumn(10, 0), 10);

    // At frame 0 rows sit one row height apart; a row that left the top
    // comes back below the last one.
    const int h = 20;
    const int perColumn = 4;
    QCOMPARE(MNMarqueeLayout::rowOffset(0, h, 0, perColumn), 0);
    QCOMPARE(MNMarqueeLayout::rowOffset(3, h, 0, perColumn), 60);
    QCOMPARE(MNMarqueeLayout::rowOffset(0, h, 19, perColumn), -19);
    // Four rows of 20 px make a cycle of 80. At frame 20 row 0 has wholly left, so 0 - 20 + 80 =
    // 60; at 19 one pixel still shows and it stays at -19. Row 1 at frame 45 gives 20 - 45 + 80 =
    // 55.
    QCOMPARE(MNMarqueeLayout::rowOffset(0, h, 20, perColumn), 60);
    QCOMPARE(MNMarqueeLayout::rowOffset(1, h, 45, perColumn), 55);
}

void TestMarqueeLayout::areasBesideAndBelowTheFloorPlan()
{
    const QRect inner(0, 0, 1000, 1000);
    // Floor plan on top, 60 % text, no title or footer: the text starts
    // 400 px down.
    QCOMPARE(MNMarqueeLayout::textRect(inner, 60, 0, 0, 1).top(), 400);
    // QRect::bottom() is top + height - 1, here 999, so the plan ends at 399, just above the text.
    QCOMPARE(MNMarqueeLayout::floorPlanRect(inner, 60, 0, 0, 1).bottom(),
             inner.bottom() - 600);

    // Floor plan on the left, with a title and a footer.
    const QRect text = MNMarqueeLayout::textRect(inner, 60, 30, 20, 0);
    QCOMPARE(text.left(), 400);
    QCOMPARE(text.top(), 30);
    QCOMPARE(text.bottom(), inner.bottom() - 20);
    const QRect plan = MNMarqueeLayout::floorPlanRect(inner, 60, 30, 20, 0);
    QCOMPARE(plan.right(), inner.right() - 600);
    QCOMPARE(plan.top(), 30);

    // All text, and no text.
    QCOMPARE(MNMarqueeLayout::textRect(inner, 100, 0, 0, 0), inner);
    QCOMPARE(MNMarqueeLayout::floorPlanRect(inner, 0, 0, 0, 0), inner);
}

void TestMarqueeLayout::columnSharesFromCharacterCounts()
{
    QList<float> shares;
    QList<float> offsets;
    const QStringList words { "Name", "T" };
    const QList<QStringList> cells { { "Anna Smith", "1" }, { "Bo", "12" } };
    MNMarqueeLayout::columnShares(words, cells, 2, &shares, &offsets);
    // Widths 10 and 2 (the minimum).
    QCOMPARE(shares.size(), 2);
    // "Anna Smith" is longer than its heading and sets 10; "12" sets 2. The total of 12 divides
    // both.
    QCOMPARE(shares.at(0), 10.0f / 12.0f);
    QCOMPARE(shares.at(1), 2.0f / 12.0f);
    QCOMPARE(offsets.at(0), 0.0f);
    QCOMPARE(offsets.at(1), shares.at(0));

    // A row with fewer cells than fields does not read past its end.
    MNMarqueeLayout::columnShares({}, { { "abc" } }, 3, &shares, &offsets);
    QCOMPARE(shares.size(), 3);
    // The widths are 3, 2 and 2: missing cells fall back to the minimum, which gives a total of 7.
    QCOMPARE(shares.at(0), 3.0f / 7.0f);
}

void TestMarqueeLayout::pictureFittedAndCentred()
{
    // Wider than the area: margins top and bottom.
    QCOMPARE(MNMarqueeLayout::fittedPictureRect(QSize(200, 100), QRect(0, 0, 100, 100)),
             QRect(0, 25, 100, 50));
    // Taller: margins left and right.
    QCOMPARE(MNMarqueeLayout::fittedPictureRect(QSize(100, 200), QRect(0, 0, 100, 100)),
             QRect(25, 0, 50, 100));
    // A picture without a size, or an area without a width, gives no scale, so the result is an
    // empty rectangle.
    QVERIFY(MNMarqueeLayout::fittedPictureRect(QSize(), QRect(0, 0, 100, 100)).isEmpty());
    QVERIFY(MNMarqueeLayout::fittedPictureRect(QSize(10, 10), QRect(0, 0, 0, 100)).isEmpty());
}

void TestMarqueeLayout::cycleTexts()
{
    QCOMPARE(MNMarqueeLayout::cycleTimeText(800), QStringLiteral("<1 second per cycle"));
    QCOMPARE(MNMarqueeLayout::cycleTimeText(2000), QStringLiteral("2 seconds per cycle"));
    // Milliseconds are cut to whole seconds, not rounded, so 2999 still reads as 2.
    QCOMPARE(MNMarqueeLayout::cycleTimeText(2999), QStringLiteral("2 seconds per cycle"));
}

void TestMarqueeLayout::seatRanges_data()
{
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("pieces");
    // Numbers that follow one another join with a dash, even just two of them; "12A" is no number
    // and stands alone.
    QTest::newRow("runs and letters") << QStringList { "1", "2", "3", "5", "7", "8", "12A" }
                                      << QStringList { "1-3", "5", "7-8", "12A" };
    QTest::newRow("one") << QStringList { "4" } << QStringList { "4" };
    QTest::newRow("none") << QStringList {} << QStringList {};
    QTest::newRow("texts never run") << QStringList { "A", "B" } << QStringList { "A", "B" };
    QTest::newRow("two apart") << QStringList { "1", "3", "4" } << QStringList { "1", "3-4" };
}

void TestMarqueeLayout::seatRanges()
{
    QFETCH(QStringList, labels);
    QFETCH(QStringList, pieces);
    QCOMPARE(MNMarqueeLayout::compressSeatRanges(labels), pieces);
}

MN_TEST_GUILESS_MAIN(TestMarqueeLayout)
#include "tst_marqueelayout.moc"
