/*
 * Takes very long attribute values out of a plan's XML before it is parsed, and puts them back
 * into the parsed tree. prescanPlan() walks the bytes once and builds a shorter text, noting for
 * each value taken its element's index, its tag and attribute, and its place in the original
 * bytes. restoreLongValues() later walks the QDomDocument in the same order, counts elements the
 * same way and decodes each value from those places. The offsets hold only for the byte array that
 * was scanned, so it must be kept unchanged until the values are restored or read.
 */
#include "mnplanprescan.h"

#include <QByteArrayView>
#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>

#include <algorithm>
#include <cstring>

namespace {

// The four blanks XML knows; unlike std::isspace this does not depend on the locale and leaves out
// form feed and vertical tab.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// True when the bytes are UTF-8 (or ASCII) by their start: no UTF-16 mark and
// no declaration of another encoding.
bool isUtf8(const QByteArray &bytes)
{
    // Marks of UTF-16 and UTF-32 (whose little-endian mark begins as
    // UTF-16's does).
    if (bytes.startsWith("\xff\xfe") || bytes.startsWith("\xfe\xff")
        || bytes.startsWith(QByteArrayView("\x00\x00\xfe\xff", 4)))
        return false;
    const qsizetype start = bytes.startsWith("\xef\xbb\xbf") ? 3 : 0;
    // XML without a declaration or an encoding name is UTF-8 by default, hence true here and
    // below. A declaration that cannot be read to its end gives false, and the scan then leaves
    // the bytes as they are.
    if (!QByteArrayView(bytes).sliced(start).startsWith("<?xml"))
        return true;
    const qsizetype end = bytes.indexOf("?>", start);
    if (end < 0)
        return false;
    const QByteArray declaration = bytes.mid(start, end - start).toLower();
    qsizetype at = declaration.indexOf("encoding");
    if (at < 0)
        return true;
    // Steps over the 8 letters of "encoding", then over the equals sign and blanks up to the
    // opening quote.
    at += 8;
    while (at < declaration.size() && (isSpace(declaration.at(at)) || declaration.at(at) == '='))
        ++at;
    if (at >= declaration.size() || (declaration.at(at) != '"' && declaration.at(at) != '\''))
        return false;
    const char quote = declaration.at(at);
    const qsizetype close = declaration.indexOf(quote, at + 1);
    const QByteArray name = declaration.mid(at + 1, close - at - 1).trimmed();
    return name == "utf-8" || name == "utf8" || name == "us-ascii" || name == "ascii";
}

// The raw text of an attribute value as the parser gives it: references
// replaced, literal line ends and tabs made blanks. False when the text is
// not a well-formed value.
bool decodeValue(const char *raw, qsizetype size, QString &value)
{
    // A value with none of these characters needs no rewriting and is converted in one go, which
    // spares long values the loop below. In both ways value is assigned only on success.
    const auto has = [raw, size](char c) { return std::memchr(raw, c, size_t(size)) != nullptr; };
    if (!has('&') && !has('<') && !has('\n') && !has('\r') && !has('\t')) {
        value = QString::fromUtf8(raw, size);
        return true;
    }
    QByteArray text;
    text.reserve(size);
    for (qsizetype i = 0; i < size; ++i) {
        const char c = raw[i];
        if (c == '<')
            return false;
        // A carriage return with its line feed is one line end and gives one blank: "a\r\nb"
        // becomes "a b".
        if (c == '\r') {
            if (i + 1 < size && raw[i + 1] == '\n')
                ++i;
            text += ' ';
            continue;
        }
        if (c == '\n' || c == '\t') {
            text += ' ';
            continue;
        }
        if (c != '&') {
            text += c;
            continue;
        }
        // The semicolon must be among the 12 bytes that start at the ampersand. The longest usual
        // form, "&#x10ffff;", takes 10, and a stray ampersand in a long value does not cause a
        // search through the rest of it.
        const char *semicolon =
                static_cast<const char *>(std::memchr(raw + i, ';', size_t(std::min<qsizetype>(size - i, 12))));
        if (!semicolon)
            return false;
        const QByteArrayView name(raw + i + 1, semicolon - raw - i - 1);
        // Leaves i on the semicolon; the loop's own step then moves past it.
        i = semicolon - raw;
        if (name == "lt")
            text += '<';
        else if (name == "gt")
            text += '>';
        else if (name == "amp")
            text += '&';
        else if (name == "quot")
            text += '"';
        else if (name == "apos")
            text += '\'';
        else if (name.startsWith('#')) {
            bool ok = false;
            // "#x41" is read as hexadecimal 41 and "#65" as decimal 65, both the letter A. With no
            // digits after the mark the conversion fails and ok stays false.
            const uint code = name.startsWith("#x") ? name.sliced(2).toByteArray().toUInt(&ok, 16)
                                                    : name.sliced(1).toByteArray().toUInt(&ok, 10);
            // Zero, numbers beyond the Unicode range and lone surrogates name no character that
            // may stand in XML.
            if (!ok || code == 0 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
                return false;
            const char32_t character = code;
            // The text is gathered as UTF-8 bytes and converted once at the end, so the character
            // is encoded to fit in with the raw bytes around it.
            text += QString::fromUcs4(&character, 1).toUtf8();
        } else {
            return false;
        }
    }
    value = QString::fromUtf8(text);
    return true;
}

// The attribute whose name starts at i: its name, and its quoted value, which
// starts at i when done and ends at close (its closing quote). False when
// what stands there is no whole attribute.
bool readAttribute(const char *data, qsizetype size, qsizetype &i, QByteArrayView &name,
                   const char *&close)
{
    const qsizetype nameStart = i;
    while (i < size && !isSpace(data[i]) && data[i] != '=' && data[i] != '>' && data[i] != '/')
        ++i;
    name = QByteArrayView(data + nameStart, i - nameStart);
    while (i < size && isSpace(data[i]))
        ++i;
    if (name.isEmpty() || i >= size || data[i] != '=')
        return false;
    ++i;
    while (i < size && isSpace(data[i]))
        ++i;
    if (i >= size || (data[i] != '"' && data[i] != '\''))
        return false;
    const char quote = data[i++];
    // Only the same kind of quote ends the value, so it may hold the other kind, as well as ">"
    // and "/", without ending the attribute or the tag.
    close = static_cast<const char *>(std::memchr(data + i, quote, size_t(size - i)));
    return close != nullptr;
}

} // namespace

// Fills in the message and position and returns false in every case, so that callers can return
// its result as their own.
bool longValueError(const QByteArray &bytes, const MNPlanPrescan::LongValue &taken,
                      QString &message, int &line, int &column)
{
    message = QCoreApplication::translate("MNPlanReader",
                                          "The value of \"%1\" in a <%2> element is not "
                                          "well-formed")
                      .arg(QString::fromUtf8(taken.attribute), QString::fromUtf8(taken.tag));
    const char *start = bytes.constData();
    line = 1 + int(std::count(start, start + taken.offset, '\n'));
    // On the first line no line feed is found, and -1 + 1 gives 0. With the last line feed at byte
    // 99 and the value at 120, the line starts at 100 and the column is 21. Columns count bytes,
    // not characters.
    const qsizetype lineStart = bytes.lastIndexOf('\n', taken.offset - 1) + 1;
    column = 1 + int(taken.offset - lineStart);
    return false;
}

bool longValueText(const QByteArray &bytes, const MNPlanPrescan::LongValue &value, QString &text,
                   QString &message, int &line, int &column)
{
    // The message, line and column are written only when decoding fails; text is left alone in
    // that case.
    if (decodeValue(bytes.constData() + value.offset, value.size, text))
        return true;
    return longValueError(bytes, value, message, line, column);
}

QString tooLongValueMessage(const QString &tag, const QString &attribute, qint64 size)
{
    return QCoreApplication::translate("MNPlanReader",
                                       "The value of \"%1\" in a <%2> element is too long to "
                                       "read: %L3 characters, at most %L4.")
            .arg(attribute, tag)
            .arg(size)
            .arg(qint64(MNPlanPrescan::MaxValueBytes));
}

// Reads the start tag at offset directly from the bytes, without a parser. An offset that is not
// on a "<" gives an empty result. Reading ends at the first attribute that is not whole, and the
// values found before it are kept; a value that cannot be decoded is left out.
QHash<QByteArray, QString> elementAttributeValues(const QByteArray &bytes, qsizetype offset,
                                                  const QList<QByteArray> &names,
                                                  qsizetype maxBytes)
{
    QHash<QByteArray, QString> values;
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    if (offset < 0 || offset >= size || data[offset] != '<')
        return values;
    qsizetype i = offset + 1;
    while (i < size && !isSpace(data[i]) && data[i] != '/' && data[i] != '>')
        ++i;
    while (i < size) {
        while (i < size && isSpace(data[i]))
            ++i;
        if (i >= size || data[i] == '>' || data[i] == '/')
            break;
        QByteArrayView name;
        const char *close = nullptr;
        if (!readAttribute(data, size, i, name, close))
            break;
        qsizetype valueSize = close - data - i;
        if (valueSize > maxBytes) {
            // Its start, cut before a reference or character left unfinished.
            valueSize = maxBytes;
            const QByteArrayView start(data + i, valueSize);
            // With maxBytes 10, "abcdefg&amp;x" is first cut to "abcdefg&am"; the ampersand at 7
            // has no semicolon after it, so the cut moves back to "abcdefg".
            const qsizetype amp = start.lastIndexOf('&');
            if (amp >= 0 && start.indexOf(';', amp) < 0)
                valueSize = amp;
            // Looks at the first byte left out: if it continues a UTF-8 character, the cut fell
            // inside that character, so it moves back to the character's first byte, which is then
            // left out too.
            while (valueSize > 0 && (uchar(data[i + valueSize]) & 0xC0) == 0x80)
                --valueSize;
        }
        QString value;
        if (names.contains(name.toByteArray()) && decodeValue(data + i, valueSize, value))
            values.insert(name.toByteArray(), value);
        // Goes on from the real closing quote, even when the value was shortened above.
        i = close - data + 1;
    }
    return values;
}

MNPlanPrescan prescanPlan(const QByteArray &bytes)
{
    MNPlanPrescan scan;
    // Other encodings could hold quote and bracket bytes inside characters, so such a plan passes
    // through whole, with no long values.
    if (!isUtf8(bytes)) {
        scan.text = bytes;
        return scan;
    }
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    const auto startsWith = [data, size](qsizetype at, const char *text) {
        const qsizetype length = qsizetype(std::strlen(text));
        return size - at >= length && std::memcmp(data + at, text, size_t(length)) == 0;
    };
    // Just past the next end, or -1 when there is none.
    const auto skipPast = [&bytes](qsizetype from, const char *end) {
        const qsizetype at = bytes.indexOf(end, from);
        return at < 0 ? qsizetype(-1) : at + qsizetype(std::strlen(end));
    };
    qsizetype pos = 0;
    // The bytes up to here are in the text already.
    qsizetype copied = 0;
    // Counts start tags only, not comments, CDATA or instructions, because restoreLongValues()
    // steps from element to element and must reach the same numbers.
    qsizetype elements = 0;
    int depth = 0;
    // Anything the pass does not expect ends it; the parser then judges the
    // rest as it is.
    while (pos < size) {
        const char *open = static_cast<const char *>(std::memchr(data + pos, '<', size_t(size - pos)));
        if (!open)
            break;
        pos = open - data;
        // Comments, CDATA sections and instructions are jumped over whole, since a "<" inside them
        // starts no element. The first two must be tested before the plain "<!" below, which they
        // also begin with.
        if (startsWith(pos, "<!--")) {
            pos = skipPast(pos + 4, "-->");
        } else if (startsWith(pos, "<![CDATA[")) {
            pos = skipPast(pos + 9, "]]>");
        } else if (startsWith(pos, "<?")) {
            pos = skipPast(pos + 2, "?>");
        } else if (startsWith(pos, "<!")) {
            // The document type; an internal subset (which the parser's pass
            // refuses) ends this pass.
            qsizetype i = pos + 2;
            // Holds the open quote, if any: a ">" or "[" inside a quoted identifier does not end
            // the document type.
            char quote = 0;
            for (; i < size; ++i) {
                const char c = data[i];
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '[' || c == '>') {
                    break;
                }
            }
            pos = i < size && data[i] == '>' ? i + 1 : -1;
        } else if (startsWith(pos, "</")) {
            const char *close =
                    static_cast<const char *>(std::memchr(data + pos, '>', size_t(size - pos)));
            // The end of the first element ends the pass.
            pos = close && --depth > 0 ? close - data + 1 : -1;
        } else {
            ++elements;
            const qsizetype elementStart = pos;
            qsizetype i = pos + 1;
            const qsizetype tagStart = i;
            while (i < size && !isSpace(data[i]) && data[i] != '/' && data[i] != '>')
                ++i;
            const QByteArrayView tag(data + tagStart, i - tagStart);
            bool closed = false;
            bool empty = false;
            while (i < size) {
                while (i < size && isSpace(data[i]))
                    ++i;
                if (i >= size)
                    break;
                if (data[i] == '>') {
                    closed = true;
                    ++i;
                    break;
                }
                if (data[i] == '/') {
                    // "/>" ends an element without content. A "/" followed by anything else leaves
                    // closed false, which ends the pass below.
                    closed = empty = i + 1 < size && data[i + 1] == '>';
                    i += 2;
                    break;
                }
                QByteArrayView name;
                const char *close = nullptr;
                if (!readAttribute(data, size, i, name, close))
                    break;
                const qsizetype valueSize = close - data - i;
                if (valueSize >= MNPlanPrescan::LongValueBytes) {
                    // The upper limit does not apply to attributes named "data", which are taken
                    // out at any length. For others the scan stops here and returns the refusal
                    // without text or values, so refused has to be checked before text is used.
                    if (valueSize > MNPlanPrescan::MaxValueBytes && name != "data") {
                        scan.refused = true;
                        scan.message = tooLongValueMessage(QString::fromUtf8(tag),
                                                           QString::fromUtf8(name), valueSize);
                        scan.refusedElement = elementStart;
                        scan.refusedTag = tag.toByteArray();
                        scan.refusedAttribute = name.toByteArray();
                        scan.refusedSize = valueSize;
                        scan.text.clear();
                        scan.longValues.clear();
                        return scan;
                    }
                    // Space for the whole input is set aside once, when the first long value shows
                    // that a copy is needed at all; squeeze() gives back the surplus at the end.
                    if (scan.longValues.isEmpty())
                        scan.text.reserve(size);
                    // Copies up to and including the opening quote. The next copy starts at the
                    // closing quote, so x="long" is left as x="" and remains well-formed for the
                    // parser.
                    scan.text.append(data + copied, i - copied);
                    MNPlanPrescan::LongValue value;
                    // The count already includes this element, so the index starts at 0 with the
                    // document element.
                    value.element = elements - 1;
                    value.tag = tag.toByteArray();
                    value.attribute = name.toByteArray();
                    value.offset = i;
                    value.size = valueSize;
                    // The value's place in the shortened text, which longValuesBefore() compares
                    // with; offset above is its place in the original bytes.
                    value.textOffset = scan.text.size();
                    scan.longValues.append(value);
                    // The value's line feeds stay in the text, so that line numbers the parser
                    // reports still match the original.
                    scan.text.append(QByteArray(std::count(data + i, close, '\n'), '\n'));
                    copied = close - data;
                }
                i = close - data + 1;
            }
            // A tag that breaks off ends the pass, but long values already taken from it stay in
            // the list; the text after the last of them is copied as it stands.
            if (!closed)
                break;
            pos = i;
            // Only an element with content opens a level. An empty one at depth 0 is the whole
            // document, so nothing is left to scan.
            if (!empty)
                ++depth;
            else if (depth == 0)
                break;
        }
        if (pos < 0)
            break;
    }
    if (scan.longValues.isEmpty()) {
        // Nothing was taken out, so the text shares the input's data without a copy.
        scan.text = bytes;
    } else {
        scan.text.append(data + copied, size - copied);
        scan.text.squeeze();
    }
    return scan;
}

