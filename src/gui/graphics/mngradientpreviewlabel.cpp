/*
 * Keeps a fill and, at each paint, remakes its brush for the current width and height before the
 * label paints with that palette.
 */
#include "mngradientpreviewlabel.h"

#include <QBrush>
#include <QPalette>

MNGradientPreviewLabel::MNGradientPreviewLabel(QWidget *parent) : QLabel(parent) { }

void MNGradientPreviewLabel::setGradient(const MNGradient &fill)
{
    m_fill = fill;
    update();
}

void MNGradientPreviewLabel::paintEvent(QPaintEvent *event)
{
    QPalette pal = palette();
    pal.setBrush(QPalette::All, backgroundRole(), m_fill.brush(0, 0, width(), height()));
    setPalette(pal);
    QLabel::paintEvent(event);
}
