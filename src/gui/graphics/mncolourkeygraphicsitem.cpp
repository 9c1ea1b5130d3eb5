/*
 * Collects the legend's title and rows in setContents and derives both size and drawing from them:
 * objectRect measures the texts, and paint lays them out with the same spacing inside that
 * rectangle. The rectangle is centred on the item's origin, so longer contents grow it to both
 * sides. Releasing the mouse records the move as an undo step and stores the new position.
 */
#include "mncolourkeygraphicsitem.h"
#include "mnbusylock.h"

#include "mndocument.h"
#include "mnfloorplanobjects.h"
#include "mngraphicsscene.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnshellservices.h"
#include "mntexthelpers.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QSet>

namespace {

const int MaximumRows = 50;

QString colourKeyTr(const char *text)
{
    return QCoreApplication::translate("MNColourKeyGraphicsItem", text);
}

} // namespace

MNColourKeyGraphicsItem::MNColourKeyGraphicsItem(MNGraphicsScene *scene, MNDocument *document,
                                                 MNColourKey *colourKey, bool movable)
    : MNGraphicsItem(nullptr, scene, document, movable, movable), m_colourKey(colourKey)
{
    if (colourKey)
        setZValue(colourKey->z());
}

void MNColourKeyGraphicsItem::setContents(const QString &property, const QList<MNGuest *> &guests)
{
    // Has to come before title and rows change, since objectRect depends on both and the scene
    // must still know the old bounds.
    prepareGeometryChange();
    m_rows.clear();
    m_title = property;
    MNDocument *doc = document();
    if (property.isEmpty() || !doc)
        return;
    // The values and colours read below come from the document's visualization colours, so these
    // are brought up to date first.
    doc->updateVisualizationColours(false);
    const MNVisualizationColours &colours = doc->visualizationColours();
    const QStringList values = colours.values(property);
    const MNGuestProperty guestProperty = doc->guestPropertyByName(property);

    // What the guests have, gathered once: a value is listed when it equals
    // a guest's text exactly, or one of the guest's tags.
    QSet<QString> present;
    for (const MNGuest *guest : guests) {
        const QString text = doc->guestPropertyText(guest, guestProperty, false);
        if (guestProperty.type() == MNGuestProperty::Tags) {
            // A text of "vegan, child" counts as the two values vegan and child; the trim drops
            // the space after the comma.
            const QStringList tags = text.split(QLatin1Char(','));
            for (const QString &tag : tags)
                present.insert(tag.trimmed());
        } else {
            present.insert(text);
        }
    }
    // Rows follow the order of the colour values, not of the guests. An empty text among the
    // guests' values gets no row.
    for (const QString &value : values) {
        if (value.isEmpty() || !present.contains(value))
            continue;
        const MNColourPair pair = colours.knownColours(property, value);
        m_rows.append({ value, pair.colour1, pair.colour2 });
    }
    if (m_rows.size() > MaximumRows) {
        m_rows.clear();
        // Invalid colours make paint draw the text alone, without a circle.
        m_rows.append({ colourKeyTr("Too many values"), QColor(), QColor() });
    } else if (m_rows.isEmpty()) {
        m_rows.append({ colourKeyTr("No values"), QColor(), QColor() });
    }
}

QFont MNColourKeyGraphicsItem::keyFont() const
{
    // An item that is not in a scene yet can still be measured with the font of its owner scene.
    MNGraphicsScene *scene = graphicsScene() ? graphicsScene() : ownerScene();
    return scene ? scene->seatFont() : QFont();
}

