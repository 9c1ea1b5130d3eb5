/*
 * Wraps a QTimer and checks every timeout against a clock before passing it on. timeoutFired()
 * measures from m_lastAccepted, which is set at construction and at each accepted timeout, but not
 * by start(). A test clock should be set before a timer is made, as the constructor reads it.
 */
#include "mntimer.h"

#include <QElapsedTimer>
#include <QTimer>

namespace {

std::function<qint64()> testClock;

qint64 monotonicMsecs()
{
    if (testClock)
        return testClock();
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

} // namespace

void MNTimer::setClockForTesting(std::function<qint64()> clock)
{
    testClock = std::move(clock);
}

MNTimer::MNTimer(QObject *parent)
    : QObject(parent), m_timer(new QTimer(this)), m_lastAccepted(monotonicMsecs())
{
    connect(m_timer, &QTimer::timeout, this, &MNTimer::timeoutFired);
}

MNTimer::~MNTimer() = default;

void MNTimer::start(int milliseconds, bool singleShot)
{
    m_interval = milliseconds;
    m_timer->setSingleShot(singleShot);
    m_timer->start(milliseconds);
}

void MNTimer::stop()
{
    m_timer->stop();
}

bool MNTimer::isActive() const
{
    return m_timer->isActive();
}

void MNTimer::setInterval(int milliseconds)
{
    m_interval = milliseconds;
    if (m_timer->isActive())
        m_timer->setInterval(milliseconds);
}

void MNTimer::timeoutFired()
{
    const qint64 now = monotonicMsecs();
    const int seconds = int((now - m_lastAccepted) / 1000);
    // A second of slack: 60000 msec accepts from 59 seconds on, and below 2000 msec the bound is
    // 0.
    if (seconds < m_interval / 1000 - 1) {
        qWarning("ignoring spurious timer update after %d sec (expected %d msec)", seconds,
                 m_interval);
        return;
    }
    m_lastAccepted = now;
    emit timeout();
}
