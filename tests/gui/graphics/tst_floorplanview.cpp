// The floor plan view with the mouse and keyboard: panning, context menus,
// double-click editing, finding and showing items, the custom name format,
// freezing and the tool windows.
#include "mnballoontips.h"
#include "mndocument.h"
#include "mnfloorplanobjects.h"
#include "mnfloorplangraphicsscene.h"
#include "mnfloorplangraphicsview.h"
#include "mnfloorplangraphicsviewfilterimpl.h"
#include "mngetstringdlgimpl.h"
#include "mnguest.h"
#include "mnplanbuilder.h"
#include "mnrecordingshell.h"
#include "mnusersettings.h"
#include "mnroomgraphicsitem.h"
#include "mnseatgraphicsitem.h"
#include "mnshellfixture.h"
#include "mntable.h"
#include "mntablegraphicsitem.h"
#include "mntestmain.h"
#include "mnundostack.h"
#include "mntestsupport.h"
#include "mnobject.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocumentFragment>
#include <QWheelEvent>
#include <QToolTip>
#include <QtTest>

#include <memory>

// Sends mouse, key, wheel and tooltip events to a shown floor plan view and checks the selection,
// the plan, the undo steps and the windows that result. Each test gets its own plan from init,
// with two tables of eight seats, Smithson at (500, 500) and Jones at (1500, 500). Mouse events go
// in through a helper that takes scene points, and results are read back from the view, its scene,
// the recording shell and the message log. Menus and dialogs that block are answered by timers,
// which must be set before the call that opens them.
class tst_FloorPlanView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rightDragOnTheFloorPans();
    void rightDragDoesNotPanAWholePlan();
    void rightClickSelectsAndOpensTheMenu_data();
    void rightClickSelectsAndOpensTheMenu();
    void menuKeyOpensTheMenu();
    void doubleClickEditsTheItem();
    void findTextSelectsMatches_data();
    void findTextSelectsMatches();
    void showGuestSelectsTheSeat();
    void customNameFormat_data();
    void customNameFormat();
    void freezeLocksItemsAndRefusesCommands();
    void dragUndoStepOnlyWhenItemsMove_data();
    void dragUndoStepOnlyWhenItemsMove();
    void toolWindowsBookkeeping();
    void guideLinesFollowOneDraggedItem_data();
    void guideLinesFollowOneDraggedItem();
    void alignOnTheLeftmostRow();
    void freePlaceFromTheMiddleOut_data();
    void freePlaceFromTheMiddleOut();
    void hintCoversNoItem_data();
    void hintCoversNoItem();
    void hoverTipIsKeptPerItem();
    void wheelFollowsTheStoredSetting_data();
    void wheelFollowsTheStoredSetting();
    void rowOfSeatsTipPointsAtTheSeat();
    void textTipReadsAsTyped_data();
    void textTipReadsAsTyped();

private:
    // Sends a mouse event to the viewport at a scene point.
    void mouse(QEvent::Type type, const QPointF &scenePos, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               const QPoint &globalShift = QPoint())
    {
        // Mapped when the event is sent, so the same scene point gives another viewport point once
        // the view has scrolled or zoomed. Make sure that the point is visible first.
        const QPoint local = m_view->mapFromScene(scenePos);
        // The shift moves only the global position, which lets a test move the pointer on the
        // screen while the scene point stays the same.
        const QPoint global = m_view->viewport()->mapToGlobal(local) + globalShift;
        QMouseEvent event(type, QPointF(local), QPointF(global), button, buttons, modifiers);
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack. A menu opened by the event keeps this call from returning until it closes.
        QApplication::sendEvent(m_view->viewport(), &event);
    }
    // Closes the next popup menu, noting that it opened.
    void closeNextMenu()
    {
        // Call this before the event that opens the menu: the timer fires inside the menu's own
        // event loop, and setting it afterwards would be too late. If no menu opens, it fires at
        // the next event processing, finds no popup and notes nothing.
        QTimer::singleShot(0, this, [this] {
            if (QWidget *popup = QApplication::activePopupWidget()) {
                m_menusOpened << QString::fromLatin1(popup->metaObject()->className());
                popup->close();
            }
        });
    }
    QPointF floorPoint() const
    {
        const QRectF room = m_view->floorPlanScene()->roomItem()->sceneBoundingRect();
        // 60 units in from the room's bottom left corner, well away from the two tables that init
        // places.
        return room.bottomLeft() + QPointF(60, -60);
    }
    // Adds a guest named Ann with the given last name and puts her on the seat, counted from 0. It
    // goes through the document, so the view learns of the change.
    MNGuest *seated(MNTable *table, int seat, const QString &last)
    {
        MNGuest *guest = MNPlanBuilder(*m_doc).guest(QStringLiteral("Ann"), last).add();
        m_doc->assignGuest(guest, table, seat, false, true);
        return guest;
    }

    // The order of these four matters: they are destroyed from the last to the first, so the view
    // goes before the log, the shell and the document.
    std::unique_ptr<MNDocument> m_doc;
    std::unique_ptr<MNRecordingShell> m_shell;
    std::unique_ptr<MNMessageLog> m_messages;
    std::unique_ptr<MNFloorPlanGraphicsView> m_view;
    // The class of each popup that opened.
    QStringList m_menusOpened;
    // Set again by init for each test; not deleted here.
    MNTable *m_a = nullptr;
    MNTable *m_b = nullptr;
};

void tst_FloorPlanView::init()
{
    m_doc = std::make_unique<MNDocument>();
    m_shell = std::make_unique<MNRecordingShell>(m_doc.get());
    m_messages = std::make_unique<MNMessageLog>();
    // QtTest runs all functions on one object of this class, so the list would otherwise carry
    // over menus from earlier tests.
    m_menusOpened.clear();
    m_a = MNPlanBuilder(*m_doc).table(QStringLiteral("Smithson"), 8).at(500, 500).add();
    m_b = MNPlanBuilder(*m_doc).table(QStringLiteral("Jones"), 8).at(1500, 500).add();
    m_view = std::make_unique<MNFloorPlanGraphicsView>(nullptr, m_doc.get());
    m_view->resize(800, 600);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get(), 20000));
}

