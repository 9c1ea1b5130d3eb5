/*
 * Checks how MNUserSettings keeps titles, name suffixes and the particles of last names. Titles
 * and suffixes are stored as one key for each text, with the remaining properties as the value;
 * setting a list replaces the whole group, and reading sorts by order and then by text.
 * initDefaultTitlesAndSuffixes fills empty lists once and records that under misc, so it leaves
 * later changes alone. lastNameSortKey skips leading particles and caches its results, which is
 * why setParticles has to drop the cached keys.
 */
#include "mntestsupport.h"
#include "mntitles.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QtTest>

namespace {

// Listed in the order in which the store must return them. firstStartWritesDefaults also expects
// each suffix to have its position as its order, from "Bt" with 0 onwards.
const QStringList kDefaultSuffixes = { "Bt",  "CB",   "CBE",  "CH",  "CMG",  "CVO",  "DL",   "FACS",
                                       "FCA", "FRCP", "FRCS", "FRS", "FRSA", "FRSL", "FSA",  "GBE",
                                       "GCB", "GCVO", "Jr",   "KBE", "KCB",  "KCMG", "KCSG", "KCVO",
                                       "KG",  "KT",   "LVO",  "MA",  "MBA",  "MBE",  "MC",   "MP",
                                       "MVO", "MW",   "OBE",  "OM",  "PC",   "QC",   "RN",   "TD" };

// The names come back relative to the group, "Mr" and not "titles/Mr". The group is closed again
// before returning, because an open one would be put in front of the keys used by later calls on
// the same store.
QStringList childKeys(MNUserSettings *store, const QString &group)
{
    store->beginGroup(group);
    const QStringList keys = store->childKeys();
    store->endGroup();
    return keys;
}

} // namespace

// Each _data slot feeds the test of the same name. Every run makes its own settings object, so
// defaults written or particles set in one do not reach another.
class tst_titles : public QObject
{
    Q_OBJECT

private slots:
    void firstStartWritesDefaults();
    void filledListsAreKept();
    void sortedByOrderThenText();
    void textsWithSlashesRoundTrip();
    void textsWithBracesRoundTrip_data();
    void textsWithBracesRoundTrip();
    void savingReplacesTheList();
    void malformedValues();
    void titleDefaults_data();
    void titleDefaults();
    void setParticles();
    void isParticle_data();
    void isParticle();
    void lastNameSortKey_data();
    void lastNameSortKey();
    void sortKeysFollowParticles();
};

void tst_titles::firstStartWritesDefaults()
{
    MNTestSettings settings;
    MNUserSettings *store = settings.store();
    store->initDefaultTitlesAndSuffixes();

    QCOMPARE(store->titleNames(),
             (QStringList { "Dr", "Master", "Miss", "Mr", "Mrs", "Ms", "Professor" }));
    const QList<MNTitle> titles = store->titles();
    // Refers into the local list, which therefore has to stay unchanged and in scope while the
    // checks run.
    const MNTitle &master = titles.at(1);
    QCOMPARE(master.gender, 1);
    QCOMPARE(master.age, 1);
    QCOMPARE(master.vip, false);
    QCOMPARE(master.order, 1);
    QCOMPARE(titles.at(4).gender, 2);
    QCOMPARE(titles.at(6).order, 6);
    // The stored form of the values just checked: gender 1 as "Male", age 1 as "Child", then vip
    // as "0" and the order as "1". The title's text is the key and is not repeated in the value.
    QCOMPARE(store->value(QStringLiteral("titles/Master")).toStringList(),
             (QStringList { "Male", "Child", "0", "1" }));

    QCOMPARE(store->suffixNames(), kDefaultSuffixes);
    const QList<MNSuffix> suffixes = store->suffixes();
    for (int i = 0; i < suffixes.size(); ++i)
        QCOMPARE(suffixes.at(i).order, i);
    QVERIFY(store->value(QStringLiteral("misc/init_default_titles_and_suffixes")).toBool());

    // Later starts write nothing, even into a list the user has emptied.
    store->setTitles({});
    store->initDefaultTitlesAndSuffixes();
    QVERIFY(store->titles().isEmpty());
}

void tst_titles::filledListsAreKept()
{
    MNTestSettings settings;
    MNUserSettings *store = settings.store();
    // One list is filled and the other empty, so each is judged by itself: the title stays the
    // only one, while the suffixes get their defaults.
    store->setTitles({ MNTitle(QStringLiteral("Rev"), 0, 0, false, 0) });
    store->initDefaultTitlesAndSuffixes();

    QCOMPARE(store->titleNames(), QStringList { "Rev" });
    QCOMPARE(store->suffixNames(), kDefaultSuffixes);
    QVERIFY(store->value(QStringLiteral("misc/init_default_titles_and_suffixes")).toBool());
}

