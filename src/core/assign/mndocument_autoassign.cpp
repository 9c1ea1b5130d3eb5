// The plan document: the automatic seat assignment run and the dense lookups
// the search reads while it exists.
#include "mndocument.h"

#include "mngaevent.h"
#include "mngeneticsolver.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnmemoryexception.h"
#include "mnsearchevents.h"
#include "mnseatingsolution.h"
#include "mntable.h"
#include "mnusersettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>

#include <memory>
#include <new>

namespace {

// The search's fixed shape: members kept, mutation and crossover shares and
// the growth of the first population.
constexpr int PopulationSize = 20;
constexpr float MutationShare = 0.5f;
constexpr float CrossoverShare = 1.0f;
constexpr float GrowthFactor = 1.5f;
// Generations 0 to this one each add a freshly seeded member.
constexpr int LastSeededGeneration = 50;

int affinityValueIndex(const MNCustomGuestField &field, const MNGuest *guest)
{
    return MNSeatingSolution::affinityValueIndex(field, guest);
}

void setLevelFlag(int level, bool &nextTo, bool &near, bool &notNextTo, bool &notNear,
                  bool &nearNotNextTo)
{
    switch (level) {
    case MNGuest::NextTo:
        nextTo = true;
        break;
    case MNGuest::NearTo:
        near = true;
        break;
    case MNGuest::NotNextTo:
        notNextTo = true;
        break;
    case MNGuest::NotNearTo:
        notNear = true;
        break;
    case MNGuest::NearNotNextTo:
        nearNotNextTo = true;
        break;
    default:
        break;
    }
}

void postProgress(const QPointer<QObject> &receiver, int seatings, int bestScore)
{
    if (receiver)
        QCoreApplication::postEvent(receiver.data(), new MNGAEvent(seatings, bestScore));
}

} // namespace

bool MNDocument::isBetterThanPlan(const MNSeating &seating) const
{
    const int seated = seating.assignedGuestCount();
    const int planSeated = assignedGuestCount();
    if (seated != planSeated)
        return seated > planSeated;
    return seating.totalScore() > totalScore();
}

void MNDocument::assignSeatsAutomatically(
        QObject *receiver, int stopCriterion, int maxSeconds, int generationLimit,
        const std::function<void(int done, int total)> &seedingProgress)
{
    // The dialog may go while events are processed; it is only ever posted to.
    const QPointer<QObject> progress(receiver);
    MNUserSettings *settings = userSettings();
    const bool animate = !settings || settings->autoAssignAnimation();

    // A request left over from an earlier run must not stop this one.
    m_abortRequested = false;
    bool cancelled = false;
    bool outOfMemory = false;
    std::unique_ptr<MNGeneticSolver> solver;
    // The live display shows what a person can follow, not every improvement:
    // a repaint of a large plan can take longer than many generations.
    MNLiveDisplayPacer pacer;
    QElapsedTimer clock;
    clock.start();

    // The candidates are compared with the plan's present score.
    rescore();

    try {
        solver = std::make_unique<MNGeneticSolver>(this, stopCriterion, maxSeconds, generationLimit,
                                                   PopulationSize, MutationShare, CrossoverShare,
                                                   GrowthFactor);
        int target = solver->initialPopulationSize();

        // The first population is the long wait before any improvement shows.
        struct SeedingEnd
        {
            const std::function<void(int, int)> &report;
            int total;
            ~SeedingEnd()
            {
                if (report)
                    report(total, total);
            }
        };
        {
            const SeedingEnd end { seedingProgress, target };
            while (solver->populationCount() < target) {
                solver->addSeededSolution();
                if (seedingProgress)
                    seedingProgress(solver->populationCount(), target);
                letSearchEventsRun();
                if (m_abortRequested) {
                    cancelled = true;
                    break;
                }
                solver->sortPopulation();
                postProgress(progress, solver->populationCount(), solver->bestScore());
            }
        }

        for (int generation = 0; !cancelled; ++generation) {
            if (solver->isFinished())
                break;
            letSearchEventsRun();
            if (m_abortRequested) {
                cancelled = true;
                break;
            }
            target += solver->nextGeneration(generation <= LastSeededGeneration);
            letSearchEventsRun();
            solver->rankAndCull();
            postProgress(progress, target, solver->bestScore());
            const qint64 now = clock.nsecsElapsed();
            if (animate && pacer.isDue(now, searchEventNanoseconds())) {
                MNSeating *best = solver->bestSolution();
                if (best && isBetterThanPlan(*best)) {
                    // Shown with the search's own score of it, which is the
                    // plan's score of that seating.
                    applySeatingSolution(best, true);
                    emit eventAutoAssignUpdate();
                    pacer.shown(now, clock.nsecsElapsed(), searchEventNanoseconds());
                }
            }
        }
    } catch (const MNMemoryException &) {
        outOfMemory = true;
    } catch (const std::bad_alloc &) {
        outOfMemory = true;
    }

    // Every ending keeps the best seating found when it beats the plan's: a
    // cancel in the first population, or a failure, leaves nothing applied yet.
    if (solver) {
        try {
            solver->sortPopulation();
            MNSeating *best = solver->bestSolution();
            if (best && isBetterThanPlan(*best))
                applySeatingSolution(best, false);
        } catch (const std::bad_alloc &) {
            outOfMemory = true;
        } catch (const MNMemoryException &) {
            outOfMemory = true;
        }
    }
    solver.reset();
    // A solver that failed while being built leaves its lookups behind.
    clearAssignmentLookups();
    clearProximityCaches();
    clearTableCache();

    m_abortRequested = false;
    m_assignmentChanges.clear();
    emit eventRefresh();
    emit eventModified();

    if (outOfMemory)
        emit error(tr("Insufficient memory available to complete calculation."));
    else if (cancelled)
        emit error(tr("Automatic seat assignment cancelled by user."));
}

