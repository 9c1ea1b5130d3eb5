/*
 * Builds, sizes and paints one seat of a table plan, and answers for its occupant in searches,
 * tips and menus. The constructor reads the display mode, makes the label item, lets
 * updateGeometry size both, and then turns and shifts them. Painting starts in paint, which checks
 * the scene, looks up the occupant and hands it to the helpers for symbol, row number, status
 * icons and cross. The helpers use the scene without a check of their own, so they must run behind
 * that one. The label item draws its own text, which it fetches back through labelText; text
 * searches use the same string.
 */
#include "mnseatgraphicsitem.h"

#include "mncontextmenus.h"
#include "mndocument.h"
#include "mnfiles.h"
#include "mngraphicsscene.h"
#include "mngraphicstexts.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnmarkergraphicsitem.h"
#include "mnmessages.h"
#include "mnpixmap.h"
#include "mnseattextgraphicsitem.h"
#include "mnshellservices.h"
#include "mnspacinggraphicsitem.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mntablegraphicsitem.h"
#include "mntexthelpers.h"

#include <QCoreApplication>
#include <QMenu>
#include <QPainter>

#include <cmath>

namespace {

QString seatTr(const char *text)
{
    return QCoreApplication::translate("MNSeatGraphicsItem", text);
}

bool isOneOf(int mode, std::initializer_list<int> modes)
{
    return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

// The front half of a seat symbol: rectangles and chairs show only it.
QRectF frontHalf(const QRectF &r)
{
    // A 40 by 40 square centred on the origin loses 7 on the left and right and its upper half,
    // and its bottom edge rises by 7, which leaves x from -13 to 13 and y from 0 to 13. The height
    // stays positive only for rectangles taller than 14.
    QRectF half = r.adjusted(0.175 * r.width(), 0.0, -0.175 * r.width(), 0.0);
    half.setTop(half.top() + r.height() / 2.0);
    half.setBottom(half.bottom() - 7.0);
    return half;
}

} // namespace

MNSeatGraphicsItem::MNSeatGraphicsItem(MNGraphicsScene *scene, QGraphicsItem *tableItem,
                                       MNDocument *document, MNTable *table, int seatIndex,
                                       int seatAngle)
    : MNGraphicsItem(tableItem, scene, document, false, true),
      m_table(table),
      m_seatIndex(seatIndex),
      m_seatAngle(seatAngle)
{
    // Seats stack just above their table, in seat order.
    setZValue((tableItem ? tableItem->zValue() : 0.0) + (seatIndex + 1) * double(0.001f));
    // The mode comes first because updateGeometry chooses the shape by it, and the label must
    // exist before that call, which passes its rectangle on to it. The shifts further down read
    // m_rect, so they have to follow.
    m_mode = displayMode();
    m_textItem = new MNSeatTextGraphicsItem(this);
    updateGeometry();

    const int m = m_mode;
    const int tableAngle = table ? table->angle() : 0;
    const double c = chairSize();
    const bool onCurve = table && table->isSeatOnCurve(seatIndex);
    if (m == MNSeatDisplay::NameOnlyRadial || (m == MNSeatDisplay::NameOnlyBanquet && onCurve)) {
        // The name runs outward from the seat.
        setAngle(seatAngle - 90);
        // m_rect is centred on the origin, so half its extra length over a chair brings its near
        // end to where a chair's edge would be, and 7 more leaves a small gap. With a chair of 40
        // and a name 120 long the shift is 40 + 7 = 47.
        translateBy(this, (m_rect.width() - c) / 2.0 + 7.0, 0.0);
    } else if (m == MNSeatDisplay::NameOnlyBanquet) {
        // The seat's angle on the page decides here. At 0 the other branch would turn the name a
        // full quarter, so angles from 0 to 44 and from 180 to 224 slant it by 45 degrees instead.
        // For a rectangle 36 high the extra shift is then about 12.7 rather than 7.
        const int a = normalizedAngle(tableAngle + seatAngle);
        double shift = 7.0;
        if (a < 45 || (a >= 180 && a < 225)) {
            setAngle(seatAngle - 45);
            shift = m_rect.height() * 0.3536;
        } else {
            setAngle(seatAngle - 90);
        }
        translateBy(this, (m_rect.width() - c) / 2.0 + shift, 0.0);
    } else if (m >= MNSeatDisplay::Rectangular) {
        // The comparison relies on the order of the enum values: modes from Rectangular upwards
        // turn with the seat, lower ones do not. A new mode has to be placed in the enum
        // accordingly.
        setAngle(seatAngle);
    } else {
        // Upright on the page whatever the table's turn.
        setAngle(-tableAngle);
    }
    // The label moves to the side opposite frontHalf, by 24, 28 or 40 for a seat 40 wide. It is
    // then turned back by the table's and the seat's angle together, so it reads level on the
    // page. rotateBy puts its turn before the transform already set, so the label spins about its
    // own centre at its new place.
    if (m >= MNSeatDisplay::RectangularName && m <= MNSeatDisplay::CircularImageName) {
        const double k = m == MNSeatDisplay::RectangularName ? 0.6
                : m == MNSeatDisplay::ChairName              ? 0.7
                                                             : 1.0;
        translateBy(m_textItem, 0.0, -m_rect.width() * k);
        MNSeatTextGraphicsItem::rotateBy(m_textItem, -(tableAngle + seatAngle));
    }
}

MNSeatGraphicsItem::~MNSeatGraphicsItem()
{
    // Cleared before setMarked, which calls into the scene: if that call asks this seat for its
    // guest, guest() answers null instead of reaching for the table. The label is a child item and
    // goes with the base class destructor.
    m_table = nullptr;
    setMarked(false);
}

MNGraphicsScene *MNSeatGraphicsItem::displayScene() const
{
    // Sizing and label text may be needed while graphicsScene() gives nothing, so the owner scene
    // stands in. Both can be null, and callers check for that. paint uses graphicsScene() alone.
    MNGraphicsScene *current = graphicsScene();
    return current ? current : ownerScene();
}

int MNSeatGraphicsItem::displayMode() const
{
    MNGraphicsScene *scene = displayScene();
    return scene ? int(scene->seatDisplay()) : 0;
}

double MNSeatGraphicsItem::chairSize() const
{
    return document() ? document()->chairSize(MNUnitPlan) : 0.0;
}

MNGuest *MNSeatGraphicsItem::guest() const
{
    MNGuest *occupant = nullptr;
    // A failed lookup and a successful one that leaves occupant null both come out as null, so
    // callers need a single test.
    if (!document() || !m_table || !document()->guestAtSeat(m_table, m_seatIndex, &occupant))
        return nullptr;
    return occupant;
}

MNTableGraphicsItem *MNSeatGraphicsItem::tableItem() const
{
    // The constructor accepts any QGraphicsItem as parent, so this is null for a parent of another
    // type as well as for none.
    return dynamic_cast<MNTableGraphicsItem *>(parentItem());
}

void MNSeatGraphicsItem::setMarked(bool marked)
{
    // The marker pointer is itself the marked state. A repeated call therefore neither makes a
    // second marker nor reports to the scene twice, and the destructor can call this on an
    // unmarked seat.
    if (marked == (m_marker != nullptr))
        return;
    if (marked) {
        m_marker = new MNMarkerGraphicsItem(this);
        update();
    } else {
        delete m_marker;
        m_marker = nullptr;
    }
    // The scene the seat was built for keeps the marked seats.
    if (MNGraphicsScene *scene = ownerScene())
        scene->seatMarked(this, marked);
}

void MNSeatGraphicsItem::updateSpacingItem()
{
    // Brings the item in line with the scene's setting and can be called repeatedly. A missing
    // scene counts as not spaced, so an existing item is then removed.
    MNGraphicsScene *scene = displayScene();
    const bool spaced = scene && scene->tableSpacing() == MNShowSpacing::Seats;
    if (spaced && !m_spacingItem) {
        m_spacingItem = new MNSpacingGraphicsItem(nullptr, this);
    } else if (!spaced && m_spacingItem) {
        delete m_spacingItem;
        m_spacingItem = nullptr;
    }
}

void MNSeatGraphicsItem::updateSpacingGeometry()
{
    if (!m_spacingItem)
        return;
    m_spacingItem->updateGeometry();
    m_spacingItem->update();
}

void MNSeatGraphicsItem::updateGeometry()
{
    const int m = m_mode;
    const double c = chairSize();
    // Two rectangles are worked out side by side, both in the seat's own coordinates with the
    // origin at its centre: r is what the seat occupies, t is the room for the label.
    QRectF r(-c / 2.0, -c / 2.0, c, c);
    QRectF t;
    const int tableAngle = m_table ? m_table->angle() : 0;
    MNDocument *doc = document();
    if (m == MNSeatDisplay::NameOnlyRadial || m == MNSeatDisplay::NameOnlyBanquet) {
        // A name gets the length of three chairs, or four when the document has a single table:
        // 120 or 160 for a chair of 40. The shapes below replace this for seats on the inner side,
        // where the space is bounded.
        double w = (doc && doc->tableCount() == 1) ? 4.0 * c : 3.0 * c;
        if (m_table && doc && !m_table->isSeatOnOuterSide(m_seatIndex)) {
            const double chairMetres = doc->chairSize(MNUnitMetres);
            if (m_table->shape() == MNTable::EShaped) {
                // Seats facing each other across a gap share it, so a name may take half of it
                // less 5 percent: a gap of 200 gives 95. The table is measured in metres and the
                // result converted to plan units.
                w = 0.95 * convertLength(m_table->sectionGap(chairMetres), MNUnitMetres, MNUnitPlan)
                        / 2.0;
            } else if (m_table->shape() == MNTable::Serpentine
                       || m_table->shape() == MNTable::HalfSerpentine) {
                // The free space is the width less the table's depth on both sides. With 3 m
                // across and 0.8 m down, 1.4 m is free, and a name gets 0.8 of half of that, 0.56
                // m.
                const double free =
                        m_table->sizeAcross(chairMetres) - 2.0 * m_table->sizeDown(chairMetres);
                w = 0.8 * convertLength(free, MNUnitMetres, MNUnitPlan) / 2.0;
            }
        }
        r = QRectF(-w / 2.0, r.top() + 0.05 * c, w, 0.9 * c);
        t = r;
    } else {
        t = r;
        if (m == MNSeatDisplay::NameOnly) {
            // The angle on the page picks the pair of sides to trim. With a chair of 40, an angle
            // of 90 gives a label 36 wide and 40 high, an angle of 0 one 40 wide and 36 high.
            const int a = normalizedAngle(tableAngle + m_seatAngle);
            if ((a >= 45 && a <= 135) || (a >= 225 && a <= 315))
                t.adjust(0.05 * c, 0.0, -0.05 * c, 0.0);
            else
                t.adjust(0.0, 0.05 * c, 0.0, -0.05 * c);
        } else if (m == MNSeatDisplay::CircularName) {
            t.adjust(0.1 * c, 0.1 * c, -0.1 * c, -0.1 * c);
        } else if (m >= MNSeatDisplay::RectangularName && m <= MNSeatDisplay::CircularImageName
                   && m_table && doc && m_table->isSeatOnCurve(m_seatIndex)
                   && m_table->isSeatOnOuterSide(m_seatIndex)) {
            // Names above seats on a curve may spread into the room the
            // curve leaves free.
            double d = 0.0;
            switch (m_table->shape()) {
            case MNTable::Circular:
            case MNTable::SemiCircular:
            case MNTable::Serpentine:
            case MNTable::HalfSerpentine:
                d = doc->tableSizeAcross(m_table, MNUnitPlan);
                break;
            case MNTable::Oval:
                d = qMax(doc->tableSizeDown(m_table, MNUnitPlan),
                         doc->tableSizeAcross(m_table, MNUnitPlan));
                break;
            default:
                break;
            }
            if (d > 0.0) {
                // Scales a chair's width from the table's edge out to a circle one chair larger in
                // diameter, and halves the gain for the two sides. For d = 100 and c = 40, 140 *
                // 40 / 100 is 56, so h is 8 and g is 5.6. Larger tables gain less. The check on d
                // keeps the division valid.
                const double h = ((d + c) * c / d - c) / 2.0;
                const double g = 0.7 * h;
                // Adding 22.5 centres the eight sectors on multiples of 45: a seat at 0 falls in
                // sector 0, one at 45 in 1, one at 90 in 2. Even sectors widen the label equally
                // on two opposite sides by h, odd ones push two adjacent sides outwards by g.
                const int sector = int(normalizedAngleDegrees(m_seatAngle + 22.5) / 45.0);
                switch (sector) {
                case 0:
                case 4:
                    t.adjust(-h, 0.0, h, 0.0);
                    break;
                case 2:
                case 6:
                    t.adjust(0.0, -h, 0.0, h);
                    break;
                case 1:
                    t.adjust(0.0, -g, g, 0.0);
                    break;
                case 3:
                    t.adjust(0.0, 0.0, g, g);
                    break;
                case 5:
                    t.adjust(-g, 0.0, 0.0, g);
                    break;
                case 7:
                    t.adjust(-g, -g, 0.0, 0.0);
                    break;
                default:
                    break;
                }
            }
        }
    }
    if (r != m_rect) {
        // The scene must be told before m_rect changes, since boundingRect is derived from it and
        // the scene's index still holds the old area. Without a document the chair size is 0, so r
        // equals the empty initial rectangle and the label is left as it was made.
        prepareGeometryChange();
        m_rect = r;
        m_textItem->setGeometry(m, t);
    }
}

QRectF MNSeatGraphicsItem::boundingRect() const
{
    QRectF r = objectRect();
    // For a seat of 40 the top moves up by 24 in these two modes. The margin of 3.5 is half the 7
    // wide pen that paint uses for a selected seat; a thicker outline would need a larger margin,
    // or repaints would leave traces.
    if (m_mode == MNSeatDisplay::RectangularName || m_mode == MNSeatDisplay::ChairName)
        r.setTop(r.top() - 0.6 * r.height());
    return r.adjusted(-3.5, -3.5, 3.5, 3.5);
}

QString MNSeatGraphicsItem::labelText() const
{
    MNDocument *doc = document();
    MNGraphicsScene *scene = displayScene();
    if (!doc || !m_table)
        return QString();
    const int order = scene ? scene->nameOrder() : 0;
    // Answered before the guest is looked up, so that an empty seat can still show its own name.
    // The other orders give an empty text when nobody sits there.
    if (order == 11)
        return m_table->seatName(m_seatIndex);
    MNGuest *occupant = guest();
    if (!occupant)
        return QString();
    if (order >= 0 && order <= 10)
        return occupant->nameInOrder(order);
    switch (order) {
    case 12:
        return occupant->meal();
    case 13:
        return occupant->special();
    case 14:
        return occupant->notes(false);
    case 15:
        return occupant->group() ? occupant->group()->name() : QString();
    case 16:
        return scene ? scene->guestLabel(occupant) : QString();
    default:
        break;
    }
    // Orders from 17 on count through the document's custom fields: 17 is the first, 18 the
    // second. With two fields, 19 is out of range and falls back to the display name, as does a
    // negative order.
    const int field = order - 17;
    if (field >= 0 && field < doc->customFields().size())
        return doc->customValueText(occupant, doc->customField(field), false);
    return occupant->displayName();
}

bool MNSeatGraphicsItem::matchesText(const QString &text) const
{
    // Searches what the label would write under the scene's current name order, so the same search
    // can find different seats after that order changes.
    return labelText().contains(text, Qt::CaseInsensitive);
}

bool MNSeatGraphicsItem::isEditable() const
{
    return guest() != nullptr;
}

void MNSeatGraphicsItem::edit()
{
    MNGuest *occupant = guest();
    if (!occupant)
        return;
    if (MNShellServices *shell = shellServices())
        shell->editGuest(occupant);
}

QVariant MNSeatGraphicsItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // The label's colour follows the seat's selection.
    if (change == ItemSelectedChange && m_textItem)
        m_textItem->update();
    // The returned value must be passed on, because Qt takes it as the new state. The update above
    // merely schedules a repaint, so by the time the label paints, the selection has already
    // changed.
    return MNGraphicsItem::itemChange(change, value);
}

