// The floor plan's magnifier: the squares it draws and enlarges, its settings
// window, its cached pictures and the bar's button.
#include "mndocument.h"
#include "mnfloorplangraphicsscene.h"
#include "mnfloorplangraphicsview.h"
#include "mnfloorplangraphicsviewfilterimpl.h"
#include "mnmagnificationwindow.h"
#include "mnplanbuilder.h"
#include "mnrecordingshell.h"
#include "mntestmain.h"

#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// Records what the view tells the settings window.
class FakeMagnificationWindow : public MNMagnificationWindow
{
public:
    FakeMagnificationWindow(QWidget *parent, int size, double level)
        : MNMagnificationWindow(parent), shownSize(size), shownLevel(level)
    {
        // Qt::Tool makes this a top-level window although it has a parent, so pos() gives screen
        // coordinates that can be compared with mapToGlobal().
        setWindowFlags(Qt::Tool);
        // close() then deletes the window through the event loop rather than at once, so a test
        // has to wait before it can see the window gone.
        setAttribute(Qt::WA_DeleteOnClose);
        resize(120, 60);
    }
    void setSize(int size) override { shownSize = size; }
    void setLevel(double level) override { shownLevel = level; }

    int shownSize;
    double shownLevel;
};

class MagnifierShell : public MNRecordingShell
{
public:
    using MNRecordingShell::MNRecordingShell;
    MNMagnificationWindow *createMagnificationWindow(QWidget *parent, int size,
                                                     double level) override
    {
        // Counting the calls lets a test tell a window shown again from one newly made.
        ++windowsMade;
        return new FakeMagnificationWindow(parent, size, level);
    }
    int windowsMade = 0;
};

} // namespace

class tst_Magnifier : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void squares_data();
    void squares();
    void windowFollowsTheSwitchAndReportsChanges();
    void picturesAreCachedUntilSizeOrLevelChange();
    void barButtonSwitchesTheMagnifier();

private:
    // The unchecked cast holds because MagnifierShell creates only FakeMagnificationWindow
    // objects. A null tool window stays null through the cast, so callers can test the result.
    FakeMagnificationWindow *window() const
    {
        return static_cast<FakeMagnificationWindow *>(
                m_view->toolWindow(MNFloorPlanGraphicsView::ToolWindow::Magnification));
    }
    // sendEvent() delivers the move directly, so the view has handled it when this returns and the
    // real cursor plays no part. pos is in viewport coordinates.
    void moveTo(const QPoint &pos)
    {
        QMouseEvent event(QEvent::MouseMove, QPointF(pos),
                          QPointF(m_view->viewport()->mapToGlobal(pos)), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(m_view->viewport(), &event);
    }

    // Members are destroyed in reverse order, so the view would go before the shell and the
    // document even without cleanup().
    std::unique_ptr<MNDocument> m_doc;
    std::unique_ptr<MagnifierShell> m_shell;
    std::unique_ptr<MNFloorPlanGraphicsView> m_view;
};

void tst_Magnifier::init()
{
    m_doc = std::make_unique<MNDocument>();
    m_shell = std::make_unique<MagnifierShell>(m_doc.get());
    MNPlanBuilder(*m_doc).table(QStringLiteral("Head"), 8).at(500, 500).add();
    m_view = std::make_unique<MNFloorPlanGraphicsView>(nullptr, m_doc.get());
    m_view->resize(800, 600);
    m_view->show();
    // The tests read screen positions and force paints, which need a window that is really on
    // screen. If this fails, QtTest skips the test function.
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get(), 20000));
}

void tst_Magnifier::cleanup()
{
    m_view.reset();
    m_shell.reset();
    m_doc.reset();
}

