// Multi-seating without windows: the numbered file names, pushing apart the
// pairs who sat together, and the seating loop.
#include "mndocument.h"
#include "mnguest.h"
#include "mnmultiseating.h"
#include "mnplanfixture.h"
#include "mntestmain.h"

#include <QDir>
#include <QtTest>

// Checks how one plan is seated several times into numbered files, using in-memory documents and
// stub steps instead of windows or real files. Qt Test runs a test once for each row of the _data
// slot of the same name, so the columns added there must match the QFETCH names and types. The
// first tests cover file names and paths, the next how wishes are worsened for pairs who sat
// together, and the last two how the loop combines naming, assigning, writing and worsening. Tests
// that need guests build the same small plan and pick them by index, so they depend on the
// fixture's guest order and seats.
class tst_MultiSeating : public QObject
{
    Q_OBJECT
private slots:
    void fileNames_data();
    void fileNames();
    void filePaths_data();
    void filePaths();
    void worsening_data();
    void worsening();
    void loopWritesEverySeating();
    void loopStopsWithoutWriting_data();
    void loopStopsWithoutWriting();
};

void tst_MultiSeating::fileNames_data()
{
    QTest::addColumn<QString>("plan");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("base name ends at the first full stop")
            << "/events/wedding.old.mn" << 3
            << QStringList { "wedding-1.mn", "wedding-2.mn", "wedding-3.mn" };
    QTest::newRow("plan.final") << "plan.final.mn" << 2 << QStringList { "plan-1.mn", "plan-2.mn" };
    QStringList gala;
    for (int i = 1; i <= 10; ++i)
        gala << QStringLiteral("gala-%1.mn").arg(i);
    // Ten names take the numbers into two digits, where padding would show: the first must be
    // gala-1.mn, not gala-01.mn.
    QTest::newRow("numbers are not padded") << "/x/gala.mn" << 10 << gala;
}

void tst_MultiSeating::fileNames()
{
    QFETCH(QString, plan);
    QFETCH(int, count);
    QFETCH(QStringList, names);
    QCOMPARE(multiSeatingFileNames(plan, count), names);
}

void tst_MultiSeating::filePaths_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("first");

    QTest::newRow("separator added") << "/tmp/out"
                                     << "/tmp/out/gala-1.mn";
    QTest::newRow("trailing separator kept") << "/tmp/out/"
                                             << "/tmp/out/gala-1.mn";
    // The plan passed in is /a/gala.mn, so an empty folder must give a bare file name and not fall
    // back to the plan's own folder /a.
    QTest::newRow("no folder") << ""
                               << "gala-1.mn";
}

void tst_MultiSeating::filePaths()
{
    QFETCH(QString, folder);
    QFETCH(QString, first);
    const QStringList paths = multiSeatingFilePaths(folder, QStringLiteral("/a/gala.mn"), 2);
    QCOMPARE(paths.size(), 2);
    // The rows are written with forward slashes, so the expected path is converted to match
    // platforms with another separator.
    QCOMPARE(paths.first(), QDir::toNativeSeparators(first));
}

void tst_MultiSeating::worsening_data()
{
    // A higher level keeps a pair further apart. With a FromAny flag set, wishes such as 0 and 1
    // are raised too; without it only neutral pairs, level 2, change.
    QTest::addColumn<bool>("nextFromAny");
    QTest::addColumn<int>("nextLevel");
    QTest::addColumn<bool>("nearFromAny");
    QTest::addColumn<int>("nearLevel");
    // Ann-Bob (next to each other, wish 0), Carl-Dora (next to each other,
    // wish 1), Bob-Carl (next to each other, wish 5), Ann-Carl and Ann-Dora
    // (same table, neutral).
    QTest::addColumn<QList<int>>("levels");

    QTest::newRow("any: neighbours not near, table not next to")
            << true << 4 << true << 3 << QList<int> { 4, 4, 5, 3, 3 };
    QTest::newRow("only neutral pairs change: wishes survive")
            << false << 4 << false << 3 << QList<int> { 0, 1, 5, 3, 3 };
    // Level 6 means leave alone, not a level to raise to: Bob-Carl stays at 5 although the flag is
    // set.
    QTest::newRow("both unchanged") << true << 6 << true << 6 << QList<int> { 0, 1, 5, 2, 2 };
    QTest::newRow("neighbours only") << true << 4 << true << 6 << QList<int> { 4, 4, 5, 2, 2 };
    // Neighbours at 0 and 1 rise to 3 and neutral table mates from 2 to 4, but Bob-Carl keeps 5
    // because 3 would bring them closer.
    QTest::newRow("never to a better level")
            << true << 3 << true << 4 << QList<int> { 3, 3, 5, 4, 4 };
}

