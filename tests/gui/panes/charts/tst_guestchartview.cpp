/*
 * Builds guest and table chart pages on a small in-memory plan, works the controls of their option
 * bars, and checks what the view then holds: its options, its hint text, its text rows and how
 * often it was rebuilt. A page pairs a view with its bar, so a test changes a control through
 * filter() and reads the result back through view(). ChartShell stands in for the application
 * where an action needs a dialog or an undo step, and it records the calls it gets. Build counts
 * are compared with a baseline taken just before the action, because setting up a page may itself
 * build the view.
 */
#include "mnchartviewfilterimpl.h"
#include "mndocument.h"
#include "mnguest.h"
#include "mnguestchartview.h"
#include "mnguestproperty.h"
#include "mnheaderfooter.h"
#include "mnplanbuilder.h"
#include "mnshellfixture.h"
#include "mnstubshell.h"
#include "mntablechartview.h"
#include "mntestmain.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mnviewandfilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QtTest>

#include <memory>

namespace {

using GuestChartPage = MNViewAndFilter<MNGuestChartView, MNGuestChartViewFilterImpl>;
using TableChartPage = MNViewAndFilter<MNTableChartView, MNTableChartViewFilterImpl>;

// Records the undo steps and answers the title dialog as told.
class ChartShell : public MNStubShell
{
public:
    // Set by the test after construction and not owned here. The document must outlive the calls
    // that fetch it through getDocument().
    MNDocument *document = nullptr;
    QStringList undoLabels;
    // The answer editHeaderFooter() gives: true acts as OK and false as Cancel.
    bool acceptTitle = true;
    int tableOrderRuns = 0;
    // (guests or groups, the view's builds) at each selection dialog.
    QList<QPair<bool, int>> selections;
    // Null until a test wants build counts recorded. Until then a selection dialog is logged with
    // -1 in place of a count.
    MNGuestChartView *view = nullptr;
    MNDocument *getDocument() const override { return document; }
    void updateSelectionFromDlg(bool guests) override
    {
        // The count is read while the dialog is being asked for, so a test can tell whether the
        // chart was rebuilt before or after the question.
        selections.append({ guests, view ? view->buildCount() : -1 });
    }
    void addUndoCheckpoint(const QString &label) override { undoLabels << label; }
    bool isDialogAvailable(MNShellDialog dialog) const override
    {
        // Of the shell's dialogs, the table order and preferences ones are reported as present.
        // Any other value gets false.
        return dialog == MNShellDialog::TableOrder || dialog == MNShellDialog::Preferences;
    }
    bool editHeaderFooter(QWidget *, MNHeaderFooter &value, const QString &) override
    {
        // A cancelled dialog leaves the value untouched, so the caller has to go by the return
        // value and not by a changed text.
        if (acceptTitle)
            value.setText(QStringLiteral("New text"));
        return acceptTitle;
    }
    bool runTableOrderDialog() override
    {
        ++tableOrderRuns;
        return true;
    }
};

// Makes a text field that differs from its siblings by name and index alone. The renaming test
// passes an existing field's id() as the index, to build a replacement for that field.
MNCustomGuestField chartBarField(const QString &name, int index)
{
    return MNCustomGuestField(MNGuestProperty::Text, name, {}, QVariant(), QString(), 1.0,
                              index);
}

} // namespace

// QtTest runs the private slots one by one. A slot whose name ends in _data fills the table of
// rows for the slot of the same name without that ending, which then runs once for each row.
class TestGuestChartView : public QObject
{
    Q_OBJECT

private slots:
    void hints_data();
    void hints();
    void tableReorderRebuildsInGroupModeOnly();
    void barVariantsShowTheirControls();
    void tableOrderNeedsTwoTables();
    void groupNameDisablesGroupBox();
    void titleAndFooterTakeOneUndoStepOnOk_data();
    void titleAndFooterTakeOneUndoStepOnOk();
    void selectedAsksBeforeTheBuild();
    void columnStepsRebuildOnce();
    void restoreOptionsClampsAndMarksNothing();
    void customFieldBoxesFollowTheirFields();
    void lettersFollowTheParticleSetting_data();
    void lettersFollowTheParticleSetting();
};

