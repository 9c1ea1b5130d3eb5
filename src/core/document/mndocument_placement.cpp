// Where new objects go on the floor plan, worked out from the plan alone so
// that it does not matter which pane is showing.
#include "mndocument.h"

#include "mnfloorplanobjects.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mntablegeometry.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QTransform>

namespace {

// Half the pen the floor plan draws a selection with: part of every item.
constexpr double kSelectionMargin = 3.5;

// A rectangle about the position turned as the floor plan turns the item:
// about the centre of its own rectangle.
QRectF turned(const QRectF &rect, const QPointF &about, int angle)
{
    if (angle % 360 == 0)
        return rect;
    QTransform turn;
    turn.translate(about.x(), about.y());
    turn.rotate(angle);
    turn.translate(-about.x(), -about.y());
    return turn.mapRect(rect);
}

QRectF centred(double width, double height)
{
    return QRectF(-width / 2.0, -height / 2.0, width, height)
            .adjusted(-kSelectionMargin, -kSelectionMargin, kSelectionMargin, kSelectionMargin);
}

} // namespace

QRectF MNDocument::floorPlanExtent(const MNGraphicalObject *object) const
{
    const double metre = convertLength(1.0, MNUnitMetres, MNUnitPlan);
    if (const auto *table = dynamic_cast<const MNTable *>(object)) {
        const MNTableGeometry geometry(*table, chairSize(MNUnitMetres));
        const QRectF top = geometry.objectRect();
        QRectF extent = top.adjusted(-kSelectionMargin, -kSelectionMargin, kSelectionMargin,
                                     kSelectionMargin);
        const double chair = chairSize(MNUnitPlan);
        const QRectF seat = centred(chair, chair);
        const QList<MNSeatPlace> places = geometry.seatPlaces(0);
        for (const MNSeatPlace &place : places)
            extent |= seat.translated(place.position);
        return turned(extent, top.center(), table->angle());
    }
    if (const auto *shape = dynamic_cast<const MNShape *>(object))
        return turned(centred(shape->sizeAcross() * metre, shape->sizeDown() * metre), QPointF(),
                      shape->angle());
    if (const auto *image = dynamic_cast<const MNFloorPlanImage *>(object))
        return turned(centred(image->sizeAcross() * metre, image->sizeDown() * metre), QPointF(),
                      image->angle());
    if (const auto *text = dynamic_cast<const MNText *>(object)) {
        // As the floor plan measures it; without a GUI application no font
        // can be measured, and the point size stands for both.
        double width = 0.0;
        double height = 0.0;
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            const QFontMetrics metrics(text->font());
            width = metrics.horizontalAdvance(text->name());
            height = metrics.height();
        } else {
            const double size = qMax(1.0, text->font().pointSizeF());
            width = 0.6 * size * text->name().size();
            height = 1.5 * size;
        }
        return turned(centred(width + 14.0, height + 14.0), QPointF(), text->angle());
    }
    if (const auto *wall = dynamic_cast<const MNWall *>(object)) {
        const QList<QPointF> points = wall->points();
        if (points.size() < 2)
            return QRectF();
        double left = points.first().x();
        double top = points.first().y();
        double right = left;
        double bottom = top;
        for (const QPointF &point : points) {
            left = qMin(left, point.x());
            top = qMin(top, point.y());
            right = qMax(right, point.x());
            bottom = qMax(bottom, point.y());
        }
        const double half = wall->thickness() * metre / 2.0;
        return QRectF(QPointF(left, top) * metre, QPointF(right, bottom) * metre)
                .adjusted(-half, -half, half, half);
    }
    return QRectF();
}

MNFreePlaces::Result MNDocument::findFreePlaces(const QList<QRectF> &extents, double spacing) const
{
    double snapSize = 0.0;
    const bool snapping = snapToGrid(MNUnitPlan, snapSize);
    const double metre = convertLength(1.0, MNUnitMetres, MNUnitPlan);
    MNFreePlaces places(QSizeF(m_roomWidth * metre, m_roomLength * metre), snapSize, snapping);
    const auto obstacles = [this, &places](const auto &objects) {
        for (const MNGraphicalObject *object : objects) {
            const QRectF extent = floorPlanExtent(object);
            if (!extent.isEmpty())
                places.addObstacle(extent.translated(object->position()));
        }
    };
    obstacles(m_tables);
    obstacles(m_shapes);
    obstacles(m_texts);
    obstacles(m_floorPlanImages);
    // A wall stands in the way along its lines, not over the whole area they
    // enclose: walls round a room would leave no place in it.
    for (const MNWall *wall : m_walls) {
        const QList<QPointF> points = wall->points();
        const double half = wall->thickness() * metre / 2.0;
        for (int i = 1; i < points.size(); ++i) {
            const QRectF line = QRectF(points.at(i - 1) * metre, points.at(i) * metre).normalized();
            places.addObstacle(
                    line.adjusted(-half, -half, half, half).translated(wall->position()));
        }
    }
    // The block of new items is centred on the room's centre.
    return places.place(extents, spacing,
                        QPointF(m_roomWidth * metre / 2.0, m_roomLength * metre / 2.0));
}
