/*
 * Checks the table of terms that MNUserSettings keeps: the built-in words a user may replace, the
 * panes each belongs to, and how replacements are stored and read back. The tests work on the
 * store of an MNTestSettings object, and those about storage change it, then open a second store
 * over the same ini file with reopen and ask that one. Terms are saved in the group terms2, whose
 * records win over the built-in ones. The older group terms supplies replacements only until terms
 * have been saved in the newer one.
 */
#include "mnterm.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// A stored term record: panes, reserved, replacement.
QStringList record(const char *panes, const char *replacement)
{
    // The pane names go in as one text separated by commas, not as list entries of their own, so
    // the replacement stays at index 2 however many panes there are.
    return { QString::fromLatin1(panes), QStringLiteral("1"), QString::fromLatin1(replacement) };
}

} // namespace

// lookup and builtInPanes run once for each row of their _data slot. The settings object is local
// to the test function, so a replacement set in one row cannot reach the next.
class tst_terms : public QObject
{
    Q_OBJECT

private slots:
    void lookup_data();
    void lookup();
    void lookupTermOnOtherTable();
    void builtInPanes_data();
    void builtInPanes();
    void saveAndReload();
    void storedRecordOverridesBuiltIn();
    void joinedListValue();
    void migratesOlderGroup();
    void olderGroupIgnoredOnceSaved();

private:
    // A second store over the same file, as at the next start.
    std::unique_ptr<MNUserSettings> reopen(const MNTestSettings &settings)
    {
        // sync() writes pending changes to the file before the second store reads it. The first
        // store stays open, so a test can still compare the two, and the caller owns the new one.
        settings.store()->sync();
        return std::make_unique<MNUserSettings>(settings.iniPath());
    }
};

void tst_terms::lookup_data()
{
    QTest::addColumn<QString>("term");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("expected");

    // The empty term makes lookup() skip its first setTerm, so this row asks a table without any
    // replacement.
    QTest::newRow("untouched") << QString() << QString() << "Accepted"
                               << "Accepted";
    QTest::newRow("replaced") << "Accepted"
                              << "Confirmed"
                              << "Accepted"
                              << "Confirmed";
    // Terms are matched with their case: a replacement for "Accepted" leaves "accepted" alone.
    QTest::newRow("other case") << "Accepted"
                                << "Confirmed"
                                << "accepted"
                                << "accepted";
    QTest::newRow("not a term") << "Accepted"
                                << "Confirmed"
                                << "Banana"
                                << "Banana";
    QTest::newRow("empty word") << "Accepted"
                                << "Confirmed"
                                << ""
                                << "";
    // Slash and dots are plain characters of the term here. The slash only needs care once the
    // term becomes a settings key, as saveAndReload shows.
    QTest::newRow("slash term") << "Date/time"
                                << "When"
                                << "Date/time"
                                << "When";
    QTest::newRow("dotted term") << "Selected..."
                                 << "Chosen"
                                 << "Selected..."
                                 << "Chosen";
}

void tst_terms::lookup()
{
    QFETCH(QString, term);
    QFETCH(QString, replacement);
    QFETCH(QString, word);
    QFETCH(QString, expected);

    MNTestSettings settings;
    MNUserSettings *store = settings.store();
    // Held by value, so it keeps the state from before setTerm even if the store changes its own
    // table.
    const MNTermMap before = store->terms();
    if (!term.isEmpty())
        store->setTerm(term, replacement);

    QCOMPARE(store->term(word), expected);
    // Looking up never adds an entry.
    QCOMPARE(store->terms().keys(), before.keys());

    // An empty replacement shows the built-in word again.
    store->setTerm(term, QString());
    QCOMPARE(store->term(word), word);
}

