// Whether two plans hold the same content: whether the plan writer would
// write them alike. Each part follows the writer (mnplanwriter*.cpp,
// mnstationeryxml.cpp) in its order and compares what it writes: numbers as
// their six-digit text, colours as their 8-bit channels, fonts as their
// description, pictures by the stores they are written in after the unused
// ones are pruned, guests, groups and pictures referred to by their position.
// What the writer leaves out (the path, the mark, scores and caches), the
// plan's identity and web export code (they follow the plan, not its
// history: an undo keeps them) and the view state are not compared. Guests,
// groups and tables of one revision, and proximity tables of one revision
// over guests of the same lineage, hold the same values and are passed by (every
// command's end compares the live plan with its copy). tst_samecontent holds
// it to the writer: each value of written plans changed, read back and
// written again.
#include "mndocument.h"
#include "mnstationerydocument.h"

#include "mnaddressindex.h"
#include "mnrunatonce.h"
#include "mnfiles.h"
#include "mnfloorplanobjects.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnpixmap.h"
#include "mntable.h"
#include "mntexthelpers.h"
#include "mnsystem.h"
#include "mnwrittenform.h"
#include "mnxmldocument.h"

#include <QDomDocument>
#include <QFont>
#include <QHash>

#include <algorithm>
#include <atomic>
#include <optional>
#include <vector>

using namespace MNWritten;

namespace {

// X and Y in plan units where the writer writes them, and always in metres.
bool samePosition(const QPointF &a, const QPointF &b, bool planUnits)
{
    if (a == b)
        return true;
    if (planUnits && (!sameNumber(a.x(), b.x()) || !sameNumber(a.y(), b.y())))
        return false;
    return sameNumber(convertLength(a.x(), MNUnitPlan, MNUnitMetres),
                      convertLength(b.x(), MNUnitPlan, MNUnitMetres))
            && sameNumber(convertLength(a.y(), MNUnitPlan, MNUnitMetres),
                          convertLength(b.y(), MNUnitPlan, MNUnitMetres));
}

bool samePlace(const MNGraphicalObject &a, const MNGraphicalObject &b, bool planUnits)
{
    return samePosition(a.position(), b.position(), planUnits) && sameNumber(a.z(), b.z())
            && a.angle() == b.angle();
}

// The pictures a store keeps once those nothing shows are pruned, and the
// position each of them is written at.
struct PrunedStore
{
    std::vector<const MNPixmap *> pictures;
    QHash<const MNPixmap *, int> positions;

    // shown gives the pictures something shows; it is asked only for a
    // store that holds any.
    template<typename Shown>
    PrunedStore(const QList<MNPixmap *> &store, Shown shown)
    {
        if (store.isEmpty())
            return;
        const QSet<const MNPixmap *> used = shown();
        for (const MNPixmap *picture : store) {
            if (used.contains(picture)) {
                positions.insert(picture, int(pictures.size()));
                pictures.push_back(picture);
            }
        }
    }
    int position(const MNPixmap *picture) const { return positions.value(picture, -1); }
};

bool sameStores(const PrunedStore &a, const PrunedStore &b)
{
    if (a.pictures.size() != b.pictures.size())
        return false;
    for (size_t i = 0; i < a.pictures.size(); ++i) {
        if (!samePicture(a.pictures[i], b.pictures[i]))
            return false;
    }
    return true;
}

// The plan's fills as gradientToText writes them: by their texture's place
// in the plan's texture store, or by their colours.
class FillComparison
{
public:
    FillComparison(const MNDocument &a, const MNDocument &b) : m_a(a), m_b(b) { }

