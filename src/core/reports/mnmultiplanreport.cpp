/*
 * Compares how the same guests sit in several plan files and writes the result as one HTML page.
 * buildMultiPlanReport reads the plans, merges their guests by key into the rows of
 * MNMultiPlanData, sorts the rows and hands the data to one section: summary, pairs, matrix or
 * guest seating. A plan has the same index in the paths, in the plans and in each row's guest
 * list, and the sections rely on that. A plan that cannot be used leaves a heading with a message
 * instead of a section. A false answer from the progress callback stops the report and leaves the
 * target page as it was.
 */
#include "mnmultiplanreport.h"

#include "mndocument.h"
#include "mnguest.h"
#include "mngroup.h"
#include "mnhtmldocument.h"
#include "mnpagegrid.h"
#include "mnplanreader.h"
#include "mnreportframe.h"
#include "mnseating.h"
#include "mntable.h"
#include "mntablesizes.h"
#include "mntexthelpers.h"
#include "mnviewsettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QLocale>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <memory>
#include <new>
#include <numeric>

namespace {

// The context is part of the key a translation is found by, so renaming it would leave the texts
// of this report untranslated.
QString multiPlanTr(const char *text)
{
    return QCoreApplication::translate("MNMultiPlanReport", text);
}

// A QDomElement or QDomNode is a handle onto a shared node, so passing the parent by value still
// adds the table to the real page.
QDomElement multiPlanTable(MNHTMLDocument &page, QDomNode parent, int border = 0,
                           int cellpadding = 2)
{
    return page.addTable(parent, QStringLiteral("100%"), border, 0, cellpadding,
                         QStringLiteral("center"), QColor(), QColor(), QFont());
}

QDomElement multiPlanCell(MNHTMLDocument &page, QDomNode row, const QString &text,
                          bool bold = false, const QColor &textColour = QColor(),
                          const QColor &background = QColor(),
                          const QString &align = QStringLiteral("center"))
{
    return page.addStyledCell(row, text, align, QString(), textColour, background, bold, QFont(),
                              QStringLiteral("top"), false, false, QString(), 0);
}

// A header cell of a grid, in the style addProximityColourKey leaves.
void multiPlanHeaderCell(MNPageGrid &grid, const QString &text)
{
    grid.addCell(text, QStringLiteral("center"), QColor(), QColor(), true, 1);
}

void multiPlanGridCell(MNPageGrid &grid, const QString &text, bool bold = false,
                       const QColor &textColour = QColor(), const QColor &background = QColor())
{
    grid.addCell(text, QStringLiteral("center"), textColour, background, bold);
}

// The style is kept by the page and applies to the addCell calls that follow, until it is set
// again. Cells made with multiPlanCell pass their own style instead.
void multiPlanHeaderStyle(MNHTMLDocument &page, const QString &width, const QColor &background)
{
    page.setCellStyle(QStringLiteral("center"), width, QColor(Qt::black), background, true,
                      QFont(), 0);
}

QString multiPlanFileName(const QString &path)
{
    return QFileInfo(path).fileName();
}

// The relations that count as sharing a table or section: 2 same table, 3 same section, 5 next to,
// 6 opposite. Every other value is treated as apart, and relationTexts in addMultiPlanPairs has no
// text for it.
bool multiPlanSeatedTogether(int relation)
{
    return relation == 2 || relation == 3 || relation == 5 || relation == 6;
}

// Opposite counts as next to throughout the pairs and the matrix. These values must stay a subset
// of multiPlanSeatedTogether, which the callers test first.
bool multiPlanSeatedNextTo(int relation)
{
    return relation == 5 || relation == 6;
}

// What a broken wish of not sitting next to or near weighs in one plan.
int multiPlanIssueWeight(int proximity, int relation)
{
    // Callers pass only relations that multiPlanSeatedTogether accepts, so whatever is not next to
    // is at least the same table or section. Two plans with proximity 3 at the same table add up
    // to 2, while one plan with proximity 4 side by side gives 8 alone.
    const bool nextTo = multiPlanSeatedNextTo(relation);
    if (proximity == 4)
        return nextTo ? 8 : 4;
    if (proximity == 3)
        return nextTo ? 2 : 1;
    return 0;
}

QColor multiPlanIssueColour(int score)
{
    // The invalid colour means no issue, and addMultiPlanPairs also reads it as "not bold". Above
    // that the yellow deepens by 31 steps of saturation per point: a score of 2 gives 62, and 8 or
    // more gives 248, which the cap keeps within the limit of 255.
    if (score <= 0)
        return QColor();
    QColor colour;
    colour.setHsv(60, std::min(score, 8) * 31, 255, 255);
    return colour;
}

// 0 unless the plan holds two different guests.
int multiPlanRelation(const MNDocument *plan, const MNGuest *a, const MNGuest *b)
{
    // A row holds a null guest for each plan that guest is missing from, so the callers can pass
    // both entries unchecked and get "apart".
    if (!plan || !a || !b || a == b)
        return 0;
    return plan->seatRelation(a, b);
}

int multiPlanProximity(const MNDocument *plan, const MNGuest *a, const MNGuest *b)
{
    // The report holds its guests as const while the plan's call takes non-const pointers; the
    // cast is kept in this one place.
    return plan->proximity(const_cast<MNGuest *>(a), const_cast<MNGuest *>(b));
}

QString multiPlanPairHeader(int table)
{
    // The table number is the index into pairCounts of addMultiPlanSummary, so the cases have to
    // keep the order in which the counts are filled there.
    switch (table) {
    case 0:
        return multiPlanTr("Times next to >1 (any proximity)");
    case 1:
        return multiPlanTr("Times next or near to >1 (any proximity)");
    case 2:
        return multiPlanTr("Times next to >1 (proximity not 'Next to' or 'Near to')");
    default:
        return multiPlanTr("Times next or near to >1 (proximity not 'Next to', 'Near to' or "
                           "'Near not next to')");
    }
}

// Tells progress between two percentages, only when the figure changes.
class MNMultiPlanProgressSpan
{
public:
    // The callback is held by reference and must outlive the span. A span covers one phase:
    // reading takes 0 up to the reading share, and the pairs or the matrix take the rest up to
    // 100.
    MNMultiPlanProgressSpan(const MNMultiPlanProgress &progress, int from, int to)
        : m_progress(progress), m_from(from), m_to(to), m_last(from)
    {
    }
    // False once the report is to stop.
    bool at(qint64 done, qint64 total)
    {
        // Without a callback nothing is told and the report can never be stopped.
        if (!m_progress)
            return true;
        // For a span of 0 to 30 and 4 plans, done = 2 gives 15. Done is capped at total so the
        // figure cannot pass the end of the span, and the total is raised to at least 1 so that an
        // empty job does not divide by zero. The product is taken in 64 bits because the pairs
        // pass squared counts.
        const int percent =
                m_from + int(qint64(m_to - m_from) * std::min(done, total) / std::max(total, qint64(1)));
        // The callback is asked only when the figure moves, so a wish to stop is noticed at the
        // next new percentage and not at each call.
        if (percent == m_last)
            return true;
        m_last = percent;
        return m_progress(percent);
    }

private:
    const MNMultiPlanProgress &m_progress;
    int m_from;
    int m_to;
    // The start is not told: it is where the step before ended.
    int m_last;
};

} // namespace

