// Guests read from vCards (versions 2.1 and 3.0) into a plan: one guest per
// card with a name, in a group named after the card's categories,
// organisation or name, which takes the card's postal address. Only the
// properties below are read; the rest is passed over.
#pragma once

#include "mnguestnameindex.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class MNDocument;
class MNGroup;
class MNGuest;

// The card being read. Texts are decoded (quoted-printable undone) but the
// two names keep their vCard escapes, since their ";" separate components.
struct MNVCardFields
{
    QString formattedName;
    QString structuredName;
    QString organisation;
    QString categories;
    QString jobTitle;
    QString note;
    QString special;
    QString genderCode;
    QString homePhone;
    QString workPhone;
    QString mobilePhone;
    QString email;
    // Post office box, extended address, street, locality, region, postal
    // code, country.
    QStringList address = QStringList(7);
    // A phone held characters no phone may hold (control characters,
    // direction overrides), which were left out of it.
    bool phoneCharactersRemoved = false;

    void clear() { *this = MNVCardFields(); }
};

class MNVCardReader
{
public:
    // The answers to "add a guest whose name the plan holds already?".
    enum DuplicateAnswer {
        AddDuplicate = 0,
        SkipDuplicate = 1,
        AddAllDuplicates = 2,
        SkipAllDuplicates = 3
        // Anything else cancels the read.
    };
    using DuplicateQuestion =
            std::function<int(const QString &firstName, const QString &lastName)>;

    // Reads into document; ask is asked about each duplicate name until it
    // answers for all of them. The document's signals are held back while
    // cards are read: the panes catch up once, at finish.
    MNVCardReader(MNDocument *document, DuplicateQuestion ask);
    ~MNVCardReader();
    MNVCardReader(const MNVCardReader &) = delete;
    MNVCardReader &operator=(const MNVCardReader &) = delete;

    // One property line ("KEY;PARAMETERS:value"); false once the user has
    // cancelled and reading must stop.
    bool readLine(const QString &line);
    // The lines of a vCard file as readLine takes them: each trimmed, a
    // line without ":" (or folded, starting with a blank) joined to the one
    // before it, and a quoted-printable soft line break joined to the next.
    static QStringList fileEntries(const QString &text);
    // Reads every entry of the text of a file, stopping at a cancel; a card
    // the text leaves open is read as it stands.
    void readFileText(const QString &text);
    // Reads dropped text line by line, as it stands.
    void readDroppedText(const QString &text);
    // The text of a vCard file: by its byte-order mark (UTF-8, UTF-16,
    // UTF-32), UTF-16 without one, else UTF-8 where no property names a
    // CHARSET and that character set where one does. Nothing, with the
    // reason in problem, when the bytes cannot be read that way.
    static std::optional<QString> decodeFile(const QByteArray &bytes, QString *problem = nullptr);
    // Reads the bytes of a file as decodeFile decodes them, a line at a time
    // where it decodes them line by line. False, with the reason in problem
    // and nothing read, when decodeFile would give nothing.
    bool readFile(const QByteArray &bytes, QString *problem = nullptr);
    // Group proximity defaults for the added guests, the score, and one
    // refresh of the panes. Runs once; the destructor runs it when needed.
    void finish();

    const QList<MNGuest *> &addedGuests() const { return m_added; }
    // Cards begun in the text, and those of them that gave no guest because
    // they had no name (a duplicate the user skipped is not counted).
    int cardsFound() const { return m_cardsFound; }
    int cardsWithoutName() const { return m_cardsWithoutName; }
    bool cancelled() const { return m_answer == Cancelled; }
    // The cards whose BEGIN and END do not balance (no END before the next
    // card or the end of the text, a card inside one that never ended),
    // each by its name or else as "card N": each was read as far as it went.
    const QStringList &damagedCards() const { return m_damagedCards; }
    // The cards, named as above, whose phones held control characters or
    // characters that turn the text's direction: those were left out of
    // the numbers.
    const QStringList &cardsWithPhonesCleaned() const { return m_cardsWithPhonesCleaned; }
    // After finish: the groups given no default proximities because the plan
    // would hold too many ("'Name' (N members)"), and the message for the
    // user that lists them (empty when there are none).
    const QStringList &groupsWithoutDefaults() const { return m_groupsWithoutDefaults; }
    QString groupsWithoutDefaultsMessage() const;

    // Whether dropped text carries vCards: both markers, in any case.
    static bool containsVCards(const QString &text);
    // Whether dropped bytes are taken as vCard text: they start with the
    // card's first line, in any case, after blanks.
    static bool startsWithVCard(const QByteArray &bytes);

private:
    enum { Ask = 0, AddAll = 1, SkipAll = 2, Cancelled = 3 };

    bool addCardGuest();
    // The open card ends: its guest is added when it has a name.
    bool endCard();
    bool endOfText();
    void noteDamagedCard();
    // The open card by its formatted name, else its structured name as a
    // person reads it, else as "card N".
    QString cardName() const;

    MNDocument *m_document;
    DuplicateQuestion m_ask;
    QStringList m_titles;
    MNGuestNameIndex m_names;
    MNVCardFields m_card;
    int m_answer = Ask;
    bool m_inCard = false;
    // Cards nested in the open one (a version 2.1 AGENT) being passed over.
    int m_nested = 0;
    QString m_lastKey;
    int m_cardsFound = 0;
    int m_cardsWithoutName = 0;
    QList<MNGuest *> m_added;
    QStringList m_groupsWithoutDefaults;
    QStringList m_damagedCards;
    QStringList m_cardsWithPhonesCleaned;
    bool m_finished = false;
};
