/*
 * Paints an arrowhead as a child of a seat item, so it moves with the seat and uses the seat's
 * coordinates. The arrow is built at the bottom edge of the seat's rectangle, then shifted or
 * turned according to the scene's seat display. Without a seat or a scene nothing is painted.
 */
#include "mnmarkergraphicsitem.h"

#include "mndocument.h"
#include "mngraphicsscene.h"
#include "mnseatgraphicsitem.h"
#include "mntable.h"

#include <QPainter>

MNMarkerGraphicsItem::MNMarkerGraphicsItem(MNSeatGraphicsItem *seat)
    : QGraphicsItem(seat), m_seat(seat)
{
    setFlags(flags() | ItemUsesExtendedStyleOption);
    if (seat)
        setZValue(seat->zValue() + double(0.0005f));
}

// The sum is not reduced to a full circle: 270 plus 180 gives 450, which the painter turns just
// like 90.
int MNMarkerGraphicsItem::markerAngle() const
{
    if (!m_seat)
        return 0;
    const MNTable *table = m_seat->table();
    return m_seat->seatAngle() + (table ? table->angle() : 0);
}

// The margin of one chair size on each side makes room for the arrow, which paint() moves out of
// the seat's own rectangle.
QRectF MNMarkerGraphicsItem::boundingRect() const
{
    if (!m_seat)
        return QRectF();
    const double c = m_seat->document() ? m_seat->document()->chairSize(2) : 0.0;
    return m_seat->boundingRect().adjusted(-c, -c, c, c);
}

void MNMarkerGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
                                 QWidget *widget)
{
    Q_UNUSED(option)
    Q_UNUSED(widget)
    MNGraphicsScene *scene = m_seat ? m_seat->graphicsScene() : nullptr;
    if (!scene)
        return;
    painter->save();
    const QRectF b = m_seat->boundingRect();
    const double cx = b.center().x();
    const double cy = b.center().y();
    const double a = m_seat->document() ? m_seat->document()->chairSize(2) : 0.0;
    const double d = a / 2.0;
    // The tip is at the middle of the bottom edge, with the base above it. With a = 40 the arrow
    // is 40 wide and 20 high.
    const QPolygonF arrow({ QPointF(cx - d, b.bottom() - d), QPointF(cx, b.bottom()),
                            QPointF(cx + d, b.bottom() - d) });
    switch (scene->seatDisplay()) {
    case MNSeatDisplay::CircularName:
    case MNSeatDisplay::Circular:
    case MNSeatDisplay::NameOnly:
        // Painter transforms act on the shape in the reverse order of the calls: the arrow is
        // first shifted up by a, then turned by the marker angle. Swapping the calls would move it
        // along the unturned axes instead.
        painter->translate(-cx, -cy);
        painter->rotate(markerAngle());
        painter->translate(cx, cy - a);
        break;
    case MNSeatDisplay::None:
        painter->translate(-cx, -cy);
        painter->rotate(markerAngle());
        painter->translate(cx, cy);
        break;
    // These displays use a fixed quarter turn and ignore markerAngle().
    case MNSeatDisplay::NameOnlyRadial:
    case MNSeatDisplay::NameOnlyBanquet:
        painter->translate(-cx, -cy);
        painter->rotate(90.0);
        painter->translate(cx, cy + 0.8 * a);
        break;
    case MNSeatDisplay::Rectangular:
        painter->translate(0.0, -0.5 * a);
        break;
    case MNSeatDisplay::RectangularName:
    case MNSeatDisplay::ChairName:
        painter->translate(0.0, -0.1 * a);
        break;
    // The remaining displays keep the arrow upright and only lift it; with a = 40 it goes up by
    // 28.
    default:
        painter->translate(0.0, -0.7 * a);
        break;
    }
    const QColor colour = scene->selectedColour();
    // A pen of width 0 is cosmetic: one pixel wide at any zoom.
    painter->setPen(QPen(QBrush(colour), 0.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(colour);
    painter->drawPolygon(arrow, Qt::OddEvenFill);
    painter->restore();
}
