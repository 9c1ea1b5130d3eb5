/*
 * Checks the guest model and its free name helpers by comparing results with literal expected
 * values. Some tests build a guest, set or copy its data and read it back. Others call static
 * functions that map codes, list positions and texts to one another, with out-of-range input tried
 * beside valid input. The table-driven tests keep their cases in a slot ending in _data, and the
 * slot of the same name without that ending runs once for each row. Settings and the title and
 * suffix ranks are shared by the whole process, so each run starts with a new settings object and
 * ends by clearing the ranks.
 */
#include "mncontact.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnguestnames.h"
#include "mnguestproperty.h"
#include "mnpixmap.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include <climits>
#include <memory>

namespace {

// Builds a guest with a fresh id, no group, no picture and RSVP unset, so a test names only the
// values it cares about. The display name is joined from first and last name and trimmed: "Kim"
// with no last name gives "Kim" rather than "Kim ", and two empty names give an empty text. The
// parameter order differs from that of the MNGuest constructor, which takes the title before the
// names.
std::unique_ptr<MNGuest> makeGuest(const QString &first = QString(),
                                   const QString &last = QString(), int gender = 0, int age = 0,
                                   const QString &title = QString(),
                                   const QString &suffix = QString(), bool vip = false)
{
    const QString shown = (first + QLatin1Char(' ') + last).trimmed();
    return std::make_unique<MNGuest>(newObjectId(), false, shown, title, first, last, suffix,
                                     QString(), gender, age, false, QString(), nullptr, vip,
                                     MNGuest::RsvpUnset, QString(), MNGuestContact(),
                                     MNCustomValues());
}

// Gives a plain 64 by 64 picture. The fill is needed because a newly made QPixmap holds
// uninitialised pixels. As with any QPixmap, a QGuiApplication must exist before this is called.
QPixmap filledPixmap(const QColor &colour)
{
    QPixmap pixmap(64, 64);
    pixmap.fill(colour);
    return pixmap;
}

} // namespace

// Qt Test finds the tests through the private slots and runs them in the order of their
// declaration. A new test must therefore be declared under "private slots" or it will not run. The
// slots init, cleanup and those ending in _data are not tests themselves: the first two surround
// every test run, each data row included, and the others fill the table for their namesake.
class tst_Guest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and each data row, so a pattern changed through userSettings() in one
    // test starts from a new settings object in the next.
    void init() { m_settings = std::make_unique<MNTestSettings>(); }
    void cleanup()
    {
        // The ranks are static in MNGuest and outlive any single guest. Without these two calls
        // the ranks set in one test would still be there for the next, and the opening checks of
        // ranks(), which expect none, would depend on the order of the tests. Qt Test calls
        // cleanup even after a failed check, so an early return from a test does not skip it.
        MNGuest::clearTitleRanks();
        MNGuest::clearSuffixRanks();
        m_settings.reset();
    }

    // record
    void copyKeepsValuesButNotLinks();
    void badCodesBecomeUnset();
    void customValues();
    void anonymousDisplayName();
    void mealCourses_data();
    void mealCourses();
    void phoneAndEmailFallBackToGroup();

    // vocabularies
    void genderFromString_data();
    void genderFromString();
    void ageFromString_data();
    void ageFromString();
    void rsvpMappings();
    void unknownCodesGiveNothing();
    void proximityMappings();
    void filterMappings();
    void nameOrderMappings();

    // pictures
    void defaultPictures_data();
    void defaultPictures();
    void ownPicture();

    // names
    void fillDisplayNamePattern_data();
    void fillDisplayNamePattern();
    void defaultDisplayNameUsesSetting();
    void nameInitials_data();
    void nameInitials();
    void nameInOrder_data();
    void nameInOrder();
    void nameWithoutParticles();
    void anonymousNames();
    void ranks();
    void groupMemberOrder_data();
    void groupMemberOrder();

private:
    // Holds an object only between init() and cleanup(). The tests don't use it directly but
    // change settings through userSettings().
    std::unique_ptr<MNTestSettings> m_settings;
};

// A copy takes over the id and all plain values, yet starts without group, table and picture. The
// source is given a value differing from the default for nearly every property, so that a member
// forgotten in the copy constructor shows up as a failed comparison. A property added to MNGuest
// needs a value here and a check below.
void tst_Guest::copyKeepsValuesButNotLinks()
{
    // The guest receives plain pointers to the picture and the group. Both are declared before it,
    // so they are destroyed after it.
    MNPixmap picture(filledPixmap(Qt::red), QStringLiteral("Me"), QStringLiteral("PNG"));
    MNGroup group(QStringLiteral("G1"), MNGroupContact(), QStringLiteral("Smith"), QString());
    const MNGuestContact contact(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                 QStringLiteral("a@b.c"));
    MNGuest source(QStringLiteral("ID7"), false, QStringLiteral("Johnny"), QStringLiteral("Mr"),
                   QStringLiteral("John"), QStringLiteral("Smith"), QStringLiteral("Jr"),
                   QStringLiteral("Fish,Cake"), MNGuest::Male, MNGuest::Adult, true,
                   QStringLiteral("note"), &picture, true, MNGuest::RsvpArrived,
                   QStringLiteral("nuts"), contact, {});
    const MNCustomGuestField first(MNGuestProperty::Number, QStringLiteral("A"), {}, QVariant(),
                                   QString(), 1.0, 0);
    source.setCustomValue(first, 1);
    source.setGroup(&group);

    MNGuest copy(source);
    QCOMPARE(copy.id(), QStringLiteral("ID7"));
    QCOMPARE(copy.notes(), QStringLiteral("note"));
    QCOMPARE(copy.displayName(), QStringLiteral("Johnny"));
    QCOMPARE(copy.title(), QStringLiteral("Mr"));
    QCOMPARE(copy.firstName(), QStringLiteral("John"));
    QCOMPARE(copy.lastName(), QStringLiteral("Smith"));
    QCOMPARE(copy.suffix(), QStringLiteral("Jr"));
    QCOMPARE(copy.meal(), QStringLiteral("Fish,Cake"));
    QCOMPARE(copy.gender(), int(MNGuest::Male));
    QVERIFY(copy.isLocked());
    QVERIFY(copy.isVip());
    QCOMPARE(copy.rsvp(), int(MNGuest::RsvpArrived));
    QCOMPARE(copy.special(), QStringLiteral("nuts"));
    QCOMPARE(copy.contact(), contact);
    QCOMPARE(copy.customValues(), source.customValues());
    // The source does have a group and a picture at this point, so null here means that the copy
    // dropped them. The source was never put at a table, so the table check only shows that the
    // copy starts with none.
    QCOMPARE(copy.group(), nullptr);
    QCOMPARE(copy.table(), nullptr);
    QCOMPARE(copy.picture(), nullptr);

    // The custom values must not be shared between the two guests: writing 99 to the copy leaves
    // the 1 in the source.
    copy.setCustomValue(first, 99);
    QCOMPARE(source.customValue(first), QVariant(1));
}

