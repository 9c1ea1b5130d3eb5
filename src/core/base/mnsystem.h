// Small shared arithmetic (length units, angles, wrapping indexes), the random
// numbers of seat assignment and shuffling, and texts about the system and user.
#pragma once

#include <QList>
#include <QString>

class QRectF;

// Length units: 0 metres, 1 feet, 2 plan units.
enum MNLengthUnit { MNUnitMetres = 0, MNUnitFeet = 1, MNUnitPlan = 2 };

double convertLength(double value, int fromUnit, int toUnit);
QRectF convertRectUnits(const QRectF &rect, int fromUnit, int toUnit);
// Shrinks width or height so that width / height equals ratio; a height of 0
// leaves both unchanged.
void fitToAspectRatio(int &width, int &height, double ratio);
bool isUsMeasurementSystem();

// Whole values stay; any other goes to the next whole number away from zero
// (2.25 gives 3, -0.5 gives -1). Splits seats between sides, counts tables.
int roundAwayFromZero(double value);

int normalizedAngle(int degrees);
double normalizedAngleDegrees(double degrees);
double normalizedAngleRadians(double radians);
// Steps round a ring of max + 1 places: max + 1 wraps to 0, -1 to max.
// Returns 0 when there is no ring (max <= 0).
int wrapIndex(int index, int max);

// The index of the first element equal to pointer; -1 when absent.
template<typename P, typename T> int indexOfPointer(const P *pointer, const QList<T *> &list)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i) == pointer)
            return i;
    }
    return -1;
}

// One process-wide generator. seedRandom() seeds it with the time in seconds
// the first time and then keeps its sequence going; seedRandom(seed) restarts
// it from a fixed seed so a test can reproduce a sequence.
void seedRandom();
void seedRandom(quint32 seed);
// A 15-bit draw (0..32767), the range the random formulas are made for.
int randomDraw();
// Moves the sequence on as count draws would, without making them.
void skipRandomDraws(qint64 count);
// An index in 0..n-1; 0 when n < 1.
int randomIndex(int n);
// An index in 0..n-1 other than excluded; 0 when no other index exists.
int randomIndexExcept(int n, int excluded);
// The smaller of two draws, so low indexes are favoured.
int randomIndexLowBiased(int n);

QString osVersionText();
// systemName followed by version unless the version is empty or "unknown".
QString osVersionText(const QString &systemName, const QString &version);
QString systemUserName();
