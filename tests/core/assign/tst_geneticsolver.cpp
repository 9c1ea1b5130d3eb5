// The genetic seat search: its stop rules, the arithmetic of its population,
// the operators' incremental scores against full rescoring, the guests it
// must never move or seat, what each operator may make of a seating, and
// that it finds a seating known to be best.
#include "mnassigntestplan.h"
#include "mngeneticsolver.h"
#include "mngroup.h"
#include "mnguestproperty.h"
#include "mnplanbuilder.h"
#include "mnseatingsolution.h"
#include "mnsystem.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QtTest>

#include <algorithm>
#include <tuple>

namespace {

// A plan drawn from the seed: round and rectangular tables, some near each
// other, guests in groups with wishes, a custom field with value
// proximities, some guests seated, some of those locked, and some guests
// whose RSVP bars a seat (some of them seated, as an older plan may have them).
void buildRandomSolverPlan(MNDocument &doc, quint32 seed, int guestCount)
{
    // Seeding comes first because every later draw in this function follows from it, so a seed
    // names one repeatable plan. Adding, dropping or reordering a randomIndex call shifts the
    // draws after it and turns the seed's plan into another one.
    seedRandom(seed);
    doc.beginSignalBlock();
    MNCustomGuestField field(
            MNGuestProperty::Selection, QStringLiteral("Side"),
            { QStringLiteral("North"), QStringLiteral("South"), QStringLiteral("East") },
            QVariant(), QString(), 1.0, 0);
    // These affinities give pairs a proximity through their field values alone, without a stored
    // wish: two North guests are near, South and East are not near, two East guests are next to
    // each other. The tests on pair lists and linked guests need such pairs besides the stored
    // ones.
    field.setAffinity(0, 0, MNGuest::NearTo);
    field.setAffinity(1, 2, MNGuest::NotNearTo);
    field.setAffinity(2, 2, MNGuest::NextTo);
    doc.setCustomFields({ field }, {}, false);

    // randomIndex(n) gives 0 to n - 1, so a plan has 3 to 6 tables.
    const int tableCount = 3 + randomIndex(4);
    for (int t = 0; t < tableCount; ++t) {
        // Odd tables are shifted down by 300, so the first three stand at (300, 500), (800, 800)
        // and (1300, 500).
        const QPointF position(300 + 500 * t, 500 + 300 * (t % 2));
        // The second draw happens for the first table alone, because && stops early for the
        // others; at most one table of the plan is a VIP table.
        const bool vip = t == 0 && randomIndex(2) == 0;
        if (t % 2 == 0) {
            addRoundTable(doc, 4 + randomIndex(7), position, vip);
        } else {
            doc.addTable(newObjectId(), MNTable::Rectangular, QStringLiteral("R%1").arg(t),
                         2 + randomIndex(3), 1, 0, 0, {}, position, 1.0, QString(), vip, true, 0.0,
                         0.0, 0, false, QStringList(), 1, true, false, true, MNGradient(), 0, 0);
        }
    }

    MNGroup *group = nullptr;
    QList<MNGuest *> guests;
    // Every third guest opens a new group, and the pointer carries over to the two after him:
    // guests 0, 1 and 2 share G0, guests 3, 4 and 5 share G3.
    for (int i = 0; i < guestCount; ++i) {
        if (i % 3 == 0)
            group = doc.addGroup(newObjectId(), MNGroupContact(), QStringLiteral("G%1").arg(i),
                                 QString());
        // One draw decides between the three answers, so they exclude each other: 0 is declined, 1
        // is cancelled, and 2 to 9 are accepted, which leaves about one guest in five without a
        // right to a seat.
        const int draw = randomIndex(10);
        const int rsvp = draw == 0 ? MNGuest::RsvpDeclined
                                   : (draw == 1 ? MNGuest::RsvpCancelled : MNGuest::RsvpAccepted);
        guests.append(
                doc.addGuest(newObjectId(), false, QStringLiteral("Guest %1").arg(i), QString(),
                             QStringLiteral("Guest%1").arg(i), QStringLiteral("X"), QString(),
                             QString(), 1 + randomIndex(2), 0, false, QString(), MNPixmap(),
                             randomIndex(8) == 0, rsvp, QString(), MNGuestContact(),
                             customValuesById(doc, { QVariant(randomIndex(3)) }), group, false));
    }
    // Level 2 is left out because it stands for a pair without a wish;
    // linkedGuestsAreThoseOfThePairs uses it as the default for a pair that is not stored.
    const QList<int> levels = { 0, 1, 3, 4, 5 };
    for (int i = 0; i < guestCount; ++i) {
        const int other = randomIndex(guestCount);
        if (other != i)
            doc.setProximity(guests.at(i), guests.at(other),
                             levels.at(randomIndex(int(levels.size()))), false, false);
    }

    // The seats are collected first and filled in one call. About seven seats in ten get a guest,
    // and an empty one uses up nobody, so the seated guests are the head of the guest list, barred
    // ones included.
    QList<GuestTableSeat> requests;
    int next = 0;
    for (MNTable *table : doc.tables()) {
        for (int seat = 0; seat < table->seatCount() && next < guestCount; ++seat) {
            if (randomIndex(10) < 7)
                requests.append(GuestTableSeat { guests.at(next++), table, seat });
        }
    }
    doc.seatGuests(requests, false, false);
    // A barred guest is never locked: seatingFault asks that a locked guest keeps his seat and
    // that a barred one has none, and nobody could meet both. The draw stands before the RSVP
    // check, so it is made for every request.
    for (const GuestTableSeat &request : std::as_const(requests)) {
        if (randomIndex(8) == 0 && isAssignableByRsvp(request.guest))
            doc.setGuestLocked(request.guest, true, false);
    }
    doc.endSignalBlock();
    // The rescore follows the bulk changes and the end of the signal block, so the document's
    // scores belong to the finished seating before a solver or a test reads them.
    doc.rescore();
}

// A record of where a locked guest sat. The pointers belong to the document, so a record is of use
// just as long as the document and its tables and guests live.
struct LockedSeat
{
    MNGuest *guest;
    MNTable *table;
    int seat;
};

// Reads the document's own seats, so the tests call it before they build a solver and compare with
// it afterwards. A locked guest without a seat does not appear in the result.
QList<LockedSeat> lockedSeats(const MNDocument &doc)
{
    QList<LockedSeat> result;
    for (MNTable *table : doc.tables()) {
        for (int seat = 0; seat < table->seatCount(); ++seat) {
            if (MNGuest *guest = table->guest(seat); guest && guest->isLocked())
                result.append({ guest, table, seat });
        }
    }
    return result;
}

// Locked guests sit where they sat, barred guests have no seat, nobody sits
// twice; the message names the first fault.
QString seatingFault(const MNSeating &seating, const MNDocument &doc,
                     const QList<LockedSeat> &locked)
{
    for (const LockedSeat &entry : locked) {
        MNGuest *occupant = nullptr;
        // An empty seat counts as a moved guest too, since guestAtSeat then returns false.
        if (!seating.guestAtSeat(entry.table, entry.seat, &occupant) || occupant != entry.guest)
            return QStringLiteral("locked guest %1 moved").arg(entry.guest->displayName());
    }
    QSet<MNGuest *> seen;
    for (MNTable *table : doc.tables()) {
        for (int seat = 0; seat < table->seatCount(); ++seat) {
            MNGuest *guest = nullptr;
            if (!seating.guestAtSeat(table, seat, &guest))
                continue;
            if (!isAssignableByRsvp(guest))
                return QStringLiteral("barred guest %1 seated").arg(guest->displayName());
            if (seen.contains(guest))
                return QStringLiteral("guest %1 sits twice").arg(guest->displayName());
            seen.insert(guest);
            MNTable *foundTable = nullptr;
            int foundSeat = -1;
            // The seating answers in two directions, from seat to guest and from guest to seat. An
            // operator that updates one and forgets the other is caught here, even though each
            // seat looks right by itself.
            if (!seating.findGuest(guest, &foundTable, &foundSeat) || foundTable != table
                || foundSeat != seat)
                return QStringLiteral("guest %1 misplaced").arg(guest->displayName());
        }
    }
    return QString();
}

// The child's scores, kept up by rescoring only its changed tables, against
// a full rescore of a copy and against the score as the seating interface
// computes it for any seating; the counts kept as seats change against
// counting anew.
QString scoreFault(const MNSeatingSolution &child, const MNDocument &doc)
{
    // The full rescore runs on a copy, so the child keeps the scores it reached by partial
    // rescoring and both can be compared.
    MNSeatingSolution full(child);
    full.rescore();
    if (full.totalScore() != child.totalScore())
        return QStringLiteral("total %1, full rescore %2")
                .arg(child.totalScore())
                .arg(full.totalScore());
    for (MNTable *table : doc.tables()) {
        if (full.tableScore(table) != child.tableScore(table))
            return QStringLiteral("table %1 scores %2, full rescore %3")
                    .arg(table->name())
                    .arg(child.tableScore(table))
                    .arg(full.tableScore(table));
        for (int seat = 0; seat < table->seatCount(); ++seat) {
            // Each component is compared by itself, because two errors that cancel out would leave
            // the table score and the total unchanged.
            for (int c = 0; c < MNSeating::ComponentCount; ++c) {
                if (full.seatScoreComponent(table, seat, c)
                    != child.seatScoreComponent(table, seat, c))
                    return QStringLiteral("table %1 seat %2 component %3 differs")
                            .arg(table->name())
                            .arg(seat)
                            .arg(c);
            }
        }
    }

    // The second check does not rely on rescore at all: it builds every seat's vector with
    // guestScoreVector and adds up its own total, so an error shared by rescore and rescoreChanges
    // still shows.
    const bool vipTable = child.hasVipTable();
    int total = 0;
    for (MNTable *table : doc.tables()) {
        // The seat count is tested first so that a table without seats is not asked about facing
        // seats. The flag and the nearby tables hold for the whole table and are worked out once
        // for its seats.
        const bool narrow = table->seatCount() > 0 && table->hasFacingSeats(-1, child.chairSize());
        const QList<MNTable *> nearby = child.nearbyTables(table);
        int locked = 0;
        for (int seat = 0; seat < table->seatCount(); ++seat) {
            MNGuest *guest = nullptr;
            child.guestAtSeat(table, seat, &guest);
            locked += child.isSeatLocked(table, seat) ? 1 : 0;
            // An empty seat is compared with a value-initialised vector, so the child must have
            // reset every component of a seat that a guest has left.
            const MNSeatScoreVector general = guest
                    ? child.guestScoreVector(table, seat, guest, vipTable, narrow, nearby, false,
                                             false)
                    : MNSeatScoreVector {};
            for (int c = 0; c < MNSeating::ComponentCount; ++c) {
                if (general[c] != child.seatScoreComponent(table, seat, c))
                    return QStringLiteral("table %1 seat %2 component %3 is %4, in general %5")
                            .arg(table->name())
                            .arg(seat)
                            .arg(c)
                            .arg(child.seatScoreComponent(table, seat, c))
                            .arg(general[c]);
            }
            // Of the components, just the final seat score goes into the total; the others have
            // been compared above and would be counted twice.
            total += general[MNSeating::SeatScoreComponent];
        }
        // The child keeps these counts as seats change, so an assignment that misses an update
        // shows here: the first and third are checked against the interface's own counting, the
        // locked one against the tally of this loop.
        if (child.seatedAt(table) != child.occupiedSeatCount(table)
            || child.lockedAt(table) != locked
            || child.movableAt(table) != child.movableGuestCountAtTable(table, false))
            return QStringLiteral("table %1 counts differ").arg(table->name());
    }
    for (MNGuest *guest : doc.guests()) {
        // An unseated guest who could have a seat costs 100 points, a VIP 300. With two ordinary
        // guests and one VIP waiting, the total drops by 500. Locked and barred guests without a
        // seat cost nothing.
        if (!guest->isLocked() && isAssignableByRsvp(guest) && !child.findGuest(guest))
            total += guest->isVip() ? -300 : -100;
    }
    if (total != child.totalScore())
        return QStringLiteral("total %1, in general %2").arg(child.totalScore()).arg(total);
    if (child.seatedGuestCount() != child.assignedGuestCount()
        || child.unlockedSeatedGuestCount() != child.unlockedAssignedGuestCount())
        return QStringLiteral("seated guests miscounted");
    return QString();
}

// The settings the score reads, from a row of a test's data.
void applyScoreSettings(MNUserSettings *settings, int couples, int opposite, bool distancing,
                        bool gender)
{
    settings->setSolverCouplePlacement(couples);
    settings->setSolverScoreOpposite(opposite);
    settings->setSolverSocialDistancing(distancing);
    settings->setSolverAlternateGender(gender);
    // This comes after the gender setting is stored: the call takes no argument, so the new choice
    // can reach it through the stored settings alone.
    MNSeating::updateGenderAlternationValue();
}

void addScoreSettingsColumns()
{
    // Values are streamed into a row in the order of its columns. The tests add their own columns
    // first and then call this, so a row gives its seed (and guest count) and then these four in
    // this order.
    QTest::addColumn<int>("couples");
    QTest::addColumn<int>("opposite");
    QTest::addColumn<bool>("distancing");
    QTest::addColumn<bool>("gender");
}

void fillPopulation(MNGeneticSolver &solver)
{
    // Each pass adds one member, so the loop ends exactly at the initial size. The first member
    // added to an empty population carries the plan's own seating, which firstMemberIsThePlan
    // checks; the sort keeps the list in rank order after each addition.
    while (solver.populationCount() < solver.initialPopulationSize()) {
        solver.addSeededSolution();
        solver.sortPopulation();
    }
}

// A seating as its tables' seats, one letter a guest and "-" an empty seat,
// the tables in plan order.
using OpSeating = QStringList;

OpSeating opSeatingOf(const MNSeatingSolution &solution, const QList<MNTable *> &tables)
{
    OpSeating rows;
    for (MNTable *table : tables) {
        QString row;
        // The position in the string is the seat number, which holds because the guests of these
        // tests have first names of one letter.
        for (int seat = 0; seat < table->seatCount(); ++seat) {
            MNGuest *guest = nullptr;
            row += solution.guestAtSeat(table, seat, &guest) ? guest->firstName()
                                                              : QStringLiteral("-");
        }
        rows << row;
    }
    return rows;
}

// What assignGuest does: the guest takes the seat and its occupant takes
// the guest's old one (or is unseated when the guest had none).
void opAssign(OpSeating &rows, QChar guest, int table, int seat)
{
    // The occupant is read before anything is written. With the rows AB- and C--, moving C to seat
    // 1 of the first table gives AC- and B--. A guest without a seat is found in no row, so the
    // occupant just disappears from the seating. The guest must not be "-", or the first empty
    // seat would be taken for his.
    const QChar occupant = rows[table][seat];
    for (QString &row : rows) {
        const qsizetype at = row.indexOf(guest);
        if (at >= 0) {
            row[at] = occupant;
            break;
        }
    }
    // This is written last so that a guest who already sits on the target keeps it: the loop has
    // then replaced him with himself.
    rows[table][seat] = guest;
}

QString opText(const OpSeating &rows)
{
    // One string for the whole seating, such as AB-|C--, serves as the key in the sets of outcomes
    // and as readable text in a failure message.
    return rows.join(QLatin1Char('|'));
}

// The seats worstSeat may give: it draws among the seats that tie.
QList<int> opWorstSeats(const MNSeatingSolution &solution, MNTable *table, bool includeLocked)
{
    QList<int> seats;
    // Repeated drawing stands in for a list of the ties, which worstSeat does not give. If six
    // seats tie and are drawn evenly, a given one stays unseen with a chance of (5/6)^200, which
    // is practically nil.
    for (int i = 0; i < 200; ++i) {
        const int seat = solution.worstSeat(table, includeLocked);
        if (!seats.contains(seat))
            seats << seat;
    }
    std::sort(seats.begin(), seats.end());
    return seats;
}

// The walk of the gathering round seat c of table t, every choice among the
// linked guests followed: next-to pairs first, near pairs when those link
// nobody, the walk ending when neither does; locked guests stay and join.
void opGatherWalk(OpSeating rows, int t, int c, int pattern, int i, QString gathered,
                  const QList<QPair<QString, int>> &pairs, const QString &locked,
                  QSet<QString> &outcomes)
{
    const int n = int(rows.at(t).size());
    // The centre was step 0, so at step n every seat of the table has been visited and the seating
    // is complete.
    if (i >= n) {
        outcomes.insert(opText(rows));
        return;
    }
    // Offsets from the centre for i = 1, 2, 3, 4: pattern 0 gives -1, 1, -2, 2, pattern 1 gives 1,
    // -1, 2, -2, pattern 2 runs upwards as 1, 2, 3, 4 and pattern 3 downwards as -1, -2, -3, -4.
    const int offset = pattern == 0 ? (i % 2 == 1 ? -(i + 1) / 2 : i / 2)
            : pattern == 1          ? (i % 2 == 1 ? (i + 1) / 2 : -i / 2)
            : pattern == 2          ? i
                                    : -i;
    // In C++ the remainder of a negative number is negative or zero, so n is added before the
    // second %. For c = 0, offset -1 and n = 6 this gives -1, then 5, the last seat of the table.
    const int seat = ((c + offset) % n + n) % n;
    const QChar occupant = rows.at(t).at(seat);
    // The locked guest's seat is passed over without a change, but from here on his partners count
    // as linked, so the walk may go on through a wish of his.
    if (occupant != QLatin1Char('-') && locked.contains(occupant)) {
        if (!gathered.contains(occupant))
            gathered += occupant;
        opGatherWalk(rows, t, c, pattern, i + 1, gathered, pairs, locked, outcomes);
        return;
    }
    QString linked;
    for (const int level : { 0, 1 }) {
        for (const auto &pair : pairs) {
            if (pair.second != level)
                continue;
            const QChar a = pair.first.at(0);
            const QChar b = pair.first.at(1);
            // Equal answers mean that both guests or neither are gathered. A pair is of use just
            // when exactly one of them is in, because the other is then the one to bring.
            if (gathered.contains(a) == gathered.contains(b))
                continue;
            const QChar other = gathered.contains(a) ? b : a;
            if (!locked.contains(other) && !linked.contains(other))
                linked += other;
        }
        // Leaving the loop here is what puts near pairs second: level 1 is looked at when level 0
        // has linked nobody.
        if (!linked.isEmpty())
            break;
    }
    // The walk may stop early; the seats filled so far are kept and form an outcome of their own.
    // When nobody is linked at the first step, that outcome is the unchanged seating.
    if (linked.isEmpty()) {
        outcomes.insert(opText(rows));
        return;
    }
    // Every linked guest opens a branch with its own copy of the rows and of the gathered guests,
    // so one choice does not leak into the next. The set drops seatings reached by more than one
    // branch.
    for (const QChar chosen : std::as_const(linked)) {
        OpSeating next = rows;
        opAssign(next, chosen, t, seat);
        opGatherWalk(next, t, c, pattern, i + 1, gathered + chosen, pairs, locked, outcomes);
    }
}

} // namespace

