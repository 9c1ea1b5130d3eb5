// The preset title and suffix lists of the settings store.
#include "mntitles.h"

#include "mngenderage.h"
#include "mnusersettings.h"

#include <QUrl>

#include <algorithm>

namespace {

// Keeps two editable lists, titles and suffixes, in the settings store, one key per entry: the key
// is the encoded text and the value is a string list of the entry's other fields. Reading decodes
// the keys and sorts the entries by their order number, since the store's key order carries no
// preference; writing clears the group and then stores each non-blank entry. First use seeds both
// lists with defaults, guarded by a stored flag. Looking up what a title implies reads the stored
// list again, so it follows the user's edits.
const QString kTitlesGroup = QStringLiteral("titles");
const QString kSuffixesGroup = QStringLiteral("suffixes");
const QString kInitDefaultsKey = QStringLiteral("misc/init_default_titles_and_suffixes");

// Keys of the store cannot hold "/" or "\". The usual form writes them as
// "}" and "{", which cannot bring back a text that itself holds a brace; such
// texts (and the rare ones whose usual key would look like the other form)
// are written as kEscapedKeyMark followed by the percent-encoded text.
const QString kEscapedKeyMark = QStringLiteral("{{");

bool titlesNeedEscapedKey(const QString &text)
{
    // The last test catches a text such as "\\x" with two leading backslashes: its usual key would
    // be "{{x", which keyToText would take for the escaped form.
    return text.contains(QLatin1Char('{')) || text.contains(QLatin1Char('}'))
            || text.startsWith(QLatin1String("\\\\"));
}

QString textToKey(QString text)
{
    // For example "a{b" becomes "{{a%7Bb". Percent-encoding also turns "/" and "\" into %2F and
    // %5C, and its output is plain ASCII, so the Latin-1 conversion loses nothing.
    if (titlesNeedEscapedKey(text))
        return kEscapedKeyMark
                + QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArray(), "{}"));
    // "A/B" becomes "A}B". No brace can be in the text here, so each one in the key stands for
    // exactly one slash or backslash.
    return text.replace(QLatin1Char('/'), QLatin1Char('}'))
            .replace(QLatin1Char('\\'), QLatin1Char('{'));
}

QString keyToText(QString key)
{
    // The mark has to be tested before the braces are replaced, or "{{" would be read as two
    // backslashes.
    if (key.startsWith(kEscapedKeyMark))
        return QUrl::fromPercentEncoding(key.mid(kEscapedKeyMark.size()).toLatin1()).trimmed();
    return key.replace(QLatin1Char('}'), QLatin1Char('/'))
            .replace(QLatin1Char('{'), QLatin1Char('\\'))
            .trimmed();
}

int orderValue(const QStringList &list, int index)
{
    return list.size() > index ? list.at(index).toInt() : 0; // not a number: 0
}

// Works for both entry types, as it needs only their order and text members. Entries equal in both
// keep the sequence the store gave them.
template<typename T> void sortByPreference(QList<T> &list)
{
    std::stable_sort(list.begin(), list.end(), [](const T &a, const T &b) {
        if (a.order != b.order)
            return a.order < b.order;
        return QString::localeAwareCompare(a.text, b.text) < 0;
    });
}

QList<MNTitle> defaultTitles()
{
    const auto l = [](const char *text) { return QString::fromLatin1(text); };
    return { { l("Dr"), GuestGenderUndefined, GuestAdult, false, 0 },
             { l("Master"), GuestMale, GuestChild, false, 1 },
             { l("Miss"), GuestFemale, GuestAdult, false, 2 },
             { l("Mr"), GuestMale, GuestAdult, false, 3 },
             { l("Mrs"), GuestFemale, GuestAdult, false, 4 },
             { l("Ms"), GuestFemale, GuestAdult, false, 5 },
             { l("Professor"), GuestGenderUndefined, GuestAdult, false, 6 } };
}

QList<MNSuffix> defaultSuffixes()
{
    QStringList texts;
    for (const char *text :
         { "Bt",   "CB",   "CBE",  "CH",   "CMG", "CVO", "DL",  "FACS", "FCA", "FRCP",
           "FRCS", "FRS",  "FRSA", "FRSL", "FSA", "GBE", "GCB", "GCVO", "Jr",  "KBE",
           "KCB",  "KCMG", "KCSG", "KCVO", "KG",  "KT",  "LVO", "MA",   "MBA", "MBE",
           "MC",   "MP",   "MVO",  "MW",   "OBE", "OM",  "PC",  "QC",   "RN",  "TD" })
        texts.append(QString::fromLatin1(text));
    std::sort(texts.begin(), texts.end());
    QList<MNSuffix> suffixes;
    // The order number is the position after sorting, so "Bt" gets 0 and "CB" gets 1, however the
    // table above is arranged.
    for (int i = 0; i < texts.size(); ++i)
        suffixes.append(MNSuffix(texts.at(i), i));
    return suffixes;
}

QString withoutFullStops(QString text)
{
    // Trimming comes last because removing a stop can expose a space: "dr ." becomes "dr " and
    // then "dr".
    return text.remove(QLatin1Char('.')).trimmed();
}

} // namespace

