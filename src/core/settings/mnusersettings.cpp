#include "mnusersettings.h"

#include "mnappinfo.h"
#include "mnfiles.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>
#include <cstring>

namespace {

MNUserSettings *g_userSettings = nullptr;

const QString kListSeparator = QStringLiteral("^e");

// A copy of the file in the temporary folder; an empty path when none can be
// made, which leaves the store empty rather than touching the original. Only
// a regular file within the size cap is copied: a device or pipe would feed
// or block the read without end (the caller tells the user, see
// regularFileProblem).
QString privateCopyOf(const QString &path)
{
    QByteArray data;
    if (!readRegularFile(path, &data) || !preferenceFileProblem(data).isEmpty())
        data.clear();
    QTemporaryFile copy(QDir::temp().filePath(QStringLiteral("mensaro_prefs_XXXXXX.ini")));
    copy.setAutoRemove(false);
    if (!copy.open())
        return QString();
    if (copy.write(data) != data.size()) {
        copy.remove();
        return QString();
    }
    copy.close();
    return copy.fileName();
}

// The count of lists and maps in the values that no preference file the
// program writes comes near: it writes none.
constexpr qsizetype kMaxNestedSettingValues = 32;

} // namespace

QString preferenceFileProblem(const QByteArray &bytes)
{
    // The values as the store decodes them (its escapes: "\\t", "\\x9",
    // "\\011", greedy and in 16 bits, kept as Latin-1), searched for the
    // start of a stored list, map or hash inside a value: each one read is a
    // level of recursion for the store's reader.
    QByteArray text;
    text.reserve(bytes.size());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = bytes.at(i);
        if (c != '\\') {
            text += c;
            continue;
        }
        if (++i >= size)
            break;
        const char e = bytes.at(i);
        static const char codes[] = "a\ab\bf\fn\nr\rt\tv\v\"\"??''\\\\";
        const char *code = std::strchr(codes, e);
        if (e != 0 && code && (code - codes) % 2 == 0) {
            text += code[1];
            continue;
        }
        const bool hex = e == 'x';
        const bool octal = e >= '0' && e <= '7';
        if (!hex && !octal)
            continue;
        quint16 value = octal ? quint16(e - '0') : 0;
        qsizetype j = i + 1;
        for (; j < size; ++j) {
            const char d = bytes.at(j);
            int digit = -1;
            if (d >= '0' && d <= (octal ? '7' : '9'))
                digit = d - '0';
            else if (hex && d >= 'a' && d <= 'f')
                digit = d - 'a' + 10;
            else if (hex && d >= 'A' && d <= 'F')
                digit = d - 'A' + 10;
            if (digit < 0)
                break;
            value = quint16((value << (octal ? 3 : 4)) + digit);
        }
        if (hex && j == i + 1)
            continue;
        text += value <= 0xff ? char(value) : '?';
        i = j - 1;
    }
    // A stored value's type (list 9, map 8, hash 28) in four bytes, then
    // its null flag.
    qsizetype containers = 0;
    for (qsizetype at = text.indexOf(QByteArrayView("\0\0\0", 3)); at >= 0 && at + 4 < text.size();
         at = text.indexOf(QByteArrayView("\0\0\0", 3), at + 1)) {
        const char type = text.at(at + 3);
        const char null = text.at(at + 4);
        if ((type == 8 || type == 9 || type == 28) && (null == 0 || null == 1)
            && ++containers > kMaxNestedSettingValues)
            return QCoreApplication::translate("MNUserSettings",
                                               "its values hold lists nested more deeply than "
                                               "any preferences file does.");
    }
    return QString();
}

