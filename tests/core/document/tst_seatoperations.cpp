// Moving guests onto seats, the document's proximity answers, seat texts,
// proximity pairs, barcode ids and the small queries beside them.
#include "mndocument.h"

#include "mngroup.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnpixmap.h"
#include "mnplanbuilder.h"
#include "mnplanfixture.h"
#include "mntable.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QTest>

#include <memory>

namespace {

// Records the document's seat-change signals in the order they arrive, with
// their lists.
class SeatSignals : public QObject
{
public:
    // The recorder is the context object of each connection, so Qt drops them when it goes out of
    // scope. Tests create it after their setup, since signals sent before that point are not in
    // the log.
    explicit SeatSignals(MNDocument *doc)
    {
        // Each handler adds its word to the order and replaces its stored list. After two signals
        // of one kind the order shows both, but the list is that of the second.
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
        connect(doc, &MNDocument::eventEditAffinity, this, [this](MNGuest *a, MNGuest *b) {
            order << QStringLiteral("affinity");
            affinity = { a, b };
        });
        connect(doc, &MNDocument::eventScoreChange, this,
                [this] { order << QStringLiteral("score"); });
        connect(doc, &MNDocument::eventModified, this,
                [this] { order << QStringLiteral("modified"); });
    }
    // Tests compare this list as a whole, so a signal that is extra, missing or out of turn fails
    // them.
    QStringList order;
    QList<MNGuest *> guests;
    QList<MNTable *> tables;
    QList<TableSeat> seats;
    QPair<MNGuest *, MNGuest *> affinity;
};

// Where a guest sits, as "table index:seat", or "-" without a seat.
QString placeOf(const MNDocument &doc, const MNGuest *guest)
{
    // findGuest hands back the place through these two pointers and says by its result whether
    // there is one, so they are read after a true answer.
    MNTable *table = nullptr;
    int seat = -1;
    if (!doc.findGuest(guest, &table, &seat))
        return QStringLiteral("-");
    // Both numbers count from 0. In the small plan the round table has index 0 and the rectangular
    // one index 1, so "0:3" is the fourth seat of the round table.
    return QStringLiteral("%1:%2").arg(doc.tableIndex(table)).arg(seat);
}

// The index is the slot in a guest's custom values that the field reads and writes. It need not be
// the field's position in the document's list, which customFieldProximity relies on.
MNCustomGuestField customField(int type, const QString &name, int index,
                               const QStringList &values = {})
{
    return MNCustomGuestField(type, name, values, QVariant(), QString(), 1.0, index);
}

} // namespace

// Qt Test runs the private slots as tests in the order of their declaration, with init before and
// cleanup after each test and each data row. No test therefore sees seats, ids or levels that
// another one changed.
class TestSeatOperations : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void findGuest();
    void swapAtOneTable();
    void swapAcrossTables();
    void displaceOccupant();
    void moveToEmptySeatOfAnotherTable();
    void seatAlreadyHeld();
    void sameGuestTwice();
    void badRequestsAreSkipped();
    void rescoreAfterSeatingEqualsFullRescore();

    void proximityIsOrderIndependent();
    void setProximityNeutralRemoves();
    void nearNotNextToSetFollowsRescore();
    // Qt Test does not count a slot ending in _data as a test. It calls it to fill the rows for
    // the slot of the same name without the ending.
    void customFieldProximity_data();
    void customFieldProximity();
    void proximityPairsByLevel();
    void proximityPairsFromCustomFields();

    void tableAndSeatText();
    void barcodeIds();
    void movableGroupMembers();
    void removeGuestFromGroup();
    void singleLineValues();

private:
    // Declared before the document, so that even without cleanup the members are destroyed in the
    // right order: document first, settings after it.
    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<MNDocument> m_doc;
    // Holds plain pointers to the guests, tables and groups of m_doc. They are good from init to
    // cleanup, and init fills them anew for the next test.
    MNPlanFixture m_plan;
};

// The tests lean on this starting plan: guests 0 to 3 (Ann, Bob, Carl, Dora) sit on seats 0 to 3
// of the round table, Fred (5) on seat 0 of the rectangular one, and Gina (6) is seated too. Eve
// (4) and Hugo (7) have no seat.
void TestSeatOperations::init()
{
    // The settings come first, so that the document is built and filled while the test's settings
    // are in place.
    m_settings = std::make_unique<MNTestSettings>();
    m_doc = std::make_unique<MNDocument>();
    m_plan = buildSmallPlan(*m_doc);
}

void TestSeatOperations::cleanup()
{
    // The reverse of init: the document goes while the test's settings still exist.
    m_doc.reset();
    m_settings.reset();
}

