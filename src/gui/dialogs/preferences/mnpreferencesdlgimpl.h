// The preferences dialog: every application-wide preference in eleven tabs,
// filled from a settings store and written back to one on OK (or into a
// preference file on export). Only the settings location acts at once.
#pragma once

#include "mndialog.h"

#include <QMap>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>

class MNDocument;
class MNPreferencesForm;
class MNUserSettings;
class QComboBox;

class MNPreferencesDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    enum Tab {
        GeneralTab,
        AutoAssignTab,
        ProximitiesTab,
        NamesTab,
        TitlesTab,
        SuffixesTab,
        StatusBarTab,
        TermsTab,
        BackupsTab,
        WarningsTab,
        TransferTab
    };

    MNPreferencesDlgImpl(QWidget *parent, MNDocument *document);
    ~MNPreferencesDlgImpl() override;

    MNPreferencesForm *form() const { return m_ui.get(); }
    void setCurrentTab(int tab);
    // The main window's export folder now, which preference files are
    // proposed in; empty: the one stored in the settings.
    void setExportFolder(const QString &folder) { m_exportFolder = folder; }

    void loadSettings(MNUserSettings *settings);
    void saveSettings(MNUserSettings *settings);

    QString helpTopic() const override;
    QSize sizeHint() const override;
    QString styleKeyForName(const QString &name) const;
    // Shows the terms of the pane whose filter bar opened the dialog.
    void showTermsForPane(QWidget *filter);

    // Tests answer the file and list windows through these; without a runner
    // the real windows open. A file runner gets whether it saves, the
    // caption and the proposed file, and returns the chosen path (empty:
    // cancelled). A list runner gets the prompt and the initial lines and
    // returns false for Cancel.
    using FileDialogRunner =
            std::function<QString(bool save, const QString &caption, const QString &proposal)>;
    static void setFileDialogRunner(FileDialogRunner runner);
    using ListDialogRunner = std::function<bool(const QString &prompt, QStringList &lines)>;
    static void setListDialogRunner(ListDialogRunner runner);

public slots:
    void accept() override;

protected slots:
    void titlesSelectionChanged();
    void importTitles();
    void addTitlesList();
    void updateCoupleCombos();
    void suffixSelectionChanged();
    void importSuffixes();
    void addSuffixesList();
    void resetTableName();
    void resetRowName();
    void resetAnonName();
    void resetDefaultDisplayName();
    void updateSolverButtonStatus();
    void onChangeTermsPaneCombo();
    void onTermsTableModified(int row, int col);
    void onResetTermDefaults();
    void onEmailUsTerms();
    void updateStoppingCriteriaStatus();
    void onPrefsLocationChanged();
    void onRanksComboChanged();
    void onBackupFolderBrowse();
    void onCheckBackupFolderExists();
    void onUpdateStatusBarPreview();
    void onResetStatusBarLineEdit();
    void onExportPrefs();
    void onImportPrefs();

private:
    void buildStyleList();
    void connectControls();
    void connectModificationTracking();
    void loadTitles(MNUserSettings *settings);
    void loadSuffixes(MNUserSettings *settings);
    void loadStatusBarTab(MNUserSettings *settings);
    void loadTerms(MNUserSettings *settings);
    void fillProximityCombo(QComboBox *combo, int proximity);
    bool updateTermRowFont(int row);
    void updateEmailTermsButton();
    void filterTermsByPane(const QString &pane);
    int titleGenderFromPlan(const QString &title) const;
    int titleAgeFromPlan(const QString &title) const;
    bool titleVipFromPlan(const QString &title) const;
    QString askForFile(bool save, const QString &caption, const QString &proposal);
    bool askForList(const QString &prompt, QStringList &lines);
    QString preferenceFileProposal() const;
    // The groups of settings the dialog shows: what an import takes of a file.
    QSet<QString> preferenceGroups();

    std::unique_ptr<MNPreferencesForm> m_ui;
    MNDocument *m_document;
    QString m_exportFolder;
    QMap<QString, QString> m_styleNames;
};
