/*
 * Checks the read-only questions that can be asked of an MNDocument: who belongs to which group,
 * who sits where and beside whom, which proximities exist, which guests a filter lets through, and
 * where a picture is stored. Each test starts with an empty document, fills it through the small
 * helpers at the top or with buildSmallPlan, and compares answers with values worked out by hand.
 * Tables of rows feed the tests that have a matching _data function. Many expectations rest on the
 * fixed order of the small plan, Ann, Bob, Carl, Dora, Eve, Fred, Gina, Hugo, so a change there
 * shifts indexes and lists throughout.
 */
#include "mncontact.h"
#include "mndocument.h"
#include "mngradient.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnpixmap.h"
#include "mnplanbuilder.h"
#include "mnplanfixture.h"
#include "mntable.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QPixmap>
#include <QtTest>

#include <memory>

namespace {

// Every guest made here has accepted, so the tests that use it must not expect other replies. The
// group may be left out, which gives a guest who belongs to none.
MNGuest *addQueryGuest(MNDocument &doc, const QString &first, const QString &last,
                       MNGroup *group = nullptr)
{
    return MNPlanBuilder(doc)
            .guest(first, last)
            .displayName(first + QLatin1Char(' ') + last)
            .rsvp(MNGuest::RsvpAccepted)
            .group(group)
            .add();
}

// Equal names are allowed: distinctGroupName adds "Smith" three times and expects three separate
// groups back.
MNGroup *addGroup(MNDocument &doc, const QString &name)
{
    return doc.addGroup(QString(), MNGroupContact(), name, QString());
}

// Seats go round the table side by side: across, down, across, down. A rectangular 3 by 2 table
// thus has 3 + 2 + 3 + 2 = 10 seats, numbered 0 to 9, with 0..2 facing 7..5. A round table is
// given as 8 across and has seats 0 to 7. The E-shaped table passes 0 and takes its seats from the
// sections instead.
MNTable *addQueryTable(MNDocument &doc, int shape, const QString &name, int across, int down = 0,
                       const QList<MNSection> &sections = {})
{
    // All tables land on the same spot. The expected relations come from seat numbers and table
    // shape, so where a table stands plays no part in them.
    return MNPlanBuilder(doc)
            .table(name, across)
            .shape(shape)
            .seats(across, down, across, down)
            .sections(sections)
            .at(500, 500)
            .add();
}

// Top: 1 + 5 + 1 seats (0..6); three prongs of 2 + 1 + 2 seats, the last one
// first in the seat list: section 3 holds 7..11, section 2 12..16, section 1
// 17..21. Seats 7 and 11, 8 and 10 face each other.
QList<MNSection> eSections()
{
    return { MNSection(QStringLiteral("Top"), 5, 1, 1), MNSection(QStringLiteral("1"), 1, 2, 2),
             MNSection(QStringLiteral("2"), 1, 2, 2), MNSection(QStringLiteral("3"), 1, 2, 2) };
}

// Keeps the order of the list, so a comparison checks the sorting as well as the choice of guests.
// First names are enough to tell the guests of the small plan apart. The list must not hold null
// pointers, since each entry is dereferenced.
QStringList queryFirstNames(const QList<MNGuest *> &guests)
{
    QStringList names;
    for (const MNGuest *guest : guests)
        names << guest->firstName();
    return names;
}

// One flat colour makes two pictures equal in content whenever colour and size agree, whatever
// their names are; pictureIndexes builds on that. QPixmap needs a running GUI application, so call
// this from a test and not from a static initialiser.
MNPixmap filledQueryPicture(const QColor &colour, const QString &name)
{
    QPixmap pixmap(8, 8);
    pixmap.fill(colour);
    return MNPixmap(pixmap, name, QStringLiteral("PNG"));
}

} // namespace

// Qt Test runs the private slots as tests and gives some names a special role: init and cleanup
// surround each test, and a slot ending in _data supplies the rows for the slot with the same name
// before the suffix. Renaming one half of such a pair separates the test from its rows.
class tst_DocumentQueries : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test and again before every data row, so no guest, table or setting
    // carries over from one row to the next. The settings come first so that they are in place
    // when the document is built.
    void init()
    {
        m_settings = std::make_unique<MNTestSettings>();
        m_doc = std::make_unique<MNDocument>();
    }
    // Takes things down in the reverse order of init. The answers of the document can depend on
    // the settings, as the default display name shows, so the settings outlive it.
    void cleanup()
    {
        m_doc.reset();
        m_settings.reset();
    }

    void listsAndGroupLookups();
    void groupGuestCounts();
    void groupTableNames_data();
    void groupTableNames();
    void groupSectionNames();
    void distinctGroupName();
    void isDuplicateGuest_data();
    void isDuplicateGuest();
    void duplicateIgnoresExcept();
    void guestAtSeat();
    void seatRelation_data();
    void seatRelation();
    void seatRelationWithoutTwoSeats();
    void seatRelationFollowsTheChairSize();
    void guestsNextToAndNear();
    void guestsNearInASection();
    void proximityLookups();
    void customProximitiesAfterRescore();
    void guestsByFilter_data();
    void guestsByFilter();
    void guestsBySelection();
    void equalNamesComeOutReversed();
    void defaultDisplayNamesAndUnlockedSeats();
    void pictureIndexes();

