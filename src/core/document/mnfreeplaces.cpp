/*
 * Finds places in a room for rectangles so that they overlap neither the obstacles nor each other.
 * A group is first laid out as a grid around a centre, then each item that does not fit where it
 * landed is moved along a growing square spiral to the first free place. Obstacles and items share
 * one entry list, and a grid of buckets holding entry numbers limits each overlap test to near
 * neighbours. The buckets must be rebuilt after entries are added and before any search. Items
 * placed by one call stay in the list as obstacles for the next.
 */
#include "mnfreeplaces.h"

#include <QtGlobal>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// Rounding in plan units must not count a rectangle on the wall as across it.
constexpr double kTolerance = 1e-6;
// Buckets across the longer side of the room at the least.
constexpr double kBucketsAcross = 64.0;
// Legs of the spiral at most; a huge room takes longer steps instead.
constexpr double kMostLegs = 1024.0;

bool isFinite(const QPointF &point)
{
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

} // namespace

// A negative room side becomes 0. Snapping stays on only with a positive, finite snap size, so
// snapValue can divide by it; m_snapSize must therefore be initialised before m_snapping.
MNFreePlaces::MNFreePlaces(const QSizeF &room, double snapSize, bool snapping)
    : m_room(qMax(0.0, room.width()), qMax(0.0, room.height())),
      m_snapSize(std::isfinite(snapSize) && snapSize > 0.0 ? snapSize : 0.0),
      m_snapping(snapping && m_snapSize > 0.0)
{
}

void MNFreePlaces::addObstacle(const QRectF &rect)
{
    // Empty, reversed or non-finite rectangles are dropped silently. The rectangle is already in
    // room coordinates, so its position is zero. It reaches the buckets at the next buildIndex.
    if (rect.isValid() && isFinite(rect.topLeft()) && isFinite(rect.bottomRight()))
        m_entries.push_back({ rect, QPointF() });
}

double MNFreePlaces::snapValue(double value) const
{
    if (!m_snapping)
        return value;
    // With a snap size of 10, 37 gives 3.7 steps, rounded to 4, and so 40. Step counts beyond the
    // int range or not finite leave the value as it is.
    const double steps = std::round(value / m_snapSize);
    if (!std::isfinite(steps) || std::fabs(steps) > 2147483647.0)
        return value;
    return steps * m_snapSize;
}

MNFreePlaces::Result MNFreePlaces::place(const QList<QRectF> &extents, double spacing,
                                         const QPointF &centre)
{
    Result result;
    const int n = int(extents.size());
    if (n == 0)
        return result;
    const double roomW = m_room.width();
    const double roomH = m_room.height();
    double cellW = 0.0;
    double cellH = 0.0;
    int rows = 1;
    int columns = 1;
    // The first extent alone sets the cell size; larger items later in the list may overlap at
    // first and are then moved by the spiral.
    arrange(extents.first(), n, spacing, cellW, cellH, rows, columns);

    // The block moves into the room as a whole where it fits, so that its
    // cells stay apart; one larger than the room is held item by item below.
    const QRectF first = extents.first();
    const double blockW = (columns - 1) * cellW + first.width();
    const double blockH = (rows - 1) * cellH + first.height();
    // The middle of the grid of positions goes to the centre: with 3 columns of 100 around 500, x0
    // is 400 and the columns stand at 400, 500 and 600.
    double x0 = snapValue(centre.x() - (columns - 1) * cellW * 0.5);
    double y0 = snapValue(centre.y() - (rows - 1) * cellH * 0.5);
    if (blockW <= roomW)
        x0 = holdInside(x0, -first.left(), roomW - (columns - 1) * cellW - first.right(), blockW,
                        roomW);
    if (blockH <= roomH)
        y0 = holdInside(y0, -first.top(), roomH - (rows - 1) * cellH - first.bottom(), blockH,
                        roomH);
    // All new items are entered before the first test, so each is also checked against those still
    // waiting. Of two that collide, the earlier one moves and the later one may then stay.
    const int firstNew = int(m_entries.size());
    double largest = 0.0;
    for (int k = 0; k < n; ++k) {
        const QRectF extent = extents.at(k);
        largest = qMax(largest, qMax(extent.width(), extent.height()));
        const QPointF cell(x0 + (k % columns) * cellW, y0 + (k / columns) * cellH);
        m_entries.push_back({ extent, holdInside(extent, cell) });
    }
    // A bucket is at least as large as the largest new item, so such an item touches no more than
    // two buckets along each axis.
    buildIndex(qMax(largest, qMax(roomW, roomH) / kBucketsAcross));

    const double step = qMax(m_snapSize, 0.5 * qMin(cellW, cellH));
    result.overlaps.fill(false, n);
    const QRectF room(QPointF(), m_room);
    for (int k = 0; k < n; ++k) {
        const int entry = firstNew + k;
        const Entry &item = m_entries.at(entry);
        if (insideRoom(item.extent, item.position) && isFree(entry, item.rect()))
            continue;
        // After a failed walk the item keeps its grid position and is reported as overlapping.
        if (!walk(entry, step)) {
            ++result.overlapping;
            result.overlaps[k] = true;
        }
    }
    for (int k = 0; k < n; ++k) {
        const Entry &item = m_entries.at(firstNew + k);
        result.positions.append(item.position);
        if (!room.adjusted(-kTolerance, -kTolerance, kTolerance, kTolerance).contains(item.rect()))
            result.outside = true;
    }
    return result;
}

