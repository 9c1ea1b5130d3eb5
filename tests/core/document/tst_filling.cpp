// The simple seat fillings: in list order and at random.
#include "mndocument.h"

#include "mngaevent.h"
#include "mngradient.h"
#include "mnguest.h"
#include "mnpixmap.h"
#include "mnplanbuilder.h"
#include "mnsignallog.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QPointF>
#include <QTest>

#include <memory>

namespace {

// The table goes in through the plan builder, so it already belongs to the document when it is
// returned. The default position is the origin; tests that turn the forced table order off give
// their second table a place of its own.
MNTable *addFillingRoundTable(MNDocument &doc, const QString &name, int seats,
                              bool clockwise = true, const QPointF &position = QPointF())
{
    return MNPlanBuilder(doc).table(name, seats).at(position).clockwise(clockwise).add();
}

// The defaults make a guest whom a filling may seat: not locked and accepted. Tests change one of
// these arguments to get a guest who must be passed over, or a VIP for the draw.
MNGuest *addPlainGuest(MNDocument &doc, const QString &name, bool locked = false,
                       int rsvp = MNGuest::RsvpAccepted, bool vip = false)
{
    return MNPlanBuilder(doc)
            .guest(name, QStringLiteral("Guest"))
            .displayName(name)
            .locked(locked)
            .vip(vip)
            .rsvp(rsvp)
            .add();
}

// Receives the progress events a filling posts.
class ProgressReceiver : public QObject
{
public:
    // Pairs of seatings and best score, in the order of delivery.
    QList<QPair<int, int>> events;

protected:
    // Runs when Qt delivers a posted event, not when it is posted, so the list stays empty until
    // then. The type check has to come before the cast, which does no check of its own.
    void customEvent(QEvent *event) override
    {
        if (event->type() == MNGAEvent::EventType) {
            const auto *progress = static_cast<MNGAEvent *>(event);
            events.append({ progress->seatings(), progress->bestScore() });
        }
    }
};

} // namespace

// List order has one right outcome, so those tests name the exact guest for each seat. The random
// tests can only check what holds for any draw: counts, the seats used, and who may be drawn at
// all.
class TestFilling : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listOrderForcedTableOrder();
    void listOrderSkipsLockedSeat();
    void listOrderAnticlockwise();
    void listOrderBySection();
    void listEntriesNoLongerFree();
    void moreGuestsThanSeats();
    void randomFillSeatsByIndex();
    void randomRunsDiffer();
    void randomUnassignedGuest();

private:
    QList<MNGuest *> addGuests(int count);
    QString placeOf(const MNGuest *guest) const;
    int fullRescoreOf();

    // Declared before the document, so that even without cleanup() the document is destroyed
    // first.
    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<MNDocument> m_doc;
};

// Qt Test calls this before each test function, so no test starts with the tables, guests or
// solver settings of another. The settings exist before the document is built.
void TestFilling::init()
{
    m_settings = std::make_unique<MNTestSettings>();
    m_doc = std::make_unique<MNDocument>();
}

void TestFilling::cleanup()
{
    // The reverse of the order in init(): the document goes while its settings still exist.
    m_doc.reset();
    m_settings.reset();
}

// Names run G0, G1 and so on, and the returned list keeps that order. The list order tests pass it
// on as the filling order, so index i is also the i-th guest to be seated.
QList<MNGuest *> TestFilling::addGuests(int count)
{
    QList<MNGuest *> guests;
    for (int i = 0; i < count; ++i)
        guests << addPlainGuest(*m_doc, QStringLiteral("G%1").arg(i));
    return guests;
}

// "table index:seat", or "-" without a seat.
QString TestFilling::placeOf(const MNGuest *guest) const
{
    // Goes through the document rather than the guest's own pointer. A guest on the fifth seat of
    // the first table gives "0:4".
    MNTable *table = nullptr;
    int seat = -1;
    if (!m_doc->findGuest(guest, &table, &seat))
        return QStringLiteral("-");
    return QStringLiteral("%1:%2").arg(m_doc->tableIndex(table)).arg(seat);
}

