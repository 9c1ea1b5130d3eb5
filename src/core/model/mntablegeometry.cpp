/*
 * Works out where everything of a table lies on the plan: seats, place markers, outline, clickable
 * shape and label boxes. The constructor converts the table's sizes from metres to plan units, and
 * all results are relative to the table's centre, with y growing downwards. objectRect gives the
 * table's own extent, from which the outline and the label boxes are built. seatPlaces and
 * placeMarkers both run collectPlaces, which walks the sides in seat order, and differ in how far
 * from the edge a place lies and how its angle is rounded. The curved shapes repeat the same
 * circle arithmetic in places, outline and extent, so a change to one has to be carried over to
 * the others.
 */
#include "mntablegeometry.h"

#include "mnovalseatlayout.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mntablesizes.h"

#include <cmath>

namespace {

// One value serves both directions, so degrees(radians(x)) gives x back apart from rounding.
const double Pi = 3.142;
// Handed to placeOvalSeats only; the seats are then set out with the table's real width and depth.
const double OvalRatio = 1.6;

// One seat or marker before it is given its kind's form.
struct Place
{
    // In plan units from the table's centre.
    QPointF position;
    // Degrees clockwise: 0 for the top side, 90 right, 180 bottom, 270 left. Kept as a double
    // because the markers of some shapes keep their fractions.
    double angle = 0.0;
};

// The k-th of n places along a straight side (k from 1): the gaps between
// neighbouring chairs and at both ends of the side are all equal.
double sidePlace(double start, double length, int n, int k, double chair)
{
    // Length 2.0 with 3 chairs of 0.4 leaves 0.8 for 4 gaps of 0.2, so the pitch is 0.6 and the
    // centres lie at 0.4, 1.0 and 1.6. When the chairs are longer than the side the gap turns
    // negative and they overlap evenly instead of running past one end only.
    const double pitch = (length - n * chair) / (n + 1) + chair;
    return start + k * pitch - chair / 2.0;
}

} // namespace

// Seats stand half a chair outside the table's edges, markers a little more
// than a plate inside them: outside() is how far beyond an edge a place lies.
class MNTableGeometry::PlaceList
{
public:
    PlaceList(double chair, bool markers) : m_chair(chair), m_markers(markers) { }

    // Places are only ever appended, so the order of the calls is the order of the seats.
    void add(double x, double y, double angle) { m_places.append({ QPointF(x, y), angle }); }
    // n places at the fixed y over x from start, left to right or right to left.
    void across(int n, double start, double length, double y, bool rightToLeft, double angle)
    {
        // Counting k down from n keeps the list clockwise along the bottom side, where the seats
        // run from right to left. A count of 0 adds nothing, so callers need not check for empty
        // sides.
        for (int i = 1; i <= n; ++i)
            add(sidePlace(start, length, n, rightToLeft ? n + 1 - i : i, m_chair), y, angle);
    }
    // n places at the fixed x over y from start, downwards or upwards.
    void down(int n, double start, double length, double x, bool upwards, double angle)
    {
        for (int i = 1; i <= n; ++i)
            add(x, sidePlace(start, length, n, upwards ? n + 1 - i : i, m_chair), angle);
    }
    bool markers() const { return m_markers; }
    double outside() const
    {
        // The negative value turns "beyond the edge" into "inside it": with a plate radius of 0.1
        // m a marker lies 0.115 m in from the edge. The same formulas thereby serve seats and
        // markers.
        return m_markers ? -1.15 * MNTableGeometry::plateRadius() : m_chair / 2.0;
    }
    const QList<Place> &places() const { return m_places; }

private:
    double m_chair;
    bool m_markers;
    QList<Place> m_places;
};

