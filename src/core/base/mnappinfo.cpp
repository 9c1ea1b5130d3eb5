/*
 * Supplies the program's name and version texts and locates the folders it works with, creating
 * some of them on the way. Folder look-ups step back to a broader folder instead of reporting
 * failure: from a sub-folder to the product folder, from there to the documents folder and finally
 * to the home folder. Nothing is remembered between calls, so each look-up checks the disk again.
 */
#include "mnappinfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString kProductFolder = QStringLiteral("Mensaro");

// cleanPath drops a trailing separator except on a root folder, which is why the end is tested
// before one is added. An empty path stays empty rather than turning into the root.
QString withTrailingSeparator(const QString &path)
{
    QString p = QDir::toNativeSeparators(QDir::cleanPath(path));
    if (!p.isEmpty() && !p.endsWith(QDir::separator()))
        p += QDir::separator();
    return p;
}

bool isExistingDir(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// The sub-folder of the product folder, or the fallbacks when it does not exist.
QString documentsSubFolder(const QString &name)
{
    // This call may create the product folder, but the sub-folder itself is only looked for, never
    // made.
    const QString docs = getDocumentsFolder();
    const QString sub = QDir(docs).filePath(name);
    if (isExistingDir(sub))
        return withTrailingSeparator(sub);
    if (isExistingDir(docs))
        return docs;
    return getApplicationFolder();
}

} // namespace

QString productName(const QObject *)
{
    return QStringLiteral("Mensaro");
}

QString versionString()
{
    return QStringLiteral("%1.%2.%3")
            .arg(MENSARO_VERSION_MAJOR)
            .arg(MENSARO_VERSION_MINOR)
            .arg(MENSARO_VERSION_PATCH);
}

// The stamp is the moment this unit was compiled, so a build that does not recompile it keeps the
// earlier time.
QString buildDateTime()
{
    // "Mmm dd yyyy hh:mm:ss"; the compiler pads a one-digit day with a blank.
    return QStringLiteral(__DATE__ " " __TIME__).simplified();
}

QDir programDir()
{
    return QDir(QCoreApplication::applicationDirPath());
}

QString getApplicationFolder()
{
    return withTrailingSeparator(QCoreApplication::applicationDirPath());
}

QString getDocumentsFolder()
{
    // The user's own Documents folder, made when it is missing (a fresh
    // account often has none): a shared system folder is no place for plans
    // and is not writable by the user anyway.
    QString base = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (base.isEmpty())
        base = QDir(QDir::homePath()).filePath(QStringLiteral("Documents"));
    if (!isExistingDir(base))
        QDir().mkpath(base);
    // Tested again because mkpath can fail; the home folder then takes its place.
    if (!isExistingDir(base))
        base = QDir::homePath();

    QDir dir(base);
    if (dir.exists(kProductFolder) || dir.mkpath(kProductFolder))
        return withTrailingSeparator(dir.filePath(kProductFolder));
    // Without a product folder, files go directly into the base folder.
    return withTrailingSeparator(base);
}

QString getBackupsFolder()
{
    const QString docs = getDocumentsFolder();
    QDir dir(docs);
    const QString name = QStringLiteral("backups");
    // exists() is also true for a plain file of that name, hence the additional isDir test. If the
    // folder cannot be had, backups go beside the plans.
    if ((dir.exists(name) || dir.mkpath(name)) && QFileInfo(dir.filePath(name)).isDir())
        return withTrailingSeparator(dir.filePath(name));
    return docs;
}

QString getClipartFolder()
{
    return documentsSubFolder(QStringLiteral("clipart"));
}

QString getTexturesFolder()
{
    return documentsSubFolder(QStringLiteral("textures"));
}

QString getUserDataFolder()
{
    // The generic data location carries no application name, so the product folder is added by
    // hand. When that fails, the result is the home folder itself.
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (isExistingDir(base) || (!base.isEmpty() && QDir().mkpath(base))) {
        QDir dir(base);
        if (dir.exists(kProductFolder) || dir.mkpath(kProductFolder))
            return withTrailingSeparator(dir.filePath(kProductFolder));
    }
    return withTrailingSeparator(QDir::homePath());
}

QString iniFilePath()
{
    return QDir::toNativeSeparators(QDir(QCoreApplication::applicationDirPath())
                                            .absoluteFilePath(QStringLiteral("mensaro.ini")));
}

QString supportEmailAddress()
{
    return QStringLiteral("support@veltardigital.com");
}

int installSamplePlans(const QString &from, const QString &to)
{
    const QDir source(from);
    const QDir target(to);
    // A missing target folder is not created; nothing is copied and the result is 0.
    if (from.isEmpty() || to.isEmpty() || !source.exists() || !target.exists())
        return 0;
    int copied = 0;
    const QStringList names =
            source.entryList({ QStringLiteral("*.mn"), QStringLiteral("*.mns") },
                             QDir::Files | QDir::Readable);
    for (const QString &name : names) {
        const QString path = target.filePath(name);
        // Files that fail to copy are passed over like those already there, so neither adds to the
        // count.
        if (QFileInfo::exists(path) || !QFile::copy(source.filePath(name), path))
            continue;
        // A copy of a read-only file would be read-only too.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        ++copied;
    }
    return copied;
}
