// Whether two plans hold the same content: what decides that a command which
// took an undo step changed nothing, so that the step and the mark go again.
#include "mndocument.h"

#include "mncustomvalues.h"
#include "mnfloorplanobjects.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnpixmap.h"
#include "mntable.h"

#include <QFont>
#include <QHash>

namespace {

// Ids are part of the content. An object removed and made again with a new id counts as changed,
// even if all else matches.
bool sameObject(const MNObject &a, const MNObject &b)
{
    return a.id() == b.id() && a.notes() == b.notes();
}

// The stacking order counts as well, so bringing an object to the front is a change even though it
// does not move.
bool samePlace(const MNGraphicalObject &a, const MNGraphicalObject &b)
{
    return sameObject(a, b) && a.position() == b.position() && a.z() == b.z()
            && a.angle() == b.angle();
}

bool sameField(const MNCustomGuestField &a, const MNCustomGuestField &b)
{
    // The tests after a != b name the id, weighting, affinity flag, allowed values and default one
    // by one, so the result does not depend on that operator covering them.
    if (a != b || a.id() != b.id() || a.weighting() != b.weighting()
        || a.hasAffinityMatrix() != b.hasAffinityMatrix()
        || a.allowedValues() != b.allowedValues()
        || !sameCustomValue(a.type(), a.defaultValue(), b.defaultValue()))
        return false;
    // Only half of the matrix is read, diagonal included, which relies on affinity(i, j) equalling
    // affinity(j, i). Three values need six comparisons instead of nine: 00, 01, 02, 11, 12 and
    // 22.
    const int n = a.valueCount();
    for (int i = 0; i < n; ++i) {
        for (int j = i; j < n; ++j) {
            if (a.affinity(i, j) != b.affinity(i, j))
                return false;
        }
    }
    return true;
}

// Fonts as they are kept in the file: the same description is the same font.
bool sameFont(const QFont &a, const QFont &b)
{
    return a.toString() == b.toString();
}

// Sizes as the plan uses them: an automatic size follows the seats and the
// chair size, whatever size was stored before.
bool sameSections(const QList<MNSection> &a, const QList<MNSection> &b, double chairSize)
{
    // The sizes must match before the loop, which uses one index for both lists.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const MNSection &x = a.at(i);
        const MNSection &y = b.at(i);
        if (x.name() != y.name() || x.seatsAcross() != y.seatsAcross()
            || x.seatsDown() != y.seatsDown() || x.seatsDown2() != y.seatsDown2()
            || x.autoSize() != y.autoSize() || x.isVipTable() != y.isVipTable()
            || x.sizeAcross(chairSize) != y.sizeAcross(chairSize)
            || x.sizeDown(chairSize) != y.sizeDown(chairSize))
            return false;
    }
    return true;
}

// What a table's shape makes of it: settings its shape does not use are
// neither shown nor kept.
bool sameTable(const MNTable &a, const MNTable &b, double chairSize)
{
    // Both tables are measured with the same chair size, so the sizes can differ only through the
    // tables themselves. The settings compared here count for every shape; those that matter only
    // in some cases follow below.
    if (!samePlace(a, b) || a.name() != b.name() || a.shape() != b.shape()
        || a.seatsAcross() != b.seatsAcross() || a.seatsDown() != b.seatsDown()
        || a.seatsAcross2() != b.seatsAcross2() || a.seatsDown2() != b.seatsDown2()
        || a.seatCount() != b.seatCount() || a.isAutoSize() != b.isAutoSize()
        || a.sizeAcross(chairSize) != b.sizeAcross(chairSize)
        || a.sizeDown(chairSize) != b.sizeDown(chairSize) || a.gradient() != b.gradient()
        || a.usesCustomSeatNumbers() != b.usesCustomSeatNumbers()
        || a.seatsNumberedClockwise() != b.seatsNumberedClockwise()
        || a.seatsNumberedFrom() != b.seatsNumberedFrom())
        return false;
    const int shape = a.shape();
    // Asking only the first table is enough, as the test above has shown that both give the same
    // answer. Custom numbers left over from earlier, but switched off, do not count.
    if (a.usesCustomSeatNumbers() && a.customSeatNumbers() != b.customSeatNumbers())
        return false;
    // With sections, the VIP mark is compared section by section in sameSections(); without them
    // the table's own mark counts. The first test makes sure that both tables fall into the same
    // case.
    if (a.hasSections() != b.hasSections()
        || (a.hasSections() ? !sameSections(a.sections(), b.sections(), chairSize)
                            : a.isVipTable() != b.isVipTable()))
        return false;
    if (shape == MNTable::EShaped && a.numberSeatsBySection() != b.numberSeatsBySection())
        return false;
    if (shape == MNTable::Circular && a.spaceSeatsEvenly() != b.spaceSeatsEvenly())
        return false;
    // The first curve counts for custom tables and seat rows, the second one below for custom
    // tables only. Two seat rows that differ just in end2Curve() are therefore the same.
    if ((shape == MNTable::Custom || shape == MNTable::SeatRow) && a.end1Curve() != b.end1Curve())
        return false;
    return shape != MNTable::Custom || a.end2Curve() == b.end2Curve();
}

