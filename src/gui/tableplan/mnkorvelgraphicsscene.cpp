/*
 * Shows one table of the plan at a time, with its legend, arrow and colour key, and remakes all
 * items in rebuild() when the table, an option or the plan changes. The table shown and the
 * arrow's target are kept as an id with an index and looked up at each use, so they outlive
 * changes to the list. Printing uses the same rebuild(): each table is shown in turn under
 * ShownTableKept, measured and cut into sheets, and render() draws one sheet as a page.
 * beginPrintout() and endPrintout() enclose the calls that may share one measurement.
 */
#include "mnkorvelgraphicsscene.h"

#include "mnarrowgraphicsitem.h"
#include "mncolourkeygraphicsitem.h"
#include "mncursors.h"
#include "mndocument.h"
#include "mnfloorplanobjects.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnprintpages.h"
#include "mnseatgraphicsitem.h"
#include "mnselectionbatch.h"
#include "mntable.h"
#include "mntablegraphicsitem.h"
#include "mntexthelpers.h"

#include <QAbstractTextDocumentLayout>
#include <QGraphicsItem>
#include <QPainter>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <optional>

MNKorvelGraphicsScene::MNKorvelGraphicsScene(QObject *parent, MNDocument *document)
    : MNGraphicsScene(parent, document, true)
{
    // A scene without a plan gets no fill and follows nothing. rebuild() and the colour getters
    // need a plan.
    if (!document)
        return;
    setBackgroundFill(insideColour());
    // These report a deletion already done. updateOnDeleteTable() has to run before, while the
    // table is still in the list.
    connect(document, &MNDocument::eventAfterDeleteTable, this,
            &MNKorvelGraphicsScene::updateAfterDeleteTable);
    connect(document, &MNDocument::eventAfterDeleteGuest, this,
            &MNKorvelGraphicsScene::updateAfterDeleteGuest);
    connect(document, &MNDocument::eventInfoChanged, this, &MNKorvelGraphicsScene::updateOnRefresh);
}

MNKorvelGraphicsScene::~MNKorvelGraphicsScene()
{
    // The items belong to the scene, which deletes them with itself, so the pointers are merely
    // dropped.
    m_arrowItem = nullptr;
    m_legendItem = nullptr;
}

// Tables kept by id

MNKorvelGraphicsScene::TableRef MNKorvelGraphicsScene::tableRefAt(int index) const
{
    // An index outside the list, -1 included, gives the empty TableRef, which stands for no table
    // throughout this class.
    if (!document() || index < 0 || index >= document()->tableCount())
        return TableRef();
    return TableRef { document()->tableAt(index)->id(), index };
}

MNTable *MNKorvelGraphicsScene::findTable(const TableRef &ref) const
{
    const MNDocument *plan = document();
    if (!plan || ref.at < 0)
        return nullptr;
    // The index is a quick first guess that counts only while the table there has the same id. If
    // table "a" was kept at 3 and one before it has gone, place 3 holds another id and the search
    // by id finds "a" at 2. A table with an empty id can be found by its place alone.
    if (ref.at < plan->tableCount() && plan->tableAt(ref.at)->id() == ref.id)
        return plan->tableAt(ref.at);
    return ref.id.isEmpty() ? nullptr : plan->tableWithId(ref.id);
}

MNTable *MNKorvelGraphicsScene::currentTable() const
{
    return findTable(m_current);
}

int MNKorvelGraphicsScene::currentTableIndex() const
{
    // Asked of the plan rather than taken from m_current.at, which may be out of date after tables
    // have moved.
    MNTable *table = currentTable();
    return table ? document()->tableIndex(table) : -1;
}

// Navigation

void MNKorvelGraphicsScene::setCurrent(int index)
{
    // Set before the signal, so that a receiver asking for the current table gets the new one.
    m_current = tableRefAt(index);
    emit currentTableChanged();
    rebuild();
}

void MNKorvelGraphicsScene::navFirst()
{
    MNBusyCursor busy;
    // With no table shown the index is -1, so this still goes to the first table; navNext() and
    // navPrev() do nothing then.
    if (document()->tableCount() > 0 && currentTableIndex() != 0)
        setCurrent(0);
    emitNavAvailability();
}

void MNKorvelGraphicsScene::navLast()
{
    MNBusyCursor busy;
    const int n = document()->tableCount();
    if (n > 0 && currentTableIndex() != n - 1)
        setCurrent(n - 1);
    emitNavAvailability();
}

void MNKorvelGraphicsScene::navNext()
{
    MNBusyCursor busy;
    const int c = currentTableIndex();
    if (c != -1 && c < document()->tableCount() - 1)
        setCurrent(c + 1);
    emitNavAvailability();
}

void MNKorvelGraphicsScene::navPrev()
{
    MNBusyCursor busy;
    const int c = currentTableIndex();
    if (c > 0)
        setCurrent(c - 1);
    emitNavAvailability();
}

void MNKorvelGraphicsScene::setCurrentTable(int index)
{
    MNBusyCursor busy;
    // Minus one passes as "no table", but rebuild() then takes the first table if the plan has
    // one, and currentTableChanged goes out a second time.
    if (index != currentTableIndex() && index >= -1 && index < document()->tableCount())
        setCurrent(index);
    emitNavAvailability();
}

void MNKorvelGraphicsScene::setCurrentTableIndex(int index)
{
    if (index == currentTableIndex())
        return;
    // Unlike setCurrentTable() this does not rebuild: the items of the former table stay in the
    // scene until the next rebuild().
    m_current = tableRefAt(index);
    emit currentTableChanged();
}

void MNKorvelGraphicsScene::emitNavAvailability()
{
    emitNavAvailability(currentTableIndex(), document() ? document()->tableCount() : 0);
}

void MNKorvelGraphicsScene::emitNavAvailability(int c, int n)
{
    // With five tables and index 4 shown, first and previous are on, last and next off. With index
    // 0 of a single table just the combo is on, and with -1 all five are off.
    const bool none = c == -1;
    emit navFirstAvailable(!none && c != 0);
    emit navLastAvailable(!none && n != c + 1);
    emit navNextAvailable(!none && c < n - 1);
    emit navPrevAvailable(!none && c > 0);
    emit navComboAvailable(!none && n > 0);
}

