// The Schematic pane's filter bar and its in-place editing: name order,
// score columns, table search, mode, the table order check, and the table
// name and Locked cells with the undo steps they take.
#include "mndocument.h"
#include "mnguest.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnpanetabs.h"
#include "mnplanfixture.h"
#include "mnschematicitems.h"
#include "mnschematiclistview.h"
#include "mnschematiclistviewdelegate.h"
#include "mnschematicviewfilterimpl.h"
#include "mnsharedwidgets.h"
#include "mnshellfixture.h"
#include "mntable.h"
#include "mntestsupport.h"
#include "mnundostack.h"
#include "mnviewandfilter.h"
#include "mntestmain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

using MNSchematicPage = MNViewAndFilter<MNSchematicListView, MNSchematicViewFilterImpl>;

// Qt Test runs init() and cleanup() around each test and data row, so a test starts on a fresh
// shell, window, plan and page. The raw pointers m_view and m_filter name the pane under test: the
// page from init(), or the window's own pane once useWindowPane() has run. Undo steps are counted
// on the window's stack, whichever pane made the change.
class tst_SchematicFilter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void barServesItsView();
    void nameOrderRewritesRowsAndMarksPlan_data();
    void nameOrderRewritesRowsAndMarksPlan();
    void viewStateFromPlanLeavesPlanUnmarked();
    void showScoresShowsScoreColumns();
    void searchTrimsAndMatchesTableNames_data();
    void searchTrimsAndMatchesTableNames();
    void clearSearchShowsAllTables();
    void modeSwitchesEditing();
    void revealShowsSecondRow();
    void upAndDownMoveSelectedTable();
    void tableOrderNeedsTwoTables();
    void editorsOnlyInEditableCells_data();
    void editorsOnlyInEditableCells();
    void renameTakesOneUndoStep_data();
    void renameTakesOneUndoStep();
    void lockCell_data();
    void lockCell();
    void lockCellCommitsOnPick();
    void scratchPlanTakesNoUndoStep();

private:
    // The search runs below the current m_filter, so after useWindowPane() it reaches the window's
    // bar. findChild() gives null when either the object name or the type does not match, so both
    // have to follow the form when a control is renamed or replaced.
    template<class T> T *bar(const char *name) const
    {
        return m_filter->findChild<T *>(QLatin1String(name));
    }
    static QModelIndex indexOf(MNSchematicListView *view, QTreeWidgetItem *item, int column);
    // Creates, fills, lets change and commits an editor as the view does.
    static void commit(MNSchematicListView *view, QTreeWidgetItem *item, int column,
                       const std::function<void(QWidget *)> &change);
    static void activate(QComboBox *combo, int index);
    // Works on the window's own Schematic pane from here on: a choice there
    // is part of the view state the window writes with the plan.
    void useWindowPane();
    int undoCount() const;
    QString newestUndoLabel() const;

    // Members are destroyed in reverse order of declaration: page, window, shell. This is the
    // order cleanup() uses as well, so keep these three in this sequence.
    std::unique_ptr<MNShellFixture> m_shell;
    std::unique_ptr<MNMainWinImpl> m_window;
    std::unique_ptr<MNSchematicPage> m_page;
    MNDocument *m_doc = nullptr;
    MNSchematicListView *m_view = nullptr;
    MNSchematicViewFilterImpl *m_filter = nullptr;
    // Holds pointers into the document's own tables and guests. Tests use the guest positions as
    // seat numbers: guests 0 to 3 sit on seats 0 to 3 of the round table, and guest 5 on seat 0 of
    // the rectangular one.
    MNPlanFixture m_plan;
};

// The steps depend on each other: the shell is there before the window, the window supplies the
// document, and the plan is in the document before the page is built on it.
void tst_SchematicFilter::init()
{
    m_shell = std::make_unique<MNShellFixture>();
    m_window = MNShellFixture::newWindow();
    m_doc = m_window->getDocument();
    m_plan = buildSmallPlan(*m_doc, true);
    // As the top pane builds it: the bar first, then the view, then setView.
    m_page = std::make_unique<MNSchematicPage>(nullptr, m_doc, false);
    m_view = m_page->view();
    m_filter = m_page->filter();
    m_page->resize(900, 600);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    // Rows are built after the page is exposed, because a hidden list only notes that a refresh is
    // pending and stays empty.
    m_view->updateOnRefresh();
    // Comes last, so that a later needsSaving() answers for the test's own changes and not for the
    // setup.
    markPlanSaved(m_doc);
}