private:
    // Declared before m_doc on purpose: members are destroyed in reverse order, so the document
    // also goes first if cleanup has not run.
    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<MNDocument> m_doc;
};

void tst_DocumentQueries::listsAndGroupLookups()
{
    const MNPlanFixture plan = buildSmallPlan(*m_doc);
    QCOMPARE(m_doc->tableList(), (QList<MNTable *> { plan.roundTable, plan.rectTable }));
    QCOMPARE(m_doc->guestList(), plan.guests);
    QCOMPARE(m_doc->groupList(), plan.groups);

    MNGroup *jones = plan.groups.at(1);
    QCOMPARE(queryFirstNames(m_doc->groupMembers(jones)), (QStringList { "Carl", "Dora", "Eve" }));
    // Null stands for "no group" in these lookups. It gives an empty member list, not the guests
    // without a group, although Gina and Hugo are such guests.
    QVERIFY(m_doc->groupMembers(nullptr).isEmpty());
    QCOMPARE(m_doc->groupOf(plan.guests.at(2)), jones);
    QCOMPARE(m_doc->groupOf(plan.guests.at(6)), nullptr);
    QCOMPARE(m_doc->groupOf(nullptr), nullptr);

    // The flag asks for sorted names; without it they come in the order in which the groups were
    // added.
    QCOMPARE(m_doc->groupNames(false), (QStringList { "Smith", "Jones", "Brown" }));
    QCOMPARE(m_doc->groupNames(true), (QStringList { "Brown", "Jones", "Smith" }));
    QCOMPARE(m_doc->findGroupByName(QStringLiteral("Jones")), jones);
    // The lookup minds upper and lower case, unlike the duplicate check for guests, and a null
    // name finds nothing.
    QCOMPARE(m_doc->findGroupByName(QStringLiteral("jones")), nullptr);
    QCOMPARE(m_doc->findGroupByName(QString()), nullptr);

    // The index follows new, renamed and deleted groups, and copies.
    MNGroup *second = m_doc->addGroup(QString(), MNGroupContact(), QStringLiteral("Jones"), QString());
    // With two groups called "Jones" the earlier one wins. The later one must still be remembered,
    // because it has to turn up as soon as the first gives up the name.
    QCOMPARE(m_doc->findGroupByName(QStringLiteral("Jones")), jones);
    m_doc->renameGroup(jones, QStringLiteral("Jonas"));
    QCOMPARE(m_doc->findGroupByName(QStringLiteral("Jonas")), jones);
    // The first "Jones" is now "Jonas", so the same question must lead to the second group. An
    // index holding just one group per name would have to look for the next one here.
    QCOMPARE(m_doc->findGroupByName(QStringLiteral("Jones")), second);
    MNGroup *added = m_doc->addGroup(QString(), MNGroupContact(), QStringLiteral("Lee"), QString());
    QCOMPARE(m_doc->findGroupByName(QStringLiteral("Lee")), added);
    m_doc->deleteGroup(second, false);
    // No group holds the name any more: one was renamed and the other is deleted. A stale entry
    // would hand out a pointer to a deleted group.
    QCOMPARE(m_doc->findGroupByName(QStringLiteral("Jones")), nullptr);
    // The copy needs an index that points to its own groups. It must find "Lee" by name, but as a
    // different object from the one in the source document.
    const MNDocument copy(*m_doc);
    QCOMPARE(copy.findGroupByName(QStringLiteral("Lee"))->name(), QStringLiteral("Lee"));
    QVERIFY(copy.findGroupByName(QStringLiteral("Lee")) != added);
    *m_doc = MNDocument();
    QCOMPARE(m_doc->findGroupByName(QStringLiteral("Lee")), nullptr);
}

void tst_DocumentQueries::groupGuestCounts()
{
    const MNPlanFixture plan = buildSmallPlan(*m_doc);
    struct Expected
    {
        int members, accepted, seated, arrived;
    };
    // One row each for Smith, Jones and Brown, in the order of the fields. Jones has three members
    // but two seated, as Eve has no seat. Brown's only member, Fred, has arrived, and that does
    // not count as accepted: { 1, 0, 1, 1 }.
    const Expected expected[] = { { 2, 2, 2, 0 }, { 3, 0, 2, 0 }, { 1, 0, 1, 1 } };
    for (int i = 0; i < 3; ++i) {
        // Starting from -1, a value no count can have, shows up an output that was never written.
        int members = -1, accepted = -1, seated = -1, arrived = -1;
        m_doc->groupGuestCounts(plan.groups.at(i), members, accepted, seated, arrived);
        QCOMPARE(members, expected[i].members);
        QCOMPARE(accepted, expected[i].accepted);
        QCOMPARE(seated, expected[i].seated);
        QCOMPARE(arrived, expected[i].arrived);
    }
    int members = -1, accepted = -1, seated = -1, arrived = -1;
    m_doc->groupGuestCounts(nullptr, members, accepted, seated, arrived);
    // A null group must set all four outputs to 0. Left untouched, they would add up to -4.
    QCOMPARE(members + accepted + seated + arrived, 0);
}

