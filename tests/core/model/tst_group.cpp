/*
 * Checks how groups of guests are classified, sorted and turned into text, both for whole groups
 * and for partial groups, which are built from a plain list of guests. Each test fills a Party,
 * which owns its guests and groups and hands out raw pointers, and then compares the order or the
 * text that results. Guests are linked to a group before group-dependent results are read, because
 * a partial group can reach its groups only through its guests. Name formats and sorting also
 * depend on the user settings, which are set up anew around each test.
 */
#include "mncontact.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnpartialgroup.h"
#include "mnpixmap.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QHash>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

// Guests and groups of a small plan; owns them as the document would.
class Party
{
public:
    // Creates a guest that belongs to no group yet. The full name is first and last joined by a
    // space and trimmed, so a missing last name leaves no trailing blank. The returned pointer
    // stays valid while the Party lives, because growing the vector moves the unique_ptrs and not
    // the guests.
    MNGuest *guest(const QString &first, const QString &last = QString(), int gender = 0,
                   int age = 0, const QString &title = QString(), bool vip = false)
    {
        m_guests.push_back(std::make_unique<MNGuest>(
                newObjectId(), false, (first + QLatin1Char(' ') + last).trimmed(), title, first,
                last, QString(), QString(), gender, age, false, QString(), nullptr, vip,
                MNGuest::RsvpUnset, QString(), MNGuestContact(), MNCustomValues()));
        return m_guests.back().get();
    }
    // An anonymous guest has no name of its own. With a group it is joined at once, and texts can
    // then use the group's name for it, as in "Lee guest".
    MNGuest *anonymous(MNGroup *group = nullptr)
    {
        MNGuest *g = guest(QString());
        g->setAnon(true);
        if (group)
            join(group, g);
        return g;
    }
    // Members are joined in the order given, which matters to tests that look at neighbours. The
    // notes are derived from the name, so "Smith" gets "notes of Smith", which partialGroupTexts
    // expects.
    MNGroup *group(const QString &name, const QList<MNGuest *> &members = {})
    {
        m_groups.push_back(std::make_unique<MNGroup>(newObjectId(), MNGroupContact(), name,
                                                     QStringLiteral("notes of %1").arg(name)));
        MNGroup *g = m_groups.back().get();
        for (MNGuest *member : members)
            join(g, member);
        return g;
    }
    // Sets the link in both directions: the group lists the guest, and the guest points back to
    // its group. Group texts need the first link, partial groups the second.
    static void join(MNGroup *group, MNGuest *guest)
    {
        group->appendGuest(guest);
        guest->setGroup(group);
    }

private:
    std::vector<std::unique_ptr<MNGuest>> m_guests;
    // Declared after the guests, so it is destroyed first, while the guests listed by the groups
    // still exist.
    std::vector<std::unique_ptr<MNGroup>> m_groups;
};

QStringList firstNames(const QList<MNGuest *> &guests)
{
    QStringList names;
    for (const MNGuest *guest : guests)
        names.append(guest->firstName());
    return names;
}

QStringList groupNames(const QList<MNGroup *> &groups)
{
    QStringList names;
    for (const MNGroup *group : groups)
        names.append(group->name());
    return names;
}

// Member kinds in the group tables: gender, age, VIP.
struct MemberKind
{
    // In the tables here gender 1 stands for a man, 2 for a woman and 0 for undefined, while age 0
    // is an adult and 1 a child.
    int gender;
    int age;
    bool vip;
};

} // namespace

// Makes the list usable as a column type for addColumn and QFETCH. The macro has to stand outside
// the unnamed namespace and before the first use of the type in a table.
Q_DECLARE_METATYPE(QList<MemberKind>)

