// Deleting guests, groups, tables, seats and floor-plan objects: the order of
// the signals, what the plan looks like afterwards, and that nothing still
// refers to what went.
#include "mndocument.h"

#include "mncontact.h"
#include "mnfloorplanobjects.h"
#include "mngradient.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnpixmap.h"
#include "mnplanbuilder.h"
#include "mnplanfixture.h"
#include "mnsignallog.h"
#include "mntable.h"
#include "mntestsupport.h"
#include "mntestmain.h"

#include <QImage>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The deletion signals the checks follow, under short names; the removal
// of a guest, group or table and a new table with the element's name.
const MNSignalLog::Labels kDeletionSignals = {
    { "eventBeforeDeleteGuest", "beforeGuest" },
    { "eventBeforeDeleteGroup", "beforeGroup" },
    { "eventBeforeDeleteTable", "beforeTable" },
    { "eventNewTable", "newTable" },
    { "eventEditTables", "editTables" },
    { "eventEditGroups", "editGroups" },
    { "eventEditGuests", "editGuests" },
    { "eventEditSeats", "editSeats" },
    { "eventAfterDeleteGuest", "afterGuest" },
    { "eventAfterDeleteGroup", "afterGroup" },
    { "eventAfterDeleteTable", "afterTable" },
    { "eventBeforeDeleteShape", "beforeShape" },
    { "eventBeforeDeleteImage", "beforeImage" },
    { "eventBeforeDeleteText", "beforeText" },
    { "eventBeforeDeleteWall", "beforeWall" },
    { "eventScoreChange", "score" },
    { "eventModified", "modified" },
};

// Turns a recorded signal into its line in the log. It reads names through the guest, group and
// table pointers, so it has to run while the signal is being delivered: after the deletion those
// objects can no longer be asked.
QString describeDeletionSignal(const MNSignalLog::Entry &entry)
{
    // value(0) gives an invalid QVariant when the signal carried no arguments, where at(0) would
    // be out of range. The branches that convert it belong to signals that carry an object or a
    // list first.
    const QVariant &first = entry.arguments.value(0);
    if (entry.name == QLatin1String("beforeGuest"))
        return QStringLiteral("beforeGuest:") + first.value<MNGuest *>()->firstName();
    if (entry.name == QLatin1String("beforeGroup"))
        return QStringLiteral("beforeGroup:") + first.value<MNGroup *>()->name();
    if (entry.name == QLatin1String("beforeTable") || entry.name == QLatin1String("newTable"))
        return entry.name + QLatin1Char(':') + first.value<MNTable *>()->name();
    // The tables are joined in the order of the signal's list, so a check on "editTables:Table
    // 1,Table 2" covers their order as well as which tables are named.
    if (entry.name == QLatin1String("editTables")) {
        QStringList names;
        for (const MNTable *table : first.value<QList<MNTable *>>())
            names << table->name();
        return entry.name + QLatin1Char(':') + names.join(QLatin1Char(','));
    }
    // The remaining signals go in by label alone. Tests that care about their contents read the
    // recorded arguments with last() or arguments().
    return entry.name;
}

// The deletion log, with each removal of a guest or group noted in states
// together with the guest's seat and group and what probe answers then.
struct DeletionLog : MNSignalLog
{
    // The constructor sets the two hooks of the base log. probe is copied into the handler and
    // called in the middle of a deletion, so it may read the plan but must not change it.
    DeletionLog(MNDocument *doc, std::function<QString()> probe)
        : MNSignalLog(doc, kDeletionSignals)
    {
        describe = describeDeletionSignal;
        // The handler relies on the log having appended the described name before it is called,
        // since names.last() is taken as the entry for this very signal. It also captures this, so
        // a copied DeletionLog would still write into the first one.
        onSignal = [this, doc, probe](const Entry &entry) {
            if (entry.name == QLatin1String("beforeGuest")) {
                MNGuest *guest = entry.arguments.at(0).value<MNGuest *>();
                // findGuest asks the document's own seat lookup, not the guest, so a lookup entry
                // left behind would show up here as "seated".
                const QString seat = doc->findGuest(guest) ? QStringLiteral("seated")
                                                           : QStringLiteral("no seat");
                const QString group =
                        guest->group() ? guest->group()->name() : QStringLiteral("no group");
                // The four texts are passed in one arg() call, so a percent sign inside a name or
                // the probed state is not taken for another placeholder.
                states << QStringLiteral("%1 (%2, %3) | %4")
                                  .arg(names.last(), seat, group, probe());
            } else if (entry.name == QLatin1String("beforeGroup")) {
                // A group needs no seat or group of its own noted. Its members are visible in the
                // probed state.
                states << names.last() + QStringLiteral(" | ") + probe();
            }
        };
    }
    QStringList states;
};

// The score after a full rescore of a copy, so the plan itself is untouched.
int fullDeletionScore(const MNDocument &doc)
{
    // The result is the reference for incremental scoring: a test compares it with totalScore() of
    // the plan as the deletion left it, and a difference means the deletion kept or dropped a
    // score it should not have.
    MNDocument copy(doc);
    copy.rescore();
    return copy.totalScore();
}

QStringList deletionFirstNames(const QList<MNGuest *> &guests)
{
    QStringList names;
    for (const MNGuest *guest : guests)
        names << guest->firstName();
    return names;
}

