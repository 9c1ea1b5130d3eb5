/*
 * Turns page sizes, scales and map points into whole numbers that printing and its preview can
 * use. The functions keep no state. Unusable input such as a zero page or a non-positive aspect
 * gets a fixed answer instead of a division by zero. navigatorGrid lays out the cells that pageAt
 * then reads, so both need the same across and down.
 */
#include "mnprintpages.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace MNPrintPages {

namespace {

// A millionth of a page: far below a device pixel, far above rounding noise.
constexpr double kPageTolerance = 1e-6;

} // namespace

double sheetHeight(double pageHeight, double scale)
{
    if (scale <= 0.0 || pageHeight <= 0.0)
        return 1.0;
    return std::max(1.0, std::floor(pageHeight / scale + 0.01));
}

int pagesToCover(double extent, double scale, int pageSize)
{
    if (pageSize <= 0 || !(extent > 0.0) || !(scale > 0.0))
        return 0;
    const double pages = extent * scale / pageSize;
    // The bound also keeps the conversion to int below within range.
    if (!std::isfinite(pages) || pages > 1e6)
        return 0;
    return qMax(1, int(std::ceil(pages - kPageTolerance)));
}

int fitPercentage(double scale)
{
    // Settles huge and non-finite scales before the conversion to int, which could not hold them.
    if (!std::isfinite(scale) || scale * 100.0 >= kMaxPercentage + 1)
        return kMaxPercentage;
    // A scale of 0.856 gives 85, less one: 84.
    const int percentage = int(std::floor(scale * 100.0)) - 1;
    return qBound(kMinPercentage, percentage, kMaxPercentage);
}

double heldAdjustment(double adjust, double placed, double extent, double span)
{
    // Room is negative when the content is longer than the page, so the bounds swap. With span
    // 100, extent 80, placed 10 and adjust 15, the place is held at 20 and the result is 10.
    const double room = span - extent;
    return std::clamp(placed + adjust, std::min(0.0, room), std::max(0.0, room)) - placed;
}

Range clampRange(const Range &range, int pages)
{
    return { qMin(range.from, pages), qMin(range.to, pages) };
}

Grid navigatorGrid(int width, int height, int across, int down, double aspect)
{
    across = qMax(1, across);
    down = qMax(1, down);
    if (!(aspect > 0.0))
        aspect = 1.0;
    int gridWidth = 0;
    int gridHeight = 0;
    // True when the width is the tighter limit. A 100 x 100 widget with 3 x 2 square cells gets a
    // grid 100 wide and 67 high, so cells of 33 x 33.
    if (double(height) / down > double(width) / (across * aspect)) {
        gridWidth = width;
        gridHeight = qRound(width * down / (across * aspect));
    } else {
        gridHeight = height;
        gridWidth = qRound(height * across * aspect / down);
    }
    Grid grid;
    grid.cellWidth = gridWidth / across;
    grid.cellHeight = gridHeight / down;
    // Centres on the cells' real size, since the divisions above drop pixels.
    grid.left = (width - across * grid.cellWidth) / 2;
    grid.top = (height - down * grid.cellHeight) / 2;
    return grid;
}

int pageAt(const Grid &grid, int across, int down, int x, int y)
{
    // Points left of or above the grid must go first: division truncates towards zero and would
    // put them in column or row 0.
    if (grid.cellWidth <= 0 || grid.cellHeight <= 0 || x < grid.left || y < grid.top)
        return 0;
    const int column = (x - grid.left) / grid.cellWidth;
    const int row = (y - grid.top) / grid.cellHeight;
    if (column >= across || row >= down)
        return 0;
    return column + row * across + 1;
}

QSize navigatorSizeHint(int width, int height, int across, int down, double aspect)
{
    across = qMax(1, across);
    down = qMax(1, down);
    if (!(aspect > 0.0))
        aspect = 1.0;
    int w = qMax(width, 75);
    int h = qMax(height, 75);
    if (double(h) / down > double(w) / (across * aspect))
        h = qRound(w * down / (across * aspect));
    else
        w = qRound(h * across * aspect / down);
    return QSize(w - w % across, h - h % down);
}

Moves possibleMoves(int current, int across, int down)
{
    const int count = across * down;
    Moves moves;
    // Left and right follow page order across row ends, while up and down need a whole row before
    // or after. On 3 x 2 pages, page 4 can go left to 3 but not down.
    moves.left = current > 1;
    moves.right = current < count;
    moves.up = across < current;
    moves.down = count - across >= current;
    return moves;
}

} // namespace MNPrintPages