void MNFreePlaces::arrange(const QRectF &first, int n, double spacing, double &cellW, double &cellH,
                           int &rows, int &columns) const
{
    const double roomW = m_room.width();
    const double roomH = m_room.height();
    cellW = spacing + first.width();
    cellH = spacing + first.height();
    if (m_snapping) {
        cellW = snapValue(cellW);
        cellH = snapValue(cellH);
    }
    rows = 1;
    columns = 1;
    if (n > 1 && cellW > 0.0 && cellH > 0.0 && roomW > 0.0 && roomH > 0.0) {
        // The room's shape counted in cells.
        const double a = (roomW / cellW) / (roomH / cellH);
        double bestM = DBL_MAX;
        int bestE = n;
        for (int r = 1; r <= n; ++r) {
            const int c = qMax(1, (n + r - 1) / r);
            const int e = c * r - n;
            const double ratio = double(c) / r;
            const double m = std::fabs(ratio - a) / (a + ratio);
            // A grid with a whole row or column empty is refused. One row of n always passes, so
            // rows and columns get set. On equal m the grid with no more empty cells wins.
            if ((e < c && e < r && m < bestM) || (m == bestM && e <= bestE)) {
                bestM = m;
                bestE = e;
                rows = r;
                columns = c;
            }
        }
    } else if (n > 1) {
        columns = n;
    }
}

bool MNFreePlaces::findFreePlace(const QRectF &extent, QPointF &position, double step)
{
    const int entry = int(m_entries.size());
    // The item joins the list just for the search, so that walk can tell it from the others; the
    // caller's position changes only on success.
    m_entries.push_back({ extent, position });
    buildIndex(qMax(qMax(extent.width(), extent.height()),
                    qMax(m_room.width(), m_room.height()) / kBucketsAcross));
    const bool found = walk(entry, step);
    if (found)
        position = m_entries.at(entry).position;
    // This must come before the entry is removed, or the buckets would hold a number past the end
    // of the list.
    unindex(entry);
    m_entries.pop_back();
    return found;
}

bool MNFreePlaces::insideRoom(const QRectF &extent, const QPointF &position) const
{
    const QRectF r = extent.translated(position);
    const auto axis = [](double low, double high, double at, double size) {
        // An item that fits the room must lie wholly inside; for a larger one it is enough that
        // its position does.
        if (high - low <= size + kTolerance)
            return low >= -kTolerance && high <= size + kTolerance;
        return at >= 0.0 && at <= size;
    };
    return axis(r.left(), r.right(), position.x(), m_room.width())
            && axis(r.top(), r.bottom(), position.y(), m_room.height());
}

double MNFreePlaces::holdInside(double value, double low, double high, double size,
                                double roomSize) const
{
    if (size > roomSize) {
        // Larger than the room: its position at least stays inside.
        const double most = m_snapping ? snapValue(roomSize) : roomSize;
        return snapValue(qBound(0.0, value, qMax(0.0, most)));
    }
    value = qBound(low, value, high);
    if (!m_snapping)
        return value;
    double snapped = snapValue(value);
    // With snap size 10 and a range of 43 to 60, 43 snaps to 40 and moves up to 50. With a range
    // of 43 to 47 neither 40 nor 50 fits, so 43 is returned unsnapped.
    if (snapped < low)
        snapped += m_snapSize;
    if (snapped > high)
        snapped -= m_snapSize;
    // A gap narrower than the snap size holds no grid point.
    return snapped >= low && snapped <= high ? snapped : value;
}

QPointF MNFreePlaces::holdInside(const QRectF &extent, const QPointF &position) const
{
    // The extent is relative to the position, so the item touches the near wall when its position
    // equals the negated left or top edge.
    return QPointF(holdInside(position.x(), -extent.left(), m_room.width() - extent.right(),
                              extent.width(), m_room.width()),
                   holdInside(position.y(), -extent.top(), m_room.height() - extent.bottom(),
                              extent.height(), m_room.height()));
}

bool MNFreePlaces::isFree(int entry, const QRectF &rect)
{
    int x0 = 0;
    int y0 = 0;
    int x1 = -1;
    int y1 = -1;
    cellRange(rect, x0, y0, x1, y1);
    // A new query number makes all marks in m_seen outdated at once, without clearing them. An
    // entry lying in several buckets is then tested once per query.
    ++m_query;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            for (int other : m_buckets[size_t(y) * size_t(m_columns) + size_t(x)]) {
                if (other == entry || m_seen[size_t(other)] == m_query)
                    continue;
                m_seen[size_t(other)] = m_query;
                // Rectangles that merely share an edge do not intersect, so items may stand side
                // by side.
                if (m_entries[size_t(other)].rect().intersects(rect))
                    return false;
            }
        }
    }
    return true;
}

