/*
 * Builds the tabs of three panes and keeps them in step with the plan. addViewPage makes each page
 * that pairs a view with a filter bar and adds it through addPage, so the order of the calls in a
 * constructor is the order of the tabs. Those pages are made once and kept in member pointers,
 * which the getters dereference unchecked, so a page must be made before its getter is used. The
 * custom-field pages differ: signals from the document have them deleted and built again, and a
 * kept copy of the field list tells whether a replaced plan calls for that.
 */
#include "mnpanetabs.h"

#include "mnballoontips.h"
#include "mndocument.h"
#include "mnfiles.h"
#include "mnfloorplangraphicsscene.h"
#include "mnpropertychoice.h"
#include "mnsignalblocker.h"
#include "mnweblinklabel.h"
#include "mnweblinks.h"

#include <QIcon>
#include <QLabel>
#include <QShowEvent>
#include <QTabBar>
#include <QTimer>

namespace {

// Milliseconds between the left pane being shown and its balloon tip, so 2000 is two seconds.
const int kVideoTipDelay = 2000;

// Builds a page, gives its view the pane's icon and names, and adds its tab.
template<class Page>
Page *addViewPage(MNTabWidget *tabs, MNDocument *document, const QString &viewName,
                  const QString &objectName, const QString &iconPath, const QString &title,
                  const QString &toolTip)
{
    auto *page = new Page(tabs, document, false);
    page->setObjectName(viewName);
    auto *view = page->view();
    // An empty name means that the view keeps the object name it already has; the page itself is
    // named in either case.
    if (!objectName.isEmpty())
        view->setObjectName(objectName);
    const QIcon icon(cachedPixmap(iconPath));
    // The status bar shows the icon while the view is active.
    view->setWindowIcon(icon);
    // The tool tip belongs to the tab, not to the page, so it can only be set once addPage has
    // returned the tab's index.
    const int index = tabs->addPage(page, icon, title);
    tabs->setTabToolTip(index, toolTip);
    return page;
}

} // namespace

MNTabWidget::MNTabWidget(QWidget *parent) : QTabWidget(parent) { }

// QTabWidget takes the page over as its child. The first page added to an empty widget also
// becomes the current one; later pages go to the end and leave the current one alone.
int MNTabWidget::addPage(QWidget *page, const QIcon &icon, const QString &label)
{
    return addTab(page, icon, label);
}

void MNTabWidget::setCurrentPage(QWidget *page)
{
    // indexOf gives -1 for a null page or one held elsewhere.
    const int index = indexOf(page);
    if (index >= 0)
        setCurrentIndex(index);
}

MNTopTab::MNTopTab(QWidget *parent, MNDocument *document) : MNTabWidget(parent)
{
    m_floorPlanPage = addViewPage<MNFloorPlanPage>(
            this, document, QStringLiteral("floor_plan"), QStringLiteral("Floor Plan"),
            QStringLiteral(":/pngs/floor_plan_32.png"), tr("Floor Plan"),
            tr("Floor plan of all tables"));
    m_korvelPage = addViewPage<MNKorvelPage>(this, document, QStringLiteral("table_plan"),
                                             QStringLiteral("Table Plan"),
                                             QStringLiteral(":/pngs/table_circular_32.png"),
                                             tr("Table Plan"), tr("Floor plan of a single table"));
    m_schematicPage =
            addViewPage<MNSchematicPage>(this, document, QStringLiteral("schematic"), QString(),
                                         QStringLiteral(":/pngs/schematic_32.png"), tr("Schematic"),
                                         tr("Schematic of all tables"));
    // These connections go through the getters, so they have to follow the assignment of
    // m_schematicPage. The view reports whether a table can move up or down, and the filter bar
    // takes that state.
    connect(getSchematicView(), &MNSchematicListView::moveTableUpEnabled, getSchematicFilter(),
            &MNSchematicViewFilterImpl::setTableUpEnabled);
    connect(getSchematicView(), &MNSchematicListView::moveTableDownEnabled, getSchematicFilter(),
            &MNSchematicViewFilterImpl::setTableDownEnabled);
    m_tableChartPage = addViewPage<MNTableChartPage>(
            this, document, QStringLiteral("table_chart"), QStringLiteral("Table chart"),
            QStringLiteral(":/pngs/tablechart_32.png"), tr("Table Chart"),
            tr("Chart of guests by table"));
    m_guestChartPage = addViewPage<MNGuestChartPage>(
            this, document, QStringLiteral("guest_chart"), QStringLiteral("Guest chart"),
            QStringLiteral(":/pngs/guestchart_32.png"), tr("Guest Chart"),
            tr("Alphabetical chart of guests"));
    m_vduChartPage =
            addViewPage<MNVduChartPage>(this, document, QStringLiteral("vdu_chart"), QString(),
                                        QStringLiteral(":/pngs/monitor_32.png"), tr("VDU Chart"),
                                        tr("Scrolling chart for VDU display"));
    // The VDU chart draws on the scene owned by the floor plan's view, so both pages must exist by
    // now; moving the floor plan page below this line would dereference a null pointer.
    getVduChartView()->setFloorPlanSource(getFloorPlanView()->floorPlanScene());
    m_stationeryPage = addViewPage<MNStationeryPage>(
            this, document, QStringLiteral("stationery"), QStringLiteral("Stationery"),
            QStringLiteral(":/pngs/stationery_32.png"), tr("Stationery"),
            tr("Design stationery (place cards, invites, labels etc)"));
    m_statsPage = addViewPage<MNStatsPage>(
            this, document, QStringLiteral("report"), QStringLiteral("Report"),
            QStringLiteral(":/pngs/stats_32.png"), tr("Report"), tr("Summary of event statistics"));
    m_dashboardPage = addViewPage<MNDashboardPage>(
            this, document, QStringLiteral("dashboard"), QString(),
            QStringLiteral(":/pngs/dashboard_32.png"), tr("Dashboard"), tr("Visual overview"));
}

