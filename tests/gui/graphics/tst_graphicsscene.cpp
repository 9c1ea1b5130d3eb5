// The scene and item bases of the picture panes: seat display modes, lookups,
// stacking, moving items with the mouse, turning and overlap.
#include "mndocument.h"
#include "mnfloorplanobjects.h"
#include "mngraphicsscene.h"
#include "mnguest.h"
#include "mnplanfixture.h"
#include "mnrecordingshell.h"
#include "mnseatgraphicsitem.h"
#include "mnseattextgraphicsitem.h"
#include "mntable.h"
#include "mntablegraphicsitem.h"
#include "mntestgraphicsscene.h"
#include "mntestsupport.h"
#include "mntestmain.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QtTest>

#include <memory>

namespace {

// A plain item with a rectangle and, when given, a plan object.
class BoxItem : public MNGraphicsItem
{
public:
    // The rectangle is in item coordinates and the base class gets the scene and document. The
    // object may be null, which gives an item without a plan object behind it.
    BoxItem(MNGraphicsScene *scene, MNDocument *document, MNGraphicalObject *object,
            const QRectF &rect, QGraphicsItem *parent = nullptr)
        : MNGraphicsItem(parent, scene, document, true, true), m_object(object), m_rect(rect)
    {
    }
    QRectF objectRect() const override { return m_rect; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        // Without a pen the black fill ends exactly at the rectangle. The selection is painted
        // last so that the fill cannot cover it.
        painter->setPen(Qt::NoPen);
        painter->setBrush(Qt::black);
        painter->drawRect(m_rect);
        paintSelection(painter);
    }
    QString toolTipText(int) const override { return QString(); }
    void showContextMenu(const QPoint &) override { }
    void edit() override { }
    MNGraphicalObject *graphicalObject() const override { return m_object; }
    bool matchesText(const QString &) const override { return false; }

private:
    MNGraphicalObject *m_object;
    QRectF m_rect;
};

// The rectangle runs from -50 to 50 both ways, so the position is the centre of the box. Boxes at
// (1000, 1000) and (1040, 1040) therefore overlap, spanning 950 to 1050 and 990 to 1090, while one
// at (2000, 2000) is clear of both.
BoxItem *addBox(MNTestGraphicsScene &scene, const QPointF &position, double z,
                MNGraphicalObject *object = nullptr)
{
    auto *box = new BoxItem(&scene, scene.document(), object, QRectF(-50, -50, 100, 100));
    box->addToScene();
    box->setPos(position);
    box->setZValue(z);
    return box;
}

// Press, move and release as the scene gets them from a view.
void mouseDrag(QGraphicsScene &scene, const QPointF &from, const QPointF &to,
               Qt::MouseButton button = Qt::LeftButton)
{
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setScenePos(from);
    press.setLastScenePos(from);
    // QGraphicsItem works out a drag from the point where the button went down, not from the last
    // position, so every event of the sequence has to carry it.
    press.setButtonDownScenePos(button, from);
    press.setButton(button);
    press.setButtons(button);
    QCoreApplication::sendEvent(&scene, &press);
    // Equal points give a press and a release with no move between them, which is a plain click.
    if (from != to) {
        QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
        move.setScenePos(to);
        move.setLastScenePos(from);
        move.setButtonDownScenePos(button, from);
        // No button caused the move, so only the set of held buttons is filled in. Items look at
        // that set to tell a drag from hovering.
        move.setButtons(button);
        QCoreApplication::sendEvent(&scene, &move);
    }
    QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
    release.setScenePos(to);
    release.setLastScenePos(to);
    release.setButtonDownScenePos(button, from);
    release.setButton(button);
    // After the release nothing is held any more. The empty set is what makes QGraphicsScene let
    // go of the item that grabbed the mouse.
    release.setButtons(Qt::NoButton);
    QCoreApplication::sendEvent(&scene, &release);
}

MNTable *addRoundTable(MNDocument &doc, const QString &name, const QPointF &position)
{
    // Only the document is told about the table. A scene already showing that document adds the
    // item by itself, so callers can look it up straight afterwards.
    return doc.addTable(QString(), MNTable::Circular, name, 6, 0, 0, 0, {}, position, 0.0,
                        QString(), false, true, 0.0, 0.0, 0, false, {}, 1, true, false, true,
                        MNGradient(), 0, 0);
}

} // namespace

