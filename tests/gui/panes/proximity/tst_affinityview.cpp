// The Proximity page: the guest grid and its bar. Levels chosen in a cell,
// with their undo steps; who is shown, in which order; the column modes and
// searches; changes while hidden; the group steps, restoring a plan's
// choices and the bulk edit.
#include "mnaffinityview.h"
#include "mntestsupport.h"
#include "mnaffinityviewfilterimpl.h"
#include "mndocument.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnmessages.h"
#include "mnpixmap.h"
#include "mnplanbuilder.h"
#include "mnshellfixture.h"
#include "mnsharedwidgets.h"
#include "mnstubshell.h"
#include "mntestmain.h"
#include "mnviewandfilter.h"
#include "ui_mnaffinityviewfilter.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include <memory>

namespace {

using AffinityPage = MNViewAndFilter<MNAffinityView, MNAffinityViewFilterImpl>;

// Records what the grid and its bar ask of the main window.
class AffinityShell : public MNStubShell
{
public:
    // The document stays owned by the fixture: init() creates it before the shell and cleanup()
    // destroys it after, so this plain pointer is valid for the shell's whole life.
    explicit AffinityShell(MNDocument *document) : m_document(document) { }
    MNDocument *getDocument() const override { return m_document; }
    void addUndoCheckpoint(const QString &label) override { checkpoints << label; }
    void setActiveView(MNView *view) override { activeViews << view; }
    // A count rather than a flag, so a test can tell a single check from one repeated with each
    // later level.
    void checkShowAddTablesBalloonTip() override { ++tableTipChecks; }
    void viewChoiceChanged() override { ++viewChoices; }
    // Reports the bulk edit as the one dialog this shell has; a request for another dialog would
    // need its value added here.
    bool isDialogAvailable(MNShellDialog dialog) const override
    {
        return dialog == MNShellDialog::BulkEditProximities;
    }
    // Records the request and returns at once, so no modal dialog holds up the test. The field
    // number is kept with the document so that both can be compared.
    bool runBulkEditProximities(QWidget *, MNDocument *document, int field) override
    {
        bulkEdits << qMakePair(document, field);
        return false;
    }

    QStringList checkpoints;
    QList<MNView *> activeViews;
    QList<QPair<MNDocument *, int>> bulkEdits;
    int tableTipChecks = 0;
    int viewChoices = 0;

private:
    MNDocument *m_document;
};

// Reads the vertical headers of all rows, hidden ones too, so it tells what the grid holds and in
// which order. Use shownRows() for what a search leaves visible.
QStringList rowNames(const MNAffinityView &grid)
{
    QStringList names;
    for (int row = 0; row < grid.rowCount(); ++row)
        names << grid.headerText(Qt::Vertical, row);
    return names;
}

// Hidden columns stay in the model and count in columnCount(), so the column modes and searches
// have to be checked through isColumnHidden().
QStringList shownColumns(const MNAffinityView &grid)
{
    QStringList names;
    for (int column = 0; column < grid.columnCount(); ++column) {
        if (!grid.isColumnHidden(column))
            names << grid.headerText(Qt::Horizontal, column);
    }
    return names;
}

QStringList shownRows(const MNAffinityView &grid)
{
    QStringList names;
    for (int row = 0; row < grid.rowCount(); ++row) {
        if (!grid.isRowHidden(row))
            names << grid.headerText(Qt::Vertical, row);
    }
    return names;
}

// Gives -1 for a name the grid lacks. Rows and columns list the same guests in the same order, so
// the index serves for either direction.
int indexOfName(const MNAffinityView &grid, const QString &name)
{
    return int(rowNames(grid).indexOf(name));
}

// The editor open on the grid's current cell, if any.
QComboBox *cellEditor(const MNAffinityView &grid)
{
    // Qt makes cell editors children of the viewport, not of the view itself.
    const auto combos = grid.viewport()->findChildren<QComboBox *>();
    for (QComboBox *combo : combos) {
        // An editor that was closed is hidden first and deleted later by the event loop, so after
        // a move the old one can still be among the children. Only the visible one belongs to the
        // current cell.
        if (combo->isVisible())
            return combo;
    }
    return nullptr;
}

} // namespace

class tst_AffinityView : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each data row too, so the rows of a table share no
    // document, shell or page.
    void init();
    void cleanup();

    void levelChosenInACell_data();
    void levelChosenInACell();
    void walkingTheGridTakesNoUndoStep();
    void diagonalOpensNoEditor();
    void clickOnPartlyShownCellOpensItsPairsList();
    void rowsInNameOrder();
    void emptyPlanGrid();
    void shownGuests_data();
    void shownGuests();
    void columnModes_data();
    void columnModes();
    void searches_data();
    void searches();
    void newAndRenamedGuestsKeepTheirPlaceUntilRebuilt();
    void hiddenGridCatchesUpWhenShown();
    void tenthLevelChecksTheTablesTip();
    void selectionIsTheCurrentRow();
    void groupSteps_data();
    void groupSteps();
    void renamedGroupStaysShown();
    void restoreOptionsRunsNoSlot();
    void bulkEdit_data();
    void bulkEdit();

