/*
 * Runs the preferences dialog: stored user settings are copied into the form's controls, edited
 * there and written back on OK. The constructor sets the order: fixed texts and the style list,
 * then the control signals, then loadSettings(), then modification tracking. Loaded values
 * therefore reach the slots that enable and disable controls, but do not count as edits. On OK,
 * accept() compares a few old and new values and hands the rest to saveSettings(). The interface
 * scaling takes its own path through MNResolutionSettings, and m_styleNames, a map from lower-case
 * style keys to shown names, serves building, loading and saving the style choice.
 */
#include "mnpreferencesdlgimpl.h"

#include "mnappinfo.h"
#include "mnballoontips.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnmessages.h"
#include "mnpreferencesform.h"
#include "mnresolutionsettings.h"
#include "mnseating.h"
#include "mnsettingsstore.h"
#include "mnsignalblocker.h"
#include "mntitles.h"
#include "mntitlestable.h"
#include "mnusersettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QStyleFactory>
#include <QSysInfo>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

namespace {

// Interface scaling: combo position to Qt's rounding policy and back.
int prefsScalingPolicy(int index)
{
    // Positions 1 and 2 become policies 2 and 3, which are Ceil and Floor in Qt's enum. Position
    // 0, and also -1 for a combo without a selection, falls to the default and gives 5,
    // PassThrough.
    switch (index) {
    case 1:
        return 2;
    case 2:
        return 3;
    default:
        return 5;
    }
}

int prefsScalingIndex(int policy)
{
    // The inverse of prefsScalingPolicy() for 2, 3 and 5. Another policy is shown as position 0.
    // The two switches have to change together, because accept() compares the converted position
    // with the stored policy to decide whether anything changed.
    switch (policy) {
    case 2:
        return 1;
    case 3:
        return 2;
    default:
        return 0;
    }
}

} // namespace

MNPreferencesDlgImpl::MNPreferencesDlgImpl(QWidget *parent, MNDocument *document)
    : MNDialog(parent, true), m_ui(std::make_unique<MNPreferencesForm>()), m_document(document)
{
    // Has to come first: it creates the controls and the top-level layout that the rest of the
    // constructor reaches through m_ui and layout().
    m_ui->setupUi(this);
    setupDialog(false);

    MNPreferencesForm &ui = *m_ui;
    {
        // The position chosen in this block tells where the settings already live. It is not a
        // user's choice, so the combo must not announce it as a change.
        MNSignalBlocker blocker(ui.m_prefsLocationComboBox);
        ui.m_prefsLocationComboBox->addItem(
                tr("the native settings store (%1)").arg(nativeStoreLocation()));
        ui.m_prefsLocationComboBox->addItem(tr("a portable .ini file"));
        ui.m_prefsLocationComboBox->setToolTip(
                tr("Storing these preferences in a .ini file can be useful if you want Mensaro to "
                   "be portable (e.g. installed on a USB memory stick). \nThe .ini file location "
                   "is: %1\nSee 'Reference>Using on a USB drive' in the help more details.")
                        .arg(iniFilePath()));
        // Position 1 is the .ini entry added just above, so the order of the two addItem() calls
        // matters. Without a settings object the position is left alone.
        if (userSettings() && userSettings()->isPortable())
            ui.m_prefsLocationComboBox->setCurrentIndex(1);
    }
    ui.m_backupFolderBrowseButton->setText(tr("Browse..."));
    ui.m_termsTable->setShowGrid(true);
    ui.m_termsTable->setAlternatingRowColors(true);
    // The order of these entries is part of the setting: loadSettings() and saveSettings() convert
    // between position and stored value with mouseWheelComboIndex(), so inserting or moving an
    // entry needs a matching change there.
    ui.m_mouseWheelComboBox->addItems({ tr("Forward=zoom out (+Ctrl=scroll up)"),
                                        tr("Forward=zoom in (+Ctrl=scroll up)"),
                                        tr("Forward=scroll up (+Alt=left, +Ctrl=zoom out)") });
    ui.m_mouseWheelComboBox->setToolTip(tr("Set mouse wheel behaviour (hold down the Ctrl key to "
                                           "get alternative behaviour)."));
    // The style list has to exist before loadSettings(), which looks the stored style up in it.
    // The control signals are connected before loading so that loaded values update dependent
    // controls; tracking is connected afterwards, since many of its signals also fire when code
    // sets a value.
    buildStyleList();
    connectControls();
    loadSettings(userSettings());
    connectModificationTracking();
    clearModified();
    // Called directly because the signals behind these two updates fire on a change alone. An
    // empty stored folder put into an empty edit, or a radio button that was already checked,
    // would emit nothing and leave the state as the form had it.
    onCheckBackupFolderExists();
    updateStoppingCriteriaStatus();
    restoreDialogGeometry(this);
    // Every tab in view, whatever size was remembered, as far as the screen
    // allows.
    const QMargins margins = layout()->contentsMargins();
    // The width the tab bar would like, plus the layout's side margins and 16 pixels to spare. A
    // bar of 700 with margins of 9 on both sides gives 700 + 9 + 9 + 16 = 734.
    const int tabs = ui.m_tabWidget->tabBar()->sizeHint().width() + margins.left()
            + margins.right() + 16;
    if (tabs > width()) {
        const QScreen *shown = screen();
        // The width is held to nine tenths of the available screen: 734 stays 734 on a screen 1920
        // wide (limit 1728) but becomes 720 on one 800 wide. Without a known screen there is no
        // limit. The height remains as restored.
        resize(shown ? qMin(tabs, shown->availableGeometry().width() * 9 / 10) : tabs, height());
    }
}

MNPreferencesDlgImpl::~MNPreferencesDlgImpl()
{
    // Done on destruction, so the geometry is kept whether the dialog ended with OK or Cancel. The
    // widget part of the object still exists here, as base classes are destroyed after this body.
    saveWidgetGeometry(this);
}