class tst_GraphicsScene : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs init and cleanup around each test function and around each data row, so no row
    // sees the changes made by the one before.
    void init();
    void cleanup();

    // Seat display modes
    void seatDisplayModes_data();
    void seatDisplayModes();
    void displayNoneShowsNothing();

    // Lookups
    void lookupsFollowItemsInAndOut();
    void selectionQueries();

    // Stacking
    void bringToFront_data();
    void bringToFront();
    void sendToBack_data();
    void sendToBack();
    void changeZRaisesTheTableWithItsSeats();

    // Moving, turning, overlap and selection frame
    void dragStoresEveryMovedTableInOneStep();
    void dragIsClampedIntoTheScene_data();
    void dragIsClampedIntoTheScene();
    void releasesThatRecordNothing_data();
    void releasesThatRecordNothing();
    void turnsAboutTheCentre();
    void overlapIgnoresOwnSeats();
    void selectionFrameOnTheObjectRectangle();
    void repaintOnScoreOnlyWithHeatmap();

    // Printing
    void printTilesHoldTheWholePlan();
    void printPagesRunRowByRow();
    void printOfNothingDrawsNothing();

private:
    // The declaration order matters too: members are destroyed from the last to the first, so the
    // scene and the shell go before the document they point to, just as in cleanup.
    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<MNDocument> m_doc;
    // Holds plain pointers to tables and guests of the current document. They are good only until
    // cleanup, and the next init replaces them.
    MNPlanFixture m_plan;
    std::unique_ptr<MNRecordingShell> m_shell;
    std::unique_ptr<MNTestGraphicsScene> m_scene;
};

void tst_GraphicsScene::init()
{
    m_settings = std::make_unique<MNTestSettings>();
    m_doc = std::make_unique<MNDocument>();
    // The plan is filled in before the scene is built, so build() finds both tables and their
    // guests. The shell and the scene each keep to this one document.
    m_plan = buildSmallPlan(*m_doc);
    m_shell = std::make_unique<MNRecordingShell>(m_doc.get());
    m_scene = std::make_unique<MNTestGraphicsScene>(m_doc.get());
    m_scene->build();
}

void tst_GraphicsScene::cleanup()
{
    // Taken down in the reverse order of init, because the scene and the shell were given a raw
    // pointer to the document.
    m_scene.reset();
    m_shell.reset();
    m_doc.reset();
    m_settings.reset();
}

void tst_GraphicsScene::seatDisplayModes_data()
{
    // A mode has two numbers: the mode itself and its place in the combo box. The fourteen valid
    // rows use each place from 0 to 13 once, so the mapping can be reversed; mode 8, for example,
    // is at place 1.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("position");
    // QFETCH declares a local variable named after its column, so this flag needs a name other
    // than that of the text column.
    QTest::addColumn<bool>("name_");
    QTest::addColumn<bool>("symbol");
    QTest::addColumn<bool>("plain");
    QTest::newRow("0") << 0 << "Circular+name" << 0 << true << true << true;
    QTest::newRow("1") << 1 << "Circular" << 5 << false << true << true;
    QTest::newRow("2") << 2 << "Name only" << 10 << true << false << false;
    QTest::newRow("3") << 3 << "None" << 13 << false << false << false;
    QTest::newRow("4") << 4 << "Name only (radial)" << 11 << true << false << false;
    QTest::newRow("5") << 5 << "Rectangular" << 6 << false << true << true;
    QTest::newRow("6") << 6 << "Chair" << 7 << false << true << true;
    QTest::newRow("7") << 7 << "Name only (banquet)" << 12 << true << false << false;
    QTest::newRow("8") << 8 << "Rectangular+name" << 1 << true << true << true;
    QTest::newRow("9") << 9 << "Chair+name" << 2 << true << true << true;
    // The image modes show a symbol but not a plain one, so the last two flags differ here. In the
    // other valid modes they agree.
    QTest::newRow("10") << 10 << "Square image+name" << 3 << true << true << false;
    QTest::newRow("11") << 11 << "Circular image+name" << 4 << true << true << false;
    QTest::newRow("12") << 12 << "Square image" << 8 << false << true << false;
    QTest::newRow("13") << 13 << "Circular image" << 9 << false << true << false;
    // Modes outside 0 to 13 have no name, show nothing and fall back to place 0.
    QTest::newRow("beyond") << 14 << "" << 0 << false << false << false;
    QTest::newRow("negative") << -1 << "" << 0 << false << false << false;
}