void tst_terms::lookupTermOnOtherTable()
{
    // lookupTerm works on whatever table it is handed, apart from a store. Three cases follow: a
    // term with a replacement gives it, a term with an empty one gives the word itself, and so
    // does a word missing from the table.
    MNTermMap table;
    table.insert(QStringLiteral("Guest"),
                 MNTerm { { QStringLiteral("Report pane") }, QStringLiteral("Visitor") });
    table.insert(QStringLiteral("Table"), MNTerm { { QStringLiteral("Report pane") }, QString() });
    QCOMPARE(lookupTerm(table, QStringLiteral("Guest")), QStringLiteral("Visitor"));
    QCOMPARE(lookupTerm(table, QStringLiteral("Table")), QStringLiteral("Table"));
    QCOMPARE(lookupTerm(table, QStringLiteral("Seat")), QStringLiteral("Seat"));

    // Setting a word that is not a term changes nothing.
    MNTestSettings settings;
    // setTerm only changes entries that exist. If it added "Banana", the word would become a term
    // with no panes of its own and be saved with the others.
    settings.store()->setTerm(QStringLiteral("Banana"), QStringLiteral("Apple"));
    QVERIFY(!settings.store()->terms().contains(QStringLiteral("Banana")));
    QCOMPARE(settings.store()->term(QStringLiteral("Banana")), QStringLiteral("Banana"));
}

void tst_terms::builtInPanes_data()
{
    QTest::addColumn<QString>("term");
    QTest::addColumn<QStringList>("panes");

    const QString dashboard = QStringLiteral("Dashboard pane");
    const QString chart = QStringLiteral("Guest chart pane");
    const QString report = QStringLiteral("Report pane");
    const QString plan = QStringLiteral("Table plan pane");
    const QString vdu = QStringLiteral("VDU chart pane");

    // The order of the panes is part of the expectation, because string lists are compared element
    // by element.
    QTest::newRow("Tables/Rows Filled") << "Tables/Rows Filled" << QStringList { dashboard };
    QTest::newRow("Num. guests") << "Num. guests" << QStringList { chart };
    QTest::newRow("Selected...") << "Selected..." << QStringList { report };
    QTest::newRow("by") << "by" << QStringList { report };
    QTest::newRow("Event") << "Event" << QStringList { plan };
    QTest::newRow("Name") << "Name" << QStringList { vdu };
    QTest::newRow("Unassigned") << "Unassigned" << QStringList { report, dashboard };
    QTest::newRow("Table/row") << "Table/row" << QStringList { chart, vdu };
    QTest::newRow("VIP") << "VIP" << QStringList { plan, report };
    QTest::newRow("Unset") << "Unset" << QStringList { chart, report, dashboard };
    QTest::newRow("Gender") << "Gender" << QStringList { plan, report, dashboard };
    QTest::newRow("Special") << "Special" << QStringList { plan, chart, report };
    QTest::newRow("Yes") << "Yes" << QStringList { chart, plan, report, dashboard };
    // "Seat" and "Table" belong to the same four panes but differ in the order of the last two.
    // saveAndReload expects the same two orders in the stored text.
    QTest::newRow("Seat") << "Seat" << QStringList { plan, chart, vdu, report };
    QTest::newRow("Table") << "Table" << QStringList { plan, chart, report, vdu };
    QTest::newRow("Notes") << "Notes" << QStringList { plan, chart };
}

void tst_terms::builtInPanes()
{
    QFETCH(QString, term);
    QFETCH(QStringList, panes);

    MNTestSettings settings;
    const MNTermMap &terms = settings.store()->terms();
    // This must come before the value() calls: for a missing key value() gives a default record,
    // and its empty replacement would pass the last check.
    QVERIFY(terms.contains(term));
    QCOMPARE(terms.value(term).panes, panes);
    // A new store starts with no replacement for a built-in term, so term() shows the word itself.
    QVERIFY(terms.value(term).replacement.isEmpty());
}

