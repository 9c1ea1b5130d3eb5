// .xlsx and .xlsm: a zip of XML parts. The workbook part (found through the
// package relationships) names the sheets and, through its own
// relationships, the parts of the sheets, the shared strings and the styles.
// Each part is read streaming, so memory follows the cells kept, not the
// size of the XML.

#include "mnspreadsheetreader.h"
#include "mnxlsxscan.h"
#include "mnxmlscan.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QXmlStreamReader>

#include <unzip.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string_view>
#include <thread>

namespace {

// The entry of the zip that is open for reading, passed on up to a budget
// of bytes; past it the reader sees the end of the data and the caller learns
// why from exceeded().
class MNZipEntryDevice : public QIODevice
{
public:
    // Without countsAttributes the reader itself bounds the attributes of an
    // element.
    MNZipEntryDevice(unzFile zip, qint64 *budget, bool countsAttributes = true)
        : m_zip(zip), m_budget(budget), m_countsAttributes(countsAttributes)
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    bool exceeded() const { return m_exceeded; }
    bool failed() const { return m_failed; }
    // Why the part's text was refused before the parser saw it; empty when
    // it was not.
    QString refusal() const { return m_count.refused() ? m_count.message() : QString(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (*m_budget <= 0) {
            // Only a byte past the budget exceeds it, not a part that ends
            // exactly at it.
            char probe;
            if (unzReadCurrentFile(m_zip, &probe, 1) > 0)
                m_exceeded = true;
            return -1;
        }
        const unsigned chunk = unsigned(std::min<qint64>({ maxSize, *m_budget, 1 << 20 }));
        const int n = unzReadCurrentFile(m_zip, data, chunk);
        if (n < 0) {
            m_failed = true;
            return -1;
        }
        if (m_countsAttributes
            && !(n > 0 ? m_count.feed(QByteArrayView(data, n)) : m_count.finish()))
            return -1;
        *m_budget -= n;
        // The XML reader keeps a whole text or tag in memory; no cell needs
        // megabytes without a "<".
        const size_t tag = std::string_view(data, size_t(n)).rfind('<');
        m_sinceTag = tag != std::string_view::npos ? n - qint64(tag) : m_sinceTag + n;
        if (m_sinceTag > MaxTokenBytes) {
            m_failed = true;
            return -1;
        }
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    static constexpr qint64 MaxTokenBytes = 8 * 1024 * 1024;
    unzFile m_zip;
    qint64 *m_budget;
    qint64 m_sinceTag = 0;
    // The parts' own limits bound the cells; only the attributes of one
    // element are counted here.
    MNXmlAttributeCount m_count { MNXmlLimits().maxElementAttributes,
                                  std::numeric_limits<qsizetype>::max() };
    bool m_countsAttributes = true;
    bool m_exceeded = false;
    bool m_failed = false;
};

struct Relationship
{
    QString target;
    QString type;
};

bool typeIs(const QString &type, QLatin1String last)
{
    return type.endsWith(QLatin1Char('/') + last);
}

// The part a relationship of the part "from" points to, as a zip entry name.
QString resolveTarget(const QString &from, const QString &target)
{
    if (target.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(target).mid(1);
    const int slash = int(from.lastIndexOf(QLatin1Char('/')));
    const QString folder = slash < 0 ? QString() : from.left(slash + 1);
    QString path = QDir::cleanPath(folder + target);
    while (path.startsWith(QLatin1String("../")))
        path.remove(0, 3);
    return path;
}

QString relsPartOf(const QString &part)
{
    const int slash = int(part.lastIndexOf(QLatin1Char('/')));
    return part.left(slash + 1) + QLatin1String("_rels/") + part.mid(slash + 1)
            + QLatin1String(".rels");
}

// A whole number as toLongLong reads it, the usual plain digits without
// its detour through the locale's data.
qint64 toWhole(QStringView text, bool *ok)
{
    text = text.trimmed();
    if (text.isEmpty() || text.size() > 18) {
        return text.toLongLong(ok);
    }
    qint64 value = 0;
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit < u'0' || unit > u'9')
            return text.toLongLong(ok);
        value = value * 10 + (unit - u'0');
    }
    if (ok)
        *ok = true;
    return value;
}

bool isTrue(QStringView value)
{
    return value == QLatin1String("1") || value == QLatin1String("true");
}

} // namespace

class MNXlsxParts
{
public:
    MNXlsxParts(const QString &path, qint64 budget)
        : m_zip(unzOpen64(QFile::encodeName(path).constData())), m_budget(budget)
    {
    }
    ~MNXlsxParts()
    {
        if (m_zip)
            unzClose(m_zip);
    }
    MNXlsxParts(const MNXlsxParts &) = delete;
    MNXlsxParts &operator=(const MNXlsxParts &) = delete;