// Two rows end up with guests but none to show, and they must give different hints. A seated guest
// under FilterNotAssigned is hidden by the filter, while two unseated guests under FilterAssigned
// call for seating someone.
void TestGuestChartView::hints_data()
{
    QTest::addColumn<int>("guests");
    QTest::addColumn<bool>("seatOne");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("hint");
    QTest::newRow("no guests") << 0 << false << int(MNGuest::FilterAll)
                               << QStringLiteral("Insert/Import guests");
    QTest::newRow("listed") << 2 << false << int(MNGuest::FilterAll) << QString();
    QTest::newRow("filter hides a seated guest")
            << 1 << true << int(MNGuest::FilterNotAssigned)
            << QStringLiteral("All hidden by 'For' filter");
    QTest::newRow("nobody seated") << 2 << false << int(MNGuest::FilterAssigned)
                                   << QStringLiteral("Assign guests");
}

void TestGuestChartView::hints()
{
    QFETCH(int, guests);
    QFETCH(bool, seatOne);
    QFETCH(int, filter);
    QFETCH(QString, hint);
    MNDocument doc;
    MNPlanBuilder plan(doc);
    // The table is there in every row, so the hints differ through the guests and the filter
    // alone.
    MNTable *table = plan.table(QStringLiteral("T"), 4).add();
    for (int i = 0; i < guests; ++i) {
        MNGuest *guest = plan.guest(QStringLiteral("G%1").arg(i), QStringLiteral("L")).add();
        // At most the first guest is seated, at seat index 0.
        if (seatOne && i == 0)
            doc.assignGuest(guest, table, 0, false, false);
    }
    GuestChartPage page(nullptr, &doc, false);
    MNGuestChartView *view = page.view();
    QCOMPARE(view->viewName(), QStringLiteral("guest_chart"));
    page.show();
    view->setGuestFilter(filter);
    QCOMPARE(view->emptyHint(), hint);
    // The empty state and the hint must agree: a hint is given exactly when the view counts as
    // empty.
    QCOMPARE(view->isEmptyText(), !hint.isEmpty());
}

// A new table order can't change a chart listed by guest, so the signal must not cost a rebuild
// there. In group mode it must cause one.
void TestGuestChartView::tableReorderRebuildsInGroupModeOnly()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    plan.guest(QStringLiteral("Ann"), QStringLiteral("Adams")).add();
    GuestChartPage page(nullptr, &doc, false);
    page.show();
    MNGuestChartView *view = page.view();
    view->refresh();
    int builds = view->buildCount();
    emit doc.eventReorderTables();
    QCOMPARE(view->buildCount(), builds);
    // Switching the mode may build the view by itself, so the baseline is taken again before the
    // next signals.
    view->setByGuest(false, 0);
    builds = view->buildCount();
    emit doc.eventReorderTables();
    // Both reorder signals are sent, and each must rebuild once, hence builds + 2. The count is
    // compared without running the event loop, so the rebuilds must happen inside the emit.
    emit doc.eventReorder2Tables(nullptr, nullptr);
    QCOMPARE(view->buildCount(), builds + 2);
}

