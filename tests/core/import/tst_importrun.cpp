// The import run on a scratch plan: cell values, seats and proximities,
// matching and merging with existing guests, duplicates, the issues file and
// the result page's lines.
#include "mndocument.h"
#include "mnexportdata.h"
#include "mnexportroundtrip.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnimportfields.h"
#include "mnimportmapping.h"
#include "mnimportrun.h"
#include "mnimportvalues.h"
#include "mnplanbuilder.h"
#include "mntable.h"
#include "mntestmain.h"
#include "mntestsupport.h"
#include "mnusersettings.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

namespace F = MNImportField;

// Opens without QIODevice::Text, so line ends arrive as written and the tests can tell "\r\n" from
// "\n" on each platform. A file that can't be opened gives a null string, which then fails the
// caller's text check instead of stopping here.
QString importRunTestRead(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace

// Each test slot builds its own plan in memory, runs MNImportRun over rows given in code and then
// looks at both the plan and the run's public results. A slot whose name ends in _data supplies
// the rows for the slot of the same name without that ending, and Qt Test calls init() and
// cleanup() around each of those rows.
class TestImportRun : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void words_data();
    void words();
    void customValues_data();
    void customValues();
    void pictures_data();
    void pictures();
    void issuesFile();
    void allRowsSkipped();
    void groupsAndValues();
    void seats();
    void proximities();
    void matchAndUpdate();
    void mergeChoices();
    void lockedGuestKeepsSeat();
    void reimportedGuestHoldsItsOwnSeat_data();
    void reimportedGuestHoldsItsOwnSeat();
    void duplicates();
    void repeatedIdsGetFreshOnes();
    void messagesEscapeCells();
    void rowsLeftOutAreReported();
    void progressByTime_data();
    void progressByTime();
    void exportedGuestsComeBack_data();
    void exportedGuestsComeBack();

private:
    // Pairs the column fields with the rows by position: fields.at(0) says what the first cell of
    // each row holds.
    MNImportRunSettings settingsFor(const QList<int> &fields, const QList<QStringList> &rows);
    // Created in init() and released in cleanup(), so a test body can count on both this and m_dir
    // being set.
    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Runs before each test function and each data row, so that neither settings nor files left by one
// case can reach the next.
void TestImportRun::init()
{
    m_settings = std::make_unique<MNTestSettings>();
    m_settings->store()->initDefaultTitlesAndSuffixes();
    m_dir = std::make_unique<QTemporaryDir>();
}

// Dropping the QTemporaryDir deletes the folder with the issues files and pictures the test wrote
// there.
void TestImportRun::cleanup()
{
    m_dir.reset();
    m_settings.reset();
}

// The rows come straight from the test, so guests.csv is never written: its path serves as a name
// in the issues file's heading. Both paths are the same for each call within a test, so a second
// run there writes to the same issues file as the first.
MNImportRunSettings TestImportRun::settingsFor(const QList<int> &fields,
                                               const QList<QStringList> &rows)
{
    MNImportRunSettings settings;
    settings.columnFields = fields;
    settings.rows = MNImportCells::fromRows(rows);
    settings.sourceFile = m_dir->filePath(QStringLiteral("guests.csv"));
    settings.issuesFile = m_dir->filePath(QStringLiteral("import_issues.txt"));
    return settings;
}

// Each data row lists cells and the numbers expected for them in the same order; "kind" chooses
// the function that words() calls.
void TestImportRun::words_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QList<int>>("values");
    // Case doesn't matter, and several words share a state: "declined", "Not Coming" and "Regrets"
    // all give 3. "unconfirmed" must give 2 although it contains "confirmed", which gives 1, so a
    // plain search for the shorter word would go wrong. An unknown word such as "maybe" gives 0,
    // just as an empty cell does.
    QTest::newRow("rsvp") << "rsvp"
                          << QStringList{"Arrived", "YES", "Sent", "declined", "Not Coming",
                                         "Regrets", "cancelled", "maybe", "", "confirmed",
                                         "unconfirmed", "Unopened"}
                          << QList<int>{5, 1, 2, 3, 3, 3, 4, 0, 0, 1, 2, 2};
    // The full word or its first letter counts, in either case. "woman" gives 0, the same as an
    // empty cell, although it contains "man".
    QTest::newRow("gender") << "gender" << QStringList{"Female", "F", "Male", "m", "woman", ""}
                            << QList<int>{2, 2, 1, 1, 0, 0};
    // Of these words "Child" alone gives 1; "Teen" falls back to 0 like "Adult".
    QTest::newRow("age") << "age" << QStringList{"Child", "Adult", "Teen"} << QList<int>{1, 0, 0};
    // "1" and "x" do not mean yes here, unlike in a yes/no custom field, where customValues_data()
    // expects "1" to be true.
    QTest::newRow("vip") << "vip" << QStringList{"Yes", "VIP", "v", "No", "1", "x"}
                         << QList<int>{1, 1, 1, 0, 0, 0};
    // Counts above 999 are cut to 999, so 2500 becomes 999. Space around the digits is ignored, a
    // word gives 0, and -1 comes through unchanged, so a caller can't take the result to be zero
    // or more.
    QTest::newRow("guest count") << "count" << QStringList{"2500", "12", "two", " 3\n", "-1"}
                                 << QList<int>{999, 12, 0, 3, -1};
}

// The results are gathered into one list before the comparison, so a wrong value is reported with
// its index in "cells". A kind that matches none of the names falls through to the guest count.
void TestImportRun::words()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, cells);
    QFETCH(QList<int>, values);
    QList<int> found;
    for (const QString &cell : cells) {
        if (kind == QLatin1String("rsvp"))
            found << importRsvpState(cell);
        else if (kind == QLatin1String("gender"))
            found << importGender(cell);
        else if (kind == QLatin1String("age"))
            found << importAge(cell);
        else if (kind == QLatin1String("vip"))
            found << int(importVip(cell));
        else
            found << importGuestCount(cell);
    }
    QCOMPARE(found, values);
}