void tst_MultiSeating::worsening()
{
    QFETCH(bool, nextFromAny);
    QFETCH(int, nextLevel);
    QFETCH(bool, nearFromAny);
    QFETCH(int, nearLevel);
    QFETCH(QList<int>, levels);

    MNDocument doc;
    const MNPlanFixture plan = buildSmallPlan(doc);
    doc.rescore();
    MNGuest *ann = plan.guests.at(0);
    MNGuest *bob = plan.guests.at(1);
    MNGuest *carl = plan.guests.at(2);
    MNGuest *dora = plan.guests.at(3);
    // Read before the worsening, as the check at the end compares against this starting value.
    const int notNextFredGina = doc.proximity(plan.guests.at(5), plan.guests.at(6));

    worsenSeatedProximities(doc, { nextFromAny, nextLevel, nearFromAny, nearLevel });

    QCOMPARE(doc.proximity(ann, bob), levels.at(0));
    // The wish must read the same from either guest's side.
    QCOMPARE(doc.proximity(bob, ann), levels.at(0));
    QCOMPARE(doc.proximity(carl, dora), levels.at(1));
    QCOMPARE(doc.proximity(bob, carl), levels.at(2));
    QCOMPARE(doc.proximity(ann, carl), levels.at(3));
    QCOMPARE(doc.proximity(ann, dora), levels.at(4));
    // Unseated guests keep their wishes.
    QCOMPARE(doc.proximity(ann, plan.guests.at(7)), 4);
    QVERIFY(doc.proximity(plan.guests.at(5), plan.guests.at(6)) >= notNextFredGina);
}

void tst_MultiSeating::loopWritesEverySeating()
{
    MNDocument doc;
    const MNPlanFixture plan = buildSmallPlan(doc);
    doc.rescore();
    MNGuest *ann = plan.guests.at(0);
    MNGuest *bob = plan.guests.at(1);

    QStringList begun;
    QStringList written;
    QList<int> annBobWhenWritten;
    int assignments = 0;
    MNMultiSeatingSteps steps;
    steps.beginSeating = [&](int number, int count) {
        begun << QStringLiteral("%1/%2").arg(number).arg(count);
    };
    // Only counts, so the guests keep the fixture's seats and the same pairs are worsened after
    // each seating.
    steps.assign = [&] { ++assignments; };
    steps.stopped = [] { return false; };
    steps.write = [&](const QString &path) {
        written << path;
        // Sampled during the write, which shows whether worsening happens before or after a file
        // is saved.
        annBobWhenWritten << doc.proximity(ann, bob);
        return true;
    };
    const QStringList paths { "a-1.mn", "a-2.mn", "a-3.mn" };
    QVERIFY(runMultiSeatingLoop(doc, paths, { true, 4, true, 3 }, steps));
    QCOMPARE(begun, (QStringList { "1/3", "2/3", "3/3" }));
    QCOMPARE(assignments, 3);
    QCOMPARE(written, paths);
    // File k holds the wishes worsened by the seatings before it.
    QCOMPARE(annBobWhenWritten, (QList<int> { 0, 4, 4 }));

    // A single seating is written and nothing is worsened after it.
    MNDocument single;
    const MNPlanFixture other = buildSmallPlan(single);
    // The other steps are reused and still add to begun and assignments, so those had to be
    // compared before this point.
    steps.write = [](const QString &) { return true; };
    QVERIFY(runMultiSeatingLoop(single, { "b-1.mn" }, { true, 4, true, 3 }, steps));
    QCOMPARE(single.proximity(other.guests.at(0), other.guests.at(1)), 0);

    // With no paths there is nothing to do, and that counts as success.
    QVERIFY(runMultiSeatingLoop(single, {}, { true, 4, true, 3 }, steps));
}

void tst_MultiSeating::loopStopsWithoutWriting_data()
{
    QTest::addColumn<int>("stopBefore");
    QTest::addColumn<int>("failAt");
    QTest::addColumn<int>("writes");

    // Seating 1 is written, then seating 2 begins and stopped returns true before its write,
    // leaving one write.
    QTest::newRow("stopped in the second seating") << 2 << 0 << 1;
    QTest::newRow("stopped in the first seating") << 1 << 0 << 0;
    // The failed write counts as an attempt, so two are expected and the third path is never
    // tried.
    QTest::newRow("second file fails") << 0 << 2 << 2;
}

void tst_MultiSeating::loopStopsWithoutWriting()
{
    QFETCH(int, stopBefore);
    QFETCH(int, failAt);
    QFETCH(int, writes);

    MNDocument doc;
    buildSmallPlan(doc);
    int seating = 0;
    int attempts = 0;
    MNMultiSeatingSteps steps;
    steps.beginSeating = [&](int number, int) { seating = number; };
    // Seatings count from 1, so a stopBefore of 0 never matches once one has begun. This relies on
    // the loop calling beginSeating before it first asks stopped.
    steps.stopped = [&] { return seating == stopBefore; };
    steps.write = [&](const QString &) {
        // Counting comes before the comparison, so attempts is at least 1 and a failAt of 0 means
        // no write fails.
        ++attempts;
        return attempts != failAt;
    };
    QVERIFY(!runMultiSeatingLoop(doc, { "1", "2", "3" }, {}, steps));
    QCOMPARE(attempts, writes);
}

// The moc include that follows is needed because the Q_OBJECT class is declared in a .cpp file.
MN_TEST_GUILESS_MAIN(tst_MultiSeating)
#include "tst_multiseating.moc"
