// The floor plan's proximity, issue and social distancing lines: which pairs
// each display draws, the limit of 2000 lines with its messages, and the
// rules of the critical issues and of the distancing check.
#include "mndocument.h"
#include "mnfloorplangraphicsscene.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnplanbuilder.h"
#include "mnproximitylines.h"
#include "mnseatgraphicsitem.h"
#include "mnshellfixture.h"
#include "mntable.h"
#include "mntablegraphicsitem.h"
#include "mntexthelpers.h"
#include "mntestmain.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Both suffixes start with a space so that they can be appended directly to a finished sentence.
const QString kShiftSuffix = QStringLiteral(
        " Try again holding down the Shift key to only show proximities for selected guests.");
const QString kAltSuffix =
        QStringLiteral(" To hide custom proximities, don't hold down the Alt key.");

} // namespace

// Each test seats guests, gives pairs a proximity level and asks the scene for a display. It then
// compares three results: the number of lines, the messages in the log and the status texts caught
// by the spy. The distancing rules and the conflicts text are checked on MNProximityLines
// directly, without a scene.
class tst_ProximityLines : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void oneLevelLimit_data();
    void oneLevelLimit();
    void allLevelsCountNearButNotNextTo();
    void selectedOnlyWithNothingSelectedDrawsNothing();
    void issuesStopAfterTheLimit_data();
    void issuesStopAfterTheLimit();
    void criticalIssuesForgiveAMetPartner();
    void criticalNearPairAtDifferentTablesGivesOneLine();
    void conflictsMessage_data();
    void conflictsMessage();
    void distancingRules_data();
    void distancingRules();
    void distancingKeepsAtMostTheLimit();
    void distancingOnTheScene();
    void distancingPastTheLimitDrawsNothing();
    void linesGoWithARefresh();

private:
    // count guests round one table, seat i for guest i.
    void seatGuests(int count);
    // The first count pairs (i < j) of the seated guests at the level.
    void setPairs(int count, int level, int offset = 0);
    // Reads the spy, so it may be called only after seatGuests() or the test itself has made
    // m_status.
    QStringList statusTexts() const;

    std::unique_ptr<MNDocument> m_doc;
    // init() leaves this null. The scene is built once the guests are seated, either by
    // seatGuests() or by the test.
    std::unique_ptr<MNFloorPlanGraphicsScene> m_scene;
    std::unique_ptr<MNMessageLog> m_messages;
    std::unique_ptr<QSignalSpy> m_status;
    QList<MNGuest *> m_guests;
    MNTable *m_table = nullptr;
};

void tst_ProximityLines::init()
{
    m_doc = std::make_unique<MNDocument>();
    m_messages = std::make_unique<MNMessageLog>();
    // One test object serves all the test functions, so these pointers would otherwise still refer
    // to guests of the previous test's document.
    m_guests.clear();
    m_table = nullptr;
}

void tst_ProximityLines::cleanup()
{
    // The spy goes before the scene it watches, and the scene before the document it was built on.
    m_status.reset();
    m_scene.reset();
    m_messages.reset();
    m_doc.reset();
}

void tst_ProximityLines::seatGuests(int count)
{
    MNPlanBuilder plan(*m_doc);
    m_table = plan.table(QStringLiteral("Top"), count).at(1500, 1500).add();
    for (int i = 0; i < count; ++i) {
        MNGuest *guest = plan.guest(QStringLiteral("G%1").arg(i), QStringLiteral("X")).add();
        m_doc->assignGuest(guest, m_table, i, false, false);
        m_guests << guest;
    }
    m_scene = std::make_unique<MNFloorPlanGraphicsScene>(nullptr, m_doc.get());
    // The refresh fills the scene from the plan, so it comes after the seating. The spy is
    // attached afterwards and records only what the displays report.
    m_scene->updateOnRefresh();
    m_status = std::make_unique<QSignalSpy>(m_scene.get(), &MNGraphicsScene::statusMessage);
}

// Pairs are taken in the order (0,1), (0,2) and so on. n guests give n * (n - 1) / 2 pairs, so the
// caller must seat enough of them for offset + count.
void tst_ProximityLines::setPairs(int count, int level, int offset)
{
    int skipped = 0;
    int made = 0;
    for (int i = 0; i < m_guests.size() && made < count; ++i) {
        for (int j = i + 1; j < m_guests.size() && made < count; ++j) {
            // With offset 1000 the test holds for the values 0 to 999, so exactly 1000 pairs are
            // passed over and the next one is the first to be set.
            if (skipped++ < offset)
                continue;
            m_doc->setProximity(m_guests.at(i), m_guests.at(j), level, false, false);
            ++made;
        }
    }
    // A failure here marks the test as failed but returns only from this helper, so the calling
    // test runs on.
    QCOMPARE(made, count);
}