// Looks for the guest on both sides of the stored pairs. It compares addresses and reads nothing
// through the pointer, so it can be asked about a guest that has been deleted.
bool hasProximityWith(const MNDocument &doc, const MNGuest *guest)
{
    const MNProximityTable &table = doc.proximityTable();
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        if (it.key().first == guest || it.key().second == guest)
            return true;
    }
    return false;
}

// The plan as a view sees it: the guest list, each group with its members,
// the two filters and the number of stored proximities.
QString planState(const MNDocument &doc)
{
    // An empty list leaves just its label and the space after it. A group without members
    // therefore reads "Smith: " and, once joined, "Smith:  | " with two spaces, as the expected
    // texts have it.
    QStringList parts { QStringLiteral("guests: ") + deletionFirstNames(doc.guests()).join(' ') };
    for (const MNGroup *group : doc.groups())
        parts << group->name() + QStringLiteral(": ")
                        + deletionFirstNames(group->guests()).join(' ');
    parts << QStringLiteral("filter: ") + deletionFirstNames(doc.guestFilter()).join(' ');
    QStringList groupFilter;
    for (const MNGroup *group : doc.groupFilter())
        groupFilter << group->name();
    parts << QStringLiteral("group filter: ") + groupFilter.join(' ');
    // The number of pairs shows whether a guest's proximities went before or after its
    // announcement, which the lists alone would not tell.
    parts << QStringLiteral("pairs: %1").arg(doc.proximityCount());
    return parts.join(QStringLiteral(" | "));
}

MNTable *addDeletionRoundTable(MNDocument &doc, const QString &name, int seats, const QPointF &at)
{
    return MNPlanBuilder(doc).table(name, seats).at(at).add();
}

} // namespace

// Qt Test runs the private slots as tests in the order declared, apart from init, cleanup and the
// slots ending in _data. A _data slot is matched to its test by name, so renaming one means
// renaming the other.
class tst_Deletions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void deleteOnlyMemberDeletesGroup_data();
    void deleteOnlyMemberDeletesGroup();
    void deleteSomeMembersKeepsGroup();
    void deleteGuestRemovesProximitiesAndFilter();
    void deleteGroupsOwnMemberList();
    void deleteGuestsSkipsForeignAndRepeated();
    void deleteNoGuests();
    void deleteGuestsRescores();
    void deleteManyGuests();
    void viewsSeeEachStep_data();
    void viewsSeeEachStep();

    void deleteGroupWithMembers();
    void deleteGroups();
    void deleteGroupsWithoutMembers();

    void deleteTable();
    void deleteTableDropsLookups();
    void deleteForeignTable();

    void deleteSeats_data();
    void deleteSeats();
    void deleteSeatsOfTwoTables();
    void deleteSeatsSkipsBadEntries();
    void removeEmptySeatsEditsTheTablesThatStay_data();
    void removeEmptySeatsEditsTheTablesThatStay();

    void deleteFloorPlanObjects();

private:
    // Members are destroyed in reverse order of declaration, so the document goes before the
    // settings here too, the same order as in cleanup().
    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<MNDocument> m_doc;
    // Holds plain pointers into m_doc. They are good from init() until the object is deleted or
    // cleanup() runs, and the lists here keep their entries when the document drops a guest or
    // group, so indexes stay fixed through a test.
    MNPlanFixture m_plan;
};

// Runs before each test and before each data row, so deletions in one row do not reach the next.
// The plan has eight guests, three groups, two tables and five proximities, with Eve and Hugo left
// without a seat.
void tst_Deletions::init()
{
    m_settings = std::make_unique<MNTestSettings>();
    m_doc = std::make_unique<MNDocument>();
    m_plan = buildSmallPlan(*m_doc);
}

void tst_Deletions::cleanup()
{
    // The document is released first, so that the test settings are in place for its whole life,
    // destruction included.
    m_doc.reset();
    m_settings.reset();
}

void tst_Deletions::deleteOnlyMemberDeletesGroup_data()
{
    QTest::addColumn<bool>("seated");
    QTest::addColumn<QStringList>("expected");
    // The rows differ in one signal: editSeats appears when the deleted guest had a seat. In both,
    // the announcements come first and the closing signals last, guest before group.
    QTest::newRow("unseated") << false
                              << QStringList { "beforeGuest:Fred", "beforeGroup:Brown",
                                               "afterGuest", "afterGroup", "modified" };
    QTest::newRow("seated") << true
                            << QStringList { "beforeGuest:Fred", "beforeGroup:Brown", "editSeats",
                                             "afterGuest",       "afterGroup",        "modified" };
}

// Fred is the one member of Brown, so deleting him with the third argument true takes the group
// along. The test builds its own document because the fixture from init() comes in the seated form
// only.
void tst_Deletions::deleteOnlyMemberDeletesGroup()
{
    QFETCH(bool, seated);
    QFETCH(QStringList, expected);
    MNDocument doc;
    const MNPlanFixture plan = buildSmallPlan(doc, seated);
    MNGuest *fred = plan.guests.at(5);
    MNGroup *brown = plan.groups.at(2);
    doc.setGroupFilter({ brown, plan.groups.at(0) });
    // Clears the unsaved state left by building the plan, so that needsSaving() afterwards can be
    // put down to the deletion. The log is made later still and so holds nothing of the setup.
    markPlanSaved(&doc);
    MNSignalLog log(&doc, kDeletionSignals);
    log.describe = describeDeletionSignal;

    doc.deleteGuests({ fred }, false, true);

    QCOMPARE(log.names, expected);
    // Brown was deleted rather than changed, so it must not be announced as edited: a receiver
    // would be handed a group that has gone.
    QVERIFY(log.arguments<QList<MNGroup *>>("editGroups").isEmpty());
    QCOMPARE(doc.guestCount(), 7);
    QVERIFY(!doc.groups().contains(brown));
    QCOMPARE(doc.groupFilter(), QList<MNGroup *> { plan.groups.at(0) });
    QVERIFY(doc.needsSaving());
    // Fred sat on seat 0 of Table 2. The signal names that one seat, and the seat itself stays in
    // the table, empty.
    if (seated) {
        QCOMPARE(log.last<QList<TableSeat>>("editSeats").size(), 1);
        QVERIFY(log.last<QList<TableSeat>>("editSeats").first().table == plan.rectTable
                && log.last<QList<TableSeat>>("editSeats").first().seat == 0);
        QVERIFY(!plan.rectTable->guest(0));
    }
}

