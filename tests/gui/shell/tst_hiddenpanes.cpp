// Panes hidden behind another page or task while the plan changes: what the
// plan deletes leaves them at once, and the commands that read a pane (Auto
// Assign's Guests order, Copy, the vCard export's selection) read it as the
// plan is now. Run under the sanitizers too: a row kept past its guest's
// deletion is read as freed memory there.
#include "mnaffinityview.h"
#include "mnaffinityviewfilterimpl.h"
#include "mnconfigurablewarningdlgimpl.h"
#include "mncustomfieldsdlgimpl.h"
#include "mndocument.h"
#include "mnexportchoicedlgimpl.h"
#include "mnexportvcarddlgimpl.h"
#include "mnfloorplangraphicsscene.h"
#include "mnfloorplangraphicsview.h"
#include "mngroup.h"
#include "mngroupslistview.h"
#include "mnguest.h"
#include "mnguestslistview.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnmodaldialog.h"
#include "mnmultiseatingdlgimpl.h"
#include "mnpanetabs.h"
#include "mnplanfixture.h"
#include "mnplanreader.h"
#include "mnshellfixture.h"
#include "mntable.h"
#include "mntablegraphicsitem.h"
#include "mntestmain.h"
#include "mntextview.h"
#include "mnusersettings.h"
#include "mnviewsettings.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidgetItemIterator>
#include <QtTest>

#include <memory>

// Runs a step of the test's own; a failure in it ends the test there.
#define HIDDEN_STEP(step)                                                                          \
    do {                                                                                           \
        step;                                                                                      \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

namespace {

// The display names of a list's guest rows, hidden rows too, in tree order.
QStringList hiddenPaneGuestRows(const MNGuestsListView *list)
{
    QStringList names;
    for (QTreeWidgetItemIterator it(const_cast<MNGuestsListView *>(list)); *it; ++it) {
        if ((*it)->type() == MNListViewItem::GuestItem)
            names << (*it)->text(MNGuestsListView::DisplayNameColumn);
    }
    return names;
}

// The first names of the guests on a table's seats, seat by seat, "-" for
// an empty seat.
QStringList hiddenPaneSeating(const MNTable *table)
{
    QStringList names;
    for (int seat = 0; seat < table->seatCount(); ++seat) {
        const MNGuest *guest = table->guest(seat);
        names << (guest ? guest->firstName() : QStringLiteral("-"));
    }
    return names;
}

} // namespace

class tst_HiddenPanes : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void autoAssignTakesTheGuestsOrderOfNow_data();
    void autoAssignTakesTheGuestsOrderOfNow();
    void hiddenListsResortOnlyGuestsOfThePlan_data();
    void hiddenListsResortOnlyGuestsOfThePlan();
    void hiddenPanesLetGoOfDeletedObjects();
    void copyTakesThePageOfNow_data();
    void copyTakesThePageOfNow();
    void vCardExportOffersTheSelectionInSight_data();
    void vCardExportOffersTheSelectionInSight();

private:
    // The window shown in the Assign Seats step: the left and top panes in
    // sight, the Guests page in front.
    MNMainWinImpl *showWindow();
    QAction *action(const char *name) const;
    MNLeftTab *left() const { return m_shell->window()->getLeftPane(); }
    MNTopTab *top() const { return m_shell->window()->getTopPane(); }
    // A click on the row, as the user selects it (the list becomes active).
    void clickRow(QTreeWidget *list, QTreeWidgetItem *row);
    QTreeWidgetItem *rowOf(QTreeWidget *list, int column, const QString &text) const;
    // A click on the header of the column: the list sorts by it alone.
    void sortByHeader(MNGuestsListView *list, int column);
    // Edit > Delete with the warning answered "Yes".
    void deleteSelection();
    // The change of the row's kind, made in the Groups list while the Guests
    // page is hidden.
    void changeInGroupsList(const QString &change);

    std::unique_ptr<MNShellFixture> m_shell;
    MNPlanFixture m_plan;
    QStringList m_warnings;
};

