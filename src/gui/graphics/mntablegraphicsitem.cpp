/*
 * Draws a table with its name, counts, VIP star and place markers, and manages the seat items and
 * spacing area that belong to it. updateShape() caches the rectangle, outline, hit shape and label
 * boxes from MNTableGeometry, and painting and hit testing use these caches, so it has to run
 * again after the table's form changes. addToScene() builds the seats, and rebuildSeats() replaces
 * them and refreshes the cached shape first. paint() draws the body, then the markers, then one
 * label per box, where paintLabel() combines star, name and count.
 */
#include "mntablegraphicsitem.h"

#include "mncontextmenus.h"
#include "mndocument.h"
#include "mnfiles.h"
#include "mngraphicsscene.h"
#include "mngraphicstexts.h"
#include "mnguest.h"
#include "mnseatgraphicsitem.h"
#include "mnshellservices.h"
#include "mnspacinggraphicsitem.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mntexthelpers.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLocale>
#include <QMap>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("MNTableGraphicsItem", text);
}

// Whether a name in that colour may be lost on the fill: a picture varies
// under the letters, a gradient may reach the name's own colour, and a plain
// colour may be too close to it.
bool tableNameNeedsBacking(const MNGradient &fill, const QColor &text)
{
    // The same measure of "too close" as the table's counts use.
    const auto tooClose = [&text](const QColor &colour) {
        // Both brightness and saturation must be near for a colour to count as too close, while
        // hue is ignored. Pure red on pure blue differs by 0 in both and gets a backing, whereas
        // black on a mid grey of value 128 does not.
        return std::abs(text.value() - colour.value()) < 60
                && std::abs(text.saturation() - colour.saturation()) < 90;
    };
    switch (fill.kind()) {
    case MNGradient::Texture:
        return true;
    case MNGradient::Gradient:
        // One close end is enough, since part of the name may lie over that end.
        return tooClose(fill.colour1()) || tooClose(fill.colour2());
    default:
        return tooClose(fill.averageColour());
    }
}

// What each table display mode shows: the name, and which count in which
// colour.
enum class Count { None, Seats, Occupied, Free, Arrived, NotArrived };

struct TableDisplayMode
{
    bool showsName;
    Count count;
    Qt::GlobalColor colour;
};

// Modes 1 to 3 show the name with a count and 4 to 6 the same counts alone. 8 and 9 pair with 10
// and 11 in the same way, 7 shows neither, and an unknown mode falls back to the name only.
TableDisplayMode tableDisplayMode(int mode)
{
    switch (mode) {
    case 1:
        return { true, Count::Seats, Qt::black };
    case 2:
        return { true, Count::Occupied, Qt::blue };
    case 3:
        return { true, Count::Free, Qt::red };
    case 4:
        return { false, Count::Seats, Qt::black };
    case 5:
        return { false, Count::Occupied, Qt::blue };
    case 6:
        return { false, Count::Free, Qt::red };
    case 7:
        return { false, Count::None, Qt::black };
    case 8:
        return { true, Count::Arrived, Qt::darkMagenta };
    case 9:
        return { true, Count::NotArrived, Qt::magenta };
    case 10:
        return { false, Count::Arrived, Qt::darkMagenta };
    case 11:
        return { false, Count::NotArrived, Qt::magenta };
    default:
        return { true, Count::None, Qt::black };
    }
}

// A turn of angle degrees about a point, on top of base.
QTransform turnedAbout(const QTransform &base, const QPointF &centre, double angle)
{
    QTransform transform = base;
    // Qt applies the last call to a point first: the centre moves to the origin, the turn happens
    // there, and the point moves back. The centre itself therefore stays where base puts it.
    transform.translate(centre.x(), centre.y());
    transform.rotate(angle);
    transform.translate(-centre.x(), -centre.y());
    return transform;
}

} // namespace

// Only the table's own shape is prepared here. Seats and spacing wait for addToScene().
MNTableGraphicsItem::MNTableGraphicsItem(MNGraphicsScene *scene, MNDocument *document,
                                         MNTable *table, bool movable)
    : MNGraphicsItem(nullptr, scene, document, movable, true), m_table(table)
{
    if (table)
        setZValue(table->z());
    updateShape();
}

MNTableGraphicsItem::~MNTableGraphicsItem()
{
    m_table = nullptr;
    // Forgets the seat items without deleting them here; deleteSeatItems() is the one that
    // deletes.
    m_seats.clear();
}

