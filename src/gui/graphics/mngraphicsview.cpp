#include "mngraphicsview.h"

#include "mncursors.h"
#include "mndocument.h"
#include "mngraphicsitem.h"
#include "mngraphicsscene.h"
#include "mnseatgraphicsitem.h"
#include "mnshellservices.h"
#include "mntablegraphicsitem.h"
#include "mnusersettings.h"

#include <QAction>
#include <QApplication>
#include <QGestureEvent>
#include <QMainWindow>
#include <QPainter>
#include <QPinchGesture>
#include <QScrollBar>
#include <QStatusBar>
#include <QWheelEvent>

namespace {

const float kZoomInFactor = 1.3f;
const float kZoomOutFactor = 0.7692308f;
const float kPinchInFactor = 1.1f;
const float kPinchOutFactor = 0.9090909f;
const double kMaxZoomInFrom = 3.0;
const int kZoomMessageMilliseconds = 2000;

} // namespace

MNGraphicsView::MNGraphicsView(QWidget *parent, MNDocument *document, MNGraphicsScene *scene)
    : QGraphicsView(scene, parent), MNView(document), m_scene(scene)
{
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                   | QPainter::SmoothPixmapTransform);
    setDragMode(QGraphicsView::RubberBandDrag);
    setTransformationAnchor(QGraphicsView::AnchorViewCenter);
    viewport()->grabGesture(Qt::PinchGesture);
}

MNGraphicsView::~MNGraphicsView() = default;

void MNGraphicsView::zoomBy(float factor)
{
    MNBusyCursor busy;
    QTransform t = transform();
    t.scale(factor, factor);
    setTransform(t, false);
    emit zoomChanged();
    MNShellServices *shell = shellServices();
    QMainWindow *window = shell ? shell->shellWindow() : nullptr;
    if (window && window->statusBar())
        window->statusBar()->showMessage(
                tr("Zoom to x%1").arg(locale().toString(zoomFactor(), 'f', 2)),
                kZoomMessageMilliseconds);
}

void MNGraphicsView::zoomIn()
{
    zoomBy(kZoomInFactor);
}

void MNGraphicsView::zoomOut()
{
    zoomBy(kZoomOutFactor);
}

double MNGraphicsView::zoomFactor() const
{
    return transform().m11();
}

bool MNGraphicsView::canZoomIn() const
{
    return zoomFactor() <= kMaxZoomInFrom;
}

bool MNGraphicsView::canZoomOut() const
{
    const QRectF s = sceneRect();
    const double w = viewport()->width() - verticalScrollBar()->sizeHint().width();
    const double h = viewport()->height() - horizontalScrollBar()->sizeHint().height();
    const double z = zoomFactor();
    return 1.5 * z * s.width() > w || 1.5 * z * s.height() > h;
}

void MNGraphicsView::paintEvent(QPaintEvent *event)
{
    const bool fitting = m_zoomToFitPending;
    if (fitting)
        zoomToFit();
    QGraphicsView::paintEvent(event);
    QString hint;
    MNDocument *plan = document();
    if (plan && plan->tableCount() == 0) {
        hint = emptyHint();
    } else if (plan && plan->guestCount() > 0 && plan->assignedGuestCount() == 0) {
        MNShellServices *shell = shellServices();
        QMainWindow *window = shell ? shell->shellWindow() : nullptr;
        auto *assign = window ? window->findChild<QAction *>(
                                        QStringLiteral("m_assignSeatsTaskAction"))
                              : nullptr;
        hint = assign && assign->isChecked()
                ? tr("Drag guests to tables or auto assign")
                : tr("Click on the '4.Assign' task button to begin assigning seats");
    }
    if (!hint.isEmpty()) {
        QPainter painter(viewport());
        painter.setRenderHint(QPainter::Antialiasing);
        QFont font = QApplication::font();
        font.setPointSize(10);
        painter.setFont(font);
        painter.setPen(Qt::gray);
        painter.drawText(viewport()->rect(), Qt::AlignCenter, hint);
    }
    if (fitting)
        emit zoomChanged();
}

void MNGraphicsView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    emit zoomChanged();
}

void MNGraphicsView::wheelEvent(QWheelEvent *event)
{
    MNUserSettings *settings = userSettings();
    const int mode = settings ? settings->mouseWheelZooms() : 1;
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    const bool zoom = mode == 1 ? ctrl : !ctrl;
    if (!zoom) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    int delta = event->angleDelta().y();
    if (mode == 2)
        delta = -delta;
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    if (delta > 0 && canZoomOut())
        zoomBy(kZoomOutFactor);
    else if (delta < 0 && canZoomIn())
        zoomBy(kZoomInFactor);
    setTransformationAnchor(QGraphicsView::AnchorViewCenter);
    event->accept();
}

bool MNGraphicsView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Gesture) {
        auto *gesture = static_cast<QGestureEvent *>(event);
        if (auto *pinch = static_cast<QPinchGesture *>(gesture->gesture(Qt::PinchGesture))) {
            if (pinch->changeFlags().testFlag(QPinchGesture::ScaleFactorChanged)) {
                const float f = static_cast<float>(pinch->property("scaleFactor").toReal());
                if (f > 1.0f && canZoomIn())
                    zoomBy(kPinchInFactor);
                else if (f <= 1.0f && canZoomOut())
                    zoomBy(kPinchOutFactor);
            }
        }
    }
    return QGraphicsView::viewportEvent(event);
}

bool MNGraphicsView::hasSelectedGuests() const
{
    return !m_scene->selectedGuests().isEmpty();
}

void MNGraphicsView::selectAll()
{
    for (QGraphicsItem *item : m_scene->items()) {
        if (item->flags().testFlag(QGraphicsItem::ItemIsSelectable) && item->isVisible())
            item->setSelected(true);
    }
}

bool MNGraphicsView::canSelectAll() const
{
    return !m_scene->tableItems().isEmpty();
}

void MNGraphicsView::getSelection(QList<MNGuest *> &guests, QList<MNGuest *> &seatedGuests,
                                  QList<MNTable *> &tables, QList<TableSeat> &seats) const
{
    for (QGraphicsItem *item : m_scene->selectedItems()) {
        if (auto *tableItem = dynamic_cast<MNTableGraphicsItem *>(item)) {
            if (tableItem->table() && !tables.contains(tableItem->table()))
                tables.append(tableItem->table());
        } else if (auto *seatItem = dynamic_cast<MNSeatGraphicsItem *>(item)) {
            seats.append({ seatItem->table(), seatItem->seatIndex() });
        }
    }
    for (MNGuest *guest : m_scene->selectedGuests()) {
        if (!guests.contains(guest))
            guests.append(guest);
        if (!seatedGuests.contains(guest))
            seatedGuests.append(guest);
    }
}

void MNGraphicsView::selectObjects(const QList<MNGuest *> &, const QList<MNGuest *> &seatedGuests,
                                   const QList<MNTable *> &tables, bool scrollTo)
{
    m_scene->clearSelection();
    QGraphicsItem *first = nullptr;
    for (MNTable *table : tables) {
        if (MNTableGraphicsItem *item = m_scene->findTableItem(table)) {
            item->setSelected(true);
            if (!first)
                first = item;
        }
    }
    for (MNGuest *guest : seatedGuests) {
        if (MNSeatGraphicsItem *item = m_scene->seatItemOfGuest(guest)) {
            item->setSelected(true);
            if (!first)
                first = item;
        }
    }
    if (scrollTo && first)
        ensureVisible(first);
}
