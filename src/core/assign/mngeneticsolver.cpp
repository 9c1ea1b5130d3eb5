#include "mngeneticsolver.h"

#include "mndocument.h"
#include "mnguest.h"
#include "mnseatingsolution.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mnusersettings.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdint>
#include <new>
#include <stdexcept>

namespace {

void letEventsRun()
{
    QCoreApplication::processEvents();
}

// Refuses matrices whose size cannot even be expressed before the document
// tries to allocate them.
void checkMatrixSize(const MNDocument *document)
{
    const quint64 n = quint64(document->guestCount());
    quint64 matrices = 1;
    for (const MNCustomGuestField &field : document->customFields()) {
        if (field.hasAffinities())
            ++matrices;
    }
    if (n > 0 && n * n / n != n)
        throw MNMemoryException();
    const quint64 cells = n * n;
    if (cells > quint64(PTRDIFF_MAX) / matrices)
        throw MNMemoryException();
}

} // namespace

MNGeneticSolver::MNGeneticSolver(MNDocument *document, int stopCriterion, int maxSeconds,
                                 int limit, int populationSize, float mutationShare,
                                 float crossoverShare, float growthFactor)
    : m_document(document),
      m_populationSize(populationSize),
      m_maxSeconds(maxSeconds),
      m_limit(limit),
      m_growthFactor(growthFactor),
      m_crossoverShare(crossoverShare),
      m_mutationShare(mutationShare),
      m_stopCriterion(stopCriterion)
{
    if (stopCriterion == 5) {
        m_limit = limitForPlanSize(document->movableGuestCount(false)
                                   + document->totalSeatCount());
    }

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
    m_timer.start();
}

MNGeneticSolver::~MNGeneticSolver()
{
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

void MNGeneticSolver::buildPairLists()
{
    QSet<MNGuestPair> sets[6];
    m_document->proximityPairsByLevel(false, true, false, {}, sets[0], sets[1], sets[3],
                                      sets[4], sets[5]);
    // A fixed order (by guest position), and each pair's earlier guest
    // first, so that a seeded run repeats itself wherever the guests lie in
    // memory.
    QHash<const MNGuest *, int> positions;
    const QList<MNGuest *> guests = m_document->guestList();
    positions.reserve(guests.size());
    for (int i = 0; i < guests.size(); ++i)
        positions.insert(guests.at(i), i);
    for (int level = 0; level < 6; ++level) {
        QList<std::pair<qint64, MNGuestPair>> keyed;
        keyed.reserve(sets[level].size());
        for (const MNGuestPair &pair : std::as_const(sets[level])) {
            int a = positions.value(pair.first, -1);
            int b = positions.value(pair.second, -1);
            MNGuestPair ordered = pair;
            if (a > b) {
                std::swap(a, b);
                std::swap(ordered.first, ordered.second);
            }
            keyed.append({(qint64(a) << 32) | quint32(b), ordered});
        }
        sets[level] = QSet<MNGuestPair>();
        std::sort(keyed.begin(), keyed.end(),
                  [](const auto &x, const auto &y) { return x.first < y.first; });
        m_pairLists[level].clear();
        m_pairLists[level].reserve(keyed.size());
        for (const auto &entry : std::as_const(keyed))
            m_pairLists[level].append(entry.second);
    }
}

const QList<MNGuestPair> &MNGeneticSolver::pairList(int level) const
{
    static const QList<MNGuestPair> none;
    return level >= 0 && level < 6 ? m_pairLists[level] : none;
}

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

    m_crossWholeTable = movable >= 4 && tablesT >= 3;
    m_crossSeatRun = movable >= 5 && tablesT >= 1;
}

int MNGeneticSolver::initialPopulationSize() const
{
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
        solution = new MNSeatingSolution(m_document, m_population.isEmpty());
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
        delete solution;
        throw MNMemoryException();
    }
}

