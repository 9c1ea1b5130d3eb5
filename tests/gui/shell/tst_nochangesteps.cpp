// A command that leaves the plan as it was leaves no undo step, no mark and
// no change to the saved file, whichever path reaches it: menu, bar button,
// double-click, context menu, drag and drop, a dialog OK'd as it opened.
// Control rows change something and must show the step, the mark and the
// new bytes. The plan holds values in forms the dialogs show otherwise: a
// Currency amount "60", a table size of 1.40314.
#include "mnaffinityview.h"
#include "mnaffinityviewfilterimpl.h"
#include "mnbulkeditproximitydialogimpl.h"
#include "mncoloursandfontsdlgimpl.h"
#include "mndimensionsdlgimpl.h"
#include "mndocument.h"
#include "mndrag.h"
#include "mnfloorplanobjects.h"
#include "mngraphicsitem.h"
#include "mngraphicsscene.h"
#include "mngroup.h"
#include "mngroupslistview.h"
#include "mnguest.h"
#include "mnguestdlgimpl.h"
#include "mnguestslistview.h"
#include "mnguestwidgetimpl.h"
#include "mnheaderfooterdlgimpl.h"
#include "mnkorvelgraphicsscene.h"
#include "mnkorvelgraphicsview.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnmodaldialog.h"
#include "mnpanetabs.h"
#include "mnquickinsertguestsdlgimpl.h"
#include "mnschematicitems.h"
#include "mnschematiclistview.h"
#include "mnseatgraphicsitem.h"
#include "mnsharedwidgets.h"
#include "mnshellfixture.h"
#include "mnsortguestsdlgimpl.h"
#include "mnsortgueststable.h"
#include "mnsystem.h"
#include "mnstationerydocument.h"
#include "mnstationeryitems.h"
#include "mnstationerylabel.h"
#include "mnstationeryviewimpl.h"
#include "mntable.h"
#include "mntabledlgimpl.h"
#include "mntablegraphicsitem.h"
#include "mntestmain.h"
#include "mntestsupport.h"
#include "mntitlefooterdlgimpl.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// What the user can tell of the plan's history and state.
struct PlanMarks
{
    // The Undo action's text with its mnemonic kept, so an expected value reads "&Undo " followed
    // by the step's label.
    QString undoText;
    bool undoEnabled = false;
    // Asked of the document, while titleMarked is asked of the window. The two are compared
    // separately, so a flag that fails to reach the title bar shows up.
    bool needsSaving = false;
    bool titleMarked = false;
};

// Reads the file from disk instead of asking the document, so the comparison covers what was
// really written. A file that cannot be opened gives an empty array, which is why the caller first
// checks that the bytes are not empty.
QByteArray savedPlanBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The dialog's OK button, by its text.
void pressOk(QDialog *dialog)
{
    // Button boxes are searched first and loose push buttons second, so dialogs built either way
    // work. The ampersand is stripped because the text carries the mnemonic: "&OK" must equal
    // "OK". Hidden buttons are passed over, since the user could not press them.
    for (auto *box : dialog->findChildren<QDialogButtonBox *>()) {
        for (QAbstractButton *button : box->buttons()) {
            if (button->text().remove(QLatin1Char('&')) == QLatin1String("OK")
                && button->isVisible()) {
                button->click();
                return;
            }
        }
    }
    for (auto *button : dialog->findChildren<QPushButton *>()) {
        if (button->text().remove(QLatin1Char('&')) == QLatin1String("OK") && button->isVisible()) {
            button->click();
            return;
        }
    }
    // QFAIL marks the test as failed but returns from this helper alone. The calling handler goes
    // on, and the test function notices the failure later through currentTestFailed().
    QFAIL("the dialog has no OK button");
}

// Sends a guest drag over a widget and drops it there.
void dropGuestsAt(MNDocument *plan, const QList<MNGuest *> &guests, QWidget *target,
                  const QPoint &at)
{
    // The drag object is used here for its encoded data; no drag loop is started. The events go
    // straight to the target with sendEvent, which returns once they are handled, so the mime data
    // on the stack outlives each of them.
    MNDrag drag(plan, guests, target);
    QMimeData data;
    data.setData(MNDrag::guestMimeType(), drag.encodedData());
    // Enter, move and drop are sent in the order a real drag delivers them, so a target that sets
    // up its state on enter or picks the row on move has done so before the drop. The point is in
    // the target's own coordinates; for lists and graphics views the target is the viewport.
    QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

} // namespace

// Each data row gets a fresh shell and its own copy of the plan from init(). A row first prepares
// the panes, then saves to fix a baseline, then acts, and at last compares marks and values with
// that baseline, in the first test the file's bytes as well. Whatever the preparation itself
// changes must come before that save, or it would be taken for the command's doing.
class tst_NoChangeSteps : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void commandThroughEachPath_data();
    void commandThroughEachPath();
    void barChoiceShownAgain_data();
    void barChoiceShownAgain();
    void dimensionsInFeet_data();
    void dimensionsInFeet();
    void designAsOpenedIsNothingToSave();

private:
    // Both accessors reach through m_shell, so they are valid between init() and cleanup() and not
    // outside.
    MNMainWinImpl *window() { return m_shell->window(); }
    MNDocument *plan() { return m_shell->document(); }
    MNGuest *guest(const QString &name);
    MNGroup *group(const QString &name);
    MNTable *table(const QString &name);
    QAction *action(const char *name);
    PlanMarks marks();
    void save();

    void showGuestsPane();
    void selectGuests(const QList<MNGuest *> &guests);
    void showGroupsPane();
    void showSchematic();
    void showFloorPlan();
    void showTablePlan(MNTable *shown);
    MNAffinityView *showProximityGrid();
    // The pane of that tab made current; its bar's hidden part shown when
    // the control lies there.
    QWidget *showPaneWithControl(const QString &tab, const QString &control);
    void doubleClickRow(QTreeWidget *tree, QTreeWidgetItem *row, int column = 0);
    // Chooses an entry of the context menu the list opens for its selection.
    void chooseFromListMenu(QTreeWidget *tree, const QString &entry);
    QPoint seatPoint(QGraphicsView *view, MNTable *table, int seat);

    // Each case of the table, by its name.
    void run(const QString &command);
    // What the user does before the plan is saved: a task that shows the pane.
    void prepare(const QString &command);

    // Acts on the row's dialog; gone with the row, so no handler outlives it.
    template<class Dialog> void onDialog(std::function<void(Dialog *)> act)
    {
        // Two flags work together: this one says that a handler was installed, m_dialogSeen that
        // it ran. A command that silently opened no dialog would otherwise pass for one that
        // changed nothing. The handler has to be installed before the command is triggered,
        // because a modal dialog holds the triggering call until it closes.
        m_dialogsExpected = true;
        onModalDialog<Dialog>(m_rowContext.get(), [this, act](Dialog *dialog) {
            m_dialogSeen = true;
            act(dialog);
        });
    }

    // The plan lies in m_dir and is open in m_shell's window, and the handlers hang on
    // m_rowContext. This dependence sets the order in which cleanup() lets the three go.
    std::unique_ptr<MNShellFixture> m_shell;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QObject> m_rowContext;
    // The plan file that save() is expected to write and savedPlanBytes() reads. A test that opens
    // another plan has to move this along, as dimensionsInFeet() does.
    QString m_path;
    bool m_dialogsExpected = false;
    bool m_dialogSeen = false;
};

void tst_NoChangeSteps::init()
{
    m_rowContext = std::make_unique<QObject>();
    // Qt Test uses one test object for the whole run, so the flags must be cleared by hand. A
    // value left from an earlier row would make the dialog checks pass or fail for the wrong
    // reason.
    m_dialogsExpected = false;
    m_dialogSeen = false;
    m_shell = std::make_unique<MNShellFixture>();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath(QStringLiteral("stored_forms.mn"));
    // The rows save the plan, so they work on a copy in the temporary directory and leave the
    // shared test data as it is.
    QVERIFY(QFile::copy(testDataPath(QStringLiteral("undo/stored_forms.mn")), m_path));
    // QFile::copy carries the source's permissions over. If the test data is read-only the copy
    // would be too, and saving to it would fail.
    QVERIFY(QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner));
    QVERIFY(window()->openPlanFile(m_path, false, true));
    // A fixed size makes the layout, and with it the visibility of bar controls, the same for each
    // row. The widened-window rows start from their own width, set in prepare().
    window()->resize(1400, 900);
    window()->show();
    // Simulated mouse clicks and the isVisible() checks need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    QCoreApplication::processEvents();
}

void tst_NoChangeSteps::cleanup()
{
    // The order matters: first the context that the dialog handlers hang on, then the shell with
    // its window and document, and last the directory, so the plan's folder still exists while the
    // window is being torn down.
    m_rowContext.reset();
    m_shell.reset();
    m_dir.reset();
}

// Finds a guest by the name as displayed and gives the first match, or null if there is none. The
// pointer belongs to the plan and must not be kept across opening another file.
MNGuest *tst_NoChangeSteps::guest(const QString &name)
{
    for (MNGuest *candidate : plan()->guests()) {
        if (candidate->displayName() == name)
            return candidate;
    }
    return nullptr;
}

MNGroup *tst_NoChangeSteps::group(const QString &name)
{
    return plan()->findGroupByName(name);
}

// Gives the first table of that name, or null. Tests look it up again after an edit instead of
// holding on to a pointer.
MNTable *tst_NoChangeSteps::table(const QString &name)
{
    for (MNTable *candidate : plan()->tables()) {
        if (candidate->name() == name)
            return candidate;
    }
    return nullptr;
}

