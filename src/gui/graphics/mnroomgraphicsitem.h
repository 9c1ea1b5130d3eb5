// The room of the floor plan: its fill and background picture at real size,
// at the very back, and the handle on its bottom-right corner that drags it
// to a new size.
#pragma once

#include <QGraphicsObject>
#include <QGraphicsRectItem>
#include <QObject>
#include <QPointer>

class MNDocument;
class MNGradient;
class MNRoomResizeGraphicsItem;
class QGraphicsSimpleTextItem;

class MNRoomGraphicsItem : public QObject, public QGraphicsRectItem
{
    Q_OBJECT
public:
    MNRoomGraphicsItem(MNDocument *document, double width, double length, const MNGradient &fill);
    ~MNRoomGraphicsItem() override;

    void setFill(const MNGradient &fill);
    // The handle comes and goes with the plan's freeze.
    void setResizable(bool on);
    MNRoomResizeGraphicsItem *resizeHandle() const { return m_handle; }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // Side of the handle in plan units.
    static constexpr double kHandleSize = 64.0;

signals:
    void resizedByDrag();

protected:
    // The handle is a top-level item, so that it stays above every table;
    // it follows the room into its scene.
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

public slots:
    // The rectangle follows the handle, never below 3 metres a side.
    void onResizeDraggedTo(QPointF pos);
    void onResizedByDrag();

private:
    MNDocument *m_document;
    QPointer<MNRoomResizeGraphicsItem> m_handle;
};

class MNRoomResizeGraphicsItem : public QGraphicsObject
{
    Q_OBJECT
public:
    MNRoomResizeGraphicsItem(MNDocument *document, MNRoomGraphicsItem *room);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    // The corner the mouse asks for, on the drag step: from a point in the
    // handle, or in the room.
    QPointF snappedPoint(const QPointF &eventPos) const;
    QPointF snappedRoomPoint(const QPointF &p) const;
    bool isDragging() const { return m_dragging; }
    QGraphicsSimpleTextItem *sizeLabel() const { return m_label; }

signals:
    void draggedTo(QPointF pos);
    void droppedTo(QPointF pos);

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    QPointF dragPoint(const QGraphicsSceneMouseEvent *event) const;
    void updateLabel();

    MNDocument *m_document;
    bool m_hovered = false;
    bool m_pressed = false;
    bool m_dragging = false;
    MNRoomGraphicsItem *m_room;
    QGraphicsSimpleTextItem *m_label = nullptr;
};
