// The main window's form as the user meets it, before the window's own set-up runs.
#include "ui_mnmainwin.h"
#include "mntestmain.h"

#include <QActionGroup>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QtTest>

namespace {

// What a menu shows, in order: object names, "-" for a separator.
QStringList entryNames(const QList<QAction *> &actions)
{
    // Turns a list of actions into names that can be compared in one go, order included. An action
    // without an object name gives an empty string, which matches no expected entry. Hidden or
    // disabled entries are listed like the others, since only their place in the list is looked
    // at.
    QStringList names;
    for (const QAction *action : actions) {
        // Separators are sorted out first and all read "-", so where a menu is divided counts as
        // much as what it holds. For a submenu the name comes from the menu, because the action
        // that opens it is made by the menu and is not the named object of the form.
        if (action->isSeparator())
            names << QStringLiteral("-");
        else if (const QMenu *menu = QMenu::menuInAction(action))
            names << menu->objectName();
        else
            names << action->objectName();
    }
    return names;
}

} // namespace

// The form is set up once on a plain QMainWindow and then read by the tests, so the values are
// those of the form with nothing of the program's own window code applied. The tests share that
// window and must leave it as they found it; taskGroup(), which changes the checked task, builds a
// second one. Each function ending in _data supplies rows for the test of the same name, which Qt
// Test then runs once for each row.
class TestMainWinForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void window();
    void menuBar();
    void menuEntries_data();
    void menuEntries();
    void actions_data();
    void actions();
    void submenus_data();
    void submenus();
    void guestNameTips();
    void ampersandsAndHalfSign();
    void shortcutScope();
    void insertSeatInNoMenu();
    void toolBars_data();
    void toolBars();
    void toolBarsSideBySide();
    void taskGroup();

private:
    // Searches the window's children at all depths for an object of the given type and name, and
    // gives null if there is none. The callers therefore check the result before they use it, so
    // that a renamed object shows up as a failed row and does not crash the run. The type matters
    // too: a QMenu is not found when a QAction is asked for.
    template<typename T> T *find(const QString &name) const
    {
        return m_window->findChild<T *>(name);
    }

    // Made in initTestCase() and deleted in cleanupTestCase(). It owns the menus, actions and bars
    // of the form.
    QMainWindow *m_window = nullptr;
    // Holds plain pointers to the objects that setupUi() made under m_window, so it can be used
    // from initTestCase() until the window is deleted, not before or after.
    Ui::MNMainWin m_ui;
};

void TestMainWinForm::initTestCase()
{
    // Made once for all tests, not for each row as init() would do. It stays hidden at first, so
    // sizes are those of the form and not the result of a layout on the screen.
    m_window = new QMainWindow;
    m_ui.setupUi(m_window);
}

void TestMainWinForm::cleanupTestCase()
{
    // Takes the form's objects along, since they are children of the window; m_ui must not be used
    // after this.
    delete m_window;
}

void TestMainWinForm::window()
{
    QCOMPARE(m_window->objectName(), QStringLiteral("MNMainWin"));
    // "[*]" is the place where Qt puts the modified mark. Without it in the title,
    // setWindowModified() would have nowhere to show its state.
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Mensaro[*]"));
    QCOMPARE(m_window->whatsThis(), QStringLiteral("Main window"));
    QCOMPARE(m_window->size(), QSize(682, 524));
    QCOMPARE(m_window->iconSize(), QSize(32, 32));
    // An icon that was given a file name is not null even if the file is missing, so the picture
    // is looked up separately in the resources on the next line.
    QVERIFY(!m_window->windowIcon().isNull());
    QVERIFY(QFile::exists(QStringLiteral(":/pngs/app_logo_256.png")));
    // QMainWindow makes an empty menu bar or status bar when asked for one that was not set.
    // Comparing the pointers with the form's members shows that these are the form's own.
    QCOMPARE(m_window->menuBar(), m_ui.m_menuBar);
    QCOMPARE(m_window->statusBar(), m_ui.statusbar);
    QCOMPARE(m_window->centralWidget(), m_ui.centralwidget);
}

void TestMainWinForm::menuBar()
{
    QStringList titles;
    for (const QAction *action : m_ui.m_menuBar->actions())
        titles << action->text();
    QCOMPARE(titles,
             (QStringList { QStringLiteral("&File"), QStringLiteral("&Edit"),
                            QStringLiteral("&View"), QStringLiteral("&Insert"),
                            QStringLiteral("&Help") }));
    QCOMPARE(entryNames(m_ui.m_menuBar->actions()),
             (QStringList { "m_fileMenu", "m_editMenu", "m_viewMenu", "m_insertMenu",
                            "m_helpMenu" }));
}

