/*
 * Shows a scene of tables and seats and turns mouse, key, wheel, pinch and menu input into changes
 * of the plan. Commands read the scene's selection, gather plan objects from it and call the
 * document; the items may be made anew by that, so objects and seat numbers, not items, are
 * carried across an edit. A guest drag is armed by a press on a seat, starts once the mouse has
 * moved far enough and ends in dropEvent, which seats or unseats the guests. paintEvent settles
 * where the hint goes before the base class paints, because drawBackground reads the result.
 */
#include "mngraphicsview.h"

#include "mnbusylock.h"
#include "mncolourkeygraphicsitem.h"
#include "mncursors.h"
#include "mndocument.h"
#include "mndrag.h"
#include "mnfloorplanobjects.h"
#include "mngetstringdlgimpl.h"
#include "mngraphicsitem.h"
#include "mngraphicsscene.h"
#include "mngraphicstip.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnmessages.h"
#include "mnroomgraphicsitem.h"
#include "mnseatgraphicsitem.h"
#include "mnselectionbatch.h"
#include "mnseating.h"
#include "mnshellservices.h"
#include "mnsignalblocker.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mntablegraphicsitem.h"
#include "mnusersettings.h"
#include "mnviewcommands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDragEnterEvent>
#include <QFontMetrics>
#include <QGestureEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMimeData>
#include <QPainter>
#include <QPinchGesture>
#include <QScrollBar>
#include <QSet>
#include <QStatusBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Each out factor is the inverse of its in factor, 1/1.3 = 0.7692308 and 1/1.1 = 0.9090909, so a
// step in and a step out cancel but for rounding. Change them in pairs.
const float kZoomInFactor = 1.3f;
const float kZoomOutFactor = 0.7692308f;
const float kPinchInFactor = 1.1f;
const float kPinchOutFactor = 0.9090909f;
// Compared with the zoom before a step, not after it: from 3.0 one more step of 1.3 still runs and
// ends at 3.9, where canZoomIn says no.
const double kMaxZoomInFrom = 3.0;
const int kZoomMessageMilliseconds = 2000;
// Measured in plan units, so the way on screen grows with the zoom: at x2 the mouse has to travel
// more than 6 pixels.
const double kDragStartDistance = 3.0;

QString lockedMessage(const MNGuest *guest)
{
    return QObject::tr("Guest '%1' is locked.\nUnlock before (re)assigning.").arg(guest->name());
}

QPointF roundedPos(const QPointF &pos)
{
    return QPointF(std::round(pos.x()), std::round(pos.y()));
}

} // namespace

// Either pointer may be null here: without a document no plan signal is connected, and without a
// scene no selection signal. The view does not own the scene.
MNGraphicsView::MNGraphicsView(QWidget *parent, MNDocument *document, MNGraphicsScene *scene)
    : QGraphicsView(scene, parent),
      MNView(document),
      m_scene(scene),
      m_tip(std::make_unique<MNGraphicsTip>(this))
{
    // Any change of items may leave the cached tip naming one that is gone.
    if (document) {
        const auto reset = [this] { m_tip->reset(); };
        connect(document, &MNDocument::eventRefresh, this, &MNGraphicsView::updateOnRefresh);
        connect(document, &MNDocument::eventSimpleAutoLayout, this,
                &MNGraphicsView::updateOnRefresh);
        connect(document, &MNDocument::eventClear, this, &MNGraphicsView::updateOnClear);
        // Deletions are announced while the object still exists, so the cached tip text is dropped
        // before its item goes.
        connect(document, &MNDocument::eventBeforeDeleteTable, this, reset);
        connect(document, &MNDocument::eventBeforeDeleteShape, this, reset);
        connect(document, &MNDocument::eventBeforeDeleteText, this, reset);
        connect(document, &MNDocument::eventBeforeDeleteImage, this, reset);
        connect(document, &MNDocument::eventBeforeDeleteWall, this, reset);
        connect(document, &MNDocument::eventEditTables, this, &MNGraphicsView::updateOnEdit);
        connect(document, &MNDocument::eventEditGuests, this, &MNGraphicsView::updateOnEdit);
        connect(document, &MNDocument::eventEditSeats, this, &MNGraphicsView::updateOnEdit);
    }
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                   | QPainter::SmoothPixmapTransform);
    setDragMode(QGraphicsView::RubberBandDrag);
    setTransformationAnchor(QGraphicsView::AnchorViewCenter);
    // The rubber band takes items it merely touches; they need not lie wholly inside it.
    setRubberBandSelectionMode(Qt::IntersectsItemShape);
    setAcceptDrops(true);
    // A scroll area gets its drops through the viewport, so accepting them on the view alone is
    // not enough.
    viewport()->setAcceptDrops(true);
    viewport()->grabGesture(Qt::PinchGesture);
    if (scene)
        m_selectionConnection = connect(scene, &QGraphicsScene::selectionChanged, this,
                                        &MNGraphicsView::onSceneSelectionChanged);
}

// Makes this view the active one when its selection changes, but only if it is visible,
// interactive and already in use. A selection changed by code in a pane the user is not working in
// leaves the active view alone.
void MNGraphicsView::onSceneSelectionChanged()
{
    // A view inside a dialog works on its own and never takes the Edit menu.
    if (!isInteractive() || !isVisible() || qobject_cast<QDialog *>(window()))
        return;
    MNShellServices *shell = shellServices();
    if (!shell || shell->getDocument() != document())
        return;
    // A rebuild while another pane is in use reselects items: that pane
    // keeps the menu.
    if (shell->getActiveView() == this || hasFocus() || viewport()->hasFocus())
        shell->setActiveView(this);
}

MNGraphicsView::~MNGraphicsView()
{
    // Qt would cut this connection only in the QObject destructor, when the members of this class
    // are already gone. A selection change during teardown must not reach the slot that late.
    disconnect(m_selectionConnection);
    m_tip->reset();
    // The hand cursor was begun in mousePressEvent, and a view destroyed in the middle of a pan
    // gets no release that would end it.
    if (m_panning)
        endHandCursor();
}

// Applies no limit of its own: the wheel and pinch handlers ask canZoomIn or canZoomOut first,
// while zoomIn and zoomOut leave that to their caller. The factor multiplies the present zoom, so
// two steps in from 1.0 give 1.69.
void MNGraphicsView::zoomBy(float factor)
{
    MNBusyCursor busy;
    QTransform t = transform();
    t.scale(factor, factor);
    setTransform(t, false);
    // Sent after the new transform is set, so a listener that reads zoomFactor, canZoomIn or
    // canZoomOut gets the new state.
    emit zoomChanged();
    MNShellServices *shell = shellServices();
    QMainWindow *window = shell ? shell->shellWindow() : nullptr;
    if (window && window->statusBar())
        window->statusBar()->showMessage(
                tr("Zoom to x%1").arg(locale().toString(zoomFactor(), 'f', 2)),
                kZoomMessageMilliseconds);
}

void MNGraphicsView::zoomIn()
{
    zoomBy(kZoomInFactor);
}

void MNGraphicsView::zoomOut()
{
    zoomBy(kZoomOutFactor);
}

double MNGraphicsView::zoomFactor() const
{
    // The horizontal scale stands for the whole zoom, since zoomBy scales both axes alike. It
    // would no longer be the zoom if the view were ever rotated or sheared.
    return transform().m11();
}

bool MNGraphicsView::canZoomIn() const
{
    return zoomFactor() <= kMaxZoomInFrom;
}

bool MNGraphicsView::canZoomOut() const
{
    // Zooming out is allowed while the scene, at one and a half times its shown size, exceeds the
    // viewport in width or height. A scene 1000 units wide in 600 free pixels can shrink at zoom
    // 0.5, as 750 > 600, but not at 0.3, as 450 is less, unless its height still asks for it. Room
    // for both scroll bars is taken off, shown or not.
    const QRectF s = sceneRect();
    const double w = viewport()->width() - verticalScrollBar()->sizeHint().width();
    const double h = viewport()->height() - horizontalScrollBar()->sizeHint().height();
    const double z = zoomFactor();
    return 1.5 * z * s.width() > w || 1.5 * z * s.height() > h;
}

