// The Table Plan pane's ties to the window: its view state in the plan file,
// its status messages, and the custom seat numbering dialog it provides.
#include "mnmainwinimpl.h"

#include "mncustomseatsdlgimpl.h"
#include "mncustomseatsrequest.h"
#include "mnkorvelgraphicsscene.h"
#include "mnkorvelgraphicsview.h"
#include "mnpanetabs.h"
#include "mntableplanviewstate.h"

// Carries the table plan's view state between the plan's view settings and the korvel view, and
// gives the window the pane's status messages and the custom seat dialog. toKorvelViewState and
// fromKorvelViewState are mirror images, copying field by field between two structs whose names
// differ: showSeats is seatDisplay, showPlaceSettings is places, customFields is customViz. A new
// field has to be added to both.
MNKorvelViewState toKorvelViewState(const MNViewSettings::TablePlan &p)
{
    MNKorvelViewState s;
    s.nameOrder = p.nameOrder;
    s.heatmap = p.showHeatmap;
    s.gender = p.showGender;
    s.age = p.showAge;
    s.vip = p.showVip;
    s.groups = p.showGroups;
    s.seatDisplay = p.showSeats;
    s.locked = p.showLocked;
    s.special = p.showSpecial;
    s.arrowDirection = p.arrowDirection;
    s.legend = p.showLegend;
    s.legendPosition = p.legendPosition;
    s.legendHeader = p.showLegendHeader;
    s.legendSeatNumbers = p.legendShowSeatNumbers;
    s.legendVip = p.legendShowVip;
    s.legendGender = p.legendShowGender;
    s.legendAge = p.legendShowAge;
    s.legendMeal = p.legendShowMeal;
    s.legendSpecial = p.legendShowSpecial;
    s.legendNotes = p.legendShowNotes;
    s.meal = p.showMeal;
    s.colourKey = p.showColourKey;
    s.rsvp = p.showRsvp;
    s.places = p.showPlaceSettings;
    s.legendGroup = p.legendShowGroup;
    s.hideEmptySeats = p.hideEmptySeats;
    s.customViz = p.customFields;
    s.customLegend = p.legendCustomFields;
    return s;
}

// The way back. A field missing here would keep the default of a new TablePlan, so the user's
// choice would be lost when the state is gathered.
MNViewSettings::TablePlan fromKorvelViewState(const MNKorvelViewState &s)
{
    MNViewSettings::TablePlan p;
    p.nameOrder = s.nameOrder;
    p.showHeatmap = s.heatmap;
    p.showGender = s.gender;
    p.showAge = s.age;
    p.showVip = s.vip;
    p.showGroups = s.groups;
    p.showSeats = s.seatDisplay;
    p.showLocked = s.locked;
    p.showSpecial = s.special;
    p.arrowDirection = s.arrowDirection;
    p.showLegend = s.legend;
    p.legendPosition = s.legendPosition;
    p.showLegendHeader = s.legendHeader;
    p.legendShowSeatNumbers = s.legendSeatNumbers;
    p.legendShowVip = s.legendVip;
    p.legendShowGender = s.legendGender;
    p.legendShowAge = s.legendAge;
    p.legendShowMeal = s.legendMeal;
    p.legendShowSpecial = s.legendSpecial;
    p.legendShowNotes = s.legendNotes;
    p.showMeal = s.meal;
    p.showColourKey = s.colourKey;
    p.showRsvp = s.rsvp;
    p.showPlaceSettings = s.places;
    p.legendShowGroup = s.legendGroup;
    p.hideEmptySeats = s.hideEmptySeats;
    p.customFields = s.customViz;
    p.legendCustomFields = s.customLegend;
    return p;
}

// To be called once for a pane: Qt adds a further connection at each call, and a message would
// then arrive twice.
void MNMainWinImpl::connectTablePlanPane()
{
    if (!m_topPane)
        return;
    connect(m_topPane->getKorvelView()->korvelScene(), &MNGraphicsScene::statusMessage, this,
            &MNMainWinImpl::onStatusMessage);
}

bool MNMainWinImpl::hasCustomSeatsDialog() const
{
    return true;
}

// The labels are replaced only when the dialog is accepted; on cancel the caller's list stays as
// it was and false is returned.
bool MNMainWinImpl::editCustomSeatNumbers(QWidget *parent, const MNCustomSeatsRequest &request,
                                          QStringList &labels)
{
    MNCustomSeatsDlgImpl dialog(parent, request);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    labels = dialog.seatLabels();
    return true;
}
