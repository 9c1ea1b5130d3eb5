#include "mnthemes.h"

#include "mnappinfo.h"
#include "mndocument.h"
#include "mnfiles.h"
#include "mnplanreaderprivate.h"
#include "mntexthelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

const QChar themesSeparator = QLatin1Char('^');

QStringList themesFields(const QString &line)
{
    return line.trimmed().split(themesSeparator, Qt::SkipEmptyParts);
}

QString themesField(QString text)
{
    return text.remove(themesSeparator);
}

// A font of a theme line, held to the sizes a plan file may give its fonts.
QFont themeFont(const QString &text)
{
    QFont font;
    font.fromString(text);
    return MNPlanReaderPrivate::boundedFont(font);
}

} // namespace

QString MNThemes::themeLine(const MNTheme &theme)
{
    // Fill texts hold texture pictures themselves, never a plan's indexes.
    MNDocument fills;
    const QStringList fields = {
        themesField(theme.name),
        themesField(fills.gradientToText(theme.tablesFill, false)),
        themesField(colourToText(theme.tablesEdgeColour)),
        themesField(fills.gradientToText(theme.seatsFill, false)),
        themesField(colourToText(theme.seatsEdgeColour)),
        themesField(fills.gradientToText(theme.insideFill, false)),
        themesField(colourToText(theme.outsideColour)),
        themesField(colourToText(theme.seatsTextColour)),
        themesField(colourToText(theme.tableTextColour)),
        themesField(theme.tableFont.toString()),
        themesField(colourToText(theme.selectedColour)),
        themesField(theme.seatFont.toString()),
    };
    return fields.join(themesSeparator);
}

bool MNThemes::parseThemeLine(const QString &line, MNTheme &theme)
{
    const QStringList fields = themesFields(line);
    const int count = fields.size();
    MNDocument fills;
    if (count >= 1)
        theme.name = fields.at(0);
    if (count >= 2)
        theme.tablesFill = fills.gradientFromText(fields.at(1), false);
    if (count >= 3)
        theme.tablesEdgeColour = colourFromText(fields.at(2));
    if (count >= 4)
        theme.seatsFill = fills.gradientFromText(fields.at(3), false);
    if (count >= 5)
        theme.seatsEdgeColour = colourFromText(fields.at(4));
    if (count >= 6)
        theme.insideFill = fills.gradientFromText(fields.at(5), false);
    if (count >= 7)
        theme.outsideColour = colourFromText(fields.at(6));
    if (count >= 8)
        theme.seatsTextColour = colourFromText(fields.at(7));
    if (count >= 9)
        theme.tableTextColour = colourFromText(fields.at(8));
    if (count >= 10)
        theme.tableFont = themeFont(fields.at(9));
    if (count >= 11)
        theme.selectedColour = colourFromText(fields.at(10));
    if (count >= 12)
        theme.seatFont = themeFont(fields.at(11));
    else if (count >= 10)
        theme.seatFont = theme.tableFont;
    return count >= 11;
}

QString MNThemes::themeLineName(const QString &line)
{
    const QStringList fields = themesFields(line);
    return fields.isEmpty() ? QString() : fields.first();
}

QString MNThemes::cleanThemeName(const QString &typed)
{
    return themesField(typed.trimmed());
}

MNThemeLibrary::MNThemeLibrary(const QString &userFile, const QString &updateFile)
    : m_userFile(userFile), m_updateFile(updateFile)
{
}

MNThemeLibrary MNThemeLibrary::standard()
{
    return MNThemeLibrary(QDir(getUserDataFolder()).filePath(QStringLiteral("themes_v2.txt")),
                          QDir(getApplicationFolder()).filePath(QStringLiteral("themes_update_v2.txt")));
}

bool MNThemeLibrary::sameName(const QString &a, const QString &b)
{
    return a.toLower() == b.toLower();
}

bool MNThemeLibrary::readLines(const QString &path, QStringList &lines) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    while (!in.atEnd())
        lines.append(in.readLine().trimmed());
    return true;
}

bool MNThemeLibrary::writeLines(const QStringList &lines, QString *error) const
{
    QByteArray data;
    for (const QString &line : lines) {
        data += line.toUtf8();
        data += "\r\n";
    }
    QDir().mkpath(QFileInfo(m_userFile).absolutePath());
    return writeFileAtomically(m_userFile, data, error);
}

