/*
 * Keeps a list of stationery layouts read from a text file, one layout per line with its fields
 * parted by '^'. load reads the user's file, merges in a newer update file and remembers the lines
 * it could not use; write puts layouts and remembered lines back in their old order. Parsing and
 * formatting mirror each other, so a field's place in layoutOfLine and in lineFor must change
 * together. The layout list, its key index and the manufacturer and type lists are filled together
 * through addLayout. The limits on line length, layout count and file size hold in both
 * directions, so that what is written can be read again.
 */
#include "mnstationerylayoutlibrary.h"

#include "mnappinfo.h"
#include "mnfiles.h"
#include "mntextfileencoding.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The format has no escape for this character, so a text that contains it cannot be stored;
// isStorableText tests for that.
const QLatin1Char LayoutLibrarySeparator('^');
const QLatin1String LayoutLibraryLineEnd("\r\n");

// The lines of a text file, line ends (LF or CR LF) removed; false with the
// reason when the file exists but cannot be read within the size limit.
bool layoutLibraryLines(const QString &path, QStringList &lines, QString &problem)
{
    lines.clear();
    // A missing file counts as an empty library, not as a failure: lines stays empty and problem
    // is left untouched.
    if (!QFileInfo::exists(path))
        return true;
    QByteArray bytes;
    if (!readRegularFile(path, &bytes, &problem))
        return false;
    MNDecodedTextFile decoded = decodeTextFile(bytes);
    bytes.clear();
    // A line that cannot be decoded is not read as some other text.
    if (!decoded.problem.isEmpty()) {
        problem = QCoreApplication::translate("MNStationeryLayoutLibrary",
                                              "Unable to read '%1'. %2")
                          .arg(QDir::toNativeSeparators(path), decoded.problem);
        return false;
    }
    lines = decoded.text.split(QLatin1Char('\n'));
    decoded.text.clear();
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    // Splitting "a\nb\n" gives "a", "b" and an empty last part, which is no line of its own. An
    // empty file gives one empty part and so ends with no lines at all.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return true;
}

// With n left at -1 no count is filled in; a call whose text holds %n must pass the count, which
// also selects the plural form. The numbered places are filled by the caller's arg().
QString layoutLibraryTr(const char *text, int n = -1)
{
    return QCoreApplication::translate("MNStationeryLayoutLibrary", text, nullptr, n);
}

// Reads with a decimal point whatever the user's locale. Text that is no number, an infinity or a
// NaN becomes 0, which layoutOfLine refuses for a page or item size but accepts for a margin or
// gap.
double layoutLibraryNumber(const QString &text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

// The finite test must come first: every comparison with a NaN is false, so std::clamp would hand
// it back unchanged.
double clampedLength(double value, double minimum, double fallback)
{
    if (!std::isfinite(value))
        return fallback;
    return std::clamp(value, minimum, MNStationeryLayoutLibrary::MaximumLength);
}

bool withinTolerance(double a, double b)
{
    // A hair over the tolerance for values stored as decimals.
    return std::abs(a - b) <= MNStationeryLayoutLibrary::MatchTolerance + 1e-9;
}

// The texts that name a layout, as one key.
QString layoutKey(const QString &manufacturer, const QString &type, const QString &name)
{
    // The unit separator keeps the texts apart: without it "AB" with "C" and "A" with "BC" would
    // give the same key.
    return manufacturer + QChar(0x1f) + type + QChar(0x1f) + name;
}

} // namespace

