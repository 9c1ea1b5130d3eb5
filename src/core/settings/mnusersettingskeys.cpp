// The plain keys of the settings store, one line each: getter, setter, key and
// the default the getter gives when the key is absent. Writing each key once
// keeps a getter and its setter from drifting apart.
#include "mnusersettings.h"

#include "mnappinfo.h"
#include "mnsystem.h"
#include "mnweblinks.h"

#include <QByteArray>
#include <QDateTime>

// Expands to the definitions of one getter and one setter, so the class must declare both with
// matching signatures, and a row in the table needs no semicolon. The key has to be a string
// literal because QStringLiteral works at compile time; adjacent literals are joined, which the
// showGettingStarted row relies on. The getter writes nothing back: without a stored
// first_help_show it returns the row's true, and a later change of that default reaches stores
// that still lack the key. MN_FLAG_KEY writes 1 or 0 instead of a bool, so swapping the two macros
// changes the stored form.
#define MN_BOOL_KEY(getter, setter, key, def)                                                      \
    bool MNUserSettings::getter() const                                                            \
    {                                                                                              \
        return value(QStringLiteral(key), def).toBool();                                           \
    }                                                                                              \
    void MNUserSettings::setter(bool on)                                                           \
    {                                                                                              \
        setValue(QStringLiteral(key), on);                                                         \
    }

// Stored text that does not parse as a number makes toInt return 0 rather than def, so
// solverMaxSeconds can give 0 although its default is 600. Neither function limits the range,
// which leaves callers to check a value before using it as a choice or an interval. The def
// expression is pasted into the getter and runs on each call, even when the key is stored;
// defaultUnits therefore asks isUsMeasurementSystem() every time, and the answer counts only while
// the key is absent.
#define MN_INT_KEY(getter, setter, key, def)                                                       \
    int MNUserSettings::getter() const                                                             \
    {                                                                                              \
        return value(QStringLiteral(key), def).toInt();                                            \
    }                                                                                              \
    void MNUserSettings::setter(int v)                                                             \
    {                                                                                              \
        setValue(QStringLiteral(key), v);                                                          \
    }

// As with the int keys, a stored value that cannot be converted reads as 0.0 and not as def, so a
// caller that divides by the result or sizes a page with it has to handle zero. The page width and
// height are two independent keys: after setLastPdfPageWidth(100.0) alone, a store without a
// height yields 100.0 by 297.0, so set both together.
#define MN_DOUBLE_KEY(getter, setter, key, def)                                                    \
    double MNUserSettings::getter() const                                                          \
    {                                                                                              \
        return value(QStringLiteral(key), def).toDouble();                                         \
    }                                                                                              \
    void MNUserSettings::setter(double v)                                                          \
    {                                                                                              \
        setValue(QStringLiteral(key), v);                                                          \
    }

// QString(def) gives the default one fixed type whether the row passes a literal or a function
// call. That default is built on every read, which suits cheap expressions; one that touches the
// disk or the system belongs in MN_COMPUTED_TEXT_KEY, which skips it when the key is present. A
// stored empty string counts as present, so coupleFirstTitle then returns an empty title and not
// "Mr". Defaults may keep braced placeholders: newTableName turns "Table %1" into "Table
// {next_table_num}", and the getter returns it with the braces still in place.
#define MN_TEXT_KEY(getter, setter, key, def)                                                      \
    QString MNUserSettings::getter() const                                                         \
    {                                                                                              \
        return value(QStringLiteral(key), QString(def)).toString();                                \
    }                                                                                              \
    void MNUserSettings::setter(const QString &v)                                                  \
    {                                                                                              \
        setValue(QStringLiteral(key), v);                                                          \
    }

// Defaults worked out only when the key is absent, since working them out may
// touch the disk or the system.
#define MN_COMPUTED_TEXT_KEY(getter, setter, key, def)                                             \
    QString MNUserSettings::getter() const                                                         \
    {                                                                                              \
        const QString k = QStringLiteral(key);                                                     \
        return contains(k) ? value(k).toString() : QString(def);                                   \
    }                                                                                              \
    void MNUserSettings::setter(const QString &v)                                                  \
    {                                                                                              \
        setValue(QStringLiteral(key), v);                                                          \
    }

