// A stand-in for the main window that records what picture-pane items ask
// of the shell: undo checkpoints and editors.
#pragma once

#include "mnshellservices.h"

#include <QList>
#include <QMainWindow>
#include <QStringList>

class MNRecordingShell : public QMainWindow, public MNShellServices
{
public:
    explicit MNRecordingShell(MNDocument *document) : m_document(document) { }

    QStringList checkpoints;
    QList<MNGuest *> editedGuests;
    QList<MNTable *> editedTables;

    QMainWindow *shellWindow() override { return this; }
    MNDocument *getDocument() const override { return m_document; }
    void addUndoCheckpoint(const QString &label) override { checkpoints << label; }
    void setProgressPercent(int, bool) override { }
    void setProgress(int, int) override { }
    MNView *getActiveView() const override { return nullptr; }
    void setActiveView(MNView *) override { }
    bool isFloorPlanViewVisible() const override { return true; }
    QAction *commandAction(MNCommand) const override { return nullptr; }
    bool savePlan() override { return false; }
    bool openPlanFile(const QString &, bool, bool) override { return false; }
    void applyChangedPreferences(QWidget *, PreferencesPage) override { }
    bool shuffleGuests(const QList<MNGuest *> &, int, bool) override { return false; }
    void showSuggestionMenu(QMenu *) override { }
    void checkForAddGuestBalloonTip() override { }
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
