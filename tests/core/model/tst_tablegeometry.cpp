// Where the seats and place markers of every table shape stand, in the table
// item's coordinates, and which seats face outwards.
#include "mnovalseatlayout.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mntablegeometry.h"
#include "mntestmain.h"

#include <QtTest>

#include <cmath>
#include <memory>

namespace {

const double Chair = double(0.87f);
// Plan units per unit of table size. Widths and depths given to a table are multiplied by this to
// get the coordinates that the geometry returns.
const double Plan = 167.0;

// Inputs for makeTable(). The defaults describe an auto-sized rectangle without seats, so a test
// names only what it needs. A test that gives width or depth also turns autoSize off.
struct TableSpec
{
    int shape = MNTable::Rectangular;
    // Seat counts per side. A rectangle uses across for top and bottom and down for both ends,
    // while shapes such as Custom and Serpentine take their third and fourth sides from across2
    // and down2.
    int across = 0;
    int down = 0;
    int across2 = 0;
    int down2 = 0;
    QList<MNSection> sections;
    bool autoSize = true;
    double width = 0.0;
    double depth = 0.0;
    // Arc of each end in degrees, with 0 for a straight end.
    int end1Curve = 0;
    int end2Curve = 0;
    bool evenly = true;
};

// Keeps the long positional argument list in one place, because neighbouring arguments of the same
// type would be swapped without a compiler error. The caller owns the table. Most tests hold it in
// a local declared before the geometry built from it, so it is destroyed last.
std::unique_ptr<MNTable> makeTable(const TableSpec &s)
{
    return std::make_unique<MNTable>(
            QStringLiteral("T"), s.shape, QStringLiteral("T"), s.across, s.down, s.across2, s.down2,
            s.sections, QPointF(), 0.0, QString(), false, s.autoSize, s.width, s.depth, 0, false,
            QStringList(), 1, true, false, s.evenly, MNGradient(), s.end1Curve, s.end2Curve);
}

// Three prongs under a spine of three seats across and one at each end.
QList<MNSection> eSections(int prongs = 3)
{
    // The spine has 3 + 1 + 1 = 5 seats. Each prong below also has five: one at its end and two on
    // each edge. Two prongs therefore give 15 seats and three give 20, and zero prongs leave the
    // spine alone.
    QList<MNSection> sections { MNSection(QStringLiteral("Top"), 3, 1, 1) };
    for (int i = 1; i <= prongs; ++i)
        sections << MNSection(QString::number(i), 1, 2, 2);
    return sections;
}

// The tolerance is absolute, and the comparison is false for NaN, so a coordinate that is not a
// number fails the check instead of slipping through.
bool near(double a, double b, double tolerance = 1e-3)
{
    return std::fabs(a - b) < tolerance;
}

// Text for failure messages: each seat as (x, y; angle) in seat order, so that a failed comparison
// shows the whole layout.
QString describe(const QList<MNSeatPlace> &places)
{
    QStringList parts;
    for (const MNSeatPlace &place : places) {
        parts << QStringLiteral("(%1, %2; %3)")
                         .arg(place.position.x(), 0, 'f', 3)
                         .arg(place.position.y(), 0, 'f', 3)
                         .arg(place.angle);
    }
    return parts.join(QStringLiteral(" "));
}

} // namespace

// QtTest runs each private slot as a test, and a slot with the suffix _data fills the rows for the
// slot of the same name. There are no members, so tests share no state and can be run singly.
class tst_TableGeometry : public QObject
{
    Q_OBJECT
private slots:
    void rectangleSeatsRunClockwise();
    void circularSeats_data();
    void circularSeats();
    void customWithStraightEndsIsARectangle();
    void customCurvedEndFollowsItsArc();
    void semiCircleThenFlatSide();
    void ovalSeatsFromThePlacement();
    void rowOfSeats_data();
    void rowOfSeats();
    void eShapedSeatOrder();
    void eShapedWithSpineOnlyOrNoSections();
    void serpentineEnds();
    void placeMarkersStandInsideTheEdge();
    void everyShapeGivesFinitePlaces_data();
    void everyShapeGivesFinitePlaces();
    void seatsOnOuterSides_data();
    void seatsOnOuterSides();
    void ovalSolverWithoutChairSizeStaysFinite();
};

