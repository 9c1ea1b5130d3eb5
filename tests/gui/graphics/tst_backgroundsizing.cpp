// Scaling the floor plan's background picture by measuring it: the new size
// from the measured and the real length, the question before an unusual size,
// the room that takes the picture's size, the arrow, and every way a
// measurement ends without a change.
#include "mnbackgroundsizingwindow.h"
#include "mndocument.h"
#include "mnfloorplangraphicsscene.h"
#include "mnfloorplangraphicsview.h"
#include "mnfloorplangraphicsviewfilterimpl.h"
#include "mnplanbuilder.h"
#include "mnrecordingshell.h"
#include "mnroomgraphicsitem.h"
#include "mnshellfixture.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mntablegraphicsitem.h"
#include "mntestmain.h"
#include "mntestsupport.h"
#include "mnusersettings.h"

#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include <memory>

namespace {

// Gives the view a sizing window whose direction a test can change while it is open. The view
// reads it through direction(), so a change to chosenDirection counts from the next point on.
class FakeSizingWindow : public MNBackgroundSizingWindow
{
public:
    FakeSizingWindow(QWidget *parent, int direction)
        : MNBackgroundSizingWindow(parent), chosenDirection(direction)
    {
        // The tool flag makes it a window of its own although it has a parent.
        setWindowFlags(Qt::Tool);
        // Closing destroys the object, which is how a QPointer in the tests turns null once sizing
        // has ended.
        setAttribute(Qt::WA_DeleteOnClose);
        resize(120, 60);
    }
    int direction() const override { return chosenDirection; }

    int chosenDirection;
};

// Makes the fake sizing window and answers the measurement dialog.
class SizingShell : public MNRecordingShell
{
public:
    using MNRecordingShell::MNRecordingShell;

    // The direction is recorded just when a window is made, so createdWithDirection stays at -1 if
    // none was. The window belongs to its parent and also goes away on closing.
    MNBackgroundSizingWindow *createBackgroundSizingWindow(QWidget *parent, int direction) override
    {
        if (!offersSizing)
            return nullptr;
        createdWithDirection = direction;
        return new FakeSizingWindow(parent, direction);
    }
    bool runFeatureMeasurementDialog(QWidget *, MNFeatureMeasurement &measurement) override
    {
        // Copied before the answer overwrites it, so the tests can check what the view proposed. A
        // refused dialog returns false and leaves the measurement as it came.
        offered << measurement;
        if (!accept)
            return false;
        measurement = answer;
        return true;
    }
    bool isDialogAvailable(MNShellDialog dialog) const override
    {
        // Follows the same flag as createBackgroundSizingWindow(), so the two cannot disagree
        // about whether sizing is on offer. Other dialogs keep the base class's answer.
        return dialog == MNShellDialog::BackgroundSizing
                ? offersSizing
                : MNRecordingShell::isDialogAvailable(dialog);
    }

    bool offersSizing = true;
    int createdWithDirection = -1;
    QList<MNFeatureMeasurement> offered;
    bool accept = true;
    // Holds the entered length, its unit (0 for metres, 1 for feet) and the box that makes the
    // room take the picture's size.
    MNFeatureMeasurement answer;
};

// Counts the tool-tip events that reach it.
class ToolTipCounter : public QWidget
{
public:
    int count = 0;

protected:
    // An application-wide event filter runs before this, so a tool tip it swallows is not counted.
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::ToolTip)
            ++count;
        return QWidget::event(event);
    }
};

// An absolute tolerance, in metres, for sizes that come out of divisions such as 80 / 3. Unlike a
// relative comparison it also works when a value is zero.
bool near(double a, double b)
{
    return qAbs(a - b) < 1e-9;
}

} // namespace

// The tests come in two kinds. Three pairs call the view's static calculations directly with
// tables of numbers; the others start sizing on a shown view, click two points on its viewport and
// look at the document, the shell's records and the settings.
class tst_BackgroundSizing : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void scaledSize_data();
    void scaledSize();
    void unusualSizes_data();
    void unusualSizes();
    void arrowHeads_data();
    void arrowHeads();

    void measurementScalesThePicture_data();
    void measurementScalesThePicture();
    void roomTakesThePictureSize();
    void smallerRoomTakesItsItems();
    void measurementsThatChangeNothing_data();
    void measurementsThatChangeNothing();
    void escapeWhileMeasuringEndsSizing();
    void releaseAtTheCornerIsIgnored();
    void barButtonNeedsPictureAndWindow_data();
    void barButtonNeedsPictureAndWindow();

