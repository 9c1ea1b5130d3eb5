// The Troubleshooting report: likely mistakes in the plan (guest data,
// seatings against the wished proximities, RSVP states, VIP tables, groups
// and tables), one small table per kind of issue.
#pragma once

#include <QString>
#include <QStringList>

class MNDocument;
class MNHTMLDocument;
struct MNReportColours;

// Starts a fresh page and fills it; a plan without guests and tables gets
// the title and an empty body.
void buildTroubleshootingReport(MNHTMLDocument &page, const MNDocument &document,
                                const MNReportColours &colours);

// One list of issues: a line break, then a table headed by the count and
// the kind (its "(s)" made plural or dropped), at most 100 entry rows.
// Returns the number of entries; an empty list writes nothing.
qint64 addIssueList(MNHTMLDocument &page, const MNReportColours &colours, const QString &kind,
                    const QStringList &entries);
