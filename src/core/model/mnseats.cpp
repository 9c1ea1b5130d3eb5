// Seat order, labels and neighbourhood of a table.

#include "mnseats.h"

#include "mnguest.h"
#include "mntable.h"

#include <algorithm>

// MNSeatIndexAndName

MNSeatIndexAndName::MNSeatIndexAndName(int seatIndex, const QString &label)
    : m_seatIndex(seatIndex), m_label(label)
{
    // Labels that read as the same number share one key: "7" and "007" both give 0000000007, and
    // operator< then orders them by seat index. A number too large for int fails the conversion
    // and is keyed as text.
    bool isNumber = false;
    const int number = label.toInt(&isNumber, 10);
    m_sortKey = isNumber ? QString::number(number).rightJustified(10, QLatin1Char('0'))
                         : label.trimmed();
}

MNSeatIndexAndName::MNSeatIndexAndName(const MNSeatIndexAndName &other) = default;
MNSeatIndexAndName &MNSeatIndexAndName::operator=(const MNSeatIndexAndName &other) = default;
MNSeatIndexAndName::~MNSeatIndexAndName() = default;

bool MNSeatIndexAndName::operator<(const MNSeatIndexAndName &other) const
{
    // The collation may call different keys equal; the seat index then
    // decides, so that the order stays strict.
    const int order =
            m_sortKey == other.m_sortKey ? 0 : m_sortKey.localeAwareCompare(other.m_sortKey);
    if (order != 0)
        return order < 0;
    return m_seatIndex < other.m_seatIndex;
}

// Counts in base 26 without a zero digit, which is why 1 is taken off at each step. For 28, x is
// 27 and gives B, then 27 / 26 - 1 is 0 and gives A, then -1 ends the loop: "AB".
QString numberToLetters(int number)
{
    QString letters;
    if (number < 1)
        return letters;
    int x = number - 1;
    do {
        letters.prepend(QChar(u'A' + x % 26));
        x = x / 26 - 1;
    } while (x >= 0);
    return letters;
}

// Sides and sections

namespace {

template<typename List> void appendSides(List &counts, std::initializer_list<int> values)
{
    for (int value : values)
        counts.append(value);
}

} // namespace

// The counts follow seat index order, so the first seat of a side is the sum of the counts before
// it; sideOf and oppositeSeat build on that. A side without seats keeps its entry, since the
// position in the list tells the sides apart.
void MNTable::sides(SideList &counts) const
{
    counts.clear();
    const int n = m_seats.size();
    switch (m_shape) {
    case Circular:
    case Oval:
        counts.append(n);
        break;
    case Rectangular:
        appendSides(counts, { m_seatsAcross, m_seatsDown, m_seatsAcross, m_seatsDown });
        break;
    case Custom:
    case Serpentine:
    case HalfSerpentine:
        appendSides(counts, { m_seatsAcross, m_seatsDown, m_seatsAcross2, m_seatsDown2 });
        break;
    case Head:
    case SeatRow:
        appendSides(counts, { n, 0, 0, 0 });
        break;
    case Banquet:
        appendSides(counts, { m_seatsAcross, 0, m_seatsAcross, 0 });
        break;
    case SemiCircular:
        appendSides(counts, { m_seatsDown, m_seatsAcross });
        break;
    case EShaped:
        // Without sections there is no top to read, so the list stays empty. With three sections
        // the sides are 0 to 2 for the top, 3 to 5 for section 2, 6 for the gap and 7 to 9 for
        // section 1.
        if (m_sections.isEmpty())
            break;
        {
            const MNSection &top = m_sections.constFirst();
            appendSides(counts, { top.seatsDown(), top.seatsAcross(), top.seatsDown2() });
        }
        // The prongs from the last one back; an empty side stands for the
        // gap between neighbouring prongs.
        for (int i = m_sections.size() - 1; i >= 1; --i) {
            const MNSection &prong = m_sections.at(i);
            appendSides(counts, { prong.seatsDown2(), prong.seatsAcross(), prong.seatsDown() });
            if (i != 1)
                counts.append(0);
        }
        break;
    default:
        break;
    }
}