void tst_HiddenPanes::init()
{
    m_shell = std::make_unique<MNShellFixture>();
    m_warnings.clear();
    setConfigurableWarningTestHook([this](MNConfigurableWarningDlgImpl &dialog) {
        m_warnings << dialog.messageLabel()->text();
        return 0;
    });
    MNUserSettings *settings = m_shell->settings();
    settings->setBackupOnAutoLayout(false);
    settings->setAutoAssignAnimation(false);
    // The fill in the Guests pane's order, table by table in plan order.
    settings->setAutoAssignMethod(2);
    settings->setSolverForceTableOrder(true);
    m_plan = buildSmallPlan(*m_shell->document());
    m_shell->document()->rescore();
}

void tst_HiddenPanes::cleanup()
{
    m_shell.reset();
    setConfigurableWarningTestHook(nullptr);
    QApplication::clipboard()->clear();
}

MNMainWinImpl *tst_HiddenPanes::showWindow()
{
    MNMainWinImpl *window = m_shell->window();
    // The plan was built quietly: the panes and the commands catch up.
    emit m_shell->document()->eventRefresh();
    emit m_shell->document()->eventModified();
    window->resize(1400, 900);
    window->show();
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowExposed(window))
        return nullptr;
    action("m_assignSeatsTaskAction")->trigger();
    for (const char *name : { "rightSplitter", "leftPane", "topPane" })
        window->findChild<QWidget *>(QLatin1String(name))->show();
    left()->setCurrentPage(left()->getGuestsPane());
    return window;
}

QAction *tst_HiddenPanes::action(const char *name) const
{
    return m_shell->window()->findChild<QAction *>(QLatin1String(name));
}

void tst_HiddenPanes::clickRow(QTreeWidget *list, QTreeWidgetItem *row)
{
    QVERIFY(row);
    // A page just brought in front is laid out first.
    QTRY_VERIFY(!list->viewport()->size().isEmpty());
    list->scrollToItem(row);
    // Within the viewport: a spanned row is wider than the pane.
    const QRect rect = list->visualItemRect(row);
    const QPoint point(qBound(0, rect.center().x(), list->viewport()->width() / 2),
                       rect.center().y());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point);
    QVERIFY(row->isSelected());
}

QTreeWidgetItem *tst_HiddenPanes::rowOf(QTreeWidget *list, int column, const QString &text) const
{
    for (QTreeWidgetItemIterator it(list); *it; ++it) {
        if ((*it)->text(column) == text)
            return *it;
    }
    return nullptr;
}

void tst_HiddenPanes::sortByHeader(MNGuestsListView *list, int column)
{
    list->scrollTo(list->model()->index(0, column));
    QHeaderView *header = list->header();
    const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
}

void tst_HiddenPanes::deleteSelection()
{
    QAction *command = action("m_editDeleteAction");
    QVERIFY(command->isEnabled());
    command->trigger();
}

void tst_HiddenPanes::changeInGroupsList(const QString &change)
{
    MNGroupsListView *groups = left()->getGroupsView();
    left()->setCurrentPage(left()->getGroupsPane());
    QVERIFY(!left()->getGuestsView()->isVisible());
    if (change == QLatin1String("guest deleted")) {
        HIDDEN_STEP(
                clickRow(groups, rowOf(groups, MNGuestsListView::DisplayNameColumn, "Bob Smith")));
        HIDDEN_STEP(deleteSelection());
        QCOMPARE(m_warnings, QStringList { "Delete 1 guest(s)?" });
    } else if (change == QLatin1String("group deleted")) {
        HIDDEN_STEP(clickRow(groups, rowOf(groups, 0, "Smith (2)")));
        HIDDEN_STEP(deleteSelection());
        QCOMPARE(m_warnings, QStringList { "Delete 1 group(s)?" });
    } else if (change == QLatin1String("guest made VIP")) {
        HIDDEN_STEP(
                clickRow(groups, rowOf(groups, MNGuestsListView::DisplayNameColumn, "Dora Jones")));
        QAction *vip = action("m_editVIPYesAction");
        QVERIFY(vip->isEnabled());
        vip->trigger();
    } else {
        QFAIL("unknown change");
    }
}

