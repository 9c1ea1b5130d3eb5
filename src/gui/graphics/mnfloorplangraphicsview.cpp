#include "mnfloorplangraphicsview.h"

#include "mncursors.h"
#include "mndocument.h"
#include "mnfloorplangraphicsscene.h"

namespace {

// The scene lives as long as the view: the view's parent may only be set
// once the scene exists.
MNFloorPlanGraphicsScene *newScene(MNDocument *document)
{
    return new MNFloorPlanGraphicsScene(nullptr, document);
}

} // namespace

MNFloorPlanGraphicsView::MNFloorPlanGraphicsView(QWidget *parent, MNDocument *document)
    : MNFloorPlanGraphicsView(parent, document, newScene(document))
{
}

MNFloorPlanGraphicsView::MNFloorPlanGraphicsView(QWidget *parent, MNDocument *document,
                                                 MNFloorPlanGraphicsScene *scene)
    : MNGraphicsView(parent, document, scene), m_floorPlanScene(scene)
{
    scene->setParent(this);
    zoomBy(0.125f);
    scene->updateOnRefresh();
}

MNFloorPlanGraphicsView::~MNFloorPlanGraphicsView()
{
    setScene(nullptr);
}

void MNFloorPlanGraphicsView::zoomToFit()
{
    if (!isVisible() || viewport()->width() < 1 || viewport()->height() < 1) {
        setZoomToFitPending(true);
        return;
    }
    MNBusyCursor busy;
    suspendUpdates();
    QRectF rect = m_floorPlanScene->itemsExceptRoom(false, false, true).isEmpty()
            ? m_floorPlanScene->sceneRect()
            : m_floorPlanScene->itemsBoundingRect(false, true);
    fitInView(rect.normalized(), Qt::KeepAspectRatio);
    resumeUpdates();
    setZoomToFitPending(false);
    emit zoomChanged();
}

void MNFloorPlanGraphicsView::clearView()
{
    m_floorPlanScene->clearItems();
}

QString MNFloorPlanGraphicsView::emptyHint() const
{
    return tr("Insert tables") + QStringLiteral("\n\n")
            + tr("Click the 'ruler' button to change floor plan size, grid or grid snap");
}
