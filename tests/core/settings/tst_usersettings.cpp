/*
 * Checks the settings store by driving its typed accessors and comparing what they return with the
 * raw keys and files underneath. A table of key, default, sample value and accessor pairs feeds
 * the default and round-trip tests. The remaining tests cover counters, one-time flags, text
 * encodings, read-only imports, copying between ini and native stores, and preference files. Many
 * tests work on a fixture or temporary folder of their own, but the native store lives in one
 * temporary home shared by the whole run. That home must be set up before a store is opened, and a
 * test that fills the native store clears it again.
 */
#include "mnappinfo.h"
#include "mnfiles.h"
#include "mnresolutionsettings.h"
#include "mnsettingsstore.h"
#include "mnsystem.h"
#include "mntestsupport.h"
#include "mntitles.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QtTest>

#include <functional>

#include <sys/stat.h>

namespace {

// One key of the settings tables, reached through its typed accessors.
struct KeyCase
{
    // Full key with its group, such as "solver/maxSeconds". It doubles as the test row's name and
    // as the lookup argument of keyCase(), so it has to be unique in the table.
    QString key;
    // What the getter must return on a store where the key was never written.
    QVariant defaultValue;
    QVariant sample; // a value other than the default; invalid when there is no setter
    // Calls the getter and wraps its result in a QVariant, so that settings of different types fit
    // one table and one test body.
    std::function<QVariant(MNUserSettings &)> get;
    // Empty for settings without a setter. roundTrip_data() tests this member to leave such rows
    // out, so a row with a setter must fill it.
    std::function<void(MNUserSettings &, const QVariant &)> set;
};

// Both values share the parameter T, so default and sample must have exactly the same type or
// deduction fails. That is why the rows spell out QString() or QByteArray() instead of passing
// bare literals.
template<typename T, typename Get, typename Set>
KeyCase plain(const char *key, const T &defaultValue, const T &sample, Get get, Set set)
{
    // The member pointers are captured by value, so the returned case stays usable after this call
    // ends. The setter lambda turns the QVariant back into T before passing it on.
    return { QString::fromLatin1(key), QVariant::fromValue(defaultValue),
             QVariant::fromValue(sample),
             [get](MNUserSettings &s) { return QVariant::fromValue((s.*get)()); },
             [set](MNUserSettings &s, const QVariant &v) { (s.*set)(v.value<T>()); } };
}

// Builds a case for a getter that has no matching setter. It takes part in defaults() but not in
// roundTrip().
template<typename T, typename Get> KeyCase readOnly(const char *key, const T &defaultValue, Get get)
{
    // The invalid QVariant and the null setter go together: without a setter there is no sample to
    // store.
    return { QString::fromLatin1(key), QVariant::fromValue(defaultValue), QVariant(),
             [get](MNUserSettings &s) { return QVariant::fromValue((s.*get)()); }, nullptr };
}

using Folder = QString (MNUserSettings::*)(const QString &) const;
using SetFolder = void (MNUserSettings::*)(const QString &);

// Folder getters take a fallback from the caller, so they do not fit plain(). The case passes an
// empty fallback, which makes the expected default an empty string.
KeyCase folder(const char *key, Folder get, SetFolder set)
{
    // The sample already ends in a slash. The getter adds one where it is lacking, so "/tmp/plans"
    // would come back as "/tmp/plans/" and the round trip would not compare equal.
    return { QString::fromLatin1(key), QString(), QStringLiteral("/tmp/plans/"),
             [get](MNUserSettings &s) { return QVariant((s.*get)(QString())); },
             [set](MNUserSettings &s, const QVariant &v) { (s.*set)(v.toString()); } };
}

// The RSVP probabilities share one getter and one setter that take the state as an argument, so
// the state is bound into the lambdas here.
KeyCase probability(const char *key, int state, int defaultValue)
{
    // The sample is derived from the default and so always differs from it: 50 gives 57 and 0
    // gives 7. For the accepted state 100 gives 107, so the round trip also needs the store to
    // keep a value above 100 unchanged.
    return { QString::fromLatin1(key), defaultValue, defaultValue + 7,
             [state](MNUserSettings &s) { return QVariant(s.rsvpProbability(state)); },
             [state](MNUserSettings &s, const QVariant &v) {
                 s.setRsvpProbability(state, v.toInt());
             } };
}

// The braces are part of the stored text. The getter is expected to return the placeholders as
// they stand, not filled in.
const QString kStatusBarText = QStringLiteral(
        "Guests: {guests}, Assigned: {assigned}, Unassigned: {unassigned}, Seats: {seats}, "
        "Score: {score}");

// initTestCase() puts this name into the USER variable, and the table expects it back as the
// default of misc/user_name. Both must use the same constant.
const QString kTestUser = QStringLiteral("mensaro-tester");

// Every key of the tables with a getter, with its default and, where it has
// a setter, another value to store.
QList<KeyCase> keyCases()
{
    using S = MNUserSettings;
    // The default of the three "last update" timestamps, midnight in local time because no time
    // zone is given.
    const QDateTime start2000(QDate(2000, 1, 1), QTime(0, 0));
    const QDateTime later(QDate(2024, 5, 6), QTime(7, 8, 9));
    const QString text = QStringLiteral("changed text");
    // A sample must differ from the default, since roundTrip() first checks that the getter does
    // not already return it. Some defaults depend on the environment, such as the backups folder,
    // the user name and the measurement units, so the table has to be built after initTestCase()
    // has run.
    return {
        readOnly("MNX_Prefs/version", QString(), &S::prefsVersion),
        plain("first_help_show", true, false, &S::firstHelpShow, &S::setFirstHelpShow),

        plain("solver/auto_assign_method", 0, 2, &S::autoAssignMethod, &S::setAutoAssignMethod),
        plain("solver/stopCriteria2", 5, 3, &S::solverStopCriteria, &S::setSolverStopCriteria),
        plain("solver/maxSeconds", 600, 60, &S::solverMaxSeconds, &S::setSolverMaxSeconds),
        plain("solver/maxGenerationsUnimproved", 100, 250, &S::solverMaxGenerationsUnimproved,
              &S::setSolverMaxGenerationsUnimproved),
        plain("solver/auto_assign_animation", true, false, &S::autoAssignAnimation,
              &S::setAutoAssignAnimation),
        plain("solver/force_table_order", false, true, &S::solverForceTableOrder,
              &S::setSolverForceTableOrder),
        plain("solver/couple_placment", 0, 2, &S::solverCouplePlacement,
              &S::setSolverCouplePlacement),
        plain("solver/score_opposite", 0, 1, &S::solverScoreOpposite, &S::setSolverScoreOpposite),
        plain("solver/social_distancing", false, true, &S::solverSocialDistancing,
              &S::setSolverSocialDistancing),
        plain("solver/alternate_gender", true, false, &S::solverAlternateGender,
              &S::setSolverAlternateGender),

        plain("backup/on_save", true, false, &S::backupOnSave, &S::setBackupOnSave),
        plain("backup/on_autolayout", true, false, &S::backupOnAutoLayout,
              &S::setBackupOnAutoLayout),
        plain("backup/on_export", true, false, &S::backupOnExport, &S::setBackupOnExport),
        plain("backup/on_print", true, false, &S::backupOnPrint, &S::setBackupOnPrint),
        plain("backup/auto_on", false, true, &S::autoBackupOn, &S::setAutoBackupOn),
        plain("backup/auto_interval", 10, 25, &S::autoBackupInterval, &S::setAutoBackupInterval),
        plain("backup/dir", getBackupsFolder(), QStringLiteral("/tmp/elsewhere/"), &S::backupDir,
              &S::setBackupDir),
        plain("backup/check_at_startup", true, false, &S::backupCheckAtStartup,
              &S::setBackupCheckAtStartup),
        { QStringLiteral("backup/last_unsaved_backup"), QStringList { QString(), QString() },
          QStringList { QStringLiteral("/plans/a.mnx"), QStringLiteral("/backups/a_1.mnx") },
          [](S &s) {
              // The getter returns a pair, which is flattened to a list of two strings so that it
              // can be compared as one QVariant.
              const auto pair = s.lastUnsavedBackup();
              return QVariant(QStringList { pair.first, pair.second });
          },
          [](S &s, const QVariant &v) {
              // The sample has to hold exactly two entries, plan first and backup second, because
              // both are read by index.
              const QStringList pair = v.toStringList();
              s.setLastUnsavedBackup(pair.at(0), pair.at(1));
          } },

        plain("warning/delete_guest", true, false, &S::warningDeleteGuest,
              &S::setWarningDeleteGuest),
        plain("warning/delete_table", true, false, &S::warningDeleteTable,
              &S::setWarningDeleteTable),
        plain("warning/autolayout_unassign", true, false, &S::warningAutoLayoutUnassign,
              &S::setWarningAutoLayoutUnassign),
        plain("warning/autolayout_force_table_order", true, false,
              &S::warningAutoLayoutForceTableOrder, &S::setWarningAutoLayoutForceTableOrder),
        plain("warning/duplicate_guest", true, false, &S::warningDuplicateGuest,
              &S::setWarningDuplicateGuest),
        plain("warning/wrong_print_page_size", true, false, &S::warningWrongPrintPageSize,
              &S::setWarningWrongPrintPageSize),
        plain("warning/discard_changes", true, false, &S::warningDiscardChanges,
              &S::setWarningDiscardChanges),
        plain("warning/large_floor_plan_image", true, false, &S::warningLargeFloorPlanImage,
              &S::setWarningLargeFloorPlanImage),
        plain("warning/large_floor_plan_background_image", true, false,
              &S::warningLargeFloorPlanBackgroundImage,
              &S::setWarningLargeFloorPlanBackgroundImage),
        plain("warning/large_stationery_image", true, false, &S::warningLargeStationeryImage,
              &S::setWarningLargeStationeryImage),
        plain("warning/backup_hdd", true, false, &S::warningBackupHdd, &S::setWarningBackupHdd),
        readOnly("warning/add_last_in_group", true, &S::takeWarningAddLastInGroup),
        readOnly("warning/print_export_grid_lines", true, &S::takeWarningPrintExportGridLines),

        plain("help/show_getting_started_v7", true, false, &S::showGettingStarted,
              &S::setShowGettingStarted),
        plain("updates/check_updates_interval", 0, 2, &S::checkUpdatesInterval,
              &S::setCheckUpdatesInterval),
        plain("updates/check_updates_last", QDate::currentDate(), QDate(2024, 3, 15),
              &S::checkUpdatesLast, &S::setCheckUpdatesLast),
        plain("most_recent/files", QStringList(),
              QStringList { QStringLiteral("/plans/one.mnx"), QStringLiteral("/plans/two.mnx") },
              &S::recentFiles, &S::setRecentFiles),
        plain("most_recent/show_at_start", 2, 1, &S::recentShowAtStart, &S::setRecentShowAtStart),
        plain("most_recent/filter", 0, 2, &S::recentFilter, &S::setRecentFilter),

        plain("appearance/position", QByteArray(), QByteArray("\x01\x02geometry", 10),
              &S::windowPosition, &S::setWindowPosition),
        plain("appearance/windowsstyle2", QStringLiteral("fusion"), QStringLiteral("windows"),
              &S::windowsStyle, &S::setWindowsStyle),
        plain("printer/centered", true, false, &S::printerCentered, &S::setPrinterCentered),
        plain("couple/first", QStringLiteral("Mr"), QStringLiteral("Dr"), &S::coupleFirstTitle,
              &S::setCoupleFirstTitle),
        plain("couple/second", QStringLiteral("Mrs"), QStringLiteral("Ms"), &S::coupleSecondTitle,
              &S::setCoupleSecondTitle),

        probability("probability/unset", 0, 50),
        probability("probability/accept", 1, 100),
        probability("probability/sent", 2, 75),
        probability("probability/decline", 3, 0),
        probability("probability/cancel", 4, 0),

        plain("import/new_merge", 0, 1, &S::importNewMerge, &S::setImportNewMerge),
        plain("import/existing_reimported_merge", 0, 2, &S::importExistingReimportedMerge,
              &S::setImportExistingReimportedMerge),
        plain("import/existing_not_reimported_merge", 0, 1, &S::importExistingNotReimportedMerge,
              &S::setImportExistingNotReimportedMerge),
        plain("export/export_last_to_web_detailed", false, true, &S::exportLastToWebDetailed,
              &S::setExportLastToWebDetailed),
        plain("export/export_last_to_web_minimal", false, true, &S::exportLastToWebMinimal,
              &S::setExportLastToWebMinimal),

        plain("misc/default_display_name", QStringLiteral("{title} {first} {last} {suffix}"),
              QStringLiteral("{first} {last}"), &S::defaultDisplayName, &S::setDefaultDisplayName),
        plain("misc/new_table_name", QStringLiteral("Table {next_table_num}"),
              QStringLiteral("T{next_table_letter}"), &S::newTableName, &S::setNewTableName),
        plain("misc/new_row_name", QStringLiteral("Row {next_row_num}"),
              QStringLiteral("R{next_row_letter}"), &S::newRowName, &S::setNewRowName),
        plain("misc/new_anon_name", QStringLiteral("{group_name} guest"), text, &S::newAnonName,
              &S::setNewAnonName),
        plain("misc/member_name_format", 0, 1, &S::memberNameFormat, &S::setMemberNameFormat),
        plain("misc/capitalise_names", false, true, &S::capitaliseNames, &S::setCapitaliseNames),
        plain("misc/particules",
              QStringLiteral("auf,da,de,del,della,dem,den,der,di,du,la,le,ter,van,von"),
              QStringLiteral("van,von"), &S::particles, &S::setParticles),
        plain("misc/particules_ignored_in_sorting", false, true, &S::particlesIgnoredInSorting,
              &S::setParticlesIgnoredInSorting),
        plain("misc/sort_titles_by_preference_order", false, true, &S::sortTitlesByPreferenceOrder,
              &S::setSortTitlesByPreferenceOrder),
        plain("misc/sort_suffixes_by_preference_order", false, true,
              &S::sortSuffixesByPreferenceOrder, &S::setSortSuffixesByPreferenceOrder),
        plain("misc/user_name", kTestUser, QString(), &S::userName, &S::setUserName),
        plain("misc/status_bar_text", kStatusBarText, text, &S::statusBarText,
              &S::setStatusBarText),
        plain("misc/default_units", isUsMeasurementSystem() ? 1 : 0,
              isUsMeasurementSystem() ? 0 : 1, &S::defaultUnits, &S::setDefaultUnits),
        plain("misc/default_vcard_export_format", 1, 0, &S::defaultVCardExportFormat,
              &S::setDefaultVCardExportFormat),

        plain("misc/assignment_rsvp_allow", 0, 3, &S::assignmentRsvpAllow,
              &S::setAssignmentRsvpAllow),
        plain("misc/couple_proximity", 0, 5, &S::coupleProximity, &S::setCoupleProximity),
        plain("misc/family_adult_adult_proximity", 0, 2, &S::familyAdultAdultProximity,
              &S::setFamilyAdultAdultProximity),
        plain("misc/family_adult_Child_proximity", 1, 3, &S::familyAdultChildProximity,
              &S::setFamilyAdultChildProximity),
        plain("misc/family_child_child_proximity", 1, 4, &S::familyChildChildProximity,
              &S::setFamilyChildChildProximity),
        plain("misc/group_proximity", 1, 2, &S::groupProximity, &S::setGroupProximity),
        plain("misc/bulk_edit_for", 3, 4, &S::bulkEditFor, &S::setBulkEditFor),
        plain("misc/bulk_edit_with_v7", 0, -1, &S::bulkEditWith, &S::setBulkEditWith),
        plain("misc/bulk_edit_to", 3, 1, &S::bulkEditTo, &S::setBulkEditTo),
        plain("misc/bulk_custom_edit_cells", 0, 2, &S::bulkCustomEditCells,
              &S::setBulkCustomEditCells),
        plain("misc/bulk_custom_edit_with_v7", 2, -1, &S::bulkCustomEditWith,
              &S::setBulkCustomEditWith),
        plain("misc/bulk_custom_edit_to", 1, 0, &S::bulkCustomEditTo, &S::setBulkCustomEditTo),

        plain("misc/checkin_change_rsvp", true, false, &S::checkInChangeRsvp,
              &S::setCheckInChangeRsvp),
        plain("misc/checkin_change_rsvp_status", 5, 1, &S::checkInChangeRsvpStatus,
              &S::setCheckInChangeRsvpStatus),
        plain("misc/checkin_append_notes", false, true, &S::checkInAppendNotes,
              &S::setCheckInAppendNotes),
        plain("misc/checkin_append_notes_text", QString(), text, &S::checkInAppendNotesText,
              &S::setCheckInAppendNotesText),
        plain("misc/checkin_append_notes_stamp", false, true, &S::checkInAppendNotesStamp,
              &S::setCheckInAppendNotesStamp),
        plain("misc/checkin_requires_confirmation", false, true, &S::checkInRequiresConfirmation,
              &S::setCheckInRequiresConfirmation),
        plain("misc/checkin_show_details", true, false, &S::checkInShowDetails,
              &S::setCheckInShowDetails),
        plain("misc/checkin_show_details_selected", 0, 1, &S::checkInShowDetailsSelected,
              &S::setCheckInShowDetailsSelected),
        plain("misc/checkin_show_image", true, false, &S::checkInShowImage,
              &S::setCheckInShowImage),
        plain("misc/checkin_audible", false, true, &S::checkInAudible, &S::setCheckInAudible),

        plain("misc/file_locking", true, false, &S::fileLocking, &S::setFileLocking),
        plain("misc/check_updates_to_plan", 1, 2, &S::checkUpdatesToPlan,
              &S::setCheckUpdatesToPlan),
        plain("misc/session", 0, 6, &S::session, &S::setSession),
        readOnly("misc/show_install_page_v730", true, &S::takeShowInstallPage),
        folder("misc/last_plan_folder", &S::lastPlanFolder, &S::setLastPlanFolder),
        folder("misc/last_stationery_folder", &S::lastStationeryFolder,
               &S::setLastStationeryFolder),
        folder("misc/last_import_folder", &S::lastImportFolder, &S::setLastImportFolder),
        folder("misc/last_export_folder", &S::lastExportFolder, &S::setLastExportFolder),
        folder("misc/last_image_folder_v5", &S::lastImageFolder, &S::setLastImageFolder),
        folder("misc/last_texture_folder", &S::lastTextureFolder, &S::setLastTextureFolder),
        plain("misc/last_updated_themes", start2000, later, &S::lastUpdatedThemes,
              &S::setLastUpdatedThemes),
        plain("misc/refused_themes_merge", QString(), text, &S::refusedThemesMerge,
              &S::setRefusedThemesMerge),
        plain("misc/last_update_stationery", start2000, later, &S::lastUpdateStationery,
              &S::setLastUpdateStationery),
        plain("misc/last_update_import_mappings", start2000, later, &S::lastUpdateImportMappings,
              &S::setLastUpdateImportMappings),
        plain("misc/export_floorplan_largest", false, true, &S::exportFloorPlanLargest,
              &S::setExportFloorPlanLargest),
        plain("misc/export_floorplan_margin", 5, 10, &S::exportFloorPlanMargin,
              &S::setExportFloorPlanMargin),
        plain("misc/export_display", true, false, &S::exportDisplay, &S::setExportDisplay),
        plain("misc/export_folder", false, true, &S::exportFolder, &S::setExportFolder),
        plain("misc/export_clipboard", true, false, &S::exportClipboard, &S::setExportClipboard),
        plain("misc/export_email", false, true, &S::exportEmail, &S::setExportEmail),
        plain("misc/last_pdf_page_size", QString(), QStringLiteral("A3"), &S::lastPdfPageSize,
              &S::setLastPdfPageSize),
        plain("misc/last_pdf_page_width", 210.0, 215.9, &S::lastPdfPageWidth,
              &S::setLastPdfPageWidth),
        plain("misc/last_pdf_page_height", 297.0, 279.4, &S::lastPdfPageHeight,
              &S::setLastPdfPageHeight),
        plain("misc/use_native_file_dialogs", true, false, &S::useNativeFileDialogs,
              &S::setUseNativeFileDialogs),
        plain("misc/installation_id", QString(), QStringLiteral("5d1c2b7e-0c1f-4c55-9d0e"),
              &S::installationId, &S::setInstallationId),

        plain("misc/show_tool_tips", true, false, &S::showToolTips, &S::setShowToolTips),
        plain("misc/mouse_wheel_zooms", 1, 2, &S::mouseWheelZooms, &S::setMouseWheelZooms),
        plain("misc/toolbar_icon_size", 1, 2, &S::toolbarIconSize, &S::setToolbarIconSize),
        plain("misc/button_icon_size", 1, 0, &S::buttonIconSize, &S::setButtonIconSize),
        plain("misc/toolbar_text", true, false, &S::toolbarText, &S::setToolbarText),
        plain("misc/hide_common_toolbar_icons", false, true, &S::hideCommonToolbarIcons,
              &S::setHideCommonToolbarIcons),
        plain("misc/last_edited_viz_property", QString(), QStringLiteral("Meal"),
              &S::lastEditedVizProperty, &S::setLastEditedVizProperty),
        plain("misc/background_image_sizing_direction", 0, 2, &S::backgroundImageSizingDirection,
              &S::setBackgroundImageSizingDirection),
        plain("misc/background_image_sizing_auto_dimensions", true, false,
              &S::backgroundImageSizingAutoDimensions, &S::setBackgroundImageSizingAutoDimensions),
        plain("misc/table_layout_preview_type", 0, 1, &S::tableLayoutPreviewType,
              &S::setTableLayoutPreviewType),
        plain("misc/table_alyout_show_ordering", true, false, &S::tableLayoutShowOrdering,
              &S::setTableLayoutShowOrdering),
        plain("misc/restrict_wall_angle", true, false, &S::restrictWallAngle,
              &S::setRestrictWallAngle),
    };
}

// Finds a case by its key with a linear search. The table is rebuilt on each call, so nothing done
// to one case carries over to the next test row.
KeyCase keyCase(const QString &key)
{
    // Held in a const local so that the range loop iterates without detaching the list.
    const QList<KeyCase> cases = keyCases();
    for (const KeyCase &c : cases) {
        // Keys are compared with their case, which matters for spellings such as
        // "misc/family_adult_Child_proximity".
        if (c.key == key)
            return c;
    }
    // An unknown key gives a case with empty functions, and calling get on it would throw
    // std::bad_function_call. Callers therefore pass only keys that are in the table.
    return {};
}

// Returns the raw bytes of a file so that tests can compare content exactly, without a settings
// parser in between.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened looks the same as an empty one. A test that compares two
    // results should first check that the earlier one is not empty, or two failed reads would
    // count as equal.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// QtTest runs the private slots in the order they are declared and calls a slot named with the
// suffix _data first to fill the rows of its partner. Because the class is defined in a source
// file, its Q_OBJECT code comes from the .moc include at the end, which has to stay.
class TestUserSettings : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this slot once before the others. If a check in it fails, the test functions
    // are not run, so no store is opened on the real home folder.
    void initTestCase();

