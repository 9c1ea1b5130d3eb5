// The main window: owns the live plan for the whole run and hosts every pane
// and command.
#pragma once

#include "mnselectionids.h"
#include "mnshellservices.h"

#include <QByteArray>
#include <QEvent>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class FormPost;
class MNBottomTab;
class MNGraphicsScene;
class MNTextView;
class MNDocument;
class MNGradient;
class MNHelpWindow;
class MNLeftTab;
class MNStatusBar;
class MNTable;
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
class QTreeView;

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

// Holds the plan. As the first base of the window it is made before any pane
// and destroyed after every child widget, so nothing that shows the plan
// outlives it.
class MNDocumentOwner
{
protected:
    MNDocumentOwner();
    ~MNDocumentOwner();
    std::unique_ptr<MNDocument> m_document;
};

class MNMainWindowBase : protected MNDocumentOwner, public QMainWindow
{
protected:
    explicit MNMainWindowBase(QWidget *parent) : QMainWindow(parent) { }
};

class MNMainWinImpl : public MNMainWindowBase, public MNShellServices
{
    Q_OBJECT
public:
    // The pages of the preferences dialog, in its tab order.
    using PreferencesPage = MNShellServices::PreferencesPage;

    explicit MNMainWinImpl(QWidget *parent = nullptr);
    ~MNMainWinImpl() override;

    // Second-stage set-up: panes, status bar, geometry, timers and the plan to
    // start with, taken from arguments (main's command line, program name
    // first). Closes the splash screen (when given) three seconds later.
    void initialise(QObject *splash = nullptr, const QStringList &arguments = {});

    QMainWindow *shellWindow() override { return this; }
    bool isDialogAvailable(MNShellDialog dialog) const override;
    MNDocument *getDocument() const override { return m_document.get(); }
    QAction *commandAction(MNCommand command) const override;
    MNStatusBar *getStatusBar() const { return m_statusBar; }
    bool isReadOnly() const { return m_readOnly; }

    // Status-bar progress; lets pending events run at every multiple of 5 %.
    void setProgressPercent(int percent, bool processEvents) override;
    void setProgress(int done, int total) override;

    // Opens the preferences at the page and applies what the user changed.
    void applyChangedPreferences(QWidget *parent, PreferencesPage page) override;

    // Plan files. Each answers whether it succeeded.
    bool openPlanFile(const QString &path, bool readOnly, bool restoreViewState) override;
    bool savePlan() override;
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
    MNView *getActiveView() const override { return m_activeView; }
    void setActiveView(MNView *view) override;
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
    // Export follows the plan's contents and the report pane's text.
    void updateExportAction();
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
    // Names the change the running command makes. Every editing command
    // calls it once the user has confirmed and before the plan changes.
    void addUndoCheckpoint(const QString &label) override;
    // The plan's history (MNUndoStack) decides steps and the mark; these
    // hand it the commands' ends and the view choices.
    // Enabled state and texts of Undo and Redo from the snapshots.
    void updateUndoRedoActions();
    // Drops every step: the plan as it is now, with the panes' view state,
    // is the one opened or saved (a new plan, an opened plan).
    void resetHistory();
    // The view state as a save writes it, without the pages in front: what
    // the plan's mark compares besides the content.
    QByteArray viewStateAsWritten() const;

    // Records a plan as the most recently used one; backups are never recorded.
    void addRecentPlan(const QString &path);
    // The recent plans as the settings store holds them now.
    void reloadRecentPlans();

    // One counted switch that stops the splitters and pane tab widgets painting
    // during bulk work; every suspend needs its resume.
    void suspendPaneUpdates();
    void resumePaneUpdates();
    // The printer that page set-up and every print share.
    QPrinter *getPrinter() const override { return m_printer; }
    bool isPrinterUsable() const override;
    int printerPageWidth() const override;
    bool runPrintDialog(QWidget *parent, MNPrintable *printable, MNDocument *document) override;
    QString askPrintFileName(QWidget *parent) override;
    // Tests say whether printers are installed; null asks the system.
    static void setPrintersInstalledTestHook(std::function<bool()> hook);

