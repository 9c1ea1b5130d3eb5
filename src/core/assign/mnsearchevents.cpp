/*
 * Handles the application's pending Qt events from inside the search, keeps a running total of the
 * time that takes, and uses the total to judge whether the live display can afford another
 * improvement.
 */
#include "mnsearchevents.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

// Input is handled within this time, well under what a person notices.
constexpr qint64 EventInterval = 5'000'000;

qint64 eventsTotal = 0;
qint64 lastEventsEnd = 0;

QElapsedTimer &eventClock()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer;
}

} // namespace

void letSearchEventsRun()
{
    const qint64 start = eventClock().nsecsElapsed();
    QCoreApplication::processEvents();
    lastEventsEnd = eventClock().nsecsElapsed();
    eventsTotal += lastEventsEnd - start;
}

void letSearchEventsRunWhenDue()
{
    if (eventClock().nsecsElapsed() - lastEventsEnd >= EventInterval)
        letSearchEventsRun();
}

qint64 searchEventNanoseconds()
{
    return eventsTotal;
}

bool MNLiveDisplayPacer::isDue(qint64 now, qint64 eventTime) const
{
    if (!m_shown)
        return true;
    const qint64 since = now - m_start;
    if (since < MinInterval)
        return false;
    if (since >= MaxInterval)
        return true;
    // With 30 ms spent applying and 10 ms of events since, the cost of 40 ms stays within a fifth
    // of the elapsed time from about 200 ms on.
    const qint64 cost = m_applyTime + qMax<qint64>(0, eventTime - m_eventTimeAtEnd);
    return double(cost) <= MaxShare * double(since);
}

void MNLiveDisplayPacer::shown(qint64 start, qint64 end, qint64 eventTime)
{
    m_shown = true;
    m_start = start;
    m_applyTime = qMax<qint64>(0, end - start);
    m_eventTimeAtEnd = eventTime;
}
