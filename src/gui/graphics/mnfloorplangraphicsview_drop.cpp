// Pictures dropped on the floor plan become floor-plan images.
#include "mnballoontips.h"
#include "mndocument.h"
#include "mnfiles.h"
#include "mnfloorplangraphicsview.h"
#include "mnfloorplanobjects.h"
#include "mngraphicsitem.h"
#include "mngraphicsscene.h"
#include "mnmessages.h"
#include "mnobject.h"
#include "mnpixmap.h"
#include "mnshellservices.h"
#include "mnusersettings.h"

#include <QDropEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTimer>
#include <QMimeData>

#include <algorithm>

namespace {

// A 400 pixel side comes out at 2.0. The two limits below take effect under 100 pixels and over
// 1000 pixels.
constexpr double kMetresPerPixel = 0.005;
constexpr double kMinDroppedSize = 0.5;
constexpr double kMaxDroppedSize = 5.0;
constexpr int kLargePixels = 512;
constexpr int kAutoScrollDelayMilliseconds = 500;
constexpr int kAutoScrollRepeatMilliseconds = 75;
// The band along each edge that scrolls, and the step.
constexpr int kAutoScrollBand = 16;
// In scroll bar units per tick: 8 every 75 ms is roughly 107 a second.
constexpr int kAutoScrollStep = 8;

// The width (or height) a scroll bar takes from the view; a hidden one takes
// nothing, whatever its geometry says.
int barExtent(const QScrollBar *bar, bool vertical)
{
    if (!bar->isVisible())
        return 0;
    return vertical ? bar->width() : bar->height();
}

} // namespace

// Each side is scaled and clamped on its own, so a 400x60 picture gives 2.0 by 0.5, the height
// being raised from 0.3.
QSizeF MNFloorPlanGraphicsView::droppedImageSize(const QSize &pixels)
{
    return QSizeF(std::clamp(pixels.width() * kMetresPerPixel, kMinDroppedSize, kMaxDroppedSize),
                  std::clamp(pixels.height() * kMetresPerPixel, kMinDroppedSize, kMaxDroppedSize));
}

// One side over the limit is enough: 513x10 counts as large, 512x512 does not.
bool MNFloorPlanGraphicsView::isLargeDroppedImage(const QSize &pixels)
{
    return pixels.width() > kLargePixels || pixels.height() > kLargePixels;
}

// Returns true only once the image is in the document; dropEvent accepts the drop on that result.
// The refusals run from cheapest to most intrusive, so a frozen plan never gets as far as the size
// question.
bool MNFloorPlanGraphicsView::addDroppedPicture(const MNPixmap &picture, const QPoint &viewportPos)
{
    // A picture without pixels has no aspect to keep and nothing to show.
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return false;
    if (refuseWhileFrozen(tr("Uncheck '%1' to add images.")))
        return false;
    const QSize pixels = picture.size();
    MNUserSettings *settings = userSettings();
    if (settings && settings->warningLargeFloorPlanImage() && isLargeDroppedImage(pixels)) {
        const QString text =
                tr("The image is %1x%2 pixels. Using an image this large may cause slow loading, "
                   "drawing and saving.")
                        .arg(pixels.width())
                        .arg(pixels.height())
                + QLatin1Char('\n')
                + tr("Consider using a smaller image. Do you wish to use this image?");
        // Result 0 means go ahead; any other answer drops the picture before anything has changed.
        if (showConfigurableWarning(settings, QStringLiteral("warning/large_floor_plan_image"),
                                    text, tr("Yes"), tr("No"))
            != 0)
            return false;
    }
    // The undo step and the stacking value only once the picture is taken,
    // so a declined picture leaves the history as it was.
    MNShellServices *shell = shellServices();
    if (shell)
        shell->addUndoCheckpointFor(document(), tr("Dropped image"));
    // Leaves the new image as the only selected item once it is selected below.
    graphicsScene()->clearSelection();
    const QSizeF size = droppedImageSize(pixels);
    // The image starts at the centre of the scene and is moved to the drop point through its
    // graphics item. If the scene has no item for it, it stays at the centre.
    MNFloorPlanImage *image = document()->addFloorPlanImage(
            newObjectId(), picture, graphicsScene()->sceneRect().center(),
            document()->takeNextZOrder(), QString(), true, size.width(), size.height(), 0);
    if (!image)
        return false;
    if (MNGraphicsItem *item = graphicsScene()->findImageItem(image)) {
        item->setPos(mapToScene(viewportPos));
        item->setSelected(true);
        // setPos moves only the graphics item; this hands the new place on for keeping.
        item->storePosition();
    }
    if (shell)
        shell->setActiveView(this);
    // At the picture, where it was dropped.
    showBalloonTip(this, QStringLiteral("dropped_fpimage"), tr("Edit image"),
                   tr("Double click on the image to change it's size or other properties."),
                   QString(), 10000, true, viewport()->mapToGlobal(viewportPos));
    return true;
}

