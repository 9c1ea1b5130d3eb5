// The Floor Plan pane in the main window: the guests list marks the seats of
// the guests under the mouse, and the pane's choices are saved with the plan
// and restored when it is opened.
#include "mndocument.h"
#include "mntestsupport.h"
#include "mncustomvizbuttonswidget.h"
#include "mnfloorplangraphicsscene.h"
#include "mnfloorplangraphicsviewfilterimpl.h"
#include "mnfloorplangraphicsview.h"
#include "mnguest.h"
#include "mnmainwinimpl.h"
#include "mnpanetabs.h"
#include "mnplanfixture.h"
#include "mnplanreader.h"
#include "mnseatgraphicsitem.h"
#include "mnshellfixture.h"
#include "mntable.h"
#include "mntablegraphicsitem.h"
#include "mnviewsettings.h"
#include "mntestmain.h"
#include "mnundostack.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

// Each test works on a window of its own, made in init() and destroyed in cleanup(), so frozen
// plans, open tool windows and recorded messages do not carry over to the next one.
class tst_FloorPlanPane : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() and cleanup() around each test function, and around each data row of a
    // test that has rows.
    void init();
    void cleanup();

    void hoverInGuestsListMarksTheSeat();
    void viewStateRestoredAndWrittenBack();
    void toolButtonsOpenTheirWindows();
    // Qt Test pairs this with freezeStopsInserts() by the _data ending and runs that test once for
    // each row added here.
    void freezeStopsInserts_data();
    void freezeStopsInserts();

private:
    std::unique_ptr<MNShellFixture> m_shell;
    // Unlike the window, the folder lives as long as the test object, so files written there stay
    // visible to tests that run later.
    QTemporaryDir m_dir;
};

void tst_FloorPlanPane::init()
{
    m_shell = std::make_unique<MNShellFixture>();
}

void tst_FloorPlanPane::cleanup()
{
    // Destroys the old window before the next init(). Assigning the new fixture alone would build
    // it while the old one still existed.
    m_shell.reset();
}

