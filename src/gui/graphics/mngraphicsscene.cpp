/*
 * Holds the items of one plan picture, connects them to the document's signals, and draws them for
 * screen, pixmap or paper. Items list themselves here under their plan object, and that table
 * serves the find functions, the guest look-ups and the selection of objects. The display setters
 * store an option and mostly just ask for a repaint; some also refill the colour key. Stacking
 * changes are worked out from the items that overlap the target. Pixmaps and printed pages both go
 * through renderForOutput(), which takes off the selection and swaps the background while it
 * draws.
 */
#include "mngraphicsscene.h"

#include "mnprintpages.h"

#include "mncolourkeygraphicsitem.h"
#include "mncursors.h"
#include "mndocument.h"
#include "mnfloorplanobjects.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnnameordercombo.h"
#include "mnprintpages.h"
#include "mnseatgraphicsitem.h"
#include "mnselectionbatch.h"
#include "mntable.h"
#include "mntablegraphicsitem.h"
#include "mntexthelpers.h"

#include <QGraphicsLineItem>
#include <QGraphicsPathItem>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSignalBlocker>

#include <cmath>

// Without a document the scene only gets its index and follows no signals. Several signals share a
// slot: a refresh, a simple automatic layout and new visualization colours all end in
// updateOnRefresh().
MNGraphicsScene::MNGraphicsScene(QObject *parent, MNDocument *document, bool scalable)
    : QGraphicsScene(parent), MNPrintable(scalable, true, true), m_document(document)
{
    useItemIndex();
    if (!document)
        return;
    connect(document, &MNDocument::eventNewTable, this, &MNGraphicsScene::updateOnNewTable);
    connect(document, &MNDocument::eventEditTables, this, &MNGraphicsScene::updateOnEditTables);
    connect(document, &MNDocument::eventBeforeDeleteTable, this,
            &MNGraphicsScene::updateOnDeleteTable);
    connect(document, &MNDocument::eventBeforeDeleteGuest, this,
            &MNGraphicsScene::updateOnDeleteGuest);
    connect(document, &MNDocument::eventEditGuests, this, &MNGraphicsScene::updateOnEditGuests);
    connect(document, &MNDocument::eventAfterDeleteGuest, this,
            &MNGraphicsScene::updateOnChangeColourKey);
    connect(document, &MNDocument::eventAfterDeleteGroup, this,
            &MNGraphicsScene::updateOnChangeColourKey);
    connect(document, &MNDocument::eventGuestsChangeGroup, this,
            &MNGraphicsScene::updateOnEditGuests);
    connect(document, &MNDocument::eventEditGroups, this, &MNGraphicsScene::updateOnEditGroups);
    connect(document, &MNDocument::eventEditSeats, this, &MNGraphicsScene::updateOnEditSeats);
    connect(document, &MNDocument::eventReorderTables, this, &MNGraphicsScene::updateReorderTables);
    connect(document, &MNDocument::eventReorder2Tables, this,
            &MNGraphicsScene::updateReorderTables);
    connect(document, &MNDocument::eventRefresh, this, &MNGraphicsScene::updateOnRefresh);
    connect(document, &MNDocument::eventPrepareAutoLayout, this,
            &MNGraphicsScene::updatePrepareAutoLayout);
    connect(document, &MNDocument::eventSimpleAutoLayout, this, &MNGraphicsScene::updateOnRefresh);
    connect(document, &MNDocument::eventClear, this, &MNGraphicsScene::updateOnClear);
    connect(document, &MNDocument::eventVisualizationColoursChanged, this,
            &MNGraphicsScene::updateOnRefresh);
    connect(document, &MNDocument::eventScoreChange, this, &MNGraphicsScene::updateOnChangeScore);
}

void MNGraphicsScene::useItemIndex()
{
    // 1024 leaves: a few items each in a plan of thousands of seats.
    constexpr int kTreeDepth = 10;
    // Has to be read before the method is set, because only a newly made index needs the rectangle
    // announced. The fixed depth replaces Qt's own choice, which a depth of 0 would leave in
    // force.
    const bool made = itemIndexMethod() != BspTreeIndex;
    setItemIndexMethod(BspTreeIndex);
    setBspTreeDepth(kTreeDepth);
    // A new index learns the scene's rectangle only from its change: left
    // unknown, every item lies in the same leaves and each look-up (a Select
    // All, a hit test) walks them all.
    if (made)
        emit sceneRectChanged(sceneRect());
}

