/*
 * Turns mouse, key and drop input on the canvas into changes of the document's stationery design,
 * and announces them by signals. Pointer positions go through pixelToMm() before they reach an
 * item, so the design is held in millimetres whatever the widget's size; painting goes the other
 * way, through render(). The selection is kept in the items themselves, while this class holds the
 * display mode, the insert mode and the state of a running drag. setDocument() has to come first:
 * until then design() is null and the handlers change nothing. Insertions, drops and drags call
 * checkpoint() before they touch the design.
 */
#include "mnstationerylabel.h"

#include "mndocument.h"
#include "mnfiles.h"
#include "mnpixmap.h"
#include "mnshellservices.h"
#include "mnstationerydocument.h"
#include "mnstationerygeometry.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>


MNStationeryLabel::MNStationeryLabel(QWidget *parent) : QLabel(parent)
{
    // render() fills the whole widget when it paints the screen, so Qt need not erase the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(40, 40);
}

MNStationeryLabel::~MNStationeryLabel() = default;

MNStationeryDocument *MNStationeryLabel::design() const
{
    return m_document ? &m_document->stationeryDocument() : nullptr;
}

void MNStationeryLabel::setDocument(MNDocument *document, int mode)
{
    m_document = document;
    m_displayMode = mode;
    // Drops add pictures to the design, so they are taken only when the document is set for the
    // design view.
    setAcceptDrops(mode == DesignMode);
    update();
}

void MNStationeryLabel::setDisplayMode(int mode)
{
    m_displayMode = mode;
    update();
}

void MNStationeryLabel::setInsertMode(int kind)
{
    m_insertMode = kind;
    if (kind == InsertNone) {
        unsetCursor();
    } else if (kind >= InsertText && kind <= InsertColourSpot) {
        // The old selection goes before the insert, and the focus is needed for the Escape key to
        // reach keyReleaseEvent().
        unselectAll();
        setFocus();
        setCursor(Qt::CrossCursor);
    }
}

MNStationeryMapping MNStationeryLabel::mapping(int width, int height) const
{
    const MNStationeryDocument *d = design();
    // The two page modes map a whole page onto the device, the others a single card; the same
    // millimetre thus gives different pixels in each.
    const bool page = m_displayMode == PageMode || m_displayMode == LayoutMode;
    // Without a design the mapping falls back to a portrait A4 sheet, so callers still get a
    // usable scale.
    if (!d)
        return MNStationeryMapping(210, 297, width, height);
    return MNStationeryMapping(page ? d->pageWidth() : d->itemWidth(),
                               page ? d->pageHeight() : d->itemHeight(), width, height);
}

QPoint MNStationeryLabel::mmToPixel(double x, double y, int width, int height) const
{
    return mapping(width, height).mmToPixel(x, y);
}

int MNStationeryLabel::mmToPixels(double length, int width, int height) const
{
    return mapping(width, height).mmToPixels(length);
}

QPointF MNStationeryLabel::pixelToMm(int px, int py, int width, int height) const
{
    return mapping(width, height).pixelToMm(px, py);
}

// The box is centred on the item's position, which is its middle and not its corner. At a quarter
// turn the sides swap: an item of 40 x 20 mm turned by 90 degrees yields a box 20 mm wide and 40
// mm high. The factor scales the sides but leaves the centre in place.
QRect MNStationeryLabel::itemPixelRect(const MNStationeryDrawingItem *item, double factor,
                                       int width, int height) const
{
    if (!item)
        return QRect();
    const MNStationeryMapping m = mapping(width, height);
    double w = 0;
    double h = 0;
    item->naturalSize(w, h);
    if (item->rotation() == 90 || item->rotation() == 270)
        std::swap(w, h);
    const QPoint centre = m.mmToPixel(item->x(), item->y());
    const int pw = stationeryRound(m.mmToPixels(w) * factor);
    const int ph = stationeryRound(m.mmToPixels(h) * factor);
    return QRect(centre.x() - pw / 2, centre.y() - ph / 2, pw, ph);
}

MNStationeryDrawingItem *MNStationeryLabel::selectedItem() const
{
    return design() ? design()->selectedItem() : nullptr;
}

