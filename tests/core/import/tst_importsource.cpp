// Headless import: the settings guessed from a file, text read into header
// and rows, the field table and its rules, and the column tools' rules.
#include "mnimportcolumns.h"
#include "mnimportfields.h"
#include "mnimportsource.h"
#include "mnspreadsheet.h"
#include "mntestmain.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Registers the enum with Qt's meta-type system, so that guess_data() can use it as a column type
// and guess() can read it back with QFETCH.
Q_DECLARE_METATYPE(MNSourceKind)

namespace {

// The file object closes as it goes out of scope, so the bytes are on disk before a reader opens
// the returned path. The path stays good no longer than dir, which deletes its folder when
// destroyed.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // A short write counts as a failure too. An empty fixture passes, as 0 bytes written equals
    // size 0. QVERIFY can't be used here, since it returns from a void function and this helper
    // returns a string.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write fixture");
    return path;
}

} // namespace

// Checks the import steps one at a time without a window: settings are guessed, text or sheet rows
// become a table of headers and cells, columns get their fields, and columns are split or joined.
// Qt Test runs the private slots as tests. A slot ending in _data is no test itself but fills the
// table of rows that the slot of the same name runs through, so both must be declared and their
// column names must agree with the QFETCH names.
class TestImportSource : public QObject
{
    Q_OBJECT
private slots:
    void guess_data();
    void guess();
    void semicolonCsvKeepsQuotedValues();
    void headerAndIgnoredRows_data();
    void headerAndIgnoredRows();
    void sizePrompts();
    void rowPromptFromTheTenThousandAndFirstDataRow_data();
    void rowPromptFromTheTenThousandAndFirstDataRow();
    void sheetRowsCountLikeText();
    void recordOfTooManyColumnsRefused_data();
    void recordOfTooManyColumnsRefused();
    void cellsKeepTheirTextsThroughEdits_data();
    void cellsKeepTheirTextsThroughEdits();
    void cellsOfTheSourceAreShared();
    void rowsOfAnyWidthLaidOut_data();
    void rowsOfAnyWidthLaidOut();
    void sheetHeaderGuessedLikeText_data();
    void sheetHeaderGuessedLikeText();
    void sheetReadStraightIntoTheTable_data();
    void sheetReadStraightIntoTheTable();
    void fieldTable();
    void fieldChoiceRules();
    void mappingProblems_data();
    void mappingProblems();
    void splitRule_data();
    void splitRule();
    void separatorGuess_data();
    void separatorGuess();
    void joinOrdersAndTexts();
    void descriptions();
};

void TestImportSource::guess_data()
{
    // The names picked for the files matter as much as the contents, since the extension takes
    // part in the guess: the same tab or comma text is tried under .csv and .txt, in either letter
    // case.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<MNSourceKind>("kind");
    QTest::addColumn<int>("separator"); // -1 when not guessed
    QTest::addColumn<int>("ignoreFirst");
    // Three semicolons against one comma. Separator 3 stands for a separator given as text, which
    // guess() then checks to be ";".
    QTest::newRow("semicolons win")
            << "a.csv" << QByteArray("a;b;c\nd;e,f\n") << MNSourceKind::Csv << 3 << 0;
    // One semicolon and one comma: on equal counts the comma, separator 0, is kept.
    QTest::newRow("tie is CSV") << "a.csv" << QByteArray("a;b\nc,d\n") << MNSourceKind::Csv << 0
                                << 0;
    QTest::newRow("txt with tab") << "a.txt" << QByteArray("Ann\tSmith\nBob\tJones\n")
                                  << MNSourceKind::Custom << 1 << 0;
    // The capital extension is accepted, the empty first line does no harm, and commas turn a text
    // file into the CSV kind.
    QTest::newRow("txt with comma")
            << "a.TXT" << QByteArray("\nAnn,Smith\n") << MNSourceKind::Csv << 0 << 0;
    QTest::newRow("header") << "g.csv" << QByteArray("First Name,Last Name\nAnn,Smith\n")
                            << MNSourceKind::Csv << 0 << 1;
    // The words are those of the header case above, but no record follows them. Taking the line as
    // a header would leave nothing to import, so 0 is expected.
    QTest::newRow("header alone") << "g.csv" << QByteArray("First Name,Last Name\n")
                                  << MNSourceKind::Csv << 0 << 0;
    QTest::newRow("no property words")
            << "g.csv" << QByteArray("Ann,Smith\nBob,Jones\n") << MNSourceKind::Csv << 0 << 0;
    // Name is the one line here that holds more than separators and blanks. It therefore counts as
    // a header alone and gives 0, though two other lines surround it.
    QTest::newRow("blank lines not counted")
            << "g.csv" << QByteArray(" , \nName\n,,\n") << MNSourceKind::Csv << 0 << 0;
    // The second line that holds something, past blocks of separators.
    QTest::newRow("header, a guest after lines of separators")
            << "g.csv"
            << "First name,Last name\n" + QByteArray(",,\t \r\n").repeated(20000)
                    + "\xef\xbb\xbf, Ann\n"
            << MNSourceKind::Csv << 0 << 1;
    // The same 120,000 bytes of separators (20,000 lines of 6 bytes) with no guest after them.
    // Commas, tabs and blanks must not pass for a second record, however many there are.
    QTest::newRow("header, lines of separators alone")
            << "g.csv" << "First name,Last name\n" + QByteArray(",,\t \r\n").repeated(20000)
            << MNSourceKind::Csv << 0 << 0;
    // Line ends of a classic Mac export: carriage returns alone.
    QTest::newRow("header, carriage returns only")
            << "g.csv" << QByteArray("First Name,Last Name\rAnn,Smith\r") << MNSourceKind::Csv
            << 0 << 1;
    // The length of 28 is given because the bytes hold zeros, at which a plain C string would end.
    // The digit 1 is written as \x31, since a 1 straight after \0 would be read as part of the
    // octal escape.
    QTest::newRow("header, utf-16 tab text")
            << "g.txt"
            << QByteArray("\xff\xfeN\0a\0m\0e\0\t\0T\0\n\0A\0n\0n\0\t\0\x31\0\n\0", 28)
            << MNSourceKind::Custom << 1 << 1;
    // The empty content shows that the extension alone decides here. Separator and header stay
    // unset, which the -1 values stand for.
    QTest::newRow("spreadsheet") << "g.XLSX" << QByteArray() << MNSourceKind::Spreadsheet << -1
                                 << -1;
}

