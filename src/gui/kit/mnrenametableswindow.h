// The floor plan's renumbering tool as the view sees it: a tool window that
// hands out the name for each table clicked while it is open. The tables
// dialogs make it; the view asks the shell for one
// (MNShellServices::createRenameTablesWindow).
#pragma once

#include "mntoolwidget.h"

#include <QString>

class MNRenameTablesWindow : public MNToolWidget
{
    Q_OBJECT
public:
    using MNToolWidget::MNToolWidget;

    // The name the next clicked table gets; with advance the window moves on
    // to the following one.
    virtual QString takeNextName(bool advance) = 0;
};