// Qt Test calls init before and cleanup after every test function and every data row, so each run
// has fresh settings and an empty document. The tests build the plan in m_doc first and the solver
// after it, because the solver reads its operators, limits and start seating from the plan.
class TestGeneticSolver : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void limitForPlanSize_data();
    void limitForPlanSize();
    void criterionFiveTakesThePlanSize();
    void criterionFourCountsGenerations();
    void timeLimit_data();
    void timeLimit();
    void populationArithmetic();
    void firstMemberIsThePlan();
    void withoutCrossoverOnlyMutations();
    void parentWithoutMovableGuestMakesNoChild();
    void incrementalScoresMatchFullRescore_data();
    void incrementalScoresMatchFullRescore();
    void seedingValuesMatchTheGeneralScore_data();
    void seedingValuesMatchTheGeneralScore();
    void pairListsFollowTheGuestList_data();
    void pairListsFollowTheGuestList();
    void linkedGuestsAreThoseOfThePairs_data();
    void linkedGuestsAreThoseOfThePairs();
    void lockedAndBarredGuestsStay_data();
    void lockedAndBarredGuestsStay();
    void findsTheBestSeating();
    void operatorEffects_data();
    void operatorEffects();

private:
    MNTestSettings *m_settings = nullptr;
    MNDocument *m_doc = nullptr;
};