class tst_Group : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs init and cleanup around each test function and each data row. Tests that change
    // userSettings() count on this, and sortGroupsByName also expects particles to count in
    // sorting when it starts.
    void init() { m_settings = std::make_unique<MNTestSettings>(); }
    void cleanup() { m_settings.reset(); }

    // group record
    void copyHasNoMembers();
    void kind_data();
    void kind();
    void icon();
    void sortMembers();
    void restoreStoredPositions();
    void combinedGuestNames_data();
    void combinedGuestNames();
    void combinedMemberNamesFallsBackToName();
    void memberFirstNamesAndDisplayNames();
    void sortGroupsByName();

    // partial groups
    void partialGroupTexts();
    void partialGroupInitial();
    void emptyPartialGroupAndMissingGroup();
    void vipCountIsKept();
    void partialGroupListOrder();

private:
    std::unique_ptr<MNTestSettings> m_settings;
};

void tst_Group::copyHasNoMembers()
{
    Party party;
    const MNGroupContact contact(QStringLiteral("1 Main St"), {}, QStringLiteral("York"), {}, {},
                                 {}, {}, {}, {}, QStringLiteral("a@b.c"));
    MNGroup group(QStringLiteral("ID9"), contact, QStringLiteral("Smith"), QStringLiteral("n"));
    // Gives the original one member, so that the counts below can tell the two apart: the copy
    // takes over id, name, notes and contact, but starts with 0 guests, and the original keeps its
    // 1.
    Party::join(&group, party.guest(QStringLiteral("Ann")));

    const MNGroup copy(group);
    QCOMPARE(copy.id(), QStringLiteral("ID9"));
    QCOMPARE(copy.name(), QStringLiteral("Smith"));
    QCOMPARE(copy.notes(), QStringLiteral("n"));
    QCOMPARE(copy.contact(), contact);
    QCOMPARE(copy.guestCount(), 0);
    QCOMPARE(group.guestCount(), 1);
}

// None or one member is a single. Two adults make a couple unless both are men, and an undefined
// gender may stand in for the woman. A man, a woman and a child make a family. What fits none of
// these is a plain group.
void tst_Group::kind_data()
{
    QTest::addColumn<QList<MemberKind>>("members");
    QTest::addColumn<int>("kind");

    const MemberKind man { 1, 0, false }, woman { 2, 0, false }, adult { 0, 0, false };
    const MemberKind girl { 2, 1, false }, boy { 1, 1, false }, vipBoy { 1, 1, true };
    QTest::newRow("none") << QList<MemberKind>() << int(MNGroup::KindSingle);
    QTest::newRow("one") << QList<MemberKind> { man } << int(MNGroup::KindSingle);
    QTest::newRow("man and woman") << QList<MemberKind> { man, woman } << int(MNGroup::KindCouple);
    QTest::newRow("undefined and man")
            << QList<MemberKind> { adult, man } << int(MNGroup::KindCouple);
    QTest::newRow("man and girl") << QList<MemberKind> { man, girl } << int(MNGroup::KindGroup);
    QTest::newRow("two men") << QList<MemberKind> { man, man } << int(MNGroup::KindGroup);
    // The child stands first and the man last, so a family has to be found whatever order the
    // members joined in.
    QTest::newRow("family") << QList<MemberKind> { boy, woman, man } << int(MNGroup::KindFamily);
    // The same make-up as the family row except for the VIP flag on the child, which alone turns
    // the result into a plain group.
    QTest::newRow("VIP child") << QList<MemberKind> { man, woman, vipBoy }
                               << int(MNGroup::KindGroup);
    QTest::newRow("no child") << QList<MemberKind> { man, woman, man } << int(MNGroup::KindGroup);
}

void tst_Group::kind()
{
    QFETCH(QList<MemberKind>, members);
    QFETCH(int, kind);
    Party party;
    MNGroup *group = party.group(QStringLiteral("Smith"));
    for (const MemberKind &m : members)
        Party::join(group,
                    party.guest(QStringLiteral("X"), QStringLiteral("Smith"), m.gender, m.age,
                                QString(), m.vip));
    // The order is saved before kind() runs, because working out the kind must not sort the
    // group's own list as a side effect.
    const QList<MNGuest *> before = group->guests();
    QCOMPARE(group->kind(), kind);
    QCOMPARE(group->guests(), before); // the group's own order is left alone
}

