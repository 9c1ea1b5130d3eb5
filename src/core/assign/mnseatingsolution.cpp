#include "mnseatingsolution.h"

#include "mndocument.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnsystem.h"
#include "mntable.h"

#include <QSet>

#include <climits>
#include <cstdint>

namespace {

// Guest positions by pointer: an open-addressed table, because the scoring
// asks for two positions per guest pair, millions of times a run.
class GuestPositions
{
public:
    void build(const QList<MNGuest *> &guests)
    {
        int size = 16;
        while (size < 2 * guests.size())
            size *= 2;
        m_shift = 64;
        for (int s = size; s > 1; s /= 2)
            --m_shift;
        m_mask = size - 1;
        m_keys.assign(size_t(size), nullptr);
        m_values.assign(size_t(size), -1);
        for (int i = 0; i < guests.size(); ++i) {
            int slot = slotOf(guests.at(i));
            while (m_keys[size_t(slot)] && m_keys[size_t(slot)] != guests.at(i))
                slot = (slot + 1) & m_mask;
            if (!m_keys[size_t(slot)]) {
                m_keys[size_t(slot)] = guests.at(i);
                m_values[size_t(slot)] = i;
            }
        }
    }
    int value(const MNGuest *guest) const
    {
        if (!guest || m_keys.empty())
            return -1;
        for (int slot = slotOf(guest);; slot = (slot + 1) & m_mask) {
            const MNGuest *key = m_keys[size_t(slot)];
            if (key == guest)
                return m_values[size_t(slot)];
            if (!key)
                return -1;
        }
    }

private:
    int slotOf(const MNGuest *guest) const
    {
        return int((quint64(quintptr(guest)) * 0x9E3779B97F4A7C15ull) >> m_shift);
    }
    std::vector<const MNGuest *> m_keys;
    std::vector<int> m_values;
    int m_shift = 60;
    int m_mask = 15;
};

// A pair's value by its level: next to, near, neutral, not next to, not
// near, near but not next to.
constexpr int PairValues[6] = {20, 5, 0, -10, -40, -5};

} // namespace

// What every copy of a candidate shares and nobody changes while a search
// runs: the plan's tables and guests, where each seat lies in the seat array
// and the proximity levels of guest pairs by position.
struct MNSeatingSolution::Layout
{
    QList<MNTable *> tables;
    QList<MNGuest *> guests;
    QHash<const MNTable *, int> offsets;
    GuestPositions guestIndexes;
    // Per seat position its table and seat index.
    QList<MNTable *> tableOfPosition;
    QList<int> seatOfPosition;
    // Per guest (by index) the stored proximities with others.
    QList<QList<QPair<MNGuest *, int>>> partners;
    // The same by position: partnerStart[i] to partnerStart[i + 1] in
    // partnerIndex and partnerLevel; a pair stored for a guest with himself
    // in selfLevel.
    std::vector<int> partnerStart;
    std::vector<int> partnerIndex;
    std::vector<quint8> partnerLevel;
    std::vector<quint8> selfLevel;
    // Per custom field with value proximities: each guest's value as a
    // number below valueCount and the levels of value pairs; empty otherwise.
    struct Field
    {
        int valueCount = 0;
        std::vector<int> guestValue;
        std::vector<quint8> levels;
    };
    std::vector<Field> fields;
};

int MNSeatingSolution::affinityValueIndex(const MNCustomGuestField &field, const MNGuest *guest)
{
    const QVariant value = guest->customValue(field.id());
    switch (field.type()) {
    case MNGuestProperty::YesNo:
        return value.toBool() ? 1 : 0;
    case MNGuestProperty::Selection:
        return value.toInt();
    default:
        return -1;
    }
}

