// The main window's three pane tab widgets: the top pane with the plan's
// nine displays, the left pane with the guests and groups lists, and the
// bottom pane with the proximity grids.
#pragma once

#include "mncustomfieldaffinityview.h"
#include "mndashboardview.h"
#include "mndashboardviewfilterimpl.h"
#include "mnfloorplangraphicsview.h"
#include "mnfloorplangraphicsviewfilterimpl.h"
#include "mngroupslistview.h"
#include "mnkorvelgraphicsview.h"
#include "mnkorvelgraphicsviewfilterimpl.h"
#include "mnguestviewfilterimpl.h"
#include "mnschematiclistview.h"
#include "mnschematicviewfilterimpl.h"
#include "mnaffinityview.h"
#include "mnaffinityviewfilterimpl.h"
#include "mnstatsview.h"
#include "mnstatsviewfilterimpl.h"
#include "mnchartviewfilterimpl.h"
#include "mnguestchartview.h"
#include "mntablechartview.h"
#include "mnstationeryviewfilterimpl.h"
#include "mnstationeryviewimpl.h"
#include "mnvduchartview.h"
#include "mnvduchartviewfilterimpl.h"
#include "mnviewandfilter.h"

#include <QList>
#include <QTabWidget>

class MNDocument;
class MNView;
class QLabel;
class QShowEvent;

// A tab widget that can be told which page to show.
class MNTabWidget : public QTabWidget
{
    Q_OBJECT
public:
    explicit MNTabWidget(QWidget *parent = nullptr);

    // Adds the page as a new tab; returns its index.
    int addPage(QWidget *page, const QIcon &icon, const QString &label);
    // A page the widget does not hold changes nothing.
    void setCurrentPage(QWidget *page);
};

// The page of each pane: its view and its filter bar.
using MNFloorPlanPage =
        MNViewAndFilter<MNFloorPlanGraphicsView, MNFloorPlanGraphicsViewFilterImpl>;
using MNKorvelPage = MNViewAndFilter<MNKorvelGraphicsView, MNKorvelGraphicsViewFilterImpl>;
using MNSchematicPage = MNViewAndFilter<MNSchematicListView, MNSchematicViewFilterImpl>;
using MNTableChartPage = MNViewAndFilter<MNTableChartView, MNTableChartViewFilterImpl>;
using MNGuestChartPage = MNViewAndFilter<MNGuestChartView, MNGuestChartViewFilterImpl>;
using MNVduChartPage = MNViewAndFilter<MNVduChartView, MNVduChartViewFilterImpl>;
using MNStationeryPage = MNViewAndFilter<MNStationeryViewImpl, MNStationeryViewFilterImpl>;
using MNStatsPage = MNViewAndFilter<MNStatsView, MNStatsViewFilterImpl>;
using MNDashboardPage = MNViewAndFilter<MNDashboardView, MNDashboardViewFilterImpl>;
using MNGuestsPage = MNViewAndFilter<MNGuestsListView, MNGuestViewFilterImpl>;
using MNGroupsPage = MNViewAndFilter<MNGroupsListView, MNGuestViewFilterImpl>;
using MNAffinityPage = MNViewAndFilter<MNAffinityView, MNAffinityViewFilterImpl>;
// A custom field's proximity grid; it is no MNView.
using MNCustomFieldPage = MNCustomFieldAffinityView;

class MNTopTab : public MNTabWidget
{
    Q_OBJECT
public:
    MNTopTab(QWidget *parent, MNDocument *document);