QStringList tst_ProximityLines::statusTexts() const
{
    QStringList texts;
    for (const QList<QVariant> &args : *m_status)
        texts << args.at(0).toString();
    return texts;
}

void tst_ProximityLines::oneLevelLimit_data()
{
    QTest::addColumn<int>("pairs");
    QTest::addColumn<bool>("selectedOnly");
    QTest::addColumn<bool>("includeCustom");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("message");

    const QString tooMany = QStringLiteral(
            "There are 2001 pairs of guests with this proximity. Too many to display.");
    QTest::newRow("2000 drawn") << 2000 << false << false << 2000 << QString();
    QTest::newRow("2001 refused") << 2001 << false << false << 0 << tooMany + kShiftSuffix;
    // The Shift hint is left out when Shift is already held. With Alt held its own hint takes the
    // place of the Shift hint, whether or not Shift is down too.
    QTest::newRow("Shift held") << 2001 << true << false << 0 << tooMany;
    QTest::newRow("Alt held") << 2001 << false << true << 0 << tooMany + kAltSuffix;
    QTest::newRow("Shift and Alt held") << 2001 << true << true << 0 << tooMany + kAltSuffix;
}

void tst_ProximityLines::oneLevelLimit()
{
    QFETCH(int, pairs);
    QFETCH(bool, selectedOnly);
    QFETCH(bool, includeCustom);
    QFETCH(int, lines);
    QFETCH(QString, message);

    // 64 guests give 64 * 63 / 2 = 2016 pairs, enough for 2001. 63 guests would give only 1953.
    seatGuests(64);
    setPairs(pairs, 3);
    // Selecting the table selects its guests for this purpose: the Shift rows still count all 2001
    // pairs.
    if (selectedOnly)
        m_scene->findTableItem(m_table)->setSelected(true);
    m_scene->displayProximities(3, proximityColour(3, 255), selectedOnly, includeCustom);

    QCOMPARE(m_scene->linkCount(), lines);
    // An empty message in the data row means that no message may appear at all, not that an empty
    // one is shown.
    QCOMPARE(m_messages->texts(), message.isEmpty() ? QStringList() : QStringList { message });
    QCOMPARE(statusTexts(),
             lines ? QStringList { QStringLiteral("2000 proximities shown") } : QStringList());
}

void tst_ProximityLines::allLevelsCountNearButNotNextTo()
{
    seatGuests(64);
    setPairs(1000, 0);
    // The offset skips the 1000 pairs already set, so none is overwritten and the two levels add
    // up to 2001, one over the limit.
    setPairs(1001, 5, 1000);

    m_scene->showAllAffinity(false, false);
    QCOMPARE(m_scene->linkCount(), 0);
    QCOMPARE(m_messages->texts(),
             QStringList { QStringLiteral("There are 2001 pairs of guests proximities. Too many to "
                                          "display.")
                           + kShiftSuffix });

    // Lines of an earlier display stay and are counted.
    m_doc->setProximity(m_guests.at(0), m_guests.at(1), 2, false, false);
    // The pair (0, 1) was the first one set to level 0. Moving it to level 2 leaves 999 pairs at
    // level 0.
    m_scene->displayProximities(0, QColor(Qt::blue), false, false);
    QCOMPARE(m_scene->linkCount(), 999);
    m_scene->showAllAffinity(false, false);
    // The 999 pairs at level 0 and the 1001 at level 5 make the 2000 new lines, so the pair at
    // level 2 is not among them. The limit applies to each display and not to the sum, which is
    // why 2999 lines may stand together.
    QCOMPARE(m_scene->linkCount(), 999 + 2000);
    QCOMPARE(statusTexts().last(), QStringLiteral("2999 proximities shown"));
}

void tst_ProximityLines::selectedOnlyWithNothingSelectedDrawsNothing()
{
    seatGuests(10);
    setPairs(5, 0);
    m_scene->displayProximities(0, QColor(Qt::red), true, false);
    m_scene->showAllAffinity(true, false);
    // True means that the search was not cut short, so it is also the result when there is nothing
    // to draw.
    QVERIFY(m_scene->showConflicts(true, false));
    QCOMPARE(m_scene->linkCount(), 0);
    QVERIFY(m_messages->entries.isEmpty());
    QVERIFY(statusTexts().isEmpty());

    // The same call now draws all five pairs, which shows that the missing selection caused the
    // zeros above.
    m_scene->findTableItem(m_table)->setSelected(true);
    m_scene->displayProximities(0, QColor(Qt::red), true, false);
    QCOMPARE(m_scene->linkCount(), 5);
}