// Bad codes are replaced both on construction and in the setters. The constructor gets gender 7,
// age -1 and RSVP 6, each just outside or well outside its range, and all three read back as 0.
void tst_Guest::badCodesBecomeUnset()
{
    // Codes as a damaged file may hold them must never reach a lookup table.
    MNGuest guest(QStringLiteral("X"), false, QString(), QString(), QString(), QString(), QString(),
                  QString(), 7, -1, false, QString(), nullptr, false, 6, QString(),
                  MNGuestContact(), {});
    QCOMPARE(guest.gender(), 0);
    QCOMPARE(guest.age(), 0);
    QCOMPARE(guest.rsvp(), 0);

    // A valid code is set first so that the bad one has something to replace. The result 0 shows
    // that a bad code resets the RSVP, rather than being ignored and leaving Declined in place.
    guest.setRsvp(MNGuest::RsvpDeclined);
    QCOMPARE(guest.rsvp(), int(MNGuest::RsvpDeclined));
    guest.setRsvp(-3);
    QCOMPARE(guest.rsvp(), 0);
    guest.setGender(3);
    QCOMPARE(guest.gender(), 0);
    guest.setAge(2);
    QCOMPARE(guest.age(), 0);
    // The code 0 has the name "Unset", but the optional argument true turns that one into an empty
    // text, for places where an unset answer should show nothing.
    QCOMPARE(guest.rsvpAsString(), QStringLiteral("Unset"));
    QVERIFY(guest.rsvpAsString(true).isEmpty());
}

// The last constructor argument of each field is its id, here 0, 1 and 2. The values are put in
// with colour (1) before town (0), so a lookup by order of insertion would swap "Red" and "Leeds".
void tst_Guest::customValues()
{
    // A value belongs to its field's id, wherever the field stands in a list.
    const MNCustomGuestField town(MNGuestProperty::Text, QStringLiteral("Town"), {}, QVariant(),
                                  QString(), 1.0, 0);
    const MNCustomGuestField colour(MNGuestProperty::Text, QStringLiteral("Colour"), {}, QVariant(),
                                    QString(), 1.0, 1);
    const MNCustomGuestField size(MNGuestProperty::Number, QStringLiteral("Size"), {}, QVariant(),
                                  QString(), 1.0, 2);
    MNCustomValues given;
    given.setValue(colour, QStringLiteral("Red"));
    given.setValue(town, QStringLiteral("Leeds"));
    MNGuest guest(QStringLiteral("G"), false, QString(), QString(), QString(), QString(), QString(),
                  QString(), 0, 0, false, QString(), nullptr, false, 0, QString(), MNGuestContact(),
                  given);
    QCOMPARE(guest.customValue(town), QVariant(QStringLiteral("Leeds")));
    QCOMPARE(guest.customValue(colour), QVariant(QStringLiteral("Red")));
    QCOMPARE(guest.customValues(), given);

    // A field the guest has no value for reads null until it is written.
    QVERIFY(!guest.customValue(size).isValid());
    // Writing a value for a field that had none adds it and leaves the others alone, which the
    // check of colour confirms.
    guest.setCustomValue(size, 5);
    QCOMPARE(guest.customValue(size), QVariant(5));
    QCOMPARE(guest.customValue(colour), QVariant(QStringLiteral("Red")));

    // A stand-in that is no field of a plan neither reads nor writes.
    const MNCustomGuestField none(MNGuestProperty::Undefined, QString(), {}, QVariant(), QString(),
                                  1.0, MNGuestProperty::InvalidId);
    // The id InvalidId marks a field that belongs to no plan. Writing under it is silently
    // ignored, both through the guest and in MNCustomValues itself, so the container stays empty
    // instead of gaining an entry that nothing could own.
    guest.setCustomValue(none, 1);
    QVERIFY(!guest.customValue(none).isValid());
    MNCustomValues values;
    values.setValue(none, 1);
    QVERIFY(values.isEmpty());
    QVERIFY(!values.contains(none));
}

