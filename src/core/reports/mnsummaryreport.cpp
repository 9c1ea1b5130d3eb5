/*
 * Counts a whole plan and writes the counts as a run of small tables, from the heading down to the
 * proximities. One statistics object gathered at the start feeds most of the tables; groups, seats
 * per table and custom field proximities are asked of the document as their tables are written.
 * Rows go through SummaryWriter, which keeps the current grid and header style, so a style set for
 * one table holds for the next ones until it is changed. Custom field proximities are counted per
 * pair of values, which keeps the cost low for large plans.
 */
#include "mnsummaryreport.h"

#include "mndocument.h"
#include "mnfixedpoint.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnhtmldocument.h"
#include "mnpagegrid.h"
#include "mnreportframe.h"
#include "mnsummarystatistics.h"
#include "mntable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocale>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("MNSummaryReport", text);
}

// Translation comes first, so the user's own word is looked up by the translated text.
QString term(const char *text)
{
    return reportTerm(tr(text));
}

// Builds the tables of one page: header rows in the current header style,
// data rows of plain cells. The tables are held as rows (MNPageGrid): at a
// large event the groups and tables run to thousands of rows, which a
// document of cells builds and shows many times slower. Every cell is
// written out as the page's own calls would make it.
class SummaryWriter
{
public:
    SummaryWriter(MNHTMLDocument &page, const MNReportColours &colours)
        : m_page(page), m_colours(colours)
    {
    }

    void table()
    {
        // A table must be opened before headerRow or dataRow, which write through m_grid. Opening
        // another one moves m_grid on, and later rows go there.
        const QDomElement tbody = MNReportFrame::addTable(m_page);
        m_grid = &m_page.addGrid(tbody, 0, 2);
    }
    // width is empty or in per cent of the table.
    void headerStyle(const QString &width, int colspan)
    {
        // The per cent sign is cut off before the number is read: "25%" gives 25. Empty text gives
        // -1, which the grid header cell takes as no width.
        m_headerWidth = width.isEmpty() ? -1 : QStringView(width).chopped(1).toInt();
        m_headerColspan = colspan;
    }
    void headerRow(const QStringList &cells)
    {
        m_grid->addRow();
        for (const QString &cell : cells)
            MNReportFrame::addGridHeaderCell(*m_grid, m_colours, cell, m_headerColspan,
                                             MNPageGrid::NoBorder, m_headerWidth);
    }
    void dataRow(const QStringList &cells)
    {
        m_grid->addRow();
        for (const QString &cell : cells)
            MNReportFrame::addGridDataCell(*m_grid, cell);
    }
    void breaks() { m_page.addBreaks(m_page.body(), 2); }

private:
    MNHTMLDocument &m_page;
    const MNReportColours &m_colours;
    MNPageGrid *m_grid = nullptr;
    int m_headerWidth = -1;
    int m_headerColspan = 0;
};

template<typename T> QString number(T value)
{
    return QString::number(value);
}

// Amounts are kept as whole hundredths: 12345 is shown as 123.45, with the separators of the
// default locale.
QString currency(qint64 hundredths)
{
    return QLocale().toString(double(hundredths) / 100.0, 'f', 2);
}

QString tablesLabel(const MNDocument &document)
{
    // With 2 seat rows among 5 tables the label is "Tables/rows", with 5 of 5 it is "Rows". No
    // rows at all, which includes a plan without tables, gives "Tables".
    const int rows = document.tableCountOfShape(MNTable::SeatRow);
    if (rows == 0)
        return term("Tables");
    if (rows < document.tableCount())
        return term("Tables/rows");
    return term("Rows");
}

} // namespace

