// The main window: owns the live plan and hosts every pane and command.
#pragma once

#include <QMainWindow>

class QProgressBar;

class MNMainWinImpl : public QMainWindow
{
    Q_OBJECT
public:
    explicit MNMainWinImpl(QWidget *parent = nullptr);
    ~MNMainWinImpl() override;

    // Second-stage set-up, run once the window exists.
    void initialise();

    // Status-bar progress; lets pending events run at every multiple of 5 %.
    void setProgressPercent(int percent, bool processEvents);
    void setProgress(int done, int total);

private:
    QProgressBar *m_progressBar = nullptr;
};
