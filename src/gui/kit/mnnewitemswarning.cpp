/*
 * Chooses between two warnings from what the caller has already counted and tested. An overlap
 * goes first: with overlapping 2 and outside true, only the overlap is told.
 */
#include "mnnewitemswarning.h"

#include "mnmessages.h"

#include <QCoreApplication>

namespace {

QString tr(const char *text)
{
    // The texts are looked up under this context, so translations must be filed under that name.
    return QCoreApplication::translate("MNFloorPlanGraphicsScene", text);
}

} // namespace

void warnAboutNewItems(int overlapping, bool outside)
{
    // Only whether the count is above zero matters; the number itself is not shown.
    if (overlapping > 0) {
        showWarningMessage(
                tr("At least one item is overlapping another item. You might like to Undo this "
                   "operation and increase the room size (click the ruler button at the top of "
                   "the 'Floor plan' pane or drag the bottom right corner of the room)."),
                tr("OK"));
        return;
    }
    if (outside)
        showWarningMessage(
                tr("At least one new item is outside the boundary of the room. You might like to "
                   "increase the room size (click the ruler button at the top of the 'Floor "
                   "plan' pane or drag the bottom right corner of the room)."),
                tr("OK"));
}
