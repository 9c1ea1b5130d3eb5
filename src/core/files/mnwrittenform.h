// Values compared as the plan writer writes them: what decides whether two
// plans hold the same content (mnplancompare.cpp) and two stationery designs
// the same design (mnstationeryxml.cpp).
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

class MNPixmap;

namespace MNWritten {

// Copies share their texts: most compare by their address alone.
inline bool sameText(const QString &a, const QString &b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

// Numbers go to the file as six significant digits.
bool sameNumber(double a, double b);
// Colours as their 8-bit channels, an invalid colour as none.
bool sameColour(const QColor &a, const QColor &b);
// Fonts as their description.
bool sameFont(const QFont &a, const QFont &b);
// Lists joined as MNXMLDocument::joinList joins them (no item and one empty
// item are both written empty).
bool sameList(const QStringList &a, const QStringList &b);
// A picture of a store: a stand-in as the bytes it was read from, any other
// by its name, the format it is written in and its pixels; none, or a null
// picture, as an empty entry.
bool samePicture(const MNPixmap *a, const MNPixmap *b);

} // namespace MNWritten
