// The filter bar of the guests and groups lists: what it shows for each
// list, what it forwards, custom field boxes, the sort button and the view
// state it hands over and takes back.
#include "mndocument.h"
#include "mngroupslistview.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnguestslistview.h"
#include "mnguestviewfilterimpl.h"
#include "mnmessages.h"
#include "mnplanfixture.h"
#include "mnsharedwidgets.h"
#include "mnstubshell.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// Finds a control by its type and object name at any depth below the parent, and gives null if
// none matches. The tests reach the bar's controls this way because they are not part of its
// public interface.
template<class T> T *child(QWidget *parent, const char *name)
{
    return parent->findChild<T *>(QLatin1String(name));
}

// Counts the view choices the panes announce over its plan.
class ChoiceShell : public MNStubShell
{
public:
    // Creating one is enough for the panes to report to it, as the test never passes it on. The
    // plan is only borrowed and must outlive the shell.
    explicit ChoiceShell(MNDocument *plan) : m_plan(plan) { }
    MNDocument *getDocument() const override { return m_plan; }
    // Checkpoints are dropped, since only the announced choices matter here.
    void addUndoCheckpoint(const QString &) override { }
    void viewChoiceChanged() override { ++choices; }

    int choices = 0;

private:
    MNDocument *m_plan;
};

} // namespace

// Drives the bar the way a user would, through its boxes, buttons and search field, and then
// checks the list behind it. init() puts a guests list and its bar on one visible page over a
// fresh small plan of 8 guests. Tests that need another list, or a bar created under other
// conditions, build their own beside it.
class tst_GuestFilter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controlsFollowTheList();
    void filterButtonClearsFilters();
    void searchInNameColumns();
    void modeSwitchesEditing();
    void columnBoxesMarkNeedsSaving();
    void customFieldBoxes();
    void sortButton();
    void viewStateRoundTrip();

private:
    void build();

    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<MNDocument> m_doc;
    // Owns the layout, the list and the bar as child widgets, so m_list and m_bar are plain
    // pointers that become invalid when the page goes.
    std::unique_ptr<QWidget> m_page;
    MNGuestsListView *m_list = nullptr;
    MNGuestViewFilterImpl *m_bar = nullptr;
    MNPlanFixture m_plan;
};

void tst_GuestFilter::init()
{
    m_settings = std::make_unique<MNTestSettings>();
    // Message boxes are answered at once with 0, so none can stop the test waiting for a user.
    setMessageBoxTestHook([](const MNMessageBoxRequest &) { return 0; });
    build();
}

void tst_GuestFilter::cleanup()
{
    // The page goes before the document, as its list was built on that document.
    m_page.reset();
    m_doc.reset();
    // The dialog function is shared by all bars. Left in place, it would give the next test an
    // enabled sort button from the start.
    MNGuestViewFilterImpl::setSortGuestsDialog(nullptr);
    setMessageBoxTestHook(nullptr);
    m_settings.reset();
}

void tst_GuestFilter::build()
{
    m_doc = std::make_unique<MNDocument>();
    m_plan = buildSmallPlan(*m_doc, true);
    m_page = std::make_unique<QWidget>();
    // The list has to exist before the bar, which is tied to it for life by its constructor.
    m_list = new MNGuestsListView(m_page.get(), m_doc.get());
    m_bar = new MNGuestViewFilterImpl(m_page.get(), m_list);
    auto *layout = new QVBoxLayout(m_page.get());
    layout->addWidget(m_bar);
    layout->addWidget(m_list);
    m_page->resize(1000, 600);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    m_list->updateOnRefresh();
    // The plan counts as saved from here on, so a test can tell whether a change in the view marks
    // it.
    markPlanSaved(m_doc);
}