private:
    void showPage();
    MNAffinityView *grid() const { return m_page->view(); }
    MNAffinityViewFilterImpl *bar() const { return m_page->filter(); }
    // Without a group the guest belongs to none. The document owns the guest; the pointer returned
    // is only for use in later calls and comparisons.
    MNGuest *guest(const QString &first, const QString &last, MNGroup *group = nullptr);

    // The document is declared first, so should the members be destroyed without cleanup(), it
    // still goes last, after the page and shell that hold its pointer.
    std::unique_ptr<MNDocument> m_doc;
    std::unique_ptr<AffinityShell> m_shell;
    std::unique_ptr<AffinityPage> m_page;
    std::unique_ptr<MNMessageLog> m_messages;
};

void tst_AffinityView::init()
{
    // The document has to exist before the shell and the page, as both are handed its pointer.
    m_doc = std::make_unique<MNDocument>();
    m_shell = std::make_unique<AffinityShell>(m_doc.get());
    m_messages = std::make_unique<MNMessageLog>();
    m_page = std::make_unique<AffinityPage>(nullptr, m_doc.get(), false);
    // A fixed size keeps the layout steady. The test of the partly shown column needs a viewport
    // too narrow for its twelve columns and fails if they all fit.
    m_page->resize(1000, 600);
}

void tst_AffinityView::cleanup()
{
    // Taken down in reverse of their dependence: the page first, while the shell and document it
    // works with still exist, and the document last.
    m_page.reset();
    m_messages.reset();
    m_shell.reset();
    m_doc.reset();
}

void tst_AffinityView::showPage()
{
    m_page->show();
    // Clicks, cell rectangles and grabs need a window that is really on screen. A failure here
    // leaves only this helper; the calling test runs on but is still reported as failed.
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
}

MNGuest *tst_AffinityView::guest(const QString &first, const QString &last, MNGroup *group)
{
    return MNPlanBuilder(*m_doc).guest(first, last).group(group).add();
}

void tst_AffinityView::levelChosenInACell_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("level");
    // How many pairs the document holds after the edit. The test starts with one, Ann and Bob at
    // "Next to".
    QTest::addColumn<int>("pairsStored");

    // Positions of the editor's list: next to, near to, near not next to,
    // neutral, not next to, not near to.
    QTest::newRow("not next to") << 4 << int(MNGuest::NotNextTo) << 1;
    QTest::newRow("near not next to") << 2 << int(MNGuest::NearNotNextTo) << 1;
    // Neutral is the absence of a level, so choosing it takes the stored pair away and the count
    // goes from 1 to 0. The other rows replace the level and stay at 1.
    QTest::newRow("neutral removes the pair") << 3 << int(MNGuest::Neutral) << 0;
}

void tst_AffinityView::levelChosenInACell()
{
    QFETCH(int, position);
    QFETCH(int, level);
    QFETCH(int, pairsStored);
    MNGuest *ann = guest("Ann", "Able");
    MNGuest *bob = guest("Bob", "Baker");
    guest("Cy", "Cole");
    // Set in the document directly, not through a cell. The checkpoint list is later compared with
    // the cell edit's single entry, so this preparation must not add one.
    m_doc->setProximity(ann, bob, MNGuest::NextTo, false, false);
    showPage();
    emit m_doc->eventRefresh();
    const int a = indexOfName(*grid(), "Able, Ann");
    const int b = indexOfName(*grid(), "Baker, Bob");
    QVERIFY(a >= 0 && b >= 0);

    // Making a cell current is enough to open its editor; no click or key is needed.
    grid()->setCurrentIndex(grid()->model()->index(a, b));
    QComboBox *editor = cellEditor(*grid());
    QVERIFY(editor);
    // The editor must open with the stored level, otherwise merely leaving the cell would write a
    // wrong one.
    QCOMPARE(editor->currentText(), QStringLiteral("Next to"));
    // Changing the list position commits by itself: the checks follow without Return, a change of
    // cell or a turn of the event loop. Position 4, for example, turns "Next to" into "Not next
    // to" here.
    editor->setCurrentIndex(position);

    QCOMPARE(m_shell->checkpoints, QStringList{ "Edit proximity" });
    QCOMPARE(m_doc->proximity(ann, bob), level);
    QCOMPARE(grid()->proximityAt(a, b), level);
    // A level belongs to the pair, so the mirrored cell must show it as well, although only (a, b)
    // was edited.
    QCOMPARE(grid()->proximityAt(b, a), level);
    QCOMPARE(m_doc->proximityCount(), pairsStored);
}

