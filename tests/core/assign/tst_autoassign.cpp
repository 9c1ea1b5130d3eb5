// The automatic assignment run without a window: the dense lookups, the
// proximity kinds, the run's endings (finished, cancelled, out of memory),
// live display, and what a run may never do to locked or barred guests.
#include "mnassigntestplan.h"
#include "mndocument.h"
#include "mngaevent.h"
#include "mnguestproperty.h"
#include "mnplanbuilder.h"
#include "mnplanfixture.h"
#include "mnsearchevents.h"
#include "mnsystem.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <new>

namespace {

constexpr int AssignGenerationCriterion = 4;

// Records the progress events the run posts, and can act on the n-th.
class ProgressReceiver : public QObject
{
public:
    QList<QPair<int, int>> events;
    std::function<void(int)> onEvent;

protected:
    void customEvent(QEvent *event) override
    {
        if (event->type() != MNGAEvent::EventType)
            return;
        const auto *progress = static_cast<MNGAEvent *>(event);
        events << qMakePair(progress->seatings(), progress->bestScore());
        if (onEvent)
            onEvent(int(events.size()));
    }
};

struct SeatMap
{
    QHash<const MNGuest *, QPair<const MNTable *, int>> seats;
    bool operator==(const SeatMap &o) const { return seats == o.seats; }
};

SeatMap seatMapOf(const MNDocument &doc)
{
    SeatMap map;
    for (const MNGuest *guest : doc.guests()) {
        MNTable *table = nullptr;
        int seat = -1;
        if (doc.findGuest(guest, &table, &seat))
            map.seats.insert(guest, qMakePair(table, seat));
    }
    return map;
}

// Tables of mixed sizes, guests with wishes, a few locked (seated or not) and
// a few whose RSVP bars a seat, some of those seated; all from the seed.
void buildRandomPlan(MNDocument &doc, quint32 seed)
{
    seedRandom(seed);
    doc.beginSignalBlock();
    const int tables = 2 + randomIndex(4);
    QList<MNTable *> tableList;
    for (int t = 0; t < tables; ++t)
        tableList << addRoundTable(doc, 3 + randomIndex(6), QPointF(500 + 700 * t, 500));
    const int guests = 6 + randomIndex(20);
    for (int i = 0; i < guests; ++i) {
        const int kind = randomIndex(10);
        const int rsvp = kind == 0 ? MNGuest::RsvpDeclined
                                   : (kind == 1 ? MNGuest::RsvpCancelled : MNGuest::RsvpAccepted);
        MNGuest *guest =
                addNamedGuest(doc, QStringLiteral("G%1").arg(i), randomIndex(8) == 0, rsvp, false);
        MNTable *table = tableList.at(randomIndex(int(tableList.size())));
        const int seat = randomIndex(table->seatCount());
        if (randomIndex(2) == 0 && !doc.guestAtSeat(table, seat))
            doc.assignGuest(guest, table, seat, false, false);
        if (kind == 2)
            guest->setLocked(true);
    }
    const QList<int> levels = { 0, 1, 3, 4, 5 };
    for (int w = 0; w < guests; ++w) {
        MNGuest *a = doc.guestAt(randomIndex(guests));
        MNGuest *b = doc.guestAt(randomIndex(guests));
        doc.setProximity(a, b, levels.at(randomIndex(5)), false, false);
    }
    doc.endSignalBlock();
    doc.rescore();
}

// A grid of round tables of ten with most guests seated, groups of four, a
// VIP table, VIP and locked guests, one or two wishes per guest (mostly
// between guests of close tables) and, when asked, two Selection fields whose
// values have proximities, so that every pair of guests has a field level.
void buildSearchPlan(MNDocument &doc, int guestCount, bool withFields, quint32 seed)
{
    seedRandom(seed);
    doc.beginSignalBlock();
    if (withFields) {
        const QStringList values = { QStringLiteral("North"), QStringLiteral("South"),
                                     QStringLiteral("East"), QStringLiteral("West") };
        QList<MNCustomGuestField> fields;
        for (int f = 0; f < 2; ++f) {
            MNCustomGuestField field(MNGuestProperty::Selection, QStringLiteral("Field %1").arg(f),
                                     values, QVariant(), QString(), 1.0, f);
            for (int v = 0; v < values.size(); ++v)
                field.setAffinity(v, v, 1);
            field.setAffinity(0, 1, 4);
            field.setAffinity(2, 3, 3);
            field.setAffinity(1, 3, 5);
            fields.append(field);
        }
        doc.setCustomFields(fields, {}, false);
    }
    // Room for every guest and a few empty seats.
    const int tableCount = guestCount / 10 + 2;
    QList<MNTable *> tables;
    for (int t = 0; t < tableCount; ++t)
        tables << addRoundTable(doc, 10, QPointF(1000 + 600 * (t % 4), 1000 + 600 * (t / 4)),
                                t == 0);
    MNGroup *group = nullptr;
    QList<MNGuest *> guests;
    for (int i = 0; i < guestCount; ++i) {
        if (i % 4 == 0)
            group = doc.addGroup(newObjectId(), MNGroupContact(),
                                 QStringLiteral("Group %1").arg(i / 4), QString());
        const QString name = QStringLiteral("Guest%1").arg(i);
        MNCustomValues custom;
        if (withFields) {
            custom.setValue(doc.customField(0), randomIndex(4));
            custom.setValue(doc.customField(1), randomIndex(4));
        }
        guests << doc.addGuest(newObjectId(), false, name, QString(), name, QStringLiteral("X"),
                               QString(), QString(), 1 + randomIndex(2), 0, false, QString(),
                               MNPixmap(), randomIndex(12) == 0, MNGuest::RsvpAccepted, QString(),
                               MNGuestContact(), custom, group, false);
    }
    const QList<int> levels = { 0, 1, 3, 4, 5 };
    for (int i = 0; i < guestCount; ++i) {
        const int wishes = 1 + randomIndex(2);
        for (int w = 0; w < wishes; ++w) {
            const int other = qBound(0, i - 15 + randomIndex(31), guestCount - 1);
            if (other != i)
                doc.setProximity(guests.at(i), guests.at(other),
                                 levels.at(randomIndex(int(levels.size()))), false, false);
        }
    }
    for (int i = 0; i < guestCount; ++i) {
        if (i % 7 == 6)
            continue;
        doc.assignGuest(guests.at(i), tables.at(i / 10 + 1), i % 10, false, false);
        if (i % 13 == 0)
            guests.at(i)->setLocked(true);
    }
    doc.endSignalBlock();
    doc.rescore();
}

// Who sits where, by guest and table position, as a short digest.
QByteArray assignedSeatingDigest(const MNDocument &doc)
{
    QByteArray text;
    const QList<MNTable *> tables = doc.tableList();
    for (int i = 0; i < doc.guestCount(); ++i) {
        MNTable *table = nullptr;
        int seat = -1;
        doc.findGuest(doc.guestAt(i), &table, &seat);
        text += QByteArray::number(table ? int(tables.indexOf(table)) : -1) + ':'
                + QByteArray::number(seat) + ';';
    }
    return QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex().left(16);
}

} // namespace