void tst_TableGeometry::rectangleSeatsRunClockwise()
{
    // 4 x 2 plan units, 2 seats across and 1 down, chair 1.
    TableSpec spec;
    spec.across = 2;
    spec.down = 1;
    spec.autoSize = false;
    // Dividing by Plan cancels the conversion, so the expected numbers can be checked by hand in
    // whole plan units.
    spec.width = 4.0 / Plan;
    spec.depth = 2.0 / Plan;
    const auto table = makeTable(spec);
    const MNTableGeometry geometry(*table, 1.0 / Plan);
    QVERIFY(near(geometry.objectRect().width(), 4.0));
    QVERIFY(near(geometry.objectRect().height(), 2.0));
    const QList<MNSeatPlace> places = geometry.seatPlaces(0);
    // Seats stand half a chair outside the edge: y is -1 - 0.5 = -1.5 and x at the right end is 2
    // + 0.5 = 2.5. Along the top, two chairs leave 4 - 2 = 2 units, or three gaps of 0.667, which
    // puts the first centre at -2 + 0.667 + 0.5 = -0.833. Negative y is the top.
    const QList<QPointF> expected { { -0.833, -1.5 }, { 0.833, -1.5 }, { 2.5, 0.0 },
                                    { 0.833, 1.5 },   { -0.833, 1.5 }, { -2.5, 0.0 } };
    const QList<int> angles { 0, 0, 90, 180, 180, 270 };
    // A failed QCOMPARE returns from the test function, so this size check also protects the
    // indexed reads that follow.
    QCOMPARE(places.size(), expected.size());
    for (int i = 0; i < places.size(); ++i) {
        QVERIFY2(near(places.at(i).position.x(), expected.at(i).x())
                         && near(places.at(i).position.y(), expected.at(i).y()),
                 qPrintable(describe(places)));
        QCOMPARE(places.at(i).angle, angles.at(i));
    }
}

void tst_TableGeometry::circularSeats_data()
{
    QTest::addColumn<bool>("evenly");
    QTest::newRow("spread over the circle") << true;
    QTest::newRow("one chair apart from the top") << false;
}

// Only width is set, because it is the diameter of a round table. Seat centres lie on a circle
// half a chair outside the edge: 250.5 + 72.645 = 323.145 plan units from the centre.
void tst_TableGeometry::circularSeats()
{
    QFETCH(bool, evenly);
    TableSpec spec;
    spec.shape = MNTable::Circular;
    spec.across = 4;
    spec.autoSize = false;
    spec.width = 3.0;
    spec.evenly = evenly;
    const auto table = makeTable(spec);
    const MNTableGeometry geometry(*table, Chair);
    const double q = Chair * Plan;
    const double rho = 3.0 * Plan / 2.0 + q / 2.0;
    const QList<MNSeatPlace> places = geometry.seatPlaces(0);
    QCOMPARE(places.size(), 4);
    QVERIFY(near(places.at(0).position.x(), 0.0));
    QVERIFY(near(places.at(0).position.y(), -rho));
    QCOMPARE(places.at(0).angle, 0);
    // The distance from the centre must hold for both kinds of spacing, since spacing changes only
    // the angle between seats.
    for (const MNSeatPlace &place : places)
        QVERIFY(near(std::hypot(place.position.x(), place.position.y()), rho, 1e-6));
    if (evenly) {
        QCOMPARE(places.at(1).angle, 90);
        QCOMPARE(places.at(2).angle, 180);
        QCOMPARE(places.at(3).angle, 270);
    } else {
        // Neighbours stand exactly one chair apart (with pi as 3.142), the
        // rest of the circle stays free.
        const QPointF step = places.at(1).position - places.at(0).position;
        // The wide tolerance absorbs the error from the rounded pi. A chord of 145.29 on a radius
        // of 323.145 spans about 26 degrees, so the fourth seat is near 78 degrees, well below the
        // 180 checked next.
        QVERIFY2(near(std::hypot(step.x(), step.y()), q, 0.5), qPrintable(describe(places)));
        QVERIFY(places.at(3).angle < 180);
    }
}

