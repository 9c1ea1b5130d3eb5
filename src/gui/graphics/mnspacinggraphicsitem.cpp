/*
 * Shades the free space round a table or a seat. updateGeometry() turns the shared distances and
 * the table's seat counts into a margin for each side and stores the resulting area, and paint()
 * fills that area with an outline matching the table's shape. The distances and the colour live in
 * one process-wide record, so a setter affects all areas, but a changed distance shows only after
 * updateGeometry() has run on each item. Distances are held in plan units and converted to and
 * from metres at the accessors.
 */
#include "mnspacinggraphicsitem.h"

#include "mndocument.h"
#include "mngraphicsscene.h"
#include "mnseatgraphicsitem.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mntablegraphicsitem.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Plan units.
struct SharedSpacing
{
    // The alpha of 64 is the start-up transparency: 100 - 64 * 100 / 255 rounds to 75 percent.
    QColor colour = QColor(0, 0, 255, 64);
    double withSeats = convertLength(0.75, MNUnitMetres, MNUnitPlan);
    double withoutSeats = convertLength(0.3, MNUnitMetres, MNUnitPlan);
    double seats = convertLength(2.0, MNUnitMetres, MNUnitPlan);
    bool spacesTables = true;
};

// Built at the first call rather than at program start, so the length conversions in the
// initialisers do not run during static initialisation.
SharedSpacing &shared()
{
    static SharedSpacing values;
    return values;
}

constexpr double kBoundingMargin = 1.0;

// The margin depends on whether a side has seats, not on how many: one seat or ten give the same
// distance.
double margin(int seatCount)
{
    return seatCount > 0 ? shared().withSeats : shared().withoutSeats;
}

} // namespace

// With a table item given, the seat is dropped, so the two branches of updateGeometry() and
// paint() exclude each other. The parent owns this item, as with any Qt child item. The area is
// computed at once, so a table item must have its rectangle ready before it creates its spacing.
MNSpacingGraphicsItem::MNSpacingGraphicsItem(MNTableGraphicsItem *tableItem,
                                             MNSeatGraphicsItem *seat)
    : QGraphicsItem(tableItem ? static_cast<QGraphicsItem *>(tableItem) : seat),
      m_tableItem(tableItem),
      m_seat(tableItem ? nullptr : seat)
{
    setFlag(ItemUsesExtendedStyleOption);
    if (parentItem())
        setZValue(parentItem()->zValue() + kParentOffset);
    updateGeometry();
}

