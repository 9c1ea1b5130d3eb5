// Page arithmetic of printing and its preview, free of widgets: how many
// pages cover a length, the percentage a fitting scale opens at, the page
// range a printout can have, and the geometry of the page map.
#pragma once

#include <QSize>

namespace MNPrintPages {

// Pages of pageSize device pixels needed to cover extent content units at
// scale pixels per unit. A count is rounded up only beyond a millionth of a
// page, so rounding noise adds no page while any real overrun does: the
// tiles always hold the whole extent. 0 for an empty extent or page.
int pagesToCover(double extent, double scale, int pageSize);

// The smallest text, in points, a printout or PDF shrinks a page to: what a
// person can still read.
constexpr double kReadablePoints = 6.0;
// The most pages a PDF of a pane is written with; a page that needs more at
// a readable size is refused with its reason.
constexpr int kMaxPdfPages = 1000;

// The percentage a fitting scale opens at: the whole part of 100 x scale,
// less one so the content keeps a hair of margin, within 5 to 1000.
int fitPercentage(double scale);
constexpr int kMinPercentage = 5;
constexpr int kMaxPercentage = 1000;

// The height, in content units, of the part of a long layout one page of
// pageHeight device pixels shows at scale pixels per unit: whole units (a
// hundredth of a unit of rounding noise forgiven), so the page breaks of a
// text layout, which places its lines in fractions of a unit, fall exactly
// on the sheets drawn: the thousandth page starts where the first does.
double sheetHeight(double pageHeight, double scale);

// A fine adjustment held so that content extent units long, placed at
// placed units into a page span units long and moved by it, stays on the
// page (content longer than the page keeps covering it).
double heldAdjustment(double adjust, double placed, double extent, double span);

// A printer's page range brought within a printout of pages pages.
struct Range
{
    int from = 0;
    int to = 0;
};
Range clampRange(const Range &range, int pages);

// The cells of the page map on a widget of width x height pixels: across x
// down cells of the page's aspect (width / height), as large as fit,
// centred. Whole pixels.
struct Grid
{
    int left = 0;
    int top = 0;
    int cellWidth = 0;
    int cellHeight = 0;
};
Grid navigatorGrid(int width, int height, int across, int down, double aspect);
// The page at a point of the map, from 1; 0 outside every cell.
int pageAt(const Grid &grid, int across, int down, int x, int y);
// The size the map asks for when it is width x height now.
QSize navigatorSizeHint(int width, int height, int across, int down, double aspect);

// Which way the page map can move from page current of across x down pages.
struct Moves
{
    bool left = false;
    bool right = false;
    bool up = false;
    bool down = false;
};
Moves possibleMoves(int current, int across, int down);

} // namespace MNPrintPages
