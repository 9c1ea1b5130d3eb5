/*
 * Tests how .xlsx, .xlsm and .xls workbooks are opened, listed and turned into cell texts, and how
 * malformed or oversized ones are refused. Helpers build each input in memory, as zip parts for
 * the XML formats or as BIFF records in a compound document for .xls, and write it into a
 * temporary folder that the tests share. A typical test then creates a book from the path, sets
 * limits if it needs them, loads it, finds a sheet and compares cell texts, or compares the error
 * text and a sheet count of 0. Limits have to be set before load, since load enforces them. Most
 * tests are table driven: a _data slot supplies the rows and the slot of the same name runs once
 * for each.
 */
#include "mnspreadsheet.h"
#include "mnspreadsheetreader.h"
#include "mntestmain.h"
#include "mntestsupport.h"

#include "mnhostileimports.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMap>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <sys/resource.h>

#include <xlsxwriter.h>
#include <zip.h>

namespace {

// Writes a zip whose entries are the given parts.
void writeZip(const QString &path, const QMap<QString, QByteArray> &parts)
{
    // Entries are written in the map's key order, so "[Content_Types].xml" comes before
    // "_rels/.rels" and the "xl/" parts. A failed check in here marks the running test as failed
    // but returns only from this helper, so the caller goes on and may then fail a second time on
    // the incomplete file.
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    QVERIFY(zip);
    for (auto it = parts.begin(); it != parts.end(); ++it) {
        // The final 1 turns on the zip64 form of the entry. The entry has to be closed before the
        // next one is opened, and zipClose writes the central directory, without which the file
        // would not open as a zip.
        QCOMPARE(zipOpenNewFileInZip64(zip, it.key().toUtf8().constData(), nullptr, nullptr, 0,
                                       nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 1),
                 ZIP_OK);
        QCOMPARE(zipWriteInFileInZip(zip, it.value().constData(), unsigned(it.value().size())),
                 ZIP_OK);
        QCOMPARE(zipCloseFileInZip(zip), ZIP_OK);
    }
    QCOMPARE(zipClose(zip, nullptr), ZIP_OK);
}

// The default namespace and the prefix x are bound to the same URI, so a part may write "<c>" or
// "<x:c>" and mean the same element. The constant is a plain pointer, which is why its users wrap
// the text before it in a QByteArray: two char pointers cannot be added.
const char *const ns =
        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

// Ids are handed out by position from rId1, and callers rely on that: the first pair in the list
// is rId1, the third rId3. Putting a new pair in front shifts the ids that the workbook part
// refers to. Types and targets go in unescaped, so they must not contain markup characters.
QByteArray relationships(const QList<QPair<QByteArray, QByteArray>> &typeAndTarget)
{
    QByteArray xml = "<?xml version=\"1.0\"?><Relationships "
                     "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    int id = 1;
    for (const auto &rel : typeAndTarget) {
        xml += "<Relationship Id=\"rId" + QByteArray::number(id++)
                + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                + rel.first + "\" Target=\"" + rel.second + "\"/>";
    }
    return xml + "</Relationships>";
}

// A package of one worksheet "Data" whose sheetData is given, with shared
// strings and styles (style 1: a date format of its own, style 2: a number
// format with "d" only inside quotes).
QMap<QString, QByteArray> onePackage(const QByteArray &sheetData, bool date1904 = false,
                                     const QByteArray &sharedStrings = QByteArray())
{
    // The workbook's only sheet refers to rId1, so the worksheet has to stay the first pair in the
    // relationships. Cells select a style by its position in cellXfs: s="1" gives format 164,
    // which is a date, s="2" gives 165, which is not, and s="0" or no style gives the general
    // format.
    QMap<QString, QByteArray> parts;
    parts["[Content_Types].xml"] = "<?xml version=\"1.0\"?><Types/>";
    parts["_rels/.rels"] = relationships({ { "officeDocument", "xl/workbook.xml" } });
    // An absolute target, as some writers give.
    parts["xl/_rels/workbook.xml.rels"] =
            relationships({ { "worksheet", "/xl/worksheets/data.xml" },
                            { "sharedStrings", "sharedStrings.xml" },
                            { "styles", "styles.xml" } });
    parts["xl/workbook.xml"] = QByteArray("<workbook ") + ns + "><workbookPr date1904=\""
            + (date1904 ? "1" : "0")
            + "\"/><sheets><sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/>"
              "</sheets></workbook>";
    parts["xl/styles.xml"] = QByteArray("<styleSheet ") + ns
            + "><numFmts count=\"2\"><numFmt numFmtId=\"164\" "
              "formatCode=\"[$-409]dd/mm/yyyy;@\"/><numFmt numFmtId=\"165\" "
              "formatCode=\"0.0&quot; days&quot;\"/></numFmts>"
              "<cellXfs count=\"3\"><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/>"
              "<xf numFmtId=\"165\"/></cellXfs></styleSheet>";
    // The caller passes only the <si> items; without any the table is empty, and a cell that
    // points into it shows no text.
    parts["xl/sharedStrings.xml"] = QByteArray("<sst ") + ns + ">" + sharedStrings + "</sst>";
    parts["xl/worksheets/data.xml"] = QByteArray("<worksheet ") + ns + "><sheetData>" + sheetData
            + "</sheetData></worksheet>";
    return parts;
}

// A workbook written by libxlsxwriter: "Guests" of 3 columns x 10 rows,
// an empty worksheet, a chart sheet and "Tables" with cells of every kind.
void writeTwoSheetBook(const QString &path)
{
    // The rows and columns given to libxlsxwriter count from 0, as do those of
    // spreadsheetCellText, so a cell written here at 9, 2 is read back at 9, 2. Nothing reaches
    // the disk until workbook_close, which also frees the book and all that was added to it.
    lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
    QVERIFY(book);
    lxw_worksheet *guests = workbook_add_worksheet(book, "Guests");
    for (int r = 0; r < 10; ++r) {
        // Each cell holds row * 10 + column as a string, so its text tells where it came from: row
        // 9, column 2 holds "92".
        for (int c = 0; c < 3; ++c)
            worksheet_write_string(guests, r, c, QByteArray::number(r * 10 + c).constData(),
                                   nullptr);
    }
    // The order in which sheets are added is their order in the book: Guests 0, Empty 1, Chart 2,
    // Tables 3. The tests ask for the chart sheet by its index 2.
    workbook_add_worksheet(book, "Empty");
    lxw_chartsheet *chartSheet = workbook_add_chartsheet(book, "Chart");
    lxw_chart *chart = workbook_add_chart(book, LXW_CHART_COLUMN);
    chart_add_series(chart, nullptr, "=Guests!$A$1:$A$3");
    chartsheet_set_chart(chartSheet, chart);

    lxw_worksheet *tables = workbook_add_worksheet(book, "Tables");
    lxw_format *date = workbook_add_format(book);
    format_set_num_format(date, "yyyy-mm-dd");
    lxw_format *builtInDate = workbook_add_format(book);
    // Format 14 is built in, so the styles part carries no format code for it, and the reader can
    // recognise the date by the number alone.
    format_set_num_format_index(builtInDate, 14);
    lxw_format *time = workbook_add_format(book);
    // The format shows elapsed hours and minutes only, yet the reader treats the cell as a date:
    // 45358.25 is expected back as 2024-03-07, without its quarter of a day.
    format_set_num_format(time, "[h]:mm");
    lxw_format *money = workbook_add_format(book);
    // The d stands inside quotes and is literal text. A reader that searched the format for date
    // letters without skipping quoted parts would turn 1234567.25 into a date.
    format_set_num_format(money, "#,##0.00 \"d\"");
    worksheet_write_number(tables, 0, 0, 3, nullptr);
    worksheet_write_number(tables, 0, 1, 0.1, nullptr);
    worksheet_write_number(tables, 0, 2, 1234.5, nullptr);
    worksheet_write_number(tables, 0, 3, 1234567.25, money);
    worksheet_write_number(tables, 0, 4, -2.5e-7, nullptr);
    // The time of day is there to be dropped: the cell is expected to read 2024-03-05 with no
    // trace of 18:30.
    lxw_datetime march5 = { 2024, 3, 5, 18, 30, 0 };
    worksheet_write_datetime(tables, 1, 0, &march5, date);
    lxw_datetime march7 = { 2024, 3, 7, 0, 0, 0 };
    worksheet_write_datetime(tables, 1, 1, &march7, builtInDate);
    worksheet_write_number(tables, 1, 2, 45358.25, time);
    worksheet_write_boolean(tables, 2, 0, 1, nullptr);
    worksheet_write_boolean(tables, 2, 1, 0, nullptr);
    // The last argument is the result stored beside the formula. The reader shows that stored
    // value and does not calculate, and the second formula, with 45356 and a date format, shows
    // that a stored result follows the cell's style as well.
    worksheet_write_formula_num(tables, 3, 0, "=1+2", nullptr, 3);
    worksheet_write_formula_num(tables, 3, 1, "=A2", date, 45356);
    worksheet_write_string(tables, 4, 0, "Zoë ∑ 日本", nullptr);
    // worksheet_write_string stores the text as it is, so the leading equals sign must not make a
    // formula of it on the way back.
    worksheet_write_string(tables, 4, 1, "=not a formula", nullptr);
    // Row 11, column 27 is cell AB12. It alone stretches the sheet to 28 columns by 12 rows and
    // leaves a wide gap of cells that do not exist, which must read as empty.
    worksheet_write_string(tables, 11, 27, "AB12", nullptr);
    QCOMPARE(workbook_close(book), LXW_NO_ERROR);
}

// A package whose worksheets are named by names, the i-th holding its name
// in A1, with its part given by parts (the same part for several sheets
// when parts says so).
QMap<QString, QByteArray> namedSheetsPackage(const QStringList &names,
                                             const QStringList &sheetParts)
{
    // Content types, styles and shared strings are taken over from onePackage; its worksheet,
    // relationships and workbook parts are replaced below. Names and part paths are put into the
    // XML unescaped and so must be free of markup characters, and both lists must have the same
    // length.
    QMap<QString, QByteArray> package = onePackage(QByteArray());
    // These two pairs take rId1 and rId2, so the sheet at index i gets rId(i + 3): the first sheet
    // is rId3, the second rId4. Adding another fixed pair here means changing that 3 as well.
    QList<QPair<QByteArray, QByteArray>> rels = { { "sharedStrings", "sharedStrings.xml" },
                                                  { "styles", "styles.xml" } };
    QByteArray sheets;
    for (int i = 0; i < names.size(); ++i) {
        rels.append({ "worksheet", sheetParts.at(i).toUtf8() });
        // sheetId counts from 1 and the relationship id from 3. When two sheets name the same
        // part, the later one overwrites the part's content in the map, and both relationships
        // lead to it.
        sheets += "<sheet name=\"" + names.at(i).toUtf8() + "\" sheetId=\""
                + QByteArray::number(i + 1) + "\" r:id=\"rId" + QByteArray::number(i + 3)
                + "\"/>";
        package["xl/" + sheetParts.at(i)] = QByteArray("<worksheet ") + ns
                + "><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>"
                + names.at(i).toUtf8() + "</t></is></c></row></sheetData></worksheet>";
    }
    package.remove("xl/worksheets/data.xml");
    package["xl/_rels/workbook.xml.rels"] = relationships(rels);
    package["xl/workbook.xml"] =
            QByteArray("<workbook ") + ns + "><sheets>" + sheets + "</sheets></workbook>";
    return package;
}

// Little-endian pieces of hand-made BIFF records.
QByteArray biffU16(quint16 v)
{
    // The byte order is converted explicitly, as BIFF records and compound documents are
    // little-endian whatever the machine running the tests. For example, 0x00FC becomes the bytes
    // FC 00.
    char b[2];
    qToLittleEndian(v, b);
    return QByteArray(b, 2);
}

QByteArray biffU32(quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    return QByteArray(b, 4);
}

// A record is its type, the length of its body and the body. The length has 16 bits, so a body
// must stay under 65,536 bytes. The 8,224 bytes that BIFF8 allows are deliberately not enforced,
// since one test needs a longer record.
QByteArray biffRecord(quint16 type, const QByteArray &body)
{
    return biffU16(type) + biffU16(quint16(body.size())) + body;
}

// A workbook stream of one sheet whose cells A1 and B1 are the table's
// texts 0 and 1, with its table of texts (SST and CONTINUE records, given
// whole) in place of the one the writer made.
QByteArray biffStreamWithTable(const QByteArray &table)
{
    // The generated stream serves as a template. Its records are copied one by one, those of the
    // table of texts are swapped for the given ones, and the stored start of the sheet is
    // corrected because the new table has another length. The cells keep their references to texts
    // 0 and 1, so the given table decides what they show.
    const QByteArray written = xlsWorkbookStream(QStringLiteral("Data"), { { "a", "b" } }, false);
    QByteArray stream;
    qsizetype boundSheet = -1;
    bool inTable = false;
    // Each step needs a whole 4-byte record header and moves on by header and body, so a tail of
    // fewer than 4 bytes ends the walk.
    for (qsizetype at = 0; at + 4 <= written.size();) {
        const quint16 type = qFromLittleEndian<quint16>(written.constData() + at);
        const quint16 size = qFromLittleEndian<quint16>(written.constData() + at + 2);
        // SST is 0x00FC, and 0x00FF is the index of positions inside it, which would no longer fit
        // the new table. A CONTINUE record, 0x003C, belongs to whatever precedes it, so it is
        // dropped only when the record before it was dropped too.
        const bool tableRecord = type == 0x00FC || type == 0x00FF || (inTable && type == 0x003C);
        if (type == 0x00FC)
            stream += table;
        // The body of the sheet record begins with the sheet's position in the stream. The size is
        // taken before the record is appended, so adding the 4 header bytes gives the place of
        // that field in the new stream.
        if (type == 0x0085)
            boundSheet = stream.size() + 4;
        // The sheet's own BOF: where the sheet record says the sheet starts.
        if (type == 0x0809 && at > 0)
            qToLittleEndian(quint32(stream.size()), stream.data() + boundSheet);
        if (!tableRecord)
            stream += written.mid(at, 4 + size);
        inTable = tableRecord;
        at += 4 + size;
    }
    return stream;
}

// One 128-byte directory entry of a compound document.
QByteArray compoundEntry(const QString &name, quint8 type, quint32 child, quint32 start,
                         quint32 size)
{
    // The fields add up to 128 bytes: 64 for the name, 2 for its length, 1 each for type and
    // colour, 12 for three links, 36 zero bytes, then start, size and the upper half of the size.
    // The size field thus begins at offset 120, which xlsSizesBoundByTheFile relies on.
    QByteArray e;
    for (const QChar c : name)
        e += biffU16(c.unicode());
    // The name field is always 64 bytes, closing zero included, so a name may have at most 31
    // characters.
    e += QByteArray(64 - e.size(), '\0');
    // The stored length is in bytes and counts the closing zero: "Workbook" gives (8 + 1) * 2 =
    // 18. An unused entry has no name and stores 0.
    e += biffU16(quint16(name.isEmpty() ? 0 : (name.size() + 1) * 2));
    e += char(type);
    e += char(1);
    // The first two links are the left and right siblings, and 0xFFFFFFFF means none. With a
    // single stream in the folder, only the root's child link is needed to reach it.
    e += biffU32(0xFFFFFFFF) + biffU32(0xFFFFFFFF) + biffU32(child);
    e += QByteArray(36, '\0');
    return e + biffU32(start) + biffU32(size) + biffU32(0);
}

// A compound document holding the stream in its mini stream, as writers
// keep streams under 4,096 bytes.
QByteArray miniStreamDocument(const QByteArray &stream)
{
    // The stream is padded to whole mini sectors of 64 bytes and these to whole sectors of 512. A
    // stream of 1,000 bytes takes 16 mini sectors, 1,024 bytes, which fill 2 sectors. The sectors
    // after the header are the allocation table (0), the directory (1), the mini allocation table
    // (2) and the mini stream from 3 on.
    const int miniSectors = int((stream.size() + 63) / 64);
    QByteArray mini = stream + QByteArray(miniSectors * 64 - stream.size(), '\0');
    const int containerSectors = (mini.size() + 511) / 512;
    mini.append(QByteArray(containerSectors * 512 - mini.size(), '\0'));
    QByteArray header("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    // The two shifts 9 and 6 give sectors of 512 and mini sectors of 64 bytes. The later values
    // must agree with the layout: one allocation sector, the directory at sector 1, the limit of
    // 4,096 bytes below which a stream is kept in the mini stream, and the mini allocation table
    // at sector 2.
    header += QByteArray(16, '\0') + biffU16(0x3E) + biffU16(3) + biffU16(0xFFFE) + biffU16(9)
            + biffU16(6) + QByteArray(6, '\0') + biffU32(0) + biffU32(1) + biffU32(1) + biffU32(0)
            + biffU32(4096) + biffU32(2) + biffU32(1) + biffU32(0xFFFFFFFE) + biffU32(0);
    // The first slot of the header's list of allocation sectors names sector 0. The remaining
    // slots are marked unused, which brings the header to exactly 512 bytes.
    header += biffU32(0);
    while (header.size() < 512)
        header += biffU32(0xFFFFFFFF);
    // The entries describe sectors 0 to 2: the allocation table marks itself with 0xFFFFFFFD,
    // while the directory and the mini allocation table are chains of one sector, ended by
    // 0xFFFFFFFE.
    QByteArray fat = biffU32(0xFFFFFFFD) + biffU32(0xFFFFFFFE) + biffU32(0xFFFFFFFE);
    // The mini stream's sectors form one chain from sector 3. With two of them, entry 3 holds 4
    // and entry 4 ends the chain. One table sector has 128 entries, which is plenty for a stream
    // below 4,096 bytes.
    for (int s = 0; s < containerSectors; ++s)
        fat += biffU32(s + 1 < containerSectors ? 3 + s + 1 : 0xFFFFFFFE);
    while (fat.size() < 512)
        fat += biffU32(0xFFFFFFFF);
    // Four entries of 128 bytes fill one sector. The root entry owns the mini stream, starting at
    // sector 3, and the start 0 of "Workbook" is a mini sector inside it, not a sector of the
    // file. The sizes differ on purpose: whole mini sectors for the root, the exact length for the
    // stream.
    const QByteArray directory =
            compoundEntry(QStringLiteral("Root Entry"), 5, 1, 3, quint32(miniSectors * 64))
            + compoundEntry(QStringLiteral("Workbook"), 2, 0xFFFFFFFF, 0, quint32(stream.size()))
            + compoundEntry(QString(), 0, 0xFFFFFFFF, 0, 0)
            + compoundEntry(QString(), 0, 0xFFFFFFFF, 0, 0);
    QByteArray miniFat;
    // This chain links the 64-byte pieces of the stream, counted from 0 inside the mini stream,
    // unlike the table above, which counts sectors of the file.
    for (int s = 0; s < miniSectors; ++s)
        miniFat += biffU32(s + 1 < miniSectors ? s + 1 : 0xFFFFFFFE);
    while (miniFat.size() < 512)
        miniFat += biffU32(0xFFFFFFFF);
    // The order of the parts is what gives them their sector numbers, so it has to match the
    // numbers in the header, in both tables and in the directory.
    return header + fat + directory + miniFat + mini;
}

// A compound document of 4,096-byte sectors (version 4) holding the stream,
// which must be 4,096 bytes or more.
QByteArray largeSectorDocument(const QByteArray &stream)
{
    // Sector 0 is the allocation table, 1 the directory, and the stream starts at 2. A shorter
    // stream would fall under the limit of 4,096 bytes and be looked for in a mini stream, which
    // this document does not have. A stream of 5,000 bytes takes two sectors, the second padded
    // with zeros.
    constexpr int size = 4096;
    const int streamSectors = int((stream.size() + size - 1) / size);
    QByteArray header("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    // Compared with miniStreamDocument, the version is 4, the shift 12 gives sectors of 4,096
    // bytes, the number of directory sectors is filled in, and the mini allocation table is marked
    // as absent with 0xFFFFFFFE and a count of 0.
    header += QByteArray(16, '\0') + biffU16(0x3E) + biffU16(4) + biffU16(0xFFFE) + biffU16(12)
            + biffU16(6) + QByteArray(6, '\0') + biffU32(1) + biffU32(1) + biffU32(1) + biffU32(0)
            + biffU32(4096) + biffU32(0xFFFFFFFE) + biffU32(0) + biffU32(0xFFFFFFFE) + biffU32(0);
    header += biffU32(0);
    while (header.size() < 512)
        header += biffU32(0xFFFFFFFF);
    // Sector numbers count from the end of the first 4,096 bytes, so the 512-byte header has to be
    // padded to a whole sector. Without the padding, every sector would be read 3,584 bytes too
    // far on.
    header += QByteArray(size - 512, '\0');
    QByteArray fat = biffU32(0xFFFFFFFD) + biffU32(0xFFFFFFFE);
    // Entry 2 + s points to the next sector of the stream, and the last one ends the chain. One
    // table sector holds 1,024 entries, so the stream may take up to 1,022 sectors, a little under
    // 4 MB.
    for (int s = 0; s < streamSectors; ++s)
        fat += biffU32(s + 1 < streamSectors ? 2 + s + 1 : 0xFFFFFFFE);
    while (fat.size() < size)
        fat += biffU32(0xFFFFFFFF);
    // The root has no mini stream, hence the end mark as its start and the size 0. The rest of the
    // directory sector is zero, and an entry of type 0 is unused.
    QByteArray directory = compoundEntry(QStringLiteral("Root Entry"), 5, 1, 0xFFFFFFFE, 0)
            + compoundEntry(QStringLiteral("Workbook"), 2, 0xFFFFFFFF, 2, quint32(stream.size()));
    directory += QByteArray(size - directory.size(), '\0');
    return header + fat + directory + stream
            + QByteArray(streamSectors * size - stream.size(), '\0');
}

// Bounds the process's address space to what it uses now and a margin for
// the span of a test: an allocation the size of a hostile claim fails.
struct AddressSpaceGuard
{
    explicit AddressSpaceGuard(qint64 margin)
    {
        // The old limit is read first, as both the bounded copy and the destructor need it. If the
        // process's size cannot be read, the constructor leaves the limit alone and m_set stays
        // false, so a test has to check m_set before it relies on the bound.
        getrlimit(RLIMIT_AS, &m_old);
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (!statm.open(QIODevice::ReadOnly))
            return;
        // The first number in statm is the whole virtual size in pages, counted here as 4,096
        // bytes each. A text that is no number gives 0, and then no limit is set.
        const qint64 pages = statm.readAll().split(' ').value(0).toLongLong();
        rlimit bounded = m_old;
        // Only the soft limit is lowered. The hard limit stays as it was, which lets the
        // destructor raise the soft one again without special rights.
        bounded.rlim_cur = rlim_t(pages * 4096 + margin);
        m_set = pages > 0 && setrlimit(RLIMIT_AS, &bounded) == 0;
    }
    // Runs on every way out of the scope, including the early return of a failed check, so a
    // failing test does not leave the tests after it short of memory.
    ~AddressSpaceGuard()
    {
        if (m_set)
            setrlimit(RLIMIT_AS, &m_old);
    }
    rlimit m_old {};
    bool m_set = false;
};

// Sets the default locale for the span of a test and then goes back to the C locale, not to the
// one found before. Guards therefore should not be nested: the end of the inner one would end the
// outer one's locale too.
struct LocaleGuard
{
    explicit LocaleGuard(const QLocale &locale) { QLocale::setDefault(locale); }
    ~LocaleGuard() { QLocale::setDefault(QLocale::c()); }
};

} // namespace

// Qt Test runs the private slots in the order declared and pairs each with the slot of the same
// name ending in _data. The folder m_dir lives as long as the object and is removed with it. Since
// all tests and all their rows share it, a test that writes different content under one name has
// to remove or truncate the file first.
class TestSpreadsheetRead : public QObject
{
    Q_OBJECT

private slots:
    void bookKindBySuffix_data();
    void bookKindBySuffix();
    void sheetListOfTwoSheetBook();
    void findSheetIgnoresCase();
    void cellTexts_data();
    void cellTexts();
    void packageCells_data();
    void packageCells();
    void xlsmReadsLikeXlsx();
    void xlsThroughFreeXL();
    void hostileFilesRefused_data();
    void hostileFilesRefused();
    void sheetsSharingOnePartRefused();
    void zipBombStopsAtBudget();
    void xlsTextTableCheckedBeforeFreeXL_data();
    void xlsTextTableCheckedBeforeFreeXL();
    void xlsCompoundDocumentLayouts();
    void xlsSizesBoundByTheFile_data();
    void xlsSizesBoundByTheFile();
    void sheetRowsSizedByCellsThatExist_data();
    void sheetRowsSizedByCellsThatExist();
    void unreadableCellsNamed();
    void valuesCountedBeforeReading_data();
    void valuesCountedBeforeReading();
    void valuesReadAsTheyAre_data();
    void valuesReadAsTheyAre();
    void booleanForms_data();
    void booleanForms();
    void sharedStringForms_data();
    void sharedStringForms();
    void partsAcrossReads_data();
    void partsAcrossReads();
    void sheetForms_data();
    void sheetForms();
    void dateUnpack_data();
    void dateUnpack();

private:
    QTemporaryDir m_dir;
};

void TestSpreadsheetRead::bookKindBySuffix_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("kind"); // -1: no book

    // The kind follows from the path alone: .xls in any case gives Xls, and the other non-blank
    // paths here, even without a suffix, give Xlsx. The row with ".xls" in a folder name makes
    // sure that only the file's own suffix counts. A blank path gives no book at all.
    QTest::newRow("XLS upper case") << "/data/guests.XLS" << int(MNSpreadsheetBook::Xls);
    QTest::newRow("xlsx") << "/data/guests.xlsx" << int(MNSpreadsheetBook::Xlsx);
    QTest::newRow("xlsm") << "/data/guests.xlsm" << int(MNSpreadsheetBook::Xlsx);
    QTest::newRow("no suffix") << "/data/guests" << int(MNSpreadsheetBook::Xlsx);
    QTest::newRow("xls in folder name only") << "/data.xls/guests" << int(MNSpreadsheetBook::Xlsx);
    QTest::newRow("blanks") << "  \t " << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestSpreadsheetRead::bookKindBySuffix()
{
    QFETCH(QString, path);
    QFETCH(int, kind);
    const std::unique_ptr<MNSpreadsheetBook> book = createSpreadsheetBook(path);
    // A null book is mapped to -1 so that one column covers both outcomes. None of the paths needs
    // to exist, because creating a book does not open its file, and a book not yet loaded has no
    // sheets.
    QCOMPARE(book ? int(book->kind()) : -1, kind);
    if (book)
        QCOMPARE(book->sheetCount(), 0);
}

void TestSpreadsheetRead::sheetListOfTwoSheetBook()
{
    const QString path = m_dir.filePath(QStringLiteral("two.xlsx"));
    writeTwoSheetBook(path);
    QString error;
    // On success the error text has to stay empty. The list offers only worksheets that hold
    // something, so Empty and Chart are missing from it although the book counts four sheets. The
    // size of Tables comes from its far cell: column index 27 and row index 11 give 28 columns and
    // 12 rows.
    const MNSpreadsheetSheetList list = spreadsheetSheetList(path, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const MNSpreadsheetSheetList expected = {
        { QStringLiteral("Guests"), QStringLiteral("Guests (3 columns x 10 rows)") },
        { QStringLiteral("Tables"), QStringLiteral("Tables (28 columns x 12 rows)") }
    };
    QCOMPARE(list, expected);

    // The empty worksheet is in the book, with nothing in it.
    std::unique_ptr<MNSpreadsheetBook> book = createSpreadsheetBook(path);
    QVERIFY(book->load(path));
    QCOMPARE(book->sheetCount(), 4);
    // A chart sheet keeps its place in the numbering but has no cells, so getSheet gives null for
    // it. Code that walks the sheets by index has to expect that.
    QCOMPARE(book->sheetType(2), MNSheetType::Chart);
    QVERIFY(!book->getSheet(2));
    const MNSpreadsheetSheet *empty = findSpreadsheetSheet(book.get(), QStringLiteral("Empty"));
    QVERIFY(empty);
    // The last row and column are one past the last used index, so 0 means that nothing is used.
    // Asking such a sheet for a cell gives an empty text.
    QCOMPARE(empty->lastRow(), 0);
    QCOMPARE(empty->lastCol(), 0);
    QCOMPARE(spreadsheetCellText(book.get(), empty, 0, 0), QString());

    // A file that cannot be read lists nothing and says why.
    const QString missing = m_dir.filePath(QStringLiteral("missing.xlsx"));
    QVERIFY(spreadsheetSheetList(missing, &error).isEmpty());
    QVERIFY(error.contains(missing));
}

void TestSpreadsheetRead::findSheetIgnoresCase()
{
    const QString path = m_dir.filePath(QStringLiteral("find.xlsx"));
    writeTwoSheetBook(path);
    std::unique_ptr<MNSpreadsheetBook> book = createSpreadsheetBook(path);
    QVERIFY(book->load(path));
    const MNSpreadsheetSheet *sheet = findSpreadsheetSheet(book.get(), QStringLiteral("GUESTS"));
    QVERIFY(sheet);
    QCOMPARE(sheet->name(), QStringLiteral("Guests"));
    QCOMPARE(spreadsheetCellText(book.get(), sheet, 9, 2), QStringLiteral("92"));
    // Case is ignored but the whole name must match: "Guest" does not find "Guests". A null book
    // is accepted and finds nothing.
    QVERIFY(!findSpreadsheetSheet(book.get(), QStringLiteral("Guest")));
    // A chart sheet is no worksheet, whatever its name.
    QVERIFY(!findSpreadsheetSheet(book.get(), QStringLiteral("chart")));
    QVERIFY(!findSpreadsheetSheet(nullptr, QStringLiteral("Guests")));

    // A sheet of exactly the name chosen is taken before one that differs
    // in case only, wherever it stands.
    const QString twins = m_dir.filePath(QStringLiteral("twins.xlsx"));
    // Each of the three sheets holds its own name in A1, so the test can tell from the content,
    // and not just from the name, that the right sheet was found.
    writeZip(twins,
             namedSheetsPackage({ "Guests", "GUESTS", "guests" },
                                { "worksheets/a.xml", "worksheets/b.xml", "worksheets/c.xml" }));
    std::unique_ptr<MNSpreadsheetBook> both = createSpreadsheetBook(twins);
    QVERIFY2(both->load(twins), qPrintable(both->errorText()));
    for (const QString &name : { QStringLiteral("GUESTS"), QStringLiteral("guests"),
                                 QStringLiteral("Guests") }) {
        const MNSpreadsheetSheet *found = findSpreadsheetSheet(both.get(), name);
        QVERIFY(found);
        QCOMPARE(found->name(), name);
        QCOMPARE(spreadsheetCellText(both.get(), found, 0, 0), name);
    }
    // No sheet is spelled exactly like this, so the first one in book order that matches without
    // regard to case is taken.
    QCOMPARE(findSpreadsheetSheet(both.get(), QStringLiteral("gUESTS"))->name(),
             QStringLiteral("Guests"));
}

void TestSpreadsheetRead::cellTexts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");

    // Rows and columns count from 0 in the workbook made by writeTwoSheetBook. The number rows pin
    // down that only the decimal sign follows the locale: 1234567.25 has no group separators in
    // either language, and -2.5e-7 is written out as -0.00000025 rather than with an exponent.
    const QString en = QStringLiteral("en_US");
    QTest::newRow("whole number") << en << 0 << 0 << "3";
    QTest::newRow("one tenth") << en << 0 << 1 << "0.1";
    QTest::newRow("1234.5") << en << 0 << 2 << "1234.5";
    QTest::newRow("no group separator, number format ignored") << en << 0 << 3 << "1234567.25";
    QTest::newRow("small number in fixed point") << en << 0 << 4 << "-0.00000025";
    QTest::newRow("German decimal comma") << "de_DE" << 0 << 3 << "1234567,25";
    QTest::newRow("date of a format of its own, time dropped") << en << 1 << 0 << "2024-03-05";
    QTest::newRow("built-in date format 14") << en << 1 << 1 << "2024-03-07";
    // The stored value is 45358.25. Day 45358 is 7 March 2024, and the quarter of a day is
    // dropped.
    QTest::newRow("elapsed hours are a date too") << en << 1 << 2 << "2024-03-07";
    QTest::newRow("boolean true") << en << 2 << 0 << "true";
    QTest::newRow("boolean false") << en << 2 << 1 << "false";
    QTest::newRow("formula's cached number") << en << 3 << 0 << "3";
    QTest::newRow("formula's cached date") << en << 3 << 1 << "2024-03-05";
    QTest::newRow("unicode string") << en << 4 << 0 << "Zoë ∑ 日本";
    QTest::newRow("string that looks like a formula") << en << 4 << 1 << "=not a formula";
    QTest::newRow("sparse AB12") << en << 11 << 27 << "AB12";
    // Row 5, column 5 lies inside the 28 by 12 range but was never written. Like the cells beyond
    // the range and the negative row below, it gives an empty text instead of an error.
    QTest::newRow("empty inside the range") << en << 5 << 5 << "";
    QTest::newRow("outside the range") << en << 500 << 500 << "";
    QTest::newRow("negative row") << en << -1 << 0 << "";
}

void TestSpreadsheetRead::cellTexts()
{
    QFETCH(QString, locale);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);
    const QString path = m_dir.filePath(QStringLiteral("cells.xlsx"));
    // The content is the same for every row of the table, so the workbook is written once and
    // reused by the later rows.
    if (!QFile::exists(path))
        writeTwoSheetBook(path);
    std::unique_ptr<MNSpreadsheetBook> book = createSpreadsheetBook(path);
    QVERIFY2(book->load(path), qPrintable(book->errorText()));
    const MNSpreadsheetSheet *sheet = findSpreadsheetSheet(book.get(), QStringLiteral("tables"));
    QVERIFY(sheet);
    // The locale is set after loading and before the text is asked for, so the German row also
    // shows that numbers are formatted when they are asked for, not when the file is read.
    const LocaleGuard guard { QLocale(locale) };
    QCOMPARE(spreadsheetCellText(book.get(), sheet, row, column), text);
}

void TestSpreadsheetRead::packageCells_data()
{
    QTest::addColumn<QByteArray>("sheetData");
    QTest::addColumn<bool>("date1904");
    QTest::addColumn<QByteArray>("sharedStrings");
    // "row,column=text" for each cell that must read so; the first entry
    // may be "range=firstRow,lastRow,firstCol,lastCol".
    QTest::addColumn<QStringList>("expected");

    // A1 shows string 1, whose runs "Ri" and "ch" are joined while the phonetic text is left out.
    // B1 shows string 0, where _x000D_ is the escaped form of a carriage return. D1 asks for
    // string 7 of a table of two, stays empty and does not widen the range, which ends at column
    // 3.
    QTest::newRow("shared, rich and inline strings")
            << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c><c r=\"B1\" "
                          "t=\"s\"><v>0</v></c>"
                          "<c r=\"C1\" t=\"inlineStr\"><is><t>in line</t></is></c>"
                          "<c r=\"D1\" t=\"s\"><v>7</v></c></row>")
            << false
            << QByteArray("<si><t xml:space=\"preserve\"> plain _x000D_ end </t></si>"
                          "<si><r><rPr><b/></rPr><t>Ri</t></r><r><t>ch</t></r>"
                          "<rPh sb=\"0\" eb=\"1\"><t>phonetic</t></rPh></si>")
            << QStringList { "range=0,1,0,3", "0,0=Rich", "0,1= plain \r end ", "0,2=in line",
                             "0,3=" };
    // A cell without a reference follows the one before it: after E3 comes F3, index 5. A row
    // without a number follows the last row, so it becomes row 4. Rows may also go backwards, and
    // of two cells with the same reference the later wins, which is why B2 reads 2.
    QTest::newRow("references left out, rows out of order, a cell twice")
            << QByteArray("<row r=\"3\"><c><v>30</v></c><c><v>31</v></c><c r=\"E3\"><v>34</v></c>"
                          "<c><v>35</v></c></row><row><c><v>40</v></c></row><row r=\"2\">"
                          "<c r=\"B2\"><v>1</v></c><c r=\"B2\"><v>2</v></c></row>")
            << false << QByteArray() << QStringList { "range=1,4,0,6", "2,0=30", "2,1=31", "2,4=34",
                                                      "2,5=35",        "1,1=2",  "3,0=40" };
    // The results stored with the formulas are used. The error in C1 and the formula without a
    // result in F1 both show an empty text, yet F1 still counts towards the range, which ends at
    // column 6. The value of D1 comes back with the fewest digits that give the same double.
    QTest::newRow("cached formula values, errors and blanks")
            << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"str\"><f>A2&amp;\"x\"</f><v>text</v></c>"
                          "<c r=\"B1\" t=\"b\"><f>TRUE()</f><v>1</v></c>"
                          "<c r=\"C1\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>"
                          "<c r=\"D1\"><f>1/3</f><v>0.33333333333333331</v></c>"
                          "<c r=\"E1\" s=\"1\"/><c r=\"F1\"><f>NOW()</f></c></row>")
            << false << QByteArray()
            << QStringList { "range=0,1,0,6",          "0,0=text", "0,1=true", "0,2=",
                             "0,3=0.3333333333333333", "0,4=",     "0,5=" };
    // The 1900 system counts a 29 February 1900 that never was: 59 is 28 February, 60 that extra
    // day and 61 is 1 March. Serials below 0 or from 2958466 on are past the calendar and show
    // nothing, whereas 2958465.9 is still the last day of 9999. Style 99 does not exist, so J1
    // stays a plain number, and K1 holds its date as ISO text.
    QTest::newRow("dates by style in the 1900 system") << QByteArray(
            "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>45356</v></c><c r=\"B1\" s=\"2\"><v>45356</v></c>"
            "<c r=\"C1\" s=\"1\"><v>1</v></c><c r=\"D1\" s=\"1\"><v>59</v></c>"
            "<c r=\"E1\" s=\"1\"><v>60</v></c><c r=\"F1\" s=\"1\"><v>61</v></c>"
            "<c r=\"G1\" s=\"1\"><v>-1</v></c><c r=\"H1\" s=\"1\"><v>2958465.9</v></c>"
            "<c r=\"I1\" s=\"1\"><v>2958466</v></c><c r=\"J1\" s=\"99\"><v>7</v></c>"
            "<c r=\"K1\" t=\"d\"><v>2024-03-05T23:59:59</v></c></row>")
                                                       << false << QByteArray()
                                                       << QStringList {
                                                              "0,0=2024-03-05", "0,1=45356",
                                                              "0,2=1900-01-01", "0,3=1900-02-28",
                                                              "0,4=1900-02-29", "0,5=1900-03-01",
                                                              "0,6=",           "0,7=9999-12-31",
                                                              "0,8=",           "0,9=7",
                                                              "0,10=2024-03-05"
                                                          };
    // Day 0 is 1 January 1904, which puts the serials 1,462 days behind those of the 1900 system:
    // 43894 + 1462 = 45356, 5 March 2024. A date stored as ISO text does not depend on the system.
    QTest::newRow("dates in the 1904 system") << QByteArray(
            "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>43894</v></c><c r=\"B1\" s=\"1\"><v>0</v></c>"
            "<c r=\"C1\" t=\"d\"><v>2024-03-05</v></c></row>")
                                              << true << QByteArray()
                                              << QStringList { "0,0=2024-03-05", "0,1=1904-01-01",
                                                               "0,2=2024-03-05" };
    QTest::newRow("prefixed names") << QByteArray(
            "<x:row r=\"2\"><x:c r=\"C2\" t=\"inlineStr\"><x:is><x:t>pre</x:t></x:is></x:c>"
            "<x:c r=\"D2\" t=\"s\"><x:v>0</x:v></x:c></x:row>")
                                    << false << QByteArray("<x:si><x:t>shared</x:t></x:si>")
                                    << QStringList { "range=1,2,2,4", "1,2=pre", "1,3=shared" };
    // XFD1048576 is the corner of the largest grid, index 1048575 and 16383. The far position must
    // load without trouble, and the range's ends, being exclusive, equal the full row and column
    // counts.
    QTest::newRow("last cell of the grid")
            << QByteArray("<row r=\"1048576\"><c r=\"XFD1048576\"><v>1</v></c></row>") << false
            << QByteArray()
            << QStringList { "range=1048575,1048576,16383,16384", "1048575,16383=1" };
}

