// The display options of the chart pages, as their filter bars set them.
#pragma once

#include <QList>

struct MNChartOptions
{
    int columns = 1;
    bool showNotes = false;
    bool showMeal = false;
    bool showSpecial = false;
    bool showColumnHeaders = true;
    bool showTables = true;
    bool showTableSections = false;
    bool showSeatNumbers = false;
    bool showRsvp = false;
    bool byGuest = true;
    // A guest name order code, 0-10.
    int nameOrder = 0;
    bool showGroup = false;
    bool showNumberInGroup = false;
    // 0 seat number, 1 name, 2 VIPs first, then name.
    int sortOrder = 0;
    // A guest filter code (MNGuest::Filter); 4 is every guest. Only the
    // Guest Chart uses it.
    int guestFilter = 4;
    // One flag per custom field, in the plan's order; missing ones are off.
    QList<bool> customFields;
};
