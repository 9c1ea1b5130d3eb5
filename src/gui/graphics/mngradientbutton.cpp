/*
 * Shows a fill as a label's background and, while editing on click is on, lets a click or a key
 * change it in a modal dialog. Both lead to changeGradient, which stores the result through
 * setGradient and then emits gradientChanged. setGradient alone emits nothing, so an owner can set
 * the fill without hearing back.
 */
#include "mngradientbutton.h"

#include "mnfiles.h"
#include "mngradientdlgimpl.h"
#include "mntexthelpers.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>

MNGradientButton::MNGradientButton(QWidget *parent) : MNLabelButton(parent)
{
    setText(QStringLiteral("..."));
    setAlignment(Qt::AlignCenter);
    setMinimumWidth(50);
    // As high as a combo box before any layout, so it lines up with the
    // picker's combo.
    {
        QComboBox probe(this);
        setFixedHeight(probe.sizeHint().height());
    }
    // Auto fill paints the background role's brush, which paintEvent takes from the fill.
    setAutoFillBackground(true);
    connect(this, &MNLabelButton::clicked, this, &MNGradientButton::changeGradient);
}

void MNGradientButton::setGradient(const MNGradient &fill)
{
    m_fill = fill;
    update();
}

void MNGradientButton::changeGradient()
{
    if (!m_editOnClick)
        return;
    MNGradientDlgImpl dialog(this, m_fill);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const MNGradient chosen = dialog.gradient();
    // Accepting the dialog with the same fill stays silent, so listeners hear only of real
    // changes.
    if (chosen == m_fill)
        return;
    setGradient(chosen);
    emit gradientChanged(chosen);
}

void MNGradientButton::keyPressEvent(QKeyEvent *event)
{
    if (m_editOnClick
        && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return
            || event->key() == Qt::Key_Enter)) {
        event->accept();
        changeGradient();
        return;
    }
    MNLabelButton::keyPressEvent(event);
}

void MNGradientButton::paintEvent(QPaintEvent *event)
{
    const QColor average = m_fill.averageColour();
    // A texture's caption stays black; for other fills the average colour decides what is
    // distinguishable.
    const QColor text = m_fill.kind() == MNGradient::Texture
            ? QColor(Qt::black)
            : distinguishableColour(QColor(Qt::black), average);
    QPalette pal = palette();
    pal.setBrush(QPalette::All, foregroundRole(), QBrush(text));
    pal.setBrush(QPalette::All, backgroundRole(), m_fill.brush(0, 0, width(), height()));
    setPalette(pal);
    MNLabelButton::paintEvent(event);
    if (average.alpha() == 0) {
        QPainter painter(this);
        painter.setBrush(QBrush(cachedPixmap(QStringLiteral(":/pngs/transparent_32.png"))));
        painter.drawRect(rect());
    }
}