// Adds up the counts until the running end passes the seat. For { 3, 2, 3, 2 } seat 5 is on side
// 2, with first 5 and last 7. An empty side ends where it starts and so is never the answer. On
// -1, first and last keep their old values.
int MNTable::sideOf(const SideList &counts, int seat, int *first, int *last)
{
    if (seat < 0)
        return -1;
    int start = 0;
    for (int side = 0; side < counts.size(); ++side) {
        const int end = start + counts.at(side);
        if (seat < end) {
            if (first)
                *first = start;
            if (last)
                *last = end - 1;
            return side;
        }
        start = end;
    }
    return -1;
}

QList<int> MNTable::seatsPerSide() const
{
    SideList counts;
    sides(counts);
    return QList<int>(counts.cbegin(), counts.cend());
}

int MNTable::sideCount() const
{
    // The length of the side list; an E-shaped table of k > 1 sections has
    // 4k - 2 sides.
    SideList counts;
    sides(counts);
    return counts.size();
}

int MNTable::sideOfSeat(int seat) const
{
    SideList counts;
    sides(counts);
    return sideOf(counts, seat);
}

// Sections lie in the seat list as the top, then the last prong down to the first. With a top of 8
// and two prongs of 5, section 2 has seats 8 to 12 and section 1 has 13 to 17. A negative or
// unknown section gives the whole table, and an empty table gives 0 to -1, so that a loop over the
// range does nothing.
void MNTable::seatRange(int section, int &first, int &last) const
{
    first = 0;
    last = m_seats.size() - 1;
    if (section < 0 || !hasSections() || section >= m_sections.size())
        return;
    int start = 0;
    int count = m_sections.constFirst().seatCount();
    // The top comes first, then the prongs from the last one back.
    for (int i = m_sections.size() - 1; section != 0 && i >= section; --i) {
        start += count;
        count = m_sections.at(i).seatCount();
    }
    first = start;
    last = start + count - 1;
}

// Walks the sections in the same order as seatRange, and the two must agree. A seat in no section
// counts as the top's, so the result can index m_sections without a further check.
int MNTable::sectionOfSeat(int seat) const
{
    if (!hasSections())
        return 0;
    int end = m_sections.constFirst().seatCount();
    if (seat < end)
        return 0;
    for (int i = m_sections.size() - 1; i >= 1; --i) {
        end += m_sections.at(i).seatCount();
        if (seat < end)
            return i;
    }
    return 0;
}

// Labels

QString MNTable::seatName(int seat) const
{
    if (m_usesCustomSeatNumbers) {
        if (seat >= 0 && seat < m_customSeatNumbers.size())
            return m_customSeatNumbers.at(seat);
        return QString::number(seat + 1);
    }
    const int n = m_seats.size();
    const int from = m_seatsNumberedFrom;
    const bool bySection = hasSections() && m_numberSeatsBySection;
    int number = seat + from;
    if (m_seatsNumberedClockwise) {
        if (bySection) {
            // Each section starts again at 1 here, whatever m_seatsNumberedFrom says.
            int first = 0;
            int last = 0;
            seatRange(sectionOfSeat(seat), first, last);
            number = seat - first + 1;
        }
    } else if (n > 0) {
        // Seat 0 keeps the first number and the others count backwards: with 8 seats numbered from
        // 1, seat 0 is 1, seat 1 is 8 and seat 7 is 2.
        if (m_shape == Circular || m_shape == Oval) {
            number = (n - seat) % n + from;
        } else if (bySection) {
            // The last seat of the section becomes 1; in a section of seats 13 to 17, seat 13
            // becomes 5.
            int first = 0;
            int last = 0;
            seatRange(sectionOfSeat(seat), first, last);
            number = last - seat + 1;
        } else if (hasSections()) {
            // The last seat of the top takes the first number.
            const int top = m_sections.constFirst().seatCount();
            // With a top of 8 in 18 seats numbered from 1, seat 7 is 1, seat 0 is 8, seat 8 is 18
            // and seat 17 is 9.
            number = ((top + n - seat - 1) % n + n) % n + from;
        } else {
            number = from + n - seat - 1;
        }
    }
    return QString::number(number);
}

