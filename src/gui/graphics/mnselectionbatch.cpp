#include "mnselectionbatch.h"

#include "mngraphicsscene.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QHash>
#include <QSet>
#include <QSignalBlocker>

namespace {

struct OpenBatch
{
    int depth = 0;
    // The selection when the outermost batch opened, and whether a
    // selected item went since (a new item may take its address).
    QSet<QGraphicsItem *> selection;
    // The guests the selection holds: guests leaving or taking the seats of
    // selected tables change what is selected while the items stay.
    QSet<MNGuest *> guests;
    bool lost = false;
    // Qt announces each selected item it takes out of the scene, after the
    // item's own code has run: once one goes, the scene stays quiet until
    // the batch closes.
    bool quietened = false;
    bool wasBlocked = false;
};

QHash<const QGraphicsScene *, OpenBatch> &openBatches()
{
    static QHash<const QGraphicsScene *, OpenBatch> batches;
    return batches;
}

QSet<QGraphicsItem *> selectionOf(const QGraphicsScene *scene)
{
    const QList<QGraphicsItem *> selected = scene->selectedItems();
    return QSet<QGraphicsItem *>(selected.cbegin(), selected.cend());
}

QSet<MNGuest *> guestsOf(const QGraphicsScene *scene)
{
    const auto *own = dynamic_cast<const MNGraphicsScene *>(scene);
    return own ? own->selectedGuests() : QSet<MNGuest *>();
}

} // namespace

MNSelectionBatch::MNSelectionBatch(QGraphicsScene *scene) : m_scene(scene)
{
    if (!m_scene)
        return;
    OpenBatch &batch = openBatches()[m_scene];
    if (batch.depth++ > 0)
        return;
    batch.selection = selectionOf(m_scene);
    batch.guests = guestsOf(m_scene);
    batch.lost = false;
}

MNSelectionBatch::~MNSelectionBatch()
{
    if (!m_scene)
        return;
    auto it = openBatches().find(m_scene);
    if (it == openBatches().end() || --it->depth > 0)
        return;
    const bool changed = it->lost || selectionOf(m_scene) != it->selection
            || guestsOf(m_scene) != it->guests;
    if (it->quietened)
        m_scene->blockSignals(it->wasBlocked);
    openBatches().erase(it);
    if (changed)
        emit m_scene->selectionChanged();
}

bool MNSelectionBatch::isOpen(const QGraphicsScene *scene)
{
    return scene && openBatches().contains(scene);
}

void MNSelectionBatch::clearSelection(QGraphicsScene *scene)
{
    if (!scene)
        return;
    if (!isOpen(scene)) {
        scene->clearSelection();
        return;
    }
    const QSignalBlocker quiet(scene);
    scene->clearSelection();
}

void MNSelectionBatch::setSelected(QGraphicsItem *item, bool selected)
{
    if (!item)
        return;
    QGraphicsScene *scene = item->scene();
    if (!isOpen(scene)) {
        item->setSelected(selected);
        return;
    }
    const QSignalBlocker quiet(scene);
    item->setSelected(selected);
}

void MNSelectionBatch::itemLeaving(QGraphicsItem *item)
{
    QGraphicsScene *scene = item ? item->scene() : nullptr;
    if (!isOpen(scene) || !item->isSelected())
        return;
    OpenBatch &batch = openBatches()[scene];
    batch.lost = true;
    if (!batch.quietened) {
        batch.quietened = true;
        batch.wasBlocked = scene->blockSignals(true);
    }
}