// Covers what a guest holds by itself. Custom field values need the plan's field list and are
// compared in sameContent(); group membership and seats are compared there from the side of the
// groups and tables.
bool sameGuestValues(const MNGuest &a, const MNGuest &b)
{
    return sameObject(a, b) && a.isAnon() == b.isAnon()
            && a.displayName() == b.displayName() && a.title() == b.title()
            && a.firstName() == b.firstName() && a.lastName() == b.lastName()
            && a.suffix() == b.suffix() && a.meal() == b.meal() && a.gender() == b.gender()
            && a.age() == b.age() && a.isLocked() == b.isLocked() && a.isVip() == b.isVip()
            && a.rsvp() == b.rsvp() && a.special() == b.special() && a.contact() == b.contact()
            && samePixmap(a.picture(), b.picture(), true);
}

bool sameShape(const MNShape &a, const MNShape &b)
{
    return samePlace(a, b) && a.shape() == b.shape() && a.name() == b.name()
            && a.sizeAcross() == b.sizeAcross() && a.sizeDown() == b.sizeDown()
            && sameFont(a.font(), b.font()) && a.fontColour() == b.fontColour()
            && a.insideGradient() == b.insideGradient() && a.outsideColour() == b.outsideColour();
}

bool sameText(const MNText &a, const MNText &b)
{
    return samePlace(a, b) && a.name() == b.name() && sameFont(a.font(), b.font())
            && a.colour() == b.colour();
}

bool sameImage(const MNFloorPlanImage &a, const MNFloorPlanImage &b)
{
    return samePlace(a, b) && a.isConstrained() == b.isConstrained()
            && a.sizeAcross() == b.sizeAcross() && a.sizeDown() == b.sizeDown()
            && samePixmap(a.pixmap(), b.pixmap(), true);
}

bool sameWall(const MNWall &a, const MNWall &b)
{
    return samePlace(a, b) && a.points() == b.points() && a.thickness() == b.thickness()
            && a.colour() == b.colour();
}

// A colour key is where it is drawn, nothing more.
bool sameKey(const MNColourKey *a, const MNColourKey *b)
{
    // Two missing keys are the same, and one missing key is a difference. Past this point both
    // pointers can be followed.
    if (!a || !b)
        return !a && !b;
    return a->position() == b->position() && a->z() == b->z();
}

// Compares entry by entry at the same index, so the order in the list counts. Entries are passed
// on as references and must not be null.
template<typename T, typename Same>
bool sameLists(const QList<T *> &a, const QList<T *> &b, Same same)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!same(*a.at(i), *b.at(i)))
            return false;
    }
    return true;
}

// Maps each object to its index in its list. The two plans hold separate objects, so pointers from
// one mean nothing in the other; the index is what both have in common. The list should not hold
// an object twice, as the later index would replace the earlier one.
template<typename T>
QHash<const T *, int> positionsOf(const QList<T *> &list)
{
    QHash<const T *, int> positions;
    positions.reserve(list.size());
    for (int i = 0; i < list.size(); ++i)
        positions.insert(list.at(i), i);
    return positions;
}

bool sameBackground(const MNFloorPlanBackgroundImage &a, const MNFloorPlanBackgroundImage &b)
{
    // The picture comes last because turning it into an image and comparing pixels is costly.
    // Equal cache keys avoid that; differing keys prove nothing, since the same picture may have
    // been loaded twice.
    return a.name == b.name && a.width == b.width && a.height == b.height
            && a.constrained == b.constrained && a.source == b.source
            && (a.picture.cacheKey() == b.picture.cacheKey()
                || a.picture.toImage() == b.picture.toImage());
}

} // namespace

