/*
 * Shows a document's floor plan as scene items and keeps them in step with it. The document's
 * signals lead to slots that add, repaint or delete single items, found again through the plan
 * object they stand for; updateOnRefresh instead throws everything away and builds it anew. Each
 * clear also deletes the room item, which setupRoom makes again at once, so pointers to items must
 * not be kept across a refresh. Slots that may delete selected items open an MNSelectionBatch to
 * bundle the selection changes. Guest lines come from MNProximityLines and are drawn as links by
 * drawLines.
 */
#include "mnfloorplangraphicsscene.h"

#include "mnbusylock.h"
#include "mncolourkeygraphicsitem.h"
#include "mncursors.h"
#include "mndocument.h"
#include "mnfloorplanobjects.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnimagegraphicsitem.h"
#include "mnmessages.h"
#include "mnnewwallgraphicsitem.h"
#include "mnproximitylines.h"
#include "mnroomgraphicsitem.h"
#include "mnseatgraphicsitem.h"
#include "mnselectionbatch.h"
#include "mnshapegraphicsitem.h"
#include "mnshellservices.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mntablegraphicsitem.h"
#include "mntextgraphicsitem.h"
#include "mntexthelpers.h"
#include "mnwallgraphicsitem.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsView>
#include <QPen>
#include <QSet>

#include <cmath>

// Needs a document, which is read at once. Of the plan only the room is set up here; tables,
// shapes and the rest come with updateOnRefresh or with the document's signals.
MNFloorPlanGraphicsScene::MNFloorPlanGraphicsScene(QObject *parent, MNDocument *document)
    : MNGraphicsScene(parent, document, true)
{
    setBackgroundFill(MNGradient(document->floorPlanOutsideColour()));
    connect(document, &MNDocument::eventNewShape, this,
            &MNFloorPlanGraphicsScene::updateOnNewShape);
    connect(document, &MNDocument::eventEditShape, this,
            &MNFloorPlanGraphicsScene::updateOnEditShape);
    // The delete slots find their item by the object, so they listen to the signals sent before
    // the deletion.
    connect(document, &MNDocument::eventBeforeDeleteShape, this,
            &MNFloorPlanGraphicsScene::updateOnDeleteShape);
    connect(document, &MNDocument::eventNewImage, this,
            &MNFloorPlanGraphicsScene::updateOnNewImage);
    connect(document, &MNDocument::eventEditImage, this,
            &MNFloorPlanGraphicsScene::updateOnEditImage);
    connect(document, &MNDocument::eventBeforeDeleteImage, this,
            &MNFloorPlanGraphicsScene::updateOnDeleteImage);
    connect(document, &MNDocument::eventNewText, this, &MNFloorPlanGraphicsScene::updateOnNewText);
    connect(document, &MNDocument::eventEditText, this,
            &MNFloorPlanGraphicsScene::updateOnEditText);
    connect(document, &MNDocument::eventBeforeDeleteText, this,
            &MNFloorPlanGraphicsScene::updateOnDeleteText);
    connect(document, &MNDocument::eventNewWall, this, &MNFloorPlanGraphicsScene::updateOnNewWall);
    connect(document, &MNDocument::eventBeforeDeleteWall, this,
            &MNFloorPlanGraphicsScene::updateOnDeleteWall);
    connect(document, &MNDocument::eventAutoAssignUpdate, this,
            &MNFloorPlanGraphicsScene::updateOnAutoAssignUpdate);
    setupRoom();
}

MNFloorPlanGraphicsScene::~MNFloorPlanGraphicsScene() = default;

