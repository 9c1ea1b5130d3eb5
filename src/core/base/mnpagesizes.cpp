/*
 * Matches measured paper dimensions against a fixed list of named sizes, and separately turns the
 * paper ids Qt knows into names. The constructor fills the list and nothing here changes it later,
 * so lookups depend on no call order. nameForSize() compares millimetres, while pageSizeName()
 * goes by the id alone and doesn't read the list.
 */
#include "mnpagesizes.h"

#include <QPageSize>

#include <cmath>

MNPageSizes::MNPageSizes()
{
    // The order decides which name wins; DL and Foolscap are stored wider than high.
    addSize(QStringLiteral("A4"), 210, 297);
    addSize(QStringLiteral("Letter"), 215.9, 279.4);
    // Stored on its side, so a sheet given as 110 by 210 matches only when turned and sets
    // *rotated, while 210 by 110 does not.
    addSize(QStringLiteral("DL"), 210, 110);
    addSize(QStringLiteral("A1"), 594, 841);
    addSize(QStringLiteral("A2"), 420, 594);
    addSize(QStringLiteral("A3"), 297, 420);
    addSize(QStringLiteral("A5"), 148, 210);
    addSize(QStringLiteral("A6"), 105, 148);
    addSize(QStringLiteral("B1"), 707, 1000);
    addSize(QStringLiteral("B2"), 500, 707);
    addSize(QStringLiteral("B3"), 353, 500);
    addSize(QStringLiteral("B4"), 250, 353);
    addSize(QStringLiteral("B5"), 176, 250);
    addSize(QStringLiteral("B6"), 125, 176);
    addSize(QStringLiteral("C1"), 648, 917);
    addSize(QStringLiteral("C2"), 458, 648);
    addSize(QStringLiteral("C3"), 324, 458);
    addSize(QStringLiteral("C4"), 229, 324);
    addSize(QStringLiteral("C5"), 162, 229);
    addSize(QStringLiteral("C6"), 114, 162);
    addSize(QStringLiteral("Foolscap"), 330, 203);
    addSize(QStringLiteral("Ledger"), 279, 432);
    addSize(QStringLiteral("Legal"), 216, 356);
    addSize(QStringLiteral("Quarto"), 203, 254);
}

MNPageSizes::~MNPageSizes() = default;

void MNPageSizes::addSize(const QString &name, double width, double height)
{
    m_sizes.append({ name, width, height });
}

QString MNPageSizes::nameForSize(double width, double height, bool *rotated) const
{
    if (rotated)
        *rotated = false;
    // The first entry that fits either way round wins.
    for (const MNPageSize &size : m_sizes) {
        // The bound is strict: 216 by 279 is 0.1 and 0.4 off Letter and matches, while a side off
        // by a whole millimetre fails.
        if (std::abs(size.width - width) < 0.5 && std::abs(size.height - height) < 0.5)
            return size.name;
        // 297 by 210 misses A4 upright by 87 but fits it turned.
        if (std::abs(size.width - height) < 0.5 && std::abs(size.height - width) < 0.5) {
            if (rotated)
                *rotated = true;
            return size.name;
        }
    }
    return QString();
}

MNPageSizes *pageSizes()
{
    // The pointer is static and not the object, so no destructor runs at exit and code running
    // late in the shutdown can still read the table.
    static MNPageSizes *const sizes = new MNPageSizes;
    return sizes;
}

QString pageSizeName(const QPageSize &pageSize)
{
    switch (pageSize.id()) {
    case QPageSize::Letter:
        return QStringLiteral("Letter");
    case QPageSize::Legal:
        return QStringLiteral("Legal");
    case QPageSize::Executive:
        return QStringLiteral("Executive");
    case QPageSize::A0:
        return QStringLiteral("A0");
    case QPageSize::A1:
        return QStringLiteral("A1");
    case QPageSize::A2:
        return QStringLiteral("A2");
    case QPageSize::A3:
        return QStringLiteral("A3");
    case QPageSize::A4:
        return QStringLiteral("A4");
    case QPageSize::A5:
        return QStringLiteral("A5");
    case QPageSize::B5:
        return QStringLiteral("B5");
    default:
        return QString();
    }
}