void TestSeatOperations::findGuest()
{
    MNTable *table = nullptr;
    int seat = -1;
    QVERIFY(m_doc->findGuest(m_plan.guests.at(2), &table, &seat));
    QCOMPARE(table, m_plan.roundTable);
    QCOMPARE(seat, 2);
    // Table and seat may be left out when the caller only asks whether the guest is seated.
    QVERIFY(m_doc->findGuest(m_plan.guests.at(2)));
    QVERIFY(!m_doc->findGuest(m_plan.guests.at(4), &table, &seat));
    QVERIFY(!m_doc->findGuest(nullptr, &table, &seat));

    // setOccupant leaves the guest's previous seat alone; once the second seat
    // is emptied the guest has no table link and counts as unseated.
    m_doc->setOccupant(m_plan.roundTable, 5, m_plan.guests.at(2));
    QCOMPARE(m_plan.roundTable->guest(2), m_plan.guests.at(2));
    // Carl was placed on seat 5 on top of seat 2. Emptying seat 5 clears his table link although
    // this call does not name seat 2, so code that moves guests has to empty the old seat itself.
    m_doc->setOccupant(m_plan.roundTable, 5, nullptr);
    QVERIFY(!m_plan.guests.at(2)->table());
    QVERIFY(!m_doc->findGuest(m_plan.guests.at(2)));
}

void TestSeatOperations::swapAtOneTable()
{
    MNGuest *ann = m_plan.guests.at(0);
    MNGuest *dora = m_plan.guests.at(3);
    MNTable *round = m_plan.roundTable;
    // Clears the unsaved mark left by building the plan, so that needsSaving at the end can only
    // come from the swap.
    markPlanSaved(m_doc.get());
    SeatSignals log(m_doc.get());

    // The first flag asks for a rescore and the second for signals. With the first one off, no
    // "score" entry may turn up in the log below.
    m_doc->seatGuests({ { ann, round, 3 } }, false, true);

    QCOMPARE(placeOf(*m_doc, ann), QStringLiteral("0:3"));
    QCOMPARE(placeOf(*m_doc, dora), QStringLiteral("0:0"));
    QCOMPARE(log.order, QStringList({ "guests", "tables", "seats", "modified" }));
    // The guest named in the request comes first, then the one who had to make way.
    QCOMPARE(log.guests, QList<MNGuest *>({ ann, dora }));
    // Both seats belong to the round table, which is listed once.
    QCOMPARE(log.tables, QList<MNTable *>({ round }));
    // In a swap the requested seat comes first and the seat given in exchange second: Ann goes
    // from 0 to 3, so the list reads 3, 0.
    QCOMPARE(log.seats, QList<TableSeat>({ { round, 3 }, { round, 0 } }));
    QVERIFY(m_doc->needsSaving());
}

void TestSeatOperations::swapAcrossTables()
{
    MNGuest *bob = m_plan.guests.at(1);
    MNGuest *fred = m_plan.guests.at(5);
    SeatSignals log(m_doc.get());

    // Bob sits at 0:1 and asks for 1:0, where Fred sits. Fred gets Bob's old seat, so a swap works
    // between tables as it does within one.
    m_doc->seatGuests({ { bob, m_plan.rectTable, 0 } }, false, true);

    QCOMPARE(placeOf(*m_doc, bob), QStringLiteral("1:0"));
    QCOMPARE(placeOf(*m_doc, fred), QStringLiteral("0:1"));
    QCOMPARE(log.guests, QList<MNGuest *>({ bob, fred }));
    // Both tables are listed because each receives a guest. The table of the request comes first.
    QCOMPARE(log.tables, QList<MNTable *>({ m_plan.rectTable, m_plan.roundTable }));
    QCOMPARE(log.seats, QList<TableSeat>({ { m_plan.rectTable, 0 }, { m_plan.roundTable, 1 } }));
}

void TestSeatOperations::displaceOccupant()
{
    MNGuest *ann = m_plan.guests.at(0);
    MNGuest *hugo = m_plan.guests.at(7);
    SeatSignals log(m_doc.get());

    // Hugo has no seat to offer in exchange, so Ann cannot be swapped and ends up without a seat.
    m_doc->seatGuests({ { hugo, m_plan.roundTable, 0 } }, false, true);

    QCOMPARE(placeOf(*m_doc, hugo), QStringLiteral("0:0"));
    QCOMPARE(placeOf(*m_doc, ann), QStringLiteral("-"));
    // The displaced guest's own link must be cleared as well, not just the seat's occupant.
    QVERIFY(!ann->table());
    QCOMPARE(log.order, QStringList({ "guests", "tables", "seats", "modified" }));
    QCOMPARE(log.guests, QList<MNGuest *>({ hugo, ann }));
    QCOMPARE(log.tables, QList<MNTable *>({ m_plan.roundTable }));
    // One seat, since Hugo left none behind. Compare the two entries that a swap gives.
    QCOMPARE(log.seats, QList<TableSeat>({ { m_plan.roundTable, 0 } }));
}