namespace {

// The layout a library line holds: 13 non-empty fields, a page and an item
// of some size, at least one item across and down; its values within the
// library's ranges.
std::optional<MNStationeryLayout> layoutOfLine(const QString &line)
{
    // Empty fields are dropped before the count, so a line of 13 fields with one left blank has 12
    // parts and is refused. Fields after the thirteenth are ignored.
    const QStringList parts = line.split(LayoutLibrarySeparator, Qt::SkipEmptyParts);
    if (parts.size() < 13)
        return std::nullopt;
    MNStationeryLayout layout;
    layout.manufacturer = parts.at(0);
    layout.type = parts.at(1);
    layout.name = parts.at(2);
    layout.pageWidth = layoutLibraryNumber(parts.at(3));
    layout.pageHeight = layoutLibraryNumber(parts.at(4));
    layout.itemWidth = layoutLibraryNumber(parts.at(5));
    layout.itemHeight = layoutLibraryNumber(parts.at(6));
    layout.leftMargin = layoutLibraryNumber(parts.at(7));
    layout.topMargin = layoutLibraryNumber(parts.at(8));
    layout.hGap = layoutLibraryNumber(parts.at(9));
    layout.vGap = layoutLibraryNumber(parts.at(10));
    // toInt gives 0 for text that is no whole number, and the test below then refuses the line.
    layout.itemsAcross = parts.at(11).toInt();
    layout.itemsDown = parts.at(12).toInt();
    // A sheet without a size would divide the canvas by zero.
    if (layout.pageWidth <= 0 || layout.pageHeight <= 0 || layout.itemWidth <= 0
        || layout.itemHeight <= 0 || layout.itemsAcross < 1 || layout.itemsDown < 1)
        return std::nullopt;
    // Clamping has to follow the test above: it raises a count of 0 to 1, so a broken line would
    // otherwise pass as a layout.
    return MNStationeryLayoutLibrary::clamped(layout);
}

} // namespace

// On false nothing has changed, and load relies on that to keep the line as an unused one. Line
// length and the number of layouts are not checked here; load does so before it calls.
bool MNStationeryLayoutLibrary::parseLine(const QString &line)
{
    const std::optional<MNStationeryLayout> layout = layoutOfLine(line);
    if (!layout)
        return false;
    addLayout(*layout);
    return true;
}

// A layout whose key is already held is still appended, so it is listed and written back, but
// findLayout keeps giving the earlier one.
void MNStationeryLayoutLibrary::addLayout(const MNStationeryLayout &layout)
{
    // The first of a key is the one found.
    const QString key = layoutKey(layout.manufacturer, layout.type, layout.name);
    if (!m_keys.contains(key))
        m_keys.insert(key, int(m_layouts.size()));
    m_layouts.append(layout);
    // The set answers quickly whether a text was seen; the list beside it keeps the order of first
    // appearance. The types below work the same way.
    if (!m_manufacturerSet.contains(layout.manufacturer)) {
        m_manufacturerSet.insert(layout.manufacturer);
        m_manufacturers.append(layout.manufacturer);
    }
    if (!m_typeSet.contains(layout.type)) {
        m_typeSet.insert(layout.type);
        m_types.append(layout.type);
    }
}

// The three texts must match exactly, case included; -1 when no layout has them.
int MNStationeryLayoutLibrary::findLayout(const QString &manufacturer, const QString &type,
                                          const QString &name) const
{
    return m_keys.value(layoutKey(manufacturer, type, name), -1);
}

// Keeps the layout's place in the list, which the positions stored with the unused lines depend
// on. An index out of range is ignored.
void MNStationeryLayoutLibrary::replaceLayout(int index, const MNStationeryLayout &layout)
{
    if (index < 0 || index >= m_layouts.size())
        return;
    const MNStationeryLayout &old = m_layouts.at(index);
    // Both keys are taken before the assignment, because old refers to the very element that is
    // overwritten.
    const QString oldKey = layoutKey(old.manufacturer, old.type, old.name);
    const QString key = layoutKey(layout.manufacturer, layout.type, layout.name);
    m_layouts[index] = layout;
    if (key == oldKey)
        return;
    // Rare: the keys of the two texts are looked for afresh.
    m_keys.remove(oldKey);
    m_keys.remove(key);
    // Either key may now belong to another index. With layouts X, Y, X, replacing the first by Y
    // makes X found at 2 and Y at 0 instead of 1. Going upwards and inserting only absent keys
    // keeps the first of each.
    for (int i = 0; i < m_layouts.size(); ++i) {
        const MNStationeryLayout &l = m_layouts.at(i);
        const QString k = layoutKey(l.manufacturer, l.type, l.name);
        if ((k == oldKey || k == key) && !m_keys.contains(k))
            m_keys.insert(k, i);
    }
}