// An invalid QVariant in the "value" column means that the field's default is expected back. The
// types used are 0 for yes/no, 1 for text, 2 for number, 3 for currency and 4 for selection, whose
// value is an index into the field's options.
void TestImportRun::customValues_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QStringList>("issues");
    const QVariant yesNoDefault(false);
    QTest::newRow("yes/no true") << 0 << "True" << QVariant(true) << QStringList();
    QTest::newRow("yes/no 1") << 0 << "1" << QVariant(true) << QStringList();
    QTest::newRow("yes/no no") << 0 << "no" << QVariant(false) << QStringList();
    // An unrecognised word leaves the default in place and adds an issue; the empty cell in the
    // next row does the same without an issue.
    QTest::newRow("yes/no maybe") << 0 << "maybe" << QVariant()
                                  << QStringList{"Unrecognised Yes/No value 'maybe' in the "
                                                 "'Field' column"};
    QTest::newRow("yes/no empty") << 0 << "" << QVariant() << QStringList();
    QTest::newRow("number") << 2 << "12" << QVariant(12) << QStringList();
    // A number with decimals is refused, not rounded: 12.5 yields neither 12 nor 13 but the
    // default.
    QTest::newRow("number with decimals")
            << 2 << "12.5" << QVariant()
            << QStringList{"Unrecognised Number value '12.5' in the 'Field' column"};
    // The sign is dropped and the amount rounded to two decimals, so $12.345 becomes 12.35.
    QTest::newRow("currency sign") << 3 << "$12.345" << QVariant(QStringLiteral("12.35"))
                                   << QStringList();
    // A thousands comma makes the whole amount unrecognised, so 1,200 can't slip in as 1.
    QTest::newRow("currency thousands")
            << 3 << "1,200" << QVariant()
            << QStringList{"Unrecognised Currency value '1,200' in the 'Field' column"};
    // "fish" finds "Fish", the first option, hence index 0.
    QTest::newRow("selection any case") << 4 << "fish" << QVariant(0) << QStringList();
    // An option the field already holds is found even though it contains a comma, so the match has
    // to come before commas are cleaned out. The leading blank is ignored, and the third option
    // gives index 2.
    QTest::newRow("selection held, comma and all") << 4 << " Tea, coffee" << QVariant(2)
                                                    << QStringList();
    // An unknown option gives -1, not the default of 1, which is what an empty cell gets. The two
    // cases have to stay apart.
    QTest::newRow("selection unknown") << 4 << "Soup" << QVariant(-1)
            << QStringList{"Unrecognised Selection value 'Soup' in the 'Field' column"};
    QTest::newRow("selection empty") << 4 << "" << QVariant() << QStringList();
    // Two issues in a fixed order: first what the cleaning changed, then the failed match. The
    // second quotes the cell as it stood in the file, so the user can find it there.
    QTest::newRow("selection cleaned")
            << 4 << "Fish, chips" << QVariant(-1)
            << QStringList{"'Fish, chips' modified to 'Fish chips' in the 'Field' column (max "
                           "selection length=30, commas not allowed)",
                           "Unrecognised Selection value 'Fish, chips' in the 'Field' column"};
    // The cell holds "%1", which is also a place marker for QString::arg(). Filling the message
    // with one arg() call after another would put a later value inside the user's text; the
    // expected messages show it intact. The comma becomes a blank here, as there is none after it.
    QTest::newRow("selection cleaned, per cent signs kept")
            << 4 << "50%1,off" << QVariant(-1)
            << QStringList{"'50%1,off' modified to '50%1 off' in the 'Field' column (max "
                           "selection length=30, commas not allowed)",
                           "Unrecognised Selection value '50%1,off' in the 'Field' column"};
    // Cut to 30 characters at a blank: the blank goes too.
    QTest::newRow("selection cut at a blank")
            << 4 << "Friends of the bride from the old school" << QVariant(-1)
            << QStringList{"'Friends of the bride from the old school' modified to 'Friends of "
                           "the bride from the' in the 'Field' column (max selection length=30, "
                           "commas not allowed)",
                           "Unrecognised Selection value 'Friends of the bride from the old "
                           "school' in the 'Field' column"};
    // Empty text is a value in its own right: the result is an empty string, not the default.
    QTest::newRow("text empty") << 1 << "" << QVariant(QString()) << QStringList();
}

// Checks the returned value and the issues together, since an unrecognised cell shows itself in
// both.
void TestImportRun::customValues()
{
    QFETCH(int, type);
    QFETCH(QString, cell);
    QFETCH(QVariant, value);
    QFETCH(QStringList, issues);
    // The defaults are picked to stand out: index 1 and the word "default" are not the expected
    // value of any row, so a fallback can't be mistaken for a cell that was read.
    const QVariant defaultValue = type == 4 ? QVariant(1) : QVariant(QStringLiteral("default"));
    const MNCustomGuestField field(type, QStringLiteral("Field"),
                                   type == 4 ? QStringList{"Fish", "Meat", "Tea, coffee"}
                                             : QStringList(),
                                   defaultValue, QString(), 1.0, 0);
    QStringList found;
    const QVariant result = importCustomValue(field, defaultValue, cell, &found);
    QCOMPARE(found, issues);
    // An invalid expected value stands for the default. Currency is compared as text, so that the
    // two decimals count and not how the variant stores the amount.
    if (!value.isValid())
        QCOMPARE(result, defaultValue);
    else if (type == 3)
        QCOMPARE(result.toString(), value.toString());
    else
        QCOMPARE(result, value);
}

// Pictures are fitted into 128 by 128 with their proportions kept. For 300 x 200 the height is 200
// * 128 / 300 = 85.3, stored as 85; for 100 x 300 the width is 42.7, stored as 43. A picture that
// just fits keeps its size.
void TestImportRun::pictures_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("stored");
    QTest::newRow("wide") << QSize(300, 200) << QSize(128, 85);
    QTest::newRow("tall") << QSize(100, 300) << QSize(43, 128);
    QTest::newRow("small enough") << QSize(128, 128) << QSize(128, 128);
}