// The scene becomes a child of the owner's parent, not of the owner, so it can outlive the owner;
// without an owner it has no parent and the caller must delete it.
MNFloorPlanGraphicsScene *MNFloorPlanGraphicsScene::createFloorPlanScene(QObject *owner, bool plain,
                                                                         MNDocument *document)
{
    auto *scene = new MNFloorPlanGraphicsScene(owner ? owner->parent() : nullptr, document);
    if (plain) {
        scene->setSeatDisplay(MNSeatDisplay::Chair);
        scene->setTableDisplay(0);
        scene->setShowPlaceSettings(0);
        scene->setShowHeatmap(false);
        scene->setShowGender(false);
        scene->setShowAge(false);
        scene->setShowVip(false);
        scene->setShowGroups(false);
        scene->setShowLocked(false);
        scene->setShowSpecial(false);
        scene->setShowMeal(false);
        scene->setShowRsvp(false);
        scene->setTableSpacing(0);
        scene->setHideEmptySeats(false);
    }
    // Builds the items last, when the display switches above already have their values.
    scene->updateOnRefresh();
    return scene;
}

// Room

void MNFloorPlanGraphicsScene::setupRoom()
{
    const auto [width, length, chair, drawGrid, printGrid, snapGrid, gridSize, snapSize] =
            document()->dimensions(MNUnitPlan);
    // The scene rectangle is the room itself with its corner at 0, 0; fitItemsIntoRoom and
    // itemsRect take the room size from it.
    setSceneRect(0.0, 0.0, width, length);
    if (m_roomItem) {
        m_roomItem->setRect(0.0, 0.0, width, length);
        // Moved back by half its size on both axes, so the handle is centred on the room's far
        // corner.
        if (MNRoomResizeGraphicsItem *handle = m_roomItem->resizeHandle())
            handle->setPos(width - MNRoomGraphicsItem::kHandleSize / 2,
                           length - MNRoomGraphicsItem::kHandleSize / 2);
    } else {
        m_roomItem = new MNRoomGraphicsItem(document(), width, length, insideColour());
        // Made for each new room item; the connection ends when clearItems deletes the old one.
        connect(m_roomItem, &MNRoomGraphicsItem::resizedByDrag, this,
                &MNFloorPlanGraphicsScene::onResizedByDrag);
        addItem(m_roomItem);
    }
    update();
}

bool MNFloorPlanGraphicsScene::fitItemsIntoRoom()
{
    MNBusyCursor busy;
    // Top-level items only, hidden ones included: children move with their parent and would
    // otherwise be scaled twice.
    const QList<MNGraphicsItem *> items = graphicsItems(true, false, false);
    const double width = sceneRect().width();
    const double length = sceneRect().height();
    double maxX = 0.0;
    double maxY = 0.0;
    for (MNGraphicsItem *item : items) {
        maxX = qMax(maxX, item->x());
        maxY = qMax(maxY, item->y());
    }
    // Each axis is scaled by itself, and only when an item's position lies beyond the room. All
    // items move then, so their layout keeps its proportions along that axis: in a room 1000 wide
    // with the furthest item at 1250, x 500 becomes 400 and 1250 becomes 1000.
    const bool scaleX = maxX > width;
    const bool scaleY = maxY > length;
    if (!scaleX && !scaleY)
        return false;
    for (MNGraphicsItem *item : items) {
        QPointF p = item->pos();
        if (scaleX)
            p.setX(p.x() * width / maxX);
        if (scaleY)
            p.setY(p.y() * length / maxY);
        item->setPos(p);
        // The plan object gets the same position, so that screen and plan agree before the score
        // is worked out again.
        if (MNGraphicalObject *object = item->graphicalObject())
            object->setPosition(p);
    }
    document()->rescore();
    document()->noteOutsideChange();
    return true;
}

void MNFloorPlanGraphicsScene::onResizedByDrag()
{
    MNShellServices *shell = shellServices();
    // Taken before setDimensions, so that undo can return to the old size.
    if (shell)
        shell->addUndoCheckpointFor(document(), tr("Resize room"));
    const int unit = document()->units();
    // The whole set is read in the document's own unit and only width and length are replaced, so
    // grid and chair sizes go back unchanged.
    MNDimensions dimensions = document()->dimensions(unit);
    const QRectF room = m_roomItem->rect();
    dimensions.roomWidth = convertLength(room.width(), MNUnitPlan, unit);
    dimensions.roomLength = convertLength(room.height(), MNUnitPlan, unit);
    document()->setDimensions(unit, dimensions);
    fitItemsIntoRoom();
    // Dropped where it was taken up: no step.
    if (shell)
        shell->settlePlanChangesFor(document());
    update();
    emit resizedByDrag();
}

