/*
 * Holds the checks and wording behind a guest sort with several levels, each a pair of a column
 * index and a second value kept as 0 or 1. Functions keep no state, and user-visible sentences
 * pass through one translation helper.
 */
#include "mnsortlevelrules.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

QString sortTr(const char *text)
{
    return QCoreApplication::translate("MNSortGuestsDlgImpl", text);
}

} // namespace

namespace MNSortLevels {

int newLevelColumn(int columnCount)
{
    // The outer max covers an empty table: 0 columns give min(4, -1) = -1, raised to 0. With 3
    // columns the result is 2.
    return std::max(0, std::min(4, columnCount - 1));
}

QList<QPair<int, int>> validLevels(const QList<QPair<int, int>> &levels, int columnCount)
{
    QList<QPair<int, int>> valid;
    for (const auto &level : levels) {
        if (level.first >= 0 && level.first < columnCount)
            valid.append({ level.first, level.second == 0 ? 0 : 1 });
    }
    return valid;
}

QString hintText(const QStringList &levelColumnNames)
{
    QStringList names;
    for (const QString &name : levelColumnNames) {
        // Three names at most are quoted; a fourth becomes "..." and ends the loop.
        if (names.size() == 3) {
            names << QStringLiteral("...");
            break;
        }
        names << QStringLiteral("'%1'").arg(name);
    }
    if (names.isEmpty())
        return QStringLiteral("<i>%1</i>").arg(sortTr("No sorting."));
    return QStringLiteral("<i>%1</i>")
            .arg(sortTr("Sort by: %1.").arg(names.join(sortTr(" then "))));
}

int firstRepeatedColumn(const QStringList &levelColumnNames)
{
    // Row 0 has nothing above it. For Last, First, Last the result is 2.
    for (int row = 1; row < levelColumnNames.size(); ++row) {
        if (levelColumnNames.mid(0, row).contains(levelColumnNames.at(row), Qt::CaseSensitive))
            return row;
    }
    return -1;
}

QString repeatedColumnMessage(const QString &columnName)
{
    return sortTr("'%1' is being sorted more than once. Delete the duplicate sort criteria and try "
                  "again.")
            .arg(columnName);
}

} // namespace MNSortLevels
