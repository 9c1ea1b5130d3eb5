#include "mnspreadsheet.h"
#include "mntestmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <unzip.h>

namespace {

QByteArray zipPart(const QString &path, const QString &part)
{
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    if (!zip)
        return QByteArray();
    QByteArray data;
    if (unzLocateFile(zip, part.toUtf8().constData(), 1) == UNZ_OK
        && unzOpenCurrentFile(zip) == UNZ_OK) {
        char buffer[4096];
        int n;
        while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
            data.append(buffer, n);
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    return data;
}

// How each written cell looks: "A1:bold,49" for a bold cell in number
// format 49, "B2:plain,49" for a plain one, from the sheet's style indexes
// and the style sheet's fonts and formats.
QStringList cellStyles(const QString &path)
{
    QList<bool> boldFonts;
    QList<QPair<int, int>> xfs; // font, number format
    QXmlStreamReader styles(zipPart(path, QStringLiteral("xl/styles.xml")));
    bool inFonts = false, inCellXfs = false;
    while (!styles.atEnd()) {
        const QXmlStreamReader::TokenType token = styles.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (styles.name() == QLatin1String("fonts"))
                inFonts = false;
            if (styles.name() == QLatin1String("cellXfs"))
                inCellXfs = false;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (styles.name() == QLatin1String("fonts"))
            inFonts = true;
        else if (styles.name() == QLatin1String("cellXfs"))
            inCellXfs = true;
        else if (inFonts && styles.name() == QLatin1String("font"))
            boldFonts.append(false);
        else if (inFonts && styles.name() == QLatin1String("b"))
            boldFonts.last() = true;
        else if (inCellXfs && styles.name() == QLatin1String("xf"))
            xfs.append({ styles.attributes().value(QLatin1String("fontId")).toInt(),
                         styles.attributes().value(QLatin1String("numFmtId")).toInt() });
    }
    QStringList cells;
    QXmlStreamReader sheet(zipPart(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    while (!sheet.atEnd()) {
        if (sheet.readNext() != QXmlStreamReader::StartElement
            || sheet.name() != QLatin1String("c"))
            continue;
        const QXmlStreamAttributes attributes = sheet.attributes();
        const QPair<int, int> xf =
                xfs.value(attributes.value(QLatin1String("s")).toInt(), { -1, -1 });
        cells.append(QStringLiteral("%1:%2,%3%4")
                             .arg(attributes.value(QLatin1String("r")).toString(),
                                  boldFonts.value(xf.first) ? QStringLiteral("bold")
                                                            : QStringLiteral("plain"))
                             .arg(xf.second)
                             .arg(attributes.value(QLatin1String("t")) == QLatin1String("s")
                                          ? QString()
                                          : QStringLiteral(",not a string")));
    }
    return cells;
}

} // namespace

class TestSpreadsheetWrite : public QObject
{
    Q_OBJECT

private slots:
    void headingBoldEveryCellText_data();
    void headingBoldEveryCellText();
    void readsBackWhatWasWritten();
    void overlongCellKeepsWhatFits();
    void badSheetNameCharacters_data();
    void badSheetNameCharacters();
    void failuresKeepTheOldFile_data();
    void failuresKeepTheOldFile();
    void libraryVersion_data();
    void libraryVersion();

private:
    QTemporaryDir m_dir;
};

void TestSpreadsheetWrite::headingBoldEveryCellText_data()
{
    QTest::addColumn<bool>("heading");
    QTest::addColumn<QStringList>("styles");

    QTest::newRow("heading") << true
                             << QStringList { "A1:bold,49", "B1:bold,49", "C1:bold,49",
                                              "A2:plain,49", "C2:plain,49" };
    QTest::newRow("no heading") << false
                                << QStringList { "A1:plain,49", "B1:plain,49", "C1:plain,49",
                                                 "A2:plain,49", "C2:plain,49" };
}

void TestSpreadsheetWrite::headingBoldEveryCellText()
{
    QFETCH(bool, heading);
    QFETCH(QStringList, styles);
    const QString path = m_dir.filePath(QStringLiteral("styles.xlsx"));
    QString error;
    // The empty text in the middle writes no cell and moves nothing.
    QVERIFY(writeSpreadsheetFile(path, QStringLiteral("Mensaro"),
                                 { { "First name", "Last name", "Age" }, { "Anna", "", "34" } },
                                 heading, &error));
    QVERIFY(error.isEmpty());
    QCOMPARE(cellStyles(path), styles);
    QVERIFY(zipPart(path, QStringLiteral("xl/workbook.xml")).contains("<sheet name=\"Mensaro\""));
}

void TestSpreadsheetWrite::readsBackWhatWasWritten()
{
    const QString path = m_dir.filePath(QStringLiteral("round.xlsx"));
    const QList<QStringList> rows = { { "Name", "Notes", "Table" },
                                      { "Zoë ∑ 日本", "=1+2", "007" },
                                      { "Line\nbreak\tand tab", "1234.5", "2024-03-05" },
                                      {},
                                      { "", "", "", "", "far _x0041_ \x01 _x00_" } };
    QVERIFY(writeSpreadsheetFile(path, QStringLiteral("Guest list"), rows, true, nullptr));

    const MNSpreadsheetSheetList expected = {
        { QStringLiteral("Guest list"), QStringLiteral("Guest list (5 columns x 5 rows)") }
    };
    QCOMPARE(spreadsheetSheetList(path), expected);
    std::unique_ptr<MNSpreadsheetBook> book = createSpreadsheetBook(path);
    QVERIFY(book->load(path));
    const MNSpreadsheetSheet *sheet =
            findSpreadsheetSheet(book.get(), QStringLiteral("guest list"));
    QVERIFY(sheet);
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 5; ++c) {
            QCOMPARE(sheet->cellType(r, c),
                     rows[r].value(c).isEmpty() ? MNCellType::Empty : MNCellType::String);
            QCOMPARE(spreadsheetCellText(book.get(), sheet, r, c), rows[r].value(c));
        }
    }
}

void TestSpreadsheetWrite::overlongCellKeepsWhatFits()
{
    // A workbook cell holds 32,767 characters; a longer note is cut there,
    // never dropped, and a character outside the basic plane is not split.
    const QString path = m_dir.filePath(QStringLiteral("long.xlsx"));
    const QString notes = QString(40000, QLatin1Char('n'));
    const QString emoji = QString(32766, QLatin1Char('e')) + QString::fromUtf8("\U0001F600") + "tail";
    QVERIFY(writeSpreadsheetFile(path, QStringLiteral("Mensaro"), { { notes, emoji } }, false,
                                 nullptr));
    std::unique_ptr<MNSpreadsheetBook> book = createSpreadsheetBook(path);
    QVERIFY(book->load(path));
    const MNSpreadsheetSheet *sheet = findSpreadsheetSheet(book.get(), QStringLiteral("Mensaro"));
    QVERIFY(sheet);
    QCOMPARE(spreadsheetCellText(book.get(), sheet, 0, 0), notes.left(32767));
    QCOMPARE(spreadsheetCellText(book.get(), sheet, 0, 1), emoji.left(32766));
}

void TestSpreadsheetWrite::badSheetNameCharacters_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("character");

