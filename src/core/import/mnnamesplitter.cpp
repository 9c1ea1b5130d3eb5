/*
 * Name cells are cut into guests, which collect in the names list in column order. For each column
 * index the constructor either takes the cells as one guest or hands them to splitEntry, which
 * tries splitCouple first and otherwise deals the parts out by position. completeName then fills
 * the gaps, using parseFullName when there is a display name to read. Missing last names are
 * passed between neighbours of the same entry, before and after that step, so the order of the
 * passes matters. Anonymous guests are appended last, once real names are known.
 */
#include "mnnamesplitter.h"

#include "mnguest.h"
#include "mntexthelpers.h"
#include "mnusersettings.h"

#include <QRegularExpression>

namespace {

// The value lists may differ in length; an index past the end reads as an empty cell.
QString nameSplitterAt(const QStringList &list, int index)
{
    return index < list.size() ? list.at(index) : QString();
}

// "Title & Title rest", matched from the start of the text only and with the
// titles escaped, so "Williams and Mrs" is no couple and "Dr." never matches
// "Drs". Built once per title list: every row of an import shares it.
const QRegularExpression &nameSplitterCouplePattern(const QStringList &titles)
{
    // The returned reference points at this cache, and a call with another title list replaces its
    // contents, so use it at once instead of keeping it.
    static QStringList cachedTitles;
    static QRegularExpression cached;
    // Needed for an empty title list, which equals the initial cachedTitles: without the flag the
    // default expression would be returned, and its empty pattern matches any text.
    static bool built = false;
    if (built && cachedTitles == titles)
        return cached;
    QStringList alternatives;
    for (const QString &title : titles) {
        if (!title.isEmpty())
            alternatives << QRegularExpression::escape(title);
    }
    // The form toggleTrailingDot gives is accepted besides the listed one, as in parseFullName.
    for (const QString &title : titles) {
        const QString toggled = toggleTrailingDot(title, false);
        if (!toggled.isEmpty())
            alternatives << QRegularExpression::escape(toggled);
    }
    // Without any title there is no couple to find.
    const QString pattern =
            alternatives.isEmpty()
                    ? QStringLiteral("(?!)")
                    : QStringLiteral("^\\s*(%1)\\s+(?:&|\\+|and)\\s+(%1)(?=\\s|$)\\s*(.*)$")
                              .arg(alternatives.join(QLatin1Char('|')));
    // Escaped titles add no groups, so the captures stay fixed: "Mr & Mrs John Smith" gives "Mr",
    // "Mrs" and "John Smith". The dot has to match line breaks too, or a name with a break in the
    // rest would not match to its end.
    cached = QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption
                                                 | QRegularExpression::DotMatchesEverythingOption);
    cachedTitles = titles;
    built = true;
    return cached;
}

// Without a settings object no word is a particle, and parseFullName takes just the last word as
// the last name.
bool nameSplitterIsParticle(const QString &word)
{
    MNUserSettings *settings = userSettings();
    return settings && settings->isParticle(word);
}

} // namespace

QStringList splitGuestList(const QString &text)
{
    // "and" separates only in lower case with a blank on each side, so "Sandy" and "Anderson" stay
    // whole.
    static const QRegularExpression separators(QStringLiteral(",|&|\\+|/| and "));
    QStringList parts = text.split(separators, Qt::SkipEmptyParts);
    // SkipEmptyParts drops only parts of no length; those made of blanks, as in "Anna & , Ben",
    // are dropped here.
    parts.removeIf([](const QString &part) { return part.trimmed().isEmpty(); });
    return parts;
}