void tst_GuestFilter::controlsFollowTheList()
{
    QVERIFY(child<QPushButton>(m_bar, "m_expandAllButton")->isHidden());
    QVERIFY(!child<QPushButton>(m_bar, "m_filterButton")->isHidden());
    QVERIFY(!child<QComboBox>(m_bar, "m_searchInComboBox")->isHidden());
    QVERIFY(child<QCheckBox>(m_bar, "m_groupCheckBox")->isChecked());
    QCOMPARE(child<MNFindEdit>(m_bar, "m_findLineEdit")->hintText(),
             QStringLiteral("Search all columns"));
    QComboBox *rsvp = child<QComboBox>(m_bar, "m_showRSVPComboBox");
    // Entry 0 stands for no filter and the six states follow, so the index of an entry is also the
    // value the list filters by.
    QCOMPARE(rsvp->count(), 7);
    QCOMPARE(rsvp->itemText(1), QStringLiteral("Unset"));
    QCOMPARE(rsvp->itemText(2), QStringLiteral("Sent"));
    QCOMPARE(rsvp->itemText(6), QStringLiteral("Arrived"));
    QVERIFY(rsvp->isHidden());

    // The same bar with the groups list.
    MNGroupsListView groups(nullptr, m_doc.get());
    MNGuestViewFilterImpl bar(nullptr, &groups);
    // isHidden() is asked instead of isVisible() because this bar is never shown: isVisible()
    // would be false for all of its controls, including those it offers.
    QVERIFY(!child<QPushButton>(&bar, "m_expandAllButton")->isHidden());
    QVERIFY(!child<QPushButton>(&bar, "m_collapseAllButton")->isHidden());
    QVERIFY(child<QPushButton>(&bar, "m_filterButton")->isHidden());
    QVERIFY(child<QComboBox>(&bar, "m_searchInComboBox")->isHidden());
    QVERIFY(!child<QCheckBox>(&bar, "m_groupCheckBox")->isChecked());
    QCOMPARE(child<MNFindEdit>(&bar, "m_findLineEdit")->hintText(),
             QStringLiteral("Search group names"));
    groups.updateOnRefresh();
    groups.populate();
    // Everything is collapsed first, so that an expanded row afterwards can only come from the
    // click.
    groups.collapseAll();
    child<QPushButton>(&bar, "m_expandAllButton")->click();
    QVERIFY(groups.topLevelItem(0)->isExpanded());
}

void tst_GuestFilter::filterButtonClearsFilters()
{
    QPushButton *filter = child<QPushButton>(m_bar, "m_filterButton");
    QComboBox *rsvp = child<QComboBox>(m_bar, "m_showRSVPComboBox");
    QComboBox *assigned = child<QComboBox>(m_bar, "m_showAssignedComboBox");
    filter->setChecked(true);
    QVERIFY(rsvp->isVisible() && assigned->isVisible());
    // Only one guest of the small plan has declined.
    rsvp->setCurrentIndex(4); // Declined
    QCOMPARE(m_list->rsvpFilter(), 4);
    QCOMPARE(m_list->visibleItemCount(true), 1);
    assigned->setCurrentIndex(1);
    // Switching the button off does more than hide the two boxes: it sets both filters back to 0,
    // so no filter can go on working unseen and all 8 guests return.
    filter->setChecked(false);
    QCOMPARE(m_list->rsvpFilter(), 0);
    QCOMPARE(m_list->assignedFilter(), 0);
    QCOMPARE(m_list->visibleItemCount(true), 8);
    QVERIFY(!rsvp->isVisible() && !assigned->isVisible());
}

void tst_GuestFilter::searchInNameColumns()
{
    MNGuest *ann = m_plan.guests.at(0);
    // Puts a word into one of Ann's columns that is not a name column. The call takes the full set
    // of values, so the others are read from her and passed back.
    m_doc->editGuest(ann, false, ann->displayName(), ann->title(), ann->firstName(),
                     ann->lastName(), ann->suffix(), QStringLiteral("Goulash"), ann->gender(),
                     ann->age(), ann->isLocked(), ann->notes(), MNPixmap(), ann->isVip(),
                     ann->rsvp(), ann->special(), ann->contact(), ann->customValues());
    auto *find = child<MNFindEdit>(m_bar, "m_findLineEdit");
    // The spaces around the text are trimmed before it reaches the list, and the match ignores
    // case.
    find->setText(QStringLiteral("  goulash "));
    QCOMPARE(m_list->filterText(), QStringLiteral("goulash"));
    QCOMPARE(m_list->visibleItemCount(true), 1);
    QComboBox *searchIn = child<QComboBox>(m_bar, "m_searchInComboBox");
    searchIn->setCurrentIndex(1);
    // Setting the index in code does not send activated(), which Qt keeps for choices made by the
    // user, so the test sends it itself.
    emit searchIn->activated(1);
    // The word is still in the search field, but no name contains it, so the same text now finds
    // nobody.
    QCOMPARE(m_list->visibleItemCount(true), 0);
    QCOMPARE(find->hintText(), QStringLiteral("Search guest name columns"));
    QCOMPARE(find->toolTip(),
             QStringLiteral("Guest names not containing this text in a name "
                            "column will be hidden. (Ctrl+F)"));
}