void TestGuestChartView::barVariantsShowTheirControls()
{
    MNDocument doc;
    doc.setCustomFields({ chartBarField(QStringLiteral("One"), 0),
                          chartBarField(QStringLiteral("Two"), 1),
                          chartBarField(QStringLiteral("Three"), 2) }, {}, false);
    TableChartPage tablePage(nullptr, &doc, false);
    GuestChartPage guestPage(nullptr, &doc, false);
    MNTableChartViewFilterImpl *tableBar = tablePage.filter();
    MNGuestChartViewFilterImpl *guestBar = guestPage.filter();
    // The pages are never shown, so isVisible() would be false throughout. isVisibleTo() asks
    // whether a control would show if the bar did, which is what the checks below need.
    tableBar->reveal(true);
    guestBar->reveal(true);

    // These boxes must not exist at all in the table bar. The combos and buttons further down
    // exist in both bars and are merely hidden in one of them.
    QVERIFY(!tableBar->findChild<QCheckBox *>(QStringLiteral("m_colHeadersCheckBox")));
    QVERIFY(!tableBar->findChild<QCheckBox *>(QStringLiteral("m_showRSVP")));
    QVERIFY(guestBar->findChild<QCheckBox *>(QStringLiteral("m_colHeadersCheckBox")));
    QVERIFY(guestBar->findChild<QCheckBox *>(QStringLiteral("m_showRSVP")));
    QVERIFY(!tableBar->filterCombo()->isVisibleTo(tableBar));
    QVERIFY(!tableBar->termsButton()->isVisibleTo(tableBar));
    QVERIFY(tableBar->sortCombo()->isVisibleTo(tableBar));
    QVERIFY(tableBar->tableOrderButton()->isVisibleTo(tableBar));
    QVERIFY(!guestBar->sortCombo()->isVisibleTo(guestBar));
    QVERIFY(!guestBar->sortLabel()->isVisibleTo(guestBar));
    QVERIFY(!guestBar->tableOrderButton()->isVisibleTo(guestBar));
    QVERIFY(guestBar->termsButton()->isVisibleTo(guestBar));
    QCOMPARE(guestBar->filterCombo()->currentText(), QStringLiteral("All"));
    QCOMPARE(guestBar->filterCombo()->count(), 11);

    // Custom boxes fill the ten-column grid after the option boxes.
    const auto place = [](MNChartViewFilterImpl *bar, int i) {
        // Finds the box's cell through the layout and returns it as a point with the column as x
        // and the row as y, so QPoint(9, 0) is the last cell of the first row.
        const QGridLayout *grid = bar->findChild<QGridLayout *>(QStringLiteral("m_checkBoxLayout"));
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(bar->customFieldBoxes().at(i)), &row, &column,
                              &rowSpan, &columnSpan);
        return QPoint(column, row);
    };
    QCOMPARE(tableBar->customFieldBoxes().size(), 3);
    // The table bar's fields start at column 8, take column 9 and wrap to the start of row 1. The
    // guest bar also has the column header and RSVP boxes, so its first field sits two cells
    // later, at 8 + 2 = 10, which is column 0 of row 1.
    QCOMPARE(place(tableBar, 0), QPoint(8, 0));
    QCOMPARE(place(tableBar, 1), QPoint(9, 0));
    QCOMPARE(place(tableBar, 2), QPoint(0, 1));
    QCOMPARE(place(guestBar, 0), QPoint(0, 1));
    QCOMPARE(tableBar->customFieldBoxes().at(0)->text(), QStringLiteral("One"));
}

// With one table the button must give a message and leave the dialog closed. With two it must open
// the dialog and add no further message.
void TestGuestChartView::tableOrderNeedsTwoTables()
{
    MNMessageLog messages;
    MNDocument doc;
    ChartShell shell;
    shell.document = &doc;
    MNPlanBuilder plan(doc);
    plan.table(QStringLiteral("A")).add();
    TableChartPage page(nullptr, &doc, false);
    page.filter()->tableOrderButton()->click();
    // Each entry is the message text and its button label joined by a bar.
    QCOMPARE(messages.withButtons(),
             QStringList { "you need at least 2 tables before you change the table order.|OK" });
    QCOMPARE(shell.tableOrderRuns, 0);
    plan.table(QStringLiteral("B")).add();
    page.filter()->tableOrderButton()->click();
    QCOMPARE(shell.tableOrderRuns, 1);
    // Still the one entry from the first click, so the second click went straight to the dialog.
    QCOMPARE(messages.entries.size(), 1);
}