// Options

void MNKorvelGraphicsScene::setShowLegend(bool show)
{
    m_showLegend = show;
    rebuild();
}

void MNKorvelGraphicsScene::setLegendPosition(int position)
{
    m_legendPosition = position;
    rebuild();
}

// Each setter made from this stores one flag and rebuilds at once, so changing several flags this
// way costs a rebuild for each. storeLegendOptions() takes them all together without one.
#define MN_LEGEND_SETTER(Name, member)                                                             \
    void MNKorvelGraphicsScene::Name(bool show)                                                    \
    {                                                                                              \
        m_legend.member = show;                                                                    \
        rebuild();                                                                                 \
    }
MN_LEGEND_SETTER(setLegendShowHeader, header)
MN_LEGEND_SETTER(setLegendShowSeatNumbers, seatNumbers)
MN_LEGEND_SETTER(setLegendShowVip, vip)
MN_LEGEND_SETTER(setLegendShowGender, gender)
MN_LEGEND_SETTER(setLegendShowAge, age)
MN_LEGEND_SETTER(setLegendShowMeal, meal)
MN_LEGEND_SETTER(setLegendShowSpecial, special)
MN_LEGEND_SETTER(setLegendShowNotes, notes)
MN_LEGEND_SETTER(setLegendShowGroup, group)
#undef MN_LEGEND_SETTER

void MNKorvelGraphicsScene::setLegendCustomFields(const QList<bool> &flags)
{
    m_legend.customFields = flags;
    rebuild();
}

MNLegendOptions MNKorvelGraphicsScene::legendOptions() const
{
    // The name order belongs to the whole scene, so it is put into the copy here and replaces
    // whatever m_legend holds for it.
    MNLegendOptions options = m_legend;
    options.nameOrder = nameOrder();
    return options;
}

void MNKorvelGraphicsScene::storeLegendOptions(bool show, int position,
                                               const MNLegendOptions &options)
{
    // Nothing is redrawn here: the new options show after the next rebuild().
    m_showLegend = show;
    m_legendPosition = position;
    m_legend = options;
}

void MNKorvelGraphicsScene::setNameOrder(int order)
{
    MNGraphicsScene::setNameOrder(order);
    rebuild();
}

void MNKorvelGraphicsScene::setShowColourKey(bool show)
{
    // The base makes or hides the key item; the rebuild places it.
    MNGraphicsScene::setShowColourKey(show);
    rebuild();
}

QFont MNKorvelGraphicsScene::arrowLabelFont() const
{
    // The arrow's bounding box grows by the height of this font, so a 40 point legend font makes
    // room for a 24 point line and no more. A font sized in pixels reports -1 points and passes
    // unchanged.
    QFont font = document() ? document()->korvelLegendFont() : QFont();
    if (font.pointSizeF() > 24.0)
        font.setPointSizeF(24.0);
    return font;
}

QColor MNKorvelGraphicsScene::legendColour() const
{
    return document() ? document()->korvelLegendColour() : QColor(Qt::black);
}

// Rebuild

void MNKorvelGraphicsScene::clearItems()
{
    MNBusyCursor busy;
    const MNSelectionBatch batch(this);
    // Let go of the selection first: an item deleted while selected would
    // keep the scene quiet until the batch closes, and the bar would miss
    // the tables and the table shown.
    MNSelectionBatch::clearSelection(this);
    // The base forgets its key item as it deletes it, and each link line
    // leaves the base's list as it is deleted: no pointer outlives its item.
    removeColourKeyItem();
    m_arrowItem = nullptr;
    m_legendItem = nullptr;
    // Only items without a parent are deleted, as each takes its children along; deleting a child
    // from the same list as well would free it twice. The list is complete before the first
    // deletion, since asking a deleted item for its parent would read freed memory.
    const QList<QGraphicsItem *> all = items();
    QList<QGraphicsItem *> topLevel;
    for (QGraphicsItem *item : all) {
        if (!item->parentItem())
            topLevel.append(item);
    }
    for (QGraphicsItem *item : std::as_const(topLevel)) {
        if (auto *table = dynamic_cast<MNTableGraphicsItem *>(item))
            table->deleteSeatItems();
        delete item;
    }
}

void MNKorvelGraphicsScene::rebuild()
{
    MNBusyCursor busy;
    const MNSelectionBatch batch(this);
    // Everything is made anew, so item pointers taken before a rebuild() are dead after it. The
    // order of the steps below matters: the key is placed beside the table, the arrow beside table
    // and key together, and the scene's rectangle grows with each of them.
    clearItems();
    setBackgroundFill(insideColour());
    MNTable *table = currentTable();
    if (!table && document()->tableCount() > 0) {
        // No table shown, or the one shown is gone: the first.
        m_current = tableRefAt(0);
        table = currentTable();
        emit currentTableChanged();
    } else if (table) {
        // The table may have moved in the list. With its place brought up to date, findTable()
        // finds it at the first try.
        m_current = tableRefAt(document()->tableIndex(table));
    }
    if (!table) {
        update();
        return;
    }
    auto *item = new MNTableGraphicsItem(this, document(), table, false);
    item->addToScene();
    // A circular table is measured before it is turned, so its rectangle, and with it the place of
    // the legend, is the same at any angle. Other shapes are turned first, because their extent
    // depends on the angle.
    const bool circular = table->shape() == MNTable::Circular;
    if (!circular)
        item->setAngle(table->angle());
    QRectF tableRect = item->mapRectToScene(item->boundingRect() | item->childrenBoundingRect());
    if (circular)
        item->setAngle(table->angle());
    // Half a chair of room on each side: chairs of 40 units widen the rectangle by 20 left, right,
    // above and below.
    const double m = chairSizeInPlanUnits();
    tableRect.adjust(-m / 2.0, -m / 2.0, m / 2.0, m / 2.0);
    QRectF sceneRectangle = tableRect;

    if (showColourKey()) {
        // The base's version is called by name, because this class's own ends in rebuild() and
        // would run back into here without end.
        MNGraphicsScene::setShowColourKey(true);
        if (MNColourKeyGraphicsItem *key = colourKeyItem()) {
            const QRectF o = key->objectRect();
            // Half the key's width left of the table's rectangle and half its height below the
            // top. The plan's key object gets the same position as the item, so the two agree.
            const QPointF at(sceneRectangle.left() - o.width() / 2.0,
                             sceneRectangle.top() + o.height() / 2.0);
            if (MNColourKey *object = colourKey())
                object->setPosition(at);
            key->setPos(at);
            bringItemToFrontOnScreen(key);
            sceneRectangle |= key->sceneBoundingRect();
        }
    }

    // clearItems() dropped the arrow, so this makes it again. It comes after the key, since
    // placeArrow() goes by the left edge that the key has just moved.
    updateArrowItem();
    placeArrow(sceneRectangle);

    if (m_showLegend) {
        m_legendItem = new MNLegendGraphicsItem(this, document(), table, legendDocument(table),
                                                legendColour());
        // Placed against the table's own rectangle, not the grown one, so the key and the arrow do
        // not push the legend away.
        const QRectF bounds = m_legendItem->boundingRect();
        m_legendItem->setPos(
                MNLegendGraphicsItem::placement(tableRect, bounds.size(), m_legendPosition));
        sceneRectangle |= m_legendItem->sceneBoundingRect();
    }
    setSceneRect(sceneRectangle);
    update();
}

