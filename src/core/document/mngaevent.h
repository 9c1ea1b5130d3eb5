// The progress of an automatic seat assignment, posted to the dialog that
// shows it: how many candidate seatings were made and the best score so far.
#pragma once

#include <QEvent>

class MNGAEvent : public QEvent
{
public:
    static constexpr QEvent::Type EventType = QEvent::Type(1001);

    MNGAEvent(int seatings, int bestScore)
        : QEvent(EventType), m_seatings(seatings), m_bestScore(bestScore)
    {
    }

    int seatings() const { return m_seatings; }
    int bestScore() const { return m_bestScore; }

private:
    int m_seatings;
    int m_bestScore;
};
