/*
 * Improves a plan's seating by keeping a list of candidate seatings and replacing weaker ones with
 * changed copies. The constructor reads the document once into pair lists, lookups, a start
 * seating and the list of usable operators, so the plan's locks, tables and proximities must not
 * change while the search runs. Seeding fills empty seats greedily; nextGeneration appends changed
 * copies behind the ranked members, and rankAndCull sorts them in and deletes the surplus. Ranking
 * compares against the first member, so the list has to be sorted before the first generation. The
 * solver owns the candidates through plain pointers and deletes them itself.
 */
#include "mngeneticsolver.h"

#include "mndocument.h"
#include "mnguest.h"
#include "mnsearchevents.h"
#include "mnseatingsolution.h"
#include "mnsolutionlayout.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mnusersettings.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <new>
#include <stdexcept>

namespace {

// Refuses matrices whose size cannot even be expressed before the document
// tries to allocate them.
void checkMatrixSize(const MNDocument *document)
{
    const quint64 n = quint64(document->guestCount());
    quint64 matrices = 1;
    for (const MNCustomGuestField &field : document->customFields()) {
        // One matrix is counted for the plan itself and one for each custom field with affinities,
        // so two such fields make three matrices of n * n cells.
        if (field.hasAffinities())
            ++matrices;
    }
    if (n > 0 && n * n / n != n)
        throw MNMemoryException();
    const quint64 cells = n * n;
    // Divides the limit instead of multiplying the cells, since cells * matrices could itself wrap
    // around and pass the test.
    if (cells > quint64(PTRDIFF_MAX) / matrices)
        throw MNMemoryException();
}

} // namespace

MNGeneticSolver::MNGeneticSolver(MNDocument *document, int stopCriterion, int maxSeconds, int limit,
                                 int populationSize, float mutationShare, float crossoverShare,
                                 float growthFactor)
    : m_document(document),
      m_populationSize(populationSize),
      m_maxSeconds(maxSeconds),
      m_limit(limit),
      m_growthFactor(growthFactor),
      m_crossoverShare(crossoverShare),
      m_mutationShare(mutationShare),
      m_stopCriterion(stopCriterion)
{
    // Criterion 5 replaces the limit passed in: 120 movable guests and 150 seats make 270, which
    // gives 150 generations. isFinishedAfter then treats it as a limit on unimproved generations.
    if (stopCriterion == 5) {
        m_limit = limitForPlanSize(document->movableGuestCount(false) + document->totalSeatCount());
    }

    // The destructor does not run when a constructor throws, so each handler deletes the start
    // seating, which is still null if the failure came earlier, and drops the lookups itself.
    try {
        document->unassignGuestsWithIncompatibleRsvp();
        buildPairLists();
        document->clearProximityCaches();
        document->clearTableCache();
        checkMatrixSize(document);
        document->buildSolverProximityMatrices();
        m_startSolution = new MNSeatingSolution(document, true);
        m_startSolution->rescore();
        buildOperatorList();
    } catch (const std::bad_alloc &) {
        delete m_startSolution;
        document->clearAssignmentLookups();
        // Callers get one exception type for memory trouble, whether an allocation failed or, as
        // below, a container was asked to grow beyond its maximum size.
        throw MNMemoryException();
    } catch (const std::length_error &) {
        delete m_startSolution;
        document->clearAssignmentLookups();
        throw MNMemoryException();
    } catch (const MNMemoryException &) {
        delete m_startSolution;
        document->clearAssignmentLookups();
        throw;
    }

    seedRandom();
    // Started last, so the preparation above does not count towards the time limit.
    m_timer.start();
}

MNGeneticSolver::~MNGeneticSolver()
{
    // The candidates and the start seating are separate objects, so nothing is deleted twice. They
    // go before the document drops the lookups that they read.
    deletePopulation();
    delete m_startSolution;
    m_document->clearProximityCaches();
    m_document->clearTableCache();
    m_document->clearAssignmentLookups();
}

void MNGeneticSolver::deletePopulation()
{
    qDeleteAll(m_population);
    m_population.clear();
}

int MNGeneticSolver::limitForPlanSize(int guestsAndSeats)
{
    // The bounds are inclusive: 100 still gives 250 generations, while 101 gives 200.
    if (guestsAndSeats <= 100)
        return 250;
    if (guestsAndSeats <= 200)
        return 200;
    if (guestsAndSeats <= 500)
        return 150;
    if (guestsAndSeats <= 2000)
        return 100;
    if (guestsAndSeats <= 4000)
        return 75;
    return 50;
}