QList<MNSeatIndexAndName> MNTable::seatIndexesAndNames(bool sort, int section) const
{
    QList<MNSeatIndexAndName> entries;
    if (m_seats.isEmpty())
        return entries;
    int first = 0;
    int last = 0;
    seatRange(section, first, last);
    entries.reserve(qMax(0, last - first + 1));
    for (int seat = first; seat <= last; ++seat)
        entries.append(MNSeatIndexAndName(seat, seatName(seat)));
    // Clockwise numbers rise with the seat index, within each section where those are numbered
    // apart, so such entries stay in index order. Custom labels and anticlockwise numbers need not
    // follow the index.
    if (sort && (m_usesCustomSeatNumbers || !m_seatsNumberedClockwise))
        std::stable_sort(entries.begin(), entries.end());
    return entries;
}

// Labels already present are kept, and each added one is its own position: { "A", "B" } fitted to
// 4 gives A, B, 3, 4.
void MNTable::fitSeatNumberList(int count, QStringList &labels)
{
    count = qMax(0, count);
    while (labels.size() < count)
        labels.append(QString::number(labels.size() + 1));
    while (labels.size() > count)
        labels.removeLast();
}

// VIP

bool MNTable::isVipSeat(int seat) const
{
    if (hasSections())
        return m_sections.at(sectionOfSeat(seat)).isVipTable();
    return m_vipTable;
}

// A section index asks about that section alone, and one past the list gives false. A negative
// index asks about the whole table, for which one VIP section is enough.
bool MNTable::isVipTable(int section) const
{
    if (section >= 0)
        return section < m_sections.size() && m_sections.at(section).isVipTable();
    if (hasSections()) {
        return std::any_of(m_sections.cbegin(), m_sections.cend(),
                           [](const MNSection &s) { return s.isVipTable(); });
    }
    return m_vipTable;
}

QList<int> MNTable::vipSections() const
{
    QList<int> indexes;
    for (int i = 0; i < m_sections.size(); ++i) {
        if (m_sections.at(i).isVipTable())
            indexes.append(i);
    }
    return indexes;
}

// Neighbourhood

bool MNTable::seatsAreAdjacent(int a, int b) const
{
    const int n = m_seats.size();
    if (a < 0 || b < 0 || a >= n || b >= n || a == b)
        return false;
    if (b != (a + 1) % n && a != (b + 1) % n)
        return false;
    const bool inSequence = b == a + 1 || a == b + 1;
    if (m_shape == Circular || m_shape == Oval)
        return m_spaceSeatsEvenly || inSequence; // else a gap parts the last and first seat
    SideList counts;
    sides(counts);
    const int sideA = sideOf(counts, a);
    const int sideB = sideOf(counts, b);
    if (sideA < 0 || sideB < 0)
        return false;
    if (sideA == sideB)
        return inSequence;
    // Seats on different sides touch at a corner when the sides follow each other in the list, the
    // first side coming after the last. For { 3, 2, 3, 2 } seats 9 and 0 lie on sides 3 and 0 and
    // are adjacent. An empty side in between keeps seats apart: for { 4, 0, 4, 0 } seats 3 and 4
    // lie on sides 0 and 2.
    const int sc = counts.size();
    return (sideB == (sideA + 1) % sc && b == (a + 1) % n)
            || (sideA == (sideB + 1) % sc && a == (b + 1) % n);
}

bool MNTable::seatsAreNextTo(int a, int b, double chairSize) const
{
    return seatsAreAdjacent(a, b) || isOppositeSeat(a, b, chairSize);
}

// The test of b comes first because oppositeSeat gives -1 for nobody, which a b of -1 would
// otherwise match.
bool MNTable::isOppositeSeat(int a, int b, double chairSize) const
{
    return b >= 0 && oppositeSeat(a, chairSize) == b;
}