void tst_TableGeometry::customWithStraightEndsIsARectangle()
{
    TableSpec rect;
    rect.across = 3;
    rect.down = 2;
    rect.autoSize = false;
    rect.width = 2.4;
    rect.depth = 1.2;
    // Copying the rectangle keeps size and seat counts equal, so that only the shape differs. The
    // copied end curves are 0, and across2 and down2 must repeat across and down because Custom
    // counts each side separately.
    TableSpec custom = rect;
    custom.shape = MNTable::Custom;
    custom.across2 = 3;
    custom.down2 = 2;
    const auto a = makeTable(rect);
    const auto b = makeTable(custom);
    const QList<MNSeatPlace> expected = MNTableGeometry(*a, Chair).seatPlaces(0);
    const QList<MNSeatPlace> places = MNTableGeometry(*b, Chair).seatPlaces(0);
    QCOMPARE(places.size(), expected.size());
    for (int i = 0; i < places.size(); ++i) {
        QVERIFY(near(places.at(i).position.x(), expected.at(i).position.x()));
        QVERIFY(near(places.at(i).position.y(), expected.at(i).position.y()));
        QCOMPARE(places.at(i).angle, expected.at(i).angle);
    }
    // Only the bounding boxes are compared, so the two outlines may be built from different path
    // elements.
    QCOMPARE(MNTableGeometry(*b, Chair).outline().boundingRect(),
             MNTableGeometry(*a, Chair).outline().boundingRect());
}

void tst_TableGeometry::customCurvedEndFollowsItsArc()
{
    TableSpec spec;
    spec.shape = MNTable::Custom;
    spec.across = 2;
    spec.down = 3;
    spec.across2 = 2;
    // No seats on the left end leaves 2 on the top, 3 on the curve and 2 on the bottom, seven in
    // all. The curve's seats are therefore indices 2 to 4.
    spec.down2 = 0;
    spec.end1Curve = 120;
    spec.autoSize = false;
    spec.width = 3.0;
    spec.depth = 1.2;
    const auto table = makeTable(spec);
    const MNTableGeometry geometry(*table, Chair);
    const double w = 3.0 * Plan;
    const double d = 1.2 * Plan;
    // Half of the arc in radians, using 3.142 for pi like the expected values in the other tests.
    const double half = 120.0 / 2.0 * 3.142 / 180.0;
    // The table's depth is the chord of the arc, so the radius is chord / (2 sin(half)): 200.4 /
    // (2 * 0.866) is about 115.7.
    const double radius = d / (2.0 * std::sin(half));
    // The centre lies one radius left of the apex, at about 250.5 - 115.7 = 134.8, because the
    // apex keeps the table's full half width.
    const QPointF centre(w / 2.0 - radius, 0.0);
    const QList<MNSeatPlace> places = geometry.seatPlaces(0);
    QCOMPARE(places.size(), 7);
    // Seats 2 to 4 are on the curve, top end first, half a chair outside it.
    const QList<int> angles { places.at(2).angle, places.at(3).angle, places.at(4).angle };
    // Three seats cut the 120 degree arc, which runs from 30 to 150, into four steps of 30. The
    // outer parentheses keep the commas inside the braces from being read as macro arguments.
    QCOMPARE(angles, (QList<int> { 60, 90, 120 }));
    for (int i = 2; i <= 4; ++i) {
        const QPointF v = places.at(i).position - centre;
        QVERIFY(near(std::hypot(v.x(), v.y()), radius + Chair * Plan / 2.0, 0.01));
    }
    // The outline reaches the curve's apex.
    QVERIFY(near(geometry.outline().boundingRect().right(), w / 2.0, 0.5));
}

// Here down counts the seats on the curve and across those on the flat side, and the curve comes
// first in seat order. Three seats divide the half circle into four steps of 45 degrees.
void tst_TableGeometry::semiCircleThenFlatSide()
{
    TableSpec spec;
    spec.shape = MNTable::SemiCircular;
    spec.across = 2;
    spec.down = 3;
    spec.autoSize = false;
    spec.width = 2.0;
    const auto table = makeTable(spec);
    const MNTableGeometry geometry(*table, Chair);
    const QList<MNSeatPlace> places = geometry.seatPlaces(0);
    QCOMPARE(places.size(), 5);
    // Seats left of the top have negative angles on this shape, not 315, so code that compares
    // angles must not assume a range of 0 to 359.
    QCOMPARE(places.at(0).angle, -45);
    QCOMPARE(places.at(1).angle, 0);
    QCOMPARE(places.at(2).angle, 45);
    // The flat side from the right.
    QCOMPARE(places.at(3).angle, 180);
    QVERIFY(places.at(3).position.x() > places.at(4).position.x());
    // The depth is half the width, 1.0, so the flat side lies at 0.5 * 167 = 83.5 and its seats
    // half a chair below, at about 156.1.
    QVERIFY(near(places.at(3).position.y(), 0.5 * Plan + Chair * Plan / 2.0));
}

