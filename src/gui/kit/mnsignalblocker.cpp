/*
 * Each guard acts only on an object still in its normal state and remembers just that one, so its
 * destructor restores only what it changed itself; adding an object twice records it once, as the
 * second call finds it blocked.
 */
#include "mnsignalblocker.h"

#include <QObject>
#include <QWidget>

MNSignalBlocker::MNSignalBlocker() = default;

MNSignalBlocker::MNSignalBlocker(QObject *object)
{
    add(object);
}

MNSignalBlocker::~MNSignalBlocker()
{
    for (const QPointer<QObject> &object : std::as_const(m_blocked)) {
        if (object)
            object->blockSignals(false);
    }
}

MNSignalBlocker &MNSignalBlocker::add(QObject *object)
{
    if (object && !object->signalsBlocked()) {
        m_blocked.append(object);
        object->blockSignals(true);
    }
    return *this;
}

MNUpdatesDisabler::MNUpdatesDisabler(QWidget *widget)
{
    if (widget && widget->updatesEnabled()) {
        m_widget = widget;
        widget->setUpdatesEnabled(false);
    }
}

MNUpdatesDisabler::~MNUpdatesDisabler()
{
    if (m_widget)
        m_widget->setUpdatesEnabled(true);
}