QTextDocument *MNKorvelGraphicsScene::legendDocument(const MNTable *table)
{
    const QFont font = document()->korvelLegendFont();
    const QString html = MNLegendGraphicsItem::legendHtml(document(), table, legendOptions());
    // Font and HTML together make the key: a change in either gives a new document, and going back
    // to a table seen before finds the finished one. The limit below is 16 documents for up to
    // eight tables and 40 for twenty.
    const QString key = font.toString() + QChar(0x1f) + html;
    if (QTextDocument *known = m_legendDocuments.value(key))
        return known;
    // Only the legends of one pass over the tables are kept; none is shown
    // while this runs (the rebuild cleared the items first).
    if (m_legendDocuments.size() >= std::max(16, 2 * document()->tableCount())) {
        // Needs the whole QTextDocument here: deleted as a declared-only
        // type, it is freed without its destructor and stays in the scene's
        // children, to be deleted again with the scene.
        qDeleteAll(m_legendDocuments);
        m_legendDocuments.clear();
    }
    // Made with the scene as its parent and kept in the hash too, so a document dropped from the
    // hash must be deleted there and then.
    QTextDocument *made = MNLegendGraphicsItem::legendDocument(html, font, this);
    m_legendDocuments.insert(key, made);
    return made;
}

void MNKorvelGraphicsScene::placeArrow(QRectF &sceneRectangle)
{
    if (!m_arrowItem || !m_arrowItem->isVisible())
        return;
    const QRectF a = m_arrowItem->boundingRect();
    // With a box 60 wide the arrow's centre stands 45 left of the rectangle, which leaves a gap of
    // 15 between the two.
    m_arrowItem->setPos(sceneRectangle.left() - 0.75 * a.width(),
                        sceneRectangle.top() + 0.5 * a.height());
    sceneRectangle |= m_arrowItem->sceneBoundingRect();
}

void MNKorvelGraphicsScene::setArrowDirection(int choice)
{
    // 0 means no arrow, 1 to 4 a fixed direction, and from 5 on a table: 7 is the table at index
    // 2. For a number beyond the tables the target stays empty while the number itself is kept.
    m_arrowDirection = choice;
    m_arrowTarget = choice >= 5 ? tableRefAt(choice - 5) : TableRef();
    updateArrowItem();
}

int MNKorvelGraphicsScene::arrowDirection() const
{
    // A choice beyond the tables, as a plan may store, stays as it is.
    if (m_arrowTarget.at < 0)
        return m_arrowDirection;
    // Worked out from where the target stands now: chosen as 7 and since moved to index 4, it is
    // reported as 9. A target that has gone gives 0.
    MNTable *target = findTable(m_arrowTarget);
    return target ? 5 + document()->tableIndex(target) : 0;
}

void MNKorvelGraphicsScene::updateArrowItem()
{
    MNTable *target = nullptr;
    if (m_arrowTarget.at >= 0) {
        target = findTable(m_arrowTarget);
        if (target) {
            // Only the place is refreshed. m_arrowDirection keeps its number, which is 5 or more
            // for a table and so still leads to the default case below.
            m_arrowTarget.at = document()->tableIndex(target);
        } else {
            // The table it pointed to is gone.
            m_arrowTarget = TableRef();
            m_arrowDirection = 0;
        }
    }
    const int choice = m_arrowDirection;
    MNTable *current = currentTable();
    int angle = 0;
    bool visible = false;
    QString label;
    if (choice > 0 && current) {
        switch (choice) {
        case 1:
        case 2:
        case 3:
        case 4:
            // Choice 1 gives 0 (up), 2 gives 90 (right), 3 gives 180 (down) and 4 gives 270
            // (left).
            angle = (choice - 1) * 90;
            visible = true;
            break;
        default: {
            if (!target) {
                // Beyond the last table.
                visible = true;
                break;
            }
            MNTable *other = target;
            label = other->name();
            // From a table to itself, or to one at the same position, there is no direction, so
            // the arrow stays hidden.
            if (other == current || other->position() == current->position())
                break;
            angle = MNArrowGraphicsItem::angleTowards(current->position(), other->position());
            visible = true;
            break;
        }
        }
    }
    // The item is made even when it is to be hidden; placeArrow() leaves a hidden one out of the
    // scene's rectangle.
    if (!m_arrowItem)
        m_arrowItem = new MNArrowGraphicsItem(this);
    m_arrowItem->setAngle(angle);
    m_arrowItem->setLabel(label);
    m_arrowItem->setVisible(visible);
    m_arrowItem->update();
    update();
}

// Following the plan

QSet<MNGuest *> MNKorvelGraphicsScene::guestsAtCurrentTable() const
{
    const QList<MNGuest *> guests = shownGuests();
    return QSet<MNGuest *>(guests.cbegin(), guests.cend());
}

