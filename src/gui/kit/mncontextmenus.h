// Context menus built from the main window's own actions, so that their
// enabled states and shortcuts are the main window's.
#pragma once

#include "mnshellservices.h"

class QMenu;
class QPoint;

// Appends the command's action (for a menu, its menu action) when the shell
// has one.
void addCommandAction(QMenu &menu, const MNShellServices *shell, MNCommand command);
// The "Proximity" sub-menu with the shell's proximity actions.
void addProximityMenu(QMenu &menu, const MNShellServices *shell);
// The table menu that the schematic's table rows and the tables of the
// picture panes share; nothing without a shell.
void showTableContextMenu(const QPoint &globalPos);