void MNFloorPlanGraphicsScene::clearItems()
{
    MNBusyCursor busy;
    // Let go of the selection at once: items deleted while selected would
    // each announce a change of it.
    MNSelectionBatch::clearSelection(this);
    removeColourKeyItem();
    // Items added since the event loop last ran wait in the scene's list to
    // be polished, and each one deleted is looked up in it: over a burst of
    // rebuilds (a held Ctrl+Z) the list grows and the deletions take ever
    // longer. The scene's own slot, queued for later, polishes them now and
    // empties the list; the scene's other queued calls (a repaint among
    // them) wait for the event loop.
    QMetaObject::invokeMethod(this, "_q_polishItems", Qt::DirectConnection);
    const QList<QGraphicsView *> shownIn = views();
    // Each item deleted in sight would add its place to the views' dirty
    // regions one by one; the views are repainted whole instead.
    QList<QGraphicsView::ViewportUpdateMode> modes;
    for (QGraphicsView *view : shownIn) {
        // Stored in the order of shownIn, so the loop after clear gives each view its own mode
        // back.
        modes.append(view->viewportUpdateMode());
        view->setViewportUpdateMode(QGraphicsView::NoViewportUpdate);
    }
    clear();
    for (int i = 0; i < shownIn.size(); ++i) {
        shownIn.at(i)->setViewportUpdateMode(modes.at(i));
        shownIn.at(i)->viewport()->update();
    }
    ++m_clearCount;
    // These pointed to items that clear has just deleted. They must be reset before setupRoom,
    // which would otherwise resize the deleted room instead of making a new one.
    m_roomItem = nullptr;
    m_wallBeingDrawn = nullptr;
    m_assignmentChangeItems.clear();
    setupRoom();
}

// Queries

QList<QGraphicsItem *> MNFloorPlanGraphicsScene::itemsExceptRoom(bool topLevelOnly,
                                                                 bool selectedOnly,
                                                                 bool visibleOnly) const
{
    const QList<QGraphicsItem *> all = selectedOnly ? selectedItems() : items();
    QList<QGraphicsItem *> result;
    for (QGraphicsItem *item : all) {
        if (m_roomItem
            && (item == m_roomItem || item == m_roomItem->resizeHandle()
                || item->parentItem() == m_roomItem))
            continue;
        // Catches resize handles by type as well, with their direct children, when they do not
        // hang on the current room item.
        if (dynamic_cast<MNRoomResizeGraphicsItem *>(item)
            || (item->parentItem() && dynamic_cast<MNRoomResizeGraphicsItem *>(item->parentItem())))
            continue;
        if (visibleOnly && !item->isVisible())
            continue;
        if (topLevelOnly && item->parentItem())
            continue;
        result.append(item);
    }
    return result;
}

QList<MNGraphicsItem *> MNFloorPlanGraphicsScene::graphicsItems(bool topLevelOnly,
                                                                bool selectedOnly,
                                                                bool visibleOnly) const
{
    QList<MNGraphicsItem *> result;
    for (QGraphicsItem *item : itemsExceptRoom(topLevelOnly, selectedOnly, visibleOnly)) {
        // Plain Qt items, such as the arrows of MNAssignmentChangeItem, are passed over here but
        // do count in itemsBoundingRect.
        if (auto *graphicsItem = dynamic_cast<MNGraphicsItem *>(item))
            result.append(graphicsItem);
    }
    return result;
}

QRectF MNFloorPlanGraphicsScene::itemsBoundingRect(bool selectedOnly, bool visibleOnly) const
{
    QRectF rect;
    // Children are included because they can reach beyond their parent. With no items the result
    // is a null rectangle.
    for (QGraphicsItem *item : itemsExceptRoom(false, selectedOnly, visibleOnly))
        rect |= item->sceneBoundingRect();
    return rect;
}

