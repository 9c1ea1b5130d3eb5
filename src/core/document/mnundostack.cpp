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
    // A tentative step keeps what it pushes out until the run ends: it may
    // all come back. It is not dropped on its own.
    const bool tentative = m_tentative.active;
    if (tentative && m_index > 0 && m_tentative.newer.empty())
        m_tentative.index = m_index;
    // The states undone since the last change can no longer be redone; the
    // one shown now stays.
    while (m_index > 0) {
        auto &kept = tentative ? m_tentative.newer : displaced.newer;
        kept.push_back(std::move(m_snapshots.front()));
        m_snapshots.erase(m_snapshots.begin());
        --m_index;
    }
    m_planId = m_live->id();
    auto copy = std::make_unique<MNDocument>(*m_live);
    copy->setUndoLabel(label);
    m_snapshots.insert(m_snapshots.begin(),
                       Snapshot { std::move(copy), m_liveGeneration, m_nextStep++ });
    m_index = -1;
    if (tentative) {
        m_displaced = Displaced();
        return;
    }
    while (count() > kMaxSnapshots) {
        displaced.oldest.push_back(std::move(m_snapshots.back()));
        m_snapshots.pop_back();
    }
    displaced.valid = true;
    m_displaced = std::move(displaced);
}

quint64 MNUndoStack::currentStep() const
{
    if (m_index != -1 || m_snapshots.empty() || m_planId != m_live->id())
        return 0;
    return m_snapshots.front().step;
}

void MNUndoStack::beginTentativeSteps()
{
    dropForeignHistory();
    m_tentative = Tentative();
    m_tentative.active = true;
    m_tentative.firstStep = m_nextStep;
}

bool MNUndoStack::endTentativeSteps(bool keep)
{
    Tentative tentative = std::move(m_tentative);
    m_tentative = Tentative();
    if (!tentative.active)
        return false;
    int taken = 0;
    while (taken < count() && m_snapshots.at(size_t(taken)).step >= tentative.firstStep)
        ++taken;
    const bool takeBack = !keep && taken > 0 && m_index == -1 && m_planId == m_live->id();
    if (takeBack) {
        // The oldest of them holds the plan as it was before the run.
        restore(taken - 1);
        m_snapshots.erase(m_snapshots.begin(), m_snapshots.begin() + taken);
        for (auto it = tentative.newer.rbegin(); it != tentative.newer.rend(); ++it)
            m_snapshots.insert(m_snapshots.begin(), std::move(*it));
        m_index = tentative.newer.empty() ? -1 : tentative.index;
    }
    while (count() > kMaxSnapshots) {
        if (m_index >= count() - 1)
            break;
        m_snapshots.pop_back();
    }
    m_displaced = Displaced();
    return takeBack;
}

bool MNUndoStack::dropCheckpointIfUnchanged()
{
    if (!m_displaced.valid || m_index != -1 || m_snapshots.empty() || m_planId != m_live->id())
        return false;
    const Snapshot &newest = m_snapshots.front();
    if (newest.kept)
        return false;
    // The plan's content decides, not whether anything said it changed: a
    // table dragged away and back, or a value written again in another form,
    // is no change, and some edits tell the panes without a word to the
    // undo history.
    if (!newest.plan->sameContent(*m_live))
        return false;

    const quint64 before = newest.generation;
    const bool markedBefore = newest.plan->needsSaving();
    Displaced displaced = std::move(m_displaced);
    m_displaced = Displaced();
    m_snapshots.erase(m_snapshots.begin());
    for (auto it = displaced.oldest.rbegin(); it != displaced.oldest.rend(); ++it)
        m_snapshots.push_back(std::move(*it));
    for (auto it = displaced.newer.rbegin(); it != displaced.newer.rend(); ++it)
        m_snapshots.insert(m_snapshots.begin(), std::move(*it));
    m_index = displaced.index;

    // The plan is the one it was before the command, so it takes back the
    // mark it had then, unless it was saved since (then it is the saved one).
    if (m_savedGeneration != m_liveGeneration) {
        m_liveGeneration = before;
        if (!markedBefore && m_live->needsSaving()) {
            const QScopedValueRollback<bool> restoring(m_restoring, true);
            m_live->setNeedsSaving(false);
            m_savedGeneration = before;
        }
    }
    return true;
}

void MNUndoStack::keepNewestStep()
{
    if (m_index == -1 && !m_snapshots.empty() && m_snapshots.front().step != 0)
        m_snapshots.front().kept = true;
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
        m_snapshots.insert(m_snapshots.begin(), Snapshot { std::move(left), m_liveGeneration, 0 });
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
    m_tentative.newer.clear();
    m_tentative.firstStep = m_nextStep;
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
    // What the newest snapshot displaced stays until the next step, undo or
    // redo: a change may still turn out to leave the plan as it was.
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
    else if (m_liveGeneration == m_savedGeneration)
        m_liveGeneration = m_nextGeneration++;
}