QString MNGraphicsView::hintText() const
{
    // A plan without tables gets the pane's own hint. One with tables and guests but nobody seated
    // gets a hint that depends on whether the assign task is the checked one; without a shell it
    // counts as unchecked. An empty string means no hint.
    MNDocument *plan = document();
    if (plan && plan->tableCount() == 0)
        return emptyHint();
    if (plan && plan->guestCount() > 0 && plan->assignedGuestCount() == 0) {
        MNShellServices *shell = shellServices();
        QAction *assign = shell ? shell->commandAction(MNCommand::AssignSeatsTask) : nullptr;
        return assign && assign->isChecked()
                ? tr("Drag guests to tables or auto assign")
                : tr("Click on the '4.Assign' task button to begin assigning seats");
    }
    return QString();
}

// paintEvent measures the hint with this font and paintHint draws with it. Both have to use the
// same one, or the text would not fit the place found for it.
QFont MNGraphicsView::hintFont()
{
    QFont font = QApplication::font();
    font.setPointSize(10);
    return font;
}

// The viewport rectangles of what the plan shows there; the room is the
// floor the hint may lie on.
QVector<QRect> MNGraphicsView::occupiedViewportRects() const
{
    QVector<QRect> rects;
    const QList<QGraphicsItem *> shown = items(viewport()->rect(), Qt::IntersectsItemBoundingRect);
    rects.reserve(shown.size());
    for (const QGraphicsItem *item : shown) {
        // Tested on the top-level item, so parts of the room are left out along with the room
        // itself. Counting the room would leave the hint no place on the floor.
        if (dynamic_cast<const MNRoomGraphicsItem *>(item->topLevelItem()))
            continue;
        // The item's rectangle is mapped as a polygon, and its bounding box is taken in viewport
        // pixels, the units freePlace works in.
        rects.append(mapFromScene(item->sceneBoundingRect()).boundingRect());
    }
    return rects;
}

// The first place for a box of that size in the area, from its centre
// outwards, that none of the rectangles touches; null when there
// is none. The area is looked at in cells of a few pixels, summed so that
// each place is checked at once.
QRect MNGraphicsView::freePlace(const QSize &box, const QRect &area, const QVector<QRect> &taken)
{
    // An empty box, or one larger than the area, can have no place, and the steps further down
    // rely on the box fitting.
    if (box.isEmpty() || box.width() > area.width() || box.height() > area.height())
        return QRect();
    // Sizes are rounded up, so an area 100 pixels wide has 17 columns, the last one only partly
    // filled.
    const int cell = 6;
    const int columns = (area.width() + cell - 1) / cell;
    const int rows = (area.height() + cell - 1) / cell;
    // Pixels are turned into cells relative to the area's corner and held inside the grid, so a
    // place reaching past the edge cannot index outside the arrays. Such places are refused by the
    // contains test in the search.
    const auto column = [&](int x) { return qBound(0, (x - area.left()) / cell, columns - 1); };
    const auto row = [&](int y) { return qBound(0, (y - area.top()) / cell, rows - 1); };

    std::vector<int> used(size_t(columns) * size_t(rows), 0);
    for (const QRect &rect : taken) {
        // Only the part inside the area is marked. A cell touched by a single pixel of a rectangle
        // counts as used as a whole, so the place found may keep a few pixels of distance but
        // never overlaps a rectangle.
        const QRect part = rect.intersected(area);
        if (part.isEmpty())
            continue;
        for (int r = row(part.top()); r <= row(part.bottom()); ++r) {
            for (int c = column(part.left()); c <= column(part.right()); ++c)
                used[size_t(r) * size_t(columns) + size_t(c)] = 1;
        }
    }
    // sums[(r, c)]: used cells above and left of cell (r, c).
    const size_t stride = size_t(columns) + 1;
    // One row and one column more than the grid, left at zero, so the first row and column need no
    // special case.
    std::vector<int> sums(stride * (size_t(rows) + 1), 0);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // The cells above and the cells to the left both include the block above left, which
            // is why it is taken off once. With 2 used cells above, 3 to the left, 1 in both and
            // this one used, the sum is 1 + 2 + 3 - 1 = 5.
            sums[size_t(r + 1) * stride + size_t(c + 1)] =
                    used[size_t(r) * size_t(columns) + size_t(c)]
                    + sums[size_t(r) * stride + size_t(c + 1)]
                    + sums[size_t(r + 1) * stride + size_t(c)]
                    - sums[size_t(r) * stride + size_t(c)];
        }
    }
    // Counts the used cells under the place from four sums, whatever its size. The lower and right
    // bounds are one past the last cell, since each sum covers the cells before its index.
    const auto isFree = [&](const QRect &place) {
        const int r0 = row(place.top());
        const int r1 = row(place.bottom()) + 1;
        const int c0 = column(place.left());
        const int c1 = column(place.right()) + 1;
        return sums[size_t(r1) * stride + size_t(c1)] - sums[size_t(r0) * stride + size_t(c1)]
                - sums[size_t(r1) * stride + size_t(c0)] + sums[size_t(r0) * stride + size_t(c0)]
                == 0;
    };

    // Steps follow the size of the box but are never finer than a cell: a box of 200 by 30 moves
    // by 50 across and 15 up or down. A gap between two steps can therefore be passed over.
    const int stepY = qMax(cell, box.height() / 2);
    const int stepX = qMax(cell, box.width() / 4);
    const QPoint centre = area.center();
    // The added 1 lets the search go one step beyond the last full one; places that stick out are
    // dropped by the contains test.
    const int reachY = (area.height() - box.height()) / 2 / stepY + 1;
    const int reachX = (area.width() - box.width()) / 2 / stepX + 1;
    // Up and down first: a hint that stays centred reads as part of the pane.
    for (int j = 0; j <= 2 * reachX; ++j) {
        // The index runs 0, 1, 2, 3, 4 and gives 0, -1, 1, -2, 2 steps, so the search moves away
        // from the centre to both sides in turn.
        const int dx = (j + 1) / 2 * stepX * (j % 2 ? -1 : 1);
        for (int i = 0; i <= 2 * reachY; ++i) {
            const int dy = (i + 1) / 2 * stepY * (i % 2 ? -1 : 1);
            QRect place(QPoint(0, 0), box);
            place.moveCenter(centre + QPoint(dx, dy));
            if (area.contains(place) && isFree(place))
                return place;
        }
    }
    return QRect();
}

void MNGraphicsView::paintEvent(QPaintEvent *event)
{
    // Copied before zoomToFit runs, because the answer is needed again after the paint, when
    // zoomChanged is sent. The fit comes before the hint is placed, as the items' viewport
    // rectangles depend on the zoom.
    const bool fitting = m_zoomToFitPending;
    if (fitting)
        zoomToFit();

    // The hint never hides the plan: it goes where nothing is drawn, or
    // behind the items when there is no such place.
    const QString hint = hintText();
    QRect place;
    bool behind = false;
    if (!hint.isEmpty()) {
        // The added 12 by 6 pixels leave some air between the text and the items around it.
        const QSize box = QFontMetrics(hintFont())
                                  .boundingRect(viewport()->rect(), Qt::AlignCenter, hint)
                                  .size()
                + QSize(12, 6);
        place = freePlace(box, viewport()->rect(), occupiedViewportRects());
        // No free place: the hint is centred and left to drawBackground, which paints it under the
        // items.
        if (place.isNull()) {
            behind = true;
            place = QRect(QPoint(0, 0), box);
            place.moveCenter(viewport()->rect().center());
        }
    }
    // An update is asked for only when something differs from the last paint. Asking each time
    // would make every paint schedule the next one without end. Old and new place are joined, so
    // the hint is also wiped where it stood.
    if (place != m_hintPlace || behind != m_hintBehind || hint != m_hint) {
        // What this paint does not reach is painted next.
        viewport()->update(m_hintPlace.united(place));
        // Stored before the base class paints, since its drawBackground call reads all three.
        m_hintPlace = place;
        m_hintBehind = behind;
        m_hint = hint;
    }

    QGraphicsView::paintEvent(event);
    if (!hint.isEmpty() && !behind) {
        // Opened only after the base paint has returned, so the hint lies over the finished
        // picture.
        QPainter painter(viewport());
        paintHint(painter);
    }
    if (fitting)
        emit zoomChanged();
}

