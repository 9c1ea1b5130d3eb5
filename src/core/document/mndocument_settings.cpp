// The plan document: changing the plan-wide settings (room and grid, units,
// costs, the look of the panes, check-in fields, visualisation colours), the
// position and stacking of floor-plan objects and the order of the tables.
#include "mndocument.h"

#include "mnfloorplanobjects.h"
#include "mnguest.h"
#include "mnsystem.h"
#include "mntable.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <climits>
#include <utility>

namespace {

// Stores value when it differs; true when it did.
template<typename T> bool assignIfDifferent(T &member, const T &value)
{
    // The type's own == decides here, so a part that == leaves out would not be stored when it
    // alone differs.
    if (member == value)
        return false;
    member = value;
    return true;
}

} // namespace

// The shared last step of most setters here. It must come after the members are stored, because a
// directly connected slot runs during the emit and may read them.
void MNDocument::settingChanged()
{
    emit eventModified();
}

// Both parameters share T, so the value must have exactly the member's type: an int passed for a
// double member does not compile. The body is visible only in this source file, so the template
// can be instantiated only here. The result tells whether anything was stored.
template<typename T> bool MNDocument::changeSetting(T &member, const T &value)
{
    if (!assignIfDifferent(member, value))
        return false;
    settingChanged();
    return true;
}

// Lengths arrive in the given unit and are held in metres, so they are converted before being
// compared. The comparison is exact, without tolerance. One difference among the eight values is
// enough to store them all, with a single modified event.
void MNDocument::setDimensions(int unit, double roomWidth, double roomLength, double chairSize,
                               bool drawGridOn, bool printGridOn, bool snapGridOn, int drawGridSize,
                               double snapGridSize)
{
    const double width = convertLength(roomWidth, unit, MNUnitMetres);
    const double length = convertLength(roomLength, unit, MNUnitMetres);
    const double chair = convertLength(chairSize, unit, MNUnitMetres);
    if (width == m_roomWidth && length == m_roomLength && chair == m_chairSize
        && drawGridOn == m_drawGridOn && printGridOn == m_printGridOn
        && snapGridOn == m_snapToGridOn && drawGridSize == m_drawGridSize
        && snapGridSize == m_snapSize)
        return;

    // Has to be read before m_chairSize is overwritten, or the two would always be equal.
    const bool chairChanged = chair != m_chairSize;
    m_roomWidth = width;
    m_roomLength = length;
    m_chairSize = chair;
    m_drawGridOn = drawGridOn;
    m_printGridOn = printGridOn;
    m_snapToGridOn = snapGridOn;
    m_drawGridSize = drawGridSize;
    // Kept in the plan's unit, as given.
    m_snapSize = snapGridSize;
    // The cache is emptied before the rescoring, which could otherwise work from sizes cached for
    // the old chair.
    if (chairChanged) {
        // Automatic table sizes follow the chair size, and with them which
        // seats face each other.
        clearTableCache();
        if (!m_tables.isEmpty())
            rescore();
    }
    settingChanged();
}

// Room and chair sizes are held in metres, so choosing another unit leaves those numbers alone.
void MNDocument::setUnits(int units)
{
    // Both ends of the range are valid units. A value outside it is ignored, just like the current
    // unit.
    if (units < MNUnitMetres || units > MNUnitPlan || units == m_units)
        return;
    m_units = units;
    // Sent after the new unit is stored, so a slot that asks for it gets the new one.
    emit eventUnitsChange();
    emit eventModified();
}

void MNDocument::setDrawGridOn(bool on)
{
    changeSetting(m_drawGridOn, on);
}

// Costs take no part in the scores, so a change only marks the plan as modified.
void MNDocument::setCostPerAdult(int cost)
{
    changeSetting(m_costPerAdult, cost);
}

void MNDocument::setCostPerChild(int cost)
{
    changeSetting(m_costPerChild, cost);
}

// Floor plan

void MNDocument::setFloorPlanCustomNameFormat(const QString &format)
{
    // Changes one part of the floor plan's look. Several such calls send one modified event each,
    // where setFloorPlanLook replaces the whole look with one.
    changeSetting(m_floorPlanLook.customNameFormat, format);
}

