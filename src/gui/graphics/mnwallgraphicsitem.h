// A wall on the floor plan: a polyline of the wall's colour and thickness.
// Only the drawn band hits, so clicks beside a wall reach what lies below.
#pragma once

#include "mngraphicsitem.h"

#include <QPainterPath>

class MNWall;

class MNWallGraphicsItem : public MNGraphicsItem
{
public:
    MNWallGraphicsItem(MNGraphicsScene *scene, MNDocument *document, MNWall *wall);
    ~MNWallGraphicsItem() override;

    MNWall *wall() const { return m_wall; }

    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    // The bands of the segments without their joins; empty for a wall of
    // fewer than two points.
    QRectF objectRect() const override;
    bool isRotatable() const override { return false; }
    bool isAlignable() const override { return false; }
    QString toolTipText(int nameOrder) const override;
    void showContextMenu(const QPoint &screenPos) override;
    // A wall has no properties dialog.
    bool isEditable() const override { return false; }
    void edit() override { }
    MNGraphicalObject *graphicalObject() const override;
    bool matchesText(const QString &text) const override;

private:
    // The wall's points in plan units, relative to its first point.
    QPainterPath path() const;
    double thicknessInPlanUnits() const;

    MNWall *m_wall;
};
