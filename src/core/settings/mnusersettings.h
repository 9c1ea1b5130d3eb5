// The user's settings: preferences, remembered choices, folders, counters and
// one-time flags, kept in the native store or in a portable ini file. Every key
// has a typed getter that gives a fixed default when the key is absent.
#pragma once

#include "mnterm.h"

#include <QHash>
#include <QSet>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class QByteArray;
class QDate;
class QDateTime;
struct MNTitle; // mntitles.h
struct MNSuffix;

class MNUserSettings : public QSettings
{
public:
    enum OpenMode {
        ReadWrite,
        // For a file that is only to be read (a preferences import): the store
        // works on a private copy, so neither the version stamp nor any other
        // change ever reaches the file.
        ReadOnly
    };

    explicit MNUserSettings(const QString &iniPath, OpenMode mode = ReadWrite);
    MNUserSettings();
    ~MNUserSettings() override;

    bool isPortable() const { return m_portable; }
    bool isReadOnly() const { return m_readOnly; }
    // Version of the program that last closed this store; empty for an ini
    // file the program did not write.
    QString prefsVersion() const;

    // A list stored as such, or as one text joined with "^e".
    QStringList stringListValue(const QString &key) const;

    // Terminology: the user's words for the built-in labels of panes and reports.
    // The word to show for a built-in word (the word itself unless replaced).
    QString term(const QString &word) const;
    const MNTermMap &terms() const { return m_terms; }
    // Ignored for a word that is not a term.
    void setTerm(const QString &term, const QString &replacement);
    // Sets the whole record; panes is a comma-separated text.
    void defineTerm(const QString &term, const QString &panes, const QString &replacement);
    // The built-in terms, then the stored ones.
    void initTerms();
    void loadTerms();
    void saveTerms();

    // Preset titles and suffixes, read from the store on every call and listed
    // by preference order, then by text.
    QList<MNTitle> titles() const;
    QStringList titleNames() const;
    // Replaces the stored list; entries with blank text are dropped.
    void setTitles(const QList<MNTitle> &titles);
    QList<MNSuffix> suffixes() const;
    QStringList suffixNames() const;
    void setSuffixes(const QList<MNSuffix> &suffixes);
    // Writes the default lists into empty groups, once per store.
    void initDefaultTitlesAndSuffixes();
    // What the title implies; the outputs stay as they are when the title
    // (ignoring case and full stops) is not in the list.
    void titleDefaults(const QString &title, int &gender, int &age, bool &vip) const;

    // Name particles ("van", "de") that sorting by last name may skip.
    bool isParticle(const QString &word) const;
    // The last name without its leading particles (the last word always stays).
    QString lastNameSortKey(const QString &lastName) const;
    // Called when a plan is started or opened.
    void clearLastNameSortKeys();

    // The system locale's short formats, with fixed fallbacks.
    static QString dateFormat();
    static QString timeFormat();

    // No group
    bool firstHelpShow() const;
    void setFirstHelpShow(bool on);
    // Whether the tip had been shown; with mark set, records that it now has.
    bool balloonTipShown(const QString &tipName, bool mark);

    // solver
    int autoAssignMethod() const;
    void setAutoAssignMethod(int method);
    int solverStopCriteria() const;
    void setSolverStopCriteria(int criteria);
    int solverMaxSeconds() const;
    void setSolverMaxSeconds(int seconds);
    int solverMaxGenerationsUnimproved() const;
    void setSolverMaxGenerationsUnimproved(int count);
    bool autoAssignAnimation() const;
    void setAutoAssignAnimation(bool on);
    bool solverForceTableOrder() const;
    void setSolverForceTableOrder(bool on);
    int solverCouplePlacement() const;
    void setSolverCouplePlacement(int placement);
    int solverScoreOpposite() const;
    void setSolverScoreOpposite(int choice);
    bool solverSocialDistancing() const;
    void setSolverSocialDistancing(bool on);
    bool solverAlternateGender() const;
    void setSolverAlternateGender(bool on);

    // backup
    bool backupOnSave() const;
    void setBackupOnSave(bool on);
    bool backupOnAutoLayout() const;
    void setBackupOnAutoLayout(bool on);
    bool backupOnExport() const;
    void setBackupOnExport(bool on);
    bool backupOnPrint() const;
    void setBackupOnPrint(bool on);
    bool autoBackupOn() const;
    void setAutoBackupOn(bool on);
    int autoBackupInterval() const;
    void setAutoBackupInterval(int minutes);
    QString backupDir() const;
    void setBackupDir(const QString &dir);
    bool backupCheckAtStartup() const;
    void setBackupCheckAtStartup(bool on);
    // Plan path and backup path; both empty unless exactly such a pair is stored.
    std::pair<QString, QString> lastUnsavedBackup() const;
    void setLastUnsavedBackup(const QString &planPath, const QString &backupPath);

