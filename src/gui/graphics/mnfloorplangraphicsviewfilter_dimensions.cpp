// The floor plan bar's dimensions and colours buttons: both open dialogs of
// the preferences, which the shell provides when it has them.
#include "mnballoontips.h"
#include "mnbusylock.h"
#include "mndocument.h"
#include "mnfloorplangraphicsscene.h"
#include "mnfloorplangraphicsview.h"
#include "mnfloorplangraphicsviewfilterimpl.h"
#include "mnmessages.h"
#include "mnshellservices.h"

#include "ui_mnfloorplanviewfilter.h"

namespace {

// Restores the scene's item index whatever way the dialog ends.
class NoItemIndex
{
public:
    explicit NoItemIndex(MNGraphicsScene *scene) : m_scene(scene)
    {
        m_scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    }
    ~NoItemIndex() { m_scene->useItemIndex(); }
    NoItemIndex(const NoItemIndex &) = delete;
    NoItemIndex &operator=(const NoItemIndex &) = delete;

private:
    MNGraphicsScene *m_scene;
};

} // namespace

void MNFloorPlanGraphicsViewFilterImpl::updateShellButtons()
{
    // Only what the shell can open is offered.
    MNShellServices *shell = shellServices();
    m_ui->m_dimensionsButton->setEnabled(shell
                                         && shell->isDialogAvailable(MNShellDialog::Dimensions));
    m_ui->m_colourButton->setEnabled(shell
                                     && shell->isDialogAvailable(MNShellDialog::ColoursAndFonts));
}

void MNFloorPlanGraphicsViewFilterImpl::changeDimensions()
{
    if (!m_view || !m_scene || !m_view->document())
        return;
    if (m_view->isFrozen()) {
        showCriticalMessage(tr("Uncheck '%1' to change the floor plan dimensions.")
                                    .arg(m_ui->m_freezeFloorPlanCheckBox->text()),
                            tr("OK"));
        return;
    }
    if (isApplicationBusy()) {
        showApplicationBusyMessage();
        return;
    }
    MNShellServices *shell = shellServices();
    if (!shell)
        return;
    MNBusyLock lock;
    NoItemIndex noIndex(m_scene);
    bool snapRequested = false;
    const QSizeF roomBefore = m_scene->sceneRect().size();
    if (!shell->runDimensionsDialog(this, m_view->document(), &snapRequested))
        return;
    m_scene->setupRoom();
    // A smaller room takes its items along, inside the dialog's undo step; a
    // room left as it was moves nothing, not even items a file put outside it.
    if (m_scene->sceneRect().size() != roomBefore)
        m_scene->fitItemsIntoRoom();
    if (snapRequested && !m_scene->itemsExceptRoom(true, false, true).isEmpty()) {
        const int answer = showInformationMessage(
                tr("Would you like to snap all current tables, shapes and text to the new snap "
                   "grid?"),
                tr("Don't snap"), tr("Snap"));
        if (answer == 1)
            m_scene->snapAllToGrid(false);
    }
    m_scene->updateOnRefresh();
    updateZoomAvailable();
    updateBackgroundImageSizeButton();
    if (m_ui->m_sizeBackgroundButton->isVisible() && m_ui->m_sizeBackgroundButton->isEnabled())
        showBalloonTip(m_ui->m_sizeBackgroundButton, QStringLiteral("scale_background_image"),
                       tr("Scale background image"),
                       tr("Click here to scale the background image correctly."), QString(), 10000);
}

void MNFloorPlanGraphicsViewFilterImpl::changeColours()
{
    if (m_scene && m_view)
        openColoursAndFonts(this, m_view->document(), 0, m_scene->colourKeyProperty());
}
