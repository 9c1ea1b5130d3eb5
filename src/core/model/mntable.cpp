/*
 * Holds a table's shape, side counts, sections and guests, and gives names, icons and a sort order
 * for tables. The shape decides which counts matter, and seatCountFor turns them into the length
 * of m_seats, the list with one guest pointer or null for each seat. Seat indexes used elsewhere
 * are positions in that list, so counts and list have to change together. Changes to the seating
 * call touch, and a guest's link to its table is set and cleared along with its seat.
 */
#include "mntable.h"

#include "mnfiles.h"
#include "mnguest.h"
#include "mnsortkeys.h"

#include <QPixmap>

#include <algorithm>

// MNSection

MNSection::MNSection(const QString &name, int seatsAcross, int seatsDown, int seatsDown2,
                     bool autoSize, double sizeAcross, double sizeDown, bool vipTable)
    : m_name(name),
      m_seatsDown(qMax(0, seatsDown)),
      m_seatsDown2(qMax(0, seatsDown2)),
      m_seatsAcross(qMax(0, seatsAcross)),
      m_autoSize(autoSize),
      m_sizeAcross(sizeAcross),
      m_sizeDown(sizeDown),
      m_vipTable(vipTable)
{
}

MNSection::MNSection(const MNSection &other) = default;
MNSection &MNSection::operator=(const MNSection &other) = default;
MNSection::~MNSection() = default;

bool MNSection::operator==(const MNSection &other) const
{
    return m_name == other.m_name && m_seatsAcross == other.m_seatsAcross
            && m_seatsDown == other.m_seatsDown && m_seatsDown2 == other.m_seatsDown2
            && m_autoSize == other.m_autoSize && m_sizeAcross == other.m_sizeAcross
            && m_sizeDown == other.m_sizeDown && m_vipTable == other.m_vipTable;
}

// The stored size is ignored while auto size is on; the size then follows the seat count and the
// chair size.
double MNSection::sizeAcross(double chairSize) const
{
    return m_autoSize ? autoSizeAcross(chairSize) : m_sizeAcross;
}

double MNSection::sizeDown(double chairSize) const
{
    return m_autoSize ? autoSizeDown(m_seatsDown, m_seatsDown2, chairSize) : m_sizeDown;
}

double MNSection::autoSizeAcross(double chairSize) const
{
    return autoSizeAcross(m_seatsAcross, chairSize);
}

double MNSection::autoSizeAcross(int seatsAcross, double chairSize)
{
    // A side without seats still gets the width of one chair, so the size does not shrink to zero.
    return qMax(1, seatsAcross) * chairSize;
}

double MNSection::autoSizeDown(int seatsDown, int seatsDown2, double chairSize)
{
    // The longer of the two sides sets the length: 3 and 5 seats with a chair size of 0.5 give
    // 2.5.
    return qMax(1, qMax(seatsDown, seatsDown2)) * chairSize;
}

QString MNSection::defaultName(int index)
{
    return index == 0 ? QStringLiteral("Top") : QString::number(index);
}

// MNTable

MNTable::MNTable(const QString &id, int shape, const QString &name, int seatsAcross, int seatsDown,
                 int seatsAcross2, int seatsDown2, const QList<MNSection> &sections,
                 const QPointF &position, double z, const QString &notes, bool vipTable,
                 bool autoSize, double sizeAcross, double sizeDown, int angle,
                 bool usesCustomSeatNumbers, const QStringList &customSeatNumbers,
                 int seatsNumberedFrom, bool seatsNumberedClockwise, bool numberSeatsBySection,
                 bool spaceSeatsEvenly, const MNGradient &colour, int end1Curve, int end2Curve)
    : MNGraphicalObject(id, notes, position, z, angle),
      m_name(name),
      m_shape(shape),
      m_vipTable(vipTable),
      m_autoSize(autoSize),
      m_sizeAcross(sizeAcross),
      m_sizeDown(sizeDown),
      m_colour(colour),
      m_usesCustomSeatNumbers(usesCustomSeatNumbers),
      m_customSeatNumbers(customSeatNumbers),
      m_seatsNumberedClockwise(seatsNumberedClockwise),
      m_seatsNumberedFrom(seatsNumberedFrom),
      m_numberSeatsBySection(numberSeatsBySection),
      m_spaceSeatsEvenly(spaceSeatsEvenly),
      m_end1Curve(end1Curve),
      m_end2Curve(end2Curve)
{
    // Counts may come from a damaged file: a negative one counts as none.
    seatsAcross = qMax(0, seatsAcross);
    seatsDown = qMax(0, seatsDown);
    seatsAcross2 = qMax(0, seatsAcross2);
    seatsDown2 = qMax(0, seatsDown2);
    // Keeps just the counts that the shape uses. The others stay at their initial values, whatever
    // the caller passed in.
    switch (shape) {
    case Rectangular:
    case SemiCircular:
        m_seatsAcross = seatsAcross;
        m_seatsDown = seatsDown;
        break;
    case Custom:
    case Serpentine:
    case HalfSerpentine:
        m_seatsAcross = seatsAcross;
        m_seatsDown = seatsDown;
        m_seatsAcross2 = seatsAcross2;
        m_seatsDown2 = seatsDown2;
        break;
    case Banquet:
        m_seatsAcross = seatsAcross;
        break;
    case EShaped:
        m_sections = sections;
        break;
    default:
        break;
    }
    // The parameter seatsAcross is passed on, not the member, because circular, head, oval and
    // seat row tables do not store it: for them it is the total and lives on as the size of
    // m_seats. The sections must be set before this call, since an E-shaped table is counted from
    // them.
    m_seats.fill(nullptr,
                 seatCountFor(shape, seatsAcross, m_seatsDown, m_seatsAcross2, m_seatsDown2,
                              m_sections));
}

