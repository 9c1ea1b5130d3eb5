// The button of the fill picker: shows a fill as its background and, when
// asked to, edits it in the gradient dialog itself.
#pragma once

#include "mngradient.h"
#include "mnsharedwidgets.h"

class MNGradientButton : public MNLabelButton
{
    Q_OBJECT
public:
    explicit MNGradientButton(QWidget *parent = nullptr);

    void setGradient(const MNGradient &fill);
    MNGradient gradient() const { return m_fill; }
    QColor averageColour() const { return m_fill.averageColour(); }
    // Off in the fill picker, which handles clicks itself.
    void setEditOnClick(bool on) { m_editOnClick = on; }
    bool editOnClick() const { return m_editOnClick; }

signals:
    void gradientChanged(const MNGradient &fill);

public slots:
    void changeGradient();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_editOnClick = true;
    MNGradient m_fill;
};