// Works on a copy, so the document's own total stays as the filling left it. Comparing the two
// shows whether that total agrees with a score computed from scratch.
int TestFilling::fullRescoreOf()
{
    MNDocument copy(*m_doc);
    copy.rescore();
    return copy.totalScore();
}

void TestFilling::listOrderForcedTableOrder()
{
    m_settings->store()->setSolverForceTableOrder(true);
    // A table without seats stands first in the order. The filling has to pass over it and begin
    // with the next one.
    addFillingRoundTable(*m_doc, QStringLiteral("Empty"), 0);
    MNTable *first = addFillingRoundTable(*m_doc, QStringLiteral("One"), 8);
    MNTable *second = addFillingRoundTable(*m_doc, QStringLiteral("Two"), 8);
    const QList<MNGuest *> guests = addGuests(10);
    // The plan must count as saved here, otherwise the run could not cause the change of the
    // saving state that is expected below.
    markPlanSaved(m_doc.get());

    // Attached only after the setup, so the signals of adding tables and guests do not get into
    // the log.
    MNSignalLog log(m_doc.get());
    ProgressReceiver receiver;
    m_doc->assignSeatsInListOrder(&receiver, guests);

    for (int i = 0; i < 8; ++i)
        QCOMPARE(first->guest(i), guests.at(i));
    // Ten guests for two tables of eight: G0 to G7 fill the first, G8 and G9 take seats 0 and 1 of
    // the second, and seat 2 stays empty.
    QCOMPARE(second->guest(0), guests.at(8));
    QCOMPARE(second->guest(1), guests.at(9));
    QVERIFY(!second->guest(2));

    // The work itself is silent; only the frame of the run is announced.
    QCOMPARE(log.names, QStringList({ "eventPrepareAutoLayout", "eventRefresh",
                                      "eventNeedsSavingChange", "eventModified" }));
    QVERIFY(m_doc->needsSaving());
    QCOMPARE(m_doc->totalScore(), fullRescoreOf());

    // One event, delivered by the event loop after the run.
    QVERIFY(receiver.events.isEmpty());
    // Delivers what is queued for this receiver at once, without a running event loop.
    QCoreApplication::sendPostedEvents(&receiver);
    QCOMPARE(receiver.events.size(), 1);
    QCOMPARE(receiver.events.first().first, 1);
    QCOMPARE(receiver.events.first().second, m_doc->totalScore());
}

void TestFilling::listOrderSkipsLockedSeat()
{
    m_settings->store()->setSolverForceTableOrder(true);
    MNTable *table = addFillingRoundTable(*m_doc, QStringLiteral("One"), 8);
    MNGuest *locked = addPlainGuest(*m_doc, QStringLiteral("Locked"), true);
    const QList<MNGuest *> guests = addGuests(6);
    m_doc->setOccupant(table, 3, locked);
    // A guest who is not locked is taken off his seat before the filling.
    m_doc->setOccupant(table, 7, guests.at(5));

    m_doc->assignSeatsInListOrder(nullptr, guests);

    QCOMPARE(table->guest(3), locked);
    // Seat 3 is taken by the locked guest, so G0 to G2 get seats 0 to 2 and G3 moves on to seat 4.
    // G5 ends on seat 6.
    const QList<int> expectedSeats { 0, 1, 2, 4, 5, 6 };
    for (int i = 0; i < guests.size(); ++i)
        QCOMPARE(placeOf(guests.at(i)), QStringLiteral("0:%1").arg(expectedSeats.at(i)));
    // G5 sat here before the run. An empty seat shows that he was moved and not left in place.
    QVERIFY(!table->guest(7));
}

void TestFilling::listOrderAnticlockwise()
{
    m_settings->store()->setSolverForceTableOrder(true);
    // With clockwise off, filling starts at the highest seat index and goes down: G0 on 7, G1 on
    // 6, G2 on 5.
    MNTable *table = addFillingRoundTable(*m_doc, QStringLiteral("One"), 8, false);
    const QList<MNGuest *> guests = addGuests(3);

    m_doc->assignSeatsInListOrder(nullptr, guests);

    QCOMPARE(table->guest(7), guests.at(0));
    QCOMPARE(table->guest(6), guests.at(1));
    QCOMPARE(table->guest(5), guests.at(2));
}

