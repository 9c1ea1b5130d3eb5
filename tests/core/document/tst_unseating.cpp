// Unseating, resizing a table's seats, taking over a candidate seating,
// display names, title full stops and the title and suffix rankings.
#include "mndocument.h"

#include "mngradient.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnplanbuilder.h"
#include "mnplanfixture.h"
#include "mntable.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QTest>

#include <memory>

namespace {

// Records the names of the document's change signals in the order they
// arrive, with the lists of the edit signals.
class ChangeLog : public QObject
{
public:
    // The log is the context object of each connection, so destroying it ends the recording. Tests
    // create it after their setup, so that only the signals of the call under test are counted.
    explicit ChangeLog(MNDocument *doc)
    {
        connect(doc, &MNDocument::eventEditGuests, this, [this](const QList<MNGuest *> &g) {
            order << QStringLiteral("guests");
            guests = g;
        });
        connect(doc, &MNDocument::eventEditTables, this, [this](const QList<MNTable *> &t) {
            order << QStringLiteral("tables");
            tables = t;
        });
        connect(doc, &MNDocument::eventEditSeats, this, [this](const QList<TableSeat> &s) {
            order << QStringLiteral("seats");
            seats = s;
        });
        connect(doc, &MNDocument::eventScoreChange, this,
                [this] { order << QStringLiteral("score"); });
        connect(doc, &MNDocument::eventRefresh, this,
                [this] { order << QStringLiteral("refresh"); });
        connect(doc, &MNDocument::eventModified, this,
                [this] { order << QStringLiteral("modified"); });
    }
    // Names accumulate here, while the three lists below are replaced by each signal of their
    // kind. Clearing the order alone therefore leaves the last lists in place.
    QStringList order;
    QList<MNGuest *> guests;
    QList<MNTable *> tables;
    QList<TableSeat> seats;
};

// A candidate seating of a plan, as the automatic assignment makes them: its
// own seats over the plan's tables and guests, everything else asked of the
// plan.
class CandidateSeating : public MNSeating
{
public:
    // Copies who sits where at this moment; later moves in the plan do not reach the copy. Scores
    // are not copied, so the tests call rescore() before handing a candidate over.
    explicit CandidateSeating(MNDocument *doc) : m_doc(doc)
    {
        for (MNTable *table : doc->tableList()) {
            for (int seat = 0; seat < table->seatCount(); ++seat) {
                if (MNGuest *guest = table->guest(seat))
                    m_seats.insert({ table, seat }, guest);
            }
        }
    }
    // Puts the guest (or nobody) on the seat, taking it off any other.
    void place(MNTable *table, int seat, MNGuest *guest)
    {
        // The hash is keyed by seat, so inserting alone would leave the guest on two seats. The
        // old entry goes first; whoever held the target seat is overwritten and ends without one.
        // Placing Dora on rectangular seat 1, for example, removes her entry for round seat 3 and
        // drops Gina from the candidate.
        MNTable *from = nullptr;
        int fromSeat = -1;
        if (guest && findGuest(guest, &from, &fromSeat))
            m_seats.remove({ from, fromSeat });
        if (guest)
            m_seats.insert({ table, seat }, guest);
        else
            m_seats.remove({ table, seat });
    }