void MNKorvelGraphicsScene::updateOnNewTable(MNTable *table)
{
    MNBusyCursor busy;
    // The new table becomes the one shown. A null table gives the empty reference, and rebuild()
    // then falls back to the first table.
    m_current = tableRefAt(table ? document()->tableIndex(table) : -1);
    emit currentTableChanged();
    rebuild();
    emitNavAvailability();
    emit updateTables();
}

void MNKorvelGraphicsScene::updateOnEditTables(const QList<MNTable *> &tables)
{
    MNBusyCursor busy;
    MNTable *current = currentTable();
    // An edit to a table that is not shown changes nothing drawn here, so just the signals go out.
    if (current && tables.contains(current))
        rebuild();
    emitNavAvailability();
    emit updateTables();
}

void MNKorvelGraphicsScene::updateOnDeleteTable(MNTable *table)
{
    MNBusyCursor busy;
    // Needs the table still in the list, as the indexes worked out here are those before the
    // deletion. m_indexBeforeDelete carries the current one over to updateAfterDeleteTable().
    const int i = document()->tableIndex(table);
    const int c = currentTableIndex();
    m_indexBeforeDelete = c;
    if (m_arrowTarget.at >= 0 && findTable(m_arrowTarget) == table) {
        // The arrow pointed to it: it points nowhere now.
        m_arrowTarget = TableRef();
        m_arrowDirection = 0;
    } else if (m_arrowTarget.at > i) {
        // A target at 4 will stand at 3 once the table at 2 has gone.
        --m_arrowTarget.at;
    }
    // A deletion behind the current table leaves its index and its items as they are.
    if (i < 0 || c < 0 || i > c)
        return;
    if (i == c) {
        // The following table takes its place; the one before when it was
        // the last.
        const int n = document()->tableCount();
        // Of five tables with index 2 shown and deleted, the id comes from table 3 and the place
        // is set to 2, where that table will be. When index 4 goes, table 3 is taken as it stands.
        // When the only table goes, index -1 gives the empty reference.
        m_current = i + 1 < n ? tableRefAt(i + 1) : tableRefAt(i - 1);
        if (i + 1 < n)
            m_current.at = i;
    } else {
        m_current.at = c - 1;
    }
    // The items were made with the pointer of the table about to go, so they are removed now.
    // updateAfterDeleteTable() fills the scene again.
    clearItems();
    update();
}

void MNKorvelGraphicsScene::updateAfterDeleteTable()
{
    // Told once the table is out of the list, where the current one now
    // stands.
    const int before = m_indexBeforeDelete;
    m_indexBeforeDelete = -1;
    // Places are compared, not tables: deleting table 1 while 3 is shown moves the shown one to 2,
    // and that is told. When the next table takes over the same index this signal is left out, but
    // updateTables follows in either case.
    if (before >= 0 && currentTableIndex() != before)
        emit currentTableChanged();
    updateOnRefresh();
}

void MNKorvelGraphicsScene::updateAfterDeleteGuest()
{
    updateOnChangeColourKey();
    updateOnRefresh();
}

void MNKorvelGraphicsScene::updateOnEditGuests(const QList<MNGuest *> &guests)
{
    MNBusyCursor busy;
    if (!currentTable())
        return;
    const QSet<MNGuest *> here = guestsAtCurrentTable();
    // The legend is text about all the guests of the table, so one edited guest among them calls
    // for a full rebuild, and one rebuild serves for all. Without a legend it is enough to repaint
    // the seats concerned.
    if (m_showLegend) {
        for (MNGuest *guest : guests) {
            if (here.contains(guest)) {
                rebuild();
                return;
            }
        }
        return;
    }
    for (MNGuest *guest : guests) {
        if (!here.contains(guest))
            continue;
        if (MNSeatGraphicsItem *seat = seatItemOfGuest(guest))
            seat->update();
    }
    // Comes after the seats, because with the colour key shown it rebuilds the scene and replaces
    // the seat items.
    updateOnChangeColourKey();
    update();
}

void MNKorvelGraphicsScene::updateOnEditGroups(const QList<MNGroup *> &groups)
{
    if (!currentTable())
        return;
    const QSet<MNGuest *> here = guestsAtCurrentTable();
    bool found = false;
    for (MNGroup *group : groups) {
        for (MNGuest *guest : group->guests()) {
            if (!here.contains(guest))
                continue;
            found = true;
            if (MNSeatGraphicsItem *seat = seatItemOfGuest(guest))
                seat->update();
        }
    }
    // Groups without a guest at this table change neither its seats nor its legend.
    if (!found)
        return;
    if (showGroups())
        updateOnChangeColourKey();
    if (m_showLegend)
        rebuild();
    update();
}

void MNKorvelGraphicsScene::updateOnChangeColourKey()
{
    // Setting the flag to the value it has is not idle: setShowColourKey() makes the key again and
    // ends in rebuild(). Seat or table items fetched earlier must not be used after this call.
    if (showColourKey())
        setShowColourKey(true);
}

void MNKorvelGraphicsScene::updateOnEditSeats(const QList<TableSeat> &seats)
{
    MNTable *current = currentTable();
    if (!current)
        return;
    // As for guests: with a legend the first seat of this table rebuilds everything, and without
    // one the seats are repainted singly.
    if (m_showLegend) {
        for (const TableSeat &seat : seats) {
            if (seat.table == current) {
                rebuild();
                return;
            }
        }
        return;
    }
    for (const TableSeat &seat : seats) {
        if (seat.table != current)
            continue;
        if (MNSeatGraphicsItem *item = seatItem(seat.table, seat.seat))
            item->update();
    }
    update();
}

void MNKorvelGraphicsScene::updateOnRefresh()
{
    emit updateTables();
    rebuild();
    emitNavAvailability();
}

void MNKorvelGraphicsScene::updateOnClear()
{
    MNBusyCursor busy;
    // The plan's contents are replaced (undo, redo, an import, another plan
    // opened): the current table and the arrow's are kept by their ids, to
    // be found again in what comes.
    clearItems();
    update();
    // Given outright rather than asked for, because currentTableIndex() might still find the table
    // in the list about to be replaced and report the navigation as available.
    emitNavAvailability(-1, 0);
}

