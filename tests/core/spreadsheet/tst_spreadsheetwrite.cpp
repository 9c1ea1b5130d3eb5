/*
 * Writes small, huge and unacceptable tables as .xlsx and .xls workbooks with
 * writeSpreadsheetFile, then checks the files left on disk and the error texts. Two kinds of
 * evidence are used: the helpers at the top parse the raw zip parts and binary records, so that a
 * mistake shared by writer and reader still shows, while readBack goes through the program's own
 * reader. Qt Test fills a table of rows from each function ending in _data and runs the test of
 * the same name once for each row. All tests write into one temporary folder, so a test that
 * expects no file must use a name no other test writes.
 */
#include "mnspreadsheet.h"
#include "mnspreadsheetreader.h"
#include "mntestmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtEndian>
#include <QtTest>

#include <unzip.h>

namespace {

QByteArray zipPart(const QString &path, const QString &part)
{
    // Any failure gives an empty array rather than an error. An XML reader on empty data stops at
    // once, so the caller ends up with an empty list and its comparison fails there.
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    if (!zip)
        return QByteArray();
    QByteArray data;
    // The 1 makes the name lookup case-sensitive, so the part must be stored under exactly this
    // name.
    if (unzLocateFile(zip, part.toUtf8().constData(), 1) == UNZ_OK
        && unzOpenCurrentFile(zip) == UNZ_OK) {
        char buffer[4096];
        int n;
        // The read returns 0 at the end of the part and a negative number on an error; both end
        // the loop.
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
    // Position in these two lists is the index the file format uses: a cell's s attribute picks an
    // entry of xfs, whose first number picks an entry of boldFonts. Elements must therefore be
    // appended in file order, with none skipped.
    QList<bool> boldFonts;
    QList<QPair<int, int>> xfs; // font, number format
    QXmlStreamReader styles(zipPart(path, QStringLiteral("xl/styles.xml")));
    // The flags limit the search to the two wanted lists. Elements named font and xf also occur
    // elsewhere in a style sheet, for example xf under cellStyleXfs, and counting those would
    // shift the indexes.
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
        // A font starts as plain and turns bold when a b element follows inside it, which is why
        // the last entry is changed. Two fonts with b only in the second give false, true.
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
        // A cell without an s attribute yields 0, the default style. An index past the end yields
        // -1 for both numbers, so the cell shows up as "plain,-1" instead of reading outside the
        // list.
        const QPair<int, int> xf =
                xfs.value(attributes.value(QLatin1String("s")).toInt(), { -1, -1 });
        // The type "s" marks a cell that refers to the shared table of strings. Any other type
        // adds ",not a string" to the entry, so a cell written as a number fails the comparison
        // even when its style is right.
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

// The "Workbook" stream of an .xls compound document, read by following its
// sectors through the allocation table; empty when there is none.
QByteArray xlsWorkbookStream(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray d = file.readAll();
    const auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(d.constData() + at); };
    const auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(d.constData() + at); };
    // Sector numbers count from the end of the 512-byte header: sector 0 starts at byte 512,
    // sector 3 at byte 2048.
    const auto sector = [](quint32 s) { return 512 + qsizetype(s) * 512; };
    if (d.size() < 512 || !d.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return QByteArray();
    // The header lists up to 109 sectors of the allocation table from byte 76 on, each holding 128
    // entries. Only that list is read, which covers 109 * 128 sectors, about 7 MB. The test of
    // large tables gets its stream from xlsStreamOfFile instead.
    QVector<quint32> fat;
    for (int i = 0; i < 109 && u32(76 + 4 * i) != 0xFFFFFFFF; ++i) {
        for (int k = 0; k < 128; ++k)
            fat.append(u32(sector(u32(76 + 4 * i)) + 4 * k));
    }
    // Each table entry names the sector that follows, and the end markers are far larger than the
    // table, so they fail the range test. The guard stops a chain that loops back on itself after
    // as many steps as there are entries.
    const auto chain = [&](quint32 s) {
        QByteArray out;
        for (int guard = 0; s < quint32(fat.size()) && guard < fat.size(); ++guard) {
            out += d.mid(sector(s), 512);
            s = fat[s];
        }
        return out;
    };
    const QByteArray dir = chain(u32(48));
    // Directory entries are 128 bytes each. The name length is stored in bytes and includes the
    // closing zero: "Workbook" is stored as 18, and 18 / 2 - 1 gives 8 characters. An unused entry
    // has length 0 and gets an empty name.
    for (qsizetype e = 0; e + 128 <= dir.size(); e += 128) {
        const int chars = qFromLittleEndian<quint16>(dir.constData() + e + 64) / 2 - 1;
        const QString name = chars > 0 ? QString::fromUtf16(reinterpret_cast<const char16_t *>(
                                                                    dir.constData() + e),
                                                            chars)
                                       : QString();
        // Type 2 is a stream, as opposed to a storage. The chain comes in whole sectors, so the
        // result is cut to the stored size to drop the padding of the last one.
        if (name == QLatin1String("Workbook") && dir.at(e + 66) == 2)
            return chain(qFromLittleEndian<quint32>(dir.constData() + e + 116))
                    .left(qFromLittleEndian<quint32>(dir.constData() + e + 120));
    }
    Q_UNUSED(u16);
    return QByteArray();
}

// The .xls form of cellStyles, from the FONT, XF and LABELSST records.
QStringList xlsCellStyles(const QString &path)
{
    const QByteArray stream = xlsWorkbookStream(path);
    const auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(stream.constData() + at); };
    QList<bool> boldFonts;
    QList<QPair<int, int>> xfs;
    QStringList cells;
    // Each record is a two-byte type, a two-byte size and then the body. Fonts and formats have to
    // come before the cells, because each cell is resolved as soon as it is met.
    for (qsizetype at = 0; at + 4 <= stream.size();) {
        const quint16 type = u16(at);
        const quint16 size = u16(at + 2);
        const qsizetype body = at + 4;
        if (type == 0x0031) {
            // The weight is a number rather than a flag: 400 is normal and 700 bold.
            boldFonts.append(u16(body + 6) >= 700);
            // The placeholder takes position 4 once four fonts are in the list, so the fifth font
            // record lands at position 5, the number by which XF records refer to it.
            if (boldFonts.size() == 4)
                boldFonts.append(false); // index 4 does not exist
        } else if (type == 0x00E0) {
            xfs.append({ u16(body), u16(body + 2) });
        } else if (type == 0x00FD) {
            // The body holds row, column and XF index, the first two counted from 0: row 1, column
            // 2 becomes "C2". The letter is computed from a single character, which suits columns
            // A to Z. Cells of other record types are not listed, so a number cell would be
            // missing from the result.
            const QPair<int, int> xf = xfs.value(u16(body + 4), { -1, -1 });
            cells.append(QStringLiteral("%1%2:%3,%4")
                                 .arg(QChar(u'A' + u16(body + 2)))
                                 .arg(u16(body) + 1)
                                 .arg(boldFonts.value(xf.first) ? QStringLiteral("bold")
                                                                : QStringLiteral("plain"))
                                 .arg(xf.second));
        }
        at = body + size;
    }
    return cells;
}

// Every cell of the sheet read back through the reader, as rows of texts
// without trailing empty ones.
// The last character before each place where a record of the workbook's
// table of texts ends inside a text's characters, read from the raw
// records; strings counts the texts walked.
QList<QChar> xlsCharactersBeforeBreaks(const QString &path, int *strings)
{
    // An early return leaves strings untouched, so the caller has to set it before the call.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QByteArray stream;
    if (!xlsStreamOfFile(reinterpret_cast<const uchar *>(bytes.constData()), bytes.size(), &stream,
                         nullptr))
        return {};
    QList<QByteArray> table;
    bool inTable = false;
    for (qsizetype at = 0; at + 4 <= stream.size();) {
        const quint16 type = qFromLittleEndian<quint16>(stream.constData() + at);
        const quint16 size = qFromLittleEndian<quint16>(stream.constData() + at + 2);
        // A CONTINUE record (0x003C) belongs to whatever record precedes it. It is taken only
        // while the run that began with the table of texts (0x00FC) is unbroken; any other type
        // ends the run.
        inTable = type == 0x00FC || (inTable && type == 0x003C);
        if (inTable)
            table << stream.mid(at + 4, size);
        at += 4 + size;
    }
    QList<QChar> before;
    if (table.isEmpty())
        return before;
    // Bytes 4 to 7 hold the number of distinct texts, and the first text starts at byte 8.
    const quint32 count = qFromLittleEndian<quint32>(table.first().constData() + 4);
    int record = 0;
    qsizetype pos = 8;
    *strings = 0;
    while (quint32(*strings) < count && record < table.size()) {
        // A text that starts exactly at a record boundary has its full header there, without the
        // extra flag byte that a continued text gets, so reading resumes at 0.
        if (pos >= table.at(record).size()) {
            ++record;
            pos = 0;
            continue;
        }
        const QByteArray *body = &table.at(record);
        // A text starts with its length in characters and a flag byte, whose lowest bit tells one
        // byte per character from two. Nothing is skipped for formatting or phonetic data, so the
        // walk relies on plain texts.
        int left = qFromLittleEndian<quint16>(body->constData() + pos);
        int charSize = (body->at(pos + 2) & 1) ? 2 : 1;
        pos += 3;
        QChar last;
        while (left > 0) {
            // Takes what is left of the text or what still fits in this record, whichever is less.
            // With 10 characters to go and 6 bytes left at two bytes each, 3 are read, the third
            // is noted as standing before the break, and 7 remain for the next record.
            const int take = int(std::min<qsizetype>(left, (body->size() - pos) / charSize));
            for (int i = 0; i < take; ++i, pos += charSize)
                last = charSize == 2 ? QChar(qFromLittleEndian<quint16>(body->constData() + pos))
                                     : QChar(uchar(body->at(pos)));
            left -= take;
            if (left > 0) {
                before << last;
                if (++record >= table.size())
                    return before;
                body = &table.at(record);
                // The rest of a split text begins with a new flag byte, and the width may differ
                // from the one before the break. Keeping the old width would misread all that
                // follows.
                charSize = (body->at(0) & 1) ? 2 : 1;
                pos = 1;
            }
        }
        ++*strings;
    }
    return before;
}

QList<QStringList> readBack(const QString &path, const QString &sheetName)
{
    // Failures come back as a table of one cell holding the error text or "no sheet", so a failed
    // comparison in a test shows the reason.
    std::unique_ptr<MNSpreadsheetBook> book = createSpreadsheetBook(path);
    if (!book->load(path))
        return { { book->errorText() } };
    const MNSpreadsheetSheet *sheet = findSpreadsheetSheet(book.get(), sheetName);
    if (!sheet)
        return { { QStringLiteral("no sheet") } };
    QList<QStringList> rows;
    // lastRow and lastCol are used as counts, one past the last index. Empty rows stay in the
    // result as empty lists, which keeps later rows at their own positions.
    for (int r = 0; r < sheet->lastRow(); ++r) {
        QStringList row;
        for (int c = 0; c < sheet->lastCol(); ++c)
            row.append(spreadsheetCellText(book.get(), sheet, r, c));
        while (!row.isEmpty() && row.last().isEmpty())
            row.removeLast();
        rows.append(row);
    }
    return rows;
}

} // namespace

