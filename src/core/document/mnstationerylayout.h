// The page and card geometry of a stationery design, in millimetres: a page
// holding itemsAcross x itemsDown cards from the margins, with gaps between
// them. A new layout is one A4 portrait page holding one card.
#pragma once

#include <QString>

struct MNStationeryLayout
{
    QString name;
    QString manufacturer;
    QString type;
    double pageWidth = 210;
    double pageHeight = 297;
    double itemWidth = 210;
    double itemHeight = 297;
    double leftMargin = 0;
    double topMargin = 0;
    double hGap = 0;
    double vGap = 0;
    int itemsAcross = 1;
    int itemsDown = 1;

    bool operator==(const MNStationeryLayout &other) const;
    bool operator!=(const MNStationeryLayout &other) const { return !(*this == other); }
};
