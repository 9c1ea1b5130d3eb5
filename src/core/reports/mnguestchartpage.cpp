/*
 * Lays out the guest chart as an index: rows of guests or partial groups flow down a column and on
 * into the next, with a letter in front where the initial changes. buildGuestChartPage collects
 * the rows, works out how many fit in a column, and then for each row calls startRow, adds the
 * remaining cells itself and calls endRow. The writer tracks the current column, its row count and
 * the last letter shown, so these calls must stay paired and in order. Column headings and row
 * cells are written in separate places and have to list the same fields in the same sequence.
 */
#include "mnguestchartpage.h"

#include "mnchartoptions.h"
#include "mnchartpage.h"
#include "mndocument.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnheaderfooter.h"
#include "mnhtmldocument.h"
#include "mnpagegrid.h"
#include "mnpartialgroup.h"
#include "mnreportframe.h"
#include "mntable.h"
#include "mnusersettings.h"

#include <QCoreApplication>
#include <QFont>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

QString guestChartTr(const char *text)
{
    return QCoreApplication::translate("MNGuestChartPage", text);
}

bool guestChartFieldShown(const MNChartOptions &options, qsizetype index)
{
    // The stored list can be shorter than the plan's fields; a field beyond its end is not shown.
    return index < options.customFields.size() && options.customFields.at(index);
}

// Writes the rows into columns, each column an inner table in one cell of
// the column row, starting a new column when one is full.
class GuestChartWriter
{
public:
    GuestChartWriter(MNHTMLDocument &page, const MNDocument &document,
                     const MNChartOptions &options, QDomElement columnRow, int rowsPerColumn)
        : m_page(page),
          m_document(document),
          m_options(options),
          m_columnRow(columnRow),
          m_rowsPerColumn(rowsPerColumn)
    {
        // The first column, headings included, is written during construction. The column row must
        // exist and the page's cell styles must be set before a writer is created.
        startColumn();
    }

    // A new row in the current column, its letter cell written: the
    // column to write the row's other cells into.
    MNPageGrid &startRow(QChar initial);
    // Counts the row just written; the next row goes to a new column when
    // this one is full and rows remain.
    void endRow(bool last);

private:
    void spacer(QDomNode parent);
    void startColumn();
    void gridCell(const QString &text) { m_page.addGridCell(*m_inner, text); }

    MNHTMLDocument &m_page;
    const MNDocument &m_document;
    const MNChartOptions &m_options;
    // A handle to a row inside the page; the columns are appended to it from left to right.
    QDomElement m_columnRow;
    // The column's rows, drawn by the panes themselves.
    MNPageGrid *m_inner = nullptr;
    // The last letter written as a heading. It carries over from column to column, so a letter
    // that continues in a new column is not repeated at its top.
    QString m_letter;
    int m_rowsPerColumn;
    int m_rowsInColumn = 0;
};

void GuestChartWriter::spacer(QDomNode parent)
{
    m_page.addStyledCell(parent, QString(), QStringLiteral("center"), QString(), QColor(),
                         QColor(), false, QFont(), QStringLiteral("top"), false, false, QString(),
                         0);
}

// Appends an empty cell to the column row, builds the inner table within it and points m_inner at
// the new grid, so that later rows go there.
void GuestChartWriter::startColumn()
{
    spacer(m_columnRow);
    // spacer() returns nothing, so the cell it has just appended is picked up as the row's last
    // child.
    const QDomElement cell = m_columnRow.lastChildElement();
    const QDomElement body = m_page.addTable(cell, QString(), 0, 0, 2,
                                             QStringLiteral("center"), QColor(), QColor(),
                                             QFont());
    m_inner = &m_page.addGrid(body, 0, 2);
    if (!m_options.showColumnHeaders)
        return;
    m_inner->addRow();
    // Blank, as it stands above the letters.
    gridCell(QString());
    gridCell(reportTerm(guestChartTr("Guests")));
    // From here on the headings follow the sequence in which buildGuestChartPage writes the cells,
    // in its guest loop as well as its group loop. A new field has to go in at the same place in
    // all three.
    if (m_options.showTables)
        gridCell(reportTerm(m_document.tableOrRowWord()));
    if (m_options.showTableSections)
        gridCell(guestChartTr("Section"));
    if (m_options.showSeatNumbers)
        gridCell(guestChartTr("Seat"));
    if (m_options.showNotes)
        gridCell(guestChartTr("Notes"));
    if (m_options.showMeal)
        gridCell(guestChartTr("Meal"));
    if (m_options.showSpecial)
        gridCell(reportTerm(guestChartTr("Special")));
    if (m_options.showRsvp)
        gridCell(guestChartTr("RSVP"));
    if (m_options.showGroup)
        gridCell(guestChartTr("Group"));
    if (m_options.showNumberInGroup)
        gridCell(guestChartTr("Num. guests"));
    const QList<MNCustomGuestField> &fields = m_document.customFields();
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (guestChartFieldShown(m_options, i))
            gridCell(fields.at(i).name());
    }
}

