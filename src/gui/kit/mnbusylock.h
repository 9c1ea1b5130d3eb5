// The application-wide busy state that keeps a second command out while one
// runs and lets the event loop turn.
#pragma once

bool isApplicationBusy();
// "The application is currently busy with another task." with a single OK.
void showApplicationBusyMessage();

// Holds the busy state for its lifetime. Locks nest: the state clears only
// when the outermost lock ends, so an inner command never frees an outer one.
class MNBusyLock
{
public:
    MNBusyLock();
    virtual ~MNBusyLock();
    MNBusyLock(const MNBusyLock &) = delete;
    MNBusyLock &operator=(const MNBusyLock &) = delete;
};