// Qt Test calls this after a failed test too. The dialog runner is static and may still hold a
// lambda that refers to a finished test's local counter, so it is cleared before the rest. The
// page then goes before the window whose document it shows.
void tst_SchematicFilter::cleanup()
{
    MNMainWinImpl::setTableOrderDialogRunner(nullptr);
    m_page.reset();
    m_window.reset();
    m_shell.reset();
}

// Works upwards by recursion and builds the index from the top row down. For seat 0 of the round
// table in column 11 it first makes row 0, column 0 for the table, then row 0, column 11 beneath
// it. The parent index uses column 0 because that is where a tree model hangs its children. A null
// item gives an invalid index, which callers check.
QModelIndex tst_SchematicFilter::indexOf(MNSchematicListView *view, QTreeWidgetItem *item,
                                         int column)
{
    if (!item)
        return QModelIndex();
    if (!item->parent())
        return view->model()->index(view->indexOfTopLevelItem(item), column);
    return view->model()->index(item->parent()->indexOfChild(item), column,
                                indexOf(view, item->parent(), 0));
}

// Calls the delegate directly, so focus changes and the view's own editor handling play no part.
// The callback runs between loading and writing back, so it can both read what the editor offers
// and change it. The editor is deleted on return, so a callback has to copy out what it wants to
// keep.
void tst_SchematicFilter::commit(MNSchematicListView *view, QTreeWidgetItem *item, int column,
                                 const std::function<void(QWidget *)> &change)
{
    const QModelIndex index = indexOf(view, item, column);
    QVERIFY(index.isValid());
    auto *delegate = qobject_cast<MNSchematicListViewDelegate *>(view->itemDelegate());
    QVERIFY(delegate);
    QStyleOptionViewItem option;
    std::unique_ptr<QWidget> editor(delegate->createEditor(view->viewport(), option, index));
    QVERIFY(editor);
    delegate->setEditorData(editor.get(), index);
    change(editor.get());
    delegate->setModelData(editor.get(), view->model(), index);
}

