/*
 * Withholds timer events from QSpinBox, whose auto-repeat depends on them.
 */
#include "mnnotimerspinbox.h"

#include <QTimerEvent>

MNNoTimerSpinBox::MNNoTimerSpinBox(QWidget *parent) : QSpinBox(parent) { }

void MNNoTimerSpinBox::timerEvent(QTimerEvent *event)
{
    event->accept();
}
