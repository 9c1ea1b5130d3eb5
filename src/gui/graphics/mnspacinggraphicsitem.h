// The space to keep free round a table or round a seat, shaded in one
// translucent colour. A child of its table item (table spacing) or of its
// seat item (seat spacing). The distances, colour and transparency are shared
// by every spacing area of the process.
#pragma once

#include <QColor>
#include <QGraphicsItem>
#include <QRectF>

class MNSeatGraphicsItem;
class MNTableGraphicsItem;

class MNSpacingGraphicsItem : public QGraphicsItem
{
public:
    // Exactly one of the two is given; it becomes the parent.
    MNSpacingGraphicsItem(MNTableGraphicsItem *tableItem, MNSeatGraphicsItem *seat);

    // Recomputes the shaded area from the shared distances.
    void updateGeometry();
    QRectF area() const { return m_area; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // Shared values. The setters neither recompute nor repaint: the caller
    // updates the items.
    static QColor spacingColour();
    // Keeps the current transparency.
    static void setSpacingColour(const QColor &colour);
    static int transparencyPercent();
    static void setTransparencyPercent(int percent);
    static double withSeatsSpacingMetres();
    static void setWithSeatsSpacingMetres(double metres);
    static double withoutSeatsSpacingMetres();
    static void setWithoutSeatsSpacingMetres(double metres);
    static double seatSpacingMetres();
    static void setSeatSpacingMetres(double metres);
    static bool spacesTables();
    static void setSpacesTables(bool tables);
    // Back to the start-up values.
    static void resetSharedValues();

    static constexpr double kParentOffset = 999.0;

private:
    MNTableGraphicsItem *m_tableItem;
    MNSeatGraphicsItem *m_seat;
    QRectF m_area;
    // Margins of the shapes drawn from more than their area.
    double m_margins[4] = { 0.0, 0.0, 0.0, 0.0 };
};