// setCurrentIndex() alone does not emit activated(), which Qt sends for a user's pick, so it is
// emitted by hand. The index is set first so that a slot reading the box already sees the new
// entry.
void tst_SchematicFilter::activate(QComboBox *combo, int index)
{
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Points m_view and m_filter at the window's pane, which bar() then follows. m_doc and m_plan stay
// as they are, since the page and the window show the same document. A failed QVERIFY leaves only
// this helper, so callers test currentTestFailed() before they go on.
void tst_SchematicFilter::useWindowPane()
{
    auto *top = m_window->findChild<MNTopTab *>(QStringLiteral("topPane"));
    QVERIFY(top);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Guests on the left, the picture panes on top.
    QAction *task = windowAction(m_window.get(), "m_assignSeatsTaskAction");
    QVERIFY(task);
    task->trigger();
    // The tab has to be the current one for its list to be visible, and only a visible list builds
    // its rows in the refresh below.
    top->setCurrentWidget(top->getSchematicPane());
    m_view = top->getSchematicView();
    m_filter = top->getSchematicFilter();
    QVERIFY(m_view->isVisible());
    m_view->updateOnRefresh();
    markPlanSaved(m_doc);
}

// A missing stack counts as 0. Tests compare with a count taken just before the change and not
// with a fixed number, so steps left by the setup do no harm.
int tst_SchematicFilter::undoCount() const
{
    auto *undo = m_window->findChild<MNUndoStack *>();
    return undo ? undo->count() : 0;
}

// Labels count back from the newest step, so label 0 is the one just taken. Without a stack the
// label is empty.
QString tst_SchematicFilter::newestUndoLabel() const
{
    auto *undo = m_window->findChild<MNUndoStack *>();
    return undo ? undo->label(0) : QString();
}

void tst_SchematicFilter::barServesItsView()
{
    QCOMPARE(m_filter->view(), m_view);
    QVERIFY(qobject_cast<MNSchematicListViewDelegate *>(m_view->itemDelegate()));
    auto *names = bar<QComboBox>("m_nameOrderComboBox");
    QVERIFY(names);
    QStringList texts;
    for (int i = 0; i < names->count(); ++i)
        texts << names->itemText(i);
    // The order matters as much as the texts, because the position in the box is what
    // nameOrderFromIndex() turns into an order code.
    QCOMPARE(texts, MNGuest::nameOrderNames());
    auto *find = bar<MNFindEdit>("m_findLineEdit");
    QVERIFY(find);
    QCOMPARE(find->hintText(), QStringLiteral("Search table names"));

    // The Up and Down buttons start disabled and follow the view.
    auto *up = bar<QPushButton>("m_moveUpButton");
    auto *down = bar<QPushButton>("m_moveDownButton");
    QVERIFY(up && down);
    // The two buttons get opposite states, so a setter that reached the wrong button would show.
    m_filter->setTableUpEnabled(true);
    m_filter->setTableDownEnabled(false);
    QVERIFY(up->isEnabled());
    QVERIFY(!down->isEnabled());

    // Collapse all and Expand all act on every table row.
    bar<QPushButton>("m_collapseAllButton")->click();
    QVERIFY(!m_view->findTableItem(m_plan.roundTable)->isExpanded());
    QVERIFY(!m_view->findTableItem(m_plan.rectTable)->isExpanded());
    bar<QPushButton>("m_expandAllButton")->click();
    QVERIFY(m_view->findTableItem(m_plan.roundTable)->isExpanded());
    QVERIFY(m_view->findTableItem(m_plan.rectTable)->isExpanded());
}

void tst_SchematicFilter::nameOrderRewritesRowsAndMarksPlan_data()
{
    QTest::addColumn<int>("position");
    // One data row for each order the guest class offers, so a new order is covered without a
    // change here.
    for (int position = 0; position < MNGuest::nameOrderNames().size(); ++position)
        QTest::newRow(qPrintable(MNGuest::nameOrderNames().at(position))) << position;
}

void tst_SchematicFilter::nameOrderRewritesRowsAndMarksPlan()
{
    QFETCH(int, position);
    // The box counts positions while the view and setViewState() use codes, so the position is
    // translated once and the checks below compare codes. For code 1 the test starts from 3, for
    // the others from 1.
    const int code = MNGuest::nameOrderFromIndex(position);
    useWindowPane();
    if (QTest::currentTestFailed())
        return;
    // Start from another order so that every choice is a change.
    m_filter->setViewState(code == 1 ? 3 : 1, false);
    m_view->collapseAll();
    // Cleared after the starting order and the folding, so the mark found after the pick can come
    // only from the pick.
    markPlanSaved(m_doc);
    QVERIFY(!m_doc->needsSaving());

    activate(bar<QComboBox>("m_nameOrderComboBox"), position);
    QCOMPARE(m_view->nameOrder(), code);
    QVERIFY(m_doc->needsSaving());
    // Rows of collapsed tables are rewritten too.
    for (int seat = 0; seat < 4; ++seat) {
        MNSeatListViewItem *row = m_view->findSeatItem(m_plan.roundTable, seat);
        QVERIFY(row);
        QCOMPARE(row->text(0), m_plan.guests.at(seat)->nameInOrder(code));
    }
}

// Applying the state stored in a plan must move the box, the view and the columns without counting
// as a choice, or opening a plan would mark it as changed. The spy also catches a mark that was
// set and taken back, which needsSaving() alone would miss.
void tst_SchematicFilter::viewStateFromPlanLeavesPlanUnmarked()
{
    QSignalSpy modified(m_doc, &MNDocument::eventNeedsSavingChange);
    m_filter->setViewState(1, true); // "Last, First"
    QCOMPARE(bar<QComboBox>("m_nameOrderComboBox")->currentIndex(), MNGuest::nameOrderToIndex(1));
    QCOMPARE(m_view->nameOrder(), 1);
    QCOMPARE(m_view->findSeatItem(m_plan.roundTable, 0)->text(0),
             m_plan.guests.at(0)->nameInOrder(1));
    QVERIFY(m_filter->showScores());
    QVERIFY(!m_view->isColumnHidden(MNSchematicListView::FirstScoreColumn));
    QVERIFY(!m_doc->needsSaving());
    QCOMPARE(modified.count(), 0);

    // An order this version does not know falls back to the display name
    // instead of leaving the box blank.
    m_filter->setViewState(42, false);
    QCOMPARE(bar<QComboBox>("m_nameOrderComboBox")->currentIndex(), 0);
    QCOMPARE(m_view->nameOrder(), 0);
    QVERIFY(!m_filter->showScores());
    QVERIFY(m_view->isColumnHidden(MNSchematicListView::FirstScoreColumn));
    QVERIFY(!m_doc->needsSaving());
}

void tst_SchematicFilter::showScoresShowsScoreColumns()
{
    useWindowPane();
    if (QTest::currentTestFailed())
        return;
    for (int column = MNSchematicListView::FirstScoreColumn;
         column <= MNSchematicListView::LastScoreColumn; ++column)
        QVERIFY(m_view->isColumnHidden(column));
    auto *box = bar<QCheckBox>("m_showScoresCheckBox");
    QVERIFY(box);
    box->click();
    QVERIFY(m_filter->showScores());
    QVERIFY(m_doc->needsSaving());
    for (int column = MNSchematicListView::FirstScoreColumn;
         column <= MNSchematicListView::LastScoreColumn; ++column) {
        QVERIFY2(!m_view->isColumnHidden(column), qPrintable(QString::number(column)));
        // A column can be unhidden and still be too narrow to read, so a least width is asked for
        // as well.
        QVERIFY(m_view->columnWidth(column) >= 30);
    }
    // The score columns are 1 to 10, with the table name in 0 and Locked in 11 on either side.
    // Both neighbours must stay visible, which catches a range that is off by one.
    QVERIFY(!m_view->isColumnHidden(MNSchematicListView::TableColumn));
    QVERIFY(!m_view->isColumnHidden(MNSchematicListView::LockedColumn));

    box->click();
    for (int column = MNSchematicListView::FirstScoreColumn;
         column <= MNSchematicListView::LastScoreColumn; ++column)
        QVERIFY(m_view->isColumnHidden(column));
    QVERIFY(!m_view->isColumnHidden(MNSchematicListView::LockedColumn));
}

void tst_SchematicFilter::searchTrimsAndMatchesTableNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("roundShown");
    QTest::addColumn<bool>("rectShown");
    QTest::newRow("blanks around") << "  table 1 " << true << false;
    QTest::newRow("other case") << "TABLE 2" << false << true;
    QTest::newRow("common part") << "Tab" << true << true;
    QTest::newRow("no table") << "Buffet" << false << false;
    // Seat rows hold guest names, which the search ignores.
    QTest::newRow("guest name") << "Ann" << false << false;
    // Blanks trim to an empty filter, and an empty filter hides nothing.
    QTest::newRow("only blanks") << "   " << true << true;
}

