/*
 * Creates, deep-copies, updates in place, empties and frees a seating plan, and derives its
 * colours, filters and table descriptions. The plan owns its elements and pictures through lists
 * of raw pointers, so a copy makes new objects and then rebuilds the links between them by their
 * position in the source's lists. Assignment replaces everything, while the in-place route first
 * proves that the plans differ little and then edits the existing objects. Caches keyed by or
 * pointing to elements must be dropped whenever those elements are replaced. Signals that report a
 * finished change go out after the members hold their new state.
 */
#include "mndocument.h"
#include "mnaddressindex.h"
#include "mnrunatonce.h"

#include "mnfloorplanobjects.h"
#include "mngroup.h"
#include "mngroupnameindex.h"
#include "mnguest.h"
#include "mnobject.h"
#include "mnpixmap.h"
#include "mnsortkeys.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mnusersettings.h"

#include <QLocale>

#include <iterator>

namespace {

// Each pointer leaves the list before its object is deleted, so a destructor that looks at the
// list no longer finds it. Taking from the end moves no other entries, and the list is empty
// afterwards.
template<typename T> void deleteFromEnd(QList<T *> &list)
{
    while (!list.isEmpty())
        delete list.takeLast();
}

// Without user settings the word itself is the term, so callers get usable text either way.
QString termFor(const QString &word)
{
    return userSettings() ? userSettings()->term(word) : word;
}

// The registry is shared by all documents, so the first one constructed fills it and later ones
// find it non-empty and leave it alone.
void fillGuestPropertyRegistry()
{
    // This must stay a reference: filling a copy would leave the shared registry empty.
    QList<MNGuestProperty> &registry = guestPropertyRegistry();
    if (!registry.isEmpty())
        return;
    struct Entry
    {
        const char *name;
        int id;
        int type;
    };
    // The order here is the order of the registry. The names are read as Latin-1, so a name with
    // other characters would come out garbled.
    static const Entry entries[] = {
        { "Anon", MNGuestProperty::AnonId, MNGuestProperty::YesNo },
        { "Title", MNGuestProperty::TitleId, MNGuestProperty::Text },
        { "First name(s)", MNGuestProperty::FirstNameId, MNGuestProperty::Text },
        { "Last name(s)", MNGuestProperty::LastNameId, MNGuestProperty::Text },
        { "Display name", MNGuestProperty::DisplayNameId, MNGuestProperty::Text },
        { "Suffix", MNGuestProperty::SuffixId, MNGuestProperty::Text },
        { "Gender", MNGuestProperty::GenderId, MNGuestProperty::Selection },
        { "Age", MNGuestProperty::AgeId, MNGuestProperty::Selection },
        { "Meal", MNGuestProperty::MealId, MNGuestProperty::Tags },
        { "Special", MNGuestProperty::SpecialId, MNGuestProperty::Tags },
        { "Notes", MNGuestProperty::NotesId, MNGuestProperty::Text },
        { "VIP", MNGuestProperty::VipId, MNGuestProperty::YesNo },
        { "RSVP", MNGuestProperty::RsvpId, MNGuestProperty::Selection },
        { "Group", MNGuestProperty::GroupId, MNGuestProperty::Selection },
        { "Table", MNGuestProperty::TableId, MNGuestProperty::Selection },
        { "Locked", MNGuestProperty::LockedId, MNGuestProperty::YesNo },
        { "Work phone", MNGuestProperty::WorkPhoneId, MNGuestProperty::Text },
        { "Home phone", MNGuestProperty::HomePhoneId, MNGuestProperty::Text },
        { "Mobile", MNGuestProperty::MobileId, MNGuestProperty::Text },
        { "Email", MNGuestProperty::EmailId, MNGuestProperty::Text },
    };
    registry.reserve(int(std::size(entries)));
    for (const Entry &entry : entries)
        registry.append(MNGuestProperty(QString::fromLatin1(entry.name), entry.id, entry.type));
}

} // namespace

// User settings may not exist yet, in which case the units fall back to 0. The other defaults need
// no settings.
MNDocument::MNDocument()
    : QObject(nullptr),
      m_eventDate(QDate::currentDate()),
      m_units(userSettings() ? userSettings()->defaultUnits() : 0),
      m_tableChartTextColour(Qt::black),
      m_tableChartBackground(QColor(Qt::white)),
      m_guestChartTextColour(Qt::black),
      m_guestChartBackground(QColor(Qt::white)),
      m_vduTitleFont(QStringLiteral("Arial"), 18, -1, false),
      m_vduTitleColour(Qt::white),
      m_vduFooterFont(QStringLiteral("Arial"), 14, -1, false),
      m_vduFooterColour(Qt::white)
{
    // A new plan gets an id of its own; assigning from another plan later replaces it with that
    // plan's id.
    m_id = generatePlanId();
    fillGuestPropertyRegistry();
    // Seat lists travel in signals, also across queued connections.
    static const bool registered = [] {
        // The initialiser of a static local runs once per process, however many documents are
        // built, and a second thread waits until it is done.
        qRegisterMetaType<TableSeat>("TableSeat");
        qRegisterMetaType<QList<TableSeat>>("QList<TableSeat>");
        return true;
    }();
    Q_UNUSED(registered);

    m_tableChartFont.setPointSize(10);
    m_guestChartFont.setPointSize(10);

    // There is nothing to keep yet, so this just fills in the defaults. The gender colours come
    // from here.
    updateVisualizationColours(false);
}

