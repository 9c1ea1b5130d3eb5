/*
 * Tests how the values of a property, such as Fish under Meal, get their colours, and how a colour
 * number becomes one or two colours. The first tests pin the combinator's numbers directly; the
 * later ones drive MNVisualizationColours and compare its pairs with the combinator's through
 * combined(). A counter per property, nextColour, links the two: a value without colours takes the
 * next number and moves it on. Because colours() adds a missing value when asked, several tests
 * read values() first, before such a call could hide a missing entry.
 */
#include "mncolourcombinator.h"
#include "mnvisualizationcolours.h"
#include "mntestmain.h"

#include <QtTest>

namespace {

const QString Meal = QStringLiteral("Meal");

// A call can stand inside QCOMPARE, where the comma of a bare MNColourPair { a, b } would split
// the macro's arguments.
MNColourPair pair(const QColor &colour1, const QColor &colour2)
{
    return MNColourPair { colour1, colour2 };
}

// The combinator's pair for number n when the property shows one or two colours.
MNColourPair combined(int n, int numColours = 1)
{
    const MNColourCombinator combinator;
    // The first colour does not depend on numColours. Number 12 gives colours 0 and 0 with one
    // colour, but 0 and 1 with two.
    return pair(combinator.colour(n),
                numColours == 1 ? combinator.colour(n) : combinator.secondColour(n));
}

} // namespace

// Found by QCOMPARE through argument-dependent lookup, for readable failures.
char *toString(const MNColourPair &pair)
{
    // HexArgb writes the alpha too, so pairs that differ only in opacity do not print alike.
    const QString text =
            QStringLiteral("(%1, %2)")
                    .arg(pair.colour1.name(QColor::HexArgb), pair.colour2.name(QColor::HexArgb));
    // Qt Test frees the returned text with delete[], so it must be a heap copy; the QByteArray
    // made here dies with the statement.
    return qstrdup(text.toLatin1().constData());
}

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for its
// namesake. The tests build their own tables and share no members, so their order does not matter.
class TestVisColours : public QObject
{
    Q_OBJECT

private slots:
    void palette_data();
    void palette();
    void secondColour_data();
    void secondColour();

    void questionsCreateNothing();
    void coloursAssignsInOrder();
    void secondColourFollowsNumColours();
    void setColoursAndEntry();
    void setEntryPairsValuesWithPairs();
    void resetEntry();
    void retainValues();
    void updateEntry();
    void copyEntry();
    void propertyNames();
    void copiesAreIndependent();
};

void TestVisColours::palette_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QColor>("colour");

    // The palette has twelve colours and number n takes entry n % 12. The order is part of what is
    // tested: moving an entry would recolour values that get their numbers afresh.
    QTest::newRow("0") << 0 << QColor(251, 128, 114);
    QTest::newRow("1") << 1 << QColor(190, 186, 218);
    QTest::newRow("2") << 2 << QColor(255, 255, 179);
    QTest::newRow("3") << 3 << QColor(188, 128, 189);
    QTest::newRow("4") << 4 << QColor(141, 211, 199);
    QTest::newRow("5") << 5 << QColor(253, 180, 98);
    QTest::newRow("6") << 6 << QColor(128, 177, 211);
    QTest::newRow("7") << 7 << QColor(179, 222, 105);
    QTest::newRow("8") << 8 << QColor(255, 237, 111);
    QTest::newRow("9") << 9 << QColor(252, 205, 229);
    QTest::newRow("10") << 10 << QColor(217, 217, 217);
    QTest::newRow("11") << 11 << QColor(204, 235, 197);
    QTest::newRow("12 wraps") << 12 << QColor(251, 128, 114);
    QTest::newRow("23 wraps") << 23 << QColor(204, 235, 197);
    // 1000003 is 12 * 83333 + 7, hence the colour of number 7.
    QTest::newRow("large") << 1000003 << QColor(179, 222, 105);
}

void TestVisColours::palette()
{
    QFETCH(int, number);
    QFETCH(QColor, colour);

    const MNColourCombinator combinator;
    QCOMPARE(combinator.colour(number), colour);
    QCOMPARE(combinator.colour(number).alpha(), 255);
}

void TestVisColours::secondColour_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("partner");

    // The rows follow partner = (n % 12 + n / 12) % 12: each further run of twelve shifts the
    // partner by one. In the first run the shift is 0, so both colours are equal.
    QTest::newRow("first run pairs with itself") << 5 << 5;
    QTest::newRow("first run end") << 11 << 11;
    QTest::newRow("12") << 12 << 1;
    QTest::newRow("13") << 13 << 2;
    // 23 is position 11 in run 1, and 11 + 1 wraps to 0.
    QTest::newRow("23") << 23 << 0;
    QTest::newRow("24") << 24 << 2;
    // After twelve runs the shift is 12, which wraps to 0, so 144 pairs with itself again just as
    // 0 does.
    QTest::newRow("144 after twelve runs") << 144 << 0;
    QTest::newRow("150") << 150 << 6;
}