void TestImportSource::guess()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(MNSourceKind, kind);
    QFETCH(int, separator);
    QFETCH(int, ignoreFirst);
    QTemporaryDir dir;
    const QString path = writeFile(dir, name, content);
    // With true the header is guessed as well; the call with false at the end must leave
    // ignoreFirst unset for the same file.
    const MNSourceGuess guess = guessSource(path, true);
    QCOMPARE(guess.kind, kind);
    // An unset optional becomes -1, so that one int column can hold both a separator number and
    // "not guessed". ignoreFirst is compared in the same way below.
    QCOMPARE(guess.fieldSeparator ? int(*guess.fieldSeparator) : -1, separator);
    if (separator == 3)
        QCOMPARE(guess.otherFieldSeparator, QStringLiteral(";"));
    QCOMPARE(guess.ignoreFirst.value_or(-1), ignoreFirst);
    // A chosen mapping keeps its own separator and header settings.
    QVERIFY(!guessSource(path, false).ignoreFirst);
}

// Runs guess and read one after the other, as the guess is of use only if its values, put into the
// settings, make the reader split the same file rightly.
void TestImportSource::semicolonCsvKeepsQuotedValues()
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("eu.csv"),
                                   "Name;Notes\n\"Smith; John\";\"likes \"\"jazz\"\"\"\nAnn;x\n");
    const MNSourceGuess guess = guessSource(path, true);
    QCOMPARE(guess.kind, MNSourceKind::Csv);
    MNTextSourceSettings settings;
    // The settings take the separator as text, so the ";" from otherFieldSeparator is passed and
    // not the number 3.
    settings.fieldSeparator = guess.otherFieldSeparator;
    // The header is optional in the guess; without one no record is skipped. Here the guess must
    // be 1, or the check of the headers below fails.
    settings.ignoreFirst = guess.ignoreFirst.value_or(0);
    const MNSourceTable table =
            readTextSource(*readTextSourceFile(path, MNTextEncoding::Automatic), settings);
    QCOMPARE(table.headers, (QStringList { "Name", "Notes" }));
    // The semicolon inside quotes doesn't split the field, the outer quotes are dropped, and each
    // doubled quote becomes one: "likes ""jazz""" is read as likes "jazz".
    QCOMPARE(table.cells.toRows(),
             (QList<QStringList> { { "Smith; John", "likes \"jazz\"" }, { "Ann", "x" } }));
}

void TestImportSource::headerAndIgnoredRows_data()
{
    // The records counted by ignoreFirst are title line (1), Name,Seat (2), the commas (3), Ann
    // (4) and Bob (5). The last record ignored gives the headers.
    QTest::addColumn<int>("ignoreFirst");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QStringList>("firstColumn");
    // Blank lines are not records; the comma-only line is record 3, never shown.
    const QString text = QStringLiteral("\ntitle line\n\nName,Seat\n,,\nAnn,1\nBob,2,extra\n");
    Q_UNUSED(text)
    QTest::newRow("none") << 0 << QStringList()
                          << QStringList { "title line", "Name", "Ann", "Bob" };
    QTest::newRow("one") << 1 << QStringList { "title line" }
                         << QStringList { "Name", "Ann", "Bob" };
    // With two ignored, the title line is dropped for good and Name,Seat becomes the header.
    QTest::newRow("two") << 2 << QStringList { "Name", "Seat" } << QStringList { "Ann", "Bob" };
    // The comma line uses up one of the three ignored records and, being the last of them, gives
    // three empty headers. Were it skipped like a blank line, Ann would be taken as the header.
    QTest::newRow("comma row counts")
            << 3 << QStringList { "", "", "" } << QStringList { "Ann", "Bob" };
}

void TestImportSource::headerAndIgnoredRows()
{
    QFETCH(int, ignoreFirst);
    QFETCH(QStringList, headers);
    QFETCH(QStringList, firstColumn);
    MNTextSourceSettings settings;
    settings.ignoreFirst = ignoreFirst;
    const MNSourceTable table = readTextSource(
            QStringLiteral("\ntitle line\n\nName,Seat\n,,\nAnn,1\nBob,2,extra\n"), settings);
    QCOMPARE(table.headers, headers);
    QStringList first;
    // The first column is enough to tell which records became rows. value(0) gives an empty string
    // for a row without cells instead of failing.
    for (const QStringList &row : table.cells.toRows())
        first.append(row.value(0));
    QCOMPARE(first, firstColumn);
    // The width is that of Bob,2,extra and holds for each ignoreFirst value. The headers are not
    // padded to it: they keep the one or two texts of their own record.
    QCOMPARE(table.columnCount, 3);
}

