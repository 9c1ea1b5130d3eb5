/*
 * Sets up and shuts down the main window: it wires menu actions to slots, builds the panes,
 * restores the saved layout, decides which plan opens at start and handles closing. The work comes
 * in two stages: the constructor makes the actions, document links, undo stack and status bar, and
 * initialise() then adds the panes, settings, start-up dialogs and window-wide shortcuts. The
 * document, user settings and undo stack are the shared state, and the document's signals drive
 * the updates of caption, status bar and actions. At start a newer backup is looked at first, then
 * the command line, then the recent plans, and the later two are skipped once a plan has been
 * opened or filled. The session counter and the last used folders are written back in the
 * destructor, and only if initialise() got as far as loading them.
 */
#include "mnmainwinimpl.h"

#include "mnfloorplangraphicsscene.h"

#include "mnappinfo.h"
#include "mnapplication.h"
#include "mnbusylock.h"
#include "mncursors.h"
#include "mndocument.h"
#include "mnfiles.h"
#include "mnimportdatadlgimpl.h"
#include "mnmessages.h"
#include "mnmultieditguestproperties.h"
#include "mnpanetabs.h"
#include "mnrecentplans.h"
#include "mnseating.h"
#include "mnstatusbar.h"
#include "mnundostack.h"
#include "mnusersettings.h"
#include "ui_mnmainwin.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QPointer>
#include <QPrinter>
#include <QRect>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>

namespace {

// Size in pixels of a window that has no saved geometry. A screen that is not larger than this in
// both directions gets a maximised window instead, see defaultGeometry().
const int kDefaultWidth = 1400;
const int kDefaultHeight = 900;
const int kSplashMilliseconds = 3000;
// Five minutes, counted from the end of initialise().
const int kSaveTipMilliseconds = 300000;

// Shared by both splitters so that they behave alike. Panes cannot be dragged down to nothing, and
// they are laid out again only when the handle is released, not on every mouse move.
void setUpSplitter(QSplitter *splitter)
{
    splitter->setChildrenCollapsible(false);
    splitter->setOpaqueResize(false);
    splitter->setContentsMargins(1, 1, 1, 1);
}

// Only the exact value 1 counts. An unset variable reads as an empty string and so means online,
// as do values such as "true" or "yes".
bool isOffline()
{
    return qEnvironmentVariable("MENSARO_OFFLINE") == QLatin1String("1");
}

} // namespace

// First stage of the set-up. It must not touch the panes, which do not exist until initialise()
// calls createPanes(). The generated ui is filled in first because the action groups and
// connectCommands() read their actions from it.
MNMainWinImpl::MNMainWinImpl(QWidget *parent)
    : MNMainWindowBase(parent), m_ui(std::make_unique<Ui::MNMainWin>())
{
    m_ui->setupUi(this);
    setToolBarStyle();

    m_taskActions = new QActionGroup(this);
    for (QAction *action :
         { m_ui->m_addGuestsTaskAction, m_ui->m_setProximityTaskAction, m_ui->m_addTablesTaskAction,
           m_ui->m_assignSeatsTaskAction, m_ui->m_printTaskAction })
        m_taskActions->addAction(action);
    m_taskActions->setExclusive(true);

    m_proximityActions = new QActionGroup(this);
    // A QActionGroup is exclusive by default. Switching that off lets the checked state of these
    // actions be independent, so none or several can be checked at once.
    m_proximityActions->setExclusive(false);
    for (QAction *action :
         { m_ui->m_editSetAffinityLovesAction, m_ui->m_editSetAffinityLikesAction,
           m_ui->m_editSetAffinityCouplesAction, m_ui->m_editSetAffinityNeutralAction,
           m_ui->m_editSetAffinityDislikesAction, m_ui->m_editSetAffinityHatesAction })
        m_proximityActions->addAction(action);

    connectCommands();

    MNDocument *document = m_document.get();
    connect(document, &MNDocument::eventDocumentNameChange, this,
            &MNMainWinImpl::updateOnChangedDocPath);
    connect(document, &MNDocument::error, this, &MNMainWinImpl::handleDocError);
    connect(document, &MNDocument::eventScoreChange, this, &MNMainWinImpl::updateStatusBarNumbers);
    connect(document, &MNDocument::eventNeedsSavingChange, this,
            &MNMainWinImpl::onNeedsSavingChange);
    connect(document, &MNDocument::eventRefresh, this, &MNMainWinImpl::onRefresh);
    connect(document, &MNDocument::eventAutoAssignUpdate, this, &MNMainWinImpl::onAutoAssignUpdate);
    // The undo stack is given the document and is a child of this window, so it is deleted with
    // the window's other children rather than by hand.
    m_undoStack = new MNUndoStack(document, this);
    connect(m_undoStack, &MNUndoStack::historyChanged, this, &MNMainWinImpl::updateUndoRedoActions);

    applySeatingSettings();
    MNUserSettings *settings = userSettings();
    // Both tests matter: the cast gives null when the running application object is not an
    // MNApplication, and the settings may be missing at this point. initialise() is stricter and
    // asserts that there are settings.
    if (auto *app = qobject_cast<MNApplication *>(QCoreApplication::instance()); app && settings)
        app->setShowToolTips(settings->showToolTips());
    addShortcutsToToolTips();
    createPrinter();

    // The status bar exists from the start, so progress can be shown even
    // before the second-stage set-up.
    m_statusBar = new MNStatusBar(this);
    setStatusBar(m_statusBar);

    // Comes last, once the actions, undo stack, printer and status bar have been made.
    updateActions();
}

