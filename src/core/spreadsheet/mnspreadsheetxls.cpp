// .xls through FreeXL. FreeXL keeps a grid of every sheet's declared size
// in memory, so the sizes are checked on a first pass that reads no cells.

#include "mnspreadsheetreader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QtEndian>

#include <freexl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Closes a FreeXL handle, which FreeXL also wants after a failed open.
struct MNFreeXLHandle
{
    // Stays null until an open call stores a handle here. The struct must not be copied, since
    // both copies would close the same handle.
    const void *handle = nullptr;
    ~MNFreeXLHandle()
    {
        if (handle)
            freexl_close(handle);
    }
};

// The cells FreeXL gives wrong or not at all: booleans (as the numbers 1
// and 0), error values and the results of formulas (not at all), read from
// the workbook stream's records.
struct MNXlsCell
{
    // Row and column count from 0, as the records store them, and are 16 bits wide, so both fit
    // into one 32-bit key when readXls notes which places are taken.
    quint16 row;
    quint16 col;
    MNCellType type;
    // Set only for numeric formula results whose cell format shows a date.
    bool date;
    // The value of a Number, 1 or 0 for a Boolean, and 0 for an Error or a String, whose content
    // is in text instead.
    double number;
    QString text;
};

quint16 xlsRecordU16(const uchar *p)
{
    // Record bodies start at any byte offset, so the value is read through Qt's unaligned
    // little-endian load and not through a cast pointer. The caller makes sure that two bytes are
    // there.
    return qFromLittleEndian<quint16>(p);
}

// An 8- or 16-bit character run of count characters at p, at most end.
QString xlsCharacters(const uchar *p, const uchar *end, int count, bool wide)
{
    QString text;
    // Whole characters only: 5 bytes of a wide run give 2 characters and the odd byte is left. The
    // count comes from the file, so the smaller of the two bounds the loop.
    const qsizetype available = (end - p) / (wide ? 2 : 1);
    const qsizetype n = std::min<qsizetype>(count, available);
    text.reserve(n);
    // A narrow byte becomes the code unit of the same value, 0 to 255, so no text codec is
    // involved.
    for (qsizetype i = 0; i < n; ++i)
        text += wide ? QChar(xlsRecordU16(p + 2 * i)) : QChar(char16_t(p[i]));
    return text;
}