void TestFilling::listOrderBySection()
{
    m_settings->store()->setSolverForceTableOrder(true);
    // The sections hold 4, 0 + 2 + 2 and 0 + 2 + 2 seats, which gives the 12 checked below.
    const QList<MNSection> sections { MNSection(QStringLiteral("Top"), 4),
                                      MNSection(QStringLiteral("1"), 0, 2, 2),
                                      MNSection(QStringLiteral("2"), 0, 2, 2) };
    MNTable *table = m_doc->addTable(QString(), MNTable::EShaped, QStringLiteral("E"), 0, 0, 0, 0,
                                     sections, QPointF(), 0.0, QString(), false, true, 0.0, 0.0, 0,
                                     false, {}, 1, true, false, true, MNGradient(), 0, 0);
    QCOMPARE(table->seatCount(), 12);
    const QList<MNGuest *> guests = addGuests(6);

    m_doc->assignSeatsInListOrder(nullptr, guests);

    // The top first, then section 1, each from its first seat, whatever
    // their places in the seat list.
    int first = 0;
    int last = 0;
    // The range is asked for and not assumed, as a section need not start where the one before it
    // ends. Both ends are inclusive. Six guests make four at the top and two in section 1, so
    // section 2 stays empty.
    table->seatRange(0, first, last);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(table->guest(first + i), guests.at(i));
    table->seatRange(1, first, last);
    QCOMPARE(table->guest(first), guests.at(4));
    QCOMPARE(table->guest(first + 1), guests.at(5));
    table->seatRange(2, first, last);
    for (int seat = first; seat <= last; ++seat)
        QVERIFY(!table->guest(seat));
}

void TestFilling::listEntriesNoLongerFree()
{
    m_settings->store()->setSolverForceTableOrder(true);
    MNTable *table = addFillingRoundTable(*m_doc, QStringLiteral("One"), 8);
    const QList<MNGuest *> guests = addGuests(2);
    MNGuest *locked = addPlainGuest(*m_doc, QStringLiteral("Locked"), true);
    MNGuest *declined =
            addPlainGuest(*m_doc, QStringLiteral("Declined"), false, MNGuest::RsvpDeclined);
    // A second document, so that its guest is a valid object but not part of the plan being
    // filled.
    MNDocument other;
    MNGuest *foreign = addPlainGuest(other, QStringLiteral("Foreign"));

    // A stale list: duplicates, a null entry, guests who may not be placed,
    // a guest of another plan, and fewer free guests than the plan has.
    m_doc->assignSeatsInListOrder(
            nullptr,
            { guests.at(1), nullptr, guests.at(1), locked, declined, foreign, guests.at(0) });

    // Only two of the seven entries count. G1 comes first in the list and gets seat 0; his second
    // entry uses up no seat, so G0 follows on seat 1.
    QCOMPARE(table->guest(0), guests.at(1));
    QCOMPARE(table->guest(1), guests.at(0));
    QVERIFY(!table->guest(2));
    QCOMPARE(placeOf(locked), QStringLiteral("-"));
    QCOMPARE(placeOf(declined), QStringLiteral("-"));
    QVERIFY(!foreign->table());

    // An empty list leaves every free seat empty.
    m_doc->assignSeatsInListOrder(nullptr, {});
    QVERIFY(!table->hasGuests());
}

void TestFilling::moreGuestsThanSeats()
{
    m_settings->store()->setSolverForceTableOrder(false);
    addFillingRoundTable(*m_doc, QStringLiteral("One"), 4);
    addFillingRoundTable(*m_doc, QStringLiteral("Two"), 3, true, QPointF(2000, 0));
    const QList<MNGuest *> guests = addGuests(9);

    // Nine guests compete for 4 + 3 = 7 seats, so two stay without one. The random pass starts
    // from the full tables of the pass before and must arrive at the same counts.
    for (bool random : { false, true }) {
        if (random)
            m_doc->assignSeatsRandomly(nullptr);
        else
            m_doc->assignSeatsInListOrder(nullptr, guests);
        QCOMPARE(m_doc->assignedGuestCount(), 7);
        QCOMPARE(m_doc->totalFreeSeatCount(), 0);
        QCOMPARE(m_doc->totalScore(), fullRescoreOf());
    }
}

