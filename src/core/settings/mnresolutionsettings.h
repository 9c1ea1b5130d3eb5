// The interface-scaling policy, kept in a store of its own because Qt needs it
// before the application object exists.
#pragma once

#include <QSettings>

class MNResolutionSettings : public QSettings
{
public:
    MNResolutionSettings();
    ~MNResolutionSettings() override;

    // A Qt::HighDpiScaleFactorRoundingPolicy value; 5 (pass-through) by default.
    int highDpiScaleFactorRounding() const;
    void setHighDpiScaleFactorRounding(int policy);
};
