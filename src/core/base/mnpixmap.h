// A picture with the name it is shown under and the image format it is
// stored in (guest pictures, floor-plan pictures, textures, stationery).
#pragma once

#include <QByteArray>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>

class QImage;

// The encoded bytes a picture was read from when only a stand-in of it is
// shown (too large for the plan's picture budget, or not decodable here):
// saving writes them back in place of the stand-in. They belong to the
// stand-in they were kept with; once its pixels change they are no longer
// the picture's.
class MNPictureSource
{
public:
    MNPictureSource() = default;
    // format is the format the bytes were read as; size the picture's own,
    // invalid when not known.
    MNPictureSource(const QPixmap &standIn, const QByteArray &bytes, const QString &format,
                    const QSize &size);

    // True when picture is still the stand-in these bytes were kept with.
    bool standsFor(const QPixmap &picture) const;
    const QByteArray &bytes() const { return m_bytes; }
    const QString &format() const { return m_format; }
    QSize size() const { return QSize(m_width, m_height); }
    bool operator==(const MNPictureSource &other) const;
    bool operator!=(const MNPictureSource &other) const { return !(*this == other); }

private:
    QByteArray m_bytes;
    QString m_format;
    qint64 m_key = 0;
    int m_width = -1;
    int m_height = -1;
};

class MNPixmap : public QPixmap
{
public:
    MNPixmap();
    // An empty format is chosen from the picture: "JPG" for a large opaque
    // picture, "PNG" otherwise.
    MNPixmap(const QPixmap &pixmap, const QString &name, const QString &format);
    MNPixmap(const MNPixmap &other);
    MNPixmap(MNPixmap &&other) noexcept;
    MNPixmap &operator=(const MNPixmap &other);
    MNPixmap &operator=(MNPixmap &&other) noexcept;
    ~MNPixmap() override;

    // The name, shortened to maxLength characters when maxLength >= 0.
    QString name(int maxLength = -1) const;
    QString format() const { return m_format; }

    // The picture of the store with the same size and pixels, or a copy of
    // this one appended to the store (which owns it).
    MNPixmap *storeOnce(QList<MNPixmap *> &store) const;

    // A hash of the size and pixels, kept until the pixels change, so that
    // finding a stored twin does not decode every stored picture again.
    size_t contentHash() const;

    // Makes this picture the stand-in of the encoded bytes it was read from,
    // a picture of that size (invalid when not known).
    void keepSource(const QByteArray &bytes, const QString &format, const QSize &size);
    // The bytes this stand-in was read from; null for a picture shown as
    // read, or once its pixels changed.
    const MNPictureSource *keptSource() const;
    // width / height of the picture, for a stand-in of the picture it stands
    // for: 0 when that is not known, else as pixmapAspectRatio.
    double aspectRatio() const;

private:
    QString m_name;
    QString m_format;
    mutable size_t m_hash = 0;
    mutable qint64 m_hashedKey = 0;
    MNPictureSource m_source;
};

// An image passed as a temporary (or moved in) becomes the pixmap in place,
// without a copy of its pixels.
MNPixmap pixmapFromImage(QImage image, const QString &name, const QString &format);
// A hash of the picture's size and pixels: equal pictures hash equal.
size_t pixmapContentHash(const QPixmap &pixmap);
// Whether a stored picture can stand for one that keeps source: one alike in
// pixels that keeps the same bytes (two stand-ins alike in pixels may stand
// for different pictures). Any can for a null source: a picture shown as
// read is the stand-in it looks like.
bool keepsSource(const MNPixmap &stored, const MNPictureSource *source);
// Same size (and name, when asked) and the same pixels.
bool pixmapsMatch(const MNPixmap &a, const MNPixmap &b, bool compareNames);
// The same object, or two pictures that match; false when either is null.
bool samePixmap(const MNPixmap *a, const MNPixmap *b, bool compareNames);
// width / height; 1.0 for a picture without a positive size.
double pixmapAspectRatio(const QPixmap &pixmap);
// The picture cut to a circle centred in size, whose diameter is the longer
// side; transparent outside it.
MNPixmap roundPixmap(const QPixmap &pixmap, const QSize &size);
// The picture scaled to fit an n x n square, keeping its aspect ratio.
MNPixmap scaledPixmap(const QPixmap &pixmap, int n);
// Name for a picture loaded from a file path or web address: the file's base
// name, or the address without scheme and final "/" when it names no file.
QString imageNameFromLocation(const QString &location, int maxLength = -1);
