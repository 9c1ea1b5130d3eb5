// The import wizard's first page: reading a generated CSV of 10,000 rows x 15
// columns and a 10,000-row worksheet into the grid, one cell edit on that
// grid, and refilling the field combos of 200 columns; the page shown on
// plain lists of 10,000 to 1,000,000 rows, on 64 MB text of hostile shapes
// and on workbooks below and above the cell limit, with the peak memory of
// each (run one case per process for a clean peak), and on millions of
// records that hold nothing; and the path a user
// takes after that: Next (the run, with events handled as the window does)
// and OK, for CSV and workbook lists of several sizes into an empty plan.
#include "mnbenchmain.h"
#include "mndelimitedtext.h"
#include "mndocument.h"
#include "mnimportdatadlgimpl.h"
#include "mnimportfields.h"
#include "mnimportgridmodel.h"
#include "mnimportmapping.h"
#include "mnmessages.h"
#include "mnhostileimports.h"
#include "mnspreadsheet.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <memory>
#include <sys/resource.h>

namespace {

QTemporaryDir *g_dir = nullptr;
std::unique_ptr<MNDocument> g_plan;
std::unique_ptr<MNImportDataDlgImpl> g_bigGrid;

QList<QStringList> guestRows(int rows, int columns)
{
    QList<QStringList> table;
    QStringList header;
    for (int c = 0; c < columns; ++c)
        header << QStringLiteral("Column %1").arg(c + 1);
    table << header;
    for (int r = 0; r < rows; ++r) {
        QStringList row;
        row << QStringLiteral("Mr & Mrs First%1 Last%1").arg(r)
            << (r % 2 ? QStringLiteral("Accepted") : QString()) << QStringLiteral("Fish, Beef")
            << QStringLiteral("Table %1").arg(r / 10) << QString::number(r % 10 + 1);
        while (row.size() < columns)
            row << QStringLiteral("value %1 \"%2\"").arg(r).arg(row.size());
        table << row.mid(0, columns);
    }
    return table;
}

QString csvFile(int rows, int columns)
{
    const QString path = g_dir->filePath(QStringLiteral("guests_%1x%2.csv").arg(rows).arg(columns));
    if (QFile::exists(path))
        return path;
    QString text;
    for (const QStringList &row : guestRows(rows, columns))
        text += joinFields(false, row, QStringLiteral(",")) + QLatin1Char('\n');
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(text.toUtf8());
    return path;
}

std::unique_ptr<MNImportDataDlgImpl> openWizard(const QString &path)
{
    return std::make_unique<MNImportDataDlgImpl>(nullptr, g_plan.get(), path);
}

std::unique_ptr<MNImportDataDlgImpl> openWizardOn(MNDocument &plan, const QString &path)
{
    return std::make_unique<MNImportDataDlgImpl>(nullptr, &plan, path);
}

void BM_ReadCsvIntoGrid(benchmark::State &state)
{
    const QString path = csvFile(10000, 15);
    for (auto _ : state) {
        auto wizard = openWizard(path);
        benchmark::DoNotOptimize(wizard->gridModel()->rowCount());
    }
}
BENCHMARK(BM_ReadCsvIntoGrid)->Unit(benchmark::kMillisecond);

void BM_ReadWorksheetIntoGrid(benchmark::State &state)
{
    const QString path = g_dir->filePath(QStringLiteral("guests.xlsx"));
    QString error;
    if (!QFile::exists(path)
        && !writeSpreadsheetFile(path, QStringLiteral("Guests"), guestRows(10000, 15), true,
                                 &error)) {
        state.SkipWithError(qPrintable(QStringLiteral("no workbook: ") + error));
        return;
    }
    for (auto _ : state) {
        auto wizard = openWizard(path);
        if (wizard->gridModel()->rowCount() < 10000) {
            state.SkipWithError("the worksheet was not read");
            return;
        }
    }
}
BENCHMARK(BM_ReadWorksheetIntoGrid)->Unit(benchmark::kMillisecond);

// A million rows of two columns: the rows are placed and labelled without a
// signal per row.
void BM_ReadMillionRowCsvIntoGrid(benchmark::State &state)
{
    const QString path = g_dir->filePath(QStringLiteral("million.csv"));
    if (!QFile::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("no source");
            return;
        }
        QByteArray text = "First name,Last name\n";
        for (int r = 0; r < 1000000; ++r)
            text += "Ann" + QByteArray::number(r) + ",Lee\n";
        file.write(text);
    }
    for (auto _ : state) {
        auto wizard = openWizard(path);
        benchmark::DoNotOptimize(wizard->gridModel()->rowCount());
    }
}
BENCHMARK(BM_ReadMillionRowCsvIntoGrid)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_OneCellEditOnBigGrid(benchmark::State &state)
{
    if (!g_bigGrid)
        g_bigGrid = openWizard(csvFile(10000, 15));
    MNImportGridModel *model = g_bigGrid->gridModel();
    int i = 0;
    for (auto _ : state)
        model->setText(5000, 7, ++i % 2 ? QStringLiteral("edited") : QString());
}
BENCHMARK(BM_OneCellEditOnBigGrid)->Unit(benchmark::kMicrosecond);