// Flags are ints holding 0 or 1; any non-zero value reads as set.
#define MN_FLAG_KEY(getter, setter, key, def)                                                      \
    bool MNUserSettings::getter() const                                                            \
    {                                                                                              \
        return value(QStringLiteral(key), def).toInt() != 0;                                       \
    }                                                                                              \
    void MNUserSettings::setter(bool on)                                                           \
    {                                                                                              \
        setValue(QStringLiteral(key), on ? 1 : 0);                                                 \
    }

// The default is an argument of the getter and not part of the row, so two callers can pass
// different fallbacks for the same key. The getter leaves the choice between the stored folder and
// the fallback to folderValue, while the setter stores the path as given and does not check here
// that it exists. Plans, stationery, imports, exports, images and textures have separate keys, so
// setting the folder of one kind leaves the others alone.
#define MN_FOLDER_KEY(getter, setter, key)                                                         \
    QString MNUserSettings::getter(const QString &defaultFolder) const                             \
    {                                                                                              \
        return folderValue(QStringLiteral(key), defaultFolder);                                    \
    }                                                                                              \
    void MNUserSettings::setter(const QString &v)                                                  \
    {                                                                                              \
        setValue(QStringLiteral(key), v);                                                          \
    }

// Both directions go through a pair of helpers, dateTimeValue and setDateTimeValue, so that the
// stored form of a time is settled in one place. Change the two helpers together, and do not write
// these keys with plain setValue, which would bypass that form. The row has no default, so what
// comes back for an absent key is up to dateTimeValue; callers should test the result with
// isValid() before comparing times.
#define MN_DATETIME_KEY(getter, setter, key)                                                       \
    QDateTime MNUserSettings::getter() const                                                       \
    {                                                                                              \
        return dateTimeValue(QStringLiteral(key));                                                 \
    }                                                                                              \
    void MNUserSettings::setter(const QDateTime &v)                                                \
    {                                                                                              \
        setDateTimeValue(QStringLiteral(key), v);                                                  \
    }

// Defines a setter alone, so a row has neither a getter nor a default. To make such a key
// readable, move the row to the macro for its type, give it a default and declare the getter in
// the class. The type is pasted as written, which lets const QString & work beside bool, but a
// type containing a bare comma, such as QMap<int, int>, would be split into two macro arguments.
#define MN_WRITE_ONLY_KEY(setter, type, key)                                                       \
    void MNUserSettings::setter(type v)                                                            \
    {                                                                                              \
        setValue(QStringLiteral(key), v);                                                          \
    }

// The # operator quotes its argument exactly as spelt and does not expand it first. Used directly
// on MENSARO_VERSION_MAJOR it would produce that name as text, so call it through MN_STRINGIFY.
#define MN_STRINGIFY2(x) #x
// The extra step makes the preprocessor expand x before it is quoted. If MENSARO_VERSION_MAJOR
// were 7, the result would be "7" and the key help/show_getting_started_v7. The version must be a
// macro that expands to a bare number: parentheses would end up in the key, and an enum or
// constant would leave its name there. Both still compile, but the key would no longer be the
// intended one.
#define MN_STRINGIFY(x) MN_STRINGIFY2(x)

namespace {

// Serves as the default of defaultDisplayName and runs on each read of that setting, stored or
// not. The result is "{title} {first} {last} {suffix}": a pattern, not a finished name, since the
// braced parts are left for whoever formats a guest.
QString defaultDisplayNamePattern()
{
    // The arguments fill %1 to %4 by position, so their order here decides the order of the name
    // parts. Passing all four to one arg() call replaces the markers in a single pass; chained
    // calls would search text already inserted and could replace a marker found there. The spaces
    // between the markers are fixed, so an empty title or suffix leaves a spare space unless the
    // formatting step trims it.
    return QStringLiteral("%1 %2 %3 %4")
            .arg(QStringLiteral("{title}"), QStringLiteral("{first}"), QStringLiteral("{last}"),
                 QStringLiteral("{suffix}"));
}

// Default for particles(), which is written out by hand further down because MN_TEXT_KEY would
// define a setter as well. That getter reads the key misc/particules; keep this spelling, or lists
// already stored under it would no longer be found.
QString defaultParticles()
{
    // One word per entry, separated by commas without spaces; a space after a comma would become
    // part of the next entry in a plain split. A compound such as "van der" appears as two
    // entries, van and der. A stored list replaces this one entirely and is not merged with it, so
    // a word added here does not reach a store that already holds its own list.
    return QStringLiteral("auf,da,de,del,della,dem,den,der,di,du,la,le,ter,van,von");
}

} // namespace

