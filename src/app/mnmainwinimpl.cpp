/*
 * Builds the main window in two stages and ties its actions to the plan document. The constructor
 * sets up the form, connects actions to those slots that can be found by name and creates the
 * status bar. Then initialise() builds the panes, shows the window, reads the settings and opens a
 * plan from the command line or the recent list if none is loaded. The destructor writes the
 * working folders back only after that second stage has read them. Closing is refused during a
 * busy task, and unsaved changes are asked about first.
 */
#include "mnmainwinimpl.h"

#include "mnappinfo.h"
#include "mnapplication.h"
#include "mnbusylock.h"
#include "mncursors.h"
#include "mndocument.h"
#include "mnfiles.h"
#include "mnmessages.h"
#include "mnpanetabs.h"
#include "mnstatusbar.h"
#include "mnusersettings.h"
#include "ui_mnmainwin.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QKeySequence>
#include <QMetaMethod>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>

namespace {

// Each command action and the slot that carries out its command. An action
// is connected once its slot exists; until then it stays disabled.
struct CommandSlot
{
    // Object name of the action in the form, by which connectCommands() finds it.
    const char *action;
    // Must be written in normalised form, without spaces, because connectCommands() hands it to
    // indexOfSlot() as it stands.
    const char *slot;
};

// A row whose action or slot cannot be found is passed over without a message, so a misspelt name
// shows up only as a command that does nothing. Exit maps to the inherited close(), and so goes
// through closeEvent() like the window's own close button.
const CommandSlot kCommandSlots[] = {
    { "m_fileNewAction", "fileNew()" },
    { "m_fileOpenAction", "fileOpen()" },
    { "m_fileOpenRecentAction", "fileOpenRecent()" },
    { "m_fileFindAction", "fileFindPlans()" },
    { "m_fileBackupsAction", "fileBackups()" },
    { "m_fileSaveAction", "fileSave()" },
    { "m_fileSaveAsAction", "fileSaveAs()" },
    { "m_fileSaveAsTemplateAction", "fileSaveAsTemplate()" },
    { "m_fileInfoAction", "fileInformation()" },
    { "m_fileBudgetAndNumbersAction", "fileNumbersAndBudget()" },
    { "m_fileAutoLayoutAction", "fileAutoLayout()" },
    { "m_fileMultiSeatingAction", "fileMultiAutoLayout()" },
    { "m_fileImportAction", "fileImport()" },
    { "m_fileExportAction", "fileExport()" },
    { "m_filePageSetupAction", "filePageSetup()" },
    { "m_filePrintAction", "filePrint()" },
    { "m_fileOrderPrintAction", "fileOrderPrint()" },
    { "m_fileEmailPlanAction", "fileEmailPlan()" },
    { "m_fileCheckInGuestsAction", "fileCheckIn()" },
    { "m_fileExitAction", "close()" },
    { "m_editUndoAction", "editUndo()" },
    { "m_editRedoAction", "editRedo()" },
    { "m_editCopyAction", "editCopyToClipboard()" },
    { "m_editShuffleSeatsAction", "editShuffleGuests()" },
    { "m_editUnassignSeatAction", "editUnassignSeat()" },
    { "m_editChangeGroupAction", "editChangeGroup()" },
    { "m_editReplaceTextAction", "editReplaceText()" },
    { "m_editRotateClockwiseAction", "editRotateClockwise()" },
    { "m_editRotateAntiClockwiseAction", "editRotateAntiClockwise()" },
    { "m_editMoveToBackAction", "editMoveToBack()" },
    { "m_editRemoveEmptySeatsAction", "editRemoveEmptySeats()" },
    { "m_editDeleteAction", "editDelete()" },
    { "m_editSelectAllAction", "editSelectAll()" },
    { "m_editPropertiesAction", "editProperties()" },
    { "m_editCustomFieldsAction", "editCustomFields()" },
    { "m_editPreferencesAction", "editPreferences()" },
    { "m_editInsertSeatAction", "editInsertSeat()" },
    { "m_editSetAffinityLovesAction", "editSetAffinityLoves()" },
    { "m_editSetAffinityLikesAction", "editSetAffinityLikes()" },
    { "m_editSetAffinityCouplesAction", "editSetAffinityCouples()" },
    { "m_editSetAffinityNeutralAction", "editSetAffinityNeutral()" },
    { "m_editSetAffinityDislikesAction", "editSetAffinityDislikes()" },
    { "m_editSetAffinityHatesAction", "editSetAffinityHates()" },
    { "m_editTableInsideColourAction", "editTableColour()" },
    { "m_editTableSeatsAction", "editTableSeats()" },
    { "m_editTableSizeAction", "editTableSizes()" },
    { "m_editTableShapeToEShaped", "editTableShapeToEShaped()" },
    { "m_editTableShapeToRectangular", "editTableShapeToRectangular()" },
    { "m_editTableShapeToBanquet", "editTableShapeToBanquet()" },
    { "m_editTableShapeToHead", "editTableShapeToHead()" },
    { "m_editTableShapeToCustom", "editTableShapeToCustom()" },
    { "m_editTableShapeToCircular", "editTableShapeToCircular()" },
    { "m_editTableShapeToSemiCircular", "editTableShapeToSemiCircular()" },
    { "m_editTableShapeToOval", "editTableShapeToOval()" },
    { "m_editTableShapeToSerpentine", "editTableShapeToSerpentine()" },
    { "m_editTableShapeToHalfSerpentine", "editTableShapeToHalfSerpentine()" },
    { "m_editTableShapeToRow", "editTableShapeToRow()" },
    { "m_viewShowInGuestsPaneAction", "viewShowSelectedInGuestsPane()" },
    { "m_viewShowInGroupsPaneAction", "viewShowSelectedInGroupsPane()" },
    { "m_viewShowInProximityPaneAction", "viewShowSelectedInProximityPane()" },
    { "m_viewShowInFloorPlanPaneAction", "viewShowSelectedInFloorPlanPane()" },
    { "m_viewShowInKorvelPaneAction", "viewShowSelectedInKorvelPane()" },
    { "m_viewShowInSchematicPaneAction", "viewShowSelectedInSchematicPane()" },
    { "m_insertGuestAction", "insertNewGuest()" },
    { "m_insertGuestCoupleAction", "insertNewGuestCouple()" },
    { "m_insertFamilyGuestAction", "insertNewGuestFamily()" },
    { "m_insertFriendsAction", "insertNewGuestFriends()" },
    { "m_insertQuickGuestsAction", "insertQuickGuests()" },
    { "m_insertEShapedTableAction", "insertNewSprigTable()" },
    { "m_insertRectTableAction", "insertNewRectTable()" },
    { "m_insertBanquetTableAction", "insertNewBanquetTable()" },
    { "m_insertHeadTableAction", "insertNewHeadTable()" },
    { "m_insertCustomTableAction", "insertNewCustomTable()" },
    { "m_insertCircularTableAction", "insertNewCircularTable()" },
    { "m_insertSemiCircularTableAction", "insertNewSemiCircularTable()" },
    { "m_insertOvalTableAction", "insertNewOvalTable()" },
    { "m_insertSerpentineTableAction", "insertNewSerpentineTable()" },
    { "m_insertHalfSerpentineTableAction", "insertNewHalfSerpentineTable()" },
    { "m_insertSeatsRowAction", "insertNewSeatsRow()" },
    { "m_helpContextSensitiveAction", "helpContextSensitive()" },
    { "m_helpQuickStartAction", "helpGettingStarted()" },
    { "m_helpTutorialAction", "helpTutorial()" },
    { "m_helpExpertTipsAction", "helpExpertTips()" },
    { "m_helpWebPage", "helpWeb()" },
    { "m_helpFaqPageAction", "helpFAQWebPage()" },
    { "m_helpCheckUpdatesAction", "helpCheckForUpdates()" },
    { "m_helpSupportAction", "helpGetHelp()" },
    { "m_helpAboutAction", "helpAbout()" },
};

// Keys that work anywhere in the main window, whether or not their command
// sits in a visible menu.
struct WindowShortcut
{
    const char *keys;
    const char *slot;
};

const WindowShortcut kWindowShortcuts[] = {
    { "Backspace", "editDelete()" },
    { "Ctrl+F12", "creditsDlg()" },
    { "F5", "refreshAll()" },
    { "Ctrl+.", "toggleTitleDot()" },
    { "Ctrl+F", "find()" },
    { "Ctrl+}", "shuffleClockwise()" },
    { "Ctrl+{", "shuffleAntiClockwise()" },
    { "Ctrl+;", "editInsertSeat()" },
    { "Alt+X", "editExpandAll()" },
    { "Alt+C", "editCollapseAll()" },
};

// This size is used only when no saved geometry can be restored and the screen has more room than
// this in both directions; see defaultGeometry().
const int kDefaultWidth = 1400;
const int kDefaultHeight = 900;
const int kSplashMilliseconds = 3000;
// Five minutes, counted from the end of initialise().
const int kSaveTipMilliseconds = 300000;
// Qt reserves values from QEvent::User, 1000, upwards for applications, so 1003 cannot clash with
// one of its own event types. scheduleUpdateCheck() posts it.
const QEvent::Type kUpdateCheckEvent = QEvent::Type(1003);

void setUpSplitter(QSplitter *splitter)
{
    // Without this a pane could be dragged down to nothing. With opaque resizing off as well, the
    // panes are laid out again only when the handle is released, not at each step of the drag.
    splitter->setChildrenCollapsible(false);
    splitter->setOpaqueResize(false);
    splitter->setContentsMargins(1, 1, 1, 1);
}

// The slot as the string-based connect expects it (what SLOT() makes).
QByteArray slotCode(const char *slot)
{
    // For "find()" this gives "1find()"; the leading digit is how Qt tells a slot from a signal.
    // Callers take constData() of the temporary result inside the connect call, which is fine
    // because the temporary lives until that call ends. Do not keep the pointer longer.
    return QByteArray("1") + slot;
}

bool isOffline()
{
    // Only the exact value "1" counts; unset, empty or "true" all leave the program online.
    return qEnvironmentVariable("MENSARO_OFFLINE") == QLatin1String("1");
}

} // namespace

