// Spacing areas round tables and seats with their shared distances, colour
// and transparency, and the arrows of an automatic assignment's seat changes.
#include "mnassignmentchangeitem.h"
#include "mndocument.h"
#include "mnfloorplangraphicsscene.h"
#include "mnplanbuilder.h"
#include "mnseatgraphicsitem.h"
#include "mnseatingsolution.h"
#include "mnspacinggraphicsitem.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mntablegraphicsitem.h"
#include "mntestmain.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionGraphicsItem>
#include <QtTest>

#include <memory>

namespace {

// Finds the seat by its exact facing, counted in the table's own frame before the table is turned.
// Gives null when no seat faces that way, so callers check the result before using it.
MNSeatGraphicsItem *seatFacing(MNTableGraphicsItem *table, int angle)
{
    for (MNSeatGraphicsItem *seat : table->seatItems()) {
        if (seat->seatAngle() == angle)
            return seat;
    }
    return nullptr;
}

// Looks through direct children alone, so asking a table finds the table's area and not the
// circles that hang on its seats. Null means the item has no area, which the mode test relies on.
MNSpacingGraphicsItem *spacingChild(QGraphicsItem *item)
{
    for (QGraphicsItem *child : item->childItems()) {
        if (auto *spacing = dynamic_cast<MNSpacingGraphicsItem *>(child))
            return spacing;
    }
    return nullptr;
}

// Maps the middle of the item's bounds to the scene, so a turned table's seat is found where it
// stands on the page.
QPointF centreOf(QGraphicsItem *seat)
{
    return seat->mapToScene(seat->boundingRect().center());
}

// Allows half a unit of difference on each axis. A failing QVERIFY2 returns from this helper only:
// the test is marked as failed, but its caller goes on to the next line.
void fuzzyComparePoints(const QPointF &actual, const QPointF &expected)
{
    QVERIFY2(qAbs(actual.x() - expected.x()) < 0.5 && qAbs(actual.y() - expected.y()) < 0.5,
             qPrintable(QStringLiteral("(%1, %2) != (%3, %4)")
                                .arg(actual.x())
                                .arg(actual.y())
                                .arg(expected.x())
                                .arg(expected.y())));
}

// Margins in plan units, 167 to the metre: W is 0.75 metre or 125.25 units, expected on sides with
// seats, and N is 0.3 metre or 50.1 units, expected on sides without.
const double W = 0.75 * 167.0;
const double N = 0.3 * 167.0;

} // namespace

// The first group of tests checks the shaded areas, the second the arrows. Distances, colour and
// transparency are static values of the spacing item, outside any document or scene, so they would
// carry over from one test to the next if they were not reset. Scenes are locals of the tests and
// are gone before cleanup releases the document they point to.
class tst_SpacingArrows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void transparencyAndAlpha_data();
    void transparencyAndAlpha();
    void colourKeepsTransparency();
    void tableMargins_data();
    void tableMargins();
    void spineOnlyTableIsShadedAsSeatless();
    void modeMakesAndRemovesAreas();
    void seatCirclesFollowEmptySeats();
    void distanceChangeRecomputesAreas();

    void arrowLeavingSeatPointsOutward_data();
    void arrowLeavingSeatPointsOutward();
    void arrowIntoSeatAndBetweenSeats();
    void sceneShowsChangesOfLiveAssignment();

private:
    std::unique_ptr<MNDocument> m_doc;
};

void tst_SpacingArrows::init()
{
    // Reset before the test as well as after it, so that the expected defaults hold whatever ran
    // earlier in the process.
    MNSpacingGraphicsItem::resetSharedValues();
    m_doc = std::make_unique<MNDocument>();
}

void tst_SpacingArrows::cleanup()
{
    m_doc.reset();
    MNSpacingGraphicsItem::resetSharedValues();
}

void tst_SpacingArrows::transparencyAndAlpha_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("alpha");
    // Alpha is the opaque share of 255, rounded to the nearest whole: 25 per cent is 63.75 and
    // gives 64, 75 per cent is 191.25 and gives 191, 5 per cent is 12.75 and gives 13.
    QTest::newRow("75") << 75 << 64;
    QTest::newRow("25") << 25 << 191;
    QTest::newRow("95") << 95 << 13;
}

void tst_SpacingArrows::transparencyAndAlpha()
{
    QFETCH(int, percent);
    QFETCH(int, alpha);
    MNSpacingGraphicsItem::setTransparencyPercent(percent);
    QCOMPARE(MNSpacingGraphicsItem::spacingColour().alpha(), alpha);
    // The percentage must come back whole although the alpha was rounded: 64 of 255 is about 25.1
    // per cent, not 25.
    QCOMPARE(MNSpacingGraphicsItem::transparencyPercent(), percent);
}

