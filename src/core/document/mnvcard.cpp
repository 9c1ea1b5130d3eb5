/*
 * Turns plain text into vCard text and back, and builds a guest's contact card with the same
 * helpers. Writing escapes a value first and then places it after its property name, through
 * escapeText, joinComponents or, for notes, quotedPrintableText. Reading runs the other way round:
 * decodeQuotedPrintable comes first, and unescapeText or splitComponents then takes its result.
 * The functions share no state and work only on their arguments.
 */
#include "mnvcard.h"

#include "mncontact.h"
#include "mndocument.h"
#include "mngroup.h"
#include "mnguest.h"

#include <QByteArray>

namespace {

// Accepts both letter cases, so 'D' and 'd' give 13. The -1 keeps a failure apart from the valid
// digit 0.
int vCardHexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

namespace MNVCard {

QString escapeText(const QString &value)
{
    QString text;
    text.reserve(value.size() + value.size() / 8);
    for (const QChar c : value) {
        if (c == QLatin1Char('\n')) {
            text += QLatin1String("\\n");
            continue;
        }
        if (c == QLatin1Char('\r'))
            continue;
        // The backslash has to be escaped too: a typed backslash followed by "n" would otherwise
        // read back as a line break.
        if (c == QLatin1Char('\\') || c == QLatin1Char(';') || c == QLatin1Char(','))
            text += QLatin1Char('\\');
        text += c;
    }
    return text;
}

QString unescapeText(const QString &value)
{
    if (!value.contains(QLatin1Char('\\')))
        return value;
    QString text;
    text.reserve(value.size());
    const qsizetype size = value.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = value.at(i);
        // A backslash in last place has no partner and is kept; the test also keeps the read of
        // the next character inside the string.
        if (c != QLatin1Char('\\') || i + 1 == size) {
            text += c;
            continue;
        }
        const QChar next = value.at(i + 1);
        // Pairs are consumed from left to right, so an escaped backslash followed by "n" gives a
        // backslash and an "n". Separate replacements over the whole text could mistake that for a
        // line break.
        if (next == QLatin1Char('n') || next == QLatin1Char('N')) {
            text += QLatin1Char('\n');
            ++i;
        } else if (next == QLatin1Char('\\') || next == QLatin1Char(';')
                   || next == QLatin1Char(',') || next == QLatin1Char(':')) {
            text += next;
            ++i;
        } else {
            // Only the backslash is added here; the next round handles the character after it.
            text += c;
        }
    }
    return text;
}

QStringList splitComponents(const QString &value)
{
    QStringList components;
    qsizetype start = 0;
    const qsizetype size = value.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\')) {
            ++i; // the escaped character never separates
        } else if (c == QLatin1Char(';')) {
            components << unescapeText(value.mid(start, i - start));
            start = i + 1;
        }
    }
    // The rest after the last separator counts even when empty: "a;" gives two components and an
    // empty value gives one.
    components << unescapeText(value.mid(start));
    return components;
}

// Escaping comes before joining, so the only bare ";" in the result are the separators that
// splitComponents looks for.
QString joinComponents(const QStringList &components)
{
    QStringList escaped;
    escaped.reserve(components.size());
    for (const QString &component : components)
        escaped << escapeText(component);
    return escaped.join(QLatin1Char(';'));
}

QString quotedPrintableText(const QString &value)
{
    QString text;
    text.reserve(value.size() + value.size() / 8);
    for (const QChar c : value) {
        if (c == QLatin1Char('\n')) {
            text += QLatin1String("=0D=0A");
            continue;
        }
        if (c == QLatin1Char('\r'))
            continue;
        if (c == QLatin1Char('=')) {
            text += QLatin1String("=3D");
            continue;
        }
        if (c == QLatin1Char('\\') || c == QLatin1Char(';') || c == QLatin1Char(','))
            text += QLatin1Char('\\');
        text += c;
    }
    return text;
}

