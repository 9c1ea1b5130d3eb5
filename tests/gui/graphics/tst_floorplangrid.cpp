// The floor plan's grid and snapping, and the spreading of new items: the
// snap rounding, which scales and devices show the grid, its colours against
// the room, and how new items are arranged, moved off others and warned
// about.
#include "mndocument.h"
#include "mntestsupport.h"
#include "mnfloorplangraphicsscene.h"
#include "mnfloorplanobjects.h"
#include "mngraphicsitem.h"
#include "mnobject.h"
#include "mnrecordingshell.h"
#include "mnshellfixture.h"
#include "mnsystem.h"
#include "mntestmain.h"

#include <QImage>
#include <QPainter>
#include <QSet>
#include <QtTest>

#include <memory>

namespace {

// Sizes in metres; grid and snap sizes in metres too (the plan's unit).
void setGridRoom(MNDocument &doc, double width, double length, bool drawGrid = false,
                 bool printGrid = false, bool snap = false, double snapSize = 0.5)
{
    // The chair size is handed back as it is, because this one call sets it together with the
    // room. Grid lines stay 1 m apart, while the snap size can differ.
    doc.setDimensions(MNUnitMetres, width, length, doc.chairSize(MNUnitMetres), drawGrid, printGrid,
                      snap, 1, snapSize);
}

MNShape *addSquare(MNDocument &doc, double side, const QPointF &position)
{
    // The position is the square's middle, and the next z-order puts it above what is there
    // already. Plan units are 167 to the metre, so a side of 1 covers 167 units.
    return doc.addShape(newObjectId(), MNShape::Square, QString(), position, doc.takeNextZOrder(),
                        QString(), side, side, 0, QFont(), Qt::black, MNGradient(QColor(Qt::white)),
                        Qt::black);
}

// The scene drawn at scale pixels per plan unit into a picture.
QImage rendered(MNFloorPlanGraphicsScene &scene, double scale, const QRectF &source)
{
    // Rounded up, so that a part of a pixel at the right or bottom edge is not cut off.
    QImage image(qCeil(source.width() * scale), qCeil(source.height() * scale),
                 QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, which would make two pictures differ by chance.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    scene.render(&painter, QRectF(QPointF(0, 0), source.size() * scale), source);
    return image;
}

} // namespace

// The tests build their scene themselves, after setting up the room, and compare positions in plan
// units with 167 to the metre.
class tst_FloorPlanGrid : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void snapValue_data();
    void snapValue();
    void gridNeedsRoomBetweenLines_data();
    void gridNeedsRoomBetweenLines();
    void gridContrastsWithTheRoom_data();
    void gridContrastsWithTheRoom();
    void snapAllStoresPositionsEvenWithoutSnapping();
    void newItemsFormTheRoomsShape_data();
    void newItemsFormTheRoomsShape();
    void oneItemIsCentredAndHeldInTheRoom();
    void overlappingItemMovesRightFirst();
    void crowdedRoomWarnsOfOverlapOnly();
    void itemLargerThanTheRoomIsOutside();

private:
    std::unique_ptr<MNDocument> m_doc;
    std::unique_ptr<MNRecordingShell> m_shell;
    std::unique_ptr<MNMessageLog> m_messages;
};

void tst_FloorPlanGrid::init()
{
    m_doc = std::make_unique<MNDocument>();
    m_doc->setUnits(MNUnitMetres);
    // The shell is given the document's bare pointer, so it must be let go of first, as cleanup
    // does.
    m_shell = std::make_unique<MNRecordingShell>(m_doc.get());
    m_messages = std::make_unique<MNMessageLog>();
}

void tst_FloorPlanGrid::cleanup()
{
    m_messages.reset();
    m_shell.reset();
    m_doc.reset();
}

