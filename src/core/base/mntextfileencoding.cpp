#include "mntextfileencoding.h"

#include "mnfiles.h"
#include "mnmemory.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>

namespace {

// Windows-1252 differs from Latin-1 only in 0x80-0x9F; the five bytes it
// leaves undefined keep their C1 code points, as Windows reads them.
const char16_t windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool isWindows1252(const QByteArray &name)
{
    const QByteArray lower = name.toLower();
    return lower == "windows-1252" || lower == "cp1252" || lower == "system";
}

QString encodingTr(const char *text)
{
    return QCoreApplication::translate("MNTextFileEncoding", text);
}

// Every half of a surrogate pair that stands alone made U+FFFD; the place
// of the first, or -1.
qsizetype replaceUnpairedSurrogates(QString &text)
{
    qsizetype first = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            text[i] = QChar::ReplacementCharacter;
            if (first < 0)
                first = i;
        }
    }
    return first;
}

// The place of the first character of the Basic Multilingual Plane that
// Unicode leaves unassigned, or -1. Bytes of another encoding read under a
// UTF-16 mark pair into such characters (UTF-8's CR LF into U+0A0D); the
// planes beyond, where new characters are added, are not judged.
qsizetype firstUnassignedCharacter(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!c.isSurrogate() && c.category() == QChar::Other_NotAssigned)
            return i;
    }
    return -1;
}

} // namespace

QString decodeWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    adviseHugePages(text.data(), text.size() * qsizetype(sizeof(QChar)));
    QChar *out = text.data();
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        *out++ = QChar(code >= 0x80 && code < 0xA0 ? windows1252High[code - 0x80]
                                                   : char16_t(code));
    }
    return text;
}

std::optional<QByteArray> encodeWindows1252(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code < 0x80 || (code >= 0xA0 && code < 0x100)) {
            *out++ = char(code);
            continue;
        }
        int found = -1;
        for (int i = 0; i < 32 && found < 0; ++i) {
            if (windows1252High[i] == code)
                found = i;
        }
        if (found < 0)
            return std::nullopt;
        *out++ = char(0x80 + found);
    }
    return bytes;
}

bool holdsUtf8Sequence(QByteArrayView bytes)
{
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const auto lead = static_cast<unsigned char>(bytes.at(i));
        const int trail = lead >= 0xC2 && lead <= 0xDF ? 1
                : lead >= 0xE0 && lead <= 0xEF         ? 2
                : lead >= 0xF0 && lead <= 0xF4         ? 3
                                                       : 0;
        if (trail == 0 || i + trail >= size)
            continue;
        bool wellMade = true;
        for (int k = 1; k <= trail && wellMade; ++k)
            wellMade = (static_cast<unsigned char>(bytes.at(i + k)) & 0xC0) == 0x80;
        if (wellMade)
            return true;
    }
    return false;
}

std::optional<MNTextFileEncoding> unicodeEncodingShown(QByteArrayView bytes)
{
    const auto marked = [](const char *name) {
        return MNTextFileEncoding { QByteArray(name), true };
    };
    const auto starts = [&bytes](const char *mark, qsizetype size) {
        return bytes.size() >= size && std::memcmp(bytes.data(), mark, size) == 0;
    };
    // UTF-32LE's mark begins as UTF-16LE's does: it is looked for first.
    if (starts("\xff\xfe\x00\x00", 4))
        return marked("UTF-32LE");
    if (starts("\x00\x00\xfe\xff", 4))
        return marked("UTF-32BE");
    if (starts("\xef\xbb\xbf", 3))
        return marked("UTF-8");
    if (starts("\xff\xfe", 2))
        return marked("UTF-16LE");
    if (starts("\xfe\xff", 2))
        return marked("UTF-16BE");
    // UTF-16 without a mark. UTF-8 and 8-bit text hold no zero byte, while
    // UTF-16 holds one in every character below U+0100 (line breaks,
    // separators, digits, Latin letters), always on the same side of its
    // pair. The whole sample is looked at: a text may open with hundreds of
    // letters that hold none.
    const char *data = bytes.data();
    // Most files hold no zero byte: found at once, without counting.
    if (bytes.isEmpty() || !std::memchr(data, 0, size_t(bytes.size())))
        return std::nullopt;
    const qsizetype pairs = bytes.size() / 2;
    qsizetype evenZeros = 0;
    qsizetype oddZeros = 0;
    // Line feeds as each byte order writes them.
    qsizetype littleFeeds = 0;
    qsizetype bigFeeds = 0;
    for (qsizetype i = 0; i < pairs; ++i) {
        const char first = data[2 * i];
        const char second = data[2 * i + 1];
        evenZeros += first == 0;
        oddZeros += second == 0;
        littleFeeds += first == '\n' && second == 0;
        bigFeeds += first == 0 && second == '\n';
    }
    // A text of more than one line shows its line feeds in its own order: a
    // few zero bytes in 8-bit text with lines of its own are no pattern.
    const bool lines = bytes.contains('\n');
    if (oddZeros >= 4 && oddZeros >= 4 * evenZeros && (!lines || littleFeeds > 0))
        return MNTextFileEncoding { QByteArrayLiteral("UTF-16LE"), false };
    if (evenZeros >= 4 && evenZeros >= 4 * oddZeros && (!lines || bigFeeds > 0))
        return MNTextFileEncoding { QByteArrayLiteral("UTF-16BE"), false };
    return std::nullopt;
}