QString decodeQuotedPrintable(const QString &value)
{
    if (!value.contains(QLatin1Char('=')))
        return value;
    // Works on bytes because one character may need several codes: "=C3=A9" is a single letter, so
    // the text can be formed only once all bytes are gathered.
    const QByteArray bytes = value.toUtf8();
    QByteArray decoded;
    decoded.reserve(bytes.size());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = bytes.at(i);
        if (c != '=') {
            decoded += c;
            continue;
        }
        // A soft line break: "=" at the end of a line.
        if (i + 1 < size && (bytes.at(i + 1) == '\n' || bytes.at(i + 1) == '\r')) {
            ++i;
            if (bytes.at(i) == '\r' && i + 1 < size && bytes.at(i + 1) == '\n')
                ++i;
            continue;
        }
        // Both digits must lie inside the value; a failed first digit makes the second -1 as well,
        // so one test covers both.
        const int high = i + 2 < size ? vCardHexDigit(bytes.at(i + 1)) : -1;
        const int low = high >= 0 ? vCardHexDigit(bytes.at(i + 2)) : -1;
        if (low < 0) {
            decoded += c;
            continue;
        }
        // "=3D" gives 3 * 16 + 13 = 61, which is "=". The decoded byte is not looked at again, so
        // it cannot start another code.
        decoded += char(high * 16 + low);
        i += 2;
    }
    QString text = QString::fromUtf8(decoded);
    // The pair goes first; otherwise "=0D=0A" would come back as two line breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

bool isQuotedPrintable(const QString &parameters)
{
    const QStringList pieces = parameters.split(QLatin1Char(';'));
    for (QString piece : pieces) {
        piece = piece.trimmed().toUpper();
        // The encoding counts with or without its parameter name, but only as a whole piece.
        if (piece == QLatin1String("ENCODING=QUOTED-PRINTABLE")
            || piece == QLatin1String("QUOTED-PRINTABLE"))
            return true;
    }
    return false;
}

QString guestCard(const MNDocument *document, const MNGuest *guest, bool version3)
{
    // The guest must exist, but its group may be missing; a default contact then stands in.
    const MNGroup *group = guest->group();
    const MNGroupContact contact = group ? group->contact() : MNGroupContact();

    // The layout address books read back: one property a line, each value
    // escaped so that no text can start a property of its own.
    QStringList lines;
    lines << QStringLiteral("BEGIN:VCARD")
          << (version3 ? QStringLiteral("VERSION:3.0") : QStringLiteral("VERSION:2.1"));
    // The position gives each part of N its meaning, so the empty strings hold the places of the
    // middle names and the suffix.
    lines << QStringLiteral("N:")
                    + joinComponents({ guest->lastName(), guest->firstName(), QString(),
                                       guest->title(), QString() });
    const QString displayName = guest->displayName();
    if (!displayName.isEmpty())
        lines << QStringLiteral("FN:") + escapeText(displayName);
    if (!guest->suffix().isEmpty())
        lines << QStringLiteral("TITLE:") + escapeText(guest->suffix());
    const int gender = guest->gender();
    lines << QStringLiteral("X-WAB-GENDER:")
                    + (gender == MNGuest::Male ? QStringLiteral("2")
                                               : gender == MNGuest::Female ? QStringLiteral("1")
                                                                           : QStringLiteral("0"));
    if (!guest->special().isEmpty())
        lines << QStringLiteral("SPECIAL:") + escapeText(guest->special());
    const QString notes = guest->notes();
    if (!notes.isEmpty())
        lines << QStringLiteral("NOTE;ENCODING=QUOTED-PRINTABLE:") + quotedPrintableText(notes);
    const QStringList address { QString(),          contact.address1(), contact.address2(),
                                contact.city(),     contact.state(),    contact.zip(),
                                contact.country() };
    // Tested before joining, since seven empty components would still give six semicolons.
    if (!address.join(QString()).isEmpty())
        lines << QStringLiteral("ADR;HOME:") + joinComponents(address);
    const struct
    {
        const char *property;
        QString value;
    } fields[] = {
        { "TEL;WORK:", contact.workPhone() },
        { "TEL;HOME:", contact.homePhone() },
        { "TEL;CELL:", contact.mobilePhone() },
        { "EMAIL;INTERNET:", contact.email() },
    };
    for (const auto &field : fields) {
        if (!field.value.isEmpty())
            lines << QLatin1String(field.property) + escapeText(field.value);
    }
    // Written even without a group or document, then with an empty value. Escaping keeps a comma
    // in the group's name from splitting it into two categories.
    lines << QStringLiteral("CATEGORIES:")
                    + escapeText(group && document ? document->distinctGroupName(group) : QString());
    lines << QStringLiteral("END:VCARD");
    // The closing line break lets cards be written one after another.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace MNVCard