    // Searches every occupied seat, because the hash has no index by guest. The answer is
    // unambiguous only while a guest holds a single seat. Without a match the outputs stay
    // untouched, so callers preset them.
    bool findGuest(const MNGuest *guest, MNTable **table = nullptr,
                   int *seat = nullptr) const override
    {
        for (auto it = m_seats.cbegin(); it != m_seats.cend(); ++it) {
            if (it.value() == guest) {
                // Keys hold const tables so that guestAtSeat() can look one up without a cast; the
                // cast here gives callers the mutable pointer the interface asks for.
                if (table)
                    *table = const_cast<MNTable *>(it.key().first);
                if (seat)
                    *seat = it.key().second;
                return true;
            }
        }
        return false;
    }
    bool guestAtSeat(const MNTable *table, int seat, MNGuest **guest = nullptr) const override
    {
        // A missing key yields a null guest, which is how an empty seat reads. The output is
        // written in that case too, unlike in findGuest().
        MNGuest *occupant = m_seats.value({ table, seat });
        if (guest)
            *guest = occupant;
        return occupant;
    }
    // Writes one seat only. Unlike place(), it does not take the guest off a previous seat, so the
    // caller has to clear that one or findGuest() may report either.
    void setOccupant(MNTable *table, int seat, MNGuest *guest) override
    {
        if (guest)
            m_seats.insert({ table, seat }, guest);
        else
            m_seats.remove({ table, seat });
    }
    // From here on the questions go to the live plan, so a change to its tables, guests or
    // proximities shows in the candidate at once, although its seats are separate.
    QList<MNTable *> nearbyTables(MNTable *table) const override
    {
        return m_doc->nearbyTables(table);
    }
    bool hasPositiveProximity(MNGuest *guest) const override
    {
        return m_doc->hasPositiveProximity(guest);
    }
    bool hasAnyProximity(MNGuest *guest) const override { return m_doc->hasAnyProximity(guest); }
    bool hasCustomProximities() const override { return m_doc->hasCustomProximities(); }
    bool hasCustomFieldProximities() const override { return m_doc->hasCustomFieldProximities(); }
    QList<MNTable *> tableList() const override { return m_doc->tableList(); }
    QList<MNGuest *> guestList() const override { return m_doc->guestList(); }
    QList<MNGroup *> groupList() const override { return m_doc->groupList(); }
    int proximity(MNGuest *a, MNGuest *b) const override { return m_doc->proximity(a, b); }
    MNProximityTable proximities() const override { return m_doc->proximities(); }
    const QList<MNCustomGuestField> &customFields() const override { return m_doc->customFields(); }
    int customFieldProximity(int field, MNGuest *a, MNGuest *b) const override
    {
        return m_doc->customFieldProximity(field, a, b);
    }
    double chairSize() const override { return m_doc->chairSize(); }

private:
    // Not owned; the document must outlive the candidate.
    MNDocument *m_doc;
    // Holds occupied seats only: a seat is emptied by removing its key, not by storing a null
    // guest.
    QHash<QPair<const MNTable *, int>, MNGuest *> m_seats;
};

// The table is added beside those of the small plan, which lets the resize rows choose their own
// seat count.
MNTable *addUnseatingRoundTable(MNDocument &doc, int seats)
{
    return MNPlanBuilder(doc).table(QStringLiteral("Round"), seats).at(3000, 3000).add();
}

// Where a guest sits, as "table index:seat", or "-" without a seat.
QString unseatingPlaceOf(const MNDocument &doc, const MNGuest *guest)
{
    // Indexes and seats both count from 0, so "0:6" is the seventh seat of the first table.
    MNTable *table = nullptr;
    int seat = -1;
    if (!doc.findGuest(guest, &table, &seat))
        return QStringLiteral("-");
    return QStringLiteral("%1:%2").arg(doc.tableIndex(table)).arg(seat);
}

// The score the plan has after a full rescore; the plan is left rescored.
int fullRescore(MNDocument &doc)
{
    // This overwrites the score the operation under test left behind. Callers must read
    // totalScore() into a local first: with both calls inside one QCOMPARE the evaluation order is
    // open, and the plan could end up compared with itself.
    doc.rescore();
    return doc.totalScore();
}

} // namespace

// Qt Test runs each private slot as a test, with init() and cleanup() around every test function
// and every data row, so no test sees another's plan. A slot ending in _data supplies the rows for
// the slot of the same name.
class TestUnseating : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void unassignUnseatedGuests();
    void unassignTwoAtOneTable();
    void unassignGuestOfAnotherPlan();
    void unassignIncompatibleRsvp();
    void unlockedGuestsAtTable();

    void resizeTableSeats_data();
    void resizeTableSeats();
    void resizeRescoresAndRefuses();

    void applyKeepsLockedGuests();
    void applyRecordsMoves();
    void applyCurrentSeating();
    void applyWithoutRecordingKeepsEntries();
    void applyRenewsSeatedCount();

    void applyDisplayNameFormat();
    void refreshAnonymousGuests();
    void toggleTitleFullStops();
    void toggleTitleFullStopsWithoutTitles();
    void titleAndSuffixRankings();
    void lengthUnitName_data();
    void lengthUnitName();

private:
    // Declared before the document so that, even without cleanup(), the document is destroyed
    // first.
    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<MNDocument> m_doc;
    // Refers to guests and tables of the current document, so it has to be refilled whenever a new
    // document is made.
    MNPlanFixture m_plan;
};

// The settings have to be in place before the document is created and filled.
void TestUnseating::init()
{
    m_settings = std::make_unique<MNTestSettings>();
    m_doc = std::make_unique<MNDocument>();
    m_plan = buildSmallPlan(*m_doc);
}

// Reverse order of init(): the document goes while its settings still exist.
void TestUnseating::cleanup()
{
    m_doc.reset();
    m_settings.reset();
}

