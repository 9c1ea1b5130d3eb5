// A table of the venue: its shape, the seats on each side or section, the
// guest on each seat, its size and fill, and how its seats are labelled.
#pragma once

#include "mngradient.h"
#include "mngraphicalobject.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>

class MNGuest;
class MNSeatIndexAndName;
class QPixmap;

// One section of an E-shaped table: section 0 is the top, the others are
// the prongs. Sizes are in metres.
class MNSection
{
public:
    MNSection(const QString &name = QString(), int seatsAcross = 0, int seatsDown = 0,
              int seatsDown2 = 0, bool autoSize = true, double sizeAcross = 0.0,
              double sizeDown = 0.0, bool vipTable = false);
    MNSection(const MNSection &other);
    MNSection &operator=(const MNSection &other);
    virtual ~MNSection();

    bool operator==(const MNSection &other) const;
    bool operator!=(const MNSection &other) const { return !(*this == other); }

    QString name() const { return m_name; }
    int seatsAcross() const { return m_seatsAcross; }
    int seatsDown() const { return m_seatsDown; }
    int seatsDown2() const { return m_seatsDown2; }
    bool autoSize() const { return m_autoSize; }
    bool isVipTable() const { return m_vipTable; }
    // The sizes kept for when auto size is off.
    double storedSizeAcross() const { return m_sizeAcross; }
    double storedSizeDown() const { return m_sizeDown; }

    int seatCount() const { return m_seatsAcross + m_seatsDown + m_seatsDown2; }
    double sizeAcross(double chairSize) const;
    double sizeDown(double chairSize) const;
    double autoSizeAcross(double chairSize) const;
    static double autoSizeAcross(int seatsAcross, double chairSize);
    static double autoSizeDown(int seatsDown, int seatsDown2, double chairSize);

    // "Top" for the first section, else its index.
    static QString defaultName(int index);

private:
    QString m_name;
    int m_seatsDown;
    int m_seatsDown2;
    int m_seatsAcross;
    bool m_autoSize;
    double m_sizeAcross;
    double m_sizeDown;
    bool m_vipTable;
};

// The seats next to one seat: at most the previous, the next and the opposite
// seat, kept without a heap allocation.
using MNSeatNeighbours = QVarLengthArray<int, 3>;

// Seats are known by their index in the seat list, running clockwise round
// the table side by side. Sizes are in metres; every size, and everything
// that depends on one, takes the plan's chair size.
class MNTable : public MNGraphicalObject
{
public:
    enum Shape {
        Circular = 0,
        Rectangular = 1,
        // 2 to 5: head tables of old plan files, turned by 0, 90, 180, 270.
        OldHead = 2,
        OldHeadLast = 5,
        Custom = 6,
        Head = 7,
        Banquet = 8,
        SemiCircular = 9,
        Oval = 10,
        SeatRow = 11,
        EShaped = 12,
        Serpentine = 13,
        HalfSerpentine = 14
    };

    // What a table becomes when its shape changes (convertSeatCounts).
    struct SeatCounts
    {
        int total = 0;
        int across = 0;
        int down = 0;
        int across2 = 0;
        int down2 = 0;
        QList<MNSection> sections;
    };

    // The shape keeps the counts (or sections) it uses and the others stay 0;
    // the table gets as many empty seats as its shape counts. Circular, head,
    // oval and seat-row tables take seatsAcross as their seat count.
    MNTable(const QString &id, int shape, const QString &name, int seatsAcross, int seatsDown,
            int seatsAcross2, int seatsDown2, const QList<MNSection> &sections,
            const QPointF &position, double z, const QString &notes, bool vipTable, bool autoSize,
            double sizeAcross, double sizeDown, int angle, bool usesCustomSeatNumbers,
            const QStringList &customSeatNumbers, int seatsNumberedFrom,
            bool seatsNumberedClockwise, bool numberSeatsBySection, bool spaceSeatsEvenly,
            const MNGradient &colour, int end1Curve, int end2Curve);
    // Everything but the guests: the copy has the same number of seats, all
    // empty.
    MNTable(const MNTable &other);
    // What a plan's copy reads beyond the table itself.
    void prefetchShared() const
    {
        MNObject::prefetchShared();
        prefetchMemory(m_name.constData());
        prefetchMemory(m_seats.constData());
    }
    // A copy would carry guest pointers without moving the guests.
    MNTable &operator=(const MNTable &other) = delete;
    ~MNTable() override;

    QString name() const override { return m_name; }
    void setName(const QString &name) { setOwn(m_name, name); }

