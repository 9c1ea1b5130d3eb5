// The floor plan pane inside the main window: tables the table dialog adds
// are spread to free places inside the room and selected, and a wall drawn
// with the mouse is one undo step; table names are readable at the first zoom.
#include "mnbusylock.h"
#include "mntestsupport.h"
#include "mncoloursandfontsdlgimpl.h"
#include "mnconfigurablewarningdlgimpl.h"
#include "mndimensionsdlgimpl.h"
#include "mndocument.h"
#include "mndrag.h"
#include "mnfloorplangraphicsscene.h"
#include "mnfloorplangraphicsview.h"
#include "mnfloorplangraphicsviewfilterimpl.h"
#include "mnfloorplanobjects.h"
#include "mngraphicsitem.h"
#include "mngraphicsscene.h"
#include "mngraphicsview.h"
#include "mnguest.h"
#include "mnkorvelgraphicsscene.h"
#include "mnkorvelgraphicsview.h"
#include "mnkorvelgraphicsviewfilterimpl.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnmodaldialog.h"
#include "mnobject.h"
#include "mnpanetabs.h"
#include "mnplanbuilder.h"
#include "mnplanlook.h"
#include "mnroomgraphicsitem.h"
#include "mnschematicitems.h"
#include "mnschematiclistview.h"
#include "mnseatdisplay.h"
#include "mnseatgraphicsitem.h"
#include "mnshapedlgimpl.h"
#include "mnshellfixture.h"
#include "mnshellservices.h"
#include "mnsignallog.h"
#include "mnstatusbar.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mntabledlgimpl.h"
#include "mntablegraphicsitem.h"
#include "mntablelayoutdialogimpl.h"
#include "mntestmain.h"
#include "mntextdlgimpl.h"
#include "mnthemes.h"
#include "mnundostack.h"
#include "mnusersettings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QDropEvent>
#include <QFile>
#include <QFontInfo>
#include <QHash>
#include <QGraphicsView>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidgetItem>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace {

// Sends one left-button mouse event to the view's viewport, at a point given in scene units. The
// scene point is mapped again on each call, so a view that scrolled or zoomed between two events
// still gets the right place. The event goes straight to the widget, so the window need not be on
// screen.
void sendMouse(QGraphicsView *view, QEvent::Type type, const QPointF &scenePos)
{
    // mapFromScene() gives whole pixels, so the point that arrives may differ from the one asked
    // for by part of a pixel. At a zoom of 0.25 one pixel is 4 scene units, which is why callers
    // measure small drags in pixels rather than units.
    const QPointF local = view->mapFromScene(scenePos);
    // Qt reports in buttons() what is held once the event has happened: nothing after a release,
    // the left button after a press and during a move. A move without the held button would count
    // as hovering, and no item would be dragged.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease
            ? Qt::MouseButtons(Qt::NoButton)
            : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, local, view->viewport()->mapToGlobal(local), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    // sendEvent() delivers before it returns, so a caller can check the selection or a position on
    // its next line. What the handlers leave to the event loop has still to be waited for, as the
    // wall test does with QTRY_VERIFY.
    QCoreApplication::sendEvent(view->viewport(), &event);
}

// Press and release at one scene point with no move in between, so it selects what lies there
// without dragging it.
void click(QGraphicsView *view, const QPointF &scenePos)
{
    sendMouse(view, QEvent::MouseButtonPress, scenePos);
    sendMouse(view, QEvent::MouseButtonRelease, scenePos);
}

// Presses at the first point, moves through the others and lets go at the
// last, as a hand on the mouse does.
void dragThrough(QGraphicsView *view, const QList<QPointF> &through)
{
    // The list must hold at least one point, as first() and last() assert on an empty one. The
    // release goes to the last point, so a path that ends where it began tests a drag with no net
    // movement.
    sendMouse(view, QEvent::MouseButtonPress, through.first());
    // Moves start at the second point, the press having used the first. With two points the view
    // gets press, one move, release, so the whole distance is covered in a single move.
    for (const QPointF &at : through.mid(1))
        sendMouse(view, QEvent::MouseMove, at);
    sendMouse(view, QEvent::MouseButtonRelease, through.last());
}

// The guests dragged in from the plan's own panes and dropped at a point of
// the widget.
void dropGuestsOn(QWidget *target, MNDocument *plan, const QList<MNGuest *> &guests,
                  const QPoint &at)
{
    // The MNDrag serves just to encode the guests: the data dropped then has the format the
    // program itself writes. No drag is started here, so the platform's own drag loop does not
    // take over the test.
    MNDrag drag(plan, guests, target);
    QMimeData data;
    data.setData(MNDrag::guestMimeType(), drag.encodedData());
    // The three events follow the order a real drag gives: enter, move, drop. Whether the first
    // two were accepted is not looked at; the drop is sent in either case, so a refusal shows in
    // the plan and the messages the caller checks.
    QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
}

// Gives an empty array when the file cannot be opened, the same as for an empty file. A caller
// comparing two reads must first check that one of them is not empty, or two failed reads would
// count as equal.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A paint device that keeps, for each text drawn on it, the text and its
// height in device pixels.
class MNTextHeightRecorder : public QPaintDevice
{
public:
    // One call of drawTextItem(). Text that the painter hands over in several pieces, such as the
    // lines of a wrapped name, gives several entries.
    struct Text
    {
        QString text;
        double pixels;
    };

    // The engine is given the recorder's address while the recorder is still being built. That
    // works because the engine's constructor just stores the pointer; the list it appends to is
    // made after it and is first used when something is painted.
    explicit MNTextHeightRecorder(const QSize &size) : m_size(size), m_engine(this) { }
    // QPaintDevice declares this const but wants an engine it can change, so m_engine is mutable.
    // QPainter asks for it when painting begins on the recorder.
    QPaintEngine *paintEngine() const override { return &m_engine; }
    const QList<Text> &texts() const { return m_texts; }

protected:
    // QPainter and the font code ask here for the size and resolution of the device. The
    // resolution is fixed at 96 dots an inch, so a font given in points comes out at the same
    // pixel size whatever screen the test runs on: 12 pt is 12 / 72 * 96 = 16 px.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        // With a ratio of 1 a logical pixel is a device pixel, so the recorded heights need no
        // further scaling before they are compared.
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // This query wants the ratio as a fixed-point number, so a ratio of 1.0 is answered by
            // the scale factor itself. It has to agree with the case above.
            return int(devicePixelRatioFScale());
        default:
            return m_size.width() / 4;
        }
    }

private:
    // The engine behind the recorder. It ignores shapes and pictures and notes text, multiplying
    // each font's size by the painter's current scale. As a nested class it may append to the
    // recorder's private list.
    class Engine : public QPaintEngine
    {
    public:
        // AllFeatures tells QPainter that nothing needs emulating, so the transform arrives as
        // state in updateState() and is not worked into the drawing beforehand. The height
        // calculation relies on that.
        explicit Engine(MNTextHeightRecorder *owner) : QPaintEngine(AllFeatures), m_owner(owner)
        {
        }
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        // Called before drawing whenever the painter's state has changed, with flags for what
        // changed. The transform is valid just when its flag is set, so it is copied then and kept
        // for the text items that follow.
        void updateState(const QPaintEngineState &state) override
        {
            if (state.state() & DirtyTransform)
                m_transform = state.transform();
        }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { }
        void drawPath(const QPainterPath &) override { }
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override { }
        void drawTextItem(const QPointF &, const QTextItem &item) override
        {
            // The determinant is the factor by which areas grow, so its root is the factor for
            // lengths, and a rotation does not alter it. Drawn at half size, a 40 px font has a
            // determinant of 0.25, a scale of 0.5 and is recorded as 20 px.
            const double scale = std::sqrt(std::fabs(m_transform.determinant()));
            // QFontInfo gives the pixel size of the font really used, also where the font was set
            // in points and its own pixelSize() would be -1.
            m_owner->m_texts.append(
                    { item.text(), QFontInfo(item.font()).pixelSize() * scale });
        }
        Type type() const override { return User; }

    private:
        MNTextHeightRecorder *m_owner;
        QTransform m_transform;
    };

    // The size in pixels that metric() reports. The readability test makes it equal to the
    // viewport, so that rendering the view adds no scale of its own.
    QSize m_size;
    mutable Engine m_engine;
    // The texts in the order they were drawn, growing with each painting; nothing clears the list,
    // so a second painting on the same recorder adds to the first.
    QList<Text> m_texts;
};

} // namespace

// QtTest runs the private slots in turn. A slot whose name ends in _data fills the table for the
// test of the same name, which then runs once for each row, with init() and cleanup() around every
// run.
class tst_FloorPlanShell : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void newTablesAreSpreadAndSelected();
    void tablesInsertedOneByOneFindRoom_data();
    void tablesInsertedOneByOneFindRoom();
    void batchOfTablesReachesThePanesAtOnce();
    void newTableIsCurrentOnTheTablePlan_data();
    void newTableIsCurrentOnTheTablePlan();
    void newTextFindsRoomInTheDefaultFont();
    void drawnWallIsOneUndoStep_data();
    void drawnWallIsOneUndoStep();
    void nudgeAfterAnotherStepTakesItsOwn_data();
    void nudgeAfterAnotherStepTakesItsOwn();
    void commandsThatChangeNothingLeaveNoStep_data();
    void commandsThatChangeNothingLeaveNoStep();
    void insertedShapeMovesOffATableAndIsSelectedAlone();
    void clickedTableEnablesProperties_data();
    void clickedTableEnablesProperties();
    void undoKeepsTheKeyboardFocus_data();
    void undoKeepsTheKeyboardFocus();
    void themeAppliedAndUndone();
    void tableNamesReadableAtTheFirstZoom();
    void smallerRoomTakesItsItems();
    void layoutPreviewShowsPlainSeatsAndTableSpacing();
    void laidOutTablesStandWhereTheirTablesAre();
    void tableAtTheBackCannotMoveBackAgain_data();
    void tableAtTheBackCannotMoveBackAgain();
    // Both Move to back tests need the same two rows, run from the bar and run from the menu, so
    // this one borrows the other's table. A column added there has to suit both tests.
    void moveToBackStaysOfferedWhileOneIsOver_data() { tableAtTheBackCannotMoveBackAgain_data(); }
    void moveToBackStaysOfferedWhileOneIsOver();
    void selectAllTakesTheTopLevelItems();
    void selectAllAndCopyFollowWhatIsShown_data();
    void selectAllAndCopyFollowWhatIsShown();
    void copyLeavesTheSelectionAlone();
    void oneSelectionChangePerCommand_data();
    void oneSelectionChangePerCommand();
    void unassignTellsWhoIsLeftInTheSelection();
    void freezeHoldsAfterCommandsThatRebuild_data();
    void freezeHoldsAfterCommandsThatRebuild();
    void droppedGuestsAreJudgedAlikeInEveryPane_data();
    void droppedGuestsAreJudgedAlikeInEveryPane();
    void newItemsOfAFrozenPlanComeFrozen_data();
    void newItemsOfAFrozenPlanComeFrozen();

private:
    // The helpers stand outside the private slots because QtTest looks for test functions there.
    // This one brings the floor plan to the front and returns the tab widget through which the
    // tests reach the other panes.
    MNTopTab *showFloorPlan();
    // Runs the insert command and adds count tables with the dialog's Add.
    void insertTables(const QString &command, int count);

    // The main window with its plan, and the messages it has shown. It is made anew for each test
    // and row, so no pointer to a table, scene or action may be kept from one run to the next.
    std::unique_ptr<MNShellFixture> m_shell;
};

// Runs before each test function and each data row, so every run begins with a new window and
// plan.
void tst_FloorPlanShell::init()
{
    m_shell = std::make_unique<MNShellFixture>();
}

// QtTest calls this also after a run that failed and returned early, so the window goes before the
// next init() makes another.
void tst_FloorPlanShell::cleanup()
{
    m_shell.reset();
}

MNTopTab *tst_FloorPlanShell::showFloorPlan()
{
    MNMainWinImpl *window = m_shell->window();
    // The object names used throughout these tests are those of the window's actions and widgets.
    // Here and in many places the result of findChild() is used unchecked, so renaming one of them
    // in the form means changing it here too.
    window->findChild<QAction *>(QStringLiteral("m_addTablesTaskAction"))->trigger();
    auto *top = window->findChild<MNTopTab *>(QStringLiteral("topPane"));
    // The pane is chosen explicitly, so the helper does not depend on which pane the task action
    // brings to the front.
    top->setCurrentWidget(top->getFloorPlanPane());
    return top;
}