// Compares measures and counts, not names: lengths within the tolerance, counts exactly. The first
// match in list order wins; -1 when none fits.
int MNStationeryLayoutLibrary::matchingLayoutIndex(const MNStationeryLayout &g) const
{
    for (int i = 0; i < m_layouts.size(); ++i) {
        const MNStationeryLayout &l = m_layouts.at(i);
        if (!withinTolerance(l.pageWidth, g.pageWidth) || !withinTolerance(l.pageHeight, g.pageHeight)
            || !withinTolerance(l.itemWidth, g.itemWidth)
            || !withinTolerance(l.itemHeight, g.itemHeight)
            || !withinTolerance(l.leftMargin, g.leftMargin)
            || !withinTolerance(l.topMargin, g.topMargin) || !withinTolerance(l.hGap, g.hGap)
            || !withinTolerance(l.vGap, g.vGap) || l.itemsAcross != g.itemsAcross
            || l.itemsDown != g.itemsDown)
            continue;
        // Every design starts as one whole page: only a plain page layout
        // names that.
        const bool wholePage = l.itemsAcross == 1 && l.itemsDown == 1
                && withinTolerance(l.itemWidth, l.pageWidth)
                && withinTolerance(l.itemHeight, l.pageHeight) && withinTolerance(l.leftMargin, 0)
                && withinTolerance(l.topMargin, 0);
        // Case is ignored, so "Page" passes too. A refused whole-page layout does not end the
        // search, as a later one of the right type may match.
        if (wholePage && l.type.toLower() != QLatin1String("page"))
            continue;
        return i;
    }
    return -1;
}