bool MNFreePlaces::walk(int entry, double step)
{
    if (!(step > 0.0) || !std::isfinite(step))
        return false;
    // A smaller step would be rounded back onto the same place.
    if (m_snapping)
        step = qMax(step, m_snapSize);
    const QRectF extent = m_entries[size_t(entry)].extent;
    // Once the legs are this long the spiral has passed every place of the
    // room, wherever it started.
    const double reach = 2.0 * qMax(m_room.width(), m_room.height()) + step;
    // A leg extends about half its length to each side of the start, hence the factor of 2: from
    // one wall the spiral must still reach the opposite one.
    step = qMax(step, reach / kMostLegs);
    static const int dx[4] = { 1, 0, -1, 0 };
    static const int dy[4] = { 0, -1, 0, 1 };

    double x = m_entries[size_t(entry)].position.x();
    double y = m_entries[size_t(entry)].position.y();
    int leg = 0;
    // The legs run 1, 1, 2, 2, 3, 3 steps long, growing before each horizontal one. The first
    // place tried is one step from the start; the start itself is left to the caller.
    for (int direction = 0;; direction = (direction + 1) % 4) {
        if (direction == 0 || direction == 2) {
            ++leg;
            if (leg * step > reach)
                return false;
        }
        for (int s = 0; s < leg; ++s) {
            x = snapValue(x + step * dx[direction]);
            y = snapValue(y + step * dy[direction]);
            // A place across a wall is tried against it: steps as long as
            // the item would otherwise miss the strip along each wall.
            const QPointF candidate = holdInside(extent, QPointF(x, y));
            if (!insideRoom(extent, candidate) || !isFree(entry, extent.translated(candidate)))
                continue;
            // The buckets are found from the entry's current rectangle, so it must be taken out
            // before its position changes and put back afterwards.
            unindex(entry);
            m_entries[size_t(entry)].position = candidate;
            index(entry);
            return true;
        }
    }
}

void MNFreePlaces::buildIndex(double cellSize)
{
    m_cell = std::isfinite(cellSize) && cellSize > 1.0 ? cellSize : 1.0;
    m_columns = qBound(1, int(std::ceil(m_room.width() / m_cell)), int(kBucketsAcross) + 1);
    m_rows = qBound(1, int(std::ceil(m_room.height() / m_cell)), int(kBucketsAcross) + 1);
    m_buckets.assign(size_t(m_columns) * size_t(m_rows), {});
    m_seen.assign(m_entries.size(), 0);
    // Marks and query number both start at 0; isFree raises the number before comparing, so no
    // entry counts as seen yet.
    m_query = 0;
    for (int entry = 0; entry < int(m_entries.size()); ++entry)
        index(entry);
}

void MNFreePlaces::cellRange(const QRectF &rect, int &x0, int &y0, int &x1, int &y1) const
{
    const auto bucket = [this](double at, int count) {
        const double cell = std::floor(at / m_cell);
        // Anything outside the room falls into the nearest edge bucket: with 10 buckets of 100,
        // -30 gives 0 and 1250 gives 9. Overlapping rectangles therefore always share a bucket,
        // even beyond the walls.
        if (!(cell > 0.0))
            return 0;
        return cell >= count - 1 ? count - 1 : int(cell);
    };
    x0 = bucket(rect.left(), m_columns);
    x1 = bucket(rect.right(), m_columns);
    y0 = bucket(rect.top(), m_rows);
    y1 = bucket(rect.bottom(), m_rows);
}

void MNFreePlaces::index(int entry)
{
    int x0 = 0;
    int y0 = 0;
    int x1 = -1;
    int y1 = -1;
    cellRange(m_entries[size_t(entry)].rect(), x0, y0, x1, y1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x)
            m_buckets[size_t(y) * size_t(m_columns) + size_t(x)].push_back(entry);
    }
    // isFree looks up a mark by entry number, so there must be one for each entry.
    if (m_seen.size() < m_entries.size())
        m_seen.resize(m_entries.size(), 0);
}

void MNFreePlaces::unindex(int entry)
{
    int x0 = 0;
    int y0 = 0;
    int x1 = -1;
    int y1 = -1;
    cellRange(m_entries[size_t(entry)].rect(), x0, y0, x1, y1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            std::vector<int> &bucket = m_buckets[size_t(y) * size_t(m_columns) + size_t(x)];
            // The last number fills the gap, as the order within a bucket does not matter.
            const auto found = std::find(bucket.begin(), bucket.end(), entry);
            if (found != bucket.end()) {
                *found = bucket.back();
                bucket.pop_back();
            }
        }
    }
}