    bool same(const MNGradient &a, const MNGradient &b) const
    {
        if (a.isValid() != b.isValid())
            return false;
        if (!a.isValid())
            return true;
        const bool textureA = a.kind() == MNGradient::Texture;
        if (textureA != (b.kind() == MNGradient::Texture))
            return false;
        if (textureA) {
            if (!sameNumber(a.tileSize(), b.tileSize())
                || a.mirrorAlternateTiles() != b.mirrorAlternateTiles())
                return false;
            const MNPixmap textureOfA = a.texture();
            const MNPixmap textureOfB = b.texture();
            if (textureOfA.cacheKey() == textureOfB.cacheKey())
                return true;
            const int at = m_a.findTextureIndex(textureOfA);
            // One the store lacks goes to its end as it is written.
            return at == m_b.findTextureIndex(textureOfB)
                    && (at >= 0 || pixmapsMatch(textureOfA, textureOfB, false));
        }
        return fields(a) == fields(b);
    }

private:
    static std::vector<int> fields(const MNGradient &fill)
    {
        const QColor first = fill.colour1().isValid() ? fill.colour1() : fill.colour2();
        const QColor second = fill.kind() == MNGradient::Solid ? first : fill.colour2();
        std::vector<int> out { first.red(),   first.green(),  first.blue(),     second.red(),
                               second.green(), second.blue(), fill.direction() };
        if (first.alpha() != 255 || second.alpha() != 255) {
            out.push_back(first.alpha());
            out.push_back(second.alpha());
        }
        return out;
    }

    const MNDocument &m_a;
    const MNDocument &m_b;
};

// A selection colour not chosen yet is the highlight, which is not written.
QColor writtenSelectedColour(const QColor &chosen)
{
    const QColor settled = chosen.isValid() ? chosen : MNDocument::highlightColour();
    return settled == MNDocument::highlightColour() ? QColor() : settled;
}

bool sameLook(const FillComparison &fills, const MNPlanLook &a, const MNPlanLook &b,
              bool withOutside, bool withLegend)
{
    return fills.same(a.seatsFill, b.seatsFill) && sameColour(a.seatsEdgeColour, b.seatsEdgeColour)
            && fills.same(a.tablesFill, b.tablesFill)
            && sameColour(a.tablesEdgeColour, b.tablesEdgeColour)
            && fills.same(a.insideFill, b.insideFill)
            && (!withOutside || sameColour(a.outsideColour, b.outsideColour))
            && sameColour(a.seatsTextColour, b.seatsTextColour)
            && sameColour(a.tableTextColour, b.tableTextColour)
            && sameFont(a.tableFont, b.tableFont) && sameFont(a.seatFont, b.seatFont)
            && sameColour(writtenSelectedColour(a.selectedColour),
                          writtenSelectedColour(b.selectedColour))
            && (!withLegend
                || (sameColour(a.legendColour, b.legendColour)
                    && sameFont(a.legendFont, b.legendFont)))
            && sameText(a.customNameFormat, b.customNameFormat);
}

// A title or footer: text and size only when not empty, the styles only when
// set, the colour only when valid.
bool sameHeaderFooter(const MNHeaderFooter &a, const MNHeaderFooter &b)
{
    return a.text() == b.text() && a.size() == b.size() && a.bold() == b.bold()
            && a.italic() == b.italic() && a.underline() == b.underline()
            && sameColour(a.colour(), b.colour());
}

bool sameField(const MNCustomGuestField &a, const MNCustomGuestField &b)
{
    if (a.type() != b.type() || a.name() != b.name()
        || a.defaultValue().toString() != b.defaultValue().toString() || a.id() != b.id()
        || a.notes() != b.notes())
        return false;
    if (a.type() == MNGuestProperty::Selection && !sameList(a.allowedValues(), b.allowedValues()))
        return false;
    const auto weighting = [](const MNCustomGuestField &f) {
        return qFuzzyCompare(f.weighting(), 1.0) ? QString()
                                                 : MNXMLDocument::doubleToText(f.weighting());
    };
    if (weighting(a) != weighting(b))
        return false;
    // The pairs of values that are not neutral, as the writer lists them.
    const auto pairs = [](const MNCustomGuestField &f) {
        std::vector<int> out;
        const int n = f.valueCount();
        if (n <= 0 || !f.hasAffinities())
            return out;
        for (int i = 0; i < n; ++i) {
            for (int j = i; j < n; ++j) {
                const int level = f.affinity(i, j);
                if (level != 2)
                    out.insert(out.end(), { i, j, level });
            }
        }
        return out;
    };
    return pairs(a) == pairs(b);
}

bool sameFieldList(const QList<MNCustomGuestField> &a, const QList<MNCustomGuestField> &b,
                   bool sameIdentity)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (sameIdentity && (a.at(i).identity() != b.at(i).identity() || a.at(i) != b.at(i)))
            return false;
        if (!sameField(a.at(i), b.at(i)))
            return false;
    }
    return true;
}