void tst_DocumentQueries::groupTableNames_data()
{
    QTest::addColumn<QStringList>("tables"); // where each member sits; empty for no seat
    QTest::addColumn<QString>("names");

    QTest::newRow("each name once, sorted") << QStringList { "B", "A", "B" } << "A and B";
    QTest::newRow("three tables") << QStringList { "C", "A", "B" } << "A, B and C";
    QTest::newRow("one table") << QStringList { "B", "", "B" } << "B";
    QTest::newRow("nobody seated") << QStringList { "", "" } << "";
    // Names are compared character by character: "1" sorts before "9", so "Table 10" precedes
    // "Table 9", and capital letters precede the small "a". A sort that reads numbers or ignores
    // case would give another order.
    QTest::newRow("plain string order")
            << QStringList { "Table 9", "Table 10", "a" } << "Table 10, Table 9 and a";
}

void tst_DocumentQueries::groupTableNames()
{
    QFETCH(QStringList, tables);
    QFETCH(QString, names);

    MNGroup *group = addGroup(*m_doc, QStringLiteral("Party"));
    // Added first so that it is entry 0 of the guest list, which is how it is picked up again
    // below.
    addQueryGuest(*m_doc, QStringLiteral("Outsider"), QString()); // sits somewhere else
    QHash<QString, MNTable *> byName;
    // One counter serves all tables, so no seat is used twice. For "B", "A", "B" the members take
    // seat 0 at B, seat 1 at A and seat 2 at B. A row may seat at most eight members, as the
    // tables have eight seats.
    int seat = 0;
    for (const QString &tableName : std::as_const(tables)) {
        MNGuest *member = addQueryGuest(*m_doc, QStringLiteral("Member"), QString(), group);
        if (tableName.isEmpty())
            continue;
        // A table is created when its name first occurs. Repeated names must share one table, or
        // the row would not show that a table is listed once.
        if (!byName.contains(tableName))
            byName.insert(tableName, addQueryTable(*m_doc, MNTable::Circular, tableName, 8));
        m_doc->setOccupant(byName.value(tableName), seat++, member);
    }
    // Table Z holds only the guest outside the group, so a "Z" in the result would mean that the
    // members were not told apart from the others.
    MNTable *elsewhere = addQueryTable(*m_doc, MNTable::Circular, QStringLiteral("Z"), 8);
    m_doc->setOccupant(elsewhere, 0, m_doc->guestList().at(0));

    QCOMPARE(m_doc->groupTableNames(group, QStringLiteral(" and ")), names);
    QCOMPARE(m_doc->groupTableNames(nullptr, QStringLiteral(" and ")), QString());
}

void tst_DocumentQueries::groupSectionNames()
{
    MNGroup *group = addGroup(*m_doc, QStringLiteral("Party"));
    MNTable *e = addQueryTable(*m_doc, MNTable::EShaped, QStringLiteral("E"), 0, 0, eSections());
    MNTable *round = addQueryTable(*m_doc, MNTable::Circular, QStringLiteral("Round"), 8);
    // Seats 0 and 3 lie in "Top" and seat 13 lies in section "2", which spans 12 to 16. "Top" must
    // appear once, and the sorted result begins with "2" although a "Top" seat was filled first.
    const int seats[] = { 0, 13, 3 };
    for (const int seat : seats)
        m_doc->setOccupant(e, seat, addQueryGuest(*m_doc, QStringLiteral("M"), QString(), group));
    m_doc->setOccupant(round, 0, addQueryGuest(*m_doc, QStringLiteral("R"), QString(), group));
    addQueryGuest(*m_doc, QStringLiteral("Unseated"), QString(), group);

    // The member at the round table adds nothing here because that table has no sections, and the
    // unseated member adds nothing to either list. The round table does appear among the table
    // names below.
    QCOMPARE(m_doc->groupSectionNames(group, QStringLiteral(" & ")), QStringLiteral("2 & Top"));
    QCOMPARE(m_doc->groupTableNames(group, QStringLiteral(" & ")), QStringLiteral("E & Round"));
    QCOMPARE(m_doc->groupSectionNames(nullptr, QStringLiteral(" & ")), QString());
}

void tst_DocumentQueries::distinctGroupName()
{
    MNGroup *first = addGroup(*m_doc, QStringLiteral("Smith"));
    MNGroup *jones = addGroup(*m_doc, QStringLiteral("Jones"));
    MNGroup *second = addGroup(*m_doc, QStringLiteral("Smith"));
    // Differs only in case and stands between the second and third "Smith". It must not be
    // counted, or the next group would become "Smith 4".
    addGroup(*m_doc, QStringLiteral("smith"));
    MNGroup *third = addGroup(*m_doc, QStringLiteral("Smith"));

    // The number is the group's place among groups of exactly the same name. The first stays
    // plain, and numbering starts at 2 with the second.
    QCOMPARE(m_doc->distinctGroupName(first), QStringLiteral("Smith"));
    QCOMPARE(m_doc->distinctGroupName(second), QStringLiteral("Smith 2"));
    QCOMPARE(m_doc->distinctGroupName(third), QStringLiteral("Smith 3"));
    QCOMPARE(m_doc->distinctGroupName(jones), QStringLiteral("Jones"));
    QCOMPARE(m_doc->distinctGroupName(nullptr), QString());

    MNDocument other;
    MNGroup *foreign = addGroup(other, QStringLiteral("Smith"));
    // A group from another document has no place in this one's list, so its name comes back
    // without a number although this document has three groups called "Smith".
    QCOMPARE(m_doc->distinctGroupName(foreign), QStringLiteral("Smith"));
}

