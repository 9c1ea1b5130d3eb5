// The widgets of the preferences dialog, built in code: eleven tabs whose
// controls carry the object names the rest of the program and the tests use.
#pragma once

#include <QCoreApplication>

// Forward declarations are enough because the class holds only pointers to these types. A source
// file that calls into a widget must include that widget's full header itself.
class MNSuffixesTable;
class MNTitlesTable;
class QCheckBox;
class QComboBox;
class QDialog;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QWidget;

// A plain class rather than a QObject: it holds raw pointers and has no destructor that deletes
// them, so widget lifetime rests with Qt's parent-child ownership. Copying the object would copy
// the pointers, not the controls. Every pointer starts as null, so nothing here may be
// dereferenced before setupUi has assigned it, nor after the dialog's widgets have been destroyed.
class MNPreferencesForm
{
    // Supplies tr() without deriving from QObject. The class name given here is the translation
    // context, so renaming it detaches existing translations from their strings.
    Q_DECLARE_TR_FUNCTIONS(MNPreferencesForm)
public:
    void setupUi(QDialog *dialog);

    QTabWidget *m_tabWidget = nullptr;
    // A button box only emits accepted and rejected; the dialog closes or saves through whatever
    // is connected to those signals.
    QDialogButtonBox *m_buttonBox = nullptr;

    // General
    QWidget *m_generalTab = nullptr;
    QCheckBox *m_showToolTipsCheckBox = nullptr;
    QCheckBox *m_toolbarTextCheckBox = nullptr;
    QCheckBox *m_hideCommonActionsCheckBox = nullptr;
    QCheckBox *m_exportFloorPlanLargestCheckBox = nullptr;
    QCheckBox *m_useNativeFileDialogsCheckBox = nullptr;
    QCheckBox *m_fileLockingCheckBox = nullptr;
    // An empty combo box, or one with no selection, reports a currentIndex of -1, so check for
    // that before using the index for a lookup.
    QComboBox *m_toolbarIconSizeComboBox = nullptr;
    QComboBox *m_buttonIconSizeComboBox = nullptr;
    QLabel *m_checkForPlanUpdatedLabel = nullptr;
    QComboBox *m_checkForPlanUpdatedCombo = nullptr;
    QComboBox *m_startOpenComboBox = nullptr;
    QComboBox *m_defaultUnitsComboBox = nullptr;
    // Qt does not hide a label along with the control beside it. Code that hides the combo must
    // hide this label too, which needs a pointer to it.
    QLabel *m_winStyleLabel = nullptr;
    QComboBox *m_winStyleCombo = nullptr;
    // A new QSpinBox accepts 0 to 99 and clamps anything else, so the range has to be set before
    // the value: setValue(500) on an untouched box leaves 99.
    QSpinBox *m_imageMarginSpinBox = nullptr;
    QComboBox *m_mouseWheelComboBox = nullptr;
    QComboBox *m_allowAssignmentCombo = nullptr;
    QLineEdit *m_stampUserLineEdit = nullptr;
    QComboBox *m_uiScalingComboBox = nullptr;
    QComboBox *m_swUpdatesComboBox = nullptr;
    QComboBox *m_prefsLocationComboBox = nullptr;

    // Auto assign
    QWidget *m_autoTab = nullptr;
    // Radio buttons with the same parent exclude one another by default. Independent sets of
    // choices on one page therefore need separate parent widgets or button groups, or picking in
    // one set would clear the other.
    QRadioButton *m_assignTablesAnyOrderRadio = nullptr;
    QRadioButton *m_assignTablesForceOrderRadio = nullptr;
    QRadioButton *m_proximityAssignRadioButton = nullptr;
    QRadioButton *m_precedenceAssignRadioButton = nullptr;
    QRadioButton *m_randomAssignRadioButton = nullptr;
    QCheckBox *m_animateAutoAssignCheckBox = nullptr;
    // Disabling or hiding a group box does the same to the controls inside it, so they need no
    // separate handling.
    QGroupBox *m_stopAfterBox = nullptr;
    QRadioButton *m_solverMNXDecidesRadioButton = nullptr;
    QRadioButton *m_solverSecondsRadioButton = nullptr;
    QSpinBox *m_solverSecondsSpinBox = nullptr;
    QRadioButton *m_solverGenerationsRadioButton = nullptr;
    QSpinBox *m_solverGenerationsSpinBox = nullptr;
    QRadioButton *m_solverEitherRadioButton = nullptr;
    QGroupBox *m_layoutBox = nullptr;
    QCheckBox *m_socialDistancingCheckBox = nullptr;
    QCheckBox *m_alternateCheckBox = nullptr;
    QComboBox *m_seatOppositeScoringComboBox = nullptr;
    QComboBox *m_genderPlacementComboBox = nullptr;

    // Proximities
    QWidget *m_proximityTab = nullptr;
    QComboBox *m_coupleProximityComboBox = nullptr;
    QComboBox *m_familyAdultAdultProximityComboBox = nullptr;
    QComboBox *m_familyAdultChildProximityComboBox = nullptr;
    QComboBox *m_familyChildChildProximityComboBox = nullptr;
    QComboBox *m_groupProximityComboBox = nullptr;

