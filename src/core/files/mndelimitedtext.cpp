#include "mndelimitedtext.h"

#include "mntextfileencoding.h"

#include <QStringConverter>
#include <QStringDecoder>

#include <algorithm>
#include <limits>

namespace {

const QChar quote = QLatin1Char('"');

// One pass each: QString::replace of a longer text by a shorter one moves
// the rest of the text again for every block of matches, which a field of
// millions of quotes or line breaks turns into minutes.
QString lineBreaksToSpaces(const QString &text)
{
    if (!text.contains(QLatin1Char('\n')))
        return text;
    QString out;
    out.reserve(text.size());
    const QChar *data = text.constData();
    const qsizetype size = text.size();
    qsizetype run = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (data[i] != QLatin1Char('\n'))
            continue;
        // "\r\n" and "\n" each become one blank.
        const qsizetype end = i > run && data[i - 1] == QLatin1Char('\r') ? i - 1 : i;
        out.append(data + run, end - run);
        out += QLatin1Char(' ');
        run = i + 1;
    }
    out.append(data + run, size - run);
    return out;
}

// The field without its outer quotes, doubled quotes made single and line
// breaks made spaces, written into out, which has room for field.size()
// characters; returns how many it wrote.
qsizetype unquoteFieldInto(QStringView field, QChar *out)
{
    qsizetype from = 0;
    qsizetype to = field.size();
    const qsizetype first = field.indexOf(quote);
    if (first >= 0) {
        from = first + 1;
        const qsizetype last = field.lastIndexOf(quote);
        if (last > first)
            to = last;
    }
    const QChar *data = field.constData();
    qsizetype written = 0;
    // Where the last written character came from, to drop a "\r" before "\n".
    qsizetype lastFrom = -1;
    for (qsizetype i = from; i < to; ++i) {
        const QChar c = data[i];
        if (c == quote && i + 1 < to && data[i + 1] == quote) {
            out[written++] = c;
            lastFrom = i;
            ++i;
        } else if (c == QLatin1Char('\n')) {
            if (lastFrom == i - 1 && data[i - 1] == QLatin1Char('\r') && written > 0)
                --written;
            out[written++] = QLatin1Char(' ');
            lastFrom = -1;
        } else {
            out[written++] = c;
            lastFrom = i;
        }
    }
    return written;
}

QString unquoteField(QStringView field)
{
    QString out(field.size(), Qt::Uninitialized);
    out.resize(unquoteFieldInto(field, out.data()));
    return out;
}

// Every line end made "\n": "\r\n" and a carriage return alone.
QString unixLineEnds(QStringView text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text.toString();
    QString out;
    out.reserve(text.size());
    const QChar *data = text.constData();
    const qsizetype size = text.size();
    qsizetype run = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (data[i] != QLatin1Char('\r'))
            continue;
        out.append(data + run, i - run);
        out += QLatin1Char('\n');
        if (i + 1 < size && data[i + 1] == QLatin1Char('\n'))
            ++i;
        run = i + 1;
    }
    out.append(data + run, size - run);
    return out;
}

} // namespace

QStringList textEncodingNames()
{
    return { QStringLiteral("Automatic"), QStringLiteral("UTF-8"), QStringLiteral("UTF-16"),
             QStringLiteral("UTF-32"), QStringLiteral("System") };
}

MNDecodedTextFile decodeText(const QByteArray &bytes, MNTextEncoding encoding)
{
    // The chosen encoding counts only where the bytes show none of their own.
    QByteArray chosen;
    switch (encoding) {
    case MNTextEncoding::Automatic:
        break;
    case MNTextEncoding::Utf8:
        chosen = QByteArrayLiteral("UTF-8");
        break;
    case MNTextEncoding::Utf16:
        chosen = QByteArrayLiteral("UTF-16");
        break;
    case MNTextEncoding::Utf32:
        chosen = QByteArrayLiteral("UTF-32");
        break;
    case MNTextEncoding::System:
#ifdef Q_OS_WIN
        chosen = QByteArrayLiteral("System");
        break;
#else
        // Qt's system codec is UTF-8 here, the same as "UTF-8". The 8-bit
        // files people bring are Windows exports, so read that code page.
        chosen = QByteArrayLiteral("windows-1252");
        break;
#endif
    }
    return decodeTextFile(bytes, chosen);
}