// Goes through the same steps as a user: the command opens the table dialog, the number is typed
// in and Add is pressed. The tests thereby cover the placing and selecting that follow the dialog,
// which adding tables to the document directly would leave out.
void tst_FloorPlanShell::insertTables(const QString &command, int count)
{
    bool added = false;
    // The dialog's handler has to be set up before the command is triggered, since trigger() comes
    // back when the dialog is closed again. For that reason the lambda may also hold references to
    // the locals of this function.
    onModalDialog<MNTableDlgImpl>(this, [count, &added](MNTableDlgImpl *dialog) {
        dialog->findChild<QSpinBox *>(QStringLiteral("m_numTablesSpinBox"))->setValue(count);
        const auto *box = dialog->findChild<QDialogButtonBox *>(QStringLiteral("m_buttonBox"));
        for (QAbstractButton *button : box->buttons()) {
            // The Add button is found by its caption. The ampersand that marks its keyboard
            // shortcut is removed first, so \"&Add\" and \"Add\" both match.
            if (button->text().remove(QLatin1Char('&')) == QStringLiteral("Add")) {
                button->click();
                added = true;
            }
        }
        // Closes the dialog if Add left it open or no such button was found. Left standing, the
        // modal dialog would keep trigger() from returning and the test would hang.
        if (dialog->isVisible())
            dialog->reject();
    });
    m_shell->window()->findChild<QAction *>(command)->trigger();
    // A failing QVERIFY returns from the function it stands in, so from this helper and not from
    // the test that called it. The failure is recorded all the same, and the caller goes on to its
    // own checks.
    QVERIFY(added);
}

void tst_FloorPlanShell::newTablesAreSpreadAndSelected()
{
    MNTopTab *top = showFloorPlan();
    MNDocument *doc = m_shell->document();
    // The room is changed in the document first and then set up in the scene. At 167 plan units a
    // metre, 30 by 15 m is 5010 by 2505 units, wide enough for six round tables side by side and
    // below each other.
    doc->setDimensions(MNUnitMetres, 30, 15, doc->chairSize(MNUnitMetres), false, false, false, 1,
                       0.5);
    MNFloorPlanGraphicsScene *scene = top->getFloorPlanView()->floorPlanScene();
    scene->setupRoom();
    insertTables(QStringLiteral("m_insertCircularTableAction"), 6);
    const QList<MNTable *> tables = doc->tables();
    QCOMPARE(tables.size(), 6);

    QSet<QPair<double, double>> places;
    for (MNTable *table : tables) {
        // Each table is checked in the scene and in the document: its item is selected and
        // overlaps nothing, and the position stored in the plan is the one where the item is
        // drawn.
        MNTableGraphicsItem *item = scene->findTableItem(table);
        QVERIFY(item->isSelected());
        QVERIFY(!item->overlapsOtherItem());
        QCOMPARE(table->position(), item->pos());
        places.insert({ item->x(), item->y() });
    }
    // The set holds equal places once, so six entries mean that no two tables share a position.
    // This holds independently of the overlap check, which asks the items themselves.
    QCOMPARE(places.size(), 6);
    QVERIFY(m_shell->messages().entries.isEmpty());
}

void tst_FloorPlanShell::tablesInsertedOneByOneFindRoom_data()
{
    // With false the tables are inserted while another pane is in front, so room for them has to
    // be found on a floor plan that is not visible.
    QTest::addColumn<bool>("floorPlanShowing");
    QTest::newRow("guests step") << false;
    QTest::newRow("floor plan") << true;
}

// A new plan's room, 20 m square, takes one table of each kind after another,
// the large E-shaped one on its centre first: each goes where it touches
// nothing and stays within the walls, whichever pane is in front.
void tst_FloorPlanShell::tablesInsertedOneByOneFindRoom()
{
    QFETCH(bool, floorPlanShowing);
    MNMainWinImpl *window = m_shell->window();
    window->resize(1600, 1000);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    MNTopTab *top = floorPlanShowing ? showFloorPlan() : window->getTopPane();
    MNFloorPlanGraphicsView *view = top->getFloorPlanView();
    // Makes sure the row tests what it says: in the \"guests step\" row the floor plan must really
    // be hidden, or both rows would test the same case.
    QCOMPARE(view->isVisible(), floorPlanShowing);
    // The order matters: the E-shaped table comes first and leaves the later ones to find places
    // round it. The two circular tables test that a second one of a kind does not land on the
    // first.
    const QStringList commands = { "m_insertEShapedTableAction", "m_insertCircularTableAction",
                                   "m_insertCircularTableAction", "m_insertRectTableAction",
                                   "m_insertBanquetTableAction",  "m_insertHeadTableAction",
                                   "m_insertSeatsRowAction",      "m_insertCustomTableAction" };
    for (const QString &command : commands)
        insertTables(command, 1);
    MNDocument *doc = m_shell->document();
    QCOMPARE(doc->tableCount(), commands.size());
    // Any message would mean a table was refused or reported as not fitting. The texts are joined
    // into the failure output, so the log shows which.
    QVERIFY2(m_shell->messages().texts().isEmpty(),
             qPrintable(m_shell->messages().texts().join(QLatin1Char('\n'))));

    MNFloorPlanGraphicsScene *scene = view->floorPlanScene();
    const QRectF room = scene->roomItem()->rect();
    // 20 m times 167 units a metre is 3340. The walls are checked before the tables, as the
    // containment test below rests on this rectangle.
    QCOMPARE(room, QRectF(0, 0, 3340, 3340));
    QList<QRectF> covered;
    for (MNTable *table : doc->tables()) {
        MNTableGraphicsItem *item = scene->findTableItem(table);
        QVERIFY(item);
        QCOMPARE(item->pos(), table->position());
        // The table with its chairs.
        QRectF extent;
        // The chairs are child items of the table and stick out beyond it, so the table's own
        // rectangle is not enough. A table might lie within the walls while its chairs stand
        // outside.
        QList<QGraphicsItem *> parts = item->childItems();
        parts.append(item);
        for (QGraphicsItem *part : std::as_const(parts)) {
            // Children of other types do not count towards the space taken. Starting from a null
            // rectangle is fine, since uniting it with another gives that other.
            if (dynamic_cast<MNGraphicsItem *>(part))
                extent |= part->mapRectToScene(part->boundingRect());
        }
        // The rectangle is mapped to the scene first, so for a turned part it is the upright box
        // round it. That is at least as large as the part itself, which makes the check the
        // stricter one.
        QVERIFY2(room.contains(extent), qPrintable(table->name()));
        // Each table is compared with those before it, so for eight tables 28 pairs are covered
        // and none twice. QRectF::intersects() does not count a shared edge, so boxes that merely
        // touch pass.
        for (const QRectF &other : std::as_const(covered))
            QVERIFY2(!extent.intersects(other), qPrintable(table->name()));
        covered.append(extent);
    }
}

// Many tables at once come into the panes in one rebuild, with progress
// shown meanwhile, and are selected in one go: no pane works through them
// table by table.
void tst_FloorPlanShell::batchOfTablesReachesThePanesAtOnce()
{
    MNTopTab *top = showFloorPlan();
    MNMainWinImpl *window = m_shell->window();
    MNDocument *doc = m_shell->document();
    MNFloorPlanGraphicsScene *scene = top->getFloorPlanView()->floorPlanScene();
    auto *progress =
            window->getStatusBar()->findChild<QProgressBar *>(QStringLiteral("progressBar"));
    QVERIFY(progress);
    QList<int> shown;
    // Notes the values the bar goes through. The whole insertion runs inside one call, so the bar
    // could not be looked at from here while it is showing.
    connect(progress, &QProgressBar::valueChanged, this, [&shown](int value) { shown << value; });
    // The log and the spy are made before the insertion, as they count just what happens during
    // their lifetime.
    MNSignalLog log(doc);
    QSignalSpy selections(scene, &QGraphicsScene::selectionChanged);

    insertTables(QStringLiteral("m_insertCircularTableAction"), 16);
    QCOMPARE(doc->tableCount(), 16);
    // One announcement for each table would make the panes work sixteen times. The batch is
    // expected to hold those back and to send a single refresh, followed by a single change of the
    // selection.
    QCOMPARE(log.count(QStringLiteral("eventNewTable")), 0);
    QCOMPARE(log.count(QStringLiteral("eventRefresh")), 1);
    QCOMPARE(selections.count(), 1);
    QCOMPARE(scene->selectedItems().size(), 16);
    QVERIFY(!shown.isEmpty());
    // A first value below 100 shows that the bar was showing work still to be done; a bar set
    // straight to its end would also have a value but would fail here.
    QVERIFY(shown.first() < 100);
    // Once the batch is in, the bar is hidden again.
    QVERIFY(progress->isHidden());
    QCOMPARE(m_shell->messages().texts(), QStringList());
}

void tst_FloorPlanShell::newTableIsCurrentOnTheTablePlan_data()
{
    // The rows make 3, 3 and 4 tables. The last mixes both cases: the second batch has to take
    // over from a table that the first batch had already made current.
    QTest::addColumn<int>("perInsert");
    QTest::addColumn<int>("inserts");
    QTest::newRow("three at once") << 3 << 1;
    QTest::newRow("one after another") << 1 << 3;
    QTest::newRow("two batches") << 2 << 2;
}

// The table plan shows the last table inserted, selected, however many
// tables each insert made.
void tst_FloorPlanShell::newTableIsCurrentOnTheTablePlan()
{
    QFETCH(int, perInsert);
    QFETCH(int, inserts);
    MNTopTab *top = showFloorPlan();
    MNDocument *doc = m_shell->document();
    for (int i = 0; i < inserts; ++i)
        insertTables(QStringLiteral("m_insertCircularTableAction"), perInsert);
    QCOMPARE(doc->tableCount(), perInsert * inserts);
    // The document keeps its tables in the order they were added, so the last in the list is the
    // one that has to be shown.
    MNTable *last = doc->tables().constLast();
    MNKorvelGraphicsScene *tablePlan = top->getKorvelView()->korvelScene();
    QCOMPARE(tablePlan->currentTable(), last);
    const QList<MNTableGraphicsItem *> shown = tablePlan->tableItems();
    // The table plan draws one table at a time, so exactly one item is expected however many
    // tables the plan holds.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first()->graphicalObject(), last);
    QVERIFY(shown.first()->isSelected());
    auto *tables = top->getKorvelFilter()->findChild<QComboBox *>(QStringLiteral("m_navComboBox"));
    QVERIFY(tables);
    // The table plan's combo box has to name the same table that the scene shows; the two are
    // separate and could part company after a batch.
    QCOMPARE(tables->currentText(), last->name());
}

// The last text of the plan is huge; a new one still comes in the plan's
// default text font, at a place inside the walls that no other object takes:
// here only the strips along two walls are free, no deeper than the text.
void tst_FloorPlanShell::newTextFindsRoomInTheDefaultFont()
{
    MNTopTab *top = showFloorPlan();
    MNMainWinImpl *window = m_shell->window();
    MNDocument *doc = m_shell->document();
    // 10 by 6 m is 1670 by 1002 units. The dance floor placed on the centre, (835, 501), spans the
    // whole width and 4.8 m, or 801.6 units, of the depth. What stays free are two strips of (1002
    // - 801.6) / 2 = 100.2 units each.
    doc->setDimensions(MNUnitMetres, 10, 6, doc->chairSize(MNUnitMetres), false, false, false, 1,
                       0.5);
    MNFloorPlanGraphicsScene *scene = top->getFloorPlanView()->floorPlanScene();
    scene->setupRoom();
    doc->addShape(newObjectId(), MNShape::Rectangle, QStringLiteral("Dance floor"),
                  QPointF(835, 501), doc->takeNextZOrder(), QString(), 10, 4.8, 0, QFont(),
                  Qt::black, MNGradient(QColor(Qt::white)), Qt::black);
    QFont huge;
    huge.setPointSize(120);
    // This becomes the plan's last text, with a 120 pt font that a new text must not take over. In
    // that size the new text would have no chance of fitting into a free strip.
    doc->addText(newObjectId(), QStringLiteral("Bar"), QPointF(1400, 700), doc->takeNextZOrder(), 0,
                 huge, Qt::black);

    // Set up before insertNewText() opens the dialog, which blocks until it is closed. As in
    // insertTables(), Add is found by its caption and a dialog still open afterwards is dismissed.
    onModalDialog<MNTextDlgImpl>(this, [](MNTextDlgImpl *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("m_textEdit"))
                ->setText(QStringLiteral("Welcome to our wedding"));
        const auto *box = dialog->findChild<QDialogButtonBox *>(QStringLiteral("m_buttonBox"));
        for (QAbstractButton *button : box->buttons()) {
            if (button->text().remove(QLatin1Char('&')) == QStringLiteral("Add"))
                button->click();
        }
        if (dialog->isVisible())
            dialog->reject();
    });
    QVERIFY(window->insertNewText());
    QCOMPARE(doc->textCount(), 2);
    // Texts are numbered from 0 in the order added, so index 1 is the new one after \"Bar\".
    MNText *text = doc->textAt(1);
    QFont expected;
    // The size is all that is set, so the family and style compared are those of a default QFont.
    expected.setPointSize(36);
    QCOMPARE(text->font(), expected);
    MNGraphicsItem *item = scene->findTextItem(text);
    QVERIFY(item);
    QCOMPARE(item->pos(), text->position());
    // The whole drawn box has to lie inside the walls, not just its position, since a text in a
    // narrow strip could easily reach over the wall.
    QVERIFY(scene->roomItem()->rect().contains(item->sceneBoundingRect()));
    QVERIFY(!item->overlapsOtherItem());
    // The new text is selected and nothing else is, so commands that follow act on it alone.
    QCOMPARE(scene->selectedItems(), QList<QGraphicsItem *>() << item);
    QCOMPARE(m_shell->messages().texts(), QStringList());
}

