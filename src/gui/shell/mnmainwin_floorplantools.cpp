// The floor plan's tool windows that the view cannot make itself: they live
// with the layout dialogs, above the graphics layer.
#include "mnbackgroundimagesizingdlgimpl.h"
#include "mnmagnificationdlgimpl.h"
#include "mnmainwinimpl.h"

// Creates the floor plan's sizing and magnification windows for callers that know them by their
// base types, and runs the feature measurement as a modal question whose answer is written back
// only on OK.
MNMagnificationWindow *MNMainWinImpl::createMagnificationWindow(QWidget *parent, int size,
                                                                double level)
{
    return new MNMagnificationDlgImpl(parent, size, level);
}

MNBackgroundSizingWindow *MNMainWinImpl::createBackgroundSizingWindow(QWidget *parent,
                                                                      int direction)
{
    return new MNBackgroundImageSizingDlgImpl(parent, direction);
}

bool MNMainWinImpl::runFeatureMeasurementDialog(QWidget *parent, MNFeatureMeasurement &measurement)
{
    // Starts from the caller's values, so accepting without a change writes the same measurement
    // back.
    MNBackgroundImageSizingDlg2Impl dialog(parent, measurement.distance, measurement.unit,
                                           measurement.autoSizeRoom);
    // Cancel returns before the first assignment, so the caller's measurement stays whole.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    measurement.distance = dialog.distance();
    measurement.unit = dialog.units();
    measurement.autoSizeRoom = dialog.autoSizeRoom();
    return true;
}
