// Applying changed preferences: the one way into the preferences dialog, and
// bringing the plan, the timers, the tool bars and the style in line with
// what the user changed there.
#include "mnmainwinimpl.h"

#include "mnaffinityview.h"
#include "mnbusylock.h"
#include "mncursors.h"
#include "mndashboardview.h"
#include "mndocument.h"
#include "mnguest.h"
#include "mnguestchartview.h"
#include "mnkorvelgraphicsscene.h"
#include "mnkorvelgraphicsview.h"
#include "mnstationeryviewimpl.h"
#include "mnstatsview.h"
#include "mntablechartview.h"
#include "mnvduchartview.h"
#include "mnapplication.h"
#include "mnpreferencesdlgimpl.h"
#include "mnmessages.h"
#include "mnpanetabs.h"
#include "mnseating.h"
#include "mntable.h"
#include "mnusersettings.h"

#include <QApplication>
#include <QMap>
#include <QRegularExpression>

namespace {

// Tables and seat rows are both MNTable objects, and this shape value is what tells them apart in
// renameTablesByPattern().
const int kSeatRowShape = 11;

// Shared by all main windows. While it is empty, runPreferencesDialog() builds its own dialog.
MNMainWinImpl::PreferencesDialogRunner g_preferencesDialogRunner;

// The settings the rest of the program follows, as they were before the dialog.
struct PreferenceValues
{
    int checkUpdatesToPlan = 0;
    int assignmentRsvpAllow = 0;
    bool socialDistancing = false;
    bool alternateGender = false;
    int scoreOpposite = 0;
    int couplePlacement = 0;
    int toolbarIconSize = 0;
    bool toolbarText = false;
    bool hideCommonToolbarIcons = false;
    int buttonIconSize = 0;
    QString statusBarText;
    QString style;
    QString anonName;
    QString tableName;
    QString rowName;
    QString displayName;

    // Takes copies, so the values from before stay valid when the dialog changes the settings or
    // moves them to another store. A further setting to follow needs a field, a line here and a
    // comparison in applyChangedPreferences().
    static PreferenceValues read(const MNUserSettings &settings)
    {
        PreferenceValues values;
        values.checkUpdatesToPlan = settings.checkUpdatesToPlan();
        values.assignmentRsvpAllow = settings.assignmentRsvpAllow();
        values.socialDistancing = settings.solverSocialDistancing();
        values.alternateGender = settings.solverAlternateGender();
        values.scoreOpposite = settings.solverScoreOpposite();
        values.couplePlacement = settings.solverCouplePlacement();
        values.toolbarIconSize = settings.toolbarIconSize();
        values.toolbarText = settings.toolbarText();
        values.hideCommonToolbarIcons = settings.hideCommonToolbarIcons();
        values.buttonIconSize = settings.buttonIconSize();
        values.statusBarText = settings.statusBarText();
        values.style = settings.windowsStyle();
        values.anonName = settings.newAnonName();
        values.tableName = settings.newTableName();
        values.rowName = settings.newRowName();
        values.displayName = settings.defaultDisplayName();
        return values;
    }
};

} // namespace

void MNMainWinImpl::setPreferencesDialogRunner(PreferencesDialogRunner runner)
{
    g_preferencesDialogRunner = std::move(runner);
    updateDialogCommands();
}

// Constant, because runPreferencesDialog() falls back to the built-in dialog when no runner is
// set.
bool MNMainWinImpl::hasPreferencesDialog()
{
    return true;
}

// Returns whether the dialog was accepted. The modified pointer may be null; if it is given, the
// built-in dialog fills it in on a cancel too. A runner replaces everything below, so it has to
// deal with the page and the modified flag itself.
bool MNMainWinImpl::runPreferencesDialog(QWidget *parent, PreferencesPage page, bool *modified)
{
    if (g_preferencesDialogRunner)
        return g_preferencesDialogRunner(parent, page, modified);
    MNPreferencesDlgImpl dialog(parent ? parent : this, m_document.get());
    dialog.setExportFolder(getExportFolder());
    // The page value is used directly as the tab index, so the order of PreferencesPage and the
    // order of the dialog's tabs have to change together.
    dialog.setCurrentTab(int(page));
    // The terms buttons of the pane filter bars open the terms of their pane.
    if (page == PreferencesPage::Terms)
        dialog.showTermsForPane(parent);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (modified)
        *modified = dialog.isModified();
    return accepted;
}

void MNMainWinImpl::showTitlesPreferences(QWidget *parent)
{
    applyChangedPreferences(parent, PreferencesPage::Titles);
}

void MNMainWinImpl::showSuffixesPreferences(QWidget *parent)
{
    applyChangedPreferences(parent, PreferencesPage::Suffixes);
}

