// Reading an import source into rows: the settings guessed from a file, and
// delimited text cut into a header and data rows.
#pragma once

#include "mndelimitedtext.h"
#include "mnimportcells.h"
#include "mnspreadsheet.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The source kinds in the order of the wizard's format combo.
enum class MNSourceKind { Spreadsheet = 0, Csv = 1, Custom = 2 };

// The column separator choices in the order of the wizard's combo.
enum class MNFieldSeparatorChoice { Comma = 0, Tab = 1, Space = 2, Other = 3 };

struct MNSourceGuess
{
    MNSourceKind kind = MNSourceKind::Custom;
    // Set only when the file decided it.
    std::optional<MNFieldSeparatorChoice> fieldSeparator;
    QString otherFieldSeparator;
    // Rows to ignore, set when the header was guessed.
    std::optional<int> ignoreFirst;
};

// From the suffix and the contents. A .csv with more ";" than "," keeps CSV
// rules with ";" between fields. With guessHeader (no saved mapping chosen),
// text sources also take the separator of their first line holding a tab or
// a comma, and one header row when that line names a guest property and
// another line follows.
MNSourceGuess guessSource(const QString &path, bool guessHeader);

// The whole file decoded; nothing when it cannot be read (not a regular
// file, larger than MaxReadFileBytes, a line that cannot be decoded), with
// message (optional) saying why.
std::optional<QString> readTextSourceFile(const QString &path, MNTextEncoding encoding,
                                          QString *message = nullptr);

struct MNSourceTable
{
    QStringList headers;
    // The data rows, every one columnCount wide.
    MNImportCells cells;
    int columnCount = 0;
    // A size prompt was refused: nothing was read.
    bool cancelled = false;
    // Why nothing was read (a record of more columns than any source may
    // have); empty when the source was read.
    QString refused;
};

// No source has more columns than a worksheet.
constexpr int MaxSourceColumns = 16384;

struct MNTextSourceSettings
{
    MNDelimitedFormat format = MNDelimitedFormat::Csv;
    QString recordSeparator = QStringLiteral("\n");
    QString fieldSeparator = QStringLiteral(",");
    // The n-th record is the header; those before it are dropped. Blank
    // records are not counted, records of commas only are but never shown.
    int ignoreFirst = 0;
};

// Asked once each: before a record of more than 1000 fields (with its count),
// and after the 10001st data row. False stops and empties the table.
struct MNSourceSizePrompts
{
    std::function<bool(int fields)> manyColumns;
    std::function<bool()> manyRows;
};

// A record of more than MaxSourceColumns fields, or more than
// MaxImportGridCells cells in all, refuses the whole source.
MNSourceTable readTextSource(const QString &text, const MNTextSourceSettings &settings,
                             const MNSourceSizePrompts &prompts = {});

// 1 when the first row holding something names a guest property and
// another row follows (the rule text sources are guessed by), else 0.
int guessSheetHeaderRows(const QList<QStringList> &rows);

// Worksheet rows (already read) under the same rule as text: empty rows are
// dropped first, so the header row and the rows before it are counted among
// rows that hold something.
MNSourceTable tableFromSheetRows(QList<QStringList> rows, int columnCount, int ignoreFirst);
// A worksheet's rows (spreadsheetWalkSheetRows) read straight into a table
// under the same rule, never held as rows. An ignoreFirst below 0 is
// guessed as guessSheetHeaderRows guesses it, and given in guessed. False,
// with the reason in error and an empty table, when the rows span more than
// maxCells cells; out takes the columns and the cells that cannot be read.
bool tableFromSheet(const MNSpreadsheetBook *book, const MNSpreadsheetSheet *sheet,
                    qint64 maxCells, int ignoreFirst, MNSourceTable *table, MNSheetRows *out,
                    QString *error, int *guessed = nullptr);