void tst_DocumentQueries::isDuplicateGuest_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("askedTitle");
    QTest::addColumn<bool>("duplicate");

    // The question is always about John Smith; the first three columns describe the stored guest.
    // An empty title on either side matches any title, which is why this row and "asked without
    // title" are both duplicates.
    QTest::newRow("untitled John Smith") << ""
                                         << "John"
                                         << "Smith"
                                         << "Mr" << true;
    // Names are compared without regard to case or to spaces at the ends. The titled row further
    // down expects the same of titles.
    QTest::newRow("upper case with spaces") << "Mr"
                                            << " JOHN "
                                            << " SMITH "
                                            << "Mr" << true;
    QTest::newRow("Mrs John Smith") << "Mrs"
                                    << "John"
                                    << "Smith"
                                    << "Mr" << false;
    QTest::newRow("title in other case with spaces") << " mr "
                                                     << "john"
                                                     << "smith"
                                                     << "Mr" << true;
    QTest::newRow("asked without title") << "Mrs"
                                         << "John"
                                         << "Smith"
                                         << "" << true;
    // A blank title is not empty, so titles are compared.
    QTest::newRow("asked with a blank title") << "Mrs"
                                              << "John"
                                              << "Smith"
                                              << "  " << false;
    QTest::newRow("other first name") << "Mr"
                                      << "Jon"
                                      << "Smith"
                                      << "Mr" << false;
    QTest::newRow("other last name") << "Mr"
                                     << "John"
                                     << "Smithson"
                                     << "Mr" << false;
    // First and last name are matched each against its own counterpart, so the same two words in
    // the wrong places are no duplicate.
    QTest::newRow("names swapped") << "Mr"
                                   << "Smith"
                                   << "John"
                                   << "Mr" << false;
}

void tst_DocumentQueries::isDuplicateGuest()
{
    QFETCH(QString, title);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, askedTitle);
    QFETCH(bool, duplicate);

    // Shares the last name but not the first. She makes the rows that expect false fail if the
    // last name alone were enough.
    addQueryGuest(*m_doc, QStringLiteral("Jane"), QStringLiteral("Smith"));
    MNGuest *guest = addQueryGuest(*m_doc, QString(), QString());
    // Set directly, so the spaces stay as a damaged plan might have them.
    guest->setTitle(title);
    guest->setFirstName(first);
    guest->setLastName(last);

    QCOMPARE(m_doc->isDuplicateGuest(askedTitle, QStringLiteral("John"), QStringLiteral("Smith")),
             duplicate);
}

void tst_DocumentQueries::duplicateIgnoresExcept()
{
    const QString mr = QStringLiteral("Mr");
    const QString john = QStringLiteral("John");
    const QString smith = QStringLiteral("Smith");
    MNGuest *one = addQueryGuest(*m_doc, john, smith);
    QVERIFY(m_doc->isDuplicateGuest(mr, john, smith));
    // Leaving out a guest lets one who is already in the plan be checked without being reported as
    // a duplicate of itself.
    QVERIFY(!m_doc->isDuplicateGuest(mr, john, smith, one));
    MNGuest *two = addQueryGuest(*m_doc, QStringLiteral("JOHN"), smith);
    // With two matching guests, leaving out either still finds the other, so the search has to go
    // on past the one left out.
    QVERIFY(m_doc->isDuplicateGuest(mr, john, smith, one));
    QVERIFY(m_doc->isDuplicateGuest(mr, john, smith, two));
    QVERIFY(!m_doc->isDuplicateGuest(QString(), QString(), QString()));
}

void tst_DocumentQueries::guestAtSeat()
{
    const MNPlanFixture plan = buildSmallPlan(*m_doc);
    MNGuest *guest = nullptr;
    QVERIFY(m_doc->guestAtSeat(plan.roundTable, 0, &guest));
    QCOMPARE(guest, plan.guests.at(0));
    QVERIFY(m_doc->guestAtSeat(plan.rectTable, 1));

    for (const int seat : { 5, 8, -1, 1000 }) {
        // Set to Bob before each call, so the null afterwards proves that a failed lookup clears
        // the output and does not leave the old guest in it. The output may also be omitted, as in
        // the call on the rectangular table above.
        guest = plan.guests.at(1);
        QVERIFY(!m_doc->guestAtSeat(plan.roundTable, seat, &guest));
        QCOMPARE(guest, nullptr);
    }
    guest = plan.guests.at(1);
    QVERIFY(!m_doc->guestAtSeat(nullptr, 0, &guest));
    QCOMPARE(guest, nullptr);
}