void tst_FloorPlanShell::drawnWallIsOneUndoStep_data()
{
    QTest::addColumn<QList<QPointF>>("clicks");
    // The number of points the finished wall must have. 0 stands for the row in which no wall may
    // come about.
    QTest::addColumn<int>("corners"); // 0: no wall
    QTest::newRow("three corners")
            << QList<QPointF> { { 300, 300 }, { 900, 300 }, { 900, 800 } } << 3;
    // A double-click where the wall began: one point makes no wall, and no
    // step is left that would undo nothing.
    QTest::newRow("double-click where it began") << QList<QPointF> { { 300, 300 } } << 0;
}

void tst_FloorPlanShell::drawnWallIsOneUndoStep()
{
    QFETCH(QList<QPointF>, clicks);
    QFETCH(int, corners);
    MNTopTab *top = showFloorPlan();
    MNFloorPlanGraphicsView *view = top->getFloorPlanView();
    MNDocument *doc = m_shell->document();
    // The tool bar above the floor plan. Drawing starts with its Walls button, and the wall window
    // must be open before the clicks count as corners.
    auto *bar = m_shell->window()->findChild<MNFloorPlanGraphicsViewFilterImpl *>();
    bar->findChild<QPushButton *>(QStringLiteral("m_wallsButton"))->click();
    QVERIFY(view->isWallWindowOpen());

    for (const QPointF &at : std::as_const(clicks))
        click(view, at);
    // A real double-click arrives as press, release, double-click, release. The loop's last click
    // has supplied the first two, so these two lines complete it at the same point. Three clicks
    // thus give three corners, and the double-click adds no fourth.
    sendMouse(view, QEvent::MouseButtonDblClick, clicks.last());
    sendMouse(view, QEvent::MouseButtonRelease, clicks.last());
    // The wall window may close a little later by way of the event loop, so this waits for it
    // instead of looking once.
    QTRY_VERIFY(!view->isWallWindowOpen());

    auto *undo = m_shell->window()->findChild<QAction *>(QStringLiteral("m_editUndoAction"));
    if (corners == 0) {
        QVERIFY(doc->walls().isEmpty());
        // The undo action carries the name of the step it would take back. Greyed and with no name
        // behind \"&Undo\", it shows that the history holds no step at all.
        QVERIFY(!undo->isEnabled());
        QCOMPARE(undo->text(), QStringLiteral("&Undo"));
        return;
    }
    QCOMPARE(doc->walls().size(), 1);
    QCOMPARE(doc->walls().first()->points().size(), corners);
    QVERIFY(undo->isEnabled());
    QCOMPARE(undo->text(), QStringLiteral("&Undo Add line"));
    // A single Undo must remove the wall with its three corners, from the plan as well as from the
    // picture. Had each corner been a step, some of the wall would remain.
    undo->trigger();
    QVERIFY(doc->walls().isEmpty());
    QVERIFY(view->floorPlanScene()->graphicsItems(true, false, false).isEmpty());
}

void tst_FloorPlanShell::nudgeAfterAnotherStepTakesItsOwn_data()
{
    QTest::addColumn<QString>("between");
    QTest::newRow("the bar's Rotate") << "rotate";
    // Undo makes the items anew; the new one may stand where the old stood.
    QTest::newRow("Edit > Undo") << "undo";
}

// A burst of arrow presses is one "Move item" step, but a press after any
// other step, or after the items were made anew, takes a step of its own:
// its Undo takes back that press alone.
void tst_FloorPlanShell::nudgeAfterAnotherStepTakesItsOwn()
{
    QFETCH(QString, between);
    MNTopTab *top = showFloorPlan();
    MNMainWinImpl *window = m_shell->window();
    MNDocument *doc = m_shell->document();
    MNPlanBuilder(*doc).table(QStringLiteral("T"), 4).at(600, 600).add();
    // The builder works on the document. The refresh makes the panes take the plan up, so that the
    // scene has an item for the table when it is looked for.
    emit doc->eventRefresh();
    MNFloorPlanGraphicsView *view = top->getFloorPlanView();
    MNFloorPlanGraphicsScene *scene = view->floorPlanScene();
    window->setActiveView(view);
    auto *undo = window->findChild<QAction *>(QStringLiteral("m_editUndoAction"));
    auto *redo = window->findChild<QAction *>(QStringLiteral("m_editRedoAction"));
    // Fetches the table again on each call. Undo replaces the plan's objects, so a pointer held
    // across it would point to one that is gone.
    const auto table = [doc] { return doc->tables().first(); };
    // Looks up the item afresh as well, for the same reason, and clears the selection so that the
    // arrow key moves this table alone.
    const auto select = [scene, &table] {
        scene->clearSelection();
        scene->findTableItem(table())->setSelected(true);
    };

    select();
    QTest::keyClick(view, Qt::Key_Right);
    QCOMPARE(undo->text(), QStringLiteral("&Undo Move item"));
    // One press moves the table by 8.35 units, which is 0.05 m at 167 units a metre.
    QCOMPARE(table()->position(), QPointF(608.35, 600));
    // What the second press must return to when undone: x = 608.35 in the Rotate row, as that step
    // stays in place, and 600 in the Undo row, where the first press has already been taken back.
    QPointF before = table()->position();
    int angle = 0;
    if (between == QLatin1String("rotate")) {
        auto *bar = window->findChild<MNFloorPlanGraphicsViewFilterImpl *>();
        bar->findChild<QPushButton *>(QStringLiteral("m_rotateClockwiseButton"))->click();
        QCOMPARE(undo->text(), QStringLiteral("&Undo Rotate clockwise"));
        angle = 45;
    } else {
        undo->trigger();
        before = QPointF(600, 600);
        // There must be a step to redo now, so that the later check can show that the next press
        // drops it.
        QVERIFY(redo->isEnabled());
        select();
    }
    QCOMPARE(table()->angle(), angle);
    QCOMPARE(table()->position(), before);

    QTest::keyClick(view, Qt::Key_Right);
    // The press moves the table 8.35 units further, to about 616.70 or 608.35 depending on the
    // row. One unit of difference is allowed, unlike for the first press.
    QVERIFY(qAbs(table()->position().x() - before.x() - 8.35) <= 1.0);
    QCOMPARE(undo->text(), QStringLiteral("&Undo Move item"));
    // A new step ends the chance to redo an undone one. If the press had been merged into the
    // earlier move, the step waiting in the Undo row might still be offered.
    QVERIFY(!redo->isEnabled());
    undo->trigger();
    // Only the last press goes back; the step before it stays.
    QCOMPARE(table()->position(), before);
    // In the Rotate row the angle must still be 45. Had the two presses been joined across the
    // rotation, this Undo would have taken back too much.
    QCOMPARE(table()->angle(), angle);
}

void tst_FloorPlanShell::commandsThatChangeNothingLeaveNoStep_data()
{
    // The text that chooses a branch in the test. A new row needs a branch of the same name there.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("pane"); // in front while the command runs
    QTest::addColumn<QString>("state"); // "frozen" plan, or "busy" with another task
    // What the user must have been told by the end, exactly and in order. An empty list demands
    // silence, which is right where the command was carried out and simply ended where it began.
    QTest::addColumn<QStringList>("messages");

    const QString floorPlan = QStringLiteral("floor plan");
    const QString tablePlan = QStringLiteral("table plan");
    const QString schematic = QStringLiteral("schematic");
    const QStringList none;
    const QStringList noRotate { QStringLiteral(
            "You cannot rotate floor plan items with 'Freeze floor plan' checked.") };
    const QStringList noMoveToBack { QStringLiteral(
            "You cannot move to back floor plan items with 'Freeze floor plan' checked.") };
    const QStringList busy { QStringLiteral("The application is currently busy with another "
                                            "task.\nTry again when the task has completed.") };
    // Mouse and keys that end where they began.
    QTest::newRow("drag snapped back") << "drag table 3 px" << floorPlan << "" << none;
    QTest::newRow("drag out of the room, clamped back")
            << "drag edge table out" << floorPlan << "" << none;
    QTest::newRow("arrow Left then Right") << "nudge left, right" << floorPlan << "" << none;
    QTest::newRow("room corner clicked") << "click corner" << floorPlan << "" << none;
    QTest::newRow("room corner dragged 2 px") << "drag corner 2 px" << floorPlan << "" << none;
    QTest::newRow("room corner dragged out and back")
            << "drag corner out and back" << floorPlan << "" << none;
    // Works because the three tables share y = 835: lining them up horizontally asks for positions
    // they already have.
    QTest::newRow("bar Align on a row") << "bar align horizontal" << floorPlan << "" << none;
    // Refused, from the bar as from the menu.
    QTest::newRow("bar Rotate, frozen") << "bar rotate" << floorPlan << "frozen" << noRotate;
    QTest::newRow("bar Rotate anti-clockwise, frozen")
            << "bar rotate anti-clockwise" << floorPlan << "frozen" << noRotate;
    QTest::newRow("bar Move to back, frozen")
            << "bar move to back" << floorPlan << "frozen" << noMoveToBack;
    QTest::newRow("Edit Rotate, frozen") << "menu rotate" << floorPlan << "frozen" << noRotate;
    QTest::newRow("Edit Move to back, frozen")
            << "menu move to back" << floorPlan << "frozen" << noMoveToBack;
    QTest::newRow("bar Rotate, busy") << "bar rotate" << floorPlan << "busy" << busy;
    QTest::newRow("bar Move to back, busy") << "bar move to back" << floorPlan << "busy" << busy;
    QTest::newRow("bar Align, busy") << "bar align horizontal" << floorPlan << "busy" << busy;
    QTest::newRow("Edit Rotate, busy") << "menu rotate" << floorPlan << "busy" << busy;
    // A guest dropped onto the seat they have.
    QTest::newRow("own seat, floor plan") << "drop on own seat" << floorPlan << "" << none;
    QTest::newRow("own seat, table plan") << "drop on own seat" << tablePlan << "" << none;
    QTest::newRow("own seat, schematic") << "drop on own seat" << schematic << "" << none;
}

