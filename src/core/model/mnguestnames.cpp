/*
 * Composes the name texts of guests, the order of guests within a group and the ranks of titles
 * and suffixes. Patterns from the user settings go through one filler, which puts in trimmed name
 * parts, initials and extra values in turn; the fixed name orders are put together directly from
 * the stored parts. Anonymous guests leave that path early and take their text from a pattern
 * holding the group's name. The ranks live in two process-wide tables, which have to be set before
 * a look-up gives anything but INT_MAX.
 */
#include "mnguestnames.h"

#include "mngroup.h"
#include "mnguest.h"
#include "mntexthelpers.h"
#include "mnusersettings.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <climits>

namespace {

// Title and suffix rankings, shared by every plan of the process.
QHash<QString, int> &titleRanks()
{
    // Built on the first call, so the table is ready even if another static initialiser asks for
    // it.
    static QHash<QString, int> ranks;
    return ranks;
}

QHash<QString, int> &suffixRanks()
{
    static QHash<QString, int> ranks;
    return ranks;
}

// A text's rank is the table size at the moment it goes in, and a text already there keeps its
// rank. From an empty table, preferred "Dr", "Mr" and others "Mr", "Ms", "Lady" give Dr 0, Mr 1,
// Lady 2, Ms 3. Nothing is emptied here, so a wholly new order needs the matching clear call
// first.
void setRanks(QHash<QString, int> &ranks, const QStringList &preferred, const QStringList &others)
{
    for (const QString &text : preferred) {
        if (!ranks.contains(text))
            ranks.insert(text, int(ranks.size()));
    }
    QStringList rest = others + preferred;
    std::sort(rest.begin(), rest.end());
    for (const QString &text : qAsConst(rest)) {
        if (!ranks.contains(text))
            ranks.insert(text, int(ranks.size()));
    }
}

int rank(const QHash<QString, int> &ranks, const QString &text)
{
    // INT_MAX makes texts without a rank sort after all ranked ones.
    return ranks.value(text, INT_MAX);
}

// a, the separator and b when both are there; otherwise a and b run together
// (at most one of them holds text then, as the name orders want it).
QString joinedOrEither(const QString &a, const QString &b, const QString &separator, bool bothThere)
{
    return bothThere ? a + separator + b : a + b;
}

} // namespace

QString fillDisplayNamePattern(const QString &title, const QString &firstName,
                               const QString &lastName, const QString &suffix,
                               const QHash<QString, QString> *values, bool removeRemaining,
                               const QString &pattern)
{
    // Needs at least one character between the braces, so a bare "{}" stays in the text.
    static const QRegularExpression leftOver(QStringLiteral("\\{[^}]+\\}"));
    const QChar brace = QLatin1Char('{');

    QString text = pattern;
    text.replace(QLatin1String("{title}"), title.trimmed(), Qt::CaseInsensitive);
    text.replace(QLatin1String("{first}"), firstName.trimmed(), Qt::CaseInsensitive);
    text.replace(QLatin1String("{last}"), lastName.trimmed(), Qt::CaseInsensitive);
    text.replace(QLatin1String("{suffix}"), suffix.trimmed(), Qt::CaseInsensitive);
    // Initials cost a split of each name, so they are worked out only while some placeholder may
    // be left.
    if (text.contains(brace)) {
        text.replace(QLatin1String("{f}"), nameInitials(firstName).trimmed(), Qt::CaseInsensitive);
        text.replace(QLatin1String("{l}"), nameInitials(lastName).trimmed(), Qt::CaseInsensitive);
    }
    // Runs after the fixed placeholders, so a value whose key is "title" or "first" does not
    // displace the guest's own part.
    if (text.contains(brace) && values) {
        for (auto it = values->constBegin(); it != values->constEnd(); ++it)
            text.replace(QLatin1Char('{') + it.key() + QLatin1Char('}'), it.value().trimmed(),
                         Qt::CaseInsensitive);
    }
    // Collapsing closes the gaps that empty parts leave: "{first} {title} {last}" without a title
    // gives "Ann Lee" with one space. When removeRemaining is false, unknown placeholders and
    // inner spacing stay, and only the ends are trimmed.
    if (removeRemaining) {
        text.remove(leftOver);
        collapseWhitespace(text);
    }
    return text.trimmed();
}

QString nameInitials(const QString &text)
{
    if (text.isEmpty())
        return QString();
    // Skipping empty parts lets neighbouring separators count as one: "J. R." gives the parts "J"
    // and "R".
    static const QRegularExpression separators(QStringLiteral("(\\s|\\.|-)"));
    QStringList initials;
    const QStringList parts = text.split(separators, Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            initials.append(trimmed.at(0) + QLatin1Char('.'));
    }
    return initials.join(QLatin1Char(' '));
}

// Puts VIPs first, then adults before children, then last names without regard to case, then men
// before the rest. Guests alike in all four give false both ways, as a sort's ordering requires.
// Particles stay in the last name, so "van Dyk" sorts under v. Neither pointer may be null.
bool groupMemberLessThan(const MNGuest *a, const MNGuest *b)
{
    if (a->isVip() != b->isVip())
        return a->isVip();
    if (a->age() != b->age())
        return a->age() == MNGuest::Adult;
    const QString lastA = a->lastName().trimmed().toLower();
    const QString lastB = b->lastName().trimmed().toLower();
    if (lastA != lastB)
        return lastA < lastB;
    return a->gender() == MNGuest::Male && b->gender() != MNGuest::Male;
}