// ---- the guests of all plans ----

int MNMultiPlanData::rowOf(const MNGuestKey &key) const
{
    // The lookup goes by identity text, so a key whose names differ but whose id is the same finds
    // the same row. An unknown key gives -1, for which multiPlanGuestName returns an empty name.
    return m_rowByIdentity.value(key.identity(), -1);
}

// Files one guest of one plan under the row of its identity, opening the row when the identity is
// new. planPaths has to be set before the first call, because it gives the length of each row's
// guest list.
void MNMultiPlanData::addGuest(const MNGuestKey &key, int plan, const MNGuest *guest)
{
    const QString identity = key.identity();
    auto it = m_rowByIdentity.constFind(identity);
    int row;
    // The first key met for an identity stays the key of the row, even if later plans spell the
    // name differently. The row starts with a null guest for every plan and is filled plan by
    // plan.
    if (it == m_rowByIdentity.cend()) {
        row = int(keys.size());
        keys.append(key);
        guests.append(QList<const MNGuest *>(planPaths.size(), nullptr));
        m_rowByIdentity.insert(identity, row);
    } else {
        row = it.value();
    }
    // A second guest of the same identity in the same plan would overwrite the first here;
    // buildMultiPlanReport checks for duplicates before it calls.
    if (plan >= 0 && plan < guests[row].size())
        guests[row][plan] = guest;
    // The way back from a guest pointer to its row, by which the summary finds the rows of
    // neighbours without building their keys again.
    if (!rowOfGuest.contains(guest))
        rowOfGuest.insert(guest, row);
}

// Puts the rows into key order and renumbers both lookups to match. Row numbers taken before this
// call are no longer valid after it, so it has to run once all guests are added and before any
// name is cached by row.
void MNMultiPlanData::sortRows()
{
    QList<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [this](int a, int b) { return keys[a] < keys[b]; });
    QList<int> newRow(keys.size());
    QList<MNGuestKey> sortedKeys;
    QList<QList<const MNGuest *>> sortedGuests;
    sortedKeys.reserve(keys.size());
    sortedGuests.reserve(keys.size());
    for (int i = 0; i < order.size(); ++i) {
        // order tells which old row comes to place i, newRow is its inverse. Keys C, A, B give
        // order 1, 2, 0 and newRow 2, 0, 1: the old row 0 (C) is now row 2.
        newRow[order[i]] = i;
        sortedKeys.append(keys[order[i]]);
        sortedGuests.append(guests[order[i]]);
    }
    keys = sortedKeys;
    guests = sortedGuests;
    for (auto it = rowOfGuest.begin(); it != rowOfGuest.end(); ++it)
        it.value() = newRow[it.value()];
    for (auto it = m_rowByIdentity.begin(); it != m_rowByIdentity.end(); ++it)
        it.value() = newRow[it.value()];
}

// ---- names ----

QString multiPlanGuestName(const MNMultiPlanData &data, int row, int nameOrder, bool detailed)
{
    if (row < 0 || row >= data.guests.size())
        return QString();
    // Plain text order: names differing in case are two names.
    QMap<QString, QList<int>> plansByName;
    // The largest number of plans that agree on one spelling; it stays 0 when the guest is in no
    // plan.
    int top = 0;
    const QList<const MNGuest *> &planGuests = data.guests[row];
    for (int i = 0; i < planGuests.size(); ++i) {
        if (!planGuests[i])
            continue;
        // operator[] opens an empty list for a new spelling, and the plans are then listed under
        // it in plan order.
        QList<int> &plans = plansByName[planGuests[i]->nameInOrder(nameOrder).trimmed()];
        plans.append(i);
        top = std::max(top, int(plans.size()));
    }
    // The short form is the spelling used by most plans. On a tie the first in text order wins, so
    // the result does not depend on the order of the plans.
    if (!detailed) {
        for (auto it = plansByName.cbegin(); it != plansByName.cend(); ++it) {
            if (it.value().size() == top)
                return it.key();
        }
        return QString();
    }
    // When all plans agree there is nothing to tell apart, and the file names are left out.
    if (plansByName.size() == 1)
        return plansByName.firstKey();
    // The detailed form lists the spellings from the most used to the least, each with its files:
    // "Ann Lee (a, b), Anne Lee (c)" for plan files a, b and c.
    QStringList entries;
    for (int count = top; count >= 1; --count) {
        for (auto it = plansByName.cbegin(); it != plansByName.cend(); ++it) {
            if (it.value().size() != count)
                continue;
            QStringList files;
            for (int plan : it.value())
                files.append(multiPlanFileName(data.planPaths.value(plan)));
            entries.append(it.key() + QStringLiteral(" (%1)").arg(files.join(QStringLiteral(", "))));
        }
    }
    return entries.join(QStringLiteral(", "));
}

// For callers that hold a key instead of a row; an unknown key gives an empty name.
QString multiPlanGuestName(const MNMultiPlanData &data, const MNGuestKey &key, int nameOrder,
                           bool detailed)
{
    return multiPlanGuestName(data, data.rowOf(key), nameOrder, detailed);
}

// Keeps the short name of each row. The cache is keyed by row alone, so one cache must be used
// with a single name order and only after sortRows.
QString cachedMultiPlanGuestName(const MNMultiPlanData &data, int row, int nameOrder,
                                 MNMultiPlanNameCache &cache)
{
    auto it = cache.constFind(row);
    if (it != cache.cend())
        return it.value();
    const QString name = multiPlanGuestName(data, row, nameOrder, false);
    cache.insert(row, name);
    return name;
}