void tst_HiddenPanes::autoAssignTakesTheGuestsOrderOfNow_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("multiple");
    // The guests the hidden Guests pane holds rows for after the change.
    QTest::addColumn<QStringList>("rows");
    // Table 1 seat by seat: the guests that may move, VIPs first, each
    // level in plan order, as the Guests pane shows them when brought in
    // front (Eve declined, Gina locked and Hugo cancelled stay out).
    QTest::addColumn<QStringList>("seating");

    const QStringList everybody = { "Fred Brown", "Gina Green", "Hugo Hill", "Carl Jones",
                                    "Dora Jones", "Eve Jones",  "Ann Smith", "Bob Smith" };
    QStringList withoutBob = everybody;
    withoutBob.removeAll("Bob Smith");
    QStringList withoutSmiths = withoutBob;
    withoutSmiths.removeAll("Ann Smith");
    for (const bool multiple : { false, true }) {
        const char *command = multiple ? "Auto Assign Multiple" : "Auto Assign Seats";
        QTest::addRow("%s after a guest deleted", command)
                << "guest deleted" << multiple << withoutBob
                << QStringList { "Fred", "Ann", "Carl", "Dora", "-", "-", "-", "-" };
        QTest::addRow("%s after a group deleted", command)
                << "group deleted" << multiple << withoutSmiths
                << QStringList { "Fred", "Carl", "Dora", "-", "-", "-", "-", "-" };
        QTest::addRow("%s after a guest made VIP", command)
                << "guest made VIP" << multiple << everybody
                << QStringList { "Dora", "Fred", "Ann", "Bob", "Carl", "-", "-", "-" };
    }
}

// Groups page in front, the Guests page behind it sorted by VIP; a change in
// the Groups list, then File > Auto Assign Seats (or Multiple) in the Guests
// pane's order: the fill follows the order the Guests page shows, never a
// row the plan no longer has.
void tst_HiddenPanes::autoAssignTakesTheGuestsOrderOfNow()
{
    QFETCH(QString, change);
    QFETCH(bool, multiple);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, seating);

    QTemporaryDir folder;
    if (multiple)
        m_shell->document()->setPath(folder.filePath(QStringLiteral("gala.mn")));
    QVERIFY(showWindow());
    MNGuestsListView *guests = left()->getGuestsView();
    HIDDEN_STEP(sortByHeader(guests, MNGuestsListView::VipColumn));
    QCOMPARE(guests->sortKeys().first().first, int(MNGuestsListView::VipColumn));

    HIDDEN_STEP(changeInGroupsList(change));
    // Checked after the command, which would read a row kept too long.
    const QStringList rowsAfterChange = hiddenPaneGuestRows(guests);

    QStringList seated;
    if (!multiple) {
        action("m_fileAutoLayoutAction")->trigger();
        seated = hiddenPaneSeating(m_plan.roundTable);
    } else {
        onModalDialog<MNMultiSeatingDlgImpl>(this, [](MNMultiSeatingDlgImpl *dialog) {
            dialog->findChild<QSpinBox *>(QStringLiteral("m_numSeatingsSpinBox"))->setValue(2);
            dialog->findChild<QComboBox *>(QStringLiteral("m_reportComboBox"))
                    ->setCurrentIndex(MNMultiSeatingDlgImpl::NoReport);
            dialog->findChild<QDialogButtonBox *>(QStringLiteral("m_buttonBox"))
                    ->button(QDialogButtonBox::Ok)
                    ->click();
        });
        action("m_fileMultiSeatingAction")->trigger();
        MNDocument written;
        MNViewSettings view;
        bool differentVersion = false;
        bool alignment = false;
        QCOMPARE(readPlanFile(written, folder.filePath(QStringLiteral("gala-1.mn")), view,
                              differentVersion, alignment),
                 0);
        seated = hiddenPaneSeating(written.tableList().first());
    }
    QCOMPARE(rowsAfterChange, rows);
    QVERIFY2(m_shell->messages().texts().isEmpty(),
             qPrintable(m_shell->messages().texts().join('|')));
    QCOMPARE(seated, seating);

    // The Guests page brought in front shows that order. (Auto Assign
    // Multiple puts the plan back afterwards, which sorts the pane anew.)
    if (multiple)
        return;
    left()->setCurrentPage(left()->getGuestsPane());
    QStringList shown;
    for (const QString &name : hiddenPaneGuestRows(guests)) {
        const QString first = name.section(QLatin1Char(' '), 0, 0);
        if (seated.contains(first))
            shown << first;
    }
    seated.removeAll(QStringLiteral("-"));
    QCOMPARE(shown, seated);
}