// A command that leaves the plan as it was is no step: the undo history, the
// step waiting to be redone, the plan's mark and the file stay as they were.
void tst_FloorPlanShell::commandsThatChangeNothingLeaveNoStep()
{
    QFETCH(QString, command);
    QFETCH(QString, pane);
    QFETCH(QString, state);
    QFETCH(QStringList, messages);

    MNMainWinImpl *window = m_shell->window();
    window->resize(1600, 1000);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    MNTopTab *top = showFloorPlan();
    MNDocument *doc = m_shell->document();
    // A 20 m room snapping to half metres. A stands partly over C, B on the
    // right wall, all three on one row; Ann sits at A.
    doc->setDimensions(MNUnitMetres, 20, 20, doc->chairSize(MNUnitMetres), false, false, true, 1,
                       0.5);
    // C is added before A and stands 167 units, one metre, to its right, so that A lies partly
    // over it. This is what makes Move to back available for A.
    MNPlanBuilder(*doc).table(QStringLiteral("C"), 4).at(1002, 835).add();
    // Undo makes the plan's objects anew: they are found by their ids.
    const QString aId = newObjectId();
    const QString bId = newObjectId();
    const QString annId = newObjectId();
    MNTable *a = MNPlanBuilder(*doc).table(QStringLiteral("A"), 4).id(aId).at(835, 835).add();
    MNTable *b = MNPlanBuilder(*doc).table(QStringLiteral("B"), 4).id(bId).at(3340, 835).add();
    MNGuest *ann = MNPlanBuilder(*doc)
                           .guest(QStringLiteral("Ann"), QStringLiteral("Lee"))
                           .id(annId)
                           .rsvp(MNGuest::RsvpAccepted)
                           .add();
    // Seat 0 is the one the \"own seat\" rows drop Ann onto.
    doc->assignGuest(ann, a, 0, false, true);
    MNFloorPlanGraphicsView *view = top->getFloorPlanView();
    MNFloorPlanGraphicsScene *scene = view->floorPlanScene();
    scene->setupRoom();
    emit doc->eventRefresh();
    auto *bar = window->findChild<MNFloorPlanGraphicsViewFilterImpl *>();
    const auto action = [window](const char *name) {
        return window->findChild<QAction *>(QLatin1String(name));
    };
    const auto button = [bar](const char *name) {
        return bar->findChild<QPushButton *>(QLatin1String(name));
    };

    // A step to undo and one to redo: A turned twice, the second undone.
    click(view, a->position());
    QCOMPARE(scene->selectedItems(), QList<QGraphicsItem *> { scene->findTableItem(a) });
    window->setActiveView(view);
    // The angle goes from 0 to 45 to 90 and back to 45. That leaves one step to undo and one to
    // redo, both called \"Rotate clockwise\", so that a disturbance in either direction can be
    // noticed.
    action("m_editRotateClockwiseAction")->trigger();
    action("m_editRotateClockwiseAction")->trigger();
    action("m_editUndoAction")->trigger();
    // The Undo has replaced the tables and the guest, so the pointers are fetched again by id.
    // From here on they stay in use to the end, as a command that leaves no step has no reason to
    // rebuild the plan.
    a = doc->tableWithId(aId);
    b = doc->tableWithId(bId);
    ann = doc->guestWithId(annId);
    QVERIFY(a && b && ann);
    QCOMPARE(a->angle(), 45);
    // Selects A anew on the items now in the scene, since the commands of the later rows act on
    // the selection.
    click(view, a->position());
    QCOMPARE(scene->selectedItems(), QList<QGraphicsItem *> { scene->findTableItem(a) });
    // Ticked after the rotations, which a frozen plan would refuse, and before the save below, so
    // that the comparison starts from the frozen plan.
    if (state == QLatin1String("frozen"))
        bar->findChild<QCheckBox *>(QStringLiteral("m_freezeFloorPlanCheckBox"))->click();
    if (pane == QLatin1String("table plan")) {
        top->setCurrentWidget(top->getKorvelPane());
        auto *tables =
                top->getKorvelFilter()->findChild<QComboBox *>(QStringLiteral("m_navComboBox"));
        // The table plan shows one table, so A has to be chosen before its seat can be dropped on.
        tables->setCurrentIndex(tables->findText(QStringLiteral("A")));
        QCOMPARE(top->getKorvelView()->korvelScene()->currentTable(), a);
    } else if (pane == QLatin1String("schematic")) {
        top->setCurrentWidget(top->getSchematicPane());
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.mn"));
    // Takes the place of the file dialog and answers with the temporary path, so that Save As runs
    // without waiting for a user.
    MNMainWinImpl::setSaveFileDialogRunner(
            [&path](QWidget *, const QString &, const QString &) { return path; });
    // The runner is shared by all windows and holds a reference to the local path. The guard
    // removes it also when a check fails and returns early, and does so before the path is
    // destroyed.
    const auto forget = qScopeGuard([] { MNMainWinImpl::setSaveFileDialogRunner(nullptr); });
    action("m_fileSaveAsAction")->trigger();
    const QByteArray saved = fileBytes(path);
    // Guards the comparison at the end: fileBytes() gives an empty array on failure, and two of
    // those would be equal.
    QVERIFY(!saved.isEmpty());
    QVERIFY(!window->isWindowModified());
    const auto *undoStack = window->findChild<MNUndoStack *>();
    const int steps = undoStack->count();
    QCOMPARE(action("m_editUndoAction")->text(), QStringLiteral("&Undo Rotate clockwise"));
    QCOMPARE(action("m_editRedoAction")->text(), QStringLiteral("&Redo Rotate clockwise"));
    // Forgets what was said while the plan was prepared, so the list compared later holds the
    // messages of the command alone.
    m_shell->messages().clear();

    const QPointF corner(3340, 3340);
    // Scene units for one viewport pixel, the inverse of the view's scale: at 0.25 it is 4 units.
    // The drags are given in pixels so that they are the same size for the hand at whatever zoom
    // the view has.
    const double pixel = 1.0 / view->transform().m11();
    if (command == QLatin1String("bar align horizontal")) {
        // Done before the busy lock is taken, so in the busy row it is the Align alone that meets
        // the other task.
        action("m_editSelectAllAction")->trigger();
        QCOMPARE(scene->selectedItems().size(), 3);
    }
    // An optional lets the lock begin and end within the function: it is held for the command and
    // released below. In the other rows it stays empty, and releasing it does nothing.
    std::optional<MNBusyLock> otherTask;
    if (state == QLatin1String("busy"))
        otherTask.emplace();
    if (command == QLatin1String("drag table 3 px")) {
        // At 4 units a pixel the drag covers 12 units, less than half a grid step of 41.75, so the
        // table snaps back to x = 835.
        dragThrough(view, { a->position(), a->position() + QPointF(3 * pixel, 0) });
    } else if (command == QLatin1String("drag edge table out")) {
        // B stands on the right wall at x = 3340, so the move asks for a place outside the room
        // and the table must end where it was.
        dragThrough(view, { b->position(), b->position() + QPointF(10 * pixel, 0) });
    } else if (command == QLatin1String("nudge left, right")) {
        QTest::keyClick(view, Qt::Key_Left);
        QTest::keyClick(view, Qt::Key_Right);
    } else if (command == QLatin1String("click corner")) {
        click(view, corner);
    } else if (command == QLatin1String("drag corner 2 px")) {
        dragThrough(view, { corner, corner + QPointF(2 * pixel, 2 * pixel) });
    } else if (command == QLatin1String("drag corner out and back")) {
        // The room changes size on the way and ends at the corner where the drag began. What
        // counts for the history is the difference between start and end, not that something moved
        // in between.
        dragThrough(view,
                    { corner, corner + QPointF(60 * pixel, 40 * pixel),
                      corner + QPointF(-30 * pixel, 50 * pixel), corner });
    } else if (command == QLatin1String("bar align horizontal")) {
        button("m_horizAlignButton")->click();
    } else if (command == QLatin1String("bar rotate")) {
        button("m_rotateClockwiseButton")->click();
    } else if (command == QLatin1String("bar rotate anti-clockwise")) {
        button("m_rotateAntiClockwiseButton")->click();
    } else if (command == QLatin1String("bar move to back")) {
        // The button is offered even though the plan is frozen or busy; the refusal comes on the
        // click, with its message. Were the button greyed, the click would do nothing and the row
        // would fail for lack of the message.
        QVERIFY(button("m_moveToBackButton")->isEnabled());
        button("m_moveToBackButton")->click();
    } else if (command == QLatin1String("menu rotate")) {
        action("m_editRotateClockwiseAction")->trigger();
    } else if (command == QLatin1String("menu move to back")) {
        QVERIFY(action("m_editMoveToBackAction")->isEnabled());
        action("m_editMoveToBackAction")->trigger();
    } else if (command == QLatin1String("drop on own seat")) {
        if (pane == QLatin1String("schematic")) {
            MNSchematicListView *list = top->getSchematicView();
            // The seat rows lie beneath their table's row. They must be unfolded and scrolled into
            // view before visualItemRect() gives a place in the viewport that can be dropped on.
            list->expandAll();
            QTreeWidgetItem *row = list->findSeatItem(a, 0);
            QVERIFY(row);
            list->scrollToItem(row);
            dropGuestsOn(list->viewport(), doc, { ann },
                         QPoint(40, list->visualItemRect(row).center().y()));
        } else {
            // The cast gives both branches the common base type, since the two views are different
            // classes and the conditional expression needs one type.
            MNGraphicsView *picture = pane == QLatin1String("table plan")
                    ? static_cast<MNGraphicsView *>(top->getKorvelView())
                    : view;
            const QPointF seat =
                    picture->graphicsScene()->seatItem(a, 0)->sceneBoundingRect().center();
            dropGuestsOn(picture->viewport(), doc, { ann }, picture->mapFromScene(seat));
        }
        // The starting values are ones that a found seat cannot have, so a result left unset would
        // not pass as seat 0.
        int seat = -1;
        MNTable *at = nullptr;
        QVERIFY(doc->findGuest(ann, &at, &seat));
        QCOMPARE(at, a);
        QCOMPARE(seat, 0);
    } else {
        // Without this a mistyped command would run nothing, and doing nothing is just what the
        // checks below accept.
        QFAIL(qPrintable(command));
    }
    // Ends the other task before the checks, so that the final Save runs without it.
    otherTask.reset();

    QCOMPARE(m_shell->messages().texts(), messages);
    // The count alone might miss a step that took the place of another, so the names of the steps
    // to undo and to redo are compared too. A new step would also have dropped the one waiting to
    // be redone.
    QCOMPARE(undoStack->count(), steps);
    QCOMPARE(action("m_editUndoAction")->text(), QStringLiteral("&Undo Rotate clockwise"));
    QCOMPARE(action("m_editRedoAction")->text(), QStringLiteral("&Redo Rotate clockwise"));
    QVERIFY(action("m_editRedoAction")->isEnabled());
    QVERIFY(!doc->needsSaving());
    QVERIFY(!window->isWindowModified());
    QCOMPARE(a->position(), QPointF(835, 835));
    QCOMPARE(b->position(), QPointF(3340, 835));
    QCOMPARE(a->angle(), 45);
    QCOMPARE(scene->roomItem()->rect(), QRectF(0, 0, 3340, 3340));
    // Saving once more and comparing the bytes catches changes that the checks on positions and
    // angles do not look at.
    action("m_fileSaveAction")->trigger();
    QCOMPARE(fileBytes(path), saved);
}

void tst_FloorPlanShell::insertedShapeMovesOffATableAndIsSelectedAlone()
{
    MNTopTab *top = showFloorPlan();
    MNMainWinImpl *window = m_shell->window();
    MNDocument *doc = m_shell->document();
    doc->setDimensions(MNUnitMetres, 30, 15, doc->chairSize(MNUnitMetres), false, false, false, 1,
                       0.5);
    // setupRoom() brings the scene up to the new 30 by 15 m. The centre used below is then 30 *
    // 167 / 2 = 2505 by 15 * 167 / 2 = 1252.5.
    MNFloorPlanGraphicsScene *scene = top->getFloorPlanView()->floorPlanScene();
    scene->setupRoom();
    // Where a new shape would go first: on the room's centre.
    const QPointF centre(2505, 1252.5);
    MNTable *table = doc->addTable(newObjectId(), MNTable::Circular, doc->nextTableName(), 8, 0, 8,
                                   0, {}, centre, doc->takeNextZOrder(), QString(), false, true, 0,
                                   0, 0, false, {}, 1, true, false, true, MNGradient(), 0, 0);
    MNTableGraphicsItem *tableItem = scene->findTableItem(table);
    QVERIFY(tableItem);
    // Selected beforehand, so that the test can show that the new shape takes the selection over
    // and is not merely added to it.
    tableItem->setSelected(true);

    onModalDialog<MNShapeDlgImpl>(this, [](MNShapeDlgImpl *dialog) {
        const auto *box = dialog->findChild<QDialogButtonBox *>(QStringLiteral("m_buttonBox"));
        for (QAbstractButton *button : box->buttons()) {
            if (button->text().remove(QLatin1Char('&')) == QStringLiteral("Add"))
                button->click();
        }
        if (dialog->isVisible())
            dialog->reject();
    });
    QVERIFY(window->insertNewShape());
    QCOMPARE(doc->shapes().size(), 1);
    MNShape *shape = doc->shapes().first();
    MNGraphicsItem *item = scene->findShapeItem(shape);
    QVERIFY(item);
    QCOMPARE(scene->selectedItems(), QList<QGraphicsItem *>() << item);
    // Two separate questions: collidesWithItem() is Qt's comparison of the outlines with this one
    // table, overlapsOtherItem() is the program's own and covers the rest of the plan.
    QVERIFY(!item->collidesWithItem(tableItem));
    QVERIFY(!item->overlapsOtherItem());
    // The place found must have been stored in the plan as well; otherwise the next rebuild would
    // put the shape somewhere else.
    QCOMPARE(shape->position(), item->pos());
}

void tst_FloorPlanShell::clickedTableEnablesProperties_data()
{
    QTest::addColumn<bool>("tablePlan");
    QTest::newRow("floor plan") << false;
    QTest::newRow("table plan") << true;
}

// No pane holds the Edit menu; a click on a table in a picture pane hands the
// menu to that pane, and its selection keeps the commands in step.
void tst_FloorPlanShell::clickedTableEnablesProperties()
{
    QFETCH(bool, tablePlan);
    MNTopTab *top = showFloorPlan();
    MNMainWinImpl *window = m_shell->window();
    MNDocument *doc = m_shell->document();
    MNFloorPlanGraphicsScene *floorPlan = top->getFloorPlanView()->floorPlanScene();
    floorPlan->setupRoom();
    MNTable *table =
            doc->addTable(newObjectId(), MNTable::Circular, doc->nextTableName(), 8, 0, 8, 0, {},
                          QPointF(1670, 1670), doc->takeNextZOrder(), QString(), false, true, 0, 0,
                          0, false, {}, 1, true, false, true, MNGradient(), 0, 0);
    MNGraphicsView *view = top->getFloorPlanView();
    if (tablePlan) {
        top->setCurrentWidget(top->getKorvelPane());
        view = top->getKorvelView();
        // The table plan needs a current table to draw; index 0 is the one just added. Without it
        // there would be no item to click.
        static_cast<MNKorvelGraphicsScene *>(view->graphicsScene())->setCurrentTable(0);
    }
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Takes the Edit menu away from whichever pane had it, so that Properties is greyed at the
    // start and the click is what brings it back.
    window->setActiveView(nullptr);
    auto *properties = window->findChild<QAction *>(QStringLiteral("m_editPropertiesAction"));
    QVERIFY(!properties->isEnabled());

    MNTableGraphicsItem *item = view->graphicsScene()->findTableItem(table);
    QVERIFY(item);
    // The item is asked from the scene of the view under test, as each pane draws the same table
    // with an item of its own.
    click(view, item->sceneBoundingRect().center());
    QVERIFY(item->isSelected());
    QCOMPARE(window->getActiveView(), static_cast<MNView *>(view));
    QVERIFY(properties->isEnabled());

    // Later changes of the selection keep the menu in step.
    item->setSelected(false);
    // From here the selection changes without a click. The menu has to follow the scene's signal
    // and not just the mouse.
    QVERIFY(!properties->isEnabled());
    item->setSelected(true);
    QVERIFY(properties->isEnabled());
}

void tst_FloorPlanShell::undoKeepsTheKeyboardFocus_data()
{
    QTest::addColumn<QString>("focused");
    QTest::newRow("floor plan") << QString();
    // The button loses its use with the selection: the floor plan has the keys.
    QTest::newRow("rotate button") << QStringLiteral("m_rotateClockwiseButton");
}

// Undo and redo rebuild the floor plan; the keys go on where they went, never
// into the search box.
void tst_FloorPlanShell::undoKeepsTheKeyboardFocus()
{
    QFETCH(QString, focused);

    MNTopTab *top = showFloorPlan();
    MNMainWinImpl *window = m_shell->window();
    MNDocument *doc = m_shell->document();
    MNFloorPlanGraphicsView *view = top->getFloorPlanView();
    view->floorPlanScene()->setupRoom();
    // The middle of the room worked out from the size in metres, so the test does not depend on a
    // new plan's dimensions. For 20 by 20 m it is (1670, 1670).
    const QPointF centre =
            QPointF(convertLength(doc->roomWidth(), MNUnitMetres, MNUnitPlan),
                    convertLength(doc->roomLength(), MNUnitMetres, MNUnitPlan))
            / 2.0;
    MNTable *table = doc->addTable(newObjectId(), MNTable::Circular, doc->nextTableName(), 8, 0, 8,
                                   0, {}, centre, doc->takeNextZOrder(), QString(), false, true, 0,
                                   0, 0, false, {}, 1, true, false, true, MNGradient(), 0, 0);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // QApplication::focusWidget() is null unless one of the program's windows is active, so the
    // comparisons below need the window active and not just visible.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));

    MNTableGraphicsItem *item = view->floorPlanScene()->findTableItem(table);
    view->setFocus(Qt::MouseFocusReason);
    if (focused.isEmpty()) {
        sendMouse(view, QEvent::MouseButtonPress, item->scenePos());
        sendMouse(view, QEvent::MouseMove, item->scenePos() + QPointF(400, 300));
        // The position is read again after the move, so the button is let go where the table now
        // is and the release itself adds no further movement.
        sendMouse(view, QEvent::MouseButtonRelease, item->scenePos());
        QVERIFY(table->position() != centre);
    } else {
        click(view, item->scenePos());
        QVERIFY(item->isSelected());
        auto *button = top->getFloorPlanFilter()->findChild<QPushButton *>(focused);
        QVERIFY(button && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        // The rotation is the step to be undone in this row. The table stays on the centre, so the
        // checks at the end hold for both rows.
        QCOMPARE(table->angle(), 45);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(button));
    }
    QWidget *before = QApplication::focusWidget();

    auto *undo = window->findChild<QAction *>(QStringLiteral("m_editUndoAction"));
    auto *redo = window->findChild<QAction *>(QStringLiteral("m_editRedoAction"));
    // The table stays selected through each step: a button keeps its use
    // and the keys.
    QWidget *expected = before;
    // Undo, redo and undo again, ending with the plan as it was first. Each step rebuilds the
    // floor plan and thus gives the focus another chance to stray.
    for (QAction *command : { undo, redo, undo }) {
        QVERIFY(command->isEnabled());
        command->trigger();
        // Lets focus changes queued during the rebuild take place before the focus is looked at.
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), expected);
    }
    // Undo puts new plan elements in place of the old.
    QCOMPARE(doc->tableCount(), 1);
    QCOMPARE(doc->tables().first()->position(), centre);
    QCOMPARE(doc->tables().first()->angle(), 0);
}