// The anonymous flag only changes what is shown. The stored display name survives it with its
// spaces, and comes back unchanged when the flag is cleared. displayName() returns that text as it
// was entered, whereas name() trims it.
void tst_Guest::anonymousDisplayName()
{
    auto guest = makeGuest(QStringLiteral("John"), QStringLiteral("Smith"));
    guest->setDisplayName(QStringLiteral("  Johnny  "));
    QCOMPARE(guest->name(), QStringLiteral("Johnny"));

    MNGroup group(QStringLiteral("G"), MNGroupContact(), QStringLiteral("Smith"), QString());
    guest->setGroup(&group);
    guest->setAnon(true);
    // The text comes from the default anonymous pattern, filled with the name of the guest's
    // group. The guest's own last name is also Smith, so anonymousNames() uses a different group
    // name to tell the two apart.
    QCOMPARE(guest->displayName(), QStringLiteral("Smith guest"));
    guest->setAnon(false);
    QCOMPARE(guest->displayName(), QStringLiteral("  Johnny  "));
}

void tst_Guest::mealCourses_data()
{
    QTest::addColumn<QString>("meal");
    QTest::addColumn<QStringList>("courses");
    // The whole text is trimmed once and then cut at the commas, without trimming each course. "
    // Soup , Fish " first becomes "Soup , Fish" and then "Soup " and " Fish", so the inner spaces
    // stay.
    QTest::newRow("spaces kept") << QStringLiteral(
            " Soup , Fish ") << QStringList { QStringLiteral("Soup "), QStringLiteral(" Fish") };
    // Empty courses are kept, so the count is always one more than the number of commas: two
    // commas give three courses, and an empty meal gives one empty course rather than an empty
    // list. Code that matches courses by position relies on this.
    QTest::newRow("two commas") << QStringLiteral(",,") << QStringList { {}, {}, {} };
    QTest::newRow("empty") << QString() << QStringList { QString() };
}

void tst_Guest::mealCourses()
{
    QFETCH(QString, meal);
    QFETCH(QStringList, courses);
    auto guest = makeGuest();
    guest->setMeal(meal);
    // The member and the static function must agree, so that a meal text held outside a guest is
    // split in the same way.
    QCOMPARE(guest->mealCourses(), courses);
    QCOMPARE(MNGuest::splitMeal(meal), courses);
}

// A guest counts as having a phone or e-mail when either its own contact or that of its group has
// one. Joining a group without contact details changes nothing.
void tst_Guest::phoneAndEmailFallBackToGroup()
{
    auto guest = makeGuest(QStringLiteral("Ann"));
    QVERIFY(!guest->hasPhone());
    QVERIFY(!guest->hasEmail());

    MNGroup group(QStringLiteral("G"), MNGroupContact(), QStringLiteral("Brown"), QString());
    guest->setGroup(&group);
    QVERIFY(!guest->hasPhone());
    // The group's contact is replaced after the guest has joined, so the guest has to ask the
    // group at the time of the call and must not keep what it saw in setGroup().
    group.setContact(MNGroupContact({}, {}, {}, {}, {}, {}, QStringLiteral("555"), {}, {},
                                    QStringLiteral("b@c.d")));
    QVERIFY(guest->hasPhone());
    QVERIFY(guest->hasEmail());

    // Leaving the group takes its details out of play, so the two checks that follow can succeed
    // only through the guest's own contact.
    guest->setGroup(nullptr);
    guest->setContact(MNGuestContact({}, {}, QStringLiteral("0777"), QStringLiteral(" ")));
    QVERIFY(guest->hasPhone());
    QVERIFY(guest->hasEmail()); // a blank e-mail text still counts
}

// The whole word must match, in any case of letters. Abbreviations and padded words are not
// accepted: "f" and "male " both give 0, the code for no gender, so a caller has to trim its input
// first.
void tst_Guest::genderFromString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("gender");
    QTest::newRow("male") << QStringLiteral("male") << 1;
    QTest::newRow("capitals") << QStringLiteral("MALE") << 1;
    QTest::newRow("Female") << QStringLiteral("Female") << 2;
    QTest::newRow("letter") << QStringLiteral("f") << 0;
    QTest::newRow("trailing space") << QStringLiteral("male ") << 0;
    QTest::newRow("empty") << QString() << 0;
}

void tst_Guest::genderFromString()
{
    QFETCH(QString, text);
    QFETCH(int, gender);
    QCOMPARE(MNGuest::genderFromString(text), gender);
}

// Only "child" in any case gives 1. Everything else gives 0, the code for an adult, so the warning
// is the one way to tell an unknown text such as "kid" from a real "Adult".
void tst_Guest::ageFromString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("age");
    QTest::addColumn<bool>("warns");
    QTest::newRow("CHILD") << QStringLiteral("CHILD") << 1 << false;
    QTest::newRow("Adult") << QStringLiteral("Adult") << 0 << false;
    QTest::newRow("other") << QStringLiteral("kid") << 0 << true;
    QTest::newRow("padded") << QStringLiteral(" child") << 0 << true;
}

void tst_Guest::ageFromString()
{
    QFETCH(QString, text);
    QFETCH(int, age);
    QFETCH(bool, warns);
    // The message has to be announced before the call. Qt Test fails the test if an announced
    // message does not arrive, so this checks that the warning is given and does not merely keep
    // it out of the log.
    if (warns)
        QTest::ignoreMessage(QtWarningMsg, "undefined age");
    QCOMPARE(MNGuest::ageFromString(text), age);
}

