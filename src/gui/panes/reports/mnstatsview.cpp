/*
 * Shows one report as a text page and decides when that page has to be built again. setReport
 * stores a code with its options, then builds at once, queues the build or leaves it pending;
 * buildContent picks the builder for the stored code. Multi-plan codes take another path:
 * refreshes pass them by, and buildMultiPlanReport fills the page under a progress window. Both
 * paths are steered by the stored code, so it has to be set before the page is cleared, built or
 * shown. The print height is kept between calls and dropped when other text is shown.
 */
#include "mnstatsview.h"

#include "mnbusylock.h"
#include "mncateringreport.h"
#include "mncursors.h"
#include "mndetailedreport.h"
#include "mnmultiplanreport.h"
#include "mndocument.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnqueuedrefresh.h"
#include "mnreportframe.h"
#include "mnshellservices.h"
#include "mnsummaryreport.h"
#include "mntable.h"
#include "mntroubleshootingreport.h"
#include "mnwidgethelpers.h"

#include <QAbstractTextDocumentLayout>
#include <QProgressDialog>
#include <QTextBlock>
#include <QTextDocument>

#include <cmath>
#include <memory>

namespace {

// One hook serves every view, since the setter and the multi-plan run both reach it through this
// reference. It starts empty, so the run tests it before calling.
MNStatsView::MultiPlanProgressHook &statsViewProgressHook()
{
    static MNStatsView::MultiPlanProgressHook hook;
    return hook;
}

} // namespace

// A null document is accepted and leaves the pane without plan signals. Table, group, name and
// unit signals go straight to updateOnRefresh; affinity and colour signals go through slots that
// first look at the report shown, so an edit it does not depend on costs no rebuild.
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

// The multi-plan codes are 3, 5, 6 and 7, with Troubleshooting at 4 between them, so each is
// compared by itself: a range test would take Troubleshooting in.
bool MNStatsView::isMultiPlanCode(int code)
{
    return code == MultiPlanSummary || code == MultiPlanPairs || code == MultiPlanMatrix
            || code == MultiPlanGuestSeating;
}

// Relies on the codes running from Summary to Catering without a gap; a code added after Catering
// needs this upper bound moved. For example 9 and -1 both become 0.
int MNStatsView::validCode(int code)
{
    return code >= Summary && code <= Catering ? code : Summary;
}

// "N/A" is not looked up, so it stays a plain text with no property. The same holds for a name the
// plan does not know, which is then compared and shown by its text alone.
MNStatsView::PropertyChosen MNStatsView::choose(const QString &name) const
{
    PropertyChosen chosen { name, {} };
    const MNDocument *plan = document();
    if (plan && name != QLatin1String("N/A")) {
        const MNGuestProperty property = plan->guestPropertyByName(name);
        if (property.id() != MNGuestProperty::InvalidId)
            chosen.property = MNPropertyChoice::of(plan, property);
    }
    return chosen;
}

// A property that was found when chosen is looked up again on each call, so a renamed field gives
// its new name. The stored name is used just for choices that never had a property.
QString MNStatsView::nameNow(const PropertyChosen &chosen) const
{
    if (chosen.property.isNone())
        return chosen.name;
    const MNGuestProperty *property = chosen.property.find(document());
    return property ? property->name() : QString();
}

// When either side has no property, the two match only if both have none and their texts are
// equal. A text choice therefore never equals a real property, even one of the same name.
bool MNStatsView::sameChoice(const PropertyChosen &shown, const QString &name) const
{
    const PropertyChosen chosen = choose(name);
    if (chosen.property.isNone() || shown.property.isNone())
        return chosen.property.isNone() && shown.property.isNone() && chosen.name == shown.name;
    return chosen.property == shown.property;
}

// The code is normalised first, as setReport does when storing it, so asking for code 42 while the
// Summary is stored counts as the same report.
bool MNStatsView::showsReport(int code, const QString &displayProperty, int guestFilter,
                              const QString &groupBy) const
{
    return validCode(code) == m_reportCode && guestFilter == m_guestFilter
            && sameChoice(m_displayProperty, displayProperty) && sameChoice(m_groupBy, groupBy);
}