void TestImportSource::sizePrompts()
{
    // 1000 times "x," and a last x make 1001 columns. Two such records and 10,002 short ones make
    // 10,004 rows, so both prompts are due in one read.
    QString wide = QString(QStringLiteral("x,")).repeated(1000) + QStringLiteral("x\n");
    QString text = wide + wide;
    for (int i = 0; i < 10002; ++i)
        text += QStringLiteral("r\n");
    int columnAsks = 0;
    int rowAsks = 0;
    MNSourceSizePrompts prompts;
    prompts.manyColumns = [&](int fields) {
        ++columnAsks;
        // Answers yes for the right number of columns alone, so a wrong count passed to the prompt
        // would not get a yes.
        return fields == 1001;
    };
    prompts.manyRows = [&] {
        ++rowAsks;
        return true;
    };
    MNSourceTable table = readTextSource(text, {}, prompts);
    // Two records are wide, yet the question is put once. The same goes for rows, where several
    // lie past the limit.
    QCOMPARE(columnAsks, 1);
    QCOMPARE(rowAsks, 1);
    QVERIFY(!table.cancelled);
    QCOMPARE(table.cells.rowCount(), 10004);

    // Just the row prompt is replaced; the column prompt still says yes, so the cancelling below
    // comes from the rows.
    prompts.manyRows = [] { return false; };
    table = readTextSource(text, {}, prompts);
    QVERIFY(table.cancelled);
    // A cancelled read gives back no half-filled table: the rows read before the question are gone
    // and the column count is 0.
    QVERIFY(table.cells.isEmpty());
    QCOMPARE(table.columnCount, 0);
}

void TestImportSource::rowPromptFromTheTenThousandAndFirstDataRow_data()
{
    // The limit counts data rows and leaves the header out: a header and 10,000 rows make 10,001
    // records and still raise no question, while the 10,001st data row does.
    QTest::addColumn<int>("header");
    QTest::addColumn<int>("dataRows");
    QTest::addColumn<int>("asks");
    QTest::newRow("10,000 rows") << 0 << 10000 << 0;
    QTest::newRow("10,001 rows") << 0 << 10001 << 1;
    QTest::newRow("header and 10,000 rows") << 1 << 10000 << 0;
    QTest::newRow("header and 10,001 rows") << 1 << 10001 << 1;
}

void TestImportSource::rowPromptFromTheTenThousandAndFirstDataRow()
{
    QFETCH(int, header);
    QFETCH(int, dataRows);
    QFETCH(int, asks);
    QString text = header ? QStringLiteral("Name,Meal\n") : QString();
    for (int i = 0; i < dataRows; ++i)
        text += QStringLiteral("r%1,x\n").arg(i);
    MNTextSourceSettings settings;
    settings.ignoreFirst = header;
    int rowAsks = 0;
    MNSourceSizePrompts prompts;
    prompts.manyRows = [&] {
        ++rowAsks;
        return true;
    };
    const MNSourceTable table = readTextSource(text, settings, prompts);
    QCOMPARE(rowAsks, asks);
    QCOMPARE(table.cells.rowCount(), dataRows);
    // The last row's own text shows that reading went on to the end after the prompt. For 10,000
    // rows it is r9999.
    QCOMPARE(table.cells.text(dataRows - 1, 0), QStringLiteral("r%1").arg(dataRows - 1));
}

void TestImportSource::sheetRowsCountLikeText()
{
    // Two of the four rows hold nothing. They neither count as ignored rows nor reach the table,
    // so ignoring one row makes Name,Seat the header and leaves Ann.
    const QList<QStringList> rows { { "", "" }, { "Name", "Seat" }, { "", "" }, { "Ann", "1" } };
    MNSourceTable table = tableFromSheetRows(rows, 2, 1);
    QCOMPARE(table.headers, (QStringList { "Name", "Seat" }));
    QCOMPARE(table.cells.toRows(), (QList<QStringList> { { "Ann", "1" } }));
    table = tableFromSheetRows(rows, 2, 0);
    QVERIFY(table.headers.isEmpty());
    QCOMPARE(table.cells.rowCount(), 2);
    // Ignoring more rows than there are gives an empty table, not an error or a read past the end.
    QVERIFY(tableFromSheetRows(rows, 2, 5).cells.isEmpty());
}

void TestImportSource::recordOfTooManyColumnsRefused_data()
{
    // The last row of this table tests the product of rows and width. 16,000,000 / 16,384 rounds
    // down to 976 short rows, and one more row of full width makes 977 x 16,384 = 16,007,168
    // cells, just over the limit, though no single record is too wide.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refused");
    // A record has one column more than it has separators, so 16,384 commas make 16,385 columns.
    // The case within the limit therefore uses one comma less.
    const QString over = QString(MaxSourceColumns, QLatin1Char(','));
    QTest::newRow("within the limit")
            << "Ann\n" + QString(MaxSourceColumns - 1, QLatin1Char(',')) + "\n" << "";
    QTest::newRow("one column more")
            << "Ann\n" + over + "\n" << "Record 2 has 16385 columns; at most 16384 can be imported.";
    // Quoted separators are no columns.
    QTest::newRow("quoted separators")
            << "\"" + over + "\"\n" << "";
    // Rows times the widest row: refused before a cell is laid out.
    QTest::newRow("too many cells")
            << QStringLiteral("Ann\n").repeated(int(MaxImportGridCells / MaxSourceColumns))
                            + "x" + QString(MaxSourceColumns - 1, QLatin1Char(',')) + "\n"
            << "This file holds more than 16000000 cells (rows times columns), more than can be "
               "imported.";
}