// Initials a, A, 7, b give the cells "A", blank, blank, "B": case is ignored, and a digit leaves
// the remembered letter unchanged. The returned grid is the one for this row only, since endRow()
// may move on to another column.
MNPageGrid &GuestChartWriter::startRow(QChar initial)
{
    m_inner->addRow();
    // Only a letter starts a heading; digits and symbols never do.
    const QString upper = initial.isLetter() ? QString(initial).toUpper() : QString();
    if (!upper.isEmpty() && upper != m_letter) {
        m_letter = upper;
        gridCell(upper);
    } else {
        // As spacer() writes it, in the page's font.
        m_inner->addCell(QString(), QStringLiteral("center"), QColor(), QColor(), false);
    }
    return *m_inner;
}

void GuestChartWriter::endRow(bool last)
{
    // Without the test for the last row, a final row that exactly fills its column would open
    // another column with nothing in it.
    if (++m_rowsInColumn == m_rowsPerColumn && !last) {
        startColumn();
        m_rowsInColumn = 0;
    }
}

// Gives a null character for blank text, which startRow() treats as no letter.
QChar firstOf(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QChar() : trimmed.at(0);
}

QChar guestInitial(const MNDocument &document, const MNGuest *guest)
{
    // An anonymous guest is filed under the initial of the group's name, or under no letter when
    // there is no group.
    if (guest->isAnon()) {
        const MNGroup *group = document.groupOf(guest);
        return group ? firstOf(group->name()) : QChar();
    }
    // The letter follows the sort: particles count unless the user skips them.
    const MNUserSettings *settings = userSettings();
    // The settings pointer may be null, in which case particles are kept.
    const QChar last =
            firstOf(guest->lastName(settings && settings->particlesIgnoredInSorting()));
    return last.isNull() ? firstOf(guest->firstName()) : last;
}

} // namespace

