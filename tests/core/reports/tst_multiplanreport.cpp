/*
 * Checks the reports that compare several seating plans. Most tests write small plans into a
 * temporary folder, run buildMultiPlanReport on their paths and read the tables of the page back
 * as rows of cell texts; the helpers in the unnamed namespace do this round trip. The tests of
 * keys, counts and guest names work on guests in memory instead. Tables are found by position:
 * heading first, then the list of plans, then what the kind of report adds, while a report that
 * cannot be completed leaves the heading table alone, with a message as its last row.
 */
#include "mndocument.h"
#include "mnguest.h"
#include "mnguestkey.h"
#include "mnhtmldocument.h"
#include "mnmultiplanreport.h"
#include "mnplanbuilder.h"
#include "mnplanwriter.h"
#include "mnreportframe.h"
#include "mntable.h"
#include "mntablesizes.h"
#include "mntestmain.h"
#include "mnviewsettings.h"

#include <QDir>
#include <QDomElement>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/types.h>

namespace {

// The tests that look at colours expect yellow, light grey or red, so neither of these near-black
// values can be mistaken for a result.
const MNReportColours kMultiPlanColours { QColor(1, 1, 1), QColor(2, 2, 2) };

// One guest of a seating: its names, id and seat at the table "Top" (-1
// unseated, -2 not in the plan at all). An empty id becomes one made of the
// names, so that seatings of one guest list share ids as saved copies do;
// "none" leaves it empty (the reader then gives the guest a fresh one).
struct MultiPlanGuest
{
    QString first;
    QString last;
    QString id;
    int seat;
};

// The fields a and b are positions in the guest list given to fillMultiPlan, counting guests left
// out with seat -2; level is one of the MNGuest wishes, such as NextTo.
struct MultiPlanProximity
{
    int a;
    int b;
    int level;
};

// A plan with one 8-seat table (and a second one when twoTables) holding the
// guests, with the proximities between guests given by their index.
void fillMultiPlan(MNDocument &doc, const QList<MultiPlanGuest> &guests,
                   const QList<MultiPlanProximity> &proximities = {}, bool twoTables = false)
{
    MNPlanBuilder plan(doc);
    MNTable *top = plan.table(QStringLiteral("Top"), 8).at(500, 500).add();
    if (twoTables)
        plan.table(QStringLiteral("Side"), 8).at(3000, 3000).add();
    // Keeps one entry per listed guest, a null one for a guest left out, so that the positions in
    // the proximities still fit: with the second of three guests missing, the third is still
    // number 2. A proximity must therefore name guests that are in the plan.
    QList<MNGuest *> added;
    for (const MultiPlanGuest &spec : guests) {
        if (spec.seat == -2) {
            added << nullptr;
            continue;
        }
        QString id = spec.id;
        // Ann Lee becomes "ann.lee" in whichever plan she is written, which makes her one row in a
        // report matching by id.
        if (id.isEmpty())
            id = spec.first.toLower() + QLatin1Char('.') + spec.last.toLower();
        else if (id == QLatin1String("none"))
            id.clear();
        MNGuest *guest = plan.guest(spec.first, spec.last).id(id).add();
        // Seat -1 skips this, so the guest is in the plan without a seat.
        if (spec.seat >= 0)
            doc.assignGuest(guest, top, spec.seat, false, false);
        added << guest;
    }
    for (const MultiPlanProximity &p : proximities)
        doc.setProximity(added[p.a], added[p.b], p.level, false, false);
    // Comes last, when seats and proximities are all set, so that the score is that of the
    // finished plan.
    doc.rescore();
}

// Saves the guests as a plan of one table and returns its path, or an empty string if writing
// failed. The document ends with the call, so a report given the path has only the file to go by.
QString writeMultiPlan(const QTemporaryDir &dir, const QString &name,
                       const QList<MultiPlanGuest> &guests,
                       const QList<MultiPlanProximity> &proximities = {})
{
    MNDocument doc;
    fillMultiPlan(doc, guests, proximities);
    const QString path = dir.filePath(name);
    MNViewSettings settings;
    if (writePlanFile(doc, path, settings, true, QStringLiteral("test")) != 0)
        return QString();
    return path;
}

// The tables of the page in document order, each as rows of cell texts;
// the large tables are written into the page first.
QList<QList<QStringList>> multiPlanTables(MNHTMLDocument &page)
{
    // elementsByTagName walks the DOM, so a table still held outside it would be missing from the
    // list and shift the positions of the others. The call changes the page: a test that compares
    // the held form must take its text before coming here.
    page.expandGrids();
    QList<QList<QStringList>> tables;
    const QDomNodeList all = page.body().elementsByTagName(QStringLiteral("table"));
    for (int t = 0; t < all.count(); ++t) {
        QList<QStringList> rows;
        const QDomNodeList trs = all.item(t).toElement().elementsByTagName(QStringLiteral("tr"));
        for (int r = 0; r < trs.count(); ++r) {
            QStringList cells;
            // Only td cells are gathered; a row made of th cells would come out empty.
            const QDomNodeList tds =
                    trs.item(r).toElement().elementsByTagName(QStringLiteral("td"));
            for (int c = 0; c < tds.count(); ++c)
                cells << tds.item(c).toElement().text();
            rows << cells;
        }
        tables << rows;
    }
    return tables;
}

// Gives the element itself, for tests that look at attributes or child elements. The positions
// count from 0 as in multiPlanTables, and one out of range gives a null element, not a crash.
QDomElement multiPlanCellAt(MNHTMLDocument &page, int table, int row, int column)
{
    page.expandGrids();
    const QDomElement t =
            page.body().elementsByTagName(QStringLiteral("table")).item(table).toElement();
    const QDomElement tr = t.elementsByTagName(QStringLiteral("tr")).item(row).toElement();
    return tr.elementsByTagName(QStringLiteral("td")).item(column).toElement();
}

// The plan lives only for this call, so the tests compare keys whose plan is gone. With false as
// the second argument of MNGuestKey an id counts before the names, as the rows of keyIdentity_data
// show.
MNGuestKey multiPlanKey(const QString &id, const QString &title, const QString &first,
                        const QString &last)
{
    MNDocument doc;
    MNGuest *guest = MNPlanBuilder(doc).guest(first, last).id(id).title(title).add();
    return MNGuestKey(guest, false);
}

// Sets just the paths and the kind of report. The other options keep their defaults until the test
// changes them, for example matchByName, nextTo or minimumCount.
MNMultiPlanRequest multiPlanRequest(const QStringList &paths, int code)
{
    MNMultiPlanRequest request;
    request.planPaths = paths;
    request.reportCode = code;
    return request;
}

} // namespace

// Lets test data columns carry these types, since Qt Test passes rows through the meta-type
// system. The macro has to stand in the global namespace, hence after the unnamed one closes;
// QList<MultiPlanGuest> needs no declaration of its own.
Q_DECLARE_METATYPE(MNGuestKey)
Q_DECLARE_METATYPE(MultiPlanGuest)