// Cuts the signal links first, then stores the session data. The settings are written here and not
// in closeEvent(), so a close that is refused does not count as a finished session.
MNMainWinImpl::~MNMainWinImpl()
{
    // The panes and the rest of the children go with the widget base, after
    // this window's own parts: none of their signals may reach it then.
    disconnect(m_activeViewGuard);
    m_activeView = nullptr;
    // findChildren() searches the whole tree, so objects deep inside the panes are covered too,
    // not just direct children.
    const QList<QObject *> descendants = findChildren<QObject *>();
    for (QObject *object : descendants)
        object->disconnect(this);
    // The document is owned through a unique_ptr, so its links are cut separately from those of
    // the child tree.
    m_document->disconnect(this);
    // Before initialise() has loaded them the folder members are still empty. Without this test a
    // window that was built but never initialised would overwrite the stored folders with empty
    // ones and count as a session.
    if (m_initialised) {
        if (MNUserSettings *settings = userSettings()) {
            // This is where the counter advances, by one for each initialised window that is
            // destroyed. A run that ends in a crash leaves it as it was, so session 0 means that
            // no run has yet ended normally.
            settings->setSession(settings->session() + 1);
            settings->setLastPlanFolder(m_plansFolder);
            settings->setLastStationeryFolder(m_stationeryFolder);
            settings->setLastImportFolder(m_importFolder);
            settings->setLastExportFolder(m_exportFolder);
            settings->setLastImageFolder(m_imageFolder);
            settings->setLastTextureFolder(m_textureFolder);
        }
    }
    // QPrinter is not a QObject, so no parent deletes it. Deleting a null pointer does nothing.
    delete m_printer;
}

// Creates the document together with its owner, so the window's constructor can connect to it
// straight away.
MNDocumentOwner::MNDocumentOwner() : m_document(std::make_unique<MNDocument>()) { }

// Defined here, where mndocument.h is included, because a unique_ptr needs the complete type in
// order to delete it.
MNDocumentOwner::~MNDocumentOwner() = default;

