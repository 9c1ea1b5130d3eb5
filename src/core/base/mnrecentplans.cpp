/*
 * Keeps the list free of duplicates by comparing what entries resolve to, not their text.
 * addRecentPlanPath resolves each stored entry through recentPlanFilePath, so a relative and an
 * absolute entry for one file count as the same.
 */
#include "mnrecentplans.h"

#include "mnfiles.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

QString recentPlanFilePath(const QString &entry)
{
    if (entry.isEmpty())
        return QString();
    // Relative entries were made relative to the program's folder, so they
    // are resolved against it rather than against the current folder.
    const QString path = QDir::isRelativePath(QDir::fromNativeSeparators(entry))
            ? absolutePathFromAppFolder(entry)
            : entry;
    return QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

bool addRecentPlanPath(QStringList &plans, const QString &path, bool portable)
{
    if (QFileInfo(path).suffix().toLower() == QLatin1String("mnb"))
        return false;
    // A relative path given here is resolved against the current folder, unlike a stored entry.
    const QString absolute =
            QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    plans.erase(std::remove_if(plans.begin(), plans.end(),
                               [&absolute](const QString &entry) {
                                   return recentPlanFilePath(entry) == absolute;
                               }),
                plans.end());
    // Stops at one below the limit, leaving room for the entry put in front.
    while (plans.size() >= kMaxRecentPlans)
        plans.removeLast();
    plans.prepend(portable ? relativePathToAppFolder(absolute) : absolute);
    return true;
}