// Painting

void MNSeatGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
                               QWidget *widget)
{
    Q_UNUSED(option)
    Q_UNUSED(widget)
    MNGraphicsScene *scene = graphicsScene();
    if (!scene || !scene->seatDisplayShowsSymbol())
        return;
    painter->save();
    MNGuest *occupant = guest();
    QRectF r = objectRect();
    // A guest with a recorded age gets a smaller symbol: an inset of 6.6 on each side turns 40
    // into 26.8. The row number uses this reduced rectangle through r0, while icons and cross
    // measure from objectRect.
    if (occupant && scene->showAge() && occupant->age() != 0) {
        const double inset = 0.165 * r.width();
        r.adjust(inset, inset, -inset, -inset);
    }
    const QRectF r0 = r;

    const QGraphicsItem *parent = parentItem();
    const bool selected = isSelected() || (parent && parent->isSelected());
    painter->setPen(QPen(QBrush(selected ? scene->selectedColour() : scene->seatsEdgeColour()),
                         selected ? 7.0 : 3.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));

    if (occupant || !scene->hideEmptySeats()) {
        QList<QColor> colours;
        const QString property = scene->colourKeyProperty();
        if (occupant && !property.isEmpty() && document())
            colours = document()->visualizationColoursForGuest(property, occupant);
        // paintSymbol divides by the number of colours and reads the first one when this is true,
        // so the list must not be empty.
        const bool coloured =
                occupant && scene->seatDisplayShowsPlainSymbol() && !colours.isEmpty();
        paintSymbol(painter, occupant, r, colours, coloured);
        paintRowSeatNumber(painter, r0);
        paintStatusIcons(painter, occupant);
    }
    // Outside the test for hidden empty seats, so an empty seat can carry its cross even where its
    // symbol is not drawn. Being last, it lies over symbol and icons.
    paintCross(painter, occupant);
    painter->restore();
}