void tst_DocumentQueries::seatRelation_data()
{
    // The expected codes are 0 for no relation, 1 for different tables, 2 for the same table but
    // apart, 3 for the same section, 4 for different sections of one table, 5 for adjacent and 6
    // for opposite. Where several fit, adjacent and opposite win over the section codes.
    QTest::addColumn<QString>("table1");
    QTest::addColumn<int>("seat1");
    QTest::addColumn<QString>("table2");
    QTest::addColumn<int>("seat2");
    QTest::addColumn<int>("relation");

    const QString round = QStringLiteral("round");
    const QString rect = QStringLiteral("rect");
    const QString e = QStringLiteral("E");
    QTest::newRow("different tables") << round << 0 << QStringLiteral("other") << 0 << 1;
    QTest::newRow("round, adjacent") << round << 0 << round << 1 << 5;
    // The seats form a ring, so 7 and 0 are neighbours at a table of eight. A plain difference of
    // seat numbers would give 7 and miss it.
    QTest::newRow("round, last and first") << round << 7 << round << 0 << 5;
    QTest::newRow("round, apart") << round << 0 << round << 4 << 2;
    // The third side runs back the other way. On the 3 by 2 table it holds seats 5 to 7, so 0
    // faces 7 and 1 faces 6, while 0 and 5 sit at opposite ends and count as apart.
    QTest::newRow("rect, opposite") << rect << 0 << rect << 7 << 6;
    QTest::newRow("rect, opposite the other way") << rect << 6 << rect << 1 << 6;
    QTest::newRow("rect, adjacent") << rect << 0 << rect << 1 << 5;
    QTest::newRow("rect, apart") << rect << 0 << rect << 5 << 2;
    QTest::newRow("E, same section") << e << 0 << e << 3 << 3;
    QTest::newRow("E, different sections") << e << 0 << e << 12 << 4;
    // Seats 6 and 7 belong to "Top" and section 3 but touch at the corner, so adjacency outranks
    // the change of section.
    QTest::newRow("E, adjacent across sections") << e << 6 << e << 7 << 5;
    QTest::newRow("E, adjacent in a section") << e << 8 << e << 9 << 5;
    QTest::newRow("E, opposite in a prong") << e << 7 << e << 11 << 6;
    // Consecutive seat numbers do not make neighbours here: 11 ends one prong and 12 begins the
    // next, with the gap between them.
    QTest::newRow("E, across the gap") << e << 11 << e << 12 << 4;
}

void tst_DocumentQueries::seatRelation()
{
    QFETCH(QString, table1);
    QFETCH(int, seat1);
    QFETCH(QString, table2);
    QFETCH(int, seat2);
    QFETCH(int, relation);

    // All four tables are built for every row and picked by key. Only "different tables" seats the
    // guests at two of them; the other rows use the same key twice.
    const QHash<QString, MNTable *> tables {
        { QStringLiteral("round"),
          addQueryTable(*m_doc, MNTable::Circular, QStringLiteral("R"), 8) },
        { QStringLiteral("other"),
          addQueryTable(*m_doc, MNTable::Circular, QStringLiteral("O"), 8) },
        { QStringLiteral("rect"),
          addQueryTable(*m_doc, MNTable::Rectangular, QStringLiteral("T"), 3, 2) },
        { QStringLiteral("E"),
          addQueryTable(*m_doc, MNTable::EShaped, QStringLiteral("E"), 0, 0, eSections()) }
    };
    MNGuest *guest1 = addQueryGuest(*m_doc, QStringLiteral("One"), QString());
    MNGuest *guest2 = addQueryGuest(*m_doc, QStringLiteral("Two"), QString());
    m_doc->setOccupant(tables.value(table1), seat1, guest1);
    m_doc->setOccupant(tables.value(table2), seat2, guest2);

    QCOMPARE(m_doc->seatRelation(guest1, guest2), relation);
    // The relation must not depend on which guest is named first, so each row is also asked the
    // other way round.
    QCOMPARE(m_doc->seatRelation(guest2, guest1), relation);
}

void tst_DocumentQueries::seatRelationWithoutTwoSeats()
{
    const MNPlanFixture plan = buildSmallPlan(*m_doc);
    MNGuest *ann = plan.guests.at(0);
    MNGuest *eve = plan.guests.at(4); // unseated
    // A guest has no relation to themselves, even when seated. Null and unseated guests likewise
    // give 0, which keeps them apart from code 1 for guests at different tables.
    QCOMPARE(m_doc->seatRelation(ann, ann), 0);
    QCOMPARE(m_doc->seatRelation(ann, eve), 0);
    QCOMPARE(m_doc->seatRelation(eve, ann), 0);
    QCOMPARE(m_doc->seatRelation(nullptr, ann), 0);
    QCOMPARE(m_doc->seatRelation(ann, nullptr), 0);
}

void tst_DocumentQueries::seatRelationFollowsTheChairSize()
{
    // 3 x 3 seats: too deep to face each other with the usual chair, not
    // with 0.6 m chairs. Another plan's chair size does not matter.
    MNTable *table = addQueryTable(*m_doc, MNTable::Rectangular, QStringLiteral("T"), 3, 3);
    MNGuest *a = addQueryGuest(*m_doc, QStringLiteral("A"), QString());
    MNGuest *b = addQueryGuest(*m_doc, QStringLiteral("B"), QString());
    m_doc->setOccupant(table, 0, a);
    // With 3 + 3 + 3 + 3 seats the third side holds 6 to 8 and runs backwards, so seat 8 faces
    // seat 0.
    m_doc->setOccupant(table, 8, b);
    MNDocument other;
    other.setChairSize(0.6);
    // Asked after the other document's chairs were changed, which would show a chair size shared
    // between documents. The second answer comes without reseating anyone, so the relation has to
    // follow the current size and not a stored result.
    QCOMPARE(m_doc->seatRelation(a, b), 2);
    m_doc->setChairSize(0.6);
    QCOMPARE(m_doc->seatRelation(a, b), 6);
}