void TestSeatOperations::moveToEmptySeatOfAnotherTable()
{
    MNGuest *carl = m_plan.guests.at(2);
    SeatSignals log(m_doc.get());

    // Seat 4 of the rectangular table is free, so nobody is moved in exchange and Carl's old seat
    // stays empty.
    m_doc->seatGuests({ { carl, m_plan.rectTable, 4 } }, false, true);

    QCOMPARE(placeOf(*m_doc, carl), QStringLiteral("1:4"));
    QVERIFY(!m_plan.roundTable->guest(2));
    QCOMPARE(log.guests, QList<MNGuest *>({ carl }));
    // The table left behind is only in the seat list.
    QCOMPARE(log.tables, QList<MNTable *>({ m_plan.rectTable }));
    // For a move to an empty seat the order is the other way round than in a swap: the seat left
    // behind first, then the new one.
    QCOMPARE(log.seats, QList<TableSeat>({ { m_plan.roundTable, 2 }, { m_plan.rectTable, 4 } }));
}

void TestSeatOperations::seatAlreadyHeld()
{
    // Needed for the last check, which would otherwise see the unsaved mark from building the
    // plan.
    markPlanSaved(m_doc.get());
    SeatSignals log(m_doc.get());

    // Bob already sits on seat 1 of the round table, so the request has nothing to do.
    m_doc->seatGuests({ { m_plan.guests.at(1), m_plan.roundTable, 1 } }, true, true);

    QCOMPARE(placeOf(*m_doc, m_plan.guests.at(1)), QStringLiteral("0:1"));
    // No guest, table or seat is announced, but the requested rescore and the closing signal are
    // still sent. A "modified" signal alone is therefore no proof that there is something to save.
    QCOMPARE(log.order, QStringList({ "score", "modified" }));
    // The plan is as it was: no change to save.
    QVERIFY(!m_doc->needsSaving());
}

void TestSeatOperations::sameGuestTwice()
{
    MNGuest *eve = m_plan.guests.at(4);
    SeatSignals log(m_doc.get());

    // Requests are carried out one after the other, each starting from the result of the one
    // before. Eve first gets 0:6 and then moves from there to 1:5.
    m_doc->seatGuests({ { eve, m_plan.roundTable, 6 }, { eve, m_plan.rectTable, 5 } }, false, true);

    QCOMPARE(placeOf(*m_doc, eve), QStringLiteral("1:5"));
    QVERIFY(!m_plan.roundTable->guest(6));
    // The list is not cleared of repeats: one entry for each request that was carried out.
    QCOMPARE(log.guests, QList<MNGuest *>({ eve, eve }));
    // Seat 6 is there twice, once when Eve takes it and once when she leaves it, followed by her
    // final seat.
    QCOMPARE(log.seats,
             QList<TableSeat>({ { m_plan.roundTable, 6 },
                                { m_plan.roundTable, 6 },
                                { m_plan.rectTable, 5 } }));
}

void TestSeatOperations::badRequestsAreSkipped()
{
    // A second document with the same layout. Its guest 4 and round table match Eve and the round
    // table here in all but the document they belong to.
    MNDocument other;
    const MNPlanFixture foreign = buildSmallPlan(other);
    MNGuest *eve = m_plan.guests.at(4);
    SeatSignals log(m_doc.get());

    // In turn: no guest, no table, a seat past the last one, a negative seat, a table of another
    // document and a guest of another document. Eve on seat 6 of her own table would be accepted,
    // as sameGuestTwice shows, so the last two fail over ownership alone.
    m_doc->seatGuests({ { nullptr, m_plan.roundTable, 6 },
                        { eve, nullptr, 0 },
                        { eve, m_plan.roundTable, 8 },
                        { eve, m_plan.roundTable, -1 },
                        { eve, foreign.roundTable, 6 },
                        { foreign.guests.at(4), m_plan.roundTable, 6 } },
                      true, true);

    QCOMPARE(placeOf(*m_doc, eve), QStringLiteral("-"));
    QVERIFY(!m_plan.roundTable->guest(6));
    // The other document must stay untouched too, both its table and its guest.
    QVERIFY(!foreign.roundTable->guest(6));
    QVERIFY(!foreign.guests.at(4)->table());
    // Skipped requests do not end the call early: the rescore and the closing signal still come,
    // without any lists of guests, tables or seats.
    QCOMPARE(log.order, QStringList({ "score", "modified" }));
}

