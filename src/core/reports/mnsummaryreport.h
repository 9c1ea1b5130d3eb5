// The Summary report: small tables that count the whole plan.
#pragma once

#include <QtGlobal>

class MNCustomGuestField;
class MNDocument;
class MNHTMLDocument;
struct MNReportColours;

// Starts a fresh page in page and fills it; a plan without guests and
// tables gets the title and an empty body.
void buildSummaryReport(MNHTMLDocument &page, const MNDocument &document,
                        const MNReportColours &colours);

// Pairs of different guests, each pair once, by the proximity kind (0-5)
// that the field's values give them.
void countCustomFieldProximities(const MNDocument &document, int fieldIndex, qint64 counts[6]);
