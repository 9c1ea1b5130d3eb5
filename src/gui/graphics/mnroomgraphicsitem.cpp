/*
 * Draws the room and lets a handle at its bottom-right corner resize it. During a drag the handle
 * turns the pointer into a snapped corner and emits draggedTo; the room changes its rectangle,
 * which the handle reads back for its size label. On release the handle emits droppedTo, and the
 * room refits the scene, puts the handle on its actual corner and emits resizedByDrag. The
 * document supplies the units, the grid step, the outside colour and the background picture.
 */
#include "mnroomgraphicsitem.h"

#include "mndocument.h"
#include "mngradient.h"
#include "mnsystem.h"
#include "mntexthelpers.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QLocale>
#include <QPainter>

#include <cmath>

namespace {

const double kRoomZ = -9999.0;
const double kHandleZ = 99999.0;
const double kMinimumRoomMetres = 3.0;

int roundedInt(double value)
{
    return static_cast<int>(std::round(value));
}

QBrush roomBrush(const MNGradient &fill, const QRectF &rect)
{
    // The gradient is given whole numbers; rounding takes the nearest, so a width of 1234.6
    // becomes 1235 and not 1234.
    return fill.brush(roundedInt(rect.x()), roundedInt(rect.y()), roundedInt(rect.width()),
                      roundedInt(rect.height()));
}

double roundToStep(double value, double step)
{
    // A step of zero or less means no snapping and would otherwise spoil the division. With step
    // 50, 130 is 2.6 steps, rounds to 3 and gives 150.
    if (step <= 0.0)
        return value;
    return std::round(value / step) * step;
}

} // namespace

MNRoomGraphicsItem::MNRoomGraphicsItem(MNDocument *document, double width, double length,
                                       const MNGradient &fill)
    : QObject(nullptr), QGraphicsRectItem(0.0, 0.0, width, length), m_document(document)
{
    setPen(Qt::NoPen);
    setBrush(roomBrush(fill, rect()));
    setZValue(kRoomZ);
    setFlag(ItemUsesExtendedStyleOption);
    // The handle reads rect(), which the base constructor has already set. There is no scene yet,
    // so itemChange adds the handle later.
    setResizable(true);
}

MNRoomGraphicsItem::~MNRoomGraphicsItem()
{
    // The handle is no child of the room, so it must be deleted here. If the scene destroyed it
    // first, the QPointer is null and the delete does nothing.
    delete m_handle.data();
}

QVariant MNRoomGraphicsItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // This change is reported after the fact, so scene() is already the new scene, or null once
    // the room was taken out.
    if (change == ItemSceneHasChanged && m_handle) {
        if (QGraphicsScene *newScene = scene())
            newScene->addItem(m_handle);
        else if (m_handle->scene())
            m_handle->scene()->removeItem(m_handle);
    }
    return QGraphicsRectItem::itemChange(change, value);
}

void MNRoomGraphicsItem::setFill(const MNGradient &fill)
{
    setBrush(roomBrush(fill, rect()));
}

void MNRoomGraphicsItem::setResizable(bool on)
{
    // Both branches test the handle, so repeating a call with the same value does nothing.
    if (on && !m_handle) {
        m_handle = new MNRoomResizeGraphicsItem(m_document, this);
        connect(m_handle, &MNRoomResizeGraphicsItem::draggedTo, this,
                &MNRoomGraphicsItem::onResizeDraggedTo);
        connect(m_handle, &MNRoomResizeGraphicsItem::droppedTo, this,
                &MNRoomGraphicsItem::onResizedByDrag);
        // A room already in a scene gets no further scene change, so a handle made later has to be
        // added here.
        if (scene())
            scene()->addItem(m_handle);
    } else if (!on && m_handle) {
        delete m_handle.data();
        m_handle = nullptr;
    }
}

void MNRoomGraphicsItem::onResizeDraggedTo(QPointF pos)
{
    const double minimum = convertLength(kMinimumRoomMetres, MNUnitMetres, MNUnitPlan);
    QRectF r = rect();
    r.setRight(pos.x());
    r.setBottom(pos.y());
    // A pointer left of the room makes the width negative, which is below the minimum as well, so
    // the rectangle never turns inside out. The top-left corner stays where it is.
    if (r.width() < minimum)
        r.setWidth(minimum);
    if (r.height() < minimum)
        r.setHeight(minimum);
    setRect(r);
}