void TestSeatOperations::rescoreAfterSeatingEqualsFullRescore()
{
    // The rescore inside seatGuests builds on existing table scores, so a full one is needed first
    // to give it a basis.
    m_doc->rescore();
    const QList<MNGuest *> &g = m_plan.guests;
    // A swap, a displacement and a move, across the two tables that lie near
    // each other.
    m_doc->seatGuests({ { g.at(0), m_plan.rectTable, 2 },
                        { g.at(7), m_plan.roundTable, 1 },
                        { g.at(2), m_plan.rectTable, 0 } },
                      true, false);
    const int incremental = m_doc->totalScore();
    // Kept before the full rescore replaces the scores. Comparing table by table also catches
    // errors that cancel each other out in the total.
    QHash<MNTable *, int> tableScores = m_doc->tableScores();

    m_doc->rescore();
    QCOMPARE(incremental, m_doc->totalScore());
    QCOMPARE(tableScores, m_doc->tableScores());

    // A plan never scored has no table scores to build on.
    MNDocument fresh;
    const MNPlanFixture plan = buildSmallPlan(fresh);
    // No rescore has run on this document, so the one requested here has to arrive at the full
    // result by itself.
    fresh.assignGuest(plan.guests.at(7), plan.rectTable, 3, true, false);
    const int first = fresh.totalScore();
    fresh.rescore();
    QCOMPARE(first, fresh.totalScore());
}

void TestSeatOperations::proximityIsOrderIndependent()
{
    const QList<MNGuest *> &g = m_plan.guests;
    QCOMPARE(m_doc->proximity(g.at(0), g.at(1)), int(MNGuest::NextTo));
    QCOMPARE(m_doc->proximity(g.at(1), g.at(0)), int(MNGuest::NextTo));
    // A guest has no level with itself, and a null guest has none with anyone: both give Neutral,
    // not an error.
    QCOMPARE(m_doc->proximity(g.at(0), g.at(0)), int(MNGuest::Neutral));
    QCOMPARE(m_doc->proximity(g.at(3), g.at(4)), int(MNGuest::Neutral));
    QCOMPARE(m_doc->proximity(nullptr, g.at(4)), int(MNGuest::Neutral));

    // Setting the pair the other way round replaces its one entry.
    const int count = m_doc->proximityCount();
    SeatSignals log(m_doc.get());
    // The plan stores Ann and Bob as NextTo. The call names Bob first and must find that same
    // entry; a second one would raise the count.
    m_doc->setProximity(g.at(1), g.at(0), MNGuest::NotNearTo, false, true);
    QCOMPARE(m_doc->proximityCount(), count);
    QCOMPARE(m_doc->proximity(g.at(0), g.at(1)), int(MNGuest::NotNearTo));
    // guestPair gives the key under which a pair is stored whichever guest comes first. Direct
    // lookups in the table have to go through it.
    QCOMPARE(m_doc->proximities().value(MNDocument::guestPair(g.at(0), g.at(1))),
             int(MNGuest::NotNearTo));
    QCOMPARE(log.order, QStringList({ "affinity", "modified" }));
    // The signal names the guests in the order of the call, not in that of the stored key.
    QCOMPARE(log.affinity, qMakePair(g.at(1), g.at(0)));
}

void TestSeatOperations::setProximityNeutralRemoves()
{
    const QList<MNGuest *> &g = m_plan.guests;
    const int count = m_doc->proximityCount();
    // Neutral is not stored as a level. Setting it takes the entry away, so the count drops by
    // one, and proximity answers Neutral for the absent pair.
    m_doc->setProximity(g.at(0), g.at(1), MNGuest::Neutral, false, false);
    QCOMPARE(m_doc->proximityCount(), count - 1);
    QCOMPARE(m_doc->proximity(g.at(0), g.at(1)), int(MNGuest::Neutral));

    // Neutral for a pair without an entry, or the level a pair has, changes
    // nothing: no mark, no signal.
    markPlanSaved(m_doc.get());
    SeatSignals log(m_doc.get());
    // Rescore and signals are both asked for here, yet neither happens, because the call changes
    // nothing.
    m_doc->setProximity(g.at(3), g.at(4), MNGuest::Neutral, true, true);
    QCOMPARE(m_doc->proximityCount(), count - 1);
    m_doc->setProximity(g.at(0), g.at(1), MNGuest::Neutral, true, true);
    QVERIFY(!m_doc->needsSaving());
    QCOMPARE(log.order, QStringList());

    // Levels that are none, and a guest paired with itself, are refused.
    m_doc->setProximity(g.at(3), g.at(4), 6, false, false);
    m_doc->setProximity(g.at(3), g.at(3), MNGuest::NextTo, false, false);
    // The same count as before shows that neither refused call left an entry.
    QCOMPARE(m_doc->proximityCount(), count - 1);
}