namespace {

quint8 bitOfLevel(int level)
{
    // Gives each level its own bit, so that one byte can hold several levels of a pair: level 3
    // becomes 8. Any other value gives 0, which the callers read as no level.
    switch (level) {
    case MNGuest::NextTo:
    case MNGuest::NearTo:
    case MNGuest::NotNextTo:
    case MNGuest::NotNearTo:
    case MNGuest::NearNotNextTo:
        return quint8(1u << level);
    default:
        return 0;
    }
}

} // namespace

void MNGeneticSolver::buildPairLists()
{
    // Each list holds its pairs in a fixed order, by the position of the
    // earlier guest and then of the later one, so that a seeded run repeats
    // itself wherever the guests lie in memory. The pairs are made in that
    // order: the stored ones per guest, and those of the custom fields from
    // the levels between combinations of field values. The document keeps
    // its wishes between two different guests of the plan.
    m_guests = m_document->guestList();
    const int n = int(m_guests.size());
    MNPointerIndex<MNGuest> positions;
    positions.build(m_guests);
    for (std::vector<GuestPairIndex> &list : m_pairLists)
        list.clear();

    std::vector<std::vector<std::pair<int, quint8>>> later((size_t(n)));
    const MNProximityTable &stored = m_document->proximityTable();
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        const quint8 bit = bitOfLevel(it.value());
        int a = positions.value(it.key().first);
        int b = positions.value(it.key().second);
        // Skips levels without a list and guests outside the plan's list. The swap below files
        // each pair under its earlier guest, whichever way round it was stored.
        if (!bit || a < 0 || b < 0 || a == b)
            continue;
        if (a > b)
            std::swap(a, b);
        later[size_t(a)].push_back({ b, bit });
    }
    m_storedPairStart.assign(size_t(n) + 1, 0);
    m_storedPairs.clear();
    for (int a = 0; a < n; ++a) {
        // Sorting removes the dependence on the table's iteration order and brings entries for the
        // same partner together. The loop then merges them: (7, 1) and (7, 8) become (7, 9).
        std::sort(later[size_t(a)].begin(), later[size_t(a)].end());
        m_storedPairStart[size_t(a)] = int(m_storedPairs.size());
        for (const auto &partner : later[size_t(a)]) {
            // The size test keeps the first partner of this guest from being merged into the last
            // entry of the guest before.
            if (int(m_storedPairs.size()) > m_storedPairStart[size_t(a)]
                && m_storedPairs.back().first == partner.first)
                m_storedPairs.back().second |= partner.second;
            else
                m_storedPairs.push_back(partner);
        }
        // Swapping with an empty vector gives the memory back at once, which clear() need not do.
        std::vector<std::pair<int, quint8>>().swap(later[size_t(a)]);
    }
    // The extra end entry lets the pairs of guest a be read as the range from start[a] to start[a
    // + 1], for the last guest too.
    m_storedPairStart[size_t(n)] = int(m_storedPairs.size());

    m_pairFields.clear();
    if (m_document->hasCustomFieldProximities()) {
        for (const MNCustomGuestField &field : m_document->customFields()) {
            if (field.supportsAffinities() && field.hasAffinities())
                m_pairFields.append(&field);
        }
    }
    m_pairKeyOf.assign(size_t(n), 0);
    m_pairKeyValues.clear();
    if (!m_pairFields.isEmpty()) {
        // Numbers the distinct value combinations in the order they first appear. Guests with the
        // values (1, 0), (2, 0) and (1, 0) get the keys 0, 1 and 0, so levels are worked out per
        // combination and not per pair of guests.
        std::map<std::vector<int>, int> keys;
        std::vector<int> values(size_t(m_pairFields.size()));
        for (int g = 0; g < n; ++g) {
            for (int f = 0; f < m_pairFields.size(); ++f)
                values[size_t(f)] =
                        MNSeatingSolution::affinityValueIndex(*m_pairFields.at(f), m_guests.at(g));
            auto it = keys.find(values);
            if (it == keys.end()) {
                it = keys.emplace(values, int(m_pairKeyValues.size())).first;
                m_pairKeyValues.push_back(values);
            }
            m_pairKeyOf[size_t(g)] = it->second;
        }
    } else {
        // Without such fields all guests share key 0. Its one empty combination yields a row
        // without levels, so only the stored pairs count below.
        m_pairKeyValues.emplace_back();
    }
    // The levels of each combination against every other, unless there are
    // very many; the last entry of a row tells whether it has any.
    const size_t keyCount = m_pairKeyValues.size();
    m_pairKeyRows.clear();
    // At the bound the rows take 4096 * 4097 bytes, about 16 MiB. Above it the rows stay empty,
    // which tells the loop below to make one row at a time and isPairOfLevel to search the lists
    // instead.
    if (keyCount <= 4096) {
        m_pairKeyRows.resize(keyCount);
        for (size_t key = 0; key < keyCount; ++key)
            m_pairKeyRows[key] = keyRow(int(key));
    }

    std::vector<quint8> scratch;
    // Takes the lowest set bit off in each round and files the pair under that level. Bits of 9
    // put the pair into lists 0 and 3.
    auto add = [&](int a, int b, quint8 bits) {
        while (bits) {
            const int level = __builtin_ctz(bits);
            bits &= quint8(bits - 1);
            m_pairLists[level].push_back(GuestPairIndex { a, b });
        }
    };
    std::vector<quint8> storedBits(size_t(n), 0);
    for (int a = 0; a < n; ++a) {
        const int first = m_storedPairStart[size_t(a)];
        const int last = m_storedPairStart[size_t(a) + 1];
        for (int i = first; i < last; ++i)
            storedBits[size_t(m_storedPairs[size_t(i)].first)] = m_storedPairs[size_t(i)].second;
        const int key = m_pairKeyOf[size_t(a)];
        if (m_pairKeyRows.empty())
            scratch = keyRow(key);
        const std::vector<quint8> &row =
                m_pairKeyRows.empty() ? scratch : m_pairKeyRows[size_t(key)];
        // Later guests have to be scanned one by one only if this combination has a level against
        // some combination. Otherwise the stored pairs are enough, and they are already in order
        // of the later guest.
        if (row[keyCount]) {
            for (int b = a + 1; b < n; ++b)
                add(a, b, quint8(row[size_t(m_pairKeyOf[size_t(b)])] | storedBits[size_t(b)]));
        } else {
            for (int i = first; i < last; ++i)
                add(a, m_storedPairs[size_t(i)].first, m_storedPairs[size_t(i)].second);
        }
        // Resets just the entries this guest set, so the shared array is all zero again for the
        // next guest without a full clear.
        for (int i = first; i < last; ++i)
            storedBits[size_t(m_storedPairs[size_t(i)].first)] = 0;
    }

    m_pairsAtTables = 0;
    for (const MNTable *table : m_document->tableList()) {
        const qint64 seats = table->seatCount();
        // A table with 8 seats can hold 8 * 7 / 2 = 28 pairs.
        m_pairsAtTables += seats * (seats - 1) / 2;
    }

    // Where each guest's pairs begin in each list.
    for (int level = 0; level < 6; ++level) {
        std::vector<int> &rowStart = m_pairRowStart[level];
        rowStart.assign(size_t(n) + 1, 0);
        const std::vector<GuestPairIndex> &list = m_pairLists[level];
        size_t i = 0;
        // The lists are sorted by the earlier guest, so i only moves forward. With three guests
        // and pairs whose first members are 0, 0 and 2, the starts become 0, 2, 2 and 3; the last
        // one is the list's end.
        for (int a = 0; a <= n; ++a) {
            while (i < list.size() && list[i].first < a)
                ++i;
            rowStart[size_t(a)] = int(i);
        }
    }
}

