#include "mnvcardreader.h"

#include "mncontact.h"
#include "mndocument.h"
#include "mngroup.h"
#include "mngroupproximitydefaults.h"
#include "mnguest.h"
#include "mnobject.h"
#include "mnpixmap.h"
#include "mntexthelpers.h"
#include "mnusersettings.h"
#include "mnvcard.h"
#include "mntextfileencoding.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace {

// The parts of a name: split at the ";" of a structured value, skipping
// empty components, or else at blanks. structured tells which.
QStringList vCardNameParts(const QString &escaped, bool &structured)
{
    const QStringList components = MNVCard::splitComponents(escaped);
    structured = components.size() > 1;
    const QStringList parts = structured
            ? components
            : MNVCard::unescapeText(escaped).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList names;
    for (const QString &part : parts) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

// Where a property's value starts: the first ":" outside double quotes, as a
// parameter such as LABEL="Mail Drop: 5" may hold one. A quote left open
// falls back on the first ":".
template<typename View>
qsizetype vCardValueColon(View line)
{
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const auto c = line.at(i);
        if (c == '"')
            quoted = !quoted;
        else if (c == ':' && !quoted)
            return i;
    }
    return line.indexOf(':');
}

bool vCardPropertyIsQuotedPrintable(const QString &entry)
{
    const qsizetype colon = vCardValueColon(QStringView(entry));
    return colon > 0 && MNVCard::isQuotedPrintable(entry.left(colon));
}

QString vCardTr(const char *text)
{
    return QCoreApplication::translate("MNVCardReader", text);
}

// The CHARSET parameter of a property's name part, upper case; empty when
// none is given.
QByteArray charsetParameter(QByteArrayView parameters)
{
    // Looked for without a copy: most lines name no set.
    qsizetype at = -1;
    for (qsizetype i = 0; i + 8 <= parameters.size(); ++i) {
        if ((parameters.at(i) == 'C' || parameters.at(i) == 'c')
            && qstrnicmp(parameters.data() + i, 8, "CHARSET=", 8) == 0) {
            at = i + 8;
            break;
        }
    }
    if (at < 0)
        return QByteArray();
    qsizetype end = at;
    while (end < parameters.size() && parameters.at(end) != ';' && parameters.at(end) != ':')
        ++end;
    const QByteArrayView value = parameters.sliced(at, end - at).trimmed();
    QByteArray name(value.size(), Qt::Uninitialized);
    char *out = name.data();
    for (const char c : value) {
        if (c != '"')
            *out++ = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    }
    name.truncate(out - name.constData());
    return name;
}

bool isUtf8Name(const QByteArray &name)
{
    return name.isEmpty() || name == "UTF-8" || name == "UTF8" || name == "US-ASCII"
            || name == "ASCII";
}

// The bytes in the named character set; nothing for a set the program does
// not know.
bool isLatin1Name(const QByteArray &name)
{
    return name == "ISO-8859-1" || name == "LATIN1" || name == "ISO8859-1";
}