// The guest and group modes each rule out one box. A box that does not apply must be unchecked as
// well as disabled, or its old state would still reach the view's options.
void TestGuestChartView::groupNameDisablesGroupBox()
{
    MNDocument doc;
    GuestChartPage page(nullptr, &doc, false);
    MNGuestChartViewFilterImpl *bar = page.filter();
    bar->groupBox()->setChecked(true);
    QVERIFY(!bar->numInGroupBox()->isEnabled());
    bar->byCombo()->setCurrentIndex(1);
    // Setting a combo's index from code does not emit activated(), so the handler is called
    // directly, as it is for the name order below.
    bar->byGuestOrGroupChanged();
    QCOMPARE(bar->nameOrderCombo()->count(), 2);
    QVERIFY(bar->numInGroupBox()->isEnabled());
    QVERIFY(bar->groupBox()->isEnabled());
    bar->nameOrderCombo()->setCurrentIndex(1);
    bar->nameOrderChanged(1);
    QVERIFY(!bar->groupBox()->isChecked());
    QVERIFY(!bar->groupBox()->isEnabled());
    // The combo's index is not the stored value: index 1 of the two group entries stands for name
    // order 4.
    QCOMPARE(page.view()->options().nameOrder, 4);
    QVERIFY(!page.view()->options().showGroup);
    // Checked here so that the switch back to guests has a state to clear.
    bar->numInGroupBox()->setChecked(true);
    bar->byCombo()->setCurrentIndex(0);
    bar->byGuestOrGroupChanged();
    QVERIFY(!bar->numInGroupBox()->isChecked());
    QVERIFY(!bar->numInGroupBox()->isEnabled());
    QVERIFY(bar->groupBox()->isEnabled());
    QVERIFY(page.view()->options().byGuest);
    QVERIFY(!page.view()->options().showNumberInGroup);
}

void TestGuestChartView::titleAndFooterTakeOneUndoStepOnOk_data()
{
    QTest::addColumn<bool>("title");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QStringList>("undoLabels");
    QTest::newRow("title ok") << true << true << QStringList { "Change chart title" };
    QTest::newRow("footer ok") << false << true << QStringList { "Change chart footer" };
    QTest::newRow("title cancelled") << true << false << QStringList();
    QTest::newRow("footer cancelled") << false << false << QStringList();
}

// OK must change the text, add one undo step and mark the plan as modified. Cancel must do none of
// these.
void TestGuestChartView::titleAndFooterTakeOneUndoStepOnOk()
{
    QFETCH(bool, title);
    QFETCH(bool, accept);
    QFETCH(QStringList, undoLabels);
    MNDocument doc;
    ChartShell shell;
    shell.document = &doc;
    shell.acceptTitle = accept;
    GuestChartPage page(nullptr, &doc, false);
    // Setting up the page must not count as a change, so the saved state is marked last, right
    // before the click.
    markPlanSaved(&doc);
    (title ? page.filter()->titleButton() : page.filter()->footerButton())->click();
    QCOMPARE(shell.undoLabels, undoLabels);
    const MNHeaderFooter &changed = title ? doc.guestChartHeader() : doc.guestChartFooter();
    QCOMPARE(changed.text(), accept ? QStringLiteral("New text") : QString());
    QCOMPARE(doc.needsSaving(), accept);
    // The table chart keeps its own title, which editing the guest chart must leave alone.
    QVERIFY(doc.tableChartHeader().text().isEmpty());
}

// Choosing the "Selected" filter lets the user pick first and then builds once with the result.
// Building before the dialog would show the old selection and need a second build.
void TestGuestChartView::selectedAsksBeforeTheBuild()
{
    MNDocument doc;
    ChartShell shell;
    shell.document = &doc;
    MNPlanBuilder plan(doc);
    plan.guest(QStringLiteral("Ann"), QStringLiteral("Adams")).add();
    GuestChartPage page(nullptr, &doc, false);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    shell.view = page.view();
    page.view()->refresh();
    const int builds = page.view()->buildCount();
    MNGuestChartViewFilterImpl *bar = page.filter();
    // The filter is a flag value and the combo works by position, so it has to be converted first.
    const int selected = MNGuest::filterToIndex(MNGuest::FilterSelected);
    bar->filterCombo()->setCurrentIndex(selected);
    // Emitted by hand, because setCurrentIndex() alone does not report a choice made by the user.
    emit bar->filterCombo()->activated(selected);
    // One dialog, for guests, logged while the count still stood at the baseline: the question
    // came before the build.
    QCOMPARE(shell.selections, (QList<QPair<bool, int>> { { true, builds } }));
    QCOMPARE(page.view()->buildCount(), builds + 1);
    QCOMPARE(page.view()->options().guestFilter, int(MNGuest::FilterSelected));
    // Switching to groups asks again, for groups this time.
    bar->byCombo()->setCurrentIndex(1);
    emit bar->byCombo()->activated(1);
    QCOMPARE(shell.selections.size(), 2);
    // The logged count is builds + 1, the build made for the filter. The switch to groups had
    // therefore not rebuilt the chart yet when it asked.
    QCOMPARE(shell.selections.last(), (QPair<bool, int>(false, builds + 1)));
}

