// The scene of the Floor Plan pane: the room, the tables with their seats,
// shapes, texts, pictures, walls and the colour key, rebuilt from the plan on
// a refresh and kept in step with the plan's change signals whether the pane
// is shown or not.
#pragma once

#include "mngraphicsscene.h"

#include <QList>

#include <memory>

class MNAssignmentChangeItem;
class MNFreePlaces;
class MNFloorPlanImage;
struct MNGuestLine;
class MNGraphicsItem;
class MNNewWallGraphicsItem;
class MNRoomGraphicsItem;
class MNShape;
class MNText;
class MNWall;

class MNFloorPlanGraphicsScene : public MNGraphicsScene
{
    Q_OBJECT
    Q_MOC_INCLUDE("mndocument.h")
    Q_MOC_INCLUDE("mnfloorplanobjects.h")
    Q_MOC_INCLUDE("mngroup.h")
    Q_MOC_INCLUDE("mnguest.h")
    Q_MOC_INCLUDE("mntable.h")
public:
    MNFloorPlanGraphicsScene(QObject *parent, MNDocument *document);
    ~MNFloorPlanGraphicsScene() override;

    // A scene for a picture of the plan, owned by the owner's parent; plain
    // shows chairs only, without highlights.
    static MNFloorPlanGraphicsScene *createFloorPlanScene(QObject *owner, bool plain,
                                                          MNDocument *document);

    MNRoomGraphicsItem *roomItem() const { return m_roomItem; }
    // The scene and room follow the plan's room size. Items keep their
    // positions: only a resize by the user fits them into the room.
    void setupRoom();
    // Scales item positions so that the farthest lies on the room's edge;
    // true when something moved.
    bool fitItemsIntoRoom();
    void clearItems();
    // Counts the times every item was deleted (each rebuild): what was found
    // before a different count no longer stands.
    quint64 clearCount() const { return m_clearCount; }

    // The scene's items without the room, its handle and the room's children.
    QList<QGraphicsItem *> itemsExceptRoom(bool topLevelOnly, bool selectedOnly,
                                           bool visibleOnly) const;
    QList<MNGraphicsItem *> graphicsItems(bool topLevelOnly, bool selectedOnly,
                                          bool visibleOnly) const;
    QRectF itemsBoundingRect(bool selectedOnly, bool visibleOnly) const;
    using QGraphicsScene::itemsBoundingRect;

    MNGraphicsItem *addTableItem(MNTable *table);
    MNGraphicsItem *addShapeItem(MNShape *shape);
    MNGraphicsItem *addTextItem(MNText *text);
    MNGraphicsItem *addImageItem(MNFloorPlanImage *image);
    MNGraphicsItem *addWallItem(MNWall *wall);

    // MNGraphicsScene
    MNGradient insideColour() const override;
    QColor outsideColour() const override;
    MNGradient seatsColour() const override;
    QFont seatFont() const override;
    QColor seatsEdgeColour() const override;
    QColor seatsTextColour() const override;
    MNGradient tablesColour() const override;
    QFont tableFont() const override;
    QColor tablesEdgeColour() const override;
    QColor tableTextColour() const override;
    QColor selectedColour() const override;
    QString guestLabel(MNGuest *guest) const override;
    QString customNameFormat() const override;
    void setCustomNameFormat(const QString &format) override;
    QRectF itemsRect(double margin) const override;
    bool isFloorPlan() const override { return true; }
    MNColourKey *colourKey() const override;
    QList<MNGuest *> shownGuests() const override;

