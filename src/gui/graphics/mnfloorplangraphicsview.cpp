/*
 * Runs the floor plan pane: it turns mouse, drag, show and hide events and the editing commands
 * into work on the scene, and paints the magnifier, the guide lines and the measuring arrow over
 * the plan. Except for double-clicks, the event handlers call the base class first, so they act on
 * the selection it leaves and paint on top of what it drew. A press picks the guide item, each
 * repaint looks it up again among the selected items, and the release drops it. The editing
 * commands overridden here pass through refuseWhileFrozen() before they reach the base class. Tool
 * windows sit in QPointer slots that empty themselves when a window is deleted, so an empty slot
 * means a closed window.
 */
#include "mnfloorplangraphicsview.h"

#include "mnballoontips.h"
#include "mncursors.h"
#include "mndocument.h"
#include "mnfloorplangraphicsscene.h"
#include "mngraphicalobject.h"
#include "mnmessages.h"
#include "mnroomgraphicsitem.h"
#include "mnseatgraphicsitem.h"
#include "mnshellservices.h"
#include "mnsignalblocker.h"
#include "mntable.h"
#include "mntablegraphicsitem.h"
#include "mnusersettings.h"

#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>
#include <QTimer>

#include <cmath>

namespace {

// Each showing of the pane starts its own wait of 11 seconds; see showEvent().
const int kAddTableTipDelayMilliseconds = 11000;

// The scene lives as long as the view: the view's parent may only be set
// once the scene exists.
MNFloorPlanGraphicsScene *newScene(MNDocument *document)
{
    return new MNFloorPlanGraphicsScene(nullptr, document);
}

// Fills the %1 of the refusal messages, so the user reads which option blocks the command.
QString freezeName()
{
    return QObject::tr("Freeze floor plan");
}

} // namespace

// Delegates so that the scene exists before the base class is built: the private constructor can
// then hand the same pointer to the base class and to m_floorPlanScene.
MNFloorPlanGraphicsView::MNFloorPlanGraphicsView(QWidget *parent, MNDocument *document)
    : MNFloorPlanGraphicsView(parent, document, newScene(document))
{
}

MNFloorPlanGraphicsView::MNFloorPlanGraphicsView(QWidget *parent, MNDocument *document,
                                                 MNFloorPlanGraphicsScene *scene)
    : MNGraphicsView(parent, document, scene), m_floorPlanScene(scene)
{
    // From here on the view owns the scene, which was made without a parent, and deletes it as a
    // child.
    scene->setParent(this);
    setObjectName(QStringLiteral("Floor Plan"));
    // Moves must arrive with no button held too: the magnifier and the second point of a
    // background measurement follow the bare pointer.
    setMouseTracking(true);
    zoomBy(0.125f);
    connect(scene, &MNFloorPlanGraphicsScene::resizedByDrag, this,
            &MNFloorPlanGraphicsView::onResizedByDrag);
    setToolTip(tr("<b>Floor plan pane</b><br/>Displays an aerial view of table, seats and "
                  "assigned guests. You can drag tables and drag guests between seats. Guests "
                  "can be dragged to seats or tables from the <b>Guests</b> or <b>Groups</b> "
                  "panes if you select <b>View&gt;Assign Seats</b>."));
    scene->updateOnRefresh();
}

MNFloorPlanGraphicsView::~MNFloorPlanGraphicsView()
{
    // The filters on the view and its viewport, and the tool windows'
    // handlers of their own going, reach into the view: they go, or are cut
    // off, while it is whole, before the base classes delete the viewport
    // and the windows.
    for (QObject *filter : { m_wallDrawingFilter, m_magnifierTracker, m_renameClickFilter })
        delete filter;
    // Nulled after the delete because later steps of the destruction can still run code that looks
    // at these members.
    m_wallDrawingFilter = nullptr;
    m_magnifierTracker = nullptr;
    m_renameClickFilter = nullptr;
    for (ToolWindow kind : { ToolWindow::RenameTables, ToolWindow::Wall, ToolWindow::Magnification,
                             ToolWindow::TableSpacing, ToolWindow::BackgroundSizing }) {
        if (QWidget *window = toolWindow(kind)) {
            // Cuts the window's signals to the view and to the scene separately; the window itself
            // stays alive until the base class deletes it as a child. An empty slot needs nothing.
            disconnect(window, nullptr, this, nullptr);
            disconnect(window, nullptr, m_floorPlanScene, nullptr);
        }
    }
    // With the connections cut, no slot of the view runs when these windows go, so the plain
    // pointers are cleared by hand. The QPointer slots look after themselves.
    m_renameTablesWindow = nullptr;
    m_wallWindow = nullptr;
    // Detaches the scene while both objects are whole. It is still a child of the view and goes
    // with the other children.
    setScene(nullptr);
}