// clang-format off

// No group
MN_BOOL_KEY(firstHelpShow, setFirstHelpShow, "first_help_show", true)

// solver
MN_INT_KEY(autoAssignMethod, setAutoAssignMethod, "solver/auto_assign_method", 0)
MN_INT_KEY(solverStopCriteria, setSolverStopCriteria, "solver/stopCriteria2", 5)
MN_INT_KEY(solverMaxSeconds, setSolverMaxSeconds, "solver/maxSeconds", 600)
MN_INT_KEY(solverMaxGenerationsUnimproved, setSolverMaxGenerationsUnimproved, "solver/maxGenerationsUnimproved", 100)
MN_BOOL_KEY(autoAssignAnimation, setAutoAssignAnimation, "solver/auto_assign_animation", true)
MN_BOOL_KEY(solverForceTableOrder, setSolverForceTableOrder, "solver/force_table_order", false)
MN_FLAG_KEY(solverAlternateGender, setSolverAlternateGender, "solver/alternate_gender", 1)

// backup
MN_BOOL_KEY(backupOnSave, setBackupOnSave, "backup/on_save", true)
MN_BOOL_KEY(backupOnAutoLayout, setBackupOnAutoLayout, "backup/on_autolayout", true)
MN_BOOL_KEY(backupOnExport, setBackupOnExport, "backup/on_export", true)
MN_BOOL_KEY(backupOnPrint, setBackupOnPrint, "backup/on_print", true)
MN_BOOL_KEY(autoBackupOn, setAutoBackupOn, "backup/auto_on", false)
MN_INT_KEY(autoBackupInterval, setAutoBackupInterval, "backup/auto_interval", 10)
MN_COMPUTED_TEXT_KEY(backupDir, setBackupDir, "backup/dir", getBackupsFolder())
MN_BOOL_KEY(backupCheckAtStartup, setBackupCheckAtStartup, "backup/check_at_startup", true)

// warning
MN_BOOL_KEY(warningDeleteGuest, setWarningDeleteGuest, "warning/delete_guest", true)
MN_BOOL_KEY(warningDeleteTable, setWarningDeleteTable, "warning/delete_table", true)
MN_BOOL_KEY(warningAutoLayoutUnassign, setWarningAutoLayoutUnassign, "warning/autolayout_unassign", true)
MN_BOOL_KEY(warningAutoLayoutForceTableOrder, setWarningAutoLayoutForceTableOrder, "warning/autolayout_force_table_order", true)
MN_BOOL_KEY(warningDuplicateGuest, setWarningDuplicateGuest, "warning/duplicate_guest", true)
MN_BOOL_KEY(warningWrongPrintPageSize, setWarningWrongPrintPageSize, "warning/wrong_print_page_size", true)
MN_BOOL_KEY(warningDiscardChanges, setWarningDiscardChanges, "warning/discard_changes", true)
MN_BOOL_KEY(warningLargeFloorPlanImage, setWarningLargeFloorPlanImage, "warning/large_floor_plan_image", true)
MN_BOOL_KEY(warningLargeFloorPlanBackgroundImage, setWarningLargeFloorPlanBackgroundImage, "warning/large_floor_plan_background_image", true)
MN_BOOL_KEY(warningLargeStationeryImage, setWarningLargeStationeryImage, "warning/large_stationery_image", true)
MN_BOOL_KEY(warningBackupHdd, setWarningBackupHdd, "warning/backup_hdd", true)

