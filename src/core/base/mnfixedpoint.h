// An amount of money in hundredths held in an int: the value of Currency
// custom fields. Amounts never leave the int's range; sums stop at its ends.
#pragma once

#include <QString>

class QVariant;

class MNFixedPoint
{
public:
    explicit MNFixedPoint(int hundredths = 0) : m_hundredths(hundredths) { }

    // Rounded half away from zero; beyond the range gives the nearest end,
    // and a value that is not a number gives 0.
    static MNFixedPoint fromDouble(double amount);
    // The text as a C-locale number; 0 when it is not one.
    static MNFixedPoint parse(const QString &text);
    static MNFixedPoint fromVariant(const QVariant &value);
    static MNFixedPoint maximum();
    static MNFixedPoint minimum();

    MNFixedPoint &operator+=(const MNFixedPoint &other);

    int hundredths() const { return m_hundredths; }
    double toDouble() const { return m_hundredths / 100.0; }
    // Two decimals in the default locale, for display.
    QString toLocaleString() const;
    // "1234.56" or "-0.05": the stored form of Currency values.
    QVariant toVariant() const;

private:
    int m_hundredths = 0;
};