void MNKorvelGraphicsScene::updatePrepareAutoLayout()
{
    clearItems();
    update();
}

// Proximity lines

void MNKorvelGraphicsScene::pairsAtTable(bool selectedOnly, bool includeCustom,
                                         QList<MNGuestPair> (&pairs)[6]) const
{
    // Fills the caller's six lists by kind, and they should come in empty, since pairs are
    // appended. Kind 2 is not asked for and its list stays as it is. With no guest at the table,
    // or with selectedOnly and none of them selected, no pair is added.
    const QSet<MNGuest *> here = guestsAtCurrentTable();
    if (here.isEmpty())
        return;
    QSet<MNGuest *> interest = here;
    if (selectedOnly)
        interest = selectedGuests() & here;
    if (interest.isEmpty())
        return;
    QSet<MNGuestPair> levels[6];
    document()->proximityPairsByLevel(true, includeCustom, true, interest, levels[0], levels[1],
                                      levels[3], levels[4], levels[5]);
    for (int kind : { 0, 1, 5, 3, 4 }) {
        for (const MNGuestPair &pair : std::as_const(levels[kind])) {
            // A pair stays only when both guests sit at the shown table, as a line needs a seat at
            // either end.
            if (here.contains(pair.first) && here.contains(pair.second))
                pairs[kind].append(pair);
        }
        // Stored order, so lines and issues come out the same every time.
        std::sort(pairs[kind].begin(), pairs[kind].end(),
                  [this](const MNGuestPair &x, const MNGuestPair &y) {
                      const int x1 = document()->guestIndex(x.first);
                      const int y1 = document()->guestIndex(y.first);
                      if (x1 != y1)
                          return x1 < y1;
                      return document()->guestIndex(x.second) < document()->guestIndex(y.second);
                  });
    }
}

void MNKorvelGraphicsScene::reportLines(bool issues)
{
    // The number comes from linkCount() and not from the pairs gone through, so pairs that were
    // passed over do not count. With no lines there is no message.
    const int n = linkCount();
    if (n == 0)
        return;
    emit statusMessage(issues ? tr("%1 issue(s) shown").arg(n) : tr("%1 proximities shown").arg(n));
}

void MNKorvelGraphicsScene::displayProximities(int kind, const QColor &colour, bool selectedOnly,
                                               bool includeCustom)
{
    MNBusyCursor busy;
    QList<MNGuestPair> pairs[6];
    pairsAtTable(selectedOnly, includeCustom, pairs);
    // The test protects the array of six; kind 2 passes it and adds nothing, as its list is empty.
    if (kind >= 0 && kind < 6) {
        for (const MNGuestPair &pair : std::as_const(pairs[kind]))
            addGuestLink(pair.first, pair.second, colour, 0);
    }
    reportLines(false);
    update();
}

void MNKorvelGraphicsScene::showAllAffinity(bool selectedOnly, bool includeCustom)
{
    MNBusyCursor busy;
    QList<MNGuestPair> pairs[6];
    pairsAtTable(selectedOnly, includeCustom, pairs);
    for (int kind : { 0, 1, 5, 3, 4 }) {
        for (const MNGuestPair &pair : std::as_const(pairs[kind]))
            addGuestLink(pair.first, pair.second, proximityColour(kind, 255),
                         proximityLineWidthDelta(kind));
    }
    reportLines(false);
    update();
}

bool MNKorvelGraphicsScene::showConflicts(bool selectedOnly, bool includeCustom)
{
    MNBusyCursor busy;
    QList<MNGuestPair> pairs[6];
    pairsAtTable(selectedOnly, includeCustom, pairs);
    const auto link = [this](const MNGuestPair &pair, int kind) {
        addGuestLink(pair.first, pair.second, proximityColour(kind, 255),
                     proximityLineWidthDelta(kind));
    };
    // Kind 0 is an issue when the two are not next to each other, kinds 5 and 3 when they are, and
    // kind 4 when they are seated together. Kind 1 raises none.
    for (const MNGuestPair &pair : std::as_const(pairs[0])) {
        if (!document()->areNextToEachOther(pair.first, pair.second))
            link(pair, 0);
    }
    for (const MNGuestPair &pair : std::as_const(pairs[5])) {
        if (document()->areNextToEachOther(pair.first, pair.second))
            link(pair, 5);
    }
    for (const MNGuestPair &pair : std::as_const(pairs[3])) {
        if (document()->areNextToEachOther(pair.first, pair.second))
            link(pair, 3);
    }
    for (const MNGuestPair &pair : std::as_const(pairs[4])) {
        if (document()->seatedTogether(pair.first, pair.second))
            link(pair, 4);
    }
    reportLines(true);
    update();
    return true;
}

bool MNKorvelGraphicsScene::showCriticalConflicts(bool selectedOnly, bool includeCustom)
{
    MNBusyCursor busy;
    QList<MNGuestPair> pairs[6];
    pairsAtTable(selectedOnly, includeCustom, pairs);
    const auto link = [this](MNGuest *a, MNGuest *b, int kind) {
        addGuestLink(a, b, proximityColour(kind, 255), proximityLineWidthDelta(kind));
    };
    // Kind 0 is judged by guest here, not by pair: one neighbour found is enough to settle a
    // guest's other pairs of that kind. firsts keeps the order in which the guests came up,
    // because the hash has none.
    QSet<MNGuest *> fulfilled;
    QList<MNGuest *> firsts;
    QHash<MNGuest *, QList<MNGuest *>> unmet;
    for (const MNGuestPair &pair : std::as_const(pairs[0])) {
        if (document()->areNextToEachOther(pair.first, pair.second)) {
            fulfilled.insert(pair.first);
            fulfilled.insert(pair.second);
        } else {
            if (!unmet.contains(pair.first))
                firsts.append(pair.first);
            unmet[pair.first].append(pair.second);
        }
    }
    for (MNGuest *first : std::as_const(firsts)) {
        // With A and B neighbours and C farther off, the pair A, C gives no line, since A is
        // already settled. A pair D, A still gives one when D has no such neighbour: only the
        // first guest of a pair is looked at.
        if (fulfilled.contains(first))
            continue;
        for (MNGuest *second : unmet.value(first))
            link(first, second, 0);
    }
    for (const MNGuestPair &pair : std::as_const(pairs[5])) {
        if (document()->areNextToEachOther(pair.first, pair.second))
            link(pair.first, pair.second, 5);
    }
    for (const MNGuestPair &pair : std::as_const(pairs[3])) {
        if (document()->areNextToEachOther(pair.first, pair.second))
            link(pair.first, pair.second, 3);
    }
    // No test is needed: pairsAtTable() returns pairs with both guests at this table, which is the
    // very thing this kind objects to.
    for (const MNGuestPair &pair : std::as_const(pairs[4]))
        link(pair.first, pair.second, 4);
    reportLines(true);
    update();
    return true;
}