    int shape() const { return m_shape; }
    int seatsAcross() const { return m_seatsAcross; }
    int seatsDown() const { return m_seatsDown; }
    int seatsAcross2() const { return m_seatsAcross2; }
    int seatsDown2() const { return m_seatsDown2; }
    QList<MNSection> sections() const { return m_sections; }
    // index must be a valid section.
    const MNSection &section(int index) const { return m_sections.at(index); }
    bool isAutoSize() const { return m_autoSize; }
    // The sizes kept for when auto size is off.
    double storedSizeAcross() const { return m_sizeAcross; }
    double storedSizeDown() const { return m_sizeDown; }
    MNGradient gradient() const { return m_colour; }
    bool usesCustomSeatNumbers() const { return m_usesCustomSeatNumbers; }
    QStringList customSeatNumbers() const { return m_customSeatNumbers; }
    bool seatsNumberedClockwise() const { return m_seatsNumberedClockwise; }
    int seatsNumberedFrom() const { return m_seatsNumberedFrom; }
    bool numberSeatsBySection() const { return m_numberSeatsBySection; }
    bool spaceSeatsEvenly() const { return m_spaceSeatsEvenly; }
    int end1Curve() const { return m_end1Curve; }
    int end2Curve() const { return m_end2Curve; }

    // These store one value and leave the seat list alone; whoever calls them
    // keeps the counts and the seats in step. Each gives the table a new
    // revision.
    void setShape(int shape) { setOwn(m_shape, shape); }
    void setSeatsAcross(int count) { setOwn(m_seatsAcross, count); }
    void setSeatsDown(int count) { setOwn(m_seatsDown, count); }
    void setSeatsAcross2(int count) { setOwn(m_seatsAcross2, count); }
    void setSeatsDown2(int count) { setOwn(m_seatsDown2, count); }
    void setSections(const QList<MNSection> &sections) { setOwn(m_sections, sections); }
    void clearSections() { setOwn(m_sections, QList<MNSection>()); }
    void setAutoSize(bool autoSize) { setOwn(m_autoSize, autoSize); }
    void setVipTable(bool vip) { setOwn(m_vipTable, vip); }
    void setSizeAcross(double size) { setOwn(m_sizeAcross, size); }
    void setSizeDown(double size) { setOwn(m_sizeDown, size); }
    void setGradient(const MNGradient &colour) { setOwn(m_colour, colour); }
    void setUsesCustomSeatNumbers(bool uses) { setOwn(m_usesCustomSeatNumbers, uses); }
    void setCustomSeatNumbers(const QStringList &labels) { setOwn(m_customSeatNumbers, labels); }
    void setSeatsNumberedClockwise(bool clockwise) { setOwn(m_seatsNumberedClockwise, clockwise); }
    void setSeatsNumberedFrom(int from) { setOwn(m_seatsNumberedFrom, from); }
    void setNumberSeatsBySection(bool bySection) { setOwn(m_numberSeatsBySection, bySection); }
    void setSpaceSeatsEvenly(bool evenly) { setOwn(m_spaceSeatsEvenly, evenly); }
    void setEnd1Curve(int degrees) { setOwn(m_end1Curve, degrees); }
    void setEnd2Curve(int degrees) { setOwn(m_end2Curve, degrees); }

    // Seats and guests

    // Null for an empty seat or an index that is no seat.
    MNGuest *guest(int seat) const;
    // The seat's previous occupant loses its table and the guest (or null)
    // takes the seat. The caller first takes the guest off any other seat.
    void setGuest(MNGuest *guest, int seat);
    bool hasGuests() const;
    // Empty seats are added at the end, or the last seats removed (their
    // guests lose their table). Moving guests off seats that go is up to the
    // caller.
    void setSeatCount(int count);
    // -1 for the whole table.
    int seatCount(int section = -1) const;
    bool hasSections() const { return m_shape == EShaped && !m_sections.isEmpty(); }
    // The trimmed name, with "/" and the section's name for an E-shaped
    // table.
    QString nameWithSection(int section) const;

    // Shapes

    // Empty for codes that are no shape.
    static QString shapeName(int shape, bool capitalise);
    // Null for the old head-table codes and codes that are no shape.
    static QPixmap shapeIcon(int shape);
    QPixmap icon() const;
    // The shape's total and side counts for a table of oldShape, with its seat
    // count and four side counts, made newShape. An E-shaped result has at
    // least 60 seats in four sections.
    static SeatCounts convertSeatCounts(int oldShape, int oldSeatCount, int across, int down,
                                        int across2, int down2, int newShape, double chairSize);

    // Sizes

    double autoSizeAcross(double chairSize) const;
    double autoSizeDown(double chairSize) const;
    // The automatic size when auto size is on, else the stored one; round,
    // oval and semi-circular tables take their depth from their width.
    double sizeAcross(double chairSize) const;
    double sizeDown(double chairSize) const;
    // The free space between neighbouring prongs of an E-shaped table; 0 for
    // fewer than three sections.
    double sectionGap(double chairSize) const;
    // For a table being edited; seatsAcross stands for the seat count of
    // circular, head, oval and seat-row tables.
    static double autoSizeAcrossFor(int shape, int seatsAcross, int seatsDown, int seatsAcross2,
                                    int seatsDown2, const QList<MNSection> &sections, int end1Curve,
                                    int end2Curve, double chairSize);
    static double autoSizeDownFor(int shape, int seatsAcross, int seatsDown, int seatsAcross2,
                                  int seatsDown2, const QList<MNSection> &sections, int end1Curve,
                                  int end2Curve, double chairSize);

