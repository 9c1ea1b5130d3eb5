// A stand-in shell that offers help and records the pages asked for,
// instead of opening the help window.
#pragma once

#include "mnstubshell.h"

#include <QStringList>

class MNHelpShell : public MNStubShell
{
public:
    MNDocument *getDocument() const override { return nullptr; }
    void addUndoCheckpoint(const QString &) override { }
    bool isDialogAvailable(MNShellDialog dialog) const override
    {
        return dialog == MNShellDialog::Help && helpAvailable;
    }
    bool showHelpTopic(const QString &topic) override
    {
        topics << topic;
        return true;
    }

    bool helpAvailable = true;
    QStringList topics;
};