MNNameSplitter::MNNameSplitter(const QStringList &titleList, const QStringList &suffixList,
                               const QStringList &titleValues, const QStringList &firstValues,
                               const QStringList &lastValues, const QStringList &suffixValues,
                               const QStringList &fullNameValues, int additionalGuests,
                               int minimumGuests, bool singleGuestPerRow)
    : titles(titleList), suffixes(suffixList)
{
    // Titles and suffixes don't count: a column index holding only those makes no guest.
    const int count =
            std::max({firstValues.size(), lastValues.size(), fullNameValues.size()});
    for (int i = 0; i < count; ++i) {
        // In this mode the cells aren't cut at separators, so "Anna & Ben" stays one guest.
        if (singleGuestPerRow) {
            MNSplitName name;
            name.title = nameSplitterAt(titleValues, i).trimmed();
            name.firstName = nameSplitterAt(firstValues, i).trimmed();
            name.lastName = nameSplitterAt(lastValues, i).trimmed();
            name.suffix = nameSplitterAt(suffixValues, i).trimmed();
            name.displayName = nameSplitterAt(fullNameValues, i).trimmed();
            completeName(name);
            names << name;
        } else {
            splitEntry(nameSplitterAt(titleValues, i), nameSplitterAt(firstValues, i),
                       nameSplitterAt(lastValues, i), nameSplitterAt(suffixValues, i),
                       nameSplitterAt(fullNameValues, i));
        }
    }

    if (names.isEmpty())
        return;
    MNSplitName anonymous;
    anonymous.anonymous = true;
    // The additional guests go in first and count towards the minimum: one name, 1 additional and
    // a minimum of 4 give 1 + 1 + 2 = 4 guests.
    for (int i = 0; i < additionalGuests; ++i)
        names << anonymous;
    while (minimumGuests > 0 && names.size() < minimumGuests)
        names << anonymous;
}

// Adds both guests of a couple to names and returns true, or leaves names untouched and returns
// false. The first guest gets the first names, the second only title and last name: "Mr & Mrs John
// Smith" becomes "Mr John Smith" and "Mrs Smith". Both carry a display name already, so
// completeName isn't run on them.
bool MNNameSplitter::splitCouple(const QString &fullText)
{
    const QRegularExpressionMatch match = nameSplitterCouplePattern(titles).match(fullText);
    if (!match.hasMatch())
        return false;
    const QString title1 = match.captured(1).trimmed();
    const QString title2 = match.captured(2).trimmed();
    QStringList words = match.captured(3).split(QLatin1Char(' '));
    // split returns at least one element even for an empty text, so takeLast has something to
    // take.
    const QString surname = words.takeLast().trimmed();
    const QString firstNames = words.join(QLatin1Char(' ')).trimmed();

    MNSplitName first;
    first.title = title1;
    first.firstName = firstNames;
    first.lastName = surname;
    first.displayName = QStringLiteral("%1 %2 %3").arg(title1, firstNames, surname).trimmed();
    MNSplitName second;
    second.title = title2;
    second.lastName = surname;
    second.displayName = QStringLiteral("%1 %2").arg(title2, surname).trimmed();
    names << first << second;
    return true;
}

