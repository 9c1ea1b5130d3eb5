#include "mnpixmap.h"

#include "mnfiles.h"
#include "mntexthelpers.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSize>
#include <QUrl>

namespace {

// Large opaque pictures are kept as JPEG to keep plan files small; anything
// with transparency, or small enough, stays lossless.
QString chooseFormat(const QPixmap &pixmap, const QString &format)
{
    if (!format.isEmpty())
        return format;
    // One side over 256 is enough: an opaque 300 x 20 picture becomes JPG, while 256 x 256 stays
    // PNG.
    if (!pixmap.hasAlphaChannel() && (pixmap.width() > 256 || pixmap.height() > 256))
        return QStringLiteral("JPG");
    return QStringLiteral("PNG");
}

} // namespace

MNPictureSource::MNPictureSource(const QPixmap &standIn, const QByteArray &bytes,
                                 const QString &format, const QSize &size)
    : m_bytes(bytes),
      m_format(format),
      m_key(standIn.isNull() ? 0 : standIn.cacheKey()),
      m_width(size.width()),
      m_height(size.height())
{
}

bool MNPictureSource::standsFor(const QPixmap &picture) const
{
    return m_key != 0 && !m_bytes.isEmpty() && picture.cacheKey() == m_key;
}

bool MNPictureSource::operator==(const MNPictureSource &other) const
{
    // The byte comparison comes last, as it is the only one that may run through a large block.
    return m_key == other.m_key && m_format == other.m_format && size() == other.size()
            && m_bytes == other.m_bytes;
}

MNPixmap::MNPixmap() = default;

MNPixmap::MNPixmap(const QPixmap &pixmap, const QString &name, const QString &format)
    : QPixmap(pixmap), m_name(name), m_format(chooseFormat(pixmap, format))
{
}

MNPixmap::MNPixmap(const MNPixmap &other) = default;
MNPixmap::MNPixmap(MNPixmap &&other) noexcept = default;
MNPixmap &MNPixmap::operator=(const MNPixmap &other) = default;
MNPixmap &MNPixmap::operator=(MNPixmap &&other) noexcept = default;
MNPixmap::~MNPixmap() = default;

QString MNPixmap::name(int maxLength) const
{
    // A negative maxLength means no limit; 0 is still passed on as a length.
    return maxLength >= 0 ? elideText(m_name, maxLength) : m_name;
}

// The returned picture belongs to the store in both cases, so the caller must not delete it.
MNPixmap *MNPixmap::storeOnce(QList<MNPixmap *> &store) const
{
    if (MNPixmap *stored = findIdenticalPixmap(*this, store, keptSource()))
        return stored;
    auto *copy = new MNPixmap(*this);
    store.append(copy);
    return copy;
}

size_t MNPixmap::contentHash() const
{
    // Key 0 means nothing is hashed yet. A null picture also has key 0, so it is hashed on each
    // call, which costs nothing as the hash is then simply 0.
    if (m_hashedKey == 0 || m_hashedKey != cacheKey()) {
        m_hash = pixmapContentHash(*this);
        m_hashedKey = cacheKey();
    }
    return m_hash;
}

void MNPixmap::keepSource(const QByteArray &bytes, const QString &format, const QSize &size)
{
    // The key is taken from the pixels as they are now, so any change to the picture has to come
    // before this call; a later one cuts the tie to the bytes.
    m_source = MNPictureSource(*this, bytes, format, size);
}

const MNPictureSource *MNPixmap::keptSource() const
{
    return m_source.standsFor(*this) ? &m_source : nullptr;
}

double MNPixmap::aspectRatio() const
{
    // A stand-in's own shape is only near the picture's.
    if (const MNPictureSource *source = keptSource()) {
        const QSize size = source->size();
        return size.isValid() && !size.isEmpty() ? double(size.width()) / size.height() : 0.0;
    }
    return pixmapAspectRatio(*this);
}