// By sheet name; every sheet's cells in stream order.
QHash<QString, QList<MNXlsCell>> xlsCellsFreeXLMisses(const QByteArray &stream)
{
    const uchar *data = reinterpret_cast<const uchar *>(stream.constData());
    const qsizetype size = stream.size();
    struct Record
    {
        quint16 type;
        const uchar *body;
        int length;
    };
    // Reads the 4-byte head (type, then body length) and gives the body in place, without copying.
    // It returns false at the end of the stream and for a record that would run past it, which is
    // what ends the loops below. With a size of 20, a record at 10 may have a body of 6 bytes but
    // not of 7.
    const auto recordAt = [&](qsizetype at, Record *record) {
        if (at < 0 || at + 4 > size)
            return false;
        const int length = xlsRecordU16(data + at + 2);
        if (at + 4 + length > size)
            return false;
        *record = { xlsRecordU16(data + at), data + at + 4, length };
        return true;
    };

    // The globals: the sheets, and which cell formats show dates.
    QList<QPair<quint32, QString>> sheets;
    // Keyed by format number. A format that is no date is kept too, as false, because an entry
    // here overrides the built-in meaning of its number.
    QHash<int, bool> customFormats;
    // The position in this list is the number by which cells refer to their format, so the stream
    // order must be kept.
    QList<int> xfFormats;
    Record record;
    for (qsizetype at = 0; recordAt(at, &record); at += 4 + record.length) {
        // A sheet's entry: the stream offset of its records in the first four bytes, its kind in
        // byte 5 (0 is a worksheet), then the name's length, width flag and characters. Other
        // kinds of sheet are left out.
        if (record.type == 0x0085 && record.length >= 8 && record.body[5] == 0) {
            const int count = record.body[6];
            const bool wide = record.body[7] & 0x01;
            sheets.append({ qFromLittleEndian<quint32>(record.body),
                            xlsCharacters(record.body + 8, record.body + record.length, count,
                                          wide) });
        } else if (record.type == 0x041E && record.length >= 5) {
            const int count = xlsRecordU16(record.body + 2);
            const bool wide = record.body[4] & 0x01;
            customFormats.insert(xlsRecordU16(record.body),
                                 MNSpreadsheetReader::isDateFormatCode(xlsCharacters(record.body + 5,
                                                                record.body + record.length,
                                                                count, wide)));
        } else if (record.type == 0x00E0 && record.length >= 4) {
            xfFormats.append(xlsRecordU16(record.body + 2));
        } else if (record.type == 0x000A) {
            // The end of the globals. The sheets' own records are reached through the offsets
            // collected above, not by walking on.
            break;
        }
    }
    const auto isDateXf = [&](int xf) {
        // A cell may name a format the workbook does not have; its number is then a plain number.
        if (xf < 0 || xf >= xfFormats.size())
            return false;
        const int format = xfFormats.at(xf);
        return customFormats.contains(format) ? customFormats.value(format)
                                              : MNSpreadsheetReader::isBuiltInDateFormat(format);
    };

    QHash<QString, QList<MNXlsCell>> cells;
    for (const auto &[offset, name] : std::as_const(sheets)) {
        QList<MNXlsCell> &list = cells[name];
        // Counts nested substreams: a begin record adds one and an end record takes one away. An
        // embedded chart has its own pair, so a sheet runs 1, 2 inside the chart, 1 again, and 0
        // at its end.
        int depth = 0;
        // A formula whose text result the next STRING record gives.
        qsizetype pendingText = -1;
        for (qsizetype at = offset; recordAt(at, &record); at += 4 + record.length) {
            if (record.type == 0x0809) {
                ++depth;
                continue;
            }
            if (record.type == 0x000A) {
                // Zero is the end of this sheet. A negative depth means an end record came before
                // any begin, and the walk stops there as well.
                if (--depth <= 0)
                    break;
                continue;
            }
            // Passes over what belongs to an embedded substream, whose records are not cells of
            // this sheet.
            if (depth != 1)
                continue;
            // The zeros for short records never reach a cell, since the branches that use the
            // place ask for at least 8 bytes.
            const quint16 row = record.length >= 6 ? xlsRecordU16(record.body) : 0;
            const quint16 col = record.length >= 6 ? xlsRecordU16(record.body + 2) : 0;
            if (record.type == 0x0205 && record.length >= 8) {
                pendingText = -1;
                // Byte 7 tells an error code from a boolean, and byte 6 holds the value. The code
                // itself is not kept, only that the cell is an error.
                const bool error = record.body[7] != 0;
                list.append({ row, col, error ? MNCellType::Error : MNCellType::Boolean, false,
                              error ? 0.0 : (record.body[6] ? 1.0 : 0.0), QString() });
            } else if (record.type == 0x0006 && record.length >= 14) {
                pendingText = -1;
                const uchar *result = record.body + 6;
                // The eight result bytes are a double unless the last two are 0xFFFF. Read as a
                // double, that pattern would be a NaN, so no finite number is mistaken for a
                // marker.
                if (xlsRecordU16(result + 6) != 0xFFFF) {
                    const quint64 bits = qFromLittleEndian<quint64>(result);
                    double number = 0.0;
                    std::memcpy(&number, &bits, sizeof number);
                    // A result that is not finite adds nothing, so its place stays open to
                    // whatever FreeXL gives for it.
                    if (std::isfinite(number))
                        list.append({ row, col, MNCellType::Number,
                                      isDateXf(xlsRecordU16(record.body + 4)), number,
                                      QString() });
                } else if (result[0] == 0) {
                    // The index the next append will use: with 4 cells in the list it is 4. An
                    // index stays valid when the list grows, where a pointer might not.
                    pendingText = list.size();
                    list.append({ row, col, MNCellType::String, false, 0.0, QString() });
                } else if (result[0] == 1) {
                    list.append({ row, col, MNCellType::Boolean, false, result[2] ? 1.0 : 0.0,
                                  QString() });
                } else if (result[0] == 2) {
                    list.append({ row, col, MNCellType::Error, false, 0.0, QString() });
                }
                // 3: an empty text, no value.
            } else if (record.type == 0x0207 && pendingText >= 0 && record.length >= 3) {
                // The text may go on in CONTINUE records, each with its own
                // width flag.
                int count = xlsRecordU16(record.body);
                bool wide = record.body[2] & 0x01;
                const uchar *p = record.body + 3;
                const uchar *end = record.body + record.length;
                QString text;
                qsizetype next = at + 4 + record.length;
                // Each round asks only for the characters still missing. With a count of 10 and 6
                // narrow characters in the first record, a CONTINUE record of one flag byte and 8
                // wide bytes brings the other 4. The loop ends early when bytes remain that make
                // no whole character, or when no CONTINUE record follows.
                while (true) {
                    const QString part = xlsCharacters(p, end, count - int(text.size()), wide);
                    text += part;
                    Record more;
                    if (text.size() >= count || (part.isEmpty() && p < end)
                        || !recordAt(next, &more) || more.type != 0x003C || more.length < 1)
                        break;
                    // The first byte of each CONTINUE record is the width flag, so the characters
                    // start one byte later.
                    wide = more.body[0] & 0x01;
                    p = more.body + 1;
                    end = more.body + more.length;
                    next += 4 + more.length;
                }
                // If the records ran out early, this is the part that could be read. The outer
                // loop then meets the same CONTINUE records again and passes over them without
                // effect.
                list[pendingText].text = text;
                pendingText = -1;
            } else if (record.type != 0x003C) {
                pendingText = -1;
            }
        }
    }
    return cells;
}

} // namespace

