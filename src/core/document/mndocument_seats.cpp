// The plan document: its side of the seating (where guests sit, proximities),
// moving guests onto seats, and small queries used next to them.
#include "mndocument.h"

#include "mnfloorplanobjects.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnpixmap.h"
#include "mntable.h"
#include "mntexthelpers.h"

#include <QMap>
#include <QSet>

#include <algorithm>

namespace {

// Above this many requests a hash answers "is this our guest (table)?"
// faster than scanning the list for each request.
constexpr qsizetype MembershipScanLimit = 32;

// Picks the set that belongs to a level. Neutral and unknown levels give null, so callers have to
// test the result before inserting.
QSet<MNGuestPair> *setOfLevel(int level, QSet<MNGuestPair> &nextTo, QSet<MNGuestPair> &near,
                              QSet<MNGuestPair> &notNextTo, QSet<MNGuestPair> &notNear,
                              QSet<MNGuestPair> &nearNotNextTo)
{
    switch (level) {
    case MNGuest::NextTo:
        return &nextTo;
    case MNGuest::NearTo:
        return &near;
    case MNGuest::NotNextTo:
        return &notNextTo;
    case MNGuest::NotNearTo:
        return &notNear;
    case MNGuest::NearNotNextTo:
        return &nearNotNextTo;
    default:
        return nullptr;
    }
}

} // namespace

// Follows the guest's own table link and then looks for the seat there, so a guest whose table
// does not hold it on a seat counts as not seated. Both out parameters are optional and are left
// untouched when the result is false.
bool MNDocument::findGuest(const MNGuest *guest, MNTable **table, int *seat) const
{
    MNTable *own = guest ? guest->table() : nullptr;
    if (!own)
        return false;
    const int seats = own->seatCount();
    for (int i = 0; i < seats; ++i) {
        if (own->guest(i) == guest) {
            if (table)
                *table = own;
            if (seat)
                *seat = i;
            return true;
        }
    }
    return false;
}

// A request list of one, so a single move follows the same rules for swapping, scoring and events
// as many moves do.
void MNDocument::assignGuest(MNGuest *guest, MNTable *table, int seat, bool rescore, bool notify)
{
    seatGuests({ GuestTableSeat { guest, table, seat } }, rescore, notify);
}

// Sets the seat directly: no range check, no swap, no rescoring and no event. The cached count of
// seated guests is the one thing it looks after.
void MNDocument::setOccupant(MNTable *table, int seat, MNGuest *guest)
{
    if (!table)
        return;
    table->setGuest(guest, seat);
    invalidateSeatedGuestCount();
}