// The key item goes first, so that m_colourKeyItem is not left pointing at an item clear() has
// deleted. clear() cannot be left to Qt's destructor, since departing items and links call back
// unlistItem() and forgetLink().
MNGraphicsScene::~MNGraphicsScene()
{
    removeColourKeyItem();
    // The items leave while the lookup table still exists.
    clear();
    m_objectItems.clear();
    m_markedSeats.clear();
}

// Display options

void MNGraphicsScene::setNameOrder(int order)
{
    // Orders from kFirstFieldNameOrder up mean a custom guest field: kFirstFieldNameOrder + 2 is
    // the field at position 2. The field is remembered beside the number, so that nameOrder() can
    // follow it when its position changes.
    m_nameOrder = order;
    m_nameOrderField = order >= kFirstFieldNameOrder
            ? MNPropertyChoice::fieldAt(m_document, order - kFirstFieldNameOrder)
            : MNPropertyChoice();
    update();
}

// A field order is worked out anew from the field's present position; a field that is no longer
// found gives order 0.
int MNGraphicsScene::nameOrder() const
{
    if (!m_nameOrderField.isField())
        return m_nameOrder;
    const int position = m_nameOrderField.fieldPosition(m_document);
    return position >= 0 ? kFirstFieldNameOrder + position : 0;
}

void MNGraphicsScene::setShowPlaceSettings(int mode)
{
    m_placeSettings = mode;
    update();
}

void MNGraphicsScene::setShowHeatmap(bool show)
{
    m_showHeatmap = show;
    update();
}

void MNGraphicsScene::setShowGender(bool show)
{
    m_showGender = show;
    if (show)
        refreshColourKey(QStringLiteral("Gender"));
    update();
}

void MNGraphicsScene::setShowAge(bool show)
{
    m_showAge = show;
    update();
}

void MNGraphicsScene::setShowVip(bool show)
{
    m_showVip = show;
    update();
}

void MNGraphicsScene::setShowGroups(bool show)
{
    m_showGroups = show;
    if (show)
        refreshColourKey(QStringLiteral("Group"));
    update();
}

void MNGraphicsScene::setShowLocked(bool show)
{
    m_showLocked = show;
    update();
}

void MNGraphicsScene::setShowSpecial(bool show)
{
    m_showSpecial = show;
    update();
}

void MNGraphicsScene::setShowMeal(bool show)
{
    m_showMeal = show;
    if (show)
        refreshColourKey(QStringLiteral("Meal"));
    update();
}

void MNGraphicsScene::setShowRsvp(bool show)
{
    m_showRsvp = show;
    update();
}

void MNGraphicsScene::setTableDisplay(int mode)
{
    m_tableDisplay = mode;
    update();
}

void MNGraphicsScene::setTableSpacing(int mode)
{
    if (mode == m_tableSpacing)
        return;
    m_tableSpacing = mode;
    const QList<MNTableGraphicsItem *> tables = tableItems();
    for (MNTableGraphicsItem *table : tables)
        table->updateSpacingItems();
}

void MNGraphicsScene::setHideEmptySeats(bool hide)
{
    m_hideEmptySeats = hide;
    update();
}

// Stores a choice of field rather than the bare index, so shownCustomField() can give its present
// position. When no field is found, the colour key keeps its contents.
void MNGraphicsScene::setShownCustomField(int index)
{
    m_shownField = MNPropertyChoice::fieldAt(m_document, index);
    if (const MNCustomGuestField *field = m_shownField.findField(m_document))
        refreshColourKey(field->name());
    update();
}

int MNGraphicsScene::shownCustomField() const
{
    return m_shownField.fieldPosition(m_document);
}

bool MNGraphicsScene::seatDisplayShowsName() const
{
    return ::seatDisplayShowsName(m_seatDisplay);
}

bool MNGraphicsScene::seatDisplayShowsSymbol() const
{
    return ::seatDisplayShowsSymbol(m_seatDisplay);
}

bool MNGraphicsScene::seatDisplayShowsPlainSymbol() const
{
    return ::seatDisplayShowsPlainSymbol(m_seatDisplay);
}

// Slots

void MNGraphicsScene::updateOnEditGuest(MNGuest *guest)
{
    updateOnEditGuests(QList<MNGuest *> { guest });
}

void MNGraphicsScene::updateOnChangeScore()
{
    if (m_showHeatmap)
        update();
}

void MNGraphicsScene::displaySeats(MNSeatDisplay::Enum display)
{
    m_seatDisplay = display;
    updateOnRefresh();
}

void MNGraphicsScene::highlightGuests(const QList<MNGuest *> &guests)
{
    clearHighlights();
    for (MNGuest *guest : guests) {
        if (MNSeatGraphicsItem *seat = seatItemOfGuest(guest))
            seat->setMarked(true);
    }
}

