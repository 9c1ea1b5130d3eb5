// The one renderer of stationery: the design view, one filled-in record, a
// page of records and the bare layout, on the canvas and on printed pages.
#include "mnstationerylabel.h"

#include "mndocument.h"
#include "mnfiles.h"
#include "mnfloorplangraphicsscene.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnpartialgroup.h"
#include "mnmarkergraphicsitem.h"
#include "mnpixmap.h"
#include "mnseatgraphicsitem.h"
#include "mnstationerydocument.h"
#include "mnstationerygeometry.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mntexthelpers.h"
#include "mnwidgethelpers.h"

#include <QHash>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionGraphicsItem>
#include <QTextDocument>

#include <algorithm>
#include <cstring>

#include <memory>
#include <optional>

namespace {

// Raised in mapScene() for each attempt to create a scene, even one that yields none; a scene that
// is reused does not count.
int g_sceneBuilds = 0;

// The plan's record lists (guests, groups or tables) of one design's
// options, each fetched and sorted at most once.
struct RecordLists
{
    // An unset optional means not fetched yet, while a set but empty list is a valid answer that
    // is not asked for again. The groups use a null pointer for the same purpose.
    std::optional<QList<MNGuest *>> guests;
    std::unique_ptr<MNPartialGroupList> groups;
    std::optional<QList<MNTable *>> tables;

    void forget()
    {
        guests.reset();
        groups.reset();
        tables.reset();
    }
};

// The lists of printed pages, kept for every page of the same turn of the
// event loop (a print run or an export); any change of the plan lets them
// go, as does the loop's turn.
struct KeptRecords
{
    // The lists are valid only while this object lives: the pointer turns null by itself when the
    // holder is deleted.
    QPointer<QObject> holder;
    // Only compared, not followed. The holder is a child of the document and dies with it, so a
    // later document at the same address is not mistaken for this one.
    const MNDocument *document = nullptr;
    int itemPer = -1;
    int filter = -1;
    int sortBy = -1;
    RecordLists lists;
};

KeptRecords &keptRecords()
{
    static KeptRecords records;
    return records;
}

// The kept lists when they were taken from this plan with these options,
// else emptied lists that the page fills.
RecordLists &printedRecords(MNDocument *document, const MNStationeryDocument &design)
{
    KeptRecords &kept = keptRecords();
    // All four values must match, because each of them can change which records the lists contain
    // or their order.
    if (kept.holder && kept.document == document && kept.itemPer == design.itemPer()
        && kept.filter == design.filter() && kept.sortBy == design.sortBy())
        return kept.lists;
    // The old holder goes first: its destruction cuts its connections to the former document and
    // empties the lists. Deleting a null pointer here is harmless.
    delete kept.holder.data();
    kept.lists.forget();
    kept.document = document;
    kept.itemPer = design.itemPer();
    kept.filter = design.filter();
    kept.sortBy = design.sortBy();
    // As a child of the document the holder cannot outlive it, and the deferred delete ends it
    // once control is back in the event loop.
    auto *holder = new QObject(document);
    holder->deleteLater();
    kept.holder = holder;
    // A change of the plan empties the lists but leaves the holder and the options in place. The
    // next page then gets the same lists object and fills it afresh.
    const auto forget = [] { keptRecords().lists.forget(); };
    // The holder is the context of these connections, so they vanish with it and do not pile up on
    // the document from one print run to the next.
    QObject::connect(document, &MNDocument::eventModified, holder, forget);
    QObject::connect(document, &MNDocument::eventRefresh, holder, forget);
    QObject::connect(document, &MNDocument::eventClear, holder, forget);
    QObject::connect(document, &MNDocument::eventEditSeats, holder, forget);
    QObject::connect(document, &MNDocument::eventEditTables, holder, forget);
    QObject::connect(document, &MNDocument::eventEditGuests, holder, forget);
    QObject::connect(document, &MNDocument::eventEditGroups, holder, forget);
    QObject::connect(document, &MNDocument::eventGuestsChangeGroup, holder, forget);
    QObject::connect(document, &MNDocument::eventNewGuest, holder, forget);
    QObject::connect(document, &MNDocument::eventBeforeDeleteGuest, holder, forget);
    QObject::connect(document, &MNDocument::eventNewGroup, holder, forget);
    QObject::connect(document, &MNDocument::eventAfterDeleteGroup, holder, forget);
    QObject::connect(document, &MNDocument::eventNewTable, holder, forget);
    QObject::connect(document, &MNDocument::eventAfterDeleteTable, holder, forget);
    // Whichever way the holder ends, the guest and table pointers in the lists go with it, before
    // they could be used in a later turn of the loop.
    QObject::connect(holder, &QObject::destroyed, [] { keptRecords().lists.forget(); });
    return kept.lists;
}

// What one render call fetches at most once: the record lists (on screen its
// own, printed those kept for the whole output) and the floor-plan scene of
// the maps.
struct RenderContext
{
    MNDocument *document = nullptr;
    const MNStationeryDocument *design = nullptr;
    QObject *owner = nullptr;
    int recordCount = 0;
    bool printing = false;
    RecordLists own;
    MNFloorPlanGraphicsScene *scene = nullptr;

    // Asked for at every use rather than stored, so that a change of the plan between two items is
    // noticed and the lists are fetched again.
    RecordLists &lists() { return printing ? printedRecords(document, *design) : own; }

