// The floor plan scene, its room and the view over it: the scene follows the
// plan's room without touching the plan, the corner handle resizes the room
// in steps with a 3-metre minimum and fits the items in one undo step, and
// the view zooms within its limits.
#include "mncolourkeygraphicsitem.h"
#include "mntestsupport.h"
#include "mndocument.h"
#include "mnfloorplangraphicsscene.h"
#include "mnfloorplangraphicsview.h"
#include "mnfloorplanobjects.h"
#include "mngraphicstip.h"
#include "mnplanbuilder.h"
#include "mnrecordingshell.h"
#include "mnroomgraphicsitem.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mntablegraphicsitem.h"
#include "mntestmain.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QSignalSpy>
#include <QStatusBar>
#include <QtTest>

#include <memory>

namespace {

// Sends a mouse event of the given type to the item at pos in its own
// coordinates.
void sendMouse(QGraphicsScene *scene, QGraphicsItem *item, QEvent::Type type, const QPointF &pos)
{
    // The event goes straight to the item through sendEvent, so neither hit testing nor a view
    // takes part, and pos may lie far outside the item.
    QGraphicsSceneMouseEvent event(type);
    // Qt's convention: button names the button that caused the event, so a move has none, while
    // buttons is the state after the event, so a release has none left.
    event.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : Qt::LeftButton);
    event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::LeftButton);
    event.setPos(pos);
    event.setScenePos(item->mapToScene(pos));
    // The button-down places repeat this event's own pos, not that of an earlier press, so they
    // cannot tell a test how far a drag has gone.
    event.setButtonDownPos(Qt::LeftButton, pos);
    event.setButtonDownScenePos(Qt::LeftButton, item->mapToScene(pos));
    scene->sendEvent(item, &event);
}

void setRoom(MNDocument &doc, double widthMetres, double lengthMetres, bool snap = false,
             double snapSize = 0.5)
{
    // The document's own chair size is passed back in the same unit, so it stays as it was while
    // the room changes. The room comes out at 167 plan units to the metre.
    doc.setDimensions(MNUnitMetres, widthMetres, lengthMetres, doc.chairSize(MNUnitMetres), false,
                      false, snap, 1, snapSize);
}

} // namespace

// Tests the scene mostly without a view. Scenes and views are locals of the test functions, so
// they are gone before cleanup drops the shell and the document they were built on.
class tst_FloorPlanScene : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sceneFollowsTheRoomWithoutChangingThePlan();
    void rebuildKeepsSelectionAndRemovesDeletedTables();
    void clearLeavesAnEmptyRoom();
    void handleIsTopLevelAboveEverything();
    void handleDragStopsAtThreeMetres();
    void handleSnapSteps_data();
    void handleSnapSteps();
    void smallerRoomScalesPositionsInOneUndoStep();
    void largerRoomMovesNothing();
    void clickOnHandleChangesNothing();
    void zoomStepsAndLimits();
    void tipTextIsShortenedAndBroken_data();
    void tipTextIsShortenedAndBroken();

private:
    std::unique_ptr<MNDocument> m_doc;
    std::unique_ptr<MNRecordingShell> m_shell;
};

void tst_FloorPlanScene::init()
{
    m_doc = std::make_unique<MNDocument>();
    m_shell = std::make_unique<MNRecordingShell>(m_doc.get());
}

void tst_FloorPlanScene::cleanup()
{
    // The shell was given the document's pointer, so it goes first.
    m_shell.reset();
    m_doc.reset();
}

void tst_FloorPlanScene::sceneFollowsTheRoomWithoutChangingThePlan()
{
    setRoom(*m_doc, 10.0, 6.0);
    // One table lies outside the room: opening the plan must leave it there.
    MNTable *outside = MNPlanBuilder(*m_doc).table(QStringLiteral("Far")).at(3000, 500).add();
    MNPlanBuilder(*m_doc).table(QStringLiteral("Near")).at(400, 400).add();
    markPlanSaved(m_doc);

    MNFloorPlanGraphicsScene scene(nullptr, m_doc.get());
    // The plan is marked as saved after this call, so a change made by showing the key does not
    // count. What is tested is that the refresh changes nothing.
    scene.setShowColourKey(true);
    markPlanSaved(m_doc);
    // Read before the refresh, to show that building the key's item does not give the key a new z
    // value in the plan.
    const double keyZ = m_doc->floorPlanColourKey()->z();
    scene.updateOnRefresh();

    // 10 m x 167 = 1670 and 6 m x 167 = 1002. The table at x 3000 does not stretch the scene
    // rectangle.
    QCOMPARE(scene.sceneRect(), QRectF(0, 0, 1670, 1002));
    QCOMPARE(scene.roomItem()->rect(), scene.sceneRect());
    QCOMPARE(scene.roomItem()->zValue(), -9999.0);
    QCOMPARE(scene.tableItems().size(), 2);
    QCOMPARE(outside->position(), QPointF(3000, 500));
    QCOMPARE(scene.findTableItem(outside)->pos(), QPointF(3000, 500));
    QVERIFY(scene.colourKeyItem());
    QCOMPARE(m_doc->floorPlanColourKey()->z(), keyZ);
    QVERIFY(!m_doc->needsSaving());
    QVERIFY(m_shell->checkpoints.isEmpty());
    // The room and its handle are no plan items.
    QCOMPARE(scene.graphicsItems(true, false, false).size(), 3);
}