void tst_SpacingArrows::colourKeepsTransparency()
{
    QCOMPARE(MNSpacingGraphicsItem::spacingColour(), QColor(0, 0, 255, 64));
    QCOMPARE(MNSpacingGraphicsItem::transparencyPercent(), 75);
    // The new colour arrives fully opaque, but its alpha of 255 is dropped and the 64 in force is
    // kept. Colour and transparency are thus set independently.
    MNSpacingGraphicsItem::setSpacingColour(QColor(200, 10, 20, 255));
    QCOMPARE(MNSpacingGraphicsItem::spacingColour(), QColor(200, 10, 20, 64));
}

void tst_SpacingArrows::tableMargins_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("across");
    QTest::addColumn<int>("down");
    QTest::addColumn<int>("seats");
    // Left, top, right, bottom.
    QTest::addColumn<QList<double>>("margins");
    // Seats across sit along the top and bottom edges, so those two margins are wide and the sides
    // narrow.
    QTest::newRow("rectangular, seats across only")
            << int(MNTable::Rectangular) << 3 << 0 << 0 << QList<double>({ N, W, N, W });
    // A head table seats its guests along the top edge, so that margin alone is wide.
    QTest::newRow("head with seats")
            << int(MNTable::Head) << 4 << 0 << 0 << QList<double>({ N, W, N, N });
    QTest::newRow("head without seats")
            << int(MNTable::Head) << 0 << 0 << 0 << QList<double>({ N, N, N, N });
    QTest::newRow("round without seats")
            << int(MNTable::Circular) << 0 << 0 << 0 << QList<double>({ N, N, N, N });
    // With a round table the seats go all the way round, so a single seated table is wide on all
    // four sides.
    QTest::newRow("round with seats")
            << int(MNTable::Circular) << 0 << 0 << 6 << QList<double>({ W, W, W, W });
    QTest::newRow("banquet") << int(MNTable::Banquet) << 5 << 0 << 0
                             << QList<double>({ N, W, N, W });
}

void tst_SpacingArrows::tableMargins()
{
    QFETCH(int, shape);
    QFETCH(int, across);
    QFETCH(int, down);
    QFETCH(int, seats);
    QFETCH(QList<double>, margins);
    MNTableBuilder builder = MNPlanBuilder(*m_doc).table(QStringLiteral("T"), seats);
    builder.shape(shape).at(800, 800);
    // The round table takes its seat number from the table call above; the other shapes pass 0
    // there and get their seats by side here.
    if (shape != MNTable::Circular)
        builder.seats(across, down);
    MNTable *table = builder.add();
    MNFloorPlanGraphicsScene scene(nullptr, m_doc.get());
    // The mode is set before the refresh that builds the items, so the area is made along with its
    // table.
    scene.setTableSpacing(MNShowSpacing::Tables);
    scene.updateOnRefresh();

    MNTableGraphicsItem *item = scene.findTableItem(table);
    MNSpacingGraphicsItem *spacing = spacingChild(item);
    QVERIFY(spacing);
    QCOMPARE(spacing->zValue(), item->zValue() + 999.0);
    const QRectF t = item->objectRect();
    // Both rectangles are compared without mapping, so the area is expressed in the table's own
    // coordinates. The differences below are taken so that an outward margin is positive.
    const QRectF a = spacing->area();
    QCOMPARE(t.left() - a.left(), margins.at(0));
    QCOMPARE(t.top() - a.top(), margins.at(1));
    QCOMPARE(a.right() - t.right(), margins.at(2));
    QCOMPARE(a.bottom() - t.bottom(), margins.at(3));
    // One unit more on each side leaves room for what is drawn along the edge, since Qt expects an
    // item to paint within its bounds.
    QCOMPARE(spacing->boundingRect(), a.adjusted(-1, -1, 1, 1));
}