bool MNStationeryLabel::isBackItem(const MNStationeryDrawingItem *item) const
{
    return design() && design()->isBackItem(item);
}

void MNStationeryLabel::selectItem(MNStationeryDrawingItem *item)
{
    if (MNStationeryDrawingItem *previous = selectedItem())
        previous->setSelected(false);
    if (item)
        item->setSelected(true);
    update();
    emit selected(item);
}

void MNStationeryLabel::unselectAll()
{
    if (MNStationeryDocument *d = design()) {
        // The signal goes out only for an item that was selected, so a call with nothing selected
        // just repaints.
        for (MNStationeryDrawingItem *item : d->items()) {
            if (item->isSelected()) {
                item->setSelected(false);
                emit selected(nullptr);
            }
        }
    }
    update();
}

void MNStationeryLabel::setSelectedText(const QString &text)
{
    MNStationeryDrawingItem *item = selectedItem();
    if (item && item->type() == MNStationeryDrawingItem::Text) {
        static_cast<MNStationeryTextDrawingItem *>(item)->setText(text);
        update();
    }
}

void MNStationeryLabel::checkpoint(const QString &label)
{
    if (MNShellServices *shell = shellServices())
        shell->addUndoCheckpointFor(m_document, label);
}

void MNStationeryLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const MNStationeryDocument *d = design();
    // A canvas without a design still paints its background; the record number then makes no
    // difference.
    render(&painter, width(), height(), false, d ? d->displayedRecord() : 1);
}

void MNStationeryLabel::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    m_moved = false;
    MNStationeryDocument *d = design();
    if (m_displayMode != DesignMode || !d) {
        emit clicked();
        return;
    }
    const QPoint pos = event->position().toPoint();
    const QPointF mm = pixelToMm(pos.x(), pos.y(), width(), height());
    if (m_insertMode == InsertNone) {
        MNStationeryDrawingItem *previous = selectedItem();
        MNStationeryDrawingItem *hit = nullptr;
        for (MNStationeryDrawingItem *item : d->items()) {
            // The first match in the order of items() wins where items overlap. Empty items are
            // passed over, so a click on one counts as a click beside it.
            if (!item->isEmpty() && item->contains(mm.x(), mm.y())) {
                hit = item;
                break;
            }
        }
        if (hit) {
            // Deselecting comes before selecting: when the same item is clicked again, the reverse
            // order would leave it unselected.
            if (previous)
                previous->setSelected(false);
            hit->setSelected(true);
            update();
            emit selected(hit);
            // This cursor stays for the whole drag and is taken off in mouseReleaseEvent().
            QApplication::setOverrideCursor(Qt::SizeAllCursor);
        } else {
            unselectAll();
        }
        // An empty text or a picture-less image goes when it loses the selection.
        if (previous && previous != hit && previous->isEmpty()) {
            // The item leaves the design before it is deleted, and only after the new selection
            // was announced, so listeners have heard of the change while the old pointer was still
            // valid.
            d->removeItem(previous);
            delete previous;
            update();
        }
    } else if (m_insertMode >= InsertText && m_insertMode <= InsertColourSpot) {
        static const char *const labels[] = {
            QT_TRANSLATE_NOOP("MNStationeryLabel", "Add stationery text"),
            QT_TRANSLATE_NOOP("MNStationeryLabel", "Add stationery image"),
            QT_TRANSLATE_NOOP("MNStationeryLabel", "Add stationery guest image"),
            QT_TRANSLATE_NOOP("MNStationeryLabel", "Add stationery 'you are here' image"),
            QT_TRANSLATE_NOOP("MNStationeryLabel", "Add stationery colour spot")
        };
        // The labels follow the order of InsertMode, whose first real kind is 1: InsertGuestImage
        // is 3 and takes index 2. A new kind needs its label in the same place.
        checkpoint(tr(labels[m_insertMode - 1]));
        unselectAll();
        MNStationeryDrawingItem *item = nullptr;
        switch (m_insertMode) {
        case InsertText:
            item = d->addText(mm.x(), mm.y(), QString());
            break;
        case InsertUserImage:
            item = d->addUserImage(mm.x(), mm.y());
            break;
        case InsertGuestImage:
            item = d->addGuestImage(mm.x(), mm.y());
            break;
        case InsertYouAreHere:
            item = d->addYouAreHere(mm.x(), mm.y());
            break;
        default:
            item = d->addColourSpot(mm.x(), mm.y());
            break;
        }
        item->setSelected(true);
        update();
        emit selected(item);
        emit modified();
        // The insert mode itself is not reset here; the receiver of this signal learns that the
        // item is in place.
        emit finishedInsert();
    }
    m_lastMousePos = pos;
    emit clicked();
}

