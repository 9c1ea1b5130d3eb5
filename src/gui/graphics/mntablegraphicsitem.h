// One table on a picture pane: the table top in its shape and fill, its
// name, VIP star and seat counts as the scene's table display asks, the
// place markers, and one seat item per seat as children.
#pragma once

#include "mngraphicsitem.h"
#include "mntablegeometry.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QPainterPath>

class MNSeatGraphicsItem;
class MNSpacingGraphicsItem;
class MNTable;

class MNTableGraphicsItem : public MNGraphicsItem
{
public:
    MNTableGraphicsItem(MNGraphicsScene *scene, MNDocument *document, MNTable *table, bool movable);
    ~MNTableGraphicsItem() override;

    MNTable *table() const { return m_table; }

    // Adds the item, then builds its seats.
    void addToScene() override;
    // New seat items for the table as it is now (and the table's shape with
    // them); nothing without a table.
    void rebuildSeats();
    void addSeatItem(double x, double y, int seatIndex, int angle);
    void deleteSeatItems();
    // Null for an index without a seat item.
    MNSeatGraphicsItem *seatItem(int seatIndex) const;
    const QList<MNSeatGraphicsItem *> &seatItems() const { return m_seats; }
    // The table's spacing area exists while the scene spaces tables; the
    // seats keep theirs while it spaces seats.
    void updateSpacingItems();
    void refreshSpacingItems();

    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    QRectF objectRect() const override { return m_rect; }
    QString toolTipText(int nameOrder) const override;
    void showContextMenu(const QPoint &screenPos) override;
    void edit() override;
    MNGraphicalObject *graphicalObject() const override;
    bool matchesText(const QString &text) const override;
    QList<QPointF> snapPoints() const override;

    void paintPlaceMarkers(QPainter *painter, int mode);
    void paintPlaceMarker(QPainter *painter, int mode, double x, double y, double chairSize,
                          double plateRadius, double angle, int seat);

    // The font for seat numbers in a square of that side: the table font
    // fitted so that "99" fills nine tenths of the side. Kept per font and
    // side, as every table of a plan asks for the same few.
    static QFont seatNumberFont(const QFont &tableFont, int side);
    // The font a table's name is written in, in a box of that size, drawn
    // through a transform of that scale (device pixels per plan unit): the
    // table font, grown where it would show smaller on the device than the
    // application's own font, as far as the name still fits its box.
    static QFont labelFont(const QFont &tableFont, const QString &text, const QSizeF &box,
                           double deviceScale);

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    double chairMetres() const;
    void updateShape();
    void paintLabel(QPainter *painter, const QRectF &rect, const QString &text, bool vip,
                    int section);
    void paintCount(QPainter *painter, const QRectF &rect, int number, const QColor &colour,
                    bool halfTransparent);

    MNTable *m_table;
    QList<MNSeatGraphicsItem *> m_seats;
    // Worked out with the seats: the table changes only through a rebuild.
    QRectF m_rect;
    QPainterPath m_outline;
    QPainterPath m_hitShape;
    QList<MNTableLabelBox> m_labelBoxes;
    // Per label (section, or -1 for the table) the font last worked out and
    // what it came from: repaints at one zoom ask for the same again.
    struct LabelFont
    {
        QFont tableFont;
        QFont applicationFont;
        QString text;
        QSizeF box;
        double scale = 0.0;
        QFont font;
    };
    QHash<int, LabelFont> m_labelFonts;
    MNSpacingGraphicsItem *m_spacing = nullptr;
};