void TestGeneticSolver::init()
{
    // The settings come first and go last, so they exist throughout the life of the document.
    m_settings = new MNTestSettings;
    m_doc = new MNDocument;
}

void TestGeneticSolver::cleanup()
{
    // The objects are freed here rather than at the end of a test, because a failing QCOMPARE or
    // QVERIFY returns from the test function at once. The solvers are locals and are gone by then.
    delete m_doc;
    m_doc = nullptr;
    delete m_settings;
    m_settings = nullptr;
}

void TestGeneticSolver::limitForPlanSize_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("limit");
    // The rows 100 and 101, and 4000 and 4001, stand on both sides of a step: the boundary size
    // still has the higher limit, and one more lowers it.
    QTest::newRow("100") << 100 << 250;
    QTest::newRow("101") << 101 << 200;
    QTest::newRow("200") << 200 << 200;
    QTest::newRow("500") << 500 << 150;
    QTest::newRow("2000") << 2000 << 100;
    QTest::newRow("4000") << 4000 << 75;
    QTest::newRow("4001") << 4001 << 50;
}

void TestGeneticSolver::limitForPlanSize()
{
    QFETCH(int, size);
    QFETCH(int, limit);
    QCOMPARE(MNGeneticSolver::limitForPlanSize(size), limit);
}