void TestUnseating::unassignUnseatedGuests()
{
    // Gives needsSaving() a known false start; building the plan would otherwise hide whether the
    // call changed anything.
    markPlanSaved(m_doc.get());
    ChangeLog log(m_doc.get());
    // Guests 4 and 7 have no seat in the small plan, and the null entry has to be skipped. With
    // nobody to unseat, even a call that asks for signals stays silent.
    m_doc->unassignGuests({ m_plan.guests.at(4), m_plan.guests.at(7), nullptr }, false, true);
    QVERIFY(!m_doc->needsSaving());
    QCOMPARE(log.order, QStringList());
}

void TestUnseating::unassignTwoAtOneTable()
{
    MNGuest *ann = m_plan.guests.at(0);
    MNGuest *bob = m_plan.guests.at(1);
    MNTable *round = m_plan.roundTable;
    // Starts from a valid score, so that the comparison at the end tests what unseating did to it.
    m_doc->rescore();
    markPlanSaved(m_doc.get());
    ChangeLog log(m_doc.get());

    m_doc->unassignGuests({ ann, bob }, true, true);

    QCOMPARE(unseatingPlaceOf(*m_doc, ann), QStringLiteral("-"));
    QCOMPARE(unseatingPlaceOf(*m_doc, bob), QStringLiteral("-"));
    QVERIFY(!round->guest(0) && !round->guest(1));
    // The score comes first and the modified signal last, after the lists of what changed.
    QCOMPARE(log.order, QStringList({ "score", "guests", "tables", "seats", "modified" }));
    QCOMPARE(log.guests, QList<MNGuest *>({ ann, bob }));
    // The three lists run in parallel, one entry per unseated guest. The round table therefore
    // appears twice, once for seat 0 and once for seat 1.
    QCOMPARE(log.tables, QList<MNTable *>({ round, round }));
    QCOMPARE(log.seats, QList<TableSeat>({ { round, 0 }, { round, 1 } }));
    QVERIFY(m_doc->needsSaving());

    // The score left by unseating must equal one computed from scratch.
    const int score = m_doc->totalScore();
    QCOMPARE(score, fullRescore(*m_doc));
}

void TestUnseating::unassignGuestOfAnotherPlan()
{
    MNDocument other;
    const MNPlanFixture foreign = buildSmallPlan(other);
    // Ann's counterpart sits at 0:0 in the other plan. Asking this document to unseat her must not
    // reach into that plan.
    m_doc->unassignGuest(foreign.guests.at(0), false, false);
    QCOMPARE(unseatingPlaceOf(other, foreign.guests.at(0)), QStringLiteral("0:0"));
}

void TestUnseating::unassignIncompatibleRsvp()
{
    const QList<MNGuest *> &g = m_plan.guests;
    // Accepted and arrived only: Carl (sent) and Dora (unset) may not sit.
    m_settings->store()->setAssignmentRsvpAllow(2);
    // Carl is locked to show that an RSVP that is not allowed outweighs the lock: he loses both
    // lock and seat.
    g.at(2)->setLocked(true);
    m_doc->rescore();
    ChangeLog log(m_doc.get());

    m_doc->unassignGuestsWithIncompatibleRsvp();

    QVERIFY(!g.at(2)->isLocked());
    QCOMPARE(unseatingPlaceOf(*m_doc, g.at(2)), QStringLiteral("-"));
    QCOMPARE(unseatingPlaceOf(*m_doc, g.at(3)), QStringLiteral("-"));
    // Eve is missing from the list although her RSVP does not fit either, because she had no seat
    // to lose.
    QCOMPARE(log.guests, QList<MNGuest *>({ g.at(2), g.at(3) }));
    // The others keep their seats; Eve (declined) stays as she was.
    QCOMPARE(unseatingPlaceOf(*m_doc, g.at(0)), QStringLiteral("0:0"));
    QCOMPARE(unseatingPlaceOf(*m_doc, g.at(5)), QStringLiteral("1:0"));
    QCOMPARE(unseatingPlaceOf(*m_doc, g.at(6)), QStringLiteral("1:1"));
    QCOMPARE(unseatingPlaceOf(*m_doc, g.at(4)), QStringLiteral("-"));
    const int score = m_doc->totalScore();
    QCOMPARE(score, fullRescore(*m_doc));

    // Nothing left to unseat: nothing happens.
    log.order.clear();
    m_doc->unassignGuestsWithIncompatibleRsvp();
    QVERIFY(log.order.isEmpty());
}