void MNGraphicsScene::clearHighlights()
{
    // The set is copied and emptied first, so that a seat reporting back through seatMarked()
    // cannot change it while it is walked.
    const QSet<MNSeatGraphicsItem *> marked = m_markedSeats;
    m_markedSeats.clear();
    for (MNSeatGraphicsItem *seat : marked)
        seat->setMarked(false);
}

// Keeps the set that clearHighlights() works from. It holds plain pointers, so a marked seat has
// to be reported as unmarked before it is deleted.
void MNGraphicsScene::seatMarked(MNSeatGraphicsItem *seat, bool marked)
{
    if (marked)
        m_markedSeats.insert(seat);
    else
        m_markedSeats.remove(seat);
}

// Guest links

namespace {

// Draws links over items with a lower z value. Links are not MNGraphicsItem objects, so
// overlappingItems() leaves them out; otherwise bringing an item under a link to the front would
// lift it to 10000.
const double kLinkZ = 9999.0;

// A link line that takes itself off its scene's list when deleted, so that
// clearing the scene leaves no stale entry behind.
template<class Line> class MNLinkItem : public Line
{
public:
    using Line::Line;
    ~MNLinkItem() override
    {
        // Null once the scene is past its own destructor.
        if (auto *owner = dynamic_cast<MNGraphicsScene *>(this->scene()))
            owner->forgetLink(this);
    }
};

} // namespace

void MNGraphicsScene::addGuestLink(MNGuest *first, MNGuest *second, const QColor &colour,
                                   int widthOffset)
{
    MNSeatGraphicsItem *firstSeat = seatItemOfGuest(first);
    MNSeatGraphicsItem *secondSeat = seatItemOfGuest(second);
    if (!firstSeat || !secondSeat || !firstSeat->tableItem() || !secondSeat->tableItem())
        return;
    MNTable *table = firstSeat->table();
    bool curve = false;
    if (table && table == secondSeat->table()) {
        const int shape = table->shape();
        // Between seats in one row or on one side a straight line would run over the seats in
        // between, so these get a curve. Seats at different tables get a straight line.
        curve = shape == MNTable::Custom || shape == MNTable::SeatRow
                || (!table->isSeatOnCurve(firstSeat->seatIndex())
                    && table->sideOfSeat(firstSeat->seatIndex())
                            == table->sideOfSeat(secondSeat->seatIndex()));
    }
    QColor penColour = colour;
    penColour.setAlpha(128);
    const QPen pen(QBrush(penColour), 5 + widthOffset, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin);
    QGraphicsItem *link = nullptr;
    if (curve) {
        MNSeatGraphicsItem *start = firstSeat;
        MNSeatGraphicsItem *end = secondSeat;
        // Starting from the lower seat index makes the curve bulge to the same side whichever
        // guest is named first.
        if (firstSeat->seatIndex() >= secondSeat->seatIndex())
            std::swap(start, end);
        const QPointF s = start->scenePos();
        const QPointF e = end->scenePos();
        const QPointF d = e - s;
        // The control point lies 45 degrees off the line, at about 0.7071 of its length. From (0,
        // 0) to (100, 0) it is about (50, -50), which puts the middle of the curve at (50, -25), a
        // quarter of the length away.
        const double theta = std::atan2(d.y(), d.x());
        const double length = std::sqrt(d.x() * d.x() + d.y() * d.y());
        // The written-out constants, not 1/sqrt(2) and pi/4: curves match
        // those drawn before.
        const QPointF control =
                s + 0.7071 * length * QPointF(std::cos(theta - 0.7855), std::sin(theta - 0.7855));
        QPainterPath path(s);
        path.quadTo(control, e);
        auto *item = new MNLinkItem<QGraphicsPathItem>(path);
        item->setPen(pen);
        item->setBrush(Qt::NoBrush);
        link = item;
    } else {
        auto *item = new MNLinkItem<QGraphicsLineItem>(
                QLineF(firstSeat->scenePos(), secondSeat->scenePos()));
        item->setPen(pen);
        link = item;
    }
    link->setZValue(kLinkZ);
    m_links.append(link);
    addItem(link);
}

void MNGraphicsScene::forgetLink(QGraphicsItem *link)
{
    m_links.removeOne(link);
}

void MNGraphicsScene::displayProximities(int kind, const QColor &colour, bool selectedOnly,
                                         bool includeCustom)
{
    Q_UNUSED(kind)
    Q_UNUSED(colour)
    Q_UNUSED(selectedOnly)
    Q_UNUSED(includeCustom)
}

