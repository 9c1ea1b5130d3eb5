/*
 * Turns the document's proximity wishes and the seats' positions into lists of lines to draw, and
 * words the messages for when there are too many. The wish functions get their guest pairs from
 * the document by level, and the issue functions then test each pair against the seating. The
 * distance check works on seat positions and groups alone. Nothing is kept between calls: lines go
 * into a returned list or one the caller owns. The two issue functions append through a collector
 * that stops them one line past the limit, while the plain level functions set no limit
 * themselves.
 */
#include "mnproximitylines.h"

#include "mndocument.h"
#include "mnguest.h"

#include <QCoreApplication>
#include <QHash>

#include <cmath>

namespace {

// Free functions have no tr() of their own, so the context is named here; a changed context would
// no longer find its translations.
QString proximityTr(const char *text)
{
    return QCoreApplication::translate("MNProximityLines", text);
}

// Collects lines until one more than the limit has been added.
class LineCollector
{
public:
    // Holds only a reference: the list must outlive the collector, and lines already in it count
    // towards the limit.
    explicit LineCollector(QList<MNGuestLine> &lines) : m_lines(lines) { }

    // False once the lines exceed the limit: the caller stops at once.
    bool add(MNGuest *first, MNGuest *second, int kind)
    {
        // The line goes in before the size is tested. The 2000th still answers true; the 2001st is
        // stored too and answers false.
        m_lines.append({ first, second, kind });
        return m_lines.size() <= MNProximityLines::kMaxLines;
    }

private:
    QList<MNGuestLine> &m_lines;
};

// The members do not stand in the order of the line kinds: nextTo is drawn as 0, near as 1,
// nearNotNextTo as 5, notNextTo as 3 and notNear as 4.
struct LevelSets
{
    QSet<MNGuestPair> nextTo;
    QSet<MNGuestPair> near;
    QSet<MNGuestPair> notNextTo;
    QSet<MNGuestPair> notNear;
    QSet<MNGuestPair> nearNotNextTo;
};

LevelSets levelSets(const MNDocument *document, bool selectedOnly, bool includeCustom,
                    const QSet<MNGuest *> &guests)
{
    LevelSets sets;
    // The five sets share one type and are told apart by position only, so swapping two would
    // still compile and give lines the wrong kind.
    document->proximityPairsByLevel(true, includeCustom, selectedOnly, guests, sets.nextTo,
                                    sets.near, sets.notNextTo, sets.notNear, sets.nearNotNextTo);
    return sets;
}

MNTable *tableOf(const MNDocument *document, const MNGuest *guest)
{
    // Stays null unless findGuest fills it in; callers read null as having no table.
    MNTable *table = nullptr;
    document->findGuest(guest, &table);
    return table;
}

bool atSameTable(const MNDocument *document, const MNGuest *a, const MNGuest *b)
{
    MNTable *table = tableOf(document, a);
    // Two guests without a table would compare equal as null, so the first table must exist before
    // the two are compared.
    return table && table == tableOf(document, b);
}

// Which guests sit at the same table as a partner of the wish, and the
// partners of each who do not.
struct Partners
{
    QSet<MNGuest *> placed;
    QHash<MNGuest *, QList<MNGuest *>> unmet;
};

// Near wishes are met at the same table; each side misses the other.
Partners nearPartners(const MNDocument *document, const QSet<MNGuestPair> &pairs)
{
    Partners partners;
    for (const MNGuestPair &pair : pairs) {
        // A guest can end up in both members. With wishes A-B and A-C, A and B at one table and C
        // at another, placed holds A and B, while unmet holds C under A and A under C.
        if (atSameTable(document, pair.first, pair.second)) {
            partners.placed.insert(pair.first);
            partners.placed.insert(pair.second);
        } else {
            partners.unmet[pair.first].append(pair.second);
            partners.unmet[pair.second].append(pair.first);
        }
    }
    return partners;
}

} // namespace

