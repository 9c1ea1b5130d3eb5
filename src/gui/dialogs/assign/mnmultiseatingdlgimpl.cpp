/*
 * Collects and checks the choices for making several seatings of a plan; it makes none itself. The
 * constructor fills the controls from the user settings and the folder from the plan's path, then
 * brings the two descriptive labels in line. The getters read the controls directly, so they give
 * the present state and keep working after the dialog has closed. accept runs its checks in turn,
 * and only when all have passed does it store the settings and close.
 */
#include "mnmultiseatingdlgimpl.h"

#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnmessages.h"
#include "mnmultiseating.h"
#include "mnshellservices.h"
#include "mnusersettings.h"
#include "ui_mnmultiseatingdlg.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>

namespace {

// The combos are stored by index, not by text, so reordering their items in the form changes what
// a stored value means.
const QString kSeatNumberKey = QStringLiteral("multiseat/seat_number");
const QString kOverwritePromptKey = QStringLiteral("multiseat/overwrite_prompt");
const QString kNextFromKey = QStringLiteral("multiseat/next_from");
const QString kNextToKey = QStringLiteral("multiseat/next_to");
const QString kNearFromKey = QStringLiteral("multiseat/near_from");
const QString kNearToKey = QStringLiteral("multiseat/near_to");
const QString kReportKey = QStringLiteral("multiseat/report");

// A stored index the combo does not have falls back to the default.
void setComboIndex(QComboBox *combo, int index, int fallback)
{
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : fallback);
}

// The first item gives 3 and the second 4. Everything else, including the -1 of a combo with no
// selection, gives kMultiSeatingUnchanged.
int levelOfToCombo(const QComboBox *combo)
{
    switch (combo->currentIndex()) {
    case 0:
        return 3;
    case 1:
        return 4;
    default:
        return kMultiSeatingUnchanged;
    }
}

} // namespace

MNMultiSeatingDlgImpl::MNMultiSeatingDlgImpl(QWidget *parent, MNDocument *document)
    : MNDialog(parent), m_ui(std::make_unique<Ui::MNMultiSeatingDlg>()), m_document(document)
{
    m_ui->setupUi(this);
    setupDialog(true);
    loadSettings();
    const QString path = m_document ? m_document->path() : QString();
    m_ui->m_folderEdit->setText(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
    m_ui->m_folderBrowseButton->setText(tr("Browse..."));
    // Called by hand because the spin box is connected further down, so the value set by
    // loadSettings has not updated the names label.
    onChangeNumSeatings();
    updateAutoAssignLabel();

    connect(m_ui->m_buttonBox, &QDialogButtonBox::accepted, this, &MNMultiSeatingDlgImpl::accept);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::rejected, this, &MNMultiSeatingDlgImpl::reject);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNDialog::help);
    connect(m_ui->m_folderBrowseButton, &QPushButton::clicked, this,
            &MNMultiSeatingDlgImpl::onBrowseFolder);
    connect(m_ui->m_changeAutoAssignButton, &QPushButton::clicked, this,
            &MNMultiSeatingDlgImpl::onChangeAutoAssignSettings);
    // The settings are changed in the preferences, once they can be shown.
    const MNShellServices *shell = shellServices();
    // Without a shell the button stays disabled.
    m_ui->m_changeAutoAssignButton->setEnabled(
            shell && shell->isDialogAvailable(MNShellDialog::Preferences));
    connect(m_ui->m_numSeatingsSpinBox, &QSpinBox::valueChanged, this,
            &MNMultiSeatingDlgImpl::onChangeNumSeatings);
    adjustSize();
    // Comes after adjustSize, which would otherwise replace the restored size.
    restoreDialogGeometry(this);
}

// Runs however the dialog was closed, so the geometry is kept after Cancel too, unlike the
// choices, which accept alone stores.
MNMultiSeatingDlgImpl::~MNMultiSeatingDlgImpl()
{
    saveWidgetGeometry(this);
}

QString MNMultiSeatingDlgImpl::helpPage() const
{
    return QStringLiteral("Auto_assign_multiple_window.htm");
}

