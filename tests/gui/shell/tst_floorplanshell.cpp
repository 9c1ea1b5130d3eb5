// The floor plan pane inside the main window: tables the table dialog adds
// at the centre are spread out and selected, and a wall drawn with the mouse
// is one undo step.
#include "mndocument.h"
#include "mnfloorplangraphicsscene.h"
#include "mnfloorplangraphicsview.h"
#include "mnfloorplanobjects.h"
#include "mngraphicsitem.h"
#include "mnmainwinimpl.h"
#include "mnobject.h"
#include "mnpanetabs.h"
#include "mnshellfixture.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mntablegraphicsitem.h"

#include <QAction>
#include <QMouseEvent>
#include <QtTest>

#include <memory>

namespace {

void sendMouse(QGraphicsView *view, QEvent::Type type, const QPointF &scenePos)
{
    const QPointF local = view->mapFromScene(scenePos);
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease
            ? Qt::MouseButtons(Qt::NoButton)
            : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, local, view->viewport()->mapToGlobal(local), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &event);
}

void click(QGraphicsView *view, const QPointF &scenePos)
{
    sendMouse(view, QEvent::MouseButtonPress, scenePos);
    sendMouse(view, QEvent::MouseButtonRelease, scenePos);
}

} // namespace

class tst_FloorPlanShell : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void newTablesAreSpreadAndSelected();
    void drawnWallIsOneUndoStep();

private:
    MNTopTab *showFloorPlan();

    std::unique_ptr<MNShellFixture> m_shell;
};

void tst_FloorPlanShell::init()
{
    m_shell = std::make_unique<MNShellFixture>();
}

void tst_FloorPlanShell::cleanup()
{
    m_shell.reset();
}

MNTopTab *tst_FloorPlanShell::showFloorPlan()
{
    MNMainWinImpl *window = m_shell->window();
    window->findChild<QAction *>(QStringLiteral("m_addTablesTaskAction"))->trigger();
    auto *top = window->findChild<MNTopTab *>(QStringLiteral("topPane"));
    top->setCurrentWidget(top->getFloorPlanPane());
    return top;
}

void tst_FloorPlanShell::newTablesAreSpreadAndSelected()
{
    MNTopTab *top = showFloorPlan();
    MNDocument *doc = m_shell->document();
    doc->setDimensions(MNUnitMetres, 30, 15, doc->chairSize(MNUnitMetres), false, false, false, 1,
                       0.5);
    MNFloorPlanGraphicsScene *scene = top->getFloorPlanView()->floorPlanScene();
    scene->setupRoom();
    const QPointF centre = MNShellServices::roomCentre(doc);
    QList<MNTable *> tables;
    for (int i = 0; i < 6; ++i)
        tables.append(doc->addTable(newObjectId(), MNTable::Circular, doc->nextTableName(), 8, 0, 8,
                                    0, {}, centre, doc->takeNextZOrder(), QString(), false, true, 0,
                                    0, 0, false, {}, 1, true, false, true, MNGradient(), 0, 0));
    m_shell->window()->placeNewTables(tables, centre);

    QSet<QPair<double, double>> places;
    for (MNTable *table : tables) {
        MNTableGraphicsItem *item = scene->findTableItem(table);
        QVERIFY(item->isSelected());
        QVERIFY(!item->overlapsOtherItem());
        QCOMPARE(table->position(), item->pos());
        places.insert({ item->x(), item->y() });
    }
    QCOMPARE(places.size(), 6);
    QVERIFY(m_shell->messages().entries.isEmpty());
}

void tst_FloorPlanShell::drawnWallIsOneUndoStep()
{
    MNTopTab *top = showFloorPlan();
    MNFloorPlanGraphicsView *view = top->getFloorPlanView();
    MNDocument *doc = m_shell->document();
    view->openWallWindow();
    QVERIFY(view->isWallWindowOpen());

    click(view, QPointF(300, 300));
    click(view, QPointF(900, 300));
    click(view, QPointF(900, 800));
    sendMouse(view, QEvent::MouseButtonDblClick, QPointF(900, 800));
    sendMouse(view, QEvent::MouseButtonRelease, QPointF(900, 800));
    QCOMPARE(doc->walls().size(), 1);
    QCOMPARE(doc->walls().first()->points().size(), 3);
    QTRY_VERIFY(!view->isWallWindowOpen());

    auto *undo = m_shell->window()->findChild<QAction *>(QStringLiteral("m_editUndoAction"));
    QVERIFY(undo->isEnabled());
    QCOMPARE(undo->text(), QStringLiteral("&Undo Add line"));
    undo->trigger();
    QVERIFY(doc->walls().isEmpty());
    QVERIFY(view->floorPlanScene()->graphicsItems(true, false, false).isEmpty());
}

QTEST_MAIN(tst_FloorPlanShell)
#include "tst_floorplanshell.moc"