void TestUnseating::unlockedGuestsAtTable()
{
    const QList<MNGuest *> &g = m_plan.guests;
    // Bob's lock takes seat 1 out of the result, and guest 7 is seated on 6 to leave a gap at 4
    // and 5.
    g.at(1)->setLocked(true);
    m_doc->seatGuests({ { g.at(7), m_plan.roundTable, 6 } }, false, false);
    // The result follows the seats 0, 2, 3 and 6, passing over the locked guest and the empty
    // seats.
    QCOMPARE(m_doc->unlockedGuestsAtTable(m_plan.roundTable),
             QList<MNGuest *>({ g.at(0), g.at(2), g.at(3), g.at(7) }));
    // Gina, on seat 1 of this table, is locked in the small plan, which leaves only guest 5.
    QCOMPARE(m_doc->unlockedGuestsAtTable(m_plan.rectTable), QList<MNGuest *>({ g.at(5) }));
    QVERIFY(m_doc->unlockedGuestsAtTable(nullptr).isEmpty());
}

void TestUnseating::resizeTableSeats_data()
{
    // Positions in the lists stand for guests: entry i of "occupied" is the starting seat of guest
    // i, and entry i of "expected" the final one. "announced" holds guest indexes instead.
    QTest::addColumn<int>("seatCount");
    QTest::addColumn<QList<int>>("occupied");
    QTest::addColumn<int>("newCount");
    // The seat each guest ends on, -1 for none.
    QTest::addColumn<QList<int>>("expected");
    // The guests announced as changed, in order.
    QTest::addColumn<QList<int>>("announced");

    // The guests on 0, 3 and 7 end on 0, 1 and 3: their order is kept, but a gap may remain. Guest
    // 0 is announced too, although the seat number is unchanged.
    QTest::newRow("8 to 4, guests close up in order")
            << 8 << QList<int> { 0, 3, 7 } << 4 << QList<int> { 0, 1, 3 } << QList<int> { 0, 1, 2 };
    // Only the two who lose their seats are announced, the one from the highest seat first; the
    // four who stay are not mentioned.
    QTest::newRow("full 6 to 4") << 6 << QList<int> { 0, 1, 2, 3, 4, 5 } << 4
                                 << QList<int> { 0, 1, 2, 3, -1, -1 } << QList<int> { 5, 4 };
    // One guest too many: the one from seat 5 is left without a seat, while those from 0, 2 and 3
    // close up to 0, 1 and 2. All four are announced, in guest order.
    QTest::newRow("four guests to 3 seats")
            << 6 << QList<int> { 0, 2, 3, 5 } << 3 << QList<int> { 0, 1, 2, -1 }
            << QList<int> { 0, 1, 2, 3 };
    // A count of zero is valid and empties the table, again from the highest occupied seat down.
    QTest::newRow("to no seats") << 4 << QList<int> { 0, 2 } << 0 << QList<int> { -1, -1 }
                                 << QList<int> { 1, 0 };
    QTest::newRow("more seats") << 4 << QList<int> { 1, 3 } << 6 << QList<int> { 1, 3 }
                                << QList<int> {};
    QTest::newRow("same count") << 4 << QList<int> { 1, 3 } << 4 << QList<int> { 1, 3 }
                                << QList<int> {};
}

void TestUnseating::resizeTableSeats()
{
    QFETCH(int, seatCount);
    QFETCH(QList<int>, occupied);
    QFETCH(int, newCount);
    QFETCH(QList<int>, expected);
    QFETCH(QList<int>, announced);

    MNTable *table = addUnseatingRoundTable(*m_doc, seatCount);
    QCOMPARE(table->seatCount(), seatCount);
    // Clears the plan's own seating first, so that the guests placed below sit nowhere else.
    m_doc->unassignGuests(m_plan.guests, false, false);
    for (int i = 0; i < occupied.size(); ++i)
        m_doc->setOccupant(table, occupied.at(i), m_plan.guests.at(i));
    // Marking the plan saved and starting the log come after the seating, so that neither counts
    // the setup.
    markPlanSaved(m_doc.get());
    ChangeLog log(m_doc.get());

    m_doc->resizeTableSeats(table, newCount, false, true);

    QCOMPARE(table->seatCount(), newCount);
    // The score vectors must match the new seat count although this call asks for no rescoring.
    // For the row with no seats, a missing entry also reads as size 0.
    QCOMPARE(m_doc->seatScoreVectors().value(table).size(), newCount);
    for (int i = 0; i < expected.size(); ++i) {
        MNGuest *guest = m_plan.guests.at(i);
        int seat = -1;
        const bool seated = m_doc->findGuest(guest, nullptr, &seat);
        QCOMPARE(seated ? seat : -1, expected.at(i));
        // The guest's own table pointer has to agree with what the document finds.
        QCOMPARE(guest->table() != nullptr, seated);
    }
    QList<MNGuest *> announcedGuests;
    for (int i : announced)
        announcedGuests << m_plan.guests.at(i);
    // For rows that announce nobody the log's list was never filled, so it equals the empty
    // expectation.
    QCOMPARE(log.guests, announcedGuests);
    QCOMPARE(log.tables, QList<MNTable *>({ table }));
    // Tables come before guests here, the reverse of unseating. The tables and modified signals
    // arrive even when the count stays the same.
    QCOMPARE(log.order,
             announced.isEmpty() ? QStringList({ "tables", "modified" })
                                 : QStringList({ "tables", "guests", "modified" }));
    // The same number of seats leaves the plan as it was.
    QCOMPARE(m_doc->needsSaving(), newCount != seatCount);
}