void tst_FloorPlanView::cleanup()
{
    // The view goes first, while the log, the shell and the document still exist, and the document
    // goes last.
    m_view.reset();
    m_messages.reset();
    m_shell.reset();
    m_doc.reset();
}

void tst_FloorPlanView::rightDragOnTheFloorPans()
{
    // Brings the scale to at least 1.0, where the plan is larger than the view. A plan that is
    // wholly visible does not pan, as the next test shows.
    while (!m_view->canZoomIn() || m_view->zoomFactor() < 1.0)
        m_view->zoomIn();
    QVERIFY(m_view->canZoomOut());
    const QPointF floor = floorPoint();
    m_view->centerOn(floor);
    QScrollBar *h = m_view->horizontalScrollBar();
    QScrollBar *v = m_view->verticalScrollBar();
    // Mid-range leaves both bars room to move either way, so the 30 and 20 pixels below are not
    // cut off at an end.
    h->setValue((h->minimum() + h->maximum()) / 2);
    v->setValue((v->minimum() + v->maximum()) / 2);
    // Worked out after the scrolling, which changes what lies under the viewport's centre. The
    // check that follows makes sure it is bare floor: on a table, a right press selects the table.
    const QPointF press = m_view->mapToScene(m_view->viewport()->rect().center());
    QVERIFY(dynamic_cast<MNRoomGraphicsItem *>(
            m_view->graphicsScene()->itemAt(press, m_view->transform())));

    mouse(QEvent::MouseButtonPress, press, Qt::RightButton, Qt::RightButton);
    QVERIFY(m_view->isPanning());
    // The rubber band is off while panning and comes back on release.
    QCOMPARE(m_view->dragMode(), QGraphicsView::NoDrag);
    const int h0 = h->value();
    const int v0 = v->value();
    // The pointer moves 30 right and 20 down: the plan follows it.
    mouse(QEvent::MouseMove, press, Qt::NoButton, Qt::RightButton, Qt::NoModifier, QPoint(30, 20));
    // The bars go down as the pointer goes right and down, because the plan moves with the
    // pointer. The distance is taken from the global position, the only one that changed.
    QCOMPARE(h->value(), h0 - 30);
    QCOMPARE(v->value(), v0 - 20);
    // Set as a precaution: should a menu open after the pan, it is closed and noted, and the test
    // fails instead of hanging.
    closeNextMenu();
    mouse(QEvent::MouseButtonRelease, press, Qt::RightButton, Qt::NoButton);
    QVERIFY(!m_view->isPanning());
    QCOMPARE(m_view->dragMode(), QGraphicsView::RubberBandDrag);
    // Lets the timer fire, so that it does not stay pending into the next test.
    QCoreApplication::processEvents();
    QVERIFY(m_menusOpened.isEmpty());
}

void tst_FloorPlanView::rightDragDoesNotPanAWholePlan()
{
    // Zooming out until no further step is offered leaves the whole plan in view, so there is
    // nothing to pan to.
    while (m_view->canZoomOut())
        m_view->zoomOut();
    const QPointF floor = floorPoint();
    QVERIFY(dynamic_cast<MNRoomGraphicsItem *>(
            m_view->graphicsScene()->itemAt(floor, m_view->transform())));
    // This press does not start a pan, so the release may open the menu, which would block without
    // the timer.
    closeNextMenu();
    mouse(QEvent::MouseButtonPress, floor, Qt::RightButton, Qt::RightButton);
    QVERIFY(!m_view->isPanning());
    mouse(QEvent::MouseButtonRelease, floor, Qt::RightButton, Qt::NoButton);
    // Runs the timer now if no menu took it, so it cannot close a popup in a later test.
    QCoreApplication::processEvents();
}

void tst_FloorPlanView::rightClickSelectsAndOpensTheMenu_data()
{
    QTest::addColumn<bool>("ctrl");
    QTest::newRow("alone") << false;
    QTest::newRow("with Ctrl") << true;
}

void tst_FloorPlanView::rightClickSelectsAndOpensTheMenu()
{
    QFETCH(bool, ctrl);
    MNGraphicsScene *scene = m_view->graphicsScene();
    MNTableGraphicsItem *a = scene->findTableItem(m_a);
    MNTableGraphicsItem *b = scene->findTableItem(m_b);
    // B is selected beforehand: a plain right click on A must drop it, a click with Ctrl must keep
    // it.
    b->setSelected(true);
    m_view->ensureVisible(a);
    const Qt::KeyboardModifiers modifiers = ctrl ? Qt::ControlModifier : Qt::NoModifier;
    mouse(QEvent::MouseButtonPress, a->scenePos(), Qt::RightButton, Qt::RightButton, modifiers);
    // The selection changes on the press, before the menu opens on the release, so the menu's
    // commands find the item clicked.
    QVERIFY(a->isSelected());
    QCOMPARE(b->isSelected(), ctrl);
    closeNextMenu();
    mouse(QEvent::MouseButtonRelease, a->scenePos(), Qt::RightButton, Qt::NoButton, modifiers);
    // Exactly one menu opened. The class name is noted by the timer while the menu is still up.
    QCOMPARE(m_menusOpened, QStringList { QStringLiteral("QMenu") });
}

void tst_FloorPlanView::menuKeyOpensTheMenu()
{
    m_view->graphicsScene()->findTableItem(m_a)->setSelected(true);
    // The timer has to be set before the key, since the key click returns only after the menu has
    // closed.
    closeNextMenu();
    QTest::keyClick(m_view.get(), Qt::Key_Menu);
    QCOMPARE(m_menusOpened, QStringList { QStringLiteral("QMenu") });
}

