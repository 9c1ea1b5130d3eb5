/*
 * Checks the sort keys of guests and tables and the two guest orders that depend on them.
 * naturalSortKey() turns a name into text that can be compared, and an MNSortKeyCache keeps recent
 * results up to a size that can change at run time. MNSortedGuestList orders guests by key, while
 * MNSeatOrderGuestList orders them by the table and seat it gets from an MNSeating. Both are
 * tested with small written-out orders and with seeded random feeds, whose result must equal that
 * of a slow walk in the helpers below. The key cache behind naturalSortKey() is shared by the
 * whole process.
 */
#include "mngroup.h"
#include "mnguest.h"
#include "mnseating.h"
#include "mnsortedguestlist.h"
#include "mnsortkeys.h"
#include "mntable.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QtTest>

#include <memory>
#include <random>
#include <vector>

namespace {

// The caller owns the guest. The lists under test hold plain pointers, so each test keeps its
// guests in local variables or in a vector declared before the list.
std::unique_ptr<MNGuest> makeSortGuest(const QString &first, const QString &last, bool vip = false,
                                       bool anonymous = false)
{
    return std::make_unique<MNGuest>(QString(), anonymous, first + QLatin1Char(' ') + last,
                                     QString(), first, last, QString(), QString(), 0, 0, false,
                                     QString(), nullptr, vip, 0, QString(), MNGuestContact(),
                                     MNCustomValues());
}

// The table is circular, so the seat count is simply the number passed in. The last argument is
// what seatsNumberedClockwise() reports, and it decides in which direction the seat order runs
// through the table.
std::unique_ptr<MNTable> makeSortTable(const QString &name, int seats, bool clockwise)
{
    return std::make_unique<MNTable>(QString(), MNTable::Circular, name, seats, 0, 0, 0,
                                     QList<MNSection>(), QPointF(), 0.0, QString(), false, true,
                                     0.0, 0.0, 0, false, QStringList(), 1, clockwise, false, false,
                                     MNGradient(), 0, 0);
}

// Who sits where, without a plan document.
class FakeSeating : public MNSeating
{
public:
    // On false both outputs stay untouched, so callers need start values of their own. Either
    // output pointer may be null when the caller has no use for it.
    bool findGuest(const MNGuest *guest, MNTable **table, int *seat) const override
    {
        const auto it = places.constFind(guest);
        if (it == places.constEnd())
            return false;
        if (table)
            *table = it->first;
        if (seat)
            *seat = it->second;
        return true;
    }
    QList<MNTable *> tableList() const override { return tables; }

    // Not owned. The position in this list is the table's place in the plan order.
    QList<MNTable *> tables;
    QHash<const MNGuest *, QPair<MNTable *, int>> places;
};

// The plain walk from the front that the lists must agree with.
QList<MNGuest *> insertedByWalk(MNSortedGuestList &list, const QList<MNGuest *> &feed)
{
    QList<MNGuest *> result;
    for (MNGuest *guest : feed) {
        int i = 0;
        // Stops at the first entry that isn't smaller, so a guest goes in front of those with an
        // equal key. With one Ann in the list, a second Ann compares as 0 at index 0 and pushes
        // the first to index 1. With >= here, equal guests would stay in order of arrival.
        while (i < result.size() && list.compare(guest, result.at(i)) > 0)
            ++i;
        result.insert(i, guest);
    }
    return result;
}

QList<MNGuest *> seatOrderByWalk(const FakeSeating &seating, const QList<MNGuest *> &feed)
{
    // True if g goes in front of other. This isn't a strict order: for two unseated guests it
    // holds both ways round, so it can't serve as a comparison for std::sort. The walk gets by
    // with it because it just tests one new guest against those already placed.
    const auto before = [&seating](const MNGuest *g, const MNGuest *other) {
        MNTable *table = nullptr;
        MNTable *otherTable = nullptr;
        int seat = -1;
        int otherSeat = -1;
        const bool seated = seating.findGuest(g, &table, &seat);
        const bool otherSeated = seating.findGuest(other, &otherTable, &otherSeat);
        // An unseated guest passes the seated ones and stops at the first unseated one, so the
        // unseated collect at the end, latest first.
        if (!seated)
            return !otherSeated;
        if (!otherSeated)
            return true;
        // Take seats 5 and 2 at one table. Numbered clockwise, 2 goes first; otherwise 5 > 2 holds
        // and 5 goes first.
        if (table == otherTable)
            return table->seatsNumberedClockwise() ? seat <= otherSeat : seat > otherSeat;
        return seating.tableIndex(table) <= seating.tableIndex(otherTable);
    };
    QList<MNGuest *> result;
    for (MNGuest *guest : feed) {
        int i = 0;
        while (i < result.size() && !before(guest, result.at(i)))
            ++i;
        result.insert(i, guest);
    }
    return result;
}

} // namespace