    // Names
    QWidget *m_namesTab = nullptr;
    QCheckBox *m_autoCapitaliseNames = nullptr;
    QLineEdit *m_resetTableNameEdit = nullptr;
    // Push buttons in a QDialog are autoDefault unless told otherwise, so pressing Enter in a line
    // edit can click one.
    QPushButton *m_resetTableNameButton = nullptr;
    QLineEdit *m_resetRowNameEdit = nullptr;
    QPushButton *m_resetRowNameButton = nullptr;
    QLineEdit *m_resetAnonNameEdit = nullptr;
    QPushButton *m_resetAnonNameButton = nullptr;
    QLineEdit *m_defaultDisplayNameEdit = nullptr;
    QPushButton *m_resetDefaultDisplayNameButton = nullptr;
    QComboBox *m_memberNameFormatCombo = nullptr;
    QLineEdit *m_particulesEdit = nullptr;
    QCheckBox *m_ignoreParticulesInSortCheckBox = nullptr;

    // Titles
    QWidget *m_titlesTab = nullptr;
    // Gender, age and VIP are held in combo boxes placed over the cells, so read entries through
    // the table's row() instead of taking item text from those columns.
    MNTitlesTable *m_titlesTable = nullptr;
    QToolButton *m_addTitleButton = nullptr;
    QToolButton *m_deleteTitleButton = nullptr;
    QToolButton *m_upTitleButton = nullptr;
    QToolButton *m_downTitleButton = nullptr;
    QToolButton *m_sortTitleButton = nullptr;
    QPushButton *m_clearTitlesButton = nullptr;
    QPushButton *m_importTitlesButton = nullptr;
    QPushButton *m_titlesPasteButton = nullptr;
    QComboBox *m_ranksComboBox = nullptr;
    QComboBox *m_titlesSortComboBox = nullptr;
    QComboBox *m_firstCoupleTitleCombo = nullptr;
    QComboBox *m_secondCoupleTitleCombo = nullptr;

    // Suffixes
    QWidget *m_suffixesTab = nullptr;
    MNSuffixesTable *m_suffixesTable = nullptr;
    QToolButton *m_addSuffixButton = nullptr;
    QToolButton *m_deleteSuffixButton = nullptr;
    QToolButton *m_upSuffixButton = nullptr;
    QToolButton *m_downSuffixButton = nullptr;
    QToolButton *m_sortSuffixButton = nullptr;
    QPushButton *m_clearSuffixesButton = nullptr;
    QPushButton *m_importSuffixesButton = nullptr;
    QPushButton *m_suffixesPasteButton = nullptr;
    QComboBox *m_suffixesSortComboBox = nullptr;

    // Status bar
    QWidget *m_statusBarTab = nullptr;
    QLabel *m_statusBarLabel = nullptr;
    // Calling setText emits textChanged but not textEdited, so anything that must follow a
    // programmatic reset as well as typing has to listen to textChanged.
    QLineEdit *m_statusBarLineEdit = nullptr;
    QPushButton *m_statusBarLineEditResetButton = nullptr;
    QLineEdit *m_previewStatusBarLineEdit = nullptr;

    // Terms
    QWidget *m_termsTab = nullptr;
    QComboBox *m_termPaneCombo = nullptr;
    QPushButton *m_emailTermsButton = nullptr;
    QPushButton *m_resetTermDefaults = nullptr;
    // QTableWidget::item() returns null for a cell that was never given an item, so test the
    // result before reading text.
    QTableWidget *m_termsTable = nullptr;

    // Backups
    QWidget *m_backupsTab = nullptr;
    QCheckBox *m_backupSavedCheckBox = nullptr;
    QCheckBox *m_backupAutoLayoutCheckBox = nullptr;
    QCheckBox *m_backupExportCheckBox = nullptr;
    QCheckBox *m_backupPrintCheckBox = nullptr;
    // A check box emits toggled only when its state really changes. Loading false into an
    // unchecked box emits nothing, so the enabled state of dependent controls must also be set
    // once directly.
    QCheckBox *m_backupAutoCheckBox = nullptr;
    QSpinBox *m_backupAutoSpinBox = nullptr;
    QLineEdit *m_backupFolderLineEdit = nullptr;
    QPushButton *m_backupFolderBrowseButton = nullptr;
    QLabel *m_backupFolderWarningLabel = nullptr;
    QCheckBox *m_checkForBackupsAtStartCheckBox = nullptr;

    // Warnings
    QWidget *m_warningTab = nullptr;
    // Unlike radio buttons, check boxes are not exclusive by default, so these can share a parent
    // and still be set in any combination.
    QCheckBox *m_warnOnDeleteGuestCheckBox = nullptr;
    QCheckBox *m_warnOnDeleteTableCheckBox = nullptr;
    QCheckBox *m_warnOnAutoLayoutCheckBox = nullptr;
    QCheckBox *m_warnOnAutoLayoutTableOrderCheckBox = nullptr;
    QCheckBox *m_warnOnDuplicateGuestNameCheckBox = nullptr;
    QCheckBox *m_warnPrintWrongSize = nullptr;
    QCheckBox *m_warnDiscardCheckBox = nullptr;
    QCheckBox *m_warnLargeFloorPlanImageCheckBox = nullptr;
    QCheckBox *m_warnLargeFloorPlanBackgroundImageCheckBox = nullptr;
    QCheckBox *m_warnLargeStationeryImageCheckBox = nullptr;
    QCheckBox *m_warnPeriodicBackupCheckBox = nullptr;

    // Transfer
    QWidget *tab = nullptr;
    QPushButton *m_exportPrefsButton = nullptr;
    // Widgets keep their own state, so replacing stored preferences does not change what the tabs
    // show until each control is set again.
    QPushButton *m_importPrefsButton = nullptr;
};
