// The floor plan bar's magnifier button and the magnifier values the pane
// saves with a plan.
#include "mnballoontips.h"
#include "mnfloorplangraphicsview.h"
#include "mnfloorplangraphicsviewfilterimpl.h"

#include "ui_mnfloorplanviewfilter.h"

void MNFloorPlanGraphicsViewFilterImpl::magnifyUnderCursor(bool on)
{
    if (m_view)
        m_view->setMagnifierOn(on);
    showBalloonTip(m_ui->m_magnifyCursorButton, QStringLiteral("toggle_magnification"),
                   tr("Turning the magnification off"),
                   tr("Click this button again to turn the magnification off."), QString(), 10000);
}

int MNFloorPlanGraphicsViewFilterImpl::magnifierSize() const
{
    return m_view ? m_view->magnifierSize() : m_magnifierSize;
}

double MNFloorPlanGraphicsViewFilterImpl::magnificationLevel() const
{
    return m_view ? m_view->magnificationLevel() : m_magnificationLevel;
}