// Covers a picture that can be read, a file that isn't there and a file that isn't a picture; the
// last two come back as an issue text.
void TestImportRun::pictures()
{
    QFETCH(QSize, size);
    QFETCH(QSize, stored);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(m_dir->filePath(QStringLiteral("ann.face.png"))));
    // Relative paths start from the source file's folder.
    const MNImportPicture picture = readImportPicture(QStringLiteral("ann.face.png"), m_dir->path());
    QVERIFY2(picture.issue.isEmpty(), qPrintable(picture.issue));
    QCOMPARE(picture.picture.size(), stored);
    // The name ends at the first full stop, not at the last: "ann.face.png" gives "ann", not
    // "ann.face".
    QCOMPARE(picture.picture.name(), QStringLiteral("ann"));
    QCOMPARE(picture.picture.format(), QStringLiteral("PNG"));

    QCOMPARE(readImportPicture(QStringLiteral("missing.png"), m_dir->path()).issue,
             QStringLiteral("Cannot find guest image file 'missing.png'"));
    // The name ends in .png but the content is text, so the file is found and then fails to load.
    // It is closed before the read so that the text has reached the disk. The path is absolute,
    // which is why an empty folder will do.
    QFile notImage(m_dir->filePath(QStringLiteral("notes.png")));
    QVERIFY(notImage.open(QIODevice::WriteOnly));
    notImage.write("plain text");
    notImage.close();
    QCOMPARE(readImportPicture(notImage.fileName(), QString()).issue,
             QStringLiteral("Cannot open guest image file '%1' as image").arg(notImage.fileName()));
}

// The same issue is followed to the issues file, the issue count and the result page.
void TestImportRun::issuesFile()
{
    MNDocument plan;
    MNPlanBuilder(plan).table(QStringLiteral("T1"), 4).add();
    // Row 1 names a table of the plan and row 2 one that doesn't exist, so one issue is expected,
    // numbered from 1 as the user counts rows.
    MNImportRunSettings settings = settingsFor({F::FullName, F::Table},
                                               {{"Ann Lee", "T1"}, {"Bob Day", "T9"}});
    MNImportRun run(plan, plan.guests(), settings);
    run.run();
    const QString text = importRunTestRead(settings.issuesFile);
    QVERIFY2(text.startsWith(QStringLiteral("Importing %1 at ").arg(settings.sourceFile)), qPrintable(text));
    // The heading ends in "\r\n" but the issue line in "\n" alone. Splitting at "\r\n" therefore
    // gives two parts, and the second still carries its newline.
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(1), QStringLiteral("Row 2 : No table named 'T9'\n"));
    QCOMPARE(run.issueCount, 1);
    QVERIFY(run.resultLines().contains(
            MNImportRun::redText(QStringLiteral("->Row 2 : No table named 'T9'"))));
    QVERIFY(run.resultLines().last().startsWith(QStringLiteral("Issue log at <a href=\"file://")));

    // A run without issues still writes the file, with "No errors" under the heading.
    // settingsFor() gives the same path as before, so settings.issuesFile now holds this second
    // run's text.
    MNDocument clean;
    MNImportRun cleanRun(clean, {}, settingsFor({F::FullName}, {{"Ann Lee"}}));
    cleanRun.run();
    QVERIFY(importRunTestRead(settings.issuesFile).endsWith(QStringLiteral("\r\nNo errors")));
    // The whole list is compared, which also shows that no link to the issue log is added when
    // there are no issues.
    QCOMPARE(cleanRun.resultLines(),
             QStringList({"Imported guest(s): 1", "Existing guest(s): 0",
                          "Matches by First name+Last name between imported and existing guests: 0"}));
    QCOMPARE(cleanRun.promptLines(0, 0, 1),
             QStringList{"Uncheck any guests you don't wish to import"});
}

// With an 'import this row' column, "No", "false", " n" and also an empty cell leave the row out.
// With all rows out, neither guests nor groups may appear in the plan.
void TestImportRun::allRowsSkipped()
{
    MNDocument plan;
    MNImportRun run(plan, {}, settingsFor({F::FullName, F::ImportThisRow},
                                          {{"Ann Lee", "No"}, {"Bob Day", "false"},
                                           {"Cy Fox", ""}, {"Di Moe", " n"}}));
    run.run();
    QVERIFY(run.allRowsSkipped());
    QVERIFY(plan.guests().isEmpty());
    QVERIFY(plan.groups().isEmpty());

    // Any other text lets a row in, so "?" counts as yes like "Y". The first run left the plan
    // empty, so the two guests found are both from this run.
    MNImportRun some(plan, {}, settingsFor({F::FullName, F::ImportThisRow},
                                           {{"Ann Lee", "Y"}, {"Bob Day", "?"}, {"Cy Fox", "no"}}));
    some.run();
    QVERIFY(!some.allRowsSkipped());
    QCOMPARE(plan.guests().size(), 2);
}

