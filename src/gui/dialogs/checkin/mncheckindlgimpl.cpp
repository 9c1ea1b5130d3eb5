/*
 * Runs guest check-in on two pages of one window, with the settings on the first and the ID field
 * on the second. Return in the field leads through onGuestIDChanged() to checkIn(), which finds
 * the guest in a barcode map, asks its questions, changes the plan and refreshes the display. The
 * map is built in the constructor and again after a guest is edited. The current guest is shared
 * by the edit, clear and details steps, and is null after an unknown ID. The settings are loaded
 * at construction and stored in accept().
 */
#include "mncheckindlgimpl.h"

#include "mncheckin.h"
#include "mncheckindetailsdlgimpl.h"
#include "mncursors.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnguest.h"
#include "mnmessages.h"
#include "mnshellservices.h"
#include "mnsignalblocker.h"
#include "mnusersettings.h"
#include "ui_mncheckindlg.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>

MNCheckInDlgImpl::MNCheckInDlgImpl(QWidget *parent, MNDocument *document)
    : MNDialog(parent), m_document(document), m_ui(std::make_unique<Ui::MNCheckInDlg>())
{
    m_ui->setupUi(this);
    setupDialog(true);
    m_ui->m_guestImageLabel->clear();
    // These two buttons have the action role, so they do not close the dialog; showCheckInPage()
    // shows one of them at a time.
    m_startButton = m_ui->m_buttonBox->addButton(tr("Start Checking-In>>"),
                                                 QDialogButtonBox::ActionRole);
    m_changeSettingsButton = m_ui->m_buttonBox->addButton(tr("<<Change Settings"),
                                                          QDialogButtonBox::ActionRole);
    m_ui->m_detailsTable->setShowGrid(true);
    m_ui->m_detailsTable->setDropIndicatorShown(false);
    m_ui->m_detailsTable->setAlternatingRowColors(true);
    m_ui->m_detailsTable->horizontalHeader()->hide();
    m_ui->m_detailsTable->verticalHeader()->hide();
    showMessage(tr("Scan a guest barcode or type in a guest ID and press the 'Return' key"));

    // Items are added in RSVP index order, because checkIn() and accept() turn the combo box index
    // back into a code with rsvpFromIndex(). Sorting or inserting items would select the wrong
    // status.
    for (int i = 0; i < 6; ++i) {
        const int code = MNGuest::rsvpFromIndex(i);
        m_ui->m_rsvpComboBox->addItem(QIcon(MNGuest::rsvpIcon(code)),
                                      MNGuest::rsvpName(code, true), code);
    }
    m_ui->m_rsvpComboBox->setCurrentIndex(MNGuest::rsvpToIndex(MNGuest::RsvpArrived));

    MNUserSettings *settings = userSettings();
    m_ui->m_rsvpCheckBox->setChecked(settings->checkInChangeRsvp());
    m_ui->m_rsvpComboBox->setCurrentIndex(
            MNGuest::rsvpToIndex(checkInRsvpCode(settings->checkInChangeRsvpStatus())));
    m_ui->m_appendToNotesCheckBox->setChecked(settings->checkInAppendNotes());
    m_ui->m_appendToNotesEdit->setText(settings->checkInAppendNotesText());
    m_ui->m_withTimeStampCheckBox->setChecked(settings->checkInAppendNotesStamp());
    m_ui->m_requiresConfirmationCheckBox->setChecked(settings->checkInRequiresConfirmation());
    m_ui->m_showDetailsCheckBox->setChecked(settings->checkInShowDetails());
    m_ui->m_detailsComboBox->setEnabled(m_ui->m_showDetailsCheckBox->isChecked());
    // Keeps a stored selection within the two entries handled here: 5 becomes 1 and -1 becomes 0.
    // Entry 1 applies the plan's list of hidden fields.
    m_ui->m_detailsComboBox->setCurrentIndex(
            qBound(0, settings->checkInShowDetailsSelected(), 1));
    m_ui->m_showGuestImageCheckBox->setChecked(settings->checkInShowImage());
    m_ui->m_audibleFeedbackCheckBox->setChecked(settings->checkInAudible());

    // Close goes through accept(), so leaving by this button stores the settings.
    connect(m_ui->m_buttonBox->button(QDialogButtonBox::Close), &QPushButton::clicked, this,
            &MNCheckInDlgImpl::accept);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNDialog::help);
    connect(m_startButton, &QPushButton::clicked, this, &MNCheckInDlgImpl::onStartCheckIn);
    connect(m_changeSettingsButton, &QPushButton::clicked, this,
            &MNCheckInDlgImpl::onShowSettings);
    connect(m_ui->m_rsvpCheckBox, &QCheckBox::toggled, this, &MNCheckInDlgImpl::onUpdateStatus);
    connect(m_ui->m_appendToNotesCheckBox, &QCheckBox::toggled, this,
            &MNCheckInDlgImpl::onUpdateStatus);
    connect(m_ui->m_guestIDEdit, &QLineEdit::editingFinished, this,
            &MNCheckInDlgImpl::onGuestIDChanged);
    connect(m_ui->m_editGuestButton, &QPushButton::clicked, this, &MNCheckInDlgImpl::onEditGuest);
    connect(m_ui->m_clearButton, &QPushButton::clicked, this, &MNCheckInDlgImpl::onClearGuest);
    // Connected after the stored settings are loaded. Otherwise ticking this box with entry 1
    // selected would open the field dialog during construction.
    connect(m_ui->m_showDetailsCheckBox, &QCheckBox::toggled, this,
            &MNCheckInDlgImpl::onDetailsChanged);
    // Unlike currentIndexChanged, activated is also emitted when the user picks the entry that is
    // already selected, so the field dialog can be opened again that way.
    connect(m_ui->m_detailsComboBox, QOverload<int>::of(&QComboBox::activated), this,
            &MNCheckInDlgImpl::onDetailsChanged);
    connect(m_ui->m_showGuestImageCheckBox, &QCheckBox::toggled, this,
            &MNCheckInDlgImpl::onImageChanged);
    // The check boxes were set before their signals were connected, so the dependent controls are
    // brought into line by hand.
    onUpdateStatus();
    showCheckInPage(false);

    // This is a snapshot: an ID changed later is not found until the map is rebuilt, as
    // onEditGuest() does.
    m_guestsByBarcode = checkInBarcodeMap(*m_document);
    m_startButton->setDefault(true);
    m_ui->m_guestImageLabel->setVisible(m_ui->m_showGuestImageCheckBox->isChecked());
    restoreDialogGeometry(this);
}

