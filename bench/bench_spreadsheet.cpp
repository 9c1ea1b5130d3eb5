// Reading a guest list worksheet of 10,000 rows x 15 columns (names, texts,
// numbers, dates and booleans, as libxlsxwriter writes them): loading the
// workbook, listing its worksheets, reading every cell as text; and writing
// the same size of table.
#include "mnbenchmain.h"
#include "mnspreadsheet.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <xlsxwriter.h>

namespace {

// Borrowed from the benchmark environment by the last callback in main, not owned here.
// guestListPath and writeTable dereference it unchecked, so it has to be set before either runs.
QTemporaryDir *g_dir = nullptr;
constexpr int Rows = 10000;
constexpr int Columns = 15;

// The first call writes the workbook and later calls return the remembered path. The reading
// benchmarks call it ahead of their timed loops, so creating the file is never measured.
QString guestListPath()
{
    static QString path;
    if (!path.isEmpty())
        return path;
    path = g_dir->filePath(QStringLiteral("guests.xlsx"));
    lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Guests");
    lxw_format *date = workbook_add_format(book);
    format_set_num_format(date, "yyyy-mm-dd");
    for (int r = 0; r < Rows; ++r) {
        for (int c = 0; c < Columns; ++c) {
            // The kinds repeat every five columns, so 15 columns hold three of each: dates, for
            // example, fall in columns 3, 8 and 13.
            switch (c % 5) {
            case 0:
                worksheet_write_string(
                        sheet, r, c,
                        QStringLiteral("Guest %1-%2").arg(r).arg(c).toUtf8().constData(), nullptr);
                break;
            case 1:
                worksheet_write_string(sheet, r, c, c == 1 ? "Family" : "Table", nullptr);
                break;
            case 2:
                worksheet_write_number(sheet, r, c, r * 1.25 + c, nullptr);
                break;
            case 3: {
                // Capping the day at 28 keeps the date valid in every month, February included:
                // row 30 gives month 7 and day 3, so 2024-07-03.
                lxw_datetime day = { 2024, 1 + r % 12, 1 + r % 28, 0, 0, 0 };
                // A worksheet stores a date as a plain number; only the format marks it as a date
                // for a reader.
                worksheet_write_datetime(sheet, r, c, &day, date);
                break;
            }
            default:
                worksheet_write_boolean(sheet, r, c, r % 2, nullptr);
                break;
            }
        }
    }
    // Closing is what assembles the file on disk, and it also frees the book with its sheet and
    // format.
    workbook_close(book);
    return path;
}

void setCounters(benchmark::State &state)
{
    state.counters["MB"] = double(QFileInfo(guestListPath()).size()) / (1024.0 * 1024.0);
    state.counters["cells"] = Rows * Columns;
}

// Each pass creates and destroys its own book, so nothing parsed earlier is reused and the
// destruction is timed too.
void loadWorkbook(benchmark::State &state)
{
    const QString path = guestListPath();
    for (auto _ : state) {
        std::unique_ptr<MNSpreadsheetBook> book = createSpreadsheetBook(path);
        if (!book->load(path))
            state.SkipWithError("not loaded");
        benchmark::DoNotOptimize(book->getSheet(0));
    }
    setCounters(state);
}

void sheetList(benchmark::State &state)
{
    const QString path = guestListPath();
    for (auto _ : state)
        benchmark::DoNotOptimize(spreadsheetSheetList(path).size());
    setCounters(state);
}

// What the import does: load, find the worksheet, every cell as text.
void readEveryCell(benchmark::State &state)
{
    const QString path = guestListPath();
    for (auto _ : state) {
        std::unique_ptr<MNSpreadsheetBook> book = createSpreadsheetBook(path);
        book->load(path);
        // The sheet was written as "Guests", so this relies on a lookup that ignores case.
        const MNSpreadsheetSheet *sheet =
                findSpreadsheetSheet(book.get(), QStringLiteral("guests"));
        qsizetype characters = 0;
        // Both loops take the last row and column as one past the end.
        for (int r = sheet->firstRow(); r < sheet->lastRow(); ++r) {
            for (int c = sheet->firstCol(); c < sheet->lastCol(); ++c)
                characters += spreadsheetCellText(book.get(), sheet, r, c).size();
        }
        // The total depends on every cell's text, which keeps the conversions from being optimized
        // away.
        benchmark::DoNotOptimize(characters);
    }
    setCounters(state);
}

void writeTable(benchmark::State &state)
{
    QList<QStringList> rows;
    for (int r = 0; r < Rows; ++r) {
        QStringList row;
        for (int c = 0; c < Columns; ++c)
            row.append(QStringLiteral("Guest %1-%2").arg(r).arg(c));
        rows.append(row);
    }
    // The rows are built before timing starts, and every pass writes to this same path.
    const QString path = g_dir->filePath(QStringLiteral("export.xlsx"));
    for (auto _ : state) {
        if (!writeSpreadsheetFile(path, QStringLiteral("Mensaro"), rows, true, nullptr))
            state.SkipWithError("not written");
    }
    // Set directly because setCounters would report the size of the guest list, not of this
    // export.
    state.counters["cells"] = Rows * Columns;
}

} // namespace

BENCHMARK(loadWorkbook)->Unit(benchmark::kMillisecond);
BENCHMARK(sheetList)->Unit(benchmark::kMillisecond);
BENCHMARK(readEveryCell)->Unit(benchmark::kMillisecond);
BENCHMARK(writeTable)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(
            argc, argv, [] {}, [](MNBenchEnvironment &environment) { g_dir = &environment.dir; });
}