void tst_FloorPlanScene::rebuildKeepsSelectionAndRemovesDeletedTables()
{
    MNTable *a = MNPlanBuilder(*m_doc).table(QStringLiteral("A")).at(300, 300).add();
    MNTable *b = MNPlanBuilder(*m_doc).table(QStringLiteral("B")).at(900, 300).add();
    MNFloorPlanGraphicsScene scene(nullptr, m_doc.get());
    scene.updateOnRefresh();
    scene.findTableItem(a)->setSelected(true);
    scene.findTableItem(b)->setSelected(true);

    m_doc->deleteTable(b, true);
    // The item is gone as soon as the table is deleted, before the refresh.
    QVERIFY(!scene.findTableItem(b));
    scene.updateOnRefresh();
    QCOMPARE(scene.tableItems().size(), 1);
    // The item is looked up again, so the check holds whether the refresh kept the old item or
    // made a new one.
    QVERIFY(scene.findTableItem(a)->isSelected());
    QCOMPARE(scene.selectedObjects(), QList<MNGraphicalObject *>({ a }));
}

void tst_FloorPlanScene::clearLeavesAnEmptyRoom()
{
    setRoom(*m_doc, 12.0, 9.0);
    MNPlanBuilder(*m_doc).table(QStringLiteral("A")).at(300, 300).add();
    MNFloorPlanGraphicsScene scene(nullptr, m_doc.get());
    scene.setShowColourKey(true);
    scene.updateOnRefresh();
    QVERIFY(scene.colourKeyItem());

    scene.updateOnClear();
    QVERIFY(scene.tableItems().isEmpty());
    // The key's item is gone although showing the key was switched on.
    QVERIFY(!scene.colourKeyItem());
    QVERIFY(scene.itemsExceptRoom(false, false, false).isEmpty());
    QVERIFY(scene.roomItem());
    // The room keeps the plan's size: 12 m x 167 = 2004 and 9 m x 167 = 1503.
    QCOMPARE(scene.roomItem()->rect(), QRectF(0, 0, 2004, 1503));
}

void tst_FloorPlanScene::handleIsTopLevelAboveEverything()
{
    MNTable *table = MNPlanBuilder(*m_doc).table(QStringLiteral("A")).at(300, 300).z(500).add();
    MNFloorPlanGraphicsScene scene(nullptr, m_doc.get());
    scene.updateOnRefresh();
    MNRoomResizeGraphicsItem *handle = scene.roomItem()->resizeHandle();
    QVERIFY(handle);
    // Qt stacks a child together with its parent. As a child of the room, which lies below the
    // tables, the handle would be covered by them whatever its own z value.
    QVERIFY(!handle->parentItem());
    QCOMPARE(handle->scene(), &scene);
    QVERIFY(handle->zValue() > scene.findTableItem(table)->zValue());
    QCOMPARE(handle->toolTip(), QStringLiteral("Drag to resize the room."));

    // Switching this off removes the handle and switching it on provides one again, so the pointer
    // taken above must not be used from here on.
    scene.roomItem()->setResizable(false);
    QVERIFY(!scene.roomItem()->resizeHandle());
    scene.roomItem()->setResizable(true);
    QCOMPARE(scene.roomItem()->resizeHandle()->scene(), &scene);
}

