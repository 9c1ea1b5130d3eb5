/*
 * Draws a text object on the floor plan, centred on the item's origin, and answers for its
 * tooltip, menu, editing and search. Font, colour and wording are read from m_text at each call,
 * so nothing is cached here except the z value, taken once at construction. The methods that read
 * m_text allow for it being null.
 */
#include "mntextgraphicsitem.h"

#include "mnfloorplanobjectmenu.h"
#include "mnfloorplanobjects.h"
#include "mngraphicsscene.h"
#include "mnshellservices.h"
#include "mntexthelpers.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextDocument>

MNTextGraphicsItem::MNTextGraphicsItem(MNGraphicsScene *scene, MNDocument *document, MNText *text)
    : MNGraphicsItem(nullptr, scene, document, true, true), m_text(text)
{
    if (m_text)
        setZValue(m_text->z());
}

MNTextGraphicsItem::~MNTextGraphicsItem() = default;

QRectF MNTextGraphicsItem::objectRect() const
{
    if (!m_text)
        return QRectF();
    const QFontMetrics metrics(m_text->font());
    // The 14 leaves 7 on each side: a name 86 wide in a font 16 high gives a box of 100 by 30
    // starting at (-50, -15).
    const double w = metrics.horizontalAdvance(m_text->name()) + 14;
    const double h = metrics.height() + 14;
    return QRectF(-w / 2.0, -h / 2.0, w, h);
}

void MNTextGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!m_text)
        return;
    painter->save();
    if (isSelected()) {
        MNGraphicsScene *own = graphicsScene();
        // Text takes its colour from the pen, so a selected name appears in the scene's selection
        // colour, or red without a scene.
        painter->setPen(QPen(QBrush(own ? own->selectedColour() : QColor(Qt::red)), 7.0,
                             Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    } else {
        painter->setPen(m_text->colour());
    }
    painter->setFont(lettersKeptApart(pixelSizedFont(m_text->font())));
    painter->drawText(objectRect(), Qt::AlignCenter, m_text->name());
    paintSelection(painter);
    painter->restore();
}

QString MNTextGraphicsItem::toolTipText(int nameOrder) const
{
    Q_UNUSED(nameOrder)
    if (!m_text)
        return QString();
    // The tip shows plain text as it is and takes what looks like markup as
    // markup: such a text goes as markup that shows it as typed.
    const QString text = m_text->name();
    if (!Qt::mightBeRichText(text))
        return text;
    // Escaping makes tags in a name show as typed, and the pre style keeps its runs of spaces,
    // which rich text would otherwise collapse.
    return QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(text.toHtmlEscaped());
}

void MNTextGraphicsItem::showContextMenu(const QPoint &screenPos)
{
    showFloorPlanObjectMenu(screenPos, true);
}

bool MNTextGraphicsItem::isEditable() const
{
    const MNShellServices *shell = shellServices();
    return shell && shell->hasFloorPlanObjectDialogs();
}

void MNTextGraphicsItem::edit()
{
    if (MNShellServices *shell = shellServices(); shell && m_text)
        shell->editText(m_text);
}

MNGraphicalObject *MNTextGraphicsItem::graphicalObject() const
{
    return m_text;
}

bool MNTextGraphicsItem::matchesText(const QString &text) const
{
    // An empty search text matches whenever there is a text object, as every string contains the
    // empty one.
    return m_text && m_text->name().contains(text, Qt::CaseInsensitive);
}