bool sameBackground(const MNFloorPlanBackgroundImage &a, const MNFloorPlanBackgroundImage &b)
{
    if (a.picture.isNull() || b.picture.isNull())
        return a.picture.isNull() == b.picture.isNull();
    if (a.name != b.name || a.constrained != b.constrained || !sameNumber(a.width, b.width)
        || !sameNumber(a.height, b.height))
        return false;
    const bool keptA = a.source.standsFor(a.picture);
    if (keptA != b.source.standsFor(b.picture))
        return false;
    if (keptA)
        return a.source.format() == b.source.format() && a.source.bytes() == b.source.bytes();
    return a.picture.cacheKey() == b.picture.cacheKey() || a.picture.toImage() == b.picture.toImage();
}

bool sameSection(const MNSection &a, double chairA, const MNSection &b, double chairB)
{
    return a.name() == b.name() && a.isVipTable() == b.isVipTable()
            && a.autoSize() == b.autoSize() && sameNumber(a.sizeAcross(chairA), b.sizeAcross(chairB))
            && sameNumber(a.sizeDown(chairA), b.sizeDown(chairB))
            && a.seatsAcross() == b.seatsAcross() && a.seatsDown() == b.seatsDown()
            && a.seatsDown2() == b.seatsDown2();
}

// What the writer writes of a table but its seats.
bool sameTable(const FillComparison &fills, const MNTable &a, double chairA, const MNTable &b,
               double chairB)
{
    const int shape = a.shape();
    if (shape != b.shape() || a.id() != b.id() || a.name() != b.name()
        || a.notes() != b.notes() || a.isAutoSize() != b.isAutoSize()
        || a.seatCount() != b.seatCount() || !samePlace(a, b, true))
        return false;
    switch (shape) {
    case MNTable::Rectangular:
    case MNTable::SemiCircular:
        if (a.seatsAcross() != b.seatsAcross() || a.seatsDown() != b.seatsDown())
            return false;
        break;
    case MNTable::Banquet:
        if (a.seatsAcross() != b.seatsAcross())
            return false;
        break;
    case MNTable::Custom:
    case MNTable::Serpentine:
    case MNTable::HalfSerpentine:
        if (a.seatsAcross() != b.seatsAcross() || a.seatsDown() != b.seatsDown()
            || a.seatsAcross2() != b.seatsAcross2() || a.seatsDown2() != b.seatsDown2())
            return false;
        break;
    default:
        break;
    }
    if (a.hasSections() != b.hasSections()
        || (!a.hasSections() && a.isVipTable() != b.isVipTable()))
        return false;
    if (!sameNumber(a.sizeAcross(chairA), b.sizeAcross(chairB))
        || !sameNumber(a.sizeDown(chairA), b.sizeDown(chairB)))
        return false;
    if ((shape == MNTable::Custom || shape == MNTable::SeatRow) && a.end1Curve() != b.end1Curve())
        return false;
    if (shape == MNTable::Custom && a.end2Curve() != b.end2Curve())
        return false;
    if (!fills.same(a.gradient(), b.gradient())
        || a.usesCustomSeatNumbers() != b.usesCustomSeatNumbers()
        || (a.usesCustomSeatNumbers() && !sameList(a.customSeatNumbers(), b.customSeatNumbers()))
        || a.seatsNumberedClockwise() != b.seatsNumberedClockwise()
        || a.seatsNumberedFrom() != b.seatsNumberedFrom())
        return false;
    if (shape == MNTable::Circular && a.spaceSeatsEvenly() != b.spaceSeatsEvenly())
        return false;
    if (shape == MNTable::EShaped) {
        if (a.numberSeatsBySection() != b.numberSeatsBySection())
            return false;
        const QList<MNSection> sectionsA = a.sections();
        const QList<MNSection> sectionsB = b.sections();
        if (sectionsA.size() != sectionsB.size())
            return false;
        for (qsizetype i = 0; i < sectionsA.size(); ++i) {
            if (!sameSection(sectionsA.at(i), chairA, sectionsB.at(i), chairB))
                return false;
        }
    }
    return true;
}