QString MNStatsView::displayProperty() const
{
    return nameNow(m_displayProperty);
}

QString MNStatsView::groupBy() const
{
    return nameNow(m_groupBy);
}

void MNStatsView::setReport(int code, const QString &displayProperty, int guestFilter,
                            const QString &groupBy, bool rebuild)
{
    m_reportCode = validCode(code);
    m_displayProperty = choose(displayProperty);
    m_guestFilter = guestFilter;
    m_groupBy = choose(groupBy);
    startAtTop();
    // The caller expects a refresh to follow, so a single-plan report is just marked pending. A
    // multi-plan report ignores refreshes and would keep the old text, so the pane is emptied
    // here.
    if (!rebuild) {
        if (isMultiPlanCode(m_reportCode))
            emptyPage();
        else
            setRefreshPending(true);
        return;
    }
    // A hidden or held pane only notes that it is out of date. Otherwise the build is offered to
    // the refresh queue and done here if the queue does not take it. Multi-plan codes skip the
    // queue because the queued updateOnRefresh would return without doing anything, leaving the
    // previous report on show.
    if (!isVisible() || isHeld()) {
        setRefreshPending(true);
    } else if (isMultiPlanCode(m_reportCode)
               || !MNQueuedRefreshes::defer(this, [this] { updateOnRefresh(); })) {
        buildPage();
        showContent();
        setRefreshPending(false);
    }
}

void MNStatsView::setMultiPlanProgressHook(MultiPlanProgressHook hook)
{
    statsViewProgressHook() = std::move(hook);
}

// Returns false without touching the pane for a single-plan code. After that the code is stored
// before any event can run, so a plan signal arriving during the build meets a multi-plan code in
// updateOnRefresh and does not replace the half-built page.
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
    // A count below 1 is raised to 1, so zero or a negative count never reaches the builder.
    request.minimumCount = std::max(minimumCount, 1);
    request.showSeats = showSeats;
    const MNReportColours colours { alternateBaseColour(), darkerAlternateBaseColour() };

    // Nothing of the report shown before stays while the plans are read:
    // a cancelled run leaves the pane empty, never an older report that
    // could be taken for the one asked for.
    m_reportCode = code;
    page().clearPage();
    setPlainText(QString());
    m_printHeightWidth = -1;

    QProgressDialog progress(tr("Reading the plans..."), tr("Cancel"), 0, 100, this);
    progress.setWindowTitle(tr("Multi-Plan Report"));
    progress.setWindowModality(Qt::WindowModal);
    // Left on, these two would reset and close the window by itself at 100. It is to stay until
    // this method returns.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(500);
    // Building takes the first part of the bar, laying the page out for
    // the pane the rest: on a large matrix both take seconds.
    const int buildShare = 80;
    // The reading share is scaled to the same 0 to 80 range as the build. If reading were half of
    // the build it would end at 50 * 80 / 100 = 40 on the bar, and the label changes once the bar
    // is past that.
    const int readingShare = multiPlanReadingShare(code) * buildShare / 100;
    // Moves the bar, then calls the hook, then asks about Cancel, in that order: a hook that
    // cancels the window is noticed in the same step. For a window-modal dialog setValue also
    // processes events, which is how a click on Cancel gets through.
    const auto told = [&](int percent) {
        progress.setValue(percent);
        if (const MultiPlanProgressHook &hook = statsViewProgressHook())
            hook(&progress);
        return !progress.wasCanceled();
    };
    const auto built = [&](int percent) {
        const int shown = percent * buildShare / 100;
        if (shown > readingShare)
            progress.setLabelText(tr("Comparing the guests..."));
        return told(shown);
    };
    // The leading :: picks the free builder function; without it the name would mean this method.
    // The visible text was emptied above and has not been set since, so after a cancel only the
    // unfinished page needs clearing.
    if (!::buildMultiPlanReport(page(), colours, request, MNView::document(), built)) {
        page().clearPage();
        return false;
    }
    progress.setLabelText(tr("Showing the report..."));
    // The scroll bar stays while the page is laid out, as showContent keeps
    // it: one appearing half way would have the page laid out again.
    const Qt::ScrollBarPolicy policy = verticalScrollBarPolicy();
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    showContent();
    // The pane would lay a long page out bit by bit after the window has
    // gone, growing for seconds with no sign of work: it is laid out here,
    // block by block, under the progress window.
    const bool laidOut = layOutShownPage([&](int done, int total) {
        return told(buildShare + (100 - buildShare) * done / std::max(1, total));
    });
    setVerticalScrollBarPolicy(policy);
    // Here the report is already in the pane, so a cancel has to clear the visible text as well as
    // the page.
    if (!laidOut) {
        emptyPage();
        return false;
    }
    // The answer is ignored: the report is complete, and a Cancel at this point no longer takes it
    // away.
    told(100);
    setRefreshPending(false);
    return true;
}

