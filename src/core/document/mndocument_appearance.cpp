// The plan document: reading the plan-wide settings (event, room and grid,
// the look of the panes), the colour keys, the stacking order and a few
// small derived queries.
#include "mndocument.h"

#include "mnfloorplanobjects.h"
#include "mnobject.h"
#include "mnsystem.h"
#include "mntable.h"

#include <QGuiApplication>
#include <QPalette>
#include <QRandomGenerator>
#include <QSet>

#include <cmath>

namespace {

// Gives the look's selected colour, first storing the highlight colour in the look if it holds no
// valid one. As the result is written back through the reference, the colour stays the same from
// the first request on, even if the palette changes later. Nothing is signalled when that happens.
QColor settledSelectedColour(MNPlanLook &look)
{
    if (!look.selectedColour.isValid())
        look.selectedColour = MNDocument::highlightColour();
    return look.selectedColour;
}

} // namespace

void MNDocument::assignNewDocId()
{
    // The identifiers made here never repeat; only one read from a file could
    // be the one made now.
    const QString previous = m_id;
    m_id = generatePlanId();
    // One retry is enough: the first new identifier equalled the previous one, and the second
    // cannot equal the first.
    if (m_id == previous)
        m_id = generatePlanId();
}

QString MNDocument::ensureWebExportCode()
{
    // Made once, on first request. Later calls return the stored code and emit nothing, so a plan
    // keeps its code.
    if (m_webExportCode.isEmpty()) {
        // 128 bits: the code is the only thing that guards an uploaded plan.
        quint32 words[4];
        QRandomGenerator::system()->fillRange(words);
        QByteArray bytes;
        // Each word becomes exactly eight hex digits, so the code always has 32 characters.
        // Without the padding a small word would shorten it: 0x1f has to give 0000001F, not 1F.
        for (quint32 word : words)
            bytes += QByteArray::number(word, 16).rightJustified(8, '0');
        m_webExportCode = QString::fromLatin1(bytes.toUpper());
        // Saved with the plan: it needs saving now.
        emit eventModified();
    }
    return m_webExportCode;
}

double MNDocument::chairSize(int unit) const
{
    return convertLength(m_chairSize, MNUnitMetres, unit);
}

void MNDocument::dimensionsInUnits(int unit, double &roomWidth, double &roomLength,
                                   double &chairSize, bool &drawGrid, bool &printGrid,
                                   bool &snapGrid, int &gridSize, double &snapSize) const
{
    // The room and chair sizes are held in metres, but the grid and snap sizes below are held in
    // the plan's own units, m_units. The two kinds must be converted from different starting
    // units.
    roomWidth = convertLength(m_roomWidth, MNUnitMetres, unit);
    roomLength = convertLength(m_roomLength, MNUnitMetres, unit);
    chairSize = convertLength(m_chairSize, MNUnitMetres, unit);
    drawGrid = m_drawGridOn;
    printGrid = m_printGridOn;
    snapGrid = m_snapToGridOn;
    // The grid size is handed out as a whole number, rounded to the nearest: 2.6 gives 3 and 0.4
    // gives 0. The snap size keeps its fraction.
    gridSize = int(std::lround(convertLength(m_drawGridSize, m_units, unit)));
    snapSize = convertLength(m_snapSize, m_units, unit);
}

MNDimensions MNDocument::dimensions(int unit) const
{
    MNDimensions d;
    dimensionsInUnits(unit, d.roomWidth, d.roomLength, d.chairSize, d.drawGrid, d.printGrid,
                      d.snapGrid, d.gridSize, d.snapSize);
    return d;
}

void MNDocument::setDimensions(int unit, const MNDimensions &d)
{
    setDimensions(unit, d.roomWidth, d.roomLength, d.chairSize, d.drawGrid, d.printGrid, d.snapGrid,
                  d.gridSize, d.snapSize);
}

double MNDocument::tableSizeAcross(const MNTable *table, int unit) const
{
    if (!table)
        return 0.0;
    // Either way the size is worked out from the chair size in metres, so it comes back in metres
    // and is converted only once, at the end.
    const double metres = table->isAutoSize() ? table->autoSizeAcross(m_chairSize)
                                              : table->sizeAcross(m_chairSize);
    return convertLength(metres, MNUnitMetres, unit);
}