private:
    void setBackground(const QSizeF &metres, const QSize &pixels);
    // Null when no sizing window is open, so it doubles as a check that one exists.
    FakeSizingWindow *window() const
    {
        return dynamic_cast<FakeSizingWindow *>(
                m_view->toolWindow(MNFloorPlanGraphicsView::ToolWindow::BackgroundSizing));
    }
    void click(const QPoint &pos)
    {
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, pos);
    }
    // Delivered straight to the viewport with no button held, because the arrow follows the
    // pointer between two clicks, not during a drag. The real cursor plays no part.
    void moveTo(const QPoint &pos)
    {
        QMouseEvent event(QEvent::MouseMove, QPointF(pos),
                          QPointF(m_view->viewport()->mapToGlobal(pos)), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(m_view->viewport(), &event);
    }
    MNFloorPlanBackgroundImage background() const { return m_doc->floorPlanBackgroundImage(); }

    // Declared in the order init() builds them. The shell and the view are given raw pointers to
    // the document, so it has to outlive both.
    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<MNDocument> m_doc;
    std::unique_ptr<SizingShell> m_shell;
    std::unique_ptr<MNMessageLog> m_messages;
    std::unique_ptr<MNFloorPlanGraphicsView> m_view;
};

void tst_BackgroundSizing::init()
{
    // Created before the document, shell and view, so that those are built with the test settings
    // in place.
    m_settings = std::make_unique<MNTestSettings>();
    m_doc = std::make_unique<MNDocument>();
    m_doc->setUnits(MNUnitMetres);
    // A room of 30 x 20 m, larger than the 20 x 15 m picture set below, so a test can tell whether
    // the room has taken the picture's size.
    m_doc->setDimensions(MNUnitMetres, 30.0, 20.0, 0.45, true, false, true, 2, 0.5);
    m_shell = std::make_unique<SizingShell>(m_doc.get());
    m_messages = std::make_unique<MNMessageLog>();
    setBackground(QSizeF(20.0, 15.0), QSize(800, 600));
    m_view = std::make_unique<MNFloorPlanGraphicsView>(nullptr, m_doc.get());
    m_view->floorPlanScene()->setupRoom();
    m_view->resize(800, 600);
    m_view->show();
    // The view must really be shown before the scroll bars and the viewport can be relied on for
    // the mapping below.
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get(), 20000));
    // One plan unit a pixel from the room's corner, so viewport points are
    // scene points.
    m_view->resetTransform();
    m_view->horizontalScrollBar()->setValue(m_view->horizontalScrollBar()->minimum());
    m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->minimum());
    // The click tests depend on this mapping. If it fails, init() fails and the test does not run
    // with wrong points.
    QCOMPARE(m_view->mapToScene(QPoint(100, 50)), QPointF(100, 50));
}

// Takes things down in the reverse of init(): the view and the shell go while the document they
// point to still exists, and the settings go last.
void tst_BackgroundSizing::cleanup()
{
    m_view.reset();
    m_messages.reset();
    m_shell.reset();
    m_doc.reset();
    m_settings.reset();
}

// The size in metres and the size in pixels are independent here, so a test can record a picture
// out of its proportions.
void tst_BackgroundSizing::setBackground(const QSizeF &metres, const QSize &pixels)
{
    MNFloorPlanBackgroundImage image;
    image.name = QStringLiteral("venue.png");
    // An empty pixel size leaves the pixmap null but keeps the name and the recorded metres. That
    // is the "no picture" state in the tests below.
    if (!pixels.isEmpty()) {
        image.picture = QPixmap(pixels);
        image.picture.fill(Qt::darkCyan);
    }
    image.width = metres.width();
    image.height = metres.height();
    m_doc->setFloorPlanBackgroundImage(image);
}

