/*
 * Fills a page with a title table and one large grid that shows, seat by seat, who sits there and
 * which course options they chose. buildCateringReport flattens the plan's course values into an
 * ordered list of option columns, gives it to the writer and calls block() for each table or
 * section. That one list fixes the column order of headings, ticks, block totals and grand totals
 * alike, so options and grandTotals must both be set before the first block. The blocks add to the
 * grand totals as they go, which is why that row comes after them.
 */
#include "mncateringreport.h"

#include "mndocument.h"
#include "mnguest.h"
#include "mnhtmldocument.h"
#include "mnpagegrid.h"
#include "mnreportframe.h"
#include "mnseats.h"
#include "mntable.h"
#include "mntexthelpers.h"
#include "mnvisualizationcolours.h"

#include <QCoreApplication>
#include <QMap>

namespace {

QString cateringTerm(const char *text)
{
    return reportTerm(QCoreApplication::translate("MNCateringReport", text));
}

// One column: a course position and the option chosen there.
struct CateringOption
{
    int position;
    QString text;
    bool firstOfPosition;
};

// The main table is held as rows (MNPageGrid): at a large event it has
// tens of thousands of cells, which a document of cells builds and shows
// many times slower. Every cell is written out as the builder's own calls
// would make it.
class CateringWriter
{
public:
    // The grid and the document are held by reference and must outlive the writer; the colours are
    // copied.
    CateringWriter(MNPageGrid &grid, const MNDocument &document, const MNReportColours &colours,
                   const QColor &paneBackground)
        : m_grid(grid),
          m_document(document),
          m_colours(colours),
          m_paneBackground(paneBackground)
    {
    }

    QList<CateringOption> options;
    // Per cent of the table; -1 for none.
    int seatWidth = -1;
    // Runs parallel to options by index. block() increments entries without a range check, so the
    // list needs its full length before the first block.
    QList<int> grandTotals;

    // Leaves the background unset, where plain() paints the pane's own colour so that the row
    // banding does not show in its cells.
    void data(const QString &text, quint8 borders = MNPageGrid::NoBorder, int width = -1)
    {
        m_grid.addCell(text, m_center, QColor(), QColor(), false, 0, borders, width);
    }
    void plain(const QString &text, bool bold = false, int colspan = 0,
               quint8 borders = MNPageGrid::NoBorder)
    {
        m_grid.addCell(text, m_center, QColor(), m_paneBackground, bold, colspan, borders);
    }
    // The row of totals that closes a block (with borders) or the page.
    void totalsRow(const QString &label, const QList<int> &totals, bool borders)
    {
        const quint8 top = borders ? MNPageGrid::TopBorder : MNPageGrid::NoBorder;
        m_grid.addRow();
        // Three blank cells stand under Table, Seat and Guest, which puts the label under Special
        // and the first count under the first option.
        for (int i = 0; i < 3; ++i)
            plain(QString(), false, 0, top);
        // Without option columns there are no counts to name, so the label cell stays blank.
        plain(options.isEmpty() ? QString() : label, true, 0, top);
        for (int count : totals)
            plain(count == 0 ? QString() : QString::number(count), true, 0, top);
    }
    void block(const MNTable *table, int section, const QString &label);

private:
    void header(const QString &text, quint8 borders, const QColor &background = QColor())
    {
        MNReportFrame::addGridHeaderCell(m_grid, m_colours, text, 1, borders, -1, background);
    }
    void headerRow();

    MNPageGrid &m_grid;
    const MNDocument &m_document;
    MNReportColours m_colours;
    QColor m_paneBackground;
    const QString m_center = QStringLiteral("center");
};

void CateringWriter::headerRow()
{
    constexpr quint8 both = MNPageGrid::TopBorder | MNPageGrid::LeftBorder;
    m_grid.addRow();
    header(cateringTerm("Table"), MNPageGrid::TopBorder);
    for (const char *word : { "Seat", "Guest", "Special" })
        header(cateringTerm(word), both);
    const MNVisualizationColours &known = m_document.visualizationColours();
    const QString course = cateringTerm("Course");
    // Positions count from 0 and headings from 1, so position 0 reads "Course 1". A left border
    // appears only at the first option of a position, which sets the courses apart.
    for (const CateringOption &option : std::as_const(options)) {
        // Only colours the plan already has: drawing a report never adds any.
        const QColor colour = known.knownColours(QStringLiteral("Meal"), option.text).colour1;
        header(QStringLiteral("%1 %2").arg(course).arg(option.position + 1),
               option.firstOfPosition ? both : MNPageGrid::TopBorder, colour);
        // The option goes on a line of its own within the heading.
        m_grid.setPartsInText();
        m_grid.addBreak();
        // The shortening affects this heading alone; ticks are matched against the full option
        // text.
        m_grid.addText(elideText(option.text, 25));
    }
}

// Writes a heading row, one row per seat (empty seats included), a totals row and a blank row. A
// section of -1 stands for the whole of a table without sections.
void CateringWriter::block(const MNTable *table, int section, const QString &label)
{
    headerRow();
    QList<int> totals(options.size(), 0);
    const QString tick(QChar(0x2713));
    const QList<MNSeatIndexAndName> seats = table->seatIndexesAndNames(false, section);
    for (qsizetype i = 0; i < seats.size(); ++i) {
        m_grid.addRow();
        // The label appears on the first seat's row only; the rows below it leave that cell blank.
        plain(i == 0 ? label : QString());
        data(seats.at(i).label(), MNPageGrid::LeftBorder, seatWidth);
        MNGuest *guest = nullptr;
        const bool occupied = m_document.guestAtSeat(table, seats.at(i).seatIndex(), &guest) && guest;
        data(occupied ? guest->displayName() : QString(), MNPageGrid::LeftBorder);
        data(occupied ? elideText(guest->special(), 30) : QString(), MNPageGrid::LeftBorder);
        const QStringList courses = occupied ? guest->mealCourses() : QStringList();
        for (qsizetype j = 0; j < options.size(); ++j) {
            const CateringOption &option = options.at(j);
            // A guest may have fewer courses than the plan has positions, hence the range check
            // before at(). With options Beef and Fish at position 0 and Cake at position 1, a
            // guest whose courses are "Fish" and "Cake" gets ticks in the second and third
            // columns. The comparison is exact, including case.
            const bool ticked = option.position < courses.size()
                    && courses.at(option.position).trimmed() == option.text;
            data(ticked ? tick : QString(),
                 option.firstOfPosition ? MNPageGrid::LeftBorder : MNPageGrid::NoBorder);
            if (ticked) {
                ++totals[j];
                ++grandTotals[j];
            }
        }
    }
    totalsRow(cateringTerm("Total"), totals, true);
    // The empty row separates this block from the next heading row or from the grand total.
    m_grid.addRow();
}

} // namespace

