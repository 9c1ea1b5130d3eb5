/*
 * Turns a comma-separated text into guests with hashes made once in the constructor. For each
 * reference, find calls resolve with case respected and, only if that names nobody, again with
 * case ignored. The hashes are keyed by folded text, so a look-up gives every spelling of a key
 * and resolve then compares the real text under the case rule asked for. The hashes hold pointers
 * to the plan's guests and groups, so these must outlive the index and keep their names while it
 * is used.
 */
#include "mnguestreferenceindex.h"

#include "mndocument.h"
#include "mngroup.h"
#include "mnguest.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

// The words of a name or of a reference: runs of letters and digits, keeping
// the hyphens and apostrophes inside a name ("Smith-Jones", "O'Neil").
QStringList nameWords(const QString &text)
{
    // With Unicode properties on, \w takes letters and digits of every script, and the underscore
    // too. The hyphen stands last in the class so that it is read as itself and not as a range.
    static const QRegularExpression separators(QStringLiteral("[^\\w'\\x{2019}-]+"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    QStringList words;
    const QStringList pieces = text.split(separators, Qt::SkipEmptyParts);
    for (const QString &piece : pieces) {
        qsizetype from = 0;
        qsizetype to = piece.size();
        const auto isJoiner = [](QChar c) {
            return c == QLatin1Char('-') || c == QLatin1Char('\'') || c == QChar(0x2019);
        };
        // Hyphens and apostrophes at either end are quoting or punctuation here: 'Ann' gives Ann,
        // and a piece made of nothing else gives no word.
        while (from < to && isJoiner(piece.at(from)))
            ++from;
        while (to > from && isJoiner(piece.at(to - 1)))
            --to;
        if (from < to)
            words.append(piece.mid(from, to - from));
    }
    return words;
}

// Whether words holds the whole of wanted, one word after another.
bool containsWords(const QStringList &words, const QStringList &wanted, Qt::CaseSensitivity cs)
{
    // An empty wanted list matches nothing; otherwise a name without any word would be found in
    // every reference.
    if (wanted.isEmpty() || wanted.size() > words.size())
        return false;
    // For the words Mary, Ann, Lee and the wanted Ann, Lee, the last start is 3 - 2 = 1, and the
    // match is found there.
    for (qsizetype start = 0; start + wanted.size() <= words.size(); ++start) {
        bool all = true;
        for (qsizetype i = 0; i < wanted.size() && all; ++i)
            all = words.at(start + i).compare(wanted.at(i), cs) == 0;
        if (all)
            return true;
    }
    return false;
}

QString referenceKey(const QString &text)
{
    // The constructor and resolve must fold text in the same way, or a key stored here would not
    // be found.
    return text.trimmed().toCaseFolded();
}

} // namespace

MNGuestReferenceIndex::MNGuestReferenceIndex(const MNDocument &plan)
{
    const QList<MNGuest *> &guests = plan.guests();
    m_position.reserve(guests.size());
    for (qsizetype i = 0; i < guests.size(); ++i) {
        MNGuest *guest = guests.at(i);
        // Lets resolve put guests collected from several hash entries back in plan order.
        m_position.insert(guest, i);
        m_byId[referenceKey(guest->id())].append(guest);
        m_byDisplayName[referenceKey(guest->displayName())].append(guest);
        if (guest->firstName().trimmed().isEmpty() || guest->lastName().trimmed().isEmpty())
            continue;
        // Filed under the first word of the last name alone: "van Dyke" goes under "van". That is
        // enough, since a match needs every word of the last name in the reference, and so this
        // one as well.
        const QStringList lastWords = nameWords(guest->lastName().trimmed());
        if (!lastWords.isEmpty() && !nameWords(guest->firstName().trimmed()).isEmpty())
            m_byLastNameWord[lastWords.first().toCaseFolded()].append(guest);
    }
    for (const MNGroup *group : plan.groups())
        m_groupsByName[referenceKey(group->name())].append(group);
}

QList<MNGuest *> MNGuestReferenceIndex::find(const MNGuest *exclude, const QString &references,
                                             QStringList *unmatched) const
{
    QList<MNGuest *> result;
    if (references.isEmpty())
        return result;
    const QStringList parts = references.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        // A guest spelled exactly as written wins over guests that differ in case, who are looked
        // at only when the first pass names nobody.
        QList<MNGuest *> found = resolve(exclude, part, Qt::CaseSensitive);
        if (found.isEmpty())
            found = resolve(exclude, part, Qt::CaseInsensitive);
        if (found.isEmpty()) {
            // The text goes out as it stood between the commas, untrimmed. A blank part, or one
            // that names only the excluded guest, lands here too.
            if (unmatched)
                unmatched->append(part);
            continue;
        }
        result += found;
    }
    return result;
}