// Adds to the layouts already held, clearing none. The result is false only when the merged file
// could not be opened or written; other troubles return true and are told in m_readProblem.
// lastUpdate is read and set: it moves on after a first copy, a merge or a check that found
// nothing new, and stays when a merge is refused, so that the next load tries again.
bool MNStationeryLayoutLibrary::load(const QString &userFile, const QString &updateFile,
                                     QDateTime &lastUpdate, QString *error)
{
    const QFileInfo update(updateFile);
    if (update.exists() && !QFileInfo::exists(userFile)) {
        copyFileTo(updateFile, userFile, false);
        // The copied file already holds the shipped layouts, so the date is moved on and the date
        // test further down normally finds nothing left to merge.
        lastUpdate = QDateTime::currentDateTime();
    }

    QStringList problems;
    QStringList userLines;
    QString problem;
    if (!layoutLibraryLines(userFile, userLines, problem)) {
        // This makes write refuse later: the list in memory lacks the file's layouts, and writing
        // it would lose them.
        m_unreadFile = userFile;
        problems << problem
                + layoutLibraryTr(" Its layouts are not listed, and the file is left as it is.");
    }
    int longLines = 0;
    int pastTheMost = 0;
    for (QString &line : userLines) {
        const bool blank = line.trimmed().isEmpty();
        // The order of these tests matters: parseLine adds a layout when it succeeds, so it may
        // run only for a line of allowed length and while there is room. Blank lines within the
        // length limit are not kept and so vanish at the next write.
        if (line.size() > MaximumLineLength)
            ++longLines;
        else if (m_layouts.size() >= MaximumLayouts)
            pastTheMost += blank ? 0 : 1;
        else if (parseLine(line) || blank)
            continue;
        // The number stored is how many layouts stood before the line. For a file of layout, note,
        // layout the note gets 1, and write puts it back ahead of the layout at index 1.
        if (!blank)
            m_unusedLines.append(qMakePair(int(m_layouts.size()), std::move(line)));
    }
    userLines.clear();
    if (longLines > 0)
        problems << layoutLibraryTr("%n line(s) of '%1' are longer than any layout's (%L2 "
                                    "characters): they are not listed and stay in the file.",
                                    longLines)
                            .arg(QDir::toNativeSeparators(userFile))
                            .arg(MaximumLineLength);
    if (pastTheMost > 0)
        problems << layoutLibraryTr("'%1' holds more than %L2 layouts: only the first %L2 are "
                                    "listed, the other %L3 stay in the file.")
                            .arg(QDir::toNativeSeparators(userFile))
                            .arg(MaximumLayouts)
                            .arg(pastTheMost);
    // Empty when nothing was left out for length or number, which also clears an earlier problem.
    // A short line that holds no layout is kept but not reported.
    m_readProblem = problems.join(QLatin1Char('\n'));

    // A file not read whole is not merged into either: its rewrite would
    // rest on what was left out.
    if (!problems.isEmpty())
        return true;
    if (!update.exists() || update.lastModified() <= lastUpdate)
        return true;

    // The merge is whole or not at all: refused, it leaves the date, so the
    // shipped layouts come once it can be made.
    const auto refuse = [this](const QString &why) {
        // Overwriting loses nothing, since this point is reached only when reading the user's file
        // gave no problem. The true it returns is load's result for a refused merge; the two
        // failures that return false ignore it.
        m_readProblem = why;
        return true;
    };
    QStringList updateLines;
    if (!layoutLibraryLines(updateFile, updateLines, problem))
        return refuse(problem
                      + layoutLibraryTr(" The layouts that come with the program are not added."));

    // The user's own layout of the same key wins over the shipped one; the
    // keys held are gathered once, so a long file merges in linear time.
    const auto key = [](const QString &manufacturer, const QString &type, const QString &name) {
        return QStringList { manufacturer, type, name };
    };
    QSet<QStringList> keys;
    keys.reserve(m_layouts.size());
    for (const MNStationeryLayout &layout : std::as_const(m_layouts))
        keys.insert(key(layout.manufacturer, layout.type, layout.name));
    QStringList added;
    QList<MNStationeryLayout> addedLayouts;
    for (const QString &raw : std::as_const(updateLines)) {
        if (raw.size() > MaximumLineLength)
            continue;
        // The trimmed line is both what is parsed and what is appended to the user's file, so a
        // later load finds the same key there.
        const QString line = raw.trimmed();
        const std::optional<MNStationeryLayout> layout = layoutOfLine(line);
        if (!layout || keys.contains(key(layout->manufacturer, layout->type, layout->name)))
            continue;
        added.append(line);
        addedLayouts.append(*layout);
        // Also keeps out a second line of the same key within the update file itself.
        keys.insert(key(layout->manufacturer, layout->type, layout->name));
    }
    updateLines.clear();
    if (added.isEmpty()) {
        // Moving the date on spares later loads from reading the same update file again.
        lastUpdate = QDateTime::currentDateTime();
        return true;
    }
    // Never more than are listed: a layout past the most would stay in the
    // file unlisted.
    if (m_layouts.size() + addedLayouts.size() > MaximumLayouts)
        return refuse(layoutLibraryTr("The %n layout(s) that come with the program are not added "
                                      "to '%1': it would then hold more than %L2 layouts, more "
                                      "than are listed. They are added once it has room for "
                                      "them.",
                                      int(addedLayouts.size()))
                              .arg(QDir::toNativeSeparators(userFile))
                              .arg(MaximumLayouts));

    // The file is added to in the encoding it is in.
    QString text;
    MNTextFileEncoding encoding;
    // The file's own text is read again and added to, rather than written from m_layouts, so the
    // user's lines, blank and unused ones included, keep their wording and place.
    QFile existing(userFile);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly)) {
            if (error)
                *error = existing.errorString();
            refuse(layoutLibraryTr("The layouts that come with the program could not be added "
                                   "to '%1': %2")
                           .arg(QDir::toNativeSeparators(userFile), existing.errorString()));
            return false;
        }
        const QByteArray data = existing.readAll();
        existing.close();
        MNDecodedTextFile decoded = decodeTextFile(data);
        text = std::move(decoded.text);
        encoding = decoded.encoding;
        // Without this the first added line would be joined to an unfinished last line, and
        // neither would be read as meant.
        if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
            text += LayoutLibraryLineEnd;
    }
    for (const QString &line : std::as_const(added))
        text += line + LayoutLibraryLineEnd;
    const QByteArray data = encodeTextFileLossless(text, encoding);
    text.clear();
    QString why;
    // Never a file larger than is read: the user's file stays as it is.
    if (data.size() > MaxReadFileBytes) {
        why = layoutLibraryTr("The library would be larger than %L1 MB, larger than is read. The "
                              "file is left as it was.")
                      .arg(MaxReadFileBytes >> 20);
    } else {
        QDir().mkpath(QFileInfo(userFile).absolutePath());
        // The test below knows a failure only by a non-empty why, so a failed write that gave no
        // reason gets one here.
        if (!writeFileAtomically(userFile, data, &why) && why.isEmpty())
            why = layoutLibraryTr("The file could not be written.");
    }
    if (!why.isEmpty()) {
        if (error)
            *error = why;
        refuse(layoutLibraryTr("The layouts that come with the program could not be added to "
                               "'%1': %2")
                       .arg(QDir::toNativeSeparators(userFile), why));
        return false;
    }
    // The layouts join the list only once the file holds them; after a failed write both are still
    // without them.
    for (const MNStationeryLayout &layout : std::as_const(addedLayouts))
        addLayout(layout);
    lastUpdate = QDateTime::currentDateTime();
    return true;
}

