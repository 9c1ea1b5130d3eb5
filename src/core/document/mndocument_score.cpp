// The plan's seating score, its nearby tables and its table lookups.
#include "mndocument.h"

#include "mnfloorplanobjects.h"
#include "mnguestproperty.h"
#include "mntable.h"

#include <algorithm>

namespace {

// Tables whose centres lie less than 5 metres (835 plan units) apart seat
// their guests near each other.
constexpr double NearbyDistance = 835.0;
// Squared so that the distance test needs no square root: 835 * 835 = 697225.
constexpr double NearbyDistanceSquared = NearbyDistance * NearbyDistance;
// No real floor holds more tables than this within reach of one; tables
// stacked on one spot would otherwise make lists of every table for every
// table. A pair is near only while both lists have room, so nearness stays
// mutual.
constexpr int MaxNearbyTables = 200;

} // namespace

// The three caches are dropped before scoring so that it can't read sets made for the old plan,
// and again afterwards so that nothing built meanwhile is kept. The event comes last, when the new
// scores are in place.
void MNDocument::rescore()
{
    m_nextToOrNearGuests.reset();
    m_nearNotNextToGuests.reset();
    m_nearbyTables.reset();
    MNSeating::rescore();
    m_nextToOrNearGuests.reset();
    m_nearNotNextToGuests.reset();
    m_nearbyTables.reset();
    emit eventScoreChange();
}

// Unlike rescore(), this does not itself drop the cached guest sets or the nearby tables, and its
// event names the one table.
void MNDocument::rescoreTable(MNTable *table, bool penaliseVipOffVipSeat)
{
    MNSeating::rescoreTable(table, penaliseVipOffVipSeat);
    emit eventScoreChangeTable(table);
}

void MNDocument::rescoreTables(const QList<MNTable *> &changed)
{
    MNSeating::rescoreTables(changed);
    emit eventScoreChange();
}

// Builds the lookup on first use and keeps it in m_nearbyTables. The reference points into that
// cache, so it must not be held across a rescore(), which drops it.
const QHash<MNTable *, QList<MNTable *>> &MNDocument::nearbyTableLookup() const
{
    if (m_nearbyTables)
        return *m_nearbyTables;

    // Sweep along x: only tables less than the distance apart in x can be near.
    const int count = int(m_tables.size());
    QList<int> byX(count);
    for (int i = 0; i < count; ++i)
        byX[i] = i;
    QList<QPointF> positions(count);
    for (int i = 0; i < count; ++i)
        positions[i] = m_tables.at(i)->position();
    // Sorts indexes, not tables, so that the plan's own order can be restored at the end.
    std::sort(byX.begin(), byX.end(),
              [&](int a, int b) { return positions.at(a).x() < positions.at(b).x(); });

    QList<QList<int>> near(count);
    for (int i = 0; i < count; ++i) {
        const QPointF &from = positions.at(byX.at(i));
        for (int j = i + 1; j < count && near.at(byX.at(i)).size() < MaxNearbyTables; ++j) {
            const QPointF &to = positions.at(byX.at(j));
            const double dx = to.x() - from.x();
            // The tables are sorted by x, so all later ones are at least as far away. With x at 0,
            // 500 and 900, the first table stops at 900 (900 >= 835), while the second still
            // reaches it (400).
            if (dx >= NearbyDistance)
                break;
            const double dy = to.y() - from.y();
            // Both axes count: dx 500 and dy 700 give 740000, which is over 697225 and so not
            // near, though each is below 835.
            if (dx * dx + dy * dy < NearbyDistanceSquared
                && near.at(byX.at(j)).size() < MaxNearbyTables) {
                near[byX.at(i)].append(byX.at(j));
                near[byX.at(j)].append(byX.at(i));
            }
        }
    }

    QHash<MNTable *, QList<MNTable *>> lookup;
    lookup.reserve(count);
    for (int i = 0; i < count; ++i) {
        QList<int> &indexes = near[i];
        // Back from the order by x to the order of m_tables. Tables without neighbours get an
        // empty list as well.
        std::sort(indexes.begin(), indexes.end());
        QList<MNTable *> tables;
        tables.reserve(indexes.size());
        for (int index : std::as_const(indexes))
            tables.append(m_tables.at(index));
        lookup.insert(m_tables.at(i), tables);
    }
    m_nearbyTables = std::move(lookup);
    return *m_nearbyTables;
}

// A table the lookup does not hold gives an empty list.
QList<MNTable *> MNDocument::nearbyTables(MNTable *table) const
{
    return nearbyTableLookup().value(table);
}

// The answer of the first scan is kept, so whatever changes a field's affinities has to reset the
// flag.
bool MNDocument::hasCustomFieldProximities() const
{
    if (!m_customFieldProximityFlag) {
        m_customFieldProximityFlag = scanCustomFieldProximities();
    }
    return *m_customFieldProximityFlag;
}

bool MNDocument::scanCustomFieldProximities() const
{
    return std::any_of(m_customFields.cbegin(), m_customFields.cend(),
                       [](const MNCustomGuestField &field) { return field.hasAffinities(); });
}

// Goes through the tables in plan order, with blanks at both ends ignored. Without moreThanOne the
// first match ends the search; with it the search goes on to a second match, but the first table
// is still the one returned.
MNTable *MNDocument::findTableByName(const QString &name, bool exactOnly,
                                     bool skipSeatRowsInExactMatch, bool *moreThanOne) const
{
    if (moreThanOne)
        *moreThanOne = false;
    const QString wanted = name.trimmed();
    const QString wantedLower = wanted.toLower();
    MNTable *found = nullptr;
    for (MNTable *table : m_tables) {
        const QString tableName = table->name().trimmed();
        bool matches = false;
        if (!(skipSeatRowsInExactMatch && table->shape() == MNTable::SeatRow))
            matches = tableName == wanted;
        // A seat row skipped by the exact test can still match here when exactOnly is false.
        if (!matches && !exactOnly)
            matches = tableName.toLower() == wantedLower;
        if (!matches)
            continue;
        if (!found) {
            found = table;
            if (!moreThanOne)
                break;
        } else {
            *moreThanOne = true;
            break;
        }
    }
    return found;
}

QList<MNTable *> MNDocument::allTables() const
{
    return filteredTables(false, false);
}

QList<MNTable *> MNDocument::tablesOfShape(int shape) const
{
    QList<MNTable *> result;
    for (MNTable *table : m_tables) {
        if (table->shape() == shape)
            result.append(table);
    }
    return result;
}

MNText *MNDocument::textAt(int index) const
{
    // QList::value gives the default for an index outside the list, negative ones included, so no
    // range check is needed.
    return m_texts.value(index, nullptr);
}

MNWall *MNDocument::wallAt(int index) const
{
    return m_walls.value(index, nullptr);
}
