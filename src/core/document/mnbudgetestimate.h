// The numbers-and-budget estimate: how many guests are expected to attend,
// by their RSVP status and the chance of each status, and what it costs.
// Costs are whole currency units up to 999999999 each, so the total is kept
// in 64 bits.
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

class MNDocument;

struct MNAttendanceEstimate
{
    double total = 0;
    double adults = 0;
    double children = 0;
};

namespace MNBudget {

// chances: percent for the RSVP states 0 to 4 (unset, accepted, sent,
// declined, cancelled); arrived guests always count, other states never.
double chanceOf(int rsvp, const QList<int> &chances);
MNAttendanceEstimate estimate(const MNDocument &document, const QList<int> &chances);
// Halves away from zero.
qint64 roundedCount(double expected);
// The expected total, adults and children as whole guests that add up: the
// total and the adults are rounded, the children are what remains (every
// guest is an adult or a child).
struct RoundedAttendance
{
    qint64 total = 0;
    qint64 adults = 0;
    qint64 children = 0;
};
RoundedAttendance roundedAttendance(const MNAttendanceEstimate &estimate);
qint64 estimatedCost(qint64 fixedCost, qint64 costPerAdult, qint64 costPerChild,
                     const MNAttendanceEstimate &estimate);
// "16 ( 15 adults, 1 children )"
QString attendanceText(const MNAttendanceEstimate &estimate);

} // namespace MNBudget
