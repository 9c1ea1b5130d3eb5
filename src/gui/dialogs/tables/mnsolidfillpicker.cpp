/*
 * Shows the current fill as a swatch on a tool button and lets a click replace it with a solid
 * colour. setGradient takes the caller's fill without a signal, while chooseColour, which the
 * colour dialog's answer also goes through, drops an equal fill and otherwise emits
 * gradientChanged. Both store m_fill before updateSwatch runs, because the icon is painted from
 * it.
 */
#include "mnsolidfillpicker.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

MNSolidFillPicker::MNSolidFillPicker(QWidget *parent)
    : MNFillPicker(parent), m_button(new QToolButton(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_button->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    m_button->setIconSize(QSize(48, 14));
    layout->addWidget(m_button);
    setFocusProxy(m_button);
    connect(m_button, &QToolButton::clicked, this, &MNSolidFillPicker::askForColour);
    updateSwatch();
}

void MNSolidFillPicker::setGradient(const MNGradient &fill)
{
    m_fill = fill;
    updateSwatch();
}

void MNSolidFillPicker::chooseColour(const QColor &colour)
{
    const MNGradient fill(colour);
    if (fill == m_fill)
        return;
    m_fill = fill;
    updateSwatch();
    emit gradientChanged(m_fill);
}

void MNSolidFillPicker::askForColour()
{
    const QColor start = m_fill.isValid() ? m_fill.averageColour() : QColor(Qt::white);
    const QColor colour = QColorDialog::getColor(start, this);
    // A cancelled dialog returns an invalid colour, which leaves the fill alone.
    if (colour.isValid())
        chooseColour(colour);
}

void MNSolidFillPicker::updateSwatch()
{
    const QSize size = m_button->iconSize();
    QPixmap swatch(size);
    swatch.fill(Qt::transparent);
    if (m_fill.isValid()) {
        QPainter painter(&swatch);
        const QRectF area(QPointF(0, 0), QSizeF(size));
        painter.fillRect(area, m_fill.brush(area));
        painter.setPen(Qt::black);
        // A one-pixel pen reaches one pixel past the rectangle, so 47 by 13 fits the 48 by 14
        // icon.
        painter.drawRect(area.adjusted(0, 0, -1, -1));
    }
    m_button->setIcon(QIcon(swatch));
}