    // ---- exports and mail ----
    // A text pane to PDF, workbook, CSV, tab-separated text or HTML; a typed
    // extension chooses the format, else the selected filter.
    void exportTextView(MNTextView *view, const QString &caption);
    // A floor plan or table plan scene to PDF or an image; the extension
    // chooses the format.
    void exportGraphicsScene(MNGraphicsScene *scene, const QString &caption,
                             const QString &nameWord);
    // After a successful export: open, show the folder, copy the location,
    // mail it, as the export settings say.
    void showExportedFile(const QString &pathOrLink);
    bool isPlanModified() const;
    // The plan's web export code (made on first use and kept in the plan)
    // and the address at which the uploaded plan is viewed.
    QString webExportCode();
    QString webExportAddress();
    bool isWebExportInProgress() const { return !m_pendingUpload.isNull(); }
    // The save dialogs of the exports; tests answer them. selectedFilter
    // comes in empty and goes out as the filter chosen.
    using ExportFileDialogRunner = std::function<QString(
            QWidget *parent, const QString &caption, const QString &proposal,
            const QString &filters, QString *selectedFilter)>;
    static void setExportFileDialogRunner(ExportFileDialogRunner runner);

public slots:
    void fileExport();
    void fileExportData();
    void fileExportVCard();
    void fileExportFloorPlan();
    void fileExportKorvelCurrent();
    void fileExportKorvelAll();
    void fileExportTableChart();
    void fileExportGuestChart();
    void fileExportStats();
    void fileExportStationery();
    void fileExportDashboard();
    void fileExportToWeb(bool detailed);
    void fileEmailPlan();

public:

    // What an insert command adds, which decides its freeze check and what
    // follows its dialog.
    enum class InsertKind { Guests, Tables, SeatRows, Shapes, Images, Texts };
    // The road of every insert command: refused while the floor plan shows
    // frozen (floor-plan objects only), then while the application is busy;
    // otherwise runs the dialog under the busy lock and shows the tips that
    // follow it, accepted or not. The dialog takes the undo snapshot on OK.
    // Returns whether the dialog ran.
    bool runInsertCommand(InsertKind kind, const std::function<void()> &dialog);
    // The table dialog in insert mode with the shape preset.
    void insertNewTable(int shape);

    // The table dialog on one table of the plan; false for a table the plan
    // does not hold.
    bool editTable(MNTable *table) override;
    // The fill new and edited tables follow: that of the table plan while it
    // shows, else that of the floor plan.
    MNGradient defaultTableFill() const;
    void newTablesPlaced(const QList<MNTable *> &tables,
                         const MNFreePlaces::Result &places) override;

    // The guest dialog on one guest or group of the plan, or inserting into
    // a group; false for one the plan does not hold.
    bool editGuest(MNGuest *guest) override;
    bool editGroup(MNGroup *group) override;
    bool insertNewGuestIntoGroup(MNGroup *group) override;

public slots:
    void editUndo();
    void editRedo();
    // File > Print, Page Setup and Order Posters.
    void filePrint();
    void filePageSetup();
    void fileOrderPrint();
    // Insert > a table of each shape, or a row of seats.
    void insertNewCircularTable();
    void insertNewRectTable();
    void insertNewCustomTable();
    void insertNewHeadTable();
    void insertNewBanquetTable();
    void insertNewSemiCircularTable();
    void insertNewOvalTable();
    void insertNewSeatsRow();
    void insertNewSprigTable();
    void insertNewSerpentineTable();
    void insertNewHalfSerpentineTable();
    // Insert > Guest, Couple, Family, Friends.
    void insertNewGuest();
    void insertNewGuestCouple();
    void insertNewGuestFamily();
    void insertNewGuestFriends();

public:
    // ---- drag formats, task tool bar ----
    // Sets the icon size of every push button with an icon inside the
    // containers and fixes the button 10 pixels larger; nothing at all when a
    // container is missing.
    static void setPushButtonIconSizes(const QList<QWidget *> &containers, int size);
    // The import wizard on file (a saved mapping chosen by type), as the
    // command line's -import asks; the undo step comes first.
    void showImportDialog(const QString &file, const QString &type);

