#include "mnvcard.h"

#include "mncontact.h"
#include "mndocument.h"
#include "mngroup.h"
#include "mnguest.h"

#include <QByteArray>

namespace {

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
        if (c != QLatin1Char('\\') || i + 1 == size) {
            text += c;
            continue;
        }
        const QChar next = value.at(i + 1);
        if (next == QLatin1Char('n') || next == QLatin1Char('N')) {
            text += QLatin1Char('\n');
            ++i;
        } else if (next == QLatin1Char('\\') || next == QLatin1Char(';')
                   || next == QLatin1Char(',') || next == QLatin1Char(':')) {
            text += next;
            ++i;
        } else {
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
    components << unescapeText(value.mid(start));
    return components;
}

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
        const int high = i + 2 < size ? vCardHexDigit(bytes.at(i + 1)) : -1;
        const int low = high >= 0 ? vCardHexDigit(bytes.at(i + 2)) : -1;
        if (low < 0) {
            decoded += c;
            continue;
        }
        decoded += char(high * 16 + low);
        i += 2;
    }
    QString text = QString::fromUtf8(decoded);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

bool isQuotedPrintable(const QString &parameters)
{
    const QStringList pieces = parameters.split(QLatin1Char(';'));
    for (QString piece : pieces) {
        piece = piece.trimmed().toUpper();
        if (piece == QLatin1String("ENCODING=QUOTED-PRINTABLE")
            || piece == QLatin1String("QUOTED-PRINTABLE"))
            return true;
    }
    return false;
}

QString guestCard(const MNDocument *document, const MNGuest *guest)
{
    const MNGroup *group = guest->group();
    const MNGroupContact groupContact = group ? group->contact() : MNGroupContact();
    const MNGuestContact own = guest->contact();
    const auto either = [](const QString &mine, const QString &shared) {
        return mine.trimmed().isEmpty() ? shared : mine;
    };

    QStringList lines;
    lines << QStringLiteral("BEGIN:VCARD") << QStringLiteral("VERSION:3.0");
    lines << QStringLiteral("N:")
                    + joinComponents({ guest->lastName(), guest->firstName(), QString(),
                                       guest->title(), guest->suffix() });
    // The formatted name is required in version 3.0.
    QString fullName = guest->displayName().trimmed();
    if (fullName.isEmpty())
        fullName = QStringList { guest->firstName(), guest->lastName() }
                           .join(QLatin1Char(' '))
                           .trimmed();
    lines << QStringLiteral("FN:") + escapeText(fullName);

    const QStringList address { groupContact.address1(), groupContact.address2(),
                                groupContact.city(),     groupContact.state(),
                                groupContact.zip(),      groupContact.country() };
    if (!address.join(QString()).trimmed().isEmpty())
        lines << QStringLiteral("ADR;TYPE=HOME:") + joinComponents(QStringList { QString() } + address);
    const struct
    {
        const char *property;
        QString value;
    } fields[] = {
        { "TEL;TYPE=WORK:", either(own.workPhone(), groupContact.workPhone()) },
        { "TEL;TYPE=HOME:", either(own.homePhone(), groupContact.homePhone()) },
        { "TEL;TYPE=CELL:", either(own.mobilePhone(), groupContact.mobilePhone()) },
        { "EMAIL;TYPE=INTERNET:", either(own.email(), groupContact.email()) },
    };
    for (const auto &field : fields) {
        if (!field.value.trimmed().isEmpty())
            lines << QLatin1String(field.property) + escapeText(field.value);
    }
    if (group && document)
        lines << QStringLiteral("CATEGORIES:") + escapeText(document->distinctGroupName(group));
    lines << QStringLiteral("END:VCARD");
    return lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n");
}

} // namespace MNVCard
