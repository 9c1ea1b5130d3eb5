/*
 * Shows a wall while it is being drawn: the corners clicked so far, a loose end and a label with
 * the length of the last segment. addPoint() and setLooseEnd() both pass the position through
 * constrained() and then call rebuild(), which makes the path afresh. Everything is held in plan
 * units; points() and thickness() convert on the way out. The loose end is never part of points().
 */
#include "mnnewwallgraphicsitem.h"

#include "mndocument.h"
#include "mnfloorplangraphicsscene.h"
#include "mnsystem.h"

#include <QFont>
#include <QGraphicsTextItem>
#include <QLineF>
#include <QLocale>
#include <QPainterPath>
#include <QPen>

#include <cmath>

MNNewWallGraphicsItem::MNNewWallGraphicsItem(const QColor &colour, double thickness,
                                             bool restrictAngles, int units)
    : m_restrictAngles(restrictAngles), m_units(units)
{
    setPenStyle(colour, thickness);
}

MNNewWallGraphicsItem::~MNNewWallGraphicsItem() = default;

void MNNewWallGraphicsItem::setPenStyle(const QColor &colour, double thickness)
{
    QPen p = pen();
    // Flat caps end the wall exactly at its end points instead of half a thickness beyond them.
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::SvgMiterJoin);
    p.setColor(colour);
    p.setWidthF(thickness);
    setPen(p);
    update();
}

// Corners already placed stay where they are, and the label takes the new colour and unit at the
// next rebuild().
void MNNewWallGraphicsItem::setStyle(const QColor &colour, double thickness, bool restrictAngles,
                                     int units)
{
    setPenStyle(colour, thickness);
    m_restrictAngles = restrictAngles;
    m_units = units;
}

// With restricted angles the direction from the last corner is rounded to the nearest quarter
// turn, keeping the distance along that axis. From (0, 0), the point (100, 30) has an angle of
// about 0.29, so k = 0 and the result is (100, 0). The first corner has nothing to be restricted
// against. Snapping comes last and applies only in a floor plan scene.
QPointF MNNewWallGraphicsItem::constrained(const QPointF &scenePos) const
{
    QPointF p = scenePos;
    if (m_restrictAngles && !m_points.isEmpty()) {
        const QPointF last = m_points.last();
        const double dx = p.x() - last.x();
        const double dy = p.y() - last.y();
        const double k = std::round(std::atan2(dy, dx) / 1.571);
        const double a = k * 3.142 * 0.5;
        p = QPointF(last.x() + std::cos(a) * std::fabs(dx), last.y() + std::sin(a) * std::fabs(dy));
    }
    if (auto *floorPlan = dynamic_cast<MNFloorPlanGraphicsScene *>(scene()))
        p = QPointF(floorPlan->snapValue(p.x()), floorPlan->snapValue(p.y()));
    return p;
}

void MNNewWallGraphicsItem::addPoint(const QPointF &scenePos)
{
    // The press and the double-click that end a wall come at the same place;
    // constrained against the corner the press made, the second would add a
    // stub off the restricted line.
    if (!m_points.isEmpty() && scenePos == m_lastClick)
        return;
    // The raw position is remembered, not the constrained one, because the next click is compared
    // before it is constrained.
    m_lastClick = scenePos;
    const QPointF p = constrained(scenePos);
    // QPointF compares fuzzily.
    if (!m_points.isEmpty() && p == m_points.last())
        return;
    m_points.append(p);
    rebuild();
}

// Before the first corner exists the loose end is stored, but rebuild() draws nothing for it.
void MNNewWallGraphicsItem::setLooseEnd(const QPointF &scenePos)
{
    m_looseEnd = constrained(scenePos);
    m_hasLooseEnd = true;
    rebuild();
}

QColor MNNewWallGraphicsItem::colour() const
{
    return pen().color();
}

double MNNewWallGraphicsItem::thickness(int unit) const
{
    return convertLength(pen().widthF(), MNUnitPlan, unit);
}

QList<QPointF> MNNewWallGraphicsItem::points(int unit) const
{
    QList<QPointF> result;
    result.reserve(m_points.size());
    for (const QPointF &p : m_points)
        result.append(QPointF(convertLength(p.x(), MNUnitPlan, unit),
                              convertLength(p.y(), MNUnitPlan, unit)));
    return result;
}

void MNNewWallGraphicsItem::rebuild()
{
    QPainterPath path;
    if (!m_points.isEmpty()) {
        path.moveTo(m_points.first());
        for (int i = 1; i < m_points.size(); ++i)
            path.lineTo(m_points.at(i));
    }
    if (m_hasLooseEnd && !m_points.isEmpty()) {
        path.lineTo(m_looseEnd);
        const QLineF segment(m_points.last(), m_looseEnd);
        if (!m_lengthLabel) {
            // Created once as a child of this item, which therefore deletes it.
            m_lengthLabel = new QGraphicsTextItem(this);
            QFont font = m_lengthLabel->font();
            font.setPixelSize(50);
            m_lengthLabel->setFont(font);
        }
        m_lengthLabel->setDefaultTextColor(pen().color());
        m_lengthLabel->setPlainText(QStringLiteral("%1%2").arg(
                QLocale().toString(convertLength(segment.length(), MNUnitPlan, m_units), 'f', 2),
                MNDocument::lengthUnitName(m_units, true)));
        const QPointF c = segment.center();
        const double alpha = segment.angle();
        const int w = pen().width();
        const QRectF label = m_lengthLabel->boundingRect();
        // QLineF angles run from 0 to 360 degrees. A steep segment gets its label to the right of
        // its middle, a flat one below; exactly 45 counts as flat. With the middle at (200, 100)
        // and w = 20, a steep segment's label starts at x = 235, a flat one's at y = 135.
        if ((alpha > 45.0 && alpha < 135.0) || (alpha > 225.0 && alpha < 315.0))
            m_lengthLabel->setPos(c.x() + w / 2.0 + 25.0, c.y() - label.height() / 2.0);
        else
            m_lengthLabel->setPos(c.x() - label.width() / 2.0, c.y() + w / 2.0 + 25.0);
        // Segments of up to 50 plan units show no label, which also hides it when the loose end
        // lies on the last corner.
        m_lengthLabel->setVisible(segment.length() > 50.0);
    }
    setPath(path);
}