void tst_FloorPlanScene::handleDragStopsAtThreeMetres()
{
    MNFloorPlanGraphicsScene scene(nullptr, m_doc.get());
    QSignalSpy resized(&scene, &MNFloorPlanGraphicsScene::resizedByDrag);
    MNRoomResizeGraphicsItem *handle = scene.roomItem()->resizeHandle();

    // The handle stands 32 units in from the room's corner both ways, so (32, 32) in its
    // coordinates is the corner itself.
    sendMouse(&scene, handle, QEvent::GraphicsSceneMousePress, QPointF(32, 32));
    // Far past the top left of the room, so the minimum decides the size: 3 m x 167 = 501.
    sendMouse(&scene, handle, QEvent::GraphicsSceneMouseMove, QPointF(-9000, -9000));
    QCOMPARE(scene.roomItem()->rect(), QRectF(0, 0, 501, 501));
    QVERIFY(handle->sizeLabel());
    QCOMPARE(handle->sizeLabel()->text(), QStringLiteral("3.0 x 3.0 metres"));
    // Nothing is stored while the corner moves.
    QCOMPARE(m_doc->roomWidth(), 20.0);

    sendMouse(&scene, handle, QEvent::GraphicsSceneMouseRelease, QPointF(-9000, -9000));
    // The release removes the label, stores the size in the plan and sends the signal once.
    QVERIFY(!handle->sizeLabel());
    QCOMPARE(resized.count(), 1);
    QCOMPARE(scene.sceneRect(), QRectF(0, 0, 501, 501));
    // The handle has followed the corner to its new place.
    QCOMPARE(scene.roomItem()->resizeHandle()->pos(), QPointF(501 - 32, 501 - 32));
    QCOMPARE(m_doc->roomWidth(), 3.0);
    QCOMPARE(m_shell->checkpoints, QStringList { QStringLiteral("Resize room") });
}

void tst_FloorPlanScene::handleSnapSteps_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<bool>("snap");
    QTest::addColumn<double>("step");

    // Without snapping the step is a tenth of the plan's unit: 0.1 m x 167 = 16.7. With snapping
    // it is the snap size: 0.5 m x 167 = 83.5.
    QTest::newRow("metres") << int(MNUnitMetres) << false << 16.7;
    QTest::newRow("feet") << int(MNUnitFeet) << false << convertLength(0.1, MNUnitFeet, MNUnitPlan);
    QTest::newRow("snap half metre") << int(MNUnitMetres) << true << 83.5;
}

void tst_FloorPlanScene::handleSnapSteps()
{
    QFETCH(int, units);
    QFETCH(bool, snap);
    QFETCH(double, step);

    setRoom(*m_doc, 20.0, 10.0, snap, 0.5);
    // Comes after setRoom, which names metres as the unit, so that the row's unit is the one in
    // force.
    m_doc->setUnits(units);
    MNFloorPlanGraphicsScene scene(nullptr, m_doc.get());
    MNRoomResizeGraphicsItem *handle = scene.roomItem()->resizeHandle();
    // In metres without snapping, the handle of this 3340 by 1670 room stands at (3308, 1638), so
    // the raw point is (3315.3, 1649.9). That is 198.5 and 98.8 steps, rounded to 199 and 99,
    // which gives (3323.3, 1653.3).
    const QPointF p = handle->snappedPoint(QPointF(7.3, 11.9));
    const QPointF raw = handle->pos() + QPointF(7.3, 11.9);
    // The result is a multiple of the step counted from the scene's origin, not from the handle's
    // old place.
    QCOMPARE(p.x(), std::round(raw.x() / step) * step);
    QCOMPARE(p.y(), std::round(raw.y() / step) * step);
    QVERIFY(std::abs(p.x() - raw.x()) <= step / 2 + 1e-9);
}

void tst_FloorPlanScene::smallerRoomScalesPositionsInOneUndoStep()
{
    setRoom(*m_doc, 20.0, 10.0);
    MNTable *far = MNPlanBuilder(*m_doc).table(QStringLiteral("Far")).at(2000, 1000).add();
    MNTable *mid = MNPlanBuilder(*m_doc).table(QStringLiteral("Mid")).at(1000, 400).add();
    MNFloorPlanGraphicsScene scene(nullptr, m_doc.get());
    scene.updateOnRefresh();
    markPlanSaved(m_doc);

    // Calls the room's two drag steps directly, without mouse events: the first sets the size, the
    // second ends the drag and stores it.
    scene.roomItem()->onResizeDraggedTo(QPointF(1002, 835));
    scene.roomItem()->onResizedByDrag();
    QCOMPARE(m_shell->checkpoints, QStringList { QStringLiteral("Resize room") });
    // Positions scale so that the farthest one lands on the new edge, not by the ratio of the two
    // rooms. Across, the factor is 1002 / 2000 = 0.501; down, it is 835 / 1000 = 0.835. So (1000,
    // 400) becomes (501, 334), where the room's ratios of 0.3 and 0.5 would give (300, 200).
    QCOMPARE(far->position(), QPointF(1002, 835));
    QCOMPARE(mid->position(), QPointF(501, 334));
    QCOMPARE(scene.findTableItem(mid)->pos(), QPointF(501, 334));
    QVERIFY(m_doc->needsSaving());
}