// Two of Jones' three members go in one call. Each guest is announced singly, but seats, groups
// and the plan are reported once for the whole call.
void tst_Deletions::deleteSomeMembersKeepsGroup()
{
    MNGroup *jones = m_plan.groups.at(1);
    MNGuest *carl = m_plan.guests.at(2);
    MNGuest *dora = m_plan.guests.at(3);
    MNGuest *eve = m_plan.guests.at(4);
    MNSignalLog log(m_doc.get(), kDeletionSignals);
    log.describe = describeDeletionSignal;

    m_doc->deleteGuests({ carl, dora }, false, false);

    QCOMPARE(log.names,
             QStringList({ "beforeGuest:Carl", "beforeGuest:Dora", "editSeats", "afterGuest",
                           "editGroups", "modified" }));
    // arguments() gives one entry for each emission, so this checks two things at once: the signal
    // came a single time, and its list held Jones once although two members left.
    QCOMPARE(log.arguments<QList<MNGroup *>>("editGroups"), QList<QList<MNGroup *>> { { jones } });
    QCOMPARE(jones->guests(), QList<MNGuest *> { eve });
    QVERIFY(m_doc->groups().contains(jones));
    // Carl and Dora sat on seats 2 and 3 of Table 1, and both seats come in the one editSeats
    // list.
    QCOMPARE(log.last<QList<TableSeat>>("editSeats").size(), 2);
    QVERIFY(!m_plan.roundTable->guest(2) && !m_plan.roundTable->guest(3));
    QCOMPARE(m_doc->guests().size(), 6);
    QVERIFY(!m_doc->guests().contains(carl) && !m_doc->guests().contains(dora));
}

// Bob is in two of the five pairs, with Ann and with Carl, so three must remain. The test looks at
// every place that could still hold him: pairs, guest filter, group and the cached sets.
void tst_Deletions::deleteGuestRemovesProximitiesAndFilter()
{
    MNGuest *ann = m_plan.guests.at(0);
    MNGuest *bob = m_plan.guests.at(1);
    MNGuest *carl = m_plan.guests.at(2);
    m_doc->setGuestFilter({ ann, bob, carl });
    // Bob is stored once as the lesser and once as the greater guest of his
    // pairs, whatever the addresses are, in one of the two orders.
    QCOMPARE(m_doc->proximity(ann, bob), int(MNGuest::NextTo));
    // Reading the pairs beforehand shows that they were there, so their absence later is the work
    // of the deletion.
    QCOMPARE(m_doc->proximity(bob, carl), int(MNGuest::NearNotNextTo));

    m_doc->deleteGuests({ bob }, false, false);

    QVERIFY(!hasProximityWith(*m_doc, bob));
    QCOMPARE(m_doc->proximityCount(), 3);
    QCOMPARE(m_doc->proximity(ann, m_plan.guests.at(7)), int(MNGuest::NotNearTo));
    QCOMPARE(m_doc->guestFilter(), QList<MNGuest *>({ ann, carl }));
    QCOMPARE(m_plan.groups.at(0)->guests(), QList<MNGuest *> { ann });
    // The cached guest sets are rebuilt without him.
    QVERIFY(m_doc->hasPositiveProximity(carl));
    // Ann's pair with Bob was her positive one. What she has left is the NotNearTo with Hugo,
    // while Carl still has his pair with Dora, so the two answers must differ.
    QVERIFY(!m_doc->hasPositiveProximity(ann));
}

// Carl, Dora and Eve must all be announced. Walking the live list while members leave it would
// skip some: with Carl gone, Dora moves to index 0 and a loop at index 1 would find Eve.
void tst_Deletions::deleteGroupsOwnMemberList()
{
    MNGroup *jones = m_plan.groups.at(1);
    MNSignalLog log(m_doc.get(), kDeletionSignals);
    log.describe = describeDeletionSignal;

    // The list is the group's own, which the deletion empties on the way.
    m_doc->deleteGuests(jones->guests(), false, true);

    QCOMPARE(log.names,
             QStringList({ "beforeGuest:Carl", "beforeGuest:Dora", "beforeGuest:Eve",
                           "beforeGroup:Jones", "editSeats", "afterGuest", "afterGroup",
                           "modified" }));
    // Eight guests less three, and three groups less the emptied Jones.
    QCOMPARE(m_doc->guestCount(), 5);
    QCOMPARE(m_doc->groupCount(), 2);
}

