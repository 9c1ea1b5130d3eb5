// The Proximity page in the main window: levels set in the grid with their
// undo steps, the bar's choices kept with the plan, Ctrl+F, the bulk edit
// while its dialog is still to come, and showing a selected guest.
#include "mnaffinityview.h"
#include "mnaffinityviewfilterimpl.h"
#include "mnballoontips.h"
#include "mndocument.h"
#include "mnguest.h"
#include "mnmainwinimpl.h"
#include "mnpanetabs.h"
#include "mnplanbuilder.h"
#include "mnshellfixture.h"
#include "mnsharedwidgets.h"
#include "mnusersettings.h"
#include "mnbulkeditproximitydialogimpl.h"
#include "mnmodaldialog.h"
#include "mntestmain.h"
#include "ui_mnbulkeditproximitydialog.h"
#include "ui_mnaffinityviewfilter.h"

#include <QAction>
#include <QMenu>
#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Searches the window's descendants by object name and gives null when none matches, so the name
// must be exact.
QAction *proximityShellAction(MNMainWinImpl *window, const char *name)
{
    return window->findChild<QAction *>(QLatin1String(name));
}

// The cell editor is a child of the grid's viewport, so it is looked for there. Hidden combo boxes
// are passed over, and null means that no cell is being edited, which
// selectedGuestShownInTheGrid() relies on.
QComboBox *proximityShellEditor(MNAffinityView *grid)
{
    const auto combos = grid->viewport()->findChildren<QComboBox *>();
    for (QComboBox *combo : combos) {
        if (combo->isVisible())
            return combo;
    }
    return nullptr;
}

// Chooses the level at position in the editor of the cell (row, column).
bool proximityShellChooseInCell(MNAffinityView *grid, int row, int column, int position)
{
    // Moving the current cell is the step that opens the editor, so the search for it must come
    // after this line.
    grid->setCurrentIndex(grid->model()->index(row, column));
    QComboBox *editor = proximityShellEditor(grid);
    if (!editor)
        return false;
    editor->setCurrentIndex(position);
    return true;
}

// setCurrentIndex() alone does not emit activated, which Qt keeps for a choice by the user.
// Sending it by hand lets handlers connected to it run as if the user had picked the entry.
void proximityShellChoose(QComboBox *combo, int index)
{
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

} // namespace

// Each test gets a shell of its own from init(), adds guests straight to the window's plan, brings
// up the Proximity page and drives the widgets and menu actions. Results are read back from the
// plan, the grid or the bar.
class tst_ProximityPaneShell : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void levelsAreUndone();
    void choicesSurviveSaveAndOpen();
    void findGoesToTheRowSearch();
    void bulkEditOpensItsDialog();
    void selectedGuestShownInTheGrid();
    void tenthProximityPointsAtAddTables();

private:
    void showProximityPage();

    // Owns the window. The three pointers below are borrowed from it and are valid only while this
    // shell lives.
    std::unique_ptr<MNShellFixture> m_shell;
    MNMainWinImpl *m_window = nullptr;
    MNAffinityView *m_grid = nullptr;
    MNAffinityViewFilterImpl *m_bar = nullptr;
};

void tst_ProximityPaneShell::init()
{
    m_shell = std::make_unique<MNShellFixture>();
    m_window = m_shell->window();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_grid = m_window->getBottomPane()->getAffinityView();
    m_bar = m_window->getBottomPane()->getAffinityFilter();
}

void tst_ProximityPaneShell::cleanup()
{
    m_grid = nullptr;
    m_bar = nullptr;
    m_window = nullptr;
    m_shell.reset();
}

void tst_ProximityPaneShell::showProximityPage()
{
    // The proximity task shows the bottom pane.
    proximityShellAction(m_window, "m_setProximityTaskAction")->trigger();
    MNBottomTab *bottom = m_window->getBottomPane();
    bottom->setCurrentPage(bottom->getAffinityPane());
    // The page may become visible only after events are handled, so the condition is polled. A
    // failure returns from this helper alone, though Qt Test still records it against the calling
    // test.
    QTRY_VERIFY(m_grid->isVisible());
}