namespace MNProximityLines {

QList<MNGuestLine> levelLines(const MNDocument *document, int level, bool selectedOnly,
                              bool includeCustom, const QSet<MNGuest *> &guests)
{
    QList<MNGuestLine> lines;
    const QSet<MNGuestPair> pairs =
            document->seatedPairsWithProximity(level, includeCustom, selectedOnly, guests);
    lines.reserve(pairs.size());
    // A QSet has no fixed order, so the lines of a level may come in any order.
    for (const MNGuestPair &pair : pairs)
        lines.append({ pair.first, pair.second, level });
    return lines;
}

QList<MNGuestLine> allLevelLines(const MNDocument *document, bool selectedOnly, bool includeCustom,
                                 const QSet<MNGuest *> &guests)
{
    const LevelSets sets = levelSets(document, selectedOnly, includeCustom, guests);
    // Each set is paired with the kind of its lines. The pointers refer to the local sets, which
    // outlive the loop.
    const QList<QPair<const QSet<MNGuestPair> *, int>> order = { { &sets.nextTo, 0 },
                                                                 { &sets.near, 1 },
                                                                 { &sets.nearNotNextTo, 5 },
                                                                 { &sets.notNextTo, 3 },
                                                                 { &sets.notNear, 4 } };
    QList<MNGuestLine> lines;
    for (const auto &list : order) {
        for (const MNGuestPair &pair : *list.first)
            lines.append({ pair.first, pair.second, list.second });
    }
    return lines;
}

bool issueLines(const MNDocument *document, bool selectedOnly, bool includeCustom,
                const QSet<MNGuest *> &guests, QList<MNGuestLine> &lines)
{
    // Every wish is judged by its own pair, whatever other partners the guests have. Levels are
    // tested one after the other, so when the limit is hit in one, the later ones are not looked
    // at.
    const LevelSets sets = levelSets(document, selectedOnly, includeCustom, guests);
    LineCollector out(lines);
    for (const MNGuestPair &p : sets.nextTo) {
        // add runs only for an unmet pair, because a met one ends the condition early; its false
        // then ends the whole function.
        if (!document->areNextToEachOther(p.first, p.second) && !out.add(p.first, p.second, 0))
            return false;
    }
    for (const MNGuestPair &p : sets.near) {
        if (!document->seatedTogether(p.first, p.second) && !out.add(p.first, p.second, 1))
            return false;
    }
    for (const MNGuestPair &p : sets.nearNotNextTo) {
        // This wish can fail in two ways: the guests sit side by side, or not together at all.
        if ((document->areNextToEachOther(p.first, p.second)
             || !document->seatedTogether(p.first, p.second))
            && !out.add(p.first, p.second, 5))
            return false;
    }
    for (const MNGuestPair &p : sets.notNextTo) {
        if (document->areNextToEachOther(p.first, p.second) && !out.add(p.first, p.second, 3))
            return false;
    }
    for (const MNGuestPair &p : sets.notNear) {
        if (document->seatedTogether(p.first, p.second) && !out.add(p.first, p.second, 4))
            return false;
    }
    return true;
}

bool criticalIssueLines(const MNDocument *document, bool selectedOnly, bool includeCustom,
                        const QSet<MNGuest *> &guests, QList<MNGuestLine> &lines)
{
    // For the three levels that ask for closeness, a partner already placed can excuse an unmet
    // pair. The two levels that ask for distance know no such excuse: each broken pair gives a
    // line.
    const LevelSets sets = levelSets(document, selectedOnly, includeCustom, guests);
    LineCollector out(lines);

    // A guest next to any one of their next-to partners raises no issue.
    {
        Partners partners;
        for (const MNGuestPair &p : sets.nextTo) {
            if (document->areNextToEachOther(p.first, p.second)) {
                partners.placed.insert(p.first);
                partners.placed.insert(p.second);
            } else {
                // Only the first guest collects the missing partner, so a pair gives at most one
                // line here.
                partners.unmet[p.first].append(p.second);
            }
        }
        // Judged only after all pairs are sorted, since a later pair can still place a guest. With
        // pairs A-B and A-C and A beside B only, A is placed and the line A-C is dropped.
        for (auto it = partners.unmet.cbegin(); it != partners.unmet.cend(); ++it) {
            if (partners.placed.contains(it.key()))
                continue;
            for (MNGuest *partner : it.value()) {
                if (!out.add(it.key(), partner, 0))
                    return false;
            }
        }
    }

    // Apart from each other, critical when one of the two has no near
    // partner at their own table; one line per pair.
    {
        const Partners partners = nearPartners(document, sets.near);
        for (const MNGuestPair &p : sets.near) {
            if (atSameTable(document, p.first, p.second))
                continue;
            // With wishes A-B and A-C, A and B together and C elsewhere, A-C gets a line because C
            // has no partner at their table. A further wish C-D with D at C's table would remove
            // it.
            if ((!partners.placed.contains(p.first) || !partners.placed.contains(p.second))
                && !out.add(p.first, p.second, 1))
                return false;
        }
    }

    {
        const Partners partners = nearPartners(document, sets.nearNotNextTo);
        for (const MNGuestPair &p : sets.nearNotNextTo) {
            bool critical = false;
            // Sitting side by side is critical whatever the other partners do. Otherwise the first
            // guest decides: the pair counts when none of their partners in this wish shares their
            // table.
            if (atSameTable(document, p.first, p.second)
                && document->areNextToEachOther(p.first, p.second))
                critical = true;
            else if (partners.unmet.contains(p.first) && !partners.placed.contains(p.first))
                critical = true;
            if (critical && !out.add(p.first, p.second, 5))
                return false;
        }
    }

    for (const MNGuestPair &p : sets.notNextTo) {
        // Narrower than the same level in issueLines: the two must also share a table.
        if (atSameTable(document, p.first, p.second)
            && document->areNextToEachOther(p.first, p.second) && !out.add(p.first, p.second, 3))
            return false;
    }
    for (const MNGuestPair &p : sets.notNear) {
        if (document->seatedTogether(p.first, p.second) && !out.add(p.first, p.second, 4))
            return false;
    }
    return true;
}

int socialDistancingLines(const QList<MNSeatedGuest> &seats, double distance, int keep,
                          QList<MNGuestLine> &lines)
{
    int found = 0;
    const int n = int(seats.size());
    for (int i = 0; i < n; ++i) {
        // The guest is read without a test, so every seat passed in must have one.
        const MNSeatedGuest &a = seats.at(i);
        // Starting past i compares each pair once and no seat with itself; 10 seats make 45
        // comparisons.
        for (int j = i + 1; j < n; ++j) {
            const MNSeatedGuest &b = seats.at(j);
            // Guests without a group count as one group, as the check always did.
            if (a.guest->group() == b.guest->group())
                continue;
            const double dx = std::abs(a.position.x() - b.position.x());
            // A gap on one axis alone rules a pair out before the square root. With distance 100,
            // offsets 60 and 80 give exactly 100 and pass, while 60 and 70 give about 92 and count
            // as an issue.
            if (dx >= distance)
                continue;
            const double dy = std::abs(a.position.y() - b.position.y());
            if (dy >= distance || std::sqrt(dx * dx + dy * dy) >= distance)
                continue;
            ++found;
            // Counting goes on when the list is full, so the result is the whole number. Lines
            // already in the list use up part of keep.
            if (lines.size() < keep)
                lines.append({ a.guest, b.guest, 4 });
        }
    }
    return found;
}

QString tooManyPairsText(int count, bool allLevels, bool selectedOnly, bool includeCustom)
{
    QString text = allLevels
            ? proximityTr("There are %1 pairs of guests proximities. Too many to display.")
                      .arg(count)
            : proximityTr("There are %1 pairs of guests with this proximity. Too many to display.")
                      .arg(count);
    // At most one hint is added, the one on custom proximities first; a display of selected guests
    // without custom ones gets none.
    if (includeCustom)
        text += proximityTr(" To hide custom proximities, don't hold down the Alt key.");
    else if (!selectedOnly)
        text += proximityTr(
                " Try again holding down the Shift key to only show proximities for selected "
                "guests.");
    return text;
}

QString tooManyConflictsText(bool selectedOnly, bool includeCustom)
{
    // The search stops just past the limit, so the true number is unknown and the text can only
    // say more than 2000.
    QString text = proximityTr("There are > %1 conflicts. Too many to display.").arg(kMaxLines);
    if (includeCustom)
        text += proximityTr(" To ignore custom proximities, don't hold down the Alt key.");
    else if (!selectedOnly)
        text += proximityTr(
                " Try again holding down the Shift key to only show conflicts for selected "
                "guests.");
    return text;
}

QString tooManyDistancingText(int count)
{
    return proximityTr(
                   "There are %1 social distancing issues. Too many to display. Try again with a "
                   "smaller distance.")
            .arg(count);
}

} // namespace MNProximityLines