class TestAutoAssign : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void fixedSeedRunRepeatsItself_data();
    void fixedSeedRunRepeatsItself();
    void solverMatrices();
    void solverLookupsOutsideTheTables();
    void proximityKinds();
    void finishedRun();
    void leftoverAbortDoesNotStopTheNextRun();
    void seedingReportsItsProgress_data();
    void seedingReportsItsProgress();
    void cancelKeepsTheBestSeating();
    void liveDisplay_data();
    void liveDisplay();
    void liveDisplayPacing_data();
    void liveDisplayPacing();
    void liveDisplayFollowsTheClock();
    void outOfMemoryKeepsTheBestSeating();
    void noBetterSeatingAppliesNothing();
    void lockedAndBarredGuests_data();
    void lockedAndBarredGuests();

private:
    MNTestSettings m_settings;
};

void TestAutoAssign::init()
{
    m_settings.store()->setAutoAssignAnimation(true);
}

void TestAutoAssign::solverMatrices()
{
    MNDocument doc;
    MNPlanFixture plan = buildSmallPlan(doc);
    QList<MNCustomGuestField> fields;
    MNCustomGuestField colour(MNGuestProperty::Selection, QStringLiteral("Colour"),
                              { QStringLiteral("Red"), QStringLiteral("Blue") }, QVariant(),
                              QString(), 1.0, 0);
    colour.setAffinity(0, 1, MNGuest::NotNearTo);
    colour.setAffinity(0, 0, MNGuest::NearTo);
    fields << colour;
    fields << MNCustomGuestField(MNGuestProperty::Selection, QStringLiteral("Plain"),
                                 { QStringLiteral("A"), QStringLiteral("B") }, QVariant(),
                                 QString(), 1.0, 1);
    doc.setCustomFields(fields, {}, false);
    // Guests made before the fields have no values yet: given directly.
    for (int i = 0; i < plan.guests.size(); ++i)
        setGuestCustomValues(plan.guests.at(i), doc.customFields(),
                             { QVariant(i % 2), QVariant(0) });

    doc.buildSolverProximityMatrices();
    for (MNGuest *a : doc.guests()) {
        for (MNGuest *b : doc.guests()) {
            QCOMPARE(doc.solverProximity(a, b), a == b ? 2 : doc.proximity(a, b));
            QCOMPARE(doc.solverCustomFieldProximity(0, a, b),
                     a == b ? 2 : doc.customFieldProximity(0, a, b));
            // A field without value proximities has no matrix: neutral.
            QCOMPARE(doc.solverCustomFieldProximity(1, a, b), 2);
        }
    }
    QCOMPARE(doc.solverProximity(plan.guests.at(0), plan.guests.at(1)), int(MNGuest::NextTo));
    doc.clearSolverMatrices();
    QCOMPARE(doc.solverProximity(plan.guests.at(0), plan.guests.at(1)), 2);
}