namespace {

QStringList splitFieldsOutsideQuotes(QStringView line, const QString &separator)
{
    // One pass instead of a look-ahead per separator: the quotes after a
    // position are the line's quotes less those seen so far.
    QStringList fields;
    const int length = int(line.size());
    const int sepLength = int(separator.size());
    if (sepLength == 0)
        return { unquoteField(line) };
    const int totalQuotes = int(line.count(quote));
    int quotesSeen = 0;
    int fieldStart = 0;
    int i = 0;
    while (i < length) {
        if (line.at(i) == separator.at(0) && line.sliced(i).startsWith(separator)) {
            const int end = i + sepLength;
            int quotesInSeparator = 0;
            for (int k = i; k < end; ++k)
                quotesInSeparator += line.at(k) == quote;
            if ((totalQuotes - quotesSeen - quotesInSeparator) % 2 == 0) {
                fields.append(unquoteField(line.sliced(fieldStart, i - fieldStart)));
                quotesSeen += quotesInSeparator;
                i = end;
                fieldStart = end;
                continue;
            }
        }
        quotesSeen += line.at(i) == quote;
        ++i;
    }
    fields.append(unquoteField(line.sliced(fieldStart)));
    return fields;
}

} // namespace

QStringList splitOutsideQuotes(const QString &line, const QString &separator)
{
    return splitFieldsOutsideQuotes(line, separator);
}

QString maskSeparatorsInQuotes(const QString &text, QChar separator, QChar replacement)
{
    if (text.size() < 2)
        return text;
    QString result = text;
    bool inside = false;
    const int last = int(result.size()) - 1;
    for (int i = 0; i < last; ++i) {
        const QChar c = result.at(i);
        if (inside && c == separator) {
            result[i] = replacement;
        } else if (c == quote) {
            if (!inside)
                inside = true;
            else if (result.at(i + 1) == quote)
                ++i; // a written quote: both pass, still inside
            else
                inside = false;
        }
    }
    return result;
}

QString quoteField(bool forceQuotes, const QString &field, const QString &separator)
{
    QString result = field;
    const bool hasQuote = result.contains(quote);
    result.replace(QLatin1String("\""), QLatin1String("\"\""));
    if (forceQuotes || hasQuote || (!separator.isEmpty() && result.contains(separator)))
        result = quote + result + quote;
    return lineBreaksToSpaces(result);
}

QString joinFields(bool forceQuotes, const QStringList &fields, const QString &separator)
{
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString &field : fields)
        quoted.append(quoteField(forceQuotes, field, separator));
    return quoted.join(separator);
}

namespace {

// The fields splitOutsideQuotes would give the record, counted without
// making them.
qsizetype countFieldsOutsideQuotes(QStringView line, const QString &separator)
{
    const qsizetype length = line.size();
    const qsizetype sepLength = separator.size();
    const qsizetype totalQuotes = line.count(quote);
    qsizetype quotesSeen = 0;
    qsizetype fields = 1;
    qsizetype i = 0;
    while (i < length) {
        if (line.at(i) == separator.at(0) && line.mid(i).startsWith(separator)) {
            const qsizetype end = i + sepLength;
            qsizetype quotesInSeparator = 0;
            for (qsizetype k = i; k < end; ++k)
                quotesInSeparator += line.at(k) == quote;
            if ((totalQuotes - quotesSeen - quotesInSeparator) % 2 == 0) {
                ++fields;
                quotesSeen += quotesInSeparator;
                i = end;
                continue;
            }
        }
        quotesSeen += line.at(i) == quote;
        ++i;
    }
    return fields;
}

} // namespace

