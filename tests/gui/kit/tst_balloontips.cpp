// Show-once balloon tips: the rules for showing one, where it goes and when
// it goes away.
#include "mnballoontips.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

// Covers two ways in: showBalloonTip() applies the show-once rules and records the key, while
// MNBalloonTip::showBalloon() shows a tip without a key. Both share a single current tip, so every
// test has to start with none showing.
class tst_BalloonTips : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void showOnceRules_data();
    void showOnceRules();
    void showBalloonReplacesTheShowingTip();
    void unplaceableTipIsDropped();
    void placementBySide_data();
    void placementBySide();
    void tipLeavesWithItsWidget();
    void modalWindowOverTheWidgetClosesTheTip();
    void tipInsideTheModalWindowStays();
    void clickOnThePointerReachesTheWidget();

private:
    // Reads the record from the store itself, which tells a tip that was refused from one that was
    // shown and has since closed.
    bool recorded(const QString &key) const
    {
        return m_settings->store()->balloonTipShown(key, false);
    }

    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<QWidget> m_window;
    // Owned by the window through Qt's parent link. A test that deletes it must also set this to
    // null.
    QPushButton *m_button = nullptr;
};

void tst_BalloonTips::init()
{
    m_settings = std::make_unique<MNTestSettings>();
    m_window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(m_window.get());
    m_button = new QPushButton(QStringLiteral("Target"), m_window.get());
    layout->addWidget(m_button);
    m_window->resize(200, 100);
    m_window->move(40, 40);
    m_window->show();
    // A tip is refused for a widget that is not visible, so the tests may begin only once the
    // window is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_BalloonTips::cleanup()
{
    // The current tip is shared state and a child of the widget it points at, so it is closed
    // while that widget still exists.
    hideBalloonTip();
    m_window.reset();
    m_settings.reset();
}

void tst_BalloonTips::showOnceRules_data()
{
    // The condition is a name, not a value, because each case needs a different change to the
    // settings, the button or the current tip, made in the test itself.
    QTest::addColumn<QString>("condition");
    QTest::addColumn<bool>("shown");

    QTest::newRow("all conditions hold") << "" << true;
    QTest::newRow("tool tips off") << "toolTipsOff" << false;
    QTest::newRow("prerequisite not shown") << "prerequisiteMissing" << false;
    QTest::newRow("prerequisite shown") << "prerequisiteShown" << true;
    QTest::newRow("widget hidden") << "hidden" << false;
    QTest::newRow("widget disabled") << "disabled" << false;
    QTest::newRow("widget of no size") << "noSize" << false;
    QTest::newRow("no widget") << "noWidget" << false;
    QTest::newRow("another tip showing") << "otherTip" << false;
    QTest::newRow("already shown") << "alreadyShown" << false;
}

void tst_BalloonTips::showOnceRules()
{
    QFETCH(QString, condition);
    QFETCH(bool, shown);

    MNUserSettings *settings = m_settings->store();
    QWidget *widget = m_button;
    QString prerequisite;
    if (condition == QLatin1String("toolTipsOff"))
        settings->setShowToolTips(false);
    else if (condition == QLatin1String("prerequisiteMissing"))
        prerequisite = QStringLiteral("how_do_i");
    else if (condition == QLatin1String("prerequisiteShown"))
        prerequisite = QStringLiteral("how_do_i"), markBalloonTipDone(prerequisite);
    else if (condition == QLatin1String("hidden"))
        m_button->hide();
    else if (condition == QLatin1String("disabled"))
        m_button->setEnabled(false);
    else if (condition == QLatin1String("noSize"))
        m_button->setFixedSize(0, 0);
    else if (condition == QLatin1String("noWidget"))
        widget = nullptr;
    else if (condition == QLatin1String("otherTip"))
        QVERIFY(MNBalloonTip::showBalloon(m_window.get(), QStringLiteral("Other"),
                                          QStringLiteral("Showing")));
    else if (condition == QLatin1String("alreadyShown"))
        markBalloonTipDone(QStringLiteral("guests_reveal"));

    // The prerequisite is the key of another tip that must be marked as done first; left empty, it
    // demands nothing.
    showBalloonTip(widget, QStringLiteral("guests_reveal"), QStringLiteral("Reveal button"),
                   QStringLiteral("Click this button to show more options."), prerequisite);

    MNBalloonTip *tip = MNBalloonTip::currentBalloon();
    // Checking for some tip is not enough: in the "otherTip" case one is showing, but with another
    // title.
    const bool ours = tip && tip->title() == QLatin1String("Reveal button");
    QCOMPARE(ours, shown);
    // A refused tip must leave its key unrecorded, or it could never show later. "alreadyShown" is
    // left out because its setup records the key itself, so there the record is true while shown
    // is false.
    if (condition != QLatin1String("alreadyShown"))
        QCOMPARE(recorded(QStringLiteral("guests_reveal")), shown);
    if (shown) {
        QVERIFY(tip->isVisible());
        QCOMPARE(tip->parentWidget(), m_button);
        // Asked again, the tip is not shown a second time.
        hideBalloonTip();
        showBalloonTip(widget, QStringLiteral("guests_reveal"), QStringLiteral("Reveal button"),
                       QStringLiteral("Again"), prerequisite);
        QVERIFY(!MNBalloonTip::isBalloonVisible());
    }
    // Being refused while tool tips are off does not use up the tip's one showing.
    if (condition == QLatin1String("toolTipsOff")) {
        // Switched on again, the same tip can show.
        settings->setShowToolTips(true);
        showBalloonTip(widget, QStringLiteral("guests_reveal"), QStringLiteral("Reveal button"),
                       QStringLiteral("Later"));
        QVERIFY(MNBalloonTip::isBalloonVisible());
        QVERIFY(recorded(QStringLiteral("guests_reveal")));
    }
}

void tst_BalloonTips::showBalloonReplacesTheShowingTip()
{
    QVERIFY(MNBalloonTip::showBalloon(m_button, QStringLiteral("First"), QStringLiteral("One")));
    QPointer<MNBalloonTip> first = MNBalloonTip::currentBalloon();
    QVERIFY(MNBalloonTip::showBalloon(m_button, QStringLiteral("Second"), QStringLiteral("Two")));
    // The old tip is already deleted when showBalloon() returns; no event loop has run in between.
    QVERIFY(first.isNull());
    QCOMPARE(MNBalloonTip::currentBalloon()->title(), QStringLiteral("Second"));

    // A click on the tip closes it, and it lets go of the current place.
    QTest::mouseClick(MNBalloonTip::currentBalloon(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(30, 30));
    QTRY_VERIFY(!MNBalloonTip::isBalloonVisible());
}

void tst_BalloonTips::unplaceableTipIsDropped()
{
    // An anchor on no screen: nothing shows, nothing blocks later tips and
    // the key stays free.
    const QPoint nowhere(-100000, -100000);
    // The explicit point replaces the button as the anchor. The button itself meets every rule, so
    // only the position can make the tip fail.
    showBalloonTip(m_button, QStringLiteral("dimensions"), QStringLiteral("Dimensions button"),
                   QStringLiteral("Text"), QString(), 10000, true, nowhere);
    QVERIFY(!MNBalloonTip::isBalloonVisible());
    QVERIFY(!recorded(QStringLiteral("dimensions")));

    // The same key again, now without the point: it shows, which proves that the failed attempt
    // left neither a record nor a current tip.
    showBalloonTip(m_button, QStringLiteral("dimensions"), QStringLiteral("Dimensions button"),
                   QStringLiteral("Text"));
    QVERIFY(MNBalloonTip::isBalloonVisible());
    QVERIFY(recorded(QStringLiteral("dimensions")));
}

void tst_BalloonTips::placementBySide_data()
{
    QTest::addColumn<bool>("nearRight");
    QTest::addColumn<bool>("nearBottom");

    QTest::newRow("top left") << false << false;
    QTest::newRow("near the right edge") << true << false;
    QTest::newRow("near the bottom") << false << true;
    QTest::newRow("bottom right corner") << true << true;
}

void tst_BalloonTips::placementBySide()
{
    QFETCH(bool, nearRight);
    QFETCH(bool, nearBottom);

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Anchors 20 px from the right or bottom edge leave no room for the box on that side; those 50
    // px from the left or top do.
    const QPoint anchor(nearRight ? area.right() - 20 : area.left() + 50,
                        nearBottom ? area.bottom() - 20 : area.top() + 50);
    QVERIFY(MNBalloonTip::showBalloon(m_button, QStringLiteral("Reveal button"),
                                      QStringLiteral("Click this button to show more options."),
                                      0, true, anchor));
    MNBalloonTip *tip = MNBalloonTip::currentBalloon();
    // Built from pos() and size() in screen coordinates, like the anchor.
    const QRect frame(tip->pos(), tip->size());
    // The box lies below the anchor with the pointer on top, or above it.
    QCOMPARE(tip->pointsUp(), !nearBottom);
    // QRect::bottom() is the last row inside the rectangle, so one more gives the row where the
    // anchor lies. Below the anchor, top() needs no such correction.
    if (nearBottom)
        QCOMPARE(frame.bottom() + 1, anchor.y());
    else
        QCOMPARE(frame.top(), anchor.y());
    // The pointer sits 18 px in from the side nearer the anchor.
    if (nearRight) {
        // Here the anchor is at area.right() - 20, so both terms come to area.right() -
        // frame.width() - 2: the pointer is 18 px in from the right side and the box ends just
        // short of the screen edge.
        QCOMPARE(frame.left(), qMin(anchor.x() - frame.width() + 18,
                                    area.right() - frame.width() - 2));
    } else {
        QCOMPARE(frame.left(), anchor.x() - 18);
    }
    QVERIFY(!tip->mask().isEmpty());
    // The window is a full rectangle and the mask cuts the balloon out of it. The left corner on
    // the pointer's side, top or bottom, must fall outside the shape.
    QVERIFY(!tip->mask().contains(QPoint(0, nearBottom ? frame.height() - 1 : 0)));
}

void tst_BalloonTips::tipLeavesWithItsWidget()
{
    QVERIFY(MNBalloonTip::showBalloon(m_button, QStringLiteral("Tip"), QStringLiteral("Text")));
    m_button->hide();
    // The tip may notice the hidden button only after a while, so this polls with a generous
    // limit.
    QTRY_VERIFY_WITH_TIMEOUT(!MNBalloonTip::isBalloonVisible(), 10000);

    m_button->show();
    QVERIFY(MNBalloonTip::showBalloon(m_button, QStringLiteral("Tip"), QStringLiteral("Text")));
    // The tip is the button's child and must go with it. Deleting the button also takes it out of
    // the window, so the window will not delete it again, and the null keeps later code off the
    // dead pointer.
    delete m_button;
    m_button = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(!MNBalloonTip::isBalloonVisible(), 10000);
}

void tst_BalloonTips::modalWindowOverTheWidgetClosesTheTip()
{
    QVERIFY(MNBalloonTip::showBalloon(m_button, QStringLiteral("Tip"), QStringLiteral("Text")));
    QDialog modal;
    modal.setModal(true);
    // show() rather than exec(), so that the test goes on while the modal dialog blocks the window
    // below.
    modal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&modal));
    QTRY_VERIFY_WITH_TIMEOUT(!MNBalloonTip::isBalloonVisible(), 10000);

    // While the modal window is up, a tip for the window below is refused.
    showBalloonTip(m_button, QStringLiteral("contacts"), QStringLiteral("Contacts"),
                   QStringLiteral("Text"));
    QVERIFY(!MNBalloonTip::isBalloonVisible());
    // The refusal is not recorded, so the tip can still show once the modal window has gone.
    QVERIFY(!recorded(QStringLiteral("contacts")));
}