void TestSeatOperations::nearNotNextToSetFollowsRescore()
{
    const QList<MNGuest *> &g = m_plan.guests;
    QVERIFY(m_doc->hasCustomProximities());
    QVERIFY(m_doc->hasAnyProximity(g.at(2)));
    // Bob and Carl are the plan's one NearNotNextTo pair. Giving them another level leaves none,
    // and the next check sees this although no rescore was asked for.
    m_doc->setProximity(g.at(1), g.at(2), MNGuest::NextTo, false, false);
    QVERIFY(!m_doc->hasCustomProximities());
    // This time with a rescore, so the set has to be right on that path as well.
    m_doc->setProximity(g.at(3), g.at(4), MNGuest::NearNotNextTo, true, false);
    QVERIFY(m_doc->hasCustomProximities());
    QVERIFY(m_doc->hasAnyProximity(g.at(4)));
    // Hugo does have a stored level, NotNearTo with Ann, but the answer is still no. The query
    // looks at NearNotNextTo pairs and not at levels in general.
    QVERIFY(!m_doc->hasAnyProximity(g.at(7)));
}

void TestSeatOperations::customFieldProximity_data()
{
    // The two values are variants because the rows mix bools, numbers and texts, and because an
    // invalid variant stands for a value never set.
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("value1");
    QTest::addColumn<QVariant>("value2");
    QTest::addColumn<int>("expected");

    // Yes/No levels: no-no next to, no-yes not near.
    QTest::newRow("yes/no same") << int(MNGuestProperty::YesNo) << QVariant(false)
                                 << QVariant(false) << int(MNGuest::NextTo);
    QTest::newRow("yes/no differ") << int(MNGuestProperty::YesNo) << QVariant(true)
                                   << QVariant(false) << int(MNGuest::NotNearTo);
    // A value never set counts as No, so unset with Yes falls under the no-yes level.
    QTest::newRow("yes/no unset") << int(MNGuestProperty::YesNo) << QVariant() << QVariant(true)
                                  << int(MNGuest::NotNearTo);
    // Selection levels: values 0 and 2 near.
    QTest::newRow("selection") << int(MNGuestProperty::Selection) << QVariant(2) << QVariant(0)
                               << int(MNGuest::NearTo);
    QTest::newRow("selection neutral") << int(MNGuestProperty::Selection) << QVariant(1)
                                       << QVariant(2) << int(MNGuest::Neutral);
    // From here on the values are equal but the field carries no levels, and equal values alone
    // must not bring guests together.
    QTest::newRow("text") << int(MNGuestProperty::Text) << QVariant("a") << QVariant("a")
                          << int(MNGuest::Neutral);
    QTest::newRow("number") << int(MNGuestProperty::Number) << QVariant(1) << QVariant(1)
                            << int(MNGuest::Neutral);
    QTest::newRow("currency") << int(MNGuestProperty::Currency) << QVariant(1) << QVariant(1)
                              << int(MNGuest::Neutral);
    QTest::newRow("tags") << int(MNGuestProperty::Tags) << QVariant("x") << QVariant("x")
                          << int(MNGuest::Neutral);
    QTest::newRow("undefined") << int(MNGuestProperty::Undefined) << QVariant(0) << QVariant(0)
                               << int(MNGuest::Neutral);
}