void buildCateringReport(MNHTMLDocument &page, const MNDocument &document,
                         const MNReportColours &colours, const QColor &paneBackground)
{
    const QString title = MNReportFrame::pageTitle(QStringLiteral("Catering Report"));
    MNReportFrame::startPage(page, title);

    QList<CateringOption> options;
    const QMap<int, QStringList> courseValues = document.mealCourseValues();
    // QMap iterates in ascending key order, so the options of one position end up side by side and
    // positions rise from left to right. Values {0: Beef, Fish; 1: Cake} give three entries whose
    // firstOfPosition flags are true, false, true.
    for (auto it = courseValues.cbegin(); it != courseValues.cend(); ++it) {
        for (qsizetype i = 0; i < it.value().size(); ++i)
            options.append({ it.key(), it.value().at(i), i == 0 });
    }
    const int n = int(options.size());

    // The four fixed columns (Table, Seat, Guest, Special) plus one per option make n + 4.
    MNReportFrame::setHeaderStyle(page, colours, QStringLiteral("100%"), n + 4);
    page.setAlternateRowColour(colours.alternate);
    const QDomElement heading = MNReportFrame::addTable(page);
    page.addCell(page.addRow(heading, true), title);
    page.addBreaks(page.body(), 1);

    MNReportFrame::setHeaderStyle(page, colours, QString(), 1);
    const QDomElement tbody = MNReportFrame::addTable(page);
    MNPageGrid &grid = page.addGrid(tbody, 0, 2);
    CateringWriter writer(grid, document, colours, paneBackground);
    writer.options = options;
    // Integer division: 5 options give 100 / 17 = 5 per cent, and 46 give 100 / 99 = 1.
    const int width = 100 / (2 * n + 7);
    // From 47 option columns on the share rounds to nothing: no width then.
    if (width > 0)
        writer.seatWidth = width;
    writer.grandTotals = QList<int>(n, 0);

    // With nobody seated, the grid holds just a blank row and this prompt, without headings or
    // totals.
    if (document.assignedGuestCount() == 0) {
        grid.addRow();
        grid.addRow();
        writer.data(cateringTerm("Assign guests to seats"));
        return;
    }
    const bool oneTable = document.tableCount() == 1;
    const QList<MNTable *> tables = document.tablesSortedByName();
    for (const MNTable *table : tables) {
        if (!table->hasGuests())
            continue;
        if (table->hasSections()) {
            // Once a table has guests, each of its sections gets a block, even one where nobody
            // sits.
            for (int s = 0; s < table->sections().size(); ++s) {
                // With a single table in the plan, the section name is enough to tell the blocks
                // apart.
                const QString label =
                        oneTable ? table->section(s).name() : table->nameWithSection(s);
                writer.block(table, s, label);
            }
        } else {
            writer.block(table, -1, table->name());
        }
    }
    writer.totalsRow(cateringTerm("Grand Total"), writer.grandTotals, false);

    int unseatedWithMeal = 0;
    const QList<MNGuest *> guests = document.guestList();
    for (const MNGuest *guest : guests) {
        // Counts guests who chose a meal but have no seat; their choices are in none of the totals
        // above, since block() reaches guests through seats.
        if (!guest->meal().trimmed().isEmpty() && !document.findGuest(guest))
            ++unseatedWithMeal;
    }
    if (unseatedWithMeal > 0) {
        grid.addRow();
        grid.addRow();
        writer.plain(QCoreApplication::translate(
                             "MNCateringReport",
                             "%1 guest(s) with a meal, but not assigned a seat. See the "
                             "'Troubleshooting' report for details.")
                             .arg(unseatedWithMeal),
                     false, n + 4);
    }
}
