// Splitting name cells into one name per guest, with the preset titles,
// suffixes and particles.
#include "mndocument.h"
#include "mnnamesplitter.h"
#include "mntestmain.h"
#include "mntestsupport.h"
#include "mnusersettings.h"

#include <QTest>

#include <memory>

namespace {

// "title/first/last/suffix/display" per name, "A" for an anonymous name with
// every text empty, names joined by "; ".
QString namesSplitterDescribe(const QList<MNSplitName> &names)
{
    // Guests are described in the order in which the splitter lists them, so the tests pin the
    // order as well as the texts.
    QStringList parts;
    for (const MNSplitName &name : names) {
        if (name.anonymous && name.title.isEmpty() && name.firstName.isEmpty()
            && name.lastName.isEmpty() && name.suffix.isEmpty() && name.displayName.isEmpty()) {
            parts << QStringLiteral("A");
            continue;
        }
        // The arg() with several strings fills the places in one pass, so a "%1" inside a name is
        // not replaced in turn. Empty texts keep their slashes: a lone first name Smith becomes
        // "/Smith///Smith".
        parts << QStringLiteral("%1%2/%3/%4/%5/%6")
                         .arg(name.anonymous ? QStringLiteral("anon:") : QString(), name.title,
                              name.firstName, name.lastName, name.suffix, name.displayName);
    }
    // No names join to an empty string, which is what the rows for empty input expect.
    return parts.join(QStringLiteral("; "));
}

} // namespace

class TestNameSplitter : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void oneFullName_data();
    void oneFullName();
    void columns_data();
    void columns();
    void withoutTitles();
    void parseKeepsTextSpelling();

private:
    QStringList titles() const;
    QStringList suffixes() const;
    std::unique_ptr<MNTestSettings> m_settings;
};

void TestNameSplitter::init()
{
    // Qt Test calls init() before each data row too, so a row starts with newly made settings. The
    // default titles and suffixes have to be in the store before the test body calls titles() and
    // suffixes().
    m_settings = std::make_unique<MNTestSettings>();
    m_settings->store()->initDefaultTitlesAndSuffixes();
}

void TestNameSplitter::cleanup()
{
    m_settings.reset();
}

QStringList TestNameSplitter::titles() const
{
    // The plan lives for this call alone; the list is returned by value and outlives it.
    MNDocument plan;
    return plan.titleChoices(true, true, false, false, true);
}

QStringList TestNameSplitter::suffixes() const
{
    MNDocument plan;
    return plan.suffixChoices(true, true, false, false, true);
}