void TestSpreadsheetRead::packageCells()
{
    QFETCH(QByteArray, sheetData);
    QFETCH(bool, date1904);
    QFETCH(QByteArray, sharedStrings);
    QFETCH(QStringList, expected);
    const QString path = m_dir.filePath(QStringLiteral("package.xlsx"));
    QFile::remove(path);
    writeZip(path, onePackage(sheetData, date1904, sharedStrings));
    std::unique_ptr<MNSpreadsheetBook> book = createSpreadsheetBook(path);
    QVERIFY2(book->load(path), qPrintable(book->errorText()));
    QCOMPARE(book->isDate1904(), date1904);
    const MNSpreadsheetSheet *sheet = findSpreadsheetSheet(book.get(), QStringLiteral("Data"));
    QVERIFY(sheet);
    const LocaleGuard guard { QLocale(QLocale::English, QLocale::UnitedStates) };
    for (const QString &entry : expected) {
        const QString key = entry.section(QLatin1Char('='), 0, 0);
        // Everything after the first equals sign is the value, so an expected text may itself
        // contain one. An entry such as "0,3=" expects an empty text.
        const QString value = entry.section(QLatin1Char('='), 1);
        if (key == QLatin1String("range")) {
            const QString range = QStringLiteral("%1,%2,%3,%4")
                                          .arg(sheet->firstRow())
                                          .arg(sheet->lastRow())
                                          .arg(sheet->firstCol())
                                          .arg(sheet->lastCol());
            QCOMPARE(range, value);
            continue;
        }
        const int row = key.section(QLatin1Char(','), 0, 0).toInt();
        const int col = key.section(QLatin1Char(','), 1).toInt();
        QCOMPARE(spreadsheetCellText(book.get(), sheet, row, col), value);
    }
}

