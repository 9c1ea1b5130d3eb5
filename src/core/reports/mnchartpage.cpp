/*
 * Builds the table chart as an outer layout table whose cells each hold a nested grid of text
 * lines for one table or section. buildTableChartPage sets the page's cell styles, writes the
 * title row, places the blocks from left to right in rows of a fixed number of columns, and ends
 * with the footer row. Each block writes its table and section names, then one line per guest or
 * one per partial group, depending on the options. The styles live on the page and are used by the
 * later grid cells, so they have to be set before any block is written.
 */
#include "mnchartpage.h"

#include "mnchartoptions.h"
#include "mndocument.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnheaderfooter.h"
#include "mnhtmldocument.h"
#include "mnpagegrid.h"
#include "mnpartialgroup.h"
#include "mnpartialgroupsort.h"
#include "mntable.h"

#include <QFont>
#include <QSet>

#include <algorithm>
#include <memory>

namespace {

// The double-quoted form of notes after a line.
QString quoted(const QString &notes)
{
    return QStringLiteral(" \" %1 \"").arg(notes);
}

// Returns an empty string for a guest without a seat.
QString seatLabel(const MNDocument &document, const MNGuest *guest)
{
    MNTable *table = nullptr;
    int seat = -1;
    if (!document.findGuest(guest, &table, &seat) || !table)
        return QString();
    return table->seatName(seat);
}

// The option list can be shorter than the plan's list of custom fields; a field beyond its end
// counts as hidden.
bool fieldShown(const MNChartOptions &options, qsizetype index)
{
    return index < options.customFields.size() && options.customFields.at(index);
}

class TableChartWriter
{
public:
    TableChartWriter(MNHTMLDocument &page, const MNDocument &document,
                     const MNChartOptions &options)
        : m_page(page), m_document(document), m_options(options)
    {
    }

    // A section of -1 means the whole table.
    void block(MNTable *table, int section, QDomElement outerRow);

private:
    void guestLines(MNPageGrid &inner, MNTable *table, int section);
    void groupLines(MNPageGrid &inner, MNTable *table, int section);

