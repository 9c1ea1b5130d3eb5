/*
 * Builds a fresh menu on each call from the shell's commands, optionally led by the properties
 * entry, and runs it at the given screen position.
 */
#include "mnfloorplanobjectmenu.h"

#include "mncontextmenus.h"
#include "mnmessages.h"
#include "mnshellservices.h"

#include <QMenu>

void showFloorPlanObjectMenu(const QPoint &screenPos, bool withProperties)
{
    MNShellServices *shell = shellServices();
    if (!shell)
        return;
    QMenu menu;
    if (withProperties) {
        addCommandAction(menu, shell, MNCommand::EditProperties);
        menu.addSeparator();
    }
    for (MNCommand command : { MNCommand::EditRotateClockwise, MNCommand::EditRotateAntiClockwise,
                               MNCommand::EditMoveToBack })
        addCommandAction(menu, shell, command);
    menu.addSeparator();
    addCommandAction(menu, shell, MNCommand::EditDelete);
    showShortcutsInContextMenus(&menu);
    // Blocks until the menu closes, so the menu can live on the stack.
    menu.exec(screenPos);
}