bool sameShape(const FillComparison &fills, const MNShape &a, const MNShape &b)
{
    return a.id() == b.id() && a.name() == b.name() && a.shape() == b.shape()
            && a.notes() == b.notes() && sameNumber(a.sizeAcross(), b.sizeAcross())
            && sameNumber(a.sizeDown(), b.sizeDown()) && samePlace(a, b, true)
            && sameFont(a.font(), b.font()) && sameColour(a.fontColour(), b.fontColour())
            && fills.same(a.insideGradient(), b.insideGradient())
            && sameColour(a.outsideColour(), b.outsideColour());
}

bool sameFloorText(const MNText &a, const MNText &b)
{
    return a.id() == b.id() && a.name() == b.name() && samePlace(a, b, true)
            && sameFont(a.font(), b.font()) && sameColour(a.colour(), b.colour());
}

bool sameWall(const MNWall &a, const MNWall &b)
{
    if (a.id() != b.id() || !sameNumber(a.z(), b.z()) || !sameColour(a.colour(), b.colour())
        || !sameNumber(a.thickness(), b.thickness()) || !samePosition(a.position(), b.position(), false))
        return false;
    const QList<QPointF> pointsA = a.points();
    const QList<QPointF> pointsB = b.points();
    if (pointsA.size() != pointsB.size())
        return false;
    for (qsizetype i = 0; i < pointsA.size(); ++i) {
        if (!sameNumber(pointsA.at(i).x(), pointsB.at(i).x())
            || !sameNumber(pointsA.at(i).y(), pointsB.at(i).y()))
            return false;
    }
    return true;
}

// A custom value as the writer writes it: its text.
inline bool sameValueText(const QVariant &a, const QVariant &b)
{
    if (a.typeId() == b.typeId() && a.typeId() == QMetaType::QString)
        return sameText(*static_cast<const QString *>(a.constData()),
                        *static_cast<const QString *>(b.constData()));
    return a.toString() == b.toString();
}

// A guest's links to the other lists, by position, as the writer writes them.
bool sameGuestLinks(const MNGuest &a, const MNGuest &b, const PrunedStore &picturesA,
                    const PrunedStore &picturesB, const MNAddressIndex &groupsA,
                    const MNAddressIndex &groupsB)
{
    return picturesA.position(a.picture()) == picturesB.position(b.picture())
            && groupsA.position(a.group()) == groupsB.position(b.group());
}

// A guest's own values as the writer writes them, unless both are of one
// revision.
bool sameGuestOwnValues(const MNGuest &a, const MNGuest &b)
{
    if (a.revision() == b.revision())
        return true;
    // An anonymous guest is written by the settings' pattern over its
    // group's name, which the groups compare: the pattern is not read here,
    // where a second thread may be comparing.
    if (a.isAnon() != b.isAnon() || a.gender() != b.gender() || a.age() != b.age()
        || a.isLocked() != b.isLocked() || a.isVip() != b.isVip() || a.rsvp() != b.rsvp()
        || !sameText(a.id(), b.id()) || !sameText(a.firstName(), b.firstName())
        || !sameText(a.lastName(false), b.lastName(false))
        || (!a.isAnon() && !sameText(a.displayName(), b.displayName()))
        || !sameText(a.title(), b.title()) || !sameText(a.suffix(), b.suffix())
        || !sameText(a.meal(), b.meal()) || !sameText(a.notes(), b.notes())
        || !sameText(a.special(), b.special()) || !(a.contact() == b.contact()))
        return false;
    // The member's place in its group is compared with the groups.
    const QList<QVariant> valuesA = MNCustomValueSlots::of(a);
    const QList<QVariant> valuesB = MNCustomValueSlots::of(b);
    if (valuesA.size() != valuesB.size())
        return false;
    for (qsizetype k = 0; k < valuesA.size(); ++k) {
        if (!sameValueText(valuesA.at(k), valuesB.at(k)))
            return false;
    }
    return true;
}

// The written order of a selection: by position in the list, each once.
std::vector<int> selectionPositions(const QList<void *> &selection, const MNAddressIndex &index)
{
    std::vector<int> out;
    out.reserve(size_t(selection.size()));
    for (const void *item : selection) {
        const int at = index.position(item);
        if (at >= 0)
            out.push_back(at);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

template<typename T>
QList<void *> asVoids(const QList<T *> &list)
{
    QList<void *> out;
    out.reserve(list.size());
    for (T *item : list)
        out.append(item);
    return out;
}

// The proximities a plan file lists: each pair of listed guests once, by
// their positions, neutral ones left out.
qsizetype writtenPairCount(const MNProximityTable &table, const MNAddressIndex &index)
{
    qsizetype n = 0;
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        const int a = index.position(it.key().first);
        const int b = index.position(it.key().second);
        if (a >= 0 && b >= 0 && a != b && it.value() != 2)
            ++n;
    }
    return n;
}

} // namespace