// ---- summary ----

void addMultiPlanSummary(MNHTMLDocument &page, const MNReportColours &colours,
                         const MNMultiPlanData &data, bool detailed)
{
    const int order = MNMultiPlanNameOrder;
    // Both blocks are placed first, so the details come before the summary on the page although
    // the two are worked out in the same pass. When the report is not detailed the first block
    // stays empty.
    QDomElement detailDiv = page.addDiv(page.body());
    QDomElement summaryDiv = page.addDiv(page.body());
    MNMultiPlanNameCache cache;
    // 0 next to, 1 next or near, 2 and 3 the same whose wish did not ask so.
    MNGuestKeyPairCounts pairCounts[4];
    QList<QStringList> summaryRows;
    summaryRows.reserve(data.keys.size());

    // Writes one guest's counts, highest first. The keys in the counts are the row keys of data,
    // so rowOf finds each again and the name comes from the cache.
    const auto addCountsTable = [&](const MNGuestKeyCounts &counts, const QString &header) {
        QDomElement table = multiPlanTable(page, detailDiv);
        QDomElement row = page.addRow(table, true);
        page.addCell(row, reportTerm(QStringLiteral("Guest")));
        page.addCell(row, header);
        const QList<QPair<MNGuestKey, int>> entries = guestKeysByCount(counts);
        for (const auto &entry : entries) {
            row = page.addRow(table, true);
            multiPlanCell(page, row,
                          cachedMultiPlanGuestName(data, data.rowOf(entry.first), order, cache));
            multiPlanCell(page, row, QString::number(entry.second));
        }
        // An empty count still gets a row, so that the table does not end at its header.
        if (entries.isEmpty()) {
            row = page.addRow(table, true);
            multiPlanCell(page, row, QStringLiteral("N/A"));
            multiPlanCell(page, row, QStringLiteral("N/A"));
        }
        page.addBreaks(detailDiv, 1);
    };

    for (int row = 0; row < data.keys.size(); ++row) {
        const MNGuestKey &key = data.keys[row];
        const QString longName = multiPlanGuestName(data, row, order, true);
        page.setCellStyle(QStringLiteral("center"), QString(), QColor(Qt::black),
                          QColor(Qt::white), true, QFont(), 0);
        QDomElement planTable;
        if (detailed) {
            QDomElement nameTable = multiPlanTable(page, detailDiv);
            QString heading = longName;
            if (!key.id.isEmpty())
                heading += QStringLiteral(" (ID: %1)").arg(key.id);
            page.addCell(page.addRow(nameTable, true), heading);
            page.addBreaks(detailDiv, 1);
            multiPlanHeaderStyle(page, QString(), colours.darkerAlternate);
            planTable = multiPlanTable(page, detailDiv);
            QDomElement header = page.addRow(planTable, true);
            for (const char *word : { "Plan", "RSVP", "VIP", "Group", "Assigned" })
                page.addCell(header, reportTerm(QString::fromLatin1(word)));
            page.addCell(header, multiPlanTr("Next to"));
            page.addCell(header, multiPlanTr("Near to"));
        }
        // One counter for each rsvp value from 0 to 5; the check before counting keeps any other
        // value out of the array.
        int rsvpCounts[6] = { 0, 0, 0, 0, 0, 0 };
        int vipCount = 0;
        int assignedCount = 0;
        MNGuestKeyCounts neighbours;
        MNGuestKeyCounts companions;
        // One pass over the plans collects the guest's own figures and, through the neighbours,
        // its share of the pair counts, which run on over all guests. In a plan without this guest
        // the texts stay empty, but a detailed report still writes the row.
        for (int i = 0; i < data.plans.size(); ++i) {
            const MNGuest *guest = data.guests[row].value(i);
            const MNDocument *plan = data.plans[i];
            QString rsvpText, vipText, groupText, assignedText;
            if (guest) {
                rsvpText = guest->rsvpAsString();
                if (rsvpText.isEmpty())
                    rsvpText = multiPlanTr("Unset");
                if (guest->rsvp() >= 0 && guest->rsvp() < 6)
                    ++rsvpCounts[guest->rsvp()];
                vipText = guest->isVip() ? multiPlanTr("Yes") : multiPlanTr("No");
                if (guest->isVip())
                    ++vipCount;
                if (guest->group())
                    groupText = guest->group()->name();
                // The assigned text is set only for a guest who has a seat in this plan, and below
                // it doubles as the sign that neighbours can be looked up.
                if (plan->findGuest(guest)) {
                    assignedText = plan->tableAndSeatText(guest, true, QString());
                    ++assignedCount;
                }
            }
            QDomElement planRow;
            if (detailed) {
                planRow = page.addRow(planTable, true);
                multiPlanCell(page, planRow, multiPlanFileName(data.planPaths.value(i)));
                multiPlanCell(page, planRow, rsvpText);
                multiPlanCell(page, planRow, vipText);
                multiPlanCell(page, planRow, groupText);
                multiPlanCell(page, planRow, assignedText);
            }
            QStringList nextToNames;
            QStringList nearNames;
            // The proximity is written behind a name unless it is 2, the value that the colour key
            // skips as well.
            if (guest && !assignedText.isEmpty()) {
                const auto nameWithProximity = [&](int otherRow, int proximity) {
                    QString name = cachedMultiPlanGuestName(data, otherRow, order, cache);
                    if (proximity != 2)
                        name += QStringLiteral(" (%1)").arg(MNGuest::proximityName(proximity));
                    return name;
                };
                for (const MNGuest *other : plan->guestsSeatedNextTo(guest)) {
                    const auto found = data.rowOfGuest.constFind(other);
                    // Neighbours without a row are the ones left out while reading, such as
                    // anonymous guests. They are neither named nor counted.
                    if (found == data.rowOfGuest.cend())
                        continue;
                    // The row's own key is counted, not one built from this neighbour. The count
                    // maps order by names too, so two spellings under one id would otherwise be
                    // counted apart.
                    const MNGuestKey &otherKey = data.keys[found.value()];
                    const int proximity = multiPlanProximity(plan, guest, other);
                    nextToNames.append(nameWithProximity(found.value(), proximity));
                    // Sitting next to somebody also counts as next or near, so this loop adds to
                    // both single counts and to both pair tables of any proximity.
                    countGuestKey(neighbours, otherKey);
                    countGuestKey(companions, otherKey);
                    countGuestKeyPair(pairCounts[0], key, otherKey);
                    countGuestKeyPair(pairCounts[1], key, otherKey);
                    // Tables 2 and 3 hold what the guests did not ask for. Proximity 5 is left out
                    // of table 3 only, as the header texts of the two tables say.
                    if (proximity == 2 || proximity == 3 || proximity == 4) {
                        countGuestKeyPair(pairCounts[2], key, otherKey);
                        countGuestKeyPair(pairCounts[3], key, otherKey);
                    } else if (proximity == 5) {
                        countGuestKeyPair(pairCounts[2], key, otherKey);
                    }
                }
            }
            // Written even when the guest has no seat, so that each row of the plan table has all
            // its columns.
            if (detailed)
                multiPlanCell(page, planRow, nextToNames.join(QStringLiteral(", ")));
            // The near guests add to companions and to the pair tables 1 and 3 but never to the
            // next-to counts. Together with the loop above, companions therefore holds next and
            // near.
            if (guest && !assignedText.isEmpty()) {
                for (const MNGuest *other : plan->guestsSeatedNear(guest, false)) {
                    const auto found = data.rowOfGuest.constFind(other);
                    if (found == data.rowOfGuest.cend())
                        continue;
                    const MNGuestKey &otherKey = data.keys[found.value()];
                    const int proximity = multiPlanProximity(plan, guest, other);
                    QString name = cachedMultiPlanGuestName(data, found.value(), order, cache);
                    if (proximity != 2)
                        name += QStringLiteral(" (%1)").arg(MNGuest::proximityName(proximity));
                    nearNames.append(name);
                    countGuestKey(companions, otherKey);
                    countGuestKeyPair(pairCounts[1], key, otherKey);
                    if (proximity == 2 || proximity == 3 || proximity == 4)
                        countGuestKeyPair(pairCounts[3], key, otherKey);
                }
            }
            if (detailed)
                multiPlanCell(page, planRow, nearNames.join(QStringLiteral(", ")));
        }
        if (detailed)
            page.addBreaks(detailDiv, 1);
        // Unset, sent, declined, cancelled, accepted, arrived.
        const QStringList numbers {
            QString::number(rsvpCounts[0]), QString::number(rsvpCounts[2]),
            QString::number(rsvpCounts[3]), QString::number(rsvpCounts[4]),
            QString::number(rsvpCounts[1]), QString::number(rsvpCounts[5]),
            QString::number(vipCount),      QString::number(assignedCount)
        };
        // The summary row is kept until all guests are done. It uses the cached short name, while
        // the detail heading spells out names that differ between plans.
        summaryRows.append(QStringList { cachedMultiPlanGuestName(data, row, order, cache) }
                           + numbers);
        // The counts of this guest follow its plan table, under the same order of numbers as in
        // the summary table.
        if (detailed) {
            QDomElement table = multiPlanTable(page, detailDiv);
            QDomElement header = page.addRow(table, true);
            for (const char *word : { "Unset", "Sent", "Declined", "Cancelled", "Accepted",
                                      "Arrived", "VIP", "Assigned" })
                page.addCell(header, reportTerm(QString::fromLatin1(word)));
            QDomElement values = page.addRow(table, true);
            for (const QString &number : numbers)
                multiPlanCell(page, values, number);
            page.addBreaks(detailDiv, 1);
            multiPlanHeaderStyle(page, QStringLiteral("50%"), colours.darkerAlternate);
            addCountsTable(neighbours, multiPlanTr("Times next to"));
            addCountsTable(companions, multiPlanTr("Times next or near to"));
        }
    }

    // The header style was last changed for the count tables of a guest, so it is set again before
    // the summary table is written.
    multiPlanHeaderStyle(page, QString(), colours.darkerAlternate);
    QDomElement table = multiPlanTable(page, summaryDiv);
    QDomElement header = page.addRow(table, true);
    for (const char *word : { "Guest", "Unset", "Sent", "Declined", "Cancelled", "Accepted",
                              "Arrived", "VIP", "Assigned" })
        page.addCell(header, reportTerm(QString::fromLatin1(word)));
    for (const QStringList &texts : std::as_const(summaryRows)) {
        QDomElement row = page.addRow(table, true);
        for (const QString &text : texts)
            multiPlanCell(page, row, text);
    }
    page.addBreaks(summaryDiv, 1);

    multiPlanHeaderStyle(page, QStringLiteral("50%"), colours.darkerAlternate);
    // The pair tables can only be written now, since the second half of a pair's count comes in
    // when its other guest is visited.
    for (int t = 0; t < 4; ++t) {
        QDomElement pairTable = multiPlanTable(page, summaryDiv);
        QDomElement pairHeader = page.addRow(pairTable, true);
        page.addCell(pairHeader, reportTerm(QStringLiteral("Guests")));
        page.addCell(pairHeader, multiPlanPairHeader(t));
        bool any = false;
        // Each pair is counted from both of its guests: 2 per plan.
        for (const auto &entry : guestKeyPairsByCount(pairCounts[t])) {
            // A count of 4 means two plans, so a pair that met in a single plan (count 2) is left
            // out, in line with the ">1" of the headers. A count of 6 is shown as 3.
            if (entry.second < 4)
                continue;
            any = true;
            QDomElement row = page.addRow(pairTable, true);
            // Both names go into one arg call, which fills the places in a single pass; a name
            // that contains "%2" is then not taken for a place.
            multiPlanCell(page, row,
                          QStringLiteral("%1 & %2")
                                  .arg(cachedMultiPlanGuestName(
                                               data, data.rowOf(entry.first.first), order, cache),
                                       cachedMultiPlanGuestName(data,
                                                                data.rowOf(entry.first.second),
                                                                order, cache)));
            multiPlanCell(page, row, QString::number(entry.second / 2));
        }
        if (!any) {
            QDomElement row = page.addRow(pairTable, true);
            multiPlanCell(page, row, QStringLiteral("N/A"));
            multiPlanCell(page, row, QStringLiteral("N/A"));
        }
        page.addBreaks(summaryDiv, 1);
    }
}