class TestSpreadsheetWrite : public QObject
{
    Q_OBJECT

private slots:
    void headingBoldEveryCellText_data();
    void headingBoldEveryCellText();
    void readsBackWhatWasWritten_data();
    void readsBackWhatWasWritten();
    void xlsxCellPastTheLimitRefused();
    void xlsLargeTablesReadBack_data();
    void xlsLargeTablesReadBack();
    void tableLargerThanASheet_data();
    void tableLargerThanASheet();
    void xlsCellTooLong_data();
    void xlsCellTooLong();
    void badSheetNameCharacters_data();
    void badSheetNameCharacters();
    void failuresKeepTheOldFile_data();
    void failuresKeepTheOldFile();
    void libraryVersion_data();
    void libraryVersion();

private:
    // Removed with everything in it when the test object is destroyed. Files do stay from one test
    // and one data row to the next.
    QTemporaryDir m_dir;
};

void TestSpreadsheetWrite::headingBoldEveryCellText_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("heading");
    QTest::addColumn<QStringList>("styles");

    // Both formats must give the same list. There is no B2 entry, since the empty last name writes
    // no cell, and C2 proves that the age did not move left.
    for (const QString suffix : { "xlsx", "xls" }) {
        QTest::addRow("%s heading", qPrintable(suffix))
                << suffix << true
                << QStringList { "A1:bold,49", "B1:bold,49", "C1:bold,49", "A2:plain,49",
                                 "C2:plain,49" };
        QTest::addRow("%s no heading", qPrintable(suffix))
                << suffix << false
                << QStringList { "A1:plain,49", "B1:plain,49", "C1:plain,49", "A2:plain,49",
                                 "C2:plain,49" };
    }
}

