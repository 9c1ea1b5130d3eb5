/*
 * Arithmetic and conversions of money amounts, kept within the range of an int. Text and variants
 * go through parse and then fromDouble, which rounds; sums are made in 64 bits and clamped by
 * saturated. toVariant writes text with a point whatever the locale, so parse can read it back.
 */
#include "mnfixedpoint.h"

#include <QLocale>
#include <QVariant>

#include <climits>
#include <cmath>

namespace {

int saturated(qint64 hundredths)
{
    return int(qBound(qint64(INT_MIN), hundredths, qint64(INT_MAX)));
}

} // namespace

MNFixedPoint MNFixedPoint::fromDouble(double amount)
{
    if (std::isnan(amount))
        return MNFixedPoint(0);
    const double scaled = amount * 100.0;
    // Half a hundredth is added away from zero and the rest cut off: 0.125 is scaled to 12.5 and
    // gives 13, -0.125 gives -13.
    const double rounded = std::trunc(scaled >= 0 ? scaled + 0.5 : scaled - 0.5);
    if (rounded >= double(INT_MAX))
        return maximum();
    if (rounded <= double(INT_MIN))
        return minimum();
    return MNFixedPoint(int(rounded));
}

MNFixedPoint MNFixedPoint::parse(const QString &text)
{
    bool ok = false;
    const double amount = text.toDouble(&ok);
    if (!ok || std::isnan(amount))
        return MNFixedPoint(0);
    if (amount > 21474836.47)
        return maximum();
    if (amount < -21474836.48)
        return minimum();
    return fromDouble(amount);
}

MNFixedPoint MNFixedPoint::fromVariant(const QVariant &value)
{
    return parse(value.toString());
}

MNFixedPoint MNFixedPoint::maximum()
{
    return MNFixedPoint(INT_MAX);
}

MNFixedPoint MNFixedPoint::minimum()
{
    return MNFixedPoint(INT_MIN);
}

MNFixedPoint &MNFixedPoint::operator+=(const MNFixedPoint &other)
{
    m_hundredths = saturated(qint64(m_hundredths) + qint64(other.m_hundredths));
    return *this;
}

QString MNFixedPoint::toLocaleString() const
{
    return QLocale().toString(toDouble(), 'f', 2);
}

QVariant MNFixedPoint::toVariant() const
{
    // In 64 bits, so that the smallest amount has a magnitude.
    const qint64 magnitude = qAbs(qint64(m_hundredths));
    // For -5 hundredths this makes "0.05"; the sign is put in front afterwards, as a whole part of
    // 0 cannot carry it.
    QString text = QStringLiteral("%1.%2")
                           .arg(magnitude / 100)
                           .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    if (m_hundredths < 0)
        text.prepend(QLatin1Char('-'));
    return QVariant(text);
}