void TestMainWinForm::menuEntries_data()
{
    // Each row names a menu and lists what it must show from top to bottom, with "-" for a
    // separator. A submenu appears in its parent's row under its own object name and has a row of
    // its own for its contents, as m_editAffinity does in Edit and again in "Proximity". A new
    // entry in the form therefore has to be added here in its exact place.
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("entries");

    // The separators belong to the expected list: an action that moves from one side of a "-" to
    // the other fails the row even if its order among the actions stays the same.
    QTest::newRow("File") << "m_fileMenu"
                          << QStringList { "m_fileNewAction",
                                           "m_fileOpenAction",
                                           "m_fileOpenRecentAction",
                                           "m_fileFindAction",
                                           "m_fileBackupsAction",
                                           "m_fileSaveAction",
                                           "m_fileSaveAsAction",
                                           "m_fileSaveAsTemplateAction",
                                           "-",
                                           "m_fileInfoAction",
                                           "m_fileBudgetAndNumbersAction",
                                           "-",
                                           "m_fileAutoLayoutAction",
                                           "m_fileMultiSeatingAction",
                                           "-",
                                           "m_fileImportAction",
                                           "m_fileExportAction",
                                           "-",
                                           "m_filePageSetupAction",
                                           "m_filePrintAction",
                                           "m_fileOrderPrintAction",
                                           "m_fileEmailPlanAction",
                                           "-",
                                           "m_fileCheckInGuestsAction",
                                           "-",
                                           "m_fileExitAction" };
    // Three of these entries are submenus: m_editGuestPropertyMenu, m_editTablePropertyMenu and
    // m_editAffinity. m_editInsertSeatAction is absent although its name begins like the others;
    // insertSeatInNoMenu() checks that no menu has it.
    QTest::newRow("Edit") << "m_editMenu"
                          << QStringList { "m_editUndoAction",
                                           "m_editRedoAction",
                                           "-",
                                           "m_editCopyAction",
                                           "-",
                                           "m_editGuestPropertyMenu",
                                           "m_editTablePropertyMenu",
                                           "m_editAffinity",
                                           "m_editShuffleSeatsAction",
                                           "m_editUnassignSeatAction",
                                           "m_editChangeGroupAction",
                                           "m_editReplaceTextAction",
                                           "-",
                                           "m_editRotateClockwiseAction",
                                           "m_editRotateAntiClockwiseAction",
                                           "m_editMoveToBackAction",
                                           "-",
                                           "m_editRemoveEmptySeatsAction",
                                           "m_editDeleteAction",
                                           "-",
                                           "m_editSelectAllAction",
                                           "-",
                                           "m_editPropertiesAction",
                                           "-",
                                           "m_editCustomFieldsAction",
                                           "m_editPreferencesAction" };
    // The names differ from the words the user sees. In actions_data() the first one,
    // m_editSetAffinityLovesAction, reads "&Next to" and the last, m_editSetAffinityHatesAction,
    // reads "No&t Near to". The neutral choice stands between the wishes for and against sitting
    // together.
    QTest::newRow("Proximity") << "m_editAffinity"
                               << QStringList { "m_editSetAffinityLovesAction",
                                                "m_editSetAffinityLikesAction",
                                                "m_editSetAffinityCouplesAction",
                                                "m_editSetAffinityNeutralAction",
                                                "m_editSetAffinityDislikesAction",
                                                "m_editSetAffinityHatesAction" };
    // The first entry opens the shape menu described in the next row, while the other three are
    // plain actions.
    QTest::newRow("Table Property")
            << "m_editTablePropertyMenu"
            << QStringList { "m_editTableShapeMenu", "m_editTableInsideColourAction",
                             "m_editTableSeatsAction", "m_editTableSizeAction" };
    // The shapes come in the same order as the tables in the Insert menu, from E-shaped to the row
    // of seats. A shape added to one of the two lists is best checked against the other.
    QTest::newRow("Shape")
            << "m_editTableShapeMenu"
            << QStringList { "m_editTableShapeToEShaped",      "m_editTableShapeToRectangular",
                             "m_editTableShapeToBanquet",      "m_editTableShapeToHead",
                             "m_editTableShapeToCustom",       "m_editTableShapeToCircular",
                             "m_editTableShapeToSemiCircular", "m_editTableShapeToOval",
                             "m_editTableShapeToSerpentine",   "m_editTableShapeToHalfSerpentine",
                             "m_editTableShapeToRow" };
    // Submenus and plain actions are mixed here. The names tell them apart: those ending in "Menu"
    // have their contents in a row further down, those ending in "Action" are entries in
    // themselves.
    QTest::newRow("Guest Property") << "m_editGuestPropertyMenu"
                                    << QStringList { "m_editAnonMenu",
                                                     "m_editTitleMenu",
                                                     "m_editFirstNameAction",
                                                     "m_editLastNameAction",
                                                     "m_editDisplayNameAction",
                                                     "m_editSuffixMenu",
                                                     "m_editGenderMenu",
                                                     "m_editAgeMenu",
                                                     "m_editMealMenu",
                                                     "m_editSpecialReqMenu",
                                                     "m_editNotesAction",
                                                     "m_editGuestImageMenu",
                                                     "m_editVIPMenu",
                                                     "m_editLockedMenu",
                                                     "m_editRSVPMenu",
                                                     "m_editGuestWorkPhoneAction",
                                                     "m_editGuestHomePhoneAction",
                                                     "m_editGuestMobilePhoneAction",
                                                     "m_editGuestEmailAction" };
    // This menu sets a pattern that the gender, age, VIP, locked and RSVP menus below repeat: the
    // fixed values first and a "Choose" action as the last entry.
    QTest::newRow("Anon") << "m_editAnonMenu"
                          << QStringList { "m_editAnonYesAction", "m_editAnonNoAction",
                                           "m_editAnonChooseAction" };
    QTest::newRow("Gender") << "m_editGenderMenu"
                            << QStringList { "m_editGenderUndefinedAction",
                                             "m_editGenderMaleAction", "m_editGenderFemaleAction",
                                             "m_editGenderChooseAction" };
    QTest::newRow("Age") << "m_editAgeMenu"
                         << QStringList { "m_editAgeAdultAction", "m_editAgeChildAction",
                                          "m_editAgeChooseAction" };
    QTest::newRow("VIP") << "m_editVIPMenu"
                         << QStringList { "m_editVIPYesAction", "m_editVIPNoAction",
                                          "m_editVIPChooseAction" };
    QTest::newRow("Locked") << "m_editLockedMenu"
                            << QStringList { "m_editLockedYesAction", "m_editLockedNoAction",
                                             "m_editLockedChooseAction" };
    QTest::newRow("RSVP") << "m_editRSVPMenu"
                          << QStringList { "m_editRSVPUnsetAction",     "m_editRSVPSentAction",
                                           "m_editRSVPAcceptedAction",  "m_editRSVPDeclinedAction",
                                           "m_editRSVPCancelledAction", "m_editRSVPArrivedAction",
                                           "m_editRSVPChooseAction" };
    // Filled by the guest multi-edit each time they are about to show.
    QTest::newRow("Title") << "m_editTitleMenu" << QStringList();
    QTest::newRow("Suffix") << "m_editSuffixMenu" << QStringList();
    QTest::newRow("Meal") << "m_editMealMenu" << QStringList();
    QTest::newRow("Special req.") << "m_editSpecialReqMenu" << QStringList();
    // Unlike the four menus above, this one holds an entry in the form already, so the expected
    // list is not empty.
    QTest::newRow("Image") << "m_editGuestImageMenu" << QStringList { "actionDummy" };
    // The five task actions come in the order of the steps, the same order as on the task tool bar
    // and in the action group that taskGroup() checks. The submenu below the separator has the
    // next row to itself.
    QTest::newRow("View") << "m_viewMenu"
                          << QStringList { "m_addGuestsTaskAction",   "m_setProximityTaskAction",
                                           "m_addTablesTaskAction",   "m_assignSeatsTaskAction",
                                           "m_printTaskAction",       "-",
                                           "m_viewShowSelectedInMenu" };
    QTest::newRow("Show selected in")
            << "m_viewShowSelectedInMenu"
            << QStringList { "m_viewShowInGuestsPaneAction",    "m_viewShowInGroupsPaneAction",
                             "m_viewShowInProximityPaneAction", "m_viewShowInFloorPlanPaneAction",
                             "m_viewShowInKorvelPaneAction",    "m_viewShowInSchematicPaneAction" };
    // The guest entries stand above the separator, the tables below it. The insert tool bar has
    // much the same actions but no separator, and puts the half serpentine last.
    QTest::newRow("Insert") << "m_insertMenu"
                            << QStringList { "m_insertGuestAction",
                                             "m_insertGuestCoupleAction",
                                             "m_insertFamilyGuestAction",
                                             "m_insertFriendsAction",
                                             "m_insertQuickGuestsAction",
                                             "-",
                                             "m_insertEShapedTableAction",
                                             "m_insertRectTableAction",
                                             "m_insertBanquetTableAction",
                                             "m_insertHeadTableAction",
                                             "m_insertCustomTableAction",
                                             "m_insertCircularTableAction",
                                             "m_insertSemiCircularTableAction",
                                             "m_insertOvalTableAction",
                                             "m_insertSerpentineTableAction",
                                             "m_insertHalfSerpentineTableAction",
                                             "m_insertSeatsRowAction" };
    // The names are compared exactly as they stand, and m_helpWebPage is the one here that does
    // not end in "Action".
    QTest::newRow("Help") << "m_helpMenu"
                          << QStringList { "m_helpContextSensitiveAction",
                                           "m_helpQuickStartAction",
                                           "m_helpTutorialAction",
                                           "m_helpExpertTipsAction",
                                           "-",
                                           "m_helpWebPage",
                                           "m_helpFaqPageAction",
                                           "-",
                                           "m_helpCheckUpdatesAction",
                                           "-",
                                           "m_helpSupportAction",
                                           "-",
                                           "m_helpAboutAction" };
}

