// Several seatings of one plan in one operation: the numbered plan files they
// go to, the seating loop, and the worsening of the proximities of guests who
// sat together, so that the next seating separates them.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class MNDocument;

// The level that leaves a proximity as it is.
constexpr int kMultiSeatingUnchanged = 6;

// "wedding-1.mn", "wedding-2.mn" ... for the plan at planPath; the base name
// ends at the file name's first full stop.
QStringList multiSeatingFileNames(const QString &planPath, int count);
// The names inside folder, with native separators.
QStringList multiSeatingFilePaths(const QString &folder, const QString &planPath, int count);

// How the pairs who sat together are pushed apart after a seating. A level of
// kMultiSeatingUnchanged leaves those pairs alone; without "any", only pairs
// at neutral or not next to change, so wishes to sit together survive.
struct MNProximityWorsening
{
    bool nextFromAny = false;
    int nextToLevel = 4;
    bool nearFromAny = false;
    int nearToLevel = 3;
};

// Moves the pairs of the plan's current seating to the worse levels (never
// to a better one), without signals, then rescores the plan.
void worsenSeatedProximities(MNDocument &document, const MNProximityWorsening &worsening);

// What the loop asks of its caller for each seating.
struct MNMultiSeatingSteps
{
    // Before seating number (from 1) of count starts.
    std::function<void(int number, int count)> beginSeating;
    // Runs the configured assignment on the live plan.
    std::function<void()> assign;
    // Whether the user stopped the run.
    std::function<bool()> stopped;
    // Writes the live plan to the path; false when that failed (the caller
    // tells the user).
    std::function<bool(const QString &path)> write;
};

// For every path: assign, stop without writing when stopped, write, and
// worsen the proximities unless it was the last seating. True when every
// file was written (also for no paths).
bool runMultiSeatingLoop(MNDocument &document, const QStringList &paths,
                         const MNProximityWorsening &worsening, const MNMultiSeatingSteps &steps);