void tst_BackgroundSizing::scaledSize_data()
{
    QTest::addColumn<QSizeF>("current");
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<double>("entered");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QPointF>("delta");
    QTest::addColumn<QSizeF>("expected");

    // A record whose sides are not in the picture's proportions shows which
    // side scales and which follows the pixels; 3 m measured, so the ratio is
    // entered / 3.
    const QSizeF record(20.0, 10.0);
    const QSize pixels(800, 600);
    using View = MNFloorPlanGraphicsView;
    // The ratio is 6 / 3 = 2, so the width goes from 20 to 40 and the height follows the pixels:
    // 40 * 600 / 800 = 30, not the recorded 10 * 2.
    QTest::newRow("horizontal by width") << record << pixels << 6.0 << int(View::SizingHorizontal)
                                         << QPointF(-500, 0) << QSizeF(40.0, 30.0);
    // Here the height scales, 10 * 2 = 20, and the width follows: 20 * 800 / 600 = 80 / 3.
    QTest::newRow("vertical by height") << record << pixels << 6.0 << int(View::SizingVertical)
                                        << QPointF(0, 500) << QSizeF(80.0 / 3.0, 20.0);
    // With a free direction the longer component decides: 400 down against 300 across means by
    // height. The signs do not matter.
    QTest::newRow("free, mostly vertical, by height")
            << record << pixels << 6.0 << int(View::SizingFree) << QPointF(-300, 400)
            << QSizeF(80.0 / 3.0, 20.0);
    QTest::newRow("free, mostly horizontal, by width")
            << record << pixels << 6.0 << int(View::SizingFree) << QPointF(400, -300)
            << QSizeF(40.0, 30.0);
    // Equal components count as horizontal. The ratio is 1.5 / 3 = 0.5, which gives 10 x 7.5.
    QTest::newRow("free diagonal, by width") << record << pixels << 1.5 << int(View::SizingFree)
                                             << QPointF(300, 300) << QSizeF(10.0, 7.5);
    // Input that cannot give a size expects a default QSizeF, which is -1 x -1 and not 0 x 0.
    QTest::newRow("nothing entered")
            << record << pixels << 0.0 << int(View::SizingFree) << QPointF(1, 0) << QSizeF();
    // Scaling by height divides by the 600 pixels and would work, yet give a width of 0. A picture
    // lacking either side is refused, whichever side would be the divisor; the next row shows the
    // other side.
    QTest::newRow("picture without width")
            << record << QSize(0, 600) << 6.0 << int(View::SizingVertical) << QPointF(0, 500)
            << QSizeF();
    QTest::newRow("picture without height")
            << record << QSize(800, 0) << 6.0 << int(View::SizingHorizontal) << QPointF(500, 0)
            << QSizeF();
    // Scaling multiplies the recorded size, so a record of zero could not grow to anything.
    QTest::newRow("record without a size")
            << QSizeF(0.0, 0.0) << pixels << 6.0 << int(View::SizingHorizontal) << QPointF(500, 0)
            << QSizeF();
}

void tst_BackgroundSizing::scaledSize()
{
    QFETCH(QSizeF, current);
    QFETCH(QSize, pixels);
    QFETCH(double, entered);
    QFETCH(int, direction);
    QFETCH(QPointF, delta);
    QFETCH(QSizeF, expected);
    const QSizeF size = MNFloorPlanGraphicsView::scaledBackgroundImageSize(
            current, pixels, 3.0, entered, direction, delta);
    // For refused input both sides are compared with -1, so a result of 0 x 0 would fail here.
    QVERIFY2(near(size.width(), expected.width()) && near(size.height(), expected.height()),
             qPrintable(QDebug::toString(size)));
    // A zero measured length changes nothing either.
    QVERIFY(MNFloorPlanGraphicsView::scaledBackgroundImageSize(current, pixels, 0.0, entered,
                                                               direction, delta)
                    .isEmpty());
}

void tst_BackgroundSizing::unusualSizes_data()
{
    QTest::addColumn<QSizeF>("metres");
    QTest::addColumn<bool>("unusual");
    // Both limits belong to the usual range, 5 to 200 m. The rows below step 0.01 m outside on one
    // side at a time while the other side is a plain 50, so each side is shown to be checked
    // separately.
    QTest::newRow("smallest usual") << QSizeF(5.0, 5.0) << false;
    QTest::newRow("largest usual") << QSizeF(200.0, 200.0) << false;
    QTest::newRow("too narrow") << QSizeF(4.99, 50.0) << true;
    QTest::newRow("too short") << QSizeF(50.0, 4.99) << true;
    QTest::newRow("too wide") << QSizeF(200.01, 50.0) << true;
    QTest::newRow("too long") << QSizeF(50.0, 200.01) << true;
}

void tst_BackgroundSizing::unusualSizes()
{
    QFETCH(QSizeF, metres);
    QFETCH(bool, unusual);
    QCOMPARE(MNFloorPlanGraphicsView::isUnusualBackgroundImageSize(metres), unusual);
}