    // Finds the guests a card stands for: the one guest of the record, the members of its group or
    // the people at its table. A record below zero, as in the design view, or past the end gives
    // an empty list, which callers treat as nothing to draw.
    QList<MNGuest *> recordGuests(int record)
    {
        if (record < 0 || !document)
            return {};
        RecordLists &kept = lists();
        switch (design->itemPer()) {
        case 0:
            if (!kept.guests)
                kept.guests = document->stationeryGuests();
            return record < kept.guests->size() ? QList<MNGuest *> { kept.guests->at(record) }
                                                : QList<MNGuest *>();
        case 1:
            if (!kept.groups) {
                kept.groups = std::make_unique<MNPartialGroupList>(false);
                document->stationeryGroups(*kept.groups);
            }
            return record < kept.groups->count() ? kept.groups->at(record)->guests()
                                                 : QList<MNGuest *>();
        case 2: {
            // The table is looked up through recordTable(), so a card's guests and its selected
            // table on the map come from the same sorted list.
            MNTable *table = recordTable(record);
            return table ? document->guestsAtTable(table, 3) : QList<MNGuest *>();
        }
        default:
            return {};
        }
    }

    MNTable *recordTable(int record)
    {
        if (!document)
            return nullptr;
        RecordLists &kept = lists();
        if (!kept.tables)
            kept.tables = document->filteredTables(false, false);
        // The range check sits here because callers pass the record number on unchecked; outside
        // it the answer is null.
        return record >= 0 && record < kept.tables->size() ? kept.tables->at(record) : nullptr;
    }

    MNFloorPlanGraphicsScene *mapScene();
};

// One scene serves every render call of the same turn of the event loop (all
// pages of a print run), with the map it paints without markers; the scene
// follows the plan's changes meanwhile, the map is painted again after one,
// and both are let go when the loop turns.
struct KeptMap
{
    QPointer<MNFloorPlanGraphicsScene> scene;
    // A null image is the sign that the map must be both measured and painted again; the drawing
    // code tests for it before it trusts the source below.
    QImage plain;
    // The part of the scene that the image shows. It is valid only together with the image, and
    // markers are placed by it.
    QRectF source;
};

KeptMap &keptMap()
{
    static KeptMap map;
    return map;
}

// Called only when a map is really drawn, so a design without one costs no scene. The result is
// also stored in the context, which spares later cards of the same render the look at the kept
// one.
MNFloorPlanGraphicsScene *RenderContext::mapScene()
{
    if (scene || !document)
        return scene;
    KeptMap &kept = keptMap();
    // The parent tells which plan the kept scene shows, so a scene of another document is not
    // reused.
    if (kept.scene && kept.scene->parent() == document) {
        scene = kept.scene;
        return scene;
    }
    scene = MNFloorPlanGraphicsScene::createFloorPlanScene(owner, true, document);
    ++g_sceneBuilds;
    // The kept map was painted from the former scene and must not be shown for the new one, so it
    // goes even when no scene could be created.
    kept.plain = QImage();
    if (!scene)
        return nullptr;
    // Reparenting serves two ends: the scene dies with its plan, and the parent check above can
    // recognise it. The deferred delete then limits its life to this turn of the event loop.
    scene->setParent(document);
    scene->deleteLater();
    kept.scene = scene;
    // Only the picture is dropped on a change; the scene stays for the next card, which measures
    // and paints it anew.
    const auto forget = [] { keptMap().plain = QImage(); };
    QObject::connect(document, &MNDocument::eventModified, scene, forget);
    QObject::connect(document, &MNDocument::eventRefresh, scene, forget);
    QObject::connect(document, &MNDocument::eventEditSeats, scene, forget);
    QObject::connect(document, &MNDocument::eventEditTables, scene, forget);
    QObject::connect(document, &MNDocument::eventEditGuests, scene, forget);
    QObject::connect(document, &MNDocument::eventClear, scene, forget);
    QObject::connect(document, &MNDocument::eventVisualizationColoursChanged, scene, forget);
    return scene;
}

// The pixels of a table card's map kept for the life of the process,
// reallocated only when the box changes size.
QImage &mapPicture()
{
    static QImage picture;
    return picture;
}

// Pictures painted for cards, kept so that every card showing the same
// picture paints the same image object: a PDF then holds the picture once
// and refers to it from each card. Kept across pages and bounded in memory.
class CardPictures
{
public:
    // The guest pictures of a card's strip, by the pictures and the size.
    const QImage *strip(const QByteArray &key) { return find(m_strips, key); }
    QImage storeStrip(const QByteArray &key, const QImage &image)
    {
        return store(m_strips, key, image);
    }

    // A map without markers: the image already kept with the same pixels,
    // else this one, kept.
    QImage map(const QImage &image)
    {
        // The key joins the size and a hash of the pixels, so looking up a map costs one pass over
        // its bytes and not a comparison with every image kept.
        QByteArray key = sizeKey(image.size());
        const QByteArray hash = QByteArray::number(
                quint64(qHashBits(image.constBits(), size_t(image.sizeInBytes()))));
        key += hash;
        if (QImage *kept = find(m_maps, key)) {
            // Different pixels can share a hash, so the bytes themselves decide. The lengths are
            // compared first to keep memcmp within both images.
            if (kept->sizeInBytes() == image.sizeInBytes()
                && std::memcmp(kept->constBits(), image.constBits(),
                               size_t(image.sizeInBytes()))
                        == 0)
                return *kept;
        }
        return store(m_maps, key, image);
    }

    // The colon closes the height: without it a size of 12x3 followed by 45 and one of 12x34
    // followed by 5 would make the same key.
    static QByteArray sizeKey(const QSize &size)
    {
        return QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height())
                + ':';
    }

private:
    using Images = QHash<QByteArray, QImage>;

    // The pointer leads into the hash and is good only until the next insert or clear, so callers
    // copy the image at once.
    static QImage *find(Images &images, const QByteArray &key)
    {
        const auto it = images.find(key);
        return it == images.end() ? nullptr : &*it;
    }