MNSeatingSolution::MNSeatingSolution(MNDocument *document, bool copyAll)
    : m_document(document)
{
    auto layout = std::make_shared<Layout>();
    layout->tables = document->filteredTables(false, false);
    layout->guests = document->guestList();
    const int seatTotal = document->totalSeatCount();
    const int guestTotal = int(layout->guests.size());

    layout->guestIndexes.build(layout->guests);
    layout->partners.resize(guestTotal);
    layout->selfLevel.assign(size_t(guestTotal), quint8(MNGuest::Neutral));
    const MNProximityTable &stored = document->proximityTable();
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        const int a = layout->guestIndexes.value(it.key().first);
        const int b = layout->guestIndexes.value(it.key().second);
        if (a < 0 || b < 0)
            continue;
        if (a == b) {
            layout->selfLevel[size_t(a)] = quint8(it.value());
            continue;
        }
        layout->partners[a].append({it.key().second, it.value()});
        layout->partners[b].append({it.key().first, it.value()});
    }
    layout->partnerStart.reserve(size_t(guestTotal) + 1);
    for (int i = 0; i < guestTotal; ++i) {
        layout->partnerStart.push_back(int(layout->partnerIndex.size()));
        for (const auto &partner : std::as_const(layout->partners.at(i))) {
            layout->partnerIndex.push_back(layout->guestIndexes.value(partner.first));
            layout->partnerLevel.push_back(quint8(partner.second));
        }
    }
    layout->partnerStart.push_back(int(layout->partnerIndex.size()));

    // A field's level depends only on the two guests' values, so a small
    // table of value pairs replaces a table of guest pairs.
    const QList<MNCustomGuestField> &fields = document->customFields();
    layout->fields.resize(size_t(fields.size()));
    for (int f = 0; f < fields.size(); ++f) {
        const MNCustomGuestField &field = fields.at(f);
        if (!field.hasAffinities())
            continue;
        Layout::Field &lookup = layout->fields[size_t(f)];
        QList<int> values;
        QHash<int, int> numbers;
        lookup.guestValue.resize(size_t(guestTotal));
        for (int i = 0; i < guestTotal; ++i) {
            const int value = affinityValueIndex(field, layout->guests.at(i));
            auto it = numbers.constFind(value);
            if (it == numbers.constEnd()) {
                it = numbers.insert(value, int(values.size()));
                values.append(value);
            }
            lookup.guestValue[size_t(i)] = *it;
        }
        lookup.valueCount = int(values.size());
        lookup.levels.resize(size_t(lookup.valueCount) * size_t(lookup.valueCount));
        for (int a = 0; a < lookup.valueCount; ++a) {
            for (int b = 0; b < lookup.valueCount; ++b)
                lookup.levels[size_t(a) * size_t(lookup.valueCount) + size_t(b)] =
                        quint8(field.affinity(values.at(a), values.at(b)));
        }
    }

    m_seats = QList<MNGuest *>(seatTotal, nullptr);
    m_guestSeats = QList<int>(guestTotal, -1);
    layout->tableOfPosition.reserve(seatTotal);
    layout->seatOfPosition.reserve(seatTotal);
    layout->offsets.reserve(layout->tables.size());

    int position = 0;
    for (MNTable *table : std::as_const(layout->tables)) {
        const int seats = table->seatCount();
        m_seatScoreVectors.insert(table, QList<MNSeatScoreVector>(seats, MNSeatScoreVector{}));
        m_tableScores.insert(table, 0);
        layout->offsets.insert(table, position);
        for (int s = 0; s < seats && position < seatTotal; ++s, ++position) {
            layout->tableOfPosition.append(table);
            layout->seatOfPosition.append(s);
            MNGuest *guest = table->guest(s);
            if (!guest || !(copyAll || guest->isLocked()))
                continue;
            const int index = layout->guestIndexes.value(guest);
            if (index < 0)
                continue;
            m_seats[position] = guest;
            m_guestSeats[index] = position;
        }
    }
    m_layout = std::move(layout);
}

MNSeatingSolution::MNSeatingSolution(const MNSeatingSolution &other) = default;

MNSeatingSolution::~MNSeatingSolution() = default;

int MNSeatingSolution::indexOfGuest(const MNGuest *guest) const
{
    return m_layout->guestIndexes.value(guest);
}