void MNGraphicsScene::hideAffinity()
{
    emit statusMessage(QString());
    // Each delete calls forgetLink(), which would change m_links during the loop, so the loop runs
    // over a copy and the list is emptied first.
    const QList<QGraphicsItem *> links = m_links;
    m_links.clear();
    for (QGraphicsItem *link : links)
        delete link;
    update();
}

void MNGraphicsScene::showProximityKind(int kind, bool selectedOnly, bool showCustomAffinity)
{
    displayProximities(kind, proximityColour(kind, 255), selectedOnly, showCustomAffinity);
    update();
}

void MNGraphicsScene::showLovesAffinity(bool selectedOnly, bool showCustomAffinity)
{
    showProximityKind(0, selectedOnly, showCustomAffinity);
}

void MNGraphicsScene::showLikesAffinity(bool selectedOnly, bool showCustomAffinity)
{
    showProximityKind(1, selectedOnly, showCustomAffinity);
}

void MNGraphicsScene::showCouplesAffinity(bool selectedOnly, bool showCustomAffinity)
{
    showProximityKind(5, selectedOnly, showCustomAffinity);
}

void MNGraphicsScene::showDislikesAffinity(bool selectedOnly, bool showCustomAffinity)
{
    showProximityKind(3, selectedOnly, showCustomAffinity);
}

void MNGraphicsScene::showHatesAffinity(bool selectedOnly, bool showCustomAffinity)
{
    showProximityKind(4, selectedOnly, showCustomAffinity);
}

// Grid and stacking

void MNGraphicsScene::snapToGrid(QGraphicsItem *item)
{
    Q_UNUSED(item)
}

// Works on visible top-level items; children move with their parent. The object gets its position
// even if the item did not move here, which is how a finished mouse drag reaches the plan.
void MNGraphicsScene::snapAllToGrid(bool selectedOnly)
{
    MNBusyCursor busy;
    const QList<QGraphicsItem *> all = items();
    for (QGraphicsItem *item : all) {
        auto *graphicsItem = dynamic_cast<MNGraphicsItem *>(item);
        if (!graphicsItem || item->parentItem() || !item->isVisible())
            continue;
        if (selectedOnly && !item->isSelected())
            continue;
        snapToGrid(item);
        if (MNGraphicalObject *object = graphicsItem->graphicalObject())
            object->setPosition(item->pos());
    }
    // The objects were set directly, past the document, so it is told afterwards, once for all
    // items.
    if (m_document) {
        m_document->rescore();
        m_document->noteOutsideChange();
    }
}

// Puts the item one below the lowest item it overlaps, counting the overlaps of its direct child
// items as well. The target does not end below 0: when there is no room, the items under it are
// raised instead.
void MNGraphicsScene::sendItemToBack(QGraphicsItem *item)
{
    auto *target = dynamic_cast<MNGraphicsItem *>(item);
    if (!target)
        return;
    const double v = target->zValue();
    double low = v;
    QList<QGraphicsItem *> members { target };
    const QList<QGraphicsItem *> children = target->childItems();
    for (QGraphicsItem *child : children) {
        if (dynamic_cast<MNGraphicsItem *>(child))
            members.append(child);
    }
    QList<MNGraphicsItem *> below;
    for (QGraphicsItem *member : std::as_const(members)) {
        const QList<MNGraphicsItem *> overlapping = overlappingItems(member, false);
        for (MNGraphicsItem *other : overlapping) {
            // Items higher up need no change, and the target's own relatives do not count. An item
            // at the same z value is taken as below, so that the target ends strictly under it.
            if (other->zValue() > member->zValue() || target->isAncestorOf(other)
                || other->isAncestorOf(member))
                continue;
            low = qMin(low, other->zValue());
            below.append(other);
        }
    }
    const double t = low - 1.0;
    // With v 5 and low 2, t is 1 and the target moves by -4.
    if (t >= 0.0) {
        target->changeZ(t - v);
        return;
    }
    // With v 3 and low 0, t is -1: the items below rise by 1 and the target moves by -3 to 0. With
    // v 0 and nothing below, nothing changes.
    for (MNGraphicsItem *other : std::as_const(below))
        other->changeZ(-t);
    target->changeZ(-v);
}

// The step that puts the target one above the highest top-level item it overlaps: from 2, with the
// highest at 5, it is 4. For a target that is already highest it is 1, so repeated calls keep
// raising it.
double MNGraphicsScene::frontZDelta(MNGraphicsItem *target) const
{
    const double v = target->zValue();
    double high = v;
    const QList<MNGraphicsItem *> overlapping = overlappingItems(target, true);
    for (MNGraphicsItem *other : overlapping)
        high = qMax(high, other->zValue());
    return high + 1.0 - v;
}

