/*
 * Checks the helpers for lengths, sizes, angles, indexes, random numbers and the texts that
 * identify the system and its user. Qt Test calls the slots in declaration order and runs a slot
 * with a matching _data partner once per row of that table. The random helpers share one
 * generator, so tests that need a repeatable sequence seed it themselves before drawing. The tests
 * on the installation id, the user name and the time stamp replace settings or environment
 * variables within a scope and put them back on leaving it.
 */
#include "mninstallation.h"
#include "mnsystem.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QDateTime>
#include <QFile>
#include <QRectF>
#include <QSet>
#include <QSysInfo>
#include <QTest>

namespace {

// Sets an environment variable for the life of the object.
class EnvOverride
{
public:
    // Reads the old state in the initialisers, before the body changes the variable. With set
    // false the value is ignored and the variable is removed, which is a different case from
    // setting it to an empty value.
    EnvOverride(const char *name, const QByteArray &value, bool set)
        : m_name(name), m_hadValue(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (set)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    // Runs also when a failing QCOMPARE returns early from the test, so a changed USER or USERNAME
    // does not leak into the tests that follow.
    ~EnvOverride()
    {
        if (m_hadValue)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, and the destructor reads it again, so the name must outlive the
    // object. The string literals passed here do.
    const char *m_name;
    // Needed beside m_old because qgetenv() gives an empty array both for an unset variable and
    // for an empty one; without it an unset variable would come back as an empty one.
    bool m_hadValue;
    QByteArray m_old;
};

} // namespace

// Several slots bear the name of the function they test. Inside the class the plain name finds the
// slot, so those calls need the leading "::" to reach the global function; randomIndex() and
// seedRandom() have no slot of the same name and do without it.
class tst_system : public QObject
{
    Q_OBJECT

private slots:
    void convertLength_data();
    void convertLength();
    void convertRectUnits();
    void fitToAspectRatio_data();
    void fitToAspectRatio();
    void normalizedAngles();
    void wrapIndex_data();
    void wrapIndex();
    void indexOfPointer();

    void randomIndexStaysInRange_data();
    void randomIndexStaysInRange();
    void randomIndexReachesEveryIndex_data();
    void randomIndexReachesEveryIndex();
    void randomIndexGuards();
    void randomIndexExcept();
    void randomIndexLowBiased();
    void randomDrawsAre15Bits();
    void seedingReproducesSequence();
    void skippedDrawsAreNotMade_data();
    void skippedDrawsAreNotMade();

    void machineUniqueIdIsPerInstallation();
    void osVersionText_data();
    void osVersionText();
    void osVersionTextNamesThisSystem();
    void systemUserName();
    void timeStamp();
};

void tst_system::convertLength_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<double>("expected");

    // The unit codes are 0 for metres, 1 for feet and 2 for plan units. One metre is 167 plan
    // units or 3.281 feet, so 3.281 feet must come out as 167 plan units.
    QTest::newRow("m to plan") << 1.0 << 0 << 2 << 167.0;
    QTest::newRow("m to ft") << 2.0 << 0 << 1 << 6.562;
    QTest::newRow("ft to m") << 3.281 << 1 << 0 << 1.0;
    QTest::newRow("ft to plan") << 3.281 << 1 << 2 << 167.0;
    QTest::newRow("plan to m") << 334.0 << 2 << 0 << 2.0;
    QTest::newRow("plan to ft") << 167.0 << 2 << 1 << 3.281;
    QTest::newRow("same unit") << 5.5 << 1 << 1 << 5.5;
    // A code outside 0 to 2 on either side returns the value as it came in, rather than 0 or a
    // value scaled by half the conversion.
    QTest::newRow("unknown target") << 5.0 << 0 << 7 << 5.0;
    QTest::newRow("unknown source") << 5.0 << -1 << 2 << 5.0;
}

void tst_system::convertLength()
{
    QFETCH(double, value);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(double, expected);
    QCOMPARE(::convertLength(value, from, to), expected);
}

void tst_system::convertRectUnits()
{
    const QRectF metres(QPointF(1, -2), QPointF(3, 4));
    // Both corners are scaled by 167, negative coordinates included: (1, -2) becomes (167, -334)
    // and (3, 4) becomes (501, 668). An unknown target unit leaves the rectangle as it was, like a
    // single length.
    QCOMPARE(::convertRectUnits(metres, 0, 2), QRectF(QPointF(167, -334), QPointF(501, 668)));
    QCOMPARE(::convertRectUnits(metres, 0, 5), metres);
}

void tst_system::fitToAspectRatio_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("newWidth");
    QTest::addColumn<int>("newHeight");

