// Lines between the seats of two guests: curve or straight line, their pen,
// their removal, and the proximity entry points that draw them.
#include "mndocument.h"
#include "mnfloorplangraphicsscene.h"
#include "mnguest.h"
#include "mnplanbuilder.h"
#include "mnseatgraphicsitem.h"
#include "mntable.h"
#include "mntexthelpers.h"
#include "mntestmain.h"

#include <QGraphicsLineItem>
#include <QGraphicsPathItem>
#include <QPainterPath>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// Records the proximity displays asked for instead of drawing them.
class MNRecordingScene : public MNFloorPlanGraphicsScene
{
public:
    using MNFloorPlanGraphicsScene::MNFloorPlanGraphicsScene;
    // Arguments of one displayProximities call. The fields are filled by position, so their order
    // must match the braces in the override.
    struct Call
    {
        int kind;
        QColor colour;
        bool selectedOnly;
        bool includeCustom;
    };
    QList<Call> calls;
    // The base class is not called, so nothing is drawn. The tests that need real lines call
    // addGuestLink directly and are not affected.
    void displayProximities(int kind, const QColor &colour, bool selectedOnly,
                            bool includeCustom) override
    {
        calls.append({ kind, colour, selectedOnly, includeCustom });
    }
};

} // namespace

// Tests add tables to the document, call updateOnRefresh() to create the seat items, seat guests,
// then call addGuestLink and inspect links(). The refresh has to follow the tables. Seating may
// come after it, as the scene finds a guest's seat item from the current seating.
class tst_GuestLinks : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void curveOrLine_data();
    void curveOrLine();
    void curveStartsAtTheLowerSeat();
    void penAndStacking();
    void guestWithoutSeatDrawsNothing();
    void hideAndRebuildRemoveEveryLink();
    void proximityEntryPoints_data();
    void proximityEntryPoints();

private:
    // Adds a new guest straight to the given seat without refreshing the scene. The guest count in
    // the name keeps names distinct.
    MNGuest *seated(MNTable *table, int seat)
    {
        MNGuest *guest =
                MNPlanBuilder(*m_doc)
                        .guest(QStringLiteral("G%1").arg(m_doc->guestCount()), QStringLiteral("X"))
                        .add();
        m_doc->assignGuest(guest, table, seat, false, true);
        return guest;
    }

    std::unique_ptr<MNDocument> m_doc;
    std::unique_ptr<MNRecordingScene> m_scene;
};

void tst_GuestLinks::init()
{
    m_doc = std::make_unique<MNDocument>();
    m_scene = std::make_unique<MNRecordingScene>(nullptr, m_doc.get());
}

void tst_GuestLinks::cleanup()
{
    // The scene was built on the document, so it has to go first.
    m_scene.reset();
    m_doc.reset();
}

void tst_GuestLinks::curveOrLine_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    // True puts the second guest at table B, with the same seat numbering.
    QTest::addColumn<bool>("otherTable");
    QTest::addColumn<bool>("curve");

    // A rectangle with three seats on each long side: 0-2 and 3-5.
    QTest::newRow("rectangle, same side") << int(MNTable::Rectangular) << 0 << 2 << false << true;
    // Seats 0 and 4 face each other across the table, so the line runs straight over it.
    QTest::newRow("rectangle, opposite sides")
            << int(MNTable::Rectangular) << 0 << 4 << false << false;
    QTest::newRow("circle, neighbours") << int(MNTable::Circular) << 0 << 1 << false << false;
    // The same seats as in the straight rectangle row: for this shape, the side does not decide.
    QTest::newRow("custom, opposite sides") << int(MNTable::Custom) << 0 << 4 << false << true;
    QTest::newRow("row of seats") << int(MNTable::SeatRow) << 0 << 2 << false << true;
    // Seats 0 and 1 share a side and would be joined by a curve at one table. Sitting at different
    // tables is what makes the line straight.
    QTest::newRow("two tables") << int(MNTable::Rectangular) << 0 << 1 << true << false;
}

