/*
 * Shows the plan's guest chart from the plan's data and the view's options. A refresh copies the
 * plan's font and colours onto the widget before the base class does its part, and buildContent
 * fills the page and keeps the number of guests listed. The empty hint relies on that number, so
 * it speaks of the last page built. Title and footer live in the plan, not in the view.
 */
#include "mnguestchartview.h"

#include "mndocument.h"
#include "mngradient.h"
#include "mnguestchartpage.h"
#include "mntable.h"

MNGuestChartView::MNGuestChartView(QWidget *parent, MNDocument *document)
    : MNTextView(parent, document)
{
    setObjectName(QStringLiteral("Guest chart"));
    if (document) {
        connect(document, &MNDocument::eventReorderTables, this,
                &MNGuestChartView::onTableOrderChanges);
        connect(document, &MNDocument::eventReorder2Tables, this,
                &MNGuestChartView::onTableOrderChanges);
    }
    setToolTip(tr("<b>Guest chart pane</b><br/>Displays a printable chart, ordered by "
                  "guest/group."));
}

MNHeaderFooter MNGuestChartView::header() const
{
    const MNDocument *plan = MNView::document();
    return plan ? plan->guestChartHeader() : MNHeaderFooter();
}

void MNGuestChartView::setHeader(const MNHeaderFooter &header)
{
    if (MNDocument *plan = MNView::document())
        plan->setGuestChartHeader(header);
    updateOnRefresh();
}

MNHeaderFooter MNGuestChartView::footer() const
{
    const MNDocument *plan = MNView::document();
    return plan ? plan->guestChartFooter() : MNHeaderFooter();
}

void MNGuestChartView::setFooter(const MNHeaderFooter &footer)
{
    if (MNDocument *plan = MNView::document())
        plan->setGuestChartFooter(footer);
    updateOnRefresh();
}

QString MNGuestChartView::emptyHint() const
{
    const MNDocument *plan = MNView::document();
    if (!plan)
        return QString();
    if (plan->guestCount() == 0)
        return tr("Insert/Import guests");
    if (m_listedCount > 0)
        return QString();
    // With 12 guests, 5 of them seated and none listed, the filter gets the blame; with none
    // seated, the hint asks for seating instead.
    if (plan->assignedGuestCount() > 0)
        return tr("All hidden by 'For' filter");
    return tr("Assign guests");
}

void MNGuestChartView::setGuestFilter(int filter)
{
    // Written before optionChanged(), so that whatever follows from it reads the new filter.
    editableOptions().guestFilter = filter;
    optionChanged();
}

void MNGuestChartView::refresh()
{
    if (const MNDocument *plan = MNView::document()) {
        setFont(plan->guestChartFont());
        setBackgroundColour(plan->guestChartBackground().averageColour());
        QPalette palette = this->palette();
        palette.setColor(QPalette::Text, plan->guestChartTextColour());
        setPalette(palette);
    }
    MNTextView::refresh();
}

void MNGuestChartView::onTableOrderChanges()
{
    // Rows by guest do not depend on the order of tables, so a reorder costs them no update.
    if (!options().byGuest)
        updateOnRefresh();
}

void MNGuestChartView::buildContent()
{
    // Zeroed first: without a plan, the count of an earlier page must not linger.
    m_listedCount = 0;
    if (const MNDocument *plan = MNView::document())
        m_listedCount = buildGuestChartPage(page(), *plan, options());
}