// Links each action to its slot through a table of member pointers. To add a command, add a row:
// the loop below then connects it and registers it. The Slot type fixes the signature, so a slot
// must return void and take no arguments; the checked flag that triggered() sends is dropped.
void MNMainWinImpl::connectCommands()
{
    using Action = QAction *Ui::MNMainWin::*;
    using Slot = void (MNMainWinImpl::*)();
    const struct
    {
        Action action;
        Slot slot;
    } commands[] = {
        { &Ui::MNMainWin::m_fileNewAction, &MNMainWinImpl::fileNew },
        { &Ui::MNMainWin::m_helpContextSensitiveAction, &MNMainWinImpl::helpContextSensitive },
        { &Ui::MNMainWin::m_helpQuickStartAction, &MNMainWinImpl::helpGettingStarted },
        { &Ui::MNMainWin::m_helpTutorialAction, &MNMainWinImpl::helpTutorial },
        { &Ui::MNMainWin::m_helpExpertTipsAction, &MNMainWinImpl::helpExpertTips },
        { &Ui::MNMainWin::m_helpWebPage, &MNMainWinImpl::helpWeb },
        { &Ui::MNMainWin::m_helpFaqPageAction, &MNMainWinImpl::helpFAQWebPage },
        { &Ui::MNMainWin::m_helpCheckUpdatesAction, &MNMainWinImpl::helpCheckForUpdates },
        { &Ui::MNMainWin::m_helpSupportAction, &MNMainWinImpl::helpGetHelp },
        { &Ui::MNMainWin::m_helpAboutAction, &MNMainWinImpl::helpAbout },
        { &Ui::MNMainWin::m_fileOpenAction, &MNMainWinImpl::fileOpen },
        { &Ui::MNMainWin::m_fileOpenRecentAction, &MNMainWinImpl::fileOpenRecent },
        { &Ui::MNMainWin::m_fileFindAction, &MNMainWinImpl::fileFindPlans },
        { &Ui::MNMainWin::m_fileBackupsAction, &MNMainWinImpl::fileBackups },
        { &Ui::MNMainWin::m_fileSaveAction, &MNMainWinImpl::fileSave },
        { &Ui::MNMainWin::m_fileSaveAsAction, &MNMainWinImpl::fileSaveAs },
        { &Ui::MNMainWin::m_fileSaveAsTemplateAction, &MNMainWinImpl::fileSaveAsTemplate },
        { &Ui::MNMainWin::m_fileAutoLayoutAction, &MNMainWinImpl::fileAutoLayout },
        { &Ui::MNMainWin::m_fileCheckInGuestsAction, &MNMainWinImpl::fileCheckIn },
        { &Ui::MNMainWin::m_fileMultiSeatingAction, &MNMainWinImpl::fileMultiAutoLayout },
        { &Ui::MNMainWin::m_editUndoAction, &MNMainWinImpl::editUndo },
        { &Ui::MNMainWin::m_editRedoAction, &MNMainWinImpl::editRedo },
        { &Ui::MNMainWin::m_editCopyAction, &MNMainWinImpl::editCopyToClipboard },
        { &Ui::MNMainWin::m_editShuffleSeatsAction, &MNMainWinImpl::editShuffleGuests },
        { &Ui::MNMainWin::m_editUnassignSeatAction, &MNMainWinImpl::editUnassignSeat },
        { &Ui::MNMainWin::m_editChangeGroupAction, &MNMainWinImpl::editChangeGroup },
        { &Ui::MNMainWin::m_editRotateClockwiseAction, &MNMainWinImpl::editRotateClockwise },
        { &Ui::MNMainWin::m_editRotateAntiClockwiseAction,
          &MNMainWinImpl::editRotateAntiClockwise },
        { &Ui::MNMainWin::m_editMoveToBackAction, &MNMainWinImpl::editMoveToBack },
        { &Ui::MNMainWin::m_editRemoveEmptySeatsAction, &MNMainWinImpl::editRemoveEmptySeats },
        { &Ui::MNMainWin::m_editDeleteAction, &MNMainWinImpl::editDelete },
        { &Ui::MNMainWin::m_editSelectAllAction, &MNMainWinImpl::editSelectAll },
        { &Ui::MNMainWin::m_editPropertiesAction, &MNMainWinImpl::editProperties },
        { &Ui::MNMainWin::m_editPreferencesAction, &MNMainWinImpl::editPreferences },
        { &Ui::MNMainWin::m_editInsertSeatAction, &MNMainWinImpl::editInsertSeat },
        { &Ui::MNMainWin::m_editSetAffinityLovesAction, &MNMainWinImpl::editSetAffinityLoves },
        { &Ui::MNMainWin::m_editSetAffinityLikesAction, &MNMainWinImpl::editSetAffinityLikes },
        { &Ui::MNMainWin::m_editSetAffinityCouplesAction, &MNMainWinImpl::editSetAffinityCouples },
        { &Ui::MNMainWin::m_editSetAffinityNeutralAction, &MNMainWinImpl::editSetAffinityNeutral },
        { &Ui::MNMainWin::m_editSetAffinityDislikesAction,
          &MNMainWinImpl::editSetAffinityDislikes },
        { &Ui::MNMainWin::m_editSetAffinityHatesAction, &MNMainWinImpl::editSetAffinityHates },
        { &Ui::MNMainWin::m_editTableSeatsAction, &MNMainWinImpl::editTableSeats },
        { &Ui::MNMainWin::m_editTableSizeAction, &MNMainWinImpl::editTableSizes },
        { &Ui::MNMainWin::m_editTableInsideColourAction, &MNMainWinImpl::editTableColour },
        { &Ui::MNMainWin::m_editTableShapeToEShaped, &MNMainWinImpl::editTableShapeToEShaped },
        { &Ui::MNMainWin::m_editTableShapeToRectangular,
          &MNMainWinImpl::editTableShapeToRectangular },
        { &Ui::MNMainWin::m_editTableShapeToBanquet, &MNMainWinImpl::editTableShapeToBanquet },
        { &Ui::MNMainWin::m_editTableShapeToHead, &MNMainWinImpl::editTableShapeToHead },
        { &Ui::MNMainWin::m_editTableShapeToCustom, &MNMainWinImpl::editTableShapeToCustom },
        { &Ui::MNMainWin::m_editTableShapeToCircular, &MNMainWinImpl::editTableShapeToCircular },
        { &Ui::MNMainWin::m_editTableShapeToSemiCircular,
          &MNMainWinImpl::editTableShapeToSemiCircular },
        { &Ui::MNMainWin::m_editTableShapeToOval, &MNMainWinImpl::editTableShapeToOval },
        { &Ui::MNMainWin::m_editTableShapeToSerpentine,
          &MNMainWinImpl::editTableShapeToSerpentine },
        { &Ui::MNMainWin::m_editTableShapeToHalfSerpentine,
          &MNMainWinImpl::editTableShapeToHalfSerpentine },
        { &Ui::MNMainWin::m_editTableShapeToRow, &MNMainWinImpl::editTableShapeToRow },
        { &Ui::MNMainWin::m_insertEShapedTableAction, &MNMainWinImpl::insertNewSprigTable },
        { &Ui::MNMainWin::m_insertRectTableAction, &MNMainWinImpl::insertNewRectTable },
        { &Ui::MNMainWin::m_insertBanquetTableAction, &MNMainWinImpl::insertNewBanquetTable },
        { &Ui::MNMainWin::m_insertHeadTableAction, &MNMainWinImpl::insertNewHeadTable },
        { &Ui::MNMainWin::m_insertCustomTableAction, &MNMainWinImpl::insertNewCustomTable },
        { &Ui::MNMainWin::m_insertCircularTableAction, &MNMainWinImpl::insertNewCircularTable },
        { &Ui::MNMainWin::m_insertSemiCircularTableAction,
          &MNMainWinImpl::insertNewSemiCircularTable },
        { &Ui::MNMainWin::m_insertOvalTableAction, &MNMainWinImpl::insertNewOvalTable },
        { &Ui::MNMainWin::m_insertSerpentineTableAction, &MNMainWinImpl::insertNewSerpentineTable },
        { &Ui::MNMainWin::m_insertHalfSerpentineTableAction,
          &MNMainWinImpl::insertNewHalfSerpentineTable },
        { &Ui::MNMainWin::m_insertSeatsRowAction, &MNMainWinImpl::insertNewSeatsRow },
        { &Ui::MNMainWin::m_insertGuestAction, &MNMainWinImpl::insertNewGuest },
        { &Ui::MNMainWin::m_insertGuestCoupleAction, &MNMainWinImpl::insertNewGuestCouple },
        { &Ui::MNMainWin::m_insertFamilyGuestAction, &MNMainWinImpl::insertNewGuestFamily },
        { &Ui::MNMainWin::m_insertFriendsAction, &MNMainWinImpl::insertNewGuestFriends },
        { &Ui::MNMainWin::m_viewShowInGuestsPaneAction,
          &MNMainWinImpl::viewShowSelectedInGuestsPane },
        { &Ui::MNMainWin::m_viewShowInGroupsPaneAction,
          &MNMainWinImpl::viewShowSelectedInGroupsPane },
        { &Ui::MNMainWin::m_viewShowInProximityPaneAction,
          &MNMainWinImpl::viewShowSelectedInProximityPane },
        { &Ui::MNMainWin::m_viewShowInFloorPlanPaneAction,
          &MNMainWinImpl::viewShowSelectedInFloorPlanPane },
        { &Ui::MNMainWin::m_viewShowInKorvelPaneAction,
          &MNMainWinImpl::viewShowSelectedInKorvelPane },
        { &Ui::MNMainWin::m_viewShowInSchematicPaneAction,
          &MNMainWinImpl::viewShowSelectedInSchematicPane },
        // Bulk guest editing and event data.
        { &Ui::MNMainWin::m_fileInfoAction, &MNMainWinImpl::fileInformation },
        { &Ui::MNMainWin::m_fileBudgetAndNumbersAction, &MNMainWinImpl::fileNumbersAndBudget },
        { &Ui::MNMainWin::m_editReplaceTextAction, &MNMainWinImpl::editReplaceText },
        { &Ui::MNMainWin::m_editCustomFieldsAction, &MNMainWinImpl::editCustomFields },
        // Guest import.
        { &Ui::MNMainWin::m_fileImportAction, &MNMainWinImpl::fileImport },
        { &Ui::MNMainWin::m_insertQuickGuestsAction, &MNMainWinImpl::insertQuickGuests },
        // Printing.
        { &Ui::MNMainWin::m_filePrintAction, &MNMainWinImpl::filePrint },
        { &Ui::MNMainWin::m_filePageSetupAction, &MNMainWinImpl::filePageSetup },
        { &Ui::MNMainWin::m_fileOrderPrintAction, &MNMainWinImpl::fileOrderPrint },
        // Exports and mail.
        { &Ui::MNMainWin::m_fileExportAction, &MNMainWinImpl::fileExport },
        { &Ui::MNMainWin::m_fileEmailPlanAction, &MNMainWinImpl::fileEmailPlan },
    };
    // The table stores pointers to members of the ui class, not actions, so each one is applied to
    // this window's own ui object to get the real QAction. An action listed twice would run its
    // slots twice for one trigger.
    for (const auto &command : commands) {
        QAction *action = m_ui.get()->*command.action;
        connect(action, &QAction::triggered, this, command.slot);
        m_commandActions.insert(action);
    }
    // Connected by itself because close() belongs to QWidget and returns bool, so it does not fit
    // the table's Slot type. Going through close() means that Exit passes closeEvent() and its
    // question about unsaved changes.
    connect(m_ui->m_fileExitAction, &QAction::triggered, this, &QWidget::close);
    m_commandActions.insert(m_ui->m_fileExitAction);

    // Commands that run a dialog of the shell: enabled only while it is
    // available (see isCommandAvailable). Properties depends on what is
    // selected (see isPropertiesEditorAvailable).
    const struct
    {
        Action action;
        QList<MNShellDialog> dialogs;
    } dialogCommands[] = {
        { &Ui::MNMainWin::m_editChangeGroupAction, { MNShellDialog::ChangeGroup } },
        { &Ui::MNMainWin::m_editPreferencesAction, { MNShellDialog::Preferences } },
        { &Ui::MNMainWin::m_editTableSeatsAction, { MNShellDialog::TableSeats } },
        { &Ui::MNMainWin::m_editTableSizeAction, { MNShellDialog::TableSize } },
        { &Ui::MNMainWin::m_editTableInsideColourAction, { MNShellDialog::TableColour } },
    };
    // These actions were already connected by the table above. This only records which dialogs
    // each one needs, and the value is a list so that one command can depend on several.
    for (const auto &command : dialogCommands)
        m_commandDialogs.insert(m_ui.get()->*command.action, command.dialogs);

    // The guests pane's multi-level sort.
    registerGuestSortDialog();

    // The task actions are connected once, through their group, and taskSelected() learns from the
    // signal which one it was. They still go into m_commandActions one by one, as the other
    // commands do.
    connect(m_taskActions, &QActionGroup::triggered, this, &MNMainWinImpl::taskSelected);
    const QList<QAction *> tasks = m_taskActions->actions();
    for (QAction *action : tasks)
        m_commandActions.insert(action);
}