void tst_AffinityView::walkingTheGridTakesNoUndoStep()
{
    MNGuest *ann = guest("Ann", "Able");
    MNGuest *bob = guest("Bob", "Baker");
    guest("Cy", "Cole");
    m_doc->setProximity(ann, bob, MNGuest::NotNearTo, false, false);
    showPage();
    emit m_doc->eventRefresh();
    // Adding the guests and the level changed the plan. Marking it saved here lets the
    // needsSaving() check at the end speak for the moves alone.
    markPlanSaved(m_doc);

    // Each move commits the editor left behind with the level it showed.
    grid()->setCurrentIndex(grid()->model()->index(0, 1));
    // (0, 1) -> (0, 2) -> (1, 2) -> (2, 0) -> (1, 0), past the diagonal.
    for (int key : { Qt::Key_Right, Qt::Key_Down, Qt::Key_Return, Qt::Key_Up }) {
        // Looked up anew for each key, because each move closes one editor and opens another. The
        // key goes to the editor, which takes the input while its cell is being edited.
        QComboBox *editor = cellEditor(*grid());
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key(key));
    }
    // Return in the last column, 2, went on to the start of the next row, and Up then led from row
    // 2 to row 1 in column 0.
    QCOMPARE(grid()->currentIndex(), grid()->model()->index(1, 0));
    // Choosing the stored level again is no change either.
    QComboBox *editor = cellEditor(*grid());
    QVERIFY(editor);
    // Position 5 is "Not near to". Cell (1, 0) is Bob against Ann, the mirror of the pair stored
    // above, so the editor already shows that level and nothing may be written.
    editor->setCurrentIndex(5);
    QCOMPARE(m_shell->checkpoints, QStringList());
    QVERIFY(!m_doc->needsSaving());
    QCOMPARE(m_doc->proximity(ann, bob), int(MNGuest::NotNearTo));
}

void tst_AffinityView::diagonalOpensNoEditor()
{
    guest("Ann", "Able");
    guest("Bob", "Baker");
    showPage();
    emit m_doc->eventRefresh();
    // visualRect() is in viewport coordinates, which is why the click below is sent to the
    // viewport and not to the grid.
    const QRect cell = grid()->visualRect(grid()->model()->index(1, 1));
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(grid()->currentIndex(), grid()->model()->index(1, 1));
    // The cell does become current, but a guest has no level with themselves, so there is nothing
    // to choose.
    QVERIFY(!cellEditor(*grid()));
    // The click also makes the grid the active view. value(0) gives a null pointer for an empty
    // list, so a missing call fails the comparison instead of reading past the end.
    QCOMPARE(m_shell->activeViews.value(0), static_cast<MNView *>(grid()));
    // The setter must refuse the diagonal too, since it can be called without an editor: no pair
    // is stored.
    grid()->setProximityAt(1, 1, MNGuest::NextTo);
    QCOMPARE(m_doc->proximityCount(), 0);
}

// A click on a cell of the partly shown right-hand column scrolls the grid by
// the pixels the cell lacks, leaving it under the pointer; a second click
// there opens that cell's list, and the level chosen goes to its pair.
void tst_AffinityView::clickOnPartlyShownCellOpensItsPairsList()
{
    // Keyed by the header text, such as "G01, Guest", so the guests of the clicked cell can be
    // found from its headers whatever the order. The numbers are padded to two digits to match on
    // both sides.
    QHash<QString, MNGuest *> byName;
    for (int i = 1; i <= 12; ++i) {
        MNGuest *added = guest(QStringLiteral("Guest"), QStringLiteral("G%1").arg(i, 2, 10,
                                                                                   QChar('0')));
        byName.insert(QStringLiteral("G%1, Guest").arg(i, 2, 10, QChar('0')), added);
    }
    showPage();
    emit m_doc->eventRefresh();
    // The headers take their widths as the grid is laid out anew.
    QCoreApplication::processEvents();
    // Starting unscrolled means the scroll value after the click is exactly the distance scrolled.
    QCOMPARE(grid()->horizontalScrollBar()->value(), 0);
    const int width = grid()->viewport()->width();
    // Finds the first column whose right edge lies beyond the viewport. One that ends exactly at
    // the edge counts as fully shown and is passed over.
    int column = 0;
    while (column < grid()->columnCount()
           && grid()->columnViewportPosition(column) + grid()->columnWidth(column) <= width)
        ++column;
    QVERIFY(column < grid()->columnCount());
    const int left = grid()->columnViewportPosition(column);
    // The column found could also begin right at the edge with no pixel visible, and then there
    // would be nothing to click.
    QVERIFY(left < width);
    // For example, a column 90 wide starting at 760 in a viewport 800 wide lacks 50 pixels. The
    // click goes to x = 780, the middle of the visible part. Scrolled by 50, the cell spans 710 to
    // 800 and still holds 780.
    const int lacking = left + grid()->columnWidth(column) - width;
    const QModelIndex cell = grid()->model()->index(0, column);
    const QPoint point((left + width) / 2, grid()->visualRect(cell).center().y());

    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, point);
    QCOMPARE(grid()->currentIndex(), cell);
    // Compared in pixels: a grid that scrolled by whole columns would move further and put another
    // cell under the pointer.
    QCOMPARE(grid()->horizontalScrollBar()->value(), lacking);
    QCOMPARE(grid()->columnViewportPosition(column) + grid()->columnWidth(column), width);
    QCOMPARE(grid()->indexAt(point), cell);
    QComboBox *editor = cellEditor(*grid());
    QVERIFY(editor);
    // The editor must have moved along with its cell, or the second click would miss it.
    QVERIFY(editor->geometry().contains(point));

    // The point is in viewport coordinates, and the editor is a child placed somewhere inside, so
    // it has to be translated.
    QTest::mouseClick(editor, Qt::LeftButton, {}, editor->mapFrom(grid()->viewport(), point));
    // The list may open only after some events have run, so this waits for it instead of checking
    // once.
    QTRY_VERIFY(editor->view()->isVisible());
    QCOMPARE(editor->currentText(), QStringLiteral("Neutral"));
    // One down from Neutral: "Not next to".
    QTest::keyClick(editor->view(), Qt::Key_Down);
    QTest::keyClick(editor->view(), Qt::Key_Return);
    // The pair is worked out from the headers and not from the cell's index, so an edit that
    // reached a neighbouring column would be noticed.
    MNGuest *rowGuest = byName.value(grid()->headerText(Qt::Vertical, 0));
    MNGuest *columnGuest = byName.value(grid()->headerText(Qt::Horizontal, column));
    QVERIFY(rowGuest && columnGuest);
    QCOMPARE(m_doc->proximity(rowGuest, columnGuest), int(MNGuest::NotNextTo));
    // With the check above, a count of 1 shows that no second pair received a level on the way.
    QCOMPARE(m_doc->proximityCount(), 1);
    QCOMPARE(m_shell->checkpoints, QStringList { "Edit proximity" });
}

