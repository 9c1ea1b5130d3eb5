// The floor plan's display options in the plan's view state: handed to the
// pane's filter bar when a plan is opened and read back from it before the
// plan is written.
#pragma once

#include "mnviewsettings.h"

class MNFloorPlanGraphicsViewFilterImpl;

// Nothing marks the plan as needing saving.
void applyFloorPlanFilterState(MNFloorPlanGraphicsViewFilterImpl &filter,
                               const MNViewSettings::FloorPlan &state);
void gatherFloorPlanFilterState(const MNFloorPlanGraphicsViewFilterImpl &filter,
                                MNViewSettings::FloorPlan &state);