double MNTableGraphicsItem::chairMetres() const
{
    return document() ? document()->chairSize(MNUnitMetres) : 0.0;
}

// Call this after a change to the table's form or to the chair size. Without a table the caches
// are emptied, so nothing of an earlier shape can still be hit or painted.
void MNTableGraphicsItem::updateShape()
{
    prepareGeometryChange();
    if (!m_table) {
        m_rect = QRectF();
        m_outline = QPainterPath();
        m_hitShape = QPainterPath();
        m_labelBoxes.clear();
        return;
    }
    const MNTableGeometry geometry(*m_table, chairMetres());
    m_rect = geometry.objectRect();
    m_outline = geometry.outline();
    // The new rectangle is stored before boundingRect() is asked for the hit shape; keep this
    // order.
    m_hitShape = geometry.hitShape(boundingRect());
    m_labelBoxes = geometry.labelBoxes();
}

void MNTableGraphicsItem::addToScene()
{
    MNGraphicsItem::addToScene();
    rebuildSeats();
    // rebuildSeats() ends with the same call, but returns early when there is no table.
    updateSpacingItems();
}

// Deletes the present seat items and creates new ones, so pointers obtained earlier from
// seatItem() are no longer valid afterwards.
void MNTableGraphicsItem::rebuildSeats()
{
    if (!m_table)
        return;
    deleteSeatItems();
    updateShape();
    MNGraphicsScene *scene = graphicsScene() ? graphicsScene() : ownerScene();
    const int mode = scene ? int(scene->seatDisplay()) : 0;
    const QList<MNSeatPlace> places = MNTableGeometry(*m_table, chairMetres()).seatPlaces(mode);
    // Neither list may be overrun: 8 places for 10 seats give 8 items. Seats are added in index
    // order, which lets seatItem() use the seat index as the list position.
    const int count = qMin(int(places.size()), m_table->seatCount());
    m_seats.reserve(count);
    for (int i = 0; i < count; ++i)
        addSeatItem(places.at(i).position.x(), places.at(i).position.y(), i, places.at(i).angle);
    updateSpacingItems();
}

void MNTableGraphicsItem::addSeatItem(double x, double y, int seatIndex, int angle)
{
    auto *seat = new MNSeatGraphicsItem(ownerScene(), this, document(), m_table, seatIndex, angle);
    seat->addToScene();
    seat->setPos(x, y);
    // The anchor is the same point expressed in the seat's own coordinates, so it can be mapped
    // only after setPos(). Seat spacing is centred on it.
    seat->setAnchor(seat->mapFromParent(QPointF(x, y)));
    m_seats.append(seat);
}

void MNTableGraphicsItem::deleteSeatItems()
{
    // The list is emptied before the first deletion, so code that runs while the seats go and
    // looks at m_seats finds no half-deleted entries.
    const QList<MNSeatGraphicsItem *> seats = m_seats;
    m_seats.clear();
    qDeleteAll(seats);
}

MNSeatGraphicsItem *MNTableGraphicsItem::seatItem(int seatIndex) const
{
    // An index outside the list, negative ones included, gives a null pointer.
    return m_seats.value(seatIndex, nullptr);
}

// Creates or deletes the table's spacing area to match the scene's setting, and has each seat do
// the same check. When the area already matches, nothing happens to it, so repeated calls are
// harmless.
void MNTableGraphicsItem::updateSpacingItems()
{
    MNGraphicsScene *scene = graphicsScene() ? graphicsScene() : ownerScene();
    const bool spaced = scene && scene->tableSpacing() == MNShowSpacing::Tables;
    if (spaced && !m_spacing) {
        m_spacing = new MNSpacingGraphicsItem(this, nullptr);
    } else if (!spaced && m_spacing) {
        delete m_spacing;
        m_spacing = nullptr;
    }
    for (MNSeatGraphicsItem *seat : std::as_const(m_seats))
        seat->updateSpacingItem();
}

// For changed shared distances or colours: the existing areas are recomputed, but none is created
// or removed.
void MNTableGraphicsItem::refreshSpacingItems()
{
    if (m_spacing) {
        m_spacing->updateGeometry();
        // A new colour leaves the geometry as it was, so the repaint has to be requested
        // separately.
        m_spacing->update();
    }
    for (MNSeatGraphicsItem *seat : std::as_const(m_seats))
        seat->updateSpacingGeometry();
}

