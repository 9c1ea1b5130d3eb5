// The main window's status bar: the active pane's icon, the plan's numbers
// and the progress of long operations, at its right-hand end.
#pragma once

#include <QStatusBar>

class MNClickableLabel;
class QLabel;
class QPixmap;
class QProgressBar;

class MNStatusBar : public QStatusBar
{
    Q_OBJECT
public:
    explicit MNStatusBar(QWidget *parent = nullptr);

    // A null pixmap hides the icon.
    void setViewIcon(const QPixmap &pixmap);
    void setNumbersText(const QString &text);
    QString numbersText() const;
    // The numbers open the preferences when clicked only while the
    // preferences can be shown; until then they are a plain label.
    void setPreferencesAvailable(bool available);
    bool isPreferencesAvailable() const { return m_preferencesAvailable; }
    // 0 to 100; 100 hides the bar, any other value shows it.
    void setProgress(int value);
    int progress() const;

public slots:
    // Opens the preferences at the page where the numbers' format is edited.
    void onShowStatusBarPreferences();

private:
    QLabel *m_viewIconLabel = nullptr;
    MNClickableLabel *m_numbersLabel = nullptr;
    QProgressBar *m_progressBar = nullptr;
    bool m_preferencesAvailable = false;
};