QAction *tst_NoChangeSteps::action(const char *name)
{
    // Actions are found by object name, so the string must match the name set in the window
    // exactly. Callers use the result at once; the warning is there to name the action when a
    // lookup comes back null.
    auto *found = window()->findChild<QAction *>(QLatin1String(name));
    if (!found)
        qWarning("no action %s", name);
    return found;
}

// Takes a snapshot that is compared with a later one. The braces fill PlanMarks by position, so
// the order here must follow the order of its fields. The title's mark is read from
// isWindowModified() and not from the title's text, whose form differs between platforms.
PlanMarks tst_NoChangeSteps::marks()
{
    QAction *undo = action("m_editUndoAction");
    return { undo->text(), undo->isEnabled(), plan()->needsSaving(), window()->isWindowModified() };
}

void tst_NoChangeSteps::save()
{
    // Goes through the same action as the user's File > Save. Callers look at the marks or the
    // file right afterwards, so pending events are handled here first.
    action("m_fileSaveAction")->trigger();
    QCoreApplication::processEvents();
}

void tst_NoChangeSteps::showGuestsPane()
{
    MNLeftTab *left = window()->getLeftPane();
    // The pane is shown explicitly, since making a page current does not bring back a hidden tab
    // widget.
    left->show();
    left->setCurrentPage(left->getGuestsPane());
    QCoreApplication::processEvents();
}

// Selects guests in the Guests list and makes that list the active view, which sets the stage for
// the Edit menu actions triggered next. The pane has to be current before that, hence the call at
// the start.
void tst_NoChangeSteps::selectGuests(const QList<MNGuest *> &guests)
{
    showGuestsPane();
    MNGuestsListView *list = window()->getLeftPane()->getGuestsView();
    list->selectObjects(guests, {}, {}, true);
    window()->setActiveView(list);
}

void tst_NoChangeSteps::showGroupsPane()
{
    MNLeftTab *left = window()->getLeftPane();
    left->show();
    left->setCurrentPage(left->getGroupsPane());
    QCoreApplication::processEvents();
}

void tst_NoChangeSteps::showSchematic()
{
    MNTopTab *top = window()->getTopPane();
    top->setCurrentPage(top->getSchematicPane());
    QCoreApplication::processEvents();
}

void tst_NoChangeSteps::showFloorPlan()
{
    MNTopTab *top = window()->getTopPane();
    top->setCurrentPage(top->getFloorPlanPane());
    QCoreApplication::processEvents();
}

// Brings up the Table Plan pane and selects the table in its view. seatPoint() then looks for that
// table's item in this view's scene, so the selection has to come first and its events must have
// been handled.
void tst_NoChangeSteps::showTablePlan(MNTable *shown)
{
    MNTopTab *top = window()->getTopPane();
    top->setCurrentPage(top->getKorvelPane());
    QCoreApplication::processEvents();
    MNKorvelGraphicsView *view = top->getKorvelView();
    view->selectObjects({}, {}, { shown }, true);
    QCoreApplication::processEvents();
}

// Returns null unless the proximity task is already chosen. prepare() chooses it by the command's
// prefix, so a new row that uses the grid must begin with one of the prefixes listed there.
MNAffinityView *tst_NoChangeSteps::showProximityGrid()
{
    // Chosen before the plan is saved: another task is a change of its own.
    if (!action("m_setProximityTaskAction")->isChecked())
        return nullptr;
    MNBottomTab *bottom = window()->getBottomPane();
    bottom->setCurrentPage(bottom->getAffinityPane());
    QCoreApplication::processEvents();
    return bottom->getAffinityView();
}

// Looks for the tab by its visible text in the left, top and bottom tab widgets in turn, and makes
// the first match current. Returns null when no tab bears that text.
QWidget *tst_NoChangeSteps::showPaneWithControl(const QString &tab, const QString &control)
{
    // The casts give the list one element type; the three panes are of different classes, and the
    // braces could not be deduced otherwise.
    for (QTabWidget *tabs : { static_cast<QTabWidget *>(window()->getLeftPane()),
                              static_cast<QTabWidget *>(window()->getTopPane()),
                              static_cast<QTabWidget *>(window()->getBottomPane()) }) {
        for (int i = 0; i < tabs->count(); ++i) {
            // tabText() returns a copy, so removing the ampersand changes the compared text and
            // not the tab.
            if (tabs->tabText(i).remove(QLatin1Char('&')) != tab)
                continue;
            QWidget *page = tabs->widget(i);
            tabs->show();
            tabs->setCurrentWidget(page);
            QCoreApplication::processEvents();
            auto *found = page->findChild<QWidget *>(control);
            // A control may lie in a part of the bar that is folded away. The reveal buttons on
            // the page that can be seen are then clicked, as a user would do to get at it.
            if (found && !found->isVisible()) {
                for (auto *reveal : page->findChildren<QAbstractButton *>(
                             QStringLiteral("m_revealButton"))) {
                    if (reveal->isVisible())
                        QTest::mouseClick(reveal, Qt::LeftButton);
                }
                QCoreApplication::processEvents();
            }
            // The page is returned even if the control was not found on it. Callers look the
            // control up again and check the result themselves.
            return page;
        }
    }
    return nullptr;
}

void tst_NoChangeSteps::doubleClickRow(QTreeWidget *tree, QTreeWidgetItem *row, int column)
{
    QVERIFY(row);
    tree->scrollToItem(row, QAbstractItemView::EnsureVisible);
    tree->scrollToItem(row);
    // A spanned row is wider than the view: near its start, inside the view.
    const QRect cell = tree->visualRect(tree->indexFromItem(row, column));
    // Takes the cell's middle or 40 pixels from its left edge, whichever is further left. A cell
    // at x 100 and 60 wide is hit at its middle, 129, since 140 lies beyond it; a spanned row
    // starting at 0 and 1000 wide is hit at 40 and not at 499.
    const QPoint at(qMin(cell.center().x(), cell.left() + 40), cell.center().y());
    // A user's double-click begins with a plain click that makes the row current, so the single
    // click is sent first and the double-click falls on a row already chosen.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
}

// The menu runs its own event loop while the key press is still being handled, so nothing after
// keyClick() could reach it. A timer started beforehand fires inside that loop, finds the open
// popup and picks the entry.
void tst_NoChangeSteps::chooseFromListMenu(QTreeWidget *tree, const QString &entry)
{
    bool chosen = false;
    auto *timer = new QTimer(this);
    auto polls = std::make_shared<int>(0);
    // "chosen" is captured by reference, which relies on the menu being opened and closed within
    // the keyClick() call below. The poll count sits in a shared pointer because the lambda keeps
    // its captures by value and could not count in a plain copy.
    connect(timer, &QTimer::timeout, this, [&chosen, timer, polls, entry] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // Waits up to 250 polls at 20 ms, about five seconds, for the menu to appear. After that
        // the timer stops and "chosen" stays false.
        if (!menu && ++*polls < 250)
            return;
        timer->stop();
        timer->deleteLater();
        if (!menu)
            return;
        for (QAction *item : menu->actions()) {
            // A disabled entry does not count as found, since the user could not choose it either.
            if (item->text().remove(QLatin1Char('&')) == entry && item->isEnabled()) {
                chosen = true;
                // The menu is closed before the entry is triggered, so the command runs with no
                // popup open above the window.
                menu->close();
                item->trigger();
                return;
            }
        }
        // With no matching entry the menu must still be closed, or its loop would hold the test.
        menu->close();
    });
    timer->start(20);
    QTest::keyClick(tree, Qt::Key_Menu);
    QVERIFY2(chosen, qPrintable(QStringLiteral("no menu entry ") + entry));
}

// Gives the middle of a seat in the view's viewport coordinates. If the scene, the table's item or
// the seat is missing it returns (-1, -1), and callers test for x below zero.
QPoint tst_NoChangeSteps::seatPoint(QGraphicsView *view, MNTable *at, int seat)
{
    auto *scene = qobject_cast<MNGraphicsScene *>(view->scene());
    MNTableGraphicsItem *item = scene ? scene->findTableItem(at) : nullptr;
    MNSeatGraphicsItem *seatItem = item ? item->seatItem(seat) : nullptr;
    if (!seatItem)
        return QPoint(-1, -1);
    // Scrolling changes how scene points map to the viewport, so the seat is brought into view
    // before its position is worked out.
    view->ensureVisible(seatItem);
    return view->mapFromScene(seatItem->sceneBoundingRect().center());
}