    MNHTMLDocument &m_page;
    const MNDocument &m_document;
    const MNChartOptions &m_options;
};

// Adds one cell to outerRow and builds the block's own table inside it, so blocks of different
// heights can stand side by side, aligned to the top.
void TableChartWriter::block(MNTable *table, int section, QDomElement outerRow)
{
    const QDomElement cell = m_page.addStyledCell(
            outerRow, QString(), QStringLiteral("left"), QString(), QColor(), QColor(), false,
            QFont(), QStringLiteral("top"), false, false, QString(), 0);
    const QDomElement body = m_page.addTable(cell, QString(), 0, 0, 1, QStringLiteral("left"),
                                             QColor(), QColor(), QFont());
    // The lines as rows the panes draw themselves: a chart of thousands of
    // guests shows in a blink.
    MNPageGrid &inner = m_page.addGrid(body, 0, 1);
    // This row is added even when table names are off, in which case it stays empty above the
    // lines.
    inner.addRow();
    if (m_options.showTables) {
        QString text = table->name();
        if (m_options.showNotes) {
            const QString notes = table->notes(true).trimmed();
            if (!notes.isEmpty())
                text += quoted(notes);
        }
        m_page.addGridCell(inner, text);
        // With seat numbers on, each line below has two cells, seat and text, so the table name is
        // spread over both.
        if (m_options.showSeatNumbers)
            inner.setSpans(2, 1);
    }
    // The test for a negative section must come first, because -1 is not an index that section()
    // could look up.
    if (section >= 0 && m_options.showTableSections) {
        const QString name = table->section(section).name().trimmed();
        if (!name.isEmpty()) {
            inner.addRow();
            m_page.addGridCell(inner, name);
        }
    }
    if (m_options.byGuest)
        guestLines(inner, table, section);
    else
        groupLines(inner, table, section);
}

// Writes one row per guest, in the order chosen in the options. Each enabled detail is appended to
// the same text with its own marks: a meal of Fish, a special of No nuts and a group Family give
// the name followed by " [ Fish ] ! No nuts { Family }".
void TableChartWriter::guestLines(MNPageGrid &inner, MNTable *table, int section)
{
    const QList<MNGuest *> guests = m_document.guestsAtTable(table, m_options.sortOrder, section);
    const QList<MNCustomGuestField> &fields = m_document.customFields();
    for (const MNGuest *guest : guests) {
        inner.addRow();
        if (m_options.showSeatNumbers)
            m_page.addGridSecondaryCell(inner,
                                        QStringLiteral("%1. ").arg(seatLabel(m_document, guest)));
        QString line = guest->nameInOrder(m_options.nameOrder);
        if (m_options.showMeal && !guest->meal().isEmpty())
            line += QStringLiteral(" [ %1 ]").arg(guest->meal());
        if (m_options.showNotes && !guest->notes().trimmed().isEmpty())
            line += quoted(guest->notes());
        if (m_options.showSpecial && !guest->special().trimmed().isEmpty())
            line += QStringLiteral(" ! %1").arg(guest->special());
        if (m_options.showGroup) {
            if (const MNGroup *group = m_document.groupOf(guest))
                line += QStringLiteral(" { %1 }").arg(group->name());
        }
        for (qsizetype j = 0; j < fields.size(); ++j) {
            if (fieldShown(m_options, j))
                line += QStringLiteral(" ( %1 )").arg(
                        m_document.customValueText(guest, fields.at(j), false));
        }
        m_page.addGridSecondaryCell(inner, line);
    }
}

// Splits the guests seated here into partial groups, meaning the members of one group who sit at
// this table or section, and writes one row for each. If the guests come as A1, B1, A2 and X,
// where X has no group, the result is {A1, A2}, {B1} and {X}.
void TableChartWriter::groupLines(MNPageGrid &inner, MNTable *table, int section)
{
    QList<MNGuest *> remaining = m_document.guestsAtTable(table, 0, section);
    // owned keeps the partial groups alive while ordered holds plain pointers to them in display
    // order. It must therefore last until the final loop is done.
    std::vector<std::unique_ptr<MNPartialGroup>> owned;
    QList<MNPartialGroup *> ordered;
    // Each round removes at least one guest from remaining, since members is never empty and holds
    // only guests still in that list. This is what ends the loop.
    while (!remaining.isEmpty()) {
        MNGuest *first = remaining.first();
        const MNGroup *group = m_document.groupOf(first);
        QList<MNGuest *> members;
        if (group) {
            // Holds the guests not yet placed, so that group members seated elsewhere are filtered
            // out while the group's own member order is kept.
            const QSet<MNGuest *> left(remaining.cbegin(), remaining.cend());
            const QList<MNGuest *> groupMembers = m_document.groupMembers(group);
            for (MNGuest *member : groupMembers) {
                if (left.contains(member))
                    members.append(member);
            }
        }
        // A guest without a group (or not found among its members) is a
        // partial group of its own, so every guest leaves the list.
        if (members.isEmpty())
            members.append(first);
        for (MNGuest *member : std::as_const(members))
            remaining.removeOne(member);
        owned.push_back(std::make_unique<MNPartialGroup>(members));
        MNPartialGroup *partial = owned.back().get();
        // Orders 1 and 2 insert by sorting, with 2 setting the last argument to true. Other values
        // keep the order in which the groups were first met among the seated guests.
        if (m_options.sortOrder == 1 || m_options.sortOrder == 2)
            insertPartialGroupSorted(ordered, partial, m_options.sortOrder == 2);
        else
            ordered.append(partial);
    }

    const QList<MNCustomGuestField> &fields = m_document.customFields();
    for (const MNPartialGroup *partial : std::as_const(ordered)) {
        const QList<MNGuest *> members = partial->guests();
        inner.addRow();
        if (m_options.showSeatNumbers) {
            QStringList seats;
            // Seats follow the member order, so three members can read "3,4,7" in one cell.
            for (const MNGuest *member : members)
                seats << seatLabel(m_document, member);
            m_page.addGridSecondaryCell(inner, seats.join(QLatin1Char(',')));
        }
        const bool grouped = partial->group() != nullptr;
        // A partial group without a group behind it has no group name to show, so it is named with
        // true whatever the name order is.
        QString line = partial->name(m_options.nameOrder == 0 || !grouped);
        const QString meals = partial->mealsText(true).trimmed();
        if (m_options.showMeal && !meals.isEmpty())
            line += QStringLiteral(" [ %1 ]").arg(meals);
        const QString notes = partial->groupNotes().trimmed();
        if (m_options.showNotes && !notes.isEmpty())
            line += quoted(notes);
        const QString specials = partial->specialRequirementsText().trimmed();
        if (m_options.showSpecial && !specials.isEmpty())
            line += QStringLiteral(" ! %1").arg(specials);
        if (m_options.showGroup && grouped && !partial->group()->name().isEmpty())
            line += QStringLiteral(" { %1 }").arg(partial->group()->name());
        // This is the number of members in this block, not the size of the whole group.
        if (m_options.showNumberInGroup)
            line += QStringLiteral(" %1").arg(members.size());
        for (qsizetype j = 0; j < fields.size(); ++j) {
            if (!fieldShown(m_options, j))
                continue;
            const QString summary = m_document.customFieldSummary(*partial, fields.at(j));
            if (!summary.isEmpty())
                line += QStringLiteral(" ( %1 )").arg(summary);
        }
        m_page.addGridSecondaryCell(inner, line);
    }
}

} // namespace

