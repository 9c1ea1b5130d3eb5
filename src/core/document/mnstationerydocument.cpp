/*
 * Holds one stationery design: a stack of drawing items, a pool of pictures and the page settings.
 * The document deletes both the items and the pictures, while user image items only point into the
 * pool, so several of them can share one picture. Index 0 of the item list is the front of the
 * stack and the last index is the back; new items go in at the front and drawing runs from the
 * back. A record of the pictures that came with the source block lets poolAsRead() tell whether
 * the pool still starts with them.
 */
#include "mnstationerydocument.h"

#include "mnpixmap.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

bool MNStationeryLayout::operator==(const MNStationeryLayout &o) const
{
    // Name, manufacturer and type count as well as the measurements, so two layouts of the same
    // size under different names are unequal. Measurements are compared exactly, with no
    // tolerance.
    return name == o.name && manufacturer == o.manufacturer && type == o.type
            && pageWidth == o.pageWidth && pageHeight == o.pageHeight && itemWidth == o.itemWidth
            && itemHeight == o.itemHeight && leftMargin == o.leftMargin
            && topMargin == o.topMargin && hGap == o.hGap && vGap == o.vGap
            && itemsAcross == o.itemsAcross && itemsDown == o.itemsDown;
}

MNStationeryDocument::MNStationeryDocument() = default;

MNStationeryDocument::MNStationeryDocument(const MNStationeryDocument &other)
{
    *this = other;
}

MNStationeryDocument &MNStationeryDocument::operator=(const MNStationeryDocument &other)
{
    // Without this test, self-assignment would clear the very items and pictures about to be
    // copied.
    if (this == &other)
        return *this;
    clear();
    // The pool holds the pictures the items show, in the order they are first
    // shown. Pool pictures are told apart by themselves (QPixmap shares the
    // pixels), so a snapshot costs no pixel comparison.
    const QSet<const MNPixmap *> pooled(other.m_images.cbegin(), other.m_images.cend());
    // Maps each pool picture of the other document to its copy here, so items that shared a
    // picture there share one here too.
    QHash<const MNPixmap *, MNPixmap *> copied;
    m_items.reserve(other.m_items.size());
    for (const MNStationeryDrawingItem *item : other.m_items) {
        // User images are rebuilt by hand because their picture pointer must be redirected to this
        // document's pool; the other document deletes its own pictures.
        if (item->type() == MNStationeryDrawingItem::UserImage) {
            const auto *source = static_cast<const MNStationeryUserImageDrawingItem *>(item);
            const MNPixmap *shown = source->image();
            MNPixmap *picture = nullptr;
            if (shown && pooled.contains(shown)) {
                picture = copied.value(shown);
                if (!picture) {
                    picture = new MNPixmap(*shown);
                    m_images.append(picture);
                    copied.insert(shown, picture);
                }
            } else if (shown) {
                // A picture from outside the pool is pooled now.
                picture = addImage(*shown);
            }
            auto *copy = new MNStationeryUserImageDrawingItem(
                    source->x(), source->y(), source->rotation(), picture, source->width(),
                    source->height(), source->isConstrained());
            copy->setSelected(source->isSelected());
            // The copy keeps the identity, so itemWithIdentity() finds the matching item in either
            // document.
            copy->setIdentity(source->identity());
            m_items.append(copy);
        } else {
            m_items.append(item->clone(*this));
        }
    }
    m_layout = other.m_layout;
    m_guides = other.m_guides;
    m_borderThickness = other.m_borderThickness;
    m_borderColour = other.m_borderColour;
    m_hFold = other.m_hFold;
    m_vFold = other.m_vFold;
    m_backgroundColour = other.m_backgroundColour;
    m_cutMarks = other.m_cutMarks;
    m_itemPer = other.m_itemPer;
    m_filter = other.m_filter;
    m_sortBy = other.m_sortBy;
    m_units = other.m_units;
    m_displayedRecord = other.m_displayedRecord;
    m_startPosition = other.m_startPosition;

    m_source = other.m_source;
    m_sourceImageCount = other.m_sourceImageCount;
    m_sourceSignature = other.m_sourceSignature;
    m_sourceImages.clear();
    // The block read is written back as it was only while the pool still
    // starts with its pictures, in their order.
    const bool asRead = other.poolAsRead();
    // Entry i is the copy of the picture read at place i. If items show read pictures A and B in
    // the order B, A, the new pool is B, A while the record is A, B, so poolAsRead() is false for
    // the copy. A read picture that no item shows was never copied and leaves a null entry, with
    // the same result.
    for (qsizetype i = 0; i < other.m_sourceImageCount; ++i)
        m_sourceImages << (asRead ? copied.value(other.m_images.at(i)) : nullptr);
    return *this;
}