void MNPreferencesDlgImpl::setCurrentTab(int tab)
{
    // The number is a page's position in the tab widget, so callers depend on the order of the
    // pages in the form. Qt ignores a position that does not exist and the current page stays.
    m_ui->m_tabWidget->setCurrentIndex(tab);
}

QSize MNPreferencesDlgImpl::sizeHint() const
{
    QSize hint = MNDialog::sizeHint();
    // Limits the preferred width, not the real one: a hint of 900 becomes 600 and one of 480
    // stays. The constructor may still widen the dialog past 600 to fit the tabs.
    hint.setWidth(qMin(hint.width(), 600));
    return hint;
}

QString MNPreferencesDlgImpl::helpTopic() const
{
    // The anchor is made from the visible tab text, without the mnemonic '&' and spaces and in
    // capitals: "Status &Bar" gives "STATUSBAR". Renaming a tab therefore changes the anchor that
    // the help page has to offer. With no current tab it stays empty and the topic ends in '#'.
    const int current = m_ui->m_tabWidget->currentIndex();
    QString anchor;
    if (current >= 0)
        anchor = m_ui->m_tabWidget->tabText(current).remove(QLatin1Char('&')).toUpper().remove(
                QLatin1Char(' '));
    return QStringLiteral("Preferences_window.htm#%1").arg(anchor);
}

void MNPreferencesDlgImpl::buildStyleList()
{
    // Keys are entered in lower case, and must be, since the lookups here and in loadSettings()
    // and styleKeyForName() lower the key before they search. The candidates are listed first and
    // those Qt cannot create are dropped below.
    m_styleNames.insert(QStringLiteral("windowsvista"), tr("Windows"));
    // The version string alone does not name the system, so another platform at version "11"
    // passes this test too. The filter against QStyleFactory::keys() then removes the entry unless
    // that style is really offered.
    if (QSysInfo::productVersion() == QLatin1String("11"))
        m_styleNames.insert(QStringLiteral("windows11"), tr("Windows 11"));
    m_styleNames.insert(QStringLiteral("fusion"), tr("Fusion"));
    const QStringList offered = QStyleFactory::keys();
    // keys() returns a separate list, so entries can be removed from m_styleNames while the loop
    // runs. The comparison ignores case because Qt may report "Fusion" where the map holds
    // "fusion".
    for (const QString &key : m_styleNames.keys()) {
        if (!offered.contains(key, Qt::CaseInsensitive))
            m_styleNames.remove(key);
    }
    QStringList keys = m_styleNames.keys();
    // Puts Fusion at the top if it survived the filter. The first entry added to an emptied combo
    // becomes the current one, so Fusion is also what remains selected when the running style is
    // not found below.
    if (keys.removeOne(QStringLiteral("fusion")))
        keys.prepend(QStringLiteral("fusion"));
    QComboBox *combo = m_ui->m_winStyleCombo;
    combo->clear();
    for (const QString &key : keys) {
        const QString name = m_styleNames.value(key.toLower());
        if (!name.isEmpty())
            combo->addItem(name);
    }
    // Styles made by Qt's factory carry their key as object name, which makes the running style
    // findable in the map. This selection is a starting point; loadSettings() replaces it when the
    // stored style is in the list.
    const QString running = m_styleNames.value(QApplication::style()->objectName().toLower());
    if (!running.isEmpty()) {
        const int index = combo->findText(running, Qt::MatchFixedString);
        if (index >= 0)
            combo->setCurrentIndex(index);
    }
}

QString MNPreferencesDlgImpl::styleKeyForName(const QString &name) const
{
    // Searches backwards from shown name to key, so the shown names have to differ from one
    // another, in translations as well. A name that is not in the map, such as the empty text of a
    // combo without a selection, gives an empty key, and saveSettings() stores that as the style.
    for (auto it = m_styleNames.cbegin(); it != m_styleNames.cend(); ++it) {
        if (m_styleNames.value(it.key().toLower()) == name)
            return it.key();
    }
    return QString();
}

