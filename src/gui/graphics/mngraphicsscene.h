// The base of the two scenes that draw the plan, the floor plan and the
// one-table plan. It follows the document's change signals (each routed to a
// slot the subclass implements), holds the display options the filter bars
// set, finds the item that shows a table, seat or guest, owns the colour key
// item, moves items in the stacking order and prints itself.
#pragma once

#include "mngradient.h"
#include "mnprintable.h"
#include "mnpropertychoice.h"
#include "mnseatdisplay.h"

#include <QColor>
#include <QFont>
#include <QGraphicsScene>
#include <QHash>
#include <QList>
#include <QSet>

class MNColourKey;
class MNColourKeyGraphicsItem;
class MNDocument;
class MNFloorPlanImage;
class MNGraphicalObject;
class MNGraphicsItem;
class MNGroup;
class MNGuest;
class MNSeatGraphicsItem;
class MNShape;
class MNTable;
class MNTableGraphicsItem;
class MNText;
class MNWall;
struct TableSeat;

class MNGraphicsScene : public QGraphicsScene, public MNPrintable
{
    Q_OBJECT
    Q_MOC_INCLUDE("mndocument.h")
    Q_MOC_INCLUDE("mngroup.h")
    Q_MOC_INCLUDE("mnguest.h")
    Q_MOC_INCLUDE("mntable.h")
public:
    // scalable: whether prints can be scaled (the floor plan's can).
    MNGraphicsScene(QObject *parent, MNDocument *document, bool scalable);
    ~MNGraphicsScene() override;

    MNDocument *document() const { return m_document; }
    // The item index the scene keeps: a tree of fixed depth. Left to itself
    // the tree grows with the number of items, and a large item then lies in
    // every one of its many leaves: a thousand tables of a hundred seats over
    // one another made it take minutes and gigabytes.
    void useItemIndex();

    // Appearance, from the plan's look for this scene.
    virtual MNGradient insideColour() const = 0;
    virtual QColor outsideColour() const = 0;
    virtual MNGradient seatsColour() const = 0;
    virtual QFont seatFont() const = 0;
    virtual QColor seatsEdgeColour() const = 0;
    virtual QColor seatsTextColour() const = 0;
    virtual MNGradient tablesColour() const = 0;
    virtual QFont tableFont() const = 0;
    virtual QColor tablesEdgeColour() const = 0;
    virtual QColor tableTextColour() const = 0;
    virtual QColor selectedColour() const = 0;
    // A seat label in the plan's custom name format.
    virtual QString guestLabel(MNGuest *guest) const = 0;
    virtual QString customNameFormat() const = 0;
    virtual void setCustomNameFormat(const QString &format) = 0;
    // The rectangle to output, enlarged by the fraction margin of its size.
    virtual QRectF itemsRect(double margin) const = 0;

    // Display options. Setters store the value and repaint.
    virtual void setNameOrder(int order);
    virtual void setShowPlaceSettings(int mode);
    virtual void setShowHeatmap(bool show);
    virtual void setShowGender(bool show);
    virtual void setShowAge(bool show);
    virtual void setShowVip(bool show);
    virtual void setShowGroups(bool show);
    virtual void setShowLocked(bool show);
    virtual void setShowSpecial(bool show);
    virtual void setShowMeal(bool show);
    virtual void setShowRsvp(bool show);
    virtual void setTableDisplay(int mode);
    // Only a new mode reaches the tables' spacing items.
    virtual void setTableSpacing(int mode);
    virtual void setShowColourKey(bool show);
    virtual void setHideEmptySeats(bool hide);
    // A custom field's code (17 + its place) follows the field as the
    // fields are moved, deleted or added; 0 once the field is gone.
    virtual int nameOrder() const;
    // The custom field of such a name order, kept when the field goes.
    const MNPropertyChoice &nameOrderField() const { return m_nameOrderField; }
    virtual int showPlaceSettings() const { return m_placeSettings; }
    virtual bool showHeatmap() const { return m_showHeatmap; }
    virtual bool showGender() const { return m_showGender; }
    virtual bool showAge() const { return m_showAge; }
    virtual bool showVip() const { return m_showVip; }
    virtual bool showGroups() const { return m_showGroups; }
    virtual bool showLocked() const { return m_showLocked; }
    virtual bool showSpecial() const { return m_showSpecial; }
    virtual bool showMeal() const { return m_showMeal; }
    virtual bool showRsvp() const { return m_showRsvp; }
    virtual int tableDisplay() const { return m_tableDisplay; }
    virtual int tableSpacing() const { return m_tableSpacing; }
    virtual bool showColourKey() const { return m_showColourKey; }
    virtual bool hideEmptySeats() const { return m_hideEmptySeats; }
    // Index in the document's custom fields of the field that colours the
    // seats; -1 for none. The scene keeps the field itself: the index read
    // back is where that field stands now, -1 once it is gone.
    virtual void setShownCustomField(int index);
    int shownCustomField() const;