qsizetype MNPlanPrescan::longValuesBefore(qsizetype textEnd) const
{
    // Values were appended in document order, so their text offsets rise and the position of the
    // first one at or past textEnd is also the count before it. With offsets 40, 90 and 200, a
    // textEnd of 90 gives 1.
    return std::find_if(longValues.cbegin(), longValues.cend(),
                        [textEnd](const LongValue &value) { return value.textOffset >= textEnd; })
            - longValues.cbegin();
}

// Puts back only the values that lie before textEnd in the shortened text, so a tree that was read
// just that far can be completed too. On failure the values set before the failing one remain in
// the tree.
bool restoreLongValues(QDomDocument &xml, const QByteArray &bytes, const MNPlanPrescan &prescan,
                       qsizetype textEnd, QString &message, int &line, int &column)
{
    const QList<MNPlanPrescan::LongValue> &values = prescan.longValues;
    const qsizetype count = prescan.longValuesBefore(textEnd);
    qsizetype next = 0;
    // Reports the value whose turn it is, so it may only be called while next is below count.
    const auto fail = [&]() { return longValueError(bytes, values.at(next), message, line, column); };
    qsizetype index = 0;
    QDomElement element = xml.documentElement();
    // Depth first, in document order: the order the pass counted elements in.
    while (!element.isNull() && next < count) {
        // A loop, as one element may have had several long values taken out; they follow each
        // other in the list with the same index.
        for (; next < count && values.at(next).element == index; ++next) {
            const MNPlanPrescan::LongValue &taken = values.at(next);
            const QString attribute = QString::fromUtf8(taken.attribute);
            QString value;
            // The tag and the emptied attribute must be where the scan saw them. If not, the tree
            // and the scan disagree on the count, and setting the value would put it into the
            // wrong element.
            if (element.tagName() != QString::fromUtf8(taken.tag)
                || !element.hasAttribute(attribute)
                || !decodeValue(bytes.constData() + taken.offset, taken.size, value))
                return fail();
            element.setAttribute(attribute, value);
        }
        ++index;
        const QDomElement child = element.firstChildElement();
        if (!child.isNull()) {
            element = child;
            continue;
        }
        // Without a child the walk goes to the next sibling, or climbs until an ancestor has one.
        // Above the document element the parent is the document itself, for which toElement()
        // gives a null element, and that ends both loops.
        while (!element.isNull()) {
            const QDomElement sibling = element.nextSiblingElement();
            if (!sibling.isNull()) {
                element = sibling;
                break;
            }
            element = element.parentNode().toElement();
        }
    }
    // If the tree ends before all counted values found their element, the first one left over is
    // reported.
    return next == count || fail();
}
