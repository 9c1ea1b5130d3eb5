#include "mnovalseatlayout.h"

#include "mnsystem.h"

#include <QMap>

namespace {

// Table geometry keeps the same rounded constants everywhere.
const double LayoutPi = 3.142;
const double RightAngle = 1.571;
const double FullTurn = 6.284;
const int CacheLimit = 11;

using OvalSeatCache = QMap<OvalSeatKey, OvalSeatPlacement>;
Q_GLOBAL_STATIC(OvalSeatCache, ovalSeatCache)

double seatCurveAcross(const OvalSeatWork &work)
{
    return work.ratio * work.halfDown + work.chairSize / 2.0;
}

double seatCurveDown(const OvalSeatWork &work)
{
    return work.halfDown + work.chairSize / 2.0;
}

// Ramanujan's estimate of the perimeter of the seat curve whose half depth is
// y, less the length n chairs need.
double perimeterShortfall(const OvalSeatWork &work, double y)
{
    const double q = work.chairSize;
    const double x = work.ratio * (y - q / 2.0) + q / 2.0;
    const double perimeter = LayoutPi * (3.0 * (x + y) - std::sqrt((3.0 * y + x) * (3.0 * x + y)));
    return perimeter - work.seatCount * q;
}

bool allFinite(const QList<double> &values)
{
    for (double value : values) {
        if (!std::isfinite(value))
            return false;
    }
    return true;
}

void spreadEvenly(OvalSeatWork &work)
{
    work.angles.clear();
    for (int i = 0; i < work.seatCount; ++i)
        work.angles.append(i * 2.0 * LayoutPi / work.seatCount);
}

// Few seats: the table is one chair deep, the seats start evenly spread and
// are nudged once towards equal steps.
void placeOnSmallTable(OvalSeatWork &work)
{
    const int n = work.seatCount;
    work.halfDown = work.chairSize / 2.0;
    spreadEvenly(work);
    QList<double> &angles = work.angles;

    double mean = 0.0;
    for (int i = 0; i < n; ++i)
        mean += ovalSeatDistance(work, angles.at(i), angles.at((i + 1) % n));
    mean /= n;

    const double across = seatCurveAcross(work);
    const double down = seatCurveDown(work);
    for (int j = 1; j < n; ++j) {
        const double step = ovalSeatDistance(work, angles.at(j - 1), angles.at(j));
        const double x = across * std::cos(angles.at(j) - RightAngle);
        const double y = down * std::sin(angles.at(j) - RightAngle);
        angles[j] += std::atan2(mean - step, std::sqrt(x * x + y * y));
    }
}

} // namespace

double ovalSeatDistance(const OvalSeatWork &work, double angle1, double angle2)
{
    const double across = seatCurveAcross(work);
    const double down = seatCurveDown(work);
    const double dx = across * (std::cos(angle1 - RightAngle) - std::cos(angle2 - RightAngle));
    const double dy = down * (std::sin(angle1 - RightAngle) - std::sin(angle2 - RightAngle));
    return std::sqrt(dx * dx + dy * dy);
}

double ovalClosingGap(OvalSeatWork &work, double halfDown)
{
    work.halfDown = halfDown;
    work.angles.clear();
    if (work.seatCount <= 0)
        return 0.0;
    work.angles.reserve(work.seatCount);
    work.angles.append(0.0);
    const double q = work.chairSize;
    for (int i = 1; i < work.seatCount; ++i) {
        const double previous = work.angles.constLast();
        int steps = 0;
        const double angle = secantSearch(
                [&work, previous, q](double b) { return ovalSeatDistance(work, previous, b) - q; },
                previous, previous + FullTurn / work.seatCount, 0.003142, steps);
        work.angles.append(angle);
    }
    return ovalSeatDistance(work, work.angles.constLast(), 0.0) - q;
}

OvalSeatPlacement placeOvalSeats(double ratio, double chairSize, int seatCount, bool useCache)
{
    const OvalSeatKey key { ratio, chairSize, seatCount };
    if (useCache) {
        const auto found = ovalSeatCache->constFind(key);
        if (found != ovalSeatCache->constEnd())
            return found.value();
    }

    OvalSeatPlacement placement;
    if (seatCount <= 0) {
        placement.halfAcross = 1.6 * chairSize / 2.0;
        placement.halfDown = chairSize / 2.0;
        return placement;
    }

    OvalSeatWork work;
    work.ratio = ratio;
    work.chairSize = chairSize;
    work.seatCount = seatCount;
    const double q = chairSize;

    int steps = 0;
    const double estimate = secantSearch([&work](double y) { return perimeterShortfall(work, y); },
                                         0.0, seatCount * q / LayoutPi, q / 10.0, steps);
    double halfDown = estimate - q / 2.0;

    if (!(q / 2.0 <= halfDown)) {
        // Also taken when the estimate is not a number.
        placeOnSmallTable(work);
        halfDown = work.halfDown;
    } else {
        const double first = halfDown;
        halfDown = secantSearch([&work](double r) { return ovalClosingGap(work, r); }, first,
                                seatCount * q / LayoutPi, q / 1000.0, steps);
        // A search that ran off (equal function values) falls back to the
        // first estimate rather than giving the table no size.
        if (!std::isfinite(halfDown) || halfDown <= 0.0)
            halfDown = first;
        // The angles are those of the search's last evaluation; a search that
        // never ran or ran off places them afresh.
        if (work.angles.size() != seatCount || !allFinite(work.angles))
            ovalClosingGap(work, halfDown);
        if (!allFinite(work.angles))
            spreadEvenly(work);
        work.halfDown = halfDown;
    }

    const double across = ratio * halfDown + q / 2.0;
    const double down = halfDown + q / 2.0;
    placement.halfAcross = ratio * halfDown;
    placement.halfDown = halfDown;
    placement.seatAngles = work.angles;
    placement.seatFacings.reserve(work.angles.size());
    for (double angle : std::as_const(work.angles)) {
        const double turned = angle - RightAngle;
        double facing = std::atan2(std::sin(turned) / down, std::cos(turned) / across) + RightAngle;
        // A curve without size (no chair size) has no normal: the seat faces
        // where it stands.
        if (!std::isfinite(facing))
            facing = angle;
        placement.seatFacings.append(normalizedAngleRadians(facing));
    }

    if (useCache) {
        if (ovalSeatCache->size() >= CacheLimit)
            ovalSeatCache->erase(ovalSeatCache->begin());
        ovalSeatCache->insert(key, placement);
    }
    return placement;
}

QList<OvalSeatKey> ovalSeatCacheKeys()
{
    return ovalSeatCache->keys();
}