void tst_SchematicFilter::searchTrimsAndMatchesTableNames()
{
    QFETCH(QString, typed);
    QFETCH(bool, roundShown);
    QFETCH(bool, rectShown);
    auto *find = bar<QLineEdit>("m_findLineEdit");
    QVERIFY(find);
    find->setFocus();
    QTest::keyClicks(find, typed);
    // Only the outer blanks go; the case is kept as typed. "TABLE 2" is stored like that and still
    // finds "Table 2", so it is the matching that ignores case.
    QCOMPARE(m_view->filterText(), typed.trimmed());
    QCOMPARE(!m_view->findTableItem(m_plan.roundTable)->isHidden(), roundShown);
    QCOMPARE(!m_view->findTableItem(m_plan.rectTable)->isHidden(), rectShown);
    // The rows beneath a shown table stay shown.
    if (roundShown)
        QVERIFY(!m_view->findSeatItem(m_plan.roundTable, 0)->isHidden());
}

void tst_SchematicFilter::clearSearchShowsAllTables()
{
    bar<QLineEdit>("m_findLineEdit")->setText(QStringLiteral("Table 2"));
    // Shows that the filter took hold, since otherwise the checks after clearSearch() would pass
    // without any clearing.
    QVERIFY(m_view->findTableItem(m_plan.roundTable)->isHidden());
    m_filter->clearSearch();
    QVERIFY(bar<QLineEdit>("m_findLineEdit")->text().isEmpty());
    QVERIFY(m_view->filterText().isEmpty());
    QVERIFY(!m_view->findTableItem(m_plan.roundTable)->isHidden());
    QVERIFY(!m_view->findTableItem(m_plan.rectTable)->isHidden());
}