// The guests one reference names, trying id, display name, group and
// first-and-last name in turn, and stopping at the first that names anyone.
QList<MNGuest *> MNGuestReferenceIndex::resolve(const MNGuest *exclude, const QString &part,
                                                Qt::CaseSensitivity cs) const
{
    QList<MNGuest *> found;
    const QString trimmed = part.trimmed();
    if (trimmed.isEmpty())
        return found;
    const QString key = trimmed.toCaseFolded();

    const auto sameText = [&](const QString &text) {
        return text.trimmed().compare(trimmed, cs) == 0;
    };
    // The hash entry holds all guests whose folded text equals the key; sameText then narrows them
    // to the case rule of this pass.
    const auto byText = [&](const QHash<QString, QList<MNGuest *>> &index, auto textOf) {
        for (MNGuest *guest : index.value(key)) {
            if (guest != exclude && sameText(textOf(guest)))
                found.append(guest);
        }
    };
    byText(m_byId, [](const MNGuest *guest) { return guest->id(); });
    if (!found.isEmpty())
        return found;
    byText(m_byDisplayName, [](const MNGuest *guest) { return guest->displayName(); });
    if (!found.isEmpty())
        return found;

    // Several groups may share a name, and the members of all of them are taken. If they have no
    // member other than the excluded guest, the search goes on to first and last names.
    for (const MNGroup *group : m_groupsByName.value(key)) {
        if (!sameText(group->name()))
            continue;
        const QList<MNGuest *> members = group->guests();
        for (MNGuest *member : members) {
            if (member && member != exclude)
                found.append(member);
        }
    }
    if (!found.isEmpty())
        return found;

    // Whole words only, so "Alice Smithson" never names Al Smith, and a
    // guest without both names is named by no text at all. A guest named
    // has the first word of its last name among the reference's words.
    const QStringList partWords = nameWords(part);
    // One word cannot give both a first and a last name.
    if (partWords.size() < 2)
        return found;
    QList<MNGuest *> candidates;
    QSet<QString> seenWords;
    for (const QString &word : partWords) {
        const QString folded = word.toCaseFolded();
        // A word repeated in the reference would add the same guests again.
        if (seenWords.contains(folded))
            continue;
        seenWords.insert(folded);
        candidates += m_byLastNameWord.value(folded);
    }
    // Each hash entry is in plan order, but entries joined word by word are not. The sort also
    // brings equal pointers together, which std::unique needs as it drops only adjacent ones.
    std::sort(candidates.begin(), candidates.end(), [this](MNGuest *a, MNGuest *b) {
        return m_position.value(a) < m_position.value(b);
    });
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    for (MNGuest *guest : std::as_const(candidates)) {
        if (guest == exclude)
            continue;
        const QString first = guest->firstName().trimmed();
        const QString last = guest->lastName().trimmed();
        // A quick test before splitting into words, and a stricter one in one respect: the names
        // must stand in the text with their own punctuation and spacing, which nameWords drops.
        if (!part.contains(first, cs) || !part.contains(last, cs))
            continue;
        // The two names are looked for separately, so their order does not matter: "Smith Al"
        // names Al Smith just as "Al Smith" does.
        if (containsWords(partWords, nameWords(first), cs)
            && containsWords(partWords, nameWords(last), cs))
            found.append(guest);
    }
    return found;
}