std::optional<QString> decodeCharset(const QByteArray &bytes, const QByteArray &name)
{
    if (name == "WINDOWS-1252" || name == "CP1252")
        return decodeWindows1252(bytes);
    if (isLatin1Name(name))
        return QString::fromLatin1(bytes);
    QStringDecoder decoder(name.constData(), QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return std::nullopt;
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// The scheme a value opens with ("tel", "sip"), or nothing when it is no URI.
// A value is a URI when the card says so (VALUE=uri); without that only
// "tel:" is taken for one: "Ext:12" written as text stays a number.
QString vCardUriScheme(const QString &value, bool uriValue)
{
    const qsizetype colon = value.indexOf(QLatin1Char(':'));
    if (colon < 1)
        return QString();
    const QString scheme = value.left(colon);
    const bool schemeForm = scheme.at(0).isLetter() && scheme.at(0).unicode() < 0x80
            && std::all_of(scheme.cbegin(), scheme.cend(), [](QChar c) {
                   return c.unicode() < 0x80
                           && (c.isLetterOrNumber() || c == QLatin1Char('+')
                               || c == QLatin1Char('.') || c == QLatin1Char('-'));
               });
    if (!schemeForm)
        return QString();
    const bool tel = scheme.compare(QLatin1String("tel"), Qt::CaseInsensitive) == 0;
    if (!tel && !uriValue)
        return QString();
    return scheme.toLower();
}

// Whether a phone may not hold the character: a control character (a zero
// byte, a line break) or one that turns the direction of the text around it
// (an override, an embedding, an isolate, a mark), which would make a number
// show other digits than it holds.
bool unfitForPhone(QChar c)
{
    const char16_t u = c.unicode();
    return c.category() == QChar::Other_Control || (u >= 0x202A && u <= 0x202E)
            || (u >= 0x2066 && u <= 0x2069) || u == 0x200E || u == 0x200F || u == 0x061C;
}

// The number without the characters a phone may not hold; removed tells
// whether there were any.
QString phoneWithoutUnfit(QString number, bool &removed)
{
    const qsizetype before = number.size();
    number.removeIf(unfitForPhone);
    removed = number.size() != before;
    return number.trimmed();
}

// A phone's value as the number. vCard 4.0 writes it as a URI
// ("tel:+1-555-555-0101;ext=5;phone-context=example.com"): its scheme and
// parameters are no part of the number, and an extension is kept as a
// number written as text shows it ("+1-555-555-0101 ext. 5"). The URI is
// decoded before it is cut, so an encoded ";ext=5" is an extension too.
// Nothing for a URI of another kind (sip:, mailto:): it is no phone.
std::optional<QString> vCardPhoneNumber(const QString &value, bool uriValue)
{
    const QString scheme = vCardUriScheme(value, uriValue);
    if (scheme.isEmpty())
        return value;
    if (scheme != QLatin1String("tel"))
        return std::nullopt;
    const QString decoded =
            QUrl::fromPercentEncoding(QStringView(value).sliced(scheme.size() + 1).toUtf8());
    const QStringList parts = decoded.split(QLatin1Char(';'));
    QString number = parts.constFirst().trimmed();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString &parameter = parts.at(i);
        if (!parameter.startsWith(QLatin1String("ext="), Qt::CaseInsensitive))
            continue;
        const QString extension = QStringView(parameter).sliced(4).trimmed().toString();
        if (!extension.isEmpty())
            number += QLatin1String(" ext. ") + extension;
    }
    return number;
}

// Quoted-printable codes undone, soft line breaks dropped: the raw bytes.
QByteArray quotedPrintableBytes(const QString &value)
{
    const QByteArray bytes = value.toLatin1();
    QByteArray decoded;
    decoded.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c != '=') {
            decoded += c;
            continue;
        }
        bool ok = false;
        const int code = i + 2 < bytes.size() ? bytes.mid(i + 1, 2).toInt(&ok, 16) : 0;
        if (ok) {
            decoded += char(code);
            i += 2;
        } else if (i + 1 < bytes.size() && (bytes.at(i + 1) == '\r' || bytes.at(i + 1) == '\n')) {
            ++i;
        } else {
            decoded += c;
        }
    }
    return decoded;
}

} // namespace

MNVCardReader::MNVCardReader(MNDocument *document, DuplicateQuestion ask)
    : m_document(document), m_ask(std::move(ask)), m_names(document)
{
    if (m_document) {
        m_titles = m_document->titleChoices(true, true, true, false, false);
        m_document->beginSignalBlock();
    }
}

MNVCardReader::~MNVCardReader()
{
    finish();
}

void MNVCardReader::finish()
{
    if (m_finished || !m_document)
        return;
    m_finished = true;
    m_document->endSignalBlock();
    for (const MNGroup *group :
         applyGroupProximityDefaultsWithinLimit(*m_document, m_added))
        m_groupsWithoutDefaults << groupWithoutDefaultsLine(*group);
    m_document->rescore();
    if (!m_added.isEmpty()) {
        emit m_document->eventRefresh();
        emit m_document->eventModified();
    }
}

QString MNVCardReader::groupsWithoutDefaultsMessage() const
{
    return ::groupsWithoutDefaultsMessage(m_groupsWithoutDefaults);
}