void tst_BackgroundSizing::arrowHeads_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QPolygon>("first");
    QTest::addColumn<QPolygon>("second");

    // This line is about 5.4 pixels long and gets no heads; the next, (5, 3), is about 5.8 and
    // gets both. The limit lies between the two.
    QTest::newRow("too short to draw") << QPoint(0, 0) << QPoint(5, 2) << QPolygon() << QPolygon();
    QTest::newRow("just long enough")
            << QPoint(0, 0) << QPoint(5, 3) << QPolygon({ { 0, 0 }, { 1, 0 }, { 1, 1 } })
            << QPolygon({ { 5, 3 }, { 4, 3 }, { 4, 2 } });
    // The first point is the tip, the other two are the barbs. The line is 100 long, so a head's
    // sides are 20: the barbs lie 18 along and 8 to the side, about 19.7 after rounding. The
    // second head is the first turned by half a turn, so (+18, -8) becomes (-18, +8).
    QTest::newRow("heads a fifth of the length")
            << QPoint(10, 10) << QPoint(110, 10) << QPolygon({ { 10, 10 }, { 28, 2 }, { 28, 18 } })
            << QPolygon({ { 110, 10 }, { 92, 18 }, { 92, 2 } });
    // A fifth of 300 would be 60, so the cap applies: 23 along and 10 to the side is about 25.
    QTest::newRow("heads at most 25 pixels")
            << QPoint(100, 100) << QPoint(100, 400)
            << QPolygon({ { 100, 100 }, { 110, 123 }, { 90, 123 } })
            << QPolygon({ { 100, 400 }, { 90, 377 }, { 110, 377 } });
    // The line is 50 long, so the sides are about 10. A slanted line with both components negative
    // shows that the heads turn with it.
    QTest::newRow("up and to the left")
            << QPoint(50, 50) << QPoint(20, 10) << QPolygon({ { 50, 50 }, { 41, 45 }, { 48, 40 } })
            << QPolygon({ { 20, 10 }, { 29, 15 }, { 22, 20 } });
}

void tst_BackgroundSizing::arrowHeads()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QPolygon, first);
    QFETCH(QPolygon, second);
    const QList<QPolygon> heads = MNFloorPlanGraphicsView::measureArrowHeads(from, to);
    // A line too short to draw must give an empty list, not two empty polygons.
    if (first.isEmpty()) {
        QVERIFY(heads.isEmpty());
        return;
    }
    QCOMPARE(heads.size(), 2);
    // The head at the start comes first, the one at the end second. Polygons compare point by
    // point, so the order of the barbs counts as well.
    QCOMPARE(heads.at(0), first);
    QCOMPARE(heads.at(1), second);
}

void tst_BackgroundSizing::measurementScalesThePicture_data()
{
    QTest::addColumn<QSizeF>("record");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QPoint>("second");
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<double>("entered");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QSizeF>("expected");

    // The first click is always at (100, 50); 500 plan units are 2.994 m.
    const QSizeF record(20.0, 15.0);
    // The second click is 30 units lower, but the horizontal direction keeps the first point's y,
    // so the end is (600, 50). The ratio is 6 / (500 / 167) = 2.004, and 20 * 2.004 = 40.08 with
    // 40.08 * 600 / 800 = 30.06.
    QTest::newRow("horizontal, 6 m") << record << 1 << QPoint(600, 80) << QPointF(600, 50) << 6.0
                                     << 0 << QString() << QString() << QSizeF(40.08, 30.06);
    // The ratio of 0.334 gives 6.68 x 5.01 m. Both sides are just above the 5 m limit, so no
    // question is asked.
    QTest::newRow("horizontal, 1 m") << record << 1 << QPoint(600, 80) << QPointF(600, 50) << 1.0
                                     << 0 << QString() << QString() << QSizeF(6.68, 5.01);
    // The ratio of 0.1002 gives 2.004 x 1.503 m, below the limit. The question rounds to two
    // decimals, while the stored size keeps its full precision.
    QTest::newRow("horizontal, 0.3 m, confirmed")
            << record << 1 << QPoint(600, 80) << QPointF(600, 50) << 0.3 << 0 << "OK"
            << "Are you sure you want to resize the background image to 2.00 x 1.50 metres?"
            << QSizeF(2.004, 1.503);
    QTest::newRow("horizontal, 0.3 m, cancelled")
            << record << 1 << QPoint(600, 80) << QPointF(600, 50) << 0.3 << 0 << "Cancel"
            << "Are you sure you want to resize the background image to 2.00 x 1.50 metres?"
            << record;
    // One foot instead of one metre. The size reads 6.68 x 5.01 in feet but is about 2.04 x 1.53
    // m, so the question shows that the limits apply to metres and not to the numbers displayed.
    QTest::newRow("asked in the unit entered")
            << record << 1 << QPoint(600, 80) << QPointF(600, 50) << 1.0 << 1 << "OK"
            << "Are you sure you want to resize the background image to 6.68 x 5.01 feet?"
            << QSizeF(6.68 / 3.281, 5.01 / 3.281);
    // A record out of the picture's proportions shows the side that scales.
    QTest::newRow("free, mostly vertical")
            << QSizeF(20.0, 10.0) << 0 << QPoint(400, 450) << QPointF(400, 450) << 6.0 << 0
            << QString() << QString() << QSizeF(26.72, 20.04);
    // From (100, 50) this is 400 across and 300 down, again 500 long, so the width scales: 20 *
    // 2.004 = 40.08.
    QTest::newRow("free, mostly horizontal")
            << QSizeF(20.0, 10.0) << 0 << QPoint(500, 350) << QPointF(500, 350) << 6.0 << 0
            << QString() << QString() << QSizeF(40.08, 30.06);
    // The vertical direction keeps the first point's x, so the end is (100, 550) and the length is
    // 500 although the click was at x = 400. The height scales: 10 * 2.004 = 20.04.
    QTest::newRow("vertical") << QSizeF(20.0, 10.0) << 2 << QPoint(400, 550) << QPointF(100, 550)
                              << 6.0 << 0 << QString() << QString() << QSizeF(26.72, 20.04);
}

