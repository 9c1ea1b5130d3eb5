// The default proximities between the members of a group (couples, families,
// parties), given within what a plan may hold: the pairs of a group grow with
// the square of its members, and a category of thousands of contacts would
// otherwise take minutes and gigabytes and make a plan too large to read.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class MNDocument;
class MNGroup;
class MNGuest;

// The proximities a plan may hold before no further defaults are given.
constexpr qsizetype MNMaxDefaultProximities = 150000;

// What MNDocument::applyGroupProximityDefaults does, with the groups passed
// over: a group whose pairs would take the plan past the limit gets none
// (counted before any is set, so a group gets all its defaults or none).
QList<MNGroup *> applyGroupProximityDefaultsWithinLimit(MNDocument &plan,
                                                        const QList<MNGuest *> &guests);

// A group passed over as the user is told of it: "'name' (N members)".
QString groupWithoutDefaultsLine(const MNGroup &group);
// What the user is told of the groups passed over (lines as above, the
// first twenty named); empty when there are none.
QString groupsWithoutDefaultsMessage(const QStringList &lines);
