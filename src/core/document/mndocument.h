// The plan: one event with its guests, groups, tables, floor-plan objects,
// proximities, custom fields, pictures, appearance and stationery design.
// It is the only thing that changes the plan and the only thing that emits.
#pragma once

#include "mncustomvalues.h"
#include "mnfreeplaces.h"
#include "mngradient.h"
#include "mnguestproperty.h"
#include "mnobject.h"
#include "mnheaderfooter.h"
#include "mnpixmap.h"
#include "mnplanlook.h"
#include "mnseating.h"
#include "mnstationerydocument.h"
#include "mnvisualizationcolours.h"

#include <QColor>
#include <QDate>
#include <QFont>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPair>
#include <QPixmap>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class MNColourKey;
class MNFloorPlanImage;
class MNGroup;
class MNGuest;
class MNPartialGroup;
class MNPixmap;
class MNShape;
class MNTable;
class MNText;
class MNWall;
class MNGroupContact;
class MNGuestContact;
class MNSection;
class QPointF;

// A seat of a table: how seat changes travel in signals.
struct TableSeat
{
    MNTable *table = nullptr;
    int seat = -1;
    bool operator==(const TableSeat &o) const { return table == o.table && seat == o.seat; }
};

// One request of seatGuests: put this guest on this seat.
struct GuestTableSeat
{
    MNGuest *guest = nullptr;
    MNTable *table = nullptr;
    int seat = -1;
};

// A guest's move during a live automatic assignment (null table and -1 for no seat).
struct AssignmentChange
{
    MNGuest *guest = nullptr;
    TableSeat from;
    TableSeat to;
};

// The picture under the floor plan.
struct MNFloorPlanBackgroundImage
{
    QString name;
    QPixmap picture;
    // The bytes the picture was read from while it is only their stand-in.
    MNPictureSource source;
    double width = 0.0;
    double height = 0.0;
    bool constrained = false;
};

// A pair of guests in canonical order (the lesser pointer first).
using MNGuestPair = QPair<MNGuest *, MNGuest *>;
using MNProximityTable = QHash<MNGuestPair, int>;
// Proximities keyed by the lineages of the two guests, the lesser first.
using MNLineageProximities = QHash<QPair<quint64, quint64>, int>;

// The room, chair and grid sizes of a plan in one unit.
struct MNDimensions
{
    double roomWidth = 0.0;
    double roomLength = 0.0;
    double chairSize = 0.0;
    bool drawGrid = false;
    bool printGrid = false;
    bool snapGrid = false;
    int gridSize = 0;
    double snapSize = 0.0;
};

class MNDocument : public QObject, public MNSeating
{
    Q_OBJECT
public:
    MNDocument();
    MNDocument(const MNDocument &other);
    MNDocument &operator=(const MNDocument &other);
    // Whether the plan writer would write both plans alike: every element,
    // value, picture and setting the plan file keeps, compared as the file
    // keeps it (defined beside the writer, in core/files/mnplancompare.cpp).
    // What the file leaves out (the identity, the path, the mark, scores,
    // caches, pictures nothing shows) and the view state written with a plan
    // are not compared.
    bool sameContent(const MNDocument &other) const;
    // The positions of the guests whose own values differ and of the
    // tables where someone else sits, between plans whose guests stand for
    // each other place by place.
    struct InPlaceChanges
    {
        QList<qsizetype> guests;
        QList<qsizetype> tables;
    };
    // Whether the plans would be written alike but for what changes lists
    // (nothing when they would be written alike).
    bool differsInPlaceOnly(const MNDocument &other, InPlaceChanges &changes) const;
    // Becomes other, a copy of this plan or of one it was copied from, in
    // place when the two differ in nothing but guests' own values and who
    // sits where: every element stays where it is, those guests and seats
    // take other's, and the change is told as the edits and seat changes
    // that made it. False, changing nothing, otherwise.
    bool becomeInPlace(const MNDocument &other);
    ~MNDocument() override;

    // Canonical key of a guest pair.
    static MNGuestPair guestPair(MNGuest *a, MNGuest *b)
    {
        return a < b ? MNGuestPair(a, b) : MNGuestPair(b, a);
    }

    // ---- identity, lifecycle, registry, pictures, additions, counts ----
    void clear(bool complete, bool resetRoom);

    // An 11-digit hex text made at construction and by a reset; copies keep it.
    QString id() const { return m_id; }
    // The id a plan file carries.
    void setId(const QString &id) { m_id = id; }
    // The web export names the plan on the service by this secret: 32 hex
    // digits from the system's secure generator, made at the first web export
    // and kept in the plan file. Empty until then; a new plan starts empty.
    QString webExportCode() const { return m_webExportCode; }
    void setWebExportCode(const QString &code) { m_webExportCode = code; }
    // The code, made (and the plan marked as needing saving) when it has none.
    QString ensureWebExportCode();
    // The guests' cards (version 3.0, else 2.1) one after another in list
    // order, UTF-8, written through a temporary file; false, with a warning
    // in the log, when the file could not be written.
    bool writeVCardFile(const QList<MNGuest *> &guests, const QString &path, bool version3) const;
    QString path() const { return m_path; }
    // Emits eventDocumentNameChange when the path changes.
    void setPath(const QString &path);
    // Whether the plan needs saving: its content or the view state kept with
    // it differs from when it was last opened or saved. Derived by the plan's
    // history (MNUndoStack) alone, which emits eventNeedsSavingChange.
    bool needsSaving() const { return m_needsSaving; }
    // A change of the plan's content made outside the document (positions
    // written by the floor plan, a stationery design changed in place):
    // emits eventModified, so that the history takes it in.
    void noteOutsideChange();
    QString undoLabel() const { return m_undoLabel; }
    void setUndoLabel(const QString &label) { m_undoLabel = label; }
    // Metres; every table size and neighbourhood of this plan uses it.
    double chairSize() const override { return m_chairSize; }
    void setChairSize(double chairSize) { m_chairSize = chairSize; }

    // Nested blocking of this document's signals during bulk changes; signals
    // emitted meanwhile are lost.
    void beginSignalBlock();
    void endSignalBlock();

    // Sizes the natural-sort key cache for this plan's names.
    void resizeSortKeyCache();
    void clearProximityCaches();
    void clearTableCache();
    void invalidateStationeryRecords();
    void clearAssignmentLookups();

    const QList<MNTable *> &tables() const { return m_tables; }
    const QList<MNGuest *> &guests() const { return m_guests; }
    const QList<MNGroup *> &groups() const { return m_groups; }
    const QList<MNShape *> &shapes() const { return m_shapes; }
    const QList<MNText *> &texts() const { return m_texts; }
    const QList<MNWall *> &walls() const { return m_walls; }
    const QList<MNFloorPlanImage *> &floorPlanImages() const { return m_floorPlanImages; }
    const QList<MNPixmap *> &guestPictures() const { return m_guestPictures; }
    const QList<MNPixmap *> &imagePictures() const { return m_imagePictures; }
    const QList<MNPixmap *> &textures() const { return m_textures; }
    const QList<bool> &texturesInUse() const { return m_texturesInUse; }
    const QList<MNGuest *> &guestFilter() const { return m_guestFilter; }
    const QList<MNGroup *> &groupFilter() const { return m_groupFilter; }
    const MNProximityTable &proximityTable() const
    {
        if (!m_proximitiesMapped)
            mapProximities();
        return m_proximityPairs;
    }
    // The element with this id (kept by undo snapshots, redo and import, so a
    // window's choice follows its element by it); null when none has it.
    MNTable *tableWithId(const QString &id) const;
    MNGroup *groupWithId(const QString &id) const;
    MNGuest *guestWithId(const QString &id) const;
    // Guests or groups of other plans are left out; a change marks the plan as
    // needing saving and emits eventModified.
    void setGuestFilter(const QList<MNGuest *> &guests);
    void setGroupFilter(const QList<MNGroup *> &groups);
    // Replaces the custom fields; the guests given get the display name the
    // default pattern gives them now. Always emits eventEditCustomFields, so no
    // view keeps the old fields; with notify eventRefresh follows. Rescores when
    // the old or new fields carry proximities. The needs-saving flag is left
    // to the caller.
    void setCustomFields(const QList<MNCustomGuestField> &fields,
                         const QList<MNGuest *> &renameGuests, bool notify);
    // Brings the visualisation colours in step with the plan's properties and
    // values; colours already given stay. Emits nothing.
    void updateVisualizationColours(bool clearFirst);
    // The colours as the plan writer writes them: brought in step first.
    MNVisualizationColours visualizationColoursAsWritten() const;
    const MNVisualizationColours &visualizationColours() const { return m_visualizationColours; }
    // Metres.
    double roomWidth() const { return m_roomWidth; }
    double roomLength() const { return m_roomLength; }

    // Store a picture once (same size and pixels) and return the stored one.
    MNPixmap *addImagePicture(const MNPixmap &picture);
    MNPixmap *addGuestPicture(const MNPixmap &picture);

