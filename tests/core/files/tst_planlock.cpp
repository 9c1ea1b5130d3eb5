// The lock beside an open plan: refused to a second process, taken over from
// a dead one, never creating the plan, and kept until a new lock is held.
#include "mnplanlock.h"
#include "mntestmain.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <QDir>

namespace {

// Opens with ReadWrite, which leaves the content as it is, because setting a file time needs an
// open file. False means that either the opening or the time change failed.
bool setModified(const QString &path, const QDateTime &time)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite)
            && file.setFileTime(time, QFileDevice::FileModificationTime);
}

} // namespace

// Each test works in its own temporary folder. Where a second process matters, a helper program is
// run with a mode and a plan path, and its exit code or output tells how the lock looked from
// outside.
class TestPlanLock : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void lockingNeverCreatesThePlan();
    void secondProcessIsRefused();
    void lockOfAnotherProcessIsHonoured();
    void staleLockOfDeadProcessIsTakenOver();
    void unreadableLockFile();
    void failedLockKeepsTheOldOne();
    void moveHandsOverTheLock();
    void unwritableFolder();
    void fileTime();

private:
    // With create false only the path is built, for tests that need a plan that does not exist.
    QString plan(const QString &name, bool create = true);
    // Returns the helper's exit code, or -1 when there is none to trust.
    int runHelper(const QString &mode, const QString &planPath);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestPlanLock::init()
{
    // Qt Test calls init() before each test function, so replacing the pointer deletes the
    // previous test's folder along with any lock files left in it.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Calling this again for an existing name truncates and rewrites the file, which gives it a new
// modification time; fileTime() relies on that.
QString TestPlanLock::plan(const QString &name, bool create)
{
    const QString path = m_dir->filePath(name);
    if (create) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("<!DOCTYPE korvel>\n<root/>\n");
    }
    return path;
}

int TestPlanLock::runHelper(const QString &mode, const QString &planPath)
{
    QProcess helper;
    helper.start(QStringLiteral(MN_PLANLOCK_HELPER), { mode, planPath });
    // A helper that fails to start, runs past ten seconds or crashes gives -1, which cannot be
    // mistaken for the 0 (lock obtained) and 2 (refused) the tests expect.
    if (!helper.waitForFinished(10000))
        return -1;
    return helper.exitStatus() == QProcess::NormalExit ? helper.exitCode() : -1;
}

void TestPlanLock::lockingNeverCreatesThePlan()
{
    const QString missing = plan(QStringLiteral("gone.mn"), false);
    MNPlanLock lock;
    QVERIFY(!lock.lock(missing));
    QCOMPARE(lock.error(), MNPlanLock::NoPlan);
    QVERIFY(!QFileInfo::exists(missing));
    QVERIFY(!QFileInfo::exists(MNPlanLock::lockFilePath(missing)));

    // A plan about to be saved under a new name: only the lock file appears.
    QVERIFY(lock.lock(missing, false));
    QVERIFY(!QFileInfo::exists(missing));
    QVERIFY(QFileInfo::exists(MNPlanLock::lockFilePath(missing)));
    lock.unlock();
    QVERIFY(!lock.isLocked());
    QVERIFY(lock.planPath().isEmpty());
    QVERIFY(!QFileInfo::exists(MNPlanLock::lockFilePath(missing)));
}

void TestPlanLock::secondProcessIsRefused()
{
    const QString path = plan(QStringLiteral("wedding.mn"));
    {
        // The inner scope matters: its end destroys the lock without an unlock() call, and the
        // helper run after it must then get the lock.
        MNPlanLock lock;
        QVERIFY(lock.lock(path));
        QVERIFY(lock.isLocked());
        QCOMPARE(lock.planPath(), QFileInfo(path).absoluteFilePath());
        QCOMPARE(runHelper(QStringLiteral("try"), path), 2);
        // Held for longer than the default stale time of a lock file would allow
        // is no reason to give it up: the owner is alive.
        setModified(MNPlanLock::lockFilePath(path), QDateTime::currentDateTime().addSecs(-3600));
        QCOMPARE(runHelper(QStringLiteral("try"), path), 2);
    }
    QCOMPARE(runHelper(QStringLiteral("try"), path), 0);
}

void TestPlanLock::lockOfAnotherProcessIsHonoured()
{
    const QString path = plan(QStringLiteral("wedding.mn"));
    QProcess holder;
    holder.start(QStringLiteral(MN_PLANLOCK_HELPER), { QStringLiteral("hold"), path });
    // Waiting for the helper's "locked" line ensures that it holds the lock before this process
    // tries; otherwise the two would race.
    QVERIFY(holder.waitForReadyRead(10000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));

    MNPlanLock lock;
    QVERIFY(!lock.lock(path));
    QCOMPARE(lock.error(), MNPlanLock::HeldElsewhere);
    QVERIFY(!lock.isLocked());

    // Closing the helper's standard input tells it to finish, and the wait makes sure it is gone
    // before the lock is tried again.
    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(10000));
    QVERIFY(lock.lock(path));
}

void TestPlanLock::staleLockOfDeadProcessIsTakenOver()
{
    const QString path = plan(QStringLiteral("wedding.mn"));
    // This mode exits normally with 0 but leaves its lock file behind, as the next check confirms.
    QCOMPARE(runHelper(QStringLiteral("crash"), path), 0);
    QVERIFY(QFileInfo::exists(MNPlanLock::lockFilePath(path)));

    MNPlanLock lock;
    QVERIFY(lock.lock(path));
    // The refusal shows that the leftover file was really replaced by a lock of this live process.
    QCOMPARE(runHelper(QStringLiteral("try"), path), 2);
}

