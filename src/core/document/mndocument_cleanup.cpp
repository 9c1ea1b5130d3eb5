// The plan document: clean-ups before saving and printing (empty seats,
// unused pictures, barcode ids), the table order, the event information and
// a few other small operations.
#include "mndocument.h"

#include "mnfloorplanobjects.h"
#include "mnguest.h"
#include "mnobject.h"
#include "mnpixmap.h"
#include "mntable.h"
#include "mntexthelpers.h"

#include <QSet>

namespace {

// Drops from the store, last to first, every picture not in use.
void dropUnusedPictures(QList<MNPixmap *> &store, const QSet<const MNPixmap *> &used)
{
    // Going backwards keeps the indexes still to be visited valid after takeAt() closes a gap. The
    // store owns its pictures, so a picture missing from the set is deleted; the set must name
    // every user's picture.
    for (qsizetype i = store.size() - 1; i >= 0; --i) {
        if (!used.contains(store.at(i)))
            delete store.takeAt(i);
    }
}

} // namespace

// Gathers first and deletes afterwards, so that the table list does not change while it is walked.
// A table with no guests goes as a whole; the others lose only their free seats. With eight seats
// and guests on 0 and 5, seats 7, 6, 4, 3, 2 and 1 are listed.
void MNDocument::removeEmptySeats(bool rescore)
{
    QList<MNTable *> emptyTables;
    QList<TableSeat> emptySeats;
    for (MNTable *table : std::as_const(m_tables)) {
        if (occupiedSeatCount(table) == 0) {
            emptyTables << table;
            continue;
        }
        // Highest seat first: removing a seat then leaves the numbers of the seats listed after it
        // for this table unchanged.
        for (int seat = table->seatCount() - 1; seat >= 0; --seat) {
            if (!table->guest(seat))
                emptySeats << TableSeat { table, seat };
        }
    }
    if (emptyTables.isEmpty() && emptySeats.isEmpty())
        return;

    for (MNTable *table : std::as_const(emptyTables))
        deleteTable(table, false);
    if (!emptySeats.isEmpty())
        deleteSeats(emptySeats, false);
    // The caches describe the old seating, so they are cleared before the score is worked out
    // again.
    clearTableCache();
    clearProximityCaches();
    // With rescore false the score is left as it was, and the caller has to bring it up to date.
    // The parameter hides the method of the same name, hence this->.
    if (rescore)
        this->rescore();
    emit eventModified();
}

void MNDocument::pruneUnusedPictures()
{
    // One set serves both stores in turn and is emptied in between, so each store is checked only
    // against its own users: floor plan images for one, guests for the other.
    QSet<const MNPixmap *> shown;
    for (const MNFloorPlanImage *image : std::as_const(m_floorPlanImages))
        shown.insert(image->pixmap());
    dropUnusedPictures(m_imagePictures, shown);

    shown.clear();
    for (const MNGuest *guest : std::as_const(m_guests))
        shown.insert(guest->picture());
    dropUnusedPictures(m_guestPictures, shown);

    if (m_stationery.pruneUnusedImages())
        emit eventStationeryImagesChanged();
}

void MNDocument::renewLongBarcodeIds(int maximumLength)
{
    bool changed = false;
    for (MNGuest *guest : std::as_const(m_guests)) {
        // Only ids over the limit are replaced: with a maximum of 12, an id of 12 characters stays
        // and one of 13 is renewed. Blanks at the ends do not count.
        if (guest->barcodeId(true).trimmed().size() > maximumLength) {
            guest->setId(newObjectId());
            changed = true;
        }
    }
    // Ids are saved with the plan.
    if (changed)
        settingChanged();
}

void MNDocument::fillBlankBarcodeIds()
{
    bool changed = false;
    for (MNGuest *guest : std::as_const(m_guests)) {
        // An id made of blanks only counts as blank too.
        if (guest->barcodeId(false).trimmed().isEmpty()) {
            guest->setId(newObjectId());
            changed = true;
        }
    }
    if (changed)
        settingChanged();
}

