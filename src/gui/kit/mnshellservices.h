// What panes and dialogs may ask of the application shell. The main window
// implements it; shellServices() finds it. A pane or dialog shown without a
// main window (a test, a preview over a scratch plan) gets null and works on
// its own.
#pragma once

#include "mnfreeplaces.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

class MNDocument;
class MNFillPicker;
class MNFloorPlanImage;
class MNGradient;
class MNGraphicalObject;
class MNGroup;
class MNGuest;
class MNRenameTablesWindow;
class MNMagnificationWindow;
class MNHeaderFooter;
class MNPrintable;
struct MNStationeryLayout;
class QPrinter;
class MNBackgroundSizingWindow;
struct MNFeatureMeasurement;
class MNSection;
class MNShape;
class MNTable;
class MNText;
class MNView;
class QAction;
class QColor;
class QFont;
class QGraphicsItem;
class QGraphicsScene;
class QMainWindow;
class QMenu;
class QMimeData;
class QObject;
class QPrinter;
class QRectF;
class QWidget;
struct MNCustomSeatsRequest;

// Commands of the main window that panes put in their context menus.
enum class MNCommand {
    EditProperties,
    EditDelete,
    EditUnassignSeat,
    EditChangeGroup,
    EditInsertSeat,
    EditShuffleSeats,
    EditRotateClockwise,
    EditRotateAntiClockwise,
    EditMoveToBack,
    ProximityLoves,
    ProximityLikes,
    ProximityCouples,
    ProximityNeutral,
    ProximityDislikes,
    ProximityHates,
    GuestPropertyMenu,
    TablePropertyMenu,
    ShowSelectedInMenu,
    AssignSeatsTask
};

// Dialogs of the shell that later parts provide. A command that leads to one
// is offered only while the dialog is available, so none does nothing.
enum class MNShellDialog {
    GuestProperties,
    GroupProperties,
    TableProperties,
    InsertGuestIntoGroup,
    ChangeGroup,
    TableOrder,
    Preferences,
    TableSeats,
    TableSize,
    // Bulk table colour and the floor plan's renumbering tool.
    TableColour,
    RenameTables,
    // The floor plan's background picture scaling window.
    BackgroundSizing,
    // The preferences' room dimensions and colours-and-fonts dialogs.
    Dimensions,
    ColoursAndFonts,
    // The print dialog of the printable panes.
    Print,
    // The reports bar: visualization colours, and the multi-plan reports'
    // plan chooser and report run.
    VisualizationColours,
    MultiPlanReports,
    // The stationery page layout dialog.
    StationeryLayout,
    // The proximity pages' bulk edits and the scrolling chart's title and
    // footer dialog.
    BulkEditProximities,
    VduTitleFooter,
    // The help window that F1, the Help buttons and link labels open.
    Help
};

class MNShellServices
{
public:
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

    virtual ~MNShellServices() = default;

    virtual QMainWindow *shellWindow() = 0;
    virtual MNDocument *getDocument() const = 0;

    virtual void addUndoCheckpoint(const QString &label) = 0;
    // The undo step only when document is the shell's plan: panes and dialogs
    // over a plan of their own take none.
    void addUndoCheckpointFor(const MNDocument *document, const QString &label);
    // The identity of the undo step the shell's plan continues from (the
    // newest, while nothing was undone since); 0 when there is none or the
    // shell keeps no steps.
    quint64 currentUndoStep() const;
    // The next change to document joins the undo step given (see
    // MNUndoStack::continueStep), when document is the shell's plan.
    void continueUndoStepFor(const MNDocument *document, quint64 step);

    virtual void setProgressPercent(int percent, bool processEvents) = 0;
    virtual void setProgress(int done, int total) = 0;

    virtual MNView *getActiveView() const = 0;
    virtual void setActiveView(MNView *view) = 0;
    virtual bool isFloorPlanViewVisible() const = 0;

    // The command's action (for a menu, its menu action); null if none.
    virtual QAction *commandAction(MNCommand command) const = 0;
    // The "Proximity" actions in menu order.
    QList<QAction *> proximityActions() const;