MNMainWinImpl::MNMainWinImpl(QWidget *parent)
    : QMainWindow(parent), m_document(std::make_unique<MNDocument>()),
      m_ui(std::make_unique<Ui::MNMainWin>())
{
    // Has to come first: the action groups below use the form's members, and connectCommands()
    // looks the actions up among the window's children, which exist only after this call.
    m_ui->setupUi(this);
    setToolBarStyle();

    m_taskActions = new QActionGroup(this);
    for (QAction *action : { m_ui->m_addGuestsTaskAction, m_ui->m_setProximityTaskAction,
                             m_ui->m_addTablesTaskAction, m_ui->m_assignSeatsTaskAction,
                             m_ui->m_printTaskAction })
        m_taskActions->addAction(action);
    m_taskActions->setExclusive(true);

    m_proximityActions = new QActionGroup(this);
    // The group only gathers the affinity actions here; checking one does not uncheck the others,
    // unlike in the task group above.
    m_proximityActions->setExclusive(false);
    for (QAction *action : { m_ui->m_editSetAffinityLovesAction,
                             m_ui->m_editSetAffinityLikesAction,
                             m_ui->m_editSetAffinityCouplesAction,
                             m_ui->m_editSetAffinityNeutralAction,
                             m_ui->m_editSetAffinityDislikesAction,
                             m_ui->m_editSetAffinityHatesAction })
        m_proximityActions->addAction(action);

    connectCommands();

    // Document signals whose handlers other parts of the window provide.
    const struct
    {
        const char *signal;
        // Kept as a plain signature, because hasCommand() needs it without the code digit;
        // slotCode() adds that for the connection. The signal already carries its own digit from
        // SIGNAL().
        const char *slot;
    } documentSlots[] = {
        { SIGNAL(eventDocumentNameChange(QString)), "updateOnChangedDocPath(QString)" },
        { SIGNAL(error(QString)), "handleDocError(QString)" },
        { SIGNAL(eventScoreChange()), "updateStatusBarNumbers()" },
        { SIGNAL(eventNeedsSavingChange()), "onNeedsSavingChange()" },
        { SIGNAL(eventRefresh()), "onRefresh()" },
        { SIGNAL(eventAutoAssignUpdate()), "onAutoAssignUpdate()" },
    };
    for (const auto &link : documentSlots) {
        // A string-based connect to a slot that does not exist fails only at run time, with a
        // warning, so each handler is looked up first.
        if (hasCommand(link.slot))
            connect(m_document.get(), link.signal, this, slotCode(link.slot).constData());
    }

    applySeatingSettings();
    MNUserSettings *settings = userSettings();
    // Both are tested because the constructor can run under an application object of another
    // class, or without settings. By contrast, initialise() asserts that there are settings.
    if (auto *app = qobject_cast<MNApplication *>(QCoreApplication::instance()); app && settings)
        app->setShowToolTips(settings->showToolTips());
    addShortcutsToToolTips();
    createPrinter();

    // The status bar exists from the start, so progress can be shown even
    // before the second-stage set-up.
    m_statusBar = new MNStatusBar(this);
    setStatusBar(m_statusBar);

    updateActions();
}