void tst_FloorPlanView::doubleClickEditsTheItem()
{
    // Seated before the item is looked up, so the item belongs to a seat that is taken.
    MNGuest *guest = seated(m_a, 2, QStringLiteral("Lee"));
    MNSeatGraphicsItem *seat = m_view->graphicsScene()->seatItem(m_a, 2);
    // A scene point, so it stays right when ensureVisible scrolls the view.
    const QPointF at = seat->sceneBoundingRect().center();
    m_view->ensureVisible(seat);
    // The full sequence Qt sends for a double click: press, release, double click, release. The
    // second press arrives as the double click event.
    mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    // One entry means that the editor was asked for once, not again for the extra press and
    // release.
    QCOMPARE(m_shell->editedGuests, QList<MNGuest *> { guest });
    // No warning about the pointer jumping to default buttons here.
    QVERIFY(m_messages->entries.isEmpty());

    // Drops the seat's selection, so the second double click starts afresh on the table.
    m_view->graphicsScene()->clearSelection();
    MNTableGraphicsItem *table = m_view->graphicsScene()->findTableItem(m_b);
    m_view->ensureVisible(table);
    mouse(QEvent::MouseButtonPress, table->scenePos(), Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, table->scenePos(), Qt::LeftButton, Qt::NoButton);
    mouse(QEvent::MouseButtonDblClick, table->scenePos(), Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, table->scenePos(), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(m_shell->editedTables, QList<MNTable *> { m_b });
}

void tst_FloorPlanView::findTextSelectsMatches_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("tableA");
    QTest::addColumn<bool>("tableB");
    QTest::addColumn<bool>("seatOfSmith");

    // The text is looked for inside names, whatever the case: "smith" is found in the table name
    // Smithson and in the last name of the guest seated at Jones.
    QTest::newRow("smith, any case") << QStringLiteral("smith") << true << false << true;
    QTest::newRow("JON") << QStringLiteral("JON") << false << true << false;
    QTest::newRow("no match") << QStringLiteral("zzz") << false << false << false;
    // An empty text matches nothing; it does not select everything.
    QTest::newRow("empty clears") << QString() << false << false << false;
}

void tst_FloorPlanView::findTextSelectsMatches()
{
    QFETCH(QString, text);
    QFETCH(bool, tableA);
    QFETCH(bool, tableB);
    QFETCH(bool, seatOfSmith);
    // Puts a matching guest at the table that does not match, so a hit on the seat can be told
    // from a hit on its table.
    seated(m_b, 1, QStringLiteral("Smith"));
    MNGraphicsScene *scene = m_view->graphicsScene();
    // What was selected before does not stay selected.
    scene->findTableItem(m_b)->setSelected(true);
    // Seat 5 of Smithson is empty and matches no row, not even when its own table is found.
    scene->seatItem(m_a, 5)->setSelected(true);
    m_view->findText(text);
    QCOMPARE(scene->findTableItem(m_a)->isSelected(), tableA);
    QCOMPARE(scene->findTableItem(m_b)->isSelected(), tableB);
    QCOMPARE(scene->seatItem(m_b, 1)->isSelected(), seatOfSmith);
    QVERIFY(!scene->seatItem(m_a, 5)->isSelected());
}

void tst_FloorPlanView::showGuestSelectsTheSeat()
{
    MNGuest *guest = seated(m_b, 6, QStringLiteral("Lee"));
    // Has no seat, so there is nothing to select for this guest.
    MNGuest *loose = MNPlanBuilder(*m_doc).guest(QStringLiteral("Loose")).add();
    MNGraphicsScene *scene = m_view->graphicsScene();
    m_view->showGuest(loose);
    QVERIFY(scene->selectedItems().isEmpty());
    // The table has eight seats, 0 to 7, so index 8 is just past the end and must select nothing.
    m_view->showSeat(m_b, 8);
    QVERIFY(scene->selectedItems().isEmpty());
    m_view->showGuest(guest);
    QCOMPARE(scene->selectedItems(), QList<QGraphicsItem *> { scene->seatItem(m_b, 6) });
    m_view->showTable(m_a);
    // showTable adds to the selection: the seat from showGuest stays selected and the table joins
    // it.
    QCOMPARE(scene->selectedItems().size(), 2);
    QVERIFY(scene->findTableItem(m_a)->isSelected());
}

void tst_FloorPlanView::customNameFormat_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

