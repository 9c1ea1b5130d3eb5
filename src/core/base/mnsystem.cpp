/*
 * Converts lengths, normalises angles and indexes, draws random numbers and reads names from the
 * system. The random functions share one generator behind a mutex, and whichever draws or skips
 * first seeds it from the clock unless a seed was set before. The index functions get their
 * numbers through randomDraw, so a fixed seed and the same calls in the same order repeat their
 * results.
 */
#include "mnsystem.h"

#include <QDateTime>
#include <QLocale>
#include <QMutex>
#include <QRandomGenerator>
#include <QRectF>
#include <QSysInfo>
#include <QUuid>

#include <cmath>

namespace {

const double FeetPerMetre = 3.281;
const double PlanUnitsPerMetre = 167.0;
// Kept at 6.284 rather than 2 pi so angles normalise as they always have.
const double RadiansTurn = 6.284;
const int DrawMax = 0x7FFF;

// The random formulas were made for draws of 0..32767; one generator for the
// whole process keeps a sequence reproducible from a test's seed.
struct RandomState
{
    QBasicMutex mutex;
    QRandomGenerator generator;
    bool seeded = false;
};

RandomState &randomState()
{
    // Built on first use and shared by every caller; its fields are to be touched only with the
    // mutex held.
    static RandomState state;
    return state;
}

// The caller must already hold the mutex, which is not recursive.
void seedLocked(RandomState &state, quint32 seed)
{
    state.generator.seed(seed);
    state.seeded = true;
}

double normalized(double value, double turn)
{
    if (!std::isfinite(value))
        return 0.0;
    // fmod keeps the sign of the value, so -90 in a turn of 360 stays -90 and becomes 270 below.
    double result = std::fmod(value, turn);
    if (result < 0.0)
        result += turn;
    // A tiny negative value plus a turn can round up to the turn itself.
    return result >= turn ? 0.0 : result;
}

} // namespace

double convertLength(double value, int fromUnit, int toUnit)
{
    // An unknown unit gives the value back unconverted, with no sign of failure. Past this check
    // the units differ and are valid, so each case below has just two targets left.
    if (fromUnit == toUnit || fromUnit < MNUnitMetres || fromUnit > MNUnitPlan
        || toUnit < MNUnitMetres || toUnit > MNUnitPlan)
        return value;
    switch (fromUnit) {
    case MNUnitMetres:
        return toUnit == MNUnitFeet ? value * FeetPerMetre : value * PlanUnitsPerMetre;
    case MNUnitFeet:
        return toUnit == MNUnitMetres ? value / FeetPerMetre
                                      : value * PlanUnitsPerMetre / FeetPerMetre;
    default:
        return toUnit == MNUnitMetres ? value / PlanUnitsPerMetre
                                      : value * FeetPerMetre / PlanUnitsPerMetre;
    }
}

QRectF convertRectUnits(const QRectF &rect, int fromUnit, int toUnit)
{
    // Converts the corners rather than the size, so position and extent scale together.
    return QRectF(QPointF(convertLength(rect.left(), fromUnit, toUnit),
                          convertLength(rect.top(), fromUnit, toUnit)),
                  QPointF(convertLength(rect.right(), fromUnit, toUnit),
                          convertLength(rect.bottom(), fromUnit, toUnit)));
}

void fitToAspectRatio(int &width, int &height, double ratio)
{
    if (height == 0)
        return;
    const double current = double(width) / double(height);
    // Only one side shrinks, cut to whole pixels: 200 x 100 at ratio 1.5 becomes 150 x 100, at
    // ratio 4 it becomes 200 x 50.
    if (ratio < current)
        width = int(height * ratio);
    else if (ratio > current)
        height = int(width / ratio);
}

bool isUsMeasurementSystem()
{
    // The British imperial system is a separate value in Qt and does not count here.
    return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
}

int normalizedAngle(int degrees)
{
    const int angle = degrees % 360;
    return angle < 0 ? angle + 360 : angle;
}

double normalizedAngleDegrees(double degrees)
{
    return normalized(degrees, 360.0);
}

double normalizedAngleRadians(double radians)
{
    return normalized(radians, RadiansTurn);
}

