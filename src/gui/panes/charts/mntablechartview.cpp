/*
 * Shows the plan's table chart, with the font, colours, title and footer that the plan holds for
 * it. A refresh puts the font and colours on the widget first and then runs the base class's
 * refresh, while buildContent fills the page from the plan and the view's options. Both signals
 * for a changed table order ask for an update, whatever the options are.
 */
#include "mntablechartview.h"

#include "mnchartpage.h"
#include "mndocument.h"
#include "mngradient.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mntable.h"

MNTableChartView::MNTableChartView(QWidget *parent, MNDocument *document)
    : MNTextView(parent, document)
{
    setObjectName(QStringLiteral("Table chart"));
    if (document) {
        connect(document, &MNDocument::eventReorder2Tables, this,
                &MNTableChartView::updateOnRefresh);
        connect(document, &MNDocument::eventReorderTables, this,
                &MNTableChartView::updateOnRefresh);
    }
    setToolTip(tr("<b>Table chart pane</b><br/>Displays a printable chart, ordered by table."));
}

MNHeaderFooter MNTableChartView::header() const
{
    const MNDocument *plan = MNView::document();
    return plan ? plan->tableChartHeader() : MNHeaderFooter();
}

void MNTableChartView::setHeader(const MNHeaderFooter &header)
{
    if (MNDocument *plan = MNView::document())
        plan->setTableChartHeader(header);
    updateOnRefresh();
}

MNHeaderFooter MNTableChartView::footer() const
{
    const MNDocument *plan = MNView::document();
    return plan ? plan->tableChartFooter() : MNHeaderFooter();
}

void MNTableChartView::setFooter(const MNHeaderFooter &footer)
{
    if (MNDocument *plan = MNView::document())
        plan->setTableChartFooter(footer);
    updateOnRefresh();
}

QString MNTableChartView::emptyHint() const
{
    const MNDocument *plan = MNView::document();
    if (!plan)
        return QString();
    // Judged by the plan's counts, not by the page: 0 tables asks for tables even if guests exist,
    // 8 tables with nobody seated asks for seating, and a single seated guest ends the hints.
    if (plan->tableCount() == 0)
        return tr("Insert tables");
    if (plan->assignedGuestCount() == 0)
        return tr("Assign guests to seats");
    return QString();
}

void MNTableChartView::refresh()
{
    if (const MNDocument *plan = MNView::document()) {
        setFont(plan->tableChartFont());
        setBackgroundColour(plan->tableChartBackground().averageColour());
        // Changed on a copy, so the other palette roles stay as they are; nothing shows until
        // setPalette.
        QPalette palette = this->palette();
        palette.setColor(QPalette::Text, plan->tableChartTextColour());
        setPalette(palette);
    }
    MNTextView::refresh();
}

void MNTableChartView::buildContent()
{
    if (const MNDocument *plan = MNView::document())
        buildTableChartPage(page(), *plan, options());
}