    // Guests whose RSVP is accepted, in guest-list order.
    QList<MNGuest *> acceptedGuests() const;
    // Kind, size and seat count, as the summary lists a table.
    QStringList tableDescription(const MNTable *table) const;

    // Additions: each appends the new element, sets the needs-saving flag and
    // emits its new-element signal, then eventModified.
    MNGroup *addGroup(const QString &id, const MNGroupContact &contact, const QString &name,
                      const QString &notes);
    // The guest holds a value for every custom field of the plan: the one
    // given for the field, else the field's default.
    MNGuest *addGuest(const QString &id, bool anonymous, const QString &displayName,
                      const QString &title, const QString &firstName, const QString &lastName,
                      const QString &suffix, const QString &meal, int gender, int age, bool locked,
                      const QString &notes, const MNPixmap &picture, bool vip, int rsvp,
                      const QString &special, const MNGuestContact &contact,
                      const MNCustomValues &customValues, MNGroup *group, bool rescore);
    // pictureIndex selects a stored guest picture; any other value gives none.
    MNGuest *addGuestWithPictureIndex(const QString &id, bool anonymous, const QString &displayName,
                                      const QString &title, const QString &firstName,
                                      const QString &lastName, const QString &suffix,
                                      const QString &meal, int gender, int age, bool locked,
                                      const QString &notes, int pictureIndex, bool vip, int rsvp,
                                      const QString &special, const MNGuestContact &contact,
                                      const MNCustomValues &customValues, MNGroup *group,
                                      bool rescore);
    MNTable *addTable(const QString &id, int shape, const QString &name, int seatsAcross,
                      int seatsDown, int seatsAcross2, int seatsDown2,
                      const QList<MNSection> &sections, const QPointF &position, double z,
                      const QString &notes, bool vipTable, bool autoSize, double sizeAcross,
                      double sizeDown, int angle, bool usesCustomSeatNumbers,
                      const QStringList &customSeatNumbers, int seatsNumberedFrom,
                      bool seatsNumberedClockwise, bool numberSeatsBySection, bool spaceSeatsEvenly,
                      const MNGradient &colour, int end1Curve, int end2Curve);
    // Tables the caller made, taken over into the plan together and
    // announced once: eventRefresh, then eventModified, so that every pane
    // rebuilds once however many there are. Null tables and tables the plan
    // holds already are left out.
    void addTables(const QList<MNTable *> &tables);
    MNShape *addShape(const QString &id, int kind, const QString &name, const QPointF &position,
                      double z, const QString &notes, double width, double height, int angle,
                      const QFont &font, const QColor &fontColour, const MNGradient &inside,
                      const QColor &outline);
    MNText *addText(const QString &id, const QString &text, const QPointF &position, double z,
                    int angle, const QFont &font, const QColor &colour);
    MNWall *addWall(const QString &id, const QPointF &position, const QList<QPointF> &points,
                    double thickness, const QColor &colour, double z);
    MNFloorPlanImage *addFloorPlanImage(const QString &id, const MNPixmap &picture,
                                        const QPointF &position, double z, const QString &notes,
                                        bool keepAspect, double width, double height, int angle);
    // Null, and nothing added, for an index outside the image-picture store.
    MNFloorPlanImage *addFloorPlanImageWithPictureIndex(const QString &id, int pictureIndex,
                                                        const QPointF &position, double z,
                                                        const QString &notes, bool keepAspect,
                                                        double width, double height, int angle);
    MNPixmap *findFloorPlanImagePixmap(const QPixmap &picture) const;
    // Refuses a table of another plan and an index that is no insertion point.
    bool insertSeat(MNTable *table, int seatIndex, bool rescore);
    QString nextTableName() const;
    QString nextSeatRowName() const;
    // The next count free names at once, each counting the ones before it
    // and those taken as used: a batch of tables named without asking the
    // plan again for every one.
    QStringList nextTableNames(int count, const QStringList &taken = {}) const;
    QStringList nextSeatRowNames(int count, const QStringList &taken = {}) const;
    MNTable *findSeatRowByName(const QString &name, bool exact) const;
    // Round the table order; null for a table that is not in the plan.
    MNTable *nextTable(MNTable *table, bool skipTablesWithoutSeats) const;
    MNTable *previousTable(MNTable *table, bool skipTablesWithoutSeats) const;

    // Counts
    int guestCount() const { return m_guests.size(); }
    int groupCount() const { return m_groups.size(); }
    int tableCount() const { return m_tables.size(); }
    int shapeCount() const { return m_shapes.size(); }
    int textCount() const { return m_texts.size(); }
    int wallCount() const { return m_walls.size(); }
    int imageCount() const { return m_floorPlanImages.size(); }
    int proximityCount() const { return proximityTable().size(); }
    int acceptedGuestCount() const;
    int unlockedGuestCount() const;
    int incompatibleRsvpSeatedCount() const;
    int movableGroupMemberCount(const MNGroup *group, bool vipOnly) const;
    int totalSeatCount() const;
    int lockedSeatCount(const MNTable *table) const;
    int unlockedSeatTotal() const;
    int tableCountOfShape(int shape) const;
    // Note the order of the counters, which is not that of the RSVP codes.
    void countGuestsByRsvp(int &unset, int &sent, int &accepted, int &declined, int &cancelled,
                           int &arrived) const;

    // ---- seating score and nearby tables ----
    // Clears the proximity lookups and the nearby tables around the full rescore.
    void rescore() override;
    void rescoreTable(MNTable *table, bool penaliseVipOffVipSeat) override;
    void rescoreTables(const QList<MNTable *> &changed) override;
    // Tables whose centres lie less than 5 metres (835 plan units) away, in
    // plan order; the lookup for all tables is built on first use.
    QList<MNTable *> nearbyTables(MNTable *table) const override;
    // Kept until the custom fields' proximities change or the plan is cleared.
    bool hasCustomFieldProximities() const override;
    // The same answer, worked out afresh and not kept.
    bool scanCustomFieldProximities() const;

    // The first table named so (trimmed; also ignoring case unless exactOnly);
    // moreThanOne tells whether a second one matches.
    MNTable *findTableByName(const QString &name, bool exactOnly,
                             bool skipSeatRowsInExactMatch = false,
                             bool *moreThanOne = nullptr) const;
    QList<MNTable *> allTables() const;
    QList<MNTable *> tablesOfShape(int shape) const;
    // Null for an index outside the list.
    MNText *textAt(int index) const;
    MNWall *wallAt(int index) const;

    // ---- seat operations, proximities, applying solutions, unseating ----
    // The document's side of the seating.
    bool findGuest(const MNGuest *guest, MNTable **table = nullptr,
                   int *seat = nullptr) const override;
    // A one-request seatGuests.
    void assignGuest(MNGuest *guest, MNTable *table, int seat, bool rescore, bool notify) override;
    // The seat's occupant loses its table; the guest's previous seat is left as it is.
    void setOccupant(MNTable *table, int seat, MNGuest *guest) override;
    // 2 for the same guest or a pair without a stored level, in either order.
    int proximity(MNGuest *guest1, MNGuest *guest2) const override;
    MNProximityTable proximities() const override;
    // Through Yes/No and Selection fields only; 2 otherwise and for an index
    // outside the custom fields.
    int customFieldProximity(int fieldIndex, MNGuest *guest1, MNGuest *guest2) const override;

    // Puts each guest on its seat in list order, swapping with or displacing the
    // occupant. Sets the needs-saving flag even when nothing moved. Requests for
    // a guest or table of another plan, or a seat the table lacks, are skipped.
    void seatGuests(const QList<GuestTableSeat> &requests, bool rescore, bool notify);
    // Takes each listed guest that has a seat off it.
    void unassignGuests(const QList<MNGuest *> &guests, bool rescore, bool notify);
    void unassignGuest(MNGuest *guest, bool rescore, bool notify);
    // Unlocks and unseats every seated guest whose RSVP state no longer allows
    // a seat.
    void unassignGuestsWithIncompatibleRsvp();
    // In seat order.
    QList<MNGuest *> unlockedGuestsAtTable(MNTable *table) const;
    // Gives the table newCount seats, first closing its guests up towards seat
    // 0 so that as few as possible lose their seat.
    void resizeTableSeats(MNTable *table, int newCount, bool rescore, bool notify);
    // Copies a candidate seating of this plan into it; locked guests keep their
    // seats. With recordChanges the guests' moves replace assignmentChanges().
    void applySeatingSolution(MNSeating *solution, bool recordChanges);
    const QList<AssignmentChange> &assignmentChanges() const { return m_assignmentChanges; }

