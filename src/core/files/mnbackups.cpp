#include "mnbackups.h"

#include "mnfiles.h"
#include "mnusersettings.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

const QString kSuffix = QStringLiteral("mnb");

QString backupBaseName(const QString &planPath)
{
    if (planPath.isEmpty())
        return QStringLiteral("unsaved");
    const QString base = QFileInfo(planPath).completeBaseName();
    return base.isEmpty() ? QStringLiteral("unsaved") : base;
}

// The stamp sorts as the time does, and a collision number as its order.
struct BackupName
{
    QString path;
    QString stamp;
    int number = 1;
};

} // namespace

QString backupFolder()
{
    QString folder = userSettings() ? userSettings()->backupDir().trimmed() : QString();
    folder = QDir::toNativeSeparators(folder);
    appendDirSeparator(folder);
    return folder;
}

QString backupFileName(const QString &planPath, const QString &folder, const QDateTime &when)
{
    QString dir = QDir::toNativeSeparators(folder.trimmed());
    appendDirSeparator(dir);
    QString stamp = when.toString(Qt::ISODate);
    // No zone designator: the local time as the user reads it.
    stamp = stamp.left(19).replace(QLatin1Char(':'), QLatin1Char('-'));
    const QString stem = dir + backupBaseName(planPath) + QLatin1Char('_') + stamp;

    QString name = stem + QLatin1Char('.') + kSuffix;
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = stem + QLatin1Char('_') + QString::number(n) + QLatin1Char('.') + kSuffix;
    return name;
}

QString backupFileName(const QString &planPath)
{
    return backupFileName(planPath, backupFolder(), QDateTime::currentDateTime());
}

QStringList findBackupsOfPlan(const QString &planPath, const QString &folder)
{
    const QRegularExpression pattern(
            QLatin1Char('^') + QRegularExpression::escape(backupBaseName(planPath))
            + QStringLiteral("_(\\d{4}-\\d{2}-\\d{2}T\\d{2}-\\d{2}-\\d{2})(?:_(\\d+))?\\.")
            + kSuffix + QLatin1Char('$'));

    QList<BackupName> found;
    const QDir dir(folder);
    const QStringList names =
            dir.entryList({ QStringLiteral("*.") + kSuffix }, QDir::Files, QDir::NoSort);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (!match.hasMatch())
            continue;
        BackupName backup;
        backup.path = QDir::toNativeSeparators(dir.filePath(name));
        backup.stamp = match.captured(1);
        if (match.hasCaptured(2))
            backup.number = match.captured(2).toInt();
        found.append(backup);
    }
    std::sort(found.begin(), found.end(), [](const BackupName &a, const BackupName &b) {
        if (a.stamp != b.stamp)
            return a.stamp > b.stamp;
        return a.number > b.number;
    });

    QStringList paths;
    for (const BackupName &backup : std::as_const(found))
        paths.append(backup.path);
    return paths;
}
