// The plan: one event with its guests, groups, tables, floor-plan objects,
// proximities, custom fields, pictures, appearance and stationery design.
// It is the only thing that changes the plan and the only thing that emits.
#pragma once

#include "mngradient.h"
#include "mnguestproperty.h"
#include "mnheaderfooter.h"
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
    double width = 0.0;
    double height = 0.0;
    bool constrained = false;
};

// A pair of guests in canonical order (the lesser pointer first).
using MNGuestPair = QPair<MNGuest *, MNGuest *>;
using MNProximityTable = QHash<MNGuestPair, int>;

class MNDocument : public QObject, public MNSeating
{
    Q_OBJECT
public:
    MNDocument();
    MNDocument(const MNDocument &other);
    MNDocument &operator=(const MNDocument &other);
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
    QString path() const { return m_path; }
    // Emits eventDocumentNameChange when the path changes.
    void setPath(const QString &path);
    bool needsSaving() const { return m_needsSaving; }
    // Setting the flag is ignored while the plan has neither tables nor guests.
    void setNeedsSaving(bool needsSaving);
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
    const MNProximityTable &proximityTable() const { return m_proximities; }
    // Guests or groups of other plans are left out; the plan needs saving.
    void setGuestFilter(const QList<MNGuest *> &guests);
    void setGroupFilter(const QList<MNGroup *> &groups);
    // Replaces the custom fields; the guests given get the display name the
    // default pattern gives them now. With notify: eventEditCustomFields, then
    // eventRefresh. The needs-saving flag is left to the caller.
    void setCustomFields(const QList<MNCustomGuestField> &fields,
                         const QList<MNGuest *> &renameGuests, bool notify);
    // Brings the visualisation colours in step with the plan's properties and
    // values; colours already given stay. Emits nothing.
    void updateVisualizationColours(bool clearFirst);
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
    MNGuest *addGuest(const QString &id, bool anonymous, const QString &displayName,
                      const QString &title, const QString &firstName, const QString &lastName,
                      const QString &suffix, const QString &meal, int gender, int age,
                      bool locked, const QString &notes, const MNPixmap &picture, bool vip,
                      int rsvp, const QString &special, const MNGuestContact &contact,
                      const QList<QVariant> &customValues, MNGroup *group, bool rescore);
    // pictureIndex selects a stored guest picture; any other value gives none.
    MNGuest *addGuestWithPictureIndex(const QString &id, bool anonymous,
                                      const QString &displayName, const QString &title,
                                      const QString &firstName, const QString &lastName,
                                      const QString &suffix, const QString &meal, int gender,
                                      int age, bool locked, const QString &notes,
                                      int pictureIndex, bool vip, int rsvp,
                                      const QString &special, const MNGuestContact &contact,
                                      const QList<QVariant> &customValues, MNGroup *group,
                                      bool rescore);
    MNTable *addTable(const QString &id, int shape, const QString &name, int seatsAcross,
                      int seatsDown, int seatsAcross2, int seatsDown2,
                      const QList<MNSection> &sections, const QPointF &position, double z,
                      const QString &notes, bool vipTable, bool autoSize, double sizeAcross,
                      double sizeDown, int angle, bool usesCustomSeatNumbers,
                      const QStringList &customSeatNumbers, int seatsNumberedFrom,
                      bool seatsNumberedClockwise, bool numberSeatsBySection,
                      bool spaceSeatsEvenly, const MNGradient &colour, int end1Curve,
                      int end2Curve);
    MNShape *addShape(const QString &id, int kind, const QString &name, const QPointF &position,
                      double z, const QString &notes, double width, double height, int angle,
                      const QFont &font, const QColor &fontColour, const MNGradient &inside,
                      const QColor &outline);
    MNText *addText(const QString &id, const QString &text, const QPointF &position, double z,
                    int angle, const QFont &font, const QColor &colour);
    MNWall *addWall(const QString &id, const QPointF &position, const QList<QPointF> &points,
                    double thickness, const QColor &colour, double z);
    MNFloorPlanImage *addFloorPlanImage(const QString &id, const MNPixmap &picture,
                                        const QPointF &position, double z,
                                        const QString &notes, bool keepAspect, double width,
                                        double height, int angle);
    // Null, and nothing added, for an index outside the image-picture store.
    MNFloorPlanImage *addFloorPlanImageWithPictureIndex(const QString &id, int pictureIndex,
                                                        const QPointF &position, double z,
                                                        const QString &notes, bool keepAspect,
                                                        double width, double height,
                                                        int angle);
    MNPixmap *findFloorPlanImagePixmap(const QPixmap &picture) const;
    // Refuses a table of another plan and an index that is no insertion point.
    bool insertSeat(MNTable *table, int seatIndex, bool rescore);
    QString nextTableName() const;
    QString nextSeatRowName() const;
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
    int proximityCount() const { return m_proximities.size(); }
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
    void assignGuest(MNGuest *guest, MNTable *table, int seat, bool rescore,
                     bool notify) override;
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
                               QSet<MNGuestPair> &notNear,
                               QSet<MNGuestPair> &nearNotNextTo) const;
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
    static QList<QVariant> singleLineCustomValues(const QList<QVariant> &values);
    // Null for an index outside the custom fields.
    QVariant customFieldValue(const MNGuest *guest, int fieldIndex) const;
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
    // Empty for a position outside the list.
    QString customFieldText(const MNGuest *guest, int index, bool useTerms) const;
    // Numbers and amounts summed, other values counted ("Red x2 + Blue").
    QString customFieldSummary(const MNPartialGroup &partialGroup, int index) const;
    // Without copying the list; a position outside it gives an Undefined field.
    const MNCustomGuestField &customField(int index) const;
    // Detaches the list first, so snapshots keep their copy.
    MNCustomGuestField &modifiableCustomField(int index);
    const QList<MNCustomGuestField> &customFields() const override;
    // One default per field; unless inListOrder, entry k is the field with id k.
    QList<QVariant> customFieldDefaults(bool inListOrder) const;
    QString defaultDisplayName(const MNGuest *guest) const;
    QString formatDisplayName(const MNGuest *guest, const QString &pattern,
                              bool removeRemainingFields) const;
    // The stored guest pictures, then the default ones not among them.
    QList<MNPixmap> guestImageChoices(bool withDefaultPictures) const;
    // Registry entries, then custom fields; valid until the custom fields change.
    QList<const MNGuestProperty *> guestProperties(bool onlyTyped, bool excludeCustomFields,
                                                   bool onlyGroupable) const;
    // Null for an id that no property has.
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
    bool isDuplicateGuest(const QString &title, const QString &firstName,
                          const QString &lastName, const MNGuest *except = nullptr) const;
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
                                    const MNGroup *group, bool movableOnly,
                                    bool seatOrder) const;
    bool hasPositiveProximity(MNGuest *guest) const override;
    bool hasAnyProximity(MNGuest *guest) const override;
    bool hasCustomProximities() const override;
    // Positions in the picture stores, by identity; -1 when absent.
    int floorPlanImagePixmapIndex(const MNPixmap *picture) const;
    int guestPicturePixmapIndex(const MNPixmap *picture) const;
    // The first texture with the same size and pixels; -1 when none.
    int findTextureIndex(const QPixmap &picture) const;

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
    void eventModified();
    void eventNeedsSavingChange();
    void error(QString err);

