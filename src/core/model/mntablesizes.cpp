/*
 * Turns seat counts and a chair size into table sizes, and carries seat counts over when a table
 * changes shape. The free functions hold the geometry; autoSizeAcrossFor() and autoSizeDownFor()
 * pick among them by shape and never return less than one chair. The const members feed these with
 * the table's own counts, and sizeAcross() and sizeDown() decide between the automatic result and
 * the stored size. convertSeatCounts() works from its arguments alone and returns fresh counts,
 * whose total can differ from the old one.
 */
#include "mntablesizes.h"

#include "mnovalseatlayout.h"
#include "mnsystem.h"
#include "mntable.h"

#include <cmath>

namespace {

// Table geometry uses this value of pi throughout, so sizes match the
// floor plan's drawing.
const double SizesPi = 3.142;
const double SizesOvalRatio = 1.6;
// Read and written only by chairSizeMetres() and setChairSizeMetres(). The size functions use the
// chair size passed to them, so a change here does not reach them by itself.
double g_chairSize = double(0.87f);

double radians(double degrees)
{
    return degrees * SizesPi / 180.0;
}

} // namespace

// Opposite sides get equal counts, so the places always come in pairs. 10 seats give 3 across and
// 2 down, exactly 10 places; 7 seats give 2 and 2, which is 8 places.
void splitForFourSides(int n, int &across, int &down)
{
    across = 0;
    down = 0;
    if (n == 0)
        return;
    across = roundAwayFromZero(n / 4.0);
    down = roundAwayFromZero((n - 2.0 * across) / 2.0);
    while (2 * (across + down) < n) {
        if (across > down)
            ++down;
        else
            ++across;
    }
}

double chairSizeMetres()
{
    return g_chairSize;
}

void setChairSizeMetres(double metres)
{
    g_chairSize = metres;
}

double circularTableSize(int seats, double chairSize)
{
    // Chair centres sit half a chair outside the edge, on a circle of diameter size + chairSize,
    // with neighbours one chair apart along the chord. 8 seats with a chair of 1 give 1 /
    // sin(3.142 / 8) - 1, about 1.61.
    const double x = seats > 0 ? chairSize / std::sin(SizesPi / seats) - chairSize : 0.0;
    // The minimum also covers very small counts: 2 seats give about 0, and 1 seat gives a huge
    // negative x, because sin(3.142) lies just below zero.
    return qMax(1.5 * chairSize, x);
}

double semiCircularTableSize(int straightSeats, int curvedSeats, double chairSize)
{
    // The curve is half of a full circle and has one step more than it has seats, which keeps both
    // corners free. 5 curved seats make 12 steps and, with a chair of 1, a diameter of about 2.86.
    const int steps = 2 * curvedSeats + 2;
    const double x = steps > 0 ? chairSize / std::sin(SizesPi / steps) - chairSize : 0.0;
    return qMax(qMax(2.0 * chairSize, x), straightSeats * chairSize);
}

namespace {

// The factor says how many times the arc fits into a full circle: 2 for a half circle, 4 for a
// quarter. across sizes the circle directly, while across2 sizes a circle inside the band, so the
// band's depth is added on both sides.
double serpentineSize(int across, int down, int across2, int down2, int factor, double chairSize)
{
    const double s = chairSize;
    // The band is as deep as its fuller end needs, and at least one chair even when neither end
    // has seats.
    const double g = qMax(1, qMax(down, down2)) * s;
    const double f = across > 0 ? circularTableSize(factor * across, s) : 0.0;
    double h = 0.0;
    // With factor 2, a chair of 1, a band depth of 1 and across2 = 2, this is 1.41 - 1 + 2 + 2,
    // about 4.41. The check for across2 > 0 keeps the division away from zero.
    if (across2 > 0)
        h = s / std::sin(SizesPi / (factor * across2)) - s + 2.0 * g + (across2 == 1 ? s : 2.0 * s);
    return qMax(3.0 * g, qMax(h, f));
}

} // namespace

double serpentineTableSizeAcross(int across, int down, int across2, int down2, double chairSize)
{
    return serpentineSize(across, down, across2, down2, 2, chairSize);
}

double halfSerpentineTableSizeAcross(int across, int down, int across2, int down2, double chairSize)
{
    return serpentineSize(across, down, across2, down2, 4, chairSize);
}

double curvedEndHalfSize(int angle, int seats, double chairSize)
{
    if (angle <= 0)
        return 0.0;
    // Finds how many places a full circle would have at this spacing, counting one step more than
    // the seats. 2 seats on 90 degrees give 3 * 4 = 12 places, so the end is sized like a round
    // table for 12.
    const int k = roundAwayFromZero((seats + 1) * 360.0 / angle);
    return circularTableSize(k, chairSize) / 2.0;
}

