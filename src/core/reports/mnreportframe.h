// What every report page shares: the colours of its cells, the words passed
// through the user's terms, the date and time line, borders and the guest
// tally of the detailed reports.
#pragma once

#include <QColor>
#include <QDomElement>
#include <QString>
#include <QStringList>

#include <functional>

class QDateTime;

class MNGuest;
class MNHTMLDocument;
class MNPageGrid;

// The style's colours the reports use; the widgets layer supplies them.
struct MNReportColours
{
    // Banded data rows.
    QColor alternate;
    // Header cells.
    QColor darkerAlternate;
};

// The user's word for a built-in word, or the word itself.
QString reportTerm(const QString &word);
// Now, in the short date and time formats of the system locale.
QString dateTimeLine();
// Tests give the reports a moment of their own, so that a page built a
// second later still shows it; an empty function restores the clock.
void setReportClockForTesting(std::function<QDateTime()> clock);
// Put a dark grey border in front of the element's style.
void addLeftBorder(QDomElement element);
void addTopBorder(QDomElement element);

namespace MNReportFrame {
// "Mensaro <name>": the title of a single-plan report page.
QString pageTitle(const QString &reportName);
// Starts the page of a report with its title.
void startPage(MNHTMLDocument &page, const QString &title);
// A table of the body: 100% wide, centred, cellpadding 2.
QDomElement addTable(MNHTMLDocument &page);
// Header cells: centred, bold, black on the darker colour, in the given width
// and column span.
void setHeaderStyle(MNHTMLDocument &page, const MNReportColours &colours, const QString &width,
                    int colspan);
// A plain centred cell.
QDomElement addDataCell(MNHTMLDocument &page, QDomNode row, const QString &text);
// The same two cells in a table held as rows: a header cell (on the darker
// colour unless a background is given; a width in per cent, -1 for none)
// and a plain centred cell.
void addGridHeaderCell(MNPageGrid &grid, const MNReportColours &colours, const QString &text,
                       int colspan, quint8 borders = 0, int widthPercent = -1,
                       const QColor &background = QColor());
void addGridDataCell(MNPageGrid &grid, const QString &text);
} // namespace MNReportFrame

// Names of guests, or a running number, gathered for one line of a table.
struct GuestTally
{
    // Sums of amounts in hundredths can pass 32 bits.
    qint64 count = 0;
    QStringList names;

    // countOnly adds number to count; otherwise the guest's name is appended.
    void add(bool countOnly, const MNGuest *guest, qint64 number);
};
