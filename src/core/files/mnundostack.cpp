#include "mnundostack.h"

#include "mndocument.h"

#include <QCoreApplication>
#include <QHash>
#include <QTimer>
#include <QScopedValueRollback>

#include <utility>

namespace {
QHash<const MNDocument *, MNUndoStack *> &histories()
{
    static QHash<const MNDocument *, MNUndoStack *> all;
    return all;
}
} // namespace

MNUndoStack::MNUndoStack(MNDocument *live, QObject *parent) : QObject(parent), m_live(live)
{
    Q_ASSERT(live);
    histories().insert(live, this);
    connect(live, &MNDocument::eventModified, this, &MNUndoStack::onModified);
    reset();
}

MNUndoStack::~MNUndoStack()
{
    if (histories().value(m_live) == this)
        histories().remove(m_live);
}

MNUndoStack *MNUndoStack::of(const MNDocument *plan)
{
    return histories().value(plan);
}

QString MNUndoStack::label(int position) const
{
    return position >= 0 && position < count() ? m_snapshots.at(size_t(position)).label : QString();
}

const MNDocument *MNUndoStack::snapshot(int position) const
{
    if (position < 0 || position >= count())
        return nullptr;
    return m_snapshots.at(size_t(position)).plan.get();
}

std::shared_ptr<MNDocument> MNUndoStack::copyOfLive() const
{
    return std::make_shared<MNDocument>(*m_live);
}

void MNUndoStack::beginCommand()
{
    // A pane's path left open (a checkpoint nothing settled) ends where the
    // next command begins: its name is no part of that command.
    if (m_commandDepth == 0 && m_pending)
        settle();
    ++m_commandDepth;
}

void MNUndoStack::endCommand()
{
    if (m_commandDepth > 0 && --m_commandDepth == 0)
        settle();
}

void MNUndoStack::addCheckpoint(const QString &label)
{
    if (m_pendingLabel.isEmpty())
        m_pendingLabel = label;
    if (m_commandDepth == 0)
        m_pending = true;
}

void MNUndoStack::continueStep(quint64 step)
{
    if (step == 0 || step != currentStep())
        return;
    m_continuing = step;
    if (m_commandDepth == 0)
        m_pending = true;
}

void MNUndoStack::onModified()
{
    // A change outside every command is a command of its own.
    if (!m_restoring && m_commandDepth == 0 && !m_pending)
        settle();
}

bool MNUndoStack::settle()
{
    if (m_commandDepth > 0 || m_restoring)
        return false;
    m_pending = false;
    const QString label = std::exchange(m_pendingLabel, QString());
    const quint64 continuing = std::exchange(m_continuing, 0);
    // The content decides, not whether anything said it changed: a table
    // dragged away and back, a dialog's Apply that changed nothing or a value
    // written again in another form is no step.
    if (m_live->sameContent(*m_settled)) {
        // Colours the writer would hand out alike, kept in another form
        // (a pane filled in a value's colour): taken over, so that the next
        // compare need not work out both as written.
        if (!m_live->visualizationColours().sameWritten(m_settled->visualizationColours()))
            m_settled->setVisualizationColours(m_live->visualizationColours());
        deriveMark();
        return false;
    }

    if (continuing != 0 && continuing == currentStep()) {
        // The newest step takes this change in: it still starts from the
        // state before it, and the plan now settles here; a step brought
        // back to where it started is none.
        const Snapshot &newest = m_snapshots.front();
        if (m_live->sameContent(*newest.plan)) {
            m_settled = newest.plan;
            m_snapshots.erase(m_snapshots.begin());
            if (m_parkedIndex >= 0) {
                m_snapshots.insert(m_snapshots.begin(), m_parkedRedo.begin(), m_parkedRedo.end());
                m_index = m_parkedIndex;
                while (count() > kMaxSnapshots + 1) {
                    dropLater(std::move(m_snapshots.back().plan));
                    m_snapshots.pop_back();
                }
            }
            dropParkedLater();
            m_parkedIndex = -1;
            m_settledDiffers = settledDiffersFromSaved();
            deriveMark();
            emit historyChanged();
            return true;
        }
        dropLater(std::exchange(m_settled, copyOfLive()));
        m_settledDiffers = settledDiffersFromSaved();
        deriveMark();
        emit historyChanged();
        return true;
    }

    // States undone since the last change can no longer be redone, and the
    // one shown now is the state the new step starts from.
    // They are kept aside while the new step may still be continued back
    // to nothing (a nudge burst that returns), which gives them back.
    dropParkedLater();
    m_parkedIndex = m_index;
    if (m_index >= 0) {
        m_parkedRedo.assign(m_snapshots.begin(), m_snapshots.begin() + m_index + 1);
        m_snapshots.erase(m_snapshots.begin(), m_snapshots.begin() + m_index + 1);
    }
    m_index = -1;
    m_snapshots.insert(m_snapshots.begin(),
                       Snapshot { m_settled, label.isEmpty() ? tr("Change") : label,
                                  m_nextStep++ });
    while (count() > kMaxSnapshots) {
        dropLater(std::move(m_snapshots.back().plan));
        m_snapshots.pop_back();
    }

    // The state before differed from the saved one, or it was the saved one
    // and so this one differs.
    const bool wasDiffering = m_settledDiffers;
    m_settled = copyOfLive();
    m_settledDiffers = !wasDiffering || settledDiffersFromSaved();
    deriveMark();
    emit historyChanged();
    return true;
}

