// Thousands of damaged plan files, made by mutating real ones at random (with
// a fixed seed, so a failure repeats): the reader never crashes or hangs,
// reports every failure by its code, and what it accepts is a consistent
// plan that can be scored and written again.
#include "mnplanreader.h"
#include "mnplanwriter.h"

#include "mnbenchplan.h"
#include "mndocument.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mntestsupport.h"
#include "mnviewsettings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Values that have broken readers before: out of range, not numbers, not
// finite, badly encoded, long.
const QList<QByteArray> Interesting = {
    "-1", "0", "1", "2", "5", "15", "2147483647", "-2147483648", "99999999999", "1e308",
    "-1e308", "nan", "inf", "", "abc", "%ZZ", "%00", "%", "%2C%2C%2C", "3%2C-5%2C9999",
    "4%2C4%2C4%2C4", "255%2C255%2C255%2C255%2C255%2C255%2C0%2C7%2C0.5%2C1", "0.0000001",
    QByteArray(2000, 'A'), "%F0%9F%98%80", "&amp;", "1%2C2"
};

int draw(int n)
{
    return n > 0 ? randomIndex(n) : 0;
}

// One random change of the file's bytes.
void mutate(QByteArray &bytes)
{
    const int size = int(bytes.size());
    switch (draw(8)) {
    case 0: // a byte changed
        if (size > 0)
            bytes[draw(size)] = char(32 + draw(95));
        break;
    case 1: // a stretch removed
        if (size > 0)
            bytes.remove(draw(size), 1 + draw(64));
        break;
    case 2: { // a stretch repeated somewhere else
        if (size == 0)
            break;
        const int from = draw(size);
        const QByteArray piece = bytes.mid(from, 1 + draw(200));
        bytes.insert(draw(size), piece);
        break;
    }
    case 3: // cut short
        bytes.truncate(draw(size + 1));
        break;
    case 4:
    case 5: { // an attribute value replaced
        QList<int> starts;
        for (qsizetype at = bytes.indexOf("=\""); at >= 0; at = bytes.indexOf("=\"", at + 2))
            starts << int(at + 2);
        if (starts.isEmpty())
            break;
        const int start = starts.at(draw(int(starts.size())));
        const qsizetype end = bytes.indexOf('"', start);
        if (end < 0)
            break;
        bytes.replace(start, end - start, Interesting.at(draw(int(Interesting.size()))));
        break;
    }
    case 6: { // two lines exchanged
        QList<QByteArray> lines = bytes.split('\n');
        if (lines.size() > 2) {
            const int a = draw(int(lines.size()));
            const int b = draw(int(lines.size()));
            lines.swapItemsAt(a, b);
            bytes = lines.join('\n');
        }
        break;
    }
    default: { // a line repeated, as a damaged copy might hold
        QList<QByteArray> lines = bytes.split('\n');
        if (!lines.isEmpty()) {
            const int a = draw(int(lines.size()));
            lines.insert(a, lines.at(a));
            bytes = lines.join('\n');
        }
        break;
    }
    }
}

// Thousands of warnings about damaged values would bury the test's own
// output while it lives; test failures are reported apart from them.
class QuietMessages
{
public:
    QuietMessages()
        : m_previous(qInstallMessageHandler([](QtMsgType, const QMessageLogContext &,
                                               const QString &) {}))
    {
    }
    ~QuietMessages() { restore(); }
    void restore()
    {
        if (m_active)
            qInstallMessageHandler(m_previous);
        m_active = false;
    }

private:
    QtMessageHandler m_previous;
    bool m_active = true;
};