bool MNWritten::sameNumber(double a, double b)
{
    return a == b || MNXMLDocument::doubleToText(a) == MNXMLDocument::doubleToText(b);
}

bool MNWritten::sameColour(const QColor &a, const QColor &b)
{
    if (a.isValid() != b.isValid())
        return false;
    return !a.isValid() || a.rgba() == b.rgba();
}

bool MNWritten::sameFont(const QFont &a, const QFont &b)
{
    return a.isCopyOf(b) || a.toString() == b.toString();
}

bool MNWritten::sameList(const QStringList &a, const QStringList &b)
{
    return a == b || MNXMLDocument::joinList(a) == MNXMLDocument::joinList(b);
}

bool MNWritten::samePicture(const MNPixmap *a, const MNPixmap *b)
{
    if (a == b)
        return true;
    const MNPictureSource *sourceA = a ? a->keptSource() : nullptr;
    const MNPictureSource *sourceB = b ? b->keptSource() : nullptr;
    if (sourceA || sourceB) {
        return sourceA && sourceB && sameText(a->name(), b->name())
                && sourceA->format() == sourceB->format() && sourceA->bytes() == sourceB->bytes();
    }
    const bool nullA = !a || a->isNull();
    const bool nullB = !b || b->isNull();
    if (nullA || nullB)
        return nullA == nullB;
    return writablePictureFormat(a->format()) == writablePictureFormat(b->format())
            && pixmapsMatch(*a, *b, true);
}

bool MNDocument::sameCustomFields(const QList<MNCustomGuestField> &fields) const
{
    return sameFieldList(m_customFields, fields, true);
}

bool MNDocument::sameContent(const MNDocument &otherPlan) const
{
    return compareContent(otherPlan, nullptr);
}

bool MNDocument::differsInPlaceOnly(const MNDocument &other, InPlaceChanges &changes) const
{
    changes = InPlaceChanges();
    return compareContent(other, &changes);
}

