// The search behind automatic seat assignment: a population of candidate
// seatings, changed by mutation and crossover, ranked by the seating score
// and culled back to its size each generation. Its driver is
// MNDocument::assignSeatsAutomatically, which calls, in this order: the
// constructor; addSeededSolution and sortPopulation until populationCount
// reaches initialPopulationSize; then per generation isFinished,
// nextGeneration and rankAndCull; bestSolution at the end.
#pragma once

#include "mnmemoryexception.h"
#include "mnseating.h"
#include "mnseatingsolution.h"

#include <QElapsedTimer>
#include <QList>

#include <vector>

class MNCustomGuestField;
class MNDocument;

class MNGeneticSolver
{
public:
    // Unseats the guests whose RSVP no longer allows a seat, has the
    // document build the lookups the candidates read and starts the clock.
    // Throws MNMemoryException when memory runs out.
    MNGeneticSolver(MNDocument *document, int stopCriterion, int maxSeconds, int limit,
                    int populationSize, float mutationShare, float crossoverShare,
                    float growthFactor);
    // Deletes the candidates and has the document drop the search's lookups.
    virtual ~MNGeneticSolver();
    MNGeneticSolver(const MNGeneticSolver &) = delete;
    MNGeneticSolver &operator=(const MNGeneticSolver &) = delete;

    int initialPopulationSize() const;
    int populationCount() const { return int(m_population.size()); }
    // The first member is the plan's own seating, later ones are seeded from
    // the locked guests. Throws MNMemoryException.
    void addSeededSolution();
    // Best first.
    void sortPopulation();
    // Makes one generation's children (first one freshly seeded member when
    // seed); returns the number of mutation and crossover children. Throws
    // MNMemoryException; the population then stays as it was.
    int nextGeneration(bool seed);
    // Sorts, counts an unimproved generation and culls to the population
    // size, always keeping the best half.
    void rankAndCull();
    bool isFinished() const;
    // The stop test after that many milliseconds.
    bool isFinishedAfter(qint64 elapsedMs) const;
    // The best member when it beats the plan's seating at the start, else
    // that start seating. Owned by the solver.
    MNSeating *bestSolution() const;
    int bestScore() const;

    // Seeds the unlocked seats of a candidate that holds the locked guests.
    void seedSolution(MNSeatingSolution *solution);
    // Seeds one table; the counters are the seeding's running totals.
    void fillTable(MNSeatingSolution *solution, MNTable *table,
                   MNSeatingSolution::Candidates &candidates, bool hasVipTable, bool alternate,
                   int toPlace, int unlocked, int &placed, int &considered);

    // The generation limit of stop criterion 5 for movable guests plus seats.
    static int limitForPlanSize(int guestsAndSeats);

    int stopCriterion() const { return m_stopCriterion; }
    int limit() const { return m_limit; }
    int generation() const { return m_generation; }
    int unimproved() const { return m_unimproved; }
    int populationSize() const { return m_populationSize; }
    const QList<MNSeatingSolution *> &population() const { return m_population; }
    MNSeatingSolution *startSolution() const { return m_startSolution; }
    // The mutation operators (0-14) this plan allows, in ascending order.
    const QList<int> &operators() const { return m_operators; }
    bool crossWholeTable() const { return m_crossWholeTable; }
    bool crossSeatRun() const { return m_crossSeatRun; }
    // Two guests by position in the plan's guest list, the earlier first.
    struct GuestPairIndex
    {
        int first;
        int second;
    };
    // The guest pairs of a proximity level (0, 1, 3, 4 or 5), in the order of
    // their positions.
    const std::vector<GuestPairIndex> &pairList(int level) const;

    // The operators: each changes the child only through assignGuest, never
    // moves a locked guest and returns whether the child changed.
    bool runOperator(int number, MNSeatingSolution *child);
    bool swapWithRandomGuest(MNSeatingSolution *child);
    bool swapSeatRunsBetweenTables(MNSeatingSolution *child);
    bool exchangeGroupMates(MNSeatingSolution *child);
    bool moveGuestToEmptySeat(MNSeatingSolution *child);
    bool movePairTogether(MNSeatingSolution *child, int level, bool adjacent);
    bool separatePair(MNSeatingSolution *child, int level);
    bool moveVipToVipTable(MNSeatingSolution *child);
    bool swapGuestsAtTable(MNSeatingSolution *child);
    bool swapRunsWithinTable(MNSeatingSolution *child);
    bool exchangeTableGuests(MNSeatingSolution *child);
    bool swapRunsAtWorstSeats(MNSeatingSolution *child);
    bool gatherAroundWorstSeat(MNSeatingSolution *child);
    // Copies a table, or a run of seats, of parent A into the child, a copy
    // of parent B.
    bool crossover(MNSeatingSolution *parentA, MNSeatingSolution *child);

private:
    void buildPairLists();
    std::vector<quint8> keyRow(int key) const;
    // The pair's place in the list of the level, -1 when it is not there.
    int pairIndex(int level, int a, int b) const;
    bool isPairOfLevel(int level, int a, int b) const;
    void buildOperatorList();
    // A copy of the candidate; throws MNMemoryException.
    MNSeatingSolution *copyOf(const MNSeatingSolution *solution) const;
    MNSeatingSolution *newSeededSolution();
    void deletePopulation();

    MNDocument *m_document = nullptr;
    int m_populationSize = 20;
    int m_maxSeconds = 600;
    int m_limit = 100;
    float m_growthFactor = 1.5f;
    float m_crossoverShare = 1.0f;
    float m_mutationShare = 0.5f;
    MNSeatingSolution *m_startSolution = nullptr;
    QList<MNSeatingSolution *> m_population;
    int m_generation = 0;
    int m_unimproved = 0;
    QElapsedTimer m_timer;
    QList<int> m_operators;
    bool m_crossWholeTable = false;
    bool m_crossSeatRun = false;
    int m_stopCriterion = 5;
    std::vector<GuestPairIndex> m_pairLists[6];
    // Per list, where each guest's pairs with later guests begin.
    std::vector<int> m_pairRowStart[6];
    // The plan's guests, by the positions the pair lists use.
    QList<MNGuest *> m_guests;
    // What the lists are made from: the stored pairs by their earlier guest
    // (the later guest and the levels as bits), and each guest's combination
    // of values of the fields with value proximities, with the levels between
    // combinations.
    std::vector<int> m_storedPairStart;
    std::vector<std::pair<int, quint8>> m_storedPairs;
    QList<const MNCustomGuestField *> m_pairFields;
    std::vector<int> m_pairKeyOf;
    std::vector<std::vector<int>> m_pairKeyValues;
    std::vector<std::vector<quint8>> m_pairKeyRows;
    // How many pairs of guests the tables can seat together.
    qint64 m_pairsAtTables = 0;
};