void tst_FloorPlanShell::themeAppliedAndUndone()
{
    MNTopTab *top = showFloorPlan();
    MNDocument *doc = m_shell->document();
    QVERIFY(m_shell->window()->isDialogAvailable(MNShellDialog::ColoursAndFonts));
    // The plan's look under a name, with two colours of its own.
    const MNPlanLook &look = doc->floorPlanLook();
    // The values are taken in the order of the theme's members. As the checks below show, the
    // seventh, QColor(10, 20, 30), becomes the colour outside the room and the third, QColor(40,
    // 50, 60), that of the tables' edges.
    MNTheme theme { QStringLiteral("Evening"), look.tablesFill,   QColor(40, 50, 60),
                    look.seatsFill,            look.seatsEdgeColour, look.insideFill,
                    QColor(10, 20, 30),        look.seatsTextColour, look.tableTextColour,
                    look.tableFont,            QColor(1, 2, 3),   look.seatFont };
    QVERIFY(MNThemeLibrary::standard().saveTheme(theme));
    const QColor outsideBefore = doc->floorPlanOutsideColour();
    // Clears the mark for unsaved changes, so that needsSaving() further down can come from the
    // dialog alone.
    markPlanSaved(doc);

    bool loaded = false;
    onModalDialog<MNColoursAndFontsDlgImpl>(this, [&loaded](MNColoursAndFontsDlgImpl *dialog) {
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("m_themeListBox"));
        // The theme was saved as \"Evening\" and is looked for as \"EVENING\": upper and lower
        // case must make no difference. A negative index means not found, and then loaded stays
        // false and the test fails after the dialog has closed.
        const int row = dialog->indexForThemeWithName(QStringLiteral("EVENING"));
        if (row >= 0) {
            list->setCurrentRow(row);
            dialog->loadTheme();
            loaded = dialog->isModified();
        }
        dialog->accept();
    });
    openColoursAndFonts(top->getFloorPlanView(), doc, 0, QString());
    QVERIFY(loaded);
    QCOMPARE(doc->floorPlanOutsideColour(), QColor(10, 20, 30));
    QCOMPARE(doc->floorPlanTablesEdgeColour(), QColor(40, 50, 60));
    QVERIFY(doc->needsSaving());

    auto *undo = m_shell->window()->findChild<QAction *>(QStringLiteral("m_editUndoAction"));
    QCOMPARE(undo->text(), QStringLiteral("&Undo Change colours and fonts"));
    undo->trigger();
    // One Undo brings the colours back although the theme changed several at once, so they count
    // as a single step.
    QCOMPARE(doc->floorPlanOutsideColour(), outsideBefore);
}

void tst_FloorPlanShell::tableNamesReadableAtTheFirstZoom()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wedding-120.mn"));
    // The test opens a copy in the temporary folder, so nothing done to the plan can reach the
    // sample.
    QVERIFY(QFile::copy(QStringLiteral(MN_SAMPLES_DIR "/wedding-120.mn"), path));
    MNMainWinImpl *window = m_shell->window();
    // The window size decides the first zoom, which is checked to be below 0.5. Names drawn at a
    // fixed size in plan units would shrink with it, so a larger window would make the test
    // weaker.
    window->resize(1300, 850);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(window->openPlanFile(path, false, true));
    MNTopTab *top = showFloorPlan();
    MNFloorPlanGraphicsView *view = top->getFloorPlanView();
    // The first paint fits the plan into the pane.
    view->viewport()->repaint();
    QTRY_VERIFY(!view->isZoomToFitPending());
    QVERIFY(view->zoomFactor() < 0.5);

    MNTextHeightRecorder recorder(view->viewport()->size());
    {
        QPainter painter(&recorder);
        // render() scales the viewport to fit the device. Both have the same size, so the factor
        // is 1 and the heights recorded are those on screen. The inner block ends the painter
        // before the texts are read.
        view->render(&painter);
    }
    // The measure for readable is the program's own font: a name on the plan must be at least as
    // tall as the text in the menus and dialogs. QFontInfo gives its real pixel size, even if it
    // was set in points.
    const int readable = QFontInfo(QApplication::font()).pixelSize();
    // A long name, or one in a serpentine's band, may fill its box first; a
    // row of seats has no name on the plan.
    QStringList names;
    for (const MNTable *table : m_shell->document()->tables()) {
        // The comparison relies on the order of the shape values: those from SeatRow on are left
        // out. A shape added to the list has to be placed with this in mind.
        if (table->name().size() <= 8 && table->shape() < MNTable::SeatRow)
            names << table->name();
    }
    // Makes sure the sample has enough short names; with hardly any, the test could pass without
    // having measured much.
    QVERIFY(names.size() >= 8);
    int drawn = 0;
    for (const MNTextHeightRecorder::Text &text : recorder.texts()) {
        // A name may wrap, a line a text.
        const bool ofAName = text.text.size() >= 3
                && std::any_of(names.cbegin(), names.cend(),
                               [&text](const QString &name) { return name.startsWith(text.text); });
        if (!ofAName)
            continue;
        ++drawn;
        QVERIFY2(text.pixels >= readable,
                 qPrintable(QStringLiteral("%1: %2 < %3").arg(text.text).arg(text.pixels).arg(readable)));
    }
    // At least as many measured texts as names, so that names which are not drawn at all cannot
    // slip through.
    QVERIFY(drawn >= names.size());
}

void tst_FloorPlanShell::smallerRoomTakesItsItems()
{
    // Room 20 x 10 m with a table at 12 m; the Dimensions dialog makes the
    // room 6 m wide: the table comes inside, and one undo puts both back.
    MNTopTab *top = showFloorPlan();
    MNDocument *doc = m_shell->document();
    // The dialog shows lengths in the plan's unit, so the 6 typed in below means metres.
    doc->setUnits(MNUnitMetres);
    doc->setDimensions(MNUnitMetres, 20, 10, doc->chairSize(MNUnitMetres), false, false, false, 1,
                       0.5);
    MNFloorPlanGraphicsView *view = top->getFloorPlanView();
    view->floorPlanScene()->setupRoom();
    MNPlanBuilder plan(*doc);
    MNTable *far = plan.table(QStringLiteral("Far"), 4).at(12 * 167, 5 * 167).add();
    MNTable *near = plan.table(QStringLiteral("Near"), 4).at(3 * 167, 5 * 167).add();
    emit doc->eventRefresh();

    bool accepted = false;
    onModalDialog<MNDimensionsDlgImpl>(this, [&accepted](MNDimensionsDlgImpl *dialog) {
        dialog->findChild<QDoubleSpinBox *>(QStringLiteral("m_xDoubleSpinBox"))->setValue(6);
        const auto *box = dialog->findChild<QDialogButtonBox *>();
        if (QPushButton *ok = box ? box->button(QDialogButtonBox::Ok) : nullptr) {
            ok->click();
            // Taken from the dialog's result and not from the click, since OK may be refused and
            // leave the dialog open.
            accepted = dialog->result() == QDialog::Accepted;
        }
        if (dialog->isVisible())
            dialog->reject();
    });
    auto *bar = m_shell->window()->findChild<MNFloorPlanGraphicsViewFilterImpl *>();
    QVERIFY(bar);
    QPushButton *dimensions = bar->findChild<QPushButton *>(QStringLiteral("m_dimensionsButton"));
    QVERIFY(dimensions->isEnabled());
    dimensions->click();
    QVERIFY(accepted);

    MNFloorPlanGraphicsScene *scene = view->floorPlanScene();
    QCOMPARE(scene->sceneRect().width(), 6.0 * 167);
    // At 167 units a metre Far moves from x = 2004 to 1002, exactly onto the new right wall. The
    // depth of the room is unchanged, so y stays at 835.
    QCOMPARE(far->position(), QPointF(6 * 167, 5 * 167));
    QCOMPARE(scene->findTableItem(far)->pos(), far->position());
    // Scaled as the corner drag scales: by the room's width over the far x.
    QCOMPARE(near->position(), QPointF(1.5 * 167, 5 * 167));
    for (QGraphicsItem *item : scene->itemsExceptRoom(true, false, true))
        QVERIFY(scene->sceneRect().contains(item->pos()));

    auto *undo = m_shell->window()->findChild<QAction *>(QStringLiteral("m_editUndoAction"));
    QCOMPARE(undo->text(), QStringLiteral("&Undo Change dimensions"));
    undo->trigger();
    QCOMPARE(doc->dimensions(MNUnitMetres).roomWidth, 20.0);
    // Far and near must not be used after the Undo, which puts new tables in place of the old.
    // They are found again by their order, which the rebuild keeps.
    const QList<MNTable *> tables = doc->tables();
    QCOMPARE(tables.size(), 2);
    QCOMPARE(tables.at(0)->position(), QPointF(12 * 167, 5 * 167));
    QCOMPARE(tables.at(1)->position(), QPointF(3 * 167, 5 * 167));
    scene = top->getFloorPlanView()->floorPlanScene();
    QCOMPARE(scene->sceneRect().width(), 20.0 * 167);
    QCOMPARE(scene->findTableItem(tables.at(0))->pos(), QPointF(12 * 167, 5 * 167));
}