void tst_BackgroundSizing::measurementScalesThePicture()
{
    QFETCH(QSizeF, record);
    QFETCH(int, direction);
    QFETCH(QPoint, second);
    QFETCH(QPointF, end);
    QFETCH(double, entered);
    QFETCH(int, unit);
    QFETCH(QString, answer);
    QFETCH(QString, question);
    QFETCH(QSizeF, expected);

    setBackground(record, QSize(800, 600));
    const MNDimensions room = m_doc->dimensions(MNUnitMetres);
    // The view takes the starting direction from the settings and hands it to the shell when it
    // asks for the window, so this must come before sizing starts.
    m_settings->store()->setBackgroundImageSizingDirection(direction);
    m_shell->answer = { entered, unit, false };
    // An answer is prepared just for the rows that expect a question. The comparison of the
    // message texts below catches one that was not expected.
    if (!answer.isEmpty())
        m_messages->answerWith(answer);

    m_view->startBackgroundImageSizing();
    // A QPointer, so that the check at the end can see whether the window has been destroyed.
    QPointer<FakeSizingWindow> sizing = window();
    QVERIFY(sizing);
    QVERIFY(sizing->isVisible());
    QCOMPARE(m_shell->createdWithDirection, direction);
    // State 1 waits for the first point, 2 for the second, and 0 means sizing is off. Rubber-band
    // selection is off meanwhile, or the clicks would start selecting.
    QCOMPARE(m_view->sizingState(), 1);
    QCOMPARE(m_view->dragMode(), QGraphicsView::NoDrag);

    click(QPoint(100, 50));
    QCOMPARE(m_view->sizingState(), 2);
    QCOMPARE(m_view->sizingStart(), QPointF(100, 50));
    // The second point opens the dialog from within the click, and the shell answers at once, so
    // the results can be checked straight away.
    click(second);

    // The dialog starts from the measured length in the plan's unit and the
    // saved box state.
    QCOMPARE(m_shell->offered.size(), 1);
    QCOMPARE(m_view->sizingEnd(), end);
    // A metre is 167 plan units, so 500 units are about 2.994 m.
    QVERIFY2(qAbs(m_shell->offered.first().distance - 500.0 / 167.0) < 1e-9,
             qPrintable(QString::number(m_shell->offered.first().distance)));
    QCOMPARE(m_shell->offered.first().unit, 0);
    QVERIFY(m_shell->offered.first().autoSizeRoom);

    QCOMPARE(m_messages->texts(), question.isEmpty() ? QStringList() : QStringList { question });
    if (!question.isEmpty())
        QCOMPARE(m_messages->entries.first().buttons, QStringList({ "OK", "Cancel" }));
    // A row that expects its own record back is one where the question was cancelled; it must
    // leave no flag and no undo step.
    const bool changed = expected != record;
    QVERIFY2(
            near(background().width, expected.width())
                    && near(background().height, expected.height()),
            qPrintable(QStringLiteral("%1 x %2").arg(background().width).arg(background().height)));
    QCOMPARE(background().constrained, changed);
    QCOMPARE(m_shell->checkpoints,
             changed ? QStringList { "Scale background image" } : QStringList());
    // The room keeps its size with the box unchecked, and the box's state is
    // what the next measurement starts from.
    QCOMPARE(m_doc->dimensions(MNUnitMetres).roomWidth, room.roomWidth);
    QCOMPARE(m_doc->dimensions(MNUnitMetres).roomLength, room.roomLength);
    // The box is saved when the measurement dialog is accepted, even if the question about the
    // size is then cancelled.
    QVERIFY(!m_settings->store()->backgroundImageSizingAutoDimensions());
    QCOMPARE(m_settings->store()->backgroundImageSizingDirection(), direction);

    // The measurement ends sizing whatever the outcome.
    QVERIFY(!sizing);
    QVERIFY(!m_view->isBackgroundSizingActive());
    QCOMPARE(m_view->sizingState(), 0);
    QCOMPARE(m_view->dragMode(), QGraphicsView::RubberBandDrag);
}

