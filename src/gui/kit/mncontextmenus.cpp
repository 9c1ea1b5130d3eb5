/*
 * Fills context menus with actions the shell already has, so an entry here and its counterpart in
 * the main window are one and the same QAction. The two add functions append to a menu they are
 * given and accept a null shell; showTableContextMenu uses both to build its menu afresh on each
 * call and runs it until it closes.
 */
#include "mncontextmenus.h"

#include "mnmessages.h"

#include <QCoreApplication>
#include <QMenu>

void addCommandAction(QMenu &menu, const MNShellServices *shell, MNCommand command)
{
    if (QAction *action = shell ? shell->commandAction(command) : nullptr)
        menu.addAction(action);
}

void addProximityMenu(QMenu &menu, const MNShellServices *shell)
{
    // Without a shell the sub-menu still appears, but empty.
    QMenu *proximity = menu.addMenu(QCoreApplication::translate("MNContextMenus", "Pro&ximity"));
    if (shell)
        proximity->addActions(shell->proximityActions());
}

void showTableContextMenu(const QPoint &globalPos)
{
    MNShellServices *shell = shellServices();
    if (!shell)
        return;
    // addAction() takes no ownership of an existing action, so the shell's actions outlive this
    // local menu; the proximity sub-menu is its child and goes with it.
    QMenu menu;
    addCommandAction(menu, shell, MNCommand::EditProperties);
    menu.addSeparator();
    addCommandAction(menu, shell, MNCommand::GuestPropertyMenu);
    addCommandAction(menu, shell, MNCommand::TablePropertyMenu);
    addProximityMenu(menu, shell);
    for (MNCommand command : { MNCommand::EditInsertSeat, MNCommand::EditShuffleSeats,
                               MNCommand::EditUnassignSeat, MNCommand::EditRotateClockwise,
                               MNCommand::EditRotateAntiClockwise, MNCommand::EditMoveToBack })
        addCommandAction(menu, shell, command);
    menu.addSeparator();
    addCommandAction(menu, shell, MNCommand::EditDelete);
    menu.addSeparator();
    addCommandAction(menu, shell, MNCommand::ShowSelectedInMenu);
    showShortcutsInContextMenus(&menu);
    menu.exec(globalPos);
}
