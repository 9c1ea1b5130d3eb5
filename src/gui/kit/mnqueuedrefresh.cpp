#include "mnqueuedrefresh.h"

#include "mncursors.h"
#include "mnview.h"

#include <QTimer>
#include <QWidget>

namespace {

const char kStateName[] = "mn_queued_refresh";

// Kept on the view's widget: whether its refreshes are queued now and the
// rebuild posted for it.
class QueuedRefreshState : public QObject
{
public:
    explicit QueuedRefreshState(QWidget *widget) : QObject(widget)
    {
        setObjectName(QLatin1String(kStateName));
    }

    bool queued = false;
    bool posted = false;
    std::function<void()> rebuild;
};

QueuedRefreshState *stateOf(QWidget *widget, bool create)
{
    if (!widget)
        return nullptr;
    auto *state = dynamic_cast<QueuedRefreshState *>(widget->findChild<QObject *>(
            QLatin1String(kStateName), Qt::FindDirectChildrenOnly));
    if (!state && create)
        state = new QueuedRefreshState(widget);
    return state;
}

void runQueuedRefresh(MNView *view, QueuedRefreshState *state)
{
    state->posted = false;
    const std::function<void()> rebuild = std::move(state->rebuild);
    state->rebuild = nullptr;
    // A pane hidden since rebuilds when it is shown; one a command brought
    // up to date meanwhile has nothing left to do.
    const QWidget *widget = viewWidget(view);
    if (!rebuild || !view->isRefreshPending() || !widget->isVisible())
        return;
    MNBusyCursor busy;
    rebuild();
}

} // namespace

MNQueuedRefreshes::MNQueuedRefreshes(MNView *view) : m_widget(viewWidget(view))
{
    if (QueuedRefreshState *state = stateOf(m_widget, true)) {
        m_wasQueued = state->queued;
        state->queued = true;
    }
}

MNQueuedRefreshes::~MNQueuedRefreshes()
{
    if (QueuedRefreshState *state = stateOf(m_widget, false))
        state->queued = m_wasQueued;
}

bool MNQueuedRefreshes::isQueued(MNView *view)
{
    const QueuedRefreshState *state = stateOf(viewWidget(view), false);
    return state && state->queued;
}

bool MNQueuedRefreshes::isWaiting(MNView *view)
{
    const QueuedRefreshState *state = stateOf(viewWidget(view), false);
    return state && state->posted && view->isRefreshPending();
}

bool MNQueuedRefreshes::defer(MNView *view, const std::function<void()> &rebuild)
{
    if (!view)
        return false;
    if (view->deferRefreshWhileHidden())
        return true;
    QWidget *widget = viewWidget(view);
    QueuedRefreshState *state = stateOf(widget, false);
    if (!state || !state->queued)
        return false;
    view->setRefreshPending(true);
    state->rebuild = rebuild;
    if (!state->posted) {
        state->posted = true;
        // The state lives on the widget: the call goes with it.
        QTimer::singleShot(0, state, [view, state] { runQueuedRefresh(view, state); });
    }
    return true;
}