bool MNSpreadsheetReader::readXls(const QString &path)
{
    const MNSpreadsheetLimits limits = m_book->m_limits;
    const QFileInfo info(path);
    if (!info.isFile())
        return fail(spreadsheetTr("Unable to open '%1'.").arg(path));
    if (info.size() > limits.maxXlsBytes)
        return fail(spreadsheetTr("'%1' is too large to read: it is larger than %2 MB.")
                            .arg(path)
                            .arg(limits.maxXlsBytes / (1024 * 1024)));
    // FreeXL takes the path as bytes in the file system's encoding. Both opens below use this one.
    const QByteArray localPath = QFile::encodeName(path);
    const QString notWorkbook = spreadsheetTr("'%1' is not a workbook that can be read.").arg(path);

    // The table of texts is checked before FreeXL reads it (see
    // xlsStringTableProblem).
    QHash<QString, QList<MNXlsCell>> ownCells;
    {
        // The block closes the file before FreeXL opens it by path.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return fail(spreadsheetTr("Unable to open '%1'.").arg(path));
        // An empty file cannot be mapped; it ends up as null and is refused below as no workbook.
        const uchar *mapped = file.size() > 0 ? file.map(0, file.size()) : nullptr;
        QByteArray stream;
        if (!mapped || !xlsStreamOfFile(mapped, file.size(), &stream, nullptr))
            return fail(notWorkbook);
        // The stream is a copy of the bytes, so the mapping is no longer needed.
        file.unmap(const_cast<uchar *>(mapped));
        const QString problem = xlsStringTableProblem(stream);
        if (!problem.isEmpty())
            return fail(spreadsheetTr("'%1' is not a workbook that can be read: %2.")
                                .arg(path, problem));
        ownCells = xlsCellsFreeXLMisses(stream);
    }

    // Sizes first.
    {
        MNFreeXLHandle probe;
        if (freexl_open_info(localPath.constData(), &probe.handle) != FREEXL_OK)
            return fail(notWorkbook);
        unsigned int count = 0;
        if (freexl_get_info(probe.handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
            return fail(notWorkbook);
        if (count > unsigned(limits.maxSheets))
            return fail(spreadsheetTr("'%1' has more than %2 sheets.").arg(path).arg(limits.maxSheets));
        qint64 grid = 0;
        for (unsigned int i = 0; i < count; ++i) {
            unsigned int rows = 0;
            unsigned short columns = 0;
            if (freexl_select_active_worksheet(probe.handle, (unsigned short)i) != FREEXL_OK
                || freexl_worksheet_dimensions(probe.handle, &rows, &columns) != FREEXL_OK)
                return fail(notWorkbook);
            // Widened before multiplying, so the sum over all sheets does not overflow. It counts
            // declared places, not filled ones: 1000 rows by 20 columns add 20000 even if a single
            // cell is in use.
            grid += qint64(rows) * columns;
        }
        if (grid > limits.maxCells)
            return fail(spreadsheetTr("The workbook holds more than %1 cells.").arg(limits.maxCells));
    }

    // The probe's handle is closed by now, so the two are never open together.
    MNFreeXLHandle xls;
    if (freexl_open(localPath.constData(), &xls.handle) != FREEXL_OK)
        return fail(notWorkbook);
    unsigned int count = 0;
    unsigned int dateMode = FREEXL_BIFF_DATEMODE_1900;
    if (freexl_get_info(xls.handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        return fail(notWorkbook);
    freexl_get_info(xls.handle, FREEXL_BIFF_DATEMODE, &dateMode);
    // Must be set before the cells are read, because dateSerial counts days from the epoch chosen
    // here.
    m_book->m_date1904 = dateMode == FREEXL_BIFF_DATEMODE_1904;

    // FreeXL takes a 16-bit sheet index; the second condition keeps 65536 from wrapping round to
    // sheet 0.
    for (unsigned int i = 0; i < count && i <= 0xffff; ++i) {
        const unsigned short index = (unsigned short)i;
        const char *name = nullptr;
        unsigned int rows = 0;
        unsigned short columns = 0;
        // The sheet must be made active first, since the dimensions and the cell values are those
        // of the active sheet.
        if (freexl_get_worksheet_name(xls.handle, index, &name) != FREEXL_OK
            || freexl_select_active_worksheet(xls.handle, index) != FREEXL_OK
            || freexl_worksheet_dimensions(xls.handle, &rows, &columns) != FREEXL_OK)
            return fail(notWorkbook);
        MNSpreadsheetBook::SheetEntry entry;
        entry.name = QString::fromUtf8(name);
        entry.type = MNSheetType::Worksheet;
        auto sheet = std::make_unique<MNSpreadsheetSheet>();
        sheet->m_name = entry.name;
        // Text cells hold indexes into the book's list, so the sheet needs the book to stay alive.
        sheet->m_strings = &m_book->m_strings;
        // Matched by name, and empty when the records held nothing to add for this sheet.
        const QList<MNXlsCell> own = ownCells.value(entry.name);
        QSet<quint32> ownPlaces;
        // Row 2, column 3 gives 2 * 65536 + 3 = 131075. The row is widened before the shift, which
        // would otherwise reach the sign bit of an int.
        for (const MNXlsCell &cell : own)
            ownPlaces.insert(quint32(cell.row) << 16 | cell.col);
        for (unsigned int row = 0; row < rows; ++row) {
            for (unsigned short col = 0; col < columns; ++col) {
                // The records' own cell takes precedence and is added after this loop, so the
                // place is not filled twice. Without the row check a row above 65535 would lose
                // its high bits and could match another row's key.
                if (row <= 0xffff && ownPlaces.contains(quint32(row) << 16 | col))
                    continue;
                FreeXL_CellValue value;
                // A cell that cannot be read is left out; it does not fail the workbook.
                if (freexl_get_cell_value(xls.handle, row, col, &value) != FREEXL_OK)
                    continue;
                // Stays true for cells that are skipped, so that only a failed addCell or
                // addString ends the reading.
                bool added = true;
                switch (value.type) {
                case FREEXL_CELL_INT:
                    added = addCell(sheet.get(), row, col, MNCellType::Number, false,
                                    double(value.value.int_value));
                    break;
                case FREEXL_CELL_DOUBLE:
                    if (std::isfinite(value.value.double_value))
                        added = addCell(sheet.get(), row, col, MNCellType::Number, false,
                                        value.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT: {
                    // A negative index means the text was not taken. Otherwise the cell stores the
                    // index as its number.
                    const qsizetype string = addString(QString::fromUtf8(value.value.text_value));
                    added = string >= 0
                            && addCell(sheet.get(), row, col, MNCellType::String, false,
                                       double(string));
                    break;
                }
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME: {
                    // FreeXL gives dates as text; they become serial numbers
                    // again so that both kinds of book read dates alike.
                    // FreeXL's texts for dates from 2100 on are wrong: they
                    // are said to be unreadable rather than read wrong.
                    double serial = 0.0;
                    // A date such as "2099-12-31" has a "-" at position 4 and its year is tested;
                    // a time such as "12:30:00" does not and goes by without a year test.
                    const QString text = QString::fromLatin1(value.value.text_value);
                    if (!dateSerial(text, m_book->m_date1904, &serial))
                        added = addCell(sheet.get(), row, col, MNCellType::Unreadable, false,
                                        MNSpreadsheetSheet::DateNotReadable);
                    else if (text.size() > 4 && text.at(4) == QLatin1Char('-')
                             && QStringView(text).left(4).toInt() >= 2100)
                        added = addCell(sheet.get(), row, col, MNCellType::Unreadable, false,
                                        MNSpreadsheetSheet::LateXlsDate);
                    else
                        added = addCell(sheet.get(), row, col, MNCellType::Number, true, serial);
                    break;
                }
                // Empty cells come here and are not stored.
                default:
                    break;
                }
                if (!added)
                    return false;
            }
        }
        // These cells come after the whole grid, not in its row order, and their places are not
        // compared with the dimensions FreeXL gave.
        for (const MNXlsCell &cell : own) {
            double value = cell.number;
            if (cell.type == MNCellType::String) {
                const qsizetype string = addString(cell.text);
                if (string < 0)
                    return false;
                value = double(string);
            }
            if (!addCell(sheet.get(), cell.row, cell.col, cell.type, cell.date, value))
                return false;
        }
        // Called only when the cells of both sources are in.
        finishSheet(sheet.get());
        // The entry joins the book only once its sheet is complete; after a failure the book holds
        // the earlier sheets but not this one.
        entry.sheet = std::move(sheet);
        m_book->m_sheets.push_back(std::move(entry));
    }
    return true;
}
