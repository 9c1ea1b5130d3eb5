/*
 * Turns the guest list into an expected attendance and from that into a cost and a text. Each
 * guest adds the whole percent of their RSVP state to the total and to their age group, and the
 * sums are divided by 100 once at the end. The cost and the text both take their whole numbers
 * from roundedAttendance, so the figures shown are the ones paid for.
 */
#include "mnbudgetestimate.h"

#include "mndocument.h"
#include "mnguest.h"

#include <QCoreApplication>

#include <cmath>

namespace MNBudget {

namespace {

int percentOf(int rsvp, const QList<int> &chances)
{
    if (rsvp == 5)
        return 100;
    // A chances list with fewer than five entries gives 0 for the states it lacks instead of being
    // read past its end.
    if (rsvp < 0 || rsvp > 4 || rsvp >= chances.size())
        return 0;
    return chances.at(rsvp);
}

} // namespace

double chanceOf(int rsvp, const QList<int> &chances)
{
    return percentOf(rsvp, chances) / 100.0;
}

MNAttendanceEstimate estimate(const MNDocument &document, const QList<int> &chances)
{
    // Summed in whole percent, so 2.5 guests are exactly 2.5 when rounded.
    qint64 total = 0;
    qint64 adults = 0;
    qint64 children = 0;
    for (const MNGuest *guest : document.guestList()) {
        const int p = percentOf(guest->rsvp(), chances);
        total += p;
        if (guest->age() == 0)
            adults += p;
        else if (guest->age() == 1)
            children += p;
    }
    return { total / 100.0, adults / 100.0, children / 100.0 };
}

qint64 roundedCount(double expected)
{
    return qint64(std::llround(expected));
}

RoundedAttendance roundedAttendance(const MNAttendanceEstimate &estimate)
{
    // Rounded on their own, 14.5 adults and 1.5 children would read as 15 and
    // 2 of 16 guests.
    RoundedAttendance rounded;
    rounded.total = roundedCount(estimate.total);
    rounded.adults = qMin(roundedCount(estimate.adults), rounded.total);
    // For 14.5 adults and 1.5 children the total stays 16, the adults round to 15 and the children
    // get the 1 left over.
    rounded.children = qMax<qint64>(0, rounded.total - rounded.adults);
    return rounded;
}

qint64 estimatedCost(qint64 fixedCost, qint64 costPerAdult, qint64 costPerChild,
                     const MNAttendanceEstimate &estimate)
{
    const RoundedAttendance rounded = roundedAttendance(estimate);
    // Both factors are 64-bit, so 999999999 for each of 15 adults gives 14999999985 without
    // wrapping.
    return fixedCost + costPerAdult * rounded.adults + costPerChild * rounded.children;
}

QString attendanceText(const MNAttendanceEstimate &estimate)
{
    const RoundedAttendance rounded = roundedAttendance(estimate);
    return QCoreApplication::translate("MNNumbersAndBudgetDlgImpl", "%1 ( %2 adults, %3 children )")
            .arg(rounded.total)
            .arg(rounded.adults)
            .arg(rounded.children);
}

} // namespace MNBudget
