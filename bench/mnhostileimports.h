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

// A compound document (the start of an encrypted workbook) named .xlsx.
inline QByteArray encryptedWorkbook()
{
    QByteArray bytes("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1", 8);
    bytes += QByteArray(4096 - 8, '\0');
    return bytes;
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