void tst_ProximityPaneShell::levelsAreUndone()
{
    MNDocument *plan = m_window->getDocument();
    MNPlanBuilder build(plan);
    MNGuest *ann = build.guest("Ann", "Able").add();
    MNGuest *bob = build.guest("Bob", "Baker").add();
    build.guest("Cy", "Cole").add();
    showProximityPage();
    // The builder has added guests directly to the plan; this signal has the grid take them up as
    // rows 0 to 2 (Ann, Bob, Cy) before cells are addressed.
    emit plan->eventRefresh();
    QAction *undo = proximityShellAction(m_window, "m_editUndoAction");
    const QString undoBefore = undo->text();

    // Not next to (position 4) at (Ann, Bob).
    QVERIFY(proximityShellChooseInCell(m_grid, 0, 1, 4));
    QCOMPARE(plan->proximity(ann, bob), int(MNGuest::NotNextTo));
    // Read with row and column swapped: a level belongs to the pair, so (Bob, Ann) must show what
    // was set at (Ann, Bob).
    QCOMPARE(m_grid->proximityAt(1, 0), int(MNGuest::NotNextTo));
    QCOMPARE(undo->text(), QStringLiteral("&Undo Edit proximity"));
    // The same level again at (Bob, Ann) is no step.
    QVERIFY(proximityShellChooseInCell(m_grid, 1, 0, 4));
    // The second real step, at (Ann, Cy). Three choices thus give two steps: after one undo the
    // text still reads Edit proximity, after two it is back to undoBefore. Had the repeated level
    // counted, the second undo would still leave a step.
    QVERIFY(proximityShellChooseInCell(m_grid, 0, 2, 0));
    m_window->editUndo();
    QCOMPARE(undo->text(), QStringLiteral("&Undo Edit proximity"));
    m_window->editUndo();
    QCOMPARE(undo->text(), undoBefore);

    // The plan was put back: the grid shows its guests and no level.
    QCOMPARE(m_grid->rowCount(), 3);
    QCOMPARE(m_window->getDocument()->proximityCount(), 0);
    QCOMPARE(m_grid->proximityAt(0, 1), int(MNGuest::Neutral));
}

void tst_ProximityPaneShell::choicesSurviveSaveAndOpen()
{
    QTemporaryDir dir;
    MNDocument *plan = m_window->getDocument();
    MNPlanBuilder build(plan);
    // Two guests are needed to tell the filter's effect: Ann is in a group and free to be
    // assigned, Bob is locked. With the assignable filter on, the grid must come down to Ann's
    // row.
    MNGroup *ables = build.group("Ables");
    build.guest("Ann", "Able").group(ables).add();
    build.guest("Bob", "Baker").locked().add();
    showProximityPage();
    Ui::MNAffinityViewFilter *form = m_bar->form();
    form->m_revealButton->setRevealed(true);
    proximityShellChoose(form->m_nameOrderComboBox, MNGuest::nameOrderToIndex(3));
    proximityShellChoose(form->m_showByCombo, 1);
    form->m_assignableGuestsCheckBox->setChecked(true);
    proximityShellChoose(form->m_showColumnsCombo, 2);
    QVERIFY(plan->needsSaving());

    const QString path = dir.filePath(QStringLiteral("party.mn"));
    QVERIFY(m_window->saveToFile(path));
    // The four choices are changed after saving, so the values checked below have to come from the
    // file and not from widgets that kept their state.
    proximityShellChoose(form->m_nameOrderComboBox, MNGuest::nameOrderToIndex(1));
    proximityShellChoose(form->m_showByCombo, 0);
    form->m_assignableGuestsCheckBox->setChecked(false);
    proximityShellChoose(form->m_showColumnsCombo, 0);

    QVERIFY(m_window->openPlanFile(path, false, true));
    QVERIFY(!m_window->getDocument()->needsSaving());
    showProximityPage();
    QCOMPARE(m_bar->nameOrder(), 3);
    QCOMPARE(m_bar->showBy(), 1);
    QVERIFY(m_bar->assignableOnly());
    QCOMPARE(m_bar->showColumns(), 2);
    QCOMPARE(m_grid->nameOrder(), 3);
    QCOMPARE(m_grid->showColumns(), 2);
    QVERIFY(m_grid->assignableOnly());
    QCOMPARE(form->m_groupCombo->currentText(), QStringLiteral("Ables"));
    QCOMPARE(m_grid->rowCount(), 1);
    QCOMPARE(m_grid->headerText(Qt::Vertical, 0), QStringLiteral("Ann Able"));
}

void tst_ProximityPaneShell::findGoesToTheRowSearch()
{
    MNPlanBuilder(m_window->getDocument()).guest("Ann", "Able").add();
    showProximityPage();
    m_grid->setActiveView();
    QCOMPARE(m_window->getActiveView(), static_cast<MNView *>(m_grid));
    QTest::keySequence(m_window, QKeySequence(QStringLiteral("Ctrl+F")));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_bar->rowSearchField()));
    QVERIFY(m_bar->rowSearchField()->toolTip().contains(QStringLiteral("(Ctrl+F)")));
}