class TestMultiPlanReport : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in the order declared here. A slot ending in _data is not a
    // test itself but fills the table for the slot of the same name, so the two names must change
    // together.
    void keyIdentity_data();
    void keyIdentity();
    void keyRowsOnePerIdentityInNameOrder();
    void keysByCount();
    void guestNames_data();
    void guestNames();
    void duplicateGuestStopsReport_data();
    void duplicateGuestStopsReport();
    void unreadableFilesGiveTheLastMessage();
    void tableOfPlans();
    void openPlanIsUsedAsItStands();
    void guestSeatingCells();
    void pairsByTimesAndKind_data();
    void pairsByTimesAndKind();
    void matrixCells();
    void summaryPairTables();
    void summaryCountColumnsStayApart();
    void pageTextIsTheSameEveryRun();
    void matrixTooLargeIsRefused();
    void matrixLimitAtItsEdge_data();
    void matrixLimitAtItsEdge();
    void progressAndStop_data();
    void progressAndStop();
};

// The rows spell out what makes two keys equal. With an id on both sides the id decides, whatever
// the names; without ids, title, first and last name do, with case and outer blanks ignored.
void TestMultiPlanReport::keyIdentity_data()
{
    QTest::addColumn<MNGuestKey>("a");
    QTest::addColumn<MNGuestKey>("b");
    QTest::addColumn<bool>("equal");
    const QString none;
    QTest::newRow("case and blanks ignored")
            << multiPlanKey(none, QStringLiteral("Mr"), QStringLiteral("Ann"),
                            QStringLiteral(" SMITH"))
            << multiPlanKey(none, QStringLiteral("mr "), QStringLiteral("ann"),
                            QStringLiteral("smith"))
            << true;
    // Names ignore case but ids do not: "a1" and "A1" are two guests even under one name.
    QTest::newRow("ids differing in case")
            << multiPlanKey(QStringLiteral("a1"), none, QStringLiteral("Ann"),
                            QStringLiteral("Smith"))
            << multiPlanKey(QStringLiteral("A1"), none, QStringLiteral("Ann"),
                            QStringLiteral("Smith"))
            << false;
    QTest::newRow("same id, other names")
            << multiPlanKey(QStringLiteral("X"), none, QStringLiteral("Ann"),
                            QStringLiteral("Adams"))
            << multiPlanKey(QStringLiteral("X"), none, QStringLiteral("Bo"),
                            QStringLiteral("Zorn"))
            << true;
    // A guest with an id is never the id-less guest of the same name.
    QTest::newRow("id and no id, same names")
            << multiPlanKey(QStringLiteral("X"), none, QStringLiteral("Ann"),
                            QStringLiteral("Smith"))
            << multiPlanKey(none, none, QStringLiteral("Ann"), QStringLiteral("Smith")) << false;
    QTest::newRow("different titles")
            << multiPlanKey(none, QStringLiteral("Dr"), QStringLiteral("Ann"),
                            QStringLiteral("Smith"))
            << multiPlanKey(none, none, QStringLiteral("Ann"), QStringLiteral("Smith")) << false;
}

void TestMultiPlanReport::keyIdentity()
{
    QFETCH(MNGuestKey, a);
    QFETCH(MNGuestKey, b);
    QFETCH(bool, equal);
    QCOMPARE(a == b, equal);
    // Equality must hold in both directions and agree with identity(); otherwise the same two
    // guests could be one row in one place and two rows in another.
    QCOMPARE(b == a, equal);
    QCOMPARE(a.identity() == b.identity(), equal);
    if (!equal) {
        // Different identities always have an order.
        QVERIFY((a < b) != (b < a));
        // A pair puts the smaller key first whichever way round it is made, so that Ann with Bo
        // and Bo with Ann count as one pair.
        QCOMPARE(MNGuestKeyPair(a, b).first, MNGuestKeyPair(b, a).first);
    }
}

void TestMultiPlanReport::keyRowsOnePerIdentityInNameOrder()
{
    // Zorn shares Adams's id; Miller, without one, sorts between their names.
    MNDocument one;
    MNDocument two;
    MNGuest *adams = MNPlanBuilder(one).guest(QStringLiteral("Al"), QStringLiteral("Adams"))
                             .id(QStringLiteral("X")).add();
    MNGuest *miller = MNPlanBuilder(one)
                              .guest(QStringLiteral("Mo"), QStringLiteral("Miller"))
                              .id(QString())
                              .add();
    MNGuest *zorn = MNPlanBuilder(two).guest(QStringLiteral("Zed"), QStringLiteral("Zorn"))
                            .id(QStringLiteral("X")).add();
    MNGuest *millerAgain = MNPlanBuilder(two)
                                   .guest(QStringLiteral("MO"), QStringLiteral("miller "))
                                   .id(QString())
                                   .add();
    // The data keeps pointers to the guests, so the plans must live as long as it is used.
    MNMultiPlanData data;
    data.planPaths = { QStringLiteral("/a/one.mn"), QStringLiteral("/a/two.mn") };
    // Plan 0 goes in before plan 1, which matters here: Adams is met first under id X, so that row
    // keeps his names and not Zorn's.
    for (MNGuest *guest : { adams, miller })
        data.addGuest(MNGuestKey(guest, false), 0, guest);
    for (MNGuest *guest : { zorn, millerAgain })
        data.addGuest(MNGuestKey(guest, false), 1, guest);
    // Row numbers are asked for after the sort, as it settles which row a guest has.
    data.sortRows();

    // Four guests make two keys. Adams and Zorn share id X, and "MO" "miller " equals "Mo"
    // "Miller" once case and blanks are dropped. The names in a key are in lower case.
    QCOMPARE(data.keys.size(), 2);
    // The first key met keeps its names and its place.
    QCOMPARE(data.keys[0].lastName, QStringLiteral("adams"));
    QCOMPARE(data.keys[1].lastName, QStringLiteral("miller"));
    // The first index is the row and the second the plan, so guests[0][1] is the guest of id X in
    // two.mn.
    QCOMPARE(data.guests[0], (QList<const MNGuest *> { adams, zorn }));
    QCOMPARE(data.guests[1], (QList<const MNGuest *> { miller, millerAgain }));
    QCOMPARE(data.rowOfGuest.value(zorn), 0);
    QCOMPARE(data.rowOfGuest.value(millerAgain), 1);
    // A key made from Zorn finds row 0 through its id, though that row carries the name Adams.
    QCOMPARE(data.rowOf(MNGuestKey(zorn, false)), 0);
    // The long form lists the different names under one key, each with the files that use it,
    // given without their folders. It takes the names as typed, not the lower case ones of the
    // key.
    QCOMPARE(multiPlanGuestName(data, 0, MNMultiPlanNameOrder, true),
             QStringLiteral("Al Adams (one.mn), Zed Zorn (two.mn)"));
}