void MNRoomGraphicsItem::onResizedByDrag()
{
    if (scene())
        scene()->setSceneRect(rect());
    // The handle was dropped at the pointer's corner, which may lie inside the minimum size, so it
    // is moved back onto the corner the room really has.
    if (m_handle) {
        const QRectF r = rect();
        m_handle->setPos(r.right() - kHandleSize / 2, r.bottom() - kHandleSize / 2);
    }
    emit resizedByDrag();
}

void MNRoomGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
                               QWidget *widget)
{
    QGraphicsRectItem::paint(painter, option, widget);
    const MNFloorPlanBackgroundImage &image = m_document->floorPlanBackgroundImage();
    // The picture's sizes are divisors further down, so zero must not get past this point.
    if (image.picture.isNull() || image.width <= 0.0 || image.height <= 0.0)
        return;
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF r = rect();
    const double a = convertLength(r.width(), MNUnitPlan, MNUnitMetres);
    const double b = convertLength(r.height(), MNUnitPlan, MNUnitMetres);
    const double c = image.width;
    const double d = image.height;
    QRectF source(image.picture.rect());
    QRectF target = r;
    // A picture that fits is drawn whole at real size in the middle. In a room 10 metres wide, one
    // of 6 metres leaves a fifth of the width free on either side.
    if (a >= c && b >= d) {
        const double dx = (r.width() - r.width() * c / a) / 2;
        const double dy = (r.height() - r.height() * d / b) / 2;
        target.adjust(dx, dy, -dx, -dy);
    } else {
        // Otherwise the target stays the whole room and the source is cut: a 10 metre picture in a
        // 6 metre room loses a fifth on either side. In a direction where the picture is smaller,
        // the offset is negative and the source reaches past the picture, which keeps the scale.
        const double dx = source.width() * ((c - a) / c) / 2;
        const double dy = source.height() * ((d - b) / d) / 2;
        source.adjust(dx, dy, -dx, -dy);
    }
    painter->drawPixmap(target, image.picture, source);
    painter->restore();
}

MNRoomResizeGraphicsItem::MNRoomResizeGraphicsItem(MNDocument *document, MNRoomGraphicsItem *room)
    : QGraphicsObject(nullptr), m_document(document), m_room(room)
{
    setZValue(kHandleZ);
    setFlag(ItemIsMovable);
    const QRectF r = room->rect();
    // Centres the handle on the corner. This is a scene position taken from the room's own
    // coordinates, so the two agree only while the room stands at the scene's origin.
    setPos(r.right() - MNRoomGraphicsItem::kHandleSize / 2,
           r.bottom() - MNRoomGraphicsItem::kHandleSize / 2);
    setAcceptHoverEvents(true);
    setToolTip(QObject::tr("Drag to resize the room."));
}

QRectF MNRoomResizeGraphicsItem::boundingRect() const
{
    return QRectF(0.0, 0.0, MNRoomGraphicsItem::kHandleSize, MNRoomGraphicsItem::kHandleSize);
}

void MNRoomResizeGraphicsItem::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    m_hovered = true;
    QGraphicsObject::hoverEnterEvent(event);
    update();
}

void MNRoomResizeGraphicsItem::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    m_hovered = false;
    QGraphicsObject::hoverLeaveEvent(event);
    update();
}

void MNRoomResizeGraphicsItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Qt moves all selected movable items along with the one dragged, so a remaining selection
    // would travel with the handle.
    if (scene())
        scene()->clearSelection();
    m_pressed = true;
    QGraphicsObject::mousePressEvent(event);
    update();
}

QPointF MNRoomResizeGraphicsItem::snappedPoint(const QPointF &eventPos) const
{
    return snappedRoomPoint(pos() + eventPos);
}

QPointF MNRoomResizeGraphicsItem::snappedRoomPoint(const QPointF &p) const
{
    double step = 0.0;
    // Without a usable grid the corner moves in tenths of the document's unit, which matches the
    // one decimal of the size label.
    if (!m_document->snapToGrid(MNUnitPlan, step) || step <= 0.0)
        step = convertLength(0.1, m_document->units(), MNUnitPlan);
    return QPointF(roundToStep(p.x(), step), roundToStep(p.y(), step));
}