void MNFloorPlanGraphicsView::zoomToFit()
{
    // A hidden or zero-sized viewport gives no scale to fit to. The request is remembered as
    // pending instead, and zoomChanged() is not emitted since nothing changed.
    if (!isVisible() || viewport()->width() < 1 || viewport()->height() < 1) {
        setZoomToFitPending(true);
        return;
    }
    MNBusyCursor busy;
    suspendUpdates();
    // A plan holding nothing but its room is framed by the whole scene rectangle, because there
    // are no item bounds to fit. Otherwise the view closes in on the items.
    QRectF rect = m_floorPlanScene->itemsExceptRoom(false, false, true).isEmpty()
            ? m_floorPlanScene->sceneRect()
            : m_floorPlanScene->itemsBoundingRect(false, true);
    // Keeping the aspect ratio means the tighter side decides: a 10 by 5 rectangle in a 400 by 400
    // viewport is scaled by about 40, not 80, and leaves room above and below.
    fitInView(rect.normalized(), Qt::KeepAspectRatio);
    resumeUpdates();
    setZoomToFitPending(false);
    emit zoomChanged();
}

void MNFloorPlanGraphicsView::clearView()
{
    m_floorPlanScene->clearItems();
}

QString MNFloorPlanGraphicsView::emptyHint() const
{
    return tr("Insert tables") + QStringLiteral("\n\n")
            + tr("Click the 'ruler' button to change floor plan size, grid or grid snap");
}

// Freezing

void MNFloorPlanGraphicsView::setFrozen(bool frozen)
{
    // Set before the wall window is deleted and before applyFreeze(), which reads it.
    m_frozen = frozen;
    // Drawing walls is editing, so freezing ends it. The other tool windows stay open.
    if (frozen && m_wallToolWindow)
        delete m_wallToolWindow.data();
    applyFreeze();
}

void MNFloorPlanGraphicsView::applyFreeze()
{
    // The scene keeps the state for the items it takes in later.
    m_floorPlanScene->setItemsFrozen(m_frozen);
    // The room is handled apart from the item list below: it is its resizing that freezing stops.
    if (MNRoomGraphicsItem *room = m_floorPlanScene->roomItem())
        room->setResizable(!m_frozen);
    const QList<MNGraphicsItem *> items = m_floorPlanScene->graphicsItems(true, false, false);
    for (MNGraphicsItem *item : items) {
        // Items that answer false to isMovable() are left alone, so unfreezing does not hand them
        // a movable flag they should not have.
        if (item->isMovable())
            item->setFlag(QGraphicsItem::ItemIsMovable, !m_frozen);
    }
}

void MNFloorPlanGraphicsView::updateOnRefresh()
{
    MNGraphicsView::updateOnRefresh();
    // The scene made its items anew, movable, with a resizable room.
    if (m_frozen)
        applyFreeze();
}

bool MNFloorPlanGraphicsView::refuseWhileFrozen(const QString &message) const
{
    if (!m_frozen)
        return false;
    // The message must carry a %1 for the option's name: "You cannot add a seat with '%1'
    // checked." is shown with 'Freeze floor plan' in its place.
    showCriticalMessage(message.arg(freezeName()), tr("OK"));
    return true;
}

// Tool windows

QPointer<QWidget> &MNFloorPlanGraphicsView::toolWindowPointer(ToolWindow kind)
{
    // Returns the slot itself, not a copy, so that setToolWindow() and closeToolWindows() can
    // change it. There is no default case, which lets the compiler warn when a new kind is left
    // out; the last kind leaves the switch and takes the final return.
    switch (kind) {
    case ToolWindow::RenameTables:
        return m_renameToolWindow;
    case ToolWindow::Wall:
        return m_wallToolWindow;
    case ToolWindow::Magnification:
        return m_magnificationWindow;
    case ToolWindow::TableSpacing:
        return m_tableSpacingWindow;
    case ToolWindow::BackgroundSizing:
        break;
    }
    return m_backgroundSizingWindow;
}