// Called near the end of initialise(), so these keys are not yet bound while the start-up dialogs
// are open. Several of them have no row in the command table and are reached only through their
// key here, for example F5 for refreshAll().
void MNMainWinImpl::addWindowShortcuts()
{
    // Keys that work anywhere in the main window, whether or not their
    // command sits in a visible menu.
    const struct
    {
        QKeySequence keys;
        void (MNMainWinImpl::*slot)();
    } shortcuts[] = {
        { QKeySequence(Qt::Key_Backspace), &MNMainWinImpl::editDelete },
        { QKeySequence(Qt::Key_F5), &MNMainWinImpl::refreshAll },
        { QKeySequence(QStringLiteral("Ctrl+.")), &MNMainWinImpl::toggleTitleDot },
        { QKeySequence(QStringLiteral("Ctrl+F")), &MNMainWinImpl::find },
        { QKeySequence(QStringLiteral("Ctrl+}")), &MNMainWinImpl::shuffleClockwise },
        { QKeySequence(QStringLiteral("Ctrl+{")), &MNMainWinImpl::shuffleAntiClockwise },
        { QKeySequence(QStringLiteral("Ctrl+;")), &MNMainWinImpl::editInsertSeat },
        { QKeySequence(QStringLiteral("Alt+X")), &MNMainWinImpl::editExpandAll },
        { QKeySequence(QStringLiteral("Alt+C")), &MNMainWinImpl::editCollapseAll },
        { QKeySequence(QStringLiteral("Ctrl+F12")), &MNMainWinImpl::creditsDlg },
    };
    for (const auto &shortcut : shortcuts)
        addShortcut(this, shortcut.keys, this, shortcut.slot);
}