// Goes through changeZ(), so the plan object is changed too. Null is ignored, which
// raiseColourKeyItem() relies on when there is no key.
void MNGraphicsScene::bringItemToFront(QGraphicsItem *item)
{
    if (auto *target = dynamic_cast<MNGraphicsItem *>(item))
        target->changeZ(frontZDelta(target));
}

// Applies the same step as bringItemToFront(), but with setZValue() alone: the picture changes
// while the plan object keeps its stacking.
void MNGraphicsScene::bringItemToFrontOnScreen(QGraphicsItem *item)
{
    auto *target = dynamic_cast<MNGraphicsItem *>(item);
    if (!target)
        return;
    const double delta = frontZDelta(target);
    // Its children move with it, as they do when the plan's value changes.
    QList<QGraphicsItem *> raised { item };
    // The list grows as children are appended, so the loop goes by index and reads the size each
    // time; iterators would not survive the appending.
    for (int i = 0; i < raised.size(); ++i) {
        QGraphicsItem *next = raised.at(i);
        next->setZValue(next->zValue() + delta);
        raised << next->childItems();
    }
}

// Lookups

void MNGraphicsScene::listItem(MNGraphicalObject *object, MNGraphicsItem *item)
{
    if (object && item)
        m_objectItems.insert(object, item);
}

// Drops the entry only if it still names this item: when a newer item has taken over the object,
// the departure of the old one must not remove it.
void MNGraphicsScene::unlistItem(MNGraphicalObject *object, MNGraphicsItem *item)
{
    const auto it = m_objectItems.find(object);
    if (it != m_objectItems.end() && it.value() == item)
        m_objectItems.erase(it);
}

MNGraphicsItem *MNGraphicsScene::findObjectItem(const MNGraphicalObject *object) const
{
    return object ? m_objectItems.value(object, nullptr) : nullptr;
}

MNTableGraphicsItem *MNGraphicsScene::findTableItem(const MNTable *table) const
{
    return dynamic_cast<MNTableGraphicsItem *>(findObjectItem(table));
}

MNGraphicsItem *MNGraphicsScene::findShapeItem(const MNShape *shape) const
{
    return findObjectItem(shape);
}

MNGraphicsItem *MNGraphicsScene::findTextItem(const MNText *text) const
{
    return findObjectItem(text);
}

MNGraphicsItem *MNGraphicsScene::findImageItem(const MNFloorPlanImage *image) const
{
    return findObjectItem(image);
}

MNGraphicsItem *MNGraphicsScene::findWallItem(const MNWall *wall) const
{
    return findObjectItem(wall);
}

MNSeatGraphicsItem *MNGraphicsScene::seatItem(const MNTable *table, int seat) const
{
    MNTableGraphicsItem *tableItem = findTableItem(table);
    return tableItem ? tableItem->seatItem(seat) : nullptr;
}

// Asks the document where the guest sits. The result is null for a guest the document does not
// find, and for one whose table has no item here.
MNSeatGraphicsItem *MNGraphicsScene::seatItemOfGuest(const MNGuest *guest) const
{
    MNTable *table = nullptr;
    int seat = -1;
    if (!m_document || !guest || !m_document->findGuest(guest, &table, &seat))
        return nullptr;
    return seatItem(table, seat);
}

QList<MNTableGraphicsItem *> MNGraphicsScene::tableItems() const
{
    QList<MNTableGraphicsItem *> result;
    const QList<QGraphicsItem *> all = items();
    for (QGraphicsItem *item : all) {
        if (auto *table = dynamic_cast<MNTableGraphicsItem *>(item))
            result.append(table);
    }
    return result;
}

bool MNGraphicsScene::hasTableItems() const
{
    for (const MNGraphicsItem *item : m_objectItems) {
        if (dynamic_cast<const MNTableGraphicsItem *>(item))
            return true;
    }
    return false;
}

// Seats have no plan object of their own and so are not in the lookup table; the scene's items
// have to be walked.
QList<MNSeatGraphicsItem *> MNGraphicsScene::seatItems() const
{
    QList<MNSeatGraphicsItem *> result;
    const QList<QGraphicsItem *> all = items();
    for (QGraphicsItem *item : all) {
        if (auto *seat = dynamic_cast<MNSeatGraphicsItem *>(item))
            result.append(seat);
    }
    return result;
}