void MNGraphicsView::drawBackground(QPainter *painter, const QRectF &rect)
{
    QGraphicsView::drawBackground(painter, rect);
    if (m_hint.isEmpty() || !m_hintBehind)
        return;
    // The painter arrives in plan coordinates while the hint's place is in viewport pixels. The
    // transform is reset for the hint and restored afterwards, because the items are painted next
    // with the same painter.
    painter->save();
    painter->resetTransform();
    paintHint(*painter);
    painter->restore();
}

void MNGraphicsView::paintHint(QPainter &painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(hintFont());
    painter.setPen(Qt::gray);
    painter.drawText(m_hintPlace, Qt::AlignCenter, m_hint);
}

void MNGraphicsView::scrollContentsBy(int dx, int dy)
{
    QGraphicsView::scrollContentsBy(dx, dy);
    // The scrolled pixels carry the hint along; it stays put in the viewport.
    if (!m_hint.isEmpty())
        viewport()->update();
}

void MNGraphicsView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    // canZoomOut compares the scene with the viewport, so a new size can change its answer
    // although the zoom is the same.
    emit zoomChanged();
}

void MNGraphicsView::wheelEvent(QWheelEvent *event)
{
    MNUserSettings *settings = userSettings();
    // Mode 1 zooms with Ctrl held and scrolls without it, and is also used when there are no
    // settings. Modes 0 and 2 zoom without Ctrl and scroll with it.
    const int mode = settings ? settings->mouseWheelZooms() : 1;
    // A value no preference writes: the wheel does nothing at all.
    if (mode < 0 || mode > 2) {
        event->accept();
        return;
    }
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    const bool zoom = mode == 1 ? ctrl : !ctrl;
    if (!zoom) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    // A positive delta zooms out and a negative one zooms in; mode 2 turns this round. One event
    // makes at most one step, however large its delta, and a sideways turn with no vertical part
    // makes none.
    int delta = event->angleDelta().y();
    if (mode == 2)
        delta = -delta;
    // The plan point under the mouse stays in place during the step. The anchor is set back to the
    // centre afterwards, so that zoom commands from elsewhere keep the middle of the view.
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    if (delta > 0 && canZoomOut())
        zoomBy(kZoomOutFactor);
    else if (delta < 0 && canZoomIn())
        zoomBy(kZoomInFactor);
    setTransformationAnchor(QGraphicsView::AnchorViewCenter);
    event->accept();
}

bool MNGraphicsView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        // When no item lies under the pointer the event goes on to the base class, which handles
        // it as usual.
        if (m_tip->showTip(help->pos(), help->globalPos()))
            return true;
    }
    if (event->type() == QEvent::Gesture) {
        auto *gesture = static_cast<QGestureEvent *>(event);
        if (auto *pinch = static_cast<QPinchGesture *>(gesture->gesture(Qt::PinchGesture))) {
            // Only the direction of the pinch counts: each change of its factor makes one small
            // fixed step, whatever the size of the change. Without this flag test, changes of
            // angle or centre would zoom too.
            if (pinch->changeFlags().testFlag(QPinchGesture::ScaleFactorChanged)) {
                const float f = static_cast<float>(pinch->property("scaleFactor").toReal());
                if (f > 1.0f && canZoomIn())
                    zoomBy(kPinchInFactor);
                else if (f <= 1.0f && canZoomOut())
                    zoomBy(kPinchOutFactor);
            }
        }
    }
    return QGraphicsView::viewportEvent(event);
}

bool MNGraphicsView::hasSelectedGuests() const
{
    return !m_scene->selectedGuests().isEmpty();
}

// Selection commands

void MNGraphicsView::deleteSelection()
{
    // Held until the method returns, because the deletions take selected items out of the scene
    // one after another.
    const MNSelectionBatch batch(m_scene);
    const QList<QGraphicsItem *> selected = m_scene->selectedItems();
    // Named in plan order: the scene's selection has no stable order.
    QStringList lockedTables;
    for (MNTable *table : document()->tables()) {
        MNTableGraphicsItem *tableItem = m_scene->findTableItem(table);
        if (tableItem && tableItem->isSelected() && document()->tableHasLockedGuest(table))
            lockedTables << table->name();
    }
    if (!lockedTables.isEmpty()) {
        showCriticalMessage(tr("You must unlock all the guests before you can delete table(s): %1")
                                    .arg(lockedTables.join(QLatin1Char(','))),
                            tr("OK"));
        return;
    }
    // This check and the one for tables both run before anything is deleted, so a refusal leaves
    // the plan untouched. One locked guest stops the whole command, not just the deletion of that
    // seat.
    for (QGraphicsItem *item : selected) {
        auto *seat = dynamic_cast<MNSeatGraphicsItem *>(item);
        if (seat && seat->guest() && seat->guest()->isLocked()) {
            showCriticalMessage(tr("You cannot delete seats with locked guests."), tr("OK"));
            return;
        }
    }
    QList<MNGraphicsItem *> doomed;
    for (QGraphicsItem *item : selected) {
        // A seat whose table is selected too goes with the table. A selected table with 8 selected
        // seats is therefore one item in the question below, not nine.
        if (item->parentItem() && item->parentItem()->isSelected())
            continue;
        auto *graphicsItem = dynamic_cast<MNGraphicsItem *>(item);
        if (graphicsItem && graphicsItem->isDeletable())
            doomed << graphicsItem;
    }
    if (doomed.isEmpty())
        return;
    // Any result but 0 leaves the plan as it is.
    if (showConfigurableWarning(userSettings(), QStringLiteral("warning/delete_table"),
                                tr("Delete %1 floor plan item(s)?").arg(doomed.size()), tr("Yes"),
                                tr("No"))
        != 0)
        return;
    // Objects first, items go with them as the plan announces each deletion.
    QList<MNGraphicalObject *> objects;
    // Seats are noted as table and number, not as items, since the items may not outlast the first
    // deletion.
    QList<TableSeat> seats;
    for (MNGraphicsItem *item : doomed) {
        if (auto *seat = dynamic_cast<MNSeatGraphicsItem *>(item)) {
            if (seat->tableItem())
                seats.append({ seat->table(), seat->seatIndex() });
        } else if (MNGraphicalObject *object = item->graphicalObject()) {
            objects << object;
        }
    }
    // Only tables and seats hold guests and so affect the score. Deleting just texts, walls,
    // shapes or images skips the rescore, and several tables and seats share one at the end.
    bool seating = false;
    for (MNGraphicalObject *object : objects) {
        if (auto *table = dynamic_cast<MNTable *>(object)) {
            document()->deleteTable(table, false);
            seating = true;
        } else if (auto *text = dynamic_cast<MNText *>(object)) {
            document()->deleteText(text);
        } else if (auto *wall = dynamic_cast<MNWall *>(object)) {
            document()->deleteWall(wall);
        } else if (auto *shape = dynamic_cast<MNShape *>(object)) {
            document()->deleteShape(shape);
        } else if (auto *image = dynamic_cast<MNFloorPlanImage *>(object)) {
            document()->deleteFloorPlanImage(image);
        }
    }
    // None of these seats belongs to a table deleted above, as seats under a selected parent were
    // skipped. The table pointers are still good, and one call takes all the seats with their
    // numbers from before the deletion.
    if (!seats.isEmpty()) {
        document()->deleteSeats(seats, false);
        seating = true;
    }
    if (seating)
        document()->rescore();
}