// Follows how one row becomes one or more guests, and how groups and repeated columns are shared
// out among them.
void TestImportRun::groupsAndValues()
{
    MNDocument plan;
    MNGroup *lees = MNPlanBuilder(plan).group(QStringLiteral("Lee"));
    // The meal field has three columns and field 14 two. Row 1 makes two guests, row 2 makes Jo
    // and one unnamed guest, and row 3 makes one guest, which adds up to the five checked below.
    MNImportRunSettings settings = settingsFor(
            {F::FullName, F::Group, F::Meal, F::Meal, F::Meal, 14, 14, 16, F::Id},
            {{"Mr & Mrs Lee", "Lee", "Fish", "", "", "a", "b", "YES", "ID1"},
             {"Jo Day + 1", "lee", "", "Soup", "", "", "", "sent", ""},
             {"+ 2", "", "", "", "", "", "", "", ""}});
    MNImportRun run(plan, {}, settings);
    run.run();
    QCOMPARE(run.importedGuests.size(), 5);
    MNGuest *mr = run.importedGuests.at(0);
    MNGuest *mrs = run.importedGuests.at(1);
    QCOMPARE(mr->group(), lees); // same name and case: the plan's group
    QCOMPARE(mrs->group(), lees);
    QCOMPARE(mr->gender(), 1); // from the title
    QCOMPARE(mrs->gender(), 2);
    // A title written with a full stop brings the same defaults.
    MNDocument dotted;
    MNImportRun withDot(dotted, {}, settingsFor({F::FullName}, {{"Mrs. Ann Lee"}, {"Dr. Bo Day"}}));
    withDot.run();
    QCOMPARE(withDot.importedGuests.at(0)->title(), QStringLiteral("Mrs."));
    QCOMPARE(withDot.importedGuests.at(0)->gender(), 2);
    QCOMPARE(mr->rsvp(), 1);
    // The row's ID can belong to one guest only, so the first of the couple takes it and the
    // second has to have another.
    QCOMPARE(mr->id(), QStringLiteral("ID1"));
    QVERIFY(mrs->id() != QStringLiteral("ID1"));
    MNGuest *jo = run.importedGuests.at(2);
    QCOMPARE(jo->group()->name(), QStringLiteral("lee")); // case differs: a new group
    QVERIFY(run.importedGuests.at(3)->isAnon());
    // Several guests in a row: each takes its own column's value.
    QCOMPARE(jo->meal(), QString());
    QCOMPARE(run.importedGuests.at(3)->meal(), QStringLiteral("Soup"));
    // A number alone is a name.
    QCOMPARE(run.importedGuests.at(4)->firstName(), QStringLiteral("2"));

    // A row of nameless guests only is grouped under the fallback name.
    MNDocument nameless;
    // The count of 2 makes two guests of a row that has no name. Without a count such a row is
    // left out, as rowsLeftOutAreReported() shows.
    MNImportRunSettings anonymous =
            settingsFor({F::FirstName, F::NumGuests}, {{"", "2"}});
    anonymous.singleGuestPerRow = true;
    MNImportRun party(nameless, {}, anonymous);
    party.run();
    QCOMPARE(party.importedGuests.size(), 2);
    QCOMPARE(party.importedGuests.at(0)->group()->name(), QStringLiteral("quick insert"));

    // With a single guest in the row the repeated columns all belong to that guest. Empty meal
    // cells add nothing to "Fish", and the two notes are joined with a newline.
    MNDocument single;
    MNImportRun one(single, {},
                    settingsFor({F::FullName, F::Meal, F::Meal, F::Meal, 14, 14},
                                {{"Ann Lee", "Fish", "", "", "a", "b"}}));
    one.run();
    QCOMPARE(one.importedGuests.first()->meal(), QStringLiteral("Fish"));
    QCOMPARE(one.importedGuests.first()->notes(), QStringLiteral("a\nb"));

    // Grouping consecutive rows by last name.
    MNDocument byName;
    // Only neighbouring rows are grouped: Ann and Bo Lee share a group, Cy Fox has one, and Di Lee
    // gets a third because Cy's row stands between her and the other Lees.
    MNImportRunSettings grouping = settingsFor(
            {F::FullName}, {{"Ann Lee"}, {"Bo Lee"}, {"Cy Fox"}, {"Di Lee"}});
    grouping.groupSameLastName = true;
    MNImportRun grouped(byName, {}, grouping);
    grouped.run();
    QCOMPARE(grouped.importedGroups.size(), 3);
    QCOMPARE(grouped.importedGuests.at(0)->group(), grouped.importedGuests.at(1)->group());
    QVERIFY(grouped.importedGuests.at(3)->group() != grouped.importedGuests.at(0)->group());
}

// "T1" and "t1" are one name to the import, and the first such table is used, so rows 1 to 5 all
// compete for its two seats. The expected issues follow row order and trace how the table fills
// up.
void TestImportRun::seats()
{
    MNDocument plan;
    MNPlanBuilder builder(plan);
    MNTable *first = builder.table(QStringLiteral("T1"), 2).add();
    builder.table(QStringLiteral("t1"), 2).add();
    builder.table(QStringLiteral("Side"), 2).add();
    // Row 1 takes seat 2. Row 2 wants the same seat and stays unseated, which leaves the other
    // seat for row 3, so row 4 finds the table full. Row 5 is told the table is full, not that
    // seat 9 is invalid. Row 6 has no warning about the table name, as its RSVP already rules out
    // a seat. Row 7 reaches the seat check because Side is empty.
    MNImportRunSettings settings = settingsFor(
            {F::FullName, F::Table, F::Seat, 16},
            {{"A A", "T1", "2", ""},
             {"B B", "T1", "2", ""},
             {"C C", "T1", "", ""},
             {"D D", "T1", "", ""},
             {"E E", "t1", "9", ""},
             {"F F", "t1", "", "declined"},
             {"G G", "Side", "9", ""}});
    MNImportRun run(plan, {}, settings);
    run.run();
    MNTable *table = nullptr;
    int seat = -1;
    QVERIFY(plan.findGuest(run.importedGuests.at(0), &table, &seat));
    QCOMPARE(table, first);
    // Seats count from 1 in the file and from 0 in the plan, so cell "2" is seat 1 here.
    QCOMPARE(seat, 1);
    QCOMPARE(run.issues[size_t(MNImportIssue::TablesSeats)],
             QStringList({
                     "Row 1 : More than one table has the name 'T1' (tables names are not case "
                     "sensitive)",
                     "Row 2 : More than one table has the name 'T1' (tables names are not case "
                     "sensitive)",
                     "Row 2 : A guest is already assigned to seat 2 on table 'T1'",
                     "Row 3 : More than one table has the name 'T1' (tables names are not case "
                     "sensitive)",
                     "Row 4 : More than one table has the name 'T1' (tables names are not case "
                     "sensitive)",
                     "Row 4 : Too many guests assigned to table 'T1'",
                     "Row 5 : More than one table has the name 't1' (tables names are not case "
                     "sensitive)",
                     "Row 5 : Too many guests assigned to table 't1'",
                     "Row 6 : RSVP status does not allow seat assignment. Import with "
                     "RSVP=Accepted or change 'Allow seat assignment with RSVP' in the "
                     "'Preferences' window",
                     "Row 7 : Invalid seat number/name '9'",
             }));
}