void TestMainWinForm::menuEntries()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, entries);

    const QMenu *shown = find<QMenu>(menu);
    // Stops the row before the null menu would be used.
    QVERIFY(shown);
    // The whole list is compared, so a missing, an added and a moved entry all fail, and the
    // output gives the first index where the lists part.
    QCOMPARE(entryNames(shown->actions()), entries);
}

void TestMainWinForm::actions_data()
{
    // A row gives the state of one action as the form sets it. The object name is both the row's
    // name and the key by which actions() finds the action. The rows are a selection:
    // m_editTableShapeToOval, for one, has none, and the first and last name actions are checked
    // in guestNameTips().
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("iconText");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("statusTip");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<bool>("enabled");

    // The texts a user sees go through fromUtf8, because some contain "½", which takes two bytes
    // in UTF-8. Read as Latin-1 it would turn into two characters. Names, shortcuts and picture
    // names are plain ASCII, for which either reading gives the same.
    const auto row = [](const char *name, const char *text, const char *iconText,
                        const char *shortcut, const char *toolTip, const char *statusTip,
                        const char *icon, bool enabled) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(text)
                            << QString::fromUtf8(iconText) << QString::fromLatin1(shortcut)
                            << QString::fromUtf8(toolTip) << QString::fromUtf8(statusTip)
                            << QString::fromLatin1(icon) << enabled;
    };
    // Short names for the last column, which says whether the form itself starts the action
    // enabled. In the running window the states are updated later, as
    // refreshUpdatesTheActionsLater() in the window's event tests shows for Select All.
    const bool on = true;
    const bool off = false;

    // File
    row("m_fileNewAction", "&New", "New", "Ctrl+N", "New plan file.", "New plan file.",
        "new_64.png", on);
    // The icon text is the short label under a tool button. If none is set, Qt makes it from the
    // text by dropping the "&" and the dots, which would give "Open" here as well.
    row("m_fileOpenAction", "&Open...", "Open", "Ctrl+O", "Open existing plan file.",
        "Open existing plan file.", "open_64.png", on);
    row("m_fileOpenRecentAction", "Open &Recent...", "Recent", "Ctrl+Shift+O",
        "Open recently accessed plan files.", "Open recently accessed plan files.",
        "open_recent_64.png", on);
    // An empty shortcut or icon column is a statement too: the action must have no shortcut and no
    // picture.
    row("m_fileFindAction", "&Find...", "Find", "", "Find plan files on the harddisk.",
        "Find plan files on the harddisk.", "", on);
    row("m_fileBackupsAction", "Backups...", "Backups", "", "Shoe automatic backup plans.", "", "",
        on);
    row("m_fileSaveAction", "&Save", "Save", "Ctrl+S", "Save plan file.", "Save plan file.",
        "save_64.png", on);
    // Here the icon text must have been set in its own right: derived from "Save &As..." it would
    // read "Save As", with a capital A.
    row("m_fileSaveAsAction", "Save &As...", "Save as", "Ctrl+Shift+S",
        "Save plan file to different name/location.", "Save plan file to different name/location.",
        "", on);
    row("m_fileSaveAsTemplateAction", "Save As Temp&late...", "Save As Template", "",
        "Save as a template for future plans.", "Save as a template for future plans.", "", on);
    row("m_fileInfoAction", "Event &Information...", "Info", "Ctrl+Shift+I",
        "Show/edit general information about your event.",
        "Show/edit general information about your event.", "info_64.png", on);
    row("m_fileBudgetAndNumbersAction", "Numbers and &Budget...", "Numbers", "Ctrl+B",
        "Estimate attendee numbers and budget.", "Estimate attendee numbers and budget.",
        "calc_64.png", on);
    // The first of the File actions that start disabled. The others are export, print, order
    // print, email and check-in, while assigning multiple seatings starts enabled.
    row("m_fileAutoLayoutAction", "Auto Assi&gn Seats", "Auto assign", "Ctrl+L",
        "Automatically assign guests to seats.", "Automatically assign guests to seats.",
        "wand_64.png", off);
    row("m_fileMultiSeatingAction", "Auto Assign Multiple...", "Auto Assign Multiple", "",
        "Assign multiple seatings in one operation.", "Assign multiple seatings in one operation.",
        "", on);
    // Tool tip and status tip are separate texts. Here the status tip goes further and names the
    // kinds of file, so a change to one does not carry over to the other.
    row("m_fileImportAction", "Impor&t...", "Import", "Ctrl+I", "Import from file.",
        "Import guests from text, CSV or vCard file.", "import_64.png", on);
    row("m_fileExportAction", "&Export...", "Export", "Ctrl+E", "Export to file.",
        "Export to file.", "export_64.png", off);
    row("m_filePageSetupAction", "Page Set&up...", "Page Setup", "",
        "Change printer page settings.", "Change printer page settings.", "", on);
    row("m_filePrintAction", "&Print...", "Print", "Ctrl+P", "Print contents of pane.",
        "Print contents of pane.", "print_64.png", off);
    // Menu text and icon text double the ampersand to have one shown, as a single one marks a
    // mnemonic. The tips have no mnemonics and are written with a single "&".
    // ampersandsAndHalfSign() checks what Qt makes of the first two.
    row("m_fileOrderPrintAction", "Order Posters && &Cards", "Posters && cards", "",
        "Order posters & place cards.", "Order posters & place cards.", "order_print_64.png", off);
    row("m_fileEmailPlanAction", "E&mail Plan", "Email plan", "", "Email the plan file.",
        "Email the plan file.", "mail_64.png", off);
    // The number in the picture's name is the expected size in pixels, so this one has to be 32 by
    // 32 where most of its neighbours are 64.
    row("m_fileCheckInGuestsAction", "Chec&k-In Guests...", "Check-In", "",
        "Check-in arriving guests.", "Check-in arriving guests.", "barcode_32.png", off);
    row("m_fileExitAction", "E&xit", "Exit", "", "Exit Mensaro.", "Exit Mensaro.", "", on);

    // Edit
    row("m_editUndoAction", "&Undo", "Undo", "Ctrl+Z", "Undo last action.", "Undo last action.",
        "undo_64.png", off);
    row("m_editRedoAction", "&Redo", "Redo", "Ctrl+Y", "Redo last action.", "Redo last action.",
        "redo_64.png", off);
    // No shortcut is set in the form, while the other common edit commands around it, such as
    // undo, redo and delete, have theirs.
    row("m_editCopyAction", "&Copy", "Copy", "", "Copy contents of pane to clipboard.",
        "Copy contents of pane to clipboard.", "paste_64.png", off);
    row("m_editShuffleSeatsAction", "&Shuffle Seats...", "Shuffle Seats", "",
        "Shuffle selected guests 1 or more seats clockwise or anti-clockwise on the same table.",
        "Shuffle selected guests 1 or more seats clockwise or anti-clockwise on the same table.",
        "", off);
    row("m_editUnassignSeatAction", "U&nassign", "Unassign", "Ctrl+U", "Unassign guest from seat.",
        "Unassign guest from seat.", "", off);
    row("m_editChangeGroupAction", "Change &Group...", "Change group", "",
        "Move guest(s) to a different group.", "Move guest(s) to a different group.", "", off);
    row("m_editReplaceTextAction", "Rep&lace Text...", "Replace Text", "Ctrl+Shift+F",
        "Replace text in guest, group and table properties.",
        "Replace text in guest, group and table properties.", "replace_64.png", off);
    // The two tips differ by "item(s)" and "item", which the comparison notices.
    row("m_editRotateClockwiseAction", "Ro&tate Clockwise", "Rotate Clockwise", "Ctrl+Shift+.",
        "Rotate selected item(s) clockwise 45 degrees.",
        "Rotate selected item clockwise 45 degrees.", "rotate_64.png", off);
    // The counterpart of the row above, but with neither a shortcut nor a status tip.
    row("m_editRotateAntiClockwiseAction", "Rotate Anti-Clockwise", "Rotate Anti-Clockwise", "",
        "Rotate selected item(s) anti-clockwise 45 degrees.", "", "rotate_anticlockwise_32.png",
        off);
    row("m_editMoveToBackAction", "&Move to Back", "Move back", "",
        "Move the selected item behind others.", "Move the selected item behind.",
        "move_to_back_32.png", off);
    row("m_editRemoveEmptySeatsAction", "Remove &Empty Seats", "Remove Empty Seats", "",
        "Remove any seats and tables with no assigned guests.",
        "Remove any seats and tables with no assigned guests.", "", off);
    row("m_editDeleteAction", "&Delete", "Delete", "Del", "Delete selected item(s).",
        "Delete selected item(s).", "delete_64.png", off);
    row("m_editSelectAllAction", "Select &All", "Select All", "Ctrl+A",
        "Select all items in the current pane.", "Select all items.", "", off);
    row("m_editPropertiesAction", "&Properties...", "Properties", "Alt+Enter",
        "Show/edit properties of selected item.", "Show/edit properties of selected item.",
        "props_64.png", off);
    // This action and the preferences below are the two in the Edit block that start enabled; the
    // rest of it, undo to add seat, starts disabled.
    row("m_editCustomFieldsAction", "Custom F&ields...", "Custom Fields", "",
        "Edit guest custom fields.", "Edit guest custom fields.", "custom_field_32.png", on);
    row("m_editPreferencesAction", "Pre&ferences...", "Preferences", "Ctrl+,",
        "Show/edit user preferences.", "Show/edit user preferences.", "prefs_64.png", on);
    // In no menu of the menu bar, yet a child of the window like the others, so it is found by
    // name and has a shortcut.
    row("m_editInsertSeatAction", "&Add Seat", "Add Seat", "Ctrl+;",
        "Add another seat at each selected seat position.",
        "Add another seat at each selected seat position.", "", off);

    // Edit > Proximity
    row("m_editSetAffinityLovesAction", "&Next to", "Next to", "",
        "Place guests 'Next to' each other.", "Place guests 'Next to' each other.", "heart_64.png",
        on);
    // The proximity actions are enabled in themselves although m_editAffinity, the menu that holds
    // them, starts disabled according to submenus_data(). isEnabled() on an action tells its own
    // state, not that of a menu it sits in, so both tables are right side by side.
    row("m_editSetAffinityLikesAction", "N&ear to", "Near to", "",
        "Place guests 'Near to' each other.", "Place guests 'Near to' each other.", "happy_64.png",
        on);
    row("m_editSetAffinityCouplesAction", "Near not next to", "Near not next to", "",
        "Place guests 'Near not next to' each other.",
        "Place guests 'Near not next to' each other.", "yinyang_64.png", on);
    // The neutral choice has no picture, unlike the other five of this menu.
    row("m_editSetAffinityNeutralAction", "Ne&utral", "Neutral", "", "No proximity preference.",
        "No proximity preference.", "", on);
    row("m_editSetAffinityDislikesAction", "N&ot Next to", "Not Next to", "",
        "Place guests 'Not next to' each other.", "Place guests 'Not next to' each other.",
        "sad_64.png", on);
    row("m_editSetAffinityHatesAction", "No&t Near to", "Not Near to", "",
        "Place guests 'Not near to' each other.", "Place guests 'Not near to' each other.",
        "skull_64.png", on);

    // Edit > Table Property
    row("m_editTableInsideColourAction", "Colour...", "Colour", "",
        "Edit selected table colour/gradient/texture.",
        "Edit selected table colour/gradient/texture.", "", on);
    // A tool tip that Qt derives from the text would be "Seats" without the full stop, so the tip
    // here is one the form sets.
    row("m_editTableSeatsAction", "Seats...", "Seats", "", "Seats.", "", "", on);
    row("m_editTableSizeAction", "Size...", "Size", "", "Size.", "", "", on);
    row("m_editTableShapeToEShaped", "E-shaped", "E-shaped", "",
        "Change selected tables to E-shaped.", "Change selected tables to E-shaped.",
        "table_sprig_32.png", on);
    row("m_editTableShapeToSemiCircular", "Semi-circular", "Semi-circular", "",
        "Change selected tables to Semi-circular.", "Change selected tables to Semi-circular.",
        "table_semicircular_32.png", on);
    // The menu spells out "Half" while the label for a button uses the sign. The row thus also
    // shows that the sign comes through the form unharmed.
    row("m_editTableShapeToHalfSerpentine", "Half Serpentine", "½ Serpentine", "",
        "Change selected tables to Half Serpentine", "Change selected tables to Half Serpentine",
        "table_half_serpentine_32.png", on);
    row("m_editTableShapeToRow", "Row of Seats", "Row of Seats", "",
        "Change selected tables to Row of Seats.", "Change selected tables to Row of Seats.",
        "table_seats_32.png", on);

    // Edit > Guest Property
    row("m_editGenderMaleAction", "&Male", "Male", "", "Male.", "", "male_adult_32.png", on);
    row("m_editAgeChildAction", "&Child", "Child", "", "Child.", "", "unknown_child_32.png", on);
    // "&Yes" is the text of this action and of the next one, in two different menus. That is why
    // actions are looked up by object name and not by what they show.
    row("m_editVIPYesAction", "&Yes", "Yes", "", "Yes.", "", "star_64.png", on);
    row("m_editLockedYesAction", "&Yes", "Yes", "Ctrl+K", "Yes.", "", "lock_64.png", on);
    row("m_editLockedNoAction", "&No", "No", "Ctrl+Shift+K", "No.", "", "", on);
    // The doubled backslash is C++ spelling for a single one: the shortcut is Ctrl together with
    // the backslash key.
    row("m_editRSVPUnsetAction", "&Unset", "Unset", "Ctrl+\\", "Unset.", "", "", on);
    row("m_editRSVPSentAction", "&Sent", "Sent", "", "Sent.", "", "mail_64.png", on);
    row("m_editRSVPAcceptedAction", "&Accepted", "Accepted", "Ctrl+/", "Accepted.", "",
        "tick_64.png", on);
    row("m_editRSVPDeclinedAction", "&Declined", "Declined", "Ctrl+*", "Declined.", "",
        "decline_64.png", on);
    row("m_editRSVPCancelledAction", "&Cancelled", "Cancelled", "", "Cancelled.", "",
        "embarass_64.png", on);
    row("m_editRSVPArrivedAction", "A&rrived", "Arrived", "", "Arrived.", "", "arrived_64.png", on);
    // Here the status tip says what the action does while the tool tip merely repeats its name, so
    // the two columns must not be swapped.
    row("m_editDisplayNameAction", "&Display name...", "Display name", "", "Display name.",
        "Edit the display name for all selected guests.", "", on);
    row("m_editGuestEmailAction", "&Email...", "Email", "", "Guest email.", "", "", on);

    // View
    row("m_addGuestsTaskAction", "Add &Guests", "Guests", "Ctrl+1", "Step 1: Add guests to plan.",
        "Step 1: Add guests to plan.", "flowarrow1_64.png", on);
    // The number of the step stands in four places of a row: in the shortcut, in both tips and in
    // the picture's name, here Ctrl+2, "Step 2" twice and flowarrow2_64.png. Putting a step in
    // between means changing all of them in the rows that follow.
    row("m_setProximityTaskAction", "Set Pro&ximity", "Proximity", "Ctrl+2",
        "Step 2: Decide who to sit together/apart.", "Step 2: Decide who to sit together/apart.",
        "flowarrow2_64.png", on);
    row("m_addTablesTaskAction", "Add &Tables", "Tables", "Ctrl+3", "Step 3: Add tables to plan.",
        "Step 3: Add tables to plan.", "flowarrow3_64.png", on);
    row("m_assignSeatsTaskAction", "Assign &Seats", "Assign", "Ctrl+4",
        "Step 4: Assign guests to seats.", "Step 4: Assign guests to seats.", "flowarrow4_64.png",
        on);
    row("m_printTaskAction", "&Output", "Output", "Ctrl+5", "Step 5: Print/export plan.",
        "Step 5: Print/export plan.", "flowarrow5_64.png", on);
    // The shortcuts of this menu share the key D and differ by their modifiers: Ctrl+Shift here,
    // Alt+Shift for groups, Ctrl alone for the floor plan. The proximity pane has none.
    row("m_viewShowInGuestsPaneAction", "&Guests Pane", "Guests Pane", "Ctrl+Shift+D",
        "Show selected in Guests pane.", "Show selected in Guests pane.", "unknown_adult_32.png",
        on);
    row("m_viewShowInGroupsPaneAction", "G&roups Pane", "Groups Pane", "Alt+Shift+D",
        "Show selected in Groups Pane.", "Show selected in Groups Pane.", "group_32.png", on);
    row("m_viewShowInProximityPaneAction", "&Proximity Pane", "Proximity Pane", "",
        "Show selected in Proximity pane.", "Show selected in Proximity pane.", "heart_32.png", on);
    row("m_viewShowInFloorPlanPaneAction", "&Floor Plan Pane", "Floor Plan Pane", "Ctrl+D",
        "Show selected in Floor Plan pane.", "Show selected in Floor Plan pane.",
        "floor_plan_32.png", on);
    row("m_viewShowInKorvelPaneAction", "&Table Plan Pane", "Table Plan Pane", "Ctrl+Alt+D",
        "Show selected in Table Plan pane.", "Show selected in Table Plan pane.",
        "table_circular_32.png", on);
    row("m_viewShowInSchematicPaneAction", "&Schematic Pane", "Schematic Pane", "Ctrl+Alt+Shift+D",
        "Show selected in Schematic pane.", "Show selected in Schematic pane.", "schematic_32.png",
        on);

    // Insert
    row("m_insertGuestAction", "Single &Guest...", "Single", "Ctrl+G",
        "Click to insert a single guest.", "Insert single guest.", "unknown_adult_64.png", on);
    // The guest actions share the key G in the same way, with Alt, Shift or both added to Ctrl.
    // The combinations must stay distinct, because Qt treats a sequence that two active actions
    // claim as ambiguous and triggers neither.
    row("m_insertGuestCoupleAction", "Guest C&ouple...", "Couple", "Ctrl+Alt+G",
        "Click to insert insert a guest couple.", "Insert guest couple.", "couple_64.png", on);
    row("m_insertFamilyGuestAction", "Guest &Family...", "Family", "Ctrl+Shift+G",
        "Click to insert a guest family.", "Insert guest family.", "family_64.png", on);
    row("m_insertFriendsAction", "Guest Gro&up...", "Group", "Ctrl+Alt+Shift+G",
        "Click to insert a guest group.", "Insert guest group.", "group_64.png", on);
    row("m_insertQuickGuestsAction", "&Quick Add Guests...", "Quick add", "Ctrl+J",
        "Quick add guests window.", "Quick add guests window.", "scratchpad_64.png", on);
    row("m_insertEShapedTableAction", "&E-shaped Table...", "E-shaped", "Ctrl+H",
        "Click to insert an E-shaped table.", "Insert E-shaped table.", "table_sprig_64.png", on);
    // The key R runs through this row, the banquet and head tables and, at the end of the block,
    // the row of seats with Ctrl+Alt+Shift+R. The next free combination for a new table should be
    // looked for across the whole block.
    row("m_insertRectTableAction", "&Rectangular Table...", "Rectangle", "Ctrl+R",
        "Click to insert a rectangular table.", "Insert rectangular table.", "table_square_64.png",
        on);
    row("m_insertBanquetTableAction", "&Banquet Table...", "Banquet", "Ctrl+Alt+R",
        "Click to insert a banquet table.", "Insert banquet table.", "table_banquet_64.png", on);
    row("m_insertHeadTableAction", "&Head Table...", "Head", "Ctrl+Shift+R",
        "Click to insert a head table.", "Insert head table.", "table_head_64.png", on);
    row("m_insertCustomTableAction", "&Custom Table...", "Custom", "Ctrl+Shift+M",
        "Click to insert a custom table.", "Insert custom table.", "table_custom_64.png", on);
    row("m_insertCircularTableAction", "Circular &Table...", "Circle", "Ctrl+T",
        "Click to insert a circular table.", "Insert circular table.", "table_circular_64.png", on);
    row("m_insertSemiCircularTableAction", "&Semi-Circular Table...", "Semi-circle", "Ctrl+Alt+T",
        "Click to insert a semi-circular table.", "Insert semi-circular table.",
        "table_semicircular_64.png", on);
    row("m_insertOvalTableAction", "O&val Table...", "Oval", "Ctrl+Shift+T",
        "Click to insert an oval table.", "Insert oval table.", "table_oval_64.png", on);
    row("m_insertSerpentineTableAction", "Ser&pentine Table...", "Serpentine", "Ctrl+Shift+H",
        "Click to insert a half circle serpentine (curved) table.",
        "Insert serpentine (curved) table.", "table_serpentine_64.png", on);
    // The tip speaks of a quarter circle where the serpentine above has a half circle, which is
    // the difference between the two tables.
    row("m_insertHalfSerpentineTableAction", "H&alf Serpentine Table...", "½ Serpentine",
        "Ctrl+Alt+H", "Click to insert a quarter circle serpentine (curved) table.",
        "Insert half serpentine (curved) table", "table_half_serpentine_64.png", on);
    row("m_insertSeatsRowAction", "Ro&w of Seats...", "Seat row", "Ctrl+Alt+Shift+R",
        "Click to insert a row of seats.", "Insert row of seats.", "table_seats_64.png", on);

    // Help
    row("m_helpContextSensitiveAction", "Mensaro &Help", "Mensaro Help", "F1", "Mensaro Help.",
        "Mensaro help.", "help_64.png", on);
    // The two tips differ in capitals alone. The comparison is case-sensitive, so each has to be
    // written as the form has it.
    row("m_helpQuickStartAction", "&Quick Start Guide", "Quick Start Guide", "",
        "Quick Start Guide.", "Quick start guide.", "", on);
    row("m_helpTutorialAction", "&Tutorial", "Tutorial", "", "Step-by-step tutorial.",
        "Step-by-step tutorial.", "", on);
    row("m_helpExpertTipsAction", "E&xpert Tips", "Expert Tips", "", "Expert Tips.", "", "", on);
    row("m_helpWebPage", "Web &Pages", "Web Pages", "", "Web Pages.", "Web pages.", "web_64.png",
        on);
    row("m_helpFaqPageAction", "&FAQ Page", "FAQ Page", "", "Frequently Asked Questions web page.",
        "Frequently Asked Questions web page.", "", on);
    row("m_helpCheckUpdatesAction", "&Check for Updates", "Check for Updates", "",
        "Check for latest version of software.", "Check for latest version of software.",
        "web_download_64.png", on);
    row("m_helpSupportAction", "Technical &Support...", "Technical Support", "",
        "Technical Support.", "Technical support.", "tech_support_64.png", on);
    row("m_helpAboutAction", "&About...", "About", "", "About Mensaro.", "About Mensaro.", "", on);
}

