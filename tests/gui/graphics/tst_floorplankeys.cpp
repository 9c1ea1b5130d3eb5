// The floor plan's keys: nudging the selection by a small step or the snap
// size, one undo step per burst, guide lines after a single-item nudge, and
// stepping between tables and seats.
#include "mndocument.h"
#include "mntestsupport.h"
#include "mnfloorplangraphicsscene.h"
#include "mnfloorplangraphicsview.h"
#include "mnplanbuilder.h"
#include "mnrecordingshell.h"
#include "mnseatgraphicsitem.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mntablegraphicsitem.h"
#include "mntestmain.h"

#include <QtTest>

#include <memory>

// Drives a shown floor plan view with key clicks and checks what follows in the scene, the plan
// and the undo history. Before each test, init builds a plan with table A at (500, 500) and table
// B at (1500, 500), and a view over it. The tests select items, send keys to the view and compare
// the items' places with the positions stored in the tables. The recording shell's checkpoints
// show which undo steps were asked for. Lengths are in plan units, 167 to the metre.
class tst_FloorPlanKeys : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void nudgeStep_data();
    void nudgeStep();
    void nudgeSnapsToTheGrid();
    void oneUndoStepPerBurst();
    void guideLinesOnlyForOneItem();
    void frozenArrowsMoveNothing();
    void tableAndSeatNavigation();
    void escapeEndsBackgroundSizing();

private:
    // Asks the scene at the time of the call, so the result is its present item for the table, or
    // null if it has none.
    MNTableGraphicsItem *tableItem(MNTable *table) const
    {
        return m_view->graphicsScene()->findTableItem(table);
    }

    // Declared before the shell and the view, which are both given its raw pointer. Members are
    // destroyed in reverse order, so the document goes last even if cleanup did not run.
    std::unique_ptr<MNDocument> m_doc;
    std::unique_ptr<MNRecordingShell> m_shell;
    std::unique_ptr<MNFloorPlanGraphicsView> m_view;
    // Set again by init for each test and not deleted here. They are stale once cleanup has
    // dropped the document.
    MNTable *m_a = nullptr;
    MNTable *m_b = nullptr;
};

void tst_FloorPlanKeys::init()
{
    m_doc = std::make_unique<MNDocument>();
    m_shell = std::make_unique<MNRecordingShell>(m_doc.get());
    m_a = MNPlanBuilder(*m_doc).table(QStringLiteral("A"), 4).at(500, 500).add();
    m_b = MNPlanBuilder(*m_doc).table(QStringLiteral("B"), 3).at(1500, 500).add();
    // The plan's history tells a burst's step from a new one.
    markPlanSaved(m_doc.get());
    m_view = std::make_unique<MNFloorPlanGraphicsView>(nullptr, m_doc.get());
    m_view->resize(800, 600);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get(), 20000));
}

void tst_FloorPlanKeys::cleanup()
{
    // Same order as the members' own destruction: the view and the shell hold the document's
    // pointer, so the document must go last.
    m_view.reset();
    m_shell.reset();
    m_doc.reset();
}

void tst_FloorPlanKeys::nudgeStep_data()
{
    // Key and modifiers travel as plain ints; nudgeStep casts them back to the Qt types.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QPointF>("delta");
    // At 167 units to the metre, 8.35 units are 5 cm and the 1.67 units with Shift are 1 cm.
    QTest::newRow("right") << int(Qt::Key_Right) << int(Qt::NoModifier) << QPointF(8.35, 0);
    QTest::newRow("shift+right") << int(Qt::Key_Right) << int(Qt::ShiftModifier)
                                 << QPointF(1.67, 0);
    QTest::newRow("left") << int(Qt::Key_Left) << int(Qt::NoModifier) << QPointF(-8.35, 0);
    QTest::newRow("up") << int(Qt::Key_Up) << int(Qt::NoModifier) << QPointF(0, -8.35);
    QTest::newRow("shift+down") << int(Qt::Key_Down) << int(Qt::ShiftModifier) << QPointF(0, 1.67);
}

void tst_FloorPlanKeys::nudgeStep()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QPointF, delta);
    MNTableGraphicsItem *item = tableItem(m_a);
    item->setSelected(true);
    const QPointF before = item->pos();
    // Clears the unsaved state just before the key, so that needsSaving below can only come from
    // the nudge.
    markPlanSaved(m_doc);
    QTest::keyClick(m_view.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    const QPointF moved = item->pos() - before;
    QVERIFY2(qAbs(moved.x() - delta.x()) < 0.01 && qAbs(moved.y() - delta.y()) < 0.01,
             qPrintable(QStringLiteral("moved %1, %2").arg(moved.x()).arg(moved.y())));
    // Stored through the plan exactly where it stands, as a drag stores it.
    QCOMPARE(m_a->position(), before + delta);
    QCOMPARE(item->pos(), m_a->position());
    QVERIFY(m_doc->needsSaving());
    // B is not selected, so it must stay where init put it.
    QCOMPARE(tableItem(m_b)->pos(), QPointF(1500, 500));
}