void tst_ProximityLines::issuesStopAfterTheLimit_data()
{
    QTest::addColumn<int>("issues");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("complete");

    QTest::newRow("2000 issues") << 2000 << 2000 << true;
    // The search stops with the first line past the limit, so 2001 lines stand and the result is
    // false.
    QTest::newRow("2500 issues") << 2500 << 2001 << false;
}

void tst_ProximityLines::issuesStopAfterTheLimit()
{
    QFETCH(int, issues);
    QFETCH(int, lines);
    QFETCH(bool, complete);

    // Not near, all at one table: every pair is an issue, and a critical one.
    seatGuests(80);
    // 80 guests give 3160 pairs, where the 64 used elsewhere would give only 2016, too few for
    // 2500 issues.
    setPairs(issues, 4);
    for (bool critical : { false, true }) {
        // Without this the second pass would add its lines to those of the first. The spy is
        // cleared afterwards, so that a text sent by the hiding is not counted.
        m_scene->hideAffinity();
        m_status->clear();
        const bool result = critical ? m_scene->showCriticalConflicts(false, false)
                                     : m_scene->showConflicts(false, false);
        QCOMPARE(result, complete);
        QCOMPARE(m_scene->linkCount(), lines);
        QCOMPARE(statusTexts(),
                 complete ? QStringList { QStringLiteral("2000 issue(s) shown") } : QStringList());
    }
    // A cut search puts up no message itself; the caller learns of it from the false result.
    QVERIFY(m_messages->entries.isEmpty());
}

void tst_ProximityLines::criticalIssuesForgiveAMetPartner()
{
    seatGuests(8);
    // a wishes to sit next to b and c and sits next to c; a comes first in
    // the pair with b, as the plan keeps pairs.
    MNGuest *a = qMin(m_guests.at(0), m_guests.at(4));
    MNGuest *b = qMax(m_guests.at(0), m_guests.at(4));
    // Takes the guest in the seat after a's: guest 1 if a is guest 0, otherwise guest 5.
    MNGuest *c = m_guests.at(a == m_guests.at(0) ? 1 : 5);
    m_doc->setProximity(a, b, 0, false, false);
    m_doc->setProximity(a, c, 0, false, false);

    QVERIFY(m_scene->showConflicts(false, false));
    // The one line is the unmet wish between a and b; a and c already sit together.
    QCOMPARE(m_scene->linkCount(), 1);
    m_scene->hideAffinity();
    QVERIFY(m_scene->showCriticalConflicts(false, false));
    // The same unmet wish is not critical, because a has c beside it.
    QCOMPARE(m_scene->linkCount(), 0);
}

void tst_ProximityLines::criticalNearPairAtDifferentTablesGivesOneLine()
{
    MNPlanBuilder plan(*m_doc);
    MNTable *one = plan.table(QStringLiteral("One"), 4).at(500, 500).add();
    MNTable *two = plan.table(QStringLiteral("Two"), 4).at(1500, 500).add();
    MNGuest *x = plan.guest(QStringLiteral("X")).add();
    MNGuest *y = plan.guest(QStringLiteral("Y")).add();
    m_doc->assignGuest(x, one, 0, false, false);
    m_doc->assignGuest(y, two, 0, false, false);
    m_doc->setProximity(x, y, 1, false, false);
    m_scene = std::make_unique<MNFloorPlanGraphicsScene>(nullptr, m_doc.get());
    m_scene->updateOnRefresh();

    QVERIFY(m_scene->showCriticalConflicts(false, false));
    // The pair must be reported once, not once from each guest's side.
    QCOMPARE(m_scene->linkCount(), 1);
    m_scene->hideAffinity();
    QVERIFY(m_scene->showConflicts(false, false));
    QCOMPARE(m_scene->linkCount(), 1);
}

void tst_ProximityLines::conflictsMessage_data()
{
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("alt");
    QTest::addColumn<QString>("text");

    // The text gives no exact number, since the search for issues stops just past the limit and
    // never learns the total.
    const QString base = QStringLiteral("There are > 2000 conflicts. Too many to display.");
    QTest::newRow("no keys") << false << false
                             << base
                    + QStringLiteral(" Try again holding down the Shift key to "
                                     "only show conflicts for selected guests.");
    QTest::newRow("Shift") << true << false << base;
    QTest::newRow("Alt") << false << true
                         << base
                    + QStringLiteral(" To ignore custom proximities, don't hold down "
                                     "the Alt key.");
    QTest::newRow("Shift and Alt")
            << true << true
            << base + QStringLiteral(" To ignore custom proximities, don't hold down the Alt key.");
}

