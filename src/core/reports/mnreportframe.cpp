/*
 * Supplies the shared pieces of a report page: the title and page start, the header and data
 * cells, border styles, the date line and the tally of names or numbers. Cells come in two
 * matching forms, one written into the page's document and one into a row grid, so a change to the
 * look of one must be made to the other. The clock set for tests is state of the whole process,
 * read whenever the date line is built.
 */
#include "mnreportframe.h"

#include "mnguest.h"
#include "mnhtmldocument.h"
#include "mnpagegrid.h"
#include "mnusersettings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFont>
#include <QLocale>

namespace {

// A function-local static is built on first use; handing out a reference lets the setter below
// replace the clock in place.
std::function<QDateTime()> &reportClock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

void prependStyle(QDomElement &element, const QString &entry)
{
    // The entry goes in front, so a later declaration of the same border in the old style still
    // wins under the CSS rules. A missing attribute reads as empty text.
    element.setAttribute(QStringLiteral("style"),
                         entry + element.attribute(QStringLiteral("style")));
}

} // namespace

QString reportTerm(const QString &word)
{
    const MNUserSettings *settings = userSettings();
    return settings ? settings->term(word) : word;
}

void setReportClockForTesting(std::function<QDateTime()> clock)
{
    reportClock() = std::move(clock);
}

QString dateTimeLine()
{
    // The moment is taken once, so the date and the time cannot fall on two sides of midnight.
    const QDateTime now = reportClock() ? reportClock()() : QDateTime::currentDateTime();
    return now.toString(MNUserSettings::dateFormat()) + QLatin1Char(' ')
            + now.toString(MNUserSettings::timeFormat());
}

void addLeftBorder(QDomElement element)
{
    prependStyle(element, QStringLiteral("border-left: 2px solid DarkGray;"));
}

void addTopBorder(QDomElement element)
{
    prependStyle(element, QStringLiteral("border-top: 2px solid DarkGray;"));
}

QString MNReportFrame::pageTitle(const QString &reportName)
{
    return QStringLiteral("%1 %2").arg(QStringLiteral("Mensaro"), reportTerm(reportName));
}

void MNReportFrame::startPage(MNHTMLDocument &page, const QString &title)
{
    page.startPage(title, QColor(), QStringLiteral("text/html; charset=UTF-8"));
}

QDomElement MNReportFrame::addTable(MNHTMLDocument &page)
{
    return page.addTable(page.body(), QStringLiteral("100%"), 0, 0, 2, QStringLiteral("center"),
                         QColor(), QColor(), QFont());
}

void MNReportFrame::setHeaderStyle(MNHTMLDocument &page, const MNReportColours &colours,
                                   const QString &width, int colspan)
{
    page.setCellStyle(QStringLiteral("center"), width, QColor(Qt::black), colours.darkerAlternate,
                      true, QFont(), colspan);
}

QDomElement MNReportFrame::addDataCell(MNHTMLDocument &page, QDomNode row, const QString &text)
{
    return page.addStyledCell(row, text, QStringLiteral("center"), QString(), QColor(), QColor(),
                              false, QFont(), QStringLiteral("top"), false, false, QString(), 0);
}

void MNReportFrame::addGridHeaderCell(MNPageGrid &grid, const MNReportColours &colours,
                                      const QString &text, int colspan, quint8 borders,
                                      int widthPercent, const QColor &background)
{
    // An invalid colour, the default argument, counts as none given.
    grid.addCell(text, QStringLiteral("center"), QColor(Qt::black),
                 background.isValid() ? background : colours.darkerAlternate, true, colspan,
                 borders, widthPercent);
}

void MNReportFrame::addGridDataCell(MNPageGrid &grid, const QString &text)
{
    grid.addCell(text, QStringLiteral("center"), QColor(), QColor(), false);
}

void GuestTally::add(bool countOnly, const MNGuest *guest, qint64 number)
{
    // When counting, guest is not looked at and may be null; when naming, a null guest is skipped.
    if (countOnly)
        count += number;
    else if (guest)
        names.append(guest->displayName());
}
