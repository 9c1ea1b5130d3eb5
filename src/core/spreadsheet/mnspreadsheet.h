// Reading and writing spreadsheet workbooks: .xlsx and .xlsm read from their
// zipped XML, .xls read through FreeXL, .xlsx written through libxlsxwriter,
// .xls written by the layer's own writer.
//
// Reading: createSpreadsheetBook, the book's load, findSpreadsheetSheet, then
// spreadsheetCellText per cell; the caller owns the book. A loaded book holds
// every cell of its worksheets in memory, within the limits below, so a
// damaged or hostile file is refused with a reason instead of taking
// unbounded memory or time.
//
// The functions show no cursor or message: the caller holds the busy cursor
// and decides what to tell the user.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <QVector>

#include <memory>

enum class MNSheetType {
    Worksheet = 0,
    Chart = 1,
    // Dialog and macro sheets and anything unknown: skipped by the readers.
    Other = 2
};

// Dates are numbers for which the sheet's isDate answers true.
enum class MNCellType {
    Empty = 0,
    Number = 1,
    String = 2,
    Boolean = 3,
    // Not given by these readers: a cell with a format and no value is not
    // kept, reads as Empty and does not widen the used range.
    Blank = 4,
    Error = 5,
    // A cell whose value the file does not give (a formula without its
    // result) or that cannot be read right; spreadsheetCellProblem says why.
    Unreadable = 6
};

// What one book may hold; load refuses a file that needs more.
struct MNSpreadsheetLimits
{
    // Cells with a value over all worksheets.
    qint64 maxCells = 2'000'000;
    // Uncompressed bytes of XML read from one file, over all its parts.
    qint64 maxXmlBytes = 128 * 1024 * 1024;
    // Characters of text over all strings kept.
    qint64 maxTextChars = 64 * 1024 * 1024;
    // Size of a .xls file (FreeXL reads it whole).
    qint64 maxXlsBytes = 256 * 1024 * 1024;
    int maxSheets = 1000;
};

// One worksheet of a loaded book, owned by the book. Rows and columns are
// 0-based; cells outside the used range read as empty.
class MNSpreadsheetBook;
struct MNSheetRows;

class MNSpreadsheetSheet
{
public:
    QString name() const { return m_name; }
    // The used range: the first row and column that hold a value, and one
    // past the last ones. A sheet without values has 0 for all four.
    int firstRow() const { return m_firstRow; }
    int lastRow() const { return m_lastRow; }
    int firstCol() const { return m_firstCol; }
    int lastCol() const { return m_lastCol; }
    // Number of cells with a value.
    int cellCount() const { return int(m_cells.size()); }
    // The rows that hold a cell, in order.
    QList<int> usedRows() const;

    MNCellType cellType(int row, int col) const;
    // 0 unless the cell is a number (dates are numbers).
    double readNum(int row, int col) const;
    // Whether the number is a date by the cell's number format.
    bool isDate(int row, int col) const;
    // Empty unless the cell is a string.
    QString readStr(int row, int col) const;
    bool readBool(int row, int col) const;
    // For an Unreadable cell, why (MNSpreadsheetSheet::Problem); else 0.
    int problemCode(int row, int col) const;

    enum Problem {
        NoProblem = 0,
        FormulaWithoutValue = 1,
        DateNotReadable = 2,
        LateXlsDate = 3,
        // A true/false cell of another value than the format allows; the
        // value is kept to be named.
        BooleanNotReadable = 4
    };
    // The value of an Unreadable cell: the problem, and for one whose text
    // is kept, that text's index in the book's strings.
    static constexpr int kProblemSpan = 8;
    static double unreadableValue(Problem problem, qsizetype textIndex = -1)
    {
        return double(problem) + kProblemSpan * double(textIndex + 1);
    }

private:
    friend class MNSpreadsheetBook;
    friend class MNSpreadsheetReader;
    // They read a cell found once (the rows walk the cells in order).
    friend QString spreadsheetCellText(const MNSpreadsheetBook *, const MNSpreadsheetSheet *, int,
                                       int);
    friend QString spreadsheetCellProblem(const MNSpreadsheetBook *, const MNSpreadsheetSheet *,
                                          int, int);
    friend bool spreadsheetWalkSheetRows(const MNSpreadsheetBook *, const MNSpreadsheetSheet *,
                                         qint64, MNSheetRows *, QString *,
                                         const std::function<void(const QList<QStringView> &)> &,
                                         int);

    struct Cell
    {
        quint32 row;
        quint32 col;
        MNCellType type;
        bool date;
        // The number, the boolean (0 or 1), for a string its index in the
        // book's strings, or for an unreadable cell its unreadableValue.
        double value;
    };
    const Cell *findCell(int row, int col) const;

    const QVector<QString> *m_strings = nullptr;
    QString m_name;
    // Sorted by row, then column.
    std::vector<Cell> m_cells;
    int m_firstRow = 0;
    int m_lastRow = 0;
    int m_firstCol = 0;
    int m_lastCol = 0;
};

class MNSpreadsheetBook
{
public:
    enum Kind { Xlsx, Xls };

    explicit MNSpreadsheetBook(Kind kind);
    ~MNSpreadsheetBook();
    MNSpreadsheetBook(const MNSpreadsheetBook &) = delete;
    MNSpreadsheetBook &operator=(const MNSpreadsheetBook &) = delete;

