#include "mnseattextgraphicsitem.h"

#include "mngraphicsscene.h"
#include "mngraphicstexts.h"
#include "mnseatgraphicsitem.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mntexthelpers.h"

#include <QCache>
#include <QPainter>

namespace {

// A plan shows the same few names and sizes over and over, and a rebuilt
// plan (an Undo) brings new items that would each search for their font
// size again: the searches are shared by what they depend on. The place of
// the text plays no part, only the painter's turn and scale.
struct SharedFitting
{
    int size = 0;
    QStaticText laidOut;
};

QString fittingKey(const QString &text, const QString &font, Qt::TextFormat format,
                   Qt::Alignment alignment, const QRectF &rect, const QTransform &transform)
{
    QString key = text;
    key += QChar(0x1f);
    key += font;
    for (const double value : { double(format), double(int(alignment)), rect.x(), rect.y(),
                                rect.width(), rect.height(), transform.m11(), transform.m12(),
                                transform.m21(), transform.m22(), transform.m13(),
                                transform.m23() }) {
        key += QChar(0x1f);
        key += QString::number(value, 'g', 17);
    }
    return key;
}

QCache<QString, SharedFitting> &sharedFittings()
{
    thread_local QCache<QString, SharedFitting> fittings(20000);
    return fittings;
}

} // namespace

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
    QString text = m_seat->labelText();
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
    // Each letter its own glyph, so a printed name reads back as typed.
    QFont font = lettersKeptApart(pixelSizedFont(scene->seatFont()));
    // Display names are laid out as rich text, but only the custom name
    // format may bring mark-up of its own.
    const int order = scene->nameOrder();
    Qt::TextFormat format = (order == 0 || order == 16) ? Qt::RichText : Qt::PlainText;
    if (order == 0)
        text = displayNameMarkup(text);
    // Rich text without mark-up, entities or runs of white space looks the
    // same laid out as plain text, which is much cheaper.
    if (format == Qt::RichText && !text.contains(QLatin1Char('<'))
        && !text.contains(QLatin1Char('&')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\t')) && !text.contains(QLatin1String("  "))
        && text == text.trimmed())
        format = Qt::PlainText;
    // The size is searched for, and the text laid out, only when something
    // they depend on changed: a repaint would otherwise lay the text out up
    // to 17 times.
    const QString fontKey = font.key();
    const QTransform transform = painter->worldTransform();
    if (!m_fitting.valid || m_fitting.text != text || m_fitting.font != fontKey
        || m_fitting.format != format || m_fitting.rect != m_rect
        || m_fitting.transform != transform) {
        const QString key = fittingKey(text, fontKey, format, alignment, m_rect, transform);
        if (const SharedFitting *shared = sharedFittings().object(key)) {
            m_fitting.size = shared->size;
            m_fitting.laidOut = shared->laidOut;
        } else {
            m_fitting.size = fittingFontPixelSize(painter, text, format, m_rect, false,
                                                  alignment, QTextOption::WordWrap, font);
            if (m_fitting.size > 0)
                font.setPixelSize(m_fitting.size);
            painter->setFont(font);
            m_fitting.laidOut =
                    laidOutText(text, format, m_rect, alignment, QTextOption::WordWrap, painter);
            sharedFittings().insert(key, new SharedFitting { m_fitting.size, m_fitting.laidOut });
        }
        m_fitting.text = text;
        m_fitting.font = fontKey;
        m_fitting.format = format;
        m_fitting.rect = m_rect;
        m_fitting.transform = transform;
        m_fitting.valid = true;
    }
    m_fittedPixelSize = m_fitting.size;
    if (m_fitting.size > 0)
        font.setPixelSize(m_fitting.size);
    painter->setFont(font);
    drawLaidOutTextVCentred(painter, m_fitting.laidOut, m_rect, true);
    painter->restore();
}

void MNSeatTextGraphicsItem::rotateBy(QGraphicsItem *item, double degrees)
{
    if (item)
        item->setTransform(QTransform().rotate(degrees), true);
}