void tst_ProximityLines::conflictsMessage()
{
    QFETCH(bool, shift);
    QFETCH(bool, alt);
    QFETCH(QString, text);
    // The keys are passed as plain flags, so this needs neither a scene nor a keyboard state.
    QCOMPARE(MNProximityLines::tooManyConflictsText(shift, alt), text);
}

void tst_ProximityLines::distancingRules_data()
{
    QTest::addColumn<int>("groupA");
    QTest::addColumn<int>("groupB");
    QTest::addColumn<QPointF>("offset");
    QTest::addColumn<double>("distance");
    QTest::addColumn<int>("found");

    // Groups: 0 none, 1 and 2 two different groups. (201, 268) is 335 long.
    QTest::newRow("exactly d apart across") << 1 << 2 << QPointF(334, 0) << 334.0 << 0;
    // The comparison is strict: 333 is less than 334 and counts, while 334 against 334 does not.
    QTest::newRow("one unit closer across") << 1 << 2 << QPointF(333, 0) << 334.0 << 1;
    QTest::newRow("exactly d apart diagonally") << 1 << 2 << QPointF(201, 268) << 335.0 << 0;
    QTest::newRow("one unit closer diagonally") << 1 << 2 << QPointF(201, 268) << 336.0 << 1;
    QTest::newRow("same group") << 1 << 1 << QPointF(10, 0) << 334.0 << 0;
    // Two guests without a group are treated as being of the same group, whereas a guest without
    // one differs from a guest who has one.
    QTest::newRow("both without a group") << 0 << 0 << QPointF(10, 0) << 334.0 << 0;
    QTest::newRow("one without a group") << 0 << 1 << QPointF(10, 0) << 334.0 << 1;
    QTest::newRow("distance 0") << 1 << 2 << QPointF(0, 0) << 0.0 << 0;
    // A comparison of squares alone would turn -5 into 25 and find this pair, so distances of zero
    // or less have to be ruled out separately.
    QTest::newRow("negative distance") << 1 << 2 << QPointF(0, 0) << -5.0 << 0;
}

void tst_ProximityLines::distancingRules()
{
    QFETCH(int, groupA);
    QFETCH(int, groupB);
    QFETCH(QPointF, offset);
    QFETCH(double, distance);
    QFETCH(int, found);

    MNPlanBuilder plan(*m_doc);
    // The index is the group number of the data rows, so 0 selects the null pointer, meaning no
    // group.
    const QList<MNGroup *> groups = { nullptr, plan.group(QStringLiteral("One")),
                                      plan.group(QStringLiteral("Two")) };
    MNGuest *a = plan.guest(QStringLiteral("A")).group(groups.at(groupA)).add();
    MNGuest *b = plan.guest(QStringLiteral("B")).group(groups.at(groupB)).add();
    const QList<MNSeatedGuest> seats = { { a, QPointF(100, 100) },
                                         { b, QPointF(100, 100) + offset } };
    QList<MNGuestLine> lines;
    QCOMPARE(MNProximityLines::socialDistancingLines(seats, distance, 10, lines), found);
    QCOMPARE(int(lines.size()), found);
    if (found) {
        // The line keeps the order of the seats list, with the earlier guest first.
        QCOMPARE(lines.first().first, a);
        QCOMPARE(lines.first().second, b);
    }
}

void tst_ProximityLines::distancingKeepsAtMostTheLimit()
{
    MNPlanBuilder plan(*m_doc);
    QList<MNSeatedGuest> seats;
    for (int i = 0; i < 70; ++i) {
        MNGroup *group = plan.group(QStringLiteral("G%1").arg(i));
        seats.append(
                { plan.guest(QStringLiteral("G%1").arg(i)).group(group).add(), QPointF(i, 0) });
    }
    QList<MNGuestLine> lines;
    // 70 * 69 / 2 pairs, all closer than 100.
    QCOMPARE(MNProximityLines::socialDistancingLines(seats, 100.0, 2000, lines), 2415);
    QCOMPARE(int(lines.size()), 2000);
}

