// The colour key: a framed legend with the name of the property the seats
// are coloured by and one row per value that the shown guests have, each
// with its colours. Its position and stacking are kept in the plan's colour
// key object.
#pragma once

#include "mngraphicsitem.h"

#include <QColor>
#include <QList>
#include <QString>

class MNColourKey;
class MNGuest;

class MNColourKeyGraphicsItem : public MNGraphicsItem
{
public:
    struct Row
    {
        QString text;
        QColor colour;
        QColor innerColour;
    };

    // movable gives both the movable and the selectable flag.
    MNColourKeyGraphicsItem(MNGraphicsScene *scene, MNDocument *document, MNColourKey *colourKey,
                            bool movable);

    // At most 50 rows; more give the single row "Too many values", none the
    // row "No values".
    void setContents(const QString &property, const QList<MNGuest *> &guests);
    QString title() const { return m_title; }
    QList<Row> rows() const { return m_rows; }

    QRectF objectRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    QString toolTipText(int nameOrder) const override;
    void showContextMenu(const QPoint &screenPos) override;
    bool isRotatable() const override { return false; }
    bool isEditable() const override { return false; }
    void edit() override;
    bool isDeletable() const override { return false; }
    MNGraphicalObject *graphicalObject() const override;
    bool matchesText(const QString &text) const override;

protected:
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    QFont keyFont() const;

    MNColourKey *m_colourKey;
    QString m_title;
    QList<Row> m_rows;
};