MNMainWinImpl::~MNMainWinImpl()
{
    // If initialise() never ran, the folder members were never read from the settings, and writing
    // them back would replace the stored folders with empty ones. Such a run does not count as a
    // session either.
    if (m_initialised) {
        if (MNUserSettings *settings = userSettings()) {
            settings->setSession(settings->session() + 1);
            settings->setLastPlanFolder(m_plansFolder);
            settings->setLastStationeryFolder(m_stationeryFolder);
            settings->setLastImportFolder(m_importFolder);
            settings->setLastExportFolder(m_exportFolder);
            settings->setLastImageFolder(m_imageFolder);
            settings->setLastTextureFolder(m_textureFolder);
        }
    }
    // Whatever shows the plan (panes, and later scenes) goes before the plan does.
    delete m_mainSplitter;
    // The explicit delete is needed because C++ destroys the members, m_document among them,
    // before the QObject base class deletes the child widgets. The panes hold a plain pointer to
    // the document and would otherwise outlive it. If createPanes() never ran, deleting a null
    // pointer does nothing.
    m_mainSplitter = nullptr;
}

void MNMainWinImpl::connectCommands()
{
    // The signal is triggered(bool), while the slots in the table take no argument. Qt allows
    // this, as a receiver may take fewer arguments than the signal sends.
    const QMetaMethod triggered = QMetaMethod::fromSignal(&QAction::triggered);
    for (const CommandSlot &command : kCommandSlots) {
        auto *action = findChild<QAction *>(QLatin1String(command.action),
                                            Qt::FindDirectChildrenOnly);
        // The search includes base classes, which is how the close() of QWidget is found.
        const int index = metaObject()->indexOfSlot(command.slot);
        if (!action || index < 0)
            continue;
        connect(action, triggered, this, metaObject()->method(index));
        // Only connected actions enter this set, so it tells which commands can really be carried
        // out.
        m_commandActions.insert(action);
    }

    // The task actions share one connection through their group, and the slot receives the action
    // that was chosen. They therefore enter the set together or not at all.
    if (hasCommand("taskSelected(QAction*)")) {
        connect(m_taskActions, SIGNAL(triggered(QAction*)), this, SLOT(taskSelected(QAction*)));
        const QList<QAction *> tasks = m_taskActions->actions();
        for (QAction *action : tasks)
            m_commandActions.insert(action);
    }
}

