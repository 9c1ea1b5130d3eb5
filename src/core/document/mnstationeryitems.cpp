/*
 * Implements the items placed on a card: their hit tests, the measuring of texts and their copying
 * into a design. Each clone builds a new object through its constructor and then copies the base
 * state over it, so the copy ends up with the identity and selection of its source. Texts are
 * measured when first asked and keep the result until their text or font changes. User images are
 * the one kind whose clone touches the target design, as their picture has to live in its pool.
 */
#include "mnstationeryitems.h"

#include "mnpixmap.h"
#include "mnstationerydocument.h"
#include "mntexthelpers.h"

#include <QFontMetrics>
#include <QRegularExpression>

#include <atomic>

MNStationeryDrawingItem::MNStationeryDrawingItem(double x, double y, int rotation)
    : m_x(x), m_y(y), m_rotation(rotation), m_identity(newIdentity())
{
}

// Counts up from 1, so 0 is not handed out. The counter is atomic, so items made on different
// threads still get different numbers.
quint64 MNStationeryDrawingItem::newIdentity()
{
    static std::atomic<quint64> next { 1 };
    return next++;
}

MNStationeryDrawingItem::~MNStationeryDrawingItem() = default;

// A quarter turn swaps the sides of the box: an item of 40 x 10 at (50, 50) turned 90 covers x 45
// to 55 and y 30 to 70. Other angles are tested as if upright. The edges count as inside.
bool MNStationeryDrawingItem::contains(double px, double py) const
{
    double w = 0;
    double h = 0;
    naturalSize(w, h);
    if (m_rotation == 90 || m_rotation == 270)
        std::swap(w, h);
    return m_x - w / 2 <= px && px <= m_x + w / 2 && m_y - h / 2 <= py && py <= m_y + h / 2;
}

void MNStationeryDrawingItem::moveBy(double dx, double dy)
{
    m_x += dx;
    m_y += dy;
}

void MNStationeryDrawingItem::setPosition(double x, double y)
{
    m_x = x;
    m_y = y;
}

QString MNStationeryDrawingItem::text() const
{
    return QString();
}

// Overwrites the fresh identity the constructor gave the copy, which lets an undo step recognise
// the item. Whoever wants a separate item must call setIdentity afterwards, as
// mirrorStationeryItem does.
void MNStationeryDrawingItem::copyBaseTo(MNStationeryDrawingItem &copy) const
{
    copy.m_x = m_x;
    copy.m_y = m_y;
    copy.m_rotation = m_rotation;
    copy.m_selected = m_selected;
    copy.m_identity = m_identity;
}

// ---- text

MNStationeryTextDrawingItem::MNStationeryTextDrawingItem(double x, double y, int rotation,
                                                         const QColor &colour, const QString &text,
                                                         const QFont &font, int alignment,
                                                         bool wordWrap, bool html)
    : MNStationeryDrawingItem(x, y, rotation),
      m_text(text),
      m_font(font),
      m_alignment(alignment),
      m_colour(colour),
      m_wordWrap(wordWrap),
      m_html(html)
{
}

MNStationeryDrawingItem *MNStationeryTextDrawingItem::clone(MNStationeryDocument &) const
{
    auto *copy = new MNStationeryTextDrawingItem(x(), y(), rotation(), m_colour, m_text, m_font,
                                                 m_alignment, m_wordWrap, m_html);
    copyBaseTo(*copy);
    // Text and font are the same, so the measurement holds for the copy too and spares it a new
    // layout. An unmeasured source leaves the copy unmeasured.
    copy->m_measured = m_measured;
    copy->m_measuredWidth = m_measuredWidth;
    copy->m_measuredHeight = m_measuredHeight;
    copy->m_measuredLines = m_measuredLines;
    return copy;
}

// Fills the mutable cache on the first call and answers from it afterwards. A new setter that
// changes m_text or m_font must reset m_measured, or hit tests would go on using the old size.
void MNStationeryTextDrawingItem::measure(double &width, double &height, double &lines) const
{
    if (!m_measured) {
        // The height follows the point size and the number of lines only; the
        // width keeps the text's proportions on screen.
        // As drawn: each letter its own glyph, so printed names read back as typed.
        const QFontMetrics metrics(lettersKeptApart(m_font));
        const QSize size = metrics.size(0, m_text);
        const int lineHeight = metrics.height();
        // Both heights are divisors below, so a text without height measures 0 in everything.
        if (size.height() <= 0 || lineHeight <= 0) {
            m_measuredWidth = m_measuredHeight = m_measuredLines = 0;
        } else {
            // Two lines of 20 pixels each, 40 in all, at 12 points give 2 x 12 x 0.3486, about
            // 8.37 mm. If the widest line has 300 pixels, the width is 300 x 8.37 / 40, about 62.7
            // mm.
            m_measuredLines = double(size.height()) / lineHeight;
            m_measuredHeight = m_measuredLines
                    * double(m_font.pointSizeF() > 0 ? m_font.pointSizeF() : m_font.pointSize())
                    * MillimetresPerPoint;
            m_measuredWidth = size.width() * m_measuredHeight / size.height();
        }
        m_measured = true;
    }
    width = m_measuredWidth;
    height = m_measuredHeight;
    lines = m_measuredLines;
}

void MNStationeryTextDrawingItem::naturalSize(double &width, double &height) const
{
    double lines = 0;
    measure(width, height, lines);
}

