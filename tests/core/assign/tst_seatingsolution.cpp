// The candidate seating: what it copies from the plan, how guests move on it,
// that copies stay apart, and the choices the seeding relies on.
#include "mnassigntestplan.h"
#include "mndocument.h"
#include "mnguestproperty.h"
#include "mnseatingsolution.h"
#include "mnsystem.h"
#include "mntestsupport.h"
#include "mntestmain.h"

#include <QtTest>

#include <climits>

namespace {

// Builds small round-table plans, wraps them in a candidate seating and compares what the
// candidate reports with seat strings, guest counts and scores worked out by hand. A shared
// ten-seat table is set up anew for every test, and tests that add guests, tables or wishes
// rebuild the proximity matrices before they construct their candidate. Scores are read only after
// a rescore, apart from one check that a new candidate starts at 0. Seatings are compared as one
// string per table, with a dash for an empty seat, so a wrong move shows up as a wrong letter.
QString layoutOf(const MNSeatingSolution &solution, MNTable *table)
{
    QString text;
    for (int seat = 0; seat < table->seatCount(); ++seat) {
        MNGuest *guest = nullptr;
        text += solution.guestAtSeat(table, seat, &guest) ? guest->firstName()
                                                          : QStringLiteral("-");
    }
    return text;
}

// Every guest found on a seat is that seat's occupant and nobody sits twice.
bool isConsistent(const MNSeatingSolution &solution, const MNDocument &doc)
{
    // The seat-to-guest and guest-to-seat lookups are checked against each other. The first loop
    // goes from seats to guests: a guest met a second time, or one whose own lookup names another
    // table or seat, fails. The second loop covers what the first cannot see, a guest who still
    // claims a place although no seat holds him.
    QSet<MNGuest *> seen;
    for (MNTable *table : doc.tables()) {
        for (int seat = 0; seat < table->seatCount(); ++seat) {
            MNGuest *guest = nullptr;
            if (!solution.guestAtSeat(table, seat, &guest))
                continue;
            MNTable *foundTable = nullptr;
            int foundSeat = -1;
            if (seen.contains(guest) || !solution.findGuest(guest, &foundTable, &foundSeat)
                || foundTable != table || foundSeat != seat)
                return false;
            seen.insert(guest);
        }
    }
    for (MNGuest *guest : doc.guests()) {
        if (!seen.contains(guest) && solution.findGuest(guest))
            return false;
    }
    return true;
}

} // namespace

// Qt Test runs init() before and cleanup() after every test function, and again for each row of
// its _data function, so no test sees the guests or moves of another.
class TestSeatingSolution : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void constructionKeepsSeats_data();
    void constructionKeepsSeats();
    void assignGuest_data();
    void assignGuest();
    void copiesStayApart();
    void unseatedGuestIsNotFound();
    void scoreMatchesThePlan_data();
    void scoreMatchesThePlan();
    void worstSeat();
    void worstSeatTiesAreRandom();
    void unlockedTables();
    void proximityCandidates();
    void bestGuestForSeat();
    void strongestProximityValue_data();
    void strongestProximityValue();

private:
    // Held by pointer so that init() and cleanup() can fix the order: the settings exist before
    // the document is made and outlive it.
    MNTestSettings *m_settings = nullptr;
    MNDocument *m_doc = nullptr;
    MNTable *m_table = nullptr;
};

void TestSeatingSolution::init()
{
    m_settings = new MNTestSettings;
    // A fixed seed makes the random choices below, such as the ties in worstSeat(), repeat from
    // run to run.
    seedRandom(7);
    m_doc = new MNDocument;
    m_doc->beginSignalBlock();
    // A..G on seats 0..6 of ten, A and B locked; H and I unseated.
    m_table = addRoundTable(*m_doc, 10, QPointF(500, 500));
    seatLayout(*m_doc, m_table, QStringLiteral("ABCDEFG"));
    addNamedGuest(*m_doc, QStringLiteral("H"));
    addNamedGuest(*m_doc, QStringLiteral("I"));
    m_doc->setGuestLocked(guestNamed(*m_doc, QStringLiteral("A")), true, false);
    m_doc->setGuestLocked(guestNamed(*m_doc, QStringLiteral("B")), true, false);
    m_doc->endSignalBlock();
    // Built last, once guests and locks are in place. A test that changes the plan afterwards has
    // to call this again before it makes its solution.
    m_doc->buildSolverProximityMatrices();
}

void TestSeatingSolution::cleanup()
{
    delete m_doc;
    m_doc = nullptr;
    delete m_settings;
    m_settings = nullptr;
}