void MNPreferencesDlgImpl::connectControls()
{
    // Runs before loadSettings(), so slots connected here to signals that code can trigger, such
    // as toggled and textChanged, already run while the stored values are filled in. They must
    // cope with controls that are not loaded yet.
    MNPreferencesForm &ui = *m_ui;
    connect(ui.m_buttonBox, &QDialogButtonBox::accepted, this, &MNPreferencesDlgImpl::accept);
    connect(ui.m_buttonBox, &QDialogButtonBox::rejected, this, &MNPreferencesDlgImpl::reject);
    connect(ui.m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNPreferencesDlgImpl::help);
    // The interval can be edited just while automatic backup is ticked. loadSettings() sets the
    // same state by hand, because toggled stays silent if the box already had the stored value.
    connect(ui.m_backupAutoCheckBox, &QCheckBox::toggled, ui.m_backupAutoSpinBox,
            &QSpinBox::setEnabled);

    // Titles and suffixes
    MNTitlesTable *titles = ui.m_titlesTable;
    connect(ui.m_addTitleButton, &QToolButton::clicked, titles, &MNTitlesTable::add);
    connect(ui.m_deleteTitleButton, &QToolButton::clicked, titles, &MNTitlesTable::del);
    connect(ui.m_upTitleButton, &QToolButton::clicked, titles, &MNTitlesTable::up);
    connect(ui.m_downTitleButton, &QToolButton::clicked, titles, &MNTitlesTable::down);
    connect(ui.m_sortTitleButton, &QToolButton::clicked, titles, &MNTitlesTable::sortByCol);
    connect(ui.m_clearTitlesButton, &QPushButton::clicked, titles, &MNTitlesTable::removeAllRows);
    MNSuffixesTable *suffixes = ui.m_suffixesTable;
    connect(ui.m_addSuffixButton, &QToolButton::clicked, suffixes, &MNSuffixesTable::add);
    connect(ui.m_deleteSuffixButton, &QToolButton::clicked, suffixes, &MNSuffixesTable::del);
    connect(ui.m_upSuffixButton, &QToolButton::clicked, suffixes, &MNSuffixesTable::up);
    connect(ui.m_downSuffixButton, &QToolButton::clicked, suffixes, &MNSuffixesTable::down);
    connect(ui.m_sortSuffixButton, &QToolButton::clicked, suffixes, &MNSuffixesTable::sortByCol);
    connect(ui.m_clearSuffixesButton, &QPushButton::clicked, suffixes,
            &MNSuffixesTable::removeAllRows);
    connect(titles, &QTableWidget::itemSelectionChanged, this,
            &MNPreferencesDlgImpl::titlesSelectionChanged);
    connect(suffixes, &QTableWidget::itemSelectionChanged, this,
            &MNPreferencesDlgImpl::suffixSelectionChanged);
    // Row counts change the buttons as much as the selection does.
    connect(titles, &MNTableWidget::contentChanged, this,
            &MNPreferencesDlgImpl::titlesSelectionChanged);
    connect(suffixes, &MNTableWidget::contentChanged, this,
            &MNPreferencesDlgImpl::suffixSelectionChanged);
    connect(titles, &MNTableWidget::contentChanged, this, &MNPreferencesDlgImpl::updateCoupleCombos);
    connect(ui.m_importTitlesButton, &QPushButton::clicked, this,
            &MNPreferencesDlgImpl::importTitles);
    connect(ui.m_importSuffixesButton, &QPushButton::clicked, this,
            &MNPreferencesDlgImpl::importSuffixes);
    connect(ui.m_titlesPasteButton, &QPushButton::clicked, this,
            &MNPreferencesDlgImpl::addTitlesList);
    connect(ui.m_suffixesPasteButton, &QPushButton::clicked, this,
            &MNPreferencesDlgImpl::addSuffixesList);
    connect(ui.m_ranksComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &MNPreferencesDlgImpl::onRanksComboChanged);

    // Names
    connect(ui.m_resetTableNameButton, &QPushButton::clicked, this,
            &MNPreferencesDlgImpl::resetTableName);
    connect(ui.m_resetRowNameButton, &QPushButton::clicked, this,
            &MNPreferencesDlgImpl::resetRowName);
    connect(ui.m_resetAnonNameButton, &QPushButton::clicked, this,
            &MNPreferencesDlgImpl::resetAnonName);
    connect(ui.m_resetDefaultDisplayNameButton, &QPushButton::clicked, this,
            &MNPreferencesDlgImpl::resetDefaultDisplayName);

    // Auto assign
    for (QRadioButton *radio : { ui.m_proximityAssignRadioButton, ui.m_precedenceAssignRadioButton,
                                 ui.m_randomAssignRadioButton })
        connect(radio, &QRadioButton::toggled, this, &MNPreferencesDlgImpl::updateSolverButtonStatus);
    // Switching between two of these buttons emits toggled twice, for the one going off and the
    // one going on. That does no harm to the spin boxes, as the slot works out their state afresh
    // from the buttons and does not use the signal's argument.
    for (QRadioButton *radio : { ui.m_solverSecondsRadioButton, ui.m_solverGenerationsRadioButton,
                                 ui.m_solverEitherRadioButton, ui.m_solverMNXDecidesRadioButton })
        connect(radio, &QRadioButton::toggled, this,
                &MNPreferencesDlgImpl::updateStoppingCriteriaStatus);

    // Status bar and terms
    connect(ui.m_statusBarLineEdit, &QLineEdit::textEdited, this,
            &MNPreferencesDlgImpl::onUpdateStatusBarPreview);
    connect(ui.m_statusBarLineEditResetButton, &QPushButton::clicked, this,
            &MNPreferencesDlgImpl::onResetStatusBarLineEdit);
    // activated comes from a user's pick and not from setCurrentIndex(), so code can move this
    // combo without entering the slot.
    connect(ui.m_termPaneCombo, qOverload<int>(&QComboBox::activated), this,
            &MNPreferencesDlgImpl::onChangeTermsPaneCombo);
    // cellChanged also fires when code fills a cell. Whoever fills the table has to block its
    // signals or accept that onTermsTableModified() runs for the filled cells.
    connect(ui.m_termsTable, &QTableWidget::cellChanged, this,
            &MNPreferencesDlgImpl::onTermsTableModified);
    connect(ui.m_resetTermDefaults, &QPushButton::clicked, this,
            &MNPreferencesDlgImpl::onResetTermDefaults);
    connect(ui.m_emailTermsButton, &QPushButton::clicked, this,
            &MNPreferencesDlgImpl::onEmailUsTerms);

    // Files, location and backups
    connect(ui.m_exportPrefsButton, &QPushButton::clicked, this,
            &MNPreferencesDlgImpl::onExportPrefs);
    connect(ui.m_importPrefsButton, &QPushButton::clicked, this,
            &MNPreferencesDlgImpl::onImportPrefs);
    // This signal also fires when code moves the combo. The constructor has set the initial
    // position before this connection exists, so opening the dialog does not look like a request
    // to move the settings.
    connect(ui.m_prefsLocationComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &MNPreferencesDlgImpl::onPrefsLocationChanged);
    connect(ui.m_backupFolderBrowseButton, &QPushButton::clicked, this,
            &MNPreferencesDlgImpl::onBackupFolderBrowse);
    // textChanged, unlike textEdited, also reports setText(), so a folder that is loaded or set by
    // code is checked just like a typed one.
    connect(ui.m_backupFolderLineEdit, &QLineEdit::textChanged, this,
            &MNPreferencesDlgImpl::onCheckBackupFolderExists);
}