    // ---- guest import: commands, dropped files and data ----
    // Posts the files or vCard text of a drop to this window; false for
    // anything else (plain text that is no vCard).
    bool postDroppedData(const QMimeData *data) override;
    // Opens a dropped plan (after the question about unsaved changes),
    // imports dropped vCard files under one undo step, or opens the wizard
    // on a data file; pictures are passed over.
    bool openDroppedFiles(const QList<QUrl> &urls);
    // The guests of the vCard file; the caller takes the undo step. False,
    // after a message, when the file is missing or unreadable.
    bool importVCardFile(const QString &path);
    // Dropped vCard text; false, after a message, when it holds no cards.
    bool importVCardData(const QByteArray &data);
    // The wizard on a data file; true when it was accepted.
    bool importDataFile(const QString &path, const QString &type);
    // Runs in place of the vCard import's file dialog; answers the file
    // chosen, empty for none. Tests set it.
    using ImportFileDialogRunner =
            std::function<QString(QWidget *parent, const QString &folder, const QString &filters)>;
    static void setImportFileDialogRunner(ImportFileDialogRunner runner);

public slots:
    // File > Import...: the choice of a data file or a vCard file.
    void fileImport();
    // The wizard on the open plan, without a source yet.
    void fileImportData();
    void fileImportVCard();
    // Insert > Quick Add Guests...
    void insertQuickGuests();

public:

public slots:
    // The task tool bar's choice: tool bars and panes for that task.
    void taskSelected(QAction *task);
    // F5: every view rebuilds from the plan.
    void refreshAll();
    // Ctrl+.: adds or removes the full stops after the titles.
    void toggleTitleDot();

public:
    // ---- window events, folders, preferences, edit commands ----
    // Folders the file dialogs start in, each stored with native separators
    // and a trailing separator. Stationery, import, image and texture fall
    // back to the plans folder; export to import, then plans.
    QString getPlansFolder() const;
    QString getStationeryFolder() const override;
    QString getImportFolder() const;
    QString getExportFolder() const;
    QString getImageFolder() const;
    QString getTextureFolder() const;
    void setPlansFolder(const QString &path) override;
    void setStationeryFolder(const QString &path) override;
    void setImportFolder(const QString &path);
    void setExportFolder(const QString &path);
    void setImageFolder(const QString &path);
    void setTextureFolder(const QString &path);

    // misc/button_icon_size on the panes' tool buttons.
    void applyToolButtonIconSize();
    // Forgets the backup of unsaved changes, so none is offered at start.
    static void clearUnsavedBackupRecord();
    // Before stationery with barcodes is printed or exported: offers new ids
    // for blank, over-long and duplicated guest barcode ids.
    void checkStationeryBarcodeIds() override;

    MNLeftTab *getLeftPane() const { return m_leftPane; }
    MNTopTab *getTopPane() const { return m_topPane; }
    MNBottomTab *getBottomPane() const { return m_bottomPane; }
    // The plan's file; empty for a plan never saved.
    QString documentPath() const;
    // Empties every pane before the plan is replaced. A re-read of the same
    // plan keeps the Guests and Groups searches and filters.
    void clearAllViews(bool keepSearchAndFilters = false);
    // What the panes that select the plan's elements have selected, by ids:
    // the same plan's content replaced (undo, redo, an import, a re-read),
    // the elements still there are selected again.
    using KeptSelections = QList<QPair<QPointer<QWidget>, MNSelectionIds>>;
    KeptSelections keepSelections() const;
    void restoreSelections(const KeptSelections &kept);
    // Remembers the plan file's time, so that only later changes made by
    // another program are reported.
    void recordPlanFileTime();
    // "1 day(s) 2 hour(s)", "3 minute(s) 4 second(s)" ...
    static QString backupAgeText(qint64 seconds);

    // For tests: runs in place of the preferences dialog, stores the new
    // settings itself, sets modified when the user changed anything and
    // answers whether the user pressed OK. Without one the dialog opens.
    using PreferencesDialogRunner =
            std::function<bool(QWidget *parent, PreferencesPage page, bool *modified)>;
    static void setPreferencesDialogRunner(PreferencesDialogRunner runner);
    void showTitlesPreferences(QWidget *parent);
    void showSuffixesPreferences(QWidget *parent);

    // The Edit menu's proximity and table-shape commands.
    void setProximityOfSelection(int kind);
    void setShapeOfSelectedTables(int shape);
    // Tests run the seats and size dialogs through these hooks; without one
    // the dialogs themselves run. The dialog takes its own undo snapshot.
    using TablesDialogRunner = std::function<void(QWidget *parent, MNDocument *document,
                                                  const QList<class MNTable *> &tables)>;
    static void setTableSeatsDialogRunner(TablesDialogRunner runner);
    static void setTableSizeDialogRunner(TablesDialogRunner runner);
    // The same for the table order dialog.
    using TableOrderDialogRunner = std::function<void(QWidget *parent, MNDocument *document)>;
    static void setTableOrderDialogRunner(TableOrderDialogRunner runner);
    bool runTableOrderDialog() override;

public slots:
    // ---- slots: window events, folders, preferences, edit commands ----
    // Ctrl+F: the cursor goes to the search field of the pane worked in.
    void find();
    void handleDocError(const QString &err);
    void onNeedsSavingChange();
    void onRefresh();
    void onAutoAssignUpdate();
    void onStatusMessage(const QString &message);
    void autoSave();
    void onCheckForExternalUpdatesToPlan();
    void checkForAddGuestBalloonTip() override;
    void checkForAddTableBalloonTip() override;
    // Once ten proximities are set in the proximity grid: the tip that
    // leads on to adding tables.
    void checkShowAddTablesBalloonTip() override;
    // After a table or guest command: the next getting-started tip not yet done.
    void checkShowTableBalloonTips();
    void checkShowGuestBalloonTips();