void TestSpreadsheetRead::xlsmReadsLikeXlsx()
{
    // The same package under the macro suffix, with a macro part beside it.
    QMap<QString, QByteArray> parts =
            onePackage("<row r=\"2\"><c r=\"B2\" t=\"inlineStr\"><is><t>Guest</t></is></c></row>");
    parts["xl/vbaProject.bin"] = QByteArray(64, '\x01');
    const QString path = m_dir.filePath(QStringLiteral("macros.xlsm"));
    writeZip(path, parts);
    const MNSpreadsheetSheetList expected = { { QStringLiteral("Data"),
                                                QStringLiteral("Data (2 columns x 2 rows)") } };
    QCOMPARE(spreadsheetSheetList(path), expected);
    std::unique_ptr<MNSpreadsheetBook> book = createSpreadsheetBook(path);
    QCOMPARE(book->kind(), MNSpreadsheetBook::Xlsx);
    QVERIFY(book->load(path));
    QCOMPARE(spreadsheetCellText(book.get(), book->getSheet(0), 1, 1), QStringLiteral("Guest"));
}

void TestSpreadsheetRead::xlsThroughFreeXL()
{
    // tests/data/spreadsheet/make_guests_xls.py made the fixture.
    const QString path = testDataPath(QStringLiteral("spreadsheet/guests.xls"));
    const MNSpreadsheetSheetList expected = {
        { QStringLiteral("Guests"), QStringLiteral("Guests (8 columns x 5 rows)") },
        { QStringLiteral("Tables"), QStringLiteral("Tables (1 columns x 2 rows)") }
    };
    QCOMPARE(spreadsheetSheetList(path), expected);

    std::unique_ptr<MNSpreadsheetBook> book = createSpreadsheetBook(path);
    QCOMPARE(book->kind(), MNSpreadsheetBook::Xls);
    QVERIFY2(book->load(path), qPrintable(book->errorText()));
    QCOMPARE(book->sheetCount(), 3);
    const MNSpreadsheetSheet *guests = findSpreadsheetSheet(book.get(), QStringLiteral("guests"));
    QVERIFY(guests);
    const LocaleGuard guard { QLocale(QLocale::English, QLocale::UnitedStates) };
    // The picked cells cover a non-ASCII text, a whole number, a date, an empty cell, a decimal
    // number, another date and the last cell of the sheet, at row 4, column 7, which accounts for
    // the listed size of 8 columns by 5 rows.
    const QStringList texts = { spreadsheetCellText(book.get(), guests, 0, 0),
                                spreadsheetCellText(book.get(), guests, 1, 1),
                                spreadsheetCellText(book.get(), guests, 1, 2),
                                spreadsheetCellText(book.get(), guests, 1, 3),
                                spreadsheetCellText(book.get(), guests, 2, 1),
                                spreadsheetCellText(book.get(), guests, 2, 2),
                                spreadsheetCellText(book.get(), guests, 2, 3),
                                spreadsheetCellText(book.get(), guests, 4, 7) };
    const QStringList wanted = { "First name", "Šťastná", "34",         "2024-03-05",
                                 "",           "1234.5",  "1999-12-31", "far" };
    QCOMPARE(texts, wanted);
    // A boolean, which FreeXL gives as the number 1.
    QCOMPARE(guests->cellType(1, 4), MNCellType::Boolean);
    QCOMPARE(spreadsheetCellText(book.get(), guests, 1, 4), QStringLiteral("true"));
    const MNSpreadsheetSheet *empty = findSpreadsheetSheet(book.get(), QStringLiteral("Empty"));
    QVERIFY(empty);
    QCOMPARE(empty->lastRow(), 0);

    // Its grid counts against the cell limit before FreeXL builds it.
    std::unique_ptr<MNSpreadsheetBook> small = createSpreadsheetBook(path);
    MNSpreadsheetLimits limits;
    // The Guests grid alone has 8 * 5 = 40 places, twice the limit, though not all of them hold a
    // value. A refused book reports no sheets.
    limits.maxCells = 20;
    small->setLimits(limits);
    QVERIFY(!small->load(path));
    QCOMPARE(small->errorText(), QStringLiteral("The workbook holds more than 20 cells."));
    QCOMPARE(small->sheetCount(), 0);
}