void tst_GraphicsScene::seatDisplayModes()
{
    QFETCH(int, mode);
    QFETCH(QString, name);
    QFETCH(int, position);
    QFETCH(bool, name_);
    QFETCH(bool, symbol);
    QFETCH(bool, plain);
    QCOMPARE(seatDisplayName(mode), name);
    QCOMPARE(comboIndexForSeatDisplayMode(mode), position);
    // Unknown modes are left out of the way back: 14 and -1 both go to place 0, and place 0 leads
    // to mode 0, not to either of them.
    if (!name.isEmpty())
        QCOMPARE(seatDisplayModeForComboIndex(position), mode);
    QCOMPARE(seatDisplayShowsName(mode), name_);
    QCOMPARE(seatDisplayShowsSymbol(mode), symbol);
    QCOMPARE(seatDisplayShowsPlainSymbol(mode), plain);
}

void tst_GraphicsScene::displayNoneShowsNothing()
{
    QCOMPARE(seatDisplayModeForComboIndex(1), 8);
    QCOMPARE(comboIndexForSeatDisplayMode(8), 1);
    QVERIFY(seatDisplayName(14).isEmpty());
    // The last place is 13, so 14 is one past the end and yields mode 0.
    QCOMPARE(seatDisplayModeForComboIndex(14), 0);

    m_scene->displaySeats(MNSeatDisplay::None);
    QCOMPARE(m_scene->seatDisplay(), MNSeatDisplay::None);
    QVERIFY(!m_scene->seatDisplayShowsName());
    QVERIFY(!m_scene->seatDisplayShowsSymbol());
    QVERIFY(!m_scene->seatDisplayShowsPlainSymbol());
    // displaySeats rebuilt the scene: the new seats are built for the mode.
    MNSeatGraphicsItem *seat = m_scene->seatItem(m_plan.roundTable, 0);
    // The seat is looked up only after the mode change, since the rebuild replaces the items; a
    // pointer taken earlier would belong to the old set.
    QVERIFY(seat);
    QCOMPARE(seat->textItem()->mode(), int(MNSeatDisplay::None));
}

void tst_GraphicsScene::lookupsFollowItemsInAndOut()
{
    MNTableGraphicsItem *round = m_scene->findTableItem(m_plan.roundTable);
    QVERIFY(round);
    QCOMPARE(round->table(), m_plan.roundTable);
    // The general lookup by plan object and the one by table have to return the very same item.
    QCOMPARE(m_scene->findObjectItem(m_plan.rectTable), m_scene->findTableItem(m_plan.rectTable));
    QCOMPARE(m_scene->seatItem(m_plan.roundTable, 3), round->seatItem(3));
    // The round table has eight seats, numbered 0 to 7, so 8 is the first index without a seat and
    // gives null.
    QCOMPARE(m_scene->seatItem(m_plan.roundTable, 8), nullptr);
    // Ann sits on seat 0 of the round table; Eve has no seat.
    QCOMPARE(m_scene->seatItemOfGuest(m_plan.guests.at(0)), round->seatItem(0));
    QCOMPARE(m_scene->seatItemOfGuest(m_plan.guests.at(4)), nullptr);
    QCOMPARE(m_scene->tableItems().size(), 2);
    QCOMPARE(m_scene->seatItems().size(), 8 + 6);

    // A table added to the plan gets its item; a deleted one loses it.
    MNTable *third = addRoundTable(*m_doc, QStringLiteral("Table 3"), QPointF(2000, 2000));
    // Nothing rebuilds the scene or runs the event loop in between, so the item must be there as
    // soon as addTable returns.
    QVERIFY(m_scene->findTableItem(third));
    QCOMPARE(m_scene->findTableItem(third)->pos(), QPointF(2000, 2000));
    m_doc->deleteTable(m_plan.rectTable, false);
    QCOMPARE(m_scene->findTableItem(m_plan.rectTable), nullptr);
    // Guest 5 sat at the deleted table, so the seat item found through the guest has to go
    // together with the table.
    QCOMPARE(m_scene->seatItemOfGuest(m_plan.guests.at(5)), nullptr);

    // An item taken out of the scene is no longer found there.
    m_scene->removeItem(round);
    QCOMPARE(m_scene->findTableItem(m_plan.roundTable), nullptr);
    QCOMPARE(m_scene->seatItemOfGuest(m_plan.guests.at(0)), nullptr);
    // removeItem handed ownership of the table item to the caller, and adding it gives it back to
    // the scene. The lookup then returns the same pointer, not a new item.
    m_scene->addItem(round);
    QCOMPARE(m_scene->findTableItem(m_plan.roundTable), round);
}