void tst_FloorPlanShell::layoutPreviewShowsPlainSeatsAndTableSpacing()
{
    MNTopTab *top = showFloorPlan();
    MNDocument *doc = m_shell->document();
    MNPlanBuilder plan(*doc);
    MNTable *first = plan.table(QStringLiteral("One"), 4).at(600, 600).add();
    MNTable *second = plan.table(QStringLiteral("Two"), 4).at(1600, 600).add();
    MNFloorPlanGraphicsScene *floorPlan = top->getFloorPlanView()->floorPlanScene();
    emit doc->eventRefresh();
    auto *bar = m_shell->window()->findChild<MNFloorPlanGraphicsViewFilterImpl *>();
    // The spacing areas are switched on first, so that the preview has a setting other than the
    // default to take over.
    bar->findChild<QPushButton *>(QStringLiteral("m_tableSpacingButton"))->click();
    QVERIFY(floorPlan->tableSpacing() != 0);
    QVERIFY(!floorPlan->spacingItems().isEmpty());
    floorPlan->findTableItem(first)->setSelected(true);
    floorPlan->findTableItem(second)->setSelected(true);
    // The floor plan shows names in round seats, coloured by gender; the
    // preview shows plain chairs.
    floorPlan->setSeatDisplay(MNSeatDisplay::CircularName);
    floorPlan->setShowGender(true);

    // Each starts with a value the checks at the end reject, -1 for the numbers and true for the
    // gender colours. If the dialog does not open or shows another kind of scene, the test fails.
    int previewSpacing = -1;
    int previewAreas = -1;
    int previewSeats = -1;
    bool previewGender = true;
    onModalDialog<MNTableLayoutDialogImpl>(this, [&](MNTableLayoutDialogImpl *dialog) {
        auto *view = dialog->findChild<QGraphicsView *>(QStringLiteral("m_graphicsView"));
        if (auto *preview = qobject_cast<MNFloorPlanGraphicsScene *>(view->scene())) {
            previewSpacing = preview->tableSpacing();
            previewAreas = int(preview->spacingItems().size());
            previewSeats = int(preview->seatDisplay());
            previewGender = preview->showGender();
        }
        // Rejected, so the layout is not applied; the test looks at the preview alone.
        dialog->reject();
    });
    QPushButton *layout = bar->findChild<QPushButton *>(QStringLiteral("m_tableLayoutButton"));
    QVERIFY(layout->isEnabled());
    layout->click();
    // The preview takes the spacing from the floor plan but not the way seats are shown. Both
    // sides are compared, so a change to the spacing itself does not break the test.
    QCOMPARE(previewSpacing, floorPlan->tableSpacing());
    QCOMPARE(previewAreas, int(floorPlan->spacingItems().size()));
    QCOMPARE(previewSeats, int(MNSeatDisplay::Chair));
    QVERIFY(!previewGender);
}

// The bar's Layout button moves the tables on the floor plan itself, and
// Undo and Redo take the pictures along with the tables.
void tst_FloorPlanShell::laidOutTablesStandWhereTheirTablesAre()
{
    MNTopTab *top = showFloorPlan();
    MNDocument *doc = m_shell->document();
    doc->setDimensions(MNUnitMetres, 30, 20, doc->chairSize(MNUnitMetres), false, false, false, 1,
                       0.5);
    MNPlanBuilder plan(*doc);
    const QList<MNTable *> tables = { plan.table(QStringLiteral("One"), 4).at(600, 600).add(),
                                      plan.table(QStringLiteral("Two"), 4).at(900, 1600).add(),
                                      plan.table(QStringLiteral("Three"), 4).at(2400, 600).add() };
    emit doc->eventRefresh();
    MNFloorPlanGraphicsScene *scene = top->getFloorPlanView()->floorPlanScene();
    m_shell->window()->setActiveView(top->getFloorPlanView());
    // Two of the three tables are selected. The third shows that a layout leaves unselected tables
    // alone.
    scene->findTableItem(tables.at(0))->setSelected(true);
    scene->findTableItem(tables.at(1))->setSelected(true);
    const QList<QPointF> before = { tables.at(0)->position(), tables.at(1)->position() };

    bool answered = false;
    onModalDialog<MNTableLayoutDialogImpl>(this, [&answered](MNTableLayoutDialogImpl *dialog) {
        auto *across = dialog->findChild<QDoubleSpinBox *>(QStringLiteral("m_xDoubleSpacingSpinBox"));
        auto *down = dialog->findChild<QDoubleSpinBox *>(QStringLiteral("m_yDoubleSpacingSpinBox"));
        // The spacing in metres between columns and between rows, 7.5 m or 1252.5 units each way.
        across->setValue(7.5);
        down->setValue(7.5);
        dialog->findChild<QDialogButtonBox *>(QStringLiteral("m_buttonBox"))
                ->button(QDialogButtonBox::Ok)
                ->click();
        answered = true;
    });
    auto *bar = m_shell->window()->findChild<MNFloorPlanGraphicsViewFilterImpl *>();
    bar->findChild<QPushButton *>(QStringLiteral("m_tableLayoutButton"))->click();
    QVERIFY(answered);
    QAction *undo = m_shell->window()->findChild<QAction *>(QStringLiteral("m_editUndoAction"));
    QAction *redo = m_shell->window()->findChild<QAction *>(QStringLiteral("m_editRedoAction"));
    QCOMPARE(undo->text(), QStringLiteral("&Undo Layout tables"));

    // Each table's picture stands where its table now is; the one left out
    // of the layout stays put.
    const auto itemsFollowTables = [&] {
        for (MNTable *table : doc->tables()) {
            MNTableGraphicsItem *item = scene->findTableItem(table);
            QVERIFY(item);
            QVERIFY2(item->pos() == table->position(), qPrintable(table->name()));
        }
    };
    itemsFollowTables();
    const QList<QPointF> after = { tables.at(0)->position(), tables.at(1)->position() };
    QVERIFY(after != before);
    // Rows 7.5 m (1252.5 units) apart, the second offset by half a column:
    // kept to the fraction of a unit the layout gave.
    QCOMPARE(after, (QList<QPointF> { QPointF(600, 600), QPointF(1226.25, 1852.5) }));
    QCOMPARE(tables.at(2)->position(), QPointF(2400, 600));

    undo->trigger();
    // From here on the tables are fetched by index from the document instead of through the older
    // list, whose pointers need not survive the Undo.
    QCOMPARE(doc->tables().at(0)->position(), before.at(0));
    QCOMPARE(doc->tables().at(1)->position(), before.at(1));
    itemsFollowTables();
    redo->trigger();
    QCOMPARE(doc->tables().at(0)->position(), after.at(0));
    QCOMPARE(doc->tables().at(1)->position(), after.at(1));
    itemsFollowTables();
}

void tst_FloorPlanShell::tableAtTheBackCannotMoveBackAgain_data()
{
    QTest::addColumn<bool>("fromBar");
    QTest::newRow("bar button") << true;
    QTest::newRow("Edit menu") << false;
}

// A table over another goes behind it; then nothing lies beneath it, and
// Move to back is no longer offered, on the bar or in the Edit menu.
void tst_FloorPlanShell::tableAtTheBackCannotMoveBackAgain()
{
    QFETCH(bool, fromBar);
    MNTopTab *top = showFloorPlan();
    MNMainWinImpl *window = m_shell->window();
    MNDocument *doc = m_shell->document();
    MNPlanBuilder plan(*doc);
    // The tables stand 100 units apart and so overlap, and the z values are given so that it is
    // certain which one lies on top.
    MNTable *under = plan.table(QStringLiteral("Under"), 4).at(600, 600).z(1).add();
    MNTable *over = plan.table(QStringLiteral("Over"), 4).at(700, 600).z(2).add();
    emit doc->eventRefresh();
    MNFloorPlanGraphicsView *view = top->getFloorPlanView();
    MNFloorPlanGraphicsScene *scene = view->floorPlanScene();
    window->setActiveView(view);
    scene->findTableItem(over)->setSelected(true);

    auto *bar = window->findChild<MNFloorPlanGraphicsViewFilterImpl *>();
    QPushButton *button = bar->findChild<QPushButton *>(QStringLiteral("m_moveToBackButton"));
    QAction *action = window->findChild<QAction *>(QStringLiteral("m_editMoveToBackAction"));
    QVERIFY(action->isEnabled());
    QVERIFY(button->isEnabled());
    // The plan as built is the one opened: no step of its own.
    window->resetHistory();
    if (fromBar)
        button->click();
    else
        action->trigger();
    // Behind on screen and in the plan, which is to be saved.
    QVERIFY(scene->findTableItem(over)->zValue() < scene->findTableItem(under)->zValue());
    QVERIFY(over->z() < under->z());
    QCOMPARE(over->z(), scene->findTableItem(over)->zValue());
    QVERIFY(doc->needsSaving());
    auto *undo = window->findChild<QAction *>(QStringLiteral("m_editUndoAction"));
    QCOMPARE(undo->text(), QStringLiteral("&Undo Move to back"));
    // Both ways to the command must be greyed, whichever of them ran it, so the state cannot be
    // kept by the button or the action for itself.
    QVERIFY(!action->isEnabled());
    QVERIFY(!button->isEnabled());

    // Undo puts it in front again, and it can go back once more.
    undo->trigger();
    // Undo has replaced the tables, so the pointers from before are not used any more. Index 1 is
    // Over, as it was added second.
    MNTable *overAgain = doc->tables().at(1);
    MNTable *underAgain = doc->tables().at(0);
    QCOMPARE(overAgain->name(), QStringLiteral("Over"));
    QCOMPARE(overAgain->z(), 2.0);
    QCOMPARE(underAgain->z(), 1.0);
    QVERIFY(scene->findTableItem(overAgain)->zValue() > scene->findTableItem(underAgain)->zValue());
    QCOMPARE(undo->text(), QStringLiteral("&Undo"));
    // Selected again, as availability depends on the selection and the items are new.
    scene->findTableItem(overAgain)->setSelected(true);
    QVERIFY(action->isEnabled());
    QVERIFY(button->isEnabled());
}

// Two tables over each other, both selected: each goes behind the other in
// turn, one is still over the other, and Move to back stays offered, on the
// bar and in the Edit menu, whichever ran it.
void tst_FloorPlanShell::moveToBackStaysOfferedWhileOneIsOver()
{
    QFETCH(bool, fromBar);
    MNTopTab *top = showFloorPlan();
    MNMainWinImpl *window = m_shell->window();
    MNDocument *doc = m_shell->document();
    MNPlanBuilder plan(*doc);
    MNTable *first = plan.table(QStringLiteral("First"), 4).at(600, 600).z(1).add();
    MNTable *second = plan.table(QStringLiteral("Second"), 4).at(700, 600).z(2).add();
    emit doc->eventRefresh();
    MNFloorPlanGraphicsView *view = top->getFloorPlanView();
    MNFloorPlanGraphicsScene *scene = view->floorPlanScene();
    window->setActiveView(view);
    scene->findTableItem(first)->setSelected(true);
    scene->findTableItem(second)->setSelected(true);

    auto *bar = window->findChild<MNFloorPlanGraphicsViewFilterImpl *>();
    QPushButton *button = bar->findChild<QPushButton *>(QStringLiteral("m_moveToBackButton"));
    QAction *action = window->findChild<QAction *>(QStringLiteral("m_editMoveToBackAction"));
    auto *undo = window->findChild<QAction *>(QStringLiteral("m_editUndoAction"));
    // A second round shows that the command still works after it has reordered the two, and not
    // merely that it is still offered.
    for (int round = 0; round < 2; ++round) {
        QVERIFY(action->isEnabled());
        QVERIFY(button->isEnabled());
        if (fromBar)
            button->click();
        else
            action->trigger();
        QCOMPARE(undo->text(), QStringLiteral("&Undo Move to back"));
        // Different heights mean that one of them still lies over the other, which is the reason
        // the command stays available.
        QVERIFY(first->z() != second->z());
        QCOMPARE(first->z(), scene->findTableItem(first)->zValue());
        QCOMPARE(second->z(), scene->findTableItem(second)->zValue());
        QVERIFY(action->isEnabled());
        QVERIFY(button->isEnabled());
    }
}

void tst_FloorPlanShell::selectAllTakesTheTopLevelItems()
{
    // Edit > Select All selects the tables, texts and shapes, never a seat on
    // its own: Add Seat has nothing to act on. The commands and the bar hear
    // of it once; OK in Dimensions rebuilds the plan and keeps the selection,
    // told once as well.
    MNTopTab *top = showFloorPlan();
    MNDocument *doc = m_shell->document();
    MNPlanBuilder plan(*doc);
    QList<MNTable *> tables;
    // The tables stand at x = 400, 1000 and 1600, far enough apart not to touch. One guest at each
    // lets the test count guests reached through their tables.
    for (int i = 0; i < 3; ++i)
        tables << plan.table(QStringLiteral("T%1").arg(i), 6).at(400 + 600 * i, 400).add();
    for (MNTable *table : std::as_const(tables))
        doc->assignGuest(plan.guest(QStringLiteral("Ann"), table->name()).add(), table, 0, false,
                         true);
    doc->addText(newObjectId(), QStringLiteral("Stage"), QPointF(700, 1100), doc->takeNextZOrder(),
                 0, QFont(), Qt::black);
    doc->addShape(newObjectId(), 3, QStringLiteral("Bar"), QPointF(1300, 1100),
                  doc->takeNextZOrder(), QString(), 2.0, 1.0, 0, QFont(), Qt::black,
                  MNGradient(), Qt::black);
    emit doc->eventRefresh();
    MNFloorPlanGraphicsView *view = top->getFloorPlanView();
    MNFloorPlanGraphicsScene *scene = view->floorPlanScene();
    view->setFocus();
    MNMainWinImpl *window = m_shell->window();
    window->setActiveView(view);
    auto *selectAll = window->findChild<QAction *>(QStringLiteral("m_editSelectAllAction"));
    auto *addSeat = window->findChild<QAction *>(QStringLiteral("m_editInsertSeatAction"));
    QVERIFY(selectAll->isEnabled());

    // Made after the plan is built and the view is active, so that it counts the signals of Select
    // All alone.
    QSignalSpy changes(scene, &QGraphicsScene::selectionChanged);
    selectAll->trigger();
    QCOMPARE(changes.size(), 1);
    const QList<QGraphicsItem *> selected = scene->selectedItems();
    // Three tables, one text and one shape.
    QCOMPARE(selected.size(), 5);
    for (QGraphicsItem *item : selected)
        QVERIFY(!item->parentItem());
    QVERIFY(!addSeat->isEnabled());
    QList<MNGuest *> guests;
    QList<MNGuest *> seated;
    QList<MNTable *> selectedTables;
    QList<TableSeat> seats;
    // The view turns the selected items into plan objects. The three guests come from the selected
    // tables, while the list of seats, which is for seats selected on their own, stays empty.
    view->getSelection(guests, seated, selectedTables, seats);
    QCOMPARE(selectedTables.size(), 3);
    QCOMPARE(guests.size(), 3);
    QVERIFY(seats.isEmpty());
    auto *bar = window->findChild<MNFloorPlanGraphicsViewFilterImpl *>();
    QVERIFY(bar->findChild<QPushButton *>(QStringLiteral("m_tableLayoutButton"))->isEnabled());
    QVERIFY(window->findChild<QAction *>(QStringLiteral("m_editDeleteAction"))->isEnabled());

    // Starts counting from zero for the second part: OK with unchanged dimensions still rebuilds
    // the plan.
    changes.clear();
    onModalDialog<MNDimensionsDlgImpl>(this, [](MNDimensionsDlgImpl *dialog) {
        const auto *box = dialog->findChild<QDialogButtonBox *>();
        if (QPushButton *ok = box ? box->button(QDialogButtonBox::Ok) : nullptr)
            ok->click();
        if (dialog->isVisible())
            dialog->reject();
    });
    bar->findChild<QPushButton *>(QStringLiteral("m_dimensionsButton"))->click();
    QCOMPARE(scene->selectedItems().size(), 5);
    QCOMPARE(changes.size(), 1);
    for (MNTable *table : std::as_const(tables))
        QCOMPARE(table->seatCount(), 6);
}

