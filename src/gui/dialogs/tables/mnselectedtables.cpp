/*
 * Builds the text that tells which tables a dialog will act on: their count, then their sorted
 * names, one to a line, shortened by abbreviateList().
 */
#include "mnselectedtables.h"

#include "mntable.h"
#include "mntexthelpers.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

QString selectedTablesSummary(const QList<MNTable *> &tables)
{
    QStringList names;
    for (const MNTable *table : tables)
        names << table->name();
    // Plain code-unit order, not the natural order of the lists.
    std::sort(names.begin(), names.end());
    const int count = int(tables.size());
    // The names are filled in last, so a "%1" within a table's name is not taken for a
    // placeholder.
    return QCoreApplication::translate("MNSelectedTables", "%1 %2 selected:\n%3")
            .arg(count)
            .arg(count < 2 ? QCoreApplication::translate("MNSelectedTables", "table")
                           : QCoreApplication::translate("MNSelectedTables", "tables"))
            .arg(abbreviateList(names, 10).join(QLatin1Char('\n')));
}
