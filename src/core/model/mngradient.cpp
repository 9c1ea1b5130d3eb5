/*
 * Describes how a plan element is filled and turns that description into a QBrush. The constructor
 * used sets the kind, and validity, equality, average colour and brush each branch on it.
 * Gradients run between opposite points of the rectangle passed to brush(), while textures are
 * scaled to plan units and ignore that rectangle. A mirrored texture is drawn once into a cached
 * tile of double size, which copies of the object take along.
 */
#include "mngradient.h"

#include <QBrush>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPoint>
#include <QRectF>
#include <QTransform>

#include <cmath>

namespace {

// Plan units per metre.
constexpr double kPlanUnitsPerMetre = 167.0;

// The nearest whole pixel, halves away from zero.
int nearestPixel(qreal value)
{
    return int(std::lround(value));
}

} // namespace

MNGradient::MNGradient() = default;

MNGradient::MNGradient(const QColor &colour) : m_colour1(colour), m_colour2(colour), m_kind(Solid)
{
}

// Two equal colours make a Solid fill. The direction is stored even then, but comparison and
// brush() leave it out for that kind.
MNGradient::MNGradient(const QColor &colour1, const QColor &colour2, int direction)
    : m_colour1(colour1),
      m_colour2(colour2),
      m_direction(direction),
      m_kind(colour1 != colour2 ? Gradient : Solid)
{
}

MNGradient::MNGradient(const MNPixmap &texture, double tileSize, bool mirrorAlternateTiles)
    : m_texture(texture),
      m_tileSize(tileSize),
      m_mirrorAlternateTiles(mirrorAlternateTiles),
      m_kind(Texture)
{
}

MNGradient::MNGradient(const MNGradient &other) = default;
MNGradient &MNGradient::operator=(const MNGradient &other) = default;
MNGradient::~MNGradient() = default;

bool MNGradient::isValid() const
{
    switch (m_kind) {
    case Solid:
        return m_colour2.isValid();
    case Gradient:
        return m_colour1.isValid() && m_colour2.isValid();
    case Texture:
        return !m_texture.isNull();
    default:
        return false;
    }
}

bool MNGradient::operator==(const MNGradient &other) const
{
    if (m_kind != other.m_kind)
        return false;
    switch (m_kind) {
    case Solid:
        return m_colour1 == other.m_colour1;
    case Gradient:
        return m_colour1 == other.m_colour1 && m_colour2 == other.m_colour2
                && m_direction == other.m_direction;
    case Texture:
        return qFuzzyCompare(m_tileSize, other.m_tileSize)
                && m_mirrorAlternateTiles == other.m_mirrorAlternateTiles
                && m_texture.toImage() == other.m_texture.toImage();
    default:
        return true;
    }
}

QColor MNGradient::averageColour() const
{
    if (m_kind == Gradient) {
        if (!m_colour1.isValid())
            return QColor();
        // Integer division drops halves: red 10 and 21 give 15. If only the second colour is
        // invalid, the first is returned unmixed.
        if (m_colour2.isValid()) {
            return QColor((m_colour1.red() + m_colour2.red()) / 2,
                          (m_colour1.green() + m_colour2.green()) / 2,
                          (m_colour1.blue() + m_colour2.blue()) / 2,
                          (m_colour1.alpha() + m_colour2.alpha()) / 2);
        }
    }
    return m_colour1;
}

double MNGradient::tileHeight() const
{
    // The picture keeps its proportions: 200 by 100 pixels at a tile size of 3 metres gives 1.5.
    // The width test also rules out a division by zero.
    if (m_tileSize > 0 && m_texture.width() > 0)
        return m_texture.height() * m_tileSize / m_texture.width();
    return 1.0;
}

void MNGradient::rotateDirection(double angle)
{
    if (!std::isfinite(angle))
        return;
    // Reduce the steps before converting, so huge angles cannot overflow.
    const int steps = int(std::fmod(std::round(angle / 45.0), 8.0));
    // Both terms lie within -7 to 7 here, so the sum cannot overflow, but it can be negative.
    // Direction 1 turned by -90 degrees has steps -2, giving -1, which the loop lifts to 7.
    int direction = (m_direction % 8 + steps) % 8;
    while (direction < 0)
        direction += 8;
    m_direction = direction;
}

QPoint MNGradient::gradientStartPoint(int direction, int x, int y, int w, int h)
{
    // Directions step clockwise in eighths from the top centre, so adding 4 gives the point
    // opposite. For a rectangle at (10, 20) of 100 by 50, direction 2 gives (110, 45).
    switch (direction) {
    case 1:
        return QPoint(x + w, y);
    case 2:
        return QPoint(x + w, y + h / 2);
    case 3:
        return QPoint(x + w, y + h);
    case 4:
        return QPoint(x + w / 2, y + h);
    case 5:
        return QPoint(x, y + h);
    case 6:
        return QPoint(x, y + h / 2);
    case 7:
        return QPoint(x, y);
    default:
        return QPoint(x + w / 2, y);
    }
}

const QPixmap &MNGradient::mirroredTile() const
{
    // Filled on first use and kept. Assignment replaces the cache together with the texture; code
    // that changes m_texture in place would have to reset it.
    if (m_mirroredTile.isNull()) {
        const int w = m_texture.width();
        const int h = m_texture.height();
        const QImage image = m_texture.toImage();
        QPixmap tile(2 * w, 2 * h);
        // A new QPixmap has undefined contents, which would show through a texture with
        // transparent parts.
        tile.fill(Qt::transparent);
        QPainter painter(&tile);
        painter.drawImage(0, 0, image);
        painter.drawImage(w, 0, image.mirrored(true, false));
        painter.drawImage(0, h, image.mirrored(false, true));
        painter.drawImage(w, h, image.mirrored(true, true));
        painter.end();
        m_mirroredTile = tile;
    }
    return m_mirroredTile;
}

QBrush MNGradient::brush(int x, int y, int w, int h) const
{
    if (m_kind == Gradient) {
        // Reduce first so a direction read from a file cannot overflow.
        const int opposite = (m_direction % 8 + 4) % 8;
        QLinearGradient gradient(gradientStartPoint(m_direction, x, y, w, h),
                                 gradientStartPoint(opposite, x, y, w, h));
        gradient.setColorAt(0, m_colour1);
        gradient.setColorAt(1, m_colour2);
        return QBrush(gradient);
    }
    if (m_kind == Texture) {
        const int tw = m_texture.width();
        const int th = m_texture.height();
        if (m_texture.isNull() || tw <= 0 || th <= 0)
            return QBrush(Qt::white);
        // A tile size that is not positive would give a brush that cannot be
        // inverted; paint such a texture one metre wide.
        const double tileSize = std::isfinite(m_tileSize) && m_tileSize > 0 ? m_tileSize : 1.0;
        QBrush brush;
        double scale = 0;
        if (m_mirrorAlternateTiles) {
            brush.setTexture(mirroredTile());
            // The doubled tile covers two copies each way, so both branches give the same scale: a
            // texture 334 pixels wide at 2 metres yields 1, as 2 metres are 334 plan units.
            scale = 2 * kPlanUnitsPerMetre * tileSize / (2 * tw);
        } else {
            brush.setTexture(m_texture);
            scale = kPlanUnitsPerMetre * tileSize / tw;
        }
        brush.setTransform(QTransform::fromScale(scale, scale));
        return brush;
    }
    return QBrush(m_colour1);
}

QBrush MNGradient::brush(const QRectF &rect) const
{
    return brush(nearestPixel(rect.x()), nearestPixel(rect.y()),
                 nearestPixel(rect.width()), nearestPixel(rect.height()));
}
