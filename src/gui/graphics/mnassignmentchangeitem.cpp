/*
 * The constructor works out the whole path at once: a curve between two seats, or a straight line
 * of kReach for a single one, then the two barbs at the tip. Angles count clockwise from straight
 * up, and along turns an angle and a length into a point.
 */
#include "mnassignmentchangeitem.h"

#include "mngraphicsscene.h"
#include "mnseatgraphicsitem.h"
#include "mntable.h"

#include <QPainterPath>
#include <QPen>

#include <cmath>

namespace {

// Plan trigonometry takes pi as 3.142.
constexpr double kPi = 3.142;
// Half the opening of the arrow head: pi / 6.
constexpr double kHalfHead = 0.5236666666666666;

// Where the seat faces out from its table, in radians: 0 up the screen,
// growing clockwise.
double outwardAngle(QGraphicsItem *seat)
{
    auto *seatItem = dynamic_cast<MNSeatGraphicsItem *>(seat);
    if (!seatItem)
        return 0.0;
    const int tableAngle = seatItem->table() ? seatItem->table()->angle() : 0;
    // A table turned by 90 degrees with a seat at 90 gives 3.142, facing down the screen.
    return (tableAngle + seatItem->seatAngle()) * kPi / 180.0;
}

QPointF along(const QPointF &from, double angle, double length)
{
    // Scene y grows downwards, hence the minus: angle 0 and length 150 give a point 150 above the
    // start.
    return from + QPointF(length * std::sin(angle), -length * std::cos(angle));
}

} // namespace

MNAssignmentChangeItem::MNAssignmentChangeItem(QGraphicsItem *fromSeat, QGraphicsItem *toSeat)
{
    setZValue(kZ);
    QColor colour(Qt::darkGreen);
    colour.setAlpha(128);
    setPen(QPen(QBrush(colour), 5.0, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));

    auto centre = [this](QGraphicsItem *seat) {
        return mapFromItem(seat, seat->boundingRect().center());
    };
    QPainterPath path;
    QPointF end;
    double headAngle = 0.0;
    if (fromSeat && toSeat) {
        const double from = outwardAngle(fromSeat);
        const double to = outwardAngle(toSeat);
        const QPointF start = centre(fromSeat);
        end = centre(toSeat);
        path.moveTo(start);
        // The control points lie straight out from each seat, so the curve leaves and arrives
        // along the seats' facing.
        path.cubicTo(along(start, from, kReach), along(end, to, kReach), end);
        // The barbs run back from the tip on the outward side, so the head points into the seat.
        headAngle = to;
    } else if (fromSeat) {
        const double from = outwardAngle(fromSeat);
        const QPointF start = centre(fromSeat);
        end = along(start, from, kReach);
        path.moveTo(start);
        path.lineTo(end);
        // The head points away from the seat that was left.
        headAngle = from + kPi;
    } else if (toSeat) {
        const double to = outwardAngle(toSeat);
        end = centre(toSeat);
        path.moveTo(along(end, to, kReach));
        path.lineTo(end);
        headAngle = to;
    } else {
        return;
    }
    path.lineTo(along(end, headAngle + kHalfHead, kBarb));
    path.moveTo(end);
    path.lineTo(along(end, headAngle - kHalfHead, kBarb));
    setPath(path);
}