void tst_FloorPlanScene::largerRoomMovesNothing()
{
    setRoom(*m_doc, 10.0, 10.0);
    MNTable *table = MNPlanBuilder(*m_doc).table(QStringLiteral("A")).at(1500, 1500).add();
    MNFloorPlanGraphicsScene scene(nullptr, m_doc.get());
    scene.updateOnRefresh();
    // From 1670 to 3340 units, which is 10 m to 20 m. The table fits already, so it is not spread
    // out to fill the room.
    scene.roomItem()->onResizeDraggedTo(QPointF(3340, 3340));
    scene.roomItem()->onResizedByDrag();
    QCOMPARE(table->position(), QPointF(1500, 1500));
    QCOMPARE(m_doc->roomWidth(), 20.0);
}

void tst_FloorPlanScene::clickOnHandleChangesNothing()
{
    MNFloorPlanGraphicsScene scene(nullptr, m_doc.get());
    QSignalSpy resized(&scene, &MNFloorPlanGraphicsScene::resizedByDrag);
    MNRoomResizeGraphicsItem *handle = scene.roomItem()->resizeHandle();
    const QRectF room = scene.roomItem()->rect();
    sendMouse(&scene, handle, QEvent::GraphicsSceneMousePress, QPointF(32, 32));
    // A release at the place of the press, with no move between, must not count as a resize: no
    // signal and no checkpoint.
    sendMouse(&scene, handle, QEvent::GraphicsSceneMouseRelease, QPointF(32, 32));
    QCOMPARE(resized.count(), 0);
    QCOMPARE(scene.roomItem()->rect(), room);
    QVERIFY(m_shell->checkpoints.isEmpty());
}

void tst_FloorPlanScene::zoomStepsAndLimits()
{
    MNPlanBuilder(*m_doc).table(QStringLiteral("A")).at(300, 300).add();
    MNFloorPlanGraphicsView view(nullptr, m_doc.get());
    view.resize(700, 500);
    // Starts from a scale of 1, so that one zoom step gives exactly 1.30.
    view.resetTransform();
    view.zoomIn();
    QCOMPARE(QString::number(view.zoomFactor(), 'f', 2), QStringLiteral("1.30"));
    QCOMPARE(m_shell->statusBar()->currentMessage(), QStringLiteral("Zoom to x1.30"));

    // The upper limit counts as still allowed: at 3.0 a further step is offered, just above it
    // none is.
    view.setTransform(QTransform::fromScale(3.0, 3.0));
    QVERIFY(view.canZoomIn());
    view.setTransform(QTransform::fromScale(3.01, 3.01));
    QVERIFY(!view.canZoomIn());
    // A whole scene in less than two thirds of the viewport cannot shrink.
    view.setTransform(QTransform::fromScale(0.01, 0.01));
    QVERIFY(!view.canZoomOut());
    view.setTransform(QTransform::fromScale(1.0, 1.0));
    QVERIFY(view.canZoomOut());
}

void tst_FloorPlanScene::tipTextIsShortenedAndBroken_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    const QString gap100(100, QLatin1Char('x'));
    const QString gap20(20, QLatin1Char('y'));
    const QString br = QStringLiteral("<br/>");
    // Text is cut after 512 characters and the dots are added to those, so the result has 515.
    QTest::newRow("600 characters") << QString(600, QLatin1Char('a'))
                                    << QString(512, QLatin1Char('a')) + QStringLiteral("...");
    // After a stretch of 100 characters a newline is put in front of the break mark, and the mark
    // itself stays. Stretches of 20 characters get none.
    QTest::newRow("marks 100 apart") << gap100 + br + gap100 + br + QStringLiteral("end")
                                     << gap100 + QLatin1Char('\n') + br + gap100 + QLatin1Char('\n')
                    + br + QStringLiteral("end");
    QTest::newRow("marks 20 apart") << gap20 + br + gap20 + br << gap20 + br + gap20 + br;
}

void tst_FloorPlanScene::tipTextIsShortenedAndBroken()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    // The function is static, so it needs no scene or tip window.
    QCOMPARE(MNGraphicsTip::shapedText(text), shown);
}

MN_TEST_MAIN(tst_FloorPlanScene)
#include "tst_floorplanscene.moc"