// Translates a command identifier into the action of this window's ui, so that callers need not
// know the ui class. The switch has no default, which lets compilers warn when a new MNCommand
// value is not handled.
QAction *MNMainWinImpl::commandAction(MNCommand command) const
{
    switch (command) {
    case MNCommand::EditProperties:
        return m_ui->m_editPropertiesAction;
    case MNCommand::EditDelete:
        return m_ui->m_editDeleteAction;
    case MNCommand::EditUnassignSeat:
        return m_ui->m_editUnassignSeatAction;
    case MNCommand::EditChangeGroup:
        return m_ui->m_editChangeGroupAction;
    case MNCommand::EditInsertSeat:
        return m_ui->m_editInsertSeatAction;
    case MNCommand::EditShuffleSeats:
        return m_ui->m_editShuffleSeatsAction;
    case MNCommand::EditRotateClockwise:
        return m_ui->m_editRotateClockwiseAction;
    case MNCommand::EditRotateAntiClockwise:
        return m_ui->m_editRotateAntiClockwiseAction;
    case MNCommand::EditMoveToBack:
        return m_ui->m_editMoveToBackAction;
    case MNCommand::ProximityLoves:
        return m_ui->m_editSetAffinityLovesAction;
    case MNCommand::ProximityLikes:
        return m_ui->m_editSetAffinityLikesAction;
    case MNCommand::ProximityCouples:
        return m_ui->m_editSetAffinityCouplesAction;
    case MNCommand::ProximityNeutral:
        return m_ui->m_editSetAffinityNeutralAction;
    case MNCommand::ProximityDislikes:
        return m_ui->m_editSetAffinityDislikesAction;
    case MNCommand::ProximityHates:
        return m_ui->m_editSetAffinityHatesAction;
    // A submenu is represented by its menuAction(). Enabling, disabling or hiding that action
    // affects the whole submenu entry.
    case MNCommand::GuestPropertyMenu:
        return m_ui->m_editGuestPropertyMenu->menuAction();
    case MNCommand::TablePropertyMenu:
        return m_ui->m_editTablePropertyMenu->menuAction();
    case MNCommand::ShowSelectedInMenu:
        return m_ui->m_viewShowSelectedInMenu->menuAction();
    case MNCommand::AssignSeatsTask:
        return m_ui->m_assignSeatsTaskAction;
    }
    // Reached only by a value without a case above, so a caller that may pass one has to check for
    // null.
    return nullptr;
}

// Looks at tables and guests only. A plan with nothing but a title or other event data still
// counts as empty, and the start-up steps may then open another plan in its place.
bool MNMainWinImpl::isPlanEmpty() const
{
    return m_document->tables().isEmpty() && m_document->guests().isEmpty();
}

// Second stage of the set-up, to be run once after construction. The order matters: panes come
// before the saved layout and zoom, the folders before the dialogs that may use them, and the
// backup check before the command line and the recent plans. The splash may be null or not a
// widget, in which case no timer is started for it.
void MNMainWinImpl::initialise(QObject *splash, const QStringList &arguments)
{
    // Kept for processCommandLine(), which runs much later and perhaps not at all.
    m_arguments = arguments;
    MNBusyLock lock;
    MNBusyCursor busy;
    MNUserSettings *settings = userSettings();
    Q_ASSERT(settings);

    // Read early because the most recent entry in the menu and the later choice of a plan to open
    // both work from this list.
    m_recentPlans = settings->recentFiles();
    updateMostRecentAction();

    m_ui->m_taskToolBar->setMovable(false);
    createDragWarningFilter();

    createPanes();
    m_ui->m_helpContextSensitiveAction->setShortcut(QKeySequence(QStringLiteral("F1")));
    updateTaskToolBar();

    // Connected only now, so that building the panes does not trigger it. The direct call
    // afterwards brings the window up to date once.
    connect(m_document.get(), &MNDocument::eventModified, this, &MNMainWinImpl::updateChangedDoc);
    updateChangedDoc();
    // Cleared after the call above, so that start-up itself does not leave a backup pending.
    m_backupPending = false;

    show();
    restoreWindowGeometry();
    // Empty when no layout has been stored yet, and then the tool bars stay as the ui file placed
    // them.
    const QByteArray toolBars = settings->value(QStringLiteral("window_state")).toByteArray();
    if (!toolBars.isEmpty())
        restoreState(toolBars);

    setPaneIconSizes(paneIconSize(settings->buttonIconSize()));
    zoomToFit();
    // From here on the mark also compares the panes' view state.
    m_undoStack->setViewStateSource([this] { return viewStateAsWritten(); });
    // Done after the icon sizes and the zoom are set and the view state source is in place, so the
    // history starts from the finished layout.
    resetHistory();

    if (auto *splashWidget = qobject_cast<QWidget *>(splash)) {
        // The splash may be deleted by its owner within the three seconds. QPointer then turns
        // null and the lambda does nothing, where a plain pointer would dangle. With this window
        // as the timer's context, the lambda is also dropped if the window goes first.
        const QPointer<QWidget> guarded(splashWidget);
        QTimer::singleShot(kSplashMilliseconds, this, [guarded] {
            if (guarded)
                guarded->close();
        });
    }

    updateCaption(QString());
    installExceptionFilter();
    offerCrashReport();
    setAutoSaveTimer(settings->autoBackupOn(), settings->autoBackupInterval());

    // Fallbacks for folders that were never stored: plans and stationery start in the documents
    // folder, images and textures in the folders supplied for them, while import and export start
    // with no folder.
    const QString documents = getDocumentsFolder();
    m_plansFolder = settings->lastPlanFolder(documents);
    m_stationeryFolder = settings->lastStationeryFolder(documents);
    m_importFolder = settings->lastImportFolder(QString());
    m_exportFolder = settings->lastExportFolder(QString());
    m_imageFolder = settings->lastImageFolder(getClipartFolder());
    m_textureFolder = settings->lastTextureFolder(getTexturesFolder());
    // From here on the destructor writes the folders back. It must stay below the loading of all
    // six, or an early end would store empty ones.
    m_initialised = true;

    // The counter is still 0 until a first run has ended normally, so after a crash in the first
    // run this step is taken again.
    if (settings->session() == 0)
        installSamplePlans(programDir().filePath(QStringLiteral("samples")), documents);
    // The counter goes up at the end of a run, so sessions 0 to 5 show it: the first six runs,
    // unless the setting has been switched off.
    if (settings->showGettingStarted() && settings->session() <= 5) {
        MNArrowCursor arrow;
        showGettingStarted();
    }
    settings->initDefaultTitlesAndSuffixes();

    checkForNewerBackup();
    // The two steps below share this guard, evaluated afresh each time. If the command line opens
    // a plan with guests, isPlanEmpty() turns false and the recent plans are left alone; if it
    // opened nothing, the second guard still lets them through.
    if (!m_startOfferOpened && isPlanEmpty())
        processCommandLine();
    if (!m_startOfferOpened && isPlanEmpty())
        showRecentPlansAtStart();

    m_ui->m_editRedoAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+Y")));
    addWindowShortcuts();
    // Made after the start's plan is open: they follow whatever the plan's
    // custom fields are from here on.
    createGuestPropertyMenus();
    checkPortableSettingsWritable();
    checkDarkModeStyle();
    scheduleUpdateCheck();
    showImportBalloonTip();
    QTimer::singleShot(kSaveTipMilliseconds, this, [this] { onCheckShowSaveTip(); });

    // Repeats the constructor's call, because the panes and possibly a plan now exist and change
    // what is available.
    updateActions();
}

