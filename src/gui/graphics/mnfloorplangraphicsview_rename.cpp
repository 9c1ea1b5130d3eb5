// The floor plan's side of the renumbering tool: it opens the window, and a
// left click on a table while the window is open renames the table.
#include "mnfloorplangraphicsview.h"

#include "mndocument.h"
#include "mngraphicsscene.h"
#include "mnrenametableswindow.h"
#include "mnshellservices.h"
#include "mntable.h"
#include "mntablegraphicsitem.h"

#include <QEvent>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QMouseEvent>

namespace {

// Sees the viewport's left presses while the window is open, and its hiding
// and showing with the pane. Every event then goes on as usual.
class RenameClickFilter : public QObject
{
public:
    RenameClickFilter(MNFloorPlanGraphicsView *view) : QObject(view), m_view(view) { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        MNRenameTablesWindow *window = m_view->renameTablesWindow();
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (window && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                m_view->renameTableAt(static_cast<QMouseEvent *>(event)->position().toPoint());
            break;
        // The window goes away with the pane and comes back with it; it is
        // a window of its own, so Qt leaves it alone.
        case QEvent::Hide:
            if (window)
                window->hide();
            break;
        case QEvent::Show:
            if (window)
                window->show();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    MNFloorPlanGraphicsView *m_view;
};

} // namespace

bool MNFloorPlanGraphicsView::openRenameTablesWindow()
{
    if (!m_renameTablesWindow) {
        // The floor plan's tools exclude each other.
        closeToolWindows();
        MNShellServices *shell = shellServices();
        MNRenameTablesWindow *window = shell ? shell->createRenameTablesWindow(this) : nullptr;
        if (!window)
            return false;
        m_renameTablesWindow = window;
        setToolWindow(ToolWindow::RenameTables, window);
        m_renameUndoStep = 0;
        window->move(mapToGlobal(QPoint(0, 0)));
        connect(window, &QObject::destroyed, this,
                &MNFloorPlanGraphicsView::renameTablesDlgDestroyed);
        if (!m_renameClickFilter) {
            m_renameClickFilter = new RenameClickFilter(this);
            viewport()->installEventFilter(m_renameClickFilter);
        }
    }
    m_renameTablesWindow->show();
    m_renameTablesWindow->raise();
    return true;
}

void MNFloorPlanGraphicsView::closeRenameTablesWindow()
{
    if (MNRenameTablesWindow *window = m_renameTablesWindow) {
        m_renameTablesWindow = nullptr;
        delete window;
    }
}

void MNFloorPlanGraphicsView::renameTablesDlgDestroyed()
{
    m_renameTablesWindow = nullptr;
}

void MNFloorPlanGraphicsView::renameTableAt(const QPoint &viewportPos)
{
    MNDocument *doc = document();
    if (!m_renameTablesWindow || !scene() || !doc)
        return;
    QGraphicsItem *item = scene()->itemAt(mapToScene(viewportPos), transform());
    if (!item)
        return;
    auto *tableItem = dynamic_cast<MNTableGraphicsItem *>(item);
    if (!tableItem)
        tableItem = dynamic_cast<MNTableGraphicsItem *>(item->parentItem());
    MNTable *table = tableItem ? tableItem->table() : nullptr;
    if (!table)
        return;

    // The number moves on even when the name stays as it was.
    const QString name = m_renameTablesWindow->takeNextName(true);
    MNShellServices *shell = shellServices();
    if (!shell) {
        doc->renameTable(table, name);
        return;
    }
    // The names given while the window stays open are one step, as long as
    // the plan goes on from it: after any other step, or an undo, the next
    // name takes a step of its own.
    const bool continuing = m_renameUndoStep != 0 && m_renameUndoStep == shell->currentUndoStep();
    if (continuing)
        shell->continueUndoStepFor(doc, m_renameUndoStep);
    else
        shell->addUndoCheckpointFor(doc, tr("renumber/rename tables"));
    const quint64 before = shell->currentUndoStep();
    doc->renameTable(table, name);
    shell->settlePlanChangesFor(doc);
    if (!continuing) {
        const quint64 after = shell->currentUndoStep();
        m_renameUndoStep = after != before ? after : 0;
    }
}