namespace {
// A plan edited for a while lies scattered over the heap: what a copy reads
// of an element is asked for a few elements ahead, so that the reads
// overlap rather than wait one by one.
template<typename T>
void readAhead(const QList<T *> &list, qsizetype at, qsizetype ahead)
{
    // Two distances are used because an element's shared data can be found only through the
    // element itself. With ahead 8 and at 0, element 16 is requested now and the shared data of
    // element 8 is reached through memory requested eight steps earlier. Past the end of the list
    // each step is skipped.
    if (at + 2 * ahead < list.size())
        MNObject::prefetchMemory(list.at(at + 2 * ahead));
    if (at + ahead < list.size())
        list.at(at + ahead)->prefetchShared();
}
} // namespace

// Every member starts empty and the assignment fills it; the copy's
// eventModified reaches nobody, as nothing can be connected yet.
MNDocument::MNDocument(const MNDocument &other) : QObject(nullptr), MNSeating()
{
    *this = other;
}

// The order matters: pictures first, then guests and groups, then the links between them and the
// tables, because each stage looks up copies made by an earlier one. Assigning a plan to itself
// changes nothing but still emits eventModified.
MNDocument &MNDocument::operator=(const MNDocument &other)
{
    // Listeners must not see the half-built plan. Signals emitted while blocked are lost, not
    // queued, which is why one eventModified follows at the end.
    beginSignalBlock();
    if (this != &other) {
        m_id = other.m_id;
        m_webExportCode = other.m_webExportCode;
        m_undoLabel = other.m_undoLabel;
        m_abortRequested = other.m_abortRequested;

        // The textures must go as well, since the source's are appended below and would otherwise
        // follow the old ones.
        deleteElements(true);
        m_proximityPairs.clear();
        m_proximitiesByLineage.reset();
        m_proximitiesMapped = true;
        m_guestFilter.clear();
        m_groupFilter.clear();
        m_hiddenCheckinFields.clear();
        m_customFields.clear();
        // The score maps are keyed by the tables just deleted, so they are emptied before the new
        // tables are entered.
        resetScoreCaches();
        // They name seats of the plan just destroyed.
        m_assignmentChanges.clear();

        m_path = other.m_path;
        m_eventName = other.m_eventName;
        m_venue = other.m_venue;
        m_eventDate = other.m_eventDate;
        m_fixedCost = other.m_fixedCost;
        m_costPerAdult = other.m_costPerAdult;
        m_costPerChild = other.m_costPerChild;
        m_eventNotes = other.m_eventNotes;
        m_roomWidth = other.m_roomWidth;
        m_roomLength = other.m_roomLength;
        m_drawGridOn = other.m_drawGridOn;
        m_printGridOn = other.m_printGridOn;
        m_snapToGridOn = other.m_snapToGridOn;
        m_drawGridSize = other.m_drawGridSize;
        m_snapSize = other.m_snapSize;
        m_units = other.m_units;
        m_nextZOrder = other.m_nextZOrder;
        m_chairSize = other.m_chairSize;
        m_fpBackgroundImage = other.m_fpBackgroundImage;
        m_printOrientation = other.m_printOrientation;

        m_floorPlanLook = other.m_floorPlanLook;
        m_tablePlanLook = other.m_tablePlanLook;

        m_tableChartFont = other.m_tableChartFont;
        m_tableChartTextColour = other.m_tableChartTextColour;
        m_tableChartBackground = other.m_tableChartBackground;
        m_tableChartHeader = other.m_tableChartHeader;
        m_tableChartFooter = other.m_tableChartFooter;
        m_guestChartFont = other.m_guestChartFont;
        m_guestChartTextColour = other.m_guestChartTextColour;
        m_guestChartBackground = other.m_guestChartBackground;
        m_guestChartHeader = other.m_guestChartHeader;
        m_guestChartFooter = other.m_guestChartFooter;
        m_vduTitleText = other.m_vduTitleText;
        m_vduTitleFont = other.m_vduTitleFont;
        m_vduTitleColour = other.m_vduTitleColour;
        m_vduFooterText = other.m_vduFooterText;
        m_vduFooterFont = other.m_vduFooterFont;
        m_vduFooterColour = other.m_vduFooterColour;

        m_customFields = other.m_customFields;

        // Every picture keeps its position in its store, even where two are
        // identical, so positions map the links across.
        QHash<const MNPixmap *, int> imagePictureIndex;
        imagePictureIndex.reserve(other.m_imagePictures.size());
        for (const MNPixmap *picture : other.m_imagePictures) {
            // The size before the append is the position the copy is about to take: the first
            // picture maps to 0, the second to 1.
            imagePictureIndex.insert(picture, m_imagePictures.size());
            m_imagePictures.append(new MNPixmap(*picture));
        }
        QHash<const MNPixmap *, int> guestPictureIndex;
        guestPictureIndex.reserve(other.m_guestPictures.size());
        for (const MNPixmap *picture : other.m_guestPictures) {
            guestPictureIndex.insert(picture, m_guestPictures.size());
            m_guestPictures.append(new MNPixmap(*picture));
        }
        for (const MNPixmap *texture : other.m_textures)
            m_textures.append(new MNPixmap(*texture));
        // The flags describe the textures by position, so they travel with them.
        m_texturesInUse = other.m_texturesInUse;
        // Keeps one flag per texture even if the source's flags were fewer or more.
        m_texturesInUse.resize(m_textures.size());

        // Guests are mapped across by their index in the guest list.
        const MNAddressIndex guestIndex(other.m_guests, 4);
        const QSet<MNGuest *> filteredGuests(other.m_guestFilter.cbegin(),
                                             other.m_guestFilter.cend());
        // Guests and groups themselves first, each into its own slot; then
        // their links, in order. Tables may hold pictures, which are copied
        // on this thread only.
        const qsizetype guestCount = other.m_guests.size();
        const qsizetype groupCount = other.m_groups.size();
        const qsizetype tableCount = other.m_tables.size();
        // Both lists get their full length up front, so that filling them is a plain write to a
        // known slot and no list grows while the copying may run in two parts.
        m_guests.resize(guestCount);
        m_groups.resize(groupCount);
        // Taken once, before the copying starts: data() may detach the list, which must not happen
        // from two threads.
        MNGuest **guestSlots = m_guests.data();
        MNGroup **groupSlots = m_groups.data();
        // Guests and groups are numbered as one range, guests first. With 300 guests and 40
        // groups, position 310 is group 10, and the two halves run from 0 to 170 and from 170 to
        // 340.
        const auto copyElements = [&](qsizetype from, qsizetype to) {
            for (qsizetype at = from; at < to; ++at) {
                if (at < guestCount) {
                    readAhead(other.m_guests, at, 8);
                    MNGuest *guest = other.m_guests.at(at);
                    auto *copy = new MNGuest(*guest);
                    copy->carryLineage(*guest);
                    // The link has to point into this plan's store, not the source's. A picture
                    // that the source's store does not list gives -1 and so no picture.
                    if (guest->picture()) {
                        const int found = guestPictureIndex.value(guest->picture(), -1);
                        copy->setPicture(found >= 0 ? m_guestPictures.at(found) : nullptr);
                    }
                    guestSlots[at] = copy;
                } else {
                    const qsizetype i = at - guestCount;
                    readAhead(other.m_groups, i, 8);
                    groupSlots[i] = new MNGroup(*other.m_groups.at(i));
                }
            }
        };
        const qsizetype elementCount = guestCount + groupCount;
        const bool large = elementCount >= MNRunAtOnce::kLargeFrom;
        MNRunAtOnce::run(
                large, [&] { copyElements(0, elementCount / 2); },
                [&] { copyElements(elementCount / 2, elementCount); });
        // Done after the copying, because both halves would otherwise append to the same list. The
        // filter comes out in plan order, whatever its order in the source.
        if (!filteredGuests.isEmpty()) {
            for (qsizetype i = 0; i < guestCount; ++i) {
                if (filteredGuests.contains(other.m_guests.at(i)))
                    m_guestFilter.append(guestSlots[i]);
            }
        }
        // Finds a source guest's position and returns the copy in the same slot. A guest that the
        // source plan does not list gives null, and the callers leave it out.
        const auto mapGuest = [&](const MNGuest *guest) -> MNGuest * {
            const int at = guestIndex.position(guest);
            return at >= 0 ? guestSlots[at] : nullptr;
        };

        m_hiddenCheckinFields = other.m_hiddenCheckinFields;

        const QSet<MNGroup *> filteredGroups(other.m_groupFilter.cbegin(),
                                             other.m_groupFilter.cend());
        // Groups link their members, tables seat theirs: apart, on guests
        // already made.
        const auto linkGroups = [&] {
            for (qsizetype i = 0; i < groupCount; ++i) {
                MNGroup *group = other.m_groups.at(i);
                MNGroup *copy = groupSlots[i];
                const QList<MNGuest *> members = group->guests();
                QList<MNGuest *> mapped;
                mapped.reserve(members.size());
                for (const MNGuest *member : members) {
                    if (MNGuest *guest = mapGuest(member)) {
                        mapped.append(guest);
                        // The link runs both ways: the group lists the guest and the guest names
                        // the group. Both ends must be set to the copies.
                        guest->setGroup(copy);
                    }
                }
                copy->setGuests(std::move(mapped));
                // Comes after the members are set, so the copy ends with the source's revision
                // even if setting them gave it another.
                copy->carryRevision(*group);
                if (filteredGroups.contains(group))
                    m_groupFilter.append(copy);
            }
        };
        const auto copyTables = [&] {
            m_tables.reserve(tableCount);
            m_seatScoreVectors.reserve(tableCount);
            m_tableScores.reserve(tableCount);
            for (qsizetype i = 0; i < tableCount; ++i) {
                readAhead(other.m_tables, i, 4);
                MNTable *table = other.m_tables.at(i);
                auto *copy = new MNTable(*table);
                const int seats = table->seatCount();
                for (int seat = 0; seat < seats; ++seat) {
                    if (MNGuest *guest = mapGuest(table->guest(seat)))
                        copy->setGuest(guest, seat);
                }
                // As with the groups, the revision is taken over after the seats are filled.
                copy->carryRevision(*table);
                // The scores are copied under the new table's pointer rather than worked out
                // again. A table without an entry gets an empty vector list and a score of 0.
                m_seatScoreVectors.emplace(copy, other.m_seatScoreVectors.value(table));
                m_tableScores.emplace(copy, other.m_tableScores.value(table, 0));
                m_tables.append(copy);
            }
        };
        // Tables, their seats and the score maps are written by one job, the member lists and the
        // group filter by the other. Anything added to either job must keep to that split, as they
        // may run at the same time.
        MNRunAtOnce::run(large, copyTables, linkGroups);

        for (const MNShape *shape : other.m_shapes)
            m_shapes.append(new MNShape(*shape));
        for (const MNFloorPlanImage *image : other.m_floorPlanImages) {
            auto *copy = new MNFloorPlanImage(*image);
            // An image without a picture, or with one missing from the source's store, ends with
            // none instead of a link into the other plan.
            const int at = image->pixmap() ? imagePictureIndex.value(image->pixmap(), -1) : -1;
            copy->setImage(at >= 0 ? m_imagePictures.at(at) : nullptr);
            m_floorPlanImages.append(copy);
        }
        for (const MNText *text : other.m_texts)
            m_texts.append(new MNText(*text));
        for (const MNWall *wall : other.m_walls)
            m_walls.append(new MNWall(*wall));

        // The guests keep their lineage across, so the source's pairs by
        // lineage stand for this plan's guests too.
        m_proximitiesByLineage = other.proximitiesByLineage();
        // The pairs of guest pointers were emptied above and are not rebuilt here. The flag is
        // true when there is nothing to map; otherwise it records that the lineage pairs still
        // have to be turned into pairs of this plan's guests.
        m_proximitiesMapped = !m_proximitiesByLineage || m_proximitiesByLineage->isEmpty();
        m_proximityRevision = other.m_proximityRevision;
        // Marks the lineage pairs just taken over as belonging to the current proximity revision.
        m_byLineageRevision = m_proximityRevision;
        clearProximityCaches();

        // deleteElements has already freed the old key and set the pointer to null, so a source
        // without a key leaves this plan without one.
        if (other.m_floorPlanColourKey)
            m_floorPlanColourKey = new MNColourKey(*other.m_floorPlanColourKey);
        if (other.m_tablePlanColourKey)
            m_tablePlanColourKey = new MNColourKey(*other.m_tablePlanColourKey);

        // The total goes with the table scores copied above, so the copy needs no rescoring.
        m_score = other.m_score;
        m_seatedGuestCount = other.m_seatedGuestCount;

        m_stationery = other.m_stationery;
        // The records point into the design just replaced.
        invalidateStationeryRecords();

        m_customFieldProximityFlag = other.m_customFieldProximityFlag;
        m_visualizationColours = other.m_visualizationColours;
        clearProximityCaches();
        clearTableCache();
        clearAssignmentLookups();

        // The mark stays the live plan's own: its history derives it.
    }
    // Must come before the emit, or the signal would be swallowed. Inside a caller's own signal
    // block the depth stays above zero and this one is dropped too.
    endSignalBlock();
    emit eventModified();
    return *this;
}