// The list mixes a guest of another document, a null pointer and Ann twice. Just one deletion may
// come of it.
void tst_Deletions::deleteGuestsSkipsForeignAndRepeated()
{
    MNDocument other;
    const MNPlanFixture otherPlan = buildSmallPlan(other);
    MNGuest *ann = m_plan.guests.at(0);
    MNSignalLog log(m_doc.get(), kDeletionSignals);
    log.describe = describeDeletionSignal;

    m_doc->deleteGuests({ otherPlan.guests.at(0), nullptr, ann, ann }, false, false);

    // Both documents have an Ann, so the log cannot tell which one was announced. The counts below
    // settle it: this plan loses a guest and the other keeps its eight guests, five pairs and two
    // Smiths.
    QCOMPARE(log.names,
             QStringList(
                     { "beforeGuest:Ann", "editSeats", "afterGuest", "editGroups", "modified" }));
    QCOMPARE(m_doc->guestCount(), 7);
    QCOMPARE(other.guestCount(), 8);
    QCOMPARE(other.proximityCount(), 5);
    QCOMPARE(otherPlan.groups.at(0)->guestCount(), 2);
    QVERIFY(other.findGuest(otherPlan.guests.at(0)));
}

// An empty list still sends the closing signals, including editGroups with an empty list, so
// receivers have to cope with a deletion that changed nothing.
void tst_Deletions::deleteNoGuests()
{
    markPlanSaved(m_doc.get());
    MNSignalLog log(m_doc.get(), kDeletionSignals);
    log.describe = describeDeletionSignal;

    m_doc->deleteGuests({}, true, true);

    // The score signal comes from the second argument being true. The calls in this file that pass
    // false there do not send it.
    QCOMPARE(log.names, QStringList({ "score", "afterGuest", "editGroups", "modified" }));
    QCOMPARE(log.arguments<QList<MNGroup *>>("editGroups"), QList<QList<MNGroup *>> { {} });
    // Nothing deleted: nothing to save.
    QVERIFY(!m_doc->needsSaving());
    QCOMPARE(m_doc->guestCount(), 8);
}

void tst_Deletions::deleteGuestsRescores()
{
    // Brings the scores up to date first, so that the deletion starts from a correct total and the
    // comparison below tests what the deletion itself took away.
    m_doc->rescore();
    MNSignalLog log(m_doc.get(), kDeletionSignals);
    log.describe = describeDeletionSignal;

    // Carl is seated, Hugo is not: both his seat and the unseated penalty go.
    m_doc->deleteGuests({ m_plan.guests.at(2), m_plan.guests.at(7) }, true, false);

    QCOMPARE(log.names.first(), QStringLiteral("beforeGuest:Carl"));
    QVERIFY(log.names.indexOf("score") < log.names.indexOf("editSeats"));
    QCOMPARE(m_doc->totalScore(), fullDeletionScore(*m_doc));
    // Six guests were seated, Ann to Dora, Fred and Gina. Carl's going leaves five, and Hugo had
    // no seat to lose.
    QCOMPARE(m_doc->assignedGuestCount(), 5);
}

void tst_Deletions::deleteManyGuests()
{
    // A larger plan: every guest has proximities with the next ones, and every
    // third one is deleted in one call.
    MNDocument doc;
    // The odd-numbered guests, 300 of the 600, are put in this group, so it mixes guests that go
    // with guests that stay.
    MNGroup *group = doc.addGroup(QString(), MNGroupContact(), QStringLiteral("All"), QString());
    QList<MNGuest *> guests;
    for (int i = 0; i < 600; ++i) {
        guests << doc.addGuest(QString(), false, QString::number(i), QString(), QString::number(i),
                               QString(), QString(), QString(), 0, 0, false, QString(), MNPixmap(),
                               false, MNGuest::RsvpAccepted, QString(), MNGuestContact(), {},
                               i % 2 ? group : nullptr, false);
    }
    for (int i = 0; i < guests.size(); ++i) {
        // Wraps around at the end, so guest 599 is paired with 0, 1 and 2. That makes 1800 pairs,
        // and as 600 divides by 3 the wrap does not disturb the pattern of multiples of 3.
        for (int k = 1; k <= 3; ++k)
            doc.setProximity(guests.at(i), guests.at((i + k) % guests.size()), k % 2 ? 0 : 3, false,
                             false);
    }
    QList<MNGuest *> victims;
    QSet<MNGuest *> victimSet;
    // Takes 0, 3, 6 up to 597, which is 200 guests, and leaves 400. The set holds the same guests
    // for quick lookup in the checks.
    for (int i = 0; i < guests.size(); i += 3) {
        victims << guests.at(i);
        victimSet.insert(guests.at(i));
    }

    doc.deleteGuests(victims, false, false);

    QCOMPARE(doc.guestCount(), 400);
    for (auto it = doc.proximityTable().cbegin(); it != doc.proximityTable().cend(); ++it)
        QVERIFY(!victimSet.contains(it.key().first) && !victimSet.contains(it.key().second));
    // Each remaining pair had both guests kept: i and i+k with neither a multiple of 3.
    int kept = 0;
    // Works out the expected number from the rule. A guest with remainder 1 keeps its pairs for k
    // of 1 and 3, one with remainder 2 those for k of 2 and 3, so 400 guests give 800 pairs.
    for (int i = 0; i < guests.size(); ++i) {
        for (int k = 1; k <= 3; ++k)
            kept += i % 3 != 0 && ((i + k) % guests.size()) % 3 != 0;
    }
    QCOMPARE(doc.proximityCount(), kept);
    for (MNGuest *member : group->guests())
        QVERIFY(!victimSet.contains(member));
    // Of the 300 odd-numbered members, 100 are multiples of 3 (3, 9, up to 597), which leaves 200.
    QCOMPARE(group->guestCount(), 200);
}