QPainterPath MNTableGraphicsItem::shape() const
{
    return m_hitShape;
}

QVariant MNTableGraphicsItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // The base class sees the change first and its result is what Qt receives; the seats are only
    // asked to repaint.
    const QVariant result = MNGraphicsItem::itemChange(change, value);
    // Seats show their table's selection.
    if (change == ItemSelectedHasChanged) {
        for (MNSeatGraphicsItem *seat : std::as_const(m_seats))
            seat->update();
    }
    return result;
}

// Painting

void MNTableGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
                                QWidget *widget)
{
    Q_UNUSED(option)
    Q_UNUSED(widget)
    MNGraphicsScene *scene = graphicsScene();
    // paintLabel() and paintCount() use the scene without checking it, so this test has to stay
    // ahead of them.
    if (!m_table || !scene)
        return;
    painter->save();
    MNGradient fill = m_table->gradient().isValid() ? m_table->gradient() : scene->tablesColour();
    // A gradient keeps its direction on the page.
    fill.rotateDirection(-m_table->angle());
    setFillBrush(painter, fill, m_rect);
    const QPen selectionPen(QBrush(scene->selectedColour()), 7.0, Qt::SolidLine, Qt::SquareCap,
                            Qt::BevelJoin);
    if (isSelected())
        painter->setPen(selectionPen);
    else
        painter->setPen(QPen(QBrush(scene->tablesEdgeColour()), 3.0, Qt::SolidLine, Qt::SquareCap,
                             Qt::BevelJoin));
    painter->drawPath(m_outline);

    // Drawn before the labels, so a name or count that overlaps a marker stays on top.
    if (scene->showPlaceSettings() != 0)
        paintPlaceMarkers(painter, scene->showPlaceSettings());

    const QPen labelPen = isSelected() ? selectionPen : QPen(scene->tableTextColour());
    const QList<MNSection> sections = m_table->sections();
    for (const MNTableLabelBox &box : std::as_const(m_labelBoxes)) {
        // Set again for each box, because paintCount() leaves its own pen behind.
        painter->setPen(labelPen);
        // A section number outside the list, such as -1, stands for the whole table, which then
        // supplies the name and the VIP mark.
        if (box.section >= 0 && box.section < sections.size()) {
            const MNSection &section = sections.at(box.section);
            paintLabel(painter, box.rect, section.name(), section.isVipTable(), box.section);
        } else {
            paintLabel(painter, box.rect, m_table->name(), m_table->isVipTable(-1), -1);
        }
    }
    painter->restore();
}

