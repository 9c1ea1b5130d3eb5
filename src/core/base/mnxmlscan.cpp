/*
 * Checks XML against limits before a document tree is built from it. parseXmlWithinLimits()
 * prescans the bytes, passes the resulting text to scanXml(), and only then fills the QDomDocument
 * and restores the long values. scanXml() itself goes over the text twice: MNXmlAttributeCount
 * first counts attributes with a small state machine, because QXmlStreamReader reports an element
 * only after it has read all its attributes; the reader then checks depth, elements, nodes and
 * value lengths. The counter takes its input in pieces and needs finish() after the last one.
 */
#include "mnxmlscan.h"

#include "mnplanprescan.h"
#include "mntextfileencoding.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDomDocument>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>

namespace {

bool xmlCountIsSpace(char32_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The encoding named by a declaration's text ("<?xml ... "), lower case;
// empty when it names none.
QByteArray xmlCountDeclaredEncoding(const QByteArray &declaration)
{
    // For "<?xml version='1.0' encoding = 'UTF-16' " this skips the eight letters of "encoding",
    // then spaces and "=", and returns "utf-16". The closing quote must be the same character as
    // the opening one; without a pair the name counts as not given.
    const QByteArray text = declaration.toLower();
    qsizetype at = text.indexOf("encoding");
    if (at < 0)
        return QByteArray();
    at += 8;
    while (at < text.size() && (xmlCountIsSpace(uchar(text.at(at))) || text.at(at) == '='))
        ++at;
    if (at >= text.size() || (text.at(at) != '"' && text.at(at) != '\''))
        return QByteArray();
    const qsizetype close = text.indexOf(text.at(at), at + 1);
    return close < 0 ? QByteArray() : text.mid(at + 1, close - at - 1).trimmed();
}

// Encodings of one byte per character in which the markup's characters are
// the bytes themselves: counted in the bytes as they are.
bool xmlCountReadsAsBytes(const QByteArray &name)
{
    // UTF-8 belongs here because every byte of its longer characters is 0x80 or above and so
    // cannot look like markup. The name must already be in lower case; an empty one means the
    // default, UTF-8.
    return name.isEmpty() || name == "utf-8" || name == "utf8" || name == "us-ascii"
            || name == "ascii" || name == "latin1" || name == "latin-1"
            || name.startsWith("iso-8859-") || name.startsWith("windows-125")
            || name.startsWith("cp125");
}

// The first unit c from p on, or end: most of a file is skipped this way,
// so bytes are searched as memchr does.
template <typename Unit>
const Unit *xmlCountFind(const Unit *p, const Unit *end, char32_t c)
{
    // c must be ASCII, so that it fits both a byte and a UTF-16 unit. A result of end tells run()
    // to wait for the next piece in the same state.
    if constexpr (sizeof(Unit) == 1) {
        const void *found = std::memchr(p, int(c), size_t(end - p));
        return found ? static_cast<const Unit *>(found) : end;
    } else {
        return std::find(p, end, Unit(c));
    }
}

} // namespace

MNXmlAttributeCount::MNXmlAttributeCount(qsizetype perElement, qsizetype total)
    : m_perElement(perElement), m_total(total)
{
}

// Pieces may be cut anywhere, even inside a tag or a character, as the state and the decoder are
// kept between calls. Once a limit is passed, further bytes are ignored and the answer stays
// false.
bool MNXmlAttributeCount::feed(QByteArrayView bytes)
{
    if (refused())
        return false;
    switch (m_mode) {
    case Mode::Detect: {
        // Only the head the encoding is found from is kept aside: the rest
        // is counted where it lies.
        const qsizetype take =
                std::min(bytes.size(), std::max<qsizetype>(0, DetectBytes - m_head.size()));
        m_head.append(bytes.data(), take);
        detect(false);
        // Detection has chosen a mode and has already run the head, so only the bytes after it are
        // fed on, straight into that mode.
        if (m_mode != Mode::Detect && take < bytes.size())
            return feed(bytes.sliced(take));
        break;
    }
    case Mode::Bytes:
        run(bytes.data(), bytes.data() + bytes.size());
        break;
    case Mode::Decoded:
        // Decoded a piece at a time: a whole file in UTF-16 would take twice
        // its size again.
        for (qsizetype at = 0; at < bytes.size() && !refused(); at += DecodeBytes) {
            const QString text =
                    m_decoder(bytes.sliced(at, std::min(DecodeBytes, bytes.size() - at)));
            run(text.utf16(), text.utf16() + text.size());
        }
        break;
    case Mode::Off:
        break;
    }
    return !refused();
}

bool MNXmlAttributeCount::feed(QStringView text)
{
    if (!refused())
        run(text.utf16(), text.utf16() + text.size());
    return !refused();
}

// Settles the encoding of input that ended while still undecided, such as one of under four bytes
// or one with an unclosed declaration. Without this call those held-back bytes would never be
// counted.
bool MNXmlAttributeCount::finish()
{
    if (m_mode == Mode::Detect && !refused())
        detect(true);
    return !refused();
}

void MNXmlAttributeCount::detect(bool final)
{
    // As the parser does: a byte order mark or the pattern of a first "<"
    // in four bytes, else UTF-8 unless the declaration names another.
    if (m_head.size() < 4 && !final)
        return;
    // A mark or pattern found here wins over the declaration, whose text could not be read as
    // plain bytes in such an encoding anyway. A UTF-8 mark does not settle it, so the declaration
    // is still looked at.
    const std::optional<QStringConverter::Encoding> found =
            QStringConverter::encodingForData(m_head, u'<');
    if (found && *found != QStringConverter::Utf8) {
        m_mode = Mode::Decoded;
        m_decoder = QStringDecoder(*found);
        const QString text = m_decoder(std::exchange(m_head, QByteArray()));
        run(text.utf16(), text.utf16() + text.size());
        return;
    }
    const qsizetype start = m_head.startsWith("\xef\xbb\xbf") ? 3 : 0;
    qsizetype declarationEnd = 0;
    QByteArray name;
    if (m_head.mid(start, 5) == "<?xml") {
        // The declaration may be cut by the end of a piece, so the decision waits for "?>". It
        // stops waiting at the end of the input or when the head is full, and then no name is
        // taken.
        const qsizetype close = m_head.indexOf("?>", start);
        if (close < 0 && !final && m_head.size() < DetectBytes)
            return;
        if (close >= 0) {
            declarationEnd = close + 2;
            name = xmlCountDeclaredEncoding(m_head.mid(start, close - start));
        }
    }
    const QByteArray head = std::exchange(m_head, QByteArray());
    m_mode = Mode::Bytes;
    if (xmlCountReadsAsBytes(name)) {
        run(head.constData(), head.constData() + head.size());
        return;
    }
    m_decoder = QStringDecoder(name.constData());
    if (!m_decoder.isValid()) {
        // The parser stops at an encoding it does not know, before any
        // element.
        m_mode = Mode::Off;
        return;
    }
    // The declaration is counted as bytes and only the rest is decoded. Its "?>" leaves the state
    // machine in Text, so the change from bytes to decoded units comes between two pieces of
    // markup.
    run(head.constData(), head.constData() + declarationEnd);
    m_mode = Mode::Decoded;
    const QString text = m_decoder(QByteArrayView(head).sliced(declarationEnd));
    run(text.utf16(), text.utf16() + text.size());
}

// The place kept is the "<" of the current markup, not the attribute that passed the limit. The
// tag name was gathered either as bytes or as decoded text, depending on the input.
void MNXmlAttributeCount::refuse(MNXmlScan::Refusal refusal)
{
    m_refusal = refusal;
    m_refusedAt = m_tagAt;
    m_tag = m_tagBytes.isEmpty() ? m_tagName : QString::fromUtf8(m_tagBytes);
}

// The number shown is the limit, not what the file holds, since counting stops at one past the
// limit.
QString MNXmlAttributeCount::message() const
{
    switch (m_refusal) {
    case MNXmlScan::InternalSubset:
        return QCoreApplication::translate("MNXmlScan",
                                           "The file declares its own entities, which the "
                                           "program does not read.");
    case MNXmlScan::TooManyElementAttributes:
        return QCoreApplication::translate("MNXmlScan",
                                           "The file has too many values to be read: more than "
                                           "%L1 attributes in one <%2> element.")
                .arg(qint64(m_perElement))
                .arg(m_tag);
    case MNXmlScan::TooManyAttributes:
        return QCoreApplication::translate("MNXmlScan",
                                           "The file has too many values to be read: more than "
                                           "%L1 attributes (the last ones counted are in a <%2> "
                                           "element).")
                .arg(qint64(m_total))
                .arg(m_tag);
    default:
        return QString();
    }
}

// Walks the units once, with m_state saying what the current unit belongs to. A plain break moves
// on to the next unit; continue without moving p looks at the same unit again in the new state, or
// ends the loop when a search reached the end. m_state, m_matched, m_quote and m_markup carry over
// to the next call.
template <typename Unit>
void MNXmlAttributeCount::run(const Unit *begin, const Unit *end)
{
    const Unit *p = begin;
    // Well-formed text is counted exactly; in text that is not, the parser
    // stops at the fault before it compares anything.
    while (p < end && !refused()) {
        // The unsigned step keeps a byte such as 0xE9 at 233; where char is signed, a direct
        // conversion would give a huge value.
        const char32_t c = char32_t(std::make_unsigned_t<Unit>(*p));
        switch (m_state) {
        case State::Text:
            p = xmlCountFind(p, end, '<');
            if (p == end)
                continue;
            m_tagAt = m_consumed + (p - begin);
            m_state = State::Open;
            break;
        case State::Open:
            if (c == '!') {
                m_state = State::Bang;
                m_markup.clear();
            } else if (c == '?') {
                m_state = State::Pi;
                m_matched = 0;
            } else if (c == '/') {
                m_state = State::EndTag;
            } else {
                m_state = State::TagName;
                // The current unit is already the first of the name, so it is read again as such.
                // The per-element count starts anew here, while m_allAttributes runs on through
                // the file.
                m_tagName.resize(0);
                m_tagBytes.resize(0);
                m_attributes = 0;
                continue;
            }
            break;
        case State::Bang:
            // After "<!": "--" opens a comment, "[CDATA[" a section, anything
            // else is the document type.
            m_markup += char(c < 0x80 ? c : 0);
            if (m_markup == "--") {
                m_state = State::Comment;
                m_matched = 0;
            } else if (m_markup == "[CDATA[") {
                m_state = State::CData;
                m_matched = 0;
            } else if (!QByteArrayView("--").startsWith(m_markup)
                       && !QByteArrayView("[CDATA[").startsWith(m_markup)) {
                m_state = State::Doctype;
                continue;
            }
            break;
        case State::Comment:
        case State::CData: {
            // m_matched is the length of the current run of marks. The end needs at least two, not
            // exactly two: a section ending in "]]]>" reaches three and must still close. The fast
            // search is used only outside a run, because inside one the very next unit decides.
            const Unit mark = Unit(m_state == State::Comment ? '-' : ']');
            if (m_matched == 0) {
                p = xmlCountFind(p, end, mark);
                if (p == end)
                    continue;
            }
            if (*p == mark)
                ++m_matched;
            else if (*p == Unit('>') && m_matched >= 2)
                m_state = State::Text;
            else
                m_matched = 0;
            break;
        }
        case State::Pi:
            if (c == '>' && m_matched == 1)
                m_state = State::Text;
            else
                m_matched = c == '?' ? 1 : 0;
            break;
        case State::Doctype:
            // Quoted identifiers are skipped, so a "[" or ">" inside one is not taken for markup.
            // A "[" outside quotes opens the internal subset.
            if (c == '"' || c == '\'') {
                m_quote = c;
                m_state = State::DoctypeQuote;
            } else if (c == '[') {
                refuse(MNXmlScan::InternalSubset);
            } else if (c == '>') {
                m_state = State::Text;
            }
            break;
        case State::DoctypeQuote:
        case State::Value:
            // Only the quote that opened the text closes it; the other quote, "<" and ">" inside
            // are passed over.
            p = xmlCountFind(p, end, m_quote);
            if (p == end)
                continue;
            m_state = m_state == State::Value ? State::InTag : State::Doctype;
            break;
        case State::EndTag:
            p = xmlCountFind(p, end, '>');
            if (p == end)
                continue;
            m_state = State::Text;
            break;
        case State::TagName:
            if (xmlCountIsSpace(c) || c == '/') {
                m_state = State::InTag;
            } else if (c == '>') {
                // Only the first 64 units of the name are kept for the message, so an endless name
                // takes no more memory; the rest is still read.
                m_state = State::Text;
            } else if (m_tagName.size() + m_tagBytes.size() < 64) {
                if constexpr (sizeof(Unit) == 1)
                    m_tagBytes += char(c);
                else
                    m_tagName += QChar(char16_t(c));
            }
            break;
        case State::InTag:
            if (c == '>') {
                m_state = State::Text;
            } else if (!xmlCountIsSpace(c) && c != '/') {
                // An attribute counts at its first character, before its value is read. With a
                // limit of 2 per element, b and c pass in <a b="1" c="2" d="3"> and d is refused.
                // Namespace declarations count here too, although reader.attributes() leaves them
                // out. The per-element limit is tested first, so it is the one reported when both
                // are passed.
                ++m_allAttributes;
                if (++m_attributes > m_perElement)
                    refuse(MNXmlScan::TooManyElementAttributes);
                else if (m_allAttributes > m_total)
                    refuse(MNXmlScan::TooManyAttributes);
                m_state = State::Name;
            }
            break;
        case State::Name:
            if (c == '=')
                m_state = State::BeforeValue;
            else if (xmlCountIsSpace(c))
                m_state = State::AfterName;
            else if (c == '>' || c == '/')
                m_state = State::InTag;
            // A name ended by ">" or "/" has no value; InTag must see that unit itself, or the end
            // of the tag would be missed.
            if (m_state == State::InTag)
                continue;
            break;
        case State::AfterName:
            if (c == '=') {
                m_state = State::BeforeValue;
            } else if (!xmlCountIsSpace(c)) {
                // A name without "=" is dropped here, and the unit starts the next attribute: <a b
                // c="1"> counts two.
                m_state = State::InTag;
                continue;
            }
            break;
        case State::BeforeValue:
            if (c == '"' || c == '\'') {
                m_quote = c;
                m_state = State::Value;
            } else if (!xmlCountIsSpace(c)) {
                m_state = State::InTag;
                continue;
            }
            break;
        }
        ++p;
    }
    m_consumed += end - begin;
}

// Calls startElement and endElement in document order while the limits hold. They may have run for
// many elements before a later one is refused or found malformed, so a caller must check the
// result before keeping what they gathered. The depth is 1 at the root.
MNXmlScan scanXml(const QByteArray &bytes, const MNXmlLimits &limits,
                  const std::function<void(const QXmlStreamReader &, int)> &startElement,
                  const std::function<void(const QXmlStreamReader &, int)> &endElement,
                  MNXmlCounts *counts)
{
    MNXmlScan scan;
    MNXmlAttributeCount count(limits.maxElementAttributes, limits.maxAttributes);
    // Both calls are needed: feed() may still hold back a short or undecided head that only
    // finish() counts.
    if (!count.feed(bytes) || !count.finish()) {
        scan.result = MNXmlScan::Refused;
        scan.refusal = count.refusal();
        scan.message = count.message();
        scan.tag = count.tag();
        const qsizetype at = std::min(count.offset(), bytes.size());
        const qsizetype lineStart = bytes.lastIndexOf('\n', at - 1) + 1;
        scan.line = 1 + int(std::count(bytes.cbegin(), bytes.cbegin() + at, '\n'));
        scan.column = 1 + int(at - lineStart);
        return scan;
    }
    // Given the bytes whole, the parser decodes them whole (twice their size
    // again, every page of it new memory); from a device it decodes what it
    // reads, a piece at a time.
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    QXmlStreamReader reader(&device);
    int depth = 0;
    qsizetype elements = 0;
    qsizetype nodes = 0;
    const qsizetype maxNodes = limits.maxNodes > 0 ? limits.maxNodes : limits.maxElements;
    qsizetype attributes = 0;
    // Fills the outer scan and returns a copy of it, so "return refuse(...)" and "refuse(...);
    // return scan" give the same answer. The position is where the reader stands, after the
    // offending token.
    const auto refuse = [&](MNXmlScan::Refusal refusal, const QString &message) {
        scan.result = MNXmlScan::Refused;
        scan.refusal = refusal;
        scan.message = message;
        scan.tag = reader.name().toString();
        scan.line = int(reader.lineNumber());
        scan.column = int(reader.columnNumber());
        return scan;
    };
    // Comments, processing instructions and texts are nodes of the tree as
    // much as elements are: counted alike (spacing alone between elements
    // makes none).
    const auto countNode = [&]() {
        if (++nodes <= maxNodes)
            return true;
        refuse(MNXmlScan::TooManyNodes,
               QCoreApplication::translate(
                       "MNXmlScan",
                       "The file has too many parts to be read: more than %L1 elements, texts, "
                       "comments and processing instructions.")
                       .arg(qint64(maxNodes)));
        return false;
    };
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        switch (token) {
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
        case QXmlStreamReader::EntityReference:
            if (!countNode())
                return scan;
            break;
        case QXmlStreamReader::Characters:
            // A CDATA section counts even when it holds nothing but spaces.
            if ((reader.isCDATA() || !reader.isWhitespace()) && !countNode())
                return scan;
            break;
        default:
            break;
        }
        switch (token) {
        case QXmlStreamReader::DTD:
            // Entities declared in the file could expand without bound.
            if (reader.text().contains(QLatin1Char('[')))
                return refuse(MNXmlScan::InternalSubset,
                              QCoreApplication::translate(
                                      "MNXmlScan",
                                      "The file declares its own entities, which the program "
                                      "does not read."));
            break;
        case QXmlStreamReader::StartElement: {
            if (++depth > limits.maxDepth)
                return refuse(MNXmlScan::TooDeep,
                              QCoreApplication::translate(
                                      "MNXmlScan",
                                      "The file nests its elements too deeply to be read: more "
                                      "than %L1 levels.")
                                      .arg(limits.maxDepth));
            // Tested before countNode(), because the node limit may equal the element limit; an
            // excess of elements alone is then reported as elements.
            if (++elements > limits.maxElements)
                return refuse(MNXmlScan::TooManyElements,
                              QCoreApplication::translate(
                                      "MNXmlScan",
                                      "The file has too many elements to be read: more than "
                                      "%L1 (the last one counted is a <%2> element).")
                                      .arg(qint64(limits.maxElements))
                                      .arg(reader.name()));
            if (!countNode())
                return scan;
            const QXmlStreamAttributes values = reader.attributes();
            attributes += values.size();
            if (attributes > limits.maxAttributes)
                return refuse(MNXmlScan::TooManyAttributes,
                              QCoreApplication::translate(
                                      "MNXmlScan",
                                      "The file has too many values to be read: more than %L1 "
                                      "attributes (the last ones counted are in a <%2> "
                                      "element).")
                                      .arg(qint64(limits.maxAttributes))
                                      .arg(reader.name()));
            for (const QXmlStreamAttribute &value : values) {
                // The length is that of the decoded value in UTF-16 units, so "&amp;" counts as
                // one. The exemption compares the qualified name, so "x:data" is not exempt.
                if (value.value().size() > limits.maxValueBytes
                    && value.qualifiedName() != QLatin1String("data")) {
                    refuse(MNXmlScan::ValueTooLong,
                           tooLongValueMessage(reader.name().toString(),
                                               value.qualifiedName().toString(),
                                               value.value().size()));
                    scan.attribute = value.qualifiedName().toString();
                    scan.size = value.value().size();
                    return scan;
                }
            }
            // Brought up to date before each callback: at the start the counts include this
            // element, and at the end everything inside it, so the difference is the size of its
            // content.
            if (counts)
                *counts = MNXmlCounts { elements, nodes, attributes };
            if (startElement)
                startElement(reader, depth);
            break;
        }
        case QXmlStreamReader::EndElement:
            if (counts)
                *counts = MNXmlCounts { elements, nodes, attributes };
            if (endElement)
                endElement(reader, depth);
            // Lowered after the callback, so an element's end reports the same depth as its start.
            --depth;
            break;
        default:
            break;
        }
    }
    if (!reader.hasError())
        return scan;
    scan.result = MNXmlScan::Malformed;
    scan.message = reader.errorString();
    scan.line = int(reader.lineNumber());
    scan.column = int(reader.columnNumber());
    // The parser decodes ahead of what it has read: a byte that is not of
    // the file's encoding is placed where the bytes show it.
    if (scan.message
        == QCoreApplication::translate("QXmlStream", "Encountered incorrectly encoded content.")) {
        // The file is decoded once more with each invalid sequence turned into U+0000, a character
        // XML does not allow, and the first one marks the place. With that character at index 12
        // and its line starting at 10, the column is 3. When none is found, the reader's own
        // position stays.
        QStringDecoder decoder(xmlEncodingName(bytes).constData(),
                               QStringConverter::Flag::Stateless
                                       | QStringConverter::Flag::ConvertInvalidToNull);
        const QString text = decoder.isValid() ? decoder.decode(bytes) : QString();
        const qsizetype at = text.indexOf(QChar(0));
        if (at >= 0) {
            scan.line = int(textLineAt(text, at));
            const qsizetype lineStart = std::max(text.lastIndexOf(QLatin1Char('\n'), at),
                                                 text.lastIndexOf(QLatin1Char('\r'), at))
                    + 1;
            scan.column = int(at - lineStart + 1);
        }
    }
    return scan;
}