// Sends mouse events to the guests list and reads the result from the seat items in the scene, so
// the whole way from list to floor plan is covered.
void tst_FloorPlanPane::hoverInGuestsListMarksTheSeat()
{
    MNMainWinImpl *window = m_shell->window();
    const MNPlanFixture plan = buildSmallPlan(*window->getDocument());
    // The plan was filled through the document and not by a command of the window, so the views
    // are told to catch up before rows and seats are looked up.
    emit window->getDocument()->eventRefresh();
    // Assigning seats shows the floor plan beside the lists.
    window->commandAction(MNCommand::AssignSeatsTask)->trigger();
    MNTopTab *top = window->getTopPane();
    top->setCurrentWidget(top->getFloorPlanPane());
    window->resize(1200, 900);
    window->show();
    // The row's rectangle is needed below, and it is only reliable once the window is on screen
    // and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(window, 20000));

    MNGuestsListView *list = window->getLeftPane()->getGuestsView();
    MNFloorPlanGraphicsScene *scene = top->getFloorPlanView()->floorPlanScene();
    MNGuest *ann = plan.guests.at(0);
    MNSeatGraphicsItem *annSeat = scene->seatItemOfGuest(ann);
    QVERIFY(annSeat);
    QTreeWidgetItem *row = list->findGuestItem(ann);
    // The rectangle is in viewport coordinates; for a row scrolled out of view its centre would
    // lie outside the viewport.
    list->scrollToItem(row);
    const QPoint onAnn = list->visualItemRect(row).center();
    // Built by hand, with no button held, so the test does not depend on where the real pointer
    // is.
    QMouseEvent move(QEvent::MouseMove, QPointF(onAnn),
                     QPointF(list->viewport()->mapToGlobal(onAnn)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // Goes to the viewport, which is the widget that gets mouse events in a Qt item view.
    // sendEvent() delivers at once, so the mark can be checked on the next line.
    QApplication::sendEvent(list->viewport(), &move);
    QVERIFY(annSeat->isMarked());
    // Adds 1 for each marked seat. Together with the check above, a total of 1 means that Ann's
    // seat is marked and no other.
    int marked = 0;
    for (MNSeatGraphicsItem *seat : scene->seatItems())
        marked += seat->isMarked();
    QCOMPARE(marked, 1);

    // Leaving the list takes the mark away.
    QEvent leave(QEvent::Leave);
    // The leave event goes to the list itself and not to its viewport, unlike the move.
    QApplication::sendEvent(list, &leave);
    QVERIFY(!annSeat->isMarked());

    // While the floor plan is hidden the lists' mark switch is off.
    auto *hoverSwitch = window->getLeftPane()->getGuestsFilter()->findChild<QCheckBox *>(
            QStringLiteral("m_hoverCheckBox"));
    QVERIFY(hoverSwitch);
    QVERIFY(hoverSwitch->isEnabled());
    // Switching tabs is what turns the switch off and on. It was found enabled just before, so the
    // change can be put down to the tab.
    top->setCurrentWidget(top->getSchematicPane());
    QVERIFY(!hoverSwitch->isEnabled());
    top->setCurrentWidget(top->getFloorPlanPane());
    QVERIFY(hoverSwitch->isEnabled());
}

// Works in three stages: a held view state is restored into the pane, saved and read back from the
// file, then changed on the pane, saved and read again.
void tst_FloorPlanPane::viewStateRestoredAndWrittenBack()
{
    MNMainWinImpl *window = m_shell->window();
    window->setPlansFolder(m_dir.path());
    buildSmallPlan(*window->getDocument());
    window->getDocument()->setCustomFields(
            { MNCustomGuestField(MNGuestProperty::YesNo, QStringLiteral("Vegan"), {}, QVariant(),
                                 QString(), 1.0, 0) },
            {}, true);
    MNFloorPlanGraphicsView *view = window->getTopPane()->getFloorPlanView();
    MNFloorPlanGraphicsScene *scene = view->floorPlanScene();

    MNViewSettings held;
    MNViewSettings::FloorPlan &fp = held.floorPlan;
    // A name order code, not a combo box position; the scene is expected to report the same 2.
    fp.nameOrder = 2;
    fp.showSeats = 8;
    fp.displayTable = 3;
    fp.showGender = true;
    fp.showVip = true;
    fp.showPlaceSettings = 1;
    // One entry for the single field Vegan, so the scene should show field 0.
    fp.customFields = { true };
    fp.hideEmptySeats = true;
    fp.freeze = true;
    fp.guidesOn = false;
    // Entries the pane does not use yet.
    fp.magnificationSize = 320;
    fp.magnificationLevel = 4.5;
    fp.tableSpacingOn = true;
    fp.seatSpacing = 1.25;
    fp.tableSpacingColour = QColor(12, 34, 56);
    fp.tableSpacingTransparency = 40;
    markPlanSaved(window->getDocument());
    // A full copy taken before the restore, to compare the content with afterwards. The step count
    // is kept beside it because a step could be added without the content differing.
    const MNDocument before(*window->getDocument());
    const int steps = MNUndoStack::of(window->getDocument())->count();
    window->restorePaneViewState(held);

    QCOMPARE(scene->nameOrder(), 2);
    QCOMPARE(int(scene->seatDisplay()), 8);
    QCOMPARE(scene->tableDisplay(), 3);
    QVERIFY(scene->showGender());
    QVERIFY(scene->showVip());
    // Gender and VIP are on in the held state and meal is not, so a restore that simply switched
    // everything on would fail here.
    QVERIFY(!scene->showMeal());
    QCOMPARE(scene->showPlaceSettings(), 1);
    QCOMPARE(scene->shownCustomField(), 0);
    QVERIFY(scene->hideEmptySeats());
    QVERIFY(view->isFrozen());
    QVERIFY(!view->showGuideLines());
    const QList<MNTable *> tables = window->getDocument()->tables();
    // Freezing has to reach the items in the scene as well as the view's own flag: a table that
    // kept this flag could still be dragged.
    QVERIFY(!scene->findTableItem(tables.first())->flags().testFlag(QGraphicsItem::ItemIsMovable));
    // The panes took their choices; the plan is as it was, and no step.
    QVERIFY(window->getDocument()->sameContent(before));
    QCOMPARE(MNUndoStack::of(window->getDocument())->count(), steps);
    // As an open ends: the plan with the view state it brought is the one
    // read, and the view state gathered again is that one.
    window->resetHistory();
    window->viewChoiceChanged();
    QVERIFY(!window->getDocument()->needsSaving());

    const QString first = QDir(m_dir.path()).filePath(QStringLiteral("first.mn"));
    QVERIFY(window->saveToFile(first));
    // Reads the file into a separate document without the window, so the values below come from
    // the file and not from what the pane still holds.
    MNDocument readBack;
    MNViewSettings written;
    // The call needs these two, but the test does not look at them; the result 0 is what counts as
    // success.
    bool differentVersion = false;
    bool alignment = false;
    QCOMPARE(readPlanFile(readBack, first, written, differentVersion, alignment), 0);
    // A reference, not a copy: after the second read into the same struct it would show the new
    // values.
    const MNViewSettings::FloorPlan &w = written.floorPlan;
    QCOMPARE(w.nameOrder, 2);
    QCOMPARE(w.showSeats, 8);
    QCOMPARE(w.displayTable, 3);
    QVERIFY(w.showGender);
    QVERIFY(w.showVip);
    QCOMPARE(w.showPlaceSettings, 1);
    QCOMPARE(w.customFields, QList<bool> { true });
    QVERIFY(w.hideEmptySeats);
    QVERIFY(w.freeze);
    QCOMPARE(w.magnificationSize, 320);
    QCOMPARE(w.magnificationLevel, 4.5);
    QVERIFY(!w.guidesOn);
    QVERIFY(w.tableSpacingOn);
    QCOMPARE(w.seatSpacing, 1.25);
    QCOMPARE(w.tableSpacingColour, QColor(12, 34, 56));
    QCOMPARE(w.tableSpacingTransparency, 40);

    // What the user changes on the pane is what the next save writes.
    MNFloorPlanGraphicsViewFilterImpl *bar = window->getTopPane()->getFloorPlanFilter();
    // The restored state had these on, so one click each turns freeze, gender and the custom field
    // off.
    bar->findChild<QCheckBox *>(QStringLiteral("m_freezeFloorPlanCheckBox"))->click();
    QVERIFY(!view->isFrozen());
    bar->findChild<QPushButton *>(QStringLiteral("m_genderButton"))->click();
    QVERIFY(!scene->showGender());
    bar->customVizButtons()->buttonForField(0)->click();
    // With the only chosen field switched off, the scene reports -1 for no field shown.
    QCOMPARE(scene->shownCustomField(), -1);
    auto *names = bar->findChild<QComboBox *>(QStringLiteral("m_nameOrderComboBox"));
    // Goes the other way from nameOrderFromIndex(): the wanted code 1 is turned into its place in
    // the combo box, and the file is later expected to hold the code.
    const int namePosition = MNGuest::nameOrderToIndex(1);
    names->setCurrentIndex(namePosition);
    // Setting the index does not emit activated(), so the user's choice is completed by hand.
    emit names->activated(namePosition);
    QVERIFY(window->saveToFile(first));
    MNDocument again;
    // The struct still holds the first read, with freeze on and name order 2. The new values
    // expected below can therefore only come from this second read.
    QCOMPARE(readPlanFile(again, first, written, differentVersion, alignment), 0);
    QVERIFY(!written.floorPlan.freeze);
    QVERIFY(!written.floorPlan.showGender);
    QCOMPARE(written.floorPlan.customFields, QList<bool> { false });
    QCOMPARE(written.floorPlan.nameOrder, 1);
    // Nothing on the pane changed this entry, so the second save has to carry it along.
    QCOMPARE(written.floorPlan.magnificationSize, 320);
}

// Checks which tool windows a frozen plan refuses, and that opening the lines window closes the
// one for renaming tables.
void tst_FloorPlanPane::toolButtonsOpenTheirWindows()
{
    MNMainWinImpl *window = m_shell->window();
    buildSmallPlan(*window->getDocument());
    MNFloorPlanGraphicsView *view = window->getTopPane()->getFloorPlanView();
    MNFloorPlanGraphicsViewFilterImpl *bar = window->getTopPane()->getFloorPlanFilter();
    const auto button = [bar](const char *name) {
        return bar->findChild<QPushButton *>(QLatin1String(name));
    };
    bar->findChild<QCheckBox *>(QStringLiteral("m_freezeFloorPlanCheckBox"))->click();
    QVERIFY(view->isFrozen());
    // Empties the record so that the list compared below holds only what the two buttons cause.
    m_shell->messages().clear();

    // Renaming moves nothing, so freezing does not stop it; lines are refused.
    QVERIFY(button("m_renameTablesButton")->isEnabled());
    button("m_renameTablesButton")->click();
    QVERIFY(view->isRenameTablesWindowOpen());
    button("m_wallsButton")->click();
    // Compares the whole list, so it also shows that the rename button gave no message.
    QCOMPARE(m_shell->messages().texts(),
             QStringList { QStringLiteral("Uncheck 'Freeze floor plan' to add lines.") });
    QVERIFY(!view->isWallWindowOpen());

    // The rename window is still open at this point, which is what gives the last check of this
    // test its meaning.
    bar->findChild<QCheckBox *>(QStringLiteral("m_freezeFloorPlanCheckBox"))->click();
    button("m_wallsButton")->click();
    QVERIFY(view->isWallWindowOpen());
    QVERIFY(!view->isRenameTablesWindowOpen());
}

void tst_FloorPlanPane::freezeStopsInserts_data()
{
    // A main-window action, or else a button of the floor plan's bar.
    QTest::addColumn<QString>("action");
    // The column names and types have to match the QFETCH lines of the test, and the columns must
    // exist before the first row is added.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    const QString tables =
            QStringLiteral("Uncheck 'Freeze floor plan' to add tables in the 'Floor plan' pane.");
    // A row fills either the action or the button and leaves the other empty; the test takes an
    // empty action to mean a button of the bar.
    QTest::newRow("circular table (Ctrl+T)") << "m_insertCircularTableAction" << QString() << tables;
    QTest::newRow("rectangular table") << "m_insertRectTableAction" << QString() << tables;
    QTest::newRow("row of seats")
            << "m_insertSeatsRowAction" << QString()
            << "Uncheck 'Freeze floor plan' to add rows of seats in the 'Floor plan' pane.";
    QTest::newRow("bar's text") << QString() << "m_addTextButton"
                                << "Uncheck 'Freeze floor plan' to add text.";
    QTest::newRow("bar's shape") << QString() << "m_addShapeButton"
                                 << "Uncheck 'Freeze floor plan' to add shapes.";
    QTest::newRow("bar's image") << QString() << "m_addImageButton"
                                 << "Uncheck 'Freeze floor plan' to add images.";
    // This row takes seats away instead of adding something. The test recognises it by the
    // action's name to choose its last check, so the name has to be changed in both places.
    QTest::newRow("remove empty seats")
            << "m_editRemoveEmptySeatsAction" << QString()
            << "You cannot delete floor plan items with 'Freeze floor plan' checked.";
}

// The pane's own check box stops every command that would add to the floor
// plan or take from it; unchecked, the same command goes ahead.
void tst_FloorPlanPane::freezeStopsInserts()
{
    QFETCH(QString, action);
    QFETCH(QString, button);
    QFETCH(QString, message);

    MNMainWinImpl *window = m_shell->window();
    MNDocument *doc = window->getDocument();
    buildSmallPlan(*doc);
    emit doc->eventRefresh();
    window->commandAction(MNCommand::AssignSeatsTask)->trigger();
    MNTopTab *top = window->getTopPane();
    top->setCurrentWidget(top->getFloorPlanPane());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window, 20000));
    // Delivers what is already queued, so that updates set off by this signal are done before the
    // enabled state is read.
    emit doc->eventModified();
    QCoreApplication::sendPostedEvents();

    MNFloorPlanGraphicsViewFilterImpl *bar = top->getFloorPlanFilter();
    QWidget *trigger = nullptr;
    QAction *command = nullptr;
    // Just one of the two pointers is set from here on, and run() relies on that. Both are checked
    // to be enabled while the plan is not frozen, because click() on a disabled button does
    // nothing and no message would come.
    if (action.isEmpty()) {
        trigger = bar->findChild<QPushButton *>(button);
        QVERIFY(trigger && trigger->isEnabled());
    } else {
        command = window->findChild<QAction *>(action);
        QVERIFY(command && command->isEnabled());
    }
    // Runs the command and tells whether a modal window came up. Such a window runs its own event
    // loop inside the command, so the call would not return by itself; the timer fires in that
    // loop, notes the window and closes it.
    const auto run = [&] {
        // Whatever the command opens is closed again: only whether it opened counts.
        bool opened = false;
        // Declared after the flag that its slot writes to, so the timer is gone before the flag
        // is.
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [&opened] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                opened = true;
                modal->close();
            }
        });
        // Repeats every 20 ms until stopped, so a second window opened after the first is closed
        // as well. A command that returns without an event loop gives the timer no chance to fire,
        // and the result stays false.
        closer.start(20);
        if (command)
            command->trigger();
        else
            static_cast<QPushButton *>(trigger)->click();
        closer.stop();
        return opened;
    };
    // Counts afresh from the document at each call, over the tables present at that moment.
    const auto seats = [doc] {
        int count = 0;
        for (const MNTable *table : doc->tables())
            count += table->seatCount();
        return count;
    };
    const int seatsBefore = seats();

    auto *freeze = bar->findChild<QCheckBox *>(QStringLiteral("m_freezeFloorPlanCheckBox"));
    QVERIFY(freeze);
    freeze->click();
    QVERIFY(top->getFloorPlanView()->isFrozen());
    m_shell->messages().clear();
    // The refusal is expected in the fixture's record and not as a modal window, so run() must
    // return false although a message was given.
    QVERIFY(!run());
    QCOMPARE(m_shell->messages().texts(), QStringList { message });
    // A message alone is not enough: the command must also have left the seats alone.
    QCOMPARE(seats(), seatsBefore);

    freeze->click();
    // The refusal from the frozen run is still in the record and would make the next check fail.
    m_shell->messages().clear();
    const bool opened = run();
    // Looks only for the refusal, as the command may have other things to say once it is let
    // through.
    QVERIFY(!m_shell->messages().texts().contains(message));
    // Removing empty seats is judged by its effect, so the plan needs at least one empty seat. The
    // commands that add something are judged by the window they open, which run() closes at once.
    if (action == QLatin1String("m_editRemoveEmptySeatsAction"))
        QVERIFY(seats() < seatsBefore);
    else
        QVERIFY(opened);
}

MN_TEST_MAIN(tst_FloorPlanPane)
#include "tst_floorplanpane.moc"