double tableEndLength(int angle, int seats, double chairSize)
{
    // The chord is 2 * radius * sin(angle / 2). 2 seats on 90 degrees with a chair of 1 need about
    // 2.02, against 2 for a straight end.
    if (angle > 0)
        return 2.0 * curvedEndHalfSize(angle, seats, chairSize) * std::sin(radians(angle) / 2.0);
    return seats * chairSize;
}

double seatRowWidth(int seats, int curveAngle, double chairSize)
{
    const double s = chairSize;
    seats = qMax(0, seats);
    // A straight row must leave here, since the tangent below would be zero and the radius
    // infinite.
    if (curveAngle == 0)
        return (seats + 1) * s;
    const double angle = radians(curveAngle);
    // Each of the seats + 1 steps is a chord one chair long. The first term is the distance from
    // the centre to the middle of that chord, and half a chair is added outwards. 5 seats over 90
    // degrees with a chair of 1 give a radius of about 4.30 and a width of about 6.08.
    const double radius = (s / 2.0) / std::tan(angle / (2.0 * (seats + 1))) + s / 2.0;
    return 2.0 * radius * std::sin(angle / 2.0);
}

double arcSagitta(double angle, double chord)
{
    const double half = radians(angle) / 2.0;
    const double sine = std::sin(half);
    if (sine == 0.0)
        return 0.0;
    // This is radius * (1 - cos(half)), with the radius written out from the chord. Half a circle
    // over a chord of 2 rises by about 1.
    return (1.0 - std::cos(half)) * chord / (2.0 * sine);
}

double arcRadius(double angle, double chord)
{
    const double sine = std::sin(radians(angle) / 2.0);
    return sine == 0.0 ? 0.0 : chord / (2.0 * sine);
}

double ovalTableSizeAcross(int seats, double chairSize)
{
    return 2.0 * placeOvalSeats(SizesOvalRatio, chairSize, seats, true).halfAcross;
}

double ovalTableSizeDown(int seats, double chairSize)
{
    return 2.0 * placeOvalSeats(SizesOvalRatio, chairSize, seats, true).halfDown;
}

// Section 0 is the top and the others are its prongs. A top that is not sized automatically keeps
// its own width, even when the prongs would need more.
double sectionedTableSizeAcross(const QList<MNSection> &sections, double chairSize)
{
    if (sections.isEmpty())
        return 0.0;
    const MNSection &top = sections.constFirst();
    const double topWidth = top.sizeAcross(chairSize);
    if (!top.autoSize())
        return topWidth;
    double prongs = 0.0;
    for (int i = 1; i < sections.size(); ++i)
        prongs += sections.at(i).sizeAcross(chairSize);
    // There is one gap fewer than prongs, hence size - 2. Three prongs one chair wide need 3 + 2 *
    // 3.5 = 10 chairs.
    return qMax(topWidth, prongs + (sections.size() - 2) * 3.5 * chairSize);
}

double sectionedTableSizeDown(const QList<MNSection> &sections, double chairSize)
{
    if (sections.isEmpty())
        return 0.0;
    double prongs = 0.0;
    for (int i = 1; i < sections.size(); ++i)
        prongs = qMax(prongs, sections.at(i).sizeDown(chairSize));
    return sections.constFirst().sizeDown(chairSize) + prongs;
}

// MNTable sizes

double MNTable::autoSizeAcrossFor(int shape, int seatsAcross, int seatsDown, int seatsAcross2,
                                  int seatsDown2, const QList<MNSection> &sections, int end1Curve,
                                  int end2Curve, double chairSize)
{
    const double s = chairSize;
    double size = s;
    switch (shape) {
    case Circular:
        size = circularTableSize(seatsAcross, s);
        break;
    case Rectangular:
    case Head:
    case Banquet:
        size = seatsAcross * s;
        break;
    case Custom: {
        size = qMax(s, qMax(seatsAcross, seatsAcross2) * s);
        if (end1Curve > 0 || end2Curve > 0) {
            // The bulge of a curved end depends on the table's depth, so the depth is worked out
            // first. autoSizeDownFor() must therefore not call back into this function. With 6
            // seats across, 2 at each end, one end curved by 90 degrees and a chair of 1, the
            // depth is about 2.02, the bulge 0.42 and the size 6.42.
            const double depth = autoSizeDownFor(shape, seatsAcross, seatsDown, seatsAcross2,
                                                 seatsDown2, sections, end1Curve, end2Curve, s);
            if (end1Curve > 0)
                size += arcSagitta(end1Curve, depth);
            if (end2Curve > 0)
                size += arcSagitta(end2Curve, depth);
        }
        break;
    }
    case SemiCircular:
        size = semiCircularTableSize(seatsAcross, seatsDown, s);
        break;
    case Oval:
        size = ovalTableSizeAcross(seatsAcross, s);
        break;
    case SeatRow:
        size = seatRowWidth(seatsAcross, end1Curve, s);
        break;
    case EShaped:
        size = sectionedTableSizeAcross(sections, s);
        break;
    case Serpentine:
        size = serpentineTableSizeAcross(seatsAcross, seatsDown, seatsAcross2, seatsDown2, s);
        break;
    case HalfSerpentine:
        size = halfSerpentineTableSizeAcross(seatsAcross, seatsDown, seatsAcross2, seatsDown2, s);
        break;
    default:
        break;
    }
    // Catches tables without seats and shapes not handled above, which come out one chair wide.
    return qMax(size, s);
}