class tst_sortkeys : public QObject
{
    Q_OBJECT

private slots:
    void naturalKey_data();
    void naturalKey();
    void numbersCompareByValue();
    void cacheDropsLeastRecentlyUsed();
    void processCacheFollowsSize();
    void vipFirst_data();
    void vipFirst();
    void equalKeysLaterFirst();
    void sortedListMatchesWalk();
    void sortKeys();
    void copyRecomputesKeys();
    void seatOrder();
    void seatOrderMatchesWalk();
};

void tst_sortkeys::naturalKey_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");

    // White space at the ends goes, runs of it inside become one blank, letters become lower case,
    // and a run of digits is filled up with zeros to four places.
    QTest::newRow("blanks") << "  Table  7 "
                            << "table 0007";
    QTest::newRow("digits then letter") << "Row 12b"
                                        << "row 0012b";
    QTest::newRow("leading zeros") << "007"
                                   << "0007";
    QTest::newRow("a1") << "a1"
                        << "a0001";
    QTest::newRow("a01") << "a01"
                         << "a0001";
    QTest::newRow("a001") << "a001"
                          << "a0001";
    QTest::newRow("a0001") << "a0001"
                           << "a0001";
    // Filling adds zeros but takes none away. Five digits stay five, so a00001 and a0001 have
    // different keys although the numbers are equal.
    QTest::newRow("five digits") << "a00001"
                                 << "a00001";
    QTest::newRow("long number") << "12345"
                                 << "12345";
    QTest::newRow("number at end") << "Table 3"
                                   << "table 0003";
    QTest::newRow("several runs") << "x9y10z100"
                                  << "x0009y0010z0100";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("all blank") << " \t\n "
                               << "";
    QTest::newRow("case and white space") << "MIXED\t\r\n  Case"
                                          << "mixed case";
    // Digits of other scripts are recognised as well, but the zeros put in front of them are ASCII
    // ones.
    QTest::newRow("other script digits")
            << QString::fromUtf8("n\u0661\u0662") << QString::fromUtf8("n00\u0661\u0662");
    QTest::newRow("non-ascii upper case")
            << QString::fromUtf8("\u00C9TAGE 2") << QString::fromUtf8("\u00E9tage 0002");
}

void tst_sortkeys::naturalKey()
{
    QFETCH(QString, text);
    QFETCH(QString, key);
    QCOMPARE(naturalSortKey(text), key);
    // A second call is answered from the cache with the same key.
    QCOMPARE(naturalSortKey(text), key);
}

void tst_sortkeys::numbersCompareByValue()
{
    // As plain text, "Table 10" would come before "Table 2". The keys end in 0002, 0009, 0010,
    // 0100 and 1000, so with equal lengths the text order is the number order. This holds up to
    // four digits; a key ending in 10000 would again sort by its leading 1, before 9999.
    const QStringList ordered = { "Table 2", "table 9", "Table  10", "Table 100", "Table 1000" };
    for (int i = 1; i < ordered.size(); ++i) {
        QVERIFY2(QString::localeAwareCompare(naturalSortKey(ordered.at(i - 1)),
                                             naturalSortKey(ordered.at(i)))
                         < 0,
                 qPrintable(ordered.at(i)));
    }
}

