#include "mnseattextgraphicsitem.h"

#include "mngraphicsscene.h"
#include "mnseatgraphicsitem.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mntexthelpers.h"

#include <QPainter>

MNSeatTextGraphicsItem::MNSeatTextGraphicsItem(MNSeatGraphicsItem *seat)
    : QGraphicsItem(seat), m_seat(seat)
{
    setFlags(flags() | ItemUsesExtendedStyleOption);
    if (seat)
        setZValue(seat->zValue() + double(0.001f));
}

void MNSeatTextGraphicsItem::setGeometry(int mode, const QRectF &rect)
{
    m_mode = mode;
    prepareGeometryChange();
    m_rect = rect;
}

bool MNSeatTextGraphicsItem::labelIsEmpty() const
{
    return !m_seat || m_seat->labelText().isEmpty();
}

QRectF MNSeatTextGraphicsItem::boundingRect() const
{
    return m_rect;
}

void MNSeatTextGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
                                   QWidget *widget)
{
    Q_UNUSED(option)
    Q_UNUSED(widget)
    auto *scene = m_seat ? m_seat->graphicsScene() : nullptr;
    if (!scene || !scene->seatDisplayShowsName())
        return;
    const QString text = m_seat->labelText();
    if (text.isEmpty())
        return;
    painter->save();
    const bool selected = m_seat->isSelected();
    painter->setPen(QPen(QBrush(selected ? scene->selectedColour() : scene->seatsTextColour()),
                         selected ? 7.0 : 3.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));

    Qt::Alignment alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    if (m_mode == MNSeatDisplay::NameOnlyRadial || m_mode == MNSeatDisplay::NameOnlyBanquet) {
        const MNTable *table = m_seat->table();
        const int a = normalizedAngle((table ? table->angle() : 0) + m_seat->seatAngle());
        if (a >= 180) {
            // Radial names read from the seat outwards, never upside down.
            painter->rotate(180.0);
            alignment = Qt::AlignRight | Qt::AlignVCenter;
        } else {
            alignment = Qt::AlignLeft | Qt::AlignVCenter;
        }
    }
    QFont font = pixelSizedFont(scene->seatFont());
    const int order = scene->nameOrder();
    const Qt::TextFormat format = (order == 0 || order == 16) ? Qt::RichText : Qt::PlainText;
    const int size = fittingFontPixelSize(painter, text, format, m_rect, false, alignment,
                                          QTextOption::WordWrap, font);
    m_fittedPixelSize = size;
    if (size > 0)
        font.setPixelSize(size);
    painter->setFont(font);
    drawTextVCentred(painter, text, format, m_rect, alignment, QTextOption::WordWrap, true);
    painter->restore();
}

void MNSeatTextGraphicsItem::rotateBy(QGraphicsItem *item, double degrees)
{
    if (item)
        item->setTransform(QTransform().rotate(degrees), true);
}
