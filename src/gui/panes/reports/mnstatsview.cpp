#include "mnstatsview.h"

#include "mnbusylock.h"
#include "mncateringreport.h"
#include "mncursors.h"
#include "mndetailedreport.h"
#include "mnmultiplanreport.h"
#include "mndocument.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnreportframe.h"
#include "mnshellservices.h"
#include "mnsummaryreport.h"
#include "mntable.h"
#include "mntroubleshootingreport.h"
#include "mnwidgethelpers.h"

#include <QProgressDialog>
#include <QTextDocument>

#include <cmath>
#include <memory>

namespace {

MNStatsView::MultiPlanProgressHook &statsViewProgressHook()
{
    static MNStatsView::MultiPlanProgressHook hook;
    return hook;
}

} // namespace

MNStatsView::MNStatsView(QWidget *parent, MNDocument *document) : MNTextView(parent, document)
{
    setObjectName(QStringLiteral("Report"));
    if (document) {
        connect(document, &MNDocument::eventReorder2Tables, this, &MNStatsView::updateOnRefresh);
        connect(document, &MNDocument::eventReorderTables, this, &MNStatsView::updateOnRefresh);
        connect(document, &MNDocument::eventDocumentNameChange, this,
                &MNStatsView::updateOnRefresh);
        connect(document, &MNDocument::eventNewGroup, this, &MNStatsView::updateOnRefresh);
        // Group edits already reach the base's updateOnEditGroup: one rebuild.
        connect(document, &MNDocument::eventUnitsChange, this, &MNStatsView::updateOnRefresh);
        connect(document, &MNDocument::eventEditAffinity, this,
                &MNStatsView::updateOnAffinityChange);
        connect(document, &MNDocument::eventBulkEditAffinities, this,
                &MNStatsView::updateOnAffinityChange);
        connect(document, &MNDocument::eventEditCustomAffinity, this,
                &MNStatsView::updateOnAffinityChange);
        connect(document, &MNDocument::eventVisualizationColoursChanged, this,
                &MNStatsView::updateOnColoursChange);
    }
    wrapToPaneWidth();
    setBackgroundColour(Qt::white);
    setToolTip(tr("<b>Reports  pane</b><br/>Displays reports for your current plan."));
}

bool MNStatsView::isMultiPlanCode(int code)
{
    return code == MultiPlanSummary || code == MultiPlanPairs || code == MultiPlanMatrix
            || code == MultiPlanGuestSeating;
}

int MNStatsView::validCode(int code)
{
    return code >= Summary && code <= Catering ? code : Summary;
}

void MNStatsView::setReport(int code, const QString &displayProperty, int guestFilter,
                            const QString &groupBy, bool rebuild)
{
    m_reportCode = validCode(code);
    m_displayProperty = displayProperty;
    m_guestFilter = guestFilter;
    m_groupBy = groupBy;
    if (!rebuild) {
        if (isMultiPlanCode(m_reportCode))
            emptyPage();
        else
            setRefreshPending(true);
        return;
    }
    if (isVisible() && !isHeld()) {
        buildPage();
        showContent();
        setRefreshPending(false);
    } else {
        setRefreshPending(true);
    }
}

void MNStatsView::setMultiPlanProgressHook(MultiPlanProgressHook hook)
{
    statsViewProgressHook() = std::move(hook);
}