void TestMainWinForm::actions()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, iconText);
    QFETCH(QString, shortcut);
    QFETCH(QString, toolTip);
    QFETCH(QString, statusTip);
    QFETCH(QString, icon);
    QFETCH(bool, enabled);

    // Looked up afresh for each row, and checked for null before its properties are read. A row
    // then stops at the first property that differs, so the later ones are compared after that one
    // is put right.
    const QAction *action = find<QAction>(name);
    QVERIFY(action);
    QCOMPARE(action->text(), text);
    QCOMPARE(action->iconText(), iconText);
    // The text is parsed into a key sequence and the keys are compared, not the spelling. An empty
    // text gives an empty sequence, which equals that of an action without a shortcut.
    QCOMPARE(action->shortcut(), QKeySequence(shortcut));
    QCOMPARE(action->toolTip(), toolTip);
    QCOMPARE(action->statusTip(), statusTip);
    QCOMPARE(action->isEnabled(), enabled);
    // Holds for the disabled actions as well: the form greys them out but hides none of those
    // listed.
    QCOMPARE(action->isVisible(), true);
    // Without a picture in the row the action must have none at all, so an icon added to the form
    // has to be entered in the table.
    if (icon.isEmpty()) {
        QVERIFY(action->icon().isNull());
    } else {
        // The picture exists and is drawn at the size its name promises.
        const QString path = QStringLiteral(":/pngs/") + icon;
        // Checked before the icon itself, as an icon made from a missing file would still not be
        // null. The path is printed so that the failing picture can be found.
        QVERIFY2(QFile::exists(path), qPrintable(path));
        QVERIFY(!action->icon().isNull());
        // Takes the part after the last underscore and then what stands before the dot.
        // "rotate_anticlockwise_32.png" gives "32.png" and then 32, however many underscores the
        // name has. A name without a number there gives 0, which the size of a real picture cannot
        // match.
        const int size = icon.section(QLatin1Char('_'), -1).section(QLatin1Char('.'), 0, 0).toInt();
        // The picture is loaded straight from the resources, so its true size is measured and not
        // one that an icon has scaled it to.
        QCOMPARE(QImage(path).size(), QSize(size, size));
    }
}