// Combines the levels of one value combination against each combination, itself included, because
// two guests may share one. The first argument of affinity is the value of the guest named by key,
// so callers pass the earlier guest's key.
std::vector<quint8> MNGeneticSolver::keyRow(int key) const
{
    const size_t keyCount = m_pairKeyValues.size();
    std::vector<quint8> row(keyCount + 1, 0);
    for (size_t other = 0; other < keyCount; ++other) {
        quint8 bits = 0;
        for (int f = 0; f < m_pairFields.size(); ++f)
            bits |= bitOfLevel(m_pairFields.at(f)->affinity(m_pairKeyValues[size_t(key)][size_t(f)],
                                                            m_pairKeyValues[other][size_t(f)]));
        row[other] = bits;
        row[keyCount] |= bits;
    }
    return row;
}

// Searches by halves in the slice that m_pairRowStart gives for the earlier guest, which works
// because the later guests ascend there. The order of a and b does not matter, and a guest paired
// with itself is not found. The level must be 0 to 5, as it indexes the arrays directly.
int MNGeneticSolver::pairIndex(int level, int a, int b) const
{
    if (a > b)
        std::swap(a, b);
    const std::vector<int> &rowStart = m_pairRowStart[level];
    if (a < 0 || size_t(a) + 1 >= rowStart.size())
        return -1;
    const std::vector<GuestPairIndex> &list = m_pairLists[level];
    const auto first = list.begin() + rowStart[size_t(a)];
    const auto last = list.begin() + rowStart[size_t(a) + 1];
    const auto it = std::lower_bound(first, last, b, [](const GuestPairIndex &pair, int value) {
        return pair.second < value;
    });
    return it != last && it->second == b ? int(it - list.begin()) : -1;
}