// Replaces the base test because the position of a text is its alignment point, which is the
// middle of the box only when centred. The box centre is found first, then tested with the edges
// included.
bool MNStationeryTextDrawingItem::contains(double px, double py) const
{
    double tw = 0;
    double th = 0;
    naturalSize(tw, th);
    const int r = rotation();
    const bool turned = r == 90 || r == 270;
    const double bw = turned ? th : tw;
    const double bh = turned ? tw : th;
    // Distance from the position to the middle of the text along its reading direction. The
    // comparison is exact, so any value but plain left or right, combined flags included, counts
    // as centred.
    const double d = m_alignment == Qt::AlignLeft ? tw / 2
            : m_alignment == Qt::AlignRight       ? -tw / 2
                                                  : 0.0;
    double cx = x();
    double cy = y();
    // The shift turns with the text, which reads down the card at 90, leftwards at 180 and up at
    // 270. A left-aligned text 40 wide at x 10 is centred at 30 when upright and at -10 when
    // turned 180. Other angles get no shift.
    switch (r) {
    case 0:
        cx += d;
        break;
    case 90:
        cy += d;
        break;
    case 180:
        cx -= d;
        break;
    case 270:
        cy -= d;
        break;
    default:
        break;
    }
    return cx - bw / 2 <= px && px <= cx + bw / 2 && cy - bh / 2 <= py && py <= cy + bh / 2;
}

bool MNStationeryTextDrawingItem::hasFields() const
{
    // Needs at least one word character and nothing else between the braces: "{guest_seat}"
    // matches, "{}" and "{guest seat}" do not. Whether such a field exists is not checked.
    static const QRegularExpression field(QStringLiteral("\\{\\w+\\}"));
    return m_text.contains(field);
}

// ---- pictures

MNStationeryImageDrawingItem::MNStationeryImageDrawingItem(double x, double y, int rotation,
                                                           double width, double height)
    : MNStationeryDrawingItem(x, y, rotation), m_width(width), m_height(height)
{
}

void MNStationeryImageDrawingItem::naturalSize(double &width, double &height) const
{
    width = m_width;
    height = m_height;
}

// Includes copyBaseTo, so the clones of the picture kinds need this one call.
void MNStationeryImageDrawingItem::copyImageTo(MNStationeryImageDrawingItem &copy) const
{
    copyBaseTo(copy);
    copy.m_width = m_width;
    copy.m_height = m_height;
}

MNStationeryUserImageDrawingItem::MNStationeryUserImageDrawingItem(double x, double y,
                                                                   int rotation, MNPixmap *picture,
                                                                   double width, double height,
                                                                   bool constrained)
    : MNStationeryImageDrawingItem(x, y, rotation, width, height),
      m_image(picture),
      m_constrained(constrained)
{
}

MNStationeryDrawingItem *MNStationeryUserImageDrawingItem::clone(MNStationeryDocument &target) const
{
    // The source picture belongs to the pool of its own design, so the copy must point to one
    // owned by target, or it would dangle once the source design is cleared. An item without a
    // picture stays without one.
    MNPixmap *picture = m_image ? target.addImage(*m_image) : nullptr;
    auto *copy = new MNStationeryUserImageDrawingItem(x(), y(), rotation(), picture, width(),
                                                      height(), m_constrained);
    copyImageTo(*copy);
    return copy;
}

MNStationeryYouAreHereImageDrawingItem::MNStationeryYouAreHereImageDrawingItem(
        double x, double y, int rotation, double width, double height)
    : MNStationeryImageDrawingItem(x, y, rotation, width, height)
{
}

// The target goes unused, here and in the two clones below, because these kinds hold no pooled
// picture.
MNStationeryDrawingItem *
MNStationeryYouAreHereImageDrawingItem::clone(MNStationeryDocument &) const
{
    auto *copy = new MNStationeryYouAreHereImageDrawingItem(x(), y(), rotation(), width(), height());
    copyImageTo(*copy);
    return copy;
}

MNStationeryColourSpotDrawingItem::MNStationeryColourSpotDrawingItem(double x, double y,
                                                                     int rotation, double width,
                                                                     double height,
                                                                     const QString &fieldName)
    : MNStationeryImageDrawingItem(x, y, rotation, width, height), m_fieldName(fieldName)
{
}

MNStationeryDrawingItem *MNStationeryColourSpotDrawingItem::clone(MNStationeryDocument &) const
{
    // The field name goes through the constructor, as copyImageTo carries only the size and base
    // state. A setting added to this class must be passed on here as well.
    auto *copy = new MNStationeryColourSpotDrawingItem(x(), y(), rotation(), width(), height(),
                                                       m_fieldName);
    copyImageTo(*copy);
    return copy;
}

MNStationeryGuestImageDrawingItem::MNStationeryGuestImageDrawingItem(double x, double y,
                                                                     int rotation, double width,
                                                                     double height, bool circular)
    : MNStationeryImageDrawingItem(x, y, rotation, width, height), m_circular(circular)
{
}

MNStationeryDrawingItem *MNStationeryGuestImageDrawingItem::clone(MNStationeryDocument &) const
{
    auto *copy = new MNStationeryGuestImageDrawingItem(x(), y(), rotation(), width(), height(),
                                                       m_circular);
    copyImageTo(*copy);
    return copy;
}