// The chair size is kept in metres as well, because the table's own methods take it so. Width and
// depth are worked out once here; a table resized later needs a new geometry.
MNTableGeometry::MNTableGeometry(const MNTable &table, double chairSize)
    : m_table(table),
      m_chairMetres(chairSize),
      m_width(convertLength(table.sizeAcross(chairSize), MNUnitMetres, MNUnitPlan)),
      m_depth(convertLength(table.sizeDown(chairSize), MNUnitMetres, MNUnitPlan)),
      m_chair(convertLength(chairSize, MNUnitMetres, MNUnitPlan))
{
}

double MNTableGeometry::plateRadius()
{
    // 0.1 m in plan units.
    return convertLength(0.1, MNUnitMetres, MNUnitPlan);
}

double MNTableGeometry::radians(double degrees)
{
    return degrees * Pi / 180.0;
}

double MNTableGeometry::degrees(double radians)
{
    return radians * 180.0 / Pi;
}

int MNTableGeometry::wholeDegrees(double degrees)
{
    // std::lround has no defined result for NaN or infinity, so these become 0. Halves round away
    // from zero: -22.5 gives -23.
    return std::isfinite(degrees) ? int(std::lround(degrees)) : 0;
}

// Whether an end or a row is drawn as an arc. Curves from 1 to 359 pass; 0, negative values and
// 360 count as straight.
bool MNTableGeometry::isArcCurve(int curve)
{
    // sin(c/2) is the divisor of the arc's radius.
    return curve > 0 && std::sin(radians(curve) / 2.0) > 1e-6;
}

double MNTableGeometry::spineDepth() const
{
    // Section 0 is the spine, the bar along the top from which the prongs hang. Without sections
    // the whole depth stands in for it.
    const QList<MNSection> sections = m_table.sections();
    if (sections.isEmpty())
        return m_depth;
    return convertLength(sections.constFirst().sizeDown(m_chairMetres), MNUnitMetres, MNUnitPlan);
}

// Lists the prongs from right to left, that is from the last section down to section 1, because
// that is how the seats run clockwise below the spine.
QList<MNTableGeometry::Prong> MNTableGeometry::prongs() const
{
    QList<Prong> result;
    const QList<MNSection> sections = m_table.sections();
    const double gap = convertLength(m_table.sectionGap(m_chairMetres), MNUnitMetres, MNUnitPlan);
    // With a width of 6, three prongs 1 wide and gaps of 1.5, the right edges come to 3, 0.5 and
    // -2, and the last prong ends at -3, the left end. A single prong has no gap and starts at the
    // right end.
    double right = m_width / 2.0;
    for (int i = sections.size() - 1; i >= 1; --i) {
        const MNSection &section = sections.at(i);
        Prong prong;
        prong.section = i;
        prong.right = right;
        prong.width = convertLength(section.sizeAcross(m_chairMetres), MNUnitMetres, MNUnitPlan);
        prong.length = convertLength(section.sizeDown(m_chairMetres), MNUnitMetres, MNUnitPlan);
        result.append(prong);
        right -= prong.width + gap;
    }
    return result;
}

// The rectangle round the table without its chairs, centred on the origin.
QRectF MNTableGeometry::objectRect() const
{
    const double w = m_width;
    double h = m_depth;
    double across = w;
    switch (m_table.shape()) {
    case MNTable::Serpentine:
        // Half a ring of outer diameter w is w wide and w / 2 high; the stored depth is the ring's
        // thickness, not its height.
        h = w / 2.0;
        break;
    case MNTable::HalfSerpentine:
        // A quarter of the ring fills a square of side w / 2.
        across = w / 2.0;
        h = w / 2.0;
        break;
    case MNTable::SeatRow: {
        const int curve = m_table.end1Curve();
        if (isArcCurve(curve)) {
            const double half = radians(curve) / 2.0;
            const double r0 = (w / 2.0) / std::sin(half);
            // The arc's rise plus the part of the row's depth that hangs below it at the tilted
            // ends. For w = 4, depth 1 and a curve of 90, r0 is 2.83, the rise 0.83 and the ends
            // add 0.71, giving 1.54. At 180 degrees r0 * r0 and w * w / 4 are nearly equal, so
            // qMax keeps a rounding error from reaching the square root as a negative number.
            h = m_depth * std::cos(half) + r0 - std::sqrt(qMax(0.0, r0 * r0 - w * w / 4.0));
        }
        break;
    }
    default:
        break;
    }
    return QRectF(-across / 2.0, -h / 2.0, across, h);
}

