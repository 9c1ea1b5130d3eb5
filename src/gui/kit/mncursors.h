// Process-wide wait and hand cursors. Users are counted, so nested operations
// share one override cursor, shown while any of them runs.
#pragma once

#include <QtGlobal>

void beginBusyCursor();
void endBusyCursor();
void beginHandCursor();
void endHandCursor();
// Brings the application's override cursor in line with the two counts.
void updateOverrideCursor();

int busyCursorCount();
int handCursorCount();

// Shows the arrow for its lifetime, e.g. while a message box waits for an answer
// in the middle of a busy operation.
class MNArrowCursor
{
public:
    MNArrowCursor();
    ~MNArrowCursor();
    MNArrowCursor(const MNArrowCursor &) = delete;
    MNArrowCursor &operator=(const MNArrowCursor &) = delete;

private:
    quint64 m_id = 0;
};

// Holds the busy cursor for its lifetime.
class MNBusyCursor
{
public:
    MNBusyCursor() { beginBusyCursor(); }
    ~MNBusyCursor() { endBusyCursor(); }
    MNBusyCursor(const MNBusyCursor &) = delete;
    MNBusyCursor &operator=(const MNBusyCursor &) = delete;
};