void tst_AffinityView::rowsInNameOrder()
{
    // Lower case in a last and in a first name, and two Bakers added in the wrong order so that
    // the first name has to decide between them.
    guest("zoe", "Zed");
    guest("Ann", "able");
    guest("Bob", "Baker");
    guest("Al", "Baker");
    showPage();
    emit m_doc->eventRefresh();
    // Locale-aware, not code-unit order: "able" before "Baker".
    QCOMPARE(rowNames(*grid()), (QStringList{ "able, Ann", "Baker, Al", "Baker, Bob", "Zed, zoe" }));
    for (int i = 0; i < grid()->columnCount(); ++i)
        QCOMPARE(grid()->headerText(Qt::Horizontal, i), rowNames(*grid()).at(i));

    // Name order numbers and positions in the list are different things; nameOrderToIndex() turns
    // order 3 into its position.
    const int firstLast = MNGuest::nameOrderToIndex(3);
    const int choices = m_shell->viewChoices;
    // QComboBox emits activated() only for a choice by the user, not for setCurrentIndex(). Tests
    // that imitate a choice therefore set the index and then emit the signal themselves, in that
    // order.
    bar()->form()->m_nameOrderComboBox->setCurrentIndex(firstLast);
    emit bar()->form()->m_nameOrderComboBox->activated(firstLast);
    QCOMPARE(grid()->nameOrder(), 3);
    // The sort follows the name as displayed: "Al Baker" now precedes "Ann able", although "able,
    // Ann" came first with last names in front.
    QCOMPARE(rowNames(*grid()), (QStringList{ "Al Baker", "Ann able", "Bob Baker", "zoe Zed" }));
    // A view choice kept with the plan: the window derives the mark from it.
    QVERIFY(m_shell->viewChoices > choices);
}

void tst_AffinityView::emptyPlanGrid()
{
    showPage();
    emit m_doc->eventRefresh();
    QCOMPARE(grid()->rowCount(), 0);
    QCOMPARE(grid()->columnCount(), 0);
    // The hint is painted over the empty viewport.
    const QImage shot = grid()->viewport()->grab().toImage();
    // Looks for a pixel that differs from the top left corner. A blank viewport has one colour
    // throughout, so a single difference proves that something was drawn; both loops stop there.
    bool painted = false;
    for (int y = 0; y < shot.height() && !painted; ++y) {
        for (int x = 0; x < shot.width() && !painted; ++x)
            painted = shot.pixel(x, y) != shot.pixel(0, 0);
    }
    QVERIFY(painted);
}

void tst_AffinityView::shownGuests_data()
{
    // The position in the "show by" list: 0 for all guests, 1 for the group's members, 2 for the
    // members and those who have a level with one of them.
    QTest::addColumn<int>("showBy");
    QTest::addColumn<bool>("assignableOnly");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("all") << 0 << false
                         << QStringList{ "Able, Ann", "Baker, Bob", "Cole, Cy", "Dean, Di" };
    // Bob is locked and Di has declined, so neither is assignable.
    QTest::newRow("all assignable") << 0 << true << QStringList{ "Able, Ann", "Cole, Cy" };
    QTest::newRow("by group") << 1 << false << QStringList{ "Able, Ann", "Baker, Bob" };
    // Di is in no group but has a level with a member of the Ables, which brings her in.
    QTest::newRow("by group+") << 2 << false
                               << QStringList{ "Able, Ann", "Baker, Bob", "Dean, Di" };
    // Both conditions apply together: Di comes in by her level and drops out again for having
    // declined, and Bob drops out as locked.
    QTest::newRow("by group+ assignable") << 2 << true << QStringList{ "Able, Ann" };
}