MNCheckInDlgImpl::~MNCheckInDlgImpl()
{
    saveWidgetGeometry(this);
}

QString MNCheckInDlgImpl::helpPage() const
{
    return QStringLiteral("Check_in_guests_window.htm");
}

bool MNCheckInDlgImpl::isCheckInPageShown() const
{
    // Tests isHidden() because isVisible() is also false while the dialog itself is not on screen,
    // whichever page is chosen.
    return !m_ui->m_checkInWidget->isHidden();
}

// ---- Pages

void MNCheckInDlgImpl::onStartCheckIn()
{
    // Asks when neither a change to the guest nor a details display is selected. Any answer other
    // than 0, the first button, stays on the settings page.
    if (!m_ui->m_rsvpCheckBox->isChecked() && !m_ui->m_appendToNotesCheckBox->isChecked()
        && !m_ui->m_showDetailsCheckBox->isChecked()) {
        if (showWarningMessage(tr("Check-in with these settings isn't going to change RSVP "
                                  "status, update notes or show guest details. Are you sure?"),
                               tr("Continue"), tr("Cancel"))
            != 0)
            return;
    }
    showCheckInPage(true);
}

void MNCheckInDlgImpl::onShowSettings()
{
    showCheckInPage(false);
}

void MNCheckInDlgImpl::showCheckInPage(bool on)
{
    m_ui->m_settingsWidget->setVisible(!on);
    m_ui->m_checkInWidget->setVisible(on);
    m_startButton->setVisible(!on);
    m_changeSettingsButton->setVisible(on);
    // At the door the scanner's Return must never reach a button.
    const Qt::FocusPolicy policy = on ? Qt::NoFocus : Qt::StrongFocus;
    m_changeSettingsButton->setFocusPolicy(policy);
    m_ui->m_buttonBox->button(QDialogButtonBox::Close)->setFocusPolicy(policy);
    m_ui->m_buttonBox->button(QDialogButtonBox::Help)->setFocusPolicy(policy);
    if (on) {
        updateStatistics();
        // Comes after the page has been made visible, so that the field can take the focus and the
        // first scan lands in it.
        m_ui->m_guestIDEdit->setFocus();
    }
}

void MNCheckInDlgImpl::onUpdateStatus()
{
    m_ui->m_rsvpComboBox->setEnabled(m_ui->m_rsvpCheckBox->isChecked());
    const bool notes = m_ui->m_appendToNotesCheckBox->isChecked();
    m_ui->m_appendToNotesEdit->setEnabled(notes);
    m_ui->m_withTimeStampCheckBox->setEnabled(notes);
}

// ---- Checking in