// Groups the guests by value, then asks the document once for each pair of values and adds the
// number of guest pairs it stands for. With 3 guests of one value and 2 of another, the pairs are
// 3 within the first, 1 within the second and 6 across, together the 10 pairs that 5 guests form.
void countCustomFieldProximities(const MNDocument &document, int fieldIndex, qint64 counts[6])
{
    // The caller may pass an array that was not set, and the loop below only adds.
    for (int kind = 0; kind < 6; ++kind)
        counts[kind] = 0;
    // The kind of a pair depends only on the two guests' values, so pairs are
    // counted per pair of values instead of per pair of guests.
    const MNCustomGuestField &field = document.customField(fieldIndex);
    QHash<int, qint64> guestsByValue;
    const QList<MNGuest *> guests = document.guestList();
    for (const MNGuest *guest : guests)
        ++guestsByValue[field.valueIndexOf(guest)];
    const QList<int> values = guestsByValue.keys();
    // One representative guest per value, for the document's own answer.
    QHash<int, MNGuest *> representative;
    // A later guest replaces an earlier one of the same value; which one stays does not matter,
    // since the kind depends on the value.
    for (MNGuest *guest : guests)
        representative.insert(field.valueIndexOf(guest), guest);
    for (qsizetype i = 0; i < values.size(); ++i) {
        const qint64 n = guestsByValue.value(values.at(i));
        MNGuest *a = representative.value(values.at(i));
        // Starting at i pairs a value with itself too, and lets two different values meet only
        // once.
        for (qsizetype j = i; j < values.size(); ++j) {
            MNGuest *b = representative.value(values.at(j));
            // Within one value n guests form n * (n - 1) / 2 pairs, so a single guest gives 0. The
            // 64-bit n keeps the products from overflowing an int.
            const qint64 pairs = i == j ? n * (n - 1) / 2 : n * guestsByValue.value(values.at(j));
            const int kind = document.customFieldProximity(fieldIndex, a, b);
            // The kind is used as an index, so an answer outside the six slots is left out.
            if (kind >= 0 && kind < 6)
                counts[kind] += pairs;
        }
    }
}