    virtual bool savePlan() = 0;
    virtual bool openPlanFile(const QString &path, bool readOnly, bool restoreViewState) = 0;

    virtual void applyChangedPreferences(QWidget *parent, PreferencesPage page) = 0;
    virtual bool shuffleGuests(const QList<MNGuest *> &guests, int seats, bool clockwise) = 0;
    // Fills the "Guest suggestions" menu for the active pane's selected seat.
    virtual void showSuggestionMenu(QMenu *menu) = 0;
    virtual void checkForAddGuestBalloonTip() = 0;

    // Whether the dialog can be run now. The base knows none: whoever
    // provides a dialog answers true for it here as well.
    virtual bool isDialogAvailable(MNShellDialog dialog) const;

    // Editors and hand-overs that later parts of the shell provide. Each
    // answers false while it is not available, and then changes nothing.
    virtual bool editGuest(MNGuest *guest);
    virtual bool editGroup(MNGroup *group);
    virtual bool editTable(MNTable *table);
    virtual bool insertNewGuestIntoGroup(MNGroup *group);
    virtual bool changeGroupOfGuests(const QList<MNGuest *> &guests);
    virtual bool runTableOrderDialog();
    // Data dropped on a pane that the pane cannot take (files, vCards).
    virtual bool postDroppedData(const QMimeData *data);

    // Pieces of the floor plan and table plan that the table dialog uses.
    // Each says when it is not available; the dialog then disables what
    // would open it.
    // A fill picker for parent; null while none is available.
    virtual MNFillPicker *createFillPicker(QWidget *parent);
    virtual bool hasTableSectionsDialog() const;
    // Edits the sections of an E-shaped table in unit (0 metres, 1 feet); on
    // OK replaces sections and gives the table's overall width and depth in
    // that unit. False on Cancel, or when not available.
    virtual bool editTableSections(QWidget *parent, MNDocument *document,
                                   QList<MNSection> &sections, int unit, double &overallWidth,
                                   double &overallDepth);
    virtual bool hasCustomSeatsDialog() const;
    // Lets the user label each seat of the table described; on OK gives one
    // label per seat. False on Cancel, or when not available.
    virtual bool editCustomSeatNumbers(QWidget *parent, const MNCustomSeatsRequest &request,
                                       QStringList &labels);
    // After tables were inserted in the places found for them: selects them
    // on the floor plan and warns when some are left overlapping or outside
    // the room.
    virtual void newTablesPlaced(const QList<MNTable *> &tables,
                                 const MNFreePlaces::Result &places);