QRectF MNFloorPlanGraphicsScene::itemsRect(double margin) const
{
    QRectF r = itemsBoundingRect(false, true);
    if (margin > 0.0) {
        // The margin is a fraction of the longer side, added on all four sides: 400 by 200 with
        // 0.1 gives 40 and so 480 by 280.
        const double m = std::round(qMax(r.width(), r.height()) * margin);
        r.adjust(-m, -m, m, m);
    }
    const MNFloorPlanBackgroundImage &image = document()->floorPlanBackgroundImage();
    if (!image.picture.isNull()) {
        const double rw = convertLength(sceneRect().width(), MNUnitPlan, MNUnitMetres);
        const double rl = convertLength(sceneRect().height(), MNUnitPlan, MNUnitMetres);
        // The picture is centred in the room, worked out in metres because its size is kept in
        // them: 4 m in a room of 10 m starts at 3 m.
        const QRectF metres((rw - image.width) / 2, (rl - image.height) / 2, image.width,
                            image.height);
        r |= QRectF(convertLength(metres.x(), MNUnitMetres, MNUnitPlan),
                    convertLength(metres.y(), MNUnitMetres, MNUnitPlan),
                    convertLength(metres.width(), MNUnitMetres, MNUnitPlan),
                    convertLength(metres.height(), MNUnitMetres, MNUnitPlan));
    }
    // Last of all, so that neither margin nor picture reaches past the room.
    if (m_roomItem)
        r &= m_roomItem->rect();
    return r;
}

// Factories

void MNFloorPlanGraphicsScene::placeItem(MNGraphicsItem *item, MNGraphicalObject *object, bool turn)
{
    // The add methods below end here: the item enters the scene first and then takes angle and
    // position from its plan object.
    item->addToScene();
    if (turn)
        item->setAngle(object->angle());
    item->setPos(object->position());
    item->update();
    update();
}

MNGraphicsItem *MNFloorPlanGraphicsScene::addTableItem(MNTable *table)
{
    auto *item = new MNTableGraphicsItem(this, document(), table, true);
    placeItem(item, table, true);
    return item;
}

MNGraphicsItem *MNFloorPlanGraphicsScene::addShapeItem(MNShape *shape)
{
    auto *item = new MNShapeGraphicsItem(this, document(), shape);
    placeItem(item, shape, true);
    return item;
}

MNGraphicsItem *MNFloorPlanGraphicsScene::addTextItem(MNText *text)
{
    auto *item = new MNTextGraphicsItem(this, document(), text);
    placeItem(item, text, true);
    return item;
}

MNGraphicsItem *MNFloorPlanGraphicsScene::addImageItem(MNFloorPlanImage *image)
{
    auto *item = new MNImageGraphicsItem(this, document(), image);
    placeItem(item, image, true);
    return item;
}

MNGraphicsItem *MNFloorPlanGraphicsScene::addWallItem(MNWall *wall)
{
    auto *item = new MNWallGraphicsItem(this, document(), wall);
    // Placed without an angle: for walls only the position is taken from the object.
    placeItem(item, wall, false);
    return item;
}

// Appearance

MNGradient MNFloorPlanGraphicsScene::insideColour() const
{
    return document()->floorPlanInsideColour();
}

// Like the colours and fonts around it, read from the document at each call. The background fill
// made from it is set in the constructor and again in updateOnRefresh.
QColor MNFloorPlanGraphicsScene::outsideColour() const
{
    return document()->floorPlanOutsideColour();
}

MNGradient MNFloorPlanGraphicsScene::seatsColour() const
{
    return document()->floorPlanSeatsColour();
}

QFont MNFloorPlanGraphicsScene::seatFont() const
{
    return document()->floorPlanSeatFont();
}