void tst_FloorPlanKeys::nudgeSnapsToTheGrid()
{
    // Snap size 0.5 m in a plan measured in metres.
    m_doc->setDimensions(MNUnitMetres, 20, 15, m_doc->chairSize(MNUnitMetres), false, false, true,
                         1, 0.5);
    double snap = 0.0;
    // Fills snap with the grid step in plan units: 0.5 m x 167 = 83.5.
    QVERIFY(m_doc->snapToGrid(MNUnitPlan, snap));
    MNTableGraphicsItem *item = tableItem(m_a);
    item->setSelected(true);
    const QPointF before = item->pos();
    QTest::keyClick(m_view.get(), Qt::Key_Right, Qt::ShiftModifier);
    // Shift does not shorten a snapped step; the result lies on the grid.
    QVERIFY(item->x() > before.x());
    // Rounding to the grid can lengthen or shorten the step by up to half a cell. Here the item
    // goes from 500 to 584.5, a move of 84.5 against a step of 83.5.
    QVERIFY(qAbs(item->x() - before.x() - snap) <= snap / 2 + 0.01);
    // The nudge lands on a whole number of cells: 500 + 83.5 = 583.5, which is 6.99 cells and
    // rounds to 7, or 584.5. The untouched y is rounded too: 500 is 5.99 cells and becomes 6, or
    // 501.
    const double cells = item->x() / snap;
    QVERIFY2(qAbs(cells - qRound(cells)) < 1e-6, qPrintable(QString::number(item->x())));
    // On the grid, not on the nearest whole unit.
    QCOMPARE(m_a->position(), QPointF(7 * 83.5, 6 * 83.5));
}

void tst_FloorPlanKeys::oneUndoStepPerBurst()
{
    tableItem(m_a)->setSelected(true);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(m_view.get(), Qt::Key_Right);
    // Four clicks in quick succession with the same selection count as one burst, so the shell
    // sees a single checkpoint.
    QCOMPARE(m_shell->checkpoints, QStringList { QStringLiteral("Move item") });
    // Another selection starts a new step; so does a pause.
    tableItem(m_b)->setSelected(true);
    // A is still selected, since setSelected adds to the selection. The key follows at once, so it
    // is the changed selection, not a pause, that ends the burst.
    QTest::keyClick(m_view.get(), Qt::Key_Down);
    QCOMPARE(m_shell->checkpoints.size(), 2);
    // The extra 100 ms puts the wait clearly past the gap, so the next key cannot fall into the
    // old burst.
    QTest::qWait(MNFloorPlanGraphicsView::nudgeBurstGapMs + 100);
    QTest::keyClick(m_view.get(), Qt::Key_Down);
    QCOMPARE(m_shell->checkpoints.size(), 3);
    // Nothing selected: nothing moves and no step is taken.
    m_view->graphicsScene()->clearSelection();
    // Waits again so that the burst has ended: otherwise a missing step could be put down to the
    // burst and not to the empty selection.
    QTest::qWait(MNFloorPlanGraphicsView::nudgeBurstGapMs + 100);
    QTest::keyClick(m_view.get(), Qt::Key_Down);
    QCOMPARE(m_shell->checkpoints.size(), 3);
}

void tst_FloorPlanKeys::guideLinesOnlyForOneItem()
{
    MNTableGraphicsItem *item = tableItem(m_a);
    item->setSelected(true);
    QTest::keyClick(m_view.get(), Qt::Key_Right);
    QCOMPARE(m_view->guideItem(), static_cast<QGraphicsItem *>(item));
    // The lines go away by themselves some time after the nudge. Waiting for that also means the
    // next check starts without a leftover guide item.
    QTRY_VERIFY_WITH_TIMEOUT(!m_view->guideItem(), 10000);

    tableItem(m_b)->setSelected(true);
    QTest::keyClick(m_view.get(), Qt::Key_Right);
    // A and B are both selected now, and a nudge of two items shows no guide lines.
    QVERIFY(!m_view->guideItem());

    m_view->graphicsScene()->clearSelection();
    // Back to one selected item, the case that showed lines above, so the switch is the sole
    // reason for their absence.
    m_view->setShowGuideLines(false);
    item->setSelected(true);
    QTest::keyClick(m_view.get(), Qt::Key_Right);
    QVERIFY(!m_view->guideItem());
}