// help, updates, most_recent (a new major version asks again about getting started)
MN_BOOL_KEY(showGettingStarted, setShowGettingStarted, "help/show_getting_started_v" MN_STRINGIFY(MENSARO_VERSION_MAJOR), true)
MN_INT_KEY(checkUpdatesInterval, setCheckUpdatesInterval, "updates/check_updates_interval", 0)
MN_INT_KEY(recentShowAtStart, setRecentShowAtStart, "most_recent/show_at_start", 2)
MN_INT_KEY(recentFilter, setRecentFilter, "most_recent/filter", 0)

// appearance, printer, couple
QByteArray MNUserSettings::windowPosition() const { return value(QStringLiteral("appearance/position")).toByteArray(); }
// Written by hand because no macro covers a QByteArray getter and setter. The bytes are stored as
// they arrive, without a check that they describe a usable window. The getter names no default, so
// callers should test for an empty array before restoring a window from it.
void MNUserSettings::setWindowPosition(const QByteArray &geometry) { setValue(QStringLiteral("appearance/position"), geometry); }
// Kept under its own key, so saving this state leaves appearance/position untouched, and a caller
// that wants both saved must call both setters.
MN_WRITE_ONLY_KEY(setWindowMaximised, bool, "appearance/maximised")
MN_TEXT_KEY(windowsStyle, setWindowsStyle, "appearance/windowsstyle2", QStringLiteral("fusion"))
MN_BOOL_KEY(printerCentered, setPrinterCentered, "printer/centered", true)
MN_WRITE_ONLY_KEY(setPrinterFitToPage, bool, "printer/fit_to_page")
MN_TEXT_KEY(coupleFirstTitle, setCoupleFirstTitle, "couple/first", QStringLiteral("Mr"))
MN_TEXT_KEY(coupleSecondTitle, setCoupleSecondTitle, "couple/second", QStringLiteral("Mrs"))

// import, export
MN_INT_KEY(importNewMerge, setImportNewMerge, "import/new_merge", 0)
MN_INT_KEY(importExistingReimportedMerge, setImportExistingReimportedMerge, "import/existing_reimported_merge", 0)
MN_INT_KEY(importExistingNotReimportedMerge, setImportExistingNotReimportedMerge, "import/existing_not_reimported_merge", 0)
MN_BOOL_KEY(exportLastToWebDetailed, setExportLastToWebDetailed, "export/export_last_to_web_detailed", false)
MN_BOOL_KEY(exportLastToWebMinimal, setExportLastToWebMinimal, "export/export_last_to_web_minimal", false)
MN_TEXT_KEY(webExportAddress, setWebExportAddress, "export/web_export_address", QStringLiteral("https://web.mensaro.app"))

// misc: names, formats and lists
MN_TEXT_KEY(defaultDisplayName, setDefaultDisplayName, "misc/default_display_name", defaultDisplayNamePattern())
MN_TEXT_KEY(newTableName, setNewTableName, "misc/new_table_name", QStringLiteral("Table %1").arg(QStringLiteral("{next_table_num}")))
MN_TEXT_KEY(newRowName, setNewRowName, "misc/new_row_name", QStringLiteral("Row %1").arg(QStringLiteral("{next_row_num}")))
MN_TEXT_KEY(newAnonName, setNewAnonName, "misc/new_anon_name", QStringLiteral("%1 guest").arg(QStringLiteral("{group_name}")))
MN_INT_KEY(memberNameFormat, setMemberNameFormat, "misc/member_name_format", 0)
MN_BOOL_KEY(capitaliseNames, setCapitaliseNames, "misc/capitalise_names", false)
QString MNUserSettings::particles() const { return value(QStringLiteral("misc/particules"), defaultParticles()).toString(); }
// Titles and suffixes have separate switches, both off by default. From here to the end, copy keys
// exactly as spelt, including the capital in family_adult_Child_proximity, the letters of
// table_alyout_show_ordering and endings such as _v7: a tidied key would read as absent, return
// the default and leave the stored choice behind. Defaults taken from the system hold until a
// value is stored: defaultUnits gives 1 under US measurement, but after setDefaultUnits(0) it
// gives 0 there too.
MN_BOOL_KEY(sortTitlesByPreferenceOrder, setSortTitlesByPreferenceOrder, "misc/sort_titles_by_preference_order", false)
MN_BOOL_KEY(sortSuffixesByPreferenceOrder, setSortSuffixesByPreferenceOrder, "misc/sort_suffixes_by_preference_order", false)
MN_COMPUTED_TEXT_KEY(userName, setUserName, "misc/user_name", systemUserName())
MN_COMPUTED_TEXT_KEY(statusBarText, setStatusBarText, "misc/status_bar_text", defaultStatusBarText())
MN_INT_KEY(defaultUnits, setDefaultUnits, "misc/default_units", isUsMeasurementSystem() ? 1 : 0)
MN_INT_KEY(defaultVCardExportFormat, setDefaultVCardExportFormat, "misc/default_vcard_export_format", 1)