// Calls the oval solver directly and checks that the geometry turns its result into the same
// coordinates. The table is auto-sized, so its half axes are read back from the geometry.
void tst_TableGeometry::ovalSeatsFromThePlacement()
{
    TableSpec spec;
    spec.shape = MNTable::Oval;
    spec.across = 12;
    const auto table = makeTable(spec);
    const MNTableGeometry geometry(*table, Chair);
    const OvalSeatPlacement placement = placeOvalSeats(1.6, Chair, 12, true);
    const QList<MNSeatPlace> places = geometry.seatPlaces(0);
    QCOMPARE(places.size(), 12);
    const double h = Chair * Plan / 2.0;
    for (int i = 0; i < 12; ++i) {
        const double theta = placement.seatAngles.at(i);
        // The angle starts at the top and grows clockwise, hence sine for x and negative cosine
        // for y. Both half axes are lengthened by half a chair, so the seats lie on a larger
        // ellipse.
        QVERIFY(near(places.at(i).position.x(), (geometry.width() / 2.0 + h) * std::sin(theta)));
        QVERIFY(near(places.at(i).position.y(), -(geometry.depth() / 2.0 + h) * std::cos(theta)));
        // A chair's rotation comes from seatFacings, not from the angle that places it, because on
        // an ellipse the two differ between the axes.
        QCOMPARE(places.at(i).angle,
                 MNTableGeometry::wholeDegrees(placement.seatFacings.at(i) * 180.0 / 3.142));
    }
    QCOMPARE(places.at(0).angle, 0);
}

// The cells of a row must match the column types exactly, which is why y is written as 0.0 and not
// 0.
void tst_TableGeometry::rowOfSeats_data()
{
    QTest::addColumn<int>("seats");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<double>>("xs");
    QTest::addColumn<double>("y");
    const double q = Chair * Plan;
    const double w = 4.0 * Plan;
    QTest::newRow("one seat in the middle") << 1 << 0 << QList<double> { 0.0 } << 0.0;
    // End seats are centred a whole chair from the ends of the row: -334 + 145.29 = -188.71 and
    // its mirror image.
    QTest::newRow("two seats a chair inside the ends")
            << 2 << 0 << QList<double> { -w / 2.0 + q, w / 2.0 - q } << 0.0;
    QTest::newRow("chairs move up a quarter chair")
            << 3 << 6 << QList<double> { -w / 2.0 + q, 0.0, w / 2.0 - q } << -q / 4.0;
    QTest::newRow("names stay on the centre line")
            << 3 << 2 << QList<double> { -w / 2.0 + q, 0.0, w / 2.0 - q } << 0.0;
}

// The mode passed to seatPlaces() may shift the seats vertically but leaves x and the angle alone.
// A row of seats has no table top, so it gives neither place markers nor label boxes.
void tst_TableGeometry::rowOfSeats()
{
    QFETCH(int, seats);
    QFETCH(int, mode);
    QFETCH(QList<double>, xs);
    QFETCH(double, y);
    TableSpec spec;
    spec.shape = MNTable::SeatRow;
    spec.across = seats;
    spec.autoSize = false;
    spec.width = 4.0;
    spec.depth = Chair;
    const auto table = makeTable(spec);
    const MNTableGeometry geometry(*table, Chair);
    const QList<MNSeatPlace> places = geometry.seatPlaces(mode);
    QCOMPARE(places.size(), xs.size());
    for (int i = 0; i < places.size(); ++i) {
        QVERIFY2(near(places.at(i).position.x(), xs.at(i)), qPrintable(describe(places)));
        QVERIFY(near(places.at(i).position.y(), y));
        QCOMPARE(places.at(i).angle, 0);
    }
    QVERIFY(geometry.placeMarkers().isEmpty());
    QVERIFY(geometry.labelBoxes().isEmpty());
}

