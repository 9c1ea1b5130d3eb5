#include "mnthemes.h"

#include "mnappinfo.h"
#include "mndocument.h"
#include "mnfiles.h"
#include "mnplanreaderprivate.h"
#include "mntextfileencoding.h"
#include "mntexthelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSize>
#include <QStringDecoder>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

const QChar themesSeparator = QLatin1Char('^');

QStringList themesFields(const QString &line)
{
    return line.trimmed().split(themesSeparator, Qt::SkipEmptyParts);
}

// The first non-empty fields of the trimmed line, at most maxFields.
QList<QStringView> themesFieldViews(QStringView line, qsizetype maxFields)
{
    return leadingFields(line.trimmed(), themesSeparator, maxFields);
}

QString themesTr(const char *text)
{
    return QCoreApplication::translate("MNThemeLibrary", text);
}

// Why a fill text that names a texture gave none: its picture's size when
// the header tells it, else that it is no picture that can be read.
QString themesTextureProblem(const QString &fillText)
{
    const QStringList fields = MNDocument::fillTextFields(fillText);
    const QStringList parts = fields.size() > 9
            ? fields.at(7).split(QLatin1Char('/'), Qt::KeepEmptyParts)
            : QStringList();
    const QSize size = parts.size() >= 3
            ? decodedPictureSize(bytesFromHex(parts.at(1)), parts.at(0))
            : QSize();
    if (size.isValid())
        return themesTr("its picture of %L1 x %L2 pixels is too large to be shown")
                .arg(size.width())
                .arg(size.height());
    return themesTr("its picture cannot be read");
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

bool MNThemes::parseThemeLine(const QString &line, MNTheme &theme, QStringList *problems)
{
    const QStringList fields = themesFields(line);
    const int count = fields.size();
    MNDocument fills;
    const auto fill = [&](int index, const char *which) {
        const QString &text = fields.at(index);
        const MNGradient gradient = fills.gradientFromText(text, false);
        // A texture fill that gave no texture is said, not left out in silence.
        if (problems && gradient.kind() != MNGradient::Texture
            && MNDocument::fillTextFields(text).size() > 9)
            *problems << themesTr("The texture of the %1 cannot be shown: %2.")
                                 .arg(themesTr(which), themesTextureProblem(text));
        return gradient;
    };
    if (count >= 1)
        theme.name = fields.at(0);
    if (count >= 2)
        theme.tablesFill = fill(1, QT_TRANSLATE_NOOP("MNThemeLibrary", "tables' fill"));
    if (count >= 3)
        theme.tablesEdgeColour = colourFromText(fields.at(2));
    if (count >= 4)
        theme.seatsFill = fill(3, QT_TRANSLATE_NOOP("MNThemeLibrary", "seats' fill"));
    if (count >= 5)
        theme.seatsEdgeColour = colourFromText(fields.at(4));
    if (count >= 6)
        theme.insideFill = fill(5, QT_TRANSLATE_NOOP("MNThemeLibrary", "inside fill"));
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
    const QList<QStringView> fields = themesFieldViews(line, 1);
    return fields.isEmpty() ? QString() : fields.first().toString();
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

bool MNThemeLibrary::readLines(const QString &path, QStringList &lines, QString *problem)
{
    if (!QFileInfo::exists(path))
        return false;
    QByteArray bytes;
    if (!readRegularFile(path, &bytes, problem))
        return false;
    // In the encoding the file shows, else UTF-8 (or Windows-1252 for bytes
    // that are not UTF-8); the mark is skipped.
    MNDecodedTextFile decoded = decodeTextFile(bytes);
    bytes.clear();
    // A line that cannot be decoded is not read as some other text.
    if (!decoded.problem.isEmpty()) {
        if (problem)
            *problem = QCoreApplication::translate("MNThemeLibrary", "Unable to read '%1'. %2")
                               .arg(QDir::toNativeSeparators(path), decoded.problem);
        return false;
    }
    QString text = std::move(decoded.text);
    const bool endsWithLine = text.endsWith(QLatin1Char('\n'));
    lines = text.split(QLatin1Char('\n'));
    text.clear();
    if (endsWithLine || (lines.size() == 1 && lines.constFirst().isEmpty()))
        lines.removeLast();
    for (QString &line : lines)
        line = std::move(line).trimmed();
    return true;
}

bool MNThemeLibrary::writeLines(const QStringList &lines, QString *error, QString *tooLarge) const
{
    QString text;
    for (const QString &line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    // Written again in the encoding it was read in.
    const QByteArray data = encodeTextFileLossless(text, textFileEncodingAt(m_userFile));
    text.clear();
    // Never a file larger than the themes are read from: it stays as it was.
    if (data.size() > MaxReadFileBytes) {
        const QString refusal = QCoreApplication::translate("MNThemeLibrary",
                                                 "The themes would take more than %L1 MB, more "
                                                 "than the file is read to. The file is left as "
                                                 "it was.")
                                        .arg(MaxReadFileBytes >> 20);
        if (error)
            *error = refusal;
        if (tooLarge)
            *tooLarge = refusal;
        return false;
    }
    QDir().mkpath(QFileInfo(m_userFile).absolutePath());
    return writeFileAtomically(m_userFile, data, error);
}

QStringList MNThemeLibrary::populate(QDateTime &lastMerge, QString *warning,
                                     QString *unlisted) const
{
    const QFileInfo update(m_updateFile);
    if (update.exists() && !QFileInfo::exists(m_userFile)) {
        if (copyFileTo(m_updateFile, m_userFile, true))
            lastMerge = QDateTime::currentDateTime();
    }

    // A line is listed when it is a theme of a name a list can show; its
    // name is taken once.
    const auto listable = [](const QString &line, QString &name) {
        if (line.isEmpty() || line.size() > MaxLineLength)
            return false;
        const QList<QStringView> fields = themesFieldViews(line, 11);
        if (fields.isEmpty() || fields.first().size() > MaxNameLength)
            return false;
        name = fields.first().toString();
        return fields.size() >= 11;
    };
    QStringList listed;
    QStringList names;
    QSet<QString> known;
    QStringList userLines;
    QString problem;
    bool userRead = readLines(m_userFile, userLines, &problem);
    if (!userRead) {
        if (warning)
            *warning = QStringLiteral("Unable to read themes from '%1'").arg(m_userFile);
        if (unlisted && !problem.isEmpty())
            *unlisted = problem;
    } else {
        int tooLong = 0;
        for (const QString &line : std::as_const(userLines)) {
            QString name;
            if (listable(line, name)) {
                listed.append(line);
                names.append(name);
                known.insert(name.toLower());
            } else if (line.size() > MaxLineLength
                       || themesFieldViews(line, 1).value(0).size() > MaxNameLength) {
                ++tooLong;
            }
        }
        if (unlisted && tooLong > 0)
            *unlisted = QCoreApplication::translate(
                                "MNThemeLibrary",
                                "%n theme(s) of '%1' are not listed: a theme's line is at most "
                                "%L2 characters and its name at most %L3. They stay in the file.",
                                nullptr, tooLong)
                                .arg(QDir::toNativeSeparators(m_userFile))
                                .arg(MaxLineLength)
                                .arg(MaxNameLength);
    }

    // The user's file is merged into only when it was read whole.
    if (userRead && update.exists() && update.lastModified() > lastMerge) {
        QStringList updateLines;
        if (readLines(m_updateFile, updateLines)) {
            QStringList added;
            for (const QString &line : std::as_const(updateLines)) {
                QString name;
                if (line.isEmpty() || line.size() > MaxLineLength)
                    continue;
                name = MNThemes::themeLineName(line);
                if (!known.contains(name.toLower())) {
                    known.insert(name.toLower());
                    listed.append(line);
                    names.append(name);
                    added.append(line);
                }
            }
            if (!added.isEmpty()) {
                // The user's file as it is, with the new themes after it.
                QString error;
                if (!writeLines(userLines + added, &error)) {
                    listed.resize(listed.size() - added.size());
                    names.resize(names.size() - added.size());
                    if (warning)
                        *warning = QStringLiteral("Unable to write themes to '%1'").arg(m_userFile);
                }
            }
        }
        lastMerge = QDateTime::currentDateTime();
    }

    std::vector<qsizetype> order(size_t(listed.size()));
    for (qsizetype i = 0; i < listed.size(); ++i)
        order[size_t(i)] = i;
    std::stable_sort(order.begin(), order.end(), [&names](qsizetype a, qsizetype b) {
        return names.at(a).compare(names.at(b), Qt::CaseInsensitive) < 0;
    });
    QStringList sorted;
    sorted.reserve(listed.size());
    for (const qsizetype i : order)
        sorted.append(listed.at(i));
    return sorted;
}

bool MNThemeLibrary::findTheme(const QString &name, MNTheme &theme, QString *error,
                               QString *problem) const
{
    QStringList lines;
    if (!readLines(m_userFile, lines)) {
        if (error)
            *error = QStringLiteral("Unable to read theme from '%1'").arg(m_userFile);
        return false;
    }
    bool found = false;
    QStringList problems;
    for (const QString &line : std::as_const(lines)) {
        if (!line.isEmpty() && sameName(MNThemes::themeLineName(line), name)) {
            // What a later line of the name gives replaces the earlier one's.
            problems.clear();
            MNThemes::parseThemeLine(line, theme, &problems);
            found = true;
        }
    }
    if (problem)
        *problem = problems.join(QLatin1Char('\n'));
    return found;
}

bool MNThemeLibrary::saveTheme(const MNTheme &theme, QString *error) const
{
    QStringList lines;
    QString problem;
    // A file that cannot be read whole is never replaced by less.
    if (!readLines(m_userFile, lines, &problem) && QFileInfo::exists(m_userFile)) {
        if (error)
            *error = QStringLiteral("Unable to write theme to '%1'").arg(m_userFile)
                    + (problem.isEmpty() ? QString() : QLatin1Char('\n') + problem);
        return false;
    }
    const QString name = MNThemes::cleanThemeName(theme.name);
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [&name](const QString &line) {
                                   return !line.isEmpty()
                                           && sameName(MNThemes::themeLineName(line), name);
                               }),
                lines.end());
    MNTheme named = theme;
    named.name = name;
    const QString line = MNThemes::themeLine(named);
    // Never a theme the list would leave out.
    QString refusal;
    if (name.size() > MaxNameLength)
        refusal = QCoreApplication::translate("MNThemeLibrary",
                                              "A theme's name is at most %L1 characters.")
                          .arg(MaxNameLength);
    else if (line.size() > MaxLineLength)
        refusal = QCoreApplication::translate("MNThemeLibrary",
                                              "A theme's line is at most %L1 characters: its "
                                              "textures are too large.")
                          .arg(MaxLineLength);
    if (!refusal.isEmpty()) {
        if (error)
            *error = QStringLiteral("Unable to write theme to '%1'").arg(m_userFile)
                    + QLatin1Char('\n') + refusal;
        return false;
    }
    lines.append(line);
    QString why;
    if (!writeLines(lines, nullptr, &why)) {
        if (error)
            *error = QStringLiteral("Unable to write theme to '%1'").arg(m_userFile)
                    + (why.isEmpty() ? QString() : QLatin1Char('\n') + why);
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