// Carries out the requests in order, each one seeing the seats as the earlier ones left them. With
// A on seat 1 and B on seat 2, moving A to 2 swaps them, and a following request for B on 2 swaps
// them back. Scoring and events wait until all the moves are done.
void MNDocument::seatGuests(const QList<GuestTableSeat> &requests, bool rescore, bool notify)
{
    QSet<const MNGuest *> ownGuests;
    QSet<const MNTable *> ownTables;
    if (requests.size() > MembershipScanLimit) {
        ownGuests = QSet<const MNGuest *>(m_guests.cbegin(), m_guests.cend());
        ownTables = QSet<const MNTable *>(m_tables.cbegin(), m_tables.cend());
    }
    const auto isOwnGuest = [&](const MNGuest *guest) {
        // An empty set means that it was not built (32 requests or fewer), so the list itself is
        // searched.
        return ownGuests.isEmpty() ? m_guests.contains(guest) : ownGuests.contains(guest);
    };
    const auto isOwnTable = [&](const MNTable *table) {
        return ownTables.isEmpty() ? m_tables.contains(table) : ownTables.contains(table);
    };

    QList<MNGuest *> changedGuests;
    QList<MNTable *> changedTables;
    QList<TableSeat> changedSeats;
    QList<MNTable *> touchedTables;

    for (const GuestTableSeat &request : requests) {
        MNGuest *guest = request.guest;
        MNTable *table = request.table;
        const int seat = request.seat;
        // A request that can't be met is skipped and the rest still go ahead.
        if (!guest || !table || seat < 0 || seat >= table->seatCount() || !isOwnTable(table)
            || !isOwnGuest(guest))
            continue;

        MNGuest *occupant = table->guest(seat);
        // The guest is already on that seat; leaving here keeps the table from being rescored and
        // announced for nothing.
        if (occupant == guest)
            continue;
        MNTable *fromTable = nullptr;
        int fromSeat = -1;
        // Looked up before any seat changes, since the old seat can't be found once the guest has
        // moved.
        const bool seated = findGuest(guest, &fromTable, &fromSeat);
        // Gathered whether or not notify is set, because scoring needs both ends of a move even
        // when nobody is told.
        touchedTables << table;
        if (seated)
            touchedTables << fromTable;

        if (occupant && seated) {
            // Swap: both seats are emptied first so that neither guest loses
            // the table link it is about to get.
            table->setGuest(nullptr, seat);
            fromTable->setGuest(nullptr, fromSeat);
            table->setGuest(guest, seat);
            fromTable->setGuest(occupant, fromSeat);
            if (notify) {
                changedGuests << guest;
                changedTables << table;
                changedSeats << TableSeat { table, seat };
                changedGuests << occupant;
                // In a swap within one table, that table is listed once, while both of its seats
                // are still reported.
                if (fromTable != table)
                    changedTables << fromTable;
                changedSeats << TableSeat { fromTable, fromSeat };
            }
        } else if (occupant) {
            // The occupant is displaced and left without a seat.
            table->setGuest(guest, seat);
            if (notify) {
                changedGuests << guest;
                changedTables << table;
                changedSeats << TableSeat { table, seat };
                // The occupant has no new seat to report, so it appears among the changed guests
                // only.
                changedGuests << occupant;
            }
        } else {
            if (seated) {
                // The old seat is emptied before the new one is filled, so that the guest ends up
                // with the link to its new table.
                fromTable->setGuest(nullptr, fromSeat);
                if (notify)
                    changedSeats << TableSeat { fromTable, fromSeat };
            }
            table->setGuest(guest, seat);
            if (notify) {
                changedGuests << guest;
                changedTables << table;
                changedSeats << TableSeat { table, seat };
            }
        }
    }

    // touchedTables may name a table many times; repeats are removed before scoring.
    finishSeatChange(touchedTables, rescore, notify, changedGuests, changedTables, changedSeats);
}

namespace {

// Each table once, in the order first met: a table that lost or gained many
// guests is rescored once, not once per guest.
QList<MNTable *> eachTableOnce(const QList<MNTable *> &tables)
{
    QList<MNTable *> once;
    once.reserve(tables.size());
    QSet<MNTable *> seen;
    for (MNTable *table : tables) {
        if (!seen.contains(table)) {
            seen.insert(table);
            once.append(table);
        }
    }
    return once;
}

} // namespace

// The order matters: the seated count is dropped first, then the scores are brought up to date,
// and only then do the events go out, so that listeners don't read old values. eventModified comes
// after the detailed events.
void MNDocument::finishSeatChange(const QList<MNTable *> &touchedTables, bool rescore, bool notify,
                                  const QList<MNGuest *> &guests, const QList<MNTable *> &tables,
                                  const QList<TableSeat> &seats)
{
    if (!touchedTables.isEmpty())
        invalidateSeatedGuestCount();
    if (rescore)
        rescoreSeatChanges(eachTableOnce(touchedTables));
    if (!notify)
        return;
    if (!guests.isEmpty())
        emit eventEditGuests(guests);
    if (!tables.isEmpty())
        emit eventEditTables(tables);
    if (!seats.isEmpty())
        emit eventEditSeats(seats);
    emit eventModified();
}

void MNDocument::rescoreSeatChanges(const QList<MNTable *> &tables)
{
    // Rescoring only the changed tables relies on every other table's score
    // being current; a plan read or built without scoring has none yet.
    const bool allScored = std::all_of(m_tables.cbegin(), m_tables.cend(),
                                       [this](MNTable *t) { return m_tableScores.contains(t); });
    // One table without a score, such as one just added, is enough to score the whole plan.
    if (allScored)
        rescoreTables(tables);
    else
        rescore();
}

// Pairs without an entry are Neutral. The key comes from guestPair here as in the methods that
// fill the table, so lookups and inserts agree.
int MNDocument::proximity(MNGuest *guest1, MNGuest *guest2) const
{
    if (!guest1 || !guest2 || guest1 == guest2)
        return MNGuest::Neutral;
    return proximityTable().value(guestPair(guest1, guest2), MNGuest::Neutral);
}

MNProximityTable MNDocument::proximities() const
{
    return proximityTable();
}

