// The checks an .xls file passes before FreeXL reads it. FreeXL takes the
// string table's lengths and counts as the file gives them: a string that
// runs through more than two records, a string's head split between
// records, formatting data running on into the next record or a count of
// strings the table does not hold make it read past its record buffer or
// lose strings. Such a table is found here, by walking the records the way
// FreeXL reads them, and the workbook is refused.

#include "mnspreadsheetreader.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

constexpr quint32 XlsFreeSector = 0xFFFFFFFF;
constexpr quint32 XlsEndOfChain = 0xFFFFFFFE;
constexpr quint16 XlsRecSst = 0x00FC;
constexpr quint16 XlsRecContinue = 0x003C;

quint16 xlsU16(const uchar *p)
{
    return qFromLittleEndian<quint16>(p);
}

quint32 xlsU32(const uchar *p)
{
    return qFromLittleEndian<quint32>(p);
}

// The sectors of a compound document and its allocation table.
class MNXlsCompoundFile
{
public:
    MNXlsCompoundFile(const uchar *data, qint64 size) : m_data(data), m_size(size) { }

    bool open(QString *problem)
    {
        if (m_size < 512 || std::memcmp(m_data, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) != 0)
            return fail(problem, QStringLiteral("no compound document"));
        const quint16 shift = xlsU16(m_data + 0x1E);
        const quint16 miniShift = xlsU16(m_data + 0x20);
        if ((shift != 9 && shift != 12) || miniShift != 6)
            return fail(problem, QStringLiteral("sector size"));
        m_sectorSize = 1 << shift;
        // The header takes the place of sector -1 (512 bytes of it).
        m_sectorCount = std::max<qint64>(0, m_size / m_sectorSize - 1);
        m_directoryStart = xlsU32(m_data + 0x30);
        m_miniCutoff = xlsU32(m_data + 0x38);
        m_miniFatStart = xlsU32(m_data + 0x3C);
        // The allocation table's sectors: 109 in the header, the rest in a
        // chain of DIFAT sectors.
        QList<quint32> fatSectors;
        const quint32 fatCount = xlsU32(m_data + 0x2C);
        if (fatCount > quint32(m_sectorCount))
            return fail(problem, QStringLiteral("allocation table"));
        for (int i = 0; i < 109 && quint32(fatSectors.size()) < fatCount; ++i)
            fatSectors << xlsU32(m_data + 0x4C + 4 * i);
        quint32 difat = xlsU32(m_data + 0x44);
        qint64 steps = 0;
        const int perDifat = m_sectorSize / 4 - 1;
        while (quint32(fatSectors.size()) < fatCount) {
            const uchar *sector = sectorData(difat);
            if (!sector || ++steps > m_sectorCount)
                return fail(problem, QStringLiteral("allocation table"));
            for (int i = 0; i < perDifat && quint32(fatSectors.size()) < fatCount; ++i)
                fatSectors << xlsU32(sector + 4 * i);
            difat = xlsU32(sector + 4 * perDifat);
        }
        m_fat.reserve(qsizetype(fatSectors.size()) * (m_sectorSize / 4));
        for (const quint32 fatSector : std::as_const(fatSectors)) {
            const uchar *sector = sectorData(fatSector);
            if (!sector)
                return fail(problem, QStringLiteral("allocation table"));
            for (int i = 0; i < m_sectorSize / 4; ++i)
                m_fat << xlsU32(sector + 4 * i);
        }
        return true;
    }

