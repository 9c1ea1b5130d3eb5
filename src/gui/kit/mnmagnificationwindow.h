// The floor plan magnifier's settings window as the view sees it: two values
// the user sets, reported as they change. The layout dialogs make it; the
// view asks the shell for one (MNShellServices::createMagnificationWindow).
#pragma once

#include "mntoolwidget.h"

class MNMagnificationWindow : public MNToolWidget
{
    Q_OBJECT
public:
    using MNToolWidget::MNToolWidget;

    // Show a value set elsewhere; neither announces it.
    virtual void setSize(int size) = 0;
    virtual void setLevel(double level) = 0;

signals:
    void sizeChange(int size);
    void levelChange(double level);
};
