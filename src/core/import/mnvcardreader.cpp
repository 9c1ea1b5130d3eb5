#include "mnvcardreader.h"

#include "mncontact.h"
#include "mndocument.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnobject.h"
#include "mnpixmap.h"
#include "mntexthelpers.h"
#include "mnusersettings.h"
#include "mnvcard.h"

#include <QByteArray>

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

bool vCardPropertyIsQuotedPrintable(const QString &entry)
{
    const qsizetype colon = entry.indexOf(QLatin1Char(':'));
    return colon > 0 && MNVCard::isQuotedPrintable(entry.left(colon));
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
    m_document->applyGroupProximityDefaults(m_added);
    m_document->rescore();
    if (!m_added.isEmpty()) {
        emit m_document->eventRefresh();
        emit m_document->eventModified();
    }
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

QStringList MNVCardReader::fileEntries(const QString &text)
{
    QStringList entries;
    const QStringList lines = text.split(QLatin1Char('\n'));
    bool softBreak = false;
    for (const QString &raw : lines) {
        const bool folded = !entries.isEmpty() && !raw.isEmpty()
                && (raw.at(0) == QLatin1Char(' ') || raw.at(0) == QLatin1Char('\t'));
        // A folded line loses only the one blank that folding added.
        QString piece = folded ? raw.mid(1) : raw.trimmed();
        if (folded) {
            while (!piece.isEmpty() && piece.back().isSpace())
                piece.chop(1);
        }
        const bool continues = !entries.isEmpty()
                && (softBreak || folded || !piece.contains(QLatin1Char(':')));
        if (continues) {
            QString &last = entries.last();
            if (softBreak)
                last.chop(1);
            last += piece;
        } else if (piece.contains(QLatin1Char(':'))) {
            entries << piece;
        }
        // A line without ":" before the first entry is dropped.
        softBreak = !entries.isEmpty() && entries.last().endsWith(QLatin1Char('='))
                && vCardPropertyIsQuotedPrintable(entries.last());
    }
    return entries;
}

void MNVCardReader::readFileText(const QString &text)
{
    const QStringList entries = fileEntries(text);
    for (const QString &entry : entries) {
        if (!readLine(entry))
            break;
    }
}

void MNVCardReader::readDroppedText(const QString &text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (!readLine(line))
            break;
    }
}

bool MNVCardReader::readLine(const QString &line)
{
    // The value runs from the first ":" to the end: notes, times and web
    // addresses hold colons of their own.
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return true;
    QString name = line.left(colon).toUpper().trimmed();
    const bool quotedPrintable = MNVCard::isQuotedPrintable(name);
    name.remove(QLatin1String("TYPE="));
    QString key = name;
    QStringList types;
    if (name.contains(QLatin1Char(';'))) {
        const QStringList pieces = name.split(QLatin1Char(';'));
        key = pieces.constFirst();
        // Every parameter counts as a type: "TEL;HOME;VOICE" and
        // "TEL;TYPE=HOME,VOICE" alike.
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            const QStringList values = pieces.at(i).split(QLatin1Char(','));
            for (QString value : values) {
                value.remove(QLatin1Char('"'));
                types << value.trimmed();
            }
        }
    }

    // Only a quoted-printable value has codes; any other "=" is itself.
    QString value = line.mid(colon + 1);
    if (quotedPrintable)
        value = MNVCard::decodeQuotedPrintable(value);
    value = value.trimmed();
    const auto text = [&value] { return MNVCard::unescapeText(value).trimmed(); };

    if (key == QLatin1String("BEGIN")) {
        if (value.toUpper() == QLatin1String("VCARD"))
            m_card.clear();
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
        if (types.contains(QLatin1String("HOME")))
            m_card.homePhone = text();
        if (types.contains(QLatin1String("WORK")))
            m_card.workPhone = text();
        if (types.contains(QLatin1String("CELL")))
            m_card.mobilePhone = text();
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
    } else if (key == QLatin1String("END")) {
        if (value.toUpper() == QLatin1String("VCARD")
            && (!m_card.formattedName.isEmpty() || !m_card.structuredName.isEmpty()))
            return addCardGuest();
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
            m_document->customFieldDefaults(false), group, false);
    if (guest) {
        m_added << guest;
        m_names.add(title, firstName, lastName);
    }
    m_document->groupEdited(group);
    return true;
}