// Works in two halves. The first only compares and prepares, and every return of false lies there,
// so a refusal leaves this plan untouched and the caller can copy it whole. The second edits the
// existing guests, groups and tables, so pointers to them stay valid.
bool MNDocument::becomeInPlace(const MNDocument &other)
{
    // Beyond what the file keeps, the plans must hold the same pictures by
    // place, the same custom fields exactly and one proximity table. The
    // colours the writer gave values stay: they are the same ones for the
    // same plan.
    if (this == &other || m_floorPlanImages.size() != other.m_floorPlanImages.size()
        || m_imagePictures.size() != other.m_imagePictures.size()
        || m_guestPictures.size() != other.m_guestPictures.size()
        || m_textures.size() != other.m_textures.size()
        || m_proximityRevision != other.m_proximityRevision
        || !sameCustomFields(other.m_customFields))
        return false;
    // Images must match place by place in id and in whether they have a picture at all; the double
    // negation compares presence, not the pointers.
    for (qsizetype i = 0; i < m_floorPlanImages.size(); ++i) {
        const MNFloorPlanImage *here = m_floorPlanImages.at(i);
        const MNFloorPlanImage *there = other.m_floorPlanImages.at(i);
        if (here->id() != there->id() || !here->pixmap() != !there->pixmap())
            return false;
    }
    // Receives the positions of the guests and tables that differ. They are used below as indexes
    // into both plans' lists.
    InPlaceChanges changes;
    if (!differsInPlaceOnly(other, changes))
        return false;
    // A guest's picture is a link into its plan's store: one that differs
    // by place in the store is left to a whole copy.
    for (const qsizetype at : std::as_const(changes.guests)) {
        // Pictures are compared by their position in each plan's own store, as the pointers differ
        // by nature. Position 3 in both passes; no picture here (-1) against position 0 there is
        // refused.
        const MNGuest *here = m_guests.at(at);
        const MNGuest *there = other.m_guests.at(at);
        if ((here->picture() || there->picture())
            && m_guestPictures.indexOf(here->picture())
                    != other.m_guestPictures.indexOf(there->picture()))
            return false;
    }
    // Who sits where, by this plan's guests: the guests stand for each
    // other place by place.
    std::vector<QList<MNGuest *>> seating;
    seating.reserve(size_t(changes.tables.size()));
    if (!changes.tables.isEmpty()) {
        const MNAddressIndex positions(other.m_guests, 4);
        for (const qsizetype at : std::as_const(changes.tables)) {
            const MNTable *source = other.m_tables.at(at);
            // Seats are matched by number, so a table whose seat count changed cannot be edited in
            // place.
            if (source->seatCount() != m_tables.at(at)->seatCount())
                return false;
            QList<MNGuest *> seats(source->seatCount(), nullptr);
            for (int seat = 0; seat < source->seatCount(); ++seat) {
                if (const MNGuest *guest = source->guest(seat)) {
                    // The guest's position in the other plan picks this plan's guest at the same
                    // position. A seated guest that the other plan does not list makes the whole
                    // attempt fail.
                    const int place = positions.position(guest);
                    if (place < 0)
                        return false;
                    seats[seat] = m_guests.at(place);
                }
            }
            // Entry i of seating belongs to entry i of changes.tables; the loops below rely on the
            // two running in step.
            seating.push_back(std::move(seats));
        }
    }

    QList<MNGuest *> edited;
    QList<MNGroup *> regrouped;
    QSet<const MNGroup *> regroupedSet;
    edited.reserve(changes.guests.size());
    for (const qsizetype at : std::as_const(changes.guests)) {
        MNGuest *guest = m_guests.at(at);
        const MNGuest *source = other.m_guests.at(at);
        // Gender and age decide whether a group is a couple or a family.
        MNGroup *group = guest->group();
        // The comparison has to come before takeValuesOf, which overwrites the old gender and age.
        // The set keeps a group from being listed twice when two of its members change.
        if (group && (guest->gender() != source->gender() || guest->age() != source->age())
            && !regroupedSet.contains(group)) {
            regroupedSet.insert(group);
            regrouped.append(group);
        }
        guest->takeValuesOf(*source);
        edited.append(guest);
    }
    // Every seat that changes is emptied before any is taken, so that no
    // guest loses the table it is about to get.
    QList<MNTable *> tables;
    QList<TableSeat> seats;
    // Starts with the guests whose values changed, so one who also moves is reported once.
    QSet<const MNGuest *> told(edited.cbegin(), edited.cend());
    const auto tell = [&](MNGuest *guest) {
        if (!told.contains(guest)) {
            told.insert(guest);
            edited.append(guest);
        }
    };
    for (size_t i = 0; i < seating.size(); ++i) {
        MNTable *table = m_tables.at(changes.tables.at(qsizetype(i)));
        tables.append(table);
        for (int seat = 0; seat < table->seatCount(); ++seat) {
            MNGuest *now = table->guest(seat);
            // Unchanged seats are passed over, so the list of seats holds exactly those whose
            // occupant differs, including seats that end up empty.
            if (now == seating[i].at(seat))
                continue;
            seats.append(TableSeat { table, seat });
            if (now) {
                tell(now);
                table->setGuest(nullptr, seat);
            }
        }
    }
    // If A and B swap seats 0 and 1, the first pass empties and records both seats, and this pass
    // puts B on 0 and A on 1. Seats that should be empty need nothing here.
    for (size_t i = 0; i < seating.size(); ++i) {
        MNTable *table = tables.at(qsizetype(i));
        for (int seat = 0; seat < table->seatCount(); ++seat) {
            MNGuest *guest = seating[i].at(seat);
            if (guest && table->guest(seat) != guest) {
                tell(guest);
                table->setGuest(guest, seat);
            }
        }
        table->carryRevision(*other.m_tables.at(changes.tables.at(qsizetype(i))));
    }
    // The scores the plan had when it was settled; each table whose scores
    // change is told, as a rescore tells it.
    m_score = other.m_score;
    m_seatedGuestCount = other.m_seatedGuestCount;
    QList<MNTable *> rescored;
    for (qsizetype i = 0; i < m_tables.size(); ++i) {
        MNTable *table = m_tables.at(i);
        MNTable *source = other.m_tables.at(i);
        QList<MNSeatScoreVector> vectors = other.m_seatScoreVectors.value(source);
        const int score = other.m_tableScores.value(source, 0);
        const auto vectorsHere = m_seatScoreVectors.constFind(table);
        // A table with no entry in either map counts as changed, so it is reported even if its new
        // score is 0.
        const auto scoreHere = m_tableScores.constFind(table);
        if (scoreHere == m_tableScores.cend() || *scoreHere != score
            || vectorsHere == m_seatScoreVectors.cend() || *vectorsHere != vectors)
            rescored.append(table);
        // The comparison must be finished by now: inserting replaces the old entry and makes the
        // iterators found above invalid.
        m_seatScoreVectors.insert(table, std::move(vectors));
        m_tableScores.insert(table, score);
    }
    m_customFieldProximityFlag = other.m_customFieldProximityFlag;
    clearProximityCaches();
    clearTableCache();
    clearAssignmentLookups();
    // The last automatic assignment's moves stand while no seat changes.
    if (!seats.isEmpty())
        m_assignmentChanges.clear();

    // Told as the rescores, edits and seat changes that made the step.
    for (MNTable *table : std::as_const(rescored))
        emit eventScoreChangeTable(table);
    // All members hold the new state before the first signal, so a listener may read any part of
    // the plan. This list also holds guests whose values stayed the same but who gained or lost a
    // seat.
    if (!edited.isEmpty())
        emit eventEditGuests(edited);
    if (!regrouped.isEmpty())
        emit eventEditGroups(regrouped);
    if (!tables.isEmpty())
        emit eventEditTables(tables);
    if (!seats.isEmpty())
        emit eventEditSeats(seats);
    // Sent on every success, even when none of the lists above had an entry.
    emit eventModified();
    return true;
}