void TestSpreadsheetWrite::headingBoldEveryCellText()
{
    QFETCH(QString, suffix);
    QFETCH(bool, heading);
    QFETCH(QStringList, styles);
    const QString path = m_dir.filePath(QStringLiteral("styles.") + suffix);
    QString error;
    // The empty text in the middle writes no cell and moves nothing.
    QVERIFY(writeSpreadsheetFile(path, QStringLiteral("Mensaro"),
                                 { { "First name", "Last name", "Age" }, { "Anna", "", "34" } },
                                 heading, &error));
    QVERIFY(error.isEmpty());
    if (suffix == QLatin1String("xls")) {
        QCOMPARE(xlsCellStyles(path), styles);
        // The size in the description counts the heading row, and the gap in the second row does
        // not narrow the three columns.
        const MNSpreadsheetSheetList expected = { { QStringLiteral("Mensaro"),
                                                    QStringLiteral("Mensaro (3 columns x 2 rows)") } };
        QCOMPARE(spreadsheetSheetList(path), expected);
    } else {
        QCOMPARE(cellStyles(path), styles);
        QVERIFY(zipPart(path, QStringLiteral("xl/workbook.xml")).contains("<sheet name=\"Mensaro\""));
    }
}

void TestSpreadsheetWrite::readsBackWhatWasWritten_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("xlsx") << "xlsx";
    QTest::newRow("xls") << "xls";
    // An upper-case suffix has to work for writing as well as for reading back.
    QTest::newRow("XLS") << "XLS";
}