void TestImportSource::recordOfTooManyColumnsRefused()
{
    QFETCH(QString, text);
    QFETCH(QString, refused);
    // The expected messages show numbers without group separators, as the C locale writes them.
    // The default locale is set for the whole process, so it stays in force for the tests that run
    // later.
    QLocale::setDefault(QLocale::c());
    const MNSourceTable table = readTextSource(text, {});
    QCOMPARE(table.refused, refused);
    // Holds in both directions: a refused text leaves no cells, not even the good first record,
    // and an accepted one must leave some.
    QCOMPARE(table.cells.isEmpty(), !refused.isEmpty());
}

void TestImportSource::sheetHeaderGuessedLikeText_data()
{
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<int>("header");
    // The blank row on top is passed over, and the result counts filled rows: 1, not 2.
    QTest::newRow("header and a row")
            << QList<QStringList> { { "", "" }, { "First name", "Last name" }, { "Ann", "Lee" } }
            << 1;
    QTest::newRow("header alone") << QList<QStringList> { { "First name", "Last name" } } << 0;
    QTest::newRow("data first")
            << QList<QStringList> { { "Ann", "Lee" }, { "Bob", "Day" } } << 0;
}

void TestImportSource::sheetHeaderGuessedLikeText()
{
    QFETCH(QList<QStringList>, rows);
    QFETCH(int, header);
    QCOMPARE(guessSheetHeaderRows(rows), header);
}

void TestImportSource::sheetReadStraightIntoTheTable_data()
{
    QTest::addColumn<QList<QStringList>>("rows");
    // Rows that are empty, hold a lone space or have one of two cells filled are mixed in, since
    // these are where two ways of reading could count differently.
    const QList<QStringList> headed { { "", "" },           { "First name", "Last name" },
                                      { " ", "" },          { "Ann", "Lee" },
                                      { "Bob", "" },        { "", "Day" } };
    QTest::newRow("header guessed after blank rows") << headed;
    QTest::newRow("header alone") << QList<QStringList> { { "First name", "Last name" } };
    QTest::newRow("data first") << QList<QStringList> { { "Ann", "Lee" }, { "Bob", "Day" } };
    QTest::newRow("rows of blanks first")
            << QList<QStringList> { { " ", " " }, { ",", "" }, { "Title", "" }, { "Ann", "1" } };
}

// A worksheet read straight into the table gives what its rows read first
// give, whether the header row is guessed or set.
void TestImportSource::sheetReadStraightIntoTheTable()
{
    QFETCH(QList<QStringList>, rows);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rows.xlsx"));
    QString error;
    // The rows go through a real file, so the test also depends on the writer and the book loader.
    // The error text is shown if writing fails.
    QVERIFY2(writeSpreadsheetFile(path, QStringLiteral("Guests"), rows, false, &error),
             qPrintable(error));
    const std::unique_ptr<MNSpreadsheetBook> book = createSpreadsheetBook(path);
    QVERIFY(book && book->load(path));
    const MNSpreadsheetSheet *sheet = findSpreadsheetSheet(book.get(), QStringLiteral("Guests"));
    QVERIFY(sheet);
    MNSheetRows held;
    // Holds the rows in memory to work out the expected results from. The 1000 is the cell limit,
    // well above what these small sheets need.
    QVERIFY(spreadsheetSheetRows(book.get(), sheet, 1000, &held, &error));
    // -1 asks for a guess, 0 to 3 set the number of ignored rows. For the shortest sheets 3 is
    // more than there are rows, so that case is compared too.
    for (int ignore = -1; ignore <= 3; ++ignore) {
        const int expectedIgnore = ignore < 0 ? guessSheetHeaderRows(held.rows) : ignore;
        const MNSourceTable expected =
                tableFromSheetRows(held.rows, held.columnCount, expectedIgnore);
        MNSourceTable table;
        MNSheetRows meta;
        // Starts at a value that is never expected, so the comparison fails unless the call writes
        // the number, which it must also do when the number was set by the caller.
        int guessed = -2;
        QVERIFY(tableFromSheet(book.get(), sheet, 1000, ignore, &table, &meta, &error, &guessed));
        QCOMPARE(guessed, expectedIgnore);
        QCOMPARE(table.headers, expected.headers);
        QCOMPARE(table.cells.toRows(), expected.cells.toRows());
        QCOMPARE(table.columnCount, expected.columnCount);
        // The texts go to the table alone and are not held a second time as rows; meta still
        // brings the sheet's column count.
        QVERIFY(meta.rows.isEmpty());
        QCOMPARE(meta.columnCount, held.columnCount);
    }
    // Past the cell limit: refused as the rows are, with nothing read.
    MNSourceTable table;
    MNSheetRows meta;
    QString refused;
    // A limit of one cell makes the first way fail and puts its message into error. That has to
    // come first, as the second way's message is compared with it.
    QVERIFY(!spreadsheetSheetRows(book.get(), sheet, 1, &held, &error));
    QVERIFY(!tableFromSheet(book.get(), sheet, 1, -1, &table, &meta, &refused));
    QCOMPARE(refused, error);
    QVERIFY(table.cells.isEmpty());
}

