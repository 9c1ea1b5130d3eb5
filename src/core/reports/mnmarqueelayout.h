// The arithmetic of the scrolling chart: where text and floor plan go, how
// rows are dealt to columns and what the column headers say. Pure, so the
// display and its tests share one copy.
#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

namespace MNMarqueeLayout {

// Rows per column: rows / columns rounded up; 0 without rows.
int rowsPerColumn(int rowCount, int columns);

// Where column text starts and ends: the first letters of text up to where it
// differs from its neighbour column's key, upper-cased.
QString rangeLabel(const QString &text, const QString &neighbour, int maxLength);

// The text and floor-plan areas of inner (the widget less one pixel right and
// bottom) for a text share in percent, title and footer heights and the floor
// plan's position (0 left, 1 top).
QRect textRect(const QRect &inner, int textPercent, int titleHeight, int footerHeight,
               int floorPlanPosition);
QRect floorPlanRect(const QRect &inner, int textPercent, int titleHeight, int footerHeight,
                    int floorPlanPosition);

// Each field's share of a column's width from character counts (at least 2
// per field) of the header words and every row's cells; offsets are the sums
// of the shares before each field.
void columnShares(const QStringList &headerWords, const QList<QStringList> &cells,
                  int fieldCount, QList<float> *shares, QList<float> *offsets);

// The vertical offset of the row at place n of a column at this frame: rows
// that left the top come back below the last row.
int rowOffset(int place, int rowHeight, int frame, int rowsPerColumn);

// The picture's place inside area, scaled to fit with its aspect kept and
// centred; empty when either has no size.
QRect fittedPictureRect(const QSize &picture, const QRect &area);

// "<1 second per cycle" or "%1 seconds per cycle" for a cycle in ms.
QString cycleTimeText(int milliseconds);

// Seat labels in their sorted order shortened to runs: 1, 2, 3, 5, 7, 8, 12A
// give "1-3", "5", "7-8", "12A". Only whole decimal numbers one apart run.
QStringList compressSeatRanges(const QStringList &labels);

} // namespace MNMarqueeLayout