// Everything is checked and the whole text built before the disk is touched, so each refusal below
// leaves the file as it was. error may be null.
bool MNStationeryLayoutLibrary::write(const QString &path, QString *error) const
{
    if (!m_unreadFile.isEmpty()) {
        if (error)
            *error = layoutLibraryTr("The layouts of '%1' could not be read, so the file is not "
                                     "rewritten.")
                             .arg(QDir::toNativeSeparators(m_unreadFile));
        return false;
    }
    // Never a file whose layouts load would leave unlisted.
    if (m_layouts.size() > MaximumLayouts) {
        if (error)
            *error = layoutLibraryTr("The library would hold more than %L1 layouts, more than "
                                     "are listed. The file is left as it was.")
                             .arg(MaximumLayouts);
        return false;
    }
    QString text;
    int unused = 0;
    // Runs one step past the last layout, so that unused lines from the end of the file are
    // written as well. m_unusedLines is in rising order of position, so one running index passes
    // through it once.
    for (int i = 0; i <= m_layouts.size(); ++i) {
        for (; unused < m_unusedLines.size() && m_unusedLines.at(unused).first <= i; ++unused)
            text += m_unusedLines.at(unused).second + LayoutLibraryLineEnd;
        if (i < m_layouts.size()) {
            // A layout's line is made afresh from its values, so its length can differ from the
            // line read and is held to load's limit again.
            const QString line = lineFor(m_layouts.at(i));
            if (line.size() > MaximumLineLength) {
                if (error)
                    *error = layoutLibraryTr("The line of layout '%1' would be longer than %L2 "
                                             "characters, longer than is listed. The file is "
                                             "left as it was.")
                                     .arg(m_layouts.at(i).name.left(80))
                                     .arg(MaximumLineLength);
                return false;
            }
            text += line + LayoutLibraryLineEnd;
        }
    }
    const QByteArray data = encodeTextFileLossless(text, textFileEncodingAt(path));
    text.clear();
    if (data.size() > MaxReadFileBytes) {
        if (error)
            *error = layoutLibraryTr("The library would be larger than %L1 MB, larger than is "
                                     "read. The file is left as it was.")
                             .arg(MaxReadFileBytes >> 20);
        return false;
    }
    // The folder may not exist yet when the library is first saved.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return writeFileAtomically(path, data, error);
}

// The inverse of layoutOfLine. The three texts must not be empty and must pass isStorableText, or
// the line would split into other fields when read back; neither is checked here.
QString MNStationeryLayoutLibrary::lineFor(const MNStationeryLayout &l)
{
    const auto number = [](double value) { return lengthText(value); };
    return QStringList{ l.manufacturer, l.type, l.name, number(l.pageWidth),
                        number(l.pageHeight), number(l.itemWidth), number(l.itemHeight),
                        number(l.leftMargin), number(l.topMargin), number(l.hGap),
                        number(l.vGap), QString::number(l.itemsAcross),
                        QString::number(l.itemsDown) }
            .join(LayoutLibrarySeparator);
}

