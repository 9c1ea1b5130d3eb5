// Read-only counts of the plan's elements.
#include "mndocument.h"

#include "mngroup.h"
#include "mnguest.h"
#include "mntable.h"

#include <algorithm>

// Answers counting questions about the plan by walking its guest list, its table list or one
// group's members at the time of the call. No total is stored here, so a result matches the plan
// as it stands and costs a full pass. Guest counts test each guest's own state, while seat counts
// go from table to seat to guest.
int MNDocument::acceptedGuestCount() const
{
    return int(std::count_if(m_guests.cbegin(), m_guests.cend(), [](const MNGuest *guest) {
        return guest->rsvp() == MNGuest::RsvpAccepted;
    }));
}

int MNDocument::unlockedGuestCount() const
{
    return int(std::count_if(m_guests.cbegin(), m_guests.cend(),
                             [](const MNGuest *guest) { return !guest->isLocked(); }));
}

int MNDocument::incompatibleRsvpSeatedCount() const
{
    // The RSVP test comes first, so a seat is looked up just for guests whose answer rules out
    // sitting.
    return int(std::count_if(m_guests.cbegin(), m_guests.cend(), [this](const MNGuest *guest) {
        return !isAssignableByRsvp(guest) && findGuest(guest);
    }));
}

int MNDocument::movableGroupMemberCount(const MNGroup *group, bool vipOnly) const
{
    if (!group)
        return 0;
    const QList<MNGuest *> members = group->guests();
    // With vipOnly false the VIP test drops out and every movable member counts.
    return int(std::count_if(members.cbegin(), members.cend(), [vipOnly](const MNGuest *guest) {
        return isMovableGuest(guest) && (!vipOnly || guest->isVip());
    }));
}

int MNDocument::totalSeatCount() const
{
    int seats = 0;
    for (const MNTable *table : m_tables)
        seats += table->seatCount();
    return seats;
}

int MNDocument::lockedSeatCount(const MNTable *table) const
{
    if (!table)
        return 0;
    int locked = 0;
    const int seats = table->seatCount();
    for (int seat = 0; seat < seats; ++seat) {
        // An empty seat gives a null guest and is passed over, so only occupied seats can count as
        // locked.
        const MNGuest *guest = table->guest(seat);
        if (guest && guest->isLocked())
            ++locked;
    }
    return locked;
}

int MNDocument::unlockedSeatTotal() const
{
    int unlocked = 0;
    for (MNTable *table : m_tables) {
        const int seats = table->seatCount();
        for (int seat = 0; seat < seats; ++seat) {
            // The decision is left to isSeatLocked, which is asked about empty seats too.
            if (!isSeatLocked(table, seat))
                ++unlocked;
        }
    }
    return unlocked;
}

int MNDocument::tableCountOfShape(int shape) const
{
    return int(std::count_if(m_tables.cbegin(), m_tables.cend(),
                             [shape](const MNTable *table) { return table->shape() == shape; }));
}

void MNDocument::countGuestsByRsvp(int &unset, int &sent, int &accepted, int &declined,
                                   int &cancelled, int &arrived) const
{
    // The totals start from zero here, so values the caller left in them do not leak in.
    unset = sent = accepted = declined = cancelled = arrived = 0;
    for (const MNGuest *guest : m_guests) {
        switch (guest->rsvp()) {
        case MNGuest::RsvpUnset:
            ++unset;
            break;
        case MNGuest::RsvpAccepted:
            ++accepted;
            break;
        case MNGuest::RsvpSent:
            ++sent;
            break;
        case MNGuest::RsvpDeclined:
            ++declined;
            break;
        case MNGuest::RsvpCancelled:
            ++cancelled;
            break;
        case MNGuest::RsvpArrived:
            ++arrived;
            break;
        // A code outside the six is counted nowhere, so the six totals can then add up to less
        // than the number of guests.
        default:
            break;
        }
    }
}
