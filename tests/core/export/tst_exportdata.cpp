// Guest and group data export: record values, CSV and delimited text,
// destinations and the keys the dialog remembers its choices under.
#include "mndocument.h"
#include "mnexportdata.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnplanbuilder.h"
#include "mnplanfixture.h"
#include "mntable.h"
#include "mntestmain.h"

#include <QDir>
#include <QTest>

namespace {

// Sets the format and switches on the given fields. The rest of the choice, such as separators,
// header and kind of record, keeps its defaults until a test changes it.
MNExportDataChoice exportDataChoiceOf(std::initializer_list<MNExportField> fields, int format)
{
    MNExportDataChoice choice;
    choice.format = format;
    for (MNExportField field : fields)
        choice.set(field, true);
    return choice;
}

} // namespace

// The record tests give an MNExportDataChoice to an MNExportDataRecords over a small plan. They
// then compare a single line, one guest's values, the rows of a table or the whole text. The
// records take the document by address and read the guests from it on request, so the document is
// declared first and outlives them. The last three tests need no plan and check the functions for
// file names and settings keys.
class TestExportData : public QObject
{
    Q_OBJECT
private slots:
    void recordLines_data();
    void recordLines();
    void headingsAreQuotedInCsv();
    void guestValues();
    void groupFieldsPadGroupLessGuests();
    void groupTablesJoined();
    void limitAndMoreFlag_data();
    void limitAndMoreFlag();
    void proximitiesByNameOrId();
    void destinationExtension_data();
    void destinationExtension();
    void defaultDestination_data();
    void defaultDestination();
    void settingsKeys();
};

void TestExportData::recordLines_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("fieldSeparator");
    QTest::addColumn<QString>("recordSeparator");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("line");

    const QString crlf = QStringLiteral("\r\n");
    // CSV puts quotes around the empty value too and doubles a quote inside a value, so a"b
    // becomes "a""b".
    QTest::newRow("csv quotes every value")
            << int(MNExportDataChoice::Csv) << "," << crlf
            << QStringList{"Ann", "", "a\"b"} << QStringLiteral("\"Ann\",\"\",\"a\"\"b\"\r\n");
    // A \r\n turns into one blank, not two, the same as a lone \n. Each record thus stays on one
    // line even in quoted text.
    QTest::newRow("csv line breaks become blanks")
            << int(MNExportDataChoice::Csv) << "," << crlf << QStringList{"one\r\ntwo", "x\ny"}
            << QStringLiteral("\"one two\",\"x y\"\r\n");
    // Delimited text has no quotes to protect a value. A tab inside one would add a column, so it
    // is dropped and a\tb becomes ab.
    QTest::newRow("tab removed, break blanked")
            << int(MNExportDataChoice::Delimited) << "\t" << crlf
            << QStringList{"a\tb", "c\r\nd", "e\nf"} << QStringLiteral("ab\tc d\te f\r\n");
    // With nothing as the separator there is nothing to take out of the values, and they have to
    // come through whole.
    QTest::newRow("empty field separator runs values together")
            << int(MNExportDataChoice::Delimited) << "" << crlf << QStringList{"a", "b"}
            << QStringLiteral("ab\r\n");
    // The two separators are treated differently inside values: that of fields is removed, that of
    // records becomes a blank. So a;b gives "a b", and the one semicolon left ends the record.
    QTest::newRow("own record separator blanked in values")
            << int(MNExportDataChoice::Delimited) << "," << ";" << QStringList{"a;b", "c"}
            << QStringLiteral("a b,c;");
}

void TestExportData::recordLines()
{
    QFETCH(int, format);
    QFETCH(QString, fieldSeparator);
    QFETCH(QString, recordSeparator);
    QFETCH(QStringList, values);
    QFETCH(QString, line);
    MNDocument doc;
    // recordLine formats the values it is handed, so an empty plan and a choice without fields are
    // enough here.
    MNExportDataRecords records(&doc);
    MNExportDataChoice choice;
    choice.format = format;
    choice.fieldSeparator = fieldSeparator;
    choice.recordSeparator = recordSeparator;
    records.setChoice(choice);
    QCOMPARE(records.recordLine(values), line);
}

