// The text block the table plan shows beside or below its table: a header
// with the event, table and guest count, one row per seated guest with the
// chosen columns, and the table's notes. Rebuilt with the scene, never
// edited in place.
#pragma once

#include <QGraphicsTextItem>
#include <QList>
#include <QRectF>

class MNDocument;
class MNTable;
class QTextDocument;

// What the legend lists; the scene's options.
struct MNLegendOptions
{
    bool header = true;
    bool seatNumbers = true;
    bool vip = false;
    bool gender = false;
    bool age = false;
    bool meal = false;
    bool special = false;
    bool notes = false;
    bool group = false;
    // Per custom field index; flags beyond the plan's fields are ignored.
    QList<bool> customFields;
    // The scene's guest name order.
    int nameOrder = 0;
};

class MNLegendGraphicsItem : public QGraphicsTextItem
{
public:
    // Adds itself to the scene with the plan's legend colour, showing a legend
    // already laid out (legendDocument), which stays its owner's: the same
    // legend shown again is not read and laid out again.
    MNLegendGraphicsItem(QGraphicsScene *scene, MNDocument *document, MNTable *table,
                         QTextDocument *laidOut, const QColor &colour);

    // The legend's text in the font, as the item lays it out.
    static QTextDocument *legendDocument(const QString &html, const QFont &font, QObject *owner);

    MNTable *table() const { return m_table; }

    // Draws only what reaches into the painter's clip.
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // Plan texts are escaped; display names carry markup of their own and
    // go in as they are.
    static QString legendHtml(const MNDocument *document, const MNTable *table,
                              const MNLegendOptions &options);
    // 0 automatic, 1 right, 2 below: the top-left corner for a legend of the
    // size against the table rectangle.
    static QPointF placement(const QRectF &tableRect, const QSizeF &legendSize, int position);

private:
    MNDocument *m_document;
    MNTable *m_table;
};
