// Walls: the item's rectangle and hit band, the rubber band with its 90-degree
// restriction and length label, the "Insert Line" window's defaults, and
// drawing a wall with the mouse on the floor plan view.
#include "mndocument.h"
#include "mnfloorplangraphicsscene.h"
#include "mnfloorplangraphicsview.h"
#include "mnfloorplanobjects.h"
#include "mngraphicsitem.h"
#include "mnnewwallgraphicsitem.h"
#include "mnobject.h"
#include "mnrecordingshell.h"
#include "mnsystem.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mnwalldlgimpl.h"
#include "mnwallgraphicsitem.h"
#include "mntestmain.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGraphicsTextItem>
#include <QMouseEvent>
#include <QtTest>

#include <memory>

namespace {

// Puts the wall's first corner at (100, 100) in plan units. The points are relative to that
// position and, like the thickness, in metres even when the plan shows feet. Each call takes a
// fresh z order, so a later wall lies above an earlier one.
MNWall *addWall(MNDocument &doc, const QList<QPointF> &points, double thickness,
                const QColor &colour = Qt::darkGray)
{
    return doc.addWall(newObjectId(), QPointF(100, 100), points, thickness, colour,
                       doc.takeNextZOrder());
}

// Compares the four numbers with an absolute tolerance of 0.01, because lengths such as 0.1 × 167
// have no exact binary value.
bool fuzzyRect(const QRectF &a, const QRectF &b)
{
    return qAbs(a.x() - b.x()) < 0.01 && qAbs(a.y() - b.y()) < 0.01
            && qAbs(a.width() - b.width()) < 0.01 && qAbs(a.height() - b.height()) < 0.01;
}

// Sends one mouse event straight to the viewport, which is where a QGraphicsView receives its
// mouse input. Delivery is synchronous, so the effect of the handler can be checked as soon as
// this returns.
void sendWallMouse(QGraphicsView &view, QEvent::Type type, const QPointF &scenePos,
                   Qt::MouseButton button = Qt::LeftButton)
{
    // mapFromScene() rounds to whole pixels, so the view sees a scene position slightly off the
    // one asked for. Tests that compare positions must make the same round trip.
    const QPointF local = view.mapFromScene(scenePos);
    // buttons() holds the state after the event: a released button is no longer in it. A move
    // carries no button either, since the rubber band follows a mouse that is not dragging.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove
            ? Qt::NoButton
            : Qt::MouseButtons(button);
    QMouseEvent event(type, local, view.viewport()->mapToGlobal(local),
                      type == QEvent::MouseMove ? Qt::NoButton : button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &event);
}

void click(QGraphicsView &view, const QPointF &scenePos)
{
    sendWallMouse(view, QEvent::MouseButtonPress, scenePos);
    sendWallMouse(view, QEvent::MouseButtonRelease, scenePos);
}

// Follows the order in which Qt delivers a double-click: press, release, double-click, release.
// The first click has therefore already set a corner at this spot when the double-click event
// arrives.
void doubleClick(QGraphicsView &view, const QPointF &scenePos)
{
    click(view, scenePos);
    sendWallMouse(view, QEvent::MouseButtonDblClick, scenePos);
    sendWallMouse(view, QEvent::MouseButtonRelease, scenePos);
}

// Finds the spin box by object name, so the name in the dialog has to stay the same. With no match
// the result is null, and callers use it unchecked.
QDoubleSpinBox *thicknessBox(const QWidget *window)
{
    return window->findChild<QDoubleSpinBox *>(QStringLiteral("m_thicknessSpinBox"));
}

QCheckBox *restrictBox(const QWidget *window)
{
    return window->findChild<QCheckBox *>(QStringLiteral("m_restrictedAngleCheckBox"));
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and each data row, so no wall,
// setting or checkpoint passes from one case to the next.
class tst_Walls : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rectangleCoversTheBands();
    void wallOfOnePointHasNoExtent();
    void onlyTheBandHits();
    void restrictedCornersKeepToTheAxes_data();
    void restrictedCornersKeepToTheAxes();
    void lengthLabel_data();
    void lengthLabel();
    void sceneMakesTheWallFromTheRubberBand();
    void windowStartsFromThePlansLastWall();
    void windowKeepsTheRestriction();
    void drawingWithTheMouse();
    void escapeCancelsAndWindowStaysOpen();
    void windowChangesRestyleTheWallInProgress();

private:
    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<MNDocument> m_doc;
    std::unique_ptr<MNRecordingShell> m_shell;
};

void tst_Walls::init()
{
    // The settings come first and go last, so the document, the shell and the windows a test opens
    // all live within their lifetime.
    m_settings = std::make_unique<MNTestSettings>();
    m_doc = std::make_unique<MNDocument>();
    // Fixes the unit, as the expected suffixes, labels and thicknesses below are in metres.
    m_doc->setUnits(MNUnitMetres);
    m_shell = std::make_unique<MNRecordingShell>(m_doc.get());
}

void tst_Walls::cleanup()
{
    // Reverse order of init(): the shell was given a raw pointer to the document and must go
    // before it.
    m_shell.reset();
    m_doc.reset();
    m_settings.reset();
}

void tst_Walls::rectangleCoversTheBands()
{
    MNWall *wall = addWall(*m_doc, { QPointF(0, 0), QPointF(1, 0) }, 0.1);
    MNWallGraphicsItem item(nullptr, m_doc.get(), wall);
    // One metre is 167 plan units. The wall is 167 long and 0.1 × 167 = 16.7 thick, with half of
    // that, 8.35, on either side of its line. The ends are flat, so x starts at 0.
    QVERIFY2(fuzzyRect(item.objectRect(), QRectF(0, -8.35, 167, 16.7)),
             qPrintable(QDebug::toString(item.objectRect())));
    // The bounding rectangle is 3.5 wider on every side: -8.35 - 3.5 = -11.85, and 16.7 + 7 =
    // 23.7.
    QVERIFY(fuzzyRect(item.boundingRect(), QRectF(-3.5, -11.85, 174, 23.7)));

    MNWall *corner = addWall(*m_doc, { QPointF(0, 0), QPointF(1, 0), QPointF(1, 1) }, 0.2);
    MNWallGraphicsItem cornerItem(nullptr, m_doc.get(), corner);
    // Thickness 0.2 is 33.4 units, so 16.7 to each side. At the corner the outer half sticks out:
    // 167 + 16.7 = 183.7 to the right. Downwards the flat end stops at 167, which with the 16.7
    // above the line gives 183.7 again.
    QVERIFY(fuzzyRect(cornerItem.objectRect(), QRectF(0, -16.7, 183.7, 183.7)));
    QVERIFY(!cornerItem.isRotatable());
    QVERIFY(!cornerItem.isAlignable());
    QVERIFY(!cornerItem.isEditable());
    QVERIFY(cornerItem.isDeletable());
    QVERIFY(cornerItem.toolTipText(0).isEmpty());
}

void tst_Walls::wallOfOnePointHasNoExtent()
{
    MNWall *wall = addWall(*m_doc, { QPointF(0, 0) }, 0.1);
    MNFloorPlanGraphicsScene scene(nullptr, m_doc.get());
    scene.updateOnRefresh();
    MNGraphicsItem *item = scene.findWallItem(wall);
    QVERIFY(item);
    QCOMPARE(item->objectRect(), QRectF());
    QVERIFY(item->shape().isEmpty());
    // The limit leaves room for a small margin but would fail if the wall's thickness of 16.7
    // units were counted for a wall with no length.
    QVERIFY(scene.itemsBoundingRect(false, false).width() < 10.0);
}

void tst_Walls::onlyTheBandHits()
{
    // In the scene the legs run from (100, 100) to (434, 100) and on to (434, 434). The first
    // point tested is the middle of the upper leg; the second, (267, 267), is 167 units from
    // either leg.
    MNWall *wall = addWall(*m_doc, { QPointF(0, 0), QPointF(2, 0), QPointF(2, 2) }, 0.1);
    MNFloorPlanGraphicsScene scene(nullptr, m_doc.get());
    scene.updateOnRefresh();
    MNGraphicsItem *item = scene.findWallItem(wall);
    // On the band, and inside the bounding rectangle but beside the band.
    QVERIFY(scene.items(QPointF(100 + 167, 100)).contains(item));
    QVERIFY(!scene.items(QPointF(100 + 167, 100 + 167)).contains(item));
}

void tst_Walls::restrictedCornersKeepToTheAxes_data()
{
    QTest::addColumn<QPointF>("offset");
    QTest::addColumn<QPointF>("expected");
    // The larger offset wins and the other is dropped: 300 across beats 40 down, so y becomes 0.
    QTest::newRow("mostly across") << QPointF(300, 40) << QPointF(300, 0);
    QTest::newRow("mostly down") << QPointF(40, 300) << QPointF(0, 300);
    // Guards the use of absolute values: compared with their signs, -40 is greater than -300 and
    // the wrong axis would win.
    QTest::newRow("left and up") << QPointF(-300, -40) << QPointF(-300, 0);
}

void tst_Walls::restrictedCornersKeepToTheAxes()
{
    QFETCH(QPointF, offset);
    QFETCH(QPointF, expected);
    MNNewWallGraphicsItem item(Qt::black, 16.7, true, MNUnitMetres);
    // A start away from the origin shows that the restriction is measured from the previous
    // corner: (800, 540) becomes (800, 500).
    const QPointF start(500, 500);
    item.addPoint(start);
    item.addPoint(start + offset);
    const QPointF corner = item.points(MNUnitPlan).last() - start;
    QVERIFY2(qAbs(corner.x() - expected.x()) < 0.1 && qAbs(corner.y() - expected.y()) < 0.1,
             qPrintable(QDebug::toString(corner)));
    // A click on the last corner, or where it was clicked (the double-click
    // that ends the wall), adds nothing.
    item.addPoint(start + offset);
    item.addPoint(item.points(MNUnitPlan).last());
    // In the first row the corner lies at (800, 500) but was clicked at (800, 540). By the axis
    // rule alone that second click would add a corner 40 units further down, so the item has to
    // recognise the clicked position as well as the corner.
    QCOMPARE(item.points(MNUnitPlan).size(), 2);
}

void tst_Walls::lengthLabel_data()
{
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("beside");
    // Lengths up to 50 units keep the label hidden, though its text is still set: 50 / 167 =
    // 0.299, shown as 0.30. At 51 units it appears, with 0.305 rounded to 0.31.
    QTest::newRow("50 units: hidden")
            << QPointF(50, 0) << false << QStringLiteral("0.30m") << false;
    QTest::newRow("51 units") << QPointF(51, 0) << true << QStringLiteral("0.31m") << false;
    QTest::newRow("straight up: to the right")
            << QPointF(0, -334) << true << QStringLiteral("2.00m") << true;
    QTest::newRow("to the left: below")
            << QPointF(-334, 0) << true << QStringLiteral("2.00m") << false;
}

void tst_Walls::lengthLabel()
{
    QFETCH(QPointF, end);
    // The expected texts use a decimal point, which the default locale of the machine might not.
    QLocale::setDefault(QLocale::c());
    MNNewWallGraphicsItem item(Qt::red, 10, false, MNUnitMetres);
    item.addPoint(QPointF(0, 0));
    // A single corner has no length to show; the label exists once the loose end has been set.
    QVERIFY(!item.lengthLabel());
    item.setLooseEnd(end);
    QGraphicsTextItem *label = item.lengthLabel();
    QVERIFY(label);
    QTEST(label->isVisible(), "visible");
    QTEST(label->toPlainText(), "text");
    QCOMPARE(label->defaultTextColor(), QColor(Qt::red));
    // The label is placed from the middle of the segment, offset by half the thickness of 10 plus
    // a gap of 25. For the end (0, -334) the middle is (0, -167) and the label's x is 30; for
    // (-334, 0) its y is 30.
    const QPointF centre = end / 2;
    QFETCH(bool, beside);
    if (beside)
        QCOMPARE(label->pos().x(), centre.x() + 5 + 25);
    else
        QCOMPARE(label->pos().y(), centre.y() + 5 + 25);
}

void tst_Walls::sceneMakesTheWallFromTheRubberBand()
{
    m_doc->setDimensions(MNUnitMetres, 10, 6, m_doc->chairSize(MNUnitMetres), false, false, true, 1,
                         0.5);
    MNFloorPlanGraphicsScene scene(nullptr, m_doc.get());
    scene.updateOnRefresh();
    // Read without being taken, so the rubber band and the finished wall can both be checked
    // against it: the wall ends up at the height at which it was drawn.
    const double z = m_doc->nextZOrder();
    scene.beginWall(QColor(Qt::blue), 33.4, false, MNUnitMetres, QPointF(170, 80));
    QVERIFY(scene.wallBeingDrawn());
    QCOMPARE(scene.wallBeingDrawn()->zValue(), z);
    scene.addWallPoint(QPointF(500, 90));
    // The finishing position is itself a corner, so begin, add and finish make three points.
    scene.finishWall(QPointF(500, 330));
    QVERIFY(!scene.wallBeingDrawn());
    QCOMPARE(m_doc->walls().size(), 1);
    MNWall *wall = m_doc->walls().first();
    // Snapped to half metres; corners relative to the first, in metres.
    QCOMPARE(wall->position(), QPointF(167, 83.5));
    // Half a metre is 83.5 units. The clicks snap to (167, 83.5), (501, 83.5) and (501, 334);
    // subtracting the first and dividing by 167 gives these points.
    QCOMPARE(wall->points(), QList<QPointF>({ QPointF(0, 0), QPointF(2, 0), QPointF(2, 1.5) }));
    QCOMPARE(wall->thickness(), 0.2);
    QCOMPARE(wall->colour(), QColor(Qt::blue));
    QCOMPARE(wall->z(), z);
    QVERIFY(scene.findWallItem(wall)->isSelected());

    // One point makes no wall.
    scene.beginWall(QColor(Qt::blue), 33.4, false, MNUnitMetres, QPointF(170, 80));
    // Finishing where the wall began adds no second corner, so the rubber band is dropped and the
    // count stays at the one wall made above.
    scene.finishWall(QPointF(170, 80));
    QVERIFY(!scene.wallBeingDrawn());
    QCOMPARE(m_doc->walls().size(), 1);
}

void tst_Walls::windowStartsFromThePlansLastWall()
{
    {
        MNWallDlgImpl first(nullptr, m_doc.get());
        // With no wall in the plan the window falls back to dark grey and 0.1 metres, which is
        // 16.7 plan units.
        QCOMPARE(first.colour(), QColor(Qt::darkGray));
        QCOMPARE(first.thickness(MNUnitMetres), 0.1);
        QCOMPARE(first.thickness(MNUnitPlan), 16.7);
        QCOMPARE(thicknessBox(&first)->suffix(), QStringLiteral(" metres"));
        QCOMPARE(thicknessBox(&first)->minimum(), 0.1);
        QCOMPARE(thicknessBox(&first)->maximum(), 10.0);
    }
    m_doc->setUnits(MNUnitFeet);
    {
        MNWallDlgImpl feet(nullptr, m_doc.get());
        // The same default of 0.1 metres is 0.328 feet, shown with two decimals.
        QCOMPARE(thicknessBox(&feet)->value(), 0.33);
    }
    addWall(*m_doc, { QPointF(0, 0), QPointF(1, 0) }, 0.5, QColor(Qt::magenta));
    MNWallDlgImpl next(nullptr, m_doc.get());
    QCOMPARE(next.colour(), QColor(Qt::magenta));
    // The last wall's 0.5 metres are converted for display: 0.5 × 3.2808 = 1.64 feet.
    QCOMPARE(thicknessBox(&next)->value(), 1.64);
}

void tst_Walls::windowKeepsTheRestriction()
{
    {
        MNWallDlgImpl window(nullptr, m_doc.get());
        QVERIFY(window.isAngleRestricted());
        restrictBox(&window)->setChecked(false);
    }
    // Checked after the block has destroyed the window, and in the settings, because the choice
    // belongs to the user and not to the plan.
    QVERIFY(!m_settings->store()->restrictWallAngle());
    MNWallDlgImpl next(nullptr, m_doc.get());
    QVERIFY(!next.isAngleRestricted());
}

void tst_Walls::drawingWithTheMouse()
{
    MNFloorPlanGraphicsView view(nullptr, m_doc.get());
    view.resize(800, 600);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    MNFloorPlanGraphicsScene *scene = view.floorPlanScene();
    view.openWallWindow();
    QVERIFY(view.isWallWindowOpen());
    // A QPointer turns null when the window is deleted, which the end of the test waits for.
    QPointer<MNWallDlgImpl> window = view.wallWindow();
    restrictBox(window)->setChecked(false);

    const QPointF a(400, 400);
    const QPointF b(1400, 400);
    const QPointF c(1400, 1200);
    click(view, a);
    // A move with no button held drags the loose end along, which brings up the length label
    // before the second corner is set.
    sendWallMouse(view, QEvent::MouseMove, b);
    QVERIFY(scene->wallBeingDrawn());
    QVERIFY(scene->wallBeingDrawn()->lengthLabel());
    click(view, b);
    doubleClick(view, c);

    QCOMPARE(m_doc->walls().size(), 1);
    MNWall *wall = m_doc->walls().first();
    // Sends the first corner through the same pixel rounding as the click; comparing with a itself
    // could fail by a fraction of a unit.
    const QPointF origin = view.mapToScene(view.mapFromScene(a));
    QCOMPARE(wall->position(), origin);
    // Three points, not four: the double-click at c ends the wall without repeating the corner its
    // first click set.
    QCOMPARE(wall->points().size(), 3);
    QVERIFY(scene->findWallItem(wall)->isSelected());
    QVERIFY(!scene->wallBeingDrawn());
    // The whole wall is one checkpoint, however many corners it has.
    QCOMPARE(m_shell->checkpoints, QStringList(QStringLiteral("Add line")));
    // Finishing a wall also closes the window. Its deletion may need the event loop, so this polls
    // instead of checking once.
    QTRY_VERIFY(!window);
    QVERIFY(!view.isWallWindowOpen());
}

void tst_Walls::escapeCancelsAndWindowStaysOpen()
{
    MNFloorPlanGraphicsView view(nullptr, m_doc.get());
    view.resize(800, 600);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    MNFloorPlanGraphicsScene *scene = view.floorPlanScene();
    view.openWallWindow();
    click(view, QPointF(400, 400));
    QVERIFY(scene->wallBeingDrawn());
    // Escape drops only the wall in progress. The window stays open, so the next click begins a
    // new wall.
    QTest::keyClick(&view, Qt::Key_Escape);
    QVERIFY(!scene->wallBeingDrawn());
    QVERIFY(view.isWallWindowOpen());
    click(view, QPointF(600, 400));
    QVERIFY(scene->wallBeingDrawn());

    // Closing the window cancels the wall in progress.
    view.closeWallWindow();
    QTRY_VERIFY(!view.isWallWindowOpen());
    QVERIFY(!scene->wallBeingDrawn());
    QVERIFY(m_doc->walls().isEmpty());
    // A cancelled wall leaves neither a wall nor a checkpoint behind.
    QVERIFY(m_shell->checkpoints.isEmpty());
}

void tst_Walls::windowChangesRestyleTheWallInProgress()
{
    MNFloorPlanGraphicsView view(nullptr, m_doc.get());
    view.resize(800, 600);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.openWallWindow();
    click(view, QPointF(400, 400));
    thicknessBox(view.wallWindow())->setValue(0.5);
    // The new thickness reaches the rubber band without another mouse event: 0.5 × 167 = 83.5 plan
    // units.
    QCOMPARE(view.floorPlanScene()->wallBeingDrawn()->pen().widthF(), 83.5);
}

MN_TEST_MAIN(tst_Walls)
#include "tst_walls.moc"