    // The stream of the given name ("Workbook" or "Book") in the root
    // storage, at most size bytes of it; an empty result with problem set
    // when the document cannot be walked.
    bool stream(QByteArray *out, QString *problem)
    {
        QByteArray directory;
        if (!chain(m_directoryStart, -1, &directory, problem))
            return false;
        qint64 rootStart = -1;
        qint64 rootSize = 0;
        qint64 start = -1;
        qint64 size = 0;
        for (qsizetype e = 0; e + 128 <= directory.size(); e += 128) {
            const uchar *entry = reinterpret_cast<const uchar *>(directory.constData()) + e;
            const quint8 type = entry[66];
            const int nameBytes = std::min<int>(xlsU16(entry + 64), 64);
            const QString name = QString::fromUtf16(reinterpret_cast<const char16_t *>(entry),
                                                    std::max(0, nameBytes / 2 - 1));
            if (type == 5 && rootStart < 0) {
                rootStart = xlsU32(entry + 116);
                rootSize = xlsU32(entry + 120);
            } else if (type == 2 && start < 0
                       && (name.compare(QLatin1String("Workbook"), Qt::CaseInsensitive) == 0
                           || name.compare(QLatin1String("Book"), Qt::CaseInsensitive) == 0)) {
                start = xlsU32(entry + 116);
                size = xlsU32(entry + 120);
            }
        }
        if (start < 0)
            return fail(problem, QStringLiteral("no workbook stream"));
        // Every size the file gives is bounded by the file itself before
        // anything is reserved for it.
        if (size > m_size || rootSize > m_size)
            return fail(problem, QStringLiteral("stream size"));
        if (size >= m_miniCutoff)
            return chain(quint32(start), size, out, problem);
        // A small stream lives in the mini stream, the root entry's stream.
        QByteArray mini;
        QByteArray miniFat;
        if (rootStart < 0 || !chain(quint32(rootStart), rootSize, &mini, problem)
            || !chain(m_miniFatStart, -1, &miniFat, problem))
            return false;
        const qint64 miniCount = miniFat.size() / 4;
        out->clear();
        quint32 sector = quint32(start);
        qint64 steps = 0;
        while (out->size() < size) {
            if (sector >= quint32(miniCount) || qint64(sector + 1) * 64 > mini.size()
                || ++steps > miniCount)
                return fail(problem, QStringLiteral("mini stream"));
            out->append(mini.constData() + qint64(sector) * 64,
                        int(std::min<qint64>(64, size - out->size())));
            sector = xlsU32(reinterpret_cast<const uchar *>(miniFat.constData()) + 4 * sector);
        }
        return true;
    }

private:
    static bool fail(QString *problem, const QString &what)
    {
        if (problem)
            *problem = what;
        return false;
    }

    const uchar *sectorData(quint32 sector) const
    {
        if (sector >= quint32(m_sectorCount))
            return nullptr;
        const qint64 offset = (qint64(sector) + 1) * m_sectorSize;
        if (offset + m_sectorSize > m_size)
            return nullptr;
        return m_data + offset;
    }

    // The sectors of a chain from start, size bytes of them (-1: to its end).
    bool chain(quint32 start, qint64 size, QByteArray *out, QString *problem) const
    {
        out->clear();
        if (size == 0)
            return true;
        if (size > m_size)
            return fail(problem, QStringLiteral("stream size"));
        if (size > 0)
            out->reserve(size);
        quint32 sector = start;
        qint64 steps = 0;
        while (sector != XlsEndOfChain && (size < 0 || out->size() < size)) {
            const uchar *data = sectorData(sector);
            if (!data || sector >= quint32(m_fat.size()) || ++steps > m_sectorCount)
                return fail(problem, QStringLiteral("sector chain"));
            const qint64 take = size < 0 ? m_sectorSize
                                         : std::min<qint64>(m_sectorSize, size - out->size());
            out->append(reinterpret_cast<const char *>(data), int(take));
            sector = m_fat.at(sector);
            if (sector == XlsFreeSector)
                return fail(problem, QStringLiteral("sector chain"));
        }
        if (size > 0 && out->size() < size)
            return fail(problem, QStringLiteral("stream cut short"));
        return true;
    }

    const uchar *m_data;
    qint64 m_size;
    int m_sectorSize = 512;
    qint64 m_sectorCount = 0;
    quint32 m_directoryStart = XlsEndOfChain;
    quint32 m_miniCutoff = 4096;
    quint32 m_miniFatStart = XlsEndOfChain;
    QList<quint32> m_fat;
};