// Picks the turn of the name first, then draws star, name and count in that order, each turned
// about the middle of the box. The star and the count are level on the page, while the name may
// follow the table.
void MNTableGraphicsItem::paintLabel(QPainter *painter, const QRectF &rect, const QString &text,
                                     bool vip, int section)
{
    MNGraphicsScene *scene = graphicsScene();
    const double w = rect.width();
    const double h = rect.height();
    const double tw = QFontMetricsF(scene->tableFont()).horizontalAdvance(text);
    const int a = normalizedAngle(m_table->angle());
    const int shape = m_table->shape();

    double t = 0.0;
    QRectF layout = rect;
    if (shape == MNTable::HalfSerpentine) {
        // The name runs along the diagonal of the curve. At a table angle of 200, -45 would give
        // 155 on the page, upside down, while 135 gives 335, which reads normally.
        t = (a > 135 && a <= 315) ? 135.0 : -45.0;
    } else if (shape == MNTable::Circular) {
        t = -a;
    } else if ((w + h > 0.0 && std::fabs(w - h) / (w + h) < 0.2) || (w > tw && h > tw)) {
        t = -a;
    } else {
        if (h > w && tw > w) {
            // Along a tall narrow table.
            t = 90.0;
            // The sides are swapped for the turned coordinates, and the layout is centred on the
            // same point as the turn, so the name stays inside the box.
            layout = QRectF(0.0, 0.0, h, w);
            layout.moveCenter(rect.center());
        }
        const int total = normalizedAngle(a + int(t));
        // A tall table at 180 degrees has t = 90 and a total of 270, so the name gets another half
        // turn and reads as it does at angle 0.
        if (total >= 91 && total <= 270)
            t += 180.0;
    }
    const QTransform base = painter->transform();
    const QTransform alongText = turnedAbout(base, rect.center(), t);
    const QTransform upright = turnedAbout(base, rect.center(), -a);

    if (scene->showVip() && vip) {
        painter->setTransform(upright);
        const QPixmap star = cachedPixmap(QStringLiteral(":/pngs/star_64.png"));
        QRectF square(0.0, 0.0, 96.0, 96.0);
        square.moveCenter(rect.center());
        painter->drawPixmap(square, star, QRectF(star.rect()));
    }
    const TableDisplayMode mode = tableDisplayMode(scene->tableDisplay());
    if (mode.showsName && !text.isEmpty()) {
        painter->setTransform(alongText);
        // Device pixels per plan unit. The determinant is the area factor and a rotation leaves it
        // alone: at half size it is 0.25, and the root gives 0.5.
        const double scale = std::sqrt(std::fabs(alongText.determinant()));
        // Fitting a font measures the text several times, so the result is kept for each section,
        // with -1 for the whole table. Whatever labelFont() depends on must be part of the
        // comparison, or a stale size would be painted.
        LabelFont &known = m_labelFonts[section];
        if (known.scale != scale || known.box != layout.size() || known.text != text
            || known.tableFont != scene->tableFont()
            || known.applicationFont != QApplication::font()) {
            known = { scene->tableFont(), QApplication::font(), text, layout.size(), scale,
                      labelFont(lettersKeptApart(scene->tableFont()), text, layout.size(),
                                scale) };
        }
        painter->setFont(known.font);
        const int flags = Qt::AlignCenter | Qt::TextWordWrap;
        const QPen pen = painter->pen();
        const MNGradient fill =
                m_table->gradient().isValid() ? m_table->gradient() : scene->tablesColour();
        if (tableNameNeedsBacking(fill, pen.color())) {
            // A rim of the opposite lightness round every letter, at least a
            // pixel on screen.
            const QColor rim =
                    pen.color().lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black);
            // A 48 pixel font gives a rim of 3 units. At a scale of 0.1 that would be a third of a
            // pixel, so 1 / 0.1 = 10 units are used instead. The lower bound of 1e-6 avoids a
            // division by zero.
            const double d = std::max(1.0 / std::max(scale, 1e-6), known.font.pixelSize() / 16.0);
            painter->setPen(rim);
            // The name is drawn at the eight neighbouring offsets in the rim colour, and once more
            // in its own colour on top.
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
                    if (dx != 0 || dy != 0)
                        painter->drawText(layout.translated(dx * d, dy * d), flags, text);
                }
            }
            painter->setPen(pen);
        }
        painter->drawText(layout, flags, text);
    }
    MNDocument *doc = document();
    int count = 0;
    // Without a document the count stays 0 and is not shown, even for the plain number of seats.
    if (doc) {
        switch (mode.count) {
        case Count::Seats:
            count = m_table->seatCount(section);
            break;
        case Count::Occupied:
            count = doc->occupiedSeatCount(m_table, section);
            break;
        case Count::Free:
            count = doc->freeSeatCount(m_table, section);
            break;
        case Count::Arrived:
            count = doc->arrivedGuestCount(m_table, section);
            break;
        case Count::NotArrived:
            count = doc->notArrivedGuestCount(m_table, section);
            break;
        case Count::None:
            break;
        }
    }
    if (count >= 1) {
        painter->setTransform(upright);
        // When the name is shown as well, the count lies over it and is made half transparent so
        // that the name can still be read.
        paintCount(painter, rect, count, QColor(mode.colour), mode.showsName);
    }
    // The next label computes its turns from the painter's transform, so the one found on entry
    // has to be put back.
    painter->setTransform(base);
}

void MNTableGraphicsItem::paintCount(QPainter *painter, const QRectF &rect, int number,
                                     const QColor &colour, bool halfTransparent)
{
    MNGraphicsScene *scene = graphicsScene();
    QColor pen = distinguishableColour(colour, scene->tablesColour().averageColour());
    if (halfTransparent)
        pen.setAlpha(128);
    painter->setPen(pen);
    QFont font = QApplication::font();
    // Three quarters of the shorter side: a box of 200 by 120 gives 90 pixels. The minimum of 1 is
    // there because Qt rejects a pixel size of 0.
    font.setPixelSize(qMax(1, int(std::lround(0.75 * qMin(rect.width(), rect.height())))));
    painter->setFont(font);
    painter->drawText(rect, Qt::AlignCenter, QString::number(number));
}