// Returns how many guests passed the filter, also when the rows are groups. With 0 the page has
// been started but holds no table.
int buildGuestChartPage(MNHTMLDocument &page, const MNDocument &document,
                        const MNChartOptions &options)
{
    page.startPage(QStringLiteral("Mensaro guest chart"),
                   document.guestChartBackground().averageColour(),
                   QStringLiteral("text/html; charset=UTF-8"));
    const QList<MNGuest *> guests =
            document.guestsByFilter(MNGuest::LastFirst, options.guestFilter, options.byGuest,
                                    nullptr, false, false);
    if (guests.isEmpty())
        return 0;

    // Partial groups: the listed members of each group, in the group's
    // member order.
    MNPartialGroupList partials(options.nameOrder == 0);
    if (!options.byGuest) {
        // Groups can have members that the filter leaves out; the set makes it quick to keep only
        // the listed ones.
        const QSet<const MNGuest *> listed(guests.cbegin(), guests.cend());
        const QList<MNGroup *> groups = document.sortedGroups();
        // In this mode guests are reached through their groups alone, so a listed guest without a
        // group gets no row.
        for (const MNGroup *group : groups) {
            QList<MNGuest *> members;
            const QList<MNGuest *> all = document.groupMembers(group);
            for (MNGuest *member : all) {
                if (listed.contains(member))
                    members << member;
            }
            // The list receives newly allocated objects that stay in use until deleteAll() at the
            // end of the group loop. A return added before that point would have to free them too.
            if (!members.isEmpty())
                partials.insertSorted(new MNPartialGroup(members));
        }
    }

    const QFont font = document.guestChartFont();
    const QColor textColour = document.guestChartTextColour();
    page.setCellStyle(QStringLiteral("left"), QString(), textColour, QColor(), true, font, 0);
    page.setSecondaryCellStyle(QStringLiteral("left"), QString(), textColour, QColor(), false,
                               font);
    // Also keeps the division below from dividing by zero.
    const int columns = std::max(1, options.columns);
    const QDomElement outer = page.addTable(page.body(), QString(), 0, 0, 2,
                                            QStringLiteral("center"), QColor(), QColor(), QFont());
    addHeaderFooterRow(page, outer, document.guestChartHeader(), font, columns, true);
    const QDomElement columnRow = page.addRow(outer, true);

    // Rounding up spreads 10 rows over 4 columns as 3, 3, 3 and 1. It can also leave columns
    // unused: 5 rows over 4 columns make 2, 2 and 1. The minimum of 1 covers group mode when no
    // group has a listed member.
    const int rowCount = options.byGuest ? int(guests.size()) : partials.count();
    // Single precision, as the rows per column have always been worked out.
    const int rowsPerColumn =
            std::max(1, int(std::ceil(float(rowCount) / float(columns))));
    GuestChartWriter writer(page, document, options, columnRow, rowsPerColumn);
    const QList<MNCustomGuestField> &fields = document.customFields();

    if (options.byGuest) {
        for (qsizetype i = 0; i < guests.size(); ++i) {
            const MNGuest *guest = guests.at(i);
            MNPageGrid &row = writer.startRow(guestInitial(document, guest));
            MNTable *table = nullptr;
            int seat = -1;
            // Both the result and the pointer are checked, as the cells below use table whenever
            // seated is true.
            const bool seated = document.findGuest(guest, &table, &seat) && table;
            page.addGridSecondaryCell(row, guest->nameInOrder(options.nameOrder));
            if (options.showTables)
                page.addGridSecondaryCell(row, seated ? table->name() : QString());
            if (options.showTableSections) {
                QString section;
                if (seated && table->hasSections()) {
                    // The index is checked against the list because a seat need not belong to a
                    // section; the name then stays empty.
                    const int index = table->sectionOfSeat(seat);
                    if (index >= 0 && index < table->sections().size())
                        section = table->section(index).name();
                }
                // Written even when empty, as are the other optional cells: leaving one out would
                // shift the rest of the row under the wrong headings.
                page.addGridSecondaryCell(row, section);
            }
            if (options.showSeatNumbers)
                page.addGridSecondaryCell(row, seated ? table->seatName(seat) : QString());
            if (options.showNotes)
                page.addGridSecondaryCell(row, guest->notes());
            if (options.showMeal)
                page.addGridSecondaryCell(row, guest->meal());
            if (options.showSpecial)
                page.addGridSecondaryCell(row, guest->special());
            if (options.showRsvp) {
                const QString rsvp = guest->rsvpAsString(true);
                // An empty answer is passed on as it is, without a lookup in reportTerm().
                page.addGridSecondaryCell(row, rsvp.isEmpty() ? rsvp : reportTerm(rsvp));
            }
            if (options.showGroup) {
                const MNGroup *group = document.groupOf(guest);
                page.addGridSecondaryCell(row, group ? group->name() : QString());
            }
            for (qsizetype j = 0; j < fields.size(); ++j) {
                if (guestChartFieldShown(options, j))
                    page.addGridSecondaryCell(row, document.customValueText(guest, fields.at(j), true));
            }
            writer.endRow(i + 1 == guests.size());
        }
    } else {
        const QList<MNTable *> tables = document.filteredTables(true, true);
        const bool memberNames = options.nameOrder == 0;
        for (int i = 0; i < partials.count(); ++i) {
            const MNPartialGroup *partial = partials.at(i);
            MNPageGrid &row = writer.startRow(partial->initial(memberNames));
            page.addGridSecondaryCell(row, partial->name(memberNames));
            // Tables in plan order, each with the section of the first member
            // met there, and every seated member's seat.
            const QList<MNGuest *> members = partial->guests();
            QStringList tableNames, sectionNames, seatNames;
            // Going through the tables first gives the names in plan order whatever the order of
            // the members. Two members in seats 1 and 2 of table A and one in seat 5 of table B
            // give "A,B" and "1,2,5".
            for (MNTable *table : tables) {
                bool met = false;
                for (const MNGuest *member : members) {
                    MNTable *at = nullptr;
                    int seat = -1;
                    // Members without a seat add nothing, and those at another table are picked up
                    // when the outer loop gets there.
                    if (!document.findGuest(member, &at, &seat) || at != table)
                        continue;
                    if (!met) {
                        met = true;
                        tableNames << table->name();
                        if (table->hasSections()) {
                            const int index = table->sectionOfSeat(seat);
                            if (index >= 0 && index < table->sections().size())
                                sectionNames << table->section(index).name();
                        }
                    }
                    seatNames << table->seatName(seat);
                }
            }
            const QLatin1Char comma(',');
            if (options.showTables)
                page.addGridSecondaryCell(row, tableNames.join(comma));
            if (options.showTableSections)
                page.addGridSecondaryCell(row, sectionNames.join(comma));
            if (options.showSeatNumbers)
                page.addGridSecondaryCell(row, seatNames.join(comma));
            if (options.showNotes)
                page.addGridSecondaryCell(row, partial->groupNotes());
            if (options.showMeal)
                page.addGridSecondaryCell(row, partial->mealsText(true));
            if (options.showSpecial)
                page.addGridSecondaryCell(row, partial->specialRequirementsText());
            if (options.showRsvp)
                page.addGridSecondaryCell(row, partial->rsvpText());
            if (options.showGroup) {
                const MNGroup *group = partial->group();
                page.addGridSecondaryCell(row, group ? group->name() : QString());
            }
            // The number of listed members, which can be smaller than the whole group.
            if (options.showNumberInGroup)
                page.addGridSecondaryCell(row, QString::number(members.size()));
            for (qsizetype j = 0; j < fields.size(); ++j) {
                if (guestChartFieldShown(options, j))
                    page.addGridSecondaryCell(row, document.customFieldSummary(*partial, fields.at(j)));
            }
            writer.endRow(i + 1 == partials.count());
        }
        // Safe to place only after the last row, since the loop reads the partial groups by
        // pointer. In guest mode the list was never filled, so there is nothing to free.
        partials.deleteAll();
    }

    addHeaderFooterRow(page, outer, document.guestChartFooter(), font, columns, false);
    return int(guests.size());
}