void MNDocument::setFloorPlanSeatsColour(const MNGradient &fill)
{
    changeSetting(m_floorPlanLook.seatsFill, fill);
}

// The colour setters pass on whether the colour changed. QColor compares the colour model as well
// as the components, so the same shade given once as RGB and once as HSV counts as a change.
bool MNDocument::setFloorPlanSeatsEdgeColour(const QColor &colour)
{
    return changeSetting(m_floorPlanLook.seatsEdgeColour, colour);
}

void MNDocument::setFloorPlanTablesColour(const MNGradient &fill)
{
    changeSetting(m_floorPlanLook.tablesFill, fill);
}

bool MNDocument::setFloorPlanTablesEdgeColour(const QColor &colour)
{
    return changeSetting(m_floorPlanLook.tablesEdgeColour, colour);
}

void MNDocument::setFloorPlanInsideColour(const MNGradient &fill)
{
    changeSetting(m_floorPlanLook.insideFill, fill);
}

bool MNDocument::setFloorPlanOutsideColour(const QColor &colour)
{
    return changeSetting(m_floorPlanLook.outsideColour, colour);
}

bool MNDocument::setFloorPlanSeatsTextColour(const QColor &colour)
{
    return changeSetting(m_floorPlanLook.seatsTextColour, colour);
}

bool MNDocument::setFloorPlanTableTextColour(const QColor &colour)
{
    return changeSetting(m_floorPlanLook.tableTextColour, colour);
}

void MNDocument::setFloorPlanTableFont(const QFont &font)
{
    changeSetting(m_floorPlanLook.tableFont, font);
}

void MNDocument::setFloorPlanSeatFont(const QFont &font)
{
    changeSetting(m_floorPlanLook.seatFont, font);
}

bool MNDocument::setFloorPlanSelectedColour(const QColor &colour)
{
    return changeSetting(m_floorPlanLook.selectedColour, colour);
}

// Compares and replaces the look as a whole, so parts set one by one before are overwritten.
void MNDocument::setFloorPlanLook(const MNPlanLook &look)
{
    changeSetting(m_floorPlanLook, look);
}

// Table plan

void MNDocument::setKorvelCustomNameFormat(const QString &format)
{
    // The setters from here to setKorvelLook write to m_tablePlanLook only, so the floor plan
    // keeps its own look even where the parts have the same names.
    changeSetting(m_tablePlanLook.customNameFormat, format);
}

void MNDocument::setKorvelSeatsColour(const MNGradient &fill)
{
    changeSetting(m_tablePlanLook.seatsFill, fill);
}

bool MNDocument::setKorvelSeatsEdgeColour(const QColor &colour)
{
    return changeSetting(m_tablePlanLook.seatsEdgeColour, colour);
}

void MNDocument::setKorvelTablesColour(const MNGradient &fill)
{
    changeSetting(m_tablePlanLook.tablesFill, fill);
}

bool MNDocument::setKorvelTablesEdgeColour(const QColor &colour)
{
    return changeSetting(m_tablePlanLook.tablesEdgeColour, colour);
}

void MNDocument::setKorvelInsideColour(const MNGradient &fill)
{
    changeSetting(m_tablePlanLook.insideFill, fill);
}

bool MNDocument::setKorvelSeatsTextColour(const QColor &colour)
{
    return changeSetting(m_tablePlanLook.seatsTextColour, colour);
}

bool MNDocument::setKorvelTableTextColour(const QColor &colour)
{
    return changeSetting(m_tablePlanLook.tableTextColour, colour);
}

void MNDocument::setKorvelTableFont(const QFont &font)
{
    changeSetting(m_tablePlanLook.tableFont, font);
}

void MNDocument::setKorvelSeatFont(const QFont &font)
{
    changeSetting(m_tablePlanLook.seatFont, font);
}

bool MNDocument::setKorvelSelectedColour(const QColor &colour)
{
    return changeSetting(m_tablePlanLook.selectedColour, colour);
}

bool MNDocument::setKorvelLegendColour(const QColor &colour)
{
    return changeSetting(m_tablePlanLook.legendColour, colour);
}

