/*
 * Answers questions about a loaded workbook and turns its cells into texts, dates and reasons why
 * a value cannot be given. Loading is handed to MNSpreadsheetReader, and the book is emptied
 * before each load and again after a failed one. Each sheet keeps one sorted vector of cells; a
 * single cell is found by binary search, while the row walk passes through the vector once. A
 * string cell holds only an index into the strings its sheet points to. Sheet pointers and cell
 * pointers lead into the book's own storage, so they end with the next load or with the book.
 */
#include "mnspreadsheet.h"

#include "mnspreadsheetreader.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cmath>

// Sheet

const MNSpreadsheetSheet::Cell *MNSpreadsheetSheet::findCell(int row, int col) const
{
    // The casts below would turn a negative index into a huge unsigned one.
    if (row < 0 || col < 0)
        return nullptr;
    const auto key = std::make_pair(quint32(row), quint32(col));
    // Relies on the cells being sorted by row, then column. The search gives the first cell not
    // before the key, which need not be the cell asked for: with cells (0,0), (0,3) and (2,1),
    // asking for (0,2) lands on (0,3), so the position is compared again before it counts as
    // found.
    auto it =
            std::lower_bound(m_cells.begin(), m_cells.end(), key, [](const Cell &c, const auto &k) {
                return std::make_pair(c.row, c.col) < k;
            });
    if (it == m_cells.end() || it->row != key.first || it->col != key.second)
        return nullptr;
    // Points into m_cells, so it holds only until that vector changes.
    return &*it;
}

MNCellType MNSpreadsheetSheet::cellType(int row, int col) const
{
    const Cell *cell = findCell(row, col);
    return cell ? cell->type : MNCellType::Empty;
}

double MNSpreadsheetSheet::readNum(int row, int col) const
{
    const Cell *cell = findCell(row, col);
    // The type must be tested first: the same field holds an index for a string and a problem code
    // for an unreadable cell, and either would pass as a number.
    return cell && cell->type == MNCellType::Number ? cell->value : 0.0;
}

// Tells only how the number is marked. Whether it lies in the range of dates is for dateUnpack to
// say.
bool MNSpreadsheetSheet::isDate(int row, int col) const
{
    const Cell *cell = findCell(row, col);
    return cell && cell->type == MNCellType::Number && cell->date;
}

QString MNSpreadsheetSheet::readStr(int row, int col) const
{
    const Cell *cell = findCell(row, col);
    if (!cell || cell->type != MNCellType::String || !m_strings)
        return QString();
    // The index is stored as a double like every cell value; one outside the table reads as an
    // empty text.
    const qsizetype index = qsizetype(cell->value);
    return index >= 0 && index < m_strings->size() ? m_strings->at(index) : QString();
}

bool MNSpreadsheetSheet::readBool(int row, int col) const
{
    const Cell *cell = findCell(row, col);
    return cell && cell->type == MNCellType::Boolean && cell->value != 0.0;
}

int MNSpreadsheetSheet::problemCode(int row, int col) const
{
    const Cell *cell = findCell(row, col);
    // The remainder drops the text index packed above the problem. BooleanNotReadable with text 2
    // is stored as 4 + 8 * 3 = 28, and 28 mod 8 gives 4 again. This holds only while every problem
    // code is below kProblemSpan.
    return cell && cell->type == MNCellType::Unreadable
            ? int(std::fmod(cell->value, double(kProblemSpan)))
            : 0;
}

QList<int> MNSpreadsheetSheet::usedRows() const
{
    QList<int> rows;
    for (const Cell &cell : m_cells) {
        // Comparing with the last row alone is enough because the cells are sorted by row: cells
        // in rows 0, 0, 2, 2, 5 give 0, 2, 5.
        if (rows.isEmpty() || rows.constLast() != int(cell.row))
            rows.append(int(cell.row));
    }
    return rows;
}

// Book

MNSpreadsheetBook::MNSpreadsheetBook(Kind kind) : m_kind(kind) { }

MNSpreadsheetBook::~MNSpreadsheetBook() = default;