    bool isOpen() const { return m_zip; }
    qint64 entryCount() const
    {
        unz_global_info64 info;
        return unzGetGlobalInfo64(m_zip, &info) == UNZ_OK ? qint64(info.number_entry) : -1;
    }

    // The uncompressed size the zip gives for a part (not to be trusted).
    qint64 partSize(const QString &part)
    {
        return std::min(declaredSize(part), m_budget);
    }
    // The same, not bounded by what remains to be read: a part that says it
    // is larger than all may be is refused before it is inflated.
    qint64 declaredSize(const QString &part)
    {
        unz_file_info64 info;
        if (part.isEmpty() || unzLocateFile(m_zip, part.toUtf8().constData(), 2) != UNZ_OK
            || unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            return 0;
        return qint64(std::min<quint64>(info.uncompressed_size, quint64(1) << 62));
    }

    // The value elements of a part ("<v>" and inline strings' "<is>", with
    // any prefix: "<x:v>"), counted in its bytes without parsing them, until
    // more than stopAt are seen or budget, shared by all parts counted, is
    // used up (exhausted is then set: the parts hold more than may be read).
    // A part in UTF-16 is counted in its 16-bit units. A cell holds one
    // value at most, so a count above the cell limit is a book above it.
    // The same count of "<si>" gives the shared strings.
    qint64 countValues(const QString &part, qint64 stopAt, qint64 &budget, bool *exhausted,
                       bool strings = false)
    {
        if (part.isEmpty() || unzLocateFile(m_zip, part.toUtf8().constData(), 2) != UNZ_OK
            || unzOpenCurrentFile(m_zip) != UNZ_OK)
            return 0;
        constexpr int chunk = 1 << 20;
        // Long enough for a prefix, a name and the character after it.
        constexpr int tail = 64;
        QByteArray buffer(chunk + tail, Qt::Uninitialized);
        QByteArray narrow;
        qint64 count = 0;
        int carried = 0;
        // 0 UTF-8, 1 UTF-16 little-endian, 2 big-endian; decided by the start.
        int wide = -1;
        char odd = 0;
        bool hasOdd = false;
        struct NameBytes
        {
            bool name[256] = {};
            constexpr NameBytes()
            {
                for (int c = 0; c < 256; ++c)
                    name[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
                            || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
            }
        };
        static constexpr NameBytes nameBytes;
        const auto isNameChar = [](char c) { return nameBytes.name[uchar(c)]; };
        bool atEnd = false;
        while (count <= stopAt && !atEnd) {
            int n = budget > 0 ? unzReadCurrentFile(m_zip, buffer.data() + carried,
                                                    unsigned(std::min<qint64>(chunk, budget)))
                               : 0;
            if (n <= 0) {
                // What was carried is decided now.
                atEnd = true;
                n = 0;
                if (carried == 0)
                    break;
            }
            budget -= n;
            const char *p = buffer.constData() + carried;
            const char *end = p + n;
            if (wide < 0 && n > 0) {
                const uchar b0 = uchar(p[0]);
                const uchar b1 = n > 1 ? uchar(p[1]) : 0;
                wide = (b0 == 0xFF && b1 == 0xFE) || (b0 == '<' && b1 == 0) ? 1
                        : (b0 == 0xFE && b1 == 0xFF) || (b0 == 0 && b1 == '<') ? 2
                                                                                : 0;
            }
            if (wide > 0 && n > 0) {
                // The units as bytes: ASCII stays, anything else is no name.
                narrow.resize(0);
                narrow.reserve(n / 2 + 1);
                const char *q = p;
                if (hasOdd) {
                    const char pair[2] = { odd, *q++ };
                    const uchar low = uchar(pair[wide == 1 ? 0 : 1]);
                    const uchar high = uchar(pair[wide == 1 ? 1 : 0]);
                    narrow += high == 0 ? char(low) : char(1);
                    hasOdd = false;
                }
                for (; q + 1 < end; q += 2) {
                    const uchar low = uchar(q[wide == 1 ? 0 : 1]);
                    const uchar high = uchar(q[wide == 1 ? 1 : 0]);
                    narrow += high == 0 ? char(low) : char(1);
                }
                if (q < end) {
                    odd = *q;
                    hasOdd = true;
                }
                std::memcpy(buffer.data() + carried, narrow.constData(), size_t(narrow.size()));
                end = buffer.constData() + carried + narrow.size();
            }
            p = buffer.constData();
            carried = 0;
            while ((p = static_cast<const char *>(std::memchr(p, '<', size_t(end - p))))) {
                if (end - p < tail && !atEnd) {
                    // Decided with the next chunk (a name is never this long
                    // unless it is no value).
                    carried = int(end - p);
                    std::memmove(buffer.data(), p, size_t(carried));
                    break;
                }
                // The local name: after a prefix's ":", if any.
                const char *name = p + 1;
                const char *q = name;
                while (q < end && isNameChar(*q))
                    ++q;
                if (q < end && *q == ':') {
                    name = ++q;
                    while (q < end && isNameChar(*q))
                        ++q;
                }
                const std::string_view local(name, size_t(q - name));
                const char next = q < end ? *q : '>';
                const bool delimited = next == '>' || next == ' ' || next == '/' || next == '\t'
                        || next == '\r' || next == '\n';
                if (delimited && (strings ? local == "si" : (local == "v" || local == "is")))
                    ++count;
                ++p;
            }
        }
        char probe;
        if (budget <= 0 && count <= stopAt && unzReadCurrentFile(m_zip, &probe, 1) > 0)
            *exhausted = true;
        unzCloseCurrentFile(m_zip);
        return count;
    }

    enum Result { Ok, Missing, Broken, TooLarge, Stopped, Refused };

    // Streams one part through the parser, which returns false to stop.
    Result read(const QString &part, const std::function<bool(QXmlStreamReader &)> &parse)
    {
        // Part names are compared ignoring case (2), as the format says.
        if (part.isEmpty() || unzLocateFile(m_zip, part.toUtf8().constData(), 2) != UNZ_OK)
            return Missing;
        if (unzOpenCurrentFile(m_zip) != UNZ_OK)
            return Broken;
        MNZipEntryDevice device(m_zip, &m_budget);
        QXmlStreamReader xml(&device);
        // Names are matched by their local part, which the reader gives
        // either way; resolving namespaces only costs time.
        xml.setNamespaceProcessing(false);
        const bool completed = parse(xml);
        // A checksum error shows only when the whole entry was read.
        const int closed = unzCloseCurrentFile(m_zip);
        if (device.exceeded())
            return TooLarge;
        m_refusal = device.refusal();
        if (!m_refusal.isEmpty())
            return Refused;
        if (!completed)
            return Stopped;
        if (xml.hasError() || device.failed() || closed != UNZ_OK)
            return Broken;
        return Ok;
    }

    // Streams one part's bytes, through the same guards, to scan, which
    // takes each read and then the end (an empty view) and returns false to
    // stop. Anything but Ok gives back what the reading spent of the budget.
    Result readBytes(const QString &part, const std::function<bool(QByteArrayView)> &scan)
    {
        if (part.isEmpty() || unzLocateFile(m_zip, part.toUtf8().constData(), 2) != UNZ_OK)
            return Missing;
        if (unzOpenCurrentFile(m_zip) != UNZ_OK)
            return Broken;
        const qint64 budget = m_budget;
        bool completed = true;
        bool guarded = false;
        {
            // The scanner gives a part with an element of many attributes to
            // the parser, which reads it again from the start, counted.
            MNZipEntryDevice device(m_zip, &m_budget, false);
            QByteArray chunk(1 << 20, Qt::Uninitialized);
            qint64 n = 0;
            while ((n = device.read(chunk.data(), chunk.size())) > 0) {
                if (!scan(QByteArrayView(chunk.constData(), n))) {
                    completed = false;
                    break;
                }
            }
            guarded = device.exceeded() || device.failed() || !device.refusal().isEmpty();
        }
        const int closed = unzCloseCurrentFile(m_zip);
        Result result = Ok;
        if (guarded || closed != UNZ_OK)
            result = Broken;
        else if (!completed || !scan(QByteArrayView()))
            result = Stopped;
        if (result != Ok)
            m_budget = budget;
        return result;
    }

    QHash<QString, Relationship> relationships(const QString &part, Result *result)
    {
        QHash<QString, Relationship> map;
        *result = read(relsPartOf(part), [&](QXmlStreamReader &xml) {
            while (!xml.atEnd()) {
                if (xml.readNext() == QXmlStreamReader::StartElement
                    && xml.name() == QLatin1String("Relationship")) {
                    const QXmlStreamAttributes attributes = xml.attributes();
                    if (attributes.value(QLatin1String("TargetMode")) == QLatin1String("External"))
                        continue;
                    // More than any workbook has.
                    if (map.size() >= 65536)
                        return false;
                    map.insert(
                            attributes.value(QLatin1String("Id")).toString(),
                            { resolveTarget(part,
                                            attributes.value(QLatin1String("Target")).toString()),
                              attributes.value(QLatin1String("Type")).toString() });
                }
            }
            return true;
        });
        if (*result == Stopped)
            *result = Broken;
        return map;
    }

    QString refusal() const { return m_refusal; }

private:
    unzFile m_zip;
    qint64 m_budget;
    QString m_refusal;
};

namespace {

// Reads the text of a shared string or inline string element (<si>, <is>):
// its own <t> or the <t> of its runs, leaving out phonetic runs.
QString readStringItem(QXmlStreamReader &xml)
{
    QString text;
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == QLatin1String("t"))
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
            else if (xml.name() == QLatin1String("rPh")
                     || xml.name() == QLatin1String("phoneticPr"))
                xml.skipCurrentElement();
            else
                ++depth;
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    return text;
}

// The text of the current element into a buffer used again for each cell.
void readText(QXmlStreamReader &xml, QString *text)
{
    text->clear();
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            text->append(xml.text());
            break;
        default:
            break;
        }
    }
}

} // namespace