void tst_GuestLinks::curveOrLine()
{
    QFETCH(int, shape);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(bool, otherTable);
    QFETCH(bool, curve);

    MNTable *table = MNPlanBuilder(*m_doc)
                             .table(QStringLiteral("A"), 6)
                             .shape(shape)
                             .seats(3, 0, 3, 0)
                             .at(600, 600)
                             .add();
    // Added in every row, though only the last one seats a guest here, and before the refresh so
    // that its seats get items too.
    MNTable *other = MNPlanBuilder(*m_doc).table(QStringLiteral("B"), 6).at(1600, 600).add();
    m_scene->updateOnRefresh();
    MNGuest *a = seated(table, first);
    MNGuest *b = seated(otherTable ? other : table, second);

    m_scene->addGuestLink(a, b, Qt::red, 0);
    QCOMPARE(m_scene->linkCount(), 1);
    QGraphicsItem *link = m_scene->links().first();
    // The item's class tells the two forms apart. Both casts are checked, so a link of some third
    // class would fail as well.
    QCOMPARE(dynamic_cast<QGraphicsPathItem *>(link) != nullptr, curve);
    QCOMPARE(dynamic_cast<QGraphicsLineItem *>(link) != nullptr, !curve);
    if (!curve) {
        const QLineF line = static_cast<QGraphicsLineItem *>(link)->line();
        // A straight line keeps the order of the arguments: it starts at the first guest and ends
        // at the second.
        QCOMPARE(line.p1(), m_scene->seatItemOfGuest(a)->scenePos());
        QCOMPARE(line.p2(), m_scene->seatItemOfGuest(b)->scenePos());
    }
}

void tst_GuestLinks::curveStartsAtTheLowerSeat()
{
    MNTable *table = MNPlanBuilder(*m_doc)
                             .table(QStringLiteral("A"), 6)
                             .shape(MNTable::Rectangular)
                             .seats(3, 0, 3, 0)
                             .at(600, 600)
                             .add();
    m_scene->updateOnRefresh();
    MNGuest *low = seated(table, 0);
    MNGuest *high = seated(table, 2);
    // The same pair in both directions gives two links, as duplicates are not merged. links()
    // lists them in the order they were added, so index 0 is the reversed one.
    m_scene->addGuestLink(high, low, Qt::red, 0);
    m_scene->addGuestLink(low, high, Qt::red, 0);
    QCOMPARE(m_scene->linkCount(), 2);
    const QPainterPath reversed = static_cast<QGraphicsPathItem *>(m_scene->links().at(0))->path();
    const QPainterPath forward = static_cast<QGraphicsPathItem *>(m_scene->links().at(1))->path();
    // The bend is always to the same side of the direction of travel, so a path begun at the
    // higher seat would bulge the other way. Starting at the lower seat makes both links coincide.
    QCOMPARE(reversed, forward);

    const QPointF s = m_scene->seatItemOfGuest(low)->scenePos();
    const QPointF e = m_scene->seatItemOfGuest(high)->scenePos();
    const QPointF d = e - s;
    // The control point is reached by turning about 45 degrees from the chord and going 0.7071 of
    // its length. For a chord from (0, 0) to (100, 0) that is about (50, -50), and the curve's
    // middle is about (50, -25). Keep the rounded constants: an exact quarter of pi would shift
    // the result by more than the tolerance below.
    const double theta = std::atan2(d.y(), d.x());
    const double length = std::hypot(d.x(), d.y());
    const QPointF control =
            s + 0.7071 * length * QPointF(std::cos(theta - 0.7855), std::sin(theta - 0.7855));
    // One quadratic segment: its middle lies halfway between the control
    // point and the middle of the chord.
    QCOMPARE(forward.pointAtPercent(0.0), s);
    QCOMPARE(forward.pointAtPercent(1.0), e);
    // A quadratic curve at its half parameter weighs start, control point and end by 1/4, 1/2 and
    // 1/4.
    const QPointF middle = 0.25 * s + 0.5 * control + 0.25 * e;
    QVERIFY(QLineF(forward.pointAtPercent(0.5), middle).length() < 1e-6);
}

void tst_GuestLinks::penAndStacking()
{
    MNTable *table = MNPlanBuilder(*m_doc).table(QStringLiteral("A"), 8).at(600, 600).add();
    m_scene->updateOnRefresh();
    MNGuest *a = seated(table, 0);
    MNGuest *b = seated(table, 4);
    m_scene->addGuestLink(a, b, QColor(10, 20, 30), 3);
    auto *line = dynamic_cast<QGraphicsLineItem *>(m_scene->links().first());
    // Seats 0 and 4 of this table must give a straight line; the check stops the test before a
    // null pointer is used.
    QVERIFY(line);
    const QPen pen = line->pen();
    // The colour was passed opaque, so the half transparency is added by addGuestLink.
    QCOMPARE(pen.color(), QColor(10, 20, 30, 128));
    QCOMPARE(pen.widthF(), 8.0);
    QCOMPARE(pen.capStyle(), Qt::RoundCap);
    QCOMPARE(pen.joinStyle(), Qt::BevelJoin);
    QCOMPARE(line->zValue(), 9999.0);
    // A selectable link would turn up in the scene's selectedItems() beside the seats, and a
    // movable one could be dragged off its ends.
    QVERIFY(!line->flags().testFlag(QGraphicsItem::ItemIsSelectable));
    QVERIFY(!line->flags().testFlag(QGraphicsItem::ItemIsMovable));
    QCOMPARE(line->scene(), m_scene.get());
}