void tst_BalloonTips::tipInsideTheModalWindowStays()
{
    QDialog modal;
    modal.setModal(true);
    auto *inside = new QPushButton(QStringLiteral("Inside"), &modal);
    modal.resize(200, 80);
    modal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&modal));
    // This widget belongs to the modal window itself, so it is not blocked and its tip is allowed.
    showBalloonTip(inside, QStringLiteral("contacts"), QStringLiteral("Contacts"),
                   QStringLiteral("Text"));
    QVERIFY(MNBalloonTip::isBalloonVisible());
    // That a tip stays can only be seen by letting time pass; a check right after showing would
    // miss a late close.
    QTest::qWait(600);
    QVERIFY(MNBalloonTip::isBalloonVisible());
}

void tst_BalloonTips::clickOnThePointerReachesTheWidget()
{
    // The pointer ends on the button's centre and covers part of it; a click
    // there is the user's click on the button, even when the click makes
    // the tip go away (as an opening dialog does).
    int clicks = 0;
    // The slot hides the tip in the middle of the click, as a button that opens a dialog would.
    // The connection ends with the button in cleanup(), so the reference to the local counter is
    // not used after the test.
    connect(m_button, &QPushButton::clicked, this, [&clicks] {
        ++clicks;
        hideBalloonTip();
    });
    QVERIFY(MNBalloonTip::showBalloon(m_button, QStringLiteral("Create report"),
                                      QStringLiteral("Click this button to create the report.")));
    QPointer<MNBalloonTip> tip = MNBalloonTip::currentBalloon();
    QVERIFY(tip->pointsUp());
    const QPoint centre = m_button->mapToGlobal(m_button->rect().center());
    // The tip hangs below the button's centre with its pointer upwards, so a spot 3 px right of
    // and 6 px below the centre is on both. The next two checks confirm this, since otherwise the
    // click would prove nothing.
    const QPoint onPointer = centre + QPoint(3, 6);
    const QPoint local = tip->mapFromGlobal(onPointer);
    QVERIFY(tip->mask().contains(local));
    QVERIFY(m_button->rect().contains(m_button->mapFromGlobal(onPointer)));

    QTest::mousePress(tip.data(), Qt::LeftButton, Qt::NoModifier, local);
    // The press alone must not destroy the tip, because the release is sent to it as well.
    QVERIFY(tip);
    QTest::mouseRelease(tip.data(), Qt::LeftButton, Qt::NoModifier, local);
    QTRY_COMPARE(clicks, 1);
    QTRY_VERIFY(!MNBalloonTip::isBalloonVisible());
    QTRY_VERIFY(tip.isNull());
    // The button must have received both halves of the click; a press without its release would
    // leave it held down.
    QVERIFY(!m_button->isDown());

    // Off the widget a press only closes the tip.
    QVERIFY(MNBalloonTip::showBalloon(m_button, QStringLiteral("Tip"), QStringLiteral("Text")));
    tip = MNBalloonTip::currentBalloon();
    // Close to the tip's lower right corner, well away from the button.
    QTest::mouseClick(tip.data(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(tip->width() - 10, tip->height() - 8));
    QTRY_VERIFY(!MNBalloonTip::isBalloonVisible());
    // Lets a click that was passed on late arrive, so that the count would show it.
    QCoreApplication::processEvents();
    QCOMPARE(clicks, 1);
}

MN_TEST_MAIN(tst_BalloonTips)
#include "tst_balloontips.moc"