// Stepping the column box quickly must not rebuild a large chart at every step. The bar waits for
// a short pause and then builds once with the last value.
void TestGuestChartView::columnStepsRebuildOnce()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    for (int i = 0; i < 6; ++i)
        plan.guest(QStringLiteral("G"), QStringLiteral("L%1").arg(i)).add();
    GuestChartPage page(nullptr, &doc, false);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    MNGuestChartView *view = page.view();
    view->refresh();
    const int builds = view->buildCount();
    for (int i = 0; i < 4; ++i)
        page.filter()->columnsSpinBox()->stepUp();
    // No events have run since the steps, so a delayed build can't have happened yet. QTRY_COMPARE
    // then runs the event loop until it does.
    QCOMPARE(view->buildCount(), builds);
    QTRY_COMPARE(view->buildCount(), builds + 1);
    QCOMPARE(view->options().columns, 5);
    // Three full delays pass here, so that a separate late build for one of the earlier steps
    // would show up in the count.
    QTest::qWait(3 * MNChartViewFilterImpl::ColumnsDelayMs);
    QCOMPARE(view->buildCount(), builds + 1);
}

// Saved options may not fit the current program or plan. Values out of range fall back, surplus
// field flags are dropped, and restoring must not make the plan look edited.
void TestGuestChartView::restoreOptionsClampsAndMarksNothing()
{
    MNDocument doc;
    doc.setCustomFields({ chartBarField(QStringLiteral("One"), 0),
                          chartBarField(QStringLiteral("Two"), 1),
                          chartBarField(QStringLiteral("Three"), 2) }, {}, false);
    markPlanSaved(&doc);
    TableChartPage page(nullptr, &doc, false);
    MNChartOptions saved;
    // Both orders are out of range on purpose: sort order 5 must come back as 0 and name order 99
    // as 10. The 3 columns are valid and must survive.
    saved.sortOrder = 5;
    saved.nameOrder = 99;
    saved.byGuest = true;
    saved.columns = 3;
    // Four flags for three fields: the fourth has no box and must be gone from both the options
    // and the bar.
    saved.customFields = { true, false, true, true };
    page.filter()->restoreOptions(saved);
    const MNChartOptions &shown = page.view()->options();
    QCOMPARE(page.filter()->sortCombo()->currentIndex(), 0);
    QCOMPARE(shown.sortOrder, 0);
    QCOMPARE(shown.nameOrder, 10);
    QCOMPARE(page.filter()->nameOrderCombo()->currentIndex(), MNGuest::nameOrderToIndex(10));
    QCOMPARE(page.filter()->columnsSpinBox()->value(), 3);
    QCOMPARE(shown.customFields, (QList<bool> { true, false, true }));
    QCOMPARE(page.filter()->customFieldFlags(), (QList<bool> { true, false, true }));
    QVERIFY(!doc.needsSaving());

    // Fewer saved flags than fields: the rest stay unchecked.
    saved.customFields = { true };
    page.filter()->restoreOptions(saved);
    QCOMPARE(page.filter()->customFieldFlags(), (QList<bool> { true, false, false }));
}