void TestGeneticSolver::criterionFiveTakesThePlanSize()
{
    // 60 movable guests and 40 seats make 100; one guest more makes 101.
    for (int t = 0; t < 4; ++t)
        addRoundTable(*m_doc, 10, QPointF(500 * t, 0));
    // These guests have no seats and are counted all the same: what matters is that they may be
    // moved, not that they sit.
    for (int i = 0; i < 60; ++i)
        addNamedGuest(*m_doc, QStringLiteral("G%1").arg(i));
    // Locked and barred guests do not count.
    addNamedGuest(*m_doc, QStringLiteral("L"), false, MNGuest::RsvpAccepted, true);
    addNamedGuest(*m_doc, QStringLiteral("D"), false, MNGuest::RsvpDeclined);
    {
        // After the plan come the stop criterion, the time limit in seconds and the limit given by
        // the caller. With criterion 5 the given 100 is replaced by a limit taken from the plan's
        // size, here 250.
        const MNGeneticSolver solver(m_doc, 5, 600, 100, 20, 0.5f, 1.0f, 1.5f);
        QCOMPARE(solver.limit(), 250);
    }
    addNamedGuest(*m_doc, QStringLiteral("G60"));
    const MNGeneticSolver solver(m_doc, 5, 600, 100, 20, 0.5f, 1.0f, 1.5f);
    QCOMPARE(solver.limit(), 200);
    // The same plan with criterion 2 keeps the given 100, so the size plays no part outside
    // criterion 5.
    const MNGeneticSolver other(m_doc, 2, 600, 100, 20, 0.5f, 1.0f, 1.5f);
    QCOMPARE(other.limit(), 100);
}

void TestGeneticSolver::criterionFourCountsGenerations()
{
    buildRandomSolverPlan(*m_doc, 11, 30);
    MNGeneticSolver solver(m_doc, 4, 600, 7, 20, 0.5f, 1.0f, 1.5f);
    fillPopulation(solver);
    int generations = 0;
    while (!solver.isFinished()) {
        // The flag asks for a seeded member in addition to the children. The condition holds for
        // the first 51 generations, so with a limit of 7 it holds in every pass of this loop.
        solver.nextGeneration(generations <= 50);
        solver.rankAndCull();
        ++generations;
        // This bound ends the test with a failure should isFinished never turn true; otherwise the
        // loop would run on for ever.
        QVERIFY(generations <= 7);
    }
    QCOMPARE(generations, 7);
    QCOMPARE(solver.generation(), 7);
}

void TestGeneticSolver::timeLimit_data()
{
    QTest::addColumn<int>("criterion");
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<bool>("finished");
    // Whole seconds count, and they must exceed the limit of 600: 600 999 ms are still 600
    // seconds, while 601 000 ms are 601 and end the search.
    QTest::newRow("seconds: 600 999 ms") << 1 << qint64(600999) << false;
    QTest::newRow("seconds: 601 000 ms") << 1 << qint64(601000) << true;
    QTest::newRow("either: 601 000 ms") << 3 << qint64(601000) << true;
    QTest::newRow("either: 600 999 ms") << 3 << qint64(600999) << false;
    QTest::newRow("unimproved ignores time") << 2 << qint64(10000000) << false;
    QTest::newRow("generations ignore time") << 4 << qint64(10000000) << false;
}

void TestGeneticSolver::timeLimit()
{
    QFETCH(int, criterion);
    QFETCH(qint64, elapsed);
    QFETCH(bool, finished);
    buildRandomSolverPlan(*m_doc, 3, 12);
    const MNGeneticSolver solver(m_doc, criterion, 600, 100, 20, 0.5f, 1.0f, 1.5f);
    // The elapsed time is passed in, so nothing has to wait for a clock. No generation has run
    // either, which is why the criteria that ignore time stay unfinished even after 10 000
    // seconds.
    QCOMPARE(solver.isFinishedAfter(elapsed), finished);
}

void TestGeneticSolver::populationArithmetic()
{
    buildRandomSolverPlan(*m_doc, 5, 40);
    MNGeneticSolver solver(m_doc, 5, 600, 100, 20, 0.5f, 1.0f, 1.5f);
    // The plan must allow one of the crossover modes. Without it a generation would have its 10
    // mutation children alone, and the counts below would not hold.
    QVERIFY(solver.crossWholeTable() || solver.crossSeatRun());
    // The size of 20 and the three factors give the numbers of this test: 20 * 1.5 = 30 members at
    // the start, 20 * 0.5 = 10 mutation children and 20 * 1.0 = 20 crossover children.
    QCOMPARE(solver.initialPopulationSize(), 30);
    fillPopulation(solver);
    QCOMPARE(solver.populationCount(), 30);

    // A seeding generation: one seeded member, 10 mutation and 20 crossover children.
    QCOMPARE(solver.nextGeneration(true), 30);
    // 30 members, 30 children and the seeded member make 61. The return value above counts the
    // children and leaves out the seeded one.
    QCOMPARE(solver.populationCount(), 61);
    solver.sortPopulation();
    // The pointers are noted after sorting and before the cull. Comparing them afterwards shows
    // that the ten best survive as the same objects in the same order, not just that their scores
    // do; the test makes no such claim for the other ten.
    const QList<MNSeatingSolution *> bestTen = solver.population().mid(0, 10);
    solver.rankAndCull();
    QCOMPARE(solver.populationCount(), 20);
    QCOMPARE(solver.population().mid(0, 10), bestTen);

    QCOMPARE(solver.nextGeneration(false), 30);
    // Without a seeded member the 20 survivors and 30 children make 50.
    QCOMPARE(solver.populationCount(), 50);
    solver.rankAndCull();
    QCOMPARE(solver.populationCount(), 20);
    QCOMPARE(solver.generation(), 2);
    const QList<MNSeatingSolution *> members = solver.population();
    // The best stands first. Neighbours may tie, so the check is that none is worse than the one
    // after it.
    for (int i = 1; i < members.size(); ++i)
        QVERIFY(!members.at(i - 1)->isWorseThan(*members.at(i)));
}

void TestGeneticSolver::firstMemberIsThePlan()
{
    buildRandomSolverPlan(*m_doc, 8, 30);
    MNGeneticSolver solver(m_doc, 5, 600, 100, 20, 0.5f, 1.0f, 1.5f);
    solver.addSeededSolution();
    const MNSeatingSolution *first = solver.population().constFirst();
    for (MNTable *table : m_doc->tables()) {
        for (int seat = 0; seat < table->seatCount(); ++seat) {
            MNGuest *guest = nullptr;
            // The return value is not needed: guest stays null at an empty seat and must then
            // match the null that the table gives. The table is read after the solver was built,
            // when the plan's barred guests have already lost their seats.
            first->guestAtSeat(table, seat, &guest);
            QCOMPARE(guest, table->guest(seat));
        }
    }
    QCOMPARE(first->totalScore(), solver.startSolution()->totalScore());
}