    QImage store(Images &images, const QByteArray &key, const QImage &image)
    {
        // Sheets of cards seldom show more distinct pictures than this holds;
        // past it everything is let go at once.
        constexpr qint64 MaxBytes = qint64(256) * 1024 * 1024;
        // The test comes before the insert and counts both hashes together. At four bytes a pixel
        // an image of 1000 x 1000 takes 4,000,000 bytes, so 67 of them fit and the next one clears
        // everything. Images already handed out stay valid, since QImage shares its data by
        // reference count. A single image above the limit is still stored.
        if (m_bytes + image.sizeInBytes() > MaxBytes) {
            m_strips.clear();
            m_maps.clear();
            m_bytes = 0;
        }
        m_bytes += image.sizeInBytes();
        images.insert(key, image);
        return image;
    }

    Images m_strips;
    Images m_maps;
    qint64 m_bytes = 0;
};

CardPictures &cardPictures()
{
    static CardPictures pictures;
    return pictures;
}

// Paints the markers of the scene's marked seats as a map of source drawn
// into target would show them.
void paintSeatMarkers(QPainter *painter, MNFloorPlanGraphicsScene *scene,
                      const QList<MNGuest *> &guests, const QRectF &source, const QRect &target)
{
    // The larger scale is taken, as Qt::KeepAspectRatioByExpanding does for the map itself; with
    // the smaller one the markers would drift off their seats. A source of 200 x 100 shown in 400
    // x 210 has scales of 2 and 2.1, and 2.1 applies to both directions.
    const double scale =
            std::max(target.width() / source.width(), target.height() / source.height());
    // QTransform applies the last call first: a point is moved to the source's origin, scaled,
    // then moved to the target. With a source starting at 50, a scale of 2 and a target starting
    // at 10, a point at 60 lands at 30.
    const QTransform toTarget = QTransform()
                                        .translate(target.left(), target.top())
                                        .scale(scale, scale)
                                        .translate(-source.left(), -source.top());
    bool clipped = false;
    for (const MNGuest *guest : guests) {
        // Guests without a seat on the plan, or whose seat is not marked or not visible, simply
        // add no marker.
        MNSeatGraphicsItem *seat = scene->seatItemOfGuest(guest);
        if (!seat || !seat->isMarked() || !seat->isVisible())
            continue;
        const QList<QGraphicsItem *> children = seat->childItems();
        for (QGraphicsItem *child : children) {
            auto *marker = dynamic_cast<MNMarkerGraphicsItem *>(child);
            if (!marker || !marker->isVisible())
                continue;
            // The clip is set at the first marker found, so a card without any leaves the painter
            // untouched. It keeps markers near the edge from spilling over the map, and the flag
            // pairs this save with the restore at the end.
            if (!clipped) {
                painter->save();
                painter->setClipRect(target, Qt::IntersectClip);
                clipped = true;
            }
            painter->save();
            // Combining keeps the transform already on the painter, such as the item's rotation;
            // replacing it would put markers of a turned map in the wrong place.
            painter->setTransform(marker->sceneTransform() * toTarget, true);
            QStyleOptionGraphicsItem option;
            option.exposedRect = marker->boundingRect();
            marker->paint(painter, &option, nullptr);
            painter->restore();
        }
    }
    if (clipped)
        painter->restore();
}

// Gives cut marks a colour that stands out from the page: a white background yields black marks.
QColor complement(const QColor &colour)
{
    return QColor(255 - colour.red(), 255 - colour.green(), 255 - colour.blue());
}