void tst_FloorPlanShell::selectAllAndCopyFollowWhatIsShown_data()
{
    // Words that say what the plan contains; the test looks for each of them in the text, so
    // \"text shape\" gives both.
    QTest::addColumn<QString>("plan");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("copyText");
    QTest::newRow("empty") << "" << false << "&Copy";
    QTest::newRow("a text and a shape") << "text shape" << true << "&Copy Floor Plan";
    // Walls can be selected but do not by themselves make a floor plan to copy, so the two
    // commands differ in this row.
    QTest::newRow("walls only") << "wall" << true << "&Copy";
    QTest::newRow("a table") << "table" << true << "&Copy Floor Plan";
}

// Select All is offered when the floor plan shows anything it would select;
// Copy names the floor plan exactly when it could be printed.
void tst_FloorPlanShell::selectAllAndCopyFollowWhatIsShown()
{
    QFETCH(QString, plan);
    QFETCH(bool, selectAll);
    QFETCH(QString, copyText);
    MNTopTab *top = showFloorPlan();
    MNDocument *doc = m_shell->document();
    if (plan.contains(QStringLiteral("text")))
        doc->addText(newObjectId(), QStringLiteral("Stage"), QPointF(700, 700),
                     doc->takeNextZOrder(), 0, QFont(), Qt::black);
    if (plan.contains(QStringLiteral("shape")))
        doc->addShape(newObjectId(), 0, QStringLiteral("Pond"), QPointF(1300, 700),
                      doc->takeNextZOrder(), QString(), 2.0, 2.0, 0, QFont(), Qt::black,
                      MNGradient(), Qt::black);
    if (plan.contains(QStringLiteral("wall")))
        doc->addWall(newObjectId(), QPointF(300, 300), { QPointF(0, 0), QPointF(900, 0) }, 30.0,
                     Qt::black, doc->takeNextZOrder());
    if (plan.contains(QStringLiteral("table")))
        MNPlanBuilder(*doc).table(QStringLiteral("T"), 4).at(900, 900).add();
    emit doc->eventRefresh();
    MNFloorPlanGraphicsView *view = top->getFloorPlanView();
    MNMainWinImpl *window = m_shell->window();
    view->setFocus();
    window->setActiveView(view);
    // Leaves the floor plan and comes back before the commands are looked at, so they are checked
    // as a user finds them on entering the pane.
    top->setCurrentWidget(top->getKorvelPane());
    top->setCurrentWidget(top->getFloorPlanPane());

    auto *selectAllAction = window->findChild<QAction *>(QStringLiteral("m_editSelectAllAction"));
    QCOMPARE(selectAllAction->isEnabled(), selectAll);
    QCOMPARE(window->findChild<QAction *>(QStringLiteral("m_editCopyAction"))->text(), copyText);
    if (!selectAll)
        return;
    selectAllAction->trigger();
    // The number comes from the scene itself and must not be 0, so that an empty selection cannot
    // count as a match.
    const int expected = int(view->floorPlanScene()->itemsExceptRoom(true, false, true).size());
    QVERIFY(expected > 0);
    QCOMPARE(view->floorPlanScene()->selectedItems().size(), expected);
}

// Edit > Copy draws the plan without its selection frames on the room fill;
// the selection on screen stays as it was, and no pane is told otherwise.
void tst_FloorPlanShell::copyLeavesTheSelectionAlone()
{
    MNTopTab *top = showFloorPlan();
    MNMainWinImpl *window = m_shell->window();
    MNDocument *doc = m_shell->document();
    MNPlanBuilder plan(*doc);
    for (int i = 0; i < 3; ++i) {
        MNTable *table = plan.table(QStringLiteral("T%1").arg(i), 6).at(400 + 600 * i, 400).add();
        doc->assignGuest(plan.guest(QStringLiteral("G%1").arg(i)).add(), table, 0, false, true);
    }
    emit doc->eventRefresh();
    MNFloorPlanGraphicsView *view = top->getFloorPlanView();
    MNFloorPlanGraphicsScene *scene = view->floorPlanScene();
    view->setFocus();
    window->setActiveView(view);
    window->findChild<QAction *>(QStringLiteral("m_editSelectAllAction"))->trigger();
    const QList<QGraphicsItem *> selected = scene->selectedItems();
    QCOMPARE(selected.size(), 3);
    // The qualified call reads the brush kept by QGraphicsScene, whatever the derived classes
    // declare under the same name. It is compared again after the copy, which draws with the room
    // fill instead.
    const QBrush screen = scene->QGraphicsScene::backgroundBrush();

    // Emptied first, so that the picture found afterwards can only come from the copy.
    QApplication::clipboard()->clear();
    QSignalSpy changes(scene, &QGraphicsScene::selectionChanged);
    window->findChild<QAction *>(QStringLiteral("m_editCopyAction"))->trigger();
    const QImage picture = QApplication::clipboard()->image();
    QVERIFY(!picture.isNull());
    // The corner pixel shows the background of the picture: the fill inside the room, as a single
    // averaged colour, and not the one used on screen.
    QCOMPARE(QColor(picture.pixel(0, 0)), scene->insideColour().averageColour());
    // Taking the selection away for the drawing and putting it back would leave the same items
    // selected, but the signals would give it away here.
    QCOMPARE(changes.size(), 0);
    const QList<QGraphicsItem *> after = scene->selectedItems();
    // Compared as sets, because selectedItems() promises no order.
    QCOMPARE(QSet<QGraphicsItem *>(after.cbegin(), after.cend()),
             QSet<QGraphicsItem *>(selected.cbegin(), selected.cend()));
    QCOMPARE(scene->QGraphicsScene::backgroundBrush(), screen);
    QCOMPARE(window->getStatusBar()->currentMessage(),
             QStringLiteral("3 tables and 3 guests selected"));
}

void tst_FloorPlanShell::oneSelectionChangePerCommand_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("unassign") << "m_editUnassignSeatAction";
    QTest::newRow("delete") << "m_editDeleteAction";
    QTest::newRow("undo") << "m_editUndoAction";
}

// Everything on the floor plan selected with a rubber band, tables and seats
// alike: a command that removes or rebuilds items tells the commands and
// panes of the new selection once, not once per item that goes.
void tst_FloorPlanShell::oneSelectionChangePerCommand()
{
    QFETCH(QString, command);
    MNTopTab *top = showFloorPlan();
    MNMainWinImpl *window = m_shell->window();
    MNDocument *doc = m_shell->document();
    // Answers the warnings that commands may raise with 0, so that no dialog waits for a user.
    setConfigurableWarningTestHook([](MNConfigurableWarningDlgImpl &) { return 0; });
    MNPlanBuilder plan(*doc);
    // Twenty additions, four tables and sixteen guests, would otherwise each be announced. They
    // are held back, and the refresh after the block brings the panes up to date at once.
    doc->beginSignalBlock();
    for (int i = 0; i < 4; ++i) {
        MNTable *table = plan.table(QStringLiteral("T%1").arg(i), 6)
                                 .at(500 + 700 * (i % 2), 500 + 700 * (i / 2))
                                 .add();
        for (int s = 0; s < 4; ++s)
            doc->assignGuest(plan.guest(QStringLiteral("G%1").arg(s), table->name()).add(), table,
                             s, false, true);
    }
    doc->endSignalBlock();
    emit doc->eventRefresh();
    MNFloorPlanGraphicsView *view = top->getFloorPlanView();
    MNFloorPlanGraphicsScene *scene = view->floorPlanScene();
    // 40 units more on each side, so that the band goes round the items and not through the outer
    // chairs. The next line checks that it is still inside the scene.
    const QRectF band = scene->itemsBoundingRect(false, true).adjusted(-40, -40, 40, 40);
    QVERIFY(scene->sceneRect().contains(band));
    // What a rubber band round the plan selects.
    const auto selectEverything = [&] {
        QPainterPath area;
        area.addRect(band);
        // Qt needs the viewport's transform to work out which items the area meets. The selection
        // is set in the scene without a mouse, so the view has to be made the active one by hand.
        scene->setSelectionArea(area, Qt::ReplaceSelection, Qt::IntersectsItemShape,
                                view->viewportTransform());
        window->setActiveView(view);
    };
    QAction *action = window->findChild<QAction *>(command);
    // Undo needs something to take back: all guests are unassigned first, and the command under
    // test then seats them again.
    if (command == QStringLiteral("m_editUndoAction")) {
        selectEverything();
        window->findChild<QAction *>(QStringLiteral("m_editUnassignSeatAction"))->trigger();
        QCOMPARE(doc->assignedGuestCount(), 0);
    }
    selectEverything();
    int seats = 0;
    for (QGraphicsItem *item : scene->selectedItems())
        seats += dynamic_cast<MNSeatGraphicsItem *>(item) != nullptr;
    // Four tables of six seats. Unlike Select All, a rubber band takes the seats as items of their
    // own, so many selected items disappear together.
    QCOMPARE(seats, 4 * 6);
    QCOMPARE(window->getActiveView(), static_cast<MNView *>(view));
    QVERIFY(action->isEnabled());

    QSignalSpy changes(scene, &QGraphicsScene::selectionChanged);
    action->trigger();
    // Removing a selected item makes QGraphicsScene announce a change, so 24 seats and their
    // tables could give dozens of signals unless they are gathered.
    QCOMPARE(changes.size(), 1);
    // The commands did their work.
    if (command == QStringLiteral("m_editUnassignSeatAction"))
        QCOMPARE(doc->assignedGuestCount(), 0);
    else if (command == QStringLiteral("m_editDeleteAction"))
        QCOMPARE(doc->tableCount(), 0);
    else
        QCOMPARE(doc->assignedGuestCount(), 16);
    // The status bar's numbers follow the plan once the command is done.
    QCOMPARE(window->getStatusBar()->numbersText(),
             doc->substituteSummaryFields(m_shell->settings()->statusBarText()));
}

// Select All takes the tables; Unassign empties their seats and keeps them
// selected: the status bar and the commands hear, once, that the selection
// holds no guests any more.
void tst_FloorPlanShell::unassignTellsWhoIsLeftInTheSelection()
{
    MNTopTab *top = showFloorPlan();
    MNMainWinImpl *window = m_shell->window();
    MNDocument *doc = m_shell->document();
    MNPlanBuilder plan(*doc);
    for (int i = 0; i < 3; ++i) {
        MNTable *table = plan.table(QStringLiteral("T%1").arg(i), 6).at(400 + 600 * i, 400).add();
        for (int s = 0; s < 2; ++s)
            doc->assignGuest(plan.guest(QStringLiteral("G%1").arg(s), table->name()).add(), table,
                             s, false, true);
    }
    emit doc->eventRefresh();
    MNFloorPlanGraphicsView *view = top->getFloorPlanView();
    MNFloorPlanGraphicsScene *scene = view->floorPlanScene();
    view->setFocus();
    window->setActiveView(view);
    window->findChild<QAction *>(QStringLiteral("m_editSelectAllAction"))->trigger();
    QCOMPARE(window->getStatusBar()->currentMessage(),
             QStringLiteral("3 tables and 6 guests selected"));
    QAction *unassign = window->findChild<QAction *>(QStringLiteral("m_editUnassignSeatAction"));
    QVERIFY(unassign->isEnabled());

    QSignalSpy changes(scene, &QGraphicsScene::selectionChanged);
    unassign->trigger();
    QCOMPARE(doc->assignedGuestCount(), 0);
    QCOMPARE(scene->selectedItems().size(), 3);
    // The same number of tables is selected as before, yet one signal is expected: who sits at
    // them is part of what the status bar and the commands show.
    QCOMPARE(changes.size(), 1);
    QCOMPARE(window->getStatusBar()->currentMessage(), QStringLiteral("3 tables selected"));
    // With no guest left in the selection there is nothing more to unassign.
    QVERIFY(!unassign->isEnabled());
}