// Appends the places in the order of the table's seat list. placeMarkers numbers them by their
// position in this list, so changing the order of the sides here would give markers the wrong
// seats.
void MNTableGeometry::collectPlaces(PlaceList &list, int seatDisplayMode) const
{
    const MNTable &table = m_table;
    const double w = m_width;
    const double d = m_depth;
    const double chair = m_chair;
    const double h = chair / 2.0;
    const bool markers = list.markers();
    const double outside = list.outside();
    const auto rad = [](double degrees) { return MNTableGeometry::radians(degrees); };
    const auto whole = [](double degrees) {
        return double(MNTableGeometry::wholeDegrees(degrees));
    };

    switch (table.shape()) {
    case MNTable::Circular: {
        const int n = table.seatCount();
        if (n <= 0)
            break;
        // Measured to the chair centres even when markers are wanted. Both then use the same step,
        // and each marker stays on the line from the centre to its seat.
        const double rho = w / 2.0 + h;
        double step = 360.0 / n;
        // Without even spacing the chairs stand side by side, their centres one chair apart: for
        // rho = 1.0 and a chair of 0.4 the step is 2 * asin(0.2), about 23 degrees, and the rest
        // of the circle stays free. The qMin keeps the argument within the range of asin.
        if (!table.spaceSeatsEvenly())
            step = rho > 0.0 ? MNTableGeometry::degrees(2.0 * std::asin(qMin(1.0, h / rho))) : 0.0;
        const double radius = w / 2.0 + outside;
        // Seat 0 is at the top and the others follow clockwise.
        double a = 0.0;
        for (int i = 0; i < n; ++i) {
            list.add(radius * std::sin(rad(a)), -radius * std::cos(rad(a)), markers ? a : whole(a));
            a += step;
        }
        break;
    }
    case MNTable::Oval: {
        const int n = table.seatCount();
        if (n <= 0)
            break;
        const OvalSeatPlacement placement = placeOvalSeats(OvalRatio, m_chairMetres, n, true);
        // Bounded by both lists as well as by n, so a placement with fewer entries than seats is
        // never read past its end.
        const int count =
                qMin(n, int(qMin(placement.seatAngles.size(), placement.seatFacings.size())));
        for (int i = 0; i < count; ++i) {
            // In radians, and the parameter of the ellipse. It fixes the position, while a seat's
            // turn comes from the separate facing, since on an ellipse the two differ.
            const double theta = placement.seatAngles.at(i);
            const double angle = markers ? MNTableGeometry::degrees(theta)
                                         : MNTableGeometry::degrees(placement.seatFacings.at(i));
            list.add((w / 2.0 + outside) * std::sin(theta), -(d / 2.0 + outside) * std::cos(theta),
                     whole(angle));
        }
        break;
    }
    case MNTable::Rectangular: {
        const int a = table.seatsAcross();
        const int b = table.seatsDown();
        // Opposite sides share one count. With 3 across and 1 down, seats 0 to 2 are at the top, 3
        // on the right, 4 to 6 at the bottom from right to left, and 7 on the left.
        list.across(a, -w / 2.0, w, -d / 2.0 - outside, false, 0);
        list.down(b, -d / 2.0, d, w / 2.0 + outside, false, 90);
        list.across(a, -w / 2.0, w, d / 2.0 + outside, true, 180);
        list.down(b, -d / 2.0, d, -w / 2.0 - outside, true, 270);
        break;
    }
    case MNTable::Head:
        list.across(table.seatCount(), -w / 2.0, w, -d / 2.0 - outside, false, 0);
        break;
    case MNTable::Banquet: {
        const int a = table.seatsAcross();
        list.across(a, -w / 2.0, w, -d / 2.0 - outside, false, 0);
        list.across(a, -w / 2.0, w, d / 2.0 + outside, true, 180);
        break;
    }
    case MNTable::SemiCircular: {
        const int m = table.seatsDown();
        const double rho = w / 2.0 + outside;
        for (int j = 1; j <= m; ++j) {
            // Divides the half circle into m + 1 steps, so no seat lands on its corners: 3 seats
            // get -45, 0 and 45 degrees. The circle's centre is the middle of the straight bottom
            // edge, hence d / 2 in the position.
            const double a = j * 180.0 / (m + 1) - 90.0;
            list.add(rho * std::sin(rad(a)), d / 2.0 - rho * std::cos(rad(a)), whole(a));
        }
        list.across(table.seatsAcross(), -w / 2.0, w, d / 2.0 + outside, true, 180);
        break;
    }
    case MNTable::Custom: {
        // End 1 is the right end and end 2 the left. A curve that makes no arc becomes 0 and the
        // end is treated as straight.
        const int c1 = isArcCurve(table.end1Curve()) ? table.end1Curve() : 0;
        const int c2 = isArcCurve(table.end2Curve()) ? table.end2Curve() : 0;
        const double s1 = c1 > 0 ? arcSagitta(c1, d) : 0.0;
        const double s2 = c2 > 0 ? arcSagitta(c2, d) : 0.0;
        const double r1 = c1 > 0 ? arcRadius(c1, d) : 0.0;
        const double r2 = c2 > 0 ? arcRadius(c2, d) : 0.0;
        // The bulging ends lie within the width, so the top and bottom sides lose s2 on the left
        // and s1 on the right.
        const double left = -w / 2.0 + s2;
        const double straight = w - s1 - s2;
        list.across(table.seatsAcross(), left, straight, -d / 2.0 - outside, false, 0);
        const int b = table.seatsDown();
        if (c1 > 0 && r1 > 0.0) {
            for (int j = 1; j <= b; ++j) {
                // The arc is centred on 90 degrees, pointing right. A curve of 60 with 2 seats
                // gives 80 and 100.
                const double exact = (180.0 - c1) / 2.0 + j * double(c1) / (b + 1);
                // A seat is placed at its rounded angle, so its position and its turn agree
                // exactly; a marker keeps the fraction.
                const double a = markers ? exact : whole(exact);
                // The arc's centre lies r1 inside the right edge, so its outermost point just
                // touches that edge.
                list.add((r1 + outside) * std::sin(rad(a)) + w / 2.0 - r1,
                         -(r1 + outside) * std::cos(rad(a)), a);
            }
        } else {
            list.down(b, -d / 2.0, d, w / 2.0 + outside, false, 90);
        }
        list.across(table.seatsAcross2(), left, straight, d / 2.0 + outside, true, 180);
        const int b2 = table.seatsDown2();
        if (c2 > 0 && r2 > 0.0) {
            for (int j = 1; j <= b2; ++j) {
                // The same spread turned by 180 degrees to the left end: a curve of 60 with 2
                // seats gives 260 and 280, running upwards.
                const double exact = (180.0 - c2) / 2.0 + j * double(c2) / (b2 + 1) + 180.0;
                const double a = markers ? exact : whole(exact);
                list.add((r2 + outside) * std::sin(rad(a)) - w / 2.0 + r2,
                         -(r2 + outside) * std::cos(rad(a)), a);
            }
        } else {
            list.down(b2, -d / 2.0, d, -w / 2.0 - outside, true, 270);
        }
        break;
    }
    case MNTable::SeatRow: {
        // A seat row has no place markers, so placeMarkers returns an empty list for it.
        if (markers)
            break;
        const int n = table.seatCount();
        const int mode = seatDisplayMode;
        // These four display modes shift the seats by a quarter of a chair, upwards in a straight
        // row and outwards in a curved one.
        const double o = (mode == 5 || mode == 6 || mode == 8 || mode == 9) ? -chair / 4.0 : 0.0;
        const int curve = table.end1Curve();
        if (MNTableGeometry::isArcCurve(curve)) {
            const double r0 = (w / 2.0) / std::sin(rad(curve) / 2.0);
            // r0 is the radius of the outer edge, so the seats stand on the middle line of the
            // row's depth.
            const double r = r0 - d / 2.0 - o;
            for (int k = 1; k <= n; ++k) {
                // A curve of 90 with 3 seats gives -22.5, 0 and 22.5 degrees.
                const double a = -curve / 2.0 + k * double(curve) / (n + 1);
                list.add(r * std::sin(rad(a)), objectRect().top() + r0 - r * std::cos(rad(a)),
                         whole(a));
            }
        } else if (n == 1) {
            // A single seat goes to the middle; the spacing below would divide by zero for it.
            list.add(0.0, o, 0);
        } else {
            for (int k = 0; k < n; ++k)
                list.add(-w / 2.0 + chair + k * (w - 2.0 * chair) / (n - 1), o, 0);
        }
        break;
    }
    case MNTable::EShaped: {
        const QList<MNSection> sections = table.sections();
        if (sections.isEmpty())
            break;
        const MNSection &top = sections.constFirst();
        const double spine = spineDepth();
        // Section 0 comes first: up its left end, along the top, down its right end. On every
        // section seatsDown is the left side and seatsDown2 the right.
        list.down(top.seatsDown(), -d / 2.0, spine, -w / 2.0 - outside, true, 270);
        list.across(top.seatsAcross(), -w / 2.0, w, -d / 2.0 - outside, false, 0);
        list.down(top.seatsDown2(), -d / 2.0, spine, w / 2.0 + outside, false, 90);
        const double y0 = -d / 2.0 + spine;
        // Each prong is walked down its right side, leftwards along its end and up its left side,
        // so the last section's seats come straight after those of section 0.
        for (const Prong &prong : prongs()) {
            const MNSection &section = sections.at(prong.section);
            const double left = prong.right - prong.width;
            list.down(section.seatsDown2(), y0, prong.length, prong.right + outside, false, 90);
            list.across(section.seatsAcross(), left, prong.width, y0 + prong.length + outside, true,
                        180);
            list.down(section.seatsDown(), y0, prong.length, left - outside, true, 270);
        }
        break;
    }
    case MNTable::Serpentine: {
        // The ring's centre is the middle of the bottom edge, since the shape is w / 2 high.
        const double centreY = w / 4.0;
        const int a = table.seatsAcross();
        const double rho = w / 2.0 + outside;
        for (int j = 0; j < a; ++j) {
            // Each seat stands in the middle of its equal share of the arc: 3 seats get -60, 0 and
            // 60 degrees.
            const double alpha = (j + 0.5) * 180.0 / a - 90.0;
            list.add(rho * std::sin(rad(alpha)), centreY - rho * std::cos(rad(alpha)),
                     whole(alpha));
        }
        list.across(table.seatsDown(), w / 2.0 - d, d, centreY + outside, true, 180);
        const int a2 = table.seatsAcross2();
        // On the inner edge a seat stands nearer the centre than the table, so outside is taken
        // off; for markers it is negative and moves them out onto the table.
        const double inner = w / 2.0 - d - outside;
        // Runs backwards because the clockwise way round the table leads from right to left along
        // the inside. The seats there face the other way, hence the 180 degrees less.
        for (int j = a2 - 1; j >= 0; --j) {
            const double alpha = (j + 0.5) * 180.0 / a2 - 90.0;
            list.add(inner * std::sin(rad(alpha)), centreY - inner * std::cos(rad(alpha)),
                     whole(alpha - 180.0));
        }
        list.across(table.seatsDown2(), -w / 2.0, d, centreY + outside, true, 180);
        break;
    }
    case MNTable::HalfSerpentine: {
        // The centre of the ring is the bottom right corner of the square, at (w / 4, w / 4).
        const double centre = w / 4.0;
        const int a = table.seatsAcross();
        const double rho = w / 2.0 + outside;
        for (int j = 0; j < a; ++j) {
            // The arc covers only -90 to 0 degrees, from the left foot to the top: 3 seats get
            // -75, -45 and -15.
            const double alpha = (j + 0.5) * 90.0 / a - 90.0;
            list.add(centre + rho * std::sin(rad(alpha)), centre - rho * std::cos(rad(alpha)),
                     whole(alpha));
        }
        list.down(table.seatsDown(), -centre, d, centre + outside, true, 90);
        const int a2 = table.seatsAcross2();
        const double inner = w / 2.0 - d - outside;
        for (int j = a2 - 1; j >= 0; --j) {
            const double alpha = (j + 0.5) * 90.0 / a2 - 90.0;
            list.add(centre + inner * std::sin(rad(alpha)), centre - inner * std::cos(rad(alpha)),
                     whole(alpha - 180.0));
        }
        list.across(table.seatsDown2(), -centre, d, centre + outside, true, 180);
        break;
    }
    // Codes without a case, such as the old head-table ones, get no places.
    default:
        break;
    }
}