QStringList MNThemeLibrary::populate(QDateTime &lastMerge, QString *warning) const
{
    const QFileInfo update(m_updateFile);
    if (update.exists() && !QFileInfo::exists(m_userFile)) {
        if (copyFileTo(m_updateFile, m_userFile, true))
            lastMerge = QDateTime::currentDateTime();
    }

    QStringList listed;
    QStringList userLines;
    if (!readLines(m_userFile, userLines)) {
        if (warning)
            *warning = QStringLiteral("Unable to read themes from '%1'").arg(m_userFile);
    } else {
        for (const QString &line : qAsConst(userLines)) {
            if (!line.isEmpty() && themesFields(line).size() >= 11)
                listed.append(line);
        }
    }

    if (update.exists() && update.lastModified() > lastMerge) {
        QStringList updateLines;
        if (readLines(m_updateFile, updateLines)) {
            QStringList added;
            for (const QString &line : qAsConst(updateLines)) {
                if (line.isEmpty())
                    continue;
                const QString name = MNThemes::themeLineName(line);
                const bool known = std::any_of(listed.cbegin(), listed.cend(),
                                               [&name](const QString &l) {
                                                   return sameName(MNThemes::themeLineName(l), name);
                                               });
                if (!known) {
                    listed.append(line);
                    added.append(line);
                }
            }
            if (!added.isEmpty()) {
                // The user's file as it is, with the new themes after it.
                QString error;
                if (!writeLines(userLines + added, &error)) {
                    for (const QString &line : qAsConst(added))
                        listed.removeOne(line);
                    if (warning)
                        *warning = QStringLiteral("Unable to write themes to '%1'").arg(m_userFile);
                }
            }
        }
        lastMerge = QDateTime::currentDateTime();
    }

    // Each line's name taken once, not on every comparison.
    std::vector<std::pair<QString, qsizetype>> keys;
    keys.reserve(size_t(listed.size()));
    for (qsizetype i = 0; i < listed.size(); ++i)
        keys.emplace_back(MNThemes::themeLineName(listed.at(i)), i);
    std::stable_sort(keys.begin(), keys.end(), [](const auto &a, const auto &b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    QStringList sorted;
    sorted.reserve(listed.size());
    for (const auto &key : keys)
        sorted.append(listed.at(key.second));
    return sorted;
}

bool MNThemeLibrary::findTheme(const QString &name, MNTheme &theme, QString *error) const
{
    QStringList lines;
    if (!readLines(m_userFile, lines)) {
        if (error)
            *error = QStringLiteral("Unable to read theme from '%1'").arg(m_userFile);
        return false;
    }
    bool found = false;
    for (const QString &line : qAsConst(lines)) {
        if (!line.isEmpty() && sameName(MNThemes::themeLineName(line), name)) {
            MNThemes::parseThemeLine(line, theme);
            found = true;
        }
    }
    return found;
}

bool MNThemeLibrary::saveTheme(const MNTheme &theme, QString *error) const
{
    QStringList lines;
    readLines(m_userFile, lines);
    const QString name = MNThemes::cleanThemeName(theme.name);
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [&name](const QString &line) {
                                   return !line.isEmpty()
                                           && sameName(MNThemes::themeLineName(line), name);
                               }),
                lines.end());
    MNTheme named = theme;
    named.name = name;
    lines.append(MNThemes::themeLine(named));
    if (!writeLines(lines, nullptr)) {
        if (error)
            *error = QStringLiteral("Unable to write theme to '%1'").arg(m_userFile);
        return false;
    }
    return true;
}

bool MNThemeLibrary::removeTheme(const QString &name, QString *error) const
{
    QStringList lines;
    if (!readLines(m_userFile, lines))
        return true;
    const int before = lines.size();
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [&name](const QString &line) {
                                   return !line.isEmpty()
                                           && sameName(MNThemes::themeLineName(line), name);
                               }),
                lines.end());
    if (lines.size() == before)
        return true;
    if (!writeLines(lines, nullptr)) {
        if (error)
            *error = QStringLiteral("Unable to write themes to '%1'").arg(m_userFile);
        return false;
    }
    return true;
}