void TestFilling::randomFillSeatsByIndex()
{
    // An anticlockwise table, which list order would fill from seat 7 down. The random filling
    // goes by index instead and starts at seat 0.
    MNTable *table = addFillingRoundTable(*m_doc, QStringLiteral("One"), 8, false);
    addFillingRoundTable(*m_doc, QStringLiteral("Two"), 8, true, QPointF(2000, 0));
    MNGuest *locked = addPlainGuest(*m_doc, QStringLiteral("Locked"), true);
    m_doc->setOccupant(table, 1, locked);
    addGuests(3);

    // Forced or not, three guests fit one table: the first table drawn
    // takes them on its lowest free seat indexes, whatever the numbering.
    for (bool forced : { true, false }) {
        m_settings->store()->setSolverForceTableOrder(forced);
        m_doc->assignSeatsRandomly(nullptr);
        QCOMPARE(table->guest(1), locked);
        QCOMPARE(m_doc->assignedGuestCount(), 4);
        MNTable *filled = forced ? table : nullptr;
        // Without a forced order either table may have been drawn. Seat 0 tells which: the locked
        // guest sits on seat 1, so only the drawn table has someone on seat 0.
        if (!filled) {
            for (MNTable *t : m_doc->tables()) {
                if (t->guest(0))
                    filled = t;
            }
        }
        QVERIFY(filled);
        // On the table with the locked guest the lowest free indexes are 0, 2 and 3; on the other
        // they are 0, 1 and 2.
        const QList<int> seats = filled == table ? QList<int> { 0, 2, 3 } : QList<int> { 0, 1, 2 };
        for (int seat : seats)
            QVERIFY2(filled->guest(seat) && !filled->guest(seat)->isLocked(),
                     qPrintable(QString::number(seat)));
    }
}

void TestFilling::randomRunsDiffer()
{
    m_settings->store()->setSolverForceTableOrder(true);
    MNTable *table = addFillingRoundTable(*m_doc, QStringLiteral("One"), 20);
    addGuests(20);

    // Runs within the same second must not repeat each other's seating.
    const auto seating = [table] {
        QList<MNGuest *> order;
        for (int seat = 0; seat < table->seatCount(); ++seat)
            order << table->guest(seat);
        return order;
    };
    m_doc->assignSeatsRandomly(nullptr);
    const QList<MNGuest *> firstRun = seating();
    m_doc->assignSeatsRandomly(nullptr);
    QVERIFY(!firstRun.contains(nullptr));
    // Twenty guests on twenty seats can sit in 20! orders, so an equal second run by chance is
    // practically ruled out.
    QVERIFY(seating() != firstRun);
}

void TestFilling::randomUnassignedGuest()
{
    MNTable *table = addFillingRoundTable(*m_doc, QStringLiteral("One"), 2);
    // With no guests in the plan the draw gives null.
    QVERIFY(!m_doc->randomUnassignedGuest(false));
    const QList<MNGuest *> guests = addGuests(3);
    MNGuest *vip = addPlainGuest(*m_doc, QStringLiteral("Vip"), false, MNGuest::RsvpAccepted, true);
    addPlainGuest(*m_doc, QStringLiteral("Locked"), true);
    addPlainGuest(*m_doc, QStringLiteral("Cancelled"), false, MNGuest::RsvpCancelled);

    // A single draw could hit the right guest by luck, so it is repeated. The locked and the
    // cancelled guest must not turn up in any of the draws.
    for (int i = 0; i < 20; ++i) {
        QCOMPARE(m_doc->randomUnassignedGuest(true), vip);
        MNGuest *any = m_doc->randomUnassignedGuest(false);
        QVERIFY(guests.contains(any) || any == vip);
    }
    // Without a free VIP the draw falls back to every free guest.
    m_doc->setOccupant(table, 0, vip);
    for (int i = 0; i < 20; ++i)
        QVERIFY(guests.contains(m_doc->randomUnassignedGuest(true)));
}

MN_TEST_GUILESS_MAIN(TestFilling)
#include "tst_filling.moc"