// ---- pairs and matrix ----

void addProximityColourKey(MNHTMLDocument &page, QDomNode parent)
{
    QDomElement table = multiPlanTable(page, parent);
    // The style is set twice: once for the title cell and once for what follows. The second one
    // stays in force after the return, and the grid headers of the pairs and the matrix rely on
    // it.
    page.setCellStyle(QStringLiteral("center"), QString(), QColor(), QColor(), true, QFont(), 17);
    page.addCell(page.addRow(table, true), multiPlanTr("Colour key"));
    page.setCellStyle(QStringLiteral("center"), QString(), QColor(), QColor(), true, QFont(), 1);
    QDomElement row = page.addRow(table, true);
    for (int kind : MNGuest::proximityOrder()) {
        // Proximity 2 gets no entry, as it is the plain case that the report leaves unmarked.
        if (kind == 2)
            continue;
        multiPlanCell(page, row, QString(), false, QColor(), proximityColour(kind));
        multiPlanCell(page, row, QStringLiteral(" %1").arg(MNGuest::proximityName(kind)), false,
                      QColor(), QColor(), QStringLiteral("left"));
        multiPlanCell(page, row, QString());
    }
    // The sample for an issue is the strongest shade, the one for a score of 8 or more. Weaker
    // issues appear as paler yellow.
    multiPlanCell(page, row, QString(), false, QColor(), multiPlanIssueColour(8));
    multiPlanCell(page, row, QStringLiteral(" %1").arg(multiPlanTr("Issue")), false, QColor(),
                  QColor(), QStringLiteral("left"));
    page.addBreaks(parent, 1);
}

