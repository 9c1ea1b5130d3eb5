// The main window: owns the live plan for the whole run and hosts every pane
// and command.
#pragma once

#include <QMainWindow>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class MNDocument;
class MNStatusBar;
class QAction;
class QActionGroup;
class QCloseEvent;
class QDate;
class QMenu;
class QRect;
class QSplitter;
class QTabWidget;

namespace Ui {
class MNMainWin;
}

// What the command line asks for: a plan to open and a file to import.
struct MNCommandLine
{
    QString plan;
    QString importFile;
    QString importType;
};

class MNMainWinImpl : public QMainWindow
{
    Q_OBJECT
public:
    // The pages of the preferences dialog, in its tab order.
    enum class PreferencesPage {
        General,
        AutoAssign,
        Proximities,
        Names,
        Titles,
        Suffixes,
        StatusBar,
        Terms,
        Backups,
        Warnings,
        Transfer
    };

    explicit MNMainWinImpl(QWidget *parent = nullptr);
    ~MNMainWinImpl() override;

    // Second-stage set-up: panes, status bar, geometry, timers and the plan to
    // start with. Closes the splash screen (when given) three seconds later.
    void initialise(QObject *splash = nullptr);

    MNDocument *getDocument() const { return m_document.get(); }
    MNStatusBar *getStatusBar() const { return m_statusBar; }
    bool isReadOnly() const { return m_readOnly; }

    // Status-bar progress; lets pending events run at every multiple of 5 %.
    void setProgressPercent(int percent, bool processEvents);
    void setProgress(int done, int total);

    // Opens the preferences at the page and applies what the user changed.
    void applyChangedPreferences(QWidget *parent, PreferencesPage page);

    // Plan files. Each answers whether it succeeded.
    bool openPlanFile(const QString &path, bool readOnly, bool restoreViewState);
    bool savePlan();
    bool saveAs(bool asTemplate);

    // Reads the argument list (program name first); an option followed by a
    // value it does not know is logged and ignored.
    static MNCommandLine parseCommandLine(const QStringList &arguments);
    // Where a window without saved geometry goes on a screen with this
    // available area; a null rectangle means maximised.
    static QRect defaultGeometry(const QRect &available);
    // Whether the automatic update check is due. interval: 0 weekly, 1
    // monthly, anything else never.
    static bool automaticUpdateCheckDue(int session, const QDate &lastCheck, int interval,
                                        const QDate &today);
    // Pane tool-button icons in pixels for misc/button_icon_size.
    static int paneIconSize(int buttonIconSize);

    // No context menu on the tool bars, so none can be hidden.
    QMenu *createPopupMenu() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void connectCommands();
    void addWindowShortcuts();
    void updateActions();
    bool hasCommand(const char *slot) const;
    bool isPlanEmpty() const;

    void createPanes();
    void restoreWindowGeometry();
    void processCommandLine();
    void showRecentPlansAtStart();
    void checkPortableSettingsWritable();
    void scheduleUpdateCheck();

    // Hooks for the parts of the window built elsewhere.
    void setToolBarStyle();
    void addShortcutsToToolTips();
    void createPrinter();
    void applySeatingSettings();
    void createDragWarningFilter();
    void updateMostRecentAction();
    void createScenes();
    void linkHoverMarks();
    void updateTaskToolBar(bool rebuildViewMenu);
    void updateChangedDoc();
    void setPaneIconSizes(int size);
    void zoomToFit();
    void updateCaption(const QString &path);
    void installExceptionFilter();
    void setAutoSaveTimer(bool on, int minutes);
    void showGettingStarted();
    void checkForNewerBackup();
    void showImportDialog(const QString &file, const QString &type);
    void showRecentPlans();
    void createGuestPropertyMenus();
    void checkDarkModeStyle();
    void showImportBalloonTip();
    void onCheckShowSaveTip();

    // Destroyed last, after every pane and scene that shows it.
    std::unique_ptr<MNDocument> m_document;
    std::unique_ptr<Ui::MNMainWin> m_ui;

    QActionGroup *m_taskActions = nullptr;
    QActionGroup *m_proximityActions = nullptr;
    // Actions whose command exists; every other command action stays disabled.
    QSet<QAction *> m_commandActions;

    QSplitter *m_mainSplitter = nullptr;
    QSplitter *m_rightSplitter = nullptr;
    QTabWidget *m_leftPane = nullptr;
    QTabWidget *m_topPane = nullptr;
    QTabWidget *m_bottomPane = nullptr;
    MNStatusBar *m_statusBar = nullptr;

    bool m_initialised = false;
    bool m_backupPending = false;
    bool m_readOnly = false;
    QStringList m_recentPlans;

    QString m_plansFolder;
    QString m_stationeryFolder;
    QString m_importFolder;
    QString m_exportFolder;
    QString m_imageFolder;
    QString m_textureFolder;
};