void tst_GuestFilter::modeSwitchesEditing()
{
    QComboBox *mode = child<QComboBox>(m_bar, "m_modeCombo");
    QCOMPARE(mode->itemText(0), QStringLiteral("Drag & drop"));
    // Entry 1 is the editing mode. It allows only a single selected row, while entry 0 brings back
    // the extended selection that dragging several guests needs.
    mode->setCurrentIndex(1);
    emit mode->activated(1);
    QVERIFY(m_list->allowEdits());
    QCOMPARE(m_list->selectionMode(), QAbstractItemView::SingleSelection);
    mode->setCurrentIndex(0);
    emit mode->activated(0);
    QVERIFY(!m_list->allowEdits());
    QCOMPARE(m_list->selectionMode(), QAbstractItemView::ExtendedSelection);
}

void tst_GuestFilter::columnBoxesMarkNeedsSaving()
{
    // The window derives the mark from the view state it writes; here the
    // pane's announcement of the choice is what counts.
    ChoiceShell shell(m_doc.get());
    QCheckBox *work = child<QCheckBox>(m_bar, "m_workPhoneCheckBox");
    QVERIFY(!work->isChecked());
    work->setChecked(true);
    QVERIFY(!m_list->isColumnHidden(MNGuestsListView::WorkPhoneColumn));
    // At least one announcement is enough; the exact number is not part of the test.
    QVERIFY(shell.choices > 0);

    const int announced = shell.choices;
    MNGuestsViewState state = m_bar->viewState();
    state.columnFlags[1] = false; // last
    // Restoring a state updates both the column and its box but must not count as a choice by the
    // user. Otherwise merely taking back a stored view would be announced as a change.
    m_bar->restoreViewState(state);
    QVERIFY(m_list->isColumnHidden(MNGuestsListView::LastColumn));
    QVERIFY(!child<QCheckBox>(m_bar, "m_lastNameCheckBox")->isChecked());
    QCOMPARE(shell.choices, announced);
    QVERIFY(!m_doc->needsSaving());
}

void tst_GuestFilter::customFieldBoxes()
{
    QList<MNCustomGuestField> fields;
    for (int i = 0; i < 3; ++i)
        fields.append(MNCustomGuestField(MNGuestProperty::Text, QStringLiteral("F%1").arg(i), {},
                                         QVariant(), QString(), 1.0, i));
    m_doc->setCustomFields(fields, {}, true);
    auto *grid = child<QGridLayout>(m_bar, "m_checkBoxLayout");
    QVERIFY(grid);
    // The new boxes carry on the grid in rows of three: positions 17, 18 and 19 give 17 = 5 * 3 +
    // 2, so row 5, column 2, then row 6, columns 0 and 1.
    const QList<QPair<int, int>> cells = { { 5, 2 }, { 6, 0 }, { 6, 1 } };
    for (int i = 0; i < 3; ++i) {
        QLayoutItem *item = grid->itemAtPosition(cells.at(i).first, cells.at(i).second);
        QVERIFY(item && item->widget());
        auto *box = qobject_cast<QCheckBox *>(item->widget());
        QCOMPARE(box->text(), QStringLiteral("F%1").arg(i));
        QVERIFY(box->isChecked());
        QCOMPARE(box->toolTip(), QStringLiteral("Show custom field."));
    }
    auto *second = qobject_cast<QCheckBox *>(grid->itemAtPosition(6, 0)->widget());
    second->setChecked(false);
    // The custom columns start at FixedColumnCount, so the second field is one further on.
    QVERIFY(m_list->isColumnHidden(MNGuestsListView::FixedColumnCount + 1));
    QCOMPARE(m_bar->customFieldStates(), (QList<bool> { true, false, true }));
    // Rebuilt, not added to, when the fields change again.
    m_doc->setCustomFields(fields.mid(0, 1), {}, true);
    // Only F0 is left. Had the new box been added to the old ones, there would be four states.
    QCOMPARE(m_bar->customFieldStates().size(), 1);
}