void tst_Magnifier::squares_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<int>("size");
    QTest::addColumn<double>("level");
    QTest::addColumn<QRect>("target");
    QTest::addColumn<QRect>("source");
    QTest::addColumn<QRect>("area");

    // 200 / 3 rounds to 67; halves are taken with integer division.
    QTest::newRow("defaults") << QPoint(300, 200) << 200 << 3.0 << QRect(200, 100, 200, 200)
                              << QRect(267, 167, 67, 67) << QRect(199, 99, 202, 202);
    // Half of 150 is 75, so the target starts at 300 - 75 = 225. The source side is 150 / 2.0 =
    // 75, whose integer half is 37, giving 300 - 37 = 263. The area is the target widened by one
    // pixel on each side.
    QTest::newRow("150 at 2") << QPoint(300, 200) << 150 << 2.0 << QRect(225, 125, 150, 150)
                              << QRect(263, 163, 75, 75) << QRect(224, 124, 152, 152);
    // 101 / 2 gives 50, so the target starts at 10 - 50 = -40. The source side 101 / 1.5 rounds to
    // 67, with half 33, giving 10 - 33 = -23. Negative coordinates are kept: the squares are not
    // clipped to the view.
    QTest::newRow("odd size near the corner")
            << QPoint(10, 5) << 101 << 1.5 << QRect(-40, -45, 101, 101) << QRect(-23, -28, 67, 67)
            << QRect(-41, -46, 103, 103);
}

void tst_Magnifier::squares()
{
    QFETCH(QPoint, pointer);
    QFETCH(int, size);
    QFETCH(double, level);
    QFETCH(QRect, target);
    QFETCH(QRect, source);
    QFETCH(QRect, area);
    QCOMPARE(MNFloorPlanGraphicsView::magnifierTargetRect(pointer, size), target);
    QCOMPARE(MNFloorPlanGraphicsView::magnifierSourceRect(pointer, size, level), source);
    QCOMPARE(MNFloorPlanGraphicsView::magnifierArea(pointer, size), area);
}

void tst_Magnifier::windowFollowsTheSwitchAndReportsChanges()
{
    QVERIFY(!m_view->isMagnifierOn());
    m_view->setMagnifierOn(true);
    QVERIFY(m_view->isMagnifierOn());
    // QPointer turns null when the window is destroyed, which the checks after close() depend on.
    QPointer<FakeMagnificationWindow> first = window();
    QVERIFY(first);
    QVERIFY(first->isVisible());
    QCOMPARE(first->shownSize, 200);
    QCOMPARE(first->shownLevel, 3.0);
    // Its top edge on the view's, centred across it.
    const QPoint viewTop = m_view->mapToGlobal(QPoint(0, 0));
    QCOMPARE(first->pos().y(), viewTop.y());
    // With the view 800 wide and the window 120, the offset is (800 - 120) / 2 = 340.
    QCOMPARE(first->pos().x(), viewTop.x() + (m_view->width() - first->width()) / 2);

    // The window's sliders reach the view; restoring a plan reaches the window.
    emit first->sizeChange(300);
    emit first->levelChange(4.5);
    QCOMPARE(m_view->magnifierSize(), 300);
    QCOMPARE(m_view->magnificationLevel(), 4.5);
    m_view->setMagnification(150, 2.0);
    QCOMPARE(first->shownSize, 150);
    QCOMPARE(first->shownLevel, 2.0);

    // Off hides the window and keeps it; on again shows the same one.
    m_view->setMagnifierOn(false);
    QVERIFY(first);
    QVERIFY(!first->isVisible());
    m_view->setMagnifierOn(true);
    QCOMPARE(window(), first.data());
    QVERIFY(first->isVisible());
    QCOMPARE(m_shell->windowsMade, 1);

    // Closing the window leaves the magnifier on; off and on makes a new
    // window with the values in use.
    first->close();
    // The deletion waits for the event loop, so this polls instead of checking once.
    QTRY_VERIFY(!first);
    QVERIFY(!window());
    QVERIFY(m_view->isMagnifierOn());
    // The magnifier still counts as on here, so it is switched off first to make the next call a
    // real change that creates a window.
    m_view->setMagnifierOn(false);
    m_view->setMagnifierOn(true);
    QCOMPARE(m_shell->windowsMade, 2);
    QVERIFY(window());
    // The new window must start with 150 and 2.0 from setMagnification(), not with the initial 200
    // and 3.0.
    QCOMPARE(window()->shownSize, 150);
    QCOMPARE(window()->shownLevel, 2.0);

    // The other tools' closing leaves it alone.
    m_view->closeToolWindows();
    QVERIFY(window());
}