MNDocument::~MNDocument()
{
    // The complete form emits nothing and frees the textures too, so no listener is called from a
    // plan being destroyed.
    clear(true, true);
}

// With complete set, everything goes silently, textures included. Without it the plan lives on as
// a new one: it gets a new id, keeps its textures and tells its listeners. The room keeps its size
// unless resetRoom is set.
void MNDocument::clear(bool complete, bool resetRoom)
{
    m_webExportCode.clear();
    if (!complete) {
        // A new plan, never taken for the one it replaces.
        assignNewDocId();
        emit eventDocumentNameChange(QString());
        // The old elements still exist here, so a listener can let go of its pointers before they
        // are freed. The second eventClear, at the end, finds the plan empty.
        emit eventClear();
    }
    // Has to be noted now, because the fields are cleared before the signal that depends on it.
    const bool hadCustomFields = !m_customFields.isEmpty();
    m_path.clear();

    deleteElements(complete);
    m_proximityPairs.clear();
    m_proximitiesByLineage.reset();
    m_proximitiesMapped = true;
    // A fresh revision keeps the emptied proximities from passing as the earlier ones;
    // becomeInPlace compares these numbers.
    m_proximityRevision = MNObject::newRevision();
    m_guestFilter.clear();
    m_groupFilter.clear();
    m_hiddenCheckinFields.clear();
    m_customFields.clear();
    m_seatScoreVectors.clear();
    m_tableScores.clear();
    // They name seats of the plan just destroyed.
    m_assignmentChanges.clear();
    if (!complete && hadCustomFields)
        emit eventEditCustomFields();

    m_tableChartHeader.clearText();
    m_tableChartFooter.clearText();
    m_guestChartHeader.clearText();
    m_guestChartFooter.clearText();
    if (resetRoom) {
        m_roomWidth = 20.0;
        m_roomLength = 20.0;
    }
    m_fpBackgroundImage.picture = QPixmap();
    m_fpBackgroundImage.source = MNPictureSource();

    m_eventName.clear();
    m_venue.clear();
    m_eventNotes.clear();
    m_eventDate = QDate::currentDate();
    m_fixedCost = 0;
    m_costPerAdult = 0;
    m_costPerChild = 0;

    m_printOrientation = true;
    m_score = 0;
    m_seatedGuestCount = -1;

    // The design's items and pictures go; its layout and options stay (a
    // label sheet chosen once serves the next plan too).
    m_stationery.clear();
    invalidateStationeryRecords();

    m_customFieldProximityFlag.reset();
    clearProximityCaches();
    clearTableCache();
    clearAssignmentLookups();
    // No defaults are put back here; visualizationColoursAsWritten adds them to the copy it
    // returns.
    m_visualizationColours.clear();

    if (!complete) {
        emit eventClear();
        emit eventModified();
    }
}