void TestSeatOperations::customFieldProximity()
{
    QFETCH(int, type);
    QFETCH(QVariant, value1);
    QFETCH(QVariant, value2);
    QFETCH(int, expected);

    MNCustomGuestField field =
            customField(type, QStringLiteral("Field"), 0,
                        { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") });
    // Levels are set by value number: No is 0 and Yes is 1, and a Selection value counts from 0 in
    // its list. Rows of other types keep a field without levels.
    if (type == MNGuestProperty::YesNo) {
        field.setAffinity(0, 0, MNGuest::NextTo);
        field.setAffinity(0, 1, MNGuest::NotNearTo);
    } else if (type == MNGuestProperty::Selection) {
        field.setAffinity(0, 2, MNGuest::NearTo);
    }
    // Placed second in the list, so the list position and the value slot differ.
    m_doc->setCustomFields(
            { customField(MNGuestProperty::Text, QStringLiteral("Other"), 1), field }, {}, false);
    MNGuest *a = m_plan.guests.at(0);
    MNGuest *b = m_plan.guests.at(1);
    // Values are written through the field and land in its slot 0, although the field is at
    // position 1 of the document's list.
    a->setCustomValue(field, value1);
    b->setCustomValue(field, value2);

    // The first argument is the position in the document's list. Reading slot 1 by mistake would
    // find no values here.
    QCOMPARE(m_doc->customFieldProximity(1, a, b), expected);
    QCOMPARE(m_doc->customFieldProximity(1, b, a), expected);
    QCOMPARE(a->customValue(m_doc->customField(1)), value1);
    // There are two fields, so 2 is just past the end. Positions outside the list give Neutral and
    // need no check by the caller.
    QCOMPARE(m_doc->customFieldProximity(2, a, b), int(MNGuest::Neutral));
    QCOMPARE(m_doc->customFieldProximity(-1, a, b), int(MNGuest::Neutral));
}

void TestSeatOperations::proximityPairsByLevel()
{
    const QList<MNGuest *> &g = m_plan.guests;
    QSet<MNGuestPair> nextTo, near, notNextTo, notNear, nearNotNextTo;
    // The first flag limits the result to seated guests and the third to pairs that touch the
    // given set. With both off, the empty set filters nothing and the stored pairs come back
    // sorted by level.
    m_doc->proximityPairsByLevel(false, true, false, {}, nextTo, near, notNextTo, notNear,
                                 nearNotNextTo);
    QCOMPARE(nextTo, QSet<MNGuestPair>({ MNDocument::guestPair(g.at(0), g.at(1)) }));
    QCOMPARE(near, QSet<MNGuestPair>({ MNDocument::guestPair(g.at(2), g.at(3)) }));
    QCOMPARE(notNextTo, QSet<MNGuestPair>({ MNDocument::guestPair(g.at(5), g.at(6)) }));
    QCOMPARE(notNear, QSet<MNGuestPair>({ MNDocument::guestPair(g.at(0), g.at(7)) }));
    QCOMPARE(nearNotNextTo, QSet<MNGuestPair>({ MNDocument::guestPair(g.at(1), g.at(2)) }));

    // Only the seated pairs: Hugo has no seat. The sets are added to.
    QSet<MNGuestPair> seatedNotNear;
    QSet<MNGuestPair> unused;
    // One set is passed for four of the levels. The call adds without clearing, so it gathers
    // Ann-Bob, Carl-Dora, Fred-Gina and Bob-Carl, four pairs of seated guests, while Ann-Hugo is
    // dropped.
    m_doc->proximityPairsByLevel(true, false, false, {}, unused, unused, unused, seatedNotNear,
                                 unused);
    QVERIFY(seatedNotNear.isEmpty());
    QCOMPARE(unused.size(), 4);

    // One guest of the pair in the set is enough; an empty set gives nothing.
    QSet<MNGuestPair> within;
    QSet<MNGuestPair> others;
    m_doc->proximityPairsByLevel(false, false, true, { g.at(7) }, others, others, others, within,
                                 others);
    QCOMPARE(within, QSet<MNGuestPair>({ MNDocument::guestPair(g.at(0), g.at(7)) }));
    QVERIFY(others.isEmpty());
    // With the third flag on, an empty set means that no pair qualifies, the opposite of the first
    // call, where the flag was off.
    m_doc->proximityPairsByLevel(false, false, true, {}, others, others, others, others, others);
    QVERIFY(others.isEmpty());
}

void TestSeatOperations::proximityPairsFromCustomFields()
{
    // A Selection field with levels between and within values, and a Yes/No
    // field; the pairs must be those that asking for every pair gives.
    MNCustomGuestField selection = customField(
            MNGuestProperty::Selection, QStringLiteral("Side"), 0,
            { QStringLiteral("Bride"), QStringLiteral("Groom"), QStringLiteral("Both") });
    // Two Brides are near, Bride and Groom not next to each other, and two Boths near but not
    // next. Combinations without a level add no pair.
    selection.setAffinity(0, 0, MNGuest::NearTo);
    selection.setAffinity(0, 1, MNGuest::NotNextTo);
    selection.setAffinity(2, 2, MNGuest::NearNotNextTo);
    MNCustomGuestField yesNo = customField(MNGuestProperty::YesNo, QStringLiteral("Smoker"), 1);
    yesNo.setAffinity(1, 1, MNGuest::NextTo);
    m_doc->setCustomFields({ selection, yesNo }, {}, false);
    const QList<MNGuest *> &g = m_plan.guests;
    // Values go round by index: 0, 1, 2, 0, 1, 2, 0, 1 for the Selection field, and Yes for the
    // odd guests. Carl (2) and Fred (5) thus share value 2, while Bob, Dora, Fred and Hugo are the
    // smokers.
    for (int i = 0; i < g.size(); ++i)
        setGuestCustomValues(g.at(i), m_doc->customFields(),
                             { QVariant(i % 3), QVariant(i % 2 == 1) });

    for (const bool seatedOnly : { false, true }) {
        // New sets for each round, as the call would otherwise add to those of the round before.
        QSet<MNGuestPair> sets[5];
        QSet<MNGuestPair> expected[5];
        m_doc->proximityPairsByLevel(seatedOnly, true, true, { g.at(0), g.at(3), g.at(5) }, sets[0],
                                     sets[1], sets[2], sets[3], sets[4]);
        // Maps a level to the position of its set in the call above. Neutral has no set and would
        // end up in the last slot, so the field loop drops it before coming here.
        const auto slot = [](int level) {
            return level == 0 ? 0 : level == 1 ? 1 : level == 3 ? 2 : level == 4 ? 3 : 4;
        };
        const MNProximityTable stored = m_doc->proximities();
        for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
            MNGuest *a = it.key().first;
            MNGuest *b = it.key().second;
            // The same rule as the call under test: one guest of the pair in the set is enough.
            const bool in = a == g.at(0) || a == g.at(3) || a == g.at(5) || b == g.at(0)
                    || b == g.at(3) || b == g.at(5);
            if (in && (!seatedOnly || (m_doc->findGuest(a) && m_doc->findGuest(b))))
                expected[slot(it.value())].insert(it.key());
        }
        // A pair may belong to several sets, as each field is looked at by itself. Bob and Dora
        // are Groom and Bride, so NotNextTo, but also both smokers, so NextTo, and are expected in
        // both.
        for (int field = 0; field < 2; ++field) {
            for (MNGuest *a : g) {
                for (MNGuest *b : g) {
                    // Comparing the pointers keeps one of the two orders of a pair and leaves out
                    // a guest paired with itself.
                    if (a >= b || (seatedOnly && (!m_doc->findGuest(a) || !m_doc->findGuest(b))))
                        continue;
                    const bool in = a == g.at(0) || a == g.at(3) || a == g.at(5) || b == g.at(0)
                            || b == g.at(3) || b == g.at(5);
                    const int level = m_doc->customFieldProximity(field, a, b);
                    if (in && level != MNGuest::Neutral)
                        expected[slot(level)].insert(MNDocument::guestPair(a, b));
                }
            }
        }
        for (int i = 0; i < 5; ++i)
            QCOMPARE(sets[i], expected[i]);
        // Guards against a comparison of sets that are all empty. Carl and Fred both have value 2
        // and Fred is in the set, so the last slot cannot be empty when unseated guests count too.
        QVERIFY(!sets[4].isEmpty() || seatedOnly);
    }
}

void TestSeatOperations::tableAndSeatText()
{
    MNGuest *carl = m_plan.guests.at(2);
    // Seats are counted from 0 inside and from 1 in texts: Carl's seat 2 reads "seat 3".
    QCOMPARE(m_doc->tableAndSeatText(carl, true, QStringLiteral("none")),
             QStringLiteral("Table 1, seat 3"));
    QCOMPARE(m_doc->tableAndSeatText(carl, false, QStringLiteral("none")),
             QStringLiteral("Table 1"));
    // A name of blanks counts as no name, so the table part goes together with its comma.
    m_plan.roundTable->setName(QStringLiteral("  "));
    QCOMPARE(m_doc->tableAndSeatText(carl, true, QString()), QStringLiteral("seat 3"));

    MNGuest *eve = m_plan.guests.at(4);
    // The last argument is the answer for a guest without a seat and for no guest at all. It is
    // returned as it is, even when empty.
    QCOMPARE(m_doc->tableAndSeatText(eve, true, QStringLiteral("Unseated")),
             QStringLiteral("Unseated"));
    QCOMPARE(m_doc->tableAndSeatText(eve, true, QString()), QString());
    QCOMPARE(m_doc->tableAndSeatText(nullptr, true, QStringLiteral("x")), QStringLiteral("x"));
}

void TestSeatOperations::barcodeIds()
{
    const QList<MNGuest *> &g = m_plan.guests;
    // The barcode text is the id in capitals between asterisks, so "abc" and "ABC" are the same
    // barcode although the ids differ. Bob, Dora and Gina therefore clash.
    g.at(1)->setId(QStringLiteral("abc"));
    g.at(3)->setId(QStringLiteral("ABC"));
    g.at(6)->setId(QStringLiteral("abc"));
    // The id that Ann has from the plan, which makes a second clash.
    g.at(4)->setId(QStringLiteral("P0"));
    g.at(5)->setId(QString());
    g.at(7)->setId(QString());

    // Three guests with one barcode text give it once; ids that are empty
    // are left out.
    QCOMPARE(m_doc->duplicatedBarcodeIds(),
             QStringList({ QStringLiteral("*ABC*"), QStringLiteral("*P0*") }));

    // The first guest in the document's order keeps the id and later ones get a new one: Ann keeps
    // "P0" and Eve changes, Bob keeps "abc" and Dora and Gina change.
    m_doc->makeBarcodeIdsUnique();
    QCOMPARE(g.at(0)->id(), QStringLiteral("P0"));
    QCOMPARE(g.at(1)->id(), QStringLiteral("abc"));
    QVERIFY(g.at(4)->id() != QStringLiteral("P0"));
    QVERIFY(g.at(3)->id() != QStringLiteral("ABC"));
    QVERIFY(g.at(6)->id() != QStringLiteral("abc"));
    // New ids must differ from each other as well as from the one they replace.
    QVERIFY(g.at(3)->id() != g.at(6)->id());
    // Of two guests without an id, the second gets one.
    QCOMPARE(g.at(5)->id(), QString());
    QVERIFY(!g.at(7)->id().isEmpty());
    // Run again as the final check, because a new id could itself clash with one already in the
    // plan.
    QVERIFY(m_doc->duplicatedBarcodeIds().isEmpty());
}

void TestSeatOperations::movableGroupMembers()
{
    MNGroup *jones = m_plan.groups.at(1);
    const QList<MNGuest *> &g = m_plan.guests;
    // Eve has declined.
    QCOMPARE(m_doc->movableGroupMembers(jones, false), QList<MNGuest *>({ g.at(2), g.at(3) }));
    // A locked guest may not be moved, so Dora drops out. Carl becomes a VIP for the second flag,
    // which limits the answer to VIPs.
    g.at(3)->setLocked(true);
    g.at(2)->setVip(true);
    QCOMPARE(m_doc->movableGroupMembers(jones, false), QList<MNGuest *>({ g.at(2) }));
    QCOMPARE(m_doc->movableGroupMembers(jones, true), QList<MNGuest *>({ g.at(2) }));
    // Ann and Bob are no VIPs, so nobody is left of their group.
    QVERIFY(m_doc->movableGroupMembers(m_plan.groups.at(0), true).isEmpty());
    QVERIFY(m_doc->movableGroupMembers(nullptr, false).isEmpty());
}

void TestSeatOperations::removeGuestFromGroup()
{
    MNGroup *smith = m_plan.groups.at(0);
    MNGuest *ann = m_plan.guests.at(0);
    QList<QList<MNGroup *>> announced;
    connect(m_doc.get(), &MNDocument::eventEditGroups,
            [&](const QList<MNGroup *> &groups) { announced << groups; });

    // The flag asks for the signal. Guest and group refer to each other, and both sides have to be
    // updated.
    m_doc->removeGuestFromGroup(ann, true);
    QVERIFY(!ann->group());
    QCOMPARE(smith->guests(), QList<MNGuest *>({ m_plan.guests.at(1) }));
    QCOMPARE(announced, QList<QList<MNGroup *>>({ { smith } }));

    // A guest without a group: nothing happens.
    m_doc->removeGuestFromGroup(ann, true);
    // Bob's removal does change the group, but with the flag off it is not announced, so the count
    // stays at one for both calls.
    m_doc->removeGuestFromGroup(m_plan.guests.at(1), false);
    QCOMPARE(announced.size(), 1);
    QVERIFY(smith->guests().isEmpty());
    // A group that has lost its last guest stays in the document.
    QCOMPARE(m_doc->sortedGroups(),
             QList<MNGroup *>({ m_plan.groups.at(2), m_plan.groups.at(1), smith }));
}

void TestSeatOperations::singleLineValues()
{
    // Text values given to a new guest or an edit are made single-line;
    // others are kept as they are.
    const QList<MNCustomGuestField> fields = {
        customField(MNGuestProperty::Text, QStringLiteral("Text"), 0),
        customField(MNGuestProperty::Number, QStringLiteral("Number"), 1),
        customField(MNGuestProperty::YesNo, QStringLiteral("Yes/No"), 2),
        customField(MNGuestProperty::Text, QStringLiteral("Empty"), 3)
    };
    m_doc->setCustomFields(fields, {}, false);
    MNCustomValues values;
    // The line break becomes a space and the blanks at the ends go: " two\nlines " is stored as
    // "two lines".
    values.setValue(fields.at(0), QStringLiteral(" two\nlines "));
    values.setValue(fields.at(1), 3);
    values.setValue(fields.at(2), true);
    // A value never set must stay invalid. Turning it into an empty text would make the field look
    // as if it had been filled in.
    values.setValue(fields.at(3), QVariant());
    MNGuest *edited = MNPlanBuilder(*m_doc).guest(QStringLiteral("Bob"), QString()).add();
    // The guest's own names are passed back, so that the custom values are what the edit is about.
    m_doc->editGuest(edited, false, edited->displayName(), QString(), edited->firstName(),
                     QString(), QString(), QString(), 0, 0, false, QString(), MNPixmap(), false, 0,
                     QString(), MNGuestContact(), values);
    MNGuest *added =
            m_doc->addGuest(QString(), false, QStringLiteral("Cy"), QString(), QStringLiteral("Cy"),
                            QString(), QString(), QString(), 0, 0, false, QString(), MNPixmap(),
                            false, 0, QString(), MNGuestContact(), values, nullptr, false);
    // Editing and adding are two separate calls with the same values, and both must store them in
    // the same form.
    for (MNGuest *each : { edited, added }) {
        QCOMPARE(each->customValue(fields.at(0)), QVariant(QStringLiteral("two lines")));
        QCOMPARE(each->customValue(fields.at(1)), QVariant(3));
        QCOMPARE(each->customValue(fields.at(2)), QVariant(true));
        QVERIFY(!each->customValue(fields.at(3)).isValid());
    }
}

MN_TEST_MAIN(TestSeatOperations)
#include "tst_seatoperations.moc"
