// The arithmetic of laying tables out on a grid: the grid guessed from where
// the tables stand, and the positions a grid gives them. Positions are the
// tables' centres in plan units.
#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

struct MNTableLayoutGrid
{
    int across = 1;
    int down = 1;
    bool offset = false;
    bool fromLeft = true;
    bool fromTop = true;
    bool vertically = false;
    bool snake = false;
    // Between table centres, in plan units.
    double spacingX = 0.0;
    double spacingY = 0.0;
};

namespace MNTableLayout {

// The smallest rectangle holding the positions.
QRectF positionsRect(const QList<QPointF> &positions);

// The grid the tables (in layout order, with their item sizes) seem to
// stand in; at least two tables.
MNTableLayoutGrid guess(const QList<QPointF> &positions, const QList<QSizeF> &sizes);

// The number of rows (columns) that count tables need at perLine a line.
int linesFor(int count, int perLine);

// Where the grid puts each of count tables, starting at the corner of rect
// the grid fills from.
QList<QPointF> positions(const QRectF &rect, int count, const MNTableLayoutGrid &grid);

} // namespace MNTableLayout