QSet<MNGuest *> MNGraphicsScene::selectedGuests() const
{
    // A set, because a guest can be met twice when both the table and the seat are selected.
    QSet<MNGuest *> guests;
    const QList<QGraphicsItem *> selected = selectedItems();
    for (QGraphicsItem *item : selected) {
        if (auto *table = dynamic_cast<MNTableGraphicsItem *>(item)) {
            if (m_document && table->table()) {
                const QList<MNGuest *> seated = m_document->guestsAtTable(table->table(), 3);
                for (MNGuest *guest : seated)
                    guests.insert(guest);
            }
        } else if (auto *seat = dynamic_cast<MNSeatGraphicsItem *>(item)) {
            if (MNGuest *guest = seat->guest())
                guests.insert(guest);
        }
    }
    return guests;
}

QList<MNGraphicalObject *> MNGraphicsScene::selectedObjects() const
{
    QList<MNGraphicalObject *> objects;
    const QList<QGraphicsItem *> selected = selectedItems();
    for (QGraphicsItem *item : selected) {
        auto *graphicsItem = dynamic_cast<MNGraphicsItem *>(item);
        if (MNGraphicalObject *object = graphicsItem ? graphicsItem->graphicalObject() : nullptr)
            objects.append(object);
    }
    return objects;
}

void MNGraphicsScene::selectObjectItem(const MNGraphicalObject *object)
{
    if (MNGraphicsItem *item = findObjectItem(object))
        item->setSelected(true);
}

void MNGraphicsScene::selectObjectItems(const QList<MNGraphicalObject *> &objects)
{
    {
        // With the scene's signals blocked, many changes give one selectionChanged(). The block
        // has to end before the emit below, or that signal would be swallowed too.
        const QSignalBlocker quiet(this);
        clearSelection();
        for (const MNGraphicalObject *object : objects)
            selectObjectItem(object);
    }
    if (!MNSelectionBatch::isOpen(this))
        emit selectionChanged();
}

QGraphicsItem *MNGraphicsScene::topSelectableItemAt(const QPointF &point) const
{
    // Qt returns the topmost item first. An item that cannot be selected does not hide a
    // selectable one under it.
    const QList<QGraphicsItem *> found = items(point);
    for (QGraphicsItem *item : found) {
        if (item->flags() & QGraphicsItem::ItemIsSelectable)
            return item;
    }
    return nullptr;
}

// Compares the items' shapes, not just their bounding rectangles. An item that is null or not in
// this scene has no overlaps.
QList<MNGraphicsItem *> MNGraphicsScene::overlappingItems(QGraphicsItem *item,
                                                          bool topLevelOnly) const
{
    QList<MNGraphicsItem *> result;
    if (!item || item->scene() != this)
        return result;
    const QList<QGraphicsItem *> colliding = collidingItems(item, Qt::IntersectsItemShape);
    for (QGraphicsItem *other : colliding) {
        auto *graphicsItem = dynamic_cast<MNGraphicsItem *>(other);
        if (!graphicsItem || (topLevelOnly && other->parentItem()))
            continue;
        result.append(graphicsItem);
    }
    return result;
}

int MNGraphicsScene::chairSizeInPlanUnits() const
{
    return m_document ? int(std::lround(m_document->chairSize(2))) : 0;
}

// The fill is fitted to the size of the scene rectangle at this moment, so it has to be set again
// when that size changes.
void MNGraphicsScene::setBackgroundFill(const MNGradient &fill)
{
    const QRectF r = sceneRect();
    setBackgroundBrush(fill.brush(0, 0, int(std::lround(r.width())), int(std::lround(r.height()))));
}

// Colour key

QString MNGraphicsScene::colourKeyProperty() const
{
    // The order decides when several options are on: with meal and gender both shown, the key
    // explains meals. With none of them and no custom field the result is empty.
    if (m_showMeal)
        return QStringLiteral("Meal");
    if (m_showHeatmap)
        return QStringLiteral("Score");
    if (m_showGender)
        return QStringLiteral("Gender");
    if (m_showGroups)
        return QStringLiteral("Group");
    if (const MNCustomGuestField *field = m_shownField.findField(m_document))
        return field->name();
    return QString();
}

// Hiding keeps the item for the next time; showing fills it anew, since the display options may
// have changed meanwhile. When colourKey() gives null, no item is made, though the option stays
// on.
void MNGraphicsScene::setShowColourKey(bool show)
{
    m_showColourKey = show;
    if (!show) {
        if (m_colourKeyItem)
            m_colourKeyItem->hide();
        return;
    }
    MNBusyCursor busy;
    const QString property = colourKeyProperty();
    if (m_colourKeyItem) {
        m_colourKeyItem->setContents(property, shownGuests());
        m_colourKeyItem->show();
    } else {
        MNColourKey *key = colourKey();
        if (!key)
            return;
        m_colourKeyItem = new MNColourKeyGraphicsItem(this, m_document, key, true);
        m_colourKeyItem->addToScene();
        m_colourKeyItem->setContents(property, shownGuests());
        if (key->position() == QPointF(0.0, 0.0)) {
            // Never placed: half its size in from the top-left corner.
            const QRectF s = sceneRect();
            const QRectF o = m_colourKeyItem->objectRect();
            // Items are centred on their position, so a full size from the corner leaves half a
            // size free: a 200 by 100 key in a scene from (0, 0) is placed at (200, 100), with its
            // corner at (100, 50).
            key->setPosition(QPointF(s.left() + o.width(), s.top() + o.height()));
        }
        m_colourKeyItem->setPos(key->position());
    }
    raiseColourKeyItem();
    m_colourKeyItem->update();
    update();
}

