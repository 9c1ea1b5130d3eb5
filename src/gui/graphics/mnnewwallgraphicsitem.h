// The rubber band of a wall being drawn: the corners clicked so far, a loose
// end at the pointer and the length of the last segment beside it.
#pragma once

#include <QGraphicsPathItem>
#include <QList>
#include <QPointF>

class QGraphicsTextItem;

class MNNewWallGraphicsItem : public QGraphicsPathItem
{
public:
    // thickness in plan units; units is the length label's (0 metres, 1 feet).
    MNNewWallGraphicsItem(const QColor &colour, double thickness, bool restrictAngles, int units);
    ~MNNewWallGraphicsItem() override;

    // Shown from the next point or pointer move on.
    void setStyle(const QColor &colour, double thickness, bool restrictAngles, int units);
    // A point equal to the last corner, or clicked where the last corner
    // was clicked, is ignored.
    void addPoint(const QPointF &scenePos);
    void setLooseEnd(const QPointF &scenePos);

    QColor colour() const;
    double thickness(int unit) const;
    // The corners converted from plan units into unit.
    QList<QPointF> points(int unit) const;
    // Null before the pointer first moved.
    QGraphicsTextItem *lengthLabel() const { return m_lengthLabel; }

    // The point where a click at scenePos puts the next corner: on the
    // horizontal or vertical through the last corner when angles are
    // restricted, then on the snap grid.
    QPointF constrained(const QPointF &scenePos) const;

private:
    void setPenStyle(const QColor &colour, double thickness);
    void rebuild();

    QList<QPointF> m_points;
    // Where the last corner was clicked, before it was constrained.
    QPointF m_lastClick;
    QPointF m_looseEnd;
    bool m_restrictAngles;
    int m_units;
    QGraphicsTextItem *m_lengthLabel = nullptr;
    bool m_hasLooseEnd = false;
};