void tst_FloorPlanGrid::snapValue_data()
{
    QTest::addColumn<bool>("snap");
    QTest::addColumn<double>("snapSize");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");

    // Half a metre is 83.5 units, and 100 / 83.5 is about 1.2, so it rounds to one step.
    QTest::newRow("down to 0.5 m") << true << 0.5 << 100.0 << 83.5;
    // 130 / 83.5 is about 1.56, which rounds to two steps, or 167.
    QTest::newRow("up to 1 m") << true << 0.5 << 130.0 << 167.0;
    // Exactly minus half a step goes to -83.5 and not to 0.
    QTest::newRow("half away from zero") << true << 0.5 << -41.75 << -83.5;
    QTest::newRow("snapping off") << false << 0.5 << 100.0 << 100.0;
    // A size of 0 must be caught before dividing by it.
    QTest::newRow("snap size 0 snaps nothing") << true << 0.0 << 100.0 << 100.0;
    QTest::newRow("negative snap size snaps nothing") << true << -1.0 << 100.0 << 100.0;
}

void tst_FloorPlanGrid::snapValue()
{
    QFETCH(bool, snap);
    QFETCH(double, snapSize);
    QFETCH(double, value);
    setGridRoom(*m_doc, 10, 6, false, false, snap, snapSize);
    MNFloorPlanGraphicsScene scene(nullptr, m_doc.get());
    // QTEST compares with the named column of the current row.
    QTEST(scene.snapValue(value), "expected");

    MNShape *shape = addSquare(*m_doc, 1, QPointF(value, 130));
    scene.updateOnRefresh();
    MNGraphicsItem *item = scene.findShapeItem(shape);
    // Moving an item has to agree with the bare rounding, so the same expected value serves for
    // its x.
    scene.snapToGrid(item);
    QTEST(item->x(), "expected");
}

void tst_FloorPlanGrid::gridNeedsRoomBetweenLines_data()
{
    QTest::addColumn<bool>("printGrid");
    QTest::addColumn<bool>("magnifier");
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("drawn");

    // Lines are 167 units apart, so a scale of 3.99 / 167 puts them 3.99 pixels apart, just short
    // of the limit.
    QTest::newRow("4 pixels apart") << true << false << 3.99 / 167 << false;
    QTest::newRow("just over 4 pixels") << true << false << 4.2 / 167 << true;
    // At 16.7 pixels apart there is room enough, so only the print setting can keep the grid away.
    QTest::newRow("picture without print grid") << false << false << 0.1 << false;
    QTest::newRow("magnifier without print grid") << false << true << 0.1 << true;
}

void tst_FloorPlanGrid::gridNeedsRoomBetweenLines()
{
    QFETCH(bool, printGrid);
    QFETCH(bool, magnifier);
    QFETCH(double, scale);
    setGridRoom(*m_doc, 10, 6, false, printGrid);
    MNFloorPlanGraphicsScene scene(nullptr, m_doc.get());
    // The magnifier draws into a picture too but belongs to the screen, so it goes by the screen's
    // grid setting and not by the one for printing.
    scene.setRenderingMagnifier(magnifier);
    // The same room without its grid is the measure: if the grid is left out, both pictures are
    // equal pixel for pixel.
    const QImage without = rendered(scene, scale, scene.sceneRect());
    setGridRoom(*m_doc, 10, 6, true, printGrid);
    const QImage with = rendered(scene, scale, scene.sceneRect());
    QTEST(with != without, "drawn");
}

void tst_FloorPlanGrid::gridContrastsWithTheRoom_data()
{
    QTest::addColumn<QColor>("room");
    QTest::addColumn<bool>("lighter");
    QTest::newRow("dark room") << QColor(Qt::black) << true;
    QTest::newRow("light room") << QColor(Qt::white) << false;
}

void tst_FloorPlanGrid::gridContrastsWithTheRoom()
{
    QFETCH(QColor, room);
    QFETCH(bool, lighter);
    // Both grid settings are on because the scene is drawn into a picture, which needs the print
    // grid.
    setGridRoom(*m_doc, 10, 6, true, true);
    m_doc->setFloorPlanInsideColour(MNGradient(room));
    MNFloorPlanGraphicsScene scene(nullptr, m_doc.get());
    scene.updateOnRefresh();
    // The major line at 5 m and a minor one at 6 m, at one pixel per unit.
    const QImage image = rendered(scene, 1.0, QRectF(800, 100, 250, 100));
    // Pixel 100, 50 is the point 900, 150 of the plan, clear of the lines at 835 and 1002 across
    // and at 167 down.
    const int floor = image.pixelColor(100, 50).lightness();
    // The picture starts at x 800, so the line at 5 * 167 = 835 is in column 35.
    const int major = image.pixelColor(835 - 800, 50).lightness();
    const int minor = image.pixelColor(1002 - 800, 50).lightness();
    QCOMPARE(major > floor, lighter);
    QCOMPARE(minor > floor, lighter);
    // Major and minor lines must differ from each other, not only from the floor.
    QVERIFY(major != minor);
}

