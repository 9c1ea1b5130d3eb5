// The drawing objects of the floor plan: shapes, free texts, pictures, walls
// and the colour key. They hold data only; the floor-plan scene draws them.
#pragma once

#include "mngradient.h"
#include "mngraphicalobject.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>

class MNPixmap;

// A plain figure with a text in it, drawn centred on its position; sizes in
// metres.
class MNShape : public MNGraphicalObject
{
public:
    enum Kind { Square = 0, Rectangle = 1, Circle = 2, Ellipse = 3 };

    MNShape(const QString &id, int shape, const QString &text, const QPointF &position, double z,
            const QString &notes, double width, double height, int angle, const QFont &font,
            const QColor &fontColour, const MNGradient &insideFill, const QColor &outsideColour);
    ~MNShape() override;

    QString name() const override { return m_text; }
    int shape() const { return m_shape; }
    QFont font() const { return m_font; }
    QColor fontColour() const { return m_fontColour; }
    MNGradient insideGradient() const { return m_insideFill; }
    QColor outsideColour() const { return m_outsideColour; }
    double sizeAcross() const { return m_width; }
    // Squares and circles are as high as they are wide; 0 for an unknown kind.
    double sizeDown() const;

    void setShape(int shape) { m_shape = shape; }
    void setName(const QString &text) { m_text = text; }
    void setFont(const QFont &font) { m_font = font; }
    void setFontColour(const QColor &colour) { m_fontColour = colour; }
    void setInsideGradient(const MNGradient &fill) { m_insideFill = fill; }
    void setOutsideColour(const QColor &colour) { m_outsideColour = colour; }
    void setSizeAcross(double width) { m_width = width; }
    void setSizeDown(double height) { m_height = height; }

private:
    int m_shape;
    QString m_text;
    double m_width;
    double m_height;
    QFont m_font;
    QColor m_fontColour;
    MNGradient m_insideFill;
    QColor m_outsideColour;
};

// A free text on the floor plan; it has no notes.
class MNText : public MNGraphicalObject
{
public:
    MNText(const QString &id, const QString &text, const QPointF &position, double z, int angle,
           const QFont &font, const QColor &colour);
    ~MNText() override;

    QString name() const override { return m_text; }
    QFont font() const { return m_font; }
    QColor colour() const { return m_colour; }
    void setName(const QString &text) { m_text = text; }
    void setFont(const QFont &font) { m_font = font; }
    void setColour(const QColor &colour) { m_colour = colour; }

private:
    QString m_text;
    QFont m_font;
    QColor m_colour;
};

// A picture on the floor plan. The picture belongs to the document's store of
// floor-plan pictures and may be shared or null; the object never deletes it.
class MNFloorPlanImage : public MNGraphicalObject
{
public:
    MNFloorPlanImage(const QString &id, MNPixmap *picture, const QPointF &position, double z,
                     const QString &notes, bool constrained, double width, double height,
                     int angle);
    ~MNFloorPlanImage() override;

    // The picture's full name; empty without a picture.
    QString name() const override;
    MNPixmap *pixmap() const { return m_picture; }
    bool isConstrained() const { return m_constrained; }
    double sizeAcross() const { return m_width; }
    // When constrained, the height that keeps the picture's aspect ratio
    // (the one a stand-in stands for; the height given when that is unknown).
    double sizeDown() const;

    void setImage(MNPixmap *picture) { m_picture = picture; }
    void setConstrained(bool constrained) { m_constrained = constrained; }
    void setSizeAcross(double width) { m_width = width; }
    void setSizeDown(double height) { m_height = height; }

private:
    bool m_constrained;
    double m_width;
    double m_height;
    MNPixmap *m_picture;
};

// A wall drawn as a polyline. Its points are in metres relative to the first,
// which is therefore always (0, 0).
class MNWall : public MNGraphicalObject
{
public:
    MNWall(const QString &id, const QPointF &position, const QList<QPointF> &points,
           double thickness, const QColor &colour, double z);
    ~MNWall() override;

    QString name() const override { return QString(); }
    QList<QPointF> points() const { return m_points; }
    double thickness() const { return m_thickness; }
    QColor colour() const { return m_colour; }

private:
    QList<QPointF> m_points;
    double m_thickness;
    QColor m_colour;
};

// The legend of the visualisation colours on the floor plan or table plan.
class MNColourKey : public MNGraphicalObject
{
public:
    MNColourKey(const QString &id, const QPointF &position, double z);
    ~MNColourKey() override;

    QString name() const override;
};