// Names in a proximity cell are separated by commas and looked up among the plan's guests (Zed
// Ray) as well as the imported ones (Ann Lee).
void TestImportRun::proximities()
{
    MNDocument plan;
    MNGuest *zed = MNPlanBuilder(plan).guest(QStringLiteral("Zed"), QStringLiteral("Ray")).add();
    // Row 1 makes two guests, and the cell applies to both of them. That is why both end up next
    // to Zed, and why the unknown 'Nobody' is reported twice for the one row.
    MNImportRunSettings settings =
            settingsFor({F::FullName, F::NextTo, F::NotNearTo},
                        {{"Ann and Bo Lee", "Zed Ray, Nobody", ""},
                         {"Cy Fox", "Ann Lee, Cy Fox", "Ann Lee"}});
    MNImportRun run(plan, plan.guests(), settings);
    run.run();
    MNGuest *ann = run.importedGuests.at(0);
    MNGuest *bo = run.importedGuests.at(1);
    MNGuest *cy = run.importedGuests.at(2);
    QCOMPARE(plan.proximity(ann, zed), 0);
    QCOMPARE(plan.proximity(bo, zed), 0);
    QCOMPARE(plan.proximity(cy, ann), 4); // not near to comes last and wins
    // A guest can't be next to himself: the value stays at 2, and his own name is reported as
    // unrecognised.
    QCOMPARE(plan.proximity(cy, cy), 2);
    QCOMPARE(run.issues[size_t(MNImportIssue::Proximities)],
             QStringList({"Row 1 : 'Next to' proximity 'Nobody' unrecognised",
                          "Row 1 : 'Next to' proximity 'Nobody' unrecognised",
                          "Row 2 : 'Next to' proximity 'Cy Fox' unrecognised"}));
}

// An update copies the imported row onto the existing guest and then takes the imported one out of
// the plan. The test checks the plan after that and the change texts the run keeps for each guest.
void TestImportRun::matchAndUpdate()
{
    MNDocument plan;
    MNPlanBuilder builder(plan);
    MNGroup *smiths = builder.group(QStringLiteral("Smith"));
    MNGuest *john = builder.guest(QStringLiteral("John"), QStringLiteral("Smith"))
                            .meal(QStringLiteral("Fish")).group(smiths).add();
    MNGuest *eve = builder.guest(QStringLiteral("Eve"), QStringLiteral("Ray")).group(smiths).add();
    // The blanks and small letters of " john " and " smith " don't prevent a match with John
    // Smith. The second row names him again, but an existing guest is matched once, so that row
    // has to stay a guest of its own.
    MNImportRunSettings settings =
            settingsFor({F::FirstName, F::LastName, F::Meal, F::NextTo},
                        {{" john ", " smith ", "", "Eve Ray"}, {"John", "Smith", "Soup", ""},
                         {"New", "Guest", "Meat", ""}});
    settings.reimportedMerge = MNImportMerge::Update;
    settings.mergingShown = true;
    MNImportRun run(plan, plan.guests(), settings);
    run.run();
    QCOMPARE(run.matchedExistingGuests.size(), 1);
    QCOMPARE(run.matchedExistingGuests.value(john), run.importedGuests.at(0));
    QVERIFY(run.resultLines().contains(QStringLiteral(
            "Matches by First name+Last name between imported and existing guests: 1")));
    // In an update an empty cell is a value too: it clears the meal John had. The run counts such
    // losses in clearedValues so that the page can warn the user.
    QCOMPARE(john->meal(), QString());
    QCOMPARE(run.propertyChanges.value({john, MNGuestProperty::MealId}),
             QStringLiteral("Meal: Fish -> "));
    QCOMPARE(run.clearedValues, 1);
    QVERIFY(run.promptLines(0, 0, 0).contains(
            QStringLiteral("1 existing value will be cleared by an empty cell")));
    // The proximity was read for the imported guest and has to move over to John in the merge, or
    // it would be lost with the merged row.
    QCOMPARE(plan.proximity(john, eve), 0);
    QCOMPARE(run.proximityChanges.value(john),
             QStringList{"Proximity to 'Eve Ray' changed from 'Neutral' to 'Next to'"});
    // The merged row is gone from the plan but still known to the run.
    QVERIFY(!plan.guests().contains(run.importedGuests.at(0)));
    QVERIFY(!run.isGuestAlive(run.importedGuests.at(0)));
    // The key holds the names trimmed and in lower case, and it can still be asked for after the
    // guest has left the plan.
    QCOMPARE(run.duplicateKey(run.importedGuests.at(0)),
             QStringLiteral("First name='john' Last name='smith'"));
    // The second row for the same person stays a new guest, flagged as a
    // duplicate of the first among the imported ones.
    QVERIFY(plan.guests().contains(run.importedGuests.at(1)));
    QVERIFY(run.flagged.contains(run.importedGuests.at(1)));
    // John, Eve, the second John and New Guest; the merged first row no longer counts.
    QCOMPARE(plan.guests().size(), 4);
    // The row's group is named after its last name as written.
    QCOMPARE(john->group()->name(), QStringLiteral("smith"));
    QCOMPARE(run.groupMoves.value(john), QStringLiteral("Group: Smith -> smith"));
    QVERIFY(!run.groupMoves.contains(eve));
}