void tst_titles::sortedByOrderThenText()
{
    MNTestSettings settings;
    MNUserSettings *store = settings.store();
    // The expected sequence follows the orders 0, 2, 2, 5. "Alpha" and "beta" tie at 2, so their
    // text decides. Orders need not be unique or without gaps.
    store->setTitles({ MNTitle(QStringLiteral("Zed"), 0, 0, false, 5),
                       MNTitle(QStringLiteral("beta"), 0, 0, false, 2),
                       MNTitle(QStringLiteral("Alpha"), 0, 0, false, 2),
                       MNTitle(QStringLiteral("Last"), 0, 0, false, 0) });
    QCOMPARE(store->titleNames(), (QStringList { "Last", "Alpha", "beta", "Zed" }));

    store->setSuffixes({ MNSuffix(QStringLiteral("PhD"), 3), MNSuffix(QStringLiteral("Sr"), 1),
                         MNSuffix(QStringLiteral("Jr"), 1) });
    QCOMPARE(store->suffixNames(), (QStringList { "Jr", "Sr", "PhD" }));
}

void tst_titles::textsWithSlashesRoundTrip()
{
    MNTestSettings settings;
    MNUserSettings *store = settings.store();
    // The blanks around "Dr/Prof" are trimmed before the text becomes a key, so the title reads
    // back without them.
    store->setTitles({ MNTitle(QStringLiteral(" Dr/Prof "), 2, 0, true, 0),
                       MNTitle(QStringLiteral("A\\B"), 0, 1, false, 1) });

    // A slash would split a QSettings key into group and subkey, so it is written as "}" and a
    // backslash as "{". Reading reverses both.
    QVERIFY(store->contains(QStringLiteral("titles/Dr}Prof")));
    QVERIFY(store->contains(QStringLiteral("titles/A{B")));
    const QList<MNTitle> titles = store->titles();
    QCOMPARE(titles.size(), 2);
    QCOMPARE(titles.at(0).text, QStringLiteral("Dr/Prof"));
    QCOMPARE(titles.at(0).gender, 2);
    QCOMPARE(titles.at(0).vip, true);
    QCOMPARE(titles.at(1).text, QStringLiteral("A\\B"));
    QCOMPARE(titles.at(1).age, 1);
}

void tst_titles::textsWithBracesRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("legacyKey"); // empty: not written in the usual form

    QTest::newRow("slash") << "Dr/Prof" << "Dr}Prof";
    QTest::newRow("backslash") << "A\\B" << "A{B";
    // From here some texts contain braces of their own. With the plain swap "Rev}d" would read
    // back as "Rev/d", so these rows fix no particular key and only ask that the text returns
    // unchanged.
    QTest::newRow("closing brace") << "Rev}d" << "";
    QTest::newRow("opening brace") << "{Sir}" << "";
    QTest::newRow("braces and slashes") << "a/{b}\\c" << "";
    QTest::newRow("two leading backslashes") << "\\\\x" << "";
    // QSettings escapes such characters in the ini file by itself, so the key seen through
    // childKeys() stays the same as the text.
    QTest::newRow("percent and accents") << "Sr%a Señora" << "Sr%a Señora";
}

void tst_titles::textsWithBracesRoundTrip()
{
    QFETCH(QString, text);
    QFETCH(QString, legacyKey);
    MNTestSettings settings;
    MNUserSettings *store = settings.store();
    // The added blanks must be gone after reading, since the names are compared with the bare
    // text.
    store->setTitles({ MNTitle(QStringLiteral("  ") + text + QStringLiteral(" "), 1, 1, true, 4) });
    store->setSuffixes({ MNSuffix(text, 2) });
    store->sync();

    // Read back from the file, not from the store's memory.
    MNUserSettings reread(settings.iniPath());
    QCOMPARE(reread.titleNames(), QStringList { text });
    QCOMPARE(reread.titles().at(0).gender, 1);
    QCOMPARE(reread.suffixNames(), QStringList { text });
    const QStringList titleKeys = childKeys(&reread, QStringLiteral("titles"));
    // Exactly one direct child key: a slash left in the key would have moved the entry into a
    // subgroup, where childKeys() does not list it.
    QCOMPARE(titleKeys.size(), 1);
    if (!legacyKey.isEmpty()) {
        QCOMPARE(titleKeys.first(), legacyKey);
        QCOMPARE(childKeys(&reread, QStringLiteral("suffixes")), QStringList { legacyKey });
        // Gender 1, age 1, vip true and order 4 as they are stored, found under the very key that
        // the plain swap gives.
        QCOMPARE(reread.stringListValue(QStringLiteral("titles/") + legacyKey),
                 (QStringList { "Male", "Child", "1", "4" }));
    }
}