void tst_HiddenPanes::hiddenListsResortOnlyGuestsOfThePlan_data()
{
    QTest::addColumn<bool>("groupsHidden");
    QTest::addColumn<QStringList>("rows");

    // Locked first, the others in plan order.
    QTest::newRow("Guests page hidden, guest deleted in Groups")
            << false << QStringList { "Gina Green", "Ann Smith",  "Carl Jones", "Dora Jones",
                                      "Eve Jones",  "Fred Brown", "Hugo Hill" };
    // Guests of a group only, under their groups in plan order.
    QTest::newRow("Groups page hidden, guest deleted in Guests")
            << true
            << QStringList { "Ann Smith", "Carl Jones", "Dora Jones", "Eve Jones", "Fred Brown" };
}

// A hidden list sorted by Locked re-sorts its rows when Edit > Custom Fields
// is accepted: it holds no row of a guest deleted meanwhile, and shown again
// lists the plan's guests, locked first.
void tst_HiddenPanes::hiddenListsResortOnlyGuestsOfThePlan()
{
    QFETCH(bool, groupsHidden);
    QFETCH(QStringList, rows);

    MNDocument *document = m_shell->document();
    document->setCustomFields({ MNCustomGuestField(MNGuestProperty::Text, QStringLiteral("Town"),
                                                   {}, QVariant(), QString(), 1.0, 0) },
                              {}, true);
    QVERIFY(showWindow());
    MNGuestsListView *hidden = groupsHidden ? left()->getGroupsView() : left()->getGuestsView();
    MNGuestsListView *shown = groupsHidden ? left()->getGuestsView() : left()->getGroupsView();
    QWidget *hiddenPage = groupsHidden ? static_cast<QWidget *>(left()->getGroupsPane())
                                       : static_cast<QWidget *>(left()->getGuestsPane());
    QWidget *shownPage = groupsHidden ? static_cast<QWidget *>(left()->getGuestsPane())
                                      : static_cast<QWidget *>(left()->getGroupsPane());
    left()->setCurrentPage(hiddenPage);
    HIDDEN_STEP(sortByHeader(hidden, MNGuestsListView::LockedColumn));
    QCOMPARE(hidden->sortKeys().first().first, int(MNGuestsListView::LockedColumn));

    left()->setCurrentPage(shownPage);
    QVERIFY(!hidden->isVisible());
    HIDDEN_STEP(clickRow(shown, rowOf(shown, MNGuestsListView::DisplayNameColumn, "Bob Smith")));
    HIDDEN_STEP(deleteSelection());
    // Checked after Custom Fields, whose re-sort would read a row kept too long.
    const QStringList rowsAfterDelete = hiddenPaneGuestRows(hidden);

    bool accepted = false;
    onModalDialog<MNCustomFieldsDlgImpl>(this, [&accepted](MNCustomFieldsDlgImpl *dialog) {
        accepted = true;
        dialog->accept();
    });
    action("m_editCustomFieldsAction")->trigger();
    QVERIFY(accepted);
    QVERIFY(!rowsAfterDelete.contains("Bob Smith"));
    QVERIFY(!hiddenPaneGuestRows(hidden).contains("Bob Smith"));

    left()->setCurrentPage(hiddenPage);
    QVERIFY(hidden->isVisible());
    QCOMPARE(hiddenPaneGuestRows(hidden), rows);
}