int MNTable::oppositeSeat(int seat, double chairSize) const
{
    // Guests further apart than this do not sit face to face.
    const double facingDistance = 2.0;
    if (seat < 0 || seat >= m_seats.size())
        return -1;
    if (m_shape != Rectangular && m_shape != Custom && m_shape != Banquet && !hasSections())
        return -1;

    SideList counts;
    sides(counts);
    const int side = sideOf(counts, seat);
    if (side < 0)
        return -1;
    int facing = -1;
    if (m_shape == EShaped) {
        // Only the long sides of a prong face each other.
        if (side < 3)
            return -1;
        // From side 3 on the list repeats in fours: down 2, across, down, gap. So side 3 faces 5
        // and side 7 faces 9, while an across side has kind 1 and faces nothing.
        const int kind = (side - 3) % 4;
        facing = kind == 0 ? side + 2 : kind == 2 ? side - 2 : -1;
        if (facing < 0 || facing >= counts.size() || counts.at(side) != counts.at(facing))
            return -1;
        const MNSection &prong = m_sections.at(sectionOfSeat(seat));
        if (MNSection::autoSizeAcross(prong.seatsAcross(), chairSize) > facingDistance)
            return -1;
    } else {
        facing = (side + 2) % 4;
        // Seats are paired one to one, so sides with unequal counts have no opposite seats at all.
        if (counts.at(side) != counts.at(facing))
            return -1;
        // Sides 0 and 2 run across the table, so the distance between them is its size down; for
        // sides 1 and 3 it is the size across.
        const double distance =
                side == 0 || side == 2 ? sizeDown(chairSize) : sizeAcross(chairSize);
        if (distance > facingDistance)
            return -1;
    }

    // The first seat of one side faces the last seat of the other.
    const int low = qMin(side, facing);
    const int high = qMax(side, facing);
    int firstOfLow = 0;
    int lastOfHigh = 0;
    for (int i = 0; i < high; ++i) {
        if (i < low)
            firstOfLow += counts.at(i);
        lastOfHigh += counts.at(i);
    }
    lastOfHigh += counts.at(high) - 1;
    // Two facing seats have the same index sum. For { 3, 2, 3, 2 } and sides 0 and 2, firstOfLow
    // is 0 and lastOfHigh is 7, so seat 1 faces 6 and seat 6 faces 1.
    return firstOfLow + lastOfHigh - seat;
}

// The pointers next, previous and opposite are written just when such a seat is found, so the
// caller must set the variables beforehand to a value that means none.
MNSeatNeighbours MNTable::seatsNextTo(int seat, double chairSize, int *next, int *previous,
                                      int *opposite) const
{
    MNSeatNeighbours found;
    const int n = m_seats.size();
    if (seat < 0 || seat >= n)
        return found;
    if (n > 1) {
        const int before = seat == 0 ? n - 1 : seat - 1;
        if (seatsAreAdjacent(seat, before)) {
            found.append(before);
            if (previous)
                *previous = before;
        }
    }
    // With two seats the one before and the one after are the same, so it is listed once and
    // reported as previous, not as next.
    if (n > 2) {
        const int after = (seat + 1) % n;
        if (seatsAreAdjacent(seat, after)) {
            found.append(after);
            if (next)
                *next = after;
        }
    }
    const int across = oppositeSeat(seat, chairSize);
    if (across >= 0) {
        // Listed once, so that no neighbour is counted twice.
        if (!found.contains(across))
            found.append(across);
        if (opposite)
            *opposite = across;
    }
    return found;
}

void MNTable::seatsNextToAndNear(int seat, double chairSize, QList<int> &nextTo, QList<int> &near,
                                 int *next, int *previous, int *opposite) const
{
    nextTo.clear();
    if (seat < 0 || seat >= m_seats.size())
        return;
    const MNSeatNeighbours found = seatsNextTo(seat, chairSize, next, previous, opposite);
    for (int neighbour : found)
        nextTo.append(neighbour);
    int first = 0;
    int last = 0;
    // The near seats come from the seat's own section, or from the whole table where there are
    // none. A neighbour across a section border can still be in nextTo, since seatsNextTo does not
    // stop at sections.
    seatRange(hasSections() ? sectionOfSeat(seat) : -1, first, last);
    for (int i = first; i <= last; ++i) {
        if (i != seat && !found.contains(i))
            near.append(i);
    }
}

