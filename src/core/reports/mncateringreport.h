// The Catering report: table by table, seat by seat, who sits there, their
// special requirements and a tick under each course option they chose, with
// totals per block and for the page.
#pragma once

#include <QColor>

class MNDocument;
class MNHTMLDocument;
struct MNReportColours;

// Starts a fresh page and fills it. paneBackground fills the cells that the
// row banding must not reach. Reads the plan only.
void buildCateringReport(MNHTMLDocument &page, const MNDocument &document,
                         const MNReportColours &colours, const QColor &paneBackground);
