// The refreshes of a pane queued around Undo and Redo, which come in bursts
// while their keys are held: a change that reaches the pane in sight only
// marks its refresh pending, and the pane rebuilds once from the event loop,
// after the last step that came in the meantime.
#pragma once

#include <QPointer>

#include <functional>

class MNView;
class QWidget;

// Queues the refreshes of a view for its lifetime; a null view, or one that
// is no widget, holds nothing.
class MNQueuedRefreshes
{
public:
    explicit MNQueuedRefreshes(MNView *view);
    ~MNQueuedRefreshes();
    MNQueuedRefreshes(const MNQueuedRefreshes &) = delete;
    MNQueuedRefreshes &operator=(const MNQueuedRefreshes &) = delete;

    static bool isQueued(MNView *view);
    // Whether a rebuild of the view waits for the event loop: what the view
    // shows until then is the state before the burst, and asking it
    // (the window's Print and Copy states) must not rebuild it now.
    static bool isWaiting(MNView *view);
    // The refresh rule of every pane with that exception: true when the
    // change was left to a later rebuild, at the next show for a hidden pane
    // (as MNView::deferRefreshWhileHidden), from the event loop for a queued
    // one. rebuild is what the queued refresh runs, on the pane in sight;
    // the newest one given is run, once.
    static bool defer(MNView *view, const std::function<void()> &rebuild);

private:
    QPointer<QWidget> m_widget;
    bool m_wasQueued = false;
};