void tst_DocumentQueries::guestsNextToAndNear()
{
    // 3 x 2 seats: seat 0 has seat 9 before it, 1 after it and 7 opposite.
    MNTable *table = addQueryTable(*m_doc, MNTable::Rectangular, QStringLiteral("T"), 3, 2);
    QHash<int, MNGuest *> at;
    for (const int seat : { 0, 1, 5, 7, 9 }) {
        at.insert(seat, addQueryGuest(*m_doc, QString::number(seat), QString()));
        m_doc->setOccupant(table, seat, at.value(seat));
    }
    MNGuest *unseated = addQueryGuest(*m_doc, QStringLiteral("Unseated"), QString());

    // The order is fixed: the seat before, the seat after, then the seat opposite. For seat 0 the
    // seat before is 9, round the corner.
    QCOMPARE(m_doc->guestsSeatedNextTo(at.value(0)),
             (QList<MNGuest *> { at.value(9), at.value(1), at.value(7) }));
    // The flag decides whether direct neighbours count as near. Without them only seat 5 remains;
    // with them the list comes in seat order, not in the order used above.
    QCOMPARE(m_doc->guestsSeatedNear(at.value(0), false), (QList<MNGuest *> { at.value(5) }));
    QCOMPARE(m_doc->guestsSeatedNear(at.value(0), true),
             (QList<MNGuest *> { at.value(1), at.value(5), at.value(7), at.value(9) }));
    // Empty neighbouring seats give nobody.
    QCOMPARE(m_doc->guestsSeatedNextTo(at.value(5)), QList<MNGuest *> {});

    QVERIFY(m_doc->guestsSeatedNextTo(unseated).isEmpty());
    QVERIFY(m_doc->guestsSeatedNear(unseated, true).isEmpty());
    QVERIFY(m_doc->guestsSeatedNextTo(nullptr).isEmpty());
    QVERIFY(m_doc->guestsSeatedNear(nullptr, true).isEmpty());
}

void tst_DocumentQueries::guestsNearInASection()
{
    MNTable *e = addQueryTable(*m_doc, MNTable::EShaped, QStringLiteral("E"), 0, 0, eSections());
    QHash<int, MNGuest *> at;
    // Section 3 spans seats 7 to 11, and 7 is left empty, so seat 8 has a neighbour on one side
    // only. On a table with sections near means the same section, which leaves 11 once the direct
    // neighbours are taken away.
    for (const int seat : { 0, 8, 9, 10, 11, 13 }) {
        at.insert(seat, addQueryGuest(*m_doc, QString::number(seat), QString()));
        m_doc->setOccupant(e, seat, at.value(seat));
    }
    // Seat 8 has 9 beside it and 10 opposite; 0 and 13 lie in other sections.
    QCOMPARE(m_doc->guestsSeatedNextTo(at.value(8)),
             (QList<MNGuest *> { at.value(9), at.value(10) }));
    QCOMPARE(m_doc->guestsSeatedNear(at.value(8), false), (QList<MNGuest *> { at.value(11) }));
    QCOMPARE(m_doc->guestsSeatedNear(at.value(8), true),
             (QList<MNGuest *> { at.value(9), at.value(10), at.value(11) }));
}

void tst_DocumentQueries::proximityLookups()
{
    // Ann-Bob next to, Carl-Dora near to, Fred-Gina not next to, Ann-Hugo not
    // near to, Bob-Carl near not next to.
    const MNPlanFixture plan = buildSmallPlan(*m_doc);
    const QList<MNGuest *> &g = plan.guests;
    // One entry per guest in plan order. Both lists agree because Bob and Carl, who are near not
    // next to each other, also have a next to or near to partner. The test after this one shows a
    // guest for whom the two answers differ.
    const QList<bool> positive { true, true, true, true, false, false, false, false };
    const QList<bool> any { true, true, true, true, false, false, false, false };
    for (int i = 0; i < g.size(); ++i) {
        QCOMPARE(m_doc->hasPositiveProximity(g.at(i)), positive.at(i));
        QCOMPARE(m_doc->hasAnyProximity(g.at(i)), any.at(i));
    }
    QVERIFY(m_doc->hasCustomProximities());
    QVERIFY(!m_doc->hasPositiveProximity(nullptr));

    MNGroup *jones = plan.groups.at(1);
    MNGroup *brown = plan.groups.at(2);
    QVERIFY(m_doc->hasProximityWithGroup(g.at(1), jones)); // Bob-Carl
    QVERIFY(!m_doc->hasProximityWithGroup(g.at(0), jones)); // Ann
    QVERIFY(m_doc->hasProximityWithGroup(g.at(6), brown)); // Gina-Fred, not next to
    // Fred is the only member of Brown, and his proximity is with Gina, who is outside it. Being
    // in the group himself must not count, while Gina is found from the other side.
    QVERIFY(!m_doc->hasProximityWithGroup(g.at(5), brown)); // Fred with himself
    QVERIFY(!m_doc->hasProximityWithGroup(nullptr, brown));
    QVERIFY(!m_doc->hasProximityWithGroup(g.at(6), nullptr));
}

