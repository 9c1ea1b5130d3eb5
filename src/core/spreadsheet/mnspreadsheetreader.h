// The readers that fill a book: .xlsx/.xlsm from their zipped XML, .xls
// through FreeXL. Private to this layer.
#pragma once

#include "mnspreadsheet.h"

#include <QByteArray>

class MNSpreadsheetReader
{
public:
    explicit MNSpreadsheetReader(MNSpreadsheetBook *book) : m_book(book) { }

    bool readXlsx(const QString &path);
    bool readXls(const QString &path);

    // Parsing helpers shared by both readers and reachable by tests through
    // the book.

    // "AB12" as 0-based row and column; false for anything else or a cell
    // outside the 1048576 x 16384 grid.
    static bool parseCellReference(QStringView ref, int *row, int *col);
    // Whether a number format code shows dates or times.
    static bool isDateFormatCode(QStringView code);
    static bool isBuiltInDateFormat(int id);
    // The serial number of an ISO 8601 date, date and time or time of day
    // ("2024-03-05", "2024-03-05T10:30:00", "10:30:00") in the 1900 or 1904
    // date system.
    static bool dateSerial(const QString &text, bool date1904, double *serial);
    // Replaces the "_xHHHH_" escapes of stored texts by their characters.
    static QString decodeEscapes(const QString &text);

private:
    bool fail(const QString &reason);
    // Appends a text to the book's strings within the text limit; its index,
    // or -1 (with the error set) when the limit is reached.
    qsizetype addString(const QString &text);
    // Counts one more cell against the limit.
    bool addCell(MNSpreadsheetSheet *sheet, quint32 row, quint32 col, MNCellType type, bool date,
                 double value);
    // Sorts a sheet's cells, keeps the last of duplicates and sets its range.
    static void finishSheet(MNSpreadsheetSheet *sheet);

    MNSpreadsheetBook *m_book;
    qint64 m_cells = 0;
    qint64 m_textChars = 0;
};

// The "Workbook" (or "Book") stream of an .xls file's compound document;
// false, with what is wrong in problem (not for the user), when the document
// cannot be walked.
bool xlsStreamOfFile(const uchar *file, qint64 size, QByteArray *stream, QString *problem);
// Why FreeXL cannot be given the workbook stream's table of texts (it would
// read past a record or lose texts), for the user; empty when it can.
QString xlsStringTableProblem(const QByteArray &stream);

// The most characters an .xls cell written by xlsWorkbook may hold: a longer
// string would run through more than two records of the string table.
constexpr int MaxXlsCellChars = 8000;

// The .xls workbook of one sheet with a string cell in the text number format
// for every non-empty text, row 0 bold when heading is set: a compound
// document holding the workbook stream. The caller checks the sheet name, the
// sheet's size and the length of the texts.
QByteArray xlsWorkbook(const QString &sheetName, const QList<QStringList> &rows, bool heading);
// The workbook stream alone, and the compound document that holds a stream.
QByteArray xlsWorkbookStream(const QString &sheetName, const QList<QStringList> &rows,
                             bool heading);
QByteArray xlsCompoundDocument(const QString &streamName, const QByteArray &stream);

// The layer's messages, translated in one context.
QString spreadsheetTr(const char *text);