    void editDelete();
    void editProperties();
    void editUnassignSeat();
    void editInsertSeat();
    void editRotateClockwise();
    void editRotateAntiClockwise();
    void editMoveToBack();
    void editChangeGroup();
    void editSelectAll();
    void editSetAffinityLoves();
    void editSetAffinityLikes();
    void editSetAffinityNeutral();
    void editSetAffinityDislikes();
    void editSetAffinityHates();
    void editSetAffinityCouples();
    void editTableShapeToCircular();
    void editTableShapeToRectangular();
    void editTableShapeToCustom();
    void editTableShapeToHead();
    void editTableShapeToBanquet();
    void editTableShapeToSemiCircular();
    void editTableShapeToOval();
    void editTableShapeToRow();
    void editTableShapeToEShaped();
    void editTableShapeToSerpentine();
    void editTableShapeToHalfSerpentine();
    void editTableSeats();
    void editTableSizes();
    void editRemoveEmptySeats();
    void editCopyToClipboard();
    void editExpandAll();
    void editCollapseAll();
    void editPreferences();

public:
    // ---- seat assignment: shuffle, suggestions, automatic run ----
    // Ctrl+} and Ctrl+{: one seat round the tables for the guests selected
    // in the floor plan, table plan or schematic; true when the shuffle ran.
    bool shuffleSelection(bool clockwise);
    // Moves the guests (none of them locked) seats places round their own
    // tables, skipping locked seats, and selects again what was selected.
    bool shuffleGuests(const QList<class MNGuest *> &guests, int seats, bool clockwise) override;

public slots:
    // ---- slots: seat assignment ----
    void shuffleClockwise();
    void shuffleAntiClockwise();
    // Edit > Shuffle Seats...
    void editShuffleGuests();
    // Fills the "Guest suggestions" menu that sends the signal.
    void showSuggestionMenu(QMenu *menu) override;
    // Seats the guest of the suggestion action that sends the signal.
    void assignSuggestedGuest();

public:
    // ---- list panes ----
    // The lists of the left pane; null before the panes are built.
    class MNGuestsListView *getGuestsView() const;
    class MNGroupsListView *getGroupsView() const;
    // Whether the floor plan shows, so that hovered guests can be marked on it.
    bool isFloorPlanViewVisible() const override;

public slots:
    // ---- slots: list panes ----

public:
    // ---- file commands: open, watch ----
    // Runs the recently opened plans dialog and opens the plan chosen there.
    void showRecentlyOpenedDialog();
    // Locks the plan at path for this window (nothing to do, and true, with
    // file locking off). The lock held before is given up only once the new
    // one is held, so a refused lock keeps the open plan locked. With
    // planMustExist a missing plan is refused instead of locked.
    bool lockPlanFile(const QString &path, bool planMustExist = true);
    // Gives up the lock of the open plan, if one is held.
    void releasePlanFile();
    // The plan whose lock is held (absolute path); empty when none is.
    QString lockedPlanFile() const;
    // The watch for changes made elsewhere to a plan opened read-only.
    void startExternalChangeWatch();
    void stopExternalChangeWatch();
    bool isExternalChangeWatchRunning() const { return m_externalChangeTimer != nullptr; }

    // Runs in place of the open-file dialog; answers the chosen file (empty
    // for none) and sets selectedFilter to the filter chosen. Tests set it.
    using OpenFileDialogRunner =
            std::function<QString(QWidget *parent, const QString &folder, const QString &filters,
                                  QString *selectedFilter)>;
    static void setOpenFileDialogRunner(OpenFileDialogRunner runner);

public slots:
    // ---- slots: file commands: open, watch ----
    void fileNew();
    void fileOpen();
    void fileOpenRecent();
    void fileFindPlans();
    void fileBackups();

public:
    // ---- file commands: save, backups, view state ----
    // Writes the plan with the view state of its panes to path: the plan
    // itself (isCopy false) or a backup or numbered copy of it (isCopy true),
    // which leaves the plan's path and needs-saving flag alone. Returns the
    // writer's code: 0 written, 4 cannot open, 5 write failed, 6 commit failed,
    // 7 more than a plan file holds; errorText (optional) receives the reason.
    // notice: after a success, what the file could not keep as the plan has
    // it, for the user (see writePlanFile).
    int writePlanWithViewState(const QString &path, bool isCopy, QString *errorText = nullptr,
                               QString *notice = nullptr);
    // Saves the plan to path and tells the user what went wrong; true when
    // it was written.
    bool saveToFile(const QString &path);
    // What a saved plan records as having saved it.
    QString lastSavedString() const;