// The chart's font is shared by title and footer, while colour, bold, italic, underline and size
// come from headerFooter. The columns value has to match the outer table's layout for the text to
// run across it.
void addHeaderFooterRow(MNHTMLDocument &page, QDomElement outerTable,
                        const MNHeaderFooter &headerFooter, const QFont &chartFont, int columns,
                        bool isTitle)
{
    if (headerFooter.text().isEmpty())
        return;
    const QDomElement row = page.addRow(outerTable, true);
    const QDomElement cell = page.addStyledCell(
            row, headerFooter.text(), QStringLiteral("center"), QString(), headerFooter.colour(),
            QColor(), headerFooter.bold(), chartFont, QStringLiteral("top"), headerFooter.italic(),
            headerFooter.underline(), headerFooter.size(), columns);
    if (isTitle)
        page.addBreaks(cell, 1);
}

void buildTableChartPage(MNHTMLDocument &page, const MNDocument &document,
                         const MNChartOptions &options)
{
    const QFont font = document.tableChartFont();
    const QColor textColour = document.tableChartTextColour();
    page.startPage(QStringLiteral("Mensaro table chart"),
                   document.tableChartBackground().averageColour(),
                   QStringLiteral("text/html; charset=UTF-8"));
    if (document.assignedGuestCount() == 0)
        return;
    // At least one column is needed: with 0 the test for a full row below would never hold and all
    // blocks would land in a single row.
    const int columns = std::max(1, options.columns);
    // The first style serves the table and section names, the secondary one the seat numbers and
    // guest lines.
    page.setCellStyle(QStringLiteral("left"), QString(), textColour, QColor(), true, font, 0);
    page.setSecondaryCellStyle(QStringLiteral("left"), QString(), textColour, QColor(), false,
                               font);
    page.setAlternateRowColour(QColor());
    const QDomElement outer = page.addTable(page.body(), QString(), 0, 10, 2,
                                            QStringLiteral("center"), QColor(), QColor(), QFont());
    addHeaderFooterRow(page, outer, document.tableChartHeader(), font, columns, true);
    QDomElement outerRow = page.addRow(outer, true);
    int column = 0;
    TableChartWriter writer(page, document, options);
    const QList<MNTable *> tables = document.filteredTables(true, true);
    for (MNTable *table : tables) {
        // Lists the blocks this table needs. With sections shown, only occupied ones count, so a
        // sectioned table with nobody seated adds none; otherwise a single -1 asks for the whole
        // table.
        QList<int> sections;
        if (options.showTableSections && table->hasSections()) {
            for (int s = 0; s < table->sections().size(); ++s) {
                if (document.occupiedSeatCount(table, s) > 0)
                    sections << s;
            }
        } else {
            sections << -1;
        }
        for (int section : std::as_const(sections)) {
            writer.block(table, section, outerRow);
            // A new row starts as soon as one is full. With 3 columns, seven blocks fill rows of
            // 3, 3 and 1, while six leave a third row without cells before the footer.
            if (column + 1 == columns) {
                outerRow = page.addRow(outer, true);
                column = 0;
            } else {
                ++column;
            }
        }
    }
    addHeaderFooterRow(page, outer, document.tableChartFooter(), font, columns, false);
}
