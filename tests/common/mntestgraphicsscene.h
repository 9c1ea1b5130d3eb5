// A plain picture scene over a plan, for graphics tests and benchmarks: one
// table item per table at its place, seats rebuilt when tables change, the
// floor plan's look. The floor plan scene proper builds on the same base.
#pragma once

#include "mncolourkeygraphicsitem.h"
#include "mndocument.h"
#include "mngraphicsscene.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mntablegraphicsitem.h"

// Gives tables their picture items and answers the base scene's questions about colours, fonts and
// labels from the document's floor plan settings. The constructor only sizes the scene, so build()
// has to be called for the tables already in the document. After that the update overrides follow
// the document: a new or deleted table adds or deletes its item, edited tables rebuild their
// seats, and edits of guests, groups or seats only repaint. updateOnRefresh() starts over by
// clearing and building again.
class MNTestGraphicsScene : public MNGraphicsScene
{
public:
    explicit MNTestGraphicsScene(MNDocument *document, bool floorPlan = true)
        : MNGraphicsScene(nullptr, document, true), m_floorPlan(floorPlan)
    {
        // The room is measured in metres, the scene in plan units. With the rectangle set, Qt does
        // not grow the scene with its items.
        setSceneRect(0.0, 0.0, convertLength(document->roomWidth(), MNUnitMetres, MNUnitPlan),
                     convertLength(document->roomLength(), MNUnitMetres, MNUnitPlan));
    }

    // Does not look for items already there: a second call without updateOnClear() in between
    // would make another item for each table.
    void build()
    {
        for (MNTable *table : document()->tables())
            addTableItem(table);
    }
    MNTableGraphicsItem *addTableItem(MNTable *table)
    {
        auto *item = new MNTableGraphicsItem(this, document(), table, true);
        item->addToScene();
        item->setAngle(table->angle());
        item->setPos(table->position());
        return item;
    }

    MNGradient insideColour() const override { return document()->floorPlanInsideColour(); }
    QColor outsideColour() const override { return document()->floorPlanOutsideColour(); }
    MNGradient seatsColour() const override { return document()->floorPlanSeatsColour(); }
    QFont seatFont() const override { return document()->floorPlanSeatFont(); }
    QColor seatsEdgeColour() const override { return document()->floorPlanSeatsEdgeColour(); }
    QColor seatsTextColour() const override { return document()->floorPlanSeatsTextColour(); }
    MNGradient tablesColour() const override { return document()->floorPlanTablesColour(); }
    QFont tableFont() const override { return document()->floorPlanTableFont(); }
    QColor tablesEdgeColour() const override { return document()->floorPlanTablesEdgeColour(); }
    QColor tableTextColour() const override { return document()->floorPlanTableTextColour(); }
    QColor selectedColour() const override { return document()->floorPlanSelectedColour(); }
    QString guestLabel(MNGuest *guest) const override
    {
        return document()->floorPlanSeatLabel(guest);
    }
    QString customNameFormat() const override { return document()->floorPlanCustomNameFormat(); }
    void setCustomNameFormat(const QString &format) override
    {
        document()->setFloorPlanCustomNameFormat(format);
    }
    // The margin is a fraction of the items' size, added on each side: with 0.1, items covering
    // 400 x 200 give a rectangle of 480 x 240.
    QRectF itemsRect(double margin) const override
    {
        const QRectF r = itemsBoundingRect();
        return r.adjusted(-r.width() * margin, -r.height() * margin, r.width() * margin,
                          r.height() * margin);
    }
    bool isFloorPlan() const override { return m_floorPlan; }
    MNColourKey *colourKey() const override { return document()->floorPlanColourKey(); }
    QList<MNGuest *> shownGuests() const override { return document()->assignedGuests(); }

    void updateOnNewTable(MNTable *table) override { addTableItem(table); }
    void updateOnEditTables(const QList<MNTable *> &tables) override
    {
        for (MNTable *table : tables) {
            if (MNTableGraphicsItem *item = findTableItem(table))
                item->rebuildSeats();
        }
    }
    // Deleting the item also takes it out of the scene; a null for a table without an item does no
    // harm.
    void updateOnDeleteTable(MNTable *table) override { delete findTableItem(table); }
    void updateReorderTables() override { }
    void updateOnDeleteGuest(MNGuest *guest) override { updateOnEditGuest(guest); }
    void updateOnEditGuests(const QList<MNGuest *> &guests) override
    {
        Q_UNUSED(guests)
        update();
    }
    void updateOnEditGroups(const QList<MNGroup *> &groups) override
    {
        Q_UNUSED(groups)
        update();
    }
    void updateOnChangeColourKey() override
    {
        if (showColourKey())
            setShowColourKey(true);
    }
    void updateOnEditSeats(const QList<TableSeat> &seats) override
    {
        Q_UNUSED(seats)
        update();
    }
    void updateOnRefresh() override
    {
        // The old items have to go before build() makes new ones; the colour key goes with them
        // and so is asked for again at the end.
        updateOnClear();
        build();
        if (showColourKey())
            setShowColourKey(true);
    }
    void updateOnClear() override
    {
        // The key goes first, while its item still exists: clear() deletes every item left in the
        // scene.
        removeColourKeyItem();
        clear();
    }
    void updatePrepareAutoLayout() override { }

private:
    // Only isFloorPlan() reads this; the colours and fonts above are the floor plan's either way.
    bool m_floorPlan;
};
