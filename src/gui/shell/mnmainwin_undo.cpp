// The main window's undo and redo, its list of recent plans and the services
// other parts lean on: pausing the panes' painting, the printer, and the
// checks on activation.
#include "mnmainwinimpl.h"

#include "mnbusylock.h"
#include "mncursors.h"
#include "mndocument.h"
#include "mnpanetabs.h"
#include "mnqueuedrefresh.h"
#include "mnrecentplans.h"
#include "mnselectionbatch.h"
#include "mnundostack.h"
#include "mnusersettings.h"
#include "mnview.h"
#include "mnviewsettings.h"
#include "mnxmldocument.h"
#include "ui_mnmainwin.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDomElement>
#include <QEvent>
#include <QPointer>
#include <QSplitter>

namespace {

// The pane in front may rebuild once after a burst of steps (a held Ctrl+Z)
// rather than at each; hidden panes rebuild when shown.
MNView *frontViewOf(const MNTopTab *top)
{
    return top && top->isVisible() ? top->currentView() : nullptr;
}

} // namespace

MNUndoStack *MNMainWinImpl::undoStack()
{
    return m_undoStack;
}

void MNMainWinImpl::addUndoCheckpoint(const QString &label)
{
    m_undoStack->addCheckpoint(label);
}

void MNMainWinImpl::resetHistory()
{
    // The panes make the colour keys a plan lacks when they first show it:
    // made here, they are part of the plan as opened, and showing it later
    // changes nothing.
    m_document->floorPlanColourKey();
    m_document->korvelColourKey();
    m_undoStack->reset();
}

QByteArray MNMainWinImpl::viewStateAsWritten() const
{
    // The pages in front are where the user looked last: looking is no
    // change to save.
    MNViewSettings state = gatherViewState();
    state.frontLeftTab.clear();
    state.frontTopTab.clear();
    MNXMLDocument xml(QStringLiteral("korvel"));
    QDomElement root = xml.createElement(QStringLiteral("root"));
    xml.appendChild(root);
    writeViewSettings(xml, root, state);
    return xml.text(0);
}

void MNMainWinImpl::editUndo()
{
    MNCommandLock lock;
    if (!lock.acquired())
        return;
    MNBusyCursor busy;
    const QPointer<QWidget> focus = QApplication::focusWidget();
    // The pictures' selections go with the old items and come back on the
    // new ones: one change for their listeners.
    const MNSelectionBatch floorPlan(m_topPane ? m_topPane->getFloorPlanView()->scene() : nullptr);
    const MNSelectionBatch tablePlan(m_topPane ? m_topPane->getKorvelView()->scene() : nullptr);
    const KeptSelections selections = keepSelections();
    const MNQueuedRefreshes queued(frontViewOf(m_topPane));
    if (undoStack()->undo()) {
        restoreSelections(selections);
        afterUndoRestore(focus);
    }
    else
        updateUndoRedoActions();
}

void MNMainWinImpl::editRedo()
{
    MNCommandLock lock;
    if (!lock.acquired())
        return;
    MNBusyCursor busy;
    const QPointer<QWidget> focus = QApplication::focusWidget();
    // The pictures' selections go with the old items and come back on the
    // new ones: one change for their listeners.
    const MNSelectionBatch floorPlan(m_topPane ? m_topPane->getFloorPlanView()->scene() : nullptr);
    const MNSelectionBatch tablePlan(m_topPane ? m_topPane->getKorvelView()->scene() : nullptr);
    const KeptSelections selections = keepSelections();
    const MNQueuedRefreshes queued(frontViewOf(m_topPane));
    if (undoStack()->redo()) {
        restoreSelections(selections);
        afterUndoRestore(focus);
    }
    else
        updateUndoRedoActions();
}