    Kind kind() const { return m_kind; }
    void setLimits(const MNSpreadsheetLimits &limits) { m_limits = limits; }
    MNSpreadsheetLimits limits() const { return m_limits; }

    // Reads the whole file; false when it cannot be read, is not a workbook
    // of the book's kind or exceeds the limits, with errorText saying why.
    // Loading again replaces what was read before.
    bool load(const QString &path);
    QString errorText() const { return m_error; }

    // Every sheet, worksheets and others, in the book's order.
    int sheetCount() const { return int(m_sheets.size()); }
    MNSheetType sheetType(int index) const;
    // Null for an index out of range or a sheet that is not a worksheet.
    const MNSpreadsheetSheet *getSheet(int index) const;
    QString getSheetName(int index) const;
    // Whether the book counts dates from 1904 rather than 1900.
    bool isDate1904() const { return m_date1904; }

    // Splits a date serial number of this book's date system; false when
    // the number is no date (negative, not finite, past 9999-12-31).
    bool dateUnpack(double value, int *year, int *month, int *day, int *hour = nullptr,
                    int *minute = nullptr, int *second = nullptr, int *msec = nullptr) const;

private:
    friend class MNSpreadsheetReader;

    struct SheetEntry
    {
        QString name;
        MNSheetType type = MNSheetType::Other;
        std::unique_ptr<MNSpreadsheetSheet> sheet;
    };

    void clear();

    Kind m_kind;
    MNSpreadsheetLimits m_limits;
    QString m_error;
    bool m_date1904 = false;
    std::vector<SheetEntry> m_sheets;
    QVector<QString> m_strings;
};

// Pairs of worksheet name and label "Name (C columns x R rows)".
using MNSpreadsheetSheetList = QList<QPair<QString, QString>>;

// A new empty book for the path: the .xls kind when the suffix is "xls"
// (any case), the .xlsx kind for every other suffix; null for a blank path.
std::unique_ptr<MNSpreadsheetBook> createSpreadsheetBook(const QString &path);

// The worksheets of the file that hold a value and have a name, in the
// book's order. Empty when the file cannot be read; error (optional) then
// receives the book's reason.
MNSpreadsheetSheetList spreadsheetSheetList(const QString &path, QString *error = nullptr);
// The same for a book already loaded, so that it is read once.
MNSpreadsheetSheetList spreadsheetSheetList(const MNSpreadsheetBook *book);

// The worksheet of exactly the given name, else the first whose name equals
// it ignoring case; null when none does.
const MNSpreadsheetSheet *findSpreadsheetSheet(const MNSpreadsheetBook *book, const QString &name);

// Why the cell's value cannot be given as text ("a formula without a stored
// result", "a date out of range", "an error value"); empty for a cell that
// reads right or holds nothing.
QString spreadsheetCellProblem(const MNSpreadsheetBook *book, const MNSpreadsheetSheet *sheet,
                               int row, int column);

// A worksheet's rows that hold a value, as texts over its used columns
// (spreadsheetCellText, but a boolean as "Yes" or "No"),
// with the cells that cannot be read named ("B3: a formula without a
// stored result"; the first maxNamed of them, all counted).
struct MNSheetRows
{
    QList<QStringList> rows;
    int columnCount = 0;
    QStringList problems;
    int problemCount = 0;
};
// False, with the reason in error and nothing allocated, when those rows
// span more than maxCells cells.
bool spreadsheetSheetRows(const MNSpreadsheetBook *book, const MNSpreadsheetSheet *sheet,
                          qint64 maxCells, MNSheetRows *out, QString *error, int maxNamed = 20);
// The same rows given to take one at a time, out->rows left empty: a sheet
// of a million rows is never held twice. The texts are views valid only
// while take runs.
bool spreadsheetWalkSheetRows(const MNSpreadsheetBook *book, const MNSpreadsheetSheet *sheet,
                              qint64 maxCells, MNSheetRows *out, QString *error,
                              const std::function<void(const QList<QStringView> &)> &take,
                              int maxNamed = 20);
// "A1" for row 0, column 0.
QString spreadsheetCellName(int row, int column);

// The cell as text: a number in the default locale without group
// separators ("1234.5"), a date as "yyyy-MM-dd", a boolean as "true" or
// "false", a string as it is, anything else empty.
QString spreadsheetCellText(const MNSpreadsheetBook *book, const MNSpreadsheetSheet *sheet, int row,
                            int column);

// Writes rows of texts as the only sheet of a workbook, .xls when the path's
// suffix is "xls" (any case), else .xlsx: every cell a string in the text
// number format (49), row 0 bold when heading is set. Empty texts write no
// cell. A table larger than a sheet (65,536 x 256 for .xls, 1,048,576 x
// 16,384 for .xlsx), or a text longer than a cell holds (8,000 characters
// for .xls, 32,767 for .xlsx), is
// refused whole. The file is replaced only when the whole workbook was
// written. On failure errorText (optional) receives the reason.
bool writeSpreadsheetFile(const QString &path, const QString &sheetName,
                          const QList<QStringList> &rows, bool heading, QString *errorText);

// The version of the library that writes workbooks, as dotted text.
QString spreadsheetLibraryVersion();
// A version constant whose hexadecimal digit pairs are its parts, as dotted
// text: 0x04060000 gives "4.6.0.0".
QString formatSpreadsheetLibraryVersion(quint32 version);
