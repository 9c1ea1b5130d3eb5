// Drawing a new wall on the floor plan: the rubber band the view feeds with
// clicks and pointer moves, and the wall it leaves in the plan.
#include "mnfloorplangraphicsscene.h"

#include "mndocument.h"
#include "mnfloorplanobjects.h"
#include "mngraphicsitem.h"
#include "mnnewwallgraphicsitem.h"
#include "mnobject.h"
#include "mnsystem.h"

void MNFloorPlanGraphicsScene::beginWall(const QColor &colour, double thickness,
                                         bool restrictAngles, int units, const QPointF &start)
{
    cancelWall();
    m_wallBeingDrawn = new MNNewWallGraphicsItem(colour, thickness, restrictAngles, units);
    // Taken only when the wall is made: one given up leaves the plan as it was.
    m_wallBeingDrawn->setZValue(document()->nextZOrder());
    addItem(m_wallBeingDrawn);
    m_wallBeingDrawn->addPoint(start);
}

void MNFloorPlanGraphicsScene::addWallPoint(const QPointF &point)
{
    if (m_wallBeingDrawn)
        m_wallBeingDrawn->addPoint(point);
}

void MNFloorPlanGraphicsScene::moveWallEnd(const QPointF &point)
{
    if (m_wallBeingDrawn)
        m_wallBeingDrawn->setLooseEnd(point);
}

void MNFloorPlanGraphicsScene::setWallStyle(const QColor &colour, double thickness,
                                            bool restrictAngles, int units)
{
    if (m_wallBeingDrawn)
        m_wallBeingDrawn->setStyle(colour, thickness, restrictAngles, units);
}

void MNFloorPlanGraphicsScene::finishWall(const QPointF &end)
{
    if (!m_wallBeingDrawn)
        return;
    m_wallBeingDrawn->addPoint(end);
    const QList<QPointF> planPoints = m_wallBeingDrawn->points(MNUnitPlan);
    if (planPoints.size() >= 2) {
        // Corners are kept relative to the first, which is the wall's position.
        const QPointF origin = planPoints.first();
        QList<QPointF> metres;
        metres.reserve(planPoints.size());
        for (const QPointF &p : planPoints)
            metres.append(QPointF(convertLength(p.x() - origin.x(), MNUnitPlan, MNUnitMetres),
                                  convertLength(p.y() - origin.y(), MNUnitPlan, MNUnitMetres)));
        const QColor colour = m_wallBeingDrawn->colour();
        const double thickness = m_wallBeingDrawn->thickness(MNUnitMetres);
        cancelWall();
        const double z = document()->takeNextZOrder();
        MNWall *wall = document()->addWall(newObjectId(), origin, metres, thickness, colour, z);
        if (MNGraphicsItem *item = findWallItem(wall)) {
            clearSelection();
            item->setSelected(true);
        }
        return;
    }
    cancelWall();
}

void MNFloorPlanGraphicsScene::cancelWall()
{
    if (!m_wallBeingDrawn)
        return;
    delete m_wallBeingDrawn;
    m_wallBeingDrawn = nullptr;
    update();
}
