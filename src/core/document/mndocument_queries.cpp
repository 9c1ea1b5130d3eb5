// The plan document: read-only questions about guests and groups, where they
// sit relative to each other, and where a picture lies in the stores.
#include "mndocument.h"

#include "mnfiles.h"
#include "mngroup.h"
#include "mngroupnameindex.h"
#include "mnguest.h"
#include "mnpixmap.h"
#include "mnsortedguestlist.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mntexthelpers.h"
#include "mnusersettings.h"

#include <QImage>
#include <QSet>

#include <algorithm>
#include <utility>

namespace {

// The seat relations that seatRelation reports.
enum SeatRelation {
    // The enum is local to this file and seatRelation returns an int, so callers see the bare
    // numbers. Renumbering an entry would change what they are told.
    NoRelation = 0,
    DifferentTables = 1,
    SameTable = 2,
    SameSection = 3,
    DifferentSections = 4,
    AdjacentSeats = 5,
    OppositeSeats = 6
};

// stored and given (already lower-cased and trimmed) are the same name part
// once stored is lower-cased and trimmed. The case-blind comparison turns
// most guests away without making a string.
bool sameNamePart(const QString &stored, const QString &given)
{
    // The view trims without copying the string, which matters because isDuplicateGuest runs this
    // over the whole guest list.
    const QStringView trimmed = QStringView(stored).trimmed();
    if (trimmed.compare(given, Qt::CaseInsensitive) != 0)
        return false;
    // The check above compares folded case, which is looser than lower case: a Greek final sigma
    // folds to the ordinary sigma but keeps its own form when lower-cased. This line decides such
    // cases.
    return trimmed.toString().toLower() == given;
}

} // namespace

QList<MNGuest *> MNDocument::groupMembers(const MNGroup *group) const
{
    return group ? group->guests() : QList<MNGuest *>();
}

MNGroup *MNDocument::groupOf(const MNGuest *guest) const
{
    return guest ? guest->group() : nullptr;
}

// Returns a list of its own, as guestList and groupList do, so a caller can loop over it while the
// plan gains or loses entries. The elements are still the plan's objects. customFields hands out a
// reference instead.
QList<MNTable *> MNDocument::tableList() const
{
    return m_tables;
}

QList<MNGuest *> MNDocument::guestList() const
{
    return m_guests;
}

QList<MNGroup *> MNDocument::groupList() const
{
    return m_groups;
}

const QList<MNCustomGuestField> &MNDocument::customFields() const
{
    return m_customFields;
}

QStringList MNDocument::groupNames(bool sorted) const
{
    // Sorting works on a copy, so the order of the groups in the plan stays as it is.
    QList<MNGroup *> groups = m_groups;
    if (sorted)
        sortGroupsByName(groups);
    QStringList names;
    names.reserve(groups.size());
    for (const MNGroup *group : std::as_const(groups))
        names << group->name();
    return names;
}

namespace {
template<typename T>
T *elementWithId(const QList<T *> &elements, const QString &id)
{
    // An empty id finds nothing, even if some element has an empty id itself.
    if (id.isEmpty())
        return nullptr;
    for (T *element : elements) {
        if (element->id() == id)
            return element;
    }
    return nullptr;
}
} // namespace

MNTable *MNDocument::tableWithId(const QString &id) const
{
    return elementWithId(m_tables, id);
}

MNGroup *MNDocument::groupWithId(const QString &id) const
{
    return elementWithId(m_groups, id);
}

MNGuest *MNDocument::guestWithId(const QString &id) const
{
    return elementWithId(m_guests, id);
}

MNGroup *MNDocument::findGroupByName(const QString &name) const
{
    return indexedGroupByName(*this, name);
}

// Names the tables, or the sections, where the guests sit. Unseated guests are left out, and with
// sections set so are guests at tables without any. groupTableNames and groupSectionNames are its
// two uses for a whole group.
QString MNDocument::seatedPlaceNames(const QList<MNGuest *> &guests, bool sections,
                                     const QString &lastSeparator) const
{
    QStringList names;
    for (const MNGuest *guest : guests) {
        MNTable *table = nullptr;
        int seat = -1;
        if (!findGuest(guest, &table, &seat) || !table || (sections && !table->hasSections()))
            continue;
        const QString name =
                sections ? table->section(table->sectionOfSeat(seat)).name() : table->name();
        // Compared by name, not by table: two tables both called "Garden" appear once.
        if (!names.contains(name))
            names << name;
    }
    // Plain string order, in which "Table 10" comes before "Table 2".
    std::sort(names.begin(), names.end());
    return joinWithFinalSeparator(names, QStringLiteral(", "), lastSeparator);
}