namespace {

// Walks the logical lines of a preference file's bytes as the store reads
// them: leading blanks skipped; a backslash takes the next character with
// it (a line break too); quotes hold line breaks and ";"; ";" at a line's
// start makes it a comment, elsewhere it ends the line. visit(start, end,
// equals) gets each line that is no comment, with the first "=" outside
// quotes (-1 for none).
template<typename Visit> void forEachPreferenceLine(QByteArrayView bytes, Visit visit)
{
    const qsizetype size = bytes.size();
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    const auto skipComment = [&](qsizetype &at) {
        while (at < size && bytes.at(at) != '\n' && bytes.at(at) != '\r')
            ++at;
    };
    qsizetype at = 0;
    while (at < size) {
        while (at < size && isSpace(bytes.at(at)))
            ++at;
        if (at >= size)
            break;
        const qsizetype start = at;
        if (bytes.at(at) == ';') {
            skipComment(at);
            continue;
        }
        bool quoted = false;
        qsizetype equals = -1;
        while (at < size) {
            const char c = bytes.at(at);
            if (c == '\\') {
                // A line break taken by the backslash is whole, CR LF or LF CR.
                const char taken = at + 1 < size ? bytes.at(at + 1) : 0;
                at += 2;
                if (at < size
                    && ((taken == '\r' && bytes.at(at) == '\n')
                        || (taken == '\n' && bytes.at(at) == '\r')))
                    ++at;
                continue;
            }
            if (c == '"')
                quoted = !quoted;
            else if (!quoted && (c == '\n' || c == '\r' || c == ';'))
                break;
            else if (!quoted && c == '=' && equals < 0)
                equals = at;
            ++at;
        }
        visit(start, std::min(at, size), equals);
        // A ";" ending a line leaves the rest of it as a comment.
        while (at < size && bytes.at(at) == ';')
            skipComment(at);
    }
}

} // namespace

qsizetype preferenceFileKeyCount(QByteArrayView bytes)
{
    qsizetype count = 0;
    // A section's name, or a key (even a blank one) and its value.
    forEachPreferenceLine(bytes, [&](qsizetype start, qsizetype, qsizetype equals) {
        if (bytes.at(start) != '[' && equals >= start)
            ++count;
    });
    return count;
}

QByteArray preferenceFileGroups(QByteArrayView bytes, const QSet<QString> &groups)
{
    QByteArray kept;
    // The keys before the first section belong to no group, as those of
    // the section "General" do.
    bool keeping = true;
    qsizetype keptFrom = 0;
    forEachPreferenceLine(bytes, [&](qsizetype start, qsizetype end, qsizetype) {
        if (bytes.at(start) != '[')
            return;
        if (keeping)
            kept += bytes.sliced(keptFrom, start - keptFrom);
        qsizetype close = start + 1;
        while (close < end && bytes.at(close) != ']')
            ++close;
        const QByteArray section = bytes.sliced(start + 1, close - start - 1).trimmed().toByteArray();
        qsizetype cut = 0;
        while (cut < section.size() && section.at(cut) != '/' && section.at(cut) != '\\')
            ++cut;
        const QString group = QString::fromLatin1(section.left(cut));
        keeping = group.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0
                || groups.contains(group);
        keptFrom = start;
    });
    if (keeping)
        kept += bytes.sliced(keptFrom);
    return kept;
}

namespace {

// A store the program reads at start-up whose values the store's reader
// could not survive is set aside (kept beside, never lost) and a fresh one
// started.
const QString &setAsideIfUnreadable(const QString &path)
{
    QByteArray data;
    if (QFileInfo(path).isFile() && readRegularFile(path, &data)
        && !preferenceFileProblem(data).isEmpty()) {
        const QString aside = path + QStringLiteral(".unreadable");
        QFile::remove(aside);
        if (QFile::rename(path, aside))
            qWarning("Settings file %s set aside as %s: %s", qPrintable(path), qPrintable(aside),
                     qPrintable(preferenceFileProblem(data)));
    }
    return path;
}

// Where the native store keeps its file on this system.
QString nativeStorePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + QStringLiteral("/VeltarDigital/Mensaro.conf");
}

} // namespace

MNUserSettings::MNUserSettings(const QString &iniPath, OpenMode mode)
    : QSettings(mode == ReadOnly ? privateCopyOf(iniPath) : setAsideIfUnreadable(iniPath),
                QSettings::IniFormat),
      m_portable(true),
      m_readOnly(mode == ReadOnly)
{
    if (m_readOnly)
        m_copyPath = fileName();
    initTerms();
}