    void defaults_data();
    void defaults();
    void roundTrip_data();
    void roundTrip();
    void flagsAreStoredAsInts_data();
    void flagsAreStoredAsInts();

    void nextObjectNumCountsFromOne();
    void objectNumbersNeverRepeatAcrossStores();
    void objectNumberPersistence_data();
    void objectNumberPersistence();
    void saveCount();
    void oneTimeFlags_data();
    void oneTimeFlags();
    void balloonTips();
    void checkUpdatesLastStampsToday();
    void lastUnsavedBackup_data();
    void lastUnsavedBackup();
    void setLastUnsavedBackup_data();
    void setLastUnsavedBackup();
    void recentFiles_data();
    void recentFiles();
    void folders_data();
    void folders();
    void mouseWheelComboIndex_data();
    void mouseWheelComboIndex();

    void destructionStampsVersion();
    void readOnlyStoreLeavesFileAlone();
    void readOnlyStoreReadsOnlyRegularFiles_data();
    void readOnlyStoreReadsOnlyRegularFiles();
    void nativeStore();
    void resolutionSettings();
    void storeSwitchKeepsEveryKey();
    void storeSwitchLeavesNoStaleValues_data();
    void storeSwitchLeavesNoStaleValues();
    void storeSwitchToUnwritableStoreChangesNothing_data();
    void storeSwitchToUnwritableStoreChangesNothing();
    void preferenceFileHoldsExactlyTheWrittenKeys();
    void preferenceFileOverUnwritablePathFails();
    void preferenceFileTheImportWouldRefuseIsNotWritten();
    void preferenceFileKeysCountedAsTheStoreReadsThem_data();
    void preferenceFileKeysCountedAsTheStoreReadsThem();
    void preferenceFileGroupsKeepWhatTheStoreReads();

private:
    // A path that cannot be created: its folder is a plain file.
    QString unwritablePath(const QString &name) const;
    // Lives as long as the test object and is deleted with it. The native stores written during
    // the run are kept below it.
    QTemporaryDir m_home;
};