// accept checks this same list, so callers get the paths that were checked as long as the controls
// stay unchanged.
QStringList MNMultiSeatingDlgImpl::planFilePaths() const
{
    return multiSeatingFilePaths(m_ui->m_folderEdit->text(),
                                 m_document ? m_document->path() : QString(),
                                 m_ui->m_numSeatingsSpinBox->value());
}

// The second item means any; no selection counts as not any.
bool MNMultiSeatingDlgImpl::nextFromAny() const
{
    return m_ui->m_nextFromProximityCombo->currentIndex() == 1;
}

int MNMultiSeatingDlgImpl::nextToLevel() const
{
    return levelOfToCombo(m_ui->m_nextToProximityCombo);
}

bool MNMultiSeatingDlgImpl::nearFromAny() const
{
    return m_ui->m_nearFromProximityCombo->currentIndex() == 1;
}

int MNMultiSeatingDlgImpl::nearToLevel() const
{
    return levelOfToCombo(m_ui->m_nearToProximityCombo);
}

// The index is returned as it stands and matches ReportChoice only while the combo and the enum
// keep the same order. With no selection it is -1.
int MNMultiSeatingDlgImpl::reportChoice() const
{
    return m_ui->m_reportComboBox->currentIndex();
}

// Without settings the controls keep the values from the form. With nothing stored, the defaults
// are two seatings, the overwrite prompt on, level 4 for next to (index 1), level 3 for near to
// (index 0) and the matrix report (index 2).
void MNMultiSeatingDlgImpl::loadSettings()
{
    MNUserSettings *settings = userSettings();
    if (!settings)
        return;
    // The spin box keeps a stored number within its range.
    m_ui->m_numSeatingsSpinBox->setValue(settings->value(kSeatNumberKey, 2).toInt());
    m_ui->m_promptBeforeOverwriteCheckBox->setChecked(
            settings->value(kOverwritePromptKey, true).toBool());
    setComboIndex(m_ui->m_nextFromProximityCombo, settings->value(kNextFromKey, 0).toInt(), 0);
    setComboIndex(m_ui->m_nextToProximityCombo, settings->value(kNextToKey, 1).toInt(), 1);
    setComboIndex(m_ui->m_nearFromProximityCombo, settings->value(kNearFromKey, 0).toInt(), 0);
    setComboIndex(m_ui->m_nearToProximityCombo, settings->value(kNearToKey, 0).toInt(), 0);
    setComboIndex(m_ui->m_reportComboBox, settings->value(kReportKey, 2).toInt(), 2);
}

// Stores the indexes that loadSettings reads back, under the same keys, so the two must change
// together.
void MNMultiSeatingDlgImpl::saveSettings() const
{
    MNUserSettings *settings = userSettings();
    if (!settings)
        return;
    settings->setValue(kSeatNumberKey, m_ui->m_numSeatingsSpinBox->value());
    settings->setValue(kOverwritePromptKey, m_ui->m_promptBeforeOverwriteCheckBox->isChecked());
    settings->setValue(kNextFromKey, m_ui->m_nextFromProximityCombo->currentIndex());
    settings->setValue(kNextToKey, m_ui->m_nextToProximityCombo->currentIndex());
    settings->setValue(kNearFromKey, m_ui->m_nearFromProximityCombo->currentIndex());
    settings->setValue(kNearToKey, m_ui->m_nearToProximityCombo->currentIndex());
    settings->setValue(kReportKey, m_ui->m_reportComboBox->currentIndex());
}

// The text starts empty, so a method or stop criterion with no case here clears the label instead
// of leaving the earlier text. The fallback values without settings are the same as in the
// progress dialog's run.
void MNMultiSeatingDlgImpl::updateAutoAssignLabel()
{
    MNUserSettings *settings = userSettings();
    const int method = settings ? settings->autoAssignMethod() : 0;
    QString text;
    if (method == 0) {
        const int stop = settings ? settings->solverStopCriteria() : 5;
        const int seconds = settings ? settings->solverMaxSeconds() : 600;
        const int generations = settings ? settings->solverMaxGenerationsUnimproved() : 100;
        switch (stop) {
        case 1:
            text = tr("by proximity, stop after %1 seconds").arg(seconds);
            break;
        case 2:
            text = tr("by proximity, stop after %1 generations without improvement")
                           .arg(generations);
            break;
        case 3:
            // The first arg fills %1 and the second %2, so 600 seconds and 100 generations read
            // "600 seconds or 100 generations". The order of the calls must follow the
            // placeholders.
            text = tr("by proximity, stop after %1 seconds or %2 generations (whichever comes "
                      "first)")
                           .arg(seconds)
                           .arg(generations);
            break;
        case 5:
            text = tr("by proximity, stop when Mensaro decides");
            break;
        default:
            break;
        }
    } else if (method == 1) {
        text = tr("randomly");
    } else if (method == 2) {
        text = tr("by Guests order");
    }
    m_ui->m_autoAssignSettingsLabel->setText(text);
}

