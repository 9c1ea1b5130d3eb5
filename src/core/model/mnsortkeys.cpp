/*
 * Turns a text into a key whose plain comparison gives natural order, and remembers recent
 * results. A request looks in the one shared cache first and makes and stores the key on a miss.
 * The cache pairs a list in order of use with a hash from text to list position, and the two must
 * hold the same entries at all times.
 */
#include "mnsortkeys.h"

namespace {

MNSortKeyCache &cache()
{
    static MNSortKeyCache instance(500);
    return instance;
}

// The white space that key making folds into one blank (ASCII only, while
// trimming takes any Unicode white space off the ends).
bool isFoldedSpace(QChar c)
{
    switch (c.unicode()) {
    case ' ':
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
        return true;
    default:
        return false;
    }
}

QString makeKey(const QString &text)
{
    const QString lowered = text.trimmed().toLower();
    const int n = lowered.size();
    QString key;
    key.reserve(n + 8);
    int i = 0;
    while (i < n) {
        const QChar c = lowered.at(i);
        if (isFoldedSpace(c)) {
            key.append(QLatin1Char(' '));
            while (i < n && isFoldedSpace(lowered.at(i)))
                ++i;
        } else if (c.isDigit()) {
            // A run of digits is padded as a whole, so "Table 9" becomes "table 0009" and sorts
            // before "table 0010".
            int end = i;
            while (end < n && lowered.at(end).isDigit())
                ++end;
            const int length = end - i;
            // Up to 9999 the padded runs compare by value; longer runs are
            // left as they are.
            if (length < 4)
                key.append(QString(4 - length, QLatin1Char('0')));
            key.append(QStringView(lowered).mid(i, length));
            i = end;
        } else {
            key.append(c);
            ++i;
        }
    }
    return key;
}

} // namespace

MNSortKeyCache::MNSortKeyCache(int capacity) : m_capacity(capacity) { }

const QString *MNSortKeyCache::find(const QString &text)
{
    const auto it = m_index.constFind(text);
    if (it == m_index.constEnd())
        return nullptr;
    const Entries::iterator entry = *it;
    // Splicing moves the list node without copying it, so the iterators kept in m_index stay
    // valid. The returned pointer leads into that node and holds until the entry is dropped.
    m_entries.splice(m_entries.begin(), m_entries, entry);
    return &entry->second;
}

void MNSortKeyCache::insert(const QString &text, const QString &key)
{
    if (m_index.contains(text) || m_capacity <= 0)
        return;
    // Leaves one place free, so that the size does not exceed the capacity after the new entry.
    trimTo(m_capacity - 1);
    m_entries.emplace_front(text, key);
    m_index.insert(text, m_entries.begin());
}

void MNSortKeyCache::setCapacity(int capacity)
{
    m_capacity = capacity;
    trimTo(capacity);
}

void MNSortKeyCache::trimTo(int count)
{
    while (!m_entries.empty() && int(m_entries.size()) > count) {
        // The hash entry goes first, because its text is read from the list entry that is dropped
        // next.
        m_index.remove(m_entries.back().first);
        m_entries.pop_back();
    }
}

QString naturalSortKey(const QString &text)
{
    MNSortKeyCache &keys = cache();
    if (const QString *key = keys.find(text))
        return *key;
    const QString key = makeKey(text);
    keys.insert(text, key);
    return key;
}

void setSortKeyCacheSize(int entries)
{
    cache().setCapacity(entries);
}

const MNSortKeyCache &naturalSortKeyCache()
{
    return cache();
}