namespace {

// The fields of a CSV line as splitFieldsOutsideQuotes cuts and unquotes
// them, as views: into the line where unquoting only drops the outer
// quotes, else into scratch.
void splitFieldViewsOutsideQuotes(QStringView line, const QString &separator,
                                  QList<QStringView> &fields, QString &scratch)
{
    fields.clear();
    // Made room for on the first field that needs it, before any view of it.
    QChar *out = nullptr;
    qsizetype used = 0;
    const auto add = [&](QStringView field) {
        if (field.isEmpty() || (!field.contains(quote) && !field.contains(QLatin1Char('\n')))) {
            fields.append(field);
            return;
        }
        // Quotes around a text that holds none inside: the text itself.
        const qsizetype first = field.indexOf(quote);
        const qsizetype last = field.lastIndexOf(quote);
        if (first >= 0 && last > first) {
            const QStringView inner = field.sliced(first + 1, last - first - 1);
            if (!inner.contains(quote) && !inner.contains(QLatin1Char('\n'))) {
                fields.append(inner);
                return;
            }
        }
        if (!out) {
            if (scratch.size() < line.size())
                scratch.resize(line.size());
            out = scratch.data();
        }
        const qsizetype written = unquoteFieldInto(field, out + used);
        fields.append(QStringView(out + used, written));
        used += written;
    };
    const qsizetype length = line.size();
    const qsizetype sepLength = separator.size();
    if (sepLength == 0) {
        add(line);
        return;
    }
    const qsizetype totalQuotes = line.count(quote);
    qsizetype fieldStart = 0;
    if (totalQuotes == 0) {
        // A separator of one character is found as a character: a text
        // search per field costs seconds over millions of records.
        if (sepLength == 1) {
            const QChar sep = separator.at(0);
            for (qsizetype at = line.indexOf(sep); at >= 0; at = line.indexOf(sep, fieldStart)) {
                add(line.sliced(fieldStart, at - fieldStart));
                fieldStart = at + 1;
            }
        } else {
            for (qsizetype at = line.indexOf(separator); at >= 0;
                 at = line.indexOf(separator, fieldStart)) {
                add(line.sliced(fieldStart, at - fieldStart));
                fieldStart = at + sepLength;
            }
        }
        add(line.sliced(fieldStart));
        return;
    }
    const QChar first = separator.at(0);
    qsizetype quotesSeen = 0;
    qsizetype i = 0;
    // From one possible separator to the next, the quotes between counted
    // in one go.
    while (i < length) {
        const qsizetype at = line.indexOf(first, i);
        if (at < 0)
            break;
        quotesSeen += line.sliced(i, at - i).count(quote);
        i = at;
        if (sepLength == 1 || line.sliced(i).startsWith(separator)) {
            const qsizetype end = i + sepLength;
            qsizetype quotesInSeparator = 0;
            for (qsizetype k = i; k < end; ++k)
                quotesInSeparator += line.at(k) == quote;
            if ((totalQuotes - quotesSeen - quotesInSeparator) % 2 == 0) {
                add(line.sliced(fieldStart, i - fieldStart));
                quotesSeen += quotesInSeparator;
                i = end;
                fieldStart = end;
                continue;
            }
        }
        quotesSeen += line.at(i) == quote;
        ++i;
    }
    add(line.sliced(fieldStart));
}

// A one-character separator counted in one plain pass: a search per
// match costs seconds on a line of millions of them.
qsizetype countDelimitedSeparators(QStringView text, const QString &separator)
{
    if (separator.size() != 1)
        return text.count(separator);
    return std::count(text.cbegin(), text.cend(), separator.at(0));
}

// The fields of a record written in place: the list keeps the size of the
// record before, so that records of one width neither grow nor clear it.
class FieldWriter
{
public:
    explicit FieldWriter(QList<QStringView> &fields)
        : m_fields(fields), m_out(fields.data()), m_room(fields.size())
    {
    }
    qsizetype count() const { return m_count; }
    void add(QStringView field)
    {
        if (m_count == m_room)
            grow();
        m_out[m_count++] = field;
    }
    void finish() { m_fields.resize(m_count); }

private:
    void grow()
    {
        m_fields.resize(std::max<qsizetype>(16, 2 * m_room));
        m_out = m_fields.data();
        m_room = m_fields.size();
    }