// The environment has to change before the first QSettings object exists, because QSettings works
// out its default paths once and keeps them.
void TestUserSettings::initTestCase()
{
    // Keep the native stores and the documents folder away from the user's own.
    QVERIFY(m_home.isValid());
    // Created up front so that a documents folder exists below the temporary home.
    QVERIFY(QDir(m_home.path()).mkpath(QStringLiteral("Documents")));
    // encodeName() gives the bytes the file system uses for the path, which is the form an
    // environment variable needs.
    qputenv("HOME", QFile::encodeName(m_home.path()));
    // On Unix, QSettings places native user files below this folder.
    // storeSwitchToUnwritableStoreChangesNothing() restores the same "config" path by hand, so the
    // two must stay the same.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("config"))));
    qputenv("USER", kTestUser.toUtf8());
}

// One row per table entry, including those without a setter.
void TestUserSettings::defaults_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("expected");
    const QList<KeyCase> cases = keyCases();
    // The row carries the key but not the accessors. The test body looks those up again through
    // keyCase().
    for (const KeyCase &c : cases)
        QTest::newRow(qPrintable(c.key)) << c.key << c.defaultValue;
}

// Reads each setting from a store in which nothing has been written, so the answer can only be the
// getter's own default.
void TestUserSettings::defaults()
{
    QFETCH(QString, key);
    QFETCH(QVariant, expected);
    // A new fixture for each row keeps a getter that writes on its first read, such as the "take"
    // ones, from changing what the next row sees.
    MNTestSettings fixture;
    QCOMPARE(keyCase(key).get(*fixture.store()), expected);
}