QString MNDocument::groupTableNames(const MNGroup *group, const QString &lastSeparator) const
{
    return group ? seatedPlaceNames(group->guests(), false, lastSeparator) : QString();
}

QString MNDocument::groupSectionNames(const MNGroup *group, const QString &lastSeparator) const
{
    return group ? seatedPlaceNames(group->guests(), true, lastSeparator) : QString();
}

void MNDocument::groupGuestCounts(const MNGroup *group, int &members, int &accepted, int &seated,
                                  int &arrived) const
{
    // The counts are cleared before the null check, so the caller gets zeros for a null group and
    // not leftovers.
    members = accepted = seated = arrived = 0;
    if (!group)
        return;
    const QList<MNGuest *> guests = group->guests();
    members = guests.size();
    for (const MNGuest *guest : guests) {
        // Accepted and arrived exclude each other: an arrived guest no longer counts as accepted.
        // Seated is counted apart from both, so a group of four may have two accepted, one arrived
        // and four seated.
        if (guest->rsvp() == MNGuest::RsvpAccepted)
            ++accepted;
        else if (guest->rsvp() == MNGuest::RsvpArrived)
            ++arrived;
        if (findGuest(guest))
            ++seated;
    }
}

// Tells groups of equal name apart by their order in the plan: three groups named "Choir" become
// "Choir", "Choir 2" and "Choir 3". The number is not stored, so it can change when an earlier
// group is removed or renamed.
QString MNDocument::distinctGroupName(const MNGroup *group) const
{
    if (!group)
        return QString();
    const QString name = group->name();
    int sameName = 0;
    for (const MNGroup *other : m_groups) {
        if (other->name() == name)
            ++sameName;
        // Counting stops at the group asked for, so later namesakes do not affect it. A group that
        // is not in the plan never gets here and keeps its plain name.
        if (other == group)
            return sameName > 1 ? QStringLiteral("%1 %2").arg(name).arg(sameName) : name;
    }
    return name;
}

// A single member with a level other than Neutral is enough, and the search stops there.
bool MNDocument::hasProximityWithGroup(MNGuest *guest, const MNGroup *group) const
{
    if (!guest || !group)
        return false;
    const QList<MNGuest *> members = group->guests();
    return std::any_of(members.cbegin(), members.cend(), [this, guest](MNGuest *member) {
        return proximity(guest, member) != MNGuest::Neutral;
    });
}

// Tells whether another guest already has this name, ignoring case and outer spaces. except leaves
// out one guest, such as the one being edited, who would otherwise be found as a duplicate of
// itself.
bool MNDocument::isDuplicateGuest(const QString &title, const QString &firstName,
                                  const QString &lastName, const MNGuest *except) const
{
    // The given parts are lower-cased and trimmed once, ahead of the loop, because sameNamePart
    // expects them in that form.
    const QString first = firstName.toLower().trimmed();
    const QString last = lastName.toLower().trimmed();
    const QString lowerTitle = title.toLower().trimmed();
    for (const MNGuest *guest : m_guests) {
        if (guest == except)
            continue;
        if (!sameNamePart(guest->lastName(false), last) || !sameNamePart(guest->firstName(), first))
            continue;
        // A title counts only when both have one.
        const QString guestTitle = guest->title();
        // "Dr" and "Prof" keep two guests of equal name apart, while "Dr" and no title still count
        // as the same guest.
        if (!title.isEmpty() && !guestTitle.isEmpty() && !sameNamePart(guestTitle, lowerTitle))
            continue;
        return true;
    }
    return false;
}

bool MNDocument::guestAtSeat(const MNTable *table, int seat, MNGuest **guest) const
{
    MNGuest *occupant = table ? table->guest(seat) : nullptr;
    // The output pointer is optional. It is set to null for an empty seat or a null table, so it
    // never keeps an old guest.
    if (guest)
        *guest = occupant;
    return occupant != nullptr;
}

// The tests run from the most telling relation to the least, and the first that fits is returned.
// A null or unseated guest, or the same guest twice, gives NoRelation.
int MNDocument::seatRelation(const MNGuest *guest1, const MNGuest *guest2) const
{
    if (!guest1 || !guest2 || guest1 == guest2)
        return NoRelation;
    MNTable *table1 = nullptr;
    MNTable *table2 = nullptr;
    int seat1 = -1;
    int seat2 = -1;
    if (!findGuest(guest1, &table1, &seat1) || !findGuest(guest2, &table2, &seat2) || !table1
        || !table2)
        return NoRelation;
    if (table1 != table2)
        return DifferentTables;
    // Tested before the sections, so neighbours on either side of a section border are reported as
    // AdjacentSeats and not as DifferentSections.
    if (table1->seatsAreAdjacent(seat1, seat2))
        return AdjacentSeats;
    // Whether the table has facing seats depends on the chair size as well, so both calls must be
    // given the same one.
    if (table1->hasFacingSeats(-1, chairSize())
        && table1->isOppositeSeat(seat1, seat2, chairSize()))
        return OppositeSeats;
    if (!table1->hasSections())
        return SameTable;
    return table1->sectionOfSeat(seat1) == table1->sectionOfSeat(seat2) ? SameSection
                                                                        : DifferentSections;
}

