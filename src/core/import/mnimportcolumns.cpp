/*
 * Works on cell texts and column numbers handed in and gives back new lists or texts, keeping no
 * state between calls that a caller could change. splitPartCount counts what splitCellText cuts,
 * while guessSplitSeparator leans on firstUnsplittableColumn, which only looks for the separator.
 * The rest lists column orders, joins texts and words column lists for display.
 */
#include "mnimportcolumns.h"

#include "mntexthelpers.h"

#include <QCoreApplication>

QStringList splitCellText(const QString &text, const QString &separator, bool everyOccurrence)
{
    QStringList parts;
    if (separator.isEmpty()) {
        parts.append(text);
    } else if (everyOccurrence) {
        parts = text.split(separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
    } else {
        const int at = int(text.indexOf(separator));
        // Without the separator the whole text is the one part; otherwise "a, b, c" cut at the
        // first comma gives "a" and "b, c".
        if (at < 0)
            parts.append(text);
        else
            parts << text.left(at) << text.mid(at + separator.size());
    }
    for (QString &part : parts)
        part = part.trimmed();
    return parts;
}

int splitPartCount(const QStringList &cells, const QString &separator, bool everyOccurrence)
{
    int most = 0;
    for (const QString &cell : cells)
        most = std::max(most, int(splitCellText(cell, separator, everyOccurrence).size()));
    return most;
}

int firstUnsplittableColumn(const QList<QStringList> &columns, const QString &separator,
                            bool everyOccurrence)
{
    for (int i = 0; i < columns.size(); ++i) {
        // Any cut gives at least two parts: the separator's presence says it.
        const QStringList &cells = columns.at(i);
        // A column without cells counts as unsplittable, as does every column when the separator
        // is empty.
        const bool splits = !separator.isEmpty()
                && std::any_of(cells.cbegin(), cells.cend(), [&](const QString &cell) {
                       return cell.contains(separator, Qt::CaseSensitive);
                   });
        if (!splits)
            return i;
    }
    Q_UNUSED(everyOccurrence)
    return -1;
}

QString guessSplitSeparator(const QList<QStringList> &columns, bool everyOccurrence)
{
    static const QStringList candidates { QStringLiteral(","), QStringLiteral(";"),
                                          QStringLiteral("+"), QStringLiteral("."),
                                          QStringLiteral(" and ") };
    for (const QString &candidate : candidates) {
        if (firstUnsplittableColumn(columns, candidate, everyOccurrence) < 0)
            return candidate;
    }
    // Also the answer when the comma does split every column, so the result alone does not tell
    // whether a split will work.
    return candidates.first();
}

QList<QList<int>> columnOrders(const QList<int> &columns)
{
    // Ends the recursion with one order, not none, so that the caller has something to prepend its
    // head to. Heads are taken in list order: 1 2 3 gives 123, 132, 213, 231, 312, 321, and n
    // columns give n! orders.
    if (columns.size() <= 1)
        return { columns };
    QList<QList<int>> orders;
    for (int i = 0; i < columns.size(); ++i) {
        QList<int> rest = columns;
        const int head = rest.takeAt(i);
        for (QList<int> order : columnOrders(rest)) {
            order.prepend(head);
            orders.append(order);
        }
    }
    return orders;
}

QString joinCellTexts(const QStringList &texts, const QString &separator, bool keepEmpty)
{
    QStringList parts;
    for (const QString &text : texts) {
        const QString trimmed = text.trimmed();
        if (keepEmpty || !trimmed.isEmpty())
            parts.append(trimmed);
    }
    return parts.join(separator);
}

QString describeColumns(const QList<int> &columns, const QStringList &comboTexts)
{
    QStringList entries;
    for (int i = 0; i < columns.size() && i < 6; ++i) {
        if (i == 5) {
            entries.append(QStringLiteral(" ..."));
            break;
        }
        QString entry =
                QCoreApplication::translate("MNImportColumns", "column %1").arg(columns.at(i) + 1);
        // Combo texts go by position in the list, not by column number; a missing one reads as
        // empty and adds no brackets.
        const QString combo = comboTexts.value(i);
        if (!combo.trimmed().isEmpty())
            entry += QStringLiteral(" (\"%1\")").arg(combo);
        entries.append(entry);
    }
    return entries.join(QStringLiteral(", "));
}

QString unmappedColumnsText(const QStringList &headers)
{
    if (headers.isEmpty())
        return QString();
    // The headings go in last, so a "%1" inside one is not taken for a place marker.
    return QCoreApplication::translate("MNImportColumns", "%1 unmapped non-empty column(s): %2")
            .arg(headers.size())
            .arg(elideText(headers.join(QStringLiteral(", ")), 60));
}
