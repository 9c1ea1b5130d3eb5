#include "mncateringreport.h"

#include "mndocument.h"
#include "mnguest.h"
#include "mnhtmldocument.h"
#include "mnreportframe.h"
#include "mnseats.h"
#include "mntable.h"
#include "mntexthelpers.h"
#include "mnvisualizationcolours.h"

#include <QCoreApplication>
#include <QFont>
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

class CateringWriter
{
public:
    CateringWriter(MNHTMLDocument &page, const MNDocument &document, const QColor &paneBackground)
        : m_page(page), m_document(document), m_paneBackground(paneBackground)
    {
    }

    QList<CateringOption> options;
    QString seatWidth;
    QDomElement table;
    QList<int> grandTotals;

    QDomElement data(QDomNode row, const QString &text, const QString &width = QString())
    {
        return m_page.addStyledCell(row, text, QStringLiteral("center"), width, QColor(), QColor(),
                                    false, m_font, QStringLiteral("top"), false, false, QString(),
                                    0);
    }
    QDomElement plain(QDomNode row, const QString &text, bool bold = false, int colspan = 0)
    {
        return m_page.addStyledCell(row, text, QStringLiteral("center"), QString(), QColor(),
                                    m_paneBackground, bold, m_font, QStringLiteral("top"), false,
                                    false, QString(), colspan);
    }
    // The row of totals that closes a block (with borders) or the page.
    void totalsRow(const QString &label, const QList<int> &totals, bool borders)
    {
        const QDomElement row = m_page.addRow(table, true);
        for (int i = 0; i < 3; ++i) {
            QDomElement cell = plain(row, QString());
            if (borders)
                addTopBorder(cell);
        }
        QDomElement labelCell = plain(row, options.isEmpty() ? QString() : label, true);
        if (borders)
            addTopBorder(labelCell);
        for (int count : totals) {
            QDomElement cell = plain(row, count == 0 ? QString() : QString::number(count), true);
            if (borders)
                addTopBorder(cell);
        }
    }
    void block(const MNTable *table, int section, const QString &label);

private:
    void headerRow();

    MNHTMLDocument &m_page;
    const MNDocument &m_document;
    QColor m_paneBackground;
    // One default font for every cell: making one per cell was a tenth of
    // the time of a large report.
    const QFont m_font;
};

void CateringWriter::headerRow()
{
    const QDomElement row = m_page.addRow(table, true);
    addTopBorder(m_page.addCell(row, cateringTerm("Table")));
    for (const char *word : { "Seat", "Guest", "Special" }) {
        QDomElement cell = m_page.addCell(row, cateringTerm(word));
        addTopBorder(cell);
        addLeftBorder(cell);
    }
    const MNVisualizationColours &known = m_document.visualizationColours();
    for (const CateringOption &option : std::as_const(options)) {
        QDomElement cell = m_page.addCell(
                row, QStringLiteral("%1 %2").arg(cateringTerm("Course")).arg(option.position + 1));
        // The option goes on a line of its own within the heading.
        QDomNode container = cell;
        while (container.hasChildNodes() && container.lastChild().isElement())
            container = container.lastChild();
        m_page.addBreaks(container, 1);
        container.appendChild(m_page.createTextNode(elideText(option.text, 25)));
        addTopBorder(cell);
        if (option.firstOfPosition)
            addLeftBorder(cell);
        // Only colours the plan already has: drawing a report never adds any.
        const QColor colour = known.knownColours(QStringLiteral("Meal"), option.text).colour1;
        if (colour.isValid())
            cell.setAttribute(QStringLiteral("bgcolor"), colourToHex(colour));
    }
}

void CateringWriter::block(const MNTable *table, int section, const QString &label)
{
    headerRow();
    QList<int> totals(options.size(), 0);
    const QList<MNSeatIndexAndName> seats = table->seatIndexesAndNames(false, section);
    for (qsizetype i = 0; i < seats.size(); ++i) {
        const QDomElement row = m_page.addRow(this->table, true);
        plain(row, i == 0 ? label : QString());
        addLeftBorder(data(row, seats.at(i).label(), seatWidth));
        MNGuest *guest = nullptr;
        const bool occupied = m_document.guestAtSeat(table, seats.at(i).seatIndex(), &guest) && guest;
        addLeftBorder(data(row, occupied ? guest->displayName() : QString()));
        addLeftBorder(data(row, occupied ? elideText(guest->special(), 30) : QString()));
        const QStringList courses = occupied ? guest->mealCourses() : QStringList();
        for (qsizetype j = 0; j < options.size(); ++j) {
            const CateringOption &option = options.at(j);
            const bool ticked = option.position < courses.size()
                    && courses.at(option.position).trimmed() == option.text;
            QDomElement cell = data(row, ticked ? QString(QChar(0x2713)) : QString());
            if (option.firstOfPosition)
                addLeftBorder(cell);
            if (ticked) {
                ++totals[j];
                ++grandTotals[j];
            }
        }
    }
    totalsRow(cateringTerm("Total"), totals, true);
    m_page.addRow(this->table, true);
}

} // namespace

void buildCateringReport(MNHTMLDocument &page, const MNDocument &document,
                         const MNReportColours &colours, const QColor &paneBackground)
{
    const QString title = MNReportFrame::pageTitle(QStringLiteral("Catering Report"));
    MNReportFrame::startPage(page, title);

    CateringWriter writer(page, document, paneBackground);
    const QMap<int, QStringList> courseValues = document.mealCourseValues();
    for (auto it = courseValues.cbegin(); it != courseValues.cend(); ++it) {
        for (qsizetype i = 0; i < it.value().size(); ++i)
            writer.options.append({ it.key(), it.value().at(i), i == 0 });
    }
    const int n = int(writer.options.size());
    const int width = 100 / (2 * n + 7);
    // From 47 option columns on the share rounds to nothing: no width then.
    if (width > 0)
        writer.seatWidth = QStringLiteral("%1%").arg(width);
    writer.grandTotals = QList<int>(n, 0);

    MNReportFrame::setHeaderStyle(page, colours, QStringLiteral("100%"), n + 4);
    page.setAlternateRowColour(colours.alternate);
    const QDomElement heading = MNReportFrame::addTable(page);
    page.addCell(page.addRow(heading, true), title);
    page.addBreaks(page.body(), 1);

    MNReportFrame::setHeaderStyle(page, colours, QString(), 1);
    writer.table = MNReportFrame::addTable(page);
    if (document.assignedGuestCount() == 0) {
        page.addRow(writer.table, true);
        writer.data(page.addRow(writer.table, true), cateringTerm("Assign guests to seats"));
        return;
    }
    const bool oneTable = document.tableCount() == 1;
    const QList<MNTable *> tables = document.tablesSortedByName();
    for (const MNTable *table : tables) {
        if (!table->hasGuests())
            continue;
        if (table->hasSections()) {
            for (int s = 0; s < table->sections().size(); ++s) {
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
        if (!guest->meal().trimmed().isEmpty() && !document.findGuest(guest))
            ++unseatedWithMeal;
    }
    if (unseatedWithMeal > 0) {
        page.addRow(writer.table, true);
        writer.plain(page.addRow(writer.table, true),
                     QCoreApplication::translate(
                             "MNCateringReport",
                             "%1 guest(s) with a meal, but not assigned a seat. See the "
                             "'Troubleshooting' report for details.")
                             .arg(unseatedWithMeal),
                     false, n + 4);
    }
}