void tst_TableGeometry::eShapedSeatOrder()
{
    TableSpec spec;
    spec.shape = MNTable::EShaped;
    spec.sections = eSections(2);
    const auto table = makeTable(spec);
    const MNTableGeometry geometry(*table, Chair);
    // With two prongs, indices 0 to 4 are the spine, 5 to 9 the right prong and 10 to 14 the left
    // one.
    const QList<MNSeatPlace> places = geometry.seatPlaces(0);
    QCOMPARE(places.size(), table->seatCount());
    QList<int> angles;
    for (const MNSeatPlace &place : places)
        angles << place.angle;
    // Spine: left edge, top, right edge; then each prong from the right:
    // right edge, end, left edge.
    QCOMPARE(angles,
             (QList<int> { 270, 0, 0, 0, 90, 90, 90, 180, 270, 270, 90, 90, 180, 270, 270 }));
    const double w = geometry.width();
    const double h = Chair * Plan / 2.0;
    QVERIFY(near(places.at(0).position.x(), -w / 2.0 - h));
    // The rightmost prong is flush with the table's right edge, so its seats are as far out as the
    // one at the spine's right end.
    QVERIFY(near(places.at(5).position.x(), w / 2.0 + h));
    // The prongs' end seats stand below the table's lower edge.
    QVERIFY(near(places.at(7).position.y(), geometry.depth() / 2.0 + h));
    // Prong edges go down on the right and up on the left.
    QVERIFY(places.at(5).position.y() < places.at(6).position.y());
    QVERIFY(places.at(8).position.y() > places.at(9).position.y());
    // One box for the spine and one for each of the two prongs.
    QCOMPARE(geometry.labelBoxes().size(), 3);
}

void tst_TableGeometry::eShapedWithSpineOnlyOrNoSections()
{
    TableSpec spec;
    spec.shape = MNTable::EShaped;
    spec.sections = { MNSection(QStringLiteral("Top"), 4, 1, 1) };
    const auto spine = makeTable(spec);
    const MNTableGeometry geometry(*spine, Chair);
    QCOMPARE(geometry.seatPlaces(0).size(), spine->seatCount());
    QCOMPARE(geometry.placeMarkers().size(), spine->seatCount());
    // The outline is the spine itself, not a line along its top.
    const QRectF drawn = geometry.outline().boundingRect();
    QVERIFY(drawn.height() > 1.0);
    QVERIFY(near(drawn.height(), spine->sections().constFirst().sizeDown(Chair) * Plan));
    QCOMPARE(geometry.labelBoxes().size(), 1);

    // Without sections there are no seats, yet the table still has an outline to draw and one
    // label box.
    spec.sections.clear();
    const auto empty = makeTable(spec);
    const MNTableGeometry none(*empty, Chair);
    QVERIFY(none.seatPlaces(0).isEmpty());
    QVERIFY(!none.outline().isEmpty());
    QCOMPARE(none.labelBoxes().size(), 1);
}

void tst_TableGeometry::serpentineEnds()
{
    TableSpec spec;
    spec.shape = MNTable::Serpentine;
    spec.across = 5;
    spec.down = 2;
    spec.across2 = 3;
    spec.down2 = 2;
    const auto table = makeTable(spec);
    const MNTableGeometry geometry(*table, Chair);
    const double w = geometry.width();
    // The object rectangle is half as high as the table is wide.
    QCOMPARE(geometry.objectRect().height(), w / 2.0);
    const QList<MNSeatPlace> places = geometry.seatPlaces(0);
    // The sides follow each other as outer arc 0 to 4, right end 5 and 6, inner arc 7 to 9 and
    // left end 10 and 11.
    QCOMPARE(places.size(), 12);
    // Outer arc from the left end over the top.
    QVERIFY(places.at(0).angle < -45);
    QCOMPARE(places.at(2).angle, 0);
    QVERIFY(places.at(4).angle > 45);
    // Right end from the outer edge inwards.
    QCOMPARE(places.at(5).angle, 180);
    QVERIFY(places.at(5).position.x() > places.at(6).position.x());
    // Inner arc from the right back to the left, facing outward.
    QVERIFY(places.at(7).position.x() > places.at(9).position.x());
    // The inner arc's middle chair has -180, the same rotation as 180 but a different number, so a
    // comparison has to expect the sign.
    QCOMPARE(places.at(8).angle, -180);
    // Left end from the inner edge outwards.
    QVERIFY(places.at(10).position.x() > places.at(11).position.x());

    spec.shape = MNTable::HalfSerpentine;
    const auto half = makeTable(spec);
    const MNTableGeometry quarter(*half, Chair);
    // The half shape occupies only half of the table's nominal width, so objectRect() and width()
    // are not interchangeable here.
    QCOMPARE(quarter.objectRect().width(), quarter.width() / 2.0);
    const QList<MNSeatPlace> quarterPlaces = quarter.seatPlaces(0);
    QCOMPARE(quarterPlaces.size(), 12);
    // The top end starts at its inner end.
    QCOMPARE(quarterPlaces.at(5).angle, 90);
    // Since y grows downwards, the larger y belongs to the lower seat, which is the one nearer the
    // inner arc.
    QVERIFY(quarterPlaces.at(5).position.y() > quarterPlaces.at(6).position.y());
}