void TestMainWinForm::submenus_data()
{
    // Each row describes a menu that opens from another menu. There is one column for the tips
    // because tool tip and status tip must be the same for these menus, unlike for the actions.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("tips");
    QTest::addColumn<bool>("hasIcon");
    QTest::addColumn<bool>("enabled");

    // The same split as in actions_data(): object names are read as Latin-1, texts for the user as
    // UTF-8.
    const auto row = [](const char *name, const char *parent, const char *title, const char *tips,
                        bool hasIcon, bool enabled) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent)
                            << QString::fromUtf8(title) << QString::fromUtf8(tips) << hasIcon
                            << enabled;
    };
    // The title's "&" stands before the last letter, so y is the mnemonic. It is part of the
    // compared text.
    row("m_editGuestPropertyMenu", "m_editMenu", "Guest Propert&y",
        "Change a guest property for multiple guests in a single operation", false, true);
    row("m_editTablePropertyMenu", "m_editMenu", "Ta&ble Property",
        "Edit multiple tables in a single operation.", false, true);
    // Starts disabled until the command enablement first looks at the selection.
    row("m_editAffinity", "m_editMenu", "Pro&ximity", "Set desired proximity", false, false);
    // The parent is itself a submenu of Edit, so the shape menu lies two levels down. The column
    // names the direct parent, not the menu of the menu bar.
    row("m_editTableShapeMenu", "m_editTablePropertyMenu", "Shape", "Edit selected table shape.",
        false, true);
    row("m_editAnonMenu", "m_editGuestPropertyMenu", "&Anon",
        "Edit the 'Anon' status for all selected guests", false, true);
    row("m_editTitleMenu", "m_editGuestPropertyMenu", "&Title",
        "Edit the title for all selected guests", false, true);
    row("m_editSuffixMenu", "m_editGuestPropertyMenu", "&Suffix",
        "Edit the suffix for all selected guests", false, true);
    // The first row with a picture. The column asks just whether there is one, not which, so
    // exchanging the picture does not fail the test while removing it does.
    row("m_editGenderMenu", "m_editGuestPropertyMenu", "&Gender",
        "Edit the gender for all selected guests", true, true);
    row("m_editAgeMenu", "m_editGuestPropertyMenu", "A&ge", "Edit the age for all selected guests",
        true, true);
    row("m_editMealMenu", "m_editGuestPropertyMenu", "&Meal",
        "Edit the meal for all selected guests", true, true);
    row("m_editSpecialReqMenu", "m_editGuestPropertyMenu", "Special re&q.",
        "Edit the special requirements for all selected guests", true, true);
    // An empty tips column means that both tips must be empty.
    row("m_editGuestImageMenu", "m_editGuestPropertyMenu", "&Image", "", false, true);
    row("m_editVIPMenu", "m_editGuestPropertyMenu", "&VIP",
        "Edit the VIP status for all selected guests", true, true);
    row("m_editLockedMenu", "m_editGuestPropertyMenu", "Loc&ked",
        "Edit the locked status for all selected guests", true, true);
    row("m_editRSVPMenu", "m_editGuestPropertyMenu", "&RSVP",
        "Edit the RSVP status for all selected guests", false, true);
    row("m_viewShowSelectedInMenu", "m_viewMenu", "S&how selected in", "", false, true);
}

