// The order of the groups listed per table in the table chart.
#pragma once

#include <QList>

class MNPartialGroup;

// Inserts the partial group into a list kept in order: with vipsFirst by VIP
// count, most first, then by group name (natural sort key); otherwise by group
// name only. The new group goes before the groups that compare equal to it.
void insertPartialGroupSorted(QList<MNPartialGroup *> &list, MNPartialGroup *group, bool vipsFirst);