    // The view state as the panes show it now. Panes that do not exist yet
    // hand on what the plan file held for them.
    struct MNViewSettings gatherViewState() const;
    // After a plan was read: hands the panes the view state read with it
    // and keeps it for the next write.
    void restorePaneViewState(const struct MNViewSettings &viewSettings);
    // Keeps the view state read with a plan (or a fresh one for a new plan)
    // for the next write without touching the panes.
    void keepViewState(const struct MNViewSettings &viewSettings);

    // Runs in place of the Save As file dialog; answers the chosen name
    // (empty when cancelled). Tests set it.
    using SaveFileDialogRunner =
            std::function<QString(QWidget *parent, const QString &proposal, const QString &filter)>;
    static void setSaveFileDialogRunner(SaveFileDialogRunner runner);

public slots:
    // ---- slots: file commands: save, backups, view state ----
    void fileSave();
    void fileSaveAs();
    void fileSaveAsTemplate();

public:
    // ---- automatic assignment commands, multi-seating ----
    // The reason text of the table-order question for this plan; empty when
    // filling the tables in Schematic pane order meets nothing unexpected.
    static QString tableOrderWarningReason(const MNDocument &document);

public slots:
    // ---- slots: automatic assignment commands ----
    // File > Auto Assign Seats: one undoable automatic assignment of the plan.
    void fileAutoLayout();
    void fileCheckIn();
    // File > Auto Assign Multiple...: numbered plan files, one per seating;
    // the open plan stays as it was.
    void fileMultiAutoLayout();

public:
    // ---- bulk table dialogs, table order, renumbering tool, choosers ----
    MNRenameTablesWindow *createRenameTablesWindow(QWidget *parent) override;
    void updateSelectionFromDlg(bool guests) override;

public:
    // ---- floor plan magnifier and background scaling windows ----
    MNMagnificationWindow *createMagnificationWindow(QWidget *parent, int size,
                                                     double level) override;
    MNBackgroundSizingWindow *createBackgroundSizingWindow(QWidget *parent,
                                                           int direction) override;
    bool runFeatureMeasurementDialog(QWidget *parent, MNFeatureMeasurement &measurement) override;

public slots:
    // Edit > Table > Colour...: one fill for the tables selected in the pane.
    void editTableColour();

private:
    // The seats or size dialog for tables that share one shape.
    void runTablesDialog(bool seats, const QList<MNTable *> &tables);
    void runTableOrderDialogItself();

public:
    // ---- floor-plan objects: shape, text and picture dialogs, fill picker ----
    MNFillPicker *createFillPicker(QWidget *parent) override;
    bool hasTextureDialog() const override { return true; }
    bool hasFloorPlanObjectDialogs() const override { return true; }
    bool editTextureFill(QWidget *parent, MNDocument *document, MNGradient &fill) override;
    bool editShape(MNShape *shape) override;
    bool editText(MNText *text) override;
    bool editImage(MNFloorPlanImage *image) override;
    void newFloorPlanObjectPlaced(MNGraphicalObject *object,
                                  const MNFreePlaces::Result &place) override;
    bool hasTableSectionsDialog() const override { return true; }
    bool editTableSections(QWidget *parent, MNDocument *document, QList<MNSection> &sections,
                           int unit, double &overallWidth, double &overallDepth) override;
    QGraphicsScene *createFloorPlanPreviewScene(QObject *owner, MNDocument *document) override;
    QRectF floorPlanPreviewRect(const QGraphicsScene *scene) const override;
    QGraphicsItem *floorPlanPreviewItem(QGraphicsScene *scene,
                                        const MNGraphicalObject *object) const override;
    bool layoutTables(const QList<MNTable *> &tables) override;
    bool editHeaderFooter(QWidget *parent, MNHeaderFooter &value,
                          const QString &windowTitle) override;
    // The help window, placed inset from this window the first time help
    // shows; a page it cannot show is reported.
    bool showHelpTopic(const QString &topic) override;
    // The help window once help has been shown; null before.
    QWidget *helpWindow() const;
    bool runBulkEditProximities(QWidget *parent, MNDocument *document,
                                int customFieldIndex) override;
    bool editVduTitleFooter(QWidget *parent, const QString &caption, QString &text,
                            QColor &colour, QFont &font) override;
    void highlightGuestsOnFloorPlan(const QList<MNGuest *> &guests) override;
    bool runStationeryLayoutDialog(QWidget *parent, MNDocument *document,
                                   MNStationeryLayout &layout, int &units) override;
    bool runVisualizationColoursDialog(QWidget *parent, MNDocument *document,
                                       const QString &property) override;
    bool choosePlans(QWidget *parent, const QString &currentPlanPath,
                     QStringList &paths) override;
    bool runDimensionsDialog(QWidget *parent, MNDocument *document, bool *snapRequested) override;
    bool runColoursAndFontsDialog(QWidget *parent, MNDocument *document, int mode,
                                  const QString &visualization) override;
    // The help page of the active pane; "Introduction.htm" without one.
    QString contextHelpTopic() const;
    // Asks the update service for the latest version and tells the user once
    // it answered; the window stays usable meanwhile. One check at a time.
    void checkForUpdates(bool automatic);
    // Shows the problem report for a failure; on Send report hands it to the
    // mail program. A backup of the open plan is written either way.
    // afterCrash: the report of an earlier run's crash, offered at the start.
    void reportProblem(const QString &code, const QString &address, bool afterCrash = false);
    // The same for an exception that stopped a command: the plan may be
    // half changed, so the user is told to restart and the next save asks.
    void reportCommandException(const QString &code, const QString &address);
    // A crash of an earlier run left a record: offer its report, then the
    // plan that was open then and its newest backup.
    void offerCrashReport();
    void offerPlanOfCrash(const QString &planPath);
    // The line an offer of the start adds when opening offeredPlan would
    // replace another plan named on the command line; empty otherwise.
    QString namedPlanReplacedNote(const QString &offeredPlan) const;
    class MNHowDoIButton *howDoIButton() const { return m_howDoIButton; }

public slots:
    // ---- slots: the Help menu ----
    void helpAbout();
    void helpCheckForUpdates();
    void helpContextSensitive();
    void helpEmailSupport();
    void helpExpertTips();
    void helpFAQWebPage();
    void helpGetHelp();
    void helpGettingStarted();
    void helpHowTo();
    void helpMoviesWebPage();
    void helpTutorial();
    void helpWeb();
    void creditsDlg();

public slots:
    // ---- slots: insert a shape, text or picture on the floor plan ----
    bool insertNewShape() override;
    bool insertNewText() override;
    bool insertNewImage() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void connectCommands();
    void addWindowShortcuts();
    void updateActions();
    bool isPlanEmpty() const;
    // The tree of the view when Expand all and Collapse all apply to it.
    QTreeView *expandableTreeOf(MNView *view) const;