void tst_BackgroundSizing::roomTakesThePictureSize()
{
    // A plan kept in feet: the measured length is offered in feet, and the
    // room's other sizes come back as they were.
    m_doc->setUnits(MNUnitFeet);
    m_doc->setDimensions(MNUnitFeet, 90.0, 60.0, 1.5, false, true, true, 3, 1.5);
    // Set up again because the room's dimensions have changed since init().
    m_view->floorPlanScene()->setupRoom();
    const MNDimensions before = m_doc->dimensions(MNUnitFeet);
    m_settings->store()->setBackgroundImageSizingDirection(1);
    // The saved box and the answer differ on purpose: the dialog must be offered false, and the
    // setting must have become true by the end.
    m_settings->store()->setBackgroundImageSizingAutoDimensions(false);
    // The length is entered in metres although the plan is in feet, so the conversion on the way
    // out and the unit on the way back are both exercised.
    m_shell->answer = { 6.0, 0, true };

    m_view->startBackgroundImageSizing();
    click(QPoint(100, 50));
    click(QPoint(600, 80));

    QCOMPARE(m_shell->offered.size(), 1);
    // The same 500 units as before, turned into feet at 3.281 to the metre, about 9.82.
    QVERIFY(qAbs(m_shell->offered.first().distance - 500.0 / 167.0 * 3.281) < 1e-9);
    QCOMPARE(m_shell->offered.first().unit, 1);
    QVERIFY(!m_shell->offered.first().autoSizeRoom);
    QVERIFY(near(background().width, 40.08));
    QVERIFY(near(background().height, 30.06));

    const MNDimensions metres = m_doc->dimensions(MNUnitMetres);
    QVERIFY(near(metres.roomWidth, 40.08));
    QVERIFY(near(metres.roomLength, 30.06));
    // Read in feet, the plan's own unit, so that a round trip of these values through metres would
    // show up as a difference.
    const MNDimensions after = m_doc->dimensions(MNUnitFeet);
    QCOMPARE(after.chairSize, before.chairSize);
    QCOMPARE(after.drawGrid, before.drawGrid);
    QCOMPARE(after.printGrid, before.printGrid);
    QCOMPARE(after.snapGrid, before.snapGrid);
    QCOMPARE(after.gridSize, before.gridSize);
    QCOMPARE(after.snapSize, before.snapSize);
    // Entering the length in metres must not switch the plan to metres.
    QCOMPARE(m_doc->units(), int(MNUnitFeet));
    QCOMPARE(m_shell->checkpoints, QStringList { "Scale background image" });

    // The scene and the room item follow.
    const QRectF plan(0.0, 0.0, 40.08 * 167.0, 30.06 * 167.0);
    const QRectF sceneRect = m_view->floorPlanScene()->sceneRect();
    QVERIFY2(qAbs(sceneRect.width() - plan.width()) < 1e-6
                     && qAbs(sceneRect.height() - plan.height()) < 1e-6,
             qPrintable(QDebug::toString(sceneRect)));
    // The room item has to be resized along with the scene, or the drawn room and the area around
    // it would no longer agree.
    QCOMPARE(m_view->floorPlanScene()->roomItem()->rect(), sceneRect);
    QVERIFY(m_settings->store()->backgroundImageSizingAutoDimensions());
}

