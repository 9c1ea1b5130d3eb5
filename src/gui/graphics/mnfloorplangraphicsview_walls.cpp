// Drawing walls on the floor plan: the "Insert Line" window and the mouse
// steps that feed the scene's rubber band while it is open. The steps watch
// the view's events from a filter, each after the view's own handling except
// the double-click, which ends the wall and goes no further.
#include "mnfloorplangraphicsview.h"

#include "mndocument.h"
#include "mnfloorplangraphicsscene.h"
#include "mnnewwallgraphicsitem.h"
#include "mnshellservices.h"
#include "mnsystem.h"
#include "mnwalldlgimpl.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

class MNWallDrawingFilter : public QObject
{
public:
    explicit MNWallDrawingFilter(MNFloorPlanGraphicsView *view) : QObject(view), m_view(view) { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_forwarding)
            return false;
        MNFloorPlanGraphicsScene *scene = m_view->floorPlanScene();
        const bool drawing = scene && scene->wallBeingDrawn();
        if (watched == m_view->viewport()) {
            switch (event->type()) {
            case QEvent::MouseButtonPress:
                if (!m_view->isWallWindowOpen())
                    return false;
                forward(watched, event);
                m_view->wallMousePress(static_cast<QMouseEvent *>(event));
                return true;
            case QEvent::MouseMove:
                if (!drawing)
                    return false;
                forward(watched, event);
                m_view->wallMouseMove(static_cast<QMouseEvent *>(event));
                return true;
            case QEvent::MouseButtonDblClick:
                return drawing && m_view->wallMouseDoubleClick(static_cast<QMouseEvent *>(event));
            default:
                return false;
            }
        }
        if (event->type() == QEvent::KeyPress && drawing
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            m_view->wallEscape();
        return false;
    }

private:
    // The view handles the event first, as without the filter.
    void forward(QObject *watched, QEvent *event)
    {
        m_forwarding = true;
        QCoreApplication::sendEvent(watched, event);
        m_forwarding = false;
    }

    MNFloorPlanGraphicsView *m_view;
    bool m_forwarding = false;
};

void MNFloorPlanGraphicsView::openWallWindow()
{
    if (!m_wallWindow) {
        // The floor plan's tools exclude each other.
        closeToolWindows();
        m_wallWindow = new MNWallDlgImpl(this, document());
        setToolWindow(ToolWindow::Wall, m_wallWindow);
        m_wallWindow->move(mapToGlobal(QPoint(0, 0)));
        connect(m_wallWindow, &MNWallDlgImpl::propertyChanged, this,
                &MNFloorPlanGraphicsView::wallDlgPropertyChanged);
        // Through the scene: a window deleted with the view finds no scene
        // left to cancel a wall in.
        connect(m_wallWindow, &QObject::destroyed, m_floorPlanScene,
                [this] { wallDlgDestroyed(); });
        if (!m_wallDrawingFilter) {
            m_wallDrawingFilter = new MNWallDrawingFilter(this);
            viewport()->installEventFilter(m_wallDrawingFilter);
            installEventFilter(m_wallDrawingFilter);
        }
        // The rubber band follows the pointer between clicks.
        setMouseTracking(true);
    }
    m_wallWindow->show();
}

void MNFloorPlanGraphicsView::closeWallWindow()
{
    if (m_wallWindow)
        m_wallWindow->close();
}

void MNFloorPlanGraphicsView::wallDlgPropertyChanged()
{
    if (!m_wallWindow || !m_floorPlanScene->wallBeingDrawn())
        return;
    m_floorPlanScene->setWallStyle(m_wallWindow->colour(), m_wallWindow->thickness(MNUnitPlan),
                                   m_wallWindow->isAngleRestricted(), m_wallWindow->units());
}

void MNFloorPlanGraphicsView::wallDlgDestroyed()
{
    m_floorPlanScene->cancelWall();
    m_wallWindow = nullptr;
}

bool MNFloorPlanGraphicsView::wallMousePress(QMouseEvent *event)
{
    if (!m_wallWindow || event->button() != Qt::LeftButton)
        return false;
    const QPointF point = mapToScene(event->position().toPoint());
    if (m_floorPlanScene->wallBeingDrawn())
        m_floorPlanScene->addWallPoint(point);
    else
        m_floorPlanScene->beginWall(m_wallWindow->colour(), m_wallWindow->thickness(MNUnitPlan),
                                    m_wallWindow->isAngleRestricted(), m_wallWindow->units(),
                                    point);
    return true;
}

void MNFloorPlanGraphicsView::wallMouseMove(QMouseEvent *event)
{
    if (m_floorPlanScene->wallBeingDrawn())
        m_floorPlanScene->moveWallEnd(mapToScene(event->position().toPoint()));
}

bool MNFloorPlanGraphicsView::wallMouseDoubleClick(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_floorPlanScene->wallBeingDrawn())
        return false;
    MNShellServices *shell = shellServices();
    if (shell)
        shell->addUndoCheckpointFor(document(), tr("Add line"));
    m_floorPlanScene->finishWall(mapToScene(event->position().toPoint()));
    // A double-click where the wall began makes none: no step is left.
    if (shell)
        shell->settlePlanChangesFor(document());
    closeWallWindow();
    return true;
}

bool MNFloorPlanGraphicsView::wallEscape()
{
    if (!m_floorPlanScene->wallBeingDrawn())
        return false;
    m_floorPlanScene->cancelWall();
    return true;
}