MNUserSettings::MNUserSettings()
    : QSettings((setAsideIfUnreadable(nativeStorePath()), QSettings::NativeFormat), QSettings::UserScope, QStringLiteral("VeltarDigital"),
                QStringLiteral("Mensaro"))
{
    initTerms();
}

MNUserSettings::~MNUserSettings()
{
    m_particleSet.reset();
    m_lastNameSortKeys.clear();
    if (m_readOnly) {
        // Flush into the copy before removing it, so nothing is left pending
        // for the base class to write back into a fresh file.
        sync();
        if (!m_copyPath.isEmpty())
            QFile::remove(m_copyPath);
    } else {
        setValue(QStringLiteral("MNX_Prefs/version"), versionString());
    }
}

QString MNUserSettings::prefsVersion() const
{
    return value(QStringLiteral("MNX_Prefs/version")).toString();
}

QStringList MNUserSettings::stringListValue(const QString &key) const
{
    QStringList list = value(key).toStringList();
    // A single text is a joined list; an empty text is an empty list.
    if (list.size() == 1 && (list.first().isEmpty() || list.first().contains(kListSeparator)))
        list = list.first().split(kListSeparator, Qt::SkipEmptyParts);
    return list;
}

QStringList MNUserSettings::childKeysOf(const QString &group) const
{
    // Groups are entered only for the duration of this call, so the store
    // looks unchanged to the caller.
    auto *self = const_cast<MNUserSettings *>(this);
    self->beginGroup(group);
    const QStringList keys = childKeys();
    self->endGroup();
    return keys;
}

void MNUserSettings::removeChildKeys(const QString &group)
{
    beginGroup(group);
    const QStringList keys = childKeys();
    for (const QString &key : keys)
        remove(key);
    endGroup();
}

QString MNUserSettings::dateFormat()
{
    const QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    return format.isEmpty() ? QStringLiteral("dd/MM/yyyy") : format;
}

QString MNUserSettings::timeFormat()
{
    const QString format = QLocale::system().timeFormat(QLocale::ShortFormat);
    return format.isEmpty() ? QStringLiteral("hh:mm:ss") : format;
}

bool MNUserSettings::balloonTipShown(const QString &tipName, bool mark)
{
    const QString key = QStringLiteral("balloon_help/") + tipName;
    const bool shown = value(key, false).toBool();
    if (!shown && mark)
        setValue(key, true);
    return shown;
}

// Cached values: read once, kept in step by their setters.

int MNUserSettings::solverCouplePlacement() const
{
    if (m_couplePlacementCache == 3)
        m_couplePlacementCache = value(QStringLiteral("solver/couple_placment"), 0).toInt();
    return m_couplePlacementCache;
}

void MNUserSettings::setSolverCouplePlacement(int placement)
{
    setValue(QStringLiteral("solver/couple_placment"), placement);
    m_couplePlacementCache = placement;
}

int MNUserSettings::solverScoreOpposite() const
{
    if (m_scoreOppositeCache == 3)
        m_scoreOppositeCache = value(QStringLiteral("solver/score_opposite"), 0).toInt();
    return m_scoreOppositeCache;
}

void MNUserSettings::setSolverScoreOpposite(int choice)
{
    setValue(QStringLiteral("solver/score_opposite"), choice);
    m_scoreOppositeCache = choice;
}

int MNUserSettings::assignmentRsvpAllow() const
{
    if (m_rsvpAllowCache == 4)
        m_rsvpAllowCache = value(QStringLiteral("misc/assignment_rsvp_allow"), 0).toInt();
    return m_rsvpAllowCache;
}

void MNUserSettings::setAssignmentRsvpAllow(int allow)
{
    setValue(QStringLiteral("misc/assignment_rsvp_allow"), allow);
    m_rsvpAllowCache = allow;
}

bool MNUserSettings::solverSocialDistancing() const
{
    if (!m_socialDistancingCache)
        m_socialDistancingCache = value(QStringLiteral("solver/social_distancing"), false).toBool();
    return *m_socialDistancingCache;
}

