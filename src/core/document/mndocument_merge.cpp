// The plan document: taking over a scratch plan's contents, and finding the
// guests that a text of references names.
#include "mndocument.h"

#include "mnfloorplanobjects.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnpixmap.h"
#include "mntable.h"

#include <QRegularExpression>

namespace {

template<typename T> void moveAll(QList<T *> &from, QList<T *> &to)
{
    to.reserve(to.size() + from.size());
    for (T *element : std::as_const(from))
        to.append(element);
    from.clear();
}

// The words of a name or of a reference: runs of letters and digits, keeping
// the hyphens and apostrophes inside a name ("Smith-Jones", "O'Neil").
QStringList nameWords(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[^\\w'\\x{2019}-]+"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    QStringList words;
    const QStringList pieces = text.split(separators, Qt::SkipEmptyParts);
    for (const QString &piece : pieces) {
        qsizetype from = 0;
        qsizetype to = piece.size();
        const auto isJoiner = [](QChar c) {
            return c == QLatin1Char('-') || c == QLatin1Char('\'') || c == QChar(0x2019);
        };
        while (from < to && isJoiner(piece.at(from)))
            ++from;
        while (to > from && isJoiner(piece.at(to - 1)))
            --to;
        if (from < to)
            words.append(piece.mid(from, to - from));
    }
    return words;
}

// Whether words holds the whole of wanted, one word after another.
bool containsWords(const QStringList &words, const QStringList &wanted, Qt::CaseSensitivity cs)
{
    if (wanted.isEmpty() || wanted.size() > words.size())
        return false;
    for (qsizetype start = 0; start + wanted.size() <= words.size(); ++start) {
        bool all = true;
        for (qsizetype i = 0; i < wanted.size() && all; ++i)
            all = words.at(start + i).compare(wanted.at(i), cs) == 0;
        if (all)
            return true;
    }
    return false;
}

// text, trimmed, is wanted (already trimmed).
bool sameText(QStringView text, const QString &wanted, Qt::CaseSensitivity cs)
{
    return text.trimmed().compare(wanted, cs) == 0;
}

// The guests one reference names, trying id, display name, group and
// first-and-last name in turn, and stopping at the first that names anyone.
QList<MNGuest *> resolveReference(const MNDocument &doc, const MNGuest *exclude,
                                  const QString &part, Qt::CaseSensitivity cs)
{
    QList<MNGuest *> found;
    const QString trimmed = part.trimmed();
    if (trimmed.isEmpty())
        return found;
    const QList<MNGuest *> &guests = doc.guests();

    for (MNGuest *guest : guests) {
        if (guest != exclude && sameText(guest->id(), trimmed, cs))
            found.append(guest);
    }
    if (!found.isEmpty())
        return found;

    for (MNGuest *guest : guests) {
        if (guest != exclude && sameText(guest->displayName(), trimmed, cs))
            found.append(guest);
    }
    if (!found.isEmpty())
        return found;

    for (const MNGroup *group : doc.groups()) {
        if (!sameText(group->name(), trimmed, cs))
            continue;
        const QList<MNGuest *> members = group->guests();
        for (MNGuest *member : members) {
            if (member && member != exclude)
                found.append(member);
        }
    }
    if (!found.isEmpty())
        return found;

    // Whole words only, so "Alice Smithson" never names Al Smith, and a
    // guest without both names is named by no text at all.
    const QStringList partWords = nameWords(part);
    if (partWords.size() < 2)
        return found;
    for (MNGuest *guest : guests) {
        if (guest == exclude)
            continue;
        const QString first = guest->firstName().trimmed();
        const QString last = guest->lastName().trimmed();
        // The plain search turns most guests away without splitting names.
        if (first.isEmpty() || last.isEmpty() || !part.contains(first, cs)
            || !part.contains(last, cs))
            continue;
        if (containsWords(partWords, nameWords(first), cs)
            && containsWords(partWords, nameWords(last), cs))
            found.append(guest);
    }
    return found;
}

} // namespace

void MNDocument::takeContentsOf(MNDocument &other)
{
    if (&other == this)
        return;
    beginSignalBlock();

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

    for (auto it = other.m_proximities.cbegin(); it != other.m_proximities.cend(); ++it)
        setProximity(it.key().first, it.key().second, it.value(), false, false);
    other.m_proximities.clear();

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
    m_needsSaving = true;
    rescore();
    emit eventRefresh();
    emit eventModified();
}

QList<MNGuest *> MNDocument::findGuestsByReference(const MNGuest *exclude,
                                                   const QString &references,
                                                   QStringList *unmatched) const
{
    QList<MNGuest *> result;
    if (references.isEmpty())
        return result;
    const QStringList parts = references.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        QList<MNGuest *> found = resolveReference(*this, exclude, part, Qt::CaseSensitive);
        if (found.isEmpty())
            found = resolveReference(*this, exclude, part, Qt::CaseInsensitive);
        if (found.isEmpty()) {
            if (unmatched)
                unmatched->append(part);
            continue;
        }
        result += found;
    }
    return result;
}