    // The result shrinks one side and never enlarges the other. 400 x 300 has a ratio of 1.33: for
    // 1.0 the width drops to 300, for 2.0 the height drops to 400 / 2 = 200.
    QTest::newRow("narrower") << 400 << 300 << 1.0 << 300 << 300;
    QTest::newRow("wider") << 400 << 300 << 2.0 << 400 << 200;
    // 100 / 1.5 is 66.67 and is cut to 66, not rounded to 67, so the result stays inside the
    // original box.
    QTest::newRow("truncated") << 100 << 100 << 1.5 << 100 << 66;
    QTest::newRow("already fits") << 400 << 200 << 2.0 << 400 << 200;
    // The present ratio would be a division by zero here; the size has to come back unchanged.
    QTest::newRow("zero height") << 400 << 0 << 2.0 << 400 << 0;
}

void tst_system::fitToAspectRatio()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(double, ratio);
    ::fitToAspectRatio(width, height, ratio);
    // The call changed width and height in place; QTEST compares each with the column of that name
    // in the current row.
    QTEST(width, "newWidth");
    QTEST(height, "newHeight");
}

void tst_system::normalizedAngles()
{
    // The result lies in 0 to 359 for any number of turns in either direction. C++'s % keeps the
    // sign of the dividend, so -361 % 360 is -1 and still needs a turn added to give 359.
    QCOMPARE(normalizedAngle(-1), 359);
    QCOMPARE(normalizedAngle(-361), 359);
    QCOMPARE(normalizedAngle(-360), 0);
    QCOMPARE(normalizedAngle(360), 0);
    QCOMPARE(normalizedAngle(720), 0);
    QCOMPARE(normalizedAngle(725), 5);
    QCOMPARE(normalizedAngle(45), 45);

    QCOMPARE(normalizedAngleDegrees(-90.5), 269.5);
    QCOMPARE(normalizedAngleDegrees(360.0), 0.0);
    QCOMPARE(normalizedAngleDegrees(1080.25), 0.25);
    // Adding 360 to -1e-15 rounds to exactly 360.0 in a double, which is outside the half-open
    // range, so a plain "add a turn if negative" would fail here.
    QVERIFY(normalizedAngleDegrees(-1e-15) < 360.0);
    // A huge or infinite angle must not hang by stepping whole turns.
    const double huge = normalizedAngleDegrees(1e300);
    QVERIFY(huge >= 0.0 && huge < 360.0);
    QCOMPARE(normalizedAngleDegrees(-qInf()), 0.0);

    // The turn is 6.284, not 2 pi.
    QCOMPARE(normalizedAngleRadians(6.284), 0.0);
    // 6.2832 is already slightly more than 2 pi, yet below the 6.284 used as a turn, so it stays
    // as it is. For the same reason -1.0 gives 6.284 - 1 = 5.284.
    QCOMPARE(normalizedAngleRadians(6.2832), 6.2832);
    QCOMPARE(normalizedAngleRadians(-1.0), 5.284);
}