QWidget *MNFloorPlanGraphicsView::toolWindow(ToolWindow kind) const
{
    // The cast only lets this const method share the lookup; the slot is read, not changed.
    return const_cast<MNFloorPlanGraphicsView *>(this)->toolWindowPointer(kind).data();
}

void MNFloorPlanGraphicsView::setToolWindow(ToolWindow kind, QWidget *window)
{
    QPointer<QWidget> &slot = toolWindowPointer(kind);
    // A different window already in the slot is deleted, so a kind never has two. Passing the same
    // window again keeps it, and passing null deletes the old one and empties the slot.
    if (slot && slot != window)
        delete slot.data();
    slot = window;
    if (window) {
        // The flags are passed along because setParent() without them would turn a floating window
        // into a widget embedded in the view. Qt also hides a widget when it is reparented, so the
        // window has to be shown afterwards.
        window->setParent(this, window->windowFlags());
        // Closing then deletes the window, which is what empties the slot and makes the "is open"
        // queries answer false.
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
}

void MNFloorPlanGraphicsView::closeToolWindows()
{
    for (ToolWindow kind : { ToolWindow::RenameTables, ToolWindow::Wall, ToolWindow::TableSpacing,
                             ToolWindow::BackgroundSizing }) {
        QPointer<QWidget> &slot = toolWindowPointer(kind);
        // Deleting an empty slot does nothing, so this can be called with any or none of the tools
        // open.
        delete slot.data();
        slot = nullptr;
    }
}

// Commands

void MNFloorPlanGraphicsView::deleteSelection()
{
    // Dropped before the item it points to can be deleted. This happens even when the command is
    // then refused.
    m_guideItem = nullptr;
    if (refuseWhileFrozen(tr("You cannot delete floor plan items with '%1' checked.")))
        return;
    MNGraphicsView::deleteSelection();
}

void MNFloorPlanGraphicsView::insertSeat()
{
    if (refuseWhileFrozen(tr("You cannot add a seat with '%1' checked.")))
        return;
    MNGraphicsView::insertSeat();
}

void MNFloorPlanGraphicsView::rotateClockwise()
{
    if (refuseWhileFrozen(tr("You cannot rotate floor plan items with '%1' checked.")))
        return;
    MNGraphicsView::rotateClockwise();
}

void MNFloorPlanGraphicsView::rotateAntiClockwise()
{
    if (refuseWhileFrozen(tr("You cannot rotate floor plan items with '%1' checked.")))
        return;
    MNGraphicsView::rotateAntiClockwise();
}

void MNFloorPlanGraphicsView::moveToBack()
{
    if (refuseWhileFrozen(tr("You cannot move to back floor plan items with '%1' checked.")))
        return;
    MNGraphicsView::moveToBack();
}

bool MNFloorPlanGraphicsView::canPrint() const
{
    // The document may be null here, hence the test before its counts are read. One table, shape,
    // text or floor plan image is enough.
    const MNDocument *plan = document();
    return isPrintingAvailable() && plan
            && (plan->tableCount() > 0 || plan->shapeCount() > 0 || plan->textCount() > 0
                || !plan->floorPlanImages().isEmpty());
}

void MNFloorPlanGraphicsView::print()
{
    MNShellServices *services = shellServices();
    if (!services || !services->isDialogAvailable(MNShellDialog::Print))
        return;
    MNDocument *plan = document();
    if (services->isPrinterUsable() && plan->drawGridOn() && plan->printGridOn()) {
        if (MNUserSettings *settings = userSettings();
            settings && settings->takeWarningPrintExportGridLines()) {
            showWarningMessage(
                    tr("The grid lines will be printed. If there are a lot of grid lines this can "
                       "slow down printing significantly. To hide grid lines click on the "
                       "'Dimensions' (ruler) button at the top of the 'Floor plan' pane."),
                    tr("OK"));
        }
    }
    // Selection outlines never reach paper.
    const QList<QGraphicsItem *> selected = scene()->selectedItems();
    scene()->clearSelection();
    // Guide lines belong to the selection, which is empty while printing.
    m_guideItem = nullptr;
    printThroughShell(this, floorPlanScene(), plan);
    for (QGraphicsItem *item : selected)
        item->setSelected(true);
    scene()->update();
}

bool MNFloorPlanGraphicsView::canMoveToBack() const
{
    // Whether something beneath the item, not part of it, touches it. The
    // cheap tests come first and the shapes last: a plan of many seats puts
    // many items near each one.
    const auto below = [](MNGraphicsItem *top, MNGraphicsItem *item, MNGraphicsScene *scene) {
        // Bounding rectangles only narrow the search; an item can lie within this list and still
        // not touch. The shape test further down decides.
        const QList<QGraphicsItem *> near =
                scene->items(item->sceneBoundingRect(), Qt::IntersectsItemBoundingRect);
        for (QGraphicsItem *candidate : near) {
            // Items above are skipped, while equal z values count as beneath: for an item at z 2,
            // a neighbour at 2 is tested and one at 3 is not.
            if (candidate == item || candidate->zValue() > item->zValue())
                continue;
            auto *other = dynamic_cast<MNGraphicsItem *>(candidate);
            // Leaves out the item's own family: a table with its seats around it would otherwise
            // always find itself beneath its seats, and the command would never be disabled.
            if (!other || other == top || top->isAncestorOf(other) || other->isAncestorOf(item))
                continue;
            if (item->collidesWithItem(other, Qt::IntersectsItemShape))
                return true;
        }
        return false;
    };
    // The items themselves first: with many selected, one of them usually
    // answers before any of their seats is asked.
    QList<MNGraphicsItem *> tops;
    for (QGraphicsItem *selected : graphicsScene()->selectedItems()) {
        auto *top = dynamic_cast<MNGraphicsItem *>(selected);
        // Selected children, such as seats, are passed over; only top-level items count.
        if (!top || selected->parentItem())
            continue;
        if (below(top, top, graphicsScene()))
            return true;
        tops << top;
    }
    for (MNGraphicsItem *top : std::as_const(tops)) {
        // An item whose own shape is clear can still have a child that overlaps something, so the
        // children are tested in a second pass.
        for (QGraphicsItem *child : top->childItems()) {
            auto *graphicsChild = dynamic_cast<MNGraphicsItem *>(child);
            if (graphicsChild && below(top, graphicsChild, graphicsScene()))
                return true;
        }
    }
    return false;
}

void MNFloorPlanGraphicsView::selectObjects(const QList<MNGuest *> &guests,
                                            const QList<MNGuest *> &seatedGuests,
                                            const QList<MNTable *> &tables, bool scrollTo)
{
    Q_UNUSED(guests)
    MNUpdatesSuspender suspended(this);
    // Keeps the view's own signals quiet while the selection is replaced, so that setting it from
    // outside is not reported back as a choice made by the user.
    MNSignalBlocker quiet(this);
    graphicsScene()->clearSelection();
    for (MNGuest *guest : seatedGuests)
        showGuest(guest);
    for (MNTable *table : tables)
        showTable(table);
    if (!scrollTo)
        return;
    // A selected table wins over a selected seat. With neither, the view stays where it is.
    QGraphicsItem *centreOn = selectedTableItem();
    if (!centreOn)
        centreOn = selectedSeatItem();
    if (centreOn)
        centerOn(centreOn);
}

void MNFloorPlanGraphicsView::onResizedByDrag()
{
    // Passes the scene's resize on as a zoom change, for whoever listens to the view.
    emit zoomChanged();
}

// Mouse, pointer and visibility

void MNFloorPlanGraphicsView::mousePressEvent(QMouseEvent *event)
{
    MNGraphicsView::mousePressEvent(event);
    // The tip stays away while the rename or wall window is open, since clicks then belong to
    // those tools.
    if (event->button() == Qt::LeftButton && !isRenameTablesWindowOpen() && !isWallWindowOpen()) {
        const QPointF scenePos = mapToScene(event->position().toPoint());
        QGraphicsItem *item = graphicsScene()->itemAt(scenePos, transform());
        auto *seat = dynamic_cast<MNSeatGraphicsItem *>(item);
        // The click may land on a child of the seat item, so the parent is tried as well.
        if (!seat && item)
            seat = dynamic_cast<MNSeatGraphicsItem *>(item->parentItem());
        if (seat && seat->table() && seat->table()->shape() == MNTable::SeatRow) {
            // The balloon needs a global position: the seat goes from scene to viewport to screen
            // coordinates.
            const QPoint at = viewport()->mapToGlobal(mapFromScene(seat->scenePos()));
            showBalloonTip(this, QStringLiteral("drag_row_seats"), tr("Move a row of seats"),
                           tr("Drag on either end of a row of seats to move it."), QString(),
                           10000, true, at);
        }
    }
    // Any button: a right press selects the item for its menu as well.
    if (!m_showGuideLinesOn)
        return;
    QList<QGraphicsItem *> topLevel;
    for (QGraphicsItem *selected : graphicsScene()->selectedItems()) {
        if (!selected->parentItem() && dynamic_cast<MNGraphicsItem *>(selected))
            topLevel.append(selected);
    }
    // The lines follow one item. With none or several top-level items selected, the guide item is
    // left as it was.
    if (topLevel.size() == 1) {
        m_guideItem = topLevel.first();
        viewport()->update();
    }
}

void MNFloorPlanGraphicsView::mouseReleaseEvent(QMouseEvent *event)
{
    MNGraphicsView::mouseReleaseEvent(event);
    // The whole viewport is repainted because the lines run from edge to edge, far outside the
    // item's own area.
    if (m_guideItem) {
        m_guideItem = nullptr;
        viewport()->update();
    }
    backgroundSizingMouseRelease(event);
}

void MNFloorPlanGraphicsView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (pointerSnapsToDefaultButton())
        showConfigurableWarning(
                userSettings(), QStringLiteral("warning/snap_to_default_button"),
                tr("You have Windows setting 'Automatically move pointer to the default button in "
                   "a dialog box' enabled.\nThis may cause floor plan items to move "
                   "unintentionally when you double click them.\nWe recommend you either:\n - "
                   "uncheck this setting (in the 'Pointer Options' tab of the 'Mouse' window in "
                   "Windows 'Start'>'Control Panel'); or\n - use right click (instead of double "
                   "click) to access the properties of a floor plan item.\n"),
                tr("OK "), QString());
    MNGraphicsView::mouseDoubleClickEvent(event);
}

