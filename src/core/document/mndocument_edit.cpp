// The plan document: applying the values of an editing dialog or an in-place
// edit to guests, groups, tables and floor-plan objects. Only what differs is
// changed, and nothing is announced when nothing differs.
#include "mndocument.h"

#include "mncontact.h"
#include "mncustomvalues.h"
#include "mnfloorplanobjects.h"
#include "mngroup.h"
#include "mngroupnameindex.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnpixmap.h"
#include "mntable.h"
#include "mntexthelpers.h"

#include <algorithm>

namespace {

// Writes new values into the plan's elements and keeps the score and the views in step. The larger
// edits check that the element belongs to the plan, compare each value with what the element
// reports, call the setter on a difference and gather the outcome in flags that decide the signals
// at the end. Score changes take one of two ways: a full rescore, or a shift by the difference in
// one guest's unseated penalty, which must be read before the guest is changed. Seat counts go
// through applySeatCounts, which reads the table's shape, so a new shape has to be set first.
QList<MNGuest *> anonymousMembers(const MNGroup *group)
{
    QList<MNGuest *> anonymous;
    const QList<MNGuest *> members = group->guests();
    for (MNGuest *member : members) {
        if (member && member->isAnon())
            anonymous << member;
    }
    return anonymous;
}

// The same guests, in any order.
bool sameMembers(QList<MNGuest *> a, QList<MNGuest *> b)
{
    // Both lists are copies, so sorting them by pointer leaves the callers' order alone.
    // Duplicates count: A, A, B does not match A, B, B, although both hold the same two guests.
    if (a.size() != b.size())
        return false;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

// Codes a table can be given; the old head-table codes only come from files.
bool isTableShape(int shape)
{
    // The range test relies on the enum order: a shape code placed between Custom and
    // HalfSerpentine is accepted without a change here.
    return shape == MNTable::Circular || shape == MNTable::Rectangular
            || (shape >= MNTable::Custom && shape <= MNTable::HalfSerpentine);
}

// The tables of the list that belong to the plan, each once.
QList<MNTable *> ownTables(const QList<MNTable *> &tables, const QList<MNTable *> &plan)
{
    // The set spares a search through the plan for each table. The result keeps the order of the
    // given list, not that of the plan.
    const QSet<MNTable *> own(plan.cbegin(), plan.cend());
    QSet<MNTable *> seen;
    QList<MNTable *> result;
    for (MNTable *table : tables) {
        if (table && own.contains(table) && !seen.contains(table)) {
            seen.insert(table);
            result << table;
        }
    }
    return result;
}

// Sets the value when it differs; true when it did.
template<typename T, typename Getter, typename Setter>
bool changeIfDifferent(const T &value, Getter get, Setter set)
{
    // The getter runs once, before the setter. True therefore means the setter was called, and a
    // setter that adjusts its value is not noticed here; where that matters, callers compare the
    // stored value before and after.
    if (get() == value)
        return false;
    set(value);
    return true;
}

} // namespace

int MNDocument::unseatedPenalty(const MNGuest *guest) const
{
    // A guest costs something only while it could be given a seat and has none. Null, locked,
    // seated and RSVP-excluded guests all give 0, so callers can ask about any guest without
    // checking first.
    if (!guest || guest->isLocked() || !isAssignableByRsvp(guest) || findGuest(guest))
        return 0;
    return guest->isVip() ? roundScore(UnseatedGuestScore * VipFactor) : UnseatedGuestScore;
}

// Moves the total by the change in one guest's penalty instead of scoring the plan again. The
// caller must take before ahead of the change, since after is read from the guest as it is now.
// Locking an unseated guest who is no VIP takes the penalty from UnseatedGuestScore to 0, so the
// total moves by minus UnseatedGuestScore.
void MNDocument::updateUnseatedPenalty(const MNGuest *guest, int before)
{
    const int after = unseatedPenalty(guest);
    // Only the unseated-guest part of the total depends on the locked and
    // RSVP states, so the total moves by the difference.
    if (after == before || !m_guests.contains(guest))
        return;
    m_score += after - before;
    emit eventScoreChange();
}

void MNDocument::editGuest(MNGuest *guest, bool anon, const QString &displayName,
                           const QString &title, const QString &firstName, const QString &lastName,
                           const QString &suffix, const QString &meal, int gender, int age,
                           bool locked, const QString &notes, const MNPixmap &picture, bool vip,
                           int rsvp, const QString &special, const MNGuestContact &contact,
                           const MNCustomValues &customValues)
{
    if (!guest || !m_guests.contains(guest))
        return;
    // Taken before any setter runs, because the lock and RSVP setters below change what
    // unseatedPenalty returns.
    const int penaltyBefore = unseatedPenalty(guest);
    bool changed = false;

    // The anonymous state goes first because displayName answers according to it. The comparison
    // below must see the name the guest reports in its new state.
    if (guest->isAnon() != anon) {
        guest->setAnon(anon);
        changed = true;
    }
    // An anonymous guest reports the name made from its group's.
    const QString name = singleLine(displayName);
    // For an anonymous guest, a name equal to the one made from the group's is not stored.
    if (name != guest->displayName()) {
        guest->setDisplayName(name);
        changed = true;
    }
    changed |= changeIfDifferent(
            singleLine(title), [&] { return guest->title(); },
            [&](const QString &v) { guest->setTitle(v); });
    changed |= changeIfDifferent(
            singleLine(firstName), [&] { return guest->firstName(); },
            [&](const QString &v) { guest->setFirstName(v); });
    changed |= changeIfDifferent(
            singleLine(lastName), [&] { return guest->lastName(false); },
            [&](const QString &v) { guest->setLastName(v); });
    changed |= changeIfDifferent(
            singleLine(suffix), [&] { return guest->suffix(); },
            [&](const QString &v) { guest->setSuffix(v); });
    changed |= changeIfDifferent(
            singleLine(meal), [&] { return guest->meal(); },
            [&](const QString &v) { guest->setMeal(v); });

    // The setters take codes out of range as 0, so the stored value decides.
    const int oldGender = guest->gender();
    guest->setGender(gender);
    const bool genderChanged = guest->gender() != oldGender;
    const int oldAge = guest->age();
    guest->setAge(age);
    const bool ageChanged = guest->age() != oldAge;
    changed |= genderChanged || ageChanged;

    // Kept apart from changed because a lock alters the score through the unseated penalty alone,
    // which is settled further down.
    const bool lockedChanged = guest->isLocked() != locked;
    if (lockedChanged) {
        guest->setLocked(locked);
        changed = true;
    }
    // Compared in the form it would be stored in, so contact details that differ only in what
    // singleLined takes out do not count as an edit.
    const MNGuestContact singleLinedContact = contact.singleLined();
    if (!(singleLinedContact == guest->contact())) {
        guest->setContact(singleLinedContact);
        changed = true;
    }
    changed |= changeIfDifferent(
            notes, [&] { return guest->notes(); }, [&](const QString &v) { guest->setNotes(v); });

    // A null picture means the guest is to have none, so an existing one is dropped.
    // editFloorPlanImage reads a null picture the other way and keeps what is there.
    if (picture.isNull()) {
        if (guest->picture()) {
            guest->setPicture(nullptr);
            changed = true;
        }
    } else if (!guest->picture() || !samePixmap(guest->picture(), &picture, false)) {
        // The guest is given the picture that addGuestPicture returns, not the caller's object,
        // which is only a reference for the length of this call.
        guest->setPicture(addGuestPicture(picture));
        changed = true;
    }

    const bool vipChanged = guest->isVip() != vip;
    if (vipChanged) {
        guest->setVip(vip);
        changed = true;
    }

    bool rescored = false;
    const int oldRsvp = guest->rsvp();
    // As with gender and age, the stored code is read back, so a code the setter turns into the
    // present one is no change.
    guest->setRsvp(rsvp);
    const bool rsvpChanged = guest->rsvp() != oldRsvp;
    if (rsvpChanged) {
        changed = true;
        // A seated guest whose new answer rules out sitting has to leave the seat. The lock is
        // cleared as well, which overrides the locked value applied above.
        if (findGuest(guest) && !isAssignableByRsvp(guest)) {
            guest->setLocked(false);
            unassignGuest(guest, true, true);
            // Keeps the penalty step below from running after the guest was unassigned.
            rescored = true;
        }
    }

    changed |= changeIfDifferent(
            singleLine(special), [&] { return guest->special(); },
            [&](const QString &v) { guest->setSpecial(v); });

    bool customChanged = false;
    // The plan's own fields lead the loop: values for fields the plan does not have are ignored,
    // and a field missing from customValues keeps the guest's value.
    for (const MNCustomGuestField &field : std::as_const(m_customFields)) {
        if (!customValues.contains(field))
            continue;
        const QVariant value = singleLineValue(customValues.value(field));
        // The field's type takes part in the comparison, so equality is judged by the kind of
        // field and not by the raw variants alone.
        if (!sameCustomValue(field.type(), value, guest->customValue(field))) {
            guest->setCustomValue(field, value);
            customChanged = true;
        }
    }
    changed |= customChanged;

    // One way or the other, never both: a full rescore already includes the unseated penalty, and
    // adding the difference on top would count it twice. Name, meal, age and notes changes alone
    // reach neither branch.
    if (customChanged || genderChanged || vipChanged) {
        rescore();
    } else if (!rescored && (lockedChanged || rsvpChanged)) {
        updateUnseatedPenalty(guest, penaltyBefore);
    }

    if (!changed)
        return;
    // Sent after the score is settled, so a view that reads the total in response gets the new
    // one.
    emit eventEditGuests({ guest });
    // Gender and age decide whether a group is a couple or a family.
    if ((genderChanged || ageChanged) && guest->group())
        emit eventEditGroups({ guest->group() });
    emit eventModified();
}

// With notify false the guest's edit and the plan's change are not announced, which leaves that to
// the caller. The score is still kept right, and eventScoreChange can still go out.
void MNDocument::setGuestLocked(MNGuest *guest, bool locked, bool notify)
{
    if (!guest || guest->isLocked() == locked)
        return;
    // Must be read before setLocked, which turns the penalty of an unseated guest on or off.
    const int before = unseatedPenalty(guest);
    guest->setLocked(locked);
    // A locked guest without a seat costs nothing, so an unseated guest's
    // lock moves the score.
    updateUnseatedPenalty(guest, before);
    if (notify) {
        emit eventEditGuests({ guest });
        emit eventModified();
    }
}

void MNDocument::setGuestRsvp(MNGuest *guest, int rsvp)
{
    if (!guest)
        return;
    const int before = unseatedPenalty(guest);
    const int old = guest->rsvp();
    // The stored code is compared instead of the argument, because the setter may replace a code
    // that is out of range.
    guest->setRsvp(rsvp);
    if (guest->rsvp() == old)
        return;
    // The penalty needs no shift in this branch: it was 0 while the guest was seated and is 0
    // afterwards, as the new RSVP rules out sitting.
    if (findGuest(guest) && !isAssignableByRsvp(guest)) {
        guest->setLocked(false);
        unassignGuest(guest, true, true);
    } else {
        // Whether an unseated guest could sit decides its penalty.
        updateUnseatedPenalty(guest, before);
    }
    emit eventEditGuests({ guest });
    emit eventModified();
}

void MNDocument::setGuestVip(MNGuest *guest, bool vip)
{
    if (!guest || guest->isVip() == vip)
        return;
    guest->setVip(vip);
    // The shortcut by penalty difference holds for lock and RSVP changes only, so a VIP change
    // scores the whole plan again, as in editGuest.
    rescore();
    emit eventEditGuests({ guest });
    emit eventModified();
}

void MNDocument::setGuestNotes(MNGuest *guest, const QString &notes)
{
    // Notes are compared and stored as given, without singleLine, so their line breaks survive.
    // They have no part in the score.
    if (!guest || guest->notes() == notes)
        return;
    guest->setNotes(notes);
    emit eventEditGuests({ guest });
    emit eventModified();
}

void MNDocument::editGroup(MNGroup *group, const MNGroupContact &contact, const QString &name,
                           const QString &notes, const QList<MNGuest *> &members)
{
    if (!group || !m_groups.contains(group))
        return;
    bool changed = false;
    const MNGroupContact singleLinedContact = contact.singleLined();
    if (!(singleLinedContact == group->contact())) {
        group->setContact(singleLinedContact);
        changed = true;
    }
    const QString newName = singleLine(name);
    if (newName != group->name()) {
        group->setName(newName);
        // Follows setName at once, before any signal, so a view that looks up a group by name in
        // response does not meet the old index.
        groupNameIndexChanged(*this);
        changed = true;
        // Their shown names are made from the group's.
        const QList<MNGuest *> anonymous = anonymousMembers(group);
        if (!anonymous.isEmpty())
            emit eventEditGuests(anonymous);
    }
    changed |= changeIfDifferent(
            notes, [&] { return group->notes(); }, [&](const QString &v) { group->setNotes(v); });
    // Only a new order of the same members is taken: the guests' group links
    // are not changed here, and must keep matching the member lists.
    const QList<MNGuest *> current = group->guests();
    // With members A, B, C the list C, A, B is taken as a new order, while A, B or A, B, D is
    // ignored. The rest of the edit is applied either way.
    if (members != current && sameMembers(members, current)) {
        group->setGuests(members);
        changed = true;
    }
    if (!changed)
        return;
    emit eventEditGroups({ group });
    emit eventModified();
}

// The name part of editGroup on its own, with the same sequence: name, index, anonymous members,
// then the group. A name that is equal after singleLine changes and announces nothing.
void MNDocument::renameGroup(MNGroup *group, const QString &name)
{
    if (!group || !m_groups.contains(group))
        return;
    const QString newName = singleLine(name);
    if (newName == group->name())
        return;
    group->setName(newName);
    groupNameIndexChanged(*this);
    const QList<MNGuest *> anonymous = anonymousMembers(group);
    if (!anonymous.isEmpty())
        emit eventEditGuests(anonymous);
    emit eventEditGroups({ group });
    emit eventModified();
}

// Announces without comparing anything, so it belongs after a real change. setGroupContact and
// setGroupNotes send no signal themselves, which lets several such changes share one announcement.
void MNDocument::groupEdited(MNGroup *group)
{
    if (!group)
        return;
    emit eventEditGroups({ group });
    emit eventModified();
}

void MNDocument::setGroupContact(MNGroup *group, const MNGroupContact &contact)
{
    if (!group)
        return;
    const MNGroupContact singleLinedContact = contact.singleLined();
    if (singleLinedContact == group->contact())
        return;
    group->setContact(singleLinedContact);
}

void MNDocument::setGroupNotes(MNGroup *group, const QString &notes)
{
    if (!group || group->notes() == notes)
        return;
    group->setNotes(notes);
}

// Brings a table's stored counts and its seat list in line with the given numbers, reading them by
// the table's present shape. True means the seats were resized; scoring and marking the plan as
// edited remain the caller's job. force rewrites the counts even when they look equal, as needed
// after a change of shape.
bool MNDocument::applySeatCounts(MNTable *table, int across, int down, int across2, int down2,
                                 const QList<MNSection> &sections, bool force, bool notify)
{
    // Negative counts are taken as 0, so no total below can be negative.
    across = qMax(0, across);
    down = qMax(0, down);
    across2 = qMax(0, across2);
    down2 = qMax(0, down2);
    // Counts a shape does not use are kept at 0, as a table read from a file has them.
    const auto storeCounts = [table](int a, int d, int a2, int d2) {
        table->setSeatsAcross(a);
        table->setSeatsDown(d);
        table->setSeatsAcross2(a2);
        table->setSeatsDown2(d2);
    };

    bool differ = false;
    int total = 0;
    switch (table->shape()) {
    case MNTable::Rectangular:
    case MNTable::SemiCircular:
        differ = across != table->seatsAcross() || down != table->seatsDown();
        // A rectangular table has seats on both of each pair of sides, a semicircular one does
        // not. With 4 across and 2 down that makes 2 * (4 + 2) = 12 seats against 4 + 2 = 6.
        total = table->shape() == MNTable::Rectangular ? 2 * (across + down) : across + down;
        if (differ || force)
            storeCounts(across, down, 0, 0);
        break;
    case MNTable::Banquet:
        // The down argument is ignored for this shape. A stored down count other than 0 counts as
        // a difference, so that it gets cleared.
        differ = across != table->seatsAcross() || table->seatsDown() != 0;
        total = 2 * across;
        if (differ || force)
            storeCounts(across, 0, 0, 0);
        break;
    case MNTable::Custom:
    case MNTable::Serpentine:
    case MNTable::HalfSerpentine:
        differ = across != table->seatsAcross() || down != table->seatsDown()
                || across2 != table->seatsAcross2() || down2 != table->seatsDown2();
        // Each of the four sides has a count of its own, so nothing is doubled: 3, 2, 4 and 1 make
        // 10 seats.
        total = across + down + across2 + down2;
        if (differ || force)
            storeCounts(across, down, across2, down2);
        break;
    // The four counts play no part here. An empty section list therefore means a table without
    // seats.
    case MNTable::EShaped:
        // The seat list always holds exactly the sections' seats.
        differ = sections != table->sections();
        for (const MNSection &section : sections)
            total += section.seatCount();
        if (differ || force) {
            table->setSections(sections);
            storeCounts(0, 0, 0, 0);
        }
        break;
    case MNTable::Circular:
    case MNTable::Head:
    case MNTable::Oval:
    case MNTable::SeatRow:
        // These shapes have no sides to count, so across is the whole number of seats and is
        // compared with the length of the seat list.
        differ = table->seatCount() != across;
        total = across;
        if (differ || force)
            storeCounts(0, 0, 0, 0);
        break;
    // A shape not listed above is left as it is, even with force set.
    default:
        return false;
    }
    // A seat list out of step with the counts is brought back in step too.
    if (!differ && !force && table->seatCount() == total)
        return false;
    resizeTableSeats(table, total, false, notify);
    return true;
}

void MNDocument::editTable(MNTable *table, const QString &name, int shape, int across, int down,
                           int across2, int down2, const QList<MNSection> &sections,
                           const QString &notes, bool vipTable, bool autoSize, double sizeAcross,
                           double sizeDown, int angle, bool usesCustomSeatNumbers,
                           const QStringList &customSeatNumbers, int seatsNumberedFrom,
                           bool seatsNumberedClockwise, bool numberSeatsBySection,
                           bool spaceSeatsEvenly, const MNGradient &fill, int end1Curve,
                           int end2Curve)
{
    if (!table || !m_tables.contains(table))
        return;
    // Gathers every difference, while rescoreDue below marks those that bear on the score. The
    // name, notes, numbering, angle and fill set only this one.
    bool changed = false;
    // Anything that moves seats towards or away from each other changes the score.
    bool rescoreDue = false;

    changed |= changeIfDifferent(
            singleLine(name), [&] { return table->name(); },
            [&](const QString &v) { table->setName(v); });
    // A table with sections takes its VIP state from them.
    if (!table->hasSections() && table->isVipTable() != vipTable) {
        table->setVipTable(vipTable);
        changed = rescoreDue = true;
    }
    changed |= changeIfDifferent(
            notes, [&] { return table->notes(); }, [&](const QString &v) { table->setNotes(v); });
    changed |= changeIfDifferent(
            usesCustomSeatNumbers, [&] { return table->usesCustomSeatNumbers(); },
            [&](bool v) { table->setUsesCustomSeatNumbers(v); });
    if (usesCustomSeatNumbers) {
        changed |= changeIfDifferent(
                customSeatNumbers, [&] { return table->customSeatNumbers(); },
                [&](const QStringList &v) { table->setCustomSeatNumbers(v); });
    } else {
        // Labels are dropped once they are not in use. This does not count as a change by itself;
        // the switch from custom numbers was noted above.
        table->setCustomSeatNumbers({});
    }
    changed |= changeIfDifferent(
            seatsNumberedFrom, [&] { return table->seatsNumberedFrom(); },
            [&](int v) { table->setSeatsNumberedFrom(v); });
    changed |= changeIfDifferent(
            seatsNumberedClockwise, [&] { return table->seatsNumberedClockwise(); },
            [&](bool v) { table->setSeatsNumberedClockwise(v); });
    changed |= changeIfDifferent(
            numberSeatsBySection, [&] { return table->numberSeatsBySection(); },
            [&](bool v) { table->setNumberSeatsBySection(v); });
    if (changeIfDifferent(
                spaceSeatsEvenly, [&] { return table->spaceSeatsEvenly(); },
                [&](bool v) { table->setSpaceSeatsEvenly(v); }))
        changed = rescoreDue = true;

    // An unsupported shape code does not reject the edit: the table keeps its shape and the other
    // values still apply.
    const bool shapeChanged = isTableShape(shape) && shape != table->shape();
    if (shapeChanged) {
        table->setShape(shape);
        changed = rescoreDue = true;
    }
    // Runs after setShape because the counts are read by the new shape. A change of shape is
    // passed as force: going from rectangular to circular with as many seats as before shows no
    // difference, yet the old side counts must be cleared.
    if (applySeatCounts(table, across, down, across2, down2, sections, shapeChanged, true))
        changed = rescoreDue = true;

    const double chair = chairSize();
    // Compares the sizes the table reports for this chair size, which can differ from the stored
    // ones tested further in. It comes after the seat counts, so the table is measured with its
    // new seats.
    if (autoSize != table->isAutoSize() || sizeDown != table->sizeDown(chair)
        || sizeAcross != table->sizeAcross(chair)) {
        const bool wasAuto = table->isAutoSize();
        const double oldAcross = table->storedSizeAcross();
        const double oldDown = table->storedSizeDown();
        table->setAutoSize(autoSize);
        table->setSizeDown(sizeDown);
        table->setSizeAcross(sizeAcross);
        // Reported sizes can differ while the stored ones already match the request. Only a change
        // in what is stored, or in the automatic setting, counts.
        if (wasAuto != autoSize || oldAcross != sizeAcross || oldDown != sizeDown) {
            // Has to come before the rescore at the end, so that the score is not worked out from
            // what was cached for the old size.
            clearTableCache();
            changed = rescoreDue = true;
            emit eventModified();
        }
    }

    changed |= changeIfDifferent(
            angle, [&] { return table->angle(); }, [&](int v) { table->setAngle(v); });
    if (table->gradient() != fill) {
        table->setGradient(fill);
        changed = true;
    }
    // Read back from the table because the shape argument may have been turned down above.
    const int newShape = table->shape();
    // The first curve applies to custom tables and seat rows, the second to custom tables alone.
    // For other shapes the arguments are ignored and the stored curves stay.
    if (newShape == MNTable::Custom || newShape == MNTable::SeatRow) {
        if (changeIfDifferent(
                    end1Curve, [&] { return table->end1Curve(); },
                    [&](int v) { table->setEnd1Curve(v); }))
            changed = rescoreDue = true;
    }
    if (newShape == MNTable::Custom) {
        if (changeIfDifferent(
                    end2Curve, [&] { return table->end2Curve(); },
                    [&](int v) { table->setEnd2Curve(v); }))
            changed = rescoreDue = true;
    }
    // Sections belong to the E shape only. Left behind, they would go on deciding the VIP state,
    // since hasSections is asked first on the next edit.
    if (newShape != MNTable::EShaped && !table->sections().isEmpty()) {
        table->clearSections();
        changed = true;
    }

    if (changed) {
        emit eventEditTables({ table });
        emit eventModified();
    }
    // One rescore covers however many changes asked for it, and it sees the table with all its new
    // values.
    if (rescoreDue)
        rescore();
}

void MNDocument::renameTable(MNTable *table, const QString &name)
{
    if (!table || !m_tables.contains(table))
        return;
    const QString newName = singleLine(name);
    // Compared after singleLine, in the form it is stored in, so typing the same name again marks
    // nothing as modified.
    if (newName == table->name())
        return;
    table->setName(newName);
    emit eventEditTables({ table });
    emit eventModified();
}

void MNDocument::setTablesFill(const QList<MNTable *> &tables, const MNGradient &fill)
{
    const QList<MNTable *> given = ownTables(tables, m_tables);
    bool changed = false;
    for (MNTable *table : given) {
        if (table->gradient() != fill) {
            table->setGradient(fill);
            changed = true;
        }
    }
    if (!changed)
        return;
    // One signal names all the given tables of the plan, including those that already had this
    // fill.
    emit eventEditTables(given);
    emit eventModified();
}

void MNDocument::setTablesSeatCounts(const QList<MNTable *> &tables, int across, int down,
                                     int across2, int down2)
{
    const QList<MNTable *> given = ownTables(tables, m_tables);
    bool changed = false;
    for (MNTable *table : given) {
        // Seats of this shape come from sections. The empty section list passed below would give
        // it a total of 0 and take away all its seats.
        if (table->shape() == MNTable::EShaped)
            continue;
        // Passes notify as false, so the tables are announced together after the loop and not one
        // by one.
        if (!applySeatCounts(table, across, down, across2, down2, {}, false, false))
            continue;
        changed = true;
        // Custom labels go by seat, so a table resized from 8 to 10 seats must not keep a list of
        // 8. editTable gets its labels from the caller and does no such fitting.
        if (table->usesCustomSeatNumbers()
            && table->customSeatNumbers().size() != table->seatCount()) {
            QStringList labels = table->customSeatNumbers();
            MNTable::fitSeatNumberList(table->seatCount(), labels);
            table->setCustomSeatNumbers(labels);
        }
    }
    if (!changed)
        return;
    emit eventEditTables(given);
    emit eventModified();
    // Done once after the loop, since every table resized here would otherwise cost a full pass.
    rescore();
}

void MNDocument::setTablesShape(const QList<MNTable *> &tables, int shape)
{
    if (!isTableShape(shape))
        return;
    const QList<MNTable *> given = ownTables(tables, m_tables);
    bool changed = false;
    for (MNTable *table : given) {
        // Such a table is not converted, so its counts stay exactly as they were.
        if (table->shape() == shape)
            continue;
        // Must run before the setters: it converts from the old shape and counts, which they
        // overwrite one after the other.
        const MNTable::SeatCounts counts = MNTable::convertSeatCounts(
                table->shape(), table->seatCount(), table->seatsAcross(), table->seatsDown(),
                table->seatsAcross2(), table->seatsDown2(), shape, chairSize());
        table->setShape(shape);
        table->setSeatsAcross(counts.across);
        table->setSeatsDown(counts.down);
        table->setSeatsAcross2(counts.across2);
        table->setSeatsDown2(counts.down2);
        table->setSections(counts.sections);
        int total = counts.total;
        // The sections decide the number of seats here, not counts.total, so the seat list matches
        // them exactly. Sections of 3, 4 and 3 seats make 10.
        if (shape == MNTable::EShaped) {
            total = 0;
            for (const MNSection &section : counts.sections)
                total += section.seatCount();
        }
        resizeTableSeats(table, total, false, false);
        if (table->usesCustomSeatNumbers()
            && table->customSeatNumbers().size() != table->seatCount()) {
            QStringList labels = table->customSeatNumbers();
            MNTable::fitSeatNumberList(table->seatCount(), labels);
            table->setCustomSeatNumbers(labels);
        }
        changed = true;
    }
    if (!changed)
        return;
    // Scored before the signals, so views that respond to them read the total for the new shapes.
    rescore();
    emit eventEditTables(given);
    emit eventModified();
}

void MNDocument::setTablesSize(const QList<MNTable *> &tables, bool autoSize, double sizeAcross,
                               double sizeDown)
{
    const QList<MNTable *> given = ownTables(tables, m_tables);
    const double chair = chairSize();
    bool changed = false;
    for (MNTable *table : given) {
        // Tested against the sizes the table reports, so a table that already looks as asked is
        // skipped without touching its stored sizes.
        if (autoSize == table->isAutoSize() && sizeAcross == table->sizeAcross(chair)
            && sizeDown == table->sizeDown(chair))
            continue;
        const bool wasAuto = table->isAutoSize();
        const double oldAcross = table->storedSizeAcross();
        const double oldDown = table->storedSizeDown();
        table->setAutoSize(autoSize);
        // Sizing itself, a table keeps the sizes stored for when it no longer does.
        if (!autoSize) {
            table->setSizeAcross(sizeAcross);
            table->setSizeDown(sizeDown);
        }
        // A table that was automatic and stays so stores no size. It can get past the test above
        // with other sizes given and still count as unchanged.
        changed |= wasAuto != autoSize || oldAcross != table->storedSizeAcross()
                || oldDown != table->storedSizeDown();
    }
    if (!changed)
        return;
    // Comes before the signals and the rescore, so neither works from what was cached for the old
    // sizes.
    clearTableCache();
    emit eventEditTables(given);
    emit eventModified();
    // Whether seats face each other depends on the table's size.
    rescore();
}

void MNDocument::editShape(MNShape *shape, int kind, const QString &text, const QString &notes,
                           double width, double height, int angle, const QFont &font,
                           const QColor &fontColour, const MNGradient &fill,
                           const QColor &outlineColour)
{
    if (!shape || !m_shapes.contains(shape))
        return;
    bool changed = false;
    // The kind goes first because it decides how sizeDown answers below. Nothing in this method
    // touches the score.
    changed |= changeIfDifferent(
            kind, [&] { return shape->shape(); }, [&](int v) { shape->setShape(v); });
    changed |= changeIfDifferent(
            text, [&] { return shape->name(); }, [&](const QString &v) { shape->setName(v); });
    changed |= changeIfDifferent(
            notes, [&] { return shape->notes(); }, [&](const QString &v) { shape->setNotes(v); });
    // Width precedes height on purpose. When a circle goes from 100 to 120 in both, sizeDown
    // already reports 120 after this step and the height needs no setting.
    changed |= changeIfDifferent(
            width, [&] { return shape->sizeAcross(); }, [&](double v) { shape->setSizeAcross(v); });
    // Squares and circles report their width as their height.
    changed |= changeIfDifferent(
            height, [&] { return shape->sizeDown(); }, [&](double v) { shape->setSizeDown(v); });
    changed |= changeIfDifferent(
            angle, [&] { return shape->angle(); }, [&](int v) { shape->setAngle(v); });
    changed |= changeIfDifferent(
            font, [&] { return shape->font(); }, [&](const QFont &v) { shape->setFont(v); });
    changed |= changeIfDifferent(
            fontColour, [&] { return shape->fontColour(); },
            [&](const QColor &v) { shape->setFontColour(v); });
    if (shape->insideGradient() != fill) {
        shape->setInsideGradient(fill);
        changed = true;
    }
    changed |= changeIfDifferent(
            outlineColour, [&] { return shape->outsideColour(); },
            [&](const QColor &v) { shape->setOutsideColour(v); });
    if (!changed)
        return;
    emit eventEditShape(shape);
    emit eventModified();
}

void MNDocument::editFloorPlanImage(MNFloorPlanImage *image, const MNPixmap &picture,
                                    const QString &notes, bool constrained, double width,
                                    double height, int angle)
{
    if (!image || !m_floorPlanImages.contains(image))
        return;
    bool changed = false;
    // A null picture keeps the present one, so the other values can be edited without handing the
    // picture over again.
    if (!picture.isNull() && !samePixmap(image->pixmap(), &picture, false)) {
        image->setImage(addImagePicture(picture));
        changed = true;
    }
    changed |= changeIfDifferent(
            notes, [&] { return image->notes(); }, [&](const QString &v) { image->setNotes(v); });
    // Set before the sizes, because sizeDown answers differently for a constrained image.
    changed |= changeIfDifferent(
            constrained, [&] { return image->isConstrained(); },
            [&](bool v) { image->setConstrained(v); });
    // Must come before the height. For a constrained picture twice as wide as high, a new width of
    // 200 makes sizeDown report 100, and a given height of 100 is then no difference.
    changed |= changeIfDifferent(
            width, [&] { return image->sizeAcross(); }, [&](double v) { image->setSizeAcross(v); });
    // A constrained image reports the height its picture's shape gives.
    changed |= changeIfDifferent(
            height, [&] { return image->sizeDown(); }, [&](double v) { image->setSizeDown(v); });
    changed |= changeIfDifferent(
            angle, [&] { return image->angle(); }, [&](int v) { image->setAngle(v); });
    if (!changed)
        return;
    emit eventEditImage(image);
    emit eventModified();
}

void MNDocument::editText(MNText *text, const QString &string, int angle, const QFont &font,
                          const QColor &colour)
{
    if (!text || !m_texts.contains(text))
        return;
    bool changed = false;
    // The shown string is kept as the element's name. It does not pass through singleLine, so a
    // text may run over several lines.
    changed |= changeIfDifferent(
            string, [&] { return text->name(); }, [&](const QString &v) { text->setName(v); });
    changed |= changeIfDifferent(
            angle, [&] { return text->angle(); }, [&](int v) { text->setAngle(v); });
    changed |= changeIfDifferent(
            font, [&] { return text->font(); }, [&](const QFont &v) { text->setFont(v); });
    changed |= changeIfDifferent(
            colour, [&] { return text->colour(); }, [&](const QColor &v) { text->setColour(v); });
    if (!changed)
        return;
    emit eventEditText(text);
    emit eventModified();
}