// Lists the pairs that shared a table or section, or sat next to each other with nextTo, in at
// least minimumCount plans, with one column per plan. Returns false when progress asks to stop;
// the page is then half filled and the caller has to drop it.
bool addMultiPlanPairs(MNHTMLDocument &page, const MNMultiPlanData &data, bool nextTo,
                       int minimumCount, const MNMultiPlanProgress &progress, int from, int to)
{
    MNMultiPlanProgressSpan steps(progress, from, to);
    QDomElement div = page.addDiv(page.body());
    addProximityColourKey(page, div);
    MNPageGrid &table = page.addGrid(multiPlanTable(page, div), 0, 2);
    table.addRow();
    multiPlanHeaderCell(table, multiPlanTr("Guest 1"));
    multiPlanHeaderCell(table, multiPlanTr("Guest 2"));
    const int planCount = int(data.plans.size());
    for (int i = 0; i < planCount; ++i)
        multiPlanHeaderCell(table, QString::number(i + 1));

    // Indexed by the seat relation. The values without a text are those that
    // multiPlanSeatedTogether refuses, so no cell ever asks for them.
    static const char *const relationTexts[7] = { nullptr,        nullptr,   "same table",
                                                  "same section", nullptr,   "next to",
                                                  "opposite" };
    // Translated once: every listed pair shares the same few texts.
    QString relationNames[7];
    for (int i = 0; i < 7; ++i) {
        if (relationTexts[i])
            relationNames[i] = multiPlanTr(relationTexts[i]);
    }
    // The long names are built on first use, since many guests may never appear in a listed pair.
    // The list has its full length from the start and is not resized, so the returned references
    // stay valid.
    QList<QString> longNames(data.keys.size());
    const auto longName = [&](int row) -> const QString & {
        if (longNames[row].isNull())
            longNames[row] = multiPlanGuestName(data, row, MNMultiPlanNameOrder, true);
        return longNames[row];
    };
    // Scratch for one pair, reused for all of them. A proximity is written only for plans where
    // the two sat together, so an entry may be left from an earlier pair unless the relation of
    // the same plan says otherwise.
    QList<int> relations(planCount);
    QList<int> proximities(planCount);
    // Each unordered pair once, the later key as Guest 1: the work done grows
    // with the square of q.
    const qint64 keyCount = data.keys.size();
    for (int q = 0; q < data.keys.size(); ++q) {
        // Guest q is compared with the q guests before it, so q * q follows the work done: halfway
        // through the guests a quarter of the span is told.
        if (!steps.at(qint64(q) * q, keyCount * keyCount))
            return false;
        const QList<const MNGuest *> &first = data.guests[q];
        for (int x = 0; x < q; ++x) {
            const QList<const MNGuest *> &second = data.guests[x];
            int together = 0;
            int besides = 0;
            int score = 0;
            for (int i = 0; i < planCount; ++i) {
                const int relation = multiPlanRelation(data.plans[i], first[i], second[i]);
                relations[i] = relation;
                if (!multiPlanSeatedTogether(relation))
                    continue;
                proximities[i] = multiPlanProximity(data.plans[i], first[i], second[i]);
                // Every plan in which the two share a table or section adds to the score, also
                // when only next-to seatings count for the listing.
                score += multiPlanIssueWeight(proximities[i], relation);
                ++together;
                if (multiPlanSeatedNextTo(relation))
                    ++besides;
            }
            // With nextTo the plans side by side are compared with the minimum, otherwise all
            // plans together. With a minimum of 2, a pair together in three plans but next to each
            // other in one is listed only without nextTo.
            if (together == 0 || (nextTo ? besides : together) < minimumCount)
                continue;
            table.addRow();
            // One colour for the whole pair, from the sum over all plans; both name cells carry it
            // and turn bold.
            const QColor issue = multiPlanIssueColour(score);
            multiPlanGridCell(table, longName(q), issue.isValid(), QColor(Qt::black), issue);
            multiPlanGridCell(table, longName(x), issue.isValid(), QColor(Qt::black), issue);
            for (int i = 0; i < planCount; ++i) {
                // Most plans leave a pair apart: an empty cell needs no text colour,
                // which spares an element per cell on large reports.
                if (!multiPlanSeatedTogether(relations[i])) {
                    multiPlanGridCell(table, QString());
                    continue;
                }
                // Here the colour shows what the guests wished for, not whether it was met. White
                // text is used only on a valid background and black otherwise.
                const QColor colour = proximityColour(proximities[i]);
                multiPlanGridCell(table, relationNames[relations[i]], colour.isValid(),
                                  colour.isValid() ? QColor(Qt::white) : QColor(Qt::black),
                                  colour);
            }
        }
    }
    // Tells the end of the span, which the loop never reaches, and passes on a last wish to stop.
    return steps.at(1, 1);
}