    // warning
    bool warningDeleteGuest() const;
    void setWarningDeleteGuest(bool on);
    bool warningDeleteTable() const;
    void setWarningDeleteTable(bool on);
    bool warningAutoLayoutUnassign() const;
    void setWarningAutoLayoutUnassign(bool on);
    bool warningAutoLayoutForceTableOrder() const;
    void setWarningAutoLayoutForceTableOrder(bool on);
    bool warningDuplicateGuest() const;
    void setWarningDuplicateGuest(bool on);
    bool warningWrongPrintPageSize() const;
    void setWarningWrongPrintPageSize(bool on);
    bool warningDiscardChanges() const;
    void setWarningDiscardChanges(bool on);
    bool warningLargeFloorPlanImage() const;
    void setWarningLargeFloorPlanImage(bool on);
    bool warningLargeFloorPlanBackgroundImage() const;
    void setWarningLargeFloorPlanBackgroundImage(bool on);
    bool warningLargeStationeryImage() const;
    void setWarningLargeStationeryImage(bool on);
    bool warningBackupHdd() const;
    void setWarningBackupHdd(bool on);
    // One-time flags: true once, then false until the key is set again.
    bool takeWarningAddLastInGroup();
    bool takeWarningPrintExportGridLines();

    // help, updates, most_recent
    bool showGettingStarted() const;
    void setShowGettingStarted(bool on);
    int checkUpdatesInterval() const;
    void setCheckUpdatesInterval(int interval);
    // Today on first read, which is then stored.
    QDate checkUpdatesLast();
    void setCheckUpdatesLast(const QDate &date);
    // Where the update check asks; the product's service unless changed.
    QString updateServiceAddress() const;
    void setUpdateServiceAddress(const QString &address);
    QStringList recentFiles() const;
    void setRecentFiles(const QStringList &files);
    int recentShowAtStart() const;
    void setRecentShowAtStart(int choice);
    int recentFilter() const;
    void setRecentFilter(int filter);

    // appearance, printer, couple
    QByteArray windowPosition() const;
    void setWindowPosition(const QByteArray &geometry);
    void setWindowMaximised(bool maximised);
    QString windowsStyle() const;
    void setWindowsStyle(const QString &style);
    bool printerCentered() const;
    void setPrinterCentered(bool on);
    void setPrinterFitToPage(bool on);
    QString coupleFirstTitle() const;
    void setCoupleFirstTitle(const QString &title);
    QString coupleSecondTitle() const;
    void setCoupleSecondTitle(const QString &title);

    // probability: keys exist for the RSVP states 0 to 4 only; other states
    // read 0 and are not written.
    static QString rsvpProbabilityKey(int rsvpState);
    int rsvpProbability(int rsvpState) const;
    void setRsvpProbability(int rsvpState, int percent);

    // import, export
    int importNewMerge() const;
    void setImportNewMerge(int choice);
    int importExistingReimportedMerge() const;
    void setImportExistingReimportedMerge(int choice);
    int importExistingNotReimportedMerge() const;
    void setImportExistingNotReimportedMerge(int choice);
    bool exportLastToWebDetailed() const;
    void setExportLastToWebDetailed(bool on);
    bool exportLastToWebMinimal() const;
    void setExportLastToWebMinimal(bool on);
    // The web export service's base address (HTTPS).
    QString webExportAddress() const;
    void setWebExportAddress(const QString &address);

    // misc: names, formats and lists
    QString defaultDisplayName() const;
    void setDefaultDisplayName(const QString &pattern);
    QString newTableName() const;
    void setNewTableName(const QString &pattern);
    QString newRowName() const;
    void setNewRowName(const QString &pattern);
    QString newAnonName() const;
    void setNewAnonName(const QString &pattern);
    int memberNameFormat() const;
    void setMemberNameFormat(int format);
    bool capitaliseNames() const;
    void setCapitaliseNames(bool on);
    QString particles() const;
    // Stores the words trimmed, lower-cased, without duplicates and sorted.
    void setParticles(const QString &particles);
    bool particlesIgnoredInSorting() const;
    void setParticlesIgnoredInSorting(bool on);
    bool sortTitlesByPreferenceOrder() const;
    void setSortTitlesByPreferenceOrder(bool on);
    bool sortSuffixesByPreferenceOrder() const;
    void setSortSuffixesByPreferenceOrder(bool on);
    QString userName() const;
    void setUserName(const QString &name);
    QString statusBarText() const;
    void setStatusBarText(const QString &text);
    int defaultUnits() const;
    void setDefaultUnits(int units);
    int defaultVCardExportFormat() const;
    void setDefaultVCardExportFormat(int format);