// Writes the tables in a fixed order through one SummaryWriter. The lambdas share the writer and
// arrivedColumn, so the header and the rows of a breakdown agree on their columns.
void buildSummaryReport(MNHTMLDocument &page, const MNDocument &document,
                        const MNReportColours &colours)
{
    const QString title = MNReportFrame::pageTitle(tr("Summary Report"));
    MNReportFrame::startPage(page, title);
    // The page has its title by now, so an empty plan still gives a valid page.
    if (document.guestCount() == 0 && document.tableCount() == 0)
        return;

    MNSummaryStatistics stats;
    document.summaryStatistics(stats);
    page.setAlternateRowColour(colours.alternate);
    SummaryWriter out(page, colours);
    const QString tables = tablesLabel(document);
    const QString total = term("Total");

    // Heading.
    out.headerStyle(QStringLiteral("100%"), 2);
    out.table();
    out.headerRow({ title });
    out.dataRow({ term("Plan"), QDir::toNativeSeparators(QFileInfo(document.path()).fileName()) });
    out.dataRow({ term("Date/time"), dateTimeLine() });
    out.breaks();

    // Summary.
    out.table();
    out.headerRow({ term("Summary") });
    out.dataRow({ term("Guests"), number(stats.guests) });
    out.dataRow({ term("Groups"), number(document.groupList().size()) });
    out.dataRow({ tables, number(stats.tables) });
    out.dataRow({ term("Seats"), number(stats.seats) });
    out.dataRow({ term("Proximities"), number(stats.proximities) });
    out.breaks();

    // Breakdowns: accepted, assigned, arrived (when anyone has), total.
    const bool arrivedColumn = stats.arrived > 0;
    // Four columns of 25% or five of 20% fill the table; the width must follow the number of cells
    // that breakdownHeader writes.
    out.headerStyle(arrivedColumn ? QStringLiteral("20%") : QStringLiteral("25%"), 0);
    // Opens the table as well as writing its header, so it must come before the rows.
    const auto breakdownHeader = [&](const QString &first) {
        QStringList cells { first, term("Accepted"), term("Assigned") };
        if (arrivedColumn)
            cells << term("Arrived");
        cells << total;
        out.table();
        out.headerRow(cells);
    };
    // Leaves out the arrived cell under the same condition as the header, otherwise the cells
    // would shift against their columns.
    const auto breakdownRow = [&](const QString &label, const QString &accepted,
                                  const QString &assigned, const QString &arrived,
                                  const QString &all) {
        QStringList cells { label, accepted, assigned };
        if (arrivedColumn)
            cells << arrived;
        cells << all;
        out.dataRow(cells);
    };
    const auto countRow = [&](const QString &label, const MNCountBreakdown &b) {
        breakdownRow(label, number(b.accepted), number(b.seated), number(b.arrived),
                     number(b.all));
    };
    // The keys of maps.all decide the rows. A key that another map lacks reads as 0 there, so a
    // meal nobody accepted still gets a full row. Without keys, neither a header nor breaks are
    // written.
    const auto mapTable = [&](const QString &first, const auto &maps, auto format) {
        if (maps.all.isEmpty())
            return;
        breakdownHeader(first);
        for (auto it = maps.all.cbegin(); it != maps.all.cend(); ++it) {
            const QString &key = it.key();
            breakdownRow(key, format(maps.accepted.value(key)), format(maps.seated.value(key)),
                         format(maps.arrived.value(key)), format(it.value()));
        }
        out.breaks();
    };

    breakdownHeader(term("Guests"));
    breakdownRow(total, number(stats.accepted), number(stats.seated), number(stats.arrived),
                 number(stats.guests));
    out.breaks();
    breakdownHeader(term("Gender"));
    countRow(term("Male"), stats.male);
    countRow(term("Female"), stats.female);
    countRow(term("Undefined"), stats.undefinedGender);
    out.breaks();
    breakdownHeader(term("Age"));
    countRow(term("Adult"), stats.adults);
    countRow(term("Child"), stats.children);
    out.breaks();
    breakdownHeader(term("VIP"));
    countRow(term("Yes"), stats.vip);
    countRow(term("No"), stats.notVip);
    out.breaks();
    // Taking qint64 lets one formatter serve the int maps and the 64-bit maps.
    const auto plain = [](qint64 value) { return number(value); };
    mapTable(term("Meal"), stats.meals, plain);
    // Parts of blanks alone name no requirement.
    MNMapBreakdown specials = stats.specials;
    // Works on a copy, so stats stays as gathered. If the blank key was the only one, specials.all
    // is now empty and mapTable writes nothing.
    for (QMap<QString, int> *map :
         { &specials.all, &specials.accepted, &specials.arrived, &specials.seated })
        map->remove(QString());
    mapTable(term("Special"), specials, plain);

    const QList<MNCustomGuestField> &fields = document.customFields();
    // Both bounds are needed because at(j) reads both lists; the other three use value(j), which
    // gives an empty map when their list is shorter.
    for (qsizetype j = 0; j < fields.size() && j < stats.customFields.all.size(); ++j) {
        MNStatisticsBreakdown<QMap<QString, qint64>> maps;
        maps.all = stats.customFields.all.at(j);
        maps.accepted = stats.customFields.accepted.value(j);
        maps.arrived = stats.customFields.arrived.value(j);
        maps.seated = stats.customFields.seated.value(j);
        // Currency sums are in hundredths and need the decimal format; other types are shown as
        // plain whole numbers.
        if (fields.at(j).type() == MNGuestProperty::Currency)
            mapTable(fields.at(j).name(), maps, currency);
        else
            mapTable(fields.at(j).name(), maps, plain);
    }

    const QList<MNGroup *> groups = document.sortedGroups();
    if (!groups.isEmpty()) {
        breakdownHeader(term("Groups"));
        for (const MNGroup *group : groups) {
            int members = 0, accepted = 0, seated = 0, arrived = 0;
            // The member total comes first in this call but goes last in the row.
            document.groupGuestCounts(group, members, accepted, seated, arrived);
            breakdownRow(group->name(), number(accepted), number(seated), number(arrived),
                         number(members));
        }
        out.breaks();
    }

    // RSVP.
    out.headerStyle(QStringLiteral("25%"), 0);
    out.table();
    out.headerRow({ term("RSVP"), term("Assigned"), term("Unassigned"), total });
    for (int index = 0; index < 6; ++index) {
        // Index is the place in the list, rsvp the stored code. The code indexes the six-slot
        // arrays, hence the range check.
        const int rsvp = MNGuest::rsvpFromIndex(index);
        if (rsvp < 0 || rsvp > 5)
            continue;
        out.dataRow({ reportTerm(MNGuest::rsvpName(rsvp)), number(stats.rsvpSeated[rsvp]),
                      number(stats.rsvpUnseated[rsvp]), number(stats.rsvp[rsvp]) });
    }
    out.breaks();

    // Tables by kind and size.
    if (!stats.tableKinds.isEmpty()) {
        out.table();
        out.headerRow({ tables, term("Size"), term("Seats"), total });
        for (auto it = stats.tableKinds.cbegin(); it != stats.tableKinds.cend(); ++it) {
            const QStringList &key = it.key();
            out.dataRow({ key.value(0), key.value(1), key.value(2), number(it.value()) });
        }
        out.breaks();
    }

    // Seats of every table.
    out.table();
    out.headerRow({ term("Seats"), term("Assigned"), term("Unassigned"), total });
    // Summed while the rows are written, so the last row is the total of what the table shows.
    qint64 occupiedSum = 0, freeSum = 0, seatSum = 0;
    const QList<MNTable *> sortedTables = document.tablesSortedByName();
    for (MNTable *table : sortedTables) {
        const int occupied = document.occupiedSeatCount(table);
        const int free = document.freeSeatCount(table);
        const int seats = table->seatCount();
        occupiedSum += occupied;
        freeSum += free;
        seatSum += seats;
        out.dataRow({ table->name(), number(occupied), number(free), number(seats) });
    }
    out.dataRow({ total, number(occupiedSum), number(freeSum), number(seatSum) });
    out.breaks();

    // The sum takes in only the kinds that get a row, so counts of 4, 0 and 3 give two rows and a
    // total of 7. Neutral is left out, and the range check guards the index into counts. The order
    // of kinds is the order of the rows.
    const auto proximityTable = [&](const QString &first, const QList<int> &kinds,
                                    const qint64 counts[6]) {
        out.headerStyle(QStringLiteral("50%"), 0);
        out.table();
        out.headerRow({ first, total });
        qint64 sum = 0;
        for (int kind : kinds) {
            if (kind < 0 || kind > 5 || kind == MNGuest::Neutral || counts[kind] <= 0)
                continue;
            sum += counts[kind];
            out.dataRow({ MNGuest::proximityName(kind), number(counts[kind]) });
        }
        out.dataRow({ total, number(sum) });
    };

    if (stats.proximities > 0) {
        qint64 counts[6];
        for (int kind = 0; kind < 6; ++kind)
            counts[kind] = stats.proximitiesByLevel[kind];
        proximityTable(QStringLiteral("%1 %2").arg(term("Guest"), term("Proximities")),
                       MNGuest::proximityOrder(), counts);
    }

    if (document.hasCustomFieldProximities()) {
        for (qsizetype j = 0; j < fields.size(); ++j) {
            if (!fields.at(j).hasAffinities())
                continue;
            qint64 counts[6];
            countCustomFieldProximities(document, int(j), counts);
            // proximityTable writes no breaks after itself, so they are put in front of each
            // custom field's table.
            out.breaks();
            proximityTable(QStringLiteral("%1 %2").arg(fields.at(j).name(), term("Proximities")),
                           { MNGuest::NextTo, MNGuest::NearTo, MNGuest::NotNextTo,
                             MNGuest::NotNearTo, MNGuest::NearNotNextTo },
                           counts);
        }
    }
}