// The splitters and the three pane tab widgets.
void MNMainWinImpl::createPanes()
{
    // Children of a QSplitter appear in the order they are created, so this order sets the layout:
    // the left pane beside a vertical splitter that holds the top pane above the bottom one.
    m_mainSplitter = new QSplitter(Qt::Horizontal, this);
    m_mainSplitter->setObjectName(QStringLiteral("mainSplitter"));
    setUpSplitter(m_mainSplitter);
    setCentralWidget(m_mainSplitter);

    m_leftPane = new MNLeftTab(m_mainSplitter, m_document.get());
    m_leftPane->setObjectName(QStringLiteral("leftPane"));

    m_rightSplitter = new QSplitter(Qt::Vertical, m_mainSplitter);
    m_rightSplitter->setObjectName(QStringLiteral("rightSplitter"));
    setUpSplitter(m_rightSplitter);

    createScenes();

    m_topPane = new MNTopTab(m_rightSplitter, m_document.get());
    m_topPane->setObjectName(QStringLiteral("topPane"));
    // Needs both the left pane and the top pane, so it cannot move further up.
    linkHoverMarks();

    m_bottomPane = new MNBottomTab(m_rightSplitter, m_document.get());
    m_bottomPane->setObjectName(QStringLiteral("bottomPane"));
    // QSplitter treats these sizes as relative weights when they do not match the real height.
    // With 1000 pixels to share, the top pane gets about 600 and the bottom one about 400.
    m_rightSplitter->setSizes({ 300, 200 });

    // The tab signals are connected after the panes are built, so tab changes made while building
    // them do not reach the update slots.
    connect(m_topPane, &QTabWidget::currentChanged, this,
            &MNMainWinImpl::updateActionsOnTopPaneViewChange);
    // Print and Copy follow whether the dashboard has a chart to show.
    connect(m_topPane->getDashboardView(), &MNDashboardView::chartsChanged, this, [this] {
        updatePrintAction();
        updateCopyAction();
    });
    connect(m_bottomPane, &QTabWidget::currentChanged, this,
            &MNMainWinImpl::updateActionsOnBottomPaneViewChange);
    connect(m_leftPane, &QTabWidget::currentChanged, this,
            &MNMainWinImpl::updateActionsOnLeftPaneViewChange);
    // What the text panes can print and copy follows what they show.
    for (MNTextView *view : { static_cast<MNTextView *>(m_topPane->getStatsView()),
                              static_cast<MNTextView *>(m_topPane->getTableChartView()),
                              static_cast<MNTextView *>(m_topPane->getGuestChartView()) }) {
        connect(view, &MNTextView::contentShown, this, &MNMainWinImpl::updatePrintAction);
        connect(view, &MNTextView::contentShown, this, &MNMainWinImpl::updateCopyAction);
    }
    // A report on other plans gives an empty plan something to export.
    connect(m_topPane->getStatsView(), &MNTextView::contentShown, this,
            &MNMainWinImpl::updateExportAction);
}