void MNFloorPlanGraphicsView::mouseMoveEvent(QMouseEvent *event)
{
    MNGraphicsView::mouseMoveEvent(event);
    // Kept in viewport coordinates, as dragMoveEvent() keeps it too.
    m_pointerPosition = event->position().toPoint();
    // The lines follow a dragged item. The magnifier repaints its own area.
    if (m_guideItem)
        viewport()->update();
    backgroundSizingMouseMove(event);
}

void MNFloorPlanGraphicsView::paintEvent(QPaintEvent *event)
{
    MNGraphicsView::paintEvent(event);
    // Each picture gets its own painter in its own block, because only one painter may be active
    // on the viewport at a time. The order sets what lies on top: magnifier, then guide lines,
    // then the measuring arrow.
    if (m_magnifierOn && m_pointerInView) {
        QPainter painter(viewport());
        paintMagnifier(painter);
    }
    if (MNGraphicsItem *guide = shownGuideItem()) {
        QPainter painter(viewport());
        paintGuideLines(painter, guide);
    }
    // From state 2 on there is a first point to draw the arrow from.
    if (m_sizingState >= 2) {
        QPainter painter(viewport());
        paintMeasureArrow(painter);
    }
}

// Guide lines and alignment

void MNFloorPlanGraphicsView::setShowGuideLines(bool on)
{
    m_showGuideLinesOn = on;
    if (!on)
        m_guideItem = nullptr;
}

