// What every insert command of the main window goes through before and after
// its dialog, and the table commands: insert each shape, edit one table.
#include "mnmainwinimpl.h"

#include "mnballoontips.h"
#include "mnbusylock.h"
#include "mndocument.h"
#include "mnfloorplangraphicsscene.h"
#include "mnfloorplangraphicsview.h"
#include "mnkorvelgraphicsview.h"
#include "mnkorvelgraphicsviewfilterimpl.h"
#include "mnmessages.h"
#include "mnnewitemswarning.h"
#include "mnpanetabs.h"
#include "mntable.h"
#include "mntabledlgimpl.h"
#include "mnusersettings.h"
#include "ui_mnmainwin.h"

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

// The floor plan is showing and its "Freeze floor plan" box is checked.
bool MNMainWinImpl::isFloorPlanFrozenAndShowing() const
{
    const MNFloorPlanGraphicsView *view = m_topPane ? m_topPane->getFloorPlanView() : nullptr;
    return view && view->isVisible() && view->isFrozen();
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

// ---- Getting-started tips. Only one tip shows at a time and a request made
// while one shows is dropped, so each call shows at most the first tip below
// whose conditions hold; the prerequisites make them come in the reverse
// order as the plan grows.

namespace {

// The filter's child of that name; null without a filter.
QWidget *insertTipFilterChild(QWidget *filter, const char *name)
{
    return filter ? filter->findChild<QWidget *>(QLatin1String(name)) : nullptr;
}

} // namespace

void MNMainWinImpl::checkShowGuestBalloonTips()
{
    const int guests = m_document->guests().size();
    const int groups = m_document->groups().size();
    struct Tip
    {
        bool wanted;
        QWidget *widget;
        const char *key;
        const char *prerequisite;
        QString title;
        QString text;
    };
    QWidget *guestsFilter = m_leftPane ? m_leftPane->getGuestsFilter() : nullptr;
    const Tip tips[] = {
        { guests >= 20, m_ui->m_taskToolBar->widgetForAction(m_ui->m_setProximityTaskAction),
          "proximity_task", "guests_reveal", tr("Set proximity"),
          tr("Once you have added all your guests click here to set who should sit next to "
             "whom.") },
        { groups >= 2, m_leftPane ? m_leftPane->getGroupsView() : nullptr,
          "change_group_by_drag", "", tr("Changing guest groups"),
          tr("You can drag guests between groups.") },
        { guests >= 5, insertTipFilterChild(guestsFilter, "m_revealButton"), "guests_reveal",
          "how_do_i", tr("Reveal button"), tr("Click this button to show more options.") },
        { guests >= 1, insertTipFilterChild(m_ui->m_mainToolBar, "m_howDoIButton"), "how_do_i",
          "", tr("'How do I?' help"), tr("Stuck? Click this button for help tips.") },
    };
    for (const Tip &tip : tips) {
        if (tip.wanted && tip.widget)
            showBalloonTip(tip.widget, QLatin1String(tip.key), tip.title, tip.text,
                           QLatin1String(tip.prerequisite), 10000, true, QPoint());
    }
}

void MNMainWinImpl::checkShowAddTablesBalloonTip()
{
    if (QWidget *button = m_ui->m_taskToolBar->widgetForAction(m_ui->m_addTablesTaskAction))
        showBalloonTip(button, QStringLiteral("tables_task"), tr("Add tables"),
                       tr("Once you have set proximities click here to add tables."),
                       QStringLiteral("proximity_task"), 10000, true, QPoint());
}

void MNMainWinImpl::checkShowTableBalloonTips()
{
    const int tables = m_document->tables().size();
    QWidget *view = m_topPane ? m_topPane->getFloorPlanView() : nullptr;
    QWidget *filter = m_topPane ? m_topPane->getFloorPlanFilter() : nullptr;
    struct Tip
    {
        bool wanted;
        QWidget *widget;
        const char *key;
        const char *prerequisite;
        QString title;
        QString text;
    };
    const Tip tips[] = {
        { tables >= 1, view, "double_click_table", "floor_plan_colours_and_fonts",
          tr("Edit/rename a table"), tr("Double click on a table to edit/rename it.") },
        { tables >= 11, insertTipFilterChild(filter, "m_addShapeButton"), "add_shape",
          "double_click_table", tr("Add shapes"),
          tr("Click this button to add shapes to the floor plan.") },
        { tables >= 10, insertTipFilterChild(filter, "m_colourButton"),
          "floor_plan_colours_and_fonts", "floor_plan_reveal", tr("Fonts and colours"),
          tr("Click this button to change fonts and colours.") },
        { tables >= 7, m_ui->m_taskToolBar->widgetForAction(m_ui->m_assignSeatsTaskAction),
          "assign_task", "tables_task", tr("Assign seats"),
          tr("Once you have added the tables click here to assign seats.") },
        { tables >= 5, insertTipFilterChild(filter, "m_revealButton"), "floor_plan_reveal",
          "dimensions", tr("Reveal button"), tr("Click this button to show more options.") },
        { tables >= 2, insertTipFilterChild(filter, "m_dimensionsButton"), "dimensions", "",
          tr("Dimensions button"),
          tr("Click this button to change the room dimensions, grid and snap to grid.") },
    };
    for (const Tip &tip : tips) {
        if (tip.wanted && tip.widget)
            showBalloonTip(tip.widget, QLatin1String(tip.key), tip.title, tip.text,
                           QLatin1String(tip.prerequisite), 10000, true, QPoint());
    }
}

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
    {
        MNTableDlgImpl dialog(this, m_document.get(), table, defaultTableFill());
        dialog.exec();
    }
    // A double-click holds no command lock: it ends here.
    settlePlanChanges();
    return true;
}

void MNMainWinImpl::newTablesPlaced(const QList<MNTable *> &tables,
                                    const MNFreePlaces::Result &places)
{
    MNFloorPlanGraphicsScene *scene =
            m_topPane ? m_topPane->getFloorPlanView()->floorPlanScene() : nullptr;
    if (scene && !tables.isEmpty())
        scene->selectObjectItems(QList<MNGraphicalObject *>(tables.cbegin(), tables.cend()));
    // The table plan shows the last of them, selected: a batch reaches the
    // panes in one refresh, which leaves the table plan where it was.
    if (m_topPane && !tables.isEmpty()) {
        m_topPane->getKorvelView()->selectObjects({}, {}, { tables.constLast() }, false);
        // A single table became current before the bar listed it.
        m_topPane->getKorvelFilter()->currentTableChanged();
    }
    updateActionsOnViewChange();
    warnAboutNewItems(places.overlapping, places.outside);
}