// Same table as the defaults, reduced to the entries that can be written.
void TestUserSettings::roundTrip_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("sample");
    const QList<KeyCase> cases = keyCases();
    for (const KeyCase &c : cases) {
        // An empty std::function converts to false, which drops the rows made by readOnly().
        if (c.set)
            QTest::newRow(qPrintable(c.key)) << c.key << c.sample;
    }
}

// The setter writes under the table's key, the getter reads it back (also
// after a cached first read), and the value survives reopening the file.
void TestUserSettings::roundTrip()
{
    QFETCH(QString, key);
    QFETCH(QVariant, sample);
    const KeyCase c = keyCase(key);
    MNTestSettings fixture;
    MNUserSettings &store = *fixture.store();

    // This does two jobs: it proves that the sample is not already the default, and it makes the
    // getter read once before the setter runs. A getter that kept its first answer would then fail
    // two lines further down.
    QVERIFY(c.get(store) != sample);
    c.set(store, sample);
    // Checks the raw key, so a setter and getter that agreed on a misspelled key would still fail.
    QVERIFY(store.contains(key));
    QCOMPARE(c.get(store), sample);

    // Writes pending changes to the file before a second instance is opened on it.
    store.sync();
    // A separate object, so the value must come from what was stored and not from a member of the
    // first store.
    MNUserSettings reopened(fixture.iniPath());
    QCOMPARE(c.get(reopened), sample);
}

// Three flags stand for the rest. Two of them default to true and the last one to false.
void TestUserSettings::flagsAreStoredAsInts_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("alternate gender") << QStringLiteral("solver/alternate_gender");
    QTest::newRow("file locking") << QStringLiteral("misc/file_locking");
    QTest::newRow("largest export") << QStringLiteral("misc/export_floorplan_largest");
}

// Flags are booleans in the interface but numbers in the file. The test reads numbers written by
// hand and then looks at the text the setter leaves behind.
void TestUserSettings::flagsAreStoredAsInts()
{
    QFETCH(QString, key);
    const KeyCase c = keyCase(key);
    MNTestSettings fixture;
    MNUserSettings &store = *fixture.store();

    // Written past the setter on purpose: a number other than 0 or 1 can be in the file, and 2 has
    // to read as true.
    store.setValue(key, 2);
    QCOMPARE(c.get(store), QVariant(true));
    // The getter has already returned true for this key, so it must look at the store again to see
    // the 0.
    store.setValue(key, 0);
    QCOMPARE(c.get(store), QVariant(false));

    c.set(store, true);
    store.sync();
    // Opened as a plain QSettings to see the bare text. A bool stored as it is would appear as
    // "true" in an ini file, and the test insists on "1".
    QCOMPARE(QSettings(fixture.iniPath(), QSettings::IniFormat).value(key).toString(),
             QStringLiteral("1"));
    c.set(store, false);
    store.sync();
    QCOMPARE(QSettings(fixture.iniPath(), QSettings::IniFormat).value(key).toString(),
             QStringLiteral("0"));
}

// Numbers start at 1, not 0, and rise by one within a single store.
void TestUserSettings::nextObjectNumCountsFromOne()
{
    MNTestSettings fixture;
    MNUserSettings &store = *fixture.store();
    QCOMPARE(store.nextObjectNum(), 1);
    QCOMPARE(store.nextObjectNum(), 2);
    QCOMPARE(store.nextObjectNum(), 3);
    // The store is past every number handed out, not written for each.
    QVERIFY(store.value(QStringLiteral("misc/next_object_num")).toInt() >= 4);
}

// Two stores open on the same file must hand out disjoint numbers, in whatever way they reserve
// them.
void TestUserSettings::objectNumbersNeverRepeatAcrossStores()
{
    // There is no sync() call in this test. The store has to make its reservation visible by
    // itself before it hands a number out.
    MNTestSettings fixture;
    MNUserSettings &first = *fixture.store();
    int last = 0;
    // The loop counts are large so that several reservations are used up. Counting on from 2600
    // without a gap, the 3000 further calls at the end would reach 5600 and run through the
    // numbers the second store took, so the first store has to skip them.
    for (int i = 0; i < 2600; ++i)
        last = first.nextObjectNum();
    // A second instance, or the next run after this one stopped without
    // writing again, starts past every number handed out.
    MNUserSettings second(fixture.iniPath());
    // A set, so that the final loop can look up each new number quickly.
    QSet<int> seconds;
    for (int i = 0; i < 1500; ++i)
        seconds.insert(second.nextObjectNum());
    // The smallest number is checked, not the first returned, so the rule holds for the whole set.
    // The message prints the last number of the first store when it fails.
    QVERIFY2(*std::min_element(seconds.cbegin(), seconds.cend()) > last,
             qPrintable(QString::number(last)));
    // and the first, going on, never takes one of the second's.
    for (int i = 0; i < 3000; ++i)
        QVERIFY(!seconds.contains(first.nextObjectNum()));
}

// The rows describe a counter that is detached from the store for a while and then attached again.
// In the last row the detached counter gives 1 and 2 and would go on with 3, but the stored 100 is
// higher, so 100 is the next number.
void TestUserSettings::objectNumberPersistence_data()
{
    QTest::addColumn<int>("stored"); // 0: key absent
    QTest::addColumn<int>("takenBefore");
    QTest::addColumn<int>("takenWhileOff");
    QTest::addColumn<int>("firstWhileOff");
    QTest::addColumn<int>("storedAfterOn");

    // Traced: 1, 2 and 3 are taken, then 4 and 5 while persistence is off, so 6 is next once it is
    // on again.
    QTest::newRow("continues from the last number") << 0 << 3 << 2 << 4 << 6;
    // Nothing is taken beforehand, so the detached counter gives 1 to 5 and the store continues
    // with 6.
    QTest::newRow("fresh counter starts at one") << 0 << 0 << 5 << 1 << 6;
    // Another instance may have taken numbers up to 99: they must not be reused.
    QTest::newRow("stored number is never lowered") << 100 << 0 << 2 << 1 << 100;
}

// Persistence can be switched off and on in one store. In between, numbers are still handed out,
// but the stored value must not move.
void TestUserSettings::objectNumberPersistence()
{
    QFETCH(int, stored);
    QFETCH(int, takenBefore);
    QFETCH(int, takenWhileOff);
    QFETCH(int, firstWhileOff);
    QFETCH(int, storedAfterOn);
    const QString key = QStringLiteral("misc/next_object_num");
    MNTestSettings fixture;
    MNUserSettings &store = *fixture.store();
    // Zero stands for an absent key, so nothing is written in that case.
    if (stored)
        store.setValue(key, stored);
    for (int i = 0; i < takenBefore; ++i)
        store.nextObjectNum();

    store.setObjectNumberPersistence(false);
    // Taken as a snapshot because the stored value may already lie ahead of the last number used.
    // The test needs to know only that it does not change.
    const QVariant storedWhileOff = store.value(key);
    // The numbers must follow one another without a gap, for example 4 and then 5 in the first
    // row.
    for (int i = 0; i < takenWhileOff; ++i)
        QCOMPARE(store.nextObjectNum(), firstWhileOff + i);
    // Numbers taken while persistence is off leave no trace in the store.
    QCOMPARE(store.value(key), storedWhileOff);

    // Switching back on has to reconcile both counters, and the higher one wins.
    store.setObjectNumberPersistence(true);
    // A lower bound, since the store may reserve beyond the next number. The line after it checks
    // the exact number handed out.
    QVERIFY(store.value(key).toInt() >= storedAfterOn);
    QCOMPARE(store.nextObjectNum(), storedAfterOn);
}