void TestMainWinForm::submenus()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QString, title);
    QFETCH(QString, tips);
    QFETCH(bool, hasIcon);
    QFETCH(bool, enabled);

    const QMenu *menu = find<QMenu>(name);
    QVERIFY(menu);
    // A menu without a parent would have no name to compare, so this is checked before the parent
    // is used.
    QVERIFY(menu->parentWidget());
    QCOMPARE(menu->parentWidget()->objectName(), parent);
    QCOMPARE(menu->title(), title);
    QCOMPARE(menu->toolTip(), tips);
    // Both tips are held against the same column. A menu given just one of them in the form fails
    // here or on the line before.
    QCOMPARE(menu->statusTip(), tips);
    QCOMPARE(!menu->icon().isNull(), hasIcon);
    QCOMPARE(menu->isEnabled(), enabled);
    // The menu and the action that stands for it in the parent menu each have an enabled state.
    // The user sees the action's, greyed or not, so it is checked together with the menu's own.
    QCOMPARE(menu->menuAction()->isEnabled(), enabled);
}

void TestMainWinForm::guestNameTips()
{
    // These two actions have no row in actions_data(). They are checked here for the "What's this"
    // text as well, which actions() does not look at, and it must equal the status tip.
    const QString first = QStringLiteral("Edit the first name for all selected guests.");
    QCOMPARE(m_ui.m_editFirstNameAction->text(), QStringLiteral("&First name..."));
    QCOMPARE(m_ui.m_editFirstNameAction->statusTip(), first);
    QCOMPARE(m_ui.m_editFirstNameAction->whatsThis(), first);

    const QString last = QStringLiteral("Edit the last name for all selected guests.");
    QCOMPARE(m_ui.m_editLastNameAction->text(), QStringLiteral("&Last name..."));
    QCOMPARE(m_ui.m_editLastNameAction->statusTip(), last);
    QCOMPARE(m_ui.m_editLastNameAction->whatsThis(), last);
}