void TestAutoAssign::solverLookupsOutsideTheTables()
{
    MNDocument doc;
    MNPlanFixture plan = buildSmallPlan(doc);
    MNDocument other;
    MNPlanFixture stranger = buildSmallPlan(other);
    doc.buildSolverProximityMatrices();
    // A guest the lookups do not know is neutral to everyone, never guest 0.
    QCOMPARE(doc.solverProximity(stranger.guests.at(1), plan.guests.at(1)), 2);
    QCOMPARE(doc.solverProximity(nullptr, plan.guests.at(1)), 2);
    QCOMPARE(doc.solverCustomFieldProximity(-1, plan.guests.at(0), plan.guests.at(1)), 2);
    QCOMPARE(doc.solverCustomFieldProximity(7, plan.guests.at(0), plan.guests.at(1)), 2);
}

void TestAutoAssign::proximityKinds()
{
    MNDocument doc;
    bool kinds[5] = { true, true, true, true, true };
    doc.proximityKindsInUse(true, kinds[0], kinds[1], kinds[2], kinds[3], kinds[4]);
    for (bool kind : kinds)
        QVERIFY(!kind);

    MNPlanFixture plan = buildSmallPlan(doc);
    doc.setProximity(plan.guests.at(1), plan.guests.at(2), MNGuest::Neutral, false, false);
    doc.proximityKindsInUse(true, kinds[0], kinds[1], kinds[2], kinds[3], kinds[4]);
    // Next to, near, not next to and not near are stored; near not next to is gone.
    QCOMPARE(QList<bool>(kinds, kinds + 5), (QList<bool> { true, true, true, true, false }));

    // A value proximity counts only between two guests who have the values.
    MNCustomGuestField field(MNGuestProperty::Selection, QStringLiteral("Side"),
                             { QStringLiteral("L"), QStringLiteral("R"), QStringLiteral("X") },
                             QVariant(), QString(), 1.0, 0);
    field.setAffinity(2, 2, MNGuest::NearNotNextTo);
    doc.setCustomFields({ field }, {}, false);
    for (MNGuest *guest : doc.guests())
        setGuestCustomValues(guest, doc.customFields(), { QVariant(1) });
    setGuestCustomValues(plan.guests.at(0), doc.customFields(), { QVariant(2) });
    doc.proximityKindsInUse(true, kinds[0], kinds[1], kinds[2], kinds[3], kinds[4]);
    QVERIFY(!kinds[4]);
    setGuestCustomValues(plan.guests.at(1), doc.customFields(), { QVariant(2) });
    doc.proximityKindsInUse(false, kinds[0], kinds[1], kinds[2], kinds[3], kinds[4]);
    QVERIFY(!kinds[4]);
    doc.proximityKindsInUse(true, kinds[0], kinds[1], kinds[2], kinds[3], kinds[4]);
    QVERIFY(kinds[4]);
}

