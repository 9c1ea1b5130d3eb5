// The arrowhead that points out a seat whose guest is highlighted, for
// example while the mouse is over the guest in a guest list.
#pragma once

#include <QGraphicsItem>

class MNSeatGraphicsItem;

class MNMarkerGraphicsItem : public QGraphicsItem
{
public:
    explicit MNMarkerGraphicsItem(MNSeatGraphicsItem *seat);

    // The seat's facing plus its table's turn.
    int markerAngle() const;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    MNSeatGraphicsItem *m_seat;
};