void TestUnseating::resizeRescoresAndRefuses()
{
    m_doc->rescore();
    // Leaves seats 0 and 1, so Carl on seat 2 cannot stay. The score must be right afterwards
    // although no signals are asked for.
    m_doc->resizeTableSeats(m_plan.roundTable, 2, true, false);
    QCOMPARE(unseatingPlaceOf(*m_doc, m_plan.guests.at(2)), QStringLiteral("-"));
    const int score = m_doc->totalScore();
    QCOMPARE(score, fullRescore(*m_doc));

    MNDocument other;
    const MNPlanFixture foreign = buildSmallPlan(other);
    ChangeLog log(m_doc.get());
    // A null table, a negative count and a table of another plan are each refused: no seat count
    // changes and no signal is sent, although signals are asked for.
    m_doc->resizeTableSeats(nullptr, 2, true, true);
    m_doc->resizeTableSeats(m_plan.rectTable, -1, true, true);
    m_doc->resizeTableSeats(foreign.roundTable, 2, true, true);
    QCOMPARE(m_plan.rectTable->seatCount(), 6);
    QCOMPARE(foreign.roundTable->seatCount(), 8);
    QVERIFY(log.order.isEmpty());
}

void TestUnseating::applyKeepsLockedGuests()
{
    const QList<MNGuest *> &g = m_plan.guests;
    MNGuest *dora = g.at(3);
    MNGuest *gina = g.at(6); // locked, on seat 1 of the rectangular table
    m_doc->rescore();
    CandidateSeating candidate(m_doc.get());
    // In the candidate Dora takes Gina's seat, and Gina has none.
    candidate.place(m_plan.rectTable, 1, dora);
    candidate.rescore();

    // Gina's lock wins over the candidate. Dora is not put back on round seat 3, which the
    // candidate has vacated, so she ends without a seat.
    m_doc->applySeatingSolution(&candidate, true);

    QCOMPARE(unseatingPlaceOf(*m_doc, gina), QStringLiteral("1:1"));
    QCOMPARE(unseatingPlaceOf(*m_doc, dora), QStringLiteral("-"));
    QCOMPARE(unseatingPlaceOf(*m_doc, g.at(0)), QStringLiteral("0:0"));
    // Only Dora's change is recorded; Gina never moved in the plan. A default TableSeat as the
    // target means no seat.
    QCOMPARE(m_doc->assignmentChanges().size(), 1);
    const AssignmentChange change = m_doc->assignmentChanges().first();
    QCOMPARE(change.guest, dora);
    QCOMPARE(change.from, (TableSeat { m_plan.roundTable, 3 }));
    QCOMPARE(change.to, TableSeat());
    // The candidate's score counted Dora on Gina's seat; the plan's must not.
    const int score = m_doc->totalScore();
    QCOMPARE(score, fullRescore(*m_doc));
}