void TestSpreadsheetWrite::readsBackWhatWasWritten()
{
    QFETCH(QString, suffix);
    const QString path = m_dir.filePath(QStringLiteral("round.") + suffix);
    // Each text is one that a careless writer would change: "=1+2" could become a formula, "007" a
    // number and the date a date value. "_x0041_" is the way .xlsx files escape the letter A, so
    // it must itself be escaped to come back as typed, and \x01 cannot stand in XML directly. The
    // empty row and the lone fifth column set the size to 5 x 5.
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
    // Written as "Guest list" and looked up in lower case: the search for a sheet must ignore
    // case.
    const MNSpreadsheetSheet *sheet =
            findSpreadsheetSheet(book.get(), QStringLiteral("guest list"));
    QVERIFY(sheet);
    // Walks the full 5 x 5 area. value(c) gives an empty text for columns a row lacks, so cells
    // that were never written must report the type Empty and not an empty string.
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 5; ++c) {
            QCOMPARE(sheet->cellType(r, c),
                     rows[r].value(c).isEmpty() ? MNCellType::Empty : MNCellType::String);
            QCOMPARE(spreadsheetCellText(book.get(), sheet, r, c), rows[r].value(c));
        }
    }
}

void TestSpreadsheetWrite::xlsxCellPastTheLimitRefused()
{
    // A workbook cell holds 32,767 characters (one outside the basic plane
    // counts once): up to there a note is written whole.
    const QString path = m_dir.filePath(QStringLiteral("long.xlsx"));
    const QString notes = QString(32767, QLatin1Char('n'));
    // 32766 letters and one emoji make 32767 characters but 32768 UTF-16 units, so a limit
    // measured with QString::size() would wrongly refuse this text.
    const QString emoji = QString(32766, QLatin1Char('e')) + QString::fromUtf8("\U0001F600");
    QString text;
    QVERIFY2(writeSpreadsheetFile(path, QStringLiteral("Mensaro"), { { notes, emoji } }, false,
                                  &text),
             qPrintable(text));
    QCOMPARE(readBack(path, QStringLiteral("Mensaro")), (QList<QStringList> { { notes, emoji } }));

    // One more, and the workbook is refused with the place of the cell
    // rather than cut; the old file stays.
    const QList<QList<QStringList>> tables = {
        { { "Name", "Notes" }, { "Ann", notes + QLatin1Char('n') } },
        { { "Name", "Notes" }, { "Ann", "x" }, { "Bob", emoji + QLatin1Char('e') } },
    };
    // Rows and columns are counted from 1 with the heading as row 1, so Bob's note is at row 3,
    // column 2. His text has 32769 units and is still reported as 32768 characters.
    const QStringList errors = {
        QStringLiteral("Unable to write '%1': row 2, column 2 holds 32768 characters, more than "
                       "the 32767 that fit in a cell of a workbook."),
        QStringLiteral("Unable to write '%1': row 3, column 2 holds 32768 characters, more than "
                       "the 32767 that fit in a cell of a workbook."),
    };
    for (int i = 0; i < tables.size(); ++i) {
        QVERIFY(!writeSpreadsheetFile(path, QStringLiteral("Mensaro"), tables.at(i), true, &text));
        QCOMPARE(text, errors.at(i).arg(path));
        QCOMPARE(readBack(path, QStringLiteral("Mensaro")),
                 (QList<QStringList> { { notes, emoji } }));
    }
}

