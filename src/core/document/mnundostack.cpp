#include "mnundostack.h"

#include "mndocument.h"

#include <QScopedValueRollback>

MNUndoStack::MNUndoStack(MNDocument *live, QObject *parent)
    : QObject(parent), m_live(live), m_planId(live->id())
{
    Q_ASSERT(live);
    if (!live->needsSaving())
        m_savedGeneration = m_liveGeneration;
    connect(live, &MNDocument::eventModified, this, &MNUndoStack::onModified);
    connect(live, &MNDocument::eventNeedsSavingChange, this, &MNUndoStack::onNeedsSavingChange);
    // Emptied for a new or opened plan (it comes with an identity of its
    // own): the states of the old one must never be copied into it. The same
    // plan replaced by a changed copy of itself keeps its history.
    connect(live, &MNDocument::eventClear, this, [this] {
        if (!m_restoring && m_live->id() != m_planId)
            clear();
    });
}

MNUndoStack::~MNUndoStack() = default;

QString MNUndoStack::label(int position) const
{
    const MNDocument *plan = snapshot(position);
    return plan ? plan->undoLabel() : QString();
}

const MNDocument *MNUndoStack::snapshot(int position) const
{
    if (position < 0 || position >= count())
        return nullptr;
    return m_snapshots.at(size_t(position)).plan.get();
}

void MNUndoStack::addCheckpoint(const QString &label)
{
    dropForeignHistory();
    Displaced displaced;
    displaced.index = m_index;
    // The states undone since the last change can no longer be redone; the
    // one shown now stays.
    while (m_index > 0) {
        displaced.newer.push_back(std::move(m_snapshots.front()));
        m_snapshots.erase(m_snapshots.begin());
        --m_index;
    }
    m_planId = m_live->id();
    auto copy = std::make_unique<MNDocument>(*m_live);
    copy->setUndoLabel(label);
    m_snapshots.insert(m_snapshots.begin(), Snapshot { std::move(copy), m_liveGeneration });
    m_index = -1;
    while (count() > kMaxSnapshots) {
        displaced.oldest.push_back(std::move(m_snapshots.back()));
        m_snapshots.pop_back();
    }
    displaced.valid = true;
    m_displaced = std::move(displaced);
}

bool MNUndoStack::dropCheckpointIfUnchanged()
{
    if (!m_displaced.valid || m_index != -1 || m_snapshots.empty() || m_planId != m_live->id())
        return false;
    const Snapshot &newest = m_snapshots.front();
    // A change that bypassed the signals still shows in the flag.
    if (newest.generation != m_liveGeneration
        || newest.plan->needsSaving() != m_live->needsSaving())
        return false;

    Displaced displaced = std::move(m_displaced);
    m_displaced = Displaced();
    m_snapshots.erase(m_snapshots.begin());
    for (auto it = displaced.oldest.rbegin(); it != displaced.oldest.rend(); ++it)
        m_snapshots.push_back(std::move(*it));
    for (auto it = displaced.newer.rbegin(); it != displaced.newer.rend(); ++it)
        m_snapshots.insert(m_snapshots.begin(), std::move(*it));
    m_index = displaced.index;
    return true;
}

bool MNUndoStack::canUndo() const
{
    return !m_snapshots.empty() && m_index < count() - 1;
}

bool MNUndoStack::canRedo() const
{
    return m_index > 0 && m_index < count();
}

bool MNUndoStack::undo()
{
    dropForeignHistory();
    if (!canUndo())
        return false;
    if (m_index == -1) {
        // Keep the state being left, so that it can be redone. It is no undo
        // step, so it pushes none of the ten out.
        m_planId = m_live->id();
        auto left = std::make_unique<MNDocument>(*m_live);
        left->setUndoLabel(QString());
        m_snapshots.insert(m_snapshots.begin(), Snapshot { std::move(left), m_liveGeneration });
        m_index = 1;
    } else {
        ++m_index;
    }
    m_displaced = Displaced();
    restore(m_index);
    return true;
}

bool MNUndoStack::redo()
{
    dropForeignHistory();
    if (!canRedo())
        return false;
    --m_index;
    m_displaced = Displaced();
    restore(m_index);
    return true;
}

void MNUndoStack::clear()
{
    m_snapshots.clear();
    m_index = -1;
    m_displaced = Displaced();
}

void MNUndoStack::followNewIdentity()
{
    m_planId = m_live->id();
}

void MNUndoStack::restore(int position)
{
    Snapshot &entry = m_snapshots.at(size_t(position));
    const QScopedValueRollback<bool> restoring(m_restoring, true);

    emit m_live->eventClear();
    // The plan's file and identity stay the ones it has now (a restored older
    // path would make the next Save overwrite it), and whether it needs saving
    // follows the saved state rather than the flag of the moment the snapshot
    // was taken. All are set on the snapshot so that the plan is right before
    // anyone hears of the change.
    entry.plan->setPath(m_live->path());
    entry.plan->setId(m_live->id());
    // An empty plan refuses the plain flag, yet a return to it from a saved
    // plan with guests is a change to save.
    if (entry.generation != m_savedGeneration)
        entry.plan->setContentChanged();
    else
        entry.plan->setNeedsSaving(false);
    *m_live = *entry.plan;
    m_liveGeneration = entry.generation;
    emit m_live->eventRefresh();
    emit m_live->eventEditCustomFields();
    static_cast<MNSeating *>(m_live)->rescore();
}

void MNUndoStack::dropForeignHistory()
{
    // The same for a plan replaced by one with another identity.
    if (!m_snapshots.empty() && m_planId != m_live->id())
        clear();
}

void MNUndoStack::onModified()
{
    if (m_restoring)
        return;
    m_liveGeneration = m_nextGeneration++;
    // The newest snapshot now holds a state worth keeping.
    m_displaced = Displaced();
    // A plan that reports no unsaved changes after a change (a new or just
    // read plan) is the saved state.
    if (!m_live->needsSaving())
        m_savedGeneration = m_liveGeneration;
}

void MNUndoStack::onNeedsSavingChange()
{
    if (m_restoring)
        return;
    if (!m_live->needsSaving())
        m_savedGeneration = m_liveGeneration;
    else if (m_liveGeneration == m_savedGeneration) {
        m_liveGeneration = m_nextGeneration++;
        m_displaced = Displaced();
    }
}
