/*
 * Carries the floor plan's display options between the plan's view state and the pane's filter
 * bar. The two functions mirror each other over the same set of fields: one hands the state to the
 * bar in a single call, the other reads the bar's getters and overwrites the state in place.
 * Neither keeps data of its own, so an option added to one has to be added to the other, or it
 * will be lost on the way in or out of a plan.
 */
#include "mnfloorplanfilterstate.h"

#include "mnfloorplangraphicsviewfilterimpl.h"

void applyFloorPlanFilterState(MNFloorPlanGraphicsViewFilterImpl &filter,
                               const MNViewSettings::FloorPlan &state)
{
    // The arguments go by position, with long runs of similar flags side by side. Two swapped
    // flags of the same type would still compile and switch the wrong options, so keep this order
    // in step with the parameters of applyViewSettings.
    filter.applyViewSettings(
            state.nameOrder, state.showHeatmap, state.showGender, state.showAge, state.showVip,
            state.showGroups, state.showSeats, state.showLocked, state.showSpecial, state.showMeal,
            state.showRsvp, state.displayTable, state.showPlaceSettings, state.magnificationSize,
            state.magnificationLevel, state.tableSpacingOn, state.spacingMode,
            state.tableSpacingWithSeats, state.tableSpacingWithoutSeats, state.seatSpacing,
            state.tableSpacingColour, state.tableSpacingTransparency, state.guidesOn,
            state.showColourKey, state.freeze, state.hideEmptySeats, state.customFields);
}

// Expects the state as it was read from the plan, not a blank one, because the spacing colour is
// kept from it when the bar has no valid colour to give.
void gatherFloorPlanFilterState(const MNFloorPlanGraphicsViewFilterImpl &filter,
                                MNViewSettings::FloorPlan &state)
{
    state.nameOrder = filter.nameOrderCode();
    state.showSeats = filter.seatDisplayMode();
    state.displayTable = filter.tableDisplayMode();
    state.showPlaceSettings = filter.placeSettings();
    state.showHeatmap = filter.heatmapShown();
    state.showGender = filter.genderShown();
    state.showAge = filter.ageShown();
    state.showVip = filter.vipShown();
    state.showGroups = filter.groupsShown();
    state.showLocked = filter.lockedShown();
    state.showSpecial = filter.specialShown();
    state.showMeal = filter.mealShown();
    state.showRsvp = filter.rsvpShown();
    state.showColourKey = filter.colourKeyShown();
    state.freeze = filter.isFrozen();
    state.hideEmptySeats = filter.emptySeatsHidden();
    state.customFields = filter.customFieldStates();
    state.magnificationSize = filter.magnifierSize();
    state.magnificationLevel = filter.magnificationLevel();
    state.guidesOn = filter.guidesShown();
    state.tableSpacingOn = filter.tableSpacingShown();
    state.spacingMode = filter.spacingShowsTables();
    state.tableSpacingWithSeats = filter.withSeatsSpacing();
    state.tableSpacingWithoutSeats = filter.withoutSeatsSpacing();
    state.seatSpacing = filter.seatsSpacing();
    // A colour the pane never got stays as the plan has it.
    if (filter.tableSpacingColour().isValid())
        state.tableSpacingColour = filter.tableSpacingColour();
    state.tableSpacingTransparency = filter.tableSpacingTransparency();
}
