/*
 * Shows one table of the plan at a time and keeps it fitted to the pane. A change of table in the
 * scene only leaves a fit pending for the next paint, or for showEvent when the pane is hidden,
 * and zoomToFit puts itself off in the same way while it has no area to work with. Alt steps and
 * selections handed in from outside both end as selected items of the scene. The scene exists
 * before the base class is constructed and is detached first on destruction.
 */
#include "mnkorvelgraphicsview.h"

#include "mncursors.h"
#include "mndocument.h"
#include "mnkorvelgraphicsscene.h"
#include "mnseatgraphicsitem.h"
#include "mnshellservices.h"
#include "mnsignalblocker.h"
#include "mntable.h"
#include "mntablegraphicsitem.h"

#include <QKeyEvent>
#include <QTimer>

namespace {

// The base class constructor takes the scene as an argument, before there is a view to own it, so
// it starts without a parent.
MNKorvelGraphicsScene *newScene(MNDocument *document)
{
    return new MNKorvelGraphicsScene(nullptr, document);
}

} // namespace

// Delegating lets one new scene reach both the base class and m_korvelScene.
MNKorvelGraphicsView::MNKorvelGraphicsView(QWidget *parent, MNDocument *document)
    : MNKorvelGraphicsView(parent, document, newScene(document))
{
}

MNKorvelGraphicsView::MNKorvelGraphicsView(QWidget *parent, MNDocument *document,
                                           MNKorvelGraphicsScene *scene)
    : MNGraphicsView(parent, document, scene), m_korvelScene(scene)
{
    // Ownership passes to the view here, as the scene was made without a parent.
    scene->setParent(this);
    setObjectName(QStringLiteral("Table Plan"));
    zoomBy(0.75f);
    // Another table is fitted at the next paint, whoever changed it.
    connect(scene, &MNKorvelGraphicsScene::currentTableChanged, this, [this] {
        setZoomToFitPending(true);
        // A hidden view gets no paint, so showEvent has to start the fit.
        m_fitWhenShown = !isVisible();
        viewport()->update();
    });
    setToolTip(tr("<b>Table plan pane</b><br/>Displays a single table with optional text legend. "
                  "Guests can be dragged to seats from the <b>Guests</b> or <b>Groups</b> panes "
                  "if you select <b>View&gt;Assign Seats</b>."));
}

MNKorvelGraphicsView::~MNKorvelGraphicsView()
{
    // Child objects are deleted late in destruction, so the view lets go of the scene before that.
    setScene(nullptr);
}

void MNKorvelGraphicsView::makeActive()
{
    if (MNShellServices *shell = shellServices())
        shell->setActiveView(this);
}

void MNKorvelGraphicsView::keyPressEvent(QKeyEvent *event)
{
    // The modifier is tested as a bit, so Alt together with Shift steps as well.
    const bool step = (event->modifiers() & Qt::AltModifier)
            && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down);
    if (!step) {
        MNGraphicsView::keyPressEvent(event);
        return;
    }
    event->accept();
    MNTable *table = m_korvelScene->currentTable();
    if (!table) {
        makeActive();
        return;
    }
    const bool up = event->key() == Qt::Key_Up;
    const int n = table->seatCount();
    int s = -1;
    const QList<QGraphicsItem *> selected = m_korvelScene->selectedItems();
    MNSeatGraphicsItem *seatItem = nullptr;
    for (QGraphicsItem *item : selected) {
        // Each pass overwrites seatItem, so it is null after the loop unless the loop stopped at a
        // seat.
        if ((seatItem = dynamic_cast<MNSeatGraphicsItem *>(item)))
            break;
    }
    if (seatItem) {
        // The step wraps round: with 8 seats, Up from seat 0 gives -1 and so seat 7, Down from
        // seat 7 gives 8 and so seat 0.
        s = seatItem->seatIndex() + (up ? -1 : 1);
        if (s < 0)
            s = n - 1;
        if (s > n - 1)
            s = 0;
    } else {
        if (n <= 0) {
            makeActive();
            return;
        }
        // With no seat selected, Up enters at the last seat and Down at the first.
        s = up ? n - 1 : 0;
    }
    m_korvelScene->clearSelection();
    if (MNSeatGraphicsItem *target = m_korvelScene->seatItem(table, s)) {
        target->setSelected(true);
        ensureVisible(target);
    }
    makeActive();
}