void tst_GraphicsScene::selectionQueries()
{
    MNTableGraphicsItem *round = m_scene->findTableItem(m_plan.roundTable);
    MNTableGraphicsItem *rect = m_scene->findTableItem(m_plan.rectTable);
    // Only seats selected: guests, but no plan objects.
    rect->seatItem(0)->setSelected(true);
    // Two seats are selected but one guest is expected below, because an empty seat contributes
    // nobody.
    rect->seatItem(2)->setSelected(true);
    QVERIFY(m_scene->selectedObjects().isEmpty());
    QCOMPARE(m_scene->selectedGuests(), QSet<MNGuest *>({ m_plan.guests.at(5) }));

    round->setSelected(true);
    QCOMPARE(m_scene->selectedObjects(), QList<MNGraphicalObject *>({ m_plan.roundTable }));
    // A selected table brings in everyone seated at it, guests 0 to 3. Guest 5 comes from the
    // seats still selected at the other table.
    QCOMPARE(m_scene->selectedGuests(),
             QSet<MNGuest *>({ m_plan.guests.at(0), m_plan.guests.at(1), m_plan.guests.at(2),
                               m_plan.guests.at(3), m_plan.guests.at(5) }));

    m_scene->clearSelection();
    m_scene->selectObjectItem(m_plan.rectTable);
    QCOMPARE(m_scene->selectedItems(), QList<QGraphicsItem *>({ rect }));
    // The topmost selectable item under a point: the seat over its table.
    QCOMPARE(m_scene->topSelectableItemAt(rect->mapToScene(rect->seatItem(1)->pos())),
             rect->seatItem(1));
    QCOMPARE(m_scene->topSelectableItemAt(rect->pos()), rect);
    // No item lies at this point, and the answer is null.
    QCOMPARE(m_scene->topSelectableItemAt(QPointF(3000, 3000)), nullptr);
}

void tst_GraphicsScene::bringToFront_data()
{
    QTest::addColumn<QList<double>>("others");
    QTest::addColumn<double>("expected");
    // The item starts at 5 and ends one above the highest of itself and the boxes it overlaps: 9 +
    // 1 = 10 here. With nothing overlapping, or only a box at 1, its own 5 is the highest and the
    // result is 6.
    QTest::newRow("over 2 and 9") << QList<double> { 2.0, 9.0 } << 10.0;
    QTest::newRow("overlapping nothing") << QList<double> {} << 6.0;
    QTest::newRow("already in front") << QList<double> { 1.0 } << 6.0;
}

void tst_GraphicsScene::bringToFront()
{
    QFETCH(QList<double>, others);
    QFETCH(double, expected);
    // The tables and seats are cleared away so that their z values cannot enter the result.
    m_scene->clear();
    MNShape *shape = m_doc->addShape(QString(), 0, QString(), QPointF(), 5.0, QString(), 1.0, 1.0,
                                     0, QFont(), Qt::black, MNGradient(Qt::white), Qt::black);
    BoxItem *item = addBox(*m_scene, QPointF(1000, 1000), 5.0, shape);
    for (double z : others)
        addBox(*m_scene, QPointF(1040, 1040), z);
    // This box is far higher but does not touch the item. If it were counted, the item would end
    // at 51.
    addBox(*m_scene, QPointF(2000, 2000), 50.0);
    m_scene->bringItemToFront(item);
    QCOMPARE(item->zValue(), expected);
    // The plan object keeps the new value.
    QCOMPARE(shape->z(), expected);
}

