/*
 * Draws a floor-plan shape as an ellipse or a rectangle centred on the item's origin and answers
 * what the item framework asks about it: size, tool tip, editing, search and snapping. The item
 * keeps no copy of the shape's data. Painting, the tool tip and the snap points read the shape
 * afresh on each call, and a null shape gives empty answers. The painted text depends on
 * textLayout(), which picks a turn and a layout rectangle from the proportions, the text's width
 * and the shape's angle.
 */
#include "mnshapegraphicsitem.h"

#include "mndocument.h"
#include "mnfloorplanobjectmenu.h"
#include "mnfloorplanobjects.h"
#include "mngraphicsscene.h"
#include "mnshellservices.h"
#include "mnsystem.h"
#include "mntexthelpers.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

#include <cmath>

namespace {

// A free function has no translation context of its own, so the class name is given as a literal.
// Changing it would detach the strings from their translations.
QString shapeTr(const char *text)
{
    return QCoreApplication::translate("MNShapeGraphicsItem", text);
}

bool isRound(int kind)
{
    return kind == MNShape::Circle || kind == MNShape::Ellipse;
}

} // namespace

MNShapeGraphicsItem::MNShapeGraphicsItem(MNGraphicsScene *scene, MNDocument *document,
                                         MNShape *shape)
    : MNGraphicsItem(nullptr, scene, document, true, true), m_shape(shape)
{
    if (m_shape)
        setZValue(m_shape->z());
}

MNShapeGraphicsItem::~MNShapeGraphicsItem() = default;

// The shape stores metres and the scene works in plan units. The rectangle is centred on the
// origin, which textLayout() and the rotation in paint() rely on.
QRectF MNShapeGraphicsItem::objectRect() const
{
    if (!m_shape)
        return QRectF();
    const double w = convertLength(m_shape->sizeAcross(), MNUnitMetres, MNUnitPlan);
    const double h = convertLength(m_shape->sizeDown(), MNUnitMetres, MNUnitPlan);
    return QRectF(-w / 2.0, -h / 2.0, w, h);
}

void MNShapeGraphicsItem::textLayout(const QRectF &rect, double advance, int angle, double &turn,
                                     QRectF &textRect)
{
    const double w = rect.width();
    const double h = rect.height();
    turn = -angle;
    textRect = rect;
    // Nearly square shapes, whose longer side is less than 1.5 times the shorter, keep the text
    // level on the page: 100 by 70 gives 30 / 170 = 0.18. The test on w + h comes first to avoid
    // dividing by zero.
    if (w + h <= 0.0 || std::fabs(w - h) / (w + h) < 0.2)
        return;
    if (h > w) {
        if (advance > w) {
            // Along the long side of a tall shape.
            turn = 90.0;
            // In the coordinates turned by 90 degrees the sides change places, so x and y are
            // swapped along with width and height.
            textRect = QRectF(rect.y(), rect.x(), h, w);
        }
    } else if (advance > h) {
        turn = 0.0;
    }
    // Upside-down text is turned round, with the same range as table names.
    const int total = normalizedAngle(int(std::lround(turn)) + angle);
    // A wide shape at 180 degrees with a long text has turn 0 and total 180, so the text gets
    // another half turn and reads upright again. A turn of -angle gives total 0 and stays as it
    // is.
    if (total >= 91 && total <= 270)
        turn += 180.0;
}

void MNShapeGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!m_shape)
        return;
    const QRectF rect = objectRect();
    painter->save();
    MNGradient fill = m_shape->insideGradient();
    // The painter is already turned with the item, so turning the gradient back keeps its
    // direction on the page.
    fill.rotateDirection(-m_shape->angle());
    setFillBrush(painter, fill, rect);
    MNGraphicsScene *own = graphicsScene();
    const QColor selection = own ? own->selectedColour() : QColor(Qt::red);
    const QPen selectionPen(QBrush(selection), 7.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    if (isSelected())
        painter->setPen(selectionPen);
    else
        painter->setPen(QPen(QBrush(m_shape->outsideColour()), 3.0, Qt::SolidLine, Qt::SquareCap,
                             Qt::BevelJoin));
    if (isRound(m_shape->shape()))
        painter->drawEllipse(rect);
    else
        painter->drawRect(rect);

    const QString text = m_shape->name();
    if (!text.isEmpty()) {
        // When selected, the selection pen stays set and the text takes the selection colour too.
        if (!isSelected())
            painter->setPen(m_shape->fontColour());
        double turn = 0.0;
        QRectF textRect;
        textLayout(rect, QFontMetricsF(m_shape->font()).horizontalAdvance(text), m_shape->angle(),
                   turn, textRect);
        // The rotation is about the origin, which is also the centre of the rectangle.
        if (turn != 0.0)
            painter->rotate(turn);
        painter->setFont(lettersKeptApart(pixelSizedFont(m_shape->font())));
        painter->drawText(textRect, Qt::AlignCenter | Qt::TextWordWrap, text);
    }
    painter->restore();
}

QString MNShapeGraphicsItem::toolTipText(int nameOrder) const
{
    Q_UNUSED(nameOrder)
    MNDocument *doc = document();
    if (!m_shape || !doc)
        return QString();
    const QLocale locale;
    const int unit = doc->units();
    QString text = shapeTr("<b>Name:</b> %1").arg(m_shape->name().toHtmlEscaped());
    text += shapeTr("<br/><b>Size:</b> %1")
                    .arg(locale.toString(convertLength(m_shape->sizeAcross(), MNUnitMetres, unit),
                                         'f', 2));
    const int kind = m_shape->shape();
    // Circles and squares are described by one measure. QString::arg() fills the lowest-numbered
    // marker present, so a lone %2 works here.
    if (kind == MNShape::Ellipse || kind == MNShape::Rectangle)
        text += shapeTr(" x %2").arg(
                locale.toString(convertLength(m_shape->sizeDown(), MNUnitMetres, unit), 'f', 2));
    text += shapeTr(" %1").arg(MNDocument::lengthUnitName(unit, false));
    const QString notes = m_shape->notes(false);
    if (!notes.trimmed().isEmpty())
        text += shapeTr("<br/><b>Notes:</b> %1").arg(notes.toHtmlEscaped());
    return text;
}

void MNShapeGraphicsItem::showContextMenu(const QPoint &screenPos)
{
    showFloorPlanObjectMenu(screenPos, true);
}

bool MNShapeGraphicsItem::isEditable() const
{
    const MNShellServices *shell = shellServices();
    return shell && shell->hasFloorPlanObjectDialogs();
}

void MNShapeGraphicsItem::edit()
{
    if (MNShellServices *shell = shellServices(); shell && m_shape)
        shell->editShape(m_shape);
}

MNGraphicalObject *MNShapeGraphicsItem::graphicalObject() const
{
    return m_shape;
}

bool MNShapeGraphicsItem::matchesText(const QString &text) const
{
    return m_shape && m_shape->name().contains(text, Qt::CaseInsensitive);
}

QList<QPointF> MNShapeGraphicsItem::snapPoints() const
{
    // The corners of the rectangle lie off a round outline, so the four points where the outline
    // touches the rectangle are offered instead.
    if (!m_shape || !isRound(m_shape->shape()))
        return MNGraphicsItem::snapPoints();
    const QRectF r = boundingRect();
    const QPointF c = r.center();
    return { QPointF(r.left(), c.y()), QPointF(r.right(), c.y()), QPointF(c.x(), r.top()),
             QPointF(c.x(), r.bottom()) };
}
