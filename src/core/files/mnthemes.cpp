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
#include <cstring>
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

// Why a rewrite of the themes is refused: it would pass the size they are
// read to.
QString themesTooLargeText()
{
    return QCoreApplication::translate("MNThemeLibrary",
                                       "The themes would take more than %L1 MB, more than the "
                                       "file is read to. The file is left as it was.")
            .arg(MaxReadFileBytes >> 20);
}

// Whether every byte is ASCII other than zero (which may tell UTF-16): such
// a file is read as UTF-8 and written back byte for byte.
bool themesAsciiOnly(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return true;
    if (std::memchr(bytes.data(), 0, size_t(bytes.size())))
        return false;
    uchar any = 0;
    for (const char c : bytes)
        any |= uchar(c);
    return any < 0x80;
}

bool themesAsciiOnly(QStringView text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

// Calls f(from, to) for each line of an ASCII text, trimmed of blanks; a
// line break at the end adds no empty line.
template <typename F>
void forEachTrimmedAsciiLine(QByteArrayView text, F &&f)
{
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        qsizetype from = start;
        qsizetype to = end;
        while (from < to && isSpace(text.at(from)))
            ++from;
        while (to > from && isSpace(text.at(to - 1)))
            --to;
        f(from, to);
        start = end + 1;
    }
}

