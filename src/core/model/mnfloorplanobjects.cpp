/*
 * Builds the floor plan's drawing objects and works out the sizes and names that are not simply
 * stored. Identity, notes, position, stacking value and angle go to the MNGraphicalObject base,
 * and each class keeps the rest. Heights are derived on each call, so a changed width, kind or
 * picture shows at once.
 */
#include "mnfloorplanobjects.h"

#include "mnpixmap.h"

MNShape::MNShape(const QString &id, int shape, const QString &text, const QPointF &position,
                 double z, const QString &notes, double width, double height, int angle,
                 const QFont &font, const QColor &fontColour, const MNGradient &insideFill,
                 const QColor &outsideColour)
    : MNGraphicalObject(id, notes, position, z, angle),
      m_shape(shape),
      m_text(text),
      m_width(width),
      m_height(height),
      m_font(font),
      m_fontColour(fontColour),
      m_insideFill(insideFill),
      m_outsideColour(outsideColour)
{
}

MNShape::~MNShape() = default;

double MNShape::sizeDown() const
{
    // The stored height is left alone for squares and circles, so it counts again once setShape
    // makes the object a rectangle or ellipse.
    switch (m_shape) {
    case Square:
    case Circle:
        return m_width;
    case Rectangle:
    case Ellipse:
        return m_height;
    default:
        return 0.0;
    }
}

MNText::MNText(const QString &id, const QString &text, const QPointF &position, double z, int angle,
               const QFont &font, const QColor &colour)
    : MNGraphicalObject(id, QString(), position, z, angle),
      m_text(text),
      m_font(font),
      m_colour(colour)
{
}

MNText::~MNText() = default;

MNFloorPlanImage::MNFloorPlanImage(const QString &id, MNPixmap *picture, const QPointF &position,
                                   double z, const QString &notes, bool constrained, double width,
                                   double height, int angle)
    : MNGraphicalObject(id, notes, position, z, angle),
      m_constrained(constrained),
      m_width(width),
      m_height(height),
      m_picture(picture)
{
}

MNFloorPlanImage::~MNFloorPlanImage() = default;

QString MNFloorPlanImage::name() const
{
    return m_picture ? m_picture->name() : QString();
}

double MNFloorPlanImage::sizeDown() const
{
    // A picture of unknown shape (one that could not be read) keeps the
    // height given.
    const double ratio = m_picture ? m_picture->aspectRatio() : 1.0;
    // Also keeps a ratio of 0 from reaching the division below.
    if (!m_constrained || ratio <= 0.0)
        return m_height;
    // Width 6 at a ratio of 1.5 gives a height of 4; without a picture the ratio is 1, so the
    // height equals the width.
    return m_width / ratio;
}

MNWall::MNWall(const QString &id, const QPointF &position, const QList<QPointF> &points,
               double thickness, const QColor &colour, double z)
    : MNGraphicalObject(id, QString(), position, z, 0), m_thickness(thickness), m_colour(colour)
{
    m_points.reserve(points.size());
    // Points (2, 3) and (5, 3) become (0, 0) and (3, 0). An empty list never enters the loop, so
    // first() is not called on it. The position is stored as given, not taken from the points.
    for (const QPointF &point : points)
        m_points.append(point - points.first());
}

MNWall::~MNWall() = default;

MNColourKey::MNColourKey(const QString &id, const QPointF &position, double z)
    : MNGraphicalObject(id, QString(), position, z, 0)
{
}

MNColourKey::~MNColourKey() = default;

QString MNColourKey::name() const
{
    return QStringLiteral("Colour key");
}
