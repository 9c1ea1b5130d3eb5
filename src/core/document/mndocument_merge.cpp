// The plan document: taking over a scratch plan's contents, and finding the
// guests that a text of references names.
#include "mndocument.h"

#include "mnfloorplanobjects.h"
#include "mngroup.h"
#include "mngroupnameindex.h"
#include "mnguest.h"
#include "mnguestreferenceindex.h"
#include "mnpixmap.h"
#include "mntable.h"

namespace {

template<typename T> void moveAll(QList<T *> &from, QList<T *> &to)
{
    to.reserve(to.size() + from.size());
    for (T *element : std::as_const(from))
        to.append(element);
    from.clear();
}

} // namespace

void MNDocument::takeContentsOf(MNDocument &other)
{
    if (&other == this)
        return;
    beginSignalBlock();
    // Both tables by guest before the guests move: afterwards neither plan
    // could map its pairs by lineage onto the guests it had.
    proximityTableForChange();
    other.proximityTableForChange();
    // A lineage names one guest of a plan; the scratch plan may be a copy of
    // this one.
    {
        QSet<quint64> lineages;
        lineages.reserve(m_guests.size());
        for (const MNGuest *guest : std::as_const(m_guests))
            lineages.insert(guest->lineage());
        for (MNGuest *guest : std::as_const(other.m_guests)) {
            if (lineages.contains(guest->lineage()))
                guest->renewLineage();
        }
    }

    moveAll(other.m_imagePictures, m_imagePictures);
    moveAll(other.m_guestPictures, m_guestPictures);
    // The in-use flags describe the textures by position, so they travel along.
    m_texturesInUse.resize(m_textures.size());
    QList<bool> otherFlags = other.m_texturesInUse;
    otherFlags.resize(other.m_textures.size());
    moveAll(other.m_textures, m_textures);
    m_texturesInUse += otherFlags;
    other.m_texturesInUse.clear();

    // An equal picture this plan held before is preferred to the moved one;
    // each distinct picture is looked up once.
    QHash<const MNPixmap *, MNPixmap *> guestPictureFor;
    for (MNGuest *guest : std::as_const(other.m_guests)) {
        MNPixmap *picture = guest->picture();
        if (!picture)
            continue;
        auto it = guestPictureFor.constFind(picture);
        if (it == guestPictureFor.cend())
            it = guestPictureFor.insert(picture, picture->storeOnce(m_guestPictures));
        guest->setPicture(*it);
    }
    moveAll(other.m_guests, m_guests);
    moveAll(other.m_groups, m_groups);
    groupNameIndexChanged(*this);
    groupNameIndexChanged(other);
    moveAll(other.m_tables, m_tables);
    moveAll(other.m_shapes, m_shapes);

    QHash<const MNPixmap *, MNPixmap *> imagePictureFor;
    for (MNFloorPlanImage *image : std::as_const(other.m_floorPlanImages)) {
        MNPixmap *picture = image->pixmap();
        if (!picture)
            continue;
        auto it = imagePictureFor.constFind(picture);
        if (it == imagePictureFor.cend())
            it = imagePictureFor.insert(picture, picture->storeOnce(m_imagePictures));
        image->setImage(*it);
    }
    moveAll(other.m_floorPlanImages, m_floorPlanImages);
    moveAll(other.m_texts, m_texts);
    moveAll(other.m_walls, m_walls);

    for (auto it = other.proximityTable().cbegin(); it != other.proximityTable().cend(); ++it)
        setProximity(it.key().first, it.key().second, it.value(), false, false);
    other.proximityTableForChange().clear();
    other.m_proximityRevision = MNObject::newRevision();

    // What other still keeps about the moved elements would point into this plan.
    other.m_guestFilter.clear();
    other.m_groupFilter.clear();
    other.m_assignmentChanges.clear();
    other.resetScoreCaches();
    other.invalidateSeatedGuestCount();
    other.clearProximityCaches();
    other.clearTableCache();
    other.clearAssignmentLookups();
    other.invalidateStationeryRecords();

    endSignalBlock();

    resizeSortKeyCache();
    clearTableCache();
    clearProximityCaches();
    clearAssignmentLookups();
    invalidateSeatedGuestCount();
    rescore();
    emit eventRefresh();
    emit eventModified();
}

QList<MNGuest *> MNDocument::findGuestsByReference(const MNGuest *exclude,
                                                   const QString &references,
                                                   QStringList *unmatched) const
{
    if (references.isEmpty())
        return {};
    return MNGuestReferenceIndex(*this).find(exclude, references, unmatched);
}