void MNCheckInDlgImpl::onGuestIDChanged()
{
    // Only Return in the field: focus leaving it checks nobody in.
    if (!m_ui->m_guestIDEdit->hasFocus())
        return;
    const QString id = normalisedCheckInId(m_ui->m_guestIDEdit->text());
    if (id.isEmpty())
        return;
    // The field is cleared whatever the outcome, even for an unknown ID or a cancelled question,
    // so the next scan does not get appended to the old one.
    checkIn(id);
    m_ui->m_editGuestButton->setEnabled(m_currentGuest != nullptr);
    MNSignalBlocker blocker(m_ui->m_guestIDEdit);
    m_ui->m_guestIDEdit->clear();
}

void MNCheckInDlgImpl::checkIn(const QString &id)
{
    // Reset first, so that an unknown ID leaves no guest selected and the caller disables the edit
    // button.
    m_currentGuest = nullptr;
    MNGuest *guest = m_guestsByBarcode.value(id, nullptr);
    if (!guest) {
        showMessage(tr("ID '%1' not recognized").arg(id));
        return;
    }
    // Set before the questions below, so the guest can still be edited when the check-in itself is
    // cancelled.
    m_currentGuest = guest;
    // The beep means that the ID was recognized, not that the check-in went through; the questions
    // come later.
    if (m_ui->m_audibleFeedbackCheckBox->isChecked())
        QApplication::beep();
    if (m_ui->m_requiresConfirmationCheckBox->isChecked()
        && showInformationMessage(
                   tr("Check-in guest '%1' (ID=%2)?").arg(guest->displayName(), id),
                   tr("Check-in"), tr("Cancel"))
                != 0)
        return;

    // Without an RSVP change there is no target to compare with, so a repeated scan is not asked
    // about. With Arrived as the target, the first scan sets it; the second finds it already set
    // and changes the plan only after a confirmation.
    const bool changeRsvp = m_ui->m_rsvpCheckBox->isChecked();
    const int target = MNGuest::rsvpFromIndex(m_ui->m_rsvpComboBox->currentIndex());
    // A second scan at the door would append the notes again and push real
    // edits out of the undo history: asked first.
    if (changeRsvp && guest->rsvp() == target
        && showWarningMessage(tr("'%1' (ID=%2) is already checked in. Check in again?")
                                      .arg(guest->displayName(), id),
                              tr("Check-in"), tr("Cancel"))
                != 0) {
        showMessage(tr("'%1' (ID=%2) is already checked in").arg(guest->displayName(), id));
        return;
    }

    // Taken after the last question and before the first change: a cancelled check-in leaves no
    // checkpoint, and the checkpoint precedes both the RSVP and the notes. Without shell services
    // the changes are still made.
    if (MNShellServices *shell = shellServices())
        shell->addUndoCheckpointFor(m_document, tr("Check-in guest"));
    if (changeRsvp) {
        m_document->setGuestRsvp(guest, target);
        updateStatistics();
    }
    // The setter receives the whole new text, so the existing notes are passed in for the addition
    // to be joined to them.
    if (m_ui->m_appendToNotesCheckBox->isChecked())
        m_document->setGuestNotes(
                guest, checkInNotes(guest->notes(), m_ui->m_appendToNotesEdit->text(),
                                    m_ui->m_withTimeStampCheckBox->isChecked(),
                                    QDateTime::currentDateTime()));
    // Only showing the guest's details changes nothing to undo.
    if (MNShellServices *shell = shellServices())
        shell->settlePlanChangesFor(m_document);
    // Comes after the changes, so the rows are built from the new RSVP status and notes.
    if (m_ui->m_showDetailsCheckBox->isChecked())
        updateDetails();
    else
        showMessage(tr("'%1' (ID=%2)").arg(guest->displayName(), id));
    if (MNShellServices *shell = shellServices())
        shell->highlightGuestsOnFloorPlan({ guest });
}

void MNCheckInDlgImpl::updateStatistics()
{
    m_ui->m_statsLabel->setText(checkInStatistics(*m_document));
}

// ---- Details

void MNCheckInDlgImpl::showMessage(const QString &text)
{
    // The table doubles as a message area: one cell stretched in both directions. Rows, columns
    // and resize modes are all set again, because updateDetails() may have left a two-column
    // layout behind.
    QTableWidget *table = m_ui->m_detailsTable;
    table->clear();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setColumnCount(1);
    table->setRowCount(1);
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    table->setItem(0, 0, item);
    // Enabled even for an empty text, so a caller that wants the button disabled has to do that
    // after this call.
    m_ui->m_clearButton->setEnabled(true);
}

