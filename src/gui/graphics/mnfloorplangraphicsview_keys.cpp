// The floor plan's own keys: stepping between tables and seats, nudging the
// selection with the arrow keys, and Escape for the tools.
#include "mnfloorplangraphicsview.h"

#include "mncursors.h"
#include "mndocument.h"
#include "mnfloorplangraphicsscene.h"
#include "mngraphicsitem.h"
#include "mnseatgraphicsitem.h"
#include "mnshellservices.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mntablegraphicsitem.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>

namespace {

bool hasSeats(const MNTable *table)
{
    return table && table->seatCount() > 0;
}

} // namespace

void MNFloorPlanGraphicsView::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool alt = modifiers & Qt::AltModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool arrow =
            key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;

    if ((alt && (key == Qt::Key_Left || key == Qt::Key_Right))
        || (ctrl && (key == Qt::Key_BracketLeft || key == Qt::Key_BracketRight))) {
        navigateTables(key == Qt::Key_Right || key == Qt::Key_BracketRight);
    } else if (alt && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        navigateSeats(key == Qt::Key_Down);
    } else if (arrow && !m_frozen) {
        nudgeSelection(key, modifiers);
        event->accept();
        return;
    } else if (key == Qt::Key_Escape) {
        // Deleting the sizing window ends the measurement.
        const bool sizing = !m_backgroundSizingWindow.isNull();
        delete m_backgroundSizingWindow.data();
        if (wallEscape() || sizing)
            event->accept();
        else
            MNGraphicsView::keyPressEvent(event);
        return;
    } else {
        MNGraphicsView::keyPressEvent(event);
        return;
    }
    event->accept();
    if (MNShellServices *shell = shellServices())
        shell->setActiveView(this);
}

bool MNFloorPlanGraphicsView::nudgeSelection(int key, Qt::KeyboardModifiers modifiers)
{
    MNDocument *doc = document();
    if (!doc)
        return false;
    QList<MNGraphicsItem *> items;
    QSet<const MNGraphicalObject *> objects;
    // Seats are child items and move only with their table.
    for (QGraphicsItem *item : graphicsScene()->selectedItems()) {
        auto *graphicsItem = dynamic_cast<MNGraphicsItem *>(item);
        if (!item->parentItem() && graphicsItem && graphicsItem->graphicalObject()) {
            items.append(graphicsItem);
            objects.insert(graphicsItem->graphicalObject());
        }
    }
    if (items.isEmpty())
        return false;

    beginBusyCursor();
    double snapSize = 0.0;
    // A non-positive snap size counts as no snapping.
    const bool snapping = doc->snapToGrid(MNUnitPlan, snapSize) && snapSize > 0.0;
    const double step = snapping ? snapSize
                                 : convertLength((modifiers & Qt::ShiftModifier) ? 0.01 : 0.05,
                                                 MNUnitMetres, MNUnitPlan);
    QPointF delta;
    if (key == Qt::Key_Left)
        delta = QPointF(-step, 0.0);
    else if (key == Qt::Key_Right)
        delta = QPointF(step, 0.0);
    else if (key == Qt::Key_Up)
        delta = QPointF(0.0, -step);
    else
        delta = QPointF(0.0, step);

    // Presses in quick succession on the same objects are one undo step; the
    // plan objects still hold the positions from before the first. Any other
    // step taken since, an undo or a rebuild of the scene ends the burst, so
    // the objects compared are always those the burst moved.
    MNShellServices *shell = shellServices();
    const quint64 sceneClears = m_floorPlanScene->clearCount();
    const bool sameBurst = m_nudgeBurst.clock.isValid()
            && m_nudgeBurst.clock.elapsed() <= nudgeBurstGapMs
            && m_nudgeBurst.undoStep == (shell ? shell->currentUndoStep() : 0)
            && m_nudgeBurst.sceneClears == sceneClears && m_nudgeBurst.objects == objects;
    if (shell && sameBurst)
        shell->continueUndoStepFor(doc, m_nudgeBurst.undoStep);
    else if (shell)
        shell->addUndoCheckpointFor(doc,
                                    QCoreApplication::translate("MNGraphicsItem", "Move item"));
    const quint64 stepBefore = shell ? shell->currentUndoStep() : 0;

    // Stored together, so the plan is rescored once per press; exactly where
    // the items stand, as a drag stores them.
    QList<QPair<MNGraphicalObject *, QPointF>> positions;
    positions.reserve(items.size());
    for (MNGraphicsItem *item : std::as_const(items)) {
        item->setPos(item->pos() + delta);
        if (snapping)
            graphicsScene()->snapToGrid(item);
        positions.append(qMakePair(item->graphicalObject(), item->pos()));
    }
    doc->setExactObjectPositions(positions);
    doc->noteOutsideChange();

    // Each press may end the burst: one that brought everything back where
    // it was leaves no step, and the next press starts a burst of its own.
    if (shell)
        shell->settlePlanChangesFor(doc);
    const quint64 stepAfter = shell ? shell->currentUndoStep() : 0;
    const bool burstGoesOn = sameBurst ? stepAfter == stepBefore : stepAfter != stepBefore;
    if (shell && !burstGoesOn) {
        m_nudgeBurst = NudgeBurst();
    } else {
        m_nudgeBurst.undoStep = stepAfter;
        m_nudgeBurst.sceneClears = sceneClears;
        m_nudgeBurst.objects = objects;
        m_nudgeBurst.clock.start();
    }

    if (m_showGuideLinesOn && items.size() == 1) {
        m_guideItem = items.first();
        viewport()->update();
        if (!m_nudgeGuideTimer) {
            m_nudgeGuideTimer = new QTimer(this);
            m_nudgeGuideTimer->setSingleShot(true);
            connect(m_nudgeGuideTimer, &QTimer::timeout, this,
                    &MNFloorPlanGraphicsView::onHideGuideLines);
        }
        // Shown until a short while after the last press.
        m_nudgeGuideTimer->start(nudgeGuideLinesMs);
    }
    endBusyCursor();
    return true;
}