// Turns the table keyed by lineage numbers into one keyed by this document's guests. A pair is
// dropped when either number belongs to no guest here, or when both lead to the same guest.
void MNDocument::mapProximities() const
{
    // Set before the early return, so that a plan without any proximities also counts as mapped.
    m_proximitiesMapped = true;
    m_proximityPairs.clear();
    if (!m_proximitiesByLineage || m_proximitiesByLineage->isEmpty())
        return;
    QHash<quint64, MNGuest *> byLineage;
    byLineage.reserve(m_guests.size());
    for (MNGuest *guest : m_guests)
        byLineage.insert(guest->lineage(), guest);
    m_proximityPairs.reserve(m_proximitiesByLineage->size());
    for (auto it = m_proximitiesByLineage->cbegin(); it != m_proximitiesByLineage->cend(); ++it) {
        MNGuest *first = byLineage.value(it.key().first);
        MNGuest *second = byLineage.value(it.key().second);
        if (first && second && first != second)
            m_proximityPairs.insert(guestPair(first, second), it.value());
    }
}

// Mapping has to happen before the first change, because mapProximities() clears m_proximityPairs
// and would wipe out a change made earlier. After changing the table the caller must give
// m_proximityRevision a new value, or proximitiesByLineage() goes on handing out the old copy.
MNProximityTable &MNDocument::proximityTableForChange()
{
    if (!m_proximitiesMapped)
        mapProximities();
    return m_proximityPairs;
}

// While nothing has been mapped, the table keyed by lineage is still the valid one and is returned
// as it is, possibly null. After that it is rebuilt only when the revision has moved on.
std::shared_ptr<const MNLineageProximities> MNDocument::proximitiesByLineage() const
{
    if (!m_proximitiesMapped
        || (m_proximitiesByLineage && m_byLineageRevision == m_proximityRevision))
        return m_proximitiesByLineage;
    // A new table is built instead of changing the old one, so anyone still holding the earlier
    // shared pointer keeps an unchanged copy.
    auto table = std::make_shared<MNLineageProximities>();
    table->reserve(m_proximityPairs.size());
    for (auto it = m_proximityPairs.cbegin(); it != m_proximityPairs.cend(); ++it) {
        const MNGuest *first = it.key().first;
        const MNGuest *second = it.key().second;
        const int level = it.value();
        // As setProximity keeps them.
        if (!first || !second || first == second || level < MNGuest::NextTo
            || level > MNGuest::NearNotNextTo || level == MNGuest::Neutral)
            continue;
        quint64 a = first->lineage();
        quint64 b = second->lineage();
        // The smaller number goes first, so that a pair has one key whichever guest comes first:
        // lineages 9 and 4 are stored as { 4, 9 }.
        if (a > b)
            std::swap(a, b);
        table->insert({ a, b }, level);
    }
    m_proximitiesByLineage = std::move(table);
    m_byLineageRevision = m_proximityRevision;
    return m_proximitiesByLineage;
}

// Anything that can't be answered, such as an index out of range, a null guest or a field without
// affinities, is Neutral, not an error.
int MNDocument::customFieldProximity(int fieldIndex, MNGuest *guest1, MNGuest *guest2) const
{
    if (fieldIndex < 0 || fieldIndex >= m_customFields.size() || !guest1 || !guest2)
        return MNGuest::Neutral;
    const MNCustomGuestField &field = m_customFields.at(fieldIndex);
    if (!field.supportsAffinities())
        return MNGuest::Neutral;
    return field.affinity(field.valueIndexOf(guest1), field.valueIndexOf(guest2));
}

// Null guests, a guest paired with itself and levels out of range are ignored without a word.
// Without rescore the scores keep their old values until something scores the plan again.
void MNDocument::setProximity(MNGuest *guest1, MNGuest *guest2, int level, bool rescore,
                              bool notify)
{
    if (!guest1 || !guest2 || guest1 == guest2 || level < MNGuest::NextTo
        || level > MNGuest::NearNotNextTo)
        return;
    const MNGuestPair pair = guestPair(guest1, guest2);
    // The level they have already: nothing to mark or tell.
    MNProximityTable &pairs = proximityTableForChange();
    if (pairs.value(pair, MNGuest::Neutral) == level)
        return;
    // Neutral is stored as no entry at all, which matches the default used by the lookups and
    // keeps the table to pairs that matter.
    if (level == MNGuest::Neutral)
        pairs.remove(pair);
    else
        pairs.insert(pair, level);
    // Marks the copy kept by proximitiesByLineage() as out of date.
    m_proximityRevision = MNObject::newRevision();
    // The guest sets derived from the table would otherwise answer for the
    // old levels in any scoring before the next full rescore.
    clearProximityCaches();
    // The parameter hides the method of the same name, hence the this-> in the call.
    if (rescore)
        this->rescore();
    if (notify) {
        emit eventEditAffinity(guest1, guest2);
        emit eventModified();
    }
}