void tst_FloorPlanView::customNameFormat()
{
    QFETCH(bool, accept);
    QString title;
    // The dialog is modal, so editCustomNameFormat returns only once it is closed. The timer fires
    // inside the dialog's event loop, types the format and closes the dialog either way.
    QTimer::singleShot(0, this, [&title, accept] {
        // The cast gives null if no dialog of this type is up. The title then stays empty and the
        // comparison below fails.
        auto *dialog = qobject_cast<MNGetStringDlgImpl *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        title = dialog->windowTitle();
        dialog->findChild<QLineEdit *>()->setText(QStringLiteral("<b>{last}</b> {f}"));
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
    // Kept to show that Cancel leaves the format as it was, even though the text in the dialog had
    // been changed.
    const QString before = m_view->graphicsScene()->customNameFormat();
    m_view->editCustomNameFormat();
    QCOMPARE(title, QStringLiteral("Custom name"));
    if (accept) {
        // The recorded step name is compared as well, so a change of wording in the view has to be
        // made here too.
        QCOMPARE(m_shell->checkpoints, QStringList { QStringLiteral("custom name format") });
        QCOMPARE(m_view->graphicsScene()->customNameFormat(), QStringLiteral("<b>{last}</b> {f}"));
    } else {
        QVERIFY(m_shell->checkpoints.isEmpty());
        QCOMPARE(m_view->graphicsScene()->customNameFormat(), before);
    }

    const QString help = MNGraphicsView::customNameFormatHelp({ QStringLiteral("{Diet}") });
    QVERIFY(help.startsWith(QStringLiteral("Any of the following fields will be substituted with "
                                           "the appropriate value for each guest:\n{title} "
                                           "{first} {f} {last} {l} {suffix} {display} {seat} "
                                           "{meal} {special} {group} {notes}\nWhere {f} and {l} "
                                           "are the initials of the first and last names.\nYou "
                                           "can also use custom field(s): {Diet}.\n\nThe "
                                           "following HTML tags are supported:\n")));
    // With no custom fields the sentence about them is left out, so the help does not end in an
    // empty list.
    QVERIFY(!MNGraphicsView::customNameFormatHelp({}).contains(QStringLiteral("custom field")));
}

void tst_FloorPlanView::freezeLocksItemsAndRefusesCommands()
{
    MNFloorPlanGraphicsScene *scene = m_view->floorPlanScene();
    MNTableGraphicsItem *table = scene->findTableItem(m_a);
    QVERIFY(table->flags().testFlag(QGraphicsItem::ItemIsMovable));
    QVERIFY(scene->roomItem()->resizeHandle());

    m_view->setFrozen(true);
    QVERIFY(m_view->isFrozen());
    // Freezing takes away the movable flag of the items and removes the room's corner handle, so
    // neither can be dragged.
    QVERIFY(!table->flags().testFlag(QGraphicsItem::ItemIsMovable));
    QVERIFY(!scene->roomItem()->resizeHandle());
    // A rebuild (undo, refresh) keeps the plan frozen.
    emit m_doc->eventRefresh();
    // The table's item is looked up again after the refresh and not taken from the earlier
    // pointer, which a rebuild may have left stale.
    QVERIFY(!scene->findTableItem(m_a)->flags().testFlag(QGraphicsItem::ItemIsMovable));
    QVERIFY(!scene->roomItem()->resizeHandle());

    // With a table selected, the next three commands have something to work on, so it is the
    // freeze that stops them.
    scene->findTableItem(m_a)->setSelected(true);
    m_view->deleteSelection();
    m_view->rotateClockwise();
    m_view->moveToBack();
    // insertSeat needs a seat to start from, so one is selected before it is tried.
    scene->seatItem(m_b, 1)->setSelected(true);
    m_view->insertSeat();
    // One message for each refused command, in the order of the calls.
    QCOMPARE(m_messages->texts(),
             QStringList({ QStringLiteral("You cannot delete floor plan items with 'Freeze floor "
                                          "plan' checked."),
                           QStringLiteral("You cannot rotate floor plan items with 'Freeze floor "
                                          "plan' checked."),
                           QStringLiteral("You cannot move to back floor plan items with 'Freeze "
                                          "floor plan' checked."),
                           QStringLiteral("You cannot add a seat with 'Freeze floor plan' "
                                          "checked.") }));
    // The messages alone would not prove that nothing happened, so the plan itself is checked:
    // table count, angle and number of seats.
    QCOMPARE(m_doc->tableCount(), 2);
    QCOMPARE(m_a->angle(), 0);
    QCOMPARE(m_b->seatCount(-1), 8);

    m_view->setFrozen(false);
    // Unfreezing gives back both the movable flag and the handle.
    QVERIFY(scene->findTableItem(m_a)->flags().testFlag(QGraphicsItem::ItemIsMovable));
    QVERIFY(scene->roomItem()->resizeHandle());
    QVERIFY(!m_view->canPrint());
}

void tst_FloorPlanView::dragUndoStepOnlyWhenItemsMove_data()
{
    QTest::addColumn<bool>("frozen");
    QTest::newRow("frozen plan: nothing moves") << true;
    QTest::newRow("table moved") << false;
}

void tst_FloorPlanView::dragUndoStepOnlyWhenItemsMove()
{
    QFETCH(bool, frozen);

    m_view->setFrozen(frozen);
    // Comes after setFrozen, so the unsaved state below is due to the drag alone.
    markPlanSaved(m_doc);
    MNTableGraphicsItem *table = m_view->floorPlanScene()->findTableItem(m_a);
    m_view->ensureVisible(table);
    const QPointF from = table->scenePos();
    // Clearly more than a click with a shaky hand, so the move counts as a drag.
    const QPointF to = from + QPointF(320, 160);
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);

    if (frozen) {
        // The press and move have run through the whole drag path, yet no undo step may be left
        // behind when nothing could move.
        QCOMPARE(m_a->position(), from);
        QVERIFY(m_shell->checkpoints.isEmpty());
        QVERIFY(!m_doc->needsSaving());
    } else {
        // Checks only that the table moved, not where to: the exact end point is not what this
        // test is about.
        QVERIFY(m_a->position() != from);
        QCOMPARE(m_shell->checkpoints, QStringList { QStringLiteral("Move item") });
        QVERIFY(m_doc->needsSaving());
    }
}

void tst_FloorPlanView::toolWindowsBookkeeping()
{
    using Tool = MNFloorPlanGraphicsView::ToolWindow;
    // A QPointer turns null when its widget is deleted, so the checks below can tell a closed
    // window from a hidden one.
    QPointer<QWidget> spacing = new QWidget(nullptr, Qt::Tool);
    QPointer<QWidget> magnifier = new QWidget(nullptr, Qt::Tool);
    QPointer<QWidget> sizing = new QWidget(nullptr, Qt::Tool);
    QPointer<QWidget> wall = new QWidget(nullptr, Qt::Tool);
    m_view->setToolWindow(Tool::TableSpacing, spacing);
    m_view->setToolWindow(Tool::Magnification, magnifier);
    m_view->setToolWindow(Tool::BackgroundSizing, sizing);
    m_view->setToolWindow(Tool::Wall, wall);
    QVERIFY(m_view->isTableSpacingWindowOpen());
    QVERIFY(m_view->isBackgroundSizingActive());
    QVERIFY(m_view->isWallWindowOpen());
    // Shown so that hiding the pane has something to hide. The others are registered but not shown
    // here.
    wall->show();

    // Hiding the pane hides the windows and ends background sizing.
    QSignalSpy visibility(m_view.get(), &MNFloorPlanGraphicsView::visibilityChange);
    m_view->hide();
    // Checked straight after hide, with no event loop run by the test in between, so the window
    // has to be deleted at once and not later.
    QVERIFY(!sizing);
    QVERIFY(!m_view->isBackgroundSizingActive());
    // The wall window is hidden but still exists, which is why it can come back when the view is
    // shown again.
    QVERIFY(!wall->isVisible());
    m_view->show();
    QVERIFY(wall->isVisible());
    // One signal for hiding and one for showing, carrying false and then true.
    QCOMPARE(visibility.count(), 2);
    QCOMPARE(visibility.at(0).at(0).toBool(), false);
    QCOMPARE(visibility.at(1).at(0).toBool(), true);

    // Freezing closes the wall tool; closing the tools keeps the magnifier.
    m_view->setFrozen(true);
    QVERIFY(!wall);
    m_view->closeToolWindows();
    QVERIFY(!spacing);
    QVERIFY(!m_view->isTableSpacingWindowOpen());
    QVERIFY(magnifier);
    // The magnifier is still registered under its own tool, not merely alive.
    QCOMPARE(m_view->toolWindow(Tool::Magnification), magnifier.data());
}

void tst_FloorPlanView::guideLinesFollowOneDraggedItem_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("left button") << int(Qt::LeftButton);
    QTest::newRow("right button") << int(Qt::RightButton);
}