// A chooser works with positions and a guest stores codes, so the two must be converted in both
// directions. Positions and codes outside the range fall back to 0, which is Unset.
void tst_Guest::rsvpMappings()
{
    QCOMPARE(MNGuest::rsvpFromIndex(1), int(MNGuest::RsvpSent));
    QCOMPARE(MNGuest::rsvpToIndex(MNGuest::RsvpAccepted), 2);

    // The chooser reads Unset, Sent, Accepted, Declined, Cancelled, Arrived.
    const QStringList chooser = { QStringLiteral("Unset"),     QStringLiteral("Sent"),
                                  QStringLiteral("Accepted"),  QStringLiteral("Declined"),
                                  QStringLiteral("Cancelled"), QStringLiteral("Arrived") };
    // Runs each position through code and back. This catches a table that was extended in one
    // direction only, as well as a code without a name or an icon.
    for (int index = 0; index < chooser.size(); ++index) {
        const int code = MNGuest::rsvpFromIndex(index);
        QCOMPARE(MNGuest::rsvpName(code), chooser.at(index));
        QCOMPARE(MNGuest::rsvpToIndex(code), index);
        QVERIFY(!MNGuest::rsvpIcon(code).isNull());
    }
    QCOMPARE(MNGuest::rsvpFromIndex(6), 0);
    QCOMPARE(MNGuest::rsvpFromIndex(-1), 0);
    QCOMPARE(MNGuest::rsvpToIndex(9), 0);
    QCOMPARE(MNGuest::rsvpColour(MNGuest::RsvpAccepted), QColor(Qt::darkGreen));
    QCOMPARE(MNGuest::rsvpColour(MNGuest::RsvpCancelled), QColor(Qt::darkRed));
    QCOMPARE(MNGuest::rsvpIcon(MNGuest::RsvpAccepted).size(), QSize(32, 32));
    QCOMPARE(MNGuest::ageColour(MNGuest::Child), QColor(185, 212, 255));
    QCOMPARE(MNGuest::ageColour(MNGuest::Adult), QColor(40, 100, 255));
}

// The codes tried are one below the range, one past the last RSVP and proximity code, and one far
// beyond. Names come back empty and icons null, while the colour functions still give something to
// paint with: light grey for an RSVP, and the colour of an adult for an age.
void tst_Guest::unknownCodesGiveNothing()
{
    for (const int code : { -1, 6, 100 }) {
        QVERIFY(MNGuest::rsvpName(code).isEmpty());
        QVERIFY(MNGuest::rsvpIcon(code).isNull());
        QCOMPARE(MNGuest::rsvpColour(code), QColor(Qt::lightGray));
        QVERIFY(MNGuest::proximityName(code).isEmpty());
        QVERIFY(MNGuest::proximityIcon(code, true).isNull());
        QVERIFY(MNGuest::genderName(code).isEmpty());
        QVERIFY(MNGuest::ageName(code).isEmpty());
        QCOMPARE(MNGuest::ageColour(code), QColor(40, 100, 255));
        // Each argument is tested with the other one valid, since a bad gender and a bad age must
        // both be caught before the picture is looked up.
        QVERIFY(MNGuest::defaultPicture(code, 0).isNull());
        QVERIFY(MNGuest::defaultPicture(0, code).isNull());
    }
    // Filters have a larger range than the codes above, since position 10 still has a name, and so
    // they need limits of their own.
    QVERIFY(MNGuest::filterName(-1).isEmpty());
    QVERIFY(MNGuest::filterName(11).isEmpty());
}

// The order of display differs from the order of the codes: code 5, NearNotNextTo, stands at
// position 2, between codes 1 and 2. Storing a position where a code is expected would thus give a
// wrong relation without any error. The two fallbacks differ as well: an unknown code has position
// -1, but an unknown position gives Neutral.
void tst_Guest::proximityMappings()
{
    QCOMPARE(MNGuest::proximityOrder(), QList<int>({ 0, 1, 5, 2, 3, 4 }));
    QCOMPARE(MNGuest::proximityToIndex(MNGuest::NearNotNextTo), 2);
    QCOMPARE(MNGuest::proximityToIndex(7), -1);
    for (int index = 0; index < 6; ++index)
        QCOMPARE(MNGuest::proximityToIndex(MNGuest::proximityFromIndex(index)), index);
    QCOMPARE(MNGuest::proximityFromIndex(6), int(MNGuest::Neutral));
    QCOMPARE(MNGuest::proximityFromIndex(-1), int(MNGuest::Neutral));

    QCOMPARE(MNGuest::proximityName(MNGuest::Neutral), QStringLiteral("Neutral"));
    // The flag works in opposite ways for names and icons. For a name, true suppresses Neutral;
    // for an icon, Neutral is left out by default and true asks for it. Other relations keep their
    // name either way.
    QVERIFY(MNGuest::proximityName(MNGuest::Neutral, true).isEmpty());
    QCOMPARE(MNGuest::proximityName(MNGuest::NotNearTo, true), QStringLiteral("Not near to"));
    QVERIFY(MNGuest::proximityIcon(MNGuest::Neutral).isNull());
    QVERIFY(!MNGuest::proximityIcon(MNGuest::Neutral, true).isNull());
    // Neutral, code 2, is left out of the list because it has no icon unless one is asked for.
    for (const int code : { 0, 1, 3, 4, 5 })
        QCOMPARE(MNGuest::proximityIcon(code).size(), QSize(32, 32));
}

