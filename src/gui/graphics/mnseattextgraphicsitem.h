// A seat's label: the guest's name in the chosen name order (or the seat
// number, the meal ...) written into the rectangle the seat works out, at
// the largest font size up to the seat font at which it fits.
#pragma once

#include <QGraphicsItem>
#include <QRectF>
#include <QStaticText>
#include <QString>
#include <QTransform>

class MNSeatGraphicsItem;

class MNSeatTextGraphicsItem : public QGraphicsItem
{
public:
    explicit MNSeatTextGraphicsItem(MNSeatGraphicsItem *seat);

    // Set once by the seat, for the seat display mode it was built in.
    void setGeometry(int mode, const QRectF &rect);
    QRectF rect() const { return m_rect; }
    int mode() const { return m_mode; }
    bool labelIsEmpty() const;
    // The pixel size of the last paint; 0 before the first.
    int fittedPixelSize() const { return m_fittedPixelSize; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // Combines a turn into the item's transform.
    static void rotateBy(QGraphicsItem *item, double degrees);

private:
    // The last search for the font size and what it was made for.
    struct Fitting
    {
        bool valid = false;
        QString text;
        QString font;
        Qt::TextFormat format = Qt::PlainText;
        QRectF rect;
        QTransform transform;
        int size = 0;
        QStaticText laidOut;
    };

    QRectF m_rect;
    int m_mode = 3;
    MNSeatGraphicsItem *m_seat;
    int m_fittedPixelSize = 0;
    Fitting m_fitting;
};