void TestAutoAssign::finishedRun()
{
    MNDocument doc;
    MNTable *table = addRoundTable(doc, 6, QPointF(500, 500));
    for (int i = 0; i < 5; ++i)
        addNamedGuest(doc, QStringLiteral("G%1").arg(i), i == 0);
    doc.rescore();
    QCOMPARE(doc.totalScore(), -700);
    markPlanSaved(&doc);

    QSignalSpy refresh(&doc, &MNDocument::eventRefresh);
    QSignalSpy modified(&doc, &MNDocument::eventModified);
    QSignalSpy errors(&doc, &MNDocument::error);
    ProgressReceiver receiver;
    doc.assignSeatsAutomatically(&receiver, AssignGenerationCriterion, 600, 3);

    QCOMPARE(doc.occupiedSeatCount(table), 5);
    QVERIFY(doc.totalScore() > -700);
    QCOMPARE(refresh.count(), 1);
    QVERIFY(modified.count() >= 1);
    QCOMPARE(errors.count(), 0);
    QVERIFY(doc.needsSaving());
    QVERIFY(!doc.isAbortRequested());
    QVERIFY(doc.assignmentChanges().isEmpty());
    // The first population (30), then one event per generation with the
    // running count and best score.
    QVERIFY(receiver.events.size() >= 3);
    QCOMPARE(receiver.events.last().second, doc.totalScore());
    for (int i = 1; i < receiver.events.size(); ++i)
        QVERIFY(receiver.events.at(i).first >= receiver.events.at(i - 1).first);
    // The lookups are gone with the search.
    QCOMPARE(doc.solverProximity(doc.guestAt(0), doc.guestAt(1)), 2);

    // No receiver: the same run without events.
    doc.assignSeatsAutomatically(nullptr, AssignGenerationCriterion, 600, 2);
    QCOMPARE(doc.occupiedSeatCount(table), 5);
}

void TestAutoAssign::leftoverAbortDoesNotStopTheNextRun()
{
    MNDocument doc;
    MNTable *table = addRoundTable(doc, 4, QPointF(500, 500));
    for (int i = 0; i < 4; ++i)
        addNamedGuest(doc, QStringLiteral("G%1").arg(i));
    doc.rescore();
    doc.abortProcessing();
    QSignalSpy errors(&doc, &MNDocument::error);
    doc.assignSeatsAutomatically(nullptr, AssignGenerationCriterion, 600, 2);
    QCOMPARE(errors.count(), 0);
    QCOMPARE(doc.occupiedSeatCount(table), 4);
    QVERIFY(!doc.isAbortRequested());
}

void TestAutoAssign::seedingReportsItsProgress_data()
{
    QTest::addColumn<int>("cancelAt");
    QTest::newRow("to the end") << 0;
    QTest::newRow("cancelled at the fifth member") << 5;
}

void TestAutoAssign::seedingReportsItsProgress()
{
    // Each member of the first population as it is made, then the end,
    // however the filling ends, so that a progress shown can be taken down.
    QFETCH(int, cancelAt);
    MNDocument doc;
    buildSearchPlan(doc, 60, false, 3);
    QList<QPair<int, int>> reports;
    doc.assignSeatsAutomatically(nullptr, AssignGenerationCriterion, 600, 2,
                                 [&](int done, int total) {
                                     reports << qMakePair(done, total);
                                     if (done == cancelAt)
                                         doc.abortProcessing();
                                 });
    const int made = cancelAt > 0 ? cancelAt : 30;
    QCOMPARE(reports.size(), made + 1);
    for (int i = 0; i < made; ++i)
        QCOMPARE(reports.at(i), qMakePair(i + 1, 30));
    QCOMPARE(reports.constLast(), qMakePair(30, 30));
}

