// The floor plan pane's entries of the plan's view state: what the pane
// shows, handed back to it when a plan is opened and taken from it before a
// plan is written. Entries the pane has no use for yet (magnifier, spacing,
// guides) stay as read, so they are written back unchanged.
#pragma once

#include "mnviewsettings.h"

class MNFloorPlanGraphicsView;

// Fills the entries the pane keeps; the others stay as they are in state.
void gatherFloorPlanViewState(const MNFloorPlanGraphicsView &view,
                              MNViewSettings::FloorPlan &state);
// Sets the pane's display options and freezing; nothing marks the plan as
// needing saving.
void applyFloorPlanViewState(MNFloorPlanGraphicsView &view, const MNViewSettings::FloorPlan &state);
