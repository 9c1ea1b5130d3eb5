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
        QStringLiteral("m_fileCheckInGuestsAction"),
        QStringLiteral("m_helpContextSensitiveAction"),
        QStringLiteral("m_helpQuickStartAction"),
        QStringLiteral("m_helpTutorialAction"),
        QStringLiteral("m_helpExpertTipsAction"),
        QStringLiteral("m_helpWebPage"),
        QStringLiteral("m_helpFaqPageAction"),
        QStringLiteral("m_helpCheckUpdatesAction"),
        QStringLiteral("m_helpSupportAction"),
        QStringLiteral("m_helpAboutAction"),
    };
    return actions;
}

inline bool isMissingCommand(const QString &action)
{
    return missingCommands().contains(action);
}