// Appearance

MNGradient MNKorvelGraphicsScene::insideColour() const
{
    // This and the getters below ask the plan at each call and keep nothing, so rebuild() picks up
    // a changed look by itself.
    return document()->korvelInsideColour();
}

QColor MNKorvelGraphicsScene::outsideColour() const
{
    return insideColour().averageColour();
}

MNGradient MNKorvelGraphicsScene::seatsColour() const
{
    return document()->korvelSeatsColour();
}

QFont MNKorvelGraphicsScene::seatFont() const
{
    return document()->korvelSeatFont();
}

QColor MNKorvelGraphicsScene::seatsEdgeColour() const
{
    return document()->korvelSeatsEdgeColour();
}

QColor MNKorvelGraphicsScene::seatsTextColour() const
{
    return document()->korvelSeatsTextColour();
}

MNGradient MNKorvelGraphicsScene::tablesColour() const
{
    return document()->korvelTablesColour();
}

QFont MNKorvelGraphicsScene::tableFont() const
{
    return document()->korvelTableFont();
}

QColor MNKorvelGraphicsScene::tablesEdgeColour() const
{
    return document()->korvelTablesEdgeColour();
}

QColor MNKorvelGraphicsScene::tableTextColour() const
{
    return document()->korvelTableTextColour();
}

QColor MNKorvelGraphicsScene::selectedColour() const
{
    return document()->korvelSelectedColour();
}

QString MNKorvelGraphicsScene::guestLabel(MNGuest *guest) const
{
    return document()->korvelSeatLabel(guest);
}

QString MNKorvelGraphicsScene::customNameFormat() const
{
    return document()->korvelCustomNameFormat();
}

void MNKorvelGraphicsScene::setCustomNameFormat(const QString &format)
{
    document()->setKorvelCustomNameFormat(format);
}

QRectF MNKorvelGraphicsScene::itemsRect(double fraction) const
{
    QRectF r = itemsBoundingRect();
    // Each margin is rounded to a whole unit: a fraction of 0.1 on a width of 333 adds 33 on the
    // left and on the right.
    const double dx = std::round(r.width() * fraction);
    const double dy = std::round(r.height() * fraction);
    return r.adjusted(-dx, -dy, dx, dy);
}

MNColourKey *MNKorvelGraphicsScene::colourKey() const
{
    return document()->korvelColourKey();
}

QList<MNGuest *> MNKorvelGraphicsScene::shownGuests() const
{
    QList<MNGuest *> guests;
    MNTable *table = currentTable();
    if (!table)
        return guests;
    // The guests come in seat order. Empty seats are passed over, so a place in this list is not a
    // seat number.
    for (int seat = 0; seat < table->seatCount(); ++seat) {
        MNGuest *guest = nullptr;
        if (document()->guestAtSeat(table, seat, &guest) && guest)
            guests.append(guest);
    }
    return guests;
}

// Printing

// Shows tables for printing without telling the pane, its bar or the other
// panes; the outermost block puts the table shown before back.
class MNKorvelGraphicsScene::ShownTableKept
{
public:
    // Blocks may be nested. The depth counter lets just the outermost one clear the selection and,
    // at the end, bring the former table back.
    explicit ShownTableKept(MNKorvelGraphicsScene *scene)
        : m_scene(scene), m_kept(scene->m_current)
    {
        // Rebuilding takes the selection away: said once, before the quiet.
        if (m_scene->m_keptDepth++ == 0)
            m_scene->clearSelection();
        // The blocker starts here and not in the initialiser list, so that the change of selection
        // above is still announced.
        m_quiet.emplace(scene);
    }
    ~ShownTableKept()
    {
        // An inner block just lowers the depth. The outermost one rebuilds only if showForPrint()
        // has run meanwhile, so a block that showed nothing costs nothing.
        if (--m_scene->m_keptDepth > 0 || !m_scene->m_shownForPrint)
            return;
        m_scene->m_shownForPrint = false;
        m_scene->m_current = m_kept;
        m_scene->rebuild();
    }
    ShownTableKept(const ShownTableKept &) = delete;
    ShownTableKept &operator=(const ShownTableKept &) = delete;

private:
    MNKorvelGraphicsScene *m_scene;
    TableRef m_kept;
    // Still blocked while the shown table is rebuilt in the destructor.
    std::optional<QSignalBlocker> m_quiet;
};