QList<MNGuest *> MNDocument::guestsSeatedNextTo(const MNGuest *guest) const
{
    QList<MNGuest *> neighbours;
    MNTable *table = nullptr;
    int seat = -1;
    if (!findGuest(guest, &table, &seat) || !table)
        return neighbours;
    const MNSeatNeighbours seats = table->seatsNextTo(seat, chairSize());
    for (int next : seats) {
        // Empty seats are passed over, so the list may be shorter than the number of neighbouring
        // seats.
        if (MNGuest *occupant = table->guest(next))
            neighbours << occupant;
    }
    return neighbours;
}

// Starts from the guests at the table, limited to the guest's own section if there are sections,
// and takes out the guest. Without includeNextTo those from guestsSeatedNextTo are taken out as
// well.
QList<MNGuest *> MNDocument::guestsSeatedNear(const MNGuest *guest, bool includeNextTo) const
{
    QList<MNGuest *> near;
    MNTable *table = nullptr;
    int seat = -1;
    if (!findGuest(guest, &table, &seat) || !table)
        return near;

    QList<const MNGuest *> excluded { guest };
    if (!includeNextTo) {
        const QList<MNGuest *> nextTo = guestsSeatedNextTo(guest);
        for (const MNGuest *neighbour : nextTo)
            excluded << neighbour;
    }
    // -1 stands for "no section", for tables that are not divided.
    const int section = table->hasSections() ? table->sectionOfSeat(seat) : -1;
    const QList<MNGuest *> atTable = guestsAtTable(table, 3, section);
    for (MNGuest *other : atTable) {
        if (!excluded.contains(other))
            near << other;
    }
    return near;
}

QList<MNGuest *> MNDocument::guestsWithDefaultDisplayName() const
{
    const MNUserSettings *settings = userSettings();
    // The pattern is fetched once, not per guest. It must be chosen as in defaultDisplayName, or
    // guests with an untouched name would be missed.
    const QString pattern = settings ? settings->defaultDisplayName() : QString();
    QList<MNGuest *> guests;
    for (MNGuest *guest : m_guests) {
        // There is no mark for a default name: the name is built afresh and compared with the
        // stored one. A name typed in by hand that happens to match counts as default too.
        if (guest->displayName() == formatDisplayName(guest, pattern, true))
            guests << guest;
    }
    return guests;
}

bool MNDocument::hasSeatedUnlockedGuest() const
{
    return std::any_of(m_guests.cbegin(), m_guests.cend(), [this](const MNGuest *guest) {
        return !guest->isLocked() && findGuest(guest);
    });
}

QList<MNGuest *> MNDocument::stationeryGuests() const
{
    // The stationery's filter refers to selected guests, not groups, and a null group means no
    // limit to one group. A sortBy of 1 asks for seat order; any other value leaves the list in
    // name order.
    return guestsByFilter(MNGuest::LastFirst, m_stationery.filter(), true, nullptr, false,
                          m_stationery.sortBy() == 1);
}