void TestNameSplitter::oneFullName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("names");
    QTest::newRow("first last") << "John Smith" << "/John/Smith//John Smith";
    // A single word is taken as the first name and the last name stays empty, unless a title
    // stands before it, as the next row shows.
    QTest::newRow("one word") << "Smith" << "/Smith///Smith";
    // After a title the single word is the last name: "Mr Smith" gives title Mr, no first name,
    // last name Smith.
    QTest::newRow("title and one word") << "Mr Smith" << "Mr//Smith//Mr Smith";
    QTest::newRow("title with full stop") << "Mr. Smith" << "Mr.//Smith//Mr. Smith";
    QTest::newRow("title and suffix") << "Dr Jane Doe MBE" << "Dr/Jane/Doe/MBE/Dr Jane Doe MBE";
    // The particle opens the last name, so the split falls before "van" and not before the last
    // word.
    QTest::newRow("particle") << "Ludwig van Beethoven"
                              << "/Ludwig/van Beethoven//Ludwig van Beethoven";
    QTest::newRow("particle first") << "van Dyke" << "//van Dyke//van Dyke";
    // The first name goes to the first partner alone; the second gets the own title and the shared
    // last name.
    QTest::newRow("couple with first name")
            << "Mr and Ms John Smith" << "Mr/John/Smith//Mr John Smith; Ms//Smith//Ms Smith";
    // The comparison is exact, blanks included: the first display name has two blanks around the
    // empty first name, the second has one.
    QTest::newRow("couple without first name")
            << "Mr & Ms Smith" << "Mr//Smith//Mr  Smith; Ms//Smith//Ms Smith";
    QTest::newRow("couple any case") << "MR AND mrs Lee" << "MR//Lee//MR  Lee; mrs//Lee//mrs Lee";
    // John has no last name of his own and takes the one that follows in the cell. It is not lent
    // the other way: in the row "placeholder case sensitive" Guest stays without Smith.
    QTest::newRow("shared last name")
            << "John and Mary Smith" << "/John/Smith//John Smith; /Mary/Smith//Mary Smith";
    QTest::newRow("placeholder") << "John Smith and guest" << "/John/Smith//John Smith; A";
    QTest::newRow("partner after slash") << "Ann Lee/partner" << "/Ann/Lee//Ann Lee; A";
    // The number counts guests beyond the named one, so "+ 2" makes three entries in all.
    QTest::newRow("plus two") << "John Smith + 2" << "/John/Smith//John Smith; A; A";
    QTest::newRow("placeholder case sensitive")
            << "John Smith and Guest" << "/John/Smith//John Smith; /Guest///Guest";
    // Digits count guests after a plus sign; standing alone they are read like any single word, as
    // a first name.
    QTest::newRow("number alone") << "3" << "/3///3";
    // Between names the upper-case "AND" does not separate, so one guest has the first name "John
    // AND Mary". Between two titles it does join, as "MR AND mrs Lee" shows.
    QTest::newRow("upper-case and joins")
            << "John AND Mary Smith" << "/John AND Mary/Smith//John AND Mary Smith";
    // A title inside a name is not the start of a couple.
    QTest::newRow("title only at the start")
            << "Tom Williams and Mrs Jane Smith"
            << "/Tom/Williams//Tom Williams; Mrs/Jane/Smith//Mrs Jane Smith";
    // The full stop of "Dr." is no wildcard.
    QTest::newRow("escaped title") << "Drs and Ms Lee" << "/Drs/Lee//Drs Lee; Ms//Lee//Ms Lee";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("separators only") << " , & " << "";
}

void TestNameSplitter::oneFullName()
{
    QFETCH(QString, text);
    QFETCH(QString, names);
    QStringList titleList = titles();
    // This entry holds a character that is special in a pattern. Were it used unescaped, "Dr."
    // would match "Drs" and make a couple of "Drs and Ms Lee".
    titleList.prepend(QStringLiteral("Dr."));
    // The constructor does the splitting and leaves the result in names. Just the full-name column
    // is filled here, with no additional guests, and the minimum of -1 pads nothing.
    const MNNameSplitter splitter(titleList, suffixes(), {}, {}, {}, {}, {text}, 0, -1, false);
    QCOMPARE(namesSplitterDescribe(splitter.names), names);
}