bool MNStatsView::buildMultiPlanReport(const QStringList &planPaths, int code, int matchBy,
                                       bool detailed, bool nextTo, int minimumCount,
                                       bool showSeats)
{
    if (!isMultiPlanCode(code))
        return false;
    // The progress window lets events through: no other command may start
    // meanwhile. A command that asks for the report (Auto Assign Multiple)
    // holds the state already; the lock nests.
    MNBusyLock lock;
    MNBusyCursor busy;
    MNMultiPlanRequest request;
    request.planPaths = planPaths;
    request.reportCode = code;
    request.matchByName = matchBy > 0;
    request.detailed = detailed;
    request.nextTo = nextTo;
    request.minimumCount = std::max(minimumCount, 1);
    request.showSeats = showSeats;
    const MNReportColours colours { alternateBaseColour(), darkerAlternateBaseColour() };

    QProgressDialog progress(tr("Reading the plans..."), tr("Cancel"), 0, 100, this);
    progress.setWindowTitle(tr("Multi-Plan Report"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(500);
    const int readingShare = multiPlanReadingShare(code);
    const auto told = [&](int percent) {
        if (percent > readingShare)
            progress.setLabelText(tr("Comparing the guests..."));
        progress.setValue(percent);
        if (const MultiPlanProgressHook &hook = statsViewProgressHook())
            hook(&progress);
        return !progress.wasCanceled();
    };
    if (!::buildMultiPlanReport(page(), colours, request, MNView::document(), told))
        return false;
    // Laying the page out cannot be stopped half way.
    progress.setCancelButton(nullptr);
    progress.setLabelText(tr("Showing the report..."));
    progress.setValue(100);
    m_reportCode = code;
    showContent();
    setRefreshPending(false);
    return true;
}

int MNStatsView::printWidth() const
{
    int width = 1000;
    if (const MNShellServices *shell = shellServices()) {
        const int printerWidth = shell->printerPageWidth();
        if (printerWidth > 0)
            width = qMax(printerWidth, 400);
    }
    return int(width * 0.95);
}

void MNStatsView::wrapToPaneWidth()
{
    setLineWrapMode(QTextEdit::WidgetWidth);
}

QRectF MNStatsView::printRect() const
{
    if (lineWrapMode() == QTextEdit::NoWrap)
        return MNTextView::printRect();
    const int width = printWidth();
    if (m_printHeightWidth != width) {
        std::unique_ptr<QTextDocument> copy = shownCopy();
        copy->setTextWidth(width);
        m_printHeight = copy->size().height();
        m_printHeightWidth = width;
    }
    return QRectF(0, 0, width, std::ceil(m_printHeight));
}

QString MNStatsView::emptyHint() const
{
    if (isMultiPlanCode(m_reportCode)) {
        if (isEmptyText())
            return tr("Click 'Choose plans%1' then 'Go'").arg(QStringLiteral("..."));
        return QString();
    }
    const MNDocument *plan = MNView::document();
    if (plan && plan->guestCount() == 0 && plan->tableCount() == 0)
        return tr("Insert guests and tables");
    return QString();
}

void MNStatsView::updateOnRefresh()
{
    // A multi-plan report stays as built until it is asked for again.
    if (isMultiPlanCode(m_reportCode))
        return;
    MNTextView::updateOnRefresh();
}

void MNStatsView::updateOnAffinityChange()
{
    if (m_reportCode == Summary || m_reportCode == Troubleshooting)
        updateOnRefresh();
}

void MNStatsView::updateOnColoursChange()
{
    if (m_reportCode == Catering)
        updateOnRefresh();
}

void MNStatsView::showContent()
{
    if (m_reportCode == MultiPlanMatrix || m_reportCode == MultiPlanGuestSeating)
        setLineWrapMode(QTextEdit::NoWrap);
    else
        wrapToPaneWidth();
    m_printHeightWidth = -1;
    MNTextView::showContent();
}

void MNStatsView::emptyPage()
{
    page().clearPage();
    setPlainText(QString());
    m_printHeightWidth = -1;
    setRefreshPending(false);
    emit contentShown();
}

void MNStatsView::buildContent()
{
    const MNDocument *plan = MNView::document();
    if (!plan)
        return;
    MNBusyCursor busy;
    const MNReportColours colours { alternateBaseColour(), darkerAlternateBaseColour() };
    switch (m_reportCode) {
    case Summary:
        buildSummaryReport(page(), *plan, colours);
        break;
    case Troubleshooting:
        buildTroubleshootingReport(page(), *plan, colours);
        break;
    case Catering:
        buildCateringReport(page(), *plan, colours, backgroundBrush().color());
        break;
    case DetailedSummary:
    case DetailedGuests: {
        MNDetailedReportRequest request;
        request.summary = m_reportCode == DetailedSummary;
        request.displayProperty = m_displayProperty;
        request.groupBy = m_groupBy;
        request.guestFilter = m_guestFilter;
        request.paneBackground = backgroundBrush().color();
        buildDetailedReport(page(), *plan, colours, request);
        break;
    }
    case MultiPlanSummary:
    case MultiPlanPairs:
    case MultiPlanMatrix:
    case MultiPlanGuestSeating:
        // Built by the multi-plan run; until then the pane stays empty.
        page().clearPage();
        break;
    }
}