bool MNVCardReader::containsVCards(const QString &text)
{
    return text.contains(QLatin1String("BEGIN:VCARD"), Qt::CaseInsensitive)
            && text.contains(QLatin1String("END:VCARD"), Qt::CaseInsensitive);
}

bool MNVCardReader::startsWithVCard(const QByteArray &bytes)
{
    return bytes.trimmed().left(11).toUpper() == QByteArrayLiteral("BEGIN:VCARD");
}

namespace {

// A file's lines joined into entries, one at a time: each entry goes to
// take as soon as the next one begins, so the text is never held again as
// lines or entries. take returns false to stop.
class EntryWalker
{
public:
    // One line, without its line break; false once take has stopped.
    template<typename Take>
    bool line(QStringView raw, Take &take)
    {
        const bool folded = m_hasEntry && !raw.isEmpty()
                && (raw.at(0) == QLatin1Char(' ') || raw.at(0) == QLatin1Char('\t'));
        // A folded line loses only the one blank that folding added.
        QStringView piece = folded ? raw.mid(1) : raw.trimmed();
        if (folded) {
            while (!piece.isEmpty() && piece.back().isSpace())
                piece.chop(1);
        }
        // A soft break never takes the card's end (or the next card's
        // start) into its value.
        if (m_softBreak && !folded
            && (piece.compare(QLatin1String("END:VCARD"), Qt::CaseInsensitive) == 0
                || piece.compare(QLatin1String("BEGIN:VCARD"), Qt::CaseInsensitive) == 0)) {
            m_entry.chop(1);
            m_softBreak = false;
        }
        const bool hasColon = piece.contains(QLatin1Char(':'));
        if (m_hasEntry && (m_softBreak || folded || !hasColon)) {
            if (m_softBreak)
                m_entry.chop(1);
            m_entry += piece;
        } else if (hasColon) {
            if (m_hasEntry && !take(std::as_const(m_entry)))
                return false;
            // The buffer is reused: millions of short entries make no copies.
            m_entry.truncate(0);
            m_entry += piece;
            m_hasEntry = true;
        }
        // A line without ":" before the first entry is dropped.
        m_softBreak = m_hasEntry && m_entry.endsWith(QLatin1Char('='))
                && vCardPropertyIsQuotedPrintable(m_entry);
        return true;
    }
    template<typename Take>
    void end(Take &take)
    {
        if (m_hasEntry)
            take(std::as_const(m_entry));
        m_hasEntry = false;
    }

private:
    QString m_entry;
    bool m_hasEntry = false;
    bool m_softBreak = false;
};

template<typename Take>
void walkFileEntries(const QString &text, Take take)
{
    EntryWalker walker;
    qsizetype from = 0;
    while (from <= text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), from);
        if (end < 0)
            end = text.size();
        const QStringView raw = QStringView(text).mid(from, end - from);
        from = end + 1;
        if (!walker.line(raw, take))
            return;
    }
    walker.end(take);
}

// Whether the bytes are read whole in one Unicode encoding (by a byte-order
// mark other than UTF-8's, or UTF-16 without one), and which.
std::optional<QByteArray> wholeFileEncoding(const QByteArray &bytes)
{
    const std::optional<MNTextFileEncoding> shown = unicodeEncodingShown(bytes);
    if (!shown || shown->name == "UTF-8")
        return std::nullopt;
    return shown->name;
}

