#include "mndashboardview.h"

#include "mncursors.h"
#include "mndashboardchartdata.h"
#include "mndocument.h"
#include "mnguest.h"
#include "mnmessages.h"
#include "mnprintpages.h"
#include "mnshellservices.h"
#include "mnsignalblocker.h"
#include "mntable.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGridLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QMap>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPixmap>
#include <QResizeEvent>
#include <QShowEvent>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolTip>

#include <cmath>

namespace {

constexpr double kDashboardDonutHole = 0.5;
constexpr double kDashboardPieSize = 0.9;
constexpr double kDashboardCalloutPieSize = 0.7;
// The least legend font size, in points, that is still read at a glance.
constexpr qreal kDashboardLegendLeastPoints = 6.5;
// The most of a chart's width a legend beside it takes.
constexpr qreal kDashboardSideLegendMostShare = 0.6;
// Above and below the rows of a legend the chart does not place.
constexpr qreal kDashboardLegendRowsPadding = 6.0;
// The slice's own name, without its figure.
const char kDashboardSliceName[] = "mnSliceName";
// The chart's own tip, shown again when the mouse leaves a slice.
const char kDashboardChartTip[] = "mnChartTip";

// Whether a label of the legend is drawn cut: the layout elides a label it
// cannot fit, down to nothing at all when even "..." is too wide, and a
// label outside the legend's rectangle is not seen.
bool legendLabelCut(const QLegend *legend)
{
    const QRectF area = legend->sceneBoundingRect().adjusted(-1, -1, 1, 1);
    QStringList drawn;
    QList<QGraphicsItem *> pending = legend->childItems();
    while (!pending.isEmpty()) {
        QGraphicsItem *item = pending.takeLast();
        pending += item->childItems();
        if (item->type() != QGraphicsTextItem::Type || !item->isVisible())
            continue;
        if (!area.contains(item->sceneBoundingRect()))
            return true;
        drawn << static_cast<QGraphicsTextItem *>(item)->toPlainText();
    }
    QStringList labels;
    for (const QLegendMarker *marker : legend->markers()) {
        if (marker->isVisible())
            labels << marker->label();
    }
    drawn.sort();
    labels.sort();
    return drawn != labels;
}

// The chart's legend, laid out by itself, at `place` and its pie at `pie`;
// whether every label is then drawn whole.
bool legendWholeAt(QChart *chart, const QRectF &place, const QRectF &pie)
{
    QLegend *legend = chart->legend();
    legend->setGeometry(place);
    chart->setPlotArea(pie);
    if (legend->layout())
        legend->layout()->activate();
    return !legendLabelCut(legend);
}

// The legend's font half a point smaller, down to the least size; false
// where it is there already.
bool shrinkLegendFont(QLegend *legend, QFont &font)
{
    if (font.pointSizeF() <= kDashboardLegendLeastPoints)
        return false;
    font.setPointSizeF(qMax(kDashboardLegendLeastPoints, font.pointSizeF() - 0.5));
    legend->setFont(font);
    return true;
}

// The slice's name, figure and share, as hovering over it shows them.
QString dashboardSliceText(const QPieSlice *slice)
{
    QString name = slice->property(kDashboardSliceName).toString();
    if (name.isEmpty())
        name = slice->label();
    return QObject::tr("%1: %2 (%3%)")
            .arg(name)
            .arg(qRound64(slice->value()))
            .arg(slice->percentage() * 100.0, 0, 'f', 1);
}

} // namespace

// ---- MNDashboardChart

MNDashboardChart::MNDashboardChart()
{
    QFont font = titleFont();
    font.setWeight(QFont::Bold);
    setTitleFont(font);
    setAnimationOptions(QChart::SeriesAnimations);
    setMargins(QMargins(10, 10, 10, 10));
}

QPieSeries *MNDashboardChart::pieSeries() const
{
    const QList<QAbstractSeries *> all = series();
    return all.isEmpty() ? nullptr : qobject_cast<QPieSeries *>(all.first());
}

bool MNDashboardChart::hasSlices() const
{
    const QPieSeries *pie = pieSeries();
    return pie && pie->count() > 0;
}

// ---- MNDashboardChartView