    void createPanes();
    void restoreWindowGeometry();
    void processCommandLine();
    void showRecentPlansAtStart();
    // Whether the start already offered or tried this plan file.
    bool wasAskedAtStart(const QString &plan) const;
    void checkPortableSettingsWritable();
    void scheduleUpdateCheck();

    // Steps of the set-up.
    void setToolBarStyle();
    void addShortcutsToToolTips();
    void createPrinter();
    void applySeatingSettings();
    void createDragWarningFilter();
    void updateMostRecentAction();
    MNView *currentTopViewUpToDate();
    void createScenes();
    void linkHoverMarks();
    void updateTaskToolBar(bool markModified = false);
    void updateChangedDoc();
    void setPaneIconSizes(int size);
    void zoomToFit();
    void updateCaption(const QString &path);
    void installExceptionFilter();
    void setAutoSaveTimer(bool on, int minutes);
    void showGettingStarted();
    void checkForNewerBackup();
    void showRecentPlans();
    void createGuestPropertyMenus();
    void checkDarkModeStyle();
    void showImportBalloonTip();
    void onCheckShowSaveTip();

    // ---- private: panes, active view, command enablement ----
    bool focusNextPrevChild(bool next) override;
    // The one rule for what may be enabled: the action's command exists and
    // every dialog it runs is available.
    bool isCommandAvailable(QAction *action) const;
    // Enables a command action only when its command is available.
    void enableCommand(QAction *action, bool enabled);
    bool isPropertiesEditorAvailable(const MNView *view) const;
    // After a dialog hook was set or cleared: every open main window offers
    // what is available now.
    static void updateDialogCommands();
    void activatePage(QTabWidget *pane, int index);
    void showSelectedInPage(QTabWidget *pane, QWidget *page);

