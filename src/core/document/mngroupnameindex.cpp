/*
 * Answers name look-ups from a hash kept per thread, filled at the first look-up for a plan and
 * reused while the plan's address and group count stay the same. An appended group is added in
 * place. Any other change told here clears the plan pointer, and the next look-up builds the hash
 * again.
 */
#include "mngroupnameindex.h"

#include "mndocument.h"
#include "mngroup.h"

#include <QHash>

namespace {

struct GroupNameIndex
{
    const MNDocument *plan = nullptr;
    // The size of the plan's list the index was made for.
    qsizetype groups = -1;
    QHash<QString, MNGroup *> byName;
};

GroupNameIndex &groupNameIndex()
{
    thread_local GroupNameIndex index;
    return index;
}

} // namespace

MNGroup *indexedGroupByName(const MNDocument &plan, const QString &name)
{
    GroupNameIndex &index = groupNameIndex();
    const QList<MNGroup *> &groups = plan.groups();
    // The stored plan pointer is only compared, never followed.
    if (index.plan != &plan || index.groups != groups.size()) {
        index.plan = &plan;
        index.groups = groups.size();
        index.byName.clear();
        index.byName.reserve(groups.size());
        for (MNGroup *group : groups) {
            if (!index.byName.contains(group->name()))
                index.byName.insert(group->name(), group);
        }
    }
    MNGroup *found = index.byName.value(name);
    if (found && found->name() != name) {
        // Renamed without the index being told: made again.
        index.plan = nullptr;
        // After the rebuild each key is its group's current name, so this second call cannot come
        // back here.
        return indexedGroupByName(plan, name);
    }
    return found;
}

void groupNameIndexAdded(const MNDocument &plan, MNGroup *group)
{
    GroupNameIndex &index = groupNameIndex();
    if (index.plan != &plan)
        return;
    // The group is already in the list, so an up-to-date index counts exactly one less.
    if (index.groups != plan.groups().size() - 1) {
        index.plan = nullptr;
        return;
    }
    index.groups = plan.groups().size();
    if (!index.byName.contains(group->name()))
        index.byName.insert(group->name(), group);
}

void groupNameIndexChanged(const MNDocument &plan)
{
    GroupNameIndex &index = groupNameIndex();
    if (index.plan == &plan) {
        index.plan = nullptr;
        index.byName.clear();
    }
}
