// Whole-plan snapshots for undo and redo, newest first: at most ten undo
// steps, and once undone the state left, for redo. Each
// snapshot remembers which state of the plan it holds, so after a restore the
// plan needs saving exactly when it differs from the state last saved.
#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class MNDocument;

class MNUndoStack : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxSnapshots = 10;

    // Follows the live plan's changes and saves from now on; the plan as it
    // is now counts as saved unless it needs saving. The history is dropped
    // when the plan is emptied or replaced by another one.
    explicit MNUndoStack(MNDocument *live, QObject *parent = nullptr);
    ~MNUndoStack() override;

    int count() const { return int(m_snapshots.size()); }
    // -1 while the live plan is newer than every snapshot, else the position
    // of the snapshot it was last restored from.
    int index() const { return m_index; }
    // Empty for a position outside the list.
    QString label(int position) const;
    const MNDocument *snapshot(int position) const;

    // Stores a copy of the live plan labelled with the change about to be
    // made. Snapshots newer than the state shown are dropped first, the
    // oldest ones beyond ten last.
    void addCheckpoint(const QString &label);
    // Where every command ends: takes the newest snapshot back when the live
    // plan holds the same content as it (MNDocument::sameContent), as if it
    // had never been taken: the states it dropped for redo and for the limit
    // of ten return, and the plan takes back the needs-saving mark it had
    // before (unless it was saved since). False, and nothing changes, when
    // the content differs or undo, redo or another snapshot came in between.
    bool dropCheckpointIfUnchanged();
    // The newest step stands for a change the content does not show (the
    // sort order kept with the plan's view): it stays.
    void keepNewestStep();
    bool canUndo() const;
    bool canRedo() const;
    // The step the live plan continues from: the newest one, while nothing
    // was undone or redone since and the plan is still the same; 0 when
    // none. Every step has an identity of its own, never given again.
    quint64 currentStep() const;

    // A command whose dialog may take steps of its own (a dialog opened from
    // it) marks their start; when the command is then cancelled, the steps
    // taken since go, with the plan as it was before the first of them and
    // the states they pushed out (those to redo, the oldest ones).
    void beginTentativeSteps();
    // keep: the steps stay, down to the ten kept. Otherwise true when they
    // were taken back; false when there were none, or undo, redo or another
    // plan came in between and they stay.
    bool endTentativeSteps(bool keep);
    // Each copies a snapshot back into the live plan; false when there is
    // none in that direction.
    bool undo();
    bool redo();
    void clear();
    // The live plan took a new identity but is still the same plan (saved
    // under another name): its history stays with it.
    void followNewIdentity();

private:
    struct Snapshot
    {
        std::unique_ptr<MNDocument> plan;
        quint64 generation = 0;
        // 0 for the state left by an undo, which is no step.
        quint64 step = 0;
        bool kept = false;
    };

    // What the newest snapshot displaced, kept until the next snapshot, undo
    // or redo, so that an unneeded snapshot can be taken back.
    struct Displaced
    {
        bool valid = false;
        int index = -1;
        std::vector<Snapshot> newer;
        std::vector<Snapshot> oldest;
    };

    void restore(int position);
    // Snapshots of a plan that has since been replaced by another one.
    void dropForeignHistory();
    void onModified();
    void onNeedsSavingChange();

    MNDocument *m_live;
    // Identity of the plan the snapshots belong to.
    QString m_planId;
    std::vector<Snapshot> m_snapshots;
    int m_index = -1;
    Displaced m_displaced;
    // Steps that may still be taken back as a whole.
    struct Tentative
    {
        bool active = false;
        quint64 firstStep = 0;
        int index = -1;
        std::vector<Snapshot> newer;
    };
    Tentative m_tentative;
    quint64 m_nextStep = 1;
    // Every change of the live plan makes a new generation; only a restore
    // brings an old one back.
    quint64 m_nextGeneration = 2;
    quint64 m_liveGeneration = 1;
    quint64 m_savedGeneration = 0;
    bool m_restoring = false;
};
