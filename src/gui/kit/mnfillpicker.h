// The fill picker of tables, shapes and the room (solid, gradient or
// texture) as the dialogs of other areas use it. The floor plan graphics
// make it; the dialogs ask the shell for one (MNShellServices::createFillPicker).
#pragma once

#include <QWidget>

class MNDocument;
class MNGradient;

class MNFillPicker : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The plan whose texture pictures it offers.
    virtual void setDocument(MNDocument *document) = 0;
    // Shows the fill without emitting gradientChanged.
    virtual void setGradient(const MNGradient &fill) = 0;
    virtual MNGradient gradient() const = 0;

signals:
    // The user chose another fill.
    void gradientChanged(const MNGradient &fill);
};
