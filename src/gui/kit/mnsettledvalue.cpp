/*
 * Watches a control and emits changed() once per finished change. A gesture starts with an editing
 * key or a slider press, which stores the value in m_start; valueMoved() keeps quiet while it
 * lasts, and gestureEnded() compares the end value with the stored one. Value changes outside a
 * gesture are passed on at once.
 */
#include "mnsettledvalue.h"

#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QSlider>
#include <QSpinBox>

MNSettledValue::MNSettledValue(QAbstractSpinBox *spinBox) : QObject(spinBox), m_control(spinBox)
{
    if (auto *whole = qobject_cast<QSpinBox *>(spinBox))
        connect(whole, &QSpinBox::valueChanged, this, &MNSettledValue::valueMoved);
    else if (auto *fraction = qobject_cast<QDoubleSpinBox *>(spinBox))
        connect(fraction, &QDoubleSpinBox::valueChanged, this, &MNSettledValue::valueMoved);
    connect(spinBox, &QAbstractSpinBox::editingFinished, this, &MNSettledValue::gestureEnded);
    spinBox->installEventFilter(this);
}

MNSettledValue::MNSettledValue(QSlider *slider)
    : QObject(slider), m_control(slider), m_slider(slider)
{
    connect(slider, &QSlider::valueChanged, this, &MNSettledValue::valueMoved);
    connect(slider, &QSlider::sliderPressed, this, [this] {
        m_inGesture = true;
        m_start = value();
    });
    connect(slider, &QSlider::sliderReleased, this, &MNSettledValue::gestureEnded);
}

// Read as a property because spin boxes and sliders have no common base class with a value().
QVariant MNSettledValue::value() const
{
    return m_control->property("value");
}

// The filter runs before the spin box handles the key, so value() is still the old one. Typing 125
// over 10 stores 10, mutes the values in between and tells one change when editing finishes.
bool MNSettledValue::eventFilter(QObject *watched, QEvent *event)
{
    // Typing begins with a key that edits the text; the value before it is
    // where the change began.
    if (watched == m_control && event->type() == QEvent::KeyPress && !m_inGesture) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool step = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp
                || key == Qt::Key_PageDown || key == Qt::Key_Return || key == Qt::Key_Enter
                || key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape;
        if (!step) {
            m_inGesture = true;
            m_start = value();
        }
    }
    return QObject::eventFilter(watched, event);
}

void MNSettledValue::valueMoved()
{
    if (m_inGesture || (m_slider && m_slider->isSliderDown()))
        return;
    emit changed();
}

void MNSettledValue::gestureEnded()
{
    if (!m_inGesture)
        return;
    // Cleared before changed() is emitted, so a slot that sets the control's value starts outside
    // the gesture.
    m_inGesture = false;
    if (value() != m_start)
        emit changed();
}
