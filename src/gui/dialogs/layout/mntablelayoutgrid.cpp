/*
 * Turns a set of table centres into a grid description and a grid description back into centres.
 * guess() reads the fill corner, direction, rows and spacing from centres given in layout order,
 * and positions() computes a centre for each index from such a grid. The functions keep no state,
 * so results depend on the arguments alone.
 */
#include "mntablelayoutgrid.h"

#include <QtMath>

#include <cmath>

namespace MNTableLayout {

QRectF positionsRect(const QList<QPointF> &positions)
{
    if (positions.isEmpty())
        return QRectF();
    double left = positions.first().x(), right = left;
    double top = positions.first().y(), bottom = top;
    for (const QPointF &p : positions) {
        left = qMin(left, p.x());
        right = qMax(right, p.x());
        top = qMin(top, p.y());
        bottom = qMax(bottom, p.y());
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// Divides rounding up: 7 tables at 3 a line give (7 + 2) / 3 = 3 lines. A perLine below 1 returns
// count, which also avoids dividing by zero.
int linesFor(int count, int perLine)
{
    if (perLine < 1)
        return count;
    return (count + perLine - 1) / perLine;
}

MNTableLayoutGrid guess(const QList<QPointF> &positions, const QList<QSizeF> &sizes)
{
    MNTableLayoutGrid grid;
    const int count = positions.size();
    if (count < 2 || sizes.size() != count)
        return grid;
    const QRectF rect = positionsRect(positions);
    const QPointF first = positions.at(0);
    const QPointF second = positions.at(1);
    const QSizeF firstSize = sizes.at(0);

    // The step from the first to the second table shows the side only if it exceeds half a table's
    // width; otherwise the edge nearer to the first table decides, left on a tie.
    if (std::abs(second.x() - first.x()) > firstSize.width() / 2)
        grid.fromLeft = second.x() > first.x();
    else
        grid.fromLeft = first.x() - rect.left() <= rect.right() - first.x();
    if (std::abs(second.y() - first.y()) > firstSize.height() / 2)
        grid.fromTop = second.y() > first.y();
    else
        grid.fromTop = first.y() - rect.top() <= rect.bottom() - first.y();
    grid.vertically = std::abs(second.x() - first.x()) < std::abs(second.y() - first.y());

    // Rows: tables within half a table's height of a row's first table.
    QList<int> rest;
    for (int i = 0; i < count; ++i)
        rest << i;
    QList<QList<int>> rows;
    while (!rest.isEmpty()) {
        // The head always matches itself, so each pass takes at least one table out of rest and
        // the loop ends.
        const int head = rest.first();
        const double y = positions.at(head).y();
        const double tolerance = sizes.at(head).height() / 2;
        QList<int> row;
        for (auto it = rest.begin(); it != rest.end();) {
            if (std::abs(positions.at(*it).y() - y) <= tolerance) {
                row << *it;
                it = rest.erase(it);
            } else {
                ++it;
            }
        }
        rows << row;
    }
    int longest = 1;
    for (const QList<int> &row : rows)
        longest = qMax(longest, int(row.size()));
    grid.across = qBound(1, longest, count);
    grid.down = qBound(1, linesFor(count, grid.across), count);
    if (rows.size() >= 2) {
        const int a = rows.at(0).first();
        const int b = rows.at(1).first();
        grid.offset = std::abs(positions.at(a).x() - positions.at(b).x()) > sizes.at(a).width() / 2;
    }
    // Spreads the extent over the gaps, not the columns: a width of 300 with 4 across gives 100. A
    // single column has no gap, so it gets 0.
    grid.spacingX = grid.across < 2 ? 0.0 : rect.width() / (grid.across - 1);
    grid.spacingY = grid.down < 2 ? 0.0 : rect.height() / (grid.down - 1);
    return grid;
}

QList<QPointF> positions(const QRectF &rect, int count, const MNTableLayoutGrid &grid)
{
    QList<QPointF> result;
    const int across = qMax(1, grid.across);
    const int down = qMax(1, grid.down);
    const double startX = grid.fromLeft ? rect.left() : rect.right();
    const double startY = grid.fromTop ? rect.top() : rect.bottom();
    const double stepX = grid.fromLeft ? grid.spacingX : -grid.spacingX;
    const double stepY = grid.fromTop ? grid.spacingY : -grid.spacingY;
    for (int i = 0; i < count; ++i) {
        int column, row;
        if (grid.vertically) {
            column = i / down;
            row = i % down;
            // Every second line runs backwards: with 3 across, index 3 falls on column 0 of row 1
            // and is moved to column 2.
            if (grid.snake && column % 2 == 1)
                row = down - 1 - row;
        } else {
            column = i % across;
            row = i / across;
            if (grid.snake && row % 2 == 1)
                column = across - 1 - column;
        }
        // stepX is negative when filling from the right, so the half-step shift of odd rows goes
        // left there.
        double x = startX + column * stepX;
        if (grid.offset && row % 2 == 1)
            x += stepX / 2;
        result << QPointF(x, startY + row * stepY);
    }
    return result;
}

} // namespace MNTableLayout