void TestImportSource::fieldTable()
{
    const QStringList labels = importFieldLabels({});
    // Number 0 is <ignore>, 1 to 41 are the built-in fields and 42 is <custom field>. The
    // positions are checked by number because the mapping rules tested below use the same numbers.
    QCOMPARE(labels.size(), 43);
    QCOMPARE(labels.first(), QStringLiteral("<ignore>"));
    QCOMPARE(labels.indexOf(QStringLiteral("<custom field>")), 42);
    QCOMPARE(labels.at(26), QStringLiteral("Group postcode/ZIP"));
    QCOMPARE(labels.at(33), QStringLiteral("ID"));
    QCOMPARE(labels.at(36), QStringLiteral("Next to"));
    QCOMPARE(labels.at(38), QStringLiteral("Near not next to"));
    QCOMPARE(labels.at(40), QStringLiteral("Not near to"));
    QCOMPARE(labels.at(41), QStringLiteral("Unnamed guest Y/N?"));
    // 42 is a place in the list and not a built-in field, so it has no label of its own. Numbers
    // outside the range give an empty text as well.
    QVERIFY(importFieldLabel(42).isEmpty());
    QVERIFY(importFieldLabel(-1).isEmpty());

    const QMap<QString, int> keys = importFieldKeys();
    // Two fewer than the labels, as <ignore> and <custom field> have no key.
    QCOMPARE(keys.size(), 41);
    QCOMPARE(keys.value(QStringLiteral("unnamed_guest")), 41);
    QCOMPARE(keys.value(QStringLiteral("display_name")), 5);
    QCOMPARE(keys.value(QStringLiteral("nearnotnextto")), 38);

    const QStringList withCustom = importFieldLabels({ "Diet", "Side" });
    // The custom names are put in before <custom field>, which stays last: Diet is 42, Side is 43
    // and the entry moves from 42 to 44. A number from 42 up thus has a meaning only together with
    // its label list.
    QCOMPARE(withCustom.indexOf(QStringLiteral("<custom field>")), 44);
    QCOMPARE(fieldNumberForKey(QStringLiteral("custom_Side"), withCustom), 43);
    QCOMPARE(fieldNumberForKey(QStringLiteral("seat"), withCustom), 35);
    // A key for a custom field that isn't in the list falls back to 0, which is <ignore>.
    QCOMPARE(fieldNumberForKey(QStringLiteral("custom_Other"), withCustom), 0);
    QCOMPARE(fieldKeyForNumber(42, withCustom), QStringLiteral("custom_Diet"));
    QCOMPARE(fieldKeyForNumber(20, withCustom), QStringLiteral("group_name"));
    QVERIFY(fieldKeyForNumber(0, withCustom).isEmpty());
    // Neither <ignore> nor a number past the end of the list has a key; both give an empty text.
    QVERIFY(fieldKeyForNumber(99, withCustom).isEmpty());
}

void TestImportSource::fieldChoiceRules()
{
    // The result starts with the chosen field itself, so that another column holding it gives it
    // up.
    QCOMPARE(fieldsClearedByChoice(26), QList<int> { 26 });
    // 18 and 19 shut each other out: choosing one clears both, with the chosen one first in the
    // list.
    QCOMPARE(fieldsClearedByChoice(18), (QList<int> { 18, 19 }));
    QCOMPARE(fieldsClearedByChoice(19), (QList<int> { 19, 18 }));
    QCOMPARE(fieldsClearedByChoice(20), QList<int> { 20 });
    QCOMPARE(fieldsClearedByChoice(41), QList<int> { 41 });
    // An empty list means that the choice takes nothing from other columns, so several columns may
    // hold such a field. The number is passed as the message to show which one failed in the loop.
    for (const int several : { 0, 2, 5, 16, 21, 33, 34, 35, 40, 42 })
        QVERIFY2(fieldsClearedByChoice(several).isEmpty(), qPrintable(QString::number(several)));
}

void TestImportSource::mappingProblems_data()
{
    QTest::addColumn<QList<int>>("fields");
    QTest::addColumn<QString>("problem");
    const QString name = QStringLiteral(
            "You must import at least a full name, first name or last name.\nChoose the "
            "appropriate guest property for each column using the drop-down boxes with red text.");
    const QString seat = QStringLiteral(
            "If you want to import the seat number, you must also import the table name.");
    QTest::newRow("nothing") << QList<int> { 0, 6 } << name;
    // Both rules are broken here, and the missing name is the one reported. The next row adds a
    // name field, which brings the seat rule to light.
    QTest::newRow("seat without name: name first") << QList<int> { 35 } << name;
    QTest::newRow("seat without table") << QList<int> { 3, 35 } << seat;
    // An empty problem text means that the mapping can be imported.
    QTest::newRow("seat with table") << QList<int> { 5, 34, 35 } << QString();
    QTest::newRow("first name") << QList<int> { 2 } << QString();
}

void TestImportSource::mappingProblems()
{
    QFETCH(QList<int>, fields);
    QFETCH(QString, problem);
    QCOMPARE(importMappingProblem(fields), problem);
}