void MNMainWinImpl::addWindowShortcuts()
{
    for (const WindowShortcut &shortcut : kWindowShortcuts) {
        if (hasCommand(shortcut.slot))
            addShortcut(this, QKeySequence(QLatin1String(shortcut.keys)), this,
                        slotCode(shortcut.slot).constData());
    }
}

bool MNMainWinImpl::hasCommand(const char *slot) const
{
    // Normalising lets callers write spaces freely: "taskSelected(QAction *)" becomes
    // "taskSelected(QAction*)" before the lookup. An unknown slot gives -1, hence the comparison
    // with 0.
    return metaObject()->indexOfSlot(QMetaObject::normalizedSignature(slot).constData()) >= 0;
}

bool MNMainWinImpl::isPlanEmpty() const
{
    return m_document->tables().isEmpty() && m_document->guests().isEmpty();
}

void MNMainWinImpl::initialise(QObject *splash)
{
    // Held until initialise() returns, so an attempt to close the window while a dialog of the
    // start-up is open is turned away by closeEvent(). Where the user has to act, an MNArrowCursor
    // covers the busy cursor for a while.
    MNBusyLock lock;
    MNBusyCursor busy;
    MNUserSettings *settings = userSettings();
    Q_ASSERT(settings);

    m_recentPlans = settings->recentFiles();
    updateMostRecentAction();

    m_ui->m_taskToolBar->setMovable(false);
    createDragWarningFilter();

    createPanes();
    m_ui->m_helpContextSensitiveAction->setShortcut(QKeySequence(QStringLiteral("F1")));
    updateTaskToolBar(false);

    connect(m_document.get(), &MNDocument::eventModified, this, &MNMainWinImpl::updateChangedDoc);
    updateChangedDoc();
    m_backupPending = false;

    show();
    restoreWindowGeometry();

    setPaneIconSizes(paneIconSize(settings->buttonIconSize()));
    zoomToFit();
    // The set-up above must not count as a change by the user, or closeEvent() would ask to save
    // an untouched plan. This has to stay ahead of the steps below that may open a real one.
    m_document->setNeedsSaving(false);

    if (auto *splashWidget = qobject_cast<QWidget *>(splash)) {
        // The splash may be destroyed before the three seconds are over; the guarded pointer then
        // turns null and the callback does nothing. As this is the timer's context object, the
        // callback is also dropped if the main window goes first.
        const QPointer<QWidget> guarded(splashWidget);
        QTimer::singleShot(kSplashMilliseconds, this, [guarded] {
            if (guarded)
                guarded->close();
        });
    }

    updateCaption(QString());
    installExceptionFilter();
    setAutoSaveTimer(settings->autoBackupOn(), settings->autoBackupInterval());

    const QString documents = getDocumentsFolder();
    m_plansFolder = settings->lastPlanFolder(documents);
    m_stationeryFolder = settings->lastStationeryFolder(documents);
    m_importFolder = settings->lastImportFolder(QString());
    m_exportFolder = settings->lastExportFolder(QString());
    m_imageFolder = settings->lastImageFolder(getClipartFolder());
    m_textureFolder = settings->lastTextureFolder(getTexturesFolder());
    // Set only after all six folders are read, since from here on the destructor writes them back.
    m_initialised = true;

    // The destructor adds one to the session count after each initialised run, so this stops by
    // itself: a count of 5 still shows the window, 6 does not, whatever the preference says.
    if (settings->showGettingStarted() && settings->session() <= 5) {
        MNArrowCursor arrow;
        showGettingStarted();
    }
    settings->initDefaultTitlesAndSuffixes();

    checkForNewerBackup();
    // The order gives the priority. Each later source is tried only while the plan has neither
    // tables nor guests, so a plan loaded by one step is not replaced by the next: first a backup,
    // then the command line, then the recent plans.
    if (isPlanEmpty())
        processCommandLine();
    if (isPlanEmpty())
        showRecentPlansAtStart();

    m_ui->m_editRedoAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+Y")));
    addWindowShortcuts();
    createGuestPropertyMenus();
    checkPortableSettingsWritable();
    checkDarkModeStyle();
    scheduleUpdateCheck();
    showImportBalloonTip();
    QTimer::singleShot(kSaveTipMilliseconds, this, [this] { onCheckShowSaveTip(); });

    updateActions();
}