void TestGeneticSolver::withoutCrossoverOnlyMutations()
{
    // Four movable guests at one table: no crossover mode applies.
    MNTable *table = addRoundTable(*m_doc, 8, QPointF(500, 500));
    seatLayout(*m_doc, table, QStringLiteral("ABCD"));
    MNGeneticSolver solver(m_doc, 5, 600, 100, 20, 0.5f, 1.0f, 1.5f);
    QVERIFY(!solver.crossWholeTable());
    QVERIFY(!solver.crossSeatRun());
    QVERIFY(!solver.operators().contains(9));
    fillPopulation(solver);
    // Ten children are the mutation share alone, 20 * 0.5; the 20 crossover children are not made
    // up for by further mutations.
    QCOMPARE(solver.nextGeneration(true), 10);
    // 30 members, 10 children and one seeded member.
    QCOMPARE(solver.populationCount(), 41);
}

void TestGeneticSolver::parentWithoutMovableGuestMakesNoChild()
{
    // Two locked guests fill the only seats; one movable guest waits.
    MNTable *table = addRoundTable(*m_doc, 2, QPointF(500, 500), true);
    seatLayout(*m_doc, table, QStringLiteral("AB"));
    // With both occupants locked no seat can change hands, so the waiting guest cannot be placed
    // and no operator finds anybody to move.
    m_doc->setGuestLocked(guestNamed(*m_doc, QStringLiteral("A")), true, false);
    m_doc->setGuestLocked(guestNamed(*m_doc, QStringLiteral("B")), true, false);
    addNamedGuest(*m_doc, QStringLiteral("C"), true);
    MNGeneticSolver solver(m_doc, 4, 600, 3, 20, 0.5f, 1.0f, 1.5f);
    QVERIFY(!solver.operators().contains(0));
    QVERIFY(!solver.crossWholeTable() && !solver.crossSeatRun());
    // Seeding still fills the population, since a member needs no movable guest, though each one
    // can hold just the seating of the plan.
    fillPopulation(solver);
    QCOMPARE(solver.nextGeneration(false), 0);
    QCOMPARE(solver.populationCount(), 30);
    solver.rankAndCull();
    // The pointers are compared, not the scores: when nothing better turns up, the best solution
    // is the start solution itself and not an equal copy.
    QCOMPARE(solver.bestSolution(), solver.startSolution());
}

void TestGeneticSolver::incrementalScoresMatchFullRescore_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("guests");
    addScoreSettingsColumns();
    // The guest count grows with the seed, from 19 for seed 1 to 54 for seed 6, so the operators
    // meet plans with spare seats as well as crowded ones.
    for (quint32 seed = 1; seed <= 6; ++seed)
        QTest::addRow("seed %u", seed) << seed << int(12 + 7 * seed) << 0 << 0 << false << true;
    QTest::addRow("seed 7, couples below, opposite weaker, distancing")
            << 7u << 60 << 1 << 1 << true << true;
    QTest::addRow("seed 8, couples above, sides weaker, no gender")
            << 8u << 60 << 2 << 0 << false << false;
    QTest::addRow("seed 9, all neighbours alike, distancing") << 9u << 60 << 0 << 2 << true << true;
}

void TestGeneticSolver::incrementalScoresMatchFullRescore()
{
    QFETCH(quint32, seed);
    QFETCH(int, guests);
    QFETCH(int, couples);
    QFETCH(int, opposite);
    QFETCH(bool, distancing);
    QFETCH(bool, gender);
    // The settings are stored before the plan is built and scored, so the start seating and every
    // child are scored by the same rules.
    applyScoreSettings(m_settings->store(), couples, opposite, distancing, gender);
    buildRandomSolverPlan(*m_doc, seed, guests);
    // Taken before the solver exists, so a locked guest moved by the solver's own preparation
    // would be noticed too.
    const QList<LockedSeat> locked = lockedSeats(*m_doc);
    MNGeneticSolver solver(m_doc, 4, 600, 10, 20, 0.5f, 1.0f, 1.5f);
    fillPopulation(solver);

    bool anyChange = false;
    // Operators 0-14, then the crossover (15) in whichever mode the plan allows.
    for (int op = 0; op <= 15; ++op) {
        for (int rep = 0; rep < 40; ++rep) {
            const QList<MNSeatingSolution *> &population = solver.population();
            MNSeatingSolution *parent = population.at(randomIndex(int(population.size())));
            // Each try works on a copy of a scored member. The population stays as it was, and any
            // unscored change found in the child must come from this one operator.
            MNSeatingSolution child(*parent);
            bool changed = false;
            if (op < 15) {
                changed = solver.runOperator(op, &child);
            } else if (solver.crossWholeTable() || solver.crossSeatRun()) {
                MNSeatingSolution *other = population.at(randomIndex(int(population.size())));
                // The child begins as a copy of its parent and the crossover brings in seats from
                // the other member. Both may be the same member, since they are drawn
                // independently.
                changed = solver.crossover(other, &child);
            }
            if (!changed) {
                // A return of false tells the caller that there is nothing to rescore. An operator
                // that moved somebody and still returned false would leave outdated scores in the
                // child, so the list of changes must be empty.
                QVERIFY2(!child.hasUnscoredChanges(),
                         qPrintable(QStringLiteral("operator %1 changed seats silently").arg(op)));
                continue;
            }
            anyChange = true;
            // This must come before scoreFault, which compares the scores stored in the child;
            // until then they are those of the parent.
            child.rescoreChanges();
            const QString message = QStringLiteral("operator %1: ").arg(op);
            QString fault = scoreFault(child, *m_doc);
            QVERIFY2(fault.isEmpty(), qPrintable(message + fault));
            fault = seatingFault(child, *m_doc, locked);
            QVERIFY2(fault.isEmpty(), qPrintable(message + fault));
        }
    }
    // Without this the test would pass with nothing checked if every operator refused every time.
    QVERIFY(anyChange);
}

void TestGeneticSolver::seedingValuesMatchTheGeneralScore_data()
{
    QTest::addColumn<quint32>("seed");
    addScoreSettingsColumns();
    QTest::newRow("seed 31") << 31u << 0 << 0 << false << true;
    QTest::newRow("seed 32, couples below, distancing") << 32u << 1 << 1 << true << true;
    QTest::newRow("seed 33, couples above, no gender") << 33u << 2 << 2 << false << false;
}

