// The main window's services that a dialog or pane test does not use, answered
// with nothing; a test's stand-in shell adds what it records or answers.
#pragma once

#include "mnshellservices.h"

#include <QMainWindow>

class MNStubShell : public QMainWindow, public MNShellServices
{
public:
    QMainWindow *shellWindow() override { return this; }
    void setProgressPercent(int, bool) override { }
    void setProgress(int, int) override { }
    MNView *getActiveView() const override { return nullptr; }
    void setActiveView(MNView *) override { }
    bool isFloorPlanViewVisible() const override { return floorPlanVisible; }
    QAction *commandAction(MNCommand) const override { return nullptr; }
    bool savePlan() override { return false; }
    bool openPlanFile(const QString &, bool, bool) override { return false; }
    void applyChangedPreferences(QWidget *, PreferencesPage) override { }
    bool shuffleGuests(const QList<MNGuest *> &, int, bool) override { return false; }
    void showSuggestionMenu(QMenu *) override { }
    void checkForAddGuestBalloonTip() override { }

    bool floorPlanVisible = false;
};
