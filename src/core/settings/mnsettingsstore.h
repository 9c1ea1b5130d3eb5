// Where the settings live (the native store or a portable ini file), moving
// them between the two without losing any, and preference files (.mnp) that
// carry the preferences to another computer.
#pragma once

#include <QString>

#include <functional>

class MNUserSettings;
class QSettings;

// Copies every key of source into destination and writes destination out;
// true only when the store reports no error and holds every key afterwards.
bool copySettingsVerified(QSettings &source, QSettings &destination);

// A store opened on the ini file at iniPath holding a verified copy of
// current; null (with the path that could not be written) when the file
// cannot be written.
MNUserSettings *copySettingsToIni(MNUserSettings &current, const QString &iniPath,
                                  QString *failedPath = nullptr);
// A native store holding a verified copy of current; null (with the store's
// file) when the copy failed.
MNUserSettings *copySettingsToNativeStore(MNUserSettings &current, QString *failedPath = nullptr);
// Once nothing works on it any more (a store writes its version when it
// closes), the ini file is kept as "<iniPath>.bak", replacing an older one,
// rather than deleted. False when it could not be renamed.
bool retireIniFile(const QString &iniPath);
// The native store's file with the home folder written as "~".
QString nativeStoreLocation();

// The owner of the process's store (the application object) moves it on
// request; without a handler nothing moves and the request fails.
using MNSettingsLocationHandler = std::function<bool(bool portable, QString *failedPath)>;
void setSettingsLocationHandler(MNSettingsLocationHandler handler);
bool switchSettingsLocation(bool portable, QString *failedPath);

// Writes a preference file: fill writes the preferences into a fresh store,
// which gets "MNX_Prefs/version" and replaces the file at path in one step.
// False with the reason when anything could not be written, or when the
// import would refuse what was written (refused then set); the file is then
// as it was.
bool writePreferenceFile(const QString &path, const std::function<void(MNUserSettings &)> &fill,
                         QString *error = nullptr, bool *refused = nullptr);
