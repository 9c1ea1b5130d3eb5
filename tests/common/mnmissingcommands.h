// The commands still to come: their dialogs or panes have not landed, so the
// shell shows them and keeps them disabled. Tests take what is missing from
// here instead of looking for the command's slot; a command that lands leaves
// this list, and the shell's own list, in the same change.
#pragma once

#include <QString>
#include <QStringList>

// Object names of the actions.
inline const QStringList &missingCommands()
{
    static const QStringList actions = {
    };
    return actions;
}

inline bool isMissingCommand(const QString &action)
{
    return missingCommands().contains(action);
}