QColor MNFloorPlanGraphicsScene::seatsEdgeColour() const
{
    return document()->floorPlanSeatsEdgeColour();
}

QColor MNFloorPlanGraphicsScene::seatsTextColour() const
{
    return document()->floorPlanSeatsTextColour();
}

MNGradient MNFloorPlanGraphicsScene::tablesColour() const
{
    return document()->floorPlanTablesColour();
}

QFont MNFloorPlanGraphicsScene::tableFont() const
{
    return document()->floorPlanTableFont();
}

QColor MNFloorPlanGraphicsScene::tablesEdgeColour() const
{
    return document()->floorPlanTablesEdgeColour();
}

QColor MNFloorPlanGraphicsScene::tableTextColour() const
{
    return document()->floorPlanTableTextColour();
}

QColor MNFloorPlanGraphicsScene::selectedColour() const
{
    return document()->floorPlanSelectedColour();
}

QString MNFloorPlanGraphicsScene::guestLabel(MNGuest *guest) const
{
    return document()->floorPlanSeatLabel(guest);
}

QString MNFloorPlanGraphicsScene::customNameFormat() const
{
    return document()->floorPlanCustomNameFormat();
}

void MNFloorPlanGraphicsScene::setCustomNameFormat(const QString &format)
{
    document()->setFloorPlanCustomNameFormat(format);
}

MNColourKey *MNFloorPlanGraphicsScene::colourKey() const
{
    return document()->floorPlanColourKey();
}

// On this scene the guests on show are the assigned ones, so guests not yet assigned do not count.
QList<MNGuest *> MNFloorPlanGraphicsScene::shownGuests() const
{
    return document()->assignedGuests();
}

// Document slots

void MNFloorPlanGraphicsScene::updateOnNewTable(MNTable *table)
{
    MNBusyCursor busy;
    addTableItem(table);
}

void MNFloorPlanGraphicsScene::updateOnEditTables(const QList<MNTable *> &tables)
{
    MNBusyCursor busy;
    // Rebuilding deletes seat items that may be selected; the batch holds the selection changes
    // together.
    const MNSelectionBatch batch(this);
    // A table named once per guest that left it is rebuilt once: seats made
    // and deleted again before Qt has polished them cost a search each.
    QSet<MNTable *> rebuilt;
    for (MNTable *table : tables) {
        MNTableGraphicsItem *item = findTableItem(table);
        if (!item || rebuilt.contains(table))
            continue;
        rebuilt.insert(table);
        item->geometryAboutToChange();
        // Taken before the rebuild, because the area the old seats covered has to be repainted
        // along with the new one.
        const QRectF oldRect = item->sceneBoundingRect();
        item->rebuildSeats();
        item->setAngle(table->angle());
        update(oldRect | item->sceneBoundingRect());
        if (tableSpacing() == 1 || tableSpacing() == 2)
            item->refreshSpacingItems();
    }
    update();
}

void MNFloorPlanGraphicsScene::updateOnDeleteTable(MNTable *table)
{
    MNTableGraphicsItem *item = findTableItem(table);
    if (!item)
        return;
    const MNSelectionBatch batch(this);
    // The seats go first, through the table item, while it still exists.
    item->deleteSeatItems();
    delete item;
    update();
}

void MNFloorPlanGraphicsScene::updateOnDeleteGuest(MNGuest *guest)
{
    // Handled as an edit: if the guest still has a seat it is repainted, and in either case the
    // colour key is brought up to date.
    updateOnEditGuests({ guest });
}

void MNFloorPlanGraphicsScene::updateOnEditGuests(const QList<MNGuest *> &guests)
{
    MNBusyCursor busy;
    for (MNGuest *guest : guests) {
        MNTable *table = nullptr;
        int seat = -1;
        // Guests without a seat have no item to repaint; the colour key is updated after the loop
        // whether or not any was found.
        if (!document()->findGuest(guest, &table, &seat))
            continue;
        if (MNSeatGraphicsItem *item = seatItem(table, seat))
            item->update();
    }
    updateOnChangeColourKey();
    update();
}

