// Pieces of the chart pages: the title and footer rows, and the Table Chart.
#pragma once

#include <QDomElement>

class MNDocument;
class MNHeaderFooter;
class MNHTMLDocument;
class QFont;
struct MNChartOptions;

// One row of the outer table holding the title or footer across the
// columns; nothing for an empty text. A title ends with a line break.
void addHeaderFooterRow(MNHTMLDocument &page, QDomElement outerTable,
                        const MNHeaderFooter &headerFooter, const QFont &chartFont, int columns,
                        bool isTitle);

// Starts a fresh page and fills it with one block per table (or occupied
// section) that has a seated guest; empty when nobody has a seat.
void buildTableChartPage(MNHTMLDocument &page, const MNDocument &document,
                         const MNChartOptions &options);
