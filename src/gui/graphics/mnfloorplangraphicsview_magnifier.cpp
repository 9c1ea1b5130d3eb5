// The floor plan's magnifier: an enlarged circle of the plan drawn round the
// pointer over the view, and the settings window that sizes it.
#include "mnfloorplangraphicsscene.h"
#include "mnfloorplangraphicsview.h"
#include "mnmagnificationwindow.h"
#include "mnshellservices.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

// Repaints the circle's area wherever the pointer comes, goes or moves. Update
// requests are gathered until the next paint, so repainting the old area here
// and the new one from the event covers the move whatever the view does.
class MNMagnifierTracker : public QObject
{
public:
    explicit MNMagnifierTracker(MNFloorPlanGraphicsView *view) : QObject(view), m_view(view) { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_view->m_magnifierOn)
            return QObject::eventFilter(watched, event);
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
            m_view->updateMagnifierArea();
            m_view->updateMagnifierAreaAt(static_cast<QMouseEvent *>(event)->position().toPoint());
            break;
        case QEvent::DragMove:
            m_view->updateMagnifierArea();
            m_view->updateMagnifierAreaAt(
                    static_cast<QDragMoveEvent *>(event)->position().toPoint());
            break;
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::DragEnter:
        case QEvent::DragLeave:
            m_view->updateMagnifierArea();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    MNFloorPlanGraphicsView *m_view;
};

void MNFloorPlanGraphicsView::setMagnifierOn(bool on)
{
    m_magnifierMask = QBitmap();
    m_magnifierImage = QPixmap();
    if (on == m_magnifierOn)
        return;
    if (on) {
        if (!m_magnifierTracker) {
            m_magnifierTracker = new MNMagnifierTracker(this);
            viewport()->installEventFilter(m_magnifierTracker);
            installEventFilter(m_magnifierTracker);
            // Scrolling shifts the old circle with the plan: draw it anew.
            for (QScrollBar *bar : { horizontalScrollBar(), verticalScrollBar() }) {
                connect(bar, &QScrollBar::valueChanged, this, [this] {
                    if (m_magnifierOn)
                        viewport()->update();
                });
            }
        }
        if (QWidget *window = toolWindow(ToolWindow::Magnification)) {
            window->show();
        } else if (MNShellServices *shell = shellServices()) {
            if (MNMagnificationWindow *created = shell->createMagnificationWindow(
                        this, m_magnifierSize, m_magnificationLevel)) {
                setToolWindow(ToolWindow::Magnification, created);
                // Top edge on the view's, centred across it.
                created->adjustSize();
                created->move(mapToGlobal(QPoint((width() - created->width()) / 2, 0)));
                connect(created, &QObject::destroyed, this,
                        &MNFloorPlanGraphicsView::magnificationDlgDestroyed);
                connect(created, &MNMagnificationWindow::sizeChange, this,
                        &MNFloorPlanGraphicsView::magnificationSizeChanged);
                connect(created, &MNMagnificationWindow::levelChange, this,
                        &MNFloorPlanGraphicsView::magnificationLevelChanged);
                created->show();
            }
        }
    } else if (QWidget *window = toolWindow(ToolWindow::Magnification)) {
        window->hide();
    }
    m_magnifierOn = on;
    viewport()->update();
}

void MNFloorPlanGraphicsView::setMagnification(int size, double level)
{
    // Clear the old circle before it changes size.
    if (m_magnifierOn)
        viewport()->update();
    m_magnificationLevel = level;
    m_magnifierSize = size;
    m_magnifierMask = QBitmap();
    m_magnifierImage = QPixmap();
    if (auto *window =
                qobject_cast<MNMagnificationWindow *>(toolWindow(ToolWindow::Magnification))) {
        window->setSize(size);
        window->setLevel(level);
    }
    if (m_magnifierOn)
        viewport()->update();
}

void MNFloorPlanGraphicsView::magnificationDlgDestroyed()
{
    // The magnifier stays on; the bar's button makes a new window. The
    // window's guarded pointer clears itself.
}

void MNFloorPlanGraphicsView::magnificationSizeChanged(int size)
{
    if (size == m_magnifierSize)
        return;
    m_magnifierSize = size;
    m_magnifierMask = QBitmap();
    m_magnifierImage = QPixmap();
    if (m_magnifierOn)
        viewport()->update();
    // Kept with the plan's view.
    markNeedsSaving();
}

void MNFloorPlanGraphicsView::magnificationLevelChanged(double level)
{
    if (level == m_magnificationLevel)
        return;
    m_magnificationLevel = level;
    m_magnifierMask = QBitmap();
    m_magnifierImage = QPixmap();
    if (m_magnifierOn)
        viewport()->update();
    // Kept with the plan's view.
    markNeedsSaving();
}

QRect MNFloorPlanGraphicsView::magnifierTargetRect(QPoint pos, int size)
{
    return QRect(pos.x() - size / 2, pos.y() - size / 2, size, size);
}

QRect MNFloorPlanGraphicsView::magnifierSourceRect(QPoint pos, int size, double level)
{
    const int side = int(std::lround(size / level));
    return QRect(pos.x() - side / 2, pos.y() - side / 2, side, side);
}

QRect MNFloorPlanGraphicsView::magnifierArea(QPoint pos, int size)
{
    return magnifierTargetRect(pos, size + 2);
}

void MNFloorPlanGraphicsView::updateMagnifierArea()
{
    updateMagnifierAreaAt(m_pointerPosition);
}

void MNFloorPlanGraphicsView::updateMagnifierAreaAt(QPoint pos)
{
    viewport()->update(magnifierArea(pos, m_magnifierSize));
}

void MNFloorPlanGraphicsView::paintMagnifier(QPainter &painter)
{
    const int size = m_magnifierSize;
    if (size <= 0 || m_magnificationLevel <= 0)
        return;
    const QRect target = magnifierTargetRect(m_pointerPosition, size);
    const QRect source = magnifierSourceRect(m_pointerPosition, size, m_magnificationLevel);
    if (m_magnifierMask.isNull()) {
        m_magnifierMask = QBitmap(size, size);
        QPainter maskPainter(&m_magnifierMask);
        maskPainter.setPen(Qt::NoPen);
        maskPainter.fillRect(m_magnifierMask.rect(), Qt::color0);
        maskPainter.setBrush(Qt::color1);
        maskPainter.drawEllipse(m_magnifierMask.rect());
    }
    if (m_magnifierImage.isNull())
        m_magnifierImage = QPixmap(size, size);
    {
        // A fresh picture each time: the mask of the last one would hide
        // the corners from this rendering.
        m_magnifierImage.setMask(QBitmap());
        QPainter imagePainter(&m_magnifierImage);
        imagePainter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        // The grid shows in the picture as it does on screen.
        m_floorPlanScene->setRenderingMagnifier(true);
        render(&imagePainter, QRectF(0, 0, size, size), source, Qt::KeepAspectRatio);
        m_floorPlanScene->setRenderingMagnifier(false);
    }
    m_magnifierImage.setMask(m_magnifierMask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPixmap(target, m_magnifierImage);
    painter.setPen(QPen(Qt::gray));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(target);
}
