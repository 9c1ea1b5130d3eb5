// The per-plan view state: gathered from the panes before every write of the
// plan and handed back to them after it is opened.
#include "mnmainwinimpl.h"

#include "mndocument.h"
#include "mnguest.h"
#include "mnfloorplanfilterstate.h"
#include "mnpanetabs.h"
#include "mnsignalblocker.h"
#include "mntableplanviewstate.h"
#include "mnviewsettings.h"
#include "ui_mnmainwin.h"

#include <QActionGroup>

#include <iterator>

namespace {

// Turns a pane's positional column flags into the named fields of the stored state. The position
// is the only link between the two, so this order must match the list in toPaneState exactly: a
// flag added or moved in one alone would switch the wrong column after a plan is reopened.
MNListViewState toListState(const MNGuestsViewState &pane, bool guestsList)
{
    MNListViewState state(guestsList);
    bool *const flags[] = { &state.showDisplayName, &state.showLastName,  &state.showVip,
                            &state.showTitle,       &state.showSuffix,    &state.showAssigned,
                            &state.showAccepted,    &state.showFirstName, &state.showLocked,
                            &state.showMeal,        &state.showNotes,     &state.showSpecial,
                            &state.showWorkPhone,   &state.showHomePhone, &state.showMobilePhone,
                            &state.showEmail,       &state.showGroup };
    // The shorter of the two lists ends the copy. A pane that gives 5 flags sets the first five
    // fields and leaves the other twelve as the constructor made them; an 18th flag would be
    // ignored rather than written past the array.
    for (int i = 0; i < pane.columnFlags.size() && i < int(std::size(flags)); ++i)
        *flags[i] = pane.columnFlags.at(i);
    state.hoverMarkOn = pane.hoverMark;
    state.searchAllCols = guestsList && pane.searchAll;
    state.customFields = pane.customFieldFlags;
    state.columnWidths = pane.columnWidths;
    state.columnOrder = pane.columnOrder;
    // The order of the keys is kept, and each direction is stored as Qt's number for it: 0 for
    // ascending, 1 for descending.
    for (const MNSortKey &key : pane.sortKeys)
        state.sortLevels.append({ key.first, int(key.second) });
    return state;
}

// The way back from toListState, with the same seventeen flags in the same order. Here the list is
// always written in full, whatever number of flags the pane once gave.
MNGuestsViewState toPaneState(const MNListViewState &state, bool guestsList)
{
    MNGuestsViewState pane;
    pane.columnFlags = { state.showDisplayName, state.showLastName,  state.showVip,
                         state.showTitle,       state.showSuffix,    state.showAssigned,
                         state.showAccepted,    state.showFirstName, state.showLocked,
                         state.showMeal,        state.showNotes,     state.showSpecial,
                         state.showWorkPhone,   state.showHomePhone, state.showMobilePhone,
                         state.showEmail,       state.showGroup };
    pane.hoverMark = state.hoverMarkOn;
    // The groups list never searches every column when a plan opens.
    pane.searchAll = guestsList && state.searchAllCols;
    pane.customFieldFlags = state.customFields;
    pane.columnWidths = state.columnWidths;
    pane.columnOrder = state.columnOrder;
    for (const auto &level : state.sortLevels) {
        // The stored direction is a plain int, so it is compared rather than cast: 1 gives
        // descending, and anything else, such as 0 or 7, falls back to ascending instead of
        // becoming an invalid enum value.
        const Qt::SortOrder order =
                level.second == int(Qt::DescendingOrder) ? Qt::DescendingOrder : Qt::AscendingOrder;
        pane.sortKeys.append({ level.first, order });
    }
    return pane;
}

QString currentViewName(const QTabWidget *pane)
{
    // A missing pane, a pane without pages and a page without a view all end in an empty name,
    // which showPageNamed takes as a request to change nothing.
    const auto *page = pane ? dynamic_cast<MNViewAndFilterBase *>(pane->currentWidget()) : nullptr;
    return page && page->pageView() ? page->pageView()->viewName() : QString();
}

// Makes the page whose view has that name current; any other name leaves the
// pane as it is.
void showPageNamed(QTabWidget *pane, const QString &name)
{
    if (!pane || name.isEmpty())
        return;
    // The pages are searched by their view's name and not by a stored index, so the order of the
    // tabs may change without old plans opening on the wrong page. The first match wins.
    for (int i = 0; i < pane->count(); ++i) {
        const auto *page = dynamic_cast<MNViewAndFilterBase *>(pane->widget(i));
        if (page && page->pageView() && page->pageView()->viewName() == name) {
            pane->setCurrentIndex(i);
            return;
        }
    }
}

} // namespace