void tst_BackgroundSizing::smallerRoomTakesItsItems()
{
    // The room of 30 x 20 m shrinks to the picture's 6.68 x 5.01 m: a table
    // at (25 m, 10 m) ends on its far corner, and one undo step covers both.
    MNTable *far =
            MNPlanBuilder(*m_doc).table(QStringLiteral("Far"), 4).at(25 * 167, 10 * 167).add();
    // The table went straight into the document, so the scene is refreshed to have an item for it;
    // findTableItem() below needs one.
    m_view->floorPlanScene()->updateOnRefresh();
    m_settings->store()->setBackgroundImageSizingDirection(1);
    m_shell->answer = { 1.0, 0, true };
    // Adding the table changed the plan. Clearing that first makes needsSaving() at the end speak
    // for the measurement.
    markPlanSaved(m_doc);

    m_view->startBackgroundImageSizing();
    click(QPoint(100, 50));
    click(QPoint(600, 80));

    // Moving the table must not add a checkpoint of its own. One undo has to bring back the
    // picture, the room and the table together.
    QCOMPARE(m_shell->checkpoints, QStringList { "Scale background image" });
    const QRectF room = m_view->floorPlanScene()->sceneRect();
    QVERIFY(qAbs(room.width() - 6.68 * 167) < 1e-6);
    QVERIFY(qAbs(room.height() - 5.01 * 167) < 1e-6);
    // The table was at (4175, 1670) and the new room is 1115.56 x 836.67 units. Both coordinates
    // lie outside, so both are pulled back to the edge.
    QVERIFY(qAbs(far->position().x() - room.width()) < 1e-6);
    QVERIFY(qAbs(far->position().y() - room.height()) < 1e-6);
    QCOMPARE(m_view->floorPlanScene()->findTableItem(far)->pos(), far->position());
    QVERIFY(m_doc->needsSaving());
}

void tst_BackgroundSizing::measurementsThatChangeNothing_data()
{
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<QPoint>("second");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<double>("entered");
    QTest::addColumn<bool>("savesBox");

    QTest::newRow("dialog cancelled")
            << QSize(800, 600) << QPoint(600, 50) << false << 6.0 << false;
    // The measured length is zero, which no ratio can be formed from. The dialog is still offered
    // and the box still saved, but the picture stays as it is.
    QTest::newRow("both clicks on one spot")
            << QSize(800, 600) << QPoint(100, 50) << true << 6.0 << true;
    QTest::newRow("no length entered") << QSize(800, 600) << QPoint(600, 50) << true << 0.0 << true;
    // Sizing started directly on the view goes through to the dialog even without a picture; it is
    // the bar's button that depends on one.
    QTest::newRow("no picture") << QSize() << QPoint(600, 50) << true << 6.0 << true;
}

void tst_BackgroundSizing::measurementsThatChangeNothing()
{
    QFETCH(QSize, pixels);
    QFETCH(QPoint, second);
    QFETCH(bool, accept);
    QFETCH(double, entered);
    QFETCH(bool, savesBox);

    setBackground(QSizeF(20.0, 15.0), pixels);
    const MNDimensions room = m_doc->dimensions(MNUnitMetres);
    // The opposite of the box in the answer, so the setting flips when it is saved and stays true
    // when it is not.
    m_settings->store()->setBackgroundImageSizingAutoDimensions(true);
    m_shell->accept = accept;
    m_shell->answer = { entered, 0, false };

    m_view->startBackgroundImageSizing();
    click(QPoint(100, 50));
    click(second);

    QCOMPARE(m_shell->offered.size(), 1);
    QCOMPARE(background().width, 20.0);
    QCOMPARE(background().height, 15.0);
    QVERIFY(!background().constrained);
    QCOMPARE(m_doc->dimensions(MNUnitMetres).roomWidth, room.roomWidth);
    QCOMPARE(m_doc->dimensions(MNUnitMetres).roomLength, room.roomLength);
    QVERIFY(m_shell->checkpoints.isEmpty());
    // A measurement that comes to nothing ends quietly, without a question or a warning.
    QVERIFY(m_messages->entries.isEmpty());
    // Only an accepted dialog saves the box.
    QCOMPARE(m_settings->store()->backgroundImageSizingAutoDimensions(), !savesBox);
    QVERIFY(!m_view->isBackgroundSizingActive());
    QCOMPARE(m_view->sizingState(), 0);
}

