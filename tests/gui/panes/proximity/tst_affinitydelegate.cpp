// The proximity grid's cell delegate and the grid base: where the icon goes,
// the filled diagonal of the guest grid, the six-level editor and what it
// records, and walking between cells with the keyboard.
#include "mnaffinitytable.h"
#include "mnaffinityviewdelegate.h"
#include "mnapplication.h"
#include "mnguest.h"
#include "mnwidgethelpers.h"
#include "mntestmain.h"

#include <QComboBox>
#include <QApplication>
#include <QAbstractItemView>
#include <QVBoxLayout>
#include <QPushButton>
#include <QHeaderView>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QtTest>
#include <QHeaderView>

#include <memory>

namespace {

// A grid over a map of levels that logs what it is asked and told.
class TestGrid : public MNAffinityTable
{
public:
    // The null parent makes the grid a window of its own until a layout takes it in. Rows and
    // columns are set to the same size, so each row has a cell on the diagonal.
    TestGrid(bool diagonalEditable, int size) : MNAffinityTable(nullptr, diagonalEditable)
    {
        setRowCount(size);
        setColumnCount(size);
    }

    // Logs the request before answering, so a test can tell from the log which cells were asked
    // for. A pair missing from the map reads as Neutral, and value() looks it up without inserting
    // it.
    int proximityAt(int row, int column) const override
    {
        asked.append({ row, column });
        return levels.value({ row, column }, MNGuest::Neutral);
    }
    // Changes made through this call land in both the map and the log. Tests seed levels by
    // writing to the map directly, which leaves the log empty, so its size counts only what the
    // grid itself reported.
    void setProximityAt(int row, int column, int level) override
    {
        levels[{ row, column }] = level;
        recorded.append({ row, column, level });
    }

    struct Record
    {
        int row;
        int column;
        int level;
    };
    // Keyed by (row, column). The key tests keep cells as QPoint(column, row) and have to swap the
    // two when they index here.
    QMap<QPair<int, int>, int> levels;
    QList<Record> recorded;
    // Mutable because the const proximityAt() appends to it.
    mutable QList<QPair<int, int>> asked;
};

// Calls the grid's delegate directly on an off-screen image, so the grid need not be shown. The
// option carries a rectangle but no state flags, so any highlight in the result must come from the
// grid's own current cell.
QImage paintCell(TestGrid &grid, int row, int column, const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory. Clearing it to transparent lets alpha 0 mean "not
    // painted" in paintedArea().
    image.fill(Qt::transparent);
    QStyleOptionViewItem option;
    option.rect = QRect(QPoint(0, 0), size);
    QPainter painter(&image);
    grid.itemDelegate()->paint(&painter, option, grid.model()->index(row, column));
    return image;
}

// The bounding box of the pixels that were painted.
QRect paintedArea(const QImage &image)
{
    // Starts as a null rectangle, which a union ignores, so an untouched image returns an empty
    // area. Painted pixels at (9, 0) and (20, 11) alone would give x 9, y 0, 12 by 12.
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

// Compares alpha as well as colour and needs an exact match, so a single pixel left unpainted or
// covered by an icon makes it false.
bool filledWith(const QImage &image, const QColor &colour)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != colour.rgba())
                return false;
        }
    }
    return true;
}

// The editor open on the grid's current cell, if any.
QComboBox *openEditor(TestGrid &grid)
{
    // Editors are children of the viewport, not of the grid directly. A closed one can linger
    // there hidden until its deferred deletion runs, so visibility decides which one counts as
    // open.
    const auto combos = grid.viewport()->findChildren<QComboBox *>();
    for (QComboBox *combo : combos) {
        if (combo->isVisible())
            return combo;
    }
    return nullptr;
}

// Returns null if the window never appears. QVERIFY cannot be used in a function that returns a
// value, so every caller has to check the pointer itself before using it.
std::unique_ptr<TestGrid> shownGrid(bool diagonalEditable, int size)
{
    auto grid = std::make_unique<TestGrid>(diagonalEditable, size);
    // Wide enough for three columns at the default 150 pixels each, 450 in all, so the cells under
    // test are in view.
    grid->resize(800, 400);
    grid->show();
    if (!QTest::qWaitForWindowExposed(grid.get()))
        return nullptr;
    return grid;
}

} // namespace