void TestSpreadsheetRead::hostileFilesRefused_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QByteArray>("content"); // raw bytes; empty: the package below
    QTest::addColumn<QByteArray>("sheetData");
    QTest::addColumn<int>("maxCells");
    QTest::addColumn<QString>("error"); // %1: the path

    // The path is put in for %1 by the test, since the temporary folder is not known when the rows
    // are made. A raw file is written when sheetData is empty or "-"; otherwise the sheetData is
    // packed into a proper workbook.
    const QString notWorkbook = QStringLiteral("'%1' is not a workbook that can be read.");
    QTest::newRow("not a zip") << "xlsx" << QByteArray("PK\x03\x04 not really") << QByteArray()
                               << 100 << notWorkbook;
    QTest::newRow("empty file") << "xlsx" << QByteArray("") << QByteArray("-") << 100
                                << notWorkbook;
    QTest::newRow("not an xls") << "xls" << QByteArray(2048, 'x') << QByteArray() << 100
                                << notWorkbook;
    QTest::newRow("protected by a password")
            << "xlsx" << mnhostileimports::encryptedWorkbook() << QByteArray() << 100
            << "'%1' cannot be read: it is protected by a password (or is an .xls workbook under "
               "another name). Save it without a password as .xlsx and import it again.";
    // The suffix decides which reader gets the file, so a valid zip package under the name .xls is
    // refused and not recognised by its content.
    QTest::newRow("xlsx named xls")
            << "xls" << QByteArray() << QByteArray("<row/>") << 100 << notWorkbook;
    QTest::newRow("too many cells")
            << "xlsx" << QByteArray()
            << QByteArray("<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\"><v>1</v></c>"
                          "<c r=\"C1\"><v>1</v></c></row>")
            << 2 << "The workbook holds more than 2 cells.";
    // Two texts of 10 characters make 20, over the limit of 15 that the test sets for every row,
    // while either one alone would fit.
    QTest::newRow("too much text")
            << "xlsx" << QByteArray()
            << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>0123456789</t></is></c>"
                          "<c r=\"B1\" t=\"inlineStr\"><is><t>0123456789</t></is></c></row>")
            << 100 << "The workbook holds more than 15 characters of text.";
    // XFE is column 16385, one past the last column, XFD. In the next row of the table the cell
    // has no reference of its own, so it is the number of its row, one past 1048576, that puts it
    // outside.
    QTest::newRow("column past XFD")
            << "xlsx" << QByteArray() << QByteArray("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>")
            << 100
            << "'%1' is not a workbook that can be read: the sheet 'Data' names a cell outside the "
               "sheet.";
    QTest::newRow("row past the grid")
            << "xlsx" << QByteArray() << QByteArray("<row r=\"1048577\"><c><v>1</v></c></row>")
            << 100
            << "'%1' is not a workbook that can be read: the sheet 'Data' names a cell outside the "
               "sheet.";
    // A single number of 9 MB stays under the cell and text limits, so this row shows that one
    // overlong value is refused by itself.
    QTest::newRow("one value of megabytes") << "xlsx" << QByteArray()
                                            << QByteArray("<row r=\"1\"><c r=\"A1\"><v>")
                    + QByteArray(9 << 20, '1') + QByteArray("</v></c></row>")
                                            << 100 << notWorkbook;
    // The parser compares an element's attributes pairwise: counted first.
    QByteArray attributes = "<row r=\"1\"><c r=\"A1\"";
    // The names a0, a1 and so on all differ, so the element is not refused for a repeated
    // attribute; only their number can stop it.
    for (int i = 0; i < 200000; ++i)
        attributes += " a" + QByteArray::number(i) + "=\"\"";
    QTest::newRow("200,000 attributes in one cell")
            << "xlsx" << QByteArray() << attributes + "><v>1</v></c></row>" << 100
            << "'%1' cannot be read: The file has too many values to be read: more than 256 "
               "attributes in one <c> element.";
    QTest::newRow("broken XML") << "xlsx" << QByteArray()
                                << QByteArray("<row r=\"1\"><c r=\"A1\"><v>1</v></row>") << 100
                                << notWorkbook;
}

void TestSpreadsheetRead::hostileFilesRefused()
{
    QFETCH(QString, suffix);
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, sheetData);
    QFETCH(int, maxCells);
    QFETCH(QString, error);
    const QString path = m_dir.filePath(QStringLiteral("hostile.") + suffix);
    QFile::remove(path);
    if (sheetData.isEmpty() || sheetData == "-") {
        // The file object ends with this block, which closes it and writes out its buffer before
        // the book is loaded.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    } else {
        writeZip(path, onePackage(sheetData));
    }
    std::unique_ptr<MNSpreadsheetBook> book = createSpreadsheetBook(path);
    MNSpreadsheetLimits limits;
    limits.maxCells = maxCells;
    // This limit applies to every row of the table, so a new row meant to fail for another reason
    // must keep its text below 15 characters or fail before its text is counted.
    limits.maxTextChars = 15;
    book->setLimits(limits);
    QVERIFY(!book->load(path));
    // Comparing the whole message proves that the file was refused for the intended reason and not
    // by some other check along the way. After a failed load the book must not offer a half-read
    // sheet list.
    QCOMPARE(book->errorText(), QString(error).replace(QLatin1String("%1"), path));
    QCOMPARE(book->sheetCount(), 0);
}

void TestSpreadsheetRead::sheetsSharingOnePartRefused()
{
    // 1,000 sheets pointing at one part would have it inflated for each;
    // the workbook is refused before any is.
    QStringList names;
    QStringList sheetParts;
    for (int i = 0; i < 1000; ++i) {
        names << QStringLiteral("S%1").arg(i);
        // From the second sheet on, the path takes a detour through ".." and spells the file
        // "One.xml". To be caught, the paths have to be resolved and compared without regard to
        // case; a plain comparison would tell S0 and S1 apart.
        sheetParts << (i == 0 ? QStringLiteral("worksheets/one.xml")
                              : QStringLiteral("worksheets/../worksheets/One.xml"));
    }
    QMap<QString, QByteArray> package = namedSheetsPackage(names.mid(0, 1), sheetParts.mid(0, 1));
    QByteArray data;
    // One part of about 4 MB, read once for each of the 1,000 sheets, would come to some 4 GB,
    // though the file itself stays below 1 MB.
    while (data.size() < (4 << 20))
        data += "<row><c t=\"inlineStr\"><is><t>x</t></is></c></row>";
    package["xl/worksheets/one.xml"] =
            QByteArray("<worksheet ") + ns + "><sheetData>" + data + "</sheetData></worksheet>";
    // Only the workbook and relationship parts of the large package are taken over. The zip
    // therefore holds a single worksheet part, which all 1,000 relationships lead to.
    const QMap<QString, QByteArray> all = namedSheetsPackage(names, sheetParts);
    package["xl/workbook.xml"] = all.value("xl/workbook.xml");
    package["xl/_rels/workbook.xml.rels"] = all.value("xl/_rels/workbook.xml.rels");
    const QString path = m_dir.filePath(QStringLiteral("shared.xlsx"));
    writeZip(path, package);
    QVERIFY(QFileInfo(path).size() < 1 << 20);

    std::unique_ptr<MNSpreadsheetBook> book = createSpreadsheetBook(path);
    QVERIFY(!book->load(path));
    QCOMPARE(book->errorText(),
             QStringLiteral("'%1' is not a workbook that can be read: its sheets 'S0' and 'S1' "
                            "are one and the same part of the file.")
                     .arg(path));
    QCOMPARE(book->sheetCount(), 0);
}