void TestSeatingSolution::constructionKeepsSeats_data()
{
    QTest::addColumn<bool>("copyAll");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("seated");
    // Without copyAll the unlocked C to G are left out, so seats 2 to 6 are empty and the count is
    // 2, not 7.
    QTest::newRow("locked guests only") << false << QStringLiteral("AB--------") << 2;
    QTest::newRow("every seated guest") << true << QStringLiteral("ABCDEFG---") << 7;
}

void TestSeatingSolution::constructionKeepsSeats()
{
    QFETCH(bool, copyAll);
    QFETCH(QString, layout);
    QFETCH(int, seated);
    const MNSeatingSolution solution(m_doc, copyAll);
    QCOMPARE(layoutOf(solution, m_table), layout);
    QCOMPARE(solution.assignedGuestCount(), seated);
    QVERIFY(isConsistent(solution, *m_doc));
    // Construction copies places but works out no score; the total stays 0 until rescore() is
    // called.
    QCOMPARE(solution.totalScore(), 0);
}

void TestSeatingSolution::assignGuest_data()
{
    QTest::addColumn<QString>("mover");
    QTest::addColumn<int>("seat");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("seated");
    // The seated count tells the cases apart: an exchange or a move keeps 7, an unseated guest who
    // pushes another out also keeps 7 (one in, one out), and only filling an empty seat from
    // outside raises it to 8.
    QTest::newRow("seated onto occupied exchanges")
            << QStringLiteral("C") << 3 << QStringLiteral("ABDCEFG---") << 7;
    QTest::newRow("seated onto empty moves")
            << QStringLiteral("C") << 8 << QStringLiteral("AB-DEFG-C-") << 7;
    // C leaves seat 2 for seat 8, and seat 2 must then read as empty; a copy left behind would
    // show C twice.
    QTest::newRow("unseated onto occupied unseats the occupant")
            << QStringLiteral("H") << 2 << QStringLiteral("ABHDEFG---") << 7;
    QTest::newRow("unseated onto empty")
            << QStringLiteral("H") << 9 << QStringLiteral("ABCDEFG--H") << 8;
    // The occupant of the target seat is the mover himself, so an exchange or an unseating done
    // without care could clear seat 2.
    QTest::newRow("own seat changes nothing")
            << QStringLiteral("C") << 2 << QStringLiteral("ABCDEFG---") << 7;
}

void TestSeatingSolution::assignGuest()
{
    QFETCH(QString, mover);
    QFETCH(int, seat);
    QFETCH(QString, layout);
    QFETCH(int, seated);
    MNSeatingSolution solution(m_doc, true);
    solution.assignGuest(guestNamed(*m_doc, mover), m_table, seat, false);
    QCOMPARE(layoutOf(solution, m_table), layout);
    QCOMPARE(solution.assignedGuestCount(), seated);
    // The string shows just the seats; this also catches a displaced guest, such as C when H takes
    // seat 2, who still believes he is seated.
    QVERIFY(isConsistent(solution, *m_doc));
    // The plan itself is not touched.
    QCOMPARE(layoutOf(m_table), QStringLiteral("ABCDEFG---"));
}

// Changes a copy and then checks that the parent's seats, guest lookup, total and stored seat
// component are what they were. Data shared between the two would let the child's moves leak into
// the parent.
void TestSeatingSolution::copiesStayApart()
{
    MNSeatingSolution parent(m_doc, true);
    parent.rescore();
    const int score = parent.totalScore();
    const int component = parent.seatScoreComponent(m_table, 2, MNSeating::RawSumComponent);

    MNSeatingSolution child(parent);
    QCOMPARE(child.totalScore(), score);
    child.assignGuest(guestNamed(*m_doc, QStringLiteral("C")), m_table, 9, false);
    child.assignGuest(guestNamed(*m_doc, QStringLiteral("I")), m_table, 3, false);
    child.rescoreChanges();

    QCOMPARE(layoutOf(child, m_table), QStringLiteral("AB-IEFG--C"));
    QCOMPARE(layoutOf(parent, m_table), QStringLiteral("ABCDEFG---"));
    QVERIFY(isConsistent(parent, *m_doc));
    MNTable *table = nullptr;
    int seat = -1;
    QVERIFY(parent.findGuest(guestNamed(*m_doc, QStringLiteral("C")), &table, &seat));
    QCOMPARE(seat, 2);
    QVERIFY(!parent.findGuest(guestNamed(*m_doc, QStringLiteral("I"))));
    QCOMPARE(parent.totalScore(), score);
    QCOMPARE(parent.seatScoreComponent(m_table, 2, MNSeating::RawSumComponent), component);
    // Shows that the moves really changed the score; if they had not, an unchanged parent total
    // would prove nothing.
    QVERIFY(child.totalScore() != score);
}