void tst_titles::savingReplacesTheList()
{
    MNTestSettings settings;
    MNUserSettings *store = settings.store();
    store->initDefaultTitlesAndSuffixes();
    QList<MNTitle> titles = store->titles();
    // Taking a title out of the list must also delete its key, or "Miss" would be back at the next
    // read. The gap it leaves at order 2 does no harm to the sorting.
    titles.removeAt(2); // Miss
    // A text of blanks is trimmed to nothing and has to be left out, since it would give a key
    // without a name.
    titles.append(MNTitle(QStringLiteral("   "), 1, 0, false, 9));
    store->setTitles(titles);

    QCOMPARE(store->titleNames(), (QStringList { "Dr", "Master", "Mr", "Mrs", "Ms", "Professor" }));
    QVERIFY(!store->contains(QStringLiteral("titles/Miss")));
    QVERIFY(!childKeys(store, QStringLiteral("titles")).contains(QString()));

    store->setSuffixes({ MNSuffix(QStringLiteral("Esq"), 0), MNSuffix(QString(), 1) });
    QCOMPARE(childKeys(store, QStringLiteral("suffixes")), QStringList { "Esq" });
}

void tst_titles::malformedValues()
{
    MNTestSettings settings;
    MNUserSettings *store = settings.store();
    // Gender and age names are read without regard to case, giving 2 and 1. The two entries that
    // are absent read as vip false and order 0.
    store->setValue(QStringLiteral("titles/Short"), QStringList { "FEMALE", "child" });
    // No entry here is a known value, so gender, age and order fall back to 0 and vip to false.
    store->setValue(QStringLiteral("titles/Odd"), QStringList { "other", "elder", "x", "y" });
    // A list kept as one text, with "^e" between its entries, must read like a real list: gender
    // 1, vip true, order 7.
    store->setValue(QStringLiteral("titles/Joined"), QStringLiteral("Male^eAdult^e1^e7"));
    store->setValue(QStringLiteral("suffixes/Bad"), QStringLiteral("many"));

    // An unknown age name reads as adult, with a warning, on every read.
    QTest::ignoreMessage(QtWarningMsg, "undefined age");
    // One call covers one message, and two reads follow: titles() and titleNames(). Another read
    // of the titles in this test would need another call.
    QTest::ignoreMessage(QtWarningMsg, "undefined age");
    const QList<MNTitle> titles = store->titles();
    // "Odd" and "Short" both have order 0 and are sorted by text, while "Joined" comes last with
    // 7.
    QCOMPARE(store->titleNames(), (QStringList { "Odd", "Short", "Joined" }));
    const MNTitle &odd = titles.at(0);
    QCOMPARE(odd.gender, 0);
    QCOMPARE(odd.age, 0);
    QCOMPARE(odd.vip, false);
    QCOMPARE(odd.order, 0);
    const MNTitle &shortOne = titles.at(1);
    QCOMPARE(shortOne.gender, 2);
    QCOMPARE(shortOne.age, 1);
    QCOMPARE(shortOne.vip, false);
    QCOMPARE(shortOne.order, 0);
    const MNTitle &joined = titles.at(2);
    QCOMPARE(joined.gender, 1);
    QCOMPARE(joined.vip, true);
    QCOMPARE(joined.order, 7);
    // "many" is no number, so the suffix is kept with order 0 and not dropped.
    QCOMPARE(store->suffixes().at(0).order, 0);
}

void tst_titles::titleDefaults_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("gender");
    QTest::addColumn<int>("age");
    QTest::addColumn<bool>("vip");

    QTest::newRow("exact") << "Master" << true << 1 << 1 << false;
    QTest::newRow("upper case") << "MR" << true << 1 << 0 << false;
    // The lookup ignores outer blanks, case and stops, so "  mrs. " finds "Mrs".
    QTest::newRow("blanks and stop") << "  mrs. " << true << 2 << 0 << false;
    QTest::newRow("stops removed") << "D.r." << true << 0 << 0 << false;
    // The test stores this title as "Sir.", so stops are ignored in the stored text as well as in
    // the one asked for.
    QTest::newRow("stored with stop") << "Sir" << true << 1 << 0 << true;
    QTest::newRow("unknown") << "Duke" << false << 0 << 0 << false;
    QTest::newRow("blank") << "   " << false << 0 << 0 << false;
    // Nothing is left once blanks and stops are removed, and that must count as not found and
    // match no title.
    QTest::newRow("only stops") << " .. " << false << 0 << 0 << false;
}

