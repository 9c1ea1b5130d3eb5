// The numbers of the summary report, gathered by the plan document in one
// pass (MNDocument::summaryStatistics).
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// A count over all guests, and over those who accepted, who arrived (not
// counted as accepted) and who have a seat.
template<typename T> struct MNStatisticsBreakdown
{
    T all {};
    T accepted {};
    T arrived {};
    T seated {};
};

using MNCountBreakdown = MNStatisticsBreakdown<int>;
using MNMapBreakdown = MNStatisticsBreakdown<QMap<QString, int>>;
// One map per custom field, in the order of the custom-field list. In 64
// bits: sums of numbers and amounts soon leave the int range.
using MNFieldMapBreakdown = MNStatisticsBreakdown<QList<QMap<QString, qint64>>>;

struct MNSummaryStatistics
{
    int guests = 0;
    int accepted = 0;
    int arrived = 0;
    int seated = 0;
    MNCountBreakdown male;
    MNCountBreakdown female;
    MNCountBreakdown undefinedGender;
    MNCountBreakdown adults;
    MNCountBreakdown children;
    MNCountBreakdown vip;
    MNCountBreakdown notVip;
    // By RSVP code 0-5.
    int rsvp[6] = {};
    int rsvpSeated[6] = {};
    int rsvpUnseated[6] = {};
    // Stored guest pairs; neutral pairs are never stored, so entry 2 stays 0.
    int proximities = 0;
    int proximitiesByLevel[6] = {};
    int tables = 0;
    int seats = 0;
    // Meal course, or special requirement, to the number of guests.
    MNMapBreakdown meals;
    MNMapBreakdown specials;
    // Counts of values; a Number field holds its sum, and a Currency field its
    // sum in hundredths, under the word for "Sum".
    MNFieldMapBreakdown customFields;
    // Kind, size and seat count to the number of tables so described.
    QMap<QStringList, int> tableKinds;
};
