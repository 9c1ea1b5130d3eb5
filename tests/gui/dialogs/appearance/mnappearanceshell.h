// A stand-in main window for the appearance dialogs: the plan they change
// and the undo steps they take.
#pragma once

#include "mnstubshell.h"

#include <QStringList>

class MNAppearanceShell : public MNStubShell
{
public:
    explicit MNAppearanceShell(MNDocument *document) : m_document(document) { }

    MNDocument *getDocument() const override { return m_document; }
    void addUndoCheckpoint(const QString &label) override { checkpoints << label; }

    QStringList checkpoints;

private:
    MNDocument *m_document;
};
