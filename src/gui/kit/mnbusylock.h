// The application-wide busy state that keeps a second command out while one
// runs and lets the event loop turn.
#pragma once

#include <optional>

bool isApplicationBusy();
// "The application is currently busy with another task." with a single OK.
void showApplicationBusyMessage();
// The entry test of a command that must not start while another task runs:
// true, after the busy message, when the application is busy.
bool refuseIfBusy();

// Holds the busy state for its lifetime. Locks nest: the state clears only
// when the outermost lock ends, so an inner command never frees an outer one.
// The outermost lock is one command of the plan's history: its changes are
// one undo step, or none when they changed nothing (MNPlanCommandScope).
class MNBusyLock
{
public:
    MNBusyLock();
    virtual ~MNBusyLock();
    MNBusyLock(const MNBusyLock &) = delete;
    MNBusyLock &operator=(const MNBusyLock &) = delete;

private:
    bool m_command = false;
};

// The plan's changes during the scope's life are one command of its history
// (MNShellServices::beginPlanCommand); scopes nest. A modal dialog's run is
// one, so that its Apply and its OK are one step.
class MNPlanCommandScope
{
public:
    MNPlanCommandScope();
    ~MNPlanCommandScope();
    MNPlanCommandScope(const MNPlanCommandScope &) = delete;
    MNPlanCommandScope &operator=(const MNPlanCommandScope &) = delete;

private:
    bool m_begun = false;
};

// The busy guard of a command: when another task holds the busy state it
// shows the busy message and holds nothing, and the command returns;
// otherwise it holds the state for its lifetime, like MNBusyLock.
//     MNCommandLock lock;
//     if (!lock.acquired())
//         return;
//
// Every command ends when its outermost lock does: its changes become one
// undo step then, or none when they left the plan's content as it was.
class MNCommandLock
{
public:
    MNCommandLock();
    ~MNCommandLock();
    MNCommandLock(const MNCommandLock &) = delete;
    MNCommandLock &operator=(const MNCommandLock &) = delete;

    bool acquired() const { return m_lock.has_value(); }

private:
    std::optional<MNBusyLock> m_lock;
};