MNDashboardChartView::MNDashboardChartView(MNDashboardChart *chart, QWidget *parent)
    : QChartView(chart, parent)
{
    setRenderHint(QPainter::Antialiasing, true);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

MNDashboardChart *MNDashboardChartView::dashboardChart() const
{
    return static_cast<MNDashboardChart *>(chart());
}

void MNDashboardChartView::attachLegendAgain()
{
    if (!m_legendPlacedHere)
        return;
    m_legendPlacedHere = false;
    if (QChart *c = chart()) {
        c->legend()->setAlignment(m_placedSide);
        c->legend()->attachToChart();
        c->setPlotArea(QRectF());
    }
}

void MNDashboardChartView::detachLegend(Qt::Alignment side)
{
    m_placedSide = side;
    QLegend *legend = chart()->legend();
    if (!m_legendPlacedHere) {
        legend->detachFromChart();
        m_legendPlacedHere = true;
    }
    // A legend aligned to the bottom fills its rows from the bottom up;
    // from the top down they read in the slices' order.
    if (side & Qt::AlignBottom)
        legend->setAlignment(Qt::AlignTop);
}

bool MNDashboardChartView::placeLegendBeside(Qt::Alignment side, qreal pointSize)
{
    QChart *c = chart();
    QLegend *legend = c->legend();
    legend->setAlignment(side);
    QFont font = legend->font();
    font.setPointSizeF(pointSize);
    legend->setFont(font);
    const QMarginsF margins = c->margins();
    for (;;) {
        if (c->layout())
            c->layout()->activate();
        if (legend->layout())
            legend->layout()->activate();
        if (!legendLabelCut(legend))
            return true;
        // The chart's layout gives a legend beside it no more than two
        // fifths of its width, however narrow the pie could be: the legend
        // takes what its labels need, up to the share that leaves a pie.
        const QRectF plot = c->plotArea();
        const QRectF room = legend->geometry();
        const qreal left = margins.left();
        const qreal right = c->size().width() - margins.right();
        const qreal wanted = std::ceil(legend->effectiveSizeHint(Qt::PreferredSize).width());
        if (wanted > room.width() && wanted <= (right - left) * kDashboardSideLegendMostShare) {
            const QRectF place = side == Qt::AlignLeft
                    ? QRectF(left, room.top(), wanted, room.height())
                    : QRectF(right - wanted, room.top(), wanted, room.height());
            const QRectF pie = side == Qt::AlignLeft
                    ? QRectF(place.right(), plot.top(), right - place.right(), plot.height())
                    : QRectF(left, plot.top(), place.left() - left, plot.height());
            detachLegend(side);
            if (legendWholeAt(c, place, pie))
                return true;
            attachLegendAgain();
        }
        if (!shrinkLegendFont(legend, font))
            return false;
    }
}

bool MNDashboardChartView::placeLegendInRows(Qt::Alignment side, qreal pointSize)
{
    QChart *c = chart();
    QLegend *legend = c->legend();
    QFont font = legend->font();
    font.setPointSizeF(pointSize);
    legend->setFont(font);
    legend->setAlignment(side);
    const QMarginsF margins = c->margins();
    const qreal left = margins.left();
    const qreal width = c->size().width() - margins.left() - margins.right();
    for (;;) {
        // The chart's own layout gives the room under the title.
        attachLegendAgain();
        if (c->layout())
            c->layout()->activate();
        const QRectF room = c->plotArea().united(legend->geometry());
        // Laid out by itself, the legend wraps its labels into rows.
        detachLegend(side);
        legend->setGeometry(QRectF(left, room.top(), width, room.height()));
        if (legend->layout())
            legend->layout()->activate();
        QRectF used;
        QList<QGraphicsItem *> pending = legend->childItems();
        while (!pending.isEmpty()) {
            QGraphicsItem *item = pending.takeLast();
            pending += item->childItems();
            if (item->type() == QGraphicsTextItem::Type && item->isVisible())
                used |= item->sceneBoundingRect();
        }
        // Room for the markers' squares and the legend's edge around them.
        const qreal height = std::ceil(used.height() + 2 * kDashboardLegendRowsPadding);
        if (!used.isEmpty() && !legendLabelCut(legend)
            && height <= room.height() * kDashboardSideLegendMostShare) {
            const QRectF place = side == Qt::AlignTop
                    ? QRectF(left, room.top(), width, height)
                    : QRectF(left, room.bottom() - height, width, height);
            const QRectF pie = side == Qt::AlignTop
                    ? QRectF(room.left(), place.bottom(), room.width(), room.bottom() - place.bottom())
                    : QRectF(room.left(), room.top(), room.width(), place.top() - room.top());
            // The rows centred under the pie, as a legend in one row stands;
            // where they would wrap otherwise, across the whole width.
            const qreal inset = used.left() - left;
            const qreal needed = std::ceil(used.width() + 2 * inset);
            if (needed < width) {
                QRectF centred = place;
                centred.setWidth(needed);
                centred.moveLeft(left + std::floor((width - needed) / 2));
                if (legendWholeAt(c, centred, pie))
                    return true;
            }
            if (legendWholeAt(c, place, pie))
                return true;
        }
        attachLegendAgain();
        if (!shrinkLegendFont(legend, font))
            return false;
    }
}

QList<MNDashboardChartView::LegendPlacement> MNDashboardChartView::legendPlacements() const
{
    // Asked above or below, the legend stays there in rows before it goes
    // beside; asked beside, it grows wider before it goes into rows.
    if (m_legendAlignment & (Qt::AlignTop | Qt::AlignBottom))
        return { LegendAtSide, LegendInRows, LegendBeside, LegendSqueezed };
    return { LegendAtSide, LegendBeside, LegendInRows, LegendSqueezed };
}

MNDashboardChartView::LegendPlacement MNDashboardChartView::fitLegend()
{
    const QList<LegendPlacement> placements = legendPlacements();
    for (LegendPlacement placement : placements) {
        if (placeLegend(placement))
            return placement;
    }
    return LegendSqueezed;
}

bool MNDashboardChartView::placeLegend(LegendPlacement placement, qreal pointSize)
{
    QChart *c = chart();
    QLegend *legend = c ? c->legend() : nullptr;
    if (!legend)
        return true;
    // Measured afresh in the chart's own layout, its pie where the layout
    // puts it: a chart whose pie was placed keeps its layout until told.
    attachLegendAgain();
    c->setPlotArea(QRectF());
    if (c->layout())
        c->layout()->invalidate();
    QFont font = legend->font();
    if (m_legendPointSize <= 0)
        m_legendPointSize = font.pointSizeF();
    const qreal start = pointSize > 0 ? qMin(pointSize, m_legendPointSize) : m_legendPointSize;
    if (font.pointSizeF() != start) {
        font.setPointSizeF(start);
        legend->setFont(font);
    }
    if (legend->alignment() != m_legendAlignment)
        legend->setAlignment(m_legendAlignment);
    // A legend of nothing is whole in any place.
    if (!legend->isVisible() || !dashboardChart()->hasSlices())
        return true;

    // The layout elides what does not fit: measure, and shrink until nothing
    // is cut.
    const auto shrinkUntilWhole = [&] {
        for (;;) {
            if (c->layout())
                c->layout()->activate();
            if (legend->layout())
                legend->layout()->activate();
            if (!legendLabelCut(legend))
                return true;
            if (!shrinkLegendFont(legend, font))
                return false;
        }
    };
    switch (placement) {
    case LegendAtSide:
        return shrinkUntilWhole();
    case LegendBeside:
        // A row of many four-digit labels is wider than the chart: beside it
        // they stand one under another, each whole.
        return placeLegendBeside((m_legendAlignment & Qt::AlignLeft) ? Qt::AlignLeft
                                                                      : Qt::AlignRight,
                                 start);
    case LegendInRows:
        return placeLegendInRows((m_legendAlignment & Qt::AlignTop) ? Qt::AlignTop
                                                                    : Qt::AlignBottom,
                                 start);
    case LegendSqueezed:
        // Too small for any other way: the place asked for.
        shrinkUntilWhole();
        return true;
    }
    return true;
}

Qt::Alignment MNDashboardChartView::legendSide() const
{
    const QChart *c = chart();
    if (!c || !c->legend()->isVisible() || !dashboardChart()->hasSlices())
        return Qt::Alignment();
    return m_legendPlacedHere ? m_placedSide : c->legend()->alignment();
}

qreal MNDashboardChartView::legendReach() const
{
    const Qt::Alignment side = legendSide();
    if (!side)
        return 0.0;
    const QRectF place = chart()->legend()->geometry();
    return (side & (Qt::AlignTop | Qt::AlignBottom)) ? place.height() : place.width();
}

void MNDashboardChartView::bringLegendToPie(qreal reach)
{
    const Qt::Alignment side = legendSide();
    if (!(side & (Qt::AlignTop | Qt::AlignBottom)))
        return;
    QChart *c = chart();
    QLegend *legend = c->legend();
    const QRectF plot = c->plotArea();
    const QRectF was = legend->geometry();
    // The pie is as wide as the plot, in its middle: a plot taller than
    // wide leaves a gap between the pie and a legend above or below it.
    const qreal pie = plot.width();
    if (plot.height() - pie < 1.0)
        return;
    reach = std::max(reach, was.height());
    // From under the title to the chart's margin, alike for every chart of
    // the row, whichever way each legend was laid out.
    const qreal roomTop = std::min(plot.top(), was.top());
    const qreal roomBottom = c->size().height() - c->margins().bottom();
    const qreal top = roomTop + std::floor((roomBottom - roomTop - pie - reach) / 2);
    QRectF square = plot;
    QRectF place = was;
    if (side & Qt::AlignBottom) {
        square.moveTop(top);
        square.setHeight(pie);
        place.moveTop(square.bottom());
    } else {
        square.moveTop(top + reach);
        square.setHeight(pie);
        place.moveBottom(square.top());
    }
    detachLegend(side);
    legend->setGeometry(place);
    if (legend->layout())
        legend->layout()->activate();
    if (legendLabelCut(legend)) {
        // Laid out by itself it needs more room than the chart gave it:
        // where it was.
        legend->setGeometry(was);
        if (legend->layout())
            legend->layout()->activate();
        return;
    }
    c->setPlotArea(square);
}

qreal MNDashboardChartView::legendPointSize() const
{
    const QChart *c = chart();
    return c ? c->legend()->font().pointSizeF() : 0.0;
}

QString MNDashboardChartView::fitKey() const
{
    const QChart *c = chart();
    if (!c)
        return QString();
    QStringList parts;
    parts << QStringLiteral("%1x%2").arg(c->size().width()).arg(c->size().height())
          << c->title() << QString::number(int(m_legendAlignment))
          << QString::number(c->legend()->isVisible());
    if (const QPieSeries *series = dashboardChart()->pieSeries()) {
        for (const QPieSlice *slice : series->slices())
            parts << slice->label();
    }
    return parts.join(QLatin1Char('\t'));
}

void MNDashboardChartView::setLegendAlignment(Qt::Alignment alignment)
{
    m_legendAlignment = alignment;
    if (QChart *c = chart())
        c->legend()->setAlignment(alignment);
}

void MNDashboardChartView::paintEvent(QPaintEvent *event)
{
    QChartView::paintEvent(event);
    QPainter painter(viewport());
    paintNoData(painter, viewport()->rect());
}

void MNDashboardChartView::paintNoData(QPainter &painter, const QRect &area) const
{
    const MNDashboardChart *dashboard = dashboardChart();
    if (dashboard && dashboard->hasSlices())
        return;
    painter.save();
    painter.setPen(Qt::gray);
    painter.drawText(area, Qt::AlignCenter, tr("No data"));
    painter.restore();
}

void MNDashboardChartView::drawInto(QPainter &painter, const QRect &place)
{
    painter.fillRect(place, palette().brush(backgroundRole()));
    if (QGraphicsScene *drawn = scene())
        drawn->render(&painter, QRectF(place), sceneRect(), Qt::IgnoreAspectRatio);
    paintNoData(painter, place);
}

// ---- MNDashboardView

MNDashboardView::MNDashboardView(QWidget *parent, MNDocument *document)
    : QWidget(parent), MNView(document), MNPrintable(false, true, false)
{
    MNBusyCursor busy;
    MNUpdatesDisabler noUpdates(this);
    setContentsMargins(0, 0, 0, 0);
    m_layout = new QGridLayout(this);
    m_layout->setSpacing(4);
    setToolTip(QString());
    if (!document)
        return;
    const auto refresh = [this] { updateOnRefresh(); };
    // Every change that alters a count the charts show: guests, their seats
    // and tables with their seat counts. A change sends several of them and
    // ends with eventModified: the charts are rebuilt once, at its end.
    const auto counts = [this] { countsChanged(); };
    connect(document, &MNDocument::eventNewGuest, this, counts);
    connect(document, &MNDocument::eventEditGuests, this, counts);
    connect(document, &MNDocument::eventAfterDeleteGuest, this, counts);
    connect(document, &MNDocument::eventEditSeats, this, counts);
    connect(document, &MNDocument::eventNewTable, this, counts);
    connect(document, &MNDocument::eventEditTables, this, counts);
    connect(document, &MNDocument::eventAfterDeleteTable, this, counts);
    connect(document, &MNDocument::eventModified, this, &MNDashboardView::rebuildIfDue);
    connect(document, &MNDocument::eventVisualizationColoursChanged, this, refresh);
    connect(document, &MNDocument::eventRefresh, this, refresh);
}

MNDashboardView::~MNDashboardView() = default;

void MNDashboardView::updateOnRefresh()
{
    if (deferRefreshWhileHidden())
        return;
    rebuildCharts();
    setRefreshPending(false);
}

void MNDashboardView::countsChanged()
{
    if (deferRefreshWhileHidden() || m_rebuildDue)
        return;
    m_rebuildDue = true;
    // Should a change end without eventModified, the charts still follow.
    QTimer::singleShot(0, this, &MNDashboardView::rebuildIfDue);
}

void MNDashboardView::rebuildIfDue()
{
    if (m_rebuildDue)
        updateOnRefresh();
}

void MNDashboardView::bringUpToDate()
{
    const QScopedValueRollback<bool> reading(m_reading, true);
    if (isRefreshPending() || m_rebuildDue) {
        rebuildCharts();
        setRefreshPending(false);
    } else {
        layoutCharts();
    }
    finishAnimations();
}

QPixmap MNDashboardView::picture(const QSize &size)
{
    bringUpToDate();
    if (!size.isValid() || size == this->size())
        return grabDashboard();
    // Laid out at the size asked for, then back at its own.
    const QRect before = geometry();
    QPixmap pixmap;
    {
        const QScopedValueRollback<bool> reading(m_reading, true);
        resize(size);
        layoutCharts();
        finishAnimations();
        pixmap = grabDashboard();
    }
    setGeometry(before);
    layoutCharts();
    return pixmap;
}

void MNDashboardView::refresh()
{
    rebuildCharts();
    setRefreshPending(false);
}

void MNDashboardView::rebuildCharts()
{
    MNBusyCursor busy;
    MNUpdatesDisabler noUpdates(this);
    ++m_buildCount;
    // Up to date from here: whoever chartsChanged tells finds nothing to rebuild.
    m_rebuildDue = false;
    setRefreshPending(false);
    const QList<DashboardChartData> records =
            document() ? document()->dashboardChartData(false) : QList<DashboardChartData>();

    for (int i = 0; i < records.size(); ++i) {
        const DashboardChartData &record = records.at(i);
        if (m_chartViews.size() < i + 1) {
            auto *view = new MNDashboardChartView(new MNDashboardChart, this);
            // Hidden until the filter bar's box for it says otherwise.
            view->setVisible(false);
            m_chartViews.append(view);
        }
        MNDashboardChart *chart = m_chartViews.at(i)->dashboardChart();
        chart->setTitle(record.title);
        chart->setToolTip(record.description);
        chart->setProperty(kDashboardChartTip, record.description);
        QPieSeries *series = chart->pieSeries();
        if (!series) {
            series = new QPieSeries(chart);
            chart->addSeries(series);
            MNDashboardChartView *view = m_chartViews.at(i);
            connect(series, &QPieSeries::hovered, view, [view, chart](QPieSlice *slice, bool state) {
                // The chart's tip names the slice under the mouse while it is there.
                const QString text = state ? dashboardSliceText(slice)
                                           : chart->property(kDashboardChartTip).toString();
                chart->setToolTip(text);
                if (state)
                    QToolTip::showText(QCursor::pos(), text, view);
                else
                    QToolTip::hideText();
            });
        }
        int kept = 0;
        for (const DashboardSlice &data : record.slices) {
            if (data.count <= 0)
                continue;
            const QString label = QStringLiteral("%1 (%2)").arg(data.label).arg(data.count);
            QPieSlice *slice = nullptr;
            if (kept < series->count()) {
                slice = series->slices().at(kept);
                slice->setLabel(label);
                slice->setValue(data.count);
            } else {
                slice = series->append(label, data.count);
            }
            slice->setProperty(kDashboardSliceName, data.label);
            if (data.colour.isValid())
                slice->setBrush(QBrush(data.colour));
            ++kept;
        }
        while (series->count() > kept)
            series->remove(series->slices().constLast());
    }
    while (m_chartViews.size() > records.size())
        delete m_chartViews.takeLast();

    applyChartType();
    applyLegend();
    emit chartsChanged();
}

void MNDashboardView::applyChartType()
{
    for (MNDashboardChartView *view : std::as_const(m_chartViews)) {
        if (QPieSeries *series = view->dashboardChart()->pieSeries())
            series->setHoleSize(m_chartType == Pie ? 0.0 : kDashboardDonutHole);
    }
}

void MNDashboardView::applyLegend()
{
    // A mode from a damaged plan file shows as the first one.
    const int mode = m_legend >= LegendTop && m_legend <= LegendCallout ? m_legend : LegendTop;
    const bool callout = mode == LegendCallout;
    for (MNDashboardChartView *view : std::as_const(m_chartViews)) {
        MNDashboardChart *chart = view->dashboardChart();
        QPieSeries *series = chart->pieSeries();
        if (!series)
            continue;
        series->setPieSize(callout ? kDashboardCalloutPieSize : kDashboardPieSize);
        series->setLabelsVisible(callout);
        if (callout)
            series->setLabelsPosition(QPieSlice::LabelOutside);
        chart->legend()->setVisible(!callout);
        switch (mode) {
        case LegendRight:
            view->setLegendAlignment(Qt::AlignRight);
            break;
        case LegendBottom:
            view->setLegendAlignment(Qt::AlignBottom);
            break;
        case LegendLeft:
            view->setLegendAlignment(Qt::AlignLeft);
            break;
        case LegendTop:
            view->setLegendAlignment(Qt::AlignTop);
            break;
        default:
            break;
        }
    }
    layoutCharts();
}

void MNDashboardView::layoutCharts()
{
    for (MNDashboardChartView *view : std::as_const(m_chartViews))
        m_layout->removeWidget(view);
    const int columns = qBound(1, m_columns, 6);
    int n = 0;
    for (MNDashboardChartView *view : std::as_const(m_chartViews)) {
        if (view->isHidden())
            continue;
        m_layout->addWidget(view, n / columns, n % columns);
        ++n;
    }
    update();
    // A hidden pane does no layout work: it lays out when shown.
    if (!laysOut())
        return;
    m_layout->activate();
    if (!isVisible()) {
        // Read while hidden: the charts take their places' sizes now, not
        // when shown.
        for (MNDashboardChartView *view : std::as_const(m_chartViews)) {
            MNDashboardChart *chart = view->dashboardChart();
            if (!view->isHidden() && chart->size() != QSizeF(view->size())) {
                QResizeEvent resized(view->size(), chart->size().toSize());
                QCoreApplication::sendEvent(view, &resized);
            }
        }
    }
    fitCharts();
}

bool MNDashboardView::laysOut() const
{
    return m_reading || isVisible();
}

bool MNDashboardView::event(QEvent *event)
{
    const bool done = QWidget::event(event);
    // The grid has just placed the charts again, as the pane's resize does
    // (resizeEvent) and its own layout pass (layoutCharts).
    if (event->type() == QEvent::LayoutRequest)
        fitCharts();
    return done;
}

void MNDashboardView::fitCharts()
{
    if (!laysOut())
        return;
    QMap<int, QList<MNDashboardChartView *>> rows;
    for (int i = 0; i < m_chartViews.size(); ++i) {
        if (m_chartViews.at(i)->isHidden())
            continue;
        const int row = gridCell(i).first;
        if (row >= 0)
            rows[row] << m_chartViews.at(i);
    }
    for (const QList<MNDashboardChartView *> &row : std::as_const(rows))
        fitRow(row);
}

void MNDashboardView::fitRow(const QList<MNDashboardChartView *> &row)
{
    QString key;
    for (const MNDashboardChartView *view : row)
        key += view->fitKey() + QLatin1Char('\n');
    bool same = true;
    for (const MNDashboardChartView *view : row)
        same = same && view->lastRowFit() == key;
    if (same)
        return;

    // Each chart's own best way; the row takes the last of them, so that
    // every legend of the row stands on the same side.
    const QList<MNDashboardChartView::LegendPlacement> placements =
            row.first()->legendPlacements();
    QList<qsizetype> ways;
    qsizetype way = 0;
    for (MNDashboardChartView *view : row) {
        ways << placements.indexOf(view->fitLegend());
        way = std::max(way, ways.constLast());
    }
    // The others laid out that way too (a chart that cannot be whole that
    // way moves the whole row on to the next).
    for (bool whole = false; !whole;) {
        whole = true;
        for (int i = 0; i < row.size() && whole; ++i) {
            if (ways.at(i) != way)
                whole = row.at(i)->placeLegend(placements.at(way));
            if (whole)
                ways[i] = way;
        }
        if (!whole)
            way = std::min(way + 1, placements.size() - 1);
    }
    // At one font size, the smallest any of them needs.
    qreal pointSize = 0;
    for (const MNDashboardChartView *view : row) {
        const qreal own = view->legendPointSize();
        pointSize = pointSize > 0 ? std::min(pointSize, own) : own;
    }
    for (MNDashboardChartView *view : row) {
        if (view->legendPointSize() > pointSize)
            view->placeLegend(placements.at(way), pointSize);
    }
    // Pies of one size: each plot as small as the smallest, where it was.
    QSizeF least;
    for (const MNDashboardChartView *view : row) {
        const QSizeF plot = view->dashboardChart()->plotArea().size();
        least = least.isValid() ? least.boundedTo(plot) : plot;
    }
    for (MNDashboardChartView *view : row) {
        MNDashboardChart *chart = view->dashboardChart();
        const QRectF plot = chart->plotArea();
        if (plot.size() != least) {
            // Kept to the side away from the legend, where the plots of the
            // row line up, and centred along it.
            QRectF smaller(QPointF(), least);
            smaller.moveCenter(plot.center());
            const Qt::Alignment side = view->legendSide();
            if (side & Qt::AlignBottom)
                smaller.moveTop(plot.top());
            else if (side & Qt::AlignTop)
                smaller.moveBottom(plot.bottom());
            else if (side & Qt::AlignRight)
                smaller.moveLeft(plot.left());
            else if (side & Qt::AlignLeft)
                smaller.moveRight(plot.right());
            chart->setPlotArea(smaller);
        }
        view->setLastRowFit(key);
    }
    // Each legend by its pie, however tall the charts' boxes.
    qreal reach = 0.0;
    for (const MNDashboardChartView *view : row)
        reach = std::max(reach, view->legendReach());
    for (MNDashboardChartView *view : row)
        view->bringLegendToPie(reach);
}

void MNDashboardView::finishAnimations()
{
    for (MNDashboardChartView *view : std::as_const(m_chartViews)) {
        MNDashboardChart *chart = view->dashboardChart();
        const QChart::AnimationOptions options = chart->animationOptions();
        if (options == QChart::NoAnimation)
            continue;
        chart->setAnimationOptions(QChart::NoAnimation);
        // Without animations, a new pie size lays the slices out at once.
        if (QPieSeries *series = chart->pieSeries()) {
            const qreal size = series->pieSize();
            series->setPieSize(size / 2);
            series->setPieSize(size);
        }
        chart->setAnimationOptions(options);
    }
}

QPair<int, int> MNDashboardView::gridCell(int index) const
{
    if (index < 0 || index >= m_chartViews.size())
        return { -1, -1 };
    const int at = m_layout->indexOf(m_chartViews.at(index));
    if (at < 0)
        return { -1, -1 };
    int row = -1;
    int column = -1;
    int rowSpan = 0;
    int columnSpan = 0;
    m_layout->getItemPosition(at, &row, &column, &rowSpan, &columnSpan);
    return { row, column };
}

void MNDashboardView::setChartType(int type)
{
    MNBusyCursor busy;
    m_chartType = type;
    applyChartType();
}

void MNDashboardView::setLegend(int mode)
{
    MNBusyCursor busy;
    m_legend = mode;
    applyLegend();
}

void MNDashboardView::setColumns(int columns)
{
    m_columns = columns;
    layoutCharts();
}

void MNDashboardView::setChartVisible(int index, bool visible)
{
    if (index < 0 || index >= m_chartViews.size())
        return;
    m_chartViews.at(index)->setVisible(visible);
    update();
    emit chartsChanged();
}

bool MNDashboardView::isEmpty() const
{
    for (const MNDashboardChartView *view : m_chartViews) {
        if (!view->isHidden() && view->dashboardChart()->hasSlices())
            return false;
    }
    return true;
}

void MNDashboardView::print()
{
    bringUpToDate();
    printThroughShell(this, this, document());
}

QPixmap MNDashboardView::grabDashboard()
{
    if (isVisible())
        return grab();
    // Hidden, the pane is drawn here: Qt's grab of a hidden widget lays the
    // whole window out again with its hidden panes shown for a moment.
    const qreal ratio = devicePixelRatioF();
    QPixmap pixmap(size() * ratio);
    if (pixmap.isNull())
        return pixmap;
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(palette().color(backgroundRole()));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (MNDashboardChartView *view : std::as_const(m_chartViews)) {
        if (!view->isHidden())
            view->drawInto(painter, view->geometry());
    }
    paintHintAndFrame(painter);
    return pixmap;
}

void MNDashboardView::copyToClipboard()
{
    const QPixmap pixmap = picture();
    if (pixmap.isNull()) {
        showCriticalMessage(tr("Unable to copy dashboard pane to clipboard.\nYou may have "
                               "insufficient memory.\nTry closing some other applications."),
                            tr("OK"));
        return;
    }
    QApplication::clipboard()->setPixmap(pixmap, QClipboard::Clipboard);
}

void MNDashboardView::clearView()
{
    for (MNDashboardChartView *view : std::as_const(m_chartViews))
        view->dashboardChart()->removeAllSeries();
    update();
    emit chartsChanged();
}

QBrush MNDashboardView::backgroundBrush() const
{
    return QBrush(palette().color(backgroundRole()));
}

QRectF MNDashboardView::printRect() const
{
    return QRectF(rect());
}

void MNDashboardView::render(int pageWidth, int pageHeight, double, bool, int hAdjust, int vAdjust,
                             int, QPainter *painter)
{
    if (!painter || pageWidth <= 0 || pageHeight <= 0)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->setBackground(backgroundBrush());
    painter->fillRect(QRect(0, 0, pageWidth, pageHeight), backgroundBrush());
    // Laid out in the page's shape, the picture fills the page.
    const QSize own = size();
    QSize pageShaped = own;
    if (!own.isEmpty()) {
        const double page = double(pageWidth) / pageHeight;
        if (double(own.width()) / own.height() > page)
            pageShaped = QSize(own.width(), std::max(1, int(std::lround(own.width() / page))));
        else
            pageShaped = QSize(std::max(1, int(std::lround(own.height() * page))), own.height());
    }
    const QPixmap pixmap = picture(pageShaped);
    if (!pixmap.isNull()) {
        // Scaled as it is drawn: a copy at a printer's resolution would take
        // hundreds of megabytes.
        const QSize scaled = pixmap.size().scaled(pageWidth, pageHeight, Qt::KeepAspectRatio);
        QRect target(QPoint(0, 0), scaled);
        if (pageWidth > scaled.width())
            target.moveLeft((pageWidth - scaled.width()) / 2);
        else
            target.moveTop((pageHeight - scaled.height()) / 2);
        // Moved only within the room the page leaves: past its edge the
        // charts and their keys would be cut off.
        target.translate(int(MNPrintPages::heldAdjustment(hAdjust, target.left(), target.width(),
                                                          pageWidth)),
                         int(MNPrintPages::heldAdjustment(vAdjust, target.top(), target.height(),
                                                          pageHeight)));
        painter->drawPixmap(target, pixmap);
    }
    painter->restore();
}

void MNDashboardView::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    if (MNShellServices *shell = shellServices())
        shell->setActiveView(this);
}

void MNDashboardView::showEvent(QShowEvent *event)
{
    if ((isRefreshPending() || m_rebuildDue) && isVisible()) {
        rebuildCharts();
        setRefreshPending(false);
    } else {
        layoutCharts();
    }
    QWidget::showEvent(event);
}

void MNDashboardView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The layout has given the charts their sizes already.
    fitCharts();
}

void MNDashboardView::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    paintHintAndFrame(painter);
}

void MNDashboardView::paintHintAndFrame(QPainter &painter) const
{
    bool anyShown = false;
    for (const MNDashboardChartView *view : std::as_const(m_chartViews))
        anyShown = anyShown || !view->isHidden();
    painter.save();
    if (!anyShown) {
        QFont font = QApplication::font();
        font.setPointSize(10);
        painter.setFont(font);
        painter.setPen(Qt::gray);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, emptyHint());
    }
    QPen pen(palette().brush(QPalette::Current, QPalette::Dark), 1, Qt::SolidLine, Qt::SquareCap,
             Qt::BevelJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
    painter.restore();
}

QString MNDashboardView::emptyHint() const
{
    return tr("Check a chart to display\nClick the %1 button at top left to see the checkboxes")
            .arg(tr("'more'"));
}
