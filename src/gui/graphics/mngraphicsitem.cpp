/*
 * Gives plan items their shared behaviour: entering a scene, turning, stacking, the selection
 * frame and the end of a mouse drag. Entering a scene lists the item under its plan object, and
 * leaving the scene or being deleted drops that entry, so the scene can go from object to item. A
 * left-button drag of a top-level item is clamped to the plan, snapped by the scene and written to
 * the plan object, with an undo checkpoint taken before.
 */
#include "mngraphicsitem.h"

#include "mndocument.h"
#include "mngradient.h"
#include "mngraphicalobject.h"
#include "mngraphicsscene.h"
#include "mnselectionbatch.h"
#include "mnshellservices.h"

#include <QCoreApplication>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

// Half of the selection pen's width.
const double SelectionMargin = 3.5;

} // namespace

MNGraphicsItem::MNGraphicsItem(QGraphicsItem *parent, MNGraphicsScene *scene, MNDocument *document,
                               bool movable, bool selectable)
    : QAbstractGraphicsShapeItem(parent),
      m_scene(scene),
      m_document(document),
      m_movable(movable),
      m_selectable(selectable)
{
    static quint64 made = 0;
    m_serial = ++made;
}

// The entry has to be dropped here: when Qt's base destructor takes the item off its scene, this
// class's itemChange() no longer runs.
MNGraphicsItem::~MNGraphicsItem()
{
    MNSelectionBatch::itemLeaving(this);
    unlistFromScene();
}

QRectF MNGraphicsItem::boundingRect() const
{
    return objectRect().adjusted(-SelectionMargin, -SelectionMargin, SelectionMargin,
                                 SelectionMargin);
}

void MNGraphicsItem::addToScene()
{
    // A child enters the scene with its parent. The scene() test makes a repeated call harmless,
    // and m_scene is null once the scene is gone.
    if (!parentItem() && m_scene && scene() != m_scene)
        m_scene->addItem(this);
    GraphicsItemFlags flags = this->flags() | ItemUsesExtendedStyleOption;
    if (m_movable) {
        // A frozen plan takes its new items in frozen as well.
        const bool frozen = !parentItem() && m_scene && m_scene->itemsFrozen();
        flags.setFlag(ItemIsMovable, !frozen);
    }
    if (m_selectable)
        flags |= ItemIsSelectable;
    setFlags(flags);
}

bool MNGraphicsItem::isRotatable() const
{
    return !parentItem();
}

bool MNGraphicsItem::isAlignable() const
{
    return !parentItem();
}

void MNGraphicsItem::setAngle(int degrees)
{
    const QPointF c = objectRect().center();
    // Only the difference to the current angle is applied, since the transform accumulates: going
    // from 30 to 90 degrees turns by 60. The two translations keep the rectangle's centre in
    // place.
    const double delta = degrees - m_angle;
    QTransform turn;
    turn.translate(c.x(), c.y());
    turn.rotate(delta);
    turn.translate(-c.x(), -c.y());
    setTransform(turn, true);
    m_angle = degrees;
}

int MNGraphicsItem::angle() const
{
    return m_angle;
}

void MNGraphicsItem::changeZ(double delta)
{
    setZValue(zValue() + delta);
    if (MNGraphicalObject *object = graphicalObject(); object && m_document)
        m_document->setObjectZ(object, zValue());
    // Recursion carries the same delta to nested items and their plan objects, so the order among
    // them is kept; other Qt children only get the new z value.
    const QList<QGraphicsItem *> children = childItems();
    for (QGraphicsItem *child : children) {
        if (auto *item = dynamic_cast<MNGraphicsItem *>(child))
            item->changeZ(delta);
        else
            child->setZValue(child->zValue() + delta);
    }
}

bool MNGraphicsItem::isEditable() const
{
    return true;
}

bool MNGraphicsItem::isDeletable() const
{
    return !parentItem();
}

void MNGraphicsItem::storePosition()
{
    if (!m_document)
        return;
    m_document->setObjectPosition(graphicalObject(), int(std::lround(x())), int(std::lround(y())));
}

bool MNGraphicsItem::overlapsOtherItem() const
{
    QGraphicsScene *own = scene();
    if (!own)
        return false;
    QRectF r = boundingRect().united(childrenBoundingRect());
    // The joined rectangle is centred on the item's position: 100 wide at x 300, it starts at 250.
    r.moveTopLeft(QPointF(x() - r.width() / 2.0, y() - r.height() / 2.0));
    const QList<QGraphicsItem *> found =
            own->items(r, Qt::IntersectsItemBoundingRect, Qt::DescendingOrder);
    for (QGraphicsItem *item : found) {
        auto *other = dynamic_cast<MNGraphicsItem *>(item);
        if (other && other != this && !isAncestorOf(other))
            return true;
    }
    return false;
}

