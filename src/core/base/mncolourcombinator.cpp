#include "mncolourcombinator.h"

MNColourCombinator::MNColourCombinator()
    : m_palette({ QColor(251, 128, 114), QColor(190, 186, 218), QColor(255, 255, 179),
                  QColor(188, 128, 189), QColor(141, 211, 199), QColor(253, 180, 98),
                  QColor(128, 177, 211), QColor(179, 222, 105), QColor(255, 237, 111),
                  QColor(252, 205, 229), QColor(217, 217, 217), QColor(204, 235, 197) })
{
}

MNColourCombinator::~MNColourCombinator() = default;

// A negative number is outside the contract; it is treated as 0 rather than
// indexing before the palette.
QColor MNColourCombinator::colour(int number) const
{
    const int n = int(m_palette.size());
    return m_palette.at(qMax(number, 0) % n);
}

QColor MNColourCombinator::secondColour(int number) const
{
    const int n = int(m_palette.size());
    const int i = qMax(number, 0);
    return m_palette.at((i / n + i % n) % n);
}