// Writes a table with every guest across and down, each cell listing the numbers of the plans in
// which the two sat together. Time and memory grow with the square of the guests, so the caller
// checks multiPlanMatrixFits first. False means stopped, with the page left half filled.
bool addMultiPlanMatrix(MNHTMLDocument &page, const MNMultiPlanData &data, bool nextTo,
                        const MNMultiPlanProgress &progress, int from, int to)
{
    MNMultiPlanProgressSpan steps(progress, from, to);
    QDomElement div = page.addDiv(page.body());
    addProximityColourKey(page, div);
    MNPageGrid &table = page.addGrid(multiPlanTable(page, div, 1, 1), 1, 1);
    // The names across and down head every printed page of the matrix.
    table.setHeadings(1, 1);
    table.addRow();
    multiPlanHeaderCell(table, QString());
    const int keyCount = int(data.keys.size());
    const int planCount = int(data.plans.size());
    for (int row = 0; row < keyCount; ++row) {
        multiPlanHeaderCell(table, QString());
        // The column names are broken at each blank, one word to a line, which keeps the columns
        // narrow. They use the short form of the name, while the rows have room for the detailed
        // one.
        const QStringList parts =
                multiPlanGuestName(data, row, MNMultiPlanNameOrder, false).split(QLatin1Char(' '));
        for (int p = 0; p < parts.size(); ++p) {
            if (p > 0)
                table.addBreak();
            table.addBoldText(parts[p]);
        }
    }
    const QColor grey(Qt::lightGray);
    // The star marks next to or opposite among seatings that are merely at the same table. With
    // nextTo every number shown would carry it, so it is left out.
    const QString star = nextTo ? QString() : QStringLiteral("*");
    struct Number
    {
        int plan;
        int proximity;
        int relation;
    };
    // One list serves all cells: the room is reserved once, and clear() keeps it, so a cell needs
    // no allocation for its numbers.
    QList<Number> numbers;
    numbers.reserve(planCount);
    QStringList planNumbers;
    for (int i = 0; i < planCount; ++i)
        planNumbers << QString::number(i + 1);
    for (int x = 0; x < keyCount; ++x) {
        // Each row costs about the same here, so the row number alone measures the progress,
        // unlike in the pairs.
        if (!steps.at(x, keyCount))
            return false;
        table.addRow();
        multiPlanGridCell(table, multiPlanGuestName(data, x, MNMultiPlanNameOrder, true), true);
        const QList<const MNGuest *> &rowGuests = data.guests[x];
        for (int y = 0; y < keyCount; ++y) {
            // A guest against itself: the grey diagonal, with no plans to look at.
            if (x == y) {
                multiPlanGridCell(table, QString(), false, QColor(), grey);
                continue;
            }
            const QList<const MNGuest *> &columnGuests = data.guests[y];
            numbers.clear();
            int score = 0;
            for (int i = 0; i < planCount; ++i) {
                const int relation = multiPlanRelation(data.plans[i], rowGuests[i], columnGuests[i]);
                if (!multiPlanSeatedTogether(relation))
                    continue;
                const int proximity =
                        multiPlanProximity(data.plans[i], rowGuests[i], columnGuests[i]);
                // The score takes in plans whose number is not shown. With nextTo, a pair at the
                // same table against its wish still colours the cell, although no number stands in
                // it.
                score += multiPlanIssueWeight(proximity, relation);
                if (multiPlanSeatedNextTo(relation) || !nextTo)
                    numbers.append({ i, proximity, relation });
            }
            // The cell is added empty with the issue colour, and the numbers then go into it one
            // by one, each with the colour of its own proximity.
            multiPlanGridCell(table, QString(), false, QColor(), multiPlanIssueColour(score));
            for (int n = 0; n < numbers.size(); ++n) {
                if (n > 0)
                    table.addSpace();
                const int proximity = numbers[n].proximity;
                QString text = planNumbers.at(numbers[n].plan);
                if (multiPlanSeatedNextTo(numbers[n].relation))
                    text += star;
                // A proximity without a colour of its own is written black.
                QColor background;
                if (proximity != 2) {
                    background = proximityColour(proximity);
                    if (!background.isValid())
                        background = QColor(Qt::black);
                }
                table.addSpan(text, background);
            }
        }
    }
    return steps.at(1, 1);
}

// Decides whether the matrix is built at all. At 300 bytes a cell the limit holds 3579139 cells,
// so 1891 guests (3575881 cells) fit and 1892 guests (3579664 cells) do not. The square is taken
// in 64 bits so that a large count does not overflow.
bool multiPlanMatrixFits(qsizetype guestCount)
{
    // Measured: about 140 bytes a cell built and shown, and about 120 more
    // while the page is copied or written out; 1 GB at most.
    const qint64 bytesPerCell = 300;
    const qint64 limit = qint64(1) << 30;
    const qint64 cells = qint64(guestCount) * qint64(guestCount);
    return cells <= limit / bytesPerCell;
}

// ---- guest seating ----

void addMultiPlanGuestSeating(MNHTMLDocument &page, const MNMultiPlanData &data, bool showSeats)
{
    QDomElement div = page.addDiv(page.body());
    QDomElement table = multiPlanTable(page, div, 1, 1);
    QDomElement header = page.addRow(table, true);
    page.addCell(header, reportTerm(QStringLiteral("Guest")));
    for (int i = 0; i < data.plans.size(); ++i)
        page.addCell(header, QString::number(i + 1));
    // Worked out once per plan, as the answers are the same for every guest. The two lists run
    // parallel to data.plans.
    QList<bool> manyTables;
    QList<bool> sectioned;
    for (const MNDocument *plan : data.plans) {
        manyTables.append(plan->tableCount() > 1);
        sectioned.append(plan->tableCountOfShape(MNTable::EShaped) > 0);
    }
    for (int row = 0; row < data.keys.size(); ++row) {
        QDomElement tr = page.addRow(table, true);
        multiPlanCell(page, tr, multiPlanGuestName(data, row, MNMultiPlanNameOrder, true), true);
        for (int i = 0; i < data.plans.size(); ++i) {
            const MNGuest *guest = data.guests[row].value(i);
            MNTable *seatTable = nullptr;
            int seat = -1;
            // A dash stands both for a guest who is not in the plan and for one who has no seat
            // there. findGuest fills in the table and the seat that the lines below use.
            if (!guest || !data.plans[i]->findGuest(guest, &seatTable, &seat) || !seatTable) {
                multiPlanCell(page, tr, QStringLiteral("-"));
                continue;
            }
            // Only what tells seats apart is written: the table name when the plan has more than
            // one table, the section where there is one, and the seat on request. Seat 5 reads
            // "Table 2/5" with several tables and "5" with a single one.
            QStringList parts;
            if (manyTables[i])
                parts.append(seatTable->name());
            if (sectioned[i] && seatTable->hasSections()) {
                const int section = seatTable->sectionOfSeat(seat);
                // A seat that belongs to no section gives an index outside the list and simply
                // adds no section name.
                if (section >= 0 && section < seatTable->sections().size())
                    parts.append(seatTable->section(section).name());
            }
            if (showSeats)
                parts.append(seatTable->seatName(seat));
            multiPlanCell(page, tr, parts.join(QLatin1Char('/')));
        }
    }
}

