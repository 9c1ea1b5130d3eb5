// The lock of the open plan: a lock file beside the plan ("<plan>.lock") that
// every instance of the program honours. It is never the handle the plan is
// written through, and taking it never creates the plan.
#pragma once

#include <QDateTime>
#include <QString>

#include <memory>

class QLockFile;

class MNPlanLock
{
public:
    enum Error {
        NoError,
        // The plan does not exist (and the caller asked for an existing one).
        NoPlan,
        // Another running instance holds the plan.
        HeldElsewhere,
        // The lock file cannot be made: the folder is read-only or missing.
        CannotLock
    };

    MNPlanLock();
    MNPlanLock(MNPlanLock &&other) noexcept;
    // Releases the lock this object held before taking over the other's.
    MNPlanLock &operator=(MNPlanLock &&other) noexcept;
    MNPlanLock(const MNPlanLock &) = delete;
    MNPlanLock &operator=(const MNPlanLock &) = delete;
    // Releases the lock.
    ~MNPlanLock();

    // Takes the lock of the plan at planPath. A lock left by a process that
    // has died is taken over. The lock held before is released only once the
    // new one is held, so on failure this object keeps holding the old plan.
    // With planMustExist, a missing plan is refused (NoPlan); without it (a
    // plan about to be saved under a new name) only the lock file is made.
    bool lock(const QString &planPath, bool planMustExist = true);
    void unlock();

    bool isLocked() const;
    // The plan whose lock is held; empty when none is.
    QString planPath() const { return m_planPath; }
    // Why the last lock() failed; NoError after a success.
    Error error() const { return m_error; }

    static QString lockFilePath(const QString &planPath);

private:
    std::unique_ptr<QLockFile> m_lockFile;
    QString m_planPath;
    Error m_error = NoError;
};

// Whether the plan's lock file was left by a process of this machine that no
// longer runs: the program was killed or the machine went down with the plan
// open. False without a lock file and when its owner cannot be told.
bool isPlanLockLeftByEndedProcess(const QString &planPath);
// Removes such a lock file; a live one is left alone.
void removePlanLockLeftByEndedProcess(const QString &planPath);

// The last-modification time of the plan's file, or a null time when there
// is no such file (the watch for changes made elsewhere compares these).
QDateTime planFileTime(const QString &planPath);