void MNTableGraphicsItem::paintPlaceMarkers(QPainter *painter, int mode)
{
    if (!m_table)
        return;
    const MNTableGeometry geometry(*m_table, chairMetres());
    const QList<MNPlaceMarker> markers = geometry.placeMarkers();
    for (const MNPlaceMarker &marker : markers) {
        paintPlaceMarker(painter, mode, marker.position.x(), marker.position.y(),
                         geometry.chairSize(), MNTableGeometry::plateRadius(), marker.angle,
                         marker.seat);
    }
}

// Returns the table font, enlarged if it would come out smaller on screen than the application's
// own text and the box has room. It does not go below the table font's size, even when the name
// does not fit at that size.
QFont MNTableGraphicsItem::labelFont(const QFont &tableFont, const QString &text,
                                     const QSizeF &box, double deviceScale)
{
    QFont font = pixelSizedFont(tableFont);
    const int pixels = font.pixelSize();
    if (pixels <= 0 || deviceScale <= 0.0 || text.isEmpty() || box.isEmpty())
        return font;
    // At the first zoom of a whole room the plan's table font alone can come
    // out a few pixels high: no smaller than the menus' text on screen.
    const int readable = QFontInfo(QApplication::font()).pixelSize();
    // Screen pixels converted to plan units: text of 12 pixels at a scale of 0.25 needs a font of
    // 48.
    const double wanted = readable / deviceScale;
    if (pixels >= wanted)
        return font;
    // Grown only while the longest word fits the box's width and the whole
    // name its height.
    const QFontMetricsF metrics(font);
    double widest = 0.0;
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &word : words)
        widest = std::max(widest, metrics.horizontalAdvance(word));
    const QRectF wrapped = metrics.boundingRect(QRectF(QPointF(), box),
                                                Qt::AlignCenter | Qt::TextWordWrap, text);
    double fits = std::numeric_limits<double>::max();
    // The remaining 5 percent leaves some room at the edges. With a 20 pixel font, a longest word
    // of 100 and a box 200 wide, the factor is 1.9, so a wanted 48 is cut to 38.
    if (widest > 0.0)
        fits = std::min(fits, 0.95 * box.width() / widest);
    if (wrapped.height() > 0.0)
        fits = std::min(fits, 0.95 * box.height() / wrapped.height());
    int size = int(std::ceil(wanted));
    if (fits < double(size) / pixels)
        size = int(pixels * fits);
    // A larger font can wrap into more lines than the proportional estimate allows for, so the
    // height is measured again. Each failure takes off a tenth, 38 to 34, until the name fits or
    // the table font's size is reached and the loop ends.
    while (size > pixels) {
        font.setPixelSize(size);
        const QRectF grown = QFontMetricsF(font).boundingRect(
                QRectF(QPointF(), box), Qt::AlignCenter | Qt::TextWordWrap, text);
        if (grown.height() <= box.height())
            return font;
        size = std::max(pixels, int(size * 0.9));
    }
    font.setPixelSize(pixels);
    return font;
}

// Gives the size at which a two-digit number fits a square of the given side. The font depends on
// the table font and the side alone, so the cached entries serve all tables.
QFont MNTableGraphicsItem::seatNumberFont(const QFont &tableFont, int side)
{
    using Key = QPair<QString, int>;
    static QMap<Key, QFont> cache;
    QFont font = pixelSizedFont(tableFont);
    font.setWeight(QFont::Normal);
    const Key key(font.toString(), side);
    const auto found = cache.constFind(key);
    if (found != cache.cend())
        return found.value();
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(QStringLiteral("99"));
    const double height = metrics.height();
    // With a 20 pixel font, "99" measuring 25 by 24 and a side of 50, s is 18, the width allows 36
    // and the height 37, so 36 is used. The factor of 0.9 leaves a margin round the digits.
    const double s = 0.9 * font.pixelSize();
    if (width > 0.0 && height > 0.0 && s > 0.0) {
        const int fitted = int(qMin(side * s / width, side * s / height));
        font.setPixelSize(qMax(1, fitted));
    }
    // Keeps the cache small by starting afresh when a sixth entry would be added.
    if (cache.size() >= 5)
        cache.clear();
    cache.insert(key, font);
    return font;
}