bool MNKorvelGraphicsView::canPrint() const
{
    return isPrintingAvailable() && document() && document()->tableCount() > 0;
}

void MNKorvelGraphicsView::print()
{
    MNShellServices *services = shellServices();
    if (!services || !services->isDialogAvailable(MNShellDialog::Print))
        return;
    if (!services->isPrinterUsable()) {
        printThroughShell(this, m_korvelScene, document());
        return;
    }
    // Printing rebuilds the scene table by table: the selection cannot stay.
    m_korvelScene->clearSelection();
    printThroughShell(this, m_korvelScene, document());
}

void MNKorvelGraphicsView::zoomToFit()
{
    if (!isVisible() || viewport()->width() < 1 || viewport()->height() < 1) {
        setZoomToFitPending(true);
        return;
    }
    MNBusyCursor busy;
    suspendUpdates();
    // A scene without items has no bounds to fit, so its own rectangle is used.
    const QRectF rect = m_korvelScene->items().isEmpty() ? m_korvelScene->sceneRect()
                                                         : m_korvelScene->itemsBoundingRect();
    fitInView(rect.normalized(), Qt::KeepAspectRatio);
    setZoomToFitPending(false);
    resumeUpdates();
    emit zoomChanged();
}

void MNKorvelGraphicsView::selectObjects(const QList<MNGuest *> &,
                                         const QList<MNGuest *> &seatedGuests,
                                         const QList<MNTable *> &tables, bool scrollTo)
{
    MNSignalBlocker quiet(this);
    MNUpdatesSuspender frozen(this);
    MNDocument *plan = document();
    m_korvelScene->clearSelection();
    MNTable *current = m_korvelScene->currentTable();
    MNTable *show = current;
    // A shown table that is among those handed in gives way only to the first seated guest's
    // table: with A and B handed in, A shown and that guest at B, the view goes to B.
    if (!tables.isEmpty() && !tables.contains(current)) {
        show = tables.first();
    } else if (!seatedGuests.isEmpty()) {
        MNTable *table = nullptr;
        if (plan->findGuest(seatedGuests.first(), &table) && table && table != current)
            show = table;
    }
    if (show && show != current)
        m_korvelScene->updateOnNewTable(show);
    // Read again, since updateOnNewTable may have changed it.
    current = m_korvelScene->currentTable();
    QGraphicsItem *first = nullptr;
    if (!tables.isEmpty()) {
        if (MNTableGraphicsItem *item = m_korvelScene->findTableItem(current)) {
            item->setSelected(true);
            ensureVisible(item);
            first = item;
        }
    }
    for (MNGuest *guest : seatedGuests) {
        MNTable *table = nullptr;
        int seat = -1;
        // Guests at other tables are passed over, as the scene holds items for the shown table
        // only.
        if (!plan->findGuest(guest, &table, &seat) || table != current)
            continue;
        if (MNSeatGraphicsItem *item = m_korvelScene->seatItem(table, seat)) {
            item->setSelected(true);
            ensureVisible(item);
            if (!first)
                first = item;
        }
    }
    if (scrollTo && first)
        centerOn(first);
}

void MNKorvelGraphicsView::showEvent(QShowEvent *event)
{
    MNGraphicsView::showEvent(event);
    if (!m_fitWhenShown)
        return;
    // Cleared before the timer runs, so showing the pane again does not queue a second fit.
    m_fitWhenShown = false;
    // After the layouts have given the view its size.
    QTimer::singleShot(0, this, [this] { zoomToFit(); });
}

void MNKorvelGraphicsView::clearView()
{
    m_korvelScene->updateOnClear();
    setZoomToFitPending(true);
    m_fitWhenShown = true;
}

QString MNKorvelGraphicsView::emptyHint() const
{
    return tr("Insert tables");
}
