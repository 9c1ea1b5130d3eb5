// One seat of one table on a picture pane, a child of its table's item. It
// holds no guest: every paint asks the document who sits there, so an
// assignment needs only a repaint.
#pragma once

#include "mngraphicsitem.h"

#include <QPointF>
#include <QRectF>

class MNGuest;
class MNMarkerGraphicsItem;
class MNSeatTextGraphicsItem;
class MNSpacingGraphicsItem;
class MNTable;
class MNTableGraphicsItem;

class MNSeatGraphicsItem : public MNGraphicsItem
{
public:
    // seatAngle: where the seat faces relative to its table, whole degrees.
    MNSeatGraphicsItem(MNGraphicsScene *scene, QGraphicsItem *tableItem, MNDocument *document,
                       MNTable *table, int seatIndex, int seatAngle);
    ~MNSeatGraphicsItem() override;

    // The seat's place in the table's coordinates, mapped into the seat's.
    void setAnchor(const QPointF &anchor) { m_anchor = anchor; }
    QPointF anchor() const { return m_anchor; }
    // Null for an empty seat.
    MNGuest *guest() const;
    MNTable *table() const { return m_table; }
    int seatIndex() const { return m_seatIndex; }
    MNTableGraphicsItem *tableItem() const;
    int seatAngle() const { return m_seatAngle; }
    MNSeatTextGraphicsItem *textItem() const { return m_textItem; }
    // The arrow of a highlighted guest.
    void setMarked(bool marked);
    bool isMarked() const { return m_marker != nullptr; }
    // The seat's spacing circle exists while the scene spaces seats.
    void updateSpacingItem();
    void updateSpacingGeometry();
    // What the label writes, by the scene's name order, as the guest has it.
    QString labelText() const;

    QRectF objectRect() const override { return m_rect; }
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    QString toolTipText(int nameOrder) const override;
    void showContextMenu(const QPoint &screenPos) override;
    bool isEditable() const override;
    void edit() override;
    bool isDeletable() const override { return true; }
    MNGraphicalObject *graphicalObject() const override { return nullptr; }
    bool matchesText(const QString &text) const override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    MNGraphicsScene *displayScene() const;
    int displayMode() const;
    double chairSize() const;
    void updateGeometry();
    void paintSymbol(QPainter *painter, MNGuest *guest, QRectF r, const QList<QColor> &colours,
                     bool coloured) const;
    void paintRowSeatNumber(QPainter *painter, const QRectF &r0) const;
    void paintStatusIcons(QPainter *painter, MNGuest *guest) const;
    void paintCross(QPainter *painter, MNGuest *guest) const;

    MNTable *m_table;
    int m_seatIndex;
    // The seat display mode the seat was built for: a new mode rebuilds the
    // seats.
    int m_mode = 0;
    MNSeatTextGraphicsItem *m_textItem = nullptr;
    QRectF m_rect;
    int m_seatAngle;
    MNMarkerGraphicsItem *m_marker = nullptr;
    QPointF m_anchor;
    MNSpacingGraphicsItem *m_spacingItem = nullptr;
};