void tst_SpacingArrows::spineOnlyTableIsShadedAsSeatless()
{
    MNTable *table = MNPlanBuilder(*m_doc)
                             .table(QStringLiteral("E"), 4)
                             .shape(MNTable::EShaped)
                             .sections({ MNSection(QStringLiteral("Spine"), 4) })
                             .at(800, 800)
                             .add();
    MNFloorPlanGraphicsScene scene(nullptr, m_doc.get());
    scene.setTableSpacing(MNShowSpacing::Tables);
    scene.updateOnRefresh();
    MNTableGraphicsItem *item = scene.findTableItem(table);
    MNSpacingGraphicsItem *spacing = spacingChild(item);
    QVERIFY(spacing);
    const QRectF t = item->objectRect();
    // The spine's four seats widen the top alone: negative offsets push left and top outward,
    // giving 50.1 units left, 125.25 above, and 50.1 right and below.
    QCOMPARE(spacing->area(), t.adjusted(-N, -W, N, N));
}

void tst_SpacingArrows::modeMakesAndRemovesAreas()
{
    MNTable *row = MNPlanBuilder(*m_doc)
                           .table(QStringLiteral("Row"), 3)
                           .shape(MNTable::SeatRow)
                           .seats(3)
                           .at(400, 400)
                           .add();
    MNTable *round = MNPlanBuilder(*m_doc).table(QStringLiteral("R"), 4).at(900, 900).add();
    MNFloorPlanGraphicsScene scene(nullptr, m_doc.get());
    scene.updateOnRefresh();
    QVERIFY(scene.spacingItems().isEmpty());

    scene.setTableSpacing(MNShowSpacing::Tables);
    QCOMPARE(scene.spacingItems().size(), 2);
    QVERIFY(spacingChild(scene.findTableItem(round)));
    // A row of seats has an area that stays empty.
    QVERIFY(spacingChild(scene.findTableItem(row))->area().isEmpty());

    scene.setTableSpacing(MNShowSpacing::Seats);
    // Three seats of the row and four of the round table make seven circles. The tables' own areas
    // must be gone, as the next check shows.
    QCOMPARE(scene.spacingItems().size(), 7);
    QVERIFY(!spacingChild(scene.findTableItem(round)));
    MNSeatGraphicsItem *seat = scene.findTableItem(row)->seatItem(1);
    MNSpacingGraphicsItem *circle = spacingChild(seat);
    QVERIFY(circle);
    // A square of two metres, 334 units, centred on the seat's anchor, so the circle within it
    // reaches one metre from the seat.
    const double s = 2.0 * 167.0;
    QCOMPARE(circle->area(), QRectF(seat->anchor() - QPointF(s / 2, s / 2), QSizeF(s, s)));

    // Edited tables keep the areas of the mode.
    m_doc->resizeTableSeats(round, 6, false, true);
    // Three row seats and the six the round table has now: the two added seats got their circles
    // without the mode being set again.
    QCOMPARE(scene.spacingItems().size(), 9);

    scene.setTableSpacing(MNShowSpacing::Nothing);
    QVERIFY(scene.spacingItems().isEmpty());
}