    MNView *m_activeView = nullptr;
    QMetaObject::Connection m_activeViewGuard;
    // ---- private: undo and redo, recent plans, window services, insert commands ----
    // Made with the window; a child of it.
    MNUndoStack *undoStack();
    // Focus: the widget that had the keyboard focus before the restore.
    void afterUndoRestore(const QPointer<QWidget> &focus);
    // The panes whose selection is made of the plan's elements.
    QList<MNView *> selectingViews() const;
    // Posts the checks that activating and deactivating the window call for.
    bool event(QEvent *event) override;
    void applyPaneUpdates(bool scheduleRepaint);
    bool isFloorPlanFrozenAndShowing() const;
    QString floorPlanFreezeMessage(InsertKind kind) const;

    MNUndoStack *m_undoStack = nullptr;
    int m_paneUpdatesSuspended = 0;
    QPrinter *m_printer = nullptr;
    // The web export's upload while its reply runs.
    QPointer<FormPost> m_pendingUpload;
    // The name of a PDF or picture export (suffix completed from the chosen
    // filter, writable) and its format ("PDF", "PNG"..., empty when unknown);
    // empty when cancelled or refused.
    QString askPictureExportFile(const QString &caption, const QString &proposal,
                                 QString *format);
    QString askExportFileName(const QString &caption, const QString &proposal,
                              const QStringList &filters, QString *selectedFilter,
                              QWidget *parent = nullptr);
    QString exportBaseName() const;
    // The backup an export takes, then the PDF file asked for (".pdf" added
    // when no suffix is typed); empty when cancelled.
    QString askPdfExportPath(const QString &caption, const QString &nameEnd);
    // ---- private: drag formats, task tool bar ----
    // Created by the set-up; re-installed on the insert tool bar's buttons
    // whenever the bar is rebuilt.
    QObject *m_dragWarningFilter = nullptr;

    // ---- private: window events, folders, preferences, edit commands ----
    // Events the window posts to itself, handled by customEvent.
    static constexpr QEvent::Type kUpdateCheckEvent = QEvent::Type(1003);
    static constexpr QEvent::Type kZoomToFitEvent = QEvent::Type(1006);
    static constexpr QEvent::Type kToolBarDragEvent = QEvent::Type(1007);
    static constexpr QEvent::Type kHideBalloonTipEvent = QEvent::Type(1008);
    static constexpr QEvent::Type kCheckPlanFileEvent = QEvent::Type(1011);
    static constexpr QEvent::Type kUpdateActionsEvent = QEvent::Type(1012);
    static bool hasPreferencesDialog();
    // The hook tests set, else the preferences dialog on the page.
    bool runPreferencesDialog(QWidget *parent, PreferencesPage page, bool *modified);
    void customEvent(QEvent *event) override;
    void hideEvent(class QHideEvent *event) override;
    // Writes a backup of the plan at path; filled when backups are written.
    bool writeBackup(const QString &path, int mode);
    // Opens the backup in place of the plan it was made of; false when it
    // was not opened.
    bool openBackupOf(const QString &planPath, const QString &backupPath);
    // Asked when a plan cannot be locked: true to open it read-only.
    bool askOpenReadOnly(const QString &path);
    // The active view's selected tables; empty without an active view.
    QList<class MNTable *> selectedTables() const;
    void editSelectedTables(bool seats);
    // Runs cmd on the active view after the busy check, optionally under a
    // busy cursor and with an undo snapshot first.
    void runOnActiveView(const QString &undoLabel, bool busyCursor,
                         const std::function<void(MNView *)> &command);
    // Runs work that changes the plan many times over: the status bar and
    // the commands hear of the changes once, after it.
    void holdingPlanChanges(const std::function<void()> &work);
    void renameTablesByPattern(const QString &oldPattern, const QString &newPattern,
                               const QString &placeholder, bool seatRows);
    void updateDisplayNamesAfterPatternChange(const QString &oldPattern);