void tst_FloorPlanKeys::frozenArrowsMoveNothing()
{
    MNTableGraphicsItem *item = tableItem(m_a);
    item->setSelected(true);
    m_view->setFrozen(true);
    const QPointF before = item->pos();
    QTest::keyClick(m_view.get(), Qt::Key_Right);
    QCOMPARE(item->pos(), before);
    QVERIFY(m_shell->checkpoints.isEmpty());
    // Stepping between tables still works.
    QTest::keyClick(m_view.get(), Qt::Key_Right, Qt::AltModifier);
    // The plain arrow and Alt+arrow differ here: the first would change the plan and is refused,
    // the second only changes the selection.
    QCOMPARE(m_view->selectedTableItem(), tableItem(m_b));
}

void tst_FloorPlanKeys::tableAndSeatNavigation()
{
    MNTable *empty = MNPlanBuilder(*m_doc).table(QStringLiteral("E"), 0).at(900, 900).add();
    m_view->updateOnRefresh();
    // Without this check a missing item would let the later comparison pass as null against null.
    QVERIFY(m_view->graphicsScene()->findTableItem(empty));
    MNGraphicsScene *scene = m_view->graphicsScene();
    // The selected seat as its table and index, or (null, -1) when no seat is selected, so that
    // one comparison checks both.
    auto seatOf = [this]() -> QPair<MNTable *, int> {
        MNSeatGraphicsItem *seat = m_view->selectedSeatItem();
        return seat ? qMakePair(seat->table(), seat->seatIndex()) : qMakePair(nullptr, -1);
    };

    // Nothing selected: forward to the first table, backward to the last.
    QTest::keyClick(m_view.get(), Qt::Key_BracketRight, Qt::ControlModifier);
    QCOMPARE(m_view->selectedTableItem(), scene->findTableItem(m_a));
    // Tables without seats count; the order wraps round.
    QTest::keyClick(m_view.get(), Qt::Key_Left, Qt::AltModifier);
    // The order is A, B, E, as the tables were added. One step back from A wraps to E, and a
    // further step back gives B.
    QCOMPARE(m_view->selectedTableItem(), scene->findTableItem(empty));
    QTest::keyClick(m_view.get(), Qt::Key_BracketLeft, Qt::ControlModifier);
    QCOMPARE(m_view->selectedTableItem(), scene->findTableItem(m_b));

    // Seats: up from seat 0 of the first table skips the seatless table.
    scene->clearSelection();
    QTest::keyClick(m_view.get(), Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(seatOf(), qMakePair(m_a, 0));
    QTest::keyClick(m_view.get(), Qt::Key_Up, Qt::AltModifier);
    // Going back from A's first seat passes E, which has no seats, and ends on the last of B's
    // three seats, index 2.
    QCOMPARE(seatOf(), qMakePair(m_b, 2));
    QTest::keyClick(m_view.get(), Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(seatOf(), qMakePair(m_a, 0));
    // From a seat, table navigation shows its table.
    QTest::keyClick(m_view.get(), Qt::Key_Right, Qt::AltModifier);
    // A seat of A is selected, so the step goes to A itself and not on to B.
    QCOMPARE(m_view->selectedTableItem(), scene->findTableItem(m_a));
}

void tst_FloorPlanKeys::escapeEndsBackgroundSizing()
{
    MNTableGraphicsItem *item = tableItem(m_a);
    item->setSelected(true);
    // The window is a child of the view, so it cannot outlive the view.
    m_view->setToolWindow(MNFloorPlanGraphicsView::ToolWindow::BackgroundSizing,
                          new QWidget(m_view.get()));
    QVERIFY(m_view->isBackgroundSizingActive());
    // Taken after the window is set, so the checks below see what Escape alone does.
    markPlanSaved(m_doc);
    QTest::keyClick(m_view.get(), Qt::Key_Escape);
    QVERIFY(!m_view->isBackgroundSizingActive());
    QVERIFY(!m_doc->needsSaving());
    QVERIFY(m_shell->checkpoints.isEmpty());
    QCOMPARE(item->pos(), QPointF(500, 500));
}

// The class with Q_OBJECT is defined in this .cpp file, so its moc output has to be included below
// for the test to link.
MN_TEST_MAIN(tst_FloorPlanKeys)
#include "tst_floorplankeys.moc"