// A box's state belongs to the field and not to its position or its name. The third field is
// checked, and its state is then followed through a removal, a move, a renaming and a replacement.
void TestGuestChartView::customFieldBoxesFollowTheirFields()
{
    MNDocument doc;
    const QList<MNCustomGuestField> three = { chartBarField(QStringLiteral("One"), 0),
                                              chartBarField(QStringLiteral("Two"), 1),
                                              chartBarField(QStringLiteral("Three"), 2) };
    doc.setCustomFields(three, {}, false);
    GuestChartPage page(nullptr, &doc, false);
    MNGuestChartViewFilterImpl *bar = page.filter();
    bar->customFieldBoxes().at(2)->setChecked(true);
    QCOMPARE(page.view()->options().customFields, (QList<bool> { false, false, true }));
    // The plan's own fields, edited as the list's edit keeps them.
    QList<MNCustomGuestField> fields = doc.customFields();
    // The second field goes: the third keeps its own state.
    fields.removeAt(1);
    doc.setCustomFields(fields, {}, false);
    // The flags were false, false, true. Without the middle field they are false, true, whereas
    // matching by position would have lost the check.
    QCOMPARE(bar->customFieldFlags(), (QList<bool> { false, true }));
    QCOMPARE(bar->customFieldBoxes().at(1)->text(), QStringLiteral("Three"));
    QCOMPARE(page.view()->options().customFields, (QList<bool> { false, true }));
    // Moved to the front, as many fields as before: the state goes with it.
    fields.swapItemsAt(0, 1);
    doc.setCustomFields(fields, {}, false);
    QCOMPARE(bar->customFieldBoxes().at(0)->text(), QStringLiteral("Three"));
    QCOMPARE(bar->customFieldFlags(), (QList<bool> { true, false }));
    QCOMPARE(page.view()->options().customFields, (QList<bool> { true, false }));
    // A renamed field keeps its box's state.
    MNCustomGuestField renamed = chartBarField(QStringLiteral("Third"), fields.at(0).id());
    // The identity is what ties the new object to the old box. With it the check survives the new
    // name.
    renamed.setIdentity(fields.at(0).identity());
    fields[0] = renamed;
    doc.setCustomFields(fields, {}, false);
    QCOMPARE(bar->customFieldBoxes().at(0)->text(), QStringLiteral("Third"));
    QCOMPARE(bar->customFieldFlags(), (QList<bool> { true, false }));
    // A field made afresh under a known name is another field.
    doc.setCustomFields({ chartBarField(QStringLiteral("Third"), 0),
                          chartBarField(QStringLiteral("One"), 1) }, {}, false);
    // The name matches the field before it, but the identity does not, so the box starts
    // unchecked.
    QCOMPARE(bar->customFieldFlags(), (QList<bool> { false, false }));
    QCOMPARE(page.view()->options().customFields, (QList<bool> { false, false }));
}

// With particles kept, "van Dyke" files under V, ahead of "Vance", and takes the letter cell. With
// them ignored it sorts as "Dyke", gets its own D, and "Vance" becomes the first name under V. The
// name is shown in full both times.
void TestGuestChartView::lettersFollowTheParticleSetting_data()
{
    QTest::addColumn<bool>("ignored");
    QTest::addColumn<QStringList>("rows");
    // Each row: the letter cell, then the name as the chart shows it.
    QTest::newRow("particles kept (the default)")
            << false
            << QStringList { "A|Adams, Ann", "|Avery, Bo", "T|Taylor, Tom", "V|van Dyke, Dirk",
                             "|Vance, Vera" };
    QTest::newRow("particles ignored")
            << true
            << QStringList { "A|Adams, Ann", "|Avery, Bo", "D|van Dyke, Dirk", "T|Taylor, Tom",
                             "V|Vance, Vera" };
}

void TestGuestChartView::lettersFollowTheParticleSetting()
{
    QFETCH(bool, ignored);
    QFETCH(QStringList, rows);
    MNTestSettings settings;
    // Stored before the plan and the page are made, so they meet the setting from the start.
    if (ignored)
        settings.store()->setParticlesIgnoredInSorting(true);
    MNDocument doc;
    MNPlanBuilder plan(doc);
    // Added out of order, so that the sorted rows can't come from the order of insertion.
    for (const auto &[first, last] : { std::pair { "Dirk", "van Dyke" }, { "Vera", "Vance" },
                                      { "Tom", "Taylor" }, { "Bo", "Avery" },
                                      { "Ann", "Adams" } })
        plan.guest(QString::fromLatin1(first), QString::fromLatin1(last)).add();
    GuestChartPage page(nullptr, &doc, false);
    page.filter()->reveal(true);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    MNGuestChartView *view = page.view();
    view->setByGuest(true, int(MNGuest::LastFirst));
    QStringList shown;
    for (const QStringList &cells : view->textRows()) {
        // An empty letter cell may give no text of its own.
        const qsizetype name = cells.indexOf(QRegularExpression(QStringLiteral(".+, .+")));
        if (name == 0)
            shown << QLatin1Char('|') + cells.at(0);
        else if (name == 1)
            shown << cells.at(0) + QLatin1Char('|') + cells.at(1);
    }
    QCOMPARE(shown, rows);
}

MN_TEST_MAIN(TestGuestChartView)
#include "tst_guestchartview.moc"