// Runs before the baseline is saved. The tests steer it by prefix: commandThroughEachPath() passes
// its command, barChoiceShownAgain() passes a tab's name. The prefixes are case-sensitive, and a
// name that matches none needs no preparation.
void tst_NoChangeSteps::prepare(const QString &command)
{
    if (command.startsWith(QLatin1String("in-place edit"))) {
        // The bar's mode list: the list edits in place.
        showGuestsPane();
        auto *mode = window()->getLeftPane()->getGuestsPane()->findChild<QComboBox *>(
                QStringLiteral("m_modeCombo"));
        QVERIFY(mode);
        // setCurrentIndex() does not emit activated(), the signal a user's choice sends. It is
        // emitted by hand, here and wherever a test sets a combo box directly, so that code
        // listening for the user's choice runs.
        mode->setCurrentIndex(1);
        emit mode->activated(1);
    }
    // The lower-case prefixes are commands, while "Proximity" with a capital is the tab's name
    // from the bar test. "proximity, Edit menu" is left out on purpose of the match: it works from
    // the Guests list and needs no grid.
    if (command.startsWith(QLatin1String("proximity, grid"))
        || command.startsWith(QLatin1String("proximity, Bulk"))
        || command.startsWith(QLatin1String("name order, proximity grid"))
        || command.startsWith(QLatin1String("Proximity")))
        action("m_setProximityTaskAction")->trigger();
    if (command.startsWith(QLatin1String("window widened"))) {
        // Wide enough for every column of the list: the last one stretches.
        // A fixed column last, as a user dragged it there.
        window()->resize(7200, 900);
        showGuestsPane();
        QHeaderView *header = window()->getLeftPane()->getGuestsView()->header();
        // Finds the first column, by logical number, that is not hidden. moveSection() takes
        // visual positions, hence the conversion; the column ends up as the last one, which is the
        // one that stretches.
        int fixed = 0;
        while (header->isSectionHidden(fixed))
            ++fixed;
        header->moveSection(header->visualIndex(fixed), header->count() - 1);
        QCoreApplication::processEvents();
    }
    if (command.startsWith(QLatin1String("Report"))) {
        // The detailed report, whose bar offers the display, by and show lists.
        QWidget *page = showPaneWithControl(QStringLiteral("Report"),
                                            QStringLiteral("m_reportTypeCombo"));
        QVERIFY(page);
        auto *type = page->findChild<QComboBox *>(QStringLiteral("m_reportTypeCombo"));
        // The entry is looked up by its text and not by a fixed position. findText() gives -1 if
        // it is missing, and the check below stops the row there.
        const int detailed = type->findText(QStringLiteral("Detailed (guests)"));
        QVERIFY(detailed >= 0);
        type->setCurrentIndex(detailed);
        emit type->activated(detailed);
    }
    QCoreApplication::processEvents();
}