    // Level 2 removes the pair's entry.
    void setProximity(MNGuest *guest1, MNGuest *guest2, int level, bool rescore, bool notify);
    // Adds the pairs to the sets of their levels; the sets are not cleared
    // first. With onlyWithin a pair needs one of its guests in guests.
    void proximityPairsByLevel(bool seatedOnly, bool includeCustomFields, bool onlyWithin,
                               const QSet<MNGuest *> &guests, QSet<MNGuestPair> &nextTo,
                               QSet<MNGuestPair> &near, QSet<MNGuestPair> &notNextTo,
                               QSet<MNGuestPair> &notNear, QSet<MNGuestPair> &nearNotNextTo) const;
    void buildNearNotNextGuestSet() const;
    void removeGuestFromGroup(MNGuest *guest, bool notify);

    // "Top, seat 3"; unseatedText for a guest without a seat.
    QString tableAndSeatText(const MNGuest *guest, bool withSeat,
                             const QString &unseatedText) const;
    QList<MNGroup *> sortedGroups() const;
    // Members that are not locked and may have a seat by their RSVP state.
    QList<MNGuest *> movableGroupMembers(const MNGroup *group, bool vipOnly) const;
    // New ids for guests whose barcode text repeats an earlier guest's; emits
    // nothing and leaves the needs-saving flag to the caller.
    void makeBarcodeIdsUnique();
    // Each repeated barcode text once, in the order its first repeat is met.
    QStringList duplicatedBarcodeIds() const;
    // Text values made single-line; other values unchanged.
    static QVariant singleLineValue(const QVariant &value);
    // Field name to the guest's value as text, without terms.
    QHash<QString, QString> customValueTexts(const MNGuest *guest) const;
    // Null for an index outside the list.
    MNFloorPlanImage *floorPlanImage(int index) const;
    const MNFloorPlanBackgroundImage &floorPlanBackgroundImage() const
    {
        return m_fpBackgroundImage;
    }
    // The stored texture with the same pixels, or a stored copy.
    MNPixmap *addTexture(const MNPixmap &picture);

    // Display names from misc/default_display_name; without allGuests only the
    // names that still follow previousFormat.
    void applyDisplayNameFormat(const QString &previousFormat, bool allGuests);
    void resetDisplayName(MNGuest *guest);
    void refreshAnonymousGuests();
    // Adds or removes the full stop after Mr, Mrs, Ms and Miss, by what the
    // first such title has.
    void toggleTitleFullStops();
    void updateSuffixSortOrder();
    void updateTitleSortOrder();
    // "metres"/"m", "feet"/"ft"; empty for other units.
    static QString lengthUnitName(int unit, bool abbreviated);

    // ---- deletions, edits, group membership and proximity edits ----
    // Deletions. Each announces every element that goes while it is still in
    // the plan, sets the needs-saving flag and ends with eventModified; the
    // elements are freed after the closing signals. Null elements and elements
    // of other plans are skipped.
    void deleteGuests(const QList<MNGuest *> &guests, bool rescore, bool deleteEmptyGroups);
    // The group with its members.
    void deleteGroup(MNGroup *group, bool rescore);
    void deleteGroups(const QList<MNGroup *> &groups, bool rescore);
    void deleteTable(MNTable *table, bool rescore);
    // Seats are given by their index before any of them goes; the later seats
    // of a table move down.
    void deleteSeats(const QList<TableSeat> &seats, bool rescore);
    void deleteShape(MNShape *shape);
    // The picture stays in the store until pictures are pruned.
    void deleteFloorPlanImage(MNFloorPlanImage *image);
    void deleteText(MNText *text);
    void deleteWall(MNWall *wall);

    // Edits: each changes only what differs and emits nothing when nothing
    // does. One-line texts are compared single-lined. A custom field with no
    // value in customValues keeps the guest's own.
    void editGuest(MNGuest *guest, bool anon, const QString &displayName, const QString &title,
                   const QString &firstName, const QString &lastName, const QString &suffix,
                   const QString &meal, int gender, int age, bool locked, const QString &notes,
                   const MNPixmap &picture, bool vip, int rsvp, const QString &special,
                   const MNGuestContact &contact, const MNCustomValues &customValues);
    void setGuestLocked(MNGuest *guest, bool locked, bool notify);
    // A seated guest whose new state allows no seat is unlocked and unseated.
    void setGuestRsvp(MNGuest *guest, int rsvp);
    void setGuestVip(MNGuest *guest, bool vip);
    void setGuestNotes(MNGuest *guest, const QString &notes);
    // members must hold the group's members (in a new order); any other list
    // leaves them as they are. Group links are not changed here.
    void editGroup(MNGroup *group, const MNGroupContact &contact, const QString &name,
                   const QString &notes, const QList<MNGuest *> &members);
    void renameGroup(MNGroup *group, const QString &name);
    // Announces a group changed directly (eventEditGroups, then eventModified).
    void groupEdited(MNGroup *group);
    // For building groups during an import: they emit nothing.
    void setGroupContact(MNGroup *group, const MNGroupContact &contact);
    void setGroupNotes(MNGroup *group, const QString &notes);
    // An E-shaped table gets as many seats as its sections hold, whatever
    // across says. Seats that go move their guests into free seats where they fit.
    void editTable(MNTable *table, const QString &name, int shape, int across, int down,
                   int across2, int down2, const QList<MNSection> &sections, const QString &notes,
                   bool vipTable, bool autoSize, double sizeAcross, double sizeDown, int angle,
                   bool usesCustomSeatNumbers, const QStringList &customSeatNumbers,
                   int seatsNumberedFrom, bool seatsNumberedClockwise, bool numberSeatsBySection,
                   bool spaceSeatsEvenly, const MNGradient &fill, int end1Curve, int end2Curve);
    void renameTable(MNTable *table, const QString &name);
    // The bulk table edits announce all the given tables when any changed.
    void setTablesFill(const QList<MNTable *> &tables, const MNGradient &fill);
    // E-shaped tables are left alone.
    void setTablesSeatCounts(const QList<MNTable *> &tables, int across, int down, int across2,
                             int down2);
    void setTablesShape(const QList<MNTable *> &tables, int shape);
    // With autoSize the stored sizes stay as they are.
    void setTablesSize(const QList<MNTable *> &tables, bool autoSize, double sizeAcross,
                       double sizeDown);
    void editShape(MNShape *shape, int kind, const QString &text, const QString &notes,
                   double width, double height, int angle, const QFont &font,
                   const QColor &fontColour, const MNGradient &fill, const QColor &outlineColour);
    // A null picture leaves the image's picture as it is.
    void editFloorPlanImage(MNFloorPlanImage *image, const MNPixmap &picture, const QString &notes,
                            bool constrained, double width, double height, int angle);
    void editText(MNText *text, const QString &string, int angle, const QFont &font,
                  const QColor &colour);

    // Group membership. A guest already in the group moves to its end.
    void moveGuestsToGroup(MNGroup *group, const QList<MNGuest *> &guests);
    void moveGuestToGroup(MNGroup *group, MNGuest *guest);

    // Proximities. The other guest and the level of every stored pair with the guest.
    QList<QPair<MNGuest *, int>> proximitiesOfGuest(MNGuest *guest) const;
    // Scopes: 0 all guests, 1 same group, 2 seated next to each other, 3 same
    // table, 4 same table section. A pair is changed when its level differs
    // from toLevel and is fromLevel (or any, with anyLevel). With countOnly
    // nothing changes: guestCount is set to the guests affected and pairCount
    // incremented by the pairs.
    void bulkEditProximities(int scope, bool anyLevel, int fromLevel, int toLevel, bool rescore,
                             bool countOnly, int *guestCount, int *pairCount);
    // Selection fields only. cells 0: an option with itself, 1: two different
    // options, else every pair. cellCount is incremented once for each cell of
    // the symmetric grid that would change.
    void bulkEditCustomProximities(int fieldIndex, int cells, bool anyLevel, int fromLevel,
                                   int toLevel, bool rescore, bool countOnly, int *cellCount);

    // Values in use, each once, sorted by character codes.
    QStringList usedMealValues() const;
    QStringList usedMealCourses() const;
    // By course position; positions no guest uses are absent.
    QMap<int, QStringList> mealCourseValues() const;
    QStringList usedSpecialValues() const;
    // Empty unless the field is a Tags field of the plan.
    QStringList usedTagValues(const MNCustomGuestField &field) const;
    // The preset titles in list order, then the other titles guests have,
    // sorted; blank entries dropped.
    QStringList titleChoices(bool presets, bool used, bool lowerCase, bool withEmpty,
                             bool longestFirst) const;
    QStringList suffixChoices(bool presets, bool used, bool lowerCase, bool withEmpty,
                              bool longestFirst) const;
    // Every guest has a non-blank id and no two ids are the same.
    bool guestIdsAreUnique() const;
    // Every seat holds a locked guest; true for a table without seats.
    bool isTableFullyLocked(MNTable *table) const;
    // Counts one replacement under "property : 'old' -> 'new'".
    static void countReplacement(QMap<QString, int> &tally, const QString &propertyName,
                                 const QString &oldText, const QString &newText);
    // ---- appearance, plan settings, fill text ----
    // Event information and identity.
    QString eventName() const { return m_eventName; }
    QString venue() const { return m_venue; }
    QDate eventDate() const { return m_eventDate; }
    QString eventNotes() const { return m_eventNotes; }
    // Whole currency units.
    int fixedCost() const { return m_fixedCost; }
    int costPerAdult() const { return m_costPerAdult; }
    int costPerChild() const { return m_costPerChild; }
    // A fresh 11-digit id (seconds and milliseconds); for a plan without one.
    void assignNewDocId();