void TestImportSource::splitRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<bool>("every");
    QTest::addColumn<QStringList>("parts");
    // The blank after the comma is not part of the separator; it goes because the parts are
    // trimmed.
    QTest::newRow("name") << "Smith, John"
                          << "," << true << QStringList { "Smith", "John" };
    QTest::newRow("every") << "a,b,c"
                           << "," << true << QStringList { "a", "b", "c" };
    // Without every, the text is cut at the first separator and the rest keeps its own: a and b,c.
    QTest::newRow("first") << "a,b,c"
                           << "," << false << QStringList { "a", "b,c" };
    // The empty middle part is kept, so that b stays the third part and doesn't move into the
    // second column.
    QTest::newRow("empty part") << "a,,b"
                                << "," << true << QStringList { "a", "", "b" };
    // A text without the separator is no failure: it comes back as one part, trimmed.
    QTest::newRow("absent") << " solo "
                            << "," << true << QStringList { "solo" };
    // The separator is matched by letter case, so AND is not split by " and ".
    QTest::newRow("case") << "Tom AND Ann"
                          << " and " << true << QStringList { "Tom AND Ann" };
}

void TestImportSource::splitRule()
{
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(bool, every);
    QFETCH(QStringList, parts);
    QCOMPARE(splitCellText(text, separator, every), parts);
}

void TestImportSource::separatorGuess_data()
{
    QTest::addColumn<QList<QStringList>>("columns");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<int>("unsplittable"); // with ","
    QTest::newRow("semicolon") << QList<QStringList> { { "Smith; John", "" } } << ";" << 0;
    QTest::newRow("and") << QList<QStringList> { { "Tom and Ann" } } << " and " << 0;
    // With no separator found in the cells, the comma is given as the default.
    QTest::newRow("nothing") << QList<QStringList> { { "Ann" } } << "," << 0;
    // The result is the index of the first column in which no cell holds the separator, here 1 for
    // the column with c. The comma is still guessed, as the other column has it.
    QTest::newRow("one column lacks") << QList<QStringList> { { "a,b" }, { "c" } } << "," << 1;
    // One cell with the separator is enough for a column: a alone could not be split, but b,c can.
    // -1 means that no column lacks it.
    QTest::newRow("every column") << QList<QStringList> { { "a", "b,c" }, { "d,e" } } << "," << -1;
}

void TestImportSource::separatorGuess()
{
    QFETCH(QList<QStringList>, columns);
    QFETCH(QString, separator);
    QFETCH(int, unsplittable);
    QCOMPARE(guessSplitSeparator(columns, true), separator);
    QCOMPARE(firstUnsplittableColumn(columns, QStringLiteral(","), true), unsplittable);
    // The largest number of parts counts: a,b,c gives 3 and d gives 1, so 3 columns are needed.
    QCOMPARE(splitPartCount({ "a,b,c", "d" }, QStringLiteral(","), true), 3);
}

void TestImportSource::joinOrdersAndTexts()
{
    QCOMPARE(columnOrders({ 0, 1 }), (QList<QList<int>> { { 0, 1 }, { 1, 0 } }));
    // The orders follow the given column numbers, lowest first, so the list starts with the order
    // passed in. Gaps in the numbers, as between 2 and 4, don't matter.
    const QList<QList<int>> three = columnOrders({ 1, 2, 4 });
    QCOMPARE(three,
             (QList<QList<int>> { { 1, 2, 4 },
                                  { 1, 4, 2 },
                                  { 2, 1, 4 },
                                  { 2, 4, 1 },
                                  { 4, 1, 2 },
                                  { 4, 2, 1 } }));
    // The number of orders is the factorial of the number of columns, 4 x 3 x 2 x 1 = 24, and so
    // grows fast with more columns.
    QCOMPARE(columnOrders({ 0, 1, 2, 3 }).size(), 24);
    // With false, an empty text leaves no separator behind and the outer blanks go. With true, in
    // the next check, the empty text still takes its place, which leaves the leading blank before
    // Smith.
    QCOMPARE(joinCellTexts({ "", " Smith " }, QStringLiteral(" "), false), QStringLiteral("Smith"));
    QCOMPARE(joinCellTexts({ "", "Smith" }, QStringLiteral(" "), true), QStringLiteral(" Smith"));
}

void TestImportSource::descriptions()
{
    // Columns are numbered from 0 in the code and from 1 in the text, so index 2 reads as column
    // 3.
    QCOMPARE(describeColumns({ 0, 2 }, { "<ignore>", "First name(s)" }),
             QStringLiteral("column 1 (\"<ignore>\"), column 3 (\"First name(s)\")"));
    const QString seven = describeColumns({ 0, 1, 2, 3, 4, 5, 6 }, QStringList(7, "x"));
    // Of seven columns, five are named and the rest become dots. The headers are just "x", so that
    // the word column is counted from the description alone.
    QCOMPARE(seven.count(QStringLiteral("column")), 5);
    QVERIFY(seven.endsWith(QStringLiteral(",  ...")));
    QCOMPARE(unmappedColumnsText({ "Name" }),
             QStringLiteral("1 unmapped non-empty column(s): Name"));
    // With no unmapped columns there is no text at all, not a line that says 0.
    QVERIFY(unmappedColumnsText({}).isEmpty());
    const QString long60 = unmappedColumnsText(QStringList(20, QStringLiteral("Header")));
    // Twenty names make the list too long, so it is cut and ends in dots.
    QVERIFY(long60.endsWith(QStringLiteral("...")));
}

