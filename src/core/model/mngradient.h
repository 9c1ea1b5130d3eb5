// The fill of tables, shapes, the room and other plan elements: a solid
// colour, a two-colour gradient in one of eight directions, a repeated
// texture picture, or the default (no fill of its own).
#pragma once

#include "mnpixmap.h"

#include <QColor>
#include <QPixmap>

class QBrush;
class QPoint;
class QRectF;

class MNGradient
{
public:
    enum Kind { Solid = 0, Gradient = 1, Texture = 2, Default = 3 };

    MNGradient();
    explicit MNGradient(const QColor &colour);
    MNGradient(const QColor &colour1, const QColor &colour2, int direction);
    MNGradient(const MNPixmap &texture, double tileSize, bool mirrorAlternateTiles);
    MNGradient(const MNGradient &other);
    MNGradient &operator=(const MNGradient &other);
    virtual ~MNGradient();

    int kind() const { return m_kind; }
    QColor colour1() const { return m_colour1; }
    QColor colour2() const { return m_colour2; }
    int direction() const { return m_direction; }
    double tileSize() const { return m_tileSize; }
    bool mirrorAlternateTiles() const { return m_mirrorAlternateTiles; }
    MNPixmap texture() const { return m_texture; }

    bool isValid() const;
    bool operator==(const MNGradient &other) const;
    bool operator!=(const MNGradient &other) const { return !(*this == other); }

    QColor averageColour() const;
    // Height in metres covered by one copy of the texture.
    double tileHeight() const;
    // Keeps the direction in step with an element turned by angle degrees.
    void rotateDirection(double angle);

    QBrush brush(int x, int y, int w, int h) const;
    QBrush brush(const QRectF &rect) const;

    // Where a gradient of the direction starts in the rectangle; 0 (top
    // centre) for values outside 0..7.
    static QPoint gradientStartPoint(int direction, int x, int y, int w, int h);

private:
    const QPixmap &mirroredTile() const;

    QColor m_colour1;
    QColor m_colour2;
    int m_direction = 0;
    MNPixmap m_texture;
    double m_tileSize = 1.0;
    bool m_mirrorAlternateTiles = false;
    mutable QPixmap m_mirroredTile;
    int m_kind = Default;
};