void MNUserSettings::setSolverSocialDistancing(bool on)
{
    m_socialDistancingCache = on;
    setValue(QStringLiteral("solver/social_distancing"), on);
}

bool MNUserSettings::particlesIgnoredInSorting() const
{
    if (!m_particlesIgnoredCache)
        m_particlesIgnoredCache =
                value(QStringLiteral("misc/particules_ignored_in_sorting"), false).toBool();
    return *m_particlesIgnoredCache;
}

void MNUserSettings::setParticlesIgnoredInSorting(bool on)
{
    m_particlesIgnoredCache = on;
    setValue(QStringLiteral("misc/particules_ignored_in_sorting"), on);
}

// Pairs, lists and dates

std::pair<QString, QString> MNUserSettings::lastUnsavedBackup() const
{
    const QString text = value(QStringLiteral("backup/last_unsaved_backup"), QString()).toString();
    const QStringList parts = text.split(kListSeparator, Qt::KeepEmptyParts, Qt::CaseSensitive);
    if (parts.size() != 2)
        return {};
    return { parts.at(0), parts.at(1) };
}

void MNUserSettings::setLastUnsavedBackup(const QString &planPath, const QString &backupPath)
{
    const QString text = planPath.isEmpty() || backupPath.isEmpty()
            ? QString()
            : planPath + kListSeparator + backupPath;
    setValue(QStringLiteral("backup/last_unsaved_backup"), text);
}

QStringList MNUserSettings::recentFiles() const
{
    return stringListValue(QStringLiteral("most_recent/files"));
}

void MNUserSettings::setRecentFiles(const QStringList &files)
{
    setValue(QStringLiteral("most_recent/files"), files.join(kListSeparator));
}

QDate MNUserSettings::checkUpdatesLast()
{
    const QString key = QStringLiteral("updates/check_updates_last");
    const QString text = value(key, QString()).toString();
    if (text.isEmpty()) {
        const QDate today = QDate::currentDate();
        setValue(key, today.toString(Qt::TextDate));
        return today;
    }
    return QDate::fromString(text, Qt::TextDate);
}

void MNUserSettings::setCheckUpdatesLast(const QDate &date)
{
    setValue(QStringLiteral("updates/check_updates_last"), date.toString(Qt::TextDate));
}

QDateTime MNUserSettings::dateTimeValue(const QString &key) const
{
    const QString fallback = QDate(2000, 1, 1).toString(Qt::ISODate);
    return QDateTime::fromString(value(key, fallback).toString(), Qt::ISODate);
}

void MNUserSettings::setDateTimeValue(const QString &key, const QDateTime &when)
{
    setValue(key, when.toString(Qt::ISODate));
}

QString MNUserSettings::folderValue(const QString &key, const QString &defaultFolder) const
{
    QString folder = value(key, defaultFolder).toString();
    appendDirSeparator(folder);
    return QDir::toNativeSeparators(folder);
}

// Attendance probabilities

QString MNUserSettings::rsvpProbabilityKey(int rsvpState)
{
    switch (rsvpState) {
    case 0:
        return QStringLiteral("probability/unset");
    case 1:
        return QStringLiteral("probability/accept");
    case 2:
        return QStringLiteral("probability/sent");
    case 3:
        return QStringLiteral("probability/decline");
    case 4:
        return QStringLiteral("probability/cancel");
    default:
        return QString();
    }
}

int MNUserSettings::rsvpProbability(int rsvpState) const
{
    static const int defaults[] = { 50, 100, 75, 0, 0 };
    const QString key = rsvpProbabilityKey(rsvpState);
    if (key.isEmpty())
        return 0;
    return value(key, defaults[rsvpState]).toInt();
}

void MNUserSettings::setRsvpProbability(int rsvpState, int percent)
{
    const QString key = rsvpProbabilityKey(rsvpState);
    if (!key.isEmpty())
        setValue(key, percent);
}

// Counters and one-time flags