// Returns false at the first difference found. The order of the steps matters beyond speed: later
// ones rely on chair sizes, custom fields, list lengths and guests already having been found
// equal. The plan identifier m_id is not compared, so plans that differ only in it have the same
// content.
bool MNDocument::sameContent(const MNDocument &other) const
{
    if (this == &other)
        return true;

    // Plan settings first: cheap, and where most changes show.
    if (m_eventName != other.m_eventName || m_venue != other.m_venue
        || m_eventDate != other.m_eventDate || m_fixedCost != other.m_fixedCost
        || m_costPerAdult != other.m_costPerAdult || m_costPerChild != other.m_costPerChild
        || m_eventNotes != other.m_eventNotes || m_webExportCode != other.m_webExportCode
        || m_roomWidth != other.m_roomWidth || m_roomLength != other.m_roomLength
        || m_drawGridOn != other.m_drawGridOn || m_printGridOn != other.m_printGridOn
        || m_snapToGridOn != other.m_snapToGridOn || m_drawGridSize != other.m_drawGridSize
        || m_snapSize != other.m_snapSize || m_units != other.m_units
        || m_chairSize != other.m_chairSize || m_printOrientation != other.m_printOrientation
        || m_hiddenCheckinFields != other.m_hiddenCheckinFields)
        return false;
    if (!(m_floorPlanLook == other.m_floorPlanLook) || !(m_tablePlanLook == other.m_tablePlanLook)
        || !sameBackground(m_fpBackgroundImage, other.m_fpBackgroundImage))
        return false;
    if (!sameFont(m_tableChartFont, other.m_tableChartFont)
        || m_tableChartTextColour != other.m_tableChartTextColour
        || m_tableChartBackground != other.m_tableChartBackground
        || m_tableChartHeader != other.m_tableChartHeader
        || m_tableChartFooter != other.m_tableChartFooter
        || !sameFont(m_guestChartFont, other.m_guestChartFont)
        || m_guestChartTextColour != other.m_guestChartTextColour
        || m_guestChartBackground != other.m_guestChartBackground
        || m_guestChartHeader != other.m_guestChartHeader
        || m_guestChartFooter != other.m_guestChartFooter
        || m_vduTitleText != other.m_vduTitleText || !sameFont(m_vduTitleFont, other.m_vduTitleFont)
        || m_vduTitleColour != other.m_vduTitleColour || m_vduFooterText != other.m_vduFooterText
        || !sameFont(m_vduFooterFont, other.m_vduFooterFont)
        || m_vduFooterColour != other.m_vduFooterColour)
        return false;
    if (!m_visualizationColours.sameEntries(other.m_visualizationColours)
        || !m_stationery.sameDesign(other.m_stationery))
        return false;

    // Fields are matched by index, so changing their order is a difference. Once this loop is
    // through, both plans have the same field ids and types, which the guest loop relies on.
    if (m_customFields.size() != other.m_customFields.size())
        return false;
    for (qsizetype i = 0; i < m_customFields.size(); ++i) {
        if (!sameField(m_customFields.at(i), other.m_customFields.at(i)))
            return false;
    }

    // The loops below use one index for both plans, so the lengths have to agree first. For the
    // proximities the equal count also does part of the proof, as only the pairs of this plan are
    // looked up.
    if (m_guests.size() != other.m_guests.size() || m_groups.size() != other.m_groups.size()
        || m_tables.size() != other.m_tables.size()
        || m_proximities.size() != other.m_proximities.size())
        return false;

    // Guests are matched by their place in the list, as the file keeps them.
    for (qsizetype i = 0; i < m_guests.size(); ++i) {
        const MNGuest &a = *m_guests.at(i);
        const MNGuest &b = *other.m_guests.at(i);
        if (!sameGuestValues(a, b))
            return false;
        // Values are looked up by field id, used as an index into the list. A list too short for
        // an id yields an invalid value instead of failing. Only slots that belong to a current
        // field are read, so leftovers elsewhere do not count.
        const QList<QVariant> valuesA = MNCustomValueSlots::of(a);
        const QList<QVariant> valuesB = MNCustomValueSlots::of(b);
        for (const MNCustomGuestField &field : m_customFields) {
            if (!sameCustomValue(field.type(), valuesA.value(field.id()),
                                 valuesB.value(field.id())))
                return false;
        }
    }

    const QHash<const MNGuest *, int> guestsHere = positionsOf(m_guests);
    const QHash<const MNGuest *, int> guestsThere = positionsOf(other.m_guests);
    // Two guests are the same if they have the same index in their own plans. A null pointer is in
    // neither map and gives -1, so two empty seats match, while an empty seat and guest 0 (-1
    // against 0) do not.
    const auto sameGuest = [&](const MNGuest *a, const MNGuest *b) {
        return guestsHere.value(a, -1) == guestsThere.value(b, -1);
    };

    for (qsizetype i = 0; i < m_groups.size(); ++i) {
        const MNGroup &a = *m_groups.at(i);
        const MNGroup &b = *other.m_groups.at(i);
        if (!sameObject(a, b) || a.name() != b.name() || !(a.contact() == b.contact()))
            return false;
        const QList<MNGuest *> membersA = a.guests();
        const QList<MNGuest *> membersB = b.guests();
        if (membersA.size() != membersB.size())
            return false;
        // Members are compared in order, so the same guests listed in another order count as a
        // change.
        for (qsizetype m = 0; m < membersA.size(); ++m) {
            if (!sameGuest(membersA.at(m), membersB.at(m)))
                return false;
        }
    }

    for (qsizetype i = 0; i < m_tables.size(); ++i) {
        const MNTable &a = *m_tables.at(i);
        const MNTable &b = *other.m_tables.at(i);
        // This plan's chair size serves for both tables, as the two sizes were found equal among
        // the plan settings.
        if (!sameTable(a, b, m_chairSize))
            return false;
        // sameTable() has confirmed equal seat counts, so each seat number is valid for both
        // tables.
        for (int seat = 0; seat < a.seatCount(); ++seat) {
            if (!sameGuest(a.guest(seat), b.guest(seat)))
                return false;
        }
    }

    for (auto it = m_proximities.cbegin(); it != m_proximities.cend(); ++it) {
        // Carries the pair over to the other plan by way of the indexes: guests 2 and 5 here
        // become guests 2 and 5 there.
        const int first = guestsHere.value(it.key().first, -1);
        const int second = guestsHere.value(it.key().second, -1);
        // A pair naming a guest that is not in the list has no counterpart and counts as a
        // difference. Without this test, -1 would be used as an index below.
        if (first < 0 || second < 0)
            return false;
        MNGuest *a = other.m_guests.at(first);
        MNGuest *b = other.m_guests.at(second);
        // The key has the guest with the lower address first. Addresses in the two plans are
        // unrelated, so the order has to be settled anew; a pair kept as 2, 5 here may be 5, 2
        // there and would otherwise not be found.
        const MNGuestPair pair = a < b ? MNGuestPair(a, b) : MNGuestPair(b, a);
        const auto there = other.m_proximities.constFind(pair);
        // Different pairs here lead to different pairs there. As the counts are equal, finding
        // every pair with its value shows that the other plan has no extra ones.
        if (there == other.m_proximities.cend() || there.value() != it.value())
            return false;
    }

    // Written with auto parameters so that it serves guests and groups alike. Entries are compared
    // by index, as in sameGuest, and their order in the filter counts.
    const auto sameFilter = [](const auto &here, const auto &there, const auto &positionsHere,
                               const auto &positionsThere) {
        if (here.size() != there.size())
            return false;
        for (qsizetype i = 0; i < here.size(); ++i) {
            if (positionsHere.value(here.at(i), -1) != positionsThere.value(there.at(i), -1))
                return false;
        }
        return true;
    };
    if (!sameFilter(m_guestFilter, other.m_guestFilter, guestsHere, guestsThere)
        || !sameFilter(m_groupFilter, other.m_groupFilter, positionsOf(m_groups),
                       positionsOf(other.m_groups)))
        return false;

    // These objects refer to no guests, so they need no index maps and can be compared directly,
    // list against list. Evaluation stops at the first list that differs.
    return sameLists(m_shapes, other.m_shapes, sameShape)
            && sameLists(m_texts, other.m_texts, sameText)
            && sameLists(m_floorPlanImages, other.m_floorPlanImages, sameImage)
            && sameLists(m_walls, other.m_walls, sameWall)
            && sameKey(m_floorPlanColourKey, other.m_floorPlanColourKey)
            && sameKey(m_tablePlanColourKey, other.m_tablePlanColourKey);
}
