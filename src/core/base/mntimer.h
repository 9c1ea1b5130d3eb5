// A timer that passes on only the timeouts that do not come too early. Time
// is measured on a monotonic clock, so setting the system clock back cannot
// make every later timeout look early.
#pragma once

#include <QObject>

#include <functional>

class QTimer;

class MNTimer : public QObject
{
    Q_OBJECT
public:
    explicit MNTimer(QObject *parent = nullptr);
    ~MNTimer() override;

    void start(int milliseconds, bool singleShot);
    void stop();
    bool isActive() const;
    // -1 until set.
    int interval() const { return m_interval; }
    // Changes the running timer too, but does not start a stopped one.
    void setInterval(int milliseconds);

    // Tests replace the monotonic clock (milliseconds) to reach chosen
    // moments; an empty function restores the real one.
    static void setClockForTesting(std::function<qint64()> clock);

signals:
    void timeout();

private slots:
    void timeoutFired();

private:
    QTimer *m_timer;
    int m_interval = -1;
    qint64 m_lastAccepted;
};