void tst_FloorPlanView::guideLinesFollowOneDraggedItem()
{
    QFETCH(int, button);
    const auto pressed = Qt::MouseButton(button);
    MNTableGraphicsItem *table = m_view->graphicsScene()->findTableItem(m_a);
    m_view->ensureVisible(table);
    mouse(QEvent::MouseButtonPress, table->scenePos(), pressed, pressed);
    // The press alone selects the table and starts the guide lines; the pointer has not moved yet.
    QVERIFY(table->isSelected());
    QCOMPARE(m_view->guideItem(), static_cast<QGraphicsItem *>(table));
    // Painted across the view: the centre lines in the selection colour.
    const QPoint centre = m_view->mapFromScene(table->scenePos());
    // Paints the viewport now, while the button is still down, so the lines are in the picture.
    const QImage shot = m_view->viewport()->grab().toImage();
    const QColor selected = m_view->graphicsScene()->selectedColour();
    // Two pixels from the top edge and two from the left edge, far from the table itself, so the
    // colour found there comes from the lines and not from the table's outline.
    QCOMPARE(shot.pixelColor(centre.x(), 2).rgb(), selected.rgb());
    QCOMPARE(shot.pixelColor(2, centre.y()).rgb(), selected.rgb());
    // Releasing the right button on a table opens the context menu, which would hold up the
    // release until it is closed.
    if (pressed == Qt::RightButton)
        closeNextMenu();
    mouse(QEvent::MouseButtonRelease, table->scenePos(), pressed, Qt::NoButton);
    QVERIFY(!m_view->guideItem());

    // A seat is a child item: no guide lines; nor with the lines switched off.
    MNSeatGraphicsItem *seat = m_view->graphicsScene()->seatItem(m_a, 0);
    // Starts without a selection, so the press on the seat is not affected by the table still
    // being selected.
    m_view->graphicsScene()->clearSelection();
    mouse(QEvent::MouseButtonPress, seat->sceneBoundingRect().center(), Qt::LeftButton,
          Qt::LeftButton);
    QVERIFY(!m_view->guideItem());
    // Ends the press before the next one, as the scene would otherwise keep sending mouse events
    // to the seat.
    mouse(QEvent::MouseButtonRelease, seat->sceneBoundingRect().center(), Qt::LeftButton,
          Qt::NoButton);
    m_view->setShowGuideLines(false);
    mouse(QEvent::MouseButtonPress, table->scenePos(), Qt::LeftButton, Qt::LeftButton);
    // The same table gave lines at the start of the test, so only the switch can be the reason for
    // their absence.
    QVERIFY(!m_view->guideItem());
    mouse(QEvent::MouseButtonRelease, table->scenePos(), Qt::LeftButton, Qt::NoButton);
}

