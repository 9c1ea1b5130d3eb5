#include "mnpicturebudget.h"

#include "mnfiles.h"
#include "mnplanreader.h"

#include <QColor>
#include <QImage>
#include <QSize>

MNPictureBudget::MNPictureBudget()
    : m_budget(planPictureBudget()), m_standInPixels(planPictureBudget())
{
}

MNPixmap MNPictureBudget::read(const QString &hex, const QString &format, const QString &name)
{
    if (hex.isEmpty())
        return MNPixmap();
    const QByteArray bytes = bytesFromHex(hex);
    qint64 cost = 0;
    QImage image = decodePicture(bytes, format, m_budget, &cost);
    if (!image.isNull()) {
        m_budget -= cost;
        return pixmapFromImage(std::move(image), name, format);
    }
    ++m_dropped;
    if (bytes.isEmpty())
        return MNPixmap();
    const QSize size = decodedPictureSize(bytes, format);
    const qint64 pixels = size.isValid() ? qint64(size.width()) * size.height() : 0;
    MNPixmap standIn;
    if (pixels > 0 && pixels <= m_standInPixels) {
        image = decodeReducedPicture(bytes, format, StandInSide, m_budget, &cost);
        if (!image.isNull()) {
            m_budget -= cost;
            m_standInPixels -= pixels;
            standIn = pixmapFromImage(std::move(image), name, format);
        }
    }
    if (standIn.isNull())
        standIn = MNPixmap(standInTile(size), name, format);
    standIn.keepSource(bytes, format, size);
    return standIn;
}

QPixmap MNPictureBudget::standInTile(const QSize &size)
{
    QSize shape(TileSide, TileSide);
    if (size.isValid() && !size.isEmpty())
        shape = size.scaled(shape, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    const quint64 key = quint64(shape.width()) << 32 | quint64(shape.height());
    auto it = m_standInTiles.constFind(key);
    if (it == m_standInTiles.cend()) {
        QPixmap tile(shape);
        tile.fill(QColor(208, 208, 208));
        it = m_standInTiles.insert(key, tile);
    }
    return it.value();
}
