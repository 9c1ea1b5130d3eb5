/*
 * Moves the floor plan's display options between the plan's view state and the pane itself, most
 * of them held by the scene and a few by the view. Gathering overwrites the entries the pane knows
 * and leaves the rest of the state alone; applying checks the numeric modes and the custom field
 * index before passing them on, since a plan may hold values that do not fit. Both functions use
 * the view's scene without a test, so the view must already have one.
 */
#include "mnfloorplanviewstate.h"

#include "mndocument.h"
#include "mnfloorplangraphicsscene.h"
#include "mnfloorplangraphicsview.h"
#include "mnseatdisplay.h"

namespace {

// The table display modes the pane offers.
const int kTableDisplayModes = 12;

// Gives -1 when no flag is set, the same value that stands for no shown custom field in the scene,
// so the two can be compared directly.
int firstChecked(const QList<bool> &flags)
{
    const qsizetype index = flags.indexOf(true);
    return index < 0 ? -1 : int(index);
}

} // namespace

// The state is both input and output: its custom field flags are compared with the scene before
// they are replaced.
void gatherFloorPlanViewState(const MNFloorPlanGraphicsView &view, MNViewSettings::FloorPlan &state)
{
    const MNFloorPlanGraphicsScene *scene = view.floorPlanScene();
    state.nameOrder = scene->nameOrder();
    state.showSeats = int(scene->seatDisplay());
    state.displayTable = scene->tableDisplay();
    state.showHeatmap = scene->showHeatmap();
    state.showGender = scene->showGender();
    state.showAge = scene->showAge();
    state.showVip = scene->showVip();
    state.showGroups = scene->showGroups();
    state.showLocked = scene->showLocked();
    state.showSpecial = scene->showSpecial();
    state.showMeal = scene->showMeal();
    state.showRsvp = scene->showRsvp();
    state.showPlaceSettings = scene->showPlaceSettings();
    state.hideEmptySeats = scene->hideEmptySeats();
    state.showColourKey = scene->showColourKey();
    state.freeze = view.isFrozen();
    state.guidesOn = view.showGuideLines();
    // The flags as read while they still name the field shown.
    const int shown = scene->shownCustomField();
    // The scene shows one field at most, while the state holds a flag for each. With flags {false,
    // true, true} and field 1 shown, the first set flag is 1, so the list stays, second flag
    // included. With field 2 shown of four, it becomes {false, false, true, false}. The size is at
    // least shown + 1, so the index below stays in range even without a document.
    if (firstChecked(state.customFields) != shown) {
        const int fields = view.document() ? int(view.document()->customFields().size()) : 0;
        state.customFields = QList<bool>(qMax(fields, shown + 1), false);
        if (shown >= 0)
            state.customFields[shown] = true;
    }
}

void applyFloorPlanViewState(MNFloorPlanGraphicsView &view, const MNViewSettings::FloorPlan &state)
{
    MNFloorPlanGraphicsScene *scene = view.floorPlanScene();
    view.closeToolWindows();
    view.setNameOrder(state.nameOrder);
    // An unknown table mode falls back to 0, so 11 is taken and 12 becomes 0. An unknown seat mode
    // is handled differently: the scene just keeps the one it has.
    view.setTableDisplay(state.displayTable >= 0 && state.displayTable < kTableDisplayModes
                                 ? state.displayTable
                                 : 0);
    if (state.showSeats >= 0 && state.showSeats < MNSeatDisplay::Count)
        scene->setSeatDisplay(MNSeatDisplay::Enum(state.showSeats));
    scene->setShowHeatmap(state.showHeatmap);
    scene->setShowGender(state.showGender);
    scene->setShowAge(state.showAge);
    scene->setShowVip(state.showVip);
    scene->setShowSpecial(state.showSpecial);
    scene->setShowGroups(state.showGroups);
    scene->setShowLocked(state.showLocked);
    scene->setShowMeal(state.showMeal);
    scene->setShowColourKey(state.showColourKey);
    scene->setShowRsvp(state.showRsvp);
    scene->setShowPlaceSettings(state.showPlaceSettings);
    // A plan can flag a field the document does not have. With three fields, index 2 is shown and
    // index 3 becomes -1, no field; without a document the count is 0 and the result is -1 too.
    const int field = firstChecked(state.customFields);
    const int fields = view.document() ? int(view.document()->customFields().size()) : 0;
    scene->setShownCustomField(field < fields ? field : -1);
    view.setShowGuideLines(state.guidesOn);
    view.setFrozen(state.freeze);
    scene->setHideEmptySeats(state.hideEmptySeats);
}