    // Room, grid and sizes. The room and the chair size are kept in metres,
    // the two grid sizes in the plan's own unit.
    bool drawGridOn() const { return m_drawGridOn; }
    bool printGridOn() const { return m_printGridOn; }
    // True for landscape.
    bool printOrientation() const { return m_printOrientation; }
    void setPrintOrientation(bool landscape) { m_printOrientation = landscape; }
    bool snapToGridOn() const { return m_snapToGridOn; }
    // 0 metres, 1 feet, 2 plan units.
    int units() const { return m_units; }
    double chairSize(int unit) const;
    // Every size converted into unit; the grid size is rounded half away from zero.
    MNDimensions dimensions(int unit) const;
    void dimensionsInUnits(int unit, double &roomWidth, double &roomLength, double &chairSize,
                           bool &drawGrid, bool &printGrid, bool &snapGrid, int &gridSize,
                           double &snapSize) const;
    // The automatic size when the table sizes itself, else its own; 0 for no table.
    double tableSizeAcross(const MNTable *table, int unit) const;
    double tableSizeDown(const MNTable *table, int unit) const;
    // Whether snapping is on, and the snap size converted into unit.
    bool snapToGrid(int unit, double &snapSize) const;
    // The room, grid and chair size; lengths given in unit. The chair size is
    // this plan's own, so other open plans keep their table sizes.
    void setDimensions(int unit, double roomWidth, double roomLength, double chairSize,
                       bool drawGridOn, bool printGridOn, bool snapGridOn, int drawGridSize,
                       double snapGridSize);
    void setDimensions(int unit, const MNDimensions &dimensions);
    // Emits eventUnitsChange; a code other than 0, 1 or 2 is refused.
    void setUnits(int units);
    void setDrawGridOn(bool on);
    void setCostPerAdult(int cost);
    void setCostPerChild(int cost);

    // The palette's highlight colour of the running application; red without one.
    static QColor highlightColour();

    // Floor-plan look. Each setter changes only what differs; a change marks
    // the plan as needing saving and emits eventModified. The colour setters
    // tell whether the colour changed.
    MNGradient floorPlanSeatsColour() const { return m_floorPlanLook.seatsFill; }
    QColor floorPlanSeatsEdgeColour() const { return m_floorPlanLook.seatsEdgeColour; }
    MNGradient floorPlanTablesColour() const { return m_floorPlanLook.tablesFill; }
    QColor floorPlanTablesEdgeColour() const { return m_floorPlanLook.tablesEdgeColour; }
    MNGradient floorPlanInsideColour() const { return m_floorPlanLook.insideFill; }
    QColor floorPlanOutsideColour() const { return m_floorPlanLook.outsideColour; }
    QColor floorPlanSeatsTextColour() const { return m_floorPlanLook.seatsTextColour; }
    QColor floorPlanTableTextColour() const { return m_floorPlanLook.tableTextColour; }
    QFont floorPlanTableFont() const { return m_floorPlanLook.tableFont; }
    QFont floorPlanSeatFont() const { return m_floorPlanLook.seatFont; }
    // Until a colour is chosen the palette's highlight is taken (and kept),
    // so a plan without a choice follows the computer that opens it.
    QColor floorPlanSelectedColour();
    QString floorPlanCustomNameFormat() const { return m_floorPlanLook.customNameFormat; }
    QString floorPlanSeatLabel(const MNGuest *guest) const;
    // Made on first request, in front of every object there is.
    MNColourKey *floorPlanColourKey();
    // Whether the key has been made (or read), without making it.
    bool hasFloorPlanColourKey() const { return m_floorPlanColourKey != nullptr; }
    // The stacking value for a new floor-plan object; the next one lies in front.
    double takeNextZOrder() { return m_nextZOrder++; }
    double nextZOrder() const { return m_nextZOrder; }
    // For the plan reader: the counter as the file holds it.
    void setNextZOrder(double z) { m_nextZOrder = z; }
    void setFloorPlanCustomNameFormat(const QString &format);
    void setFloorPlanSeatsColour(const MNGradient &fill);
    bool setFloorPlanSeatsEdgeColour(const QColor &colour);
    void setFloorPlanTablesColour(const MNGradient &fill);
    bool setFloorPlanTablesEdgeColour(const QColor &colour);
    void setFloorPlanInsideColour(const MNGradient &fill);
    bool setFloorPlanOutsideColour(const QColor &colour);
    bool setFloorPlanSeatsTextColour(const QColor &colour);
    bool setFloorPlanTableTextColour(const QColor &colour);
    void setFloorPlanTableFont(const QFont &font);
    void setFloorPlanSeatFont(const QFont &font);
    bool setFloorPlanSelectedColour(const QColor &colour);
    // The whole look at once, for the plan file, with the same rules.
    const MNPlanLook &floorPlanLook() const { return m_floorPlanLook; }
    void setFloorPlanLook(const MNPlanLook &look);

    // Table-plan look, with the same rules.
    MNGradient korvelSeatsColour() const { return m_tablePlanLook.seatsFill; }
    QColor korvelSeatsEdgeColour() const { return m_tablePlanLook.seatsEdgeColour; }
    MNGradient korvelTablesColour() const { return m_tablePlanLook.tablesFill; }
    QColor korvelTablesEdgeColour() const { return m_tablePlanLook.tablesEdgeColour; }
    MNGradient korvelInsideColour() const { return m_tablePlanLook.insideFill; }
    QColor korvelSeatsTextColour() const { return m_tablePlanLook.seatsTextColour; }
    QColor korvelTableTextColour() const { return m_tablePlanLook.tableTextColour; }
    QFont korvelTableFont() const { return m_tablePlanLook.tableFont; }
    QFont korvelSeatFont() const { return m_tablePlanLook.seatFont; }
    QColor korvelSelectedColour();
    QColor korvelLegendColour() const { return m_tablePlanLook.legendColour; }
    QFont korvelLegendFont() const { return m_tablePlanLook.legendFont; }
    QString korvelCustomNameFormat() const { return m_tablePlanLook.customNameFormat; }
    QString korvelSeatLabel(const MNGuest *guest) const;
    MNColourKey *korvelColourKey();
    bool hasKorvelColourKey() const { return m_tablePlanColourKey != nullptr; }
    void setKorvelCustomNameFormat(const QString &format);
    void setKorvelSeatsColour(const MNGradient &fill);
    bool setKorvelSeatsEdgeColour(const QColor &colour);
    void setKorvelTablesColour(const MNGradient &fill);
    bool setKorvelTablesEdgeColour(const QColor &colour);
    void setKorvelInsideColour(const MNGradient &fill);
    bool setKorvelSeatsTextColour(const QColor &colour);
    bool setKorvelTableTextColour(const QColor &colour);
    void setKorvelTableFont(const QFont &font);
    void setKorvelSeatFont(const QFont &font);
    bool setKorvelSelectedColour(const QColor &colour);
    bool setKorvelLegendColour(const QColor &colour);
    void setKorvelLegendFont(const QFont &font);
    const MNPlanLook &korvelLook() const { return m_tablePlanLook; }
    void setKorvelLook(const MNPlanLook &look);

    // Charts, with the same rules. Titles and footers change through their
    // setters, so that the plan knows it needs saving.
    QFont tableChartFont() const { return m_tableChartFont; }
    MNGradient tableChartBackground() const { return m_tableChartBackground; }
    QColor tableChartTextColour() const { return m_tableChartTextColour; }
    const MNHeaderFooter &tableChartHeader() const { return m_tableChartHeader; }
    const MNHeaderFooter &tableChartFooter() const { return m_tableChartFooter; }
    QFont guestChartFont() const { return m_guestChartFont; }
    MNGradient guestChartBackground() const { return m_guestChartBackground; }
    QColor guestChartTextColour() const { return m_guestChartTextColour; }
    const MNHeaderFooter &guestChartHeader() const { return m_guestChartHeader; }
    const MNHeaderFooter &guestChartFooter() const { return m_guestChartFooter; }
    QString vduChartTitleText() const { return m_vduTitleText; }
    QFont vduChartTitleFont() const { return m_vduTitleFont; }
    QColor vduChartTitleColour() const { return m_vduTitleColour; }
    QString vduChartFooterText() const { return m_vduFooterText; }
    QFont vduChartFooterFont() const { return m_vduFooterFont; }
    QColor vduChartFooterColour() const { return m_vduFooterColour; }
    void setTableChartFont(const QFont &font);
    bool setTableChartTextColour(const QColor &colour);
    void setTableChartBackground(const MNGradient &fill);
    void setTableChartHeader(const MNHeaderFooter &header);
    void setTableChartFooter(const MNHeaderFooter &footer);
    void setGuestChartFont(const QFont &font);
    bool setGuestChartTextColour(const QColor &colour);
    void setGuestChartBackground(const MNGradient &fill);
    void setGuestChartHeader(const MNHeaderFooter &header);
    void setGuestChartFooter(const MNHeaderFooter &footer);
    void setVduChartTitle(const QString &text, const QFont &font, const QColor &colour);
    void setVduChartFooter(const QString &text, const QFont &font, const QColor &colour);

