/*
 * Makes a backup either by writing the open plan or by copying its saved file, and holds the text
 * rules used around saving. writeBackupFile checks the mode, creates the folder and only then
 * writes or copies. The other functions work on their arguments alone and touch neither the plan
 * nor the disk's contents.
 */
#include "mnbackupwriter.h"

#include "mnfiles.h"
#include "mnplanwriter.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The folder must exist before the save file can be made beside the backup.
bool makeFolderOf(const QString &path, QString *errorText)
{
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder is already there.
    if (QDir().mkpath(folder))
        return true;
    if (errorText)
        *errorText = QStringLiteral("cannot create folder %1").arg(folder);
    return false;
}

QString withoutParentheses(QString text)
{
    text.remove(QLatin1Char('('));
    text.remove(QLatin1Char(')'));
    return text;
}

} // namespace

bool writeBackupFile(MNDocument &doc, const QString &planPath, int mode, const QString &backupPath,
                     const MNViewSettings &viewSettings, const QString &savedBy, QString *errorText)
{
    // Checked first, so that an unknown mode leaves no new folder behind.
    if (mode != BackupWritePlan && mode != BackupCopySavedFile) {
        if (errorText)
            *errorText = QStringLiteral("unknown backup mode %1").arg(mode);
        return false;
    }
    if (backupPath.isEmpty() || !makeFolderOf(backupPath, errorText))
        return false;

    if (mode == BackupWritePlan) {
        return writePlanFile(doc, backupPath, viewSettings, true, savedBy, errorText)
                == PlanWriteOk;
    }
    // A plan never saved has no file to copy, so this mode fails for it.
    if (planPath.isEmpty() || !copyFileTo(planPath, backupPath, true)) {
        if (errorText)
            *errorText = QStringLiteral("cannot copy %1").arg(planPath);
        return false;
    }
    return true;
}

QString proposedSaveName(const QString &planPath, const QString &plansFolder, const QString &suffix)
{
    if (planPath.isEmpty())
        return QStringLiteral("%1%2.%3").arg(plansFolder, QStringLiteral("plan"), suffix);
    const QString current = QFileInfo(planPath).suffix();
    // A path without a suffix is proposed as it stands; the wanted one is not added.
    if (current == suffix || current.isEmpty())
        return planPath;
    QString name = planPath;
    name.replace(
            QRegularExpression(QStringLiteral("\\.%1$").arg(QRegularExpression::escape(current))),
            QStringLiteral(".%1").arg(suffix));
    return name;
}

QString withDefaultSuffix(const QString &name, const QString &suffix)
{
    // Whatever follows the last dot counts as a suffix, so "Plan.v2" is left alone.
    if (name.isEmpty() || !QFileInfo(name).suffix().isEmpty())
        return name;
    return name + QLatin1Char('.') + suffix;
}

QString lastSavedByText(const QString &userName, const QString &buildName, const QString &version,
                        const QString &osName, const QString &arch, const QDate &date)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    // A version with fewer than three parts gets empty ones: "5.2" gives "v5.2." here. Parts after
    // the third are dropped.
    const auto part = [&parts](int i) { return i < parts.size() ? parts.at(i) : QString(); };
    QString text = QStringLiteral("by %1 using %2 %3 v%4.%5.%6 on %7 %8 at %9")
                           .arg(withoutParentheses(userName), QStringLiteral("Mensaro"), buildName,
                                part(0), part(1), part(2), withoutParentheses(osName), arch,
                                date.toString(Qt::ISODate));
    // Done on the finished text, so the inserted values and the date change too: the user "Ann
    // (home)" ends up as "by_Ann_home_using".
    for (const QChar c : { QLatin1Char(' '), QLatin1Char(':'), QLatin1Char('.'), QLatin1Char('-') })
        text.replace(c, QLatin1Char('_'));
    return text;
}

bool isBackupReminderDue(int saveCount)
{
    // The lower bound keeps 0 out, which 500 also divides. After 100 the reminder comes at 500,
    // 1000, 1500 and so on.
    return saveCount == 10 || saveCount == 100 || (saveCount >= 500 && saveCount % 500 == 0);
}
