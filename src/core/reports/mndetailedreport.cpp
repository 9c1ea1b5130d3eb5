/*
 * Breaks the filtered guests down by one property within another, in two stages. The first loop
 * sorts each guest into a nested map, group text to value text to tally; the second writes one
 * table per group from that map. Because the maps are ordered by key, the tables and their rows
 * come out in text order without further sorting. The request decides whether a tally is shown as
 * a number or as a list of names.
 */
#include "mndetailedreport.h"

#include "mndocument.h"
#include "mnfixedpoint.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnhtmldocument.h"
#include "mnreportframe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QLocale>
#include <QMap>

namespace {

QString detailedTerm(const char *text)
{
    return reportTerm(QCoreApplication::translate("MNDetailedReport", text));
}

QString propertyLabel(const MNGuestProperty &property)
{
    // Custom property names are shown as they stand; the built-in ones go through reportTerm().
    return property.isCustom() ? property.name() : reportTerm(property.name());
}

} // namespace

QString detailedAmountText(qint64 hundredths)
{
    const QLocale locale;
    const bool negative = hundredths < 0;
    // The negation is done in unsigned arithmetic, because the lowest qint64 value has no positive
    // counterpart and negating it as signed would overflow.
    const quint64 magnitude = negative ? quint64(0) - quint64(hundredths) : quint64(hundredths);
    // The fraction is padded to two digits: 1205 gives 12 and "05". Since the sign is added
    // separately, -5 becomes "-0.05" in a locale with a point, although its whole part is 0.
    QString text = locale.toString(qulonglong(magnitude / 100)) + locale.decimalPoint()
            + QStringLiteral("%1").arg(uint(magnitude % 100), 2, 10, QLatin1Char('0'));
    return negative ? locale.negativeSign() + text : text;
}

