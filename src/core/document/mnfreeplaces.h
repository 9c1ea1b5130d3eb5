// Where new items go on the floor plan, worked out on rectangles alone so
// that it needs no scene: a block of cells round a centre, then, for any item
// still on top of another or across the walls, a square spiral to the nearest
// place inside the room that touches nothing. Lengths in plan units.
#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <vector>

class MNFreePlaces
{
public:
    struct Result
    {
        // One per item, in the order given.
        QList<QPointF> positions;
        // Items left on another item for want of a free place.
        int overlapping = 0;
        QList<bool> overlaps;
        // Some item reaches past the walls (it is larger than the room).
        bool outside = false;
    };

    // room: the floor plan from (0, 0). The snap size sets the least step of
    // the spiral even when snapping is off.
    MNFreePlaces(const QSizeF &room, double snapSize, bool snapping);

    // Something already on the floor plan, in plan coordinates.
    void addObstacle(const QRectF &rect);

    // extents: each new item's rectangle about its position, as turned on the
    // plan. The cells are the first item's extent plus spacing, in as many
    // rows and columns as give the block the room's shape.
    Result place(const QList<QRectF> &extents, double spacing, const QPointF &centre);
    // Walks the spiral from position in steps of step; true, and position
    // moved, at the first place inside the room where the extent touches no
    // obstacle. False once the spiral has passed every place of the room.
    bool findFreePlace(const QRectF &extent, QPointF &position, double step);

    double snapValue(double value) const;

private:
    // The cell size and the rows and columns of the block of n cells.
    void arrange(const QRectF &first, int n, double spacing, double &cellW, double &cellH,
                 int &rows, int &columns) const;

    struct Entry
    {
        QRectF extent;
        QPointF position;
        QRectF rect() const { return extent.translated(position); }
    };

    // Whether the extent at position lies as far inside the room as it can:
    // wholly where it fits, its position at least where it does not.
    bool insideRoom(const QRectF &extent, const QPointF &position) const;
    double holdInside(double value, double low, double high, double size, double roomSize) const;
    QPointF holdInside(const QRectF &extent, const QPointF &position) const;
    bool isFree(int entry, const QRectF &rect);
    bool walk(int entry, double step);

    // A grid of buckets over the room; rectangles beyond it fall into the
    // edge buckets.
    void buildIndex(double cellSize);
    void cellRange(const QRectF &rect, int &x0, int &y0, int &x1, int &y1) const;
    void index(int entry);
    void unindex(int entry);

    QSizeF m_room;
    double m_snapSize;
    bool m_snapping;
    // The obstacles, then the items placed.
    std::vector<Entry> m_entries;
    double m_cell = 1.0;
    int m_columns = 0;
    int m_rows = 0;
    std::vector<std::vector<int>> m_buckets;
    std::vector<int> m_seen;
    int m_query = 0;
};
