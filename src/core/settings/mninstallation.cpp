#include "mninstallation.h"

#include "mnusersettings.h"

#include <QDateTime>
#include <QUuid>

QString machineUniqueId()
{
    // A random id of this installation rather than the machine's own, so a
    // shared plan does not identify the computer it was saved on.
    MNUserSettings *settings = userSettings();
    if (!settings)
        return QString();
    QString id = settings->installationId();
    if (id.isEmpty()) {
        id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        settings->setInstallationId(id);
    }
    return id;
}

QString timeStamp()
{
    MNUserSettings *settings = userSettings();
    QString stamp = QDateTime::currentDateTime().toString(
            MNUserSettings::dateFormat() + QLatin1Char(' ') + MNUserSettings::timeFormat());
    const QString user = settings ? settings->userName().trimmed() : QString();
    if (!user.isEmpty())
        stamp += QStringLiteral(" %1").arg(user);
    return stamp;
}