void TestAutoAssign::cancelKeepsTheBestSeating()
{
    MNDocument doc;
    MNTable *table = addRoundTable(doc, 8, QPointF(500, 500));
    for (int i = 0; i < 8; ++i)
        addNamedGuest(doc, QStringLiteral("G%1").arg(i));
    doc.rescore();
    const int start = doc.totalScore();

    for (const bool inFirstPopulation : { true, false }) {
        doc.unassignGuests(doc.guests(), true, false);
        QSignalSpy errors(&doc, &MNDocument::error);
        QStringList order;
        connect(&doc, &MNDocument::eventRefresh, &doc, [&] { order << "refresh"; });
        connect(&doc, &MNDocument::error, &doc, [&] { order << "error"; });
        ProgressReceiver receiver;
        // Event 5 is posted while the first population grows; 35 after some
        // generations. Generation limit far away: only the cancel ends the run.
        const int cancelAt = inFirstPopulation ? 5 : 35;
        receiver.onEvent = [&](int n) {
            if (n == cancelAt)
                doc.abortProcessing();
        };
        doc.assignSeatsAutomatically(&receiver, AssignGenerationCriterion, 600, 1000000);
        disconnect(&doc, nullptr, &doc, nullptr);

        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.first().first().toString(),
                 QStringLiteral("Automatic seat assignment cancelled by user."));
        QCOMPARE(order, (QStringList { "refresh", "error" }));
        QVERIFY(!doc.isAbortRequested());
        QCOMPARE(doc.occupiedSeatCount(table), 8);
        QVERIFY(doc.totalScore() > start);
        QVERIFY(receiver.events.size() <= cancelAt + 2);
    }
}

void TestAutoAssign::liveDisplay_data()
{
    QTest::addColumn<bool>("animate");
    QTest::newRow("live") << true;
    QTest::newRow("at the end") << false;
}

void TestAutoAssign::liveDisplay()
{
    QFETCH(bool, animate);
    m_settings.store()->setAutoAssignAnimation(animate);
    MNDocument doc;
    addRoundTable(doc, 6, QPointF(500, 500));
    addRoundTable(doc, 6, QPointF(1100, 500));
    for (int i = 0; i < 10; ++i)
        addNamedGuest(doc, QStringLiteral("G%1").arg(i));
    doc.setProximity(doc.guestAt(0), doc.guestAt(1), MNGuest::NextTo, false, false);
    doc.setProximity(doc.guestAt(2), doc.guestAt(3), MNGuest::NotNearTo, false, false);
    doc.rescore();
    const SeatMap start = seatMapOf(doc);

    // Each live application must leave a plan better than the one before.
    int seated = doc.assignedGuestCount();
    int score = doc.totalScore();
    int updates = 0;
    bool monotonic = true;
    connect(&doc, &MNDocument::eventAutoAssignUpdate, &doc, [&] {
        ++updates;
        const int nowSeated = doc.assignedGuestCount();
        monotonic = monotonic
                && (nowSeated > seated || (nowSeated == seated && doc.totalScore() > score));
        seated = nowSeated;
        score = doc.totalScore();
    });
    ProgressReceiver receiver;
    bool unchangedDuringRun = true;
    receiver.onEvent = [&](int) {
        unchangedDuringRun = unchangedDuringRun && seatMapOf(doc) == start;
    };
    doc.assignSeatsAutomatically(&receiver, AssignGenerationCriterion, 600, 5);

    QCOMPARE(doc.assignedGuestCount(), 10);
    if (animate) {
        QVERIFY(updates > 0);
        QVERIFY(monotonic);
    } else {
        QCOMPARE(updates, 0);
        QVERIFY(unchangedDuringRun);
    }
}

void TestAutoAssign::liveDisplayPacing_data()
{
    // One improvement shown from applyStart to applyEnd (ms), with the
    // events handled until then taking eventsAtEnd; then is the next one due
    // at now, the events having taken eventsNow?
    QTest::addColumn<bool>("shownBefore");
    QTest::addColumn<int>("applyStart");
    QTest::addColumn<int>("applyEnd");
    QTest::addColumn<int>("eventsAtEnd");
    QTest::addColumn<int>("now");
    QTest::addColumn<int>("eventsNow");
    QTest::addColumn<bool>("due");
    QTest::newRow("the first at once") << false << 0 << 0 << 0 << 0 << 0 << true;
    QTest::newRow("not ten a second") << true << 1000 << 1001 << 0 << 1099 << 0 << false;
    QTest::newRow("cheap, a tenth later") << true << 1000 << 1001 << 0 << 1100 << 0 << true;
    // Applying took 10 ms, the repaint after it 100 ms: a fifth of the time.
    QTest::newRow("costly, too soon") << true << 1000 << 1010 << 50 << 1540 << 150 << false;
    QTest::newRow("costly, its share") << true << 1000 << 1010 << 50 << 1550 << 150 << true;
    QTest::newRow("events before it do not count")
            << true << 1000 << 1001 << 900 << 1100 << 900 << true;
    QTest::newRow("applying counts") << true << 1000 << 1100 << 0 << 1400 << 0 << false;
    QTest::newRow("costly, under five seconds") << true << 1000 << 1100 << 0 << 5999 << 1900 << false;
    QTest::newRow("five seconds, whatever it costs")
            << true << 1000 << 1100 << 0 << 6000 << 4900 << true;
}