void tst_FloorPlanGrid::snapAllStoresPositionsEvenWithoutSnapping()
{
    setGridRoom(*m_doc, 10, 6);
    MNShape *shape = addSquare(*m_doc, 1, QPointF(300, 300));
    MNFloorPlanGraphicsScene scene(nullptr, m_doc.get());
    scene.updateOnRefresh();
    // Moves only the item. The shape in the document still has its old position until the scene
    // stores it.
    scene.findShapeItem(shape)->setPos(412.5, 250);
    // A plan of one shape, no tables or guests: the move still needs saving.
    markPlanSaved(m_doc);
    scene.snapAllToGrid(false);
    QCOMPARE(shape->position(), QPointF(412.5, 250));
    QVERIFY(m_doc->needsSaving());

    setGridRoom(*m_doc, 10, 6, false, false, true, 0.5);
    scene.snapAllToGrid(false);
    // 412.5 is nearest to 5 steps of 83.5, and 250 to 3 steps.
    QCOMPARE(shape->position(), QPointF(417.5, 250.5));
}

void tst_FloorPlanGrid::newItemsFormTheRoomsShape_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::newRow("6: two rows of three") << 6 << 3 << 2;
    QTest::newRow("5: two rows of three, one empty") << 5 << 3 << 2;
    QTest::newRow("7: two rows of four, one empty") << 7 << 4 << 2;
}

void tst_FloorPlanGrid::newItemsFormTheRoomsShape()
{
    QFETCH(int, count);
    // Twice as many cells across as down.
    setGridRoom(*m_doc, 40, 20);
    MNFloorPlanGraphicsScene scene(nullptr, m_doc.get());
    scene.updateOnRefresh();
    const QPointF centre = scene.sceneRect().center();
    QList<QGraphicsItem *> items;
    for (int i = 0; i < count; ++i) {
        // The items start on one spot, so the different positions counted below come from the
        // placing alone.
        MNGraphicsItem *item = scene.findShapeItem(addSquare(*m_doc, 1, centre));
        item->setSelected(true);
        items.append(item);
    }
    scene.placeNewItems(items, 167, centre);

    // Counting the different x and y values gives columns and rows without relying on the order of
    // the items.
    QSet<double> xs;
    QSet<double> ys;
    for (QGraphicsItem *item : items) {
        xs.insert(item->x());
        ys.insert(item->y());
        auto *graphicsItem = dynamic_cast<MNGraphicsItem *>(item);
        // The new place must reach the document and not just the item on screen.
        QCOMPARE(graphicsItem->graphicalObject()->position(), item->pos());
    }
    QTEST(int(xs.size()), "columns");
    QTEST(int(ys.size()), "rows");
    // The first row is full, left to right, centred on the centre.
    QCOMPARE(items.first()->y(), centre.y() - 341 * 0.5);
    // A cell is 341 units. Three columns start 341 left of the centre, and four start 511.5 left
    // of it.
    QCOMPARE(items.first()->x(), centre.x() - (xs.size() - 1) * 341 * 0.5);
    QVERIFY(m_messages->entries.isEmpty());
}