// Adds to the five sets without clearing them, so the caller decides what they start with. A pair
// can end up in more than one set, as its own level and the level from each custom field are
// entered separately.
void MNDocument::proximityPairsByLevel(bool seatedOnly, bool includeCustomFields, bool onlyWithin,
                                       const QSet<MNGuest *> &guests, QSet<MNGuestPair> &nextTo,
                                       QSet<MNGuestPair> &near, QSet<MNGuestPair> &notNextTo,
                                       QSet<MNGuestPair> &notNear,
                                       QSet<MNGuestPair> &nearNotNextTo) const
{
    const auto within = [&](MNGuest *a, MNGuest *b) {
        // One guest of the pair in the given set is enough; the other may be anyone.
        return !onlyWithin || guests.contains(a) || guests.contains(b);
    };

    for (auto it = proximityTable().cbegin(); it != proximityTable().cend(); ++it) {
        MNGuest *a = it.key().first;
        MNGuest *b = it.key().second;
        if (!within(a, b))
            continue;
        // Asks for a real seat, so both guests have to be found at a table.
        if (seatedOnly && (!findGuest(a) || !findGuest(b)))
            continue;
        if (QSet<MNGuestPair> *set =
                    setOfLevel(it.value(), nextTo, near, notNextTo, notNear, nearNotNextTo))
            set->insert(it.key());
    }

    if (!includeCustomFields || !hasCustomFieldProximities())
        return;
    const QList<MNGuest *> candidates = seatedOnly ? assignedGuests() : m_guests;
    for (const MNCustomGuestField &field : m_customFields) {
        if (!field.supportsAffinities() || !field.hasAffinities())
            continue;
        // Guests with the same value share every level, so the pairs are
        // formed between the groups of values whose level is not neutral
        // instead of asking once for every pair of guests.
        QMap<int, QList<MNGuest *>> byValue;
        // Sorts the guests by the index of their value. With 100 guests and 3 values, the affinity
        // is asked 6 times instead of once for each of 4950 pairs.
        for (MNGuest *guest : candidates) {
            if (guest)
                byValue[field.valueIndexOf(guest)] << guest;
        }
        for (auto i = byValue.cbegin(); i != byValue.cend(); ++i) {
            // Starts at i, not at the beginning, so each two values meet once and a value also
            // meets itself.
            for (auto k = i; k != byValue.cend(); ++k) {
                QSet<MNGuestPair> *set = setOfLevel(field.affinity(i.key(), k.key()), nextTo, near,
                                                    notNextTo, notNear, nearNotNextTo);
                // A neutral level skips all the guests of both values in one step.
                if (!set)
                    continue;
                const QList<MNGuest *> &first = i.value();
                const QList<MNGuest *> &second = k.value();
                const bool sameValue = i == k;
                for (qsizetype p = 0; p < first.size(); ++p) {
                    // Within one value the inner loop starts after p, so that no guest meets
                    // itself and no pair comes up twice: 4 guests give 6 pairs. Between two
                    // different values every combination is needed.
                    for (qsizetype q = sameValue ? p + 1 : 0; q < second.size(); ++q) {
                        MNGuest *a = first.at(p);
                        MNGuest *b = second.at(q);
                        if (a != b && within(a, b))
                            set->insert(guestPair(a, b));
                    }
                }
            }
        }
    }
}

// Collects both guests of each NearNotNextTo pair from the proximity table; affinities of custom
// fields are not read. The set is one of those that rescore() drops.
void MNDocument::buildNearNotNextGuestSet() const
{
    QSet<MNGuest *> guests;
    guests.reserve(m_guests.size());
    for (auto it = proximityTable().cbegin(); it != proximityTable().cend(); ++it) {
        if (it.value() == MNGuest::NearNotNextTo) {
            guests.insert(it.key().first);
            guests.insert(it.key().second);
        }
    }
    m_nearNotNextToGuests = std::move(guests);
}