void tst_GraphicsScene::sendToBack_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("other");
    QTest::addColumn<double>("expected");
    QTest::addColumn<double>("otherAfter");
    // The target is one below the lowest of the two: 3 - 1 = 2, or 5 - 1 = 4 when the other box is
    // above. It may not fall under 0, so where there is no room the item stops at 0 and the other
    // box is raised by what is lacking: 0 - 1 lacks 1 and lifts 0 to 1, 0.5 - 1 lacks 0.5 and
    // lifts 0.5 to 1.
    QTest::newRow("both at 0") << 0.0 << 0.0 << 0.0 << 1.0;
    QTest::newRow("room below") << 5.0 << 3.0 << 2.0 << 3.0;
    QTest::newRow("other above") << 5.0 << 8.0 << 4.0 << 8.0;
    QTest::newRow("just above 0") << 2.0 << 0.5 << 0.0 << 1.0;
}

void tst_GraphicsScene::sendToBack()
{
    QFETCH(double, start);
    QFETCH(double, other);
    QFETCH(double, expected);
    QFETCH(double, otherAfter);
    m_scene->clear();
    // These boxes have no plan object, so the scene must also cope with a null graphicalObject()
    // while restacking.
    BoxItem *item = addBox(*m_scene, QPointF(1000, 1000), start);
    BoxItem *below = addBox(*m_scene, QPointF(1040, 1040), other);
    m_scene->sendItemToBack(item);
    QCOMPARE(item->zValue(), expected);
    QCOMPARE(below->zValue(), otherAfter);
    QVERIFY(item->zValue() >= 0.0);
}

void tst_GraphicsScene::changeZRaisesTheTableWithItsSeats()
{
    MNTableGraphicsItem *round = m_scene->findTableItem(m_plan.roundTable);
    const double table = round->zValue();
    QList<double> seats;
    QList<double> labels;
    for (MNSeatGraphicsItem *seat : round->seatItems()) {
        seats << seat->zValue();
        labels << seat->textItem()->zValue();
    }
    // Clearing the modified state first means that the last check can only be met by the change of
    // z.
    markPlanSaved(m_doc);
    // The argument is an amount to add, not the new value. Table, seats and labels must all shift
    // by the same 2, or their order among each other would break.
    round->changeZ(2.0);
    QCOMPARE(round->zValue(), table + 2.0);
    QCOMPARE(m_plan.roundTable->z(), table + 2.0);
    for (int i = 0; i < seats.size(); ++i) {
        QCOMPARE(round->seatItem(i)->zValue(), seats.at(i) + 2.0);
        QCOMPARE(round->seatItem(i)->textItem()->zValue(), labels.at(i) + 2.0);
        // Seats stay above their table in seat order, labels above their seat.
        QVERIFY(round->seatItem(i)->zValue() > round->zValue());
        QVERIFY(round->seatItem(i)->textItem()->zValue() > round->seatItem(i)->zValue());
    }
    QVERIFY(m_doc->needsSaving());
}

void tst_GraphicsScene::dragStoresEveryMovedTableInOneStep()
{
    MNTable *third = addRoundTable(*m_doc, QStringLiteral("Table 3"), QPointF(1500, 1500));
    const QList<MNTable *> tables { m_plan.roundTable, m_plan.rectTable, third };
    QList<QPointF> before;
    for (MNTable *table : tables) {
        before << table->position();
        // With all three selected, pressing on one keeps the selection, and Qt moves the other
        // selected items along with the grabbed one.
        m_scene->findTableItem(table)->setSelected(true);
    }
    markPlanSaved(m_doc);
    // Grab the rectangular table by its top and move everything by (120, 80).
    MNTableGraphicsItem *grabbed = m_scene->findTableItem(m_plan.rectTable);
    const QPointF from = grabbed->pos() + QPointF(0, -10);
    mouseDrag(*m_scene, from, from + QPointF(120, 80));
    // Three tables moved, yet a single checkpoint is expected, so that one undo step covers the
    // whole drag. Adding the third table left no checkpoint of its own.
    QCOMPARE(m_shell->checkpoints, QStringList { QStringLiteral("Move item") });
    for (int i = 0; i < tables.size(); ++i)
        QCOMPARE(tables.at(i)->position(), before.at(i) + QPointF(120, 80));
    QVERIFY(m_doc->needsSaving());
}

