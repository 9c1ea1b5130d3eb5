// Scaling the floor plan's background picture by measuring it: two clicks on
// the picture, the feature's real length from the user, and the picture (and
// on request the room) resized to match.
#include "mnbackgroundsizingwindow.h"
#include "mnbusylock.h"
#include "mndocument.h"
#include "mnfloorplangraphicsscene.h"
#include "mnfloorplangraphicsview.h"
#include "mnmessages.h"
#include "mnshellservices.h"
#include "mnsystem.h"
#include "mnusersettings.h"

#include <QApplication>
#include <QEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

// Half the opening of an arrow head, and the turn to the far end, in radians.
const double kArrowHeadHalfAngle = 0.39275;
// A rounded pi. At the longest head of 25 pixels the error of about 0.0004 radians shifts a corner
// by about 0.01 pixel, before corners are rounded to whole pixels.
const double kHalfTurn = 3.142;
// Heads are a fifth of the arrow's length, so this cap takes over from 125 pixels up.
const double kArrowHeadMaxLength = 25.0;
// Squared pixel length below which no arrow is drawn.
const int kArrowMinLengthSquared = 30;

// Bounds for each side of the resized picture. A side of exactly 5 or 200 metres still counts as
// usual, and going past a bound leads to a question, not a refusal.
const double kUsualSizeMinMetres = 5.0;
const double kUsualSizeMaxMetres = 200.0;