void MNDocument::removeGuestFromGroup(MNGuest *guest, bool notify)
{
    MNGroup *group = guest ? guest->group() : nullptr;
    if (!group)
        return;
    group->removeGuest(guest);
    if (notify)
        emit eventEditGroups({ group });
    guest->setGroup(nullptr);
}

// Gives "Table 4, seat 2" with the seat and "Table 4" without it. A table with a blank name gives
// just "seat 2", without a leading comma. Tables with sections also take in the section of the
// guest's seat.
QString MNDocument::tableAndSeatText(const MNGuest *guest, bool withSeat,
                                     const QString &unseatedText) const
{
    MNTable *table = nullptr;
    int seat = -1;
    if (!findGuest(guest, &table, &seat) || !table)
        return unseatedText;
    QString text = table->hasSections()
            ? table->nameWithSection(table->sectionOfSeat(seat)).trimmed()
            : table->name().trimmed();
    if (withSeat) {
        if (!text.isEmpty())
            text += QLatin1String(", ");
        text += tr("seat %1").arg(table->seatName(seat));
    }
    return text;
}

QList<MNGroup *> MNDocument::sortedGroups() const
{
    // Sorts a copy, so the order of m_groups stays as it is.
    QList<MNGroup *> groups = m_groups;
    sortGroupsByName(groups);
    return groups;
}

// Leaves out locked guests and those whose reply does not allow a seat, and with vipOnly everyone
// who is not a VIP. Guests that already have a seat are not left out.
QList<MNGuest *> MNDocument::movableGroupMembers(const MNGroup *group, bool vipOnly) const
{
    QList<MNGuest *> movable;
    if (!group)
        return movable;
    const QList<MNGuest *> members = group->guests();
    for (MNGuest *guest : members) {
        if (!guest || (vipOnly && !guest->isVip()) || guest->isLocked()
            || !isAssignableByRsvp(guest))
            continue;
        movable << guest;
    }
    return movable;
}

// The first guest with a given barcode text keeps its id and later ones get a new one. It is the
// text of barcodeId(true) that is compared, not the id itself.
void MNDocument::makeBarcodeIdsUnique()
{
    QSet<QString> seen;
    seen.reserve(m_guests.size());
    for (MNGuest *guest : std::as_const(m_guests)) {
        if (seen.contains(guest->barcodeId(true)))
            guest->setId(newObjectId());
        // Read again, because setId may just have changed the text.
        seen.insert(guest->barcodeId(true));
    }
}

// Each repeated text is listed once, in the order in which its second use turns up: three guests
// sharing one text give a single entry. Guests without an id are left out.
QStringList MNDocument::duplicatedBarcodeIds() const
{
    QStringList duplicated;
    QSet<QString> seen;
    QSet<QString> reported;
    for (const MNGuest *guest : m_guests) {
        if (guest->id().isEmpty())
            continue;
        const QString text = guest->barcodeId(true);
        if (!seen.contains(text)) {
            seen.insert(text);
        } else if (!reported.contains(text)) {
            reported.insert(text);
            duplicated << text;
        }
    }
    return duplicated;
}

// Only strings are changed. Other types go back as they are, since a detour through toString would
// turn a number or a date into text.
QVariant MNDocument::singleLineValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return QVariant(singleLine(value.toString()));
    return value;
}

// Keyed by field name, so of two fields with the same name the later one's text remains.
QHash<QString, QString> MNDocument::customValueTexts(const MNGuest *guest) const
{
    QHash<QString, QString> texts;
    if (!guest)
        return texts;
    for (const MNCustomGuestField &field : m_customFields)
        texts.insert(field.name(), customValueText(guest, field, false));
    return texts;
}

// An index outside the list gives null, so callers can pass one on without checking it first.
MNFloorPlanImage *MNDocument::floorPlanImage(int index) const
{
    return index >= 0 && index < m_floorPlanImages.size() ? m_floorPlanImages.at(index) : nullptr;
}

// m_texturesInUse runs alongside m_textures by index. Missing flags are added as false until the
// lengths agree, and the flags already there are not touched.
MNPixmap *MNDocument::addTexture(const MNPixmap &picture)
{
    MNPixmap *stored = picture.storeOnce(m_textures);
    // One in-use flag per texture.
    while (m_texturesInUse.size() < m_textures.size())
        m_texturesInUse << false;
    return stored;
}
