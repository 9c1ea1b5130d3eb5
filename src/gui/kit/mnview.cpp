/*
 * Decides when a view rebuilds and carries its selection across the wait. A hidden widget only
 * marks itself pending; a later rebuild clears that mark and then selects the ids kept meanwhile.
 * Suspensions are counted separately and only switch the widget's painting updates.
 */
#include "mnview.h"

#include "mncursors.h"
#include "mndocument.h"
#include "mnshellservices.h"

#include <QWidget>

MNView::MNView(MNDocument *document) : m_document(document) { }

MNView::~MNView() = default;

bool MNView::isRefreshPending() const
{
    return m_refreshPending;
}

void MNView::setRefreshPending(bool pending)
{
    m_refreshPending = pending;
}

bool MNView::deferRefreshWhileHidden()
{
    QWidget *widget = viewWidget(this);
    // A view that is no widget cannot be hidden, so it never defers.
    if (!widget || widget->isVisible())
        return false;
    setRefreshPending(true);
    return true;
}

bool MNView::refreshIfPending(const std::function<void()> &rebuild)
{
    if (!isRefreshPending())
        return false;
    // The callback has to clear the pending flag itself, or applyPendingSelection returns without
    // selecting.
    rebuild();
    applyPendingSelection();
    return true;
}

void MNView::rebuildView(const std::function<void()> &rebuild)
{
    if (deferRefreshWhileHidden())
        return;
    MNBusyCursor busy;
    rebuild();
    // Cleared before the selection is applied, which does nothing while a refresh is pending.
    setRefreshPending(false);
    applyPendingSelection();
}

void MNView::bringUpToDate()
{
    if (!isRefreshPending())
        return;
    MNBusyCursor busy;
    // Visibility is not checked here, so a hidden view can be built too; on false the refresh
    // stays pending.
    if (rebuildNow()) {
        setRefreshPending(false);
        applyPendingSelection();
    }
}

MNSelectionIds MNView::keptSelection() const
{
    return m_pendingSelection ? *m_pendingSelection : selectionIds();
}

void MNView::restoreSelection(const MNSelectionIds &ids)
{
    m_pendingSelection.reset();
    // A pane that rebuilds later has no rows to select yet.
    if (isRefreshPending())
        m_pendingSelection = ids;
    else
        selectByIds(ids);
}

void MNView::applyPendingSelection()
{
    if (!m_pendingSelection || isRefreshPending())
        return;
    const MNSelectionIds ids = *m_pendingSelection;
    // Emptied before selecting, so keptSelection called from within selectByIds reads the live
    // selection.
    m_pendingSelection.reset();
    selectByIds(ids);
}

bool MNView::rebuildNow()
{
    return false;
}

void MNView::markNeedsSaving()
{
    // Whether the plan needs saving follows what would be written.
    if (MNShellServices *shell = shellServices())
        shell->viewChoiceChanged();
}

void MNView::suspendUpdates()
{
    ++m_suspendDepth;
    applyUpdatesEnabled();
}

void MNView::resumeUpdates()
{
    --m_suspendDepth;
    applyUpdatesEnabled();
}

// Follows the depth alone, whatever the widget's state was before.
void MNView::applyUpdatesEnabled()
{
    // Suspensions nest: after two suspends and one resume the depth is 1 and updates stay off.
    if (QWidget *widget = viewWidget(this))
        widget->setUpdatesEnabled(m_suspendDepth <= 0);
}

QString MNView::viewTitle() const
{
    QString title = viewName();
    title.replace(QLatin1Char('_'), QLatin1Char(' '));
    return title;
}

void MNView::onDeactivate(MNView *) { }

QWidget *viewWidget(MNView *view)
{
    // A cross-cast between sibling bases, null when the object is not also a QWidget.
    return dynamic_cast<QWidget *>(view);
}

MNView *viewOf(QWidget *widget)
{
    return dynamic_cast<MNView *>(widget);
}
