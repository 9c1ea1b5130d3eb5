// The floor plan's grid and snapping, and the spreading of new items over the
// room.
#include "mnfloorplangraphicsscene.h"

#include "mncursors.h"
#include "mndocument.h"
#include "mngraphicalobject.h"
#include "mngraphicsitem.h"
#include "mnmessages.h"
#include "mnnewitemswarning.h"
#include "mnroomgraphicsitem.h"
#include "mnsystem.h"
#include "mntexthelpers.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace {

// Devices that make a printout or a picture rather than the screen.
bool isOutputDevice(const QPaintDevice *device)
{
    if (!device)
        return false;
    // Pixmaps and images count as output too, so a picture being rendered is treated like a
    // printout; a widget falls to the default and counts as the screen.
    switch (device->devType()) {
    case QInternal::Printer:
    case QInternal::Pixmap:
    case QInternal::Image:
    case QInternal::Picture:
        return true;
    default:
        return false;
    }
}

} // namespace

// Grid and snapping

double MNFloorPlanGraphicsScene::snapValue(double value) const
{
    double size = 0.0;
    // The size arrives through the second argument. The test is written as !(size > 0.0) so that a
    // NaN is turned away along with zero and negative sizes before the division.
    if (!document()->snapToGrid(MNUnitPlan, size) || !(size > 0.0))
        return value;
    // With a size of 25, a value of 37 gives 1.48 steps and snaps to 25, while 38 gives 1.52 and
    // snaps to 50. Halves round away from zero, so 12.5 becomes 25 and -12.5 becomes -25.
    const double steps = std::round(value / size);
    // Converting a double outside the range of int is undefined in C++, so such values, infinities
    // and NaN come back unsnapped.
    if (!std::isfinite(steps) || std::fabs(steps) > 2147483647.0)
        return value;
    return int(steps) * size;
}

void MNFloorPlanGraphicsScene::snapToGrid(QGraphicsItem *item)
{
    if (!item)
        return;
    double size = 0.0;
    if (!document()->snapToGrid(MNUnitPlan, size) || !(size > 0.0))
        return;
    item->setPos(snapValue(item->x()), snapValue(item->y()));
}

void MNFloorPlanGraphicsScene::snapAllToGrid(bool selectedOnly)
{
    MNBusyCursor busy;
    // Only visible top-level items are taken: children move along with their parent, and snapping
    // them too would shift them within it.
    const QList<MNGraphicsItem *> items = graphicsItems(true, selectedOnly, true);
    for (MNGraphicsItem *item : items) {
        snapToGrid(item);
        // The plan object takes the position the item ended up with; without this the move would
        // exist in the scene alone.
        if (MNGraphicalObject *object = item->graphicalObject())
            object->setPosition(item->pos());
    }
    // Done once after the loop, when every position is stored, rather than for each item.
    document()->rescore();
    document()->noteOutsideChange();
}

