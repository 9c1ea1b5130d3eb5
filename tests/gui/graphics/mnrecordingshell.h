// A stand-in for the main window that records what picture-pane items ask
// of the shell: undo checkpoints and editors.
#pragma once

#include "mnstubshell.h"

#include <QList>
#include <QStringList>

class MNRecordingShell : public MNStubShell
{
public:
    explicit MNRecordingShell(MNDocument *document) : m_document(document)
    {
        floorPlanVisible = true;
    }

    QStringList checkpoints;
    QList<MNGuest *> editedGuests;
    QList<MNTable *> editedTables;

    MNDocument *getDocument() const override { return m_document; }
    void addUndoCheckpoint(const QString &label) override { checkpoints << label; }
    // A step dropped again because nothing changed.
    void settlePlanChanges() override { ++droppedCheckpoints; }
    int droppedCheckpoints = 0;
    bool editGuest(MNGuest *guest) override
    {
        editedGuests << guest;
        return true;
    }
    bool editTable(MNTable *table) override
    {
        editedTables << table;
        return true;
    }

private:
    MNDocument *m_document;
};