void MNFloorPlanGraphicsView::onHideGuideLines()
{
    if (!m_guideItem)
        return;
    m_guideItem = nullptr;
    viewport()->update();
}

MNFloorPlanGraphicsView::GuideItem &MNFloorPlanGraphicsView::GuideItem::operator=(QGraphicsItem *shown)
{
    item = shown;
    // The item is alive at this moment, so its serial can be read now; later the stored address is
    // not followed. Null, or an item of another class, gets serial 0, which shownGuideItem() takes
    // as no guide.
    auto *graphicsItem = dynamic_cast<MNGraphicsItem *>(shown);
    serial = graphicsItem ? graphicsItem->serial() : 0;
    return *this;
}

MNGraphicsItem *MNFloorPlanGraphicsView::shownGuideItem() const
{
    if (!m_guideItem.serial)
        return nullptr;
    // Only live items are looked at here, and the serial decides. A deleted or deselected guide
    // item is simply not found, and no lines are drawn.
    for (QGraphicsItem *selected : graphicsScene()->selectedItems()) {
        auto *item = dynamic_cast<MNGraphicsItem *>(selected);
        if (item && item->serial() == m_guideItem.serial)
            return item;
    }
    return nullptr;
}

void MNFloorPlanGraphicsView::paintGuideLines(QPainter &painter, MNGraphicsItem *item)
{
    QPen pen(QBrush(graphicsScene()->selectedColour()), 2, Qt::SolidLine, Qt::SquareCap,
             Qt::BevelJoin);
    // Item points are scaled by the zoom and turned by the item's angle, then moved to its origin
    // in the viewport. At zoom 2 and angle 0, a key point at (3, 1) lands 6 right of and 2 below
    // the origin.
    QTransform turn;
    turn.rotate(item->angle());
    turn.scale(zoomFactor(), zoomFactor());
    const QPointF origin = mapFromScene(item->scenePos());
    const auto toViewport = [&turn, &origin](const QPointF &p) { return origin + turn.map(p); };
    const QPointF centre = toViewport(item->centre());
    const QList<QPointF> keys = item->snapPoints();
    if (keys.isEmpty())
        return;
    // The extremes are sought after the turn, in viewport coordinates, so a rotated item gets
    // lines at its visible outermost key points and not at those of its unrotated shape.
    QPointF left = toViewport(keys.first());
    QPointF right = left;
    QPointF top = left;
    QPointF bottom = left;
    for (const QPointF &key : keys) {
        const QPointF p = toViewport(key);
        if (p.x() < left.x())
            left = p;
        if (p.x() > right.x())
            right = p;
        if (p.y() < top.y())
            top = p;
        if (p.y() > bottom.y())
            bottom = p;
    }
    const auto isCentre = [&centre](const QPointF &p) {
        return std::abs(p.x() - centre.x()) < 1e-12 && std::abs(p.y() - centre.y()) < 1e-12;
    };
    const QRect r = viewport()->rect();
    for (const QPointF &p : { left, right, centre }) {
        // The line through the centre is solid and the outer ones are dashed. An outer key point
        // that is itself the centre gets a solid line too, so no dashes show over it.
        pen.setStyle(isCentre(p) ? Qt::SolidLine : Qt::DashLine);
        painter.setPen(pen);
        painter.drawLine(QLineF(p.x(), r.top(), p.x(), r.bottom()));
    }
    for (const QPointF &p : { top, bottom, centre }) {
        pen.setStyle(isCentre(p) ? Qt::SolidLine : Qt::DashLine);
        painter.setPen(pen);
        painter.drawLine(QLineF(r.left(), p.y(), r.right(), p.y()));
    }
}