void tst_TableGeometry::placeMarkersStandInsideTheEdge()
{
    TableSpec spec;
    spec.across = 2;
    spec.down = 1;
    spec.autoSize = false;
    spec.width = 2.0;
    spec.depth = 1.0;
    const auto table = makeTable(spec);
    const MNTableGeometry geometry(*table, Chair);
    // Distance of a marker's centre from the table edge, measured inwards. Along the edge the
    // marker lines up with its seat.
    const double u = 1.15 * MNTableGeometry::plateRadius();
    const QList<MNPlaceMarker> markers = geometry.placeMarkers();
    const QList<MNSeatPlace> seats = geometry.seatPlaces(0);
    QCOMPARE(markers.size(), seats.size());
    QVERIFY(near(markers.at(0).position.y(), -0.5 * Plan + u));
    QVERIFY(near(markers.at(0).position.x(), seats.at(0).position.x()));
    QVERIFY(near(markers.at(2).position.x(), 1.0 * Plan - u));
    QCOMPARE(markers.at(2).angle, 90.0);
    // Markers come in seat order, each carrying the index of its own seat.
    for (int i = 0; i < markers.size(); ++i)
        QCOMPARE(markers.at(i).seat, i);

    // On a round table without even spacing the marker keeps the exact angle.
    TableSpec round;
    round.shape = MNTable::Circular;
    round.across = 3;
    round.evenly = false;
    const auto circular = makeTable(round);
    const QList<MNPlaceMarker> roundMarkers = MNTableGeometry(*circular, Chair).placeMarkers();
    QCOMPARE(roundMarkers.size(), 3);
    // Seat places hold whole degrees, while a marker's angle is a double. The second marker is
    // tested because the first stands at the top, where the angle would be whole anyway.
    QVERIFY(roundMarkers.at(1).angle != std::round(roundMarkers.at(1).angle));
}

void tst_TableGeometry::everyShapeGivesFinitePlaces_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("curve");
    for (int shape = 0; shape <= 14; ++shape) {
        // The radius formula chord / (2 sin(half)) has no finite value at 0, and near a full
        // circle its sine almost vanishes: with 3.142 for pi, 360 degrees gives about -0.0004.
        // Only shapes with curved ends need the extra rows.
        for (int curve : { 0, 90, 359, 360 }) {
            if (curve && shape != MNTable::Custom && shape != MNTable::SeatRow)
                continue;
            QTest::addRow("shape %d curve %d", shape, curve) << shape << curve;
        }
    }
}

void tst_TableGeometry::everyShapeGivesFinitePlaces()
{
    QFETCH(int, shape);
    QFETCH(int, curve);
    // Halving gives 0, 0, 1 and 3 seats for the ends, so the counts cover an empty table, sides
    // without seats and an odd number of seats. For the E shape, the remainder by 4 gives 0 to 3
    // prongs.
    for (int seats : { 0, 1, 2, 7 }) {
        TableSpec spec;
        spec.shape = shape;
        spec.across = seats;
        spec.down = seats / 2;
        spec.across2 = seats;
        spec.down2 = seats / 2;
        spec.end1Curve = curve;
        spec.end2Curve = curve;
        if (shape == MNTable::EShaped)
            spec.sections = eSections(seats % 4);
        const auto table = makeTable(spec);
        const MNTableGeometry geometry(*table, Chair);
        const QRectF rect = geometry.objectRect();
        QVERIFY(std::isfinite(rect.width()) && std::isfinite(rect.height()));
        // Shapes in this range get no seat places whatever the table's own seat count is, and
        // their outline is empty. Every other shape must have an outline, even with no seats.
        const bool oldHead = shape >= MNTable::OldHead && shape <= MNTable::OldHeadLast;
        const QList<MNSeatPlace> places = geometry.seatPlaces(5);
        QCOMPARE(places.size(), oldHead ? 0 : table->seatCount());
        for (const MNSeatPlace &place : places)
            QVERIFY(std::isfinite(place.position.x()) && std::isfinite(place.position.y()));
        for (const MNPlaceMarker &marker : geometry.placeMarkers()) {
            QVERIFY(std::isfinite(marker.position.x()) && std::isfinite(marker.position.y())
                    && std::isfinite(marker.angle));
        }
        const QRectF drawn = geometry.outline().boundingRect();
        QVERIFY(std::isfinite(drawn.width()) && std::isfinite(drawn.height()));
        QCOMPARE(geometry.outline().isEmpty(), oldHead);
    }
}