void tst_DocumentQueries::customProximitiesAfterRescore()
{
    MNGuest *a = addQueryGuest(*m_doc, QStringLiteral("A"), QString());
    MNGuest *b = addQueryGuest(*m_doc, QStringLiteral("B"), QString());
    MNGuest *c = addQueryGuest(*m_doc, QStringLiteral("C"), QString());
    m_doc->setProximity(a, b, MNGuest::NextTo, false, false);
    m_doc->setProximity(a, c, MNGuest::NotNearTo, false, false);
    // Neither proximity set so far counts as custom; both pass false for the flag that the next
    // call sets to true.
    QVERIFY(!m_doc->hasCustomProximities());
    QVERIFY(!m_doc->hasAnyProximity(c));

    m_doc->setProximity(b, c, MNGuest::NearNotNextTo, true, false);
    QVERIFY(m_doc->hasCustomProximities());
    QVERIFY(m_doc->hasAnyProximity(c));
    // Near not next to counts for hasAnyProximity but not as positive, so c now gives different
    // answers to the two questions.
    QVERIFY(!m_doc->hasPositiveProximity(c));
}

void tst_DocumentQueries::guestsByFilter_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<bool>("movableOnly");
    QTest::addColumn<int>("group"); // index into the plan's groups, -1 for none
    QTest::addColumn<bool>("seatOrder");
    QTest::addColumn<QStringList>("guests");

    // Name order, not the plan's own order, which starts with Ann. Rows without seatOrder list
    // their guests in this sequence.
    const QStringList all { "Fred", "Gina", "Hugo", "Carl", "Dora", "Eve", "Ann", "Bob" };
    QTest::newRow("assigned") << 0 << false << -1 << false
                              << QStringList { "Fred", "Gina", "Carl", "Dora", "Ann", "Bob" };
    QTest::newRow("not assigned") << 1 << false << -1 << false << QStringList { "Hugo", "Eve" };
    // Accepted and not accepted split the eight guests into three and five. Fred has arrived and
    // falls on the second side, just as groupGuestCounts does not count him as accepted.
    QTest::newRow("accepted") << 2 << false << -1 << false << QStringList { "Gina", "Ann", "Bob" };
    QTest::newRow("not accepted, arrived too")
            << 3 << false << -1 << false << QStringList { "Fred", "Hugo", "Carl", "Dora", "Eve" };
    QTest::newRow("all") << 4 << false << -1 << false << all;
    QTest::newRow("unset") << 5 << false << -1 << false << QStringList { "Dora" };
    QTest::newRow("sent") << 6 << false << -1 << false << QStringList { "Carl" };
    QTest::newRow("declined") << 7 << false << -1 << false << QStringList { "Eve" };
    QTest::newRow("cancelled") << 8 << false << -1 << false << QStringList { "Hugo" };
    QTest::newRow("arrived") << 10 << false << -1 << false << QStringList { "Fred" };
    QTest::newRow("unknown filter") << 11 << false << -1 << false << QStringList {};
    QTest::newRow("negative filter") << -1 << false << -1 << false << QStringList {};
    // Movable means seated and not locked: Gina drops out because she is locked, Eve and Hugo
    // because they have no seat. Combined with "not assigned" this can leave nobody, as the next
    // row expects.
    QTest::newRow("movable") << 4 << true << -1 << false
                             << QStringList { "Fred", "Carl", "Dora", "Ann", "Bob" };
    QTest::newRow("unassigned movable") << 1 << true << -1 << false << QStringList {};
    QTest::newRow("one group") << 4 << false << 1 << false << QStringList { "Carl", "Dora", "Eve" };
    // Goes table by table and seat by seat, then adds the guests without a seat at the end, where
    // Eve comes before Hugo.
    QTest::newRow("by table and seat")
            << 4 << false << -1 << true
            << QStringList { "Ann", "Bob", "Carl", "Dora", "Fred", "Gina", "Eve", "Hugo" };
}

void tst_DocumentQueries::guestsByFilter()
{
    QFETCH(int, filter);
    QFETCH(bool, movableOnly);
    QFETCH(int, group);
    QFETCH(bool, seatOrder);
    QFETCH(QStringList, guests);

    const MNPlanFixture plan = buildSmallPlan(*m_doc);
    MNGroup *only = group >= 0 ? plan.groups.at(group) : nullptr;
    QCOMPARE(queryFirstNames(m_doc->guestsByFilter(MNGuest::LastFirst, filter, false, only,
                                                   movableOnly, seatOrder)),
             guests);
}