void TestExportData::headingsAreQuotedInCsv()
{
    // The separators of delimited text, hidden for CSV, must not touch the
    // headings: quoted like the values, they keep blanks and commas.
    MNDocument doc;
    MNPlanBuilder plan(doc);
    plan.guest(QStringLiteral("Ann"), QStringLiteral("Lee")).add();
    MNExportDataRecords records(&doc);
    // One field can give several columns: GuestContact alone stands for the two phones, the mobile
    // and the email, so the line has five values for two fields.
    MNExportDataChoice choice = exportDataChoiceOf(
            {MNExportField::FirstName, MNExportField::GuestContact}, MNExportDataChoice::Csv);
    // A blank is the telling separator here. If it were removed from the headings as from
    // delimited values, "first name" would come out as "firstname".
    choice.fieldSeparator = QStringLiteral(" ");
    records.setChoice(choice);
    // The limit -1 asks for all records. The heading line comes first and ends in \r\n like the
    // others.
    QCOMPARE(records.textRecords(-1),
             QStringLiteral("\"first name\",\"work phone\",\"home phone\",\"mobile\",\"email\"\r\n"
                            "\"Ann\",\"\",\"\",\"\",\"\"\r\n"));
}

void TestExportData::guestValues()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    MNGroup *lees = plan.group(QStringLiteral("Lee"));
    MNTable *top = plan.table(QStringLiteral("Top"), 4).notes(QStringLiteral("by the door")).add();
    MNGuest *ann = plan.guest(QStringLiteral("Ann"), QStringLiteral("Lee"))
                           .vip()
                           .notes(QStringLiteral("line 1\r\nline 2"))
                           .group(lees)
                           .add();
    plan.guest(QStringLiteral("Bob"), QStringLiteral("Lee")).group(lees).add();
    // Just Ann gets a seat. Bob stays in the same group without one, so the two rows differ in
    // their table values but agree in the number of members.
    doc.assignGuest(ann, top, 2, false, false);

    MNExportDataRecords records(&doc);
    records.setChoice(exportDataChoiceOf({MNExportField::FirstName, MNExportField::Notes,
                                          MNExportField::Vip, MNExportField::Rsvp,
                                          MNExportField::Table, MNExportField::TableSection,
                                          MNExportField::Seat, MNExportField::TableNotes,
                                          MNExportField::NumMembers},
                                         MNExportDataChoice::Excel));
    // These rows are the cells for a workbook. No text is built from them, so neither quotes nor
    // separators come into play.
    const QList<QStringList> rows = records.tableRecords(-1);
    // One heading row and two guests.
    QCOMPARE(rows.size(), 3);
    // The headings have the same order as the values in the rows below, which is how a column is
    // matched to its field.
    QCOMPARE(rows.at(0), (QStringList{"first name", "guest notes", "VIP", "RSVP", "table",
                                      "table section", "seat", "table notes",
                                      "number of members"}));
    // A spreadsheet cell keeps the line break; an unseated guest has empty
    // seat values.
    QCOMPARE(rows.at(1), (QStringList{"Ann", "line 1\r\nline 2", "Yes", "Unset", "Top", "",
                                      top->seatName(2), "by the door", "2"}));
    // The members are counted over the group, not over its seated guests, so Bob has 2 as well.
    QCOMPARE(rows.at(2), (QStringList{"Bob", "", "No", "Unset", "", "", "", "", "2"}));
}

void TestExportData::groupFieldsPadGroupLessGuests()
{
    MNDocument doc;
    const MNPlanFixture fixture = buildSmallPlan(doc);
    MNExportDataRecords records(&doc);
    records.setChoice(exportDataChoiceOf({MNExportField::FirstName, MNExportField::GroupName,
                                          MNExportField::GroupNotes},
                                         MNExportDataChoice::Csv));
    const QList<QStringList> rows = records.tableRecords(-1);
    // The heading row is checked along with the guests. A shorter row would move the values of
    // later columns under the wrong heading.
    for (const QStringList &row : rows)
        QCOMPARE(row.size(), 3);
    // Gina has no group, yet her record holds an empty string for each group field instead of
    // ending after her name.
    QCOMPARE(records.guestRecord(fixture.guests.at(6)), (QStringList{"Gina", "", ""}));
    // Ann's last value is empty for another reason: she has a group, but it has no notes.
    QCOMPARE(records.guestRecord(fixture.guests.at(0)), (QStringList{"Ann", "Smith", ""}));
}