int MNSeatingSolution::levelByIndex(int a, int b) const
{
    if (a < 0 || b < 0)
        return MNGuest::Neutral;
    if (a == b)
        return m_layout->selfLevel[size_t(a)];
    const int end = m_layout->partnerStart[size_t(a) + 1];
    for (int i = m_layout->partnerStart[size_t(a)]; i < end; ++i) {
        if (m_layout->partnerIndex[size_t(i)] == b)
            return m_layout->partnerLevel[size_t(i)];
    }
    return MNGuest::Neutral;
}

int MNSeatingSolution::fieldLevelByIndex(int field, int a, int b) const
{
    if (field < 0 || size_t(field) >= m_layout->fields.size() || a < 0 || b < 0 || a == b)
        return MNGuest::Neutral;
    const Layout::Field &lookup = m_layout->fields[size_t(field)];
    if (lookup.valueCount == 0)
        return MNGuest::Neutral;
    return lookup.levels[size_t(lookup.guestValue[size_t(a)]) * size_t(lookup.valueCount)
                         + size_t(lookup.guestValue[size_t(b)])];
}

int MNSeatingSolution::tableOffset(const MNTable *table) const
{
    return m_layout->offsets.value(table, 0);
}

void MNSeatingSolution::noteChangedTable(MNTable *table)
{
    invalidateSeatedGuestCount();
    if (!m_changedTables.contains(table))
        m_changedTables.append(table);
}

bool MNSeatingSolution::findGuest(const MNGuest *guest, MNTable **table, int *seat) const
{
    const int index = indexOfGuest(guest);
    const int position = index >= 0 ? m_guestSeats.at(index) : -1;
    if (position < 0) {
        if (table)
            *table = nullptr;
        if (seat)
            *seat = -1;
        return false;
    }
    if (table)
        *table = m_layout->tableOfPosition.at(position);
    if (seat)
        *seat = m_layout->seatOfPosition.at(position);
    return true;
}

bool MNSeatingSolution::guestAtSeat(const MNTable *table, int seat, MNGuest **guest) const
{
    const auto it = m_layout->offsets.constFind(table);
    MNGuest *occupant = nullptr;
    if (it != m_layout->offsets.constEnd() && seat >= 0 && seat < table->seatCount()) {
        const int position = *it + seat;
        if (position < m_seats.size())
            occupant = m_seats.at(position);
    }
    if (guest)
        *guest = occupant;
    return occupant != nullptr;
}

void MNSeatingSolution::setOccupant(MNTable *table, int seat, MNGuest *guest)
{
    const auto it = m_layout->offsets.constFind(table);
    if (it == m_layout->offsets.constEnd() || seat < 0 || seat >= table->seatCount())
        return;
    const int position = *it + seat;
    if (position >= m_seats.size())
        return;
    m_seats[position] = guest;
    if (guest) {
        const int index = indexOfGuest(guest);
        if (index >= 0)
            m_guestSeats[index] = position;
    }
    noteChangedTable(table);
}

void MNSeatingSolution::removeGuest(MNGuest *guest)
{
    const int index = indexOfGuest(guest);
    if (index < 0)
        return;
    const int position = m_guestSeats.at(index);
    if (position < 0)
        return;
    m_seats[position] = nullptr;
    m_guestSeats[index] = -1;
    noteChangedTable(m_layout->tableOfPosition.at(position));
}

void MNSeatingSolution::assignGuest(MNGuest *guest, MNTable *table, int seat, bool rescore,
                                    bool)
{
    if (!guest || !table || seat < 0 || seat >= table->seatCount()
        || !m_layout->offsets.contains(table) || indexOfGuest(guest) < 0)
        return;
    MNGuest *occupant = nullptr;
    guestAtSeat(table, seat, &occupant);
    if (!occupant) {
        removeGuest(guest);
        setOccupant(table, seat, guest);
    } else if (occupant != guest) {
        MNTable *fromTable = nullptr;
        int fromSeat = -1;
        if (findGuest(guest, &fromTable, &fromSeat)) {
            setOccupant(table, seat, guest);
            setOccupant(fromTable, fromSeat, occupant);
        } else {
            removeGuest(occupant);
            setOccupant(table, seat, guest);
        }
    }
    if (rescore)
        this->rescore();
}