void tst_sortkeys::cacheDropsLeastRecentlyUsed()
{
    MNSortKeyCache cache(3);
    cache.insert(QStringLiteral("a"), QStringLiteral("A"));
    cache.insert(QStringLiteral("b"), QStringLiteral("B"));
    cache.insert(QStringLiteral("c"), QStringLiteral("C"));
    QVERIFY(cache.find(QStringLiteral("a"))); // now the most recent
    // The cache is full and its order is a, c, b from most to least recent, so d pushes out b,
    // although a was inserted earlier.
    cache.insert(QStringLiteral("d"), QStringLiteral("D"));

    QVERIFY(!cache.contains(QStringLiteral("b")));
    // contains() doesn't count as a use, unlike find(). If it did, a would be more recent than d
    // from here on and would survive the shrinking to two entries below.
    QVERIFY(cache.contains(QStringLiteral("a")));
    QCOMPARE(*cache.find(QStringLiteral("c")), QStringLiteral("C"));
    QCOMPARE(cache.size(), 3);

    // Order of use is now c, d, a (most recent first); a key is never replaced.
    cache.insert(QStringLiteral("c"), QStringLiteral("other"));
    QCOMPARE(*cache.find(QStringLiteral("c")), QStringLiteral("C"));
    cache.setCapacity(2);
    QVERIFY(!cache.contains(QStringLiteral("a")));
    QVERIFY(cache.contains(QStringLiteral("c")));
    QVERIFY(cache.contains(QStringLiteral("d")));

    // Capacity 0 empties the cache and switches it off: the insert that follows is dropped, and
    // find() gives null.
    cache.setCapacity(0);
    cache.insert(QStringLiteral("e"), QStringLiteral("E"));
    QCOMPARE(cache.size(), 0);
    QVERIFY(!cache.find(QStringLiteral("e")));
}

void tst_sortkeys::processCacheFollowsSize()
{
    const auto text = [](int i) { return QStringLiteral("guest %1").arg(i); };
    const MNSortKeyCache &cache = naturalSortKeyCache();

    setSortKeyCacheSize(600);
    // Earlier tests may have left keys in the shared cache. These 600 different texts fill it
    // completely and push the old keys out, which makes the size exact and text(0) the least
    // recently used.
    for (int i = 0; i < 600; ++i)
        naturalSortKey(text(i));
    QCOMPARE(cache.size(), 600);
    naturalSortKey(text(0)); // used again: now the most recent
    // One entry more than fits. Without the extra use of text(0) just before, text(0) would go;
    // now it is text(1).
    naturalSortKey(text(600));
    QCOMPARE(cache.size(), 600);
    QVERIFY(cache.contains(text(0)));
    QVERIFY(!cache.contains(text(1)));
    QVERIFY(cache.contains(text(600)));

    // Shrinking drops the least recently used at once.
    setSortKeyCacheSize(500);
    // What stays is text(600), text(0) and the 498 most recent of the others, text(102) to
    // text(599), together 500.
    QCOMPARE(cache.size(), 500);
    QVERIFY(!cache.contains(text(101)));
    QVERIFY(cache.contains(text(102)));
    QVERIFY(cache.contains(text(0)));
    // text(5) was dropped by the shrinking, so its key is worked out again and must not depend on
    // the cache.
    QCOMPARE(naturalSortKey(text(5)), QStringLiteral("guest 0005"));
}

void tst_sortkeys::vipFirst_data()
{
    QTest::addColumn<bool>("vipFirst");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("VIPs first") << true << QStringList { "Zoe", "Adam", "Bea" };
    QTest::newRow("by name") << false << QStringList { "Adam", "Bea", "Zoe" };
}

void tst_sortkeys::vipFirst()
{
    QFETCH(bool, vipFirst);
    QFETCH(QStringList, expected);

    MNTestSettings settings;
    const auto zoe = makeSortGuest(QStringLiteral("Zoe"), QStringLiteral("Young"), true);
    const auto adam = makeSortGuest(QStringLiteral("Adam"), QStringLiteral("Young"));
    const auto bea = makeSortGuest(QStringLiteral("Bea"), QStringLiteral("Young"));
    MNSortedGuestList list(MNGuest::FirstLast, vipFirst);
    // The order of arrival, Bea, Zoe, Adam, matches neither expected order, so a list that merely
    // appended would fail both rows. The last name is the same for the three, which leaves the VIP
    // flag and the first name to decide.
    list.insertSorted(bea.get());
    list.insertSorted(zoe.get());
    list.insertSorted(adam.get());

    QStringList firstNames;
    for (const MNGuest *guest : list.guests)
        firstNames.append(guest->firstName());
    QCOMPARE(firstNames, expected);
}