bool MNGeneticSolver::isPairOfLevel(int level, int a, int b) const
{
    if (a > b)
        std::swap(a, b);
    // With the rows at hand the answer comes from the two keys plus the earlier guest's stored
    // pairs, the same sources the lists were made from. Both positions must lie within the guest
    // list.
    if (m_pairKeyRows.empty())
        return pairIndex(level, a, b) >= 0;
    quint8 bits = m_pairKeyRows[size_t(m_pairKeyOf[size_t(a)])][size_t(m_pairKeyOf[size_t(b)])];
    for (int i = m_storedPairStart[size_t(a)]; i < m_storedPairStart[size_t(a) + 1]; ++i) {
        if (m_storedPairs[size_t(i)].first == b)
            bits |= m_storedPairs[size_t(i)].second;
    }
    return bits & bitOfLevel(level);
}

const std::vector<MNGeneticSolver::GuestPairIndex> &MNGeneticSolver::pairList(int level) const
{
    static const std::vector<GuestPairIndex> none;
    // The shared empty list gives callers a reference that stays valid for levels out of range.
    return level >= 0 && level < 6 ? m_pairLists[level] : none;
}

// Decides once, from the counts at construction, which operator numbers nextGeneration may draw. A
// number whose condition fails is never tried in this search, which saves attempts on plans that
// cannot use it. Numbers must be added in ascending order, as operators() promises.
void MNGeneticSolver::buildOperatorList()
{
    const int movable = m_document->movableGuestCount(false);
    const QList<MNTable *> allTables = m_document->tableList();
    const QList<MNTable *> withSeats = m_document->filteredTables(true, false);

    int tablesWithUnlockedSeat = 0;
    int tablesWithTwoUnlocked = 0;
    for (MNTable *table : allTables) {
        const int unlocked = m_document->unlockedSeatCount(table);
        if (unlocked >= 1)
            ++tablesWithUnlockedSeat;
        if (unlocked >= 2)
            ++tablesWithTwoUnlocked;
    }
    int withSeatsTwo = 0;
    int withSeatsThree = 0;
    bool anyTableFive = false;
    for (MNTable *table : withSeats) {
        const int unlocked = m_document->unlockedSeatCount(table);
        withSeatsTwo += unlocked >= 2 ? 1 : 0;
        withSeatsThree += unlocked >= 3 ? 1 : 0;
        anyTableFive = anyTableFive || unlocked >= 5;
    }
    bool groupWithTwoMovable = false;
    const QList<MNGroup *> groups = m_document->groupList();
    for (const MNGroup *group : groups) {
        if (m_document->movableGroupMemberCount(group, false) >= 2) {
            groupWithTwoMovable = true;
            break;
        }
    }
    bool nextTo = false;
    bool near = false;
    bool notNextTo = false;
    bool notNear = false;
    bool nearNotNextTo = false;
    m_document->proximityKindsInUse(true, nextTo, near, notNextTo, notNear, nearNotNextTo);
    const int tablesT = tablesWithUnlockedSeat;

    m_operators.clear();
    if (movable >= 2)
        m_operators << 0;
    if (movable >= 4 && tablesWithTwoUnlocked >= 2)
        m_operators << 1;
    if (groupWithTwoMovable)
        m_operators << 2;
    // With 10 movable guests and 12 unlocked seats operator 3 is listed; with 12 and 12 it is not.
    if (movable < m_document->unlockedSeatTotal())
        m_operators << 3;
    if (nextTo)
        m_operators << 4;
    if (near)
        m_operators << 5;
    if (nearNotNextTo)
        m_operators << 6;
    if (notNextTo && tablesT >= 1)
        m_operators << 7;
    if (notNear && tablesT >= 1)
        m_operators << 8;
    if (m_document->movableGuestCount(true) >= 1 && m_document->hasVipTable())
        m_operators << 9;
    if (movable >= 2 && withSeatsTwo >= 1)
        m_operators << 10;
    if (movable >= 5 && anyTableFive)
        m_operators << 11;
    if (withSeatsTwo >= 2)
        m_operators << 12;
    if (withSeatsThree >= 2)
        m_operators << 13 << 14;

    // Crossover is not part of the operator list. When both flags are false, nextGeneration makes
    // no crossover children at all.
    m_crossWholeTable = movable >= 4 && tablesT >= 3;
    m_crossSeatRun = movable >= 5 && tablesT >= 1;
}