void tst_terms::saveAndReload()
{
    MNTestSettings settings;
    MNUserSettings *store = settings.store();
    store->setTerm(QStringLiteral("Date/time"), QStringLiteral("When"));
    store->setTerm(QStringLiteral("Guest"), QStringLiteral("Visitor"));
    store->saveTerms();

    // One child key per term, "/" written as "_", also for unchanged terms.
    QStringList expectedKeys;
    // "Date/time" is expected as "Date_time". QSettings takes a slash as a group separator, so the
    // unchanged term would be stored as "time" in a subgroup and be missing from childKeys().
    for (const QString &term : store->terms().keys())
        expectedKeys.append(QString(term).replace(QLatin1Char('/'), QLatin1Char('_')));
    // childKeys() gives names relative to the open group. The group must be closed again before
    // the value() calls below, which spell out the full path and would otherwise look for terms2
    // inside terms2.
    store->beginGroup(QStringLiteral("terms2"));
    QStringList storedKeys = store->childKeys();
    store->endGroup();
    // Swapping "/" for "_" can change where a key sorts, so both lists are sorted after the swap
    // to compare them as sets.
    std::sort(expectedKeys.begin(), expectedKeys.end());
    std::sort(storedKeys.begin(), storedKeys.end());
    QCOMPARE(storedKeys, expectedKeys);

    // The stored list has the layout that record() builds: pane names at 0 and replacement at 2.
    const QStringList stored = store->value(QStringLiteral("terms2/Date_time")).toStringList();
    QCOMPARE(stored.size(), 3);
    QCOMPARE(stored.at(0), QStringLiteral("Report pane"));
    QCOMPARE(stored.at(2), QStringLiteral("When"));
    // All four panes stand in a single entry, joined by commas in the order of the term table.
    // That entry is what brings the order back on the next start.
    QCOMPARE(store->value(QStringLiteral("terms2/Seat")).toStringList().at(0),
             QStringLiteral("Table plan pane,Guest chart pane,VDU chart pane,Report pane"));
    QCOMPARE(store->value(QStringLiteral("terms2/Table")).toStringList().at(0),
             QStringLiteral("Table plan pane,Guest chart pane,Report pane,VDU chart pane"));

    const auto next = reopen(settings);
    QCOMPARE(next->term(QStringLiteral("Date/time")), QStringLiteral("When"));
    QCOMPARE(next->term(QStringLiteral("Guest")), QStringLiteral("Visitor"));
    // "Table" was saved without a replacement, and an empty one must read back as the word itself
    // and not as an empty label.
    QCOMPARE(next->term(QStringLiteral("Table")), QStringLiteral("Table"));
    QCOMPARE(next->terms().value(QStringLiteral("Guest")).panes,
             store->terms().value(QStringLiteral("Guest")).panes);
}

void tst_terms::storedRecordOverridesBuiltIn()
{
    MNTestSettings settings;
    MNUserSettings *store = settings.store();
    // The values are written straight into the group, past setTerm, and then read through a second
    // store that loads them as it opens.
    store->setValue(QStringLiteral("terms2/Seat"), record("Report pane", "Chair"));
    // Too short a list gives empty panes and no replacement.
    store->setValue(QStringLiteral("terms2/Table"), QStringList { "VDU chart pane" });
    // A stored term that is not built in joins the table.
    store->setValue(QStringLiteral("terms2/Room_hall"),
                    record("Report pane,Guest chart pane", "Venue"));

    const auto next = reopen(settings);
    // The stored panes replace the built-in ones and are not merged with them: "Seat" goes from
    // four panes to one.
    QCOMPARE(next->terms().value(QStringLiteral("Seat")).panes,
             QStringList { QStringLiteral("Report pane") });
    QCOMPARE(next->term(QStringLiteral("Seat")), QStringLiteral("Chair"));
    // The single entry sits at index 0 and still counts as the panes. Nothing stands at index 2,
    // so there is no replacement and the term shows its own word.
    QCOMPARE(next->terms().value(QStringLiteral("Table")).panes,
             QStringList { QStringLiteral("VDU chart pane") });
    QCOMPARE(next->term(QStringLiteral("Table")), QStringLiteral("Table"));
    // Loading turns the key's "_" back into "/", so Room_hall becomes the term "Room/hall".
    QCOMPARE(next->term(QStringLiteral("Room/hall")), QStringLiteral("Venue"));
    // Its panes keep the order they were stored in.
    QCOMPARE(next->terms().value(QStringLiteral("Room/hall")).panes,
             (QStringList { QStringLiteral("Report pane"), QStringLiteral("Guest chart pane") }));
    // Terms not stored keep their built-in record.
    QCOMPARE(next->terms().value(QStringLiteral("Yes")).panes,
             store->terms().value(QStringLiteral("Yes")).panes);
}