// Qt Test runs the private slots and feeds each test from the slot of the same name ending in
// _data, if there is one. The class has no fields and each grid is local to its test, so no test
// depends on another having run.
class tst_AffinityDelegate : public QObject
{
    Q_OBJECT

private slots:
    void iconRect_data();
    void iconRect();
    void iconIsPaintedIntoItsSquare_data();
    void iconIsPaintedIntoItsSquare();
    void neutralCellPaintsNothing();
    void guestDiagonalIsFilledAndNotEditable();
    void customDiagonalShowsAndEditsLevel();
    void editorOffersSixLevels();
    void pickedLevelIsRecorded_data();
    void pickedLevelIsRecorded();
    void keysMoveCurrentCell_data();
    void keysMoveCurrentCell();
    void editorKeysMoveOrOpenTheList_data();
    void editorKeysMoveOrOpenTheList();
    void pickWithTheMouseKeepsFocusInTheGrid();
    void constructionSettings();
    void updateCellsRepaints();
    void updateCellsWithoutColumnsDoesNothing();
};

// The expected square is at most 16 pixels a side, shrinks to the shorter side of the cell, and is
// centred by halving the spare space in whole pixels. For 30 by 12 the side is 12 and the spare
// 18, so x is 9. For 40 by 40 the spare is 24, so both offsets are 12.
void tst_AffinityDelegate::iconRect_data()
{
    QTest::addColumn<QRect>("cell");
    QTest::addColumn<QRect>("expected");

    QTest::newRow("wide cell") << QRect(0, 0, 30, 12) << QRect(9, 0, 12, 12);
    QTest::newRow("large cell") << QRect(0, 0, 40, 40) << QRect(12, 12, 16, 16);
    QTest::newRow("offset cell") << QRect(100, 50, 40, 40) << QRect(112, 62, 16, 16);
    QTest::newRow("tall cell") << QRect(0, 0, 12, 30) << QRect(0, 9, 12, 12);
    QTest::newRow("exact") << QRect(3, 4, 16, 16) << QRect(3, 4, 16, 16);
    // An odd spare pixel: 9 pixels off each side leave 13 across.
    QTest::newRow("odd spare") << QRect(0, 0, 31, 12) << QRect(9, 0, 13, 12);
    // The same rounding downwards: 29 - 12 leaves 17 spare, halved to 8, so y is 5 + 8 = 13 and
    // the height is 29 - 16 = 13.
    QTest::newRow("odd spare down") << QRect(5, 5, 12, 29) << QRect(5, 13, 12, 13);
    // A cell with no width must give a null rectangle, not the 0 by 20 cell handed back.
    QTest::newRow("empty") << QRect(0, 0, 0, 20) << QRect();
}

void tst_AffinityDelegate::iconRect()
{
    QFETCH(QRect, cell);
    QFETCH(QRect, expected);
    QCOMPARE(MNAffinityViewDelegate::iconRect(cell), expected);
}

void tst_AffinityDelegate::iconIsPaintedIntoItsSquare_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QSize>("cell");

    QTest::newRow("next to, wide") << int(MNGuest::NextTo) << QSize(30, 12);
    QTest::newRow("not near, large") << int(MNGuest::NotNearTo) << QSize(40, 40);
    QTest::newRow("near not next to, tall") << int(MNGuest::NearNotNextTo) << QSize(12, 30);
}

void tst_AffinityDelegate::iconIsPaintedIntoItsSquare()
{
    QFETCH(int, level);
    QFETCH(QSize, cell);
    TestGrid grid(false, 3);
    grid.levels[{ 0, 1 }] = level;

    const QImage image = paintCell(grid, 0, 1, cell);
    const QRect painted = paintedArea(image);
    // Taken from iconRect() itself, so this test checks that painting agrees with that function,
    // while the iconRect test pins the actual numbers.
    const QRect target = MNAffinityViewDelegate::iconRect(QRect(QPoint(0, 0), cell));
    // Checked first so that an icon which was not drawn at all is reported apart from one drawn in
    // the wrong place.
    QVERIFY(!painted.isEmpty());
    QVERIFY2(target.contains(painted),
             qPrintable(QStringLiteral("painted %1,%2 %3x%4")
                                .arg(painted.x())
                                .arg(painted.y())
                                .arg(painted.width())
                                .arg(painted.height())));
    // Scaled to the square, not drawn at its own 32 pixels.
    QVERIFY(painted.width() > target.width() / 2);
}

