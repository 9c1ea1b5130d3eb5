#include "mnsettingsstore.h"

#include "mnappinfo.h"
#include "mnfiles.h"
#include "mnusersettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

namespace {

MNSettingsLocationHandler g_settingsLocationHandler;

const QString kPrefsVersionKey = QStringLiteral("MNX_Prefs/version");

} // namespace

bool copySettingsVerified(QSettings &source, QSettings &destination)
{
    if (!destination.isWritable())
        return false;
    // The destination becomes a copy: what it held from an earlier use (a
    // title or term deleted since) must not come back.
    destination.clear();
    const QStringList keys = source.allKeys();
    for (const QString &key : keys)
        destination.setValue(key, source.value(key));
    destination.sync();
    if (destination.status() != QSettings::NoError)
        return false;
    for (const QString &key : keys) {
        if (!destination.contains(key))
            return false;
    }
    return destination.allKeys().size() == keys.size();
}

// The settings object is opened again once the copy is written, so that what
// it keeps in memory (the terms) comes from the copied values.
MNUserSettings *copySettingsToIni(MNUserSettings &current, const QString &iniPath,
                                  QString *failedPath)
{
    {
        MNUserSettings ini(iniPath);
        if (!copySettingsVerified(current, ini)) {
            if (failedPath)
                *failedPath = iniPath;
            return nullptr;
        }
    }
    return new MNUserSettings(iniPath);
}

MNUserSettings *copySettingsToNativeStore(MNUserSettings &current, QString *failedPath)
{
    {
        MNUserSettings native;
        if (!copySettingsVerified(current, native)) {
            if (failedPath)
                *failedPath = native.fileName();
            return nullptr;
        }
    }
    return new MNUserSettings();
}

bool retireIniFile(const QString &iniPath)
{
    if (!QFile::exists(iniPath))
        return true;
    const QString backup = iniPath + QStringLiteral(".bak");
    QFile::remove(backup);
    return QFile::rename(iniPath, backup);
}

QString nativeStoreLocation()
{
    const QSettings native(QSettings::NativeFormat, QSettings::UserScope,
                           QStringLiteral("VeltarDigital"), QStringLiteral("Mensaro"));
    QString path = QDir::cleanPath(native.fileName());
    const QString home = QDir::cleanPath(QDir::homePath());
    if (path.startsWith(home + QLatin1Char('/')))
        path = QStringLiteral("~") + path.mid(home.size());
    return path;
}

void setSettingsLocationHandler(MNSettingsLocationHandler handler)
{
    g_settingsLocationHandler = std::move(handler);
}

bool switchSettingsLocation(bool portable, QString *failedPath)
{
    if (!g_settingsLocationHandler)
        return false;
    return g_settingsLocationHandler(portable, failedPath);
}

bool writePreferenceFile(const QString &path, const std::function<void(MNUserSettings &)> &fill,
                         QString *error, bool *refused)
{
    if (refused)
        *refused = false;
    // Built beside in a scratch folder, so the target is replaced whole or
    // not at all, and a half-written store never replaces a good file.
    QTemporaryDir scratch(QDir(tempFolder()).filePath(QStringLiteral("mensaro_prefs_XXXXXX")));
    if (!scratch.isValid()) {
        if (error)
            *error = scratch.errorString();
        return false;
    }
    const QString scratchPath = scratch.filePath(QStringLiteral("export.mnp"));
    {
        MNUserSettings store(scratchPath);
        store.clear();
        fill(store);
        store.setValue(kPrefsVersionKey, versionString());
        store.sync();
        if (store.status() != QSettings::NoError) {
            if (error)
                *error = QStringLiteral("Disk full?");
            return false;
        }
    }
    QFile built(scratchPath);
    if (!built.open(QIODevice::ReadOnly)) {
        if (error)
            *error = built.errorString();
        return false;
    }
    const QByteArray bytes = built.readAll();
    // Never a file the import would refuse: the one at path stays as it was.
    QString problem = bytes.size() > MaxReadFileBytes
            ? QCoreApplication::translate("MNUserSettings",
                                          "the preferences would take more than %L1 MB.")
                      .arg(MaxReadFileBytes >> 20)
            : preferenceFileProblem(bytes);
    if (!problem.isEmpty()) {
        if (error)
            *error = QCoreApplication::translate("MNUserSettings",
                                                 "The file would not be read again: %1")
                             .arg(problem);
        if (refused)
            *refused = true;
        return false;
    }
    return writeFileAtomically(path, bytes, error);
}
