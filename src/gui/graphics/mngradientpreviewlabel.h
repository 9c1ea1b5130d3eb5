// A label that paints a fill over its whole area: the preview of the gradient
// dialog.
#pragma once

#include "mngradient.h"

#include <QLabel>

class MNGradientPreviewLabel : public QLabel
{
    Q_OBJECT
public:
    explicit MNGradientPreviewLabel(QWidget *parent = nullptr);

    void setGradient(const MNGradient &fill);
    MNGradient gradient() const { return m_fill; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    MNGradient m_fill;
};
