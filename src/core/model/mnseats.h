// A seat's label with the key that sorts labels by value, and names made of
// letters (A ... Z, AA ...) for tables and seat rows.
#pragma once

#include <QString>

class MNSeatIndexAndName
{
public:
    MNSeatIndexAndName(int seatIndex = -1, const QString &label = QString());
    MNSeatIndexAndName(const MNSeatIndexAndName &other);
    MNSeatIndexAndName &operator=(const MNSeatIndexAndName &other);
    virtual ~MNSeatIndexAndName();

    int seatIndex() const { return m_seatIndex; }
    QString label() const { return m_label; }
    // A numeric label padded with "0" to 10 characters, so that 9 sorts
    // before 10; any other label trimmed.
    QString sortKey() const { return m_sortKey; }

    // By key in the user's collation; equal keys by seat index.
    bool operator<(const MNSeatIndexAndName &other) const;

private:
    int m_seatIndex;
    QString m_label;
    QString m_sortKey;
};

// 1 gives "A", 26 "Z", 27 "AA", 703 "AAA"; empty below 1.
QString numberToLetters(int number);