void TestMultiPlanReport::keysByCount()
{
    const MNGuestKey x = multiPlanKey({}, {}, QStringLiteral("x"), QStringLiteral("a"));
    const MNGuestKey y = multiPlanKey({}, {}, QStringLiteral("y"), QStringLiteral("b"));
    const MNGuestKey z = multiPlanKey({}, {}, QStringLiteral("z"), QStringLiteral("c"));
    MNGuestKeyCounts counts;
    // Gives y five times and x and z twice each. The list goes by falling count, and the tie
    // between x and z falls back to the order of the keys, though z was counted first.
    for (const MNGuestKey &key : { z, y, x, y, z, y, x, y, y })
        countGuestKey(counts, key);
    const QList<QPair<MNGuestKey, int>> listed = guestKeysByCount(counts);
    QCOMPARE(listed.size(), 3);
    QCOMPARE(listed[0], qMakePair(y, 5));
    QCOMPARE(listed[1], qMakePair(x, 2));
    QCOMPARE(listed[2], qMakePair(z, 2));

    MNGuestKeyPairCounts pairs;
    // The same pair given both ways round adds up to 2 in one entry, with the smaller key x in
    // front.
    countGuestKeyPair(pairs, x, y);
    countGuestKeyPair(pairs, y, x);
    countGuestKeyPair(pairs, z, x);
    const auto listedPairs = guestKeyPairsByCount(pairs);
    QCOMPARE(listedPairs.size(), 2);
    QCOMPARE(listedPairs[0].first.first, x);
    QCOMPARE(listedPairs[0].first.second, y);
    QCOMPARE(listedPairs[0].second, 2);
}

void TestMultiPlanReport::guestNames_data()
{
    QTest::addColumn<QStringList>("names"); // per plan; empty: not in that plan
    QTest::addColumn<QString>("shortName");
    QTest::addColumn<QString>("longName");
    // With a single spelling the long name has no file list, even if some plans lack the guest.
    QTest::newRow("same everywhere") << QStringList { "Ann Lee", "", "Ann Lee" }
                                     << "Ann Lee" << "Ann Lee";
    QTest::newRow("one plan") << QStringList { "", "Ann Lee", "" } << "Ann Lee" << "Ann Lee";
    // Each spelling is used once, so the tie is settled by the text: the capital A sorts before
    // the small one, and the short name comes from plan 2.
    QTest::newRow("case differs") << QStringList { "ann lee", "Ann Lee" } << "Ann Lee"
                                  << "Ann Lee (2.mn), ann lee (1.mn)";
    // Bea Lee stands in three plans of five and leads; Ann and Cy follow with one each. The short
    // name is the first entry of the long one.
    QTest::newRow("most used first")
            << QStringList { "Bea Lee", "Ann Lee", "Bea Lee", "Cy Lee", "Bea Lee" } << "Bea Lee"
            << "Bea Lee (1.mn, 3.mn, 5.mn), Ann Lee (2.mn), Cy Lee (4.mn)";
}

void TestMultiPlanReport::guestNames()
{
    QFETCH(QStringList, names);
    QFETCH(QString, shortName);
    QFETCH(QString, longName);
    MNMultiPlanData data;
    // The guests are reached by pointer from the data, so the plans sit behind unique_ptr and stay
    // where they are while the vector grows.
    std::vector<std::unique_ptr<MNDocument>> plans;
    // All paths go in before the first guest is added, since addGuest is given a position in this
    // list. The files are never opened; the names merely appear in the long form.
    for (int i = 0; i < names.size(); ++i) {
        // Plans of the same file name in other folders share it.
        data.planPaths << QStringLiteral("/f%1/%2.mn").arg(i).arg(i + 1);
        plans.push_back(std::make_unique<MNDocument>());
    }
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].isEmpty())
            continue;
        const QStringList parts = names[i].split(QLatin1Char(' '));
        // One id: the names may differ from plan to plan.
        MNGuest *guest =
                MNPlanBuilder(*plans[i]).guest(parts[0], parts[1]).id(QStringLiteral("g1")).add();
        data.addGuest(MNGuestKey(guest, false), i, guest);
    }
    // However many spellings there are, the shared id g1 must give one row.
    QCOMPARE(data.keys.size(), 1);
    QCOMPARE(multiPlanGuestName(data, 0, MNMultiPlanNameOrder, false), shortName);
    QCOMPARE(multiPlanGuestName(data, 0, MNMultiPlanNameOrder, true), longName);
    MNMultiPlanNameCache cache;
    // The cached form must give the short name and leave it in the cache under the row number,
    // where the next line looks for it.
    QCOMPARE(cachedMultiPlanGuestName(data, 0, MNMultiPlanNameOrder, cache), shortName);
    QCOMPARE(cache.value(0), shortName);
    // There is one row, so row 1 is past the end and must give an empty name.
    QCOMPARE(multiPlanGuestName(data, 1, MNMultiPlanNameOrder, true), QString());
}

void TestMultiPlanReport::duplicateGuestStopsReport_data()
{
    QTest::addColumn<bool>("matchByName");
    QTest::addColumn<QList<MultiPlanGuest>>("guests");
    QTest::addColumn<QString>("duplicate"); // empty: no duplicate
    const QList<MultiPlanGuest> sharedId { { "Ann", "Lee", "abc", 0 }, { "Bo", "Ray", "abc", 1 } };
    const QList<MultiPlanGuest> sameNames { { "Ann", "Lee", "a1", 0 }, { "ann ", "LEE", "a2", 1 } };
    const QList<MultiPlanGuest> idAndNoId { { "Ann", "Lee", "a1", 0 }, { "Ann", "Lee", "none", 1 } };
    // The message names the guest met second under a key, here Bo Ray, and adds the id when
    // matching by id.
    QTest::newRow("id shared, by id") << false << sharedId << "'Bo Ray' (ID: abc)";
    QTest::newRow("id shared, by name") << true << sharedId << "";
    QTest::newRow("same names, by id") << false << sameNames << "";
    // The blank after "ann " is trimmed but the case is kept as typed, and no id is shown when
    // matching by name.
    QTest::newRow("same names, by name") << true << sameNames << "'ann LEE'";
    QTest::newRow("id and no id, by id") << false << idAndNoId << "";
}

void TestMultiPlanReport::duplicateGuestStopsReport()
{
    QFETCH(bool, matchByName);
    QFETCH(QList<MultiPlanGuest>, guests);
    QFETCH(QString, duplicate);
    QTemporaryDir dir;
    // Holds the first guest alone, so any duplicate can only come from twice.mn.
    const QString good = writeMultiPlan(dir, QStringLiteral("good.mn"), guests.mid(0, 1));
    const QString twice = writeMultiPlan(dir, QStringLiteral("twice.mn"), guests);
    // The plan with the duplicate comes first, so a later plan that reads well must not hide the
    // message.
    MNMultiPlanRequest request = multiPlanRequest({ twice, good }, MNMultiPlanCode::Pairs);
    request.matchByName = matchByName;
    MNHTMLDocument page;
    buildMultiPlanReport(page, kMultiPlanColours, request, nullptr);
    const QList<QList<QStringList>> tables = multiPlanTables(page);
    // Without a duplicate more tables follow, and the heading has two rows: the title and the line
    // describing the options.
    if (duplicate.isEmpty()) {
        QVERIFY(tables.size() > 1);
        QCOMPARE(tables[0].size(), 2);
        return;
    }
    // With one, the heading is the sole table and the message is its third row, below title and
    // options.
    QCOMPARE(tables.size(), 1);
    QCOMPARE(tables[0].size(), 3);
    QCOMPARE(tables[0][2].value(0),
             QStringLiteral("Duplicate guest name/ID %1 in plan '%2'. Report cannot be completed.")
                     .arg(duplicate, twice));
}

