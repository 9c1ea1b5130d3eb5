// The user's library of stationery layouts: "stationery.txt" in the user's
// data folder, one layout a line of 13 "^"-separated fields (manufacturer,
// type, name, eight lengths in millimetres, items across and down), merged
// from the "stationery_update.txt" shipped beside the program.
#pragma once

#include "mnstationerylayout.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

class MNStationeryLayoutLibrary
{
public:
    // The geometry a layout may hold; wider values are clamped on reading.
    static constexpr double MinimumLength = 0.001;
    static constexpr double MaximumLength = 1000;
    static constexpr int MaximumCount = 99;
    // Two geometries this close (millimetres) are the same layout.
    static constexpr double MatchTolerance = 0.41;
    // The most layouts listed: a list longer than any sheet maker's range
    // would only slow the window. Lines past them stay in the file unlisted.
    static constexpr int MaximumLayouts = 20000;
    // No layout's line is longer (thirteen short fields); a longer line is
    // not read as one and stays in the file unlisted.
    static constexpr int MaximumLineLength = 2000;

    const QList<MNStationeryLayout> &layouts() const { return m_layouts; }
    // Puts layout in the place of the one at index (its texts may differ).
    void replaceLayout(int index, const MNStationeryLayout &layout);
    // Each distinct manufacturer and type, in first-seen order.
    const QStringList &manufacturers() const { return m_manufacturers; }
    const QStringList &types() const { return m_types; }

    // Adds the layout a library line holds; false for a line of fewer than
    // 13 non-empty fields or one whose page or item has no positive size.
    bool parseLine(const QString &line);
    void addLayout(const MNStationeryLayout &layout);
    // The first layout with exactly these texts, or -1; in constant time.
    int findLayout(const QString &manufacturer, const QString &type, const QString &name) const;
    // The first layout whose geometry lies within MatchTolerance of
    // geometry's, or -1. A whole-page layout matches only as type "page".
    int matchingLayoutIndex(const MNStationeryLayout &geometry) const;

    // The library read from userFile, after the first-run copy of
    // updateFile and the merge of its layouts with new keys when it is newer
    // than lastUpdate (which then becomes now). The merge is whole or not at
    // all: refused (an update file that cannot be read, a library that would
    // list more than MaximumLayouts or be larger than is read, a file that
    // cannot be written), it adds nothing, leaves lastUpdate and says why in
    // readProblem. False with error when the merged library could not be
    // written.
    bool load(const QString &userFile, const QString &updateFile, QDateTime &lastUpdate,
              QString *error = nullptr);
    // What load left unlisted, could not read or could not merge, in words
    // for the user; empty when every line was read and merged.
    const QString &readProblem() const { return m_readProblem; }
    // The whole library, written atomically with CR LF line ends. Lines of
    // the user's file that hold no usable layout are written back as read,
    // in their places. Refused when the user's file could not be read, and
    // when the file would hold what load leaves unlisted (more than
    // MaximumLayouts layouts, a layout's line longer than MaximumLineLength)
    // or be larger than any file is read to: the file then stays as it was.
    bool write(const QString &path, QString *error = nullptr) const;

    // A layout as one library line, without its line end.
    static QString lineFor(const MNStationeryLayout &layout);
    // A length with 6 significant digits, in the shorter of plain and
    // exponent notation (100000 is "1e+05"), "." as decimal point.
    static QString lengthText(double value);
    // A text the line format can hold: no "^" and no line break.
    static bool isStorableText(const QString &text);
    // The layout with its lengths and counts within the ranges above.
    static MNStationeryLayout clamped(const MNStationeryLayout &layout);

    // "stationery.txt" in the user's data folder, and the update file in the
    // program folder.
    static QString userFilePath();
    static QString updateFilePath();

private:
    QList<MNStationeryLayout> m_layouts;
    QStringList m_manufacturers;
    QStringList m_types;
    // The same, to tell a new one in constant time.
    QSet<QString> m_manufacturerSet;
    QSet<QString> m_typeSet;
    // The first layout of each manufacturer, type and name.
    QHash<QString, int> m_keys;
    // The user's lines that gave no layout, each with the number of layouts
    // read before it.
    QList<QPair<int, QString>> m_unusedLines;
    QString m_readProblem;
    // The user's file that could not be read at all, which a write would
    // replace by less than it holds.
    QString m_unreadFile;
};