// The bar starts on entry 0, which allows no edits. The text of entry 1 is checked first so that
// the index used below really stands for Edit.
void tst_SchematicFilter::modeSwitchesEditing()
{
    auto *mode = bar<QComboBox>("m_modeCombo");
    QVERIFY(mode);
    QVERIFY(!m_view->allowEdits());
    QCOMPARE(mode->itemText(1), QStringLiteral("Edit"));
    activate(mode, 1);
    QVERIFY(m_view->allowEdits());
    activate(mode, 0);
    QVERIFY(!m_view->allowEdits());
}

void tst_SchematicFilter::revealShowsSecondRow()
{
    auto *second = bar<QWidget>("m_revealWidget");
    auto *reveal = bar<MNRevealButton>("m_revealButton");
    QVERIFY(second && reveal);
    // isVisible() is also false when a parent is hidden. The page was exposed in init(), so the
    // answer here comes from the second row itself.
    QVERIFY(!second->isVisible());
    reveal->setRevealed(true);
    QVERIFY(second->isVisible());
    QVERIFY(bar<QCheckBox>("m_showScoresCheckBox")->isVisible());
    reveal->setRevealed(false);
    QVERIFY(!second->isVisible());
}

void tst_SchematicFilter::upAndDownMoveSelectedTable()
{
    // Wired as the top pane wires them.
    connect(m_view, &MNSchematicListView::moveTableUpEnabled, m_filter,
            &MNSchematicViewFilterImpl::setTableUpEnabled);
    connect(m_view, &MNSchematicListView::moveTableDownEnabled, m_filter,
            &MNSchematicViewFilterImpl::setTableDownEnabled);
    bar<MNRevealButton>("m_revealButton")->setRevealed(true);
    auto *up = bar<QPushButton>("m_moveUpButton");
    auto *down = bar<QPushButton>("m_moveDownButton");
    QVERIFY(!up->isEnabled() && !down->isEnabled());

    // The rectangular table is the second of two, so it can only go up. After each move the
    // buttons change over without a new selection, which shows that the view reports the new
    // position by itself.
    m_view->setCurrentItem(m_view->findTableItem(m_plan.rectTable));
    QVERIFY(up->isEnabled());
    QVERIFY(!down->isEnabled());
    up->click();
    QCOMPARE(m_doc->tableList().indexOf(m_plan.rectTable), 0);
    QVERIFY(!up->isEnabled());
    QVERIFY(down->isEnabled());
    down->click();
    QCOMPARE(m_doc->tableList().indexOf(m_plan.rectTable), 1);
}

void tst_SchematicFilter::tableOrderNeedsTwoTables()
{
    auto *button = bar<QPushButton>("m_tableOrderButton");
    QVERIFY(button);
    // The dialog is there, so the button is offered; a click refuses fewer
    // than two tables.
    QVERIFY(button->isEnabled());

    int dialogs = 0;
    // Replaces the modal dialog, which would otherwise block the test, and counts how often it
    // would have opened.
    MNMainWinImpl::setTableOrderDialogRunner([&dialogs, this](QWidget *, MNDocument *document) {
        QCOMPARE(document, m_doc);
        ++dialogs;
    });
    // The bar asks again when it is shown.
    m_page->hide();
    m_page->show();
    QVERIFY(button->isEnabled());
    button->click();
    QVERIFY(m_shell->messages().entries.isEmpty());
    QCOMPARE(dialogs, 1);

    // One table is left, below the limit of two. The next click must show the message and leave
    // the dialog count at 1.
    m_doc->deleteTable(m_plan.rectTable, true);
    QCOMPARE(m_doc->tableCount(), 1);
    button->click();
    QCOMPARE(dialogs, 1);
    QCOMPARE(m_shell->messages().entries.size(), 1);
    QCOMPARE(m_shell->messages().entries.first().icon, 3);
    QCOMPARE(m_shell->messages().entries.first().text,
             QStringLiteral("you need at least 2 tables before you change the table order."));
    QCOMPARE(m_shell->messages().entries.first().buttons.value(0), QStringLiteral("OK"));
    // value() gives an empty text for a position that is not there, so this checks that OK is the
    // sole button.
    QVERIFY(m_shell->messages().entries.first().buttons.value(1).isEmpty());
    QCOMPARE(m_doc->tableCount(), 1);
}