void TestSpreadsheetRead::xlsTextTableCheckedBeforeFreeXL_data()
{
    QTest::addColumn<QByteArray>("table"); // SST and CONTINUE records
    QTest::addColumn<QString>("problem"); // empty: read, B1 as below
    QTest::addColumn<QString>("b1");

    // The table begins with two counts, all uses and distinct texts, set alike here, so the first
    // text starts 8 bytes into the body. A record body holds at most 8,224 bytes, and the lengths
    // below are chosen to end exactly at or near that border.
    const auto sst = [](quint32 count, const QByteArray &strings) {
        return biffRecord(0x00FC, biffU32(count) + biffU32(count) + strings);
    };
    const auto cont = [](const QByteArray &body) { return biffRecord(0x003C, body); };
    // A text is its length in characters, a flag byte and the characters; flag 0 means one byte
    // each and flag 1 two. This one takes 5 bytes and is the text that cell A1 shows.
    const QByteArray ab = biffU16(2) + char(0) + "ab";

    // As other writers part a long text: the rest in 8-bit characters.
    QString wide(4104, QChar(u'ж'));
    QByteArray wideBytes;
    for (const QChar c : wide)
        wideBytes += biffU16(c.unicode());
    // The first record is exactly full: 8 + 5 + 3 + 4104 * 2 = 8224 bytes. The next starts with a
    // new flag byte, here 0, and goes on in 8-bit characters, and 4104 + 5896 makes the 10000
    // announced.
    QTest::newRow("text through two records")
            << sst(2, ab + biffU16(10000) + char(1) + wideBytes)
                    + cont(char(0) + QByteArray(5896, 'x'))
            << QString() << wide + QString(5896, QLatin1Char('x'));
    // The pieces add up, 8208 + 8223 + 3569 = 20000, so the table itself is well formed; the
    // refusal is only about the text reaching a third record.
    QTest::newRow("text through three records")
            << sst(2, ab + biffU16(20000) + char(0) + QByteArray(8208, 'x'))
                    + cont(char(0) + QByteArray(8223, 'x')) + cont(char(0) + QByteArray(3569, 'x'))
            << "a text runs through more than two records" << QString();
    // After 8 + 5 + 3 + 8206 = 8222 bytes just two remain in the record. They take the length of
    // the last text, and its flag byte falls into the next record.
    QTest::newRow("head of a text split")
            << sst(3, ab + biffU16(4103) + char(1) + QByteArray(8206, 'x') + biffU16(3))
                    + cont(char(0) + QByteArray("abc"))
            << "the head of a text is split between two records" << QString();
    // The text uses two bytes for each character, but 8207 bytes of it are in the first record:
    // 4,103 whole characters and half of another.
    QTest::newRow("character split")
            << sst(2, ab + biffU16(9000) + char(1) + QByteArray(8207, 'x'))
                    + cont(char(1) + QByteArray(1000, 'x'))
            << "a character of a text is split between two records" << QString();
    QTest::newRow("text cut short")
            << sst(2, ab + biffU16(9000) + char(0) + QByteArray(100, 'x'))
            << "a text is cut short" << QString();
    QTest::newRow("a hundred million texts said, two held")
            << sst(100000000, ab + ab) << "its table of texts holds 2 texts, not the 100000000 it says"
            << QString();
    // Flag 0x08 announces formatting runs, 2,000 of them at 4 bytes each. Of these 8,000 bytes,
    // 100 are in the first record and 7,900 in the next, where the following text "ab" comes after
    // them.
    QTest::newRow("formatting runs on into the next record")
            << sst(2, ab + biffU16(1) + char(0x08) + biffU16(2000) + "a" + QByteArray(100, '\0'))
                    + cont(QByteArray(7900, '\0') + ab)
            << "the formatting of a text runs on into the next record" << QString();
    QTest::newRow("two tables") << sst(2, ab + ab) + sst(2, ab + ab)
                                << "it has more than one table of texts" << QString();
    // The body comes to 8 + 5 + 3 + 9000 = 9016 bytes, above the 8,224 allowed.
    QTest::newRow("record longer than the format allows")
            << sst(2, ab + biffU16(9000) + char(0) + QByteArray(9000, 'x'))
            << "a record is longer than the format allows" << QString();
}