int MNGeneticSolver::initialPopulationSize() const
{
    // The fraction is cut off: 25 members with a factor of 1.5 start as 37. The surplus over the
    // population size lasts until the first cull.
    return int(float(m_populationSize) * m_growthFactor);
}

MNSeatingSolution *MNGeneticSolver::copyOf(const MNSeatingSolution *solution) const
{
    try {
        return new MNSeatingSolution(*solution);
    } catch (const std::bad_alloc &) {
        throw MNMemoryException();
    }
}

MNSeatingSolution *MNGeneticSolver::newSeededSolution()
{
    MNSeatingSolution *solution = nullptr;
    try {
        // An empty population selects the first member, which is only rescored; later ones are
        // seeded. The population must therefore not change before the same test is made again
        // below.
        solution = new MNSeatingSolution(m_document, m_population.isEmpty(), m_startSolution);
        if (m_population.isEmpty())
            solution->rescore();
        else
            seedSolution(solution);
    } catch (const std::bad_alloc &) {
        delete solution;
        throw MNMemoryException();
    } catch (...) {
        delete solution;
        throw;
    }
    return solution;
}

void MNGeneticSolver::addSeededSolution()
{
    MNSeatingSolution *solution = newSeededSolution();
    try {
        m_population.append(solution);
    } catch (const std::bad_alloc &) {
        // Until the append succeeds no list owns the candidate, so it has to be deleted here.
        delete solution;
        throw MNMemoryException();
    }
}

void MNGeneticSolver::seedSolution(MNSeatingSolution *solution)
{
    // toPlace and unlocked are fixed here, before any guest is seated, as the target share of
    // filled seats. placed and considered run on across all tables, so fillTable compares the
    // whole seeding with that share and not one table.
    MNSeatingSolution::Candidates candidates = solution->seedingCandidates();
    const int toPlace = candidates.size();
    const int unlocked = solution->totalUnlockedSeatCount();
    int placed = 0;
    int considered = 0;
    const bool hasVipTable = solution->hasVipTable();

    const MNUserSettings *settings = userSettings();
    QList<MNTable *> order;
    // The forced order makes no random draw for the tables; otherwise each of three orders is
    // equally likely, which makes the seeded members differ.
    if (settings && settings->solverForceTableOrder()) {
        order = solution->tablesWithSeats();
    } else {
        switch (randomIndex(3)) {
        case 0:
            order = solution->tablesInFillOrder(true, true);
            break;
        case 1:
            order = solution->tablesWithSeats();
            break;
        default:
            order = solution->tablesInWalkOrder();
            break;
        }
    }
    const bool alternate = randomIndex(2) == 0;

    int filled = 0;
    for (MNTable *table : std::as_const(order)) {
        if (candidates.isEmpty())
            break;
        // A table whose seats are all locked has nothing to fill and does not count towards the
        // event interval.
        if (table->seatCount() - solution->lockedAt(table) < 1)
            continue;
        if (filled % 20 == 0)
            letSearchEventsRunWhenDue();
        fillTable(solution, table, candidates, hasVipTable, alternate, toPlace, unlocked, placed,
                  considered);
        ++filled;
    }
    solution->rescore();
}