void tst_DocumentQueries::guestsBySelection()
{
    const MNPlanFixture plan = buildSmallPlan(*m_doc);
    const int selected = MNGuest::FilterSelected;
    // Asking for the selected guests before any are selected gives nobody, not everybody.
    QVERIFY(m_doc->guestsByFilter(1, selected, true, nullptr, false, false).isEmpty());

    // Guest and group selections are kept side by side. The third argument picks between them:
    // true takes the chosen guests, false the members of the chosen groups, here Brown with Fred.
    m_doc->setGuestFilter({ plan.guests.at(3), plan.guests.at(0) });
    m_doc->setGroupFilter({ plan.groups.at(2) });
    QCOMPARE(queryFirstNames(m_doc->guestsByFilter(1, selected, true, nullptr, false, false)),
             (QStringList { "Dora", "Ann" }));
    QCOMPARE(queryFirstNames(m_doc->guestsByFilter(1, selected, false, nullptr, false, false)),
             (QStringList { "Fred" }));
    // Name order 3 is "First Last".
    QCOMPARE(queryFirstNames(m_doc->guestsByFilter(3, selected, true, nullptr, false, false)),
             (QStringList { "Ann", "Dora" }));

    // The stationery prints every guest, by name, unless its layout says otherwise.
    QCOMPARE(queryFirstNames(m_doc->stationeryGuests()),
             (QStringList { "Fred", "Gina", "Hugo", "Carl", "Dora", "Eve", "Ann", "Bob" }));
}

void tst_DocumentQueries::equalNamesComeOutReversed()
{
    MNGuest *first = addQueryGuest(*m_doc, QStringLiteral("Sam"), QStringLiteral("Lee"));
    MNGuest *second = addQueryGuest(*m_doc, QStringLiteral("Sam"), QStringLiteral("Lee"));
    // Equal names come out with the later guest first. Pinned here because a change of sorting
    // method could silently swap them; ordering by seat keeps two unseated guests in the order
    // they were added.
    QCOMPARE(m_doc->guestsByFilter(1, MNGuest::FilterAll, false, nullptr, false, false),
             (QList<MNGuest *> { second, first }));
    QCOMPARE(m_doc->guestsByFilter(1, MNGuest::FilterAll, false, nullptr, false, true),
             (QList<MNGuest *> { first, second }));
}

void tst_DocumentQueries::defaultDisplayNamesAndUnlockedSeats()
{
    const MNPlanFixture plan = buildSmallPlan(*m_doc);
    plan.guests.at(1)->setDisplayName(QStringLiteral("Bobby"));
    QList<MNGuest *> expected = plan.guests;
    expected.removeAt(1);
    QCOMPARE(m_doc->guestsWithDefaultDisplayName(), expected);
    // What counts as the default is worked out from the current setting when asked. Once the
    // pattern is the first name alone, none of the names in the plan fits it, although no guest
    // was changed.
    m_settings->store()->setDefaultDisplayName(QStringLiteral("{first}"));
    QCOMPARE(m_doc->guestsWithDefaultDisplayName(), QList<MNGuest *> {});

    QVERIFY(m_doc->hasSeatedUnlockedGuest());
    MNDocument unseated;
    const MNPlanFixture empty = buildSmallPlan(unseated, false);
    QVERIFY(!unseated.hasSeatedUnlockedGuest());
    // One seated but locked guest is not enough: a single guest has to be both seated and
    // unlocked.
    unseated.setOccupant(empty.roundTable, 0, empty.guests.at(6)); // Gina is locked
    QVERIFY(!unseated.hasSeatedUnlockedGuest());
}

void tst_DocumentQueries::pictureIndexes()
{
    const MNPixmap red = filledQueryPicture(Qt::red, QStringLiteral("Red"));
    const MNPixmap blue = filledQueryPicture(Qt::blue, QStringLiteral("Blue"));
    QCOMPARE(m_doc->findTextureIndex(red), -1);

    // The store hands back a pointer to its own picture. The index lookups need that pointer, not
    // the one passed in.
    MNPixmap *storedRed = m_doc->addGuestPicture(red);
    MNPixmap *storedBlue = m_doc->addGuestPicture(blue);
    QCOMPARE(m_doc->guestPicturePixmapIndex(storedRed), 0);
    QCOMPARE(m_doc->guestPicturePixmapIndex(storedBlue), 1);
    // By identity: an equal picture elsewhere is not in the store.
    QCOMPARE(m_doc->guestPicturePixmapIndex(&red), -1);
    QCOMPARE(m_doc->guestPicturePixmapIndex(nullptr), -1);
    // Guest pictures and floor plan images are numbered separately: blue has index 1 in the first
    // store and 0 in the second.
    QCOMPARE(m_doc->floorPlanImagePixmapIndex(storedRed), -1);
    MNPixmap *image = m_doc->addImagePicture(blue);
    QCOMPARE(m_doc->floorPlanImagePixmapIndex(image), 0);

    m_doc->addTexture(red);
    m_doc->addTexture(blue);
    // Textures, unlike the stored pictures above, are compared by content: a newly made blue
    // picture is found under another name. Size counts too, so the 16 by 16 blue one below is not.
    QCOMPARE(m_doc->findTextureIndex(filledQueryPicture(Qt::blue, QStringLiteral("Other name"))),
             1);
    QCOMPARE(m_doc->findTextureIndex(red), 0);
    QCOMPARE(m_doc->findTextureIndex(filledQueryPicture(Qt::green, QStringLiteral("Green"))), -1);
    QPixmap larger(16, 16);
    larger.fill(Qt::blue);
    QCOMPARE(m_doc->findTextureIndex(larger), -1);
}

// The class with Q_OBJECT is defined in a .cpp file, so the moc output must be included after it;
// without that its meta-object would be undefined at link time.
MN_TEST_MAIN(tst_DocumentQueries)
#include "tst_documentqueries.moc"
