#pragma once

#include "mnpixmap.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>

// Decodes the pictures of one file within the memory all of a plan's
// pictures may take; one past it is shown scaled down, or as a plain tile,
// and keeps its bytes so that saving writes it back unchanged.
//
// The pixels decoded for the file in all, whole or to be scaled down, stay
// within the budget too (counted in pixels), so a file of many large pictures
// costs the time of a budget's worth of them, not of all of them. With plan,
// what each picture gets is decided from the pictures' headers before any is
// decoded; without, as each is read.
class MNPictureBudget
{
public:
    MNPictureBudget();

    // A picture of the file by its key (any number that tells it from the
    // others), its hex-encoded data and its format, in the order they will be
    // read.
    struct Entry
    {
        quint64 key = 0;
        QString hex;
        QString format;
    };
    // Reads each picture's header and decides, in order, which are decoded
    // whole, which are read scaled down and which are shown as a tile; then
    // decodes those, a few at a time.
    void plan(const QList<Entry> &pictures);

    // The picture of hex-encoded `hex`; null when there is none. A key given
    // to plan takes the decision made there.
    MNPixmap read(const QString &hex, const QString &format, const QString &name,
                  quint64 key = 0);
    // Pictures that could not be decoded in full.
    int dropped() const { return m_dropped; }
    // Pictures read whole leave their bytes for the next plan write.
    void setRemembersPlanPictures(bool remembers) { m_remembersPlanPictures = remembers; }

    // The longest side of the stand-in shown for a picture past the budget.
    static constexpr int StandInSide = 1024;
    // The longest side of the plain tile shown for a picture without a
    // scaled stand-in.
    static constexpr int TileSide = 16;

private:
    // Pictures of at least this many pixels are decoded ahead, a few at once.
    static constexpr qint64 AheadPixels = qint64(1) << 20;
    // As many smaller ones as this are decoded ahead too, shared out.
    static constexpr qsizetype ManySmallPictures = 32;
    enum Use { Whole, Reduced, Tile, Unreadable };
    struct Decision
    {
        Use use = Unreadable;
        QSize size;
        QByteArray bytes;
        // Decoded ahead, when planned.
        QImage image;
        bool decoded = false;
    };
    // What the picture gets, taken from what is left of the budget.
    Decision decide(QByteArray bytes, const QString &format);
    // The picture as the decision says: whole, scaled down or null.
    static QImage decode(const Decision &decision, const QString &format);
    MNPixmap standIn(Decision &decision, const QString &format, const QString &name);
    QPixmap standInTile(const QSize &size);

    // Bytes of decoded memory left.
    qint64 m_budget;
    // Pixels that may still be decoded, whole or to be scaled down: reading
    // a picture takes time in proportion to the pixels decoded.
    qint64 m_pixels;
    QHash<quint64, Decision> m_plan;
    QHash<quint64, QPixmap> m_standInTiles;
    int m_dropped = 0;
    bool m_remembersPlanPictures = false;
};