void TestVisColours::secondColour()
{
    QFETCH(int, number);
    QFETCH(int, partner);

    const MNColourCombinator combinator;
    // The partner is named by its number, so this test leans on palette() for the actual RGB
    // values.
    QCOMPARE(combinator.secondColour(number), combinator.colour(partner));
}

void TestVisColours::questionsCreateNothing()
{
    // Being const, the table can offer only its const questions here. For an unknown property they
    // answer with defaults: one colour shown, one at most, next number 0.
    const MNVisualizationColours table;
    QVERIFY(!table.contains(Meal));
    QCOMPARE(table.numColours(Meal), 1);
    QCOMPARE(table.maxColours(Meal), 1);
    QCOMPARE(table.nextColour(Meal), 0);
    QVERIFY(table.values(Meal).isEmpty());
    // Asked again after the getters, to show that none of them added an entry.
    QVERIFY(!table.contains(Meal));
    QVERIFY(table.propertyNames(false, false).isEmpty());
}

void TestVisColours::coloursAssignsInOrder()
{
    MNVisualizationColours table;
    // The table is empty, so this call creates the entry for Meal, gives Fish number 0 and moves
    // the counter to 1.
    const MNColourPair fish = table.colours(Meal, QStringLiteral("Fish"));
    QVERIFY(table.contains(Meal));
    QCOMPARE(fish, pair(QColor(251, 128, 114), QColor(251, 128, 114)));
    QCOMPARE(table.nextColour(Meal), 1);

    // Asking again gives the same colours and uses no new number.
    QCOMPARE(table.colours(Meal, QStringLiteral("Fish")), fish);
    QCOMPARE(table.nextColour(Meal), 1);

    QCOMPARE(table.colours(Meal, QStringLiteral("Beef")), combined(1));
    // The values come back sorted, not in the order in which they were coloured.
    QCOMPARE(table.values(Meal), QStringList({ "Beef", "Fish" }));

    // An explicit assignment replaces the value's colours with the next ones.
    QCOMPARE(table.assignColours(Meal, QStringLiteral("Fish")), combined(2));
    QCOMPARE(table.colours(Meal, QStringLiteral("Fish")), combined(2));
    // Fish took 0 and then 2, Beef took 1. The number Fish gave up is not handed out again.
    QCOMPARE(table.nextColour(Meal), 3);
}

void TestVisColours::secondColourFollowsNumColours()
{
    MNVisualizationColours table;
    const QString group = QStringLiteral("Group");
    // Uses up numbers 0 to 11, for which both colours are equal anyway; a differing second colour
    // first shows at number 12. The zero padding yields G00 to G11, so G03 below is one of them.
    for (int i = 0; i < 12; ++i)
        table.assignColours(group, QStringLiteral("G%1").arg(i, 2, 10, QLatin1Char('0')));
    table.setNumColours(group, 2);
    QCOMPARE(table.numColours(group), 2);

    const MNColourCombinator combinator;
    // G12 is new and takes number 12: colour 12 % 12 = 0, partner (0 + 1) % 12 = 1.
    QCOMPARE(table.colours(group, QStringLiteral("G12")),
             pair(combinator.colour(0), combinator.colour(1)));
    // Values coloured while one colour showed keep colour2 = colour1.
    QCOMPARE(table.colours(group, QStringLiteral("G03")), combined(3));
    QCOMPARE(table.nextColour(group), 13);
}

void TestVisColours::setColoursAndEntry()
{
    MNVisualizationColours table;
    const MNColourPair chosen = pair(Qt::red, Qt::blue);
    table.setColours(Meal, QStringLiteral("Vegan"), chosen);
    QCOMPARE(table.colours(Meal, QStringLiteral("Vegan")), chosen);
    // Colours set by hand use no number, so the next automatic value still starts at 0.
    QCOMPARE(table.nextColour(Meal), 0);

    // Unlike the const questions, entry() creates a missing property, with the same defaults. It
    // returns a reference into the table, so the write to maxColours below is seen by the table's
    // own getters.
    MNVisualizationEntry &entry = table.entry(QStringLiteral("Side"));
    QCOMPARE(entry.numColours, 1);
    QCOMPARE(entry.maxColours, 1);
    QCOMPARE(entry.nextColour, 0);
    QVERIFY(entry.colours.isEmpty());
    entry.maxColours = 2;
    QCOMPARE(table.maxColours(QStringLiteral("Side")), 2);
    QCOMPARE(table.entry(QStringLiteral("Side")).maxColours, 2);
}

