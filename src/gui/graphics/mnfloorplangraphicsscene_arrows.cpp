// The floor plan's arrows for the seat changes of the last automatic
// assignment.
#include "mnfloorplangraphicsscene.h"

#include "mnassignmentchangeitem.h"
#include "mndocument.h"
#include "mnseatgraphicsitem.h"

void MNFloorPlanGraphicsScene::deleteAssignmentChangeItems()
{
    const QList<MNAssignmentChangeItem *> arrows = m_assignmentChangeItems;
    m_assignmentChangeItems.clear();
    qDeleteAll(arrows);
}

void MNFloorPlanGraphicsScene::rebuildAssignmentChangeItems()
{
    deleteAssignmentChangeItems();
    for (const AssignmentChange &change : document()->assignmentChanges()) {
        MNSeatGraphicsItem *from = change.from.table && change.from.seat >= 0
                ? seatItem(change.from.table, change.from.seat)
                : nullptr;
        MNSeatGraphicsItem *to = change.to.table && change.to.seat >= 0
                ? seatItem(change.to.table, change.to.seat)
                : nullptr;
        if (!from && !to)
            continue;
        auto *arrow = new MNAssignmentChangeItem(from, to);
        addItem(arrow);
        arrow->update();
        m_assignmentChangeItems.append(arrow);
    }
}

void MNFloorPlanGraphicsScene::updateOnAutoAssignUpdate()
{
    // Seats ask the plan who sits on them as they paint: a repaint shows the
    // new seating.
    rebuildAssignmentChangeItems();
    update();
}
