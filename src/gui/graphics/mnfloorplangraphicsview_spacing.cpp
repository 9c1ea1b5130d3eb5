// The floor plan's side of the spacing display: the spacing window and the
// values it edits, shared by every spacing area of the scene.
#include "mnfloorplangraphicsview.h"

#include "mndocument.h"
#include "mnfloorplangraphicsscene.h"
#include "mnspacinggraphicsitem.h"
#include "mntablespacingdlgimpl.h"

// Turns the spacing display on or off. The window is made on first use, filled from the values
// shared by the spacing areas, and later merely hidden, so its connections are made once per
// window. Without a scene the window still opens and edits those values.
void MNFloorPlanGraphicsView::showTableSpacing(bool on)
{
    MNFloorPlanGraphicsScene *scene = floorPlanScene();
    if (on) {
        auto *window = tableSpacingWindow();
        if (!window) {
            // The floor plan's tools exclude each other.
            closeToolWindows();
            MNDocument *doc = document();
            // The window takes the shared values at construction, so they must be in place before
            // it is made. Without a document it is given unit 0.
            window = new MNTableSpacingDlgImpl(this, MNSpacingGraphicsItem::spacesTables(),
                                               MNSpacingGraphicsItem::withSeatsSpacingMetres(),
                                               MNSpacingGraphicsItem::withoutSeatsSpacingMetres(),
                                               MNSpacingGraphicsItem::seatSpacingMetres(),
                                               MNSpacingGraphicsItem::spacingColour(),
                                               MNSpacingGraphicsItem::transparencyPercent(),
                                               doc ? doc->units() : 0);
            setToolWindow(ToolWindow::TableSpacing, window);
            window->adjustSize();
            // Centres the window along the view's top edge, which needs the width settled by
            // adjustSize: in a view 1000 wide, a window 400 wide starts at 300.
            window->move(mapToGlobal(QPoint((width() - window->width()) / 2, 0)));
            connect(window, &QObject::destroyed, this,
                    &MNFloorPlanGraphicsView::tableSpacingDlgDestroyed);
            connect(window, &MNTableSpacingDlgImpl::tableOrSeatsChange, this,
                    &MNFloorPlanGraphicsView::onTableOrSeatsChange);
            connect(window, &MNTableSpacingDlgImpl::withSeatsSpacingChange, this,
                    &MNFloorPlanGraphicsView::onWithSeatsSpacingChange);
            connect(window, &MNTableSpacingDlgImpl::withoutSeatsSpacingChange, this,
                    &MNFloorPlanGraphicsView::onWithoutSeatsSpacingChange);
            connect(window, &MNTableSpacingDlgImpl::seatsSpacingChange, this,
                    &MNFloorPlanGraphicsView::onSeatsSpacingChange);
            connect(window, &MNTableSpacingDlgImpl::colourChange, this,
                    &MNFloorPlanGraphicsView::onTableSpacingColourChange);
            connect(window, &MNTableSpacingDlgImpl::transparencyChange, this,
                    &MNFloorPlanGraphicsView::onTableSpacingTransparencyChange);
            // The settings are kept with the plan's view: each change asks
            // for the mark again, after the view has taken it.
            const auto markChoice = [this] { markNeedsSaving(); };
            // Qt calls slots in the order they were connected, so these run after the handlers
            // above have stored the new value.
            connect(window, &MNTableSpacingDlgImpl::tableOrSeatsChange, this, markChoice);
            connect(window, &MNTableSpacingDlgImpl::withSeatsSpacingChange, this, markChoice);
            connect(window, &MNTableSpacingDlgImpl::withoutSeatsSpacingChange, this, markChoice);
            connect(window, &MNTableSpacingDlgImpl::seatsSpacingChange, this, markChoice);
            connect(window, &MNTableSpacingDlgImpl::colourChange, this, markChoice);
            connect(window, &MNTableSpacingDlgImpl::transparencyChange, this, markChoice);
            if (scene) {
                // Connected straight to the scene, and just at creation: a window made while there
                // is no scene does not get these two connections later.
                connect(window, &MNTableSpacingDlgImpl::showSocialSpacing, scene,
                        &MNFloorPlanGraphicsScene::onShowSocialSpacing);
                connect(window, &MNTableSpacingDlgImpl::hideSocialSpacing, scene,
                        &MNFloorPlanGraphicsScene::onHideSocialSpacing);
            }
        }
        // The kind comes from the window, so showing a hidden window again brings back the choice
        // it still holds.
        if (scene)
            scene->setTableSpacing(window->spacingKind());
        window->show();
    } else {
        if (scene)
            scene->setTableSpacing(MNShowSpacing::Nothing);
        // Hidden, not deleted, so the next showing finds the same window.
        if (MNTableSpacingDlgImpl *window = tableSpacingWindow())
            window->hide();
    }
    if (scene)
        scene->update();
}

// Null when the slot holds no window or one of another type; showTableSpacing takes that as the
// sign to make one.
MNTableSpacingDlgImpl *MNFloorPlanGraphicsView::tableSpacingWindow() const
{
    return qobject_cast<MNTableSpacingDlgImpl *>(toolWindow(ToolWindow::TableSpacing));
}