void BM_RefreshFieldCombosOf200Columns(benchmark::State &state)
{
    auto wizard = openWizard(csvFile(10, 200));
    for (auto _ : state)
        wizard->refreshFieldCombos();
    state.counters["columns"] = wizard->gridModel()->columnCount();
}
BENCHMARK(BM_RefreshFieldCombosOf200Columns)->Unit(benchmark::kMillisecond);

// A plain list: first name, last name, group (three to a party), table
// (empty, or with tables a name the plan lacks, ten guests to a table), meal
// and RSVP.
QList<QStringList> plainGuestRows(int rows, bool tables = false)
{
    QList<QStringList> table;
    table << QStringList{QStringLiteral("First name"), QStringLiteral("Last name"),
                         QStringLiteral("Group"), QStringLiteral("Table"), QStringLiteral("Meal"),
                         QStringLiteral("RSVP")};
    for (int r = 0; r < rows; ++r) {
        table << QStringList{QStringLiteral("First%1").arg(r), QStringLiteral("Last%1").arg(r / 3),
                             QStringLiteral("Party %1").arg(r / 3),
                             tables ? QStringLiteral("Table %1").arg(r / 10) : QString(),
                             r % 2 ? QStringLiteral("Fish") : QStringLiteral("Beef"),
                             r % 4 ? QStringLiteral("Accepted") : QStringLiteral("Invited")};
    }
    return table;
}

QString plainListFile(int rows, bool workbook, bool tables = false)
{
    const QString path = g_dir->filePath(QStringLiteral("plain_%1%2.%3")
                                                 .arg(rows)
                                                 .arg(tables ? "_tables" : "")
                                                 .arg(workbook ? "xlsx" : "csv"));
    if (QFile::exists(path))
        return path;
    const QList<QStringList> table = plainGuestRows(rows, tables);
    if (workbook) {
        QString error;
        return writeSpreadsheetFile(path, QStringLiteral("Guests"), table, true, &error)
                ? path
                : QString();
    }
    QString text;
    for (const QStringList &row : table)
        text += joinFields(false, row, QStringLiteral(",")) + QLatin1Char('\n');
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(text.toUtf8());
    return path;
}