void TestPlanLock::unreadableLockFile()
{
    const QString path = plan(QStringLiteral("wedding.mn"));
    const QString lockPath = MNPlanLock::lockFilePath(path);
    QFile garbage(lockPath);
    // Opened and closed without writing, so the lock file exists but names no owner.
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    garbage.close();

    // Just made: its owner may still be writing it.
    MNPlanLock lock;
    QVERIFY(!lock.lock(path));
    QCOMPARE(lock.error(), MNPlanLock::HeldElsewhere);

    // Only the age changes here, the file stays empty: at 60 seconds old it no longer blocks the
    // lock.
    QVERIFY(setModified(lockPath, QDateTime::currentDateTime().addSecs(-60)));
    QVERIFY(lock.lock(path));
}

void TestPlanLock::failedLockKeepsTheOldOne()
{
    const QString first = plan(QStringLiteral("first.mn"));
    const QString taken = plan(QStringLiteral("taken.mn"));
    const QString third = plan(QStringLiteral("third.mn"));
    // A plain QLockFile on the same path stands in for another owner, so no helper is needed.
    QLockFile other(MNPlanLock::lockFilePath(taken));
    QVERIFY(other.tryLock(0));

    MNPlanLock lock;
    QVERIFY(lock.lock(first));
    QVERIFY(!lock.lock(taken));
    QCOMPARE(lock.error(), MNPlanLock::HeldElsewhere);
    QVERIFY(lock.isLocked());
    QCOMPARE(lock.planPath(), QFileInfo(first).absoluteFilePath());
    QCOMPARE(runHelper(QStringLiteral("try"), first), 2);
    // The second way to fail, a missing plan, must also leave the first lock in place.
    QVERIFY(!lock.lock(plan(QStringLiteral("missing.mn"), false)));
    QVERIFY(lock.isLocked());

    // Locking the plan already held changes nothing.
    QVERIFY(lock.lock(first));
    // The error left by the failed attempt above is cleared by a successful call.
    QCOMPARE(lock.error(), MNPlanLock::NoError);

    QVERIFY(lock.lock(third));
    QCOMPARE(lock.planPath(), QFileInfo(third).absoluteFilePath());
    QVERIFY(!QFileInfo::exists(MNPlanLock::lockFilePath(first)));
    QCOMPARE(runHelper(QStringLiteral("try"), first), 0);
}

void TestPlanLock::moveHandsOverTheLock()
{
    const QString first = plan(QStringLiteral("first.mn"));
    const QString second = plan(QStringLiteral("second.mn"));
    MNPlanLock held;
    QVERIFY(held.lock(first));

    // The opener's pattern: lock the new plan, and only on success replace.
    MNPlanLock next;
    QVERIFY(next.lock(second));
    // Move assignment must drop the lock on the first plan and take over the second one without
    // releasing it.
    held = std::move(next);
    QVERIFY(!next.isLocked());
    QCOMPARE(held.planPath(), QFileInfo(second).absoluteFilePath());
    QVERIFY(!QFileInfo::exists(MNPlanLock::lockFilePath(first)));
    QVERIFY(QFileInfo::exists(MNPlanLock::lockFilePath(second)));

    MNPlanLock moved(std::move(held));
    QVERIFY(moved.isLocked());
    QVERIFY(!held.isLocked());
    QCOMPARE(runHelper(QStringLiteral("try"), second), 2);
}

void TestPlanLock::unwritableFolder()
{
    const QString sub = m_dir->filePath(QStringLiteral("ro"));
    QVERIFY(QDir().mkpath(sub));
    const QString path = sub + QStringLiteral("/wedding.mn");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QFile::setPermissions(sub, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Some users, such as root, can write despite the permissions, so a probe file finds out
    // whether the folder really refuses.
    QFile probe(sub + QStringLiteral("/probe"));
    const bool writable = probe.open(QIODevice::WriteOnly);
    if (writable)
        probe.remove();

    MNPlanLock lock;
    const bool locked = lock.lock(path);
    // Results are stored and checked only after the permissions are restored, since a failing
    // QVERIFY or a QSKIP returns at once and would leave a folder that cannot be cleaned up.
    const MNPlanLock::Error error = lock.error();
    lock.unlock();
    QFile::setPermissions(sub,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (writable)
        QSKIP("folder permissions do not apply to this user");
    QVERIFY(!locked);
    QCOMPARE(error, MNPlanLock::CannotLock);
}

void TestPlanLock::fileTime()
{
    QVERIFY(planFileTime(plan(QStringLiteral("gone.mn"), false)).isNull());
    QVERIFY(planFileTime(QString()).isNull());
    QVERIFY(planFileTime(m_dir->path()).isNull());

    const QString path = plan(QStringLiteral("wedding.mn"));
    const QDateTime earlier = QDateTime::currentDateTime().addSecs(-120);
    QVERIFY(setModified(path, earlier));
    const QDateTime seen = planFileTime(path);
    QVERIFY(!seen.isNull());
    // Compared in whole seconds, as a file system may store times more coarsely than QDateTime
    // does.
    QCOMPARE(seen.toSecsSinceEpoch(), earlier.toSecsSinceEpoch());

    // A save made elsewhere shows as a later time.
    plan(QStringLiteral("wedding.mn"));
    // The first time was set 120 seconds back, so the rewrite is clearly later even with coarse
    // file times.
    QVERIFY(planFileTime(path) > seen);
}

MN_TEST_GUILESS_MAIN(TestPlanLock)
#include "tst_planlock.moc"