// The kind and the limits stay, so a further load works under the same settings.
void MNSpreadsheetBook::clear()
{
    m_error.clear();
    m_date1904 = false;
    m_sheets.clear();
    m_strings.clear();
}

bool MNSpreadsheetBook::load(const QString &path)
{
    clear();
    MNSpreadsheetReader reader(this);
    // The kind set at construction chooses the reader; the path's suffix is not looked at here.
    const bool ok = m_kind == Xls ? reader.readXls(path) : reader.readXlsx(path);
    if (!ok) {
        // clear empties m_error too, so the reason is kept aside while anything read before the
        // failure is dropped.
        const QString reason = m_error;
        clear();
        m_error = reason;
    }
    return ok;
}

MNSheetType MNSpreadsheetBook::sheetType(int index) const
{
    // Other makes callers that look for worksheets pass over a bad index.
    if (index < 0 || index >= sheetCount())
        return MNSheetType::Other;
    return m_sheets[size_t(index)].type;
}

const MNSpreadsheetSheet *MNSpreadsheetBook::getSheet(int index) const
{
    if (index < 0 || index >= sheetCount())
        return nullptr;
    return m_sheets[size_t(index)].sheet.get();
}

QString MNSpreadsheetBook::getSheetName(int index) const
{
    if (index < 0 || index >= sheetCount())
        return QString();
    return m_sheets[size_t(index)].name;
}

// The whole part of the number counts days and the fraction is the time of day: 45292.75 in the
// 1900 system is 1 January 2024, 18:00. The outputs are written only after the last check, so a
// false result leaves them untouched.
bool MNSpreadsheetBook::dateUnpack(double value, int *year, int *month, int *day, int *hour,
                                   int *minute, int *second, int *msec) const
{
    // 9999-12-31 in the 1900 system; the 1904 system ends 1462 days earlier.
    const double last = m_date1904 ? 2957003.0 : 2958465.0;
    // The bound is one past the last day, so that times on 9999-12-31 still pass. Values that are
    // not finite are turned away before the conversion to an integer.
    if (!std::isfinite(value) || value < 0.0 || value >= last + 1.0)
        return false;
    qint64 days = qint64(std::floor(value));
    qint64 ms = qint64(std::llround((value - double(days)) * 86400000.0));
    // Rounding can fill the day: 1.9999999999 gives 86400000 ms, which becomes day 2 at 00:00
    // instead of hour 24.
    if (ms >= 86400000) {
        ++days;
        ms -= 86400000;
    }
    int y = 0, m = 0, d = 0;
    if (m_date1904) {
        // This system starts at 0, so serial 0 is 1 January 1904 itself.
        QDate(1904, 1, 1).addDays(days).getDate(&y, &m, &d);
    } else if (days == 60) {
        // The 1900 system counts a 29 February 1900 that never was.
        y = 1900;
        m = 2;
        d = 29;
    } else {
        // Day 1 is 1 January 1900; day 0 its eve, as the time-only values
        // of that system show it.
        const QDate base = days < 60 ? QDate(1899, 12, 31) : QDate(1899, 12, 30);
        // The base moves back one day after the invented day 60, so both sides fit the calendar:
        // 59 gives 28 February 1900 and 61 gives 1 March.
        base.addDays(days).getDate(&y, &m, &d);
    }
    // A time in the last half millisecond of 9999-12-31 passes the range check but is rounded up
    // into the year 10000.
    if (y > 9999)
        return false;
    // Any output may be null; sheetCellProblem passes only nulls to test the range.
    if (year)
        *year = y;
    if (month)
        *month = m;
    if (day)
        *day = d;
    // For 5025678 ms the four parts come out as 1, 23, 45 and 678.
    if (hour)
        *hour = int(ms / 3600000);
    if (minute)
        *minute = int(ms / 60000 % 60);
    if (second)
        *second = int(ms / 1000 % 60);
    if (msec)
        *msec = int(ms % 1000);
    return true;
}

// Free functions