MNStationeryDocument::~MNStationeryDocument()
{
    clear();
}

void MNStationeryDocument::clear()
{
    // Items go before the pictures, since user images point at them. The layout, colours and other
    // settings are left as they are.
    while (!m_items.isEmpty())
        delete m_items.takeLast();
    while (!m_images.isEmpty())
        delete m_images.takeLast();
    forgetSource();
}

void MNStationeryDocument::forgetSource()
{
    m_source.reset();
    m_sourceImageCount = 0;
    m_sourceImages.clear();
    m_sourceSignature.clear();
}

bool MNStationeryDocument::poolAsRead() const
{
    // Pictures added after the read ones do not matter; only a lost, replaced or reordered one
    // among the first m_sourceImageCount does. With a count of 0 the answer is true.
    if (m_images.size() < m_sourceImageCount)
        return false;
    for (qsizetype i = 0; i < m_sourceImageCount; ++i) {
        if (m_images.at(i) != m_sourceImages.value(i))
            return false;
    }
    return true;
}

// ---- items

MNStationeryTextDrawingItem *MNStationeryDocument::addText(double x, double y,
                                                           const QString &text)
{
    QFont font(QStringLiteral("times"), 18);
    QColor colour = Qt::black;
    int alignment = Qt::AlignHCenter;
    bool wrap = false;
    bool html = false;
    // A new text looks like the first text of the design.
    for (const MNStationeryDrawingItem *item : std::as_const(m_items)) {
        // The list runs from front to back, so the first text found is the frontmost one. Its
        // rotation is not taken over; the new text starts at 0.
        if (item->type() == MNStationeryDrawingItem::Text) {
            const auto *first = static_cast<const MNStationeryTextDrawingItem *>(item);
            font = first->font();
            colour = first->colour();
            alignment = first->alignment();
            wrap = first->wordWrap();
            html = first->isHtml();
            break;
        }
    }
    auto *item = new MNStationeryTextDrawingItem(x, y, 0, colour, text, font, alignment, wrap,
                                                 html);
    insertItem(item);
    return item;
}

MNStationeryUserImageDrawingItem *MNStationeryDocument::addUserImage(double x, double y)
{
    const double m = std::min(itemWidth(), itemHeight());
    MNPixmap *picture = nullptr;
    double width = m / 4;
    double height = m / 4;
    bool constrained = true;
    for (const MNStationeryDrawingItem *item : std::as_const(m_items)) {
        if (item->type() == MNStationeryDrawingItem::UserImage) {
            const auto *first = static_cast<const MNStationeryUserImageDrawingItem *>(item);
            // The new item shares the pool picture of the frontmost user image instead of copying
            // it. With no user image in the design the picture stays null and the size is a
            // quarter of the shorter side.
            picture = first->image();
            width = first->width();
            height = first->height();
            constrained = first->isConstrained();
            break;
        }
    }
    auto *item = new MNStationeryUserImageDrawingItem(x, y, 0, picture, width, height, constrained);
    insertItem(item);
    return item;
}

MNStationeryGuestImageDrawingItem *MNStationeryDocument::addGuestImage(double x, double y)
{
    // A quarter of the shorter side: an 80 by 40 item gives 10. The same item gives 20 for a
    // you-are-here image and 5 for a colour spot.
    const double side = std::min(itemWidth(), itemHeight()) / 4;
    auto *item = new MNStationeryGuestImageDrawingItem(x, y, 0, side, side, false);
    insertItem(item);
    return item;
}

MNStationeryYouAreHereImageDrawingItem *MNStationeryDocument::addYouAreHere(double x, double y)
{
    const double side = std::min(itemWidth(), itemHeight()) / 2;
    auto *item = new MNStationeryYouAreHereImageDrawingItem(x, y, 0, side, side);
    insertItem(item);
    return item;
}