void tst_Deletions::viewsSeeEachStep_data()
{
    // Smith: Ann and Bob; Brown: Fred; all seated. Pairs: Ann-Bob, Ann-Hugo,
    // Bob-Carl, Carl-Dora, Fred-Gina. Each deleted guest has left its seat,
    // its pairs and its group when it is announced and leaves the lists right
    // after; a group is announced whole.
    QTest::addColumn<int>("operation");
    QTest::addColumn<QStringList>("expected");
    const QString all = QStringLiteral("guests: Ann Bob Carl Dora Eve Fred Gina Hugo");
    const QString others = QStringLiteral("Jones: Carl Dora Eve | Brown: Fred");
    // Here the group comes after its guests, already empty but still in the list and in the group
    // filter. The pairs fall from 5 to 3 as Ann leaves (Bob and Hugo) and to 2 as Bob leaves
    // (Carl).
    QTest::newRow("guests, with their emptied group")
            << 0
            << QStringList {
                   "beforeGuest:Ann (no seat, no group) | " + all + " | Smith: Bob | " + others
                           + " | filter: Ann Bob Carl | group filter: Smith Brown | pairs: 3",
                   "beforeGuest:Bob (no seat, no group) | guests: Bob Carl Dora Eve Fred Gina "
                   "Hugo | Smith:  | "
                           + others + " | filter: Bob Carl | group filter: Smith Brown | pairs: 2",
                   "beforeGroup:Smith | guests: Carl Dora Eve Fred Gina Hugo | Smith:  | " + others
                           + " | filter: Carl | group filter: Smith Brown | pairs: 2"
               };
    // Deleting the group itself turns the order round: it is announced first, with both members
    // and all five pairs in place, and the guests follow.
    QTest::newRow("one group")
            << 1
            << QStringList {
                   "beforeGroup:Smith | " + all + " | Smith: Ann Bob | " + others
                           + " | filter: Ann Bob Carl | group filter: Smith Brown | pairs: 5",
                   "beforeGuest:Ann (no seat, no group) | " + all + " | Smith: Bob | " + others
                           + " | filter: Ann Bob Carl | group filter: Smith Brown | pairs: 3",
                   "beforeGuest:Bob (no seat, no group) | guests: Bob Carl Dora Eve Fred Gina "
                   "Hugo | Smith:  | "
                           + others + " | filter: Bob Carl | group filter: Smith Brown | pairs: 2"
               };
    // With two groups, Smith is completely gone from the list and the group filter before Brown is
    // announced. Fred takes his pair with Gina along, so Carl-Dora is the one left.
    QTest::newRow("groups")
            << 2
            << QStringList {
                   "beforeGroup:Smith | " + all + " | Smith: Ann Bob | " + others
                           + " | filter: Ann Bob Carl | group filter: Smith Brown | pairs: 5",
                   "beforeGuest:Ann (no seat, no group) | " + all + " | Smith: Bob | " + others
                           + " | filter: Ann Bob Carl | group filter: Smith Brown | pairs: 3",
                   "beforeGuest:Bob (no seat, no group) | guests: Bob Carl Dora Eve Fred Gina "
                   "Hugo | Smith:  | "
                           + others + " | filter: Bob Carl | group filter: Smith Brown | pairs: 2",
                   "beforeGroup:Brown | guests: Carl Dora Eve Fred Gina Hugo | " + others
                           + " | filter: Carl | group filter: Brown | pairs: 2",
                   "beforeGuest:Fred (no seat, no group) | guests: Carl Dora Eve Fred Gina Hugo"
                   " | Jones: Carl Dora Eve | Brown:  | filter: Carl | group filter: Brown | "
                   "pairs: 1"
               };
}

// Checks the state in the middle of a deletion, which is what a view reads when it reacts to a
// signal, and not just the end result.
void tst_Deletions::viewsSeeEachStep()
{
    QFETCH(int, operation);
    QFETCH(QStringList, expected);
    const QList<MNGuest *> &g = m_plan.guests;
    MNGroup *smith = m_plan.groups.at(0);
    MNGroup *brown = m_plan.groups.at(2);
    m_doc->setGuestFilter({ g.at(0), g.at(1), g.at(2) });
    m_doc->setGroupFilter({ smith, brown });
    // Made after the filters are set, so that it notes the deletion alone. The probe holds this
    // and must not outlive the test object, which a local log does not.
    DeletionLog log(m_doc.get(), [this] { return planState(*m_doc); });

    // The numbers are those of the operation column: 0 deletes guests, 1 one group, and the
    // remaining row takes the default and deletes two groups.
    switch (operation) {
    case 0:
        m_doc->deleteGuests({ g.at(0), g.at(1) }, false, true);
        break;
    case 1:
        m_doc->deleteGroup(smith, false);
        break;
    default:
        m_doc->deleteGroups({ smith, brown }, false);
        break;
    }

    QCOMPARE(log.states, expected);
}