    MNFloorPlanPage *getFloorPlanPane() const { return m_floorPlanPage; }
    MNFloorPlanPage::ViewType *getFloorPlanView() const { return m_floorPlanPage->view(); }
    MNFloorPlanPage::FilterType *getFloorPlanFilter() const { return m_floorPlanPage->filter(); }
    MNKorvelPage *getKorvelPane() const { return m_korvelPage; }
    MNKorvelPage::ViewType *getKorvelView() const { return m_korvelPage->view(); }
    MNKorvelPage::FilterType *getKorvelFilter() const { return m_korvelPage->filter(); }
    MNSchematicPage *getSchematicPane() const { return m_schematicPage; }
    MNSchematicPage::ViewType *getSchematicView() const { return m_schematicPage->view(); }
    MNSchematicPage::FilterType *getSchematicFilter() const { return m_schematicPage->filter(); }
    MNTableChartPage *getTableChartPane() const { return m_tableChartPage; }
    MNTableChartPage::ViewType *getTableChartView() const { return m_tableChartPage->view(); }
    MNTableChartPage::FilterType *getTableChartFilter() const { return m_tableChartPage->filter(); }
    MNGuestChartPage *getGuestChartPane() const { return m_guestChartPage; }
    MNGuestChartPage::ViewType *getGuestChartView() const { return m_guestChartPage->view(); }
    MNGuestChartPage::FilterType *getGuestChartFilter() const { return m_guestChartPage->filter(); }
    MNVduChartPage *getVduChartPane() const { return m_vduChartPage; }
    MNVduChartPage::ViewType *getVduChartView() const { return m_vduChartPage->view(); }
    MNVduChartPage::FilterType *getVduChartFilter() const { return m_vduChartPage->filter(); }
    MNStationeryPage *getStationeryPane() const { return m_stationeryPage; }
    MNStationeryPage::ViewType *getStationeryView() const { return m_stationeryPage->view(); }
    MNStationeryPage::FilterType *getStationeryFilter() const { return m_stationeryPage->filter(); }
    MNStatsPage *getStatsPane() const { return m_statsPage; }
    MNStatsPage::ViewType *getStatsView() const { return m_statsPage->view(); }
    MNStatsPage::FilterType *getStatsFilter() const { return m_statsPage->filter(); }
    MNDashboardPage *getDashboardPane() const { return m_dashboardPage; }
    MNDashboardPage::ViewType *getDashboardView() const { return m_dashboardPage->view(); }
    MNDashboardPage::FilterType *getDashboardFilter() const { return m_dashboardPage->filter(); }

    // The view of the current page; null when there is none.
    MNView *currentView() const;
    // Empties every view before the plan is replaced.
    void clearViews();
    // The video link of the floor plan's filter bar.
    void setFloorPlanVideoLinkVisible(bool visible);

private:
    MNSchematicPage *m_schematicPage = nullptr;
    MNTableChartPage *m_tableChartPage = nullptr;
    MNGuestChartPage *m_guestChartPage = nullptr;
    MNStatsPage *m_statsPage = nullptr;
    MNFloorPlanPage *m_floorPlanPage = nullptr;
    MNKorvelPage *m_korvelPage = nullptr;
    MNStationeryPage *m_stationeryPage = nullptr;
    MNVduChartPage *m_vduChartPage = nullptr;
    MNDashboardPage *m_dashboardPage = nullptr;
};

class MNLeftTab : public MNTabWidget
{
    Q_OBJECT
public:
    MNLeftTab(QWidget *parent, MNDocument *document);

    MNGuestsPage *getGuestsPane() const { return m_guestsPage; }
    MNGuestsPage::ViewType *getGuestsView() const { return m_guestsPage->view(); }
    MNGuestsPage::FilterType *getGuestsFilter() const { return m_guestsPage->filter(); }
    MNGroupsPage *getGroupsPane() const { return m_groupsPage; }
    MNGroupsPage::ViewType *getGroupsView() const { return m_groupsPage->view(); }
    MNGroupsPage::FilterType *getGroupsFilter() const { return m_groupsPage->filter(); }

    // The list view on the current page; null when there is none.
    QWidget *currentListView() const;
    void clearViews();
    // The link to the video on assigning seats, in the tab bar's corner.
    void setVideoLinkVisible(bool visible);

public slots:
    // Points the user at the video link once, while it can be seen.
    void showVideoBalloonTip();

protected:
    void showEvent(QShowEvent *event) override;

private:
    MNGuestsPage *m_guestsPage = nullptr;
    MNGroupsPage *m_groupsPage = nullptr;
    QLabel *m_videoLink = nullptr;
};

class MNBottomTab : public MNTabWidget
{
    Q_OBJECT
public:
    MNBottomTab(QWidget *parent, MNDocument *document);
    ~MNBottomTab() override;

    MNAffinityPage *getAffinityPane() const { return m_affinityPage; }
    MNAffinityPage::ViewType *getAffinityView() const { return m_affinityPage->view(); }
    MNAffinityPage::FilterType *getAffinityFilter() const { return m_affinityPage->filter(); }
    // The custom-field pages in tab order.
    QList<MNCustomFieldPage *> customFieldPages() const { return m_customFieldPages; }

    // The proximity grid's view while the Proximity page is current, else null.
    MNView *currentView() const;
    // The custom-field pages are rebuilt with the fields, not cleared.
    void clearViews();

public slots:
    // One page per custom field whose values can have proximities.
    void onCustomFieldChange();

private:
    // The plan replaced (Undo, Redo, another plan): the pages are made
    // again only when the fields they were made for changed.
    void onPlanCleared();

    MNAffinityPage *m_affinityPage = nullptr;
    QList<MNCustomFieldPage *> m_customFieldPages;
    // The fields the pages were made for.
    QList<MNCustomGuestField> m_pagesFields;
    MNDocument *m_document = nullptr;
};