// Gives a centred window of the default size, or a null rectangle when the available area is too
// small, which the caller takes to mean maximised. An area of 1920 by 1040 at 0,0 gives x = (1920
// - 1400) / 2 = 260 and y = (1040 - 900) / 2 = 70. The same area at x = 1920, on a second screen,
// gives x = 2180. An area exactly 1400 wide already counts as too small.
QRect MNMainWinImpl::defaultGeometry(const QRect &available)
{
    if (available.width() <= kDefaultWidth || available.height() <= kDefaultHeight)
        return QRect();
    // Centred within the available area, wherever that area lies.
    return QRect(available.x() + (available.width() - kDefaultWidth) / 2,
                 available.y() + (available.height() - kDefaultHeight) / 2, kDefaultWidth,
                 kDefaultHeight);
}

// Maps the stored setting to pixels. Unknown values fall back to the middle size of 24, as does 1.
int MNMainWinImpl::paneIconSize(int buttonIconSize)
{
    switch (buttonIconSize) {
    case 0:
        return 16;
    case 2:
        return 32;
    default:
        return 24;
    }
}

// Tries the saved geometry, then the centred default, then a maximised window. Saved data that
// restoreGeometry() rejects is treated like no data at all.
void MNMainWinImpl::restoreWindowGeometry()
{
    const QByteArray saved = userSettings()->windowPosition();
    if (!saved.isEmpty() && restoreGeometry(saved))
        return;
    const QScreen *screen = this->screen();
    const QRect rect = screen ? defaultGeometry(screen->availableGeometry()) : QRect();
    if (rect.isNull()) {
        showMaximized();
        return;
    }
    resize(rect.size());
    move(rect.topLeft());
}

MNCommandLine MNMainWinImpl::parseCommandLine(const QStringList &arguments)
{
    MNCommandLine result;
    const QChar dash = QLatin1Char('-');
    // Starts at 1 because the first entry is the program itself.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // Switches are not handled here but when their value comes up, as the previous argument. A
        // switch at the very end therefore has no effect, and a file name that begins with a dash
        // cannot be passed.
        if (argument.startsWith(dash))
            continue;
        const QString &previous = arguments.at(i - 1);
        // The test for the first argument comes before the look at the previous one, so a program
        // path that happens to begin with a dash is not taken for a switch.
        if (i == 1 || !previous.startsWith(dash))
            result.plan = argument;
        else if (previous == QLatin1String("-import"))
            result.importFile = argument;
        else if (previous == QLatin1String("-import_type"))
            result.importType = argument;
        else if (previous == QLatin1String("-nosplash"))
            result.plan = argument; // a switch without a value
        else
            qWarning("unknown command line argument: %s", qPrintable(previous));
    }
    return result;
}

// Opens the named plan first and runs the import afterwards, so the imported data goes into the
// plan that is then open. The import does not depend on the plan having opened.
void MNMainWinImpl::processCommandLine()
{
    const MNCommandLine command = parseCommandLine(m_arguments);
    if (!command.plan.isEmpty()) {
        // Named, it stands in for the last plan whatever becomes of it.
        m_startPlanChosen = true;
        if (!wasAskedAtStart(command.plan)) {
            m_startAskedPlans << command.plan;
            openPlanFile(command.plan, false, true);
        }
    }
    if (!command.importFile.isEmpty()) {
        MNArrowCursor arrow;
        showImportDialog(command.importFile, command.importType);
    }
}

// Tells whether two spellings mean the same file as one already asked about at this start, so the
// user is not asked twice.
bool MNMainWinImpl::wasAskedAtStart(const QString &plan) const
{
    const QFileInfo file(plan);
    return std::any_of(m_startAskedPlans.cbegin(), m_startAskedPlans.cend(),
                       [&file](const QString &asked) {
                           const QFileInfo other(asked);
                           // Canonical paths also see through symbolic links, but they are empty
                           // for files that do not exist. Without the exists() tests, two
                           // different missing files would compare as equal.
                           if (file.exists() && other.exists())
                               return file.canonicalFilePath() == other.canonicalFilePath();
                           // For missing files only the text of the path can be compared. Run from
                           // /home, "plans/../a" and "a" both become /home/a and match.
                           return QDir::cleanPath(file.absoluteFilePath())
                                   == QDir::cleanPath(other.absoluteFilePath());
                       });
}

void MNMainWinImpl::showRecentPlansAtStart()
{
    // The last plan is the start's default: a plan asked for at this start
    // (named, or offered and taken) is not replaced by it, even when it did
    // not open.
    if (m_startPlanChosen)
        return;
    QStringList plans;
    for (const QString &entry : std::as_const(m_recentPlans))
        plans << recentPlanFilePath(entry);
    // A folder with the same name does not count, and neither does a plan that has been moved or
    // deleted.
    const auto exists = [](const QString &path) { return QFileInfo(path).isFile(); };
    switch (userSettings()->recentShowAtStart()) {
    // Offers the list as soon as one entry still exists, even if the newest is gone.
    case 1:
        if (std::any_of(plans.cbegin(), plans.cend(), exists))
            showRecentPlans();
        break;
    // Reopens the first entry only. If that file is missing nothing is opened, and the next entry
    // is not tried.
    case 2:
        // A plan the start asked about already (a crashed run's plan
        // declined) is not asked about again.
        if (!plans.isEmpty() && exists(plans.constFirst()) && !wasAskedAtStart(plans.constFirst()))
            openPlanFile(plans.constFirst(), false, true);
        break;
    default:
        break;
    }
}

// Concerns portable settings only. Settings kept in the system's store, or a portable file that
// can be written, pass without a message.
void MNMainWinImpl::checkPortableSettingsWritable()
{
    MNUserSettings *settings = userSettings();
    if (!settings->isPortable() || settings->isWritable())
        return;
    showCriticalMessage(tr("Cannot write to '%1'.\nMake sure the file and folder have write "
                           "permission or store 'Preferences' in %2.")
                                .arg(iniFilePath(), tr("the system settings store")),
                        tr("OK"));
}

