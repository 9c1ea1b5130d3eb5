// .xls written by hand: no library on this platform writes the format. The
// workbook stream holds the globals (code page, fonts, cell formats, the one
// sheet and its shared strings) and then the sheet with a string cell for
// every text; the stream goes into a compound document of 512-byte sectors.

#include "mnspreadsheetreader.h"

#include <QHash>
#include <QtEndian>

#include <vector>

namespace {

// Record types.
constexpr quint16 RecBof = 0x0809;
constexpr quint16 RecEof = 0x000A;
constexpr quint16 RecCodePage = 0x0042;
constexpr quint16 RecWindow1 = 0x003D;
constexpr quint16 RecDateMode = 0x0022;
constexpr quint16 RecFont = 0x0031;
constexpr quint16 RecXf = 0x00E0;
constexpr quint16 RecStyle = 0x0293;
constexpr quint16 RecBoundSheet = 0x0085;
constexpr quint16 RecSst = 0x00FC;
constexpr quint16 RecContinue = 0x003C;
constexpr quint16 RecExtSst = 0x00FF;
constexpr quint16 RecDimensions = 0x0200;
constexpr quint16 RecWindow2 = 0x023E;
constexpr quint16 RecLabelSst = 0x00FD;

// The most a record's body may hold; longer data goes on in CONTINUE records.
constexpr int MaxRecordBody = 8224;
// Characters of a string that fit in a CONTINUE record after its flags.
constexpr int MaxContinuedChars = (MaxRecordBody - 1) / 2;
// The built-in number format that makes a cell text.
constexpr quint16 BiffTextNumberFormat = 49;
// Cell formats after the 16 style formats and the default cell format.
constexpr quint16 PlainXf = 16;
constexpr quint16 HeadingXf = 17;
// Font index 4 does not exist in the format: the fifth font is index 5.
constexpr quint16 BoldFont = 5;

class Bytes
{
public:
    QByteArray data;

    void u8(quint8 v) { data.append(char(v)); }
    void u16(quint16 v)
    {
        char b[2];
        qToLittleEndian(v, b);
        data.append(b, 2);
    }
    void u32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        data.append(b, 4);
    }
    void utf16(QStringView text, qsizetype from, qsizetype count)
    {
        for (qsizetype i = from; i < from + count; ++i)
            u16(text.at(i).unicode());
    }
    void record(quint16 type, const QByteArray &body)
    {
        u16(type);
        u16(quint16(body.size()));
        data.append(body);
    }
    int size() const { return int(data.size()); }
};

QByteArray bof(quint16 kind)
{
    Bytes b;
    b.u16(0x0600); // BIFF8
    b.u16(kind);
    b.u16(0x0DBB); // build
    b.u16(0x07CC); // year
    b.u32(0); // file history
    b.u32(0x06); // lowest version that can read the file
    return b.data;
}

QByteArray font(bool bold)
{
    Bytes b;
    b.u16(200); // 10 pt in twips
    b.u16(0);
    b.u16(0x7FFF); // automatic colour
    b.u16(bold ? 700 : 400);
    b.u16(0); // no super- or subscript
    b.u8(0); // no underline
    b.u8(2); // swiss family
    b.u8(0); // ANSI character set
    b.u8(0);
    const QString name = QStringLiteral("Arial");
    b.u8(quint8(name.size()));
    b.u8(0x01); // UTF-16
    b.utf16(name, 0, name.size());
    return b.data;
}

// A style format (parent none) or a cell format whose parent is style 0.
QByteArray xf(quint16 fontIndex, quint16 format, bool style, quint8 usedAttributes)
{
    Bytes b;
    b.u16(fontIndex);
    b.u16(format);
    b.u16(style ? 0xFFF5 : 0x0001); // locked; a style has parent 0xFFF
    b.u8(0x20); // general alignment, bottom
    b.u8(0);
    b.u8(0);
    b.u8(usedAttributes);
    b.u32(0); // no borders
    b.u32(0);
    b.u16(0x20C0); // default pattern colours
    return b.data;
}

QByteArray globalsHead()
{
    Bytes g;
    g.record(RecBof, bof(0x0005));
    Bytes cp;
    cp.u16(1200); // UTF-16
    g.record(RecCodePage, cp.data);
    Bytes w1;
    for (quint16 v : { 0x0000, 0x0000, 0x3000, 0x1E00, 0x0038, 0x0000, 0x0000, 0x0001, 0x0258 })
        w1.u16(v);
    g.record(RecWindow1, w1.data);
    g.record(RecDateMode, QByteArray(2, '\0'));
    for (int i = 0; i < 4; ++i)
        g.record(RecFont, font(false));
    g.record(RecFont, font(true));
    g.record(RecXf, xf(0, 0, true, 0));
    for (int i = 1; i < 15; ++i)
        g.record(RecXf, xf(i < 3 ? i : i < 5 ? 2 : 0, 0, true, 0xF4));
    g.record(RecXf, xf(0, 0, false, 0)); // the default cell format
    g.record(RecXf, xf(0, BiffTextNumberFormat, false, 0x04));
    g.record(RecXf, xf(BoldFont, BiffTextNumberFormat, false, 0x0C));
    Bytes style;
    style.u16(0x8000); // built-in style on format 0
    style.u8(0); // "Normal"
    style.u8(0xFF);
    g.record(RecStyle, style.data);
    return g.data;
}