namespace {

// Rounding noise, not an overrun: a millionth of a page.
constexpr double kSheetTolerance = 1e-6;

// How many of the stretches a page's edge at `at` would cut.
int stretchesCut(double at, double slack, const QList<QPair<double, double>> &kept)
{
    // Only an edge strictly inside a stretch cuts it: for a stretch from 10 to 20 an edge at 15
    // counts, one at 10 or 20 does not.
    int cut = 0;
    for (const QPair<double, double> &stretch : kept)
        cut += stretch.first + slack < at && at < stretch.second - slack ? 1 : 0;
    return cut;
}

// Where the sheet that starts at `start` ends along one axis: as far on as
// a page reaches, but before a stretch to keep whole that its edge would
// cut, so long as the sheet keeps at least half a page; else where the edge
// cuts the fewest stretches.
double sheetEnd(double start, double length, const QList<QPair<double, double>> &kept)
{
    // With a page of 100 starting at 0, a stretch from 90 to 120 would be cut at 100, so the sheet
    // ends at 90. One from 40 to 120 starts before half a page and is cut at 100 after all. Among
    // starts that cut equally few, the farthest wins.
    const double edge = start + length;
    const double slack = length * kSheetTolerance;
    const double shortest = start + length / 2.0;
    double best = edge;
    int fewest = stretchesCut(edge, slack, kept);
    for (const QPair<double, double> &stretch : kept) {
        if (fewest == 0)
            break;
        const double at = stretch.first;
        if (at < shortest || at > edge)
            continue;
        const int cut = stretchesCut(at, slack, kept);
        if (cut < fewest || (cut == fewest && at > best)) {
            best = at;
            fewest = cut;
        }
    }
    return best;
}

// The edges of the sheets that cover from..to along one axis.
QList<double> sheetEdges(double from, double to, double length,
                         const QList<QPair<double, double>> &kept)
{
    // Each pair of neighbouring edges encloses one sheet, so the single edge returned early means
    // no sheet at all. The negated comparisons below also catch a length or an end that is not a
    // number.
    QList<double> edges { from };
    if (!(length > 0.0) || !(to > from))
        return edges;
    // A table far beyond any page is not cut into millions of sheets.
    if ((to - from) / length > 1e5)
        return edges;
    double at = from;
    // From 0 to 250 with pages of 100 and nothing to keep whole, the edges are 0, 100, 200 and
    // 250, three sheets. sheetEnd() moves on by at least half a page each time, so the loop ends.
    // The tolerance spares a last sheet for an overrun of 100.00005.
    while (to - at > length * (1.0 + kSheetTolerance)) {
        at = sheetEnd(at, length, kept);
        edges.append(at);
    }
    edges.append(to);
    return edges;
}

void addStretches(const QRectF &rect, QList<QPair<double, double>> *across,
                  QList<QPair<double, double>> *down)
{
    // An empty rectangle has nothing to keep whole. A null list leaves that axis free to be cut.
    if (rect.isEmpty())
        return;
    if (across)
        across->append({ rect.left(), rect.right() });
    if (down)
        down->append({ rect.top(), rect.bottom() });
}

} // namespace

void MNKorvelGraphicsScene::showForPrint(int index)
{
    // To be called inside a ShownTableKept block: the flag set here makes the block bring back the
    // former table, and the block keeps the signals of the rebuild quiet.
    m_current = tableRefAt(index);
    m_shownForPrint = true;
    rebuild();
}

void MNKorvelGraphicsScene::hideAllBut(const QRectF &piece)
{
    // Touching the piece's edge is not reaching into it.
    const double slack = std::max(piece.width(), piece.height()) * kSheetTolerance;
    const QRectF inside = piece.adjusted(slack, slack, -slack, -slack);
    // Written out because QRectF::intersects() finds nothing for a rectangle without width or
    // height, such as that of a level or upright line, which these comparisons do count.
    const auto reaches = [&inside](const QRectF &mark) {
        return mark.left() < inside.right() && inside.left() < mark.right()
                && mark.top() < inside.bottom() && inside.top() < mark.bottom();
    };
    // Nothing shows the hidden items again. They last until the rebuild() that ends the print
    // block, which makes new ones.
    const QList<QGraphicsItem *> all = items();
    for (QGraphicsItem *item : all) {
        // A parent stays while any of its children shows.
        const QRectF drawn =
                item->sceneBoundingRect() | item->mapRectToScene(item->childrenBoundingRect());
        if (item->isVisible() && !reaches(drawn))
            item->hide();
    }
}

MNKorvelGraphicsScene::PrintedTable MNKorvelGraphicsScene::measureShownTable() const
{
    PrintedTable table;
    // Gathers two things besides the outer rectangle: the stretches that page edges should spare,
    // for sheetEdges(), and the marks by which sheetsOf() tells a piece with something on it from
    // a bare one.
    table.rect = printRect();
    const QList<QGraphicsItem *> all = items();
    for (QGraphicsItem *item : all) {
        if (!item->isVisible() || item == m_legendItem)
            continue;
        // Each item on its own: a seat, its table's top, the key, the arrow.
        const QRectF mark = item->mapRectToScene(item->boundingRect());
        addStretches(mark, &table.keptAcross, &table.keptDown);
        table.marks.append(mark);
    }
    if (m_legendItem && m_legendItem->isVisible()) {
        // The legend is cut between its rows, and across only when it is
        // wider than a page.
        addStretches(m_legendItem->sceneBoundingRect(), &table.keptAcross, nullptr);
        const QTextDocument *text = m_legendItem->document();
        QAbstractTextDocumentLayout *layout = text ? text->documentLayout() : nullptr;
        for (QTextBlock block = text ? text->begin() : QTextBlock(); layout && block.isValid();
             block = block.next()) {
            // The block's box is in the document's coordinates and the lines are in the layout's
            // own, so the layout's origin is taken off and the box's added: with the box at 40,
            // the layout's top at 0 and a line at 16, the line stands at 56.
            const QRectF box = layout->blockBoundingRect(block);
            const QTextLayout *lines = block.layout();
            for (int k = 0; lines && k < lines->lineCount(); ++k) {
                const QTextLine line = lines->lineAt(k);
                // The line's letters, not the width of its cell.
                const QRectF at(box.left() - lines->boundingRect().left() + line.x(),
                                box.top() - lines->boundingRect().top() + line.y(),
                                line.naturalTextWidth(), line.height());
                const QRectF mark = m_legendItem->mapRectToScene(at);
                addStretches(mark, nullptr, &table.keptDown);
                table.marks.append(mark);
            }
        }
    }
    return table;
}