void TestSeatingSolution::unseatedGuestIsNotFound()
{
    const MNSeatingSolution solution(m_doc, true);
    // The outputs start with a real table and seat 5, so the checks below prove that a failed
    // lookup resets them to null and -1 instead of leaving old values.
    MNTable *table = m_table;
    int seat = 5;
    QVERIFY(!solution.findGuest(guestNamed(*m_doc, QStringLiteral("H")), &table, &seat));
    QCOMPARE(table, nullptr);
    QCOMPARE(seat, -1);
}

void TestSeatingSolution::scoreMatchesThePlan_data()
{
    // Both weightings give fractions, so the rows pin the rounding as well as the score. Each pair
    // is rounded before adding, with halves going away from zero: at 1.5 the pairs give -45 - 23 -
    // 23 - 9 - 9 = -109, while rounding the exact sum would give -108.
    QTest::addColumn<double>("weighting");
    // The VIP guest G's 'Not next to' component: his Groom neighbour F, the
    // Groom guests B and D at his table and J and L at the nearby one.
    QTest::addColumn<int>("vipNotNextTo");
    // -45; -22.5 twice; -9 twice
    QTest::newRow("weighting 1.5") << 1.5 << -45 - 23 - 23 - 9 - 9;
    // -10.5; -5.25 twice; -2.1 twice
    QTest::newRow("weighting 0.35") << 0.35 << -11 - 5 - 5 - 2 - 2;
}

void TestSeatingSolution::scoreMatchesThePlan()
{
    // A second table near the first, wishes between guests and a custom field
    // with value proximities: the candidate scores as the plan does.
    QFETCH(double, weighting);
    QFETCH(int, vipNotNextTo);
    // The lookups built in init() describe the plan without the second table, the field and the
    // wishes. They are cleared before the changes and built again after the last one.
    m_doc->clearAssignmentLookups();
    MNTable *near = addRoundTable(*m_doc, 6, QPointF(900, 500), true);
    seatLayout(*m_doc, near, QStringLiteral("JK-L"));
    MNCustomGuestField field(MNGuestProperty::Selection, QStringLiteral("Side"),
                             { QStringLiteral("Bride"), QStringLiteral("Groom") }, QVariant(),
                             QString(), weighting, 0);
    // Index 0 is Bride and 1 is Groom: two Bride guests want to be near each other, a Bride and a
    // Groom guest not next to each other, and two Groom guests have no rule set here.
    field.setAffinity(0, 0, MNGuest::NearTo);
    field.setAffinity(0, 1, MNGuest::NotNextTo);
    m_doc->setCustomFields({ field }, {}, false);
    // The guests were added before the field: each gets its value slot.
    const QStringList names = { "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L" };
    for (int i = 0; i < names.size(); ++i)
        guestNamed(*m_doc, names.at(i))->setCustomValue(field, QVariant(i % 2));
    auto guest = [&](const char *name) { return guestNamed(*m_doc, QLatin1String(name)); };
    m_doc->setProximity(guest("C"), guest("D"), MNGuest::NextTo, false, false);
    m_doc->setProximity(guest("E"), guest("J"), MNGuest::NotNearTo, false, false);
    m_doc->setProximity(guest("F"), guest("K"), MNGuest::NearNotNextTo, false, false);
    guest("G")->setVip(true);
    m_doc->rescore();
    m_doc->buildSolverProximityMatrices();

    MNSeatingSolution solution(m_doc, true);
    solution.rescore();
    QCOMPARE(solution.totalScore(), m_doc->totalScore());
    for (MNTable *table : m_doc->tables()) {
        QCOMPARE(solution.tableScore(table), m_doc->tableScore(table));
        for (int seat = 0; seat < table->seatCount(); ++seat) {
            // The bound is inclusive, so the seat score itself is compared along with the
            // components before it. Checking them one by one finds errors that cancel out in a
            // total.
            for (int c = 0; c <= MNSeating::SeatScoreComponent; ++c)
                QCOMPARE(solution.seatScoreComponent(table, seat, c),
                         m_doc->seatScoreComponent(table, seat, c));
        }
    }
    // The loop above has shown plan and candidate to be equal, but both could be wrong in the same
    // way. This ties seat 6, where G sits, to a figure worked out by hand.
    QCOMPARE(m_doc->seatScoreComponent(m_table, 6, MNSeating::NotNextToComponent), vipNotNextTo);
}