// Takes all its inputs as parameters, today's date included, so the result depends on nothing
// else. Interval 0 means weekly, 1 means every 30 days, and other values switch the automatic
// check off. With interval 0 and a last check on 1 March, 7 March is not yet due (6 days) but 8
// March is (7 days).
bool MNMainWinImpl::automaticUpdateCheckDue(int session, const QDate &lastCheck, int interval,
                                            const QDate &today)
{
    if (session < 1)
        return false;
    int days = 0;
    if (interval == 0)
        days = 7;
    else if (interval == 1)
        days = 30;
    else
        return false;
    // An invalid date means that no check has been recorded, so one is due at once.
    return !lastCheck.isValid() || lastCheck.daysTo(today) >= days;
}

void MNMainWinImpl::scheduleUpdateCheck()
{
    // Tests and offline builds never reach the network on their own.
    if (isOffline())
        return;
    MNUserSettings *settings = userSettings();
    const int session = settings->session();
    if (session < 1)
        return;
    // The event is posted, not sent, so the check waits for the event loop instead of holding up
    // the start. Qt takes ownership of a posted event and deletes it, which is why it is created
    // with new.
    if (automaticUpdateCheckDue(session, settings->checkUpdatesLast(),
                                settings->checkUpdatesInterval(), QDate::currentDate()))
        QCoreApplication::postEvent(this, new QEvent(kUpdateCheckEvent));
}

// Decides whether the window may close. Ignoring the event keeps it open; the window's position is
// stored only when the close goes ahead.
void MNMainWinImpl::closeEvent(QCloseEvent *event)
{
    // While the command lock cannot be had the close is refused without a message, and the user
    // has to try again.
    MNCommandLock lock;
    if (!lock.acquired()) {
        event->ignore();
        return;
    }

    // Has to come before needsSaving(), so that text still being typed in an editor counts as a
    // change.
    finishTypingInProgress();
    bool accept = true;
    if (m_document->needsSaving()) {
        switch (showWarningMessage(tr("Save changes to this plan?"), tr("Save"), tr("Don't save"),
                                   tr("Cancel"))) {
        // The answers are numbered in the order of the buttons. A read-only plan goes to saveAs()
        // under another name, and in both cases a result of false, such as a save that did not
        // happen, keeps the window open.
        case 0:
            accept = m_readOnly ? saveAs(false) : savePlan();
            break;
        case 1:
            // The user chose to lose the changes: no backup is offered for them.
            userSettings()->setLastUnsavedBackup(QString(), QString());
            break;
        // Covers Cancel and any other result, so an unexpected answer keeps the window open rather
        // than losing the changes.
        default:
            accept = false;
            break;
        }
    }

    if (!accept) {
        event->ignore();
        return;
    }
    MNUserSettings *settings = userSettings();
    settings->setWindowMaximised(isMaximized());
    settings->setWindowPosition(saveGeometry());
    event->accept();
}

// QMainWindow calls this for the context menu that lists tool bars and dock widgets. Returning
// null suppresses that menu, so tool bars cannot be hidden through it.
QMenu *MNMainWinImpl::createPopupMenu()
{
    return nullptr;
}

// ---- Steps of the set-up.

// The gender alternation value of the seating score, from solver/alternate_gender.
void MNMainWinImpl::applySeatingSettings()
{
    MNSeating::updateGenderAlternationValue();
}

// The table-plan and floor-plan scenes.
// Each scene lives with its view for the whole run.
void MNMainWinImpl::createScenes()
{
    connectTablePlanPane();
}

// Guests under the pointer in the lists are marked on the floor plan.
// The floor plan marks the seats of the guests under the mouse in the list.
void MNMainWinImpl::linkHoverMarks()
{
    // Both lists feed the same highlight slot of the floor plan's scene, so the latest hover from
    // either one decides what is marked.
    MNFloorPlanGraphicsView *floorPlan = m_topPane->getFloorPlanView();
    connect(m_leftPane->getGuestsView(), &MNGuestsListView::hoveringOver,
            floorPlan->floorPlanScene(), &MNGraphicsScene::highlightGuests);
    connect(m_leftPane->getGroupsView(), &MNGuestsListView::hoveringOver,
            floorPlan->floorPlanScene(), &MNGraphicsScene::highlightGuests);
    // The lists' mark switch works only while the floor plan is shown.
    connect(floorPlan, &MNFloorPlanGraphicsView::visibilityChange, m_leftPane->getGuestsFilter(),
            &MNGuestViewFilterImpl::setHoverMarkEnabled);
    connect(floorPlan, &MNFloorPlanGraphicsView::visibilityChange, m_leftPane->getGroupsFilter(),
            &MNGuestViewFilterImpl::setHoverMarkEnabled);
}


// The import wizard on a file named on the command line. The undo step is
// taken first, so a cancelled import leaves one with the plan unchanged.
void MNMainWinImpl::showImportDialog(const QString &file, const QString &type)
{
    MNBusyLock lock;
    addUndoCheckpoint(tr("Import data"));
    // Taken before the wizard can change the plan, and put back only when it is accepted. After a
    // cancel the selections are left as they are.
    const KeptSelections selections = keepSelections();
    MNImportDataDlgImpl dialog(this, m_document.get(), file, type);
    if (dialog.exec() == QDialog::Accepted)
        restoreSelections(selections);
    // A wizard that imported nothing leaves no undo step.
    settlePlanChanges();
}