void MNNameSplitter::splitEntry(const QString &titleText, const QString &firstText,
                                const QString &lastText, const QString &suffixText,
                                const QString &fullText)
{
    // A couple is looked for only when the full name stands alone; title, first or last name cells
    // take precedence.
    if (!fullText.isEmpty() && titleText.isEmpty() && firstText.isEmpty() && lastText.isEmpty()
        && splitCouple(fullText))
        return;

    const QStringList titleParts = splitGuestList(titleText);
    const QStringList firstParts = splitGuestList(firstText);
    const QStringList lastParts = splitGuestList(lastText);
    // The longest list sets the number of guests and the k-th parts belong together. Title "Mr &
    // Mrs", first "John & Jane" and last "Smith" make two guests, the second without a last name
    // until the pass below.
    int count = std::max({titleParts.size(), firstParts.size(), lastParts.size()});
    QStringList fullNames;
    if (count == 0) {
        fullNames = splitGuestList(fullText);
        count = fullNames.size();
        if (count == 0)
            return;
    } else {
        // With separate parts given, the full text isn't cut; each guest gets it whole as display
        // name. fullNames needs one entry per guest for the at(k) below.
        for (int k = 0; k < count; ++k)
            fullNames << fullText;
    }
    // A single guest keeps its suffix text whole, so "Jr, MD" isn't cut at the comma.
    const QStringList suffixParts = count == 1 ? QStringList() : splitGuestList(suffixText);

    // The passes below start here and leave guests of earlier columns alone.
    const int first = names.size();
    for (int k = 0; k < count; ++k) {
        MNSplitName name;
        name.title = nameSplitterAt(titleParts, k).trimmed();
        name.firstName = nameSplitterAt(firstParts, k).trimmed();
        name.lastName = nameSplitterAt(lastParts, k).trimmed();
        name.suffix = count == 1 ? suffixText : nameSplitterAt(suffixParts, k).trimmed();
        name.displayName = fullNames.at(k).trimmed();
        names << name;
    }
    const int last = names.size() - 1;

    // A last name written once after several first names belongs to all.
    for (int j = first + 1; j <= last; ++j) {
        if (names[j].lastName.isEmpty())
            names[j].lastName = names[j - 1].lastName;
    }
    // This has to run between the two last-name passes: after the forward one, so that display
    // names built here include the name passed on, and before the backward one, which needs the
    // last names parsed here.
    for (int j = first; j <= last; ++j)
        completeName(names[j]);
    // "Anna, Ben & Carl Smith" has its last name at the end. Going backwards, Ben takes it from
    // Carl and then Anna from Ben; each display name is rebuilt, since it held only the first
    // name.
    for (int j = last - 1; j >= first; --j) {
        MNSplitName &name = names[j];
        if (name.lastName.isEmpty()) {
            name.lastName = names[j + 1].lastName;
            name.displayName = MNGuest::defaultDisplayName(name.title, name.firstName,
                                                           name.lastName, QString());
        }
    }

    for (int j = first + 1; j <= last; ++j) {
        MNSplitName &name = names[j];
        // Starting after the entry's first guest, "John Smith & guest" turns "guest" into an
        // anonymous guest. The words match in lower case only, and one that has a last name stays
        // a named guest.
        const bool placeholder = name.firstName == QLatin1String("guest")
                || name.firstName == QLatin1String("partner")
                || name.firstName == QLatin1String("spouse");
        if (placeholder && name.lastName.isEmpty() && !names.first().displayName.isEmpty()) {
            name.anonymous = true;
            name.firstName.clear();
            name.suffix.clear();
            name.displayName.clear();
        } else if (j == last) {
            // "+ 2" counts further guests in whichever column it stands:
            // the entry's only text is the number.
            QStringList own;
            for (const QStringList *parts : {&titleParts, &firstParts, &lastParts}) {
                const QString part = nameSplitterAt(*parts, j - first).trimmed();
                if (!part.isEmpty())
                    own << part;
            }
            // Entries cut from the full text have no column parts, so own is empty and the number
            // is found in the parsed first name.
            const QString number = own.size() == 1 ? own.constFirst() : name.firstName;
            bool isNumber = false;
            const int further = number.toInt(&isNumber, 10);
            if (isNumber && further >= 1 && further <= 999) {
                name.anonymous = true;
                // A number in the last-name column, as in "Smith + 2", is replaced by the last
                // name of the guest before it.
                if (name.lastName == number)
                    name.lastName = names[j - 1].lastName;
                name.firstName.clear();
                name.suffix.clear();
                name.displayName.clear();
                // The guest that held the number is the first of the further ones, so "Anna Smith
                // + 2" adds one more here and makes three in all. Appending may move the list's
                // storage: name must not be used after this. last was fixed earlier, so the loop
                // doesn't visit the added guests.
                MNSplitName anonymous;
                anonymous.anonymous = true;
                for (int n = 1; n < further; ++n)
                    names << anonymous;
            }
        }
    }
}