// Keeps tool tips from showing anywhere while the user aims at the picture.
// The application's own switch applies again once it goes.
class MNToolTipBlocker : public QObject
{
public:
    // Installed on the application object, so it sees the events of every widget. Qt drops the
    // filter when this object is destroyed, and the parent destroys it if the view goes first.
    explicit MNToolTipBlocker(QObject *parent) : QObject(parent)
    {
        qApp->installEventFilter(this);
        // The filter stops new tips; one already on screen has to be hidden here.
        QToolTip::hideText();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ToolTip)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// Scales one side by entered over measured length and derives the other from the pixel
// proportions, so a stored size that distorted the picture is not kept. A 20 x 12 metre picture of
// 1000 x 500 pixels, measured horizontally as 4 and entered as 5, has a ratio of 1.25 and becomes
// 25 x 12.5, not 25 x 15. Unusable input gives an invalid, and so empty, size.
QSizeF MNFloorPlanGraphicsView::scaledBackgroundImageSize(const QSizeF &currentSize,
                                                          const QSize &pixels,
                                                          double measuredMetres,
                                                          double enteredMetres, int direction,
                                                          const QPointF &delta)
{
    // The negated comparisons also turn away NaN, for which every ordinary comparison is false.
    if (!(measuredMetres > 0.0) || !(enteredMetres > 0.0) || pixels.width() <= 0
        || pixels.height() <= 0)
        return QSizeF();
    const double ratio = enteredMetres / measuredMetres;
    // A free measurement follows the longer component of the line, whatever its sign; an exact
    // diagonal goes by width.
    const bool byHeight = direction == SizingVertical
            || (direction == SizingFree && std::abs(delta.y()) > std::abs(delta.x()));
    double width = 0.0;
    double height = 0.0;
    if (byHeight) {
        height = currentSize.height() * ratio;
        // The height is a double, so multiplying before dividing keeps this out of integer
        // division.
        width = pixels.width() * height / pixels.height();
    } else {
        width = currentSize.width() * ratio;
        height = pixels.height() * width / pixels.width();
    }
    // A record without a size gives nothing to scale.
    if (!(width > 0.0) || !(height > 0.0) || !std::isfinite(width) || !std::isfinite(height))
        return QSizeF();
    return QSizeF(width, height);
}

bool MNFloorPlanGraphicsView::isUnusualBackgroundImageSize(const QSizeF &metres)
{
    return metres.width() < kUsualSizeMinMetres || metres.height() < kUsualSizeMinMetres
            || metres.width() > kUsualSizeMaxMetres || metres.height() > kUsualSizeMaxMetres;
}

// Pins the far end to the start's row or column, so the measured length runs along one axis. From
// (2, 3) with the pointer at (10, 5), a horizontal measurement ends at (10, 3).
QPointF MNFloorPlanGraphicsView::constrainedSizingPoint(const QPointF &start,
                                                        const QPointF &pointer, int direction)
{
    switch (direction) {
    case SizingHorizontal:
        return QPointF(pointer.x(), start.y());
    case SizingVertical:
        return QPointF(start.x(), pointer.y());
    // Free measuring, and a direction value not known here, leave the pointer as it is.
    default:
        return pointer;
    }
}

// Returns two triangles whose tips lie on the ends and point outwards, or an empty list, which
// paintMeasureArrow takes as no arrow at all. From (0, 0) to (100, 0) the head length is 20 and
// the first triangle is (0, 0), (18, -8), (18, 8).
QList<QPolygon> MNFloorPlanGraphicsView::measureArrowHeads(const QPoint &from, const QPoint &to)
{
    const int dx = to.x() - from.x();
    const int dy = to.y() - from.y();
    // An offset of 5 by 2 pixels gives 29 and no arrow, 5 by 3 gives 34 and draws one.
    if (dx * dx + dy * dy <= kArrowMinLengthSquared)
        return {};
    const double length = std::sqrt(double(dx * dx + dy * dy));
    const double head = std::min(0.2 * length, kArrowHeadMaxLength);
    const double angle = std::atan2(double(dy), double(dx));
    const auto offset = [head](double a) {
        return QPoint(int(std::lround(head * std::cos(a))), int(std::lround(head * std::sin(a))));
    };
    const auto triangle = [&offset](const QPoint &tip, double a) {
        return QPolygon({ tip, tip + offset(a - kArrowHeadHalfAngle),
                          tip + offset(a + kArrowHeadHalfAngle) });
    };
    return { triangle(from, angle), triangle(to, angle + kHalfTurn) };
}

// Opens the sizing window, or just shows the one already there without restarting its measurement.
// m_sizingState is 1 while the first click is awaited, 2 while the second is, 3 while the length
// is asked for and 0 when nothing is measured. Without a shell or a window from it, the state
// stays as it was.
void MNFloorPlanGraphicsView::startBackgroundImageSizing()
{
    if (!m_backgroundSizingWindow) {
        MNShellServices *shell = shellServices();
        if (!shell)
            return;
        MNUserSettings *settings = userSettings();
        const int direction = settings ? settings->backgroundImageSizingDirection() : SizingFree;
        closeToolWindows();
        MNBackgroundSizingWindow *window = shell->createBackgroundSizingWindow(this, direction);
        if (!window)
            return;
        setToolWindow(ToolWindow::BackgroundSizing, window);
        // The context object is a member of the view, so it is gone before the QWidget base
        // deletes child windows. A window destroyed that late no longer calls into a
        // half-destroyed view.
        connect(window, &QObject::destroyed, &m_sizingWindowWatch,
                [this] { backgroundImageSizingDlgDestroyed(); });
        m_sizingState = 1;
        suppressToolTips(true);
        // Presses must not start rubber-band selections while measuring.
        setDragMode(QGraphicsView::NoDrag);
    }
    m_backgroundSizingWindow->show();
}

// Puts the view back to normal however the window went: closed by the user, or deleted at the end
// of finishBackgroundImageMeasurement.
void MNFloorPlanGraphicsView::backgroundImageSizingDlgDestroyed()
{
    // The window's guarded pointer clears itself.
    m_sizingState = 0;
    suppressToolTips(false);
    setDragMode(QGraphicsView::RubberBandDrag);
    viewport()->update();
}

// Repeating a call is harmless. A finished measurement passes false twice, once before the length
// dialog and once when the window is destroyed.
void MNFloorPlanGraphicsView::suppressToolTips(bool suppress)
{
    if (suppress && !m_toolTipBlocker) {
        m_toolTipBlocker = new MNToolTipBlocker(this);
    } else if (!suppress && m_toolTipBlocker) {
        delete m_toolTipBlocker;
        m_toolTipBlocker = nullptr;
    }
}

// Read from the window at each use, so a direction changed between the two clicks takes effect at
// once.
int MNFloorPlanGraphicsView::sizingDirection() const
{
    const auto *window = qobject_cast<MNBackgroundSizingWindow *>(m_backgroundSizingWindow.data());
    return window ? window->direction() : SizingFree;
}

// Moves the free end of the arrow between the two clicks and asks for a repaint; in the other
// states the pointer is ignored.
void MNFloorPlanGraphicsView::backgroundSizingMouseMove(QMouseEvent *event)
{
    if (m_sizingState != 2 || !m_backgroundSizingWindow)
        return;
    m_sizingEnd = constrainedSizingPoint(m_sizingStart, mapToScene(event->position().toPoint()),
                                         sizingDirection());
    viewport()->update();
}

// Takes both points on button release: the first sets the start, the second fixes the end and goes
// on to the dialog. The view may be destroyed by the time this returns.
void MNFloorPlanGraphicsView::backgroundSizingMouseRelease(QMouseEvent *event)
{
    if (!m_backgroundSizingWindow || (m_sizingState != 1 && m_sizingState != 2))
        return;
    // The end of a pan puts the rubber band back.
    setDragMode(QGraphicsView::NoDrag);
    // Only the left button measures: a right drag pans towards the far end.
    if (event->button() != Qt::LeftButton || event->position() == QPointF(0.0, 0.0))
        return;
    const QPointF scenePos = mapToScene(event->position().toPoint());
    if (m_sizingState == 1) {
        m_sizingStart = scenePos;
        // With both ends equal, no arrow is drawn until the pointer has moved.
        m_sizingEnd = scenePos;
        m_sizingState = 2;
        if (MNUserSettings *settings = userSettings())
            settings->setBackgroundImageSizingDirection(sizingDirection());
    } else {
        // Read once, so the end point and the later scaling use the same direction.
        const int direction = sizingDirection();
        m_sizingEnd = constrainedSizingPoint(m_sizingStart, scenePos, direction);
        m_backgroundSizingWindow->hide();
        // The dialog runs its own event loop; in state 3 the move and release handlers ignore
        // mouse events that arrive meanwhile.
        m_sizingState = 3;
        finishBackgroundImageMeasurement(direction);
    }
}

// Asks for the real length of the measured line and applies the resulting scale. Cancelled or
// failed steps skip the resize but still reach the clean-up at the end, except when the view
// itself has gone.
void MNFloorPlanGraphicsView::finishBackgroundImageMeasurement(int direction)
{
    const QPointF delta = m_sizingStart - m_sizingEnd;
    const double measured = std::sqrt(delta.x() * delta.x() + delta.y() * delta.y());
    suppressToolTips(false);

    MNDocument *doc = document();
    MNShellServices *shell = shellServices();
    MNUserSettings *settings = userSettings();
    MNFeatureMeasurement measurement;
    // The dialog offers metres and feet only: a plan kept in plan units is
    // asked in metres.
    const int planUnit = doc ? doc->units() : MNUnitMetres;
    measurement.unit = planUnit == MNUnitFeet ? MNUnitFeet : MNUnitMetres;
    // The dialog starts from the length at the picture's present scale, which the user replaces
    // with the real one.
    measurement.distance = convertLength(measured, MNUnitPlan, measurement.unit);
    measurement.autoSizeRoom = settings ? settings->backgroundImageSizingAutoDimensions() : true;

    // The view can be destroyed while a dialog is open, so this guard is checked after each one
    // before a member is touched.
    QPointer<MNFloorPlanGraphicsView> self(this);
    const bool accepted = doc && shell && shell->runFeatureMeasurementDialog(this, measurement);
    if (!self)
        return;
    if (accepted) {
        const MNFloorPlanBackgroundImage &image = doc->floorPlanBackgroundImage();
        const QSizeF size = scaledBackgroundImageSize(
                QSizeF(image.width, image.height), image.picture.size(),
                convertLength(measured, MNUnitPlan, MNUnitMetres),
                convertLength(measurement.distance, measurement.unit, MNUnitMetres), direction,
                delta);
        // An invalid size is empty too, so a failed calculation changes nothing.
        bool goAhead = !size.isEmpty();
        if (goAhead && isUnusualBackgroundImageSize(size)) {
            // Two decimals, as the Dimensions window shows the room.
            const QLocale locale;
            const QString text =
                    tr("Are you sure you want to resize the background image to %1 x %2 %3?")
                            .arg(locale.toString(convertLength(size.width(), MNUnitMetres,
                                                               measurement.unit),
                                                 'f', 2),
                                 locale.toString(convertLength(size.height(), MNUnitMetres,
                                                               measurement.unit),
                                                 'f', 2),
                                 MNDocument::lengthUnitName(measurement.unit, false));
            goAhead = showWarningMessage(text, tr("OK"), tr("Cancel")) == 0;
            if (!self)
                return;
        }
        if (goAhead)
            applyBackgroundImageSize(size, measurement.autoSizeRoom);
        viewport()->update();
        // Kept once the length dialog was accepted, even if the resize was then declined.
        if (settings)
            settings->setBackgroundImageSizingAutoDimensions(measurement.autoSizeRoom);
    }
    // Deleting the window ends sizing.
    delete m_backgroundSizingWindow.data();
    m_sizingState = 0;
}

// Expects a document, which the caller has checked.
void MNFloorPlanGraphicsView::applyBackgroundImageSize(const QSizeF &metres, bool autoSizeRoom)
{
    // The picture and the room it sizes are one step, taken when the click
    // that measured ends.
    const MNPlanCommandScope command;
    MNDocument *doc = document();
    MNFloorPlanBackgroundImage image = doc->floorPlanBackgroundImage();
    image.width = metres.width();
    image.height = metres.height();
    image.constrained = true;
    // The checkpoint is asked for before the document changes, so that undo returns to the old
    // size.
    if (MNShellServices *shell = shellServices())
        shell->addUndoCheckpointFor(doc, tr("Scale background image"));
    doc->setFloorPlanBackgroundImage(image);
    if (!autoSizeRoom)
        return;
    // Only the room's sides change: read and written in the plan's own unit,
    // the chair, grid and snap sizes go back as they were.
    const int unit = doc->units();
    MNDimensions dimensions = doc->dimensions(unit);
    dimensions.roomWidth = convertLength(metres.width(), MNUnitMetres, unit);
    dimensions.roomLength = convertLength(metres.height(), MNUnitMetres, unit);
    doc->setDimensions(unit, dimensions);
    // The scene takes up the new dimensions first; the items are then fitted into that room.
    m_floorPlanScene->setupRoom();
    m_floorPlanScene->fitItemsIntoRoom();
}

// Works in viewport pixels, so the arrow keeps its line width and head size at any zoom. The
// painter must use viewport coordinates, and its state is restored afterwards.
void MNFloorPlanGraphicsView::paintMeasureArrow(QPainter &painter)
{
    const QPoint from = mapFromScene(m_sizingStart);
    const QPoint to = mapFromScene(m_sizingEnd);
    const QList<QPolygon> heads = measureArrowHeads(from, to);
    if (heads.isEmpty())
        return;
    const QColor colour = graphicsScene()->selectedColour();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QBrush(colour), 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(QBrush(colour, Qt::SolidPattern));
    painter.drawLine(from, to);
    for (const QPolygon &head : heads)
        painter.drawPolygon(head);
    painter.restore();
}