// Follows the same order as MNXmlAttributeCount::detect(): mark or pattern, then declaration, then
// UTF-8. A declared name is returned unchecked and in lower case, so a caller must test whether a
// decoder for it is valid.
QByteArray xmlEncodingName(const QByteArray &bytes)
{
    const std::optional<QStringConverter::Encoding> found =
            QStringConverter::encodingForData(bytes, u'<');
    if (found && *found != QStringConverter::Utf8)
        return QStringConverter::nameForEncoding(*found);
    const qsizetype start = bytes.startsWith("\xef\xbb\xbf") ? 3 : 0;
    if (bytes.mid(start, 5) == "<?xml") {
        const qsizetype close = bytes.indexOf("?>", start);
        const QByteArray name = close < 0
                ? QByteArray()
                : xmlCountDeclaredEncoding(bytes.mid(start, close - start));
        if (!name.isEmpty())
            return name;
    }
    return QByteArrayLiteral("UTF-8");
}

// On false, xml may already hold a tree, since restoring the long values comes after setContent();
// use it only after true. message may be null and is written only on failure.
bool parseXmlWithinLimits(QDomDocument &xml, const QByteArray &bytes, QString *message,
                          const MNXmlLimits &limits)
{
    const auto fail = [message](const QString &text) {
        if (message)
            *message = text;
        return false;
    };
    const auto formatError = [&fail](const QString &text, int line, int column) {
        return fail(QCoreApplication::translate("MNXmlScan", "Error: %1 at line %2 column %3.")
                            .arg(text)
                            .arg(line)
                            .arg(column));
    };
    MNPlanPrescan prescan = prescanPlan(bytes);
    if (prescan.refused)
        return fail(prescan.message);
    // The scan and setContent() must get the same text, or the limits would not hold for the tree
    // that is built.
    const MNXmlScan scan = scanXml(prescan.text, limits);
    if (scan.result == MNXmlScan::Refused)
        return fail(scan.message);
    if (scan.result == MNXmlScan::Malformed)
        return formatError(scan.message, scan.line, scan.column);
    // Taken before the text is cleared, as restoreLongValues() needs the length but not the text.
    // Clearing first lets go of the text while the long values are put back from the original
    // bytes.
    const qsizetype textEnd = prescan.text.size();
    QString error;
    int line = 0;
    int column = 0;
    if (!xml.setContent(prescan.text, &error, &line, &column))
        return formatError(error, line, column);
    prescan.text.clear();
    if (!restoreLongValues(xml, bytes, prescan, textEnd, error, line, column))
        return formatError(error, line, column);
    return true;
}