void MNPreferencesDlgImpl::connectModificationTracking()
{
    MNPreferencesForm &ui = *m_ui;
    const auto modified = [this] { setModified(true); };
    // Check boxes and radio buttons on these pages are found by the search below, so a new one is
    // tracked without further work. A new combo, spin box or line edit has to be added by hand to
    // the lists that follow, and a new page to this one.
    const QList<QWidget *> tabs = { ui.m_generalTab, ui.m_autoTab, ui.m_proximityTab,
                                    ui.m_namesTab,   ui.m_titlesTab, ui.m_suffixesTab,
                                    ui.m_statusBarTab, ui.m_termsTab, ui.m_backupsTab,
                                    ui.m_warningTab, ui.tab };
    for (QWidget *page : tabs) {
        for (QAbstractButton *button : page->findChildren<QAbstractButton *>()) {
            // The search returns push and tool buttons too. They start actions and hold no
            // setting, so they are left out.
            if (qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button))
                connect(button, &QAbstractButton::toggled, this, modified);
        }
    }
    // activated reports a user's pick, even when the entry picked was already current, and ignores
    // changes made by code. Choosing the same style again therefore marks the dialog as modified.
    for (QComboBox *combo : { ui.m_winStyleCombo, ui.m_mouseWheelComboBox, ui.m_startOpenComboBox,
                              ui.m_checkForPlanUpdatedCombo, ui.m_allowAssignmentCombo,
                              ui.m_swUpdatesComboBox, ui.m_genderPlacementComboBox,
                              ui.m_seatOppositeScoringComboBox, ui.m_memberNameFormatCombo })
        connect(combo, qOverload<int>(&QComboBox::activated), this, modified);
    // currentIndexChanged needs a real change, but it also fires when code moves the combo or
    // refills it. Loading before these connections are made keeps the stored values from counting
    // as edits.
    for (QComboBox *combo :
         { ui.m_toolbarIconSizeComboBox, ui.m_buttonIconSizeComboBox, ui.m_defaultUnitsComboBox,
           ui.m_uiScalingComboBox, ui.m_coupleProximityComboBox,
           ui.m_familyAdultAdultProximityComboBox, ui.m_familyAdultChildProximityComboBox,
           ui.m_familyChildChildProximityComboBox, ui.m_groupProximityComboBox,
           ui.m_titlesSortComboBox, ui.m_suffixesSortComboBox })
        connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this, modified);
    for (QSpinBox *spin : { ui.m_imageMarginSpinBox, ui.m_solverSecondsSpinBox,
                            ui.m_solverGenerationsSpinBox, ui.m_backupAutoSpinBox })
        connect(spin, qOverload<int>(&QSpinBox::valueChanged), this, modified);
    // textChanged is needed here because the reset buttons write with setText(), which textEdited
    // would miss. A reset that leaves the text as it was emits nothing and marks nothing.
    for (QLineEdit *edit : { ui.m_resetTableNameEdit, ui.m_resetRowNameEdit, ui.m_resetAnonNameEdit,
                             ui.m_defaultDisplayNameEdit, ui.m_particulesEdit,
                             ui.m_backupFolderLineEdit })
        connect(edit, &QLineEdit::textChanged, this, modified);
    // These combos are saved by their text and not by position, so it is the text that is watched;
    // a typed title counts as well as a picked one.
    for (QComboBox *combo : { ui.m_firstCoupleTitleCombo, ui.m_secondCoupleTitleCombo })
        connect(combo, &QComboBox::editTextChanged, this, modified);
    connect(ui.m_titlesTable, &MNTableWidget::contentChanged, this, modified);
    connect(ui.m_suffixesTable, &MNTableWidget::contentChanged, this, modified);
    // Reports typing alone. Text put into this edit by code does not set the mark through this
    // connection.
    connect(ui.m_statusBarLineEdit, &QLineEdit::textEdited, this, modified);
}

void MNPreferencesDlgImpl::fillProximityCombo(QComboBox *combo, int proximity)
{
    // Emptied first so that a second call does not double the entries. The entries follow
    // proximityOrder(), and proximityToIndex() has to agree with that order, as does
    // proximityFromIndex(), which saveSettings() uses for the way back. An index outside the list
    // leaves the combo without a selection, and saving then keeps the stored value.
    combo->clear();
    for (int kind : MNGuest::proximityOrder())
        combo->addItem(QIcon(MNGuest::proximityIcon(kind, true)), MNGuest::proximityName(kind, false));
    combo->setCurrentIndex(MNGuest::proximityToIndex(proximity));
}

