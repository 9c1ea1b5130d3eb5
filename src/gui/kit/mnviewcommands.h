// Rules that several panes' selection commands share.
#pragma once

#include <QList>

class MNDocument;
class MNGuest;

// Unassigns the guests (rescored, undo-able), then tells how many locked
// guests the selection held: those keep their seats.
void unassignGuestsTellingLocked(MNDocument *document, const QList<MNGuest *> &guests, int locked);
// The refusal of a proximity among fewer than two guests.
void refuseProximityOfOneGuest();