// Tables go before the guests they seat, and the pictures go after the images and guests that link
// to them.
void MNDocument::deleteElements(bool withTextures)
{
    deleteFromEnd(m_tables);
    deleteFromEnd(m_shapes);
    deleteFromEnd(m_floorPlanImages);
    deleteFromEnd(m_texts);
    deleteFromEnd(m_walls);
    deleteFromEnd(m_guests);
    deleteFromEnd(m_groups);
    // Told once the group list is empty, so that names of deleted groups are not looked up again.
    groupNameIndexChanged(*this);
    delete m_floorPlanColourKey;
    // Needed because delete leaves the pointer as it was: assignment sets a key only if the source
    // has one, and a stale pointer would be deleted again later.
    m_floorPlanColourKey = nullptr;
    delete m_tablePlanColourKey;
    m_tablePlanColourKey = nullptr;

    deleteFromEnd(m_imagePictures);
    deleteFromEnd(m_guestPictures);
    if (withTextures) {
        deleteFromEnd(m_textures);
        // The flags go by texture position, so they mean nothing once the textures are gone.
        m_texturesInUse.clear();
    }
}

// The maps are keyed by table address. Left in place after the tables are deleted, an entry could
// be taken for that of a new table created at the same address.
void MNDocument::resetScoreCaches()
{
    m_score = 0;
    m_seatScoreVectors.clear();
    m_tableScores.clear();
}