void TestSpreadsheetWrite::xlsLargeTablesReadBack_data()
{
    QTest::addColumn<QList<QStringList>>("rows");

    // Strings continue over record boundaries: long ones of every script,
    // with characters outside the basic plane where a record may end.
    const QString greek = QString::fromUtf8("Ωμέγα αλφα ");
    const QString pair = QString::fromUtf8("\U0001F600");
    QList<QStringList> longTexts;
    // Lengths run from 1000 to 1000 + 577 * 12 = 7924 units, under the .xls limit of 8000. Odd
    // numbers get Greek, even ones emoji and Japanese.
    for (int i = 0; i < 13; ++i) {
        QString text = QString::number(i) + QLatin1Char(' ');
        while (text.size() < 1000 + 577 * i)
            text += i % 2 ? greek : pair + QString::fromUtf8("日本語");
        text.truncate(1000 + 577 * i);
        // Cutting to an exact length can part an emoji. The lone first half is dropped, since the
        // input itself must hold only whole pairs for the later check to mean anything.
        if (text.back().isHighSurrogate())
            text.chop(1);
        longTexts.append({ text, QStringLiteral("short %1").arg(i) });
    }
    // Texts of pairs only, after leads of every length: some record ends
    // where a pair would be parted.
    longTexts.append({ pair.repeated(3990), "x" + pair.repeated(3990), "xy" + pair.repeated(3990),
                       "xyz" + pair.repeated(3990) });
    // The longest an .xls cell may be, twice in a row.
    longTexts.append({ QString(8000, QChar(u'ж')), QString(7998, QLatin1Char('x')) + pair });
    QTest::newRow("long strings") << longTexts;

    // Ten thousand rows of distinct texts, repeated texts and gaps.
    QList<QStringList> manyRows;
    manyRows.append({ "Name", "Table", "Notes" });
    // The second column repeats 37 texts, T0 to T36, and the third is filled only in every third
    // row, so many rows end in an empty text.
    for (int r = 1; r < 10000; ++r)
        manyRows.append({ QStringLiteral("Gäst %1 Ωμέγα").arg(r), QStringLiteral("T%1").arg(r % 37),
                          r % 3 ? QString() : QStringLiteral("vegan") });
    QTest::newRow("ten thousand rows") << manyRows;

    // Every row a sheet has, in a file large enough that its allocation
    // table is listed beyond the header; every column a sheet has.
    QList<QStringList> tall;
    for (int r = 0; r < 65536; ++r)
        tall.append({ QStringLiteral("row %1 of the longest sheet there can be").arg(r),
                      QStringLiteral("%1 second column, also distinct").arg(r) });
    QTest::newRow("65536 rows") << tall;
    // The one-cell row between two full ones checks that a short row does not disturb the width of
    // its neighbours.
    QStringList wide;
    for (int c = 0; c < 256; ++c)
        wide.append(QStringLiteral("C%1").arg(c));
    QTest::newRow("256 columns") << QList<QStringList> { wide, { "a" }, wide };
}

