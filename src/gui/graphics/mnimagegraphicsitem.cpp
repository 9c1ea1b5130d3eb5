/*
 * Shows a floor plan image as a scene item: its size, painting, tooltip, menu and editing all work
 * on the plan's image object, which the item only points to. objectRect() turns the stored metres
 * into plan units, and paint() fills that rectangle with the picture. Editing goes through the
 * shell services, so the item opens no dialog of its own.
 */
#include "mnimagegraphicsitem.h"

#include "mndocument.h"
#include "mnfloorplanobjectmenu.h"
#include "mnfloorplanobjects.h"
#include "mngraphicsscene.h"
#include "mnpixmap.h"
#include "mnshellservices.h"
#include "mnsystem.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPainter>

namespace {

QString imageTr(const char *text)
{
    return QCoreApplication::translate("MNImageGraphicsItem", text);
}

} // namespace

// The stacking order is copied from the image here and not read again by this class, so a later
// change of it has to be set on the item as well.
MNImageGraphicsItem::MNImageGraphicsItem(MNGraphicsScene *scene, MNDocument *document,
                                         MNFloorPlanImage *image)
    : MNGraphicsItem(nullptr, scene, document, true, true), m_image(image)
{
    if (m_image)
        setZValue(m_image->z());
}

MNImageGraphicsItem::~MNImageGraphicsItem() = default;

// The rectangle is centred on the item's origin, so its position and any turn refer to the
// picture's middle. If the sizes convert to w = 300 and h = 200, the result is (-150, -100, 300,
// 200).
QRectF MNImageGraphicsItem::objectRect() const
{
    if (!m_image)
        return QRectF();
    const double w = convertLength(m_image->sizeAcross(), MNUnitMetres, MNUnitPlan);
    const double h = convertLength(m_image->sizeDown(), MNUnitMetres, MNUnitPlan);
    return QRectF(-w / 2.0, -h / 2.0, w, h);
}

// The whole picture is stretched into the rectangle, without keeping its own proportions. The
// selection frame is drawn even when there is no picture, so an empty image can still be seen once
// selected. Half of the 7 unit pen falls outside objectRect().
void MNImageGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!m_image)
        return;
    const QRectF rect = objectRect();
    painter->save();
    const MNPixmap *picture = m_image->pixmap();
    if (picture && !picture->isNull())
        painter->drawPixmap(rect, *picture, QRectF(picture->rect()));
    if (isSelected()) {
        MNGraphicsScene *own = graphicsScene();
        painter->setPen(QPen(QBrush(own ? own->selectedColour() : QColor(Qt::red)), 7.0,
                             Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(rect);
    }
    painter->restore();
}

// The text is rich text, so name, format and notes are escaped before they go in; otherwise a "<"
// in a name would be read as markup. Sizes are converted from metres to the document's unit and
// shown with two decimals.
QString MNImageGraphicsItem::toolTipText(int nameOrder) const
{
    Q_UNUSED(nameOrder)
    MNDocument *doc = document();
    if (!m_image || !doc)
        return QString();
    const QLocale locale;
    const int unit = doc->units();
    QString text = imageTr("<b>Name:</b> %1").arg(m_image->name().toHtmlEscaped());
    text += imageTr("<br/><b>Size:</b> %1")
                    .arg(locale.toString(convertLength(m_image->sizeAcross(), MNUnitMetres, unit),
                                         'f', 2));
    // arg() replaces the lowest numbered marker present, so %2 takes this single argument.
    text += imageTr(" x %2").arg(
            locale.toString(convertLength(m_image->sizeDown(), MNUnitMetres, unit), 'f', 2));
    text += imageTr(" %1").arg(MNDocument::lengthUnitName(unit, false));
    if (const MNPixmap *picture = m_image->pixmap()) {
        text += imageTr("<br/><b>Image size:</b> %1 x %2 pixels")
                        .arg(picture->width())
                        .arg(picture->height());
        text += imageTr("<br/><b>Format:</b> %1").arg(picture->format().toHtmlEscaped());
    }
    const QString notes = m_image->notes(false);
    if (!notes.trimmed().isEmpty())
        text += imageTr("<br/><b>Notes:</b> %1").arg(notes.toHtmlEscaped());
    return text;
}

void MNImageGraphicsItem::showContextMenu(const QPoint &screenPos)
{
    showFloorPlanObjectMenu(screenPos, true);
}

bool MNImageGraphicsItem::isEditable() const
{
    const MNShellServices *shell = shellServices();
    return shell && shell->hasFloorPlanObjectDialogs();
}

void MNImageGraphicsItem::edit()
{
    if (MNShellServices *shell = shellServices(); shell && m_image)
        shell->editImage(m_image);
}

MNGraphicalObject *MNImageGraphicsItem::graphicalObject() const
{
    return m_image;
}

// A text search never selects a picture, not even by its name.
bool MNImageGraphicsItem::matchesText(const QString &) const
{
    return false;
}