void tst_AffinityDelegate::neutralCellPaintsNothing()
{
    TestGrid grid(false, 3);
    // Stored explicitly, though an absent entry would read the same.
    grid.levels[{ 2, 0 }] = MNGuest::Neutral;
    QVERIFY(paintedArea(paintCell(grid, 2, 0, QSize(40, 40))).isEmpty());
    // A level no icon stands for is drawn as nothing rather than garbage.
    grid.levels[{ 2, 1 }] = 17;
    QVERIFY(paintedArea(paintCell(grid, 2, 1, QSize(40, 40))).isEmpty());
}

void tst_AffinityDelegate::guestDiagonalIsFilledAndNotEditable()
{
    auto grid = shownGrid(false, 3);
    QVERIFY(grid);
    // Even a level stored for a guest against himself is not shown.
    grid->levels[{ 1, 1 }] = MNGuest::NextTo;

    // Makes another cell current first, so the diagonal cell is painted in its ordinary colour
    // before the highlighted case below.
    grid->setCurrentIndex(grid->model()->index(0, 1));
    QVERIFY(filledWith(paintCell(*grid, 1, 1, QSize(30, 12)), alternateBaseColour()));

    // The diagonal can still become the current cell, so keyboard walking may land on it; it just
    // gets no editor. The search below covers the whole viewport, so an editor left visible on (0,
    // 1) would fail it too.
    grid->setCurrentIndex(grid->model()->index(1, 1));
    QCOMPARE(grid->currentIndex(), grid->model()->index(1, 1));
    QVERIFY(filledWith(paintCell(*grid, 1, 1, QSize(30, 12)), highlightColour()));
    QVERIFY(!openEditor(*grid));
    // Asks the delegate directly as well, since a null editor is how a delegate refuses to edit a
    // cell.
    QVERIFY(!grid->itemDelegate()->createEditor(grid->viewport(), QStyleOptionViewItem(),
                                                grid->model()->index(1, 1)));
}

void tst_AffinityDelegate::customDiagonalShowsAndEditsLevel()
{
    auto grid = shownGrid(true, 3);
    QVERIFY(grid);
    grid->levels[{ 1, 1 }] = MNGuest::NextTo;

    QVERIFY(!paintedArea(paintCell(*grid, 1, 1, QSize(40, 40))).isEmpty());
    grid->setCurrentIndex(grid->model()->index(1, 1));
    QComboBox *combo = openEditor(*grid);
    QVERIFY(combo);
    QCOMPARE(combo->currentText(), MNGuest::proximityName(MNGuest::NextTo));

    // Entry 5 is "Not near to", whose level is 4: the position in the list is not the level, so
    // the delegate has to translate between them.
    combo->setCurrentIndex(5);
    QCOMPARE(grid->recorded.size(), 1);
    QCOMPARE(grid->recorded.first().row, 1);
    QCOMPARE(grid->recorded.first().column, 1);
    QCOMPARE(grid->recorded.first().level, 4);
}

void tst_AffinityDelegate::editorOffersSixLevels()
{
    auto grid = shownGrid(false, 3);
    QVERIFY(grid);
    grid->setCurrentIndex(grid->model()->index(0, 2));
    QComboBox *combo = openEditor(*grid);
    QVERIFY(combo);

    const QStringList expected = { "Next to", "Near to",     "Near not next to",
                                   "Neutral", "Not next to", "Not near to" };
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i) {
        texts.append(combo->itemText(i));
        // Neutral has an icon in the list too, although a neutral cell paints nothing.
        QVERIFY2(!combo->itemIcon(i).isNull(), qPrintable(combo->itemText(i)));
    }
    QCOMPARE(texts, expected);
    // Position 3 is Neutral, which is what the grid answers for a cell with no stored level.
    QCOMPARE(combo->currentIndex(), 3);
    // Filling the editor is not a choice.
    QVERIFY(grid->recorded.isEmpty());
}