void tst_BackgroundSizing::escapeWhileMeasuringEndsSizing()
{
    ToolTipCounter tipTarget;
    const auto sendToolTip = [&tipTarget] {
        QHelpEvent event(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
        QApplication::sendEvent(&tipTarget, &event);
    };

    m_view->startBackgroundImageSizing();
    QPointer<FakeSizingWindow> sizing = window();
    QVERIFY(sizing);
    // Changed after the window was made, so the points must take the direction from the open
    // window and not from the one it was created with.
    sizing->chosenDirection = 1;
    sendToolTip();
    // While sizing is active, tool tips are swallowed for other widgets too, as this one has no
    // connection to the view.
    QCOMPARE(tipTarget.count, 0);

    click(QPoint(100, 50));
    moveTo(QPoint(400, 90));
    QCOMPARE(m_view->sizingState(), 2);
    // The pointer is at y = 90, but the horizontal direction chosen above keeps the first point's
    // 50.
    QCOMPARE(m_view->sizingEnd(), QPointF(400, 50));
    // The arrow follows the pointer in the scene's selection colour.
    const QColor colour = m_view->floorPlanScene()->selectedColour();
    // (250, 50) is the middle of the line from (100, 50) to (400, 50), well clear of the heads,
    // which are at most 25 pixels long.
    QCOMPARE(m_view->viewport()->grab().toImage().pixelColor(250, 50), colour);

    QTest::keyClick(m_view.get(), Qt::Key_Escape);
    QVERIFY(!sizing);
    QCOMPARE(m_view->sizingState(), 0);
    QVERIFY(m_shell->offered.isEmpty());
    QCOMPARE(background().width, 20.0);
    QVERIFY(m_shell->checkpoints.isEmpty());
    QCOMPARE(m_view->dragMode(), QGraphicsView::RubberBandDrag);
    // Ending sizing must also repaint, or the arrow would stay on the screen.
    QVERIFY(m_view->viewport()->grab().toImage().pixelColor(250, 50) != colour);
    sendToolTip();
    // Tool tips get through again, so the filter has stopped acting once sizing ended.
    QCOMPARE(tipTarget.count, 1);

    // The next start remembers the direction chosen for the first point.
    m_view->startBackgroundImageSizing();
    QCOMPARE(m_shell->createdWithDirection, 1);
}

void tst_BackgroundSizing::releaseAtTheCornerIsIgnored()
{
    // QTest would take (0, 0) for the widget's centre.
    const auto clickCorner = [this] {
        // Sent by hand with the button state Qt reports: the left button is held during the press
        // and already up at the release.
        for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
            QMouseEvent event(type, QPointF(0, 0), m_view->viewport()->mapToGlobal(QPointF(0, 0)),
                              Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(m_view->viewport(), &event);
        }
    };
    m_view->startBackgroundImageSizing();
    clickCorner();
    // The corner click must not count as the first point, and further down not as the second
    // either, where it would open the dialog.
    QCOMPARE(m_view->sizingState(), 1);
    click(QPoint(100, 50));
    QCOMPARE(m_view->sizingState(), 2);
    clickCorner();
    QCOMPARE(m_view->sizingState(), 2);
    // The earlier first point survives the ignored click, so the user can go on measuring from it.
    QCOMPARE(m_view->sizingStart(), QPointF(100, 50));
    // The right button pans; it sets no point either.
    QTest::mouseClick(m_view->viewport(), Qt::RightButton, {}, QPoint(300, 50));
    QCOMPARE(m_view->sizingState(), 2);
    QCOMPARE(m_view->dragMode(), QGraphicsView::NoDrag);
    QVERIFY(m_shell->offered.isEmpty());
    QVERIFY(m_view->isBackgroundSizingActive());
}

void tst_BackgroundSizing::barButtonNeedsPictureAndWindow_data()
{
    QTest::addColumn<bool>("picture");
    QTest::addColumn<bool>("offersSizing");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("picture and window") << true << true << true;
    QTest::newRow("no picture") << false << true << false;
    // The picture alone is not enough: the button also needs a shell that offers the sizing
    // window.
    QTest::newRow("no sizing window") << true << false << false;
}

void tst_BackgroundSizing::barButtonNeedsPictureAndWindow()
{
    QFETCH(bool, picture);
    QFETCH(bool, offersSizing);
    QFETCH(bool, enabled);
    // Set before the bar is built and refreshed, because the button's state is worked out from it
    // then.
    m_shell->offersSizing = offersSizing;
    if (!picture)
        setBackground(QSizeF(20.0, 15.0), QSize());
    MNFloorPlanGraphicsViewFilterImpl bar(nullptr, nullptr);
    bar.setView(m_view.get());
    auto *button = bar.findChild<QPushButton *>(QStringLiteral("m_sizeBackgroundButton"));
    QVERIFY(button);
    // Makes the bar work out the button's state from the current plan.
    emit m_doc->eventRefresh();
    QCOMPARE(button->isEnabled(), enabled);
    if (!enabled)
        return;
    button->click();
    // The button must lead to the same start as startBackgroundImageSizing(): window open and
    // waiting for the first point.
    QVERIFY(window());
    QVERIFY(window()->isVisible());
    QCOMPARE(m_view->sizingState(), 1);
    // A plan cleared of its picture turns the button off.
    setBackground(QSizeF(20.0, 15.0), QSize());
    // Sent after the picture is gone, since the bar looks at the document when the signal arrives.
    emit m_doc->eventClear();
    QVERIFY(!button->isEnabled());
}

// The .moc include that follows is needed because the Q_OBJECT class is declared in a source file
// and not in a header.
MN_TEST_MAIN(tst_BackgroundSizing)
#include "tst_backgroundsizing.moc"