// Reads the settings before and after the dialog and applies most changes only where the two
// differ, so an untouched preference costs no rescore, restyle or question. A dialog that is not
// accepted ends the method before anything is applied.
void MNMainWinImpl::applyChangedPreferences(QWidget *parent, PreferencesPage page)
{
    const PreferenceValues before = PreferenceValues::read(*userSettings());

    bool modified = false;
    if (!runPreferencesDialog(parent, page, &modified))
        return;
    // The dialog may have moved the settings to another store.
    MNUserSettings *settings = userSettings();
    const PreferenceValues after = PreferenceValues::read(*settings);

    // The cast gives null when the running application is of another class; the tool tip setting
    // is then not applied.
    if (auto *application = qobject_cast<MNApplication *>(QCoreApplication::instance()))
        application->setShowToolTips(settings->showToolTips());
    if (after.statusBarText != before.statusBarText)
        updateStatusBarNumbers();

    // The watch of a read-only plan's file follows the setting at once.
    if (after.checkUpdatesToPlan != before.checkUpdatesToPlan) {
        // 0 means no watch. A change between two other values, such as 1 to 2, leaves a running
        // watch alone, since startExternalChangeWatch() returns at once when there is one. A plan
        // open for writing or without a path gets none.
        if (after.checkUpdatesToPlan == 0)
            stopExternalChangeWatch();
        else if (m_readOnly && !m_document->path().isEmpty())
            startExternalChangeWatch();
    }

    setAutoSaveTimer(settings->autoBackupOn(), settings->autoBackupInterval());

    // The gender value is process-wide and read by every rescore, so it
    // follows the setting before anything is scored.
    MNSeating::updateGenderAlternationValue();
    // The two branches exclude each other: if the RSVP setting and, say, the couple placement both
    // changed, the document gets the RSVP notification and rescore() is not called from here.
    if (after.assignmentRsvpAllow != before.assignmentRsvpAllow) {
        checkIncompatibleRsvp();
        // Which guests count as seatable changed, and with it the total.
        m_document->notifyAssignmentAllowedForRsvpChanged(true);
        updateStatusBarNumbers();
    } else if (after.socialDistancing != before.socialDistancing
               || after.alternateGender != before.alternateGender
               || after.scoreOpposite != before.scoreOpposite
               || after.couplePlacement != before.couplePlacement) {
        m_document->rescore();
    }

    if (after.toolbarIconSize != before.toolbarIconSize)
        setToolBarStyle();
    // The icon size is tested here as well as above, because the task tool bar is updated
    // separately from the general tool bar style.
    if (after.hideCommonToolbarIcons != before.hideCommonToolbarIcons
        || after.toolbarIconSize != before.toolbarIconSize
        || after.toolbarText != before.toolbarText)
        updateTaskToolBar();
    if (after.buttonIconSize != before.buttonIconSize)
        applyToolButtonIconSize();

    // Qt looks up style names without regard to case, so a change from "Fusion" to "fusion" must
    // not restyle the whole application. The dark mode check follows setStyle() because it has to
    // meet the new style.
    if (after.style.toLower() != before.style.toLower()) {
        QApplication::setStyle(after.style);
        checkDarkModeStyle();
    }

    if (after.anonName != before.anonName)
        m_document->refreshAnonymousGuests();

    // Tables and seat rows have their own patterns and placeholders, so each call counts, asks and
    // makes an undo step for itself; changing both patterns can bring two questions.
    if (after.tableName != before.tableName)
        renameTablesByPattern(before.tableName, after.tableName, QStringLiteral("{next_table_num}"),
                              false);
    if (after.rowName != before.rowName)
        renameTablesByPattern(before.rowName, after.rowName, QStringLiteral("{next_row_num}"),
                              true);
    // The old pattern is passed along because the settings already hold the new one. Without
    // guests there is nothing to ask about.
    if (after.displayName != before.displayName && !m_document->guests().isEmpty())
        updateDisplayNamesAfterPatternChange(before.displayName);
    // Terms, colours and the like are read by these panes as they build. The
    // floor plan and the lists are left alone, and keep their selection.
    if (modified && m_topPane && m_bottomPane) {
        MNBusyCursor busy;
        m_topPane->getKorvelView()->korvelScene()->updateOnRefresh();
        m_bottomPane->getAffinityView()->updateOnRefresh();
        m_topPane->getGuestChartView()->updateOnRefresh();
        m_topPane->getTableChartView()->updateOnRefresh();
        m_topPane->getStationeryView()->updateOnRefresh();
        m_topPane->getVduChartView()->updateOnRefresh();
        m_topPane->getStatsView()->updateOnRefresh();
        m_topPane->getDashboardView()->updateOnRefresh();
    }
    updateAutoAssignActions();
}