// Carries out one named command the way a user would. Exact names pick a single path; where
// several rows share a branch it is picked by prefix, and the end of the name or a word in it
// picks the variant. The names in commandThroughEachPath_data() and the texts tested here must
// therefore be changed together.
void tst_NoChangeSteps::run(const QString &command)
{
    MNGuest *ann = guest(QStringLiteral("Ann Smith"));
    MNGuest *bob = guest(QStringLiteral("Bob Smith"));
    MNGuest *carl = guest(QStringLiteral("Carl Jones"));
    MNTable *top = table(QStringLiteral("Top"));
    // The sample plan must hold these three guests and this table. A missing one ends run() here,
    // before a null pointer is used further down.
    QVERIFY(ann && bob && carl && top);

    // -- Guest Properties --
    const auto guestDialog = [this](std::function<void(MNGuestDlgImpl *)> edit) {
        // One handler serves guests and groups, because both open the same dialog class. Without
        // an edit function it just presses OK, which is the "OK'd as it opened" case; with one,
        // the edit is made first.
        onDialog<MNGuestDlgImpl>([edit](MNGuestDlgImpl *dialog) {
            if (edit)
                edit(dialog);
            pressOk(dialog);
        });
    };
    const auto changeGift = [](MNGuestDlgImpl *dialog) {
        // The size check makes sure the amount is the one number box on the guest's page, so
        // first() cannot hit another field. The stored amount is 60, so 61 is a real change.
        const QList<QDoubleSpinBox *> amounts =
                dialog->guestWidget()->findChildren<QDoubleSpinBox *>();
        QCOMPARE(amounts.size(), 1);
        amounts.first()->setValue(61.0);
    };
    if (command == QLatin1String("guest properties, Edit menu")) {
        // The selection comes first because the Edit menu acts on what is selected, and the
        // dialog's handler before the trigger because the trigger does not return until the dialog
        // is closed.
        selectGuests({ ann });
        guestDialog(nullptr);
        action("m_editPropertiesAction")->trigger();
    } else if (command == QLatin1String("guest properties, double-click in Guests")) {
        showGuestsPane();
        MNGuestsListView *list = window()->getLeftPane()->getGuestsView();
        guestDialog(nullptr);
        // The picture opens no editor of its own.
        doubleClickRow(list, list->findGuestItem(ann), MNGuestsListView::PictureColumn);
    } else if (command == QLatin1String("guest properties, double-click in Schematic")) {
        showSchematic();
        MNSchematicListView *list = window()->getTopPane()->getSchematicView();
        guestDialog(nullptr);
        // Seat 0 of the table "Top" is Ann's, as the rows that drop her onto her own seat also
        // assume, so this row opens a guest's properties and not an empty seat.
        doubleClickRow(list, list->findSeatItem(top, 0));
    } else if (command == QLatin1String("guest properties, amount changed")) {
        selectGuests({ ann });
        guestDialog(changeGift);
        action("m_editPropertiesAction")->trigger();

        // -- Group Properties --
    } else if (command == QLatin1String("group properties, Edit menu")) {
        showGroupsPane();
        MNGroupsListView *list = window()->getLeftPane()->getGroupsView();
        // Whatever was selected before is cleared, so that the dialog opens for the Smith group
        // alone.
        list->clearSelection();
        list->findGroupItem(group(QStringLiteral("Smith")))->setSelected(true);
        window()->setActiveView(list);
        guestDialog(nullptr);
        action("m_editPropertiesAction")->trigger();
    } else if (command == QLatin1String("group properties, double-click")) {
        showGroupsPane();
        MNGroupsListView *list = window()->getLeftPane()->getGroupsView();
        guestDialog(nullptr);
        doubleClickRow(list, list->findGroupItem(group(QStringLiteral("Smith"))));
    } else if (command == QLatin1String("group properties, notes changed")) {
        showGroupsPane();
        MNGroupsListView *list = window()->getLeftPane()->getGroupsView();
        guestDialog([](MNGuestDlgImpl *dialog) {
            // Found by object name, because the dialog serves guests as well as groups and may
            // hold more than one text box.
            auto *notes = dialog->findChild<QTextEdit *>(QStringLiteral("m_groupNotesEdit"));
            QVERIFY(notes);
            notes->setPlainText(QStringLiteral("Arrive early"));
        });
        doubleClickRow(list, list->findGroupItem(group(QStringLiteral("Smith"))));

        // -- Table Properties --
    } else if (command.startsWith(QLatin1String("table properties"))) {
        showSchematic();
        MNSchematicListView *list = window()->getTopPane()->getSchematicView();
        // The one row that ends in "renamed" changes the name in the dialog; the others just press
        // OK. The handler is installed once, ahead of the three ways to open the dialog.
        const bool renamed = command.endsWith(QLatin1String("renamed"));
        onDialog<MNTableDlgImpl>([renamed](MNTableDlgImpl *dialog) {
            if (renamed)
                dialog->findChild<QLineEdit *>(QStringLiteral("m_nameLineEdit"))
                        ->setText(QStringLiteral("Head"));
            pressOk(dialog);
        });
        // For the menu path the row is chosen with a real mouse click instead of a call to the
        // list, so the selection and the active view come about as they do for the user.
        if (command == QLatin1String("table properties, Edit menu")
            || command == QLatin1String("table properties, renamed")) {
            QTreeWidgetItem *row = list->findTableItem(top);
            list->scrollToItem(row);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(row).center());
            action("m_editPropertiesAction")->trigger();
        } else if (command == QLatin1String("table properties, double-click in Schematic")) {
            doubleClickRow(list, list->findTableItem(top));
        } else {
            // What is left is the floor plan row. The table's item is found through the scene,
            // scrolled into view and double-clicked in its middle; the position is mapped after
            // the scrolling, since that moves it.
            showFloorPlan();
            QGraphicsView *view = window()->getTopPane()->getFloorPlanView();
            auto *scene = qobject_cast<MNGraphicsScene *>(view->scene());
            MNTableGraphicsItem *item = scene->findTableItem(top);
            QVERIFY(item);
            view->ensureVisible(item);
            const QPoint at = view->mapFromScene(item->sceneBoundingRect().center());
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        }

        // -- Shape and text Properties --
    } else if (command.startsWith(QLatin1String("shape properties"))
               || command.startsWith(QLatin1String("text properties"))
               || command.startsWith(QLatin1String("image properties"))) {
        // Shapes, texts and images share this branch, because each is an object on the floor plan
        // that is opened in the same two ways. The first object of its kind is used, so the sample
        // plan must hold at least one of each.
        showFloorPlan();
        MNGraphicalObject *object = nullptr;
        if (command.startsWith(QLatin1String("shape")))
            object = plan()->shapes().first();
        else if (command.startsWith(QLatin1String("text")))
            object = plan()->texts().first();
        else
            object = plan()->floorPlanImages().first();
        QGraphicsView *view = window()->getTopPane()->getFloorPlanView();
        auto *scene = qobject_cast<MNGraphicsScene *>(view->scene());
        MNGraphicsItem *item = scene->findObjectItem(object);
        QVERIFY(item);
        view->ensureVisible(item);
        const QPoint at = view->mapFromScene(item->sceneBoundingRect().center());
        if (command.endsWith(QLatin1String("double-click"))) {
            // The handler asks for a plain QDialog, so one line fits the dialogs of the three
            // kinds of object.
            onDialog<QDialog>([](QDialog *dialog) { pressOk(dialog); });
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        } else {
            // The single click selects the object for the Edit menu. The handler is installed
            // after it, so it waits for the dialog of the menu command.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
            onDialog<QDialog>([](QDialog *dialog) { pressOk(dialog); });
            action("m_editPropertiesAction")->trigger();
        }

        // -- Proximity --
    } else if (command == QLatin1String("proximity, Edit menu")) {
        // This row is expected to change nothing, so it depends on Ann and Bob already having this
        // level in the sample plan. The next branch sets another level for the same pair as its
        // control.
        selectGuests({ ann, bob });
        action("m_editSetAffinityLovesAction")->trigger();
    } else if (command == QLatin1String("proximity, Edit menu, another level")) {
        selectGuests({ ann, bob });
        action("m_editSetAffinityLikesAction")->trigger();
    } else if (command.startsWith(QLatin1String("proximity, grid's cell list"))) {
        MNAffinityView *grid = showProximityGrid();
        QVERIFY(grid);
        const bool another = command.endsWith(QLatin1String("another level"));
        // Rows and columns list the same guests.
        const int annRow = int(grid->guests().indexOf(ann));
        // indexOf() gives -1 for a guest the grid does not list, which the next line catches
        // before a cell is made from it.
        const int bobColumn = int(grid->guests().indexOf(bob));
        QVERIFY(annRow >= 0 && bobColumn >= 0);
        const QModelIndex cell = grid->model()->index(annRow, bobColumn);
        grid->setCurrentIndex(cell);
        // Opens the cell's editor, as a user does by going into the cell. The combo box sits in
        // the viewport while the cell is being edited, so it is looked for after the events were
        // handled.
        grid->edit(cell);
        QCoreApplication::processEvents();
        auto *list = grid->viewport()->findChild<QComboBox *>();
        QVERIFY(list);
        // The pair already has NextTo, so choosing it again must leave no trace, while NearTo is a
        // real change. The list's entries follow proximityToIndex(), not the level's own number,
        // so the level is converted before it is chosen.
        const int level = another ? MNGuest::NearTo : MNGuest::NextTo;
        const int entry = MNGuest::proximityToIndex(level);
        list->setCurrentIndex(entry);
        emit list->activated(entry);
        QCoreApplication::processEvents();
    } else if (command == QLatin1String("proximity, Bulk Edit")) {
        QVERIFY(showProximityGrid());
        // Seated next to each other, Ann and Bob are next to already: the
        // dialog offers no change.
        onDialog<MNBulkEditProximityDialogImpl>([](MNBulkEditProximityDialogImpl *dialog) {
            auto *scope = dialog->findChild<QComboBox *>(QStringLiteral("m_forCombo"));
            auto *with = dialog->findChild<QComboBox *>(QStringLiteral("m_withCombo"));
            auto *to = dialog->findChild<QComboBox *>(QStringLiteral("m_toCombo"));
            QVERIFY(scope && with && to);
            // The combo boxes are set first because OK's state depends on them. With these choices
            // there is nothing to change, so OK must be greyed out.
            scope->setCurrentIndex(2);
            with->setCurrentIndex(0);
            to->setCurrentIndex(to->findText(MNGuest::proximityName(MNGuest::NextTo)));
            auto *box = dialog->findChild<QDialogButtonBox *>();
            QVERIFY(!box->button(QDialogButtonBox::Ok)->isEnabled());
            // Return is tried as well as the button, since it is another way to accept a dialog.
            // If the dialog is still open afterwards it is rejected, or its modal loop would never
            // end.
            QTest::keyClick(dialog, Qt::Key_Return);
            if (dialog->isVisible())
                dialog->reject();
        });
        // The bar's hidden row holds the button: the reveal button shows it.
        auto *page = window()->getBottomPane()->findChild<MNAffinityViewFilterImpl *>();
        QVERIFY(page);
        auto *bulk = page->findChild<QPushButton *>(QStringLiteral("m_bulkEditButton"));
        QVERIFY(bulk);
        // A click on a hidden button would prove nothing about what a user can do, so the bar's
        // folded row is opened first when needed.
        if (!bulk->isVisible()) {
            auto *reveal = page->findChild<QAbstractButton *>(QStringLiteral("m_revealButton"));
            QVERIFY(reveal);
            QTest::mouseClick(reveal, Qt::LeftButton);
            QCoreApplication::processEvents();
        }
        QVERIFY(bulk->isVisible());
        QVERIFY(bulk);
        bulk->click();

        // -- Unassign --
    } else if (command == QLatin1String("unassign, Edit menu")) {
        selectGuests({ carl });
        // Carl has nothing to be unassigned from, so the action may well be greyed out. That
        // counts as leaving the plan alone, and the command is tried only when the window offers
        // it.
        QAction *unassign = action("m_editUnassignSeatAction");
        if (unassign->isEnabled())
            unassign->trigger();
    } else if (command == QLatin1String("unassign, list's context menu")) {
        selectGuests({ carl });
        MNGuestsListView *list = window()->getLeftPane()->getGuestsView();
        // The menu key has to reach the list, so it takes the focus first. The menu is asked for
        // only if the action is enabled, because chooseFromListMenu() fails on a greyed entry.
        list->setFocus();
        if (action("m_editUnassignSeatAction")->isEnabled())
            chooseFromListMenu(list, QStringLiteral("Unassign"));
    } else if (command == QLatin1String("unassign, a seated guest")) {
        // The control for the two rows above: Ann has a seat, so the action is triggered without
        // asking first and must show its step.
        selectGuests({ ann });
        action("m_editUnassignSeatAction")->trigger();

        // -- In-place edit of a custom value --
    } else if (command.startsWith(QLatin1String("in-place edit"))) {
        MNGuestsListView *list = window()->getLeftPane()->getGuestsView();
        // prepare() switched the list to editing in place. Without that no editor would open below
        // and the row would test nothing.
        QVERIFY(list->allowEdits());
        // Custom fields follow the fixed columns, counted from zero, so the offset 3 is the fourth
        // column after them. It must be the Gift amount; the check for the value 60 further down
        // would show a shifted column.
        const int giftColumn = MNGuestsListView::FixedColumnCount + 3;
        QVERIFY(!list->isColumnHidden(giftColumn));
        const QModelIndex cell = list->indexFromItem(list->findGuestItem(ann), giftColumn);
        list->scrollTo(cell);
        list->setFocus();
        // Making the cell current is enough to open its editor in this mode, and the number box is
        // then found in the viewport.
        list->setCurrentIndex(cell);
        QCoreApplication::processEvents();
        auto *amount = list->viewport()->findChild<QDoubleSpinBox *>();
        QVERIFY(amount);
        // The box holds the number 60.0 while the plan holds the text "60". Handing the number
        // back unchanged must not rewrite the stored text.
        QCOMPARE(amount->value(), 60.0);
        if (command.endsWith(QLatin1String("changed")))
            amount->setValue(61.0);
        // Return commits the editor in both rows, also when the value was left as shown. That is
        // the point of the unchanged row: a commit without a difference.
        QTest::keyClick(amount, Qt::Key_Return);

        // -- Chart titles --
    } else if (command.startsWith(QLatin1String("chart title"))
               || command.startsWith(QLatin1String("VDU chart title"))) {
        const bool vdu = command.startsWith(QLatin1String("VDU"));
        // The unchanged rows end in "OK as it was", so testing for "changed" at the end tells the
        // two kinds apart.
        const bool changed = command.endsWith(QLatin1String("changed"));
        MNTopTab *tabs = window()->getTopPane();
        // The casts are needed because the two panes have different classes and the conditional
        // expression needs one type.
        QWidget *page = vdu ? static_cast<QWidget *>(tabs->getVduChartPane())
                            : static_cast<QWidget *>(tabs->getTableChartPane());
        tabs->setCurrentPage(page);
        QCoreApplication::processEvents();
        // Written for a plain QDialog so that both title dialogs can share it. Each of them must
        // hold its text in a line edit named m_lineEdit.
        const auto edit = [changed](QDialog *dialog) {
            if (changed)
                dialog->findChild<QLineEdit *>(QStringLiteral("m_lineEdit"))
                        ->setText(QStringLiteral("Welcome"));
            pressOk(dialog);
        };
        if (vdu)
            onDialog<MNTitleFooterDlgImpl>(edit);
        else
            onDialog<MNHeaderFooterDlgImpl>(edit);
        // Looked up inside the chosen page and not in the whole window, because both chart panes
        // have a button of this name.
        auto *title = page->findChild<QPushButton *>(QStringLiteral("m_titleButton"));
        QVERIFY(title && title->isEnabled());
        title->click();

        // -- Room dimensions, colours and fonts (bar buttons) --
    } else if (command.startsWith(QLatin1String("room dimensions"))) {
        showFloorPlan();

        // The sample plan's room is 20 across, so 21 is a real change. The other row presses OK
        // with the box as it opened.
        const bool wider = command.endsWith(QLatin1String("wider"));
        onDialog<MNDimensionsDlgImpl>([wider](MNDimensionsDlgImpl *dialog) {
            if (wider)
                dialog->findChild<QDoubleSpinBox *>(QStringLiteral("m_xDoubleSpinBox"))
                        ->setValue(21.0);
            pressOk(dialog);
        });
        auto *size = window()->getTopPane()->getFloorPlanPane()->findChild<QPushButton *>(
                QStringLiteral("m_dimensionsButton"));
        QVERIFY(size && size->isEnabled());
        size->click();
    } else if (command.startsWith(QLatin1String("chart colours and fonts"))) {
        MNTopTab *tabs = window()->getTopPane();
        tabs->setCurrentPage(tabs->getTableChartPane());
        QCoreApplication::processEvents();
        // No edit is made here. The dialog is accepted as it opened, which must neither record a
        // step nor mark the plan.
        onDialog<MNColoursAndFontsDlgImpl>(
                [](MNColoursAndFontsDlgImpl *dialog) { pressOk(dialog); });
        auto *colours = tabs->getTableChartPane()->findChild<QPushButton *>(
                QStringLiteral("m_coloursAndFontsButton"));
        QVERIFY(colours && colours->isEnabled());
        colours->click();

        // -- A bar's name order chosen (again) --
    } else if (command.startsWith(QLatin1String("name order"))) {
        MNTopTab *tabs = window()->getTopPane();
        QWidget *page = nullptr;
        // The pane is read from the middle of the command's name. Anything that names neither the
        // Table Chart nor the Schematic ends in the last branch and needs the proximity grid.
        if (command.contains(QLatin1String("Table Chart"))) {
            page = tabs->getTableChartPane();
            tabs->setCurrentPage(page);
        } else if (command.contains(QLatin1String("Schematic"))) {
            page = tabs->getSchematicPane();
            tabs->setCurrentPage(page);
        } else {
            QVERIFY(showProximityGrid());
            page = window()->getBottomPane()->getAffinityPane();
        }
        QCoreApplication::processEvents();
        auto *order = page->findChild<QComboBox *>(QStringLiteral("m_nameOrderComboBox"));
        // More than one entry is required, or "another" would come back to the entry already
        // shown.
        QVERIFY(order && order->count() > 1);
        // The user picks the entry shown, or the next one.
        int entry = order->currentIndex();
        // The step wraps round at the end: with three entries and the last one, 2, shown, (2 + 1)
        // % 3 gives 0. The result differs from the shown entry as long as there are at least two.
        if (command.endsWith(QLatin1String("another")))
            entry = (entry + 1) % order->count();
        order->setCurrentIndex(entry);
        emit order->activated(entry);

        // -- Stationery: an item centred where it is --
    } else if (command.startsWith(QLatin1String("stationery"))) {
        MNTopTab *tabs = window()->getTopPane();
        tabs->setCurrentPage(tabs->getStationeryPane());
        QCoreApplication::processEvents();
        MNStationeryViewImpl *design = tabs->getStationeryView();
        const QList<MNStationeryDrawingItem *> items = plan()->stationeryDocument().items();
        // The sample design holds a single item. With more of them, first() would no longer be
        // sure to be the one that is centred across already.
        QCOMPARE(items.size(), 1);
        // The centre buttons act on the selected item, so it is selected before they are checked
        // for being enabled.
        design->designLabel()->selectItem(items.first());
        // The item already sits in the middle across, so m_hCentreButton changes nothing. It is
        // not centred down, so m_vCentreButton is the control that moves it.
        const bool across = command.contains(QLatin1String("across"));
        auto *centre = design->findChild<QPushButton *>(across ? QStringLiteral("m_hCentreButton")
                                                               : QStringLiteral("m_vCentreButton"));
        QVERIFY(centre && centre->isEnabled());
        centre->click();

        // -- Quick Add --
    } else if (command == QLatin1String("quick add, nothing typed")) {
        // Both ways to accept are tried with nothing typed: Return, and then OK if the dialog is
        // still open and lets it be pressed. The final reject makes sure the modal loop ends
        // whichever of them had an effect.
        onDialog<MNQuickInsertGuestsDlgImpl>([](MNQuickInsertGuestsDlgImpl *dialog) {
            QTest::keyClick(dialog, Qt::Key_Return);
            if (dialog->isVisible() && dialog->okButton()->isEnabled())
                dialog->okButton()->click();
            if (dialog->isVisible())
                dialog->reject();
        });
        action("m_insertQuickGuestsAction")->trigger();

        // -- Dropped on their own group, their own seat --
    } else if (command == QLatin1String("drop onto own group")
               || command == QLatin1String("drop onto another group")) {
        showGroupsPane();
        MNGroupsListView *list = window()->getLeftPane()->getGroupsView();
        // "own" is searched for in the whole name. It does not occur in "drop onto another group",
        // but a new name with a word such as "down" would match it.
        const bool own = command.contains(QLatin1String("own"));
        QTreeWidgetItem *row =
                list->findGroupItem(group(own ? QStringLiteral("Smith") : QStringLiteral("Jones")));
        QVERIFY(row);
        list->scrollToItem(row);
        // The drop point lies 20 pixels in from the viewport's left edge, which stays inside the
        // view even where the row is wider. The height comes from the row, measured after it was
        // scrolled into view.
        dropGuestsAt(plan(), { ann }, list->viewport(),
                     QPoint(20, list->visualItemRect(row).center().y()));
    } else if (command == QLatin1String("drop onto own seat, Schematic")
               || command == QLatin1String("drop onto another seat, Schematic")) {
        showSchematic();
        MNSchematicListView *list = window()->getTopPane()->getSchematicView();
        // Seat 0 is where Ann sits, so dropping her there changes nothing; seat 2 is a different
        // one and gives the control its step.
        const int seat = command.contains(QLatin1String("own")) ? 0 : 2;
        QTreeWidgetItem *row = list->findSeatItem(top, seat);
        QVERIFY(row);
        list->scrollToItem(row);
        dropGuestsAt(plan(), { ann }, list->viewport(), list->visualItemRect(row).center());
    } else if (command == QLatin1String("drop onto own seat, floor plan")) {
        showFloorPlan();
        QGraphicsView *view = window()->getTopPane()->getFloorPlanView();
        const QPoint at = seatPoint(view, top, 0);
        // seatPoint() answers with -1 when the seat has no item in this view. Stopping here keeps
        // the drop from landing at a place that means nothing.
        QVERIFY(at.x() >= 0);
        dropGuestsAt(plan(), { ann }, view->viewport(), at);
    } else if (command == QLatin1String("drop onto own seat, Table Plan")) {
        showTablePlan(top);
        QGraphicsView *view = window()->getTopPane()->getKorvelView();
        const QPoint at = seatPoint(view, top, 0);
        QVERIFY(at.x() >= 0);
        dropGuestsAt(plan(), { ann }, view->viewport(), at);

        // -- Multi-level sort --
    } else if (command.startsWith(QLatin1String("multi-level sort"))) {
        showGuestsPane();
        const bool another = command.endsWith(QLatin1String("another order"));
        onDialog<MNSortGuestsDlgImpl>([another](MNSortGuestsDlgImpl *dialog) {
            if (another) {
                // The first level sorted the other way round.
                const QList<QPair<int, int>> levels = dialog->sortLevels();
                QVERIFY(!levels.isEmpty());
                // The first level keeps its column and has its direction turned round: 1 - 0 gives
                // 1, and 1 - 1 gives 0. The sort is therefore sure to differ from the one the
                // dialog opened with.
                dialog->m_table->setLevelRow(0, levels.first().first, 1 - levels.first().second);
            }
            // The dialog may stay open after OK; it is then rejected so that the modal loop ends
            // and the row can go on.
            pressOk(dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
        QPushButton *sort = nullptr;
        // The button is told apart by its tooltip and has to be visible. The tooltip's text is
        // part of this test and must be changed here along with the button.
        for (auto *button :
             window()->getLeftPane()->getGuestsPane()->findChildren<QPushButton *>()) {
            if (button->toolTip() == QLatin1String("Multi-level sort.") && button->isVisible())
                sort = button;
        }
        QVERIFY(sort);
        sort->click();

        // -- Tasks --
    } else if (command == QLatin1String("the task already checked")) {
        QAction *task = action("m_assignSeatsTaskAction");
        // The row makes sense only if this task is the current one in the plan as opened.
        // Triggering a checked action still reports it as triggered, and that must not count as a
        // change.
        QVERIFY(task->isChecked());
        task->trigger();
    } else if (command == QLatin1String("another task")) {
        action("m_addTablesTaskAction")->trigger();

        // -- The window's size --
    } else if (command.startsWith(QLatin1String("window widened"))) {
        MNGuestsListView *list = window()->getLeftPane()->getGuestsView();
        QHeaderView *header = list->header();
        // logicalIndex() turns the last visual position into the column that stands there, which
        // prepare() made a visible one.
        const int last = header->logicalIndex(header->count() - 1);
        QVERIFY(!header->isSectionHidden(last));
        const int listWidth = list->width();
        const int lastWidth = header->sectionSize(last);
        // The state is taken just before the window grows and compared right after, apart from the
        // later check of the file's bytes. It separates the effect of the resize from that of the
        // drag that follows in the control row.
        const QByteArray written = window()->viewStateAsWritten();
        window()->resize(window()->width() + 300, window()->height());
        QCoreApplication::processEvents();
        // What Save would write stays as it was: the stretch is the window's.
        QCOMPARE(window()->viewStateAsWritten(), written);
        // Proves that the list and its last column really grew. Without this the unchanged state
        // above could just mean that nothing had happened.
        QVERIFY(list->width() > listWidth);
        QVERIFY(header->sectionSize(last) > lastWidth);
        if (command.endsWith(QLatin1String("at its header"))) {
            // The divider right of the first column dragged 40 pixels on.
            const int first = header->logicalIndex(0);
            // The divider lies where the first column ends. For a column at 0 and 120 wide the
            // edge is 120: the press falls on 119, the moves go to 139 and 159, and the 40 pixels
            // between press and release make the column 160 wide.
            const int edge = header->sectionViewportPosition(first) + header->sectionSize(first);
            const int before = header->sectionSize(first);
            const int y = header->height() / 2;
            // One pixel inside the edge is near enough to the divider for the header to start a
            // resize instead of treating the press as one on the column. The moves come in two
            // steps of 20 pixels, as a drag reports places on its way.
            QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge - 1, y));
            QTest::mouseMove(header->viewport(), QPoint(edge + 19, y));
            QTest::mouseMove(header->viewport(), QPoint(edge + 39, y));
            QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 39, y));
            QCOMPARE(header->sectionSize(first), before + 40);
        }
    } else {
        // A row whose name has no branch must fail. If it fell through, it would pass as a command
        // that changed nothing.
        QFAIL(qPrintable(QStringLiteral("no case ") + command));
    }
    // Effects that arrive through posted events must be in before the caller takes the marks.
    QCoreApplication::processEvents();
}

