// The guest-import readers against hostile and mutated input. Run by hand:
//   QT_QPA_PLATFORM=offscreen mnimportfuzz fuzz workbook|text|vcard|mapping [count] [seed]
// reads count mutated inputs in this process, each as the wizard reads it;
// the input being read is kept as import-fuzz-current.<suffix> in the current
// folder, so a crash leaves it behind. Prints how many were read and refused.
//   QT_QPA_PLATFORM=offscreen mnimportfuzz cases
// reads each hostile case once in a child process and prints its outcome,
// time, largest resident size and the reader's message;
//   mnimportfuzz case NAME   reads one case in this process (for
// /usr/bin/time -v); mnimportfuzz list   names the cases.
#include "mnfiles.h"
#include "mnimportmapping.h"
#include "mnimportsource.h"
#include "mnspreadsheet.h"
#include "mnspreadsheetreader.h"
#include "mnsystem.h"
#include "mnvcardreader.h"

#include "mndocument.h"
#include "mnhostileimports.h"
#include "mnplanmutator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace hi = mnhostileimports;

namespace {

// Whatever stands at the path is removed first, because opening it would follow a link or wait on
// a FIFO instead of making a plain file. A short write counts as failure, since write returns the
// number of bytes taken, or -1.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile::remove(path);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A read as the wizard makes it; true when read, false when refused, with
// what the user would be told.
bool readWorkbook(const QString &path, QString *message)
{
    // The book must outlive the loop below: the sheets are looked up in it by name and their rows
    // are read through it.
    std::unique_ptr<MNSpreadsheetBook> book = createSpreadsheetBook(path);
    if (!book->load(path)) {
        *message = book->errorText();
        return false;
    }
    int rows = 0;
    QStringList problems;
    for (const auto &entry : spreadsheetSheetList(book.get())) {
        const MNSpreadsheetSheet *sheet = findSpreadsheetSheet(book.get(), entry.first);
        MNSheetRows read;
        QString error;
        // The cell limit is handed over afresh for each sheet. The first refused sheet ends the
        // read, so a workbook counts as read only when its sheets all pass.
        if (!spreadsheetSheetRows(book.get(), sheet, book->limits().maxCells, &read, &error)) {
            *message = error;
            return false;
        }
        // The header rows must be guessed before the next statement moves read.rows away. Only the
        // rows are moved, so columnCount and problems can still be used.
        const int header = guessSheetHeaderRows(read.rows);
        const MNSourceTable table =
                tableFromSheetRows(std::move(read.rows), read.columnCount, header);
        rows += table.cells.rowCount();
        problems += read.problems;
    }
    *message = QStringLiteral("%1 rows").arg(rows);
    // Unreadable cells don't make the workbook refused: they are named in the message and the
    // result stays true.
    if (!problems.isEmpty())
        *message += QStringLiteral("; unreadable: ") + problems.join(QStringLiteral(", "));
    return true;
}

bool readText(const QString &path, QString *message)
{
    const MNSourceGuess guess = guessSource(path, true);
    const auto text = readTextSourceFile(path, MNTextEncoding::Automatic, message);
    if (!text)
        return false;
    MNTextSourceSettings settings;
    // Any guess but Csv is read as Custom, and any separator but a tab becomes a comma.
    settings.format = guess.kind == MNSourceKind::Csv ? MNDelimitedFormat::Csv
                                                      : MNDelimitedFormat::Custom;
    settings.fieldSeparator =
            guess.fieldSeparator == MNFieldSeparatorChoice::Tab ? QStringLiteral("\t")
                                                                 : QStringLiteral(",");
    settings.ignoreFirst = guess.ignoreFirst.value_or(0);
    const MNSourceTable table = readTextSource(*text, settings);
    // A refusal can come at two stages: an empty result when the file is read, with the message
    // passed down to be filled, or a reason in the table once the text is split.
    if (!table.refused.isEmpty()) {
        *message = table.refused;
        return false;
    }
    *message = QStringLiteral("%1 rows x %2 columns").arg(table.cells.rowCount()).arg(table.columnCount);
    return true;
}

bool readCards(const QString &path, QString *message)
{
    QByteArray bytes;
    if (!readRegularFile(path, &bytes, message))
        return false;
    MNDocument doc;
    // The callback gives the same answer, 0, whatever two strings it is handed, so the run needs
    // nobody at the keyboard. The reader works on doc, which is declared first and so outlives it.
    MNVCardReader reader(&doc, [](const QString &, const QString &) { return 0; });
    if (!reader.readFile(bytes, message))
        return false;
    reader.finish();
    *message = QStringLiteral("%1 guests of %2 cards, %3 without a name")
                       .arg(reader.addedGuests().size())
                       .arg(reader.cardsFound())
                       .arg(reader.cardsWithoutName());
    // A file without a single card counts as refused even though readFile accepted it; the message
    // then says 0 cards.
    return reader.cardsFound() > 0;
}

bool readMappings(const QString &path, QString *message)
{
    QList<MNImportMapping> mappings;
    QStringList problems;
    // Success is judged by the problem list alone: one problem makes the file refused, even if
    // other mappings were read and counted. Only the first problem is shown, to keep the output to
    // one line.
    readImportMappingFile(path, mappings, &problems);
    *message = QStringLiteral("%1 mappings").arg(mappings.size());
    if (!problems.isEmpty())
        *message += QStringLiteral("; ") + problems.first();
    return problems.isEmpty();
}

using Reader = std::function<bool(const QString &, QString *)>;

// One hostile input: how to make its file and which reader gets it. No expected outcome is stored;
// the outcome is printed for a person to judge. The suffix ends the file name, which the readers
// get to see through the path.
struct Case
{
    // Also the key for "case NAME", matched exactly. The first match is run and ends the search,
    // so a second case of the same name could not be reached that way.
    QByteArray name;
    QString suffix;
    Reader read;
    // Writes the case's file at the path (or makes the path something else).
    std::function<bool(const QString &)> make;
};

// Wraps a builder so that it runs only when the case's file is made. Listing the cases therefore
// doesn't build the 64 MB texts.
std::function<bool(const QString &)> bytes(std::function<QByteArray()> make)
{
    return [make](const QString &path) { return writeFile(path, make()); };
}

// The same delay for workbooks: the map of part names to contents is built and zipped only when
// the file is wanted.
std::function<bool(const QString &)> zip(std::function<QMap<QString, QByteArray>()> make)
{
    return [make](const QString &path) { return hi::writeZip(path, make()); };
}

QList<Case> cases()
{
    const Reader book = readWorkbook;
    const Reader text = readText;
    const Reader cards = readCards;
    const Reader maps = readMappings;
    const QString xlsx = QStringLiteral("xlsx");
    const QString csv = QStringLiteral("csv");
    const QString vcf = QStringLiteral("vcf");
    const QString xml = QStringLiteral("xml");
    QList<Case> list;
    // Far cells.
    list << Case { "A1 and XFD1048576", xlsx, book,
                   zip([] { return hi::package(hi::farCellSheet(0, "XFD1048576", 1048576)); }) };
    // Column ALL is 1 x 676 + 12 x 26 + 12 = 1000, so the rectangle from A1 to the far cell spans
    // 1000 x 200000 = 200 million cells.
    list << Case { "2000 guests and ALL200000", xlsx, book,
                   zip([] { return hi::package(hi::farCellSheet(2000, "ALL200000", 200000)); }) };
    // 1000 x 2001 = 2001000 cells, just over two million.
    list << Case { "1000 rows x 2001 columns", xlsx, book,
                   zip([] { return hi::package(hi::wideRows(1000, 2001)); }) };
    // Mapping files.
    list << Case { "field_index 2000000000", xml, maps, bytes([] {
                       // 2000000000 is below 2147483647, so it still fits a signed 32-bit int and
                       // can't be caught as an overflow when parsed as one.
                       return hi::mappingFile(hi::farColumnMapping(2000000000));
                   }) };
    list << Case { "selection of 60000 values", xml, maps,
                   bytes([] { return hi::mappingFile(hi::selectionMapping(60000)); }) };
    list << Case { "200000 mappings", xml, maps, bytes([] { return hi::manyMappings(200000); }) };
    // Code that calls itself once per level would need 100000 stack frames here.
    list << Case { "mapping nested 100000 deep", xml, maps,
                   bytes([] { return hi::deepMapping(100000); }) };
    // Not files.
    for (const QString &suffix : { csv, xlsx, vcf, xml }) {
        const Reader reader = suffix == csv ? text : suffix == xlsx ? book : suffix == vcf ? cards : maps;
        // /dev/zero never ends, so a reader that goes on to the end of the file would fill its
        // memory.
        list << Case { "/dev/zero linked as ." + suffix.toLatin1(), suffix, reader,
                       [](const QString &path) {
                           // QFile::link doesn't replace an existing entry, so the name must be
                           // free. Removing the path later deletes the link, not the device.
                           QFile::remove(path);
                           return QFile::link(QStringLiteral("/dev/zero"), path);
                       } };
        // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a
        // reader that simply opens it hangs.
        list << Case { "FIFO as ." + suffix.toLatin1(), suffix, reader, [](const QString &path) {
                           QFile::remove(path);
                           return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
                       } };
    }
    // Growing an empty file by resize fills it with zero bytes without writing them out. 65 << 20
    // is 68157440 bytes, 1 MiB more than the 64 MB that the cases below stay just under.
    list << Case { "65 MB text", csv, text, [](const QString &path) {
                       QFile file(path);
                       QFile::remove(path);
                       return file.open(QIODevice::WriteOnly) && file.resize(qint64(65) << 20);
                   } };
    // vCards.
    list << Case { "vCard UTF-16 LE", vcf, cards, bytes([] { return hi::utf16Card(false); }) };
    list << Case { "vCard UTF-16 BE", vcf, cards, bytes([] { return hi::utf16Card(true); }) };
    list << Case { "vCard WINDOWS-1252", vcf, cards, bytes(hi::windows1252Card) };
    list << Case { "vCard soft break before END", vcf, cards, bytes(hi::softBreakBeforeEnd) };
    list << Case { "vCard BEGIN without END", vcf, cards, bytes(hi::beginWithoutEnd) };
    list << Case { "vCard 5 stray ENDs", vcf, cards, bytes([] { return hi::strayEnds(5); }) };
    list << Case { "vCard AGENT", vcf, cards, bytes(hi::agentCard) };
    // 67108864 - 16 = 67108848, so the size asked for stays just below 64 MiB.
    list << Case { "vCard 64 MB, no line break", vcf, cards,
                   bytes([] { return hi::noLineBreaks((qint64(64) << 20) - 16); }) };
    // Slow paths.
    list << Case { "64 MB of quotes", csv, text,
                   bytes([] { return hi::manyQuotes((qint64(64) << 20) - 16); }) };
    list << Case { "quoted field of 64 MB", csv, text,
                   bytes([] { return hi::quotedField((qint64(64) << 20) - 64); }) };
    list << Case { "1000000 rows", csv, text, bytes([] { return hi::manyRows(1000000); }) };
    list << Case { "one line of 64 MB of commas", csv, text,
                   bytes([] { return hi::manyColumns((qint64(64) << 20) - 16); }) };
    // The sheet is asked for with one row and one column; the bulk lies in the strings passed as
    // the second argument.
    list << Case { "sheet bomb, 600 MB of strings", xlsx, book,
                   zip([] { return hi::package(hi::wideRows(1, 1), hi::sheetBombStrings(600)); }) };
    // Messages.
    list << Case { "encrypted workbook", xlsx, book, bytes(hi::encryptedWorkbook) };
    // Plain text under a workbook's suffix, so the name and the content disagree.
    list << Case { "CSV named .xlsx", xlsx, book, bytes([] { return hi::manyRows(10); }) };
    list << Case { "truncated workbook", xlsx, book, [](const QString &path) {
                       if (!hi::writeZip(path, hi::package(hi::farCellSheet(100, "C200", 200))))
                           return false;
                       // A zip file keeps its directory at the end, so cutting off the second half
                       // loses it. ReadWrite is needed because WriteOnly alone would empty the
                       // file before its size is taken.
                       QFile file(path);
                       return file.open(QIODevice::ReadWrite) && file.resize(file.size() / 2);
                   } };
    list << Case { "unreadable cells", xlsx, book,
                   zip([] { return hi::package(hi::unreadableCells()); }) };
    return list;
}

// The time covers the read alone, not the making of the file. The result is 0 for a refusal too,
// since refusing hostile input is a proper outcome.
int runCase(const Case &c, const QString &path)
{
    QElapsedTimer clock;
    clock.start();
    QString message;
    const bool read = c.read(path, &message);
    std::printf("%-34s %-7s %6lld ms  %s\n", c.name.constData(), read ? "read" : "refused",
                static_cast<long long>(clock.elapsed()), message.toUtf8().constData());
    return 0;
}

// The parent makes the file and a forked child reads it, so a crash, hang or memory limit ends
// that child and the next case still runs. The result is 1 if any child failed to exit normally.
int runCases(int seconds, qint64 megabytes)
{
    QTemporaryDir dir;
    int failures = 0;
    for (const Case &c : cases()) {
        const QString path = dir.filePath(QStringLiteral("case.") + c.suffix);
        if (!c.make(path)) {
            std::printf("%-34s could not be made\n", c.name.constData());
            continue;
        }
        // Text still in the buffer would be copied by fork and printed a second time by the child.
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0) {
            // Set in the child only, so the parent keeps its own limits. With 4096 the address
            // space ends at 4 GiB; an allocation beyond it fails, and an uncaught bad_alloc then
            // aborts the child, which shows up as a signal.
            rlimit memory { rlim_t(megabytes) << 20, rlim_t(megabytes) << 20 };
            setrlimit(RLIMIT_AS, &memory);
            // SIGALRM kills the child by default, which turns a hang into a reported failure. It
            // must be set after fork, as a child doesn't inherit a pending alarm.
            alarm(unsigned(seconds));
            runCase(c, path);
            std::fflush(stdout);
            // Leaving by _exit skips destructors and exit handlers, so the child doesn't delete
            // the temporary folder that the parent still uses. It doesn't flush stdout either,
            // hence the line before.
            _exit(0);
        }
        int status = 0;
        rusage usage {};
        // wait4 reports the usage of this one child, whereas getrusage for children would give the
        // largest peak among those waited for so far.
        wait4(child, &status, 0, &usage);
        if (!WIFEXITED(status)) {
            ++failures;
            std::printf("%-34s FAILED (signal %d)\n", c.name.constData(),
                        WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        }
        // Linux gives ru_maxrss in kilobytes: 204800 prints as 200 MB.
        std::printf("%-34s peak %ld MB\n", c.name.constData(), usage.ru_maxrss / 1024);
        // Cases with the same suffix share one path, so the link, FIFO or file must be gone before
        // the next is made.
        QFile::remove(path);
    }
    return failures > 0 ? 1 : 0;
}

// Seeds for the mutations: small sources of each kind.
QList<QByteArray> seeds(const QString &kind)
{
    if (kind == QLatin1String("text"))
        return { hi::manyRows(20), "a\tb\tc\n1\t2\t3\n", "\"a,\"\"b\",c\r\n\"x\ny\",z\r\n",
                 hi::manyQuotes(200), hi::quotedField(300), "First name;Last name\nAnn;Lee\n" };
    if (kind == QLatin1String("vcard"))
        return { hi::windows1252Card(), hi::softBreakBeforeEnd(), hi::beginWithoutEnd(),
                 hi::strayEnds(3), hi::agentCard(), hi::utf16Card(false),
                 hi::card("FN:Ann Lee\r\nN:Lee;Ann;;;\r\nORG:Co\r\nADR;HOME:;;1 St;Town;;1;UK\r\n"
                          "TEL;TYPE=HOME,VOICE:1\r\nCATEGORIES:Fam\r\n") };
    if (kind == QLatin1String("mapping"))
        return { hi::mappingFile(hi::selectionMapping(20)), hi::mappingFile(hi::farColumnMapping(9)),
                 hi::manyMappings(5) };
    // The long strings need at least 8000 + 3000 x 2 = 14000 bytes, more than the 8224 that one
    // BIFF8 record can hold.
    if (kind == QLatin1String("xls"))
        return { xlsWorkbook(QStringLiteral("Data"),
                             { { "a", QString(8000, QLatin1Char('x')) },
                               { QString::fromUtf8("Zo\u00eb"), QString(3000, QChar(0x65e5)) } },
                             true),
                 xlsWorkbook(QStringLiteral("S"), { { "1", "2" } }, false) };
    // These are sheet contents, not whole packages; runFuzz wraps them after mutating. An unknown
    // kind ends up here too, matching the xlsx fallbacks in runFuzz.
    return { hi::farCellSheet(20, "D40", 40), hi::unreadableCells(),
             hi::wideRows(3, 20), "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>" };
}

int runFuzz(const QString &kind, qint64 count, int seed)
{
    seedRandom(uint(seed));
    const QList<QByteArray> sources = seeds(kind);
    // Seeds, suffix and reader are each chosen from kind and must agree. The kind xls shares
    // readWorkbook with xlsx but keeps its own suffix, because the book is created from the path.
    const QString suffix = kind == QLatin1String("text")      ? QStringLiteral("csv")
            : kind == QLatin1String("vcard")                  ? QStringLiteral("vcf")
            : kind == QLatin1String("mapping")                ? QStringLiteral("xml")
            : kind == QLatin1String("xls")                    ? QStringLiteral("xls")
                                                              : QStringLiteral("xlsx");
    const Reader reader = kind == QLatin1String("text")  ? Reader(readText)
            : kind == QLatin1String("vcard")             ? Reader(readCards)
            : kind == QLatin1String("mapping")           ? Reader(readMappings)
                                                         : Reader(readWorkbook);
    // The name is fixed, so each input replaces the one before, and two runs of the same kind need
    // different folders.
    const QString path = QDir::current().filePath(QStringLiteral("import-fuzz-current.") + suffix);
    qint64 read = 0;
    QElapsedTimer clock;
    clock.start();
    qint64 slowest = 0;
    for (qint64 i = 0; i < count; ++i) {
        // A copy is mutated, so the seed itself stays as it was for later draws.
        QByteArray input = sources.at(mnmutate::draw(int(sources.size())));
        // Between 1 and 8 changes, applied on top of each other.
        const int changes = 1 + mnmutate::draw(8);
        for (int k = 0; k < changes; ++k)
            mnmutate::mutate(input);
        bool made = false;
        if (suffix == QLatin1String("xlsx")) {
            // The damaged sheet goes into a freshly built package, so the zip layer still opens
            // and the damage reaches the sheet parser. Mutating finished zip bytes would mostly
            // fail earlier, at the checksums.
            QMap<QString, QByteArray> parts = hi::package(input);
            // Now and then the package itself is damaged, not only its sheet.
            if (mnmutate::draw(4) == 0) {
                const QString part = parts.keys().at(mnmutate::draw(int(parts.size())));
                mnmutate::mutate(parts[part]);
            }
            made = hi::writeZip(path, parts);
            // About one package in eight is also damaged as zipped bytes, to reach the zip reading
            // itself.
            if (made && mnmutate::draw(8) == 0) {
                QFile file(path);
                if (file.open(QIODevice::ReadWrite)) {
                    QByteArray zipped = file.readAll();
                    mnmutate::mutate(zipped);
                    // readAll left the position at the end. Going back and emptying the file keeps
                    // a shorter result from being followed by old bytes.
                    file.seek(0);
                    file.resize(0);
                    file.write(zipped);
                }
            }
        } else {
            made = writeFile(path, input);
        }
        if (!made)
            continue;
        QElapsedTimer one;
        one.start();
        QString message;
        if (reader(path, &message))
            ++read;
        slowest = std::max(slowest, one.elapsed());
        // With the default count of 1000 no progress line appears. The flush matters when output
        // goes to a file, as a crash would lose buffered lines.
        if ((i + 1) % 10000 == 0) {
            std::printf("%lld inputs, %lld read, slowest %lld ms, %lld s\n",
                        static_cast<long long>(i + 1), static_cast<long long>(read),
                        static_cast<long long>(slowest),
                        static_cast<long long>(clock.elapsed() / 1000));
            std::fflush(stdout);
        }
    }
    // Reached only if the process survived the whole loop, which is what lets the summary say "no
    // crash".
    QFile::remove(path);
    std::printf("%s: %lld inputs, %lld read, %lld refused, no crash, slowest %lld ms\n",
                qPrintable(kind), static_cast<long long>(count), static_cast<long long>(read),
                static_cast<long long>(count - read), static_cast<long long>(slowest));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // arguments() leaves out the options Qt handles itself, such as -platform, so the positions
    // below hold. A missing argument gives an empty string or the stated default.
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("fuzz"))
        return runFuzz(args.value(2, QStringLiteral("workbook")),
                       args.value(3, QStringLiteral("1000")).toLongLong(),
                       args.value(4, QStringLiteral("1")).toInt());
    // Two optional numbers set the seconds and megabytes per case: "cases 10 512" allows 10 s and
    // 512 MB.
    if (args.value(1) == QLatin1String("cases"))
        return runCases(args.value(2, QStringLiteral("60")).toInt(),
                        args.value(3, QStringLiteral("4096")).toLongLong());
    if (args.value(1) == QLatin1String("list")) {
        for (const Case &c : cases())
            std::printf("%s\n", c.name.constData());
        return 0;
    }
    // Runs without the time and memory limits of runCases, so a hanging case really hangs. The
    // exit status is 0 for read or refused, and 2 if the name is unknown or the file can't be
    // made.
    if (args.value(1) == QLatin1String("case")) {
        QTemporaryDir dir;
        for (const Case &c : cases()) {
            if (QString::fromLatin1(c.name) != args.value(2))
                continue;
            const QString path = dir.filePath(QStringLiteral("case.") + c.suffix);
            if (!c.make(path))
                return 2;
            return runCase(c, path);
        }
        return 2;
    }
    std::fprintf(stderr, "usage: mnimportfuzz fuzz KIND [count] [seed] | cases | case NAME | list\n");
    return 2;
}