// The first field of the trimmed line, and whether it has at least `wanted`
// fields (empty ones never count), found without a list of them.
QStringView themesFirstField(QStringView line, int wanted, bool *enough)
{
    line = line.trimmed();
    QStringView first;
    int count = 0;
    qsizetype start = 0;
    while (start < line.size() && count < wanted) {
        qsizetype end = line.indexOf(themesSeparator, start);
        if (end < 0)
            end = line.size();
        if (end > start) {
            if (count == 0)
                first = line.sliced(start, end - start);
            ++count;
        }
        start = end + 1;
    }
    *enough = count >= wanted;
    return first;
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

bool MNThemeLibrary::readLines(const QString &path, QStringList &lines, QString *problem,
                               MNTextFileEncoding *encoding)
{
    if (!QFileInfo::exists(path))
        return false;
    QByteArray bytes;
    if (!readRegularFile(path, &bytes, problem))
        return false;
    // ASCII reads alike in every encoding it may be taken for: each line is
    // made straight from its bytes, without the whole text between.
    if (themesAsciiOnly(bytes)) {
        if (encoding)
            *encoding = MNTextFileEncoding();
        lines.clear();
        const QByteArrayView text(bytes);
        forEachTrimmedAsciiLine(text, [&](qsizetype from, qsizetype to) {
            lines.append(QString::fromLatin1(text.sliced(from, to - from)));
        });
        return true;
    }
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
    if (encoding)
        *encoding = decoded.encoding;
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

bool MNThemeLibrary::writeLines(const QStringList &lines, const MNTextFileEncoding &encoding,
                                QString *error, QString *tooLarge) const
{
    QString text;
    qsizetype length = 0;
    for (const QString &line : lines)
        length += line.size() + 2;
    text.reserve(length);
    for (const QString &line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    // Written again in the encoding it was read in.
    const QByteArray data = encodeTextFileLossless(text, encoding);
    text.clear();
    // Never a file larger than the themes are read from: it stays as it was.
    if (data.size() > MaxReadFileBytes) {
        const QString refusal = themesTooLargeText();
        if (error)
            *error = refusal;
        if (tooLarge)
            *tooLarge = refusal;
        return false;
    }
    QDir().mkpath(QFileInfo(m_userFile).absolutePath());
    return writeFileAtomically(m_userFile, data, error);
}

QString MNThemeLibrary::mergeFiles() const
{
    QStringList files;
    for (const QString &path : { m_userFile, m_updateFile }) {
        const QFileInfo info(path);
        files << (info.exists() ? QStringLiteral("%1 bytes, %2")
                                          .arg(info.size())
                                          .arg(info.lastModified().toUTC().toString(
                                                  Qt::ISODateWithMs))
                                : QStringLiteral("none"));
    }
    return files.join(QLatin1String("; "));
}

QStringList MNThemeLibrary::populate(QDateTime &lastMerge, QString *warning, QString *unlisted,
                                     QStringList *namesOut, MNThemeMergeRefusal *refusal) const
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
        bool enough = false;
        const QStringView first = themesFirstField(line, 11, &enough);
        if (first.isEmpty() || first.size() > MaxNameLength)
            return false;
        name = first.toString();
        return enough;
    };
    QStringList listed;
    QStringList names;
    QStringList userLines;
    QString problem;
    MNTextFileEncoding encoding;
    bool userRead = readLines(m_userFile, userLines, &problem, &encoding);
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
                names.append(std::move(name));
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
    // The date moves on only once the delivered themes are in the user's
    // file; a merge refused for these very files is not tried again.
    const bool due = userRead && update.exists() && update.lastModified() > lastMerge;
    const QString files = due && refusal ? mergeFiles() : QString();
    if (due && (!refusal || files != refusal->refusedFiles)) {
        const auto refuse = [&](const QString &log, const QString &why) {
            if (warning)
                *warning = log;
            if (refusal) {
                refusal->refusedFiles = files;
                refusal->problem = why;
            }
        };
        QStringList updateLines;
        QString problem;
        bool merged = readLines(m_updateFile, updateLines, &problem);
        if (!merged) {
            if (problem.isEmpty())
                problem = themesTr("Unable to read '%1'.")
                                  .arg(QDir::toNativeSeparators(m_updateFile));
            refuse(QStringLiteral("Unable to read themes from '%1': %2").arg(m_updateFile, problem),
                   problem
                           + themesTr(" The themes that come with the program are not added."));
        }
        if (merged) {
            // The delivered themes, the first of each name. They are few:
            // only their names are lowered for the comparison, and a user's
            // name only when it could be one of them, not each of a file of
            // many thousands of long names.
            struct Delivered
            {
                QString line;
                QString name;
                QString lowered;
            };
            QList<Delivered> delivered;
            QSet<QString> wanted;
            QSet<qsizetype> wantedLengths;
            for (const QString &line : std::as_const(updateLines)) {
                if (line.isEmpty() || line.size() > MaxLineLength)
                    continue;
                const QString name = MNThemes::themeLineName(line);
                const QString lowered = name.toLower();
                if (wanted.contains(lowered))
                    continue;
                wanted.insert(lowered);
                wantedLengths.insert(lowered.size());
                delivered.append({ line, name, lowered });
            }
            QSet<QString> known;
            for (const QString &name : std::as_const(names)) {
                if (known.size() == wanted.size())
                    break;
                // Lowering keeps the length of ASCII text.
                if (!wantedLengths.contains(name.size()) && themesAsciiOnly(name))
                    continue;
                const QString lowered = name.toLower();
                if (wanted.contains(lowered))
                    known.insert(lowered);
            }
            QStringList added;
            for (const Delivered &theme : std::as_const(delivered)) {
                if (known.contains(theme.lowered))
                    continue;
                listed.append(theme.line);
                names.append(theme.name);
                added.append(theme.line);
            }
            if (!added.isEmpty()) {
                // The user's file as it is, with the new themes after it.
                QString error;
                if (!writeLines(userLines + added, encoding, &error)) {
                    merged = false;
                    listed.resize(listed.size() - added.size());
                    names.resize(names.size() - added.size());
                    if (error.isEmpty())
                        error = themesTr("The file could not be written.");
                    refuse(QStringLiteral("Unable to write themes to '%1': %2")
                                   .arg(m_userFile, error),
                           themesTr("The themes that come with the program could not be added "
                                    "to '%1': %2")
                                   .arg(QDir::toNativeSeparators(m_userFile), error));
                }
            }
        }
        if (merged) {
            lastMerge = QDateTime::currentDateTime();
            if (refusal)
                refusal->refusedFiles.clear();
        }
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
    if (namesOut) {
        namesOut->clear();
        namesOut->reserve(names.size());
        for (const qsizetype i : order)
            namesOut->append(names.at(i));
    }
    return sorted;
}

QString MNThemeLibrary::sizeRefusalOfSave(const QByteArray &bytes, const QString &name,
                                          const QString &line)
{
    // ASCII bytes are written back as they are, so the rewrite's size is
    // counted from them. Anything else is left to the decoded read.
    const auto isAscii = [](const QString &text) {
        return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
    };
    if (!isAscii(name) || !isAscii(line))
        return QString();
    QByteArrayView text(bytes);
    qint64 projected = 0;
    if (text.startsWith("\xef\xbb\xbf")) {
        text = text.sliced(3);
        projected += 3;
    }
    if (!themesAsciiOnly(text))
        return QString();
    const QByteArray wanted = name.toLatin1().toLower();
    forEachTrimmedAsciiLine(text, [&](qsizetype from, qsizetype to) {
        // A line of the theme's name gives way to the new one.
        bool replaced = false;
        if (to > from) {
            qsizetype nameFrom = from;
            while (nameFrom < to && text.at(nameFrom) == '^')
                ++nameFrom;
            qsizetype nameTo = nameFrom;
            while (nameTo < to && text.at(nameTo) != '^')
                ++nameTo;
            replaced = nameTo - nameFrom == wanted.size()
                    && qstrnicmp(text.data() + nameFrom, nameTo - nameFrom, wanted.constData(),
                                 wanted.size())
                            == 0;
        }
        // Every line is written back trimmed, with CR LF after it; an
        // ending line break adds no empty line.
        if (!replaced)
            projected += (to - from) + 2;
    });
    projected += line.size() + 2;
    return projected > MaxReadFileBytes ? themesTooLargeText() : QString();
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
    const QString name = MNThemes::cleanThemeName(theme.name);
    MNTheme named = theme;
    named.name = name;
    const QString line = MNThemes::themeLine(named);
    // A save that would pass the size the file is read to is refused from
    // the file's bytes, without reading its themes.
    if (QFileInfo::exists(m_userFile)) {
        QByteArray bytes;
        if (readRegularFile(m_userFile, &bytes)) {
            const QString refusal = sizeRefusalOfSave(bytes, name, line);
            if (!refusal.isEmpty()) {
                if (error)
                    *error = QStringLiteral("Unable to write theme to '%1'").arg(m_userFile)
                            + QLatin1Char('\n') + refusal;
                return false;
            }
        }
    }
    QStringList lines;
    QString problem;
    MNTextFileEncoding encoding;
    // A file that cannot be read whole is never replaced by less.
    if (!readLines(m_userFile, lines, &problem, &encoding) && QFileInfo::exists(m_userFile)) {
        if (error)
            *error = QStringLiteral("Unable to write theme to '%1'").arg(m_userFile)
                    + (problem.isEmpty() ? QString() : QLatin1Char('\n') + problem);
        return false;
    }
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [&name](const QString &line) {
                                   return !line.isEmpty()
                                           && sameName(MNThemes::themeLineName(line), name);
                               }),
                lines.end());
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
    if (!writeLines(lines, encoding, nullptr, &why)) {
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
    MNTextFileEncoding encoding;
    if (!readLines(m_userFile, lines, nullptr, &encoding))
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
    if (!writeLines(lines, encoding, nullptr)) {
        if (error)
            *error = QStringLiteral("Unable to write themes to '%1'").arg(m_userFile);
        return false;
    }
    return true;
}