// The lines of an 8-bit file decoded one at a time into one reused buffer,
// each without its line break: all as UTF-8 when the whole file is, else a
// property naming a CHARSET (with the lines that continue it) in that set
// and every other line as UTF-8. take gets each line and returns false to
// stop. False, with the reason in problem, at a line that cannot be read.
// Without decode the lines are only checked (take gets none of UTF-8 or
// ISO-8859-1).
template<typename Take>
bool walkDecodedLines(const QByteArray &bytes, bool allUtf8, QString *problem, Take take,
                      bool decode = true)
{
    QString decoded;
    QByteArray charset;
    // The current property's parameters, looked at only for a soft break.
    QByteArrayView parameters;
    bool softBreak = false;
    qsizetype from = bytes.startsWith("\xef\xbb\xbf") ? 3 : 0;
    int lineNumber = 0;
    while (from <= bytes.size()) {
        qsizetype end = bytes.indexOf('\n', from);
        if (end < 0)
            end = bytes.size();
        const QByteArrayView line(bytes.constData() + from, end - from);
        ++lineNumber;
        if (!allUtf8) {
            const bool continued = softBreak
                    || (!line.isEmpty() && (line.at(0) == ' ' || line.at(0) == '\t'));
            const qsizetype colon = vCardValueColon(line);
            if (!continued && colon > 0) {
                charset = charsetParameter(line.first(colon));
                parameters = line.first(colon);
            }
        }
        if (allUtf8 || isUtf8Name(charset)) {
            if (!allUtf8 && !line.isValidUtf8()) {
                if (problem)
                    *problem = vCardTr("Line %L1 is not UTF-8 text and names no character set.")
                                       .arg(lineNumber);
                return false;
            }
            if (decode) {
                // UTF-8 never takes more UTF-16 units than it has bytes.
                decoded.resize(line.size());
                QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
                QChar *const start = decoded.data();
                decoded.truncate(utf8.appendToBuffer(start, line) - start);
            }
        } else if (isLatin1Name(charset)) {
            if (decode) {
                decoded.resize(line.size());
                char16_t *out = reinterpret_cast<char16_t *>(decoded.data());
                for (const char c : line)
                    *out++ = char16_t(uchar(c));
            }
        } else {
            const std::optional<QString> read = decodeCharset(line.toByteArray(), charset);
            if (!read) {
                if (problem)
                    *problem = vCardTr("Line %L1 is in the character set '%2', which cannot be "
                                       "read.")
                                       .arg(lineNumber)
                                       .arg(QString::fromLatin1(charset));
                return false;
            }
            decoded = *read;
        }
        if (!allUtf8) {
            QByteArrayView trimmed = line;
            while (!trimmed.isEmpty() && (trimmed.back() == '\r' || trimmed.back() == ' '))
                trimmed.chop(1);
            softBreak = trimmed.endsWith('=') && !parameters.isEmpty()
                    && MNVCard::isQuotedPrintable(QString::fromLatin1(parameters));
        }
        if (decode && !take(QStringView(decoded)))
            return true;
        if (end >= bytes.size())
            break;
        from = end + 1;
    }
    return true;
}

// Whether a file read a line at a time as UTF-8 or in the sets its lines
// name can be: no such text holds a zero byte, which would reach a name.
bool eightBitFileReadable(QByteArrayView bytes, QString *problem)
{
    const QString zero = zeroByteProblem(bytes, QStringLiteral("UTF-8"));
    if (zero.isEmpty())
        return true;
    if (problem)
        *problem = zero;
    return false;
}

} // namespace

QStringList MNVCardReader::fileEntries(const QString &text)
{
    QStringList entries;
    walkFileEntries(text, [&entries](const QString &entry) {
        entries << entry;
        return true;
    });
    return entries;
}

void MNVCardReader::readFileText(const QString &text)
{
    bool stopped = false;
    walkFileEntries(text, [this, &stopped](const QString &entry) {
        stopped = !readLine(entry);
        return !stopped;
    });
    if (!stopped)
        endOfText();
}

void MNVCardReader::readDroppedText(const QString &text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (!readLine(line))
            return;
    }
    endOfText();
}

bool MNVCardReader::endOfText()
{
    if (!m_inCard)
        return true;
    noteDamagedCard();
    return endCard();
}

QString MNVCardReader::cardName() const
{
    QString name = MNVCard::unescapeText(m_card.formattedName).trimmed();
    if (name.isEmpty()) {
        // Written as a person reads it: prefix, given, additional, family,
        // suffix.
        const QStringList parts = MNVCard::splitComponents(m_card.structuredName);
        QStringList ordered;
        for (const int i : { 3, 1, 2, 0, 4 }) {
            const QString part = parts.value(i).trimmed();
            if (!part.isEmpty())
                ordered << part;
        }
        name = ordered.join(QLatin1Char(' '));
    }
    if (name.isEmpty())
        name = vCardTr("card %L1").arg(m_cardsFound);
    return name;
}