void tst_GraphicsScene::dragIsClampedIntoTheScene_data()
{
    QTest::addColumn<QPointF>("by");
    QTest::addColumn<QPointF>("expected");
    const double width = 20.0 * 167.0;
    // Starting from (500, 500), a move of -700 would lead to x = -200 and is held at 0. On the
    // right, 500 + 3340 = 3840 is held at 3340, while y follows the mouse to 510.
    QTest::newRow("left of the scene") << QPointF(-700, 0) << QPointF(0, 500);
    QTest::newRow("above the scene") << QPointF(30, -900) << QPointF(530, 0);
    QTest::newRow("beyond the right edge") << QPointF(width, 10) << QPointF(width, 510);
}

void tst_GraphicsScene::dragIsClampedIntoTheScene()
{
    QFETCH(QPointF, by);
    QFETCH(QPointF, expected);
    MNTableGraphicsItem *round = m_scene->findTableItem(m_plan.roundTable);
    // The expected values in the rows are counted from this starting point, so a change to the
    // plan fixture has to show up here first.
    QCOMPARE(round->pos(), QPointF(500, 500));
    mouseDrag(*m_scene, round->pos(), round->pos() + by);
    QCOMPARE(round->pos(), expected);
    // The plan must store the clamped position, not the one the mouse asked for; otherwise item
    // and table would disagree after the next build.
    QCOMPARE(m_plan.roundTable->position(), expected);
    QCOMPARE(m_shell->checkpoints.size(), 1);
}

void tst_GraphicsScene::releasesThatRecordNothing_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("floorPlan");
    QTest::addColumn<bool>("onSeat");
    QTest::addColumn<QPointF>("by");
    // Each row departs from a recording drag in one respect: no distance, another button, another
    // kind of scene, or a seat under the mouse instead of the table.
    QTest::newRow("a click without movement") << int(Qt::LeftButton) << true << false << QPointF();
    QTest::newRow("right button") << int(Qt::RightButton) << true << false << QPointF(50, 0);
    QTest::newRow("table plan") << int(Qt::LeftButton) << false << false << QPointF(50, 0);
    QTest::newRow("a seat") << int(Qt::LeftButton) << true << true << QPointF(50, 0);
}

void tst_GraphicsScene::releasesThatRecordNothing()
{
    QFETCH(int, button);
    QFETCH(bool, floorPlan);
    QFETCH(bool, onSeat);
    QFETCH(QPointF, by);
    if (!floorPlan) {
        // Replaces the scene from init with one made with false as second argument. The new scene
        // is constructed before the old one is destroyed, so for a moment both are attached to the
        // document.
        m_scene = std::make_unique<MNTestGraphicsScene>(m_doc.get(), false);
        m_scene->build();
    }
    markPlanSaved(m_doc);
    MNTableGraphicsItem *round = m_scene->findTableItem(m_plan.roundTable);
    const QPointF from = onSeat ? round->mapToScene(round->seatItem(2)->pos()) : round->pos();
    mouseDrag(*m_scene, from, from + by, Qt::MouseButton(button));
    QVERIFY(m_shell->checkpoints.isEmpty());
    QCOMPARE(m_plan.roundTable->position(), QPointF(500, 500));
    QVERIFY(!m_doc->needsSaving());
}

void tst_GraphicsScene::turnsAboutTheCentre()
{
    MNTableGraphicsItem *rect = m_scene->findTableItem(m_plan.rectTable);
    const QPointF corner = rect->objectRect().topLeft();
    rect->setAngle(90);
    // Angles are absolute, so setting 90 twice must leave 90 and not add up to 180.
    rect->setAngle(90);
    QCOMPARE(rect->angle(), 90);
    const QPointF turned = rect->transform().map(corner);
    // With y pointing down, a quarter turn about the item's origin takes (x, y) to (-y, x); a
    // corner at (-60, -40) would land on (40, -60). The added 1.0 is there because qFuzzyCompare
    // compares relative to the values and is no use around 0.
    QVERIFY(qFuzzyCompare(turned.x() + 1.0, -corner.y() + 1.0));
    QVERIFY(qFuzzyCompare(turned.y() + 1.0, corner.x() + 1.0));
    rect->setAngle(0);
    const QPointF back = rect->transform().map(corner);
    QVERIFY(qAbs(back.x() - corner.x()) < 1e-9 && qAbs(back.y() - corner.y()) < 1e-9);
}