void tst_system::wrapIndex_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("expected");

    // max is the last valid index, not the count, so the cycle is max + 1 long. With max 4 that is
    // 5: index 12 gives 12 - 10 = 2, and -11 gives -11 + 15 = 4.
    QTest::newRow("past end") << 5 << 4 << 0;
    QTest::newRow("far past end") << 12 << 4 << 2;
    QTest::newRow("before start") << -1 << 4 << 4;
    QTest::newRow("far before start") << -11 << 4 << 4;
    QTest::newRow("inside") << 3 << 4 << 3;
    QTest::newRow("max 0") << 3 << 0 << 0;
    // With max -1 the cycle length would be 0 and a remainder by it undefined, so a negative max
    // has to be caught first and gives 0.
    QTest::newRow("max negative") << -3 << -1 << 0;
    // Negating the lowest int overflows, so the wrap must work without it: -2147483648 % 10 is -8,
    // and -8 + 10 is 2.
    QTest::newRow("lowest int") << std::numeric_limits<int>::min() << 9 << 2;
}

void tst_system::wrapIndex()
{
    QFETCH(int, index);
    QFETCH(int, max);
    QFETCH(int, expected);
    QCOMPARE(::wrapIndex(index, max), expected);
}

void tst_system::indexOfPointer()
{
    int a = 1, b = 2, c = 3;
    // The list holds &a twice to show that the first position wins. The search goes by address,
    // and a pointer that is not in the list gives -1.
    const QList<int *> list { &a, &b, &a };
    QCOMPARE(::indexOfPointer(&a, list), 0);
    QCOMPARE(::indexOfPointer(&b, list), 1);
    QCOMPARE(::indexOfPointer(&c, list), -1);
    QCOMPARE(::indexOfPointer(&c, QList<int *>()), -1);
}

void tst_system::randomIndexStaysInRange_data()
{
    QTest::addColumn<int>("n");
    // The sizes sit around 32768, the number of values one 15-bit draw can take, and well beyond
    // it, since larger ranges cannot be covered by a single draw.
    for (int n : { 1, 2, 3, 10, 1000, 32767, 32768, 32769, 100000, 5000000 })
        QTest::addRow("%d", n) << n;
}

void tst_system::randomIndexStaysInRange()
{
    QFETCH(int, n);
    seedRandom(12345);
    // Both start outside the valid range on the far side, so the first draw replaces them.
    // Checking the extremes once at the end saves 100000 separate checks per row.
    int lowest = n;
    int highest = -1;
    for (int i = 0; i < 100000; ++i) {
        const int index = randomIndex(n);
        lowest = qMin(lowest, index);
        highest = qMax(highest, index);
    }
    QVERIFY2(lowest >= 0, qPrintable(QString::number(lowest)));
    QVERIFY2(highest <= n - 1, qPrintable(QString::number(highest)));
}

void tst_system::randomIndexReachesEveryIndex_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("draws");
    QTest::addColumn<int>("atLeastDistinct");

    QTest::newRow("2") << 2 << 1000 << 2;
    QTest::newRow("7") << 7 << 1000 << 7;
    QTest::newRow("100") << 100 << 20000 << 100;
    // One 15-bit draw scaled up would reach only 32768 of these indexes; about
    // 63 % of them turn up in as many draws as there are indexes.
    QTest::newRow("100000") << 100000 << 100000 << 60000;
}

void tst_system::randomIndexReachesEveryIndex()
{
    QFETCH(int, n);
    QFETCH(int, draws);
    QFETCH(int, atLeastDistinct);
    seedRandom(2024);
    QSet<int> seen;
    for (int i = 0; i < draws; ++i)
        seen.insert(randomIndex(n));
    QVERIFY2(seen.size() >= atLeastDistinct, qPrintable(QString::number(seen.size())));
}

void tst_system::randomIndexGuards()
{
    QCOMPARE(randomIndex(0), 0);
    QCOMPARE(randomIndex(-5), 0);
    // Only the excluded index exists: this must return rather than spin.
    QCOMPARE(::randomIndexExcept(1, 0), 0);
    QCOMPARE(::randomIndexExcept(0, 0), 0);
    QCOMPARE(::randomIndexLowBiased(0), 0);
    for (int i = 0; i < 1000; ++i)
        QCOMPARE(randomIndex(1), 0);
}