// deleteGroup with members sends modified twice, once from the nested deletion of the guests and
// once for the group. The score comes in between, a single time.
void tst_Deletions::deleteGroupWithMembers()
{
    MNGroup *smith = m_plan.groups.at(0);
    m_doc->setGroupFilter({ smith });
    MNSignalLog log(m_doc.get(), kDeletionSignals);
    log.describe = describeDeletionSignal;

    m_doc->deleteGroup(smith, true);

    // The nested deletion of the members closes with its own signals.
    QCOMPARE(log.names,
             QStringList({ "beforeGroup:Smith", "beforeGuest:Ann", "beforeGuest:Bob", "editSeats",
                           "afterGuest", "editGroups", "modified", "score", "afterGroup",
                           "modified" }));
    // One emission holding one group, although two members left it.
    QCOMPARE(log.arguments<QList<MNGroup *>>("editGroups").size(), 1);
    QCOMPARE(log.arguments<QList<MNGroup *>>("editGroups").first().size(), 1);
    QCOMPARE(m_doc->groupCount(), 2);
    QVERIFY(m_doc->groupFilter().isEmpty());
    QCOMPARE(m_doc->guestCount(), 6);
    // Ann-Bob, Ann-Hugo and Bob-Carl went with the two guests. Carl-Dora and Fred-Gina stay.
    QCOMPARE(m_doc->proximityCount(), 2);
    QCOMPARE(m_doc->totalScore(), fullDeletionScore(*m_doc));
}

// Unlike deleteGroup, this call closes once for all its groups: editSeats, afterGuest and
// afterGroup each appear a single time and there is no editGroups.
void tst_Deletions::deleteGroups()
{
    MNGroup *smith = m_plan.groups.at(0);
    MNGroup *brown = m_plan.groups.at(2);
    m_doc->setGroupFilter({ brown, m_plan.groups.at(1) });
    MNSignalLog log(m_doc.get(), kDeletionSignals);
    log.describe = describeDeletionSignal;

    // Smith is listed twice. By the second entry the group has been deleted, and it must be
    // neither announced nor deleted again.
    m_doc->deleteGroups({ smith, brown, smith }, false);

    QCOMPARE(log.names,
             QStringList({ "beforeGroup:Smith", "beforeGuest:Ann", "beforeGuest:Bob",
                           "beforeGroup:Brown", "beforeGuest:Fred", "editSeats", "afterGuest",
                           "afterGroup", "modified" }));
    // One list holds the seats of Ann and Bob at Table 1 and of Fred at Table 2.
    QCOMPARE(log.last<QList<TableSeat>>("editSeats").size(), 3);
    QCOMPARE(m_doc->groups(), QList<MNGroup *> { m_plan.groups.at(1) });
    QCOMPARE(m_doc->groupFilter(), QList<MNGroup *> { m_plan.groups.at(1) });
    QCOMPARE(deletionFirstNames(m_doc->guests()),
             QStringList({ "Carl", "Dora", "Eve", "Gina", "Hugo" }));
    // Ann-Bob, Fred-Gina, Ann-Hugo and Bob-Carl went; Carl-Dora stays.
    QCOMPARE(m_doc->proximityCount(), 1);
    QVERIFY(!m_plan.rectTable->guest(0));
}

// With no members there are no guest signals at all, neither editSeats nor afterGuest, just the
// group's own pair and modified.
void tst_Deletions::deleteGroupsWithoutMembers()
{
    MNGroup *empty =
            m_doc->addGroup(QString(), MNGroupContact(), QStringLiteral("Empty"), QString());
    MNSignalLog log(m_doc.get(), kDeletionSignals);
    log.describe = describeDeletionSignal;

    m_doc->deleteGroups({ empty }, false);

    QCOMPARE(log.names, QStringList({ "beforeGroup:Empty", "afterGroup", "modified" }));
    QCOMPARE(m_doc->groupCount(), 3);
}

// Deleting a table unseats its guests but keeps them in the plan. They are reported through
// editGuests and not editSeats, since the seats went with the table.
void tst_Deletions::deleteTable()
{
    MNTable *round = m_plan.roundTable;
    markPlanSaved(m_doc.get());
    MNSignalLog log(m_doc.get(), kDeletionSignals);
    log.describe = describeDeletionSignal;

    m_doc->deleteTable(round, false);

    QCOMPARE(log.names,
             QStringList({ "beforeTable:Table 1", "editGuests", "afterTable", "modified" }));
    QCOMPARE(deletionFirstNames(log.last<QList<MNGuest *>>("editGuests")),
             QStringList({ "Ann", "Bob", "Carl", "Dora" }));
    // The seating is held twice, in the guest and in the document's lookup, and both must let go.
    // A guest still pointing to the table would lead to an object that no longer exists.
    for (int i = 0; i < 4; ++i) {
        QVERIFY(!m_plan.guests.at(i)->table());
        QVERIFY(!m_doc->findGuest(m_plan.guests.at(i)));
    }
    QCOMPARE(m_doc->tables(), QList<MNTable *> { m_plan.rectTable });
    QVERIFY(m_doc->needsSaving());
}

// Several lookups use table addresses as keys. A new table can be given the address of a deleted
// one, so an entry left behind could pass for the new table's.
void tst_Deletions::deleteTableDropsLookups()
{
    MNTable *round = m_plan.roundTable;
    MNTable *rect = m_plan.rectTable;
    m_doc->rescore();
    // The nearby lookup is built now and must not survive the deletion.
    QCOMPARE(m_doc->nearbyTables(rect), QList<MNTable *> { round });
    QVERIFY(m_doc->seatScoreVectors().contains(round));

    // Deleted without rescoring, so the entries have to be dropped by the deletion itself and not
    // by a later rescore.
    m_doc->deleteTable(round, false);

    QVERIFY(m_doc->nearbyTables(rect).isEmpty());
    QVERIFY(!m_doc->seatScoreVectors().contains(round));
    QVERIFY(!m_doc->tableScores().contains(round));

    // A new table where the old one stood is found near, the old one never.
    MNTable *added = addDeletionRoundTable(*m_doc, QStringLiteral("New"), 4, QPointF(500, 500));
    QCOMPARE(m_doc->nearbyTables(rect), QList<MNTable *> { added });
    // This time with rescoring. Table 2 must then be the one table that has a score, and the total
    // must match a full count.
    m_doc->deleteTable(added, true);
    QCOMPARE(m_doc->totalScore(), fullDeletionScore(*m_doc));
    QCOMPARE(m_doc->tableScores().keys(), QList<MNTable *> { rect });
}