// An unknown position gives FilterAll, so a bad choice hides no guest. The way back is not
// symmetrical: an unknown code gives position 0, which belongs to FilterAssigned, while FilterAll
// is at position 9.
void tst_Guest::filterMappings()
{
    QCOMPARE(MNGuest::filterFromIndex(9), int(MNGuest::FilterAll));
    QCOMPARE(MNGuest::filterToIndex(MNGuest::FilterAll), 9);
    QCOMPARE(MNGuest::filterToIndex(MNGuest::FilterAssigned), 0);
    QCOMPARE(MNGuest::filterFromIndex(11), int(MNGuest::FilterAll));
    QCOMPARE(MNGuest::filterFromIndex(-1), int(MNGuest::FilterAll));
    QCOMPARE(MNGuest::filterToIndex(11), 0);

    const QStringList names = MNGuest::filterNames();
    QCOMPARE(names.value(4), QStringLiteral("RSVP unset"));
    QCOMPARE(names.value(10), QStringLiteral("Selected..."));
    // filterNames() is in order of position and filterName() takes a code, so the code in between
    // is needed to compare the two.
    for (int index = 0; index < names.size(); ++index) {
        const int code = MNGuest::filterFromIndex(index);
        QCOMPARE(MNGuest::filterName(code), names.at(index));
        QCOMPARE(MNGuest::filterToIndex(code), index);
    }
}

// The names must be in sorted order as they stand. Adding or renaming an order can therefore move
// the others, and the tables between positions and codes have to move with them.
void tst_Guest::nameOrderMappings()
{
    const QStringList names = MNGuest::nameOrderNames();
    QStringList sorted = names;
    sorted.sort();
    QCOMPARE(names, sorted);
    for (int index = 0; index < names.size(); ++index) {
        const int code = MNGuest::nameOrderFromIndex(index);
        QCOMPARE(MNGuest::nameOrderToIndex(code), index);
    }
    QCOMPARE(MNGuest::nameOrderFromIndex(1), int(MNGuest::InitialsLast));
    // Numbers past the end are passed through unchanged, 11 as 11 and 12 as 12, whereas negative
    // ones become 0. Callers get no fallback for a number that is too large; nameInOrder() then
    // returns an empty text for order 11.
    QCOMPARE(MNGuest::nameOrderToIndex(11), 11);
    QCOMPARE(MNGuest::nameOrderFromIndex(12), 12);
    QCOMPARE(MNGuest::nameOrderToIndex(-2), 0);
    QCOMPARE(MNGuest::nameOrderFromIndex(-2), 0);
}

// Covers every pair of gender and age. With gender 0 the picture still depends on the age, giving
// the neutral Adult or Child.
void tst_Guest::defaultPictures_data()
{
    QTest::addColumn<int>("gender");
    QTest::addColumn<int>("age");
    QTest::addColumn<QString>("name");
    QTest::newRow("man") << 1 << 0 << QStringLiteral("Man");
    QTest::newRow("boy") << 1 << 1 << QStringLiteral("Boy");
    QTest::newRow("woman") << 2 << 0 << QStringLiteral("Woman");
    QTest::newRow("girl") << 2 << 1 << QStringLiteral("Girl");
    QTest::newRow("adult") << 0 << 0 << QStringLiteral("Adult");
    QTest::newRow("child") << 0 << 1 << QStringLiteral("Child");
}

void tst_Guest::defaultPictures()
{
    QFETCH(int, gender);
    QFETCH(int, age);
    QFETCH(QString, name);
    auto guest = makeGuest(QStringLiteral("Kim"), QString(), gender, age);
    const MNPixmap picture = guest->displayPicture();
    QCOMPARE(picture.name(), name);
    QCOMPARE(picture.size(), QSize(64, 64));
    QVERIFY(guest->hasDefaultPicture());
}

// A guest's own picture replaces the default in displayPicture(), but genderAgePicture() goes on
// giving the default for the gender and age, here Girl.
void tst_Guest::ownPicture()
{
    auto guest = makeGuest(QStringLiteral("Kim"), QString(), MNGuest::Female, MNGuest::Child);
    MNPixmap own(filledPixmap(Qt::green), QStringLiteral("Holiday"), QStringLiteral("PNG"));
    guest->setPicture(&own);
    QCOMPARE(guest->displayPicture().name(), QStringLiteral("Holiday"));
    QCOMPARE(guest->displayPicture().format(), QStringLiteral("PNG"));
    QVERIFY(!guest->hasDefaultPicture());
    QCOMPARE(guest->genderAgePicture().name(), QStringLiteral("Girl"));

    // A stored copy of the default picture still counts as the default.
    MNPixmap sameAsDefault(QPixmap::fromImage(guest->genderAgePicture().toImage()),
                           QStringLiteral("copy"), QStringLiteral("PNG"));
    guest->setPicture(&sameAsDefault);
    QVERIFY(guest->hasDefaultPicture());
    // The stored picture is compared with the default for the current gender. Once the guest is a
    // boy, the stored picture of a girl no longer matches and counts as the guest's own.
    guest->setGender(MNGuest::Male);
    QVERIFY(!guest->hasDefaultPicture());
}

