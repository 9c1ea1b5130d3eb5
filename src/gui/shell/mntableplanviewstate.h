// The Table Plan bar's state as the plan file keeps it, both ways.
#pragma once

#include "mnkorvelgraphicsviewfilterimpl.h"
#include "mnviewsettings.h"

MNKorvelViewState toKorvelViewState(const MNViewSettings::TablePlan &plan);
MNViewSettings::TablePlan fromKorvelViewState(const MNKorvelViewState &state);