// Covers groups as well as tables. A foreign or null object is turned away before any signal, so
// not even modified is sent, whereas an empty list given to deleteGuests still sends its closing
// signals.
void tst_Deletions::deleteForeignTable()
{
    MNDocument other;
    const MNPlanFixture otherPlan = buildSmallPlan(other);
    MNSignalLog log(m_doc.get(), kDeletionSignals);
    log.describe = describeDeletionSignal;

    m_doc->deleteTable(otherPlan.roundTable, true);
    m_doc->deleteTable(nullptr, true);
    m_doc->deleteGroup(otherPlan.groups.at(0), true);
    m_doc->deleteGroup(nullptr, true);

    QVERIFY(log.names.isEmpty());
    QCOMPARE(other.tableCount(), 2);
    QCOMPARE(otherPlan.roundTable->guest(0), otherPlan.guests.at(0));
    QCOMPARE(other.groupCount(), 3);
}

// The seat numbers mean the seats as they were before the call, so the order they are given in
// must not matter.
void tst_Deletions::deleteSeats_data()
{
    QTest::addColumn<QList<int>>("seats");
    QTest::newRow("ascending") << QList<int> { 2, 5 };
    QTest::newRow("descending") << QList<int> { 5, 2 };
}

// Removing a seat moves the later ones down. Taking seat 2 and then a plain 5 would hit what used
// to be seat 6, which is where Hugo is put to catch it. Done right, he ends on seat 4 and Dora
// moves from 3 to 2.
void tst_Deletions::deleteSeats()
{
    QFETCH(QList<int>, seats);
    MNTable *round = m_plan.roundTable;
    MNGuest *carl = m_plan.guests.at(2);
    MNGuest *dora = m_plan.guests.at(3);
    MNGuest *hugo = m_plan.guests.at(7);
    m_doc->seatGuests({ GuestTableSeat { hugo, round, 6 } }, false, false);
    QList<TableSeat> entries;
    for (int seat : seats)
        entries << TableSeat { round, seat };
    MNSignalLog log(m_doc.get(), kDeletionSignals);
    log.describe = describeDeletionSignal;

    m_doc->deleteSeats(entries, true);

    QCOMPARE(round->seatCount(), 6);
    QCOMPARE(round->guest(4), hugo);
    QCOMPARE(round->guest(2), dora);
    QVERIFY(!carl->table());
    // Carl, on seat 2, is the one guest to lose a seat; seat 5 was empty. Hugo and Dora are moved
    // but stay seated, and are not reported as edited guests.
    QCOMPARE(log.last<QList<MNGuest *>>("editGuests"), QList<MNGuest *> { carl });
    QCOMPARE(log.names,
             QStringList({ "score", "editGuests", "editTables:Table 1", "modified" }));
    // The score vector has one entry for each seat and has to shrink with the table, or scores
    // would be looked up under the wrong seat.
    QCOMPARE(m_doc->seatScoreVectors().value(round).size(), 6);
    QCOMPARE(m_doc->totalScore(), fullDeletionScore(*m_doc));
}

// The entries alternate between the tables, yet both lists come out with Table 1 first, and one
// editTables covers the two tables.
void tst_Deletions::deleteSeatsOfTwoTables()
{
    MNTable *round = m_plan.roundTable;
    MNTable *rect = m_plan.rectTable;
    MNSignalLog log(m_doc.get(), kDeletionSignals);
    log.describe = describeDeletionSignal;

    m_doc->deleteSeats({ TableSeat { rect, 0 }, TableSeat { round, 1 }, TableSeat { rect, 5 },
                         TableSeat { round, 7 } },
                       false);

    QCOMPARE(log.names,
             QStringList({ "editGuests", "editTables:Table 1,Table 2", "modified" }));
    QCOMPARE(deletionFirstNames(log.last<QList<MNGuest *>>("editGuests")),
             QStringList({ "Bob", "Fred" }));
    QCOMPARE(round->seatCount(), 6);
    QCOMPARE(rect->seatCount(), 4);
    // Losing seats, a rectangular table becomes a custom one.
    QCOMPARE(rect->shape(), int(MNTable::Custom));
    // With seat 0 gone Gina moves from 1 to 0, and with Bob's seat 1 gone Carl moves from 2 to 1.
    // The removed seats 5 and 7 lay behind them and shift nobody.
    QCOMPARE(rect->guest(0), m_plan.guests.at(6));
    QCOMPARE(round->guest(1), m_plan.guests.at(2));
}

