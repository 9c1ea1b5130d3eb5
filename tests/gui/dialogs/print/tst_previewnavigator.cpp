// The page picker of the print preview: the current page stays within a new
// grid, the arrows offer only moves onto pages, clicks pick the page under
// the pointer, and the text names the page.
#include "mnpreviewnavigatorwidgetimpl.h"
#include "mnpreviewnavlabel.h"
#include "mntestmain.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// The navigator's buttons, text and map are child widgets found by object name, so the tests press
// and read what a user would. MNPreviewNavLabel, the map, is also tested without the navigator
// around it.
class tst_PreviewNavigator : public QObject
{
    Q_OBJECT
private slots:
    void newGridKeepsThePageInside();
    void arrowsOfferOnlyPages_data();
    void arrowsOfferOnlyPages();
    void arrowsMoveAndTellTheDialog();
    void clickPicksThePageUnderThePointer();
    void gridIgnoresNonsense();
};

namespace {

// findChild gives null for a name no child has, so the names passed in must follow the object
// names set in the form.
QPushButton *button(MNPreviewNavigatorWidgetImpl &navigator, const char *name)
{
    return navigator.findChild<QPushButton *>(QLatin1String(name));
}

QString pageText(MNPreviewNavigatorWidgetImpl &navigator)
{
    return navigator.findChild<QLabel *>(QStringLiteral("m_textLabel"))->text();
}

MNPreviewNavLabel *map(MNPreviewNavigatorWidgetImpl &navigator)
{
    return navigator.findChild<MNPreviewNavLabel *>(QStringLiteral("m_navLabel"));
}

} // namespace

void tst_PreviewNavigator::newGridKeepsThePageInside()
{
    MNPreviewNavigatorWidgetImpl navigator;
    QSignalSpy changed(&navigator, &MNPreviewNavigatorWidgetImpl::currentPageChanged);
    navigator.setPageGrid(3, 2, 0.7);
    // Pages count along the rows: from page 1 down a row of three is page 4, then right is page 5.
    map(navigator)->moveDown();
    map(navigator)->moveRight();
    QCOMPARE(navigator.currentPage(), 5);
    QCOMPARE(pageText(navigator), QStringLiteral("Page 5 of 6"));
    // The two moves above have signalled; dropping them lets the count below speak for the second
    // setPageGrid alone.
    changed.clear();

    // Page 5 lies past the four pages of the smaller grid, so the current page becomes the last
    // one, 4.
    navigator.setPageGrid(2, 2, 0.7);
    QCOMPARE(navigator.currentPage(), 4);
    QCOMPARE(navigator.pageCount(), 4);
    QCOMPARE(pageText(navigator), QStringLiteral("Page 4 of 4"));
    // A new grid is the dialog's own doing: nothing to tell it.
    QCOMPARE(changed.size(), 0);
}

void tst_PreviewNavigator::arrowsOfferOnlyPages_data()
{
    QTest::addColumn<int>("across");
    QTest::addColumn<int>("down");
    QTest::addColumn<int>("page");
    // One mark per arrow in the fixed order left, right, up, down; a dash stands for an arrow that
    // is off.
    QTest::addColumn<QString>("enabled"); // left right up down
    QTest::addColumn<QString>("shown");

    // Page 3 ends the first row, yet right stays on: it goes to page 4 in the next row. Down leads
    // to page 6, and there is no row above.
    QTest::newRow("3x2, end of the first row") << 3 << 2 << 3 << "lr-d"
                                               << "lrud";
    // From page 4 left goes back to page 3; down would be page 7 of 6.
    QTest::newRow("3x2, start of the second row") << 3 << 2 << 4 << "lru-"
                                                  << "lrud";
    QTest::newRow("one row") << 3 << 1 << 2 << "lr--"
                             << "lr--";
    // With one page across, left and right are hidden, so their marks in the enabled column are
    // not compared.
    QTest::newRow("one column") << 1 << 3 << 2 << "lrud"
                                << "--ud";
    QTest::newRow("single page") << 1 << 1 << 1 << "----"
                                 << "----";
}