void tst_AffinityView::shownGuests()
{
    QFETCH(int, showBy);
    QFETCH(bool, assignableOnly);
    QFETCH(QStringList, expected);
    MNPlanBuilder plan(*m_doc);
    MNGroup *ables = plan.group("Ables");
    // An empty group, there to show that the group list offers it too; the list must count 2.
    plan.group("Coles");
    plan.guest("Ann", "Able").group(ables).add();
    plan.guest("Bob", "Baker").group(ables).locked().add();
    MNGuest *cy = plan.guest("Cy", "Cole").add();
    MNGuest *di = plan.guest("Di", "Dean").rsvp(MNGuest::RsvpDeclined).add();
    // Di has a level with a member of the first group; Cy with nobody there.
    m_doc->setProximity(di, ables->guests().first(), MNGuest::NotNearTo, false, false);
    Q_UNUSED(cy);
    showPage();
    bar()->form()->m_revealButton->setRevealed(true);

    bar()->form()->m_showByCombo->setCurrentIndex(showBy);
    emit bar()->form()->m_showByCombo->activated(showBy);
    // Unlike the list above, the check box needs no extra signal: setChecked() emits toggled()
    // itself when the state changes.
    bar()->form()->m_assignableGuestsCheckBox->setChecked(assignableOnly);
    QCOMPARE(rowNames(*grid()), expected);
    QCOMPARE(bar()->form()->m_groupCombo->isEnabled(), showBy != 0);
    // The list is filled only while a group mode is chosen; with "All" it stays empty and not
    // merely disabled.
    QCOMPARE(bar()->form()->m_groupCombo->count(), showBy != 0 ? 2 : 0);

    // Back to "All": no group filter, the group list empty and disabled.
    bar()->form()->m_showByCombo->setCurrentIndex(0);
    emit bar()->form()->m_showByCombo->activated(0);
    QCOMPARE(bar()->form()->m_groupCombo->count(), 0);
    QVERIFY(!bar()->form()->m_groupCombo->isEnabled());
    QVERIFY(!grid()->groupFilter());
}

void tst_AffinityView::columnModes_data()
{
    QTest::addColumn<int>("mode");
    // The columns visible before the first level is set and after Ann and Bob have one. Cy never
    // gets a level.
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");

    const QStringList all = { "Able, Ann", "Baker, Bob", "Cole, Cy" };
    QTest::newRow("show all") << 0 << all << all;
    QTest::newRow("hide non-empty") << 1 << all << QStringList{ "Cole, Cy" };
    // With no levels yet, each column is empty, so this mode starts with none visible; the first
    // pair brings in both of its columns.
    QTest::newRow("hide empty") << 2 << QStringList() << QStringList{ "Able, Ann", "Baker, Bob" };
}

void tst_AffinityView::columnModes()
{
    QFETCH(int, mode);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    MNGuest *ann = guest("Ann", "Able");
    MNGuest *bob = guest("Bob", "Baker");
    guest("Cy", "Cole");
    showPage();
    emit m_doc->eventRefresh();
    bar()->form()->m_showColumnsCombo->setCurrentIndex(mode);
    emit bar()->form()->m_showColumnsCombo->activated(mode);
    QCOMPARE(grid()->showColumns(), mode);
    // The mode applies as soon as it is chosen, with no refresh of the plan.
    QCOMPARE(shownColumns(*grid()), before);

    // The pair's first level hides or shows both its columns at once.
    grid()->setProximityAt(indexOfName(*grid(), "Able, Ann"), indexOfName(*grid(), "Baker, Bob"),
                           MNGuest::NearTo);
    QCOMPARE(shownColumns(*grid()), after);
    // The modes hide columns only; the rows all stay.
    QCOMPARE(grid()->rowCount(), 3);
    // Back to neutral: as before.
    m_doc->setProximity(ann, bob, MNGuest::Neutral, true, true);
    // This change came through the document and not through a cell, and the grid had to follow it
    // without a refresh.
    QCOMPARE(shownColumns(*grid()), before);
}

void tst_AffinityView::searches_data()
{
    QTest::addColumn<QString>("rowText");
    QTest::addColumn<QString>("columnText");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("columns");

    const QStringList all = { "Able, Ann", "Baker, Bob", "Cole, Ann" };
    QTest::newRow("none") << QString() << QString() << all << all;
    QTest::newRow("blanks filter nothing") << "   " << " " << all << all;
    // Rows and columns are searched independently: "ANN" keeps two rows while "baker" keeps one
    // column.
    QTest::newRow("case ignored") << "ANN" << "baker" << QStringList{ "Able, Ann", "Cole, Ann" }
                                  << QStringList{ "Baker, Bob" };
    // The text is matched against the whole header, comma included: "e, a" occurs in "Able, Ann"
    // and "Cole, Ann", but "Baker, Bob" has "r, b" there.
    QTest::newRow("inner text") << "e, a" << "" << QStringList{ "Able, Ann", "Cole, Ann" } << all;
    QTest::newRow("no match") << "zz" << "ble" << QStringList() << QStringList{ "Able, Ann" };
}