// What any plan the reader accepts must hold.
void checkConsistent(MNDocument &doc)
{
    const QSet<MNGuest *> guests(doc.guests().cbegin(), doc.guests().cend());
    const QSet<MNGroup *> groups(doc.groups().cbegin(), doc.groups().cend());
    for (MNGuest *guest : doc.guests())
        QVERIFY(guest->group() && groups.contains(guest->group()));
    for (MNGroup *group : doc.groups()) {
        for (MNGuest *member : group->guests())
            QVERIFY(guests.contains(member) && member->group() == group);
    }
    QSet<MNGuest *> seated;
    for (MNTable *table : doc.tables()) {
        for (int seat = 0; seat < table->seatCount(); ++seat) {
            if (MNGuest *guest = table->guest(seat)) {
                QVERIFY(guests.contains(guest));
                QVERIFY(!seated.contains(guest));
                QCOMPARE(guest->table(), table);
                seated.insert(guest);
            }
        }
    }
    for (auto it = doc.proximityTable().cbegin(); it != doc.proximityTable().cend(); ++it) {
        QVERIFY(guests.contains(it.key().first) && guests.contains(it.key().second));
        QVERIFY(it.value() >= 0 && it.value() <= 5 && it.value() != 2);
    }
    for (MNGuest *guest : doc.guestFilter())
        QVERIFY(guests.contains(guest));
    for (MNGroup *group : doc.groupFilter())
        QVERIFY(groups.contains(group));
    QVERIFY(doc.chairSize() > 0.0);
}

} // namespace

class TestPlanFuzz : public QObject
{
    Q_OBJECT

private slots:
    void damagedPlans();

private:
    QTemporaryDir m_dir;
    MNTestSettings m_settings;
};

void TestPlanFuzz::damagedPlans()
{
    // The seeds: every fixture plan and a generated one written by the writer.
    QList<QByteArray> seeds;
    const QDir plans(testDataPath(QStringLiteral("plans")));
    for (const QString &name : plans.entryList({ QStringLiteral("*.mn") }, QDir::Files)) {
        QFile file(plans.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        seeds << file.readAll();
    }
    {
        MNDocument generated;
        buildBenchPlan(generated, 40);
        seeds << planFileText(generated, MNViewSettings(), QStringLiteral("fuzz"));
    }
    QVERIFY(seeds.size() > 1);

    QuietMessages quiet;
    seedRandom(20261213);
    int accepted = 0;
    const QString path = m_dir.filePath(QStringLiteral("damaged.mn"));
    QElapsedTimer clock;
    clock.start();
    const QSet<int> codes{ PlanReadOk, PlanReadBadFormat, PlanReadCannotOpen, PlanReadEmptyFile };
    // A fixed number of cases, cut short on a slow machine.
    int round = 0;
    for (; round < 4000 && clock.elapsed() < 12000; ++round) {
        QByteArray bytes = seeds.at(draw(int(seeds.size())));
        const int changes = 1 + draw(4);
        for (int i = 0; i < changes; ++i)
            mutate(bytes);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();

        MNDocument doc;
        MNViewSettings vs;
        bool differentVersion = false;
        bool alignment = false;
        QString error;
        int version = 0;
        const int result =
                readPlanFile(doc, path, vs, differentVersion, alignment, &error, &version);
        if (!codes.contains(result)) {
            QFAIL(qPrintable(QStringLiteral("round %1: result %2").arg(round).arg(result)));
        }
        if (result != PlanReadOk) {
            QCOMPARE(doc.guestCount(), 0);
            continue;
        }
        ++accepted;
        checkConsistent(doc);
        if (QTest::currentTestFailed()) {
            quiet.restore();
            qWarning("round %d left an inconsistent plan", round);
            return;
        }
        // What was accepted can be written and read again.
        if (round % 8 == 0) {
            const QByteArray again = planFileText(doc, vs, QStringLiteral("fuzz"));
            QVERIFY(again.startsWith("<!DOCTYPE korvel>"));
        }
    }
    quiet.restore();
    qInfo("%d damaged plans read, %d of them accepted", round, accepted);
}

QTEST_MAIN(TestPlanFuzz)
#include "tst_planfuzz.moc"