// The functions defined below this line take part in the run as well, since their slots are
// declared in the class above.
MN_TEST_GUILESS_MAIN(TestImportSource)
void TestImportSource::cellsKeepTheirTextsThroughEdits_data()
{
    using Rows = QList<QStringList>;
    // The text picks the branch in the test function. A name that matches no branch there leaves
    // the cells unedited, as the empty one does on purpose.
    QTest::addColumn<QString>("edit");
    QTest::addColumn<Rows>("expected");
    // From { a, b }, { c, d, e }, { f } (rows widened to three).
    QTest::newRow("none") << "" << Rows { { "a", "b", "" }, { "c", "d", "e" }, { "f", "", "" } };
    QTest::newRow("set text")
            << "set" << Rows { { "a", "b", "" }, { "c", "new", "e" }, { "f", "", "a" } };
    QTest::newRow("insert rows")
            << "insertRows"
            << Rows { { "a", "b", "" }, { "", "", "" }, { "", "", "" }, { "c", "d", "e" }, { "f", "", "" } };
    QTest::newRow("remove rows") << "removeRows" << Rows { { "f", "", "" } };
    QTest::newRow("insert columns")
            << "insertColumns"
            << Rows { { "a", "", "b", "" }, { "c", "", "d", "e" }, { "f", "", "", "" } };
    QTest::newRow("remove columns") << "removeColumns" << Rows { { "a" }, { "c" }, { "f" } };
    QTest::newRow("many edits") << "compact"
                                << Rows { { "a", "b", "" }, { "c", "d", "e" }, { "f", "", "x" } };
    // Cells read from a file share its text: compacting must leave them be.
    QTest::newRow("many edits of cells read from a file")
            << "compact read"
            << Rows { { "a", "b", "e" }, { "c", "Y", "e" }, { "f", "", "x" } };
}

void TestImportSource::cellsKeepTheirTextsThroughEdits()
{
    using Rows = QList<QStringList>;
    QFETCH(QString, edit);
    QFETCH(Rows, expected);
    MNImportCells cells;
    if (edit == QLatin1String("compact read")) {
        cells = readTextSource(QStringLiteral("a,b\nc,d,e\nf\n"), {}, {}).cells;
    } else {
        MNImportCellsBuilder builder;
        builder.appendRow(QStringList { "a", "b" });
        builder.appendRow(QStringList { "c", "d", "e" });
        builder.appendRow(QStringList { "f" });
        // Six texts were added, but the count is that of the grid: three rows times the widest
        // row, 3.
        QCOMPARE(builder.cellCount(), 9);
        cells = builder.take();
    }
    if (edit == QLatin1String("compact read")) {
        // Edited cells and file cells side by side through several compactions.
        const QString big(1 << 20, QLatin1Char('y'));
        // Each big text is 1,048,576 characters, about 2 MB, and replaces the one before, so some
        // 24 MB of text pile up unless dropped. The short text set in between sits in the same
        // storage and has to survive the clearing out.
        for (int i = 0; i < 12; ++i) {
            cells.setText(2, 2, big);
            cells.setText(1, 1, big.left(1 + i));
        }
        cells.setText(2, 2, u"x");
        cells.setText(1, 1, u"Y");
        // The view points into the very cells being changed, so setText must cope with a source
        // that its own storage may move. Cell (0,2) was padding and becomes "e".
        cells.setText(0, 2, cells.view(1, 2));
    } else if (edit == QLatin1String("set")) {
        cells.setText(1, 1, u"new");
        // A text of another cell, and cells outside, which change nothing.
        cells.setText(2, 2, cells.view(0, 0));
        cells.setText(3, 0, u"outside");
        cells.setText(0, 3, u"outside");
    } else if (edit == QLatin1String("insertRows")) {
        cells.insertRows(1, 2);
    } else if (edit == QLatin1String("removeRows")) {
        cells.removeRows(0, 2);
    } else if (edit == QLatin1String("insertColumns")) {
        cells.insertColumns(1, 1);
    } else if (edit == QLatin1String("removeColumns")) {
        // Five columns are asked for but just two exist from column 1 on; the count is cut to
        // those.
        cells.removeColumns(1, 5);
    } else if (edit == QLatin1String("compact")) {
        // Megabytes of replaced texts are dropped on the way; the cells stay.
        const QString big(1 << 20, QLatin1Char('y'));
        // Eight texts of about 2 MB are set on one cell, of which the last is replaced by x below.
        for (int i = 0; i < 8; ++i)
            cells.setText(2, 2, big);
        cells.setText(2, 2, u"x");
    }
    QCOMPARE(cells.toRows(), expected);
    QCOMPARE(cells.rowCount(), int(expected.size()));
    // Building cells from the expected rows and reading them back must give the same rows, which
    // checks fromRows() and toRows() against each other.
    QCOMPARE(MNImportCells::fromRows(expected).toRows(), expected);
}