void MNSeatGraphicsItem::paintSymbol(QPainter *painter, MNGuest *occupant, QRectF r,
                                     const QList<QColor> &colours, bool coloured) const
{
    MNGraphicsScene *scene = graphicsScene();
    const MNGradient fill = scene->seatsColour();
    const int n = int(colours.size());
    const int m = scene->seatDisplay();
    switch (m) {
    case MNSeatDisplay::Rectangular:
    case MNSeatDisplay::RectangularName: {
        r = frontHalf(r);
        if (coloured) {
            // Nested rectangles, largest first, each step taking 1/n off the size: two colours on
            // a width of 26 give 26 and 13. The first keeps the edge pen and so forms the outline;
            // later ones are outlined in their own colour.
            const double dx = r.width() / (2 * n);
            const double dy = r.height() / (2 * n);
            for (int i = 0; i < n; ++i) {
                painter->setBrush(colours.at(i));
                if (i > 0)
                    painter->setPen(QPen(colours.at(i), 1.0));
                painter->drawRect(r);
                r.adjust(dx, dy, -dx, -dy);
            }
        } else {
            setFillBrush(painter, fill, r);
            painter->drawRect(r);
        }
        break;
    }
    case MNSeatDisplay::Chair:
    case MNSeatDisplay::ChairName: {
        const QRectF cushion = frontHalf(r);
        setFillBrush(painter, fill, cushion);
        // Kept because the fills are drawn without a pen, and the outline at the end needs the
        // edge colour and width chosen in paint.
        QPen pen = painter->pen();
        painter->setPen(Qt::NoPen);
        if (coloured) {
            QRectF c = cushion;
            for (int i = 0; i < n; ++i) {
                painter->setBrush(colours.at(i));
                painter->drawRect(c);
                c.adjust(cushion.width() / (2 * n), cushion.height() / (2 * n),
                         -cushion.width() / (2 * n), -cushion.height() / (2 * n));
            }
            // The loop leaves the innermost colour in the brush. The back is filled with the first
            // one, matching the outer band of the cushion it adjoins.
            painter->setBrush(colours.constFirst());
        } else {
            setFillBrush(painter, fill, cushion);
            painter->drawRect(cushion);
        }
        // The back: an arc behind the cushion.
        const double l = std::atan2(cushion.width() / 2.0, cushion.height()) * 180.0 / 3.142;
        const double radius = std::sqrt(cushion.width() * cushion.width() / 4.0
                                        + cushion.height() * cushion.height());
        const double cx = cushion.center().x();
        QRectF back(QPointF(cx - radius, cushion.bottom() - radius + 1.0),
                    QPointF(cx + radius, cushion.bottom() + radius));
        const int start = int(std::lround((90.0 - l) * 16.0));
        const int span = int(std::lround(2.0 * l * 16.0));
        painter->drawChord(back, start, span);
        pen.setCapStyle(Qt::RoundCap);
        painter->setPen(pen);
        painter->drawLine(cushion.topLeft(), cushion.bottomLeft());
        painter->drawLine(cushion.bottomLeft(), cushion.bottomRight());
        painter->drawLine(cushion.bottomRight(), cushion.topRight());
        painter->drawArc(back, start, span);
        back.translate(0.0, cushion.height() / 4.0);
        painter->drawArc(back, start, span);
        break;
    }
    case MNSeatDisplay::SquareImageName:
    case MNSeatDisplay::CircularImageName:
    case MNSeatDisplay::SquareImage:
    case MNSeatDisplay::CircularImage: {
        const bool square = m == MNSeatDisplay::SquareImageName || m == MNSeatDisplay::SquareImage;
        QPixmap picture = occupant ? QPixmap(occupant->displayPicture()) : QPixmap();
        // An empty seat, or a guest without a usable picture, gets a plain filled ellipse, in the
        // square modes too. Leaving here also keeps a zero height out of the ratio below.
        if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) {
            setFillBrush(painter, fill, r);
            painter->drawEllipse(r);
            break;
        }
        QRectF t = r;
        if (square)
            t.adjust(0.08 * r.width(), 0.08 * r.height(), -0.08 * r.width(), -0.08 * r.height());
        const double ratioR = r.height() > 0.0 ? r.width() / r.height() : 1.0;
        const double ratioP = double(picture.width()) / picture.height();
        if (ratioR > ratioP) {
            // Keeps the picture's proportions. The formula relies on r being square, as it is in
            // these modes: a picture 30 by 40 has ratio 0.75, so a target of 40 loses 5 on each
            // side and becomes 30 by 40.
            const double inset = t.width() * 0.5 * (1.0 - ratioP);
            t.adjust(inset, 0.0, -inset, 0.0);
        } else if (ratioR < ratioP) {
            const double inset = t.height() * 0.5 * (1.0 - 1.0 / ratioP);
            t.adjust(0.0, inset, 0.0, -inset);
        }
        const int tableAngle = m_table ? m_table->angle() : 0;
        painter->save();
        // Undoes the table's and the seat's turn so that faces stand upright. The rectangles are
        // centred on the origin, so this spins them in place.
        painter->rotate(-(tableAngle + m_seatAngle));
        if (!square)
            picture = roundPixmap(picture, QSize(int(t.width()), int(t.height())));
        painter->drawPixmap(t, picture, QRectF(picture.rect()));
        // The outline stands upright with the picture it frames.
        painter->setBrush(Qt::NoBrush);
        if (square)
            painter->drawRect(r);
        else
            painter->drawEllipse(r);
        painter->restore();
        break;
    }
    default:
        if (coloured) {
            for (int i = 0; i < n; ++i) {
                painter->setBrush(colours.at(i));
                if (i > 0)
                    painter->setPen(QPen(colours.at(i), 1.0));
                // Largest disc first, or the smaller ones would be covered. Four colours on a
                // width of 40 give diameters of 40, 30, 20 and 10.
                const double diameter = r.width() * (n - i) / n;
                painter->drawEllipse(QPointF(0.0, 0.0), diameter / 2.0, diameter / 2.0);
            }
        } else {
            setFillBrush(painter, fill, r);
            painter->drawEllipse(r);
        }
        break;
    }
}

