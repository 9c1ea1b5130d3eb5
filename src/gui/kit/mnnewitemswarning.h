// What the user is told after new items went onto the floor plan: some are
// left on top of others, or reach past the walls. At most one message.
#pragma once

void warnAboutNewItems(int overlapping, bool outside);
