/*
 * Checks the dialog's input and builds its messages from plain counts, without touching the plan
 * or replacing anything. Every text goes through replaceTr, and the counts of guests, groups and
 * tables through parts, so the preview and the result name them in the same way.
 */
#include "mnreplacerules.h"

#include "mndocument.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

QString replaceTr(const char *text)
{
    // The context is part of the translation key, so it must stay as it is for existing
    // translations to be found.
    return QCoreApplication::translate("MNReplaceDlgImpl", text);
}

QString counted(int n, const char *one, const char *many)
{
    // Only 1 takes the singular.
    return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? replaceTr(one) : replaceTr(many));
}

QString parts(int guests, int groups, int tables)
{
    QStringList list;
    // Kinds with a count of zero are left out: 2 guests, 0 groups and 1 table give "2 guests, 1
    // table", and three zeros give an empty text.
    if (guests > 0)
        list << counted(guests, "guest", "guests");
    if (groups > 0)
        list << counted(groups, "group", "groups");
    if (tables > 0)
        list << counted(tables, "table", "tables");
    return list.join(QStringLiteral(", "));
}

} // namespace

namespace MNReplaceRules {

QString inputError(int mode, const QString &find, const QString &with, bool anyPropertyChecked)
{
    // The mode decides which field is required. When filling empty values 'Find' is not looked at;
    // in the other modes an empty 'With' is accepted.
    if (mode == MNDocument::ReplaceEmpty && with.isEmpty())
        return replaceTr("Type text in 'With'.");
    if (mode != MNDocument::ReplaceEmpty && find.isEmpty())
        return replaceTr("Type text in 'Replace'.");
    if (!anyPropertyChecked)
        return replaceTr("Check one or more properties.");
    return QString();
}

QString previewMessage(int values, int guests, int groups, int tables)
{
    if (values <= 0)
        return replaceTr("No matches");
    QString message =
            replaceTr("Click 'Apply' or 'OK' to make %1 %2")
                    .arg(values)
                    .arg(values == 1 ? replaceTr("replacement") : replaceTr("replacements"));
    const QString where = parts(guests, groups, tables);
    // Without any count the sentence ends after the number of replacements, with no dangling "in".
    if (!where.isEmpty())
        message += replaceTr(" in %1:").arg(where);
    return message;
}

QString resultMessage(int values, int guests, int groups, int tables)
{
    QString message =
            replaceTr("%1 %2 made")
                    .arg(values)
                    .arg(values == 1 ? replaceTr("replacement") : replaceTr("replacements"));
    const QString where = parts(guests, groups, tables);
    if (!where.isEmpty())
        message += replaceTr(" in: %1").arg(where);
    return message;
}

QString changesText(const QString &title, const QMap<QString, int> &changes)
{
    QStringList lines { QStringLiteral("%1:").arg(title) };
    if (changes.isEmpty())
        lines << replaceTr("No changes");
    // A QMap is walked in key order, so the lines come out sorted by description, whatever order
    // the changes were made in.
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        lines << QStringLiteral("%1 [%2]").arg(it.key()).arg(it.value());
    return lines.join(QLatin1Char('\n'));
}

} // namespace MNReplaceRules
