// One seat change of the last automatic assignment on the floor plan: a
// translucent dark green arrow from the guest's old seat to the new one, out
// of a seat that was left, or into a seat newly taken. The shape is fixed
// when the item is made; the scene makes new arrows on every rebuild.
#pragma once

#include <QGraphicsPathItem>

class MNAssignmentChangeItem : public QGraphicsPathItem
{
public:
    // Either seat item may be null; with neither the arrow is empty. The
    // arrow stands at the scene's origin, so its coordinates are the scene's.
    MNAssignmentChangeItem(QGraphicsItem *fromSeat, QGraphicsItem *toSeat);

    // How far the curve leaves and enters a seat along its facing, and the
    // length of the arrow head's barbs.
    static constexpr double kReach = 150.0;
    static constexpr double kBarb = 15.0;
    static constexpr double kZ = 9999.0;
};