void MNDocument::setKorvelLegendFont(const QFont &font)
{
    changeSetting(m_tablePlanLook.legendFont, font);
}

// Takes the same type as setFloorPlanLook, so one look can be given to both panes with two calls.
void MNDocument::setKorvelLook(const MNPlanLook &look)
{
    changeSetting(m_tablePlanLook, look);
}

// Charts

void MNDocument::setTableChartFont(const QFont &font)
{
    // Chart settings are separate members, not one look, so each is compared and reported by
    // itself.
    changeSetting(m_tableChartFont, font);
}

bool MNDocument::setTableChartTextColour(const QColor &colour)
{
    return changeSetting(m_tableChartTextColour, colour);
}

void MNDocument::setTableChartBackground(const MNGradient &fill)
{
    changeSetting(m_tableChartBackground, fill);
}

void MNDocument::setTableChartHeader(const MNHeaderFooter &header)
{
    changeSetting(m_tableChartHeader, header);
}

void MNDocument::setTableChartFooter(const MNHeaderFooter &footer)
{
    changeSetting(m_tableChartFooter, footer);
}

void MNDocument::setGuestChartFont(const QFont &font)
{
    changeSetting(m_guestChartFont, font);
}

bool MNDocument::setGuestChartTextColour(const QColor &colour)
{
    return changeSetting(m_guestChartTextColour, colour);
}

void MNDocument::setGuestChartBackground(const MNGradient &fill)
{
    changeSetting(m_guestChartBackground, fill);
}

void MNDocument::setGuestChartHeader(const MNHeaderFooter &header)
{
    changeSetting(m_guestChartHeader, header);
}

void MNDocument::setGuestChartFooter(const MNHeaderFooter &footer)
{
    changeSetting(m_guestChartFooter, footer);
}

// With a logical or, a changed text would end the evaluation and leave the new font and colour
// unstored. The order in which the three are evaluated does not matter, as each touches its own
// member, and one event covers them all.
void MNDocument::setVduChartTitle(const QString &text, const QFont &font, const QColor &colour)
{
    // Bitwise or: all three are stored.
    if (assignIfDifferent(m_vduTitleText, text) | assignIfDifferent(m_vduTitleFont, font)
        | assignIfDifferent(m_vduTitleColour, colour))
        settingChanged();
}

// Relies on the bitwise or in the same way as the title.
void MNDocument::setVduChartFooter(const QString &text, const QFont &font, const QColor &colour)
{
    if (assignIfDifferent(m_vduFooterText, text) | assignIfDifferent(m_vduFooterFont, font)
        | assignIfDifferent(m_vduFooterColour, colour))
        settingChanged();
}

// Lists

void MNDocument::setHiddenCheckInFields(const QStringList &fields)
{
    // Lists compare element by element, so the same fields in another order count as a change.
    changeSetting(m_hiddenCheckinFields, fields);
}

// Stores and reports without comparing, so setting equal colours again still marks the plan as
// modified.
void MNDocument::setVisualizationColours(const MNVisualizationColours &colours)
{
    m_visualizationColours = colours;
    emit eventVisualizationColoursChanged();
    emit eventModified();
}

// Objects and table order

bool MNDocument::ownsObject(const MNGraphicalObject *object) const
{
    // Null is turned away first, as it would otherwise match a colour key pointer that is null.
    if (!object)
        return false;
    if (object == m_floorPlanColourKey || object == m_tablePlanColourKey)
        return true;
    // Generic because each list holds another pointer type. The comparison is by address and does
    // not read the object asked about, at the cost of a walk through the lists.
    const auto contains = [object](const auto &list) {
        return std::any_of(list.cbegin(), list.cend(),
                           [object](const MNGraphicalObject *own) { return own == object; });
    };
    return contains(m_tables) || contains(m_shapes) || contains(m_texts) || contains(m_walls)
            || contains(m_floorPlanImages);
}

// Goes through the list version, so a single move gets the same ownership check, cache handling
// and rescoring as many.
void MNDocument::setObjectPosition(MNGraphicalObject *object, int x, int y)
{
    setObjectPositions({ qMakePair(object, QPoint(x, y)) });
}

