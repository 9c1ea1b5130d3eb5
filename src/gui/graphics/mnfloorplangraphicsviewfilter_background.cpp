// The floor plan bar's button that scales the background picture by
// measuring it.
#include "mnfloorplangraphicsview.h"
#include "mnfloorplangraphicsviewfilterimpl.h"

void MNFloorPlanGraphicsViewFilterImpl::sizeBackgroundImage()
{
    if (m_view)
        m_view->startBackgroundImageSizing();
}
