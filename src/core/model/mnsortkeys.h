// Natural sort keys: numbers compare by value ("Table 9" before "Table 10"),
// case and spacing do not matter. Keys are cached process-wide.
#pragma once

#include <QHash>
#include <QString>

#include <list>
#include <utility>

// A least-recently-used cache from a text to its key; every entry costs 1.
class MNSortKeyCache
{
public:
    explicit MNSortKeyCache(int capacity);

    // The cached key, marked most recently used; null when the text is absent.
    const QString *find(const QString &text);
    // Drops least recently used entries first to make room; a text already
    // cached keeps its key.
    void insert(const QString &text, const QString &key);
    // Drops least recently used entries beyond the new capacity.
    void setCapacity(int capacity);
    int capacity() const { return m_capacity; }
    int size() const { return int(m_entries.size()); }
    // Without marking the entry used.
    bool contains(const QString &text) const { return m_index.contains(text); }

private:
    using Entries = std::list<std::pair<QString, QString>>; // most recently used first
    void trimTo(int count);

    Entries m_entries;
    QHash<QString, Entries::iterator> m_index;
    int m_capacity;
};

// Trimmed, lower-cased, white space runs made one blank, and every run of 1 to
// 3 digits padded with leading "0" to 4 digits.
QString naturalSortKey(const QString &text);
// Capacity of the process-wide key cache (500 at start); the plan document
// sizes it to the plan.
void setSortKeyCacheSize(int entries);
const MNSortKeyCache &naturalSortKeyCache();