void tst_FloorPlanView::alignOnTheLeftmostRow()
{
    MNTable *c = MNPlanBuilder(*m_doc).table(QStringLiteral("C"), 4).at(300, 700).add();
    MNGraphicsScene *scene = m_view->graphicsScene();
    // x 500, 1500, 300 with y 500, 500, 700: the row of C, the leftmost.
    for (MNTable *table : { m_a, m_b, c })
        scene->findTableItem(table)->setSelected(true);
    QVERIFY(m_view->canAlignSelection());
    // Returns true when something was moved and false when the selection is already in line, as
    // the later call shows.
    QVERIFY(m_view->alignHorizontally());
    for (MNTable *table : { m_a, m_b, c }) {
        // Both the item in the scene and the position stored in the table must have changed.
        QCOMPARE(scene->findTableItem(table)->scenePos().y(), 700.0);
        QCOMPARE(table->position().y(), 700.0);
    }
    // Aligning in a row changes y and leaves x alone.
    QCOMPARE(m_a->position().x(), 500.0);
    // Rows within 0.001 units count as one.
    scene->findTableItem(m_a)->setPos(500, 700.0005);
    QVERIFY(!m_view->alignHorizontally());
    // The column of the topmost, C.
    scene->findTableItem(m_b)->setSelected(false);
    // A stands at y 700.0005 and C at 700, so C is the topmost by a hair and its x of 300 is used.
    // B was taken out of the selection and keeps 1500.
    QVERIFY(m_view->alignVertically());
    QCOMPARE(m_a->position().x(), 300.0);
    QCOMPARE(m_b->position().x(), 1500.0);

    // Through the bar: a selection already in line leaves no undo step and
    // marks nothing.
    MNFloorPlanGraphicsViewFilterImpl bar(nullptr, nullptr);
    bar.setView(m_view.get());
    bar.onHorizVertAlignEnabled();
    // A and C now share x 300, so the vertical button has nothing to do. The saved mark and the
    // step count are taken here as the starting point.
    markPlanSaved(m_doc);
    const MNUndoStack *history = MNUndoStack::of(m_doc.get());
    const int steps = history->count();
    m_shell->checkpoints.clear();
    bar.findChild<QPushButton *>(QStringLiteral("m_vertAlignButton"))->click();
    // The shell is asked for a checkpoint even though nothing moves, but the history does not
    // grow. That is why the count is checked as well as the name.
    QCOMPARE(m_shell->checkpoints, QStringList { "Align vertical" });
    QCOMPARE(history->count(), steps);
    QVERIFY(!m_doc->needsSaving());
    // Right of C, which stays the leftmost.
    scene->findTableItem(m_a)->setPos(400, 900);
    // C at x 300 is left of A at x 400, so A goes from y 900 to C's 700 and keeps its own x.
    bar.findChild<QPushButton *>(QStringLiteral("m_horizAlignButton"))->click();
    QCOMPARE(m_shell->checkpoints, QStringList({ "Align vertical", "Align horizontal" }));
    QCOMPARE(m_a->position(), QPointF(400, 700));
    // One step more than before: the horizontal alignment counts, the vertical one without effect
    // does not.
    QCOMPARE(history->count(), steps + 1);
    QVERIFY(m_doc->needsSaving());
}

void tst_FloorPlanView::freePlaceFromTheMiddleOut_data()
{
    // The place must lie within "within"; a null one means there is none.
    QTest::addColumn<QVector<QRect>>("taken");
    QTest::addColumn<QRect>("within");
    // The exact centre: (800 - 200) / 2 = 300 and (600 - 20) / 2 = 290. It is as large as the
    // place itself, so lying within it allows this one position only.
    const QRect middle(300, 290, 200, 20);
    QTest::newRow("nothing there: the middle") << QVector<QRect>() << middle;
    QTest::newRow("something beside the middle")
            << QVector<QRect> { QRect(0, 0, 250, 600), QRect(560, 0, 240, 600) } << middle;
    // The band covers y 250 to 309. Going down, the place starts near 310, about 20 from the
    // middle; going up, it could start no lower than 230, which is 60 away. The allowed area is 40
    // high, so the search may move in steps.
    QTest::newRow("a band across the middle: just below it")
            << QVector<QRect> { QRect(0, 250, 800, 60) } << QRect(300, 310, 200, 40);
    // What is left free is 240 by 40 at the top left, just larger than the place, so the search
    // has to reach the far corner.
    QTest::newRow("only the top left corner free")
            << QVector<QRect> { QRect(0, 40, 800, 560), QRect(240, 0, 560, 600) }
            << QRect(0, 0, 240, 40);
    // One rectangle that covers more than the whole area, so no place is left and the result is a
    // null rectangle.
    QTest::newRow("no room anywhere") << QVector<QRect> { QRect(-5, -5, 900, 700) } << QRect();
}

void tst_FloorPlanView::freePlaceFromTheMiddleOut()
{
    QFETCH(QVector<QRect>, taken);
    QFETCH(QRect, within);
    const QRect place = MNGraphicsView::freePlace(QSize(200, 20), QRect(0, 0, 800, 600), taken);
    // A null result has no size or position to compare, so this row ends here.
    if (within.isNull()) {
        QVERIFY(place.isNull());
        return;
    }
    QCOMPARE(place.size(), QSize(200, 20));
    QVERIFY(within.contains(place));
    for (const QRect &rect : std::as_const(taken))
        QVERIFY(!rect.intersects(place));
}

void tst_FloorPlanView::hintCoversNoItem_data()
{
    QTest::addColumn<bool>("tableInTheMiddle");
    QTest::newRow("table in the middle of the view") << true;
    QTest::newRow("floor in the middle of the view") << false;
}

