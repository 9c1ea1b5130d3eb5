// The window's part in a running seat search: its events are handled
// between the search's steps, and the improvements it shows are paced so
// that showing them takes a bounded share of the run, whatever a repaint of
// the panes in sight costs.
#pragma once

#include <QtGlobal>

// Handles the pending events of the application (input, timers, repaints)
// and adds the time that took to searchEventNanoseconds().
void letSearchEventsRun();
// The same within a step of the search, when a few milliseconds have passed
// since events were last handled: the children of a generation are each too
// quick to need it, a first seating of a large plan is not.
void letSearchEventsRunWhenDue();
// The time spent handling events for the search since the process started.
qint64 searchEventNanoseconds();

// Decides when the live display may show the next improvement: never
// sooner than MinInterval after the last one began (at most ten a second),
// and only once the last one, applying it and the events handled since,
// took no more than MaxShare of the time since it began; after MaxInterval
// a pending improvement shows whatever it costs. Times are in nanoseconds of
// one clock.
class MNLiveDisplayPacer
{
public:
    static constexpr qint64 MinInterval = 100'000'000;
    static constexpr qint64 MaxInterval = 5'000'000'000;
    static constexpr double MaxShare = 0.2;

    // Whether an improvement may be shown at now, eventTime being
    // searchEventNanoseconds() at now.
    bool isDue(qint64 now, qint64 eventTime) const;
    // An improvement was applied and announced from start to end; eventTime
    // is searchEventNanoseconds() at end.
    void shown(qint64 start, qint64 end, qint64 eventTime);

private:
    bool m_shown = false;
    qint64 m_start = 0;
    qint64 m_applyTime = 0;
    qint64 m_eventTimeAtEnd = 0;
};