void tst_AffinityDelegate::pickedLevelIsRecorded_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("level");

    // Pairs the position in the list with the level that must be recorded. The third entry,
    // position 2, is level 5, so recording the raw position would fail here.
    QTest::newRow("next to") << 0 << 0;
    QTest::newRow("near not next to") << 2 << 5;
    QTest::newRow("not near to") << 5 << 4;
}

void tst_AffinityDelegate::pickedLevelIsRecorded()
{
    QFETCH(int, position);
    QFETCH(int, level);
    auto grid = shownGrid(false, 3);
    QVERIFY(grid);
    // A starting level that none of the data rows pick. Setting a combo box to the entry it
    // already shows emits no change, and nothing would be committed.
    grid->levels[{ 2, 0 }] = MNGuest::NotNextTo;
    grid->setCurrentIndex(grid->model()->index(2, 0));
    QComboBox *combo = openEditor(*grid);
    QVERIFY(combo);
    QCOMPARE(combo->currentText(), QStringLiteral("Not next to"));

    // The editor commits as soon as its entry changes.
    combo->setCurrentIndex(position);
    // Exactly one record: the pick must not be reported again when the editor closes. The closing
    // itself may need the event loop, hence the retrying check at the end.
    QCOMPARE(grid->recorded.size(), 1);
    QCOMPARE(grid->recorded.first().row, 2);
    QCOMPARE(grid->recorded.first().column, 0);
    QCOMPARE(grid->recorded.first().level, level);
    QTRY_VERIFY(!openEditor(*grid));
}

// Return and Enter walk in reading order: from column 2 of row 0 to column 0 of row 1, and from
// the last cell back to the first. The arrows move one cell and stop at the edges instead of
// wrapping.
void tst_AffinityDelegate::keysMoveCurrentCell_data()
{
    QTest::addColumn<bool>("inEditor");
    QTest::addColumn<int>("key");
    QTest::addColumn<QPoint>("start"); // column, row
    QTest::addColumn<QPoint>("expected");

    QTest::newRow("return on table wraps to first cell")
            << false << int(Qt::Key_Return) << QPoint(2, 2) << QPoint(0, 0);
    QTest::newRow("return on table goes to next row")
            << false << int(Qt::Key_Return) << QPoint(2, 0) << QPoint(0, 1);
    QTest::newRow("return on table goes right")
            << false << int(Qt::Key_Return) << QPoint(0, 1) << QPoint(1, 1);
    QTest::newRow("return in editor wraps")
            << true << int(Qt::Key_Return) << QPoint(2, 2) << QPoint(0, 0);
    QTest::newRow("enter in editor goes to next row")
            << true << int(Qt::Key_Enter) << QPoint(2, 1) << QPoint(0, 2);
    QTest::newRow("right in editor") << true << int(Qt::Key_Right) << QPoint(0, 1) << QPoint(1, 1);
    QTest::newRow("right on last column stays")
            << true << int(Qt::Key_Right) << QPoint(2, 1) << QPoint(2, 1);
    QTest::newRow("left on first column stays")
            << true << int(Qt::Key_Left) << QPoint(0, 1) << QPoint(0, 1);
    QTest::newRow("left in editor") << true << int(Qt::Key_Left) << QPoint(2, 0) << QPoint(1, 0);
    QTest::newRow("down in editor") << true << int(Qt::Key_Down) << QPoint(1, 0) << QPoint(1, 1);
    QTest::newRow("down on last row stays")
            << true << int(Qt::Key_Down) << QPoint(1, 2) << QPoint(1, 2);
    QTest::newRow("up in editor") << true << int(Qt::Key_Up) << QPoint(0, 2) << QPoint(0, 1);
    QTest::newRow("up on first row stays")
            << true << int(Qt::Key_Up) << QPoint(2, 0) << QPoint(2, 0);
}