// Runs the same two rows under different merge choices. Ann is in both the plan and the file, Kim
// only in the plan and Bo only in the file, so each choice shows up in a different guest.
void TestImportRun::mergeChoices()
{
    MNDocument plan;
    MNPlanBuilder builder(plan);
    MNGuest *ann = builder.guest(QStringLiteral("Ann"), QStringLiteral("Lee")).add();
    MNGuest *kim = builder.guest(QStringLiteral("Kim"), QStringLiteral("Ode")).add();
    // The plan is put back from this copy before each run, as a run changes the plan it works on.
    const MNDocument saved(plan);

    struct Case
    {
        int reimported, newMerge, notReimported;
        int matches;
        QList<bool> excluded; // ann, kim, imported ann, imported bo
        int between;
    };
    // In the first case no matching takes place, so Ann counts as a duplicate between file and
    // plan. In the second the imported Ann is excluded as already present, and Kim because the
    // file doesn't name her. In the third Bo, the new guest, is excluded and Kim stays.
    const QList<Case> cases = {
            {MNImportMerge::AsDuplicates, 0, 0, 0, {false, false, false, false}, 1},
            {MNImportMerge::SkipReimported, 0, 1, 1, {false, true, true, false}, 0},
            {MNImportMerge::SkipReimported, 1, 0, 1, {false, false, true, true}, 0},
    };
    for (const Case &c : cases) {
        plan = saved;
        MNImportRunSettings settings =
                settingsFor({F::FullName}, {{"Ann Lee"}, {"Bo Day"}});
        settings.reimportedMerge = c.reimported;
        settings.newMerge = c.newMerge;
        settings.notReimportedMerge = c.notReimported;
        MNImportRun run(plan, plan.guests(), settings);
        run.run();
        // The plan was just replaced from the copy, so both guests are fetched again by position
        // instead of using the pointers from before the loop.
        ann = plan.guests().at(0);
        kim = plan.guests().at(1);
        QCOMPARE(run.matchedImportedGuests.size(), c.matches);
        const QList<bool> excluded = {run.isGuestExcluded(ann), run.isGuestExcluded(kim),
                                      run.isGuestExcluded(run.importedGuests.at(0)),
                                      run.isGuestExcluded(run.importedGuests.at(1))};
        QCOMPARE(excluded, c.excluded);
        QCOMPARE(run.issues[size_t(MNImportIssue::DuplicatesBetween)].size(), c.between);
        QCOMPARE(plan.guests().size(), 4); // nothing merged or deleted by these choices
    }
    // Running twice from the same saved plan gives the same plan as once.
    plan = saved;
    // Updating Ann must leave two guests, Ann with her new meal and Kim. A third would mean that
    // something of the first run had survived the restore.
    MNImportRunSettings settings = settingsFor({F::FullName, F::Meal}, {{"Ann Lee", "Fish"}});
    settings.reimportedMerge = MNImportMerge::Update;
    MNImportRun first(plan, plan.guests(), settings);
    first.run();
    plan = saved;
    MNImportRun second(plan, plan.guests(), settings);
    second.run();
    QCOMPARE(plan.guests().size(), 2);
    QCOMPARE(plan.guests().at(0)->meal(), QStringLiteral("Fish"));
}

// Both guests sit at Top and both rows would move them away, but a locked guest's seat wins over
// the file.
void TestImportRun::lockedGuestKeepsSeat()
{
    MNDocument plan;
    MNPlanBuilder builder(plan);
    MNTable *top = builder.table(QStringLiteral("Top"), 4).add();
    builder.table(QStringLiteral("Side"), 4).add();
    MNGuest *ann = builder.guest(QStringLiteral("Ann"), QStringLiteral("Lee")).locked().add();
    MNGuest *bo = builder.guest(QStringLiteral("Bo"), QStringLiteral("Day")).add();
    plan.assignGuest(ann, top, 0, false, false);
    plan.assignGuest(bo, top, 1, false, false);
    MNImportRunSettings settings =
            settingsFor({F::FullName, F::Table}, {{"Ann Lee", "Side"}, {"Bo Day", ""}});
    settings.reimportedMerge = MNImportMerge::Update;
    MNImportRun run(plan, plan.guests(), settings);
    run.run();
    MNTable *table = nullptr;
    int seat = -1;
    QVERIFY(plan.findGuest(ann, &table, &seat));
    QCOMPARE(table, top);
    QCOMPARE(seat, 0);
    QVERIFY(!run.seatChanges.contains(ann));
    // An unlocked guest follows the file, an empty table cell unseating it.
    QVERIFY(!plan.findGuest(bo));
    // Seat index 1 is shown to the user as seat 2.
    QCOMPARE(run.seatChanges.value(bo), QStringLiteral("Table='Top' Seat='2' -> unassigned"));
}

void TestImportRun::reimportedGuestHoldsItsOwnSeat_data()
{
    QTest::addColumn<int>("seats");
    QTest::addColumn<QString>("seatCell");
    QTest::addColumn<int>("seatAfter");

    // Ann sits at seat 1 of Top, Bo at seat 2; the seat she holds is free
    // for her own row.
    QTest::newRow("the seat she holds") << 3 << "1" << 0;
    QTest::newRow("the table only") << 3 << "" << 0;
    // Ann and Bo fill both seats, so the table is full, but only because Ann herself is counted.
    // Her row must still succeed without a "too many guests" issue.
    QTest::newRow("the table only, the table full") << 2 << "" << 0;
    QTest::newRow("the seat she holds, the table full") << 2 << "1" << 0;
    // Cell "3" is index 2, the one free seat, so here Ann does move.
    QTest::newRow("another free seat") << 3 << "3" << 2;
}

// The imported Ann is a second guest until the merge, and has to get her place although the
// existing Ann still occupies it.
void TestImportRun::reimportedGuestHoldsItsOwnSeat()
{
    QFETCH(int, seats);
    QFETCH(QString, seatCell);
    QFETCH(int, seatAfter);

    MNDocument plan;
    MNPlanBuilder builder(plan);
    MNTable *top = builder.table(QStringLiteral("Top"), seats).add();
    MNGuest *ann = builder.guest(QStringLiteral("Ann"), QStringLiteral("Lee")).add();
    MNGuest *bo = builder.guest(QStringLiteral("Bo"), QStringLiteral("Day")).add();
    plan.assignGuest(ann, top, 0, false, false);
    plan.assignGuest(bo, top, 1, false, false);
    MNImportRunSettings settings =
            settingsFor({ F::FullName, F::Table, F::Seat },
                        { QStringList { QStringLiteral("Ann Lee"), QStringLiteral("Top"), seatCell } });
    // The wizard's own choice: "Import as updates (merge)".
    settings.reimportedMerge = MNImportMerge::Update;
    MNImportRun run(plan, plan.guests(), settings);
    run.run();

    MNTable *table = nullptr;
    int seat = -1;
    QVERIFY(plan.findGuest(ann, &table, &seat));
    QCOMPARE(table, top);
    QCOMPARE(seat, seatAfter);
    // Bo has no row in the file, so his seat must be left as it was.
    QVERIFY(plan.findGuest(bo, &table, &seat));
    QCOMPARE(seat, 1);
    QCOMPARE(run.issues[size_t(MNImportIssue::TablesSeats)], QStringList());
    // A change is recorded only when the seat differs: staying at index 0 must not be listed as a
    // move.
    QCOMPARE(run.seatChanges.contains(ann), seatAfter != 0);
    // Two guests at the end show that the imported Ann was merged and not left beside the existing
    // one.
    QCOMPARE(plan.guestCount(), 2);
}

