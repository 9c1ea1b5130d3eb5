/*
 * Supplies the steps that turn stored spreadsheet data into a book: storing texts and cells under
 * limits, ordering a sheet, and decoding cell references, date formats, escaped texts and ISO
 * dates. The text and cell counters belong to the reader, so the limits apply to the whole book
 * rather than to one sheet. Cells may be added in any order, but a sheet's order, uniqueness and
 * range hold only once finishSheet has run on it. The parsing helpers keep no reader state and
 * report bad input through their return value alone.
 */
#include "mnspreadsheetreader.h"

#include <QCoreApplication>
#include <QDate>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>

// Only the first reason is kept, so a later failure that follows from it cannot hide the cause.
// The constant false lets a caller write "return fail(...)".
bool MNSpreadsheetReader::fail(const QString &reason)
{
    if (m_book->m_error.isEmpty())
        m_book->m_error = reason;
    return false;
}

// The length is counted before the limit check and not taken back on failure, so once the limit is
// passed every later call fails too. Lengths are in UTF-16 units.
qsizetype MNSpreadsheetReader::addString(const QString &text)
{
    m_textChars += text.size();
    if (m_textChars > m_book->m_limits.maxTextChars) {
        fail(QCoreApplication::translate("MNSpreadsheet",
                                         "The workbook holds more than %1 characters of text.")
                     .arg(m_book->m_limits.maxTextChars));
        return -1;
    }
    m_book->m_strings.append(text);
    return m_book->m_strings.size() - 1;
}

bool MNSpreadsheetReader::addCell(MNSpreadsheetSheet *sheet, quint32 row, quint32 col,
                                  MNCellType type, bool date, double value)
{
    // The limit itself is allowed: with maxCells at 10, the tenth cell is stored and the eleventh
    // fails.
    if (++m_cells > m_book->m_limits.maxCells)
        return fail(QCoreApplication::translate("MNSpreadsheet",
                                                "The workbook holds more than %1 cells.")
                            .arg(m_book->m_limits.maxCells));
    sheet->m_cells.push_back({ row, col, type, date, value });
    return true;
}

void MNSpreadsheetReader::finishSheet(MNSpreadsheetSheet *sheet)
{
    using Cell = MNSpreadsheetSheet::Cell;
    auto &cells = sheet->m_cells;
    const auto before = [](const Cell &a, const Cell &b) {
        return a.row != b.row ? a.row < b.row : a.col < b.col;
    };
    // The sort must be stable: duplicates have to keep their order of arrival, because the loop
    // below takes the last of each run.
    if (!std::is_sorted(cells.begin(), cells.end(), before))
        std::stable_sort(cells.begin(), cells.end(), before);
    // A cell given twice: the later one wins, as it would overwrite.
    const auto same = [](const Cell &a, const Cell &b) { return a.row == b.row && a.col == b.col; };
    auto out = cells.begin();
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        auto next = it + 1;
        if (next != cells.end() && same(*it, *next))
            continue;
        *out++ = *it;
    }
    cells.erase(out, cells.end());
    // Only much room to spare is worth a copy.
    if (cells.capacity() > cells.size() + cells.size() / 4 + 64)
        cells.shrink_to_fit();
    // With no cells, front() and back() must not be called; equal first and last values describe
    // an empty range.
    if (cells.empty()) {
        sheet->m_firstRow = sheet->m_lastRow = sheet->m_firstCol = sheet->m_lastCol = 0;
        return;
    }
    // Cells are sorted by row first, so the first and last cells give the row range, but the
    // columns need a full scan.
    quint32 firstCol = cells.front().col, lastCol = cells.front().col;
    for (const Cell &cell : cells) {
        firstCol = std::min(firstCol, cell.col);
        lastCol = std::max(lastCol, cell.col);
    }
    sheet->m_firstRow = int(cells.front().row);
    // The last row and column are exclusive: a last cell in row 9 gives 10.
    sheet->m_lastRow = int(cells.back().row) + 1;
    sheet->m_firstCol = int(firstCol);
    sheet->m_lastCol = int(lastCol) + 1;
}

// For "AB12" the letters give 1 * 26 + 2 = 28 and the digits 12, so the result is row 11, column
// 27. The outputs are left untouched on failure.
bool MNSpreadsheetReader::parseCellReference(QStringView ref, int *row, int *col)
{
    qsizetype i = 0;
    qint64 column = 0;
    // "$" marks an absolute reference in formulas; tolerated here too.
    if (i < ref.size() && ref[i] == QLatin1Char('$'))
        ++i;
    const qsizetype lettersStart = i;
    // Columns end at XFD, which is 16384. A fourth letter is read only so that the range check
    // rejects it: even "AAAA" is 18279.
    while (i < ref.size() && i - lettersStart < 4) {
        const char16_t c = ref[i].unicode();
        if (c >= 'A' && c <= 'Z')
            column = column * 26 + (c - 'A' + 1);
        else if (c >= 'a' && c <= 'z')
            column = column * 26 + (c - 'a' + 1);
        else
            break;
        ++i;
    }
    if (i == lettersStart || column > 16384)
        return false;
    if (i < ref.size() && ref[i] == QLatin1Char('$'))
        ++i;
    const qsizetype digitsStart = i;
    qint64 number = 0;
    // A ninth digit stays unread, and the end-of-text check below then rejects the reference.
    while (i < ref.size() && ref[i].isDigit() && i - digitsStart < 8) {
        number = number * 10 + ref[i].digitValue();
        ++i;
    }
    if (i == digitsStart || i != ref.size() || number < 1 || number > 1048576)
        return false;
    *row = int(number - 1);
    *col = int(column - 1);
    return true;
}