void MNSpacingGraphicsItem::updateGeometry()
{
    // Qt has to be told before m_area changes, because boundingRect() is derived from it.
    prepareGeometryChange();
    if (m_tableItem) {
        const MNTable *table = m_tableItem->table();
        if (!table)
            return;
        const QRectF t = m_tableItem->objectRect();
        double left = 0.0;
        double top = 0.0;
        double right = 0.0;
        double bottom = 0.0;
        switch (table->shape()) {
        case MNTable::Circular:
        case MNTable::Oval:
            left = top = right = bottom = margin(table->seatCount());
            break;
        case MNTable::Rectangular:
            // The left and right sides carry the seats counted down, the top and bottom those
            // counted across. With the start-up distances, a table seated only along its length
            // gets 0.75 m above and below and 0.3 m at the ends.
            left = right = margin(table->seatsDown());
            top = bottom = margin(table->seatsAcross());
            break;
        case MNTable::Custom:
            left = margin(table->seatsDown2());
            top = margin(table->seatsAcross());
            right = margin(table->seatsDown());
            bottom = margin(table->seatsAcross2());
            break;
        case MNTable::Head:
            left = right = bottom = shared().withoutSeats;
            top = margin(table->seatCount());
            break;
        case MNTable::Banquet:
            left = right = shared().withoutSeats;
            top = bottom = margin(table->seatsAcross());
            break;
        case MNTable::SemiCircular:
        case MNTable::Serpentine: {
            const bool semi = table->shape() == MNTable::SemiCircular;
            const double m1 = semi ? margin(table->seatsDown()) : margin(table->seatsAcross());
            const double m2 = semi ? margin(table->seatsAcross())
                                   : margin(table->seatsDown() + table->seatsDown2());
            left = top = right = m1;
            bottom = m2;
            // Kept for paint(), which cannot recover the separate margins from the area alone.
            m_margins[0] = m1;
            m_margins[1] = m2;
            break;
        }
        case MNTable::EShaped: {
            // A table of only its spine has no prongs: they count as seatless.
            const QList<MNSection> sections = table->sections();
            // The first section is the spine and the ones after it are the prongs. The left margin
            // follows the first prong's outer side, the right margin the last prong's, and the
            // bottom is wide as soon as one prong has a seat across its end.
            const int spineAcross = sections.isEmpty() ? 0 : sections.first().seatsAcross();
            const int firstDown = sections.size() > 1 ? sections.at(1).seatsDown() : 0;
            const int lastDown2 = sections.size() > 1 ? sections.last().seatsDown2() : 0;
            bool prongAcross = false;
            for (int i = 1; i < sections.size(); ++i)
                prongAcross = prongAcross || sections.at(i).seatsAcross() > 0;
            left = margin(firstDown);
            top = margin(spineAcross);
            right = margin(lastDown2);
            bottom = prongAcross ? shared().withSeats : shared().withoutSeats;
            break;
        }
        case MNTable::HalfSerpentine:
            m_margins[0] = margin(table->seatsAcross());
            m_margins[1] = margin(table->seatsDown());
            // This margin belongs to the inner side and does not enter the area; only paint() uses
            // it.
            m_margins[2] = margin(table->seatsAcross2());
            m_margins[3] = margin(table->seatsDown2());
            left = top = m_margins[0];
            right = m_margins[1];
            bottom = m_margins[3];
            break;
        default:
            // Old head tables and rows of seats keep what they had.
            return;
        }
        m_area = t.adjusted(-left, -top, right, bottom);
    } else if (m_seat) {
        const double s = shared().seats;
        // The distance is the full width of the circle, so a setting of 2 m leaves 1 m on each
        // side of the seat's anchor.
        m_area = QRectF(m_seat->anchor() - QPointF(s / 2.0, s / 2.0), QSizeF(s, s));
    }
}

QRectF MNSpacingGraphicsItem::boundingRect() const
{
    return m_area.adjusted(-kBoundingMargin, -kBoundingMargin, kBoundingMargin, kBoundingMargin);
}

void MNSpacingGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
                                  QWidget *widget)
{
    Q_UNUSED(option)
    Q_UNUSED(widget)
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(QBrush(shared().colour, Qt::SolidPattern));
    if (m_tableItem) {
        const MNTable *table = m_tableItem->table();
        const QRectF t = m_tableItem->objectRect();
        // A null table maps to -1 and falls through to the default, so nothing is drawn and the
        // cases below may use the table freely.
        switch (table ? table->shape() : -1) {
        case MNTable::Circular:
        case MNTable::Oval:
            painter->drawEllipse(m_area);
            break;
        case MNTable::Rectangular:
        case MNTable::Custom:
        case MNTable::Head:
        case MNTable::Banquet:
        case MNTable::EShaped:
            painter->drawRect(m_area);
            break;
        case MNTable::SemiCircular:
        case MNTable::Serpentine: {
            const double m1 = m_margins[0];
            const double m2 = m_margins[1];
            // The upper half of the ellipse centred on the flat side, then
            // the band below the flat side.
            const QRectF ellipse = m_area.adjusted(0.0, 0.0, 0.0, t.height() + m1 - m2);
            // Qt counts arc angles in sixteenths of a degree.
            painter->drawChord(ellipse, 0, 180 * 16);
            painter->drawRect(
                    QRectF(QPointF(m_area.left(), m_area.bottom() - m2), m_area.bottomRight()));
            break;
        }
        case MNTable::HalfSerpentine: {
            const double m1 = m_margins[0];
            const double m2 = m_margins[1];
            const double m3 = m_margins[2];
            const double m4 = m_margins[3];
            const MNDocument *doc = m_tableItem->document();
            const double d = doc ? convertLength(table->sizeDown(doc->chairSize(MNUnitMetres)),
                                                 MNUnitMetres, MNUnitPlan)
                                 : 0.0;
            QPainterPath path;
            path.moveTo(t.left() - m1, t.bottom());
            // The arc's rectangle is twice the table's size plus the margins, so its centre is the
            // table's lower right corner. The quarter turn runs clockwise from the left edge to
            // the top.
            path.arcTo(t.adjusted(-m1, -m1, t.width() + m1, t.height() + m1), 180.0, -90.0);
            path.lineTo(t.right() + m2, t.top() - m1);
            path.lineTo(t.right() + m2, t.top() + d + m3);
            // The inner side is a straight slant between the two ends, moved out by the table's
            // depth and the inner margin.
            path.lineTo(t.left() + d + m3, t.bottom() + m4);
            path.lineTo(t.left() - m1, t.bottom() + m4);
            path.closeSubpath();
            painter->drawPath(path);
            break;
        }
        default:
            break;
        }
    } else if (m_seat) {
        const MNGraphicsScene *scene = m_seat->graphicsScene();
        // An empty seat that the scene hides gets no shading; without a scene the circle is drawn.
        if (m_seat->guest() || !(scene && scene->hideEmptySeats()))
            painter->drawEllipse(m_area);
    }
    painter->restore();
}

QColor MNSpacingGraphicsItem::spacingColour()
{
    return shared().colour;
}

// Only red, green and blue are taken; an alpha in the given colour is ignored.
void MNSpacingGraphicsItem::setSpacingColour(const QColor &colour)
{
    const int alpha = shared().colour.alpha();
    shared().colour = QColor(colour.red(), colour.green(), colour.blue(), alpha);
}

int MNSpacingGraphicsItem::transparencyPercent()
{
    return int(std::lround(100.0 - shared().colour.alpha() * 100.0 / 255.0));
}

// The inverse of transparencyPercent(): 75 gives 63.75, rounded to 64, which reads back as 75.
// Values outside 0 to 100 are clamped, so 120 ends at alpha 0.
void MNSpacingGraphicsItem::setTransparencyPercent(int percent)
{
    shared().colour.setAlpha(qBound(0, int(std::lround(255.0 - percent * 255.0 / 100.0)), 255));
}

double MNSpacingGraphicsItem::withSeatsSpacingMetres()
{
    return convertLength(shared().withSeats, MNUnitPlan, MNUnitMetres);
}

void MNSpacingGraphicsItem::setWithSeatsSpacingMetres(double metres)
{
    shared().withSeats = convertLength(metres, MNUnitMetres, MNUnitPlan);
}

double MNSpacingGraphicsItem::withoutSeatsSpacingMetres()
{
    return convertLength(shared().withoutSeats, MNUnitPlan, MNUnitMetres);
}

void MNSpacingGraphicsItem::setWithoutSeatsSpacingMetres(double metres)
{
    shared().withoutSeats = convertLength(metres, MNUnitMetres, MNUnitPlan);
}

double MNSpacingGraphicsItem::seatSpacingMetres()
{
    return convertLength(shared().seats, MNUnitPlan, MNUnitMetres);
}

void MNSpacingGraphicsItem::setSeatSpacingMetres(double metres)
{
    shared().seats = convertLength(metres, MNUnitMetres, MNUnitPlan);
}

bool MNSpacingGraphicsItem::spacesTables()
{
    return shared().spacesTables;
}

void MNSpacingGraphicsItem::setSpacesTables(bool tables)
{
    shared().spacesTables = tables;
}

// A fresh record runs the initialisers again, restoring the colour, the distances and the flag
// together.
void MNSpacingGraphicsItem::resetSharedValues()
{
    shared() = SharedSpacing();
}