// FreeXL reads past its record buffer or loses texts on such tables; the
// check refuses them first, and passes what FreeXL reads right.
void TestSpreadsheetRead::xlsTextTableCheckedBeforeFreeXL()
{
    QFETCH(QByteArray, table);
    QFETCH(QString, problem);
    QFETCH(QString, b1);
    const QByteArray stream = biffStreamWithTable(table);
    // The check is first called on the bare stream, then met again through a complete file, which
    // shows that load makes use of it and puts the same reason into its message.
    QCOMPARE(xlsStringTableProblem(stream), problem);

    const QString path = m_dir.filePath(QStringLiteral("table.xls"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(xlsCompoundDocument(QStringLiteral("Workbook"), stream));
    file.close();
    std::unique_ptr<MNSpreadsheetBook> book = createSpreadsheetBook(path);
    if (problem.isEmpty()) {
        QVERIFY2(book->load(path), qPrintable(book->errorText()));
        const MNSpreadsheetSheet *sheet = findSpreadsheetSheet(book.get(), QStringLiteral("Data"));
        QVERIFY(sheet);
        QCOMPARE(spreadsheetCellText(book.get(), sheet, 0, 0), QStringLiteral("ab"));
        QCOMPARE(spreadsheetCellText(book.get(), sheet, 0, 1), b1);
        return;
    }
    QVERIFY(!book->load(path));
    QCOMPARE(book->errorText(),
             QStringLiteral("'%1' is not a workbook that can be read: %2.").arg(path, problem));
    QCOMPARE(book->sheetCount(), 0);
}

void TestSpreadsheetRead::xlsCompoundDocumentLayouts()
{
    // A small workbook stream lives in the compound document's mini stream.
    const QByteArray stream = xlsWorkbookStream(QStringLiteral("Data"), { { "a", "Zoë" } }, false);
    // Guards the purpose of the test: at 4,096 bytes or more the stream would no longer belong in
    // the mini stream, and the layout built here would not be a valid one.
    QVERIFY(stream.size() < 4096);
    const QString path = m_dir.filePath(QStringLiteral("mini.xls"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(miniStreamDocument(stream));
    file.close();
    std::unique_ptr<MNSpreadsheetBook> book = createSpreadsheetBook(path);
    QVERIFY2(book->load(path), qPrintable(book->errorText()));
    const MNSpreadsheetSheet *sheet = findSpreadsheetSheet(book.get(), QStringLiteral("Data"));
    QVERIFY(sheet);
    QCOMPARE(spreadsheetCellText(book.get(), sheet, 0, 1), QStringLiteral("Zoë"));

    // Sectors of 4,096 bytes, the header alone in the first.
    QList<QStringList> rows;
    // The 400 rows with distinct texts push the stream above 4,096 bytes, as largeSectorDocument
    // requires. The last row is the one compared, so the chain of sectors has to be followed to
    // its end.
    for (int r = 0; r < 400; ++r)
        rows.append({ QStringLiteral("row %1").arg(r), QStringLiteral("Zoë %1").arg(r) });
    const QByteArray large = xlsWorkbookStream(QStringLiteral("Data"), rows, false);
    QVERIFY(large.size() > 4096);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(largeSectorDocument(large));
    file.close();
    book = createSpreadsheetBook(path);
    QVERIFY2(book->load(path), qPrintable(book->errorText()));
    // The sheet is looked up again because it has to come from the new book; the pointer from
    // before belonged to the book just replaced.
    sheet = findSpreadsheetSheet(book.get(), QStringLiteral("Data"));
    QVERIFY(sheet);
    QCOMPARE(spreadsheetCellText(book.get(), sheet, 399, 1), QStringLiteral("Zoë 399"));
}

void TestSpreadsheetRead::xlsSizesBoundByTheFile_data()
{
    QTest::addColumn<int>("entry"); // 0 the root entry, 1 the workbook stream
    QTest::addColumn<quint32>("size");
    // The 4 GB claims exceed the 1 GB of room that the test leaves. The claim of 1 MB would fit
    // into it, so that row shows that a size merely larger than the file is refused as well.
    QTest::newRow("root entry of 4 GB") << 0 << quint32(0xFFFFFFF0);
    QTest::newRow("root entry past the file") << 0 << quint32(1 << 20);
    QTest::newRow("workbook stream of 4 GB") << 1 << quint32(0xFFFFFFF0);
}

// A size the compound document claims reserves nothing beyond the file: the
// file is refused within an address space that has no room for the claim.
void TestSpreadsheetRead::xlsSizesBoundByTheFile()
{
    QFETCH(int, entry);
    QFETCH(quint32, size);
    QByteArray document = miniStreamDocument(
            xlsWorkbookStream(QStringLiteral("Data"), { { "a", "b" } }, false));
    // Header, allocation table, then the directory: its entries' sizes.
    qToLittleEndian(size, document.data() + 1024 + entry * 128 + 120);
    const QString path = m_dir.filePath(QStringLiteral("claims.xls"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(document);
    file.close();
    std::unique_ptr<MNSpreadsheetBook> book = createSpreadsheetBook(path);
    bool loaded = true;
    {
        // The bound covers the load alone and is lifted before the comparisons. Checking m_set
        // keeps the test from passing on a system where the limit could not be set and the claim
        // was never put to the proof.
        const AddressSpaceGuard guard(qint64(1) << 30);
        QVERIFY(guard.m_set);
        loaded = book->load(path);
    }
    QVERIFY(!loaded);
    QCOMPARE(book->errorText(),
             QStringLiteral("'%1' is not a workbook that can be read.").arg(path));
    QCOMPARE(book->sheetCount(), 0);
}

void TestSpreadsheetRead::zipBombStopsAtBudget()
{
    // 32 MB of one repeated cell packs into a few hundred kB; the reader
    // must stop at its budget instead of inflating and keeping it all.
    const QByteArray row = "<row><c t=\"inlineStr\"><is><t>x</t></is></c></row>";
    QByteArray data;
    data.reserve(32 << 20);
    while (data.size() < (32 << 20))
        data += row;
    const QString path = m_dir.filePath(QStringLiteral("bomb.xlsx"));
    writeZip(path, onePackage(data));
    // The source text is no longer needed once it is packed, so its 32 MB are given back before
    // the book is loaded.
    data.clear();
    QVERIFY(QFileInfo(path).size() < 2 << 20);

    std::unique_ptr<MNSpreadsheetBook> book = createSpreadsheetBook(path);
    MNSpreadsheetLimits limits;
    // The budget counts inflated bytes, not the size of the file: the zip is under 2 MB, and the
    // load still has to stop at 8 MB.
    limits.maxXmlBytes = 8 << 20;
    book->setLimits(limits);
    QVERIFY(!book->load(path));
    QCOMPARE(book->errorText(),
             QStringLiteral("'%1' is too large to read: it holds more than 8 MB of data.")
                     .arg(path));
    QCOMPARE(book->sheetCount(), 0);
}

void TestSpreadsheetRead::sheetRowsSizedByCellsThatExist_data()
{
    namespace hi = mnhostileimports;
    QTest::addColumn<QByteArray>("sheetData");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("error");
    // Only rows that hold values count, not the distance between them. A first row and a far one
    // make 2 rows of 16,384 columns, 32,768 cells, well below the limit of 200,000, though the
    // grid up to that corner has over 17 billion places.
    QTest::newRow("A1 and XFD1048576")
            << hi::farCellSheet(0, "XFD1048576", 1048576) << 2 << 16384 << "";
    QTest::newRow("guests and ALL200000")
            << hi::farCellSheet(20, "ALL200000", 200000) << 22 << 1000 << "";
    // Column ALL is number 1000. The 202 rows with values make 202 * 1000 = 202,000 cells, just
    // over the limit, whereas the 22 rows of the case before make 22,000.
    QTest::newRow("rows over the limit")
            << hi::farCellSheet(200, "ALL200000", 200000) << 0 << 0
            << "The worksheet 'Data' is too large to import: its 202 rows with values span 1000 "
               "columns, 202000 cells, at most 200000.";
}

void TestSpreadsheetRead::sheetRowsSizedByCellsThatExist()
{
    QFETCH(QByteArray, sheetData);
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(QString, error);
    const QString path = m_dir.filePath(QStringLiteral("far.xlsx"));
    QVERIFY(mnhostileimports::writeZip(path, mnhostileimports::package(sheetData)));
    std::unique_ptr<MNSpreadsheetBook> book = createSpreadsheetBook(path);
    QVERIFY2(book->load(path), qPrintable(book->errorText()));
    const MNSpreadsheetSheet *sheet = findSpreadsheetSheet(book.get(), QStringLiteral("Data"));
    QVERIFY(sheet);
    const LocaleGuard guard { QLocale::c() };
    MNSheetRows read;
    QString reason;
    // Loading succeeds in all cases, and the limit is applied only when the rows are laid out. A
    // refusal has to leave both the rows and the column count at 0, and a success has to leave the
    // reason empty.
    QCOMPARE(spreadsheetSheetRows(book.get(), sheet, 200000, &read, &reason), error.isEmpty());
    QCOMPARE(reason, error);
    QCOMPARE(int(read.rows.size()), rows);
    QCOMPARE(read.columnCount, columns);
    if (rows > 0) {
        QCOMPARE(read.rows.constFirst().constFirst(), QStringLiteral("First name"));
        QCOMPARE(read.rows.constLast().constLast(), QStringLiteral("far"));
    }
}

void TestSpreadsheetRead::unreadableCellsNamed()
{
    const QString path = m_dir.filePath(QStringLiteral("unreadable.xlsx"));
    QVERIFY(mnhostileimports::writeZip(path,
                                       mnhostileimports::package(mnhostileimports::unreadableCells())));
    std::unique_ptr<MNSpreadsheetBook> book = createSpreadsheetBook(path);
    QVERIFY2(book->load(path), qPrintable(book->errorText()));
    const MNSpreadsheetSheet *sheet = findSpreadsheetSheet(book.get(), QStringLiteral("Data"));
    const LocaleGuard guard { QLocale(QLocale::English, QLocale::UnitedStates) };
    MNSheetRows read;
    QVERIFY(spreadsheetSheetRows(book.get(), sheet, 1000, &read, nullptr));
    // The reason may be passed as null. Each problem names its cell as the user sees it, with a
    // letter and a row from 1, so B2 stands for row 1, column 1 here. The serial 2958466 is the
    // first day past 9999-12-31.
    QCOMPARE(read.problemCount, 4);
    QCOMPARE(read.problems,
             (QStringList { "B2: a date out of range (2958466)",
                            "C2: a formula without a stored result", "D2: an error value",
                            "E2: a date out of range (3000000)" }));
    // The cells themselves stay empty rather than wrong.
    QCOMPARE(read.rows.at(1), (QStringList { "Ann", "", "", "", "" }));
    QVERIFY(spreadsheetCellProblem(book.get(), sheet, 1, 0).isEmpty());
}

void TestSpreadsheetRead::valuesCountedBeforeReading_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<QString>("error");
    const QString cells = QStringLiteral("The workbook holds more than 2 cells.");
    // The number picks the form in which the test builds the part. Three cells exceed the limit of
    // two, whether their names carry a prefix or the part is in UTF-16. In the last form a single
    // cell is used, and it is the three shared texts that exceed the same limit.
    QTest::newRow("inline strings") << 0 << cells;
    QTest::newRow("prefixed elements") << 1 << cells;
    QTest::newRow("sheet in UTF-16") << 2 << cells;
    QTest::newRow("shared strings") << 3 << "The workbook holds more than 2 texts.";
}

// A book of more values (or shared texts) than may be read is refused on
// their count, before a value is read: reading them would have met the
// text limit first.
void TestSpreadsheetRead::valuesCountedBeforeReading()
{
    namespace hi = mnhostileimports;
    QFETCH(int, shape);
    QFETCH(QString, error);
    const QByteArray text = "0123456789";
    QByteArray row = "<row r=\"1\">";
    // Three texts of 10 characters break the text limit of 15 as well, already at the second one.
    // Getting the message about the count therefore proves that the counting came first.
    for (int i = 0; i < 3; ++i)
        row += shape == 1 ? "<x:c t=\"inlineStr\"><x:is><x:t>" + text + "</x:t></x:is></x:c>"
                          : "<c t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
    row += "</row>";
    QMap<QString, QByteArray> parts;
    if (shape == 3)
        parts = hi::package("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>",
                            QByteArray("<si><t>" + text + "</t></si>").repeated(3));
    else if (shape == 2)
        parts = hi::utf16Package(row);
    else
        parts = hi::package(row);
    const QString path = m_dir.filePath(QStringLiteral("counted.xlsx"));
    QVERIFY(hi::writeZip(path, parts));
    std::unique_ptr<MNSpreadsheetBook> book = createSpreadsheetBook(path);
    MNSpreadsheetLimits limits;
    limits.maxCells = 2;
    limits.maxTextChars = 15;
    book->setLimits(limits);
    QVERIFY(!book->load(path));
    QCOMPARE(book->errorText(), error);
    QCOMPARE(book->sheetCount(), 0);
}

void TestSpreadsheetRead::valuesReadAsTheyAre_data()
{
    namespace hi = mnhostileimports;
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QList<QStringList>>("rows"); // as the import reads them
    QTest::addColumn<QStringList>("problems");

    // Row 0 from the writer; rows 1 and 2 of cells it never writes.
    const QByteArray xlsCells = hi::biffBoolErr(1, 0, 1) + hi::biffFormulaText(1, 1, "Smith")
            + hi::biffFormulaNumber(1, 2, 42) + hi::biffFormulaSpecial(1, 3, 1, 0)
            + hi::biffBoolErr(2, 0, 0) + hi::biffFormulaSpecial(2, 1, 2, 0x07)
            + hi::biffFormulaSpecial(2, 2, 3, 0) + hi::biffBoolErr(2, 3, 0x2A, true);
    QTest::newRow("xls booleans and formula results")
            << "xls"
            << xlsCompoundDocument(QStringLiteral("Workbook"),
                                   hi::withSheetRecords(
                                           xlsWorkbookStream(QStringLiteral("Data"),
                                                             { { "VIP", "Last", "Count", "Flag" } },
                                                             false),
                                           xlsCells, 3, 4))
            << QList<QStringList> { { "VIP", "Last", "Count", "Flag" },
                                    { "Yes", "Smith", "42", "No" },
                                    { "No", "", "", "" } }
            << QStringList { "B3: an error value", "D3: an error value" };

    // The content stays empty because the test itself builds the package. "Smith" and "1,5" stand
    // in cells meant for numbers, and they have to arrive as the text they are instead of being
    // lost or converted.
    QTest::newRow("xlsx booleans and text in number cells")
            << "xlsx" << QByteArray()
            << QList<QStringList> { { "VIP", "Last", "Count" },
                                    { "Yes", "Smith", "1,5" },
                                    { "No", "", "42" } }
            << QStringList();
}

// Every value a workbook holds reaches the import, as the text it is; what
// cannot be read is named.
void TestSpreadsheetRead::valuesReadAsTheyAre()
{
    namespace hi = mnhostileimports;
    QFETCH(QString, suffix);
    QFETCH(QByteArray, content);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QStringList, problems);
    const QString path = m_dir.filePath(QStringLiteral("values.") + suffix);
    if (suffix == QLatin1String("xlsx")) {
        const QByteArray sheet = "<row r=\"1\">" + hi::inlineCell("A1", "VIP")
                + hi::inlineCell("B1", "Last") + hi::inlineCell("C1", "Count")
                + "</row><row r=\"2\"><c r=\"A2\" t=\"b\"><v>1</v></c>"
                  "<c r=\"B2\"><v>Smith</v></c><c r=\"C2\" t=\"n\"><v>1,5</v></c></row>"
                  "<row r=\"3\"><c r=\"A3\" t=\"b\"><v>0</v></c><c r=\"C3\"><v>42</v></c></row>";
        QVERIFY(hi::writeZip(path, hi::package(sheet)));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    std::unique_ptr<MNSpreadsheetBook> book = createSpreadsheetBook(path);
    QVERIFY2(book->load(path), qPrintable(book->errorText()));
    const MNSpreadsheetSheet *sheet = findSpreadsheetSheet(book.get(), QStringLiteral("Data"));
    QVERIFY(sheet);
    const LocaleGuard guard { QLocale::c() };
    // A boolean cell's own text stays "true".
    QCOMPARE(sheet->cellType(1, 0), MNCellType::Boolean);
    QCOMPARE(spreadsheetCellText(book.get(), sheet, 1, 0), QStringLiteral("true"));
    MNSheetRows read;
    QVERIFY(spreadsheetSheetRows(book.get(), sheet, 1000, &read, nullptr));
    QCOMPARE(read.rows, rows);
    QCOMPARE(read.problems, problems);
}

void TestSpreadsheetRead::booleanForms_data()
{
    QTest::addColumn<bool>("wide");
    QTest::newRow("scanned") << false;
    // A UTF-16 sheet goes through the XML parser instead.
    QTest::newRow("parsed") << true;
}

// A true/false cell reads the forms the format gives it ("1", "0", "true",
// "false", blanks around them) as the value they are; any other value is
// named, never read as No.
void TestSpreadsheetRead::booleanForms()
{
    namespace hi = mnhostileimports;
    QFETCH(bool, wide);
    // The values go into cells A1 to L1 in this order. The first five are accepted, the blank one
    // in K1 counts as an empty cell without a problem, and the others are named. The column letter
    // is made by adding to 'A', so the list can grow to at most 26 values.
    const QList<QByteArray> values = { "1",   "0",  "true", "false", " true ", "TRUE",
                                       "2",   "-1", "yes",  "1.0",   "  ",
                                       "a value far too long to be named whole" };
    QByteArray cells = "<row r=\"1\">";
    for (int i = 0; i < values.size(); ++i)
        cells += "<c r=\"" + QByteArray(1, char('A' + i)) + "1\" t=\"b\"><v>" + values.at(i)
                + "</v></c>";
    cells += "</row>";
    const QString path = m_dir.filePath(QStringLiteral("booleans.xlsx"));
    QVERIFY(hi::writeZip(path, wide ? hi::utf16Package(cells) : hi::package(cells)));
    std::unique_ptr<MNSpreadsheetBook> book = createSpreadsheetBook(path);
    QVERIFY2(book->load(path), qPrintable(book->errorText()));
    const MNSpreadsheetSheet *sheet = findSpreadsheetSheet(book.get(), QStringLiteral("Data"));
    QVERIFY(sheet);
    MNSheetRows read;
    QVERIFY(spreadsheetSheetRows(book.get(), sheet, 1000, &read, nullptr));
    QCOMPARE(read.rows,
             (QList<QStringList> { { "Yes", "No", "Yes", "No", "Yes", "", "", "", "", "", "",
                                     "" } }));
    QCOMPARE(read.problems,
             (QStringList { "F1: a true/false value that cannot be read (TRUE)",
                            "G1: a true/false value that cannot be read (2)",
                            "H1: a true/false value that cannot be read (-1)",
                            "I1: a true/false value that cannot be read (yes)",
                            "J1: a true/false value that cannot be read (1.0)",
                            "L1: a true/false value that cannot be read (a value far too long "
                            "to be nam...)" }));
    QCOMPARE(sheet->problemCode(0, 5), int(MNSpreadsheetSheet::BooleanNotReadable));
    QCOMPARE(sheet->cellType(0, 10), MNCellType::Empty);
}

namespace {

// The shared-strings part whole: the declaration, the root and the items.
QByteArray sharedStringsPart(const QByteArray &items)
{
    // Both counts say 9 whatever items follow. The tests pass fewer or far more and still expect
    // the right texts, so the reader must not rely on the claimed numbers.
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<sst ") + ns
            + " count=\"9\" uniqueCount=\"9\">" + items + "</sst>";
}

// Loads a package whose shared-strings part is given and whose cells A1 to
// F1 show the strings 0 to 5; the texts, or the error when it fails.
QStringList sharedStringCells(const QString &path, const QByteArray &part, QString *error)
{
    // Six cells are always made, even for a table of fewer strings, and those past its end are
    // expected to read as empty. A loaded book thus gives six texts and a failed one an empty
    // list, which lets the caller tell them apart. The error is only written on failure.
    QByteArray cells = "<row r=\"1\">";
    for (int i = 0; i < 6; ++i)
        cells += "<c r=\"" + QByteArray(1, char('A' + i)) + "1\" t=\"s\"><v>"
                + QByteArray::number(i) + "</v></c>";
    QMap<QString, QByteArray> parts = onePackage(cells + "</row>");
    parts["xl/sharedStrings.xml"] = part;
    QFile::remove(path);
    writeZip(path, parts);
    QStringList texts;
    std::unique_ptr<MNSpreadsheetBook> book = createSpreadsheetBook(path);
    if (!book->load(path)) {
        *error = book->errorText();
        return texts;
    }
    const MNSpreadsheetSheet *sheet = findSpreadsheetSheet(book.get(), QStringLiteral("Data"));
    for (int i = 0; sheet && i < 6; ++i)
        texts << spreadsheetCellText(book.get(), sheet, 0, i);
    return texts;
}

QByteArray utf16Bytes(const QString &text)
{
    // The mark FF FE announces little-endian text, and the code units are copied in the machine's
    // own order, so the two agree on little-endian machines.
    return QByteArray("\xff\xfe")
            + QByteArray(reinterpret_cast<const char *>(text.utf16()), 2 * text.size());
}

} // namespace

void TestSpreadsheetRead::sharedStringForms_data()
{
    QTest::addColumn<QByteArray>("part");
    // The six cells' texts; empty when the book is not read.
    QTest::addColumn<QStringList>("expected");
    // What the message of a book not read says.
    QTest::addColumn<QString>("error");

    const QString broken = QStringLiteral("is not a workbook that can be read.");
    // Pads the expected texts to the six cells shown, so a row need only name the strings that its
    // table holds.
    const auto six = [](QStringList texts) {
        while (texts.size() < 6)
            texts << QString();
        return texts;
    };
    // Spaces survive at both ends, and the _xHHHH_ escapes are decoded: _x000D_ is a carriage
    // return and _x0041_ the letter A.
    QTest::newRow("plain, preserved spaces and escapes")
            << sharedStringsPart("<si><t>Ann</t></si><si><t xml:space=\"preserve\">  Lee  </t></si>"
                                 "<si><t>a_x000D_b_x0041_</t></si>")
            << six({ "Ann", "  Lee  ", "a\rbA" }) << QString();
    // Only text inside <t> counts, so "loose text" and the blanks between the runs of the third
    // item are left out, as is the phonetic reading of the second.
    QTest::newRow("rich runs concatenate, phonetic runs left out")
            << sharedStringsPart(
                       "<si><r><rPr><b/><sz val=\"11\"/><rFont val=\"Calibri\"/></rPr><t>Ri</t></r>"
                       "<r><t xml:space=\"preserve\">ch </t></r><r><t>text</t></r></si>"
                       "<si><t>\xe6\x9d\xb1\xe4\xba\xac</t><rPh sb=\"0\" eb=\"2\"><t>"
                       "\xe3\x83\x88\xe3\x82\xa6</t></rPh><phoneticPr fontId=\"1\"/></si>"
                       "<si>loose text<r><t>a</t></r>\n  <r><t>b</t></r></si>")
            << six({ "Rich text", QString::fromUtf8("\xe6\x9d\xb1\xe4\xba\xac"), "ab" })
            << QString();
    // References may be decimal or hexadecimal, have leading zeros and lie beyond 16 bits. A
    // carriage return written as a reference stays one, unlike the raw line ends in a later row.
    // The attribute on the third item has to be read past without harm to the text.
    QTest::newRow("entities and character references")
            << sharedStringsPart("<si><t>&lt;a&gt; &amp; &quot;b&quot; &apos;c&apos;</t></si>"
                                 "<si><t>&#65;&#x42;&#x1F600;&#233;&#x0000e9;</t></si>"
                                 "<si t=\"&amp;&#65;\"><t>&#13;&#10;&#9;</t></si>")
            << six({ "<a> & \"b\" 'c'", QString::fromUtf8("AB\xf0\x9f\x98\x80\xc3\xa9\xc3\xa9"),
                     "\r\n\t" })
            << QString();
    // The number 0, the surrogates and anything above 0x10FFFF are not characters in XML, so this
    // row and the next two expect the whole workbook to be refused, not just the one text.
    QTest::newRow("character reference to no character")
            << sharedStringsPart("<si><t>a</t></si><si><t>&#0;</t></si>") << QStringList()
            << broken;
    QTest::newRow("character reference to a surrogate")
            << sharedStringsPart("<si><t>&#xD800;</t></si>") << QStringList() << broken;
    QTest::newRow("character reference past the last character")
            << sharedStringsPart("<si><t>&#x110000;</t></si>") << QStringList() << broken;
    QTest::newRow("character reference without digits")
            << sharedStringsPart("<si><t>&#x;</t></si>") << QStringList() << broken;
    QTest::newRow("unknown entity") << sharedStringsPart("<si><t>&nbsp;</t></si>")
                                    << QStringList() << broken;
    QTest::newRow("prefixed names")
            << QByteArray("<x:sst xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/"
                          "main\"><x:si><x:t>a</x:t></x:si><x:si><x:r><x:rPr><x:b/></x:rPr>"
                          "<x:t>b</x:t></x:r><x:r><x:t>c</x:t></x:r><x:rPh><x:t>p</x:t></x:rPh>"
                          "</x:si></x:sst>")
            << six({ "a", "bc" }) << QString();
    // Empty items keep their number in the table. If one were skipped, the x of the fifth item
    // would move to an earlier cell.
    QTest::newRow("empty items and texts")
            << sharedStringsPart("<si/><si><t/></si><si><t></t></si><si></si><si><t>x</t></si>")
            << six({ "", "", "", "", "x" }) << QString();
    // Inside a section, markup and references are plain characters, so "&amp;" stays as written.
    // An empty section adds nothing, and "]]" ends a section only when ">" follows directly.
    QTest::newRow("character data sections")
            << sharedStringsPart("<si><t><![CDATA[<b>&amp;]]></t></si>"
                                 "<si><t>a<![CDATA[]]>b<![CDATA[ ]] ]]></t></si>")
            << six({ "<b>&amp;", "ab ]] " }) << QString();
    // XML turns a carriage return, alone or before a line feed, into a single line feed.
    QTest::newRow("line ends")
            << sharedStringsPart("<si><t>a\r\nb\rc\nd</t></si>") << six({ "a\nb\nc\nd" })
            << QString();
    QTest::newRow("element inside a text")
            << sharedStringsPart("<si><t>a<b>c</b>d</t></si><si><t>e<!-- note -->f</t></si>")
            << six({ "acd", "ef" }) << QString();
    QTest::newRow("comments, instructions and spaces between")
            << QByteArray("\xef\xbb\xbf<?xml version='1.0'?>\n<!-- book -->\n<sst>\n  <si>"
                          "<t>a</t></si>\n  <?pi x?><!-- c --><si><t>b</t></si>\n</sst>\n<!-- e -->")
            << six({ "a", "b" }) << QString();
    // Items are recognised at any depth. An item inside another adds to the outer one, giving "bc"
    // as a single string, while the <t> under extLst lies in no item and is left out.
    QTest::newRow("items inside other elements")
            << sharedStringsPart("<x><si><t>a</t></si></x><si><si><t>b</t></si><t>c</t></si>"
                                 "<extLst><ext uri=\"u\"><t>no</t></ext></extLst>")
            << six({ "a", "bc" }) << QString();
    // A document type alone does no harm. One that declares an entity is refused in the last row,
    // with a message other than that for broken markup.
    QTest::newRow("document type") << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE sst><sst><si><t>"
                                                 "a</t></si></sst>")
                                   << six({ "a" }) << QString();
    QTest::newRow("UTF-16 with a byte order mark")
            << utf16Bytes(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><sst><si><t>"
                                         "\u00e9t\u00e9</t></si><si><t>&#x1F600;</t></si></sst>"))
            << six({ QString::fromUtf8("\xc3\xa9t\xc3\xa9"), QString::fromUtf8("\xf0\x9f\x98\x80") })
            << QString();
    QTest::newRow("declared Latin-1")
            << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><sst><si><t>caf\xe9</t>"
                          "</si></sst>")
            << six({ QString::fromUtf8("caf\xc3\xa9") }) << QString();
    // The part declares UTF-8, where the byte E9 has to be followed by further bytes of its
    // character. The same byte is a whole character in the Latin-1 row above.
    QTest::newRow("bytes that are no UTF-8")
            << sharedStringsPart("<si><t>a</t></si><si><t>caf\xe9</t></si>") << QStringList()
            << broken;
    QTest::newRow("overlong UTF-8")
            << sharedStringsPart("<si><t>\xc0\xaf</t></si>") << QStringList() << broken;
    QTest::newRow("control character")
            << sharedStringsPart("<si><t>a\x01</t></si>") << QStringList() << broken;
    QTest::newRow("end of a section in text")
            << sharedStringsPart("<si><t>a]]>b</t></si>") << QStringList() << broken;
    QTest::newRow("crossed end tags") << sharedStringsPart("<si><t>a</si></t>") << QStringList()
                                      << broken;
    QTest::newRow("end tag of another element") << sharedStringsPart("<si><t>a</x></si>")
                                                << QStringList() << broken;
    QTest::newRow("root never closed")
            << QByteArray("<sst><si><t>a</t></si><si><t>b</t></si>") << QStringList() << broken;
    // After the end of the root only comments, instructions and white space may follow, so both
    // this text and the second root below make the part broken.
    QTest::newRow("text after the root")
            << sharedStringsPart("<si><t>a</t></si>") + "tail" << QStringList() << broken;
    QTest::newRow("second root")
            << sharedStringsPart("<si><t>a</t></si>") + "<sst/>" << QStringList() << broken;
    QTest::newRow("attribute given twice")
            << sharedStringsPart("<si><t a=\"1\" a=\"2\">a</t></si>") << QStringList() << broken;
    QTest::newRow("attribute without quotes")
            << sharedStringsPart("<si><t a=1>a</t></si>") << QStringList() << broken;
    QTest::newRow("attributes without a space")
            << sharedStringsPart("<si><t a=\"1\"b=\"2\">a</t></si>") << QStringList() << broken;
    QTest::newRow("less-than in an attribute")
            << sharedStringsPart("<si><t a=\"<\">a</t></si>") << QStringList() << broken;
    QTest::newRow("bare ampersand") << sharedStringsPart("<si><t>a & b</t></si>")
                                    << QStringList() << broken;
    QTest::newRow("name with two colons")
            << sharedStringsPart("<si><a:b:t>x</a:b:t><t>y</t></si>") << QStringList() << broken;
    // Everything odd here is well-formed XML: line breaks and tabs inside tags, blanks around "=",
    // single quotes, and ">" or the other kind of quote within an attribute value. An end tag may
    // also have blanks before its ">".
    QTest::newRow("spaces and quotes inside tags")
            << QByteArray("<?xml version='1.0' encoding='utf-8' standalone='no' ?>\r\n<sst\n"
                          "count = '2' x=\"a>b&#60;\"\t><si\n><t\r\nxml:space\t=\"preserve\""
                          " >a</t\n></si ><si><t a='\"'>b</t ></si></sst\n>\n\n")
            << six({ "a", "b" }) << QString();
    QTest::newRow("space before a name") << sharedStringsPart("<si>< t>a</t></si>")
                                         << QStringList() << broken;
    QTest::newRow("declaration not at the start")
            << QByteArray("\n<?xml version=\"1.0\"?><sst><si><t>a</t></si></sst>") << QStringList()
            << broken;
    // A table without strings is fine and leaves every cell empty, whereas a part without a single
    // byte has no root and makes the book unreadable.
    QTest::newRow("empty root") << QByteArray("<sst/>") << six({}) << QString();
    QTest::newRow("empty part") << QByteArray() << QStringList() << broken;
    QTest::newRow("entity declared in the document type")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE sst [<!ENTITY e \"x\">]><sst><si><t>&e;"
                          "</t></si></sst>")
            << QStringList() << QStringLiteral("cannot be read:");
}

void TestSpreadsheetRead::sharedStringForms()
{
    QFETCH(QByteArray, part);
    QFETCH(QStringList, expected);
    QFETCH(QString, error);
    QString message;
    const QStringList texts =
            sharedStringCells(m_dir.filePath(QStringLiteral("strings.xlsx")), part, &message);
    // An empty list means that the book was not read, as a loaded one gives six texts even if they
    // are all empty. The message is checked separately, since the list alone does not say why.
    QCOMPARE(texts, expected);
    if (error.isEmpty())
        QCOMPARE(message, QString());
    else
        QVERIFY2(message.contains(error), qPrintable(message));
}

void TestSpreadsheetRead::partsAcrossReads_data()
{
    // What the shared strings and the worksheet end with, after megabytes
    // of items and cells.
    QTest::addColumn<QByteArray>("stringsEnding");
    QTest::addColumn<QByteArray>("sheetEnding");
    QTest::addColumn<bool>("read");

    // An ending is put after the last item or the last row. A comment is allowed there and must
    // not change the book, while the open <si> or <row> is only met after megabytes were read and
    // still has to fail the whole load.
    QTest::newRow("plain to the end") << QByteArray() << QByteArray() << true;
    QTest::newRow("strings: a comment at the end")
            << QByteArray("<!-- end -->") << QByteArray() << true;
    QTest::newRow("sheet: a comment at the end")
            << QByteArray() << QByteArray("<!-- end -->") << true;
    QTest::newRow("strings: broken at the end") << QByteArray("<si>") << QByteArray() << false;
    QTest::newRow("sheet: broken at the end") << QByteArray() << QByteArray("<row>") << false;
}

// Items and cells of every form, megabytes of them, so that reads of the
// parts end inside names, references, characters and sections; a form
// read only by the parser late in a part gives the same book, and counts
// nothing twice (the limits are the book's own counts).
void TestSpreadsheetRead::partsAcrossReads()
{
    QFETCH(QByteArray, stringsEnding);
    QFETCH(QByteArray, sheetEnding);
    QFETCH(bool, read);
    // Each form pairs the XML with the text it must give, with %1 replaced by a number in both.
    // The forms take turns, so prefixed names, references, phonetic text, sections and empty items
    // come up throughout the part.
    const QList<QPair<QByteArray, QString>> forms = {
        { "<si><t>Ann%1</t></si>", "Ann%1" },
        { "<x:si><x:r><x:t>R%1</x:t></x:r><x:r><x:rPr><x:b/></x:rPr><x:t xml:space=\"preserve\">"
          " \xc3\xa9%1</x:t></x:r></x:si>",
          QString::fromUtf8("R%1 \xc3\xa9%1") },
        { "<si><t>&lt;%1&amp;&#x1F600;</t><rPh sb=\"0\" eb=\"1\"><t>no</t></rPh></si>",
          QString::fromUtf8("<%1&\xf0\x9f\x98\x80") },
        { "<si><t><![CDATA[c&%1]]></t></si>", "c&%1" },
        { "<si/>", QString() },
    };
    const int count = 100000;
    QByteArray items;
    QByteArray sheet;
    QStringList texts;
    QStringList inlineTexts;
    qint64 chars = 0;
    for (int i = 0; i < count; ++i) {
        const auto &form = forms[i % forms.size()];
        // Spreads numbers of varying length over the items so that their borders do not fall into
        // a regular pattern: 12 gives 95028, and 13 gives 102947 - 100003 = 2944. The largest
        // product, 99999 * 7919, still fits an int, and a factor or count much larger would not.
        const QByteArray n = QByteArray::number(i * 7919 % 100003);
        items += QByteArray(form.first).replace("%1", n);
        texts << QString(form.second).replace(QLatin1String("%1"), QString::fromLatin1(n));
        inlineTexts << QString::fromUtf8("\xc3\xa9&" + n);
        // Counts the UTF-16 units of the shared and inline texts, so a character beyond 16 bits
        // counts as two. The sum becomes the exact text limit below.
        chars += texts.last().size() + inlineTexts.last().size();
        const QByteArray r = QByteArray::number(i + 1);
        // Every third row and its first cell carry the prefix x, while the other two cells do not.
        // The end tags have to use the same prefix as their start tags.
        const QByteArray prefix = i % 3 == 0 ? "x:" : "";
        sheet += "<" + prefix + "row r=\"" + r + "\"><" + prefix + "c r=\"A" + r + "\" t=\"s\"><"
                + prefix + "v>" + QByteArray::number(i) + "</" + prefix + "v></" + prefix
                + "c><c r=\"B" + r + "\" t=\"inlineStr\"><is><r><t>\xc3\xa9&amp;" + n
                + "</t></r></is></c><c r=\"C" + r + "\"><f>A" + r + "*2</f><v>" + n
                + "</v></c></" + prefix + "row>";
    }
    // Makes sure that the strings are large enough to be read in many pieces, which is the point
    // of the test.
    QVERIFY(items.size() > 4 << 20);
    // One past the last string, which shows nothing.
    const QByteArray past = QByteArray::number(count + 1);
    sheet += "<row r=\"" + past + "\"><c r=\"A" + past + "\" t=\"s\"><v>" + QByteArray::number(count)
            + "</v></c></row>";
    QMap<QString, QByteArray> parts = onePackage(sheet + sheetEnding);
    parts["xl/sharedStrings.xml"] = sharedStringsPart(items + stringsEnding);
    const QString path = m_dir.filePath(QStringLiteral("manystrings.xlsx"));
    QFile::remove(path);
    writeZip(path, parts);
    std::unique_ptr<MNSpreadsheetBook> book = createSpreadsheetBook(path);
    MNSpreadsheetLimits limits;
    // Both limits are exactly what the book holds: three cells in each of the 100,000 rows and the
    // one extra cell make 300,001. If a cell or a text were counted a second time when the parser
    // takes over, the load would fail here.
    limits.maxCells = 3 * count + 1;
    limits.maxTextChars = chars;
    book->setLimits(limits);
    if (!read) {
        QVERIFY(!book->load(path));
        QVERIFY2(book->errorText().contains(QLatin1String("is not a workbook that can be read.")),
                 qPrintable(book->errorText()));
        return;
    }
    QVERIFY2(book->load(path), qPrintable(book->errorText()));
    const MNSpreadsheetSheet *sheetRead = findSpreadsheetSheet(book.get(), QStringLiteral("Data"));
    QVERIFY(sheetRead);
    for (int i = 0; i < count; ++i) {
        const QString shared = spreadsheetCellText(book.get(), sheetRead, i, 0);
        const QString inlineText = spreadsheetCellText(book.get(), sheetRead, i, 1);
        const QString number = spreadsheetCellText(book.get(), sheetRead, i, 2);
        const QString expected = QString::number(i * 7919 % 100003);
        // The three texts are compared directly, and a message is built only for a mismatch, which
        // keeps the 100,000 rounds quick and names the row at fault.
        if (shared != texts[i] || inlineText != inlineTexts[i] || number != expected)
            QFAIL(qPrintable(QStringLiteral("row %1: '%2' '%3' '%4'")
                                     .arg(i)
                                     .arg(shared, inlineText, number)));
    }
    QCOMPARE(spreadsheetCellText(book.get(), sheetRead, count, 0), QString());
}

void TestSpreadsheetRead::sheetForms_data()
{
    QTest::addColumn<QByteArray>("part");
    // "row,column=text" for each cell that must read so; empty when the book
    // is not read.
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("error");

    const QString broken = QStringLiteral("is not a workbook that can be read.");
    const QString outside = QStringLiteral("names a cell outside the sheet.");
    // The dimension says A1:D3 in every part built this way, although the cells of the first case
    // run as far as H2. The expected texts therefore also show that the claim does not bound what
    // is read.
    const auto sheet = [](const QByteArray &rows) {
        return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet ")
                + ns + "><dimension ref=\"A1:D3\"/><sheetData>" + rows
                + "</sheetData></worksheet>";
    };
    // None of the cells in the second row has a reference, so they fill columns 0 to 7 in order.
    // The cells with an error, a formula without a result, an unknown string or nothing at all
    // still take up their column; otherwise "Smith" would not stand in column 6.
    QTest::newRow("values, formulas, inline and shared strings")
            << sheet("<row r=\"1\" spans=\"1:4\"><c r=\"A1\" t=\"s\"><v>1</v></c>"
                     "<c r=\"B1\" t=\"str\"><f>A1&amp;\"x\"</f><v>one&amp;x_x0041_</v></c>"
                     "<c r=\"C1\" t=\"inlineStr\"><is><r><t>in</t></r><r><rPr><b/></rPr>"
                     "<t xml:space=\"preserve\"> line</t></r><rPh><t>no</t></rPh></is></c>"
                     "<c r=\"D1\" s=\"1\"><v>45356</v></c></row>"
                     "<row><c><v>  7 </v></c><c t=\"b\"><v>1</v></c><c t=\"e\"><v>#N/A</v></c>"
                     "<c><f>1/3</f></c><c t=\"s\"><v>9</v></c><c/><c><v>Smith</v></c>"
                     "<c t=\"d\"><v>2024-03-05</v></c></row>")
            << QStringList { "0,0=one", "0,1=one&xA", "0,2=in line", "0,3=2024-03-05", "1,0=7",
                             "1,1=true", "1,2=", "1,3=", "1,4=", "1,5=", "1,6=Smith",
                             "1,7=2024-03-05" }
            << QString();
    QTest::newRow("prefixed elements")
            << QByteArray("<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/"
                          "2006/main\"><x:sheetData><x:row r=\"2\"><x:c r=\"B2\" t=\"s\"><x:v>0"
                          "</x:v></x:c><x:c r=\"C2\" t=\"inlineStr\"><x:is><x:t>p</x:t></x:is>"
                          "</x:c></x:row></x:sheetData></x:worksheet>")
            << QStringList { "1,1=zero", "1,2=p" } << QString();
    QTest::newRow("references and sections in values")
            << sheet("<row r=\"1\"><c r=\"A1\" t=\"str\"><v>&lt;&#x1F600;<![CDATA[&x]]></v></c>"
                     "<c r=\"B1\"><v>&#49;&#50;</v></c><c r=\"C1\" t=\"str\"><v>  </v></c>"
                     "<c r=\"D1\" t=\"str\"><v>caf\xc3\xa9</v></c></row>")
            << QStringList { QString::fromUtf8("0,0=<\xf0\x9f\x98\x80&x"), "0,1=12", "0,2=  ",
                             QString::fromUtf8("0,3=caf\xc3\xa9") }
            << QString();
    QTest::newRow("line ends in a value")
            << sheet("<row r=\"1\"><c r=\"A1\" t=\"str\"><v>a\r\nb\rc</v></c></row>")
            << QStringList { "0,0=a\nb\nc" } << QString();
    // References in attributes are resolved before the value is used: &#65;1 is A1 and &#115; is
    // s. Style " 1" counts as style 1, which turns the 1 into 1900-01-01. An empty r counts as
    // left out, so the 5 lands in the first cell of the next row.
    QTest::newRow("attributes with references, spaces and quotes")
            << sheet("<row r=\"&#49;\"><c r=\"&#65;1\"><v>1</v></c><c r = 'B1' t='s'><v>1</v></c>"
                     "<c r=\"C1\" t=\"&#115;\"><v>0</v></c><c r=\"D1\" s=\" 1\"><v>1</v></c>"
                     "</row><row r=\"\"><c r=\"\"><v>5</v></c></row>")
            << QStringList { "0,0=1", "0,1=one", "0,2=zero", "0,3=1900-01-01", "1,0=5" }
            << QString();
    // XML turns the tab in the attribute into a space, which makes the type "s " and not "s". A1
    // therefore shows its bare value 1 instead of string 1, "one".
    QTest::newRow("white space the parser turns into spaces")
            << sheet("<row r=\"1\"><c r=\"A1\" t=\"s\t\"><v>1</v></c><c r=\"B1\" t=\"s\"><v>0</v>"
                     "</c></row>")
            << QStringList { "0,0=1", "0,1=zero" } << QString();
    QTest::newRow("reference in white space")
            << sheet("<row r=\"1\"><c r=\"A1\n\"><v>1</v></c></row>") << QStringList() << outside;
    // A second value or inline text in the same cell replaces the first, and a cell is read even
    // when an unknown element surrounds it. In C1 the cell's own value has to win over the one
    // nested in its extension list.
    QTest::newRow("cells inside other elements, values given twice")
            << sheet("<row r=\"1\"><c r=\"A1\"><v>1</v><v>2</v></c><foo><c r=\"B1\"><v>3</v></c>"
                     "</foo><c r=\"C1\"><extLst><ext><v>9</v></ext></extLst><v>4</v></c>"
                     "<c r=\"D1\" t=\"inlineStr\"><is><t>a</t></is><is><t>b</t></is></c></row>")
            << QStringList { "0,0=2", "0,1=3", "0,2=4", "0,3=b" } << QString();
    // Text on both sides of an inner element or a comment is joined, and the text of the inner
    // element is part of it too: 1, 2 and 3 give 123.
    QTest::newRow("markup inside a value")
            << sheet("<row r=\"1\"><c r=\"A1\"><v>1<b>2</b>3</v></c><c r=\"B1\"><v>4<!-- c -->5"
                     "</v></c></row>")
            << QStringList { "0,0=123", "0,1=45" } << QString();
    QTest::newRow("comments and instructions between cells")
            << sheet("<row r=\"1\"><!-- c --><c r=\"A1\"><v>1</v></c><?pi?><c r=\"B1\"><v>2</v>"
                     "</c></row>")
            << QStringList { "0,0=1", "0,1=2" } << QString();
    QTest::newRow("UTF-16")
            << utf16Bytes(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><worksheet>"
                                         "<sheetData><row r=\"1\"><c r=\"A1\" t=\"str\"><v>\u00e9"
                                         "</v></c></row></sheetData></worksheet>"))
            << QStringList { QString::fromUtf8("0,0=\xc3\xa9") } << QString();
    QTest::newRow("name beyond ASCII")
            << sheet("<row r=\"1\"><c r=\"A1\"><v>1</v></c><caf\xc3\xa9/><c r=\"B1\"><v>2</v></c>"
                     "</row>")
            << QStringList { "0,0=1", "0,1=2" } << QString();
    // The cell outside the sheet comes before the broken markup, and its message has to win, as
    // the one that tells the user more.
    QTest::newRow("cell outside the sheet, then broken markup")
            << sheet("<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"XFE1\"><v>1</v></c></row><oops>")
            << QStringList() << outside;
    QTest::newRow("row past the last")
            << sheet("<row r=\"1048577\"><c><v>1</v></c></row>") << QStringList() << outside;
    QTest::newRow("crossed end tags") << sheet("<row r=\"1\"><c r=\"A1\"><v>1</c></v></row>")
                                      << QStringList() << broken;
    QTest::newRow("unknown entity in a value")
            << sheet("<row r=\"1\"><c r=\"A1\" t=\"str\"><v>&nbsp;</v></c></row>") << QStringList()
            << broken;
    QTest::newRow("text after the root")
            << sheet("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>") + "tail" << QStringList()
            << broken;
    QTest::newRow("value never closed")
            << QByteArray("<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1") << QStringList()
            << broken;
}

void TestSpreadsheetRead::sheetForms()
{
    QFETCH(QByteArray, part);
    QFETCH(QStringList, expected);
    QFETCH(QString, error);
    // The package has two shared strings, "zero" and "one", which the cells of type s refer to by
    // index. Only the worksheet part is replaced, so the part of each row stands in for the whole
    // worksheet and not just for its rows.
    QMap<QString, QByteArray> parts =
            onePackage(QByteArray(), false, "<si><t>zero</t></si><si><t>one</t></si>");
    parts["xl/worksheets/data.xml"] = part;
    const QString path = m_dir.filePath(QStringLiteral("sheetforms.xlsx"));
    QFile::remove(path);
    writeZip(path, parts);
    std::unique_ptr<MNSpreadsheetBook> book = createSpreadsheetBook(path);
    const bool loaded = book->load(path);
    // The error column decides which way a row goes: if it is set, the load has to fail with a
    // message containing it, and the list of expected cells is not looked at.
    if (!error.isEmpty()) {
        QVERIFY(!loaded);
        QVERIFY2(book->errorText().contains(error), qPrintable(book->errorText()));
        return;
    }
    QVERIFY2(loaded, qPrintable(book->errorText()));
    const MNSpreadsheetSheet *sheet = findSpreadsheetSheet(book.get(), QStringLiteral("Data"));
    QVERIFY(sheet);
    const LocaleGuard guard { QLocale(QLocale::English, QLocale::UnitedStates) };
    for (const QString &entry : expected) {
        const QString key = entry.section(QLatin1Char('='), 0, 0);
        QCOMPARE(spreadsheetCellText(book.get(), sheet, key.section(QLatin1Char(','), 0, 0).toInt(),
                                     key.section(QLatin1Char(','), 1).toInt()),
                 entry.section(QLatin1Char('='), 1));
    }
}

void TestSpreadsheetRead::dateUnpack_data()
{
    QTest::addColumn<bool>("date1904");
    QTest::addColumn<double>("serial");
    QTest::addColumn<QString>("expected"); // empty: no date

    QTest::newRow("7 March 2024") << false << 45358.0 << "2024-03-07 00:00:00.000";
    // The added 1e-10 of a day is about 0.009 milliseconds and must vanish when rounding to whole
    // milliseconds.
    QTest::newRow("noon with rounding") << false << 45358.5 + 1e-10 << "2024-03-07 12:00:00.000";
    // This serial is about 0.009 milliseconds short of midnight. Rounding has to carry into the
    // date; otherwise the time would come out as 24:00 or the day would stay the 7th.
    QTest::newRow("a millisecond before midnight rounds up")
            << false << 45358.9999999999 << "2024-03-08 00:00:00.000";
    // A serial below 1 has no day of its own and is placed on the day before 1 January 1900, so
    // 0.75 is 18:00 on 31 December 1899.
    QTest::newRow("time only") << false << 0.75 << "1899-12-31 18:00:00.000";
    QTest::newRow("1904 day 0") << true << 0.0 << "1904-01-01 00:00:00.000";
    // The last day of 9999 is 2958465 in the 1900 system and 1,462 less here, 2957003. One day
    // more is past the calendar, and like negative, infinite and undefined serials it gives no
    // date.
    QTest::newRow("1904 last day") << true << 2957003.0 << "9999-12-31 00:00:00.000";
    QTest::newRow("1904 past the last day") << true << 2957004.0 << "";
    QTest::newRow("negative") << false << -0.5 << "";
    QTest::newRow("not a number") << false << qQNaN() << "";
    QTest::newRow("infinite") << false << qInf() << "";
}

void TestSpreadsheetRead::dateUnpack()
{
    QFETCH(bool, date1904);
    QFETCH(double, serial);
    QFETCH(QString, expected);
    const QString path = m_dir.filePath(QStringLiteral("epoch.xlsx"));
    QFile::remove(path);
    // The content of the cell does not matter. The file is written and loaded only so that the
    // book takes over the date system from its workbook part, on which dateUnpack depends.
    writeZip(path, onePackage("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>", date1904));
    MNSpreadsheetBook book(MNSpreadsheetBook::Xlsx);
    QVERIFY(book.load(path));
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    const bool ok = book.dateUnpack(serial, &y, &mo, &d, &h, &mi, &s, &ms);
    // A refused serial is shown as an empty text, so the table needs no separate column for the
    // returned flag.
    const QString text = ok
            ? QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d.%03d", y, mo, d, h, mi, s, ms)
            : QString();
    QCOMPARE(text, expected);
}

// The test class is defined in a source file and not in a header, so the output of moc has to be
// included after it for the class's slots to be known to Qt Test.
MN_TEST_GUILESS_MAIN(TestSpreadsheetRead)
#include "tst_spreadsheetread.moc"