void MNVCardReader::noteDamagedCard()
{
    m_damagedCards << cardName();
}

bool MNVCardReader::endCard()
{
    m_inCard = false;
    m_nested = 0;
    const bool named = !m_card.formattedName.isEmpty() || !m_card.structuredName.isEmpty();
    bool goOn = true;
    if (named) {
        const qsizetype added = m_added.size();
        goOn = addCardGuest();
        // Only a guest that was added holds what was left out.
        if (m_card.phoneCharactersRemoved && m_added.size() > added)
            m_cardsWithPhonesCleaned << cardName();
    } else {
        ++m_cardsWithoutName;
    }
    m_card.clear();
    return goOn;
}

std::optional<QString> MNVCardReader::decodeFile(const QByteArray &bytes, QString *problem)
{
    if (const auto encoding = wholeFileEncoding(bytes)) {
        MNDecodedTextFile decoded = decodeTextFile(bytes, *encoding);
        if (!decoded.problem.isEmpty()) {
            if (problem)
                *problem = decoded.problem;
            return std::nullopt;
        }
        return std::move(decoded.text);
    }
    if (!eightBitFileReadable(bytes, problem))
        return std::nullopt;
    QString text;
    text.reserve(bytes.size());
    bool first = true;
    const bool read = walkDecodedLines(bytes, QByteArrayView(bytes).isValidUtf8(), problem,
                                       [&](QStringView line) {
                                           if (!first)
                                               text += QLatin1Char('\n');
                                           first = false;
                                           text += line;
                                           return true;
                                       });
    if (!read)
        return std::nullopt;
    return text;
}

bool MNVCardReader::readFile(const QByteArray &bytes, QString *problem)
{
    if (wholeFileEncoding(bytes)) {
        const std::optional<QString> text = decodeFile(bytes, problem);
        if (!text)
            return false;
        readFileText(*text);
        return true;
    }
    // Checked first, so that a file that cannot be read adds nothing; then
    // read a line at a time, never holding the decoded text whole.
    if (!eightBitFileReadable(bytes, problem))
        return false;
    const bool allUtf8 = QByteArrayView(bytes).isValidUtf8();
    if (!allUtf8
        && !walkDecodedLines(bytes, false, problem, [](QStringView) { return true; }, false))
        return false;
    EntryWalker walker;
    bool stopped = false;
    auto take = [this, &stopped](const QString &entry) {
        stopped = !readLine(entry);
        return !stopped;
    };
    walkDecodedLines(bytes, allUtf8, nullptr,
                     [&](QStringView line) { return walker.line(line, take); });
    if (stopped)
        return true;
    walker.end(take);
    if (!stopped)
        endOfText();
    return true;
}