void TestVisColours::setEntryPairsValuesWithPairs()
{
    MNVisualizationColours table;
    table.colours(Meal, QStringLiteral("Old"));
    // Values and pairs are matched by position, and a value without a pair is dropped: three
    // values with two pairs leave out Veg. The whole entry is replaced, so Old goes as well.
    table.setEntry(Meal, 2, 2, 7,
                   { QStringLiteral("Fish"), QStringLiteral("Beef"), QStringLiteral("Veg") },
                   { pair(Qt::red, Qt::green), pair(Qt::blue, Qt::cyan) });
    // Must come before the colours() calls, which would add a missing value themselves.
    QCOMPARE(table.values(Meal), QStringList({ "Beef", "Fish" }));
    QCOMPARE(table.colours(Meal, QStringLiteral("Fish")), pair(Qt::red, Qt::green));
    QCOMPARE(table.colours(Meal, QStringLiteral("Beef")), pair(Qt::blue, Qt::cyan));
    QCOMPARE(table.numColours(Meal), 2);
    QCOMPARE(table.maxColours(Meal), 2);
    // The given counter is stored as it is, not derived from the two pairs, and looking up known
    // values has not moved it.
    QCOMPARE(table.nextColour(Meal), 7);

    // A repeated value keeps its last pair.
    table.setEntry(Meal, 1, 1, 0, { QStringLiteral("Fish"), QStringLiteral("Fish") },
                   { pair(Qt::red, Qt::red), pair(Qt::yellow, Qt::yellow) });
    QCOMPARE(table.values(Meal), QStringList({ "Fish" }));
    QCOMPARE(table.colours(Meal, QStringLiteral("Fish")), pair(Qt::yellow, Qt::yellow));
}

void TestVisColours::resetEntry()
{
    MNVisualizationColours table;
    table.setEntry(Meal, 1, 1, 30, { QStringLiteral("Gone") }, { pair(Qt::red, Qt::red) });
    // Starts over: Gone disappears and the counter falls from 30 to 0 before the new values are
    // numbered, ending at 2.
    table.resetEntry(Meal, 2, 3, { QStringLiteral("B"), QStringLiteral("A") });
    QCOMPARE(table.values(Meal), QStringList({ "A", "B" }));
    QCOMPARE(table.numColours(Meal), 2);
    QCOMPARE(table.maxColours(Meal), 3);
    QCOMPARE(table.nextColour(Meal), 2);
    // Numbers follow the order of the given list, so B gets 0 and A gets 1 although values() sorts
    // A first.
    QCOMPARE(table.colours(Meal, QStringLiteral("B")), combined(0, 2));
    QCOMPARE(table.colours(Meal, QStringLiteral("A")), combined(1, 2));
}

void TestVisColours::retainValues()
{
    MNVisualizationColours table;
    table.resetEntry(Meal, 1, 2, { QStringLiteral("A"), QStringLiteral("B") });
    const MNColourPair b = table.colours(Meal, QStringLiteral("B"));

    // A is dropped, B keeps number 1, and the new values take 2 and 3 in list order. Matching is
    // case-sensitive: "a" is a new value and does not inherit from "A".
    table.retainValues(Meal, { QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("a") });
    QCOMPARE(table.values(Meal), QStringList({ "B", "C", "a" }));
    QCOMPARE(table.colours(Meal, QStringLiteral("B")), b);
    QCOMPARE(table.colours(Meal, QStringLiteral("C")), combined(2));
    QCOMPARE(table.colours(Meal, QStringLiteral("a")), combined(3));
    QCOMPARE(table.nextColour(Meal), 4);
    QCOMPARE(table.maxColours(Meal), 2);

    // An empty list removes the values but neither the entry nor its counter, so later values go
    // on from number 4.
    table.retainValues(Meal, {});
    QVERIFY(table.values(Meal).isEmpty());
    QVERIFY(table.contains(Meal));
    QCOMPARE(table.nextColour(Meal), 4);
}

void TestVisColours::updateEntry()
{
    MNVisualizationColours table;
    // A new property starts with the given numbers.
    table.updateEntry(Meal, 2, 2, { QStringLiteral("Fish"), QStringLiteral("Beef") });
    QCOMPARE(table.numColours(Meal), 2);
    QCOMPARE(table.maxColours(Meal), 2);
    QCOMPARE(table.colours(Meal, QStringLiteral("Fish")), combined(0, 2));

    // An existing one keeps its numbers and colours.
    table.updateEntry(Meal, 1, 1, { QStringLiteral("Fish"), QStringLiteral("Lamb") });
    // The 1, 1 passed in the second call is ignored because the entry already exists.
    QCOMPARE(table.numColours(Meal), 2);
    QCOMPARE(table.maxColours(Meal), 2);
    QCOMPARE(table.values(Meal), QStringList({ "Fish", "Lamb" }));
    QCOMPARE(table.colours(Meal, QStringLiteral("Fish")), combined(0, 2));
    // Beef, number 1, is gone, but Lamb still gets 2, since the counter never steps back here.
    QCOMPARE(table.colours(Meal, QStringLiteral("Lamb")), combined(2, 2));
}