void tst_AffinityView::searches()
{
    QFETCH(QString, rowText);
    QFETCH(QString, columnText);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, columns);
    guest("Ann", "Able");
    guest("Bob", "Baker");
    guest("Ann", "Cole");
    showPage();
    emit m_doc->eventRefresh();
    // Typing filters at once; the checks below run without waiting for events.
    bar()->rowSearchField()->setText(rowText);
    bar()->columnSearchField()->setText(columnText);
    QCOMPARE(shownRows(*grid()), rows);
    QCOMPARE(shownColumns(*grid()), columns);

    // Cleared, everything shows again.
    bar()->clearSearchFields();
    QCOMPARE(shownRows(*grid()).size(), 3);
    QCOMPARE(shownColumns(*grid()).size(), 3);
}

void tst_AffinityView::newAndRenamedGuestsKeepTheirPlaceUntilRebuilt()
{
    guest("Ann", "Able");
    MNGuest *bob = guest("Bob", "Baker");
    showPage();
    emit m_doc->eventRefresh();

    // Inserted in code-unit order: lower case after every upper case.
    guest("Al", "aardvark");
    guest("Cy", "Cole");
    QCOMPARE(rowNames(*grid()), (QStringList{ "Able, Ann", "Baker, Bob", "Cole, Cy", "aardvark, Al" }));
    QCOMPARE(grid()->guests().size(), 4);

    // Only the last name matters here, Baker becoming Zorn. The call takes all the guest's fields
    // together, so the rest are passed along as current values or empty ones.
    m_doc->editGuest(bob, false, bob->displayName(), QString(), "Bob", "Zorn", QString(), QString(),
                     bob->gender(), bob->age(), false, QString(), MNPixmap(), false,
                     bob->rsvp(), QString(), bob->contact(), bob->customValues());
    // Zorn stays in row 1 although it sorts after Cole: a rename changes the header text and moves
    // nothing.
    QCOMPARE(rowNames(*grid()), (QStringList{ "Able, Ann", "Zorn, Bob", "Cole, Cy", "aardvark, Al" }));
    QCOMPARE(grid()->headerText(Qt::Horizontal, 1), QStringLiteral("Zorn, Bob"));

    emit m_doc->eventRefresh();
    // A refresh builds the grid anew in locale order, which puts "aardvark" first.
    QCOMPARE(rowNames(*grid()), (QStringList{ "aardvark, Al", "Able, Ann", "Cole, Cy", "Zorn, Bob" }));
}

void tst_AffinityView::hiddenGridCatchesUpWhenShown()
{
    guest("Ann", "Able");
    showPage();
    emit m_doc->eventRefresh();
    m_page->hide();
    guest("Bob", "Baker");
    // The new guest is not added while the page is hidden; the grid only notes that a refresh is
    // due.
    QCOMPARE(grid()->rowCount(), 1);
    QVERIFY(grid()->isRefreshPending());
    showPage();
    // Showing the page is enough to carry out the pending refresh; no eventRefresh is sent this
    // time.
    QCOMPARE(rowNames(*grid()), (QStringList{ "Able, Ann", "Baker, Bob" }));
    QVERIFY(!grid()->isRefreshPending());

    // Clearing empties the grid, shown or not.
    m_page->hide();
    // Clearing must not be put off like the refresh above, or the hidden grid would go on listing
    // guests of the cleared plan.
    emit m_doc->eventClear();
    QCOMPARE(grid()->rowCount(), 0);
    QCOMPARE(grid()->columnCount(), 0);
    QVERIFY(grid()->guests().isEmpty());
}

void tst_AffinityView::tenthLevelChecksTheTablesTip()
{
    // Six guests make 15 pairs, enough for the 12 levels set below.
    for (int i = 0; i < 6; ++i)
        guest(QStringLiteral("G%1").arg(i), QStringLiteral("Guest"));
    showPage();
    emit m_doc->eventRefresh();
    int set = 0;
    for (int row = 0; row < 6 && set < 12; ++row) {
        // Starting right of the diagonal visits each pair once and skips the cells that accept no
        // level.
        for (int column = row + 1; column < 6 && set < 12; ++column) {
            grid()->setProximityAt(row, column, MNGuest::NearTo);
            ++set;
            // The tip is checked at the tenth level exactly: the count is 0 up to the ninth,
            // becomes 1 and stays there for the eleventh and twelfth.
            QCOMPARE(m_shell->tableTipChecks, set >= 10 ? 1 : 0);
        }
    }
    // Levels set elsewhere do not count.
    QCOMPARE(grid()->levelsSet(), 12);
}