// The call returns the count after adding one, so the first save on a new store gives 1. The
// stored value matches the last result.
void TestUserSettings::saveCount()
{
    MNTestSettings fixture;
    MNUserSettings &store = *fixture.store();
    QCOMPARE(store.incrementSaveCount(), 1);
    QCOMPARE(store.incrementSaveCount(), 2);
    QCOMPARE(store.value(QStringLiteral("misc/save_count")).toInt(), 2);
}

// These are the keys whose getter starts with "take". Each belongs to a readOnly() row of the
// table, which supplies that getter.
void TestUserSettings::oneTimeFlags_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("add last in group") << QStringLiteral("warning/add_last_in_group");
    QTest::newRow("grid lines") << QStringLiteral("warning/print_export_grid_lines");
    QTest::newRow("install page") << QStringLiteral("misc/show_install_page_v730");
}

// Reading such a flag uses it up: the first read gives true and stores false, so a later read,
// also in a later run, gives false.
void TestUserSettings::oneTimeFlags()
{
    QFETCH(QString, key);
    const KeyCase c = keyCase(key);
    MNTestSettings fixture;
    MNUserSettings &store = *fixture.store();

    QCOMPARE(c.get(store), QVariant(true));
    // The change is made by the getter itself, as no setter is called here.
    QCOMPARE(store.value(key), QVariant(false));
    QCOMPARE(c.get(store), QVariant(false));
    store.sync();
    {
        // The inner scope closes the second store before the first one goes on. Closing a store
        // writes its version stamp to the same file.
        MNUserSettings reopened(fixture.iniPath());
        QCOMPARE(c.get(reopened), QVariant(false));
    }
    store.sync();
    // Setting the raw key to true arms the flag again. The getter must follow the store, so it may
    // not remember that it was already used.
    store.setValue(key, true);
    QCOMPARE(c.get(store), QVariant(true));
}

// The second argument decides whether the call also records the tip as shown. The result tells
// whether it had been shown before this call.
void TestUserSettings::balloonTips()
{
    MNTestSettings fixture;
    MNUserSettings &store = *fixture.store();
    const QString key = QStringLiteral("balloon_help/help_button");

    // With false the call only asks, so it must not leave a key behind.
    QCOMPARE(store.balloonTipShown(QStringLiteral("help_button"), false), false);
    QVERIFY(!store.contains(key));
    // The first recording call still answers false, because it reports the earlier state. The next
    // call answers true.
    QCOMPARE(store.balloonTipShown(QStringLiteral("help_button"), true), false);
    QCOMPARE(store.value(key), QVariant(true));
    QCOMPARE(store.balloonTipShown(QStringLiteral("help_button"), true), true);
    // Each tip has its own key, so recording one says nothing about another.
    QCOMPARE(store.balloonTipShown(QStringLiteral("other_tip"), false), false);
}

// The first read of a store without this date stores today's date and returns it. From then on the
// stored date counts.
void TestUserSettings::checkUpdatesLastStampsToday()
{
    MNTestSettings fixture;
    MNUserSettings &store = *fixture.store();
    const QString key = QStringLiteral("updates/check_updates_last");

    // The date is taken before the call and again after it, so the check also holds when midnight
    // passes in between.
    const QDate dayBefore = QDate::currentDate();
    const QDate stamped = store.checkUpdatesLast();
    QVERIFY(stamped == dayBefore || stamped == QDate::currentDate());
    // The date is kept as Qt's text form, such as "Thu Nov 2 2023" for the date set below, not as
    // an ISO date.
    QCOMPARE(store.value(key).toString(), stamped.toString(Qt::TextDate));

    // Writes a past date directly to show that the getter parses the text form and does not stamp
    // today over it.
    store.setValue(key, QDate(2023, 11, 2).toString(Qt::TextDate));
    QCOMPARE(store.checkUpdatesLast(), QDate(2023, 11, 2));
    store.setCheckUpdatesLast(QDate(2024, 1, 31));
    QCOMPARE(store.value(key).toString(), QDate(2024, 1, 31).toString(Qt::TextDate));
}

// The pair is stored as one text, plan and backup joined by "^e". The rows show that exactly one
// separator is needed for a result.
void TestUserSettings::lastUnsavedBackup_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("plan");
    QTest::addColumn<QString>("backup");

    QTest::newRow("pair") << "/p/a.mnx^e/b/a_1.mnx"
                          << "/p/a.mnx"
                          << "/b/a_1.mnx";
    // An empty half is accepted on reading, and the other half is still returned. The setter never
    // stores such a text.
    QTest::newRow("empty plan") << "^e/b/a_1.mnx"
                                << ""
                                << "/b/a_1.mnx";
    QTest::newRow("empty backup") << "/p/a.mnx^e"
                                  << "/p/a.mnx"
                                  << "";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    // A single piece cannot be told apart as plan or backup, so both results are empty.
    QTest::newRow("no separator") << "/p/a.mnx"
                                  << ""
                                  << "";
    // Splitting gives three pieces, "/p/x", "y.mnx" and "/b/a_1.mnx", and the boundary is
    // ambiguous. The result is an empty pair, not a guess.
    QTest::newRow("path containing separator") << "/p/x^ey.mnx^e/b/a_1.mnx"
                                               << ""
                                               << "";
    // "^E" is ordinary text, so this is again one piece without a separator.
    QTest::newRow("separator is case-sensitive") << "/p/a.mnx^E/b/a_1.mnx"
                                                 << ""
                                                 << "";
}

// Writes the raw text past the setter, which allows forms that the setter would not produce.
void TestUserSettings::lastUnsavedBackup()
{
    QFETCH(QString, stored);
    QFETCH(QString, plan);
    QFETCH(QString, backup);
    MNTestSettings fixture;
    fixture.store()->setValue(QStringLiteral("backup/last_unsaved_backup"), stored);
    const auto pair = fixture.store()->lastUnsavedBackup();
    QCOMPARE(pair.first, plan);
    QCOMPARE(pair.second, backup);
}

// The setter stores a pair only when both paths are present. If either is empty it leaves an empty
// text, which the getter reads as no backup.
void TestUserSettings::setLastUnsavedBackup_data()
{
    QTest::addColumn<QString>("plan");
    QTest::addColumn<QString>("backup");
    QTest::addColumn<QString>("stored");

    QTest::newRow("both") << "/p/a.mnx"
                          << "/b/a_1.mnx"
                          << "/p/a.mnx^e/b/a_1.mnx";
    QTest::newRow("no plan") << ""
                             << "/b/a_1.mnx"
                             << "";
    QTest::newRow("no backup") << "/p/a.mnx"
                               << ""
                               << "";
}

void TestUserSettings::setLastUnsavedBackup()
{
    QFETCH(QString, plan);
    QFETCH(QString, backup);
    QFETCH(QString, stored);
    MNTestSettings fixture;
    // Stores a complete pair first. Without it the rows with an empty path would also pass if the
    // setter simply did nothing, whereas here the old pair has to go.
    fixture.store()->setLastUnsavedBackup(QStringLiteral("/old.mnx"), QStringLiteral("/old_1"));
    fixture.store()->setLastUnsavedBackup(plan, backup);
    QCOMPARE(fixture.store()->value(QStringLiteral("backup/last_unsaved_backup")).toString(),
             stored);
}

// The stored value is a QVariant because the key may hold either a joined text or a real string
// list, and both must be readable.
void TestUserSettings::recentFiles_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("joined") << QVariant(QStringLiteral("/a.mnx^e/b.mnx"))
                            << QStringList { "/a.mnx", "/b.mnx" };
    // Splitting gives five pieces, three of them empty: before the first path, between the two,
    // and after the last. Only the two paths remain.
    QTest::newRow("empty pieces dropped") << QVariant(QStringLiteral("^e/a.mnx^e^e/b.mnx^e"))
                                          << QStringList { "/a.mnx", "/b.mnx" };
    QTest::newRow("one path") << QVariant(QStringLiteral("/a.mnx")) << QStringList { "/a.mnx" };
    QTest::newRow("stored list") << QVariant(QStringList { "/a.mnx", "/b.mnx" })
                                 << QStringList { "/a.mnx", "/b.mnx" };
    QTest::newRow("empty text") << QVariant(QString()) << QStringList();
    // An invalid QVariant marks the row where the key is not written at all.
    QTest::newRow("absent") << QVariant() << QStringList();
}

