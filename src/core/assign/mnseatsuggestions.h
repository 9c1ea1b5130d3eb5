// The guests who would raise the plan's score most on one seat, found by
// trying each of them there on a scratch copy of the plan.
#pragma once

#include <QList>
#include <QString>

class MNDocument;
class MNTable;

struct MNSeatSuggestion
{
    QString text;
    int gain = 0;
    // Position in the plan's guest list; -1 for the placeholder entries.
    int guestIndex = -1;
};

// At most maxSuggestions entries "Name (+gain)" (tagged " [assigned/locked]"),
// best gain first, equal gains in character order of their texts; the one
// entry "<No suggestions>" when no guest raises the score. Guests whose RSVP
// state bars a seat are not tried. Stops trying guests once timeLimitMs have
// passed (checked after each guest); a negative limit tries everyone.
QList<MNSeatSuggestion> seatSuggestions(const MNDocument &doc, MNTable *table, int seat,
                                        int timeLimitMs = 2000);
// The one entry shown when the selection is not a single seat.
MNSeatSuggestion selectSingleSeatSuggestion();
// Best gain first, equal gains by text (case-sensitive), cut to the first five.
void sortAndCutSuggestions(QList<MNSeatSuggestion> &entries);
