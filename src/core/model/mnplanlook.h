// The look of the floor plan or of the table plan as a plan keeps it: fills,
// outlines, text colours, fonts, the selection colour and the seat-label
// format. One record serves both panes; the table plan has no colour outside
// the room and only the table plan has a legend.
#pragma once

#include "mngradient.h"

#include <QColor>
#include <QFont>
#include <QString>

struct MNPlanLook
{
    // The look of a new plan.
    MNPlanLook();

    bool operator==(const MNPlanLook &other) const;
    bool operator!=(const MNPlanLook &other) const { return !(*this == other); }

    MNGradient seatsFill;
    QColor seatsEdgeColour;
    MNGradient tablesFill;
    QColor tablesEdgeColour;
    MNGradient insideFill;
    QColor outsideColour;
    QColor seatsTextColour;
    QColor tableTextColour;
    QFont tableFont;
    QFont seatFont;
    // Invalid until a colour is chosen or settled on the palette's highlight.
    QColor selectedColour;
    QColor legendColour;
    QFont legendFont;
    QString customNameFormat;
};