    QList<QStringView> &m_fields;
    QStringView *m_out;
    qsizetype m_room;
    qsizetype m_count = 0;
};

bool isLineEnd(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// Where the record after a line end at end starts: "\r\n" is one line end.
qsizetype afterLineEnd(const QChar *data, qsizetype length, qsizetype end)
{
    return end + 1 < length && data[end] == QLatin1Char('\r') && data[end + 1] == QLatin1Char('\n')
            ? end + 2
            : end + 1;
}

// A record of the usual CSV shape read in one pass from start: every field
// plain (no quote) or wholly in quotes with neither a quote nor a line break
// inside, up to a line end ("\n", "\r\n" or "\r"). Its fields are then the
// views the quote rules (splitFieldViewsOutsideQuotes) give for the text
// with its line ends made "\n"; end is its line end, next where the record
// after it starts. Any other shape, a record of more than maxFields fields,
// and the last record when no line end ends it are left to the general
// rules (false), which read it again from start.
bool readPlainCsvRecord(const QChar *data, qsizetype length, qsizetype start, QChar separator,
                        qsizetype maxFields, QList<QStringView> &fields, qsizetype *end,
                        qsizetype *next)
{
    FieldWriter out(fields);
    const qsizetype limit = maxFields < 0 ? std::numeric_limits<qsizetype>::max() : maxFields;
    qsizetype i = start;
    for (;;) {
        // A separator where a field starts ends an empty field.
        while (i < length && data[i] == separator) {
            if (out.count() >= limit)
                return false;
            out.add(QStringView(data + i, 0));
            ++i;
        }
        if (out.count() >= limit)
            return false;
        if (i < length && data[i] == quote) {
            qsizetype close = i + 1;
            while (close < length && data[close] != quote && !isLineEnd(data[close]))
                ++close;
            // The closing quote is followed by the field's end, never by
            // the text's end (the last character is never taken as a quote).
            if (close + 1 >= length || data[close] != quote
                || (data[close + 1] != separator && !isLineEnd(data[close + 1])))
                return false;
            out.add(QStringView(data + i + 1, close - i - 1));
            i = close + 1;
        } else {
            const qsizetype fieldStart = i;
            while (i < length && data[i] != separator && !isLineEnd(data[i]) && data[i] != quote)
                ++i;
            if (i >= length || data[i] == quote)
                return false;
            out.add(QStringView(data + fieldStart, i - fieldStart));
        }
        if (isLineEnd(data[i])) {
            out.finish();
            *end = i;
            *next = afterLineEnd(data, length, i);
            return true;
        }
        ++i;
    }
}

// A record of custom text cut in one pass from start, with a one-character
// record end and field separator. A record end of "\n" is any line end; a
// carriage return elsewhere, which the general rules read as "\n", and a
// record of more than maxFields fields (which they count) are left to them
// (false).
bool readPlainCustomRecord(const QChar *data, qsizetype length, qsizetype start,
                           QChar recordEnd, QChar separator, qsizetype maxFields,
                           QList<QStringView> &fields, qsizetype *end, qsizetype *next)
{
    FieldWriter out(fields);
    const qsizetype limit = maxFields < 0 ? std::numeric_limits<qsizetype>::max() : maxFields;
    const bool lines = recordEnd == QLatin1Char('\n');
    qsizetype fieldStart = start;
    qsizetype i = start;
    for (; i < length; ++i) {
        const QChar c = data[i];
        if (c == recordEnd)
            break;
        if (c == QLatin1Char('\r')) {
            if (lines)
                break;
            return false;
        }
        if (c != separator)
            continue;
        if (out.count() + 1 >= limit)
            return false;
        out.add(QStringView(data + fieldStart, i - fieldStart));
        fieldStart = i + 1;
    }
    out.add(QStringView(data + fieldStart, i - fieldStart));
    out.finish();
    *end = i;
    *next = lines ? afterLineEnd(data, length, i) : i + 1;
    return true;
}

void splitPlainFieldViews(QStringView line, const QString &separator, QList<QStringView> &fields)
{
    fields.clear();
    qsizetype fieldStart = 0;
    for (qsizetype at = line.indexOf(separator); at >= 0;
         at = line.indexOf(separator, fieldStart)) {
        fields.append(line.sliced(fieldStart, at - fieldStart));
        fieldStart = at + separator.size();
    }
    fields.append(line.sliced(fieldStart));
}

} // namespace

void readDelimitedFields(const QString &text, MNDelimitedFormat format,
                         const QString &recordSeparator, const QString &fieldSeparator,
                         const MNDelimitedFieldSink &sink, qsizetype maxFields,
                         qsizetype *tooManyFields)
{
    const bool csv = format == MNDelimitedFormat::Csv;
    const QString recordEnd =
            csv || recordSeparator.isEmpty() ? QStringLiteral("\n") : recordSeparator;
    const QString fieldEnd = fieldSeparator.isEmpty() ? QStringLiteral(",") : fieldSeparator;
    // Line breaks inside quotes are blanks, not record ends. Found while
    // reading, the text is not copied; only a field separator that a blank
    // or a line break could form needs the blanks written in.
    const bool quotedBreaks = csv && recordEnd.size() == 1;
    const bool maskCopy = quotedBreaks
            && (fieldEnd.contains(QLatin1Char(' ')) || fieldEnd.contains(QLatin1Char('\n')));
    const bool scanQuotes = quotedBreaks && !maskCopy;
    // Records of the usual shape are read in one pass each; the general
    // rules read the rest. Separators of one character only, and never a
    // quote, a blank or a line end.
    const auto oneCharacter = [](const QString &separator) {
        return separator.size() == 1 && separator.at(0) != quote
                && separator.at(0) != QLatin1Char(' ') && !isLineEnd(separator.at(0));
    };
    const bool plainCsv = scanQuotes && oneCharacter(fieldEnd);
    const bool plainCustom = !csv && oneCharacter(fieldEnd) && recordEnd.size() == 1
            && recordEnd.at(0) != QLatin1Char('\r') && recordEnd.at(0) != fieldEnd.at(0);
    const bool lineRecords = plainCsv || (plainCustom && recordEnd.at(0) == QLatin1Char('\n'));

    // The general rules read a text whose line ends are all "\n"; the usual
    // records are read in the text itself, so that their fields stay parts
    // of it. The rest of the text is copied with its line ends made "\n"
    // only when the general rules first need it.
    QString body = text;
    bool lineEndsMade = !body.contains(QLatin1Char('\r'));
    if (!lineEndsMade && (maskCopy || !(plainCsv || plainCustom))) {
        body = unixLineEnds(body);
        lineEndsMade = true;
    }
    if (maskCopy)
        body = maskSeparatorsInQuotes(body, recordEnd.at(0), QLatin1Char(' '));

    const QChar *data = body.constData();
    qsizetype length = body.size();
    qsizetype lastChar = length - 1;
    qsizetype scan = 0;
    bool inside = false;
    // The next line break outside quotes, as maskSeparatorsInQuotes decides.
    const auto nextBreakOutsideQuotes = [&]() -> qsizetype {
        qsizetype i = scan;
        while (i < length) {
            const QChar c = data[i];
            if (c == QLatin1Char('\n')) {
                if (!inside || i >= lastChar) {
                    scan = i + 1;
                    return i;
                }
            } else if (c == quote && i < lastChar) {
                if (!inside)
                    inside = true;
                else if (data[i + 1] == quote)
                    ++i;
                else
                    inside = false;
            }
            ++i;
        }
        scan = length;
        return -1;
    };

    QList<QStringView> fields;
    QString scratch;
    qsizetype start = 0;
    while (start <= length) {
        qsizetype end = -1;
        qsizetype next = -1;
        bool split = false;
        if (lineRecords) {
            // A run of blank lines is passed in one go: no record starts
            // inside quotes.
            while (start < length && isLineEnd(data[start]))
                ++start;
        }
        if (plainCsv)
            split = readPlainCsvRecord(data, length, start, fieldEnd.at(0), maxFields, fields,
                                       &end, &next);
        else if (plainCustom)
            split = readPlainCustomRecord(data, length, start, recordEnd.at(0), fieldEnd.at(0),
                                          maxFields, fields, &end, &next);
        if (!split) {
            if (!lineEndsMade) {
                // A record starts here, after a whole line end: the rest is
                // read as the general rules read it.
                body = unixLineEnds(QStringView(body).sliced(start));
                data = body.constData();
                length = body.size();
                lastChar = length - 1;
                start = 0;
                lineEndsMade = true;
                continue;
            }
            scan = start;
            end = scanQuotes ? nextBreakOutsideQuotes() : body.indexOf(recordEnd, start);
            if (end < 0)
                end = length;
            next = end + recordEnd.size();
        }
        const QStringView record = QStringView(body).mid(start, end - start);
        start = next;
        // A record that starts with more than a blank is not blank.
        if ((record.isEmpty() || record.front().isSpace()) && record.trimmed().isEmpty()) {
            if (end == length)
                break;
            continue;
        }
        if (!split) {
            // A record of more fields than may be read is counted, not split.
            if (maxFields >= 0 && countDelimitedSeparators(record, fieldEnd) + 1 > maxFields) {
                const qsizetype count = csv && record.contains(quote)
                        ? countFieldsOutsideQuotes(record, fieldEnd)
                        : countDelimitedSeparators(record, fieldEnd) + 1;
                if (count > maxFields) {
                    if (tooManyFields)
                        *tooManyFields = count;
                    break;
                }
            }
            if (csv)
                splitFieldViewsOutsideQuotes(record, fieldEnd, fields, scratch);
            else
                splitPlainFieldViews(record, fieldEnd, fields);
        }
        if (!sink(fields) || end == length)
            break;
    }
}

void readDelimitedRecords(const QString &text, MNDelimitedFormat format,
                          const QString &recordSeparator, const QString &fieldSeparator,
                          const MNDelimitedRecordSink &sink, qsizetype maxFields,
                          qsizetype *tooManyFields)
{
    readDelimitedFields(
            text, format, recordSeparator, fieldSeparator,
            [&sink](const QList<QStringView> &fields) {
                QStringList texts;
                texts.reserve(fields.size());
                for (const QStringView field : fields)
                    texts.append(field.toString());
                return sink(texts);
            },
            maxFields, tooManyFields);
}