QString MNGuest::lastName(bool withoutParticles) const
{
    // Without user settings the stored name is returned whole, even if particles were to be left
    // out.
    if (withoutParticles && userSettings())
        return userSettings()->lastNameSortKey(d->lastName);
    return d->lastName;
}

QString MNGuest::firstInitials() const
{
    return nameInitials(d->firstName);
}

QString MNGuest::lastInitials(bool withoutParticles) const
{
    return nameInitials(lastName(withoutParticles));
}

QString MNGuest::anonymousName() const
{
    return anonymousNameForGroup(m_group ? m_group->name() : QString());
}

QString MNGuest::anonymousNameForGroup(const QString &groupName)
{
    // Without user settings the pattern, and so the name, is empty.
    QString text = userSettings() ? userSettings()->newAnonName() : QString();
    text.replace(QLatin1String("{group_name}"), groupName, Qt::CaseInsensitive);
    return text;
}

QString MNGuest::defaultDisplayName(const QString &title, const QString &firstName,
                                    const QString &lastName, const QString &suffix,
                                    const QHash<QString, QString> *values, bool removeRemaining)
{
    const QString pattern = userSettings() ? userSettings()->defaultDisplayName() : QString();
    return fillDisplayNamePattern(title, firstName, lastName, suffix, values, removeRemaining,
                                  pattern);
}

// Returns the name in the given order, trimmed at both ends. The anonymous name overrides every
// order, and an unknown order gives an empty text.
QString MNGuest::nameInOrder(int order, bool withoutParticles) const
{
    if (d->anonymous)
        return anonymousName().trimmed();

    const QString &first = d->firstName;
    const QString last = lastName(withoutParticles);
    // Emptiness is judged on the names as stored.
    const bool hasFirst = !d->firstName.isEmpty();
    // The stored last name decides, not the one without particles, so both settings of
    // withoutParticles take the same branch below.
    const bool hasLast = !d->lastName.isEmpty();
    const bool both = hasFirst && hasLast;
    const QChar space = QLatin1Char(' ');

    const auto firstLast = [&] { return joinedOrEither(first, last, QStringLiteral(" "), both); };
    const auto initialsLast = [&] {
        if (both)
            return firstInitials() + space + last;
        return hasFirst ? firstInitials() : last;
    };

    QString name;
    switch (order) {
    case DisplayNameOrder:
        name = d->displayName;
        break;
    case LastFirst:
        // The separator appears only between two names: "Lee, Ann", but plain "Lee" without a
        // first name.
        name = joinedOrEither(last, first, QStringLiteral(", "), both);
        break;
    case LastInitials:
        if (both)
            name = last + QStringLiteral(", ") + firstInitials();
        else
            name = hasLast ? last : firstInitials();
        break;
    case FirstLast:
        name = firstLast();
        break;
    case InitialsLast:
        name = initialsLast();
        break;
    case TitleFirstLast:
        // A missing title leaves a leading space here, which the final trim takes off; the same
        // goes for a missing suffix at the end.
        name = d->title + space + firstLast();
        break;
    case TitleInitialsLast:
        name = d->title + space + initialsLast();
        break;
    case FirstLastInitials:
        name = joinedOrEither(first, lastInitials(withoutParticles), QStringLiteral(" "), both);
        break;
    case LastTitleFirst:
        name = last;
        // Gives "Lee, Dr Ann" with all parts, "Dr Ann" without a last name and plain "Lee" when
        // title and first name are both empty, so no comma is left dangling.
        if (!d->title.isEmpty() || hasFirst) {
            if (hasLast)
                name += QStringLiteral(", ");
            name += joinedOrEither(d->title, first, QStringLiteral(" "),
                                   !d->title.isEmpty() && hasFirst);
        }
        break;
    case TitleInitialsLastSuffix:
        name = d->title + space + initialsLast() + space + d->suffix;
        break;
    case TitleFirstLastSuffix:
        name = d->title + space + firstLast() + space + d->suffix;
        break;
    default:
        break;
    }
    return name.trimmed();
}

void MNGuest::setTitleRanks(const QStringList &preferred, const QStringList &others)
{
    setRanks(titleRanks(), preferred, others);
}

void MNGuest::setSuffixRanks(const QStringList &preferred, const QStringList &others)
{
    setRanks(suffixRanks(), preferred, others);
}

void MNGuest::clearTitleRanks()
{
    // Needed before a new ranking is set, since setRanks keeps the entries it finds.
    titleRanks().clear();
}

void MNGuest::clearSuffixRanks()
{
    suffixRanks().clear();
}

int MNGuest::titleRank(const QString &title)
{
    return rank(titleRanks(), title);
}

int MNGuest::suffixRank(const QString &suffix)
{
    return rank(suffixRanks(), suffix);
}

bool MNGuest::titleRanksExist()
{
    return !titleRanks().isEmpty();
}

bool MNGuest::suffixRanksExist()
{
    return !suffixRanks().isEmpty();
}