// Looks for duplicates among the imported rows themselves; there are no existing guests in these
// plans.
void TestImportRun::duplicates()
{
    MNDocument plan;
    MNImportRun run(plan, {}, settingsFor({F::FullName}, {{"Ann Lee"}, {" ann lee "}, {"Bo Day"}}));
    run.run();
    QCOMPARE(run.issues[size_t(MNImportIssue::DuplicatesImported)],
             QStringList{"First name='ann' Last name='lee' (2 duplicates)"});
    // Both guests of the pair are flagged, the first as well as the repeat, while they make up a
    // single issue.
    QCOMPARE(run.flagged,
             QSet<MNGuest *>({run.importedGuests.at(0), run.importedGuests.at(1)}));
    QVERIFY(run.promptLines(0, 2, 0).contains(
            QStringLiteral("Guests with duplicate names are flagged")));
    QCOMPARE(run.promptLines(0, 2, 0).first(),
             QStringLiteral("Check 1 issue shown in %1 above").arg(MNImportRun::redText("red")));

    MNDocument byId;
    // With an ID column these three count as duplicates by ID although their names differ. Case is
    // ignored, and the message shows the ID as the first row has it.
    MNImportRun ids(byId, {}, settingsFor({F::FullName, F::Id},
                                          {{"Ann Lee", "ab"}, {"Bo Day", "AB"}, {"Cy Fox", "Ab"}}));
    ids.run();
    QCOMPARE(ids.issues[size_t(MNImportIssue::DuplicatesImported)],
             QStringList{"ID='ab' (3 duplicates): Ann Lee, Bo Day, Cy Fox"});

    // The unnamed extra guests of two parties are nobody's duplicates.
    MNDocument parties;
    // "Ann Lee + 2" makes three guests and "Bo Day + 1" two. The three unnamed ones have no name
    // to compare, so they must not be reported as copies of each other.
    MNImportRun extra(parties, {}, settingsFor({F::FullName}, {{"Ann Lee + 2"}, {"Bo Day + 1"}}));
    extra.run();
    QCOMPARE(extra.importedGuests.size(), 5);
    QVERIFY(extra.importedGuests.at(1)->isAnon());
    QVERIFY(extra.issues[size_t(MNImportIssue::DuplicatesImported)].isEmpty());
    QVERIFY(extra.flagged.isEmpty());
}

// IDs have to stay unique in the plan. Whoever has the ID first keeps it: Kim, already in the
// plan, before Cy, and Ann in row 1 before Bo in row 2. The later guest is still imported, with a
// new ID and an issue.
void TestImportRun::repeatedIdsGetFreshOnes()
{
    MNDocument plan;
    MNGuest *kim = MNPlanBuilder(plan).guest(QStringLiteral("Kim"), QStringLiteral("Ode"))
                           .id(QStringLiteral("X1")).add();
    MNImportRunSettings settings = settingsFor({F::FullName, F::Id},
                                               {{"Ann Lee", "A1"}, {"Bo Day", "A1"}, {"Cy Fox", "X1"}});
    MNImportRun run(plan, plan.guests(), settings);
    run.run();
    QVERIFY(plan.guestIdsAreUnique());
    QCOMPARE(kim->id(), QStringLiteral("X1"));
    QCOMPARE(run.importedGuests.at(0)->id(), QStringLiteral("A1"));
    QCOMPARE(run.issues[size_t(MNImportIssue::Rows)],
             QStringList({"Row 2 : ID 'A1' is already in use: 'Bo Day' is given a new ID",
                          "Row 3 : ID 'X1' is already in use: 'Cy Fox' is given a new ID"}));
}

// The result lines are shown as HTML, so text from a cell has to be escaped or it would act as
// markup. The unknown table name gets the cell quoted in an issue, which brings it onto the page.
void TestImportRun::messagesEscapeCells()
{
    MNDocument plan;
    MNImportRun run(plan, {}, settingsFor({F::FullName, F::Table},
                                          {{"Ann Lee", "<a href=\"x:y\">T</a>"}}));
    run.run();
    const QString html = run.resultLines().join(QStringLiteral("<br>"));
    QVERIFY(!html.contains(QStringLiteral("x:y\">")));
    QVERIFY(html.contains(QStringLiteral("&lt;a href=&quot;x:y&quot;&gt;T&lt;/a&gt;")));
}

void TestImportRun::rowsLeftOutAreReported()
{
    // A row with data but no name is an issue in the file and on the page;
    // blank rows hold nothing to lose.
    MNDocument plan;
    // Row 2 has a meal but no name and is reported. Rows 3 and 4 are blank, and cells holding
    // nothing but spaces count as blank as well, so one issue is expected and not three.
    MNImportRunSettings settings = settingsFor(
            {F::FirstName, F::LastName, F::Meal},
            {{"Ann", "Lee", "Fish"}, {"", "", "Beef"}, {"", "", ""}, {" ", "", " "}});
    MNImportRun run(plan, {}, settings);
    run.run();
    QCOMPARE(plan.guests().size(), 1);
    QCOMPARE(run.namelessRows, 1);
    QCOMPARE(run.issueCount, 1);
    QCOMPARE(run.issues[size_t(MNImportIssue::Rows)],
             QStringList{"Row 2 : No first or last name: the row is not imported"});
    QVERIFY(importRunTestRead(settings.issuesFile)
                    .endsWith(QStringLiteral("\r\nRow 2 : No first or last name: the row is not "
                                             "imported\n")));
    QVERIFY(run.resultLines().contains(
            MNImportRun::redText(QStringLiteral("Rows not imported (no first or last name): 1"))));

    // Rows the user left out are counted, not issues.
    MNDocument other;
    MNImportRun chosen(other, {}, settingsFor({F::FullName, F::ImportThisRow},
                                              {{"Ann Lee", "y"}, {"Bob Day", "n"}}));
    chosen.run();
    QCOMPARE(chosen.issueCount, 0);
    QVERIFY(chosen.resultLines().contains(
            QStringLiteral("Rows left out by 'Import this row Y/N?': 1")));
}