    // misc: seating and proximities
    int assignmentRsvpAllow() const;
    void setAssignmentRsvpAllow(int allow);
    int coupleProximity() const;
    void setCoupleProximity(int proximity);
    int familyAdultAdultProximity() const;
    void setFamilyAdultAdultProximity(int proximity);
    int familyAdultChildProximity() const;
    void setFamilyAdultChildProximity(int proximity);
    int familyChildChildProximity() const;
    void setFamilyChildChildProximity(int proximity);
    int groupProximity() const;
    void setGroupProximity(int proximity);
    int bulkEditFor() const;
    void setBulkEditFor(int choice);
    int bulkEditWith() const;
    void setBulkEditWith(int proximity);
    int bulkEditTo() const;
    void setBulkEditTo(int proximity);
    int bulkCustomEditCells() const;
    void setBulkCustomEditCells(int cells);
    int bulkCustomEditWith() const;
    void setBulkCustomEditWith(int proximity);
    int bulkCustomEditTo() const;
    void setBulkCustomEditTo(int proximity);

    // misc: check-in
    bool checkInChangeRsvp() const;
    void setCheckInChangeRsvp(bool on);
    int checkInChangeRsvpStatus() const;
    void setCheckInChangeRsvpStatus(int rsvpState);
    bool checkInAppendNotes() const;
    void setCheckInAppendNotes(bool on);
    QString checkInAppendNotesText() const;
    void setCheckInAppendNotesText(const QString &text);
    bool checkInAppendNotesStamp() const;
    void setCheckInAppendNotesStamp(bool on);
    bool checkInRequiresConfirmation() const;
    void setCheckInRequiresConfirmation(bool on);
    bool checkInShowDetails() const;
    void setCheckInShowDetails(bool on);
    int checkInShowDetailsSelected() const;
    void setCheckInShowDetailsSelected(int choice);
    bool checkInShowImage() const;
    void setCheckInShowImage(bool on);
    bool checkInAudible() const;
    void setCheckInAudible(bool on);

    // misc: files, folders, counters and export
    bool fileLocking() const;
    void setFileLocking(bool on);
    int checkUpdatesToPlan() const;
    void setCheckUpdatesToPlan(int choice);
    int session() const;
    void setSession(int session);
    // Adds one to the number of successful saves and returns the new number.
    int incrementSaveCount();
    // Numbers for element identifiers. While persistence is off (as when a
    // plan is read) they come from a counter and the store is left alone.
    int nextObjectNum();
    void setObjectNumberPersistence(bool persistent);
    bool takeShowInstallPage();
    // Folder getters append a separator and use native separators.
    QString lastPlanFolder(const QString &defaultFolder) const;
    void setLastPlanFolder(const QString &folder);
    QString lastStationeryFolder(const QString &defaultFolder) const;
    void setLastStationeryFolder(const QString &folder);
    QString lastImportFolder(const QString &defaultFolder) const;
    void setLastImportFolder(const QString &folder);
    QString lastExportFolder(const QString &defaultFolder) const;
    void setLastExportFolder(const QString &folder);
    QString lastImageFolder(const QString &defaultFolder) const;
    void setLastImageFolder(const QString &folder);
    QString lastTextureFolder(const QString &defaultFolder) const;
    void setLastTextureFolder(const QString &folder);
    void setLastImportType(const QString &type);
    QDateTime lastUpdatedThemes() const;
    void setLastUpdatedThemes(const QDateTime &when);
    // The themes files as they were when the merge of the delivered themes
    // into the user's was refused (empty: none), so it is not tried again
    // until one of them changes.
    QString refusedThemesMerge() const;
    void setRefusedThemesMerge(const QString &files);
    QDateTime lastUpdateStationery() const;
    void setLastUpdateStationery(const QDateTime &when);
    QDateTime lastUpdateImportMappings() const;
    void setLastUpdateImportMappings(const QDateTime &when);
    bool exportFloorPlanLargest() const;
    void setExportFloorPlanLargest(bool on);
    int exportFloorPlanMargin() const;
    void setExportFloorPlanMargin(int percent);
    bool exportDisplay() const;
    void setExportDisplay(bool on);
    bool exportFolder() const;
    void setExportFolder(bool on);
    bool exportClipboard() const;
    void setExportClipboard(bool on);
    bool exportEmail() const;
    void setExportEmail(bool on);
    QString lastPdfPageSize() const;
    void setLastPdfPageSize(const QString &size);
    double lastPdfPageWidth() const;
    void setLastPdfPageWidth(double mm);
    double lastPdfPageHeight() const;
    void setLastPdfPageHeight(double mm);
    bool useNativeFileDialogs() const;
    void setUseNativeFileDialogs(bool on);
    // A random id made once per installation (stored in saved plans instead of
    // anything that identifies the machine).
    QString installationId() const;
    void setInstallationId(const QString &id);