    // Stores and lists.
    // Edited in place by the stationery views.
    MNStationeryDocument &stationeryDocument() { return m_stationery; }
    const MNStationeryDocument &stationeryDocument() const { return m_stationery; }
    // The design's colour spots of a renamed guest field follow the new name.
    void renameStationeryField(const QString &oldName, const QString &newName);
    // Several renames at once (names may swap).
    void renameStationeryFields(const QList<QPair<QString, QString>> &renames);
    // Deletes the design's colour spots whose field is no longer a guest
    // property or custom field; emits eventRefresh when one went, so no view
    // shows it. The number deleted.
    int removeStaleStationeryColourSpots();
    QStringList hiddenCheckInFields() const { return m_hiddenCheckinFields; }
    void setHiddenCheckInFields(const QStringList &fields);
    // Emits eventVisualizationColoursChanged.
    void setVisualizationColours(const MNVisualizationColours &colours);

    // Floor-plan objects and the table order. Objects and tables of other
    // plans are refused.
    // Moving a table with guests among other tables rescores the plan.
    void setObjectPosition(class MNGraphicalObject *object, int x, int y);
    // Several objects moved at once (plan units): one rescoring, one change.
    void setObjectPositions(const QList<QPair<class MNGraphicalObject *, QPoint>> &positions);
    // The same at the exact positions given, not rounded to whole units.
    void setExactObjectPositions(const QList<QPair<class MNGraphicalObject *, QPointF>> &positions);
    void setObjectZ(class MNGraphicalObject *object, double z);
    // What the object covers on the floor plan round its position, in plan
    // units and as turned: a table with its chairs. Empty for a colour key.
    // The object need not belong to the plan.
    QRectF floorPlanExtent(const class MNGraphicalObject *object) const;
    // Places for new objects of these extents (floorPlanExtent), a block of
    // cells spacing apart from the room's top left corner, each moved where
    // it lies inside the room clear of every object of the plan; plan units.
    MNFreePlaces::Result findFreePlaces(const QList<QRectF> &extents, double spacing) const;
    // Only a new order of exactly the plan's tables is taken; emits eventReorderTables.
    void setTableOrder(const QList<MNTable *> &tables);
    // Null for an index outside the list.
    MNShape *shapeAt(int index) const;
    bool isSingleEShapedTable() const;
    QList<MNTable *> tablesSortedByName() const;
    // Seated guests by table order, then seat index; guests without a seat go last.
    void sortGuestsBySeat(QList<MNGuest *> &guests) const;
    // "Table", "Row" or "Table/row", by whether the tables are seat rows.
    QString tableOrRowWord() const;
    // The shape codes of the tables, each once, in order of first appearance.
    static QList<int> distinctTableKinds(const QList<MNTable *> &tables);
    // base when no name equals it, else the first free "base 2", "base 3" ...
    static QString makeUniqueName(const QStringList &names, const QString &base);

    // Fill text: the one text form of a fill in plan and theme files. By index,
    // a texture is its position in the texture list; a texture fill whose
    // picture is not stored yet is added to the list first, so it is never
    // lost (write the texture list after the fills). Otherwise the picture is
    // embedded as format/hex/name.
    QString gradientToText(const MNGradient &fill, bool byTextureIndex);
    // Marks a texture read by index as in use.
    MNGradient gradientFromText(const QString &text, bool byTextureIndex);
    // The fields of a fill text that gradientFromText reads: the first ten
    // non-empty ones between commas (runs of commas count as one), so a text
    // of any length is looked at only as far as a fill goes.
    static QStringList fillTextFields(const QString &text);

    // The colours colour visualisation paints on the guest's seat. Values the
    // visualisation table has not met yet are given colours there and then, so
    // this query may extend the table (without marking the plan as changed).
    QList<QColor> visualizationColoursForGuest(const QString &propertyName, const MNGuest *guest);

    // The description texts of the web export: (label, value) pairs encoded
    // as "label:value:" with both percent-encoded.
    using WebField = QPair<QString, QString>;
    QList<WebField> webGuestFields(const MNGuest *guest, bool detailed) const;
    static QString encodeWebFields(const QList<WebField> &fields);
    QString webGuestDescription(const MNGuest *guest, bool detailed) const;
    QString webGroupDescription(const MNGroup *group, bool detailed) const;
    QString webTableDescription(const MNTable *table, bool detailed) const;
    // ---- simple filling, proximity operations, merging, replace, clean-up ----
    // The two simple seat fillings. Every guest who is not locked leaves his
    // seat; then the tables (in plan order with solver/force_table_order, else
    // in a random order) have their free seats filled until no free guest is
    // left. One MNGAEvent (1, the new total score) is posted to the receiver,
    // which may be null. Emits eventPrepareAutoLayout, then eventRefresh and
    // eventModified. The list method seats the given guests in their order,
    // passing over entries that are not (or no longer) free guests.
    void assignSeatsInListOrder(QObject *progressReceiver, const QList<MNGuest *> &guests);
    void assignSeatsRandomly(QObject *progressReceiver);
    // A guest without a seat who is not locked and may have one, drawn at
    // random (from the VIPs among them first, when asked); null when none.
    MNGuest *randomUnassignedGuest(bool vipFirst) const;

    // Stores the level for every pair of distinct guests of this plan in the
    // list: eventEditAffinity for each pair, then a rescore when asked, then
    // one eventModified.
    void setProximityAmongGuests(const QList<MNGuest *> &guests, int level, bool rescore);
    // Gives the pairs of each guest with the other members of its group the
    // level the settings hold for the group's kind, where the pair has none.
    // Emits nothing but the score signals of the rescore a change needs.
    void applyGroupProximityDefaults(const QList<MNGuest *> &guests);
    // After the proximities between a custom field's values, or its weighting,
    // changed: rescore, eventEditCustomAffinity, eventModified.
    void customFieldProximitiesChanged();
    // The plan's field with the given field's id takes the value. A change
    // marks the plan as needing saving; with notify it rescores when the field
    // carries proximities and emits eventEditGuests and eventModified.
    void setGuestCustomValue(MNGuest *guest, const MNCustomGuestField &field, const QVariant &value,
                             bool notify);
    // Seated at the same table, and in the same section of a sectioned one.
    bool seatedTogether(const MNGuest *guest1, const MNGuest *guest2) const;

    // Moves every element, picture and proximity of other (a scratch plan)
    // to the end of this plan's lists; other keeps its settings, custom
    // fields and stationery. Emits eventRefresh and eventModified.
    void takeContentsOf(MNDocument &other);
    // The guests that a comma-separated text names, each part on its own: by
    // id, display name, group name, or first and last name as whole words;
    // first as written, then ignoring case. exclude is never returned. Parts
    // that name nobody are appended to unmatched.
    QList<MNGuest *> findGuestsByReference(const MNGuest *exclude, const QString &references,
                                           QStringList *unmatched) const;

    // Find and replace. Modes: 0 every occurrence in the value, 1 the whole
    // value, 2 an empty value, 3 every match of a regular expression.
    enum ReplaceMode { ReplacePart = 0, ReplaceWhole = 1, ReplaceEmpty = 2, ReplaceRegExp = 3 };
    // Counts (and with apply makes) the replacements in the chosen
    // properties, recording each in record; answers the number of values
    // replaced. An invalid regular expression replaces nothing: the answer is
    // 0 and errorText receives the reason. With apply and a replacement, the
    // plan needs saving and eventModified follows the edit signals.
    int replaceText(bool apply, const QString &find, const QString &replacement,
                    Qt::CaseSensitivity cs, int mode, bool guestTitle, bool guestFirstName,
                    bool guestLastName, bool guestSuffix, bool guestDisplayName, bool guestMeal,
                    bool guestSpecial, bool guestContact, bool guestNotes, bool groupName,
                    bool groupContact, bool groupNotes, bool tableName, bool tableNotes,
                    const QList<int> &customFields, int &guestsChanged, int &groupsChanged,
                    int &tablesChanged, QMap<QString, int> &record, QString *errorText = nullptr);
    // One value; true when it is (or, without apply, would be) replaced.
    bool replaceInText(bool apply, QString &value, const QString &find, const QString &replacement,
                       Qt::CaseSensitivity cs, int mode, const QString &label,
                       QMap<QString, int> &record);