// misc: seating and proximities
MN_INT_KEY(coupleProximity, setCoupleProximity, "misc/couple_proximity", 0)
MN_INT_KEY(familyAdultAdultProximity, setFamilyAdultAdultProximity, "misc/family_adult_adult_proximity", 0)
MN_INT_KEY(familyAdultChildProximity, setFamilyAdultChildProximity, "misc/family_adult_Child_proximity", 1)
MN_INT_KEY(familyChildChildProximity, setFamilyChildChildProximity, "misc/family_child_child_proximity", 1)
MN_INT_KEY(groupProximity, setGroupProximity, "misc/group_proximity", 1)
MN_INT_KEY(bulkEditFor, setBulkEditFor, "misc/bulk_edit_for", 3)
MN_INT_KEY(bulkEditWith, setBulkEditWith, "misc/bulk_edit_with_v7", 0)
MN_INT_KEY(bulkEditTo, setBulkEditTo, "misc/bulk_edit_to", 3)
MN_INT_KEY(bulkCustomEditCells, setBulkCustomEditCells, "misc/bulk_custom_edit_cells", 0)
MN_INT_KEY(bulkCustomEditWith, setBulkCustomEditWith, "misc/bulk_custom_edit_with_v7", 2)
MN_INT_KEY(bulkCustomEditTo, setBulkCustomEditTo, "misc/bulk_custom_edit_to", 1)

// misc: check-in
MN_BOOL_KEY(checkInChangeRsvp, setCheckInChangeRsvp, "misc/checkin_change_rsvp", true)
MN_INT_KEY(checkInChangeRsvpStatus, setCheckInChangeRsvpStatus, "misc/checkin_change_rsvp_status", 5)
MN_BOOL_KEY(checkInAppendNotes, setCheckInAppendNotes, "misc/checkin_append_notes", false)
MN_TEXT_KEY(checkInAppendNotesText, setCheckInAppendNotesText, "misc/checkin_append_notes_text", QString())
MN_BOOL_KEY(checkInAppendNotesStamp, setCheckInAppendNotesStamp, "misc/checkin_append_notes_stamp", false)
MN_BOOL_KEY(checkInRequiresConfirmation, setCheckInRequiresConfirmation, "misc/checkin_requires_confirmation", false)
MN_BOOL_KEY(checkInShowDetails, setCheckInShowDetails, "misc/checkin_show_details", true)
MN_INT_KEY(checkInShowDetailsSelected, setCheckInShowDetailsSelected, "misc/checkin_show_details_selected", 0)
MN_BOOL_KEY(checkInShowImage, setCheckInShowImage, "misc/checkin_show_image", true)
MN_BOOL_KEY(checkInAudible, setCheckInAudible, "misc/checkin_audible", false)