// Setting the path it already has emits nothing, so listeners hear of real changes alone.
void MNDocument::setPath(const QString &path)
{
    if (path == m_path)
        return;
    m_path = path;
    emit eventDocumentNameChange(m_path);
}

void MNDocument::setNeedsSaving(bool needsSaving)
{
    if (needsSaving == m_needsSaving)
        return;
    m_needsSaving = needsSaving;
    emit eventNeedsSavingChange();
}

// For changes made to the plan's data without going through a method that emits the signal itself.
// Nothing is stored here.
void MNDocument::noteOutsideChange()
{
    emit eventModified();
}

void MNDocument::beginSignalBlock()
{
    // Blocks nest by counting: the outermost call, which finds a depth of 0, is the one that
    // blocks. Signals emitted meanwhile are discarded.
    if (m_signalBlockDepth++ == 0)
        blockSignals(true);
}

void MNDocument::endSignalBlock()
{
    // An end without a begin is ignored, so the depth cannot become negative and spoil the next
    // block. After two begins, the first end leaves the depth at 1 and the second unblocks.
    if (m_signalBlockDepth <= 0)
        return;
    if (--m_signalBlockDepth == 0)
        blockSignals(false);
}

void MNDocument::abortProcessing()
{
    // This raises a flag and returns at once; running work stops only where it checks the flag.
    m_abortRequested = true;
}