void tst_NoChangeSteps::commandThroughEachPath_data()
{
    QTest::addColumn<QString>("command");
    // Empty for no step; the step's label otherwise.
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("marked");

    // Each text is both the row's name in the report and the command that run() looks for. These
    // rows expect no step, no mark and the same bytes.
    const QStringList unchanged {
        QStringLiteral("guest properties, Edit menu"),
        QStringLiteral("guest properties, double-click in Guests"),
        QStringLiteral("guest properties, double-click in Schematic"),
        QStringLiteral("group properties, Edit menu"),
        QStringLiteral("group properties, double-click"),
        QStringLiteral("table properties, Edit menu"),
        QStringLiteral("table properties, double-click in Schematic"),
        QStringLiteral("table properties, double-click on the floor plan"),
        QStringLiteral("shape properties, Edit menu"),
        QStringLiteral("shape properties, double-click"),
        QStringLiteral("text properties, Edit menu"),
        QStringLiteral("text properties, double-click"),
        QStringLiteral("image properties, Edit menu"),
        QStringLiteral("image properties, double-click"),
        QStringLiteral("proximity, Edit menu"),
        QStringLiteral("proximity, grid's cell list"),
        QStringLiteral("proximity, Bulk Edit"),
        QStringLiteral("unassign, Edit menu"),
        QStringLiteral("unassign, list's context menu"),
        QStringLiteral("in-place edit, amount left as shown"),
        QStringLiteral("quick add, nothing typed"),
        QStringLiteral("chart title, OK as it was"),
        QStringLiteral("VDU chart title, OK as it was"),
        QStringLiteral("room dimensions, OK as they were"),
        QStringLiteral("chart colours and fonts, OK as they were"),
        QStringLiteral("stationery, centred across where it is"),
        QStringLiteral("drop onto own group"),
        QStringLiteral("drop onto own seat, Schematic"),
        QStringLiteral("drop onto own seat, floor plan"),
        QStringLiteral("drop onto own seat, Table Plan"),
        QStringLiteral("multi-level sort"),
        QStringLiteral("the task already checked"),
        QStringLiteral("name order, Table Chart, the one shown"),
        QStringLiteral("name order, Schematic, the one shown"),
        QStringLiteral("name order, proximity grid, the one shown"),
        QStringLiteral("window widened, Guests list's last column stretched"),
    };
    // The empty step and the false mark are the same for the whole list, so a new command that
    // must change nothing needs just its name above and a branch in run().
    for (const QString &command : unchanged)
        QTest::newRow(qPrintable(command)) << command << QString() << false;

    // Controls: a real change shows its step, the mark and the new bytes.
    QTest::newRow("control: guest's amount changed")
            << QStringLiteral("guest properties, amount changed") << QStringLiteral("Edit guest")
            << true;
    // The same amount is edited as in the dialog, but the label differs: in the list the step
    // names the field, while the dialog's step speaks of the guest.
    QTest::newRow("control: amount changed in place")
            << QStringLiteral("in-place edit, amount changed")
            << QStringLiteral("Edit custom field Gift") << true;
    QTest::newRow("control: chart title changed") << QStringLiteral("chart title changed")
                                                  << QStringLiteral("Change chart title") << true;
    QTest::newRow("control: VDU chart title changed")
            << QStringLiteral("VDU chart title changed") << QStringLiteral("Change VDU chart title")
            << true;
    // The counterpart of "centred across where it is": same item and same kind of button, but here
    // the item does move.
    QTest::newRow("control: a stationery item centred down")
            << QStringLiteral("stationery, centred down")
            << QStringLiteral("Vertically centre stationery item") << true;
    QTest::newRow("control: a wider room") << QStringLiteral("room dimensions, wider")
                                           << QStringLiteral("Change dimensions") << true;
    QTest::newRow("control: group's notes changed")
            << QStringLiteral("group properties, notes changed") << QStringLiteral("Edit group")
            << true;
    QTest::newRow("control: table renamed")
            << QStringLiteral("table properties, renamed") << QStringLiteral("Edit table") << true;
    QTest::newRow("control: another level from the menu")
            << QStringLiteral("proximity, Edit menu, another level")
            << QStringLiteral("Edit proximity") << true;
    // The grid and the menu lead to the same label, so the user sees one kind of step whichever
    // way the level was set.
    QTest::newRow("control: another level from the grid")
            << QStringLiteral("proximity, grid's cell list, another level")
            << QStringLiteral("Edit proximity") << true;
    QTest::newRow("control: unassign a seated guest")
            << QStringLiteral("unassign, a seated guest") << QStringLiteral("Unassign") << true;
    QTest::newRow("control: drop onto another group")
            << QStringLiteral("drop onto another group") << QStringLiteral("Drag guest to group(s)")
            << true;
    QTest::newRow("control: drop onto another seat")
            << QStringLiteral("drop onto another seat, Schematic")
            << QStringLiteral("Drag guest(s)") << true;
    // Kept with the plan's view: saved, yet no step.
    QTest::newRow("control: multi-level sort with another level")
            << QStringLiteral("multi-level sort, another order") << QString() << true;
    QTest::newRow("control: another name order in the Table Chart")
            << QStringLiteral("name order, Table Chart, another") << QString() << true;
    QTest::newRow("control: another name order in the Schematic")
            << QStringLiteral("name order, Schematic, another") << QString() << true;
    QTest::newRow("control: another name order in the proximity grid")
            << QStringLiteral("name order, proximity grid, another") << QString() << true;
    // The task is saved with the plan, yet it is no step.
    QTest::newRow("control: another task") << QStringLiteral("another task") << QString() << true;
    // Shares its start with the unchanged row of the widened window. The stretched column is not
    // to be saved, the dragged one is, and this row tells them apart.
    QTest::newRow("control: a Guests column widened at its header")
            << QStringLiteral("window widened, a Guests column widened at its header") << QString()
            << true;
}