void tst_titles::titleDefaults()
{
    QFETCH(QString, title);
    QFETCH(bool, found);
    QFETCH(int, gender);
    QFETCH(int, age);
    QFETCH(bool, vip);

    MNTestSettings settings;
    MNUserSettings *store = settings.store();
    store->initDefaultTitlesAndSuffixes();
    QList<MNTitle> titles = store->titles();
    titles.append(MNTitle(QStringLiteral("Sir."), 1, 0, true, 7));
    store->setTitles(titles);

    // 7 and 8 are values that no title here has as gender or age. A title that is found overwrites
    // them, while an unknown one must leave all three variables as they were, so a caller can pass
    // in its current values.
    int outGender = 7;
    int outAge = 8;
    bool outVip = true;
    store->titleDefaults(title, outGender, outAge, outVip);
    if (found) {
        QCOMPARE(outGender, gender);
        QCOMPARE(outAge, age);
        QCOMPARE(outVip, vip);
    } else {
        QCOMPARE(outGender, 7);
        QCOMPARE(outAge, 8);
        QCOMPARE(outVip, true);
    }
}

void tst_titles::setParticles()
{
    MNTestSettings settings;
    MNUserSettings *store = settings.store();
    // The text is split at commas and each part trimmed and put in lower case. Empty parts and the
    // second "van" go, and the rest is sorted, leaving "de,van,x".
    store->setParticles(QStringLiteral("Van, de ,VAN,,x, "));
    QCOMPARE(store->value(QStringLiteral("misc/particules")).toString(),
             QStringLiteral("de,van,x"));
    QVERIFY(store->isParticle(QStringLiteral("X")));
    // "von" is a particle in a new store, as isParticle_data shows, so the new list replaces the
    // default one and does not add to it.
    QVERIFY(!store->isParticle(QStringLiteral("von")));
}

void tst_titles::isParticle_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("particle");

    QTest::newRow("Van") << "Van" << true;
    QTest::newRow("von") << "von" << true;
    QTest::newRow("DELLA") << "DELLA" << true;
    // Only whole words count: "vo" is merely the beginning of "von".
    QTest::newRow("vo") << "vo" << false;
    // The word is compared as given, so a caller has to trim it first.
    QTest::newRow("with blank") << "van " << false;
}

void tst_titles::isParticle()
{
    QFETCH(QString, word);
    QFETCH(bool, particle);

    MNTestSettings settings;
    QCOMPARE(settings.store()->isParticle(word), particle);
}

void tst_titles::lastNameSortKey_data()
{
    QTest::addColumn<QString>("lastName");
    QTest::addColumn<QString>("key");

    // Runs of blanks shrink to one, giving "van der Berg", then the leading "van" and "der" are
    // skipped and "Berg" is left.
    QTest::newRow("two particles") << "  van  der Berg "
                                   << "Berg";
    QTest::newRow("capital particle") << "Van Dyke"
                                      << "Dyke";
    // The last word stays even if it is a particle: "de" is skipped and "la" kept, so a name that
    // is not blank does not end up with an empty key.
    QTest::newRow("only particles") << "de la"
                                    << "la";
    QTest::newRow("one particle") << "van"
                                  << "van";
    QTest::newRow("inner blanks") << "Smith  Jones"
                                  << "Smith Jones";
    // Skipping stops at the first word that is no particle, so a later "van" stays in the key.
    QTest::newRow("trailing particle") << "Berg van"
                                       << "Berg van";
    QTest::newRow("blank") << "   "
                           << "";
}

void tst_titles::lastNameSortKey()
{
    QFETCH(QString, lastName);
    QFETCH(QString, key);

    MNTestSettings settings;
    QCOMPARE(settings.store()->lastNameSortKey(lastName), key);
}

void tst_titles::sortKeysFollowParticles()
{
    MNTestSettings settings;
    MNUserSettings *store = settings.store();
    const QString name = QStringLiteral("  van  der Berg ");
    // This first call also fills the cache that the next steps rely on.
    QCOMPARE(store->lastNameSortKey(name), QStringLiteral("Berg"));

    // The key is cached: a change behind the store's back is not seen...
    store->setValue(QStringLiteral("misc/particules"), QStringLiteral("van"));
    // Working the key out again with "van" as the only particle would give "der Berg", so "Berg"
    // shows that the earlier state is still in use. The extra blanks in the first spelling make no
    // difference.
    QCOMPARE(store->lastNameSortKey(QStringLiteral("van der Berg")), QStringLiteral("Berg"));
    // ...while setting the particles drops the cached keys.
    store->setParticles(QStringLiteral("van"));
    // Now "der" is an ordinary word, so skipping stops in front of it.
    QCOMPARE(store->lastNameSortKey(name), QStringLiteral("der Berg"));

    store->setParticles(QStringLiteral("van,der"));
    QCOMPARE(store->lastNameSortKey(name), QStringLiteral("Berg"));
    // Clearing the keys alone keeps the particles.
    store->clearLastNameSortKeys();
    // The key has to be worked out anew here, and the particles "van,der" set above give the same
    // result.
    QCOMPARE(store->lastNameSortKey(name), QStringLiteral("Berg"));
}

MN_TEST_GUILESS_MAIN(tst_titles)
#include "tst_titles.moc"