void TestUserSettings::recentFiles()
{
    QFETCH(QVariant, stored);
    QFETCH(QStringList, expected);
    MNTestSettings fixture;
    MNUserSettings &store = *fixture.store();
    if (stored.isValid())
        store.setValue(QStringLiteral("most_recent/files"), stored);
    // Checks the reading side alone, before the setter replaces the stored form.
    QCOMPARE(store.recentFiles(), expected);

    // Written back as one joined text, it reads the same (an emptied list too).
    store.setRecentFiles(expected);
    // Whatever form was stored before, the setter leaves one joined text. An empty list joins to
    // an empty text, and the read after it must give no entries, not one empty path.
    QCOMPARE(store.value(QStringLiteral("most_recent/files")).toString(),
             expected.join(QStringLiteral("^e")));
    QCOMPARE(store.recentFiles(), expected);
}

// The rows fix two rules: a folder that is not empty ends in a separator, and a stored value comes
// before the caller's fallback.
void TestUserSettings::folders_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("callerDefault");
    QTest::addColumn<QString>("expected");

    QTest::newRow("separator added") << QVariant("/tmp/plans") << "/home"
                                     << "/tmp/plans/";
    QTest::newRow("separator kept") << QVariant("/tmp/plans/") << ""
                                    << "/tmp/plans/";
    // A closing backslash counts as a separator, so no slash is added after it.
    QTest::newRow("backslash kept") << QVariant("C:\\plans\\") << ""
                                    << "C:\\plans\\";
    // The fallback is completed in the same way as a stored folder, so callers can append a file
    // name in both cases.
    QTest::newRow("caller's default") << QVariant() << "/home/u/Documents"
                                      << "/home/u/Documents/";
    // An empty result stays empty. Adding a separator here would turn "no folder" into "/", the
    // root of the file system.
    QTest::newRow("both empty") << QVariant() << ""
                                << "";
    // The fallback is used when the key is absent, not when it holds an empty text.
    QTest::newRow("stored empty wins") << QVariant("") << "/home"
                                       << "";
}

// One folder key stands for the others here. Their keys and setters are covered by the table.
void TestUserSettings::folders()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, callerDefault);
    QFETCH(QString, expected);
    MNTestSettings fixture;
    MNUserSettings &store = *fixture.store();
    // The value is written directly, so the separator in the result must come from the getter and
    // not from the setter.
    if (stored.isValid())
        store.setValue(QStringLiteral("misc/last_import_folder"), stored);
    QCOMPARE(store.lastImportFolder(callerDefault), expected);
}

// Stored value and list position differ: 1 maps to 2 and 2 maps to 1. Values outside the range,
// such as 3 and -1, map to the first position.
void TestUserSettings::mouseWheelComboIndex_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("index");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("1") << 1 << 2;
    QTest::newRow("2") << 2 << 1;
    QTest::newRow("3") << 3 << 0;
    QTest::newRow("-1") << -1 << 0;
}

void TestUserSettings::mouseWheelComboIndex()
{
    QFETCH(int, value);
    QFETCH(int, index);
    // The leading :: is needed because the test slot has the same name and would hide the free
    // function.
    QCOMPARE(::mouseWheelComboIndex(value), index);
}

// Every store stamps the version that closed it: the process's store and an
// exported preference file alike.
void TestUserSettings::destructionStampsVersion()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("MNX_Preferences.mnp"));
    {
        MNUserSettings exported(path);
        QVERIFY(exported.isPortable());
        // The stamp is written on closing, so a new file has no version while its first store is
        // open.
        QCOMPARE(exported.prefsVersion(), QString());
        // Emptying the store must not keep the stamp from being written afterwards.
        exported.clear();
        exported.setSolverMaxSeconds(120);
    }
    // Opened after the inner scope has ended, because the stamp is not in the file before the
    // store is destroyed.
    QSettings written(path, QSettings::IniFormat);
    // The version is a literal here, so it has to be raised together with the program version.
    // preferenceFileHoldsExactlyTheWrittenKeys() compares with versionString() instead.
    QCOMPARE(written.value(QStringLiteral("MNX_Prefs/version")).toString(),
             QStringLiteral("7.3.0"));
    QCOMPARE(written.value(QStringLiteral("solver/maxSeconds")).toInt(), 120);
    QCOMPARE(MNUserSettings(path).prefsVersion(), QStringLiteral("7.3.0"));
}

// A preference file being imported is only read: nothing, not even the
// version stamp or a getter that records a first read, reaches the file.
void TestUserSettings::readOnlyStoreLeavesFileAlone()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shared.mnp"));
    {
        // Written through a plain QSettings, which adds no stamp of its own. The file therefore
        // keeps the older version 7.1.2 that the import should report.
        QSettings source(path, QSettings::IniFormat);
        source.setValue(QStringLiteral("MNX_Prefs/version"), QStringLiteral("7.1.2"));
        source.setValue(QStringLiteral("solver/maxSeconds"), 90);
    }
    const QByteArray before = fileBytes(path);
    // Rules out the case in which both reads fail and two empty arrays compare equal.
    QVERIFY(!before.isEmpty());

    QString workingFile;
    {
        MNUserSettings import(path, MNUserSettings::ReadOnly);
        QVERIFY(import.isReadOnly());
        // The name must be noted while the store is open, so that the file can be looked for after
        // it is gone.
        workingFile = import.fileName();
        QCOMPARE(import.prefsVersion(), QStringLiteral("7.1.2"));
        // Only the two source keys are visible, so opening the store added nothing to them.
        QCOMPARE(import.allKeys().size(), 2);
        QCOMPARE(import.solverMaxSeconds(), 90);
        // This getter and the next one write on their first read. In this mode the write may reach
        // the working file only.
        QVERIFY(import.takeShowInstallPage());
        import.checkUpdatesLast();
        import.sync();
    }
    QCOMPARE(fileBytes(path), before);
    // The store works on a file other than the one it was given, and that file is removed when the
    // store closes.
    QVERIFY(workingFile != path);
    QVERIFY(!QFile::exists(workingFile));
}

// Each row names a kind of object that is created at the path. The objects are made in the test
// body because each needs its own temporary folder.
void TestUserSettings::readOnlyStoreReadsOnlyRegularFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("link to an endless device") << "zero";
    QTest::newRow("pipe with no writer") << "fifo";
    QTest::newRow("folder") << "folder";
    QTest::newRow("over the size cap") << "large";
}

// A preference file named by the user may be anything: a device would feed
// the read without end and a pipe would block it for good.
void TestUserSettings::readOnlyStoreReadsOnlyRegularFiles()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shared.mnp"));
    if (kind == QLatin1String("zero")) {
        // Only a link is created, so the path looks like an ordinary name until it is followed to
        // the device.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else if (kind == QLatin1String("fifo")) {
        // Opening a pipe for reading normally waits for a writer, and none exists here. The kind
        // of file must be checked before it is opened, or the test would hang.
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("shared.mnp")));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // resize() extends the file without a buffer of that size in the test. The result is one
        // byte over the limit.
        QVERIFY(file.resize(MaxReadFileBytes + 1));
    }
    // Refused with its reason, and the store reads nothing of it.
    QVERIFY(regularFileProblem(path).contains(path));
    // The constructor does not report the refusal. It gives an empty read-only store, so the
    // reason has to be asked for separately through regularFileProblem().
    MNUserSettings import(path, MNUserSettings::ReadOnly);
    QVERIFY(import.isReadOnly());
    QVERIFY(import.allKeys().isEmpty());
    QVERIFY(import.prefsVersion().isEmpty());
    // A regular file is read with no problem.
    const QString plain = dir.filePath(QStringLiteral("plain.mnp"));
    {
        QSettings source(plain, QSettings::IniFormat);
        source.setValue(QStringLiteral("solver/maxSeconds"), 90);
    }
    // The counterpart to the refused kinds: the same constructor does read a plain file, so the
    // empty results above come from the check.
    MNUserSettings good(plain, MNUserSettings::ReadOnly);
    QCOMPARE(good.solverMaxSeconds(), 90);
}

// A store built without a path uses the platform's native format and user scope and does not count
// as portable. One built on a path does.
void TestUserSettings::nativeStore()
{
    MNUserSettings native;
    QVERIFY(!native.isPortable());
    QCOMPARE(native.format(), QSettings::NativeFormat);
    QCOMPARE(native.scope(), QSettings::UserScope);
    QCOMPARE(native.organizationName(), QStringLiteral("VeltarDigital"));
    QCOMPARE(native.applicationName(), QStringLiteral("Mensaro"));
    // Confirms that the redirected home took effect. If this fails, the other native tests would
    // touch the real settings of the user.
    QVERIFY(native.fileName().startsWith(m_home.path()));

    MNTestSettings fixture;
    QVERIFY(fixture.store()->isPortable());
    // While a fixture is alive, userSettings() returns its store, so code that asks for the global
    // store works on the fixture's file.
    QCOMPARE(userSettings(), fixture.store());
}