void tst_Group::icon()
{
    Party party;
    MNGroup *group = party.group(QStringLiteral("Lee"));
    MNPixmap icon = group->icon();
    // An empty group still has an icon of full size and counts as a single.
    QCOMPARE(icon.name(), QStringLiteral("Single"));
    QCOMPARE(icon.size(), QSize(32, 32));

    MNGuest *girl = party.guest(QStringLiteral("Amy"), QStringLiteral("Lee"), 2, 1);
    Party::join(group, girl);
    icon = group->icon();
    QCOMPARE(icon.name(), QStringLiteral("Single"));
    // With one member the icon is named "Single" as before, but its picture is that guest's own
    // gender and age picture.
    QVERIFY(pixmapsMatch(icon, girl->genderAgePicture(), false));

    // The icon follows the members as they join: a girl and a man are a plain group, and the woman
    // added next makes it a family.
    Party::join(group, party.guest(QStringLiteral("Bo"), QStringLiteral("Lee"), 1, 0));
    QCOMPARE(group->icon().name(), QStringLiteral("Group"));
    Party::join(group, party.guest(QStringLiteral("Cy"), QStringLiteral("Lee"), 2, 0));
    QCOMPARE(group->icon().name(), QStringLiteral("Family"));
    QCOMPARE(group->icon().size(), QSize(32, 32));

    MNGroup *couple = party.group(
            QStringLiteral("Two"),
            { party.guest(QStringLiteral("A"), {}, 1), party.guest(QStringLiteral("B"), {}, 2) });
    QCOMPARE(couple->icon().name(), QStringLiteral("Couple"));
    QVERIFY(!couple->icon().isNull());
}

// The VIP comes first, although flagged as a child and last by name. Then last names decide,
// ignoring case, so "adams" precedes "Smith". Among the adult Smiths the man precedes the women,
// and the child follows them. "she" and "her twin" tie and keep their given order, which shows
// that first names are not compared.
void tst_Group::sortMembers()
{
    Party party;
    QList<MNGuest *> members = {
        party.guest(QStringLiteral("kid"), QStringLiteral("Smith"), 2, 1),
        party.guest(QStringLiteral("she"), QStringLiteral("Smith"), 2, 0),
        party.guest(QStringLiteral("ann"), QStringLiteral("adams"), 2, 0),
        party.guest(QStringLiteral("he"), QStringLiteral("Smith"), 1, 0),
        party.guest(QStringLiteral("her twin"), QStringLiteral("SMITH"), 2, 0),
        party.guest(QStringLiteral("boss"), QStringLiteral("Zed"), 0, 1, QString(), true),
    };
    sortGroupMembers(members);
    QCOMPARE(firstNames(members),
             QStringList({ QStringLiteral("boss"), QStringLiteral("ann"), QStringLiteral("he"),
                           QStringLiteral("she"), QStringLiteral("her twin"),
                           QStringLiteral("kid") }));
}

void tst_Group::restoreStoredPositions()
{
    Party party;
    MNGuest *a = party.guest(QStringLiteral("A"));
    MNGuest *b = party.guest(QStringLiteral("B"));
    MNGuest *c = party.guest(QStringLiteral("C"));
    MNGuest *d = party.guest(QStringLiteral("D"));
    QList<MNGuest *> members = { a, b, c };
    // The map holds each guest's old index: b at 0, c at 1 and a at 2 give b, c, a.
    sortMembersByStoredPosition(members, { { a, 2 }, { b, 0 }, { c, 1 } });
    QCOMPARE(members, QList<MNGuest *>({ b, c, a }));

    // Here d has no stored position. It stays in front, while a and b are put in their stored
    // order behind it.
    members = { d, a, b };
    sortMembersByStoredPosition(members, { { a, 1 }, { b, 0 } });
    QCOMPARE(members, QList<MNGuest *>({ d, b, a }));
}