void TestSpreadsheetWrite::xlsLargeTablesReadBack()
{
    QFETCH(QList<QStringList>, rows);
    const QString path = m_dir.filePath(QStringLiteral("large.xls"));
    QString error;
    QVERIFY2(writeSpreadsheetFile(path, QStringLiteral("Gäste 日本"), rows, true, &error),
             qPrintable(error));
    // readBack drops trailing empty texts, so the expected rows must lose theirs before the
    // comparison.
    for (QStringList &row : rows) {
        while (!row.isEmpty() && row.last().isEmpty())
            row.removeLast();
    }
    QCOMPARE(readBack(path, QStringLiteral("Gäste 日本")), rows);

    // Our reader would join the halves of a pair again: the raw records
    // show that no record ends between them.
    int strings = 0;
    const QList<QChar> before = xlsCharactersBeforeBreaks(path, &strings);
    // With no texts walked, the loop below would pass without having checked anything.
    QVERIFY(strings > 0);
    for (const QChar c : before)
        QVERIFY2(!c.isHighSurrogate(), qPrintable(QStringLiteral("a record ends after U+%1")
                                                          .arg(c.unicode(), 4, 16)));
    // The same concern for breaks: an empty list has no bad character in it, so the long texts
    // must have produced more than five. The tag is wrapped in a QByteArray to compare its
    // contents rather than pointers.
    if (QByteArray(QTest::currentDataTag()) == "long strings")
        QVERIFY(before.size() > 5);
}

void TestSpreadsheetWrite::tableLargerThanASheet_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("columnCount");
    QTest::addColumn<QString>("error");

    // Passing "%1" as the first argument puts the marker back in its place, so the path can be
    // filled in later. The five arguments go in together in one pass, which keeps the restored
    // marker from being replaced by the next one.
    const QString text = QStringLiteral(
            "Unable to write '%1': the table has %2 rows and %3 columns, and a sheet of this kind "
            "of workbook holds at most %4 rows and %5 columns.");
    QTest::newRow("xls rows") << "big.xls" << 65537 << 2
                              << text.arg("%1", "65537", "2", "65536", "256");
    QTest::newRow("xls columns") << "wide.xls" << 3 << 257
                                 << text.arg("%1", "3", "257", "65536", "256");
    QTest::newRow("xlsx columns") << "wide.xlsx" << 1 << 16385
                                  << text.arg("%1", "1", "16385", "1048576", "16384");
}

void TestSpreadsheetWrite::tableLargerThanASheet()
{
    // Refused whole with a message: a table cut to fit would lose guests.
    QFETCH(QString, file);
    QFETCH(int, rowCount);
    QFETCH(int, columnCount);
    QFETCH(QString, error);
    // Only the last row has the full width, so the whole table must be measured and not just its
    // first row.
    QList<QStringList> rows(rowCount, QStringList { "x" });
    rows.last() = QStringList(columnCount, QStringLiteral("y"));
    // Trailing empty texts and rows are no part of the table.
    rows.append(QStringList(columnCount + 5, QString()));
    const QString path = m_dir.filePath(file);
    QString text;
    QVERIFY(!writeSpreadsheetFile(path, QStringLiteral("Mensaro"), rows, false, &text));
    QCOMPARE(text, QString(error).arg(path));
    QVERIFY(!QFile::exists(path));
}

void TestSpreadsheetWrite::xlsCellTooLong_data()
{
    QTest::addColumn<int>("characters");
    QTest::addColumn<QString>("choice"); // what keeps the cell whole
    // 8001 characters are too many for .xls but within the 32767 of .xlsx, so both other formats
    // are offered. 39995 exceed that too, which leaves CSV.
    QTest::newRow("fits a workbook of the newer kind") << 8001 << ".xlsx or CSV";
    QTest::newRow("fits no workbook") << 39995 << "CSV";
}

void TestSpreadsheetWrite::xlsCellTooLong()
{
    QFETCH(int, characters);
    QFETCH(QString, choice);
    // Refused with the place of the cell rather than cut, naming a format
    // that keeps it.
    const QString path = m_dir.filePath(QStringLiteral("notes.xls"));
    QString text;
    QVERIFY(!writeSpreadsheetFile(path, QStringLiteral("Mensaro"),
                                  { { "Name", "Notes" },
                                    { "Ann", QString(characters, QLatin1Char('n')) } },
                                  true, &text));
    QCOMPARE(text, QStringLiteral("Unable to write '%1': row 2, column 2 holds %2 characters, "
                                  "more than the 8000 that fit in a cell of an .xls workbook. "
                                  "Choose %3 instead.")
                           .arg(path)
                           .arg(characters)
                           .arg(choice));
    QVERIFY(!QFile::exists(path));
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
    // The character named is not the first bad one in the name: "x]:" reports the colon though the
    // bracket comes earlier, and ":?" in the next row reports the question mark. The order in
    // which characters are looked for decides, and these two rows fix it.
    QTest::newRow("closing bracket and colon: the colon") << "x]:"
                                                          << ":";
    QTest::newRow("question mark before colon") << ":?"
                                                << "?";
}