bool MNFloorPlanGraphicsView::canAlignSelection() const
{
    int count = 0;
    for (QGraphicsItem *selected : graphicsScene()->selectedItems()) {
        auto *item = dynamic_cast<MNGraphicsItem *>(selected);
        // The count grows only for alignable items, and the loop stops at the second: one item
        // alone has nothing to line up with.
        if (item && item->isAlignable() && ++count >= 2)
            return true;
    }
    return false;
}

bool MNFloorPlanGraphicsView::alignHorizontally()
{
    return align(true);
}

bool MNFloorPlanGraphicsView::alignVertically()
{
    return align(false);
}

bool MNFloorPlanGraphicsView::align(bool horizontally)
{
    QList<MNGraphicsItem *> items;
    for (QGraphicsItem *selected : graphicsScene()->selectedItems()) {
        auto *item = dynamic_cast<MNGraphicsItem *>(selected);
        if (item && item->isAlignable())
            items.append(item);
    }
    if (items.isEmpty())
        return false;
    MNGraphicsItem *reference = items.first();
    for (MNGraphicsItem *item : items) {
        // The strict comparison keeps the earlier item when two are equally far left or equally
        // high.
        if (horizontally ? item->scenePos().x() < reference->scenePos().x()
                         : item->scenePos().y() < reference->scenePos().y())
            reference = item;
    }
    // The reference is chosen along one axis and gives its coordinate on the other. With items at
    // (1, 4) and (3, 6), aligning horizontally takes the leftmost, so the line is y = 4 and the
    // second item moves to (3, 4).
    const double line = horizontally ? reference->scenePos().y() : reference->scenePos().x();
    bool moved = false;
    // Stored through the plan together: moved tables change who sits near
    // whom, and the plan is rescored once.
    QList<QPair<MNGraphicalObject *, QPointF>> positions;
    for (MNGraphicsItem *item : items) {
        QPointF p = item->scenePos();
        const double current = horizontally ? p.y() : p.x();
        // Items already on the line, the reference among them, are skipped, so aligning an aligned
        // selection returns false and stores nothing.
        if (std::abs(current - line) <= 0.001)
            continue;
        if (horizontally)
            p.setY(line);
        else
            p.setX(line);
        item->setPos(p);
        // An item without a plan object moves on the scene only, but still counts as moved.
        if (MNGraphicalObject *object = item->graphicalObject())
            positions.append(qMakePair(object, p));
        moved = true;
    }
    if (document() && !positions.isEmpty())
        document()->setExactObjectPositions(positions);
    return moved;
}

