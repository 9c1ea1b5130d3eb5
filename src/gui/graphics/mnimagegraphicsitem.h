// A picture on the floor plan, scaled into the size the plan gives it.
#pragma once

#include "mngraphicsitem.h"

class MNFloorPlanImage;

class MNImageGraphicsItem : public MNGraphicsItem
{
public:
    MNImageGraphicsItem(MNGraphicsScene *scene, MNDocument *document, MNFloorPlanImage *image);
    ~MNImageGraphicsItem() override;

    MNFloorPlanImage *imageObject() const { return m_image; }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    QRectF objectRect() const override;
    // Without a picture the pixel size and format are left out.
    QString toolTipText(int nameOrder) const override;
    void showContextMenu(const QPoint &screenPos) override;
    bool isEditable() const override;
    void edit() override;
    MNGraphicalObject *graphicalObject() const override;
    bool matchesText(const QString &text) const override;

private:
    MNFloorPlanImage *m_image;
};