void MNSeatGraphicsItem::paintRowSeatNumber(QPainter *painter, const QRectF &r0) const
{
    MNGraphicsScene *scene = graphicsScene();
    const int m = scene->seatDisplay();
    const int setting = scene->showPlaceSettings();
    if (!m_table || m_table->shape() != MNTable::SeatRow
        || !isOneOf(m,
                    { MNSeatDisplay::Circular, MNSeatDisplay::Rectangular, MNSeatDisplay::Chair,
                      MNSeatDisplay::RectangularName, MNSeatDisplay::ChairName })
        || setting < 2 || setting > 4)
        return;
    painter->save();
    const double factor = setting == 2 ? 0.5 : setting == 3 ? 0.7 : 1.0;
    QFont font = lettersKeptApart(pixelSizedFont(scene->tableFont()));
    // pixelSize is -1 for a font sized in points, and Qt accepts no pixel size below 1. A 15 pixel
    // font becomes 7 with factor 0.5.
    if (font.pixelSize() > 0)
        font.setPixelSize(qMax(1, int(font.pixelSize() * factor)));
    const QString text = m_table->seatName(m_seatIndex);
    QRectF box = r0;
    if (m != MNSeatDisplay::Circular)
        box = frontHalf(r0);
    font = fontToFit(text, font, int(box.width()), int(box.height()), 0.95, true);
    font.setWeight(QFont::Normal);
    painter->setFont(font);
    painter->setPen(scene->tableTextColour());
    if (m != MNSeatDisplay::Circular && m_table->angle() != 0) {
        // The front half is not centred on the origin, so the turn has to go through its own
        // centre; turning about the origin would carry the number off the symbol.
        painter->translate(box.center());
        painter->rotate(-(m_table->angle() + m_seatAngle));
        painter->translate(-box.center());
    }
    painter->drawText(box, Qt::AlignCenter | Qt::TextDontClip, text);
    painter->restore();
}