    // Rounds one item's position to the snap grid; the base does nothing.
    virtual void snapToGrid(QGraphicsItem *item);
    // Snaps every (or every selected) top-level item to the grid and writes
    // its position into its plan object, then rescores and marks the plan as
    // needing saving: after a move, the positions are stored here.
    virtual void snapAllToGrid(bool selectedOnly);
    // Below everything the item overlaps; stacking values never go below 0.
    virtual void sendItemToBack(QGraphicsItem *item);
    // One above everything the item overlaps.
    virtual void bringItemToFront(QGraphicsItem *item);
    // The same on screen alone: the plan keeps the item's stacking value.
    void bringItemToFrontOnScreen(QGraphicsItem *item);
    virtual bool isFloorPlan() const = 0;
    // While frozen, a top-level item cannot be dragged, one added to the
    // scene later included (addToScene). The pane that freezes the scene
    // turns the items already there.
    bool itemsFrozen() const { return m_itemsFrozen; }
    void setItemsFrozen(bool frozen) { m_itemsFrozen = frozen; }
    // The document's colour key object of this scene.
    virtual MNColourKey *colourKey() const = 0;
    // The guests the scene shows.
    virtual QList<MNGuest *> shownGuests() const = 0;

    // The seat display modes.
    MNSeatDisplay::Enum seatDisplay() const { return m_seatDisplay; }
    // Only stores the mode (displaySeats also rebuilds).
    void setSeatDisplay(MNSeatDisplay::Enum display) { m_seatDisplay = display; }
    bool seatDisplayShowsName() const;
    bool seatDisplayShowsSymbol() const;
    bool seatDisplayShowsPlainSymbol() const;

    // Lookups, by a table kept as items come and go.
    MNTableGraphicsItem *findTableItem(const MNTable *table) const;
    MNGraphicsItem *findShapeItem(const MNShape *shape) const;
    MNGraphicsItem *findTextItem(const MNText *text) const;
    MNGraphicsItem *findImageItem(const MNFloorPlanImage *image) const;
    MNGraphicsItem *findWallItem(const MNWall *wall) const;
    // The first item that shows the object; null when none.
    MNGraphicsItem *findObjectItem(const MNGraphicalObject *object) const;
    MNSeatGraphicsItem *seatItem(const MNTable *table, int seat) const;
    MNSeatGraphicsItem *seatItemOfGuest(const MNGuest *guest) const;
    // In descending stacking order.
    QList<MNTableGraphicsItem *> tableItems() const;
    // Without listing them: a plan of many seats has many items.
    bool hasTableItems() const;
    QList<MNSeatGraphicsItem *> seatItems() const;
    // The guests at the selected tables and on the selected seats.
    QSet<MNGuest *> selectedGuests() const;
    // The plan objects of the selected items, in the selection's order.
    QList<MNGraphicalObject *> selectedObjects() const;
    // Adds the object's item to the selection.
    void selectObjectItem(const MNGraphicalObject *object);
    // The objects' items become the selection, announced once: the panes
    // that follow the selection look at it once, not once per item.
    void selectObjectItems(const QList<MNGraphicalObject *> &objects);
    QGraphicsItem *topSelectableItemAt(const QPointF &point) const;
    QList<MNGraphicsItem *> overlappingItems(QGraphicsItem *item, bool topLevelOnly) const;
    // What the item's stacking value must rise by to stand one above all it overlaps.
    double frontZDelta(MNGraphicsItem *target) const;
    // The document's chair size in whole plan units.
    int chairSizeInPlanUnits() const;
    void setBackgroundFill(const MNGradient &fill);
    // A printed page: its background painted and the scene's fill made the
    // plan's inside colour; the on-screen brush, for putting back after.
    QBrush beginPrintedPage(QPainter *painter, double pageWidth, double pageHeight);

    // The colour key.
    // The property the seats are coloured by: "Meal", "Score", "Gender",
    // "Group", a custom field's name, or empty.
    QString colourKeyProperty() const;
    // Refills the key for the property and keeps it inside the scene.
    void refreshColourKey(const QString &property);
    void removeColourKeyItem();
    void selectColourKeyItem();
    // Brings the shown key in front; the base stores its new stacking value
    // in the plan's key.
    virtual void raiseColourKeyItem();
    MNColourKeyGraphicsItem *colourKeyItem() const { return m_colourKeyItem; }
    // Moves the item back inside the scene rectangle, storing the position
    // when it moved.
    static void keepItemInSceneRect(QGraphicsScene *scene, MNGraphicsItem *item);

    // Seat markers of highlighted guests.
    void clearHighlights();