// Mode 1 draws a plate with cutlery, modes 2 to 4 the seat's name at three sizes, and other modes
// nothing.
void MNTableGraphicsItem::paintPlaceMarker(QPainter *painter, int mode, double x, double y,
                                           double chairSize, double plateRadius, double angle,
                                           int seat)
{
    MNGraphicsScene *scene = graphicsScene();
    MNDocument *doc = document();
    if (!scene || !m_table)
        return;
    // A seat without a guest, or with no document to ask, counts as empty. The return comes before
    // save(), so the painter's saved states stay balanced.
    if (scene->hideEmptySeats() && !(doc && doc->guestAtSeat(m_table, seat)))
        return;
    const double g = plateRadius;
    painter->save();
    if (mode == 1) {
        const QRect plate(int(std::lround(x - g)), int(std::lround(y - g)),
                          int(std::lround(2.0 * g)), int(std::lround(2.0 * g)));
        painter->setPen(QPen(Qt::black, 1.0));
        painter->setBrush(Qt::white);
        painter->drawEllipse(plate);
        const int inset = int(std::lround(0.33 * g));
        painter->setPen(QPen(Qt::gray, 1.0));
        painter->drawEllipse(plate.adjusted(inset, inset, -inset, -inset));
        // The round plate needs no turn. The cutlery does, so from here on the origin is the
        // plate's centre and the lines are given in fractions of its radius.
        painter->translate(x, y);
        painter->rotate(angle);
        painter->setPen(QPen(Qt::darkGray, 2.0));
        painter->drawLine(QPointF(-1.15 * g, -0.7 * g), QPointF(-1.15 * g, 0.7 * g));
        painter->drawLine(QPointF(-1.15 * g, 0.7 * g), QPointF(1.0 - 1.15 * g, 0.0));
        painter->drawLine(QPointF(1.15 * g, -0.7 * g), QPointF(1.15 * g, 0.35 * g - 1.0));
        painter->setPen(QPen(Qt::darkGray, 1.0));
        for (double prong : { 1.05 * g, 1.15 * g, 1.25 * g })
            painter->drawLine(QPointF(prong, 0.35 * g), QPointF(prong, 0.7 * g));
        painter->drawLine(QPointF(1.25 * g, 0.35 * g), QPointF(1.05 * g, 0.35 * g));
    } else if (mode >= 2 && mode <= 4) {
        const double t = mode == 2 ? 0.5 : mode == 3 ? 0.7 : 1.0;
        // Half the side of the square: a chair size of 100 in mode 3 gives 15.75.
        const double v = 0.225 * chairSize * t;
        const double a = MNTableGeometry::radians(angle);
        // Shifts the square so that one side stays on the plate's edge at any size. At angle 0 the
        // centre is y + v - g, which puts the upper side at y - g for small and large numbers
        // alike.
        const QPointF centre(x - std::sin(a) * (v - g), y + std::cos(a) * (v - g));
        const QRect square(int(std::lround(centre.x() - v)), int(std::lround(centre.y() - v)),
                           int(std::lround(2.0 * v)), int(std::lround(2.0 * v)));
        // Fitted at this square's own side, so small, medium and large
        // numbers each get their own size.
        painter->setFont(seatNumberFont(scene->tableFont(), square.width()));
        painter->setPen(scene->tableTextColour());
        if (m_table->angle() != 0) {
            // Undoes the table's turn about the square's centre, so the seat's name is level on
            // the page.
            painter->translate(centre);
            painter->rotate(-m_table->angle());
            painter->translate(-centre);
        }
        // The font is fitted to two digits, so a longer seat name may run past the square instead
        // of being cut off.
        painter->drawText(square, Qt::AlignCenter | Qt::TextDontClip, m_table->seatName(seat));
    }
    painter->restore();
}

// Questions of the item framework