// A seat is not its own neighbour, so it appears in the result unless excludeSeat is set. For a
// seat outside the table no neighbours are found and all seats are returned.
QList<int> MNTable::seatsNotNextTo(int seat, double chairSize, bool excludeSeat) const
{
    const MNSeatNeighbours found = seatsNextTo(seat, chairSize);
    QList<int> seats;
    seats.reserve(m_seats.size());
    for (int i = 0; i < m_seats.size(); ++i) {
        if ((excludeSeat && i == seat) || found.contains(i))
            continue;
        seats.append(i);
    }
    return seats;
}

bool MNTable::hasFacingSeats(int section, double chairSize) const
{
    const double facingDistance = 2.0;
    switch (m_shape) {
    case Rectangular:
        // Opposite sides of a rectangle share one count, so there is no pair of counts to compare
        // as there is for a custom table.
        return (sizeDown(chairSize) <= facingDistance && m_seatsAcross > 0)
                || (sizeAcross(chairSize) <= facingDistance && m_seatsDown > 0);
    case Custom:
        return (sizeDown(chairSize) <= facingDistance && m_seatsAcross > 0
                && m_seatsAcross == m_seatsAcross2)
                || (sizeAcross(chairSize) <= facingDistance && m_seatsDown > 0
                    && m_seatsDown == m_seatsDown2 && m_end1Curve == 0 && m_end2Curve == 0);
    case Banquet:
        return sizeDown(chairSize) <= facingDistance && m_seatsAcross > 0;
    case EShaped: {
        const auto faces = [chairSize, facingDistance](const MNSection &s) {
            return s.seatsDown() == s.seatsDown2() && s.sizeAcross(chairSize) <= facingDistance;
        };
        if (section < 0)
            return std::any_of(m_sections.cbegin(), m_sections.cend(), faces);
        return section < m_sections.size() && faces(m_sections.at(section));
    }
    default:
        return false;
    }
}

bool MNTable::isSeatOnCurve(int seat) const
{
    switch (m_shape) {
    case Circular:
    case Oval:
        return true;
    case Custom: {
        const int side = sideOfSeat(seat);
        return (side == 1 && m_end1Curve > 0) || (side == 3 && m_end2Curve > 0);
    }
    case SemiCircular:
        // The side of m_seatsDown comes first in the side list, so its seats have the lowest
        // indexes.
        return seat < m_seatsDown;
    case SeatRow:
        return m_end1Curve != 0;
    case Serpentine:
    case HalfSerpentine: {
        const int side = sideOfSeat(seat);
        return side == 0 || side == 2;
    }
    default:
        return false;
    }
}

bool MNTable::isSeatOnOpenSide(int seat) const
{
    switch (m_shape) {
    case EShaped: {
        SideList counts;
        sides(counts);
        // With three sections, sides 5 and 7 face each other across the gap 6 and are not open.
        // Sides 3 and 9 are the outermost prong sides, and 4 and 8 the prong ends.
        const int side = sideOf(counts, seat);
        // A prong side facing a neighbouring prong.
        return !(side >= 4 && side != counts.size() - 1 && side % 4 != 0);
    }
    case Serpentine:
    case HalfSerpentine:
        return sideOfSeat(seat) == 2;
    default:
        return true;
    }
}

bool MNTable::isSeatOnOuterSide(int seat) const
{
    switch (m_shape) {
    case EShaped: {
        SideList counts;
        sides(counts);
        const int side = sideOf(counts, seat);
        const int last = counts.size() - 1;
        if ((side >= 0 && side <= 3) || side == last)
            return true;
        return side >= 4 && side % 4 == 0;
    }
    case Serpentine:
    case HalfSerpentine:
        return sideOfSeat(seat) == 2;
    default:
        return true;
    }
}

int MNTable::middleSeatOfLongestSide() const
{
    switch (m_shape) {
    case Rectangular:
    case Custom:
    case Head:
    case Banquet:
    case SemiCircular:
    case SeatRow:
    case Serpentine:
    case HalfSerpentine: {
        SideList counts;
        sides(counts);
        int longest = -1;
        int longestStart = 0;
        int start = 0;
        for (int side = 0; side < counts.size(); ++side) {
            // The strict comparison lets the first of several equally long sides win. For { 3, 5,
            // 3, 5 } that is side 1, which starts at seat 3, and the result is 3 + 5 / 2 = 5.
            if (longest < 0 || counts.at(side) > counts.at(longest)) {
                longest = side;
                longestStart = start;
            }
            start += counts.at(side);
        }
        return longest < 0 ? 0 : longestStart + counts.at(longest) / 2;
    }
    case EShaped:
        return hasSections() ? m_sections.constFirst().seatCount() / 2 : 0;
    default:
        return 0;
    }
}