void MNDocument::resizeSortKeyCache()
{
    // Leaves room for 100 keys beyond the plan's elements, with a floor of 500: 250 elements give
    // 500, 1000 give 1100.
    setSortKeyCacheSize(qMax(500, int(m_tables.size() + m_groups.size() + m_guests.size()) + 100));
}

void MNDocument::clearProximityCaches()
{
    m_nextToOrNearGuests.reset();
    m_nearNotNextToGuests.reset();
}

void MNDocument::clearTableCache()
{
    m_nearbyTables.reset();
}

void MNDocument::invalidateStationeryRecords()
{
    // The records point into the stationery design and may show custom values, so this must be
    // called whenever the design or the custom fields are replaced.
    deleteFromEnd(m_stationeryRecords);
    m_stationeryTextsStale = true;
}

void MNDocument::clearAssignmentLookups()
{
    // Swapped out so the memory of a large plan's matrices is given back.
    std::vector<quint8>().swap(m_solverProximityMatrix);
    std::vector<std::vector<quint8>>().swap(m_solverCustomFieldMatrices);
    m_solverGuestIndex.clear();
}

MNPixmap *MNDocument::addImagePicture(const MNPixmap &picture)
{
    // The store belongs to the plan, and deleteElements frees its pictures, so a link to one must
    // not be used after that.
    return picture.storeOnce(m_imagePictures);
}

MNPixmap *MNDocument::addGuestPicture(const MNPixmap &picture)
{
    return picture.storeOnce(m_guestPictures);
}

// Guests that are not in this plan are dropped; the caller's order and any duplicates are kept.
void MNDocument::setGuestFilter(const QList<MNGuest *> &guests)
{
    const QSet<MNGuest *> own(m_guests.cbegin(), m_guests.cend());
    QList<MNGuest *> filter;
    for (MNGuest *guest : guests) {
        if (own.contains(guest))
            filter.append(guest);
    }
    // Compared after the foreign guests are dropped: a list made up of them alone counts as empty
    // and sends no signal if the filter was empty already.
    if (filter == m_guestFilter)
        return;
    m_guestFilter = filter;
    emit eventModified();
}

// Follows the same rules as setGuestFilter: foreign groups are dropped, and an unchanged result is
// not announced.
void MNDocument::setGroupFilter(const QList<MNGroup *> &groups)
{
    const QSet<MNGroup *> own(m_groups.cbegin(), m_groups.cend());
    QList<MNGroup *> filter;
    for (MNGroup *group : groups) {
        if (own.contains(group))
            filter.append(group);
    }
    if (filter == m_groupFilter)
        return;
    m_groupFilter = filter;
    emit eventModified();
}

void MNDocument::setCustomFields(const QList<MNCustomGuestField> &fields,
                                 const QList<MNGuest *> &renameGuests, bool notify)
{
    // Must be read before the fields are replaced. If the old fields had proximities and the new
    // ones have none, a rescore is still needed to take their share out of the score.
    const bool hadFieldProximities = hasCustomFieldProximities();
    m_customFields = fields;
    const QString pattern = userSettings() ? userSettings()->defaultDisplayName() : QString();
    const QSet<MNGuest *> own(m_guests.cbegin(), m_guests.cend());
    for (MNGuest *guest : renameGuests) {
        // Names are formatted after the new fields are in place, and guests of another plan are
        // skipped.
        if (own.contains(guest))
            guest->setDisplayName(formatDisplayName(guest, pattern, true));
    }
    // The remembered answer belongs to the old fields, so it is dropped before
    // hasCustomFieldProximities is asked again.
    m_customFieldProximityFlag.reset();
    clearAssignmentLookups();
    // Their texts may show custom values.
    invalidateStationeryRecords();
    // The fields' proximities enter the score.
    if (hadFieldProximities || hasCustomFieldProximities())
        rescore();
    // Always: views holding the old fields must let go of them.
    emit eventEditCustomFields();
    // The flag governs this refresh alone; the signal for the fields is sent either way.
    if (notify)
        emit eventRefresh();
}

// With clearFirst the chosen colours are lost and the defaults built afresh. Without it, entries
// of properties that still exist are kept and completed.
void MNDocument::updateVisualizationColours(bool clearFirst)
{
    if (clearFirst) {
        m_visualizationColours.clear();
        fillVisualizationColours(m_visualizationColours);
    } else {
        m_visualizationColours = visualizationColoursAsWritten();
    }
}

MNVisualizationColours MNDocument::visualizationColoursAsWritten() const
{
    // Entries of properties the plan no longer has are dropped.
    MNVisualizationColours kept;
    // Works on a copy, so asking for the colours leaves those of the plan as they are.
    MNVisualizationColours colours = m_visualizationColours;
    const QStringList names = colours.propertyNames(false, false);
    for (const QString &name : names) {
        if (isGuestPropertyName(name))
            kept.entry(name) = colours.entry(name);
    }
    // Runs after the kept entries are in place, so they are brought up to date rather than
    // replaced by new ones.
    fillVisualizationColours(kept);
    return kept;
}