int MNUserSettings::incrementSaveCount()
{
    const QString key = QStringLiteral("misc/save_count");
    const int count = value(key, 0).toInt() + 1;
    setValue(key, count);
    return count;
}

namespace {

// Numbers are taken from the store a block at a time: the store is written
// once per block, not once per new element (an import makes thousands), and
// holds a number past every one handed out, so none is handed out twice, by
// this instance or another, even after a crash. The first number past this
// store's block is kept with the store object (0 before it took one).
const char *const objectNumberBlockEnd = "mnObjectNumberBlockEnd";
// Each block this store takes is four times the last, up to the largest: a
// run of ten thousand new guests writes the store twice, not ten times (each
// write waits for the disk).
const char *const objectNumberBlockSize = "mnObjectNumberBlockSize";
constexpr int objectNumberBlock = 1000;
constexpr int largestObjectNumberBlock = 64000;

} // namespace

int MNUserSettings::nextObjectNum()
{
    const int blockEnd = property(objectNumberBlockEnd).toInt();
    if (m_objectNumbersPersistent && m_objectNumberCounter >= blockEnd) {
        // The file is read and written at once: another instance's block is
        // seen, and this one is kept should the program stop unexpectedly.
        const QString key = QStringLiteral("misc/next_object_num");
        sync();
        const int stored = value(key, 1).toInt();
        if (stored > m_objectNumberCounter || blockEnd == 0)
            m_objectNumberCounter = stored;
        const int block = std::max(objectNumberBlock, property(objectNumberBlockSize).toInt());
        setProperty(objectNumberBlockSize, std::min(4 * block, largestObjectNumberBlock));
        setProperty(objectNumberBlockEnd, m_objectNumberCounter + block);
        setValue(key, m_objectNumberCounter + block);
        sync();
    }
    return m_objectNumberCounter++;
}

void MNUserSettings::setObjectNumberPersistence(bool persistent)
{
    m_objectNumbersPersistent = persistent;
    if (!persistent || m_objectNumberCounter < property(objectNumberBlockEnd).toInt())
        return;
    // Never lower the stored number: another instance may have handed out
    // numbers beyond this one's counter. The next number takes a new block.
    const QString key = QStringLiteral("misc/next_object_num");
    const int stored = value(key, 1).toInt();
    if (m_objectNumberCounter > stored)
        setValue(key, m_objectNumberCounter);
    else
        m_objectNumberCounter = stored;
    setProperty(objectNumberBlockEnd, m_objectNumberCounter);
}

bool MNUserSettings::takeOnce(const QString &key)
{
    if (!value(key, true).toBool())
        return false;
    setValue(key, false);
    return true;
}

bool MNUserSettings::takeWarningAddLastInGroup()
{
    return takeOnce(QStringLiteral("warning/add_last_in_group"));
}

bool MNUserSettings::takeWarningPrintExportGridLines()
{
    return takeOnce(QStringLiteral("warning/print_export_grid_lines"));
}

bool MNUserSettings::takeShowInstallPage()
{
    // A new version starts with the flag fresh.
    return takeOnce(QStringLiteral("misc/show_install_page_v%1%2%3")
                            .arg(MENSARO_VERSION_MAJOR)
                            .arg(MENSARO_VERSION_MINOR)
                            .arg(MENSARO_VERSION_PATCH));
}

// Free functions

QString defaultStatusBarText()
{
    static const QString text =
            QStringLiteral("Guests: %1, Assigned: %2, Unassigned: %3, Seats: %4, Score: %5")
                    .arg(QStringLiteral("{guests}"), QStringLiteral("{assigned}"),
                         QStringLiteral("{unassigned}"), QStringLiteral("{seats}"),
                         QStringLiteral("{score}"));
    return text;
}

int mouseWheelComboIndex(int value)
{
    switch (value) {
    case 1:
        return 2;
    case 2:
        return 1;
    default:
        return 0;
    }
}

MNUserSettings *userSettings()
{
    return g_userSettings;
}

void setUserSettings(MNUserSettings *settings)
{
    g_userSettings = settings;
}
