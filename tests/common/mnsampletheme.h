// A theme for tests of the theme line: every colour and fill set to a value
// of its own, the fonts left as they are made.
#pragma once

#include "mnthemes.h"

#include <QColor>

inline MNTheme sampleTheme(const QString &name)
{
    MNTheme theme;
    theme.name = name;
    theme.tablesFill = MNGradient(Qt::white, QColor(234, 234, 234), 0);
    theme.tablesEdgeColour = QColor(214, 214, 214);
    theme.seatsFill = MNGradient(Qt::white, QColor(229, 220, 184), 0);
    theme.seatsEdgeColour = QColor(214, 165, 90);
    theme.insideFill = MNGradient(Qt::white, Qt::white, 0);
    theme.outsideColour = QColor(204, 204, 204);
    theme.seatsTextColour = QColor(86, 66, 36);
    theme.tableTextColour = QColor(86, 86, 86);
    theme.selectedColour = QColor(10, 20, 30);
    return theme;
}
