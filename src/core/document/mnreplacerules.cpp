#include "mnreplacerules.h"

#include "mndocument.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("MNReplaceDlgImpl", text);
}

QString counted(int n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? tr(one) : tr(many));
}

QString parts(int guests, int groups, int tables)
{
    QStringList list;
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
    if (mode == MNDocument::ReplaceEmpty && with.isEmpty())
        return tr("Type text in 'With'.");
    if (mode != MNDocument::ReplaceEmpty && find.isEmpty())
        return tr("Type text in 'Replace'.");
    if (!anyPropertyChecked)
        return tr("Check one or more properties.");
    return QString();
}

QString previewMessage(int values, int guests, int groups, int tables)
{
    if (values <= 0)
        return tr("No matches");
    QString message = tr("Click 'Apply' or 'OK' to make %1 %2")
                              .arg(values)
                              .arg(values == 1 ? tr("replacement") : tr("replacements"));
    const QString where = parts(guests, groups, tables);
    if (!where.isEmpty())
        message += tr(" in %1:").arg(where);
    return message;
}

QString resultMessage(int values, int guests, int groups, int tables)
{
    QString message =
            tr("%1 %2 made").arg(values).arg(values == 1 ? tr("replacement") : tr("replacements"));
    const QString where = parts(guests, groups, tables);
    if (!where.isEmpty())
        message += tr(" in: %1").arg(where);
    return message;
}

QString changesText(const QString &title, const QMap<QString, int> &changes)
{
    QStringList lines { QStringLiteral("%1:").arg(title) };
    if (changes.isEmpty())
        lines << tr("No changes");
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        lines << QStringLiteral("%1 [%2]").arg(it.key()).arg(it.value());
    return lines.join(QLatin1Char('\n'));
}

} // namespace MNReplaceRules