// Next to OK as a user clicks them; opening the file and mapping the columns
// are not timed.
void importThroughWizard(benchmark::State &state, bool workbook, bool tables = false)
{
    const int rows = int(state.range(0));
    const QString path = plainListFile(rows, workbook, tables);
    if (path.isEmpty()) {
        state.SkipWithError("no source file");
        return;
    }
    const int fields[6] = {MNImportField::FirstName, MNImportField::LastName,
                           MNImportField::Group, MNImportField::Table, MNImportField::Meal, 16};
    for (auto _ : state) {
        state.PauseTiming();
        MNDocument plan;
        auto wizard = openWizardOn(plan, path);
        for (int column = 0; column < 6; ++column) {
            if (QComboBox *combo = wizard->fieldCombo(column))
                combo->setCurrentIndex(fields[column]);
        }
        QCoreApplication::processEvents();
        state.ResumeTiming();
        wizard->next();
        wizard->accept();
        QCoreApplication::processEvents();
        state.PauseTiming();
        // A worksheet's header row may still come in as a guest.
        if (plan.guests().size() < rows) {
            state.SkipWithError(qPrintable(QStringLiteral("%1 guests imported, not %2")
                                                   .arg(plan.guests().size())
                                                   .arg(rows)));
            return;
        }
        wizard.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

void BM_CsvNextToOk(benchmark::State &state)
{
    importThroughWizard(state, false);
}
BENCHMARK(BM_CsvNextToOk)->Arg(2000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)
        ->Iterations(1);

// Every row names a table the plan lacks: one issue per row.
void BM_CsvNextToOkUnknownTables(benchmark::State &state)
{
    importThroughWizard(state, false, true);
}
BENCHMARK(BM_CsvNextToOkUnknownTables)->Arg(10000)->Arg(25000)->Arg(50000)
        ->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WorkbookNextToOk(benchmark::State &state)
{
    importThroughWizard(state, true);
}
BENCHMARK(BM_WorkbookNextToOk)->Arg(2000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)
        ->Iterations(1);

// The first page as the user meets it: the wizard opened on a plain list of
// six columns, shown, and its events handled until the grid is painted.
QString bigPlainCsv(int rows)
{
    const QString path = g_dir->filePath(QStringLiteral("bigplain_%1.csv").arg(rows));
    if (QFile::exists(path))
        return path;
    QByteArray text = "First name,Last name,Group,Table,Meal,RSVP\n";
    text.reserve(qsizetype(rows) * 56);
    for (int r = 0; r < rows; ++r) {
        text += "First" + QByteArray::number(r) + ",Last" + QByteArray::number(r / 3) + ",Party "
                + QByteArray::number(r / 3) + ",," + (r % 2 ? "Fish" : "Beef") + ","
                + (r % 4 ? "Accepted" : "Invited") + "\n";
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(text);
    return path;
}

void showWizardOn(benchmark::State &state, const QString &path, int expectedRows)
{
    if (path.isEmpty()) {
        state.SkipWithError("no source file");
        return;
    }
    resetPeakMemory();
    for (auto _ : state) {
        MNDocument plan;
        auto wizard = openWizardOn(plan, path);
        wizard->show();
        QCoreApplication::processEvents();
        if (expectedRows >= 0 && wizard->gridModel()->rowCount() < expectedRows) {
            state.SkipWithError("the source was not read");
            return;
        }
        wizard.reset();
        QCoreApplication::processEvents();
    }
    state.counters["peak_MB"] = peakMemoryMb();
    state.counters["file_MB"] = double(QFileInfo(path).size()) / (1 << 20);
}

void BM_CsvShownInWizard(benchmark::State &state)
{
    const int rows = int(state.range(0));
    showWizardOn(state, bigPlainCsv(rows), rows);
    state.counters["rows"] = rows;
}
BENCHMARK(BM_CsvShownInWizard)->Arg(10000)->Arg(100000)->Arg(1000000)
        ->Unit(benchmark::kMillisecond)->Iterations(1);

// A header and two rows of 1,000 to 16,384 columns: the page shown with a
// field chooser for every column.
void BM_WideCsvShownInWizard(benchmark::State &state)
{
    const int columns = int(state.range(0));
    showWizardOn(state, csvFile(2, columns), 3);
    state.counters["columns"] = columns;
}
BENCHMARK(BM_WideCsvShownInWizard)->Arg(1000)->Arg(4096)->Arg(16384)
        ->Unit(benchmark::kMillisecond)->Iterations(1);

// 64 MB text sources of hostile shapes through the wizard: read within the
// goal or refused with a message.
QString hostileText(const QString &name, const QByteArray &bytes)
{
    const QString path = g_dir->filePath(name);
    QFile file(path);
    if (!QFile::exists(path) && file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

void BM_HostileTextInWizard(benchmark::State &state)
{
    constexpr qint64 size = qint64(64) << 20;
    QString path;
    switch (state.range(0)) {
    case 0:
        path = hostileText(QStringLiteral("quotes.csv"), mnhostileimports::manyQuotes(size - 8));
        state.SetLabel("64 MB of quotes");
        break;
    case 1:
        path = hostileText(QStringLiteral("quoted.csv"), mnhostileimports::quotedField(size - 64));
        state.SetLabel("one quoted 64 MB field");
        break;
    case 2:
        path = hostileText(QStringLiteral("columns.csv"), mnhostileimports::manyColumns(size - 8));
        state.SetLabel("one line of 64 million columns");
        break;
    default: {
        QByteArray line = "First name,Last name";
        line += QByteArray(size - line.size(), 'x');
        path = hostileText(QStringLiteral("nobreaks.txt"), line);
        state.SetLabel("64 MB with no line break");
        break;
    }
    }
    showWizardOn(state, path, -1);
}
BENCHMARK(BM_HostileTextInWizard)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)
        ->Iterations(1);

// Millions of records that hold nothing through the wizard, from the file
// chosen to the page showing its rows: encoding, separator and header
// guessed, the records read, the grid filled. Lines of separators alone
// (commas, or tabs in tab-separated text) and blank lines are passed over,
// and the one guest after them is the grid's one row; a row of one empty
// quoted field is a row of one empty cell.
struct BlankRecordsShape
{
    const char *label;
    const char *file;
    QByteArray (*text)();
    // The guest the grid ends with, or none for rows of blanks alone.
    bool guest;
};

const BlankRecordsShape blankRecordsShapes[] = {
    { "2,000,000 lines of 30 commas and one guest", "commas.csv",
      [] {
          return "First name,Last name\n" + QByteArray(30, ',').append('\n').repeated(2000000)
                  + "Ann,Smith\n";
      },
      true },
    { "8,000,000 rows of one empty quoted field", "emptyquoted.csv",
      [] { return QByteArray("\"\"\n").repeated(8000000); }, false },
    { "32,000,000 blank lines, Windows line ends, and one guest", "blanklines.csv",
      [] {
          return "First name,Last name\r\n" + QByteArray("\r\n").repeated(32000000)
                  + "Ann,Smith\r\n";
      },
      true },
    { "2,000,000 lines of 30 tabs and one guest, tab-separated", "tabs.txt",
      [] {
          return "First name\tLast name\n" + QByteArray(30, '\t').append('\n').repeated(2000000)
                  + "Ann\tSmith\n";
      },
      true },
    { "2,200,000 rows of 10 empty quoted fields and one guest", "emptyquotedrows.csv",
      [] {
          return "First name,Last name\n"
                  + QByteArray("\"\",").repeated(9).append("\"\"\n").repeated(2200000)
                  + "Ann,Smith\n";
      },
      true },
    { "2,000,000 lines of 30 commas and one guest, Windows line ends", "commascrlf.csv",
      [] {
          return "First name,Last name\r\n"
                  + QByteArray(30, ',').append("\r\n").repeated(2000000) + "Ann,Smith\r\n";
      },
      true },
};

void BM_BlankRecordsInWizard(benchmark::State &state)
{
    const BlankRecordsShape &shape = blankRecordsShapes[state.range(0)];
    const QString path = hostileText(QString::fromLatin1(shape.file), shape.text());
    state.SetLabel(shape.label);
    showWizardOn(state, path, shape.guest ? 2 : 8000001);
    if (!shape.guest || state.error_occurred())
        return;
    // The guest after the blank records is the one row read.
    MNDocument plan;
    auto wizard = openWizardOn(plan, path);
    const MNImportGridModel *grid = wizard->gridModel();
    if (grid->rowCount() != 2 || grid->text(1, 0) != QLatin1String("Ann")
        || grid->text(1, 1) != QLatin1String("Smith"))
        state.SkipWithError("the guest was not read");
}
BENCHMARK(BM_BlankRecordsInWizard)
        ->DenseRange(0, int(std::size(blankRecordsShapes)) - 1)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);

// A workbook of rows x 20 real cells, written once per run.
QString manyCellWorkbook(int rows)
{
    const QString path = g_dir->filePath(QStringLiteral("cells_%1.xlsx").arg(rows));
    if (QFile::exists(path)
        || mnhostileimports::writeZip(path,
                                      mnhostileimports::package(
                                              mnhostileimports::wideRows(rows, 20))))
        return path;
    return QString();
}

// Workbooks of many real cells: those over the cell limit are refused.
void BM_ManyCellWorkbookInWizard(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const QString path = manyCellWorkbook(rows);
    if (path.isEmpty()) {
        state.SkipWithError("no workbook");
        return;
    }
    showWizardOn(state, path, -1);
    state.counters["cells"] = double(rows) * 20;
}
BENCHMARK(BM_ManyCellWorkbookInWizard)->Arg(50000)->Arg(110000)->Arg(250000)
        ->Unit(benchmark::kMillisecond)->Iterations(1);

// The same workbooks through the reader alone.
void BM_ManyCellWorkbookLoad(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const QString path = manyCellWorkbook(rows);
    if (path.isEmpty()) {
        state.SkipWithError("no workbook");
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<MNSpreadsheetBook> book = createSpreadsheetBook(path);
        const bool loaded = book->load(path);
        state.SetLabel(loaded ? "read" : book->errorText().toStdString());
    }
}
BENCHMARK(BM_ManyCellWorkbookLoad)->Arg(50000)->Arg(110000)->Arg(250000)
        ->Unit(benchmark::kMillisecond)->Iterations(1);

// Workbooks of hostile shapes through the wizard: read within the goal or
// refused by name, with the peak memory.
void BM_HostileWorkbookInWizard(benchmark::State &state)
{
    namespace hi = mnhostileimports;
    const int shape = int(state.range(0));
    static const char *const labels[] = { "3M inline-string cells", "3M prefixed cells",
                                          "UTF-16 sheet of 3M values",
                                          "17M empty shared strings",
                                          "1,000,000 x 2 shared strings" };
    const QString path = g_dir->filePath(QStringLiteral("hostile_%1.xlsx").arg(shape));
    if (!QFile::exists(path)) {
        QMap<QString, QByteArray> parts;
        switch (shape) {
        case 0:
            parts = hi::package(hi::inlineStringCells(3000000));
            break;
        case 1:
            parts = hi::prefixedPackage(3000000);
            break;
        case 2:
            parts = hi::utf16Package(hi::wideRows(150000, 20));
            break;
        case 3:
            parts = hi::emptySharedStringsPackage(17000000);
            break;
        default:
            parts = hi::sharedStringRowsPackage(1000000);
            break;
        }
        if (!hi::writeZip(path, parts)) {
            state.SkipWithError("no workbook");
            return;
        }
    }
    {
        std::unique_ptr<MNSpreadsheetBook> book = createSpreadsheetBook(path);
        state.SetLabel(std::string(labels[shape]) + ": "
                       + (book->load(path) ? std::string("read")
                                           : book->errorText().toStdString()));
    }
    showWizardOn(state, path, -1);
}
BENCHMARK(BM_HostileWorkbookInWizard)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)
        ->Iterations(1);

// The saved mappings file at every limit of its reader at once (9,999
// mappings, about 100,000 elements and 1,000,000 attributes, 64 MB): read as the
// first File > Import reads it, and written back as a save over one of its
// mappings does, with the peak memory.
void BM_MappingFileAtLimits(benchmark::State &state)
{
    const bool write = state.range(0) != 0;
    const QString path = g_dir->filePath(QStringLiteral("imports_%1.xml").arg(write));
    const QByteArray bytes =
            mnhostileimports::mappingFileAtLimits(9999, 9, 10, (qint64(64) << 20) - 4096);
    resetPeakMemory();
    for (auto _ : state) {
        state.PauseTiming();
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            state.SkipWithError("no file");
            return;
        }
        file.close();
        state.ResumeTiming();
        QList<MNImportMapping> mappings;
        QStringList problems;
        bool done = false;
        if (write) {
            // As the wizard saves one over the first: the file's mappings
            // are listed, the first replaced by a smaller one.
            state.PauseTiming();
            readImportMappingFile(path, mappings, &problems);
            state.ResumeTiming();
            MNImportMapping replaced;
            replaced.name = QStringLiteral("m0");
            replaced.setField(0, QStringLiteral("first_name"));
            replaced.format.clear();
            replaced.columnSeparator.clear();
            replaced.rowSeparator.clear();
            replaced.textEncoding.clear();
            mappings.removeFirst();
            mappings << replaced;
            QString error;
            done = writeImportMappingFile(path, mappings, &error);
            QList<MNImportMapping> readBack;
            state.PauseTiming();
            const bool readable = readImportMappingFile(path, readBack);
            state.ResumeTiming();
            state.SetLabel(done ? (readable ? "written, " + std::to_string(readBack.size())
                                                   + " read back"
                                            : std::string("written, not read back"))
                                : error.left(200).toStdString());
        } else {
            done = readImportMappingFile(path, mappings, &problems);
            state.SetLabel(std::to_string(mappings.size()) + " read, "
                           + problems.join(QLatin1Char(' ')).left(200).toStdString());
        }
        benchmark::DoNotOptimize(done);
    }
    state.counters["peak_MB"] = peakMemoryMb();
}
BENCHMARK(BM_MappingFileAtLimits)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QApplication>(
            argc, argv,
            [] {
                g_bigGrid.reset();
                g_plan.reset();
                setMessageBoxTestHook(nullptr);
            },
            [](MNBenchEnvironment &environment) {
                g_dir = &environment.dir;
                g_plan = std::make_unique<MNDocument>();
                // A size prompt would wait for an answer: import. The
                // mapping is not saved (that would ask for a name).
                setMessageBoxTestHook([](const MNMessageBoxRequest &request) {
                    return request.text.contains(QStringLiteral("Save this import mapping"))
                            ? 1
                            : 0;
                });
            });
}