void MNPreferencesDlgImpl::loadSettings(MNUserSettings *s)
{
    // Without a settings object the controls keep the form's own values. accept() has the same
    // case and closes without saving.
    if (!s)
        return;
    MNPreferencesForm &ui = *m_ui;
    // Backups
    ui.m_backupSavedCheckBox->setChecked(s->backupOnSave());
    ui.m_backupAutoLayoutCheckBox->setChecked(s->backupOnAutoLayout());
    ui.m_backupExportCheckBox->setChecked(s->backupOnExport());
    ui.m_backupPrintCheckBox->setChecked(s->backupOnPrint());
    ui.m_backupAutoCheckBox->setChecked(s->autoBackupOn());
    // Set directly as well as through toggled, which is not emitted when the check box already had
    // this value.
    ui.m_backupAutoSpinBox->setEnabled(s->autoBackupOn());
    ui.m_backupAutoSpinBox->setValue(s->autoBackupInterval());
    ui.m_backupFolderLineEdit->setText(s->backupDir());
    ui.m_checkForBackupsAtStartCheckBox->setChecked(s->backupCheckAtStartup());
    ui.m_showToolTipsCheckBox->setChecked(s->showToolTips());
    // Warnings
    ui.m_warnOnDeleteGuestCheckBox->setChecked(s->warningDeleteGuest());
    ui.m_warnOnDeleteTableCheckBox->setChecked(s->warningDeleteTable());
    ui.m_warnOnAutoLayoutCheckBox->setChecked(s->warningAutoLayoutUnassign());
    ui.m_warnOnAutoLayoutTableOrderCheckBox->setChecked(s->warningAutoLayoutForceTableOrder());
    ui.m_warnOnDuplicateGuestNameCheckBox->setChecked(s->warningDuplicateGuest());
    ui.m_warnPrintWrongSize->setChecked(s->warningWrongPrintPageSize());
    ui.m_warnDiscardCheckBox->setChecked(s->warningDiscardChanges());
    ui.m_warnLargeFloorPlanImageCheckBox->setChecked(s->warningLargeFloorPlanImage());
    ui.m_warnLargeFloorPlanBackgroundImageCheckBox->setChecked(
            s->warningLargeFloorPlanBackgroundImage());
    ui.m_warnLargeStationeryImageCheckBox->setChecked(s->warningLargeStationeryImage());
    ui.m_warnPeriodicBackupCheckBox->setChecked(s->warningBackupHdd());
    ui.m_autoCapitaliseNames->setChecked(s->capitaliseNames());
    // Stopping criteria
    switch (s->solverStopCriteria()) {
    case 1:
        ui.m_solverSecondsRadioButton->setChecked(true);
        break;
    case 2:
        ui.m_solverGenerationsRadioButton->setChecked(true);
        break;
    case 3:
        ui.m_solverEitherRadioButton->setChecked(true);
        break;
    default:
        // Stands for a stored value other than 1, 2 or 3. saveSettings() writes 5 for this button,
        // so a stored 0, for instance, becomes 5 after OK.
        ui.m_solverMNXDecidesRadioButton->setChecked(true);
        break;
    }
    ui.m_solverSecondsSpinBox->setValue(s->solverMaxSeconds());
    ui.m_solverGenerationsSpinBox->setValue(s->solverMaxGenerationsUnimproved());
    ui.m_imageMarginSpinBox->setValue(s->exportFloorPlanMargin());
    ui.m_exportFloorPlanLargestCheckBox->setChecked(s->exportFloorPlanLargest());
    ui.m_socialDistancingCheckBox->setChecked(s->solverSocialDistancing());
    ui.m_alternateCheckBox->setChecked(s->solverAlternateGender());
    ui.m_seatOppositeScoringComboBox->setCurrentIndex(s->solverScoreOpposite());
    ui.m_genderPlacementComboBox->setCurrentIndex(s->solverCouplePlacement());
    // The wanted button is checked in both branches because Qt does not let the checked button of
    // an exclusive group be cleared with setChecked(false). This also has to come before the
    // assign method below, whose slot reads the table order.
    if (s->solverForceTableOrder())
        ui.m_assignTablesForceOrderRadio->setChecked(true);
    else
        ui.m_assignTablesAnyOrderRadio->setChecked(true);
    ui.m_allowAssignmentCombo->setCurrentIndex(s->assignmentRsvpAllow());
    ui.m_stampUserLineEdit->setText(s->userName());
    ui.m_mouseWheelComboBox->setCurrentIndex(mouseWheelComboIndex(s->mouseWheelZooms()));
    ui.m_fileLockingCheckBox->setChecked(s->fileLocking());
    ui.m_checkForPlanUpdatedCombo->setCurrentIndex(s->checkUpdatesToPlan());
    ui.m_toolbarTextCheckBox->setChecked(s->toolbarText());
    ui.m_hideCommonActionsCheckBox->setChecked(s->hideCommonToolbarIcons());
    ui.m_swUpdatesComboBox->setCurrentIndex(s->checkUpdatesInterval());
    // Names
    ui.m_resetTableNameEdit->setText(s->newTableName());
    ui.m_resetRowNameEdit->setText(s->newRowName());
    ui.m_resetAnonNameEdit->setText(s->newAnonName());
    ui.m_memberNameFormatCombo->setCurrentIndex(s->memberNameFormat());
    ui.m_defaultDisplayNameEdit->setText(s->defaultDisplayName());
    QStringList fields;
    // A plan is optional here. Without one, or with one that has no custom fields, the list stays
    // empty and the extra sentence drops out of the tool tip.
    if (m_document) {
        for (const MNCustomGuestField &field : m_document->customFields())
            fields << field.substitutionField();
    }
    const QString fieldSentence = fields.isEmpty()
            ? QString()
            : tr("\nYou can also use custom field(s): %1.").arg(fields.join(QStringLiteral(", ")));
    // Both texts go into one arg() call, which replaces %1 and %2 in a single pass. With two
    // chained calls, a custom field containing "%2" would be taken for a placeholder. The names in
    // braces are plain text to this call.
    ui.m_defaultDisplayNameEdit->setToolTip(
            tr("The default for constructing guest display names. It can be overridden for "
               "individual guests.\n\nThe guest title, first name, first name initials, last "
               "name, last name initials and suffix\nare substituted for {title}, {first}, {f}, "
               "{last}, {l} and {suffix}, respectively.%1\n\n%2\n\nThe default is:\n{title} "
               "{first} {last} {suffix}\n\nBut you could change it to, for example:\n{last}, "
               "{title} {f}<br><i>{suffix}</i>")
                    .arg(fieldSentence,
                         tr("The following HTML tags are supported:\nLine break: <br>\nBold: "
                            "<b>...</b>\nItalic: <i>...</i>\nBig: <big>...</big>\nSmall: "
                            "<small>...</small>")));
    ui.m_startOpenComboBox->setCurrentIndex(s->recentShowAtStart());
    ui.m_useNativeFileDialogsCheckBox->setChecked(s->useNativeFileDialogs());
    ui.m_defaultUnitsComboBox->setCurrentIndex(s->defaultUnits());
    ui.m_particulesEdit->setText(s->particles());
    ui.m_ignoreParticulesInSortCheckBox->setChecked(s->particlesIgnoredInSorting());
    ui.m_toolbarIconSizeComboBox->setCurrentIndex(s->toolbarIconSize());
    ui.m_buttonIconSizeComboBox->setCurrentIndex(s->buttonIconSize());
    fillProximityCombo(ui.m_coupleProximityComboBox, s->coupleProximity());
    fillProximityCombo(ui.m_familyAdultAdultProximityComboBox, s->familyAdultAdultProximity());
    fillProximityCombo(ui.m_familyAdultChildProximityComboBox, s->familyAdultChildProximity());
    fillProximityCombo(ui.m_familyChildChildProximityComboBox, s->familyChildChildProximity());
    fillProximityCombo(ui.m_groupProximityComboBox, s->groupProximity());
    // If the stored style is unknown or not offered on this system, the combo keeps what
    // buildStyleList() selected. Pressing OK then stores that style in place of the old one.
    const QString style = m_styleNames.value(s->windowsStyle().toLower());
    if (!style.isEmpty()) {
        const int index = ui.m_winStyleCombo->findText(style, Qt::MatchFixedString);
        if (index >= 0)
            ui.m_winStyleCombo->setCurrentIndex(index);
    }
    // Checking a button here runs updateSolverButtonStatus() if its state changes. With method 2
    // that slot may show a balloon tip, depending on the table order set above. A value outside 0
    // to 2 leaves the buttons alone, and saving then stores what they show.
    switch (s->autoAssignMethod()) {
    case 0:
        ui.m_proximityAssignRadioButton->setChecked(true);
        break;
    case 1:
        ui.m_randomAssignRadioButton->setChecked(true);
        break;
    case 2:
        ui.m_precedenceAssignRadioButton->setChecked(true);
        break;
    default:
        break;
    }
    ui.m_animateAutoAssignCheckBox->setChecked(s->autoAssignAnimation());
    loadTitles(s);
    loadSuffixes(s);
    loadStatusBarTab(s);
    loadTerms(s);
    // Read from its own settings class and not from s. saveSettings() does not write it either;
    // accept() does.
    ui.m_uiScalingComboBox->setCurrentIndex(
            prefsScalingIndex(MNResolutionSettings().highDpiScaleFactorRounding()));
    ui.m_fileLockingCheckBox->setVisible(true);
    ui.m_checkForPlanUpdatedLabel->setVisible(true);
    ui.m_checkForPlanUpdatedCombo->setVisible(true);
}

