/*
 * Draws a wall as one stroked polyline and answers hit tests with the same band. The wall keeps
 * its points and thickness in metres; path() and thicknessInPlanUnits() convert them, and paint()
 * and shape() build on both. objectRect() works out the extent separately, segment by segment.
 * With no wall, or fewer than two points, nothing is drawn and the shape and rectangle are empty.
 */
#include "mnwallgraphicsitem.h"

#include "mnfloorplanobjectmenu.h"
#include "mnfloorplanobjects.h"
#include "mngraphicsscene.h"
#include "mnsystem.h"

#include <QPainter>
#include <QPainterPathStroker>

#include <cmath>
#include <limits>

MNWallGraphicsItem::MNWallGraphicsItem(MNGraphicsScene *scene, MNDocument *document, MNWall *wall)
    : MNGraphicsItem(nullptr, scene, document, true, true), m_wall(wall)
{
    if (m_wall)
        setZValue(m_wall->z());
}

MNWallGraphicsItem::~MNWallGraphicsItem() = default;

double MNWallGraphicsItem::thicknessInPlanUnits() const
{
    return m_wall ? convertLength(m_wall->thickness(), MNUnitMetres, MNUnitPlan) : 0.0;
}

QPainterPath MNWallGraphicsItem::path() const
{
    QPainterPath result;
    if (!m_wall)
        return result;
    const QList<QPointF> points = m_wall->points();
    for (int i = 0; i < points.size(); ++i) {
        const QPointF p(convertLength(points.at(i).x(), MNUnitMetres, MNUnitPlan),
                        convertLength(points.at(i).y(), MNUnitMetres, MNUnitPlan));
        if (i == 0)
            result.moveTo(p);
        else
            result.lineTo(p);
    }
    return result;
}

QPainterPath MNWallGraphicsItem::shape() const
{
    if (!m_wall || m_wall->points().size() < 2)
        return QPainterPath();
    QPainterPathStroker stroker;
    // Cap, join and width must match the pen in paint(), or clicks would hit a different band from
    // the one drawn. The flat cap ends the band exactly at the end points.
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::SvgMiterJoin);
    stroker.setWidth(thicknessInPlanUnits());
    return stroker.createStroke(path()).simplified();
}

void MNWallGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!m_wall || m_wall->points().size() < 2)
        return;
    painter->save();
    QPen pen = painter->pen();
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::SvgMiterJoin);
    MNGraphicsScene *own = graphicsScene();
    pen.setColor(isSelected() && own ? own->selectedColour() : m_wall->colour());
    pen.setWidthF(thicknessInPlanUnits());
    painter->setPen(pen);
    // The polyline is open, but drawPath() would still fill the area it encloses if the painter
    // came with a brush.
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(path());
    painter->restore();
}

QRectF MNWallGraphicsItem::objectRect() const
{
    if (!m_wall)
        return QRectF();
    const QList<QPointF> points = m_wall->points();
    // A wall needs two points to have an extent.
    if (points.size() < 2)
        return QRectF();
    const double half = thicknessInPlanUnits() / 2.0;
    // The limits start reversed so that the first widen() replaces them; the size check above
    // guarantees at least one segment.
    double minX = std::numeric_limits<float>::max();
    double minY = minX;
    double maxX = -minX;
    double maxY = -minX;
    auto widen = [&](const QPointF &p) {
        minX = qMin(minX, p.x());
        minY = qMin(minY, p.y());
        maxX = qMax(maxX, p.x());
        maxY = qMax(maxY, p.y());
    };
    for (int i = 1; i < points.size(); ++i) {
        const QPointF p = points.at(i - 1) * convertLength(1.0, MNUnitMetres, MNUnitPlan);
        const QPointF q = points.at(i) * convertLength(1.0, MNUnitMetres, MNUnitPlan);
        const double phi = std::atan2(q.y() - p.y(), q.x() - p.x());
        // 1.571 is about a quarter turn in radians, so u and v lead to the two sides of the
        // segment, half a thickness away. From (0,0) to (10,0) with half = 1, phi is 0, u is about
        // (0,-1) and v about (0,1), which gives a rectangle at about (0,-1), 10 wide and 2 high.
        const QPointF u(std::cos(phi - 1.571) * half, std::sin(phi - 1.571) * half);
        const QPointF v(std::cos(phi + 1.571) * half, std::sin(phi + 1.571) * half);
        widen(p + u);
        widen(p + v);
        widen(q + u);
        widen(q + v);
    }
    return QRectF(minX, minY, maxX - minX, maxY - minY);
}

QString MNWallGraphicsItem::toolTipText(int) const
{
    return QString();
}

void MNWallGraphicsItem::showContextMenu(const QPoint &screenPos)
{
    showFloorPlanObjectMenu(screenPos, false);
}

MNGraphicalObject *MNWallGraphicsItem::graphicalObject() const
{
    return m_wall;
}

bool MNWallGraphicsItem::matchesText(const QString &) const
{
    return false;
}
