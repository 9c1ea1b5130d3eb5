/*
 * Holds a plan's lock through a QLockFile beside the plan, and judges lock files that ended
 * processes left behind. A lock object pairs the QLockFile with the absolute plan path, and the
 * two are set and cleared together. The free functions work from the path alone and take no lock,
 * so they can be asked before lock() takes over a stale file.
 */
#include "mnplanlock.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <signal.h>
#endif

MNPlanLock::MNPlanLock() = default;

MNPlanLock::MNPlanLock(MNPlanLock &&other) noexcept
    : m_lockFile(std::move(other.m_lockFile)),
      m_planPath(std::move(other.m_planPath)),
      m_error(other.m_error)
{
    // A moved QString need not be empty, so the path is cleared to match the lock the source no
    // longer has.
    other.m_planPath.clear();
    other.m_error = NoError;
}

MNPlanLock &MNPlanLock::operator=(MNPlanLock &&other) noexcept
{
    // Without this test, assigning an object to itself would release its lock.
    if (this != &other) {
        unlock();
        m_lockFile = std::move(other.m_lockFile);
        m_planPath = std::move(other.m_planPath);
        m_error = other.m_error;
        other.m_planPath.clear();
        other.m_error = NoError;
    }
    return *this;
}

MNPlanLock::~MNPlanLock()
{
    unlock();
}

QString MNPlanLock::lockFilePath(const QString &planPath)
{
    // Relative and absolute spellings of one path must lead to the same lock file.
    return QFileInfo(planPath).absoluteFilePath() + QStringLiteral(".lock");
}

bool MNPlanLock::lock(const QString &planPath, bool planMustExist)
{
    if (planPath.isEmpty()) {
        m_error = NoPlan;
        return false;
    }
    const QString absolutePath = QFileInfo(planPath).absoluteFilePath();
    // A second QLockFile on the same path would be refused by this object's own lock and reported
    // as HeldElsewhere.
    if (isLocked() && absolutePath == m_planPath) {
        m_error = NoError;
        return true;
    }
    const QFileInfo plan(absolutePath);
    if (planMustExist && !plan.isFile()) {
        m_error = NoPlan;
        return false;
    }

    auto lockFile = std::make_unique<QLockFile>(lockFilePath(absolutePath));
    // The lock stays valid however long the plan is open; only a lock whose
    // process has gone is stale.
    lockFile->setStaleLockTime(0);
    // A timeout of 0 makes one attempt without waiting, so the caller is not held up.
    bool locked = lockFile->tryLock(0);
    if (!locked && lockFile->error() == QLockFile::LockFailedError) {
        // A lock file without a readable owner (cut short by a crash) would
        // otherwise block the plan for good; a fresh one may still be being
        // written by its owner.
        qint64 pid = 0;
        QString host;
        QString application;
        // Removal needs both an unreadable owner and an age above 10 seconds: at 10 the file
        // stays, at 11 it goes. The second tryLock can still lose to another instance.
        const QFileInfo lockInfo(lockFilePath(absolutePath));
        if (!lockFile->getLockInfo(&pid, &host, &application)
            && lockInfo.lastModified().secsTo(QDateTime::currentDateTime()) > 10
            && lockFile->removeStaleLockFile()) {
            locked = lockFile->tryLock(0);
        }
    }
    if (!locked) {
        m_error = lockFile->error() == QLockFile::LockFailedError ? HeldElsewhere : CannotLock;
        return false;
    }

    // This must come before the assignments: unlock() acts on the members, so later it would drop
    // the new lock and path.
    unlock();
    m_lockFile = std::move(lockFile);
    m_planPath = absolutePath;
    m_error = NoError;
    return true;
}

void MNPlanLock::unlock()
{
    if (m_lockFile)
        m_lockFile->unlock();
    m_lockFile.reset();
    m_planPath.clear();
}

bool MNPlanLock::isLocked() const
{
    return m_lockFile && m_lockFile->isLocked();
}

bool isPlanLockLeftByEndedProcess(const QString &planPath)
{
#ifdef Q_OS_UNIX
    if (planPath.isEmpty())
        return false;
    const QString lockPath = MNPlanLock::lockFilePath(planPath);
    if (!QFileInfo(lockPath).isFile())
        return false;
    // Constructing the QLockFile locks nothing; it only serves to read the owner's details.
    QLockFile lockFile(lockPath);
    qint64 pid = 0;
    QString host;
    QString application;
    // kill() takes 0 and negative numbers as process groups, so only a positive pid may reach it.
    // Signal 0 below merely tests for existence.
    if (!lockFile.getLockInfo(&pid, &host, &application) || pid <= 0)
        return false;
    // Another machine's process cannot be asked.
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        return false;
    // EPERM: the process runs under another user.
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
#else
    // Without the Unix process test no lock counts as left behind, so the removal below does
    // nothing.
    Q_UNUSED(planPath);
    return false;
#endif
}

void removePlanLockLeftByEndedProcess(const QString &planPath)
{
    if (isPlanLockLeftByEndedProcess(planPath))
        QFile::remove(MNPlanLock::lockFilePath(planPath));
}

QDateTime planFileTime(const QString &planPath)
{
    if (planPath.isEmpty())
        return QDateTime();
    const QFileInfo info(planPath);
    if (!info.isFile())
        return QDateTime();
    return info.lastModified();
}