// Writes the shared strings as an SST record and CONTINUE records, and the
// EXTSST record that indexes them.
void writeSharedStrings(Bytes &out, const std::vector<QString> &strings, quint32 total)
{
    // Strings per index bucket: at least 8, and few enough buckets for one
    // EXTSST record.
    const quint16 perBucket =
            quint16(qMax<size_t>(8, (strings.size() + 1023) / 1024));
    Bytes ext;
    ext.u16(perBucket);

    Bytes body;
    body.u32(total);
    body.u32(quint32(strings.size()));
    int recordStart = out.size();
    quint16 type = RecSst;
    const auto flush = [&](quint16 next) {
        out.record(type, body.data);
        body.data.clear();
        type = next;
        recordStart = out.size();
    };

    for (size_t i = 0; i < strings.size(); ++i) {
        const QString &text = strings[i];
        // A string's length and flags stay in one record with its first
        // character (both halves of it when it is a pair). A string goes on
        // in one CONTINUE record at most: readers of the format are known
        // to lose strings that run through more.
        const qsizetype room = (MaxRecordBody - body.size() - 3) / 2;
        if (room < qMin<qsizetype>(text.size(), 2) || text.size() > room - 1 + MaxContinuedChars)
            flush(RecContinue);
        if (i % perBucket == 0) {
            ext.u32(quint32(recordStart + 4 + body.size()));
            ext.u16(quint16(4 + body.size()));
            ext.u16(0);
        }
        body.u16(quint16(text.size()));
        body.u8(0x01); // UTF-16, no rich text, no phonetics
        qsizetype done = 0;
        while (done < text.size()) {
            qsizetype take = qMin<qsizetype>((MaxRecordBody - body.size()) / 2, text.size() - done);
            // Never part the two halves of a character outside the basic plane.
            if (take > 1 && done + take < text.size() && text.at(done + take - 1).isHighSurrogate())
                --take;
            body.utf16(text, done, take);
            done += take;
            if (done < text.size()) {
                flush(RecContinue);
                body.u8(0x01); // the rest goes on as UTF-16
            }
        }
    }
    flush(RecContinue);
    out.record(RecExtSst, ext.data);
}

constexpr quint32 FreeSector = 0xFFFFFFFF;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FatSector = 0xFFFFFFFD;
constexpr quint32 DifatSector = 0xFFFFFFFC;
constexpr quint32 NoStream = 0xFFFFFFFF;
constexpr int SectorSize = 512;
// Streams shorter than this would belong in the mini stream.
constexpr int MiniStreamCutoff = 4096;

QByteArray directoryEntry(const QString &name, quint8 type, quint32 child, quint32 start,
                          quint32 size)
{
    Bytes e;
    if (type != 0) {
        e.utf16(name, 0, name.size());
        e.data.append(QByteArray(64 - e.size(), '\0'));
        e.u16(quint16((name.size() + 1) * 2));
        e.u8(type);
        e.u8(1); // black
    } else {
        e.data.append(QByteArray(68, '\0'));
    }
    e.u32(NoStream); // left sibling
    e.u32(NoStream); // right sibling
    e.u32(child);
    e.data.append(QByteArray(16 + 4 + 8 + 8, '\0')); // class, state, times
    e.u32(start);
    e.u32(size);
    e.u32(0);
    return e.data;
}