// Applies the movable, group and filter tests together, so a guest must pass all three. The result
// is sorted by name, or by seat if seatOrder is set.
QList<MNGuest *> MNDocument::guestsByFilter(int nameOrder, int filter, bool selectedGuests,
                                            const MNGroup *group, bool movableOnly,
                                            bool seatOrder) const
{
    // Sets, so that each guest is tested in constant time.
    QSet<const MNGuest *> chosenGuests;
    QSet<const MNGroup *> chosenGroups;
    // The sets are filled for FilterSelected alone. selectedGuests decides whether the chosen
    // guests or the chosen groups count, and passes must read the same set that was filled here.
    if (filter == MNGuest::FilterSelected) {
        if (selectedGuests)
            chosenGuests = QSet<const MNGuest *>(m_guestFilter.cbegin(), m_guestFilter.cend());
        else
            chosenGroups = QSet<const MNGroup *>(m_groupFilter.cbegin(), m_groupFilter.cend());
    }

    const auto passes = [&](const MNGuest *guest) {
        switch (filter) {
        case MNGuest::FilterAssigned:
            return findGuest(guest);
        case MNGuest::FilterNotAssigned:
            return !findGuest(guest);
        case MNGuest::FilterRsvpAccepted:
            return guest->rsvp() == MNGuest::RsvpAccepted;
        case MNGuest::FilterRsvpNotAccepted:
            // Takes in all other replies, so arrived, declined, cancelled and unset guests pass as
            // well.
            return guest->rsvp() != MNGuest::RsvpAccepted;
        case MNGuest::FilterAll:
            return true;
        case MNGuest::FilterRsvpUnset:
            return guest->rsvp() == MNGuest::RsvpUnset;
        case MNGuest::FilterRsvpSent:
            return guest->rsvp() == MNGuest::RsvpSent;
        case MNGuest::FilterRsvpDeclined:
            return guest->rsvp() == MNGuest::RsvpDeclined;
        case MNGuest::FilterRsvpCancelled:
            return guest->rsvp() == MNGuest::RsvpCancelled;
        case MNGuest::FilterSelected:
            return selectedGuests ? chosenGuests.contains(guest)
                                  : chosenGroups.contains(guest->group());
        case MNGuest::FilterRsvpArrived:
            return guest->rsvp() == MNGuest::RsvpArrived;
        // An unknown filter value lets nobody through and so gives an empty list, unlike
        // FilterAll.
        default:
            return false;
        }
    };

    MNSortedGuestList byName(nameOrder, false);
    for (MNGuest *guest : m_guests) {
        if (movableOnly && !isMovableGuest(guest))
            continue;
        if (group && guest->group() != group)
            continue;
        if (passes(guest))
            byName.insertSorted(guest);
    }
    if (!seatOrder)
        return byName.guests;

    // The seat list is a second sort, fed from the finished name list. It needs the plan to find
    // out where each guest sits.
    MNSeatOrderGuestList bySeat(this);
    for (MNGuest *guest : std::as_const(byName.guests))
        bySeat.insertBySeat(guest);
    return bySeat.guests;
}

bool MNDocument::hasPositiveProximity(MNGuest *guest) const
{
    // One lookup in a cached set, so asking this for each guest in turn does not walk the
    // proximity table again.
    return positiveProximityGuests().contains(guest);
}

bool MNDocument::hasAnyProximity(MNGuest *guest) const
{
    // The two sets together cover NextTo, NearTo and NearNotNextTo.
    return hasPositiveProximity(guest) || nearNotNextToGuests().contains(guest);
}

bool MNDocument::hasCustomProximities() const
{
    // True as soon as one pair in the plan has the level NearNotNextTo; the other levels play no
    // part.
    return !nearNotNextToGuests().isEmpty();
}

int MNDocument::floorPlanImagePixmapIndex(const MNPixmap *picture) const
{
    return indexOfPointer(picture, m_imagePictures);
}

int MNDocument::guestPicturePixmapIndex(const MNPixmap *picture) const
{
    return indexOfPointer(picture, m_guestPictures);
}

// Works in two steps: an identical picture is looked for among the stored textures, then the
// position of that stored one is taken. The caller's picture therefore need not be the stored
// object.
int MNDocument::findTextureIndex(const QPixmap &picture) const
{
    return indexOfPointer(findIdenticalPixmap(picture, m_textures), m_textures);
}

int MNDocument::findTextureIndex(const MNPixmap &picture) const
{
    // The source kept with the picture is passed along for the comparison; a bare QPixmap has none
    // to offer.
    return indexOfPointer(findIdenticalPixmap(picture, m_textures, picture.keptSource()),
                          m_textures);
}

// The lookups are caches of the proximity table: building them in a query
// changes nothing a caller can see.

const QSet<MNGuest *> &MNDocument::positiveProximityGuests() const
{
    // Built on first use and kept until the member is reset. Code that changes the proximity table
    // must reset it, or hasPositiveProximity would answer from old pairs.
    if (!m_nextToOrNearGuests) {
        QSet<MNGuest *> guests;
        for (auto it = proximityTable().cbegin(); it != proximityTable().cend(); ++it) {
            if (it.value() == MNGuest::NextTo || it.value() == MNGuest::NearTo) {
                // A proximity holds for both guests of the pair, so both go in. The set removes
                // repeats when a guest has several wishes.
                guests.insert(it.key().first);
                guests.insert(it.key().second);
            }
        }
        m_nextToOrNearGuests = std::move(guests);
    }
    // The reference leads to the cached set itself; callers should not hold it across a change of
    // proximities, when the cache may be dropped.
    return *m_nextToOrNearGuests;
}

const QSet<MNGuest *> &MNDocument::nearNotNextToGuests() const
{
    if (!m_nearNotNextToGuests)
        buildNearNotNextGuestSet();
    // Relies on buildNearNotNextGuestSet always filling the member, with an empty set if no pair
    // has this level; it may not be left unset.
    return *m_nearNotNextToGuests;
}