// Each row gives a pattern, the four name parts and the flag for leftover placeholders. A known
// placeholder with an empty part vanishes whatever the flag says, and the ends of the result are
// trimmed.
void tst_Guest::fillDisplayNamePattern_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("parts"); // title, first, last, suffix
    QTest::addColumn<bool>("removeRemaining");
    QTest::addColumn<QString>("expected");

    const QString standard = QStringLiteral("{title} {first} {last} {suffix}");
    QTest::newRow("first and last")
            << standard << QStringList { {}, QStringLiteral("John"), QStringLiteral("Smith"), {} }
            << true << QStringLiteral("John Smith");
    QTest::newRow("all parts") << standard
                               << QStringList { QStringLiteral("Dr"), QStringLiteral("Ann"),
                                                QStringLiteral("Lee"), QStringLiteral("PhD") }
                               << true << QStringLiteral("Dr Ann Lee PhD");
    QTest::newRow("padded first")
            << standard << QStringList { {}, QStringLiteral("  Ann"), QStringLiteral("Lee "), {} }
            << true << QStringLiteral("Ann Lee");
    // Without title clean-up of inner gaps, the empty first name leaves the spaces on both sides
    // of it, hence the two spaces in "Dr  Lee". In the rows with the flag set, such gaps shrink to
    // one space, as in "unknown removed".
    QTest::newRow("missing middle kept")
            << standard << QStringList { QStringLiteral("Dr"), {}, QStringLiteral("Lee"), {} }
            << false << QStringLiteral("Dr  Lee");
    QTest::newRow("case ignored") << QStringLiteral("{LAST}, {First}")
                                  << QStringList { {},
                                                   QStringLiteral("Ann"),
                                                   QStringLiteral("Lee"),
                                                   {} }
                                  << true << QStringLiteral("Lee, Ann");
    // {f} and {l} stand for the initials of the first and last name. Each word counts, and a
    // hyphen separates words too: "Lee-Smith" gives "L. S.".
    QTest::newRow("initials") << QStringLiteral("{f} {l}")
                              << QStringList { {},
                                               QStringLiteral("Anne Marie"),
                                               QStringLiteral("Lee-Smith"),
                                               {} }
                              << true << QStringLiteral("A. M. L. S.");
    QTest::newRow("unknown removed")
            << QStringLiteral("{first} {nickname} {last}")
            << QStringList { {}, QStringLiteral("Ann"), QStringLiteral("Lee"), {} } << true
            << QStringLiteral("Ann Lee");
    QTest::newRow("unknown kept") << QStringLiteral("{first} {nickname} {last}")
                                  << QStringList { {},
                                                   QStringLiteral("Ann"),
                                                   QStringLiteral("Lee"),
                                                   {} }
                                  << false << QStringLiteral("Ann {nickname} Lee");
    // A placeholder that is not a name part is looked up in the map. {Table} finds the key
    // "table", so the case is ignored here as well, and the value " 7 " is trimmed before it goes
    // between the brackets.
    QTest::newRow("value from map") << QStringLiteral("{first} ({Table})")
                                    << QStringList { {}, QStringLiteral("Ann"), {}, {} } << true
                                    << QStringLiteral("Ann (7)");
}

void tst_Guest::fillDisplayNamePattern()
{
    QFETCH(QString, pattern);
    QFETCH(QStringList, parts);
    QFETCH(bool, removeRemaining);
    QFETCH(QString, expected);
    // The map is passed for every row, but only the row with {Table} has a placeholder that it can
    // fill. {nickname} stays unknown in spite of it.
    const QHash<QString, QString> values = { { QStringLiteral("table"), QStringLiteral(" 7 ") } };
    // The leading :: is required. Within this class the plain name would find the test slot of the
    // same name and not the free function.
    QCOMPARE(::fillDisplayNamePattern(parts.at(0), parts.at(1), parts.at(2), parts.at(3), &values,
                                      removeRemaining, pattern),
             expected);
}

// The pattern is read from the settings at each call, so a change takes effect at once. The first
// check needs the setting in its default state, before the pattern is replaced.
void tst_Guest::defaultDisplayNameUsesSetting()
{
    QCOMPARE(MNGuest::defaultDisplayName(QString(), QStringLiteral("John"), QStringLiteral("Smith"),
                                         QString()),
             QStringLiteral("John Smith"));
    userSettings()->setDefaultDisplayName(QStringLiteral("{last}, {first} {colour}"));
    const QHash<QString, QString> values = { { QStringLiteral("colour"), QStringLiteral("red") } };
    QCOMPARE(MNGuest::defaultDisplayName(QString(), QStringLiteral("John"), QStringLiteral("Smith"),
                                         QString(), &values),
             QStringLiteral("Smith, John red"));
    // Without a map {colour} is unknown and gets removed, and the space before it goes too:
    // "Smith, John " ends as "Smith, John".
    QCOMPARE(MNGuest::defaultDisplayName(QString(), QStringLiteral("John"), QStringLiteral("Smith"),
                                         QString()),
             QStringLiteral("Smith, John"));
}

// Spaces, hyphens and full stops all separate words, and a run of them counts as one. The case of
// a letter is kept, so "jo" gives "j.". Text that is already initials comes out the same, so
// applying the function twice does no harm, and text without letters gives an empty result instead
// of a lone full stop.
void tst_Guest::nameInitials_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("initials");
    QTest::newRow("hyphen") << QStringLiteral("Anne Marie-Claire") << QStringLiteral("A. M. C.");
    QTest::newRow("mixed separators")
            << QStringLiteral("jo.anne-lou  x") << QStringLiteral("j. a. l. x.");
    QTest::newRow("already initials") << QStringLiteral("J. R.") << QStringLiteral("J. R.");
    QTest::newRow("spaces only") << QStringLiteral("   ") << QString();
    QTest::newRow("empty") << QString() << QString();
}

void tst_Guest::nameInitials()
{
    QFETCH(QString, text);
    QFETCH(QString, initials);
    QCOMPARE(::nameInitials(text), initials);
}