void MNDocument::fillVisualizationColours(MNVisualizationColours &colours) const
{
    const QString gender = QStringLiteral("Gender");
    // Added only when missing, so colours already chosen for genders survive. Names and colours
    // pair up by position: blue for male, pink for female, grey for undefined.
    if (!colours.contains(gender)) {
        const QList<QColor> defaults { QColor(118, 193, 245), QColor(253, 181, 242),
                                       QColor(217, 217, 217) };
        QList<MNColourPair> pairs;
        for (const QColor &colour : defaults)
            pairs.append(MNColourPair { colour, colour });
        colours.setEntry(gender, 1, 1, 0,
                         { MNGuest::genderName(MNGuest::Male), MNGuest::genderName(MNGuest::Female),
                           MNGuest::genderName(MNGuest::GenderUndefined) },
                         pairs);
    }

    QSet<QString> courseSet;
    for (const MNGuest *guest : std::as_const(m_guests)) {
        const QStringList courses = guest->mealCourses();
        for (const QString &course : courses) {
            // Trimmed before it enters the set, so " Soup" and "Soup" count as one course, and
            // blank courses are left out.
            const QString trimmed = course.trimmed();
            if (!trimmed.isEmpty())
                courseSet.insert(trimmed);
        }
    }
    QStringList courses(courseSet.cbegin(), courseSet.cend());
    // A QSet has no dependable order, so without sorting the same plan could list its courses
    // differently from run to run.
    courses.sort();
    colours.updateEntry(QStringLiteral("Meal"), 1, 1, courses);
    colours.updateEntry(QStringLiteral("Group"), 2, 2, groupNames(false));

    for (const MNCustomGuestField &field : std::as_const(m_customFields)) {
        switch (field.type()) {
        case MNGuestProperty::YesNo:
            colours.updateEntry(field.name(), 1, 1,
                                { QStringLiteral("No"), QStringLiteral("Yes") });
            break;
        case MNGuestProperty::Selection:
            colours.updateEntry(field.name(), 1, 2, field.allowedValues());
            break;
        case MNGuestProperty::Tags: {
            QStringList tags;
            QSet<QString> seen;
            for (const MNGuest *guest : std::as_const(m_guests)) {
                // Empty parts are kept, so a guest without tags yields one empty tag, which gets
                // an entry of its own, unlike a blank meal course.
                const QStringList parts = guestPropertyText(guest, field, false)
                                                  .split(QLatin1Char(','), Qt::KeepEmptyParts);
                // "a, b" holds the tag "b", as the seats and the colour key read it.
                for (const QString &part : parts) {
                    const QString tag = part.trimmed();
                    if (!seen.contains(tag)) {
                        seen.insert(tag);
                        tags.append(tag);
                    }
                }
            }
            // Sorted so that the order does not depend on which guest happens to hold a tag first.
            tags.sort();
            colours.updateEntry(field.name(), 1, 1, tags);
            break;
        }
        default:
            // Fields of other types, such as free text, get no colour entry.
            break;
        }
    }
}

// Keeps plan order. The pointers are the plan's own guests, so the list must not outlive them.
QList<MNGuest *> MNDocument::acceptedGuests() const
{
    QList<MNGuest *> accepted;
    for (MNGuest *guest : m_guests) {
        if (guest->rsvp() == MNGuest::RsvpAccepted)
            accepted.append(guest);
    }
    return accepted;
}

QStringList MNDocument::tableDescription(const MNTable *table) const
{
    if (!table)
        return QStringList();
    const double chair = chairSize();
    const int shape = table->shape();
    const QLocale locale;
    // Takes metres, converts to the plan's units and writes two decimals in the user's locale: 1.5
    // metres reads "1.50" or "1,50".
    const auto number = [&](double metres) {
        return locale.toString(convertLength(metres, MNUnitMetres, m_units), 'f', 2);
    };
    // An auto-sized table gets its measures from the chair size instead of its stored size.
    const double across =
            table->isAutoSize() ? table->autoSizeAcross(chair) : table->sizeAcross(chair);

    QString size;
    if (shape == MNTable::Circular) {
        size = number(across);
    } else if (shape == MNTable::Rectangular
               || (shape >= MNTable::Custom && shape <= MNTable::HalfSerpentine)) {
        const double down =
                table->isAutoSize() ? table->autoSizeDown(chair) : table->sizeDown(chair);
        // The longer side comes first whichever way the table is turned: 0.9 across and 2.4 down,
        // in metres, give "2.40 x 0.90".
        size = QStringLiteral("%1 x %2").arg(number(qMax(across, down)),
                                             number(qMin(across, down)));
    }
    // The old head tables have no size of their own.
    if (!size.isEmpty()) {
        size += QLatin1Char(' ')
                + termFor(m_units == MNUnitFeet ? QStringLiteral("feet")
                                                : QStringLiteral("metres"));
        if (shape == MNTable::EShaped)
            size += tr(" (%1 sections)").arg(table->sections().size());
    }

    // The three entries keep their places: shape, size, seat count. The size may be empty, but it
    // is still there, so callers can go by position; a null table gives an empty list instead.
    return { termFor(MNTable::shapeName(shape, true)), size, QString::number(table->seatCount()) };
}

// Compiled here, where the element types its signals carry are complete.
#include "moc_mndocument.cpp"
