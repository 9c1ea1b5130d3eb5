// Page arithmetic of printing: page counts whose tiles hold all the content,
// the percentage a fitting scale opens at, page ranges and the page map.
#include "mnprintpages.h"
#include "mntestmain.h"

#include <QtTest>

#include <cmath>

using namespace MNPrintPages;

class tst_PrintPages : public QObject
{
    Q_OBJECT
private slots:
    void pagesCoverTheExtent_data();
    void pagesCoverTheExtent();
    void tilesNeverLeaveContentOut();
    void sheetsAreWholeUnitsWithinThePage_data();
    void sheetsAreWholeUnitsWithinThePage();
    void fitOpensOnePercentUnder_data();
    void fitOpensOnePercentUnder();
    void rangeShrinksToThePrintout();
    void mapCellsAndClicks();
    void mapSizeHint_data();
    void mapSizeHint();
    void movesStayOnThePages_data();
    void movesStayOnThePages();
};

void tst_PrintPages::pagesCoverTheExtent_data()
{
    QTest::addColumn<double>("extent");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("pages");

    QTest::newRow("exactly two pages") << 2000.0 << 1.0 << 1000 << 2;
    QTest::newRow("half a per cent over two") << 2010.0 << 1.0 << 1000 << 3;
    QTest::newRow("three per cent over two") << 2030.0 << 1.0 << 1000 << 3;
    QTest::newRow("a pixel over one") << 1001.0 << 1.0 << 1000 << 2;
    QTest::newRow("under one") << 10.0 << 1.0 << 1000 << 1;
    QTest::newRow("half scale") << 2000.0 << 0.5 << 1000 << 1;
    QTest::newRow("exact fit of an awkward scale") << 1733.0 << 1000.0 / 1733.0 << 1000 << 1;
    QTest::newRow("no extent") << 0.0 << 1.0 << 1000 << 0;
    QTest::newRow("no scale") << 2000.0 << 0.0 << 1000 << 0;
    QTest::newRow("no page") << 2000.0 << 1.0 << 0 << 0;
}

void tst_PrintPages::pagesCoverTheExtent()
{
    QFETCH(double, extent);
    QFETCH(double, scale);
    QFETCH(int, page);
    QFETCH(int, pages);
    QCOMPARE(pagesToCover(extent, scale, page), pages);
}

void tst_PrintPages::tilesNeverLeaveContentOut()
{
    // Whatever the extent and scale, the tiles reach past the content by
    // less than one page, and fall short of it by less than a device pixel.
    const int page = 1000;
    for (double scale : { 0.05, 0.33, 0.578, 1.0, 2.5, 10.0 }) {
        for (double extent = 1.0; extent < 20000.0; extent = extent * 1.37 + 3.0) {
            const int pages = pagesToCover(extent, scale, page);
            const double covered = pages * page / scale;
            QVERIFY2((extent - covered) * scale < 0.01,
                     qPrintable(QStringLiteral("%1 at %2").arg(extent).arg(scale)));
            QVERIFY((pages - 1) * page / scale < extent);
        }
    }
}

void tst_PrintPages::sheetsAreWholeUnitsWithinThePage_data()
{
    QTest::addColumn<double>("pageHeight");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("sheet");

    // An A4 page of a PDF at 1200 dpi, content at 96 dpi: 1,077.44 units.
    QTest::newRow("PDF page at its natural size") << 13468.0 << 12.5 << 1077.0;
    QTest::newRow("narrowed to the page's width") << 13468.0 << 11.3 << 1191.0;
    // Rounding noise below a hundredth of a unit takes no unit off.
    QTest::newRow("noise") << 999.999 << 10.0 << 100.0;
    QTest::newRow("smaller than a unit") << 5.0 << 10.0 << 1.0;
    QTest::newRow("no scale") << 1000.0 << 0.0 << 1.0;
}

// A sheet is whole units that fit on the page, so a thousand of them add up
// exactly as the text layout adds its page heights.
void tst_PrintPages::sheetsAreWholeUnitsWithinThePage()
{
    QFETCH(double, pageHeight);
    QFETCH(double, scale);
    QFETCH(double, sheet);
    const double got = MNPrintPages::sheetHeight(pageHeight, scale);
    QCOMPARE(got, sheet);
    QCOMPARE(got, std::floor(got));
    if (scale > 0 && pageHeight / scale >= 1.0)
        QVERIFY(got * scale <= pageHeight + 0.01 * scale);
}