// The number in a row's name is the order under test. Rows with missing parts are there because
// separators depend on what is present: a comma appears only with text on both sides of it.
void tst_Guest::nameInOrder_data()
{
    QTest::addColumn<QStringList>("parts"); // title, first, last, suffix
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("expected");

    const QStringList full = { QStringLiteral("Dr"), QStringLiteral("Anne Marie"),
                               QStringLiteral("Lee"), QStringLiteral("PhD") };
    const QStringList firstOnly = { {}, QStringLiteral("Anne Marie"), {}, {} };
    const QStringList lastOnly = { {}, {}, QStringLiteral("Lee"), {} };
    const QStringList titleLast = { QStringLiteral("Dr"), {}, QStringLiteral("Lee"), {} };
    const QStringList titleSuffix = { QStringLiteral("Dr"), {}, {}, QStringLiteral("Jr") };

    QTest::newRow("0 display") << full << 0 << QStringLiteral("Shown");
    QTest::newRow("1 full") << full << 1 << QStringLiteral("Lee, Anne Marie");
    QTest::newRow("1 first only") << firstOnly << 1 << QStringLiteral("Anne Marie");
    QTest::newRow("2 full") << full << 2 << QStringLiteral("Lee, A. M.");
    QTest::newRow("2 first only") << firstOnly << 2 << QStringLiteral("A. M.");
    QTest::newRow("2 last only") << lastOnly << 2 << QStringLiteral("Lee");
    QTest::newRow("3 full") << full << 3 << QStringLiteral("Anne Marie Lee");
    QTest::newRow("4 full") << full << 4 << QStringLiteral("A. M. Lee");
    QTest::newRow("4 last only") << lastOnly << 4 << QStringLiteral("Lee");
    QTest::newRow("4 first only") << firstOnly << 4 << QStringLiteral("A. M.");
    QTest::newRow("5 full") << full << 5 << QStringLiteral("Dr Anne Marie Lee");
    QTest::newRow("5 no title") << firstOnly << 5 << QStringLiteral("Anne Marie");
    QTest::newRow("6 full") << full << 6 << QStringLiteral("Dr A. M. Lee");
    QTest::newRow("7 full") << full << 7 << QStringLiteral("Anne Marie L.");
    QTest::newRow("7 last only") << lastOnly << 7 << QStringLiteral("L.");
    QTest::newRow("8 full") << full << 8 << QStringLiteral("Lee, Dr Anne Marie");
    QTest::newRow("8 last only") << lastOnly << 8 << QStringLiteral("Lee");
    // In this order the title belongs to the part after the comma, so a title alone is enough to
    // call for the comma even without a first name.
    QTest::newRow("8 title and last") << titleLast << 8 << QStringLiteral("Lee, Dr");
    QTest::newRow("8 first only") << firstOnly << 8 << QStringLiteral("Anne Marie");
    QTest::newRow("9 full") << full << 9 << QStringLiteral("Dr A. M. Lee PhD");
    // Only the ends are trimmed. The space before and the space after the missing names both
    // remain, which gives two spaces between "Dr" and "Jr".
    QTest::newRow("9 no names") << titleSuffix << 9 << QStringLiteral("Dr  Jr");
    QTest::newRow("10 full") << full << 10 << QStringLiteral("Dr Anne Marie Lee PhD");
    QTest::newRow("unknown order") << full << 11 << QString();
}

void tst_Guest::nameInOrder()
{
    QFETCH(QStringList, parts);
    QFETCH(int, order);
    QFETCH(QString, expected);
    auto guest = makeGuest(parts.at(1), parts.at(2), 0, 0, parts.at(0), parts.at(3));
    // Replaces the name that makeGuest() derived, so that order 0 can be told from an order that
    // joins first and last name. The spaces check that nameInOrder() trims the stored text.
    guest->setDisplayName(QStringLiteral(" Shown "));
    QCOMPARE(guest->nameInOrder(order), expected);
}

// The argument true drops leading particles such as "van der" from the last name, and defaults to
// leaving them in. It affects the last name, its initials and the ordered names alike. With
// particles kept, their initials stay in lower case: "v. d. B.".
void tst_Guest::nameWithoutParticles()
{
    auto guest = makeGuest(QStringLiteral("Anna"), QStringLiteral("van der Berg"));
    QCOMPARE(guest->lastName(true), QStringLiteral("Berg"));
    QCOMPARE(guest->lastName(), QStringLiteral("van der Berg"));
    QCOMPARE(guest->nameInOrder(MNGuest::LastFirst, true), QStringLiteral("Berg, Anna"));
    QCOMPARE(guest->nameInOrder(MNGuest::LastFirst), QStringLiteral("van der Berg, Anna"));
    QCOMPARE(guest->lastInitials(true), QStringLiteral("B."));
    QCOMPARE(guest->lastInitials(), QStringLiteral("v. d. B."));
    QCOMPARE(guest->firstInitials(), QStringLiteral("A."));
}

void tst_Guest::anonymousNames()
{
    auto guest = makeGuest(QStringLiteral("Ann"), QStringLiteral("Lee"));
    guest->setAnon(true);
    // Without a group the placeholder goes and the rest stays untrimmed.
    QCOMPARE(guest->anonymousName(), QStringLiteral(" guest"));
    QCOMPARE(guest->displayName(), QStringLiteral(" guest"));
    QCOMPARE(guest->name(), QStringLiteral("guest"));
    // Every order, including those built from first and last name, must give the same text, or the
    // real name of an anonymous guest would appear in a sorted list.
    for (int order = 0; order <= 10; ++order)
        QCOMPARE(guest->nameInOrder(order), QStringLiteral("guest"));

    // The placeholder is replaced wherever it occurs and in any case of letters, so both spellings
    // in this pattern are filled.
    userSettings()->setNewAnonName(QStringLiteral("Guest of {GROUP_NAME} ({group_name})"));
    QCOMPARE(MNGuest::anonymousNameForGroup(QStringLiteral("Lee")),
             QStringLiteral("Guest of Lee (Lee)"));
    MNGroup group(QStringLiteral("G"), MNGroupContact(), QStringLiteral("Brown"), QString());
    guest->setGroup(&group);
    QCOMPARE(guest->displayName(), QStringLiteral("Guest of Brown (Brown)"));
}