// Fits and draws one text item. The painter already stands turned about the anchor, so the text is
// laid out as if unrotated and the rotation matters only for measuring the room on the card. The
// anchor is the left end, the middle or the right end of the text, by its alignment, and half its
// height.
void drawText(QPainter *painter, const MNStationeryTextDrawingItem &item,
              const MNStationeryMapping &map, const QRect &itemRect, const QPoint &anchor,
              int record, int borderPen, RenderContext &context, int mode)
{
    if (mode == MNStationeryLabel::LayoutMode)
        return;
    const MNStationeryDocument &d = *context.design;
    double wmm = 0;
    double hmm = 0;
    double lines = 0;
    item.measure(wmm, hmm, lines);
    // The measured millimetres are taken as a share of the card and applied to its pixels: a text
    // 25 mm wide on a card 100 mm wide and 400 pixels across gets 100 pixels.
    const int textW = stationeryRound(itemRect.width() * wmm / d.itemWidth());
    const int textH = stationeryRound(itemRect.height() * hmm / d.itemHeight());
    // A text without lines draws nothing, and this also keeps the division below from meeting
    // zero.
    if (lines <= 0 || textH <= 0)
        return;
    QFont font = item.font();
    // The size comes from the height of one line: 90 pixels for three lines make 30. At least one
    // pixel is kept, because Qt does not accept a size of zero.
    font.setPixelSize(std::max(1, int(textH / lines)));
    painter->setFont(font);
    painter->setPen(item.colour());
    const int r = item.rotation();
    const int px = anchor.x();
    const int py = anchor.y();

    // The design view shows the substitution fields as typed; the other views show the record's
    // values in their place, so the real text can be wider than the one measured.
    const QString text = mode == MNStationeryLabel::DesignMode || !context.document
            ? item.text()
            : context.document->substitutedStationeryText(record, item.text());

    // Two per cent of the shorter side, plus the border, stays free: a card of 400 x 250 pixels
    // with a border pen of 2 keeps 5 + 2 = 7 pixels on each side.
    const int inset = std::min(int(itemRect.height() * 0.02), int(itemRect.width() * 0.02))
            + borderPen;
    const QRect safe = itemRect.adjusted(inset, inset, -inset, -inset);
    // The room on the safe rectangle ahead of the anchor and behind it,
    // measured in the text's own direction.
    const bool square = r == 0 || r == 90 || r == 180 || r == 270;
    // A turn by 90 degrees makes the text run downwards, so the room ahead of it is the distance
    // to the bottom edge. For slanted texts no such edge is worked out, and the measured width
    // stands in.
    const int ahead = r == 0 ? safe.right() - px
            : r == 90        ? safe.bottom() - py
            : r == 180       ? px - safe.left()
            : r == 270       ? py - safe.top()
                             : textW;
    const int behind = r == 0 ? px - safe.left()
            : r == 90         ? py - safe.top()
            : r == 180        ? safe.right() - px
            : r == 270        ? safe.bottom() - py
                              : textW;
    int tw = textW;
    int left = px;
    bool aligned = true;
    switch (item.alignment()) {
    case Qt::AlignLeft:
        tw = square ? ahead : textW;
        left = px;
        break;
    case Qt::AlignRight:
        tw = square ? behind : textW;
        left = px - tw;
        break;
    case Qt::AlignHCenter:
        // A centred text grows equally both ways, so the nearer edge decides: 50 pixels ahead and
        // 30 behind allow 60 in all.
        tw = square ? 2 * std::min(ahead, behind) : textW;
        left = px - tw / 2;
        break;
    default:
        // Any other alignment leaves the rectangle empty, and then nothing is drawn.
        aligned = false;
        break;
    }
    if (aligned && tw <= 0 && square && textW > 0) {
        // The anchor sits on or past the card's edge on the side the text
        // runs to: the text keeps its own width and is moved back onto the
        // card, against that edge, rather than getting no room at all.
        const int room = ahead + behind;
        // Limiting the width to the room keeps the lower bound of the clamp below from passing the
        // upper one, which std::clamp requires. With 5 pixels too few ahead, 305 behind and a
        // width of 120, a left-aligned text starts 125 pixels before the anchor and so ends at the
        // edge.
        tw = room > 0 ? std::min(textW, room) : textW;
        const int wanted = item.alignment() == Qt::AlignLeft ? px
                : item.alignment() == Qt::AlignRight        ? px - tw
                                                            : px - tw / 2;
        left = room > 0 ? std::clamp(wanted, px - behind, px + ahead - tw) : wanted;
    }
    const QRect t = aligned && tw > 0 ? QRect(left, py - textH / 2, tw, textH) : QRect();
    if (t.isEmpty())
        return;
    const Qt::Alignment alignment = Qt::Alignment(item.alignment()) | Qt::AlignVCenter;
    // T is as tall as the font's size, its line as tall as the font's ascent
    // and descent: clipped to T, tails and accents would be cut off.
    const int flags = int(alignment) | Qt::TextDontClip;

    const QTextOption::WrapMode wrap =
            item.wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap;
    if (mode != MNStationeryLabel::DesignMode && item.isHtml()) {
        QString html = text;
        // The pair is replaced before the single line feed; the other way round a stray carriage
        // return would stay in the markup.
        html.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
        html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
        // Rich text is fitted to the rectangle as a whole and returns here, so the overflow rule
        // for plain text below does not apply to it. A result of zero or less keeps the size found
        // above.
        const int size = fittingFontPixelSize(painter, html, Qt::RichText, t, true, alignment,
                                              wrap, font);
        if (size > 0)
            font.setPixelSize(size);
        painter->setFont(font);
        drawTextVCentred(painter, html, Qt::RichText, t, alignment, wrap, false);
        return;
    }
    // Plain text too wide for the card shrinks by its overflow, doubled when
    // it overflows at both ends. The design view keeps to the same rule: the
    // font drawn is wider than the width measured, so the text alone would
    // run over the card's edge there while the printed card keeps it on.
    QTransform turn;
    // The same turn as the painter's, used for measuring only: the text's bounds are unrotated,
    // while the safe rectangle lies on the card, and the two can be compared only in one frame.
    if (r != 0) {
        turn.translate(px, py);
        turn.rotate(r);
        turn.translate(-px, -py);
    }
    QRect m = turn.mapRect(painter->boundingRect(t, flags, text));
    if (!safe.contains(m)) {
        // The first measure ignores wrapping. A text that fits even so needs no second look;
        // otherwise the wrapped shape is what counts.
        if (item.wordWrap())
            m = turn.mapRect(painter->boundingRect(t, flags | Qt::TextWordWrap, text));
        // How far the text reaches over the worse side in each direction; a negative value means
        // there is room to spare.
        const int dx = std::max(safe.left() - m.left(), m.right() - safe.right());
        const int dy = std::max(safe.top() - m.top(), m.bottom() - safe.bottom());
        const double fx = m.width() > 0 ? double(dx) / m.width() : 0;
        const double fy = m.height() > 0 ? double(dy) / m.height() : 0;
        double f = fx >= fy ? fx : fy;
        // The text is centred across its lines, so an overflow in that direction is cut from both
        // sides as well, whatever the alignment. For upright text that is the vertical direction,
        // for a quarter turn the horizontal one.
        const bool upright = r == 0 || r == 180;
        if (item.alignment() == Qt::AlignHCenter || (fy > fx && upright)
            || (fx > fy && (r == 90 || r == 270)))
            f *= 2;
        // A centred text 200 pixels wide that reaches 20 over gives 0.1, doubled to 0.2, and a
        // font of 30 shrinks to 24. A share of 1 or more would leave no size at all, so the font
        // is then kept.
        if (f > 0 && f < 1) {
            font.setPixelSize(std::max(1, int(font.pixelSize() * (1 - f))));
            painter->setFont(font);
        }
    }
    painter->drawText(t, flags | (item.wordWrap() ? Qt::TextWordWrap : 0), text);

    // These marks are drawn while the painter is still turned, so they follow the text's
    // direction. They also show the alignment: a bar with an arrowhead into the text at its left
    // or right end, or a cross in a diamond at the centre.
    if (mode == MNStationeryLabel::DesignMode && item.isSelected()) {
        const QColor highlight = highlightColour();
        painter->setPen(QPen(highlight, 3, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(t);
        painter->setPen(QPen(highlight, 1));
        const int cy = t.center().y();
        if (item.alignment() == Qt::AlignLeft || item.alignment() == Qt::AlignRight) {
            const int x = item.alignment() == Qt::AlignLeft ? t.left() : t.right();
            const int s = item.alignment() == Qt::AlignLeft ? 1 : -1;
            painter->drawLine(x, cy, x + s * 20, cy);
            painter->drawLine(x, cy - 20, x, cy + 20);
            painter->drawLine(x, cy - 13, x + s * 13, cy);
            painter->drawLine(x + s * 13, cy, x, cy + 13);
        } else {
            const int cx = t.center().x();
            painter->drawLine(cx - 20, cy, cx + 20, cy);
            painter->drawLine(cx, cy - 20, cx, cy + 20);
            const QPoint diamond[] = { { cx, cy - 13 }, { cx + 13, cy }, { cx, cy + 13 },
                                       { cx - 13, cy } };
            painter->drawPolygon(diamond, 4);
        }
    }
}

void drawItem(QPainter *painter, const MNStationeryDrawingItem &item,
              const MNStationeryMapping &map, const QRect &itemRect, const QPointF &origin,
              int record, int borderPen, RenderContext &context, int mode)
{
    const MNStationeryDocument &d = *context.design;
    const QPoint anchor = map.mmToPixel(origin.x() + item.x(), origin.y() + item.y());
    const int r = item.rotation();
    painter->save();
    // Moving to the anchor, turning and moving back rotates about the anchor, so the code below
    // can use plain card coordinates.
    if (r != 0) {
        painter->translate(anchor);
        painter->rotate(r);
        painter->translate(-anchor);
    }
    if (item.type() == MNStationeryDrawingItem::Text) {
        drawText(painter, static_cast<const MNStationeryTextDrawingItem &>(item), map, itemRect,
                 anchor, record, borderPen, context, mode);
        painter->restore();
        return;
    }

    // Everything that is not a text is treated as an image item from here on; a new kind without a
    // width and height of its own would break this cast.
    const auto &image = static_cast<const MNStationeryImageDrawingItem &>(item);
    int w = stationeryRound(itemRect.width() * image.width() / d.itemWidth());
    int h = stationeryRound(itemRect.height() * image.height() / d.itemHeight());
    const bool design = mode == MNStationeryLabel::DesignMode;
    QRect box(0, 0, w, h);
    box.moveCenter(anchor);

    // Stays null for guest images and maps outside the design view, where the switch further down
    // paints the record's own content, and for colour spots, which have no picture.
    QPixmap picture;
    if (item.type() == MNStationeryDrawingItem::UserImage) {
        if (const MNPixmap *pooled = static_cast<const MNStationeryUserImageDrawingItem &>(item).image())
            picture = *pooled;
    } else if (design && item.type() == MNStationeryDrawingItem::YouAreHere) {
        picture = cachedPixmap(QStringLiteral(":/pngs/you_are_here_128.png"));
    } else if (design && item.type() == MNStationeryDrawingItem::GuestImage) {
        picture = cachedPixmap(QStringLiteral(":/pngs/unknown_adult_32.png"));
    }
    if (!picture.isNull() && mode != MNStationeryLabel::LayoutMode) {
        QRect target = box;
        // An automatic item's box need not have the picture's proportions, so in the design view
        // the picture is fitted inside it. Other pictures fill their box exactly.
        if (design && image.isAutomatic() && picture.height() > 0) {
            int fw = w;
            int fh = h;
            fitToAspectRatio(fw, fh, double(picture.width()) / picture.height());
            target = QRect(0, 0, fw, fh);
            target.moveCenter(anchor);
        }
        painter->drawPixmap(target, picture);
    }

    if (design && item.type() == MNStationeryDrawingItem::ColourSpot && w > 0 && h > 0) {
        painter->setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter->setBrush(Qt::NoBrush);
        const bool row = w >= h;
        // The outline shows as many whole circles as fit along the longer side: a box of 100 x 30
        // holds three of 30, starting 5 pixels in so that the row is centred. The check for
        // positive sides above protects this division.
        const int n = row ? w / h : h / w;
        const int dia = row ? h : w;
        for (int k = 0; k < n; ++k) {
            if (row)
                painter->drawEllipse(box.left() + (w - n * dia) / 2 + k * dia,
                                     box.top() + (h - dia) / 2, dia, dia);
            else
                painter->drawEllipse(box.left() + (w - dia) / 2,
                                     box.top() + (h - n * dia) / 2 + k * dia, dia, dia);
        }
    }

    if (!design && mode != MNStationeryLabel::LayoutMode && w > 0 && h > 0) {
        switch (item.type()) {
        case MNStationeryDrawingItem::GuestImage: {
            const QList<MNGuest *> guests = context.recordGuests(record);
            const int n = int(guests.size());
            if (n == 0)
                break;
            QRect strip = box;
            // The guests stand in a row of squares as large as the box allows. In a box of 300 x
            // 100, four guests are limited by the width and get a strip of 300 x 75, while two are
            // limited by the height and get 200 x 100, both centred.
            if (n > double(w) / h) {
                const int sh = w / n;
                strip = QRect(box.left(), box.top() + (h - sh) / 2, w, sh);
            } else {
                const int sw = int(h * n);
                strip = QRect(box.left() + (w - sw) / 2, box.top(), sw, h);
            }
            // With more guests than pixels across, the squares shrink to nothing and no strip is
            // painted.
            if (strip.isEmpty())
                break;
            const bool circular =
                    static_cast<const MNStationeryGuestImageDrawingItem &>(item).isCircular();
            QList<QPixmap> faces;
            faces.reserve(n);
            // The key holds all that shapes the strip: its size, round or square, and each picture
            // in order. QPixmap's cache key changes when its pixels do, so an edited picture leads
            // to a new strip instead of the old one.
            QByteArray key = CardPictures::sizeKey(strip.size()) + (circular ? "c" : "s");
            for (const MNGuest *guest : guests) {
                faces << guest->displayPicture();
                key += ':' + QByteArray::number(faces.constLast().cacheKey());
            }
            QImage pictures;
            if (const QImage *kept = cardPictures().strip(key)) {
                pictures = *kept;
            } else {
                // Painted apart from the card on a transparent ground, so gaps around narrow
                // pictures let the card show through and the result can be reused on other cards.
                QImage painted(strip.size(), QImage::Format_ARGB32_Premultiplied);
                painted.fill(Qt::transparent);
                QPainter p(&painted);
                p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
                const int cell = strip.width() / n;
                const int side = std::min(cell, strip.height());
                for (int k = 0; k < n; ++k) {
                    QPixmap face = faces.at(k);
                    // A missing picture leaves its place empty; the others keep their positions.
                    if (face.isNull() || side <= 0)
                        continue;
                    const int pw = face.width();
                    const int ph = face.height();
                    QRect at(k * side, 0, side, side);
                    // The picture is fitted into its square and centred on the short side: 200 x
                    // 100 in a square of 80 becomes 80 x 40, placed 20 pixels down.
                    if (pw > ph)
                        at = QRect(k * side, stationeryRound((pw - ph) * 0.5 * side / pw), side,
                                   stationeryRound(ph * double(side) / pw));
                    else if (ph > pw)
                        at = QRect(k * side + stationeryRound((ph - pw) * 0.5 * side / ph), 0,
                                   stationeryRound(pw * double(side) / ph), side);
                    if (circular)
                        face = roundPixmap(face, at.size());
                    p.drawPixmap(at, face);
                }
                p.end();
                pictures = cardPictures().storeStrip(key, painted);
            }
            painter->drawImage(strip, pictures);
            break;
        }
        case MNStationeryDrawingItem::ColourSpot: {
            // The colours belong to a single guest, so cards made per group or table show none.
            if (d.itemPer() != 0 || !context.document)
                break;
            const QList<MNGuest *> guests = context.recordGuests(record);
            const QString field =
                    static_cast<const MNStationeryColourSpotDrawingItem &>(item).fieldName();
            if (guests.isEmpty() || field.isEmpty())
                break;
            const QList<QColor> colours =
                    context.document->visualizationColoursForGuest(field, guests.first());
            const int n = int(colours.size());
            if (n == 0)
                break;
            const bool column = w < h;
            // The circles share the longer side but may not exceed the shorter one: in a box of
            // 100 x 30, four colours get a diameter of 25, while two get 30 and start 20 pixels
            // in.
            const int dia = column ? stationeryRound(std::min(double(h) / n, double(w)))
                                   : stationeryRound(std::min(double(w) / n, double(h)));
            painter->setPen(Qt::NoPen);
            for (int i = 0; i < n; ++i) {
                painter->setBrush(colours.at(i));
                if (column)
                    painter->drawEllipse(box.left() + (w - dia) / 2,
                                         box.top() + (h - n * dia) / 2 + i * dia, dia, dia);
                else
                    painter->drawEllipse(box.left() + (w - n * dia) / 2 + i * dia,
                                         box.top() + (h - dia) / 2, dia, dia);
            }
            break;
        }
        case MNStationeryDrawingItem::YouAreHere: {
            MNFloorPlanGraphicsScene *scene = context.mapScene();
            if (!scene)
                break;
            QList<MNGuest *> guests;
            // The scene is shared by all cards, so the marks of the card before must go first.
            scene->clearHighlights();
            // A table card shows its place by selecting the table, the others by highlighting
            // their guests; the guest list stays empty for a table.
            if (d.itemPer() == 2) {
                scene->clearSelection();
                if (MNTable *table = context.recordTable(record))
                    scene->selectObjectItem(table);
            } else {
                scene->clearSelection();
                guests = context.recordGuests(record);
            }
            // The plan's extent without markers, the same for every card:
            // measured again only when the plan changed.
            const QRectF source =
                    !keptMap().plain.isNull() ? keptMap().source : scene->itemsRect(0.02);
            // The highlights come after the measuring above: set earlier, the markers could widen
            // the extent, and the map would differ from card to card.
            scene->highlightGuests(guests);
            // A plan with no extent has nothing to show, and its height would be a divisor of zero
            // below.
            if (source.isEmpty())
                break;
            const double ratio = source.width() / source.height();
            QRect target = box;
            // The box is trimmed to the plan's proportions, evenly on two sides. A plan twice as
            // wide as high in a box of 300 x 200 loses 25 pixels above and below and fills 300 x
            // 150.
            if (ratio > double(w) / h) {
                const int lose = (h - int(w / ratio)) / 2;
                target.adjust(0, lose, 0, -lose);
            } else {
                const int lose = (w - int(ratio * h)) / 2;
                target.adjust(lose, 0, -lose, 0);
            }
            if (target.isEmpty())
                break;
            if (d.itemPer() != 2) {
                // The floor plan without markers is the same on every card,
                // painted once and shared; each card's markers go on top.
                KeptMap &kept = keptMap();
                // After a change of the plan the kept image is null and has no size, so it cannot
                // match and the map is painted again. Two maps of different size in one design
                // also take turns here.
                if (kept.plain.size() != target.size() || kept.source != source) {
                    scene->clearHighlights();
                    QImage plain(target.size(), QImage::Format_ARGB32_Premultiplied);
                    plain.fill(Qt::transparent);
                    QPainter p(&plain);
                    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                                     | QPainter::SmoothPixmapTransform);
                    scene->renderForOutput(&p, false, QRectF(QPointF(0, 0), QSizeF(plain.size())),
                                           source, Qt::KeepAspectRatioByExpanding, true);
                    p.end();
                    kept.plain = cardPictures().map(plain);
                    kept.source = source;
                    // The highlights were taken off for the plain map and are needed again,
                    // because paintSeatMarkers() draws only seats that are marked.
                    scene->highlightGuests(guests);
                }
                painter->drawImage(target, keptMap().plain);
                paintSeatMarkers(painter, scene, guests, source, target);
                break;
            }
            // A table card's selection is part of the picture itself, so it cannot share the plain
            // map and is painted anew for each card.
            QImage &map = mapPicture();
            if (map.size() != target.size())
                map = QImage(target.size(), QImage::Format_ARGB32_Premultiplied);
            // The pixels of the previous card are still in the image and would show through
            // wherever the plan leaves it clear.
            map.fill(Qt::transparent);
            QPainter p(&map);
            p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                             | QPainter::SmoothPixmapTransform);
            scene->renderForOutput(&p, false, QRectF(QPointF(0, 0), QSizeF(map.size())), source,
                                   Qt::KeepAspectRatioByExpanding, true);
            // Painting has to end before the image is drawn onto the card, as the pixels are read
            // from it there.
            p.end();
            painter->drawImage(target, map);
            break;
        }
        default:
            break;
        }
    }

    if (design) {
        if (item.isSelected()) {
            // The rotation comes off before the frame is drawn, which keeps the cross upright. The
            // new save pairs with the restore at the end of the function, and at a quarter turn
            // the frame swaps its sides to fit the turned picture.
            painter->restore();
            painter->save();
            QRect frame(0, 0, (r == 90 || r == 270) ? h : w, (r == 90 || r == 270) ? w : h);
            frame.moveCenter(anchor);
            const QColor highlight = highlightColour();
            painter->setPen(QPen(highlight, 3, Qt::DotLine));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(frame);
            // Crossed diagonals show that a manually sized item has nothing in it yet.
            if (!image.isAutomatic() && item.isEmpty()) {
                painter->drawLine(frame.topLeft(), frame.bottomRight());
                painter->drawLine(frame.topRight(), frame.bottomLeft());
            }
            painter->setPen(QPen(highlight, 1));
            painter->drawLine(anchor.x() - 20, anchor.y(), anchor.x() + 20, anchor.y());
            painter->drawLine(anchor.x(), anchor.y() - 20, anchor.x(), anchor.y() + 20);
        } else if (item.type() == MNStationeryDrawingItem::YouAreHere) {
            painter->restore();
            painter->save();
            QRect frame(0, 0, (r == 90 || r == 270) ? h : w, (r == 90 || r == 270) ? w : h);
            frame.moveCenter(anchor);
            painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(frame);
        }
    }
    painter->restore();
}

} // namespace