void MNUndoStack::dropLater(std::shared_ptr<MNDocument> plan)
{
    if (!plan)
        return;
    // A large plan's copy costs as much to free as to make: what the
    // history lets go is freed once the command is over and the events of
    // the moment are handled, not as part of the command's step.
    if (!QCoreApplication::instance())
        return;
    m_dropped.push_back(std::move(plan));
    if (m_dropped.size() == 1)
        QTimer::singleShot(0, this, [this] { m_dropped.clear(); });
}

void MNUndoStack::dropParkedLater()
{
    for (Snapshot &parked : m_parkedRedo)
        dropLater(std::move(parked.plan));
    m_parkedRedo.clear();
}

bool MNUndoStack::revertCommand()
{
    m_pending = false;
    m_pendingLabel.clear();
    m_continuing = 0;
    m_parkedRedo.clear();
    m_parkedIndex = -1;
    if (m_live->sameContent(*m_settled))
        return false;
    // Nothing to step back to: the settled state is restored as a step would be.
    const QScopedValueRollback<bool> restoring(m_restoring, true);
    const QList<MNCustomGuestField> fieldsBefore = m_live->customFields();
    emit m_live->eventClear();
    m_settled->setPath(m_live->path());
    m_settled->setId(m_live->id());
    m_settled->setWebExportCode(m_live->webExportCode());
    *m_live = *m_settled;
    emit m_live->eventRefresh();
    if (!m_live->sameCustomFields(fieldsBefore))
        emit m_live->eventEditCustomFields();
    static_cast<MNSeating *>(m_live)->rescore();
    deriveMark();
    return true;
}

bool MNUndoStack::settledDiffersFromSaved() const
{
    return !m_saved || (m_settled != m_saved && !m_settled->sameContent(*m_saved));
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
    if (!canUndo())
        return false;
    if (m_index == -1) {
        // The state being left can be redone; it is no step, so it pushes
        // none of the ten out.
        m_snapshots.insert(m_snapshots.begin(), Snapshot { m_settled, QString(), 0 });
        m_index = 1;
    } else {
        ++m_index;
    }
    restore(m_index);
    return true;
}

bool MNUndoStack::redo()
{
    if (!canRedo())
        return false;
    --m_index;
    restore(m_index);
    return true;
}

quint64 MNUndoStack::currentStep() const
{
    if (m_index != -1 || m_snapshots.empty())
        return 0;
    return m_snapshots.front().step;
}

void MNUndoStack::restore(int position)
{
    // What the running command changed so far is no part of any state.
    m_pending = false;
    m_pendingLabel.clear();
    m_continuing = 0;
    m_parkedRedo.clear();
    m_parkedIndex = -1;
    const std::shared_ptr<MNDocument> plan = m_snapshots.at(size_t(position)).plan;
    const QScopedValueRollback<bool> restoring(m_restoring, true);
    // Whatever follows the fields rebuilds only when the step changed them.
    const QList<MNCustomGuestField> fieldsBefore = m_live->customFields();

    // The plan's file, identity and web export code stay the ones it has now
    // (a restored older path would make the next Save overwrite it); they
    // are set on the snapshot so that the plan is right before anyone hears
    // of the change.
    plan->setPath(m_live->path());
    plan->setId(m_live->id());
    plan->setWebExportCode(m_live->webExportCode());
    // A step that changed guests' own values or who sits where is taken
    // back in place, told as those edits: every pane keeps what it shows of
    // the rest. Anything else replaces the plan whole.
    m_settled = plan;
    m_settledDiffers = settledDiffersFromSaved();
    if (!m_live->becomeInPlace(*plan)) {
        emit m_live->eventClear();
        *m_live = *plan;
        emit m_live->eventRefresh();
        if (!m_live->sameCustomFields(fieldsBefore))
            emit m_live->eventEditCustomFields();
    }
    // The snapshot carries the scores the plan had when it was settled.
    emit m_live->eventScoreChange();
    deriveMark();
    emit historyChanged();
}

void MNUndoStack::setViewStateSource(std::function<QByteArray()> source)
{
    m_viewSource = std::move(source);
}

void MNUndoStack::viewStateChanged()
{
    deriveMark();
}

void MNUndoStack::deriveMark()
{
    // The view state is written only when the content alone leaves the
    // answer open: writing it costs as much as a large plan's compare.
    m_live->setNeedsSaving(m_settledDiffers || m_live->webExportCode() != m_savedWebCode
                           || (m_viewSource ? m_viewSource() : QByteArray()) != m_savedView);
}

void MNUndoStack::markSaved()
{
    // The file holds the plan as it is: what the command changed so far is
    // settled first, as a step of its own.
    const int depth = std::exchange(m_commandDepth, 0);
    settle();
    m_commandDepth = depth;
    m_saved = m_settled;
    m_savedView = m_viewSource ? m_viewSource() : QByteArray();
    m_savedWebCode = m_live->webExportCode();
    m_settledDiffers = false;
    deriveMark();
}

void MNUndoStack::forgetSaved()
{
    m_saved.reset();
    m_settledDiffers = true;
    deriveMark();
}

void MNUndoStack::reset()
{
    m_snapshots.clear();
    m_index = -1;
    m_pending = false;
    m_pendingLabel.clear();
    m_continuing = 0;
    m_parkedRedo.clear();
    m_parkedIndex = -1;
    m_settled = copyOfLive();
    m_saved = m_settled;
    m_savedView = m_viewSource ? m_viewSource() : QByteArray();
    m_savedWebCode = m_live->webExportCode();
    m_settledDiffers = false;
    deriveMark();
    emit historyChanged();
}
