// The detailed reports: the guests broken down by the value of one property,
// one table per value of a second property, as counts or totals (summary)
// or as the guests' names.
#pragma once

#include <QColor>
#include <QString>
#include <QtGlobal>

class MNDocument;
class MNHTMLDocument;
struct MNReportColours;

struct MNDetailedReportRequest
{
    bool summary = true;
    // Property names; "N/A" groups by nothing.
    QString displayProperty = QStringLiteral("Meal");
    QString groupBy = QStringLiteral("Table");
    // A guest filter code (MNGuest::Filter).
    int guestFilter = 4;
    // Hides the row banding of the "No data" line.
    QColor paneBackground;
};

// Starts a fresh page and fills it.
void buildDetailedReport(MNHTMLDocument &page, const MNDocument &document,
                         const MNReportColours &colours, const MNDetailedReportRequest &request);

// Hundredths as an amount with two decimals in the system locale, exact for
// sums beyond 32 bits.
QString detailedAmountText(qint64 hundredths);