void TestNameSplitter::columns_data()
{
    QTest::addColumn<QStringList>("firsts");
    QTest::addColumn<QStringList>("lasts");
    QTest::addColumn<QStringList>("suffixValues");
    QTest::addColumn<QStringList>("fulls");
    QTest::addColumn<int>("additional");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<bool>("single");
    QTest::addColumn<QString>("names");
    // One name and two additional guests make three, and the minimum of four then adds one more:
    // John Smith and three anonymous guests. The minimum is a total, not a further addition.
    QTest::newRow("additional and minimum")
            << QStringList() << QStringList() << QStringList() << QStringList{"John Smith"} << 2
            << 4 << false << "/John/Smith//John Smith; A; A; A";
    QTest::newRow("nothing found ignores the numbers")
            << QStringList() << QStringList() << QStringList() << QStringList{""} << 2 << 4
            << false << "";
    QTest::newRow("first names shared last name")
            << QStringList{"John & Mary"} << QStringList{"Smith"} << QStringList()
            << QStringList() << 0 << -1 << false
            << "/John/Smith//John Smith; /Mary/Smith//Mary Smith";
    // With one guest per cell the columns are paired by position. The second row of last names is
    // missing, so Mary has none, while the row before, which splits a cell, shares Smith.
    QTest::newRow("single guest per cell")
            << QStringList{"John", "Mary"} << QStringList{"Smith"} << QStringList()
            << QStringList() << 0 << -1 << true << "/John/Smith//John Smith; /Mary///Mary";
    // The flag turns off splitting inside the cell, but the additional guest is still appended.
    QTest::newRow("single guest keeps separators")
            << QStringList() << QStringList() << QStringList() << QStringList{"John and Mary Smith"}
            << 1 << -1 << true << "/John and Mary/Smith//John and Mary Smith; A";
    // The comma splits suffixes only when there are several guests to hand them to; the next row
    // gives Jr to the first and PhD to the second.
    QTest::newRow("suffix whole for one guest")
            << QStringList() << QStringList() << QStringList{"Jr, PhD"}
            << QStringList{"John Smith"} << 0 << -1 << false
            << "/John/Smith/Jr, PhD/John Smith";
    QTest::newRow("suffix split for several")
            << QStringList() << QStringList() << QStringList{"Jr, PhD"}
            << QStringList{"John and Mary Smith"} << 0 << -1 << false
            << "/John/Smith/Jr/John Smith; /Mary/Smith/PhD/Mary Smith";
    // "+ n" counts further guests in whichever column it stands.
    QTest::newRow("plus one in the last name column")
            << QStringList{"Ann"} << QStringList{"O'Brien + 1"} << QStringList() << QStringList()
            << 0 << -1 << false << "/Ann/O'Brien//Ann O'Brien; anon://O'Brien//";
    // Of the two further guests the first takes the last name Lee, without a display name, and the
    // second stays wholly empty.
    QTest::newRow("plus two in the first name column")
            << QStringList{"Ann + 2"} << QStringList{"Lee"} << QStringList() << QStringList() << 0
            << -1 << false << "/Ann/Lee//Ann Lee; anon://Lee//; A";
}

void TestNameSplitter::columns()
{
    QFETCH(QStringList, firsts);
    QFETCH(QStringList, lasts);
    QFETCH(QStringList, suffixValues);
    QFETCH(QStringList, fulls);
    QFETCH(int, additional);
    QFETCH(int, minimum);
    QFETCH(bool, single);
    QFETCH(QString, names);
    const MNNameSplitter splitter(titles(), suffixes(), {}, firsts, lasts, suffixValues, fulls,
                                  additional, minimum, single);
    QCOMPARE(namesSplitterDescribe(splitter.names), names);
}

void TestNameSplitter::withoutTitles()
{
    // No title list means no couple: nobody is lost.
    const MNNameSplitter splitter({}, {}, {}, {}, {}, {}, {QStringLiteral("John and Mary Smith")},
                                  0, -1, false);
    QCOMPARE(namesSplitterDescribe(splitter.names),
             QStringLiteral("/John/Smith//John Smith; /Mary/Smith//Mary Smith"));

    // A title entry "." matches only itself.
    const MNNameSplitter dot({QStringLiteral(".")}, {}, {}, {}, {}, {}, {QStringLiteral("Ann")},
                             0, -1, false);
    QCOMPARE(namesSplitterDescribe(dot.names), QStringLiteral("/Ann///Ann"));
}

void TestNameSplitter::parseKeepsTextSpelling()
{
    // No cells are passed, so this splitter serves just to hold the title and suffix lists for the
    // direct call of parseFullName().
    const MNNameSplitter splitter({QStringLiteral("Mr"), QStringLiteral("Dr")},
                                  {QStringLiteral("Jr"), QStringLiteral("OBE")}, {}, {}, {}, {},
                                  {}, 0, -1, false);
    QString title, first, last, suffix;
    // Titles are taken from the front and suffixes from the back, several of each and in any case:
    // "dr. mr" and "obe JR" come off, "Ann" is the first name, and "de" starts the last name. The
    // blanks around the text are dropped, the spelling stays.
    splitter.parseFullName(QStringLiteral("  dr. mr Ann de la Cruz obe JR "), title, first, last,
                           suffix);
    QCOMPARE(QStringList({title, first, last, suffix}),
             QStringList({"dr. mr", "Ann", "de la Cruz", "obe JR"}));
}

// The class with Q_OBJECT is declared in a .cpp file, so the moc output has to be included below
// it; without it the meta-object would be undefined at link time.
MN_TEST_GUILESS_MAIN(TestNameSplitter)
#include "tst_namesplitter.moc"