void tst_AffinityView::selectionIsTheCurrentRow()
{
    guest("Ann", "Able");
    MNGuest *bob = guest("Bob", "Baker");
    showPage();
    emit m_doc->eventRefresh();

    grid()->selectObjects({ bob }, {}, {}, true);
    QVERIFY(grid()->selectionModel()->isRowSelected(1, QModelIndex()));
    // Selecting from outside marks the row but makes no cell current. A current cell would open an
    // editor, which the next check rules out.
    QVERIFY(!grid()->currentIndex().isValid());
    QVERIFY(!cellEditor(*grid()));

    grid()->setCurrentIndex(grid()->model()->index(1, 0));
    QList<MNGuest *> guests;
    QList<MNGuest *> seated;
    QList<MNTable *> tables;
    QList<TableSeat> seats;
    grid()->getSelection(guests, seated, tables, seats);
    // The guest of the current row, Bob, and not Ann, whose column the cell is in.
    QCOMPARE(guests, QList<MNGuest *>{ bob });
    QVERIFY(seated.isEmpty());
    // The grid's guest is no selection for the Guest Property menu.
    QVERIFY(!grid()->hasSelectedGuests());
}

void tst_AffinityView::groupSteps_data()
{
    QTest::addColumn<int>("groups");
    QTest::addColumn<QList<int>>("steps"); // -1 previous, +1 next
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("previous");
    QTest::addColumn<bool>("next");

    QTest::newRow("first of three") << 3 << QList<int>() << 0 << false << true;
    QTest::newRow("middle") << 3 << QList<int>{ 1 } << 1 << true << true;
    QTest::newRow("last") << 3 << QList<int>{ 1, 1 } << 2 << true << false;
    // By the third step the next button is disabled, and click() on a disabled button does
    // nothing, so the position stays at 2.
    QTest::newRow("past the last") << 3 << QList<int>{ 1, 1, 1 } << 2 << true << false;
    QTest::newRow("back to the first") << 3 << QList<int>{ 1, -1 } << 0 << false << true;
    QTest::newRow("one group") << 1 << QList<int>() << 0 << false << false;
    // With no groups the list has no current entry, hence -1, and there is nowhere to step to.
    QTest::newRow("no group") << 0 << QList<int>() << -1 << false << false;
}

void tst_AffinityView::groupSteps()
{
    QFETCH(int, groups);
    QFETCH(QList<int>, steps);
    QFETCH(int, current);
    QFETCH(bool, previous);
    QFETCH(bool, next);
    MNPlanBuilder plan(*m_doc);
    // Listed in natural name order whatever the plan's order.
    const QStringList names = { "Group 10", "Group 2", "Group 1" };
    // Each group gets one guest who bears its name. A table row with one group uses the first
    // name, "Group 10".
    for (int i = 0; i < groups; ++i)
        plan.guest("Guest", names.at(i)).group(plan.group(names.at(i))).add();
    // Belongs to no group, so a group filter hides this guest. With no groups at all this is the
    // one guest in the plan.
    guest("Solo", "Guest");
    showPage();
    Ui::MNAffinityViewFilter *form = bar()->form();
    form->m_revealButton->setRevealed(true);
    form->m_showByCombo->setCurrentIndex(1);
    emit form->m_showByCombo->activated(1);
    for (int step : steps)
        (step < 0 ? form->m_prevGroupButton : form->m_nextGroupButton)->click();

    QCOMPARE(form->m_groupCombo->currentIndex(), current);
    QCOMPARE(form->m_prevGroupButton->isEnabled(), previous);
    QCOMPARE(form->m_nextGroupButton->isEnabled(), next);
    if (groups == 3) {
        // Sorting as plain text would put "Group 10" before "Group 2"; natural order compares the
        // numbers and puts it last.
        QCOMPARE(form->m_groupCombo->itemText(0), QStringLiteral("Group 1"));
        QCOMPARE(form->m_groupCombo->itemText(2), QStringLiteral("Group 10"));
    }
    // The group's own guest; with no groups, every guest: the one without.
    QCOMPARE(grid()->rowCount(), 1);
    // A null filter stands for no filtering, which is why the guest without a group is still
    // listed when the plan has no groups.
    QCOMPARE(grid()->groupFilter(), current >= 0 ? bar()->groups().at(current) : nullptr);
}

