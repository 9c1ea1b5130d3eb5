// The main window: owns the live plan for the whole run and hosts every pane
// and command.
#pragma once

#include <QMainWindow>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class MNBottomTab;
class MNDocument;
class MNLeftTab;
class MNStatusBar;
class MNTopTab;
class MNView;
class MNUndoStack;
class QAction;
class QActionGroup;
class QCloseEvent;
class QDate;
class QEvent;
class QMenu;
class QPrinter;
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

    // ---- panes, active view, command enablement ----
    // The view of the pane the user worked in last, or null. The Edit menu's
    // selection commands act on it.
    MNView *getActiveView() const { return m_activeView; }
    void setActiveView(MNView *view);
    // While a plan is opened or its view state restored, changes of the active
    // pane are no changes of the plan. Calls nest.
    void beginViewStateRestore();
    void endViewStateRestore();
    // Offers to unseat guests whose RSVP state no longer allows a seat.
    void checkIncompatibleRsvp();
    // Selects in target what is selected in source; nothing when either is null.
    void showSelectedInPane(MNView *source, MNView *target);
    void updateAutoAssignActions();

public slots:
    void updateActionsOnLeftPaneViewChange(int index);
    void updateActionsOnTopPaneViewChange(int index);
    void updateActionsOnBottomPaneViewChange(int index);
    // Everything that follows the active view and its selection.
    void updateActionsOnViewChange();
    // Print and Copy follow the top pane's current page, not the active view.
    void updatePrintAction();
    void updateCopyAction();
    void updateOnChangedDocPath(const QString &path);
    void updateStatusBarNumbers();
    void zoomFloorPlanToFit();
    void viewShowSelectedInGuestsPane();
    void viewShowSelectedInGroupsPane();
    void viewShowSelectedInProximityPane();
    void viewShowSelectedInFloorPlanPane();
    void viewShowSelectedInKorvelPane();
    void viewShowSelectedInSchematicPane();

public:
    // ---- undo and redo, recent plans, window services, insert commands ----
    // Takes a snapshot of the plan before a change named label. Every editing
    // command calls it once the user has confirmed and before the plan changes.
    void addUndoCheckpoint(const QString &label);
    // Enabled state and texts of Undo and Redo from the snapshots.
    void updateUndoRedoActions();
    // Drops every snapshot: for a new plan, an opened plan and at exit.
    void clearUndoHistory();

    // Records a plan as the most recently used one; backups are never recorded.
    void addRecentPlan(const QString &path);

    // One counted switch that stops the splitters and pane tab widgets painting
    // during bulk work; every suspend needs its resume.
    void suspendPaneUpdates();
    void resumePaneUpdates();
    // The printer that page set-up and every print share; null until print
    // support is built in.
    QPrinter *getPrinter() const { return m_printer; }

    // What an insert command adds, which decides its freeze check and what
    // follows its dialog.
    enum class InsertKind { Guests, Tables, SeatRows, Shapes, Images, Texts };
    // The road of every insert command: refused while the floor plan shows
    // frozen (floor-plan objects only), then while the application is busy;
    // otherwise runs the dialog under the busy lock and shows the tips that
    // follow it, accepted or not. The dialog takes the undo snapshot on OK.
    // Returns whether the dialog ran.
    bool runInsertCommand(InsertKind kind, const std::function<void()> &dialog);
    // Tests say whether the floor plan is frozen until its view exists.
    static void setFloorPlanFrozenTestHook(std::function<bool()> hook);

public slots:
    void editUndo();
    void editRedo();

public:
    // ---- drag formats, task tool bar ----
    // Sets the icon size of every push button with an icon inside the
    // containers and fixes the button 10 pixels larger; nothing at all when a
    // container is missing.
    static void setPushButtonIconSizes(const QList<QWidget *> &containers, int size);

public slots:
    // The task tool bar's choice: tool bars and panes for that task.
    void taskSelected(QAction *task);
    // F5: every view rebuilds from the plan.
    void refreshAll();
    // Ctrl+.: adds or removes the full stops after the titles.
    void toggleTitleDot();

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
    void updateTaskToolBar(bool markModified);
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

    // ---- private: panes, active view, command enablement ----
    bool focusNextPrevChild(bool next) override;
    // Enables a command action only when its command exists.
    void enableCommand(QAction *action, bool enabled);
    void activatePage(QTabWidget *pane, int index);
    void showSelectedInPage(QTabWidget *pane, QWidget *page);

    MNView *m_activeView = nullptr;
    QMetaObject::Connection m_activeViewGuard;
    int m_viewStateRestoreDepth = 0;
    // ---- private: undo and redo, recent plans, window services, insert commands ----
    // Built with the first snapshot; a child of the window.
    MNUndoStack *undoStack();
    void afterUndoRestore();
    // Posts the checks that activating and deactivating the window call for.
    bool event(QEvent *event) override;
    void applyPaneUpdates(bool scheduleRepaint);
    bool isFloorPlanFrozenAndShowing() const;
    QString floorPlanFreezeMessage(InsertKind kind) const;
    // After a table or guest command: the next getting-started tip not yet done.
    void checkShowTableBalloonTips();
    void checkShowGuestBalloonTips();

    MNUndoStack *m_undoStack = nullptr;
    int m_paneUpdatesSuspended = 0;
    QPrinter *m_printer = nullptr;
    // ---- private: drag formats, task tool bar ----
    // Created by the set-up; re-installed on the insert tool bar's buttons
    // whenever the bar is rebuilt.
    QObject *m_dragWarningFilter = nullptr;

    // Destroyed last, after every pane and scene that shows it.
    std::unique_ptr<MNDocument> m_document;
    std::unique_ptr<Ui::MNMainWin> m_ui;

    QActionGroup *m_taskActions = nullptr;
    QActionGroup *m_proximityActions = nullptr;
    // Actions whose command exists; every other command action stays disabled.
    QSet<QAction *> m_commandActions;

    QSplitter *m_mainSplitter = nullptr;
    QSplitter *m_rightSplitter = nullptr;
    MNLeftTab *m_leftPane = nullptr;
    MNTopTab *m_topPane = nullptr;
    MNBottomTab *m_bottomPane = nullptr;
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