// Builds the state to be written from what the panes show now. It changes no member, so it can
// also be called just to compare states, as viewStateAsWritten does.
MNViewSettings MNMainWinImpl::gatherViewState() const
{
    // Starting from the kept settings preserves whatever is not overwritten below: the part of a
    // pane that does not exist, and any field no control here supplies.
    MNViewSettings state = m_viewSettings ? *m_viewSettings : MNViewSettings();

    const QList<QAction *> tasks = { m_ui->m_addGuestsTaskAction, m_ui->m_setProximityTaskAction,
                                     m_ui->m_addTablesTaskAction, m_ui->m_assignSeatsTaskAction,
                                     m_ui->m_printTaskAction };
    // The stored task is the position in this list, while restorePaneViewState looks it up in
    // m_taskActions, so both must hold the actions in the same order. With none checked, the kept
    // task stays.
    for (int i = 0; i < tasks.size(); ++i) {
        if (tasks.at(i)->isChecked()) {
            state.task = i;
            break;
        }
    }

    if (m_leftPane) {
        state.frontLeftTab = currentViewName(m_leftPane);
        state.guests = toListState(m_leftPane->getGuestsFilter()->viewState(), true);
        state.groups = toListState(m_leftPane->getGroupsFilter()->viewState(), false);
    }
    if (m_topPane) {
        state.frontTopTab = currentViewName(m_topPane);
        // The name order is read from the view and the scores from the filter bar, yet both go
        // back through the filter in restorePaneViewState.
        state.schematic.nameOrder = m_topPane->getSchematicView()->nameOrder();
        state.schematic.showScore = m_topPane->getSchematicFilter()->showScores();
        // The floor plan's display options, from its filter bar.
        gatherFloorPlanFilterState(*m_topPane->getFloorPlanFilter(), state.floorPlan);
        // The table plan's bar.
        state.tablePlan = fromKorvelViewState(m_topPane->getKorvelFilter()->viewState());
        // The Report tab's bar and the Table Chart's options.
        const MNStatsViewFilterImpl *report = m_topPane->getStatsFilter();
        state.report.type = report->reportCode();
        state.report.display = report->displayText();
        state.report.by = report->byText();
        state.report.filter = report->forCode();
        state.report.plans = report->chosenPlans();
        state.report.detailed = report->multiPlanDetailed();
        state.report.matchBy = report->matchBy();
        state.report.multiNearNext = report->pairKind();
        state.report.multiTimes = report->pairTimes();
        state.report.multiShowSeats = report->showSeats();
        const MNChartOptions &chart = m_topPane->getTableChartView()->options();
        // A reference into state, so the assignments below fill the result directly; a copy here
        // would lose them.
        MNViewSettings::TableChart &tc = state.tableChart;
        tc.cols = chart.columns;
        tc.showNotes = chart.showNotes;
        tc.showMeal = chart.showMeal;
        tc.showSpecial = chart.showSpecial;
        tc.showTables = chart.showTables;
        tc.showTableSections = chart.showTableSections;
        tc.showSeatNumbers = chart.showSeatNumbers;
        tc.nameOrder = chart.nameOrder;
        tc.byGuest = chart.byGuest;
        tc.showGroup = chart.showGroup;
        tc.showNumInGroup = chart.showNumberInGroup;
        tc.sortOrder = chart.sortOrder;
        tc.customFields = chart.customFields;
        const MNChartOptions &guests = m_topPane->getGuestChartView()->options();
        MNViewSettings::GuestChart &gc = state.guestChart;
        gc.cols = guests.columns;
        gc.showNotes = guests.showNotes;
        gc.showMeal = guests.showMeal;
        gc.showSpecial = guests.showSpecial;
        gc.showRsvp = guests.showRsvp;
        gc.showTables = guests.showTables;
        gc.showTableSections = guests.showTableSections;
        gc.showSeatNumbers = guests.showSeatNumbers;
        gc.nameOrder = guests.nameOrder;
        gc.filter = guests.guestFilter;
        gc.byGuest = guests.byGuest;
        gc.showGroup = guests.showGroup;
        gc.showNumInGroup = guests.showNumberInGroup;
        gc.showColHeaders = guests.showColumnHeaders;
        gc.customFields = guests.customFields;
    }
    return state;
}

// Makes a new object instead of writing into the old one, so another holder of the earlier pointer
// keeps its values. The copy is complete before the old object is let go.
void MNMainWinImpl::keepViewState(const MNViewSettings &viewSettings)
{
    m_viewSettings = std::make_shared<MNViewSettings>(viewSettings);
}

