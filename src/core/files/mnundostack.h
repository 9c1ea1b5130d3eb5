// The plan's history and its mark, both decided here and only here, by
// content.
//
// History: whole-plan snapshots for undo and redo, newest first: at most ten
// undo steps, and once undone the state left, for redo. A command (every
// change between the outermost beginCommand and endCommand, or a pane's own
// path from its first addCheckpoint to settle) is one step when it left the
// plan's content otherwise than it found it, and none when it did not,
// whatever it said on the way: the plan is compared with the state it
// settled in last (MNDocument::sameContent, which agrees with the plan
// writer). A change made outside any command takes a step of its own.
//
// Mark: the plan needs saving exactly when its content, or the view state
// written with it, differs from what it was when the plan was last opened
// or saved. The view state comes from the window as the writer writes it
// (viewStateSource); nothing else sets or clears the mark.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class MNDocument;

class MNUndoStack : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxSnapshots = 10;

    // Follows the live plan from now on; the plan as it is now is the one
    // last opened or saved.
    explicit MNUndoStack(MNDocument *live, QObject *parent = nullptr);
    ~MNUndoStack() override;
    // The history that follows plan; null when none does.
    static MNUndoStack *of(const MNDocument *plan);

    int count() const { return int(m_snapshots.size()); }
    // -1 while the live plan is newer than every snapshot, else the position
    // of the snapshot it was last restored from.
    int index() const { return m_index; }
    // Empty for a position outside the list.
    QString label(int position) const;
    const MNDocument *snapshot(int position) const;

    // ---- commands
    // Changes made from the outermost begin to its end are one command.
    void beginCommand();
    void endCommand();
    bool inCommand() const { return m_commandDepth > 0 || m_pending; }
    // Names the change the current command makes (the first name given in a
    // command stands). Outside a command it starts one that settle ends: a
    // pane's path over several events (a drag from press to release).
    void addCheckpoint(const QString &label);
    // The running command (opened as addCheckpoint opens one) carries on
    // step, when the plan still continues from it: its changes join that
    // step instead of taking one of their own (names given one by one while
    // a tool window stays open). Otherwise it is an ordinary command.
    void continueStep(quint64 step);
    // Where every command ends (endCommand calls it at the outermost end):
    // when the plan's content differs from the state it settled in last, the
    // change becomes one undo step with the command's name, and the mark is
    // derived again. Inside a command it does nothing. True when a step was
    // taken.
    bool settle();
    // The changes of the running command go: the plan goes back to the state
    // it settled in last. False when there was no change.
    bool revertCommand();

    bool canUndo() const;
    bool canRedo() const;
    // Each copies a snapshot back into the live plan; false when there is
    // none in that direction.
    bool undo();
    bool redo();
    // The step the live plan continues from: the newest one, while nothing
    // was undone or redone since; 0 when none. Every step has an identity of
    // its own, never given again.
    quint64 currentStep() const;

    // ---- the mark
    // How the window's view state is written with the plan; asked each time
    // the mark is derived.
    void setViewStateSource(std::function<QByteArray()> source);
    // A view choice may have changed: the mark is derived again.
    void viewStateChanged();
    // The live plan, and the view state, as they were just written to the
    // plan's file or read from it (or as a new plan starts): the state the
    // mark compares with. The running command's changes settle first.
    void markSaved();
    // The plan's file holds something else than any state here (a backup
    // opened in its place): the plan needs saving until it is saved.
    void forgetSaved();
    // Forgets every step; the live plan as it is now is the one last opened
    // or saved (a new or opened plan).
    void reset();

signals:
    // The steps, their names or the position changed.
    void historyChanged();

private:
    struct Snapshot
    {
        std::shared_ptr<MNDocument> plan;
        QString label;
        // 0 for the state left by an undo, which is no step.
        quint64 step = 0;
    };

    void restore(int position);
    void onModified();
    void deriveMark();
    // The content of the state settled in differs from the saved one.
    bool settledDiffersFromSaved() const;
    std::shared_ptr<MNDocument> copyOfLive() const;
    // Frees a state the history no longer holds once the events of the
    // moment are handled.
    void dropLater(std::shared_ptr<MNDocument> plan);
    void dropParkedLater();

    MNDocument *m_live;
    std::vector<Snapshot> m_snapshots;
    int m_index = -1;
    // The plan as the last command left it: the state the next change is
    // measured from, and the one an undo step starts from.
    std::shared_ptr<MNDocument> m_settled;
    // What the plan file held when the plan was last opened or saved.
    std::shared_ptr<MNDocument> m_saved;
    QByteArray m_savedView;
    QString m_savedWebCode;
    // Whether m_settled's content differs from m_saved's; known after every
    // settle, so that most commands need no second comparison.
    bool m_settledDiffers = false;
    std::function<QByteArray()> m_viewSource;

    int m_commandDepth = 0;
    bool m_pending = false;
    QString m_pendingLabel;
    quint64 m_nextStep = 1;
    quint64 m_continuing = 0;
    // The redo list the newest step replaced, and its position.
    std::vector<Snapshot> m_parkedRedo;
    int m_parkedIndex = -1;
    bool m_restoring = false;
    std::vector<std::shared_ptr<MNDocument>> m_dropped;
};