void MNMultiSeatingDlgImpl::onBrowseFolder()
{
    const QString folder =
            QFileDialog::getExistingDirectory(this, tr("Select folder"), m_ui->m_folderEdit->text(),
                                              fileDialogOptions(QFileDialog::ShowDirsOnly));
    // A cancelled folder dialog returns an empty string, which leaves the present folder in place.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        m_ui->m_folderEdit->setText(QDir::toNativeSeparators(folder));
}

void MNMultiSeatingDlgImpl::onChangeAutoAssignSettings()
{
    if (MNShellServices *shell = shellServices())
        shell->applyChangedPreferences(this, MNShellServices::PreferencesPage::AutoAssign);
    // Reads the settings afresh after the shell call, so a changed method or limit shows at once.
    updateAutoAssignLabel();
}

// Shows the first file name and the number of the last: with three seatings the text ends in
// "-3.mn". value(0) gives an empty string for an empty list, where indexing would be out of range.
void MNMultiSeatingDlgImpl::onChangeNumSeatings()
{
    const QStringList names = multiSeatingFileNames(m_document ? m_document->path() : QString(),
                                                    m_ui->m_numSeatingsSpinBox->value());
    m_ui->m_planNamesLabel->setText(QStringLiteral("%1 ... -%2.%3")
                                            .arg(names.value(0))
                                            .arg(names.size())
                                            .arg(QStringLiteral("mn")));
}

// Each failed check or declined question returns with the dialog still open, so the user can
// correct the choice and press OK again.
void MNMultiSeatingDlgImpl::accept()
{
    MNUserSettings *settings = userSettings();
    if (settings && settings->autoAssignMethod() == 1) {
        const int answer = showWarningMessage(
                tr("Assigning guests randomly (rather than by proximity) may result in guests "
                   "being sat together multiple times. Do you wish to continue?"),
                tr("Continue"), tr("Cancel"));
        // Zero is the first button, Continue; any other answer goes back to the dialog.
        if (answer != 0)
            return;
    }

    const QString folder = m_ui->m_folderEdit->text();
    // Checked here as well as in onBrowseFolder, because the initial folder comes from the plan's
    // path and a chosen one may have vanished since.
    if (!QFileInfo(folder).isDir()) {
        showCriticalMessage(tr("Folder '%1' doesn't exist.").arg(folder), tr("OK"));
        return;
    }

    // All files are tested before the overwrite question, so nobody agrees to overwrite and then
    // learns that one of the files cannot be written.
    const QStringList paths = planFilePaths();
    int existing = 0;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (!info.exists())
            continue;
        // A folder of that name can no more be written than a read-only file.
        if (info.isDir() || !info.isWritable()) {
            showCriticalMessage(tr("Unable to write to file '%1'.").arg(path) + QLatin1Char('\n')
                                        + tr("File may be open in another application or not "
                                             "writable."),
                                tr("OK"));
            return;
        }
        // Counts only files that exist and can be written. With three paths of which two exist,
        // the question below asks about 2.
        ++existing;
    }

    // With the box cleared, existing files raise no question.
    if (m_ui->m_promptBeforeOverwriteCheckBox->isChecked() && existing > 0) {
        const int answer = showWarningMessage(tr("Overwrite %1 existing file(s)?").arg(existing),
                                              tr("Overwrite"), tr("Cancel"));
        if (answer != 0)
            return;
    }

    // Placed after the last return, so choices from an attempt that was turned back are not
    // stored.
    saveSettings();
    QDialog::accept();
}
