// The application object: owns the process's settings store and chooses the
// widget style.
#pragma once

#include <QApplication>
#include <QColor>
#include <QDir>

class MNUserSettings;

class MNApplication : public QApplication
{
    Q_OBJECT
public:
    MNApplication(int &argc, char **argv);
    ~MNApplication() override;

    MNUserSettings *userSettings() const { return m_settings; }
    QDir applicationDir() const { return m_applicationDir; }

    void setShowToolTips(bool show) { m_showToolTips = show; }

    // Moves every setting into "mensaro.ini" beside the program; false when
    // that file cannot be written (the current store stays).
    bool useIniSettings();
    // Moves every setting back into the native store and deletes the ini file.
    void useRegistrySettings();

    bool notify(QObject *receiver, QEvent *event) override;
    // An exception that escaped an event handler: the problem report, and
    // the program goes on.
    static void reportEventException(const QString &code, const QString &address);

    // Drops "-platformpluginpath" (any letter case) and the argument after it,
    // so no plug-in is loaded from a folder named on the command line. The
    // freed tail of argv is nulled and argc reduced.
    static void removePlatformPluginPath(int &argc, char **argv);

private:
    void replaceSettings(MNUserSettings *settings);
    void makeInactiveSelectionReadable();

    MNUserSettings *m_settings = nullptr;
    bool m_showToolTips = true;
    QDir m_applicationDir;
};

void copySettings(MNUserSettings *source, MNUserSettings *destination);