void tst_Group::combinedGuestNames_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("layout");

    // Layouts: 0 couple; 1 couple with different last names; 2 three singles
    // and two anonymous; 3 all anonymous.
    QTest::newRow("couple") << 0 << QStringLiteral("Mr & Mrs John Smith") << 0;
    // Format 1 shortens first names to an initial, so "John Smith" becomes "J. Smith". In the
    // singles row below, "Bea" stays whole because she has no last name.
    QTest::newRow("couple, initials") << 1 << QStringLiteral("Mr & Mrs J. Smith") << 0;
    QTest::newRow("different last names")
            << 0 << QStringLiteral("Mr John Smith & Mrs Jane Brown") << 1;
    // Anonymous guests are taken out of the list wherever they stand and counted at the end. One
    // sits between Al and Bea, yet the result names the three in order and adds "+2".
    QTest::newRow("singles and anonymous") << 0 << QStringLiteral("Al Ng, Bea & Dr Cy Ode +2") << 2;
    QTest::newRow("singles, initials") << 1 << QStringLiteral("A. Ng, Bea & Dr C. Ode +2") << 2;
    // With nobody to name, the text is the group's name and the number of guests.
    QTest::newRow("all anonymous") << 0 << QStringLiteral("Lee x3") << 3;
}

void tst_Group::combinedGuestNames()
{
    QFETCH(int, format);
    QFETCH(QString, expected);
    QFETCH(int, layout);
    // The format is a user setting and not an argument of the function, so it has to be set before
    // the call.
    userSettings()->setMemberNameFormat(format);
    Party party;
    QList<MNGuest *> guests;
    switch (layout) {
    // Both layouts use the same two people. Only Jane's last name differs, which decides whether
    // they merge into "Mr & Mrs" or are listed one by one.
    case 0:
    case 1:
        guests = { party.guest(QStringLiteral("John"), QStringLiteral("Smith"), 1, 0,
                               QStringLiteral("Mr")),
                   party.guest(QStringLiteral("Jane"),
                               layout == 0 ? QStringLiteral("Smith") : QStringLiteral("Brown"), 2,
                               0, QStringLiteral("Mrs")) };
        break;
    case 2:
        guests = { party.guest(QStringLiteral("Al"), QStringLiteral("Ng")), party.anonymous(),
                   party.guest(QStringLiteral("Bea")),
                   party.guest(QStringLiteral("Cy"), QStringLiteral("Ode"), 1, 0,
                               QStringLiteral("Dr")),
                   party.anonymous() };
        break;
    case 3:
        guests = { party.anonymous(), party.anonymous(), party.anonymous() };
        break;
    }
    // The leading :: is needed, because inside the class the plain name would find the test slot
    // of the same name instead of the free function.
    QCOMPARE(::combinedGuestNames(QStringLiteral("Lee"), guests), expected);
}

void tst_Group::combinedMemberNamesFallsBackToName()
{
    Party party;
    // The only member is not anonymous but has an empty name, so there is nothing to combine and
    // the group's name is used.
    MNGroup *group = party.group(QStringLiteral("Lee"), { party.guest(QString()) });
    QCOMPARE(group->combinedMemberNames(), QStringLiteral("Lee"));

    // A couple is found only between neighbours.
    MNGroup *split =
            party.group(QStringLiteral("Smith"),
                        { party.guest(QStringLiteral("John"), QStringLiteral("Smith"), 1, 0,
                                      QStringLiteral("Mr")),
                          party.guest(QStringLiteral("Tom"), QStringLiteral("Smith"), 1, 1),
                          party.guest(QStringLiteral("Jane"), QStringLiteral("Smith"), 2, 0,
                                      QStringLiteral("Mrs")) });
    // Tom stands between John and Jane, so the two are not merged and each keeps title and last
    // name.
    QCOMPARE(split->combinedMemberNames(),
             QStringLiteral("Mr John Smith, Tom Smith & Mrs Jane Smith"));
}

