// The table the custom seat-numbers dialog draws while the user labels each
// seat: the values of the table dialog, not yet stored in the plan.
#pragma once

#include "mngradient.h"
#include "mntable.h"

#include <QList>
#include <QString>
#include <QStringList>

class MNDocument;

struct MNCustomSeatsRequest
{
    MNDocument *document = nullptr;
    QString tableName;
    int shape = 0;
    int seatsAcross = 0;
    int seatsDown = 0;
    int seatsAcross2 = 0;
    int seatsDown2 = 0;
    QList<MNSection> sections;
    // One label per seat.
    QStringList labels;
    bool autoSize = true;
    // Metres.
    double sizeAcross = 0.0;
    double sizeDown = 0.0;
    int angle = 0;
    bool spaceSeatsEvenly = true;
    MNGradient fill;
    int end1Curve = 0;
    int end2Curve = 0;
};