void TestExportData::groupTablesJoined()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    MNGroup *lees = plan.group(QStringLiteral("Lee"));
    MNTable *one = plan.table(QStringLiteral("Table 1"), 4).add();
    MNTable *two = plan.table(QStringLiteral("Table 2"), 4).at(900, 900).add();
    // Table 2 comes first and twice. The expected text names each table once and Table 1 first, so
    // neither repeats nor the order of seating may show through.
    const QList<MNTable *> seats = {two, one, two};
    for (int i = 0; i < seats.size(); ++i) {
        MNGuest *guest = plan.guest(QStringLiteral("G%1").arg(i), QStringLiteral("Lee")).group(lees).add();
        // The loop counter serves as seat number too, so the two guests at Table 2 take seats 0
        // and 2 and don't collide.
        doc.assignGuest(guest, seats.at(i), i, false, false);
    }
    MNExportDataRecords records(&doc);
    MNExportDataChoice choice =
            exportDataChoiceOf({MNExportField::GroupName, MNExportField::GroupTables},
                               MNExportDataChoice::Csv);
    // One record for each group: the three guests together give a single line.
    choice.recordKind = MNExportDataChoice::PerGroup;
    // Without the heading line the text is the group's record and nothing else.
    choice.header = false;
    records.setChoice(choice);
    QCOMPARE(records.textRecords(-1), QStringLiteral("\"Lee\",\"Table 1 & Table 2\"\r\n"));
}

void TestExportData::limitAndMoreFlag_data()
{
    QTest::addColumn<int>("guests");
    QTest::addColumn<bool>("header");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("more");
    // The limit of 20 counts guests and not the heading: 1 + 20 makes 21 rows, and the guest left
    // over sets the flag.
    QTest::newRow("21 guests") << 21 << true << 21 << true;
    // The edge case: the row count is the same as above, but nobody is left out, so the flag must
    // be false.
    QTest::newRow("20 guests") << 20 << true << 21 << false;
    // The heading is written even when there are no guests to put under it.
    QTest::newRow("none, header") << 0 << true << 1 << false;
    QTest::newRow("none, no header") << 0 << false << 0 << false;
}

void TestExportData::limitAndMoreFlag()
{
    QFETCH(int, guests);
    QFETCH(bool, header);
    QFETCH(int, rows);
    QFETCH(bool, more);
    MNDocument doc;
    MNPlanBuilder plan(doc);
    for (int i = 0; i < guests; ++i)
        plan.guest(QStringLiteral("G%1").arg(i)).add();
    MNExportDataRecords records(&doc);
    MNExportDataChoice choice = exportDataChoiceOf({MNExportField::FirstName}, MNExportDataChoice::Csv);
    choice.header = header;
    records.setChoice(choice);
    // Starting from the opposite of the expected result makes the test fail if tableRecords
    // doesn't set the flag at all.
    bool left = !more;
    QCOMPARE(records.tableRecords(20, &left).size(), rows);
    QCOMPARE(left, more);
    // Every CSV line ends in \r\n and breaks inside values become blanks, so counting \r\n counts
    // the rows, heading included.
    QCOMPARE(records.textRecords(20, &left).count(QStringLiteral("\r\n")), rows);
}

void TestExportData::proximitiesByNameOrId()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    MNGuest *ann = plan.guest(QStringLiteral("Ann"), QStringLiteral("Lee")).id(QStringLiteral("A1")).add();
    MNGuest *bob = plan.guest(QStringLiteral("Bob"), QStringLiteral("Lee")).id(QStringLiteral("B1")).add();
    MNGuest *cat = plan.guest(QStringLiteral("Cat"), QStringLiteral("Lee")).id(QStringLiteral("C1")).add();
    doc.setProximity(ann, bob, 0, false, false);
    doc.setProximity(ann, cat, 0, false, false);
    MNExportDataRecords records(&doc);
    records.setChoice(exportDataChoiceOf({MNExportField::Proximity}, MNExportDataChoice::Csv));
    // With a single field chosen the record has one value, the neighbours' names joined by commas.
    // They are sorted because their order isn't part of what is checked.
    QStringList nextTo = records.guestRecord(ann).first().split(QLatin1Char(','));
    nextTo.sort();
    QCOMPARE(nextTo, (QStringList{"Bob Lee", "Cat Lee"}));

    MNExportDataRecords byId(&doc);
    // Choosing the Id field as well changes how neighbours are named: a reader of the file can now
    // look up an id, so ids replace the names.
    byId.setChoice(exportDataChoiceOf({MNExportField::Id, MNExportField::Proximity},
                                      MNExportDataChoice::Csv));
    QStringList ids = byId.guestRecord(ann).at(1).split(QLatin1Char(','));
    ids.sort();
    QCOMPARE(ids, (QStringList{"B1", "C1"}));

    // A shared id makes ids useless as references.
    plan.guest(QStringLiteral("Dan"), QStringLiteral("Lee")).id(QStringLiteral("B1")).add();
    MNExportDataRecords shared(&doc);
    shared.setChoice(exportDataChoiceOf({MNExportField::Id, MNExportField::Proximity},
                                        MNExportDataChoice::Csv));
    QVERIFY(shared.guestRecord(ann).at(1).contains(QStringLiteral("Bob Lee")));
}