MNStationeryColourSpotDrawingItem *MNStationeryDocument::addColourSpot(double x, double y)
{
    const double side = std::min(itemWidth(), itemHeight()) / 8;
    auto *item =
            new MNStationeryColourSpotDrawingItem(x, y, 0, side, side, QStringLiteral("Meal"));
    insertItem(item);
    return item;
}

void MNStationeryDocument::insertItem(MNStationeryDrawingItem *item)
{
    // Index 0 is the front, so a prepended item is drawn last, over the others. The document owns
    // the item from here on.
    if (item)
        m_items.prepend(item);
}

void MNStationeryDocument::appendItem(MNStationeryDrawingItem *item)
{
    // Puts the item behind all the others. Adding items in front-to-back order this way keeps
    // their stacking.
    if (item)
        m_items.append(item);
}

void MNStationeryDocument::removeItem(MNStationeryDrawingItem *item)
{
    // Only takes the item out of the list. It is not deleted, so the caller becomes responsible
    // for it, as removeColourSpots() shows.
    m_items.removeAll(item);
}

void MNStationeryDocument::moveToBack(MNStationeryDrawingItem *item)
{
    // The append depends on the removal having found something, so an item that is not in this
    // document is not adopted by accident.
    if (m_items.removeAll(item) > 0)
        m_items.append(item);
}

bool MNStationeryDocument::isBackItem(const MNStationeryDrawingItem *item) const
{
    return item && !m_items.isEmpty() && m_items.constLast() == item;
}

MNStationeryDrawingItem *MNStationeryDocument::itemWithIdentity(quint64 identity) const
{
    for (MNStationeryDrawingItem *item : m_items) {
        if (item->identity() == identity)
            return item;
    }
    return nullptr;
}

MNStationeryDrawingItem *MNStationeryDocument::selectedItem() const
{
    // If several items are selected, the frontmost one is returned.
    for (MNStationeryDrawingItem *item : m_items) {
        if (item->isSelected())
            return item;
    }
    return nullptr;
}

QList<MNStationeryDrawingItem *> MNStationeryDocument::itemsInDrawingOrder() const
{
    // Reversed, so that the back item is painted first and the front item ends up on top.
    QList<MNStationeryDrawingItem *> order(m_items.crbegin(), m_items.crend());
    return order;
}

bool MNStationeryDocument::keepItemsInside()
{
    bool moved = false;
    for (MNStationeryDrawingItem *item : std::as_const(m_items)) {
        // The inner max keeps the upper bound from falling below 0, which std::clamp requires.
        // Only the item's position is limited, not its extent: at x = 120 on an item area 90 wide
        // it moves to 90.
        const double x = std::clamp(item->x(), 0.0, std::max(0.0, itemWidth()));
        const double y = std::clamp(item->y(), 0.0, std::max(0.0, itemHeight()));
        if (x != item->x() || y != item->y()) {
            item->setPosition(x, y);
            moved = true;
        }
    }
    return moved;
}

bool MNStationeryDocument::anyTextMatches(const QRegularExpression &regExp) const
{
    return std::any_of(m_items.cbegin(), m_items.cend(), [&regExp](const auto *item) {
        return item->type() == MNStationeryDrawingItem::Text && item->text().contains(regExp);
    });
}

bool MNStationeryDocument::anyTextContains(const QString &text) const
{
    return std::any_of(m_items.cbegin(), m_items.cend(), [&text](const auto *item) {
        return item->type() == MNStationeryDrawingItem::Text
                && item->text().contains(text, Qt::CaseInsensitive);
    });
}

void MNStationeryDocument::renameColourSpotField(const QString &oldName, const QString &newName)
{
    renameColourSpotFields({ qMakePair(oldName, newName) });
}

