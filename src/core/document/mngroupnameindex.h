// The index of a plan's groups by name behind MNDocument::findGroupByName, so
// that reading thousands of rows or cards, each naming its group, does not
// walk the groups for each. One per thread, for the plan last looked up in;
// the plan's operations tell it of every change to its groups and names.
#pragma once

class MNDocument;
class MNGroup;
class QString;

// The first group of that exact name in the plan's list, or null.
MNGroup *indexedGroupByName(const MNDocument &plan, const QString &name);
// A group appended to the plan's list.
void groupNameIndexAdded(const MNDocument &plan, MNGroup *group);
// Groups removed, renamed or replaced: the index is built again when next used.
void groupNameIndexChanged(const MNDocument &plan);
