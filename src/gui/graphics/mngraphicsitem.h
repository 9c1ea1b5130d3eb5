// The base of every item that shows a plan object on a picture pane: tables,
// seats, shapes, texts, pictures, walls and the colour key. Items are centred
// on their position; lengths are plan units. Position and stacking reach the
// plan object only through the document.
#pragma once

#include <QAbstractGraphicsShapeItem>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>

class MNDocument;
class MNGradient;
class MNGraphicalObject;
class MNGraphicsScene;

class MNGraphicsItem : public QAbstractGraphicsShapeItem
{
public:
    // scene is where addToScene puts a top-level item.
    MNGraphicsItem(QGraphicsItem *parent, MNGraphicsScene *scene, MNDocument *document,
                   bool movable, bool selectable);
    ~MNGraphicsItem() override;
    MNGraphicsItem(const MNGraphicsItem &) = delete;
    MNGraphicsItem &operator=(const MNGraphicsItem &) = delete;

    // objectRect() with room for the 7-unit selection pen.
    QRectF boundingRect() const override;

    // Adds a top-level item to its scene and sets its flags.
    virtual void addToScene();
    // Centred on the item's origin.
    virtual QRectF objectRect() const = 0;
    virtual bool isRotatable() const;
    virtual bool isAlignable() const;
    // Turns the item about the centre of its rectangle; the plan object is
    // turned by the document, not here.
    virtual void setAngle(int degrees);
    virtual int angle() const;
    // Rich text; user text in it is escaped.
    virtual QString toolTipText(int nameOrder) const = 0;
    // Raises the item, its plan object and its children by delta.
    virtual void changeZ(double delta);
    virtual void showContextMenu(const QPoint &screenPos) = 0;
    virtual bool isEditable() const;
    virtual void edit() = 0;
    virtual bool isDeletable() const;
    // The position, rounded to whole plan units, into the plan object.
    virtual void storePosition();
    // Null for items that show no plan object of their own (seats).
    virtual MNGraphicalObject *graphicalObject() const = 0;
    // Whether another item (not one of this item's own) lies where this one
    // would stand with its children.
    virtual bool overlapsOtherItem() const;
    // Case-insensitive.
    virtual bool matchesText(const QString &text) const = 0;
    virtual void geometryAboutToChange();
    // The points the alignment guides snap to, in item coordinates.
    virtual QList<QPointF> snapPoints() const;
    virtual QPointF centre() const;

    // The item's current scene, or null in none or in a scene of another kind.
    MNGraphicsScene *graphicsScene() const;
    // The dotted frame of a selected item.
    void paintSelection(QPainter *painter) const;

    MNDocument *document() const { return m_document; }
    bool isMovable() const { return m_movable; }
    // Never the same for two items of a run, unlike an address, which a
    // new item may take over from a deleted one.
    quint64 serial() const { return m_serial; }

    // A texture fill starts at the rectangle's top-left corner.
    static void setFillBrush(QPainter *painter, const MNGradient &fill, const QRectF &rect);
    static void translateBy(QGraphicsItem *item, double dx, double dy);

protected:
    // The scene given at construction: an item reads its scene's display
    // options through it while it is being built.
    MNGraphicsScene *ownerScene() const { return m_scene; }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    void listInScene();
    void unlistFromScene();

    QPointer<MNGraphicsScene> m_scene;
    MNDocument *m_document;
    bool m_movable;
    bool m_selectable;
    int m_angle = 0;
    quint64 m_serial = 0;
    // The scene's lookup entry of this item, kept so that it can be dropped
    // without asking the (possibly half-destroyed) item for its object.
    MNGraphicsScene *m_listedIn = nullptr;
    MNGraphicalObject *m_listedObject = nullptr;
};