std::unique_ptr<MNSpreadsheetBook> createSpreadsheetBook(const QString &path)
{
    if (path.trimmed().isEmpty())
        return nullptr;
    // Only the part after the last dot counts, and the file is not opened: "guests.old.XLS" gives
    // the .xls kind.
    const QString suffix = QFileInfo(path).suffix().toLower();
    return std::make_unique<MNSpreadsheetBook>(
            suffix == QLatin1String("xls") ? MNSpreadsheetBook::Xls : MNSpreadsheetBook::Xlsx);
}

MNSpreadsheetSheetList spreadsheetSheetList(const QString &path, QString *error)
{
    std::unique_ptr<MNSpreadsheetBook> book = createSpreadsheetBook(path);
    if (!book)
        return {};
    if (!book->load(path)) {
        if (error)
            *error = book->errorText();
        return {};
    }
    // The book ends with this call; the list holds its own names and labels.
    return spreadsheetSheetList(book.get());
}

MNSpreadsheetSheetList spreadsheetSheetList(const MNSpreadsheetBook *book)
{
    MNSpreadsheetSheetList list;
    for (int i = 0; book && i < book->sheetCount(); ++i) {
        if (book->sheetType(i) != MNSheetType::Worksheet)
            continue;
        const MNSpreadsheetSheet *sheet = book->getSheet(i);
        // lastRow and lastCol are one past the last value, so 0 means a sheet without values.
        if (!sheet || sheet->lastRow() <= 0 || sheet->lastCol() <= 0)
            continue;
        const QString name = book->getSheetName(i);
        if (name.isEmpty())
            continue;
        // The label counts from the sheet's first row and column, not from the first used ones:
        // values in C5 to D6 give 4 columns x 6 rows.
        list.append({ name,
                      QStringLiteral("%1 (%2 columns x %3 rows)")
                              .arg(name)
                              .arg(sheet->lastCol())
                              .arg(sheet->lastRow()) });
    }
    return list;
}

const MNSpreadsheetSheet *findSpreadsheetSheet(const MNSpreadsheetBook *book, const QString &name)
{
    if (!book)
        return nullptr;
    // The exact name first: "GUESTS" and "Guests" may be two sheets.
    for (const Qt::CaseSensitivity cs : { Qt::CaseSensitive, Qt::CaseInsensitive }) {
        // Each pass covers the whole book, so a match ignoring case counts only when no worksheet
        // has the exact name.
        for (int i = 0; i < book->sheetCount(); ++i) {
            if (book->sheetType(i) != MNSheetType::Worksheet)
                continue;
            const MNSpreadsheetSheet *sheet = book->getSheet(i);
            if (sheet && book->getSheetName(i).compare(name, cs) == 0)
                return sheet;
        }
    }
    return nullptr;
}