void TestGeneticSolver::seedingValuesMatchTheGeneralScore()
{
    // The seeding scores each unseated guest on an empty seat without the
    // empty-seat penalty, with the unmet-wish penalties only for a table's
    // last seat.
    QFETCH(quint32, seed);
    QFETCH(int, couples);
    QFETCH(int, opposite);
    QFETCH(bool, distancing);
    QFETCH(bool, gender);
    applyScoreSettings(m_settings->store(), couples, opposite, distancing, gender);
    buildRandomSolverPlan(*m_doc, seed, 60);
    MNGeneticSolver solver(m_doc, 4, 600, 10, 20, 0.5f, 1.0f, 1.5f);
    fillPopulation(solver);
    int compared = 0;
    for (const MNSeatingSolution *member : solver.population()) {
        const bool vipTable = member->hasVipTable();
        const QList<MNGuest *> unseated = member->unassignedGuests(true, true, false);
        for (MNTable *table : m_doc->tables()) {
            const bool narrow = table->hasFacingSeats(-1, member->chairSize());
            const QList<MNTable *> nearby = member->nearbyTables(table);
            for (int seat = 0; seat < table->seatCount(); ++seat) {
                if (member->guestAtSeat(table, seat))
                    continue;
                for (MNGuest *guest : unseated) {
                    // Both forms are compared at every empty seat, whichever of them the seeding
                    // would choose there, so the check does not depend on how full the table is.
                    for (const bool penalty : { false, true }) {
                        // The last argument waives the unmet-wish penalties, so it is the opposite
                        // of the penalty flag that seedingValue takes. The raw sum is read here,
                        // not the seat score that goes into a total.
                        const int general = member->guestScoreVector(
                                table, seat, guest, vipTable, narrow, nearby, true,
                                !penalty)[MNSeating::RawSumComponent];
                        QCOMPARE(member->seedingValue(table, seat, guest, vipTable, penalty),
                                 general);
                        ++compared;
                    }
                }
            }
        }
    }
    // If the population had no empty seat or no unseated guest, the loops would compare nothing
    // and the test would pass without meaning.
    QVERIFY(compared > 0);
}

void TestGeneticSolver::pairListsFollowTheGuestList_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::newRow("seed 41") << 41u;
    QTest::newRow("seed 42") << 42u;
}

void TestGeneticSolver::pairListsFollowTheGuestList()
{
    // The pairs of each level, stored or through the custom field, each
    // once, ordered by the positions of their guests in the guest list.
    QFETCH(quint32, seed);
    buildRandomSolverPlan(*m_doc, seed, 40);
    const MNGeneticSolver solver(m_doc, 4, 600, 10, 20, 0.5f, 1.0f, 1.5f);
    // The array is indexed by level; slot 2 stays empty because pairs without a wish are not
    // listed.
    QSet<MNGuestPair> sets[6];
    m_doc->proximityPairsByLevel(false, true, false, {}, sets[0], sets[1], sets[3], sets[4],
                                 sets[5]);
    const QList<MNGuest *> guests = m_doc->guestList();
    for (const int level : { 0, 1, 3, 4, 5 }) {
        QList<QPair<int, int>> expected;
        for (const MNGuestPair &pair : std::as_const(sets[level])) {
            const int a = int(guests.indexOf(pair.first));
            const int b = int(guests.indexOf(pair.second));
            // The lower position goes first, because the order of the two guests within a pair
            // says nothing about the list: positions 7 and 3 become (3, 7).
            expected << qMakePair(qMin(a, b), qMax(a, b));
        }
        // A QSet has no order of its own, so the expected pairs are sorted. The solver's list is
        // left as it comes, which makes its order part of the check.
        std::sort(expected.begin(), expected.end());
        QList<QPair<int, int>> actual;
        for (const MNGeneticSolver::GuestPairIndex &pair : solver.pairList(level))
            actual << qMakePair(pair.first, pair.second);
        QCOMPARE(actual, expected);
        QVERIFY(!expected.isEmpty());
    }
}

void TestGeneticSolver::linkedGuestsAreThoseOfThePairs_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::newRow("seed 51") << 51u;
    QTest::newRow("seed 52") << 52u;
    QTest::newRow("seed 53") << 53u;
}

void TestGeneticSolver::linkedGuestsAreThoseOfThePairs()
{
    // The guests a next-to or near pair links with a gathered guest: both
    // seated, the other guest not gathered and not locked; a stored pair, or
    // with fields a pair of custom-field values. In guest-list order.
    QFETCH(quint32, seed);
    buildRandomSolverPlan(*m_doc, seed, 50);
    MNGeneticSolver solver(m_doc, 4, 600, 10, 20, 0.5f, 1.0f, 1.5f);
    fillPopulation(solver);
    const QList<MNGuest *> guests = m_doc->guestList();
    const MNProximityTable stored = m_doc->proximities();
    for (const MNSeatingSolution *member : solver.population()) {
        const QList<MNGuest *> seated = member->assignedGuests();
        // The same guest may be drawn twice. That does no harm, as the list is just searched and
        // looped over, and a link found twice is still one link.
        QList<MNGuest *> gathered;
        for (int i = 0; i < 3 && !seated.isEmpty(); ++i)
            gathered << seated.at(randomIndex(int(seated.size())));
        for (const int level : { 0, 1 }) {
            for (const bool withFields : { false, true }) {
                QList<MNGuest *> expected;
                for (MNGuest *other : guests) {
                    if (gathered.contains(other) || other->isLocked() || !member->findGuest(other))
                        continue;
                    bool linked = false;
                    for (MNGuest *g : std::as_const(gathered)) {
                        // A pair that is not stored yields 2, which equals neither of the levels
                        // tested and so links nobody. The custom field is the second way to a link
                        // and is looked at just when withFields is set.
                        linked = linked || stored.value(MNDocument::guestPair(g, other), 2) == level
                                || (withFields
                                    && member->customFieldProximity(0, g, other) == level);
                    }
                    if (linked)
                        expected << other;
                }
                // The expected guests were collected by walking the guest list, so the comparison
                // covers their order as well as who they are.
                QCOMPARE(member->linkedSeatedGuests(gathered, level, withFields), expected);
            }
        }
    }
}

void TestGeneticSolver::lockedAndBarredGuestsStay_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed = 21; seed <= 25; ++seed)
        QTest::addRow("seed %u", seed) << seed;
}