void MNPreferencesDlgImpl::saveSettings(MNUserSettings *s)
{
    if (!s)
        return;
    MNPreferencesForm &ui = *m_ui;
    // Moving the current cell away makes the view commit an editor that is still open. Without
    // these three calls, text being typed in a table when OK is pressed would be missing from the
    // rows read below.
    ui.m_titlesTable->setCurrentItem(nullptr);
    ui.m_suffixesTable->setCurrentItem(nullptr);
    ui.m_termsTable->setCurrentItem(nullptr);

    // General
    s->setShowToolTips(ui.m_showToolTipsCheckBox->isChecked());
    s->setToolbarText(ui.m_toolbarTextCheckBox->isChecked());
    s->setHideCommonToolbarIcons(ui.m_hideCommonActionsCheckBox->isChecked());
    s->setExportFloorPlanLargest(ui.m_exportFloorPlanLargestCheckBox->isChecked());
    s->setUseNativeFileDialogs(ui.m_useNativeFileDialogsCheckBox->isChecked());
    s->setFileLocking(ui.m_fileLockingCheckBox->isChecked());
    s->setToolbarIconSize(ui.m_toolbarIconSizeComboBox->currentIndex());
    s->setButtonIconSize(ui.m_buttonIconSizeComboBox->currentIndex());
    s->setCheckUpdatesToPlan(ui.m_checkForPlanUpdatedCombo->currentIndex());
    s->setRecentShowAtStart(ui.m_startOpenComboBox->currentIndex());
    s->setDefaultUnits(ui.m_defaultUnitsComboBox->currentIndex());
    s->setWindowsStyle(styleKeyForName(ui.m_winStyleCombo->currentText()));
    s->setExportFloorPlanMargin(ui.m_imageMarginSpinBox->value());
    // The same function converts in both directions, so a choice survives saving and loading as
    // long as mouseWheelComboIndex() is its own inverse. Keep that in mind when adding an entry.
    s->setMouseWheelZooms(mouseWheelComboIndex(ui.m_mouseWheelComboBox->currentIndex()));
    s->setAssignmentRsvpAllow(ui.m_allowAssignmentCombo->currentIndex());
    s->setUserName(ui.m_stampUserLineEdit->text());
    s->setCheckUpdatesInterval(ui.m_swUpdatesComboBox->currentIndex());

    // Auto assign
    s->setSolverForceTableOrder(ui.m_assignTablesForceOrderRadio->isChecked());
    // The numbers have to match the switch in loadSettings(): 1 random, 2 precedence, 0 proximity.
    // Proximity is the fallback, so 0 is also written when none of the three is checked.
    s->setAutoAssignMethod(ui.m_randomAssignRadioButton->isChecked()         ? 1
                                   : ui.m_precedenceAssignRadioButton->isChecked() ? 2
                                                                                   : 0);
    s->setAutoAssignAnimation(ui.m_animateAutoAssignCheckBox->isChecked());
    // Counterpart of the switch in loadSettings(). Both limits are stored below whatever is chosen
    // here, so a limit that is disabled now comes back when its criterion is selected again.
    s->setSolverStopCriteria(ui.m_solverSecondsRadioButton->isChecked()           ? 1
                                     : ui.m_solverGenerationsRadioButton->isChecked() ? 2
                                     : ui.m_solverEitherRadioButton->isChecked()      ? 3
                                                                                      : 5);
    s->setSolverMaxSeconds(ui.m_solverSecondsSpinBox->value());
    s->setSolverMaxGenerationsUnimproved(ui.m_solverGenerationsSpinBox->value());
    s->setSolverSocialDistancing(ui.m_socialDistancingCheckBox->isChecked());
    s->setSolverAlternateGender(ui.m_alternateCheckBox->isChecked());
    s->setSolverScoreOpposite(ui.m_seatOppositeScoringComboBox->currentIndex());
    s->setSolverCouplePlacement(ui.m_genderPlacementComboBox->currentIndex());

    // Proximities; a combo without a selection keeps the stored value.
    const auto proximity = [](QComboBox *combo, const std::function<void(int)> &set) {
        if (combo->currentIndex() >= 0)
            set(MNGuest::proximityFromIndex(combo->currentIndex()));
    };
    // The setter is passed as a function so that the test for a missing selection is written once
    // for the five combos.
    proximity(ui.m_coupleProximityComboBox, [s](int v) { s->setCoupleProximity(v); });
    proximity(ui.m_familyAdultAdultProximityComboBox,
              [s](int v) { s->setFamilyAdultAdultProximity(v); });
    proximity(ui.m_familyAdultChildProximityComboBox,
              [s](int v) { s->setFamilyAdultChildProximity(v); });
    proximity(ui.m_familyChildChildProximityComboBox,
              [s](int v) { s->setFamilyChildChildProximity(v); });
    proximity(ui.m_groupProximityComboBox, [s](int v) { s->setGroupProximity(v); });

    // Names
    s->setCapitaliseNames(ui.m_autoCapitaliseNames->isChecked());
    s->setNewTableName(ui.m_resetTableNameEdit->text());
    s->setNewRowName(ui.m_resetRowNameEdit->text());
    s->setNewAnonName(ui.m_resetAnonNameEdit->text());
    s->setDefaultDisplayName(ui.m_defaultDisplayNameEdit->text());
    s->setMemberNameFormat(ui.m_memberNameFormatCombo->currentIndex());
    s->setParticles(ui.m_particulesEdit->text());
    s->setParticlesIgnoredInSorting(ui.m_ignoreParticulesInSortCheckBox->isChecked());

    // Backups
    s->setBackupOnSave(ui.m_backupSavedCheckBox->isChecked());
    s->setBackupOnAutoLayout(ui.m_backupAutoLayoutCheckBox->isChecked());
    s->setBackupOnExport(ui.m_backupExportCheckBox->isChecked());
    s->setBackupOnPrint(ui.m_backupPrintCheckBox->isChecked());
    s->setAutoBackupOn(ui.m_backupAutoCheckBox->isChecked());
    s->setAutoBackupInterval(ui.m_backupAutoSpinBox->value());
    s->setBackupDir(ui.m_backupFolderLineEdit->text());
    s->setBackupCheckAtStartup(ui.m_checkForBackupsAtStartCheckBox->isChecked());

    // Warnings
    s->setWarningDeleteGuest(ui.m_warnOnDeleteGuestCheckBox->isChecked());
    s->setWarningDeleteTable(ui.m_warnOnDeleteTableCheckBox->isChecked());
    s->setWarningAutoLayoutUnassign(ui.m_warnOnAutoLayoutCheckBox->isChecked());
    s->setWarningAutoLayoutForceTableOrder(ui.m_warnOnAutoLayoutTableOrderCheckBox->isChecked());
    s->setWarningDuplicateGuest(ui.m_warnOnDuplicateGuestNameCheckBox->isChecked());
    s->setWarningWrongPrintPageSize(ui.m_warnPrintWrongSize->isChecked());
    s->setWarningDiscardChanges(ui.m_warnDiscardCheckBox->isChecked());
    s->setWarningLargeFloorPlanImage(ui.m_warnLargeFloorPlanImageCheckBox->isChecked());
    s->setWarningLargeFloorPlanBackgroundImage(
            ui.m_warnLargeFloorPlanBackgroundImageCheckBox->isChecked());
    s->setWarningLargeStationeryImage(ui.m_warnLargeStationeryImageCheckBox->isChecked());
    s->setWarningBackupHdd(ui.m_warnPeriodicBackupCheckBox->isChecked());

    // Titles, couple titles, suffixes, status bar, terms: last, in this order.
    QList<MNTitle> titles;
    // row() hands its values back through the arguments. They are declared inside the loop, so a
    // value it does not fill starts from empty, 0 or false and not from the row before.
    for (int r = 0; r < ui.m_titlesTable->rowCount(); ++r) {
        QString text;
        int gender = 0;
        int age = 0;
        bool vip = false;
        ui.m_titlesTable->row(r, text, gender, age, vip);
        MNTitle title;
        title.text = text;
        title.gender = gender;
        title.age = age;
        title.vip = vip;
        // The position in the table is the preference order, counted from 0: the third row gets
        // order 2. Moving rows up or down, or sorting them, thus changes what is stored.
        title.order = r;
        titles << title;
    }
    s->setTitles(titles);
    s->setCoupleFirstTitle(ui.m_firstCoupleTitleCombo->currentText());
    s->setCoupleSecondTitle(ui.m_secondCoupleTitleCombo->currentText());
    // Position 1 of the combo means preference order. Position 0, and also no selection, gives
    // false.
    s->setSortTitlesByPreferenceOrder(ui.m_titlesSortComboBox->currentIndex() == 1);
    QList<MNSuffix> suffixes;
    for (int r = 0; r < ui.m_suffixesTable->rowCount(); ++r) {
        QString text;
        ui.m_suffixesTable->row(r, text);
        MNSuffix suffix;
        suffix.text = text;
        suffix.order = r;
        suffixes << suffix;
    }
    s->setSuffixes(suffixes);
    s->setSortSuffixesByPreferenceOrder(ui.m_suffixesSortComboBox->currentIndex() == 1);
    s->setStatusBarText(ui.m_statusBarLineEdit->text());
    QTableWidget *terms = ui.m_termsTable;
    for (int r = 0; r < terms->rowCount(); ++r) {
        // QTableWidget returns null for a cell that never got an item, so a row lacking one of its
        // two cells is skipped. The first column is the key and the second the term stored for it.
        if (terms->item(r, 0) && terms->item(r, 1))
            s->setTerm(terms->item(r, 0)->text(), terms->item(r, 1)->text());
    }
    // Called once, after the loop has handed over the whole table.
    s->saveTerms();
}