namespace {

// A cell's text and problem from its type, date flag and value.
QString sheetCellText(const MNSpreadsheetBook *book, const QVector<QString> *strings,
                      MNCellType type, bool date, double value)
{
    switch (type) {
    case MNCellType::Number: {
        if (!date) {
            const QLocale locale;
            // The shortest form writes no more digits than are needed to read the same number
            // back, and 'f' keeps exponents out. The locale may put separators between thousands,
            // which are taken out again.
            QString text = locale.toString(value, 'f', QLocale::FloatingPointShortest);
            return text.remove(locale.groupSeparator());
        }
        int year = 0, month = 0, day = 0;
        // An empty text here lets sheetCellProblem report the date as out of range.
        if (!book->dateUnpack(value, &year, &month, &day))
            return QString();
        // Built from the parts and not through a QDate, which could not hold the 1900 system's day
        // 60: that gives "1900-02-29".
        return QStringLiteral("%1-%2-%3")
                .arg(year, 4, 10, QLatin1Char('0'))
                .arg(month, 2, 10, QLatin1Char('0'))
                .arg(day, 2, 10, QLatin1Char('0'));
    }
    case MNCellType::String: {
        if (!strings)
            return QString();
        const qsizetype index = qsizetype(value);
        return index >= 0 && index < strings->size() ? strings->at(index) : QString();
    }
    case MNCellType::Boolean:
        return value != 0.0 ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return QString();
    }
}

QString sheetCellProblem(const MNSpreadsheetBook *book, const QVector<QString> *strings,
                         MNCellType type, bool date, double value)
{
    switch (type) {
    case MNCellType::Unreadable:
        switch (int(std::fmod(value, double(MNSpreadsheetSheet::kProblemSpan)))) {
        case MNSpreadsheetSheet::FormulaWithoutValue:
            return spreadsheetTr("a formula without a stored result");
        // Undoes unreadableValue: 28 / 8 is 3.5, rounded down to 3, less 1 gives text 2. A value
        // stored without a text gives -1 and so an empty text in the message.
        case MNSpreadsheetSheet::BooleanNotReadable: {
            // The value as the file gives it, cut short when long.
            const qsizetype index = qsizetype(std::floor(value / MNSpreadsheetSheet::kProblemSpan)) - 1;
            QString text = strings && index >= 0 && index < strings->size() ? strings->at(index)
                                                                            : QString();
            if (text.size() > 30)
                text = text.left(30) + QStringLiteral("...");
            return spreadsheetTr("a true/false value that cannot be read (%1)").arg(text);
        }
        case MNSpreadsheetSheet::LateXlsDate:
            return spreadsheetTr("a date after February 2100, which this kind of file does not "
                                 "give right");
        default:
            return spreadsheetTr("a date that cannot be read");
        }
    case MNCellType::Error:
        return spreadsheetTr("an error value");
    case MNCellType::Number:
        // The call serves only as a range test. Since no date can be made, the message shows the
        // raw number.
        if (date && !book->dateUnpack(value, nullptr, nullptr, nullptr)) {
            const QLocale locale;
            return spreadsheetTr("a date out of range (%1)")
                    .arg(locale.toString(value, 'f', QLocale::FloatingPointShortest)
                                 .remove(locale.groupSeparator()));
        }
        return QString();
    default:
        return QString();
    }
}

} // namespace

QString spreadsheetCellText(const MNSpreadsheetBook *book, const MNSpreadsheetSheet *sheet, int row,
                            int column)
{
    if (!book || !sheet)
        return QString();
    // One search yields type, date flag and value together; cellType, isDate and readNum would
    // each search again.
    const MNSpreadsheetSheet::Cell *cell = sheet->findCell(row, column);
    return cell ? sheetCellText(book, sheet->m_strings, cell->type, cell->date, cell->value)
                : QString();
}

QString spreadsheetCellName(int row, int column)
{
    QString letters;
    // Column letters count from 1 to 26 with no zero, hence the c - 1 in both places. Column 26
    // starts with c = 27: 26 % 26 gives A, then c = 1 gives another A, so "AA"; column 25 is "Z".
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row + 1);
}

QString spreadsheetCellProblem(const MNSpreadsheetBook *book, const MNSpreadsheetSheet *sheet,
                               int row, int column)
{
    if (!book || !sheet)
        return QString();
    const MNSpreadsheetSheet::Cell *cell = sheet->findCell(row, column);
    return cell ? sheetCellProblem(book, sheet->m_strings, cell->type, cell->date, cell->value)
                : QString();
}