bool MNVCardReader::readLine(const QString &line)
{
    // The value runs from the first ":" to the end: notes, times and web
    // addresses hold colons of their own.
    const qsizetype colon = vCardValueColon(QStringView(line));
    if (colon < 0)
        return true;
    QString name = line.left(colon).toUpper().trimmed();
    // The name is in upper case: what it does not hold need not be parsed.
    // Files of millions of lines pass here, so nothing is split or copied
    // that the property does not use.
    const bool quotedPrintable = name.contains(QStringView(u"QUOTED-PRINTABLE"))
            && MNVCard::isQuotedPrintable(name);
    const QByteArray charset = quotedPrintable && name.contains(QStringView(u"CHARSET="))
            ? charsetParameter(name.toLatin1())
            : QByteArray();
    if (name.contains(QStringView(u"TYPE=")))
        name.remove(QLatin1String("TYPE="));
    const qsizetype semicolon = name.indexOf(QLatin1Char(';'));
    const QString key = semicolon < 0 ? name : name.left(semicolon);
    // Every parameter counts as a type: "TEL;HOME;VOICE" and
    // "TEL;TYPE=HOME,VOICE" alike.
    const auto types = [&name, semicolon] {
        QStringList read;
        if (semicolon < 0)
            return read;
        const QStringList pieces = name.split(QLatin1Char(';'));
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            const QStringList values = pieces.at(i).split(QLatin1Char(','));
            for (QString value : values) {
                value.remove(QLatin1Char('"'));
                read << value.trimmed();
            }
        }
        return read;
    };

    // Only a quoted-printable value has codes; any other "=" is itself.
    QString value = line.mid(colon + 1);
    if (quotedPrintable && !isUtf8Name(charset)) {
        // The codes stand for bytes of the named set.
        const std::optional<QString> read = decodeCharset(quotedPrintableBytes(value), charset);
        value = read ? *read : MNVCard::decodeQuotedPrintable(value);
    } else if (quotedPrintable) {
        value = MNVCard::decodeQuotedPrintable(value);
    }
    value = value.trimmed();
    const auto text = [&value] { return MNVCard::unescapeText(value).trimmed(); };

    const bool marker = value.compare(QLatin1String("VCARD"), Qt::CaseInsensitive) == 0;
    const QString lastKey = m_lastKey;
    m_lastKey = key;
    if (key == QLatin1String("BEGIN") && marker) {
        // A card inside the open one (version 2.1 AGENT) is passed over.
        if (m_inCard && lastKey == QLatin1String("AGENT")) {
            ++m_nested;
            return true;
        }
        // Any other start while a card is open (a card inside one that
        // never ended) is the next card: the open one, left without its end,
        // is read as it stands and named, and costs no card after it.
        bool goOn = true;
        if (m_inCard) {
            noteDamagedCard();
            goOn = endCard();
        }
        ++m_cardsFound;
        m_inCard = true;
        m_card.clear();
        return goOn;
    }
    if (key == QLatin1String("END") && marker) {
        if (m_nested > 0) {
            --m_nested;
            return true;
        }
        // An end with no card open adds nothing.
        return !m_inCard || endCard();
    }
    if (m_nested > 0)
        return true;
    // Properties outside a card belong to none.
    if (!m_inCard)
        return true;
    if (key == QLatin1String("BEGIN")) {
    } else if (key == QLatin1String("FN")) {
        m_card.formattedName = value;
    } else if (key == QLatin1String("N")) {
        m_card.structuredName = value;
    } else if (key == QLatin1String("ORG")) {
        m_card.organisation = MNVCard::splitComponents(value).join(QLatin1Char(' ')).trimmed();
    } else if (key == QLatin1String("X-WAB-GENDER")) {
        m_card.genderCode = text();
    } else if (key == QLatin1String("CATEGORIES")) {
        m_card.categories = text();
    } else if (key == QLatin1String("TITLE")) {
        m_card.jobTitle = text();
    } else if (key == QLatin1String("NOTE")) {
        m_card.note = text();
    } else if (key == QLatin1String("SPECIAL")) {
        m_card.special = text();
    } else if (key == QLatin1String("TEL")) {
        const QStringList phoneTypes = types();
        std::optional<QString> phone =
                vCardPhoneNumber(text(), phoneTypes.contains(QLatin1String("VALUE=URI")));
        if (phone) {
            bool removed = false;
            phone = phoneWithoutUnfit(*phone, removed);
            m_card.phoneCharactersRemoved = m_card.phoneCharactersRemoved || removed;
        }
        if (phone && phoneTypes.contains(QLatin1String("HOME")))
            m_card.homePhone = *phone;
        if (phone && phoneTypes.contains(QLatin1String("WORK")))
            m_card.workPhone = *phone;
        if (phone && phoneTypes.contains(QLatin1String("CELL")))
            m_card.mobilePhone = *phone;
    } else if (key == QLatin1String("EMAIL")) {
        m_card.email = text();
    } else if (key == QLatin1String("ADR") || key == QLatin1String("ITEM1.ADR")) {
        // The first address of a card is kept.
        bool empty = true;
        for (int i = 0; i < 6; ++i)
            empty = empty && m_card.address.at(i).isEmpty();
        if (empty) {
            const QStringList parts = MNVCard::splitComponents(value);
            for (qsizetype i = 0; i < 7 && i < parts.size(); ++i)
                m_card.address[i] = parts.at(i).trimmed();
        }
    }
    return true;
}

