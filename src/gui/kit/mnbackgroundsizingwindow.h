// Scaling the floor plan's background picture as the view sees it: the tool
// window that stays open while the user clicks two points, and the values of
// the dialog that takes the feature's real length. The layout dialogs make
// both; the view asks the shell for them.
#pragma once

#include "mntoolwidget.h"

class MNBackgroundSizingWindow : public MNToolWidget
{
    Q_OBJECT
public:
    using MNToolWidget::MNToolWidget;

    // 0 free, 1 horizontal, 2 vertical.
    virtual int direction() const = 0;
};

// What the measurement dialog starts from and, on OK, what the user entered.
struct MNFeatureMeasurement
{
    double distance = 0.0;
    int unit = 0; // 0 metres, 1 feet
    bool autoSizeRoom = true;
};