MNTitle::MNTitle(const QString &text, int gender, int age, bool vip, int order)
    : text(text.trimmed()), gender(gender), age(age), vip(vip), order(order)
{
}

QStringList MNTitle::toStringList() const
{
    // titles() reads these fields by position, so their sequence must match the indexes 0 to 3
    // used there.
    return { guestGenderName(gender), guestAgeName(age),
             vip ? QStringLiteral("1") : QStringLiteral("0"), QString::number(order) };
}

MNSuffix::MNSuffix(const QString &text, int order) : text(text.trimmed()), order(order) { }

QStringList MNSuffix::toStringList() const
{
    return { QString::number(order) };
}

// Titles and suffixes

QList<MNTitle> MNUserSettings::titles() const
{
    QList<MNTitle> titles;
    for (const QString &key : childKeysOf(kTitlesGroup)) {
        const QStringList list = stringListValue(kTitlesGroup + QLatin1Char('/') + key);
        // A list that is too short still gives an entry: missing fields read as undefined gender,
        // adult, not VIP and order 0.
        const int gender = list.isEmpty() ? 0 : guestGenderFromString(list.at(0));
        const int age = list.size() < 2 ? 0 : guestAgeFromString(list.at(1));
        const bool vip = list.size() < 3 ? false : list.at(2).toInt() != 0;
        titles.append(MNTitle(keyToText(key), gender, age, vip, orderValue(list, 3)));
    }
    sortByPreference(titles);
    return titles;
}

QStringList MNUserSettings::titleNames() const
{
    QStringList names;
    for (const MNTitle &title : titles())
        names.append(title.text);
    return names;
}

void MNUserSettings::setTitles(const QList<MNTitle> &titles)
{
    // Clearing first makes entries absent from the new list disappear; writing alone would leave
    // their old keys behind.
    removeChildKeys(kTitlesGroup);
    for (const MNTitle &title : titles) {
        // The text member is public and may have been set without the trimming constructor, so it
        // is trimmed again before it becomes a key. Two entries with the same text share a key,
        // and the later one wins.
        const QString text = title.text.trimmed();
        if (!text.isEmpty())
            setValue(kTitlesGroup + QLatin1Char('/') + textToKey(text), title.toStringList());
    }
}

QList<MNSuffix> MNUserSettings::suffixes() const
{
    QList<MNSuffix> suffixes;
    for (const QString &key : childKeysOf(kSuffixesGroup)) {
        const QStringList list = stringListValue(kSuffixesGroup + QLatin1Char('/') + key);
        suffixes.append(MNSuffix(keyToText(key), orderValue(list, 0)));
    }
    sortByPreference(suffixes);
    return suffixes;
}

QStringList MNUserSettings::suffixNames() const
{
    QStringList names;
    for (const MNSuffix &suffix : suffixes())
        names.append(suffix.text);
    return names;
}

void MNUserSettings::setSuffixes(const QList<MNSuffix> &suffixes)
{
    removeChildKeys(kSuffixesGroup);
    for (const MNSuffix &suffix : suffixes) {
        const QString text = suffix.text.trimmed();
        // A blank text would leave no key name after the group.
        if (!text.isEmpty())
            setValue(kSuffixesGroup + QLatin1Char('/') + textToKey(text), suffix.toStringList());
    }
}

void MNUserSettings::initDefaultTitlesAndSuffixes()
{
    if (value(kInitDefaultsKey, false).toBool())
        return;
    // Lists the user has already filled stay as they are.
    if (childKeysOf(kTitlesGroup).isEmpty())
        setTitles(defaultTitles());
    // Each group is checked on its own, so a store with titles but no suffixes gets only the
    // default suffixes.
    if (childKeysOf(kSuffixesGroup).isEmpty())
        setSuffixes(defaultSuffixes());
    // Set even when nothing was written, so a list the user empties later is not filled again.
    setValue(kInitDefaultsKey, true);
}

void MNUserSettings::titleDefaults(const QString &title, int &gender, int &age, bool &vip) const
{
    const QString lowered = title.toLower().trimmed();
    if (lowered.isEmpty())
        return;
    const auto apply = [&](const MNTitle &found) {
        gender = found.gender;
        age = found.age;
        vip = found.vip;
    };
    // Exact matches are tried over the whole list first, so with both "Mr" and "Mr." stored, each
    // finds its own entry.
    for (const MNTitle &entry : titles()) {
        if (entry.text.toLower() == lowered) {
            apply(entry);
            return;
        }
    }
    // "Dr." finds "Dr", and "Mr" finds an entry stored as "Mr.".
    const QString bare = withoutFullStops(lowered);
    // A title of full stops alone has nothing left to compare.
    if (bare.isEmpty())
        return;
    // If several entries match once their stops are gone, the first in preference order decides.
    for (const MNTitle &entry : titles()) {
        if (entry.text.toLower().remove(QLatin1Char('.')) == bare) {
            apply(entry);
            return;
        }
    }
}