void MNStationeryLabel::mouseMoveEvent(QMouseEvent *event)
{
    QLabel::mouseMoveEvent(event);
    MNStationeryDocument *d = design();
    if (m_displayMode != DesignMode || !d || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint pos = event->position().toPoint();
    if (MNStationeryDrawingItem *item = selectedItem()) {
        const QPointF now = pixelToMm(pos.x(), pos.y(), width(), height());
        const QPointF before = pixelToMm(m_lastMousePos.x(), m_lastMousePos.y(), width(), height());
        // Only while the pointer is over the card, not its grey margin.
        if (before.x() > 0 && before.x() < d->itemWidth() && before.y() > 0
            && before.y() < d->itemHeight()) {
            // The flag is cleared at each press, so a drag gets one undo checkpoint, taken before
            // its first step, however many move events follow.
            if (!m_moved)
                checkpoint(tr("Move stationery item"));
            // The step is the difference of two converted positions, so the item keeps its offset
            // from the pointer instead of jumping to it.
            item->moveBy(now.x() - before.x(), now.y() - before.y());
            m_moved = true;
            update();
        }
    }
    m_lastMousePos = pos;
}

void MNStationeryLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // The change is announced once, at the end of the drag, and not for a click that moved
    // nothing.
    if (m_moved) {
        emit modified();
        m_moved = false;
    }
    // The shape is checked so that an override cursor of another shape, set elsewhere, is left on
    // the stack.
    if (QApplication::overrideCursor()
        && QApplication::overrideCursor()->shape() == Qt::SizeAllCursor)
        QApplication::restoreOverrideCursor();
}

void MNStationeryLabel::keyReleaseEvent(QKeyEvent *event)
{
    QLabel::keyReleaseEvent(event);
    // Escape ends the insert mode for texts only; the picture kinds stay armed.
    if (m_displayMode == DesignMode && m_insertMode == InsertText
        && event->key() == Qt::Key_Escape) {
        unsetCursor();
        m_insertMode = InsertNone;
        update();
        emit finishedInsert();
    }
}

void MNStationeryLabel::dragEnterEvent(QDragEnterEvent *event)
{
    if (m_displayMode == DesignMode && !pixmapFromMimeData(event->mimeData()).isNull())
        event->acceptProposedAction();
}

void MNStationeryLabel::dropEvent(QDropEvent *event)
{
    MNStationeryDocument *d = design();
    const MNPixmap picture = pixmapFromMimeData(event->mimeData());
    if (!d || picture.isNull())
        return;
    checkpoint(tr("Add stationery image"));
    const QPoint pos = event->position().toPoint();
    const QPointF mm = pixelToMm(pos.x(), pos.y(), width(), height());
    unselectAll();
    MNStationeryUserImageDrawingItem *item = d->addUserImage(mm.x(), mm.y());
    item->setConstrained(true);
    item->setImage(d->addImage(picture));
    // The picture may take at most half the canvas each way, and the smaller factor is used for
    // both sides to keep its proportions. A picture of 800 x 300 on a canvas of 600 x 500 gives
    // 0.375 and 0.833; with 0.375 the item becomes about 25.1 x 9.4 mm. Smaller pictures are not
    // enlarged.
    const double fw = picture.width() > width() * 0.5 ? width() * 0.5 / picture.width() : 1.0;
    const double fh = picture.height() > height() * 0.5 ? height() * 0.5 / picture.height() : 1.0;
    const double f = std::min(fw, fh);
    item->setWidth(picture.width() * 0.08367 * f);
    item->setHeight(picture.height() * 0.08367 * f);
    item->setSelected(true);
    update();
    emit selected(item);
    emit modified();
    event->acceptProposedAction();
}