void TestAutoAssign::liveDisplayPacing()
{
    QFETCH(bool, shownBefore);
    QFETCH(int, applyStart);
    QFETCH(int, applyEnd);
    QFETCH(int, eventsAtEnd);
    QFETCH(int, now);
    QFETCH(int, eventsNow);
    QFETCH(bool, due);
    const qint64 ms = 1'000'000;
    MNLiveDisplayPacer pacer;
    if (shownBefore)
        pacer.shown(applyStart * ms, applyEnd * ms, eventsAtEnd * ms);
    QCOMPARE(pacer.isDue(now * ms, eventsNow * ms), due);
}

void TestAutoAssign::liveDisplayFollowsTheClock()
{
    // Nobody seated: the search improves on most of its first generations.
    MNDocument start;
    buildSearchPlan(start, 150, true, 3);
    start.unassignGuests(start.guests(), true, false);
    start.rescore();

    m_settings.store()->setAutoAssignAnimation(false);
    MNDocument atTheEnd(start);
    seedRandom(9);
    atTheEnd.assignSeatsAutomatically(nullptr, AssignGenerationCriterion, 600, 300);

    m_settings.store()->setAutoAssignAnimation(true);
    MNDocument live(start);
    int updates = 0;
    connect(&live, &MNDocument::eventAutoAssignUpdate, &live, [&] { ++updates; });
    ProgressReceiver receiver;
    seedRandom(9);
    QElapsedTimer clock;
    clock.start();
    live.assignSeatsAutomatically(&receiver, AssignGenerationCriterion, 600, 300);
    const qint64 tenths = clock.elapsed() / 100;
    QCoreApplication::processEvents();

    int improvements = 0;
    for (int i = 1; i < receiver.events.size(); ++i)
        improvements += receiver.events.at(i).second > receiver.events.at(i - 1).second ? 1 : 0;
    // Shown at once, then at most ten a second, however many improvements.
    QVERIFY2(improvements > tenths + 2,
             qPrintable(QStringLiteral("%1 improvements in %2 ms: too few to tell")
                                .arg(improvements)
                                .arg(clock.elapsed())));
    QVERIFY(updates >= 1);
    QVERIFY2(updates <= tenths + 1,
             qPrintable(QStringLiteral("%1 updates in %2 tenths").arg(updates).arg(tenths)));
    // The improvements left unshown still end in the plan: the seating is
    // the one the same search gives without the live display.
    QCOMPARE(assignedSeatingDigest(live), assignedSeatingDigest(atTheEnd));
    QCOMPARE(live.totalScore(), atTheEnd.totalScore());
}

void TestAutoAssign::outOfMemoryKeepsTheBestSeating()
{
    MNDocument doc;
    MNTable *table = addRoundTable(doc, 6, QPointF(500, 500));
    for (int i = 0; i < 6; ++i)
        addNamedGuest(doc, QStringLiteral("G%1").arg(i));
    doc.rescore();
    // Allocation fails while the plan shows the first improvement.
    bool thrown = false;
    connect(&doc, &MNDocument::eventAutoAssignUpdate, &doc, [&] {
        if (!thrown) {
            thrown = true;
            throw std::bad_alloc();
        }
    });
    QSignalSpy refresh(&doc, &MNDocument::eventRefresh);
    QSignalSpy errors(&doc, &MNDocument::error);
    doc.assignSeatsAutomatically(nullptr, AssignGenerationCriterion, 600, 1000000);

    QVERIFY(thrown);
    QCOMPARE(refresh.count(), 1);
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.first().first().toString(),
             QStringLiteral("Insufficient memory available to complete calculation."));
    QCOMPARE(doc.occupiedSeatCount(table), 6);
    QVERIFY(!doc.isAbortRequested());
    QCOMPARE(doc.solverProximity(doc.guestAt(0), doc.guestAt(1)), 2);
}