// The splitters and the three pane tab widgets.
void MNMainWinImpl::createPanes()
{
    m_mainSplitter = new QSplitter(Qt::Horizontal, this);
    m_mainSplitter->setObjectName(QStringLiteral("mainSplitter"));
    setUpSplitter(m_mainSplitter);
    setCentralWidget(m_mainSplitter);

    // A splitter places its children in the order they are added, so the left pane must be created
    // before the right-hand splitter to stand on the left. The same holds for the top and bottom
    // panes.
    m_leftPane = new MNLeftTab(m_mainSplitter, m_document.get());
    m_leftPane->setObjectName(QStringLiteral("leftPane"));

    m_rightSplitter = new QSplitter(Qt::Vertical, m_mainSplitter);
    m_rightSplitter->setObjectName(QStringLiteral("rightSplitter"));
    setUpSplitter(m_rightSplitter);

    createScenes();

    m_topPane = new MNTopTab(m_rightSplitter, m_document.get());
    m_topPane->setObjectName(QStringLiteral("topPane"));
    linkHoverMarks();

    m_bottomPane = new MNBottomTab(m_rightSplitter, m_document.get());
    m_bottomPane->setObjectName(QStringLiteral("bottomPane"));
    // The splitter treats these as weights rather than pixels once it has its real height: the top
    // pane gets about three fifths and the bottom one two fifths, as far as their minimum sizes
    // allow.
    m_rightSplitter->setSizes({ 300, 200 });

    const struct
    {
        QTabWidget *pane;
        const char *slot;
    } paneSlots[] = {
        { m_topPane, "updateActionsOnTopPaneViewChange(int)" },
        { m_bottomPane, "updateActionsOnBottomPaneViewChange(int)" },
        { m_leftPane, "updateActionsOnLeftPaneViewChange(int)" },
    };
    for (const auto &link : paneSlots) {
        if (hasCommand(link.slot))
            connect(link.pane, SIGNAL(currentChanged(int)), this, slotCode(link.slot).constData());
    }
}