// Opens Qt's protected prepareGeometryChange() to other classes. It must run before the rectangle
// changes, or the scene goes on looking the item up by its old bounds.
void MNGraphicsItem::geometryAboutToChange()
{
    prepareGeometryChange();
}

QList<QPointF> MNGraphicsItem::snapPoints() const
{
    // The corners include the selection margin: for a 100 by 60 object they lie 53.5 and 33.5 from
    // the centre.
    const QRectF r = boundingRect();
    const QPointF c = r.center();
    const double w = r.width() / 2.0;
    const double h = r.height() / 2.0;
    return { QPointF(c.x() - w, c.y() - h), QPointF(c.x() + w, c.y() - h),
             QPointF(c.x() - w, c.y() + h), QPointF(c.x() + w, c.y() + h) };
}

QPointF MNGraphicsItem::centre() const
{
    return boundingRect().center();
}

MNGraphicsScene *MNGraphicsItem::graphicsScene() const
{
    return qobject_cast<MNGraphicsScene *>(scene());
}

void MNGraphicsItem::paintSelection(QPainter *painter) const
{
    if (!isSelected())
        return;
    MNGraphicsScene *own = graphicsScene();
    const QColor colour = own ? own->selectedColour() : QColor(Qt::red);
    // Half of this width falls outside the rectangle, so it has to change together with
    // SelectionMargin, or traces of the frame can stay behind.
    painter->setPen(QPen(QBrush(colour), 7.0, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(objectRect());
}

void MNGraphicsItem::setFillBrush(QPainter *painter, const MNGradient &fill, const QRectF &rect)
{
    if (fill.kind() == MNGradient::Texture) {
        const double w = std::round(rect.width() / 2.0);
        const double h = std::round(rect.height() / 2.0);
        painter->setBrushOrigin(QPointF(-w, -h));
    }
    painter->setBrush(fill.brush(rect));
}

void MNGraphicsItem::translateBy(QGraphicsItem *item, double dx, double dy)
{
    if (item)
        item->setTransform(QTransform::fromTranslate(dx, dy), true);
}

void MNGraphicsItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    QAbstractGraphicsShapeItem::mouseReleaseEvent(event);
    if (parentItem())
        return;
    MNGraphicsScene *own = graphicsScene();
    if (!own || !own->isFloorPlan() || event->button() != Qt::LeftButton)
        return;
    // A click without movement records nothing, and an item that cannot be
    // dragged (a frozen plan) moved nothing.
    if (event->scenePos() == event->buttonDownScenePos(Qt::LeftButton)
        || !(flags() & ItemIsMovable))
        return;
    // The plan object still holds the position from before the drag.
    MNShellServices *shell = shellServices();
    if (shell)
        shell->addUndoCheckpointFor(m_document,
                                    QCoreApplication::translate("MNGraphicsItem", "Move item"));
    const QRectF bounds = own->sceneRect();
    const double cx = qBound(0.0, x(), qMax(0.0, bounds.width()));
    const double cy = qBound(0.0, y(), qMax(0.0, bounds.height()));
    if (cx != x() || cy != y())
        setPos(cx, cy);
    // Besides snapping, this writes the positions of the selected items into their plan objects,
    // so it has to come after the clamping.
    own->snapAllToGrid(true);
    // Snapped or clamped back where it stood: no step.
    if (shell)
        shell->settlePlanChangesFor(m_document);
}

// Before the change scene() is still the old scene, so the entry is dropped then; a new one is
// made only once the item has arrived.
QVariant MNGraphicsItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemSceneChange) {
        MNSelectionBatch::itemLeaving(this);
        unlistFromScene();
    }
    else if (change == ItemSceneHasChanged)
        listInScene();
    return QAbstractGraphicsShapeItem::itemChange(change, value);
}

void MNGraphicsItem::listInScene()
{
    MNGraphicsScene *own = graphicsScene();
    MNGraphicalObject *object = own ? graphicalObject() : nullptr;
    if (!object)
        return;
    own->listItem(object, this);
    m_listedIn = own;
    m_listedObject = object;
}

void MNGraphicsItem::unlistFromScene()
{
    // Clearing both fields makes a second call do nothing, as when an item is taken off its scene
    // and then deleted.
    if (m_listedIn)
        m_listedIn->unlistItem(m_listedObject, this);
    m_listedIn = nullptr;
    m_listedObject = nullptr;
}