void tst_sortkeys::equalKeysLaterFirst()
{
    MNTestSettings settings;
    const auto first = makeSortGuest(QStringLiteral("Ann"), QStringLiteral("Smith"));
    // Differs from the first guest in case and by a leading blank. The key evens out both, so
    // compare() gives 0 and the order of arrival decides.
    const auto second = makeSortGuest(QStringLiteral("ANN"), QStringLiteral(" smith"));
    const auto other = makeSortGuest(QStringLiteral("Bob"), QStringLiteral("Smith"));
    MNSortedGuestList list(MNGuest::FirstLast, false);
    list.insertSorted(other.get());
    list.insertSorted(first.get());
    list.insertSorted(second.get());
    QCOMPARE(list.compare(first.get(), second.get()), 0);
    QCOMPARE(list.guests, (QList<MNGuest *> { second.get(), first.get(), other.get() }));
}

void tst_sortkeys::sortedListMatchesWalk()
{
    MNTestSettings settings;
    std::mt19937 random(7);
    std::vector<std::unique_ptr<MNGuest>> owned;
    QList<MNGuest *> feed;
    // Few distinct names, so equal keys are common; some VIPs.
    for (int i = 0; i < 300; ++i) {
        // n runs from 0 to 39 and is split into a first name and a family: 27 gives "Guest 1" and
        // "Family 2". So 300 guests share at most 40 names. The standard fixes the numbers
        // std::mt19937 yields for a seed, so a failure can be repeated.
        const int n = int(random() % 40);
        owned.push_back(makeSortGuest(QStringLiteral("Guest %1").arg(n % 13),
                                      QStringLiteral("Family %1").arg(n / 13), random() % 5 == 0));
        feed.append(owned.back().get());
    }

    for (const bool vipFirst : { false, true }) {
        MNSortedGuestList list(MNGuest::LastFirst, vipFirst);
        for (MNGuest *guest : feed)
            list.insertSorted(guest);
        // Nothing is inserted into this second list. It just lends its compare() to the walk, so
        // compare() has to work for guests the list doesn't hold.
        MNSortedGuestList reference(MNGuest::LastFirst, vipFirst);
        QCOMPARE(list.guests, insertedByWalk(reference, feed));
    }
}

void tst_sortkeys::sortKeys()
{
    MNTestSettings settings;
    MNUserSettings *store = settings.store();
    // Declared before the guest that points to it, so it is destroyed after that guest.
    MNGroup family(QString(), MNGroupContact(), QStringLiteral("van Berg Family"), QString());
    const auto anon = makeSortGuest(QString(), QString(), false, true);
    anon->setGroup(&family);
    const auto lonely = makeSortGuest(QString(), QString(), false, true);
    const auto named = makeSortGuest(QStringLiteral("Ann"), QStringLiteral("van Dyke"));

    MNSortedGuestList list(MNGuest::LastFirst, false);
    // An anonymous guest sorts by the name of its group, with ~ in place of blanks and one more at
    // the end. Without a group, just the ~ is left.
    QCOMPARE(list.sortKey(anon.get()), QStringLiteral("van~berg~family~"));
    QCOMPARE(list.sortKey(lonely.get()), QStringLiteral("~"));
    QCOMPARE(list.sortKey(named.get()), QStringLiteral("van dyke, ann"));

    // sortKey() follows the changed setting at once: the leading "van" goes from the group name as
    // well as from the last name.
    store->setParticlesIgnoredInSorting(true);
    QCOMPARE(list.sortKey(anon.get()), QStringLiteral("berg~family~"));
    QCOMPARE(list.sortKey(named.get()), QStringLiteral("dyke, ann"));
}