int MNStationeryLabel::sceneBuilds()
{
    return g_sceneBuilds;
}

// Lays down the background, then walks the cells of the page, or the one card of the other modes.
// In each cell the cut marks, border and folds come first and the items last, so items cover them.
// The context made here lives for this call, so lists fetched for one card serve all the others.
void MNStationeryLabel::render(QPainter *painter, int width, int height, bool printing,
                               int number)
{
    const MNStationeryDocument *d = design();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                            | QPainter::SmoothPixmapTransform);
    if (!printing)
        painter->fillRect(QRect(0, 0, width, height), Qt::gray);
    // Without a design only the grey ground is painted, and no frame.
    if (!d)
        return;
    const MNStationeryMapping map = mapping(width, height);
    const int mode = m_displayMode;
    const bool pageArea = mode == PageMode || mode == LayoutMode;
    const double aw = pageArea ? d->pageWidth() : d->itemWidth();
    const double ah = pageArea ? d->pageHeight() : d->itemHeight();
    const QPoint areaTopLeft = map.mmToPixel(0, 0);
    const QPoint areaBottomRight = map.mmToPixel(aw, ah);
    const QRect area(areaTopLeft, areaBottomRight);
    painter->setPen(d->backgroundColour());
    painter->setBrush(d->backgroundColour());
    painter->drawRect(area);
    painter->setBrush(Qt::NoBrush);

    RenderContext context;
    context.document = m_document;
    context.design = d;
    context.owner = this;
    context.printing = printing;
    // Stays zero in the design and layout modes, which show no records and so need no count from
    // the plan.
    context.recordCount = (mode == RecordMode || mode == PageMode) && m_document
            ? m_document->stationeryItemCount()
            : 0;

    if (!printing && mode != LayoutMode) {
        QString hint;
        if (d->items().isEmpty())
            hint = tr("Load a sample design or\ninsert text (with substitution fields) and images");
        else if ((mode == RecordMode || mode == PageMode) && context.recordCount == 0)
            hint = tr("Change Item per/For or add guests/groups/tables");
        if (!hint.isEmpty()) {
            painter->save();
            QFont font = painter->font();
            font.setPointSize(10);
            painter->setFont(font);
            painter->setPen(Qt::gray);
            painter->drawText(area, Qt::AlignCenter | Qt::TextWordWrap, hint);
            painter->restore();
        }
    }

    if (mode == DesignMode && d->guides() > 0) {
        painter->save();
        painter->setPen(Qt::lightGray);
        for (int y : stationeryGuideLines(area.top(), areaBottomRight.y() - areaTopLeft.y(),
                                          d->guides()))
            painter->drawLine(area.left(), y, areaBottomRight.x(), y);
        for (int x : stationeryGuideLines(area.left(), areaBottomRight.x() - areaTopLeft.x(),
                                          d->guides()))
            painter->drawLine(x, area.top(), x, areaBottomRight.y());
        painter->restore();
    }

    const int cutLength = map.mmToPixels(10);
    // Outside the page modes there is one cell at the origin, and the loops below run once.
    const int across = pageArea ? d->itemsAcross() : 1;
    const int down = pageArea ? d->itemsDown() : 1;
    for (int c = 0; c < across; ++c) {
        for (int r = 0; r < down; ++r) {
            // Each cell starts after the margin and the cells and gaps before it: with a margin of
            // 10, cards 90 wide and gaps of 5, the third column begins at 10 + 2 * 95 = 200 mm.
            const double ox = pageArea ? d->leftMargin() + c * (d->itemWidth() + d->hGap()) : 0;
            const double oy = pageArea ? d->topMargin() + r * (d->itemHeight() + d->vGap()) : 0;
            // Minus one stands for no record and is what the design view passes on; number counts
            // from 1, the lists from 0.
            int record = -1;
            if (mode == RecordMode)
                record = number - 1;
            else if (mode == PageMode)
                record = stationeryPageRecord(number, c, r, across, down, d->startPosition());
            // A cell without a record is left wholly blank, with no border and no cut marks
            // either.
            if (mode == PageMode && (record < 0 || record >= context.recordCount))
                continue;
            // Both corners are converted from millimetres on their own, so rounding errors do not
            // add up across the page.
            const QPoint tl = map.mmToPixel(ox, oy);
            const QPoint br = map.mmToPixel(ox + d->itemWidth(), oy + d->itemHeight());
            const QRect itemRect(tl, br);

            if (mode == PageMode && d->cutMarks()) {
                painter->save();
                painter->setPen(complement(d->backgroundColour()));
                // The marks lie at the page's edges, in line with the card's sides, so cells of
                // one column or row draw the same marks over each other.
                for (int x : { tl.x(), br.x() }) {
                    painter->drawLine(x, area.top(), x, area.top() + cutLength);
                    painter->drawLine(x, areaBottomRight.y() - cutLength, x,
                                      areaBottomRight.y());
                }
                for (int y : { tl.y(), br.y() }) {
                    painter->drawLine(area.left(), y, area.left() + cutLength, y);
                    painter->drawLine(areaBottomRight.x() - cutLength, y, areaBottomRight.x(),
                                      y);
                }
                painter->restore();
            }
            int borderPen = 0;
            if (d->borderThickness() > 0) {
                painter->save();
                // Layout mode shows the card's outline as a thin red line: Qt draws a pen of width
                // zero one pixel wide at any scale.
                borderPen = mode == LayoutMode ? 0 : map.mmToPixels(d->borderThickness() * 0.5);
                QPen pen(mode == LayoutMode ? QColor(Qt::red) : d->borderColour());
                pen.setWidth(borderPen);
                pen.setCapStyle(Qt::SquareCap);
                pen.setJoinStyle(Qt::BevelJoin);
                painter->setPen(pen);
                // Lines are stroked around their middle, so they move in by half the pen: with a
                // pen of 6 they run 3 pixels inside, and the border stays on the card.
                const int q = borderPen / 2;
                const int left = tl.x() + q;
                const int right = br.x() - q;
                const int top = tl.y() + q;
                const int bottom = br.y() - q;
                painter->drawLine(left, top, left, bottom);
                painter->drawLine(right, top, right, bottom);
                painter->drawLine(left, top, right, top);
                painter->drawLine(left, bottom, right, bottom);
                painter->restore();
            }
            if (mode != LayoutMode && (d->vFold() || d->hFold())) {
                painter->save();
                painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
                if (d->vFold()) {
                    const int x = tl.x() + (br.x() - tl.x()) / 2;
                    painter->drawLine(x, tl.y(), x, br.y());
                }
                if (d->hFold()) {
                    const int y = tl.y() + (br.y() - tl.y()) / 2;
                    painter->drawLine(tl.x(), y, br.x(), y);
                }
                painter->restore();
            }
            // The bare layout ends with the outlines. A record past the last one still shows its
            // card with border and folds, but no items.
            if (mode == LayoutMode || (mode == RecordMode && record >= context.recordCount))
                continue;
            for (MNStationeryDrawingItem *item : d->itemsInDrawingOrder())
                drawItem(painter, *item, map, itemRect, QPointF(ox, oy), record, borderPen,
                         context, mode);
        }
    }

    if (!printing) {
        painter->setPen(Qt::black);
        painter->setBrush(Qt::NoBrush);
        // The frame is drawn last, over everything else. Qt's outline reaches one pixel beyond the
        // given size, hence the subtraction, without which the right and bottom lines would fall
        // off the device.
        painter->drawRect(0, 0, width - 1, height - 1);
    }
}