struct MNXlsRecord
{
    quint16 type;
    qsizetype offset; // of the body
    int size;
};

} // namespace

bool xlsStreamOfFile(const uchar *file, qint64 size, QByteArray *stream, QString *problem)
{
    MNXlsCompoundFile document(file, size);
    return document.open(problem) && document.stream(stream, problem);
}

QString xlsStringTableProblem(const QByteArray &stream)
{
    const uchar *data = reinterpret_cast<const uchar *>(stream.constData());
    // The records as FreeXL takes them: the CONTINUE records right after the
    // string table go on with it.
    QList<MNXlsRecord> table;
    int tables = 0;
    bool inTable = false;
    for (qsizetype at = 0; at + 4 <= stream.size();) {
        const quint16 type = xlsU16(data + at);
        const int length = xlsU16(data + at + 2);
        if (length > 8224)
            return spreadsheetTr("a record is longer than the format allows");
        if (at + 4 + length > stream.size())
            break;
        if (type == XlsRecSst) {
            if (++tables > 1)
                return spreadsheetTr("it has more than one table of texts");
            inTable = true;
        } else if (type != XlsRecContinue) {
            inTable = false;
        }
        if (inTable)
            table.append({ type, at + 4, length });
        at += 4 + length;
    }
    if (table.isEmpty())
        return QString();
    if (table.first().size < 8)
        return spreadsheetTr("its table of texts is cut short");
    const quint32 declared = xlsU32(data + table.first().offset + 4);
    int record = 0;
    qsizetype pos = 8;
    quint32 found = 0;
    while (found < declared) {
        if (record >= table.size())
            break;
        const MNXlsRecord &current = table.at(record);
        if (pos >= current.size) {
            ++record;
            pos = 0;
            continue;
        }
        const uchar *body = data + current.offset;
        // The head of a string: its length, flags, and the sizes of its
        // formatting runs and extra data, all in one record.
        if (pos + 3 > current.size)
            return spreadsheetTr("the head of a text is split between two records");
        const quint32 length = xlsU16(body + pos);
        const quint8 flags = body[pos + 2];
        const qsizetype head = 3 + ((flags & 0x08) ? 2 : 0) + ((flags & 0x04) ? 4 : 0);
        if (pos + head > current.size)
            return spreadsheetTr("the head of a text is split between two records");
        qint64 extra = 0;
        if (flags & 0x08)
            extra += qint64(xlsU16(body + pos + 3)) * 4;
        if (flags & 0x04)
            extra += xlsU32(body + pos + 3 + ((flags & 0x08) ? 2 : 0));
        pos += head;
        const int charSize = (flags & 0x01) ? 2 : 1;
        const qint64 needed = qint64(length) * charSize;
        const qint64 available = current.size - pos;
        qint64 end = 0;
        const MNXlsRecord *last = &current;
        if (needed <= available) {
            end = pos + needed;
        } else {
            // The rest goes on in the next record, which must hold all of it.
            if (charSize == 2 && available % 2 != 0)
                return spreadsheetTr("a character of a text is split between two records");
            const qint64 rest = length - available / charSize;
            ++record;
            if (record >= table.size() || table.at(record).type != XlsRecContinue
                || table.at(record).size < 1)
                return spreadsheetTr("a text is cut short");
            last = &table.at(record);
            const int restSize = (data[last->offset] & 0x01) ? 2 : 1;
            end = 1 + rest * restSize;
            if (end > last->size)
                return spreadsheetTr("a text runs through more than two records");
        }
        // Formatting runs and extra data are skipped, within the record.
        if (end + extra > last->size)
            return spreadsheetTr("the formatting of a text runs on into the next record");
        pos = qsizetype(end + extra);
        ++found;
    }
    if (found < declared)
        return spreadsheetTr("its table of texts holds %1 texts, not the %2 it says")
                .arg(found)
                .arg(declared);
    return QString();
}