void MNDocument::buildSolverProximityMatrices()
{
    clearAssignmentLookups();
    const int n = int(m_guests.size());
    const size_t cells = size_t(n) * size_t(n);

    m_solverGuestIndex.reserve(n);
    for (int i = 0; i < n; ++i)
        m_solverGuestIndex.insert(m_guests.at(i), i);

    m_solverProximityMatrix.assign(cells, quint8(MNGuest::Neutral));
    for (auto it = proximityTable().cbegin(); it != proximityTable().cend(); ++it) {
        const int a = m_solverGuestIndex.value(it.key().first, -1);
        const int b = m_solverGuestIndex.value(it.key().second, -1);
        // A pair naming a guest of no list would land on guest 0's row.
        if (a < 0 || b < 0)
            continue;
        const quint8 level = quint8(it.value());
        m_solverProximityMatrix[size_t(a) + size_t(n) * size_t(b)] = level;
        m_solverProximityMatrix[size_t(b) + size_t(n) * size_t(a)] = level;
    }

    m_solverCustomFieldMatrices.resize(size_t(m_customFields.size()));
    for (int f = 0; f < m_customFields.size(); ++f) {
        const MNCustomGuestField &field = m_customFields.at(f);
        std::vector<quint8> &matrix = m_solverCustomFieldMatrices[size_t(f)];
        if (!field.hasAffinities())
            continue;
        // A guest pair's level is that of their two values: the guests are
        // numbered by value and each row copied from a small table of values.
        std::vector<int> numbers(static_cast<size_t>(n));
        QList<int> values;
        QHash<int, int> numberOfValue;
        for (int i = 0; i < n; ++i) {
            const int value = affinityValueIndex(field, m_guests.at(i));
            auto it = numberOfValue.constFind(value);
            if (it == numberOfValue.constEnd()) {
                it = numberOfValue.insert(value, int(values.size()));
                values.append(value);
            }
            numbers[size_t(i)] = *it;
        }
        const size_t valueCount = size_t(values.size());
        std::vector<quint8> levels(valueCount * valueCount);
        for (size_t a = 0; a < valueCount; ++a) {
            for (size_t b = 0; b < valueCount; ++b)
                levels[a * valueCount + b] =
                        quint8(field.affinity(values.at(qsizetype(a)), values.at(qsizetype(b))));
        }
        matrix.resize(cells);
        for (int row = 0; row < n; ++row) {
            quint8 *cell = matrix.data() + size_t(n) * size_t(row);
            const quint8 *levelRow = levels.data() + size_t(numbers[size_t(row)]) * valueCount;
            for (int column = 0; column < n; ++column)
                cell[column] = levelRow[numbers[size_t(column)]];
            cell[row] = quint8(MNGuest::Neutral);
        }
    }
}

int MNDocument::solverProximity(const MNGuest *guest1, const MNGuest *guest2) const
{
    const size_t n = size_t(m_guests.size());
    if (m_solverProximityMatrix.size() != n * n)
        return MNGuest::Neutral;
    const int a = m_solverGuestIndex.value(guest1, -1);
    const int b = m_solverGuestIndex.value(guest2, -1);
    if (a < 0 || b < 0)
        return MNGuest::Neutral;
    return m_solverProximityMatrix[size_t(a) + n * size_t(b)];
}

int MNDocument::solverCustomFieldProximity(int fieldIndex, const MNGuest *guest1,
                                           const MNGuest *guest2) const
{
    if (fieldIndex < 0 || size_t(fieldIndex) >= m_solverCustomFieldMatrices.size())
        return MNGuest::Neutral;
    const std::vector<quint8> &matrix = m_solverCustomFieldMatrices[size_t(fieldIndex)];
    const size_t n = size_t(m_guests.size());
    if (matrix.size() != n * n)
        return MNGuest::Neutral;
    const int a = m_solverGuestIndex.value(guest1, -1);
    const int b = m_solverGuestIndex.value(guest2, -1);
    if (a < 0 || b < 0)
        return MNGuest::Neutral;
    return matrix[size_t(a) + n * size_t(b)];
}

void MNDocument::proximityKindsInUse(bool includeCustomFields, bool &nextTo, bool &near,
                                     bool &notNextTo, bool &notNear, bool &nearNotNextTo) const
{
    nextTo = near = notNextTo = notNear = nearNotNextTo = false;
    for (auto it = proximityTable().cbegin(); it != proximityTable().cend(); ++it)
        setLevelFlag(it.value(), nextTo, near, notNextTo, notNear, nearNotNextTo);

    if (!includeCustomFields || !hasCustomFieldProximities())
        return;
    // Every pair of distinct guests meets through the pair of their values,
    // so the values in use (twice, for a value with itself) decide.
    for (const MNCustomGuestField &field : m_customFields) {
        if (!field.supportsAffinities())
            continue;
        QHash<int, int> guestsPerValue;
        for (const MNGuest *guest : m_guests)
            ++guestsPerValue[affinityValueIndex(field, guest)];
        for (auto a = guestsPerValue.cbegin(); a != guestsPerValue.cend(); ++a) {
            for (auto b = a; b != guestsPerValue.cend(); ++b) {
                if (a == b && a.value() < 2)
                    continue;
                setLevelFlag(field.affinity(a.key(), b.key()), nextTo, near, notNextTo, notNear,
                             nearNotNextTo);
            }
        }
    }
}