// Does nothing until a key item exists. New contents can change the key's size, so it is pushed
// back into the scene rectangle afterwards.
void MNGraphicsScene::refreshColourKey(const QString &property)
{
    if (!m_colourKeyItem)
        return;
    m_colourKeyItem->setContents(property, shownGuests());
    keepItemInSceneRect(this, m_colourKeyItem);
    m_colourKeyItem->update();
}

void MNGraphicsScene::raiseColourKeyItem()
{
    bringItemToFront(m_colourKeyItem);
}

void MNGraphicsScene::removeColourKeyItem()
{
    delete m_colourKeyItem;
    m_colourKeyItem = nullptr;
}

void MNGraphicsScene::selectColourKeyItem()
{
    clearSelection();
    if (m_colourKeyItem)
        m_colourKeyItem->setSelected(true);
}

// Moves an item that sticks out just far enough: 200 wide at x 60 in a scene from 0, its left edge
// is at -40 and x becomes 100. Each direction is corrected for one edge only, left and top being
// tested first. An item that already fits is left alone, so its plan object is not written to.
void MNGraphicsScene::keepItemInSceneRect(QGraphicsScene *scene, MNGraphicsItem *item)
{
    if (!scene || !item)
        return;
    const QRectF s = scene->sceneRect();
    const QRectF o = item->objectRect();
    double x = item->x();
    double y = item->y();
    if (x - o.width() / 2.0 < s.left())
        x += s.left() - (x - o.width() / 2.0);
    else if (x + o.width() / 2.0 > s.right())
        x -= x + o.width() / 2.0 - s.right();
    if (y - o.height() / 2.0 < s.top())
        y += s.top() - (y - o.height() / 2.0);
    else if (y + o.height() / 2.0 > s.bottom())
        y -= y + o.height() / 2.0 - s.bottom();
    if (x == item->x() && y == item->y())
        return;
    item->setPos(x, y);
    item->storePosition();
    item->update();
}

// Output

void MNGraphicsScene::renderToPixmap(double margin, QPixmap &out, double scale)
{
    // Emptied first, so that an empty scene or a failed allocation leaves the caller a null
    // pixmap.
    out = QPixmap();
    QRectF r = itemsRect(margin);
    // With nothing on it, the picture is of the bare room.
    if (r.isEmpty())
        r = sceneRect();
    if (r.isEmpty())
        return;
    // Each step by 0.75 leaves 0.5625 of the pixels: 3000 by 2000 units at scale 2 make 24
    // million, then 13.5 million.
    double s = scale;
    // Shrunk before allocating: a huge picture may not fail cleanly.
    while (r.width() * s * r.height() * s > kMaxPixmapPixels && s >= 0.01)
        s *= 0.75;
    // Tries to allocate and shrinks again on failure; the limit of 0.01 ends the loop when no size
    // works.
    for (;;) {
        const int w = static_cast<int>(std::round(r.width() * s));
        const int h = static_cast<int>(std::round(r.height() * s));
        if (w > 0 && h > 0)
            out = QPixmap(w, h);
        if (!out.isNull() || s < 0.01)
            break;
        s *= 0.75;
    }
    if (out.isNull())
        return;
    // A new pixmap has undefined contents, and rounding its size can leave a strip at the edge
    // that the drawing does not reach.
    out.fill(insideColour().averageColour());
    QPainter painter(&out);
    if (!painter.isActive())
        return;
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                           | QPainter::SmoothPixmapTransform);
    renderForOutput(&painter, false, QRectF(0, 0, out.width(), out.height()), r,
                    Qt::KeepAspectRatio, false);
}