// The hint for a plan without seated guests never hides a table, a seat or
// a name; where the middle of the view is free it stays there.
void tst_FloorPlanView::hintCoversNoItem()
{
    // With a table in the middle the hint has to give way; over bare floor it can stay in the
    // middle.
    QFETCH(bool, tableInTheMiddle);

    // The hint needs a plan that has guests but none seated; init adds no guests.
    MNGuest *guest =
            MNPlanBuilder(*m_doc).guest(QStringLiteral("Ann"), QStringLiteral("Lee")).add();
    MNFloorPlanGraphicsScene *scene = m_view->floorPlanScene();
    const QRectF tables = scene->findTableItem(m_a)->sceneBoundingRect().united(
            scene->findTableItem(m_b)->sceneBoundingRect());
    // The second point lies 900 units below the lower edge of the tables, so that no item is near
    // the middle of the view.
    m_view->centerOn(tableInTheMiddle ? scene->findTableItem(m_a)->scenePos()
                                      : QPointF(tables.center().x(), tables.bottom() + 900));
    // Two pictures of the same view are compared: the pixels that differ are those of the hint.
    // The view must therefore not scroll or zoom between them.
    const QImage withHint = m_view->viewport()->grab().toImage();
    // The same view without the hint: the guest goes, nothing else changes.
    m_doc->deleteGuests({ guest }, false, true);
    const QImage without = m_view->viewport()->grab().toImage();
    QCOMPARE(withHint.size(), without.size());

    QList<QRect> items;
    for (QGraphicsItem *item : scene->items()) {
        // Rectangles in viewport pixels, to match the pictures. Seats are listed besides tables,
        // as they reach beyond the table's own outline.
        if (dynamic_cast<MNTableGraphicsItem *>(item) || dynamic_cast<MNSeatGraphicsItem *>(item))
            items << m_view->mapFromScene(item->sceneBoundingRect()).boundingRect();
    }
    QRect hint;
    for (int y = 0; y < withHint.height(); ++y) {
        for (int x = 0; x < withHint.width(); ++x) {
            if (withHint.pixel(x, y) == without.pixel(x, y))
                continue;
            // Starts from a null rectangle and grows to enclose each differing pixel, so it ends
            // as the outline of the hint.
            hint |= QRect(x, y, 1, 1);
            for (const QRect &item : std::as_const(items))
                QVERIFY2(!item.contains(x, y), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
    }
    // Without this the test would also pass if no hint were painted at all, as there would be no
    // differing pixel to check.
    QVERIFY(hint.width() > 100);
    if (!tableInTheMiddle)
        QVERIFY(qAbs(hint.center().y() - withHint.height() / 2) < 10);
}

void tst_FloorPlanView::hoverTipIsKeptPerItem()
{
    MNFloorPlanGraphicsScene *scene = m_view->floorPlanScene();
    // Sends a tooltip event as if the pointer rested on the point, and returns the text shown, or
    // an empty string if no tip is up.
    const auto hover = [this](const QPointF &scenePos) {
        const QPoint local = m_view->mapFromScene(scenePos);
        QHelpEvent event(QEvent::ToolTip, local, m_view->viewport()->mapToGlobal(local));
        QApplication::sendEvent(m_view->viewport(), &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    const QPointF a = scene->findTableItem(m_a)->sceneBoundingRect().center();
    const QPointF b = scene->findTableItem(m_b)->sceneBoundingRect().center();
    QVERIFY(hover(a).contains(QStringLiteral("Smithson")));

    // The same item again: its text is not made again, even though the
    // table changed behind the view's back.
    m_a->setName(QStringLiteral("Quietly renamed"));
    QVERIFY(hover(a).contains(QStringLiteral("Smithson")));
    // Another item takes the cache; coming back asks the table again.
    QVERIFY(hover(b).contains(QStringLiteral("Jones")));
    QVERIFY(hover(a).contains(QStringLiteral("Quietly renamed")));

    // A change the view hears of forgets the cached text.
    m_doc->renameTable(m_a, QStringLiteral("Renamed"));
    const QString renamed = hover(a);
    QVERIFY2(renamed.contains(QStringLiteral("Renamed"))
                     && !renamed.contains(QStringLiteral("Quietly")),
             qPrintable(renamed));
    // The text before anyone is seated; seating a guest at the same table must also drop the
    // cached text.
    const QString seatedTip = hover(a);
    seated(m_a, 0, QStringLiteral("Guestley"));
    QVERIFY(hover(a) != seatedTip);
    QVERIFY(hover(a).contains(QStringLiteral("Guestley")));

    // Empty floor: no table's tip; the pane's own help may show instead.
    hover(floorPoint());
    // Qt takes a tip away after a short delay, so the check is repeated until it holds.
    QTRY_VERIFY(!QToolTip::isVisible() || !QToolTip::text().contains(QStringLiteral("Renamed")));
}

void tst_FloorPlanView::wheelFollowsTheStoredSetting_data()
{
    QTest::addColumn<int>("setting");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<QString>("effect");
    // Settings 0, 1 and 2 divide scrolling and zooming between the plain wheel and the wheel with
    // Ctrl. 0 and 2 zoom without Ctrl, in opposite directions; 1 zooms with Ctrl.
    QTest::newRow("0 alone") << 0 << false << "zoom out";
    QTest::newRow("0 with Ctrl") << 0 << true << "scroll";
    QTest::newRow("1 alone") << 1 << false << "scroll";
    QTest::newRow("1 with Ctrl") << 1 << true << "zoom out";
    QTest::newRow("2 alone") << 2 << false << "zoom in";
    QTest::newRow("2 with Ctrl") << 2 << true << "scroll";
    // Values outside 0 to 2 have no effect, neither zooming nor scrolling.
    QTest::newRow("3 alone") << 3 << false << "nothing";
    QTest::newRow("3 with Ctrl") << 3 << true << "nothing";
    QTest::newRow("-1 alone") << -1 << false << "nothing";
}

// One forward turn of the wheel over the plan, by misc/mouse_wheel_zooms.
void tst_FloorPlanView::wheelFollowsTheStoredSetting()
{
    QFETCH(int, setting);
    QFETCH(bool, ctrl);
    QFETCH(QString, effect);
    MNTestSettings settings;
    // Set before the wheel event is sent, as the turn is to follow the stored value.
    settings.store()->setMouseWheelZooms(setting);
    // From a scale of 1.0 on, both a step in and a step out are possible, so a zoom that does not
    // happen cannot be put down to a limit.
    while (m_view->zoomFactor() < 1.0)
        m_view->zoomIn();
    QVERIFY(m_view->canZoomIn() && m_view->canZoomOut());
    QScrollBar *v = m_view->verticalScrollBar();
    // In mid-range the bar can move either way, so a turn that should scroll cannot be lost at an
    // end.
    v->setValue((v->minimum() + v->maximum()) / 2);
    const int scroll = v->value();
    const double zoom = m_view->zoomFactor();

    const QPoint local = m_view->viewport()->rect().center();
    // An angle of 120 is one notch of a common wheel, as Qt counts in eighths of a degree: 15
    // degrees. Positive means turned away from the user.
    QWheelEvent wheel(QPointF(local), QPointF(m_view->viewport()->mapToGlobal(local)), QPoint(),
                      QPoint(0, 120), Qt::NoButton,
                      ctrl ? Qt::ControlModifier : Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_view->viewport(), &wheel);
    if (effect == QStringLiteral("zoom out")) {
        // One step out divides by the same 1.3 that a step in multiplies by: 1 / 1.3 = 0.7692308.
        QVERIFY(qAbs(m_view->zoomFactor() - zoom * 0.7692308) < 1e-4);
    } else if (effect == QStringLiteral("zoom in")) {
        QVERIFY(qAbs(m_view->zoomFactor() - zoom * 1.3) < 1e-4);
    } else {
        QCOMPARE(m_view->zoomFactor(), zoom);
        // Covers both remaining cases: the bar must have moved for "scroll" and must not have
        // moved for "nothing".
        QCOMPARE(v->value() != scroll, effect == QStringLiteral("scroll"));
    }
}

// The tip on a press on a row of seats points at the seat pressed.
void tst_FloorPlanView::rowOfSeatsTipPointsAtTheSeat()
{
    MNTestSettings settings;
    MNTable *row = MNPlanBuilder(*m_doc)
                           .table(QStringLiteral("Row"), 6)
                           .shape(MNTable::SeatRow)
                           .seats(6)
                           .at(700, 900)
                           .add();
    // Brings the whole plan into view, so that the row at (700, 900) can be pressed without
    // scrolling.
    m_view->zoomToFit();
    MNSeatGraphicsItem *seat = m_view->graphicsScene()->seatItem(row, 0);
    QVERIFY(seat);
    const QPoint local = m_view->mapFromScene(seat->scenePos());
    QVERIFY(m_view->viewport()->rect().contains(local));
    // Where the tip should point: the seat's own origin on the screen, not the centre of its
    // outline, which is where the press goes.
    const QPoint anchor = m_view->viewport()->mapToGlobal(local);
    const QPoint middle = m_view->viewport()->mapToGlobal(m_view->viewport()->rect().center());
    // Makes sure the seat is well away from the middle of the view. Otherwise a tip pointing at
    // the middle would pass as one pointing at the seat.
    QVERIFY((anchor - middle).manhattanLength() > 40);

    mouse(QEvent::MouseButtonPress, seat->sceneBoundingRect().center(), Qt::LeftButton,
          Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, seat->sceneBoundingRect().center(), Qt::LeftButton,
          Qt::NoButton);
    MNBalloonTip *tip = MNBalloonTip::currentBalloon();
    QVERIFY(tip);
    QCOMPARE(tip->title(), QStringLiteral("Move a row of seats"));
    // The pointer's end lies 18 px in from the side nearer the anchor, on the
    // edge towards it.
    const QRect frame(tip->pos(), tip->size());
    // A tip that points up hangs below the seat, so its top edge touches the anchor; otherwise its
    // bottom edge does. QRect::bottom() is the last row inside, one less than the true edge, hence
    // the + 1.
    QCOMPARE(tip->pointsUp() ? frame.top() : frame.bottom() + 1, anchor.y());
    // The pointer may sit near the left or the right end, so both are accepted. The right side
    // needs the same + 1 as the bottom.
    QVERIFY2(frame.left() + 18 == anchor.x() || frame.right() + 1 - 18 == anchor.x(),
             qPrintable(QStringLiteral("%1 %2").arg(frame.left()).arg(anchor.x())));
    // The current balloon is reached through a static function, so it is closed here and not left
    // standing for the next test.
    MNBalloonTip::hideBalloon();
}

void tst_FloorPlanView::textTipReadsAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("ampersand") << "Bar & Grill";
    // Text that already looks escaped must keep its entity as typed: the tip is to show "&amp;"
    // and not a bare "&".
    QTest::newRow("entity") << "Fish &amp; Chips";
    QTest::newRow("angle brackets") << "Dance <floor>";
    // The tags are part of the text and must be seen as such, not turned into bold type.
    QTest::newRow("markup") << "<b>Stage</b>";
    QTest::newRow("escaped less-than") << "A &lt; B";
}

// The hover tip of a floor-plan text shows the text itself, whatever
// characters it holds.
void tst_FloorPlanView::textTipReadsAsTyped()
{
    QFETCH(QString, typed);
    // Added through the document after the view was made, so the scene has to pick it up by
    // itself.
    MNText *text = m_doc->addText(newObjectId(), typed, QPointF(1000, 1000),
                                  m_doc->takeNextZOrder(), 0, QFont(), Qt::black);
    MNGraphicsItem *item = m_view->graphicsScene()->findTextItem(text);
    QVERIFY(item);
    // The tooltip event needs a viewport point, so the text must be in view before its centre is
    // mapped.
    m_view->ensureVisible(item);
    const QPoint local = m_view->mapFromScene(item->sceneBoundingRect().center());
    QHelpEvent event(QEvent::ToolTip, local, m_view->viewport()->mapToGlobal(local));
    QApplication::sendEvent(m_view->viewport(), &event);
    QVERIFY(QToolTip::isVisible());
    // What the tip's label shows: Qt decides between markup and plain text.
    const QString tip = QToolTip::text();
    // Does what the tip's label does: text that looks like markup is read as HTML, other text is
    // shown as it is. Comparing the raw string would fail wherever the text was escaped for
    // display.
    const QString shown =
            Qt::mightBeRichText(tip) ? QTextDocumentFragment::fromHtml(tip).toPlainText() : tip;
    QCOMPARE(shown, typed);
    // The tip belongs to the application and not to the view, so it is hidden before the next row
    // looks for its own.
    QToolTip::hideText();
}

MN_TEST_MAIN(tst_FloorPlanView)
#include "tst_floorplanview.moc"