double MNTable::autoSizeDownFor(int shape, int seatsAcross, int seatsDown, int seatsAcross2,
                                int seatsDown2, const QList<MNSection> &sections, int end1Curve,
                                int end2Curve, double chairSize)
{
    Q_UNUSED(seatsAcross2)
    const double s = chairSize;
    double size = s;
    switch (shape) {
    case Circular:
        size = circularTableSize(seatsAcross, s);
        break;
    case Rectangular:
        size = seatsDown * s;
        break;
    case Custom:
        // Each end has its own seats and curve, and the longer one sets the depth for the whole
        // table.
        size = qMax(tableEndLength(end1Curve, seatsDown, s),
                    tableEndLength(end2Curve, seatsDown2, s));
        break;
    case SemiCircular:
        size = semiCircularTableSize(seatsAcross, seatsDown, s) * 0.5;
        break;
    case Oval:
        size = ovalTableSizeDown(seatsAcross, s);
        break;
    case EShaped:
        size = sectionedTableSizeDown(sections, s);
        break;
    case Serpentine:
    case HalfSerpentine:
        size = qMax(seatsDown, seatsDown2) * s;
        break;
    // Head, Banquet and SeatRow tables end up here and are one chair deep.
    default:
        break;
    }
    return qMax(size, s);
}

double MNTable::autoSizeAcross(double chairSize) const
{
    // Some shapes keep no count per side, so the length of the seat list stands in for it.
    // autoSizeDown() must choose the same way, or the two sizes would describe different tables.
    const int across = usesSeatListOnly() ? m_seats.size() : m_seatsAcross;
    return autoSizeAcrossFor(m_shape, across, m_seatsDown, m_seatsAcross2, m_seatsDown2, m_sections,
                             m_end1Curve, m_end2Curve, chairSize);
}

double MNTable::autoSizeDown(double chairSize) const
{
    const int across = usesSeatListOnly() ? m_seats.size() : m_seatsAcross;
    return autoSizeDownFor(m_shape, across, m_seatsDown, m_seatsAcross2, m_seatsDown2, m_sections,
                           m_end1Curve, m_end2Curve, chairSize);
}

double MNTable::sizeAcross(double chairSize) const
{
    return m_autoSize ? autoSizeAcross(chairSize) : m_sizeAcross;
}

double MNTable::sizeDown(double chairSize) const
{
    // These three shapes have a fixed proportion, so their depth follows the width even when the
    // size is not automatic, and m_sizeDown is ignored.
    switch (m_shape) {
    case Circular:
        return sizeAcross(chairSize);
    case Oval:
        return sizeAcross(chairSize) / SizesOvalRatio;
    case SemiCircular:
        return sizeAcross(chairSize) * 0.5;
    default:
        return m_autoSize ? autoSizeDown(chairSize) : m_sizeDown;
    }
}

double MNTable::sectionGap(double chairSize) const
{
    const int k = m_sections.size();
    if (k < 3)
        return 0.0;
    double prongs = 0.0;
    for (int i = 1; i < k; ++i)
        prongs += m_sections.at(i).sizeAcross(chairSize);
    // Shares the width left over by the prongs among the gaps between them. A width of 10 with
    // three prongs of 1 leaves 7 / 2 = 3.5. Fewer than two prongs have no gap, and returning early
    // for them avoids dividing by zero.
    return (sizeAcross(chairSize) - prongs) / (k - 2);
}

// Shape changes