void TestExportData::destinationExtension_data()
{
    QTest::addColumn<QString>("destination");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("result");
    QTest::newRow("csv to text") << "guests.csv" << int(MNExportDataChoice::Delimited) << "guests.txt";
    // The comparison with the wanted extension is exact: CSV in capitals is rewritten in lower
    // case.
    QTest::newRow("case") << "guests.CSV" << int(MNExportDataChoice::Csv) << "guests.csv";
    QTest::newRow("no full stop") << "guests" << int(MNExportDataChoice::Excel) << "guests.xlsx";
    // Just the part after the last full stop counts as extension, so "a.b" remains the name.
    QTest::newRow("already right") << "a.b.xls" << int(MNExportDataChoice::Excel97) << "a.b.xls";
    // The search for a full stop must stop at the last slash. Otherwise the one in "a.b" would be
    // taken and the result would be "/home/a.csv".
    QTest::newRow("full stop in a folder")
            << "/home/a.b/export" << int(MNExportDataChoice::Csv) << "/home/a.b/export.csv";
    QTest::newRow("full stop in a folder, suffix")
            << "/home/a.b/export.txt" << int(MNExportDataChoice::Csv) << "/home/a.b/export.csv";
}

void TestExportData::destinationExtension()
{
    QFETCH(QString, destination);
    QFETCH(int, format);
    QFETCH(QString, result);
    QCOMPARE(matchDestinationExtension(destination, format), result);
}

void TestExportData::defaultDestination_data()
{
    QTest::addColumn<QString>("plan");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("name");
    // The name is made of the plan's file name without its extension, the word "data" and the
    // extension of the format. The plan's own folder /p plays no part.
    QTest::newRow("csv") << "/p/wedding.mn" << int(MNExportDataChoice::Csv) << "wedding data.csv";
    QTest::newRow("workbook") << "/p/wedding.mn" << int(MNExportDataChoice::Excel) << "wedding data.xlsx";
    // Only the last extension goes, so "my.party" keeps its full stop.
    QTest::newRow("dots in the name") << "/p/my.party.mn" << int(MNExportDataChoice::Csv) << "my.party data.csv";
    // An empty path has no name to offer, and "plan" takes its place.
    QTest::newRow("never saved") << "" << int(MNExportDataChoice::Csv) << "plan data.csv";
}

void TestExportData::defaultDestination()
{
    QFETCH(QString, plan);
    QFETCH(int, format);
    QFETCH(QString, name);
    // The expected folder has the platform's separators, backslashes on Windows, and already ends
    // in one, so the name follows directly.
    const QString folder = QDir::toNativeSeparators(QStringLiteral("/exports/"));
    QCOMPARE(defaultExportDataDestination(folder, plan, format), folder + name);
}

void TestExportData::settingsKeys()
{
    // The key comes from the object name of the check box: "m_" and "CheckBox" are cut off and
    // "export/" is put in front. Renaming a check box would therefore lose the choice stored for
    // it.
    QCOMPARE(exportCheckBoxSettingsKey(QStringLiteral("m_firstNameCheckBox")),
             QStringLiteral("export/firstName"));
    QCOMPARE(exportCheckBoxSettingsKey(QStringLiteral("m_headerRecordCheckBox")),
             QStringLiteral("export/headerRecord"));
    // Names that differ in one character that a key might not keep. If two of them shared a key,
    // two custom fields would overwrite each other's remembered choice.
    const QStringList names = {"Room number", "Room_number", "Room/number", "m_Room"};
    QStringList keys;
    for (const QString &name : names) {
        const QString key = exportCustomFieldSettingsKey(name);
        QVERIFY2(key.startsWith(QStringLiteral("export/")), qPrintable(key));
        // One level: a slash in a name makes no subgroup.
        QCOMPARE(key.count(QLatin1Char('/')), 1);
        // The key is compared with those of the names before it, so it is added to the list after
        // this check.
        QVERIFY2(!keys.contains(key), qPrintable(key));
        keys << key;
    }
}

MN_TEST_GUILESS_MAIN(TestExportData)
#include "tst_exportdata.moc"