// The scaling setting has an application name of its own and so a file separate from the main
// settings. Its default of 5 is checked on the fresh temporary home.
void TestUserSettings::resolutionSettings()
{
    {
        MNResolutionSettings resolution;
        QCOMPARE(resolution.applicationName(), QStringLiteral("Mensaro_UIScaling"));
        QVERIFY(resolution.fileName().startsWith(m_home.path()));
        QCOMPARE(resolution.highDpiScaleFactorRounding(), 5);
        resolution.setHighDpiScaleFactorRounding(2);
    }
    // The first object was closed by the scope above, so the 2 is read back by a new one.
    QCOMPARE(MNResolutionSettings().highDpiScaleFactorRounding(), 2);
}

// Using a plain file as the parent folder fails for every user, root included. Removing write
// permission would not stop a run as root.
QString TestUserSettings::unwritablePath(const QString &name) const
{
    const QString blocker = m_home.filePath(QStringLiteral("not_a_folder"));
    QFile file(blocker);
    // Created on the first call and reused afterwards, so repeated calls with different names
    // work. Opening for writing and closing is enough to make the empty file.
    if (!file.exists() && file.open(QIODevice::WriteOnly))
        file.close();
    // The blocker is a file, so nothing can be created below this path, neither a file nor a
    // folder.
    return blocker + QLatin1Char('/') + name;
}

// Copies a portable store to the native one, retires the ini file, then copies back into a second
// portable file and compares the values at the end.
void TestUserSettings::storeSwitchKeepsEveryKey()
{
    QTemporaryDir dir;
    const QString iniPath = dir.filePath(QStringLiteral("mensaro.ini"));
    QStringList keys;
    {
        MNUserSettings ini(iniPath);
        ini.setSolverMaxSeconds(45);
        // The key contains a brace and the value is a list, two things that the ini format has to
        // escape or encode. Both must survive two copies.
        ini.setValue(QStringLiteral("titles/Dr}Prof"),
                     QStringList { "Undefined", "Adult", "0", "3" });
        ini.setStatusBarText(QStringLiteral("Seats {seats}"));
        // Read while the store is still open, so the version stamp written on closing is not among
        // these keys.
        keys = ini.allKeys();
    }
    // The bytes are read after the first store has closed, so they include the stamp. The backup
    // has to match them exactly in the end.
    const QByteArray iniBytes = [&] {
        QFile file(iniPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    // Held by a pointer so that the store can be closed with reset() before the file is renamed. A
    // store still open could write the ini file again.
    auto current = std::make_unique<MNUserSettings>(iniPath);
    QString failed;
    // The caller owns the returned store. It is null on failure, and failed then names the place
    // that could not be written.
    std::unique_ptr<MNUserSettings> native(copySettingsToNativeStore(*current, &failed));
    QVERIFY(native);
    QVERIFY(failed.isEmpty());
    QVERIFY(!native->isPortable());
    for (const QString &key : keys)
        QCOMPARE(native->value(key), current->value(key));
    // Once closed, the ini file is not thrown away but kept whole as a backup,
    // and nothing writes it again.
    current.reset();
    QVERIFY(retireIniFile(iniPath));
    QVERIFY(!QFile::exists(iniPath));
    // The suffix is appended to the full name, which gives "mensaro.ini.bak".
    QFile backup(iniPath + QStringLiteral(".bak"));
    QVERIFY(backup.open(QIODevice::ReadOnly));
    QCOMPARE(backup.readAll(), iniBytes);

    // And back into a portable file.
    const QString secondIni = dir.filePath(QStringLiteral("again.ini"));
    std::unique_ptr<MNUserSettings> portable(copySettingsToIni(*native, secondIni, &failed));
    QVERIFY(portable);
    QVERIFY(portable->isPortable());
    QCOMPARE(portable->solverMaxSeconds(), 45);
    QCOMPARE(portable->statusBarText(), QStringLiteral("Seats {seats}"));
    // The extra parentheses are needed because the commas inside the braces would otherwise split
    // the macro's arguments.
    QCOMPARE(portable->stringListValue(QStringLiteral("titles/Dr}Prof")),
             (QStringList { "Undefined", "Adult", "0", "3" }));
    native->clear(); // leave the fake native store empty for the other tests

    // The folder is shown relative to the home folder, with a tilde in place of its path.
    QVERIFY(nativeStoreLocation().startsWith(QStringLiteral("~/")));
    QVERIFY(nativeStoreLocation().endsWith(QStringLiteral("VeltarDigital/Mensaro.conf")));
}

void TestUserSettings::storeSwitchLeavesNoStaleValues_data()
{
    QTest::addColumn<bool>("toIni");
    QTest::newRow("to a portable file") << true;
    QTest::newRow("to the native store") << false;
}

void TestUserSettings::storeSwitchLeavesNoStaleValues()
{
    // The store switched to was used before: it still holds a title, a term
    // and a value the current store no longer has.
    QFETCH(bool, toIni);
    QTemporaryDir dir;
    const QString targetIni = dir.filePath(QStringLiteral("mensaro.ini"));
    const QString currentIni = dir.filePath(QStringLiteral("current.ini"));
    {
        // Fills the target store first and then closes it, as a store from an earlier use would
        // be.
        std::unique_ptr<MNUserSettings> old(toIni ? new MNUserSettings(targetIni)
                                                  : new MNUserSettings());
        // "Rev" exists only in the target. If the copy merged instead of replacing, it would turn
        // up next to "Dr".
        old->setTitles({ MNTitle(QStringLiteral("Dr"), 0, 0, false, 0),
                         MNTitle(QStringLiteral("Rev"), 0, 0, false, 1) });
        old->setTerm(QStringLiteral("Guests"), QStringLiteral("Invitees"));
        // Changing a term is not enough: saveTerms() is what puts the changes into the store.
        old->saveTerms();
        old->setValue(QStringLiteral("misc/stale_only_here"), 1);
    }
    MNUserSettings current(currentIni);
    current.setTitles({ MNTitle(QStringLiteral("Dr"), 0, 0, false, 0) });
    current.saveTerms();
    current.sync();

    QString failed;
    // One body serves both directions, and the flag picks the copy function to match the target
    // filled above.
    std::unique_ptr<MNUserSettings> moved(toIni ? copySettingsToIni(current, targetIni, &failed)
                                                : copySettingsToNativeStore(current, &failed));
    QVERIFY(moved);
    // A leftover "Rev" would make this 2.
    QCOMPARE(moved->titles().size(), 1);
    QCOMPARE(moved->titles().first().text, QStringLiteral("Dr"));
    // "Invitees" must be gone. A term without a stored replacement reads as its own name.
    QCOMPARE(moved->term(QStringLiteral("Guests")), QStringLiteral("Guests"));
    QVERIFY(!moved->contains(QStringLiteral("misc/stale_only_here")));
    // The same keys, and the version stamp every closed store gets.
    QStringList expected = current.allKeys();
    // The current store is still open and may lack the stamp. It is added for the comparison, and
    // removeDuplicates() covers the case in which it is already there.
    expected << QStringLiteral("MNX_Prefs/version");
    expected.removeDuplicates();
    // Both lists are sorted because the added key sits at the end.
    expected.sort();
    QStringList keys = moved->allKeys();
    keys.sort();
    QCOMPARE(keys, expected);
    moved->clear(); // leave the fake native store empty for the other tests
}

void TestUserSettings::storeSwitchToUnwritableStoreChangesNothing_data()
{
    QTest::addColumn<bool>("toIni");
    QTest::newRow("to a portable file") << true;
    QTest::newRow("to the native store") << false;
}

// A failed switch returns no store, reports where it failed and leaves the current settings as
// they were, with no backup file made.
void TestUserSettings::storeSwitchToUnwritableStoreChangesNothing()
{
    QFETCH(bool, toIni);
    QTemporaryDir dir;
    const QString iniPath = dir.filePath(QStringLiteral("mensaro.ini"));
    MNUserSettings current(iniPath);
    current.setSolverMaxSeconds(45);
    current.sync();

    QString failed;
    std::unique_ptr<MNUserSettings> moved;
    if (toIni) {
        const QString target = unwritablePath(QStringLiteral("mensaro.ini"));
        moved.reset(copySettingsToIni(current, target, &failed));
        QCOMPARE(failed, target);
    } else {
        const QString configHome = m_home.filePath(QStringLiteral("config"));
        // Changing the environment variable again would have no effect, since QSettings has
        // already read it. setPath() applies to stores created from now on.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           unwritablePath(QStringLiteral("config")));
        moved.reset(copySettingsToNativeStore(current, &failed));
        // Restored right after the copy and before the next check. A failing QVERIFY returns at
        // once and would otherwise leave the blocked path in place for the tests that follow.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configHome);
        QVERIFY(!failed.isEmpty());
    }
    QVERIFY(!moved);
    // The settings stay where they were, the ini file included.
    QVERIFY(QFile::exists(iniPath));
    QVERIFY(!QFile::exists(iniPath + QStringLiteral(".bak")));
    // Read through a new instance, so the value comes from the ini file and not from a member of
    // the current store.
    QCOMPARE(MNUserSettings(iniPath).solverMaxSeconds(), 45);
}

// The callback fills an open store, and the version stamp is added on top of it, so two settings
// give three keys.
void TestUserSettings::preferenceFileHoldsExactlyTheWrittenKeys()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("MNX_Preferences.mnp"));
    // Whatever the file held before is replaced, not merged.
    {
        QSettings old(path, QSettings::IniFormat);
        old.setValue(QStringLiteral("misc/stale"), 1);
    }
    QString error;
    QVERIFY(writePreferenceFile(
            path,
            [](MNUserSettings &store) {
                store.setSolverMaxSeconds(30);
                store.setStatusBarText(QStringLiteral("{guests}"));
            },
            &error));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QSettings written(path, QSettings::IniFormat);
    QStringList keys = written.allKeys();
    // Sorting compares character codes, so the upper-case "MNX_Prefs" comes before the lower-case
    // groups, as in the expected list.
    keys.sort();
    QCOMPARE(keys,
             (QStringList { "MNX_Prefs/version", "misc/status_bar_text", "solver/maxSeconds" }));
    QCOMPARE(written.value(QStringLiteral("MNX_Prefs/version")).toString(), versionString());
    QCOMPARE(written.value(QStringLiteral("solver/maxSeconds")).toInt(), 30);
}