void tst_NoChangeSteps::commandThroughEachPath()
{
    QFETCH(QString, command);
    QFETCH(QString, step);
    QFETCH(bool, marked);

    // The plan as opened holds its values in the forms the dialogs show
    // otherwise.
    MNGuest *ann = guest(QStringLiteral("Ann Smith"));
    // Looked up again here although run() does the same, because the pointer is needed after the
    // command to check the stored amount.
    QVERIFY(ann);
    // The field is taken by its id and its type is checked, so the comparison with "60" below is
    // sure to look at the currency amount.
    const MNCustomGuestField *gift = plan()->customFieldById(3);
    QVERIFY(gift && gift->type() == MNGuestProperty::Currency);
    QCOMPARE(ann->customValue(*gift).toString(), QStringLiteral("60"));
    QCOMPARE(table(QStringLiteral("Top"))->sizeAcross(plan()->chairSize()), 1.40314);

    // The order is fixed: prepare, save, read the bytes, take the marks. What prepare() changed is
    // in the saved file by then and cannot be blamed on the command.
    prepare(command);
    save();
    const QByteArray before = savedPlanBytes(m_path);
    QVERIFY(!before.isEmpty());
    const PlanMarks start = marks();
    // A step left by the preparation would hide whether the command added one, so the history has
    // to be empty at the start.
    QVERIFY(!start.undoEnabled);
    QVERIFY(!start.needsSaving);
    QVERIFY(!start.titleMarked);
    m_shell->messages().clear();

    run(command);
    // A failed check inside run() or a dialog's handler returns from that function alone. Without
    // this test the row would go on and report follow-up failures that hide the first one.
    if (QTest::currentTestFailed())
        return;
    // Rows that install no handler are let through. For the others, a dialog that did not open
    // means that the command was not carried out, however unchanged the plan looks.
    if (m_dialogsExpected)
        QVERIFY2(m_dialogSeen, "the command opened no dialog");

    const PlanMarks end = marks();
    // Two kinds of row have an empty step: those that change nothing, and those whose change is
    // saved with the plan's view but cannot be undone. The mark, compared below, keeps them apart.
    if (step.isEmpty()) {
        QCOMPARE(end.undoText, start.undoText);
        QVERIFY(!end.undoEnabled);
    } else {
        QCOMPARE(end.undoText, QStringLiteral("&Undo ") + step);
        QVERIFY(end.undoEnabled);
    }
    QCOMPARE(end.needsSaving, marked);
    QCOMPARE(end.titleMarked, marked);
    // Saving is done only when the plan asks for it, as a user would. Without a mark the file is
    // read as it lies on disk, which shows that the command did not write to it.
    if (end.needsSaving)
        save();
    const QByteArray after = savedPlanBytes(m_path);
    if (marked)
        QVERIFY(after != before);
    else
        QCOMPARE(after, before);
    // The design asks to be saved on closing only when it changed.
    if (command.startsWith(QLatin1String("stationery")))
        QCOMPARE(window()->getTopPane()->getStationeryView()->isModified(), marked);
    // Looking changes nothing: the amount keeps the form it was stored in.
    if (!marked)
        QCOMPARE(ann->customValue(*gift).toString(), QStringLiteral("60"));
}