QRect MNMainWinImpl::defaultGeometry(const QRect &available)
{
    // The null rectangle tells restoreWindowGeometry() to maximise instead. An area of exactly the
    // default width or height already counts as too small.
    if (available.width() <= kDefaultWidth || available.height() <= kDefaultHeight)
        return QRect();
    // Centred within the available area, wherever that area lies.
    return QRect(available.x() + (available.width() - kDefaultWidth) / 2,
                 available.y() + (available.height() - kDefaultHeight) / 2, kDefaultWidth,
                 kDefaultHeight);
}

int MNMainWinImpl::paneIconSize(int buttonIconSize)
{
    switch (buttonIconSize) {
    case 0:
        return 16;
    case 2:
        return 32;
    // Covers 1 and also any value out of range, so a damaged setting still gives a usable size.
    default:
        return 24;
    }
}

void MNMainWinImpl::restoreWindowGeometry()
{
    const QByteArray saved = userSettings()->windowPosition();
    // restoreGeometry() returns false for data it cannot read, and the window then gets the
    // default placing as if nothing had been saved.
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
    // Starts at 1 because the first argument is the program itself.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // A switch does nothing by itself; it is looked at as the previous argument when its value
        // comes up. One at the very end, or directly followed by another switch, is therefore
        // ignored without a warning.
        if (argument.startsWith(dash))
            continue;
        const QString &previous = arguments.at(i - 1);
        // A word that does not follow a switch is the plan. With "-import guests.csv party",
        // guests.csv follows the switch and becomes the import file, while party follows a plain
        // word and becomes the plan. If several plans are named, the last one wins.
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

void MNMainWinImpl::processCommandLine()
{
    const MNCommandLine command = parseCommandLine(QCoreApplication::arguments());
    // When both are given, the plan is opened before the import dialog comes up.
    if (!command.plan.isEmpty())
        openPlanFile(command.plan, false, true);
    if (!command.importFile.isEmpty()) {
        MNArrowCursor arrow;
        showImportDialog(command.importFile, command.importType);
    }
}

void MNMainWinImpl::showRecentPlansAtStart()
{
    // A path that is gone, or that now names a folder, does not count as a plan.
    const auto exists = [](const QString &path) { return QFileInfo(path).isFile(); };
    switch (userSettings()->recentShowAtStart()) {
    case 1:
        // One plan that still exists is enough to show the list, even if the other entries are
        // gone.
        if (std::any_of(m_recentPlans.cbegin(), m_recentPlans.cend(), exists))
            showRecentPlans();
        break;
    case 2:
        // Only the first entry is considered; if its file is missing, nothing is opened rather
        // than the next one down.
        if (!m_recentPlans.isEmpty() && exists(m_recentPlans.constFirst()))
            openPlanFile(m_recentPlans.constFirst(), false, true);
        break;
    default:
        break;
    }
}

void MNMainWinImpl::checkPortableSettingsWritable()
{
    MNUserSettings *settings = userSettings();
    if (!settings->isPortable() || settings->isWritable())
        return;
    // Both values go into one arg() call, which fills the places in a single pass. With two
    // chained calls, a "%2" inside the file path would itself be replaced.
    showCriticalMessage(tr("Cannot write to '%1'.\nMake sure the file and folder have write "
                           "permission or store 'Preferences' in %2.")
                                .arg(iniFilePath(), tr("the system settings store")),
                        tr("OK"));
}

// Takes today's date as a parameter and reads no settings, so the result depends on the arguments
// alone.
bool MNMainWinImpl::automaticUpdateCheckDue(int session, const QDate &lastCheck, int interval,
                                            const QDate &today)
{
    // The count is still 0 until one initialised run has ended, so the first run does not check.
    if (session < 1)
        return false;
    int days = 0;
    if (interval == 0)
        days = 7;
    else if (interval == 1)
        days = 30;
    else
        return false;
    // Without a valid last date a check is due at once. With interval 0, a check made seven days
    // ago makes a new one due and one made six days ago does not.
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
    // Posting instead of calling lets initialise() finish first, as the event is delivered when
    // control is back in the event loop. Qt takes ownership of the posted event and deletes it.
    if (automaticUpdateCheckDue(session, settings->checkUpdatesLast(),
                                settings->checkUpdatesInterval(), QDate::currentDate()))
        QCoreApplication::postEvent(this, new QEvent(kUpdateCheckEvent));
}

void MNMainWinImpl::closeEvent(QCloseEvent *event)
{
    // Tested before this function takes its own lock, which would otherwise make every close look
    // busy.
    if (isApplicationBusy()) {
        showApplicationBusyMessage();
        event->ignore();
        return;
    }
    // Stays in force while the question and any saving are under way, so a second request to close
    // is refused instead of asking again.
    MNBusyLock lock;

    bool accept = true;
    if (m_document->needsSaving()) {
        switch (showWarningMessage(tr("Save changes to this plan?"), tr("Save"), tr("Don't save"),
                                   tr("Cancel"))) {
        case 0:
            // A plan opened read-only cannot be saved in place, so it needs a new name. If either
            // call returns false, the window stays open and the changes are kept.
            accept = m_readOnly ? saveAs(false) : savePlan();
            break;
        case 1:
            // The user chose to lose the changes: no backup is offered for them.
            userSettings()->setLastUnsavedBackup(QString(), QString());
            break;
        // Cancel, and any other answer that is not one of the two buttons above, keeps the window
        // open.
        default:
            accept = false;
            break;
        }
    }

    if (!accept) {
        event->ignore();
        return;
    }
    // Reached only when the window really closes, so a cancelled close leaves the stored geometry
    // alone. restoreWindowGeometry() reads the position back at the next start.
    MNUserSettings *settings = userSettings();
    settings->setWindowMaximised(isMaximized());
    settings->setWindowPosition(saveGeometry());
    event->accept();
}

QMenu *MNMainWinImpl::createPopupMenu()
{
    // QMainWindow would otherwise offer a context menu for hiding tool bars; a null result means
    // that no menu appears.
    return nullptr;
}

// ---- Hooks: each is filled by the part of the window that owns the feature.

// The shared printer; page set-up is enabled only when it is valid.
void MNMainWinImpl::createPrinter() { }

// The gender alternation value of the seating score, from solver/alternate_gender.
void MNMainWinImpl::applySeatingSettings() { }

// The table-plan and floor-plan scenes.
void MNMainWinImpl::createScenes() { }

// Guests under the pointer in the lists are marked on the floor plan.
void MNMainWinImpl::linkHoverMarks() { }

// Records crashes so that the next start can offer a problem report.
void MNMainWinImpl::installExceptionFilter() { }

// The getting-started window.
void MNMainWinImpl::showGettingStarted() { }

// The import wizard on a file named on the command line.
void MNMainWinImpl::showImportDialog(const QString &, const QString &) { }

// The bulk guest-property submenus of the Edit menu.
void MNMainWinImpl::createGuestPropertyMenus() { }