void MNGraphicsView::editProperties()
{
    const QList<QGraphicsItem *> selected = m_scene->selectedItems();
    if (selected.isEmpty())
        return;
    // Edits the first selected item only, even when several are selected; canEditProperties is
    // stricter and wants exactly one.
    if (auto *item = dynamic_cast<MNGraphicsItem *>(selected.first()))
        item->edit();
    // The edit may have changed what the item's tip says.
    m_tip->reset();
}

bool MNGraphicsView::canEditProperties() const
{
    const QList<QGraphicsItem *> selected = m_scene->selectedItems();
    if (selected.size() != 1)
        return false;
    auto *item = dynamic_cast<MNGraphicsItem *>(selected.first());
    return item && item->isEditable();
}

void MNGraphicsView::unassignSelection()
{
    // Unseating rebuilds the tables' seats, selected ones among them.
    const MNSelectionBatch batch(m_scene);
    QList<MNGuest *> guests;
    int locked = 0;
    for (QGraphicsItem *item : m_scene->selectedItems()) {
        if (auto *seat = dynamic_cast<MNSeatGraphicsItem *>(item)) {
            // A seat at a selected table is left to the table's own branch. Counting it here as
            // well would report its locked guest twice: a table with 2 locked guests, one of those
            // seats also selected, would give 3.
            if (!seat->tableItem() || seat->tableItem()->isSelected() || !seat->guest())
                continue;
            if (seat->guest()->isLocked())
                ++locked;
            else if (!guests.contains(seat->guest()))
                guests << seat->guest();
        } else if (auto *tableItem = dynamic_cast<MNTableGraphicsItem *>(item)) {
            if (!tableItem->table())
                continue;
            locked += document()->lockedSeatCount(tableItem->table());
            for (MNGuest *guest : document()->unlockedGuestsAtTable(tableItem->table())) {
                if (!guests.contains(guest))
                    guests << guest;
            }
        }
    }
    // Locked guests are not in the list; their number goes along so that the user can be told
    // about them.
    unassignGuestsTellingLocked(document(), guests, locked);
}

bool MNGraphicsView::canUnassign() const
{
    // One unlocked guest is enough, on a selected seat or at a selected table. unassignSelection
    // then passes over the locked ones.
    for (QGraphicsItem *item : m_scene->selectedItems()) {
        if (auto *seat = dynamic_cast<MNSeatGraphicsItem *>(item)) {
            if (seat->guest() && !seat->guest()->isLocked())
                return true;
        } else if (auto *tableItem = dynamic_cast<MNTableGraphicsItem *>(item)) {
            if (tableItem->table()
                && !document()->unlockedGuestsAtTable(tableItem->table()).isEmpty())
                return true;
        }
    }
    return false;
}

void MNGraphicsView::insertSeat()
{
    QList<TableSeat> seats;
    for (QGraphicsItem *item : m_scene->selectedItems()) {
        if (auto *seat = dynamic_cast<MNSeatGraphicsItem *>(item))
            seats.append({ seat->table(), seat->seatIndex() });
    }
    if (seats.isEmpty())
        return;
    const MNSelectionBatch batch(m_scene);
    const QList<MNTable *> &order = document()->tables();
    // The selection comes in no fixed order, so the seats are put in plan order of their tables
    // and then by number. The insertions and the scrolling at the end then run the same way each
    // time.
    std::sort(seats.begin(), seats.end(), [&order](const TableSeat &a, const TableSeat &b) {
        const qsizetype ia = order.indexOf(a.table);
        const qsizetype ib = order.indexOf(b.table);
        return ia != ib ? ia < ib : a.seat < b.seat;
    });
    // Each insertion raises the numbers of the seats after it, so every seat
    // is inserted at its raised number and lands before its selected seat.
    QList<TableSeat> reselect = seats;
    for (qsizetype i = 0; i < reselect.size(); ++i) {
        // A copy, because the loop below raises this very entry too, and the comparison needs the
        // number the seat was inserted at.
        const TableSeat at = reselect.at(i);
        document()->insertSeat(at.table, at.seat, false);
        for (TableSeat &other : reselect) {
            // Equal numbers rise as well, since the new seat takes the place of the selected one.
            // With seats 2 and 4 selected, the insertion at 2 makes them 3 and 5, and the one at 5
            // makes them 3 and 6: the two seats first selected.
            if (other.table == at.table && other.seat >= at.seat)
                ++other.seat;
        }
    }
    // The insertions leave the score alone, so that it is worked out once for all of them.
    document()->rescore();
    MNSelectionBatch::clearSelection(m_scene);
    // The items are looked up anew by table and number, as those held before the insertions may
    // have been replaced.
    for (const TableSeat &entry : reselect) {
        if (MNSeatGraphicsItem *seat = m_scene->seatItem(entry.table, entry.seat)) {
            MNSelectionBatch::setSelected(seat, true);
            ensureVisible(seat);
        }
    }
}

bool MNGraphicsView::canInsertSeat() const
{
    for (QGraphicsItem *item : m_scene->selectedItems()) {
        if (dynamic_cast<MNSeatGraphicsItem *>(item))
            return true;
    }
    return false;
}

void MNGraphicsView::copyToClipboard()
{
    MNUserSettings *settings = userSettings();
    // The setting is a percentage and the scene wants a fraction: 5, also used without settings,
    // becomes 0.05 of the plan's size.
    const double margin = (settings ? settings->exportFloorPlanMargin() : 5) / 100.0;
    QPixmap pixmap;
    // One pixel per plan unit is asked for; the scene may make a smaller picture of a large plan.
    // A null picture is the only sign of failure.
    m_scene->renderToPixmap(margin, pixmap, 1.0);
    if (pixmap.isNull()) {
        showCriticalMessage(tr("Unable to copy floor plan to clipboard.\nYou may have "
                               "insufficient memory.\nTry closing some other applications."),
                            tr("OK"));
        return;
    }
    QApplication::clipboard()->setPixmap(pixmap, QClipboard::Clipboard);
}

bool MNGraphicsView::canCopy() const
{
    return canPrint();
}

int MNGraphicsView::rotatedAngle(int angle, bool clockwise)
{
    // The division drops what lies beyond a full step of 45 degrees, so the result falls on a
    // multiple of 45 even from an odd angle. Turning 60 clockwise gives 60/45 = 1, plus 1 is 2, so
    // 90. Turning 0 the other way gives -45, which normalizedAngle then brings into its range.
    const int step = angle / 45 + (clockwise ? 1 : -1);
    return normalizedAngle(step * 45);
}

void MNGraphicsView::rotate(bool clockwise)
{
    // The objects are gathered before the first one is edited, since an edit can replace the items
    // this loop walks over. Parts of other items are passed over; they turn with their parent.
    QList<MNGraphicalObject *> objects;
    for (QGraphicsItem *item : m_scene->selectedItems()) {
        auto *graphicsItem = dynamic_cast<MNGraphicsItem *>(item);
        if (graphicsItem && !item->parentItem() && graphicsItem->isRotatable()
            && graphicsItem->graphicalObject())
            objects << graphicsItem->graphicalObject();
    }
    if (objects.isEmpty())
        return;
    // A turned table makes its seats anew.
    const MNSelectionBatch batch(m_scene);
    // Held back until all the objects are turned, and matched by resumeUpdates below. A return put
    // between the two would leave the view without updates.
    suspendUpdates();
    for (MNGraphicalObject *object : objects)
        document()->floorPlanObjectEdited(object, rotatedAngle(object->angle(), clockwise));
    resumeUpdates();
}

bool MNGraphicsView::canRotate() const
{
    for (QGraphicsItem *item : m_scene->selectedItems()) {
        auto *graphicsItem = dynamic_cast<MNGraphicsItem *>(item);
        if (graphicsItem && graphicsItem->isRotatable())
            return true;
    }
    return false;
}