void tst_PrintPages::fitOpensOnePercentUnder_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("percentage");

    QTest::newRow("0.578") << 0.578 << 56;
    QTest::newRow("exactly 1.0") << 1.0 << 99;
    QTest::newRow("below 0.07") << 0.069 << 5;
    QTest::newRow("tiny") << 0.001 << 5;
    QTest::newRow("10.0") << 10.0 << 999;
    QTest::newRow("10.02") << 10.02 << 1000;
    QTest::newRow("huge") << 1e9 << 1000;
}

void tst_PrintPages::fitOpensOnePercentUnder()
{
    QFETCH(double, scale);
    QFETCH(int, percentage);
    QCOMPARE(fitPercentage(scale), percentage);
}

void tst_PrintPages::rangeShrinksToThePrintout()
{
    const Range range = clampRange({ 3, 10 }, 4);
    QCOMPARE(range.from, 3);
    QCOMPARE(range.to, 4);
    const Range all = clampRange({ 0, 0 }, 4);
    QCOMPARE(all.from, 0);
    QCOMPARE(all.to, 0);
}

void tst_PrintPages::mapCellsAndClicks()
{
    // Pages of 3 : 4 in a wide label: the height decides, the grid is centred
    // across.
    const Grid grid = navigatorGrid(300, 100, 3, 2, 0.75);
    QCOMPARE(grid.cellHeight, 50);
    QCOMPARE(grid.cellWidth, 37);
    QCOMPARE(grid.left, (300 - 3 * 37) / 2);
    QCOMPARE(grid.top, 0);
    QCOMPARE(pageAt(grid, 3, 2, grid.left + 1, 1), 1);
    QCOMPARE(pageAt(grid, 3, 2, grid.left + 37 + 1, 51), 5);
    QCOMPARE(pageAt(grid, 3, 2, grid.left + 3 * 37 - 1, 99), 6);
    QCOMPARE(pageAt(grid, 3, 2, grid.left - 1, 10), 0);
    QCOMPARE(pageAt(grid, 3, 2, grid.left + 3 * 37 + 1, 10), 0);

    // A tall label: the width decides, the grid is centred down.
    const Grid tall = navigatorGrid(100, 300, 1, 1, 1.0);
    QCOMPARE(tall.cellWidth, 100);
    QCOMPARE(tall.cellHeight, 100);
    QCOMPARE(tall.top, 100);
    // Nonsense grids count as one page.
    const Grid none = navigatorGrid(100, 100, 0, -1, 0.0);
    QCOMPARE(none.cellWidth, 100);
    QCOMPARE(none.cellHeight, 100);
}

void tst_PrintPages::mapSizeHint_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("across");
    QTest::addColumn<int>("down");
    QTest::addColumn<double>("aspect");
    QTest::addColumn<QSize>("hint");

    QTest::newRow("small label starts from 75") << QSize(60, 40) << 1 << 1 << 1.0 << QSize(75, 75);
    QTest::newRow("upright page") << QSize(60, 40) << 1 << 1 << 0.5 << QSize(38, 75);
    QTest::newRow("two across, whole cells") << QSize(60, 40) << 2 << 1 << 0.5 << QSize(74, 75);
    QTest::newRow("wide page") << QSize(100, 100) << 1 << 1 << 2.0 << QSize(100, 50);
}

void tst_PrintPages::mapSizeHint()
{
    QFETCH(QSize, size);
    QFETCH(int, across);
    QFETCH(int, down);
    QFETCH(double, aspect);
    QFETCH(QSize, hint);
    QCOMPARE(navigatorSizeHint(size.width(), size.height(), across, down, aspect), hint);
}

void tst_PrintPages::movesStayOnThePages_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("across");
    QTest::addColumn<int>("down");
    QTest::addColumn<QString>("moves"); // l r u d

    QTest::newRow("3x2, end of the first row") << 3 << 3 << 2 << "lr-d";
    QTest::newRow("3x2, start of the second row") << 4 << 3 << 2 << "lru-";
    QTest::newRow("3x2, first page") << 1 << 3 << 2 << "-r-d";
    QTest::newRow("3x2, last page") << 6 << 3 << 2 << "l-u-";
    QTest::newRow("single page") << 1 << 1 << 1 << "----";
}

void tst_PrintPages::movesStayOnThePages()
{
    QFETCH(int, current);
    QFETCH(int, across);
    QFETCH(int, down);
    QFETCH(QString, moves);
    const Moves m = possibleMoves(current, across, down);
    const QString got = QString(m.left ? QLatin1Char('l') : QLatin1Char('-'))
            + (m.right ? QLatin1Char('r') : QLatin1Char('-'))
            + (m.up ? QLatin1Char('u') : QLatin1Char('-'))
            + (m.down ? QLatin1Char('d') : QLatin1Char('-'));
    QCOMPARE(got, moves);
}

MN_TEST_GUILESS_MAIN(tst_PrintPages)
#include "tst_printpages.moc"