void MNMainWinImpl::renameTablesByPattern(const QString &oldPattern, const QString &newPattern,
                                          const QString &placeholder, bool seatRows)
{
    // Both patterns need the placeholder: without it in the old one no number can be recognised in
    // a name, and without it in the new one every matching table would get the same name.
    if (!newPattern.contains(placeholder, Qt::CaseInsensitive)
        || !oldPattern.contains(placeholder, Qt::CaseInsensitive))
        return;

    static const QRegularExpression digits(QStringLiteral("\\d+"));
    QList<MNTable *> candidates;
    int total = 0;
    int matching = 0;
    QMap<QString, QString> renames;
    for (MNTable *table : m_document->tables()) {
        if ((table->shape() == kSeatRowShape) != seatRows)
            continue;
        ++total;
        const QString name = table->name();
        // Takes the first run of digits and puts it back into the old pattern; only an exact match
        // counts. With "Table {next_table_num}", the name "Table 12" gives 12 and matches, and the
        // new pattern "T{next_table_num}" makes it "T12". "Table 12b" also gives 12 but is rebuilt
        // as "Table 12", so it is left alone.
        const QString number = digits.match(name).captured(0);
        // The pattern is copied first because replace() changes the string it is called on.
        if (QString(oldPattern).replace(placeholder, number, Qt::CaseInsensitive) != name)
            continue;
        ++matching;
        candidates << table;
        // Tables that share a name share one entry and get the same new name, while each of them
        // is still counted and listed as a candidate.
        if (!renames.contains(name))
            renames.insert(name,
                           QString(newPattern).replace(placeholder, number, Qt::CaseInsensitive));
    }
    // Past this point the map has at least one entry, which firstKey() and first() below depend
    // on.
    if (matching == 0)
        return;

    const QString question = seatRows
            ? tr("%1 out of %2 seat rows have names that match '%3'.\nDo you want to update seat "
                 "row names to the new format '%4'?\nE.g '%5'->'%6'.\nYou can 'Undo' the change.")
            : tr("%1 out of %2 tables have names that match '%3'.\nDo you want to update table "
                 "names to the new format '%4'?\nE.g '%5'->'%6'.\nYou can 'Undo' the change.");
    // The texts go in through one arg() call, so a "%4" inside a name or pattern is not taken for
    // a place to fill. The example pair is the first in string order: with "Table 2" and "Table
    // 10" it shows "Table 10".
    const int answer = showInformationMessage(
            question.arg(matching).arg(total).arg(oldPattern, newPattern, renames.firstKey(),
                                                  renames.first()),
            tr("Update %1 matching").arg(matching),
            seatRows ? tr("Don't update existing seat row names")
                     : tr("Don't update existing table names"));
    if (answer != 0)
        return;

    // Entered from the preferences, the status bar or a bar's Terms button:
    // one command, and a rename that renames nothing is no step.
    const MNPlanCommandScope command;
    // Set before the first rename, so that Undo brings back all the old names in one step.
    addUndoCheckpoint(seatRows ? tr("Update seat row names") : tr("Update table names"));
    // Goes through the collected list, not the document's own, while names change. If the patterns
    // differ only in the case of the placeholder, old and new names are equal and no table is
    // renamed.
    for (MNTable *table : std::as_const(candidates)) {
        const QString name = renames.value(table->name(), table->name());
        if (name != table->name())
            m_document->renameTable(table, name);
    }
}

// Expects the settings to hold the new pattern already and at least one guest in the plan; its
// caller sees to both.
void MNMainWinImpl::updateDisplayNamesAfterPatternChange(const QString &oldPattern)
{
    const QList<MNGuest *> &guests = m_document->guests();
    const int n = int(guests.size());
    int m = 0;
    for (const MNGuest *guest : guests) {
        // A guest matches only if the name is exactly what the old pattern gives, so a name edited
        // by hand is normally not counted.
        if (guest->displayName() == m_document->formatDisplayName(guest, oldPattern, true))
            ++m;
    }
    const QString newPattern = userSettings()->defaultDisplayName();

    bool all = true;
    int answer = 0;
    // With 3 of 10 guests matching there are three buttons: 0 updates all 10, 1 only the 3, and 2
    // leaves the names alone. With none or all matching, a separate choice for the matching ones
    // makes no sense, so two buttons remain and "all" stays true.
    if (m > 0 && m < n) {
        answer = showInformationMessage(
                tr("%1 out of %2 guests have display names that match '%3'.\nDo you want to "
                   "update their display names to the new format '%4'?\nYou can 'Undo' the "
                   "change.")
                        .arg(m)
                        .arg(n)
                        .arg(oldPattern, newPattern),
                tr("Update all %1").arg(n), tr("Update matching %1").arg(m),
                tr("Don't update existing display names"));
        if (answer == 2)
            return;
        all = answer == 0;
    } else {
        answer = showInformationMessage(
                tr("%1 guests have display names that match '%2'.\nDo you want to update all "
                   "display names to the new format '%3'?\nYou can 'Undo' the change.")
                        .arg(m)
                        .arg(oldPattern, newPattern),
                tr("Update all %1").arg(n), tr("Don't update existing display names"));
        if (answer != 0)
            return;
    }
    const MNPlanCommandScope command;
    // Reached only once the user has agreed, so a declined question leaves no empty step in the
    // undo history.
    addUndoCheckpoint(tr("Update guest display names"));
    m_document->applyDisplayNameFormat(oldPattern, all);
}
