/*
 * Records a pane's selection as ids and finds the elements again through hashes of the document's
 * lists. Each look-up fills its hash on the first call and then sets a flag, so an MNElementsById
 * keeps answering from the lists as they were at that moment. Make a new one once the plan's
 * objects have been replaced.
 */
#include "mnselectionids.h"

#include "mndocument.h"
#include "mnfloorplanobjects.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mntable.h"

void MNSelectionIds::add(Kind kind, const QString &id, int index)
{
    // An element without an id cannot be found again.
    if (id.isEmpty() && kind != ColourKey)
        return;
    entries.append(Entry { kind, id, index });
}

namespace {
// The first element of each id wins, as MNDocument's own look-ups do.
template<typename T, typename Base>
void indexById(const QList<T *> &elements, QHash<QString, Base *> &index)
{
    for (T *element : elements) {
        if (element && !element->id().isEmpty() && !index.contains(element->id()))
            index.insert(element->id(), element);
    }
}
} // namespace

MNGuest *MNElementsById::guest(const QString &id)
{
    if (!m_guestsIndexed && m_document)
        indexById(m_document->guests(), m_guests);
    // Set even when there is no document: the hash then stays empty and every id gives nullptr.
    m_guestsIndexed = true;
    return m_guests.value(id, nullptr);
}

MNGroup *MNElementsById::group(const QString &id)
{
    if (!m_groupsIndexed && m_document)
        indexById(m_document->groups(), m_groups);
    m_groupsIndexed = true;
    return m_groups.value(id, nullptr);
}

MNTable *MNElementsById::table(const QString &id)
{
    if (!m_tablesIndexed && m_document)
        indexById(m_document->tables(), m_tables);
    m_tablesIndexed = true;
    return m_tables.value(id, nullptr);
}

MNGraphicalObject *MNElementsById::floorObject(const QString &id)
{
    // Four lists share one hash, so if a shape and a wall had the same id, the shape would be
    // found, being indexed first.
    if (!m_floorObjectsIndexed && m_document) {
        indexById(m_document->shapes(), m_floorObjects);
        indexById(m_document->texts(), m_floorObjects);
        indexById(m_document->walls(), m_floorObjects);
        indexById(m_document->floorPlanImages(), m_floorObjects);
    }
    m_floorObjectsIndexed = true;
    return m_floorObjects.value(id, nullptr);
}