void tst_terms::joinedListValue()
{
    MNTestSettings settings;
    MNUserSettings *store = settings.store();
    store->setTerm(QStringLiteral("Meal"), QStringLiteral("Menu"));
    store->saveTerms();
    // Stores that hold lists as one joined text read the same.
    const QStringList list = store->value(QStringLiteral("terms2/Meal")).toStringList();
    // The saved list is joined with "^e" and written over its own key, so the text ends in
    // "^eMenu". The next store finds one string where it would find a list, and must still take
    // the first part as panes and the third as replacement.
    store->setValue(QStringLiteral("terms2/Meal"), list.join(QStringLiteral("^e")));

    const auto next = reopen(settings);
    QCOMPARE(next->term(QStringLiteral("Meal")), QStringLiteral("Menu"));
    QCOMPARE(next->terms().value(QStringLiteral("Meal")).panes,
             store->terms().value(QStringLiteral("Meal")).panes);
}

void tst_terms::migratesOlderGroup()
{
    MNTestSettings settings;
    MNUserSettings *store = settings.store();
    // "x" is no pane name, so it would show up in the pane check below if more than the
    // replacement were copied.
    store->setValue(QStringLiteral("terms/Guest"), record("x", "Visitor"));
    store->setValue(QStringLiteral("terms/Date_time"), record("x", "When"));
    // "Board" stands at index 1, where a full record has its reserved entry, so it must not be
    // taken for a replacement.
    store->setValue(QStringLiteral("terms/Table"), QStringList { "x", "Board" });
    store->setValue(QStringLiteral("terms/Banana"), record("x", "Apple"));

    const auto next = reopen(settings);
    QCOMPARE(next->term(QStringLiteral("Guest")), QStringLiteral("Visitor"));
    QCOMPARE(next->term(QStringLiteral("Date/time")), QStringLiteral("When"));
    // A two-element value carries no replacement.
    QCOMPARE(next->term(QStringLiteral("Table")), QStringLiteral("Table"));
    // Only the replacement carries over: panes stay built in, unknown terms stay out.
    QCOMPARE(next->terms().value(QStringLiteral("Guest")).panes,
             (QStringList { QStringLiteral("Table plan pane"), QStringLiteral("Report pane") }));
    QVERIFY(!next->terms().contains(QStringLiteral("Banana")));
    // The older group is left as it was.
    QCOMPARE(next->value(QStringLiteral("terms/Guest")).toStringList().value(2),
             QStringLiteral("Visitor"));
}

void tst_terms::olderGroupIgnoredOnceSaved()
{
    MNTestSettings settings;
    MNUserSettings *store = settings.store();
    store->setValue(QStringLiteral("terms/Guest"), record("x", "Visitor"));
    {
        // The inner scope closes this store before the third one opens, and sync() has written its
        // changes by then.
        const auto second = reopen(settings);
        QCOMPARE(second->term(QStringLiteral("Guest")), QStringLiteral("Visitor"));
        // Clearing the replacement and saving leaves an empty one in terms2, while the old group
        // still says "Visitor". The third store must follow the newer group, or a word the user
        // has reset would return at the next start.
        second->setTerm(QStringLiteral("Guest"), QString());
        second->saveTerms();
        second->sync();
    }
    const auto third = reopen(settings);
    QCOMPARE(third->term(QStringLiteral("Guest")), QStringLiteral("Guest"));
}

MN_TEST_GUILESS_MAIN(tst_terms)
#include "tst_terms.moc"