void tst_Group::memberFirstNamesAndDisplayNames()
{
    Party party;
    MNGroup *group = party.group(QStringLiteral("Lee"),
                                 { party.guest(QStringLiteral("Ann")), party.guest(QString()),
                                   party.guest(QStringLiteral("Bob")) });
    party.anonymous(group);
    Party::join(group, party.guest(QStringLiteral("Cy")));
    // The member without a name is skipped here and the anonymous one is only counted, even though
    // Cy joined after it.
    QCOMPARE(group->memberFirstNames(), QStringLiteral("Ann, Bob & Cy +1"));
    // Display names keep one entry for each of the five members. The empty name leaves nothing
    // between two separators, hence the "//", and the anonymous guest appears in its place as "Lee
    // guest".
    QCOMPARE(group->memberDisplayNames(QStringLiteral("/")),
             QStringLiteral("Ann//Bob/Lee guest/Cy"));

    MNGroup *hidden = party.group(QStringLiteral("X"));
    party.anonymous(hidden);
    party.anonymous(hidden);
    // With no first names at all, the count is still appended with its leading space.
    QCOMPARE(hidden->memberFirstNames(), QStringLiteral(" +2"));
}

void tst_Group::sortGroupsByName()
{
    Party party;
    QList<MNGroup *> groups = { party.group(QStringLiteral("Table 10")),
                                party.group(QStringLiteral("van Aalst")),
                                party.group(QStringLiteral("Baker")),
                                party.group(QStringLiteral("table 9")) };
    ::sortGroupsByName(groups);
    // Case is ignored and digits compare by value, so "table 9" precedes "Table 10" although "1"
    // sorts before "9" as text.
    QCOMPARE(groupNames(groups),
             QStringList({ QStringLiteral("Baker"), QStringLiteral("table 9"),
                           QStringLiteral("Table 10"), QStringLiteral("van Aalst") }));

    // With particles ignored, "van Aalst" sorts as "Aalst" and moves from last place to first,
    // ahead of "Baker".
    userSettings()->setParticlesIgnoredInSorting(true);
    ::sortGroupsByName(groups);
    QCOMPARE(groupNames(groups).first(), QStringLiteral("van Aalst"));
}

void tst_Group::partialGroupTexts()
{
    Party party;
    MNGroup *smith = party.group(QStringLiteral("Smith"));
    MNGroup *brown = party.group(QStringLiteral("Brown"));
    MNGuest *a = party.guest(QStringLiteral("Al"), QStringLiteral("Smith"));
    MNGuest *b = party.guest(QStringLiteral("Bo"), QStringLiteral("Brown"));
    MNGuest *c = party.guest(QStringLiteral("Cy"), QStringLiteral("Smith"));
    MNGuest *loner = party.guest(QStringLiteral("Di"));
    Party::join(smith, a);
    Party::join(brown, b);
    Party::join(smith, c);
    // Each detail is set on just two of the four guests. The other two have none, which shows that
    // missing values are left out of the texts: the result is "Fish x2", with no entry for the
    // rest.
    a->setMeal(QStringLiteral("Fish"));
    c->setMeal(QStringLiteral("Fish"));
    a->setRsvp(MNGuest::RsvpAccepted);
    c->setRsvp(MNGuest::RsvpAccepted);
    b->setSpecial(QStringLiteral("Nuts"));
    loner->setSpecial(QStringLiteral("Nuts"));

    // Four guests: two from Smith, one from Brown and one without a group. A Smith comes first,
    // and that matters below, because name(false) and groupNotes() take the first guest's group.
    const MNPartialGroup threeOfThem({ a, b, c, loner });
    QCOMPARE(threeOfThem.mealsText(true), QStringLiteral("Fish x2"));
    QCOMPARE(threeOfThem.rsvpText(), QStringLiteral("Accepted x2"));
    QCOMPARE(threeOfThem.specialRequirementsText(), QStringLiteral("Nuts x2"));
    // Each group is named once and in sorted order, so Brown precedes Smith although Al Smith is
    // first. Di has no group and adds nothing. The flag chooses between one line and one name per
    // line.
    QCOMPARE(threeOfThem.groupNamesText(true), QStringLiteral("Brown & Smith"));
    QCOMPARE(threeOfThem.groupNamesText(false), QStringLiteral("Brown\nSmith"));
    QCOMPARE(threeOfThem.memberNames(false), QStringLiteral("Al Smith\nBo Brown\nCy Smith\nDi"));
    QCOMPARE(threeOfThem.memberNames(true), QStringLiteral("Al Smith, Bo Brown, Cy Smith & Di"));
    QCOMPARE(threeOfThem.name(false), QStringLiteral("Smith"));
    QCOMPARE(threeOfThem.name(true), threeOfThem.memberNames(true));
    QCOMPARE(threeOfThem.groupNotes(), QStringLiteral("notes of Smith"));
    QCOMPARE(threeOfThem.firstGuestDisplayName(), QStringLiteral("Al Smith"));
    // The expected text is built from the guests' own codes with the same flag, so the test fixes
    // only the order and the blank line between entries.
    QCOMPARE(threeOfThem.barcodeIdsText(true),
             QStringList({ a->barcodeId(true), b->barcodeId(true), c->barcodeId(true),
                           loner->barcodeId(true) })
                     .join(QStringLiteral("\n\n")));

    b->setMeal(QStringLiteral("Beef"));
    // Two different meals, each chosen once, so no count is shown. On one line they are joined by
    // " + ", not by the "&" used for names.
    const MNPartialGroup twoMeals({ b, c });
    QCOMPARE(twoMeals.mealsText(true), QStringLiteral("Beef + Fish"));
    QCOMPARE(twoMeals.mealsText(false), QStringLiteral("Beef\nFish"));
}