void MNFloorPlanGraphicsScene::updateOnEditGroups(const QList<MNGroup *> &groups)
{
    bool repainted = false;
    for (MNGroup *group : groups) {
        for (MNGuest *guest : group->guests()) {
            MNTable *table = nullptr;
            int seat = -1;
            if (!document()->findGuest(guest, &table, &seat))
                continue;
            if (MNSeatGraphicsItem *item = seatItem(table, seat)) {
                item->update();
                repainted = true;
            }
        }
    }
    // With no member seated, no seat was repainted, and key and scene are left alone.
    if (!repainted)
        return;
    if (showGroups())
        updateOnChangeColourKey();
    update();
}

void MNFloorPlanGraphicsScene::updateOnChangeColourKey()
{
    // Showing the key again while it is visible is the way to refresh it; a hidden key stays
    // hidden.
    if (showColourKey())
        setShowColourKey(true);
}

void MNFloorPlanGraphicsScene::updateOnEditSeats(const QList<TableSeat> &seats)
{
    // An Undo or Redo in place takes the last assignment's moves away.
    if (!m_assignmentChangeItems.isEmpty() && document()->assignmentChanges().isEmpty())
        deleteAssignmentChangeItems();
    // The seat items stay and are only repainted; rebuilding seats is the work of
    // updateOnEditTables.
    for (const TableSeat &seat : seats) {
        if (MNSeatGraphicsItem *item = seatItem(seat.table, seat.seat))
            item->update();
    }
    update();
}

void MNFloorPlanGraphicsScene::restoreColourKey()
{
    // Showing the key raises it on screen; the plan keeps its stacking value:
    // one command that ends where it began.
    const MNPlanCommandScope command;
    // The value is read before the key is shown and written back after; without a key on show
    // nothing is saved or restored.
    MNColourKey *key = showColourKey() ? colourKey() : nullptr;
    const double z = key ? key->z() : 0.0;
    setShowColourKey(showColourKey());
    if (key)
        key->setZ(z);
}

void MNFloorPlanGraphicsScene::updateOnRefresh()
{
    MNBusyCursor busy;
    // The selection goes with the old items and comes back on the new ones:
    // one change for the listeners.
    const MNSelectionBatch batch(this);
    // Kept as plan objects and read before clearItems, because that deletes the items themselves.
    const QList<MNGraphicalObject *> selected = selectedObjects();
    deleteAssignmentChangeItems();
    clearItems();
    setBackgroundFill(MNGradient(outsideColour()));
    if (m_roomItem)
        m_roomItem->setFill(insideColour());
    // Qt draws sibling items of equal z in the order they were added, so where z values match,
    // this sequence of loops decides what lies on top: tables lowest, images highest.
    for (MNTable *table : document()->tables())
        addTableItem(table);
    for (MNShape *shape : document()->shapes())
        addShapeItem(shape);
    for (MNText *text : document()->texts())
        addTextItem(text);
    for (MNWall *wall : document()->walls())
        addWallItem(wall);
    for (MNFloorPlanImage *image : document()->floorPlanImages())
        addImageItem(image);
    restoreColourKey();
    // Needs the table items in place: an arrow takes its end points from the seats once, when it
    // is made.
    rebuildAssignmentChangeItems();
    // Reselected in one step: one selection change for the listeners.
    if (!selected.isEmpty())
        selectObjectItems(selected);
    update();
}

void MNFloorPlanGraphicsScene::updateOnClear()
{
    MNBusyCursor busy;
    const MNSelectionBatch batch(this);
    clearItems();
}

void MNFloorPlanGraphicsScene::updatePrepareAutoLayout()
{
    // After this the scene holds just the room until items are added again.
    const MNSelectionBatch batch(this);
    clearItems();
}

void MNFloorPlanGraphicsScene::deleteObjectItem(MNGraphicsItem *item)
{
    if (!item)
        return;
    // Deleting a selected item changes the selection; the item's destructor also takes it out of
    // the scene.
    const MNSelectionBatch batch(this);
    delete item;
    update();
}

