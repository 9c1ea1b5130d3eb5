// How the picture panes draw seats: the fourteen seat display modes with
// their names and their places in the filter bars' combo, and what the
// spacing display shades.
#pragma once

#include <QString>

namespace MNSeatDisplay {
enum Enum {
    CircularName = 0,
    Circular = 1,
    NameOnly = 2,
    None = 3,
    NameOnlyRadial = 4,
    Rectangular = 5,
    Chair = 6,
    NameOnlyBanquet = 7,
    RectangularName = 8,
    ChairName = 9,
    SquareImageName = 10,
    CircularImageName = 11,
    SquareImage = 12,
    CircularImage = 13
};
constexpr int Count = 14;
} // namespace MNSeatDisplay

namespace MNShowSpacing {
enum Enum { Nothing = 0, Tables = 1, Seats = 2 };
} // namespace MNShowSpacing

// Empty outside 0-13.
QString seatDisplayName(int mode);
// Between combo positions and modes; 0 for anything outside 0-13.
int seatDisplayModeForComboIndex(int position);
int comboIndexForSeatDisplayMode(int mode);
bool seatDisplayShowsName(int mode);
// A seat symbol of any kind, guest pictures included.
bool seatDisplayShowsSymbol(int mode);
// A circle, rectangle or chair: the symbols that carry guest markers.
bool seatDisplayShowsPlainSymbol(int mode);