void TestUnseating::applyRecordsMoves()
{
    const QList<MNGuest *> &g = m_plan.guests;
    MNTable *round = m_plan.roundTable;
    CandidateSeating candidate(m_doc.get());
    candidate.place(round, 0, nullptr); // Ann loses her seat
    candidate.place(round, 6, g.at(1)); // Bob moves
    candidate.place(round, 5, g.at(4)); // Eve gets a seat
    // The candidate must have current scores of its own, since applying with recording takes them
    // over, as checked at the end.
    candidate.rescore();
    ChangeLog log(m_doc.get());

    m_doc->applySeatingSolution(&candidate, true);

    QCOMPARE(unseatingPlaceOf(*m_doc, g.at(0)), QStringLiteral("-"));
    QCOMPARE(unseatingPlaceOf(*m_doc, g.at(1)), QStringLiteral("0:6"));
    QCOMPARE(unseatingPlaceOf(*m_doc, g.at(4)), QStringLiteral("0:5"));
    // One entry for each guest whose place differs, in the order Ann, Bob, Eve. A null table with
    // seat -1 stands for no seat on either side of the change.
    const QList<AssignmentChange> &changes = m_doc->assignmentChanges();
    QCOMPARE(changes.size(), 3);
    QCOMPARE(changes.at(0).guest, g.at(0));
    QCOMPARE(changes.at(0).from, (TableSeat { round, 0 }));
    QCOMPARE(changes.at(0).to, (TableSeat { nullptr, -1 }));
    QCOMPARE(changes.at(1).guest, g.at(1));
    QCOMPARE(changes.at(1).from, (TableSeat { round, 1 }));
    QCOMPARE(changes.at(1).to, (TableSeat { round, 6 }));
    QCOMPARE(changes.at(2).guest, g.at(4));
    QCOMPARE(changes.at(2).from, (TableSeat { nullptr, -1 }));
    QCOMPARE(changes.at(2).to, (TableSeat { round, 5 }));
    // Applying sends none of the signals the log listens to, even with three guests moved.
    QVERIFY(log.order.isEmpty());

    // A live application takes the candidate's score over, and that score is
    // the plan's.
    const int score = m_doc->totalScore();
    QCOMPARE(score, candidate.totalScore());
    QCOMPARE(score, fullRescore(*m_doc));
}

void TestUnseating::applyCurrentSeating()
{
    m_doc->rescore();
    CandidateSeating candidate(m_doc.get());
    candidate.rescore();
    // A candidate equal to the plan yields no entries, since only differences are recorded.
    m_doc->applySeatingSolution(&candidate, true);
    QVERIFY(m_doc->assignmentChanges().isEmpty());
    QCOMPARE(unseatingPlaceOf(*m_doc, m_plan.guests.at(3)), QStringLiteral("0:3"));
    const int score = m_doc->totalScore();
    QCOMPARE(score, fullRescore(*m_doc));

    // A null candidate and the document itself are both ignored; the seating must survive being
    // offered to itself.
    m_doc->applySeatingSolution(nullptr, true);
    m_doc->applySeatingSolution(m_doc.get(), true);
    QCOMPARE(unseatingPlaceOf(*m_doc, m_plan.guests.at(3)), QStringLiteral("0:3"));
}

void TestUnseating::applyWithoutRecordingKeepsEntries()
{
    CandidateSeating first(m_doc.get());
    first.place(m_plan.roundTable, 5, m_plan.guests.at(0));
    first.rescore();
    // Records Ann's move from seat 0 to 5, the entry that has to survive the second application.
    m_doc->applySeatingSolution(&first, true);
    QCOMPARE(m_doc->assignmentChanges().size(), 1);

    // The final application of a search: the candidate's scores need not
    // describe the plan (here they are incomplete), so the plan is rescored.
    CandidateSeating last(m_doc.get());
    last.place(m_plan.roundTable, 6, m_plan.guests.at(1));
    last.rescore();
    // Makes the candidate's scores incomplete on purpose; taking them over would leave the plan
    // without its seat vectors.
    last.seatScoreVectors().clear();
    m_doc->applySeatingSolution(&last, false);

    // Bob's move to seat 6 takes effect but adds no entry, and Ann's earlier one is not cleared.
    QCOMPARE(m_doc->assignmentChanges().size(), 1);
    QCOMPARE(m_doc->assignmentChanges().first().guest, m_plan.guests.at(0));
    QCOMPARE(unseatingPlaceOf(*m_doc, m_plan.guests.at(1)), QStringLiteral("0:6"));
    // Both values are read before fullRescore() renews them, so they show what applying left
    // behind.
    const int score = m_doc->totalScore();
    const int vectors = m_doc->seatScoreVectors().size();
    QCOMPARE(score, fullRescore(*m_doc));
    QCOMPARE(vectors, m_doc->seatScoreVectors().size());
}

void TestUnseating::applyRenewsSeatedCount()
{
    m_doc->rescore();
    CandidateSeating candidate(m_doc.get());
    // Eve had no seat, so the candidate seats one guest more than the plan.
    candidate.place(m_plan.roundTable, 7, m_plan.guests.at(4));
    candidate.rescore();
    // Ranking caches the number of seated guests of both seatings.
    QVERIFY(m_doc->isWorseThan(candidate));

    m_doc->applySeatingSolution(&candidate, true);

    QCOMPARE(m_doc->totalScore(), candidate.totalScore());
    // Neither seating may rank below the other once they are equal. A count cached before applying
    // would still make the plan look one guest short.
    QVERIFY(!m_doc->isWorseThan(candidate));
    QVERIFY(!candidate.isWorseThan(*m_doc));
}