QList<MNKorvelGraphicsScene::PrintedTable> MNKorvelGraphicsScene::printedTables()
{
    // Measuring rebuilds the scene once for each table, so the result is kept between
    // beginPrintout() and endPrintout(). A change to the plan in between is not noticed.
    if (m_printouts > 0 && m_printedTablesKnown)
        return m_printedTables;
    QList<PrintedTable> tables;
    {
        // The inner braces end the block before the result is stored and returned, so the former
        // table is back by then.
        ShownTableKept kept(this);
        for (int i = 0; i < document()->tableCount(); ++i) {
            showForPrint(i);
            tables.append(measureShownTable());
        }
    }
    if (m_printouts > 0) {
        m_printedTables = tables;
        m_printedTablesKnown = true;
    }
    return tables;
}

MNKorvelGraphicsScene::TableSheets MNKorvelGraphicsScene::sheetsOf(const PrintedTable &table,
                                                                   double pageWidth,
                                                                   double pageHeight)
{
    TableSheets sheets;
    // Three edges across and two down make two pieces. They are numbered row by row, left to
    // right, and render() counts pages in the same order. A table that fits on one sheet gets its
    // page whatever its marks say.
    const QList<double> xs =
            sheetEdges(table.rect.left(), table.rect.right(), pageWidth, table.keptAcross);
    const QList<double> ys =
            sheetEdges(table.rect.top(), table.rect.bottom(), pageHeight, table.keptDown);
    for (qsizetype row = 0; row + 1 < ys.size(); ++row) {
        for (qsizetype column = 0; column + 1 < xs.size(); ++column) {
            const QRectF piece(QPointF(xs.at(column), ys.at(row)),
                               QPointF(xs.at(column + 1), ys.at(row + 1)));
            // A piece of the room between the table and its legend is no page.
            const bool shows = (xs.size() == 2 && ys.size() == 2)
                    || std::any_of(table.marks.cbegin(), table.marks.cend(),
                                   [&piece](const QRectF &mark) { return mark.intersects(piece); });
            if (shows)
                sheets.pieces.append(piece);
        }
    }
    return sheets;
}

void MNKorvelGraphicsScene::beginPrintout()
{
    ++m_printouts;
}

void MNKorvelGraphicsScene::endPrintout()
{
    // Printouts may be nested, and the last end drops the measurements. An end without a beginning
    // does nothing.
    if (m_printouts > 0 && --m_printouts == 0) {
        m_printedTables.clear();
        m_printedTablesKnown = false;
    }
}

int MNKorvelGraphicsScene::pagesForScale(int pageWidth, int pageHeight, double scale,
                                         int *across, int *down) const
{
    qint64 pages = 0;
    if (scale > 0.0 && pageWidth > 0 && pageHeight > 0) {
        // Measuring shows each table and puts the shown one back: nothing
        // seen changes.
        const QList<PrintedTable> tables =
                const_cast<MNKorvelGraphicsScene *>(this)->printedTables();
        // The page is turned into plan units first: 1000 wide at a scale of 2 holds 500 units of
        // the table.
        for (const PrintedTable &table : tables)
            pages += sheetsOf(table, pageWidth / scale, pageHeight / scale).count();
    }
    // The sum is kept in 64 bits and cut to the range of int here. The pages of several tables
    // form no grid, so they are reported as one row: all of them across, one down.
    const int n = int(std::min<qint64>(pages, INT_MAX));
    if (across)
        *across = n;
    if (down)
        *down = 1;
    return n;
}

double MNKorvelGraphicsScene::fitScale(int pageWidth, int pageHeight)
{
    // The smallest scale wins, so that the largest table fits too. On a page of 1000 by 800 a
    // table of 500 by 200 allows 2 and one of 400 by 500 allows 1.6, which gives 1.6. Without a
    // table to measure the result stays at this huge start value.
    double best = double(FLT_MAX);
    for (const PrintedTable &table : printedTables()) {
        const QRectF &r = table.rect;
        if (r.width() <= 0 || r.height() <= 0)
            continue;
        best = qMin(best, qMin(pageWidth / r.width(), pageHeight / r.height()));
    }
    return best;
}

void MNKorvelGraphicsScene::render(int pageWidth, int pageHeight, double scale, bool centred,
                                   int hAdjust, int vAdjust, int page, QPainter *painter)
{
    // Pages count from 1. A number beyond the last sheet draws nothing, as the loop below then
    // ends without a match.
    if (!painter || pageWidth <= 0 || pageHeight <= 0 || scale <= 0.0 || page < 1)
        return;
    const double width = pageWidth / scale;
    const double height = pageHeight / scale;
    const QList<PrintedTable> tables = printedTables();
    int first = 1;
    for (int i = 0; i < tables.size(); ++i) {
        const TableSheets sheets = sheetsOf(tables.at(i), width, height);
        // With two sheets for the first table and three for the second, page 4 skips the first
        // table, which moves first to 3, and takes piece 1, the second sheet of the second table.
        if (page >= first + sheets.count()) {
            first += sheets.count();
            continue;
        }
        const QRectF piece = sheets.pieces.at(page - first);
        // Each page shows its piece of the table, centred on it when asked,
        // moved by the fine adjustments but never off it.
        const double left = centred ? (width - piece.width()) / 2.0 : 0.0;
        const double top = centred ? (height - piece.height()) / 2.0 : 0.0;
        // Still in plan units: a piece 300 wide centred on a page of 500 starts at 100. The
        // multiplication by the scale comes with the target rectangle below.
        const QPointF at(left + MNPrintPages::heldAdjustment(hAdjust, left, piece.width(), width),
                         top + MNPrintPages::heldAdjustment(vAdjust, top, piece.height(), height));
        // Lasts until the return, so the former table is rebuilt after the page has been drawn,
        // and the marks and items changed for paper go with it.
        ShownTableKept kept(this);
        showForPrint(i);
        // The scene draws a table with all its seats: those beside the
        // piece, though clipped away, would still put their names into a
        // PDF's text.
        hideAllBut(piece);
        painter->save();
        // Hover marks never reach paper.
        clearHighlights();
        const QBrush screen = beginPrintedPage(painter, pageWidth, pageHeight);
        renderForOutput(painter, false,
                        QRectF(at * scale, piece.size() * scale), piece, Qt::KeepAspectRatio,
                        false);
        // The background for the screen, handed over by beginPrintedPage(), goes back on once the
        // page is drawn.
        setBackgroundBrush(screen);
        painter->restore();
        return;
    }
}
