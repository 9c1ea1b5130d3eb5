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

    // Moves every setting into the ini file (normally "mensaro.ini" beside the
    // program); false, with the path, when it cannot be written (the current
    // store stays).
    bool useIniSettings(const QString &iniPath, QString *failedPath = nullptr);
    // Moves every setting back into the native store; the ini file is kept as
    // "<iniPath>.bak" once the copy is known to be complete. False, with the
    // path, when the native store cannot be written (the ini file stays).
    bool useRegistrySettings(const QString &iniPath, QString *failedPath = nullptr);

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