void TestUnseating::applyDisplayNameFormat()
{
    const QList<MNGuest *> &g = m_plan.guests;
    // The names are rebuilt from this setting. The format passed to the calls below is the former
    // one, used to recognise names that were not set by hand.
    m_settings->store()->setDefaultDisplayName(QStringLiteral("{last}, {first}"));
    g.at(1)->setDisplayName(QStringLiteral("Bobby"));
    markPlanSaved(m_doc.get());
    ChangeLog log(m_doc.get());

    // Ann's name matches the former format and becomes "Smith, Ann". "Bobby" does not match it,
    // and with false as the second argument it is kept.
    m_doc->applyDisplayNameFormat(QStringLiteral("{first} {last}"), false);

    QCOMPARE(g.at(0)->displayName(), QStringLiteral("Smith, Ann"));
    QCOMPARE(g.at(1)->displayName(), QStringLiteral("Bobby"));
    QCOMPARE(log.guests.size(), g.size() - 1);
    QVERIFY(!log.guests.contains(g.at(1)));
    QCOMPARE(log.order, QStringList({ "guests", "modified" }));
    QVERIFY(m_doc->needsSaving());

    // Nothing left to change: nothing emitted.
    log.order.clear();
    m_doc->applyDisplayNameFormat(QStringLiteral("{last}, {first}"), false);
    QVERIFY(log.order.isEmpty());

    // With true, names set by hand are replaced as well. Only Bob is announced, because the others
    // already have the new form.
    m_doc->applyDisplayNameFormat(QStringLiteral("{first} {last}"), true);
    QCOMPARE(g.at(1)->displayName(), QStringLiteral("Smith, Bob"));
    QCOMPARE(log.guests, QList<MNGuest *>({ g.at(1) }));

    g.at(2)->setDisplayName(QStringLiteral("Charlie"));
    // Resetting a single guest also uses the format from the settings.
    m_doc->resetDisplayName(g.at(2));
    QCOMPARE(g.at(2)->displayName(), QStringLiteral("Jones, Carl"));
}

void TestUnseating::refreshAnonymousGuests()
{
    ChangeLog log(m_doc.get());
    m_doc->refreshAnonymousGuests();
    QVERIFY(log.order.isEmpty());
    // Set in the order 3, 1 but announced as 1, 3, so the list follows the plan and not the order
    // of the changes. No modified signal follows.
    m_plan.guests.at(3)->setAnon(true);
    m_plan.guests.at(1)->setAnon(true);
    m_doc->refreshAnonymousGuests();
    QCOMPARE(log.order, QStringList({ "guests" }));
    QCOMPARE(log.guests, QList<MNGuest *>({ m_plan.guests.at(1), m_plan.guests.at(3) }));
}

void TestUnseating::toggleTitleFullStops()
{
    const QList<MNGuest *> &g = m_plan.guests;
    // "Dr" is not one of the words handled: it neither decides the direction nor changes in either
    // run.
    g.at(0)->setTitle(QStringLiteral("Dr"));
    g.at(1)->setTitle(QStringLiteral("Mrs."));
    g.at(1)->setDisplayName(QStringLiteral("Mrs. Smith"));
    g.at(2)->setTitle(QStringLiteral("mr"));
    g.at(2)->setDisplayName(QStringLiteral("Mr & Mrs. Jones"));
    g.at(3)->setDisplayName(QStringLiteral("Missy Mrsa"));
    // An anonymous guest shows a name made from its group's; its own display
    // name follows the titles like any other.
    g.at(4)->setDisplayName(QStringLiteral("Miss. Eve Jones"));
    g.at(4)->setAnon(true);
    // Kept for comparison: the toggle must change the guest's own name and leave the shown one
    // alone.
    const QString anonymousName = g.at(4)->displayName();
    QVERIFY(anonymousName != g.at(4)->ownDisplayName());
    markPlanSaved(m_doc.get());
    ChangeLog log(m_doc.get());

    // The first title with a title word has its full stop: they all go.
    m_doc->toggleTitleFullStops();
    QCOMPARE(g.at(1)->title(), QStringLiteral("Mrs"));
    QCOMPARE(g.at(1)->displayName(), QStringLiteral("Mrs Smith"));
    QCOMPARE(g.at(2)->title(), QStringLiteral("mr"));
    QCOMPARE(g.at(2)->displayName(), QStringLiteral("Mr & Mrs Jones"));
    QCOMPARE(g.at(4)->ownDisplayName(), QStringLiteral("Miss Eve Jones"));
    QCOMPARE(g.at(4)->displayName(), anonymousName);
    QCOMPARE(log.order, QStringList({ "guests", "refresh", "modified" }));
    // Carl is listed for his display name alone, as his title "mr" had no full stop to lose. Ann
    // and Dora are unchanged and left out.
    QCOMPARE(log.guests, QList<MNGuest *>({ g.at(1), g.at(2), g.at(4) }));
    QVERIFY(m_doc->needsSaving());

    // Run again: every title word gets its full stop, in its own letter case;
    // words that only begin like one are left alone.
    m_doc->toggleTitleFullStops();
    QCOMPARE(g.at(0)->title(), QStringLiteral("Dr"));
    QCOMPARE(g.at(1)->title(), QStringLiteral("Mrs."));
    QCOMPARE(g.at(1)->displayName(), QStringLiteral("Mrs. Smith"));
    QCOMPARE(g.at(2)->title(), QStringLiteral("mr."));
    QCOMPARE(g.at(2)->displayName(), QStringLiteral("Mr. & Mrs. Jones"));
    QCOMPARE(g.at(3)->displayName(), QStringLiteral("Missy Mrsa"));
    QCOMPARE(g.at(4)->ownDisplayName(), QStringLiteral("Miss. Eve Jones"));
}