void MNFloorPlanGraphicsView::enterEvent(QEnterEvent *event)
{
    MNGraphicsView::enterEvent(event);
    // Together with leaveEvent() and the drag handlers this decides whether paintEvent() draws the
    // magnifier.
    m_pointerInView = true;
}

void MNFloorPlanGraphicsView::leaveEvent(QEvent *event)
{
    MNGraphicsView::leaveEvent(event);
    m_pointerInView = false;
}

void MNFloorPlanGraphicsView::dragEnterEvent(QDragEnterEvent *event)
{
    MNGraphicsView::dragEnterEvent(event);
    m_pointerInView = true;
    acceptPictureDrag(event);
}

void MNFloorPlanGraphicsView::dragLeaveEvent(QDragLeaveEvent *event)
{
    MNGraphicsView::dragLeaveEvent(event);
    m_pointerInView = false;
    // Once the drag is outside, no more moves arrive to steer the scrolling, so it must end here.
    stopAutoScroll();
}

void MNFloorPlanGraphicsView::dragMoveEvent(QDragMoveEvent *event)
{
    MNGraphicsView::dragMoveEvent(event);
    // Qt sends no mouse moves during a drag, so the position is taken from the drag event instead.
    m_pointerPosition = event->position().toPoint();
    startAutoScrollDelay();
}

void MNFloorPlanGraphicsView::showEvent(QShowEvent *event)
{
    MNGraphicsView::showEvent(event);
    if (m_renameToolWindow)
        m_renameToolWindow->show();
    if (m_wallToolWindow)
        m_wallToolWindow->show();
    // The magnifier and spacing windows can exist while their function is off. They come back only
    // when it is on, unlike the two windows above, whose presence alone means they are in use.
    if (m_magnificationWindow && m_magnifierOn)
        m_magnificationWindow->show();
    if (m_tableSpacingWindow && graphicsScene()->tableSpacing() != 0)
        m_tableSpacingWindow->show();
    // The view is the timer's context, so the call is dropped if the view is deleted before the
    // delay ends. The shell is looked up when the timer fires, not now.
    QTimer::singleShot(kAddTableTipDelayMilliseconds, this, [] {
        if (MNShellServices *shell = shellServices())
            shell->checkForAddTableBalloonTip();
    });
    emit visibilityChange(true);
}

void MNFloorPlanGraphicsView::hideEvent(QHideEvent *event)
{
    MNGraphicsView::hideEvent(event);
    stopAutoScroll();
    // These four are only hidden, and their slots stay filled, so showEvent() can bring them back.
    for (QWidget *window : { m_renameToolWindow.data(), m_wallToolWindow.data(),
                             m_magnificationWindow.data(), m_tableSpacingWindow.data() }) {
        if (window)
            window->hide();
    }
    // Hiding the pane ends a measurement of the background picture.
    delete m_backgroundSizingWindow.data();
    emit visibilityChange(false);
}