// Gives take each used row with one entry per used column, so entry 0 stands for firstCol and not
// always for column A. Problems are gathered in out on the way.
bool spreadsheetWalkSheetRows(const MNSpreadsheetBook *book, const MNSpreadsheetSheet *sheet,
                              qint64 maxCells, MNSheetRows *out, QString *error,
                              const std::function<void(const QList<QStringView> &)> &take,
                              int maxNamed)
{
    *out = MNSheetRows();
    // Nothing to read counts as success: out is already reset and take is not called.
    if (!book || !sheet)
        return true;
    const QList<int> rows = sheet->usedRows();
    const int columns = sheet->lastCol() - sheet->firstCol();
    // Sized by the rows that exist, and refused before anything is made.
    const qint64 cells = qint64(rows.size()) * columns;
    // The product is made in 64 bits, since a large sheet's rows times its columns can pass the
    // range of an int.
    if (cells > maxCells) {
        if (error)
            *error = spreadsheetTr("The worksheet '%1' is too large to import: its %L2 rows "
                                   "with values span %L3 columns, %L4 cells, at most %L5.")
                             .arg(sheet->name())
                             .arg(rows.size())
                             .arg(columns)
                             .arg(cells)
                             .arg(maxCells);
        return false;
    }
    out->columnCount = columns;
    // The cells in order, each met once: a search for each would cost more
    // than all the rest.
    auto next = sheet->m_cells.cbegin();
    const auto last = sheet->m_cells.cend();
    // A boolean is the Yes or No the import's fields read by their first
    // letter ("true" would be no VIP).
    static const QString yes = QStringLiteral("Yes");
    // Being static, these two outlive every view made of them.
    static const QString no = QStringLiteral("No");
    const QVector<QString> *strings = sheet->m_strings;
    // Views of the book's texts, and of the texts made for the row
    // (numbers, dates), which live until the row is taken.
    QList<QStringView> row;
    row.reserve(columns);
    QStringList made;
    for (const int r : rows) {
        // The views go before the texts they may point to. Both lists are used again for the next
        // row, so take must copy whatever it wants to keep.
        row.remove(0, row.size());
        made.remove(0, made.size());
        for (int c = sheet->firstCol(); c < sheet->lastCol(); ++c) {
            // Moves only forward. With cells (2,1) and (2,3), column 2 passes the first and stops
            // at the second without using it, and column 3 then takes it.
            while (next != last
                   && (int(next->row) < r || (int(next->row) == r && int(next->col) < c)))
                ++next;
            const MNSpreadsheetSheet::Cell *cell =
                    next != last && int(next->row) == r && int(next->col) == c ? &*next : nullptr;
            if (!cell) {
                // A gap still gets an entry, or later values would slip into the wrong column.
                row.append(QStringView());
                continue;
            }
            if (cell->type == MNCellType::Boolean) {
                row.append(cell->value != 0.0 ? yes : no);
            } else if (cell->type == MNCellType::String) {
                const qsizetype index = qsizetype(cell->value);
                row.append(strings && index >= 0 && index < strings->size()
                                   ? QStringView(strings->at(index))
                                   : QStringView());
            } else {
                made.append(sheetCellText(book, strings, cell->type, cell->date, cell->value));
                // A view points at the characters, which a QString keeps outside itself, so made
                // may grow and move its strings without harm to earlier views.
                row.append(made.constLast());
            }
            // An empty text is the sign to ask for a problem; a string that is really empty has
            // none and is not reported.
            if (row.constLast().isEmpty()) {
                const QString problem =
                        sheetCellProblem(book, sheet->m_strings, cell->type, cell->date,
                                         cell->value);
                if (!problem.isEmpty()) {
                    // The count goes on after the list is full: 25 problems with maxNamed 20 give
                    // 20 entries and a count of 25.
                    if (out->problemCount++ < maxNamed)
                        out->problems << QStringLiteral("%1: %2").arg(spreadsheetCellName(r, c),
                                                                      problem);
                }
            }
        }
        take(row);
    }
    return true;
}

bool spreadsheetSheetRows(const MNSpreadsheetBook *book, const MNSpreadsheetSheet *sheet,
                          qint64 maxCells, MNSheetRows *out, QString *error, int maxNamed)
{
    QList<QStringList> rows;
    const bool read = spreadsheetWalkSheetRows(
            book, sheet, maxCells, out, error,
            [&rows](const QList<QStringView> &row) {
                // The views end when this call returns, so every text is copied.
                QStringList texts;
                texts.reserve(row.size());
                for (const QStringView text : row)
                    texts.append(text.toString());
                rows.append(std::move(texts));
            },
            maxNamed);
    // Set only after the walk, which resets out at its start. After a refusal the rows are empty.
    out->rows = std::move(rows);
    return read;
}

QString formatSpreadsheetLibraryVersion(quint32 version)
{
    const QString hex = QString::number(version, 16);
    QStringList parts;
    int end = int(hex.size());
    while (end > 0) {
        const int start = std::max(0, end - 2);
        QString part = hex.mid(start, end - start);
        // One zero is dropped from a full pair, so "00" leaves "0" and no part becomes empty.
        if (part.size() == 2 && part.startsWith(QLatin1Char('0')))
            part.remove(0, 1);
        parts.prepend(part);
        end = start;
    }
    return parts.join(QLatin1Char('.'));
}