void tst_GuestLinks::guestWithoutSeatDrawsNothing()
{
    MNTable *table = MNPlanBuilder(*m_doc).table(QStringLiteral("A"), 8).at(600, 600).add();
    m_scene->updateOnRefresh();
    MNGuest *a = seated(table, 0);
    MNGuest *loose =
            MNPlanBuilder(*m_doc).guest(QStringLiteral("Loose"), QStringLiteral("X")).add();
    // A missing seat at either end, or a null second guest, must be ignored without leaving an
    // entry in the list.
    m_scene->addGuestLink(a, loose, Qt::red, 0);
    m_scene->addGuestLink(loose, a, Qt::red, 0);
    m_scene->addGuestLink(a, nullptr, Qt::red, 0);
    QCOMPARE(m_scene->linkCount(), 0);
}

void tst_GuestLinks::hideAndRebuildRemoveEveryLink()
{
    MNTable *table = MNPlanBuilder(*m_doc).table(QStringLiteral("A"), 8).at(600, 600).add();
    m_scene->updateOnRefresh();
    MNGuest *a = seated(table, 0);
    MNGuest *b = seated(table, 4);
    // Taken after the refresh and the seating, so that any difference later comes from the links
    // alone.
    const int before = m_scene->items().size();
    m_scene->addGuestLink(a, b, Qt::red, 0);
    m_scene->addGuestLink(b, a, Qt::blue, 0);
    QCOMPARE(m_scene->items().size(), before + 2);

    // Created just before the call, so that only the signal from hideAffinity() is counted.
    QSignalSpy status(m_scene.get(), &MNGraphicsScene::statusMessage);
    m_scene->hideAffinity();
    QCOMPARE(m_scene->linkCount(), 0);
    // Checked beside linkCount(), because emptying the list alone would leave the lines in the
    // scene.
    QCOMPARE(m_scene->items().size(), before);
    QCOMPARE(status.count(), 1);
    QCOMPARE(status.at(0).at(0).toString(), QString());

    // A rebuild deletes the lines with the other items; none stays listed.
    m_scene->addGuestLink(a, b, Qt::red, 0);
    m_scene->updateOnRefresh();
    QCOMPARE(m_scene->linkCount(), 0);
    // With stale pointers in the list, this call would reach items the rebuild has already
    // deleted.
    m_scene->hideAffinity();
    m_scene->addGuestLink(a, b, Qt::red, 0);
    QCOMPARE(m_scene->linkCount(), 1);
}

void tst_GuestLinks::proximityEntryPoints_data()
{
    // Index into the shows array of the test, so rows and array must keep the same order.
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("kind");

    QTest::newRow("loves: next to") << 0 << 0;
    QTest::newRow("likes: near") << 1 << 1;
    // The kind is not simply the entry number: entry 2 asks for kind 5.
    QTest::newRow("couples: near not next to") << 2 << 5;
    QTest::newRow("dislikes: not next to") << 3 << 3;
    QTest::newRow("hates: not near") << 4 << 4;
}

void tst_GuestLinks::proximityEntryPoints()
{
    QFETCH(int, entry);
    QFETCH(int, kind);
    using Show = void (MNGraphicsScene::*)(bool, bool);
    // Pointers to base class members; called on the recording scene, they end in its override of
    // displayProximities.
    const Show shows[] = { &MNGraphicsScene::showLovesAffinity, &MNGraphicsScene::showLikesAffinity,
                           &MNGraphicsScene::showCouplesAffinity,
                           &MNGraphicsScene::showDislikesAffinity,
                           &MNGraphicsScene::showHatesAffinity };
    (m_scene.get()->*shows[entry])(true, false);
    (m_scene.get()->*shows[entry])(false, true);
    // The two calls pass opposite flags, so swapped or fixed arguments would show up in the checks
    // below.
    QCOMPARE(m_scene->calls.size(), 2);
    QCOMPARE(m_scene->calls.at(0).kind, kind);
    QCOMPARE(m_scene->calls.at(0).colour, proximityColour(kind, 255));
    QVERIFY(m_scene->calls.at(0).selectedOnly);
    QVERIFY(!m_scene->calls.at(0).includeCustom);
    QVERIFY(!m_scene->calls.at(1).selectedOnly);
    QVERIFY(m_scene->calls.at(1).includeCustom);
}

MN_TEST_MAIN(tst_GuestLinks)
#include "tst_guestlinks.moc"