void MNSeatingSolution::rescore()
{
    MNSeating::rescore();
    m_changedTables.clear();
}

void MNSeatingSolution::rescoreTables(const QList<MNTable *> &changed)
{
    MNSeating::rescoreTables(changed);
    for (MNTable *table : changed)
        m_changedTables.removeAll(table);
}

void MNSeatingSolution::rescoreChanges()
{
    QList<MNTable *> changed;
    changed.reserve(m_changedTables.size());
    for (MNTable *table : std::as_const(m_changedTables))
        changed.append(table);
    m_changedTables.clear();
    MNSeating::rescoreTables(changed);
}

QList<MNTable *> MNSeatingSolution::nearbyTables(MNTable *table) const
{
    return m_document->nearbyTables(table);
}

bool MNSeatingSolution::hasPositiveProximity(MNGuest *guest) const
{
    return m_document->hasPositiveProximity(guest);
}

bool MNSeatingSolution::hasAnyProximity(MNGuest *guest) const
{
    return m_document->hasAnyProximity(guest);
}

bool MNSeatingSolution::hasCustomProximities() const
{
    return m_document->hasCustomProximities();
}

bool MNSeatingSolution::hasCustomFieldProximities() const
{
    return m_document->hasCustomFieldProximities();
}

QList<MNTable *> MNSeatingSolution::tableList() const
{
    return m_layout->tables;
}

QList<MNGuest *> MNSeatingSolution::guestList() const
{
    return m_layout->guests;
}

QList<MNGroup *> MNSeatingSolution::groupList() const
{
    return m_document->groupList();
}

int MNSeatingSolution::proximity(MNGuest *guest1, MNGuest *guest2) const
{
    return levelByIndex(indexOfGuest(guest1), indexOfGuest(guest2));
}

MNProximityTable MNSeatingSolution::proximities() const
{
    return m_document->proximities();
}

const QList<MNCustomGuestField> &MNSeatingSolution::customFields() const
{
    return m_document->customFields();
}

int MNSeatingSolution::customFieldProximity(int fieldIndex, MNGuest *guest1,
                                            MNGuest *guest2) const
{
    return fieldLevelByIndex(fieldIndex, indexOfGuest(guest1), indexOfGuest(guest2));
}

double MNSeatingSolution::chairSize() const
{
    return m_document->chairSize();
}

int MNSeatingSolution::worstSeat(MNTable *table, bool includeLocked) const
{
    const int seats = table ? table->seatCount() : 0;
    QVarLengthArray<int, 16> lowest;
    int lowestValue = INT_MAX;
    for (int seat = 0; seat < seats; ++seat) {
        MNGuest *guest = nullptr;
        if (!guestAtSeat(table, seat, &guest) || (!includeLocked && guest->isLocked()))
            continue;
        const int value = seatScoreComponent(table, seat, RawSumComponent);
        if (value < lowestValue) {
            lowestValue = value;
            lowest.clear();
        }
        if (value == lowestValue)
            lowest.append(seat);
    }
    if (lowest.isEmpty())
        return -1;
    return lowest.at(randomIndex(int(lowest.size())));
}

QList<MNTable *> MNSeatingSolution::unlockedTables(bool vipOnly) const
{
    QList<MNTable *> result;
    for (MNTable *table : std::as_const(m_layout->tables)) {
        if (vipOnly && !table->isVipTable())
            continue;
        if (allGuestsAtTableLocked(table))
            continue;
        result.append(table);
    }
    return result;
}