void tst_FloorPlanShell::freezeHoldsAfterCommandsThatRebuild_data()
{
    QTest::addColumn<QString>("command");
    // How many of table A's six seats remain: 1 when the empty ones go and Ann's stays, 5 when the
    // clicked seat is deleted, 7 when one is added.
    QTest::addColumn<int>("seatsLeft");
    QTest::newRow("remove empty seats") << "m_editRemoveEmptySeatsAction" << 1;
    QTest::newRow("delete") << "m_editDeleteAction" << 5;
    QTest::newRow("add seat") << "m_editInsertSeatAction" << 7;
}

// "Freeze floor plan" ticked and the table plan in front: a command there
// that makes the floor plan's tables anew leaves them frozen.
void tst_FloorPlanShell::freezeHoldsAfterCommandsThatRebuild()
{
    QFETCH(QString, command);
    QFETCH(int, seatsLeft);
    MNTopTab *top = showFloorPlan();
    MNMainWinImpl *window = m_shell->window();
    MNDocument *doc = m_shell->document();
    setConfigurableWarningTestHook([](MNConfigurableWarningDlgImpl &) { return 0; });
    MNPlanBuilder plan(*doc);
    MNTable *first = plan.table(QStringLiteral("A"), 6).at(500, 500).add();
    MNTable *second = plan.table(QStringLiteral("B"), 6).at(1300, 500).add();
    for (MNTable *table : { first, second })
        doc->assignGuest(plan.guest(QStringLiteral("Ann"), table->name()).add(), table, 0, false,
                         true);
    emit doc->eventRefresh();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    MNFloorPlanGraphicsView *view = top->getFloorPlanView();
    auto *bar = window->findChild<MNFloorPlanGraphicsViewFilterImpl *>();
    bar->findChild<QCheckBox *>(QStringLiteral("m_freezeFloorPlanCheckBox"))->click();
    QVERIFY(view->isFrozen());
    // Frozen shows in the items as a missing ItemIsMovable flag, so counting the flags finds a
    // single table that came back movable after a rebuild.
    const auto movableTables = [view] {
        int n = 0;
        for (MNTableGraphicsItem *item : view->floorPlanScene()->tableItems())
            n += item->flags().testFlag(QGraphicsItem::ItemIsMovable);
        return n;
    };
    QCOMPARE(movableTables(), 0);

    top->setCurrentWidget(top->getKorvelPane());
    MNKorvelGraphicsView *tablePlan = top->getKorvelView();
    static_cast<MNKorvelGraphicsScene *>(tablePlan->graphicsScene())->setCurrentTable(0);
    QVERIFY(!view->isVisible());
    // Seat 3 is empty, Ann having seat 0, so Delete removes a seat and does not touch a guest.
    MNSeatGraphicsItem *seat = tablePlan->graphicsScene()->seatItem(first, 3);
    QVERIFY(seat);
    click(tablePlan, seat->sceneBoundingRect().center());
    QCOMPARE(window->getActiveView(), static_cast<MNView *>(tablePlan));
    window->findChild<QAction *>(command)->trigger();
    QCOMPARE(first->seatCount(), seatsLeft);
    // Both tables must be in the scene; otherwise a count of no movable tables would say nothing.
    QCOMPARE(view->floorPlanScene()->tableItems().size(), 2);
    QCOMPARE(movableTables(), 0);
}

void tst_FloorPlanShell::droppedGuestsAreJudgedAlikeInEveryPane_data()
{
    QTest::addColumn<QString>("pane");
    QTest::addColumn<QStringList>("dragged"); // first names, in the drag's order
    QTest::addColumn<QString>("message"); // empty: the drop seats them

    const QString eveDeclined = QStringLiteral(
            "Cannot assign guest 'Eve Declined' as their RSVP status is 'Declined'.\nChange "
            "their RSVP status or your preferences to allow them to be assigned.");
    const QString ginaLocked =
            QStringLiteral("Guest 'Gina Locked' is locked.\nUnlock before (re)assigning.");
    // The same three rows for each of the three panes, nine in all, so that the wording and the
    // order of the checks cannot differ between them.
    for (const QString pane : { QStringLiteral("floor plan"), QStringLiteral("table plan"),
                                QStringLiteral("schematic") }) {
        // The guests are judged one by one in the drag's order, each on its
        // lock and then its RSVP state.
        QTest::addRow("%s: declined, then locked", qPrintable(pane))
                << pane << QStringList { "Eve", "Gina" } << eveDeclined;
        QTest::addRow("%s: locked, then declined", qPrintable(pane))
                << pane << QStringList { "Gina", "Eve" } << ginaLocked;
        // Hal and Ian share an id; the one dragged is the one dropped.
        QTest::addRow("%s: a guest whose id another shares", qPrintable(pane))
                << pane << QStringList { "Ian" } << QString();
    }
}

// Guests dropped onto a seat from another pane: every pane refuses a mixed
// drag naming the same guest, and takes a guest whose id is not its own alone.
void tst_FloorPlanShell::droppedGuestsAreJudgedAlikeInEveryPane()
{
    QFETCH(QString, pane);
    QFETCH(QStringList, dragged);
    QFETCH(QString, message);

    MNMainWinImpl *window = m_shell->window();
    window->resize(1600, 1000);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    MNTopTab *top = showFloorPlan();
    MNDocument *doc = m_shell->document();
    MNPlanBuilder plan(*doc);
    MNTable *a = plan.table(QStringLiteral("A"), 4).at(835, 835).add();
    QHash<QString, MNGuest *> guests;
    // The guests are kept by first name, as the rows name them. Their ids would not do as keys,
    // because Hal and Ian share one.
    guests.insert("Eve", plan.guest(QStringLiteral("Eve"), QStringLiteral("Declined"))
                                 .rsvp(MNGuest::RsvpDeclined)
                                 .add());
    guests.insert("Gina", plan.guest(QStringLiteral("Gina"), QStringLiteral("Locked"))
                                  .rsvp(MNGuest::RsvpAccepted)
                                  .locked()
                                  .add());
    const QString twinId = newObjectId();
    for (const char *name : { "Hal", "Ian" })
        guests.insert(name, plan.guest(QLatin1String(name), QStringLiteral("Twin"))
                                    .id(twinId)
                                    .rsvp(MNGuest::RsvpAccepted)
                                    .add());
    // Gina is put at seat 3 directly in the document, which leaves seat 0, where the drop goes,
    // empty.
    doc->assignGuest(guests.value("Gina"), a, 3, false, true);
    top->getFloorPlanView()->floorPlanScene()->setupRoom();
    emit doc->eventRefresh();
    // After this, needsSaving() tells whether the drop changed the plan.
    markPlanSaved(doc);

    QWidget *target = nullptr;
    QPoint at;
    if (pane == QLatin1String("schematic")) {
        top->setCurrentWidget(top->getSchematicPane());
        MNSchematicListView *list = top->getSchematicView();
        list->expandAll();
        QTreeWidgetItem *row = list->findSeatItem(a, 0);
        QVERIFY(row);
        list->scrollToItem(row);
        target = list->viewport();
        // The y value is the middle of the seat's row; a little way in from the left is enough, as
        // the row is what the drop is aimed at.
        at = QPoint(40, list->visualItemRect(row).center().y());
    } else {
        MNGraphicsView *picture = top->getFloorPlanView();
        if (pane == QLatin1String("table plan")) {
            top->setCurrentWidget(top->getKorvelPane());
            auto *tables = top->getKorvelFilter()->findChild<QComboBox *>(
                    QStringLiteral("m_navComboBox"));
            tables->setCurrentIndex(tables->findText(QStringLiteral("A")));
            picture = top->getKorvelView();
        }
        MNSeatGraphicsItem *seat = picture->graphicsScene()->seatItem(a, 0);
        QVERIFY(seat);
        target = picture->viewport();
        at = picture->mapFromScene(seat->sceneBoundingRect().center());
    }
    const QAction *undo = window->findChild<QAction *>(QStringLiteral("m_editUndoAction"));
    const QString undoBefore = undo->text();
    m_shell->messages().clear();

    QList<MNGuest *> draggedGuests;
    // Adds them in the row's order, since that decides which guest is named when several cannot be
    // seated.
    for (const QString &name : dragged)
        draggedGuests << guests.value(name);
    dropGuestsOn(target, doc, draggedGuests, at);

    if (message.isEmpty()) {
        QVERIFY(m_shell->messages().texts().isEmpty());
        int seat = -1;
        MNTable *table = nullptr;
        QVERIFY(doc->findGuest(guests.value("Ian"), &table, &seat));
        QCOMPARE(table, a);
        QCOMPARE(seat, 0);
        // Looking the guest up by id alone could find Hal instead, so it is not enough that
        // someone sits there: Ian must have the seat and Hal none.
        QVERIFY(!doc->findGuest(guests.value("Hal")));
        QCOMPARE(undo->text(), QStringLiteral("&Undo Drag guest(s)"));
    } else {
        QCOMPARE(m_shell->messages().texts(), QStringList { message });
        // One guest that cannot be seated stops the whole drag: Eve has no seat, seat 0 is empty,
        // and neither the history nor the mark for unsaved changes has moved.
        QVERIFY(!doc->findGuest(guests.value("Eve")));
        MNGuest *occupant = nullptr;
        doc->guestAtSeat(a, 0, &occupant);
        QVERIFY(!occupant);
        QCOMPARE(undo->text(), undoBefore);
        QVERIFY(!doc->needsSaving());
    }
}

void tst_FloorPlanShell::newItemsOfAFrozenPlanComeFrozen_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("one table") << 1;
    QTest::newRow("two tables") << 2;
}

// "Freeze floor plan" ticked and the table plan in front: tables inserted
// from the Insert menu join the floor plan frozen, and so does the colour
// key shown afterwards; a drag on the floor plan moves none of them.
void tst_FloorPlanShell::newItemsOfAFrozenPlanComeFrozen()
{
    QFETCH(int, count);
    MNTopTab *top = showFloorPlan();
    MNMainWinImpl *window = m_shell->window();
    MNDocument *doc = m_shell->document();
    doc->setDimensions(MNUnitMetres, 30, 15, doc->chairSize(MNUnitMetres), false, false, false, 1,
                       0.5);
    MNFloorPlanGraphicsView *view = top->getFloorPlanView();
    MNFloorPlanGraphicsScene *scene = view->floorPlanScene();
    scene->setupRoom();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *bar = window->findChild<MNFloorPlanGraphicsViewFilterImpl *>();
    bar->findChild<QCheckBox *>(QStringLiteral("m_freezeFloorPlanCheckBox"))->click();
    QVERIFY(view->isFrozen());

    // The floor plan is hidden while the tables are added, so the freeze has to be remembered for
    // items that come in when the pane is not in front.
    top->setCurrentWidget(top->getKorvelPane());
    QVERIFY(!view->isVisible());
    insertTables(QStringLiteral("m_insertCircularTableAction"), count);
    QCOMPARE(doc->tableCount(), count);

    top->setCurrentWidget(top->getFloorPlanPane());
    QVERIFY(view->isVisible());
    // The colour key explains the colours in use, so its button is of no use until the colouring
    // by gender is switched on.
    bar->findChild<QPushButton *>(QStringLiteral("m_genderButton"))->click();
    auto *key = bar->findChild<QPushButton *>(QStringLiteral("m_colourKeyButton"));
    QVERIFY(key->isEnabled());
    key->click();
    QVERIFY(scene->showColourKey());

    // The tables and the colour key go through the same checks, through their common base type.
    QList<MNGraphicalObject *> objects(doc->tables().cbegin(), doc->tables().cend());
    objects << scene->colourKey();
    for (MNGraphicalObject *object : objects) {
        MNGraphicsItem *item = scene->findObjectItem(object);
        QVERIFY(item);
        QVERIFY(!item->flags().testFlag(QGraphicsItem::ItemIsMovable));
        // The item must be within the viewport for the mouse events to reach it, and centring it
        // leaves room for the drag on all sides.
        view->centerOn(item);
        const QPointF from = item->scenePos();
        const double pixel = 1.0 / view->transform().m11();
        // 40 by 30 pixels is 50 pixels along the diagonal, well beyond the slight movement that
        // counts as a click, and as a length in pixels it does not depend on the zoom.
        dragThrough(view, { from, from + QPointF(40 * pixel, 30 * pixel) });
        QCOMPARE(item->scenePos(), from);
        // Both the picture and the plan are compared, as a drag could move one without the other.
        QCOMPARE(object->position(), from);
    }

    // Thawed, they move again.
    bar->findChild<QCheckBox *>(QStringLiteral("m_freezeFloorPlanCheckBox"))->click();
    QVERIFY(!view->isFrozen());
    // Shows that the items were held by the freeze and not made immovable for good when they were
    // inserted.
    for (MNGraphicalObject *object : objects)
        QVERIFY(scene->findObjectItem(object)->flags().testFlag(QGraphicsItem::ItemIsMovable));
}

MN_TEST_MAIN(tst_FloorPlanShell)
#include "tst_floorplanshell.moc"