void MNSeatGraphicsItem::paintStatusIcons(QPainter *painter, MNGuest *occupant) const
{
    MNGraphicsScene *scene = graphicsScene();
    if (!occupant || !scene->seatDisplayShowsPlainSymbol())
        return;
    // Counts the kinds of icon the scene shows, not those this guest has. Size and places
    // therefore agree between seats: a single kind fills the whole area, 30 of a 40 wide seat,
    // several get quarters of 15.
    const int k = int(scene->showVip()) + int(scene->showLocked()) + int(scene->showRsvp())
            + int(scene->showSpecial());
    if (k < 1)
        return;
    const QRectF full = objectRect();
    const QRectF a = full.adjusted(0.125 * full.width(), 0.125 * full.height(),
                                   -0.125 * full.width(), -0.125 * full.height());
    const QSizeF size = k == 1 ? a.size() : QSizeF(a.width() / 2.0, a.height() / 2.0);
    const QPointF places[] = { QPointF(-a.width() / 2.0, -a.height() / 2.0), QPointF(0.0, 0.0),
                               QPointF(-a.width() / 2.0, 0.0), QPointF(0.0, -a.height() / 2.0) };
    int j = 0;
    const auto draw = [&](const QString &path) {
        const QPixmap icon = cachedPixmap(path);
        painter->drawPixmap(QRectF(places[j], size), icon, QRectF(icon.rect()));
    };
    if (scene->showVip()) {
        if (occupant->isVip())
            draw(QStringLiteral(":/pngs/star_64.png"));
        // The place is used up even when the guest is no VIP, so a later icon does not slide into
        // it. At most three steps are taken, which keeps j within the four places.
        j = 1;
    }
    if (scene->showLocked()) {
        if (occupant->isLocked())
            draw(QStringLiteral(":/pngs/lock_64.png"));
        ++j;
    }
    if (scene->showRsvp()) {
        static const char *const rsvpIcons[] = { nullptr,
                                                 ":/pngs/tick_64.png",
                                                 ":/pngs/mail_64.png",
                                                 ":/pngs/decline_64.png",
                                                 ":/pngs/embarass_64.png",
                                                 ":/pngs/arrived_64.png" };
        const int rsvp = occupant->rsvp();
        // Guards the table's bounds and its null first entry. Other values draw nothing but still
        // use up their place.
        if (rsvp >= 1 && rsvp <= 5)
            draw(QString::fromLatin1(rsvpIcons[rsvp]));
        ++j;
    }
    if (scene->showSpecial() && !occupant->special().isEmpty())
        draw(QStringLiteral(":/pngs/exclamation_64.png"));
}

