// The page arithmetic of stationery, free of widgets: how millimetres of a
// card or page map to the pixels of a canvas or printed page, which record
// each place of a page shows, where guides lie and what snapping and
// mirroring do to an item.
#pragma once

#include <QList>
#include <QPoint>
#include <QPointF>

class MNStationeryDocument;
class MNStationeryDrawingItem;

// An area of aw x ah millimetres drawn as large as it fits, centred, on a
// device of w x h pixels, keeping its proportions.
class MNStationeryMapping
{
public:
    MNStationeryMapping(double areaWidth, double areaHeight, int width, int height);

    QPoint mmToPixel(double x, double y) const;
    int mmToPixels(double length) const;
    QPointF pixelToMm(int px, int py) const;
    int drawnWidth() const { return m_dw; }
    int drawnHeight() const { return m_dh; }

private:
    double m_aw;
    double m_ah;
    int m_w;
    int m_h;
    int m_dw;
    int m_dh;
};

// Rounds halves away from zero, as all stationery geometry does.
int stationeryRound(double value);

// The 0-based record shown at column c, row r of page (from 1) with the first
// record at startPosition (from 1); negative for the places left empty.
int stationeryPageRecord(int page, int column, int row, int across, int down, int startPosition);

// Pages (or single items, perPage 1) for records, the first page leaving
// startPosition - 1 places empty in page mode; 0 without records.
int stationeryPageCount(int records, int perPage, int startPosition, bool pageMode);

// The pixel offsets from start at which g guides cut a length of extent
// pixels into g + 1 strips: start itself and g lines within (integer
// division), none at the far edge; empty without guides.
QList<int> stationeryGuideLines(int start, int extent, int guides);

// The guide nearest to value among guides dividing length into equal parts
// (the lower one on a tie); value itself without guides.
double stationerySnap(double value, double length, int guides);

// Adds a copy of item reflected through the card's centre and turned half a
// turn (a tent card's other side) at the front of design; returns it.
MNStationeryDrawingItem *mirrorStationeryItem(MNStationeryDocument &design,
                                              const MNStationeryDrawingItem &item);