// The Guests page, the proximity page's bar and its grid, all hidden, hold
// nothing of a group deleted in the Groups list, nor of its members; the
// grid, which showed that group, shows all guests again.
void tst_HiddenPanes::hiddenPanesLetGoOfDeletedObjects()
{
    QVERIFY(showWindow());
    MNBottomTab *bottom = m_shell->window()->findChild<MNBottomTab *>(QStringLiteral("bottomPane"));
    QVERIFY(bottom);
    // The proximity page shown, the Smiths' group chosen in its bar.
    action("m_setProximityTaskAction")->trigger();
    MNAffinityViewFilterImpl *bar = bottom->getAffinityFilter();
    MNAffinityView *grid = bottom->getAffinityView();
    QVERIFY(grid->isVisible());
    auto *showBy = bar->findChild<QComboBox *>(QStringLiteral("m_showByCombo"));
    showBy->setCurrentIndex(1);
    emit showBy->activated(1);
    auto *group = bar->findChild<QComboBox *>(QStringLiteral("m_groupCombo"));
    const int smithsEntry = group->findText(QStringLiteral("Smith"));
    QVERIFY(smithsEntry >= 0);
    group->setCurrentIndex(smithsEntry);
    emit group->activated(smithsEntry);
    MNGroup *smiths = m_plan.groups.at(0);
    QCOMPARE(grid->groupFilter(), smiths);
    QCOMPARE(grid->guests(), smiths->guests());
    QCOMPARE(bar->groups().size(), 3);

    // Hidden by the Assign Seats step; the group deleted there.
    QVERIFY(showWindow());
    QVERIFY(!grid->isVisible());
    const QList<MNGuest *> members = smiths->guests();
    HIDDEN_STEP(changeInGroupsList(QStringLiteral("group deleted")));
    QCOMPARE(m_shell->document()->groupCount(), 2);
    QVERIFY(!bar->groups().contains(smiths));
    QVERIFY(grid->groupFilter() != smiths);
    for (MNGuest *member : members)
        QVERIFY(!grid->guests().contains(member));
    const QStringList rows = hiddenPaneGuestRows(left()->getGuestsView());
    QVERIFY(!rows.contains("Ann Smith"));
    QVERIFY(!rows.contains("Bob Smith"));

    // Shown again, each holds the plan as it is.
    action("m_setProximityTaskAction")->trigger();
    QCOMPARE(bar->groups().size(), 2);
    QCOMPARE(group->currentText(), QStringLiteral("Brown"));
}

void tst_HiddenPanes::copyTakesThePageOfNow_data()
{
    QTest::addColumn<QString>("page");
    // A text the page holds before Bob Smith is deleted, and the one it
    // holds after.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("Table Chart") << "table chart"
                                 << "Bob"
                                 << "Ann";
    QTest::newRow("Guest Chart") << "guest chart"
                                 << "Bob"
                                 << "Ann";
    QTest::newRow("Report") << "report"
                            << "\nGuests\t8\t"
                            << "\nGuests\t7\t";
}