void tst_Magnifier::picturesAreCachedUntilSizeOrLevelChange()
{
    m_view->setMagnifierOn(true);
    m_view->setMagnification(150, 2.0);
    const QPoint centre = m_view->viewport()->rect().center();
    moveTo(centre);
    // repaint() paints before it returns, whereas update() would only schedule it. The mask and
    // image are made during painting, so they can be read straight after.
    m_view->viewport()->repaint();
    const QBitmap mask = m_view->magnifierMask();
    QCOMPARE(mask.size(), QSize(150, 150));
    QCOMPARE(m_view->magnifierImage().size(), QSize(150, 150));
    // Only the inscribed circle is opaque.
    const QImage maskImage = mask.toImage().convertToFormat(QImage::Format_Mono);
    // In a bitmap white is transparent and black opaque. The circle has radius 75 round (75, 75):
    // (1, 1) lies about 105 away and is outside, while (75, 2) lies 73 away and is inside.
    QCOMPARE(maskImage.pixelColor(1, 1), QColor(Qt::white));
    QCOMPARE(maskImage.pixelColor(148, 148), QColor(Qt::white));
    QCOMPARE(maskImage.pixelColor(75, 75), QColor(Qt::black));
    QCOMPARE(maskImage.pixelColor(75, 2), QColor(Qt::black));

    // Kept between paints, dropped by a change of size or level.
    const qint64 maskKey = mask.cacheKey();
    moveTo(centre + QPoint(20, 10));
    m_view->viewport()->repaint();
    QCOMPARE(m_view->magnifierMask().cacheKey(), maskKey);
    // Only the level changes here, yet the mask goes as well as the image, and before any new
    // paint.
    m_view->setMagnification(150, 2.5);
    QVERIFY(m_view->magnifierMask().isNull());
    QVERIFY(m_view->magnifierImage().isNull());
    m_view->viewport()->repaint();
    QCOMPARE(m_view->magnifierMask().size(), QSize(150, 150));

    // With the pointer gone from the view nothing is drawn.
    m_view->setMagnification(120, 2.5);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(m_view.get(), &leave);
    m_view->viewport()->repaint();
    QVERIFY(m_view->magnifierMask().isNull());
}

void tst_Magnifier::barButtonSwitchesTheMagnifier()
{
    MNFloorPlanGraphicsViewFilterImpl bar(nullptr, nullptr);
    bar.setView(m_view.get());
    auto *button = bar.findChild<QPushButton *>(QStringLiteral("m_magnifyCursorButton"));
    QVERIFY(button);
    QVERIFY(button->isEnabled());
    // toggle() emits toggled() but not clicked(), so the switch has to follow the button's checked
    // state.
    button->toggle();
    QVERIFY(m_view->isMagnifierOn());
    QVERIFY(window());
    QVERIFY(window()->isVisible());
    // What the window sets is what the plan saves.
    emit window()->sizeChange(260);
    QCOMPARE(bar.magnifierSize(), 260);
    button->toggle();
    QVERIFY(!m_view->isMagnifierOn());
    QVERIFY(!window()->isVisible());
}

// The moc include has to follow, because the Q_OBJECT class is defined in this source file and not
// in a header.
MN_TEST_MAIN(tst_Magnifier)
#include "tst_magnifier.moc"
