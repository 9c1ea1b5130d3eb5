/*
 * Checks the check-in functions against small plans built in memory: how ids are normalised and
 * mapped to guests, how RSVP codes and notes are treated, and which detail rows and statistics a
 * plan yields. Tests that need a plan build their own MNDocument, so the state they share is the
 * settings object that init() creates and cleanup() deletes. The data-driven tests read their rows
 * from the _data() slot of the same name.
 */
#include "mncheckin.h"
#include "mndocument.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnplanbuilder.h"
#include "mntable.h"
#include "mntestmain.h"
#include "mntestsupport.h"
#include "mnusersettings.h"

#include <QtTest>

namespace {

// Row order is kept, so indexOf() on the result is also the row's index in the list passed in.
QStringList keysOf(const QList<MNCheckInDetail> &rows)
{
    QStringList keys;
    for (const MNCheckInDetail &row : rows)
        keys << row.key;
    return keys;
}

} // namespace

class TestCheckIn : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_settings = new MNTestSettings; }
    // QtTest runs this after each test function and each data row, so the next one starts with new
    // settings.
    void cleanup()
    {
        delete m_settings;
        m_settings = nullptr;
    }

    void idsAreTrimmedAndUpperCased();
    void laterGuestWinsTheBarcode();
    void storedRsvpKeptToTheSixCodes_data();
    void storedRsvpKeptToTheSixCodes();
    void notesAppended_data();
    void notesAppended();
    void detailsSkipEmptyAndHidden();
    void groupRowsOnlyInAGroup();
    void customFieldKeysNeverCollide();
    void statisticsLine();

private:
    MNTestSettings *m_settings = nullptr;
};

void TestCheckIn::idsAreTrimmedAndUpperCased()
{
    QCOMPARE(normalisedCheckInId(QStringLiteral(" abc123 ")), QStringLiteral("ABC123"));
    QVERIFY(normalisedCheckInId(QStringLiteral("   ")).isEmpty());
}

void TestCheckIn::laterGuestWinsTheBarcode()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    plan.guest(QStringLiteral("Ann"), QStringLiteral("Lee")).id(QStringLiteral("ABC123")).add();
    // Both ids normalise to ABC123 and so compete for one map key; the guest added last must hold
    // it.
    MNGuest *later =
            plan.guest(QStringLiteral("Bo"), QStringLiteral("Lee")).id(QStringLiteral("abc123")).add();
    const QMap<QString, MNGuest *> map = checkInBarcodeMap(doc);
    QCOMPARE(map.value(QStringLiteral("ABC123")), later);
}

void TestCheckIn::storedRsvpKeptToTheSixCodes_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("used");
    QTest::newRow("arrived") << 5 << 5;
    QTest::newRow("unset") << 0 << 0;
    // Out-of-range codes become 5, not the nearest end of the range: 9 gives 5, and so does -1.
    QTest::newRow("too large") << 9 << 5;
    QTest::newRow("negative") << -1 << 5;
}

void TestCheckIn::storedRsvpKeptToTheSixCodes()
{
    QFETCH(int, stored);
    QFETCH(int, used);
    QCOMPARE(checkInRsvpCode(stored), used);
}

void TestCheckIn::notesAppended_data()
{
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("stamp");
    QTest::addColumn<QString>("expected");
    // The separator goes in after existing notes even when there is no text, so Old gains two line
    // breaks.
    QTest::newRow("empty text, no stamp") << "Old" << "" << false << "Old\n\n";
    QTest::newRow("text") << "" << "Came early" << false << "Came early";
    QTest::newRow("text after notes") << "Old" << "Came early" << false << "Old\n\nCame early";
    // STAMP is a placeholder for the date line that notesAppended() formats at run time.
    QTest::newRow("stamp") << "" << "In" << true << "STAMP\nIn\n---\n";
}

void TestCheckIn::notesAppended()
{
    QFETCH(QString, notes);
    QFETCH(QString, text);
    QFETCH(bool, stamp);
    QFETCH(QString, expected);
    const QDateTime now(QDate(2026, 6, 20), QTime(18, 30));
    // Built from the current locale and user formats, so the expected text follows the settings
    // the test runs with.
    const QString stampLine = QLocale().toString(
            now, MNUserSettings::dateFormat() + QLatin1Char(' ') + MNUserSettings::timeFormat());
    expected.replace(QStringLiteral("STAMP"), stampLine);
    QCOMPARE(checkInNotes(notes, text, stamp, now), expected);
}