void MNFloorPlanGraphicsView::acceptPictureDrag(QDragEnterEvent *event)
{
    // Raw image data names no file, which the guest drag code leaves alone.
    if (isInteractive() && !event->isAccepted() && event->mimeData()->hasImage())
        event->acceptProposedAction();
}

// The base class handles the drop first, then a picture is looked for. Data without one gives a
// null pixmap, which addDroppedPicture turns down.
void MNFloorPlanGraphicsView::dropEvent(QDropEvent *event)
{
    MNGraphicsView::dropEvent(event);
    if (isInteractive()) {
        const MNPixmap picture = pixmapFromMimeData(event->mimeData());
        if (addDroppedPicture(picture, event->position().toPoint()))
            event->acceptProposedAction();
    }
    // Outside the condition, so the timers also end when the drop was refused or the view is not
    // interactive.
    stopAutoScroll();
}

// Auto-scroll

void MNFloorPlanGraphicsView::startAutoScrollDelay()
{
    // A countdown already under way is left to finish; restarting it on repeated calls would keep
    // putting off the first scroll.
    if (m_autoScrollDelayTimer)
        return;
    m_autoScrollDelayTimer = new QTimer(this);
    m_autoScrollDelayTimer->setSingleShot(true);
    connect(m_autoScrollDelayTimer, &QTimer::timeout, this, &MNFloorPlanGraphicsView::autoScroll);
    m_autoScrollDelayTimer->start(kAutoScrollDelayMilliseconds);
}

// Timers may be the sender of the running slot: deleted later.
static void discardTimer(QTimer *&timer)
{
    if (!timer)
        return;
    // Deletion waits for the event loop, so the timer is stopped now to prevent another tick.
    // Clearing the caller's pointer lets the null checks elsewhere mean that no timer is pending.
    timer->stop();
    timer->deleteLater();
    timer = nullptr;
}

void MNFloorPlanGraphicsView::stopAutoScroll()
{
    discardTimer(m_autoScrollDelayTimer);
    discardTimer(m_autoScrollRepeatTimer);
}

// Runs once when the delay ends, then on each repeat tick. The pointer position is read afresh
// every time, so a pointer resting in a band keeps scrolling and one that has left it ends the
// repeat.
void MNFloorPlanGraphicsView::autoScroll()
{
    discardTimer(m_autoScrollDelayTimer);
    const int x = m_pointerPosition.x();
    const int y = m_pointerPosition.y();
    bool stepped = false;
    QScrollBar *horizontal = horizontalScrollBar();
    QScrollBar *vertical = verticalScrollBar();
    // The view's width includes the vertical bar, so its extent is taken off: at width 800 with a
    // 15 pixel bar, the right band starts at x = 770. In a view so narrow that the bands overlap,
    // left wins.
    if (x < kAutoScrollBand) {
        horizontal->setValue(horizontal->value() - kAutoScrollStep);
        stepped = true;
    } else if (width() - barExtent(vertical, true) - x < kAutoScrollBand) {
        horizontal->setValue(horizontal->value() + kAutoScrollStep);
        stepped = true;
    }
    // Tested apart from the horizontal bands, so a corner scrolls both ways at once.
    if (y < kAutoScrollBand) {
        vertical->setValue(vertical->value() - kAutoScrollStep);
        stepped = true;
    } else if (height() - barExtent(horizontal, false) - y < kAutoScrollBand) {
        vertical->setValue(vertical->value() + kAutoScrollStep);
        stepped = true;
    }
    // A repeat timer already running is kept, which holds the rhythm steady. Being in a band
    // counts as a step even when the bar is at its end, since setValue just clamps, so the timer
    // runs on there.
    if (stepped && !m_autoScrollRepeatTimer) {
        m_autoScrollRepeatTimer = new QTimer(this);
        connect(m_autoScrollRepeatTimer, &QTimer::timeout, this,
                &MNFloorPlanGraphicsView::autoScroll);
        m_autoScrollRepeatTimer->start(kAutoScrollRepeatMilliseconds);
    } else if (!stepped) {
        discardTimer(m_autoScrollRepeatTimer);
    }
}