void tst_AffinityDelegate::keysMoveCurrentCell()
{
    QFETCH(bool, inEditor);
    QFETCH(int, key);
    QFETCH(QPoint, start);
    QFETCH(QPoint, expected);
    // Every cell of a custom grid has an editor.
    auto grid = shownGrid(true, 3);
    QVERIFY(grid);
    // Differs from the Neutral of all other cells, so the text of an open editor tells whether it
    // belongs to the start cell or to the one moved to.
    grid->levels[{ start.y(), start.x() }] = MNGuest::NearTo;
    grid->setCurrentIndex(grid->model()->index(start.y(), start.x()));

    if (inEditor) {
        QComboBox *combo = openEditor(*grid);
        QVERIFY(combo);
        QTest::keyClick(combo, Qt::Key(key));
    } else {
        // Goes to the grid widget itself, not to an editor that may be open on the cell.
        QTest::keyClick(grid.get(), Qt::Key(key));
    }
    QCOMPARE(grid->currentIndex(), grid->model()->index(expected.y(), expected.x()));
    // The key moved the cell; it did not step the editor to another level.
    QCOMPARE(grid->proximityAt(start.y(), start.x()), int(MNGuest::NearTo));
    // After a move an editor must already be open on the new cell, with no further key or click.
    // Where the key stays at an edge there is no new cell to check.
    if (expected != start) {
        QComboBox *combo = openEditor(*grid);
        QVERIFY(combo);
        QCOMPARE(combo->currentText(), MNGuest::proximityName(MNGuest::Neutral));
    }
}

void tst_AffinityDelegate::editorKeysMoveOrOpenTheList_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QPoint>("expected"); // column, row; from (1, 1)
    QTest::addColumn<bool>("listOpen");

    // With Alt the arrows still walk the cells; F4 opens the list.
    QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier) << QPoint(1, 2) << false;
    QTest::newRow("Alt+Up") << int(Qt::Key_Up) << int(Qt::AltModifier) << QPoint(1, 0) << false;
    QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier) << QPoint(1, 1) << true;
}

void tst_AffinityDelegate::editorKeysMoveOrOpenTheList()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QPoint, expected);
    QFETCH(bool, listOpen);
    auto grid = shownGrid(true, 3);
    QVERIFY(grid);
    grid->levels[{ 1, 1 }] = MNGuest::NearTo;
    // The middle cell has a neighbour above and below, so neither Alt+Up nor Alt+Down is stopped
    // by an edge.
    grid->setCurrentIndex(grid->model()->index(1, 1));
    QComboBox *combo = openEditor(*grid);
    QVERIFY(combo);
    QTest::keyClick(combo, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(grid->currentIndex(), grid->model()->index(expected.y(), expected.x()));
    // F4 leaves the current cell alone, so the same editor is still in use. Its list is closed
    // again before the grid is destroyed.
    if (listOpen) {
        QTRY_VERIFY(combo->view()->isVisible());
        combo->hidePopup();
        return;
    }
    // The cell left keeps its level; the next cell's editor is open, its
    // list closed.
    QCOMPARE(grid->proximityAt(1, 1), int(MNGuest::NearTo));
    // Looked up afresh, because the earlier pointer belongs to the editor of the cell that was
    // left.
    QComboBox *next = openEditor(*grid);
    QVERIFY(next);
    QVERIFY(!next->view()->isVisible());
    QCOMPARE(next->currentText(), MNGuest::proximityName(MNGuest::Neutral));
}