void tst_TableGeometry::seatsOnOuterSides_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<QList<bool>>("outer");
    // Three prongs: spine (3 sides), then each prong's right edge, end and
    // left edge with the gap between prongs as an empty side.
    QList<bool> e;
    e << true << true << true << true << true; // spine: left, 3 across, right
    e << true << true << true << false << false; // prong 3: right edge, end, left edge
    e << false << false << true << false << false; // prong 2
    e << false << false << true << true << true; // prong 1: its left edge is outside
    QTest::newRow("E-shaped") << int(MNTable::EShaped) << e;
    // With two seats on each of the four sides, the true entries at indices 4 and 5 are the third
    // side in seat order.
    QTest::newRow("serpentine") << int(MNTable::Serpentine)
                                << QList<bool> { false, false, false, false,
                                                 true,  true,  false, false };
    // Two seats across and one down make 2 + 1 + 2 + 1 = 6 seats. The parentheses select the
    // constructor taking a count and a value.
    QTest::newRow("rectangular") << int(MNTable::Rectangular) << QList<bool>(6, true);
}

void tst_TableGeometry::seatsOnOuterSides()
{
    QFETCH(int, shape);
    QFETCH(QList<bool>, outer);
    TableSpec spec;
    spec.shape = shape;
    spec.across = 2;
    spec.down = 1;
    spec.across2 = 2;
    spec.down2 = 1;
    if (shape == MNTable::Serpentine) {
        spec.across = 2;
        spec.down = 2;
        spec.across2 = 2;
        spec.down2 = 2;
    }
    if (shape == MNTable::EShaped)
        spec.sections = eSections(3);
    const auto table = makeTable(spec);
    // Each expected list needs one entry per seat, so a change to the seat counts here must be
    // matched in the data rows.
    QCOMPARE(table->seatCount(), outer.size());
    QList<bool> found;
    for (int seat = 0; seat < table->seatCount(); ++seat)
        found << table->isSeatOnOuterSide(seat);
    QCOMPARE(found, outer);
    // A seat on no side of a table with sides counts as inside.
    QCOMPARE(table->isSeatOnOuterSide(-1), shape == MNTable::Rectangular);
}

// With a chair size of zero the solver has no seat width to work from, and a division by it would
// give infinity or NaN. The single seat also covers the case without neighbours.
void tst_TableGeometry::ovalSolverWithoutChairSizeStaysFinite()
{
    for (int seats : { 1, 4, 9 }) {
        const OvalSeatPlacement placement = placeOvalSeats(1.6, 0.0, seats, false);
        QVERIFY(std::isfinite(placement.halfAcross) && std::isfinite(placement.halfDown));
        QCOMPARE(placement.seatFacings.size(), seats);
        for (int i = 0; i < seats; ++i) {
            QVERIFY(std::isfinite(placement.seatAngles.at(i)));
            QVERIFY(std::isfinite(placement.seatFacings.at(i)));
            // Facings stay within one turn, from 0 up to 2 * 3.142 = 6.284 radians, unlike the
            // whole-degree seat angles, which can be negative.
            QVERIFY(placement.seatFacings.at(i) >= 0.0 && placement.seatFacings.at(i) < 6.284);
        }
    }
}

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it. Without that include, the meta-object that lists the test slots would be missing at
// link time.
MN_TEST_GUILESS_MAIN(tst_TableGeometry)
#include "tst_tablegeometry.moc"