QRectF MNColourKeyGraphicsItem::objectRect() const
{
    const QFontMetrics metrics(keyFont());
    const int h = metrics.height();
    const int a = int(h * 0.5);
    int w = metrics.boundingRect(m_title).width() + 2 * a;
    // A row needs the circle of width h, the text, and a gap on the left, between them and on the
    // right: with h 20 that is 50 plus the text.
    for (const Row &row : m_rows)
        w = qMax(w, h + 3 * a + metrics.boundingRect(row.text).width());
    const int n = int(m_rows.size());
    // Title and rows are n + 1 lines with n + 2 gaps: three rows at h 20 and a 10 give 80 + 50 =
    // 130.
    const int height = h * (n + 1) + a * (n + 2);
    return QRectF(-w / 2.0, -height / 2.0, w, height);
}

void MNColourKeyGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
                                    QWidget *widget)
{
    Q_UNUSED(option)
    Q_UNUSED(widget)
    MNGraphicsScene *scene = graphicsScene();
    const QRectF r = objectRect();
    painter->save();
    if (isSelected() && scene) {
        painter->setPen(QPen(QBrush(scene->selectedColour()), 7.0, Qt::SolidLine, Qt::SquareCap,
                             Qt::BevelJoin));
    } else {
        painter->setPen(QPen(Qt::black));
    }
    painter->setBrush(QBrush(Qt::white));
    painter->drawRect(r);

    const QPen black(Qt::black);
    painter->setPen(black);
    const QFont font = lettersKeptApart(keyFont());
    painter->setFont(pixelSizedFont(font));
    const QFontMetrics metrics(font);
    const int h = metrics.height();
    const int c = int(h * 0.5);
    // Below the title and its two gaps: with h 20 the three rows of that example start at 40, 70
    // and 100, and the last ends one gap above 130.
    double y = h + 2 * c;
    for (const Row &row : std::as_const(m_rows)) {
        const double x0 = c - r.width() / 2.0;
        const double y0 = y - r.height() / 2.0;
        painter->setPen(black);
        painter->drawText(QRectF(x0 + c + h, y0, r.width() - x0, h), row.text, QTextOption());
        if (row.colour.isValid()) {
            painter->setBrush(row.colour);
            painter->setPen(black);
            painter->drawEllipse(QRectF(x0, y0, h, h));
        }
        // Half the size and centred in the outer circle: with h 20 it starts 5 in and is 10 wide.
        if (row.innerColour.isValid() && row.innerColour != row.colour) {
            painter->setBrush(row.innerColour);
            painter->setPen(Qt::NoPen);
            painter->drawEllipse(QRectF(x0 + h / 4.0, y0 + h / 4.0, h / 2.0, h / 2.0));
        }
        y += h + c;
    }
    QFont titleFont = painter->font();
    titleFont.setUnderline(true);
    painter->setFont(titleFont);
    painter->setPen(black);
    painter->drawText(QRectF(c - r.width() / 2.0, c - r.height() / 2.0, r.width() - 2 * c, h),
                      Qt::AlignHCenter | Qt::AlignTop, m_title);
    paintSelection(painter);
    painter->restore();
}

QString MNColourKeyGraphicsItem::toolTipText(int nameOrder) const
{
    Q_UNUSED(nameOrder)
    return colourKeyTr("Colour key");
}

void MNColourKeyGraphicsItem::showContextMenu(const QPoint &screenPos)
{
    Q_UNUSED(screenPos)
}

void MNColourKeyGraphicsItem::edit() { }

MNGraphicalObject *MNColourKeyGraphicsItem::graphicalObject() const
{
    return m_colourKey;
}

bool MNColourKeyGraphicsItem::matchesText(const QString &text) const
{
    Q_UNUSED(text)
    return false;
}

void MNColourKeyGraphicsItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // The drag's end is a command of its own: never part of the step before.
    const MNPlanCommandScope command;
    if (MNShellServices *shell = shellServices())
        shell->addUndoCheckpointFor(document(),
                                    QCoreApplication::translate("MNGraphicsItem", "Move item"));
    MNGraphicsItem::mouseReleaseEvent(event);
    // The correction to the scene rectangle comes before storePosition, so that the plan stores
    // the place where the item ends up.
    MNGraphicsScene::keepItemInSceneRect(scene(), this);
    storePosition();
}