void MNSeatGraphicsItem::paintCross(QPainter *painter, MNGuest *occupant) const
{
    MNGraphicsScene *scene = graphicsScene();
    if (!scene->seatDisplayShowsPlainSymbol())
        return;
    const int mode = scene->tableDisplay();
    QColor colour;
    if (!occupant && (mode == 3 || mode == 6))
        colour = Qt::red;
    else if (occupant && occupant->rsvp() != MNGuest::RsvpArrived && (mode == 9 || mode == 11))
        colour = Qt::magenta;
    else
        return;
    // The colour is first adjusted against the seat's average fill. The alpha is set afterwards so
    // that it applies to the final colour, and at 128 it lets the symbol show through.
    colour = distinguishableColour(colour, scene->seatsColour().averageColour());
    colour.setAlpha(128);
    const QRectF full = objectRect();
    const QRectF x = full.adjusted(0.175 * full.width(), 0.175 * full.height(),
                                   -0.175 * full.width(), -0.175 * full.height());
    painter->setPen(QPen(QBrush(colour), 11.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->drawLine(x.bottomLeft(), x.topRight());
    painter->drawLine(x.bottomRight(), x.topLeft());
}

// Tip and menu

QString MNSeatGraphicsItem::toolTipText(int nameOrder) const
{
    MNDocument *doc = document();
    MNGuest *occupant = guest();
    if (!doc || !m_table || !occupant)
        return QString();
    const QString yes = seatTr("Yes");
    const QString no = seatTr("No");
    // Orders 1 to 10 are escaped as plain text, since the tip is HTML and a '<' in a name would be
    // read as a tag. Order 0 goes through displayNameMarkup, and orders outside 0 to 10 use the
    // display name the same way.
    const QString name = nameOrder >= 0 && nameOrder < 11 && nameOrder != 0
            ? occupant->nameInOrder(nameOrder).toHtmlEscaped()
            : displayNameMarkup(nameOrder == 0 ? occupant->nameInOrder(0)
                                               : occupant->displayName());
    QString text = seatTr("<b>Seat:</b> %1").arg(m_table->seatName(m_seatIndex).toHtmlEscaped());
    text += seatTr("<br/><b>Name:</b> %1").arg(name);
    text += seatTr("<br/><b>Group:</b> %1")
                    .arg(occupant->group() ? occupant->group()->name().toHtmlEscaped() : QString());
    text += seatTr("<br/><b>Gender:</b> %1").arg(occupant->genderAsString());
    text += seatTr("<br/><b>Age:</b> %1").arg(occupant->ageAsString());
    if (!occupant->meal().trimmed().isEmpty())
        text += seatTr("<br/><b>Meal:</b> %1").arg(occupant->meal().toHtmlEscaped());
    if (!occupant->special().trimmed().isEmpty())
        text += seatTr("<br/><b>Special:</b> %1").arg(occupant->special().toHtmlEscaped());
    text += seatTr("<br/><b>RSVP:</b> %1").arg(occupant->rsvpAsString());
    text += seatTr("<br/><b>VIP:</b> %1").arg(occupant->isVip() ? yes : no);
    text += seatTr("<br/><b>Locked:</b> %1").arg(occupant->isLocked() ? yes : no);
    const QString notes = occupant->notes(false);
    if (!notes.trimmed().isEmpty())
        text += seatTr("<br/><b>Notes:</b> %1").arg(notes.toHtmlEscaped());
    const QList<MNCustomGuestField> &fields = doc->customFields();
    for (const MNCustomGuestField &field : fields) {
        // Both values go into one arg call, so a "%2" typed into a field's name is not replaced by
        // the value, as it would be in a chain of calls.
        text += seatTr("<br/><b>%1:</b> %2")
                        .arg(field.name().toHtmlEscaped(),
                             doc->customValueText(occupant, field, false).toHtmlEscaped());
    }
    return text;
}

void MNSeatGraphicsItem::showContextMenu(const QPoint &screenPos)
{
    MNShellServices *shell = shellServices();
    if (!shell)
        return;
    QMenu menu;
    addCommandAction(menu, shell, MNCommand::EditProperties);
    menu.addSeparator();
    QMenu *suggestions = menu.addMenu(seatTr("Guest suggestions"));
    // Filled each time the submenu is about to open, so suggestions are not worked out for a menu
    // that is merely glanced at. The captured pointer stays valid because exec below blocks while
    // the menu lives on the stack.
    QObject::connect(suggestions, &QMenu::aboutToShow, suggestions,
                     [shell, suggestions] { shell->showSuggestionMenu(suggestions); });
    menu.addSeparator();
    addCommandAction(menu, shell, MNCommand::GuestPropertyMenu);
    addCommandAction(menu, shell, MNCommand::TablePropertyMenu);
    addProximityMenu(menu, shell);
    for (MNCommand command :
         { MNCommand::EditInsertSeat, MNCommand::EditShuffleSeats, MNCommand::EditUnassignSeat })
        addCommandAction(menu, shell, command);
    menu.addSeparator();
    addCommandAction(menu, shell, MNCommand::EditDelete);
    menu.addSeparator();
    addCommandAction(menu, shell, MNCommand::ShowSelectedInMenu);
    showShortcutsInContextMenus(&menu);
    menu.exec(screenPos);
}