void TestMultiPlanReport::unreadableFilesGiveTheLastMessage()
{
    QTemporaryDir dir;
    const QString good = writeMultiPlan(dir, QStringLiteral("good.mn"), { { "Ann", "Lee", "", 0 } });
    const QString empty = dir.filePath(QStringLiteral("empty.mn"));
    // Opening for writing creates the file, and the temporary QFile closes it at once, leaving it
    // with no bytes.
    QFile(empty).open(QIODevice::WriteOnly);
    const QString notPlan = dir.filePath(QStringLiteral("notes.mn"));
    {
        // The inner block closes the file, so its text is on disk before a report reads it. It is
        // well-formed XML with a root element that is no plan.
        QFile file(notPlan);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\"?><notes/>");
    }
    // A pipe would block the reader for ever.
    const QString fifo = dir.filePath(QStringLiteral("pipe.mn"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString missing = dir.filePath(QStringLiteral("missing.mn"));
    // The chair size is a value shared by the whole program; it is noted here because reading
    // plans, even failed ones, must leave it unchanged, as the last check confirms.
    const double chairSize = chairSizeMetres();

    // /dev/zero opens but never ends, so like the pipe it has to be turned down before reading.
    // Each path is paired with a good plan to show that one unreadable file is enough to replace
    // the report with a message.
    const struct
    {
        QString path;
        QString message;
    } cases[] = {
        { empty, QStringLiteral("Empty file '%1'").arg(empty) },
        { fifo, QStringLiteral("Unable to open file '%1'").arg(fifo) },
        { missing, QStringLiteral("Unable to open file '%1'").arg(missing) },
        { QStringLiteral("/dev/zero"), QStringLiteral("Unable to open file '/dev/zero'") },
        { notPlan, QStringLiteral("File '%1' incorrectly formatted and cannot be read.\n")
                           .arg(notPlan) },
    };
    for (const auto &entry : cases) {
        MNHTMLDocument page;
        buildMultiPlanReport(page, kMultiPlanColours,
                             multiPlanRequest({ entry.path, good }, MNMultiPlanCode::Summary),
                             nullptr);
        const QList<QList<QStringList>> tables = multiPlanTables(page);
        QCOMPARE(tables.size(), 1);
        // The summary has no option line: title and message.
        QCOMPARE(tables[0].size(), 2);
        // Compares just the start, so that a message may go on with details after the expected
        // text, such as after the line break for a wrongly formatted file.
        QVERIFY2(tables[0][1].value(0).startsWith(entry.message), qPrintable(entry.path));
    }
    // The last failing file in the chosen order decides.
    MNHTMLDocument page;
    // Two of the three files fail. The message for missing.mn, the last, must replace the one for
    // empty.mn.
    buildMultiPlanReport(page, kMultiPlanColours,
                         multiPlanRequest({ empty, good, missing }, MNMultiPlanCode::Summary),
                         nullptr);
    QCOMPARE(multiPlanTables(page)[0][1].value(0),
             QStringLiteral("Unable to open file '%1'").arg(missing));
    QCOMPARE(chairSizeMetres(), chairSize);
}

void TestMultiPlanReport::tableOfPlans()
{
    QTemporaryDir dir;
    const QString plain = writeMultiPlan(dir, QStringLiteral("plain.mn"),
                                         { { "Ann", "Lee", "", 0 }, { "Bo", "Ray", "", -1 } });
    MNHTMLDocument page;
    buildMultiPlanReport(page, kMultiPlanColours,
                         multiPlanRequest({ plain }, MNMultiPlanCode::GuestSeating), nullptr);
    QList<QList<QStringList>> tables = multiPlanTables(page);
    QCOMPARE(tables[0][1].value(0), QStringLiteral("Show guest assignment for each seating"));
    // Seven columns: Venue and Date are left out when no plan has either. The report with venue.mn
    // below has nine, which moves Assigned from column 5 to 7.
    QCOMPARE(tables[1][0],
             (QStringList { "Seating", "File name", "Folder", "Created", "Last modified",
                            "Assigned", "Score" }));
    QCOMPARE(tables[1][1].value(1), QStringLiteral("plain.mn"));
    QCOMPARE(tables[1][1].value(2), QDir::toNativeSeparators(dir.path()));
    // Bo has seat -1, so of two guests one is assigned.
    QCOMPARE(tables[1][1].value(5), QStringLiteral("1"));

    MNDocument withVenue;
    fillMultiPlan(withVenue, { { "Ann", "Lee", "", 0 } });
    withVenue.setEventInfo(QString(), QStringLiteral("Hall"), QDate(2026, 5, 1), QString());
    const QString venue = dir.filePath(QStringLiteral("venue.mn"));
    QCOMPARE(writePlanFile(withVenue, venue, MNViewSettings(), true, QStringLiteral("test")), 0);
    // Builds into the page of the first report; the new content must replace the old, not follow
    // it.
    buildMultiPlanReport(page, kMultiPlanColours,
                         multiPlanRequest({ plain, venue }, MNMultiPlanCode::Pairs), nullptr);
    tables = multiPlanTables(page);
    // The request sets no minimum count, and the option line shows what that default means: more
    // than 0 times.
    QCOMPARE(tables[0][1].value(0), QStringLiteral("Show pairs of guests sat on the same "
                                                   "table/section > 0 times"));
    QCOMPARE(tables[1][0],
             (QStringList { "Seating", "File name", "Folder", "Created", "Last modified",
                            "Venue", "Date", "Assigned", "Score" }));
    // One plan with a venue brings the columns in for both; the plan without one reads as empty
    // there.
    QCOMPARE(tables[1][1].value(5), QString());
    QCOMPARE(tables[1][2].value(5), QStringLiteral("Hall"));
}

void TestMultiPlanReport::openPlanIsUsedAsItStands()
{
    QTemporaryDir dir;
    // Puts a plan with Ann alone at the path; the open plan with Ann and Bo is then written over
    // it, so the three states differ in their number of guests.
    const QString path = writeMultiPlan(dir, QStringLiteral("open.mn"), { { "Ann", "Lee", "", 0 } });
    MNDocument open;
    fillMultiPlan(open, { { "Ann", "Lee", "", 0 }, { "Bo", "Ray", "", 1 } });
    // Passes false where the other tests pass true. After this the report is expected to recognise
    // the open document as the plan at this path.
    QCOMPARE(writePlanFile(open, path, MNViewSettings(), false, QStringLiteral("test")), 0);
    // An unsaved change: only the plan in memory knows Cy.
    MNPlanBuilder(open).guest(QStringLiteral("Cy"), QStringLiteral("Zed")).add();
    MNHTMLDocument page;
    buildMultiPlanReport(page, kMultiPlanColours,
                         multiPlanRequest({ path }, MNMultiPlanCode::GuestSeating), &open);
    const QList<QList<QStringList>> tables = multiPlanTables(page);
    // The header and three guests. Reading the file would give only two, since Cy was added after
    // it was written.
    QCOMPARE(tables.last().size(), 4);
    QCOMPARE(tables.last()[3].value(0), QStringLiteral("Cy Zed"));
    // The report borrows the open plan and must neither change nor delete it.
    QCOMPARE(open.guestCount(), 3);
}

void TestMultiPlanReport::guestSeatingCells()
{
    QTemporaryDir dir;
    MNDocument sectioned;
    MNPlanBuilder builder(sectioned);
    MNTable *e = builder.table(QStringLiteral("Long"), 0)
                         .shape(MNTable::EShaped)
                         .sections({ MNSection(QStringLiteral("North"), 2, 0),
                                     MNSection(QStringLiteral("South"), 2, 0) })
                         .at(500, 500)
                         .add();
    // With a second table in the plan a cell has to say which table is meant; round.mn below has
    // one table and its cells do not.
    builder.table(QStringLiteral("Side"), 4).at(3000, 3000).add();
    // The ids are written out in the form fillMultiPlan makes, so that Ann and Bo here are the
    // same guests as in round.mn.
    MNGuest *ann = builder.guest(QStringLiteral("Ann"), QStringLiteral("Lee"))
                           .id(QStringLiteral("ann.lee"))
                           .add();
    builder.guest(QStringLiteral("Bo"), QStringLiteral("Ray")).id(QStringLiteral("bo.ray")).add();
    // The seat is taken from the table, not written as a number, so the test depends on the last
    // seat lying in the last section and not on the layout of the E. The check for South below
    // confirms it.
    const int lastSeat = e->seatCount() - 1;
    QVERIFY(lastSeat > 0);
    sectioned.assignGuest(ann, e, lastSeat, false, false);
    const QString first = dir.filePath(QStringLiteral("e.mn"));
    QCOMPARE(writePlanFile(sectioned, first, MNViewSettings(), true, QStringLiteral("t")), 0);
    const QString second = writeMultiPlan(dir, QStringLiteral("round.mn"),
                                          { { "Ann", "Lee", "", 3 }, { "Bo", "Ray", "", -2 } });
    const QString section =
            QStringLiteral("Long/%1").arg(e->section(e->sectionOfSeat(lastSeat)).name());
    QCOMPARE(section, QStringLiteral("Long/South"));
    const QString expected = section + QLatin1Char('/') + e->seatName(lastSeat);

    // Without seats Ann's cell is table and section, and the seat name is added with them. In the
    // one-table plan seat 3 shows as "4", counting from 1, and without seats nothing is left to
    // show.
    for (bool showSeats : { false, true }) {
        MNMultiPlanRequest request =
                multiPlanRequest({ first, second }, MNMultiPlanCode::GuestSeating);
        request.showSeats = showSeats;
        MNHTMLDocument page;
        buildMultiPlanReport(page, kMultiPlanColours, request, nullptr);
        const QList<QStringList> rows = multiPlanTables(page).last();
        QCOMPARE(rows[0], (QStringList { "Guest", "1", "2" }));
        // Ann: the one-table plan names neither table nor section.
        QCOMPARE(rows[1], (QStringList { "Ann Lee", showSeats ? expected : section,
                                         showSeats ? QStringLiteral("4") : QString() }));
        // Bo: unseated in one plan, missing from the other.
        QCOMPARE(rows[2], (QStringList { "Bo Ray", "-", "-" }));
    }
}

// Ann and Bo sit next to each other in two plans and share the table in a third. Counting
// neighbours alone gives 2, counting both gives 3, and the rows test each kind at its limit and
// one above it.
void TestMultiPlanReport::pairsByTimesAndKind_data()
{
    QTest::addColumn<bool>("nextTo");
    QTest::addColumn<int>("minimumCount");
    QTest::addColumn<bool>("listed");
    QTest::newRow("next to, 2") << true << 2 << true;
    QTest::newRow("together, 3") << false << 3 << true;
    QTest::newRow("next to, 3") << true << 3 << false;
    QTest::newRow("together, 4") << false << 4 << false;
}

void TestMultiPlanReport::pairsByTimesAndKind()
{
    QFETCH(bool, nextTo);
    QFETCH(int, minimumCount);
    QFETCH(bool, listed);
    QTemporaryDir dir;
    // Ann and Bo: next to each other twice, at the same table once; they
    // wished not to be near each other.
    const QList<MultiPlanProximity> apart { { 0, 1, MNGuest::NotNearTo } };
    const QStringList paths {
        writeMultiPlan(dir, QStringLiteral("1.mn"), { { "Ann", "Lee", "", 0 }, { "Bo", "Ray", "", 1 } }, apart),
        writeMultiPlan(dir, QStringLiteral("2.mn"), { { "Ann", "Lee", "", 3 }, { "Bo", "Ray", "", 4 } }, apart),
        writeMultiPlan(dir, QStringLiteral("3.mn"), { { "Ann", "Lee", "", 0 }, { "Bo", "Ray", "", 3 } }, apart),
        writeMultiPlan(dir, QStringLiteral("4.mn"), { { "Ann", "Lee", "", 0 }, { "Bo", "Ray", "", -1 } }, apart),
    };
    MNMultiPlanRequest request = multiPlanRequest(paths, MNMultiPlanCode::Pairs);
    request.nextTo = nextTo;
    request.minimumCount = minimumCount;
    MNHTMLDocument page;
    buildMultiPlanReport(page, kMultiPlanColours, request, nullptr);
    // The pairs, held outside the DOM, write as the DOM of the same calls.
    const QString written = page.toString();
    const QString text = page.plainText(QStringLiteral("\t"));
    const QList<QList<QStringList>> tables = multiPlanTables(page);
    QCOMPARE(page.toString(), written);
    QCOMPARE(page.plainText(QStringLiteral("\t")), text);
    // Heading, plans, colour key, pairs.
    QCOMPARE(tables.size(), 4);
    QCOMPARE(tables[2][1].size(), 17);
    const QList<QStringList> pairs = tables[3];
    QCOMPARE(pairs[0], (QStringList { "Guest 1", "Guest 2", "1", "2", "3", "4" }));
    // A pair below the minimum leaves the header row alone in the table.
    QCOMPARE(pairs.size(), listed ? 2 : 1);
    if (!listed)
        return;
    // The later key first.
    QCOMPARE(pairs[1], (QStringList { "Bo Ray", "Ann Lee", "next to", "next to", "same table", "" }));
    // 8 + 8 + 4: the deepest yellow, names bold.
    const QDomElement name = multiPlanCellAt(page, 3, 1, 0);
    // The colour may be written as an attribute or inside a style, in either case of letters, so
    // both places are accepted.
    QColor deepest;
    deepest.setHsv(60, 248, 255);
    QVERIFY(name.attribute(QStringLiteral("bgcolor")).compare(deepest.name(), Qt::CaseInsensitive) == 0
            || name.attribute(QStringLiteral("style")).contains(deepest.name(), Qt::CaseInsensitive));
    QVERIFY(!name.elementsByTagName(QStringLiteral("b")).isEmpty());
}

void TestMultiPlanReport::matrixCells()
{
    QTemporaryDir dir;
    // Goes to the first plan only, so that one cell shows a coloured plan number beside a plain
    // one.
    const QList<MultiPlanProximity> close { { 0, 1, MNGuest::NextTo } };
    const QStringList paths {
        writeMultiPlan(dir, QStringLiteral("1.mn"), { { "Ann", "Lee", "", 0 }, { "Bo", "Ray", "", 1 } }, close),
        writeMultiPlan(dir, QStringLiteral("2.mn"), { { "Ann", "Lee", "", 0 }, { "Bo", "Ray", "", 3 } }),
    };
    for (bool nextTo : { false, true }) {
        MNMultiPlanRequest request = multiPlanRequest(paths, MNMultiPlanCode::Matrix);
        request.nextTo = nextTo;
        MNHTMLDocument page;
        buildMultiPlanReport(page, kMultiPlanColours, request, nullptr);
        const QList<QStringList> matrix = multiPlanTables(page).last();
        QCOMPARE(matrix.size(), 3);
        // The column headings drop the blank between the names, while the row headings keep it.
        QCOMPARE(matrix[0], (QStringList { "", "AnnLee", "BoRay" }));
        // A cell lists the numbers of the plans that bring the pair together. The star marks next
        // to each other: seats 0 and 1 give "1*", seats 0 and 3 give "2". When only neighbours are
        // asked for, plan 2 drops out and the star is not needed. The matrix mirrors itself across
        // the diagonal.
        QCOMPARE(matrix[1], (QStringList { "Ann Lee", "", nextTo ? "1" : "1* 2" }));
        QCOMPARE(matrix[2], (QStringList { "Bo Ray", nextTo ? "1" : "1* 2", "" }));
        // The diagonal: light grey and empty.
        const QDomElement diagonal = multiPlanCellAt(page, 3, 1, 1);
        QVERIFY(diagonal.text().isEmpty());
        const QString grey = QColor(Qt::lightGray).name();
        QVERIFY(diagonal.attribute(QStringLiteral("bgcolor")).compare(grey, Qt::CaseInsensitive) == 0
                || diagonal.attribute(QStringLiteral("style")).contains(grey, Qt::CaseInsensitive));
        // The wished next-to pair is red in plan 1, plan 2 uncoloured.
        const QDomNodeList spans =
                multiPlanCellAt(page, 3, 1, 2).elementsByTagName(QStringLiteral("span"));
        // Each plan number in a cell has its own span, which allows a colour per plan.
        QCOMPARE(spans.count(), nextTo ? 1 : 2);
        QCOMPARE(spans.item(0).toElement().attribute(QStringLiteral("style")),
                 QStringLiteral("background-color: #ff0000; color: #ffffff"));
        if (!nextTo)
            QVERIFY(!spans.item(1).toElement().hasAttribute(QStringLiteral("style")));
    }
}

void TestMultiPlanReport::summaryPairTables()
{
    QTemporaryDir dir;
    // Ann and Bo next to each other in both plans, wished near but not next
    // to; Ann and Cy at the same table, not next to each other, twice.
    const QList<MultiPlanProximity> wish { { 0, 1, MNGuest::NearNotNextTo } };
    // Seats 0, 1 and 4 at the table of eight make Ann and Bo neighbours, while Cy sits next to
    // neither.
    const QList<MultiPlanGuest> seating { { "Ann", "Lee", "", 0 }, { "Bo", "Ray", "", 1 },
                                          { "Cy", "Zed", "", 4 } };
    const QStringList paths { writeMultiPlan(dir, QStringLiteral("1.mn"), seating, wish),
                              writeMultiPlan(dir, QStringLiteral("2.mn"), seating, wish) };
    MNHTMLDocument page;
    buildMultiPlanReport(page, kMultiPlanColours,
                         multiPlanRequest(paths, MNMultiPlanCode::Summary), nullptr);
    const QList<QList<QStringList>> tables = multiPlanTables(page);
    // Heading, plans, guests and the four pair tables.
    QCOMPARE(tables.size(), 7);
    QCOMPARE(tables[2][0], (QStringList { "Guest", "Unset", "Sent", "Declined", "Cancelled",
                                          "Accepted", "Arrived", "VIP", "Assigned" }));
    // The columns count plans, not guests: no answer is set in either plan, so Unset is 2, and Ann
    // has a seat in both.
    QCOMPARE(tables[2][1], (QStringList { "Ann Lee", "2", "0", "0", "0", "0", "0", "0", "2" }));
    const QStringList annBo { "Ann Lee & Bo Ray", "2" };
    const QStringList annCy { "Ann Lee & Cy Zed", "2" };
    const QStringList boCy { "Bo Ray & Cy Zed", "2" };
    // mid(1) skips the header. Ann with Bo belongs in the first three tables, the two pairs with
    // Cy in the second and fourth; a pair put in the wrong one shows up at once. Equal counts
    // follow the order of the names.
    QCOMPARE(tables[3].mid(1), (QList<QStringList> { annBo }));
    QCOMPARE(tables[4].mid(1), (QList<QStringList> { annBo, annCy, boCy }));
    QCOMPARE(tables[5].mid(1), (QList<QStringList> { annBo }));
    QCOMPARE(tables[6].mid(1), (QList<QStringList> { annCy, boCy }));

    // Takes the first plan alone and turns on the details, which put a table of their own after
    // the guest counts; position 3 is therefore now Ann's details and no longer a pair table.
    MNMultiPlanRequest detailed = multiPlanRequest(paths.mid(0, 1), MNMultiPlanCode::Summary);
    detailed.detailed = true;
    buildMultiPlanReport(page, kMultiPlanColours, detailed, nullptr);
    const QList<QList<QStringList>> detail = multiPlanTables(page);
    QCOMPARE(detail[3][0], (QStringList { "Plan", "RSVP", "VIP", "Group", "Assigned",
                                          "Next to", "Near to" }));
    QCOMPARE(detail[3][1].value(0), QStringLiteral("1.mn"));
    // A neighbour is named with the wish in brackets, if there is one. Cy, at the same table but
    // not beside Ann, goes under "Near to" without brackets.
    QCOMPARE(detail[3][1].value(5), QStringLiteral("Bo Ray (Near not next to)"));
    QCOMPARE(detail[3][1].value(6), QStringLiteral("Cy Zed"));
    // One plan only: no pair reaches the tables.
    QCOMPARE(detail.last().mid(1), (QList<QStringList> { { "N/A", "N/A" } }));
}

// One guest's RSVP, VIP mark and seat differ from plan to plan, so that
// every count of the summary row differs from its neighbours.
void TestMultiPlanReport::summaryCountColumnsStayApart()
{
    QTemporaryDir dir;
    // Gives Ann one plan unset, two sent and three accepted, three different counts for three
    // columns.
    const int rsvps[6] = { MNGuest::RsvpUnset,    MNGuest::RsvpSent,     MNGuest::RsvpSent,
                           MNGuest::RsvpAccepted, MNGuest::RsvpAccepted, MNGuest::RsvpAccepted };
    QStringList paths;
    for (int p = 0; p < 6; ++p) {
        MNDocument doc;
        // Ann is seated in five plans, on seats 0 to 4, and Bo in two, on seat 7, which Ann never
        // takes.
        fillMultiPlan(doc, { { "Ann", "Lee", "", p < 5 ? p : -1 }, { "Bo", "Ray", "", p < 2 ? 7 : -1 } });
        const QList<MNGuest *> guests = doc.guestList();
        // RSVP and VIP are set between filling and writing, which is why writeMultiPlan cannot be
        // used here. Position 0 is Ann, as the list of names above has her first.
        guests[0]->setRsvp(rsvps[p]);
        guests[0]->setVip(p < 4);
        guests[1]->setRsvp(MNGuest::RsvpArrived);
        paths << dir.filePath(QStringLiteral("%1.mn").arg(p + 1));
        QCOMPARE(writePlanFile(doc, paths.last(), MNViewSettings(), true, QStringLiteral("t")), 0);
    }
    MNHTMLDocument page;
    buildMultiPlanReport(page, kMultiPlanColours,
                         multiPlanRequest(paths, MNMultiPlanCode::Summary), nullptr);
    const QList<QStringList> summary = multiPlanTables(page).at(2);
    // In the order of the header, Ann's row reads unset 1, sent 2, accepted 3, VIP 4 and assigned
    // 5. Two swapped columns would change it, which equal counts could hide.
    QCOMPARE(summary.mid(1),
             (QList<QStringList> { { "Ann Lee", "1", "2", "0", "0", "3", "0", "4", "5" },
                                   { "Bo Ray", "0", "0", "0", "0", "0", "6", "0", "2" } }));
}

// Copied and saved pages must not change from one run of the program to the
// next: every element's attributes come in name order, not in the order of
// a hash.
void TestMultiPlanReport::pageTextIsTheSameEveryRun()
{
    QTemporaryDir dir;
    const QList<MultiPlanProximity> close { { 0, 1, MNGuest::NextTo } };
    const QStringList paths {
        writeMultiPlan(dir, QStringLiteral("1.mn"), { { "Ann", "Lee", "", 0 }, { "Bo", "Ray", "", 1 } }, close),
        writeMultiPlan(dir, QStringLiteral("2.mn"), { { "Bo", "Ray", "", 0 }, { "Ann", "Lee", "", 3 } }),
    };
    MNHTMLDocument page;
    buildMultiPlanReport(page, kMultiPlanColours, multiPlanRequest(paths, MNMultiPlanCode::Matrix),
                         nullptr);
    // Taken while the matrix is still held outside the DOM; the later comparisons need this form.
    const QString text = page.toString();
    // Matches opening and empty elements, as a closing one has a slash before its name. The second
    // group holds all attributes together, and the next expression picks their names from it.
    static const QRegularExpression tag(QStringLiteral("<(\\w+)((?: [\\w-]+=\"[^\"]*\")*)/?>"));
    static const QRegularExpression attribute(QStringLiteral(" ([\\w-]+)=\"[^\"]*\""));
    int checked = 0;
    for (auto it = tag.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch element = it.next();
        QStringList names;
        for (auto a = attribute.globalMatch(element.captured(2)); a.hasNext();)
            names << a.next().captured(1);
        QStringList sorted = names;
        sorted.sort();
        QVERIFY2(names == sorted, qPrintable(element.captured(0)));
        // An element with fewer than two attributes is in order by itself, so only the others
        // count. The check for more than 10 keeps the test from passing on a page where nothing
        // was compared.
        if (names.size() > 1)
            ++checked;
    }
    QVERIFY(checked > 10);
    // The matrix, held outside the DOM, is written as the DOM built by the
    // same calls would be; and as QDomDocument would write that, but for
    // the order of attributes.
    const QString plainText = page.plainText(QStringLiteral(","));
    const QList<QStringList> rows = page.textRows();
    // One grid is the matrix. After expandGrids none is held, so the comparisons that follow set
    // the DOM form against the texts taken before.
    QCOMPARE(page.gridCount(), 1);
    page.expandGrids();
    QCOMPARE(page.gridCount(), 0);
    QCOMPARE(page.toString(), text);
    QCOMPARE(page.plainText(QStringLiteral(",")), plainText);
    QCOMPARE(page.textRows(), rows);
    // QDomDocument may write the attributes in another order, so the two texts can differ while
    // their lengths must be equal.
    QCOMPARE(text.size(), page.QDomDocument::toString(1).size());
    QVERIFY(text.contains(QStringLiteral("<span style=\"background-color: #ff0000; color: #ffffff\">1*</span>")));

    // Rows in name order, whichever plan met a guest first.
    MNHTMLDocument again;
    // With the plans swapped, the one listing Bo first is read first, yet Ann must still lead the
    // rows and columns.
    buildMultiPlanReport(again, kMultiPlanColours,
                         multiPlanRequest({ paths[1], paths[0] }, MNMultiPlanCode::Matrix), nullptr);
    const QList<QStringList> matrix = multiPlanTables(again).last();
    QCOMPARE(matrix[0], (QStringList { "", "AnnLee", "BoRay" }));
    QCOMPARE(matrix[1].value(0), QStringLiteral("Ann Lee"));
}

// A matrix that could not be shown within 1 GB is refused before a cell of
// it is built, with the guest count and where to look instead.
void TestMultiPlanReport::matrixTooLargeIsRefused()
{
    // These values stand well to either side of the limit; matrixLimitAtItsEdge checks the exact
    // step.
    QVERIFY(multiPlanMatrixFits(300));
    QVERIFY(multiPlanMatrixFits(1800));
    QVERIFY(!multiPlanMatrixFits(2000));
    QTemporaryDir dir;
    QList<MultiPlanGuest> guests;
    // None of the guests has a seat: the size of the matrix depends on the number of guests, not
    // on how many are seated.
    for (int i = 0; i < 2000; ++i)
        guests.append({ QStringLiteral("G%1").arg(i), QStringLiteral("Lee"), QString(), -1 });
    const QString path = writeMultiPlan(dir, QStringLiteral("big.mn"), guests);
    MNHTMLDocument page;
    buildMultiPlanReport(page, kMultiPlanColours, multiPlanRequest({ path }, MNMultiPlanCode::Matrix),
                         nullptr);
    const QList<QList<QStringList>> tables = multiPlanTables(page);
    // Only the heading table is left, with the refusal as its last row.
    QCOMPARE(tables.size(), 1);
    QCOMPARE(tables[0].last().value(0),
             QStringLiteral("The matrix of 2000 guests is too large to show. Use the "
                            "'Multi-plan (pairs)' or 'Multi-plan (summary)' report instead."));
    // The pairs of the same plans are built.
    buildMultiPlanReport(page, kMultiPlanColours, multiPlanRequest({ path }, MNMultiPlanCode::Pairs),
                         nullptr);
    QVERIFY(multiPlanTables(page).size() > 1);
}

void TestMultiPlanReport::matrixLimitAtItsEdge_data()
{
    QTest::addColumn<int>("guests");
    QTest::addColumn<bool>("built");
    QTest::newRow("1,891: the largest shown") << 1891 << true;
    QTest::newRow("1,892: refused") << 1892 << false;
}

// At the edge of the limit, through the run the pane starts: the largest
// matrix allowed is started (and stopped as soon as its cells are begun),
// one guest more is refused before any cell is built.
void TestMultiPlanReport::matrixLimitAtItsEdge()
{
    QFETCH(int, guests);
    QFETCH(bool, built);
    // Asks the size check directly first, then the report itself, which must come to the same
    // answer.
    QCOMPARE(multiPlanMatrixFits(guests), built);
    QTemporaryDir dir;
    QList<MultiPlanGuest> list;
    for (int i = 0; i < guests; ++i)
        list.append({ QStringLiteral("G%1").arg(i), QStringLiteral("Lee"), QString(), -1 });
    const QString path = writeMultiPlan(dir, QStringLiteral("edge.mn"), list);
    MNHTMLDocument page;
    // Progress up to this percentage belongs to reading the plans, so a higher value shows that
    // the work on the cells has begun.
    const int readShare = multiPlanReadingShare(MNMultiPlanCode::Matrix);
    bool comparing = false;
    const bool finished = buildMultiPlanReport(
            page, kMultiPlanColours, multiPlanRequest({ path }, MNMultiPlanCode::Matrix), nullptr,
            [&](int percent) {
                // Once set, the flag stays set, and the false answer stops the run there; the test
                // need not wait for more than three million cells.
                comparing = comparing || percent > readShare;
                return !comparing;
            });
    QCOMPARE(comparing, built);
    // The two results are opposites. The allowed matrix is stopped by the callback and returns
    // false; the refused one never gets that far and returns true, since a page with the message
    // counts as finished.
    QCOMPARE(finished, !built);
    if (!built) {
        const QList<QList<QStringList>> tables = multiPlanTables(page);
        QCOMPARE(tables.size(), 1);
        QCOMPARE(tables[0].last().value(0),
                 QStringLiteral("The matrix of 1892 guests is too large to show. Use the "
                                "'Multi-plan (pairs)' or 'Multi-plan (summary)' report instead."));
    }
}

void TestMultiPlanReport::progressAndStop_data()
{
    QTest::addColumn<int>("code");
    // Answering false at the call of this number; 0 never.
    QTest::addColumn<int>("stopAt");
    QTest::newRow("pairs to the end") << MNMultiPlanCode::Pairs << 0;
    QTest::newRow("matrix to the end") << MNMultiPlanCode::Matrix << 0;
    QTest::newRow("summary to the end") << MNMultiPlanCode::Summary << 0;
    // With three plans to read, the second call still falls in the reading and the sixth in the
    // comparing, so both phases are stopped once.
    QTest::newRow("pairs stopped while reading") << MNMultiPlanCode::Pairs << 2;
    QTest::newRow("pairs stopped while comparing") << MNMultiPlanCode::Pairs << 6;
    QTest::newRow("matrix stopped while comparing") << MNMultiPlanCode::Matrix << 6;
}

// Progress climbs to 100 without repeating itself and a run told to stop
// ends at once, leaving the page it was given as it was.
void TestMultiPlanReport::progressAndStop()
{
    QFETCH(int, code);
    QFETCH(int, stopAt);
    QTemporaryDir dir;
    QList<MultiPlanGuest> guests;
    for (int i = 0; i < 8; ++i)
        guests.append({ QStringLiteral("G%1").arg(i), QStringLiteral("Lee"), QString(), i });
    QStringList paths;
    for (int p = 0; p < 3; ++p) {
        // Everyone moves along by one place from plan to plan, so that the seatings differ. The
        // seats are numbered anew, but the ids come from the names and the guests stay the same
        // ones.
        std::rotate(guests.begin(), guests.begin() + 1, guests.end());
        for (int i = 0; i < guests.size(); ++i)
            guests[i].seat = i;
        paths << writeMultiPlan(dir, QStringLiteral("%1.mn").arg(p + 1), guests);
    }
    const MNMultiPlanRequest request = multiPlanRequest(paths, code);
    // Built without a callback, as the model for the finished page: watching the progress must not
    // change the result.
    MNHTMLDocument plain;
    QVERIFY(buildMultiPlanReport(plain, kMultiPlanColours, request, nullptr));

    MNHTMLDocument page;
    // The page gets some content first, as an untouched empty page could not be told from one that
    // was cleared.
    MNReportFrame::startPage(page, QStringLiteral("Shown before"));
    const QString before = page.toString();
    QList<int> told;
    const bool built = buildMultiPlanReport(page, kMultiPlanColours, request, nullptr,
                                            [&](int percent) {
                                                told << percent;
                                                // Counts the call just made, so the answer is false
                                                // at exactly the call numbered stopAt. With 0 it
                                                // never is, because the list already has an entry.
                                                return told.size() != stopAt;
                                            });
    QCOMPARE(built, stopAt == 0);
    QVERIFY(!told.isEmpty());
    // Strictly rising: the same percentage told twice fails as well as a step back.
    for (int i = 1; i < told.size(); ++i)
        QVERIFY2(told[i] > told[i - 1], qPrintable(QString::number(told[i])));
    if (stopAt == 0) {
        // The summary ends its own telling at 90, the other two kinds at 100.
        QCOMPARE(told.last(), code == MNMultiPlanCode::Summary ? 90 : 100);
        QVERIFY(told.size() >= (code == MNMultiPlanCode::Summary ? 3 : 8));
        QCOMPARE(page.toString(), plain.toString());
    } else {
        // No call may follow the one that answered false, and the content from before the run must
        // still be there.
        QCOMPARE(told.size(), stopAt);
        QCOMPARE(page.toString(), before);
    }
}

// Plans written and read need fonts.
MN_TEST_MAIN(TestMultiPlanReport)
#include "tst_multiplanreport.moc"
