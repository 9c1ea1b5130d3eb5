// The timer that passes on only the timeouts that do not come too early.
#include "mntimer.h"
#include "mntestmain.h"

#include <QSignalSpy>
#include <QtTest>

class tst_Timer : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void ignoresEarlyTimeouts_data();
    void ignoresEarlyTimeouts();
    void runsOnTheRealClock();
};

void tst_Timer::cleanup()
{
    // The clock set by ignoresEarlyTimeouts captures a local of that test by reference. Taking it
    // out here, after each data row and also when a check has ended the test early, keeps a later
    // timer from reading a variable that is gone.
    MNTimer::setClockForTesting(nullptr);
}

void tst_Timer::ignoresEarlyTimeouts_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<bool>("passed");

    QTest::newRow("auto-save, 30 s") << 60000 << qint64(30000) << false;
    QTest::newRow("auto-save, 58.9 s") << 60000 << qint64(58999) << false;
    // This row and the one above bracket the threshold: for 60000 ms, a timeout after 58999 ms is
    // held back and one after 59000 ms is passed on.
    QTest::newRow("auto-save, 59 s") << 60000 << qint64(59000) << true;
    QTest::newRow("auto-save, late") << 60000 << qint64(600000) << true;
    // One second of slack alone would still refuse this interval before 500 ms, so the row shows
    // that short intervals are not filtered that way.
    QTest::newRow("short interval, at once") << 1500 << qint64(0) << true;
}

void tst_Timer::ignoresEarlyTimeouts()
{
    QFETCH(int, interval);
    QFETCH(qint64, elapsed);
    QFETCH(bool, passed);

    qint64 now = 1000000;
    MNTimer::setClockForTesting([&] { return now; });
    MNTimer timer;
    QCOMPARE(timer.interval(), -1);
    QSignalSpy spy(&timer, &MNTimer::timeout);
    timer.start(interval, false);
    QVERIFY(timer.isActive());

    now += elapsed;
    if (!passed) {
        // The expected warning must be registered before the call that logs it, and the test fails
        // if it never comes. The seconds are cut by integer division: 58999 ms reads as 58.
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(QString("ignoring spurious timer update after %1 sec "
                                                "(expected %2 msec)")
                                                .arg(elapsed / 1000)
                                                .arg(interval)));
    }
    QVERIFY(QMetaObject::invokeMethod(&timer, "timeoutFired"));
    QCOMPARE(spy.count(), passed ? 1 : 0);

    // Early is measured from the last timeout passed on.
    now += interval;
    QVERIFY(QMetaObject::invokeMethod(&timer, "timeoutFired"));
    QCOMPARE(spy.count(), passed ? 2 : 1);

    timer.stop();
    QVERIFY(!timer.isActive());
    timer.setInterval(5000);
    QCOMPARE(timer.interval(), 5000);
    QVERIFY(!timer.isActive());
}

void tst_Timer::runsOnTheRealClock()
{
    MNTimer timer;
    QSignalSpy spy(&timer, &MNTimer::timeout);
    timer.start(20, true);
    QVERIFY(spy.wait(10000));
    QCOMPARE(spy.count(), 1);
    QVERIFY(!timer.isActive());

    // Far longer than the wait: only the new interval can end it in time.
    timer.start(600000, false);
    timer.setInterval(20);
    QCOMPARE(timer.interval(), 20);
    QVERIFY(spy.wait(10000));
}

MN_TEST_GUILESS_MAIN(tst_Timer)
#include "tst_timer.moc"