void tst_Group::partialGroupInitial()
{
    Party party;
    // The leading blanks are deliberate: the initial must skip them, and it keeps the lower case
    // of "j".
    MNGroup *jones = party.group(QStringLiteral("  jones"));
    MNGuest *first = party.anonymous(jones);
    MNGuest *second = party.anonymous(jones);
    // With every guest anonymous the initial comes from the first guest's
    // anonymous name.
    const MNPartialGroup anonymousOnly({ first, second });
    QCOMPARE(anonymousOnly.initial(true), QLatin1Char('j'));
    QCOMPARE(anonymousOnly.initial(false), QLatin1Char('j'));
    QCOMPARE(anonymousOnly.firstGuest(true), first);

    MNGuest *named = party.guest(QStringLiteral("Ann"), QStringLiteral(" Brown"));
    MNGuest *firstOnly = party.guest(QStringLiteral(" Cy"));
    // An anonymous guest in front is passed over: the initial comes from Ann, and from her last
    // name with its leading blank skipped. firstGuest(false), in contrast, returns the first guest
    // even though it is anonymous.
    QCOMPARE(MNPartialGroup({ first, named }).initial(true), QLatin1Char('B'));
    QCOMPARE(MNPartialGroup({ first, named }).firstGuest(false), first);
    // Without a last name the first name supplies the initial. In the next check it is null,
    // because this guest has no group to take one from.
    QCOMPARE(MNPartialGroup({ firstOnly }).initial(true), QLatin1Char('C'));
    QVERIFY(MNPartialGroup({ firstOnly }).initial(false).isNull());
    // The partial group was built before this change, so the null result shows that the initial is
    // worked out on each call and not kept.
    jones->setName(QStringLiteral("   "));
    QVERIFY(anonymousOnly.initial(false).isNull());
}

