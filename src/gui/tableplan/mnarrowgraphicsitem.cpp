/*
 * Draws a solid arrow turned about its own centre and works out the angle from one point to
 * another. The label is not painted here, but its width and one line's height count in the
 * bounding box.
 */
#include "mnarrowgraphicsitem.h"

#include "mnkorvelgraphicsscene.h"

#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QPainter>

#include <cmath>

MNArrowGraphicsItem::MNArrowGraphicsItem(QGraphicsScene *scene)
{
    // The tip is at the top and the origin in the middle of the 60 by 60 shape, so turning keeps
    // it in place.
    m_outline << QPointF(0, -30) << QPointF(30, 0) << QPointF(15, 0) << QPointF(15, 30)
              << QPointF(-15, 30) << QPointF(-15, 0) << QPointF(-30, 0);
    if (scene)
        scene->addItem(this);
}

void MNArrowGraphicsItem::setAngle(int angle)
{
    if (angle == m_angle)
        return;
    prepareGeometryChange();
    m_angle = angle;
}

void MNArrowGraphicsItem::setLabel(const QString &label)
{
    if (label == m_label)
        return;
    // Must come before the new label, while boundingRect() still gives the old size.
    prepareGeometryChange();
    m_label = label;
}

QRectF MNArrowGraphicsItem::boundingRect() const
{
    QRectF r = m_outline.boundingRect();
    auto *korvel = dynamic_cast<MNKorvelGraphicsScene *>(scene());
    const QFontMetricsF metrics(korvel ? korvel->arrowLabelFont() : QFont());
    r.setBottom(r.bottom() + metrics.height());
    const double advance = metrics.horizontalAdvance(m_label);
    if (advance > r.width()) {
        // A label 100 wide adds 20 on each side of the 60 wide outline.
        const double grow = (advance - r.width()) / 2.0;
        r.adjust(-grow, 0, grow, 0);
    }
    return r;
}

void MNArrowGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    painter->rotate(m_angle);
    painter->setBrush(QBrush(Qt::black, Qt::SolidPattern));
    painter->drawPolygon(m_outline, Qt::OddEvenFill);
    painter->restore();
}

int MNArrowGraphicsItem::angleTowards(const QPointF &current, const QPointF &target)
{
    // 3.142 keeps the directions the plans were made with.
    const double degrees =
            std::atan2(current.x() - target.x(), target.y() - current.y()) * 180.0 / 3.142;
    // Straight right atan2 gives about -90, and 180 more makes 90.
    return int(std::round(degrees)) + 180;
}