    class MNTimer *m_autoSaveTimer = nullptr;
    bool m_darkModeAdviceShown = false;
    QPointer<MNHelpWindow> m_helpWindow;
    // Keeps the help window, title bar included, on its screen.
    void keepHelpWindowOnScreen();
    // The update check under way, with its small window.
    QPointer<class HttpLoader> m_updateLoader;
    QPointer<QWidget> m_updateWindow;
    void showUpdateReply(const QString &text);
    class MNHowDoIButton *m_howDoIButton = nullptr;
    QAction *m_howDoIAction = nullptr;
    friend class MNHowDoIButton;
    // Milliseconds since the epoch of the plan file's last change as last
    // seen; -1 when unknown.
    qint64 m_planFileTime = -1;
    // ---- private: seat assignment ----
    // Whether the view is the floor plan, table plan or schematic of the top pane.
    bool isShufflePane(const MNView *view) const;
    // The undo label the next shuffle that moves somebody takes its snapshot
    // under; empty once taken, so a shuffle that moves nobody leaves no step.
    QString m_pendingShuffleUndoLabel;
    // ---- private: list panes ----
    // ---- private: file commands: open, watch ----
    // "Save changes to this plan?" when the plan needs saving; false when the
    // command must stop (Cancel, or the save did not happen).
    bool askToSaveChanges();
    // A number being typed into a bar's box is taken as typed before the plan
    // is asked whether it has changes.
    void finishTypingInProgress();
    void runFindPlansDialog(bool backupsMode);
    // Deletes the lock without needing its definition here.
    struct PlanLockDeleter
    {
        void operator()(class MNPlanLock *lock) const;
    };
    std::unique_ptr<class MNPlanLock, PlanLockDeleter> m_planLock;
    class QTimer *m_externalChangeTimer = nullptr;
    // ---- private: file commands: save, backups, view state ----
    // The view state last read with a plan; null until one was.
    std::shared_ptr<struct MNViewSettings> m_viewSettings;
    // A failing backup is reported once, until a backup succeeds again.
    bool m_backupFailureReported = false;
    // ---- private: automatic assignment commands ----
    // The seating loop under the progress dialog; true when every file was
    // written.
    bool runMultiSeating(class MNAutoLayoutProgressDlgImpl &progress, const QStringList &paths,
                         const struct MNProximityWorsening &worsening);
    void showAutoAssignBalloonTip();

    // Destroyed last, after every pane and scene that shows it.
    std::unique_ptr<Ui::MNMainWin> m_ui;

    QActionGroup *m_taskActions = nullptr;
    // The task the tool bars were last built for: choosing it again is no
    // change to save.
    QAction *m_builtTask = nullptr;
    QActionGroup *m_proximityActions = nullptr;
    // Actions whose command exists; every other command action stays disabled.
    QSet<QAction *> m_commandActions;
    // The fixed entries of Edit > Guest Property, enabled with their menu.
    // The Custom submenu's entries are not kept: they are remade with the
    // plan's custom fields and asked of the menu each time.
    QList<QPointer<QAction>> m_guestPropertyEntries;
    // The dialogs a command runs; it waits for every one of them.
    QHash<QAction *, QList<MNShellDialog>> m_commandDialogs;

    QSplitter *m_mainSplitter = nullptr;
    QSplitter *m_rightSplitter = nullptr;
    MNLeftTab *m_leftPane = nullptr;
    MNTopTab *m_topPane = nullptr;
    MNBottomTab *m_bottomPane = nullptr;
    MNStatusBar *m_statusBar = nullptr;

    bool m_initialised = false;
    bool m_backupPending = false;
    // While holdingPlanChanges runs its work, the plan's changes wait.
    int m_changedDocHold = 0;
    bool m_changedDocHeld = false;
    bool m_readOnly = false;
    bool m_bringingTopViewUpToDate = false;
    // An exception stopped a command in this session; the next save asks first.
    bool m_planMayBeDamaged = false;
    QStringList m_recentPlans;
    // The command line the window was started with.
    QStringList m_arguments;
    // An offer of the start (a crashed run's plan, a newer backup) opened a
    // plan: it stands in for the command line's and the last one.
    bool m_startOfferOpened = false;
    // The plans the start offered (a crashed run's, a newer backup's) or
    // tried to open (the command line's): whatever the answer, no later step
    // of the start opens one again, so no question is asked twice.
    QStringList m_startAskedPlans;
    // A plan was asked for at start: named on the command line, or an offer
    // taken. The last plan does not open in its place.
    bool m_startPlanChosen = false;

    QString m_plansFolder;
    QString m_stationeryFolder;
    QString m_importFolder;
    QString m_exportFolder;
    QString m_imageFolder;
    QString m_textureFolder;

    // ---- bulk guest editing and event data ----
public:
    void fileInformation();
    void fileNumbersAndBudget();
    void editReplaceText();
    void editCustomFields();
    bool changeGroupOfGuests(const QList<MNGuest *> &guests) override;
    // The Guest Property menu's entries; null before the second-stage set-up.
    class MNMultiEditGuestProperties *multiEditGuestProperties() const
    {
        return m_multiEdit.get();
    }

private:
    // Lets the guests pane's sort button run the multi-level sort dialog.
    static void registerGuestSortDialog();
    std::unique_ptr<class MNMultiEditGuestProperties> m_multiEdit;
public:
    // ---- table plan pane: the custom seat numbering dialog ----
    bool hasCustomSeatsDialog() const override;
    bool editCustomSeatNumbers(QWidget *parent, const MNCustomSeatsRequest &request,
                               QStringList &labels) override;

private:
    // Its status messages reach the status bar.
    void connectTablePlanPane();
};