void MNGeneticSolver::fillTable(MNSeatingSolution *solution, MNTable *table,
                                MNSeatingSolution::Candidates &candidates, bool hasVipTable,
                                bool alternate, int toPlace, int unlocked, int &placed,
                                int &considered)
{
    const int n = table->seatCount();
    if (n <= 0 || candidates.isEmpty())
        return;
    const double chairSize = solution->chairSize();

    // Filling starts at the first locked seat found from the middle of the longest side onwards,
    // so that new guests gather round a guest already fixed there. Without a locked seat it starts
    // at the middle itself.
    const int middle = table->middleSeatOfLongestSide();
    int start = middle;
    for (int i = 0; i < n; ++i) {
        const int seat = table->wrapSeatIndex(middle + i);
        if (solution->isSeatLocked(table, seat)) {
            start = seat;
            break;
        }
    }

    const MNUserSettings *settings = userSettings();
    const int scoreOpposite = settings ? settings->solverScoreOpposite() : 0;
    const bool distancing = settings && settings->solverSocialDistancing();
    const bool facing =
            (scoreOpposite == 0 || scoreOpposite == 2) && table->hasFacingSeats(-1, chairSize);

    // Removing the guest from the candidates first keeps the next choice from picking the same
    // guest again.
    auto seat = [&](int guest, int where) {
        candidates.remove(guest);
        solution->assignGuest(solution->guestAt(guest), table, where, false);
        ++placed;
        ++considered;
    };

    for (int j = 0; j < n; ++j) {
        int offset = j;
        // Alternating works outwards on both sides of the start: with 6 seats the offsets are 0,
        // 5, 1, 4, 2 and 3, so each seat is still visited once.
        if (alternate)
            offset = j % 2 == 0 ? j / 2 : n - 1 - j / 2;
        const int h = table->wrapSeatIndex(start + offset);
        // Taken seats include those filled earlier as an opposite seat; they do not count as
        // considered.
        if (solution->guestAtSeat(table, h))
            continue;
        const int guest = solution->bestCandidateForSeat(table, h, candidates, hasVipTable);
        if (guest < 0)
            return;

        if (distancing) {
            int next = -1;
            int previous = -1;
            table->seatsNextTo(h, chairSize, &next, &previous);
            const MNGroup *group = solution->guestAt(guest)->group();
            bool besideOwnGroup = false;
            for (int side : { previous, next }) {
                MNGuest *other = nullptr;
                if (side >= 0 && solution->guestAtSeat(table, side, &other)
                    && other->group() == group)
                    besideOwnGroup = true;
            }
            // Leaves the seat empty when seating has run ahead of the target share and the guest
            // would not sit beside the own group. With 6 guests for 12 seats the target is 0.5:
            // after 1 of 1 the next seat is left, then 1 of 2 is no longer above it and a guest is
            // seated. With at least as many guests as seats none is left. The guest stays a
            // candidate.
            if (!besideOwnGroup && considered > 0 && unlocked > 0
                && float(placed) / float(considered) > float(toPlace) / float(unlocked)) {
                ++considered;
                continue;
            }
        }

        seat(guest, h);
        if (candidates.isEmpty())
            return;

        if (facing) {
            const int opposite = table->oppositeSeat(h, chairSize);
            // The opposite seat is filled at once, without the distancing test, but still counts
            // in both totals.
            if (opposite != -1 && !solution->guestAtSeat(table, opposite)) {
                const int other =
                        solution->bestCandidateForSeat(table, opposite, candidates, hasVipTable);
                if (other >= 0) {
                    seat(other, opposite);
                    if (candidates.isEmpty())
                        return;
                }
            }
        }
    }
}

void MNGeneticSolver::sortPopulation()
{
    // A stable sort keeps equal members in their old order, so a child that merely equals an older
    // member is ranked behind it.
    std::stable_sort(m_population.begin(), m_population.end(),
                     [](const MNSeatingSolution *a, const MNSeatingSolution *b) {
                         return b->isWorseThan(*a);
                     });
}

