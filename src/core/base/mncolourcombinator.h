// Hands out colours of a fixed palette of twelve soft colours by number, and
// a partner colour for two-coloured markers.
#pragma once

#include <QColor>
#include <QList>

class MNColourCombinator
{
public:
    MNColourCombinator();
    virtual ~MNColourCombinator();

    // Palette entry number mod 12; number is 0 or more.
    QColor colour(int number) const;
    // The same as colour() for the first twelve numbers; each further run of
    // twelve shifts the partner by one more place.
    QColor secondColour(int number) const;

private:
    QList<QColor> m_palette;
};
