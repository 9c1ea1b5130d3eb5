/*
 * Names a plan's backups, finds them again and tells whether one still holds the same plan. Naming
 * and finding share the base name and the suffix, so a change to the form of the name has to be
 * made in both. The comparison reads the two files side by side as XML tokens, leaving out layout,
 * comments and the elements that record the view or the saver. Each file is first checked against
 * the attribute limits in a pass of its own, before an XML reader sees it.
 */
#include "mnbackups.h"

#include "mnfiles.h"
#include "mnplanprescan.h"
#include "mnusersettings.h"
#include "mnviewsettings.h"
#include "mnxmldocument.h"
#include "mnxmlscan.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

// Without the dot, which each use adds itself.
const QString kSuffix = QStringLiteral("mnb");

QString backupBaseName(const QString &planPath)
{
    if (planPath.isEmpty())
        return QStringLiteral("unsaved");
    const QString base = QFileInfo(planPath).completeBaseName();
    // A file named just ".mn" has nothing before its last dot and is treated like a plan without a
    // path.
    return base.isEmpty() ? QStringLiteral("unsaved") : base;
}

// The stamp sorts as the time does, and a collision number as its order.
struct BackupName
{
    QString path;
    QString stamp;
    // 1 stands for a name without a collision number, as written numbers start at 2.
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
    // The name is chosen but no file is made, so a second call within the same second gives the
    // same name until the first backup exists.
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
    // The base is escaped because its dots would otherwise match any character. A stamp must
    // follow it directly, so a search for "Smith" passes over the backups of "Smith_2".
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
    // Stamps can be compared as text because their fields run from year to second at fixed widths.
    // Numbers are compared as integers: as text, "_9" would count as newer than "_10".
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

namespace {

// The root's children that are not the plan: taken from the view-state
// writer itself, so a new view setting is never mistaken for content.
const QSet<QString> &planNonContentElements()
{
    static const QSet<QString> names = [] {
        MNXMLDocument xml(QStringLiteral("korvel"));
        QDomElement root = xml.createElement(QStringLiteral("root"));
        xml.appendChild(root);
        // Only the tag names are used, so default settings will do as long as writeViewSettings
        // writes its elements for them too.
        writeViewSettings(xml, root, MNViewSettings());
        QSet<QString> set { QStringLiteral("last_saved_by") };
        for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            set.insert(e.tagName());
        return set;
    }();
    return names;
}

// The next token that counts, skipping layout and the root's non-content
// children; depth is the reader's element depth.
QXmlStreamReader::TokenType nextContentToken(QXmlStreamReader &reader, int &depth)
{
    for (;;) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        switch (token) {
        case QXmlStreamReader::StartElement:
            // Depth 1 is directly inside the root; an element of the same name further down counts
            // as content. Skipping reads past the matching end tag, so depth must not change here.
            if (depth == 1 && planNonContentElements().contains(reader.name().toString())) {
                reader.skipCurrentElement();
                continue;
            }
            ++depth;
            return token;
        case QXmlStreamReader::EndElement:
            --depth;
            return token;
        case QXmlStreamReader::Characters:
            // Indentation and line breaks between elements may differ without the plan differing.
            if (reader.isWhitespace())
                continue;
            return token;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
            continue;
        // Start and end of the document, and the invalid token after an error, go back to the
        // caller, which is what ends its loop.
        default:
            return token;
        }
    }
}

} // namespace

bool samePlanContent(const QString &planPath, const QString &backupPath)
{
    QFile plan(planPath);
    QFile backup(backupPath);
    // Sizes are checked before anything is read.
    if (!QFileInfo(planPath).isFile() || !QFileInfo(backupPath).isFile()
        || plan.size() > MNPlanPrescan::MaxFileBytes || backup.size() > MNPlanPrescan::MaxFileBytes
        || !plan.open(QIODevice::ReadOnly) || !backup.open(QIODevice::ReadOnly))
        return false;
    // The parser would compare an element's attributes pairwise: counted
    // before it sees them.
    const auto withinLimits = [](QFile &file) {
        const MNXmlLimits limits;
        MNXmlAttributeCount count(limits.maxElementAttributes, limits.maxAttributes);
        while (!file.atEnd()) {
            const QByteArray piece = file.read(1 << 20);
            if (piece.isEmpty() || !count.feed(piece))
                return false;
        }
        return count.finish() && file.seek(0);
    };
    if (!withinLimits(plan) || !withinLimits(backup))
        return false;
    QXmlStreamReader a(&plan);
    QXmlStreamReader b(&backup);
    int depthA = 0;
    int depthB = 0;
    for (;;) {
        // Both readers move on by one content token a round, so skipped elements may stand in
        // different places or in one file only.
        const QXmlStreamReader::TokenType tokenA = nextContentToken(a, depthA);
        const QXmlStreamReader::TokenType tokenB = nextContentToken(b, depthB);
        // Errors are tested first, since two broken files could otherwise agree on an invalid
        // token.
        if (a.hasError() || b.hasError() || tokenA != tokenB || depthA != depthB)
            return false;
        // Plan files are a few levels deep; anything deeper is not one.
        if (depthA > 64)
            return false;
        switch (tokenA) {
        case QXmlStreamReader::StartElement:
            // Attributes are compared as lists: the same ones in another order count as a
            // difference.
            if (a.name() != b.name() || !(a.attributes() == b.attributes()))
                return false;
            break;
        case QXmlStreamReader::EndElement:
            if (a.name() != b.name())
                return false;
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            if (a.text() != b.text())
                return false;
            break;
        // The tokens are equal here, so both files have ended together.
        case QXmlStreamReader::EndDocument:
            return true;
        // The start of the document lands here; its XML version and encoding are not compared.
        default:
            break;
        }
    }
}