MNDecodedTextFile decodeTextFile(const QByteArray &bytes, const QByteArray &fallback)
{
    MNDecodedTextFile result;
    if (const auto shown = unicodeEncodingShown(bytes)) {
        result.encoding = *shown;
    } else if (fallback.isEmpty()) {
        // Without a mark, a text whose non-ASCII bytes never form UTF-8
        // comes from an 8-bit code page; one stray byte in UTF-8 text does
        // not turn all its accents into pairs of wrong characters.
        const bool utf8 = QByteArrayView(bytes).isValidUtf8() || holdsUtf8Sequence(bytes);
        result.encoding.name = utf8 ? QByteArrayLiteral("UTF-8") : QByteArrayLiteral("windows-1252");
    } else if (isWindows1252(fallback)) {
        result.encoding.name = QByteArrayLiteral("windows-1252");
    } else {
        result.encoding.name = fallback;
    }
    const QString encodingName = QString::fromLatin1(result.encoding.name);
    if (result.encoding.name == "windows-1252") {
        result.text = decodeWindows1252(bytes);
        if (const qsizetype zero = result.text.indexOf(QChar(0)); zero >= 0) {
            result.problem = zeroCharacterProblem(textLineAt(result.text, zero), encodingName);
            result.text.replace(QChar(0), QChar::ReplacementCharacter);
        }
        return result;
    }
    // The whole file at once: a sequence cut short at its end is an error,
    // not a character held back for more bytes. The mark is skipped. What
    // cannot be decoded becomes a zero character, found with any the bytes
    // hold, for its line.
    QStringDecoder decoder(result.encoding.name.constData(),
                           QStringConverter::Flag::Stateless
                                   | QStringConverter::Flag::ConvertInvalidToNull);
    if (!decoder.isValid()) {
        result.problem = encodingTr("The text is in the encoding '%1', which cannot be read.")
                                 .arg(encodingName);
        return result;
    }
    // As decode() does, into a buffer advised before it is written.
    result.text = QString(decoder.requiredSpace(bytes.size()), Qt::Uninitialized);
    adviseHugePages(result.text.data(), result.text.size() * qsizetype(sizeof(QChar)));
    result.text.truncate(decoder.appendToBuffer(result.text.data(), bytes)
                         - result.text.constData());
    if (!result.text.isEmpty() && result.text.at(0) == QChar(0xfeff))
        result.text.remove(0, 1);
    // A last character cut short is no error to every decoder.
    const qsizetype unit = result.encoding.name.startsWith("UTF-16") ? 2
            : result.encoding.name.startsWith("UTF-32")            ? 4
                                                                   : 1;
    bool invalid = decoder.hasError() || bytes.size() % unit != 0;
    qsizetype at = result.text.indexOf(QChar(0));
    // Some decoders mark what they cannot read whatever they are asked.
    if (at < 0 && invalid)
        at = result.text.indexOf(QChar::ReplacementCharacter);
    // A mark its bytes contradict reads as characters no text holds.
    if (unit > 1) {
        const qsizetype unassigned = firstUnassignedCharacter(result.text);
        if (unassigned >= 0) {
            if (at < 0 || unassigned < at)
                at = unassigned;
            invalid = true;
        }
    }
    // UTF-16 decoders pass a half of a pair through as it is.
    if (unit > 1 && !QStringView(result.text).isValidUtf16()) {
        const qsizetype half = replaceUnpairedSurrogates(result.text);
        if (at < 0 || half < at)
            at = half;
        invalid = true;
    }
    if (at >= 0) {
        const qsizetype line = textLineAt(result.text, at);
        result.problem = invalid
                ? encodingTr("Line %L1 is not valid %2 text.").arg(line).arg(encodingName)
                : zeroCharacterProblem(line, encodingName);
        result.text.replace(QChar(0), QChar::ReplacementCharacter);
    } else if (invalid) {
        result.problem = encodingTr("The text is not valid %1 text.").arg(encodingName);
    }
    return result;
}