MNView *MNTopTab::currentView() const
{
    // The current widget is a plain QWidget, so the cast finds the page's common base at run time.
    // It yields null both for an empty tab widget and for a page without that base.
    auto *page = dynamic_cast<MNViewAndFilterBase *>(currentWidget());
    return page ? page->pageView() : nullptr;
}

void MNTopTab::clearViews()
{
    // For the schematic and the floor plan the search in the filter bar is cleared before the view
    // it belongs to.
    getSchematicFilter()->clearSearch();
    getSchematicView()->clearView();
    getTableChartView()->clearView();
    getGuestChartView()->clearView();
    getStatsView()->clearView();
    getFloorPlanFilter()->clearSearch();
    getFloorPlanView()->clearView();
    getKorvelView()->clearView();
    getStationeryView()->clearView();
    getVduChartView()->clearView();
    getDashboardView()->clearView();
}

void MNTopTab::setFloorPlanVideoLinkVisible(bool visible)
{
    getFloorPlanFilter()->setVideoLinkVisible(visible);
}

MNLeftTab::MNLeftTab(QWidget *parent, MNDocument *document) : MNTabWidget(parent)
{
    m_guestsPage = addViewPage<MNGuestsPage>(this, document, QStringLiteral("guests"), QString(),
                                             QStringLiteral(":/pngs/unknown_adult_32.png"),
                                             tr("Guests"), tr("Individual guests"));
    m_groupsPage = addViewPage<MNGroupsPage>(this, document, QStringLiteral("groups"), QString(),
                                             QStringLiteral(":/pngs/group_32.png"), tr("Groups"),
                                             tr("Guests by group"));

    auto *link = new QLabel(this);
    link->setObjectName(QStringLiteral("videoLink"));
    link->setText(tr("Video"));
    link->setToolTip(tr("Click here to view a video on how to assign guests to seats."));
    link->setContentsMargins(0, 0, 0, 10);
    makeWebLinkLabel(link, assignVideoPageAddress());
    setCornerWidget(link, Qt::TopRightCorner);
    // An explicitly hidden child stays hidden when its parent is shown, so the link appears only
    // after setVideoLinkVisible(true).
    link->hide();
    m_videoLink = link;
}

QWidget *MNLeftTab::currentListView() const
{
    // Works like MNTopTab::currentView, but hands the view on as a widget through viewWidget.
    auto *page = dynamic_cast<MNViewAndFilterBase *>(currentWidget());
    return page ? viewWidget(page->pageView()) : nullptr;
}

void MNLeftTab::clearViews()
{
    getGuestsView()->clearView();
    getGroupsView()->clearView();
}

void MNLeftTab::setVideoLinkVisible(bool visible)
{
    m_videoLink->setVisible(visible);
}

void MNLeftTab::showEvent(QShowEvent *event)
{
    MNTabWidget::showEvent(event);
    // Each show event starts a timer of its own, so the slot can run several times. With this as
    // the context object, a timer still pending when the pane is destroyed does not fire.
    QTimer::singleShot(kVideoTipDelay, this, &MNLeftTab::showVideoBalloonTip);
}

