// The table dialog's seat numbering: sequential from a first number in a
// direction (per section on E-shaped tables), or a label per seat, and
// whether each inserted table goes on from the one before.
#include "mntabledlgimpl.h"

#include "mncustomseatsrequest.h"
#include "mndocument.h"
#include "mnmessages.h"
#include "mnshellservices.h"
#include "ui_mntabledlg.h"

// Any index but 1, including -1 for no selection, counts as sequential numbering.
bool MNTableDlgImpl::isCustomNumbering() const
{
    return m_ui->m_seatNumberingCombo->currentIndex() == 1;
}

void MNTableDlgImpl::updateSeatNumberingVisibility()
{
    const bool custom = isCustomNumbering();
    m_ui->m_customSeatsButton->setVisible(custom);
    m_ui->m_seatsStartAtSpinBox->setVisible(!custom);
    m_ui->m_seatsProceedLabel->setVisible(!custom);
    m_ui->m_seatsDirectionCombo->setVisible(!custom);
    // shapeSelected applies this same test when the shape changes; keep the two in step.
    m_ui->m_numberBySectionCheckBox->setVisible(shape() == MNTable::EShaped && !custom);
}

void MNTableDlgImpl::onChangeCustomSeatingCombo()
{
    updateSeatNumberingVisibility();
    // Choosing custom numbering goes straight on to the labels.
    if (isCustomNumbering())
        onClickedChangeCustomSeatingButton();
    // Runs even when the labels were left unchanged, because the box for consecutive numbers
    // depends on the numbering mode itself.
    onUpdateStartEachNewCheckbox();
    setModified();
}

// Turns the seat fields into the four counts a table is made from, and writes all four whatever
// the shape. Shapes without side fields put their total in across: a Circular table of 8 gives 8,
// 0, 0, 0. The inserting flag matters only to Banquet and EShaped.
void MNTableDlgImpl::sideCounts(bool inserting, int &across, int &down, int &across2,
                                int &down2) const
{
    const Ui::MNTableDlg &ui = *m_ui;
    const int a = ui.m_seatsAcrossSpinBox->value();
    const int b = ui.m_seatsDownSpinBox->value();
    const int c = ui.m_seatsAcrossSpinBox_2->value();
    const int d = ui.m_seatsDownSpinBox_2->value();
    const int n = ui.m_seatsTotalSpinBox->value();
    across2 = down2 = 0;
    switch (shape()) {
    case MNTable::Rectangular:
    case MNTable::SemiCircular:
        across = a;
        down = b;
        break;
    case MNTable::Banquet:
        across = a;
        down = inserting ? b : 0;
        break;
    case MNTable::Custom:
    case MNTable::Serpentine:
    case MNTable::HalfSerpentine:
        across = a;
        down = b;
        across2 = c;
        down2 = d;
        break;
    case MNTable::EShaped:
        // A new E-shaped table takes its seats from its sections.
        across = inserting ? 0 : n;
        down = 0;
        break;
    default:
        across = n;
        down = 0;
        break;
    }
}

void MNTableDlgImpl::onClickedChangeCustomSeatingButton()
{
    const int total = m_ui->m_seatsTotalSpinBox->value();
    if (total == 0) {
        showWarningMessage(tr("Add seats to the table before assigning custom seat numbers."),
                           tr("OK"));
        return;
    }
    // The total may have changed since the labels were last edited, so the list is fitted to it
    // before the request copies it.
    MNTable::fitSeatNumberList(total, m_customSeatNumbers);

    MNShellServices *shell = shellServices();
    if (!shell)
        return;
    MNCustomSeatsRequest request;
    request.document = m_document;
    request.tableName = m_ui->m_nameLineEdit->text();
    request.shape = shape();
    // The labels dialog draws the table from the counts an edited table gets.
    sideCounts(false, request.seatsAcross, request.seatsDown, request.seatsAcross2,
               request.seatsDown2);
    request.sections = m_sections;
    request.labels = m_customSeatNumbers;
    request.autoSize = m_ui->m_autoSizeCheckBox->isChecked();
    request.sizeAcross = sizeAcrossMetres();
    request.sizeDown = sizeDownMetres();
    request.angle = m_ui->m_angleSpinBox->value();
    request.spaceSeatsEvenly = m_ui->m_spaceSeatsEvenlyCheckBox->isChecked();
    request.fill = chosenFill();
    request.end1Curve = m_ui->m_end1CurvatureSpinBox->value();
    request.end2Curve = m_ui->m_end2CurvatureSpinBox->value();

    // The shell edits a copy: if it returns false the labels stay as they were, and only a real
    // difference marks the dialog modified.
    QStringList labels = m_customSeatNumbers;
    if (!shell->editCustomSeatNumbers(this, request, labels))
        return;
    if (labels != m_customSeatNumbers) {
        m_customSeatNumbers = labels;
        setModified();
    }
}

// Unticking the box unlocks the first number but does not bring back the value it had before; it
// stays at 1.
void MNTableDlgImpl::onToggledChangeNumberBySection()
{
    // Each section then starts at 1.
    if (m_ui->m_numberBySectionCheckBox->isChecked()) {
        m_ui->m_seatsStartAtSpinBox->setValue(1);
        m_ui->m_seatsStartAtSpinBox->setEnabled(false);
    } else {
        m_ui->m_seatsStartAtSpinBox->setEnabled(true);
    }
}

void MNTableDlgImpl::onUpdateStartEachNewCheckbox()
{
    // Going on from the previous table needs a second table and sequential numbers.
    const bool enabled = m_ui->m_numTablesSpinBox->value() >= 2 && !isCustomNumbering();
    // Disabling leaves the tick in place, so applyInsert tests both isEnabled and isChecked before
    // it continues the numbers.
    m_ui->m_startNewSeatCheckBox->setEnabled(enabled);
    QString tip = tr("Start each table/row with a new seat number, consecutive from the "
                     "previous one.");
    if (enabled) {
        // With a start of 1 and 8 seats per table the tip names seats 1 and 9.
        const int start = m_ui->m_seatsStartAtSpinBox->value();
        tip += tr("\nE.g. start the first table/row at seat %1 and the second at seat %2.")
                       .arg(start)
                       .arg(m_ui->m_seatsTotalSpinBox->value() + start);
    }
    m_ui->m_startNewSeatCheckBox->setToolTip(tip);
}