void tst_GraphicsScene::overlapIgnoresOwnSeats()
{
    MNTableGraphicsItem *round = m_scene->findTableItem(m_plan.roundTable);
    MNTableGraphicsItem *rect = m_scene->findTableItem(m_plan.rectTable);
    // 500 units apart, the seats of the two tables touch.
    QVERIFY(round->overlapsOtherItem());
    // Far from each other, each table still touches its own seats. Both checks below being false
    // shows that those do not count.
    rect->setPos(2500, 2500);
    QVERIFY(!round->overlapsOtherItem());
    QVERIFY(!rect->overlapsOtherItem());
    // The colour key item counts as another item.
    m_scene->setShowColourKey(true);
    MNGraphicsItem *key = m_scene->colourKeyItem();
    QVERIFY(key);
    key->setPos(rect->pos());
    QVERIFY(rect->overlapsOtherItem());
}

void tst_GraphicsScene::selectionFrameOnTheObjectRectangle()
{
    m_scene->clear();
    m_scene->setBackgroundBrush(Qt::white);
    BoxItem *box = addBox(*m_scene, QPointF(200, 200), 1.0);
    const QColor selection = m_scene->selectedColour();
    const auto render = [this]() {
        QImage image(400, 400, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // The scene class has a render of its own with other parameters, so the base version is
        // named explicitly. Source and target are both 400 by 400, which makes pixel and scene
        // coordinates the same.
        m_scene->QGraphicsScene::render(&painter, QRectF(0, 0, 400, 400), QRectF(0, 0, 400, 400));
        return image;
    };
    const auto count = [&selection](const QImage &image, int y) {
        int n = 0;
        // The box covers 150 to 250, so the scan reaches about 10 pixels past it on both sides.
        for (int x = 140; x < 260; ++x)
            n += image.pixelColor(x, y) == selection;
        return n;
    };
    const QImage plain = render();
    QCOMPARE(count(plain, 150), 0);
    box->setSelected(true);
    const QImage framed = render();
    // Dots on the rectangle's top edge (y 150), none beyond the pen's half
    // width, so nothing outside the bounding rectangle.
    QVERIFY(count(framed, 150) > 10);
    QCOMPARE(count(framed, 145), 0);
    // Qt expects an item to paint only inside its bounding rectangle, as anything beyond it can
    // leave traces when the item moves. The frame needs a margin of at least 3.5 around the object
    // rectangle.
    QVERIFY(box->boundingRect().contains(box->objectRect().adjusted(-3.5, -3.5, 3.5, 3.5)));
}

void tst_GraphicsScene::repaintOnScoreOnlyWithHeatmap()
{
    // Let the building's own repaint pass first.
    QCoreApplication::processEvents();
    QSignalSpy changed(m_scene.get(), &QGraphicsScene::changed);
    m_scene->updateOnChangeScore();
    // QGraphicsScene gathers its changes and emits changed from the event loop, so counting
    // without this call would prove nothing.
    QCoreApplication::processEvents();
    QCOMPARE(changed.size(), 0);
    m_scene->setShowHeatmap(true);
    QCoreApplication::processEvents();
    // Switching the heatmap on causes a repaint as well. It is flushed and dropped here so that
    // the one signal counted below stems from the score.
    changed.clear();
    m_scene->updateOnChangeScore();
    QCoreApplication::processEvents();
    QCOMPARE(changed.size(), 1);
}

namespace {

// A scene of plain boxes only, so a page shows exactly what the test put.
std::unique_ptr<MNTestGraphicsScene> boxScene(MNDocument *document,
                                              const QList<QPair<QRectF, QColor>> &boxes)
{
    // build() is not called, so nothing but the rectangles is in the scene. They are added without
    // a pen, which would widen their bounds and with them the printed area, and later boxes lie
    // over earlier ones.
    auto scene = std::make_unique<MNTestGraphicsScene>(document);
    for (const auto &box : boxes)
        scene->addRect(box.first, Qt::NoPen, box.second);
    return scene;
}

// Renders one page, counted from 1, at one pixel per scene unit. The image starts out black, so a
// pixel that is still black was not painted.
QImage printedPage(MNGraphicsScene &scene, int page, bool centred = false)
{
    QImage image(1000, 1000, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    scene.render(1000, 1000, 1.0, centred, 0, 0, page, &painter);
    painter.end();
    return image;
}

} // namespace

void tst_GraphicsScene::printTilesHoldTheWholePlan()
{
    // A plan half a per cent wider than two pages: its right edge (blue)
    // needs a third column of pages rather than falling off the printout.
    MNDocument document;
    auto scene = boxScene(
            &document,
            { { QRectF(0, 0, 2000, 500), Qt::red }, { QRectF(2000, 0, 10, 500), Qt::blue } });
    QCOMPARE(scene->printRect().width(), 2010.0);
    int across = 0;
    int down = 0;
    // 2010 / 1000 is 2.01 and rounds up to three columns; the height of 500 fits in one row.
    QCOMPARE(scene->pagesForScale(1000, 1000, 1.0, &across, &down), 3);
    QCOMPARE(across, 3);
    QCOMPARE(down, 1);
    const QImage third = printedPage(*scene, 3);
    // Page 3 starts at x = 2000, so its pixel 5 shows x = 2005, within the blue strip. The last
    // pixel of page 2 is x = 1999 and still red, so no column is lost or repeated at the seam.
    QCOMPARE(third.pixelColor(5, 250), QColor(Qt::blue));
    QCOMPARE(printedPage(*scene, 2).pixelColor(999, 250), QColor(Qt::red));
    // Null pointers still give the count.
    QCOMPARE(scene->pagesForScale(1000, 1000, 1.0, nullptr, nullptr), 3);
}

void tst_GraphicsScene::printPagesRunRowByRow()
{
    // Three pages across and two down; the green mark sits in the middle of
    // the second row, which is page 5.
    MNDocument document;
    auto scene = boxScene(&document,
                          { { QRectF(0, 0, 3000, 2000), Qt::white },
                            { QRectF(1400, 1400, 200, 200), Qt::green } });
    int across = 0;
    int down = 0;
    QCOMPARE(scene->pagesForScale(1000, 1000, 1.0, &across, &down), 6);
    QCOMPARE(across, 3);
    for (int page = 1; page <= 6; ++page) {
        const QColor middle = printedPage(*scene, page).pixelColor(500, 500);
        // Page 5 covers 1000 to 2000 both ways, and its middle (1500, 1500) lies in the mark. Were
        // pages counted down the columns, the mark would turn up on page 4.
        QCOMPARE(middle == QColor(Qt::green), page == 5);
    }
    // Fitting scale of the whole block, and of nothing at all.
    QCOMPARE(scene->fitScale(1000, 1000), 1000.0 / 3000.0);
    MNDocument empty;
    MNTestGraphicsScene nothing(&empty);
    QCOMPARE(nothing.fitScale(1000, 1000), 1.0);
}

void tst_GraphicsScene::printOfNothingDrawsNothing()
{
    MNDocument empty;
    MNTestGraphicsScene nothing(&empty);
    QCOMPARE(nothing.pagesForScale(1000, 1000, 1.0, nullptr, nullptr), 0);
    // Not even the background reaches the page.
    QCOMPARE(printedPage(nothing, 1).pixelColor(500, 500), QColor(Qt::black));
    QPixmap pixmap;
    // An empty scene is no failure here: the call still returns true and delivers a pixmap of the
    // requested size.
    QVERIFY(nothing.renderToPixmap(100, 100, 1.0, true, 0, 0, 1, &pixmap));
    QCOMPARE(pixmap.size(), QSize(100, 100));
}

// The class with Q_OBJECT is declared in this source file, so the moc output has to be included
// after it for the slots to be found and run.
MN_TEST_MAIN(tst_GraphicsScene)
#include "tst_graphicsscene.moc"