void MNFloorPlanGraphicsView::tableSpacingDlgDestroyed()
{
    // The display stays as it was; the pointer clears itself.
}

// Stores the choice as a flag, so a kind other than Tables is stored as not spacing tables, while
// the scene gets the exact kind.
void MNFloorPlanGraphicsView::onTableOrSeatsChange(MNShowSpacing::Enum showSpacing)
{
    MNSpacingGraphicsItem::setSpacesTables(showSpacing == MNShowSpacing::Tables);
    if (MNFloorPlanGraphicsScene *scene = floorPlanScene()) {
        scene->setTableSpacing(showSpacing);
        scene->update();
    }
}

// An unchanged value stops here and saves rebuilding the areas. A new one is stored first, because
// the areas are shared-value users and the scene must rebuild them from the new distance. With no
// scene the value is still kept for later.
void MNFloorPlanGraphicsView::onWithSeatsSpacingChange(double spacing)
{
    if (spacing == MNSpacingGraphicsItem::withSeatsSpacingMetres())
        return;
    MNSpacingGraphicsItem::setWithSeatsSpacingMetres(spacing);
    if (MNFloorPlanGraphicsScene *scene = floorPlanScene())
        scene->updateSpacingGeometry();
}

// Same path as for tables with seats: store the distance, then have the scene work out the areas'
// outlines again.
void MNFloorPlanGraphicsView::onWithoutSeatsSpacingChange(double spacing)
{
    if (spacing == MNSpacingGraphicsItem::withoutSeatsSpacingMetres())
        return;
    MNSpacingGraphicsItem::setWithoutSeatsSpacingMetres(spacing);
    if (MNFloorPlanGraphicsScene *scene = floorPlanScene())
        scene->updateSpacingGeometry();
}

// Same path again, for the distance around seats.
void MNFloorPlanGraphicsView::onSeatsSpacingChange(double spacing)
{
    if (spacing == MNSpacingGraphicsItem::seatSpacingMetres())
        return;
    MNSpacingGraphicsItem::setSeatSpacingMetres(spacing);
    if (MNFloorPlanGraphicsScene *scene = floorPlanScene())
        scene->updateSpacingGeometry();
}

// Colour does not alter an area's outline, so a repaint is enough and no geometry is rebuilt.
// QColor's comparison includes the alpha value, so a change of alpha alone counts as a change.
void MNFloorPlanGraphicsView::onTableSpacingColourChange(QColor colour)
{
    if (colour == MNSpacingGraphicsItem::spacingColour())
        return;
    MNSpacingGraphicsItem::setSpacingColour(colour);
    if (MNFloorPlanGraphicsScene *scene = floorPlanScene())
        scene->update();
}

// Like the colour, transparency needs a repaint and no new geometry.
void MNFloorPlanGraphicsView::onTableSpacingTransparencyChange(int transparency)
{
    if (transparency == MNSpacingGraphicsItem::transparencyPercent())
        return;
    MNSpacingGraphicsItem::setTransparencyPercent(transparency);
    if (MNFloorPlanGraphicsScene *scene = floorPlanScene())
        scene->update();
}

// This and the getters below read the values shared by all spacing areas, so they return what the
// window last set, not something held by this view.
double MNFloorPlanGraphicsView::seatsSpacing() const
{
    return MNSpacingGraphicsItem::seatSpacingMetres();
}

double MNFloorPlanGraphicsView::withSeatsSpacing() const
{
    return MNSpacingGraphicsItem::withSeatsSpacingMetres();
}

double MNFloorPlanGraphicsView::withoutSeatsSpacing() const
{
    return MNSpacingGraphicsItem::withoutSeatsSpacingMetres();
}

QColor MNFloorPlanGraphicsView::tableSpacingColour() const
{
    return MNSpacingGraphicsItem::spacingColour();
}

int MNFloorPlanGraphicsView::tableSpacingTransparency() const
{
    return MNSpacingGraphicsItem::transparencyPercent();
}

// Stores the values without repainting, rebuilding areas or touching an open window. The caller
// has to follow with showTableSpacing, as applyViewSettings does, and should have closed the tool
// windows before, since a window reads these values just once, at construction.
void MNFloorPlanGraphicsView::setSpacingSettings(bool spacesTables, double withSeatsSpacing,
                                                 double withoutSeatsSpacing, double seatsSpacing,
                                                 QColor colour, int transparency)
{
    MNSpacingGraphicsItem::setSpacesTables(spacesTables);
    MNSpacingGraphicsItem::setWithSeatsSpacingMetres(withSeatsSpacing);
    MNSpacingGraphicsItem::setWithoutSeatsSpacingMetres(withoutSeatsSpacing);
    MNSpacingGraphicsItem::setSeatSpacingMetres(seatsSpacing);
    MNSpacingGraphicsItem::setSpacingColour(colour);
    MNSpacingGraphicsItem::setTransparencyPercent(transparency);
}