void MNNameSplitter::completeName(MNSplitName &name) const
{
    if (name.displayName.isEmpty()) {
        name.displayName = MNGuest::defaultDisplayName(name.title, name.firstName, name.lastName,
                                                       name.suffix);
        return;
    }
    // Parsing could add nothing when all four parts are there. Otherwise only empty parts are
    // filled: a title from its own column wins over one read from the display name.
    if (!name.title.isEmpty() && !name.firstName.isEmpty() && !name.lastName.isEmpty()
        && !name.suffix.isEmpty())
        return;
    QString title, firstName, lastName, suffix;
    parseFullName(name.displayName, title, firstName, lastName, suffix);
    if (name.title.isEmpty())
        name.title = title;
    if (name.firstName.isEmpty())
        name.firstName = firstName;
    if (name.lastName.isEmpty())
        name.lastName = lastName;
    if (name.suffix.isEmpty())
        name.suffix = suffix;
}

void MNNameSplitter::parseFullName(const QString &text, QString &title, QString &firstName,
                                   QString &lastName, QString &suffix) const
{
    // Titles are taken off the front, then suffixes off the end, and what remains in rest is
    // divided into first and last name.
    QString rest = text.trimmed();
    // The form must be all of rest or be followed by a blank, so "Dr" isn't found in "Drew". An
    // empty form has to be refused: it would equal an empty rest again and again, and the loop
    // below would not end.
    const auto startsWithForm = [&rest](const QString &form) {
        if (form.isEmpty())
            return false;
        if (rest.compare(form, Qt::CaseInsensitive) == 0)
            return true;
        return rest.size() > form.size() && rest.startsWith(form, Qt::CaseInsensitive)
                && rest.at(form.size()) == QLatin1Char(' ');
    };

    QStringList foundTitles;
    // Passes repeat until one finds nothing, so several titles are found in whatever order they
    // are written. Longer titles must come first in the list: with "Dr" ahead of "Dr med", "med"
    // would stay in the name.
    for (bool found = true; found;) {
        found = false;
        for (const QString &entry : titles) {
            if (entry.isEmpty())
                continue;
            for (const QString &form : {entry, toggleTrailingDot(entry, false)}) {
                if (startsWithForm(form)) {
                    foundTitles << rest.left(form.size());
                    rest = rest.mid(form.size()).trimmed();
                    found = true;
                }
            }
        }
    }
    title = foundTitles.join(QLatin1Char(' '));

    QStringList foundSuffixes;
    for (bool found = true; found;) {
        found = false;
        for (const QString &entry : suffixes) {
            if (entry.isEmpty())
                continue;
            const bool whole = rest.compare(entry, Qt::CaseInsensitive) == 0;
            const bool atEnd = rest.size() > entry.size() && rest.endsWith(entry, Qt::CaseInsensitive)
                    && rest.at(rest.size() - entry.size() - 1) == QLatin1Char(' ');
            if (whole || atEnd) {
                // Suffixes come off from the right, so prepending keeps the written order: "John
                // Doe Jr MD" yields "MD" first, then "Jr", joined as "Jr MD".
                foundSuffixes.prepend(rest.right(entry.size()));
                rest = rest.left(rest.size() - entry.size()).trimmed();
                found = true;
            }
        }
    }
    suffix = foundSuffixes.join(QLatin1Char(' '));

    const QStringList words = rest.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    firstName.clear();
    lastName.clear();
    // A single word is a last name after a title ("Mr Smith") and a first name without one
    // ("Anna"). If no word is left, both stay empty.
    if (words.size() == 1) {
        (foundTitles.isEmpty() ? firstName : lastName) = words.first();
    } else if (words.size() >= 2) {
        int lastStart = words.size() - 1;
        // The last name starts at the first particle: if "van" is one, "Ludwig van Beethoven"
        // gives "Ludwig" and "van Beethoven". The final word isn't tested, as it belongs to the
        // last name anyway. Without a particle, "Mary Ann Smith" gives "Mary Ann" and "Smith".
        for (int i = 0; i <= words.size() - 2; ++i) {
            if (nameSplitterIsParticle(words.at(i))) {
                lastStart = i;
                break;
            }
        }
        lastName = words.mid(lastStart).join(QLatin1Char(' '));
        firstName = words.mid(0, lastStart).join(QLatin1Char(' '));
    }
}
