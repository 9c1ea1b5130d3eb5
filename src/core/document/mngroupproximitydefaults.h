// The default proximities between the members of a group (couples, families,
// parties), given within what a plan may hold: the pairs of a group grow with
// the square of its members, and a category of thousands of contacts would
// otherwise take minutes and gigabytes and make a plan too large to read.
#pragma once

#include <QList>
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
