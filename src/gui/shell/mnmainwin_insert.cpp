// What every insert command of the main window goes through before and after
// its dialog, and the table commands: insert each shape, edit one table.
#include "mnmainwinimpl.h"

#include "mnbusylock.h"
#include "mndocument.h"
#include "mnfloorplangraphicsscene.h"
#include "mnfloorplangraphicsview.h"
#include "mnmessages.h"
#include "mnnewitemswarning.h"
#include "mnpanetabs.h"
#include "mnplaceholderview.h"
#include "mntable.h"
#include "mntabledlgimpl.h"
#include "mnusersettings.h"

namespace {

std::function<bool()> g_floorPlanFrozenTestHook;

} // namespace

void MNMainWinImpl::setFloorPlanFrozenTestHook(std::function<bool()> hook)
{
    g_floorPlanFrozenTestHook = std::move(hook);
}

bool MNMainWinImpl::runInsertCommand(InsertKind kind, const std::function<void()> &dialog)
{
    // Guests are no floor-plan objects; for the rest the freeze says more
    // than the busy message would.
    if (kind != InsertKind::Guests && isFloorPlanFrozenAndShowing()) {
        showCriticalMessage(floorPlanFreezeMessage(kind), tr("OK"));
        return false;
    }
    MNCommandLock lock;
    if (!lock.acquired())
        return false;
    if (dialog)
        dialog();

    switch (kind) {
    case InsertKind::Tables:
    case InsertKind::SeatRows:
        checkShowTableBalloonTips();
        break;
    case InsertKind::Guests:
        checkShowGuestBalloonTips();
        break;
    case InsertKind::Shapes:
        if (MNUserSettings *settings = userSettings())
            settings->balloonTipShown(QStringLiteral("add_shape"), true);
        break;
    case InsertKind::Images:
    case InsertKind::Texts:
        break;
    }
    return true;
}

// The floor plan is showing and its "Freeze floor plan" button is checked.
// Until the floor-plan view has that button, its state comes from the test
// hook.
bool MNMainWinImpl::isFloorPlanFrozenAndShowing() const
{
    const QWidget *view = m_topPane ? m_topPane->getFloorPlanView() : nullptr;
    if (!view || !view->isVisible())
        return false;
    return g_floorPlanFrozenTestHook && g_floorPlanFrozenTestHook();
}

QString MNMainWinImpl::floorPlanFreezeMessage(InsertKind kind) const
{
    const QString freeze = tr("Freeze floor plan");
    switch (kind) {
    case InsertKind::SeatRows:
        return tr("Uncheck '%1' to add rows of seats in the 'Floor plan' pane.").arg(freeze);
    case InsertKind::Shapes:
        return tr("Uncheck '%1' to add shapes.").arg(freeze);
    case InsertKind::Images:
        return tr("Uncheck '%1' to add images.").arg(freeze);
    case InsertKind::Texts:
        return tr("Uncheck '%1' to add text.").arg(freeze);
    case InsertKind::Tables:
    case InsertKind::Guests:
        break;
    }
    return tr("Uncheck '%1' to add tables in the 'Floor plan' pane.").arg(freeze);
}

// ---- Hooks: filled by the getting-started balloon tips.

void MNMainWinImpl::checkShowTableBalloonTips() { }

void MNMainWinImpl::checkShowGuestBalloonTips() { }

// ---- Tables: insert each shape, edit one table.

MNGradient MNMainWinImpl::defaultTableFill() const
{
    const QWidget *korvel =
            m_topPane ? viewWidget(m_topPane->getKorvelPane()->pageView()) : nullptr;
    return korvel && korvel->isVisible() ? m_document->korvelTablesColour()
                                         : m_document->floorPlanTablesColour();
}

void MNMainWinImpl::insertNewTable(int shape)
{
    const InsertKind kind = shape == MNTable::SeatRow ? InsertKind::SeatRows : InsertKind::Tables;
    runInsertCommand(kind, [this, shape] {
        MNTableDlgImpl dialog(this, m_document.get(), shape, defaultTableFill());
        dialog.exec();
    });
}

void MNMainWinImpl::insertNewCircularTable()
{
    insertNewTable(MNTable::Circular);
}

void MNMainWinImpl::insertNewRectTable()
{
    insertNewTable(MNTable::Rectangular);
}

void MNMainWinImpl::insertNewCustomTable()
{
    insertNewTable(MNTable::Custom);
}

void MNMainWinImpl::insertNewHeadTable()
{
    insertNewTable(MNTable::Head);
}

void MNMainWinImpl::insertNewBanquetTable()
{
    insertNewTable(MNTable::Banquet);
}

void MNMainWinImpl::insertNewSemiCircularTable()
{
    insertNewTable(MNTable::SemiCircular);
}

void MNMainWinImpl::insertNewOvalTable()
{
    insertNewTable(MNTable::Oval);
}

void MNMainWinImpl::insertNewSeatsRow()
{
    insertNewTable(MNTable::SeatRow);
}

void MNMainWinImpl::insertNewSprigTable()
{
    insertNewTable(MNTable::EShaped);
}

void MNMainWinImpl::insertNewSerpentineTable()
{
    insertNewTable(MNTable::Serpentine);
}

void MNMainWinImpl::insertNewHalfSerpentineTable()
{
    insertNewTable(MNTable::HalfSerpentine);
}

bool MNMainWinImpl::editTable(MNTable *table)
{
    if (!table || !m_document->tables().contains(table))
        return false;
    // Edit > Properties reaches here holding the busy lock already; a double
    // click cannot arrive while a busy task's window is up.
    MNBusyLock lock;
    MNTableDlgImpl dialog(this, m_document.get(), table, defaultTableFill());
    dialog.exec();
    return true;
}

void MNMainWinImpl::newTablesPlaced(const QList<MNTable *> &tables,
                                    const MNFreePlaces::Result &places)
{
    MNFloorPlanGraphicsScene *scene =
            m_topPane ? m_topPane->getFloorPlanView()->floorPlanScene() : nullptr;
    if (scene && !tables.isEmpty())
        scene->selectObjectItems(QList<MNGraphicalObject *>(tables.cbegin(), tables.cend()));
    updateActionsOnViewChange();
    warnAboutNewItems(places.overlapping, places.outside);
}