    // Proximity, issue and social distancing lines, drawn as the base's links.
    void displayProximities(int kind, const QColor &colour, bool selectedOnly,
                            bool includeCustom) override;
    void showAllAffinity(bool selectedOnly, bool includeCustom);
    // False when the display stopped at its limit of lines.
    bool showConflicts(bool selectedOnly, bool includeCustom);
    bool showCriticalConflicts(bool selectedOnly, bool includeCustom);
    // The filter bar's names for the base's links.
    int proximityLineCount() const { return linkCount(); }
    // Grid and snapping, placing new items and drawing walls.
    // The value rounded to the snap size while snapping is on (a snap size
    // of 0 or less snaps nothing).
    double snapValue(double value) const;
    void snapToGrid(QGraphicsItem *item) override;
    void snapAllToGrid(bool selectedOnly) override;
    // Set while the magnifier renders the scene into a picture, so that the
    // picture shows the grid as the screen does.
    void setRenderingMagnifier(bool on) { m_renderingMagnifier = on; }
    // Spreads new items round centre (plan units) in a grid of cells spacing
    // apart, moves any that still overlap another or cross the walls to the
    // nearest free place inside the room, stores the positions and warns
    // about overlapping items or items outside the room.
    void placeNewItems(const QList<QGraphicsItem *> &items, double spacing, const QPointF &centre);
    void placeNewItem(QGraphicsItem *item, double spacing, const QPointF &centre);
    // Walks a square spiral from the item's position in steps of step; moves
    // the item to the first place inside the room where it touches no other
    // item. False when the spiral passed the whole room without finding one.
    bool findFreePlace(QGraphicsItem *item, double step);
    // The rubber band of a new wall; thickness in plan units, units that of
    // its length label.
    void beginWall(const QColor &colour, double thickness, bool restrictAngles, int units,
                   const QPointF &start);
    void addWallPoint(const QPointF &point);
    void moveWallEnd(const QPointF &point);
    void setWallStyle(const QColor &colour, double thickness, bool restrictAngles, int units);
    // Adds the last point and, with two points or more, the wall to the plan,
    // selected; the rubber band goes in any case.
    void finishWall(const QPointF &end);
    void cancelWall();
    MNNewWallGraphicsItem *wallBeingDrawn() const { return m_wallBeingDrawn; }

protected:
    void drawForeground(QPainter *painter, const QRectF &exposed) override;

signals:
    void resizedByDrag();

public slots:
    void updateOnNewTable(MNTable *table) override;
    void updateOnEditTables(const QList<MNTable *> &tables) override;
    void updateOnDeleteTable(MNTable *table) override;
    void updateReorderTables() override { }
    void updateOnDeleteGuest(MNGuest *guest) override;
    void updateOnEditGuests(const QList<MNGuest *> &guests) override;
    void updateOnEditGroups(const QList<MNGroup *> &groups) override;
    void updateOnChangeColourKey() override;
    void updateOnEditSeats(const QList<TableSeat> &seats) override;
    void updateOnRefresh() override;
    void updateOnClear() override;
    void updatePrepareAutoLayout() override;
    void updateOnNewShape(MNShape *shape);
    void updateOnEditShape(MNShape *shape);
    void updateOnDeleteShape(MNShape *shape);
    void updateOnNewImage(MNFloorPlanImage *image);
    void updateOnEditImage(MNFloorPlanImage *image);
    void updateOnDeleteImage(MNFloorPlanImage *image);
    void updateOnNewText(MNText *text);
    void updateOnEditText(MNText *text);
    void updateOnDeleteText(MNText *text);
    void updateOnNewWall(MNWall *wall);
    void updateOnDeleteWall(MNWall *wall);

    // Proximity, issue and social distancing lines.
    void hideProximityLines() { hideAffinity(); }
    void onShowSocialSpacing(double spacingInCanvasCoords);
    void onHideSocialSpacing();

protected slots:
    void onResizedByDrag();

private:
    // Every item of the plan but those given stands in the way of new ones.
    void addObstacles(MNFreePlaces &places, const QList<QGraphicsItem *> &except) const;
    void placeItem(MNGraphicsItem *item, MNGraphicalObject *object, bool turn);
    void deleteObjectItem(MNGraphicsItem *item);
    void updateEditedObject(MNGraphicsItem *item, MNGraphicalObject *object);
    // Shows the key again without taking its showing for a change of the plan.
    void restoreColourKey();

    MNRoomGraphicsItem *m_roomItem = nullptr;

    // Proximity, issue and social distancing lines.
    // An invalid colour draws each line in its kind's colour and width.
    void drawLines(const QList<MNGuestLine> &lines, const QColor &colour);
    // Grid, snapping and wall drawing.
    MNNewWallGraphicsItem *m_wallBeingDrawn = nullptr;
    quint64 m_clearCount = 0;
    std::unique_ptr<QPen> m_majorGridPen;
    std::unique_ptr<QPen> m_minorGridPen;
    bool m_renderingMagnifier = false;

    // Seat-change arrows of the last automatic assignment, and spacing areas.
public:
    const QList<MNAssignmentChangeItem *> &assignmentChangeItems() const
    {
        return m_assignmentChangeItems;
    }
    // New arrows for the document's list of seat changes, one per change
    // with at least one of its seats shown.
    void rebuildAssignmentChangeItems();
    // The spacing areas of the tables and seats, topmost first.
    QList<QGraphicsItem *> spacingItems() const;
    // Every spacing area recomputes its area, after the distances changed.
    void updateSpacingGeometry();
public slots:
    // A live assignment applied a better seating: the seats repaint and the
    // arrows follow the new changes.
    void updateOnAutoAssignUpdate();

private:
    void deleteAssignmentChangeItems();
    QList<MNAssignmentChangeItem *> m_assignmentChangeItems;
};