void TestUnseating::toggleTitleFullStopsWithoutTitles()
{
    const QList<MNGuest *> &g = m_plan.guests;
    g.at(0)->setTitle(QStringLiteral("Dr"));
    // The title word stands only in a display name. The direction is taken from guests' titles, so
    // nothing is toggled and only the refresh signal is sent.
    g.at(1)->setDisplayName(QStringLiteral("Mr Smith"));
    markPlanSaved(m_doc.get());
    ChangeLog log(m_doc.get());
    m_doc->toggleTitleFullStops();
    QCOMPARE(g.at(1)->displayName(), QStringLiteral("Mr Smith"));
    QCOMPARE(log.order, QStringList({ "refresh" }));
    QVERIFY(!m_doc->needsSaving());
}

void TestUnseating::titleAndSuffixRankings()
{
    MNUserSettings *settings = m_settings->store();
    settings->initDefaultTitlesAndSuffixes();
    const QStringList presets = settings->titleNames();
    // The comparison of the first two presets below needs at least two.
    QVERIFY(presets.size() >= 2);
    m_plan.guests.at(0)->setTitle(QStringLiteral("Admiral"));

    settings->setSortTitlesByPreferenceOrder(true);
    // Changing the setting is not enough; the ranks are rebuilt or dropped by this call.
    m_doc->updateTitleSortOrder();
    QVERIFY(MNGuest::titleRanksExist());
    QVERIFY(MNGuest::titleRank(presets.at(0)) < MNGuest::titleRank(presets.at(1)));
    // A title used by a guest but not among the presets is ranked after all of them.
    QVERIFY(MNGuest::titleRank(presets.last()) < MNGuest::titleRank(QStringLiteral("Admiral")));

    // The ranks are static in MNGuest and outlive the document, so they are switched off again
    // before the next test.
    settings->setSortTitlesByPreferenceOrder(false);
    m_doc->updateTitleSortOrder();
    QVERIFY(!MNGuest::titleRanksExist());

    settings->setSortSuffixesByPreferenceOrder(true);
    m_doc->updateSuffixSortOrder();
    // Ranks for suffixes depend on there being any to rank, so the expectation follows the preset
    // list.
    QCOMPARE(MNGuest::suffixRanksExist(), !settings->suffixNames().isEmpty());
    settings->setSortSuffixesByPreferenceOrder(false);
    m_doc->updateSuffixSortOrder();
    QVERIFY(!MNGuest::suffixRanksExist());
}

void TestUnseating::lengthUnitName_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("abbreviated");
    QTest::addColumn<QString>("expected");
    QTest::newRow("metres") << 0 << false << QStringLiteral("metres");
    QTest::newRow("m") << 0 << true << QStringLiteral("m");
    QTest::newRow("feet") << 1 << false << QStringLiteral("feet");
    QTest::newRow("ft") << 1 << true << QStringLiteral("ft");
    // Units other than 0 and 1, negative ones included, have no name. QString() compares equal to
    // any empty string here.
    QTest::newRow("plan units") << 2 << true << QString();
    QTest::newRow("negative") << -1 << false << QString();
}

void TestUnseating::lengthUnitName()
{
    QFETCH(int, unit);
    QFETCH(bool, abbreviated);
    QFETCH(QString, expected);
    QCOMPARE(MNDocument::lengthUnitName(unit, abbreviated), expected);
}

// The moc output is included below because a class with Q_OBJECT is defined in this source file
// and not in a header.
MN_TEST_MAIN(TestUnseating)
#include "tst_unseating.moc"