    // Floor plan view: the tip about adding tables, some time after the
    // floor plan is first shown.
    virtual void checkForAddTableBalloonTip();
    // Proximity grid: the task tool bar's tip about adding tables, once the
    // user has set ten proximities.
    virtual void checkShowAddTablesBalloonTip();
    // Commands: the plan's changes between the outermost begin and its end
    // are one undo step, or none when they left the content as it was. Every
    // busy lock (MNBusyLock, MNCommandLock) and every modal dialog run is a
    // command. They reach the history that follows the shell's plan, if any.
    virtual void beginPlanCommand();
    virtual void endPlanCommand();
    // A command of the shell's plan is running (begun and not yet ended).
    bool planCommandRunning() const;
    // Where a pane's own path ends (a drag's release, a bar button, an edit
    // in a list): its changes since its addUndoCheckpoint become one step,
    // or none when they changed nothing.
    virtual void settlePlanChanges();
    void settlePlanChangesFor(const MNDocument *document);
    // A choice kept with the plan's view state may have changed (a bar's
    // choice, a sort, a column width): whether the plan needs saving is
    // derived again.
    virtual void viewChoiceChanged();
    // The renumbering tool window for parent; null while none is available.
    virtual MNRenameTablesWindow *createRenameTablesWindow(QWidget *parent);
    // Floor plan magnifier: its settings window for parent, starting at size
    // and level; null while none is available.
    virtual MNMagnificationWindow *createMagnificationWindow(QWidget *parent, int size,
                                                             double level);
    // Background picture scaling: the tool window for parent with the
    // direction chosen last, and the modal dialog that takes the measured
    // feature's real length (true on OK, measurement then holds the entry).
    // Null and false while they are not available.
    virtual MNBackgroundSizingWindow *createBackgroundSizingWindow(QWidget *parent,
                                                                   int direction);
    virtual bool runFeatureMeasurementDialog(QWidget *parent, MNFeatureMeasurement &measurement);
    // The room's dimensions dialog: on OK it stores the dimensions with its
    // own undo step and sets *snapRequested when snapping to a new grid
    // began. While it is not available (MNShellDialog::Dimensions) its
    // button is disabled.
    virtual bool runDimensionsDialog(QWidget *parent, MNDocument *document, bool *snapRequested);
    // Runs Select Guests (true) or Select Groups (false) on the shell's plan;
    // on OK the plan's guest or group filter holds the choice.
    virtual void updateSelectionFromDlg(bool guests);
    // The colours and fonts dialog that the picture panes open: mode 3 is
    // the table plan's look, opened on the colouring shown. While it is not
    // available (MNShellDialog::ColoursAndFonts) its buttons are disabled.
    virtual bool runColoursAndFontsDialog(QWidget *parent, MNDocument *document, int mode,
                                          const QString &visualization);
    // Floor-plan shapes, texts and pictures: their property dialogs come with
    // the shape, text and image dialogs. Until then the items are not
    // editable and each editor answers false.
    virtual bool hasFloorPlanObjectDialogs() const;
    // ---- Floor-plan objects and fills: the shape, text, picture and
    // texture dialogs, and where new objects go.
    virtual bool hasTextureDialog() const;
    // Lets the user make a texture fill from the document's textures or a
    // picture file, starting from fill; true, with fill replaced, on OK.
    virtual bool editTextureFill(QWidget *parent, MNDocument *document, MNGradient &fill);
    // The insert commands of the floor plan: false when refused (frozen
    // floor plan, busy) or not available.
    virtual bool insertNewShape();
    virtual bool insertNewText();
    virtual bool insertNewImage();
    // The property dialogs of one object; false when not available.
    virtual bool editShape(MNShape *shape);
    virtual bool editText(MNText *text);
    virtual bool editImage(MNFloorPlanImage *image);
    // After an object was added in the place found for it: selects its item
    // alone on the floor plan and warns when it overlaps or reaches outside.
    virtual void newFloorPlanObjectPlaced(MNGraphicalObject *object,
                                          const MNFreePlaces::Result &place);
    // The folders in which pictures and textures are looked for; empty for
    // the file chooser's own choice.
    virtual QString getImageFolder() const;
    virtual void setImageFolder(const QString &path);
    virtual QString getTextureFolder() const;
    virtual void setTextureFolder(const QString &path);
    // The folder File > Open and Save As start in.
    virtual void setPlansFolder(const QString &path);
    // The folder in which import sources are looked for first.
    virtual QString getImportFolder() const;
    virtual void setImportFolder(const QString &path);
    // A floor-plan scene of document for a dialog's preview, owned by owner;
    // null while none is available. A preview of the live plan shows plain
    // chairs with the floor plan's table spacing, one of another plan shows
    // seats as the floor plan does.
    virtual QGraphicsScene *createFloorPlanPreviewScene(QObject *owner, MNDocument *document);
    // What such a preview shows: its visible items without the room.
    virtual QRectF floorPlanPreviewRect(const QGraphicsScene *scene) const;
    // The item of object in such a preview; null when it has none.
    virtual QGraphicsItem *floorPlanPreviewItem(QGraphicsScene *scene,
                                                const MNGraphicalObject *object) const;
    // The floor plan's "layout tables" command on these tables (at least
    // two): the table layout dialog, and on OK the new positions as one undo
    // step. False when refused or not available.
    virtual bool layoutTables(const QList<MNTable *> &tables);