// The failure must be reported by the result and by the error text, and no file may appear at the
// path.
void TestUserSettings::preferenceFileOverUnwritablePathFails()
{
    QString error;
    const QString path = unwritablePath(QStringLiteral("prefs.mnp"));
    QVERIFY(!writePreferenceFile(
            path, [](MNUserSettings &store) { store.setSolverMaxSeconds(30); }, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(path));
}

// Content that could not be imported again is refused before it replaces the file already there.
void TestUserSettings::preferenceFileTheImportWouldRefuseIsNotWritten()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.mnp"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Raw bytes, so that the comparison at the end shows whether the file was touched at all
        // and not just whether its values survived.
        file.write("[misc]\nold=1\n");
    }
    // More list values than any preferences file holds, which the import
    // refuses.
    QString error;
    // Starts as false, so the check below proves that the call set it. It marks a refusal because
    // of the content.
    bool refused = false;
    QVERIFY(!writePreferenceFile(
            path,
            [](MNUserSettings &store) {
                // A map has no plain text form in an ini file, so QSettings stores each one as an
                // encoded variant. Forty of them are enough for the refusal.
                for (int i = 0; i < 40; ++i)
                    store.setValue(QStringLiteral("misc/list%1").arg(i),
                                   QVariant(QVariantMap { { QStringLiteral("a"), 1 } }));
            },
            &error, &refused));
    QVERIFY(refused);
    QCOMPARE(error, QStringLiteral("The file would not be read again: its values hold lists "
                                   "nested more deeply than any preferences file does."));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The old content must be intact to the byte, so the check has to come before the existing
    // file is replaced.
    QCOMPARE(file.readAll(), QByteArray("[misc]\nold=1\n"));
}

// The rows hold no expected number. The count that QSettings finds in the same bytes is the
// reference.
void TestUserSettings::preferenceFileKeysCountedAsTheStoreReadsThem_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("as the store writes it")
            << QByteArray("[General]\nfirst=1\n\n[MNX_Prefs]\nversion=7.1.2\n\n[solver]\n"
                          "maxSeconds=120\nanimation=true\n");
    // A semicolon outside quotes starts a comment, also after a value, so "; b=2" and ";c=3" add
    // nothing. That leaves a and d, with the white space around them ignored.
    QTest::newRow("comments and blanks")
            << QByteArray("; a comment=with an equals\r\n\r\n  [misc]  \r\n  a = 1 ; b=2\r\n"
                          ";c=3\r\n\td=4\r\n");
    // Inside quotes neither the semicolon nor the line break ends the value, so "three=3" belongs
    // to name. The keys are name and next.
    QTest::newRow("quoted line breaks and semicolons")
            << QByteArray("[misc]\nname=\"one;two\nthree=3\"\nnext=2\n");
    // A backslash before the line end joins the next line to the value, for both kinds of line
    // end. "second=2" and "[notasection]=x" are parts of values, so three keys remain: long, other
    // and last.
    QTest::newRow("lines continued by a backslash")
            << QByteArray("[misc]\nlong=first\\\r\nsecond=2\r\nother=\\\n[notasection]=x\nlast=1\n");
    // The first equals sign ends the key, so "k=v=w" is one entry with the value "v=w".
    QTest::newRow("equals in the value, none in the key")
            << QByteArray("[a]\nk=v=w\nno equals here\n=empty key\n[b/c]\nk=1\n");
    // The same key name appears under different headings. In a heading, %2F stands for a slash and
    // %U4E2D for a single character.
    QTest::newRow("section names with escapes")
            << QByteArray("[%U4E2D]\nk=1\n[x%2Fy]\nk=2\n[]\nk=3\n");
}

// The import's question tells how many values the file holds without
// building the store: the count is the store's own for every way a line
// can be written.
void TestUserSettings::preferenceFileKeysCountedAsTheStoreReadsThem()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.mnp"));
    // The bytes are written as they are. Going through QSettings would rewrite them in its own
    // form and lose the unusual spellings.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes the buffer, so that QSettings sees the complete file.
    file.close();
    QSettings store(path, QSettings::IniFormat);
    QCOMPARE(preferenceFileKeyCount(bytes), store.allKeys().size());
}

// The import reads only the groups the dialog shows: what the store gives
// for them is what it gives for the whole file, and nothing of the others.
void TestUserSettings::preferenceFileGroupsKeepWhatTheStoreReads()
{
    // Several lines only look like headings: "[solver]=no" lies inside the quoted value of g1/k,
    // "[g2]=x" continues solver/long, and "; [g3]" is a comment. Taking one of them as a heading
    // would start or end a kept group in the wrong place.
    const QByteArray bytes = "top=1\n[General]\nroot=2\n[g1]\nk=\"a\n[solver]=no\"\n"
                             "[solver]\nmaxSeconds=120\nlong=one\\\n[g2]=x\n; [g3]\n"
                             "[g2]\nk=2\n[terms2/Seat]\nk=3\n[terms2]\nSeat=a, b\n"
                             "[Solver]\ncase=9\n[solver2]\nk=4\n";
    QTemporaryDir dir;
    // Writes the bytes to a file and returns its path, so that it can be used directly as a
    // constructor argument.
    const auto store = [&dir](const QString &name, const QByteArray &data) {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(data);
        return path;
    };
    QSettings whole(store(QStringLiteral("whole.ini"), bytes), QSettings::IniFormat);
    // Group names are matched whole and with their case, so "Solver" and "solver2" are not covered
    // by "solver".
    const QSet<QString> groups { QStringLiteral("solver"), QStringLiteral("terms2") };
    QSettings kept(store(QStringLiteral("kept.ini"), preferenceFileGroups(bytes, groups)),
                   QSettings::IniFormat);
    QStringList expected;
    for (const QString &key : whole.allKeys()) {
        // Only the part before the first slash decides, so "terms2/Seat/k" belongs to terms2
        // although its heading is "[terms2/Seat]".
        const QString group = key.section(QLatin1Char('/'), 0, 0);
        // Keys without a slash, here top and root, belong to no group and are kept whatever groups
        // are asked for.
        if (!key.contains(QLatin1Char('/')) || groups.contains(group))
            expected << key;
    }
    // Compared without sorting, as both lists come in the order in which QSettings reports its
    // keys. An extra key from another group fails here too.
    QCOMPARE(kept.allKeys(), expected);
    for (const QString &key : expected)
        QCOMPARE(kept.value(key), whole.value(key));
    // The groups left out, the key that only looked like a section among them.
    QVERIFY(whole.contains(QStringLiteral("g1/k")) && whole.contains(QStringLiteral("solver2/k")));
    // The value whose second line looks like the heading of g2. Cutting the text at that line
    // would shorten it.
    QCOMPARE(kept.value(QStringLiteral("solver/long")), whole.value(QStringLiteral("solver/long")));
}

MN_TEST_GUILESS_MAIN(TestUserSettings)
#include "tst_usersettings.moc"
