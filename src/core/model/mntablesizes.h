// Automatic table sizes in metres, worked out from the seats and the chair
// size. The chair size is always passed in, so that each plan can have its
// own; chairSizeMetres() is only the value for callers without a plan.
#pragma once

#include <QList>

class MNSection;

// Initially 0.87 held in single precision (0.8700000047683716).
double chairSizeMetres();
void setChairSizeMetres(double metres);

// The across and down counts of a four-sided table for n seats; their table
// may hold one seat more than n.
void splitForFourSides(int n, int &across, int &down);

// Diameter of a round table for n chairs, at least one and a half chairs.
double circularTableSize(int seats, double chairSize);
// Diameter of the half round with straightSeats on its flat side and
// curvedSeats round its curve.
double semiCircularTableSize(int straightSeats, int curvedSeats, double chairSize);
double serpentineTableSizeAcross(int across, int down, int across2, int down2, double chairSize);
double halfSerpentineTableSizeAcross(int across, int down, int across2, int down2,
                                     double chairSize);
// Radius of the arc on which the seats of a curved end of angle degrees sit.
double curvedEndHalfSize(int angle, int seats, double chairSize);
// Length of a table end with that many seats: straight, or the chord of its
// curve when angle > 0.
double tableEndLength(int angle, int seats, double chairSize);
double seatRowWidth(int seats, int curveAngle, double chairSize);
// Height of an arc of angle degrees over the chord; 0 for a flat arc.
double arcSagitta(double angle, double chord);
// Radius of an arc of angle degrees over the chord; 0 for a flat arc.
double arcRadius(double angle, double chord);
double ovalTableSizeAcross(int seats, double chairSize);
double ovalTableSizeDown(int seats, double chairSize);
// An E-shaped table: the top across the prongs, which stand side by side
// with three and a half chairs between neighbours.
double sectionedTableSizeAcross(const QList<MNSection> &sections, double chairSize);
double sectionedTableSizeDown(const QList<MNSection> &sections, double chairSize);