void tst_FloorPlanGrid::oneItemIsCentredAndHeldInTheRoom()
{
    setGridRoom(*m_doc, 10, 6, false, false, true, 0.5);
    MNFloorPlanGraphicsScene scene(nullptr, m_doc.get());
    scene.updateOnRefresh();
    MNShape *shape = addSquare(*m_doc, 1, QPointF(0, 0));
    MNGraphicsItem *item = scene.findShapeItem(shape);
    item->setSelected(true);
    scene.placeNewItem(item, 167, QPointF(700, 400));
    // 700 / 83.5 is about 8.4 and 400 / 83.5 about 4.8, so the item lands on steps 8 and 5.
    QCOMPARE(shape->position(), QPointF(668, 417.5));
    QVERIFY(m_messages->entries.isEmpty());

    // Two items whose block would start left of the room start against its
    // wall: on the first grid point that keeps the first one inside, a cell
    // before the second.
    MNShape *other = addSquare(*m_doc, 1, QPointF(0, 0));
    MNGraphicsItem *second = scene.findShapeItem(other);
    scene.placeNewItems({ item, second }, 500, QPointF(0, 400));
    // The item takes up 174 units, so its middle must be at least 87 from the wall. The grid point
    // at 83.5 is too close, and 167 is the next.
    QCOMPARE(item->x(), 167.0);
    // A cell is 174 + 500 = 674 units, which puts the second item at 841, and snapping takes it to
    // 835.
    QCOMPARE(second->x(), 167.0 + 668.0);
    QVERIFY(m_messages->entries.isEmpty());
}

void tst_FloorPlanGrid::overlappingItemMovesRightFirst()
{
    setGridRoom(*m_doc, 10, 6);
    MNFloorPlanGraphicsScene scene(nullptr, m_doc.get());
    scene.updateOnRefresh();
    const QPointF centre(835, 501);
    // A small obstacle in the middle of the room, so that a short move is enough to get clear of
    // it.
    addSquare(*m_doc, 0.2, centre);
    MNShape *shape = addSquare(*m_doc, 1, centre);
    MNGraphicsItem *item = scene.findShapeItem(shape);
    item->setSelected(true);
    scene.placeNewItem(item, 167, centre);
    // One step of half a cell (174 + 167) to the right is free.
    QCOMPARE(shape->position(), QPointF(835 + 170.5, 501));
    QVERIFY(!item->overlapsOtherItem());
    QVERIFY(m_messages->entries.isEmpty());
}

void tst_FloorPlanGrid::crowdedRoomWarnsOfOverlapOnly()
{
    setGridRoom(*m_doc, 3, 3);
    MNFloorPlanGraphicsScene scene(nullptr, m_doc.get());
    scene.updateOnRefresh();
    // Fills the whole room, so no place in it is free of overlap.
    MNShape *filler = addSquare(*m_doc, 3, QPointF(250.5, 250.5));
    // At 4 m the item is also larger than the 3 m room, so both warnings would apply.
    MNShape *shape = addSquare(*m_doc, 4, QPointF(250.5, 250.5));
    MNGraphicsItem *item = scene.findShapeItem(shape);
    item->setSelected(true);
    markPlanSaved(m_doc);
    scene.placeNewItem(item, 167, QPointF(250.5, 250.5));
    // One message only: the overlap is told and the boundary is left out.
    QCOMPARE(m_messages->texts().size(), 1);
    QVERIFY(m_messages->texts().first().startsWith(QStringLiteral(
            "At least one item is overlapping another item. You might like to Undo")));
    // Raised above what it overlaps; the place is stored all the same.
    QVERIFY(item->zValue() > scene.findShapeItem(filler)->zValue());
    QCOMPARE(shape->position(), item->pos());
    QVERIFY(m_doc->needsSaving());
}

void tst_FloorPlanGrid::itemLargerThanTheRoomIsOutside()
{
    setGridRoom(*m_doc, 3, 3);
    MNFloorPlanGraphicsScene scene(nullptr, m_doc.get());
    scene.updateOnRefresh();
    // 5 m is 835 units in a room of 501, so no position fits. With nothing else in the plan there
    // is no overlap, and the boundary warning comes through.
    MNGraphicsItem *item = scene.findShapeItem(addSquare(*m_doc, 5, QPointF(0, 0)));
    item->setSelected(true);
    scene.placeNewItem(item, 167, scene.sceneRect().center());
    QCOMPARE(m_messages->texts(),
             QStringList(QStringLiteral(
                     "At least one new item is outside the boundary of the room. You might like "
                     "to increase the room size (click the ruler button at the top of the 'Floor "
                     "plan' pane or drag the bottom right corner of the room).")));
}

MN_TEST_MAIN(tst_FloorPlanGrid)
#include "tst_floorplangrid.moc"