void MNLeftTab::showVideoBalloonTip()
{
    showBalloonTip(m_videoLink, QStringLiteral("assign_video"), tr("Watch video"),
                   tr("Click this link to see a video on assigning seats."));
}

MNBottomTab::MNBottomTab(QWidget *parent, MNDocument *document)
    : MNTabWidget(parent), m_document(document)
{
    // Proximity is the first tab, at index 0, and stays for the life of the pane. No custom-field
    // page is made here; they come with the document's signals.
    m_affinityPage = addViewPage<MNAffinityPage>(this, document, QStringLiteral("proximity_table"),
                                                 QString(), QStringLiteral(":/pngs/heart_32.png"),
                                                 tr("Proximity"), tr("Who sits near who"));
    // The pages name fields by position only, so they are rebuilt whenever the
    // fields changed, before anything draws them again.
    connect(document, &MNDocument::eventEditCustomFields, this, &MNBottomTab::onCustomFieldChange);
    connect(document, &MNDocument::eventClear, this, &MNBottomTab::onPlanCleared);
}

MNBottomTab::~MNBottomTab() = default;

MNView *MNBottomTab::currentView() const
{
    // A custom-field page is no MNView, so while one is current the pane has no view to report.
    return currentWidget() == m_affinityPage ? m_affinityPage->pageView() : nullptr;
}

void MNBottomTab::clearViews()
{
    getAffinityFilter()->clearSearchFields();
    getAffinityView()->clearView();
}

// Compares the plan's fields with the copy taken at the last rebuild. Equal fields keep the pages,
// and with them the current tab; before the first rebuild the copy is empty.
void MNBottomTab::onPlanCleared()
{
    // Each page's table follows the plan itself.
    if (!m_document->sameCustomFields(m_pagesFields))
        onCustomFieldChange();
}

void MNBottomTab::onCustomFieldChange()
{
    MNUpdatesDisabler noUpdates(this);
    // The index and the shown field are read before the pages are deleted, since deleting shifts
    // the tabs and destroys the page that knows its field.
    const int current = currentIndex();
    // A custom-field page that was current is replaced whatever happens.
    const bool replacesCurrent = currentWidget() != m_affinityPage;
    const auto *currentPage = qobject_cast<const MNCustomFieldPage *>(currentWidget());
    const MNPropertyChoice shownField =
            currentPage ? currentPage->fieldChoice() : MNPropertyChoice();

    {
        // Removing tabs one by one would make a page current for a moment each
        // time, and with it the active view.
        MNSignalBlocker blocker(this);
        // Deleting a page also takes its tab out of the widget, whereas removeTab would leave the
        // page alive. The list holds dangling pointers until it is cleared below.
        for (MNCustomFieldPage *page : std::as_const(m_customFieldPages))
            delete page;
        m_customFieldPages.clear();

        const QIcon icon(cachedPixmap(QStringLiteral(":/pngs/heart_32.png")));
        const QList<MNCustomGuestField> &fields = m_document->customFields();
        // The copy holds all fields, also those that get no page, because a page's position counts
        // them too.
        m_pagesFields = fields;
        for (int i = 0; i < fields.size(); ++i) {
            if (!fields.at(i).supportsAffinities())
                continue;
            // The page gets the position in the full field list, not among the pages. If fields 0
            // and 2 support affinities and field 1 does not, the pages carry 0 and 2 but sit at
            // tabs 1 and 2.
            auto *page = new MNCustomFieldPage(this, m_document, i);
            m_customFieldPages.append(page);
            addPage(page, icon, fields.at(i).name());
        }

        // The page of the field shown before, wherever it went; only when
        // that field is gone, the same place.
        MNCustomFieldPage *samePage = nullptr;
        for (MNCustomFieldPage *page : std::as_const(m_customFieldPages)) {
            // When no custom-field page was current, shownField is a default choice; the isField()
            // test keeps a choice that is no field from matching.
            if (shownField.isField() && page->fieldChoice() == shownField)
                samePage = page;
        }
        // Suppose the tabs are Proximity, A and C. If A was current and its field goes, index 1 is
        // now C, which is shown. If C was current and goes, index 2 is not below the count of 2,
        // so Proximity stays current, as the deletions left it.
        if (samePage)
            setCurrentWidget(samePage);
        else if (current < count())
            setCurrentIndex(current);
    }
    // The blocker's scope has ended, so this signal gets out. It is sent even if the index is
    // unchanged, because the widget behind it is a new one; when Proximity was current, nothing
    // changed for the listeners.
    if (replacesCurrent)
        emit currentChanged(currentIndex());
}
