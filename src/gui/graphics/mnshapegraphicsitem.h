// A floor-plan shape: circle, ellipse, square or rectangle with its fill,
// outline and a centred text that stays readable whatever the shape's turn.
#pragma once

#include "mngraphicsitem.h"

class MNShape;

class MNShapeGraphicsItem : public MNGraphicsItem
{
public:
    MNShapeGraphicsItem(MNGraphicsScene *scene, MNDocument *document, MNShape *shape);
    ~MNShapeGraphicsItem() override;

    MNShape *shapeObject() const { return m_shape; }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    QRectF objectRect() const override;
    QString toolTipText(int nameOrder) const override;
    void showContextMenu(const QPoint &screenPos) override;
    bool isEditable() const override;
    void edit() override;
    MNGraphicalObject *graphicalObject() const override;
    bool matchesText(const QString &text) const override;
    QList<QPointF> snapPoints() const override;

    // Where the text goes in a shape of the rectangle turned by angle degrees
    // whose text is advance units wide: the turn of the text against the
    // item (degrees) and the rectangle it is laid out in.
    static void textLayout(const QRectF &rect, double advance, int angle, double &turn,
                           QRectF &textRect);

private:
    MNShape *m_shape;
};
