// The reports that compare several plan files of one event: the guests of
// every plan matched by their keys, a heading with the table of plans, and
// one of four sections (summary, pairs, matrix, guest seating).
#pragma once

#include "mnguestkey.h"

#include <QDomElement>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class MNDocument;
class MNGuest;
class MNHTMLDocument;
struct MNReportColours;

// The codes of the four reports, as the report pane numbers them.
namespace MNMultiPlanCode {
constexpr int Summary = 3;
constexpr int Pairs = 5;
constexpr int Matrix = 6;
constexpr int GuestSeating = 7;
} // namespace MNMultiPlanCode

// The name order of every guest name of these reports: Title First Last.
constexpr int MNMultiPlanNameOrder = 5;

// The plans of one report and their guests, one row per guest identity.
struct MNMultiPlanData
{
    QStringList planPaths;
    // One per path, in the same order.
    QList<const MNDocument *> plans;
    // One key per identity (the first met), in key order.
    QList<MNGuestKey> keys;
    // Per row, one slot per plan: that plan's guest, or null.
    QList<QList<const MNGuest *>> guests;
    // Every guest that takes part, to its row.
    QHash<const MNGuest *, int> rowOfGuest;

    // The row of the key's identity; -1 when none.
    int rowOf(const MNGuestKey &key) const;
    // Adds the guest of plan to the row of key (a new row when its identity
    // is new; rows are in the order met until sortRows).
    void addGuest(const MNGuestKey &key, int plan, const MNGuest *guest);
    // Puts the rows in key order.
    void sortRows();

private:
    QHash<QString, int> m_rowByIdentity;
};

// The name of a row across the plans. Short: the name it bears most often
// (ties to the plain text order). Long: every name, most used first, each
// with the file names of its plans in brackets, or the one name alone.
QString multiPlanGuestName(const MNMultiPlanData &data, int row, int nameOrder, bool detailed);
QString multiPlanGuestName(const MNMultiPlanData &data, const MNGuestKey &key, int nameOrder,
                           bool detailed);
// Short names built at most once per row for one section.
using MNMultiPlanNameCache = QHash<int, QString>;
QString cachedMultiPlanGuestName(const MNMultiPlanData &data, int row, int nameOrder,
                                 MNMultiPlanNameCache &cache);

// Told how far a report has come, 0 to 100, and only when that changes;
// answers false to stop the report.
using MNMultiPlanProgress = std::function<bool(int percent)>;

// The sections; each appends its divisions to the page's body. The pairs and
// matrix, whose cost grows with the square of the guests, tell progress from
// "from" to "to" percent and return false when told to stop.
void addMultiPlanSummary(MNHTMLDocument &page, const MNReportColours &colours,
                         const MNMultiPlanData &data, bool detailed);
void addProximityColourKey(MNHTMLDocument &page, QDomNode parent);
bool addMultiPlanPairs(MNHTMLDocument &page, const MNMultiPlanData &data, bool nextTo,
                       int minimumCount, const MNMultiPlanProgress &progress = {},
                       int from = 0, int to = 100);
bool addMultiPlanMatrix(MNHTMLDocument &page, const MNMultiPlanData &data, bool nextTo,
                        const MNMultiPlanProgress &progress = {}, int from = 0, int to = 100);
void addMultiPlanGuestSeating(MNHTMLDocument &page, const MNMultiPlanData &data,
                              bool showSeats);

// Whether the matrix of so many guests can be shown within the memory one
// report may take (a cell per pair of guests, each costing kilobytes once
// laid out); a larger one is refused before it is built.
bool multiPlanMatrixFits(qsizetype guestCount);

// What the reports bar asks for.
struct MNMultiPlanRequest
{
    QStringList planPaths;
    int reportCode = MNMultiPlanCode::Summary;
    bool matchByName = false;
    bool detailed = false;
    bool nextTo = false;
    // Times sat together for a pair to be listed, at least 1.
    int minimumCount = 1;
    bool showSeats = false;
};

// The share of the progress, in percent, that reading the plans takes; the
// section builds the rest.
int multiPlanReadingShare(int reportCode);

// Reads every chosen file into a plan of its own (openPlan, when its file is
// chosen, is used as it stands), matches the guests and fills page: the
// heading, then either the message of what went wrong or the table of plans
// and the section. Only regular files are read, and the plan reader refuses
// files too large to be plans. Progress is told after each plan read and
// while the pairs or matrix are built; when it answers false the report
// stops, page is left as it was and false is returned.
bool buildMultiPlanReport(MNHTMLDocument &page, const MNReportColours &colours,
                          const MNMultiPlanRequest &request, const MNDocument *openPlan,
                          const MNMultiPlanProgress &progress = {});