// A text without a rank gets INT_MAX, so that it sorts after every ranked one. Titles and suffixes
// have separate tables: "Mrs" has a title rank but no suffix rank, and clearing the titles leaves
// the suffixes in place.
void tst_Guest::ranks()
{
    QCOMPARE(MNGuest::titleRank(QStringLiteral("Dr")), INT_MAX);
    QVERIFY(!MNGuest::titleRanksExist());

    // The first list is ranked in the order given and the second list follows, sorted. "Dr" is in
    // both and keeps rank 1 from the first, using up no second number, so "Lady" comes next with
    // 2.
    MNGuest::setTitleRanks({ QStringLiteral("Mrs"), QStringLiteral("Dr") },
                           { QStringLiteral("Prof"), QStringLiteral("Dr"), QStringLiteral("Lady"),
                             QStringLiteral("abbé") });
    QVERIFY(MNGuest::titleRanksExist());
    QCOMPARE(MNGuest::titleRank(QStringLiteral("Mrs")), 0);
    QCOMPARE(MNGuest::titleRank(QStringLiteral("Dr")), 1);
    // Others in code-unit order: capitals before lower case.
    QCOMPARE(MNGuest::titleRank(QStringLiteral("Lady")), 2);
    QCOMPARE(MNGuest::titleRank(QStringLiteral("Prof")), 3);
    QCOMPARE(MNGuest::titleRank(QStringLiteral("abbé")), 4);
    // The lookup respects case, unlike the parsing of gender and age.
    QCOMPARE(MNGuest::titleRank(QStringLiteral("dr")), INT_MAX);

    // Ranks are added to, not replaced.
    MNGuest::setTitleRanks({ QStringLiteral("Lord"), QStringLiteral("Prof") }, {});
    QCOMPARE(MNGuest::titleRank(QStringLiteral("Lord")), 5);
    QCOMPARE(MNGuest::titleRank(QStringLiteral("Prof")), 3);

    QVERIFY(!MNGuest::suffixRanksExist());
    MNGuest::setSuffixRanks({ QStringLiteral("Jr") }, {});
    QCOMPARE(MNGuest::suffixRank(QStringLiteral("Jr")), 0);
    QCOMPARE(MNGuest::suffixRank(QStringLiteral("Mrs")), INT_MAX);

    MNGuest::clearTitleRanks();
    QVERIFY(!MNGuest::titleRanksExist());
    QCOMPARE(MNGuest::titleRank(QStringLiteral("Mrs")), INT_MAX);
    QVERIFY(MNGuest::suffixRanksExist());
}

// A VIP comes before others whatever the age, and an adult before a child whatever the gender. The
// last name counts before the gender: " adams" precedes "Brown" although only the second guest is
// male. Among equal last names a male guest comes first.
void tst_Guest::groupMemberOrder_data()
{
    QTest::addColumn<bool>("aVip");
    QTest::addColumn<int>("aAge");
    QTest::addColumn<int>("aGender");
    QTest::addColumn<QString>("aLast");
    QTest::addColumn<bool>("bVip");
    QTest::addColumn<int>("bAge");
    QTest::addColumn<int>("bGender");
    QTest::addColumn<QString>("bLast");
    QTest::addColumn<bool>("aFirst");
    QTest::addColumn<bool>("bFirst");

    const QString smith = QStringLiteral("Smith");
    QTest::newRow("male first") << false << 0 << 1 << smith << false << 0 << 2 << smith << true
                                << false;
    QTest::newRow("VIP child before adult")
            << true << 1 << 2 << smith << false << 0 << 1 << smith << true << false;
    QTest::newRow("adult before child")
            << false << 1 << 1 << smith << false << 0 << 2 << smith << false << true;
    QTest::newRow("last name ignores case and spaces")
            << false << 0 << 2 << QStringLiteral(" adams") << false << 0 << 1
            << QStringLiteral("Brown") << true << false;
    // The two spellings are equal once trimmed and compared without case, so the gender decides
    // and the male guest b goes first. A plain comparison of the texts would have settled it by
    // the spelling.
    QTest::newRow("same last name, spelt differently")
            << false << 0 << 2 << QStringLiteral("SMITH ") << false << 0 << 1 << smith << false
            << true;
    // The guests still differ in their first names, A and B, so this also shows that the first
    // name plays no part in the order.
    QTest::newRow("equal") << false << 0 << 2 << smith << false << 0 << 2 << smith << false
                           << false;
}

void tst_Guest::groupMemberOrder()
{
    QFETCH(bool, aVip);
    QFETCH(int, aAge);
    QFETCH(int, aGender);
    QFETCH(QString, aLast);
    QFETCH(bool, bVip);
    QFETCH(int, bAge);
    QFETCH(int, bGender);
    QFETCH(QString, bLast);
    QFETCH(bool, aFirst);
    QFETCH(bool, bFirst);
    auto a = makeGuest(QStringLiteral("A"), aLast, aGender, aAge, QString(), QString(), aVip);
    auto b = makeGuest(QStringLiteral("B"), bLast, bGender, bAge, QString(), QString(), bVip);
    // Both directions are checked because a sort needs a strict order: two guests may not each
    // come before the other, and equal guests must give false both ways.
    QCOMPARE(groupMemberLessThan(a.get(), b.get()), aFirst);
    QCOMPARE(groupMemberLessThan(b.get(), a.get()), bFirst);
}

MN_TEST_MAIN(tst_Guest)
#include "tst_guest.moc"