void MNPreferencesDlgImpl::accept()
{
    MNUserSettings *s = userSettings();
    // With nowhere to store the values, OK still closes the dialog as accepted.
    if (!s) {
        QDialog::accept();
        return;
    }
    // Compared before saveSettings(), which overwrites the stored style; afterwards old and new
    // would be equal and the message would never appear. It is shown for a change to
    // "windowsvista" and not for a change away from it.
    const QString newStyle = styleKeyForName(m_ui->m_winStyleCombo->currentText());
    if (s->windowsStyle() != newStyle && newStyle == QLatin1String("windowsvista"))
        showInformationMessage(tr("When changing the style to '%1', you may need to restart %2 to "
                                  "avoid visual artefacts.")
                                       .arg(m_styleNames.value(newStyle), productName()),
                               tr("OK"));
    saveSettings(s);
    // The seating score reads the weight at every rescore.
    MNSeating::updateGenderAlternationValue();
    const int policy = prefsScalingPolicy(m_ui->m_uiScalingComboBox->currentIndex());
    MNResolutionSettings resolution;
    // Written, and the user told, just when the policy differs: with 5 stored, position 1 gives 2,
    // so 2 is saved and the message appears, while position 0 gives 5 and nothing happens. Qt
    // takes the rounding policy before the application object is created, hence the restart.
    if (policy != resolution.highDpiScaleFactorRounding()) {
        resolution.setHighDpiScaleFactorRounding(policy);
        showInformationMessage(tr("You need to exit and re-start %1 for changes to 'User "
                                  "interface scaling' to take effect.")
                                       .arg(productName()),
                               tr("OK"));
    }
    // Comes last, so that both messages appear while the dialog is still open.
    QDialog::accept();
}