MNTable::SeatCounts MNTable::convertSeatCounts(int oldShape, int oldSeatCount, int across, int down,
                                               int across2, int down2, int newShape,
                                               double chairSize)
{
    const int n = oldSeatCount;
    const int a = across;
    const int b = down;
    const int c = across2;
    const int d = down2;
    // This test and the one for Banquet below compare ranges of shape codes, so they depend on the
    // numeric order of the shape constants.
    const bool oldIsOldHead = oldShape >= OldHead && oldShape <= OldHeadLast;
    SeatCounts r;

    switch (newShape) {
    case Circular:
    case Head:
    case Oval:
    case SeatRow:
        r.total = n;
        return r;
    case EShaped: {
        // An E shape is built anew with three prongs and at least 60 seats. Each prong has 1 seat
        // at its tip and prongSide on both sides, and the top takes the rest, including what the
        // divisions drop. 60 seats give q = 17, prongSide = 8 and top = 60 - 48 - 3 = 9; the top
        // never gets fewer than 9.
        const int seats = qMax(n, 60);
        const int q = (seats - 9) / 3;
        const int prongSide = (q - 1) / 2;
        const int top = seats - 6 * prongSide - 3;
        const double s = chairSize;
        r.sections.append(
                MNSection(MNSection::defaultName(0), top, 0, 0, true, qMax(1, top) * s, s, true));
        for (int i = 1; i <= 3; ++i) {
            r.sections.append(MNSection(MNSection::defaultName(i), 1, prongSide, prongSide, true, s,
                                        qMax(1, q) * s, false));
        }
        for (const MNSection &section : std::as_const(r.sections))
            r.total += section.seatCount();
        return r;
    }
    default:
        break;
    }
    if (oldIsOldHead)
        return r;

    switch (newShape) {
    case Rectangular:
        switch (oldShape) {
        case Rectangular:
        case Custom:
        case Serpentine:
        case HalfSerpentine:
            // Only the first pair of counts survives. The total is worked out again below, so
            // seats in across2 and down2 are not counted.
            r.across = a;
            r.down = b;
            break;
        case Banquet:
            r.across = a;
            break;
        case Circular:
        case Head:
        case SemiCircular:
        case Oval:
        case SeatRow:
        case EShaped:
            splitForFourSides(n, r.across, r.down);
            break;
        default:
            break;
        }
        r.total = 2 * (r.across + r.down);
        break;
    case Custom:
    case Serpentine:
    case HalfSerpentine:
        switch (oldShape) {
        case Custom:
        case Serpentine:
        case HalfSerpentine:
            r.across = a;
            r.down = b;
            r.across2 = c;
            r.down2 = d;
            break;
        case Rectangular:
            r.across = a;
            r.down = b;
            r.across2 = a;
            r.down2 = b;
            break;
        case Circular:
        case Oval:
        case EShaped:
            if (newShape == Custom) {
                splitForFourSides(n, r.across, r.down);
                r.across2 = r.across;
                r.down2 = r.down;
            } else {
                // Puts fewer seats on across2 than on across: 20 seats become 7 and 13. Up to 7
                // seats, m is not positive and all of them go to across.
                const int m = n / 2 - 3;
                if (m > 0) {
                    r.across2 = m;
                    r.across = n - m;
                } else {
                    r.across = n;
                }
            }
            break;
        case Banquet:
            r.across = a;
            r.across2 = a;
            break;
        case SemiCircular:
            // A half round keeps its curved seats in down and its straight ones in across, so the
            // two change places here. The conversion back to SemiCircular swaps them again.
            r.across = b;
            r.across2 = a;
            break;
        case Head:
        case SeatRow:
            r.across = n;
            break;
        default:
            break;
        }
        r.total = r.across + r.down + r.across2 + r.down2;
        break;
    case Banquet:
        if (oldShape >= Circular && oldShape <= HalfSerpentine) {
            // Both long sides get the same count, so an odd number gains a seat: 7 seats become 4
            // and 4.
            r.across = roundAwayFromZero(n * 0.5);
            r.total = 2 * r.across;
        }
        break;
    case SemiCircular:
        switch (oldShape) {
        case SemiCircular:
            r.across = a;
            r.down = b;
            break;
        case Circular:
        case Oval:
        case EShaped:
            r.down = n;
            break;
        case Rectangular:
        case Custom:
        case Head:
        case SeatRow:
            r.across = n;
            break;
        case Banquet:
            r.across = a;
            r.down = a;
            break;
        case Serpentine:
        case HalfSerpentine:
            r.across = b + c + d;
            r.down = a;
            break;
        default:
            break;
        }
        r.total = r.across + r.down;
        break;
    default:
        break;
    }
    return r;
}