void tst_SchematicFilter::editorsOnlyInEditableCells_data()
{
    // Table rows do not use the seat and carry -1. Column 0 is the name, 10 the last score and 11
    // Locked; an empty kind means that no editor may come.
    QTest::addColumn<bool>("tableRow");
    QTest::addColumn<int>("seat");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("kind");
    QTest::newRow("table name") << true << -1 << 0 << "QLineEdit";
    QTest::newRow("table locked cell") << true << -1 << 11 << "";
    QTest::newRow("seated guest locked cell") << false << 0 << 11 << "QComboBox";
    QTest::newRow("empty seat locked cell") << false << 5 << 11 << "";
    QTest::newRow("seat name") << false << 0 << 0 << "";
    QTest::newRow("score") << false << 0 << 10 << "";
}

void tst_SchematicFilter::editorsOnlyInEditableCells()
{
    QFETCH(bool, tableRow);
    QFETCH(int, seat);
    QFETCH(int, column);
    QFETCH(QString, kind);
    // The data row for an empty seat relies on seat 5 having no guest.
    QVERIFY(!m_doc->guestAtSeat(m_plan.roundTable, 5));
    QTreeWidgetItem *item = tableRow
            ? static_cast<QTreeWidgetItem *>(m_view->findTableItem(m_plan.roundTable))
            : m_view->findSeatItem(m_plan.roundTable, seat);
    const QModelIndex index = indexOf(m_view, item, column);
    QVERIFY(index.isValid());
    QStyleOptionViewItem option;
    // The delegate is asked while the view is not in edit mode, so the answer depends on the cell
    // alone.
    std::unique_ptr<QWidget> editor(
            m_view->itemDelegate()->createEditor(m_view->viewport(), option, index));
    // className() names the exact class, so a subclass of the expected editor would fail too. No
    // editor reads as an empty text.
    QCOMPARE(editor ? QString::fromLatin1(editor->metaObject()->className()) : QString(), kind);
}

void tst_SchematicFilter::renameTakesOneUndoStep_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("steps");
    // Writing back the name the table already has must leave no undo step behind.
    QTest::newRow("own name") << "Table 1" << 0;
    QTest::newRow("other name") << "Top table" << 1;
}

void tst_SchematicFilter::renameTakesOneUndoStep()
{
    QFETCH(QString, name);
    QFETCH(int, steps);
    m_view->setAllowEdits(true);
    const int before = undoCount();
    QString shown;
    commit(m_view, m_view->findTableItem(m_plan.roundTable), 0, [&](QWidget *editor) {
        auto *edit = qobject_cast<QLineEdit *>(editor);
        QVERIFY(edit);
        shown = edit->text();
        edit->setText(name);
    });
    QCOMPARE(shown, QStringLiteral("Table 1"));
    QCOMPARE(m_plan.roundTable->name(), name);
    QCOMPARE(undoCount(), before + steps);
    if (steps)
        QCOMPARE(newestUndoLabel(), QStringLiteral("Edit table name"));
    QCOMPARE(m_view->findTableItem(m_plan.roundTable)->text(0), name);
}

void tst_SchematicFilter::lockCell_data()
{
    QTest::addColumn<bool>("lockedBefore");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("label");
    QTest::newRow("unlocked, empty entry") << false << 0 << "";
    QTest::newRow("unlocked, locked") << false << 1 << "Lock guest";
    QTest::newRow("locked, empty entry") << true << 0 << "Unlock guest";
    QTest::newRow("locked, locked") << true << 1 << "";
}