QList<MNSeatPlace> MNTableGeometry::seatPlaces(int seatDisplayMode) const
{
    PlaceList list(m_chair, false);
    collectPlaces(list, seatDisplayMode);
    QList<MNSeatPlace> places;
    places.reserve(list.places().size());
    // Rounds for every shape, including the sides whose angles are already whole.
    for (const Place &place : list.places())
        places.append({ place.position, wholeDegrees(place.angle) });
    return places;
}

QList<MNPlaceMarker> MNTableGeometry::placeMarkers() const
{
    PlaceList list(m_chair, true);
    // The display mode matters only to seat rows, which leave before reading it when markers are
    // collected, so 0 has no effect.
    collectPlaces(list, 0);
    QList<MNPlaceMarker> markers;
    markers.reserve(list.places().size());
    int seat = 0;
    for (const Place &place : list.places())
        markers.append({ place.position, place.angle, seat++ });
    return markers;
}

// The table's edge as a closed path, in the same coordinates as objectRect. QPainterPath measures
// angles anticlockwise from the right, unlike the clockwise angles from the top used for seats;
// negative sweeps run clockwise.
QPainterPath MNTableGeometry::outline() const
{
    QPainterPath path;
    const QRectF r = objectRect();
    switch (m_table.shape()) {
    case MNTable::Circular:
    case MNTable::Oval:
        path.addEllipse(r);
        break;
    case MNTable::Rectangular:
    case MNTable::Head:
    case MNTable::Banquet:
        path.addRect(r);
        break;
    case MNTable::SemiCircular:
        path.moveTo(r.right(), r.bottom());
        // The ellipse is twice as high as the table, which puts its centre on the bottom edge, and
        // only the upper half is drawn.
        path.arcTo(QRectF(r.left(), r.top(), r.width(), 2.0 * r.height()), 0.0, 180.0);
        path.closeSubpath();
        break;
    case MNTable::Custom: {
        const int c1 = isArcCurve(m_table.end1Curve()) ? m_table.end1Curve() : 0;
        const int c2 = isArcCurve(m_table.end2Curve()) ? m_table.end2Curve() : 0;
        const double height = r.height();
        const double s1 = c1 > 0 ? arcSagitta(c1, height) : 0.0;
        const double s2 = c2 > 0 ? arcSagitta(c2, height) : 0.0;
        const double r1 = c1 > 0 ? arcRadius(c1, height) : 0.0;
        const double r2 = c2 > 0 ? arcRadius(c2, height) : 0.0;
        const QRectF straight = r.adjusted(s2, 0.0, -s1, 0.0);
        const double middle = r.center().y();
        path.moveTo(straight.topLeft());
        path.lineTo(straight.topRight());
        if (c1 > 0 && r1 > 0.0) {
            const QRectF circle(r.right() - 2.0 * r1, middle - r1, 2.0 * r1, 2.0 * r1);
            // A curve of 60 runs clockwise from 30 to -30 degrees, from the end of the top side to
            // the start of the bottom side.
            path.arcTo(circle, c1 / 2.0, -c1);
        } else {
            path.lineTo(straight.bottomRight());
        }
        path.lineTo(straight.bottomLeft());
        if (c2 > 0 && r2 > 0.0) {
            const QRectF circle(r.left(), middle - r2, 2.0 * r2, 2.0 * r2);
            // The left counterpart: for 60 it runs from 210 to 150 degrees, back up to the top
            // side.
            path.arcTo(circle, 180.0 + c2 / 2.0, -c2);
        } else {
            path.lineTo(straight.topLeft());
        }
        path.closeSubpath();
        break;
    }
    case MNTable::SeatRow: {
        const int curve = m_table.end1Curve();
        if (!isArcCurve(curve)) {
            path.addRect(r);
            break;
        }
        const double half = radians(curve) / 2.0;
        const double w = r.width();
        const double d = m_depth;
        const double r0 = (w / 2.0) / std::sin(half);
        const double f = std::sqrt(qMax(0.0, r0 * r0 - w * w / 4.0));
        const QRectF outer(r.center().x() - r0, r.top(), 2.0 * r0, 2.0 * r0);
        // Same centre as the outer circle with a radius smaller by the depth, so the row is
        // equally deep all along.
        const QRectF inner = outer.adjusted(d, d, -d, -d);
        const QPointF start(r.right(), r.top() + r0 - f);
        path.moveTo(start);
        // A curve of 90 sweeps from 45 to 135 degrees, over the top from right to left; the inner
        // arc goes back from 135 to 45.
        path.arcTo(outer, (180.0 - curve) / 2.0, curve);
        // The row's ends are cut along the radius, so the inner corner lies the depth away at half
        // the curve's angle.
        path.lineTo(r.left() + d * std::sin(half), r.top() + r0 - f + d * std::cos(half));
        path.arcTo(inner, 180.0 - (180.0 - curve) / 2.0, -curve);
        path.lineTo(start);
        path.closeSubpath();
        break;
    }
    case MNTable::EShaped: {
        if (m_table.sections().isEmpty()) {
            path.addRect(r);
            break;
        }
        const double spineBottom = r.top() + spineDepth();
        QPolygonF polygon;
        polygon << r.topLeft() << r.topRight();
        const QList<Prong> all = prongs();
        if (all.isEmpty()) {
            // Only the spine: its own rectangle.
            polygon << QPointF(r.right(), spineBottom) << QPointF(r.left(), spineBottom);
        }
        const double gap =
                convertLength(m_table.sectionGap(m_chairMetres), MNUnitMetres, MNUnitPlan);
        // From the top right corner the line follows each prong down, across its end and up to the
        // spine again.
        for (const Prong &prong : all) {
            const double xr = prong.right;
            polygon << QPointF(xr, spineBottom + prong.length)
                    << QPointF(xr - prong.width, spineBottom + prong.length)
                    << QPointF(xr - prong.width, spineBottom);
            // Crosses to the next prong's right edge. Section 1 is the last one listed, so no gap
            // follows it.
            if (prong.section != 1)
                polygon << QPointF(xr - prong.width - gap, spineBottom);
        }
        polygon << r.topLeft();
        path.addPolygon(polygon);
        path.closeSubpath();
        break;
    }
    case MNTable::Serpentine: {
        const double w = r.width();
        const double d = m_depth;
        const QRectF outer(r.left(), r.top(), w, w);
        const QRectF inner = outer.adjusted(d, d, -d, -d);
        path.moveTo(r.bottomLeft());
        // Clockwise over the top from the left foot to the right one; after the step across the
        // foot the inner arc returns the opposite way.
        path.arcTo(outer, 180.0, -180.0);
        path.lineTo(r.right() - d, r.bottom());
        path.arcTo(inner, 0.0, 180.0);
        path.closeSubpath();
        break;
    }
    case MNTable::HalfSerpentine: {
        // The full width, not that of the rectangle, which is half of it: the outer circle still
        // has diameter w.
        const double w = m_width;
        const double d = m_depth;
        const QRectF outer(r.left(), r.top(), w, w);
        const QRectF inner = outer.adjusted(d, d, -d, -d);
        path.moveTo(r.bottomLeft());
        path.arcTo(outer, 180.0, -90.0);
        // The straight end at the top of the quarter ring, as long as the ring is thick.
        path.lineTo(r.right(), r.top() + d);
        path.arcTo(inner, 90.0, 90.0);
        path.closeSubpath();
        break;
    }
    default:
        break;
    }
    return path;
}

