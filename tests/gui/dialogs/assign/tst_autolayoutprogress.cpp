// The progress dialog of the automatic assignment: its form, the numbers it
// shows, and stopping a run with Esc or the window's close.
#include "mnassigntestplan.h"
#include "mnautolayoutprogressdlgimpl.h"
#include "mngaevent.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// One empty table and five guests without seats, one of them a VIP.
void buildUnseatedPlan(MNDocument &doc)
{
    // Six seats for five guests, so a run can seat everyone. The closing rescore() brings the
    // total up to date, which the tests expect to be -700 at the start.
    addRoundTable(doc, 6, QPointF(500, 500));
    for (int i = 0; i < 5; ++i)
        addNamedGuest(doc, QStringLiteral("G%1").arg(i), i == 0);
    doc.rescore();
}

// A missing label gives a text with its name in it, so the comparison fails with a readable
// message instead of a crash on a null pointer.
QString labelText(const QWidget &dialog, const char *name)
{
    const auto *label = dialog.findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
}

// Counts, while it lives, the progress events the dialog gets and the
// paints of one of its labels and of its busy bar, and keeps the last
// numbers reported.
class NumbersWatcher : public QObject
{
public:
    NumbersWatcher(QWidget *label, QWidget *bar) : m_label(label), m_bar(bar)
    {
        // A filter on the application sees the events of every object before they are delivered,
        // so one filter covers the dialog, the label and the bar.
        qApp->installEventFilter(this);
    }
    ~NumbersWatcher() override { qApp->removeEventFilter(this); }
    int events = 0;
    int paints = 0;
    int barPaints = 0;
    int seatings = 0;
    int bestScore = 0;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        // The type is checked first because the static_cast is valid only for this kind of event.
        if (event->type() == MNGAEvent::EventType) {
            const auto *progress = static_cast<MNGAEvent *>(event);
            ++events;
            seatings = progress->seatings();
            bestScore = progress->bestScore();
        } else if (event->type() == QEvent::Paint) {
            paints += object == m_label ? 1 : 0;
            barPaints += object == m_bar ? 1 : 0;
        }
        // Returning false lets each event go on to its receiver; true would swallow the very
        // updates being counted.
        return false;
    }

private:
    QWidget *m_label;
    QWidget *m_bar;
};

} // namespace

// Each test opens the dialog on a plan with nobody seated. runAutoAssign() returns only when the
// run is over, so anything that must happen meanwhile is put on a timer beforehand. The labels are
// read afterwards and compared with the document.
class TestAutoLayoutProgress : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void form();
    void progressEvents();
    void numbersFollowTheClock();
    void escapeCancelsTheRun_data();
    void escapeCancelsTheRun();
    void simpleMethods_data();
    void simpleMethods();

private:
    // One settings object serves all the tests. init() puts back only the method and the
    // animation, so a test that depends on the stop criteria sets them itself.
    MNTestSettings m_settings;
};

void TestAutoLayoutProgress::init()
{
    m_settings.store()->setAutoAssignMethod(0);
    m_settings.store()->setAutoAssignAnimation(true);
}

void TestAutoLayoutProgress::form()
{
    MNDocument doc;
    buildUnseatedPlan(doc);
    MNAutoLayoutProgressDlgImpl dialog(nullptr, &doc);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Auto Assign Seats"));
    QCOMPARE(labelText(dialog, "m_startScoreLabel"), QStringLiteral("-700"));
    QCOMPARE(labelText(dialog, "m_currentScoreLabel"), QStringLiteral("-700"));
    QCOMPARE(labelText(dialog, "m_triedLabel"), QStringLiteral("0"));
    // isHidden() is used because the dialog is not shown yet: isVisible() would be false for every
    // label in it.
    QVERIFY(dialog.findChild<QLabel *>("m_seatingLabel")->isHidden());
    QVERIFY(dialog.findChild<QLabel *>("m_seatingLabel2")->isHidden());
    QCOMPARE(dialog.findChild<QPushButton *>("m_cancelButton")->text(),
             QStringLiteral("Stop (Esc)"));
    const auto *bar = dialog.findChild<QProgressBar *>("m_progressBar");
    // With minimum and maximum both 0, a QProgressBar shows a busy indicator instead of a
    // percentage, as the length of the run is not known.
    QCOMPARE(bar->maximum(), 0);
    QCOMPARE(dialog.helpTopic(), QStringLiteral("Improve_auto_seat_assignment.htm"));
    // The dialogs here live on the stack and are read after closing, so closing must not delete
    // them.
    QVERIFY(!dialog.testAttribute(Qt::WA_DeleteOnClose));
}

void TestAutoLayoutProgress::progressEvents()
{
    MNDocument doc;
    buildUnseatedPlan(doc);
    MNAutoLayoutProgressDlgImpl dialog(nullptr, &doc);
    // Posted events belong to the event queue, which deletes them, so they must be created with
    // new. Nothing arrives before processEvents().
    QCoreApplication::postEvent(&dialog, new MNGAEvent(42, -150));
    // An unrelated user event, delivered after the progress event, must leave the 42 and -150 in
    // place.
    QCoreApplication::postEvent(&dialog, new QEvent(QEvent::Type(QEvent::User + 7)));
    QCoreApplication::processEvents();
    QCOMPARE(labelText(dialog, "m_currentScoreLabel"), QStringLiteral("-150"));
    QCOMPARE(labelText(dialog, "m_triedLabel"), QStringLiteral("42"));
    QCOMPARE(labelText(dialog, "m_startScoreLabel"), QStringLiteral("-700"));

    // Closing asks the plan to stop its run.
    QVERIFY(!doc.isAbortRequested());
    dialog.show();
    dialog.close();
    QVERIFY(doc.isAbortRequested());
    QVERIFY(dialog.isClosed());
}