void TestMainWinForm::ampersandsAndHalfSign()
{
    // "&&" shows one ampersand; the single "&" still marks C as the mnemonic.
    QCOMPARE(QKeySequence::mnemonic(m_ui.m_fileOrderPrintAction->text()),
             QKeySequence(Qt::ALT | Qt::Key_C));
    // "Posters && cards" has nothing but the doubled ampersand, so no letter is marked and the
    // sequence is empty.
    QCOMPARE(QKeySequence::mnemonic(m_ui.m_fileOrderPrintAction->iconText()), QKeySequence());

    // The one-half sign survives the form's encoding as a single character.
    const QString half = m_ui.m_insertHalfSerpentineTableAction->iconText();
    // U+00BD is the one-half sign. Had its two UTF-8 bytes been read as Latin-1, the first
    // character would be U+00C2 and the sign would come second.
    QCOMPARE(half.at(0), QChar(0x00BD));
    // Everything after the first character must be the plain word with its space, which rules out
    // a second stray character.
    QCOMPARE(half.mid(1), QStringLiteral(" Serpentine"));
}

void TestMainWinForm::shortcutScope()
{
    // New and Open also work from the tool windows beside the main window.
    QCOMPARE(m_ui.m_fileNewAction->shortcutContext(), Qt::ApplicationShortcut);
    // ApplicationShortcut makes the keys work whichever window of the program is active, while
    // WindowShortcut needs the action's own window to be the active one.
    QCOMPARE(m_ui.m_fileOpenAction->shortcutContext(), Qt::ApplicationShortcut);
    // This action and the two below stand for those that keep Qt's default scope, so that Delete,
    // for example, does not reach the main window while another window of the program has the
    // keyboard.
    QCOMPARE(m_ui.m_fileSaveAction->shortcutContext(), Qt::WindowShortcut);
    QCOMPARE(m_ui.m_editDeleteAction->shortcutContext(), Qt::WindowShortcut);
    QCOMPARE(m_ui.m_addGuestsTaskAction->shortcutContext(), Qt::WindowShortcut);
}

void TestMainWinForm::insertSeatInNoMenu()
{
    // Offered only by the panes' context menus, so no menu of the menu bar shows it.
    const QList<QMenu *> menus = m_window->findChildren<QMenu *>();
    // findChildren() goes through all depths, so the submenus are covered along with the menus of
    // the menu bar. On failure the name of the menu is printed.
    for (const QMenu *menu : menus)
        QVERIFY2(!menu->actions().contains(m_ui.m_editInsertSeatAction),
                 qPrintable(menu->objectName()));
}