void tst_system::randomIndexExcept()
{
    seedRandom(7);
    for (int i = 0; i < 10000; ++i) {
        // Of the indexes 0, 1 and 2 the second argument rules out 1, leaving 0 and 2.
        const int index = ::randomIndexExcept(3, 1);
        QVERIFY(index == 0 || index == 2);
    }
    // An excluded value outside the range excludes nothing.
    QSet<int> seen;
    for (int i = 0; i < 1000; ++i)
        seen.insert(::randomIndexExcept(2, 5));
    QCOMPARE(seen, (QSet<int> { 0, 1 }));
}

void tst_system::randomIndexLowBiased()
{
    // The smaller of two draws out of two is 0 three times in four.
    seedRandom(99);
    const int draws = 100000;
    int zeros = 0;
    for (int i = 0; i < draws; ++i) {
        const int index = ::randomIndexLowBiased(2);
        QVERIFY(index == 0 || index == 1);
        zeros += index == 0 ? 1 : 0;
    }
    const double share = double(zeros) / draws;
    // The expected share is 1 - 1/2 * 1/2 = 0.75. Over 100000 draws its standard deviation is
    // about 0.0014, so the band of 0.02 each way leaves ample room while an even draw, at 0.5,
    // fails.
    QVERIFY2(share > 0.73 && share < 0.77, qPrintable(QString::number(share)));
}

void tst_system::randomDrawsAre15Bits()
{
    seedRandom(1);
    int highest = 0;
    for (int i = 0; i < 100000; ++i) {
        const int draw = randomDraw();
        QVERIFY(draw >= 0 && draw <= 32767);
        highest = qMax(highest, draw);
    }
    // About 2.3 % of evenly spread 15-bit draws exceed 32000, some 2300 in this loop, so a smaller
    // maximum would mean that the top of the range is never reached.
    QVERIFY(highest > 32000);
}

void tst_system::seedingReproducesSequence()
{
    const auto sequence = [] {
        QList<int> values;
        for (int i = 0; i < 50; ++i)
            values << randomIndex(1000);
        return values;
    };
    seedRandom(4711);
    const QList<int> first = sequence();
    seedRandom(4711);
    // Once seeded, the plain call keeps the sequence going instead of
    // restarting it from the clock.
    seedRandom();
    QCOMPARE(sequence(), first);
    // The second run carries on from where the first one stopped, so it must differ; equal runs
    // would mean that drawing does not advance the generator.
    QVERIFY(sequence() != first);
}

void tst_system::skippedDrawsAreNotMade_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("none") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("across the generator's refills") << 1500;
}

void tst_system::skippedDrawsAreNotMade()
{
    // Skipping draws leaves the sequence where making them would.
    QFETCH(int, count);
    seedRandom(99);
    for (int i = 0; i < count; ++i)
        randomDraw();
    QList<int> drawn;
    for (int i = 0; i < 20; ++i)
        drawn << randomDraw();
    seedRandom(99);
    skipRandomDraws(count);
    QList<int> skipped;
    for (int i = 0; i < 20; ++i)
        skipped << randomDraw();
    // Twenty equal draws in a row show that the generator is in the same state after skipping as
    // after drawing, which one equal number could be by chance.
    QCOMPARE(skipped, drawn);
}

void tst_system::machineUniqueIdIsPerInstallation()
{
    QString firstId;
    {
        MNTestSettings settings;
        firstId = machineUniqueId();
        QVERIFY(!firstId.isEmpty());
        QCOMPARE(machineUniqueId(), firstId);
        // The id is written to the settings on first use and read back from then on, which is what
        // keeps the second call above equal to the first.
        QCOMPARE(settings.store()->value(QStringLiteral("misc/installation_id")).toString(),
                 firstId);
        // The operating system's own machine id must not show up inside the id. On Linux it
        // usually comes from /etc/machine-id, which is also read directly below and compared with
        // the dashes removed, since the file has none.
        const QByteArray systemId = QSysInfo::machineUniqueId();
        if (!systemId.isEmpty())
            QVERIFY(!firstId.contains(QString::fromLatin1(systemId), Qt::CaseInsensitive));
        QFile machineIdFile(QStringLiteral("/etc/machine-id"));
        if (machineIdFile.open(QIODevice::ReadOnly)) {
            const QString fileId = QString::fromLatin1(machineIdFile.readAll()).trimmed();
            if (!fileId.isEmpty())
                QVERIFY(!QString(firstId)
                                 .remove(QLatin1Char('-'))
                                 .contains(fileId, Qt::CaseInsensitive));
        }
    }
    {
        MNTestSettings otherInstallation;
        // Fresh settings on the same machine give another id, so it is tied to the settings and
        // not to the hardware.
        QVERIFY(machineUniqueId() != firstId);
    }

    MNUserSettings *previous = userSettings();
    setUserSettings(nullptr);
    const QString withoutStore = machineUniqueId();
    // Restored before the check, because a failing QVERIFY returns at once and would leave the
    // following tests without settings.
    setUserSettings(previous);
    QVERIFY(withoutStore.isEmpty());
}