int roundAwayFromZero(double value)
{
    return int(value >= 0.0 ? std::ceil(value) : std::floor(value));
}

int wrapIndex(int index, int max)
{
    if (max <= 0)
        return 0;
    const int count = max + 1;
    if (index > max)
        return index % count;
    if (index < 0) {
        // The remainder of a negative index is zero or negative: with max 4, -7 leaves -2 and
        // gives 3, while -5 gives 0.
        const int rest = index % count;
        return rest < 0 ? rest + count : rest;
    }
    return index;
}

void seedRandom()
{
    RandomState &state = randomState();
    QMutexLocker locker(&state.mutex);
    if (!state.seeded)
        seedLocked(state, quint32(QDateTime::currentSecsSinceEpoch()));
}

void seedRandom(quint32 seed)
{
    RandomState &state = randomState();
    QMutexLocker locker(&state.mutex);
    seedLocked(state, seed);
}

int randomDraw()
{
    RandomState &state = randomState();
    QMutexLocker locker(&state.mutex);
    if (!state.seeded)
        seedLocked(state, quint32(QDateTime::currentSecsSinceEpoch()));
    // Keeps the low 15 bits of one generated number. Each draw uses up exactly one, which
    // skipRandomDraws relies on.
    return int(state.generator.generate() & DrawMax);
}

void skipRandomDraws(qint64 count)
{
    if (count <= 0)
        return;
    RandomState &state = randomState();
    QMutexLocker locker(&state.mutex);
    if (!state.seeded)
        seedLocked(state, quint32(QDateTime::currentSecsSinceEpoch()));
    // Discards one generated number per draw, so the next randomDraw gives what it would have
    // given after count real draws.
    state.generator.discard((unsigned long long)count);
}

// Uses one draw for n up to 32768, two beyond that and none when n is below 1. Code that skips
// draws to keep a sequence in step has to count them the same way.
int randomIndex(int n)
{
    if (n < 1)
        return 0;
    int index;
    if (n <= DrawMax + 1) {
        // The divisor is the largest draw itself, so a draw of 32767 gives n, one past the end,
        // and the bound below brings it back. With n = 4, 16384 gives 2 and 32767 gives 4, held to
        // 3.
        index = int(float(randomDraw()) * float(n) / float(DrawMax));
    } else {
        // One 15-bit draw reaches only 32768 of the indexes of a longer list;
        // two draws together reach them all.
        const qint64 wide = (qint64(randomDraw()) << 15) | randomDraw();
        const double wideMax = double((qint64(1) << 30) - 1);
        index = int(double(wide) * double(n) / wideMax);
    }
    return qBound(0, index, n - 1);
}

int randomIndexExcept(int n, int excluded)
{
    if (n < 2)
        return 0;
    int index;
    // Draws again until the index differs, so the number of draws used varies. At least two
    // indexes exist here, so another one can come up.
    do {
        index = randomIndex(n);
    } while (index == excluded);
    return index;
}

int randomIndexLowBiased(int n)
{
    // Both draws are always made. For n = 2, index 0 comes up about three times in four.
    const int first = randomIndex(n);
    const int second = randomIndex(n);
    return qMin(first, second);
}

QString osVersionText()
{
#ifdef Q_OS_WIN
    const QString name = QStringLiteral("Windows");
#else
    QString name = QSysInfo::productType();
    // Falls back to the kernel's name when Qt cannot tell the product.
    if (name.isEmpty() || name.compare(QLatin1String("unknown"), Qt::CaseInsensitive) == 0)
        name = QSysInfo::kernelType();
    if (!name.isEmpty())
        name[0] = name.at(0).toUpper();
#endif
    return osVersionText(name, QSysInfo::productVersion());
}

QString osVersionText(const QString &systemName, const QString &version)
{
    if (version.isEmpty() || version.compare(QLatin1String("unknown"), Qt::CaseInsensitive) == 0)
        return systemName;
    return QStringLiteral("%1 %2").arg(systemName, version);
}

QString systemUserName()
{
    const QString user = qEnvironmentVariable("USER");
    // USERNAME is read only when USER is unset or empty; the result is empty when neither holds a
    // name.
    return user.isEmpty() ? qEnvironmentVariable("USERNAME") : user;
}