// ---- the report ----

namespace {

// Reads one plan; an empty text when it was read, else the message.
QString readMultiPlanFile(const QString &path, std::unique_ptr<MNDocument> &plan, bool &outOfMemory)
{
    // Cleared first because the check below can already return. The caller reads it to decide
    // whether trying the next file makes sense.
    outOfMemory = false;
    // A pipe or device named by a plan file would hang or never end.
    if (!QFileInfo(path).isFile())
        return multiPlanTr("Unable to open file '%1'").arg(path);
    try {
        plan = std::make_unique<MNDocument>();
        // The plan's view settings and the two flags are required by readPlanFile but not used:
        // the report needs the guests and their seats only.
        MNViewSettings viewSettings;
        bool differentVersion = false;
        bool alignmentChanged = false;
        QString errorText;
        const int result = readPlanFile(*plan, path, viewSettings, differentVersion,
                                        alignmentChanged, &errorText);
        switch (result) {
        case PlanReadOk:
            return QString();
        case PlanReadBadFormat:
            return multiPlanTr("File '%1' incorrectly formatted and cannot be read.\n%2")
                    .arg(path, errorText);
        case PlanReadCannotOpen:
            return multiPlanTr("Unable to open file '%1'").arg(path);
        case PlanReadEmptyFile:
            return multiPlanTr("Empty file '%1'").arg(path);
        default:
            return multiPlanTr("Unable to read file '%1'").arg(path);
        }
    } catch (const std::bad_alloc &) {
        // The half-read plan is freed before the message is built, so that there is memory for the
        // text and for the error page that follows.
        plan.reset();
        outOfMemory = true;
        return multiPlanTr("Unable to open '%1'. There may be insufficient memory available. "
                           "Try reporting on fewer plans or closing other applications.")
                .arg(path);
    }
}

// An invalid date gives an empty cell, as for an event without a date or a file system that does
// not record when a file was created.
QString multiPlanShortDate(const QDate &date)
{
    return date.isValid() ? QLocale().toString(date, QLocale::ShortFormat) : QString();
}

} // namespace

// The share of the progress, in percent, that reading the plans takes. The pairs and the matrix
// tell their own progress over the remaining 70; the summary and the guest seating tell none, so
// reading covers nearly the whole range for them.
int multiPlanReadingShare(int reportCode)
{
    // Reading takes most of the time of the other sections.
    return reportCode == MNMultiPlanCode::Pairs || reportCode == MNMultiPlanCode::Matrix ? 30
                                                                                          : 90;
}

