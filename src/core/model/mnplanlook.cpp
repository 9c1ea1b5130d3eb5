/*
 * Sets the starting values of a plan's look and compares two looks field by field.
 */
#include "mnplanlook.h"

MNPlanLook::MNPlanLook()
    : seatsFill(Qt::white, QColor(229, 220, 184), 0),
      seatsEdgeColour(214, 165, 90),
      tablesFill(Qt::white, QColor(234, 234, 234), 0),
      tablesEdgeColour(214, 214, 214),
      insideFill(Qt::white, Qt::white, 0),
      outsideColour(204, 204, 204),
      seatsTextColour(86, 66, 36),
      tableTextColour(86, 86, 86),
      legendColour(Qt::black),
      customNameFormat(QStringLiteral("{title} {first} {last} {suffix}"))
{
    // Only the point sizes are set; family and style stay those of the application's default font
    // at the time of construction.
    tableFont.setPointSize(28);
    seatFont.setPointSize(16);
    legendFont.setPointSize(18);
}

// A field added to the struct has to be added here too, or looks that differ only in it count as
// equal, and operator!= follows suit.
bool MNPlanLook::operator==(const MNPlanLook &other) const
{
    return seatsFill == other.seatsFill && seatsEdgeColour == other.seatsEdgeColour
            && tablesFill == other.tablesFill && tablesEdgeColour == other.tablesEdgeColour
            && insideFill == other.insideFill && outsideColour == other.outsideColour
            && seatsTextColour == other.seatsTextColour && tableTextColour == other.tableTextColour
            && tableFont == other.tableFont && seatFont == other.seatFont
            && selectedColour == other.selectedColour && legendColour == other.legendColour
            && legendFont == other.legendFont && customNameFormat == other.customNameFormat;
}