// Round, oval and rectangle-like shapes fill the rectangle passed in. The others ignore it and use
// the outline.
QPainterPath MNTableGeometry::hitShape(const QRectF &boundingRect) const
{
    QPainterPath path;
    switch (m_table.shape()) {
    case MNTable::Circular:
    case MNTable::Oval:
        path.addEllipse(boundingRect);
        return path;
    case MNTable::SeatRow:
    case MNTable::EShaped:
    case MNTable::Serpentine:
    case MNTable::HalfSerpentine:
        // The outline leaves out the space between prongs and inside curves, so a point there does
        // not hit the table.
        return outline();
    case MNTable::Rectangular:
    case MNTable::Head:
    case MNTable::Banquet:
    case MNTable::Custom:
    case MNTable::SemiCircular:
        // Curved ends and the half circle are not followed: the corners beside them count as part
        // of the table.
        path.addRect(boundingRect);
        return path;
    default:
        return path;
    }
}

// The boxes a table's labels may fill, each with its section, or -1 when it stands for the whole
// table. Seat rows have none.
QList<MNTableLabelBox> MNTableGeometry::labelBoxes() const
{
    QList<MNTableLabelBox> boxes;
    const QRectF r = objectRect();
    switch (m_table.shape()) {
    case MNTable::SeatRow:
        break;
    case MNTable::EShaped: {
        if (m_table.sections().isEmpty()) {
            boxes.append({ r, -1 });
            break;
        }
        const double spine = spineDepth();
        // The spine carries section 0 and each prong its own section, so every section gets a
        // separate box.
        boxes.append({ QRectF(r.left(), r.top(), r.width(), spine), 0 });
        for (const Prong &prong : prongs()) {
            boxes.append(
                    { QRectF(prong.right - prong.width, r.top() + spine, prong.width, prong.length),
                      prong.section });
        }
        break;
    }
    case MNTable::Serpentine:
        // The middle half of the width, at the crown of the arc: for a width of 4 it runs from -1
        // to 1.
        boxes.append(
                { QRectF(r.left() + m_width / 4.0, r.top(), r.width() - m_width / 2.0, m_depth),
                  -1 });
        break;
    case MNTable::HalfSerpentine: {
        const double w = r.width();
        const double h = r.height();
        // The box is centred on the middle line of the ring, halfway along the quarter. From the
        // bottom right corner that is h - depth / 2 along the diagonal, and 0.707 of it in x and
        // in y: for h = 2 and depth 1 it is about 1.06 each way.
        const double along = (h - m_depth / 2.0) * 0.707;
        QRectF box(0.0, 0.0, 0.75 * h, m_depth);
        box.moveCenter(QPointF(w / 2.0 - along, h / 2.0 - along));
        boxes.append({ box, -1 });
        break;
    }
    default:
        boxes.append({ r, -1 });
        break;
    }
    return boxes;
}