    // Deletes tables without guests and the empty seats of the others.
    void removeEmptySeats(bool rescore);
    // Drops the stored pictures that no floor-plan image, guest or stationery
    // user image shows; eventStationeryImagesChanged when the design's pool
    // lost one.
    void pruneUnusedPictures();
    // New ids for guests whose barcode text, with its asterisks, is longer
    // than maximumLength, or (fillBlankBarcodeIds) empty. A change marks the
    // plan as needing saving and emits eventModified.
    void renewLongBarcodeIds(int maximumLength);
    void fillBlankBarcodeIds();
    // Puts the table immediately before another table of the plan; false,
    // and nothing emitted, when refused or when the order stays the same.
    bool moveTable(MNTable *table, MNTable *before);
    void setEventInfo(const QString &name, const QString &venue, const QDate &date,
                      const QString &notes);
    void setFixedCost(int cost);
    // A floor-plan object of this plan turned to angle (whole degrees).
    void floorPlanObjectEdited(class MNGraphicalObject *object, int angle);
    void setFloorPlanBackgroundImage(const MNFloorPlanBackgroundImage &image);
    // After the RSVP states that may hold a seat changed: the score follows,
    // then eventAssignmentAllowedForRSVPChanged.
    void notifyAssignmentAllowedForRsvpChanged(bool changed);
    // No tables and no guests; other floor-plan objects do not count.
    bool isEmpty() const;
    // ---- seat labels, dashboard, statistics, stationery texts, property setting ----
    // The guest's label in a seat-label format for the floor plan and the table
    // plan. The format is rich text and may carry mark-up; the guest's values
    // are escaped, so only the format's own mark-up takes effect. Empty fields
    // are tidied away with their commas, line breaks and tags.
    QString seatLabel(const MNGuest *guest, const QString &format) const;
    // The dashboard's charts (mndashboardchartdata.h). Slice colours come from
    // the visualisation colours, which give new values colours on the way:
    // that extends the table without marking the plan as needing saving.
    // With namesOnly nothing is counted: the built-in charts have zero counts
    // and the custom-field charts no slices.
    QList<struct DashboardChartData> dashboardChartData(bool namesOnly);
    // Resets the record (mnsummarystatistics.h) and fills it in one pass.
    void summaryStatistics(struct MNSummaryStatistics &statistics) const;

    // Stationery texts: one record per card (guest, group or table, by the
    // design's itemsPer), rebuilt lazily when stale.
    int stationeryItemCount();
    // The raw text itself for an index beyond the cards, a text without "{"
    // or one that no text item of the design holds.
    QString substitutedStationeryText(int index, const QString &rawText);
    // The id of the guest, group or table of a card; empty outside the cards.
    QString stationeryRecordId(int index);
    // The card of the guest, group or table with that id; -1 when none.
    int stationeryRecordOfId(const QString &id);
    void rebuildStationeryTexts();
    void setStationeryTextsStale(bool stale) { m_stationeryTextsStale = stale; }
    // The design's group cards, sorted by group name, appended to groups
    // (which owns them; make it with the group-name order).
    void stationeryGroups(class MNPartialGroupList &groups) const;
    // The substitution chains of the three kinds of card. Each replaces its
    // fields in one pass (a value is never searched for fields again), without
    // regard to case; unknown fields and fields of other kinds stay as typed.
    // Runs of blanks become one and the ends are trimmed, but the event and
    // date values are put in as they are. A text without "{" comes back
    // unchanged.
    // Guest, custom, group member (all of the guest's group), group, event
    // and date fields.
    QString substituteGuestFields(const QString &text, const MNGuest *guest) const;
    // Group member, group (the first member's group), event and date fields.
    QString substituteGroupMemberFields(const QString &text,
                                        const MNPartialGroup &partialGroup) const;
    // Table, event and date fields.
    QString substituteTableFields(const QString &text, MNTable *table) const;
    // The single steps; a null group empties every group field but
    // "{group_num_members}", which gives 0.
    QString substituteGroupFields(const QString &text, const MNGroup *group) const;
    QString substituteEventFields(const QString &text) const;
    static QString substituteDateTimeFields(const QString &text);
    // The status bar's numbers ("{guests}", "{score}" ...), counted only when
    // the text asks for them.
    QString substituteSummaryFields(const QString &text) const;
    // The names of the tables (or sections) where the members sit, each once,
    // sorted by character code and joined as "A, B & C".
    QString partialGroupTableNames(const MNPartialGroup &partialGroup,
                                   const QString &lastSeparator) const;
    QString partialGroupSectionNames(const MNPartialGroup &partialGroup,
                                     const QString &lastSeparator) const;

    // Sets a built-in property (negative ids) or the custom field whose id is
    // id (a property's own id, never its place in the list) on each guest of
    // this plan in the list, with what the change drags along (display names,
    // anonymity, unseating, group kinds). A change
    // rescores where it can change the score, then emits eventEditGuests,
    // eventEditGroups and eventModified; no change emits nothing. For the
    // picture (-17) the value -1 takes the picture from pictureFile, which the
    // caller has had the user choose (guestPictureFileFilter); an empty or
    // unreadable file changes nothing. A value holding an MNPixmap is a
    // choice made by the picture itself, whatever became of the store since.
    void setGuestsProperty(const QList<MNGuest *> &guests, int id, const QVariant &value,
                           const QString &pictureFile = QString());
    // Custom fields by exact name (the last of that name); an unknown name
    // changes nothing.
    void setGuestsPropertyByField(const QList<MNGuest *> &guests, const MNGuestProperty &property,
                                  const QVariant &value);
    // The file filter for choosing a guest picture.
    static QString guestPictureFileFilter();

    // ---- automatic assignment ----
    // Runs the genetic search to its stop rule on the GUI thread, posting
    // MNGAEvent progress to the receiver (may be null) and polling the abort
    // flag. The best seating found replaces the plan's only when it seats more
    // guests, or as many with a higher score; cancelled and failed runs keep it
    // too. Ends with eventRefresh and eventModified, then error() for a cancel
    // or a lack of memory. seedingProgress, when given, hears how many members
    // of the first population are made of how many, ending with all of them
    // however the filling ends.
    void
    assignSeatsAutomatically(QObject *receiver, int stopCriterion, int maxSeconds,
                             int generationLimit,
                             const std::function<void(int done, int total)> &seedingProgress = {});
    // The dense lookups the candidate seatings read while a search exists: each
    // guest's position and an n x n byte matrix of levels per guest pair and
    // per custom field with value proximities. Throws std::bad_alloc.
    void buildSolverProximityMatrices();
    void buildSolverMatrices() { buildSolverProximityMatrices(); }
    void clearSolverMatrices() { clearAssignmentLookups(); }
    // Neutral (2) for a guest unknown to the lookups or a field index outside them.
    int solverProximity(const MNGuest *guest1, const MNGuest *guest2) const;
    int solverCustomFieldProximity(int fieldIndex, const MNGuest *guest1,
                                   const MNGuest *guest2) const;
    // Which levels the stored pairs (and, when asked, the custom fields) use.
    void proximityKindsInUse(bool includeCustomFields, bool &nextTo, bool &near, bool &notNextTo,
                             bool &notNear, bool &nearNotNextTo) const;
    void proximityLevelsPresent(bool includeCustomFields, bool &nextTo, bool &near, bool &notNextTo,
                                bool &notNear, bool &nearNotNextTo) const
    {
        proximityKindsInUse(includeCustomFields, nextTo, near, notNextTo, notNear, nearNotNextTo);
    }
    // Set by abortProcessing; every run clears it when it starts and ends.
    bool isAbortRequested() const { return m_abortRequested; }