void TestGeneticSolver::lockedAndBarredGuestsStay()
{
    QFETCH(quint32, seed);
    buildRandomSolverPlan(*m_doc, seed, 45);
    const QList<LockedSeat> locked = lockedSeats(*m_doc);
    MNGeneticSolver solver(m_doc, 4, 600, 25, 20, 0.5f, 1.0f, 1.5f);
    // The plan's barred guests lost their seats when the search began.
    QCOMPARE(seatingFault(*m_doc, *m_doc, locked), QString());
    fillPopulation(solver);
    int g = 0;
    while (!solver.isFinished()) {
        solver.nextGeneration(g <= 50);
        // The check runs before the cull, so it also sees the weak children that are about to be
        // dropped; a broken operator could otherwise hide behind its bad scores.
        for (const MNSeatingSolution *member : solver.population()) {
            const QString fault = seatingFault(*member, *m_doc, locked);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
        solver.rankAndCull();
        ++g;
    }
    MNSeating *best = solver.bestSolution();
    QVERIFY(!best->isWorseThan(*solver.startSolution()));
    // Both values are read after the solver has unseated the barred guests, so the result is
    // measured against the seating the search really started from.
    const int seatedBefore = m_doc->assignedGuestCount();
    const int scoreBefore = m_doc->totalScore();
    m_doc->applySeatingSolution(best, false);
    QCOMPARE(seatingFault(*m_doc, *m_doc, locked), QString());
    // Seated guests weigh more than points: a seating with more guests may score lower, and the
    // score decides when the number is the same.
    QVERIFY(m_doc->assignedGuestCount() > seatedBefore
            || (m_doc->assignedGuestCount() == seatedBefore && m_doc->totalScore() >= scoreBefore));
}

void TestGeneticSolver::findsTheBestSeating()
{
    // Two tables of six, far apart, exactly full: six couples wishing to sit
    // next to each other, men and women taking turns, and two guests of
    // different couples who must not sit near each other. The best seating
    // seats each couple side by side, alternating, the two apart.
    MNTable *tables[2] = { addRoundTable(*m_doc, 6, QPointF(500, 500)),
                           addRoundTable(*m_doc, 6, QPointF(4000, 500)) };
    QList<MNGuest *> guests;
    for (int i = 0; i < 12; ++i) {
        MNGuest *guest = addNamedGuest(*m_doc, QStringLiteral("P%1").arg(i));
        // Even numbers are men and odd numbers women, so couple c is made of guests 2c and 2c + 1;
        // couple 2, for instance, is P4 and P5.
        guest->setGender(i % 2 == 0 ? MNGuest::Male : MNGuest::Female);
        guests.append(guest);
    }
    for (int c = 0; c < 6; ++c)
        m_doc->setProximity(guests.at(2 * c), guests.at(2 * c + 1), MNGuest::NextTo, false, false);
    m_doc->setProximity(guests.at(0), guests.at(2), MNGuest::NotNearTo, false, false);

    // The ideal: couples 0, 2, 4 at one table and 1, 3, 5 at the other.
    QList<GuestTableSeat> ideal;
    // Guests 0 and 2 belong to couples 0 and 1, which therefore stand in different rows; the
    // tables are far enough apart to keep the two from being near.
    const int order[2][3] = { { 0, 2, 4 }, { 1, 3, 5 } };
    for (int t = 0; t < 2; ++t) {
        for (int k = 0; k < 3; ++k) {
            // Couple k of a table takes seats 2k and 2k + 1, the man on the even one. With six
            // seats the turns also hold across the end, where the woman on seat 5 is next to the
            // man on seat 0.
            ideal.append({ guests.at(2 * order[t][k]), tables[t], 2 * k });
            ideal.append({ guests.at(2 * order[t][k] + 1), tables[t], 2 * k + 1 });
        }
    }
    m_doc->seatGuests(ideal, true, false);
    const int bestKnown = m_doc->totalScore();
    // Every seat scores its most: the wish met, both neighbours of the other gender.
    const int bestSeatSum = 20 + 2 * MNSeating::genderAlternationValue();
    // All twelve seats reach the same maximum, so no seating can score higher. This ties the known
    // best to the rules of the score instead of to a number written into the test.
    QCOMPARE(bestKnown, 12 * MNSeating::seatScoreFromSum(bestSeatSum));
    // The search must start from empty tables; otherwise the first member would already be the
    // answer.
    m_doc->unassignGuests(guests, true, false);
    QVERIFY(m_doc->totalScore() < bestKnown);

    // The search draws at random, so a fixed seed makes the result the same in every run.
    seedRandom(2024);
    MNGeneticSolver solver(m_doc, 5, 600, 100, 20, 0.5f, 1.0f, 1.5f);
    fillPopulation(solver);
    int g = 0;
    while (!solver.isFinished()) {
        solver.nextGeneration(g <= 50);
        solver.rankAndCull();
        ++g;
    }
    QCOMPARE(solver.bestScore(), bestKnown);
}

// What each operator may make of one seating, worked out here from the
// operator's rule: every seating it makes is one of them, and over many
// draws it makes each of them (the targets, run lengths and gatherings the
// draws allow, none more).
void TestGeneticSolver::operatorEffects_data()
{
    QTest::addColumn<int>("op");
    QTest::newRow("4: next to the anchor, never onto an empty seat") << 4;
    QTest::newRow("6: at the anchor's table, not next to him") << 6;
    QTest::newRow("1: a run of seats to another table") << 1;
    QTest::newRow("11: two runs of two among five") << 11;
    QTest::newRow("12: three exchanges between three and five") << 12;
    QTest::newRow("13: runs from the worst seats") << 13;
    QTest::newRow("14: gathering round the worst seat") << 14;
}

void TestGeneticSolver::operatorEffects()
{
    QFETCH(int, op);
    QStringList layouts;
    QList<QPair<QString, int>> pairs;
    QString locked;
    switch (op) {
    case 4:
    case 6:
        layouts = { QStringLiteral("A-CDEFGH"), QStringLiteral("Z---") };
        // Each pair is written as two letters, one for each guest, and is split again below when
        // the wish is stored.
        pairs = { { QStringLiteral("AZ"), op == 4 ? int(MNGuest::NextTo)
                                                   : int(MNGuest::NearNotNextTo) } };
        break;
    case 1:
        layouts = { QStringLiteral("ABCDEF"), QStringLiteral("GHIJ--") };
        break;
    case 11:
        layouts = { QStringLiteral("ABCDE---") };
        break;
    case 12:
        layouts = { QStringLiteral("ABC-"), QStringLiteral("DEFGH-") };
        break;
    case 13:
        layouts = { QStringLiteral("ABCDEF"), QStringLiteral("GHIJKL") };
        pairs = { { QStringLiteral("AG"), int(MNGuest::NextTo) } };
        break;
    default:
        layouts = { QStringLiteral("ABCDEF"), QStringLiteral("GHIJKL") };
        pairs = { { QStringLiteral("AG"), int(MNGuest::NextTo) },
                  { QStringLiteral("GH"), int(MNGuest::NextTo) },
                  { QStringLiteral("BK"), int(MNGuest::NearTo) } };
        // A locked guest is part of this case alone, since the gathering is the operator here that
        // has a rule for passing him and taking him in.
        locked = QStringLiteral("D");
        break;
    }
    QList<MNTable *> tables;
    for (const QString &layout : std::as_const(layouts)) {
        // The length of the layout is the number of seats. The tables stand 4000 apart, at x = 500
        // and 4500, so that the wishes between them are not met by nearness of the tables.
        tables << addRoundTable(*m_doc, int(layout.size()),
                                QPointF(500 + 4000 * tables.size(), 500));
        seatLayout(*m_doc, tables.constLast(), layout);
    }
    for (const auto &pair : std::as_const(pairs))
        m_doc->setProximity(guestNamed(*m_doc, pair.first.left(1)),
                            guestNamed(*m_doc, pair.first.mid(1)), pair.second, false, false);
    for (const QChar name : std::as_const(locked))
        m_doc->setGuestLocked(guestNamed(*m_doc, QString(name)), true, false);

    seedRandom(6103);
    MNGeneticSolver solver(m_doc, 4, 600, 10, 20, 0.5f, 1.0f, 1.5f);
    // A reference into the solver, which must outlive it. Every trial copies this seating, so all
    // of them start from the same one.
    const MNSeatingSolution &start = *solver.startSolution();
    const OpSeating before = opSeatingOf(start, tables);
    // Reading the layout back proves that the letters and seats of the model agree with the real
    // plan before any outcome is worked out from it.
    QCOMPARE(before, OpSeating(layouts));

    QSet<QString> expected;
    // The moves are applied one after the other to a fresh copy of the start, and the seating they
    // lead to is entered as an allowed outcome.
    const auto movedTo = [&](const QList<std::tuple<QChar, int, int>> &moves) {
        OpSeating rows = before;
        for (const auto &[guest, table, seat] : moves)
            opAssign(rows, guest, table, seat);
        expected.insert(opText(rows));
    };
    switch (op) {
    case 4:
        // A takes no seat next to Z: both are empty. Z never takes the
        // empty seat 1.
        expected.insert(opText(before));
        // A sits on seat 0 of eight, so his neighbours are seats 1 and 7. Z takes seat 7 and H
        // goes to Z's old seat: A-CDEFGZ|H---.
        movedTo({ { u'Z', 0, 7 } });
        break;
    case 6:
        // Seat 2 of Z's table is empty.
        expected.insert(opText(before));
        // Seats 1 and 7 are next to A and are left out, which leaves 2 to 6. For seat 2 the
        // outcome is A-ZDEFGH|C---.
        for (int seat = 2; seat <= 6; ++seat)
            movedTo({ { u'Z', 0, seat } });
        break;
    case 1:
        // From any guest's seat, a run of 2 to 4 (the fewer seated) to any
        // start at the other table; empty seats of the run are passed over.
        for (int t1 = 0; t1 < 2; ++t1) {
            for (int s1 = 0; s1 < 6; ++s1) {
                if (before.at(t1).at(s1) == QLatin1Char('-'))
                    continue;
                // The second table has four guests, the fewer of the two, hence at most 4. A run
                // of two from seat 0 to seat 0 gives GHCDEF|ABIJ--.
                for (int length = 2; length <= 4; ++length) {
                    for (int d = 0; d < 6; ++d) {
                        OpSeating rows = before;
                        for (int i = 0; i < length; ++i) {
                            const QChar mover = rows.at(t1).at((s1 + i) % 6);
                            // The run starts at a guest but may go on over empty seats. Those must
                            // be skipped here, because opAssign would take "-" for a guest and
                            // shift the first empty seat it finds.
                            if (mover != QLatin1Char('-'))
                                opAssign(rows, mover, 1 - t1, (d + i) % 6);
                        }
                        expected.insert(opText(rows));
                    }
                }
            }
        }
        break;
    case 11:
        // Runs of e = 2 guests, B starting g = 0 or 1 places after A ends,
        // A's guests taken forwards or backwards.
        for (int f = 0; f < 5; ++f) {
            for (int g = 0; g < 2; ++g) {
                for (const bool reversed : { false, true }) {
                    OpSeating rows = before;
                    for (int k = 0; k < 2; ++k) {
                        // The count goes round the five guests, not the eight seats; this works
                        // because the guests fill seats 0 to 4. For f = 0 and g = 0, forwards
                        // gives CDABE--- and backwards gives DCBAE---.
                        const QChar x = before.at(0).at((f + (reversed ? 1 - k : k)) % 5);
                        const int seatOfY = (f + 2 + g + k) % 5;
                        opAssign(rows, x, 0, rows.at(0).indexOf(before.at(0).at(seatOfY)));
                    }
                    expected.insert(opText(rows));
                }
            }
        }
        break;
    case 12:
        // min(3, 5) = 3 exchanges, from any start in either list.
        for (int t1 = 0; t1 < 2; ++t1) {
            // The empty seats are removed so that the runs count guests. Each guest's seat is then
            // looked up in the current rows, since a place in this list is not a seat number.
            const QString list1 = QString(before.at(t1)).remove(QLatin1Char('-'));
            const QString list2 = QString(before.at(1 - t1)).remove(QLatin1Char('-'));
            for (int d = 0; d < list1.size(); ++d) {
                for (int e = 0; e < list2.size(); ++e) {
                    OpSeating rows = before;
                    for (int k = 0; k < 3; ++k) {
                        // The list is taken as a ring. From A and H, the last of the five, the
                        // exchanges are A with H, B with D and C with E, which gives HDE-|BCFGA-.
                        const QChar y = list2.at((e + k) % list2.size());
                        opAssign(rows, list1.at((d + k) % list1.size()), 1 - t1,
                                 rows.at(1 - t1).indexOf(y));
                    }
                    expected.insert(opText(rows));
                }
            }
        }
        break;
    case 13:
        // 1 to 3 seats from each table's worst seat; 3 start a seat back,
        // 2 start there or a seat back.
        for (int t1 = 0; t1 < 2; ++t1) {
            for (const int w1 : opWorstSeats(start, tables.at(t1), false)) {
                for (const int w2 : opWorstSeats(start, tables.at(1 - t1), false)) {
                    // Each pair is a run length and the number of seats it starts before the worst
                    // one. A run of three therefore has the worst seat in its middle, and a run of
                    // two has it first or last.
                    for (const auto &[count, back] :
                         { std::pair(1, 0), std::pair(2, 0), std::pair(2, 1), std::pair(3, 1) }) {
                        OpSeating rows = before;
                        for (int i = 0; i < count; ++i) {
                            // Adding 6 before the remainder keeps the index from going negative:
                            // worst seat 0 with one seat back starts at seat 5.
                            const int a = (w1 - back + 6 + i) % 6;
                            const int b = (w2 - back + 6 + i) % 6;
                            opAssign(rows, rows.at(t1).at(a), 1 - t1, b);
                        }
                        expected.insert(opText(rows));
                    }
                }
            }
        }
        break;
    default:
        for (int t = 0; t < 2; ++t) {
            // Locked guests are included here, unlike in the case above: the centre of a gathering
            // does not move, so it may be a locked guest's seat.
            for (const int c : opWorstSeats(start, tables.at(t), true)) {
                // The centre's guest is already gathered, so each walk begins at step 1.
                for (int pattern = 0; pattern < 4; ++pattern)
                    opGatherWalk(before, t, c, pattern, 1, QString(before.at(t).at(c)), pairs,
                                 locked, expected);
            }
        }
        break;
    }
    // With a single outcome the comparison below could hardly fail, so the case must offer a
    // choice.
    QVERIFY(expected.size() > 1);

    QSet<QString> made;
    // Sixty draws for each outcome, and at least 400: 5 outcomes get 400 trials, 20 get 1200. The
    // outcomes are not equally likely, so the margin is wide enough for the rare ones to turn up
    // as well.
    const int trials = std::max(400, 60 * int(expected.size()));
    for (int trial = 0; trial < trials; ++trial) {
        MNSeatingSolution child(start);
        const bool changed = solver.runOperator(op, &child);
        const QString made1 = opText(opSeatingOf(child, tables));
        if (!changed)
            QCOMPARE(made1, opText(before));
        // This also holds for a trial in which the operator refused: the unchanged seating must
        // then be among the expected ones, which is why cases 4 and 6 enter it themselves.
        QVERIFY2(expected.contains(made1), qPrintable(made1));
        made.insert(made1);
    }
    QStringList missing;
    // The other direction of the comparison: an outcome that the rule allows but no trial made
    // points to a target, length or start that the operator does not draw.
    for (const QString &seating : std::as_const(expected)) {
        if (!made.contains(seating))
            missing << seating;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
}

// The test class with its Q_OBJECT macro is declared in this source file and not in a header, so
// the moc output is included after it; without it the class has no meta-object and Qt Test could
// not find the slots.
MN_TEST_GUILESS_MAIN(TestGeneticSolver)
#include "tst_geneticsolver.moc"