void tst_AffinityDelegate::pickWithTheMouseKeepsFocusInTheGrid()
{
    // The grid between other controls, as on its page.
    QWidget page;
    auto *layout = new QVBoxLayout(&page);
    // The buttons on either side can take the focus, so a grid that let go of it would be noticed.
    auto *before = new QPushButton(QStringLiteral("Before"), &page);
    auto *grid = new TestGrid(false, 3);
    auto *after = new QPushButton(QStringLiteral("After"), &page);
    layout->addWidget(before);
    // Adding the grid to the layout makes it a child of the page, which then deletes it. The test
    // therefore holds a plain pointer.
    layout->addWidget(grid);
    layout->addWidget(after);
    page.resize(800, 400);
    page.show();
    page.activateWindow();
    // Without an active window QApplication::focusWidget() is null and the focus checks below
    // would mean nothing.
    QVERIFY(QTest::qWaitForWindowActive(&page));
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(1, 0));
    QComboBox *combo = openEditor(*grid);
    QVERIFY(combo);
    combo->showPopup();
    QAbstractItemView *list = combo->view();
    QTRY_VERIFY(list->isVisible());
    const QModelIndex item = list->model()->index(0, 0);
    // visualRect() is in viewport coordinates, so the click has to go to the viewport rather than
    // to the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
    QCOMPARE(grid->recorded.size(), 1);
    QTRY_VERIFY(!combo->isVisible() || !openEditor(*grid));
    // Focus may rest on the grid or on something inside it, such as an editor; both count.
    QTRY_VERIFY(QApplication::focusWidget() == grid
                || grid->isAncestorOf(QApplication::focusWidget()));
    // The arrows go on through the cells.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    // The cell reached lies on the guest diagonal, which can be current though it has no editor.
    QCOMPARE(grid->currentIndex(), grid->model()->index(1, 1));
}

void tst_AffinityDelegate::constructionSettings()
{
    TestGrid grid(false, 2);
    QVERIFY(!grid.diagonalEditable());
    QVERIFY(TestGrid(true, 2).diagonalEditable());
    QCOMPARE(grid.selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(grid.selectionBehavior(), QAbstractItemView::SelectItems);
    // These triggers include a change of the current cell, which is why setCurrentIndex() alone
    // opens an editor in the other tests.
    QCOMPARE(grid.editTriggers(), QAbstractItemView::AllEditTriggers);
    QCOMPARE(grid.horizontalHeader()->defaultSectionSize(), 150);
    QCOMPARE(grid.horizontalHeader()->defaultAlignment(), Qt::AlignLeft);
    QVERIFY(!grid.isSortingEnabled());
    QVERIFY(!grid.currentIndex().isValid());
    auto *delegate = qobject_cast<MNAffinityViewDelegate *>(grid.itemDelegate());
    QVERIFY(delegate);
    // A view does not take ownership of the delegate set on it, so the parent is what ties the
    // delegate's lifetime to the grid.
    QCOMPARE(delegate->parent(), &grid);
}

void tst_AffinityDelegate::updateCellsRepaints()
{
    auto grid = shownGrid(false, 3);
    QVERIFY(grid);
    // Lets the paints caused by showing the window finish, so that what is logged after the clear
    // comes from updateCells().
    QTest::qWait(50);
    grid->asked.clear();

    // Writing to the map tells the grid nothing; the call below has to bring about the repaint.
    grid->levels[{ 2, 0 }] = MNGuest::NextTo;
    grid->updateCells(2, 0);
    QVERIFY(grid->updatesEnabled());
    // Painting happens later in the event loop and shows up as the delegate asking for the cell's
    // level.
    QTRY_VERIFY(grid->asked.contains(qMakePair(2, 0)));

    grid->asked.clear();
    // With -1 for both, cells all over the grid are to be repainted; two in different rows and
    // columns serve as the sample.
    grid->updateCells(-1, -1);
    QVERIFY(grid->updatesEnabled());
    QTRY_VERIFY(grid->asked.contains(qMakePair(0, 2)) && grid->asked.contains(qMakePair(2, 1)));
}

// Rows without columns mean there is no cell to repaint, so no level may be asked for, and updates
// must still be enabled afterwards.
void tst_AffinityDelegate::updateCellsWithoutColumnsDoesNothing()
{
    auto grid = shownGrid(false, 0);
    QVERIFY(grid);
    grid->setRowCount(3);
    grid->updateCells(-1, -1);
    grid->updateCells(1, -1);
    QVERIFY(grid->updatesEnabled());
    QVERIFY(grid->asked.isEmpty());
    // A cell past the end is ignored, too.
    grid->setColumnCount(3);
    // Valid indexes now run from 0 to 2, so 7 lies outside in both directions.
    grid->updateCells(7, 7);
    QVERIFY(grid->updatesEnabled());
}

// The .moc file is included below because a class with Q_OBJECT is defined in this source file
// rather than in a header.
MN_TEST_MAIN(tst_AffinityDelegate)
#include "tst_affinitydelegate.moc"