void tst_NoChangeSteps::barChoiceShownAgain_data()
{
    QTest::addColumn<QString>("pane");
    QTest::addColumn<QString>("control");
    // "again": the entry, number or colour shown picked again, a number
    // typed key by key, a slider dragged away and back, a colour chooser
    // cancelled; "another": the next entry, a step up, another colour.
    QTest::addColumn<QString>("choice");
    QTest::addColumn<bool>("marked");

    // Each entry gives a tab's text and the object names of controls on that page. The names are
    // used as they stand by findChild(), so a renamed control has to be renamed here too.
    const QList<QPair<QString, QStringList>> shownAgain {
        { QStringLiteral("Floor Plan"),
          { QStringLiteral("m_seatDisplayCombo"), QStringLiteral("m_nameOrderComboBox"),
            QStringLiteral("m_placesComboBox"), QStringLiteral("m_tableDisplayCombo") } },
        { QStringLiteral("Table Plan"),
          { QStringLiteral("m_directionCombo"), QStringLiteral("m_seatDisplayCombo"),
            QStringLiteral("m_nameOrderComboBox"), QStringLiteral("m_placesComboBox") } },
        { QStringLiteral("VDU Chart"),
          { QStringLiteral("m_colsSpinBox"), QStringLiteral("m_widthSpinBox"),
            QStringLiteral("m_speedSlider"), QStringLiteral("m_textColourButton"), QStringLiteral("m_backgroundColourButton"),
            QStringLiteral("m_contrastColourButton") } },
        { QStringLiteral("Stationery"),
          { QStringLiteral("m_perComboBox"), QStringLiteral("m_filterComboBox"),
            QStringLiteral("m_sortByComboBox"), QStringLiteral("m_foldComboBox"),
            QStringLiteral("m_thicknessSpinBox"), QStringLiteral("m_borderColourButton"),
            QStringLiteral("m_backgroundColourButton") } },
        { QStringLiteral("Report"),
          { QStringLiteral("m_reportTypeCombo"), QStringLiteral("m_displayCombo"),
            QStringLiteral("m_byCombo"), QStringLiteral("m_showCombo") } },
        { QStringLiteral("Dashboard"), { QStringLiteral("m_numColsSpinBox") } },
        { QStringLiteral("Proximity"), { QStringLiteral("m_showByCombo") } },
    };
    for (const auto &bar : shownAgain) {
        for (const QString &control : bar.second) {
            // Some controls have the same name on several panes, m_nameOrderComboBox for one, so
            // the pane is part of the row's name to keep the names distinct.
            const QString name = bar.first + QStringLiteral(", ") + control;
            QTest::newRow(qPrintable(name)) << bar.first << control << QStringLiteral("again")
                                            << false;
        }
    }

    // Controls: another choice is saved with the plan's view and marks it.
    const QList<QPair<QString, QString>> another {
        { QStringLiteral("Floor Plan"), QStringLiteral("m_seatDisplayCombo") },
        { QStringLiteral("Table Plan"), QStringLiteral("m_placesComboBox") },
        { QStringLiteral("VDU Chart"), QStringLiteral("m_widthSpinBox") },
        { QStringLiteral("VDU Chart"), QStringLiteral("m_speedSlider") },
        { QStringLiteral("VDU Chart"), QStringLiteral("m_textColourButton") },
        { QStringLiteral("Stationery"), QStringLiteral("m_foldComboBox") },
        { QStringLiteral("Stationery"), QStringLiteral("m_borderColourButton") },
        { QStringLiteral("Report"), QStringLiteral("m_byCombo") },
        { QStringLiteral("Dashboard"), QStringLiteral("m_numColsSpinBox") },
        { QStringLiteral("Proximity"), QStringLiteral("m_showByCombo") },
    };
    for (const auto &row : another) {
        const QString name = QStringLiteral("control: ") + row.first + QStringLiteral(", ")
                + row.second + QStringLiteral(", another");
        QTest::newRow(qPrintable(name)) << row.first << row.second << QStringLiteral("another")
                                        << true;
    }
    // Another number typed, and the window closed with the focus still in
    // the box: the plan asks to be saved.
    for (const auto &row : another) {
        // Typing applies to number boxes alone, so these rows are drawn from the list above by the
        // end of the control's name. As it stands that gives two: the VDU Chart's width and the
        // Dashboard's number of columns.
        if (!row.second.endsWith(QLatin1String("SpinBox")))
            continue;
        const QString name = QStringLiteral("control: ") + row.first + QStringLiteral(", ")
                + row.second + QStringLiteral(", typed and the window closed");
        QTest::newRow(qPrintable(name)) << row.first << row.second << QStringLiteral("closed")
                                        << true;
    }
}

void tst_NoChangeSteps::barChoiceShownAgain()
{
    QFETCH(QString, pane);
    QFETCH(QString, control);
    QFETCH(QString, choice);
    QFETCH(bool, marked);
    const bool again = choice == QLatin1String("again");

    // The pane's name is passed as the command. It has an effect for "Report", which switches to
    // the detailed report, and for "Proximity", which chooses the task.
    prepare(pane);
    // The pane is brought up before the save, so what showing it may do to the saved view belongs
    // to the baseline and not to the choice under test.
    QWidget *page = showPaneWithControl(pane, control);
    QVERIFY(page);
    auto *widget = page->findChild<QWidget *>(control);
    QVERIFY(widget);
    save();
    const PlanMarks start = marks();
    QVERIFY(!start.needsSaving);
    QVERIFY(!start.titleMarked);
    QVERIFY(!start.undoEnabled);
    MNStationeryViewImpl *design = window()->getTopPane()->getStationeryView();
    QVERIFY(!design->isModified());
    // Qt would let a test set a hidden or disabled control. This check keeps the rows to what a
    // user can do.
    QVERIFY2(widget->isVisible() && widget->isEnabled(), "the user cannot reach the control");

    if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        const int shown = combo->currentIndex();
        // The choice is made through the open list with the keyboard and not with
        // setCurrentIndex(), so the box itself sends the signals of a user's choice, also when the
        // entry picked is the one shown.
        combo->showPopup();
        QCoreApplication::processEvents();
        // Down moves from the shown entry to the next. That entry must exist: were the last one
        // shown, the selection would stay and the comparison below would fail.
        if (!again)
            QTest::keyClick(combo->view(), Qt::Key_Down);
        QTest::keyClick(combo->view(), Qt::Key_Return);
        // Compares two truths: the index is the same exactly when the choice was "again". It
        // catches a key press that did not reach the list.
        QCOMPARE(combo->currentIndex() == shown, again);
    } else if (auto *spin = qobject_cast<QAbstractSpinBox *>(widget)) {
        spin->setFocus();
        if (again) {
            // The number shown typed again over itself, key by key.
            const QString typed = spin->property("cleanText").toString();
            // With the text selected the first key replaces it, so the box passes through other
            // numbers on the way: typing 12 over 12 goes by way of 1. None of these may leave a
            // mark once the old number stands there again.
            spin->findChild<QLineEdit *>()->selectAll();
            QTest::keyClicks(spin, typed);
            QTest::keyClick(spin, Qt::Key_Return);
            QCOMPARE(spin->property("cleanText").toString(), typed);
        } else if (choice == QLatin1String("closed")) {
            spin->findChild<QLineEdit *>()->selectAll();
            // One more than the shown value is typed, 6 for a 5, and Return is left out. The
            // number is still being edited when the window is asked to close.
            QTest::keyClicks(spin, QString::number(spin->property("value").toInt() + 1));
            QStringList asked;
            // The hook stands in for the message box and notes its text. It refers to the local
            // list, so it is taken out again right after the exit action, before the list goes out
            // of scope.
            setMessageBoxTestHook([&asked](const MNMessageBoxRequest &request) {
                asked << request.text;
                return 2; // Cancel: the window stays
            });
            action("m_fileExitAction")->trigger();
            setMessageBoxTestHook({});
            // Comparing the whole list checks that the question came once and that nothing else
            // was asked.
            QCOMPARE(asked, QStringList { QStringLiteral("Save changes to this plan?") });
            // The answer was Cancel, so the window must still be there; the marks are read from it
            // below.
            QVERIFY(window()->isVisible());
        } else {
            // One step up changes the number at once, without typing. This assumes the shown value
            // is not the highest allowed.
            QTest::keyClick(spin, Qt::Key_Up);
        }
    } else if (auto *slider = qobject_cast<QSlider *>(widget)) {
        // Dragged one way and, for "again", back where it began.
        const int begun = slider->value();
        // Moves one up, or one down if the slider already stands at its maximum, so the value
        // differs in either case. At a maximum of 10, a 10 goes to 9 and a 4 to 5.
        const int away = begun < slider->maximum() ? begun + 1 : begun - 1;
        // Marks the handle as held, so the value changes as it does during a drag, and the release
        // comes as a separate event. Code that waits for the end of the drag is covered as well as
        // code that follows each value.
        slider->setSliderDown(true);
        slider->setValue(away);
        if (again)
            slider->setValue(begun);
        slider->setSliderDown(false);
    } else if (auto *colour = qobject_cast<MNColourButton *>(widget)) {
        // Picks dark green unless the button shows it already, in which case it is dark red, so
        // the new colour is sure to differ from the present one.
        const QColor other = colour->colour() == QColor(Qt::darkGreen) ? QColor(Qt::darkRed)
                                                                         : QColor(Qt::darkGreen);
        onDialog<QColorDialog>([again, other](QColorDialog *dialog) {
            if (again) {
                // Cancelling the chooser stands for "again" here: the colour shown must be kept
                // and nothing recorded.
                dialog->reject();
            } else {
                dialog->setCurrentColor(other);
                dialog->accept();
            }
        });
        // The button is pressed with the space bar, which goes to the widget with the focus. The
        // key press returns once the chooser was closed by the handler.
        colour->setFocus();
        QTest::keyClick(colour, Qt::Key_Space);
        QVERIFY(m_dialogSeen);
        QCOMPARE(colour->colour() == other, !again);
    } else {
        // Reached by a control of a kind not handled above, so a new row with one fails instead of
        // passing untried.
        QFAIL("no way to choose with this control");
    }
    QCoreApplication::processEvents();

    const PlanMarks end = marks();
    QCOMPARE(end.needsSaving, marked);
    QCOMPARE(end.titleMarked, marked);
    // Bar choices are the plan's view, never an undo step; the stationery
    // bar's fold and border are the design's own, which the file keeps: one
    // step when they change.
    const bool designChanged = pane == QLatin1String("Stationery") && marked;
    // The Stationery rows that change something are the single case in this test with an undo
    // step; the step has one label for fold and border alike.
    if (designChanged) {
        QCOMPARE(end.undoText, QStringLiteral("&Undo Change stationery"));
        QVERIFY(end.undoEnabled);
    } else {
        QCOMPARE(end.undoText, start.undoText);
        QVERIFY(!end.undoEnabled);
    }
    // The design asks to be saved only for a change of the design itself.
    if (pane == QLatin1String("Stationery"))
        QCOMPARE(design->isModified(), marked);
}

