// Seats of an oval table: the half sizes of the table round which n chairs
// stand one chair apart (centre to centre, the step from the last seat back to
// the first included), and the angle and facing of every seat.
#pragma once

#include <QList>

#include <cmath>

// Angles in radians, measured clockwise on screen from the top of the table.
struct OvalSeatPlacement
{
    double halfAcross = 0.0;
    double halfDown = 0.0;
    QList<double> seatAngles;
    // The direction each seat faces, in [0, 6.284).
    QList<double> seatFacings;
};

struct OvalSeatKey
{
    double ratio = 0.0;
    double chairSize = 0.0;
    int seatCount = 0;

    bool operator==(const OvalSeatKey &other) const
    {
        return ratio == other.ratio && chairSize == other.chairSize && seatCount == other.seatCount;
    }
    // By seat count, then chair size, then ratio.
    bool operator<(const OvalSeatKey &other) const
    {
        if (seatCount != other.seatCount)
            return seatCount < other.seatCount;
        if (chairSize != other.chairSize)
            return chairSize < other.chairSize;
        return ratio < other.ratio;
    }
};

// The state of one placement: width-to-depth ratio, chair size, seat count,
// the trial half depth of the table and the seat angles found for it.
struct OvalSeatWork
{
    double ratio = 1.6;
    double chairSize = 0.0;
    int seatCount = 0;
    double halfDown = 0.0;
    QList<double> angles;
};

// Every secant search stops after the update that takes its step count past
// this.
constexpr int OvalSeatStepCap = 30;

// The secant method on f from x0 and x1 until the two last values lie within
// tolerance of each other or the step cap is passed. A step with two equal
// function values gives a non-finite value, which ends the search.
template<typename F> double secantSearch(F &&f, double x0, double x1, double tolerance, int &steps)
{
    steps = 0;
    while (std::fabs(x0 - x1) > tolerance) {
        const double f0 = f(x0);
        const double f1 = f(x1);
        ++steps;
        const double x2 = x1 - (x1 - x0) * f1 / (f1 - f0);
        x0 = x1;
        x1 = x2;
        if (steps > OvalSeatStepCap)
            break;
    }
    return x1;
}

// Straight distance between the seats at two angles on the seat curve of the
// work's trial half depth.
double ovalSeatDistance(const OvalSeatWork &work, double angle1, double angle2);
// Places the seats one chair apart from angle 0 for the half depth and
// returns the gap from the last seat back to the first, less one chair.
// Leaves the seat angles in the work.
double ovalClosingGap(OvalSeatWork &work, double halfDown);

// The placement for n seats. With useCache, a placement already made for the
// same ratio, chair size and seat count is reused and a new one is kept (the
// cache holds at most 11). Fewer than one seat gives a table of one chair
// (1.6 chairs wide for any ratio) with no seats.
OvalSeatPlacement placeOvalSeats(double ratio, double chairSize, int seatCount, bool useCache);
inline OvalSeatPlacement ovalSeatLayout(double ratio, double chairSize, int seatCount,
                                        bool useCache)
{
    return placeOvalSeats(ratio, chairSize, seatCount, useCache);
}

// The keys now in the cache, in key order.
QList<OvalSeatKey> ovalSeatCacheKeys();