public slots:
    void abortProcessing();

private:
    // ---- private helpers: lifecycle ----
    // Empties every element list and picture store (textures only when asked).
    void deleteElements(bool withTextures);
    void resetScoreCaches();
    MNGuest *createGuest(const QString &id, bool anonymous, const QString &displayName,
                         const QString &title, const QString &firstName,
                         const QString &lastName, const QString &suffix, const QString &meal,
                         int gender, int age, bool locked, const QString &notes,
                         MNPixmap *picture, bool vip, int rsvp, const QString &special,
                         const MNGuestContact &contact, const QList<QVariant> &customValues,
                         MNGroup *group, bool rescore);
    MNFloorPlanImage *createFloorPlanImage(const QString &id, MNPixmap *picture,
                                           const QPointF &position, double z,
                                           const QString &notes, bool keepAspect,
                                           double width, double height, int angle);
    // ---- private helpers: seating score ----
    const QHash<MNTable *, QList<MNTable *>> &nearbyTableLookup() const;
    // ---- private helpers: seat operations ----
    // Rescores after seat changes at these tables: only what they affect
    // once every table has a score, else the whole plan.
    void rescoreSeatChanges(const QList<MNTable *> &tables);
    // ---- private helpers: queries ----
    // The proximity lookups, built on first use.
    const QSet<MNGuest *> &positiveProximityGuests() const;
    const QSet<MNGuest *> &nearNotNextToGuests() const;

    // Identity and state
    QString m_id;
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
    MNProximityTable m_proximities;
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

    // Look of the floor plan
    MNGradient m_fpSeatsFill;
    QColor m_fpSeatsEdgeColour;
    MNGradient m_fpTablesFill;
    QColor m_fpTablesEdgeColour;
    MNGradient m_fpInsideColour;
    QColor m_fpOutsideColour;
    QColor m_fpSeatsTextColour;
    QColor m_fpTableTextColour;
    QFont m_fpTableFont;
    QFont m_fpSeatFont;
    QColor m_fpSelectedColour;
    MNFloorPlanBackgroundImage m_fpBackgroundImage;
    QString m_fpCustomNameFormat;

    // Look of the table plan
    MNGradient m_tpSeatsFill;
    QColor m_tpSeatsEdgeColour;
    MNGradient m_tpTablesFill;
    QColor m_tpTablesEdgeColour;
    MNGradient m_tpInsideColour;
    QColor m_tpSeatsTextColour;
    QColor m_tpTableTextColour;
    QFont m_tpTableFont;
    QFont m_tpSeatFont;
    QColor m_tpSelectedColour;
    QFont m_tpLegendFont;
    QColor m_tpLegendColour;
    QString m_tpCustomNameFormat;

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