bool MNGraphicsView::canDelete() const
{
    for (QGraphicsItem *item : m_scene->selectedItems()) {
        auto *graphicsItem = dynamic_cast<MNGraphicsItem *>(item);
        if (graphicsItem && graphicsItem->isDeletable())
            return true;
    }
    return false;
}

QList<MNGuest *> MNGraphicsView::selectedSeatGuests() const
{
    // Guests at selected tables come with those on selected seats, in the order of the selection.
    QList<MNGuest *> guests;
    for (QGraphicsItem *item : m_scene->selectedItems()) {
        if (auto *tableItem = dynamic_cast<MNTableGraphicsItem *>(item)) {
            if (tableItem->table())
                guests << document()->guestsAtTable(tableItem->table(), 3);
        } else if (auto *seat = dynamic_cast<MNSeatGraphicsItem *>(item)) {
            if (seat->guest())
                guests << seat->guest();
        }
    }
    return guests;
}

void MNGraphicsView::setSelectionProximity(int level)
{
    const QList<MNGuest *> guests = selectedSeatGuests();
    // canSetProximity is already true with one guest, so the command can be run with too few and
    // is refused here with a message.
    if (guests.size() < 2) {
        refuseProximityOfOneGuest();
        return;
    }
    document()->setProximityAmongGuests(guests, level, true);
}

bool MNGraphicsView::canSetProximity() const
{
    return !selectedSeatGuests().isEmpty();
}

void MNGraphicsView::moveToBack()
{
    for (QGraphicsItem *item : m_scene->selectedItems()) {
        // Seats are children of their table's item and move in the stacking order with it, so only
        // top-level items are sent back.
        if (!item->parentItem() && dynamic_cast<MNGraphicsItem *>(item))
            m_scene->sendItemToBack(item);
    }
    // Whichever control ran it: at the back, the command has nothing left to
    // do, and the Edit menu and the bar (which follows it) say so.
    if (MNShellServices *shell = shellServices(); shell && shell->getActiveView() == this) {
        if (QAction *action = shell->commandAction(MNCommand::EditMoveToBack);
            action && !canMoveToBack())
            action->setEnabled(false);
    }
    viewport()->update();
}

bool MNGraphicsView::canMoveToBack() const
{
    for (QGraphicsItem *item : m_scene->selectedItems()) {
        if (!item->parentItem() && dynamic_cast<MNGraphicsItem *>(item))
            return true;
    }
    return false;
}

void MNGraphicsView::selectAll()
{
    // One selection change for the listeners, not one per item: each one
    // checks every command against the whole selection.
    bool changed = false;
    {
        // The inner block ends the blocking before the signal is sent by hand. With the blocker
        // still alive, the one announcement would be lost as well.
        MNSignalBlocker quiet(m_scene);
        const QList<QGraphicsItem *> all = m_scene->items();
        for (QGraphicsItem *item : all) {
            // Seats go with their tables, never on their own.
            if (!item->parentItem() && !item->isSelected()
                && item->flags().testFlag(QGraphicsItem::ItemIsSelectable) && item->isVisible()) {
                item->setSelected(true);
                changed = true;
            }
        }
    }
    // Sent only when an item was really added, so a second Select All stays silent.
    if (changed)
        emit m_scene->selectionChanged();
}

bool MNGraphicsView::canSelectAll() const
{
    // What Select All would take: a visible, selectable item no part of another.
    const QList<QGraphicsItem *> all = m_scene->items();
    return std::any_of(all.cbegin(), all.cend(), [](const QGraphicsItem *item) {
        return !item->parentItem() && item->isVisible()
                && item->flags().testFlag(QGraphicsItem::ItemIsSelectable);
    });
}

// Adds to the four lists and keeps what the caller already put in them. Tables and guests that are
// there already are not repeated; seats are appended without such a check.
void MNGraphicsView::getSelection(QList<MNGuest *> &guests, QList<MNGuest *> &seatedGuests,
                                  QList<MNTable *> &tables, QList<TableSeat> &seats) const
{
    // Sets keep the lists free of repeats in one pass over a large selection.
    QSet<MNTable *> knownTables(tables.cbegin(), tables.cend());
    for (QGraphicsItem *item : m_scene->selectedItems()) {
        if (auto *tableItem = dynamic_cast<MNTableGraphicsItem *>(item)) {
            if (tableItem->table() && !knownTables.contains(tableItem->table())) {
                knownTables.insert(tableItem->table());
                tables.append(tableItem->table());
            }
        } else if (auto *seatItem = dynamic_cast<MNSeatGraphicsItem *>(item)) {
            seats.append({ seatItem->table(), seatItem->seatIndex() });
        }
    }
    QSet<MNGuest *> knownGuests(guests.cbegin(), guests.cend());
    QSet<MNGuest *> knownSeated(seatedGuests.cbegin(), seatedGuests.cend());
    // The scene's list covers guests at selected tables and on selected seats. All of them are
    // seated, so each goes into both lists, and each list has its own set because the caller may
    // have filled them differently.
    for (MNGuest *guest : m_scene->selectedGuests()) {
        if (!knownGuests.contains(guest)) {
            knownGuests.insert(guest);
            guests.append(guest);
        }
        if (!knownSeated.contains(guest)) {
            knownSeated.insert(guest);
            seatedGuests.append(guest);
        }
    }
}

void MNGraphicsView::selectObjects(const QList<MNGuest *> &, const QList<MNGuest *> &seatedGuests,
                                   const QList<MNTable *> &tables, bool scrollTo)
{
    // Replaces the selection. Guests of the first list are ignored, and a table or guest with no
    // item in this scene is passed over.
    m_scene->clearSelection();
    QGraphicsItem *first = nullptr;
    for (MNTable *table : tables) {
        if (MNTableGraphicsItem *item = m_scene->findTableItem(table)) {
            item->setSelected(true);
            // Tables are gone through before guests, so the view scrolls to the first table found
            // and to a guest's seat only when there is none.
            if (!first)
                first = item;
        }
    }
    for (MNGuest *guest : seatedGuests) {
        if (MNSeatGraphicsItem *item = m_scene->seatItemOfGuest(guest)) {
            item->setSelected(true);
            if (!first)
                first = item;
        }
    }
    if (scrollTo && first)
        ensureVisible(first);
}

// Guest drag and drop

void MNGraphicsView::mousePressEvent(QMouseEvent *event)
{
    const QPointF scenePos = mapToScene(event->position().toPoint());
    // The topmost item of any kind tells the floor from the things on it; the topmost selectable
    // one is what a press can act on. The two differ where an item that cannot be selected lies on
    // top.
    QGraphicsItem *top = m_scene->itemAt(scenePos, transform());
    QGraphicsItem *selectable = m_scene->topSelectableItemAt(scenePos);
    const bool right = event->button() == Qt::RightButton;
    // A right press over an item keeps the selection for its context menu.
    if (!(right && selectable))
        QGraphicsView::mousePressEvent(event);
    // Each press starts afresh, so an armed drag whose release never arrived cannot carry over.
    m_guestDragArmed = false;
    if (top) {
        if (dynamic_cast<MNRoomGraphicsItem *>(top)) {
            // A right press on the bare floor pans, as long as the plan is large enough for
            // canZoomOut. The rubber band is switched off meanwhile; mouseReleaseEvent turns it on
            // again and ends the hand cursor.
            if (right && canZoomOut()) {
                m_panning = true;
                m_pressModifiers = event->modifiers();
                m_lastPanPos = event->globalPosition().toPoint();
                beginHandCursor();
                setDragMode(QGraphicsView::NoDrag);
            }
        } else {
            if (event->button() == Qt::LeftButton
                && dynamic_cast<MNSeatGraphicsItem *>(selectable)) {
                // Armed, not started: a plain click on a seat must still only select it. The place
                // and the modifier keys are those of the press, because mouseMoveEvent looks up
                // the seat and the Shift key from them later.
                m_guestDragArmed = true;
                m_pressScenePos = scenePos;
                m_pressModifiers = event->modifiers();
            }
            // A right press on an unselected item makes it the selection, or adds it with Ctrl. On
            // a selected item nothing changes, so the menu can act on several items.
            if (isInteractive() && right && dynamic_cast<MNGraphicsItem *>(selectable)
                && !selectable->isSelected()) {
                if (!event->modifiers().testFlag(Qt::ControlModifier))
                    m_scene->clearSelection();
                selectable->setSelected(true);
            }
        }
    }
    MNShellServices *shell = shellServices();
    if (isInteractive() && shell)
        shell->setActiveView(this);
}

