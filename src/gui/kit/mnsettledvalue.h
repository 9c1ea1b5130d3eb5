#pragma once

#include <QObject>
#include <QVariant>

class QAbstractSpinBox;
class QSlider;

// Tells when a spin box's or slider's value has settled elsewhere than it
// began. A value typed key by key, or a slider dragged away and back, is one
// change, told once at its end and only when the value differs from the one
// it began with; a step (arrow, wheel, page click, key on a slider) is a
// change of its own. The control still tells every value as it passes.
class MNSettledValue : public QObject
{
    Q_OBJECT
public:
    explicit MNSettledValue(QAbstractSpinBox *spinBox);
    explicit MNSettledValue(QSlider *slider);

signals:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void valueMoved();
    void gestureEnded();
    QVariant value() const;

    QObject *m_control = nullptr;
    QSlider *m_slider = nullptr;
    bool m_inGesture = false;
    QVariant m_start;
};