int MNTable::wrapSeatIndex(int index) const
{
    const int n = m_seats.size();
    if (n <= 1)
        return 0;
    // The remainder takes the sign of index, so -1 with 8 seats gives -1 here and 7 after the
    // correction. The early return also keeps a table without seats from dividing by zero.
    const int rest = index % n;
    return rest < 0 ? rest + n : rest;
}

// Inserting and deleting seats

void MNTable::changeSideCount(int seat, int delta)
{
    // Changes the counts but not m_seats; insertSeat and deleteSeat add or remove the one seat
    // right afterwards, which brings the two back into step.
    touch();
    if (hasSections()) {
        const int index = sectionOfSeat(seat);
        const MNSection &section = m_sections.at(index);
        int first = 0;
        int last = 0;
        seatRange(index, first, last);
        int down = section.seatsDown();
        int across = section.seatsAcross();
        int down2 = section.seatsDown2();
        // The top runs down, across, down 2; a prong down 2, across, down.
        int *order[3] = { &down, &across, &down2 };
        if (index != 0)
            std::swap(order[0], order[2]);
        int end = first;
        for (int *count : order) {
            end += *count;
            if (end > seat) {
                *count += delta;
                break;
            }
        }
        m_sections[index] = MNSection(section.name(), across, down, down2, section.autoSize(),
                                      section.storedSizeAcross(), section.storedSizeDown(),
                                      section.isVipTable());
        return;
    }

    // Rectangular and banquet tables share one count between opposite sides, so a change to one
    // side needs a shape with four counts of its own. A rectangle of 4 across and 2 down that
    // gains a seat on side 0 becomes { 5, 2, 4, 2 }.
    if (m_shape == Rectangular) {
        m_shape = Custom;
        m_seatsAcross2 = m_seatsAcross;
        m_seatsDown2 = m_seatsDown;
    } else if (m_shape == Banquet) {
        m_shape = Custom;
        m_seatsAcross2 = m_seatsAcross;
    }

    switch (m_shape) {
    case Custom:
    case Serpentine:
    case HalfSerpentine: {
        int *order[4] = { &m_seatsAcross, &m_seatsDown, &m_seatsAcross2, &m_seatsDown2 };
        int end = 0;
        for (int *count : order) {
            end += *count;
            if (end > seat) {
                *count += delta;
                break;
            }
        }
        break;
    }
    case SemiCircular:
        if (seat < m_seatsDown)
            m_seatsDown += delta;
        else
            m_seatsAcross += delta;
        break;
    // Circular, oval, head and seat row tables have no side count to adjust, because sides takes
    // theirs from the size of m_seats.
    default:
        break;
    }
}

bool MNTable::insertSeat(int seat)
{
    // The new seat goes in front of an existing one, so an index equal to the seat count is
    // refused and a table without seats cannot grow this way.
    if (seat < 0 || seat >= m_seats.size())
        return false;
    changeSideCount(seat, 1);
    // Guests from the seat on move up with their seats; labels stay with
    // the indexes.
    m_seats.insert(seat, nullptr);
    if (!m_customSeatNumbers.isEmpty()) {
        while (m_customSeatNumbers.size() < m_seats.size())
            m_customSeatNumbers.append(QString::number(m_customSeatNumbers.size() + 1));
    }
    return true;
}

bool MNTable::deleteSeat(int seat)
{
    if (seat < 0 || seat >= m_seats.size())
        return false;
    changeSideCount(seat, -1);
    if (MNGuest *guest = m_seats.takeAt(seat))
        guest->setTable(nullptr);
    // Labels belong to indexes, so the last one goes and not the deleted seat's: with A, B and C,
    // deleting seat 0 leaves A and B.
    while (m_customSeatNumbers.size() > m_seats.size())
        m_customSeatNumbers.removeLast();
    return true;
}
