// The floor plan's grid and snapping, and the spreading of new items over the
// room.
#include "mnfloorplangraphicsscene.h"

#include "mncursors.h"
#include "mndocument.h"
#include "mngraphicalobject.h"
#include "mngraphicsitem.h"
#include "mnmessages.h"
#include "mnroomgraphicsitem.h"
#include "mnsystem.h"
#include "mntexthelpers.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <cfloat>
#include <cmath>

namespace {

// Devices that make a printout or a picture rather than the screen.
bool isOutputDevice(const QPaintDevice *device)
{
    if (!device)
        return false;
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

int itemAngle(const QGraphicsItem *item)
{
    const auto *graphicsItem = dynamic_cast<const MNGraphicsItem *>(item);
    return graphicsItem ? graphicsItem->angle() : 0;
}

} // namespace

// Grid and snapping

double MNFloorPlanGraphicsScene::snapValue(double value) const
{
    double size = 0.0;
    if (!document()->snapToGrid(MNUnitPlan, size) || !(size > 0.0))
        return value;
    const double steps = std::round(value / size);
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
    const QList<MNGraphicsItem *> items = graphicsItems(true, selectedOnly, true);
    for (MNGraphicsItem *item : items) {
        snapToGrid(item);
        if (MNGraphicalObject *object = item->graphicalObject())
            object->setPosition(item->pos());
    }
    document()->rescore();
    document()->setContentChanged();
}

void MNFloorPlanGraphicsScene::drawForeground(QPainter *painter, const QRectF &exposed)
{
    MNGraphicsScene::drawForeground(painter, exposed);
    const auto [width, length, chair, drawGrid, printGrid, snapGrid, gridSize, snapSize] =
            document()->dimensions(MNUnitPlan);
    if (!drawGrid || gridSize <= 0 || !m_roomItem)
        return;
    if (isOutputDevice(painter->device()) && !printGrid && !m_renderingMagnifier)
        return;
    // Lines 4 device pixels apart or closer would only grey the room.
    if (gridSize * painter->deviceTransform().m11() <= 4.0)
        return;

    painter->save();
    if (!m_majorGridPen) {
        m_majorGridPen = std::make_unique<QPen>(QBrush(QColor(Qt::gray), Qt::SolidPattern), 4.0,
                                                Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        m_minorGridPen = std::make_unique<QPen>(QBrush(QColor(Qt::gray), Qt::SolidPattern), 2.0,
                                                Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    }
    const QColor room = insideColour().averageColour();
    QColor minor = distinguishableColour(QColor(Qt::gray), room);
    minor.setAlpha(128);
    QColor major = minor.lightness() < room.lightness() ? minor.darker(200) : minor.lighter(200);
    major.setAlpha(128);
    m_minorGridPen->setColor(minor);
    m_majorGridPen->setColor(major);

    const QRectF r = m_roomItem->rect();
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

void MNFloorPlanGraphicsScene::placeNewItem(QGraphicsItem *item, double spacing,
                                            const QPointF &centre)
{
    placeNewItems(QList<QGraphicsItem *>() << item, spacing, centre);
}

void MNFloorPlanGraphicsScene::placeNewItems(const QList<QGraphicsItem *> &newItems, double spacing,
                                             const QPointF &centre)
{
    QList<QGraphicsItem *> items;
    for (QGraphicsItem *item : newItems) {
        if (item)
            items.append(item);
    }
    double snapSize = 0.0;
    const bool snapping = document()->snapToGrid(MNUnitPlan, snapSize) && snapSize > 0.0;
    const double sceneW = sceneRect().width();
    const double sceneH = sceneRect().height();

    int overlapping = 0;
    if (!items.isEmpty()) {
        MNBusyCursor busy;
        QGraphicsItem *first = items.first();
        const QRectF extent =
                QTransform()
                        .rotate(itemAngle(first))
                        .mapRect(first->boundingRect().united(first->childrenBoundingRect()));
        double cellW = spacing + extent.width();
        double cellH = spacing + extent.height();
        if (snapping) {
            cellW = snapValue(cellW);
            cellH = snapValue(cellH);
        }

        const int n = int(items.size());
        int rows = 1;
        int columns = 1;
        if (n > 1 && cellW > 0.0 && cellH > 0.0 && sceneW > 0.0 && sceneH > 0.0) {
            // The room's shape counted in cells.
            const double a = (sceneW / cellW) / (sceneH / cellH);
            double bestM = DBL_MAX;
            int bestE = n;
            for (int r = 1; r <= n; ++r) {
                const int c = qMax(1, (n + r - 1) / r);
                const int e = c * r - n;
                const double ratio = double(c) / r;
                const double m = std::fabs(ratio - a) / (a + ratio);
                if ((e < c && e < r && m < bestM) || (m == bestM && e <= bestE)) {
                    bestM = m;
                    bestE = e;
                    rows = r;
                    columns = c;
                }
            }
        } else if (n > 1) {
            columns = n;
        }

        const double x0 = snapValue(centre.x() - (columns - 1) * cellW * 0.5);
        const double y0 = snapValue(centre.y() - (rows - 1) * cellH * 0.5);
        const double maxX = snapping ? snapValue(sceneW) : sceneW;
        const double maxY = snapping ? snapValue(sceneH) : sceneH;
        for (int k = 0; k < n; ++k) {
            const int i = k / columns;
            const int j = k % columns;
            const double x = qBound(0.0, x0 + j * cellW, qMax(0.0, maxX));
            const double y = qBound(0.0, y0 + i * cellH, qMax(0.0, maxY));
            items.at(k)->setPos(x, y);
            snapToGrid(items.at(k));
        }

        const double step = qMax(snapSize, 0.5 * qMin(cellW, cellH));
        for (QGraphicsItem *item : items) {
            auto *graphicsItem = dynamic_cast<MNGraphicsItem *>(item);
            if (!graphicsItem || !graphicsItem->overlapsOtherItem())
                continue;
            if (!findFreePlace(item, step)) {
                bringItemToFront(item);
                ++overlapping;
            }
        }
        for (QGraphicsItem *item : items) {
            snapToGrid(item);
            auto *graphicsItem = dynamic_cast<MNGraphicsItem *>(item);
            if (MNGraphicalObject *object =
                        graphicsItem ? graphicsItem->graphicalObject() : nullptr)
                object->setPosition(item->pos());
        }
        document()->rescore();
        document()->setContentChanged();
    }

    if (overlapping > 0) {
        showWarningMessage(
                tr("At least one item is overlapping another item. You might like to Undo this "
                   "operation and increase the room size (click the ruler button at the top of "
                   "the 'Floor plan' pane or drag the bottom right corner of the room)."),
                tr("OK"));
        return;
    }
    const QRectF placed = itemsBoundingRect(true, true);
    if (m_roomItem && !placed.isNull() && !m_roomItem->rect().contains(placed))
        showWarningMessage(
                tr("At least one new item is outside the boundary of the room. You might like to "
                   "increase the room size (click the ruler button at the top of the 'Floor "
                   "plan' pane or drag the bottom right corner of the room)."),
                tr("OK"));
}

bool MNFloorPlanGraphicsScene::findFreePlace(QGraphicsItem *item, double step)
{
    // A step of nothing would never leave the start.
    if (!item || !(step > 0.0) || !std::isfinite(step))
        return false;
    double snapSize = 0.0;
    const bool snapping = document()->snapToGrid(MNUnitPlan, snapSize) && snapSize > 0.0;
    // A smaller step would be rounded back onto the same place.
    if (snapping)
        step = qMax(step, snapSize);
    const QRectF r = item->boundingRect().united(item->childrenBoundingRect());
    // Every item has some extent; a bare point would spiral for ever.
    const double w = qMax(r.width(), 1.0);
    const double h = qMax(r.height(), 1.0);
    const double sceneW = sceneRect().width();
    const double sceneH = sceneRect().height();
    static const int dx[4] = { 1, 0, -1, 0 };
    static const int dy[4] = { 0, -1, 0, 1 };

    double x = item->x();
    double y = item->y();
    int leg = 0;
    for (int direction = 0;; direction = (direction + 1) % 4) {
        if (direction == 0 || direction == 2)
            ++leg;
        for (int s = 0; s < leg; ++s) {
            x += step * dx[direction];
            y += step * dy[direction];
            if (snapping) {
                x = snapValue(x);
                y = snapValue(y);
            }
            if (x < 0.0 || x > sceneW || y < 0.0 || y > sceneH) {
                if (w * leg > sceneW || h * leg > sceneH)
                    return false;
                continue;
            }
            QRectF candidate(0.0, 0.0, r.width(), r.height());
            candidate.moveCenter(QPointF(x, y));
            const QList<QGraphicsItem *> found = items(candidate, Qt::IntersectsItemBoundingRect);
            bool free = true;
            for (QGraphicsItem *other : found) {
                if (other != item && !item->isAncestorOf(other)
                    && dynamic_cast<MNGraphicsItem *>(other)) {
                    free = false;
                    break;
                }
            }
            if (free) {
                item->setPos(x, y);
                return true;
            }
        }
    }
}
