/*
 * Lets the user replace one proximity level with another in many cells of a custom field's value
 * grid. Each change of a list runs the document's bulk edit as a count, which sets the feedback
 * text and decides whether OK is enabled; accept runs the same edit for real. The three lists are
 * filled and read with the helpers shared with the guest bulk edit, and the choices are stored on
 * OK for the next opening.
 */
#include "mnbulkeditcustomproximitydialogimpl.h"

#include "mnbulkeditproximitydialogimpl.h"
#include "mncursors.h"
#include "mndocument.h"
#include "mnshellservices.h"
#include "mnusersettings.h"
#include "ui_mnbulkeditcustomproximitydialog.h"

#include <QPushButton>

// Rows must exist before stored choices can be selected, so the level lists are filled first. The
// signals are connected last: restoring three lists would otherwise run the count up to three
// times, where one direct call is enough.
MNBulkEditCustomProximityDialogImpl::MNBulkEditCustomProximityDialogImpl(QWidget *parent,
                                                                         MNDocument *document,
                                                                         int fieldIndex)
    : MNDialog(parent),
      m_document(document),
      m_fieldIndex(fieldIndex),
      m_ui(std::make_unique<Ui::MNBulkEditCustomProximityDialog>())
{
    m_ui->setupUi(this);
    setupDialog(true);
    fillBulkEditLevelCombos(m_ui->m_withCombo, m_ui->m_toCombo);

    MNUserSettings *settings = userSettings();
    const int cells = settings->bulkCustomEditCells();
    // A stored row that the list does not have becomes -1, no selection. In a list of 4 rows, a
    // stored 3 is selected and a stored 4 leaves it blank, which keeps OK disabled.
    m_ui->m_cellsCombo->setCurrentIndex(cells >= 0 && cells < m_ui->m_cellsCombo->count() ? cells
                                                                                         : -1);
    // Only the "with" list has an "Any" row, so only here may a stored -1 select it.
    selectBulkEditLevel(m_ui->m_withCombo, settings->bulkCustomEditWith(), true);
    selectBulkEditLevel(m_ui->m_toCombo, settings->bulkCustomEditTo(), false);
    onComboChanged();

    connect(m_ui->m_buttonBox, &QDialogButtonBox::accepted, this,
            &MNBulkEditCustomProximityDialogImpl::accept);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::rejected, this, &MNDialog::reject);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNDialog::help);
    for (QComboBox *combo : { m_ui->m_cellsCombo, m_ui->m_withCombo, m_ui->m_toCombo })
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &MNBulkEditCustomProximityDialogImpl::onComboChanged);
    adjustSize();
}

// Defined here, where the generated form class is complete; the header only forward-declares it,
// and unique_ptr needs the full type to delete it.
MNBulkEditCustomProximityDialogImpl::~MNBulkEditCustomProximityDialogImpl() = default;

QString MNBulkEditCustomProximityDialogImpl::helpPage() const
{
    return QStringLiteral("Bulk_edit_custom_proximity_window.htm");
}

// Counts with the same document call that accept uses, so the number shown follows the rule that
// is applied. With a list left blank the call is skipped and the count stays 0.
void MNBulkEditCustomProximityDialogImpl::onComboChanged()
{
    MNBusyCursor busy;
    bool any = false;
    int from = 0;
    int to = 0;
    bulkEditLevels(m_ui->m_withCombo, m_ui->m_toCombo, &any, &from, &to);
    int cells = 0;
    if (m_ui->m_cellsCombo->currentIndex() >= 0 && m_ui->m_withCombo->currentIndex() >= 0
        && m_ui->m_toCombo->currentIndex() >= 0)
        m_document->bulkEditCustomProximities(m_fieldIndex, m_ui->m_cellsCombo->currentIndex(),
                                              any, from, to, false, true, &cells);
    m_ui->m_feedbackLabel->setText(cells == 1 ? tr("1 cell will be changed")
                                              : tr("%1 cells will be changed").arg(cells));
    // This also guards accept, which uses the rows without checking them: a blank list gives 0
    // cells and so no OK.
    m_ui->m_buttonBox->button(QDialogButtonBox::Ok)->setEnabled(cells > 0);
}

// The undo checkpoint comes before the edit, so that undo leads back to the old levels. The inner
// block ends the busy cursor before the dialog closes.
void MNBulkEditCustomProximityDialogImpl::accept()
{
    {
        MNBusyCursor busy;
        if (MNShellServices *shell = shellServices())
            shell->addUndoCheckpointFor(m_document, tr("Bulk edit custom proximity"));
        bool any = false;
        int from = 0;
        int to = 0;
        bulkEditLevels(m_ui->m_withCombo, m_ui->m_toCombo, &any, &from, &to);
        const int cells = m_ui->m_cellsCombo->currentIndex();
        // The field's cached lookup goes first, so the one rescore sees the
        // new levels.
        m_document->bulkEditCustomProximities(m_fieldIndex, cells, any, from, to, false, false,
                                              nullptr);
        m_document->customFieldProximitiesChanged();
        MNUserSettings *settings = userSettings();
        settings->setBulkCustomEditCells(cells);
        // "Any" is stored as -1, the value selectBulkEditLevel turns back into the last row; from
        // holds just a filler level in that case.
        settings->setBulkCustomEditWith(any ? -1 : from);
        settings->setBulkCustomEditTo(to);
    }
    QDialog::accept();
}