void TestAutoAssign::noBetterSeatingAppliesNothing()
{
    MNDocument doc;
    MNTable *table = addRoundTable(doc, 4, QPointF(500, 500));
    seatLayout(doc, table, QStringLiteral("AB--"));
    // Everybody is locked: no seating can differ from the plan's.
    for (MNGuest *guest : doc.guests())
        guest->setLocked(true);
    addNamedGuest(doc, QStringLiteral("C"), false, MNGuest::RsvpDeclined);
    doc.rescore();
    markPlanSaved(&doc);
    const SeatMap start = seatMapOf(doc);
    const int score = doc.totalScore();

    QSignalSpy refresh(&doc, &MNDocument::eventRefresh);
    QSignalSpy modified(&doc, &MNDocument::eventModified);
    doc.assignSeatsAutomatically(nullptr, AssignGenerationCriterion, 600, 3);
    QVERIFY(seatMapOf(doc) == start);
    QCOMPARE(doc.totalScore(), score);
    QCOMPARE(refresh.count(), 1);
    QVERIFY(modified.count() >= 1);
    // The plan is as it was: nothing to save.
    QVERIFY(!doc.needsSaving());
}

void TestAutoAssign::lockedAndBarredGuests_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed : { 1u, 7u, 42u, 1234u, 9999u, 31337u })
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
}

void TestAutoAssign::lockedAndBarredGuests()
{
    QFETCH(quint32, seed);
    MNDocument doc;
    buildRandomPlan(doc, seed);
    QHash<const MNGuest *, QPair<MNTable *, int>> lockedSeats;
    for (MNGuest *guest : doc.guests()) {
        MNTable *table = nullptr;
        int seat = -1;
        if (guest->isLocked() && isAssignableByRsvp(guest)) {
            doc.findGuest(guest, &table, &seat);
            lockedSeats.insert(guest, qMakePair(table, seat));
        }
    }
    // Barred guests lose their seats when the search starts, so the plan is
    // compared as it stands without them.
    doc.unassignGuestsWithIncompatibleRsvp();
    const int seated = doc.assignedGuestCount();
    const int score = doc.totalScore();

    doc.assignSeatsAutomatically(nullptr, AssignGenerationCriterion, 600, 4);
    for (MNGuest *guest : doc.guests()) {
        MNTable *table = nullptr;
        int seat = -1;
        const bool hasSeat = doc.findGuest(guest, &table, &seat);
        if (!isAssignableByRsvp(guest))
            QVERIFY(!hasSeat);
        else if (lockedSeats.contains(guest))
            QCOMPARE(qMakePair(table, hasSeat ? seat : -1), lockedSeats.value(guest));
    }
    const int nowSeated = doc.assignedGuestCount();
    QVERIFY(nowSeated > seated || (nowSeated == seated && doc.totalScore() >= score));
}

void TestAutoAssign::fixedSeedRunRepeatsItself_data()
{
    QTest::addColumn<int>("guests");
    QTest::addColumn<bool>("withFields");
    QTest::addColumn<int>("criterion");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("score");
    QTest::addColumn<QByteArray>("digest");
    // A recorded run: a faster search must still make the same draws and the
    // same choices, and so end on the same seating.
    QTest::newRow("150 guests, fields") << 150 << true << AssignGenerationCriterion << 60 << 17730
                                        << QByteArray("09816c4bae320d4e");
}

void TestAutoAssign::fixedSeedRunRepeatsItself()
{
    QFETCH(int, guests);
    QFETCH(bool, withFields);
    QFETCH(int, criterion);
    QFETCH(int, limit);
    QFETCH(int, score);
    QFETCH(QByteArray, digest);
    // The second plan lies elsewhere in memory, behind a plan still alive:
    // a search that followed pointer order would end elsewhere.
    MNDocument first;
    MNDocument second;
    for (MNDocument *doc : { &first, &second }) {
        buildSearchPlan(*doc, guests, withFields, 11);
        seedRandom(5);
        doc->assignSeatsAutomatically(nullptr, criterion, 600, limit);
        QCOMPARE(doc->totalScore(), score);
        QCOMPARE(assignedSeatingDigest(*doc), digest);
    }
}

MN_TEST_GUILESS_MAIN(TestAutoAssign)
#include "tst_autoassign.moc"
