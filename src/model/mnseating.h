// The seating over which scores are computed: who sits where, and the plan's
// tables. Implemented by the plan document and by the assignment's candidates.
#pragma once

#include <QList>

class MNGuest;
class MNTable;

class MNSeating
{
public:
    MNSeating() = default;
    MNSeating(const MNSeating &) = default;
    MNSeating &operator=(const MNSeating &) = default;
    virtual ~MNSeating();

    // True when the guest has a seat; the table and seat index go to the
    // outputs that are given.
    virtual bool findGuest(const MNGuest *guest, MNTable **table = nullptr,
                           int *seat = nullptr) const = 0;
    virtual QList<MNTable *> tableList() const = 0;

    // The table's index in the plan's table list, -1 when it is not there.
    int tableIndex(const MNTable *table) const;
};
