// Stands in for the floor plan's fill picker while the shell offers none: a
// swatch button that chooses a solid colour.
#pragma once

#include "mnfillpicker.h"
#include "mngradient.h"

class QToolButton;

class MNSolidFillPicker : public MNFillPicker
{
    Q_OBJECT
public:
    explicit MNSolidFillPicker(QWidget *parent = nullptr);

    void setDocument(MNDocument *) override { }
    void setGradient(const MNGradient &fill) override;
    MNGradient gradient() const override { return m_fill; }

public slots:
    // As the user's choice: a solid fill of colour, announced when it differs.
    void chooseColour(const QColor &colour);

private:
    void askForColour();
    void updateSwatch();

    QToolButton *m_button;
    MNGradient m_fill;
};