    // ---- Printing (available when isDialogAvailable(MNShellDialog::Print)).
    // The one printer of the run, so settings chosen in one print stay for
    // the next; null while printing is not available.
    virtual QPrinter *getPrinter() const;
    // Whether the shared printer exists and can be printed on.
    virtual bool isPrinterUsable() const;
    // The print dialog, modal over parent (the pane's view), for printable
    // of document on the shared printer; true when it printed. False, doing
    // nothing, while not available or without a usable printer.
    virtual bool runPrintDialog(QWidget *parent, MNPrintable *printable, MNDocument *document);
    // The PDF file a print into a file writes, asked with the save dialog
    // over parent in the export folder, which then remembers its folder;
    // empty when cancelled or not available.
    virtual QString askPrintFileName(QWidget *parent);
    // The shared printer's paint width in its device pixels; 0 while there
    // is no valid printer.
    virtual int printerPageWidth() const;
    // The chart title and footer dialog on value, under windowTitle; true,
    // with value replaced, on OK. False when cancelled or not available.
    virtual bool editHeaderFooter(QWidget *parent, MNHeaderFooter &value,
                                  const QString &windowTitle);
    // Before stationery with barcode fields is printed: offers new ids.
    virtual void checkStationeryBarcodeIds();
    // The folder of stationery design files last used.
    virtual QString getStationeryFolder() const;
    virtual void setStationeryFolder(const QString &path);
    // The stationery layout dialog (MNShellDialog::StationeryLayout) on
    // document's design; true, with layout and units (0 millimetres, 1
    // inches) replaced, on OK. The plan itself is not changed.
    virtual bool runStationeryLayoutDialog(QWidget *parent, MNDocument *document,
                                           MNStationeryLayout &layout, int &units);
    // The visualization colours dialog (MNShellDialog::VisualizationColours)
    // over parent, showing property first; true when it changed the plan's
    // colours (with its own undo step).
    virtual bool runVisualizationColoursDialog(QWidget *parent, MNDocument *document,
                                               const QString &property);

    // ---- Proximity pages and the scrolling chart.
    // Bulk edit of guest proximities (MNShellDialog::BulkEditProximities),
    // modal over parent; true when it changed the plan (with its own undo
    // step). customFieldIndex -1 edits the guests' proximities, else the
    // proximity matrix of that custom field.
    virtual bool runBulkEditProximities(QWidget *parent, MNDocument *document,
                                        int customFieldIndex);
    // The scrolling chart's title or footer dialog (MNShellDialog::
    // VduTitleFooter) under caption; true, with the values replaced, on OK.
    // It changes nothing in the plan.
    virtual bool editVduTitleFooter(QWidget *parent, const QString &caption, QString &text,
                                    QColor &colour, QFont &font);

    // ---- Help.
    // Shows the help page named (with an optional "#anchor") in the help
    // window (MNShellDialog::Help); false, after telling the user, when it
    // cannot be shown.
    virtual bool showHelpTopic(const QString &topic);
    // Check-in: marks these guests' seats on the floor plan while it is the
    // pane shown; otherwise nothing changes.
    virtual void highlightGuestsOnFloorPlan(const QList<MNGuest *> &guests);
    // ---- Multi-plan reports (MNShellDialog::MultiPlanReports).
    // The plan chooser, modal over parent, starting from paths; the current
    // plan's path (empty when never saved) may be included. True, with paths
    // replaced, on OK; false when cancelled or not available.
    virtual bool choosePlans(QWidget *parent, const QString &currentPlanPath,
                             QStringList &paths);
};

// The shell of the running program, or null during start-up, shut-down and
// in tests without a main window.
MNShellServices *shellServices();

// Whether help can be shown now, and the help page through the shell (false
// without one).
bool isHelpAvailable();
bool showHelpTopic(const QString &topic);

// A printable pane's print command: the print dialog when the shell has a
// usable printer, else the message that none was detected. True when it
// printed.
bool printThroughShell(QWidget *parent, MNPrintable *printable, MNDocument *document);
// Whether panes can offer printing now.
bool isPrintingAvailable();

// The picture panes' colours button: the colours and fonts dialog on page
// (0 floor plan, 3 table plan) opened on the colouring shown, unless another
// command is running.
void openColoursAndFonts(QWidget *parent, MNDocument *document, int page,
                         const QString &colouring);