void TestImportSource::cellsOfTheSourceAreShared()
{
    // Fields read unchanged are parts of the source text; unquoted ones are
    // copies; a copy of the cells (the import run's) keeps its texts when
    // the grid's cells change.
    const QString text = QStringLiteral("Name,Notes\n\"Lee, Ann\",\"say \"\"hi\"\"\"\nBob,x\n");
    MNTextSourceSettings settings;
    settings.ignoreFirst = 1;
    MNSourceTable table = readTextSource(text, settings);
    QCOMPARE(table.headers, (QStringList { "Name", "Notes" }));
    QCOMPARE(table.cells.toRows(),
             (QList<QStringList> { { "Lee, Ann", "say \"hi\"" }, { "Bob", "x" } }));
    const QChar *begin = text.constData();
    // Tells by address whether a cell's text lies in the source string's own buffer. This works
    // because text is const and so keeps its buffer for the whole test.
    const auto inSource = [&](QStringView view) {
        return view.data() >= begin && view.data() < begin + text.size();
    };
    // Quoted, but with no doubled quotes inside, so the text between the outer quotes can be used
    // as it stands.
    QVERIFY(inSource(table.cells.view(0, 0)));
    // The doubled quotes have to become single ones, and no stretch of the source reads like that,
    // so this cell needs a text of its own.
    QVERIFY(!inSource(table.cells.view(0, 1)));
    QVERIFY(inSource(table.cells.view(1, 0)));
    const MNImportCells run = table.cells;
    table.cells.setText(1, 0, u"Robert");
    table.cells.removeColumns(0, 1);
    // The copy was made before both edits and must show neither: the first column is still there
    // and still says Bob.
    QCOMPARE(run.row(1), (QStringList { "Bob", "x" }));
    QCOMPARE(table.cells.row(1), (QStringList { "x" }));
    // Windows line ends: plain and quoted fields are still parts of the text.
    const QString windows = QStringLiteral("Ann,\"Lee, x\"\r\n\r\nBob,y\rCy,\r\n");
    // The text mixes \r\n, an empty line and a lone \r. All end a record, the empty line gives no
    // row, and the comma after Cy gives an empty second cell.
    const MNSourceTable read = readTextSource(windows, MNTextSourceSettings());
    QCOMPARE(read.cells.toRows(),
             (QList<QStringList> { { "Ann", "Lee, x" }, { "Bob", "y" }, { "Cy", "" } }));
    // If the reader first turned the line ends into \n in a new string, the cells would point into
    // that string and not into this one.
    for (int row = 0; row < 3; ++row) {
        const QStringView cell = read.cells.view(row, 0);
        QVERIFY(cell.data() >= windows.constData()
                && cell.data() < windows.constData() + windows.size());
    }
}

void TestImportSource::rowsOfAnyWidthLaidOut_data()
{
    using Rows = QList<QStringList>;
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<int>("columnCount");
    QTest::addColumn<Rows>("expected");
    QTest::addColumn<QList<int>>("filled");
    // The lone space is kept as a text but isn't counted as filled, so both columns have 2 filled
    // cells in three rows.
    const Rows same { { "a", " " }, { "", "b" }, { "c", "d" } };
    QTest::newRow("one width") << same << 0 << same << QList<int> { 2, 2 };
    // A column count above the widest row adds empty columns, whose filled count is 0.
    QTest::newRow("one width, a wider grid")
            << same << 3 << Rows { { "a", " ", "" }, { "", "b", "" }, { "c", "d", "" } }
            << QList<int> { 2, 2, 0 };
    // The third row is wider than those already laid out, so the first two must be widened without
    // moving c and d out of their places.
    QTest::newRow("a wider row after rows of one width")
            << Rows { { "a", "b" }, { "c", "d" }, { "e", "f", "g" }, { "h" } } << 0
            << Rows { { "a", "b", "" }, { "c", "d", "" }, { "e", "f", "g" }, { "h", "", "" } }
            << QList<int> { 4, 3, 1 };
    // The tab row is short and gets an empty second cell. A tab counts as blank, so the first
    // column has 3 filled cells out of 4.
    QTest::newRow("a narrower row after rows of one width")
            << Rows { { "a", "b" }, { "c", "d" }, { "\t" }, { "h", "i" } } << 0
            << Rows { { "a", "b" }, { "c", "d" }, { "\t", "" }, { "h", "i" } }
            << QList<int> { 3, 3 };
}

// Rows laid out as wide as the widest, whatever the order of their widths,
// and the filled cells of each column counted and marked.
void TestImportSource::rowsOfAnyWidthLaidOut()
{
    using Rows = QList<QStringList>;
    QFETCH(Rows, rows);
    QFETCH(int, columnCount);
    QFETCH(Rows, expected);
    QFETCH(QList<int>, filled);
    MNImportCellsBuilder builder;
    qsizetype widest = 0;
    for (const QStringList &row : rows) {
        builder.appendRow(row);
        widest = std::max(widest, row.size());
    }
    QCOMPARE(builder.rowCount(), int(rows.size()));
    // The count goes by the widest row so far, short rows included, and leaves out the columns
    // that take() may add.
    QCOMPARE(builder.cellCount(), qint64(rows.size() * widest));
    // 0 asks for no wider grid, so the widest row decides.
    const MNImportCells cells = builder.take(columnCount);
    QCOMPARE(cells.toRows(), expected);
    for (int column = 0; column < cells.columnCount(); ++column) {
        // One bit more than there are rows: with the offset 1 passed below, row 0 is marked in bit
        // 1. Bit 0 belongs to no row and must stay clear, which the last check confirms.
        QBitArray marks(cells.rowCount() + 1);
        QCOMPARE(cells.markFilledCells(column, marks, 1), filled.at(column));
        for (int row = 0; row < cells.rowCount(); ++row)
            QCOMPARE(marks.testBit(row + 1), !expected.at(row).at(column).trimmed().isEmpty());
        QVERIFY(!marks.testBit(0));
    }
}

#include "tst_importsource.moc"