void tst_AffinityView::renamedGroupStaysShown()
{
    MNPlanBuilder plan(*m_doc);
    MNGroup *a = plan.group("Alpha");
    MNGroup *b = plan.group("Beta");
    plan.guest("Ann", "Able").group(a).add();
    plan.guest("Bob", "Baker").group(b).add();
    showPage();
    Ui::MNAffinityViewFilter *form = bar()->form();
    form->m_showByCombo->setCurrentIndex(1);
    emit form->m_showByCombo->activated(1);
    // Moves off the first group, so that falling back to the first entry after a rename could not
    // pass for keeping the group.
    form->m_nextGroupButton->click();
    QCOMPARE(form->m_groupCombo->currentText(), QStringLiteral("Beta"));
    QCOMPARE(rowNames(*grid()), QStringList{ "Baker, Bob" });

    m_doc->renameGroup(a, "Aleph");
    // Renaming the group that is not shown must leave the choice alone, even as the list takes up
    // the new name.
    QCOMPARE(form->m_groupCombo->currentText(), QStringLiteral("Beta"));
    // The group shown stays shown under its new name.
    m_doc->renameGroup(b, "Bet");
    QCOMPARE(form->m_groupCombo->currentText(), QStringLiteral("Bet"));
    QCOMPARE(rowNames(*grid()), QStringList{ "Baker, Bob" });
    // Once it is gone, the first group in name order.
    m_doc->deleteGroups({ b }, false);
    QCOMPARE(form->m_groupCombo->currentText(), QStringLiteral("Aleph"));
    QCOMPARE(rowNames(*grid()), QStringList{ "Able, Ann" });
}

void tst_AffinityView::restoreOptionsRunsNoSlot()
{
    guest("Ann", "Able");
    showPage();
    emit m_doc->eventRefresh();
    // Starts from a saved plan, so that a change made by restoring would show in needsSaving().
    markPlanSaved(m_doc);
    int modified = 0;
    connect(m_doc.get(), &MNDocument::eventModified, this, [&modified] { ++modified; });

    // The arguments are name order, show by, assignable only and show columns, each different from
    // its default so that a value not taken over is noticed.
    bar()->restoreOptions(3, 2, true, 1);
    QCOMPARE(bar()->nameOrder(), 3);
    QCOMPARE(bar()->showBy(), 2);
    QVERIFY(bar()->assignableOnly());
    QCOMPARE(bar()->showColumns(), 1);
    QCOMPARE(grid()->nameOrder(), 3);
    QCOMPARE(grid()->showColumns(), 1);
    // Nothing rebuilt or marked: the refresh of the opened plan does that.
    QCOMPARE(rowNames(*grid()), QStringList{ "Able, Ann" });
    QCOMPARE(modified, 0);
    QVERIFY(!m_doc->needsSaving());
    emit m_doc->eventRefresh();
    // The refresh applies the restored name order. The plan has no groups, so showing by group
    // filters nobody out, and Ann, who is assignable, stays.
    QCOMPARE(rowNames(*grid()), QStringList{ "Ann Able" });

    // Numbers no version writes fall back to the defaults.
    bar()->restoreOptions(11, 7, false, -1);
    // Each value falls back by itself: name order 11 becomes 1, show by 7 becomes 0 and show
    // columns -1 becomes 0.
    QCOMPARE(bar()->nameOrder(), 1);
    QCOMPARE(grid()->nameOrder(), 1);
    QCOMPARE(bar()->showBy(), 0);
    QCOMPARE(bar()->showColumns(), 0);
    // The opposite ends of the ranges: a name order below the lowest and a column mode above the
    // highest.
    bar()->restoreOptions(-4, 0, false, 5);
    QCOMPARE(grid()->nameOrder(), 1);
    QCOMPARE(grid()->showColumns(), 0);
}

void tst_AffinityView::bulkEdit_data()
{
    QTest::addColumn<int>("guests");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("runs");

    // The message log gives the text and its buttons as one string, parted by a bar.
    const QStringList tooFew = {
        "You need to add at least 2 guests before there are any proximities to edit.|OK"
    };
    QTest::newRow("none") << 0 << tooFew << 0;
    QTest::newRow("one") << 1 << tooFew << 0;
    QTest::newRow("two") << 2 << QStringList() << 1;
}

void tst_AffinityView::bulkEdit()
{
    QFETCH(int, guests);
    QFETCH(QStringList, messages);
    QFETCH(int, runs);
    for (int i = 0; i < guests; ++i)
        guest(QStringLiteral("G%1").arg(i), QStringLiteral("Guest"));
    showPage();
    // The button lives in the second row, hidden until "more" opens it.
    Ui::MNAffinityViewFilter *form = bar()->form();
    QPushButton *button = form->m_bulkEditButton;
    // Tells a button hidden with its row from one that is hidden for itself; opening the row must
    // then be enough to show it.
    QVERIFY(form->m_revealWidget->isAncestorOf(button));
    QVERIFY(!button->isVisible());
    QTest::mouseClick(form->m_revealButton, Qt::LeftButton);
    QVERIFY(button->isVisible());
    // The button is enabled even with too few guests; the refusal comes as a message after the
    // click.
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(m_messages->withButtons(), messages);
    // With fewer than two guests the message takes the place of the dialog, so the shell must not
    // be asked at all.
    QCOMPARE(m_shell->bulkEdits.size(), runs);
    // Guarded because first() may not be called on an empty list, which is what the refused cases
    // leave.
    if (runs)
        QCOMPARE(m_shell->bulkEdits.first(), qMakePair(m_doc.get(), -1));
}

MN_TEST_MAIN(tst_AffinityView)
#include "tst_affinityview.moc"