bool MNSpreadsheetReader::isBuiltInDateFormat(int id)
{
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47)
            || (id >= 50 && id <= 58) || (id >= 71 && id <= 81);
}

bool MNSpreadsheetReader::isDateFormatCode(QStringView code)
{
    // Only the first section (positive numbers) decides. Quoted text,
    // escaped and padding characters and bracketed colours, conditions and
    // locales say nothing; elapsed time ("[h]") does.
    qsizetype i = 0;
    while (i < code.size()) {
        const QChar c = code[i];
        if (c == QLatin1Char(';'))
            break;
        if (c == QLatin1Char('"')) {
            const qsizetype end = code.indexOf(QLatin1Char('"'), i + 1);
            if (end < 0)
                return false;
            i = end + 1;
            continue;
        }
        if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            // This may step past the end when the character is the last one; the loop condition
            // covers that.
            i += 2;
            continue;
        }
        if (c == QLatin1Char('[')) {
            const qsizetype end = code.indexOf(QLatin1Char(']'), i + 1);
            if (end < 0)
                return false;
            const QStringView inner = code.mid(i + 1, end - i - 1);
            if (!inner.isEmpty()) {
                const QChar first = inner[0].toLower();
                // All letters must match the first: "[hh]" counts as elapsed time, while
                // "[Magenta]" starts with m but fails at its second letter.
                bool elapsed = first == QLatin1Char('h') || first == QLatin1Char('m')
                        || first == QLatin1Char('s');
                for (const QChar ch : inner)
                    elapsed = elapsed && ch.toLower() == first;
                if (elapsed)
                    return true;
            }
            i = end + 1;
            continue;
        }
        switch (c.toLower().unicode()) {
        case 'd':
        case 'm':
        case 'y':
        case 'h':
        case 's':
            return true;
        default:
            break;
        }
        ++i;
    }
    return false;
}

QString MNSpreadsheetReader::decodeEscapes(const QString &text)
{
    // Most texts hold no "_" at all, which is quicker to rule out.
    if (!text.contains(QLatin1Char('_')))
        return text;
    qsizetype at = text.indexOf(QLatin1String("_x"));
    if (at < 0)
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    while (at >= 0) {
        bool ok = false;
        // An escape takes seven characters, and the length test must come first to keep the index
        // in range.
        const ushort code = at + 7 <= text.size() && text[at + 6] == QLatin1Char('_')
                ? QStringView(text).mid(at + 2, 4).toUShort(&ok, 16)
                : 0;
        if (ok) {
            out += QStringView(text).mid(from, at - from);
            out += QChar(code);
            from = at + 7;
            // The search resumes behind the escape, so decoded characters are never decoded again:
            // "_x005F_x0041_" becomes the literal text "_x0041_".
            at = text.indexOf(QLatin1String("_x"), from);
        } else {
            // Leaving from unchanged keeps these characters for the next copy.
            at = text.indexOf(QLatin1String("_x"), at + 2);
        }
    }
    out += QStringView(text).mid(from);
    return out;
}

bool MNSpreadsheetReader::dateSerial(const QString &text, bool date1904, double *serial)
{
    // Date and time apart: as one local date-time a time in a daylight
    // saving gap would not exist.
    QString datePart = text.trimmed();
    QString timePart;
    static const QRegularExpression separator(QStringLiteral("[T ]"));
    static const QRegularExpression zone(QStringLiteral("(Z|[+-]\\d\\d(:?\\d\\d)?)$"));
    const qsizetype split = datePart.indexOf(separator);
    if (split >= 0) {
        timePart = datePart.mid(split + 1);
        // The time part has to be taken before this cut.
        datePart.truncate(split);
    } else if (datePart.contains(QLatin1Char(':'))) {
        timePart = datePart;
        datePart.clear();
    }
    // A zone does not change the day written.
    timePart.remove(zone);
    QTime time(0, 0);
    if (!timePart.isEmpty()) {
        time = QTime::fromString(timePart, Qt::ISODateWithMs);
        if (!time.isValid())
            return false;
    }
    qint64 days = 0;
    if (!datePart.isEmpty()) {
        const QDate date = QDate::fromString(datePart, Qt::ISODate);
        if (!date.isValid())
            return false;
        // In the 1900 system 1 January 1900 is 1 and 28 February is 59, but 1 March is 61: serial
        // 60 belongs to a 29 February that never existed. Moving the base back one day from March
        // on skips it. In the 1904 system 1 January 1904 is 0.
        if (date1904)
            days = QDate(1904, 1, 1).daysTo(date);
        else if (date < QDate(1900, 3, 1))
            days = QDate(1899, 12, 31).daysTo(date);
        else
            days = QDate(1899, 12, 30).daysTo(date);
        if (days < 0)
            return false;
    }
    *serial = double(days) + time.msecsSinceStartOfDay() / 86400000.0;
    return true;
}

// Placeholders such as %1 come back unfilled, so the caller applies arg() after translation.
QString spreadsheetTr(const char *text)
{
    return QCoreApplication::translate("MNSpreadsheet", text);
}
