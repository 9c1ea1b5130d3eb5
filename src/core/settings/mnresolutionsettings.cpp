/*
 * Keeps one integer in a per-user native store opened under fixed names, so it does not depend on
 * those set on QCoreApplication; a key never written reads as 5.
 */
#include "mnresolutionsettings.h"

MNResolutionSettings::MNResolutionSettings()
    : QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("VeltarDigital"),
                QStringLiteral("Mensaro_UIScaling"))
{
}

MNResolutionSettings::~MNResolutionSettings() = default;

int MNResolutionSettings::highDpiScaleFactorRounding() const
{
    return value(QStringLiteral("HighDpiScaleFactorRounding"), 5).toInt();
}

void MNResolutionSettings::setHighDpiScaleFactorRounding(int policy)
{
    setValue(QStringLiteral("HighDpiScaleFactorRounding"), policy);
}