MNTable::MNTable(const MNTable &other)
    : MNGraphicalObject(other),
      m_name(other.m_name),
      m_seatsAcross(other.m_seatsAcross),
      m_seatsDown(other.m_seatsDown),
      m_seatsAcross2(other.m_seatsAcross2),
      m_seatsDown2(other.m_seatsDown2),
      m_sections(other.m_sections),
      m_shape(other.m_shape),
      m_vipTable(other.m_vipTable),
      m_autoSize(other.m_autoSize),
      m_sizeAcross(other.m_sizeAcross),
      m_sizeDown(other.m_sizeDown),
      m_colour(other.m_colour),
      m_usesCustomSeatNumbers(other.m_usesCustomSeatNumbers),
      m_customSeatNumbers(other.m_customSeatNumbers),
      m_seatsNumberedClockwise(other.m_seatsNumberedClockwise),
      m_seatsNumberedFrom(other.m_seatsNumberedFrom),
      m_numberSeatsBySection(other.m_numberSeatsBySection),
      m_spaceSeatsEvenly(other.m_spaceSeatsEvenly),
      m_end1Curve(other.m_end1Curve),
      m_end2Curve(other.m_end2Curve)
{
    // The copy has as many seats as the other table, but all of them empty; the guests stay where
    // they are.
    m_seats.fill(nullptr, other.m_seats.size());
}

MNTable::~MNTable() = default;

int MNTable::seatCountFor(int shape, int seatsAcross, int seatsDown, int seatsAcross2,
                          int seatsDown2, const QList<MNSection> &sections)
{
    switch (shape) {
    case Circular:
    case Head:
    case Oval:
    case SeatRow:
        return seatsAcross;
    case Rectangular:
        // Each count stands for two opposite sides: 4 across and 2 down make 12 seats.
        return 2 * (seatsAcross + seatsDown);
    case Custom:
    case Serpentine:
    case HalfSerpentine:
        return seatsAcross + seatsDown + seatsAcross2 + seatsDown2;
    case Banquet:
        return 2 * seatsAcross;
    case SemiCircular:
        return seatsAcross + seatsDown;
    case EShaped: {
        int total = 0;
        for (const MNSection &section : sections)
            total += section.seatCount();
        return total;
    }
    default:
        return 0;
    }
}

// These are the shapes whose total is passed as seatsAcross and then kept as the size of m_seats
// alone, so setSeatCount can resize them without leaving a side count behind.
bool MNTable::usesSeatListOnly() const
{
    return m_shape == Circular || m_shape == Head || m_shape == Oval || m_shape == SeatRow;
}

MNGuest *MNTable::guest(int seat) const
{
    return seat >= 0 && seat < m_seats.size() ? m_seats.at(seat) : nullptr;
}

void MNTable::setGuest(MNGuest *guest, int seat)
{
    if (seat < 0 || seat >= m_seats.size())
        return;
    // The previous guest is released before the new one is linked. If both are the same guest, the
    // link is cleared and set again, so the order matters: the other way round the guest would end
    // up seated without a table.
    if (MNGuest *previous = m_seats.at(seat))
        previous->setTable(nullptr);
    // Who sits where is part of what the revision stands for.
    if (m_seats.at(seat) != guest)
        touch();
    m_seats[seat] = guest;
    // A null guest empties the seat, and then there is no link to set.
    if (guest)
        guest->setTable(this);
}