double MNDocument::tableSizeDown(const MNTable *table, int unit) const
{
    if (!table)
        return 0.0;
    const double metres =
            table->isAutoSize() ? table->autoSizeDown(m_chairSize) : table->sizeDown(m_chairSize);
    return convertLength(metres, MNUnitMetres, unit);
}

// The snap size is filled in even when snapping is off; the return value alone tells whether to
// use it.
bool MNDocument::snapToGrid(int unit, double &snapSize) const
{
    snapSize = convertLength(m_snapSize, m_units, unit);
    return m_snapToGridOn;
}

QColor MNDocument::highlightColour()
{
    // The core runs without widgets; a GUI application still has a palette.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QColor(Qt::red);
    return QGuiApplication::palette().color(QPalette::Highlight);
}

// Not const, because the first call may store a colour in the look.
QColor MNDocument::floorPlanSelectedColour()
{
    return settledSelectedColour(m_floorPlanLook);
}

QColor MNDocument::korvelSelectedColour()
{
    return settledSelectedColour(m_tablePlanLook);
}

QString MNDocument::floorPlanSeatLabel(const MNGuest *guest) const
{
    return seatLabel(guest, m_floorPlanLook.customNameFormat);
}

QString MNDocument::korvelSeatLabel(const MNGuest *guest) const
{
    return seatLabel(guest, m_tablePlanLook.customNameFormat);
}

MNColourKey *MNDocument::floorPlanColourKey()
{
    // The key is created on first request and takes an object id and a place in the stacking order
    // with it. Call this only where a key is really wanted: sameContent() counts a plan with a key
    // as different from one without.
    if (!m_floorPlanColourKey)
        m_floorPlanColourKey = new MNColourKey(newObjectId(), QPointF(0, 0), takeNextZOrder());
    return m_floorPlanColourKey;
}

MNColourKey *MNDocument::korvelColourKey()
{
    if (!m_tablePlanColourKey)
        m_tablePlanColourKey = new MNColourKey(newObjectId(), QPointF(0, 0), takeNextZOrder());
    return m_tablePlanColourKey;
}

MNShape *MNDocument::shapeAt(int index) const
{
    // An index outside the list, negative ones included, gives a null pointer.
    return m_shapes.value(index, nullptr);
}

bool MNDocument::isSingleEShapedTable() const
{
    // The count is tested first, because first() must not be called on an empty list.
    return m_tables.size() == 1 && m_tables.first()->shape() == MNTable::EShaped;
}

QList<MNTable *> MNDocument::tablesSortedByName() const
{
    // A copy is sorted; the plan's own table order, which moveTable() sets, stays as it is.
    QList<MNTable *> tables = m_tables;
    sortTablesByName(tables);
    return tables;
}

QString MNDocument::tableOrRowWord() const
{
    // With no rows the word is "Table", which also covers a plan without tables. One row among
    // three tables gives "Table/row", and three rows out of three give "Row".
    const int rows = tableCountOfShape(MNTable::SeatRow);
    if (rows == 0)
        return tr("Table");
    if (rows < m_tables.size())
        return tr("Table/row");
    return tr("Row");
}

// Lists each shape once, in the order of first appearance: shapes 3, 1, 3 give 3, 1. The set only
// answers whether a shape was seen, since it keeps no order. Null tables are skipped.
QList<int> MNDocument::distinctTableKinds(const QList<MNTable *> &tables)
{
    QList<int> kinds;
    QSet<int> seen;
    for (const MNTable *table : tables) {
        if (table && !seen.contains(table->shape())) {
            seen.insert(table->shape());
            kinds.append(table->shape());
        }
    }
    return kinds;
}

QString MNDocument::makeUniqueName(const QStringList &names, const QString &base)
{
    const QSet<QString> taken(names.cbegin(), names.cend());
    if (!taken.contains(base))
        return base;
    // Numbering starts at 2, as the bare name counts as the first, and the lowest free number
    // wins. With "Table" and "Table 3" taken, "Table" becomes "Table 2". The loop ends because the
    // list of taken names is finite.
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1 %2").arg(base).arg(n);
        if (!taken.contains(candidate))
            return candidate;
    }
}