int MNGeneticSolver::nextGeneration(bool seed)
{
    // Children wait in their own lists, so parents are drawn only from members that existed before
    // them, and a failure can delete the children without touching the population.
    QList<MNSeatingSolution *> mutationChildren;
    QList<MNSeatingSolution *> crossoverChildren;
    try {
        if (seed)
            addSeededSolution();

        const int mutations = int(float(m_populationSize) * m_mutationShare);
        for (int i = 0; i < mutations && !m_population.isEmpty(); ++i) {
            letSearchEventsRunWhenDue();
            MNSeatingSolution *parent = m_population.at(randomIndex(populationCount()));
            if (parent->unlockedSeatedGuestCount() <= 0)
                continue;
            MNSeatingSolution *child = copyOf(parent);
            mutationChildren.append(child);
            if (m_operators.isEmpty())
                continue;
            // Operators are drawn until one reports a change, at most 11 times. If none does, the
            // child stays an exact copy of its parent and needs no new score.
            for (int attempt = 0; attempt < 11; ++attempt) {
                const int op = m_operators.at(randomIndex(int(m_operators.size())));
                if (runOperator(op, child)) {
                    child->rescoreChanges();
                    break;
                }
            }
        }

        if (m_crossWholeTable || m_crossSeatRun) {
            const int crossings = int(float(m_populationSize) * m_crossoverShare);
            for (int i = 0; i < crossings; ++i) {
                letSearchEventsRunWhenDue();
                const int count = populationCount();
                // Two different parents are needed.
                if (count < 2)
                    break;
                // Low positions are the better members, because rankAndCull left the list sorted
                // and its removals keep that order.
                const int a = randomIndexLowBiased(count);
                const int b = randomIndexExcept(count, a);
                MNSeatingSolution *child = copyOf(m_population.at(b));
                crossoverChildren.append(child);
                for (int attempt = 0; attempt < 11; ++attempt) {
                    if (crossover(m_population.at(a), child)) {
                        child->rescoreChanges();
                        break;
                    }
                }
            }
        }

        // Room first, so that adding the children cannot fail half way.
        m_population.reserve(m_population.size() + mutationChildren.size()
                             + crossoverChildren.size());
        m_population += mutationChildren;
        m_population += crossoverChildren;
    } catch (const std::bad_alloc &) {
        qDeleteAll(mutationChildren);
        qDeleteAll(crossoverChildren);
        throw MNMemoryException();
    } catch (...) {
        qDeleteAll(mutationChildren);
        qDeleteAll(crossoverChildren);
        throw;
    }
    // Counted only after the children have joined. The returned number leaves out the freshly
    // seeded member.
    ++m_generation;
    return int(mutationChildren.size() + crossoverChildren.size());
}

void MNGeneticSolver::rankAndCull()
{
    if (m_population.isEmpty())
        return;
    // Read before sorting, while the first member is still the best of the last generation;
    // children were added behind it. Either more seated guests or a higher score counts as an
    // improvement.
    const int previousScore = m_population.constFirst()->totalScore();
    const int previousSeated = m_population.constFirst()->seatedGuestCount();
    sortPopulation();
    const MNSeatingSolution *best = m_population.constFirst();
    if (best->seatedGuestCount() > previousSeated || best->totalScore() > previousScore)
        m_unimproved = 0;
    else
        ++m_unimproved;

    const int half = m_populationSize / 2;
    while (populationCount() > m_populationSize) {
        // Removes random members from beyond the best half, not simply the last ones, so some
        // weaker seatings survive. With a size of 20 and 50 members, positions 0 to 9 stay and the
        // draws fall on 10 and up.
        const int k = half + randomIndex(populationCount() - half);
        delete m_population.takeAt(k);
    }
}

bool MNGeneticSolver::isFinished() const
{
    return isFinishedAfter(m_timer.elapsed());
}

bool MNGeneticSolver::isFinishedAfter(qint64 elapsedMs) const
{
    // Whole seconds are compared, so a limit of 600 ends the search from 601000 milliseconds on.
    const bool outOfTime = elapsedMs / 1000 > m_maxSeconds;
    switch (m_stopCriterion) {
    case 1:
        return outOfTime;
    case 2:
        return m_unimproved >= m_limit;
    case 3:
        return m_unimproved >= m_limit || outOfTime;
    case 4:
        return m_generation >= m_limit;
    default:
        // Criterion 5 ends up here. Only criterion 4 counts all generations; the others with a
        // limit count those in a row without improvement.
        return m_unimproved >= m_limit;
    }
}

// Relies on the population being sorted, so new children are not considered until rankAndCull has
// run. The pointer stays the solver's and must not be used once the solver is gone.
MNSeating *MNGeneticSolver::bestSolution() const
{
    // More seated guests first, then the higher score: a member that seats
    // fewer guests never replaces the start.
    if (!m_population.isEmpty() && m_startSolution->isWorseThan(*m_population.constFirst()))
        return m_population.constFirst();
    return m_startSolution;
}

int MNGeneticSolver::bestScore() const
{
    const MNSeating *best = bestSolution();
    return best ? best->totalScore() : 0;
}