void tst_sortkeys::copyRecomputesKeys()
{
    MNTestSettings settings;
    const auto ann = makeSortGuest(QStringLiteral("Ann"), QStringLiteral("Jones"));
    const auto bob = makeSortGuest(QStringLiteral("Bob"), QStringLiteral("Adams"));
    MNSortedGuestList list(MNGuest::FirstLast, false);
    list.insertSorted(bob.get());
    list.insertSorted(ann.get());

    // The copy takes the order and the guests, and keys from today's names.
    ann->setFirstName(QStringLiteral("Zed"));
    MNSortedGuestList copy(list);
    // Copying doesn't sort again. Ann is called Zed by now, so she still stands before Bob in the
    // copy although the copy's own keys put her after him.
    QCOMPARE(copy.guests, list.guests);
    QCOMPARE(copy.nameFormat, int(MNGuest::FirstLast));
    QVERIFY(copy.compare(ann.get(), bob.get()) > 0);
    QVERIFY(list.compare(ann.get(), bob.get()) < 0); // the original keeps its keys
}

void tst_sortkeys::seatOrder()
{
    const auto clockwise = makeSortTable(QStringLiteral("A"), 6, true);
    const auto anticlockwise = makeSortTable(QStringLiteral("B"), 6, false);
    FakeSeating seating;
    // Table B comes first in the plan, which shows that the order of tables doesn't go by name.
    seating.tables = { anticlockwise.get(), clockwise.get() };

    std::vector<std::unique_ptr<MNGuest>> owned;
    // When the vector grows it moves its unique_ptrs, not the guests, so the plain pointers handed
    // out stay valid.
    const auto guest = [&owned](const char *name) {
        owned.push_back(makeSortGuest(QString::fromLatin1(name), QString()));
        return owned.back().get();
    };
    MNGuest *ann = guest("Ann");
    MNGuest *bob = guest("Bob");
    MNGuest *cat = guest("Cat");
    MNGuest *dan = guest("Dan");
    MNGuest *eve = guest("Eve");
    MNGuest *fay = guest("Fay");
    MNGuest *gus = guest("Gus");
    seating.places.insert(ann, { clockwise.get(), 4 });
    seating.places.insert(cat, { clockwise.get(), 1 });
    seating.places.insert(bob, { anticlockwise.get(), 0 });
    seating.places.insert(eve, { anticlockwise.get(), 5 });
    seating.places.insert(fay, { anticlockwise.get(), 2 });

    MNSeatOrderGuestList list(&seating);
    for (MNGuest *g : { ann, bob, cat, dan, eve, fay, gus })
        list.insertBySeat(g);
    // Plan order of tables; the anticlockwise table from its highest seat
    // index; unseated guests last, in reverse order of arrival.
    QCOMPARE(list.guests, (QList<MNGuest *> { eve, fay, bob, cat, ann, gus, dan }));
}

void tst_sortkeys::seatOrderMatchesWalk()
{
    std::mt19937 random(11);
    std::vector<std::unique_ptr<MNTable>> tables;
    FakeSeating seating;
    for (int t = 0; t < 6; ++t) {
        tables.push_back(makeSortTable(QStringLiteral("T%1").arg(t), 10, random() % 2 == 0));
        seating.tables.append(tables.back().get());
    }
    std::vector<std::unique_ptr<MNGuest>> owned;
    QList<MNGuest *> feed;
    // Guests 0 to 59 fill six tables of ten seats, so guest 37 sits at table 3 on seat 7. The last
    // twenty have no seat.
    for (int i = 0; i < 80; ++i) {
        owned.push_back(makeSortGuest(QStringLiteral("G%1").arg(i), QString()));
        feed.append(owned.back().get());
        if (i < 60)
            seating.places.insert(feed.back(), { seating.tables.at(i / 10), int(i % 10) });
    }
    // Seats are looked up by guest pointer, so shuffling changes the order of arrival and not who
    // sits where. Unshuffled, the guests would arrive table by table and try far fewer insert
    // positions.
    std::shuffle(feed.begin(), feed.end(), random);

    MNSeatOrderGuestList list(&seating);
    for (MNGuest *guest : feed)
        list.insertBySeat(guest);
    QCOMPARE(list.guests, seatOrderByWalk(seating, feed));
}

// The Q_OBJECT class is defined in a .cpp file, so the moc output has to be included after it;
// otherwise its meta-object code would be missing at link time.
MN_TEST_GUILESS_MAIN(tst_sortkeys)
#include "tst_sortkeys.moc"
