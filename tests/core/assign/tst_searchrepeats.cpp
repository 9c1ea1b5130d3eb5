// Recorded runs of the automatic assignment on large generated plans: for a
// fixed seed the search must draw the same random numbers in the same order
// and make the same choices, so it ends on the seating recorded here. Any
// speed-up of the search, its seeding or its scoring is held to these.
#include "mnbenchplan.h"
#include "mndocument.h"
#include "mnguest.h"
#include "mnplangenerator.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QCryptographicHash>
#include <QTest>

namespace {

constexpr int GenerationCriterion = 4;
constexpr int DefaultCriterion = 5;

// Who sits where, by guest and table position, as a short digest.
QByteArray seatingDigest(const MNDocument &doc)
{
    QByteArray text;
    const QList<MNTable *> tables = doc.tableList();
    for (int i = 0; i < doc.guestCount(); ++i) {
        MNTable *table = nullptr;
        int seat = -1;
        doc.findGuest(doc.guestAt(i), &table, &seat);
        text += QByteArray::number(table ? int(tables.indexOf(table)) : -1) + ':'
                + QByteArray::number(seat) + ';';
    }
    return QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex().left(16);
}

// Locks every n-th seated guest in guest order, so that seeding works round
// locked seats.
void lockEveryNth(MNDocument &doc, int n)
{
    if (n <= 0)
        return;
    int seated = 0;
    for (MNGuest *guest : doc.guestList()) {
        if (guest->table() && ++seated % n == 0)
            doc.setGuestLocked(guest, true, false);
    }
    doc.rescore();
}

} // namespace

class TestSearchRepeats : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void recordedRun_data();
    void recordedRun();

private:
    MNTestSettings m_settings;
};

void TestSearchRepeats::init()
{
    MNUserSettings *settings = m_settings.store();
    settings->setAutoAssignAnimation(false);
    settings->setSolverSocialDistancing(false);
    settings->setSolverCouplePlacement(0);
    settings->setSolverScoreOpposite(0);
    settings->setSolverAlternateGender(true);
    settings->setSolverForceTableOrder(false);
    settings->setAssignmentRsvpAllow(0);
    MNSeating::updateGenderAlternationValue();
}

void TestSearchRepeats::recordedRun_data()
{
    // plan: "grid" is the benchmarks' grid of round tables (with or without
    // its two fields), "wedding" the realistic generated plan with tables of
    // every shape, sections, VIP tables and weighted fields.
    QTest::addColumn<QString>("plan");
    QTest::addColumn<int>("guests");
    QTest::addColumn<bool>("withFields");
    QTest::addColumn<int>("lockEvery");
    // Settings: social distancing, couple placement, score opposite,
    // alternate gender, forced table order, live display, RSVP rule.
    QTest::addColumn<bool>("distancing");
    QTest::addColumn<int>("couples");
    QTest::addColumn<int>("opposite");
    QTest::addColumn<bool>("gender");
    QTest::addColumn<bool>("tableOrder");
    QTest::addColumn<bool>("animation");
    QTest::addColumn<int>("rsvpAllow");
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("criterion");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("score");
    QTest::addColumn<QByteArray>("digest");

    const QString grid = QStringLiteral("grid");
    const QString wedding = QStringLiteral("wedding");
    // The default stop rule to its end.
    QTest::newRow("grid 500, no fields, seed 1")
            << grid << 500 << false << 0 << false << 0 << 0 << true << false << false << 0 << 1u
            << DefaultCriterion << 100 << 17318 << QByteArray("424e50f8e48a413c");
    QTest::newRow("grid 500, no fields, seed 2, locked")
            << grid << 500 << false << 11 << false << 0 << 0 << true << false << false << 0 << 2u
            << DefaultCriterion << 100 << 16705 << QByteArray("b1768a2e80274e6d");
    // Capped: every seeded member and a few generations.
    QTest::newRow("grid 2000, fields, seed 1")
            << grid << 2000 << true << 0 << false << 0 << 0 << true << false << false << 0 << 1u
            << GenerationCriterion << 4 << 341008 << QByteArray("82c8ca2cd9e3b8c9");
    QTest::newRow("wedding 1500, seed 3, locked")
            << wedding << 1500 << true << 17 << false << 0 << 0 << true << false << true << 0 << 3u
            << GenerationCriterion << 8 << 91614 << QByteArray("a5dadd86388458a2");
    QTest::newRow("wedding 400, distancing, couples below, opposite weaker")
            << wedding << 400 << true << 0 << true << 1 << 1 << true << false << false << 0 << 4u
            << GenerationCriterion << 60 << 2577 << QByteArray("3d77bf58ef6d0331");
    QTest::newRow("wedding 400, couples above, table order, accepted only")
            << wedding << 400 << true << 9 << false << 2 << 2 << false << true << false << 2 << 5u
            << GenerationCriterion << 60 << 18767 << QByteArray("222adf6dc536f59a");
}

void TestSearchRepeats::recordedRun()
{
    QFETCH(QString, plan);
    QFETCH(int, guests);
    QFETCH(bool, withFields);
    QFETCH(int, lockEvery);
    QFETCH(bool, distancing);
    QFETCH(int, couples);
    QFETCH(int, opposite);
    QFETCH(bool, gender);
    QFETCH(bool, tableOrder);
    QFETCH(bool, animation);
    QFETCH(int, rsvpAllow);
    QFETCH(quint32, seed);
    QFETCH(int, criterion);
    QFETCH(int, limit);
    QFETCH(int, score);
    QFETCH(QByteArray, digest);

    MNUserSettings *settings = m_settings.store();
    settings->setSolverSocialDistancing(distancing);
    settings->setSolverCouplePlacement(couples);
    settings->setSolverScoreOpposite(opposite);
    settings->setSolverAlternateGender(gender);
    settings->setSolverForceTableOrder(tableOrder);
    settings->setAutoAssignAnimation(animation);
    settings->setAssignmentRsvpAllow(rsvpAllow);
    MNSeating::updateGenderAlternationValue();

    MNDocument doc;
    if (plan == QLatin1String("grid")) {
        buildBenchPlan(doc, guests);
        if (!withFields) {
            doc.setCustomFields({}, {}, false);
            doc.rescore();
        }
    } else {
        MNPlanGeneratorOptions options;
        options.guestCount = guests;
        options.pictureCount = 0;
        options.seed = seed;
        buildGeneratedPlan(doc, options);
    }
    lockEveryNth(doc, lockEvery);

    seedRandom(seed);
    doc.assignSeatsAutomatically(nullptr, criterion, 600, limit);
    QCOMPARE(doc.totalScore(), score);
    QCOMPARE(seatingDigest(doc), digest);
}

MN_TEST_GUILESS_MAIN(TestSearchRepeats)
#include "tst_searchrepeats.moc"
