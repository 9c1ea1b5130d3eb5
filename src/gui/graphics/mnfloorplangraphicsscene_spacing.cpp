// The floor plan's spacing areas round tables and seats.
#include "mnfloorplangraphicsscene.h"

#include "mnspacinggraphicsitem.h"

QList<QGraphicsItem *> MNFloorPlanGraphicsScene::spacingItems() const
{
    QList<QGraphicsItem *> result;
    // QGraphicsScene::items() lists children as well as top-level items, so areas attached to
    // other items are found too.
    for (QGraphicsItem *item : items(Qt::DescendingOrder)) {
        if (dynamic_cast<MNSpacingGraphicsItem *>(item))
            result.append(item);
    }
    return result;
}

void MNFloorPlanGraphicsScene::updateSpacingGeometry()
{
    // The static_cast holds because spacingItems() keeps only items that passed the dynamic_cast.
    for (QGraphicsItem *item : spacingItems())
        static_cast<MNSpacingGraphicsItem *>(item)->updateGeometry();
    update();
}