void tst_GuestFilter::sortButton()
{
    QPushButton *sort = child<QPushButton>(m_bar, "m_sortButton");
    // Without the dialog the button does nothing.
    QVERIFY(!sort->isEnabled());

    MNGuestViewFilterImpl::setSortGuestsDialog(
            [](QWidget *, MNDocument *, const QStringList &labels, QList<MNSortKey> &keys) {
                // Refusing any other number of labels makes this a check as well: the keys would
                // stay as they were and the comparison after the click would fail.
                if (labels.size() != 18)
                    return false;
                keys = { { MNGuestsListView::GroupColumn, Qt::AscendingOrder },
                         { MNGuestsListView::LastColumn, Qt::DescendingOrder } };
                return true;
            });
    // A new bar is built after the dialog function has been set; the one from build() was created
    // without it and has its button disabled.
    MNGuestViewFilterImpl bar(nullptr, m_list);
    auto *button = child<QPushButton>(&bar, "m_sortButton");
    QVERIFY(button->isEnabled());
    button->click();
    QCOMPARE(m_list->sortKeys().size(), 2);
    // With several sort keys the header's arrow stands at the first one.
    QCOMPARE(m_list->header()->sortIndicatorSection(), int(MNGuestsListView::GroupColumn));

    // A cancelled dialog changes nothing.
    MNGuestViewFilterImpl::setSortGuestsDialog(
            [](QWidget *, MNDocument *, const QStringList &, QList<MNSortKey> &keys) {
                // The keys are emptied before cancelling to prove that the list takes them over
                // only when the dialog returns true.
                keys.clear();
                return false;
            });
    button->click();
    QCOMPARE(m_list->sortKeys().size(), 2);
}

void tst_GuestFilter::viewStateRoundTrip()
{
    QHeaderView *header = m_list->header();
    // Each of the next steps changes one part of the state away from its default: column order,
    // width, sorting and visibility. A part that got lost on the way would then show up in the
    // second list.
    header->moveSection(header->visualIndex(MNGuestsListView::NotesColumn), 1);
    m_list->setColumnWidth(MNGuestsListView::MealColumn, 155);
    m_list->setSortKeys({ { MNGuestsListView::FirstColumn, Qt::DescendingOrder } });
    child<QCheckBox>(m_bar, "m_vipCheckBox")->setChecked(false);
    const MNGuestsViewState saved = m_bar->viewState();
    // One flag for each fixed column box; custom fields are reported separately by
    // customFieldStates().
    QCOMPARE(saved.columnFlags.size(), 17);
    QCOMPARE(saved.columnFlags.at(2), false); // VIP is third in the stored order

    // Another list and bar take it back.
    MNGuestsListView list(nullptr, m_doc.get());
    // Declared after its list, so it is destroyed first and never refers to a list that is gone.
    MNGuestViewFilterImpl bar(nullptr, &list);
    bar.restoreViewState(saved);
    QVERIFY(list.isColumnHidden(MNGuestsListView::VipColumn));
    QCOMPARE(list.columnWidth(MNGuestsListView::MealColumn), 155);
    QCOMPARE(list.header()->logicalIndex(1), int(MNGuestsListView::NotesColumn));
    QCOMPARE(list.sortKeys(),
             (QList<MNSortKey> { { MNGuestsListView::FirstColumn, Qt::DescendingOrder } }));
    // Compares the whole order, where the check on Notes above covers just one column.
    QCOMPARE(bar.viewState().columnOrder, saved.columnOrder);
}

MN_TEST_MAIN(tst_GuestFilter)
#include "tst_guestfilter.moc"