void MNGraphicsScene::renderForOutput(QPainter *painter, bool keepScreenBackground,
                                      const QRectF &target, const QRectF &source,
                                      Qt::AspectRatioMode mode, bool keepSelection)
{
    // The selection is taken off and put back quietly: it ends as it began,
    // and no pane needs to hear of it, let alone once per item.
    const MNSelectionBatch batch(this);
    QList<QGraphicsItem *> selected;
    if (!keepSelection) {
        selected = selectedItems();
        MNSelectionBatch::clearSelection(this);
    }
    if (keepScreenBackground) {
        // The base class has to be named, because render() in this class prints a page.
        QGraphicsScene::render(painter, target, source, mode);
    } else {
        const QRectF r = sceneRect();
        m_outputBackground = insideColour().brush(0, 0, int(std::lround(r.width())),
                                                  int(std::lround(r.height())));
        // QGraphicsScene::render() calls drawBackground(), which uses the output brush only while
        // this flag is set. Both are reset afterwards, so that the screen gets its own background
        // again.
        m_drawingOutput = true;
        QGraphicsScene::render(painter, target, source, mode);
        m_drawingOutput = false;
        m_outputBackground = QBrush();
    }
    // The batch made at the top lives until after this loop, so it covers the restoring as well.
    for (QGraphicsItem *item : std::as_const(selected))
        MNSelectionBatch::setSelected(item, true);
}

void MNGraphicsScene::drawBackground(QPainter *painter, const QRectF &rect)
{
    if (!m_drawingOutput) {
        QGraphicsScene::drawBackground(painter, rect);
        return;
    }
    painter->save();
    // The brush was built for a rectangle starting at (0, 0), so its pattern has to start there
    // too, whichever part is being drawn.
    painter->setBrushOrigin(0, 0);
    painter->fillRect(rect, m_outputBackground);
    painter->restore();
}

// Gives one plain colour, not the brush set with setBackgroundBrush(). That one is had by naming
// QGraphicsScene::backgroundBrush(), as beginPrintedPage() does.
QBrush MNGraphicsScene::backgroundBrush() const
{
    return QBrush(insideColour().averageColour());
}

QRectF MNGraphicsScene::printRect() const
{
    return itemsRect(0.0);
}

void MNGraphicsScene::render(int pageWidth, int pageHeight, double scale, bool centred, int hAdjust,
                             int vAdjust, int page, QPainter *painter)
{
    if (!painter)
        return;
    painter->save();
    // Hover marks never reach paper.
    clearHighlights();
    const QRectF r = printRect();
    int across = 0;
    int down = 0;
    // The tests run from left to right, so pagesForScale() is called only with a positive scale
    // and page size, and across is above 0 before it is divided by below.
    if (scale <= 0.0 || pageWidth <= 0 || pageHeight <= 0
        || pagesForScale(pageWidth, pageHeight, scale, &across, &down) <= 0 || across <= 0
        || down <= 0) {
        painter->restore();
        return;
    }
    const QBrush screen = beginPrintedPage(painter, pageWidth, pageHeight);

    // The part of the plan that one sheet shows, in plan units: a page 800 wide at scale 2 shows
    // 400.
    const double w = pageWidth / scale;
    const double h = pageHeight / scale;
    // Pages count from 1, row by row: with 3 sheets across, page 5 is in row 1 and column 1, both
    // counted from 0.
    const int row = (page - 1) / across;
    const int column = (page - 1) % across;
    QRectF source(r.left() + column * w, r.top() + row * h, w, h);
    // Two sheets of 400 for a plan 700 wide leave 100 over, so 50 on each side. Moving the source
    // back by that much moves the plan forward on the paper.
    const double spareX = centred ? (across * w - r.width()) / 2.0 : 0.0;
    const double spareY = centred ? (down * h - r.height()) / 2.0 : 0.0;
    source.translate(-spareX, -spareY);
    // A fine adjustment moves the plan on its sheets, never off them.
    source.translate(-MNPrintPages::heldAdjustment(hAdjust, spareX, r.width(), across * w),
                     -MNPrintPages::heldAdjustment(vAdjust, spareY, r.height(), down * h));
    renderForOutput(painter, false, QRectF(0, 0, pageWidth, pageHeight), source,
                    Qt::KeepAspectRatio, false);

    // Undoes the change of background made by beginPrintedPage(); restoring the painter does not
    // cover the scene's brush.
    setBackgroundBrush(screen);
    painter->restore();
}

// Paints the whole sheet in the average colour and gives the scene the full fill for the page. The
// brush it replaces is read beforehand and returned, and the caller must set it again after
// drawing.
QBrush MNGraphicsScene::beginPrintedPage(QPainter *painter, double pageWidth, double pageHeight)
{
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                            | QPainter::SmoothPixmapTransform);
    painter->setBackground(backgroundBrush());
    painter->fillRect(QRectF(0, 0, pageWidth, pageHeight), backgroundBrush());
    const QBrush screen = QGraphicsScene::backgroundBrush();
    setBackgroundFill(insideColour());
    return screen;
}