bool MNSpreadsheetReader::readXlsx(const QString &path)
{
    const MNSpreadsheetLimits limits = m_book->m_limits;
    const QString notWorkbook = spreadsheetTr("'%1' is not a workbook that can be read.").arg(path);
    if (!QFileInfo(path).isFile())
        return fail(spreadsheetTr("Unable to open '%1'.").arg(path));
    MNXlsxParts parts(path, limits.maxXmlBytes);
    if (!parts.isOpen()) {
        // A compound document: what a workbook protected by a password is
        // saved as.
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)
            && file.read(8) == QByteArray("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1", 8))
            return fail(spreadsheetTr("'%1' cannot be read: it is protected by a password (or is "
                                      "an .xls workbook under another name). Save it without a "
                                      "password as .xlsx and import it again.")
                                .arg(path));
        return fail(notWorkbook);
    }
    // A workbook has a few parts per sheet; a directory of many more is not
    // one worth walking.
    const qint64 entries = parts.entryCount();
    if (entries < 0 || entries > qint64(limits.maxSheets) * 8 + 1000)
        return fail(notWorkbook);

    const auto tooLarge = [&] {
        return fail(spreadsheetTr("'%1' is too large to read: it holds more than %2 MB of data.")
                            .arg(path)
                            .arg(limits.maxXmlBytes / (1024 * 1024)));
    };
    const auto check = [&](MNXlsxParts::Result result) {
        if (result == MNXlsxParts::TooLarge)
            return tooLarge();
        if (result == MNXlsxParts::Broken)
            return fail(notWorkbook);
        if (result == MNXlsxParts::Refused)
            return fail(spreadsheetTr("'%1' cannot be read: %2").arg(path, parts.refusal()));
        return true;
    };

    // The workbook part.
    MNXlsxParts::Result result;
    QString workbookPart;
    const QHash<QString, Relationship> packageRels = parts.relationships(QString(), &result);
    if (!check(result))
        return false;
    for (const Relationship &rel : packageRels) {
        if (typeIs(rel.type, QLatin1String("officeDocument")))
            workbookPart = rel.target;
    }
    if (workbookPart.isEmpty())
        workbookPart = QStringLiteral("xl/workbook.xml");
    const QHash<QString, Relationship> workbookRels = parts.relationships(workbookPart, &result);
    if (!check(result))
        return false;

    // Sheet names and their parts.
    QStringList sheetParts;
    result = parts.read(workbookPart, [&](QXmlStreamReader &xml) {
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QXmlStreamAttributes attributes = xml.attributes();
            if (xml.name() == QLatin1String("workbookPr")) {
                m_book->m_date1904 = isTrue(attributes.value(QLatin1String("date1904")));
            } else if (xml.name() == QLatin1String("sheet")) {
                if (int(m_book->m_sheets.size()) >= limits.maxSheets)
                    return fail(
                            spreadsheetTr("'%1' has more than %2 sheets.").arg(path).arg(limits.maxSheets));
                QString id;
                for (const QXmlStreamAttribute &attribute : attributes) {
                    // "r:id": the relationship id, whatever the prefix.
                    if (attribute.name() == QLatin1String("id") && !attribute.prefix().isEmpty())
                        id = attribute.value().toString();
                }
                const Relationship rel = workbookRels.value(id);
                MNSpreadsheetBook::SheetEntry entry;
                entry.name = decodeEscapes(attributes.value(QLatin1String("name")).toString());
                if (typeIs(rel.type, QLatin1String("worksheet")))
                    entry.type = MNSheetType::Worksheet;
                else if (typeIs(rel.type, QLatin1String("chartsheet")))
                    entry.type = MNSheetType::Chart;
                m_book->m_sheets.push_back(std::move(entry));
                sheetParts.append(rel.target);
            }
        }
        return true;
    });
    if (result == MNXlsxParts::Missing)
        return fail(notWorkbook);
    if (!check(result) || result == MNXlsxParts::Stopped)
        return false;

    // Which cell styles show their numbers as dates.
    QVector<bool> dateStyles;
    QString stylesPart, stringsPart;
    for (const Relationship &rel : workbookRels) {
        if (typeIs(rel.type, QLatin1String("styles")))
            stylesPart = rel.target;
        else if (typeIs(rel.type, QLatin1String("sharedStrings")))
            stringsPart = rel.target;
    }
    result = parts.read(stylesPart, [&](QXmlStreamReader &xml) {
        QHash<int, bool> customFormats;
        bool inCellXfs = false;
        while (!xml.atEnd()) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("cellXfs"))
                inCellXfs = false;
            if (token != QXmlStreamReader::StartElement)
                continue;
            const QXmlStreamAttributes attributes = xml.attributes();
            if (xml.name() == QLatin1String("numFmt")) {
                if (customFormats.size() >= 65536)
                    return fail(notWorkbook);
                customFormats.insert(
                        attributes.value(QLatin1String("numFmtId")).toInt(),
                        isDateFormatCode(attributes.value(QLatin1String("formatCode"))));
            } else if (xml.name() == QLatin1String("cellXfs")) {
                inCellXfs = true;
            } else if (inCellXfs && xml.name() == QLatin1String("xf")) {
                if (dateStyles.size() >= 65536)
                    return fail(notWorkbook);
                const int id = attributes.value(QLatin1String("numFmtId")).toInt();
                dateStyles.append(customFormats.contains(id) ? customFormats.value(id)
                                                             : isBuiltInDateFormat(id));
                xml.skipCurrentElement();
            }
        }
        return true;
    });
    if (!check(result) || result == MNXlsxParts::Stopped)
        return false;

    // A part that says it holds more than may be read is refused at once.
    if (parts.declaredSize(stringsPart) > limits.maxXmlBytes)
        return tooLarge();
    for (const QString &part : std::as_const(sheetParts)) {
        if (parts.declaredSize(part) > limits.maxXmlBytes)
            return tooLarge();
    }

    // Worksheets are distinct parts: sheets that all point at one large part
    // would have it inflated once for each.
    {
        QHash<QString, int> sheetOfPart;
        for (size_t i = 0; i < m_book->m_sheets.size(); ++i) {
            const QString part = sheetParts.value(int(i)).toLower();
            if (m_book->m_sheets[i].type != MNSheetType::Worksheet || part.isEmpty())
                continue;
            const auto found = sheetOfPart.constFind(part);
            if (found != sheetOfPart.cend())
                return fail(spreadsheetTr("'%1' is not a workbook that can be read: its sheets "
                                          "'%2' and '%3' are one and the same part of the file.")
                                    .arg(path, m_book->m_sheets[size_t(*found)].name,
                                         m_book->m_sheets[i].name));
            sheetOfPart.insert(part, int(i));
        }
    }

    // A book whose sheets hold more values than the cell limit is refused
    // before its strings and cells are read; the count inflates no more than
    // the reading may, over all sheets together. The counts size the lists
    // the reading fills.
    // The count runs on its own handle of the file while the shared strings
    // are read: its verdict is taken first, as if it had come before, and a
    // refusal stops the reading at once.
    enum class Verdict { Read, TooLarge, TooManyCells, TooManyTexts };
    struct Count
    {
        std::vector<qint64> sheetValues;
        Verdict verdict = Verdict::Read;
    };
    Count counted;
    counted.sheetValues.assign(m_book->m_sheets.size(), 0);
    std::atomic<bool> refused { false };
    std::vector<bool> isWorksheet;
    for (const MNSpreadsheetBook::SheetEntry &entry : m_book->m_sheets)
        isWorksheet.push_back(entry.type == MNSheetType::Worksheet);
    std::thread counting([&counted, &refused, isWorksheet, path, sheetParts, stringsPart,
                          limits] {
        MNXlsxParts counter(path, limits.maxXmlBytes);
        const auto refuse = [&](Verdict verdict) {
            counted.verdict = verdict;
            refused.store(true, std::memory_order_relaxed);
        };
        qint64 values = 0;
        qint64 budget = limits.maxXmlBytes;
        bool exhausted = false;
        for (size_t i = 0; i < isWorksheet.size() && values <= limits.maxCells && !exhausted;
             ++i) {
            if (isWorksheet[i]) {
                counted.sheetValues[i] = counter.countValues(
                        sheetParts.value(int(i)), limits.maxCells - values, budget, &exhausted);
                values += counted.sheetValues[i];
            }
        }
        if (exhausted)
            return refuse(Verdict::TooLarge);
        if (values > limits.maxCells)
            return refuse(Verdict::TooManyCells);
        // Shared strings are there for cells: more of them than cells may
        // be is no book to read (millions of empty ones take seconds).
        const qint64 strings =
                counter.countValues(stringsPart, limits.maxCells, budget, &exhausted, true);
        if (exhausted)
            return refuse(Verdict::TooLarge);
        if (strings > limits.maxCells)
            return refuse(Verdict::TooManyTexts);
    });
    // The count ends before this function does, whichever way it returns.
    struct Joiner
    {
        std::thread &thread;
        ~Joiner()
        {
            if (thread.joinable())
                thread.join();
        }
    } joiner { counting };
    // The count's refusal in place of whatever the reading met meanwhile.
    const auto countVerdict = [&] {
        if (counting.joinable())
            counting.join();
        if (counted.verdict == Verdict::Read)
            return true;
        m_book->m_error.clear();
        if (counted.verdict == Verdict::TooLarge)
            return tooLarge();
        if (counted.verdict == Verdict::TooManyCells)
            return fail(QCoreApplication::translate("MNSpreadsheet",
                                                    "The workbook holds more than %1 cells.")
                                .arg(limits.maxCells));
        return fail(QCoreApplication::translate("MNSpreadsheet",
                                                "The workbook holds more than %1 texts.")
                            .arg(limits.maxCells));
    };

    // Shared strings: the book's strings start with them, so a shared string
    // cell keeps its index.
    // Read by the scanner of the usual forms; what it does not read as the
    // parser would, the parser reads from the start.
    const qsizetype stringsBefore = m_book->m_strings.size();
    const qint64 charsBefore = m_textChars;
    MNXlsxScan scan([this, &refused](const QString &text) {
        return !refused.load(std::memory_order_relaxed) && addString(decodeEscapes(text)) >= 0;
    });
    result = parts.readBytes(stringsPart, [&scan](QByteArrayView bytes) {
        return bytes.isEmpty() ? scan.finish() : scan.feed(bytes);
    });
    if (scan.stopped()) {
        countVerdict();
        return false;
    }
    if (result != MNXlsxParts::Ok && !refused.load(std::memory_order_relaxed)) {
        m_book->m_strings.resize(stringsBefore);
        m_textChars = charsBefore;
        result = parts.read(stringsPart, [&](QXmlStreamReader &xml) {
            while (!xml.atEnd()) {
                if (xml.readNext() == QXmlStreamReader::StartElement
                    && xml.name() == QLatin1String("si")) {
                    if (refused.load(std::memory_order_relaxed)
                        || addString(decodeEscapes(readStringItem(xml))) < 0)
                        return false;
                }
            }
            return true;
        });
    }
    if (!countVerdict())
        return false;
    if (!check(result) || result == MNXlsxParts::Stopped)
        return false;
    const qsizetype sharedCount = m_book->m_strings.size();
    const std::vector<qint64> &sheetValues = counted.sheetValues;

    // The worksheets.
    for (size_t i = 0; i < m_book->m_sheets.size(); ++i) {
        MNSpreadsheetBook::SheetEntry &entry = m_book->m_sheets[i];
        if (entry.type != MNSheetType::Worksheet)
            continue;
        auto sheet = std::make_unique<MNSpreadsheetSheet>();
        sheet->m_name = entry.name;
        sheet->m_strings = &m_book->m_strings;
        bool badReference = false;
        // Growing the list of cells costs about as much as reading them: it
        // is made as large as the sheet says it is ("dimension"), as far as
        // the part's size (a cell takes at least 15 bytes) and the limit
        // allow.
        const qint64 mostCells = std::min(parts.partSize(sheetParts.value(int(i))) / 15,
                                          m_book->m_limits.maxCells - m_cells);
        sheet->m_cells.reserve(size_t(std::max<qint64>(0, std::min(sheetValues[i], mostCells))));
        // What the scanner of the usual forms and the parser both give.
        qint64 rowIndex = -1;
        qint64 colIndex = -1;
        const auto dimension = [&](QStringView ref) {
            const qsizetype colon = ref.indexOf(QLatin1Char(':'));
            int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
            if (colon > 0 && parseCellReference(ref.left(colon), &r1, &c1)
                && parseCellReference(ref.mid(colon + 1), &r2, &c2) && r2 >= r1 && c2 >= c1) {
                const qint64 cells = qint64(r2 - r1 + 1) * (c2 - c1 + 1);
                sheet->m_cells.reserve(size_t(std::max<qint64>(0, std::min(cells, mostCells))));
            }
        };
        const auto startRow = [&](QStringView r) {
            rowIndex = r.isEmpty() ? rowIndex + 1 : r.toLongLong() - 1;
            colIndex = -1;
            if (rowIndex < 0 || rowIndex >= 1048576) {
                badReference = true;
                return false;
            }
            return true;
        };
        // The place of a cell: its reference, else the one after the last.
        const auto place = [&](QStringView ref, int *row, int *col) {
            *row = int(std::max<qint64>(rowIndex, 0));
            *col = int(colIndex + 1);
            if ((!ref.isEmpty() && !parseCellReference(ref, row, col)) || *col >= 16384) {
                badReference = true;
                return false;
            }
            rowIndex = *row;
            colIndex = *col;
            return true;
        };
        const auto addValue = [&](int row, int col, QStringView type, qsizetype style,
                                  bool hasValue, const QString &value, bool hasInline,
                                  const QString &inlineText, bool hasFormula) {
            bool ok = true;
            if (type == QLatin1String("inlineStr") || (hasInline && !hasValue)) {
                if (!hasInline)
                    return true;
                const qsizetype index = addString(decodeEscapes(inlineText));
                return index >= 0
                        && addCell(sheet.get(), row, col, MNCellType::String, false,
                                   double(index));
            }
            if (!hasValue) {
                // A formula the file keeps no result of: said, not blank.
                return !hasFormula
                        || addCell(sheet.get(), row, col, MNCellType::Unreadable, false,
                                   MNSpreadsheetSheet::FormulaWithoutValue);
            }
            if (type == QLatin1String("s")) {
                const qsizetype index = toWhole(value, &ok);
                if (!ok || index < 0 || index >= sharedCount)
                    return true;
                return addCell(sheet.get(), row, col, MNCellType::String, false, double(index));
            }
            if (type == QLatin1String("str")) {
                const qsizetype index = addString(decodeEscapes(value));
                return index >= 0
                        && addCell(sheet.get(), row, col, MNCellType::String, false,
                                   double(index));
            }
            if (type == QLatin1String("b")) {
                // The format's forms of true and false, blanks around them
                // allowed; any other value is kept to be named, not read as
                // false.
                const QStringView text = QStringView(value).trimmed();
                if (text.isEmpty())
                    return true;
                if (text == QLatin1String("1") || text == QLatin1String("true"))
                    return addCell(sheet.get(), row, col, MNCellType::Boolean, false, 1.0);
                if (text == QLatin1String("0") || text == QLatin1String("false"))
                    return addCell(sheet.get(), row, col, MNCellType::Boolean, false, 0.0);
                const qsizetype index = addString(decodeEscapes(text.toString()));
                return index >= 0
                        && addCell(sheet.get(), row, col, MNCellType::Unreadable, false,
                                   MNSpreadsheetSheet::unreadableValue(
                                           MNSpreadsheetSheet::BooleanNotReadable, index));
            }
            if (type == QLatin1String("e"))
                return addCell(sheet.get(), row, col, MNCellType::Error, false, 0.0);
            if (type == QLatin1String("d")) {
                double serial = 0.0;
                const bool read = dateSerial(value.trimmed(), m_book->m_date1904, &serial);
                return addCell(sheet.get(), row, col,
                               read ? MNCellType::Number : MNCellType::Unreadable, read,
                               read ? serial : double(MNSpreadsheetSheet::DateNotReadable));
            }
            const double number = QStringView(value).trimmed().toDouble(&ok);
            if (!ok || !std::isfinite(number)) {
                // Text where a number belongs ("Smith", "1,5"): kept as the
                // text it is rather than dropped.
                if (value.trimmed().isEmpty())
                    return true;
                const qsizetype index = addString(decodeEscapes(value));
                return index >= 0
                        && addCell(sheet.get(), row, col, MNCellType::String, false,
                                   double(index));
            }
            const bool date = style >= 0 && style < dateStyles.size() && dateStyles[style];
            return addCell(sheet.get(), row, col, MNCellType::Number, date, number);
        };

        const qsizetype stringsBefore = m_book->m_strings.size();
        const qint64 charsBefore = m_textChars;
        const qint64 cellsBefore = m_cells;
        MNXlsxScan::Handler handler;
        handler.dimension = dimension;
        handler.row = startRow;
        handler.cell = [&](const MNXlsxScan::Cell &cell) {
            int row = 0, col = 0;
            return place(cell.ref, &row, &col)
                    && addValue(row, col, cell.type,
                                cell.style.isEmpty() ? 0 : toWhole(cell.style, nullptr),
                                cell.hasValue,
                                cell.value, cell.hasInline, cell.inlineText, cell.hasFormula);
        };
        MNXlsxScan scan(std::move(handler));
        result = parts.readBytes(sheetParts.value(int(i)), [&scan](QByteArrayView bytes) {
            return bytes.isEmpty() ? scan.finish() : scan.feed(bytes);
        });
        if (!scan.stopped() && result != MNXlsxParts::Ok) {
            sheet->m_cells.clear();
            m_book->m_strings.resize(stringsBefore);
            m_textChars = charsBefore;
            m_cells = cellsBefore;
            rowIndex = -1;
            colIndex = -1;
            badReference = false;
            QString value;
            result = parts.read(sheetParts.value(int(i)), [&](QXmlStreamReader &xml) {
                while (!xml.atEnd()) {
                    if (xml.readNext() != QXmlStreamReader::StartElement)
                        continue;
                    if (xml.name() == QLatin1String("dimension")) {
                        dimension(xml.attributes().value(QLatin1String("ref")));
                        continue;
                    }
                    if (xml.name() == QLatin1String("row")) {
                        if (!startRow(xml.attributes().value(QLatin1String("r"))))
                            return false;
                        continue;
                    }
                    if (xml.name() != QLatin1String("c"))
                        continue;
                    const QXmlStreamAttributes attributes = xml.attributes();
                    int row = 0, col = 0;
                    if (!place(attributes.value(QLatin1String("r")), &row, &col))
                        return false;
                    const QStringView type = attributes.value(QLatin1String("t"));
                    const qsizetype style = attributes.value(QLatin1String("s")).toLongLong();
                    bool hasValue = false;
                    QString inlineText;
                    bool hasInline = false;
                    bool hasFormula = false;
                    while (!xml.atEnd()) {
                        const QXmlStreamReader::TokenType token = xml.readNext();
                        if (token == QXmlStreamReader::EndElement
                            && xml.name() == QLatin1String("c"))
                            break;
                        if (token != QXmlStreamReader::StartElement)
                            continue;
                        if (xml.name() == QLatin1String("v")) {
                            readText(xml, &value);
                            hasValue = true;
                        } else if (xml.name() == QLatin1String("is")) {
                            inlineText = readStringItem(xml);
                            hasInline = true;
                        } else {
                            hasFormula = hasFormula || xml.name() == QLatin1String("f");
                            xml.skipCurrentElement();
                        }
                    }
                    if (!addValue(row, col, type, style, hasValue, value, hasInline, inlineText,
                                  hasFormula))
                        return false;
                }
                return true;
            });
        } else if (scan.stopped()) {
            result = MNXlsxParts::Stopped;
        }
        if (badReference)
            return fail(spreadsheetTr("'%1' is not a workbook that can be read: the sheet '%2' names a cell "
                           "outside the sheet.")
                                .arg(path, entry.name));
        if (result == MNXlsxParts::Missing)
            return fail(notWorkbook);
        if (!check(result) || result == MNXlsxParts::Stopped)
            return false;
        finishSheet(sheet.get());
        entry.sheet = std::move(sheet);
    }
    return true;
}