void MNGraphicsView::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons().testFlag(Qt::RightButton)) {
        QGraphicsView::mouseMoveEvent(event);
        if (m_panning) {
            const QPoint p = event->globalPosition().toPoint();
            // The scroll bars move against the mouse: 10 pixels to the right lower the value by
            // 10, and the plan follows the hand.
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() + m_lastPanPos.x()
                                            - p.x());
            verticalScrollBar()->setValue(verticalScrollBar()->value() + m_lastPanPos.y() - p.y());
            m_lastPanPos = p;
        }
        return;
    }
    // With a drag armed the base class gets no move events, so it cannot draw a rubber band or
    // move the table while the distance is still short.
    if (!m_guestDragArmed) {
        QGraphicsView::mouseMoveEvent(event);
        return;
    }
    const QPointF p = mapToScene(event->position().toPoint());
    // The sum of both directions counts: 2 across and 1 down make 3 and are not enough, 2 and 2
    // make 4 and start the drag.
    if (std::abs(p.x() - m_pressScenePos.x()) + std::abs(p.y() - m_pressScenePos.y())
        <= kDragStartDistance)
        return;
    const QList<MNGuest *> guests = guestsToDrag(m_pressScenePos, m_pressModifiers);
    // Cleared before exec, which runs its own event loop until the drop. The release may never
    // reach this view, and later moves must not start a second drag.
    m_guestDragArmed = false;
    // Empty when no selected seat has a guest, and also when a locked guest made guestsToDrag
    // refuse.
    if (guests.isEmpty())
        return;
    auto *drag = new MNDrag(document(), guests, this);
    drag->exec(Qt::MoveAction);
}

void MNGraphicsView::mouseReleaseEvent(QMouseEvent *event)
{
    const bool right = event->button() == Qt::RightButton;
    // The right press over an item was kept from the base class so as not to lose the selection,
    // and its release is kept back for the same reason.
    if (!right)
        QGraphicsView::mouseReleaseEvent(event);
    m_guestDragArmed = false;
    // The release that ends a pan returns here, so no context menu opens after it.
    if (m_panning) {
        m_panning = false;
        endHandCursor();
        setDragMode(QGraphicsView::RubberBandDrag);
        return;
    }
    if (!isInteractive())
        return;
    if (right) {
        if (auto *item = dynamic_cast<MNGraphicsItem *>(firstSelectedItem()))
            item->showContextMenu(QCursor::pos());
    } else if (MNShellServices *shell = shellServices()) {
        // Menus follow the new selection.
        shell->setActiveView(this);
    }
}

void MNGraphicsView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QGraphicsView::mouseDoubleClickEvent(event);
    editProperties();
}

void MNGraphicsView::keyReleaseEvent(QKeyEvent *event)
{
    QGraphicsView::keyReleaseEvent(event);
    if (event->key() != Qt::Key_Menu)
        return;
    auto *item = dynamic_cast<MNGraphicsItem *>(firstSelectedItem());
    if (!item)
        return;
    // The Menu key has no mouse position of its own, so the menu opens at the item's origin, taken
    // from plan to viewport to screen coordinates.
    const QPoint scenePoint = roundedPos(item->scenePos()).toPoint();
    item->showContextMenu(viewport()->mapToGlobal(mapFromScene(scenePoint)));
}

QList<MNGuest *> MNGraphicsView::guestsToDrag(const QPointF &pressScenePos,
                                              Qt::KeyboardModifiers modifiers)
{
    // Guests at the pressed table come first, starting with the pressed seat and going round. With
    // seat 6 of 8 pressed, the seats are looked at as 6, 7, 0, 1 up to 5. The order matters,
    // because dropGuests gives the first guest the first seat it gets.
    QList<MNGuest *> listA;
    auto *pressed = dynamic_cast<MNSeatGraphicsItem *>(m_scene->topSelectableItemAt(pressScenePos));
    if (pressed && pressed->table()) {
        MNTable *table = pressed->table();
        const int count = table->seatCount(-1);
        for (int i = 0; i < count; ++i) {
            MNSeatGraphicsItem *seat = m_scene->seatItem(table, (pressed->seatIndex() + i) % count);
            if (seat && seat->isSelected() && seat->guest())
                listA.append(seat->guest());
        }
    }
    // Selected guests at other tables follow, in seat order, since the scene's selection comes in
    // no fixed order. Guests already in the first list are left out.
    QList<MNGuest *> listB;
    for (QGraphicsItem *item : m_scene->selectedItems()) {
        auto *seat = dynamic_cast<MNSeatGraphicsItem *>(item);
        if (seat && seat->guest() && !listA.contains(seat->guest())
            && !listB.contains(seat->guest()))
            listB.append(seat->guest());
    }
    document()->sortGuestsBySeat(listB);
    QList<MNGuest *> guests = listA + listB;
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        // Walks a copy, as the full list grows inside the loop. Members are added only for the
        // groups of guests who were dragged themselves, seated or not.
        const QList<MNGuest *> dragged = guests;
        for (MNGuest *guest : dragged) {
            if (!guest->group())
                continue;
            for (MNGuest *member : document()->groupMembers(guest->group())) {
                if (!guests.contains(member))
                    guests.append(member);
            }
        }
    }
    // Checked after the groups are added, so one locked member brought in by Shift also refuses
    // the whole drag.
    for (MNGuest *guest : guests) {
        if (guest->isLocked()) {
            m_guestDragArmed = false;
            showCriticalMessage(lockedMessage(guest), tr("OK"));
            return {};
        }
    }
    return guests;
}

void MNGraphicsView::dragEnterEvent(QDragEnterEvent *event)
{
    QGraphicsView::dragEnterEvent(event);
    if (!isInteractive()) {
        event->ignore();
        return;
    }
    const QMimeData *data = event->mimeData();
    // Dragged guests have to belong to this plan. Data without the guest format is taken only when
    // it carries URLs, which is how files arrive.
    const bool take = data->hasFormat(MNDrag::guestMimeType())
            ? !MNDrag::draggedGuests(document(), data).isEmpty()
            : data->hasUrls();
    if (take)
        event->acceptProposedAction();
    else
        event->ignore();
}

// Shows by means of the selection where the guests would land, and returns whether a drop is
// possible there. Bare floor is a good place with nothing selected, as a drop there takes the
// guests off their seats.
bool MNGraphicsView::previewGuestDrop(int guestCount, const QPointF &scenePos)
{
    QGraphicsItem *item = m_scene->topSelectableItemAt(scenePos);
    m_scene->clearSelection();
    if (!item)
        return true;
    MNTable *table = nullptr;
    int start = -1;
    if (auto *seat = dynamic_cast<MNSeatGraphicsItem *>(item)) {
        // The locked seat is selected to show what stands in the way, and a fully locked table
        // below likewise.
        if (seat->guest() && seat->guest()->isLocked()) {
            seat->setSelected(true);
            return false;
        }
        table = seat->table();
        start = seat->seatIndex();
    } else if (auto *tableItem = dynamic_cast<MNTableGraphicsItem *>(item)) {
        table = tableItem->table();
        if (!table || document()->isTableFullyLocked(table)) {
            tableItem->setSelected(true);
            return false;
        }
    } else {
        return false;
    }
    // With too few unlocked seats nothing is marked, yet the drop stays allowed, so that
    // dropGuests can tell the reason.
    if (table && document()->unlockedSeatCount(table) >= guestCount) {
        // dropGuests asks seatsForPlacing in the same way, so the seats marked here are the ones
        // it will fill.
        for (int seatIndex : document()->seatsForPlacing(table, guestCount, start)) {
            if (MNSeatGraphicsItem *seat = m_scene->seatItem(table, seatIndex))
                seat->setSelected(true);
        }
    }
    return true;
}