// For the five rows of progressByTime() that is 1 + 2 * 5 + 1 + 1 = 13 calls. With an interval
// that can't run out, the ten calls for single rows drop away and 3 are left.
void TestImportRun::progressByTime_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("calls");
    // Start, each row of both passes, the end of the row pass, the end.
    QTest::newRow("every step") << 0 << 13;
    QTest::newRow("never between the passes' ends") << std::numeric_limits<int>::max() << 3;
}

// Exact call counts are possible because the two intervals, zero and the largest int, take the
// clock's speed out of the test.
void TestImportRun::progressByTime()
{
    QFETCH(int, interval);
    QFETCH(int, calls);
    MNDocument plan;
    MNImportRunSettings settings = settingsFor(
            {F::FullName}, {{"Ann Lee"}, {"Bob Day"}, {"Cy Fox"}, {"Di Moe"}, {"Ed Ray"}});
    settings.progressInterval = interval;
    QList<QPair<int, int>> reported;
    // The callback keeps a reference to "reported", so that list has to outlive the run; it is
    // declared before it for that reason.
    settings.progress = [&reported](int done, int total) { reported << qMakePair(done, total); };
    MNImportRun run(plan, {}, settings);
    run.run();
    QCOMPARE(reported.size(), calls);
    // The total is 10 because each of the five rows is counted once in each of the two passes.
    QCOMPARE(reported.first(), qMakePair(0, 10));
    QCOMPARE(reported.last(), qMakePair(10, 10));
    // Equal neighbours are allowed, but the progress must not go backwards, not even from one pass
    // to the next.
    for (int i = 1; i < reported.size(); ++i)
        QVERIFY(reported.at(i).first >= reported.at(i - 1).first);
}

// These are names of import types looked up in the delivered mapping file, so they must match its
// entries letter for letter.
void TestImportRun::exportedGuestsComeBack_data()
{
    QTest::addColumn<QString>("type");
    QTest::newRow("CSV") << "Data export, all fields (CSV)";
    QTest::newRow("workbook") << "Data export, all fields (workbook)";
}

// Exports a filled plan with all fields, imports the table into a new plan through the delivered
// mapping and compares the two plans.
void TestImportRun::exportedGuestsComeBack()
{
    QFETCH(QString, type);
    MNDocument source;
    fillExportRoundTripPlan(source);
    MNExportDataRecords records(&source);
    MNExportDataChoice choice;
    choice.fields.fill(true);
    records.setChoice(choice);
    const QList<QStringList> table = records.tableRecords(-1);

    // The delivered type maps the export's columns as they are written.
    QList<MNImportMapping> delivered;
    QVERIFY(readImportMappingFile(QStringLiteral(MN_PROGRAM_DIR "/imports_update.xml"), delivered));
    const auto found = std::find_if(delivered.cbegin(), delivered.cend(),
                                    [&type](const MNImportMapping &m) { return m.name == type; });
    // Must come before "found" is used, as the end iterator can't be dereferenced.
    QVERIFY(found != delivered.cend());
    const QStringList headings = table.first();
    // The mapping goes by column position, not by heading. A column added to the export or taken
    // out would shift the fields after it, and this count makes such a change show up here first.
    QCOMPARE(headings.size(), 45);
    const QStringList labels = importFieldLabels({});
    const QList<QPair<QString, int>> expected = {
            {"first name", F::FirstName}, {"display name", F::FullName},
            {"unnamed guest", F::Unnamed},  {"RSVP", 16},
            {"seat", F::Seat},            {"ID", F::Id},
            {"Not near to", F::NotNearTo}, {"group name", F::Group},
            {"group email", F::GroupEmail}, {"group notes", F::GroupNotes}};
    // Spot checks that name the column at fault, which is easier to trace than a difference
    // between two whole plans. A missing heading gives -1 and is caught before it is used as a
    // column.
    for (const auto &[heading, field] : expected) {
        const int column = int(headings.indexOf(heading));
        QVERIFY2(column >= 0, qPrintable(heading));
        QCOMPARE(fieldNumberForKey(found->field(column), labels), field);
    }

    // The tables have to exist before the import: a name the plan doesn't know is an issue, as
    // issuesFile() shows, and here none are allowed.
    MNDocument target;
    MNPlanBuilder(target).table(QStringLiteral("Top"), 8).add();
    MNPlanBuilder(target).table(QStringLiteral("Side"), 6).add();
    // The leading rows that the mapping says to ignore are cut off. The fields start empty and are
    // added one per heading, in order, so that they line up with the cells.
    MNImportRunSettings settings = settingsFor({}, table.mid(found->ignoreFirst));
    for (int column = 0; column < headings.size(); ++column)
        settings.columnFields << fieldNumberForKey(found->field(column), labels);
    settings.singleGuestPerRow = found->singleGuestPerRow;
    MNImportRun run(target, {}, settings);
    run.run();
    // Checked before the plans are compared, because an issue already tells which row or cell was
    // not taken over.
    QCOMPARE(run.issueCount, 0);
    const QStringList differences = exportRoundTripDifferences(source, target);
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
}

// The class is declared in a .cpp file, so the .moc include that follows is needed: it brings in
// the code that Q_OBJECT relies on.
MN_TEST_MAIN(TestImportRun)
#include "tst_importrun.moc"
