/*
 * Converts between card millimetres and device pixels, and works out which record falls on which
 * place of a page. MNStationeryMapping fixes the drawn size once in its constructor, and its
 * conversions then share that size and the centring margins. The rest are free functions without
 * state, of which only mirrorStationeryItem changes a design.
 */
#include "mnstationerygeometry.h"

#include "mnstationerydocument.h"
#include "mnsystem.h"

#include <cmath>

int stationeryRound(double value)
{
    return int(std::lround(value));
}

// Sides that are not positive become 1, so the divisions by m_aw and m_ah hold.
MNStationeryMapping::MNStationeryMapping(double areaWidth, double areaHeight, int width,
                                         int height)
    : m_aw(areaWidth > 0 ? areaWidth : 1), m_ah(areaHeight > 0 ? areaHeight : 1), m_w(width),
      m_h(height)
{
    // The side that fills the device sets the scale: 100 x 50 mm on 400 x 400 pixels gives 2 > 1,
    // so 400 x 200 are drawn. Testing m_h first avoids dividing by zero.
    if (m_h <= 0 || m_aw / m_ah > double(m_w) / m_h) {
        m_dw = m_w;
        m_dh = stationeryRound(m_w * m_ah / m_aw);
    } else {
        m_dh = m_h;
        m_dw = stationeryRound(m_h * m_aw / m_ah);
    }
}

QPoint MNStationeryMapping::mmToPixel(double x, double y) const
{
    return QPoint(stationeryRound(x / m_aw * m_dw + (m_w - m_dw) * 0.5),
                  stationeryRound(y / m_ah * m_dh + (m_h - m_dh) * 0.5));
}

// Uses the horizontal scale and no margin, so it suits lengths and not positions.
int MNStationeryMapping::mmToPixels(double length) const
{
    return stationeryRound(length / m_aw * m_dw);
}

QPointF MNStationeryMapping::pixelToMm(int px, int py) const
{
    return QPointF(m_dw > 0 ? (px - (m_w - m_dw) * 0.5) * m_aw / m_dw : 0.0,
                   m_dh > 0 ? (py - (m_h - m_dh) * 0.5) * m_ah / m_dh : 0.0);
}

int stationeryPageRecord(int page, int column, int row, int across, int down, int startPosition)
{
    // With 2 across, 5 down and start position 3, page 1 begins at record -2 and page 2 at record
    // 8.
    return ((page - 1) * down + row) * across + column - startPosition + 1;
}

int stationeryPageCount(int records, int perPage, int startPosition, bool pageMode)
{
    int count = records;
    // The skipped places count as used: 20 records at 10 a page from position 3 make 22 places, so
    // 3 pages.
    if (pageMode && count > 0)
        count += startPosition - 1;
    if (count <= 0 || perPage <= 0)
        return 0;
    return (count + perPage - 1) / perPage;
}

QList<int> stationeryGuideLines(int start, int extent, int guides)
{
    QList<int> lines;
    if (guides <= 0)
        return lines;
    // Multiplying before dividing keeps rounding from adding up: extent 100 with 2 guides gives 0,
    // 33 and 66.
    for (int k = 0; k <= guides; ++k)
        lines << start + (k * extent) / (guides + 1);
    return lines;
}

double stationerySnap(double value, double length, int guides)
{
    if (guides <= 0)
        return value;
    double best = value;
    double bestDistance = -1;
    for (int i = 1; i <= guides; ++i) {
        const double guide = length * i / (guides + 1);
        const double distance = std::abs(guide - value);
        // The strict comparison keeps the lower guide on a tie. No distance is too far to snap.
        if (bestDistance < 0 || distance < bestDistance) {
            best = guide;
            bestDistance = distance;
        }
    }
    return best;
}

MNStationeryDrawingItem *mirrorStationeryItem(MNStationeryDocument &design,
                                              const MNStationeryDrawingItem &item)
{
    MNStationeryDrawingItem *copy = item.clone(design);
    // A new item, not the one it copies.
    copy->setIdentity(MNStationeryDrawingItem::newIdentity());
    // On a 90 x 50 card, an item at (20, 10) turned 90 goes to (70, 40) turned 270.
    copy->setPosition(design.itemWidth() - item.x(), design.itemHeight() - item.y());
    copy->setRotation(normalizedAngle(item.rotation() + 180));
    design.insertItem(copy);
    return copy;
}
