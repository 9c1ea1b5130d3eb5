// The rules of the multi-level guest sort that need no widgets.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace MNSortLevels {

constexpr int MaxLevels = 5;
// A new level starts on the fifth column ("Last" in the guests list), or on
// the last one when there are fewer.
int newLevelColumn(int columnCount);
// Levels whose column lies outside the names are dropped.
QList<QPair<int, int>> validLevels(const QList<QPair<int, int>> &levels, int columnCount);
// "<i>Sort by: 'Last' then 'First'.</i>" or "<i>No sorting.</i>".
QString hintText(const QStringList &levelColumnNames);
// The first row whose column name is used by a row above it; -1 for none.
int firstRepeatedColumn(const QStringList &levelColumnNames);
QString repeatedColumnMessage(const QString &columnName);

} // namespace MNSortLevels
