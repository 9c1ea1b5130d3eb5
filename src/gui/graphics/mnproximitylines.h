// Which lines the floor plan draws between the seats of two guests: the
// proximities wished, the wishes the seating does not meet (all of them or
// only the critical ones) and the pairs seated closer than a social distance.
// The choice of pairs is kept apart from the drawing so that the limits and
// the rules can be checked without a scene.
#pragma once

#include <QList>
#include <QPointF>
#include <QSet>
#include <QString>

class MNDocument;
class MNGuest;

// One line to draw, from first to second, in the colour of the proximity kind.
struct MNGuestLine
{
    MNGuest *first = nullptr;
    MNGuest *second = nullptr;
    int kind = 0;
};

// A seated guest and the scene position of their seat.
struct MNSeatedGuest
{
    MNGuest *guest = nullptr;
    QPointF position;
};

namespace MNProximityLines {

// More lines than this in one display would bury the plan and the GUI.
constexpr int kMaxLines = 2000;

// The seated pairs of one level, first to second as the plan keeps them.
// With selectedOnly only pairs with one of the guests.
QList<MNGuestLine> levelLines(const MNDocument *document, int level, bool selectedOnly,
                              bool includeCustom, const QSet<MNGuest *> &guests);
// The seated pairs of every level, in drawing order: next to, near, near but
// not next to, not next to, not near.
QList<MNGuestLine> allLevelLines(const MNDocument *document, bool selectedOnly, bool includeCustom,
                                 const QSet<MNGuest *> &guests);
// The wishes the seating does not meet. Stops as soon as the lines exceed
// kMaxLines, keeping them, and then answers false.
bool issueLines(const MNDocument *document, bool selectedOnly, bool includeCustom,
                const QSet<MNGuest *> &guests, QList<MNGuestLine> &lines);
// Only the issues a guest cannot make up for by another partner of the same
// wish; the same limit.
bool criticalIssueLines(const MNDocument *document, bool selectedOnly, bool includeCustom,
                        const QSet<MNGuest *> &guests, QList<MNGuestLine> &lines);
// The pairs of seats closer than distance (plan units) whose guests are not
// of the same group; two guests without a group count as one group. Keeps at
// most keep pairs in list order and returns how many there are in all.
int socialDistancingLines(const QList<MNSeatedGuest> &seats, double distance, int keep,
                          QList<MNGuestLine> &lines);

// The message for too many pairs of one level (allLevels false) or of all.
QString tooManyPairsText(int count, bool allLevels, bool selectedOnly, bool includeCustom);
// The message for an issue display stopped at its limit.
QString tooManyConflictsText(bool selectedOnly, bool includeCustom);
QString tooManyDistancingText(int count);

} // namespace MNProximityLines