void MNFloorPlanGraphicsScene::updateEditedObject(MNGraphicsItem *item, MNGraphicalObject *object)
{
    if (!item)
        return;
    // The scene has to learn of the change before the angle is set, or it would keep the old
    // bounds in its index. The position is left as it is.
    item->geometryAboutToChange();
    item->setAngle(object->angle());
    item->update();
    update();
}

void MNFloorPlanGraphicsScene::updateOnNewShape(MNShape *shape)
{
    MNBusyCursor busy;
    // Position and angle are read from the shape at this moment, so both have to be set before the
    // document sends its signal.
    addShapeItem(shape);
}

void MNFloorPlanGraphicsScene::updateOnEditShape(MNShape *shape)
{
    MNBusyCursor busy;
    // updateEditedObject accepts a null item, so an edit of an object that has no item here does
    // nothing; the image and text slots rely on the same.
    updateEditedObject(findShapeItem(shape), shape);
}

void MNFloorPlanGraphicsScene::updateOnDeleteShape(MNShape *shape)
{
    deleteObjectItem(findShapeItem(shape));
}

void MNFloorPlanGraphicsScene::updateOnNewImage(MNFloorPlanImage *image)
{
    MNBusyCursor busy;
    addImageItem(image);
}

void MNFloorPlanGraphicsScene::updateOnEditImage(MNFloorPlanImage *image)
{
    MNBusyCursor busy;
    updateEditedObject(findImageItem(image), image);
}

void MNFloorPlanGraphicsScene::updateOnDeleteImage(MNFloorPlanImage *image)
{
    deleteObjectItem(findImageItem(image));
}

void MNFloorPlanGraphicsScene::updateOnNewText(MNText *text)
{
    MNBusyCursor busy;
    addTextItem(text);
}

void MNFloorPlanGraphicsScene::updateOnEditText(MNText *text)
{
    MNBusyCursor busy;
    updateEditedObject(findTextItem(text), text);
}

void MNFloorPlanGraphicsScene::updateOnDeleteText(MNText *text)
{
    deleteObjectItem(findTextItem(text));
}

void MNFloorPlanGraphicsScene::updateOnNewWall(MNWall *wall)
{
    MNBusyCursor busy;
    addWallItem(wall);
}

void MNFloorPlanGraphicsScene::updateOnDeleteWall(MNWall *wall)
{
    // A wall that has no item here is ignored, since deleteObjectItem accepts null.
    deleteObjectItem(findWallItem(wall));
}

// Proximity, issue and social distancing lines

void MNFloorPlanGraphicsScene::drawLines(const QList<MNGuestLine> &lines, const QColor &colour)
{
    for (const MNGuestLine &line : lines) {
        // A valid colour is used for all lines with no change of width; an invalid one lets each
        // line take colour and width from its own kind.
        if (colour.isValid())
            addGuestLink(line.first, line.second, colour, 0);
        else
            addGuestLink(line.first, line.second, proximityColour(line.kind, 255),
                         proximityLineWidthDelta(line.kind));
    }
}

void MNFloorPlanGraphicsScene::displayProximities(int kind, const QColor &colour,
                                                  bool selectedOnly, bool includeCustom)
{
    // The empty set does not mean that no guest matches: selectedOnly goes along with it and tells
    // whether the set counts.
    const QSet<MNGuest *> guests = selectedOnly ? selectedGuests() : QSet<MNGuest *>();
    const QList<MNGuestLine> lines =
            MNProximityLines::levelLines(document(), kind, selectedOnly, includeCustom, guests);
    // Past the limit nothing is drawn at all; the message takes the place of the lines.
    if (lines.size() > MNProximityLines::kMaxLines)
        showCriticalMessage(MNProximityLines::tooManyPairsText(int(lines.size()), false,
                                                               selectedOnly, includeCustom),
                            tr("OK"));
    else
        drawLines(lines, colour.isValid() ? colour : proximityColour(kind, 255));
    if (linkCount() > 0)
        emit statusMessage(tr("%1 proximities shown").arg(linkCount()));
    update();
}