void MNGraphicsView::dragMoveEvent(QDragMoveEvent *event)
{
    QGraphicsView::dragMoveEvent(event);
    const QMimeData *data = event->mimeData();
    // Other data was already sorted out on entry and may be dropped anywhere in the view.
    if (!data->hasFormat(MNDrag::guestMimeType())) {
        event->acceptProposedAction();
        return;
    }
    const int count = MNDrag::draggedGuests(document(), data).size();
    const QPointF scenePos = mapToScene(roundedPos(event->position()).toPoint());
    if (previewGuestDrop(count, scenePos))
        event->acceptProposedAction();
    else
        event->ignore();
}

bool MNGraphicsView::dropGuests(const QList<MNGuest *> &guests, const QPointF &scenePos)
{
    QGraphicsItem *item = m_scene->topSelectableItemAt(scenePos);
    MNTable *table = nullptr;
    // A drop on the table itself and not on one of its seats leaves -1, and seatsForPlacing gets
    // no seat to start from.
    int start = -1;
    if (auto *seat = dynamic_cast<MNSeatGraphicsItem *>(item)) {
        table = seat->table();
        start = seat->seatIndex();
    } else if (auto *tableItem = dynamic_cast<MNTableGraphicsItem *>(item)) {
        table = tableItem->table();
    }
    MNShellServices *shell = shellServices();
    if (!table) {
        // Off their seats: only locks matter, whatever their RSVP state.
        for (MNGuest *guest : guests) {
            if (guest->isLocked()) {
                showCriticalMessage(lockedMessage(guest), tr("OK"));
                return false;
            }
        }
        // No table but some other item, such as a text: refused. Only the bare floor unseats.
        if (item)
            return false;
        // Guests without a seat have nothing to give up. When none is seated the drop succeeds
        // without an undo step, since the plan does not change.
        QList<MNGuest *> seated;
        for (MNGuest *guest : guests) {
            if (document()->findGuest(guest))
                seated.append(guest);
        }
        if (seated.isEmpty())
            return true;
        // Taken before the change, so that undo returns to the plan as it was.
        if (shell)
            shell->addUndoCheckpointFor(document(), tr("Drag guest(s)"));
        document()->unassignGuests(seated, true, true);
        return true;
    }
    const QString refusal = MNDrag::seatingRefusal(guests);
    if (!refusal.isEmpty()) {
        showCriticalMessage(refusal, tr("OK"));
        return false;
    }
    const int n = guests.size();
    // The whole table is tested before its free seats, so the message names the real cause. Seven
    // guests at a table of 6 are too many for the table; six at a table of 8 with 3 locked seats
    // fail only the second test, as 5 < 6.
    if (table->seatCount(-1) < n) {
        showCriticalMessage(tr("Too many guests for table"), tr("OK"));
        return false;
    }
    if (document()->unlockedSeatCount(table) < n) {
        showCriticalMessage(tr("Too many guests for number of unlocked seats"), tr("OK"));
        return false;
    }
    const QList<int> seats = document()->seatsForPlacing(table, n, start);
    QList<GuestTableSeat> placements;
    bool changes = false;
    for (int i = 0; i < seats.size() && i < n; ++i) {
        placements.append({ guests.at(i), table, seats.at(i) });
        MNTable *current = nullptr;
        int currentSeat = -1;
        // Counts as a change when the guest has no seat yet, sits at another table or has another
        // number at this one. One such guest is enough for all the placements to be sent.
        if (!document()->findGuest(guests.at(i), &current, &currentSeat) || current != table
            || currentSeat != seats.at(i))
            changes = true;
    }
    // A drop that leaves every guest where it sits changes nothing.
    if (changes) {
        if (shell)
            shell->addUndoCheckpointFor(document(), tr("Drag guest(s)"));
        document()->seatGuests(placements, true, true);
    }
    // Done even when nothing changed, to replace the marks of the preview. The seat items are
    // looked up only now, as seating can make them anew.
    m_scene->clearSelection();
    for (const GuestTableSeat &placement : placements) {
        if (MNSeatGraphicsItem *seat = m_scene->seatItem(placement.table, placement.seat))
            seat->setSelected(true);
    }
    return true;
}

void MNGraphicsView::dropEvent(QDropEvent *event)
{
    QGraphicsView::dropEvent(event);
    // A drop can arrive while another task is running; it is turned away with a message before the
    // plan is touched.
    if (isApplicationBusy()) {
        showApplicationBusyMessage();
        return;
    }
    // Held until the method returns, so the messages that dropGuests shows also fall inside it.
    MNBusyLock lock;
    const QMimeData *data = event->mimeData();
    const QList<MNGuest *> guests = MNDrag::draggedGuests(document(), data);
    MNShellServices *shell = shellServices();
    bool accepted = false;
    if (guests.isEmpty()) {
        // A guest drag that names none of this plan's guests is refused:
        // its contact cards are no file to import.
        if (!data->hasFormat(MNDrag::guestMimeType()) && isInteractive() && shell
            && shell->getDocument() == document())
            accepted = shell->postDroppedData(data);
    } else {
        const QPointF scenePos = mapToScene(roundedPos(event->position()).toPoint());
        accepted = dropGuests(guests, scenePos);
    }
    if (accepted)
        event->acceptProposedAction();
    else
        event->ignore();
    if (isInteractive() && shell)
        shell->setActiveView(this);
}

// Finding and showing

void MNGraphicsView::updateOnClear()
{
    // The press belonged to the plan as it was; its seat may be gone, so a later move must not
    // start a drag from it.
    m_guestDragArmed = false;
    viewport()->update();
    m_tip->reset();
}

void MNGraphicsView::updateOnRefresh()
{
    updateOnClear();
}

void MNGraphicsView::updateOnEdit()
{
    m_tip->reset();
}

void MNGraphicsView::showGuest(MNGuest *guest)
{
    MNTable *table = nullptr;
    int seat = -1;
    // Does nothing for a guest without a seat, as there is no place in the picture to show.
    if (document() && guest && document()->findGuest(guest, &table, &seat))
        showSeat(table, seat);
}

void MNGraphicsView::showTable(MNTable *table)
{
    MNTableGraphicsItem *item = m_scene->findTableItem(table);
    if (!item)
        return;
    // Adds to the selection and does not clear it first; a caller that wants this table alone has
    // to do so.
    item->setSelected(true);
    ensureVisible(item, 50, 50);
    m_scene->update();
}

void MNGraphicsView::showSeat(MNTable *table, int seat)
{
    // Seat numbers start at 0 and end below the table's seat count. A table with no item here is
    // ruled out first, which also keeps a null table from being asked for its count.
    if (!m_scene->findTableItem(table) || seat < 0 || seat >= table->seatCount(-1))
        return;
    MNSeatGraphicsItem *item = m_scene->seatItem(table, seat);
    if (!item)
        return;
    item->setSelected(true);
    ensureVisible(item, 50, 50);
    m_scene->update();
}

void MNGraphicsView::setNameOrder(int order)
{
    // Both need the order: the scene for the labels it draws, the tip for the text it asks from an
    // item.
    m_scene->setNameOrder(order);
    m_tip->setNameOrder(order);
}

void MNGraphicsView::setTableDisplay(int mode)
{
    m_scene->setTableDisplay(mode);
}

int MNGraphicsView::tableSpacing() const
{
    return m_scene->tableSpacing();
}