void TestCheckIn::detailsSkipEmptyAndHidden()
{
    MNDocument doc;
    MNGuest *ann = MNPlanBuilder(doc)
                           .guest(QStringLiteral("Ann"), QStringLiteral("Lee"))
                           .id(QStringLiteral("A1"))
                           .meal(QStringLiteral("Fish"))
                           .add();
    const QList<MNCheckInDetail> rows = checkInDetails(doc, ann, {});
    QStringList keys = keysOf(rows);
    QCOMPARE(keys.first(), QStringLiteral("ID"));
    QVERIFY(keys.contains(QStringLiteral("Meal")));
    QVERIFY(!keys.contains(QStringLiteral("Special")));
    QVERIFY(!keys.contains(QStringLiteral("Group")));
    // These two rows have a fallback text, so they appear for an unseated guest without an answer,
    // unlike Special and Group.
    QCOMPARE(rows.at(keys.indexOf(QStringLiteral("Assigned"))).value, QStringLiteral("No"));
    QCOMPARE(rows.at(keys.indexOf(QStringLiteral("RSVP"))).value, QStringLiteral("Unset"));

    // The last argument names keys to leave out; even ID, otherwise the first row, can be hidden.
    keys = keysOf(checkInDetails(doc, ann, { QStringLiteral("Meal"), QStringLiteral("ID") }));
    QVERIFY(!keys.contains(QStringLiteral("Meal")));
    QVERIFY(!keys.contains(QStringLiteral("ID")));
}

void TestCheckIn::groupRowsOnlyInAGroup()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    MNGroup *lees = plan.group(QStringLiteral("Lee"));
    MNGuest *ann = plan.guest(QStringLiteral("Ann"), QStringLiteral("Lee")).group(lees).add();
    QStringList keys = keysOf(checkInDetails(doc, ann, {}));
    QVERIFY(keys.contains(QStringLiteral("Group")));
    // The only member: nobody else to list.
    QVERIFY(!keys.contains(QStringLiteral("Group members")));

    MNGuest *bo = plan.guest(QStringLiteral("Bo"), QStringLiteral("Lee")).group(lees).add();
    bo->setRsvp(MNGuest::RsvpAccepted);
    const QList<MNCheckInDetail> rows = checkInDetails(doc, ann, {});
    keys = keysOf(rows);
    // Ann is left out of her own list, and the other member is followed by the RSVP name in
    // brackets.
    QCOMPARE(rows.at(keys.indexOf(QStringLiteral("Group members"))).value,
             QStringLiteral("Bo Lee (%1)").arg(MNGuest::rsvpName(MNGuest::RsvpAccepted)));
}

void TestCheckIn::customFieldKeysNeverCollide()
{
    QCOMPARE(checkInCustomFieldKey(QStringLiteral("Room")), QStringLiteral("Room"));
    QCOMPARE(checkInCustomFieldKey(QStringLiteral("Notes")), QStringLiteral("Custom field: Notes"));
    // A new built-in name also reserves that key against custom fields, and this count has to
    // change with it.
    QCOMPARE(checkInBuiltInFieldNames().size(), 19);
    QVERIFY(checkInBuiltInFieldNames().contains(QStringLiteral("Group contact")));
}

void TestCheckIn::statisticsLine()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    MNTable *table = plan.table(QStringLiteral("T"), 6).add();
    MNGuest *ann = plan.guest(QStringLiteral("Ann"), QStringLiteral("Lee")).add();
    MNGuest *bo = plan.guest(QStringLiteral("Bo"), QStringLiteral("Lee")).add();
    ann->setRsvp(MNGuest::RsvpAccepted);
    bo->setRsvp(MNGuest::RsvpArrived);
    doc.assignGuest(bo, table, 0, false, false);
    // Bo counts under Arrived and not under Accepted as well. He alone is seated, and Seats is the
    // table's full 6, not the 5 left free.
    QCOMPARE(checkInStatistics(doc), QStringLiteral("Accepted: 1, Arrived: 1, Assigned: 1, Seats: 6"));
}

MN_TEST_MAIN(TestCheckIn)
#include "tst_checkin.moc"
