#include "mndashboardview.h"

#include "mncursors.h"
#include "mndashboardchartdata.h"
#include "mndocument.h"
#include "mnguest.h"
#include "mnmessages.h"
#include "mnshellservices.h"
#include "mnsignalblocker.h"
#include "mntable.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QGraphicsLayout>
#include <QGraphicsTextItem>
#include <QGridLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPixmap>
#include <QResizeEvent>
#include <QShowEvent>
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

void MNDashboardChartView::resizeEvent(QResizeEvent *event)
{
    QChartView::resizeEvent(event);
    fitLegend();
}

void MNDashboardChartView::attachLegendAgain()
{
    if (!m_legendPlacedHere)
        return;
    m_legendPlacedHere = false;
    if (QChart *c = chart()) {
        c->legend()->attachToChart();
        c->setPlotArea(QRectF());
    }
}

bool MNDashboardChartView::placeLegendBeside(Qt::Alignment side)
{
    QChart *c = chart();
    QLegend *legend = c->legend();
    legend->setAlignment(side);
    QFont font = legend->font();
    font.setPointSizeF(m_legendPointSize);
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
            legend->detachFromChart();
            m_legendPlacedHere = true;
            if (legendWholeAt(c, place, pie))
                return true;
            attachLegendAgain();
        }
        if (!shrinkLegendFont(legend, font))
            return false;
    }
}

bool MNDashboardChartView::placeLegendInRows(Qt::Alignment side)
{
    QChart *c = chart();
    QLegend *legend = c->legend();
    QFont font = legend->font();
    font.setPointSizeF(m_legendPointSize);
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
        legend->detachFromChart();
        m_legendPlacedHere = true;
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
            if (legendWholeAt(c, place, pie))
                return true;
        }
        attachLegendAgain();
        if (!shrinkLegendFont(legend, font))
            return false;
    }
}

void MNDashboardChartView::fitLegend()
{
    QChart *c = chart();
    QLegend *legend = c ? c->legend() : nullptr;
    if (!legend)
        return;
    // Measured afresh in the chart's own layout.
    attachLegendAgain();
    QFont font = legend->font();
    if (m_legendPointSize <= 0)
        m_legendPointSize = font.pointSizeF();
    if (font.pointSizeF() != m_legendPointSize) {
        font.setPointSizeF(m_legendPointSize);
        legend->setFont(font);
    }
    if (m_legendAlignment && legend->alignment() != m_legendAlignment)
        legend->setAlignment(m_legendAlignment);
    if (!legend->isVisible() || !legend->isAttachedToChart())
        return;
    // The layout elides what does not fit: measure, and shrink until nothing
    // is cut.
    const auto shrinkUntilWhole = [&] {
        for (;;) {
            if (c->layout())
                c->layout()->activate();
            if (legend->layout())
                legend->layout()->activate();
            if (!legendLabelCut(legend) || font.pointSizeF() <= kDashboardLegendLeastPoints)
                return !legendLabelCut(legend);
            font.setPointSizeF(qMax(kDashboardLegendLeastPoints, font.pointSizeF() - 0.5));
            legend->setFont(font);
        }
    };
    if (shrinkUntilWhole())
        return;
    // A row of many four-digit labels is wider than the chart: beside it
    // they stand one under another, each whole.
    const Qt::Alignment chosen = legend->alignment();
    // Beside, as wide as the labels need; else, for a narrow chart, in
    // rows under it (above it when asked to be there).
    const Qt::Alignment beside = (chosen & Qt::AlignLeft) ? Qt::AlignLeft : Qt::AlignRight;
    if (placeLegendBeside(beside))
        return;
    if (placeLegendInRows(chosen & Qt::AlignTop ? Qt::AlignTop : Qt::AlignBottom))
        return;
    // Too small for either: the place asked for.
    legend->setAlignment(chosen);
    font.setPointSizeF(m_legendPointSize);
    legend->setFont(font);
    shrinkUntilWhole();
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
    const MNDashboardChart *dashboard = dashboardChart();
    if (dashboard && dashboard->hasSlices())
        return;
    QPainter painter(viewport());
    painter.setPen(Qt::gray);
    painter.drawText(viewport()->rect(), Qt::AlignCenter, tr("No data"));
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
    connect(document, &MNDocument::eventNewGuest, this, refresh);
    connect(document, &MNDocument::eventEditGuests, this, refresh);
    connect(document, &MNDocument::eventAfterDeleteGuest, this, refresh);
    connect(document, &MNDocument::eventNewTable, this, refresh);
    connect(document, &MNDocument::eventAfterDeleteTable, this, refresh);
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
    layoutCharts();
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
        view->fitLegend();
    }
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
    printThroughShell(this, this, document());
}

QPixmap MNDashboardView::grabDashboard()
{
    return grab();
}

void MNDashboardView::copyToClipboard()
{
    const QPixmap pixmap = grabDashboard();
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
    if (hAdjust != 0 || vAdjust != 0)
        painter->translate(hAdjust, vAdjust);
    const QPixmap pixmap = grabDashboard();
    if (!pixmap.isNull()) {
        const QPixmap scaled =
                pixmap.scaled(pageWidth, pageHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QRect target(0, 0, scaled.width(), scaled.height());
        if (pageWidth > scaled.width())
            target.moveLeft((pageWidth - scaled.width()) / 2);
        else
            target.moveTop((pageHeight - scaled.height()) / 2);
        painter->drawPixmap(target, scaled);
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
    if (isRefreshPending() && isVisible()) {
        rebuildCharts();
        setRefreshPending(false);
    }
    layoutCharts();
    QWidget::showEvent(event);
}

void MNDashboardView::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    bool anyShown = false;
    for (const MNDashboardChartView *view : std::as_const(m_chartViews))
        anyShown = anyShown || !view->isHidden();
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
}

QString MNDashboardView::emptyHint() const
{
    return tr("Check a chart to display\nClick the %1 button at top left to see the checkboxes")
            .arg(tr("'more'"));
}