QList<MNGuest *> MNSeatingSolution::candidatesAtLevel(const QList<MNGuest *> &candidates,
                                                      MNGuest *guest, bool includeLocked,
                                                      bool ignoreRsvp, int level1,
                                                      int level2) const
{
    auto matches = [&](int level) { return level == level1 || level == level2; };
    const int index = indexOfGuest(guest);
    const bool withFields = hasCustomFieldProximities();
    const int fieldCount = withFields ? int(customFields().size()) : 0;

    // Per field and value whether a candidate of that value matches, so that
    // each candidate costs a look-up per field. Guests unknown to the plan
    // are neutral to everyone.
    QVarLengthArray<const int *, 4> values;
    QVarLengthArray<char, 64> valueMatches;
    QVarLengthArray<int, 4> firstMatch;
    bool anyFieldMatchesNeutral = false;
    for (int field = 0; field < fieldCount; ++field) {
        const Layout::Field *lookup =
                size_t(field) < m_layout->fields.size() ? &m_layout->fields[size_t(field)] : nullptr;
        if (!lookup || lookup->valueCount == 0 || index < 0) {
            anyFieldMatchesNeutral = anyFieldMatchesNeutral || matches(MNGuest::Neutral);
            continue;
        }
        values.append(lookup->guestValue.data());
        firstMatch.append(int(valueMatches.size()));
        const size_t row = size_t(lookup->guestValue[size_t(index)]) * size_t(lookup->valueCount);
        for (int v = 0; v < lookup->valueCount; ++v)
            valueMatches.append(matches(lookup->levels[row + size_t(v)]) ? 1 : 0);
    }
    const bool unknownMatches = matches(MNGuest::Neutral);

    QList<MNGuest *> result;
    for (MNGuest *other : candidates) {
        if (!other || other == guest)
            continue;
        if ((!includeLocked && other->isLocked()) || (!ignoreRsvp && !isAssignableByRsvp(other)))
            continue;
        const int otherIndex = indexOfGuest(other);
        bool match = matches(levelByIndex(index, otherIndex));
        if (!match && fieldCount > 0) {
            if (otherIndex < 0 || index < 0) {
                match = unknownMatches;
            } else {
                match = anyFieldMatchesNeutral;
                for (int f = 0; !match && f < values.size(); ++f)
                    match = valueMatches[firstMatch[f] + values[f][otherIndex]] != 0;
            }
        }
        if (match)
            result.append(other);
    }
    return result;
}

QList<MNGuest *> MNSeatingSolution::positiveProximityCandidates(
        const QList<MNGuest *> &candidates, MNGuest *guest, bool includeLocked,
        bool ignoreRsvp) const
{
    return candidatesAtLevel(candidates, guest, includeLocked, ignoreRsvp, 0, 1);
}

QList<MNGuest *> MNSeatingSolution::nearNotNextCandidates(const QList<MNGuest *> &candidates,
                                                          MNGuest *guest, bool includeLocked,
                                                          bool ignoreRsvp) const
{
    return candidatesAtLevel(candidates, guest, includeLocked, ignoreRsvp, 5, 5);
}

int MNSeatingSolution::strongestProximityValue(MNGuest *guest,
                                               const QList<MNGuest *> &others) const
{
    const double factor = guest && guest->isVip() ? VipFactor : 1.0;
    const int index = indexOfGuest(guest);
    // Only the guest's stored pairs can be other than neutral; the lists are
    // short, so each other guest costs a few comparisons instead of a lookup.
    static const QList<QPair<MNGuest *, int>> none;
    const QList<QPair<MNGuest *, int>> &partners =
            index >= 0 ? m_layout->partners.at(index) : none;
    int best = INT_MIN + 1;
    for (MNGuest *other : others) {
        if (other == guest)
            continue;
        int level = 2;
        for (const auto &partner : partners) {
            if (partner.first == other) {
                level = partner.second;
                break;
            }
        }
        const int value = level >= 0 && level <= 5 ? roundScore(PairValues[level] * factor) : 0;
        best = qMax(best, value);
    }
    return best;
}

int MNSeatingSolution::strongestValueCounted(MNGuest *guest, int index,
                                             const QList<MNGuest *> &others,
                                             const std::vector<int> &counts) const
{
    // Every other guest who is no partner counts as neutral (0), so only the
    // partners among others need looking at.
    const double factor = guest->isVip() ? VipFactor : 1.0;
    const int start = m_layout->partnerStart[size_t(index)];
    const int end = m_layout->partnerStart[size_t(index) + 1];
    qsizetype partnersAmongOthers = 0;
    int best = INT_MIN + 1;
    for (int i = start; i < end; ++i) {
        const int count = counts[size_t(m_layout->partnerIndex[size_t(i)])];
        if (count == 0)
            continue;
        partnersAmongOthers += count;
        const int level = m_layout->partnerLevel[size_t(i)];
        best = qMax(best, level <= 5 ? roundScore(PairValues[level] * factor) : 0);
    }
    if (others.size() - counts[size_t(index)] > partnersAmongOthers)
        best = qMax(best, 0);
    return best;
}

