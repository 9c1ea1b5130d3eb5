#include "mnimportsource.h"

#include "mnfiles.h"
#include "mntextfileencoding.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

// One plain pass, which the compiler does many characters at a time.
qsizetype lineEndCount(QStringView text)
{
    qsizetype count = 0;
    for (const QChar c : text)
        count += (c == QLatin1Char('\n')) | (c == QLatin1Char('\r'));
    return count;
}

bool namesAProperty(const QString &line)
{
    static const QStringList words { QStringLiteral("first"),   QStringLiteral("last"),
                                     QStringLiteral("title"),   QStringLiteral("name"),
                                     QStringLiteral("address"), QStringLiteral("email"),
                                     QStringLiteral("phone"),   QStringLiteral("rsvp") };
    for (const QString &word : words) {
        if (line.contains(word, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool passedOver(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t')
            || c == QLatin1Char(',') || c == QLatin1Char(' ') || c == QChar(0xfeff);
}

// Reads no more than it needs: lines up to the first holding a tab or a
// comma and the first two that hold something, a block at a time.
void guessHeaderRow(const QString &path, MNSourceGuess &guess, bool separatorKnown)
{
    QFile file(path);
    if (path.trimmed().isEmpty() || !regularFileProblem(path).isEmpty()
        || !file.open(QIODevice::ReadOnly))
        return;
    bool decided = separatorKnown;
    int nonBlank = 0;
    bool firstNamesProperty = false;
    // The line being read: whether it holds a tab or a comma, and the start
    // of its text without commas, tabs and blanks (enough to name a
    // property).
    bool hasTab = false;
    bool hasComma = false;
    QString bare;
    constexpr qsizetype BareChars = 4096;
    const auto endLine = [&]() {
        if (!decided) {
            if (hasTab) {
                guess.fieldSeparator = MNFieldSeparatorChoice::Tab;
                guess.kind = MNSourceKind::Custom;
                decided = true;
            } else if (hasComma) {
                guess.fieldSeparator = MNFieldSeparatorChoice::Comma;
                guess.kind = MNSourceKind::Csv;
                decided = true;
            }
        }
        if (!bare.isEmpty() && nonBlank++ == 0)
            firstNamesProperty = namesAProperty(bare);
        hasTab = hasComma = false;
        bare.clear();
    };
    // Decoded a block at a time: UTF-8 unless the bytes show another
    // encoding (a byte-order mark, UTF-16 without one).
    std::optional<QStringDecoder> decoder;
    qint64 readBytes = 0;
    while (!(decided && nonBlank > 1) && !file.atEnd() && readBytes < MaxReadFileBytes) {
        const QByteArray bytes = file.read(1 << 16);
        if (bytes.isEmpty())
            break;
        if (!decoder)
            decoder.emplace(unicodeEncodingShown(bytes)
                                    .value_or(MNTextFileEncoding())
                                    .name.constData());
        readBytes += bytes.size();
        const QString block = decoder->decode(bytes);
        // Line ends as the reader takes them: a carriage return alone (old
        // Mac exports) ends a line too.
        const QChar *chars = block.constData();
        const qsizetype size = block.size();
        for (qsizetype i = 0; i < size; ++i) {
            // With the separator known, a line holding nothing yet is passed
            // over to its first character that counts: the line ends,
            // separators and blanks before it change nothing.
            if (decided && bare.isEmpty()) {
                while (i < size && passedOver(chars[i]))
                    ++i;
                if (i == size)
                    break;
            }
            const QChar c = chars[i];
            if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
                endLine();
                if (decided && nonBlank > 1)
                    break;
            } else if (c == QLatin1Char('\t')) {
                hasTab = true;
            } else if (c == QLatin1Char(',')) {
                hasComma = true;
            } else if (nonBlank < 2 && c != QLatin1Char(' ') && c != QChar(0xfeff)
                       && bare.size() < BareChars) {
                // Past the first two lines that hold something, only a tab
                // or a comma is looked for: nothing is kept of the rest.
                bare += c;
            }
        }
    }
    if (!(decided && nonBlank > 1))
        endLine();
    guess.ignoreFirst = nonBlank > 1 && firstNamesProperty ? 1 : 0;
}

} // namespace

MNSourceGuess guessSource(const QString &path, bool guessHeader)
{
    MNSourceGuess guess;
    const QString suffix = QFileInfo(path.trimmed()).suffix().toLower();
    bool separatorKnown = false;
    if (suffix == QLatin1String("csv")) {
        guess.kind = MNSourceKind::Csv;
        if (QFileInfo(path).isFile()) {
            const QMap<QChar, int> counts =
                    delimiterStatistics(path, { QLatin1Char(','), QLatin1Char(';') });
            if (counts.value(QLatin1Char(';')) > counts.value(QLatin1Char(','))) {
                guess.fieldSeparator = MNFieldSeparatorChoice::Other;
                guess.otherFieldSeparator = QStringLiteral(";");
                separatorKnown = true;
            }
        }
    } else {
        guess.kind = isSpreadsheetFile(path) ? MNSourceKind::Spreadsheet : MNSourceKind::Custom;
    }
    if (guessHeader && guess.kind != MNSourceKind::Spreadsheet)
        guessHeaderRow(path, guess, separatorKnown);
    return guess;
}

std::optional<QString> readTextSourceFile(const QString &path, MNTextEncoding encoding,
                                          QString *message)
{
    // UTF-8, read as UTF-8 whatever the choice, is decoded as it is read.
    if (encoding == MNTextEncoding::Automatic || encoding == MNTextEncoding::Utf8) {
        if (std::optional<QString> text = readUtf8TextFile(path, MaxReadFileBytes))
            return text;
    }
    QByteArray bytes;
    if (!readRegularFile(path, &bytes, message))
        return std::nullopt;
    MNDecodedTextFile decoded = decodeText(bytes, encoding);
    bytes.clear();
    // Nothing is read in place of what could not be decoded.
    if (!decoded.problem.isEmpty()) {
        if (message)
            *message = QCoreApplication::translate("MNImportSource", "Unable to read '%1'. %2")
                               .arg(path, decoded.problem);
        return std::nullopt;
    }
    return std::move(decoded.text);
}

MNSourceTable readTextSource(const QString &text, const MNTextSourceSettings &settings,
                             const MNSourceSizePrompts &prompts)
{
    MNSourceTable table;
    int number = 0;
    bool askedColumns = false;
    bool askedRows = false;
    const bool csv = settings.format == MNDelimitedFormat::Csv;
    qsizetype tooMany = 0;
    bool tooManyCells = false;
    MNImportCellsBuilder cells;
    // Fields read unchanged stay spans of the text itself.
    cells.setSource(text);
    const auto allEmpty = [](const QList<QStringView> &fields) {
        return std::all_of(fields.cbegin(), fields.cend(),
                           [](QStringView field) { return field.isEmpty(); });
    };
    static const QRegularExpression commasOnly(QStringLiteral("^,+$"));
    // Records end at line breaks at most once each: room for the cells is
    // made once, from the first row's width, rather than grown row by row
    // over millions of rows, which writes them several times over.
    const bool lineRecords = csv || settings.recordSeparator == QLatin1String("\n");
    readDelimitedFields(
            text, settings.format, settings.recordSeparator, settings.fieldSeparator,
            [&](const QList<QStringView> &fields) {
                ++number;
                if (number < settings.ignoreFirst)
                    return true;
                if (number == settings.ignoreFirst) {
                    for (const QStringView field : fields)
                        table.headers.append(field.toString());
                    return true;
                }
                // A record of commas only: for CSV every field is empty;
                // custom text is the fields and separators, all commas.
                bool commas = false;
                if (csv) {
                    commas = fields.size() > 1 && allEmpty(fields);
                } else {
                    // Joined and matched only when it starts with a comma.
                    const QStringView head = fields.first().isEmpty() && fields.size() > 1
                            ? QStringView(settings.fieldSeparator)
                            : fields.first();
                    if (settings.fieldSeparator.isEmpty() || head.startsWith(QLatin1Char(','))) {
                        QString joined;
                        for (qsizetype f = 0; f < fields.size(); ++f) {
                            if (f > 0)
                                joined += settings.fieldSeparator;
                            joined += fields.at(f);
                        }
                        commas = commasOnly.match(joined).hasMatch();
                    }
                }
                if (commas)
                    return true;
                if (fields.size() > 1000 && !askedColumns) {
                    askedColumns = true;
                    if (prompts.manyColumns && !prompts.manyColumns(int(fields.size()))) {
                        table.cancelled = true;
                        return false;
                    }
                }
                cells.appendRow(fields);
                if (cells.rowCount() == 1 && lineRecords && !fields.isEmpty()) {
                    const qsizetype rest = lineEndCount(text) + 1 - number;
                    const qsizetype width = fields.size();
                    if (rest > 0)
                        cells.reserve(0, std::min(rest, MaxImportGridCells / width + 1) * width);
                }
                if (cells.cellCount() > MaxImportGridCells) {
                    tooManyCells = true;
                    return false;
                }
                if (cells.rowCount() == 10001 && !askedRows) {
                    askedRows = true;
                    if (prompts.manyRows && !prompts.manyRows()) {
                        table.cancelled = true;
                        return false;
                    }
                }
                return true;
            },
            MaxSourceColumns, &tooMany);
    if (tooMany > 0) {
        table = MNSourceTable();
        table.refused = QCoreApplication::translate("MNImportSource",
                                                    "Record %L1 has %L2 columns; at most %L3 can "
                                                    "be imported.")
                                .arg(number + 1)
                                .arg(tooMany)
                                .arg(MaxSourceColumns);
        return table;
    }
    if (tooManyCells) {
        table = MNSourceTable();
        table.refused = QCoreApplication::translate("MNImportSource",
                                                    "This file holds more than %L1 cells (rows "
                                                    "times columns), more than can be "
                                                    "imported.")
                                .arg(MaxImportGridCells);
        return table;
    }
    if (table.cancelled) {
        table = MNSourceTable();
        table.cancelled = true;
        return table;
    }
    table.cells = cells.take();
    table.columnCount = table.cells.columnCount();
    return table;
}

int guessSheetHeaderRows(const QList<QStringList> &rows)
{
    int nonBlank = 0;
    bool firstNamesProperty = false;
    for (const QStringList &row : rows) {
        QString bare = row.join(QString());
        bare.remove(QLatin1Char(',')).remove(QLatin1Char('\t')).remove(QLatin1Char(' '));
        if (bare.isEmpty())
            continue;
        if (nonBlank++ == 0)
            firstNamesProperty = namesAProperty(bare);
        else
            break;
    }
    return nonBlank > 1 && firstNamesProperty ? 1 : 0;
}

namespace {

// Rows into a table as they come: empty rows dropped, the header row and
// those before it counted among the rest. A header row to be guessed waits
// for the rows the guess reads.
class SheetTableBuilder
{
public:
    explicit SheetTableBuilder(int ignoreFirst) : m_ignoreFirst(ignoreFirst) { }

    void add(const QStringList &row)
    {
        if (m_ignoreFirst >= 0) {
            take(row);
            return;
        }
        m_waiting.append(row);
        if (!bare(row).isEmpty() && ++m_nonBlank == 2)
            decide();
    }
    // Views valid only for the call: the rows kept are copied.
    void add(const QList<QStringView> &row)
    {
        if (m_ignoreFirst >= 0 && m_kept >= m_ignoreFirst) {
            if (std::any_of(row.cbegin(), row.cend(),
                            [](QStringView cell) { return !cell.isEmpty(); })) {
                ++m_kept;
                m_builder.appendRow(row);
            }
            return;
        }
        QStringList texts;
        texts.reserve(row.size());
        for (const QStringView text : row)
            texts.append(text.toString());
        add(texts);
    }
    MNSourceTable finish(int columnCount)
    {
        if (m_ignoreFirst < 0)
            decide();
        MNSourceTable table;
        table.headers = m_headers;
        table.cells = m_builder.take(columnCount);
        table.columnCount = table.cells.columnCount();
        return table;
    }
    int ignoreFirst() const { return m_ignoreFirst; }

private:
    static QString bare(const QStringList &row)
    {
        QString text = row.join(QString());
        text.remove(QLatin1Char(',')).remove(QLatin1Char('\t')).remove(QLatin1Char(' '));
        return text;
    }
    void decide()
    {
        m_ignoreFirst = guessSheetHeaderRows(m_waiting);
        const QList<QStringList> waiting = std::move(m_waiting);
        m_waiting.clear();
        for (const QStringList &row : waiting)
            take(row);
    }
    void take(const QStringList &row)
    {
        if (std::all_of(row.cbegin(), row.cend(),
                        [](const QString &cell) { return cell.isEmpty(); }))
            return;
        ++m_kept;
        if (m_kept < m_ignoreFirst)
            return;
        if (m_kept == m_ignoreFirst)
            m_headers = row;
        else
            m_builder.appendRow(row);
    }

    int m_ignoreFirst;
    int m_nonBlank = 0;
    int m_kept = 0;
    QList<QStringList> m_waiting;
    QStringList m_headers;
    MNImportCellsBuilder m_builder;
};

} // namespace

MNSourceTable tableFromSheetRows(QList<QStringList> rows, int columnCount, int ignoreFirst)
{
    SheetTableBuilder builder(std::max(ignoreFirst, 0));
    for (const QStringList &row : std::as_const(rows))
        builder.add(row);
    rows.clear();
    return builder.finish(columnCount);
}

bool tableFromSheet(const MNSpreadsheetBook *book, const MNSpreadsheetSheet *sheet,
                    qint64 maxCells, int ignoreFirst, MNSourceTable *table, MNSheetRows *out,
                    QString *error, int *guessed)
{
    SheetTableBuilder builder(ignoreFirst);
    const bool read = spreadsheetWalkSheetRows(book, sheet, maxCells, out, error,
                                               [&builder](const QList<QStringView> &row) {
                                                   builder.add(row);
                                               });
    *table = read ? builder.finish(out->columnCount) : MNSourceTable();
    if (guessed)
        *guessed = builder.ignoreFirst();
    return read;
}
