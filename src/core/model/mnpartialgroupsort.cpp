/*
 * Finds the place for one partial group by a linear scan of a list that must already be in the
 * same order; a null group is ignored.
 */
#include "mnpartialgroupsort.h"

#include "mnpartialgroup.h"
#include "mnsortkeys.h"

void insertPartialGroupSorted(QList<MNPartialGroup *> &list, MNPartialGroup *group, bool vipsFirst)
{
    if (!group)
        return;
    const QString key = naturalSortKey(group->name(false));
    const int vips = vipsFirst ? group->vipCount() : 0;
    for (int i = 0; i < list.size(); ++i) {
        MNPartialGroup *existing = list.at(i);
        if (vipsFirst) {
            const int existingVips = existing->vipCount();
            // With VIP counts 3, 1, 0 in the list, a new group with 1 passes the 3, is compared by
            // name with the 1 and at the latest goes before the 0.
            if (vips < existingVips)
                continue;
            if (vips > existingVips) {
                list.insert(i, group);
                return;
            }
        }
        if (QString::localeAwareCompare(key, naturalSortKey(existing->name(false))) <= 0) {
            list.insert(i, group);
            return;
        }
    }
    list.append(group);
}