void buildDetailedReport(MNHTMLDocument &page, const MNDocument &document,
                         const MNReportColours &colours, const MNDetailedReportRequest &request)
{
    const QString title = MNReportFrame::pageTitle(
            request.summary ? QStringLiteral("Detailed Summary Report")
                            : QStringLiteral("Detailed Guest Report"));
    MNReportFrame::startPage(page, title);
    if (document.guestCount() == 0 && document.tableCount() == 0)
        return;

    const MNGuestProperty display = document.guestPropertyByName(request.displayProperty);
    // Without grouping, the display property also serves as the group, which makes same true. Each
    // value then gets its own table with a single column, just as when both properties are chosen
    // alike.
    const bool noGrouping = request.groupBy == QLatin1String("N/A");
    const MNGuestProperty group =
            document.guestPropertyByName(noGrouping ? request.displayProperty : request.groupBy);
    const bool same = display == group;
    const bool numeric = display.isNumeric();

    MNReportFrame::setHeaderStyle(page, colours, QStringLiteral("100%"), 2);
    page.setAlternateRowColour(colours.alternate);
    QDomElement table = MNReportFrame::addTable(page);
    page.addCell(page.addRow(table, true), title);
    const auto plainRow = [&](QDomElement parent, const QStringList &cells, bool counted) {
        const QDomElement row = page.addRow(parent, counted);
        for (const QString &cell : cells)
            MNReportFrame::addDataCell(page, row, cell);
    };
    const QString path = document.path();
    plainRow(table,
             { detailedTerm("Plan"),
               path.isEmpty() ? QString() : QDir::toNativeSeparators(QFileInfo(path).fileName()) },
             true);
    plainRow(table, { detailedTerm("Date/time"), dateTimeLine() }, true);
    // The six texts are filled in by one call to arg(), which replaces all places in a single
    // pass. A custom property name that itself contains "%1" is thus left as it is; chained calls
    // would replace it again.
    plainRow(table,
             { detailedTerm("Report type"),
               QStringLiteral("%1 '%2' %3 '%4' %5 '%6'")
                       .arg(detailedTerm("Displaying"), propertyLabel(display), detailedTerm("by"),
                            propertyLabel(group), detailedTerm("for"),
                            reportTerm(MNGuest::filterName(request.guestFilter))) },
             true);

    // Group text -> value text -> tally, both in plain text order.
    QMap<QString, QMap<QString, GuestTally>> tally;
    const QList<MNGuest *> guests = document.guestsByFilter(
            MNGuest::LastFirst, request.guestFilter, true, nullptr, false, false);
    for (const MNGuest *guest : guests) {
        // As plain text "12" would sort before "7"; padded to ten characters, the 7 has nine
        // blanks in front and comes first.
        QString d = document.guestPropertyText(guest, display, true);
        // Blank-padded, so whole numbers list in numeric order.
        if (numeric && d.size() < 10)
            d = d.rightJustified(10, QLatin1Char(' '));
        const QString g = document.guestPropertyText(guest, group, true);
        // A guest with several tags belongs to several groups: "family, work" counts the guest
        // under both, so the totals of all tables can exceed the number of guests.
        QStringList groupTexts = group.type() == MNGuestProperty::Tags
                ? g.split(QLatin1Char(','))
                : QStringList { g };
        if (d.isEmpty())
            continue;
        // A numeric summary puts the whole group under one key, the property's name, so values of
        // 2 and 3 add up to a single row of 5. In the other cases each distinct value has its own
        // entry.
        const QString key = request.summary && numeric ? display.name() : d;
        for (QString t : groupTexts) {
            t = t.trimmed();
            if (t.isEmpty())
                continue;
            switch (display.type()) {
            case MNGuestProperty::Number:
                tally[t][key].add(request.summary, guest,
                                  document.guestPropertyValue(guest, display).toInt());
                break;
            case MNGuestProperty::Currency:
                // Amounts are added up as whole hundredths, 12.50 as 1250, which avoids rounding
                // errors; detailedAmountText() turns the sum back into an amount.
                tally[t][key].add(request.summary, guest,
                                  MNFixedPoint::fromVariant(
                                          document.guestPropertyValue(guest, display))
                                          .hundredths());
                break;
            case MNGuestProperty::Tags: {
                const QStringList parts = d.split(QLatin1Char(','));
                for (QString part : parts) {
                    part = part.trimmed();
                    if (part.isEmpty())
                        continue;
                    // When tags are grouped by themselves, a guest tagged "a, b" passes here once
                    // for group a and once for group b. Only the matching part is counted,
                    // otherwise table a would also list b.
                    if (!same)
                        tally[t][part].add(request.summary, guest, 1);
                    else if (part == t)
                        tally[t][t].add(request.summary, guest, 1);
                }
                break;
            }
            default:
                tally[t][key].add(request.summary, guest, 1);
                break;
            }
        }
    }

    for (auto groupIt = tally.cbegin(); groupIt != tally.cend(); ++groupIt) {
        page.addBreaks(page.body(), 2);
        table = MNReportFrame::addTable(page);
        // The heading spans one column when only counts or names follow, and two when the value
        // stands beside them.
        MNReportFrame::setHeaderStyle(page, colours, QStringLiteral("100%"), same ? 1 : 2);
        page.addCell(page.addRow(table, true),
                     QStringLiteral("%1 = %2").arg(propertyLabel(group), groupIt.key()));
        // A second heading row is needed only where two columns require names. In a numeric
        // summary the row's key already is the property's name, so the heading would say it twice.
        if (!same && !(request.summary && numeric)) {
            MNReportFrame::setHeaderStyle(page, colours, QStringLiteral("100%"), 1);
            const QDomElement row = page.addRow(table, false);
            page.addCell(row, propertyLabel(display));
            page.addCell(row, detailedTerm(request.summary ? "Total" : "Guests"));
        }
        const QMap<QString, GuestTally> &values = groupIt.value();
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            if (request.summary) {
                const QString count = display.type() == MNGuestProperty::Currency
                        ? detailedAmountText(it.value().count)
                        : QString::number(it.value().count);
                plainRow(table, same ? QStringList { count } : QStringList { it.key(), count },
                         true);
            } else {
                const QStringList &names = it.value().names;
                // Only the first name under a value is passed as a counted row; the names after it
                // are not.
                for (qsizetype i = 0; i < names.size(); ++i)
                    plainRow(table,
                             same ? QStringList { names.at(i) }
                                  : QStringList { it.key(), names.at(i) },
                             i == 0);
            }
        }
    }
    // Reached when no guest ended up in a group, for instance because the filter matches nobody.
    if (tally.isEmpty()) {
        page.addBreaks(page.body(), 2);
        page.setAlternateRowColour(request.paneBackground);
        table = MNReportFrame::addTable(page);
        plainRow(table, { QStringLiteral("(%1)").arg(detailedTerm("No data")) }, true);
    }
}
