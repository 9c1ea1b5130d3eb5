#include "mntestsupport.h"

#include "mnusersettings.h"

#include <QDir>

MNTestSettings::MNTestSettings()
{
    m_previous = userSettings();
    m_store = new MNUserSettings(iniPath());
    setUserSettings(m_store);
}

MNTestSettings::~MNTestSettings()
{
    setUserSettings(m_previous);
    delete m_store;
}

QString MNTestSettings::iniPath() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("mensaro.ini"));
}

QString testDataPath(const QString &name)
{
    return QDir(QString::fromLocal8Bit(qgetenv("MENSARO_TEST_DATA"))).filePath(name);
}