void MNFloorPlanGraphicsScene::drawForeground(QPainter *painter, const QRectF &exposed)
{
    MNGraphicsScene::drawForeground(painter, exposed);
    const auto [width, length, chair, drawGrid, printGrid, snapGrid, gridSize, snapSize] =
            document()->dimensions(MNUnitPlan);
    if (!drawGrid || gridSize <= 0 || !m_roomItem)
        return;
    // The magnifier renders into a picture, which would count as output here, so its flag lets the
    // grid through even when grid printing is off.
    if (isOutputDevice(painter->device()) && !printGrid && !m_renderingMagnifier)
        return;
    // Lines 4 device pixels apart or closer would only grey the room.
    if (gridSize * painter->deviceTransform().m11() <= 4.0)
        return;

    painter->save();
    // The pens are made at the first grid drawn and kept; their colours are set on every paint, so
    // they follow a changed room colour.
    if (!m_majorGridPen) {
        m_majorGridPen = std::make_unique<QPen>(QBrush(QColor(Qt::gray), Qt::SolidPattern), 4.0,
                                                Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        m_minorGridPen = std::make_unique<QPen>(QBrush(QColor(Qt::gray), Qt::SolidPattern), 2.0,
                                                Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    }
    const QColor room = insideColour().averageColour();
    QColor minor = distinguishableColour(QColor(Qt::gray), room);
    minor.setAlpha(128);
    // The major lines move further from the room's lightness in the direction the minor ones
    // already took, so they stand out more on dark and light rooms alike.
    QColor major = minor.lightness() < room.lightness() ? minor.darker(200) : minor.lighter(200);
    major.setAlpha(128);
    m_minorGridPen->setColor(minor);
    m_majorGridPen->setColor(major);

    const QRectF r = m_roomItem->rect();
    // Each line is computed from its index, so rounding errors do not add up, and k keeps counting
    // over skipped lines, so every fifth stays major whatever part is exposed. With a grid of 50
    // and a room 320 wide, lines run from 0 to 300, with the major ones at 0 and 250.
    for (int k = 0;; ++k) {
        const double x = double(k) * gridSize;
        if (x > r.width())
            break;
        if (x < exposed.left() || x > exposed.right())
            continue;
        painter->setPen(k % 5 == 0 ? *m_majorGridPen : *m_minorGridPen);
        painter->drawLine(QLineF(x, 0.0, x, r.height()));
    }
    for (int k = 0;; ++k) {
        const double y = double(k) * gridSize;
        if (y > r.height())
            break;
        if (y < exposed.top() || y > exposed.bottom())
            continue;
        painter->setPen(k % 5 == 0 ? *m_majorGridPen : *m_minorGridPen);
        painter->drawLine(QLineF(0.0, y, r.width(), y));
    }
    painter->restore();
}

// Placing new items

namespace {

// What the item covers round its position, as turned, with its seats.
QRectF extentOf(const QGraphicsItem *item)
{
    // Subtracting the position leaves a rectangle relative to it, which can be tried at other
    // places. An item at (100, 50) covering (80, 30) to (120, 70) yields (-20, -20) to (20, 20).
    return item->mapRectToScene(item->boundingRect().united(item->childrenBoundingRect()))
            .translated(-item->pos());
}

} // namespace

void MNFloorPlanGraphicsScene::addObstacles(MNFreePlaces &places,
                                            const QList<QGraphicsItem *> &except) const
{
    // Hidden items are obstacles as well, since visibleOnly is false here.
    for (MNGraphicsItem *other : graphicsItems(true, false, false)) {
        if (!except.contains(other))
            places.addObstacle(extentOf(other).translated(other->pos()));
    }
}

void MNFloorPlanGraphicsScene::placeNewItem(QGraphicsItem *item, double spacing,
                                            const QPointF &centre)
{
    placeNewItems(QList<QGraphicsItem *>() << item, spacing, centre);
}

void MNFloorPlanGraphicsScene::placeNewItems(const QList<QGraphicsItem *> &newItems, double spacing,
                                             const QPointF &centre)
{
    // Null entries are dropped first, because items, extents and the placed results are matched by
    // index below.
    QList<QGraphicsItem *> items;
    for (QGraphicsItem *item : newItems) {
        if (item)
            items.append(item);
    }
    MNFreePlaces::Result placed;
    if (!items.isEmpty()) {
        MNBusyCursor busy;
        double snapSize = 0.0;
        const bool snapping = document()->snapToGrid(MNUnitPlan, snapSize);
        MNFreePlaces places(sceneRect().size(), snapSize, snapping);
        // The new items may already be in the scene; leaving them out keeps their old positions
        // from blocking their own placement.
        addObstacles(places, items);
        QList<QRectF> extents;
        for (QGraphicsItem *item : items)
            extents.append(extentOf(item));
        placed = places.place(extents, spacing, centre);
        for (int k = 0; k < items.size(); ++k) {
            QGraphicsItem *item = items.at(k);
            item->setPos(placed.positions.at(k));
            if (placed.overlaps.at(k))
                bringItemToFront(item);
            auto *graphicsItem = dynamic_cast<MNGraphicsItem *>(item);
            // An item that is no MNGraphicsItem, or has no plan object, is moved in the scene
            // only.
            if (MNGraphicalObject *object =
                        graphicsItem ? graphicsItem->graphicalObject() : nullptr)
                object->setPosition(item->pos());
        }
        document()->rescore();
        document()->noteOutsideChange();
    }
    // The selection counts with its seats: a table whose chairs stand
    // outside is outside.
    bool outside = placed.outside;
    if (m_roomItem && !outside) {
        QRectF selected;
        for (QGraphicsItem *item : itemsExceptRoom(true, true, true))
            selected |=
                    item->mapRectToScene(item->boundingRect().united(item->childrenBoundingRect()));
        // An empty selection leaves a null rectangle, which QRectF::contains() never accepts;
        // without the isNull() test it would be reported as outside the room.
        outside = !selected.isNull() && !m_roomItem->rect().contains(selected);
    }
    warnAboutNewItems(placed.overlapping, outside);
}

bool MNFloorPlanGraphicsScene::findFreePlace(QGraphicsItem *item, double step)
{
    if (!item)
        return false;
    double snapSize = 0.0;
    const bool snapping = document()->snapToGrid(MNUnitPlan, snapSize);
    MNFreePlaces places(sceneRect().size(), snapSize, snapping);
    addObstacles(places, { item });
    // Serves as the start of the search and receives the place found. On failure the item is not
    // moved; on success only the item moves, and storing the position in its plan object is left
    // to the caller.
    QPointF position = item->pos();
    if (!places.findFreePlace(extentOf(item), position, step))
        return false;
    item->setPos(position);
    return true;
}