MNGuest *MNSeatingSolution::bestGuestForSeat(MNTable *table, int seat,
                                             const QList<MNGuest *> &candidates,
                                             bool hasVipTable,
                                             const QList<MNTable *> &nearby) const
{
    if (!table || candidates.isEmpty())
        return nullptr;
    const double size = chairSize();

    MNGuest *neighbour = nullptr;
    const MNSeatNeighbours nextTo = table->seatsNextTo(seat, size);
    for (int s : nextTo) {
        if (guestAtSeat(table, s, &neighbour))
            break;
    }

    QList<MNGuest *> shortlist;
    if (!neighbour || candidates.size() <= 5) {
        shortlist = candidates;
    } else {
        shortlist = positiveProximityCandidates(candidates, neighbour, false, false);
        const QSet<MNGuest *> listed(shortlist.cbegin(), shortlist.cend());
        QList<MNGuest *> rest;
        rest.reserve(candidates.size());
        for (MNGuest *guest : candidates) {
            if (!listed.contains(guest))
                rest.append(guest);
        }
        if (neighbour->isVip() || table->isVipSeat(seat)) {
            QList<MNGuest *> others;
            others.reserve(rest.size());
            for (MNGuest *guest : std::as_const(rest)) {
                if (guest->isVip())
                    shortlist.append(guest);
                else
                    others.append(guest);
            }
            rest = others;
        }
        if (rest.size() > 5) {
            for (int i = 0; i < 5; ++i)
                shortlist.append(rest.takeAt(randomIndex(int(rest.size()))));
        } else {
            shortlist += rest;
        }
    }

    if (neighbour && hasCustomProximities()) {
        QSet<MNGuest *> listed(shortlist.cbegin(), shortlist.cend());
        const QList<int> farSeats = table->seatsNotNextTo(seat, size, true);
        for (int s : farSeats) {
            MNGuest *seated = nullptr;
            if (!guestAtSeat(table, s, &seated))
                continue;
            const QList<MNGuest *> wished = nearNotNextCandidates(candidates, seated, false, false);
            for (MNGuest *guest : wished) {
                if (!listed.contains(guest)) {
                    listed.insert(guest);
                    shortlist.append(guest);
                }
            }
        }
    }

    const int freeSeats = freeSeatCount(table);
    const bool facing = table->hasFacingSeats(-1, size);
    // The candidates counted by position once for every shortlisted guest's
    // strongest pair value; guests of another plan take the long way.
    const bool lastSeat = candidates.size() > 1 && freeSeats == 1;
    std::vector<int> counts;
    bool countedAll = true;
    if (lastSeat) {
        counts.assign(m_layout->guests.size(), 0);
        for (MNGuest *guest : candidates) {
            const int index = indexOfGuest(guest);
            if (index >= 0)
                ++counts[size_t(index)];
            else
                countedAll = false;
        }
    }
    int bestValue = INT_MIN + 1;
    QList<MNGuest *> best;
    for (MNGuest *guest : std::as_const(shortlist)) {
        int value = guestScoreVector(table, seat, guest, hasVipTable, facing, nearby, true,
                                     freeSeats > 1)[RawSumComponent];
        if (lastSeat) {
            const int index = indexOfGuest(guest);
            value -= (countedAll && index >= 0
                              ? strongestValueCounted(guest, index, candidates, counts)
                              : strongestProximityValue(guest, candidates))
                    / 2;
        }
        if (value > bestValue) {
            bestValue = value;
            best.clear();
        }
        if (value == bestValue)
            best.append(guest);
    }
    if (best.isEmpty())
        return nullptr;
    return best.at(randomIndex(int(best.size())));
}
