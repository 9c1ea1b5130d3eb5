// Positions in a list looked up by address, without an allocation per
// entry: the guest lists of large plans are looked up once per seat and pair
// at every command's end and in every copy of the plan.
#pragma once

#include <QList>

#include <cstddef>
#include <vector>

class MNAddressIndex
{
public:
    static constexpr int kPools = 5;

    // pool names one of the tables kept between uses (one per index alive at
    // once, 0-3 the compare's, 4 the copy's): a large table
    // freed and taken again each time costs more in page faults than the
    // whole lookup (every command's end compares).
    template<typename T>
    MNAddressIndex(const QList<T *> &list, int pool)
        : m_keys(pooled<const void *>(pool)), m_values(pooled<int>(pool))
    {
        size_t capacity = 16;
        while (capacity < size_t(list.size()) * 2)
            capacity *= 2;
        m_mask = capacity - 1;
        m_keys.assign(capacity, nullptr);
        m_values.assign(capacity, -1);
        for (int i = 0; i < list.size(); ++i) {
            size_t at = slot(list.at(i));
            while (m_keys[at] && m_keys[at] != list.at(i))
                at = (at + 1) & m_mask;
            // A repeated entry keeps its first position, as indexOf finds it.
            if (!m_keys[at]) {
                m_keys[at] = list.at(i);
                m_values[at] = i;
            }
        }
    }

    int position(const void *key) const
    {
        if (!key)
            return -1;
        for (size_t at = slot(key);; at = (at + 1) & m_mask) {
            if (m_keys[at] == key)
                return m_values[at];
            if (!m_keys[at])
                return -1;
        }
    }

private:
    template<typename V>
    static std::vector<V> &pooled(int pool)
    {
        thread_local std::vector<V> tables[kPools];
        return tables[pool];
    }
    size_t slot(const void *key) const
    {
        return size_t((quintptr(key) >> 4) * 0x9E3779B97F4A7C15ull) & m_mask;
    }

    size_t m_mask = 0;
    std::vector<const void *> &m_keys;
    std::vector<int> &m_values;
};