void MNStationeryDocument::renameColourSpotFields(const QList<QPair<QString, QString>> &renames)
{
    // All renames are looked up against the old names in a single pass, so swapping A and B works:
    // a spot on A becomes B and is not turned back by the second pair. When an old name is listed
    // twice, the first pair wins.
    QHash<QString, QString> newNames;
    for (const auto &rename : renames) {
        if (!newNames.contains(rename.first))
            newNames.insert(rename.first, rename.second);
    }
    for (MNStationeryDrawingItem *item : std::as_const(m_items)) {
        if (item->type() != MNStationeryDrawingItem::ColourSpot)
            continue;
        auto *spot = static_cast<MNStationeryColourSpotDrawingItem *>(item);
        const auto it = newNames.constFind(spot->fieldName());
        if (it != newNames.constEnd())
            spot->setFieldName(*it);
    }
}

int MNStationeryDocument::removeColourSpots(
        const std::function<bool(const QString &fieldName)> &isField)
{
    // The stale spots are collected first because removeItem() changes m_items, which must not
    // happen while the loop walks over it.
    QList<MNStationeryDrawingItem *> stale;
    for (MNStationeryDrawingItem *item : std::as_const(m_items)) {
        if (item->type() != MNStationeryDrawingItem::ColourSpot)
            continue;
        const QString name = static_cast<const MNStationeryColourSpotDrawingItem *>(item)->fieldName();
        // A spot with an empty field name is kept, without asking isField.
        if (!name.isEmpty() && !isField(name))
            stale << item;
    }
    for (MNStationeryDrawingItem *item : std::as_const(stale)) {
        removeItem(item);
        delete item;
    }
    return int(stale.size());
}

bool MNStationeryDocument::hasYouAreHere() const
{
    return std::any_of(m_items.cbegin(), m_items.cend(), [](const auto *item) {
        return item->type() == MNStationeryDrawingItem::YouAreHere;
    });
}

// ---- pictures

MNPixmap *MNStationeryDocument::findImage(const MNPixmap &picture) const
{
    // Looks for the very same object first, so a pool picture finds itself at no pixel cost, even
    // when an equal one stands earlier in the pool.
    for (MNPixmap *pooled : m_images) {
        if (pooled == &picture)
            return pooled;
    }
    for (MNPixmap *pooled : m_images) {
        // The hash settles most pairs without comparing pixels.
        if (pooled->size() == picture.size() && pooled->contentHash() == picture.contentHash()
            && pixmapsMatch(*pooled, picture, false))
            return pooled;
    }
    return nullptr;
}

MNPixmap *MNStationeryDocument::addImage(const MNPixmap &picture)
{
    // An equal picture already in the pool is reused, so the result may be shared by several
    // items. The pool owns it either way, and callers must not delete it.
    if (MNPixmap *pooled = findImage(picture))
        return pooled;
    auto *copy = new MNPixmap(picture);
    m_images.append(copy);
    return copy;
}

MNPixmap *MNStationeryDocument::image(int index) const
{
    return index >= 0 && index < m_images.size() ? m_images.at(index) : nullptr;
}

bool MNStationeryDocument::pruneUnusedImages(bool keepReadPictures)
{
    bool dropped = false;
    // While the pool still starts with the pictures read, these can be kept even if no item shows
    // them. With 3 read pictures in a pool of 5, only indexes 4 and 3 are examined; otherwise the
    // whole pool is.
    const qsizetype keep = keepReadPictures && poolAsRead() ? m_sourceImageCount : 0;
    // Runs backwards so that takeAt() does not shift the pictures still to be examined.
    for (qsizetype i = m_images.size() - 1; i >= keep; --i) {
        MNPixmap *picture = m_images.at(i);
        const bool shown = std::any_of(m_items.crbegin(), m_items.crend(), [picture](auto *item) {
            // Use is decided by pointer, not by content, because items refer to the pool object
            // itself.
            return item->type() == MNStationeryDrawingItem::UserImage
                    && static_cast<const MNStationeryUserImageDrawingItem *>(item)->image()
                    == picture;
        });
        if (!shown) {
            delete m_images.takeAt(i);
            dropped = true;
        }
    }
    return dropped;
}

double MNStationeryDocument::convertUnits(double value, int fromUnits, int toUnits)
{
    // Unit 0 is millimetres and 1 is inches: 50.8 from 0 to 1 gives 2. Equal units, or any other
    // code, return the value unchanged.
    if (fromUnits == 0 && toUnits == 1)
        return value / 25.4;
    if (fromUnits == 1 && toUnits == 0)
        return value * 25.4;
    return value;
}
