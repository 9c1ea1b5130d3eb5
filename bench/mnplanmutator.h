// Random changes of a plan file's bytes, as damage or a careless editor
// might make them; drawn from the program's random generator, so a seed
// repeats a run.
#pragma once

#include "mnsystem.h"

#include <QByteArray>
#include <QList>

namespace mnmutate {

// Values that have broken readers before: out of range, not numbers, not
// finite, badly encoded, long.
inline const QList<QByteArray> Interesting = {
    "-1",
    "0",
    "1",
    "2",
    "5",
    "15",
    "2147483647",
    "-2147483648",
    "99999999999",
    "1e308",
    "-1e308",
    "nan",
    "inf",
    "",
    "abc",
    "%ZZ",
    "%00",
    "%",
    "%2C%2C%2C",
    "3%2C-5%2C9999",
    "4%2C4%2C4%2C4",
    "255%2C255%2C255%2C255%2C255%2C255%2C0%2C7%2C0.5%2C1",
    "0.0000001",
    QByteArray(2000, 'A'),
    "%F0%9F%98%80",
    "&amp;",
    "1%2C2"
};

inline int draw(int n)
{
    return n > 0 ? randomIndex(n) : 0;
}

// One random change of the file's bytes.
inline void mutate(QByteArray &bytes)
{
    const int size = int(bytes.size());
    switch (draw(8)) {
    case 0: // a byte changed
        if (size > 0)
            bytes[draw(size)] = char(32 + draw(95));
        break;
    case 1: // a stretch removed
        if (size > 0)
            bytes.remove(draw(size), 1 + draw(64));
        break;
    case 2: { // a stretch repeated somewhere else
        if (size == 0)
            break;
        const int from = draw(size);
        const QByteArray piece = bytes.mid(from, 1 + draw(200));
        bytes.insert(draw(size), piece);
        break;
    }
    case 3: // cut short
        bytes.truncate(draw(size + 1));
        break;
    case 4:
    case 5: { // an attribute value replaced
        QList<int> starts;
        for (qsizetype at = bytes.indexOf("=\""); at >= 0; at = bytes.indexOf("=\"", at + 2))
            starts << int(at + 2);
        if (starts.isEmpty())
            break;
        const int start = starts.at(draw(int(starts.size())));
        const qsizetype end = bytes.indexOf('"', start);
        if (end < 0)
            break;
        bytes.replace(start, end - start, Interesting.at(draw(int(Interesting.size()))));
        break;
    }
    case 6: { // two lines exchanged
        QList<QByteArray> lines = bytes.split('\n');
        if (lines.size() > 2) {
            const int a = draw(int(lines.size()));
            const int b = draw(int(lines.size()));
            lines.swapItemsAt(a, b);
            bytes = lines.join('\n');
        }
        break;
    }
    default: { // a line repeated, as a damaged copy might hold
        QList<QByteArray> lines = bytes.split('\n');
        if (!lines.isEmpty()) {
            const int a = draw(int(lines.size()));
            lines.insert(a, lines.at(a));
            bytes = lines.join('\n');
        }
        break;
    }
    }
}

} // namespace mnmutate
