// A spin box whose step buttons and step keys do not repeat while held: each
// press steps once.
#pragma once

#include <QSpinBox>

class QTimerEvent;

class MNNoTimerSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit MNNoTimerSpinBox(QWidget *parent = nullptr);

protected:
    // Swallows the spin box's repeat-delay and repeat timers.
    void timerEvent(QTimerEvent *event) override;
};