bool MNDocument::compareContent(const MNDocument &otherPlan, InPlaceChanges *inPlace) const
{
    if (this == &otherPlan)
        return true;
    const MNDocument &other = otherPlan;

    // The header.
    if (!sameText(m_eventName, other.m_eventName) || !sameText(m_venue, other.m_venue)
        || m_eventDate.isValid() != other.m_eventDate.isValid()
        || (m_eventDate.isValid() && m_eventDate != other.m_eventDate)
        || m_fixedCost != other.m_fixedCost || m_costPerAdult != other.m_costPerAdult
        || m_costPerChild != other.m_costPerChild || !sameText(m_eventNotes, other.m_eventNotes)
        || !sameNumber(m_roomWidth, other.m_roomWidth)
        || !sameNumber(m_roomLength, other.m_roomLength)
        || !sameNumber(m_chairSize, other.m_chairSize) || m_units != other.m_units
        || m_drawGridOn != other.m_drawGridOn || m_printGridOn != other.m_printGridOn
        || m_snapToGridOn != other.m_snapToGridOn || m_drawGridSize != other.m_drawGridSize
        || !sameNumber(m_snapSize, other.m_snapSize)
        || !sameBackground(m_fpBackgroundImage, other.m_fpBackgroundImage))
        return false;

    // The appearance.
    const FillComparison fills(*this, other);
    if (m_printOrientation != other.m_printOrientation
        || !sameLook(fills, m_floorPlanLook, other.m_floorPlanLook, true, false)
        || !sameNumber(m_nextZOrder, other.m_nextZOrder)
        || !sameLook(fills, m_tablePlanLook, other.m_tablePlanLook, false, true))
        return false;
    if (!sameFont(m_tableChartFont, other.m_tableChartFont)
        || !sameColour(m_tableChartTextColour, other.m_tableChartTextColour)
        || !fills.same(m_tableChartBackground, other.m_tableChartBackground)
        || !sameHeaderFooter(m_tableChartHeader, other.m_tableChartHeader)
        || !sameHeaderFooter(m_tableChartFooter, other.m_tableChartFooter)
        || !sameFont(m_guestChartFont, other.m_guestChartFont)
        || !sameColour(m_guestChartTextColour, other.m_guestChartTextColour)
        || !fills.same(m_guestChartBackground, other.m_guestChartBackground)
        || !sameHeaderFooter(m_guestChartHeader, other.m_guestChartHeader)
        || !sameHeaderFooter(m_guestChartFooter, other.m_guestChartFooter)
        || m_vduTitleText != other.m_vduTitleText || !sameFont(m_vduTitleFont, other.m_vduTitleFont)
        || !sameColour(m_vduTitleColour, other.m_vduTitleColour)
        || m_vduFooterText != other.m_vduFooterText
        || !sameFont(m_vduFooterFont, other.m_vduFooterFont)
        || !sameColour(m_vduFooterColour, other.m_vduFooterColour))
        return false;

    // Custom fields.
    if (!sameFieldList(m_customFields, other.m_customFields, false))
        return false;

    // The element lists.
    if (m_guests.size() != other.m_guests.size() || m_groups.size() != other.m_groups.size()
        || m_tables.size() != other.m_tables.size() || m_shapes.size() != other.m_shapes.size()
        || m_texts.size() != other.m_texts.size() || m_walls.size() != other.m_walls.size())
        return false;

    // The picture stores as the writer leaves them.
    const auto shownImages = [](const MNDocument &plan) {
        return [&plan] {
            QSet<const MNPixmap *> used;
            for (const MNFloorPlanImage *image : plan.m_floorPlanImages)
                used.insert(image->pixmap());
            return used;
        };
    };
    const auto shownGuestPictures = [](const MNDocument &plan) {
        return [&plan] {
            QSet<const MNPixmap *> used;
            for (const MNGuest *guest : plan.m_guests) {
                if (guest->picture())
                    used.insert(guest->picture());
            }
            return used;
        };
    };
    const PrunedStore imagesHere(m_imagePictures, shownImages(*this));
    const PrunedStore imagesThere(other.m_imagePictures, shownImages(other));
    const PrunedStore guestPicturesHere(m_guestPictures, shownGuestPictures(*this));
    const PrunedStore guestPicturesThere(other.m_guestPictures, shownGuestPictures(other));
    if (!sameStores(imagesHere, imagesThere) || !sameStores(guestPicturesHere, guestPicturesThere))
        return false;

    // A command that seats or unseats changes a table or two: those are
    // looked at first, so that such a change is found without going through
    // every guest. Only a difference found for certain ends the compare
    // here; everything is compared in full below.
    const auto listedGuest = [](const MNDocument &plan, const MNGuest *guest) {
        return guest && plan.m_guests.contains(guest);
    };
    for (qsizetype i = 0; i < m_tables.size(); ++i) {
        const MNTable &a = *m_tables.at(i);
        const MNTable &b = *other.m_tables.at(i);
        if (a.revision() == b.revision())
            continue;
        if (!sameTable(fills, a, m_chairSize, b, other.m_chairSize))
            return false;
        // Who sits where is listed below, when asked.
        if (inPlace)
            continue;
        for (int seat = 0; seat < a.seatCount(); ++seat) {
            const MNGuest *here = a.guest(seat);
            const MNGuest *there = b.guest(seat);
            // A seat taken in one plan and empty in the other.
            if (!here != !there
                && (here ? listedGuest(*this, here) : listedGuest(other, there)))
                return false;
        }
    }

    // Guests, groups by position.
    const MNAddressIndex groupsHere(m_groups, 0);
    const MNAddressIndex groupsThere(other.m_groups, 1);
    // Guests of the same lineage place by place (one plan copied from the
    // other, no guest added, taken out or moved since) stand for each other:
    // a reference to a guest is compared by lineage, no position looked up.
    // Guests are compared in two halves at once on a large plan; a half
    // that finds a difference stops the other.
    // When asked, a guest of the same lineage whose own values alone differ
    // is listed instead of ending the compare.
    std::atomic<bool> differs { false };
    const auto compareGuests = [&](qsizetype from, qsizetype to, bool &standFor,
                                   QList<qsizetype> &differing) {
        standFor = true;
        for (qsizetype i = from; i < to; ++i) {
            if (differs.load(std::memory_order_relaxed))
                return;
            const MNGuest &a = *m_guests.at(i);
            const MNGuest &b = *other.m_guests.at(i);
            const bool sameLineage = a.lineage() == b.lineage();
            standFor = standFor && sameLineage;
            bool same = sameGuestLinks(a, b, guestPicturesHere, guestPicturesThere, groupsHere,
                                       groupsThere);
            if (same && !sameGuestOwnValues(a, b)) {
                same = inPlace && sameLineage;
                differing.append(i);
            }
            if (!same) {
                differs.store(true, std::memory_order_relaxed);
                return;
            }
        }
    };
    const qsizetype guestCount = m_guests.size();
    bool firstHalfStands = true;
    bool secondHalfStands = true;
    QList<qsizetype> firstHalfDiffering;
    QList<qsizetype> secondHalfDiffering;
    MNRunAtOnce::run(
            guestCount >= MNRunAtOnce::kLargeFrom,
            [&] { compareGuests(0, guestCount / 2, firstHalfStands, firstHalfDiffering); },
            [&] {
                compareGuests(guestCount / 2, guestCount, secondHalfStands, secondHalfDiffering);
            });
    if (differs.load())
        return false;
    const bool guestsStandForEachOther = firstHalfStands && secondHalfStands;
    if (inPlace) {
        if (!guestsStandForEachOther)
            return false;
        inPlace->guests = firstHalfDiffering + secondHalfDiffering;
    }

    std::optional<MNAddressIndex> guestsHere;
    std::optional<MNAddressIndex> guestsThere;
    const auto indexGuests = [&] {
        if (!guestsHere) {
            guestsHere.emplace(m_guests, 2);
            guestsThere.emplace(other.m_guests, 3);
        }
    };
    const auto sameGuest = [&](const MNGuest *a, const MNGuest *b) {
        if (guestsStandForEachOther)
            return a && b ? a->lineage() == b->lineage() : a == b;
        indexGuests();
        return guestsHere->position(a) == guestsThere->position(b);
    };
    for (qsizetype i = 0; i < m_groups.size(); ++i) {
        const MNGroup &a = *m_groups.at(i);
        const MNGroup &b = *other.m_groups.at(i);
        if (a.revision() != b.revision()
            && (a.id() != b.id() || a.name() != b.name() || a.notes() != b.notes()
                || !(a.contact() == b.contact())))
            return false;
        // A revision covers the members too: over guests that stand for
        // each other, a group no change reached lists the same ones.
        if (a.revision() == b.revision() && guestsStandForEachOther)
            continue;
        // Each member's place in the group; members that are not listed
        // guests are not written.
        const QList<MNGuest *> membersA = a.guests();
        const QList<MNGuest *> membersB = b.guests();
        if (membersA.size() != membersB.size())
            return false;
        for (qsizetype m = 0; m < membersA.size(); ++m) {
            if (!sameGuest(membersA.at(m), membersB.at(m)))
                return false;
        }
    }

    for (qsizetype i = 0; i < m_tables.size(); ++i) {
        const MNTable &a = *m_tables.at(i);
        const MNTable &b = *other.m_tables.at(i);
        // A table of one revision holds the same values; what else its
        // written form follows is the chair size, and the texture store its
        // fill is written by, compared last. Tables of another revision had
        // their values compared above.
        const bool sameRevision = a.revision() == b.revision();
        if (sameRevision && m_chairSize != other.m_chairSize
            && !sameTable(fills, a, m_chairSize, b, other.m_chairSize))
            return false;
        // As with groups: the revision covers who sits where.
        if (sameRevision && guestsStandForEachOther)
            continue;
        bool seatsDiffer = false;
        for (int seat = 0; seat < a.seatCount() && !seatsDiffer; ++seat)
            seatsDiffer = !sameGuest(a.guest(seat), b.guest(seat));
        if (seatsDiffer) {
            if (!inPlace)
                return false;
            inPlace->tables.append(i);
        }
    }

    for (qsizetype i = 0; i < m_shapes.size(); ++i) {
        if (!sameShape(fills, *m_shapes.at(i), *other.m_shapes.at(i)))
            return false;
    }
    for (qsizetype i = 0; i < m_texts.size(); ++i) {
        if (!sameFloorText(*m_texts.at(i), *other.m_texts.at(i)))
            return false;
    }
    for (qsizetype i = 0; i < m_walls.size(); ++i) {
        if (!sameWall(*m_walls.at(i), *other.m_walls.at(i)))
            return false;
    }

    // Floor-plan pictures: only those whose picture is stored are written.
    {
        qsizetype j = 0;
        for (qsizetype i = 0;; ++i) {
            while (i < m_floorPlanImages.size()
                   && imagesHere.position(m_floorPlanImages.at(i)->pixmap()) < 0)
                ++i;
            while (j < other.m_floorPlanImages.size()
                   && imagesThere.position(other.m_floorPlanImages.at(j)->pixmap()) < 0)
                ++j;
            const bool endHere = i >= m_floorPlanImages.size();
            const bool endThere = j >= other.m_floorPlanImages.size();
            if (endHere || endThere) {
                if (endHere != endThere)
                    return false;
                break;
            }
            const MNFloorPlanImage &a = *m_floorPlanImages.at(i);
            const MNFloorPlanImage &b = *other.m_floorPlanImages.at(j);
            if (a.id() != b.id() || !sameNumber(a.sizeAcross(), b.sizeAcross())
                || !sameNumber(a.sizeDown(), b.sizeDown()) || !samePlace(a, b, false)
                || a.isConstrained() != b.isConstrained() || a.notes() != b.notes()
                || imagesHere.position(a.pixmap()) != imagesThere.position(b.pixmap()))
                return false;
            ++j;
        }
    }

    // Colour keys: where they are drawn.
    const auto sameKey = [](const MNColourKey *a, const MNColourKey *b) {
        if (!a || !b)
            return !a && !b;
        return samePosition(a->position(), b->position(), false) && sameNumber(a->z(), b->z());
    };
    if (!sameKey(m_floorPlanColourKey, other.m_floorPlanColourKey)
        || !sameKey(m_tablePlanColourKey, other.m_tablePlanColourKey))
        return false;

    // Proximities, as position pairs. A table no change reached since one
    // plan was copied from the other, over guests that stand for each other,
    // lists the same pairs.
    if (m_proximityRevision != other.m_proximityRevision || !guestsStandForEachOther) {
        indexGuests();
        const qsizetype pairs = writtenPairCount(proximityTable(), *guestsHere);
        if (pairs != writtenPairCount(other.proximityTable(), *guestsThere))
            return false;
        for (auto it = proximityTable().cbegin(); it != proximityTable().cend(); ++it) {
            const int first = guestsHere->position(it.key().first);
            const int second = guestsHere->position(it.key().second);
            if (first < 0 || second < 0 || first == second || it.value() == 2)
                continue;
            const MNGuestPair pair =
                    guestPair(other.m_guests.at(first), other.m_guests.at(second));
            const auto there = other.proximityTable().constFind(pair);
            if (there == other.proximityTable().cend() || there.value() != it.value())
                return false;
        }
    }

    if (!m_stationery.sameDesign(other.m_stationery))
        return false;

    // Selections are sets; the hidden check-in details a list.
    if (!m_guestFilter.isEmpty() || !other.m_guestFilter.isEmpty())
        indexGuests();
    if ((guestsHere
         && selectionPositions(asVoids(m_guestFilter), *guestsHere)
                 != selectionPositions(asVoids(other.m_guestFilter), *guestsThere))
        || selectionPositions(asVoids(m_groupFilter), groupsHere)
                != selectionPositions(asVoids(other.m_groupFilter), groupsThere)
        || !sameList(m_hiddenCheckinFields, other.m_hiddenCheckinFields))
        return false;

    // The writer gives colours to values that have none yet (the same ones
    // each time, for the same plan): a plan only one of them was written
    // from, or shown in a colour key, is no different for that.
    if (!m_visualizationColours.sameWritten(other.m_visualizationColours)
        && !visualizationColoursAsWritten().sameWritten(other.visualizationColoursAsWritten()))
        return false;

    // The texture store, written last.
    if (m_textures.size() != other.m_textures.size())
        return false;
    for (qsizetype i = 0; i < m_textures.size(); ++i) {
        if (!samePicture(m_textures.at(i), other.m_textures.at(i)))
            return false;
    }
    return true;
}