// Keeps the settings, sets the task, fills the filters quietly, refreshes once and only then picks
// the front pages. A new option needs a line both here and in gatherViewState, or it is lost
// between saving and opening.
void MNMainWinImpl::restorePaneViewState(const MNViewSettings &viewSettings)
{
    keepViewState(viewSettings);

    const QList<QAction *> tasks = m_taskActions->actions();
    // With five tasks, 0 to 4 check an action; -1 or 5 goes to the other branch and leaves none
    // checked.
    if (viewSettings.task >= 0 && viewSettings.task < tasks.size()) {
        tasks.at(viewSettings.task)->setChecked(true);
    } else {
        // An exclusive group keeps one action checked: none is wanted here.
        m_taskActions->setExclusive(false);
        for (QAction *task : tasks)
            task->setChecked(false);
        m_taskActions->setExclusive(true);
    }
    // Called after both branches, when the checked state is final.
    updateTaskToolBar();

    {
        // The panes take their choices; the plan itself does not change.
        MNSignalBlocker quiet(m_document.get());
        if (m_leftPane) {
            m_leftPane->getGuestsFilter()->restoreViewState(toPaneState(viewSettings.guests, true));
            m_leftPane->getGroupsFilter()->restoreViewState(
                    toPaneState(viewSettings.groups, false));
        }
        if (m_topPane) {
            m_topPane->getSchematicFilter()->setViewState(viewSettings.schematic.nameOrder,
                                                          viewSettings.schematic.showScore);
            // The floor plan's display options, through its filter bar.
            applyFloorPlanFilterState(*m_topPane->getFloorPlanFilter(), viewSettings.floorPlan);
            // The table plan's bar.
            m_topPane->getKorvelFilter()->restoreViewState(
                    toKorvelViewState(viewSettings.tablePlan));
            // The report and the Table Chart's options: built once, by the
            // refresh below.
            const MNViewSettings::Report &r = viewSettings.report;
            m_topPane->getStatsFilter()->showReport(r.type, r.display, r.by, r.filter, r.plans,
                                                    r.detailed, r.matchBy, r.multiNearNext,
                                                    r.multiTimes, r.multiShowSeats, false);
            const MNViewSettings::TableChart &tc = viewSettings.tableChart;
            // Filled from fresh options, not from the chart's present ones, so nothing of the plan
            // shown before carries over.
            MNChartOptions chart;
            chart.columns = tc.cols;
            chart.showNotes = tc.showNotes;
            chart.showMeal = tc.showMeal;
            chart.showSpecial = tc.showSpecial;
            chart.showTables = tc.showTables;
            chart.showTableSections = tc.showTableSections;
            chart.showSeatNumbers = tc.showSeatNumbers;
            chart.nameOrder = tc.nameOrder;
            chart.byGuest = tc.byGuest;
            chart.showGroup = tc.showGroup;
            chart.showNumberInGroup = tc.showNumInGroup;
            chart.sortOrder = tc.sortOrder;
            chart.customFields = tc.customFields;
            // The table chart keeps no filter, RSVP or headers of its own.
            chart.guestFilter = MNGuest::FilterAll;
            chart.showRsvp = false;
            chart.showColumnHeaders = false;
            // The options go in through the filter but gatherViewState reads them from the chart
            // view, so the two have to stay in step.
            m_topPane->getTableChartFilter()->restoreOptions(chart);
            const MNViewSettings::GuestChart &gc = viewSettings.guestChart;
            MNChartOptions guests;
            guests.columns = gc.cols;
            guests.showNotes = gc.showNotes;
            guests.showMeal = gc.showMeal;
            guests.showSpecial = gc.showSpecial;
            guests.showRsvp = gc.showRsvp;
            guests.showColumnHeaders = gc.showColHeaders;
            guests.showTables = gc.showTables;
            guests.showTableSections = gc.showTableSections;
            guests.showSeatNumbers = gc.showSeatNumbers;
            guests.nameOrder = gc.nameOrder;
            guests.guestFilter = gc.filter;
            guests.byGuest = gc.byGuest;
            guests.showGroup = gc.showGroup;
            guests.showNumberInGroup = gc.showNumInGroup;
            // gatherViewState stores no sort order for the guest chart, so it gets a fixed value
            // here.
            guests.sortOrder = 0;
            guests.customFields = gc.customFields;
            m_topPane->getGuestChartFilter()->restoreOptions(guests);
        }
    }
    // Sent after the inner block has ended and the document's signals are free again; within it
    // the panes would not hear of their new choices.
    emit m_document->eventRefresh();

    // The left pane accepts just these two names, and any other leaves its page alone. The top
    // pane's name goes straight to showPageNamed, which ignores one it cannot find.
    if (viewSettings.frontLeftTab == QLatin1String("guests")
        || viewSettings.frontLeftTab == QLatin1String("groups"))
        showPageNamed(m_leftPane, viewSettings.frontLeftTab);
    showPageNamed(m_topPane, viewSettings.frontTopTab);
}