bool MNVCardReader::addCardGuest()
{
    if (!m_document)
        return true;
    bool structured = false;
    QStringList parts = vCardNameParts(m_card.structuredName, structured);
    if (parts.isEmpty())
        parts = vCardNameParts(m_card.formattedName, structured);

    // A title stands first in a written-out name and last among the
    // components, as the program's own cards put it.
    QString title;
    if (!parts.isEmpty()) {
        if (!structured) {
            if (m_titles.contains(parts.constFirst().toLower()))
                title = parts.takeFirst();
        } else {
            const QString last = parts.constLast().toLower();
            if (m_titles.contains(last) || m_titles.contains(toggleTrailingDot(last)))
                title = parts.takeLast();
        }
    }
    QString lastName;
    if (!parts.isEmpty())
        lastName = structured ? parts.takeFirst() : parts.takeLast();
    const QString firstName = parts.join(QLatin1Char(' '));

    if (m_answer != AddAll && m_names.contains(title, firstName, lastName)) {
        if (m_answer == SkipAll)
            return true;
        if (m_answer == Ask) {
            const int reply = m_ask ? m_ask(firstName, lastName) : AddDuplicate;
            switch (reply) {
            case AddDuplicate:
                break;
            case SkipDuplicate:
                return true;
            case AddAllDuplicates:
                m_answer = AddAll;
                break;
            case SkipAllDuplicates:
                m_answer = SkipAll;
                return true;
            default:
                m_answer = Cancelled;
                break;
            }
        }
    }
    if (m_answer == Cancelled)
        return false;

    QString displayName = MNVCard::unescapeText(m_card.formattedName);
    if (displayName.isEmpty())
        displayName = MNGuest::defaultDisplayName(title, firstName, lastName, m_card.jobTitle,
                                                  nullptr, true);
    int gender = 0;
    int age = 0;
    bool vip = false;
    if (const MNUserSettings *settings = userSettings())
        settings->titleDefaults(title, gender, age, vip);
    const QString genderCode = m_card.genderCode.trimmed();
    if (genderCode == QLatin1String("1"))
        gender = 2;
    else if (genderCode == QLatin1String("2"))
        gender = 1;

    const QStringList &adr = m_card.address;
    const bool noBox = adr.at(0).isEmpty() && adr.at(1).isEmpty();
    const QString address1 = noBox ? adr.at(2)
                                   : (adr.at(0) + QLatin1Char(' ') + adr.at(1)).trimmed();
    const QString address2 = noBox ? QString() : adr.at(2);
    const MNGroupContact cardContact(address1, address2, adr.at(3), adr.at(4), adr.at(5),
                                     adr.at(6), QString(), QString(), QString(), QString());

    QString groupName = m_card.categories;
    if (groupName.isEmpty())
        groupName = m_card.organisation;
    if (groupName.isEmpty())
        groupName = MNVCard::unescapeText(m_card.formattedName);
    if (groupName.isEmpty())
        groupName = MNVCard::unescapeText(m_card.structuredName);
    MNGroup *group = m_document->findGroupByName(groupName);
    if (group) {
        const MNGroupContact own = group->contact();
        MNGroupContact contact = own;
        if (own.address1().isEmpty() && own.address2().isEmpty())
            contact = MNGroupContact(cardContact.address1(), cardContact.address2(),
                                     cardContact.city(), cardContact.state(), cardContact.zip(),
                                     cardContact.country(), own.workPhone(), own.homePhone(),
                                     own.mobilePhone(), own.email());
        m_document->editGroup(group, contact, group->name(), group->notes(),
                              m_document->groupMembers(group));
    } else {
        group = m_document->addGroup(newObjectId(), cardContact, groupName, QString());
    }

    MNGuest *guest = m_document->addGuest(
            newObjectId(), false, displayName, title, firstName, lastName, m_card.jobTitle,
            QString(), gender, age, false, m_card.note, MNPixmap(), vip, MNGuest::RsvpUnset,
            m_card.special,
            MNGuestContact(m_card.workPhone, m_card.homePhone, m_card.mobilePhone, m_card.email),
            m_document->customFieldDefaults(), group, false);
    if (guest) {
        m_added << guest;
        m_names.add(title, firstName, lastName);
    }
    m_document->groupEdited(group);
    return true;
}
