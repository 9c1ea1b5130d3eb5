#pragma once

#include "mnpixmap.h"

#include <QHash>
#include <QPixmap>

class QByteArray;
class QSize;
class QString;

// Decodes the pictures of one file within the memory all of a plan's
// pictures may take; one past it is shown scaled down, or as a plain tile,
// and keeps its bytes so that saving writes it back unchanged.
class MNPictureBudget
{
public:
    MNPictureBudget();

    // The picture of hex-encoded `hex`; null when there is none.
    MNPixmap read(const QString &hex, const QString &format, const QString &name);
    // Pictures that could not be decoded in full.
    int dropped() const { return m_dropped; }

    // The longest side of the stand-in shown for a picture past the budget.
    static constexpr int StandInSide = 1024;
    // The longest side of the plain tile shown for a picture without a
    // scaled stand-in.
    static constexpr int TileSide = 16;

private:
    QPixmap standInTile(const QSize &size);

    qint64 m_budget;
    // Pixels of pictures past the budget that may still be read to scale
    // them down: reading one takes time in proportion to its full size.
    qint64 m_standInPixels;
    QHash<quint64, QPixmap> m_standInTiles;
    int m_dropped = 0;
};