void MNFloorPlanGraphicsView::navigateTables(bool forward)
{
    MNDocument *doc = document();
    if (!doc)
        return;
    if (MNTableGraphicsItem *tableItem = selectedTableItem()) {
        if (doc->tableCount() <= 1)
            return;
        MNTable *table = forward ? doc->nextTable(tableItem->table(), false)
                                 : doc->previousTable(tableItem->table(), false);
        if (!table)
            return;
        graphicsScene()->clearSelection();
        showTable(table);
    } else if (MNSeatGraphicsItem *seatItem = selectedSeatItem()) {
        MNTable *table = seatItem->table();
        graphicsScene()->clearSelection();
        showTable(table);
    } else if (doc->tableCount() > 0) {
        graphicsScene()->clearSelection();
        showTable(forward ? doc->tables().first() : doc->tables().last());
    }
}

void MNFloorPlanGraphicsView::navigateSeats(bool down)
{
    MNDocument *doc = document();
    if (!doc)
        return;
    MNTable *table = nullptr;
    int seat = 0;
    if (MNSeatGraphicsItem *seatItem = selectedSeatItem()) {
        table = seatItem->table();
        seat = seatItem->seatIndex() + (down ? 1 : -1);
        if (seat < 0) {
            table = doc->previousTable(table, true);
            seat = hasSeats(table) ? table->seatCount() - 1 : 0;
        } else if (table && seat >= table->seatCount()) {
            table = doc->nextTable(table, true);
            seat = 0;
        }
    } else if (MNTableGraphicsItem *tableItem = selectedTableItem();
               tableItem && hasSeats(tableItem->table())) {
        table = tableItem->table();
        seat = down ? 0 : table->seatCount() - 1;
    } else {
        QList<MNTable *> seated;
        for (MNTable *candidate : doc->tables()) {
            if (hasSeats(candidate))
                seated.append(candidate);
        }
        if (seated.isEmpty())
            return;
        table = down ? seated.first() : seated.last();
        seat = down ? 0 : table->seatCount() - 1;
    }
    if (!hasSeats(table))
        return;
    graphicsScene()->clearSelection();
    showSeat(table, seat);
}