void tst_SchematicFilter::lockCell()
{
    QFETCH(bool, lockedBefore);
    QFETCH(int, position);
    QFETCH(QString, label);
    m_view->setAllowEdits(true);
    MNGuest *guest = m_plan.guests.at(0);
    m_doc->setGuestLocked(guest, lockedBefore, true);
    // Counted after the starting lock state is set, so that change cannot pass for the one made by
    // the editor.
    const int before = undoCount();
    int shownIndex = -1;
    QStringList entries;
    commit(m_view, m_view->findSeatItem(m_plan.roundTable, 0), MNSchematicListView::LockedColumn,
           [&](QWidget *editor) {
               auto *combo = qobject_cast<QComboBox *>(editor);
               QVERIFY(combo);
               shownIndex = combo->currentIndex();
               for (int i = 0; i < combo->count(); ++i)
                   entries << combo->itemText(i);
               // Committed below, as the view would.
               QSignalBlocker quiet(combo);
               // With signals on, this change would commit by itself, as lockCellCommitsOnPick()
               // shows, and setModelData() would no longer be what is tested.
               combo->setCurrentIndex(position);
           });
    QCOMPARE(entries, QStringList({ QString(), QStringLiteral("locked") }));
    QCOMPARE(shownIndex, lockedBefore ? 1 : 0);
    QCOMPARE(guest->isLocked(), position == 1);
    // An empty label stands for a pick that matches the guest's present state, which must not add
    // a step.
    if (label.isEmpty()) {
        QCOMPARE(undoCount(), before);
    } else {
        QCOMPARE(undoCount(), before + 1);
        QCOMPARE(newestUndoLabel(), label);
    }
    QCOMPARE(m_view->findSeatItem(m_plan.roundTable, 0)->isLocked(), position == 1);
}

void tst_SchematicFilter::lockCellCommitsOnPick()
{
    // The user's path: the view opens the editor and picking an entry commits.
    activate(bar<QComboBox>("m_modeCombo"), 1);
    MNGuest *guest = m_plan.guests.at(1);
    QVERIFY(!guest->isLocked());
    const int before = undoCount();
    m_view->edit(indexOf(m_view, m_view->findSeatItem(m_plan.roundTable, 1),
                         MNSchematicListView::LockedColumn));
    // An item view makes its editors children of the viewport, which is where the open one is
    // found.
    auto *combo = m_view->viewport()->findChild<QComboBox *>();
    QVERIFY(combo);
    QCOMPARE(combo->currentIndex(), 0);
    // Signals stay on here: the change of index must commit without a call to setModelData().
    combo->setCurrentIndex(1);
    QVERIFY(guest->isLocked());
    QCOMPARE(undoCount(), before + 1);
    QCOMPARE(newestUndoLabel(), QStringLiteral("Lock guest"));
    // The view gets rid of an editor by deferred deletion, so the check has to let the event loop
    // run until the combo is gone.
    QTRY_VERIFY(!m_view->viewport()->findChild<QComboBox *>());
}

void tst_SchematicFilter::scratchPlanTakesNoUndoStep()
{
    // A pane on a plan that is not the main window's changes it without undo.
    MNDocument scratch;
    const MNPlanFixture plan = buildSmallPlan(scratch, true);
    // Declared after the document, so the page is destroyed before the plan it shows.
    MNSchematicPage page(nullptr, &scratch, false);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.view()->updateOnRefresh();
    page.view()->setAllowEdits(true);
    const int before = undoCount();
    commit(page.view(), page.view()->findTableItem(plan.rectTable), 0,
           [](QWidget *editor) { qobject_cast<QLineEdit *>(editor)->setText("Buffet"); });
    QCOMPARE(plan.rectTable->name(), QStringLiteral("Buffet"));
    commit(page.view(), page.view()->findSeatItem(plan.rectTable, 0),
           MNSchematicListView::LockedColumn, [](QWidget *editor) {
               QSignalBlocker quiet(editor);
               qobject_cast<QComboBox *>(editor)->setCurrentIndex(1);
           });
    QVERIFY(plan.guests.at(5)->isLocked());
    // The count is that of the main window's stack. A step there would concern a plan the window
    // does not show.
    QCOMPARE(undoCount(), before);
}

MN_TEST_MAIN(tst_SchematicFilter)
#include "tst_schematicfilter.moc"