// Gives six significant digits in the shorter of plain and exponent form, the plain one on a tie:
// 123.456 stays "123.456", 10000 stays "10000", 100000 becomes "1e+05" and 0.0001 becomes "1e-04".
// layoutLibraryNumber reads both forms.
QString MNStationeryLayoutLibrary::lengthText(double value)
{
    // Infinity and NaN have no exponent to split at, so they must leave before the steps below.
    if (!std::isfinite(value) || value == 0)
        return QString::number(value, 'g', 6);
    const auto stripZeros = [](QString text) {
        // Only zeros after a decimal point may go; without this test "100" would shrink to "1".
        if (text.contains(QLatin1Char('.'))) {
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            if (text.endsWith(QLatin1Char('.')))
                text.chop(1);
        }
        return text;
    };
    const QString exponentForm = QString::number(value, 'e', 5);
    const qsizetype e = exponentForm.indexOf(QLatin1Char('e'));
    const QString exponent = exponentForm.mid(e);
    const QString shortExponent = stripZeros(exponentForm.left(e)) + exponent;
    const int power = exponent.mid(1).toInt();
    // The plain form starts from the rounded value, so both forms tell the same number: 1234567
    // gives 1.23457e+06 and then "1234570", not all seven digits.
    const double rounded = exponentForm.toDouble();
    // 5 - power decimals make six significant digits: 3 for a power of 2, 9 for a power of -4, and
    // none from a power of 5 upwards.
    const QString plain = stripZeros(QString::number(rounded, 'f', std::max(0, 5 - power)));
    return shortExponent.size() < plain.size() ? shortExponent : plain;
}

// A separator would shift the fields after it, and a line end would break the layout into two
// lines.
bool MNStationeryLayoutLibrary::isStorableText(const QString &text)
{
    return !text.contains(LayoutLibrarySeparator) && !text.contains(QLatin1Char('\r'))
            && !text.contains(QLatin1Char('\n'));
}

MNStationeryLayout MNStationeryLayoutLibrary::clamped(const MNStationeryLayout &layout)
{
    // The default sizes stand in only for a page or item size that is not finite; one that is
    // merely out of range goes to the nearest limit.
    const MNStationeryLayout defaults;
    MNStationeryLayout l = layout;
    l.pageWidth = clampedLength(l.pageWidth, MinimumLength, defaults.pageWidth);
    l.pageHeight = clampedLength(l.pageHeight, MinimumLength, defaults.pageHeight);
    l.itemWidth = clampedLength(l.itemWidth, MinimumLength, defaults.itemWidth);
    l.itemHeight = clampedLength(l.itemHeight, MinimumLength, defaults.itemHeight);
    // Margins and gaps may be negative: centring items larger than the page.
    const auto finite = [](double value) { return std::isfinite(value) ? value : 0.0; };
    // finite comes before the clamp because std::clamp lets a NaN through.
    l.leftMargin = std::clamp(finite(l.leftMargin), -MaximumLength, MaximumLength);
    l.topMargin = std::clamp(finite(l.topMargin), -MaximumLength, MaximumLength);
    l.hGap = std::clamp(finite(l.hGap), -MaximumLength, MaximumLength);
    l.vGap = std::clamp(finite(l.vGap), -MaximumLength, MaximumLength);
    l.itemsAcross = std::clamp(l.itemsAcross, 1, MaximumCount);
    l.itemsDown = std::clamp(l.itemsDown, 1, MaximumCount);
    return l;
}

// Only builds the path; the file and its folder need not exist. load takes a missing user file as
// empty, and write makes the folder.
QString MNStationeryLayoutLibrary::userFilePath()
{
    return QDir(getUserDataFolder()).filePath(QStringLiteral("stationery.txt"));
}

// Only builds a path as well; without a file there load neither copies nor merges.
QString MNStationeryLayoutLibrary::updateFilePath()
{
    return QDir(getApplicationFolder()).filePath(QStringLiteral("stationery_update.txt"));
}