void TestSpreadsheetWrite::badSheetNameCharacters()
{
    QFETCH(QString, name);
    QFETCH(QString, character);
    for (const QString file : { "bad.xlsx", "bad.xls" }) {
        const QString path = m_dir.filePath(file);
        QString error;
        QVERIFY(!writeSpreadsheetFile(path, name, { { "a" } }, true, &error));
        QCOMPARE(error, QStringLiteral("'%1' is not allowed in Excel sheet names.").arg(character));
        QVERIFY(!QFile::exists(path));
    }
}

void TestSpreadsheetWrite::failuresKeepTheOldFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("sheetName");
    QTest::addColumn<QString>("error"); // %1: the path, %2: the sheet name

    // plain.txt is an ordinary file, so nothing can be created beneath it and opening the target
    // fails.
    QTest::newRow("folder is a file")
            << "plain.txt/new.xlsx"
            << "Mensaro"
            << "Unable to write to '%1'. Close the file if it is already open.";
    QTest::newRow("xls folder is a file")
            << "plain.txt/new.xls"
            << "Mensaro"
            << "Unable to write to '%1'. Close the file if it is already open.";
    // The name has 41 characters where Excel allows 31, and Excel does not accept a leading
    // apostrophe either. Both get the general message naming sheet and path, not the one about a
    // forbidden character.
    for (const QString suffix : { "xlsx", "xls" }) {
        QTest::addRow("%s sheet name too long", qPrintable(suffix))
                << "old." + suffix << "A name of more than thirty-one characters"
                << "Unable to write to sheet '%2' to '%1'.";
        QTest::addRow("%s sheet name starts with an apostrophe", qPrintable(suffix))
                << "old." + suffix << "'Guests"
                << "Unable to write to sheet '%2' to '%1'.";
    }
}

void TestSpreadsheetWrite::failuresKeepTheOldFile()
{
    QFETCH(QString, file);
    QFETCH(QString, sheetName);
    QFETCH(QString, error);
    const QString path = m_dir.filePath(file);
    const QByteArray old = "the old file";
    // Written anew for each data row, so that no row depends on what an earlier one left. Each
    // file is closed at the end of its pass, before the write under test begins.
    for (const QString &name :
         { QStringLiteral("old.xls"), QStringLiteral("old.xlsx"), QStringLiteral("plain.txt") }) {
        QFile existing(m_dir.filePath(name));
        QVERIFY(existing.open(QIODevice::WriteOnly | QIODevice::Truncate));
        existing.write(old);
    }
    const QStringList before = QDir(m_dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    QString text;
    QVERIFY(!writeSpreadsheetFile(path, sheetName, { { "a", "b" } }, true, &text));
    // replace() is used because some messages have no %2; it then changes nothing, whereas arg()
    // would warn about the missing marker.
    QCOMPARE(text, QString(error).replace("%1", path).replace("%2", sheetName));
    // When the target lies beneath plain.txt it does not exist, and plain.txt is the file that
    // must have kept its contents.
    QFile kept(QFileInfo(path).isDir() || !QFile::exists(path) ? m_dir.filePath("plain.txt")
                                                               : path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), old);
    // The same listing as before the call shows that no half-written or temporary file was left in
    // the folder.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), before);
}

void TestSpreadsheetWrite::libraryVersion_data()
{
    QTest::addColumn<quint32>("version");
    QTest::addColumn<QString>("text");

    // Each byte is one part, printed by its hexadecimal digits without a leading zero: 0x04 gives
    // 4, and 0x12 gives 12, not 18. A version of zero is the exception and gives a single "0".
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
    // The version in use depends on the library, so only its form is checked: four numbers with
    // dots between. The lone "0" of a zero version would fail here.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$"))
                     .match(spreadsheetLibraryVersion())
                     .hasMatch(),
             qPrintable(spreadsheetLibraryVersion()));
}

// The test class is declared in a .cpp file, so the code that moc generates for it has to be
// included here for its slots to be found.
MN_TEST_GUILESS_MAIN(TestSpreadsheetWrite)
#include "tst_spreadsheetwrite.moc"