void MNMainWinImpl::afterUndoRestore(const QPointer<QWidget> &focus)
{
    // The stationery bar mirrors the design a snapshot brought back.
    if (m_topPane)
        m_topPane->getStationeryFilter()->loadFromDesign(m_document->stationeryDocument());
    updateUndoRedoActions();
    updateActionsOnViewChange();
    // Every pane has heard of the plan put back: Print and Copy say now what
    // the top pane holds.
    updatePrintAction();
    updateCopyAction();

    // The panes were rebuilt and a control that lost its use (a command
    // button without a selection) handed the focus on to the next one in
    // line. The keys go on where they went, or to the pane worked in.
    if (!focus || QApplication::focusWidget() == focus)
        return;
    if (focus->isEnabled() && focus->isVisible())
        focus->setFocus(Qt::OtherFocusReason);
    else if (QWidget *pane = viewWidget(m_activeView); pane && pane->isVisible())
        pane->setFocus(Qt::OtherFocusReason);
}

void MNMainWinImpl::updateUndoRedoActions()
{
    const int count = m_undoStack ? m_undoStack->count() : 0;
    const int index = m_undoStack ? m_undoStack->index() : -1;

    QAction *undo = m_ui->m_editUndoAction;
    undo->setEnabled(count > 0 && index < count - 1);
    undo->setText(index + 1 >= 0 && index + 1 < count
                          ? tr("&Undo %1").arg(m_undoStack->label(index + 1))
                          : tr("&Undo"));
    undo->setIconText(tr("Undo"));

    QAction *redo = m_ui->m_editRedoAction;
    redo->setEnabled(index > 0);
    redo->setText(index > 0 ? tr("&Redo %1").arg(m_undoStack->label(index)) : tr("&Redo"));
    redo->setIconText(tr("Redo"));
}

void MNMainWinImpl::reloadRecentPlans()
{
    // Another copy of the program may have changed the stored list since this
    // one read it: a change starts from what is stored now, or it would drop
    // the other copy's plans.
    if (MNUserSettings *settings = userSettings()) {
        settings->sync();
        m_recentPlans = settings->recentFiles();
    }
}

void MNMainWinImpl::addRecentPlan(const QString &path)
{
    MNUserSettings *settings = userSettings();
    reloadRecentPlans();
    const QStringList before = m_recentPlans;
    if (!addRecentPlanPath(m_recentPlans, path, settings && settings->isPortable())) {
        updateMostRecentAction();
        return;
    }
    if (settings) {
        settings->setRecentFiles(m_recentPlans);
        // On disk at once: a run that is killed must not leave the next start
        // opening an older plan.
        if (m_recentPlans != before)
            settings->sync();
    }
    updateMostRecentAction();
}

void MNMainWinImpl::suspendPaneUpdates()
{
    ++m_paneUpdatesSuspended;
    applyPaneUpdates(false);
}

void MNMainWinImpl::resumePaneUpdates()
{
    --m_paneUpdatesSuspended;
    applyPaneUpdates(m_paneUpdatesSuspended <= 0);
    if (m_paneUpdatesSuspended <= 0)
        repaint();
}

// The splitters and the pane tab widgets, in that order.
void MNMainWinImpl::applyPaneUpdates(bool scheduleRepaint)
{
    const bool enabled = m_paneUpdatesSuspended <= 0;
    for (QWidget *pane :
         { static_cast<QWidget *>(m_mainSplitter), static_cast<QWidget *>(m_rightSplitter),
           static_cast<QWidget *>(m_leftPane), static_cast<QWidget *>(m_topPane),
           static_cast<QWidget *>(m_bottomPane) }) {
        if (!pane)
            continue;
        pane->setUpdatesEnabled(enabled);
        if (scheduleRepaint)
            pane->update();
    }
}

bool MNMainWinImpl::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) {
        const MNUserSettings *settings = userSettings();
        if (m_readOnly && settings && settings->checkUpdatesToPlan() != 0)
            QCoreApplication::postEvent(this, new QEvent(kCheckPlanFileEvent));
    } else if (event->type() == QEvent::WindowDeactivate) {
        QCoreApplication::postEvent(this, new QEvent(kHideBalloonTipEvent));
    }
    return QMainWindow::event(event);
}