void MNDocument::setObjectPositions(const QList<QPair<MNGraphicalObject *, QPoint>> &positions)
{
    QList<QPair<MNGraphicalObject *, QPointF>> exact;
    exact.reserve(positions.size());
    for (const auto &[object, point] : positions)
        exact.append(qMakePair(object, QPointF(point)));
    // Whole coordinates convert to doubles without loss, so both kinds of position share one
    // implementation.
    setExactObjectPositions(exact);
}

void MNDocument::setExactObjectPositions(
        const QList<QPair<MNGraphicalObject *, QPointF>> &positions)
{
    bool changed = false;
    bool tableWithGuestsMoved = false;
    bool tableMoved = false;
    for (const auto &[object, position] : positions) {
        // A null or foreign object is skipped and the rest of the list still moves.
        if (!ownsObject(object))
            continue;
        // QPointF compares with a small tolerance, so a move by a rounding error counts as none.
        if (object->position() == position)
            continue;
        object->setPosition(position);
        changed = true;
        if (auto *table = dynamic_cast<MNTable *>(object)) {
            tableMoved = true;
            tableWithGuestsMoved = tableWithGuestsMoved || table->hasGuests();
        }
    }
    if (!changed)
        return;
    // The cache goes for any moved table, but scores are renewed only if there are at least two
    // tables and a moved one has guests. Moving an empty table among five clears the cache and
    // leaves the scores.
    if (tableMoved) {
        clearTableCache();
        // Which tables lie near each other may have changed: one rescoring
        // for the lot.
        if (m_tables.size() > 1 && tableWithGuestsMoved)
            rescore();
    }
    settingChanged();
}

// Stacking does not enter the scores, so neither the table cache nor the scores are touched.
void MNDocument::setObjectZ(MNGraphicalObject *object, double z)
{
    if (!ownsObject(object) || object->z() == z)
        return;
    object->setZ(z);
    settingChanged();
}

void MNDocument::setTableOrder(const QList<MNTable *> &tables)
{
    // Anything but the same tables in another order would lose or double-own one.
    if (tables.size() != m_tables.size() || tables == m_tables)
        return;
    const QSet<MNTable *> own(m_tables.cbegin(), m_tables.cend());
    const QSet<MNTable *> given(tables.cbegin(), tables.cend());
    // The length alone is not enough. For tables A, B, C the list A, A, B has the right length but
    // a set of only two, and A, B, D has three that are not the plan's own.
    if (given.size() != tables.size() || given != own)
        return;

    m_tables = tables;
    // Comes before the event, so a slot that reacts to the new order does not meet data cached
    // under the old one.
    clearTableCache();
    emit eventReorderTables();
    settingChanged();
}

// Sorts by table order first and seat second. A guest at table index 1, seat 2 has the key (1, 2)
// and comes after one at table index 0, seat 5 with (0, 5).
void MNDocument::sortGuestsBySeat(QList<MNGuest *> &guests) const
{
    // Spares a search through m_tables for each guest.
    QHash<const MNTable *, int> tableIndexes;
    tableIndexes.reserve(m_tables.size());
    for (int i = 0; i < m_tables.size(); ++i)
        tableIndexes.insert(m_tables.at(i), i);

    // Worked out once per guest; guests without a seat sort last.
    QList<std::pair<std::pair<int, int>, MNGuest *>> keyed;
    keyed.reserve(guests.size());
    for (MNGuest *guest : std::as_const(guests)) {
        MNTable *table = nullptr;
        int seat = -1;
        // The largest possible key, kept when no seat is found. Such guests all tie, and the
        // stable sort leaves them in the order they came in.
        std::pair<int, int> key(INT_MAX, INT_MAX);
        if (findGuest(guest, &table, &seat) && table)
            key = std::make_pair(tableIndexes.value(table, INT_MAX), seat);
        keyed.append(std::make_pair(key, guest));
    }
    // Compares the keys only. Comparing whole entries would settle ties by pointer address and
    // lose the given order.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    // Writes back in place; keyed has one entry per guest, so the list keeps its length and only
    // the order changes.
    for (int i = 0; i < keyed.size(); ++i)
        guests[i] = keyed.at(i).second;
}
