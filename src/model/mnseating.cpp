/*
 * Finds a table's position by pointer identity in whatever tableList() the implementing class
 * supplies.
 */
#include "mnseating.h"

MNSeating::~MNSeating() = default;

int MNSeating::tableIndex(const MNTable *table) const
{
    const QList<MNTable *> tables = tableList();
    for (int i = 0; i < tables.size(); ++i) {
        if (tables.at(i) == table)
            return i;
    }
    return -1;
}