void TestVisColours::copyEntry()
{
    MNVisualizationColours table;
    table.setEntry(QStringLiteral("Side"), 2, 2, 5, { QStringLiteral("Left") },
                   { pair(Qt::red, Qt::blue) });
    // The copy takes the numbers and the counter along with the pairs, so new values under the new
    // name would go on from 5.
    table.copyEntry(QStringLiteral("Side"), QStringLiteral("Table side"));
    QCOMPARE(table.numColours(QStringLiteral("Table side")), 2);
    QCOMPARE(table.maxColours(QStringLiteral("Table side")), 2);
    QCOMPARE(table.nextColour(QStringLiteral("Table side")), 5);
    QCOMPARE(table.colours(QStringLiteral("Table side"), QStringLiteral("Left")),
             pair(Qt::red, Qt::blue));
    // The old entry stays.
    QVERIFY(table.contains(QStringLiteral("Side")));

    // The copy is its own.
    table.setColours(QStringLiteral("Table side"), QStringLiteral("Left"),
                     pair(Qt::black, Qt::black));
    QCOMPARE(table.colours(QStringLiteral("Side"), QStringLiteral("Left")),
             pair(Qt::red, Qt::blue));

    // Onto an existing entry, or from a missing one, nothing changes.
    table.copyEntry(QStringLiteral("Side"), QStringLiteral("Table side"));
    QCOMPARE(table.colours(QStringLiteral("Table side"), QStringLiteral("Left")),
             pair(Qt::black, Qt::black));
    // Neither name may appear: a missing source must not be created by looking it up.
    table.copyEntry(QStringLiteral("Missing"), QStringLiteral("Other"));
    QVERIFY(!table.contains(QStringLiteral("Other")));
    QVERIFY(!table.contains(QStringLiteral("Missing")));
}

void TestVisColours::propertyNames()
{
    MNVisualizationColours table;
    table.colours(QStringLiteral("meal"), QStringLiteral("Fish"));
    table.colours(QStringLiteral("Group"), QStringLiteral("Smiths"));
    // Creates a property that has no values, the case that separates the two listings below.
    table.entry(QStringLiteral("Empty"));
    table.colours(QStringLiteral("Zone"), QStringLiteral("North"));

    // Sorting is by character code, so the lower-case "meal" comes after "Zone".
    QCOMPARE(table.propertyNames(false, false), QStringList({ "Empty", "Group", "Zone", "meal" }));
    QCOMPARE(table.propertyNames(true, true), QStringList({ "Group", "Zone", "meal" }));

    table.clear();
    QVERIFY(table.propertyNames(false, true).isEmpty());
    QVERIFY(!table.contains(QStringLiteral("Group")));
}

void TestVisColours::copiesAreIndependent()
{
    MNVisualizationColours original;
    original.resetEntry(Meal, 1, 2, { QStringLiteral("Fish") });

    // The counter is copied too. It stands at 1 after Fish, so Beef gets number 1 in the copy,
    // while the original keeps its single value.
    MNVisualizationColours copy = original;
    copy.setNumColours(Meal, 2);
    copy.colours(Meal, QStringLiteral("Beef"));
    copy.setColours(Meal, QStringLiteral("Fish"), pair(Qt::red, Qt::red));

    QCOMPARE(original.numColours(Meal), 1);
    QCOMPARE(original.values(Meal), QStringList({ "Fish" }));
    QCOMPARE(original.colours(Meal, QStringLiteral("Fish")), combined(0));
    QCOMPARE(copy.colours(Meal, QStringLiteral("Beef")), combined(1, 2));

    MNVisualizationColours assigned;
    assigned.colours(QStringLiteral("Group"), QStringLiteral("Smiths"));
    // Assignment replaces the whole content: Group, held before, must not survive beside Meal.
    assigned = copy;
    QCOMPARE(assigned.propertyNames(false, false), QStringList({ Meal }));
    QCOMPARE(assigned.colours(Meal, QStringLiteral("Fish")), pair(Qt::red, Qt::red));
}

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included after the
// definition.
MN_TEST_GUILESS_MAIN(TestVisColours)
#include "tst_viscolours.moc"