bool MNTable::hasGuests() const
{
    return std::any_of(m_seats.cbegin(), m_seats.cend(),
                       [](const MNGuest *guest) { return guest != nullptr; });
}

void MNTable::setSeatCount(int count)
{
    // Seats are taken from and added at the end, so the remaining guests keep their indexes. A
    // guest on a removed seat loses the link to the table. Side counts and sections are left
    // alone, so for shapes that have them the caller must keep these in step.
    count = qMax(0, count);
    if (count != m_seats.size())
        touch();
    while (m_seats.size() > count) {
        if (MNGuest *guest = m_seats.takeLast())
            guest->setTable(nullptr);
    }
    if (m_seats.size() < count)
        m_seats.insert(m_seats.size(), count - m_seats.size(), nullptr);
}

// A negative section asks for the whole table, and a section past the list counts as having no
// seats.
int MNTable::seatCount(int section) const
{
    if (section < 0)
        return m_seats.size();
    return section < m_sections.size() ? m_sections.at(section).seatCount() : 0;
}

// Joins the two trimmed names, as in "Main/Top", and leaves out the slash when either is empty. An
// invalid section gives the table name alone.
QString MNTable::nameWithSection(int section) const
{
    const QString name = m_name.trimmed();
    if (!hasSections() || section < 0 || section >= m_sections.size())
        return name;
    const QString sectionName = m_sections.at(section).name().trimmed();
    if (name.isEmpty())
        return sectionName;
    if (sectionName.isEmpty())
        return name;
    return name + QLatin1Char('/') + sectionName;
}

namespace {

struct ShapeInfo
{
    const char *name;
    const char *icon;
};

// Indexed by shape code; the old head-table codes have no icon. Shape names
// are stored words, not translated.
const ShapeInfo Shapes[] = {
    { "circular", ":/pngs/table_circular_32.png" },
    { "rectangular", ":/pngs/table_square_32.png" },
    { "head", nullptr },
    { "head", nullptr },
    { "head", nullptr },
    { "head", nullptr },
    { "custom", ":/pngs/table_custom_32.png" },
    { "head", ":/pngs/table_head_32.png" },
    { "banquet", ":/pngs/table_banquet_32.png" },
    { "semi-circular", ":/pngs/table_semicircular_32.png" },
    { "oval", ":/pngs/table_oval_32.png" },
    { "seat row", ":/pngs/table_seats_32.png" },
    { "E-shaped", ":/pngs/table_sprig_32.png" },
    { "serpentine", ":/pngs/table_serpentine_32.png" },
    { "half serpentine", ":/pngs/table_half_serpentine_32.png" },
};

const ShapeInfo *shapeInfo(int shape)
{
    // Stored shape codes outside the array give null, which shapeName and shapeIcon turn into an
    // empty name and an empty pixmap.
    return shape >= 0 && shape < int(std::size(Shapes)) ? &Shapes[shape] : nullptr;
}

} // namespace

QString MNTable::shapeName(int shape, bool capitalise)
{
    const ShapeInfo *info = shapeInfo(shape);
    if (!info)
        return QString();
    QString name = QString::fromLatin1(info->name);
    // Relies on each name in the array having at least one character.
    if (capitalise)
        name[0] = name.at(0).toUpper();
    return name;
}

QPixmap MNTable::shapeIcon(int shape)
{
    const ShapeInfo *info = shapeInfo(shape);
    if (!info || !info->icon)
        return QPixmap();
    return cachedPixmap(QString::fromLatin1(info->icon));
}

QPixmap MNTable::icon() const
{
    return shapeIcon(m_shape);
}

// Compares the natural keys in the user's collation, so "Table 9" comes before "Table 10". Both
// pointers must be valid.
bool tableNameLessThan(const MNTable *a, const MNTable *b)
{
    return naturalSortKey(a->name()).localeAwareCompare(naturalSortKey(b->name())) < 0;
}

void sortTablesByName(QList<MNTable *> &tables)
{
    // Names that differ just in case or spacing have equal keys, and the stable sort keeps such
    // tables in their former order. Each comparison asks for two keys, which come from the cache
    // as long as it has room for the names being sorted.
    std::stable_sort(tables.begin(), tables.end(), tableNameLessThan);
}