// Covers all levels in one go, so no single colour fits: the invalid colour passed to drawLines
// gives each line that of its kind.
void MNFloorPlanGraphicsScene::showAllAffinity(bool selectedOnly, bool includeCustom)
{
    const QSet<MNGuest *> guests = selectedOnly ? selectedGuests() : QSet<MNGuest *>();
    const QList<MNGuestLine> lines =
            MNProximityLines::allLevelLines(document(), selectedOnly, includeCustom, guests);
    if (lines.size() > MNProximityLines::kMaxLines)
        showCriticalMessage(MNProximityLines::tooManyPairsText(int(lines.size()), true,
                                                               selectedOnly, includeCustom),
                            tr("OK"));
    else
        drawLines(lines, QColor());
    if (linkCount() > 0)
        emit statusMessage(tr("%1 proximities shown").arg(linkCount()));
    update();
}

bool MNFloorPlanGraphicsScene::showConflicts(bool selectedOnly, bool includeCustom)
{
    const QSet<MNGuest *> guests = selectedOnly ? selectedGuests() : QSet<MNGuest *>();
    QList<MNGuestLine> lines;
    // False means the list is not complete. The lines found are still drawn, but no count is
    // shown, and the caller learns of it from the return value.
    const bool complete =
            MNProximityLines::issueLines(document(), selectedOnly, includeCustom, guests, lines);
    drawLines(lines, QColor());
    update();
    if (!complete)
        return false;
    if (linkCount() > 0)
        emit statusMessage(tr("%1 issue(s) shown").arg(linkCount()));
    return true;
}

bool MNFloorPlanGraphicsScene::showCriticalConflicts(bool selectedOnly, bool includeCustom)
{
    const QSet<MNGuest *> guests = selectedOnly ? selectedGuests() : QSet<MNGuest *>();
    QList<MNGuestLine> lines;
    // Same path as showConflicts, with the critical issues as the source.
    const bool complete = MNProximityLines::criticalIssueLines(document(), selectedOnly,
                                                               includeCustom, guests, lines);
    drawLines(lines, QColor());
    update();
    if (!complete)
        return false;
    if (linkCount() > 0)
        emit statusMessage(tr("%1 issue(s) shown").arg(linkCount()));
    return true;
}

void MNFloorPlanGraphicsScene::onShowSocialSpacing(double spacingInCanvasCoords)
{
    QList<MNGuestLine> lines;
    int found = 0;
    {
        // The inner block ends the busy cursor before a message box can open.
        MNBusyCursor busy;
        QList<MNSeatedGuest> seats;
        for (MNSeatGraphicsItem *seat : seatItems()) {
            // Anchors are mapped to scene coordinates, so seats of differently placed and turned
            // tables compare directly with the spacing, which is in the same units. Empty seats
            // are left out.
            if (MNGuest *guest = seat->guest())
                seats.append({ guest, seat->mapToScene(seat->anchor()) });
        }
        // The count returned can exceed the limit passed in; it, not the length of the list,
        // decides between drawing and message.
        found = MNProximityLines::socialDistancingLines(seats, spacingInCanvasCoords,
                                                        MNProximityLines::kMaxLines, lines);
        // Like the proximity displays: past the limit, a message and no lines.
        if (found <= MNProximityLines::kMaxLines)
            drawLines(lines, proximityColour(4, 255));
    }
    if (found > MNProximityLines::kMaxLines)
        showCriticalMessage(MNProximityLines::tooManyDistancingText(found), tr("OK"));
    if (linkCount() > 0)
        emit statusMessage(tr("%1 social distancing issue(s) found").arg(linkCount()));
    update();
}

void MNFloorPlanGraphicsScene::onHideSocialSpacing()
{
    // The distancing lines are guest links like the proximity lines, so one call hides both.
    hideAffinity();
}