// Table 1 has seats 0 to 7, so 8 and -1 are out of range; a null table, another document's table
// and a repeated seat follow. One seat goes, and being empty it brings no editGuests.
void tst_Deletions::deleteSeatsSkipsBadEntries()
{
    MNDocument other;
    const MNPlanFixture otherPlan = buildSmallPlan(other);
    MNTable *round = m_plan.roundTable;
    MNSignalLog log(m_doc.get(), kDeletionSignals);
    log.describe = describeDeletionSignal;

    m_doc->deleteSeats({ TableSeat { round, 8 }, TableSeat { round, -1 }, TableSeat { nullptr, 0 },
                         TableSeat { otherPlan.roundTable, 0 }, TableSeat { round, 7 },
                         TableSeat { round, 7 } },
                       false);

    QCOMPARE(round->seatCount(), 7);
    // The other plan's table keeps its eight seats.
    QCOMPARE(otherPlan.roundTable->seatCount(), 8);
    QCOMPARE(log.names, QStringList({ "editTables:Table 1", "modified" }));

    log.names.clear();
    // An empty list sends modified and nothing else, as no table was touched.
    m_doc->deleteSeats({}, false);
    QCOMPARE(log.names, QStringList({ "modified" }));
}

// The empty table brings the signals of an ordinary table deletion first, without editGuests
// because nobody sat there. The seats of the other tables are then reported as in the first row.
void tst_Deletions::removeEmptySeatsEditsTheTablesThatStay_data()
{
    QTest::addColumn<bool>("emptyTable");
    QTest::addColumn<QStringList>("expected");
    // Table 1 seats Ann to Dora on seats 0-3, Table 2 Fred and Gina on 0-1.
    QTest::newRow("every table seated")
            << false << QStringList { "editTables:Table 1,Table 2", "modified", "modified" };
    QTest::newRow("one table empty")
            << true
            << QStringList { "beforeTable:Spare", "afterTable", "modified",
                             "editTables:Table 1,Table 2", "modified", "modified" };
}

// A table that loses seats stays in the plan and in its place: it is
// announced as changed, never as deleted and made again, so the panes that
// show it keep showing it. Only an empty table goes.
void tst_Deletions::removeEmptySeatsEditsTheTablesThatStay()
{
    QFETCH(bool, emptyTable);
    QFETCH(QStringList, expected);
    if (emptyTable)
        addDeletionRoundTable(*m_doc, QStringLiteral("Spare"), 4, QPointF(4000, 0));
    MNSignalLog log(m_doc.get(), kDeletionSignals);
    log.describe = describeDeletionSignal;

    m_doc->removeEmptySeats(false);

    QCOMPARE(log.names, expected);
    // The same two objects in the same order, compared by address, so tables made anew with equal
    // contents would not pass.
    QCOMPARE(m_doc->tables(), (QList<MNTable *> { m_plan.roundTable, m_plan.rectTable }));
    // Table 1 shrinks from eight seats to four and Table 2 from six to two. The empty seats lie
    // behind the taken ones, so Gina keeps seat 1.
    QCOMPARE(m_plan.roundTable->seatCount(), 4);
    QCOMPARE(m_plan.rectTable->seatCount(), 2);
    QCOMPARE(m_plan.rectTable->guest(1), m_plan.guests.at(6));
}

// The four kinds follow one pattern, an announcement and then modified for each call.
void tst_Deletions::deleteFloorPlanObjects()
{
    QImage image(4, 4, QImage::Format_ARGB32);
    // A new QImage has undefined pixels until it is filled.
    image.fill(Qt::red);
    const MNPixmap picture(QPixmap::fromImage(image), QStringLiteral("red"), QString());
    MNShape *shape =
            m_doc->addShape(QString(), MNShape::Circle, QStringLiteral("Bar"), QPointF(), 0,
                            QString(), 1, 1, 0, QFont(), Qt::black, MNGradient(), Qt::black);
    MNFloorPlanImage *fpImage =
            m_doc->addFloorPlanImage(QString(), picture, QPointF(), 0, QString(), true, 1, 1, 0);
    MNText *text =
            m_doc->addText(QString(), QStringLiteral("Stage"), QPointF(), 0, 0, QFont(), Qt::black);
    MNWall *wall =
            m_doc->addWall(QString(), QPointF(), { QPointF(), QPointF(1, 0) }, 0.1, Qt::black, 0);
    // Adding the four objects changed the plan, so it is marked as saved again before the
    // deletions are watched.
    markPlanSaved(m_doc.get());
    MNSignalLog log(m_doc.get(), kDeletionSignals);
    log.describe = describeDeletionSignal;

    m_doc->deleteShape(shape);
    m_doc->deleteFloorPlanImage(fpImage);
    m_doc->deleteText(text);
    m_doc->deleteWall(wall);

    QCOMPARE(log.names,
             QStringList({ "beforeShape", "modified", "beforeImage", "modified", "beforeText",
                           "modified", "beforeWall", "modified" }));
    QCOMPARE(m_doc->shapeCount(), 0);
    QCOMPARE(m_doc->imageCount(), 0);
    QCOMPARE(m_doc->textCount(), 0);
    QCOMPARE(m_doc->wallCount(), 0);
    QVERIFY(m_doc->needsSaving());
    // The picture stays stored until pictures are pruned before saving.
    QCOMPARE(m_doc->imagePictures().size(), 1);

    // Gone already, or never there: nothing happens.
    log.names.clear();
    m_doc->deleteShape(shape);
    m_doc->deleteText(nullptr);
    QVERIFY(log.names.isEmpty());
}

// Q_OBJECT in a source file needs moc's output included after the class, which the line below the
// main macro does. Its name has to follow that of the source file.
MN_TEST_MAIN(tst_Deletions)
#include "tst_deletions.moc"