    // ---- property texts, guest and group queries ----
    // A guest's value of a property: custom fields (ids from 0) are found by
    // name, the last field of that name winning; built-in ones by id. A null
    // guest, or a value the guest does not have, gives an empty text and an
    // invalid value. With useTerms, the texts of fixed words are the user's.
    QString guestPropertyText(const MNGuest *guest, const MNGuestProperty &property,
                              bool useTerms) const;
    QVariant guestPropertyValue(const MNGuest *guest, const MNGuestProperty &property) const;
    QString customValueText(const MNGuest *guest, const MNCustomGuestField &field,
                            bool useTerms) const;
    // Numbers and amounts summed, other values counted ("Red x2 + Blue").
    QString customFieldSummary(const MNPartialGroup &partialGroup,
                               const MNCustomGuestField &field) const;
    // Without copying the list; a position outside it gives an Undefined field.
    const MNCustomGuestField &customField(int index) const;
    // The plan's field with this id (the slot of its values), wherever it
    // stands in the list; null when no field has it.
    const MNCustomGuestField *customFieldById(int id) const;
    // Where the field with this id stands in the list now; -1 when no field
    // has it.
    int customFieldPosition(int id) const;
    // The field with this identity (MNCustomGuestField::identity()) and where
    // it stands now; null and -1 when no field of the plan has it.
    const MNCustomGuestField *customFieldByIdentity(quint64 identity) const;
    int customFieldPositionOfIdentity(quint64 identity) const;
    // Detaches the list first, so snapshots keep their copy.
    MNCustomGuestField &modifiableCustomField(int index);
    const QList<MNCustomGuestField> &customFields() const override;
    // The same fields in the same order, each the same field (its identity)
    // defined as the plan file would keep it.
    bool sameCustomFields(const QList<MNCustomGuestField> &fields) const;
    // Every field's default, each under its field.
    MNCustomValues customFieldDefaults() const;
    QString defaultDisplayName(const MNGuest *guest) const;
    QString formatDisplayName(const MNGuest *guest, const QString &pattern,
                              bool removeRemainingFields) const;
    // The stored guest pictures, then the default ones not among them.
    QList<MNPixmap> guestImageChoices(bool withDefaultPictures) const;
    // Registry entries, then custom fields; valid until the custom fields change.
    QList<const MNGuestProperty *> guestProperties(bool onlyTyped, bool excludeCustomFields,
                                                   bool onlyGroupable) const;
    // Null for an id that no property has; a custom field is found by its own
    // id, wherever it stands in the list.
    const MNGuestProperty *guestPropertyById(int id) const;
    // Type, name and id of the first match (built-in ones first); id -999 when
    // nothing matches.
    MNGuestProperty guestPropertyByName(const QString &name) const;
    bool isGuestPropertyName(const QString &name) const;
    bool isCustomFieldName(const QString &name) const;
    // The text trimmed, then with 2, 3 ... appended until no property has the
    // name, ignoring case.
    QString uniquePropertyName(const QString &text) const;

    QList<MNGuest *> groupMembers(const MNGroup *group) const;
    MNGroup *groupOf(const MNGuest *guest) const;
    QList<MNTable *> tableList() const override;
    QList<MNGuest *> guestList() const override;
    QList<MNGroup *> groupList() const override;
    QStringList groupNames(bool sorted) const;
    MNGroup *findGroupByName(const QString &name) const;
    // The tables (or sections) where the members sit, sorted, joined with ", "
    // and lastSeparator before the last.
    QString groupTableNames(const MNGroup *group, const QString &lastSeparator) const;
    QString groupSectionNames(const MNGroup *group, const QString &lastSeparator) const;
    void groupGuestCounts(const MNGroup *group, int &members, int &accepted, int &seated,
                          int &arrived) const;
    // The name with " 2", " 3" ... for the second, third ... group of that name.
    QString distinctGroupName(const MNGroup *group) const;
    bool hasProximityWithGroup(MNGuest *guest, const MNGroup *group) const;
    // Names are compared lower-cased and trimmed; titles only when both exist.
    bool isDuplicateGuest(const QString &title, const QString &firstName, const QString &lastName,
                          const MNGuest *except = nullptr) const;
    bool guestAtSeat(const MNTable *table, int seat, MNGuest **guest = nullptr) const override;
    // 0 unrelated (null, the same guest, or unseated), 1 different tables,
    // 2 same table, 3 same section, 4 different sections, 5 adjacent seats,
    // 6 opposite seats.
    int seatRelation(const MNGuest *guest1, const MNGuest *guest2) const;
    QList<MNGuest *> guestsSeatedNextTo(const MNGuest *guest) const;
    // The others at the guest's table, or section, in seat-index order.
    QList<MNGuest *> guestsSeatedNear(const MNGuest *guest, bool includeNextTo) const;
    QList<MNGuest *> guestsWithDefaultDisplayName() const;
    bool hasSeatedUnlockedGuest() const;
    // The guests the stationery layout's filter and sort choice give.
    QList<MNGuest *> stationeryGuests() const;
    // The guests passing a guest filter (MNGuest::Filter), in the name order,
    // or by table and seat. For the selection filter, selectedGuests picks the
    // guest filter list over the group filter list.
    QList<MNGuest *> guestsByFilter(int nameOrder, int filter, bool selectedGuests,
                                    const MNGroup *group, bool movableOnly, bool seatOrder) const;
    bool hasPositiveProximity(MNGuest *guest) const override;
    bool hasAnyProximity(MNGuest *guest) const override;
    bool hasCustomProximities() const override;
    // Positions in the picture stores, by identity; -1 when absent.
    int floorPlanImagePixmapIndex(const MNPixmap *picture) const;
    int guestPicturePixmapIndex(const MNPixmap *picture) const;
    // The first texture with the same size and pixels; -1 when none. For a
    // stand-in that keeps the bytes it was read from, only a texture keeping
    // the same bytes (keepsSource).
    int findTextureIndex(const QPixmap &picture) const;
    int findTextureIndex(const MNPixmap &picture) const;

signals:
    void eventNewGuest(MNGuest *guest);
    void eventEditGuests(QList<MNGuest *> guests);
    void eventBeforeDeleteGuest(MNGuest *guest);
    void eventAfterDeleteGuest();
    void loadingGuests(int n);
    void eventNewGroup(MNGroup *group);
    void eventEditGroups(QList<MNGroup *> groups);
    void eventGuestsChangeGroup(QList<MNGuest *> guests);
    void eventBeforeDeleteGroup(MNGroup *group);
    void eventAfterDeleteGroup();
    void eventEditSeats(QList<TableSeat> seats);
    void eventEditAffinity(MNGuest *guest1, MNGuest *guest2);
    void eventBulkEditAffinities();
    void eventEditCustomAffinity();
    void eventNewTable(MNTable *table);
    void eventEditTables(QList<MNTable *> tables);
    void eventReorder2Tables(MNTable *table1, MNTable *table2);
    void eventReorderTables();
    void eventBeforeDeleteTable(MNTable *table);
    void eventAfterDeleteTable();
    void eventNewShape(MNShape *shape);
    void eventEditShape(MNShape *shape);
    void eventBeforeDeleteShape(MNShape *shape);
    void eventNewImage(MNFloorPlanImage *image);
    void eventEditImage(MNFloorPlanImage *image);
    void eventBeforeDeleteImage(MNFloorPlanImage *image);
    void eventNewText(MNText *text);
    void eventEditText(MNText *text);
    void eventBeforeDeleteText(MNText *text);
    void eventNewWall(MNWall *wall);
    void eventBeforeDeleteWall(MNWall *wall);
    void eventEditCustomFields();
    void eventAutoAssignUpdate();
    void eventClear();
    void eventRefresh();
    void eventPrepareAutoLayout();
    void eventSimpleAutoLayout();
    void eventScoreChangeTable(MNTable *table);
    void eventScoreChange();
    void eventDocumentNameChange(QString path);
    void eventUnitsChange();
    void eventAssignmentAllowedForRSVPChanged();
    void eventInfoChanged();
    void eventVisualizationColoursChanged();
    // The stationery design's picture pool changed outside the pane (a plan
    // write dropped the pictures no item shows).
    void eventStationeryImagesChanged();
    void eventModified();
    void eventNeedsSavingChange();
    void error(QString err);

public slots:
    void abortProcessing();

private:
    friend class MNUndoStack;
    // Emits eventNeedsSavingChange when the mark changes.
    void setNeedsSaving(bool needsSaving);
    // Gives every property and value the plan has that has none its colours.
    void fillVisualizationColours(MNVisualizationColours &colours) const;

    // ---- private helpers: deletions ----
    // Announces, unlists and deletes a floor-plan object of one of the lists;
    // nothing for an object the plan does not hold.
    template<typename T>
    void deleteListedObject(QList<T *> &list, T *object, void (MNDocument::*announce)(T *));
    // ---- private helpers: automatic assignment ----
    // The best seating replaces the plan's: more seated guests, or as many
    // with a higher total score.
    bool isBetterThanPlan(const MNSeating &seating) const;
    // ---- private helpers: lifecycle ----
    // Empties every element list and picture store (textures only when asked).
    void deleteElements(bool withTextures);
    void resetScoreCaches();
    bool compareContent(const MNDocument &other, InPlaceChanges *inPlace) const;
    MNGuest *createGuest(const QString &id, bool anonymous, const QString &displayName,
                         const QString &title, const QString &firstName, const QString &lastName,
                         const QString &suffix, const QString &meal, int gender, int age,
                         bool locked, const QString &notes, MNPixmap *picture, bool vip, int rsvp,
                         const QString &special, const MNGuestContact &contact,
                         const MNCustomValues &customValues, MNGroup *group, bool rescore);
    MNFloorPlanImage *createFloorPlanImage(const QString &id, MNPixmap *picture,
                                           const QPointF &position, double z, const QString &notes,
                                           bool keepAspect, double width, double height, int angle);
    // ---- private helpers: seating score ----
    const QHash<MNTable *, QList<MNTable *>> &nearbyTableLookup() const;
    // ---- private helpers: seat operations ----
    // Rescores after seat changes at these tables: only what they affect
    // once every table has a score, else the whole plan.
    void rescoreSeatChanges(const QList<MNTable *> &tables);
    // The common end of seating and unseating: the seated count and the score
    // follow the touched tables and, with notify, the changed guests, tables
    // and seats are announced, then eventModified.
    void finishSeatChange(const QList<MNTable *> &touchedTables, bool rescore, bool notify,
                          const QList<MNGuest *> &guests, const QList<MNTable *> &tables,
                          const QList<TableSeat> &seats);
    // ---- private helpers: queries ----
    // The names of the tables these guests sit at, or with sections those of
    // the sections of sectioned tables; each once, sorted by character code
    // (as the cards have always shown them), joined by ", " and lastSeparator.
    QString seatedPlaceNames(const QList<MNGuest *> &guests, bool sections,
                             const QString &lastSeparator) const;
    // ---- private helpers: proximities by lineage ----
    void mapProximities() const;
    // The pairs for a change; the shared pairs by lineage are let go.
    MNProximityTable &proximityTableForChange();
    // The pairs by lineage, made once per revision of the table.
    std::shared_ptr<const MNLineageProximities> proximitiesByLineage() const;