bool MNDocument::moveTable(MNTable *table, MNTable *before)
{
    if (!table || !before || table == before)
        return false;
    const qsizetype from = m_tables.indexOf(table);
    const qsizetype at = m_tables.indexOf(before);
    // Refused for tables of other plans; a table already just before the
    // other one stays where it is.
    if (from < 0 || at < 0 || from + 1 == at)
        return false;
    // Taking the table out can shift the other one, so its index is looked up again instead of
    // reusing "at". Moving A before D in A B C D leaves B C D with D at 2, and inserting there
    // gives B C A D.
    m_tables.removeAt(from);
    m_tables.insert(m_tables.indexOf(before), table);
    clearTableCache();
    emit eventReorder2Tables(table, before);
    settingChanged();
    return true;
}

// If all four values are unchanged nothing is emitted, so confirming the same details does not
// mark the plan as modified.
void MNDocument::setEventInfo(const QString &name, const QString &venue, const QDate &date,
                              const QString &notes)
{
    // Kept as typed: blanks at either end are the user's to keep.
    if (name == m_eventName && venue == m_venue && date == m_eventDate && notes == m_eventNotes)
        return;
    m_eventName = name;
    m_venue = venue;
    m_eventDate = date;
    m_eventNotes = notes;
    emit eventInfoChanged();
    emit eventModified();
}

void MNDocument::setFixedCost(int cost)
{
    if (cost == m_fixedCost)
        return;
    m_fixedCost = cost;
    settingChanged();
}

void MNDocument::floorPlanObjectEdited(MNGraphicalObject *object, int angle)
{
    // Ownership is tested before the angle is read, so an object from another plan is neither read
    // nor turned here.
    if (!ownsObject(object) || object->angle() == angle)
        return;
    object->setAngle(angle);
    // The angle is already set, so listeners to these signals see the new one. Only a table needs
    // the table cache cleared. An object of another kind, such as a wall, gets no signal of its
    // own, just the general change notice at the end.
    if (auto *table = dynamic_cast<MNTable *>(object)) {
        clearTableCache();
        emit eventEditTables({ table });
    } else if (auto *shape = dynamic_cast<MNShape *>(object)) {
        emit eventEditShape(shape);
    } else if (auto *image = dynamic_cast<MNFloorPlanImage *>(object)) {
        emit eventEditImage(image);
    } else if (auto *text = dynamic_cast<MNText *>(object)) {
        emit eventEditText(text);
    }
    settingChanged();
}

void MNDocument::setFloorPlanBackgroundImage(const MNFloorPlanBackgroundImage &image)
{
    // Pictures are compared by cache key, which is cheap and equal for copies of one pixmap. The
    // same picture loaded twice has two keys and counts as a change here, whereas sameBackground()
    // goes on to compare the pixels.
    MNFloorPlanBackgroundImage &own = m_fpBackgroundImage;
    if (own.name == image.name && own.picture.cacheKey() == image.picture.cacheKey()
        && own.source == image.source && own.width == image.width && own.height == image.height
        && own.constrained == image.constrained)
        return;
    own.name = image.name;
    own.picture = image.picture;
    own.source = image.source;
    own.width = image.width;
    own.height = image.height;
    own.constrained = image.constrained;
    // The image is saved with the plan.
    settingChanged();
}

void MNDocument::notifyAssignmentAllowedForRsvpChanged(bool changed)
{
    if (!changed)
        return;
    // Who may hold a seat enters the score and the assignment's lookups.
    clearAssignmentLookups();
    // Must follow the clearing of the lookups, or the score could be built on the old rule.
    rescore();
    emit eventAssignmentAllowedForRSVPChanged();
}

bool MNDocument::isEmpty() const
{
    // Only tables and guests count: a plan with nothing but shapes, texts or walls is still empty.
    return m_tables.isEmpty() && m_guests.isEmpty();
}