QString MNTableGraphicsItem::toolTipText(int nameOrder) const
{
    Q_UNUSED(nameOrder)
    MNDocument *doc = document();
    if (!m_table || !doc)
        return QString();
    const QLocale locale;
    const int unit = doc->units();
    QString size = locale.toString(doc->tableSizeAcross(m_table, unit), 'f', 2);
    // A circular table is described by its diameter alone, so no second measure follows.
    if (m_table->shape() != MNTable::Circular)
        size += tr(" x %2").arg(locale.toString(doc->tableSizeDown(m_table, unit), 'f', 2));
    size += tr(" %1").arg(MNDocument::lengthUnitName(unit, false));

    const int seats = m_table->seatCount();
    const int occupied = doc->occupiedSeatCount(m_table);
    // The tip is rich text, so the table's name and notes are escaped; the guests' names come
    // ready as markup from displayNameMarkup().
    QString text = tr("<b>Name:</b> %1").arg(m_table->name().toHtmlEscaped());
    text += tr("<br/><b>Shape:</b> %1").arg(MNTable::shapeName(m_table->shape(), true));
    text += tr("<br/><b>Size:</b> %1").arg(size);
    text += tr("<br/><b>Seats:</b> %1").arg(seats);
    text += tr("<br/><b>Assigned seats:</b> %1").arg(occupied);
    text += tr("<br/><b>Unassigned seats:</b> %1").arg(seats - occupied);
    text += tr("<br/><b>Locked seats:</b> %1").arg(seats - doc->unlockedSeatCount(m_table));
    // A table with sections reports how many of them are VIP, since a single yes or no would not
    // describe it.
    if (m_table->hasSections())
        text += tr("<br/><b>VIP sections:</b> %1").arg(m_table->vipSections().size());
    else
        text += tr("<br/><b>VIP table:</b> %1").arg(m_table->isVipTable(-1) ? tr("Yes") : tr("No"));
    const QString notes = m_table->notes(false);
    if (!notes.trimmed().isEmpty())
        text += tr("<br/><b>Notes:</b> %1").arg(notes.toHtmlEscaped());
    if (occupied > 0) {
        QStringList names;
        const QList<MNGuest *> guests = doc->guestsAtTable(m_table, 0);
        for (const MNGuest *guest : guests)
            names << displayNameMarkup(guest->displayName());
        text += tr("<br/><b>Guests:</b> ") + names.join(QStringLiteral(", "));
    }
    return text;
}

void MNTableGraphicsItem::showContextMenu(const QPoint &screenPos)
{
    showTableContextMenu(screenPos);
}

void MNTableGraphicsItem::edit()
{
    if (!m_table)
        return;
    if (MNShellServices *shell = shellServices())
        shell->editTable(m_table);
}

MNGraphicalObject *MNTableGraphicsItem::graphicalObject() const
{
    return m_table;
}

bool MNTableGraphicsItem::matchesText(const QString &text) const
{
    return m_table && m_table->name().contains(text, Qt::CaseInsensitive);
}

QList<QPointF> MNTableGraphicsItem::snapPoints() const
{
    if (!m_table)
        return MNGraphicsItem::snapPoints();
    const QRectF r = boundingRect();
    const double cx = r.center().x();
    const double cy = r.center().y();
    const double w = r.width();
    const double h = r.height();
    switch (m_table->shape()) {
    case MNTable::Circular:
    case MNTable::Oval:
        return { QPointF(cx - w / 2.0, cy), QPointF(cx + w / 2.0, cy), QPointF(cx, cy - h / 2.0),
                 QPointF(cx, cy + h / 2.0) };
    case MNTable::SemiCircular:
    case MNTable::Serpentine:
        // The two ends of the flat side and the top of the curve.
        return { QPointF(cx - w / 2.0, cy + h / 2.0), QPointF(cx + w / 2.0, cy + h / 2.0),
                 QPointF(cx, cy - h / 2.0) };
    case MNTable::HalfSerpentine: {
        const double k = w / 2.0;
        const double d = document() ? document()->tableSizeDown(m_table, MNUnitPlan) : 0.0;
        // The corners of the two straight ends, d being the table's depth, and the middle of the
        // outer arc. That arc has its centre at (cx + k, cy + k) and a radius of 2k, so its 45
        // degree point lies 1.414k back along each axis, at -0.414k from the middle.
        return { QPointF(cx + k, cy - k), QPointF(cx + k, cy - k + d), QPointF(cx - k + d, cy + k),
                 QPointF(cx - k, cy + k), QPointF(cx - 0.414 * k, cy - 0.414 * k) };
    }
    default:
        // Old head tables offer no snap points at all; the remaining shapes use those of the base
        // class.
        if (m_table->shape() >= MNTable::OldHead && m_table->shape() <= MNTable::OldHeadLast)
            return {};
        return MNGraphicsItem::snapPoints();
    }
}