QByteArray compoundDocument(const QString &streamName, QByteArray stream)
{
    if (stream.size() < MiniStreamCutoff)
        stream.append(QByteArray(MiniStreamCutoff - stream.size(), '\0'));
    const quint32 streamSize = quint32(stream.size());
    const quint32 streamSectors = quint32((stream.size() + SectorSize - 1) / SectorSize);
    stream.append(QByteArray(int(streamSectors) * SectorSize - stream.size(), '\0'));

    // Sectors: the stream, one directory sector, the FAT, then the DIFAT
    // sectors that list the FAT sectors the header has no room for.
    quint32 fatSectors = 1;
    quint32 difatSectors = 0;
    for (;;) {
        const quint32 total = streamSectors + 1 + fatSectors + difatSectors;
        const quint32 fat = (total + 127) / 128;
        const quint32 difat = fat > 109 ? (fat - 109 + 126) / 127 : 0;
        if (fat == fatSectors && difat == difatSectors)
            break;
        fatSectors = fat;
        difatSectors = difat;
    }
    const quint32 directorySector = streamSectors;
    const quint32 firstFat = directorySector + 1;
    const quint32 firstDifat = firstFat + fatSectors;

    Bytes out;
    out.data.reserve(qsizetype(firstDifat + difatSectors + 1) * SectorSize);
    // Header.
    out.data.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    out.data.append(QByteArray(16, '\0'));
    out.u16(0x003E);
    out.u16(0x0003);
    out.u16(0xFFFE);
    out.u16(9); // 512-byte sectors
    out.u16(6); // 64-byte mini sectors
    out.data.append(QByteArray(6, '\0'));
    out.u32(0); // directory sectors (always 0 in version 3)
    out.u32(fatSectors);
    out.u32(directorySector);
    out.u32(0);
    out.u32(MiniStreamCutoff);
    out.u32(EndOfChain); // no mini FAT
    out.u32(0);
    out.u32(difatSectors ? firstDifat : EndOfChain);
    out.u32(difatSectors);
    for (quint32 i = 0; i < 109; ++i)
        out.u32(i < fatSectors ? firstFat + i : FreeSector);

    out.data.append(stream);

    out.data.append(directoryEntry(QStringLiteral("Root Entry"), 5, 1, EndOfChain, 0));
    out.data.append(directoryEntry(streamName, 2, NoStream, 0, streamSize));
    out.data.append(directoryEntry(QString(), 0, NoStream, 0, 0));
    out.data.append(directoryEntry(QString(), 0, NoStream, 0, 0));

    const quint32 usedSectors = firstDifat + difatSectors;
    for (quint32 s = 0; s < fatSectors * 128; ++s) {
        if (s < streamSectors)
            out.u32(s + 1 < streamSectors ? s + 1 : EndOfChain);
        else if (s == directorySector)
            out.u32(EndOfChain);
        else if (s < firstDifat)
            out.u32(FatSector);
        else if (s < usedSectors)
            out.u32(DifatSector);
        else
            out.u32(FreeSector);
    }
    for (quint32 d = 0; d < difatSectors; ++d) {
        for (quint32 i = 0; i < 127; ++i) {
            const quint32 fat = 109 + d * 127 + i;
            out.u32(fat < fatSectors ? firstFat + fat : FreeSector);
        }
        out.u32(d + 1 < difatSectors ? firstDifat + d + 1 : EndOfChain);
    }
    return out.data;
}

// The text with every half of a pair that lacks its other half replaced:
// readers refuse the whole file over one such string.
QString wholeCharacters(const QString &text)
{
    QString result = text;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar c = result.at(i);
        if (c.isHighSurrogate() && i + 1 < result.size() && result.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            result[i] = QChar::ReplacementCharacter;
    }
    return result;
}

} // namespace

QByteArray xlsWorkbook(const QString &sheetName, const QList<QStringList> &rows, bool heading)
{
    return compoundDocument(QStringLiteral("Workbook"), xlsWorkbookStream(sheetName, rows, heading));
}

QByteArray xlsCompoundDocument(const QString &streamName, const QByteArray &stream)
{
    return compoundDocument(streamName, stream);
}

QByteArray xlsWorkbookStream(const QString &sheetName, const QList<QStringList> &rows,
                             bool heading)
{
    // Shared strings in order of first use.
    std::vector<QString> strings;
    QHash<QString, quint32> index;
    quint32 total = 0;
    int usedRows = 0;
    int usedCols = 0;
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c) {
            if (rows.at(r).at(c).isEmpty())
                continue;
            const QString text = wholeCharacters(rows.at(r).at(c));
            if (!index.contains(text)) {
                index.insert(text, quint32(strings.size()));
                strings.push_back(text);
            }
            ++total;
            usedRows = r + 1;
            usedCols = qMax(usedCols, c + 1);
        }
    }

    Bytes book;
    book.data = globalsHead();
    Bytes sheet;
    sheet.u32(0); // where the sheet starts, set below
    sheet.u8(0); // visible
    sheet.u8(0); // worksheet
    sheet.u8(quint8(sheetName.size()));
    sheet.u8(0x01);
    sheet.utf16(sheetName, 0, sheetName.size());
    const int sheetOffsetAt = book.size() + 4;
    book.record(RecBoundSheet, sheet.data);
    writeSharedStrings(book, strings, total);
    book.record(RecEof, QByteArray());

    qToLittleEndian(quint32(book.size()), book.data.data() + sheetOffsetAt);
    book.record(RecBof, bof(0x0010));
    Bytes dim;
    dim.u32(0);
    dim.u32(quint32(usedRows));
    dim.u16(0);
    dim.u16(quint16(usedCols));
    dim.u16(0);
    book.record(RecDimensions, dim.data);
    Bytes w2;
    for (quint16 v : { 0x06B6, 0, 0, 64, 0, 0, 0, 0, 0 })
        w2.u16(v);
    book.record(RecWindow2, w2.data);
    book.data.reserve(book.size() + qsizetype(total) * 14 + 64);
    for (int r = 0; r < usedRows; ++r) {
        const quint16 format = r == 0 && heading ? HeadingXf : PlainXf;
        for (int c = 0; c < rows.at(r).size(); ++c) {
            if (rows.at(r).at(c).isEmpty())
                continue;
            Bytes cell;
            cell.u16(quint16(r));
            cell.u16(quint16(c));
            cell.u16(format);
            cell.u32(index.value(wholeCharacters(rows.at(r).at(c))));
            book.record(RecLabelSst, cell.data);
        }
    }
    book.record(RecEof, QByteArray());
    return book.data;
}