qsizetype textLineAt(QStringView text, qsizetype position)
{
    // "\r\n", "\n" and a carriage return alone each end a line.
    qsizetype line = 1;
    const qsizetype end = std::min(position, text.size());
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = text.at(i);
        const bool alone = i + 1 >= text.size() || text.at(i + 1) != QLatin1Char('\n');
        if (c == QLatin1Char('\n') || (c == QLatin1Char('\r') && alone))
            ++line;
    }
    return line;
}

QString zeroCharacterProblem(qsizetype line, const QString &encoding)
{
    return encodingTr("Line %L1 holds a null character (a zero byte), which no %2 text holds: "
                      "the encoding of the text cannot be told.")
            .arg(line)
            .arg(encoding);
}

QString zeroByteProblem(QByteArrayView bytes, const QString &encoding)
{
    const qsizetype zero = bytes.indexOf('\0');
    if (zero < 0)
        return QString();
    qsizetype line = 1;
    for (qsizetype i = 0; i < zero; ++i) {
        const char c = bytes.at(i);
        if (c == '\n' || (c == '\r' && bytes.at(i + 1) != '\n'))
            ++line;
    }
    return zeroCharacterProblem(line, encoding);
}

std::optional<QByteArray> encodeTextFile(QStringView text, const MNTextFileEncoding &encoding)
{
    if (isWindows1252(encoding.name))
        return encodeWindows1252(text);
    QStringEncoder encoder(encoding.name.constData(),
                           encoding.byteOrderMark ? QStringConverter::Flag::WriteBom
                                                  : QStringConverter::Flag::Default);
    if (!encoder.isValid())
        return std::nullopt;
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

QByteArray encodeTextFileLossless(QStringView text, const MNTextFileEncoding &encoding,
                                  MNTextFileEncoding *used)
{
    if (std::optional<QByteArray> bytes = encodeTextFile(text, encoding)) {
        if (used)
            *used = encoding;
        return *bytes;
    }
    const MNTextFileEncoding utf8 { QByteArrayLiteral("UTF-8"), true };
    if (used)
        *used = utf8;
    return QByteArrayLiteral("\xef\xbb\xbf") + text.toUtf8();
}

namespace {

// Where the bytes stop short of ending a UTF-8 sequence: the start of a
// sequence their end cuts, else their size. Nothing is judged of the rest.
qsizetype completeUtf8Prefix(const char *bytes, qsizetype size)
{
    for (qsizetype back = 1; back <= 3 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(bytes[size - back]);
        if ((byte & 0xC0) == 0x80)
            continue;
        const qsizetype length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? size - back : size;
    }
    return size;
}

} // namespace

std::optional<QString> readUtf8TextFile(const QString &path, qint64 maxBytes)
{
    QFile file(path);
    if (!regularFileProblem(path, maxBytes).isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Room for the characters the size says (one at most per byte); a file
    // that holds more than it says is read whole instead.
    const qint64 said = file.size();
    QString text(qsizetype(said), Qt::Uninitialized);
    adviseHugePages(text.data(), text.size() * qsizetype(sizeof(QChar)));
    // Each block is cut where a sequence is whole, the rest carried over:
    // every piece is then well-formed alone, and the decoder (which skips a
    // mark only where the text starts) carries nothing from one to the next.
    QStringDecoder decoder(QStringDecoder::Utf8);
    constexpr qsizetype block = 1 << 20;
    QByteArray buffer(block + 3, Qt::Uninitialized);
    qsizetype carried = 0;
    qint64 total = 0;
    QChar *out = text.data();
    for (;;) {
        const qint64 read = file.read(buffer.data() + carried, block);
        if (read < 0)
            return std::nullopt;
        total += read;
        if (total > said)
            return std::nullopt;
        const qsizetype size = carried + qsizetype(read);
        const qsizetype whole = read == 0 ? size : completeUtf8Prefix(buffer.constData(), size);
        const QByteArrayView piece(buffer.constData(), whole);
        if (!piece.isValidUtf8() || std::memchr(piece.data(), 0, size_t(piece.size())))
            return std::nullopt;
        out = decoder.appendToBuffer(out, piece);
        if (decoder.hasError())
            return std::nullopt;
        carried = size - whole;
        if (read == 0)
            break;
        std::memmove(buffer.data(), buffer.constData() + whole, size_t(carried));
    }
    text.truncate(out - text.constData());
    if (!text.isEmpty() && text.at(0) == QChar(0xfeff))
        text.remove(0, 1);
    return text;
}

MNTextFileEncoding textFileEncodingAt(const QString &path)
{
    QByteArray bytes;
    if (!readRegularFile(path, &bytes))
        return MNTextFileEncoding();
    if (const auto shown = unicodeEncodingShown(bytes))
        return *shown;
    return decodeTextFile(bytes).encoding;
}