void TestMainWinForm::toolBars_data()
{
    // Area and orientation travel as plain integers, and toolBars() casts the values it reads in
    // the same way before comparing. The entries use the notation of the menu rows.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("area");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QStringList>("entries");

    // The same actions, in the same order, as at the top of the View menu. A menu entry and its
    // button are one QAction, so they are checked and enabled together.
    QTest::newRow("task") << "m_taskToolBar"
                          << "Task toolbar" << int(Qt::TopToolBarArea) << int(Qt::Horizontal)
                          << QStringList { "m_addGuestsTaskAction", "m_setProximityTaskAction",
                                           "m_addTablesTaskAction", "m_assignSeatsTaskAction",
                                           "m_printTaskAction" };
    // Draws on both the File and the Edit menu, in an order of its own. The separators of those
    // menus have no counterpart here.
    QTest::newRow("main") << "m_mainToolBar"
                          << "Main toolbar" << int(Qt::TopToolBarArea) << int(Qt::Horizontal)
                          << QStringList { "m_fileNewAction",        "m_fileOpenAction",
                                           "m_fileOpenRecentAction", "m_fileSaveAction",
                                           "m_fileInfoAction",       "m_fileBudgetAndNumbersAction",
                                           "m_editCopyAction",       "m_editPropertiesAction",
                                           "m_editDeleteAction",     "m_fileAutoLayoutAction",
                                           "m_fileOrderPrintAction", "m_filePrintAction",
                                           "m_fileEmailPlanAction",  "m_fileExportAction" };
    // The half serpentine comes last here, after the row of seats, unlike the Insert menu.
    QTest::newRow("insert") << "m_insertToolBar"
                            << "Insert toolbar" << int(Qt::LeftToolBarArea) << int(Qt::Vertical)
                            << QStringList { "m_fileImportAction",
                                             "m_insertGuestAction",
                                             "m_insertGuestCoupleAction",
                                             "m_insertFamilyGuestAction",
                                             "m_insertFriendsAction",
                                             "m_insertQuickGuestsAction",
                                             "m_insertEShapedTableAction",
                                             "m_insertRectTableAction",
                                             "m_insertBanquetTableAction",
                                             "m_insertHeadTableAction",
                                             "m_insertCustomTableAction",
                                             "m_insertCircularTableAction",
                                             "m_insertSemiCircularTableAction",
                                             "m_insertOvalTableAction",
                                             "m_insertSerpentineTableAction",
                                             "m_insertSeatsRowAction",
                                             "m_insertHalfSerpentineTableAction" };
}

void TestMainWinForm::toolBars()
{
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(int, area);
    QFETCH(int, orientation);
    QFETCH(QStringList, entries);

    QToolBar *bar = find<QToolBar>(name);
    // Checked before use, like each result of find().
    QVERIFY(bar);
    // The bar must belong to the main window itself, as a tool bar inside another widget would
    // have no area to compare below.
    QCOMPARE(bar->parentWidget(), m_window);
    QCOMPARE(bar->windowTitle(), title);
    QCOMPARE(bar->toolTip(), title);
    QCOMPARE(bar->whatsThis(), title);
    // The window tells where it has docked the bar. Together with the orientation this fixes the
    // insert bar as a column at the left and the other two as rows at the top.
    QCOMPARE(int(m_window->toolBarArea(bar)), area);
    QCOMPARE(int(bar->orientation()), orientation);
    QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    // A bar that can be neither moved nor floated stays where the form puts it, which
    // toolBarsSideBySide() relies on when it compares positions.
    QVERIFY(!bar->isMovable());
    QVERIFY(!bar->isFloatable());
    // A break before a bar would start a new line in its area. Without one the main bar can stand
    // next to the task bar.
    QVERIFY(!m_window->toolBarBreak(bar));
    // Separators would show as "-" and fail the comparison.
    QCOMPARE(entryNames(bar->actions()), entries);
}

void TestMainWinForm::toolBarsSideBySide()
{
    // The bars get their real positions when the window is laid out for showing, so they cannot be
    // compared while it is hidden.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // Task tool bar first, the main tool bar beside it on the same line.
    QCOMPARE(m_ui.m_mainToolBar->y(), m_ui.m_taskToolBar->y());
    // All positions here are relative to the window, as the bars and the central widget are its
    // direct children, so they can be compared with each other.
    QVERIFY(m_ui.m_mainToolBar->x() > m_ui.m_taskToolBar->x());
    // The left tool bar area lies outside the central widget, so the insert bar must start further
    // left.
    QVERIFY(m_ui.m_insertToolBar->x() < m_ui.centralwidget->x());
    // Leaves the shared window hidden, as the test found it.
    m_window->hide();
}

void TestMainWinForm::taskGroup()
{
    // A fresh window: choosing tasks changes the checked state.
    QMainWindow window;
    // Holds pointers into the local window, whose children go with it at the end of the test; the
    // shared m_ui is left alone.
    Ui::MNMainWin ui;
    ui.setupUi(&window);

    // Serves as the expected order of the group and as the list for the check that each task can
    // be checked at all, without which an exclusive group would have nothing to switch.
    const QList<QAction *> tasks { ui.m_addGuestsTaskAction, ui.m_setProximityTaskAction,
                                   ui.m_addTablesTaskAction, ui.m_assignSeatsTaskAction,
                                   ui.m_printTaskAction };
    QVERIFY(ui.m_taskActionGroup->isExclusive());
    QCOMPARE(ui.m_taskActionGroup->actions(), tasks);
    for (QAction *task : tasks)
        QVERIFY(task->isCheckable());
    // The form starts with the first step chosen, before anything has been triggered.
    QCOMPARE(ui.m_taskActionGroup->checkedAction(), ui.m_addGuestsTaskAction);

    // trigger() acts like a click, so it goes through the same path as the button and the menu
    // entry. The group then unchecks the former task by itself.
    ui.m_addTablesTaskAction->trigger();
    QCOMPARE(ui.m_taskActionGroup->checkedAction(), ui.m_addTablesTaskAction);
    QVERIFY(!ui.m_addGuestsTaskAction->isChecked());

    // Choosing the checked task again keeps it checked and is still reported.
    QSignalSpy chosen(ui.m_taskActionGroup, &QActionGroup::triggered);
    // For a checkable action outside an exclusive group a second trigger would uncheck it. The
    // group keeps it checked, but the triggered signal is still sent, so code connected to it
    // hears of the repeated choice.
    ui.m_addTablesTaskAction->trigger();
    QCOMPARE(ui.m_taskActionGroup->checkedAction(), ui.m_addTablesTaskAction);
    // Has to come before last(), which needs at least one recorded signal. The test asks for a
    // report, not for an exact number of them.
    QVERIFY(!chosen.isEmpty());
    // The signal carries the action as its first argument, so a receiver can tell which task was
    // chosen without asking the group.
    QCOMPARE(chosen.last().at(0).value<QAction *>(), ui.m_addTablesTaskAction);
}

// As the class with Q_OBJECT is declared in this source file, the moc output is included after it.
MN_TEST_MAIN(TestMainWinForm)
#include "tst_mainwinform.moc"