void MNGraphicsView::findText(const QString &text)
{
    MNBusyCursor busy;
    // Lives to the end of the method, so that a search touching many items does not repaint for
    // each of them.
    MNUpdatesSuspender suspended(this);
    bool changed = false;
    if (text.isEmpty()) {
        if (!m_scene->selectedItems().isEmpty()) {
            m_scene->clearSelection();
            changed = true;
        }
    } else {
        {
            // One selection change for the listeners per search, not one
            // per item.
            MNSignalBlocker quiet(m_scene);
            const QList<QGraphicsItem *> all = m_scene->items();
            for (QGraphicsItem *item : all) {
                auto *graphicsItem = dynamic_cast<MNGraphicsItem *>(item);
                if (!graphicsItem || !item->flags().testFlag(QGraphicsItem::ItemIsSelectable))
                    continue;
                const bool match = graphicsItem->matchesText(text);
                // The matches become the whole selection: items that no longer match are
                // deselected in the same pass. Only real differences set the flag, so typing on
                // with the same hits announces nothing.
                if (match != item->isSelected()) {
                    item->setSelected(match);
                    item->update();
                    changed = true;
                }
            }
        }
        if (changed)
            emit m_scene->selectionChanged();
    }
    // The active view changes only with the selection, so a search without effect here leaves
    // another pane in charge.
    MNShellServices *shell = shellServices();
    if (changed && isInteractive() && shell)
        shell->setActiveView(this);
}

QString MNGraphicsView::customNameFormatHelp(const QStringList &customFields)
{
    const QStringList fields = { QStringLiteral("{title}"),   QStringLiteral("{first}"),
                                 QStringLiteral("{f}"),       QStringLiteral("{last}"),
                                 QStringLiteral("{l}"),       QStringLiteral("{suffix}"),
                                 QStringLiteral("{display}"), QStringLiteral("{seat}"),
                                 QStringLiteral("{meal}"),    QStringLiteral("{special}"),
                                 QStringLiteral("{group}"),   QStringLiteral("{notes}") };
    // Left empty without custom fields, so the sentence about them vanishes from the help text
    // instead of ending in an empty list.
    const QString extra = customFields.isEmpty()
            ? QString()
            : tr("\nYou can also use custom field(s): %1.")
                      .arg(customFields.join(QLatin1Char(' ')));
    const QString tags =
            tr("The following HTML tags are supported:\nLine break: <br>\nBold: <b>...</b>\n"
               "Italic: <i>...</i>\nBig: <big>...</big>\nSmall: <small>...</small>");
    // All five values go into one call, which fills the places in a single pass. A custom field
    // whose name contains something like %2 is then shown as it is and not taken for another
    // place.
    return tr("Any of the following fields will be substituted with the appropriate value for "
              "each guest:\n%1\nWhere %2 and %3 are the initials of the first and last names.%4"
              "\n\n%5\n\nExample:\n<b>{last}</b>, {first} ({special})\n\nLeading, trailing and "
              "duplicate spaces, commas and <br>s will be removed. Empty HTML tags (e.g. "
              "\"<br></br>\" ) and parentheses (\"()\") will be removed.")
            .arg(fields.join(QLatin1Char(' ')), QStringLiteral("{f}"), QStringLiteral("{l}"), extra,
                 tags);
}

bool MNGraphicsView::editCustomNameFormat()
{
    QStringList customFields;
    if (document()) {
        for (const MNCustomGuestField &field : document()->customFields())
            customFields << field.substitutionField();
    }
    MNGetStringDlgImpl dialog(this, tr("Custom name"), tr("Custom name:"),
                              m_scene->customNameFormat(), customNameFormatHelp(customFields), true,
                              -1);
    // An unchanged text is treated like Cancel, so no undo step is made for it. True is returned
    // only when the format really changed.
    if (dialog.exec() != QDialog::Accepted || dialog.text() == m_scene->customNameFormat())
        return false;
    // The checkpoint precedes the change, or undo would return to the new format.
    if (MNShellServices *shell = shellServices())
        shell->addUndoCheckpointFor(document(), tr("custom name format"));
    m_scene->setCustomNameFormat(dialog.text());
    return true;
}

// With several items selected, which one comes first is not defined, as Qt gives the selection in
// no particular order.
QGraphicsItem *MNGraphicsView::firstSelectedItem() const
{
    const QList<QGraphicsItem *> selected = m_scene->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

MNSeatGraphicsItem *MNGraphicsView::selectedSeatItem() const
{
    // Any selected seat will do, and null means none is selected; the same goes for the table
    // lookup below.
    for (QGraphicsItem *item : m_scene->selectedItems()) {
        if (auto *seat = dynamic_cast<MNSeatGraphicsItem *>(item))
            return seat;
    }
    return nullptr;
}

MNTableGraphicsItem *MNGraphicsView::selectedTableItem() const
{
    for (QGraphicsItem *item : m_scene->selectedItems()) {
        if (auto *table = dynamic_cast<MNTableGraphicsItem *>(item))
            return table;
    }
    return nullptr;
}

QGraphicsItem *MNGraphicsView::topSelectableItemAt(const QPoint &viewportPoint) const
{
    // Qt lists the items from the top of the stacking order down, so the first selectable one is
    // the topmost. The point is in viewport pixels, unlike the scene's method of the same name,
    // which takes plan coordinates.
    const QList<QGraphicsItem *> under = items(viewportPoint);
    for (QGraphicsItem *item : under) {
        if (item->flags().testFlag(QGraphicsItem::ItemIsSelectable))
            return item;
    }
    return nullptr;
}

MNSelectionIds MNGraphicsView::selectionIds() const
{
    // Notes the selection by the ids of the plan's objects instead of by pointers, so that
    // selectByIds can find the matching items again after they have been made anew.
    MNSelectionIds ids;
    if (!m_scene)
        return ids;
    const QList<QGraphicsItem *> selected = m_scene->selectedItems();
    for (QGraphicsItem *item : selected) {
        if (auto *seat = dynamic_cast<MNSeatGraphicsItem *>(item)) {
            if (seat->table())
                ids.add(MNSelectionIds::Seat, seat->table()->id(), seat->seatIndex());
        } else if (auto *table = dynamic_cast<MNTableGraphicsItem *>(item)) {
            if (table->table())
                ids.add(MNSelectionIds::Table, table->table()->id());
        } else if (dynamic_cast<MNColourKeyGraphicsItem *>(item)) {
            ids.add(MNSelectionIds::ColourKey, QString());
        } else if (auto *graphicsItem = dynamic_cast<MNGraphicsItem *>(item)) {
            if (const MNGraphicalObject *object = graphicsItem->graphicalObject())
                ids.add(MNSelectionIds::FloorObject, object->id());
        }
    }
    return ids;
}

void MNGraphicsView::selectByIds(const MNSelectionIds &ids)
{
    if (!m_scene)
        return;
    MNElementsById elements(document());
    // Filled before the selection is touched. An entry whose item cannot be found in the scene is
    // left out, and the others are still selected.
    QList<QGraphicsItem *> items;
    for (const MNSelectionIds::Entry &entry : ids.entries) {
        QGraphicsItem *item = nullptr;
        switch (entry.kind) {
        case MNSelectionIds::Table:
            item = m_scene->findTableItem(elements.table(entry.id));
            break;
        case MNSelectionIds::Seat:
            // The seat number means nothing without its table, so the entry is dropped when the
            // table is no longer in the plan.
            if (MNTable *table = elements.table(entry.id))
                item = m_scene->seatItem(table, entry.index);
            break;
        case MNSelectionIds::ColourKey:
            item = m_scene->colourKeyItem();
            break;
        case MNSelectionIds::FloorObject:
            item = m_scene->findObjectItem(elements.floorObject(entry.id));
            break;
        default:
            break;
        }
        if (item)
            items.append(item);
    }
    {
        // Clearing and selecting would each announce a change. The blocker ends with this block,
        // before the single signal is sent; while a batch is open for the scene, that signal is
        // not sent from here.
        const QSignalBlocker quiet(m_scene);
        m_scene->clearSelection();
        for (QGraphicsItem *item : std::as_const(items))
            item->setSelected(true);
    }
    // One change for the panes that follow the selection.
    if (!MNSelectionBatch::isOpen(m_scene))
        emit m_scene->selectionChanged();
}
