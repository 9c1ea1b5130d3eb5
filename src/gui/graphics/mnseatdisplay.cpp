/*
 * Answers every question about a seat display mode from one table: its translated name, its place
 * in the combo and what it shows. The mode is the row number, so most lookups index directly,
 * while the way back from a combo position searches the rows.
 */
#include "mnseatdisplay.h"

#include <QCoreApplication>

#include <array>

namespace {

struct ModeRow
{
    const char *name;
    int comboPosition;
    bool showsName;
    bool showsSymbol;
    bool showsPlainSymbol;
};

// Rows follow the enum's values, not the combo: None is mode 3 but stands last, at position 13.
// Each position from 0 to 13 must occur once, or a mode could not be reached from the combo. The
// names are only marked for translation here and translated when asked for.
constexpr std::array<ModeRow, MNSeatDisplay::Count> Modes = { {
        { QT_TRANSLATE_NOOP("MNSeatDisplay", "Circular+name"), 0, true, true, true },
        { QT_TRANSLATE_NOOP("MNSeatDisplay", "Circular"), 5, false, true, true },
        { QT_TRANSLATE_NOOP("MNSeatDisplay", "Name only"), 10, true, false, false },
        { QT_TRANSLATE_NOOP("MNSeatDisplay", "None"), 13, false, false, false },
        { QT_TRANSLATE_NOOP("MNSeatDisplay", "Name only (radial)"), 11, true, false, false },
        { QT_TRANSLATE_NOOP("MNSeatDisplay", "Rectangular"), 6, false, true, true },
        { QT_TRANSLATE_NOOP("MNSeatDisplay", "Chair"), 7, false, true, true },
        { QT_TRANSLATE_NOOP("MNSeatDisplay", "Name only (banquet)"), 12, true, false, false },
        { QT_TRANSLATE_NOOP("MNSeatDisplay", "Rectangular+name"), 1, true, true, true },
        { QT_TRANSLATE_NOOP("MNSeatDisplay", "Chair+name"), 2, true, true, true },
        { QT_TRANSLATE_NOOP("MNSeatDisplay", "Square image+name"), 3, true, true, false },
        { QT_TRANSLATE_NOOP("MNSeatDisplay", "Circular image+name"), 4, true, true, false },
        { QT_TRANSLATE_NOOP("MNSeatDisplay", "Square image"), 8, false, true, false },
        { QT_TRANSLATE_NOOP("MNSeatDisplay", "Circular image"), 9, false, true, false },
} };

bool isMode(int mode)
{
    // Must be asked before a row is read, since indexing the array does not check the range.
    return mode >= 0 && mode < MNSeatDisplay::Count;
}

} // namespace

QString seatDisplayName(int mode)
{
    if (!isMode(mode))
        return QString();
    return QCoreApplication::translate("MNSeatDisplay", Modes[size_t(mode)].name);
}

int seatDisplayModeForComboIndex(int position)
{
    for (int mode = 0; mode < MNSeatDisplay::Count; ++mode) {
        // Position 5 finds mode 1, and comboIndexForSeatDisplayMode turns 1 back into 5.
        if (Modes[size_t(mode)].comboPosition == position)
            return mode;
    }
    // A position without a row, such as -1 for no selection, falls back to the first mode.
    return 0;
}

int comboIndexForSeatDisplayMode(int mode)
{
    return isMode(mode) ? Modes[size_t(mode)].comboPosition : 0;
}

bool seatDisplayShowsName(int mode)
{
    return isMode(mode) && Modes[size_t(mode)].showsName;
}

bool seatDisplayShowsSymbol(int mode)
{
    return isMode(mode) && Modes[size_t(mode)].showsSymbol;
}

bool seatDisplayShowsPlainSymbol(int mode)
{
    return isMode(mode) && Modes[size_t(mode)].showsPlainSymbol;
}
