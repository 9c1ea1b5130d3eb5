// The rules of the import grid's column tools (split, join, describe) and of
// its warning about columns left unmapped; the wizard applies them.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The cell cut at every occurrence of the separator, or at the first only;
// empty parts stay; every part trimmed.
QStringList splitCellText(const QString &text, const QString &separator, bool everyOccurrence);
// The most parts any of the cells gives; 0 without cells.
int splitPartCount(const QStringList &cells, const QString &separator, bool everyOccurrence);
// The first of the columns (by position in the list) none of whose cells
// splits into two or more parts; -1 when every column splits.
int firstUnsplittableColumn(const QList<QStringList> &columns, const QString &separator,
                            bool everyOccurrence);
// The first of ",", ";", "+", ".", " and " that splits every column; ","
// when none does.
QString guessSplitSeparator(const QList<QStringList> &columns, bool everyOccurrence);

// Every order of the columns, the ascending one first and the descending one
// last.
QList<QList<int>> columnOrders(const QList<int> &columns);
// The texts trimmed and joined; empty ones take part only when kept.
QString joinCellTexts(const QStringList &texts, const QString &separator, bool keepEmpty);
// "column 2 ("First name(s)"), column 3, ..." for the first five columns
// (numbers from 0, with their combo texts), " ..." for more.
QString describeColumns(const QList<int> &columns, const QStringList &comboTexts);

// "2 unmapped non-empty column(s): Name, Notes", cut to 60 characters after
// the count; empty without any.
QString unmappedColumnsText(const QStringList &headers);