    // misc: interface
    bool showToolTips() const;
    void setShowToolTips(bool on);
    int mouseWheelZooms() const;
    void setMouseWheelZooms(int behaviour);
    int toolbarIconSize() const;
    void setToolbarIconSize(int size);
    int buttonIconSize() const;
    void setButtonIconSize(int size);
    bool toolbarText() const;
    void setToolbarText(bool on);
    bool hideCommonToolbarIcons() const;
    void setHideCommonToolbarIcons(bool on);
    QString lastEditedVizProperty() const;
    void setLastEditedVizProperty(const QString &property);
    int backgroundImageSizingDirection() const;
    void setBackgroundImageSizingDirection(int direction);
    bool backgroundImageSizingAutoDimensions() const;
    void setBackgroundImageSizingAutoDimensions(bool on);
    int tableLayoutPreviewType() const;
    void setTableLayoutPreviewType(int type);
    bool tableLayoutShowOrdering() const;
    void setTableLayoutShowOrdering(bool on);
    bool restrictWallAngle() const;
    void setRestrictWallAngle(bool on);

private:
    QStringList childKeysOf(const QString &group) const;
    void removeChildKeys(const QString &group);
    bool takeOnce(const QString &key);
    QString folderValue(const QString &key, const QString &defaultFolder) const;
    QDateTime dateTimeValue(const QString &key) const;
    void setDateTimeValue(const QString &key, const QDateTime &when);

    // Int caches hold a value outside the stored range until the key is read.
    mutable int m_rsvpAllowCache = 4;
    bool m_objectNumbersPersistent = true;
    int m_objectNumberCounter = 1;
    mutable int m_scoreOppositeCache = 3;
    mutable int m_couplePlacementCache = 3;
    mutable std::optional<bool> m_socialDistancingCache;
    MNTermMap m_terms;
    mutable std::optional<bool> m_particlesIgnoredCache;
    mutable std::optional<QSet<QString>> m_particleSet;
    mutable QHash<QString, QString> m_lastNameSortKeys; // by trimmed last name
    bool m_portable = false;
    bool m_readOnly = false;
    QString m_copyPath; // the private copy a read-only store works on
};

// "Guests: {guests}, Assigned: {assigned}, ..." : the default numbers line of
// the status bar.
QString defaultStatusBarText();

// Why the bytes of a preference file are not read, or empty: values that
// nest lists far deeper than any the program writes would exhaust the stack
// of the store's reader. A store opened ReadOnly on such a file is empty.
QString preferenceFileProblem(const QByteArray &bytes);
// The keys of a preference file's bytes, its lines taken as the store takes
// them (sections, comments, quotes and lines continued by a backslash),
// counted without building the store: every key line of every section (a
// key written twice in a section, which no store writes, counts twice).
qsizetype preferenceFileKeyCount(QByteArrayView bytes);
// The bytes of a preference file with only the keys outside every section
// (or in "General") and the sections of the given groups (a section's group
// is its name up to the first "/"): what a store of those groups reads,
// without the store reading the rest.
QByteArray preferenceFileGroups(QByteArrayView bytes, const QSet<QString> &groups);
// Between misc/mouse_wheel_zooms and the position in the preferences list,
// which shows the behaviours in another order; the map is its own inverse.
int mouseWheelComboIndex(int value);

// The process's store (null when there is none). The application object and
// tests set it; callers ask for it each time, since the store can be replaced.
MNUserSettings *userSettings();
void setUserSettings(MNUserSettings *settings);
