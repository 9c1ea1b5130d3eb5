// Themes of colours and fonts: a named look of the picture panes kept one
// per line in a text file ("^" between the fields, CR LF after each line).
// The user's file is seeded from, and merged with, the file that comes with
// the program. Every rewrite goes through a temporary file, so a failed write
// never loses the themes already there.
#pragma once

#include "mngradient.h"
#include "mntextfileencoding.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QString>
#include <QStringList>

struct MNTheme
{
    QString name;
    MNGradient tablesFill;
    QColor tablesEdgeColour;
    MNGradient seatsFill;
    QColor seatsEdgeColour;
    MNGradient insideFill;
    QColor outsideColour;
    QColor seatsTextColour;
    QColor tableTextColour;
    QFont tableFont;
    // Invalid when the line has no such field: the reader's caller takes
    // the palette's highlight.
    QColor selectedColour;
    QFont seatFont;
};

namespace MNThemes {

// The line of a theme: twelve fields, each without "^".
QString themeLine(const MNTheme &theme);
// Reads the fields the line has into theme (the others keep their values;
// a missing seat font becomes the table font). True for at least 11 fields.
// A texture that cannot be shown leaves its fill plain; problems (optional)
// receives why, in the user's words.
bool parseThemeLine(const QString &line, MNTheme &theme, QStringList *problems = nullptr);
// The name field of a line; empty for a line without fields.
QString themeLineName(const QString &line);
// Trimmed, without "^": the name a theme is saved under (empty: invalid).
QString cleanThemeName(const QString &typed);

} // namespace MNThemes

// A merge of the delivered themes into the user's that could not be made
// (the user's file would pass the size it is read to, the delivered file
// cannot be read, the write failed) is remembered by both files' sizes and
// times: it is said once and not tried again until one of them changes.
struct MNThemeMergeRefusal
{
    // In: the files as they were when a merge was last refused (empty:
    // none). Out: as they are now when this merge was refused, empty when
    // it was made.
    QString refusedFiles;
    // Out: why this merge was refused, in the user's words; empty when it
    // was made or not tried.
    QString problem;
};

class MNThemeLibrary
{
public:
    // A theme is a dozen short fields and three fills, which may hold a
    // texture picture each; a longer line is not listed (and stays in the
    // file).
    static constexpr qsizetype MaxLineLength = qsizetype(16) << 20;
    // A longer name is not listed either: no one types it, and a list
    // would lay it out on every paint.
    static constexpr qsizetype MaxNameLength = 1000;

    // The user's file and the file that comes with the program.
    MNThemeLibrary(const QString &userFile, const QString &updateFile);

    // The default places: the user's data folder and the program's folder.
    static MNThemeLibrary standard();

    QString userFile() const { return m_userFile; }
    QString updateFile() const { return m_updateFile; }

    // Seeds the user's file when it is missing, then merges the themes of a
    // newer program file whose names the user's file lacks. lastMerge is
    // read and, when a seed or merge ran, set to now. Returns the listed
    // themes' lines (at least 11 fields), sorted by name without regard to
    // case. A problem goes to warning (the log's text), not to the user;
    // lines of the user's file left unlisted for their length are told in
    // unlisted (the user's words). names (optional) receives each listed
    // line's name, in the same order. refusal (optional) keeps a refused
    // merge from being tried again for the same files.
    QStringList populate(QDateTime &lastMerge, QString *warning = nullptr,
                         QString *unlisted = nullptr, QStringList *names = nullptr,
                         MNThemeMergeRefusal *refusal = nullptr) const;
    // The sizes and times of both files, which a refused merge is known by.
    QString mergeFiles() const;
    // The last line carrying the name (without regard to case); false when
    // the file cannot be read (error set) or has no such theme. What of the
    // theme cannot be shown (a texture too large) goes to problem.
    bool findTheme(const QString &name, MNTheme &theme, QString *error = nullptr,
                   QString *problem = nullptr) const;
    // Replaces every line of the theme's name by the new one at the end, in
    // one atomic write; refused when the user's file cannot be read whole,
    // and, the file left as it was, when the theme would not be listed (a
    // name or line too long) or the file would pass the size it is read to.
    bool saveTheme(const MNTheme &theme, QString *error = nullptr) const;
    // Drops every line of the name; true when nothing needed writing or the
    // rewrite succeeded.
    bool removeTheme(const QString &name, QString *error = nullptr) const;

    static bool sameName(const QString &a, const QString &b);

private:
    // The file's lines, trimmed, and the encoding they were read in; false
    // when it cannot be read within the size every file is read to
    // (problem set) or does not exist.
    static bool readLines(const QString &path, QStringList &lines, QString *problem = nullptr,
                          MNTextFileEncoding *encoding = nullptr);
    // Written in the encoding given (the file's own). Refused (tooLarge set
    // to why) when the file would be larger than the themes are read from.
    bool writeLines(const QStringList &lines, const MNTextFileEncoding &encoding, QString *error,
                    QString *tooLarge = nullptr) const;
    // The refusal of a save that would take a file of ASCII bytes past the
    // size it is read to, told from its bytes alone; empty when the save
    // fits or the bytes are not ASCII (the whole read decides then).
    static QString sizeRefusalOfSave(const QByteArray &bytes, const QString &name,
                                     const QString &line);

    QString m_userFile;
    QString m_updateFile;
};