// Names

void MNPreferencesDlgImpl::resetTableName()
{
    // The token is passed in through arg() to keep it out of the translated text, where a
    // translator could alter it. The edit then reads "Table {next_table_num}". Nothing is stored
    // until OK; the change marks the dialog as modified through textChanged.
    m_ui->m_resetTableNameEdit->setText(tr("Table %1").arg(QStringLiteral("{next_table_num}")));
}

void MNPreferencesDlgImpl::resetRowName()
{
    m_ui->m_resetRowNameEdit->setText(tr("Row %1").arg(QStringLiteral("{next_row_num}")));
}

void MNPreferencesDlgImpl::resetAnonName()
{
    // Here the token comes first, "{group_name} guest", but a translation can place %1 elsewhere.
    m_ui->m_resetAnonNameEdit->setText(tr("%1 guest").arg(QStringLiteral("{group_name}")));
}

void MNPreferencesDlgImpl::resetDefaultDisplayName()
{
    // Gives "{title} {first} {last} {suffix}", the default quoted in the tool tip that
    // loadSettings() builds; change both together. There is no tr() because the pattern holds
    // nothing but tokens and spaces.
    m_ui->m_defaultDisplayNameEdit->setText(
            QStringLiteral("%1 %2 %3 %4")
                    .arg(QStringLiteral("{title}"), QStringLiteral("{first}"),
                         QStringLiteral("{last}"), QStringLiteral("{suffix}")));
}

// Auto assign

void MNPreferencesDlgImpl::updateSolverButtonStatus()
{
    MNPreferencesForm &ui = *m_ui;
    // The animation, the stopping criteria and the layout options are available for the proximity
    // method alone. Disabling a box disables the controls inside it, but their values are kept and
    // still saved.
    const bool proximity = ui.m_proximityAssignRadioButton->isChecked();
    ui.m_animateAutoAssignCheckBox->setEnabled(proximity);
    ui.m_stopAfterBox->setEnabled(proximity);
    ui.m_layoutBox->setEnabled(proximity);
    // A hint and not a rule: the table order is left as it is. During loading the stored table
    // order is already in place when this runs, so the test does not judge the form's initial
    // state.
    if (ui.m_precedenceAssignRadioButton->isChecked()
        && !ui.m_assignTablesForceOrderRadio->isChecked())
        showBalloonTip(ui.m_assignTablesForceOrderRadio, QStringLiteral("set_precedence"),
                       tr("Auto assign tables/row"),
                       tr("'in order shown in Guests pane' is usually used with 'in the order "
                          "shown in the Schematic pane'."),
                       QString(), 10000);
}

void MNPreferencesDlgImpl::updateStoppingCriteriaStatus()
{
    MNPreferencesForm &ui = *m_ui;
    // "Either" uses both limits, so it enables both spin boxes. Seconds alone enables the first,
    // generations alone the second, and with the remaining button both are disabled.
    const bool either = ui.m_solverEitherRadioButton->isChecked();
    ui.m_solverSecondsSpinBox->setEnabled(ui.m_solverSecondsRadioButton->isChecked() || either);
    ui.m_solverGenerationsSpinBox->setEnabled(ui.m_solverGenerationsRadioButton->isChecked()
                                              || either);
}
