// Import sources built to stress the readers: workbooks with a far cell,
// hostile sheets and packages, damaged mapping files, delimited text of
// extreme shapes and vCards in every encoding and broken structure. Each is
// small to build; the reader tests, the wizard tests and mnimportfuzz share
// them. Sizes are parameters so the tests can use small ones.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <zip.h>

#include <algorithm>
#include <cstring>

namespace mnhostileimports {

// Workbooks

// Writes a zip whose entries are the given parts; false when it could not.
inline bool writeZip(const QString &path, const QMap<QString, QByteArray> &parts)
{
    QFile::remove(path);
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    for (auto it = parts.begin(); it != parts.end() && ok; ++it) {
        ok = zipOpenNewFileInZip64(zip, it.key().toUtf8().constData(), nullptr, nullptr, 0,
                                   nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 1)
                        == ZIP_OK
                && zipWriteInFileInZip(zip, it.value().constData(), unsigned(it.value().size()))
                        == ZIP_OK
                && zipCloseFileInZip(zip) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

inline QByteArray relationships(const QList<QPair<QByteArray, QByteArray>> &typeAndTarget)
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

// One worksheet "Data" of the given sheetData, shared strings and a date
// style (style 1).
inline QMap<QString, QByteArray> package(const QByteArray &sheetData,
                                         const QByteArray &sharedStrings = QByteArray())
{
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                          "relationships\"";
    QMap<QString, QByteArray> parts;
    parts["[Content_Types].xml"] = "<?xml version=\"1.0\"?><Types/>";
    parts["_rels/.rels"] = relationships({ { "officeDocument", "xl/workbook.xml" } });
    parts["xl/_rels/workbook.xml.rels"] = relationships({ { "worksheet", "worksheets/data.xml" },
                                                          { "sharedStrings", "sharedStrings.xml" },
                                                          { "styles", "styles.xml" } });
    parts["xl/workbook.xml"] = "<workbook " + ns
            + "><sheets><sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    parts["xl/styles.xml"] = "<styleSheet " + ns
            + "><cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs>"
              "</styleSheet>";
    parts["xl/sharedStrings.xml"] = "<sst " + ns + ">" + sharedStrings + "</sst>";
    parts["xl/worksheets/data.xml"] =
            "<worksheet " + ns + "><sheetData>" + sheetData + "</sheetData></worksheet>";
    return parts;
}

// count worksheets "S0", "S1"... that all point at the one part of
// sheetData: a reader that inflates each sheet's part would inflate it count
// times.
inline QMap<QString, QByteArray> sharedPartPackage(int count, const QByteArray &sheetData)
{
    QMap<QString, QByteArray> parts = package(sheetData);
    QByteArray sheets;
    for (int i = 0; i < count; ++i)
        sheets += "<sheet name=\"S" + QByteArray::number(i) + "\" sheetId=\""
                + QByteArray::number(i + 1) + "\" r:id=\"rId1\"/>";
    parts["xl/workbook.xml"] =
            "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
            "<sheets>" + sheets + "</sheets></workbook>";
    return parts;
}

inline QByteArray inlineCell(const QByteArray &ref, const QByteArray &text)
{
    return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

// A header row, rows of guests and one cell far away (ref, in row farRow):
// the used range spans the sheet, the cells do not.
inline QByteArray farCellSheet(int guests, const QByteArray &farRef, int farRow)
{
    QByteArray data = "<row r=\"1\">" + inlineCell("A1", "First name") + inlineCell("B1", "Last name")
            + "</row>";
    for (int i = 0; i < guests; ++i) {
        const QByteArray r = QByteArray::number(i + 2);
        data += "<row r=\"" + r + "\">" + inlineCell("A" + r, "Ann" + QByteArray::number(i))
                + inlineCell("B" + r, "Lee") + "</row>";
    }
    return data + "<row r=\"" + QByteArray::number(farRow) + "\">" + inlineCell(farRef, "far")
            + "</row>";
}

// One row whose cells cover every column from A to the given count.
inline QByteArray wideRows(int rows, int columns)
{
    QByteArray data;
    for (int r = 1; r <= rows; ++r) {
        data += "<row r=\"" + QByteArray::number(r) + "\">";
        for (int c = 0; c < columns; ++c)
            data += "<c><v>1</v></c>";
        data += "</row>";
    }
    return data;
}

// Shared strings of a repeated long text (compresses to almost nothing).
inline QByteArray sheetBombStrings(qint64 megabytes)
{
    const QByteArray item = "<si><t>" + QByteArray(1 << 16, 'x') + "</t></si>";
    QByteArray strings;
    strings.reserve(megabytes << 20);
    while (strings.size() < (megabytes << 20))
        strings += item;
    return strings;
}

// A formula without its result, dates out of range by their style and an
// error value.
inline QByteArray unreadableCells()
{
    return "<row r=\"1\">" + inlineCell("A1", "First name") + inlineCell("B1", "Date")
            + "</row><row r=\"2\">" + inlineCell("A2", "Ann")
            + "<c r=\"B2\" s=\"1\"><v>2958466</v></c><c r=\"C2\"><f>NOW()</f></c>"
              "<c r=\"D2\" t=\"e\"><v>#N/A</v></c><c r=\"E2\" s=\"1\"><v>3000000</v></c></row>";
}

// count cells of inline strings, 20 to a row: no "<v>" at all.
inline QByteArray inlineStringCells(qint64 count)
{
    QByteArray data;
    data.reserve(count * 44 + count / 20 * 12);
    for (qint64 i = 0; i < count; ++i) {
        if (i % 20 == 0)
            data += i ? "</row><row>" : "<row>";
        data += "<c t=\"inlineStr\"><is><t>x</t></is></c>";
    }
    return data + "</row>";
}

// The package of a sheet of count number cells whose every element bears
// the prefix "x" ("<x:c><x:v>").
inline QMap<QString, QByteArray> prefixedPackage(qint64 count)
{
    QMap<QString, QByteArray> parts = package(QByteArray());
    QByteArray data = "<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/"
                      "2006/main\"><x:sheetData>";
    data.reserve(count * 22 + 64);
    for (qint64 i = 0; i < count; ++i) {
        if (i % 20 == 0)
            data += i ? "</x:row><x:row>" : "<x:row>";
        data += "<x:c><x:v>1</x:v></x:c>";
    }
    parts["xl/worksheets/data.xml"] = data + "</x:row></x:sheetData></x:worksheet>";
    return parts;
}

// The package of one sheet of the given data, its part in UTF-16 (little-
// endian, with a byte-order mark).
inline QMap<QString, QByteArray> utf16Package(const QByteArray &sheetData)
{
    QMap<QString, QByteArray> parts = package(sheetData);
    const QByteArray narrow = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>"
            + parts.value("xl/worksheets/data.xml");
    QByteArray wide("\xff\xfe", 2);
    wide.reserve(narrow.size() * 2 + 2);
    for (const char c : narrow) {
        wide += c;
        wide += '\0';
    }
    parts["xl/worksheets/data.xml"] = wide;
    return parts;
}

// count empty shared strings and one cell.
inline QMap<QString, QByteArray> emptySharedStringsPackage(qint64 count)
{
    QByteArray strings;
    strings.reserve(count * 5);
    for (qint64 i = 0; i < count; ++i)
        strings += "<si/>";
    return package("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>", strings);
}

// rows of two shared-string cells, every string its own.
inline QMap<QString, QByteArray> sharedStringRowsPackage(qint64 rows)
{
    QByteArray strings;
    QByteArray data;
    strings.reserve(rows * 2 * 24);
    data.reserve(rows * 70);
    for (qint64 r = 0; r < rows; ++r) {
        const QByteArray n = QByteArray::number(r);
        strings += "<si><t>Ann" + n + "</t></si><si><t>Lee" + n + "</t></si>";
        data += "<row><c t=\"s\"><v>" + QByteArray::number(2 * r) + "</v></c><c t=\"s\"><v>"
                + QByteArray::number(2 * r + 1) + "</v></c></row>";
    }
    return package(data, strings);
}

// A compound document (the start of an encrypted workbook) named .xlsx.
inline QByteArray encryptedWorkbook()
{
    QByteArray bytes("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1", 8);
    bytes += QByteArray(4096 - 8, '\0');
    return bytes;
}

// .xls cells the writer never makes: booleans, errors and formulas with
// their results. Records of a workbook stream's sheet, little-endian.
inline QByteArray biffBytes(quint64 value, int size)
{
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes += char((value >> (8 * i)) & 0xff);
    return bytes;
}

inline QByteArray biffRecord(quint16 type, const QByteArray &body)
{
    return biffBytes(type, 2) + biffBytes(quint64(body.size()), 2) + body;
}

inline QByteArray biffCellHead(int row, int col)
{
    return biffBytes(quint64(row), 2) + biffBytes(quint64(col), 2) + biffBytes(15, 2);
}

// A BOOLERR cell: a boolean, or an error code when error is set.
inline QByteArray biffBoolErr(int row, int col, int value, bool error = false)
{
    return biffRecord(0x0205, biffCellHead(row, col) + char(value) + char(error ? 1 : 0));
}

// A FORMULA cell (of no tokens) whose result is the given 8 bytes.
inline QByteArray biffFormula(int row, int col, const QByteArray &result)
{
    return biffRecord(0x0006, biffCellHead(row, col) + result + biffBytes(0, 2)
                               + biffBytes(0, 4) + biffBytes(0, 2));
}

inline QByteArray biffFormulaNumber(int row, int col, double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return biffFormula(row, col, biffBytes(bits, 8));
}

// kind 1 boolean, 2 error, 3 empty text: the result said in its first byte.
inline QByteArray biffFormulaSpecial(int row, int col, int kind, int value)
{
    return biffFormula(row, col, char(kind) + QByteArray(1, '\0') + char(value)
                                         + QByteArray(3, '\0') + QByteArray(2, '\xff'));
}

// A text result: the formula, then a STRING record of 8-bit characters.
inline QByteArray biffFormulaText(int row, int col, const QByteArray &text)
{
    return biffFormula(row, col, QByteArray(6, '\0') + QByteArray(2, '\xff'))
            + biffRecord(0x0207, biffBytes(quint64(text.size()), 2) + char(0) + text);
}

// A workbook stream of one sheet with the records put before the sheet's
// end (its last record), the sheet's size (DIMENSIONS) made rows x columns
// so that it covers them.
inline QByteArray withSheetRecords(const QByteArray &stream, const QByteArray &records,
                                   int rows, int columns)
{
    QByteArray result = stream.left(stream.size() - 4) + records + stream.right(4);
    for (qsizetype at = 0; at + 4 <= result.size();) {
        const int type = uchar(result.at(at)) | uchar(result.at(at + 1)) << 8;
        const int size = uchar(result.at(at + 2)) | uchar(result.at(at + 3)) << 8;
        if (type == 0x0200 && size >= 12) {
            result.replace(at + 4, 12,
                           biffBytes(0, 4) + biffBytes(quint64(rows), 4) + biffBytes(0, 2)
                                   + biffBytes(quint64(columns), 2));
            break;
        }
        at += 4 + size;
    }
    return result;
}

// Delimited text

inline QByteArray manyQuotes(qint64 bytes)
{
    return "a,\"" + QByteArray(bytes, '"') + "\n";
}

// A header and a quoted field of the given size: the header guess needs
// the first two lines only.
inline QByteArray quotedField(qint64 bytes)
{
    return "First name,Last name\n\"" + QByteArray(bytes, 'x') + "\",Lee\n";
}

inline QByteArray manyRows(int rows)
{
    QByteArray text = "First name,Last name\n";
    text.reserve(rows * 16);
    for (int i = 0; i < rows; ++i)
        text += "Ann" + QByteArray::number(i) + ",Lee\n";
    return text;
}

// One line of separators: columns + 1 empty fields.
inline QByteArray manyColumns(qint64 columns)
{
    return QByteArray(columns, ',') + "\n";
}

// Mapping files

inline QByteArray mappingFile(const QByteArray &mappings)
{
    return "<!DOCTYPE import_map>\n<root>\n <version value=\"2\"/>\n" + mappings + "</root>\n";
}

inline QByteArray mapping(const QByteArray &name, const QByteArray &inside = QByteArray())
{
    return " <mapping name=\"" + name + "\">\n  <field property_name=\"first_name\" "
            "field_index=\"0\"/>\n" + inside + "  <format value=\"excel_csv\"/>\n </mapping>\n";
}

inline QByteArray farColumnMapping(qint64 column)
{
    return mapping("far", "  <field property_name=\"last_name\" field_index=\""
                           + QByteArray::number(column) + "\"/>\n");
}

// A Selection field of count values with one value proximity.
inline QByteArray selectionMapping(int count)
{
    QByteArray values;
    for (int i = 0; i < count; ++i)
        values += (i ? "%2C" : "") + QByteArray("v") + QByteArray::number(i);
    return mapping("values", "  <guest_custom_fields><guest_custom_field type=\"4\" name=\"S\" "
                             "index=\"0\" selections=\""
                             + values
                             + "\"><custom_affinity index1=\"0\" index2=\"1\" value=\"3\"/>"
                               "</guest_custom_field></guest_custom_fields>\n");
}

inline QByteArray manyMappings(int count)
{
    QByteArray all;
    all.reserve(count * 120);
    for (int i = 0; i < count; ++i)
        all += mapping("m" + QByteArray::number(i));
    return mappingFile(all);
}

inline QByteArray deepMapping(int depth)
{
    QByteArray inside;
    inside.reserve(depth * 7);
    for (int i = 0; i < depth; ++i)
        inside += "<a>";
    for (int i = 0; i < depth; ++i)
        inside += "</a>";
    return mappingFile(mapping("deep", inside));
}

// A mapping file at every limit of its reader at once: count mappings of
// fields field elements each, every element with attributes attributes
// whose values fill the file to about bytes.
inline QByteArray mappingFileAtLimits(int count, int fields, int attributes, qint64 bytes)
{
    const qint64 elements = qint64(count) * (fields + 1);
    const qint64 valueBytes =
            std::max<qint64>(1, bytes / (elements * attributes) - 8 - (attributes > 9 ? 2 : 1));
    const auto extra = [&](int from) {
        QByteArray text;
        for (int a = from; a < attributes; ++a)
            text += " x" + QByteArray::number(a) + "=\"" + QByteArray(valueBytes, 'v') + "\"";
        return text;
    };
    const QByteArray fieldExtra = extra(2);
    const QByteArray mappingExtra = extra(1);
    QByteArray all;
    all.reserve(bytes + bytes / 8);
    for (int m = 0; m < count; ++m) {
        all += " <mapping name=\"m" + QByteArray::number(m) + "\"" + mappingExtra + ">\n";
        for (int f = 0; f < fields; ++f)
            all += "  <field property_name=\"first_name\" field_index=\"" + QByteArray::number(f)
                    + "\"" + fieldExtra + "/>\n";
        all += " </mapping>\n";
    }
    return mappingFile(all);
}

// vCards

inline QByteArray card(const QByteArray &body)
{
    return "BEGIN:VCARD\r\nVERSION:2.1\r\n" + body + "END:VCARD\r\n";
}

inline QByteArray utf16Card(bool bigEndian)
{
    const QString text = QString::fromUtf8(card("N:M\xc3\xbcller;Zo\xc3\xab;;;\r\n"));
    QByteArray bytes = bigEndian ? QByteArray("\xfe\xff", 2) : QByteArray("\xff\xfe", 2);
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xff);
        bytes += bigEndian ? QByteArray { &high, 1 } + QByteArray { &low, 1 }
                           : QByteArray { &low, 1 } + QByteArray { &high, 1 };
    }
    return bytes;
}

inline QByteArray windows1252Card()
{
    return card("N;CHARSET=WINDOWS-1252:M\xfcller;Zo\xeb;;;\r\n"
                "NOTE;CHARSET=WINDOWS-1252;ENCODING=QUOTED-PRINTABLE:Caf=E9\r\n");
}

inline QByteArray softBreakBeforeEnd()
{
    return card("N:Lee;Ann;;;\r\nNOTE;ENCODING=QUOTED-PRINTABLE:text=\r\n")
            + card("N:Day;Bob;;;\r\n");
}

inline QByteArray beginWithoutEnd()
{
    return "BEGIN:VCARD\r\nN:Lee;Ann;;;\r\n" + card("N:Day;Bob;;;\r\n")
            + "BEGIN:VCARD\r\nN:Cole;Cy;;;\r\n";
}

inline QByteArray strayEnds(int count)
{
    QByteArray text = card("N:Lee;Ann;;;\r\n");
    for (int i = 0; i < count; ++i)
        text += "END:VCARD\r\n";
    return text;
}

inline QByteArray agentCard()
{
    return "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Boss;Ann;;;\r\nAGENT:\r\n"
           "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Helper;Bob;;;\r\nEND:VCARD\r\n"
           "EMAIL:ann@example.com\r\nEND:VCARD\r\n";
}

// bytes of a card's text with no line break at all.
inline QByteArray noLineBreaks(qint64 bytes)
{
    QByteArray text = "BEGIN:VCARD N:Lee;Ann;;; ";
    text += QByteArray(bytes - text.size(), 'x');
    return text;
}

} // namespace mnhostileimports