void tst_ProximityPaneShell::bulkEditOpensItsDialog()
{
    MNPlanBuilder build(m_window->getDocument());
    MNGuest *ann = build.guest("Ann", "Able").add();
    MNGuest *bob = build.guest("Bob", "Baker").add();
    m_window->getDocument()->setProximity(ann, bob, MNGuest::NextTo, false, false);
    showProximityPage();
    QVERIFY(m_window->isDialogAvailable(MNShellDialog::BulkEditProximities));
    QVERIFY(m_bar->form()->m_bulkEditButton->isEnabled());
    // Every "Next to" becomes "Near to" in one undo step.
    onModalDialog<MNBulkEditProximityDialogImpl>(this, [](MNBulkEditProximityDialogImpl *dialog) {
        // These lines run while the click below is held in the dialog's own event loop, which is
        // why the handler is set up before the button is pressed.
        dialog->form()->m_forCombo->setCurrentIndex(0);
        dialog->form()->m_withCombo->setCurrentIndex(MNGuest::proximityToIndex(MNGuest::NextTo));
        dialog->form()->m_toCombo->setCurrentIndex(MNGuest::proximityToIndex(MNGuest::NearTo));
        dialog->form()->m_buttonBox->button(QDialogButtonBox::Ok)->click();
    });
    m_bar->form()->m_bulkEditButton->click();
    QCOMPARE(m_window->getDocument()->proximity(ann, bob), int(MNGuest::NearTo));
    QVERIFY(m_window->findChild<QAction *>(QStringLiteral("m_editUndoAction"))
                    ->text()
                    .contains(QStringLiteral("Bulk edit proximity")));
}

void tst_ProximityPaneShell::selectedGuestShownInTheGrid()
{
    MNDocument *plan = m_window->getDocument();
    MNPlanBuilder build(plan);
    build.guest("Ann", "Able").add();
    MNGuest *bob = build.guest("Bob", "Baker").add();
    showProximityPage();
    emit plan->eventRefresh();
    MNView *guests = m_window->getLeftPane()->getGuestsPane()->pageView();
    guests->selectObjects({ bob }, {}, {}, false);
    // The action works on the selection of the active view, so the selection is made first and the
    // Guests pane is then made active.
    m_window->setActiveView(guests);
    QAction *showIn = proximityShellAction(m_window, "m_viewShowInProximityPaneAction");
    QVERIFY(showIn->isEnabled());
    auto *guestProperty = m_window->findChild<QMenu *>(QStringLiteral("m_editGuestPropertyMenu"));
    QVERIFY(guestProperty->isEnabled());
    showIn->trigger();
    // Row 1 is Bob, the second guest added. The row is to be selected without opening a cell
    // editor, which the next line checks.
    QVERIFY(m_grid->selectionModel()->isRowSelected(1, QModelIndex()));
    QVERIFY(!proximityShellEditor(m_grid));
    // A guest's row in the grid is no selection of guests for Edit > Guest
    // Property.
    m_grid->setCurrentIndex(m_grid->model()->index(1, 0));
    m_window->setActiveView(m_window->getBottomPane()->getAffinityView());
    QVERIFY(!guestProperty->isEnabled());
}

MN_TEST_MAIN(tst_ProximityPaneShell)
void tst_ProximityPaneShell::tenthProximityPointsAtAddTables()
{
    MNDocument *plan = m_window->getDocument();
    MNPlanBuilder build(plan);
    // Six guests give 6 * 5 / 2 = 15 pairs, enough for the ten levels set below without using a
    // pair twice.
    for (int i = 0; i < 6; ++i)
        build.guest(QStringLiteral("G%1").arg(i + 1), QStringLiteral("Guest")).add();
    showProximityPage();
    emit plan->eventRefresh();
    m_shell->settings()->setShowToolTips(true);
    // The proximity tip is marked done and a balloon on show is hidden, so that a balloon seen in
    // the loop comes from setting levels.
    markBalloonTipDone(QStringLiteral("proximity_task"));
    hideBalloonTip();
    const auto showing = [] {
        MNBalloonTip *tip = MNBalloonTip::currentBalloon();
        return tip ? tip->title() : QString();
    };
    int set = 0;
    // Only cells above the diagonal are visited, so no pair is set twice. Row 0 gives five pairs
    // and row 1 four, so the tenth level falls at row 2, column 3, and both loops then stop on set
    // < 10.
    for (int row = 0; row < 6 && set < 10; ++row) {
        for (int column = row + 1; column < 6 && set < 10; ++column) {
            QVERIFY(proximityShellChooseInCell(m_grid, row, column, 0));
            ++set;
            if (set < 10)
                QVERIFY2(showing().isEmpty(), qPrintable(showing()));
        }
    }
    // The task tool bar's next step, after "Set proximity".
    QCOMPARE(showing(), QStringLiteral("Add tables"));
    QCOMPARE(MNBalloonTip::currentBalloon()->text(),
             QStringLiteral("Once you have set proximities click here to add tables."));
    // The two keys are told apart: showing this balloon uses up tables_task and leaves add_table
    // still to come.
    QVERIFY(isBalloonTipDone(QStringLiteral("tables_task")));
    QVERIFY(!isBalloonTipDone(QStringLiteral("add_table")));
    hideBalloonTip();
}

#include "tst_proximitypaneshell.moc"