void tst_ProximityLines::distancingOnTheScene()
{
    MNPlanBuilder plan(*m_doc);
    MNGroup *one = plan.group(QStringLiteral("One"));
    MNGroup *two = plan.group(QStringLiteral("Two"));
    MNTable *table = plan.table(QStringLiteral("T"), 8).at(1000, 1000).add();
    MNGuest *a = plan.guest(QStringLiteral("A")).group(one).add();
    MNGuest *b = plan.guest(QStringLiteral("B")).group(two).add();
    MNGuest *c = plan.guest(QStringLiteral("C")).group(two).add();
    m_doc->assignGuest(a, table, 0, false, false);
    m_doc->assignGuest(b, table, 1, false, false);
    m_doc->assignGuest(c, table, 2, false, false);
    m_scene = std::make_unique<MNFloorPlanGraphicsScene>(nullptr, m_doc.get());
    m_scene->updateOnRefresh();
    m_status = std::make_unique<QSignalSpy>(m_scene.get(), &MNGraphicsScene::statusMessage);

    // Distances run between the seats' anchor points in scene coordinates, so the test measures
    // from the same points.
    const QPointF pa =
            m_scene->seatItemOfGuest(a)->mapToScene(m_scene->seatItemOfGuest(a)->anchor());
    const QPointF pb =
            m_scene->seatItemOfGuest(b)->mapToScene(m_scene->seatItemOfGuest(b)->anchor());
    const QPointF pc =
            m_scene->seatItemOfGuest(c)->mapToScene(m_scene->seatItemOfGuest(c)->anchor());
    const double ab = QLineF(pa, pb).length();
    // Only a and b are of different groups and close enough; c is farther from a.
    QVERIFY(QLineF(pa, pc).length() > ab + 2);

    // b and c share a group, so a and b form the only possible match at this distance. The check
    // above keeps c out of reach of a by at least one unit.
    m_scene->onShowSocialSpacing(ab + 1);
    QCOMPARE(m_scene->linkCount(), 1);
    QCOMPARE(statusTexts(), QStringList { QStringLiteral("1 social distancing issue(s) found") });

    m_status->clear();
    // Half the distance no longer reaches b from a, yet the line from the first call stays and the
    // text still counts it. Only hiding removes it.
    m_scene->onShowSocialSpacing(ab / 2);
    QCOMPARE(m_scene->linkCount(), 1);
    QCOMPARE(statusTexts(), QStringList { QStringLiteral("1 social distancing issue(s) found") });

    m_status->clear();
    m_scene->onHideSocialSpacing();
    QCOMPARE(m_scene->linkCount(), 0);
    // Hiding sends one empty text, which clears the status line.
    QCOMPARE(statusTexts(), QStringList { QString() });
    QVERIFY(m_messages->entries.isEmpty());
}

void tst_ProximityLines::distancingPastTheLimitDrawsNothing()
{
    // 70 guests of 70 groups round one table, all within 100 m of each other.
    MNPlanBuilder plan(*m_doc);
    MNTable *table = plan.table(QStringLiteral("T"), 70).at(1500, 1500).add();
    for (int i = 0; i < 70; ++i) {
        MNGuest *guest = plan.guest(QStringLiteral("G%1").arg(i))
                                 .group(plan.group(QStringLiteral("G%1").arg(i)))
                                 .add();
        m_doc->assignGuest(guest, table, i, false, false);
    }
    m_scene = std::make_unique<MNFloorPlanGraphicsScene>(nullptr, m_doc.get());
    m_scene->updateOnRefresh();
    // The scene uses 167 units to the metre, so this is 100 m, and the 334 in the distancing rules
    // is 2 m.
    m_scene->onShowSocialSpacing(100 * 167.0);
    // Past the limit the scene draws none of the lines, although the search itself hands back up
    // to 2000 of them.
    QCOMPARE(m_scene->linkCount(), 0);
    QCOMPARE(m_messages->texts(),
             QStringList { QStringLiteral("There are 2415 social distancing issues. Too many to "
                                          "display. Try again with a smaller distance.") });
}

void tst_ProximityLines::linesGoWithARefresh()
{
    seatGuests(10);
    setPairs(3, 0);
    m_scene->displayProximities(0, QColor(Qt::red), false, false);
    QCOMPARE(m_scene->linkCount(), 3);
    // A refresh drops the lines and does not draw them again; the display has to be asked for
    // anew.
    m_scene->updateOnRefresh();
    QCOMPARE(m_scene->linkCount(), 0);
    QVERIFY(m_scene->links().isEmpty());
    m_scene->displayProximities(0, QColor(Qt::red), false, false);
    // Exactly 3 again and not 6, so nothing of the first display was left behind.
    QCOMPARE(m_scene->linkCount(), 3);
}

MN_TEST_MAIN(tst_ProximityLines)
#include "tst_proximitylines.moc"