// The event's own position in the handle is mapped with a scene transform
// that Qt brings up to date only when it paints, so it lags behind a handle
// that moved since; the room does not move.
QPointF MNRoomResizeGraphicsItem::dragPoint(const QGraphicsSceneMouseEvent *event) const
{
    return snappedRoomPoint(m_room->mapFromScene(event->scenePos()));
}

void MNRoomResizeGraphicsItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_pressed) {
        // Override cursors stack up, so one is set per drag, at the first move, and taken back
        // once on release.
        if (!m_dragging) {
            QApplication::setOverrideCursor(Qt::SizeAllCursor);
            m_dragging = true;
        }
        if (!m_label) {
            m_label = new QGraphicsSimpleTextItem(this);
            m_label->setBrush(contrastingTextColour(m_document->floorPlanOutsideColour(), false));
            QFont font = m_label->font();
            font.setPixelSize(50);
            m_label->setFont(font);
            m_label->setPos(boundingRect().bottomRight());
        }
        // The room changes its rectangle during this signal, so the label written next shows the
        // new size, minimum included.
        emit draggedTo(dragPoint(event));
        updateLabel();
    }
    // The base class moves the handle freely with the mouse; it meets the snapped corner only on
    // release.
    QGraphicsObject::mouseMoveEvent(event);
}

void MNRoomResizeGraphicsItem::updateLabel()
{
    if (!m_dragging || !m_label)
        return;
    const int unit = m_document->units();
    const QRectF r = m_room->rect();
    const QLocale locale;
    m_label->setText(
            QStringLiteral("%1 x %2 %3")
                    .arg(locale.toString(convertLength(r.width(), MNUnitPlan, unit), 'f', 1),
                         locale.toString(convertLength(r.height(), MNUnitPlan, unit), 'f', 1),
                         MNDocument::lengthUnitName(unit, false)));
}

void MNRoomResizeGraphicsItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // A press without a move has set neither cursor nor label, so there is nothing to undo and no
    // signal to send.
    if (!m_dragging) {
        m_pressed = false;
        return;
    }
    const QPointF p = dragPoint(event);
    // The dropped corner is the handle's centre: 1000, 800 puts its top-left at 968, 768.
    setPos(p - QPointF(MNRoomGraphicsItem::kHandleSize / 2, MNRoomGraphicsItem::kHandleSize / 2));
    delete m_label;
    m_label = nullptr;
    QApplication::restoreOverrideCursor();
    QGraphicsObject::mouseReleaseEvent(event);
    update();
    m_pressed = false;
    m_dragging = false;
    // Sent after the flags are cleared, so a receiver finds isDragging() false and can place the
    // handle anew.
    emit droppedTo(p);
}

void MNRoomResizeGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // An unpainted handle still takes the mouse, as its bounding rectangle stays the same.
    if (!m_hovered || m_dragging)
        return;
    painter->save();
    QPen pen(QBrush(contrastingTextColour(m_document->floorPlanOutsideColour(), false)), 5,
             Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin);
    painter->setPen(pen);
    // The pen reaches 2.5 units to each side of a line, so an inset of 3.5 keeps the strokes
    // inside the bounding rectangle. Of 64 units 57 remain, which makes the arrow heads 9.5 long
    // each way.
    const QRectF r = boundingRect().adjusted(3.5, 3.5, -3.5, -3.5);
    const double t = r.width() / 6;
    const double cx = r.center().x();
    const double cy = r.center().y();
    // Two crossing lines, then two short strokes for the head at each of the four ends; the count
    // given to drawLines must match.
    const QLineF lines[] = {
        { cx, r.top(), cx, r.bottom() },
        { r.left(), cy, r.right(), cy },
        { cx - t, r.top() + t, cx, r.top() },
        { cx + t, r.top() + t, cx, r.top() },
        { r.right() - t, cy - t, r.right(), cy },
        { r.right() - t, cy + t, r.right(), cy },
        { cx - t, r.bottom() - t, cx, r.bottom() },
        { cx + t, r.bottom() - t, cx, r.bottom() },
        { r.left() + t, cy - t, r.left(), cy },
        { r.left() + t, cy + t, r.left(), cy },
    };
    painter->drawLines(lines, 10);
    painter->restore();
}