    // Sides, sections and labels

    // Seats of each side in seat order; a side may hold none.
    QList<int> seatsPerSide() const;
    int sideCount() const;
    // -1 for an index beyond every side.
    int sideOfSeat(int seat) const;
    // The first and last seat of a section, or of the whole table for -1.
    void seatRange(int section, int &first, int &last) const;
    // 0 for an index beyond every section.
    int sectionOfSeat(int seat) const;
    QString seatName(int seat) const;
    // The seats of the table (-1) or of a section with their labels; sorted
    // by label when asked and the labels do not simply follow the seats.
    QList<MNSeatIndexAndName> seatIndexesAndNames(bool sort, int section = -1) const;
    // Makes the labels exactly count long, numbering added ones.
    static void fitSeatNumberList(int count, QStringList &labels);

    // VIP

    bool isVipSeat(int seat) const;
    // -1: the table's own flag, or for an E-shaped table whether any section
    // is VIP.
    bool isVipTable(int section = -1) const;
    QList<int> vipSections() const;

    // Neighbourhood. Called by the scoring for every seat over and over, so
    // none of these allocates unless it returns a list.

    bool seatsAreAdjacent(int a, int b) const;
    bool seatsAreNextTo(int a, int b, double chairSize) const;
    bool isOppositeSeat(int a, int b, double chairSize) const;
    // The seat facing this one across at most 2 metres; -1 when none.
    int oppositeSeat(int seat, double chairSize) const;
    // Previous, next and opposite seat, in that order, as far as they are
    // next to the seat; the places given receive the ones found.
    MNSeatNeighbours seatsNextTo(int seat, double chairSize, int *next = nullptr,
                                 int *previous = nullptr, int *opposite = nullptr) const;
    // nextTo receives the seats next to the seat; the other seats of the
    // table, or of the seat's section, are appended to near.
    void seatsNextToAndNear(int seat, double chairSize, QList<int> &nextTo, QList<int> &near,
                            int *next = nullptr, int *previous = nullptr,
                            int *opposite = nullptr) const;
    QList<int> seatsNotNextTo(int seat, double chairSize, bool excludeSeat) const;
    // Whether the table (-1) or the section has seats facing each other across
    // at most 2 metres.
    bool hasFacingSeats(int section, double chairSize) const;
    bool isSeatOnCurve(int seat) const;
    // False for a seat facing into a confined space (between the prongs of
    // an E-shaped table, inside the curves of a serpentine table).
    bool isSeatOnOpenSide(int seat) const;
    // False for a seat between the prongs of an E-shaped table or inside the
    // curves of a serpentine table, where a picture pane has less room for
    // its name; a seat on no side of an E-shaped table counts as inside.
    bool isSeatOnOuterSide(int seat) const;
    int middleSeatOfLongestSide() const;
    // Any index brought round the table; 0 for a table without seats.
    int wrapSeatIndex(int index) const;

    // Adds an empty seat before the seat, or removes the seat (unseating its
    // guest), and grows or shrinks the side it is on. Rectangular and banquet
    // tables become custom tables. False, and nothing changed, for an index
    // that is no seat.
    bool insertSeat(int seat);
    bool deleteSeat(int seat);

private:
    // One of the table's own values, stored under a new revision.
    template<typename Member, typename Value>
    void setOwn(Member &member, const Value &value)
    {
        member = value;
        touch();
    }
    // Small enough to live on the stack for every usual table.
    using SideList = QVarLengthArray<int, 32>;
    void sides(SideList &counts) const;
    // -1 when beyond every side; first and last of that side to the places.
    static int sideOf(const SideList &counts, int seat, int *first = nullptr, int *last = nullptr);
    static int seatCountFor(int shape, int seatsAcross, int seatsDown, int seatsAcross2,
                            int seatsDown2, const QList<MNSection> &sections);
    bool usesSeatListOnly() const;
    void changeSideCount(int seat, int delta);

    QString m_name;
    QList<MNGuest *> m_seats;
    int m_seatsAcross = 0;
    int m_seatsDown = 0;
    int m_seatsAcross2 = 0;
    int m_seatsDown2 = 0;
    QList<MNSection> m_sections;
    int m_shape;
    bool m_vipTable;
    bool m_autoSize;
    double m_sizeAcross;
    double m_sizeDown;
    MNGradient m_colour;
    bool m_usesCustomSeatNumbers;
    QStringList m_customSeatNumbers;
    bool m_seatsNumberedClockwise;
    int m_seatsNumberedFrom;
    bool m_numberSeatsBySection;
    bool m_spaceSeatsEvenly;
    int m_end1Curve;
    int m_end2Curve;
};

// By the natural sort key of the names, in the user's collation.
bool tableNameLessThan(const MNTable *a, const MNTable *b);
void sortTablesByName(QList<MNTable *> &tables);