    // ---- private helpers: deletions and edits ----
    // The stored proximity pairs of each of these guests, found in one pass.
    QHash<MNGuest *, QList<MNGuestPair>> proximityPairsOf(const QSet<MNGuest *> &guests) const;
    // Takes a guest being deleted off its seat (noted in emptiedSeats), out of
    // its pairs and out of its group, announces it (eventBeforeDeleteGuest)
    // and then takes it out of the guest filter and the guest list; the hints
    // are where the previous deleted guest stood in those lists.
    void takeOutGuest(MNGuest *guest, const QList<MNGuestPair> &pairs,
                      QList<TableSeat> &emptiedSeats, qsizetype &listHint, qsizetype &filterHint);
    // Drops what still names removed guests or tables: lookups and recorded moves.
    void forgetRemovedElements(const QSet<MNGuest *> &guests, const QSet<MNTable *> &tables);
    // The end of a removal: the plan needs saving and is rescored when asked;
    // the seats emptied and the guests unseated on the way are announced, then
    // what announce emits for the removed elements, then eventModified.
    template<typename Announce>
    void finishRemoval(bool rescore, const QList<TableSeat> &emptiedSeats,
                       const QList<MNGuest *> &unseated, Announce announce);
    // What the guest adds to the score as an unseated guest who could sit.
    int unseatedPenalty(const MNGuest *guest) const;
    // Brings the total up to date after the guest's penalty changed from before.
    void updateUnseatedPenalty(const MNGuest *guest, int before);
    // Gives the table the seat counts of its shape; false when they and the
    // seat list already match. The E-shaped total is that of the sections.
    bool applySeatCounts(MNTable *table, int across, int down, int across2, int down2,
                         const QList<MNSection> &sections, bool force, bool notify);
    QStringList titleOrSuffixChoices(bool suffixes, bool presets, bool used, bool lowerCase,
                                     bool withEmpty, bool longestFirst) const;
    // ---- private helpers: appearance and settings ----
    // A saved setting changed: the plan needs saving, and eventModified.
    void settingChanged();
    // Stores value when it differs, and then settingChanged; true when it did.
    template<typename T> bool changeSetting(T &member, const T &value);
    // Whether the object is one of this plan's tables or floor-plan objects.
    bool ownsObject(const class MNGraphicalObject *object) const;
    // ---- private helpers: filling, proximity, merging, replace, clean-up ----
    // The simple fillings; ordered null draws the guests at random.
    void fillFreeSeats(QObject *progressReceiver, const QList<MNGuest *> *ordered);
    // replaceInText with the pattern of mode 3 compiled once by the caller.
    bool replaceInValue(bool apply, QString &value, const QString &find, const QString &replacement,
                        Qt::CaseSensitivity cs, int mode, const class QRegularExpression *pattern,
                        const QString &label, QMap<QString, int> &record);
    // ---- private helpers: labels, statistics, stationery, property setting ----
    // One pass over text with the steps in kinds (StationeryFieldKind bits).
    QString substituteStationeryFields(const QString &text, int kinds, const MNGuest *guest,
                                       const MNPartialGroup *members, const MNGroup *group,
                                       MNTable *table) const;
    // The proximity lookups, built on first use.
    const QSet<MNGuest *> &positiveProximityGuests() const;
    const QSet<MNGuest *> &nearNotNextToGuests() const;

    // Identity and state
    QString m_id;
    QString m_webExportCode;
    QString m_undoLabel;
    bool m_needsSaving = false;

    // Element lists and picture stores (the document owns all of them)
    QList<MNTable *> m_tables;
    QList<MNShape *> m_shapes;
    QList<MNFloorPlanImage *> m_floorPlanImages;
    QList<MNPixmap *> m_imagePictures;
    QList<MNPixmap *> m_guestPictures;
    QList<MNPixmap *> m_textures;
    QList<bool> m_texturesInUse;
    QList<MNText *> m_texts;
    QList<MNWall *> m_walls;
    QList<MNGuest *> m_guests;
    QList<MNGroup *> m_groups;

    // Proximities and colour keys
    // The pairs by guest. A copy of a plan shares its source's pairs by
    // guest lineage and maps them onto its own guests only when first asked
    // for them (the history's copies seldom are): copying pair by pair made
    // the larger part of every step's copy.
    mutable MNProximityTable m_proximityPairs;
    mutable std::shared_ptr<const MNLineageProximities> m_proximitiesByLineage;
    // Whether m_proximityPairs holds the pairs yet.
    mutable bool m_proximitiesMapped = true;
    // The revision m_proximitiesByLineage was made at.
    mutable quint64 m_byLineageRevision = 0;
    // Given anew at every change of the table (a revision of MNObject's
    // kind); a copy of the plan keeps it.
    quint64 m_proximityRevision = MNObject::newRevision();
    MNColourKey *m_floorPlanColourKey = nullptr;
    MNColourKey *m_tablePlanColourKey = nullptr;

    // File and event information
    QString m_path;
    QString m_eventName;
    QString m_venue;
    QDate m_eventDate;
    int m_fixedCost = 0;
    int m_costPerAdult = 0;
    int m_costPerChild = 0;
    QString m_eventNotes;

    // Room, grid and units; sizes in metres, grid sizes in the plan's unit
    double m_roomWidth = 20.0;
    double m_roomLength = 20.0;
    bool m_drawGridOn = true;
    bool m_printGridOn = false;
    bool m_snapToGridOn = false;
    int m_drawGridSize = 1;
    double m_snapSize = 0.5;
    int m_units = 0;
    // Each plan has its own chair size, so reading another plan never resizes this one's tables.
    double m_chairSize = double(0.87f);

    // Working flags
    bool m_abortRequested = false;
    bool m_printOrientation = true;
    // Nesting depth of this document's signal block.
    int m_signalBlockDepth = 0;

    // Look of the floor plan and of the table plan
    MNPlanLook m_floorPlanLook;
    MNFloorPlanBackgroundImage m_fpBackgroundImage;
    MNPlanLook m_tablePlanLook;

    // Charts
    QFont m_tableChartFont;
    QColor m_tableChartTextColour;
    MNGradient m_tableChartBackground;
    MNHeaderFooter m_tableChartHeader;
    MNHeaderFooter m_tableChartFooter;
    QFont m_guestChartFont;
    QColor m_guestChartTextColour;
    MNGradient m_guestChartBackground;
    MNHeaderFooter m_guestChartHeader;
    MNHeaderFooter m_guestChartFooter;
    QString m_vduTitleText;
    QFont m_vduTitleFont;
    QColor m_vduTitleColour;
    QString m_vduFooterText;
    QFont m_vduFooterFont;
    QColor m_vduFooterColour;

    // Stationery, order counter, filters, custom fields and visualisation
    MNStationeryDocument m_stationery;
    bool m_stationeryTextsStale = true;
    QList<MNStationeryRecord *> m_stationeryRecords;
    double m_nextZOrder = 1000.0;
    QList<MNGuest *> m_guestFilter;
    QList<MNGroup *> m_groupFilter;
    QStringList m_hiddenCheckinFields;
    QList<MNCustomGuestField> m_customFields;
    mutable std::optional<bool> m_customFieldProximityFlag;
    MNVisualizationColours m_visualizationColours;

    // Lookups built on demand; dropped whenever what they derive from changes
    mutable std::optional<QSet<MNGuest *>> m_nextToOrNearGuests;
    mutable std::optional<QSet<MNGuest *>> m_nearNotNextToGuests;
    mutable std::optional<QHash<MNTable *, QList<MNTable *>>> m_nearbyTables;
    QHash<const MNGuest *, int> m_solverGuestIndex;
    std::vector<quint8> m_solverProximityMatrix;
    std::vector<std::vector<quint8>> m_solverCustomFieldMatrices;
    QList<AssignmentChange> m_assignmentChanges;
};

Q_DECLARE_METATYPE(TableSeat)