    // Lines between the seats of two guests: a curve along one side of a
    // table, a straight line otherwise. Nothing for a guest without a shown
    // seat.
    void addGuestLink(MNGuest *first, MNGuest *second, const QColor &colour, int widthOffset);
    int linkCount() const { return int(m_links.size()); }
    const QList<QGraphicsItem *> &links() const { return m_links; }
    // Link items leave the list as they are deleted, whoever deletes them.
    void forgetLink(QGraphicsItem *link);
    // The pairs of one proximity kind as links; the base shows none.
    virtual void displayProximities(int kind, const QColor &colour, bool selectedOnly,
                                    bool includeCustom);
    // Seat items report their marker, so clearing needs no walk of the scene.
    void seatMarked(MNSeatGraphicsItem *seat, bool marked);

    // Output with the room fill as background and without selection frames.
    void renderForOutput(QPainter *painter, bool keepScreenBackground, const QRectF &target,
                         const QRectF &source, Qt::AspectRatioMode mode, bool keepSelection);

    // A picture of the items and margin at scale pixels per plan unit,
    // smaller in steps of 0.75 while too large; null when none can be made.
    void renderToPixmap(double margin, QPixmap &out, double scale);
    using MNPrintable::renderToPixmap;
    // The largest picture made, in pixels, whatever the scale asked.
    static constexpr double kMaxPixmapPixels = 64.0 * 1024 * 1024;

    // MNPrintable
    QBrush backgroundBrush() const override;
    void render(int pageWidth, int pageHeight, double scale, bool centred, int hAdjust, int vAdjust,
                int page, QPainter *painter) override;
    QRectF printRect() const override;
    using QGraphicsScene::render;

    // Items keep the lookup table in step as they enter and leave the scene.
    void listItem(MNGraphicalObject *object, MNGraphicsItem *item);
    void unlistItem(MNGraphicalObject *object, MNGraphicsItem *item);

signals:
    void statusMessage(const QString &text);

public slots:
    virtual void updateOnNewTable(MNTable *table) = 0;
    virtual void updateOnEditTables(const QList<MNTable *> &tables) = 0;
    // The table is about to be deleted.
    virtual void updateOnDeleteTable(MNTable *table) = 0;
    virtual void updateReorderTables() = 0;
    // The guest is about to be deleted.
    virtual void updateOnDeleteGuest(MNGuest *guest) = 0;
    virtual void updateOnEditGuests(const QList<MNGuest *> &guests) = 0;
    virtual void updateOnEditGuest(MNGuest *guest);
    virtual void updateOnEditGroups(const QList<MNGroup *> &groups) = 0;
    virtual void updateOnChangeColourKey() = 0;
    virtual void updateOnEditSeats(const QList<TableSeat> &seats) = 0;
    virtual void updateOnRefresh() = 0;
    virtual void updateOnClear() = 0;
    virtual void updatePrepareAutoLayout() = 0;
    // Repaints when the seats show their score.
    virtual void updateOnChangeScore();
    // Stores the mode and rebuilds.
    virtual void displaySeats(MNSeatDisplay::Enum display);
    void highlightGuests(const QList<MNGuest *> &guests);
    // Guest links.
    void hideAffinity();
    void showLovesAffinity(bool selectedOnly, bool showCustomAffinity);
    void showLikesAffinity(bool selectedOnly, bool showCustomAffinity);
    void showCouplesAffinity(bool selectedOnly, bool showCustomAffinity);
    void showDislikesAffinity(bool selectedOnly, bool showCustomAffinity);
    void showHatesAffinity(bool selectedOnly, bool showCustomAffinity);

protected:
    // The room fill while a picture is made, else the scene's own background.
    void drawBackground(QPainter *painter, const QRectF &rect) override;

private:
    void showProximityKind(int kind, bool selectedOnly, bool showCustomAffinity);

    MNSeatDisplay::Enum m_seatDisplay = MNSeatDisplay::CircularName;
    int m_nameOrder = 0;
    // The field a name order of a custom field shows.
    MNPropertyChoice m_nameOrderField;
    bool m_showHeatmap = false;
    bool m_showGender = false;
    bool m_showAge = false;
    bool m_showVip = false;
    bool m_showGroups = false;
    bool m_showLocked = false;
    bool m_showSpecial = false;
    bool m_showMeal = false;
    bool m_showRsvp = false;
    int m_tableDisplay = 0;
    int m_placeSettings = 0;
    MNPropertyChoice m_shownField;
    int m_tableSpacing = 0;
    bool m_showColourKey = false;
    bool m_hideEmptySeats = false;
    bool m_itemsFrozen = false;
    MNColourKeyGraphicsItem *m_colourKeyItem = nullptr;
    MNDocument *m_document;
    // The item that shows each plan object.
    QHash<const MNGraphicalObject *, MNGraphicsItem *> m_objectItems;
    QSet<MNSeatGraphicsItem *> m_markedSeats;
    QList<QGraphicsItem *> m_links;
    // Behind a picture being made: set only while it is drawn, so the views
    // on screen keep their background and need no repaint.
    QBrush m_outputBackground;
    bool m_drawingOutput = false;
};
