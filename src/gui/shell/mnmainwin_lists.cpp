// The main window's side of the list panes.
#include "mnmainwinimpl.h"

#include "mngroupslistview.h"
#include "mnguestslistview.h"
#include "mnpanetabs.h"

MNGuestsListView *MNMainWinImpl::getGuestsView() const
{
    return m_leftPane ? m_leftPane->getGuestsView() : nullptr;
}

MNGroupsListView *MNMainWinImpl::getGroupsView() const
{
    return m_leftPane ? m_leftPane->getGroupsView() : nullptr;
}

bool MNMainWinImpl::isFloorPlanViewVisible() const
{
    if (!m_topPane)
        return false;
    // The page may yield no view widget, and a null one counts as not visible, like a missing top
    // pane; isVisible() is also false while a parent widget is hidden.
    QWidget *view = viewWidget(m_topPane->getFloorPlanPane()->pageView());
    return view && view->isVisible();
}