// A text page built, then View > Add Guests hides the top pane; a guest
// deleted in the Guests list; Edit > Copy copies the page as the plan is
// now, the same text as the page shows once in front again.
void tst_HiddenPanes::copyTakesThePageOfNow()
{
    QFETCH(QString, page);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QVERIFY(showWindow());
    MNTextView *view = nullptr;
    QWidget *pagePane = nullptr;
    if (page == QLatin1String("table chart")) {
        view = top()->getTableChartView();
        pagePane = top()->getTableChartPane();
    } else if (page == QLatin1String("guest chart")) {
        view = top()->getGuestChartView();
        pagePane = top()->getGuestChartPane();
    } else {
        view = top()->getStatsView();
        pagePane = top()->getStatsPane();
    }
    action("m_printTaskAction")->trigger();
    top()->setCurrentPage(pagePane);
    QVERIFY(view->isVisible());
    QVERIFY(view->squeezeBlankLines(QStringLiteral("\t")).contains(before));

    action("m_addGuestsTaskAction")->trigger();
    QVERIFY(!view->isVisible());
    left()->setCurrentPage(left()->getGuestsPane());
    MNGuestsListView *guests = left()->getGuestsView();
    HIDDEN_STEP(clickRow(guests, rowOf(guests, MNGuestsListView::DisplayNameColumn, "Bob Smith")));
    HIDDEN_STEP(deleteSelection());
    QCOMPARE(m_shell->document()->guestCount(), 7);

    QAction *copy = action("m_editCopyAction");
    QVERIFY(copy->isEnabled());
    copy->trigger();
    const QString copied = QApplication::clipboard()->text();
    QVERIFY2(!copied.contains(before), qPrintable(copied));
    QVERIFY2(copied.contains(after), qPrintable(copied));

    action("m_printTaskAction")->trigger();
    QVERIFY(view->isVisible());
    QCOMPARE(view->squeezeBlankLines(QStringLiteral("\t")), copied);
}

void tst_HiddenPanes::vCardExportOffersTheSelectionInSight_data()
{
    QTest::addColumn<bool>("tableSelected");
    QTest::addColumn<QString>("offered");
    QTest::addColumn<bool>("choice");
    QTest::newRow("a table selected on the floor plan") << true << "2 selected guests" << true;
    QTest::newRow("nothing selected on the floor plan") << false << "all guests" << false;
}

// A group selected in the Groups list, then the Tables step hides the left
// pane: File > Export > vCard offers what is selected on the floor plan (a
// table's guests), or all guests, never the hidden list's selection.
void tst_HiddenPanes::vCardExportOffersTheSelectionInSight()
{
    QFETCH(bool, tableSelected);
    QFETCH(QString, offered);
    QFETCH(bool, choice);

    QVERIFY(showWindow());
    MNGroupsListView *groups = left()->getGroupsView();
    left()->setCurrentPage(left()->getGroupsPane());
    HIDDEN_STEP(clickRow(groups, rowOf(groups, 0, "Jones (3)")));
    QCOMPARE(groups->selectedGuests().size(), 3);

    action("m_addTablesTaskAction")->trigger();
    QVERIFY(!groups->isVisible());
    top()->setCurrentPage(top()->getFloorPlanPane());
    MNFloorPlanGraphicsView *floorPlan = top()->getFloorPlanView();
    QVERIFY(floorPlan->isVisible());
    floorPlan->scene()->clearSelection();
    MNTableGraphicsItem *table = floorPlan->floorPlanScene()->findTableItem(m_plan.rectTable);
    QVERIFY(table);
    QTest::mouseClick(floorPlan->viewport(), Qt::LeftButton, {},
                      tableSelected ? floorPlan->mapFromScene(table->sceneBoundingRect().center())
                                    : QPoint(5, 5));
    QCOMPARE(table->isSelected(), tableSelected);

    QString shownChoice;
    bool choiceEnabled = false;
    onModalDialog<MNExportChoiceDlgImpl>(this, [&](MNExportChoiceDlgImpl *dialog) {
        onModalDialog<MNExportVCardDlgImpl>(this, [&](MNExportVCardDlgImpl *vCard) {
            auto *combo = vCard->findChild<QComboBox *>(QStringLiteral("m_choiceCombo"));
            shownChoice = combo->currentText();
            choiceEnabled = combo->isEnabled();
            vCard->reject();
        });
        dialog->findChild<QRadioButton *>(QStringLiteral("m_guestVCardButton"))->setChecked(true);
        dialog->accept();
    });
    QAction *exportCommand = action("m_fileExportAction");
    QVERIFY(exportCommand->isEnabled());
    exportCommand->trigger();
    QCOMPARE(shownChoice, offered);
    QCOMPARE(choiceEnabled, choice);
}

#undef HIDDEN_STEP

MN_TEST_MAIN(tst_HiddenPanes)
#include "tst_hiddenpanes.moc"