void MNGeneticSolver::seedSolution(MNSeatingSolution *solution)
{
    QList<MNGuest *> candidates = solution->unassignedGuests(false, false, false);
    const int toPlace = int(candidates.size());
    const int unlocked = solution->totalUnlockedSeatCount();
    int placed = 0;
    int considered = 0;
    const bool hasVipTable = solution->hasVipTable();

    const MNUserSettings *settings = userSettings();
    QList<MNTable *> order;
    if (settings && settings->solverForceTableOrder()) {
        order = solution->filteredTables(true, false);
    } else {
        switch (randomIndex(3)) {
        case 0:
            order = solution->tablesInFillOrder(true, true);
            break;
        case 1:
            order = solution->filteredTables(true, false);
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
        if (solution->unlockedSeatCount(table) < 1)
            continue;
        if (filled % 20 == 0)
            letEventsRun();
        fillTable(solution, table, candidates, hasVipTable, alternate, toPlace, unlocked, placed,
                  considered);
        ++filled;
    }
    solution->rescore();
}

void MNGeneticSolver::fillTable(MNSeatingSolution *solution, MNTable *table,
                                QList<MNGuest *> &candidates, bool hasVipTable, bool alternate,
                                int toPlace, int unlocked, int &placed, int &considered)
{
    const QList<MNTable *> nearby = solution->nearbyTables(table);
    const int n = table->seatCount();
    if (n <= 0 || candidates.isEmpty())
        return;
    const double chairSize = solution->chairSize();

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
    const bool facing = (scoreOpposite == 0 || scoreOpposite == 2)
            && table->hasFacingSeats(-1, chairSize);

    auto seat = [&](MNGuest *guest, int where) {
        candidates.removeOne(guest);
        solution->assignGuest(guest, table, where, false);
        ++placed;
        ++considered;
    };

    for (int j = 0; j < n; ++j) {
        int offset = j;
        if (alternate)
            offset = j % 2 == 0 ? j / 2 : n - 1 - j / 2;
        const int h = table->wrapSeatIndex(start + offset);
        if (solution->guestAtSeat(table, h))
            continue;
        MNGuest *guest = solution->bestGuestForSeat(table, h, candidates, hasVipTable, nearby);
        if (!guest)
            return;

        if (distancing) {
            int next = -1;
            int previous = -1;
            table->seatsNextTo(h, chairSize, &next, &previous);
            bool besideOwnGroup = false;
            for (int side : {previous, next}) {
                MNGuest *other = nullptr;
                if (side >= 0 && solution->guestAtSeat(table, side, &other)
                    && other->group() == guest->group())
                    besideOwnGroup = true;
            }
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
            if (opposite != -1 && !solution->guestAtSeat(table, opposite)) {
                MNGuest *other = solution->bestGuestForSeat(table, opposite, candidates,
                                                            hasVipTable, nearby);
                if (other) {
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
    std::stable_sort(m_population.begin(), m_population.end(),
                     [](const MNSeatingSolution *a, const MNSeatingSolution *b) {
                         return b->isWorseThan(*a);
                     });
}

int MNGeneticSolver::nextGeneration(bool seed)
{
    QList<MNSeatingSolution *> mutationChildren;
    QList<MNSeatingSolution *> crossoverChildren;
    try {
        if (seed)
            addSeededSolution();

        const int mutations = int(float(m_populationSize) * m_mutationShare);
        for (int i = 0; i < mutations && !m_population.isEmpty(); ++i) {
            letEventsRun();
            MNSeatingSolution *parent = m_population.at(randomIndex(populationCount()));
            if (parent->unlockedAssignedGuestCount() <= 0)
                continue;
            MNSeatingSolution *child = copyOf(parent);
            mutationChildren.append(child);
            if (m_operators.isEmpty())
                continue;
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
                letEventsRun();
                const int count = populationCount();
                // Two different parents are needed.
                if (count < 2)
                    break;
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
    ++m_generation;
    return int(mutationChildren.size() + crossoverChildren.size());
}

void MNGeneticSolver::rankAndCull()
{
    if (m_population.isEmpty())
        return;
    const int previousScore = m_population.constFirst()->totalScore();
    const int previousSeated = m_population.constFirst()->assignedGuestCount();
    sortPopulation();
    const MNSeatingSolution *best = m_population.constFirst();
    if (best->assignedGuestCount() > previousSeated || best->totalScore() > previousScore)
        m_unimproved = 0;
    else
        ++m_unimproved;

    const int half = m_populationSize / 2;
    while (populationCount() > m_populationSize) {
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
        return m_unimproved >= m_limit;
    }
}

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