void TestAutoLayoutProgress::numbersFollowTheClock()
{
    // Thousands of generations in a moment.
    m_settings.store()->setSolverStopCriteria(4);
    m_settings.store()->setSolverMaxGenerationsUnimproved(3000);
    MNDocument doc;
    buildUnseatedPlan(doc);
    MNAutoLayoutProgressDlgImpl dialog(nullptr, &doc);
    NumbersWatcher watcher(dialog.findChild<QLabel *>(QStringLiteral("m_triedLabel")),
                           dialog.findChild<QProgressBar *>(QStringLiteral("m_progressBar")));
    QElapsedTimer clock;
    clock.start();
    dialog.runAutoAssign();
    // Whole tenths of a second, rounded down; the small allowances added below make up for the
    // remainder and for the first and last paint.
    const qint64 tenths = clock.elapsed() / 100;

    // Guards the test itself. In a run of 250 ms, tenths is 2: at least 7 events are needed, while
    // only 5 paints are allowed. A dialog that painted on every event would therefore fail.
    QVERIFY2(watcher.events > tenths + 4,
             qPrintable(QStringLiteral("%1 events in %2 tenths: too few to tell")
                                .arg(watcher.events)
                                .arg(tenths)));
    // Shown, then changed at most ten times a second.
    QVERIFY(watcher.paints >= 1);
    QVERIFY2(watcher.paints <= tenths + 3,
             qPrintable(QStringLiteral("%1 paints in %2 tenths").arg(watcher.paints).arg(tenths)));
    // The busy bar moves as often, not at the style's sixty a second.
    QVERIFY2(watcher.barPaints <= tenths + 3,
             qPrintable(QStringLiteral("%1 paints of the bar in %2 tenths")
                                .arg(watcher.barPaints)
                                .arg(tenths)));
    // The last numbers of the run, as soon as it returns.
    QCOMPARE(labelText(dialog, "m_triedLabel"), QString::number(watcher.seatings));
    QCOMPARE(labelText(dialog, "m_currentScoreLabel"), QString::number(watcher.bestScore));
    QCOMPARE(watcher.bestScore, doc.totalScore());
}

void TestAutoLayoutProgress::escapeCancelsTheRun_data()
{
    QTest::addColumn<bool>("animate");
    QTest::addColumn<bool>("byCloseButton");
    QTest::newRow("Esc, live") << true << false;
    // Without animation, Esc must still reach the run and stop it.
    QTest::newRow("Esc, at the end") << false << false;
    QTest::newRow("window close") << true << true;
}

void TestAutoLayoutProgress::escapeCancelsTheRun()
{
    QFETCH(bool, animate);
    QFETCH(bool, byCloseButton);
    m_settings.store()->setAutoAssignAnimation(animate);
    // Only the user can end this run: a generation limit far away.
    m_settings.store()->setSolverStopCriteria(4);
    m_settings.store()->setSolverMaxGenerationsUnimproved(100000000);

    MNDocument doc;
    buildUnseatedPlan(doc);
    QSignalSpy errors(&doc, &MNDocument::error);
    MNAutoLayoutProgressDlgImpl dialog(nullptr, &doc);
    // Fires inside runAutoAssign(), which must handle events while it works; otherwise the key or
    // the close would never arrive and the run would go on. The dialog as context drops the timer
    // if the dialog is gone first.
    QTimer::singleShot(300, &dialog, [&] {
        if (byCloseButton)
            dialog.close();
        else
            QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    dialog.runAutoAssign();

    // A cancelled run is reported through the document's error signal, exactly once. The spy is
    // therefore set up before the run starts.
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.first().first().toString(),
             QStringLiteral("Automatic seat assignment cancelled by user."));
    QVERIFY(dialog.isClosed());
    // The request to stop must be cleared when the run ends, or it would still be pending for the
    // next one.
    QVERIFY(!doc.isAbortRequested());
    // The best seating found stays: everyone sits.
    QCOMPARE(doc.assignedGuestCount(), 5);
    QVERIFY(doc.totalScore() > -700);
    QCOMPARE(labelText(dialog, "m_startScoreLabel"), QStringLiteral("-700"));
    // Shows that the run was really under way when it was stopped, and not cancelled at its start.
    QVERIFY(labelText(dialog, "m_triedLabel").toInt() >= 30);
}

void TestAutoLayoutProgress::simpleMethods_data()
{
    QTest::addColumn<int>("method");
    QTest::newRow("random") << 1;
    QTest::newRow("list order") << 2;
}

void TestAutoLayoutProgress::simpleMethods()
{
    QFETCH(int, method);
    m_settings.store()->setAutoAssignMethod(method);
    MNDocument doc;
    buildUnseatedPlan(doc);
    MNAutoLayoutProgressDlgImpl dialog(nullptr, &doc);
    dialog.runAutoAssign();
    // Delivers progress events that may still be waiting in the queue, so that the labels are
    // final before they are read.
    QCoreApplication::processEvents();
    QCOMPARE(doc.assignedGuestCount(), 5);
    // These methods make a single seating and do not search on, so the count stops at 1.
    QCOMPARE(labelText(dialog, "m_triedLabel"), QStringLiteral("1"));
    QCOMPARE(labelText(dialog, "m_currentScoreLabel"), QString::number(doc.totalScore()));
    QCOMPARE(labelText(dialog, "m_startScoreLabel"), QStringLiteral("-700"));
}

MN_TEST_MAIN(TestAutoLayoutProgress)
#include "tst_autolayoutprogress.moc"