size_t pixmapContentHash(const QPixmap &pixmap)
{
    if (pixmap.isNull())
        return 0;
    // One pixel form, so that pictures of equal pixels held in different
    // forms hash alike; line padding is left out. An opaque 32-bit picture
    // (0xffRRGGBB) is in that form already and is not copied.
    QImage image = pixmap.toImage();
    if (image.format() != QImage::Format_ARGB32 && image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_ARGB32);
    // The size goes in first, so that 2 x 8 and 4 x 4 pictures with the same run of pixels start
    // from different seeds. Each line's hash then seeds the next, which makes the order of lines
    // count.
    size_t hash = qHashMulti(0, image.width(), image.height());
    const qsizetype lineBytes = qsizetype(image.width()) * 4;
    for (int y = 0; y < image.height(); ++y)
        hash = qHashBits(image.constScanLine(y), size_t(lineBytes), hash);
    return hash;
}

MNPixmap pixmapFromImage(QImage image, const QString &name, const QString &format)
{
    return MNPixmap(QPixmap::fromImage(std::move(image)), name, format);
}

bool keepsSource(const MNPixmap &stored, const MNPictureSource *source)
{
    if (!source)
        return true;
    const MNPictureSource *own = stored.keptSource();
    // Only the bytes decide; format and size, which operator== also compares, are left out here.
    return own && own->bytes() == source->bytes();
}

bool pixmapsMatch(const MNPixmap &a, const MNPixmap &b, bool compareNames)
{
    if (a.width() != b.width() || a.height() != b.height())
        return false;
    if (compareNames && a.name() != b.name())
        return false;
    // Copies share their pixels: no need to convert and compare them.
    return a.cacheKey() == b.cacheKey() || a.toImage() == b.toImage();
}

bool samePixmap(const MNPixmap *a, const MNPixmap *b, bool compareNames)
{
    // Two null pointers count as the same and give true; false for null applies when just one of
    // them is.
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    return pixmapsMatch(*a, *b, compareNames);
}

double pixmapAspectRatio(const QPixmap &pixmap)
{
    if (pixmap.isNull() || pixmap.width() <= 0 || pixmap.height() <= 0)
        return 1.0;
    return double(pixmap.width()) / double(pixmap.height());
}

MNPixmap roundPixmap(const QPixmap &pixmap, const QSize &size)
{
    const int w = size.width();
    const int h = size.height();
    if (w <= 0 || h <= 0)
        return MNPixmap();

    QPixmap round(w, h);
    // A new QPixmap has undefined contents, so it is cleared first. A null source leaves it wholly
    // transparent at the asked size.
    round.fill(Qt::transparent);
    if (!pixmap.isNull()) {
        // Scaled to cover the target: 200 x 100 into 50 x 50 becomes 100 x 50. The brush starts at
        // the top left corner, so what is cut off lies at the right or bottom.
        const QPixmap cover =
                pixmap.scaled(w, h, Qt::KeepAspectRatioByExpanding, Qt::FastTransformation);
        QPainter painter(&round);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QBrush(cover));
        // For 100 x 60 the circle is 100 wide and starts at y = -20, so 20 pixels are clipped at
        // the top and at the bottom.
        if (h < w)
            painter.drawEllipse(0, -(w - h) / 2, w, w);
        else if (w < h)
            painter.drawEllipse(-(h - w) / 2, 0, h, h);
        else
            painter.drawEllipse(0, 0, w, h);
    }
    return MNPixmap(round, QString(), QString());
}

MNPixmap scaledPixmap(const QPixmap &pixmap, int n)
{
    if (pixmap.isNull() || n <= 0)
        return MNPixmap();
    return MNPixmap(pixmap.scaled(n, n, Qt::KeepAspectRatio, Qt::FastTransformation), QString(),
                    QString());
}

QString imageNameFromLocation(const QString &location, int maxLength)
{
    const QUrl url(location, QUrl::TolerantMode);
    // Only the path counts, so a query is left out, and baseName() stops at the first dot:
    // "a.b.png" gives "a".
    QString name = QFileInfo(url.path(QUrl::FullyDecoded)).baseName();
    if (name.isEmpty()) {
        static const QRegularExpression scheme(QStringLiteral("^(http|https)://"));
        static const QRegularExpression finalSlash(QStringLiteral("/$"));
        name = location;
        name.remove(scheme);
        name.remove(finalSlash);
    }
    return maxLength >= 0 ? elideText(name, maxLength) : name;
}