    QTest::newRow("colon") << "Guests: all"
                           << ":";
    QTest::newRow("backslash") << "a\\b"
                               << "\\";
    QTest::newRow("slash") << "a/b"
                           << "/";
    QTest::newRow("star") << "a*"
                          << "*";
    QTest::newRow("question mark") << "?"
                                   << "?";
    QTest::newRow("brackets") << "[x]"
                              << "[";
    QTest::newRow("closing bracket and colon: the colon") << "x]:"
                                                          << ":";
    QTest::newRow("question mark before colon") << ":?"
                                                << "?";
}

void TestSpreadsheetWrite::badSheetNameCharacters()
{
    QFETCH(QString, name);
    QFETCH(QString, character);
    const QString path = m_dir.filePath(QStringLiteral("bad.xlsx"));
    QString error;
    QVERIFY(!writeSpreadsheetFile(path, name, { { "a" } }, true, &error));
    QCOMPARE(error, QStringLiteral("'%1' is not allowed in Excel sheet names.").arg(character));
    QVERIFY(!QFile::exists(path));
}

void TestSpreadsheetWrite::failuresKeepTheOldFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("sheetName");
    QTest::addColumn<QString>("error"); // %1: the path, %2: the sheet name

    QTest::newRow("xls is read only") << "old.xls"
                                      << "Mensaro"
                                      << "Unable to write '%1': .xls workbooks can be read but not "
                                         "written. Choose .xlsx instead.";
    QTest::newRow("folder is a file")
            << "plain.txt/new.xlsx"
            << "Mensaro"
            << "Unable to write to '%1'. Close the file if it is already open.";
    QTest::newRow("sheet name too long") << "old.xlsx"
                                         << "A name of more than thirty-one characters"
                                         << "Unable to write to sheet '%2' to '%1'.";
}

void TestSpreadsheetWrite::failuresKeepTheOldFile()
{
    QFETCH(QString, file);
    QFETCH(QString, sheetName);
    QFETCH(QString, error);
    const QString path = m_dir.filePath(file);
    const QByteArray old = "the old file";
    for (const QString &name :
         { QStringLiteral("old.xls"), QStringLiteral("old.xlsx"), QStringLiteral("plain.txt") }) {
        QFile existing(m_dir.filePath(name));
        QVERIFY(existing.open(QIODevice::WriteOnly | QIODevice::Truncate));
        existing.write(old);
    }
    const QStringList before = QDir(m_dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    QString text;
    QVERIFY(!writeSpreadsheetFile(path, sheetName, { { "a", "b" } }, true, &text));
    QCOMPARE(text, QString(error).replace("%1", path).replace("%2", sheetName));
    QFile kept(QFileInfo(path).isDir() || !QFile::exists(path) ? m_dir.filePath("plain.txt")
                                                               : path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), old);
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), before);
}

void TestSpreadsheetWrite::libraryVersion_data()
{
    QTest::addColumn<quint32>("version");
    QTest::addColumn<QString>("text");

    QTest::newRow("4.6.0.0") << quint32(0x04060000) << "4.6.0.0";
    QTest::newRow("1.1.4.0") << quint32(0x01010400) << "1.1.4.0";
    QTest::newRow("two-digit parts") << quint32(0x12345678) << "12.34.56.78";
    QTest::newRow("zero") << quint32(0) << "0";
}

void TestSpreadsheetWrite::libraryVersion()
{
    QFETCH(quint32, version);
    QFETCH(QString, text);
    QCOMPARE(formatSpreadsheetLibraryVersion(version), text);
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$"))
                     .match(spreadsheetLibraryVersion())
                     .hasMatch(),
             qPrintable(spreadsheetLibraryVersion()));
}

MN_TEST_GUILESS_MAIN(TestSpreadsheetWrite)
#include "tst_spreadsheetwrite.moc"