void MNCheckInDlgImpl::updateDetails()
{
    if (!m_currentGuest)
        return;
    MNBusyCursor busy;
    const QStringList hidden = m_ui->m_detailsComboBox->currentIndex() == 1
            ? m_document->hiddenCheckInFields()
            : QStringList();
    const QList<MNCheckInDetail> rows = checkInDetails(*m_document, m_currentGuest, hidden);
    QTableWidget *table = m_ui->m_detailsTable;
    {
        // Suspends repainting while the rows are rebuilt; the inner block ends that before the
        // picture is set.
        MNUpdatesDisabler noUpdates(table);
        table->clear();
        table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        // The columns must exist before the modes below are set for sections 0 and 1, and after a
        // message the table has just one.
        table->setColumnCount(2);
        table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
        table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
        table->setRowCount(int(rows.size()));
        for (int row = 0; row < rows.size(); ++row) {
            auto *label = new QTableWidgetItem(rows.at(row).label);
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
            table->setItem(row, 0, label);
            // QString::replace() changes its string in place, so it works on a copy. A value of
            // two lines, "Vegan" and "Nut allergy", shows as "Vegan Nut allergy" in the cell,
            // while the tool tip keeps the line break.
            QString value = rows.at(row).value;
            auto *valueItem = new QTableWidgetItem(value.replace(QLatin1Char('\n'),
                                                                 QLatin1Char(' ')));
            valueItem->setToolTip(rows.at(row).value);
            table->setItem(row, 1, valueItem);
        }
    }
    const QPixmap picture = m_currentGuest->displayPicture();
    // Set even when pictures are switched off: the check box controls the label's visibility
    // alone, so ticking it later shows this picture.
    m_ui->m_guestImageLabel->setPixmap(picture);
    m_ui->m_clearButton->setEnabled(true);
}

void MNCheckInDlgImpl::onEditGuest()
{
    MNShellServices *shell = shellServices();
    if (!m_currentGuest || !shell)
        return;
    // A false result ends here, leaving the barcode map and the displayed details as they are.
    if (!shell->editGuest(m_currentGuest))
        return;
    // The guest's ID may have changed.
    m_guestsByBarcode = checkInBarcodeMap(*m_document);
    if (m_ui->m_showDetailsCheckBox->isChecked())
        updateDetails();
}

void MNCheckInDlgImpl::onClearGuest()
{
    // Has to come before the buttons are disabled, because showMessage() enables the clear button.
    showMessage(QString());
    m_currentGuest = nullptr;
    m_ui->m_editGuestButton->setEnabled(false);
    m_ui->m_clearButton->setEnabled(false);
    m_ui->m_guestImageLabel->clear();
}

void MNCheckInDlgImpl::onDetailsChanged()
{
    // Entry 1 is the one with selectable fields, so the dialog opens when details are switched on
    // with it selected or when it is picked.
    if (!m_ui->m_showDetailsCheckBox->isChecked() || m_ui->m_detailsComboBox->currentIndex() != 1)
        return;
    MNCheckInDetailsDlgImpl dialog(this, m_document);
    // The choice goes to the plan, not to the user settings. The table is not rebuilt here; the
    // next updateDetails() reads the new list.
    if (dialog.exec() == QDialog::Accepted)
        m_document->setHiddenCheckInFields(dialog.hiddenFields());
}

void MNCheckInDlgImpl::onImageChanged()
{
    m_ui->m_guestImageLabel->setVisible(m_ui->m_showGuestImageCheckBox->isChecked());
}

void MNCheckInDlgImpl::accept()
{
    MNUserSettings *settings = userSettings();
    settings->setCheckInChangeRsvp(m_ui->m_rsvpCheckBox->isChecked());
    // Stores the RSVP code, not the combo box index; the constructor converts it back with
    // rsvpToIndex().
    settings->setCheckInChangeRsvpStatus(
            MNGuest::rsvpFromIndex(m_ui->m_rsvpComboBox->currentIndex()));
    settings->setCheckInAppendNotes(m_ui->m_appendToNotesCheckBox->isChecked());
    settings->setCheckInAppendNotesText(m_ui->m_appendToNotesEdit->text());
    settings->setCheckInAppendNotesStamp(m_ui->m_withTimeStampCheckBox->isChecked());
    settings->setCheckInRequiresConfirmation(m_ui->m_requiresConfirmationCheckBox->isChecked());
    settings->setCheckInShowDetails(m_ui->m_showDetailsCheckBox->isChecked());
    settings->setCheckInShowDetailsSelected(m_ui->m_detailsComboBox->currentIndex());
    settings->setCheckInShowImage(m_ui->m_showGuestImageCheckBox->isChecked());
    settings->setCheckInAudible(m_ui->m_audibleFeedbackCheckBox->isChecked());
    QDialog::accept();
}