void tst_Group::emptyPartialGroupAndMissingGroup()
{
    // With no guests, pointers come back as null, texts as empty and the initial as a null
    // character, so callers need no check of their own before asking.
    const MNPartialGroup empty({});
    QCOMPARE(empty.firstGuest(true), nullptr);
    QCOMPARE(empty.firstGuest(false), nullptr);
    QCOMPARE(empty.group(), nullptr);
    QVERIFY(empty.groupNotes().isEmpty());
    QVERIFY(empty.firstGuestDisplayName().isEmpty());
    QVERIFY(empty.name(false).isEmpty());
    QVERIFY(empty.name(true).isEmpty());
    QVERIFY(empty.memberNames(false).isEmpty());
    QVERIFY(empty.initial(true).isNull());
    QVERIFY(empty.initial(false).isNull());

    Party party;
    MNGuest *loner = party.guest(QStringLiteral("Di"), QStringLiteral("Ng"));
    // A guest without a group leaves the group texts empty, while the member names still work.
    const MNPartialGroup noGroup({ loner });
    QCOMPARE(noGroup.group(), nullptr);
    QVERIFY(noGroup.groupNotes().isEmpty());
    QVERIFY(noGroup.name(false).isEmpty());
    QVERIFY(noGroup.groupNamesText(true).isEmpty());
    QCOMPARE(noGroup.memberNames(true), QStringLiteral("Di Ng"));

    MNPartialGroupList byGroup(false);
    byGroup.insertSorted(new MNPartialGroup({}));
    // This insertion has to compare two entries that both lack a group, one of them without guests
    // as well. Only the count is checked, not the order.
    byGroup.insertSorted(new MNPartialGroup({ loner }));
    QCOMPARE(byGroup.count(), 2);
}

void tst_Group::vipCountIsKept()
{
    Party party;
    MNGuest *a = party.guest(QStringLiteral("A"), {}, 0, 0, {}, true);
    MNGuest *b = party.guest(QStringLiteral("B"));
    MNPartialGroup partial({ a, b });
    QCOMPARE(partial.vipCount(), 1);
    // The guest changes after the partial group was built and counted, and the count must stay at
    // 1.
    b->setVip(true);
    QCOMPARE(partial.vipCount(), 1);
    QCOMPARE(MNPartialGroup({ a, b }).guests(), QList<MNGuest *>({ a, b }));
}

void tst_Group::partialGroupListOrder()
{
    Party party;
    MNGroup *smith = party.group(QStringLiteral("Smith"));
    MNGroup *brown = party.group(QStringLiteral("Brown"));
    MNGuest *zoe = party.guest(QStringLiteral("Zoe"), QStringLiteral("Adams"));
    MNGuest *ann = party.guest(QStringLiteral("Ann"), QStringLiteral("Young"));
    MNGuest *cy = party.guest(QStringLiteral("Cy"), QStringLiteral("Smith"));
    // The last names run against the group names: Zoe Adams is in Smith and Ann Young in Brown.
    // Sorting by group therefore puts Ann first, sorting by member puts Zoe first, and the two
    // modes cannot be confused.
    Party::join(smith, zoe);
    Party::join(brown, ann);
    Party::join(smith, cy);

    MNPartialGroupList byGroup(false);
    auto *smithFirst = new MNPartialGroup({ zoe });
    auto *smithSecond = new MNPartialGroup({ cy });
    auto *browns = new MNPartialGroup({ ann });
    // Brown is inserted second and has to move ahead of Smith. The second Smith entry then
    // compares equal to the first and lands just before it, giving browns, smithSecond,
    // smithFirst.
    byGroup.insertSorted(smithFirst);
    byGroup.insertSorted(browns);
    byGroup.insertSorted(smithSecond);
    // An equal newcomer goes before the one already there.
    QCOMPARE(byGroup.partialGroups(), QList<MNPartialGroup *>({ browns, smithSecond, smithFirst }));
    QVERIFY(byGroup.compare(browns, smithFirst) < 0);
    // Equal means the same group, even though the two entries hold different guests.
    QCOMPARE(byGroup.compare(smithFirst, smithSecond), 0);

    MNPartialGroupList byMember(true);
    MNGuest *hidden = party.anonymous(brown);
    auto *adams = new MNPartialGroup({ zoe });
    // The anonymous guest leads this entry, so the comparison by member also has to cope with a
    // first guest that has no name.
    auto *young = new MNPartialGroup({ hidden, ann });
    // Inserted in the reverse of the expected order, so that adams has to be placed in front of an
    // existing entry.
    byMember.insertSorted(young);
    byMember.insertSorted(adams);
    QCOMPARE(byMember.partialGroups(), QList<MNPartialGroup *>({ adams, young }));

    byMember.deleteAll();
    QCOMPARE(byMember.count(), 0);
}

MN_TEST_MAIN(tst_Group)
#include "tst_group.moc"