void tst_NoChangeSteps::dimensionsInFeet_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<bool>("marked");
    // The file puts the table "Long" past the room's edge.
    QTest::addColumn<bool>("tableOutside");
    // In both feet rows the dialog is accepted without touching a box. What must hold is that the
    // round trip through feet does not count as a change.
    QTest::newRow("OK as shown") << QStringLiteral("Feet") << false << false;
    QTest::newRow("OK as shown, a table outside the room")
            << QStringLiteral("Feet") << false << true;
    QTest::newRow("control: metres chosen") << QStringLiteral("Metres") << true << false;
}

void tst_NoChangeSteps::dimensionsInFeet()
{
    QFETCH(QString, unit);
    QFETCH(bool, marked);
    QFETCH(bool, tableOutside);

    // A plan in feet whose sizes in metres do not come back from feet in
    // the last bit: 22.6 m shows as 74.15 ft, 0.47 m as 1.54 ft.
    QFile fixture(testDataPath(QStringLiteral("undo/stored_forms.mn")));
    // The plan is made from the shared sample by replacing values in its text, so the sample
    // itself stays as it is and no second file has to be kept in step with it.
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    QByteArray text = fixture.readAll();
    for (const auto &swap : { qMakePair(QByteArray("<room_x_size value=\"20\"/>"),
                                        QByteArray("<room_x_size value=\"22.6\"/>")),
                              qMakePair(QByteArray("<room_y_size value=\"20\"/>"),
                                        QByteArray("<room_y_size value=\"22.6\"/>")),
                              qMakePair(QByteArray("<chair_size value=\"0.5\"/>"),
                                        QByteArray("<chair_size value=\"0.47\"/>")),
                              qMakePair(QByteArray("<units value=\"0\"/>"),
                                        QByteArray("<units value=\"1\"/>")) }) {
        // Each text must be found before it is replaced. If the sample changed its form, replace()
        // would quietly do nothing and the test would run on the wrong sizes.
        QVERIFY(text.contains(swap.first));
        text.replace(swap.first, swap.second);
    }
    // A long stretch of the table's line is matched, because the X position alone could belong to
    // another object. It has to equal the file's text to the letter, escapes and spaces included.
    const QByteArray longAt("table=\"Long\" shape=\"1\" seats_across=\"2\" seats_down=\"1\" "
                            "auto_size=\"1\" assigned=\"-1%2C-1%2C-1%2C-1%2C-1%2C-1\" "
                            "X_metres=\"10\"");
    QVERIFY(text.contains(longAt));
    if (tableOutside)
        text.replace(longAt, QByteArray(longAt).replace("X_metres=\"10\"", "X_metres=\"30\""));
    const QString path = m_dir->filePath(QStringLiteral("in_feet.mn"));
    QFile written(path);
    QVERIFY(written.open(QIODevice::WriteOnly));
    written.write(text);
    // Closing writes out what is still buffered, so the window opens a complete file.
    written.close();
    QVERIFY(window()->openPlanFile(path, false, true));
    QCoreApplication::processEvents();
    // From here on the plan in use is the new file, so the path that init() set is brought up to
    // date.
    m_path = path;
    // The save gives a plan with nothing pending, so a mark seen later comes from the dialog.
    save();
    QVERIFY(!marks().needsSaving);

    // Both the sizes in metres and the table's position are taken before the dialog opens. They
    // are the figures that must be found again when nothing was edited.
    const MNDimensions held = plan()->dimensions(MNUnitMetres);
    const QPointF longBefore = table(QStringLiteral("Long"))->position();
    showFloorPlan();
    onDialog<MNDimensionsDlgImpl>([unit](MNDimensionsDlgImpl *dialog) {
        auto *across = dialog->findChild<QDoubleSpinBox *>(QStringLiteral("m_xDoubleSpinBox"));
        auto *units = dialog->findChild<QComboBox *>(QStringLiteral("m_unitsCombo"));
        QVERIFY(across && units);
        QCOMPARE(units->currentText(), QStringLiteral("Feet"));
        // Confirms that the box shows a rounded figure. At 0.3048 m to the foot, 74.15 ft is
        // 22.60092 m and not 22.6, so reading the box back would change the room.
        QCOMPARE(across->cleanText(), QStringLiteral("74.15"));
        const int chosen = units->findText(unit);
        // In the rows that keep feet the unit's box is not touched at all. Choosing it again would
        // be another action than pressing OK on the dialog as shown.
        if (chosen != units->currentIndex()) {
            units->setCurrentIndex(chosen);
            emit units->activated(chosen);
        }
        pressOk(dialog);
    });
    auto *size = window()->getTopPane()->getFloorPlanPane()->findChild<QPushButton *>(
            QStringLiteral("m_dimensionsButton"));
    QVERIFY(size && size->isEnabled());
    size->click();
    QCoreApplication::processEvents();
    // The checks below would hold in the unchanged rows even if the button had done nothing, so
    // the dialog has to be seen.
    QVERIFY(m_dialogSeen);

    const PlanMarks end = marks();
    QCOMPARE(end.needsSaving, marked);
    QCOMPARE(end.titleMarked, marked);
    // Changed dimensions are a step of the plan, so here the undo state and the mark go together.
    QCOMPARE(end.undoEnabled, marked);
    // A room left as it was moves no table, wherever the file put it.
    QCOMPARE(table(QStringLiteral("Long"))->position(), longBefore);
    // Sizes left as shown keep the stored metres to the last bit; in another
    // unit they are what the boxes showed.
    const MNDimensions metres = plan()->dimensions(MNUnitMetres);
    if (marked) {
        // After the switch to metres the boxes show the plain figures again, so these are the
        // values to expect. QCOMPARE allows for a tiny difference between doubles, which is close
        // enough for sizes that went through a box.
        QCOMPARE(metres.roomWidth, 22.6);
        QCOMPARE(metres.roomLength, 22.6);
        QCOMPARE(metres.chairSize, 0.47);
    } else {
        // Compared with == on purpose: QCOMPARE treats doubles that are nearly equal as equal and
        // would let a change in the last bit through.
        QVERIFY(metres.roomWidth == held.roomWidth);
        QVERIFY(metres.roomLength == held.roomLength);
        QVERIFY(metres.chairSize == held.chairSize);
    }
}

// Right after File > Open, the design the plan brought is the one there is
// nothing of to save: a command that leaves it as it was sets no flag.
void tst_NoChangeSteps::designAsOpenedIsNothingToSave()
{
    MNTopTab *tabs = window()->getTopPane();
    tabs->setCurrentPage(tabs->getStationeryPane());
    QCoreApplication::processEvents();
    MNStationeryViewImpl *design = tabs->getStationeryView();
    // Checked before anything is clicked and without a save first, unlike the other tests. A save
    // could clear a flag that opening the plan had set, and the test would miss it.
    QVERIFY(!design->isModified());
    const QList<MNStationeryDrawingItem *> items = plan()->stationeryDocument().items();
    QCOMPARE(items.size(), 1);
    design->designLabel()->selectItem(items.first());
    // Presses one of the two centre buttons by its object name. A failed check leaves the lambda,
    // not the test, but it still counts as a failure.
    const auto centre = [design](const char *name) {
        auto *button = design->findChild<QPushButton *>(QLatin1String(name));
        QVERIFY(button && button->isEnabled());
        button->click();
    };
    // The text is centred across already.
    centre("m_hCentreButton");
    // The design's own flag and the plan's mark are asked separately, since one could be set
    // without the other.
    QVERIFY(!design->isModified());
    QVERIFY(!marks().needsSaving);
    // The control: the same item centred down does move, so both flags must now be set. It shows
    // that the quiet result above is not due to flags that no longer work.
    centre("m_vCentreButton");
    QVERIFY(design->isModified());
    QVERIFY(marks().needsSaving);
}

// The class with Q_OBJECT is declared in this .cpp file and not in a header, so the moc file is
// included at the very end, after the class is complete.
MN_TEST_MAIN(tst_NoChangeSteps)
#include "tst_nochangesteps.moc"
