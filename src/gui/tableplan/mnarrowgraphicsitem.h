// The arrow of the table plan that points from the shown table towards
// another one (or a fixed direction). It keeps the target table's name and
// leaves room for one line of it below the arrow.
#pragma once

#include <QAbstractGraphicsShapeItem>
#include <QPolygonF>
#include <QString>

class QGraphicsScene;

class MNArrowGraphicsItem : public QAbstractGraphicsShapeItem
{
public:
    // Adds itself to the scene.
    explicit MNArrowGraphicsItem(QGraphicsScene *scene);

    // Degrees clockwise, 0 pointing up.
    int angle() const { return m_angle; }
    void setAngle(int angle);
    QString label() const { return m_label; }
    void setLabel(const QString &label);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget = nullptr) override;

    // The angle of an arrow from current to target (plan units, y down),
    // rounded half away from zero: right 90, below 180, left 270, above 360.
    static int angleTowards(const QPointF &current, const QPointF &target);

private:
    int m_angle = 0;
    QString m_label;
    QPolygonF m_outline;
};