// Returns false only when the progress callback stopped the report, and target is then untouched.
// Plans that cannot be read or hold duplicate guests still return true, with a page that carries
// the message. A null openPlan is allowed, and every plan is then read from its file.
bool buildMultiPlanReport(MNHTMLDocument &target, const MNReportColours &colours,
                          const MNMultiPlanRequest &request, const MNDocument *openPlan,
                          const MNMultiPlanProgress &progress)
{
    // Built apart: a report stopped half way leaves the shown one alone.
    MNHTMLDocument page;
    const int readShare = multiPlanReadingShare(request.reportCode);
    MNMultiPlanProgressSpan reading(progress, 0, readShare);
    MNMultiPlanData data;
    // Set before any guest is added, since addGuest sizes the rows by the number of paths.
    data.planPaths = request.planPaths;
    // Owns the plans read here, while data holds plain pointers to them and to their guests. It
    // has to live until the section is written. Growing the vector moves only the owning pointers,
    // so the plans stay where they are.
    std::vector<std::unique_ptr<MNDocument>> scratchPlans;
    QString message;
    bool hasEventName = false;
    bool hasVenue = false;
    bool hasCustomProximities = false;
    // An open plan that was never saved has no path, so it matches none of the files.
    const QString openPath = openPlan && !openPlan->path().isEmpty()
            ? QFileInfo(openPlan->path()).absoluteFilePath()
            : QString();
    // Reading a plan sets the chair size of the running program.
    const double chairSize = chairSizeMetres();
    bool stopped = false;
    for (int i = 0; i < data.planPaths.size(); ++i) {
        if (!reading.at(i, data.planPaths.size())) {
            stopped = true;
            break;
        }
        const QString &path = data.planPaths[i];
        const MNDocument *plan = nullptr;
        // The open plan is used as it stands in memory instead of being read again, so its unsaved
        // changes are counted. The paths are compared as absolute text: a link to the same file
        // counts as another file and is read.
        if (!openPath.isEmpty() && QFileInfo(path).absoluteFilePath() == openPath) {
            plan = openPlan;
        } else {
            std::unique_ptr<MNDocument> scratch;
            bool outOfMemory = false;
            const QString failure = readMultiPlanFile(path, scratch, outOfMemory);
            if (!failure.isEmpty()) {
                // Later failures replace earlier ones, so the last message is the one shown. A
                // file that cannot be read does not end the loop, but lack of memory does, as
                // further plans would only make it worse.
                message = failure;
                if (outOfMemory)
                    break;
                continue;
            }
            plan = scratch.get();
            scratchPlans.push_back(std::move(scratch));
        }
        // An event name or venue in one plan is enough to give the plans table that column for all
        // of them.
        hasEventName = hasEventName || !plan->eventName().isEmpty();
        hasVenue = hasVenue || !plan->venue().isEmpty();
        hasCustomProximities = hasCustomProximities || plan->scanCustomFieldProximities();
        // A plan that failed is not appended, so from then on the indexes of plans and paths
        // differ. That does no harm, because a failure also sets the message and no section is
        // written.
        data.plans.append(plan);
        // The plan's own keys: two guests of one identity cannot be told apart.
        QSet<QString> identities;
        for (const MNGuest *guest : plan->guests()) {
            // Guests left out here get no row, and the summary therefore passes over them as
            // neighbours too.
            if (guest->isAnon() || !isAssignableByRsvp(guest))
                continue;
            const MNGuestKey key(guest, request.matchByName);
            const QString identity = key.identity();
            // Without this check the second guest would take the first one's place in the row.
            // With matchByName two guests of the same name clash although their ids differ.
            if (identities.contains(identity)) {
                QString name = QStringLiteral("'%1'").arg(
                        guest->nameInOrder(MNMultiPlanNameOrder).trimmed());
                if (!request.matchByName && !guest->id().isEmpty())
                    name += QStringLiteral(" (ID: %1)").arg(guest->id());
                // The name and the path are filled in by one arg call, so a "%2" inside the name
                // stays as it is.
                message = multiPlanTr("Duplicate guest name/ID %1 in plan '%2'. Report cannot be "
                                      "completed.")
                                  .arg(name, path);
                // Leaves the guest loop only. The remaining plans are still read, although the
                // report will show just the message.
                break;
            }
            identities.insert(identity);
            data.addGuest(key, i, guest);
        }
    }
    // Done before the test for a stop, so that a stopped report puts the chair size back too.
    setChairSizeMetres(chairSize);
    if (stopped || !reading.at(1, 1))
        return false;
    // From here on the row numbers are fixed. The sections below index, cache and print by them.
    data.sortRows();

    MNReportFrame::startPage(page, MNReportFrame::pageTitle(QStringLiteral("Multi-Plan Report")));
    page.setAlternateRowColour(colours.alternate);
    // Every header cell of the report, unless a section sets its own.
    MNReportFrame::setHeaderStyle(page, colours, QString(), 0);
    // Two blocks, so that the option line, the message and the closing break can be added to the
    // heading at any time and still stand above the content.
    QDomElement headingDiv = page.addDiv(page.body());
    QDomElement contentDiv = page.addDiv(page.body());
    QDomElement heading = multiPlanTable(page, headingDiv);
    page.addCell(page.addRow(heading, true),
                 MNReportFrame::pageTitle(QStringLiteral("Multi-Plan Report")));
    const QString seatedAs = request.nextTo ? multiPlanTr("next to")
                                            : multiPlanTr("on the same table/section");
    const QString customNote = hasCustomProximities
            ? multiPlanTr(" (custom proximities are not shown)")
            : QString();
    QString optionLine;
    switch (request.reportCode) {
    case MNMultiPlanCode::Pairs:
        optionLine = multiPlanTr("Show pairs of guests sat %1 > %2 times%3")
                             .arg(seatedAs)
                             .arg(request.minimumCount - 1)
                             .arg(customNote);
        break;
    case MNMultiPlanCode::Matrix:
        optionLine = multiPlanTr("Show matrix of guests sat %1%2%3")
                             .arg(seatedAs,
                                  request.nextTo ? QString() : multiPlanTr(", *=next to/opposite"),
                                  customNote);
        break;
    case MNMultiPlanCode::GuestSeating:
        optionLine = multiPlanTr("Show guest assignment for each seating");
        break;
    default:
        break;
    }
    // The summary has no option line, and neither has an unknown report code.
    if (!optionLine.isEmpty())
        multiPlanCell(page, page.addRow(heading, true), optionLine);
    // Checked before anything of the matrix is built. A message from reading comes first, because
    // the number of guests means little when a plan is missing.
    if (message.isEmpty() && request.reportCode == MNMultiPlanCode::Matrix
        && !multiPlanMatrixFits(data.keys.size()))
        message = multiPlanTr("The matrix of %1 guests is too large to show. Use the "
                              "'Multi-plan (pairs)' or 'Multi-plan (summary)' report instead.")
                          .arg(data.keys.size());
    // The single way out for all failures: the heading with its message becomes the page.
    // Everything below may therefore take it that each path has its plan.
    if (!message.isEmpty()) {
        multiPlanCell(page, page.addRow(heading, true), message);
        page.addBreaks(headingDiv, 1);
        target = page;
        return true;
    }

    QDomElement plansTable = multiPlanTable(page, contentDiv);
    QDomElement header = page.addRow(plansTable, true);
    QStringList titles { multiPlanTr("Seating"), multiPlanTr("File name"), multiPlanTr("Folder"),
                         multiPlanTr("Created"), multiPlanTr("Last modified") };
    // The optional columns hang on the same conditions as the cells of each row below. Both places
    // have to change together, or the cells shift under the wrong titles.
    if (hasEventName)
        titles << multiPlanTr("Event");
    if (hasVenue)
        titles << multiPlanTr("Venue");
    if (hasEventName || hasVenue)
        titles << multiPlanTr("Date");
    titles << multiPlanTr("Assigned") << multiPlanTr("Score");
    for (const QString &title : titles)
        page.addCell(header, title);
    for (int i = 0; i < data.plans.size(); ++i) {
        const MNDocument *plan = data.plans[i];
        const QFileInfo info(data.planPaths[i]);
        QDomElement row = page.addRow(plansTable, true);
        // The number in the first cell is what the pairs, the matrix and the guest seating use to
        // name the plan in their headers and cells.
        QStringList cells { QString::number(i + 1), info.fileName(),
                            QDir::toNativeSeparators(info.absolutePath()),
                            multiPlanShortDate(info.birthTime().date()),
                            multiPlanShortDate(info.lastModified().date()) };
        if (hasEventName)
            cells << plan->eventName();
        if (hasVenue)
            cells << plan->venue();
        if (hasEventName || hasVenue)
            cells << multiPlanShortDate(plan->eventDate());
        cells << QString::number(plan->assignedGuestCount()) << QString::number(plan->score());
        for (const QString &text : cells)
            multiPlanCell(page, row, text);
    }
    page.addBreaks(contentDiv, 1);

    switch (request.reportCode) {
    case MNMultiPlanCode::Summary:
        addMultiPlanSummary(page, colours, data, request.detailed);
        break;
    case MNMultiPlanCode::Pairs:
        // A minimum below 1 is raised to 1. With nextTo, a minimum of 0 would also list pairs that
        // shared a table but never sat side by side.
        if (!addMultiPlanPairs(page, data, request.nextTo, std::max(request.minimumCount, 1),
                               progress, readShare, 100))
            return false;
        break;
    case MNMultiPlanCode::Matrix:
        if (!addMultiPlanMatrix(page, data, request.nextTo, progress, readShare, 100))
            return false;
        break;
    case MNMultiPlanCode::GuestSeating:
        addMultiPlanGuestSeating(page, data, request.showSeats);
        break;
    default:
        break;
    }
    page.addBreaks(headingDiv, 1);
    // The finished page replaces the shown one in a single step, after the last point at which the
    // report could be stopped.
    target = page;
    return true;
}