void tst_system::osVersionText_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("expected");

    QTest::newRow("version") << "11"
                             << "Windows 11";
    QTest::newRow("empty") << ""
                           << "Windows";
    // QSysInfo reports "unknown" when it cannot tell the version. That word is dropped whatever
    // its case, as an empty version is, and no trailing blank remains after the name.
    QTest::newRow("unknown") << "unknown"
                             << "Windows";
    QTest::newRow("Unknown") << "UnKnown"
                             << "Windows";
}

void tst_system::osVersionText()
{
    QFETCH(QString, version);
    QFETCH(QString, expected);
    QCOMPARE(::osVersionText(QStringLiteral("Windows"), version), expected);
}

void tst_system::osVersionTextNamesThisSystem()
{
    const QString text = ::osVersionText();
    QVERIFY(!text.isEmpty());
#ifndef Q_OS_WIN
    QVERIFY2(!text.startsWith(QLatin1String("Windows")), qPrintable(text));
    const QString version = QSysInfo::productVersion();
    if (!version.isEmpty() && version != QLatin1String("unknown"))
        QVERIFY2(text.endsWith(QLatin1Char(' ') + version), qPrintable(text));
#endif
}

void tst_system::systemUserName()
{
    {
        EnvOverride user("USER", "ann", true);
        EnvOverride userName("USERNAME", "bob", true);
        QCOMPARE(::systemUserName(), QStringLiteral("ann"));
    }
    {
        // USER comes first, but when it is set and empty it counts as absent and USERNAME is used.
        EnvOverride user("USER", "", true);
        EnvOverride userName("USERNAME", "bob", true);
        QCOMPARE(::systemUserName(), QStringLiteral("bob"));
    }
    {
        EnvOverride user("USER", QByteArray(), false);
        EnvOverride userName("USERNAME", QByteArray(), false);
        QCOMPARE(::systemUserName(), QString());
    }
}

void tst_system::timeStamp()
{
    MNTestSettings settings;
    const QString format =
            MNUserSettings::dateFormat() + QLatin1Char(' ') + MNUserSettings::timeFormat();

    settings.store()->setUserName(QString());
    // The clock may tick between the two calls, so the expected text is taken before and after the
    // stamp and either one is accepted.
    QString before = QDateTime::currentDateTime().toString(format);
    QString stamp = ::timeStamp();
    QString after = QDateTime::currentDateTime().toString(format);
    QVERIFY2(stamp == before || stamp == after, qPrintable(stamp));

    // The blanks around the name are trimmed and a single one separates it from the time; with the
    // empty name above, nothing follows the time at all.
    settings.store()->setUserName(QStringLiteral("  Ann Lee "));
    before = QDateTime::currentDateTime().toString(format);
    stamp = ::timeStamp();
    after = QDateTime::currentDateTime().toString(format);
    QVERIFY2(stamp == before + QLatin1String(" Ann Lee")
                     || stamp == after + QLatin1String(" Ann Lee"),
             qPrintable(stamp));
}

// The Q_OBJECT class is defined in a .cpp file, so its moc output is included at the end, after
// the class it refers to.
MN_TEST_GUILESS_MAIN(tst_system)
#include "tst_system.moc"