// Uses at most 50 steps, fewer when the page has fewer blocks. With 120 blocks step 1 asks for
// block 1 and step 50 for block 119, the last; with 3 blocks the steps ask for 0, 1 and 2.
bool MNStatsView::layOutShownPage(const std::function<bool(int, int)> &step)
{
    QTextDocument *text = textDocument();
    QAbstractTextDocumentLayout *layout = text->documentLayout();
    const int blocks = text->blockCount();
    const int steps = std::min(blocks, 50);
    for (int s = 1; s <= steps; ++s) {
        // Asking where a block is lays the page out down to it.
        const QTextBlock block = text->findBlockByNumber(blocks * s / steps - 1);
        if (block.isValid())
            layout->blockBoundingRect(block);
        if (!step(s, steps))
            return false;
    }
    // And the whole of it, so the scroll bar knows the page's length.
    layout->documentSize();
    return true;
}

// A printer width of zero or less counts as unknown and keeps the default of 1000. The floor of
// 400 applies before the margin is taken, so a printer width of 300 gives 380, the smallest result
// possible.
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
    // The height is measured again when the width differs from the one it was measured for. The
    // mark -1 forces this, as printWidth is never negative. Measuring is done on a copy, so the
    // page on screen keeps its own wrapping.
    if (m_printHeightWidth != width) {
        std::unique_ptr<QTextDocument> copy = shownCopy();
        copy->setTextWidth(width);
        m_printHeight = copy->size().height();
        m_printHeightWidth = width;
    }
    return QRectF(0, 0, width, std::ceil(m_printHeight));
}

// A multi-plan code gets its hint while the pane has no text, which is the state after choosing
// the type or cancelling a run. Other reports get one only while the plan has neither guests nor
// tables.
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

bool MNStatsView::rebuildNow()
{
    return !isMultiPlanCode(m_reportCode) && MNTextView::rebuildNow();
}

// The other reports are not rebuilt for an affinity edit. A report that starts to depend on
// affinities has to be added here, or it will go stale.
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
    // These two are shown unwrapped, and printRect reads the same wrap mode to decide how they
    // print. The mode is set on every show because the previous report may have left the other
    // one.
    if (m_reportCode == MultiPlanMatrix || m_reportCode == MultiPlanGuestSeating)
        setLineWrapMode(QTextEdit::NoWrap);
    else
        wrapToPaneWidth();
    m_printHeightWidth = -1;
    MNTextView::showContent();
}

// Clears both the built page and the visible text, but leaves the report code, so emptyHint can
// still tell which hint applies. contentShown is emitted here because this path does not pass
// through showContent.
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
    // There is no default case: the codes stored come from validCode or have passed
    // isMultiPlanCode, so each one is listed. A new code needs its own case, or nothing will be
    // built for it.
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
        // The names are resolved at build time, so a field renamed since it was chosen is asked
        // for by its present name. A field that is gone gives an empty name.
        request.displayProperty = displayProperty();
        request.groupBy = groupBy();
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