void TestSeatingSolution::worstSeat()
{
    MNTable *lockedTable = addRoundTable(*m_doc, 4, QPointF(3000, 3000));
    seatLayout(*m_doc, lockedTable, QStringLiteral("XY"));
    m_doc->setGuestLocked(guestNamed(*m_doc, QStringLiteral("X")), true, false);
    m_doc->setGuestLocked(guestNamed(*m_doc, QStringLiteral("Y")), true, false);
    MNTable *emptyTable = addRoundTable(*m_doc, 4, QPointF(6000, 3000));
    m_doc->buildSolverProximityMatrices();

    MNSeatingSolution solution(m_doc, true);
    solution.rescore();
    // With false, seats of locked guests are passed over, and -1 means no seat qualifies. With
    // true the same table gives a seat, while the empty table still gives -1, as there is nobody
    // to pick.
    QCOMPARE(solution.worstSeat(lockedTable, false), -1);
    QVERIFY(solution.worstSeat(lockedTable, true) >= 0);
    QCOMPARE(solution.worstSeat(emptyTable, true), -1);
    // On the main table the guests at either end of the row lack a neighbour.
    const int worst = solution.worstSeat(m_table, false);
    // The row runs from seat 0 to seat 6, but A on seat 0 is locked and passed over here, which
    // leaves G on seat 6.
    QVERIFY(worst == 6);
    QVERIFY(solution.worstSeat(m_table, true) == 0 || solution.worstSeat(m_table, true) == 6);
}

void TestSeatingSolution::worstSeatTiesAreRandom()
{
    // X and Y sit side by side at a table of their own, with no wishes, so their seats score the
    // same and either may be returned.
    MNTable *pair = addRoundTable(*m_doc, 4, QPointF(3000, 3000));
    seatLayout(*m_doc, pair, QStringLiteral("XY"));
    m_doc->buildSolverProximityMatrices();
    MNSeatingSolution solution(m_doc, true);
    solution.rescore();
    int first = 0;
    for (int i = 0; i < 400; ++i) {
        const int seat = solution.worstSeat(pair, false);
        QVERIFY(seat == 0 || seat == 1);
        first += seat == 0 ? 1 : 0;
    }
    // An even choice gives about 200 of 400, with a standard deviation of 10, so the limits are
    // eight deviations away. Returning the first or the last tied seat every time would give 400
    // or 0 and fail.
    QVERIFY2(first > 120 && first < 280, qPrintable(QString::number(first)));
}

void TestSeatingSolution::unlockedTables()
{
    MNTable *lockedTable = addRoundTable(*m_doc, 4, QPointF(3000, 3000), true);
    seatLayout(*m_doc, lockedTable, QStringLiteral("X"));
    m_doc->setGuestLocked(guestNamed(*m_doc, QStringLiteral("X")), true, false);
    MNTable *emptyVip = addRoundTable(*m_doc, 4, QPointF(6000, 3000), true);
    MNTable *emptyTable = addRoundTable(*m_doc, 4, QPointF(9000, 3000));
    m_doc->buildSolverProximityMatrices();
    const MNSeatingSolution solution(m_doc, true);
    // The table holding just the locked X is left out although three of its seats are free. The
    // main table stays in because C to G can move, and tables without guests count as unlocked.
    QCOMPARE(solution.unlockedTables(false), (QList<MNTable *> { m_table, emptyVip, emptyTable }));
    // With true only VIP tables remain; the one with X is a VIP table too, but is still left out
    // for its lock.
    QCOMPARE(solution.unlockedTables(true), QList<MNTable *> { emptyVip });
}

