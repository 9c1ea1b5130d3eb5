// Moving selected guests round their own tables by a number of seats, past
// the seats of locked guests.
#pragma once

#include <QList>
#include <QString>

class MNDocument;
class MNGuest;
class MNTable;
struct GuestTableSeat;

// The seat reached from seat by counting steps seats in the direction,
// skipping locked seats of the plan; seat itself when steps is 0 or less or
// when no other seat can be reached.
int shuffleTargetSeat(const MNDocument &doc, MNTable *table, int seat, int steps, bool clockwise);

// The moves that shuffle the guests, in the order seatGuests must apply them
// so that the guests they displace fill the places left behind. Guests
// without a seat, and those whose target is their own seat, make no move.
QList<GuestTableSeat> shuffleMoves(const MNDocument &doc, const QList<MNGuest *> &guests, int steps,
                                   bool clockwise);

int lockedGuestCount(const QList<MNGuest *> &guests);
// "1 selected guest is locked. Locked guests cannot be shuffled." and the plural.
QString lockedGuestsRefusal(int count);