// misc: files, folders, counters and export
MN_FLAG_KEY(fileLocking, setFileLocking, "misc/file_locking", 1)
MN_INT_KEY(checkUpdatesToPlan, setCheckUpdatesToPlan, "misc/check_updates_to_plan", 1)
MN_INT_KEY(session, setSession, "misc/session", 0)
MN_FOLDER_KEY(lastPlanFolder, setLastPlanFolder, "misc/last_plan_folder")
MN_FOLDER_KEY(lastStationeryFolder, setLastStationeryFolder, "misc/last_stationery_folder")
MN_FOLDER_KEY(lastImportFolder, setLastImportFolder, "misc/last_import_folder")
MN_FOLDER_KEY(lastExportFolder, setLastExportFolder, "misc/last_export_folder")
MN_FOLDER_KEY(lastImageFolder, setLastImageFolder, "misc/last_image_folder_v5")
MN_FOLDER_KEY(lastTextureFolder, setLastTextureFolder, "misc/last_texture_folder")
MN_WRITE_ONLY_KEY(setLastImportType, const QString &, "misc/last_import_type")
MN_DATETIME_KEY(lastUpdatedThemes, setLastUpdatedThemes, "misc/last_updated_themes")
MN_TEXT_KEY(refusedThemesMerge, setRefusedThemesMerge, "misc/refused_themes_merge", QString())
MN_DATETIME_KEY(lastUpdateStationery, setLastUpdateStationery, "misc/last_update_stationery")
MN_DATETIME_KEY(lastUpdateImportMappings, setLastUpdateImportMappings, "misc/last_update_import_mappings")
MN_FLAG_KEY(exportFloorPlanLargest, setExportFloorPlanLargest, "misc/export_floorplan_largest", 0)
MN_INT_KEY(exportFloorPlanMargin, setExportFloorPlanMargin, "misc/export_floorplan_margin", 5)
MN_BOOL_KEY(exportDisplay, setExportDisplay, "misc/export_display", true)
MN_BOOL_KEY(exportFolder, setExportFolder, "misc/export_folder", false)
MN_BOOL_KEY(exportClipboard, setExportClipboard, "misc/export_clipboard", true)
MN_BOOL_KEY(exportEmail, setExportEmail, "misc/export_email", false)
MN_TEXT_KEY(lastPdfPageSize, setLastPdfPageSize, "misc/last_pdf_page_size", QString())
MN_DOUBLE_KEY(lastPdfPageWidth, setLastPdfPageWidth, "misc/last_pdf_page_width", 210.0)
MN_DOUBLE_KEY(lastPdfPageHeight, setLastPdfPageHeight, "misc/last_pdf_page_height", 297.0)
MN_BOOL_KEY(useNativeFileDialogs, setUseNativeFileDialogs, "misc/use_native_file_dialogs", true)
MN_TEXT_KEY(installationId, setInstallationId, "misc/installation_id", QString())
MN_TEXT_KEY(updateServiceAddress, setUpdateServiceAddress, "updates/service_address",
            updateCheckAddress())

// misc: interface
MN_BOOL_KEY(showToolTips, setShowToolTips, "misc/show_tool_tips", true)
MN_INT_KEY(mouseWheelZooms, setMouseWheelZooms, "misc/mouse_wheel_zooms", 1)
MN_INT_KEY(toolbarIconSize, setToolbarIconSize, "misc/toolbar_icon_size", 1)
MN_INT_KEY(buttonIconSize, setButtonIconSize, "misc/button_icon_size", 1)
MN_BOOL_KEY(toolbarText, setToolbarText, "misc/toolbar_text", true)
MN_BOOL_KEY(hideCommonToolbarIcons, setHideCommonToolbarIcons, "misc/hide_common_toolbar_icons", false)
MN_TEXT_KEY(lastEditedVizProperty, setLastEditedVizProperty, "misc/last_edited_viz_property", QString())
MN_INT_KEY(backgroundImageSizingDirection, setBackgroundImageSizingDirection, "misc/background_image_sizing_direction", 0)
MN_BOOL_KEY(backgroundImageSizingAutoDimensions, setBackgroundImageSizingAutoDimensions, "misc/background_image_sizing_auto_dimensions", true)
MN_INT_KEY(tableLayoutPreviewType, setTableLayoutPreviewType, "misc/table_layout_preview_type", 0)
MN_BOOL_KEY(tableLayoutShowOrdering, setTableLayoutShowOrdering, "misc/table_alyout_show_ordering", true)
MN_BOOL_KEY(restrictWallAngle, setRestrictWallAngle, "misc/restrict_wall_angle", true)

// clang-format on