void TestSeatingSolution::proximityCandidates()
{
    m_doc->clearAssignmentLookups();
    auto guest = [&](const char *name) { return guestNamed(*m_doc, QLatin1String(name)); };
    // Added last, so R also comes last in the guest list, whose order the expected candidate lists
    // follow.
    MNGuest *declined = addNamedGuest(*m_doc, QStringLiteral("R"), false, MNGuest::RsvpDeclined);
    MNCustomGuestField field(MNGuestProperty::YesNo, QStringLiteral("Dancer"), {}, QVariant(),
                             QString(), 1.0, 0);
    field.setAffinity(1, 1, MNGuest::NearTo);
    m_doc->setCustomFields({ field }, {}, false);
    // The guests were added before the field: each gets its value slot.
    for (MNGuest *each : m_doc->guests()) {
        // C and F share the value Yes, so F becomes a candidate for C through the field alone,
        // without a wish between them.
        const bool dancer = each == guest("C") || each == guest("F");
        each->setCustomValue(field, QVariant(dancer));
    }
    m_doc->setProximity(guest("C"), guest("A"), MNGuest::NextTo, false, false);
    m_doc->setProximity(guest("C"), guest("D"), MNGuest::NearTo, false, false);
    m_doc->setProximity(guest("C"), guest("E"), MNGuest::NotNextTo, false, false);
    m_doc->setProximity(guest("C"), guest("G"), MNGuest::NearNotNextTo, false, false);
    m_doc->setProximity(guest("C"), declined, MNGuest::NextTo, false, false);
    m_doc->buildSolverProximityMatrices();

    const MNSeatingSolution solution(m_doc, true);
    const QList<MNGuest *> all = m_doc->guests();
    // Locked A and declined R drop out here and come back when both flags are true. E is absent
    // from both lists because his wish is negative, and G because his kind of wish belongs to
    // nearNotNextCandidates().
    QCOMPARE(solution.positiveProximityCandidates(all, guest("C"), false, false),
             (QList<MNGuest *> { guest("D"), guest("F") }));
    QCOMPARE(solution.positiveProximityCandidates(all, guest("C"), true, true),
             (QList<MNGuest *> { guest("A"), guest("D"), guest("F"), declined }));
    QCOMPARE(solution.nearNotNextCandidates(all, guest("C"), false, false),
             QList<MNGuest *> { guest("G") });
}

void TestSeatingSolution::bestGuestForSeat()
{
    auto guest = [&](const char *name) { return guestNamed(*m_doc, QLatin1String(name)); };
    MNGuest *j = addNamedGuest(*m_doc, QStringLiteral("J"));
    m_doc->setProximity(guest("G"), j, MNGuest::NextTo, false, false);
    m_doc->buildSolverProximityMatrices();
    MNSeatingSolution solution(m_doc, true);
    solution.rescore();
    const QList<MNTable *> nearby;
    // Seat 7 lies beside G: of a short list every candidate is weighed.
    for (int i = 0; i < 20; ++i) {
        QCOMPARE(
                solution.bestGuestForSeat(m_table, 7, { guest("H"), guest("I"), j }, false, nearby),
                j);
    }
    // A lone candidate is returned even though nobody sits beside seat 8 to favour him; an empty
    // list gives null, which callers must expect.
    QCOMPARE(solution.bestGuestForSeat(m_table, 8, { guest("H") }, false, nearby), guest("H"));
    QCOMPARE(solution.bestGuestForSeat(m_table, 8, {}, false, nearby), nullptr);
}

void TestSeatingSolution::strongestProximityValue_data()
{
    // The levels are the proximities between the guest and the others, and the highest value wins
    // wherever it stands in the list: 5, 0, 1 gives 20 from the 0 in the middle. A lone negative
    // level gives its own value, -40, and is not raised to 0.
    QTest::addColumn<bool>("vip");
    QTest::addColumn<QList<int>>("levels");
    QTest::addColumn<int>("value");
    QTest::newRow("VIP whose best is near") << true << QList<int> { 4, 1, 3 } << 15;
    QTest::newRow("only neutral pairs") << false << QList<int> { 2, 2 } << 0;
    QTest::newRow("only not near") << false << QList<int> { 4 } << -40;
    QTest::newRow("next to wins") << false << QList<int> { 5, 0, 1 } << 20;
    // The list then holds just the guest himself, who is not weighed against himself, so the
    // result is the lowest starting value. A caller must not do sums with it that could overflow.
    QTest::newRow("nobody else") << false << QList<int> {} << INT_MIN + 1;
}

void TestSeatingSolution::strongestProximityValue()
{
    QFETCH(bool, vip);
    QFETCH(QList<int>, levels);
    QFETCH(int, value);
    MNGuest *guest = addNamedGuest(*m_doc, QStringLiteral("V"), vip);
    QList<MNGuest *> others { guest };
    for (int level : levels) {
        // The others all share the name W, so they are reached through the returned pointers and
        // not by name.
        MNGuest *other = addNamedGuest(*m_doc, QStringLiteral("W"));
        // Level 2 is the neutral one: leaving the pair unset has to give the value 0.
        if (level != 2)
            m_doc->setProximity(guest, other, level, false, false);
        others.append(other);
    }
    m_doc->buildSolverProximityMatrices();
    const MNSeatingSolution solution(m_doc, true);
    QCOMPARE(solution.strongestProximityValue(guest, others), value);
}

MN_TEST_GUILESS_MAIN(TestSeatingSolution)
#include "tst_seatingsolution.moc"