void tst_SpacingArrows::seatCirclesFollowEmptySeats()
{
    MNTable *table = MNPlanBuilder(*m_doc).table(QStringLiteral("R"), 2).at(600, 600).add();
    MNGuest *guest = MNPlanBuilder(*m_doc).guest(QStringLiteral("Ann")).add();
    m_doc->assignGuest(guest, table, 0, false, false);
    MNFloorPlanGraphicsScene scene(nullptr, m_doc.get());
    scene.setTableSpacing(MNShowSpacing::Seats);
    scene.updateOnRefresh();
    MNTableGraphicsItem *item = scene.findTableItem(table);

    // Paints into an image and tells whether the circle's centre took colour.
    auto shaded = [&scene](MNSeatGraphicsItem *seat) {
        MNSpacingGraphicsItem *circle = spacingChild(seat);
        const QRectF area = circle->area();
        QImage image(40, 40, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // Brings the middle of the area to pixel 20, 20, the one read afterwards. Even a faint
        // tint over white makes that pixel differ from white.
        painter.translate(20 - area.center().x(), 20 - area.center().y());
        QStyleOptionGraphicsItem option;
        circle->paint(&painter, &option, nullptr);
        painter.end();
        Q_UNUSED(scene)
        return image.pixelColor(20, 20) != QColor(Qt::white);
    };
    QVERIFY(shaded(item->seatItem(0)));
    QVERIFY(shaded(item->seatItem(1)));
    scene.setHideEmptySeats(true);
    QVERIFY(shaded(item->seatItem(0)));
    // Seat 1 is empty, so hiding empty seats takes its shading away, while Ann's seat 0 keeps its
    // own.
    QVERIFY(!shaded(item->seatItem(1)));
}

void tst_SpacingArrows::distanceChangeRecomputesAreas()
{
    MNTable *table = MNPlanBuilder(*m_doc).table(QStringLiteral("R"), 4).at(900, 900).add();
    MNFloorPlanGraphicsScene scene(nullptr, m_doc.get());
    scene.setTableSpacing(MNShowSpacing::Tables);
    scene.updateOnRefresh();
    MNTableGraphicsItem *item = scene.findTableItem(table);
    const QRectF t = item->objectRect();

    // The setter changes the shared distance alone. An area already made keeps its 125.25 units
    // until the scene is told to update its geometry, and only then grows to 167.
    MNSpacingGraphicsItem::setWithSeatsSpacingMetres(1.0);
    QCOMPARE(MNSpacingGraphicsItem::withSeatsSpacingMetres(), 1.0);
    QCOMPARE(spacingChild(item)->area(), t.adjusted(-W, -W, W, W));
    scene.updateSpacingGeometry();
    QCOMPARE(spacingChild(item)->area(), t.adjusted(-167, -167, 167, 167));
}

void tst_SpacingArrows::arrowLeavingSeatPointsOutward_data()
{
    QTest::addColumn<int>("tableAngle");
    QTest::addColumn<int>("seatAngle");
    QTest::addColumn<QPointF>("reach");
    // Facings run clockwise from up, and the scene's y axis points down, so up is a negative y. On
    // a turned table the angles add: 0 plus 90 points right.
    QTest::newRow("facing 270: to the left") << 0 << 270 << QPointF(-150, 0);
    QTest::newRow("facing 0: up") << 0 << 0 << QPointF(0, -150);
    QTest::newRow("facing 90: to the right") << 0 << 90 << QPointF(150, 0);
    QTest::newRow("facing 0 on a table turned 90") << 90 << 0 << QPointF(150, 0);
}

void tst_SpacingArrows::arrowLeavingSeatPointsOutward()
{
    QFETCH(int, tableAngle);
    QFETCH(int, seatAngle);
    QFETCH(QPointF, reach);
    MNTable *table = MNPlanBuilder(*m_doc)
                             .table(QStringLiteral("T"), 4)
                             .angle(tableAngle)
                             .at(1000, 1000)
                             .add();
    MNFloorPlanGraphicsScene scene(nullptr, m_doc.get());
    scene.updateOnRefresh();
    MNSeatGraphicsItem *seat = seatFacing(scene.findTableItem(table), seatAngle);
    QVERIFY(seat);

    // A null second seat stands for a guest who loses the seat. The arrow then has no target and
    // runs 150 units straight out from the old seat.
    MNAssignmentChangeItem arrow(seat, nullptr);
    QCOMPARE(arrow.zValue(), 9999.0);
    QCOMPARE(arrow.pen().color(), QColor(0, 128, 0, 128));
    QCOMPARE(arrow.pen().widthF(), 5.0);
    QCOMPARE(arrow.pen().capStyle(), Qt::RoundCap);
    QCOMPARE(arrow.brush().style(), Qt::NoBrush);
    const QPainterPath path = arrow.path();
    // Line, first barb, move back, second barb.
    QCOMPARE(path.elementCount(), 5);
    // Element 0 is the start at the seat, 1 the far end, 2 the first barb's tip, 3 the return to
    // the far end and 4 the second barb's tip.
    const QPointF c = centreOf(seat);
    fuzzyComparePoints(path.elementAt(0), c);
    fuzzyComparePoints(path.elementAt(1), c + reach);
    const QPointF end = path.elementAt(1);
    fuzzyComparePoints(path.elementAt(3), end);
    // Both barbs lie back towards the seat: the head points away from it.
    const QPointF back = -reach / 150.0;
    for (int i : { 2, 4 }) {
        const QPointF barb = QPointF(path.elementAt(i)) - end;
        QVERIFY(qAbs(QLineF(QPointF(), barb).length() - 15.0) < 0.01);
        // The barbs are 15 long, and 15 times the cosine of 30 degrees is about 12.99. A
        // projection above 12.9 therefore keeps each barb within about 31 degrees of the shaft.
        QVERIFY(QPointF::dotProduct(barb, back) > 12.9);
    }
}

void tst_SpacingArrows::arrowIntoSeatAndBetweenSeats()
{
    MNTable *table = MNPlanBuilder(*m_doc).table(QStringLiteral("T"), 4).at(1000, 1000).add();
    MNFloorPlanGraphicsScene scene(nullptr, m_doc.get());
    scene.updateOnRefresh();
    MNSeatGraphicsItem *up = seatFacing(scene.findTableItem(table), 0);
    MNSeatGraphicsItem *right = seatFacing(scene.findTableItem(table), 90);
    QVERIFY(up && right);

    // Newly seated: from 150 out into the centre, head pointing in.
    MNAssignmentChangeItem into(nullptr, right);
    QPainterPath path = into.path();
    fuzzyComparePoints(path.elementAt(0), centreOf(right) + QPointF(150, 0));
    fuzzyComparePoints(path.elementAt(1), centreOf(right));
    // The barb lies to the right of the seat's centre, on the side the arrow comes from, so the
    // head points into the seat.
    QVERIFY(QPointF(path.elementAt(2)).x() > centreOf(right).x() + 12.9);

    // A move: a curve leaving and entering along the seats' facings.
    MNAssignmentChangeItem move(up, right);
    path = move.path();
    // A cubic curve takes three path elements after the start: two control points and the end. The
    // control points lie 150 units out from each seat, which sets the direction of leaving and
    // arriving.
    QCOMPARE(path.elementAt(1).type, QPainterPath::CurveToElement);
    fuzzyComparePoints(path.elementAt(0), centreOf(up));
    fuzzyComparePoints(path.elementAt(1), centreOf(up) + QPointF(0, -150));
    fuzzyComparePoints(path.elementAt(2), centreOf(right) + QPointF(150, 0));
    fuzzyComparePoints(path.elementAt(3), centreOf(right));

    // With neither seat there is nothing to draw, and the path stays empty.
    MNAssignmentChangeItem nothing(nullptr, nullptr);
    QVERIFY(nothing.path().isEmpty());
}

void tst_SpacingArrows::sceneShowsChangesOfLiveAssignment()
{
    MNTable *first = MNPlanBuilder(*m_doc).table(QStringLiteral("A"), 4).at(600, 600).add();
    MNTable *second = MNPlanBuilder(*m_doc).table(QStringLiteral("B"), 4).at(1400, 600).add();
    MNGuest *ann = MNPlanBuilder(*m_doc).guest(QStringLiteral("Ann")).add();
    MNGuest *bob = MNPlanBuilder(*m_doc).guest(QStringLiteral("Bob")).add();
    MNGuest *cid = MNPlanBuilder(*m_doc).guest(QStringLiteral("Cid")).add();
    m_doc->assignGuest(ann, first, 0, false, false);
    m_doc->assignGuest(bob, first, 1, false, false);
    m_doc->rescore();
    MNFloorPlanGraphicsScene scene(nullptr, m_doc.get());
    scene.updateOnRefresh();
    QVERIFY(scene.assignmentChangeItems().isEmpty());

    // Ann moves to B, Bob leaves, Cid is seated: three arrows.
    MNSeatingSolution seating(m_doc.get(), true);
    seating.assignGuest(ann, second, 2, false);
    // Cid takes the seat Bob holds in the document, which leaves Bob without one in the new
    // seating. The changes are thus a move, a departure and a new arrival.
    seating.assignGuest(cid, first, 1, false);
    seating.rescore();
    m_doc->applySeatingSolution(&seating, true);
    QCOMPARE(m_doc->assignmentChanges().size(), 3);
    // The test sends the signal itself after applying the solution; the scene builds its arrows in
    // answer to it.
    emit m_doc->eventAutoAssignUpdate();
    QCOMPARE(scene.assignmentChangeItems().size(), 3);
    for (MNAssignmentChangeItem *arrow : scene.assignmentChangeItems()) {
        QCOMPARE(arrow->scene(), &scene);
        QVERIFY(!arrow->path().isEmpty());
    }

    // Without table B's items, Ann's arrow keeps only its old end; a rebuild
    // replaces the arrows rather than adding to them.
    delete scene.findTableItem(second);
    scene.rebuildAssignmentChangeItems();
    QCOMPARE(scene.assignmentChangeItems().size(), 3);
    scene.updateOnRefresh();
    QCOMPARE(scene.assignmentChangeItems().size(), 3);
    int arrows = 0;
    // Counts the arrows really present in the scene, since leftovers of a rebuild would not show
    // in the scene's own list.
    for (QGraphicsItem *item : scene.items())
        arrows += dynamic_cast<MNAssignmentChangeItem *>(item) ? 1 : 0;
    QCOMPARE(arrows, 3);

    scene.updateOnClear();
    QVERIFY(scene.assignmentChangeItems().isEmpty());
}

MN_TEST_MAIN(tst_SpacingArrows)
#include "tst_spacingarrows.moc"