void tst_PreviewNavigator::arrowsOfferOnlyPages()
{
    QFETCH(int, across);
    QFETCH(int, down);
    QFETCH(int, page);
    QFETCH(QString, enabled);
    QFETCH(QString, shown);
    MNPreviewNavigatorWidgetImpl navigator;
    navigator.setPageGrid(across, down, 1.0);
    // Stepping right runs over the row ends, so page - 1 steps reach the page in a grid of any
    // shape used here, even a single column.
    for (int i = 1; i < page; ++i)
        map(navigator)->moveRight();
    QCOMPARE(navigator.currentPage(), page);
    const char *names[] = { "m_leftButton", "m_rightButton", "m_upButton", "m_downButton" };
    QString gotEnabled;
    QString gotShown;
    for (int i = 0; i < 4; ++i) {
        const QChar mark = QLatin1String("lrud")[i];
        gotEnabled += button(navigator, names[i])->isEnabled() ? mark : QLatin1Char('-');
        // The navigator is never shown, so isVisible() would be false for each arrow; isHidden()
        // tells only whether the arrow itself was hidden.
        gotShown += !button(navigator, names[i])->isHidden() ? mark : QLatin1Char('-');
    }
    // A hidden arrow's state does not matter.
    for (int i = 0; i < 4; ++i) {
        if (gotShown[i] == QLatin1Char('-'))
            gotEnabled[i] = enabled[i];
    }
    QCOMPARE(gotShown, shown);
    QCOMPARE(gotEnabled, enabled);
}

void tst_PreviewNavigator::arrowsMoveAndTellTheDialog()
{
    MNPreviewNavigatorWidgetImpl navigator;
    navigator.setPageGrid(3, 2, 1.0);
    QSignalSpy changed(&navigator, &MNPreviewNavigatorWidgetImpl::currentPageChanged);
    // The walk is 1, 4, 5, 6, 3, 2: one signal per click, each carrying the new page.
    button(navigator, "m_downButton")->click();
    button(navigator, "m_rightButton")->click();
    button(navigator, "m_rightButton")->click();
    button(navigator, "m_upButton")->click();
    button(navigator, "m_leftButton")->click();
    QCOMPARE(changed.size(), 5);
    QCOMPARE(changed.at(0).at(0).toInt(), 4);
    QCOMPARE(changed.at(2).at(0).toInt(), 6);
    QCOMPARE(changed.at(3).at(0).toInt(), 3);
    QCOMPARE(navigator.currentPage(), 2);
    QCOMPARE(pageText(navigator), QStringLiteral("Page 2 of 6"));
}

void tst_PreviewNavigator::clickPicksThePageUnderThePointer()
{
    MNPreviewNavLabel label;
    label.resize(300, 100);
    label.setGrid(3, 2, 0.75);
    QSignalSpy changed(&label, &MNPreviewNavLabel::currentPageChanged);
    // Cells of 37 x 50 pixels, centred across.
    const int left = (300 - 3 * 37) / 2;
    // A cell is 100 / 2 = 50 high and 0.75 * 50 = 37 wide after truncation, so left is 94. The
    // point (136, 60) falls in the second column of the second row, page 3 + 2 = 5.
    QTest::mouseClick(&label, Qt::LeftButton, Qt::NoModifier, QPoint(left + 37 + 5, 60));
    QCOMPARE(label.currentPage(), 5);
    QCOMPARE(changed.size(), 1);
    // x = 89 is in the margin beside the grid: the page stays and nothing is signalled.
    QTest::mouseClick(&label, Qt::LeftButton, Qt::NoModifier, QPoint(left - 5, 60));
    QCOMPARE(label.currentPage(), 5);
    QCOMPARE(changed.size(), 1);

    // The map paints its grid and the current page black.
    const QImage picture = label.grab().toImage();
    // Both points are near the middle of a cell, clear of the grid lines: (149, 75) in page 5,
    // (112, 25) in page 1.
    QCOMPARE(picture.pixelColor(left + 37 + 18, 75), QColor(Qt::black));
    QCOMPARE(picture.pixelColor(left + 18, 25), QColor(Qt::white));
}

void tst_PreviewNavigator::gridIgnoresNonsense()
{
    MNPreviewNavLabel label;
    label.resize(60, 40);
    // Counts below one are taken as one, but the aspect of 0.5 in the same call is kept, as the
    // hint shows: 75 * 0.5 = 37.5, rounded to 38.
    label.setGrid(0, -3, 0.5);
    QCOMPARE(label.pageCount(), 1);
    // A size hint from 75 x 75 at the aspect kept.
    QCOMPARE(label.sizeHint(), QSize(38, 75));
    // An aspect of zero would leave no width, so the earlier 0.5 stays in force.
    label.setGrid(1, 1, 0.0);
    QCOMPARE(label.sizeHint(), QSize(38, 75));
}

MN_TEST_MAIN(tst_PreviewNavigator)
#include "tst_previewnavigator.moc"
